/*
 * Drives a report window the way a user would and checks its page indicator, messages, files and
 * stored page setup. Most tests hand a builder to the fixture, which shows the window and runs the
 * event loop until the build has ended, then trigger toolbar actions by name. Scripted dialogs, a
 * presenter and a file opener stand in for the desktop; their answers have to be set before the
 * click that uses them, and what they recorded is read afterwards. A plain test beside the fixture
 * checks the rules for PDF names.
 */
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/settings/INI_File.h"
#include "platform/PageSetupCodec.h"
#include "platform/report/BKS_Thread.h"
#include "platform/widgets/report/BKS_ShortsViewer.h"
#include "reports/ReportOutput.h"
#include "reports/tbReports.h"
#include "reports/winReport.h"
#include "support/CommandFakes.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/FileCallFakes.h"
#include "support/PdfTools.h"
#include "support/PrintFakes.h"
#include "support/ReportFakes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QThread>
#include <QtTest/QTest>

#include <algorithm>
#include <cerrno>
#include <functional>

using namespace BKS_Shorts;
using testing_support::ScriptedPrintDialogs;

using testing_support::processUntil;

namespace {

namespace qv = qvGlobalFunctions;

// Numbers its pages from 1 in their text, so a test can tell from a written PDF which pages
// reached it: three pages read "Report page 1" to "Report page 3". A count of 0 gives a document
// without pages, which is not the same as no document.
DocumentPtr documentOf(int pages)
{
    auto document = std::make_shared<Document>();
    for (int i = 0; i < pages; ++i) {
        auto page = std::make_shared<Page>(612, 792);
        page->Append(std::make_shared<TextItem>(QStringLiteral("Report page %1").arg(i + 1), 36, 36, 540, 20));
        document->AppendPage(page);
    }
    return document;
}

// Keeps only the count. The document is made when the window runs the builder, so each run gets a
// new one.
ReportBuilder returning(int pages)
{
    return [pages](const ReportSnapshot&, const StopCheck&) { return documentOf(pages); };
}

class ReportWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetApp();
        qv::resetGlobals();
        // The registry-style store the default data folder is read from.
        const QDir data(qv::GetAppDataFolder());
        QFile registry(data.absoluteFilePath(QStringLiteral("Registry.ini")));
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write("[Kex]\n");
        // Closed before the window is made, so the section is on disk by the time anything reads
        // the store.
        registry.close();
        window = new winReport();
        // The fixture and the window share these dialogs, so a test can change an answer between
        // two clicks.
        window->setPrintDialogs(dialogs);
    }
    void TearDown() override
    {
        // A test that closes the window has already had it deleted. The QPointer is then null and
        // this does nothing.
        delete window.data();
        qv::resetGlobals();
        resetApp();
    }
    // Shows the window with the builder and waits for the build to end.
    void build(ReportBuilder builder)
    {
        bool ended = false;
        QObject::connect(window, &winReport::buildEnded, window, [&ended](bool) { ended = true; });
        window->ShowMe(ReportSnapshot(), std::move(builder));
        // Waits for the end of the build, not for its success: tests of failing builders use this
        // helper too, and check the outcome themselves.
        ASSERT_TRUE(processUntil([&] { return ended; }));
    }
    QString page() const { return window->stPage()->text(); }
    void click(const char* item)
    {
        // Triggers the action itself, so the window need not be in front or the button visible.
        for (QAction* action : window->tbReports1()->actions())
            if (action->objectName() == QLatin1String(item))
                action->trigger();
    }
    // Lists the texts of all that the presenter was asked to show, oldest first. That includes
    // file choosers as well as messages, so tests that expect a chooser first look at the last
    // entry.
    std::vector<QString> shownTexts() const
    {
        std::vector<QString> texts;
        for (const auto& s : seams.presenter->shown)
            texts.push_back(s.text);
        return texts;
    }

    testing_support::SeamGuard seams;
    testing_support::OpenerGuard opener;
    std::shared_ptr<ScriptedPrintDialogs> dialogs = std::make_shared<ScriptedPrintDialogs>();
    QPointer<winReport> window;
};

TEST_F(ReportWindowTest, ANewWindowWaitsForItsDocumentAtFitPage)
{
    EXPECT_EQ(window->windowTitle(), "Print Preview");
    // It floats over the window it came from only: a window of the dialog
    // kind, which stands on that window, kept on top of no other.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    // The placeholder from before any build. It is replaced once paging or a build rewrites the
    // indicator.
    EXPECT_EQ(page(), "x/y");
    QStringList zooms;
    for (int i = 0; i < window->pmSize()->count(); ++i)
        zooms << window->pmSize()->itemText(i);
    EXPECT_EQ(zooms, QStringList({ "25%", "50%", "75%", "100%", "200%", "Fit Width", "Fit Page" }));
    EXPECT_EQ(window->pmSize()->currentText(), "Fit Page");
    QStringList items;
    // Joins name and text with a colon and marks a separator with a bar after its name, so the
    // fourth item's kind is checked along with its text: "ToolItem4|:Untitled".
    for (QAction* action : window->tbReports1()->actions())
        items << action->objectName() + (action->isSeparator() ? "|" : "") + ":" + action->text();
    EXPECT_EQ(items,
        QStringList({ "tbiPrintAll:Print",
            "tbiPDF:Save As PDF",
            "ToolItem4|:Untitled",
            "tbiPagePrevious:Prev Page",
            "tbiPageNext:Next Page" }));
    EXPECT_EQ(window->tbReports1()->toolButtonStyle(), Qt::ToolButtonTextOnly);
    click("ToolItem4"); // the separator does nothing
    click("tbiPageNext"); // paging before a document
    EXPECT_EQ(page(), "(no document)");
}

// Opened over a window at the top-left of the screen (the main window moved
// there), the report window, larger than it, keeps its title bar on the
// screen, where it can be dragged, and lies within the work area as far as
// its size allows.
TEST_F(ReportWindowTest, OpenedOverAWindowAtTheScreensCornerItStaysOnTheScreen)
{
    // The work area, which leaves out panels and docks, so its top-left need not be 0,0.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget front;
    front.resize(300, 200);
    front.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&front));
    front.move(room.topLeft() + QPoint(0, 30));
    QApplication::setActiveWindow(&front);
    // Asserted rather than expected: without an active window at the corner the placement checks
    // below would prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), &front);

    build(returning(1));

    const QRect frame = window->frameGeometry();
    EXPECT_GE(frame.left(), room.left()) << frame.left();
    EXPECT_GE(frame.top(), room.top()) << frame.top();
    // QRect::right() is left plus width minus 1, hence the added 1. With a work area from 0 to
    // 1023 and a frame 800 wide, the left edge may be at most 1023 - 800 + 1 = 224. A frame 1200
    // wide would give -176, so the limit becomes 0 and, with the check above, pins the frame to
    // the left edge.
    EXPECT_LE(frame.left(), std::max(room.left(), room.right() - frame.width() + 1)) << frame.left();
    EXPECT_LE(frame.top(), std::max(room.top(), room.bottom() - frame.height() + 1)) << frame.top();
}

TEST_F(ReportWindowTest, TheDocumentArrivesFittedAndPagingRewritesTheIndicator)
{
    build(returning(3));
    EXPECT_EQ(page(), "1/3");
    BKS_ShortsViewer* viewer = window->ctlViewer();
    // Fit Page takes the smaller of the two ratios, after a margin on both sides, so the whole
    // page shows. With 306 by 792 left over for a 612 by 792 page the ratios are 0.5 and 1, and
    // the scale is 0.5.
    EXPECT_DOUBLE_EQ(viewer->Scale(),
        std::min((viewer->width() - 2.0 * BKS_ShortsViewer::Margin) / 612,
            (viewer->height() - 2.0 * BKS_ShortsViewer::Margin) / 792));
    // The third step forward and the last step back are past the ends. The indicator must stay at
    // 3/3 and 1/3 rather than wrap around or run over.
    const std::pair<const char*, const char*> steps[] = {
        { "tbiPageNext", "2/3" },
        { "tbiPageNext", "3/3" },
        { "tbiPageNext", "3/3" },
        { "tbiPagePrevious", "2/3" },
        { "tbiPagePrevious", "1/3" },
        { "tbiPagePrevious", "1/3" },
    };
    for (const auto& [item, expected] : steps) {
        click(item);
        EXPECT_EQ(page(), expected) << item;
    }
}

TEST_F(ReportWindowTest, AFixedZoomStaysThroughResizingAndAFitModeFollowsIt)
{
    window->pmSize()->setCurrentText("200%"); // chosen before the document arrives
    build(returning(2));
    BKS_ShortsViewer* viewer = window->ctlViewer();
    // Fit Page is the starting mode, so a scale of exactly 2 shows that the arriving document did
    // not put it back.
    EXPECT_EQ(viewer->Scale(), 2.0);
    click("tbiPageNext");
    window->pmSize()->setCurrentText("50%");
    EXPECT_EQ(viewer->Scale(), 0.5);
    // Changing the zoom keeps the current page; it does not go back to the first.
    EXPECT_EQ(page(), "2/2");
    window->resize(500, 400);
    EXPECT_EQ(viewer->Scale(), 0.5);

    window->pmSize()->setCurrentText("Fit Width");
    // Measured at a width of 500 and used as the mark for both sizes that follow: 900 must give a
    // larger scale and 400 a smaller one. Both have the same height of 700, so the difference
    // between them comes from the width.
    const double wide = viewer->Scale();
    window->resize(900, 700);
    EXPECT_GT(viewer->Scale(), wide);
    window->resize(400, 700);
    EXPECT_LT(viewer->Scale(), wide);
}

TEST_F(ReportWindowTest, AnEmptyDocumentReadsZeroOfZero)
{
    build(returning(0));
    // An empty document counts as a document. Without one the indicator would read "(no
    // document)".
    EXPECT_EQ(page(), "0/0");
}

TEST_F(ReportWindowTest, AFailedBuildSaysWhyAndAnUnexpectedOneIsReportedWithoutQuitting)
{
    // A ReportFailure is an expected outcome: its own words are shown to the user and nothing goes
    // to the error reporter.
    build([](const ReportSnapshot&, const StopCheck&) -> DocumentPtr {
        throw ReportFailure("There is no picture of the savings graph to print.");
    });
    EXPECT_EQ(page(), "(no document)");
    EXPECT_EQ(shownTexts(),
        std::vector<QString>({ "The report could not be made: There is no picture of the savings graph to print." }));
    EXPECT_TRUE(seams.reporter->reports.empty());

    // Emptied before each further build, so that the next comparison sees only that build's
    // message.
    seams.presenter->shown.clear();
    // An exception of another kind is shown in the same way, but it is also reported under its
    // class name, with the quit flag off so the program goes on.
    build([](const ReportSnapshot&, const StopCheck&) -> DocumentPtr { throw OutOfBoundsException("index 7"); });
    EXPECT_EQ(shownTexts(), std::vector<QString>({ "The report could not be made: index 7" }));
    ASSERT_EQ(seams.reporter->reports.size(), 1u);
    EXPECT_EQ(seams.reporter->reports[0].className, "OutOfBoundsException");
    EXPECT_FALSE(seams.reporter->reports[0].quit);

    seams.presenter->shown.clear();
    // A builder that holds no function ends as a failed build with a text of its own, instead of
    // an exception from the empty call reaching the user.
    build(ReportBuilder());
    EXPECT_EQ(shownTexts(), std::vector<QString>({ "The report could not be made: This report is not available." }));
}

TEST_F(ReportWindowTest, AGraphRequestIsClearedWhateverBecomesOfItsBuild)
{
    app().prtSavingsGraph = true; // no picture: the build fails
    bool ended = false;
    QObject::connect(window, &winReport::buildEnded, window, [&ended](bool) { ended = true; });
    // Called without arguments, so the window takes the request from the application's state
    // instead of from a snapshot and a builder.
    window->ShowMe();
    // Checked before the event loop runs again, so the flag must be cleared within ShowMe itself.
    // Were it left to a successful build, this failing one would leave the request set for the
    // next report.
    EXPECT_FALSE(app().prtSavingsGraph);
    ASSERT_TRUE(processUntil([&] { return ended; }));
    EXPECT_EQ(page(), "(no document)");
    EXPECT_EQ(window->from_age, 0);
    EXPECT_EQ(window->to_age, 100);
}

TEST_F(ReportWindowTest, ClosingTheWindowMidBuildStopsItAndDropsTheResult)
{
    // Atomic because the builder runs on its own thread while the test reads both flags from the
    // window's thread.
    std::atomic<bool> started { false };
    std::atomic<bool> stopped { false };
    window->ShowMe(ReportSnapshot(), [&](const ReportSnapshot&, const StopCheck& stop) -> DocumentPtr {
        started = true;
        try {
            // The loop has no exit of its own: it ends only when stop() throws. A builder that
            // never called stop() could not be ended this way.
            for (;;) {
                stop();
                QThread::msleep(1);
            }
        } catch (...) {
            // Noted and thrown on, so the exception still reaches the code that ran the builder.
            stopped = true;
            throw;
        }
    });
    // Closing before the builder has started would test something else, so the test waits until it
    // is running.
    ASSERT_TRUE(processUntil([&] { return started.load(); }));
    window->close();
    ASSERT_TRUE(processUntil([&] { return window.isNull(); })); // deleted on close
    EXPECT_TRUE(stopped);
    // Handles what is still queued, so that a late message about the dropped result would be seen
    // by the next check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(seams.presenter->shown.empty());
}

// ------------------------------------------------------------ printing

TEST_F(ReportWindowTest, WithoutADocumentPrintAndPdfSaySoBeforeAnyDialog)
{
    click("tbiPrintAll");
    click("tbiPDF");
    EXPECT_EQ(dialogs->asked, 0);
    // One message for each of the two clicks, both with the same text.
    EXPECT_EQ(shownTexts(), std::vector<QString>({ winReport::NoDocumentText, winReport::NoDocumentText }));
}

TEST_F(ReportWindowTest, PrintKeepsTheConfirmedPageSetupAndPrintsTheChosenRange)
{
    const QString ini = seams.folders->root() + "/Plan.ini";
    // Gives the application a plan file under the test's root, where the confirmed page setup is
    // to be stored.
    app().PlanIni = std::make_shared<INI_File>(ini);
    build(returning(5));
    const QString output = seams.folders->root() + "/printed.pdf";
    dialogs->onPageSetup = [](QPrinter& printer) { printer.setPageOrientation(QPageLayout::Landscape); };
    dialogs->printOk = false; // cancelled: the setup is stored all the same
    click("tbiPrintAll");
    EXPECT_EQ(dialogs->printDialogs, 1);
    EXPECT_TRUE(app().printerSettings.contains("orientation landscape"));
    // The setup is stored in an encoded form. Decoding it again shows that the landscape choice
    // survived, which a look at the text alone would not.
    const QString stored = app().PlanIni->Section("Printing")->Attribute("prtSettingsStringV2")->Value.toString();
    EXPECT_EQ(PageSetupCodec::decode(stored)->orientation(), QPageLayout::Landscape);
    QFile saved(ini);
    // Reads the file from disk: the value in memory could be right without ever having been saved.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString file = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(file.contains("[Printing]"));
    EXPECT_TRUE(file.contains(stored));
    EXPECT_FALSE(QFile::exists(output));

    dialogs->printOk = true;
    dialogs->onPrinter = [output](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        // Pages 2 and 3 of five, both included, so the file must hold exactly two pages and must
        // not reach page 4.
        printer.setFromTo(2, 3);
    };
    click("tbiPrintAll");
    const QString text = testing_support::pdfText(output);
    EXPECT_TRUE(text.contains("Report page 2"));
    EXPECT_TRUE(text.contains("Report page 3"));
    EXPECT_FALSE(text.contains("Report page 4"));
    EXPECT_EQ(testing_support::pdfPageSizes(output).size(), 2u);
    EXPECT_TRUE(shownTexts().empty());

    dialogs->setupOk = false; // a cancelled page setup stores nothing and asks no more
    // Emptied first, so that anything the cancelled setup stored would show.
    app().printerSettings.clear();
    click("tbiPrintAll");
    EXPECT_TRUE(app().printerSettings.isEmpty());
    // Still 2, from the cancelled print and the finished one: the third click ended at the page
    // setup.
    EXPECT_EQ(dialogs->printDialogs, 2);
}

// A printer that cannot start says so; a print to a file that cannot be
// written says why after it, in a save's words, and leaves nothing behind.
TEST_F(ReportWindowTest, APrinterThatCannotStartIsReported)
{
    build(returning(1));
    const QString documents = seams.folders->documents();
    // The folder must exist and be empty, since each case ends by checking that nothing was left
    // in it.
    ASSERT_TRUE(QDir().mkpath(documents));
    const struct
    {
        const char* what;
        QString file; // empty: a printer, not a file
        std::function<std::shared_ptr<platform::FileCalls>()> calls;
        int refusal; // the folder's, as cheap facts tell
        QString said;
    } cases[] = {
        { "a printer that cannot start", QString(), {}, 0, winReport::PrinterFailedText },
        { "no such folder",
            seams.folders->root() + "/no/such/folder/x.pdf",
            {},
            0,
            winReport::PrinterFailedText + "\n\nThe folder \"" + seams.folders->root()
                + "/no/such/folder\" does not exist." },
        { "a read-only folder",
            documents + "/x.pdf",
            {},
            EROFS,
            winReport::PrinterFailedText + "\n\nThe folder \"" + documents
                + "\" is on a read-only disk or share: nothing can be written there." },
        { "a full disk",
            documents + "/x.pdf",
            [&] { return testing_support::RefusingFileCalls::fullDiskAt(documents); },
            0,
            winReport::PrinterFailedText + "\n\nThe disk holding the folder \"" + documents + "\" is full." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seams.presenter->shown.clear();
        // Set anew in each pass because it refers to the current case, and is used by the click in
        // that same pass.
        dialogs->onPrinter = [&](QPrinter& printer) {
            // A printer of a name no system has does not start.
            if (c.file.isEmpty())
                printer.setPrinterName(QStringLiteral("no such printer"));
            else
                printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(c.file);
        };
        if (c.refusal != 0)
            seams.folders->refusing.insert(documents, c.refusal);
        // Lasts until the end of the pass, so it covers the click and is gone before the next case
        // starts.
        const testing_support::FileCallsInPlace calls(c.calls ? c.calls() : nullptr);
        click("tbiPrintAll");
        // Taken back before the next case. The full disk case uses the same folder as the
        // read-only one and would otherwise be refused for the wrong reason.
        seams.folders->refusing.remove(documents);
        EXPECT_EQ(shownTexts(), std::vector<QString>({ c.said }));
        // Hidden entries are listed too, so a temporary file left behind fails the case as much as
        // a half-written PDF does.
        EXPECT_EQ(QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// ------------------------------------------------------------ PDF

TEST(ReportPdfNames, SuggestedAndChosenNames)
{
    // A fixed day, so the dated name can be compared as a whole.
    const QDate march5(2026, 3, 5);
    EXPECT_EQ(ReportOutput::suggestedPdfName("/home/ann/Client Files/Household.kx8", march5), "Household.pdf");
    EXPECT_EQ(ReportOutput::suggestedPdfName(QString(), march5), "Ambervale Report 2026-03-05.pdf");
    // A name that already ends in "pdf", in either case of letters, is kept, and the dot is not
    // required: "mypdf" stays as it is. Another ending is kept and extended, so "report.txt"
    // becomes "report.txt.pdf".
    const std::pair<const char*, const char*> chosen[] = {
        { "/d/report", "/d/report.pdf" },
        { "/d/report.pdf", "/d/report.pdf" },
        { "/d/Report.PDF", "/d/Report.PDF" },
        { "/d/mypdf", "/d/mypdf" },
        { "/d/report.txt", "/d/report.txt.pdf" },
    };
    for (const auto& [in, out] : chosen)
        EXPECT_EQ(ReportOutput::pdfPath(in), out);
}

TEST_F(ReportWindowTest, SaveAsPdfWritesTheDocumentAndOpensIt)
{
    // Sets the clock the suggested name is dated by. No client file is open yet, so the name comes
    // from the date.
    seams.clock->set(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    build(returning(2));
    const QString chosen = seams.folders->root() + "/Report";
    seams.presenter->setNextPath(chosen);
    click("tbiPDF");
    ASSERT_FALSE(seams.presenter->shown.empty());
    EXPECT_EQ(seams.presenter->shown[0].kind, "chooseSaveFile");
    EXPECT_TRUE(seams.presenter->shown[0].text.endsWith("/Ambervale Report 2026-03-05.pdf"));
    // The chosen name had no ending, so the file is written and opened under the extended name,
    // not the one the user typed.
    const QString written = chosen + ".pdf";
    EXPECT_EQ(opener.opener->files, QStringList({ written }));
    QString report;
    EXPECT_TRUE(testing_support::qpdfAccepts(written, &report)) << report.toStdString();
    const auto sizes = testing_support::pdfPageSizes(written);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], QSizeF(612, 792));
    EXPECT_TRUE(testing_support::pdfText(written, 2).contains("Report page 2"));
    EXPECT_EQ(seams.presenter->shown.size(), 1u); // no message

    // With a client file open, the suggestion takes that file's name and the date no longer
    // matters.
    qv::ClientFile = seams.folders->root() + "/Household.kx8";
    seams.presenter->shown.clear();
    click("tbiPDF"); // cancelled
    EXPECT_TRUE(seams.presenter->shown[0].text.endsWith("/Household.pdf"));
    EXPECT_EQ(opener.opener->files.size(), 1);
}

TEST_F(ReportWindowTest, APdfThatCannotBeWrittenSaysSoAndLeavesAnEarlierFileAsItWas)
{
    // The second page has no area: the file fails after its first page was written.
    build([](const ReportSnapshot&, const StopCheck&) {
        DocumentPtr document = documentOf(1);
        // A page of 0 by 0 after a good one, so the failure comes when part of the output already
        // exists.
        document->AppendPage(std::make_shared<Page>(0, 0));
        return document;
    });
    const QString existing = seams.folders->root() + "/old.pdf";
    {
        // The braces close the file before the window writes, so the old contents are complete on
        // disk.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier report");
    }
    const QString missingFolder = seams.folders->root() + "/no/such/folder/new.pdf";
    for (const QString& chosen : { existing, missingFolder }) {
        seams.presenter->shown.clear();
        seams.presenter->setNextPath(chosen);
        // Only the existing file brings up the question whether to replace it. For the missing
        // folder no answer is set.
        if (chosen == existing)
            seams.presenter->setNextAnswer(platform::Answer::Yes); // replace it
        click("tbiPDF");
        // A folder that is not there is said; the document's own failure has no more to say.
        QString expected = winReport::PdfFailedText;
        if (chosen == missingFolder)
            expected += QStringLiteral("\n\nThe folder \"%1\" does not exist.").arg(QFileInfo(chosen).absolutePath());
        // The last entry is the failure message; the file chooser comes before it.
        EXPECT_EQ(shownTexts().back(), expected) << chosen.toStdString();
    }
    EXPECT_TRUE(opener.opener->files.isEmpty());
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "earlier report");
    // The pattern also matches names that begin with "old.pdf" and go on, so a leftover temporary
    // file of that kind would show up beside the original.
    EXPECT_EQ(QDir(seams.folders->root()).entryList({ "old.pdf*" }, QDir::Files), QStringList({ "old.pdf" }));
}

TEST_F(ReportWindowTest, AWrittenPdfThatCannotBeOpenedSaysWhereItIs)
{
    build(returning(1));
    // The writing succeeds and only the opening fails, so the file must stay where it is and the
    // message must name its path.
    opener.opener->succeed = false;
    const QString chosen = seams.folders->root() + "/kept.pdf";
    seams.presenter->setNextPath(chosen);
    click("tbiPDF");
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_TRUE(shownTexts().back().contains(chosen));
}

} // namespace
