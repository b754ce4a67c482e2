/*
 * Tests a typed age as a double against the other field's age, then the outer limit, and cuts it
 * to a whole number only when both pass.
 */
#include "reports/AgeRangeChecks.h"

#include "platform/Variant.h"

#include <cmath>

namespace reports::ages {

namespace {

// Within both limits, so the cut number fits a whole age.
qint64 whole(double value)
{
    return static_cast<qint64>(std::trunc(value));
}

} // namespace

Outcome checkFrom(const QString& text, qint64 toAge, qint64 minAge)
{
    const double value = Variant::leadingNumber(text);
    // Comparing before the cut matters: a FROM of "65.5" with a TO age of 65 is refused, though
    // cut first it would pass as 65.
    if (value > static_cast<double>(toAge))
        return QStringLiteral("The FROM age must not be greater than the TO age.");
    if (value < static_cast<double>(minAge))
        return QStringLiteral("The FROM age must be greater than %1.").arg(minAge);
    return whole(value);
}

Outcome checkTo(const QString& text, qint64 fromAge, qint64 endAge)
{
    const double value = Variant::leadingNumber(text);
    if (value < static_cast<double>(fromAge))
        return QStringLiteral("The TO age must be greater than the FROM age.");
    if (value > static_cast<double>(endAge))
        return QStringLiteral("The TO age must not be greater than %1.").arg(endAge);
    return whole(value);
}

} // namespace reports::ages
