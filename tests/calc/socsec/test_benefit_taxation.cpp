/*
 * Pins down how much of a benefit is taxed, first through free functions that take a plain
 * SocSecRow and TaxHousehold, then through SocSecTaxation, which reads and writes the cells of a
 * projection table. Both routes run the same figures, so a benefit of 24000 against a need of
 * 60000 and a deduction of 6000 leaves 21920 either way. FakeCells acts as the table and keeps a
 * missing cell distinct from a 0, because the tier calculation throws on a gap while the senior
 * deduction counts it as nothing. A table test therefore has to fill a row before it asks for the
 * tier.
 */
#include "calc/socsec/BenefitTaxation.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <map>

using namespace socsec;

namespace {

// Leaves the spouse flags at their defaults; the expected thresholds of 25000 and 34000 rely on
// those meaning a single person.
TaxHousehold single()
{
    return {};
}
// Sets both spouse flags. A later case sets hasSpouse alone to show that this flag by itself
// brings rmd1 into the income.
TaxHousehold couple()
{
    TaxHousehold h;
    h.ShowSpouse = true;
    h.hasSpouse = true;
    return h;
}

// A projection table of named cells; a cell never written is missing.
class FakeCells : public ProjectionCells
{
public:
    // Throws on a cell never written, which lets a test detect that a calculation read something
    // it was not given.
    double cell(std::int64_t row, const QString& key) const override
    {
        const auto it = m_cells.find({ row, key });
        if (it == m_cells.end())
            throw KeyNotFoundException(key);
        return it->second;
    }
    // Looks up with find rather than operator[], so reading a missing cell does not create it and
    // has() keeps telling what was written.
    double GetOrZero(std::int64_t row, const QString& key) const override
    {
        const auto it = m_cells.find({ row, key });
        return it == m_cells.end() ? 0.0 : it->second;
    }
    void setCell(std::int64_t row, const QString& key, double value) override { m_cells[{ row, key }] = value; }
    bool has(std::int64_t row, const QString& key) const { return m_cells.count({ row, key }) > 0; }

    // Every cell the provisional income reads, at 0.
    void zeroRow(std::int64_t row)
    {
        // rmd1 is among the keys, so the row also suits a household with a spouse. Ages and growth
        // cells stay missing.
        for (const char* key : { "rmd0", "rmd1", "infusionsGross4", "infusionsTaxFree", "salary2", "pension2" })
            setCell(row, QLatin1String(key), 0);
    }

private:
    std::map<std::pair<std::int64_t, QString>, double> m_cells;
};

} // namespace

TEST(SocSecTaxation, WorkedExampleSingle)
{
    const SocSecRow row;
    // Half of the benefit comes off the need: 60000 − 12000 = 48000.
    EXPECT_EQ(provisionalIncome(row, single(), 24000, 60000, 0), 48000);
    EXPECT_EQ(taxablePercentage(row, single(), 24000, 60000, 0), 0.85);
    // P lies 23000 above the base of 25000. The first 9000 of that counts at half, giving 4500,
    // and the remaining 14000 at 85 percent, giving 11900.
    const AfterTax r = afterTaxes(row, single(), 24000, 60000, 0, 6000, 20);
    EXPECT_EQ(r.Line19, 16400); // part1 11900 + part2 4500, under the cap of 20400
    // The deduction of 6000 comes off the taxable amount, not off the tax. 20 percent of 10400 is
    // 2080, and 24000 − 2080 = 21920.
    EXPECT_EQ(r.Line19b, 10400);
    EXPECT_DOUBLE_EQ(r.result, 21920);
}

TEST(SocSecTaxation, WorkedExampleCouple)
{
    const SocSecRow row;
    EXPECT_EQ(provisionalIncome(row, couple(), 30000, 50000, 0), 35000);
    EXPECT_EQ(taxablePercentage(row, couple(), 30000, 50000, 0), 0.5);
    // P is 3000 above the couple base of 32000, so half of that, 1500, is taxable. The deduction
    // of 12000 is larger, and Line19b stops at 0; a negative amount would raise the benefit above
    // 30000.
    const AfterTax r = afterTaxes(row, couple(), 30000, 50000, 0, 12000, 20);
    EXPECT_EQ(r.Line19, 1500);
    EXPECT_EQ(r.Line19b, 0);
    EXPECT_EQ(r.result, 30000);
}

TEST(SocSecTaxation, TierBoundariesAreStrict)
{
    const SocSecRow row;
    // Single base 25000, second threshold 9000: P = need − half the benefit.
    EXPECT_EQ(taxablePercentage(row, single(), 10000, 30000, 0), 0); // P = 25000
    // A boundary belongs to the lower tier and one unit more moves up: a need of 30001 gives P =
    // 25001, while 39000 gives exactly 25000 + 9000.
    EXPECT_EQ(taxablePercentage(row, single(), 10000, 30001, 0), 0.5);
    EXPECT_EQ(taxablePercentage(row, single(), 10000, 39000, 0), 0.5); // P = 34000
    EXPECT_EQ(taxablePercentage(row, single(), 10000, 39001, 0), 0.85);
    // Couple base 32000, second threshold 12000.
    EXPECT_EQ(taxablePercentage(row, couple(), 10000, 37000, 0), 0);
    EXPECT_EQ(taxablePercentage(row, couple(), 10000, 49000, 0), 0.5);
    EXPECT_EQ(taxablePercentage(row, couple(), 10000, 49001, 0), 0.85);

    // At the base the calculation ends early: Line19 is 0 and Line19b tests false. The table test
    // with the same inputs shows that the Line19b cell is then not written.
    const AfterTax atBase = afterTaxes(row, single(), 10000, 30000, 0, 0, 20);
    EXPECT_EQ(atBase.Line19, 0);
    EXPECT_FALSE(atBase.Line19b);
    EXPECT_EQ(atBase.result, 10000);
}

TEST(SocSecTaxation, TaxableAmountIsCappedAt85Percent)
{
    // P = 195000 is 170000 above the base, so the 85 percent part alone would be 136850, more than
    // the benefit itself. The cap of 0.85 × 10000 holds Line19 at 8500, and the 10 percent rate
    // takes 850 of it.
    const AfterTax r = afterTaxes(SocSecRow {}, single(), 10000, 200000, 0, 0, 10);
    EXPECT_EQ(r.Line19, 8500);
    EXPECT_DOUBLE_EQ(r.result, 10000 - 850);
}

TEST(SocSecTaxation, NoBenefitNoTax)
{
    const AfterTax r = afterTaxes(SocSecRow {}, single(), 0, 100000, 0, 0, 20);
    EXPECT_EQ(taxablePercentage(SocSecRow {}, single(), 0, 100000, 0), 0);
    EXPECT_EQ(r.result, 0);
    EXPECT_FALSE(r.Line19);
    EXPECT_FALSE(r.Line19b);
}

TEST(SocSecTaxation, ProvisionalIncomeTakesTheLargestOfNeedAndTheFloors)
{
    struct Case
    {
        const char* what;
        SocSecRow row;
        TaxHousehold household;
        double benefit, need, unmet, expected;
    };
    // With a need of 0 the sums over the row decide. Here they are 20000 pension + 5000
    // distribution + 2000 net infusions + 10000 half benefit = 37000.
    SocSecRow c1;
    c1.pension2 = 20000;
    c1.rmd0 = 5000;
    c1.infusionsGross4 = 3000;
    c1.infusionsTaxFree = 1000;
    // Net infusions are −5000, which would pull the full sum down to 25000. The sum of pension and
    // half benefit, 30000, is larger and wins.
    SocSecRow c2;
    c2.pension2 = 20000;
    c2.infusionsTaxFree = 5000;
    // Half the benefit is 5000, and rmd1 adds its 10000 only with a spouse record. If the −3000
    // were summed in, the second case would give 12000 instead of 15000.
    SocSecRow spouseRmd;
    spouseRmd.rmd1 = 10000;
    spouseRmd.rmd0 = -3000; // a negative distribution counts as none
    SocSecRow need;
    need.salary2 = 1000;
    TaxHousehold covered;
    covered.cashInfusionIncome = Currency::fromWhole(5000);
    covered.taxFreeRothWithdrawals = Currency::fromWhole(2000);
    TaxHousehold spouseRecordOnly;
    spouseRecordOnly.hasSpouse = true;

    const Case cases[] = {
        { "C1: pension, net infusions, distributions, half", c1, single(), 20000, 0, 0, 37000 },
        { "C2: pension and half", c2, single(), 20000, 0, 0, 30000 },
        { "rmd1 without a spouse record", spouseRmd, single(), 10000, 0, 0, 5000 },
        { "rmd1 with a spouse record", spouseRmd, spouseRecordOnly, 10000, 0, 0, 15000 },
        { "need less what other sources cover", need, covered, 10000, 50000, 3000, 36000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(provisionalIncome(c.row, c.household, c.benefit, c.need, c.unmet), c.expected) << c.what;
}

TEST(SeniorDeduction, AmountsAndPhaseOut)
{
    struct Case
    {
        const char* what;
        std::int64_t year;
        bool couple;
        double age0, age1, salary, rmd1, expected;
    };
    // The amount is 6000 for each person aged 65 or more, reduced in proportion across an income
    // band. For a single person the band runs from 75000 to 95000, so 80000 leaves 6000 × 0.75 =
    // 4500. For a couple it runs from 150000 to 190000, so 170000 halves 12000 to 6000.
    const Case cases[] = {
        { "year before", 2024, false, 70, 0, 0, 0, 0 },
        { "year after", 2029, false, 70, 0, 0, 0, 0 },
        { "first year", 2025, false, 70, 0, 0, 0, 6000 },
        { "last year", 2028, false, 70, 0, 0, 0, 6000 },
        { "single 64", 2026, false, 64, 0, 0, 0, 0 },
        { "single 64.9 counts as 64", 2026, false, 64.9, 0, 0, 0, 0 },
        { "single 65", 2026, false, 65, 0, 0, 0, 6000 },
        { "single, a spouse's age does not count", 2026, false, 60, 70, 0, 0, 0 },
        { "single a quarter into the band", 2026, false, 70, 0, 80000, 0, 4500 },
        { "single at the upper end", 2026, false, 70, 0, 95000, 0, 0 },
        { "single above the upper end", 2026, false, 70, 0, 500000, 0, 0 },
        { "single: the spouse's distribution is not income", 2026, false, 70, 0, 0, 200000, 6000 },
        { "couple both 70, halfway", 2026, true, 70, 70, 170000, 0, 6000 },
        { "couple, the spouse's distribution counts", 2026, true, 70, 70, 0, 170000, 6000 },
        { "couple one aged 65 or more", 2026, true, 66, 60, 0, 0, 6000 },
        { "couple neither", 2026, true, 64, 64, 0, 0, 0 },
        { "couple at the upper end", 2026, true, 70, 70, 190000, 0, 0 },
    };
    for (const Case& c : cases) {
        SocSecRow row;
        row.age0 = c.age0;
        row.age1 = c.age1;
        row.salary2 = c.salary;
        row.rmd1 = c.rmd1;
        EXPECT_DOUBLE_EQ(seniorDeduction(row, c.year, c.couple), c.expected) << c.what;
    }
}

TEST(SeniorDeduction, NegativePhaseOutIncomeCountsAsNone)
{
    SocSecRow row;
    row.age0 = 70;
    // With no gross infusions the net is −400000. The income is held at 0, below the start of the
    // band, so the deduction stays whole.
    row.infusionsTaxFree = 400000;
    EXPECT_EQ(phaseOutIncome(row, 0), 0);
    EXPECT_EQ(seniorDeduction(row, 2026, false), 6000);
}

TEST(SocSecTaxationOnTable, AfterTaxesWritesTheTaxableAmounts)
{
    FakeCells cells;
    // Needed before any tier call, since a single missing cell would make it throw.
    cells.zeroRow(3);
    TaxSettings settings;
    settings.TaxesAfter_Effective = 20;
    SocSecTaxation tax(cells, settings);

    EXPECT_EQ(tax.GetSocSecTaxablePercentage(3, 24000, 60000, 0), 0.85);
    EXPECT_DOUBLE_EQ(tax.GetSocSecAfterTaxes(3, 24000, 60000, 0, 6000), 21920);
    EXPECT_EQ(cells.cell(3, QStringLiteral("Line19")), 16400);
    EXPECT_EQ(cells.cell(3, QStringLiteral("Line19b")), 10400);

    // P is exactly 25000 again, on a fresh row so that no Line19b from row 3 can be mistaken for a
    // result of this call.
    cells.zeroRow(4);
    EXPECT_EQ(tax.GetSocSecAfterTaxes(4, 10000, 30000, 0, 0), 10000);
    EXPECT_EQ(cells.cell(4, QStringLiteral("Line19")), 0);
    EXPECT_FALSE(cells.has(4, QStringLiteral("Line19b")));
}

TEST(SocSecTaxationOnTable, MissingCellsRaiseForTheTierButCountAsZeroForTheDeduction)
{
    FakeCells cells;
    TaxSettings settings;
    SocSecTaxation tax(cells, settings);
    EXPECT_THROW(tax.GetSocSecTaxablePercentage(1, 10000, 50000, 0), KeyNotFoundException);
    EXPECT_THROW(tax.GetSocSecAfterTaxes(1, 10000, 50000, 0, 0), KeyNotFoundException);
    // A benefit of 0 reads nothing and writes nothing.
    EXPECT_EQ(tax.GetSocSecAfterTaxes(1, 0, 50000, 0, 0), 0);
    EXPECT_FALSE(cells.has(1, QStringLiteral("Line19")));

    // age0 is the only cell on this row. Income cells are read as 0 here, so the full 6000 results
    // where the tier threw.
    cells.setCell(1, QStringLiteral("age0"), 70);
    EXPECT_EQ(tax.Calc_SocSec_Deduction(1, 2026, false), 6000);

    // Without a spouse record the spouse's distribution is never read.
    FakeCells noRmd1;
    for (const char* key : { "rmd0", "infusionsGross4", "infusionsTaxFree", "salary2", "pension2" })
        noRmd1.setCell(2, QLatin1String(key), 0);
    SocSecTaxation singleTax(noRmd1, settings);
    // P = 50000 − 5000 = 45000, above 34000; the call would throw if it touched rmd1.
    EXPECT_EQ(singleTax.GetSocSecTaxablePercentage(2, 10000, 50000, 0), 0.85);
}

TEST(SocSecTaxationOnTable, SumsAndPhaseOutIncomeThroughGetOrZero)
{
    FakeCells cells;
    cells.setCell(1, QStringLiteral("rmd0"), -100);
    cells.setCell(1, QStringLiteral("rmd1"), 50);
    TaxSettings settings;
    SocSecTaxation tax(cells, settings);
    EXPECT_EQ(tax.SumRMDs(1, true), -50); // no test for negative values
    EXPECT_EQ(tax.SumRMDs(1, false), -100);
    EXPECT_EQ(tax.PhaseOutIncome(1, -50), 0);
    cells.setCell(1, QStringLiteral("incGrowth"), 1000);
    cells.setCell(1, QStringLiteral("incPrinc"), 2000);
    cells.setCell(1, QStringLiteral("infusionsGross4"), 500);
    cells.setCell(1, QStringLiteral("infusionsTaxFree"), 200);
    // 100 + 1000 + 2000 + (500 − 200) = 3400. Distributions come in through the argument; adding
    // the row's own rmd0 and rmd1 as well would give 3350.
    EXPECT_EQ(tax.PhaseOutIncome(1, 100), 3400);
}

TEST(SocSecTaxationOnTable, SnipWithTaxesOffPassesTheBenefitThrough)
{
    FakeCells cells;
    cells.setCell(5, QStringLiteral("socsec2"), 24000);
    TaxSettings settings;
    settings.EnableTaxes = 0;
    SocSecTaxation tax(cells, settings);
    // Both percentages start out non-zero so that the reset to 0 is visible.
    tax.taxableSSPercent = 0.85;
    tax.priorTaxableSSPercent = 0.5;
    tax.Calc_SocSec_Taxes_Snip(5);
    EXPECT_EQ(cells.cell(5, QStringLiteral("socsec3")), 24000);
    EXPECT_EQ(tax.taxableSSPercent, 0);
    EXPECT_EQ(tax.priorTaxableSSPercent, 0);
    EXPECT_FALSE(cells.has(5, QStringLiteral("socsecTaxPercent")));
    EXPECT_FALSE(cells.has(5, QStringLiteral("socsecTax")));
}

TEST(SocSecTaxationOnTable, SnipWithTaxesOnRecordsTheCurrentTierAndTaxesWithoutDeduction)
{
    FakeCells cells;
    cells.zeroRow(5);
    cells.setCell(5, QStringLiteral("socsec2"), 24000);
    // rigoal and expenses2 together form the need of 60000, so P is 48000 once more, which would
    // be the 0.85 tier if it were recomputed.
    cells.setCell(5, QStringLiteral("rigoal"), 50000);
    cells.setCell(5, QStringLiteral("expenses2"), 10000);
    TaxSettings settings;
    settings.EnableTaxes = 1;
    settings.TaxesAfter_Effective = 20;
    SocSecTaxation tax(cells, settings);
    tax.taxableSSPercent = 0.5; // the tier last computed; the snip does not recompute it
    tax.Calc_SocSec_Taxes_Snip(5);
    EXPECT_EQ(cells.cell(5, QStringLiteral("socsecTaxPercent")), 0.5);
    // No deduction is applied, so Line19b holds the whole 16400. 20 percent of it is 3280, and
    // 24000 − 3280 = 20720.
    EXPECT_EQ(cells.cell(5, QStringLiteral("Line19b")), 16400);
    EXPECT_DOUBLE_EQ(cells.cell(5, QStringLiteral("socsecTax")), 3280);
    EXPECT_DOUBLE_EQ(cells.cell(5, QStringLiteral("socsec3")), 20720);
    EXPECT_EQ(tax.priorTaxableSSPercent, 0.5);
}
