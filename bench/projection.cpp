// Full projection runs of a couple aged 60 and 58 to age 100 (43 rows,
// working and distribution years) without a window: on the benchmark's plan
// in memory, and on a client file written through the record factories and
// loaded as the program loads it, read through the module globals. Against a
// bare loop writing the same number of cells. Each run benchmark also counts
// the allocations a run makes once the plan has run once: there must be none.
#include "bench_seams.h"
#include "calc/engine/GlobalPlanAccess.h"
#include "calc/engine/WorksheetCalc.h"
#include "calc/engine/couple_file_fixture.h" // tests/calc/engine
#include "platform/Seams.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// Every allocation of the process is counted, Qt's (which go to malloc
// directly) as well as the C++ ones (operator new calls malloc): the C
// library's allocator is wrapped.
namespace {
std::atomic<long> g_allocations { 0 };
}

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : ENOMEM;
}
}

namespace {

using Fields = QHash<QString, Variant>;

using bench_seams::FixedClock;
using bench_seams::TempFolders;

// A couple's plan held in memory: the records and holdings as fields by
// name, in arrays by record and by holding, and the module globals as plain
// values.
class BenchPlan : public calc::PlanAccess
{
public:
    std::array<std::optional<Fields>, 8> records;
    std::array<Fields, 12> holdings; // [holding * 3 + person]
    std::vector<double> schedule = std::vector<double>(201, 0.0);
    std::int64_t ages[2] = { 60, 58 };
    std::int64_t rbd[2] = { 0, 0 };
    std::int64_t noPenalty[2] = { 0, 0 };
    std::int64_t minAge = 0;
    calc::RetirementRows retirement;

    Fields& rec(calc::PlanRecord r)
    {
        auto& slot = records[static_cast<std::size_t>(r)];
        if (!slot)
            slot.emplace();
        return *slot;
    }
    Fields& hold(calc::Holdings h, int p)
    {
        return holdings[static_cast<std::size_t>(h) * 3 + static_cast<std::size_t>(p)];
    }

    bool isNil(calc::PlanRecord r) const override { return !records[static_cast<std::size_t>(r)]; }
    Variant field(calc::PlanRecord r, const QString& name) const override
    {
        return records[static_cast<std::size_t>(r)]->value(name);
    }
    void setField(calc::PlanRecord r, const QString& name, const Variant& v) override { rec(r)[name] = v; }
    Variant holdingField(calc::Holdings h, int p, const QString& name) const override
    {
        return holdings[static_cast<std::size_t>(h) * 3 + static_cast<std::size_t>(p)].value(name);
    }
    void setHoldingField(calc::Holdings h, int p, const QString& name, const Variant& v) override
    {
        hold(h, p)[name] = v;
    }
    double Match(int) const override { return 3000; }
    std::int64_t gAge(int p) const override { return ages[p]; }
    std::int64_t NoPenaltyYear(int p) const override { return noPenalty[p]; }
    std::int64_t RBDYear(int p) const override { return rbd[p]; }
    std::int64_t first2RetireRow() const override { return retirement.first2RetireRow; }
    std::int64_t first2RetireYear() const override { return retirement.first2RetireYear; }
    std::int64_t MinAge() const override { return minAge; }
    void setPersonYears(int p, std::int64_t r, std::int64_t n) override
    {
        rbd[p] = r;
        noPenalty[p] = n;
    }
    void setMinAge(std::int64_t age) override { minAge = age; }
    void setRetirement(const calc::RetirementRows& rows) override { retirement = rows; }
    void setHelpIndex(int) override { }
    double series(calc::AgeSeries, std::int64_t age) const override
    {
        return schedule.at(static_cast<std::size_t>(age));
    }
    std::span<const double> seriesValues(calc::AgeSeries) const override { return schedule; }
};

BenchPlan couplePlan()
{
    using calc::PlanRecord;
    BenchPlan plan;
    plan.rec(PlanRecord::gPlan) = Fields { { "EndIllustrationAge", Variant(std::int64_t { 100 }) },
        { "RetGoal", Variant(80000.0) },
        { "Inflation", Variant(3.0) },
        { "TaxesBefore_Effective", Variant(22.0) },
        { "TaxesAfter_Effective", Variant(18.0) } };
    for (PlanRecord r : { PlanRecord::gClient, PlanRecord::gSpouse })
        plan.rec(r) = Fields { { "JobIncome", Variant(90000.0) },
            { "RetAge", Variant(std::int64_t { 67 }) },
            { "RaisePercent", Variant(2.0) },
            { "BirthYear", Variant(std::int64_t { 1966 }) },
            { "Birthmonth", Variant(std::int64_t { 3 }) },
            { "Birthday", Variant(std::int64_t { 4 }) } };
    plan.rec(PlanRecord::gSpouse)["BirthYear"] = Variant(std::int64_t { 1968 });
    plan.rec(PlanRecord::gSettings)
        = Fields { { "MatchDP", Variant("DOL") }, { "DisableEarlyDist", Variant(std::int64_t { 0 }) } };
    for (PlanRecord r : { PlanRecord::gSocSec0, PlanRecord::gSocSec1 })
        plan.rec(r) = Fields { { "SSNPercent", Variant(std::int64_t { 0 }) },
            { "StartAge", Variant(std::int64_t { 67 }) },
            { "StopAge", Variant(std::int64_t { 120 }) },
            { "AnnualStart", Variant(30000.0) },
            { "COLA", Variant(2.5) },
            { "EnableTaxes", Variant(std::int64_t { 1 }) } };
    for (PlanRecord r : { PlanRecord::gPension0, PlanRecord::gPension1 })
        plan.rec(r) = Fields { { "StartAge", Variant(std::int64_t { 65 }) },
            { "StopAge", Variant(std::int64_t { 120 }) },
            { "AnnualStart", Variant(12000.0) },
            { "EnableTaxes", Variant(std::int64_t { 1 }) },
            { "COLA_Before", Variant(1.0) },
            { "COLA_After", Variant(2.0) } };
    for (calc::Holdings h : { calc::Holdings::TaxDeferredQ,
             calc::Holdings::TaxDeferredNQ,
             calc::Holdings::Taxable,
             calc::Holdings::TaxFree })
        for (int p = 0; p < 3; ++p)
            plan.hold(h, p) = Fields { { "BalanceProjected", Variant(0.0) },
                { "BalanceStart", Variant(150000.0) },
                { "PreReturn", Variant(6.0) },
                { "RetReturn", Variant(4.5) },
                { "Contrib", Variant(5000.0) },
                { "CostBasis", Variant(50000.0) },
                { "MaxWithdrawal", Variant(100.0) } };
    plan.schedule[62] = 20000; // a special expense any money may pay
    return plan;
}

// Times the engine's runs. The first run may allocate; ten more, counted
// outside the timing (the benchmark's own loop allocates), must not.
void timeRuns(benchmark::State& state, calc::WorksheetCalc& engine)
{
    const calc::RunResult first = engine.CalcFuture();
    if (first.outcome != calc::RunOutcome::Completed) {
        state.SkipWithError("the run did not complete");
        return;
    }
    constexpr int kCounted = 10;
    const long before = g_allocations.load();
    for (int i = 0; i < kCounted; ++i)
        engine.CalcFuture();
    const long allocations = g_allocations.load() - before;
    for (auto _ : state) {
        calc::RunResult result = engine.CalcFuture();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = static_cast<double>(first.lastRow);
    state.counters["allocs/run"] = static_cast<double>(allocations) / kCounted;
    if (allocations != 0)
        state.SkipWithError("a run allocated after the plan's first run");
}

void fullProjection(benchmark::State& state)
{
    platform::setClock(std::make_shared<FixedClock>());
    BenchPlan plan = couplePlan();
    calc::HeadlessWorksheetHost host;
    host.marks.menMatchDollar = host.marks.menContribDollar = true;
    host.marks.menTaxDollar = host.marks.menTaxFreeDollar = host.marks.menEnableRMDs = true;
    calc::WorksheetCalc engine(plan, host);
    timeRuns(state, engine);
    platform::setClock(nullptr);
}
BENCHMARK(fullProjection)->Unit(benchmark::kMicrosecond);

// The real path: the couple's client file opened and loaded by the plan
// loader, read through the module globals.
void loadedFileProjection(benchmark::State& state)
{
    platform::setClock(std::make_shared<FixedClock>());
    const auto folders = std::make_shared<TempFolders>();
    platform::setFolders(folders);
    couple_file::prepareAppData();
    const QString file = QDir(folders->documents()).filePath(QStringLiteral("couple.kx8"));
    calc::HeadlessWorksheetHost host;
    if (!couple_file::writeCoupleFile(file) || !couple_file::openCoupleFile(file, host)) {
        state.SkipWithError("the client file could not be written or loaded");
    } else {
        calc::GlobalPlanAccess plan;
        calc::WorksheetCalc engine(plan, host);
        timeRuns(state, engine);
    }
    couple_file::closeCoupleFile();
    platform::setFolders(nullptr);
    platform::setClock(nullptr);
}
BENCHMARK(loadedFileProjection)->Unit(benchmark::kMicrosecond);

// The floor: writing every cell of the same table once in a plain loop.
void bareLoop(benchmark::State& state)
{
    const std::size_t rows = 43; // 100 - 58 + 1 rows of the couple above
    const std::size_t columns = 105;
    std::vector<double> cells((rows + 1) * columns);
    for (auto _ : state) {
        for (std::size_t r = 1; r <= rows; ++r)
            for (std::size_t c = 1; c < columns; ++c)
                cells[r * columns + c] = static_cast<double>(r + c);
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(bareLoop)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
