#include "tools/GoalSavingsCalc.h"

#include "calc/helpers/Pmt.h"
#include "platform/NumberFormat.h"
#include "tools/PayPeriods.h"

#include <algorithm>
#include <cmath>

namespace tools {

const QString GoalSavingsCalc::TooFewYearsText = QStringLiteral("Enter at least 1 year to save");
const QString GoalSavingsCalc::ReturnRefusedText
    = QStringLiteral("The return entered would lose all of a period's savings (-100% or less a period), so the "
                     "savings amount cannot be worked out. Please enter a larger return.");

namespace {

double periodRate(double returnPercent, std::int64_t periods)
{
    return returnPercent / 100.0 / static_cast<double>(periods);
}

} // namespace

std::int64_t GoalSavingsCalc::yearsOf(const QString& text)
{
    // Four typed characters can still write a number no count of years holds ("9e99").
    constexpr double Most = 1e6;
    const double years = std::trunc(NumberFormat::val(text));
    return static_cast<std::int64_t>(std::clamp(years, -Most, Most));
}

bool GoalSavingsCalc::acceptableReturn(double returnPercent, const QString& frequency)
{
    const double base = 1.0 + periodRate(returnPercent, periodsPerYear(frequency));
    return std::isfinite(base) && base > 0.0;
}

QString GoalSavingsCalc::recalc(const QString& frequency, const QString& timing) const
{
    // Fewer than one year has no periods to spread the goal over (and a
    // negative count would give a negative deposit).
    if (tmpYears < 1)
        return TooFewYearsText;
    const std::int64_t periods = periodsPerYear(frequency);
    const double type = timing.trimmed().compare(QLatin1String("End of Period"), Qt::CaseInsensitive) == 0 ? 0.0 : 1.0;
    const double rate = periodRate(tmpReturn, periods);
    const std::int64_t count = periods * tmpYears;
    const double deposit = qvGlobalFunctions::Pmt(rate, count, 0, tmpGoal, type);
    return NumberFormat::format(deposit, QStringLiteral("\\$#,##0.00")) + QLatin1Char(' ') + frequencyName(frequency);
}

} // namespace tools
