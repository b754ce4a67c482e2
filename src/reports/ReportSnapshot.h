#pragma once

#include "calc/helpers/BlendedReturns.h"
#include "reports/ReportRecord.h"

#include <QImage>
#include <QString>

#include <optional>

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

    // The detailed report's options: each section flag is included only at 1.
    qint64 prtIncludeCover = 0, prtIncludeClientNotes = 0, prtIncludeAssumptions = 0;
    qint64 prtIncludeInvestments = 0, prtIncludeInfusions = 0, prtIncludeExpenses = 0;
    qint64 prtIncludeLiabilities = 0, prtIncludeNetWorth = 0, prtIncludeIncomeGraph = 0;
    qint64 prtIncludeSavingsGraph = 0, prtIncludeSpreadsheet = 0, prtIncludeRMDs = 0;
    qint64 prtIncludeDisclaimers = 0, prtIncludeDisclaimersAlways = 0, prtIncludePageNumbers = 0;
    qint64 prtPrintClassic = 1; // 0: the design without pictures
    qint64 prtPrintClientName = 0;
    qint64 prtLifeNeeds = 0;
    QString prtTitle;
    QString prtTitleLifeNeeds;

    // What the detailed report prints of the plan and the adviser.
    bool clientFileOpen = false;
    QString ClientNotesTitle;
    QString ClientNotes;
    QString ClientFullName;
    QString disclaimerText; // the disclaimer pages' text (element 7 of the disclaimers)
    QString regFirstName; // the adviser's names, for the footers
    QString regLastName;
    QString appDataFolder; // where the adviser's logos are
    qint64 gridRows = 0; // rows of the main window's standard worksheet grid
    QString shortVersion = QStringLiteral("2026.1");

    // --- The investments, cash infusions, special expenses, liabilities and
    // net worth sections: copies of the plan's lists, the five account groups
    // of the plan aggregate (none: no aggregate), and each person's current
    // and retirement age (none: no client record, or a single plan).
    ReportRecordList gInvestments;
    ReportRecordList gInfusions;
    ReportRecordList gExpenses;
    ReportRecordList gLiabilities;
    std::optional<qvGlobalFunctions::BlendGroups> accountGroups;
    struct RetirementAges
    {
        qint64 age = 0;
        qint64 retAge = 0;
    };
    std::optional<RetirementAges> clientRetirement;
    std::optional<RetirementAges> spouseRetirement;
};

// The report a new report window builds: the income graph when its request
// is raised, else the savings graph when its request is, else the detailed
// report. The request served is cleared, whatever becomes of the build.
ReportKind takeReportRequest(App& app);

// A snapshot of the application's state for a report of the kind.
ReportSnapshot takeReportSnapshot(ReportKind kind, qint64 fromAge, qint64 toAge);
