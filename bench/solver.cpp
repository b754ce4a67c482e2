// One full solve of the added-savings solver on the benchmark couple (60 and
// 58, to age 100), without a window: the main window's projection of the
// plan, then the calculation, which values the base case on it and runs the
// engine twice more for the cases with returns 3 points better and worse.
// Against three plain projection runs of the same plan.
#include "calc/engine/WorksheetCalc.h"
#include "platform/Seams.h"
#include "support/CouplePlan.h" // tests/support
#include "tools/ShortfallFixCalc.h"

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

class FixedClock : public platform::Clock
{
public:
    QDateTime now() const override { return m_now; }

private:
    QDateTime m_now { QDate(2026, 6, 15), QTime(10, 0) };
};

struct Couple
{
    couple_plan::BenchPlan plan = couple_plan::couplePlan();
    calc::HeadlessWorksheetHost host;

    Couple()
    {
        // A goal the household cannot meet, so that every case has savings to find.
        plan.rec(calc::PlanRecord::gPlan)["RetGoal"] = Variant(190000.0);
        plan.rec(calc::PlanRecord::gClient)["LifeExpectancy"] = Variant(std::int64_t { 95 });
        host.marks.menMatchDollar = host.marks.menContribDollar = true;
        host.marks.menTaxDollar = host.marks.menTaxFreeDollar = host.marks.menEnableRMDs = true;
    }
};

void fullSolve(benchmark::State& state)
{
    platform::setClock(std::make_shared<FixedClock>());
    Couple couple;
    calc::WorksheetCalc mainWindow(couple.plan, couple.host);
    tools::ShortfallFixCalc solver;
    solver.openPlanValues(couple.plan);
    solver.openShiftedReturns(6.0, 4.5, 12);
    const tools::ShortfallInputs inputs { "Beginning of Period", "95", "6", "4.5", "25", "15" };
    for (auto _ : state) {
        const calc::RunResult run = mainWindow.CalcFuture();
        const tools::ShortfallSources sources {
            couple.plan, { mainWindow.sVal, *mainWindow.sCol, run.lastRow }, couple.host, 12
        };
        solver.performCalc(inputs, sources);
        benchmark::DoNotOptimize(solver.total_shortfall);
    }
    if (!solver.caseOf(tools::ShortfallFixCalc::WorseRow).computed)
        state.SkipWithError("the worse case was not computed");
    platform::setClock(nullptr);
}
BENCHMARK(fullSolve)->Unit(benchmark::kMicrosecond);

// The floor: three runs of the engine on the same plan.
void threeProjections(benchmark::State& state)
{
    platform::setClock(std::make_shared<FixedClock>());
    Couple couple;
    calc::WorksheetCalc engine(couple.plan, couple.host);
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            calc::RunResult result = engine.CalcFuture();
            benchmark::DoNotOptimize(result);
        }
    }
    platform::setClock(nullptr);
}
BENCHMARK(threeProjections)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
