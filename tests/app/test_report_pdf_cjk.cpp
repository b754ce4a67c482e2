// A report saved as PDF reads back with a CJK name as written, so a search
// of the file for the client's name finds it.

#include "app/PrintCommands.h"
#include "print_reports_fixture.h"
#include "report_sections_fixture.h"
#include "support/PdfTools.h"

using namespace print_testing;

namespace {

// Puts a Japanese first name for the spouse into the client data, prints the detailed report with
// prtLifeNeeds at 0 and then 1, and searches the text extracted from each saved PDF for that name.
class ReportPdfCjkTest : public PrintReportsTest
{
protected:
    testing_support::ClientFilePlan plan() const override
    {
        testing_support::ClientFilePlan p = couplePlan();
        // Bound by reference so the assignment changes p itself; qstrcmp compares the characters,
        // where == would compare two pointers.
        for (auto& [column, value] : p.spouse)
            if (qstrcmp(column, "FirstName") == 0)
                value = Variant(QString::fromUtf8("山田花子"));
        return p;
    }
};

TEST_F(ReportPdfCjkTest, TheSpousesNameReadsBackFromTheDetailedAndLifeInsuranceReports)
{
    setEverySection(0);
    app().prtIncludeAssumptions = 1;
    for (const bool lifeNeeds : { false, true }) {
        SCOPED_TRACE(lifeNeeds ? "life-insurance report" : "detailed report");
        app().prtLifeNeeds = lifeNeeds ? 1 : 0;
        winReport* window = nullptr;
        PrintCommands::printDetailedReport([&window] {
            window = new winReport();
            window->ShowMe();
        });
        // Still null if the command never ran the callback, which is what creates the window.
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitForDocument(*window));
        const QString text = testing_support::pdfText(savePdf(*window, QStringLiteral("report.pdf")));
        EXPECT_TRUE(text.contains(QString::fromUtf8("山田花子"))) << text.toStdString();
        window->close();
    }
    app().prtLifeNeeds = 0;
}

} // namespace
