/*
 * Orders the detailed report with a cover and every section switch that the test names turned on,
 * and checks the saved PDF in both designs. SetUp puts the figures for the assumptions page into
 * the global plan records and writes two logo files to the application data folder. The test then
 * fills in the adviser's details and the print choices, and for each design orders a report,
 * measures its texts on the page and reads the PDF back, the cover apart from the footed pages.
 * Records, logos and settings must all be in place before the order.
 */
#include "app/PrintCommands.h"
#include "platform/report/Document.h"
#include "platform/widgets/report/BKS_ShortsViewer.h"
#include "print_reports_fixture.h"
#include "support/PdfTools.h"

#include <QImage>

using namespace print_testing;
using namespace BKS_Shorts;

namespace {

class PrintCoverReportTest : public PrintReportsTest
{
protected:
    void SetUp() override
    {
        PrintReportsTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function. Without this check the code
        // below would go on to use plan records that may not have been set up.
        if (HasFatalFailure())
            return;
        // The plan's inputs the assumptions page prints.
        (*qv::gClient)["TaxDeferredQ_BalanceStart"] = Variant(QStringLiteral("100000"));
        (*qv::gClient)["TaxDeferredNQ_BalanceStart"] = Variant(QStringLiteral("25000"));
        (*qv::gClient)["Taxable_BalanceStart"] = Variant(std::int64_t(40000));
        (*qv::gSpouse)["TaxFree_BalanceStart"] = Variant(std::int64_t(18500));
        (*qv::gPension0)["AnnualStart"] = Variant(std::int64_t(14400));
        (*qv::gPlan)["Inflation"] = Variant(3.5);
        // The adviser's logos: the cover's and the footers'.
        const QDir folder(qv::GetAppDataFolder());
        // A plain filled picture is enough, as its content does not matter. The small logo is
        // scaled to 150 by 50, the same 3 to 1 shape as the 600 by 200 original.
        QImage logo(600, 200, QImage::Format_RGB32);
        logo.fill(QColor(20, 70, 140));
        // QImage::save does not create folders and returns false when it cannot write, so a
        // missing data folder stops the test here and not later in the report.
        ASSERT_TRUE(logo.save(folder.filePath(QStringLiteral("DefaultLogo.jpg")), "JPG"));
        ASSERT_TRUE(logo.scaled(150, 50).save(folder.filePath(QStringLiteral("DefaultLogoSmall.png")), "PNG"));
    }

    winReport* order()
    {
        // Written from inside the callback; it is still null on return if the command did not open
        // a window, and the test checks for that.
        winReport* window = nullptr;
        EXPECT_TRUE(PrintCommands::printDetailedReport([&window] {
            // The age range is filled in before ShowMe, so the window is shown with it already
            // set.
            window = new winReport();
            window->from_age = 58;
            window->to_age = 95;
            window->ShowMe();
        }));
        return window;
    }
};

TEST_F(PrintCoverReportTest, CoverNotesAssumptionsGraphsAndDisclaimersSaveAsACheckedPdf)
{
    (*qv::gPlan)["ClientNotesTitle"] = Variant(QStringLiteral("Our Planning Notes"));
    (*qv::gPlan)["ClientNotes"] = Variant(QStringLiteral("Review the savings plan each spring."));
    App& a = app();
    a.regFirstName = { QStringLiteral("Sam") };
    a.regLastName = { QStringLiteral("Reyes") };
    a.iniTitle = QStringLiteral("Retirement Adviser");
    a.iniCompany = QStringLiteral("Reyes Planning");
    a.iniStreet1 = QStringLiteral("1 Main Street");
    a.iniCity = QStringLiteral("Springfield");
    a.iniState = QStringLiteral("IL");
    a.iniZip = QStringLiteral("62701");
    a.iniPhone = QStringLiteral("555-0100");
    a.iniEmail = QStringLiteral("sam@example.com");
    a.iniWebsite = QStringLiteral("reyes.example.com");
    // The two slots go to different places: the text of slot 0 is looked for on the cover, that of
    // slot 7 in the disclaimers section at the end.
    a.iniDisclaimer[0] = QStringLiteral("Hypothetical illustration for discussion only.");
    a.iniDisclaimer[7] = QStringLiteral("Projections rest on the assumptions entered; results will differ.");
    a.prtTitle = QStringLiteral("Retirement Income Plan");
    // The switches are plain numbers in the shared App object. They are set once and serve both
    // designs.
    a.prtIncludeCover = 1;
    a.prtIncludeClientNotes = 1;
    a.prtIncludeAssumptions = 1;
    a.prtIncludeInvestments = 1;
    a.prtIncludeInfusions = 1;
    a.prtIncludeExpenses = 1;
    a.prtIncludeLiabilities = 1;
    a.prtIncludeNetWorth = 1;
    a.prtIncludeIncomeGraph = 1;
    a.prtIncludeSavingsGraph = 1;
    a.prtIncludeSpreadsheet = 1;
    a.prtIncludeRMDs = 1;
    a.prtIncludeDisclaimers = 1;
    a.prtIncludePageNumbers = 1;
    a.prtPrintClientName = 1;

    for (const qint64 design : { 0, 1 }) {
        a.prtPrintClassic = design;
        winReport* window = order();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitForDocument(*window));
        const DocumentPtr document = window->ctlViewer()->Document();
        ASSERT_TRUE(document) << window->stPage()->text().toStdString();
        const int pages = document->PageCount();
        // A lower bound, because the tables, the spreadsheet and the RMD section are turned on as
        // well and may add pages to the six counted here.
        ASSERT_GE(pages, 6) << design; // cover, notes, assumptions, graphs 2, disclaimers

        // Every text stays 18 points inside the page; on footed pages above the footer band.
        for (int p = 0; p < pages; ++p) {
            // Looks at the page's own items and not into groups, so no offsets have to be added.
            for (const ItemPtr& item : document->Page(p)->Items()) {
                auto text = std::dynamic_pointer_cast<TextItem>(item);
                if (!text || text->Text.isEmpty())
                    continue;
                const Rect extent = text->TextExtent();
                // On the cover "Provided by:" introduces the adviser's details and is no footer,
                // hence the test on p.
                const bool footer = p > 0 && (text->Text.startsWith("Provided by: ") || text->Text.startsWith("Page "));
                EXPECT_GE(extent.Left, 18) << text->Text.toStdString();
                EXPECT_LE(extent.Right(), 612 - 18) << text->Text.toStdString();
                EXPECT_GE(extent.Top, 18) << text->Text.toStdString();
                EXPECT_LE(extent.Bottom(), 792 - 18) << text->Text.toStdString();
                // The cover has no footer band and may use the page down to 792 - 18 = 774. The
                // later pages must end their body text at 744, which leaves the 30 points below
                // for the footer.
                if (p > 0 && !footer) {
                    EXPECT_LE(extent.Bottom(), 744) << design << " page " << p << " " << text->Text.toStdString();
                }
            }
        }

        const QString path = savePdf(*window, QStringLiteral("cover%1.pdf").arg(design));
        ASSERT_EQ(testing_support::pdfPageSizes(path).size(), static_cast<std::size_t>(pages));

        const QStringList texts = testing_support::pdfPageTexts(path);
        // value(0) gives an empty string if no text was extracted, so the checks below fail with a
        // message and do not read past the list.
        const QString cover = texts.value(0).simplified();
        // The city line shows how fields are joined: city, state and zip become one text with a
        // comma after the city. The date is a literal, so it has to match the day that the test
        // harness presents, not the day of the run.
        for (const char* piece : { "Retirement Income Plan",
                 "for",
                 "Ada and Bo Marsh",
                 "June 15, 2026",
                 "Hypothetical illustration for discussion only.",
                 "Provided by:",
                 "Sam Reyes",
                 "Retirement Adviser",
                 "Reyes Planning",
                 "Springfield, IL 62701",
                 "Phone: 555-0100",
                 "Email: sam@example.com",
                 "Website: reyes.example.com" })
            EXPECT_TRUE(cover.contains(QLatin1String(piece))) << design << " " << piece << "\n" << cover.toStdString();
        // The cover goes without a number but is still counted, so the next page is number 2.
        EXPECT_FALSE(cover.contains("Page 1 of")) << design;

        QString all;
        // Starts at 2 because the cover was checked on its own; its text also stays out of the
        // string searched for the sections.
        for (int p = 2; p <= pages; ++p) {
            const QString text = texts.value(p - 1).simplified();
            all += text + QLatin1Char(' ');
            EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages))) << design << " " << p;
            EXPECT_TRUE(text.contains("Provided by: Sam Reyes")) << p;
            EXPECT_TRUE(text.contains("Ada and Bo Marsh")) << p;
        }
        // The sections in order, and the assumptions the file holds.
        qsizetype at = 0;
        for (const QString& piece : { QStringLiteral("Our Planning Notes"),
                 QStringLiteral("Review the savings plan each spring."),
                 QStringLiteral("Personal Information & Assumptions"),
                 QStringLiteral("Retirement Income Graph"),
                 QStringLiteral("Savings Graph"),
                 QStringLiteral("Important Notes About This Report"),
                 QStringLiteral("Projections rest on the assumptions entered") }) {
            // indexOf gives -1 for a piece that is missing or stands before the previous one, and
            // that is less than at. The position never moves back, so one failure does not upset
            // the checks after it.
            const qsizetype found = all.indexOf(piece, at);
            EXPECT_GE(found, at) << design << " " << piece.toStdString();
            at = std::max(at, found);
        }
        // These may stand anywhere after the cover. The $125,000 is the qualified 100,000 plus the
        // non-qualified 25,000, which SetUp stores as text, so both must be read as numbers to add
        // up. SetUp does not set the $83,000, $47,000 or $52,000; they belong to the plan that the
        // fixture opens.
        for (const char* value : { "Ada",
                 "Bo",
                 "Tax Deferred Investments (Qual + Non-Qual)",
                 "$83,000",
                 "$47,000",
                 "$125,000",
                 "$40,000",
                 "$18,500",
                 "$14,400",
                 "$52,000",
                 "3.5%",
                 "Other Assumptions" })
            EXPECT_TRUE(all.contains(QLatin1String(value))) << design << " " << value;
        window->close();
    }
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

} // namespace
