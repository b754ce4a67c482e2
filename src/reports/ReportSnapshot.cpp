#include "reports/ReportSnapshot.h"

#include "data/settings/App.h"

#include <utility>

ReportKind takeReportRequest(App& application)
{
    if (std::exchange(application.prtIncomeGraph, false))
        return ReportKind::IncomeGraph;
    if (std::exchange(application.prtSavingsGraph, false))
        return ReportKind::SavingsGraph;
    return ReportKind::DetailedReport;
}

ReportSnapshot takeReportSnapshot(ReportKind kind, qint64 fromAge, qint64 toAge)
{
    const App& a = app();
    ReportSnapshot snapshot;
    snapshot.kind = kind;
    snapshot.from_age = fromAge;
    snapshot.to_age = toAge;
    snapshot.copyIncomeGraph = a.copyIncomeGraph;
    snapshot.copySavingsGraph = a.copySavingsGraph;
    snapshot.iniRigDisclaimer = a.iniRigDisclaimer;
    return snapshot;
}
