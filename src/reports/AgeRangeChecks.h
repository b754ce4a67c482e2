#pragma once

#include <QString>

#include <variant>

// The checks of the report options' age range, as the window runs them when
// an age field is left: the typed text read as its leading number (0 when it
// does not begin with one), compared before its fraction is dropped, every
// bound inclusive. The other field's age in force is compared first, then
// the outer limit; only the first failure is told.
namespace reports::ages {

// The whole age accepted, or the message that rejects the entry.
using Outcome = std::variant<qint64, QString>;

// The title of the messages.
inline const QString MessageTitle = QStringLiteral("Acceptable Ages");

// FROM: not above the TO age in force, not below the youngest person's age.
Outcome checkFrom(const QString& text, qint64 toAge, qint64 minAge);
// TO: not below the FROM age in force, not above the plan's end age.
Outcome checkTo(const QString& text, qint64 fromAge, qint64 endAge);

} // namespace reports::ages
