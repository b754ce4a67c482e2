// Cell access of the projection engine: by resolved column and by key.
#include "calc/engine/WorksheetCalc.h"

#include <benchmark/benchmark.h>

namespace {

// A couple's plan with nothing in it: the cell benchmarks read no records.
class EmptyPlan : public calc::PlanAccess
{
public:
    // No record is nil, so the spouse's count as present too. Every read gives zero and every
    // setter drops its value, so nothing carries over from one call to another.
    bool isNil(calc::PlanRecord) const override { return false; }
    Variant field(calc::PlanRecord, const QString&) const override { return Variant(0.0); }
    void setField(calc::PlanRecord, const QString&, const Variant&) override { }
    Variant holdingField(calc::Holdings, int, const QString&) const override { return Variant(0.0); }
    void setHoldingField(calc::Holdings, int, const QString&, const Variant&) override { }
    double Match(int) const override { return 0; }
    std::int64_t gAge(int) const override { return 0; }
    std::int64_t NoPenaltyYear(int) const override { return 0; }
    std::int64_t RBDYear(int) const override { return 0; }
    std::int64_t first2RetireRow() const override { return 0; }
    std::int64_t first2RetireYear() const override { return 0; }
    std::int64_t MinAge() const override { return 0; }
    void setPersonYears(int, std::int64_t, std::int64_t) override { }
    void setMinAge(std::int64_t) override { }
    void setRetirement(const calc::RetirementRows&) override { }
    void setHelpIndex(int) override { }
    double series(calc::AgeSeries, std::int64_t) const override { return 0; }
};

// Members are constructed in the order they are declared: plan and host have to stand before
// `calc`, which is initialised with them.
struct Engine
{
    EmptyPlan plan;
    calc::HeadlessWorksheetHost host;
    calc::WorksheetCalc calc { plan, host };
    Engine()
    {
        calc.setupProjectionColumns();
        // 100 is also the last row both loops below go to; change them together.
        calc.sVal.resize(100, calc.standardColumnCount());
    }
};

// One item is a read of one column and a write to another in the same row. The column read is
// never written, so the values stay the same from pass to pass.
void cellByColumn(benchmark::State& state)
{
    Engine e;
    for (auto _ : state) {
        for (std::int64_t row = 1; row <= 100; ++row)
            e.calc.setCell(row, calc::Col::tdBal0, e.calc.cell(row, calc::Col::taxBal0) + 1.0);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(cellByColumn);

void getOrZeroByKey(benchmark::State& state)
{
    Engine e;
    // Made once outside the loop, so the timing holds the lookup by key and not the building of a
    // string.
    const QString key = QStringLiteral("rmd0");
    for (auto _ : state) {
        double sum = 0;
        for (std::int64_t row = 1; row <= 100; ++row)
            sum += e.calc.GetOrZero(row, key);
        // Keeps the sum in use; otherwise the compiler could drop the reads.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(getOrZeroByKey);

} // namespace

// The library's own main serves here, as these benchmarks create no Qt application.
BENCHMARK_MAIN();
