/*
 * Copies the application's options, the open plan's records and the projection into a
 * ReportSnapshot, which a report can then read while the originals change. takeReportRequest picks
 * the report kind and lowers the flag that asked for it. takeReportSnapshot fills the fields every
 * kind gets, then for the detailed report alone adds its options, the projection and the lists of
 * the table sections. The sources are the application object and global plan pointers, so nothing
 * may change them while the copy is being made.
 */
#include "reports/ReportSnapshot.h"

#include "calc/engine/WorksheetCalc.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Seams.h"

#include <QCoreApplication>

#include <utility>

ReportKind takeReportRequest(App& application)
{
    // The exchange reads the flag and lowers it in one step. The savings flag is not touched when
    // this one was raised, so with both raised the first call returns the income graph and the
    // next call the savings graph.
    if (std::exchange(application.prtIncomeGraph, false))
        return ReportKind::IncomeGraph;
    if (std::exchange(application.prtSavingsGraph, false))
        return ReportKind::SavingsGraph;
    // Reached when neither graph was requested, so the detailed report has no flag of its own to
    // clear.
    return ReportKind::DetailedReport;
}

namespace {

QString firstEntry(const QStringList& list)
{
    // value(0) gives an empty string for an empty list, where plain indexing would need a length
    // check first.
    return list.value(0);
}

QString planText(const std::shared_ptr<Plan>& plan, const QString& column)
{
    return plan ? (*plan)[column].toString() : QString();
}

// A field-by-field copy: an option added to both App and ReportSnapshot reaches the report only
// once it also has a line here. Until then the report sees the snapshot's default.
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
    s.prtIncludeLifeNeeds = a.prtIncludeLifeNeeds;
    s.prtIncludeSavingsSolver = a.prtIncludeSavingsSolver;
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
    if (QCoreApplication* application = QCoreApplication::instance()) {
        const QString version = application->property("ShortVersion").toString();
        // A missing or empty property leaves the default text the field was declared with.
        if (!version.isEmpty())
            s.shortVersion = version;
    }
}

// The plan's records, the ages, today's date and the adviser's branding: every
// report kind takes them, so any page can print the plan's inputs.
void copyPlanAndBranding(const App& a, ReportSnapshot& s)
{
    using namespace qvGlobalFunctions;
    s.plan = RecordCopy::of(gPlan);
    s.client = RecordCopy::of(gClient);
    s.spouse = RecordCopy::of(gSpouse);
    s.settings = RecordCopy::of(gSettings());
    s.socSec0 = RecordCopy::of(gSocSec0);
    s.socSec1 = RecordCopy::of(gSocSec1);
    s.pension0 = RecordCopy::of(gPension0);
    s.pension1 = RecordCopy::of(gPension1);
    s.gAge = { gAge[0], gAge[1] };
    // Without an aggregate qvAge stays unset, which a reader can tell apart from an age of 0.
    if (QVRec)
        s.qvAge = { QVRec->Age[0], QVRec->Age[1] };
    // Read once, so the report prints the day it was ordered even if the build runs past midnight.
    s.today = platform::clock().today();
    s.iniTitle = a.iniTitle;
    s.iniCompany = a.iniCompany;
    s.iniStreet1 = a.iniStreet1;
    s.iniStreet2 = a.iniStreet2;
    s.iniCity = a.iniCity;
    s.iniState = a.iniState;
    s.iniZip = a.iniZip;
    s.iniPhone = a.iniPhone;
    s.iniFax = a.iniFax;
    s.iniEmail = a.iniEmail;
    s.iniWebsite = a.iniWebsite;
    s.iniDisclaimer0 = a.iniDisclaimer[0];
}

qint64 wholeColumn(const std::shared_ptr<Storm::DBObject>& record, const char* column)
{
    // A missing record reads as 0, the same as a stored 0; a caller that must tell them apart has
    // to test the record itself.
    return record ? record->GetColumn(QLatin1String(column)).toInt64() : 0;
}

// The plan aggregate's account groups; none when there is no aggregate or a
// slot of it has no record (the investments section then fails as it would
// on the plan itself).
std::optional<qvGlobalFunctions::BlendGroups> accountGroupsOf(const mainRec* rec)
{
    if (!rec)
        return std::nullopt;
    // Only the exception for a missing record is turned into "no groups"; an exception of another
    // type still leaves takeReportSnapshot.
    try {
        return qvGlobalFunctions::blendGroupsOf(*rec);
    } catch (const NilObjectException&) {
        return std::nullopt;
    }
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
    copyPlanAndBranding(a, snapshot);
    // The graph reports skip these copies, so in their snapshots the options, projection and lists
    // keep their declared defaults.
    if (kind == ReportKind::DetailedReport) {
        copyDetailedReportState(a, snapshot);
        // The cast gives null when there is no worksheet or it is of another type. copyProjection
        // then leaves the table and columns empty but still fills in the plan's values.
        copyProjection(snapshot, dynamic_cast<const calc::WorksheetCalc*>(qvGlobalFunctions::theWorksheet2011));
        copyTableSectionState(snapshot);
    }
    return snapshot;
}

void copyProjection(ReportSnapshot& s, const calc::WorksheetCalc* engine)
{
    using namespace qvGlobalFunctions;
    if (engine) {
        s.sVal = engine->sVal;
        // Copies the dictionary itself, not the pointer to it, so the engine can change its own
        // dictionary without altering the report's.
        if (engine->sCol)
            s.sCol = std::make_shared<const calc::ColumnDictionary>(*engine->sCol);
    }
    ReportSnapshot::ProjectionPlan& p = s.projectionPlan;
    p.hasSpouse = gSpouse != nullptr;
    if (gClient) {
        p.clientFirstName = gClient->GetColumn(QStringLiteral("FirstName")).toString();
        p.clientRetAge = gClient->GetColumn(QStringLiteral("RetAge")).toInt64();
    }
    if (gSpouse) {
        p.spouseFirstName = gSpouse->GetColumn(QStringLiteral("FirstName")).toString();
        // Kept as a double here, while the client's age above and both ages in
        // copyTableSectionState are taken as whole numbers.
        p.spouseRetAge = gSpouse->GetColumn(QStringLiteral("RetAge")).toDouble();
    }
    p.EndIllustrationAge = wholeColumn(gPlan, "EndIllustrationAge");
    p.clientPensionEnableTaxes = wholeColumn(gPension0, "EnableTaxes");
    p.clientSocSecEnableTaxes = wholeColumn(gSocSec0, "EnableTaxes");
}

void copyTableSectionState(ReportSnapshot& s)
{
    using namespace qvGlobalFunctions;
    s.gInvestments = copyRecords(gInvestments);
    s.gInfusions = copyRecords(gInfusions);
    s.gExpenses = copyRecords(gExpenses);
    s.gLiabilities = copyRecords(gLiabilities);
    // Element 0 of gAge goes with the client and element 1 with the spouse. Each person's entry
    // stays unset when that record is absent.
    if (gClient)
        s.clientRetirement = ReportSnapshot::RetirementAges { gAge[0], (*gClient)[QStringLiteral("RetAge")].toInt64() };
    if (gSpouse)
        s.spouseRetirement = ReportSnapshot::RetirementAges { gAge[1], (*gSpouse)[QStringLiteral("RetAge")].toInt64() };
    s.accountGroups = accountGroupsOf(QVRec.get());
}
