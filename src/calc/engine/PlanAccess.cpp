/*
 * Turns three stored birth numbers into a calendar date, with one null result for whatever does
 * not form one.
 */
#include "calc/engine/PlanAccess.h"

namespace calc {

QDate birthDateOf(const PlanAccess& plan, PlanRecord client)
{
    const std::int64_t year = plan.field(client, QStringLiteral("BirthYear")).toInt64();
    const std::int64_t month = plan.field(client, QStringLiteral("Birthmonth")).toInt64();
    const std::int64_t day = plan.field(client, QStringLiteral("Birthday")).toInt64();
    return birthDateFrom(year, month, day);
}

QDate birthDateFrom(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // QDate takes int; anything outside these ranges is no date at all.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return QDate();
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    // The ranges above let 30 February through, since month 2 and day 30 each pass alone; the
    // calendar check turns it into the null date.
    if (!date.isValid())
        return QDate();
    return date;
}

} // namespace calc
