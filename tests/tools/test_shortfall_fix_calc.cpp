// The added-savings solver's arithmetic on projection tables, its opening
// values, its calculation on whole plans (the shifted cases run the engine
// over shifted returns and never change the plan) and what OK stores.
#include "calc/engine/WorksheetFigures.h"
#include "platform/AmountRangeException.h"
#include "support/CouplePlan.h"
#include "support/Fakes.h"
#include "tools/ShortfallFixCalc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using calc::Holdings;
using calc::PlanRecord;
using couple_plan::BenchPlan;
using tools::ShortfallCase;
using tools::ShortfallFixCalc;
using tools::ShortfallInputs;
using tools::ShortfallProjection;

// The expected figures are written to four decimals and compared with EXPECT_EQ, so a result must
// match to the last stored digit, with no tolerance as EXPECT_DOUBLE_EQ would allow.
Currency money(double v)
{
    return Currency::fromDouble(v);
}

// --- Projection tables written by hand ---------------------------------------------------

struct YearRow
{
    double age;
    double deficit;
    double goal;
    double balance; // "totalBal2" at the end of the year
};

// Writes each YearRow into a table laid out with the engine's standard columns, looked up by name,
// so the solver reads it as it reads a real projection. Columns that a row does not name keep what
// resize gave them. m_cols is declared before m_table because the constructor takes the table's
// width from it.
class HandTable
{
public:
    explicit HandTable(const std::vector<YearRow>& rows)
        : m_cols(calc::buildStandardColumnDictionary(false))
    {
        m_table.resize(static_cast<std::int64_t>(rows.size()), m_cols->count());
        // Projection rows count from 1, so the first YearRow goes to row 1 and the last to row
        // rows.size(), which is also the row count handed to the solver.
        std::int64_t r = 1;
        for (const YearRow& row : rows) {
            m_table.set(r, m_cols->value("age0"), row.age);
            m_table.set(r, m_cols->value("deficit"), row.deficit);
            m_table.set(r, m_cols->value("rigoal"), row.goal);
            m_table.set(r, m_cols->value("totalBal2"), row.balance);
            ++r;
        }
        m_rows = static_cast<std::int64_t>(rows.size());
    }
    ShortfallProjection projection() const { return { m_table, *m_cols, m_rows }; }

private:
    std::shared_ptr<calc::ColumnDictionary> m_cols;
    calc::ProjectionTable m_table;
    std::int64_t m_rows = 0;
};

// Each deficit from the retirement age to the stop age is discounted to the retirement age and
// summed. At 4 % the three deficits of 1,000 give 1000 + 961.5385 + 924.5562 = 2886.0947. A
// distribution tax of 20 divides that by 0.8, giving 3607.6184. Investments left are then set
// against the sum: 5,000 against 1,000 leaves a surplus of 4,000, while 400 against 1,000 leaves a
// shortfall of 600.
TEST(ShortfallAtRetirement, WorkedExamples)
{
    struct Case
    {
        const char* name;
        double retAge;
        std::int64_t stop;
        double rate;
        double distTax;
        std::vector<YearRow> rows;
        double shortfall;
        double goals;
        double surplus;
    };
    // Despite the name there are five rows. The 64 row holds no deficit, and the 68 row counts
    // only when the stop age reaches past 67: a stop age of 120 at no return sums all four
    // deficits to 4,000.
    const std::vector<YearRow> threeYears
        = { { 64, 0, 0, 0 }, { 65, 1000, 0, 0 }, { 66, 1000, 0, 0 }, { 67, 1000, 0, 0 }, { 68, 1000, 0, 0 } };
    const std::vector<Case> cases = {
        { "discounted at the return during retirement", 65, 67, 0.04, 0, threeYears, 2886.0947, 0, 0 },
        { "grossed up for a distribution tax of 20", 65, 67, 0.04, 20, threeYears, 3607.6184, 0, 0 },
        { "a tax of 0 or less grosses nothing up", 65, 67, 0.04, -5, threeYears, 2886.0947, 0, 0 },
        { "the goals are valued alike", 65, 66, 0.0, 0, { { 65, 0, 500, 0 }, { 66, 0, 700, 0 } }, 0, 1200, 0 },
        { "a stop age below the retirement age sums nothing", 65, 64, 0.04, 0, threeYears, 0, 0, 0 },
        { "a stop age past the table sums to its last row", 65, 120, 0.0, 0, threeYears, 4000, 0, 0 },
        { "investments left pay the shortfall", 65, 65, 0.0, 0, { { 65, 1000, 0, 5000 } }, 0, 0, 4000 },
        { "a later year ending at 0 leaves no surplus",
            65,
            66,
            0.0,
            0,
            { { 65, 1000, 0, 5000 }, { 66, 0, 0, 0 } },
            0,
            0,
            0 },
        { "investments equal to the shortfall leave neither", 65, 65, 0.0, 0, { { 65, 1000, 0, 1000 } }, 0, 0, 0 },
        { "investments short of the shortfall reduce it", 65, 65, 0.0, 0, { { 65, 1000, 0, 400 } }, 600, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandTable table(c.rows);
        // The calculation keeps its totals in members, so each case gets a fresh object and cannot
        // pass on the figures of the case before it.
        ShortfallFixCalc calc;
        calc.m_clientRetAge = c.retAge;
        calc.m_taxOnDistributions = c.distTax;
        calc.rate = c.rate;
        // The call returns the shortfall and also leaves it in pv_shortfall, with the goals and
        // the surplus in members of their own. The checks below tie the returned value to those
        // members, which later steps rely on.
        const Currency result = calc.GetTotalShortfallAtRetirement(c.stop, table.projection());
        EXPECT_EQ(result, money(c.shortfall));
        EXPECT_EQ(calc.pv_shortfall, result);
        EXPECT_EQ(calc.total_rigoals, money(c.goals));
        EXPECT_EQ(calc.total_surplus_investments, money(c.surplus));
    }
}

// The 9,000 at 64 and at 67 lie one year outside the range on either side, so counting one row too
// many would show at once in the sum of 2,000. The member years ends as the offset of the last row
// summed from the retirement age, 66 - 65 = 1, and not as the number of rows, which is 2.
TEST(ShortfallAtRetirement, RowsAtTheEdgesCountAndYearsIsTheLastSummed)
{
    const HandTable table({ { 64, 9000, 0, 0 }, { 65, 1000, 0, 0 }, { 66, 1000, 0, 0 }, { 67, 9000, 0, 0 } });
    ShortfallFixCalc calc;
    calc.m_clientRetAge = 65;
    calc.rate = 0.0;
    EXPECT_EQ(calc.GetTotalShortfallAtRetirement(66, table.projection()), money(2000));
    EXPECT_EQ(calc.years, 1);
}

// The gross-up divides by 1 - tax / 100. A tax of 100 makes that divisor 0 and a tax of 150 makes
// it -0.5, which would turn a shortfall into a negative amount, so both must throw before a
// Currency is made.
TEST(ShortfallAtRetirement, ADistributionTaxOf100OrMoreIsRefusedNotConverted)
{
    const HandTable table({ { 65, 1000, 0, 0 } });
    for (double tax : { 100.0, 150.0 }) {
        ShortfallFixCalc calc;
        calc.m_clientRetAge = 65;
        calc.m_taxOnDistributions = tax;
        EXPECT_THROW(calc.GetTotalShortfallAtRetirement(70, table.projection()), AmountRangeException) << tax;
    }
}

// The saving at the end of each period is amount * rate / ((1 + rate)^n - 1): 5000 / 0.628895 =
// 7950.4575. Paying at the beginning earns one more period, so it is divided by 1.05 to 7571.8643.
// With no return that formula would be 0 / 0, and the amount is simply split over n * freq
// payments: 120000 / 120 = 1000, whatever the timing.
TEST(ShortfallFormulas, PeriodicSavingsAndPresentValues)
{
    struct Case
    {
        const char* name;
        double amount;
        double rate;
        std::int64_t n;
        std::int64_t freq;
        std::int64_t timing;
        double expected;
    };
    const Case cases[] = {
        { "end of period", 100000, 0.05, 10, 1, 0, 7950.4575 },
        { "beginning of period", 100000, 0.05, 10, 1, 1, 7571.8643 },
        { "no return, end", 120000, 0.0, 10, 12, 0, 1000 },
        { "no return, beginning", 120000, 0.0, 10, 12, 1, 1000 },
        { "a negative n gives a negative saving", 1000, 0.0, -5, 1, 0, -200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortfallFixCalc calc;
        calc.rate = c.rate;
        calc.n = c.n;
        calc.freq = c.freq;
        calc.timing = c.timing;
        EXPECT_EQ(calc.GetPeriodicSavingsAmount(money(c.amount)), money(c.expected));
    }
    // GetPV divides by (1 + rate)^n, so a negative n compounds forward: one year at 5 % makes
    // 105,000 of 100,000. A rate of -1 makes the base 0, and the division by 0 has to end in the
    // range exception.
    EXPECT_EQ(ShortfallFixCalc::GetPV(0.05, 10, money(100000)), money(61391.3254));
    EXPECT_EQ(ShortfallFixCalc::GetPV(0.05, -1, money(100000)), money(105000));
    EXPECT_THROW(ShortfallFixCalc::GetPV(-1.0, 2, money(100)), AmountRangeException);
}

TEST(ShortfallCaseEvaluation, BaseRowOnATableFixture)
{
    // Client 63 retiring at 65, shortfalls of 1,000 and goals of 50,000 from
    // 65 to 68, stop at 67; 6 % before and 4 % during retirement, 25 % tax
    // on earnings, savings at the beginning of each period.
    const HandTable table({ { 63, 0, 0, 0 },
        { 64, 0, 0, 0 },
        { 65, 1000, 50000, 0 },
        { 66, 1000, 50000, 0 },
        { 67, 1000, 50000, 0 },
        { 68, 1000, 50000, 0 } });
    // Only the members that evaluateCase needs are set here. The years n, the timing and the ages
    // usually come from the opening and from the inputs, and the distribution tax stays at its
    // initial value, so the shortfall is not grossed up.
    ShortfallFixCalc calc;
    calc.n = 2;
    calc.timing = 1;
    calc.m_clientRetAge = 65;
    calc.m_stopAge = 67;
    calc.m_taxOnEarnings = 25;
    // The 4 % values the deficits at retirement, 2886.0947. The 6 % is cut by the 25 % tax to 4.5
    // %, and at that rate two payments at the beginning of the year must grow to the shortfall:
    // 2886.0947 * 0.045 / 0.092025 / 1.045 = 1350.52.
    const ShortfallCase result = calc.evaluateCase(6, 4, table.projection());
    ASSERT_TRUE(result.computed);
    EXPECT_EQ(result.atRetirement, money(2886.0947));
    EXPECT_EQ(calc.total_rigoals, money(144304.7338));
    EXPECT_EQ(result.annual, money(1350.5199));
    EXPECT_EQ(calc::dollarText(result.annual.toDouble()), "$1,351");
    // The monthly and weekly amounts are worked out at their own period rate, 0.045 / 12 over 24
    // payments and 0.045 / 52 over 104, and are not the yearly amount divided. 1,350.52 / 12 would
    // show as $113 and not as $115.
    EXPECT_EQ(calc::dollarText(result.monthly.toDouble()), "$115");
    EXPECT_EQ(calc::dollarText(result.weekly.toDouble()), "$27");
    // The goal and the shortfall shown are today's values, taken back from retirement at the
    // after-tax 4.5 % over the two years: 144304.73 / 1.092025 = 132,144 and 2886.09 / 1.092025 =
    // 2,643. atRetirement keeps the value before this step.
    EXPECT_EQ(calc::dollarText(result.goal.toDouble()), "$132,144");
    EXPECT_EQ(calc::dollarText(result.surplus.toDouble()), "$0");
    EXPECT_EQ(calc::dollarText(result.shortfall.toDouble()), "$2,643");
    // The calculation ends on the yearly rate over the years to retirement,
    // holding the weekly amount last computed.
    EXPECT_EQ(calc.freq, 1);
    EXPECT_EQ(calc.nper, 2);
    EXPECT_DOUBLE_EQ(calc.rate, 0.045);
    EXPECT_EQ(calc.annual_savings, result.weekly);
}

// --- The opening ---------------------------------------------------------------------------

TEST(ShortfallOpening, ShiftedReturnsAreCappedAndFloored)
{
    struct Case
    {
        double before;
        double after;
        double plusBefore;
        double plusAfter;
        double minusBefore;
        double minusAfter;
    };
    const Case cases[] = {
        { 10.5, 2.5, 12, 5.5, 7.5, 0 },
        { 9.5, 9, 12, 12, 6.5, 6 },
        { 3, 1, 6, 4, 0, 0 },
    };
    // 10.5 + 3 = 13.5 is capped at 12, and 2.5 - 3 = -0.5 is raised to 0. Fractions survive here,
    // as in 9.5 - 3 = 6.5, unlike in the shifted runs, which cut each holding's return to a whole
    // number first.
    for (const Case& c : cases) {
        ShortfallFixCalc calc;
        calc.openShiftedReturns(c.before, c.after, 12);
        EXPECT_DOUBLE_EQ(calc.retPlus3BEFORE, c.plusBefore) << c.before;
        EXPECT_DOUBLE_EQ(calc.retPlus3AFTER, c.plusAfter) << c.after;
        EXPECT_DOUBLE_EQ(calc.retMinus3BEFORE, c.minusBefore) << c.before;
        EXPECT_DOUBLE_EQ(calc.retMinus3AFTER, c.minusAfter) << c.after;
    }
    ShortfallFixCalc calc;
    calc.openShiftedReturns(10.5, 2.5, 12);
    // The better and worse labels take their figures from the shifted members, so
    // openShiftedReturns has to come first, and the texts passed in are left empty. The base label
    // shows the texts it is given.
    EXPECT_EQ(calc.caseLabel(ShortfallFixCalc::BetterRow, {}, {}), "3% Better\n(12%, 5.5%)\n");
    EXPECT_EQ(calc.caseLabel(ShortfallFixCalc::BaseRow, "10.5%", "2.5%"), "BASE ESTIMATE\n(10.5%, 2.5%)\n");
    EXPECT_EQ(calc.caseLabel(ShortfallFixCalc::WorseRow, {}, {}), "3% Worse\n(7.5%, 0%)\n");
    EXPECT_EQ(
        ShortfallFixCalc::returnsNote(12), "* The returns are capped at a maximum return of 12% and a minimum of 0%.");
}

// n is the retirement age less the present age, except that equal ages give 1, so the savings
// formulas still have a period to divide by. A retirement age already passed keeps its negative
// count: 60 - 63 = -3.
TEST(ShortfallOpening, YearsUntilRetirementAndStopAge)
{
    struct Case
    {
        std::int64_t age;
        std::int64_t retAge;
        std::int64_t n;
    };
    for (const Case& c : { Case { 60, 67, 7 }, Case { 65, 65, 1 }, Case { 63, 60, -3 } }) {
        BenchPlan plan = couple_plan::couplePlan();
        plan.ages[0] = c.age;
        plan.rec(PlanRecord::gClient)["RetAge"] = Variant(c.retAge);
        plan.rec(PlanRecord::gClient)["RaisePercent"] = Variant(2.5);
        plan.rec(PlanRecord::gClient)["LifeExpectancy"] = Variant(std::int64_t { 95 });
        plan.rec(PlanRecord::gPlan)["SavingsSolverStopAge"] = Variant(std::int64_t { 80 });
        ShortfallFixCalc calc;
        // Opening writes to the plan as well as reading from it. The stored stop age of 80 is
        // replaced by the life expectancy of 95, which is also returned as text. Whoever needs the
        // old stop age has to read it before this call.
        EXPECT_EQ(calc.openPlanValues(plan), "95");
        EXPECT_EQ(calc.n, c.n) << c.age << " " << c.retAge;
        EXPECT_DOUBLE_EQ(calc.raiseR, 0.025);
        EXPECT_EQ(plan.field(PlanRecord::gPlan, "SavingsSolverStopAge"), Variant(std::int64_t { 95 }));
    }
}

// A rate may be stored as a number or as a display text with a percent sign, and both give the
// same plain text. Nothing stored, 0, 0.5 and a text without a number all fall back to the plan's
// effective tax after retirement, 22.5.
TEST(ShortfallOpening, TaxRatesReadBothStoredForms)
{
    struct Case
    {
        const char* name;
        Variant earnings;
        Variant distributions;
        const char* earningsText;
        const char* distributionsText;
    };
    const Case cases[] = {
        { "numbers", Variant(20.0), Variant(std::int64_t { 15 }), "20", "15" },
        { "display texts", Variant("25.0%"), Variant("12.5%"), "25", "12.5" },
        { "none stored", Variant(), Variant(std::int64_t { 0 }), "22.5", "22.5" },
        { "below a whole point", Variant(0.5), Variant("abc"), "22.5", "22.5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchPlan plan = couple_plan::couplePlan();
        plan.rec(PlanRecord::gPlan)["TaxesAfter_Effective"] = Variant(22.5);
        plan.rec(PlanRecord::gPlan)["SavingsSolverTax"] = c.earnings;
        plan.rec(PlanRecord::gPlan)["SavingsSolverTaxDist"] = c.distributions;
        ShortfallFixCalc calc;
        const auto texts = calc.openTaxRates(plan);
        EXPECT_EQ(texts.earnings, c.earningsText);
        EXPECT_EQ(texts.distributions, c.distributionsText);
        EXPECT_DOUBLE_EQ(calc.taxEarnings, Variant::leadingNumber(c.earningsText));
        EXPECT_DOUBLE_EQ(calc.taxDist, Variant::leadingNumber(c.distributionsText));
    }
}

// Members that the calculation reads before it sets them must start from known values.
// storedReturns has 13 places from the start, although two persons with six returns each fill only
// 12.
TEST(ShortfallOpening, ANewCalculationStartsFromItsInitialValues)
{
    const ShortfallFixCalc calc;
    EXPECT_DOUBLE_EQ(calc.sgrid1BaseZoom, 1.0);
    EXPECT_EQ(calc.storedReturns, std::vector<double>(13, 0.0));
    EXPECT_EQ(calc.sCol, nullptr);
    EXPECT_EQ(calc.n, 0);
    EXPECT_EQ(calc.annual_savings, Currency());
    EXPECT_EQ(calc.sgrid1BaseWidth, 0);
}

// --- Whole plans ---------------------------------------------------------------------------

// The plan's returns before and during retirement by holding, with fractions
// that the shifted runs cut off, one above the cap once shifted and one that
// the floor raises.
struct Returns
{
    // The same holding is named twice: the enum value reaches the plan's holdings, and the text is
    // the stem of the person record's columns, as in "Taxable_Return" and "Taxable_RetReturn". The
    // two must name the same holding.
    Holdings holdings;
    const char* column;
    double before;
    double after;
};
const Returns kReturns[] = {
    { Holdings::TaxDeferredQ, "TaxDeferredQ", 6.5, 4.5 },
    { Holdings::Taxable, "Taxable", 7.2, 10.5 },
    { Holdings::TaxFree, "TaxFree", 2.9, 3.0 },
};

// A plan that keeps a note of what the solver shows.
class RecordingSolver : public ShortfallFixCalc
{
public:
    // The lists only grow, across cases and across calls of performCalc. A test that calculates
    // twice has to clear a list before it checks what the second calculation added.
    std::vector<int> rows;
    std::vector<calc::RunResult> failures;
    std::vector<tools::ShortfallProblem> problems;

protected:
    void showCase(int row, const ShortfallCase&) override { rows.push_back(row); }
    void showRunFailure(const calc::RunResult& result) override { failures.push_back(result); }
    void showProblem(tools::ShortfallProblem problem) override { problems.push_back(problem); }
};

// A plan whose reads can be made to fail after the main window's run.
class FailingPlan : public BenchPlan
{
public:
    bool failGoal = false;
    // Only the read of RetGoal fails, and by an exception, not by a run outcome. That is the path
    // on which performCalc is left halfway, with a shifted run under way.
    Variant field(PlanRecord r, const QString& name) const override
    {
        if (failGoal && name == "RetGoal")
            throw KeyNotFoundException("the goal cannot be read");
        return BenchPlan::field(r, name);
    }
};

// Gives each test a couple's plan, a finished main run on it and an opened solver. The members are
// destroyed in reverse order, so mainRun goes before the host and the plan it was made with, and
// the seam guard goes last.
class SolverOnPlan : public ::testing::Test
{
protected:
    testing_support::SeamGuard seams;
    FailingPlan plan;
    calc::HeadlessWorksheetHost host;
    std::unique_ptr<calc::WorksheetCalc> mainRun;
    std::int64_t yearRows = 0;
    RecordingSolver solver;

    void SetUp() override
    {
        // The cast assigns the BenchPlan part alone, since couplePlan() returns a BenchPlan.
        // failGoal keeps its own value of false.
        static_cast<BenchPlan&>(plan) = couple_plan::couplePlan();
        // A goal the household cannot meet, so that every case has a shortfall.
        plan.rec(PlanRecord::gPlan)["RetGoal"] = Variant(190000.0);
        plan.rec(PlanRecord::gClient)["LifeExpectancy"] = Variant(std::int64_t { 95 });
        host.marks.menMatchDollar = host.marks.menContribDollar = true;
        host.marks.menTaxDollar = host.marks.menTaxFreeDollar = host.marks.menEnableRMDs = true;
        // All three person indexes get the same returns, while the plans shifted by hand change
        // only indexes 0 and 1. The person records below repeat these returns, so holdings and
        // records agree.
        for (int person = 0; person < 3; ++person)
            for (const Returns& r : kReturns)
                setReturns(plan, r.holdings, person, r.before, r.after);
        for (PlanRecord person : { PlanRecord::gClient, PlanRecord::gSpouse })
            for (const Returns& r : kReturns) {
                plan.rec(person)[QString::fromLatin1(r.column) + "_Return"] = Variant(r.before);
                plan.rec(person)[QString::fromLatin1(r.column) + "_RetReturn"] = Variant(r.after);
            }
        // The plan has to be complete before this run, because the base case is valued on its
        // table. The opening comes after it and sets n, which evaluated() takes from the solver.
        project();
        solver.openPlanValues(plan);
        solver.openShiftedReturns(6.25, 4.75, 12);
    }

    static void setReturns(BenchPlan& p, Holdings h, int person, double before, double after)
    {
        p.hold(h, person)["PreReturn"] = Variant(before);
        p.hold(h, person)["RetReturn"] = Variant(after);
    }

    // Makes a new main run from the plan as it stands. A test that changes the household calls it
    // again, and sources() picks up the new run because it reads mainRun and yearRows at each
    // call. A change made without this call reaches only the shifted runs.
    void project()
    {
        mainRun = std::make_unique<calc::WorksheetCalc>(plan, host);
        const calc::RunResult result = mainRun->CalcFuture();
        ASSERT_EQ(result.outcome, calc::RunOutcome::Completed);
        yearRows = mainRun->shownYears();
    }

    tools::ShortfallSources sources() const { return { plan, { mainRun->sVal, *mainRun->sCol, yearRows }, host, 12 }; }
    // The window's fields as texts. evaluated() repeats the timing, the stop age and the two taxes
    // as numbers, so a change here has to be made there too.
    static ShortfallInputs inputs() { return { "Beginning of Period", "95", "6.25", "4.75", "25", "15" }; }

    // A case evaluated on a projection with the solver's inputs.
    ShortfallCase evaluated(const ShortfallProjection& projection, double before, double after) const
    {
        // Works on an object of its own, so the members of the solver under test stay as
        // performCalc left them and can still be checked afterwards.
        ShortfallFixCalc fresh;
        fresh.n = solver.n;
        fresh.timing = 1;
        fresh.m_clientRetAge = 67;
        fresh.m_stopAge = 95;
        fresh.m_taxOnEarnings = 25;
        fresh.m_taxOnDistributions = 15;
        return fresh.evaluateCase(before, after, projection);
    }
    // The case a headless run of a plan with returns shifted by hand gives.
    ShortfallCase byHand(const BenchPlan& shiftedPlan, double before, double after)
    {
        BenchPlan copy = shiftedPlan;
        calc::WorksheetCalc run(copy, host);
        EXPECT_EQ(run.CalcFuture().outcome, calc::RunOutcome::Completed);
        // The year count is that of the main run, the same one that sources() hands to the solver,
        // so both sides sum over the same number of rows.
        return evaluated({ run.sVal, *run.sCol, yearRows }, before, after);
    }
};

void expectSameCase(const ShortfallCase& a, const ShortfallCase& b)
{
    EXPECT_EQ(a.computed, b.computed);
    EXPECT_EQ(a.atRetirement, b.atRetirement);
    EXPECT_EQ(a.goal, b.goal);
    EXPECT_EQ(a.surplus, b.surplus);
    EXPECT_EQ(a.shortfall, b.shortfall);
    EXPECT_EQ(a.weekly, b.weekly);
    EXPECT_EQ(a.monthly, b.monthly);
    EXPECT_EQ(a.annual, b.annual);
}

TEST_F(SolverOnPlan, ShiftedCasesProjectTheShiftedReturns)
{
    solver.performCalc(inputs(), sources());
    // The base case comes first, as it needs no new run, then the better and the worse one. The
    // order also decides which figures are left in the members at the end.
    EXPECT_EQ(solver.rows, (std::vector<int> { 3, 2, 4 }));
    const ShortfallCase& base = solver.caseOf(ShortfallFixCalc::BaseRow);
    const ShortfallCase& better = solver.caseOf(ShortfallFixCalc::BetterRow);
    const ShortfallCase& worse = solver.caseOf(ShortfallFixCalc::WorseRow);
    ASSERT_TRUE(base.computed && better.computed && worse.computed);
    // Without a shortfall in the base case the comparisons below would mean nothing, since the
    // better case could not come out lower than 0.
    ASSERT_GT(base.atRetirement, Currency());

    // Each return cut to a whole number, shifted, capped at 12 and floored at
    // 0 (6.5 runs at 9 and 3, 10.5 at 12 and 7, 2.9 at 5 and 0); the
    // non-qualified holdings keep theirs.
    BenchPlan plus = plan;
    BenchPlan minus = plan;
    for (int person = 0; person < 2; ++person) {
        // The returns that the note above leaves out follow the same steps: 4.5 is cut to 4 and
        // runs at 7 and 1, 7.2 is cut to 7 and runs at 10 and 4, and 3.0 runs at 6 and 0.
        setReturns(plus, Holdings::TaxDeferredQ, person, 9, 7);
        setReturns(plus, Holdings::Taxable, person, 10, 12);
        setReturns(plus, Holdings::TaxFree, person, 5, 6);
        setReturns(minus, Holdings::TaxDeferredQ, person, 3, 1);
        setReturns(minus, Holdings::Taxable, person, 4, 7);
        setReturns(minus, Holdings::TaxFree, person, 0, 0);
    }
    // Two kinds of shifted return meet here. The projection runs on the holdings' returns cut to
    // whole numbers, while the case is valued at the solver's own pair with its fractions: 6.25
    // and 4.75 become 9.25 and 7.75, or 3.25 and 1.75.
    expectSameCase(better, byHand(plus, solver.retPlus3BEFORE, solver.retPlus3AFTER));
    expectSameCase(worse, byHand(minus, solver.retMinus3BEFORE, solver.retMinus3AFTER));
    EXPECT_LT(better.atRetirement, base.atRetirement);
    EXPECT_GT(worse.atRetirement, base.atRetirement);

    // Not the plan's own projection valued at other rates.
    EXPECT_NE(evaluated(sources().projection, solver.retPlus3BEFORE, solver.retPlus3AFTER).annual, better.annual);
    EXPECT_NE(evaluated(sources().projection, solver.retMinus3BEFORE, solver.retMinus3AFTER).annual, worse.annual);

    // The members end on the worse case, as the calculation leaves them.
    EXPECT_EQ(solver.freq, 1);
    EXPECT_EQ(solver.nper, solver.n);
    EXPECT_EQ(solver.total_shortfall, worse.atRetirement);
    EXPECT_EQ(solver.annual_savings, worse.weekly);
}

TEST_F(SolverOnPlan, ACalculationChangesNothingOfThePlanEvenWhenAShiftedRunFails)
{
    // Both copies are taken before the first calculation, so the plan and the main run's table are
    // compared with their state at the opening, after both calculations.
    const BenchPlan before = plan;
    const calc::ProjectionTable table = mainRun->sVal;
    const auto expectUnchanged = [&] {
        for (std::size_t r = 0; r < before.records.size(); ++r)
            EXPECT_EQ(plan.records[r], before.records[r]) << r;
        for (std::size_t h = 0; h < before.holdings.size(); ++h)
            EXPECT_EQ(plan.holdings[h], before.holdings[h]) << h;
        EXPECT_EQ(plan.rbd[0], before.rbd[0]);
        EXPECT_EQ(plan.noPenalty[1], before.noPenalty[1]);
        EXPECT_EQ(plan.minAge, before.minAge);
        EXPECT_EQ(plan.retirement.first2RetireRow, before.retirement.first2RetireRow);
        EXPECT_EQ(plan.retirement.first2RetireYear, before.retirement.first2RetireYear);
        // lastRow() and lastColumn() are indexes and not counts, hence <=, and row 0 and column 0
        // are compared too. ASSERT_EQ leaves the lambda at the first difference, so that one
        // changed table does not report every cell.
        for (std::int64_t row = 0; row <= table.lastRow(); ++row)
            for (std::int64_t col = 0; col <= table.lastColumn(); ++col)
                ASSERT_EQ(mainRun->sVal.value(row, col), table.value(row, col)) << row << " " << col;
    };

    solver.performCalc(inputs(), sources());
    expectUnchanged();

    plan.failGoal = true;
    EXPECT_THROW(solver.performCalc(inputs(), sources()), KeyNotFoundException);
    plan.failGoal = false;
    expectUnchanged();
    // The base case was shown and the returns saved before the failing run.
    EXPECT_TRUE(solver.caseOf(ShortfallFixCalc::BaseRow).computed);
    // Index 2 is the client's Taxable return before retirement, as the plan has it and not
    // shifted.
    EXPECT_DOUBLE_EQ(solver.storedReturns[2], 7.2);
}

TEST_F(SolverOnPlan, StoredReturnsHoldEachPersonsSixReturns)
{
    solver.performCalc(inputs(), sources());
    // For each person the order is TaxDeferredQ, Taxable, TaxFree, each with the return before and
    // then during retirement. They are the plan's own values with their fractions, neither cut nor
    // shifted. The 13th place stays 0.
    const std::vector<double> couple = { 6.5, 4.5, 7.2, 10.5, 2.9, 3.0, 6.5, 4.5, 7.2, 10.5, 2.9, 3.0, 0 };
    EXPECT_EQ(solver.storedReturns, couple);

    // Without the spouse and the spouse's Social Security and pension the household is a single
    // person. The main run has to be repeated, as its table still describes the couple. In the
    // result the second person's six places stay 0, which also shows that the client comes first.
    plan.records[static_cast<std::size_t>(PlanRecord::gSpouse)].reset();
    plan.records[static_cast<std::size_t>(PlanRecord::gSocSec1)].reset();
    plan.records[static_cast<std::size_t>(PlanRecord::gPension1)].reset();
    project();
    RecordingSolver single;
    single.openPlanValues(plan);
    single.performCalc(inputs(), sources());
    EXPECT_EQ(single.storedReturns, std::vector<double>({ 6.5, 4.5, 7.2, 10.5, 2.9, 3.0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_TRUE(single.caseOf(ShortfallFixCalc::BetterRow).computed);
}

TEST_F(SolverOnPlan, TimingIsTheEndOfPeriodOnlyForThatText)
{
    struct Case
    {
        const char* text;
        std::int64_t timing;
    };
    // Blanks around the text and its case are ignored, so "  end of period " gives 0. Any other
    // wording here, even "End of the Period", counts as the beginning, 1.
    for (const Case& c : { Case { "Beginning of Period", 1 },
             Case { "  end of period ", 0 },
             Case { "End of Period", 0 },
             Case { "End of the Period", 1 } }) {
        ShortfallInputs in = inputs();
        in.timing = c.text;
        solver.performCalc(in, sources());
        EXPECT_EQ(solver.timing, c.timing) << c.text;
    }
}

TEST_F(SolverOnPlan, ADistributionTaxOf100OrMoreEmptiesEveryCaseAndSaysSo)
{
    ShortfallInputs in = inputs();
    in.taxOnDistributions = "100";
    // The exception that GetTotalShortfallAtRetirement throws for such a tax does not leave
    // performCalc. Each of the three cases is still shown, but empty, and the problem is reported
    // once and not once for each case.
    solver.performCalc(in, sources());
    EXPECT_EQ(solver.rows, (std::vector<int> { 3, 2, 4 }));
    for (int row : { 2, 3, 4 })
        EXPECT_FALSE(solver.caseOf(row).computed) << row;
    EXPECT_EQ(
        solver.problems, std::vector<tools::ShortfallProblem> { tools::ShortfallProblem::DistributionTaxTooHigh });

    // A rate below 100 works again.
    solver.problems.clear();
    solver.performCalc(inputs(), sources());
    EXPECT_TRUE(solver.caseOf(ShortfallFixCalc::BaseRow).computed);
    EXPECT_TRUE(solver.problems.empty());
}

TEST_F(SolverOnPlan, AFailedShiftedRunEmptiesItsCaseAndIsReported)
{
    // A goal no Currency can hold: the main window's run has failed already,
    // and the solver's runs fail the same way.
    solver.performCalc(inputs(), sources());
    // The goal changes after the main run, and project() is not called again. The base case is
    // therefore still computed from the old table, while both shifted runs read the new goal, end
    // with a failed outcome and are reported one by one.
    plan.rec(PlanRecord::gPlan)["RetGoal"] = Variant(1e300);
    solver.performCalc(inputs(), sources());
    EXPECT_TRUE(solver.caseOf(ShortfallFixCalc::BaseRow).computed);
    EXPECT_FALSE(solver.caseOf(ShortfallFixCalc::BetterRow).computed);
    EXPECT_FALSE(solver.caseOf(ShortfallFixCalc::WorseRow).computed);
    ASSERT_EQ(solver.failures.size(), 2u);
    EXPECT_EQ(solver.failures[0].outcome, calc::RunOutcome::ValueOutOfRange);
}

// --- OK ------------------------------------------------------------------------------------

TEST_F(SolverOnPlan, OKStoresNumbersAndTheBaseCasesAnnualAmount)
{
    solver.rememberStoredInputs(plan);
    solver.performCalc(inputs(), sources());
    ShortfallInputs in = inputs();
    // The text is read as a leading whole number: the blank is skipped and .9 is dropped, not
    // rounded up, so 85 is stored. An empty text, tried below, stores 0.
    in.stopAge = " 85.9";
    solver.storeInputs(plan, in);
    const auto stored = [&](const char* column) { return plan.field(PlanRecord::gPlan, column); };
    EXPECT_EQ(stored("SavingsSolverStopAge"), Variant(std::int64_t { 85 }));
    EXPECT_EQ(stored("SavingsSolverAmount"), Variant(solver.caseOf(ShortfallFixCalc::BaseRow).annual));
    EXPECT_NE(stored("SavingsSolverAmount"), Variant(solver.annual_savings)); // the worse case's weekly amount
    EXPECT_EQ(stored("SavingsSolverReturn"), Variant(6.25));
    EXPECT_EQ(stored("SavingsSolverTax"), Variant(25.0));
    EXPECT_EQ(stored("SavingsSolverTaxDist"), Variant(15.0));
    in.stopAge.clear();
    solver.storeInputs(plan, in);
    EXPECT_EQ(stored("SavingsSolverStopAge"), Variant(std::int64_t { 0 }));
}

TEST_F(SolverOnPlan, OKReportsAChangeOnlyWhenAStoredValueDiffers)
{
    solver.performCalc(inputs(), sources());
    const Currency annual = solver.caseOf(ShortfallFixCalc::BaseRow).annual;
    auto& planFields = plan.rec(PlanRecord::gPlan);
    // Puts a complete set of stored values in place that matches what OK will write, apart from
    // the stop age and the tax passed in. The answer then depends on these two alone.
    const auto storeOver = [&](Variant stopAge, Variant tax) {
        planFields["SavingsSolverStopAge"] = stopAge;
        planFields["SavingsSolverAmount"] = Variant(annual);
        planFields["SavingsSolverReturn"] = Variant(6.25);
        planFields["SavingsSolverTax"] = tax;
        planFields["SavingsSolverTaxDist"] = Variant(std::int64_t { 15 });
        // This has to come before the opening. Taken afterwards, a stored stop age of 90 would
        // already read 95 and the change would go unnoticed.
        solver.rememberStoredInputs(plan);
        // The opening replaces the stop age with the life expectancy.
        solver.openPlanValues(plan);
        return solver.storeInputs(plan, inputs());
    };
    EXPECT_FALSE(storeOver(Variant(std::int64_t { 95 }), Variant(std::int64_t { 25 })));
    EXPECT_TRUE(storeOver(Variant(std::int64_t { 90 }), Variant(std::int64_t { 25 })));
    // A whole number 25 equals the 25.0 that OK writes, so the first call reports no change. The
    // text "25.0%" means the same rate but is stored in another form, and that counts as a change.
    EXPECT_TRUE(storeOver(Variant(std::int64_t { 95 }), Variant("25.0%")));
    EXPECT_TRUE(storeOver(Variant(std::int64_t { 95 }), Variant(20.0)));
}

} // namespace
