#include "engine_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

// Plan values a run cannot hold stop the run like its other failures, name
// the value by its captions and never leave a number that is not finite in
// the table or the records; extreme stored ages and balances run without
// undefined behaviour.

using namespace engine_test;
using calc::Holdings;
using calc::PlanRecord;
using calc::RunOutcome;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// A couple aged 60 and 58 (clock 15 June 2026), retiring at 67, with money in
// the qualified and taxable holdings.
class PlanValueRangeTest : public EngineTest
{
protected:
    void SetUp() override
    {
        plainPlan();
        plan.ages[0] = 60;
        plan.ages[1] = 58;
        client()["BirthYear"] = Variant(std::int64_t { 1966 });
        spouse()["BirthYear"] = Variant(std::int64_t { 1968 });
        client()["RetAge"] = Variant(std::int64_t { 67 });
        spouse()["RetAge"] = Variant(std::int64_t { 67 });
        planRec()["RetGoal"] = Variant(40000.0);
        for (int p = 0; p < 2; ++p) {
            q(p)["BalanceStart"] = Variant(100000.0);
            q(p)["PreReturn"] = Variant(5.0);
            q(p)["RetReturn"] = Variant(4.0);
            taxable(p)["BalanceStart"] = Variant(50000.0);
            taxable(p)["PreReturn"] = Variant(3.0);
        }
    }

    // The plan of SetUp again, nothing of an earlier case left in it.
    void freshPlan()
    {
        plan = MemoryPlan();
        SetUp();
    }
    // Every cell of the table is a finite number.
    bool tableFinite() const
    {
        for (std::int64_t r = 0; r <= calc.sVal.lastRow(); ++r)
            for (std::int64_t c = 0; c <= calc.sVal.lastColumn(); ++c)
                if (!std::isfinite(calc.sVal.value(r, c)))
                    return false;
        return true;
    }
    // Every holding's balance written back by the run is a finite number.
    bool balancesFinite()
    {
        for (Holdings h : { Holdings::TaxDeferredQ, Holdings::TaxDeferredNQ, Holdings::Taxable, Holdings::TaxFree })
            for (int p = 0; p < 2; ++p)
                if (!std::isfinite(plan.hold(h, p)["BalanceProjected"].toDouble()))
                    return false;
        return true;
    }
};

struct PoisonCase
{
    const char* name;
    std::function<void()> poison;
    const char* named;
};

TEST_F(PlanValueRangeTest, APoisonValueStopsTheRunAndIsNamedByItsCaptions)
{
    const PoisonCase cases[] = {
        // A rate whose growth is infinite: met only in the run.
        { "huge return",
            [this] { q(0)["PreReturn"] = Variant(1e308); },
            R"("Pre-Retire Return" (Client, Tax-Deferred Investments, Qualified))" },
        // An amount beyond what a Currency holds: met before the run.
        { "balance beyond amounts",
            [this] { taxable(1)["BalanceStart"] = Variant(9e15); },
            R"("Current Balance" (Spouse, Taxable Investments))" },
        // An amount that can be held but grows out of range within the run.
        { "balance growing out of range",
            [this] { q(1)["BalanceStart"] = Variant(9e14); },
            R"("Current Balance" (Spouse, Tax-Deferred Investments, Qualified))" },
        // With a retirement age far away, a contribution that is infinite in
        // every working year: no infinite cell may complete the run.
        { "infinite contribution years",
            [this] {
                client()["RetAge"] = Variant(1e308);
                nq(0)["Contrib"] = Variant(1e308);
            },
            R"("Annual Contribution" (Client, Tax-Deferred Investments, Non-Qualified))" },
        { "NaN inflation",
            [this] { planRec()["Inflation"] = Variant(kNaN); },
            R"("Annual Inflation Rate" (General Retirement Information))" },
        { "infinite job income",
            [this] { spouse()["JobIncome"] = Variant(-kInf); },
            R"("Annual Job Income" (Spouse))" },
        { "huge pension rise",
            [this] {
                plan.rec(PlanRecord::gPension0)["AnnualStart"] = Variant(20000.0);
                plan.rec(PlanRecord::gPension0)["COLA_Before"] = Variant(1e200);
            },
            R"("COLA before the start age" (Client, Pension or Defined Benefit))" },
    };
    for (const PoisonCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlan();
        c.poison();
        host.calls.clear();
        seams.presenter->shown.clear();

        const calc::RunResult result = calc.CalcFuture();

        EXPECT_EQ(result.outcome, RunOutcome::ValueOutOfRange);
        EXPECT_EQ(result.value, QString::fromUtf8(c.named));
        EXPECT_TRUE(tableFinite());
        EXPECT_TRUE(balancesFinite());
        // The grids and graphs keep the previous results.
        EXPECT_TRUE(host.calls.empty());

        // The message names the value; no error report is offered.
        calc::showRunFailure(result);
        ASSERT_EQ(seams.presenter->shown.size(), 1u);
        EXPECT_EQ(seams.presenter->shown[0].title, QStringLiteral("Value Out of Range"));
        EXPECT_TRUE(seams.presenter->shown[0].text.contains(QString::fromUtf8(c.named)));
        EXPECT_TRUE(seams.reporter->reports.empty());
    }
}

TEST_F(PlanValueRangeTest, TheRunAfterACorrectedValueCompletes)
{
    q(0)["PreReturn"] = Variant(1e308);
    ASSERT_EQ(calc.CalcFuture().outcome, RunOutcome::ValueOutOfRange);
    q(0)["PreReturn"] = Variant(5.0);
    EXPECT_EQ(calc.CalcFuture().outcome, RunOutcome::Completed);
    EXPECT_TRUE(tableFinite());
}

TEST(ProjectionTableCells, ANumberThatIsNotFiniteIsRefusedAndTheCellKept)
{
    calc::ProjectionTable table;
    table.resize(2, 2);
    table.set(1, 1, 5.0);
    for (double bad : { kInf, -kInf, kNaN }) {
        EXPECT_THROW(table.set(1, 1, bad), OutOfBoundsException);
        EXPECT_THROW(table.setInside(1, 1, bad), OutOfBoundsException);
    }
    EXPECT_EQ(table.value(1, 1), 5.0);
    // A bound beyond any table is refused, not counted past 64 bits.
    EXPECT_THROW(table.resize(kMax, 2), OutOfBoundsException);
    EXPECT_EQ(table.lastRow(), 2);
}

// Stored ages at the ends of 64 bits and balances that are not numbers run
// without overflow (the sanitizers of the test build watch every step): the
// ages are held to three digits, the balances stop the run as out of range.
TEST_F(PlanValueRangeTest, ExtremeStoredAgesAndBalancesRunWithoutUndefinedBehaviour)
{
    const struct
    {
        const char* name;
        std::function<void()> set;
        RunOutcome outcome;
    } cases[] = {
        { "lowest retirement age", [this] { client()["RetAge"] = Variant(kMin); }, RunOutcome::Completed },
        // The spouse's retirement beyond the table comes after the client's inside it.
        { "highest retirement age", [this] { spouse()["RetAge"] = Variant(kMax); }, RunOutcome::Completed },
        // Both retirements beyond the table: every row a working year.
        { "highest retirement ages",
            [this] {
                client()["RetAge"] = Variant(kMax);
                spouse()["RetAge"] = Variant(kMax);
            },
            RunOutcome::EndedEarly },
        { "lowest pension start",
            [this] { plan.rec(PlanRecord::gPension0)["StartAge"] = Variant(kMin); },
            RunOutcome::Completed },
        { "highest benefit start and stop",
            [this] {
                plan.rec(PlanRecord::gSocSec1)["StartAge"] = Variant(kMax);
                plan.rec(PlanRecord::gSocSec1)["StopAge"] = Variant(kMin);
            },
            RunOutcome::Completed },
        // An end age beyond the schedules' ages is the run's out-of-bounds failure.
        { "highest end age", [this] { planRec()["EndIllustrationAge"] = Variant(kMax); }, RunOutcome::OutOfBounds },
        { "NaN start balance", [this] { taxable(0)["BalanceStart"] = Variant(kNaN); }, RunOutcome::ValueOutOfRange },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlan();
        c.set();
        EXPECT_EQ(calc.CalcFuture().outcome, c.outcome);
        EXPECT_TRUE(tableFinite());
    }
}

TEST(OverdrawnBalances, AreThoseOfADollarOrMoreBelowZeroAndNeverNaN)
{
    const struct
    {
        double balance;
        bool overdrawn;
    } cases[] = {
        { -1.0, true },
        { -0.99, false },
        { 0.0, false },
        { -1e300, true },
        { 1e300, false },
        { -kInf, true },
        { kNaN, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::overdrawn(c.balance), c.overdrawn) << c.balance;
}

} // namespace
