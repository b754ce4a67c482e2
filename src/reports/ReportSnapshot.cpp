#include "reports/ReportSnapshot.h"

#include "calc/engine/WorksheetHost.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"

#include <QCoreApplication>

#include <utility>

ReportKind takeReportRequest(App& application)
{
    if (std::exchange(application.prtIncomeGraph, false))
        return ReportKind::IncomeGraph;
    if (std::exchange(application.prtSavingsGraph, false))
        return ReportKind::SavingsGraph;
    return ReportKind::DetailedReport;
}

namespace {

QString firstEntry(const QStringList& list)
{
    return list.value(0);
}

QString planText(const std::shared_ptr<Plan>& plan, const QString& column)
{
    return plan ? (*plan)[column].toString() : QString();
}

void copyDetailedReportState(const App& a, ReportSnapshot& s)
{
    s.prtIncludeCover = a.prtIncludeCover;
    s.prtIncludeClientNotes = a.prtIncludeClientNotes;
    s.prtIncludeAssumptions = a.prtIncludeAssumptions;
    s.prtIncludeInvestments = a.prtIncludeInvestments;
    s.prtIncludeInfusions = a.prtIncludeInfusions;
    s.prtIncludeExpenses = a.prtIncludeExpenses;
    s.prtIncludeLiabilities = a.prtIncludeLiabilities;
    s.prtIncludeNetWorth = a.prtIncludeNetWorth;
    s.prtIncludeIncomeGraph = a.prtIncludeIncomeGraph;
    s.prtIncludeSavingsGraph = a.prtIncludeSavingsGraph;
    s.prtIncludeSpreadsheet = a.prtIncludeSpreadsheet;
    s.prtIncludeRMDs = a.prtIncludeRMDs;
    s.prtIncludeDisclaimers = a.prtIncludeDisclaimers;
    s.prtIncludeDisclaimersAlways = a.prtIncludeDisclaimersAlways;
    s.prtIncludePageNumbers = a.prtIncludePageNumbers;
    s.prtPrintClassic = a.prtPrintClassic;
    s.prtPrintClientName = a.prtPrintClientName;
    s.prtLifeNeeds = a.prtLifeNeeds;
    s.prtTitle = a.prtTitle;
    s.prtTitleLifeNeeds = a.prtTitleLifeNeeds;

    using namespace qvGlobalFunctions;
    s.clientFileOpen = !ClientFile.isEmpty();
    s.ClientNotesTitle = planText(gPlan, QStringLiteral("ClientNotesTitle"));
    s.ClientNotes = planText(gPlan, QStringLiteral("ClientNotes"));
    s.ClientFullName = gClient ? (*gClient)[QStringLiteral("ClientFullName")].toString() : QString();
    s.disclaimerText = a.iniDisclaimer[7];
    s.regFirstName = firstEntry(a.regFirstName);
    s.regLastName = firstEntry(a.regLastName);
    s.appDataFolder = GetAppDataFolder();
    if (const auto* host = dynamic_cast<const calc::WorksheetHost*>(theWorksheet2011))
        s.gridRows = host->gridRows();
    if (QCoreApplication* application = QCoreApplication::instance()) {
        const QString version = application->property("ShortVersion").toString();
        if (!version.isEmpty())
            s.shortVersion = version;
    }
}

// The plan aggregate's account groups; none when there is no aggregate or a
// slot of it has no record (the investments section then fails as it would
// on the plan itself).
std::optional<qvGlobalFunctions::BlendGroups> accountGroupsOf(const mainRec* rec)
{
    if (!rec)
        return std::nullopt;
    try {
        return qvGlobalFunctions::blendGroupsOf(*rec);
    } catch (const NilObjectException&) {
        return std::nullopt;
    }
}

// The lists and figures the table sections print, copied apart from the plan.
void copyTableSectionState(ReportSnapshot& s)
{
    using namespace qvGlobalFunctions;
    s.gInvestments = copyRecords(gInvestments);
    s.gInfusions = copyRecords(gInfusions);
    s.gExpenses = copyRecords(gExpenses);
    s.gLiabilities = copyRecords(gLiabilities);
    if (gClient)
        s.clientRetirement = ReportSnapshot::RetirementAges { gAge[0], (*gClient)[QStringLiteral("RetAge")].toInt64() };
    if (gSpouse)
        s.spouseRetirement = ReportSnapshot::RetirementAges { gAge[1], (*gSpouse)[QStringLiteral("RetAge")].toInt64() };
    s.accountGroups = accountGroupsOf(QVRec.get());
}

} // namespace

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
    if (kind == ReportKind::DetailedReport) {
        copyDetailedReportState(a, snapshot);
        copyTableSectionState(snapshot);
    }
    return snapshot;
}
