/*
 * Pairs each report kind with a function that constructs the matching report on the snapshot,
 * hands it the stop check and returns its document. Callers look that function up by kind.
 */
#include "reports/ReportBuilders.h"

#include "reports/cGraphReport.h"
#include "reports/detail/rptDetailReport.h"

namespace {

template <typename Report> BKS_Shorts::DocumentPtr build(const ReportSnapshot& snapshot, const StopCheck& stop)
{
    Report report(snapshot);
    report.setStopCheck(stop);
    return report.CreateReport();
}

} // namespace

const std::vector<ReportBuilderRow>& reportBuilders()
{
    // Built on the first call and never changed afterwards, so the pointers findReportBuilder
    // returns into it stay valid.
    static const std::vector<ReportBuilderRow> rows = {
        { ReportKind::IncomeGraph, &build<rptIncomeGraph> },
        { ReportKind::SavingsGraph, &build<rptSavingsGraph> },
        { ReportKind::DetailedReport, &build<rptDetailReport> },
    };
    return rows;
}

const ReportBuilder* findReportBuilder(ReportKind kind)
{
    for (const ReportBuilderRow& row : reportBuilders())
        if (row.kind == kind)
            return &row.build;
    return nullptr;
}
