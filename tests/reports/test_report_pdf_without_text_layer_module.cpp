// Without the text layer's module beside the program, a report saved as PDF
// or printed to a PDF file is the file Qt's engine wrote, whole, and the log
// says why its text layer was left as written.

#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/report/PdfTextLayer.h"
#include "reports/tbReports.h"
#include "reports/winReport.h"
#include "support/CommandFakes.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/PdfTools.h"
#include "support/PrintFakes.h"
#include "support/ScalingFakes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrinter>

using namespace BKS_Shorts;

namespace {

namespace qv = qvGlobalFunctions;

// Runs one window through a save and a print while the module path names a file that is not there.
// SetUp points the text layer at that path and then makes the window. The test builds two pages,
// clicks both toolbar items with scripted answers, and reads the files and the log.
class ReportPdfWithoutTextLayerModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetApp();
        qv::resetGlobals();
        // The registry-style store the default data folder is read from.
        QFile registry(QDir(qv::GetAppDataFolder()).absoluteFilePath(QStringLiteral("Registry.ini")));
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write("[Kex]\n");
        registry.close();
        // The folder "elsewhere" lies under the test's own root and nothing here creates it, so no
        // module can be found at this path. It is kept in a member because the log lines are later
        // searched for it.
        missingModule = seams.folders->root() + QStringLiteral("/elsewhere/ambervale_pdf_text_layer.so");
        // Set before the window exists, so that no PDF of this test can be written under another
        // module path.
        setPdfTextLayerModule(missingModule);
        window = new winReport();
        window->setPrintDialogs(dialogs);
    }
    void TearDown() override
    {
        // The pointer is null if SetUp stopped before making the window, and deleting null does
        // nothing.
        delete window.data();
        // Takes the test's path away again, so that it does not carry over to tests run later in
        // the same process.
        setPdfTextLayerModule(QString());
        qv::resetGlobals();
        resetApp();
    }
    void click(const char* item)
    {
        // Goes through the actions by object name. A name that matches none triggers nothing, so a
        // misspelled item shows only in later expectations.
        for (QAction* action : window->tbReports1()->actions())
            if (action->objectName() == QLatin1String(item))
                action->trigger();
    }

    testing_support::SeamGuard seams;
    testing_support::OpenerGuard opener;
    std::shared_ptr<testing_support::ScriptedPrintDialogs> dialogs
        = std::make_shared<testing_support::ScriptedPrintDialogs>();
    QPointer<winReport> window;
    QString missingModule;
};

TEST_F(ReportPdfWithoutTextLayerModuleTest, SavedAndPrintedPdfsAreWholeAndTheLogSaysWhy)
{
    bool built = false;
    // Connected before ShowMe, so the end of the build cannot be missed. The flag is ignored here;
    // the page checks below show whether the build worked.
    QObject::connect(window, &winReport::buildEnded, window, [&built](bool) { built = true; });
    window->ShowMe(ReportSnapshot(), [](const ReportSnapshot&, const StopCheck&) {
        auto document = std::make_shared<Document>();
        for (int i = 0; i < 2; ++i) {
            auto page = std::make_shared<Page>(612, 792);
            page->Append(std::make_shared<TextItem>(QStringLiteral("Report page %1").arg(i + 1), 36, 36, 540, 20));
            document->AppendPage(page);
        }
        return document;
    });
    ASSERT_TRUE(testing_support::processUntil([&] { return built; }));

    // Starts after the build, so the count at the end covers the save and the print alone.
    testing_support::LogCapture log;
    const QString saved = seams.folders->root() + QStringLiteral("/Saved.pdf");
    seams.presenter->setNextPath(saved);
    click("tbiPDF");
    const QString printed = seams.folders->root() + QStringLiteral("/Printed.pdf");
    // Takes the path by value, because the fixture's dialogs hold on to this callback after the
    // test's locals are gone.
    dialogs->onPrinter = [printed](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
    };
    click("tbiPrintAll");

    // Both files must hold two pages, with the second page's text readable on page 2, so a file
    // cut short after its first page would fail.
    for (const QString& pdf : { saved, printed }) {
        SCOPED_TRACE(pdf.toStdString());
        QString report;
        EXPECT_TRUE(testing_support::qpdfAccepts(pdf, &report)) << report.toStdString();
        EXPECT_EQ(testing_support::pdfPageSizes(pdf).size(), 2u);
        EXPECT_TRUE(testing_support::pdfText(pdf, 2).contains(QStringLiteral("Report page 2")));
    }
    // A saved PDF is opened for the user, a printed one is not: two files are written and one is
    // opened.
    EXPECT_EQ(opener.opener->files, QStringList({ saved }));
    const QStringList reasons
        = log.lines.filter(QStringLiteral("text layer was left as written")).filter(missingModule);
    // One line for the save and one for the print. Both filters must match, so a line giving the
    // reason without the path is not counted.
    EXPECT_EQ(reasons.size(), 2) << log.lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace
