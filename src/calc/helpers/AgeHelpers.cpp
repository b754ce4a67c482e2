/*
 * Turns a birth date into an age or a milestone year by comparing calendar years, looking at
 * months and days only where the result depends on them. Each public function tests for a missing
 * date first and returns its fallback, so the date arithmetic never sees an invalid one.
 */
#include "calc/helpers/AgeHelpers.h"

#include "calc/plan/PlanAges.h"
#include "platform/Seams.h"

#include <algorithm>

namespace qvGlobalFunctions {

namespace {

bool missing(const QDate& date)
{
    return !date.isValid();
}

qint64 currentYear()
{
    return platform::clock().today().year();
}

} // namespace

qint64 CalcAge(const QDate& birthDate)
{
    if (missing(birthDate))
        return 0;
    const QDate today = platform::clock().today();
    qint64 age = std::min<qint64>(calc::plan::kHighestCountedAge, today.year() - birthDate.year());
    // Takes a year off until the birthday has come. Someone born on 29 February turns a year older
    // on 1 March in a common year.
    if (today.month() < birthDate.month())
        --age;
    else if (today.month() == birthDate.month() && today.day() < birthDate.day())
        --age;
    return age;
}

qint64 Calc59HalfYear(const QDate& birthDate)
{
    if (missing(birthDate))
        return currentYear();
    // Six months past the 59th birthday: a month past 12 carries into the next
    // year; a day past the end of the month only carries into the next month.
    return birthDate.year() + 59 + (birthDate.month() + 6 > 12 ? 1 : 0);
}

qint64 CalcRBDYear(const QDate& birthDate)
{
    if (missing(birthDate)) {
        platform::presenter().newMsgBox(QStringLiteral("CalcRBDYear"),
            QStringLiteral(
                "Contact Support: CalcRBDYear: Tried to access a Nil birthdate object! Date in year=<none>"));
        return currentYear();
    }
    // A birth in 1959 gives 2032 and one in 1960 gives 2035.
    return birthDate.year() + (birthDate.year() < 1960 ? 73 : 75);
}

qint64 GetAgeByEndofYear(const QDate& birthDate)
{
    if (missing(birthDate))
        return 65;
    // By 31 December the year's birthday has passed, so the plain difference of years is exact.
    return currentYear() - birthDate.year();
}

qint64 GetAgeByEndofFutureYear(const QDate& inBDate, qint64 futureYear)
{
    if (missing(inBDate)) {
        platform::presenter().newMsgBox(QStringLiteral("Nil object Error"),
            QStringLiteral("Contact Support: GetAgeByEndOfFutureYear: Tried to access a Nil object! \n\n futureYear=<")
                + QString::number(futureYear) + QStringLiteral("> inBDate.year=<none>"));
        return 65;
    }
    return futureYear - inBDate.year();
}

} // namespace qvGlobalFunctions
