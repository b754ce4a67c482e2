// Full projection runs of a couple aged 60 and 58 to age 100 (43 rows,
// working and distribution years) without a window: on the benchmark's plan
// in memory, and on a client file written through the record factories and
// loaded as the program loads it, read through the module globals. Against a
// bare loop writing the same number of cells. Each run benchmark also counts
// the allocations a run makes once the plan has run once: there must be none.
#include "bench_main.h"
#include "bench_seams.h"
#include "calc/engine/GlobalPlanAccess.h"
#include "calc/engine/WorksheetCalc.h"
#include "calc/engine/couple_file_fixture.h" // tests/calc/engine
#include "platform/Seams.h"
#include "support/CouplePlan.h" // tests/support

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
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

using couple_plan::BenchPlan;
using couple_plan::couplePlan;

using bench_seams::FixedClock;
using bench_seams::TempFolders;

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
    return runBenchmarks<QCoreApplication>(argc, argv);
}
