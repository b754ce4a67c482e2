/*
 * Runs whole projections on a plan held in memory and checks table cells, written-back balances
 * and outcomes against numbers worked by hand; a parameterised part at the end calls the qualified
 * withdrawal directly, without a run. The run tests fill the plan through small helpers, call
 * CalcFuture and read rows that count from 1, where row 1 is 2026 with the present ages. An age is
 * therefore met in row "age - present age + 1", which is where the expected row numbers come from.
 * Plan and engine last for the whole test, so a second run in it starts with what the first left
 * behind.
 */
#include "engine_fixture.h"

#include <utility>
#include <vector>

using namespace engine_test;
using calc::AgeSeries;
using calc::Col;
using calc::Holdings;
using calc::PlanRecord;
using calc::RunOutcome;

namespace {

using Expected = std::vector<std::pair<Col, double>>;

// A plan run without a window (clock 15 June 2026): one person unless a test
// adds the spouse back, nothing in it but what each test sets.
class ProjectionRunTest : public EngineTest
{
protected:
    void SetUp() override
    {
        plainPlan();
    }

    // The age and the birth year are stored separately and nothing here compares them, so the
    // caller has to pass a pair that fits the clock, such as 40 and 1986.
    void person(int p, std::int64_t age, std::int64_t birthYear, std::int64_t retAge)
    {
        plan.ages[p] = age;
        Fields& rec = p == 0 ? client() : spouse();
        rec["BirthYear"] = Variant(birthYear);
        rec["RetAge"] = Variant(retAge);
    }
    // Only the return before retirement is set here. A test that needs growth in distribution
    // years has to set the other return itself.
    void holding(Holdings h, int p, double start, double preReturn, double contrib = 0)
    {
        Fields& f = plan.hold(h, p);
        f["BalanceStart"] = Variant(Currency::fromDouble(start));
        f["PreReturn"] = Variant(preReturn);
        f["Contrib"] = Variant(contrib);
    }
    // Reads the balance a run writes back to the plan, which is kept apart from the table's cells
    // and checked separately.
    double bp(Holdings h, int p) { return plan.hold(h, p)["BalanceProjected"].toDouble(); }

    // Checks only the columns listed, and goes on after a mismatch so that one run reports every
    // wrong cell of the row.
    void expectRow(std::int64_t row, const Expected& expected)
    {
        for (const auto& [col, value] : expected)
            EXPECT_NEAR(calc.cell(row, col), value, 1e-6) << "row " << row << " " << calc::columnKey(col);
    }
};

// A single worker with compound growth and fixed contributions: every
// column the working years write, worked by hand.
TEST_F(ProjectionRunTest, SingleWorkerGrowsAndContributes)
{
    single();
    person(0, 40, 1986, 43);
    planRec()["EndIllustrationAge"] = Variant(std::int64_t { 45 });
    planRec()["TaxesBefore_Effective"] = Variant(25.0);
    client()["JobIncome"] = Variant(Currency::fromWhole(50000));
    holding(Holdings::TaxDeferredQ, 0, 100000, 5, 1000);
    holding(Holdings::Taxable, 0, 10000, 4, 500);

    // Ages 40 to 45 give 45 - 40 + 1 = 6 rows. Retirement at 43 falls in row 43 - 40 + 1 = 4, the
    // year 2026 + 3 = 2029.
    const calc::RunResult result = calc.CalcFuture();
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(result.lastRow, 6);
    EXPECT_EQ(result.distributionStartRow, 4);
    EXPECT_EQ(plan.retirement.first2RetireRow, 4);
    EXPECT_EQ(plan.retirement.first2RetireYear, 2029);

    // The qualified contribution comes off before tax: (50,000 - 1,000) x 25 % = 12,250. From the
    // 36,750 then left, salary3 is lower by another 3,825, which equals 7.65 % of the full 50,000,
    // not of the 49,000.
    const Expected pay = { { Col::salary0, 50000 },
        { Col::salary2, 50000 },
        { Col::salaryQualContribs, 1000 },
        { Col::salaryTax, 12250 },
        { Col::salary3, 32925 } };
    for (std::int64_t row = 2; row <= 3; ++row)
        expectRow(row, pay);
    // Row 4 is the first distribution year, so the pay columns have to be 0 although JobIncome is
    // still set in the record.
    expectRow(4,
        { { Col::salary0, 0 },
            { Col::salary2, 0 },
            { Col::salaryQualContribs, 0 },
            { Col::salaryTax, 0 },
            { Col::salary3, 0 },
            { Col::age0, 43 },
            { Col::year, 2029 } });
    expectRow(1, { { Col::salary3, 32925 }, { Col::salaryTax, 12250 } });

    // Opening, growth, contribution and closing balances of the three working years.
    struct Year
    {
        double q0, tax0, qGrowth, taxGrowth, taxTax, q2, tax2;
    };
    // Contributions are added after growth and earn nothing in their own year: 100,000 + 5 % +
    // 1,000 = 106,000. Taxable money grows at 4 % less 25 % tax, so 10,000 gains 300, pays 100 in
    // tax and closes at 10,800 with its 500 contribution. The tax here is worked on the opening
    // balance.
    const Year years[] = {
        { 100000, 10000, 5000, 300, 100, 106000, 10800 },
        { 106000, 10800, 5300, 324, 108, 112300, 11624 },
        { 112300, 11624, 5615, 348.72, 116.24, 118915, 12472.72 },
    };
    for (std::int64_t row = 1; row <= 3; ++row) {
        const Year& y = years[row - 1];
        // In a working year the columns ending in 1 do not all stand for the same moment: tdBalQ1
        // already holds the closing balance, while tdBal1, taxBal1 and totalBal1 still hold the
        // opening one.
        expectRow(row,
            { { Col::year, 2025.0 + row },
                { Col::age0, 39.0 + row },
                { Col::tdBalQ0, y.q0 },
                { Col::tdBalNQ0, 0 },
                { Col::tdBal0, y.q0 },
                { Col::taxBal0, y.tax0 },
                { Col::tfBal0, 0 },
                { Col::totalBal0, y.q0 + y.tax0 },
                { Col::tdBalQSOY, y.q0 },
                { Col::tdBalNQSOY, 0 },
                { Col::tdBalSOY, y.q0 },
                { Col::taxBalSOY, y.tax0 },
                { Col::tfBalSOY, 0 },
                { Col::totalBalSOY, y.q0 + y.tax0 },
                { Col::tdBalA, y.q0 },
                { Col::tdBalA_Q, y.q0 },
                { Col::tdBalA_NQ, 0 },
                { Col::rmd0, 0 },
                { Col::tdBal1, y.q0 },
                { Col::taxBal1, y.tax0 },
                { Col::tfBal1, 0 },
                { Col::totalBal1, y.q0 + y.tax0 },
                { Col::tdQGrowth, y.qGrowth },
                { Col::tdNQGrowth, 0 },
                { Col::tdGrowth, y.qGrowth },
                { Col::taxGrowth, y.taxGrowth },
                { Col::taxBal2_Tax, y.taxTax },
                { Col::tfGrowth, 0 },
                { Col::tdQContrib, 1000 },
                { Col::tdNQContrib, 0 },
                { Col::tdContrib, 1000 },
                { Col::taxContrib, 500 },
                { Col::tfContrib, 0 },
                { Col::totalContrib, 1500 },
                { Col::totalGrowth, y.qGrowth + y.taxGrowth },
                { Col::incGen, y.qGrowth + y.taxGrowth },
                { Col::tdBalQ1, y.q2 },
                { Col::tdBalNQ1, 0 },
                { Col::tdBalQ2, y.q2 },
                { Col::tdBalNQ2, 0 },
                { Col::tdBal2, y.q2 },
                { Col::taxBal2, y.tax2 },
                { Col::tfBal2, 0 },
                { Col::totalBal2, y.q2 + y.tax2 },
                { Col::deficit, 0 },
                { Col::penalty, 0 },
                { Col::socsec3, 0 } });
    }
    // The first distribution year opens with the last working year's close.
    expectRow(4, { { Col::tdBalQ0, 118915 }, { Col::taxBal0, 12472.72 }, { Col::totalBalSOY, 118915 + 12472.72 } });
}

// Expenses beyond the taxable and tax-free money are drawn from qualified
// money, grossed up at the pre-retirement rate; past 59½ no penalty applies.
TEST_F(ProjectionRunTest, ExpenseDrawsTaxableThenQualifiedMoney)
{
    single();
    person(0, 60, 1966, 62);
    planRec()["EndIllustrationAge"] = Variant(std::int64_t { 63 });
    planRec()["TaxesBefore_Effective"] = Variant(20.0);
    holding(Holdings::TaxDeferredQ, 0, 100000, 0);
    holding(Holdings::Taxable, 0, 10000, 0);
    // The series are indexed by age, not by row; 60 is the client's age in row 1.
    plan.ageSeries[AgeSeries::expenseFV1][60] = 25000;

    ASSERT_EQ(calc.CalcFuture().outcome, RunOutcome::Completed);
    // The taxable 10,000 goes first and leaves 15,000 to raise. At 20 % that takes 15,000 / 0.8 =
    // 18,750 of qualified money, so 100,000 falls to 81,250.
    expectRow(1,
        { { Col::expenses1, 25000 },
            { Col::expenses2, 25000 },
            { Col::rigoal2, 25000 },
            { Col::taxBal0, 10000 },
            { Col::taxBal1, 0 },
            { Col::tfBal1, 0 },
            { Col::tdBalQ1, 81250 },
            { Col::tdBal1, 81250 },
            { Col::totalBal1, 81250 },
            { Col::deficit, 0 },
            { Col::penalty, 0 },
            { Col::tdBalQ2, 81250 },
            { Col::tdBal2, 81250 },
            { Col::taxBal2, 0 },
            { Col::tfBal2, 0 },
            { Col::totalBal2, 81250 } });
    // Row 2 opens with row 1's close.
    expectRow(
        2, { { Col::tdBalQ0, 81250 }, { Col::taxBal0, 0 }, { Col::totalBal0, 81250 }, { Col::totalBalSOY, 81250 } });
    // With no returns and no later expense, the balance after the last row is still that of row 1.
    EXPECT_DOUBLE_EQ(bp(Holdings::TaxDeferredQ, 0), 81250);
    for (Holdings h : { Holdings::Taxable, Holdings::TaxFree })
        for (int p = 0; p < 2; ++p)
            EXPECT_EQ(bp(h, p), 0.0);
}

// Before 59½ with the penalty option, both withdrawals of the row are
// penalised and the row keeps both penalties.
TEST_F(ProjectionRunTest, EarlyDistributionPaysThePenaltyOnBothWithdrawals)
{
    single();
    person(0, 50, 1976, 60);
    planRec()["EndIllustrationAge"] = Variant(std::int64_t { 65 });
    // Both rates are 25 %, so the expected sums do not depend on which rate each withdrawal uses.
    planRec()["TaxesAfter_Effective"] = Variant(25.0);
    planRec()["TaxesBefore_Effective"] = Variant(25.0);
    holding(Holdings::TaxDeferredQ, 0, 100000, 0);
    plan.ageSeries[AgeSeries::expenseFV0][50] = 7500;
    plan.ageSeries[AgeSeries::expenseFV1][50] = 1500;

    ASSERT_EQ(calc.CalcFuture().outcome, RunOutcome::Completed);
    // The first draw is 7,500 / 0.75 = 10,000 plus a penalty of 1,000, the second 1,500 / 0.75 =
    // 2,000 plus 200. Together they take 13,200 and leave 86,800. If the second withdrawal
    // replaced the cell instead of adding to it, the penalty would read 200.
    expectRow(1,
        { { Col::expenses0, 7500 },
            { Col::expenses1, 1500 },
            { Col::expenses2, 9000 },
            { Col::penalty, 1200 },
            { Col::deficit, 0 },
            { Col::tdBalQ1, 86800 },
            { Col::tdBal1, 86800 },
            { Col::totalBal1, 86800 },
            { Col::tdBalQ2, 86800 },
            { Col::totalBal2, 86800 } });
    EXPECT_DOUBLE_EQ(bp(Holdings::TaxDeferredQ, 0), 86800);
}

TEST_F(ProjectionRunTest, EndAgeBelowTheClientsAgeBecomes100)
{
    single();
    person(0, 70, 1956, 75);
    planRec()["EndIllustrationAge"] = Variant(std::int64_t { 60 });
    const calc::RunResult result = calc.CalcFuture();
    // The replaced end age has to reach both the plan record and the window's field, or the two
    // would disagree about where the table ends.
    EXPECT_EQ(planRec()["EndIllustrationAge"].toInt64(), 100);
    EXPECT_EQ(host.fields[calc::WorksheetField::txtEndIllustrationAge], "100");
    // Ages 70 to 100 take 31 rows; the row after them holds no year.
    EXPECT_EQ(result.lastRow, 31);
    EXPECT_EQ(calc.cell(31, Col::age0), 100);
    EXPECT_EQ(calc.cell(32, Col::year), 0);
}

TEST_F(ProjectionRunTest, AYoungerSpouseRunsTheTableToTheSpousesEndAge)
{
    person(0, 60, 1966, 65);
    person(1, 50, 1976, 65);
    planRec()["EndIllustrationAge"] = Variant(std::int64_t { 90 });
    const calc::RunResult result = calc.CalcFuture();
    // The spouse is the younger one, so the table runs until the spouse is 90: 90 - 50 + 1 = 41
    // rows, with the client at 100 in the last. Retirement at 65 falls in row 6 for the client and
    // row 16 for the spouse.
    EXPECT_EQ(result.lastRow, 41);
    EXPECT_EQ(calc.cell(41, Col::age1), 90);
    EXPECT_EQ(calc.cell(41, Col::age0), 100);
    EXPECT_EQ(plan.minAge, 50);
    EXPECT_EQ(plan.retirement.first2RetireRow, 6);
    EXPECT_EQ(plan.retirement.second2RetireRow, 16);
}

// The standard layout has 104 keys, nine of them the spouse's.
TEST_F(ProjectionRunTest, ASinglePlanHasNoSpouseColumns)
{
    single();
    person(0, 40, 1986, 65);
    calc.CalcFuture();
    EXPECT_EQ(calc.sCol->count(), 95);
    for (const char* key :
        { "age1", "salary1", "tdBalB", "tdBalB_NQ", "tdBalB_Q", "ageMax1", "uLE1", "rmd1", "rmd1_Tax" })
        EXPECT_EQ(calc.sCol->find(QString::fromLatin1(key)), nullptr) << key;
    // The same engine now runs a couple, so the nine columns left out of the single run have to
    // come back.
    fillCouplePlan(plan);
    SetUp();
    person(0, 40, 1986, 65);
    person(1, 40, 1986, 65);
    calc.CalcFuture();
    EXPECT_EQ(calc.sCol->count(), 104);
}

// Nothing of an earlier run or plan changes a run's numbers.
TEST_F(ProjectionRunTest, TheSamePlanProjectsToTheSameTable)
{
    single();
    person(0, 50, 1976, 55);
    planRec()["EndIllustrationAge"] = Variant(std::int64_t { 60 });
    holding(Holdings::TaxDeferredQ, 0, 50000, 6, 2000);
    plan.ageSeries[AgeSeries::expenseFV0][52] = 4000;
    calc.CalcFuture();
    // Held as an object of its own, not as a reference: the next run fills calc.sVal again, and a
    // reference would compare that table with itself.
    const calc::ProjectionTable first = calc.sVal;

    // A previous couple's spouse dates and the previous first retirement.
    plan.noPenaltyYears[1] = 2100;
    // This plan retires at 55, in 2031. The year 1990 lies before the first row, so a run that
    // used the leftover instead of working out its own would give other numbers.
    plan.retirement.first2RetireYear = 1990;
    calc.taxFreeRothWithdrawals = Currency::fromWhole(5000);
    calc.CalcFuture();
    // The comparison is exact, without a tolerance, because equal input has to give equal cells.
    // ASSERT stops at the first difference instead of reporting every cell that follows from it.
    for (std::int64_t r = 0; r <= first.lastRow(); ++r)
        for (std::int64_t c = 0; c <= first.lastColumn(); ++c)
            ASSERT_EQ(calc.sVal.value(r, c), first.value(r, c)) << r << "," << c;
}

// A first retirement beyond the last row: every row is a working year and
// the window is refreshed.
TEST_F(ProjectionRunTest, RetirementBeyondTheLastRowShowsEveryWorkingYear)
{
    single();
    person(0, 40, 1986, 70);
    planRec()["EndIllustrationAge"] = Variant(std::int64_t { 45 });
    holding(Holdings::TaxDeferredQ, 0, 1000, 10);
    const calc::RunResult result = calc.CalcFuture();
    // EndedEarly is no failure here: retirement at 70 would fall in row 31 of a table of 6 rows,
    // so no distribution year is reached, yet all six years of growth are filled in. The first
    // retirement year stays 0 because no row holds it.
    EXPECT_EQ(result.outcome, RunOutcome::EndedEarly);
    EXPECT_EQ(plan.retirement.first2RetireYear, 0);
    EXPECT_NEAR(calc.cell(6, Col::tdBalQ2), 1000 * 1.1 * 1.1 * 1.1 * 1.1 * 1.1 * 1.1, 1e-3);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "LoadGrid"), host.calls.end());
}

// In a couple, a retirement past the last row holds no year in the table,
// yet comes after one inside it: the retirement inside is the household's
// first, and its rows are distribution years.
TEST_F(ProjectionRunTest, ARetirementPastTheLastRowComesAfterTheOneInsideIt)
{
    const struct
    {
        const char* name;
        std::int64_t clientAge, clientRetAge, spouseAge, spouseRetAge, endAge;
        // laterRow is counted from the ages alone and may lie beyond lastRow. In the first case
        // the spouse's is 65 - 58 + 1 = 8 in a table of one row. In the second the younger spouse
        // sets the length, 58 - 55 + 1 = 4 rows, and the client's is again 8.
        std::int64_t lastRow, laterRow;
    } cases[] = {
        { "client retired now, spouse at 65", 55, 55, 58, 65, 55, 1, 8 },
        { "spouse retired now, client at 65", 58, 65, 55, 55, 58, 4, 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        person(0, c.clientAge, 2026 - c.clientAge, c.clientRetAge);
        person(1, c.spouseAge, 2026 - c.spouseAge, c.spouseRetAge);
        planRec()["EndIllustrationAge"] = Variant(c.endAge);
        const calc::RunResult result = calc.CalcFuture();
        EXPECT_EQ(result.outcome, RunOutcome::Completed);
        EXPECT_EQ(result.lastRow, c.lastRow);
        EXPECT_EQ(result.distributionStartRow, 1);
        EXPECT_EQ(plan.retirement.first2RetireRow, 1);
        EXPECT_EQ(plan.retirement.first2RetireYear, 2026);
        EXPECT_EQ(plan.retirement.second2RetireRow, c.laterRow);
    }
}

// A client past the retirement age starts from the start balances; row 1
// takes one required minimum distribution.
TEST_F(ProjectionRunTest, ARetiredClientStartsFromTheStartBalancesWithOneDistribution)
{
    single();
    person(0, 80, 1946, 65);
    host.marks.menEnableRMDs = true;
    host.fields[calc::WorksheetField::txtAge] = "80";
    host.fields[calc::WorksheetField::txtRetAge] = "65";
    planRec()["TaxesAfter_Effective"] = Variant(20.0);
    holding(Holdings::TaxDeferredQ, 0, 100000, 0);
    const calc::RunResult result = calc.CalcFuture();
    EXPECT_EQ(result.distributionStartRow, 1);
    // The retirement age of 65 is already past, so the run shows one message and raises the field
    // to the present age of 80.
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(host.fields[calc::WorksheetField::txtRetAge], "80");
    // The divisor is read from the table so that the test does not repeat its value, and it is
    // checked before the division because a cell not written would give 0.
    const double divisor = calc.cell(1, Col::uLE0);
    ASSERT_GT(divisor, 0);
    const double rmd = 100000 / divisor;
    // The distribution leaves the qualified money in full, 20 % of it goes to tax and the other 80
    // % is added to the taxable money. With a divisor of 20, for example, 5,000 would leave, 1,000
    // would be tax and 4,000 would be added. tdBalQSOY keeps the balance from before the
    // distribution.
    expectRow(1,
        { { Col::rmd0, rmd },
            { Col::tdBalQ0, 100000 - rmd },
            { Col::tdBal0, 100000 - rmd },
            { Col::taxBal0, 0.8 * rmd },
            { Col::rmd0_Tax, 0.2 * rmd },
            { Col::tdBalQSOY, 100000 } });
    // Row 1 is the first distribution year and takes no second distribution.
    // The holding keeps whole ten-thousandths of a dollar from its first growth on.
    EXPECT_NEAR(calc.cell(2, Col::tdBalQSOY), 100000 - rmd, 1e-9);
    // Row 2 takes a distribution of its own, so its balance drops again from the year's opening
    // value.
    EXPECT_NEAR(calc.cell(2, Col::tdBalQ0), 100000 - rmd - calc.cell(2, Col::rmd0), 1e-4);
}

TEST_F(ProjectionRunTest, ANilRecordStopsTheRunWithTheNilObjectMessage)
{
    single();
    person(0, 40, 1986, 65);
    plan.records[PlanRecord::gPension0].reset();
    const calc::RunResult result = calc.CalcFuture();
    EXPECT_EQ(result.outcome, RunOutcome::NilObject);
    // CalcFuture hands the failure back as a result instead of letting an exception out, and the
    // host is not called, so the window keeps what it showed before.
    EXPECT_TRUE(host.calls.empty());
    calc::showRunFailure(result);
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
}

// The qualified withdrawal by draw mode: (option, years of 59½, balances,
// rate, amount) to (deficit, penalty, balances after).
struct QCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // With 1, a person before the year of 59½ may not draw; with 0 the draw costs a 10 % penalty;
    // with 2 it is free of penalty.
    std::int64_t option;
    std::int64_t noPenalty0, noPenalty1;
    double bal0, bal1, rate, amount;
    // The deficit is a net amount, after tax, while the balances are gross. The call both returns
    // it and writes it to its cell.
    double deficit, penalty, after0, after1;
    // False where the draw mode leaves the penalty cell alone; the -1 put there before the call
    // must then still be found.
    bool penaltyWritten;
};

class QWithdrawalTest : public EngineTest, public ::testing::WithParamInterface<QCase>
{
};

TEST_P(QWithdrawalTest, DrawsByMode)
{
    const QCase& c = GetParam();
    prepareTable();
    calc.setCell(1, Col::year, 2026);
    calc.setCell(1, Col::penalty, -1);
    settings()["DisableEarlyDist"] = Variant(c.option);
    plan.noPenaltyYears[0] = c.noPenalty0;
    plan.noPenaltyYears[1] = c.noPenalty1;
    q(0)["BalanceProjected"] = Variant(c.bal0);
    q(1)["BalanceProjected"] = Variant(c.bal1);
    const Currency left = calc.dipintoQTaxDeferred(c.amount, 1, c.rate);
    EXPECT_NEAR(left.toDouble(), c.deficit, 1e-3);
    EXPECT_NEAR(calc.cell(1, Col::deficit), c.deficit, 1e-4);
    EXPECT_NEAR(calc.cell(1, Col::penalty), c.penaltyWritten ? c.penalty : -1, 1e-4);
    EXPECT_NEAR(q(0)["BalanceProjected"].toDouble(), c.after0, 1e-4);
    EXPECT_NEAR(q(1)["BalanceProjected"].toDouble(), c.after1, 1e-4);
    // The column is the plain sum of both holdings, a negative one included: -500 and 0 give -500.
    EXPECT_NEAR(calc.cell(1, Col::tdBalQ1), c.after0 + c.after1, 1e-4);
}

// The row's year is 2026, so the first year puts a person before 59½ and the second past it.
constexpr std::int64_t kEarly = 2040, kPast = 2000;
// Whoever draws without penalty pays first. In clientFreeSpousePenalised the client's 4,000 gives
// 3,200 net at 20 %; the missing 4,800 takes 6,000 from the spouse plus 600 penalty, so 10,000
// falls to 3,400. In refusedClientPast the spouse may not draw, and the same 4,800 is the deficit.
// At rate 100 a draw would raise nothing, so the holding stays whole and the full amount comes
// back.
INSTANTIATE_TEST_SUITE_P(Modes,
    QWithdrawalTest,
    ::testing::Values(
        QCase { "refusedBothEarly", 1, kEarly, kEarly, 50000, 50000, 25, 7500, 7500, 0, 50000, 50000, false },
        QCase { "refusedClientPast", 1, kPast, kEarly, 4000, 50000, 20, 8000, 4800, 0, 0, 50000, false },
        QCase { "penaltyBoth", 0, kEarly, kEarly, 20000, 0, 25, 7500, 0, 1000, 9000, 0, true },
        // The shortfall is the net value of what could not be drawn:
        // 7,500 - 5,500 / 1.1 x 0.75 = 3,750.
        QCase { "penaltyShort", 0, kEarly, kEarly, 3000, 2500, 25, 7500, 3750, 500, 0, 0, true },
        QCase { "clientFreeSpousePenalised", 0, kPast, kEarly, 4000, 10000, 20, 8000, 0, 600, 0, 3400, true },
        QCase { "spouseFreeClientPenalised", 0, kEarly, kPast, 10000, 4000, 20, 8000, 0, 600, 3400, 0, true },
        QCase { "freeSpousePaysRest", 0, kPast, kPast, 4000, 10000, 20, 8000, 0, 0, 0, 4000, true },
        QCase { "exactlyCovered", 2, kEarly, kEarly, 10000, 0, 25, 7500, 0, 0, 0, 0, true },
        // A negative holding gives nothing and stays as it is.
        QCase { "negativeHolding", 2, kPast, kPast, -500, 1000, 0, 2000, 1000, 0, -500, 0, true },
        QCase { "rate100", 2, kPast, kPast, 1000, 0, 100, 500, 500, 0, 1000, 0, true }),
    [](const ::testing::TestParamInfo<QCase>& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
