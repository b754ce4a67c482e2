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

// The cover of the report's design. Design 0's cover is followed by pages
// whose content starts higher, under its smaller header.
void cover(rptDetailReport& report)
{
    if (report.snapshot().prtPrintClassic == 0) {
        report.kRowStartPt = 66;
        report.oDoc->AppendPage(report.PrintCover2());
    } else {
        report.oDoc->AppendPage(report.PrintCover());
    }
}

} // namespace

const std::vector<DetailSection>& detailSections()
{
    using K = DetailSectionKind;
    using S = ReportSnapshot;
    static const std::vector<DetailSection> table = {
        { K::Cover, &flagged<&S::prtIncludeCover>, &cover },
        { K::ClientNotes,
            [](const S& s) { return s.prtIncludeClientNotes == 1 && s.clientFileOpen; },
            [](rptDetailReport& report) { report.ClientNotes(*report.oDoc); } },
        { K::Assumptions, &flagged<&S::prtIncludeAssumptions>, &onePage<&rptDetailReport::Assumptions> },
        { K::LifeNeeds, &flagged<&S::prtLifeNeeds>, &onePage<&rptDetailReport::LifeNeeds> },
        { K::Investments,
            &flagged<&S::prtIncludeInvestments>,
            [](rptDetailReport& report) { report.PrintInvestments(*report.oDoc); } },
        { K::CashInfusions,
            &flagged<&S::prtIncludeInfusions>,
            [](rptDetailReport& report) { report.printCashInfusions(*report.oDoc); } },
        { K::SpecialExpenses,
            &flagged<&S::prtIncludeExpenses>,
            [](rptDetailReport& report) { report.PrintSpecialExpenses(*report.oDoc); } },
        { K::Liabilities,
            &flagged<&S::prtIncludeLiabilities>,
            [](rptDetailReport& report) { report.printLiabilities(*report.oDoc); } },
        { K::NetWorth,
            &flagged<&S::prtIncludeNetWorth>,
            [](rptDetailReport& report) { report.printNetWorth(*report.oDoc); } },
        { K::IncomeGraph, &flagged<&S::prtIncludeIncomeGraph>, &onePage<&rptDetailReport::IncomeGraph> },
        { K::SavingsGraph, &flagged<&S::prtIncludeSavingsGraph>, &onePage<&rptDetailReport::SavingsGraph> },
        { K::Spreadsheet,
            &flagged<&S::prtIncludeSpreadsheet>,
            [](rptDetailReport& report) { report.PrintSpreadsheet(*report.oDoc); } },
        { K::MinimumDistributions, &flagged<&S::prtIncludeRMDs>, &onePage<&rptDetailReport::RMDs> },
        { K::MinimumDistributionsSecondPage,
            [](const S& s) { return s.prtIncludeRMDs == 1 && rptDetailReport::RMDsContinue(s); },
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
