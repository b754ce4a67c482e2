// The investments window with 100 rows: one recompute of the totals and the
// summary, and a 100 x 4 block paste with the totals it triggers.
#include "bench_main.h"
#include "data/DataConnect.h"
#include "data/qvGlobals.h"
#include "ui/common/menu/MenuTable.h"
#include "ui/editors/frmAsset2.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

namespace qv = qvGlobalFunctions;

// A menu bar with just an Edit menu and its Copy item; the second row names the first as its
// parent.
class BenchMenuBar : public menu::MenuBar
{
public:
    void Constructor() override
    {
        static constexpr menu::MenuRow edit[] = {
            { "", "EditMenu", menu::RowKind::Menu, "&Edit", nullptr, nullptr, true, true, nullptr },
            { "EditMenu", "EditCopy", menu::RowKind::Item, "&Copy", "Cmd+C", nullptr, true, true, nullptr },
        };
        menu::buildMenu(*this, edit);
    }
};

// Fills the globals that the investments window works from, so it has to be constructed before the
// window. Declared first in each benchmark, it is also destroyed last, and the folder with the
// database outlives the window.
struct Plan100
{
    Plan100()
    {
        // Static, so the bar is shared by every Plan100 and the registered accessor stays usable
        // after one of them is gone.
        static std::shared_ptr<BenchMenuBar> bar;
        menu::registerMenuBarAccessor(QStringLiteral("basicMenuBar"), [] { return menu::sharedInstance(bar); });
        // The connection and the record factory come first, as the plan is saved a few lines on.
        data::connectDefaultTo(QDir(dir.path()).filePath(QStringLiteral("bench.kx8")));
        data::installPlanRecordFactory();
        qv::gPlan = Plan::New();
        qv::gPlan->Save();
        qv::gClient = Client::New();
        qv::gSpouse = Client::New();
        qv::gSettings(Setting::New());
        qv::QVRec = std::make_shared<mainRec>();
        // Owner and TaxType cycle with lengths 3 and 4, so all twelve pairs turn up within any
        // twelve rows in a row. Record 5 has a balance of 6000, owner 2 and tax type 1.
        for (int i = 0; i < 100; ++i) {
            auto record = Investment::New();
            record->SetColumn(QStringLiteral("UseIt"), Variant(true));
            record->SetColumn(QStringLiteral("Description"), Variant(QStringLiteral("Fund %1").arg(i)));
            record->SetColumn(QStringLiteral("BalanceStart"), Variant(1000.0 * (i + 1)));
            record->SetColumn(QStringLiteral("Contrib"), Variant(1.5));
            record->SetColumn(QStringLiteral("PreReturn"), Variant(6.25));
            record->SetColumn(QStringLiteral("RetReturn"), Variant(4.5));
            record->SetColumn(QStringLiteral("Owner"), Variant(std::int64_t { i % 3 }));
            record->SetColumn(QStringLiteral("TaxType"), Variant(std::int64_t { i % 4 }));
            qv::gInvestments.push_back(record);
        }
    }
    QTemporaryDir dir;
};

void BM_RecomputeTotals(benchmark::State& state)
{
    Plan100 plan;
    frmAsset2 window;
    for (auto _ : state) {
        window.PerformCalcs();
        benchmark::DoNotOptimize(window.AssetRec.get());
    }
}
BENCHMARK(BM_RecomputeTotals)->Unit(benchmark::kMicrosecond);

void BM_BlockPaste100x4(benchmark::State& state)
{
    Plan100 plan;
    frmAsset2 window;
    QStringList lines;
    for (int r = 0; r < 100; ++r)
        lines << QStringLiteral("$%1\t%2%\t%3\t4.5%").arg(r * 10 + 1).arg(r % 7).arg(r % 5);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    auto& grid = *window.sGrid1();
    // The paste starts at this column, looked up by name so that the benchmark does not depend on
    // its position.
    const int value = window.column(QStringLiteral("value"));
    int pass = 0;
    for (auto _ : state) {
        // Building the text, filling the clipboard and setting the selection stay outside the
        // timing; what is measured is Paste with the work it sets off.
        state.PauseTiming();
        // Different numbers each pass, so every cell changes.
        lines.clear();
        ++pass;
        // For r = 8 the line holds $81, 2%, 4 and 4.5% in pass 1, and $82, 3%, 5 and 4.5% in pass
        // 2.
        for (int r = 0; r < 100; ++r)
            lines << QStringLiteral("$%1\t%2%\t%3\t4.5%").arg(r * 10 + pass).arg((r + pass) % 7).arg(r % 5 + pass);
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
        // The earlier selection is dropped first, so that each paste starts from the same single
        // cell.
        grid.ClearSelections();
        grid.setSelected(1, value, true);
        state.ResumeTiming();
        grid.Paste();
        benchmark::DoNotOptimize(window.AssetRec.get());
    }
}
BENCHMARK(BM_BlockPaste100x4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Widgets and the clipboard need a running QApplication.
    return runBenchmarks<QApplication>(argc, argv);
}
