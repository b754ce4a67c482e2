// A plan entered on the main window only (no investment or liability rows) on
// a fresh install (no disclaimer text): what the liabilities, net worth and
// disclaimers sections print.

#include "print_reports_fixture.h"
#include "report_sections_fixture.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"

using namespace print_testing;
using namespace BKS_Shorts;

namespace {

// The texts of a page, top to bottom, group items taken at their place.
void collect(const std::vector<ItemPtr>& items, double dy, std::vector<std::pair<double, QString>>& out)
{
    for (const ItemPtr& item : items) {
        if (auto group = std::dynamic_pointer_cast<GroupItem>(item))
            collect(group->Items(), dy + group->Top, out);
        else if (auto text = std::dynamic_pointer_cast<TextItem>(item); text && !text->Text.trimmed().isEmpty())
            out.emplace_back(dy + text->Top, text->DrawnText());
    }
}

QStringList textsOf(const Page& page)
{
    std::vector<std::pair<double, QString>> placed;
    collect(page.Items(), 0, placed);
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList texts;
    for (const auto& [top, text] : placed)
        texts << text;
    return texts;
}

using ReportEmptySectionsTest = PrintReportsTest;

TEST_F(ReportEmptySectionsTest, ZeroTotalsStandAboveTheBlankPageNoticeAndTheDisclaimersPageKeepsItsClosingLines)
{
    App& a = app();
    setEverySection(0);
    a.prtIncludePageNumbers = 0;
    a.iniDisclaimer[7].clear();
    a.prtPrintClientName = 1;
    a.prtIncludeLiabilities = 1;
    a.prtIncludeNetWorth = 1;
    a.prtIncludeDisclaimers = 0;
    a.prtIncludeDisclaimersAlways = 1;
    a.prtPrintClassic = 0;
    const ReportSnapshot snapshot = takeReportSnapshot(ReportKind::DetailedReport, 55, 95);
    const DocumentPtr document = (*findReportBuilder(ReportKind::DetailedReport))(snapshot, {});
    ASSERT_TRUE(document);
    ASSERT_EQ(document->PageCount(), 3);

    // Liabilities: the captions, a TOTAL of $0 under both money columns, then
    // the blank-page notice and the no-other text.
    const QStringList liabilities = textsOf(*document->Page(0));
    EXPECT_EQ(liabilities.mid(liabilities.indexOf("TOTAL")).join(" | "),
        "TOTAL | $0 | $0 | ** Intentionally Left Blank ** | No Other Liabilities Were Entered.");
    // Net worth: both lists' totals of $0 and the net worth of $0, then the notice.
    const QStringList netWorth = textsOf(*document->Page(1));
    EXPECT_EQ(netWorth.mid(netWorth.indexOf("Liabilities")).join(" | "),
        "Liabilities | Current | Description | Value | Total | $0 | Net Worth | $0 | ** Intentionally Left Blank **");
    EXPECT_EQ(netWorth.count("Total"), 2);
    // The disclaimers page: its heading and, at its foot, the program's version and the rights notice.
    EXPECT_EQ(textsOf(*document->Page(2)).join(" | "),
        "Important Notes About This Report | Ada and Bo Marsh | Ambervale - Version 2026.1 | Copyright Quorvex "
        "Technologies. All rights reserved.");
}

} // namespace
