/*
 * Checks the effective tax rate, which joins a federal rate with a state and local one. State tax
 * up to 10,000 counts at a rate reduced by the federal share, and anything above it in full. The
 * plain function is tested on numbers first, then the two engine methods for working years and
 * retirement, which take their rates from the plan record, store the result there and show it in a
 * host field.
 */
#include "engine_fixture.h"

#include "calc/engine/WorksheetCalc.h"

using namespace engine_test;
using calc::Col;

TEST(EffectiveTaxRate, WorkedExamples)
{
    struct Case
    {
        double federal, stateLocal, income, expected;
    };
    // With 24 % federal and 6 % of 250,000, state tax is 15,000: 10,000 x 0.76 + 5,000 = 12,600,
    // or 5.04 % of income, giving 29.04.
    const Case cases[] = {
        {20, 5, 0, 24}, // no income: the rate formula alone
        {22, 5, 100000, 25.9}, // state tax under the cap
        {32, 5, 400000, 36.2}, // 10,000 at the reduced rate, 10,000 in full
        {24, 6, 250000, 29.04}, // 15,000 of state tax, 5,000 over the cap
        {12, 4, 90909.0909, 15.52},
        {20, 5, 200000, 24}, // state tax exactly 10,000: nothing over the cap
        {100, 5, 50000, 100},
        {20, 5, -1000, 24}, // negative income counts as none
    };
    for (const auto& c : cases)
        EXPECT_NEAR(calc::effectiveTaxRate(c.federal, c.stateLocal, Currency::fromDouble(c.income)), c.expected, 1e-9)
            << c.federal << " " << c.stateLocal << " " << c.income;
}

TEST_F(EngineTest, WorkingYearsRateFromTheCouplesJobIncome)
{
    calc.setupProjectionColumns();
    // The two incomes count together: 250,000 passes the cap, which neither would alone with 9,000
    // and 6,000 of state tax.
    client()["JobIncome"] = Variant(Currency::fromWhole(150000));
    spouse()["JobIncome"] = Variant(Currency::fromWhole(100000));
    planRec()["TaxesBefore_Federal"] = Variant(24.0);
    planRec()["TaxesBefore_StateLocal"] = Variant(6.0);
    calc.calc_taxRates();
    EXPECT_NEAR(planRec()["TaxesBefore_Effective"].toDouble(), 29.04, 1e-9);
    EXPECT_EQ(host.fields[calc::WorksheetField::txtEffTaxRate], planRec()["TaxesBefore_Effective"].toString());
    EXPECT_EQ(plan.helpIndex, 0);

    // A single client's income alone: 150,000 at 6 % is under the cap.
    plan.removeSpouse();
    calc.calc_taxRates();
    EXPECT_NEAR(planRec()["TaxesBefore_Effective"].toDouble(), 24 + 6 * 0.76, 1e-9);
}

TEST_F(EngineTest, RetirementRateFromTheGrossedUpIncomeGoal)
{
    prepareTable(10);
    plan.retireRow = 4;
    // The goal sits in the retirement row. Even grossed up to 80,000 / 0.88 = 90,909.09 it gives
    // state tax of only 3,636.36, under the cap, so the rate is 12 + 4 x 0.88.
    calc.setCell(4, Col::rigoal2, 80000);
    planRec()["TaxesAfter_Federal"] = Variant(12.0);
    planRec()["TaxesAfter_StateLocal"] = Variant(4.0);
    calc.calc_taxRatesRet();
    EXPECT_NEAR(planRec()["TaxesAfter_Effective"].toDouble(), 15.52, 1e-9);
    EXPECT_EQ(host.fields[calc::WorksheetField::txtEffTaxRateRet], planRec()["TaxesAfter_Effective"].toString());
    EXPECT_EQ(plan.helpIndex, 0);
}

TEST_F(EngineTest, RetirementRateWithAFederalRateOf100DoesNotDivideByZero)
{
    prepareTable(10);
    plan.retireRow = 4;
    calc.setCell(4, Col::rigoal2, 80000);
    // The factor 1 - federal / 100 is 0 at 100 and negative at 120, where the formula gives -0.2 x
    // 5 + 120 = 119.
    for (double federal : {100.0, 120.0}) {
        planRec()["TaxesAfter_Federal"] = Variant(federal);
        planRec()["TaxesAfter_StateLocal"] = Variant(5.0);
        EXPECT_NO_THROW(calc.calc_taxRatesRet());
        EXPECT_NEAR(planRec()["TaxesAfter_Effective"].toDouble(), (1 - federal / 100) * 5 + federal, 1e-9);
    }
}

TEST_F(EngineTest, TaxRatesDoNothingBeforeTheColumnsExistOrWithoutAPlan)
{
    planRec()["TaxesBefore_Federal"] = Variant(20.0);
    calc.calc_taxRates();
    calc.calc_taxRatesRet();
    EXPECT_EQ(planRec()["TaxesBefore_Effective"].toDouble(), 0.0);
    EXPECT_TRUE(host.fields.empty());
    EXPECT_EQ(plan.helpIndex, -1);

    calc.setupProjectionColumns();
    plan.records[calc::PlanRecord::gPlan].reset();
    EXPECT_NO_THROW(calc.calc_taxRates());
    EXPECT_TRUE(host.fields.empty());
}

TEST_F(EngineTest, RetirementRateOutsideTheTableFailsAfterItsFirstValue)
{
    prepareTable(3);
    plan.retireRow = 9;
    planRec()["TaxesAfter_Federal"] = Variant(20.0);
    planRec()["TaxesAfter_StateLocal"] = Variant(5.0);
    EXPECT_THROW(calc.calc_taxRatesRet(), OutOfBoundsException);
    // The formula alone, 20 + 5 x 0.8, is stored before row 9 is read, so the record has already
    // changed when the exception arrives.
    EXPECT_NEAR(planRec()["TaxesAfter_Effective"].toDouble(), 24, 1e-9);
}
