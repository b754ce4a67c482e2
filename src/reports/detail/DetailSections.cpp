#include "reports/detail/DetailSections.h"

#include "reports/ReportSnapshot.h"
#include "reports/detail/rptDetailReport.h"

namespace {

// A section flag includes its section only when it is exactly 1.
template <qint64 ReportSnapshot::*Flag> bool flagged(const ReportSnapshot& snapshot)
{
    return snapshot.*Flag == 1;
}

// Rows whose report pages are one page appended as built.
template <BKS_Shorts::PagePtr (rptDetailReport::*Builder)()> void onePage(rptDetailReport& report)
{
    report.oDoc->AppendPage((report.*Builder)());
}

} // namespace

const std::vector<DetailSection>& detailSections()
{
    using K = DetailSectionKind;
    using S = ReportSnapshot;
    static const std::vector<DetailSection> table = {
        { K::Cover, &flagged<&S::prtIncludeCover>, nullptr },
        { K::ClientNotes,
            [](const S& s) { return s.prtIncludeClientNotes == 1 && s.clientFileOpen; },
            [](rptDetailReport& report) { report.ClientNotes(*report.oDoc); } },
        { K::Assumptions, &flagged<&S::prtIncludeAssumptions>, &onePage<&rptDetailReport::Assumptions> },
        { K::LifeNeeds, &flagged<&S::prtLifeNeeds>, nullptr },
        { K::Investments, &flagged<&S::prtIncludeInvestments>, nullptr },
        { K::CashInfusions, &flagged<&S::prtIncludeInfusions>, nullptr },
        { K::SpecialExpenses, &flagged<&S::prtIncludeExpenses>, nullptr },
        { K::Liabilities, &flagged<&S::prtIncludeLiabilities>, nullptr },
        { K::NetWorth, &flagged<&S::prtIncludeNetWorth>, nullptr },
        { K::IncomeGraph, &flagged<&S::prtIncludeIncomeGraph>, &onePage<&rptDetailReport::IncomeGraph> },
        { K::SavingsGraph, &flagged<&S::prtIncludeSavingsGraph>, &onePage<&rptDetailReport::SavingsGraph> },
        { K::Spreadsheet,
            &flagged<&S::prtIncludeSpreadsheet>,
            [](rptDetailReport& report) { report.PrintSpreadsheet(*report.oDoc); } },
        { K::MinimumDistributions, &flagged<&S::prtIncludeRMDs>, &onePage<&rptDetailReport::RMDs> },
        // The second distribution page follows the first when the worksheet grid has more than 35 rows.
        { K::MinimumDistributionsSecondPage,
            [](const S& s) { return s.prtIncludeRMDs == 1 && s.gridRows > 35; },
            [](rptDetailReport& report) {
                for (const BKS_Shorts::PagePtr& page : report.RMDs2ndPage())
                    report.oDoc->AppendPage(page);
            } },
        { K::Disclaimers,
            [](const S& s) { return s.prtIncludeDisclaimers == 1 || s.prtIncludeDisclaimersAlways == 1; },
            [](rptDetailReport& report) { report.Disclaimers(*report.oDoc); } },
    };
    return table;
}
