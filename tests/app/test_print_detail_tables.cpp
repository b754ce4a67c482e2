/*
 * Prints the five table sections of the detailed report and checks their figures in the saved PDF,
 * then checks that building the report draws on its snapshot alone. The fixture opens the
 * household plan and turns the sections on in the shared App settings. The first test follows the
 * whole path from the print command through the report window and its document to the PDF text,
 * while the second calls the builder directly and compares text dumps. The settings must be in
 * place before a report is ordered or a snapshot taken, because the snapshot carries them.
 */
#include "app/PrintCommands.h"
#include "household_plan_fixture.h"
#include "platform/report/Document.h"
#include "platform/report/TextDump.h"
#include "platform/widgets/report/BKS_ShortsViewer.h"
#include "print_reports_fixture.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"
#include "support/PdfTools.h"

#include <functional>

using namespace print_testing;
using namespace BKS_Shorts;

namespace {

class PrintDetailTablesTest : public PrintReportsTest
{
protected:
    // The figures expected further down are worked out from this household, so changing its data
    // means changing them too.
    testing_support::ClientFilePlan plan() const override { return householdPlan(); }

    void SetUp() override
    {
        PrintReportsTest::SetUp();
        // The plan opened again with the investment totals worked out on opening.
        app().CalcAssetsOnOpen = true;
        // The totals are worked out while a file opens, so setting the flag is not enough: the
        // client file has to be opened again.
        ASSERT_TRUE(harness->application->OpenDocument(clientFile));
        // Drops whatever the second opening showed, so that the list holds messages from the test
        // itself.
        harness->seams.presenter->shown.clear();
    }

    static void chooseSections()
    {
        // Only the flags named here are set. Other section flags keep the value they had, and the
        // page count of five relies on none of them adding a page.
        App& a = app();
        a.prtIncludeInvestments = 1;
        a.prtIncludeInfusions = 1;
        a.prtIncludeExpenses = 1;
        a.prtIncludeLiabilities = 1;
        a.prtIncludeNetWorth = 1;
        a.prtIncludePageNumbers = 1;
        a.prtPrintClassic = 0;
        a.prtIncludeCover = 0; // the sections start on page 1
    }
};

// Every text that a page draws, with its drawn extent on the page.
void drawnTexts(const ItemPtr& item, double dx, double dy, std::vector<std::pair<QString, Rect>>& out)
{
    // Items in a group are placed relative to it, so each level adds its own Left and Top on the
    // way down. A text at 10 in a group at 50 inside a group at 100 ends up at 160.
    if (auto group = std::dynamic_pointer_cast<GroupItem>(item)) {
        for (const ItemPtr& inner : group->Items())
            drawnTexts(inner, dx + group->Left, dy + group->Top, out);
    } else if (auto text = std::dynamic_pointer_cast<TextItem>(item); text && !text->Text.isEmpty()) {
        // The extent is where the text itself lands, which can differ from the item's box. Moving
        // it by dx and dy gives page coordinates, which can be compared with the page limits.
        Rect r = text->TextExtent();
        r.Left += dx;
        r.Top += dy;
        out.emplace_back(text->Text, r);
    }
}

TEST_F(PrintDetailTablesTest, TheFiveSectionsPrintToPdfWithTheirFigures)
{
    chooseSections();
    // Stays null unless the command calls back, which the check after the call relies on.
    winReport* window = nullptr;
    ASSERT_TRUE(PrintCommands::printDetailedReport([&window] {
        window = new winReport();
        window->from_age = 62;
        window->to_age = 95;
        window->ShowMe();
    }));
    ASSERT_NE(window, nullptr);
    // The document has to be there before it is read from the viewer, so the wait comes first.
    ASSERT_TRUE(waitForDocument(*window));
    const DocumentPtr document = window->ctlViewer()->Document();
    ASSERT_TRUE(document) << window->stPage()->text().toStdString();
    const int pages = document->PageCount();
    EXPECT_EQ(pages, 5);

    // No text below the usable bottom but the footers'.
    for (int p = 0; p < pages; ++p) {
        std::vector<std::pair<QString, Rect>> texts;
        for (const ItemPtr& item : document->Page(p)->Items())
            drawnTexts(item, 0, 0, texts);
        for (const auto& [text, extent] : texts) {
            // Footers are told apart by how their text starts, and may lie below the limit that
            // holds for the tables.
            if (text.startsWith("Provided by:") || text.startsWith("Page "))
                continue;
            EXPECT_LE(extent.Bottom(), 744) << p << " " << text.toStdString();
        }
    }

    const QString path = savePdf(*window, QStringLiteral("tables.pdf"));
    ASSERT_EQ(testing_support::pdfPageSizes(path).size(), static_cast<std::size_t>(pages));

    std::vector<QString> pageText;
    // The PDF text comes with its own line breaks and runs of spaces. simplified() turns them into
    // single spaces, so a table row can be matched as one string with its cells in order.
    const QStringList texts = testing_support::pdfPageTexts(path);
    for (int p = 1; p <= pages; ++p)
        pageText.push_back(texts.value(p - 1).simplified());
    struct Expected
    {
        int page;
        const char* text;
    };
    // The returns are weighted by balance: tax-deferred is 250,000 at 6.5% and 60,000 at 4.0%, so
    // (16,250 + 2,400) / 310,000 = 6.02%. The home is listed in the portfolio but stays out of the
    // 430,000 aggregate. Net worth does count it: 430,000 + 300,000 = 730,000, less debts of
    // 150,001 + 12,000 = 162,001, leaves 567,999.
    const Expected expected[] = {
        { 1, "Aggregate Investment Summary" },
        { 1, "Tax-Deferred Investments: $310,000 6.02% 4.61%" },
        { 1, "Taxable Investments: $80,000 5.00% 4.00%" },
        { 1, "Tax-Free Investments: $40,000 7.00% 5.00%" },
        { 1, "TOTALS: $430,000 5.92% 4.53%" },
        { 1, "Investment Portfolio" },
        { 1, "Cy 401(k) $250,000 6.5% 5.0% Tax-Deferred (Qual)" },
        { 1, "Di Roth IRA $40,000 7.0% 5.0% Tax-Free" },
        { 1, "Di annuity $60,000 4.0% 3.0% Tax-Deferred (Non-Qual)" },
        { 1, "Home $300,000 .0% .0% Taxable" },
        { 1, "$80,000 5.0% 4.0% Taxable" },
        { 1, "** Intentionally Left Blank ** No Other Investments Were Entered." },
        { 2, "Cash Infusions" },
        { 2, "Inheritance $50,000 .0% 70 1 2.0% 25.0% Tax-Deferred (NQ)" },
        { 2, "Cabin sale $120,000 4.0% 68 1 .0% 15.0% Taxable" },
        { 2, "No Other Cash Infusions Were Entered." },
        { 3, "Special Expenses" },
        { 3, "New roof $15,000 3.0% 66 1 3.0% Tax-Deferred Only" },
        { 3, "Travel $8,000 .0% 65 10 2.5% Any Available" },
        { 3, "No Other Special Expenses Were Entered." },
        { 4, "Liabilities" },
        { 4, "Mortgage $150,001 4.5% $1,200" },
        { 4, "Car loan $12,000 6.9% $350" },
        { 4, "TOTAL $162,001 $1,550" },
        { 4, "No Other Liabilities Were Entered." },
        { 5, "Net Worth" },
        { 5, "Home $300,000" },
        { 5, "Total $730,000" },
        { 5, "Mortgage $150,001" },
        { 5, "Total $162,001" },
        { 5, "Net Worth $567,999" },
    };
    for (const Expected& e : expected)
        EXPECT_TRUE(pageText[static_cast<std::size_t>(e.page - 1)].contains(QString::fromUtf8(e.text)))
            << e.page << " " << e.text << "\n"
            << pageText[static_cast<std::size_t>(e.page - 1)].toStdString();
    // Five portfolio rows: the disabled and the empty investments are not listed, anywhere.
    for (const QString& text : pageText) {
        EXPECT_FALSE(text.contains("Closed savings"));
        EXPECT_FALSE(text.contains("Empty account"));
        // The last two names are checked like the investments: the liabilities total of 162,001 is
        // made up of the mortgage and the car loan alone.
        EXPECT_FALSE(text.contains("Store card"));
        EXPECT_FALSE(text.contains("Boat loan"));
    }
    EXPECT_TRUE(pageText[0].contains("grandchildren")); // the wrapped description
    window->close();
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

// The aggregate's slots as stored, with their changed flags.
QStringList aggregateState()
{
    QStringList state;
    // Pointers to members let one loop walk the five groups of the record. The changed flag is
    // kept beside the values, so writing an equal value back still shows if it marks the slot.
    for (auto group : { &mainRec::TaxDeferred,
             &mainRec::TaxDeferredQ,
             &mainRec::TaxDeferredNQ,
             &mainRec::Taxable,
             &mainRec::TaxFree })
        for (const auto& slot : (*qv::QVRec).*group)
            state << QStringLiteral("%1 %2 %3 %4")
                         .arg(slot->GetColumn("BalanceStart").toString(),
                             slot->GetColumn("PreReturn").toString(),
                             slot->GetColumn("RetReturn").toString())
                         .arg(slot->IsDirty());
    // Seventeen significant digits tell any two different doubles apart, so even a change in the
    // last bit alters the text.
    state << QString::number(qv::retBlendBeforeRet, 'g', 17) << QString::number(qv::retBlendAfterRet, 'g', 17);
    return state;
}

TEST_F(PrintDetailTablesTest, TheBuildReadsOnlyItsSnapshotAndWritesNothing)
{
    chooseSections();
    // Taken after the sections are chosen and before the state is recorded, so that the comparison
    // covers the build and not the taking of the snapshot.
    const ReportSnapshot snapshot = takeReportSnapshot(ReportKind::DetailedReport, 62, 95);
    const ReportBuilder* build = findReportBuilder(ReportKind::DetailedReport);
    ASSERT_NE(build, nullptr);
    const QStringList before = aggregateState();
    const QString first = dumpDocument(*(*build)(snapshot, {}));
    EXPECT_EQ(aggregateState(), before);
    // A known figure shows that the dump has real content; without it, two empty dumps would pass
    // as equal at the end.
    EXPECT_TRUE(first.contains("\"$310,000\""));

    // The plan closed and the window gone: the same report from the same snapshot.
    delete harness->application->mainWindow();
    // With the window deleted and the globals reset, a builder that still read live data would
    // give another text or fail.
    qv::resetGlobals();
    EXPECT_EQ(dumpDocument(*(*build)(snapshot, {})), first);
}

} // namespace
