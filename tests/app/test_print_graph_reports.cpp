/*
 * Prints the two single graph reports from their File menu items and checks the preview, the saved
 * PDF and the printed page. A helper sends the menu item through the application's command routing
 * and finds the window that this opened. The first test saves each preview as a PDF through a
 * scripted file dialog; the second prints through scripted print dialogs and follows the page
 * setup into the settings file. Dialog answers have to be set before the command that asks for
 * them.
 */
#include "app/AppCommands.h"
#include "app/PrintCommands.h"
#include "platform/PageSetupCodec.h"
#include "platform/widgets/report/BKS_ShortsViewer.h"
#include "print_reports_fixture.h"
#include "support/PdfTools.h"
#include "ui/common/menu/MenuRouter.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>

#include <algorithm>

using namespace print_testing;

namespace {

class PrintGraphReportsTest : public PrintReportsTest
{
protected:
    // Chooses the File menu item as the user does, through the application's commands.
    winReport* choose(const char* item)
    {
        // The two graph actions are filled in by hand, so dispatching their menu items runs the
        // real print commands.
        AppCommands::Windows windows;
        windows.printIncomeGraph = &PrintCommands::printIncomeGraphReport;
        windows.printSavingsGraph = &PrintCommands::printSavingsGraphReport;
        AppCommands commands(windows);
        menu::MenuRouter router;
        commands._ApplicationAddMenuHandlers(router);
        // The menu action hands back no window, so the new one is found by comparing the open
        // report windows before and after. Without a new window the result is null.
        const auto before = reportWindows();
        EXPECT_TRUE(router.dispatch(QLatin1String(item), {}));
        winReport* opened = nullptr;
        for (winReport* window : reportWindows())
            if (std::find(before.begin(), before.end(), window) == before.end())
                opened = window;
        return opened;
    }
};

TEST_F(PrintGraphReportsTest, EachGraphOpensAPreviewOfItsOnePageThatSavesAsPdf)
{
    struct Case
    {
        const char* item;
        const char* title;
        const char* file;
    };
    const Case cases[] = {
        { "mnuPrintIncomeGraph", "Retirement Income Graph", "income.pdf" },
        { "mnuPrintSavingsGraph", "Savings Graph", "savings.pdf" },
    };
    for (const Case& c : cases) {
        winReport* window = choose(c.item);
        ASSERT_NE(window, nullptr) << c.item;
        // Both flags must be down again after the request, or the first case could carry over into
        // the second.
        EXPECT_FALSE(app().prtIncomeGraph);
        EXPECT_FALSE(app().prtSavingsGraph);
        EXPECT_EQ(window->windowTitle(), "Print Preview");
        ASSERT_TRUE(waitForDocument(*window));
        EXPECT_EQ(window->stPage()->text(), "1/1");
        EXPECT_EQ(window->pmSize()->currentText(), "Fit Page");

        const QString path = QDir(harness->seams.folders->documents()).absoluteFilePath(QString::fromLatin1(c.file));
        // Queues the answer for the file dialog, so it must come before Handle_PDF asks for a
        // path.
        harness->seams.presenter->setNextPath(path);
        window->Handle_PDF();
        ASSERT_EQ(harness->seams.presenter->shown.size(), 1u);
        EXPECT_TRUE(harness->seams.presenter->shown[0].text.endsWith("/Marsh.pdf")); // after the client file
        // Emptied on each pass, because the next one again expects exactly one entry.
        harness->seams.presenter->shown.clear();
        QString report;
        EXPECT_TRUE(testing_support::qpdfAccepts(path, &report)) << report.toStdString();
        const auto sizes = testing_support::pdfPageSizes(path);
        ASSERT_EQ(sizes.size(), 1u);
        // In points, 72 to the inch: 612 by 792 is 8.5 by 11 inches.
        EXPECT_EQ(sizes[0], QSizeF(612, 792));
        const QString text = testing_support::pdfText(path).simplified();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains("The following graph shows a visual picture of your")) << text.toStdString();
        const bool savings = QLatin1String(c.item) == QLatin1String("mnuPrintSavingsGraph");
        // The comparison works both ways: the savings graph must carry the note and the income
        // graph must not.
        EXPECT_EQ(text.contains("NOTE: The dollar values shown in the data boxes"), savings) << text.toStdString();
        // The saved file is also handed to the opener, as the last one so far.
        EXPECT_EQ(opener.opener->files.back(), path);
    }
    EXPECT_EQ(reportWindows().size(), 2u); // one window per request
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

TEST_F(PrintGraphReportsTest, PrintStoresThePageSetupAndPrintsTheChosenRange)
{
    // Set before the report is ordered, so that the text can be looked for on the printed page.
    app().iniRigDisclaimer = QStringLiteral("Graph disclaimer for the printed page.");
    winReport* window = choose("mnuPrintSavingsGraph");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForDocument(*window));
    // Shared with the window, so the answers can be changed between the two print runs.
    auto dialogs = std::make_shared<testing_support::ScriptedPrintDialogs>();
    window->setPrintDialogs(dialogs);

    dialogs->printOk = false; // the print dialog cancelled: the page setup is kept all the same
    window->Handle_Print();
    const QString stored = app().PlanIni->Section("Printing")->Attribute("prtSettingsStringV2")->Value.toString();
    ASSERT_TRUE(PageSetupCodec::decode(stored).has_value());
    // The stored text is the Base64 form of the setup that the application holds in memory, so
    // decoding it must give the same string.
    EXPECT_EQ(PageSetupCodec::setupStringFromBase64(stored), app().printerSettings);
    // Reads the file itself, as the check above would also pass if the value had been set in
    // memory and never saved.
    QFile planIni(app().PlanIni->File);
    ASSERT_TRUE(planIni.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(planIni.readAll()).contains(stored));

    const QString printed = QDir(harness->seams.folders->documents()).absoluteFilePath("printed.pdf");
    dialogs->printOk = true;
    // Turns the print job into a PDF file and limits it to page 1, so the test needs no printer
    // and can inspect the output.
    dialogs->onPrinter = [&printed](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setFromTo(1, 1);
    };
    window->Handle_Print();
    EXPECT_TRUE(testing_support::qpdfAccepts(printed));
    EXPECT_EQ(testing_support::pdfPageSizes(printed).size(), 1u);
    EXPECT_TRUE(testing_support::pdfText(printed).simplified().contains("Graph disclaimer for the printed page."));
    EXPECT_TRUE(harness->seams.presenter->shown.empty());
}

} // namespace
