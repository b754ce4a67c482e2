/*
 * Runs one table of typed ages through checkFrom and checkTo and compares both possible results.
 * An Outcome holds either the accepted whole age or the message that refuses it, and two small
 * helpers turn it into a plain text and a plain number. A row therefore states the complete
 * result, whichever function its field selects.
 */
#include "reports/AgeRangeChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace reports::ages;

const QString FromAboveTo = QStringLiteral("The FROM age must not be greater than the TO age.");
const QString ToBelowFrom = QStringLiteral("The TO age must be greater than the FROM age.");

// std::get_if gives null when the other alternative is held, so an accepted age reads as an empty
// message, matching the rows that end in {}.
QString told(const Outcome& outcome)
{
    const QString* message = std::get_if<QString>(&outcome);
    return message ? *message : QString();
}

qint64 accepted(const Outcome& outcome)
{
    const qint64* age = std::get_if<qint64>(&outcome);
    // No row accepts a negative age, so -999 cannot be mistaken for a result.
    return age ? *age : -999;
}

TEST(AgeRangeChecks, EveryCase)
{
    enum Field
    {
        From,
        To
    };
    // Some rows fix the order of the checks: FROM 50 with TO 40 and MinAge 55 breaks both limits,
    // and the message about TO is the one expected. Others fix when the fraction is dropped: 9.5
    // against FROM 9 is taken as 9, but 95.5 against an end of 95 is refused although its whole
    // part would fit.
    const struct
    {
        const char* name;
        Field field;
        const char* text;
        qint64 other; // To_Age for FROM, From_Age for TO
        qint64 limit; // MinAge for FROM, the end age for TO
        qint64 age; // the age accepted, or -999
        QString message;
    } cases[] = {
        { "FROM equal to TO", From, "70", 70, 55, 70, {} },
        { "FROM equal to MinAge", From, "55", 95, 55, 55, {} },
        { "TO equal to FROM", To, "58", 58, 95, 58, {} },
        { "TO equal to the end age", To, "95", 58, 95, 95, {} },
        { "a younger spouse lowers FROM", From, "56", 95, 55, 56, {} },
        { "FROM below MinAge", From, "54", 95, 55, -999, "The FROM age must be greater than 55." },
        { "empty FROM with MinAge above 0", From, "", 95, 55, -999, "The FROM age must be greater than 55." },
        { "empty FROM with MinAge 0", From, "", 95, 0, 0, {} },
        { "FROM not beginning with a number", From, "x5", 95, 0, 0, {} },
        { "empty TO", To, "", 58, 95, -999, ToBelowFrom },
        { "TO 9.5 against FROM 10", To, "9.5", 10, 95, -999, ToBelowFrom },
        { "TO 9.5 against FROM 9", To, "9.5", 9, 95, 9, {} },
        { "TO with a letter after its number", To, "65x", 58, 95, 65, {} },
        { "negative FROM", From, "-5", 95, 0, -999, "The FROM age must be greater than 0." },
        { "negative TO", To, "-5", 0, 95, -999, ToBelowFrom },
        { "FROM above TO and below MinAge", From, "50", 40, 55, -999, FromAboveTo },
        { "TO below FROM and above the end age", To, "99", 100, 95, -999, ToBelowFrom },
        { "FROM above TO", From, "71", 70, 55, -999, FromAboveTo },
        { "the end age in the message", To, "101", 58, 100, -999, "The TO age must not be greater than 100." },
        { "a fraction above the end age", To, "95.5", 58, 95, -999, "The TO age must not be greater than 95." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromLatin1(c.text);
        const Outcome outcome = c.field == From ? checkFrom(text, c.other, c.limit) : checkTo(text, c.other, c.limit);
        // Both halves are compared so that a refusal must carry its text and an acceptance must
        // carry its age.
        EXPECT_EQ(told(outcome), c.message);
        EXPECT_EQ(accepted(outcome), c.age);
    }
}

} // namespace
