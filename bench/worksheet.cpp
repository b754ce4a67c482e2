// The worksheet after an edit, on the real main window offscreen: a couple
// aged 45 and 43 projected to age 100.
//   BM_StandardLayoutFillAndRender: the standard layout rebuilt, the standard
//     grid filled with its totals row and painted (goal: under 5 ms).
//   BM_EditToRepaint/standard|simple|custom: a plan value changed, the
//     window's projection (run, grid fills, both graphs) and the shown page
//     painted (goal: under 16 ms in every view; a custom view copies the
//     standard columns twice per run).
//   BM_ProjectionOnly: the engine's run alone, for the split.
//   BM_TypedBalanceEdit/grid|income|savings: a new balance typed into the
//     client's taxable balance and left with Tab, as the user does: the
//     field's handler stores it and runs the full projection, then the window
//     is painted; one run per display page (goal: under 16 ms). The split:
//     BM_EditParts/projection|grid fill|graph pictures|paint.
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/records/PlanRecords.h"
#include "platform/Seams.h"
#include "ui/common/grid/CustomViewItem.h"
#include "ui/common/menu/MenuTable.h"
#include "ui/worksheet/WorksheetFonts.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

namespace qv = qvGlobalFunctions;

class FixedClock : public platform::Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); }
};

// Every folder of the program inside one temporary folder.
class BenchFolders : public platform::Folders
{
public:
    explicit BenchFolders(QString root)
        : m_root(std::move(root))
    {
    }
    QString appDataRoot() const override { return m_root + QStringLiteral("/data"); }
    QString documents() const override { return m_root + QStringLiteral("/documents"); }
    QString masterFolder() const override { return m_root + QStringLiteral("/master"); }
    QString temporary() const override { return m_root + QStringLiteral("/tmp"); }

private:
    QString m_root;
};

menu::MenuBarPtr viewBar()
{
    using menu::RowKind;
    static constexpr menu::MenuRow rows[] = {
        { "", "ViewMenu", RowKind::Menu, "View", nullptr, nullptr, true, true, nullptr },
        { "ViewMenu",
            "ViewShowStandardSpreadsheet",
            RowKind::Item,
            "Show Standard Spreadsheet",
            nullptr,
            nullptr,
            true,
            true,
            "views" },
        { "ViewMenu",
            "ViewShowSimpleSpreadSheet",
            RowKind::Item,
            "Show Simple SpreadSheet",
            "Cmd+R",
            nullptr,
            true,
            true,
            "views" },
        { "", "menOption", RowKind::Menu, "Settings", nullptr, nullptr, true, true, nullptr },
        { "menOption", "menMatchDollar", RowKind::Item, "Match $", nullptr, nullptr, true, true, "match" },
        { "menOption", "menContribDollar", RowKind::Item, "Contrib $", nullptr, nullptr, true, true, "contrib" },
        { "menOption", "menTaxDollar", RowKind::Item, "Tax $", nullptr, nullptr, true, true, "tax" },
        { "menOption", "menTaxFreeDollar", RowKind::Item, "Free $", nullptr, nullptr, true, true, "free" },
        { "menOption", "menEnableRMDs", RowKind::Item, "RMDs", nullptr, nullptr, true, true, "rmd" },
        { "menOption", "menDisableEarlyDist", RowKind::Item, "No early", nullptr, nullptr, true, true, "early" },
    };
    auto bar = std::make_shared<menu::MenuBar>();
    menu::buildMenu(*bar, std::span(rows, 3));
    menu::buildMenu(*bar, std::span(rows + 3, 7));
    return bar;
}

// The main window holding the couple's plan, projected once.
class Worksheet
{
public:
    Worksheet()
    {
        platform::setClock(std::make_shared<FixedClock>());
        platform::setFolders(std::make_shared<BenchFolders>(m_folder.path()));
        const QDir data(qv::GetAppDataFolder());
        data.mkpath(QStringLiteral("."));
        QFile registry(data.absoluteFilePath(QStringLiteral("Registry.ini")));
        if (registry.open(QIODevice::WriteOnly))
            registry.write("[Kex]\n");
        registry.close();
        worksheet::installFontSubstitutions();
        const menu::MenuBarPtr bar = viewBar();
        m_bar = bar;
        frmWorksheet2011::setMenuBarSource([bar] { return bar; });
        window = frmWorksheet2011::create();
        frmWorksheet2011::setMenuBarSource(nullptr);
        window->resize(1100, 800);
        window->Event_Open();
        // The couple: 45 and 43, retiring at 65, to age 100.
        qv::gAge[0] = 45;
        qv::gAge[1] = 43;
        qv::gClient->SetColumn(QStringLiteral("BirthYear"), Variant(std::int64_t { 1980 }));
        qv::gSpouse->SetColumn(QStringLiteral("BirthYear"), Variant(std::int64_t { 1982 }));
        qv::gClient->SetColumn(QStringLiteral("RetAge"), Variant(std::int64_t { 65 }));
        qv::gSpouse->SetColumn(QStringLiteral("RetAge"), Variant(std::int64_t { 65 }));
        qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 100 }));
        window->show();
        window->cmdSpread_Action(window->cmdSpread());
        QApplication::processEvents();
    }

    void showView(const char* item)
    {
        customViewsState().SelectedViewMenu = m_bar->find(QLatin1String(item));
        window->UpdateSpreadsheetView(true, true);
    }
    // A saved view of twelve columns.
    void showCustomView()
    {
        if (!m_custom) {
            m_custom = std::make_shared<CustomViewItem>();
            m_custom->setText(QStringLiteral("Balances and income"));
            m_custom->Columns = { "salary2",
                "tdBalSOY",
                "taxBalSOY",
                "tfBalSOY",
                "totalBalSOY",
                "rmd0",
                "rmd1",
                "rigoal2",
                "socsec3",
                "pension3",
                "incGrowth",
                "deficit" };
        }
        customViewsState().SelectedViewMenu = m_custom;
        window->UpdateSpreadsheetView(true, true);
    }
    void showView(std::int64_t kind)
    {
        if (kind == 2)
            showCustomView();
        else
            showView(kind == 0 ? "ViewShowStandardSpreadsheet" : "ViewShowSimpleSpreadSheet");
    }

    // A plan value changed as an entry field's handler changes it.
    void changePlanValue()
    {
        m_goal = m_goal == 60000 ? 61000 : 60000;
        qv::gPlan->SetColumn(QStringLiteral("RetGoal"), Variant(m_goal));
    }

    // Paints the control into the picture, as a repaint of the screen does.
    void render(QWidget* control)
    {
        if (m_picture.size() != control->size())
            m_picture = QImage(control->size(), QImage::Format_ARGB32_Premultiplied);
        control->render(&m_picture);
        benchmark::DoNotOptimize(m_picture.constBits());
    }

    std::unique_ptr<frmWorksheet2011> window;

private:
    QTemporaryDir m_folder;
    menu::MenuBarPtr m_bar;
    CustomViewItemPtr m_custom;
    std::int64_t m_goal = 60000;
    QImage m_picture;
};

const char* viewName(std::int64_t kind)
{
    return kind == 0 ? "standard" : (kind == 1 ? "simple" : "custom");
}

Worksheet& worksheetWindow()
{
    static Worksheet w;
    return w;
}

void BM_StandardLayoutFillAndRender(benchmark::State& state)
{
    Worksheet& w = worksheetWindow();
    w.showView("ViewShowStandardSpreadsheet");
    w.window->CalcFuture();
    for (auto _ : state) {
        w.window->SetupGridCols();
        w.window->LoadGridORIG();
        w.render(w.window->sGrid1());
    }
    state.counters["rows"] = static_cast<double>(w.window->sGrid1()->ListCount());
}
BENCHMARK(BM_StandardLayoutFillAndRender)->Unit(benchmark::kMillisecond);

void BM_EditToRepaint(benchmark::State& state)
{
    Worksheet& w = worksheetWindow();
    w.showView(state.range(0));
    for (auto _ : state) {
        w.changePlanValue();
        w.window->CalcFuture();
        w.render(w.window->PagePanel1());
    }
    state.SetLabel(viewName(state.range(0)));
}
BENCHMARK(BM_EditToRepaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The parts, for the split: the layout alone, layout and fill, the grid's
// paint, the window's projection without a paint, and the page's paint.
void BM_Layout(benchmark::State& state)
{
    Worksheet& w = worksheetWindow();
    w.showView("ViewShowStandardSpreadsheet");
    w.window->CalcFuture();
    for (auto _ : state)
        w.window->SetupGridCols();
    w.window->CalcFuture();
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);

void BM_LayoutAndFill(benchmark::State& state)
{
    Worksheet& w = worksheetWindow();
    w.showView("ViewShowStandardSpreadsheet");
    w.window->CalcFuture();
    for (auto _ : state) {
        w.window->SetupGridCols();
        w.window->LoadGridORIG();
    }
}
BENCHMARK(BM_LayoutAndFill)->Unit(benchmark::kMillisecond);

void BM_RenderStandardGrid(benchmark::State& state)
{
    Worksheet& w = worksheetWindow();
    w.showView("ViewShowStandardSpreadsheet");
    w.window->CalcFuture();
    for (auto _ : state)
        w.render(w.window->sGrid1());
}
BENCHMARK(BM_RenderStandardGrid)->Unit(benchmark::kMillisecond);

void BM_CalcFuture(benchmark::State& state)
{
    Worksheet& w = worksheetWindow();
    w.showView(state.range(0));
    for (auto _ : state) {
        w.changePlanValue();
        w.window->CalcFuture();
    }
    state.SetLabel(viewName(state.range(0)));
}
BENCHMARK(BM_CalcFuture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RenderPage(benchmark::State& state)
{
    Worksheet& w = worksheetWindow();
    w.showView(state.range(0));
    w.window->CalcFuture();
    for (auto _ : state)
        w.render(w.window->PagePanel1());
    state.SetLabel(viewName(state.range(0)));
}
BENCHMARK(BM_RenderPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void sendKey(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

const char* const kPages[] = { "grid", "income", "savings" };

// Types the balance into the focused field and leaves it with Tab.
void typeBalance(frmWorksheet2011& window, std::int64_t balance)
{
    EntryField* field = window.txtTaxBalance();
    field->setFocus();
    field->selectAll();
    for (const QChar c : QString::number(balance))
        sendKey(field, Qt::Key_0 + (c.unicode() - '0'), QString(c));
    sendKey(field, Qt::Key_Tab);
}

void BM_TypedBalanceEdit(benchmark::State& state)
{
    Worksheet& w = worksheetWindow();
    w.showView("ViewShowStandardSpreadsheet");
    w.window->activateWindow();
    QApplication::setActiveWindow(w.window.get());
    w.window->PagePanel1()->setValue(static_cast<int>(state.range(0)));
    std::int64_t balance = 150000;
    for (auto _ : state) {
        balance = balance == 150000 ? 150001 : 150000;
        typeBalance(*w.window, balance);
        w.render(w.window.get());
    }
    w.window->PagePanel1()->setValue(0);
    state.SetLabel(kPages[state.range(0)]);
}
BENCHMARK(BM_TypedBalanceEdit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The parts of one edit: 0 the whole projection with its refresh (the run
// alone is this less 1 and 2), 1 the grid layout and fill, 2 both graph
// pictures with their figures, 3 the window's paint.
void BM_EditParts(benchmark::State& state)
{
    static const char* const parts[] = { "projection with its refresh", "grid fill", "graph pictures", "paint" };
    Worksheet& w = worksheetWindow();
    w.showView("ViewShowStandardSpreadsheet");
    w.window->CalcFuture();
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            w.changePlanValue();
            benchmark::DoNotOptimize(w.window->calc::WorksheetCalc::CalcFuture());
            break;
        case 1:
            // Each run builds the layout before it fills it: a fill alone
            // would append its rows to the last run's.
            w.window->SetupGridCols();
            w.window->LoadGrid();
            break;
        case 2:
            w.window->LoadIncomeGraph();
            w.window->UpdateiGraphFields();
            w.window->LoadSavingsGraph();
            w.window->UpdateSGraphFields();
            break;
        default:
            w.render(w.window.get());
            break;
        }
    }
    state.SetLabel(parts[state.range(0)]);
}
BENCHMARK(BM_EditParts)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The run's trace lines are not part of what is measured.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    worksheetWindow().window.reset();
    benchmark::Shutdown();
    return 0;
}
