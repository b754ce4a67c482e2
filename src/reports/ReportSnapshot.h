#pragma once

#include "calc/engine/ProjectionTable.h"
#include "calc/engine/StandardColumns.h"
#include "calc/helpers/BlendedReturns.h"
#include "reports/RecordCopy.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class App;
namespace calc {
class WorksheetCalc;
}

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
    qint64 prtIncludeLifeNeeds = 0, prtIncludeSavingsSolver = 0; // kept with the options; no page reads them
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
    QString shortVersion = QStringLiteral("2026.1");

    // The open plan's records as the report pages read them, and what the
    // covers print of the adviser. An absent record reads as the empty record
    // global does (NilObjectException).
    RecordCopy plan, client, spouse, settings;
    RecordCopy socSec0, socSec1, pension0, pension1;
    std::array<qint64, 2> gAge { 0, 0 }; // each person's current age, from the birth dates
    std::optional<std::array<qint64, 2>> qvAge; // the plan aggregate's ages; none without an aggregate
    QDate today; // the date the covers print
    QString iniTitle, iniCompany, iniStreet1, iniStreet2, iniCity, iniState, iniZip;
    QString iniPhone, iniFax, iniEmail, iniWebsite;
    QString iniDisclaimer0; // the cover disclaimer

    // --- The projection as the worksheet showed it, for the year-by-year
    // spreadsheet and the minimum-distribution tables.
    calc::ProjectionTable sVal;
    // The key-to-column dictionary of `sVal` (a copy of the run's own); nil
    // when there was no projection.
    std::shared_ptr<const calc::ColumnDictionary> sCol;
    // The plan's values those tables read beside the projection.
    struct ProjectionPlan
    {
        bool hasSpouse = false;
        QString clientFirstName;
        QString spouseFirstName;
        qint64 clientRetAge = 0; // "RetAge", whole years
        double spouseRetAge = 0;
        qint64 EndIllustrationAge = 0;
        qint64 clientPensionEnableTaxes = 0; // the client's Pension "EnableTaxes"
        qint64 clientSocSecEnableTaxes = 0; // the client's SocSec "EnableTaxes"
    } projectionPlan;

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

// Copies the engine's projection table and columns (none without an engine)
// and the open plan's values the year tables read, so that a later run or a
// plan change never reaches the build.
void copyProjection(ReportSnapshot& snapshot, const calc::WorksheetCalc* engine);

// Copies the open plan's lists and figures the detailed report's table
// sections print (investments, infusions, expenses, liabilities, retirement
// ages, the aggregate's account groups).
void copyTableSectionState(ReportSnapshot& snapshot);
