/*
 * Checks the yearly required distribution: a person's tax-deferred balance is divided by a divisor
 * for the age reached that year, the amount is taxed and the rest moves to the taxable account.
 * arrange() builds the plan and marks the cells, then run() sets the year in one row and calls
 * CalcRMDs. Nothing is reset between two runs in one test, so the second starts from the records
 * and cells the first one left.
 */
#include "engine_fixture.h"

using namespace engine_test;
using calc::Col;

namespace {

// Distributions, taxes and divisors are not negative, so this marker tells a cell that was skipped
// from one set to 0.
constexpr double kUntouched = -1.0;
constexpr std::int64_t kRow = 2;

class RmdTest : public EngineTest
{
protected:
    void arrange(bool couple = true)
    {
        // Must come before prepareTable(), which lays out the columns. Without a spouse uLE1, rmd1
        // and rmd1_Tax do not exist, hence the columnOf() check below.
        if (!couple)
            plan.removeSpouse();
        prepareTable(5);
        host.marks.menEnableRMDs = true;
        plan.rbdYears[0] = 2023; // born 1950
        plan.rbdYears[1] = 2027; // born 1952
        planRec()["TaxesAfter_Effective"] = Variant(20.0);
        q(0)["BalanceProjected"] = Variant(100000.0);
        q(1)["BalanceProjected"] = Variant(50000.0);
        taxable(0)["BalanceProjected"] = Variant(1000.0);
        taxable(1)["BalanceProjected"] = Variant(500.0);
        for (Col col : {Col::uLE0, Col::uLE1, Col::rmd0, Col::rmd1, Col::rmd0_Tax, Col::rmd1_Tax}) {
            if (calc.columnOf(col) >= 0)
                calc.setCell(kRow, col, kUntouched);
        }
        // Both columns hold the household's total, 100,000 + 50,000, not one person's share; the
        // taxable pair below holds 1,000 + 500.
        for (Col col : {Col::tdBal0, Col::tdBal1})
            calc.setCell(kRow, col, 150000);
        for (Col col : {Col::taxBal0, Col::taxBal1})
            calc.setCell(kRow, col, 1500);
    }
    void run(double year)
    {
        calc.setCell(kRow, Col::year, year);
        calc.CalcRMDs(kRow, QDate(1950, 3, 1), QDate(1952, 8, 1));
    }
};

} // namespace

TEST_F(RmdTest, WorkedExampleAt75WithDivisor24_6)
{
    arrange(false);
    run(2025);
    // The gross 4,065.04 leaves the deferred balances. Tax at 20 % takes 813.01, and the remaining
    // 3,252.03 is added to both the person's taxable balance and the household column.
    const double r = 100000 / 24.6;
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::uLE0), 24.6);
    EXPECT_NEAR(calc.cell(kRow, Col::rmd0), 4065.0406, 1e-4);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::rmd0), r);
    EXPECT_NEAR(calc.cell(kRow, Col::rmd0_Tax), 813.0081, 1e-4);
    EXPECT_NEAR(q(0)["BalanceProjected"].toDouble(), 95934.9593, 1e-4);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::tdBal0), 150000 - r);
    EXPECT_NEAR(taxable(0)["BalanceProjected"].toDouble(), 1000 + 3252.0325, 1e-4);
    EXPECT_NEAR(calc.cell(kRow, Col::taxBal0), 1500 + 3252.0325, 1e-4);
}

TEST_F(RmdTest, TheSpousesDistributionGoesToTheLaterStageColumns)
{
    arrange();
    run(2027); // the spouse turns 75 too
    const double r1 = 50000 / 24.6;
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::uLE1), 24.6);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::rmd1), r1);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::tdBal1), 150000 - r1);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::taxBal1), 1500 + 0.8 * r1);
    EXPECT_DOUBLE_EQ(taxable(1)["BalanceProjected"].toDouble(), 500 + 0.8 * r1);
    // The client's (age 77, divisor 22.9) comes out of the start-of-year columns.
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::tdBal0), 150000 - 100000 / 22.9);
}

TEST_F(RmdTest, GateYearAndCheckMark)
{
    arrange();
    run(2022); // one year before the client's required beginning year
    EXPECT_EQ(calc.cell(kRow, Col::rmd0), 0.0);
    EXPECT_EQ(calc.cell(kRow, Col::uLE0), kUntouched);
    EXPECT_EQ(calc.cell(kRow, Col::rmd1), 0.0);
    EXPECT_DOUBLE_EQ(q(0)["BalanceProjected"].toDouble(), 100000);

    host.marks.menEnableRMDs = false;
    run(2025);
    EXPECT_EQ(calc.cell(kRow, Col::rmd0), 0.0);
    EXPECT_EQ(calc.cell(kRow, Col::uLE0), kUntouched);
    EXPECT_EQ(calc.cell(kRow, Col::rmd0_Tax), kUntouched);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::tdBal0), 150000);

    host.marks.menEnableRMDs = true;
    // Neither earlier run withdrew anything, so the full 100,000 is still there to divide by 26.5,
    // the divisor for age 73.
    run(2023); // the required beginning year itself
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::rmd0), 100000 / 26.5);
}

TEST_F(RmdTest, In2020NothingIsDistributed)
{
    arrange();
    // A first year of 2019 lets 2020 past the gate. The divisor for age 70 is therefore written,
    // but the amount is 0 instead of 100,000 / 29.1 = 3,436.43.
    plan.rbdYears[0] = 2019;
    run(2020);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::uLE0), 29.1);
    EXPECT_EQ(calc.cell(kRow, Col::rmd0), 0.0);
    EXPECT_EQ(calc.cell(kRow, Col::rmd0_Tax), 0.0);
    EXPECT_DOUBLE_EQ(q(0)["BalanceProjected"].toDouble(), 100000);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::tdBal0), 150000);
}

TEST_F(RmdTest, AgesAbove120UseTheDivisorOf120)
{
    arrange();
    run(2075); // the client is 125
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::uLE0), 2.0);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::rmd0), 50000);
}

TEST_F(RmdTest, ABalanceOfZeroOrBelowGivesNoDistribution)
{
    arrange();
    q(0)["BalanceProjected"] = Variant(-5000.0);
    run(2025);
    EXPECT_EQ(calc.cell(kRow, Col::rmd0), 0.0);
    EXPECT_EQ(calc.cell(kRow, Col::rmd0_Tax), 0.0);
    // The negative balance is raised to 0, while the household columns stay as they are and are
    // not corrected by the 5,000.
    EXPECT_EQ(q(0)["BalanceProjected"].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::tdBal0), 150000);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::taxBal0), 1500);
    EXPECT_DOUBLE_EQ(taxable(0)["BalanceProjected"].toDouble(), 1000);

    q(0)["BalanceProjected"] = Variant(-0.5); // below 0 but not by a whole dollar
    run(2025);
    EXPECT_EQ(q(0)["BalanceProjected"].toDouble(), 0.0);
}

TEST_F(RmdTest, TheHouseholdColumnNeverFallsBelowZero)
{
    arrange();
    // The person's 4,065.04 exceeds the 1,000 here, so the column stops at 0 instead of reaching
    // -3,065.04.
    calc.setCell(kRow, Col::tdBal0, 1000);
    run(2025);
    EXPECT_EQ(calc.cell(kRow, Col::tdBal0), 0.0);
}

TEST_F(RmdTest, ASinglePlanLeavesTheSpouseAlone)
{
    arrange(false);
    // 2030 is past the spouse's first year, 2027, so only the missing spouse holds the second
    // distribution back.
    run(2030);
    EXPECT_GT(calc.cell(kRow, Col::rmd0), 0.0);
    EXPECT_DOUBLE_EQ(q(1)["BalanceProjected"].toDouble(), 50000);
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::tdBal1), 150000);
    EXPECT_THROW(calc.cell(kRow, Col::rmd1), KeyNotFoundException);
}

TEST_F(RmdTest, AMissingBirthDateIsReportedAndCountsAsAge65)
{
    arrange(false);
    calc.setCell(kRow, Col::year, 2025);
    // The gate compares the year with rbdYears, not with the birth date, so the divisor is still
    // looked up: 32.0 for age 65.
    calc.CalcRMDs(kRow, QDate(), QDate());
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::uLE0), 32.0);
    EXPECT_FALSE(seams.presenter->shown.empty());
}
