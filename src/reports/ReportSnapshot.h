#pragma once

#include <QImage>
#include <QString>

class App;

// The reports the report window builds.
enum class ReportKind
{
    IncomeGraph,
    SavingsGraph,
    DetailedReport,
};

// Everything a report shows, copied on the user-interface thread when the
// report is ordered. The build reads only this: never the application
// object, the plan's records, the projection or the main window, which the
// user may change while the build runs.
struct ReportSnapshot
{
    ReportKind kind = ReportKind::DetailedReport;
    // The detailed report's age range.
    qint64 from_age = 0;
    qint64 to_age = 100;

    // The graph pictures (implicitly shared: a later picture replaces the
    // application's, never this copy) and the graph disclaimer.
    QImage copyIncomeGraph;
    QImage copySavingsGraph;
    QString iniRigDisclaimer;
};

// The report a new report window builds: the income graph when its request
// is raised, else the savings graph when its request is, else the detailed
// report. The request served is cleared, whatever becomes of the build.
ReportKind takeReportRequest(App& app);

// A snapshot of the application's state for a report of the kind.
ReportSnapshot takeReportSnapshot(ReportKind kind, qint64 fromAge, qint64 toAge);
