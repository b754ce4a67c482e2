#include "engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace engine_test;
using calc::Col;
using calc::Holdings;
using calc::PlanRecord;
using calc::RunOutcome;

namespace {

using Expected = std::vector<std::pair<Col, double>>;

// Every column a distribution row writes. A row is checked against all of
// them: a column a case does not name must hold 0.
const Col kWrittenColumns[] = {
    Col::tdBalQSOY,
    Col::tdBalNQSOY,
    Col::tdBalSOY,
    Col::taxBalSOY,
    Col::tfBalSOY,
    Col::totalBalSOY,
    Col::tdBalA,
    Col::tdBalA_NQ,
    Col::tdBalA_Q,
    Col::uLE0,
    Col::rmd0,
    Col::rmd0_Tax,
    Col::tdBalQ0,
    Col::tdBalNQ0,
    Col::tdBal0,
    Col::taxBal0,
    Col::tfBal0,
    Col::totalBal0,
    Col::tdBalQ1,
    Col::tdBalNQ1,
    Col::tdBal1,
    Col::taxBal1,
    Col::tfBal1,
    Col::totalBal1,
    Col::tdQGrowth,
    Col::tdNQGrowth_PreCap,
    Col::tdNQGrowth_MaxCap,
    Col::tdNQGrowth,
    Col::tdGrowth,
    Col::taxGrowth,
    Col::taxBal2_Tax,
    Col::tfGrowth,
    Col::totalGrowth,
    Col::tdQContrib,
    Col::tdNQContrib,
    Col::tdContrib,
    Col::taxContrib,
    Col::tfContrib,
    Col::totalContrib,
    Col::Line19,
    Col::socsecSeniorDeduction,
    Col::Line19b,
    Col::socsecTaxPercent,
    Col::socsecTax,
    Col::socsec3,
    Col::otherincome,
    Col::incNeeded,
    Col::incGen,
    Col::incGrowth,
    Col::incPrinc,
    Col::tdBalQ2_Tax,
    Col::tdBalQ2,
    Col::tdBalNQ2_Tax,
    Col::tdBalNQ2,
    Col::tdBal2,
    Col::taxBal2,
    Col::tfBal2,
    Col::totalBal2,
    Col::deficit,
    Col::penalty,
    Col::totalTaxes,
};
const Col kSpouseColumns[] = { Col::tdBalB, Col::tdBalB_NQ, Col::tdBalB_Q, Col::uLE1, Col::rmd1, Col::rmd1_Tax };

// Plans run without a window on 15 June 2026, with nothing in them but what
// each test sets: no inflation, no raises, no cost-of-living rises, benefits
// untaxed, every amount entered in dollars.
class DistributionTest : public EngineTest
{
protected:
    void SetUp() override
    {
        plainPlan();
        settings()["MatchDP"] = Variant("DOL");
    }

    void person(int p, std::int64_t age, std::int64_t retAge)
    {
        plan.ages[p] = age;
        Fields& rec = p == 0 ? client() : spouse();
        rec["BirthYear"] = Variant(2026 - age);
        rec["RetAge"] = Variant(retAge);
    }
    void holding(Holdings h, int p, double start, double preReturn = 0, double retReturn = 0, double contrib = 0)
    {
        Fields& f = plan.hold(h, p);
        f["BalanceStart"] = Variant(Currency::fromDouble(start));
        f["PreReturn"] = Variant(preReturn);
        f["RetReturn"] = Variant(retReturn);
        f["Contrib"] = Variant(contrib);
    }
    void goal(double amount, std::int64_t endAge)
    {
        planRec()["RetGoal"] = Variant(amount);
        planRec()["EndIllustrationAge"] = Variant(endAge);
    }
    void pension(double amount)
    {
        plan.rec(PlanRecord::gPension0)["AnnualStart"] = Variant(amount);
        plan.rec(PlanRecord::gPension0)["StartAge"] = Variant(std::int64_t { 0 });
    }
    void taxes(double before, double after)
    {
        planRec()["TaxesBefore_Effective"] = Variant(before);
        planRec()["TaxesAfter_Effective"] = Variant(after);
    }
    double bp(Holdings h, int p) { return plan.hold(h, p)["BalanceProjected"].toDouble(); }

    void run()
    {
        const calc::RunResult result = calc.CalcFuture();
        ASSERT_EQ(result.outcome, RunOutcome::Completed) << result.message.toStdString();
    }

    // Every column the pass writes, against the case's values (0 where the
    // case names none).
    void expectDistributionRow(std::int64_t row, const Expected& expected, double tolerance = 1e-6)
    {
        std::map<Col, double> values(expected.begin(), expected.end());
        std::vector<Col> columns(std::begin(kWrittenColumns), std::end(kWrittenColumns));
        if (plan.hasSpouse())
            columns.insert(columns.end(), std::begin(kSpouseColumns), std::end(kSpouseColumns));
        for (Col col : columns) {
            const auto it = values.find(col);
            EXPECT_NEAR(calc.cell(row, col), it == values.end() ? 0.0 : it->second, tolerance)
                << "row " << row << " " << calc::columnKey(col);
        }
        for (const auto& [col, value] : expected) {
            if (std::find(columns.begin(), columns.end(), col) == columns.end()) {
                EXPECT_NEAR(calc.cell(row, col), value, tolerance) << "row " << row << " " << calc::columnKey(col);
            }
        }
    }
    void expectCells(std::int64_t row, const Expected& expected, double tolerance = 1e-6)
    {
        for (const auto& [col, value] : expected)
            EXPECT_NEAR(calc.cell(row, col), value, tolerance) << "row " << row << " " << calc::columnKey(col);
    }
};

// A retiree of 66 (retired this year) whose pension, 12,000, leaves 28,000 of
// the 40,000 goal to the taxable money, 100,000 at 5 % less 20 % tax on its
// growth; 200,000 of qualified money earns nothing. Row 2 opens with row 1's
// close and draws again.
TEST_F(DistributionTest, TaxableMoneyPaysTheNeed)
{
    single();
    person(0, 66, 66);
    goal(40000, 67);
    pension(12000);
    taxes(25, 20);
    holding(Holdings::Taxable, 0, 100000, 0, 5);
    holding(Holdings::TaxDeferredQ, 0, 200000);
    run();

    const Expected openingRow1 = { { Col::tdBalQSOY, 200000 },
        { Col::tdBalSOY, 200000 },
        { Col::taxBalSOY, 100000 },
        { Col::totalBalSOY, 300000 },
        { Col::tdBalA, 200000 },
        { Col::tdBalA_Q, 200000 },
        { Col::tdBalQ0, 200000 },
        { Col::tdBal0, 200000 },
        { Col::taxBal0, 100000 },
        { Col::totalBal0, 300000 } };
    Expected row1 = openingRow1;
    row1.insert(row1.end(),
        { { Col::incNeeded, 28000 },
            { Col::taxBal1, 72000 },
            { Col::tdBalQ1, 200000 },
            { Col::tdBal1, 200000 },
            { Col::totalBal1, 272000 },
            { Col::taxGrowth, 2880 }, // 72,000 x 5 % x 0.8
            { Col::taxBal2_Tax, 748.8 }, // 74,880 x 5 % x 20 %
            { Col::totalGrowth, 2880 },
            { Col::incGen, 2880 },
            { Col::incGrowth, 2880 },
            { Col::incPrinc, 25120 },
            { Col::tdBalQ2, 200000 },
            { Col::tdBal2, 200000 },
            { Col::taxBal2, 74880 },
            { Col::totalBal2, 274880 },
            { Col::totalTaxes, 748.8 },
            { Col::pension3, 12000 } });
    expectDistributionRow(1, row1);

    expectDistributionRow(2,
        { { Col::tdBalQSOY, 200000 },
            { Col::tdBalSOY, 200000 },
            { Col::taxBalSOY, 74880 },
            { Col::totalBalSOY, 274880 },
            { Col::tdBalA, 200000 },
            { Col::tdBalA_Q, 200000 },
            { Col::tdBalQ0, 200000 },
            { Col::tdBal0, 200000 },
            { Col::taxBal0, 74880 },
            { Col::totalBal0, 274880 },
            { Col::incNeeded, 28000 },
            { Col::taxBal1, 46880 },
            { Col::tdBalQ1, 200000 },
            { Col::tdBal1, 200000 },
            { Col::totalBal1, 246880 },
            { Col::taxGrowth, 1875.2 },
            { Col::taxBal2_Tax, 487.552 },
            { Col::totalGrowth, 1875.2 },
            { Col::incGen, 1875.2 },
            { Col::incGrowth, 1875.2 },
            { Col::incPrinc, 26124.8 },
            { Col::tdBalQ2, 200000 },
            { Col::tdBal2, 200000 },
            { Col::taxBal2, 48755.2 },
            { Col::totalBal2, 248755.2 },
            { Col::totalTaxes, 487.552 } });
    EXPECT_DOUBLE_EQ(bp(Holdings::Taxable, 0), 48755.2);
    EXPECT_DOUBLE_EQ(bp(Holdings::TaxDeferredQ, 0), 200000);
}

// A pension above the goal: nothing is withdrawn and the surplus, 10,000,
// is saved to the client's taxable money, where it grows.
TEST_F(DistributionTest, IncomeAboveTheNeedIsSavedToTaxableMoney)
{
    single();
    person(0, 66, 66);
    goal(40000, 66);
    pension(50000);
    taxes(25, 20);
    holding(Holdings::Taxable, 0, 100000, 0, 5);
    holding(Holdings::TaxDeferredQ, 0, 200000);
    run();
    expectDistributionRow(1,
        { { Col::tdBalQSOY, 200000 },
            { Col::tdBalSOY, 200000 },
            { Col::taxBalSOY, 100000 },
            { Col::totalBalSOY, 300000 },
            { Col::tdBalA, 200000 },
            { Col::tdBalA_Q, 200000 },
            { Col::tdBalQ0, 200000 },
            { Col::tdBal0, 200000 },
            { Col::taxBal0, 100000 },
            { Col::totalBal0, 300000 },
            { Col::taxBal1, 110000 },
            { Col::tdBalQ1, 200000 },
            { Col::tdBal1, 200000 },
            { Col::totalBal1, 310000 },
            { Col::taxGrowth, 4400 },
            { Col::taxBal2_Tax, 1144 },
            { Col::totalGrowth, 4400 },
            { Col::incGen, 4400 },
            { Col::tdBalQ2, 200000 },
            { Col::tdBal2, 200000 },
            { Col::taxBal2, 114400 },
            { Col::totalBal2, 314400 },
            { Col::totalTaxes, 1144 } });
    EXPECT_DOUBLE_EQ(bp(Holdings::Taxable, 0), 114400);
}

// A need of 30,000 beyond 10,000 of taxable and 5,000 of tax-free money: the
// last 15,000 comes from qualified money grossed up at 20 % (18,750 drawn,
// 3,750 tax). The next year draws it all from qualified money.
TEST_F(DistributionTest, TaxDeferredMoneyIsGrossedUpWhenTheRestRunsOut)
{
    single();
    person(0, 66, 66);
    goal(30000, 67);
    taxes(25, 20);
    holding(Holdings::Taxable, 0, 10000);
    holding(Holdings::TaxFree, 0, 5000);
    holding(Holdings::TaxDeferredQ, 0, 100000);
    run();
    expectDistributionRow(1,
        { { Col::tdBalQSOY, 100000 },
            { Col::tdBalSOY, 100000 },
            { Col::taxBalSOY, 10000 },
            { Col::tfBalSOY, 5000 },
            { Col::totalBalSOY, 115000 },
            { Col::tdBalA, 100000 },
            { Col::tdBalA_Q, 100000 },
            { Col::tdBalQ0, 100000 },
            { Col::tdBal0, 100000 },
            { Col::taxBal0, 10000 },
            { Col::tfBal0, 5000 },
            { Col::totalBal0, 115000 },
            { Col::incNeeded, 30000 },
            { Col::tdBalQ1, 81250 },
            { Col::tdBal1, 81250 },
            { Col::totalBal1, 81250 },
            { Col::tdBalQ2_Tax, 3750 },
            { Col::incPrinc, 30000 },
            { Col::tdBalQ2, 81250 },
            { Col::tdBal2, 81250 },
            { Col::totalBal2, 81250 },
            { Col::totalTaxes, 3750 } });
    EXPECT_EQ(calc.taxFreeRothWithdrawals, Currency()); // the row-2 value: no tax-free money left
    expectCells(2,
        { { Col::tdBalQ0, 81250 },
            { Col::incNeeded, 30000 },
            { Col::tdBalQ1, 43750 },
            { Col::tdBalQ2_Tax, 7500 },
            { Col::tdBalQ2, 43750 },
            { Col::deficit, 0 },
            { Col::totalTaxes, 7500 } });
    EXPECT_DOUBLE_EQ(bp(Holdings::TaxDeferredQ, 0), 43750);
    for (Holdings h : { Holdings::Taxable, Holdings::TaxFree })
        EXPECT_EQ(bp(h, 0), 0.0);
}

// An early retiree (50, born 1976: 59½ in 2035) needing 8,000 from qualified
// money at 20 %: with the penalty option 10,000 is grossed up and 1,000 of
// penalty added; with early distributions refused nothing is drawn, the
// whole need is short, and the qualified growth is held back from the income.
struct EarlyCase
{
    const char* name;
    std::int64_t option;
    Expected row;
    double qualifiedAfter;
};

class EarlyRetireeTest : public DistributionTest, public ::testing::WithParamInterface<EarlyCase>
{
};

TEST_P(EarlyRetireeTest, DrawsByTheEarlyDistributionOption)
{
    const EarlyCase& c = GetParam();
    single();
    person(0, 50, 50);
    goal(8000, 50);
    taxes(25, 20);
    settings()["DisableEarlyDist"] = Variant(c.option);
    host.marks.menDisableEarlyDist = c.option == 1;
    holding(Holdings::TaxDeferredQ, 0, 100000, 0, 5);
    run();
    EXPECT_EQ(plan.noPenaltyYears[0], 2035);
    Expected row = { { Col::tdBalQSOY, 100000 },
        { Col::tdBalSOY, 100000 },
        { Col::totalBalSOY, 100000 },
        { Col::tdBalA, 100000 },
        { Col::tdBalA_Q, 100000 },
        { Col::tdBalQ0, 100000 },
        { Col::tdBal0, 100000 },
        { Col::totalBal0, 100000 },
        { Col::incNeeded, 8000 } };
    row.insert(row.end(), c.row.begin(), c.row.end());
    expectDistributionRow(1, row);
    EXPECT_DOUBLE_EQ(bp(Holdings::TaxDeferredQ, 0), c.qualifiedAfter);
}

INSTANTIATE_TEST_SUITE_P(Options,
    EarlyRetireeTest,
    ::testing::Values(EarlyCase { "penalty",
                          0,
                          { { Col::tdBalQ1, 89000 },
                              { Col::tdBal1, 89000 },
                              { Col::totalBal1, 89000 },
                              { Col::penalty, 1000 },
                              { Col::tdBalQ2_Tax, 2000 },
                              { Col::tdQGrowth, 4450 },
                              { Col::tdGrowth, 4450 },
                              { Col::totalGrowth, 4450 },
                              { Col::incGen, 4450 },
                              { Col::incGrowth, 4450 },
                              { Col::incPrinc, 3550 },
                              { Col::tdBalQ2, 93450 },
                              { Col::tdBal2, 93450 },
                              { Col::totalBal2, 93450 },
                              { Col::totalTaxes, 2000 } },
                          93450 },
        EarlyCase { "refused",
            1,
            { { Col::tdBalQ1, 100000 },
                { Col::tdBal1, 100000 },
                { Col::totalBal1, 100000 },
                { Col::deficit, 8000 },
                { Col::tdQGrowth, 5000 },
                { Col::tdGrowth, 5000 },
                { Col::totalGrowth, 5000 },
                { Col::tdBalQ2, 105000 },
                { Col::tdBal2, 105000 },
                { Col::totalBal2, 105000 } },
            105000 }),
    [](const ::testing::TestParamInfo<EarlyCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A client of 80 (born 1946) whose required distribution, 202,000 / 20.2 =
// 10,000, is larger than the 5,000 the year needs: its net 8,000 reaches the
// taxable money, the need is drawn from it and 3,000 stays saved. Row 1's
// distribution is the first row's; row 2 takes the next one (divisor 19.4).
TEST_F(DistributionTest, ADistributionLargerThanTheNeedIsSavedToTaxableMoney)
{
    single();
    person(0, 80, 65);
    host.marks.menEnableRMDs = true;
    goal(5000, 81);
    taxes(25, 20);
    holding(Holdings::TaxDeferredQ, 0, 202000);
    run();
    expectDistributionRow(1,
        { { Col::tdBalQSOY, 202000 },
            { Col::tdBalSOY, 202000 },
            { Col::totalBalSOY, 202000 },
            { Col::tdBalA, 192000 },
            { Col::tdBalA_Q, 192000 },
            { Col::uLE0, 20.2 },
            { Col::rmd0, 10000 },
            { Col::rmd0_Tax, 2000 },
            { Col::tdBalQ0, 192000 },
            { Col::tdBal0, 192000 },
            { Col::taxBal0, 8000 },
            { Col::totalBal0, 200000 },
            { Col::incNeeded, 5000 },
            { Col::tdBalQ1, 192000 },
            { Col::tdBal1, 192000 },
            { Col::taxBal1, 3000 },
            { Col::totalBal1, 195000 },
            { Col::incPrinc, 5000 },
            { Col::tdBalQ2, 192000 },
            { Col::tdBal2, 192000 },
            { Col::taxBal2, 3000 },
            { Col::totalBal2, 195000 },
            { Col::totalTaxes, 2000 } });

    const double rmd = 192000 / 19.4;
    expectDistributionRow(2,
        { { Col::tdBalQSOY, 192000 },
            { Col::tdBalSOY, 192000 },
            { Col::taxBalSOY, 3000 },
            { Col::totalBalSOY, 195000 },
            { Col::tdBalA, 192000 },
            { Col::tdBalA_Q, 192000 },
            { Col::uLE0, 19.4 },
            { Col::rmd0, rmd },
            { Col::rmd0_Tax, 0.2 * rmd },
            { Col::tdBalQ0, 192000 - rmd },
            { Col::tdBal0, 192000 - rmd },
            { Col::taxBal0, 3000 + 0.8 * rmd },
            { Col::totalBal0, 195000 - 0.2 * rmd },
            { Col::incNeeded, 5000 },
            { Col::tdBalQ1, 192000 - rmd },
            { Col::tdBal1, 192000 - rmd },
            { Col::taxBal1, 0.8 * rmd - 2000 },
            { Col::totalBal1, 190000 - 0.2 * rmd },
            { Col::incPrinc, 5000 },
            { Col::tdBalQ2, 192000 - rmd },
            { Col::tdBal2, 192000 - rmd },
            { Col::taxBal2, 0.8 * rmd - 2000 },
            { Col::totalBal2, 190000 - 0.2 * rmd },
            { Col::totalTaxes, 0.2 * rmd } },
        1e-3);
}

// Benefits of 20,000 for a single person of 62, taxed at 20 %, against goals
// that put the provisional income below the base (0 %), between the base and
// the second threshold (50 %) and above it (85 %). With tax-free money paying
// the need, the second taxation counts those withdrawals and the need is
// worked out again; with nothing to draw, the shortfall moves by the change
// in after-tax benefits.
struct TierCase
{
    const char* name;
    double goal, taxable, taxFree;
    double percent, line19, line19b, tax, net;
    double need, principal, deficit, taxable1, taxFree1;
};

class SocialSecurityTierTest : public DistributionTest, public ::testing::WithParamInterface<TierCase>
{
};

TEST_P(SocialSecurityTierTest, TaxesTheBenefitsAtTheirTier)
{
    const TierCase& c = GetParam();
    single();
    person(0, 62, 62);
    goal(c.goal, 62);
    taxes(25, 20);
    Fields& benefits = plan.rec(PlanRecord::gSocSec0);
    benefits["EnableTaxes"] = Variant(std::int64_t { 1 });
    benefits["AnnualStart"] = Variant(20000.0);
    benefits["StartAge"] = Variant(std::int64_t { 62 });
    holding(Holdings::Taxable, 0, c.taxable);
    holding(Holdings::TaxFree, 0, c.taxFree);
    run();
    expectCells(1,
        { { Col::socsec2, 20000 },
            { Col::socsecTaxPercent, c.percent },
            { Col::socsecSeniorDeduction, 0 },
            { Col::Line19, c.line19 },
            { Col::Line19b, c.line19b },
            { Col::socsecTax, c.tax },
            { Col::socsec3, c.net },
            { Col::incNeeded, c.need },
            { Col::incGrowth, 0 },
            { Col::incPrinc, c.principal },
            { Col::deficit, c.deficit },
            { Col::taxBal1, c.taxable1 },
            { Col::tfBal1, c.taxFree1 },
            { Col::tdBalQ2_Tax, 0 },
            { Col::totalTaxes, c.tax } });
}

INSTANTIATE_TEST_SUITE_P(Tiers,
    SocialSecurityTierTest,
    ::testing::Values(
        // Provisional income 30,000 - 10,000 = 20,000, below 25,000.
        TierCase { "none", 30000, 100000, 0, 0, 0, 0, 0, 20000, 10000, 10000, 0, 90000, 0 },
        // 30,000: half of 5,000 over the base is taxable.
        TierCase { "half", 40000, 100000, 0, 0.5, 2500, 2500, 500, 19500, 20500, 20500, 0, 79500, 0 },
        // 50,000: 85 % of 16,000 plus 4,500, capped at 85 % of the benefits.
        TierCase { "most", 60000, 100000, 0, 0.85, 17000, 17000, 3400, 16600, 43400, 43400, 0, 56600, 0 },
        // 43,400 of tax-free withdrawals bring the provisional income to
        // 10,000: untaxed, and the need becomes 60,000 - 20,000.
        TierCase { "taxFreeRetaxed", 60000, 0, 100000, 0, 0, 17000, 0, 20000, 40000, 40000, 0, 0, 56600 },
        // A shortfall of 43,400 brings it to 10,000 as well: the shortfall
        // falls by the 3,400 of tax no longer due.
        TierCase { "shortfallRetaxed", 60000, 0, 0, 0, 0, 17000, 0, 20000, 43400, 0, 40000, 0, 0 }),
    [](const ::testing::TestParamInfo<TierCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A retired client of 66 and a spouse of 60 still working until 62 for
// 50,000 (take-home 32,175). The 7,825 the pay leaves of the 40,000 goal
// comes from the client's taxable money; each person grows at the person's
// own returns (the client's retirement ones, the spouse's working ones) and
// only the spouse contributes: 5,000 plus a 2,000 match to qualified money
// and 1,000 to taxable money.
TEST_F(DistributionTest, ACoupleWithOneSpouseStillWorking)
{
    person(0, 66, 66);
    person(1, 60, 62);
    goal(40000, 64);
    taxes(20, 10);
    spouse()["JobIncome"] = Variant(Currency::fromWhole(50000));
    plan.match[1] = 2000;
    holding(Holdings::Taxable, 0, 100000, 6, 4);
    holding(Holdings::Taxable, 1, 50000, 6, 3, 1000);
    holding(Holdings::TaxDeferredQ, 1, 100000, 5, 4, 5000);
    run();
    EXPECT_EQ(plan.retirement.first2RetireRow, 1);
    expectCells(1, { { Col::salary2, 50000 }, { Col::salary3, 32175 }, { Col::salaryTax, 9000 } });
    expectDistributionRow(1,
        { { Col::tdBalQSOY, 100000 },
            { Col::tdBalSOY, 100000 },
            { Col::taxBalSOY, 150000 },
            { Col::totalBalSOY, 250000 },
            { Col::tdBalB, 100000 },
            { Col::tdBalB_Q, 100000 },
            { Col::tdBalQ0, 100000 },
            { Col::tdBal0, 100000 },
            { Col::taxBal0, 150000 },
            { Col::totalBal0, 250000 },
            { Col::otherincome, 32175 },
            { Col::incNeeded, 7825 },
            { Col::tdBalQ1, 100000 },
            { Col::tdBal1, 100000 },
            { Col::taxBal1, 142175 },
            { Col::totalBal1, 242175 },
            { Col::tdQGrowth, 5000 },
            { Col::tdGrowth, 5000 },
            { Col::taxGrowth, 5718.3 }, // 92,175 x 4 % x 0.9 + 50,000 x 6 % x 0.8
            { Col::taxBal2_Tax, 539.1732 }, // 52,400 x 3 % x 10 % + 95,493.3 x 4 % x 10 %
            { Col::totalGrowth, 10718.3 },
            { Col::tdQContrib, 7000 },
            { Col::tdContrib, 7000 },
            { Col::taxContrib, 1000 },
            { Col::totalContrib, 8000 },
            { Col::incGen, 10718.3 },
            { Col::incGrowth, 7825 },
            { Col::tdBalQ2, 112000 },
            { Col::tdBal2, 112000 },
            { Col::taxBal2, 148893.3 },
            { Col::totalBal2, 260893.3 },
            { Col::totalTaxes, 9539.1732 } });
    // Row 2: still working at 61. Row 3: the spouse reaches 62, contributes
    // nothing and grows the qualified money at the retirement return.
    expectCells(2, { { Col::tdQContrib, 7000 }, { Col::taxContrib, 1000 }, { Col::tdBalQ2, 124600 } });
    expectCells(3,
        { { Col::tdQContrib, 0 },
            { Col::taxContrib, 0 },
            { Col::tdContrib, 0 },
            { Col::salary3, 0 },
            { Col::incNeeded, 40000 },
            { Col::tdQGrowth, 4984 },
            { Col::tdBalQ2, 129584 } });
}

// Growth of 1,234.567 and a need of 5,000.004: the worksheet's income figures
// are whole cents.
TEST_F(DistributionTest, IncomeFiguresAreRoundedToCents)
{
    single();
    person(0, 66, 66);
    goal(5000.004, 66);
    holding(Holdings::Taxable, 0, 100000);
    holding(Holdings::TaxFree, 0, 12345.67, 0, 10);
    run();
    expectCells(1,
        { { Col::tfGrowth, 1234.567 },
            { Col::incGen, 1234.567 },
            { Col::incGrowth, 1234.57 },
            { Col::incNeeded, 5000 },
            { Col::incPrinc, 3765.43 },
            { Col::taxBal1, 94999.996 } },
        1e-9);
}

// A non-qualified balance of 100,000 growing 6 % with a 5 % withdrawal cap
// reports 5,000 of growth while the holding takes all 6,000; a 10 % cap
// reports it all. The covered need draws nothing from it.
TEST_F(DistributionTest, ReportedNonQualifiedGrowthIsCapped)
{
    for (const double cap : { 5.0, 10.0 }) {
        single();
        person(0, 66, 66);
        goal(0, 66);
        holding(Holdings::TaxDeferredNQ, 0, 100000, 0, 6);
        plan.hold(Holdings::TaxDeferredNQ, 0)["MaxWithdrawal"] = Variant(cap);
        run();
        const double reported = std::min(6000.0, cap * 1000);
        expectCells(1,
            { { Col::tdNQGrowth_PreCap, 6000 },
                { Col::tdNQGrowth_MaxCap, cap * 1000 },
                { Col::tdNQGrowth, reported },
                { Col::tdGrowth, reported },
                { Col::tdBalNQ1, 100000 },
                { Col::tdBalNQ2, 100000 + reported },
                { Col::incGen, reported } });
        EXPECT_DOUBLE_EQ(bp(Holdings::TaxDeferredNQ, 0), 106000);
    }
}

// Expenses only tax-deferred money may pay, 10,000, beyond a qualified
// balance of 6,000 at 20 %: 4,800 is paid, and the unpaid 5,200 less 20 %
// (4,160) joins the need the taxable money meets. It is no shortfall.
TEST_F(DistributionTest, UnpaidTaxDeferredExpensesJoinTheNeed)
{
    single();
    person(0, 66, 66);
    goal(10000, 66);
    taxes(0, 20);
    holding(Holdings::Taxable, 0, 50000);
    holding(Holdings::TaxDeferredQ, 0, 6000);
    plan.ageSeries[calc::AgeSeries::expenseFV0][66] = 10000;
    run();
    expectCells(1,
        { { Col::tdBalQ0, 0 },
            { Col::tdBal0, 6000 }, // formed before the expense was paid
            { Col::incNeeded, 14160 },
            { Col::taxBal1, 35840 },
            { Col::tdBalQ1, 0 },
            { Col::deficit, 0 },
            { Col::incPrinc, 14160 } });
    EXPECT_EQ(bp(Holdings::TaxDeferredQ, 0), 0.0);
}

// Non-qualified money (100,000, half of it gain) pays 8,000 of
// tax-deferred-only expenses and then the 8,000 the year needs: each draw is
// 10,000 of gain taxed at 20 %, and the row keeps the tax of both.
TEST_F(DistributionTest, TwoWithdrawalsInARowKeepBothTaxes)
{
    single();
    person(0, 66, 66);
    goal(8000, 66);
    taxes(0, 20);
    holding(Holdings::TaxDeferredNQ, 0, 100000);
    plan.hold(Holdings::TaxDeferredNQ, 0)["CostBasis"] = Variant(Currency::fromWhole(50000));
    plan.ageSeries[calc::AgeSeries::expenseFV0][66] = 8000;
    run();
    expectCells(1,
        { { Col::incNeeded, 8000 },
            { Col::tdBalNQ0, 90000 },
            { Col::tdBalNQ1, 80000 },
            { Col::tdBalNQ2_Tax, 4000 },
            { Col::deficit, 0 },
            { Col::totalTaxes, 4000 } });
    EXPECT_DOUBLE_EQ(bp(Holdings::TaxDeferredNQ, 0), 80000);
}

// A household whose two taxable holdings hold less than the opening column
// says: the draw takes what they hold and passes the rest on, never leaving
// a holding below zero. A negative holding is netted against the other.
struct PairCase
{
    const char* name;
    double client, spouse, need;
    double clientAfter, spouseAfter, rest;
};

class DrawFromPairTest : public EngineTest, public ::testing::WithParamInterface<PairCase>
{
};

TEST_P(DrawFromPairTest, NeverOverdraws)
{
    const PairCase& c = GetParam();
    taxable(0)["BalanceProjected"] = Variant(c.client);
    taxable(1)["BalanceProjected"] = Variant(c.spouse);
    const Currency rest = calc.drawFromPair(Holdings::Taxable, Currency::fromDouble(c.need));
    EXPECT_DOUBLE_EQ(rest.toDouble(), c.rest);
    EXPECT_DOUBLE_EQ(taxable(0)["BalanceProjected"].toDouble(), c.clientAfter);
    EXPECT_DOUBLE_EQ(taxable(1)["BalanceProjected"].toDouble(), c.spouseAfter);
    // What was drawn is exactly what was paid.
    EXPECT_DOUBLE_EQ((c.client + c.spouse) - (c.clientAfter + c.spouseAfter), c.need - c.rest);
}

INSTANTIATE_TEST_SUITE_P(Cases,
    DrawFromPairTest,
    ::testing::Values(PairCase { "clientPays", 100, 50, 60, 40, 50, 0 },
        PairCase { "spousePaysTheRest", 100, 50, 120, 0, 30, 0 },
        PairCase { "bothEmptied", 100, 50, 500, 0, 0, 350 },
        PairCase { "shortByAFraction", 100, 49.9999, 150, 0, 0, 0.0001 },
        PairCase { "negativeClientNetted", -20, 100, 50, 0, 30, 0 },
        PairCase { "nothingNeeded", 100, 50, 0, 100, 50, 0 }),
    [](const ::testing::TestParamInfo<PairCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A retirement tax rate of 100 % leaves nothing after tax: the need beyond
// taxable money is short, with no tax booked and no error.
TEST_F(DistributionTest, ARetirementRateOf100DrawsNoTaxDeferredMoney)
{
    single();
    person(0, 66, 66);
    goal(10000, 66);
    taxes(0, 100);
    holding(Holdings::Taxable, 0, 4000);
    holding(Holdings::TaxDeferredQ, 0, 50000);
    run();
    expectCells(
        1, { { Col::deficit, 6000 }, { Col::tdBalQ2_Tax, 0 }, { Col::tdBalQ1, 50000 }, { Col::incPrinc, 4000 } });
    EXPECT_DOUBLE_EQ(bp(Holdings::TaxDeferredQ, 0), 50000);
}

// A run reads each unchanging record field once; a step called on its own
// after the run reads the record as it is now.
TEST_F(DistributionTest, AStepCalledAfterARunReadsTheRecordsAgain)
{
    single();
    person(0, 60, 65);
    goal(0, 62);
    client()["JobIncome"] = Variant(Currency::fromWhole(1000));
    EXPECT_EQ(calc.CalcFuture().outcome, RunOutcome::EndedEarly);
    EXPECT_EQ(calc.cell(2, Col::salary2), 1000);
    client()["RetAge"] = Variant(std::int64_t { 61 });
    calc.CalcSalary2(2);
    EXPECT_EQ(calc.cell(2, Col::salary2), 0);
}

// No holding ever falls below zero, whatever a long run draws; a run does
// not depend on what an earlier run or plan left behind.
TEST_F(DistributionTest, RunsRepeatAndNeverOverdraw)
{
    person(0, 58, 60);
    person(1, 55, 62);
    goal(90000, 95);
    taxes(22, 18);
    client()["JobIncome"] = Variant(Currency::fromWhole(60000));
    plan.match[0] = 1500;
    Fields& benefits = plan.rec(PlanRecord::gSocSec0);
    benefits["EnableTaxes"] = Variant(std::int64_t { 1 });
    benefits["AnnualStart"] = Variant(24000.0);
    benefits["StartAge"] = Variant(std::int64_t { 62 });
    host.marks.menEnableRMDs = true;
    for (int p = 0; p < 2; ++p) {
        holding(Holdings::TaxDeferredQ, p, 150000, 6, 4.5, 3000);
        holding(Holdings::TaxDeferredNQ, p, 40000, 5, 4);
        holding(Holdings::Taxable, p, 60000, 5, 3.5, 500);
        holding(Holdings::TaxFree, p, 30000, 6, 4);
        plan.hold(Holdings::TaxDeferredNQ, p)["CostBasis"] = Variant(Currency::fromWhole(20000));
        plan.hold(Holdings::TaxDeferredNQ, p)["MaxWithdrawal"] = Variant(10.0);
    }
    plan.ageSeries[calc::AgeSeries::expenseFV0][63] = 15000;
    plan.ageSeries[calc::AgeSeries::expenseFV1][66] = 25000;
    plan.ageSeries[calc::AgeSeries::infusionFV1][64] = 10000;
    plan.ageSeries[calc::AgeSeries::infusionGrossFV1][64] = 12000;

    run();
    const calc::ProjectionTable first = calc.sVal;
    const std::int64_t lastRow = 95 - 55 + 1;
    bool shortfall = false;
    for (std::int64_t row = 1; row <= lastRow; ++row) {
        for (Col col : { Col::tdBalQ1, Col::tdBalNQ1, Col::taxBal1, Col::tfBal1 })
            EXPECT_GE(calc.cell(row, col), -1e-9) << row << " " << calc::columnKey(col);
        shortfall = shortfall || calc.cell(row, Col::deficit) > 0.0;
    }
    EXPECT_TRUE(shortfall); // the plan runs out of money, so every kind was drawn on
    for (Holdings h : { Holdings::TaxDeferredQ, Holdings::TaxDeferredNQ, Holdings::Taxable, Holdings::TaxFree })
        for (int p = 0; p < 2; ++p)
            EXPECT_GE(bp(h, p), 0.0);

    // Working values an earlier run could leave behind.
    calc.curSocSec3 = Currency::fromWhole(99999);
    calc.cashInfusionIncome = Currency::fromWhole(5000);
    calc.taxFreeRothWithdrawals = Currency::fromWhole(5000);
    calc.tmpExpense3 = Currency::fromWhole(7000);
    calc.seniorDeduction = 12000;
    calc.taxableSSPercent = 0.85;
    calc.CalcFuture();
    for (std::int64_t r = 0; r <= first.lastRow(); ++r)
        for (std::int64_t c = 0; c <= first.lastColumn(); ++c)
            ASSERT_EQ(calc.sVal.value(r, c), first.value(r, c)) << r << "," << c;
}

} // namespace
