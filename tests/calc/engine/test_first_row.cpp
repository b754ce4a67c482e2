/*
 * Checks the first projection row that CalcFuture_Year1 builds from a household's plan, and the
 * household job income that CalcSalary2 puts in a later row. The fixture loads a couple aged 55
 * and 52; a test changes some of those inputs, runs the calculation, then reads row 1 through cell
 * and the contribution and infusion totals left on calc. Column positions depend on whether there
 * is a spouse, so setupProjectionColumns has to run again after removeSpouse and before the
 * calculation. The job income test builds its own plan, host and engine for each case.
 */
#include "engine_fixture.h"

using namespace engine_test;
using calc::AgeSeries;
using calc::Col;
using calc::PlanRecord;

namespace {

class FirstRowTest : public EngineTest
{
protected:
    // Persons the estimator was called for, in call order. Entries add up over repeated runs
    // within one test.
    std::vector<std::int64_t> estimated;

    void SetUp() override
    {
        calc.setSocialSecurityEstimator([this](std::int64_t person) { estimated.push_back(person); });
        plan.ages[0] = 55;
        plan.ages[1] = 52;
        client()["JobIncome"] = Variant(Currency::fromWhole(100000));
        spouse()["JobIncome"] = Variant(Currency::fromWhole(60000));
        // Match and Contrib count as percentages here; tests that want dollars switch MatchDP for
        // the match and menContribDollar for the own contribution.
        plan.match[0] = 4;
        plan.match[1] = 3;
        q(0)["Contrib"] = Variant(10.0);
        q(1)["Contrib"] = Variant(6.0);
        planRec()["RetGoal"] = Variant(Currency::fromWhole(80000));
        planRec()["TaxesAfter_Effective"] = Variant(20.0);

        auto& pension0 = plan.rec(PlanRecord::gPension0);
        pension0["AnnualStart"] = Variant(Currency::fromWhole(20000));
        pension0["StartAge"] = Variant(std::int64_t {55});
        pension0["StopAge"] = Variant(std::int64_t {80});
        pension0["EnableTaxes"] = Variant(std::int64_t {1});
        auto& pension1 = plan.rec(PlanRecord::gPension1);
        pension1["AnnualStart"] = Variant(Currency::fromWhole(12000));
        // The spouse is 52, so this pension has not started: its amount still shows in pension1
        // but stays out of the pension2 total.
        pension1["StartAge"] = Variant(std::int64_t {60});

        auto& socsec0 = plan.rec(PlanRecord::gSocSec0);
        // The client's 100 selects the ssn series as the source of both persons' benefits; with 0
        // the AnnualStart amounts are used instead.
        socsec0["SSNPercent"] = Variant(std::int64_t {100});
        socsec0["StartAge"] = Variant(std::int64_t {55});
        plan.ageSeries[AgeSeries::ssn0][55] = 25000;
        plan.ageSeries[AgeSeries::ssn1][52] = 18000; // outside the spouse's window (67 to 100)

        // These series are read at the client's age, so everything sits at index 55. By contrast,
        // ssn1 is read at the spouse's own age, 52.
        const std::pair<AgeSeries, double> atAge55[] = {{AgeSeries::infusionFV0, 1000}, {AgeSeries::infusionFV1, 2000},
            {AgeSeries::infusionFV2, 3000}, {AgeSeries::infusionFV3, 4000}, {AgeSeries::infusionGrossFV0, 1250},
            {AgeSeries::infusionGrossFV1, 2500}, {AgeSeries::infusionGrossFV2, 3000},
            {AgeSeries::infusionGrossFV3, 5000}, {AgeSeries::infusionTaxFree, 3000}, {AgeSeries::expenseFV0, 500},
            {AgeSeries::expenseFV1, 700}};
        for (const auto& [series, value] : atAge55)
            plan.ageSeries[series][55] = value;
        calc.setupProjectionColumns();
    }
};

} // namespace

TEST_F(FirstRowTest, CoupleWithMatchAndContributionsInPercent)
{
    // A table too small for the projection, with a leftover value, shows that the run both resizes
    // and clears it.
    calc.sVal.resize(3, 3);
    calc.sVal.set(2, 2, 99); // nothing of an earlier run survives
    calc.CalcFuture_Year1(7);

    EXPECT_EQ(estimated, (std::vector<std::int64_t> {0, 1}));
    EXPECT_EQ(calc.sVal.lastRow(), 95);
    // A couple's table is nine columns wider than the 95 of a single client.
    EXPECT_EQ(calc.sVal.lastColumn(), 104);
    EXPECT_EQ(calc.sVal.value(2, 2), 0.0);

    // Sums to follow: infusions 1,000 + 2,000 + 3,000 + 4,000 = 10,000 net and 11,750 gross, the
    // difference of 1,750 being tax. Only the client's pension of 20,000 is in payment; 20 % tax
    // takes 4,000 and leaves 16,000.
    const std::pair<Col, double> expected[] = {{Col::year, 2026}, {Col::age0, 55}, {Col::age1, 52},
        {Col::salary0, 100000}, {Col::salary1, 60000}, {Col::salary2, 160000}, {Col::pension0, 20000},
        {Col::pension1, 12000}, {Col::socsec0, 25000}, {Col::socsec1, 0}, {Col::infusions0, 1000},
        {Col::infusions1, 2000}, {Col::infusions2, 3000}, {Col::infusions3, 4000}, {Col::infusions4, 10000},
        {Col::infusionsGross0, 1250}, {Col::infusionsGross1, 2500}, {Col::infusionsGross2, 3000},
        {Col::infusionsGross3, 5000}, {Col::infusionsGross4, 11750}, {Col::infusionsTaxFree, 3000},
        {Col::infusions4_Tax, 1750}, {Col::expenses0, 500}, {Col::expenses1, 700}, {Col::expenses2, 1200},
        {Col::rigoal, 80000}, {Col::pension2, 20000}, {Col::pension3, 16000}, {Col::pension2_Tax, 4000},
        {Col::rmd0, 0}, {Col::tdBal0, 0}};
    for (const auto& [col, value] : expected)
        EXPECT_DOUBLE_EQ(calc.cell(1, col), value) << calc::columnKey(col);

    // Match 4 % of 100,000 plus own 10 %; match 3 % of 60,000 plus own 6 %.
    EXPECT_DOUBLE_EQ(calc.tdQContrib[0], 14000);
    EXPECT_DOUBLE_EQ(calc.tdQContrib[1], 5400);
    // The run also leaves these infusion amounts on calc as Currency, equal to the matching
    // columns of row 1.
    EXPECT_EQ(calc.tmpInfusion2, Currency::fromWhole(3000));
    EXPECT_EQ(calc.tmpInfusion4, Currency::fromWhole(10000));
    EXPECT_EQ(calc.tmpInfusionG2, Currency::fromWhole(3000));
    EXPECT_EQ(calc.tmpInfusionG4, Currency::fromWhole(11750));
    EXPECT_TRUE(host.fields.empty()); // the end age needed no repair
}

TEST_F(FirstRowTest, MatchAndContributionsInDollars)
{
    // Both parts are now plain amounts and salary plays no role: 2,500 + 6,000 = 8,500 for the
    // client and 1,500 + 3,000 = 4,500 for the spouse.
    settings()["MatchDP"] = Variant("DOL");
    host.marks.menContribDollar = true;
    plan.match[0] = 2500;
    plan.match[1] = 1500;
    q(0)["Contrib"] = Variant(6000.0);
    q(1)["Contrib"] = Variant(3000.0);
    calc.CalcFuture_Year1(1);
    EXPECT_DOUBLE_EQ(calc.tdQContrib[0], 8500);
    EXPECT_DOUBLE_EQ(calc.tdQContrib[1], 4500);
}

TEST_F(FirstRowTest, SingleClientWritesNoSpouseColumns)
{
    plan.removeSpouse();
    // SetUp laid the columns out for a couple; without this second call the run would use that
    // layout for a single client.
    calc.setupProjectionColumns();
    calc.CalcFuture_Year1(1);

    EXPECT_EQ(estimated, std::vector<std::int64_t> {0});
    EXPECT_EQ(calc.sVal.lastColumn(), 95);
    EXPECT_DOUBLE_EQ(calc.sVal.value(1, 3), 100000); // the client's job income takes column 3
    EXPECT_DOUBLE_EQ(calc.cell(1, Col::salary2), 100000);
    // The spouse's pension of 12,000 and estimate of 18,000 are still set up by the fixture, yet
    // neither reaches the row.
    EXPECT_EQ(calc.cell(1, Col::pension1), 0.0);
    EXPECT_EQ(calc.cell(1, Col::socsec1), 0.0);
    EXPECT_DOUBLE_EQ(calc.cell(1, Col::pension2), 20000);
    EXPECT_DOUBLE_EQ(calc.tdQContrib[1], 0.0);
}

TEST_F(FirstRowTest, SingleClientInDollarsKeepsTheSecondMatchAndContribution)
{
    plan.removeSpouse();
    calc.setupProjectionColumns();
    settings()["MatchDP"] = Variant("DOL");
    host.marks.menContribDollar = true;
    // Dollar amounts need no salary, so 700 + 300 = 1,000 is kept although there is no spouse.
    plan.match[1] = 700;
    q(1)["Contrib"] = Variant(300.0);
    calc.CalcFuture_Year1(1);
    EXPECT_DOUBLE_EQ(calc.tdQContrib[1], 1000);

    // Only the match returns to percent. It then applies to a salary that does not exist and gives
    // 0, leaving the 300 still entered in dollars.
    settings()["MatchDP"] = Variant("PER");
    calc.CalcFuture_Year1(1);
    EXPECT_DOUBLE_EQ(calc.tdQContrib[1], 300);

    // Any value beginning with "DO", in any letter case, means dollars.
    settings()["MatchDP"] = Variant("dollars");
    calc.CalcFuture_Year1(1);
    EXPECT_DOUBLE_EQ(calc.tdQContrib[1], 1000);
}

TEST_F(FirstRowTest, EndAgeBelowTheClientsAgeBecomes100)
{
    // One year below the client's 55. The replacement 100 goes into the plan record and into the
    // worksheet field, and the table is sized by it.
    planRec()["EndIllustrationAge"] = Variant(std::int64_t {54});
    calc.CalcFuture_Year1(1);
    EXPECT_EQ(planRec()["EndIllustrationAge"].toInt64(), 100);
    EXPECT_EQ(host.fields[calc::WorksheetField::txtEndIllustrationAge], QStringLiteral("100"));
    EXPECT_EQ(calc.sVal.lastRow(), 100);

    // An end age equal to the client's age is accepted. The last row equals the end age itself,
    // not the number of years left.
    planRec()["EndIllustrationAge"] = Variant(std::int64_t {55});
    // Emptied so that the check below sees only what the second run writes.
    host.fields.clear();
    calc.CalcFuture_Year1(1);
    EXPECT_EQ(planRec()["EndIllustrationAge"].toInt64(), 55);
    EXPECT_TRUE(host.fields.empty());
    EXPECT_EQ(calc.sVal.lastRow(), 55);
}

TEST_F(FirstRowTest, SocialSecurityRules)
{
    // An estimate of 0 inside the window gives 0; the window's ends count as inside.
    plan.ageSeries[AgeSeries::ssn0][55] = 0;
    calc.CalcFuture_Year1(1);
    EXPECT_EQ(calc.cell(1, Col::socsec0), 0.0);

    auto& socsec1 = plan.rec(PlanRecord::gSocSec1);
    socsec1["StartAge"] = Variant(std::int64_t {50});
    // The spouse is exactly 52, so the last age of the window still pays the 18,000 from ssn1.
    socsec1["StopAge"] = Variant(std::int64_t {52});
    calc.CalcFuture_Year1(1);
    EXPECT_DOUBLE_EQ(calc.cell(1, Col::socsec1), 18000);

    // The client's choice decides for both: entered amounts whatever the age.
    plan.rec(PlanRecord::gSocSec0)["SSNPercent"] = Variant(std::int64_t {0});
    plan.rec(PlanRecord::gSocSec0)["AnnualStart"] = Variant(Currency::fromWhole(9000));
    // The spouse's own 100 has no effect: if it counted, the 18,000 estimate would appear instead
    // of 7,000.
    socsec1["SSNPercent"] = Variant(std::int64_t {100});
    socsec1["AnnualStart"] = Variant(Currency::fromWhole(7000));
    calc.CalcFuture_Year1(1);
    EXPECT_DOUBLE_EQ(calc.cell(1, Col::socsec0), 9000);
    EXPECT_DOUBLE_EQ(calc.cell(1, Col::socsec1), 7000);
}

TEST_F(FirstRowTest, UntaxedPensionsAndPensionsOutsideTheirWindow)
{
    // The client's flag governs the tax for both. The spouse's flag is on, yet the 12,000 passes
    // untaxed; at 20 % it would have lost 2,400.
    plan.rec(PlanRecord::gPension0)["EnableTaxes"] = Variant(std::int64_t {0});
    plan.rec(PlanRecord::gPension1)["EnableTaxes"] = Variant(std::int64_t {1});
    // At 55 the client is a year short of this start age, while the spouse's pension starts at
    // exactly 52. So pension2 holds 12,000, though pension0 still shows 20,000.
    plan.rec(PlanRecord::gPension0)["StartAge"] = Variant(std::int64_t {56});
    plan.rec(PlanRecord::gPension1)["StartAge"] = Variant(std::int64_t {52});
    calc.CalcFuture_Year1(1);
    EXPECT_DOUBLE_EQ(calc.cell(1, Col::pension0), 20000);
    EXPECT_DOUBLE_EQ(calc.cell(1, Col::pension2), 12000);
    EXPECT_DOUBLE_EQ(calc.cell(1, Col::pension3), 12000);
    EXPECT_EQ(calc.cell(1, Col::pension2_Tax), 0.0);
}

TEST_F(FirstRowTest, FailuresKeepWhatWasDone)
{
    plan.records[PlanRecord::gPension1].reset();
    EXPECT_THROW(calc.CalcFuture_Year1(1), NilObjectException);
    // Salaries are written before the pension records are read, so this total survives the
    // exception; a failed run leaves a partly filled row.
    EXPECT_DOUBLE_EQ(calc.cell(1, Col::salary2), 160000);

    calc.sCol.reset();
    EXPECT_THROW(calc.CalcFuture_Year1(1), NilObjectException);
}

TEST_F(EngineTest, HouseholdJobIncomeCountsThoseStillWorking)
{
    struct Case
    {
        bool couple;
        double age0, age1, salary0, salary1, expected;
    };
    // A person's salary counts while the age is below 65: at 64 it is included, at 65 it is
    // dropped. In single cases the second salary is never written to the row, so the 50,000 cannot
    // add to the sum.
    const Case cases[] = {
        {true, 60, 58, 100000, 50000, 150000}, // both work
        {true, 65, 58, 100000, 50000, 50000}, // the client reached the retirement age
        {true, 64, 65, 100000, 50000, 100000}, // the spouse reached it
        {true, 66, 70, 100000, 50000, 0},
        {false, 64, 0, 100000, 50000, 100000},
        {false, 65, 0, 100000, 50000, 0},
    };
    for (const auto& c : cases) {
        MemoryPlan p;
        if (!c.couple)
            p.removeSpouse();
        calc::HeadlessWorksheetHost h;
        calc::WorksheetCalc engine(p, h);
        // Must follow removeSpouse and precede the resize, because the column count depends on the
        // household.
        engine.setupProjectionColumns();
        engine.sVal.resize(3, engine.standardColumnCount());
        engine.setCell(2, Col::age0, c.age0);
        engine.setCell(2, Col::salary0, c.salary0);
        if (c.couple) {
            engine.setCell(2, Col::age1, c.age1);
            engine.setCell(2, Col::salary1, c.salary1);
        }
        engine.CalcSalary2(2);
        EXPECT_DOUBLE_EQ(engine.cell(2, Col::salary2), c.expected) << c.age0 << " " << c.age1;
        // Only the household sum leaves out a retired person; the person's own salary column is
        // not changed.
        EXPECT_DOUBLE_EQ(engine.cell(2, Col::salary0), c.salary0);
    }
}
