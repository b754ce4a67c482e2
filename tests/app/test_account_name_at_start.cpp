// The user's name, which the reports print as their preparer, comes from the
// account the program runs under, read once at start.

#include "print_reports_fixture.h"
#include "report_sections_fixture.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"
#include "support/ScalingFakes.h"

using namespace print_testing;
using namespace BKS_Shorts;

namespace {

class AccountNameAtStartTest : public PrintReportsTest
{
protected:
    // The account's full name, in place before the program starts (SetUp).
    AccountNameAtStartTest() { system.info->fullName = QStringLiteral("Pat  Lee Jr"); }

    testing_support::SystemInfoGuard system;
};

TEST_F(AccountNameAtStartTest, TheReportsNameTheAccountsUserAsTheirPreparer)
{
    EXPECT_EQ(app().regFirstName, QStringList { "Pat" });
    EXPECT_EQ(app().regLastName, QStringList { "Lee Jr" });

    setEverySection(0);
    App& a = app();
    a.prtIncludeCover = 1;
    a.prtIncludeLiabilities = 1;
    a.prtIncludePageNumbers = 1;
    for (const qint64 design : { 0, 1 }) {
        a.prtPrintClassic = design;
        const ReportSnapshot snapshot = takeReportSnapshot(ReportKind::DetailedReport, 55, 95);
        const DocumentPtr document = (*findReportBuilder(ReportKind::DetailedReport))(snapshot, {});
        ASSERT_EQ(document->PageCount(), 2);
        QStringList cover;
        for (const ItemPtr& item : document->Page(0)->Items())
            if (auto text = std::dynamic_pointer_cast<TextItem>(item))
                cover << text->Text;
        // The cover's preparer block: "Provided by:" and the name under it.
        const qsizetype block = cover.indexOf("Provided by:");
        ASSERT_GE(block, 0) << design;
        EXPECT_EQ(cover.value(block + 1), "Pat Lee Jr") << design;
        bool footer = false;
        for (const ItemPtr& item : document->Page(1)->Items())
            if (auto text = std::dynamic_pointer_cast<TextItem>(item))
                footer = footer || text->Text == QLatin1String("Provided by: Pat Lee Jr");
        EXPECT_TRUE(footer) << design;
    }
}

} // namespace
