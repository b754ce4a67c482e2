// The detailed report with every section on, built from the snapshot of a
// couple's projected plan (60 and 58, to age 100) and written to a PDF file,
// against a bare QPdfWriter writing the same pages with the same text runs in
// the same fonts (and the same graph pictures).
#include "bench_main.h"
#include "bench_seams.h"
#include "calc/engine/GlobalPlanAccess.h"
#include "calc/engine/WorksheetCalc.h"
#include "calc/engine/couple_file_fixture.h" // tests/calc/engine
#include "data/qvGlobals.h"
#include "data/records/PlanRecords.h"
#include "platform/Seams.h"
#include "platform/report/Render.h"
#include "reports/ReportSnapshot.h"
#include "reports/detail/rptDetailReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace BKS_Shorts;

using bench_seams::FixedClock;
using bench_seams::TempFolders;

// Draws a stand-alone graph picture of 40 bars on white. Bar heights run through 100 + (bar * 37)
// % 600, so bar 16 is 692 high and bar 17 drops to 129. No height can pass 699, which keeps the
// tops at 41 or lower down the image, and the last bar ends at x = 1513, inside the width of 1552.
QImage graphPicture(QColor colour)
{
    QImage image(1552, 776, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int bar = 0; bar < 40; ++bar) {
        const int height = 100 + (bar * 37) % 600;
        painter.fillRect(QRect(40 + bar * 37, 740 - height, 30, height), colour);
    }
    return image;
}

// The snapshot of the couple's plan as the report window takes it, with
// every section flag on.
ReportSnapshot coupleSnapshot()
{
    ReportSnapshot snapshot;
    platform::setClock(std::make_shared<FixedClock>());
    // Held here as well as handed to the seam: the temporary directory goes when the last owner of
    // this object does, and the file written below lies in it.
    const auto folders = std::make_shared<TempFolders>();
    platform::setFolders(folders);
    couple_file::prepareAppData();
    const QString file = QDir(folders->documents()).filePath(QStringLiteral("couple.kx8"));
    calc::HeadlessWorksheetHost host;
    if (couple_file::writeCoupleFile(file) && couple_file::openCoupleFile(file, host)) {
        calc::GlobalPlanAccess plan;
        calc::WorksheetCalc engine(plan, host);
        // The projection has to be calculated before copyProjection, which takes its rows from
        // this engine.
        engine.CalcFuture();
        copyProjection(snapshot, &engine);
        copyTableSectionState(snapshot);
        namespace qv = qvGlobalFunctions;
        // The records are reached through the globals that the open file filled, so they are taken
        // here, before closeCoupleFile.
        snapshot.plan = RecordCopy::of(qv::gPlan);
        snapshot.client = RecordCopy::of(qv::gClient);
        snapshot.spouse = RecordCopy::of(qv::gSpouse);
        snapshot.settings = RecordCopy::of(qv::gSettings());
        snapshot.socSec0 = RecordCopy::of(qv::gSocSec0);
        snapshot.socSec1 = RecordCopy::of(qv::gSocSec1);
        snapshot.pension0 = RecordCopy::of(qv::gPension0);
        snapshot.pension1 = RecordCopy::of(qv::gPension1);
        snapshot.gAge = { qv::gAge[0], qv::gAge[1] };
        snapshot.qvAge = snapshot.gAge;
        // The same day as FixedClock gives, so that the report's date agrees with the one the plan
        // was calculated under. Change the two together.
        snapshot.today = QDate(2026, 6, 15);
    }
    // The file is closed while the folders and the clock are still installed; only then are the
    // seams taken out, so that nothing after this function meets them.
    couple_file::closeCoupleFile();
    platform::setFolders(nullptr);
    platform::setClock(nullptr);

    // Goes over pointers to members, so each section flag is named once and set in one place. A
    // section added to the report has to be listed here to be part of the measurement.
    for (qint64 ReportSnapshot::*flag : { &ReportSnapshot::prtIncludeCover,
             &ReportSnapshot::prtIncludeClientNotes,
             &ReportSnapshot::prtIncludeAssumptions,
             &ReportSnapshot::prtIncludeInvestments,
             &ReportSnapshot::prtIncludeInfusions,
             &ReportSnapshot::prtIncludeExpenses,
             &ReportSnapshot::prtIncludeLiabilities,
             &ReportSnapshot::prtIncludeNetWorth,
             &ReportSnapshot::prtIncludeIncomeGraph,
             &ReportSnapshot::prtIncludeSavingsGraph,
             &ReportSnapshot::prtIncludeSpreadsheet,
             &ReportSnapshot::prtIncludeRMDs,
             &ReportSnapshot::prtIncludeDisclaimers,
             &ReportSnapshot::prtIncludePageNumbers })
        snapshot.*flag = 1;
    snapshot.prtPrintClassic = 0;
    snapshot.prtPrintClientName = 1;
    // A range wider than the plan's own ages, which end at 100.
    snapshot.from_age = 0;
    snapshot.to_age = 200;
    snapshot.clientFileOpen = true;
    snapshot.ClientFullName = QStringLiteral("Ada and Bo Marsh");
    QStringList notes;
    // Twenty numbered lines, joined by newlines into one text. The number makes each line
    // different.
    for (int i = 1; i <= 20; ++i)
        notes << QStringLiteral("Note %1: review the plan's savings and income together.").arg(i);
    snapshot.ClientNotes = notes.join(QLatin1Char('\n'));
    QStringList disclaimer;
    for (int i = 1; i <= 30; ++i)
        disclaimer << QStringLiteral("Disclaimer paragraph %1. Projections are hypothetical and rest on the "
                                     "assumptions entered; actual results will differ from those shown.")
                          .arg(i);
    snapshot.disclaimerText = disclaimer.join(QLatin1Char('\n'));
    snapshot.iniRigDisclaimer = QStringLiteral("Hypothetical illustration only; results will vary.");
    // Two pictures of the same size and bars but of different colours, so the images are not
    // equal.
    snapshot.copyIncomeGraph = graphPicture(QColor(40, 140, 60));
    snapshot.copySavingsGraph = graphPicture(QColor(40, 60, 140));
    snapshot.regFirstName = QStringLiteral("Sam");
    snapshot.regLastName = QStringLiteral("Reyes");
    return snapshot;
}

// Built at the first call and shared from then on, so both benchmarks work from the same data.
// Being a local static, it is made only once a benchmark asks for it, when main has already
// created the application; an object at namespace scope would be built before that.
const ReportSnapshot& snapshot()
{
    static const ReportSnapshot s = coupleSnapshot();
    return s;
}

void BM_DetailedReportToPdf(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("detailed.pdf"));
    int pages = 0;
    // Each pass makes a new report object, lays it out and writes the PDF, so layout counts as
    // well as writing. WriteOnly truncates the file, which lets every pass use the same path.
    for (auto _ : state) {
        rptDetailReport report(snapshot());
        const DocumentPtr document = report.CreateReport();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !writePdf(*document, file))
            state.SkipWithError("the PDF was not written");
        pages = document->PageCount();
    }
    // The count from the last pass. The other benchmark reports a counter of the same name, so the
    // two can be checked for equal page numbers.
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DetailedReportToPdf)->Unit(benchmark::kMillisecond);

// What the floor draws of a page: its text runs in their fonts and its pictures.
struct FloorRun
{
    QFont font;
    QRectF box;
    QString text;
};
// Runs and pictures are kept in separate lists, so their order relative to each other on the page
// is not recorded; the drawing loop puts the pictures down first.
struct FloorPage
{
    std::vector<FloorRun> runs;
    std::vector<std::pair<QRectF, QImage>> pictures;
};

// Flattens a tree of items into one page. Groups are entered recursively and leave nothing of
// their own; items that are neither text, picture nor group add nothing. `chain` holds the styles
// of the enclosing items, the innermost first, and `offset` the summed positions of the enclosing
// groups.
void collect(
    const std::vector<ItemPtr>& items, const std::vector<const StyleSet*>& chain, QPointF offset, FloorPage& page)
{
    for (const ItemPtr& item : items) {
        // The item's own style goes in front of the inherited ones. For a text in a group on a
        // page the chain is text, group, page.
        std::vector<const StyleSet*> inner { item->Style.get() };
        inner.insert(inner.end(), chain.begin(), chain.end());
        if (auto text = std::dynamic_pointer_cast<TextItem>(item)) {
            const ResolvedStyle style = resolveStyleChain(inner);
            FontSpec spec;
            spec.family = style.font;
            spec.size = style.size;
            spec.bold = style.bold;
            const Rect box = text->Bounds();
            page.runs.push_back({ qtFont(spec),
                QRectF(box.Left + offset.x(), box.Top + offset.y(), box.Width, box.Height),
                text->Text });
        } else if (auto picture = std::dynamic_pointer_cast<ImageItem>(item)) {
            page.pictures.push_back(
                { QRectF(picture->Left, picture->Top, picture->Width, picture->Height), picture->Picture });
        } else if (auto group = std::dynamic_pointer_cast<GroupItem>(item)) {
            // The group's position is added to the offset: a group at (10, 20) inside one at (5,
            // 5) passes (15, 25) to its texts. `inner` already has the group's style at its front.
            collect(group->Items(), inner, offset + QPointF(group->Left, group->Top), page);
        }
    }
}

void BM_BarePdfWriterSamePages(benchmark::State& state)
{
    // The report is created and flattened once, ahead of the loop, so the timing holds only the
    // font changes, the painting and the PDF writer's own work.
    rptDetailReport report(snapshot());
    const DocumentPtr document = report.CreateReport();
    std::vector<FloorPage> pages;
    for (int p = 0; p < document->PageCount(); ++p) {
        FloorPage page;
        // The page's style is the outermost of the chain, and positions start from the page's
        // corner.
        collect(document->Page(p)->Items(), { document->Page(p)->Style.get() }, QPointF(), page);
        pages.push_back(std::move(page));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("floor.pdf"));
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        // At 72 dots per inch one painter unit is one point, so a Letter page is 612 by 792 units
        // and the boxes are used unscaled. Resolution and layout are set before the painter
        // begins, as the first page starts with it.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // The writer already has a first page when the painter begins, so a document of three
            // pages calls newPage twice. Without the test the file would open with an empty page.
            if (p > 0)
                writer.newPage();
            for (const auto& [box, picture] : pages[p].pictures)
                painter.drawImage(box, picture);
            for (const FloorRun& run : pages[p].runs) {
                painter.setFont(run.font);
                painter.drawText(run.box, Qt::TextWordWrap, run.text);
            }
        }
        // Ending the painter completes the PDF, while the writer and the file still exist and
        // inside the timed pass.
        painter.end();
    }
    state.counters["pages"] = static_cast<double>(pages.size());
}
BENCHMARK(BM_BarePdfWriterSamePages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts and text drawing need a QGuiApplication; no widget is used here.
    return runBenchmarks<QGuiApplication>(argc, argv);
}
