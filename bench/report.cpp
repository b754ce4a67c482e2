// The savings graph report (a 2680 x 1556 picture, a 700-character
// disclaimer) built and written to PDF, against a bare QPdfWriter drawing the
// same page; and, on the real main window with a couple's plan, the print
// command to the preview's first paint of page 1.
#include "app/AppCommands.h"
#include "app/Application.h"
#include "app/PrintCommands.h"
#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "calc/plan/AppDatabase.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "platform/Seams.h"
#include "platform/Variant.h"
#include "platform/report/Render.h"
#include "platform/widgets/report/BKS_ShortsViewer.h"
#include "reports/ReportSnapshot.h"
#include "reports/cGraphReport.h"
#include "reports/winReport.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/utility/ModalRunner.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextOption>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A picture like the graph page's copy: bands of colour with lines, so it
// compresses like the real one rather than like a flat fill.
QImage graphPicture()
{
    QImage image(2680, 1556, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int bar = 0; bar < 40; ++bar) {
        // Heights vary without a random source, so every run draws the same picture: bar 0 is 200
        // high, bar 29 reaches the maximum of 1273 and bar 30 wraps round to 210.
        const int height = 200 + (bar * 37) % 1100;
        // Bars are 56 wide at steps of 64, leaving gaps of 8. The last one ends at 80 + 39 * 64 +
        // 56 = 2632, inside the 2680 of the picture.
        painter.fillRect(QRect(80 + bar * 64, 1500 - height, 56, height), QColor(40 + bar * 4, 140, 60));
        // The lower half is painted over in a second colour, so this must follow the full bar.
        painter.fillRect(QRect(80 + bar * 64, 1500 - height / 2, 56, height / 2), QColor(20, 90 + bar * 3, 30));
    }
    painter.setPen(QPen(Qt::red, 6));
    painter.drawLine(1200, 40, 1200, 1500);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 40));
    for (int label = 0; label < 12; ++label)
        painter.drawText(20 + label * 220, 1550, QStringLiteral("$%1,000").arg(label * 125));
    return image;
}

QString disclaimer()
{
    const QString sentence = QStringLiteral(
        "Hypothetical illustration only; the values are not guaranteed and actual results will vary. ");
    QString text;
    // Whole sentences are added until the text is long enough: eight of 92 characters make 736,
    // which is then cut to exactly 700, in mid-sentence.
    while (text.size() < 700)
        text += sentence;
    return text.left(700);
}

// Both PDF benchmarks call this before their timed loops, so they write the same picture and text
// and neither counts the cost of drawing the picture.
ReportSnapshot savingsSnapshot()
{
    ReportSnapshot snapshot;
    snapshot.kind = ReportKind::SavingsGraph;
    snapshot.copySavingsGraph = graphPicture();
    snapshot.iniRigDisclaimer = disclaimer();
    return snapshot;
}

void BM_SavingsGraphReportToPdf(benchmark::State& state)
{
    const ReportSnapshot snapshot = savingsSnapshot();
    for (auto _ : state) {
        // The report is built anew in each iteration, so the time covers making the document as
        // well as writing it.
        rptSavingsGraph report(snapshot);
        const BKS_Shorts::DocumentPtr document = report.CreateReport();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!BKS_Shorts::writePdf(*document, buffer))
            state.SkipWithError("the PDF was not written");
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(BM_SavingsGraphReportToPdf)->Unit(benchmark::kMillisecond);

// The same page drawn straight onto a QPdfWriter: the floor.
void BM_BarePdfWriterSamePage(benchmark::State& state)
{
    const ReportSnapshot snapshot = savingsSnapshot();
    const QFont title(QStringLiteral("Liberation Sans"), 14, QFont::Bold);
    const QFont body(QStringLiteral("Liberation Sans"), 9);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one unit is one point. Letter is 612 points wide, so with no page
        // margins x = 36 and a width of 540 leave 36 on both sides.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        painter.setFont(title);
        painter.drawText(QRectF(36, 36, 540, 20), Qt::AlignHCenter, QStringLiteral("Savings Graph"));
        painter.drawLine(QPointF(36, 54), QPointF(576, 54));
        painter.setFont(body);
        painter.drawText(QRectF(36, 114, 540, 40), GraphPages::SavingsParagraph, wrap);
        painter.drawText(QRectF(36, 148, 540, 30), GraphPages::SavingsNote, wrap);
        // The target keeps the picture's proportions: 540 * 1556 / 2680 is about 313.5.
        painter.drawImage(QRectF(36, 184, 540, 313.5), snapshot.copySavingsGraph);
        painter.drawText(QRectF(36, 537, 540, 120), snapshot.iniRigDisclaimer, wrap);
        // Ending the painter finishes the PDF. Without this the buffer's size would be read while
        // the file was still incomplete, as the painter lives until the end of the iteration.
        painter.end();
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(BM_BarePdfWriterSamePage)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ the print command to the first paint

class BenchFolders : public platform::Folders
{
public:
    BenchFolders()
    {
        for (const char* sub : { "appdata", "documents", "master", "tmp" })
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
    }
    QString appDataRoot() const override { return m_dir.filePath("appdata"); }
    QString documents() const override { return m_dir.filePath("documents"); }
    QString masterFolder() const override { return m_dir.filePath("master"); }
    QString temporary() const override { return m_dir.filePath("tmp"); }

private:
    // The folder is deleted from disk with this object, so the paths handed out above are valid
    // only during its life.
    QTemporaryDir m_dir;
};

void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

// Sets the named columns and saves the record. An empty list just saves the record as its factory
// made it.
void setColumns(Storm::DBObject& record, std::initializer_list<std::pair<const char*, Variant>> columns)
{
    for (const auto& [name, value] : columns)
        record.SetColumn(QString::fromLatin1(name), value);
    record.Save();
}

// A couple's client file made through the record factories, as the program makes them.
bool writeCoupleFile(const QString& path)
{
    namespace qv = qvGlobalFunctions;
    if (!AppDb::ConnectToDatabaseFile(path))
        return false;
    AppDb::AddDBObjectsToFactory();
    qv::resetGlobals();
    // Both records must exist before gPlan and gClient are dereferenced below.
    if (!AppDb::NewPlan() || !AppDb::NewClient())
        return false;
    // Wraps figures as 64-bit integers, so that the Variant's type doesn't depend on the literal.
    const auto whole = [](std::int64_t v) { return Variant(v); };
    setColumns(*qv::gPlan, { { "EndIllustrationAge", whole(96) }, { "RetGoal", whole(52000) } });
    setColumns(*AppDb::NewSetting(), {});
    setColumns(*qv::gClient,
        { { "FirstName", Variant(QStringLiteral("Ada")) },
            { "ClientFullName", Variant(QStringLiteral("Ada and Bo Marsh")) },
            { "BirthYear", whole(1961) },
            { "Birthmonth", whole(9) },
            { "Birthday", whole(20) },
            { "RetAge", whole(67) },
            { "JobIncome", whole(83000) } });
    setColumns(*AppDb::NewSocSec(0), {});
    setColumns(*AppDb::NewPension(0), {});
    if (!AppDb::NewSpouse())
        return false;
    setColumns(*qv::gSpouse,
        { { "FirstName", Variant(QStringLiteral("Bo")) },
            { "BirthYear", whole(1966) },
            { "Birthmonth", whole(2) },
            { "Birthday", whole(10) },
            { "RetAge", whole(66) },
            { "JobIncome", whole(47000) } });
    // The records numbered 1 are made only after the spouse, as those numbered 0 follow the
    // client.
    setColumns(*AppDb::NewSocSec(1), {});
    setColumns(*AppDb::NewPension(1), {});
    const bool written = Storm::DBConnection::Default->WriteDBtoFile(path);
    // Once the file is written, the connection, factory, cached records and globals are dropped,
    // so that opening the file later starts from what is on disk and not from records left in
    // memory.
    Storm::DBConnection::Default.reset();
    Storm::DBObject::Factory.reset();
    Storm::DBObject::ClearCache();
    qv::resetGlobals();
    return written;
}

// The program started offscreen on its main window with the couple's file open.
class OpenProgram
{
public:
    OpenProgram()
    {
        // The folders are set before the settings files and the client file are written, and
        // before the application is created, so all of them work in the temporary folder.
        platform::setFolders(m_folders);
        const QString master = m_folders->masterFolder();
        write(master + "/Plan.ini", "[401zUvuv]\nMaxReturn = 12\n\n[Printing]\n");
        write(master + "/Dodu.ini", "[Dodu_Set]\nAgency = None\n\n[Compliance]\nDisclaimerTitle = None\n");
        write(master + "/Registry.ini", "[Kex]\nTHEME = classic\n");
        const QString file = QDir(m_folders->documents()).filePath("Marsh.kx8");
        m_ready = writeCoupleFile(file);
        AppMenus::installMenuBars();
        // Steps that would wait for a person or leave the program are replaced: the password is
        // accepted, the first theme is fixed, and a request to end the event loop does nothing.
        Application::Collaborators c;
        c.createMainWindow = &WorksheetFactory::createMainWindow;
        c.showDiagnostics = [] {};
        c.chooseFirstTheme = [] { app().setCurrentTheme(QStringLiteral("classic")); };
        c.askPassword = [] { return true; };
        c.showWeb = [](const std::shared_ptr<net::WebResultJSONClass>&) {};
        c.exitEventLoop = [](int) {};
        m_application = std::make_unique<Application>(app(), c);
        // The client window that follows an opened file is closed at once,
        // as if by the user: nobody answers it here.
        utility::setWindowRunner([](QWidget&) {});
        m_application->Event_Open();
        // The file is opened only if it was written, and counts as open only when the global
        // ClientFile names it too.
        m_ready = m_ready && m_application->OpenDocument(file) && qvGlobalFunctions::ClientFile == file;
        AppCommands::Windows windows;
        windows.printSavingsGraph = &PrintCommands::printSavingsGraphReport;
        m_commands = std::make_unique<AppCommands>(windows);
        // This connects the menu names to the commands; the benchmark later dispatches through the
        // same router.
        m_commands->_ApplicationAddMenuHandlers(m_router);
    }
    bool ready() const { return m_ready; }
    const menu::MenuRouter& router() const { return m_router; }

private:
    // Declared first, so it is there for the constructor's body and is released after the
    // application and commands.
    std::shared_ptr<BenchFolders> m_folders = std::make_shared<BenchFolders>();
    std::unique_ptr<Application> m_application;
    std::unique_ptr<AppCommands> m_commands;
    menu::MenuRouter m_router;
    bool m_ready = false;
};

// Made on first use and ended in main, while the application object, which
// its windows need when they close, is still there.
std::unique_ptr<OpenProgram> gProgram;

// Dispatching a menu command returns no window, so the new one is found as the report window
// absent from the earlier list. The QPointers turn null when a window dies, so a new window at a
// reused address isn't mistaken for an old one. Returns null when there is none.
winReport* newestReportWindow(const std::vector<QPointer<winReport>>& before)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* report = qobject_cast<winReport*>(widget);
        if (report && std::find(before.begin(), before.end(), report) == before.end())
            return report;
    }
    return nullptr;
}

void BM_PrintSavingsGraphToFirstPaint(benchmark::State& state)
{
    // Built once and kept, so starting the program stays outside the measured time.
    if (!gProgram)
        gProgram = std::make_unique<OpenProgram>();
    const OpenProgram& program = *gProgram;
    if (!program.ready()) {
        state.SkipWithError("the couple's file did not open");
        return;
    }
    for (auto _ : state) {
        std::vector<QPointer<winReport>> before;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* report = qobject_cast<winReport*>(widget))
                before.emplace_back(report);
        QElapsedTimer clock;
        // The clock starts just before the command, after the existing windows have been listed.
        clock.start();
        program.router().dispatch(QStringLiteral("mnuPrintSavingsGraph"), {});
        winReport* window = newestReportWindow(before);
        if (!window) {
            state.SkipWithError("no report window");
            return;
        }
        bool painted = false;
        // Once page 1 (index 0) has been painted the flag stays set, whatever other pages are
        // painted afterwards.
        QObject::connect(window->ctlViewer(), &BKS_ShortsViewer::pagePainted, window, [&painted](int index) {
            painted = painted || (index == 0);
        });
        // No event loop is running here, so events are pumped by hand until the paint arrives, for
        // ten seconds at most.
        while (!painted && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Manual time is given in seconds: 250,000,000 ns becomes 0.25. It is taken before the
        // window is deleted, so closing isn't counted.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!painted) {
            state.SkipWithError("page 1 was never painted");
            return;
        }
        // Deleted at once, so that report windows don't pile up from one iteration to the next.
        delete window;
    }
}
BENCHMARK(BM_PrintSavingsGraphToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is constructed, so the default is set
    // before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Qt has taken its own options out of argc and argv by now, leaving the rest to the benchmark
    // library.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gProgram.reset();
    return 0;
}
