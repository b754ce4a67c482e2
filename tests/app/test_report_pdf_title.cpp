// A report saved as PDF is titled after the report and names the program as
// its creator.

#include "app/PrintCommands.h"
#include "print_reports_fixture.h"
#include "report_sections_fixture.h"
#include "support/PdfTools.h"

#include <QRegularExpression>

using namespace print_testing;

namespace {

// A field of the file's information as pdfinfo gives it ("Title", "Creator").
QString pdfInfoField(const QString& path, const QString& field)
{
    const QString info = testing_support::runTool(QStringLiteral("pdfinfo"), { path }).output;
    // MultilineOption lets ^ and $ match at each line of the tool's output, so from "Title:
    // Savings Graph" the group captures "Savings Graph". Without it ^ would match only at the
    // start of the whole output.
    const QRegularExpression line(QStringLiteral("^%1: +(.*)$").arg(field), QRegularExpression::MultilineOption);
    // A field that is absent gives an empty string, which then fails the caller's comparison.
    return line.match(info).captured(1).trimmed();
}

using ReportPdfTitleTest = PrintReportsTest;

TEST_F(ReportPdfTitleTest, EachReportsPdfIsTitledAfterTheReport)
{
    App& a = app();
    setEverySection(0);
    a.prtIncludeAssumptions = 1;
    // The two titles differ so that a report carrying the other one's title fails.
    a.prtTitle = QStringLiteral("Retirement Plan for the Marsh Household");
    a.prtTitleLifeNeeds = QStringLiteral("Survivor Needs of the Marsh Household");
    struct Case
    {
        const char* name;
        std::function<void(const std::function<void()>&)> order;
        const char* title;
    };
    const Case cases[] = {
        { "income graph",
            [](const auto& show) { PrintCommands::printGraphReport(PrintCommands::GraphCopy::Income, show); },
            "Retirement Income Graph" },
        { "savings graph",
            [](const auto& show) { PrintCommands::printGraphReport(PrintCommands::GraphCopy::Savings, show); },
            "Savings Graph" },
        { "detailed report",
            [](const auto& show) { PrintCommands::printDetailedReport(show); },
            "Retirement Plan for the Marsh Household" },
        { "life-insurance report",
            [](const auto& show) {
                // Both report rows run the same command, and this flag selects the life-insurance
                // title, so it is set just before printing.
                app().prtLifeNeeds = 1;
                PrintCommands::printDetailedReport(show);
            },
            "Survivor Needs of the Marsh Household" },
    };
    for (const Case& c : cases) {
        winReport* window = nullptr;
        c.order([&window] {
            window = new winReport();
            window->ShowMe();
        });
        // The window is created inside the callback, so null means the command never called it.
        ASSERT_NE(window, nullptr) << c.name;
        ASSERT_TRUE(waitForDocument(*window)) << c.name;
        const QString path = savePdf(*window, QStringLiteral("report.pdf"));
        EXPECT_EQ(pdfInfoField(path, QStringLiteral("Title")), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(pdfInfoField(path, QStringLiteral("Creator")), "Ambervale") << c.name;
        window->close();
        // Cleared after every case, so a row placed after the life-insurance one would still start
        // with the flag at 0.
        app().prtLifeNeeds = 0;
    }
}

} // namespace
