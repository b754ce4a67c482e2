/*
 * Works out how much of a year's benefit is taxable and what remains after tax, first as pure
 * functions on a SocSecRow, then as SocSecTaxation methods that load such a row from the
 * projection cells. The tier and the after-tax amount both start from provisionalIncome, so they
 * agree only when given the same benefit, need and unmet. The senior deduction is a separate path
 * with its own row, and it reaches the tax only when a caller passes it as `deduction`. With taxes
 * enabled, Calc_SocSec_Taxes_Snip stores taxableSSPercent as it finds it, so that must be set
 * before the call.
 */
#include "calc/socsec/BenefitTaxation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace socsec {

namespace {

// The second value is a width added to the base, not an income level: the top tier starts above
// 34000 here and above 44000 for a couple.
constexpr Thresholds kSingle { 25000, 9000, 6000, 75000, 95000 };
constexpr Thresholds kCouple { 32000, 12000, 6000, 150000, 190000 };

double positive(double value)
{
    return value > 0 ? value : 0;
}

// Each person's amount is floored at 0 separately, so a negative one cannot reduce the other's.
double distributionsOf(const SocSecRow& row, bool withSpouse)
{
    double sum = positive(row.rmd0);
    if (withSpouse)
        sum += positive(row.rmd1);
    return sum;
}

} // namespace

const QString& taxCellKey(TaxCell cell)
{
    static const QString keys[] = {
        QStringLiteral("rmd0"),
        QStringLiteral("rmd1"),
        QStringLiteral("infusionsGross4"),
        QStringLiteral("infusionsTaxFree"),
        QStringLiteral("salary2"),
        QStringLiteral("pension2"),
        QStringLiteral("age0"),
        QStringLiteral("age1"),
        QStringLiteral("incGrowth"),
        QStringLiteral("incPrinc"),
        QStringLiteral("socsec2"),
        QStringLiteral("socsec3"),
        QStringLiteral("socsecTaxPercent"),
        QStringLiteral("socsecTax"),
        QStringLiteral("expenses2"),
        QStringLiteral("rigoal"),
        QStringLiteral("Line19"),
        QStringLiteral("Line19b"),
    };
    // Checks only the number of keys; their order must be kept equal to the enum's by hand.
    static_assert(std::size(keys) == static_cast<std::size_t>(TaxCell::Count));
    return keys[static_cast<std::size_t>(cell)];
}

const Thresholds& thresholdsFor(bool couple)
{
    return couple ? kCouple : kSingle;
}

// With need 40000, benefit 20000, pension 10000, distributions 5000 and the rest 0, the candidates
// are 30000, 25000 and 20000, so 30000 counts. The last exceeds the second only when the tax-free
// infusions are larger than gross infusions plus distributions.
double provisionalIncome(const SocSecRow& row, const TaxHousehold& household, double benefit, double need, double unmet)
{
    const double half = 0.5 * benefit;
    const double distributions = distributionsOf(row, household.hasSpouse);
    const double a = need - household.cashInfusionIncome.toDouble() + row.infusionsGross4 - unmet - half
        - household.taxFreeRothWithdrawals.toDouble() + row.salary2 - row.infusionsTaxFree;
    const double c1 = row.pension2 + row.infusionsGross4 - row.infusionsTaxFree + distributions + half;
    const double c2 = row.pension2 + half;
    return std::max({ a, c1, c2 });
}

double taxablePercentage(const SocSecRow& row, const TaxHousehold& household, double benefit, double need, double unmet)
{
    if (benefit == 0)
        return 0;
    const Thresholds& th = thresholdsFor(household.ShowSpouse);
    const double p = provisionalIncome(row, household, benefit, need, unmet);
    // Both limits are strict: a single person at exactly 34000 stays in the half tier.
    if (p > th.base + th.second)
        return kTopTier;
    if (p > th.base)
        return kHalfTier;
    return 0;
}

// Single, benefit 20000, provisional income 40000: 15000 over the base, 6000 of it in excess,
// gives 5100 + 4500 = 9600 taxable, below the cap of 17000. A deduction of 6000 leaves 3600, and a
// 10 % rate leaves 19640 of the benefit.
AfterTax afterTaxes(const SocSecRow& row,
    const TaxHousehold& household,
    double benefit,
    double need,
    double unmet,
    double deduction,
    double effectiveRate)
{
    AfterTax r;
    if (benefit == 0)
        return r;
    const Thresholds& th = thresholdsFor(household.ShowSpouse);
    const double p = provisionalIncome(row, household, benefit, need, unmet);
    if (!(p > th.base)) {
        // Line19b stays unset, so the caller leaves that cell as it was.
        r.Line19 = 0.0;
        r.result = benefit;
        return r;
    }
    const double half = 0.5 * benefit;
    const double over = p - th.base;
    const double excess = std::max(over - th.second, 0.0);
    const double part1 = roundHalfAwayFromZero(kTopTier * excess);
    const double part2 = std::min(half, std::min(over, th.second) / 2);
    const double cap = roundHalfAwayFromZero(kTopTier * benefit);
    const double taxable = std::min(part1 + part2, cap);
    // A deduction above the taxable amount is lost; without the floor it would raise the result
    // above the benefit.
    const double afterDeduction = std::max(taxable - deduction, 0.0);
    r.Line19 = taxable;
    r.Line19b = afterDeduction;
    r.result = benefit - (effectiveRate / 100) * afterDeduction;
    return r;
}

double sumRMDs(const SocSecRow& row, bool couple)
{
    return row.rmd0 + (couple ? row.rmd1 : 0.0);
}

// The floor applies to the whole sum, so a negative part offsets the others.
double phaseOutIncome(const SocSecRow& row, double distributions)
{
    return positive(row.salary2 + row.pension2 + distributions + (row.infusionsGross4 - row.infusionsTaxFree)
        + row.incGrowth + row.incPrinc);
}

double seniorDeduction(const SocSecRow& row, std::int64_t year, bool couple)
{
    if (year < kFirstDeductionYear || year > kLastDeductionYear)
        return 0;
    const Thresholds& th = thresholdsFor(couple);
    // Ages count in whole years, fractions dropped.
    const bool first = std::trunc(row.age0) >= kDeductionAge;
    const bool second = couple && std::trunc(row.age1) >= kDeductionAge;
    double amount = th.deductionPerPerson * ((first ? 1 : 0) + (second ? 1 : 0));
    if (amount == 0)
        return 0;
    const double income = phaseOutIncome(row, sumRMDs(row, couple));
    if (income > th.phaseOutFrom) {
        // A single person with 85000 is halfway through the band, so 6000 becomes 3000. The limit
        // of 1 keeps the amount from turning negative beyond the band.
        const double fraction = std::min((income - th.phaseOutFrom) / (th.phaseOutTo - th.phaseOutFrom), 1.0);
        amount = (1 - fraction) * amount;
    }
    return positive(amount);
}

SocSecRow SocSecTaxation::provisionalRow(std::int64_t row) const
{
    SocSecRow r;
    r.rmd0 = m_cells.taxCell(row, TaxCell::rmd0);
    // Without a spouse record the cell is not read, so its absence raises nothing.
    if (m_settings.household.hasSpouse)
        r.rmd1 = m_cells.taxCell(row, TaxCell::rmd1);
    r.infusionsGross4 = m_cells.taxCell(row, TaxCell::infusionsGross4);
    r.infusionsTaxFree = m_cells.taxCell(row, TaxCell::infusionsTaxFree);
    r.salary2 = m_cells.taxCell(row, TaxCell::salary2);
    r.pension2 = m_cells.taxCell(row, TaxCell::pension2);
    return r;
}

SocSecRow SocSecTaxation::deductionRow(std::int64_t row, bool couple) const
{
    const auto get = [&](TaxCell c) { return m_cells.taxCellOrZero(row, c); };
    SocSecRow r;
    r.age0 = get(TaxCell::age0);
    r.age1 = couple ? get(TaxCell::age1) : 0.0;
    r.rmd0 = get(TaxCell::rmd0);
    r.rmd1 = couple ? get(TaxCell::rmd1) : 0.0;
    r.salary2 = get(TaxCell::salary2);
    r.pension2 = get(TaxCell::pension2);
    r.infusionsGross4 = get(TaxCell::infusionsGross4);
    r.infusionsTaxFree = get(TaxCell::infusionsTaxFree);
    r.incGrowth = get(TaxCell::incGrowth);
    r.incPrinc = get(TaxCell::incPrinc);
    return r;
}

double SocSecTaxation::GetSocSecTaxablePercentage(std::int64_t row, double benefit, double need, double unmet) const
{
    if (benefit == 0)
        return 0;
    return taxablePercentage(provisionalRow(row), m_settings.household, benefit, need, unmet);
}

double SocSecTaxation::GetSocSecAfterTaxes(
    std::int64_t row, double benefit, double need, double unmet, double deduction)
{
    // Returns before any cell is read or written, so both line cells keep their old values.
    if (benefit == 0)
        return 0;
    const AfterTax r = afterTaxes(
        provisionalRow(row), m_settings.household, benefit, need, unmet, deduction, m_settings.TaxesAfter_Effective);
    // Tests whether a value is present, not whether it is nonzero: an untaxed benefit still writes
    // 0.
    if (r.Line19)
        m_cells.setTaxCell(row, TaxCell::Line19, *r.Line19);
    if (r.Line19b)
        m_cells.setTaxCell(row, TaxCell::Line19b, *r.Line19b);
    return r.result;
}

void SocSecTaxation::Calc_SocSec_Taxes_Snip(std::int64_t row)
{
    const double benefit = m_cells.taxCell(row, TaxCell::socsec2);
    // This branch passes the benefit on whole and leaves the socsecTaxPercent and socsecTax cells
    // untouched.
    if (m_settings.EnableTaxes != 1) {
        taxableSSPercent = 0;
        m_cells.setTaxCell(row, TaxCell::socsec3, benefit);
        priorTaxableSSPercent = 0;
        return;
    }
    m_cells.setTaxCell(row, TaxCell::socsecTaxPercent, taxableSSPercent);
    const double need = m_cells.taxCell(row, TaxCell::expenses2) + m_cells.taxCell(row, TaxCell::rigoal);
    // Working-year rows get no senior deduction.
    const double after = GetSocSecAfterTaxes(row, benefit, need, 0, 0);
    m_cells.setTaxCell(row, TaxCell::socsecTax, benefit - after);
    m_cells.setTaxCell(row, TaxCell::socsec3, after);
    priorTaxableSSPercent = taxableSSPercent;
}

double SocSecTaxation::Calc_SocSec_Deduction(std::int64_t row, std::int64_t year, bool couple) const
{
    // Repeats the check in seniorDeduction to spare reading the row's cells in other years.
    if (year < kFirstDeductionYear || year > kLastDeductionYear)
        return 0;
    return seniorDeduction(deductionRow(row, couple), year, couple);
}

double SocSecTaxation::SumRMDs(std::int64_t row, bool couple) const
{
    return m_cells.taxCellOrZero(row, TaxCell::rmd0) + (couple ? m_cells.taxCellOrZero(row, TaxCell::rmd1) : 0.0);
}

double SocSecTaxation::PhaseOutIncome(std::int64_t row, double distributions) const
{
    // The couple flag does not matter here: it affects only age1 and rmd1, and the sum takes its
    // distributions from the argument.
    SocSecRow r = deductionRow(row, false);
    return phaseOutIncome(r, distributions);
}

} // namespace socsec
