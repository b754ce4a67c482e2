/*
 * Estimates one person's yearly Social Security benefit and lays it out by age. A simulated
 * earnings history is capped, indexed and averaged over its best years; the average passes through
 * the bend points to a primary amount, which is then adjusted for the start age and grown year by
 * year. estimateBenefit does this without touching outside tables, and Calculate_Social_Security
 * stores its result. The client's call also produces the spousal table, which the spouse's call
 * uses as a floor, so the client has to come first.
 */
#include "calc/socsec/BenefitEstimate.h"

#include "platform/Seams.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace socsec {

namespace {

using Year = std::int64_t;

bool inYearTable(Year year)
{
    return year >= 0 && year <= kLastTableYear;
}
bool inAgeTable(std::int64_t age)
{
    return age >= 0 && age <= kLastBenefitAge;
}

// Whole dollars of an amount; the cents are dropped.
double wholeDollars(Currency amount)
{
    return static_cast<double>(amount.raw() / Currency::Scale);
}

// Simulated earnings by calendar year: the current income, back-cast by
// the wage index's yearly changes and carried forward by the person's raise
// up to retirement; then capped at each year's maximum, zeroed before age
// 22 and indexed to the wage level of the year of age 60.
struct History
{
    Year thisYear;
    std::int64_t age;
    // For the client this is already limited to 99.
    std::int64_t retAge;
    // Bounds the capping and indexing passes, not the carrying forward of raises.
    Year lastLoopYear;
};

std::vector<double> buildEarnings(const History& h, const BenefitPerson& p, const NationalTablesView& tables)
{
    std::vector<double> e(static_cast<std::size_t>(kLastTableYear) + 1, 0.0);
    const auto at = [&e](Year year) -> double& { return e[static_cast<std::size_t>(year)]; };
    if (inYearTable(h.thisYear))
        at(h.thisYear) = p.JobIncome.toDouble();

    double w = wholeDollars(p.JobIncome);
    // Undoes one year's index change per step: 50000 with a change of 4 in the following year
    // gives 5000000 / 104, cut to 48076. The cut figure feeds the next step, so the order from
    // late to early matters.
    for (Year y = std::min<Year>(h.thisYear - 1, kLastTableYear); y >= kFirstHistoryYear; --y) {
        w = std::trunc(w * 100 / (100 + atYear(tables.AWISeries, y + 1)));
        at(y) = w;
    }

    // Starts again from the current income, since the loop above has worn `w` down. The last year
    // filled is the one before retirement: at age 55 in 2026, retiring at 65, that is 2035.
    w = wholeDollars(p.JobIncome);
    for (std::int64_t a = h.age + 1; a < h.retAge; ++a) {
        const Year year = h.thisYear + (a - h.age);
        if (!inYearTable(year))
            break;
        w = std::trunc(w * (1 + p.RaisePercent / 100));
        at(year) = w;
    }

    // At age 55 in 2026 these are 1993 and 2031.
    const Year year22 = h.thisYear - h.age + kFirstEarningAge;
    const Year year60 = h.thisYear - h.age + kIndexingAge;
    const Year last = std::min<Year>(h.lastLoopYear, kLastTableYear);
    for (Year y = kFirstHistoryYear; y <= last; ++y) {
        // The cap has to come before the indexing below, because each maximum is in the money of
        // its own year.
        at(y) = std::min(at(y), tables.MaxEarnings[static_cast<std::size_t>(y)]);
        if (y < year22)
            at(y) = 0;
    }
    const double n60 = atYear(tables.NationalAverage, year60);
    // Scales a year by the ratio of the two wage averages: 20000 earned when the average was 30000
    // becomes 40000 if it is 60000 at age 60. Years from age 60 on keep their amounts.
    for (Year y = kFirstHistoryYear; y <= last && y < year60; ++y) {
        double n = tables.NationalAverage[static_cast<std::size_t>(y)];
        if (n == 0)
            n = 1; // a year the tables do not fill
        at(y) = roundHalfAwayFromZero(at(y) * (n60 / n));
    }
    return e;
}

// Yearly average of the best 35 years from age 22 to the last earning
// year; fewer years are filled up with the zeros before age 22.
double bestYearsAverage(const std::vector<double>& e, const History& h)
{
    // Someone past the retirement age is counted up to the current year, others up to the year
    // before they retire.
    Year last = h.retAge < h.age ? h.thisYear : h.thisYear + h.retAge - 1 - h.age;
    last = std::min<Year>(last, kLastTableYear);
    const Year first = std::max<Year>(h.thisYear - h.age + kFirstEarningAge, 0);
    if (first > last)
        return 0;
    std::vector<double> years(e.begin() + first, e.begin() + last + 1);
    const auto counted = std::min<std::ptrdiff_t>(kYearsAveraged, static_cast<std::ptrdiff_t>(years.size()));
    // Only the counted top entries need to be in order, highest first; the rest are ignored.
    std::partial_sort(years.begin(), years.begin() + counted, years.end(), std::greater<>());
    double sum = 0;
    for (std::ptrdiff_t i = 0; i < counted; ++i)
        sum += years[static_cast<std::size_t>(i)];
    // The divisor stays 35 for short careers: 20 years of 35000 average 20000.
    return sum / kYearsAveraged;
}

struct BendPoints
{
    double growth; // p
    double monthly1; // b1
    double monthly2; // b2
};

// Up to 62 the 2026 points are used, with 3 percent growth for each year still to go: age 55 gives
// 1.03^7, about 1.23. Age 70 takes the points of 2018 and age 84 those of 1979, both without
// growth.
BendPoints bendPointsFor(std::int64_t age, const NationalTablesView& tables)
{
    Year year = kOldestBendPointYear;
    double growth = 1;
    if (age <= kEarliestClaimingAge) {
        year = kBendPointYear;
        growth = std::pow(kBendPointGrowth, static_cast<double>(kEarliestClaimingAge - age));
    } else if (age <= kLastHistoricBendPointAge) {
        year = kBendPointYear - (age - kEarliestClaimingAge);
    }
    return { growth, atYear(tables.Bendpts1_Hist, year), atYear(tables.Bendpts2_Hist, year) };
}

// Fills `table` from `first` to the end age, growing by the cost of living.
void layOut(AgeTable& table, std::int64_t first, double amount, std::int64_t endAge)
{
    if (!inAgeTable(first))
        return;
    table[static_cast<std::size_t>(first)] = amount;
    const std::int64_t end = std::min<std::int64_t>(endAge, kLastBenefitAge);
    for (std::int64_t a = first + 1; a <= end; ++a)
        table[static_cast<std::size_t>(a)] = kCostOfLiving * table[static_cast<std::size_t>(a - 1)];
}

} // namespace

int fullRetirementAge(std::int64_t birthYear)
{
    if (birthYear < 0 || birthYear > 2500)
        return 0;
    if (birthYear <= 1942)
        return 65;
    if (birthYear <= 1959)
        return 66;
    return 67;
}

double claimingFactor(std::int64_t startAge, std::int64_t fullAge)
{
    if (startAge < fullAge) {
        // A start before 62 is reduced as if at 62, so with a full age of 67 `n` is at most 5,
        // giving 1 - (0.2499 + 0.1) = 0.6501. A start at 65 gives 0.8334.
        const std::int64_t n = startAge <= kEarliestClaimingAge ? fullAge - kEarliestClaimingAge : fullAge - startAge;
        if (n <= 3)
            return 1 - kEarlyReductionFirstYears * static_cast<double>(n);
        return 1 - (3 * kEarlyReductionFirstYears + kEarlyReductionLaterYears * static_cast<double>(n - 3));
    }
    if (startAge == fullAge)
        return 1;
    // Credit stops at 70: with a full age of 67, starting at 70 or at 72 both give 1.24.
    const std::int64_t creditedYears = std::min<std::int64_t>(startAge, kLatestCreditAge) - fullAge;
    return 1 + kDelayedCredit * static_cast<double>(creditedYears);
}

double costOfLivingToStart(std::int64_t startAge)
{
    if (startAge <= kEarliestClaimingAge)
        return 1;
    // A start at 65 gives three years of growth, about 1.0785.
    return std::pow(kCostOfLiving, static_cast<double>(startAge - kEarliestClaimingAge));
}

BenefitEstimate estimateBenefit(
    const EstimateInputs& in, const NationalTablesView& tables, const AgeTable* spousalFloor)
{
    const Year t = platform::clock().today().year();
    const BenefitPerson& p = in.self;
    const bool client = in.person == 0;
    const History h { t,
        p.Age,
        client ? std::min(p.RetAge, kHighestClientRetAge) : p.RetAge,
        in.ssMaxYear > 0 ? in.ssMaxYear : t + 100 };
    const double share = static_cast<double>(in.SSNPercent) / 100;

    BenefitEstimate r;
    r.earnings = buildEarnings(h, p, tables);
    r.average = bestYearsAverage(r.earnings, h);

    const BendPoints bp = bendPointsFor(p.Age, tables);
    // The tables hold monthly points; times 12 they match the yearly average.
    r.bendPoint1 = bp.growth * bp.monthly1 * 12;
    r.bendPoint2 = bp.growth * bp.monthly2 * 12;
    const double m = r.average;
    // Pays 90 percent up to the first point, 32 percent between the points and 15 percent above.
    // With points at 15000 and 90000, an average of 60000 gives 13500 + 14400 = 27900.
    if (m < r.bendPoint1)
        r.primaryAmount = 0.9 * m;
    else if (m < r.bendPoint2)
        r.primaryAmount = roundHalfAwayFromZero(0.9 * r.bendPoint1 + 0.32 * (m - r.bendPoint1));
    else
        r.primaryAmount = roundHalfAwayFromZero(
            0.9 * r.bendPoint1 + 0.32 * bp.growth * (bp.monthly2 - bp.monthly1) * 12 + 0.15 * (m - r.bendPoint2));

    // The current year less the age stands in for the birth year: 2026 - 55 = 1971, so 67.
    const int fullAge = fullRetirementAge(t - p.Age);
    r.costOfLiving = costOfLivingToStart(p.StartAge);
    r.claimingFactor = claimingFactor(p.StartAge, fullAge);
    r.benefit = roundHalfAwayFromZero(r.primaryAmount * r.costOfLiving * r.claimingFactor);

    // The table starts one year after a start age below 62 (benefits cannot
    // begin before 62; the year of a start at 61 is the first full one).
    r.firstAge = p.StartAge < kEarliestClaimingAge ? p.StartAge + 1 : p.StartAge;
    // The share scales the tables but not the benefit field, which keeps the full estimate.
    double first = share * r.benefit;
    // The floor has to be applied before layOut, so that the later ages grow from the raised
    // amount.
    if (!client && spousalFloor && inAgeTable(r.firstAge))
        first = std::max(first, (*spousalFloor)[static_cast<std::size_t>(r.firstAge)]);
    layOut(r.table, r.firstAge, first, in.EndIllustrationAge);

    if (client) {
        // Set even without a spouse, because Calculate_Social_Security dereferences it after each
        // client call; the zeros also clear an older spousal table.
        r.spousal = AgeTable {};
        if (in.ShowSpouse && in.hasSpouseSocSec) {
            // The spousal benefit carries the spouse's own early reduction or
            // delayed credit, but no cost-of-living growth to the start.
            r.spouseFactor = claimingFactor(in.spouseStartAge, fullRetirementAge(t - in.spouseAge));
            // Half of the client's primary amount, adjusted by the spouse's own start age.
            const double spousal = kSpousalShare * r.primaryAmount * r.spouseFactor;
            layOut(*r.spousal, in.spouseStartAge, share * spousal, in.EndIllustrationAge);
        }
    }

    if (inAgeTable(p.StartAge) && in.SSNPercent > 0) {
        r.refreshFields = true;
        // A start age that passed the test keeps this index in range, since the extra year is
        // added only below 62.
        const double v = r.table[static_cast<std::size_t>(r.firstAge)];
        if (v >= 0)
            r.AnnualStart = Currency::fromDouble(v);
    }
    return r;
}

BenefitEstimate Calculate_Social_Security(
    const EstimateInputs& inputs, const NationalTablesView& tables, AgeTable& ssn0, AgeTable& ssn1, AgeTable& ssn2)
{
    // Only the spouse's call gets the floor; the client's call is about to replace that table.
    BenefitEstimate r = estimateBenefit(inputs, tables, inputs.person == 0 ? nullptr : &ssn2);
    if (inputs.person == 0) {
        ssn0 = r.table;
        ssn2 = *r.spousal;
    } else {
        ssn1 = r.table;
    }
    return r;
}

BenefitEstimate BenefitTables::Calculate_Social_Security(const EstimateInputs& inputs, const NationalTablesView& tables)
{
    // The namespace has to be written out, since the plain name would find this member and not the
    // free function.
    return socsec::Calculate_Social_Security(inputs, tables, ssn0, ssn1, ssn2);
}

} // namespace socsec
