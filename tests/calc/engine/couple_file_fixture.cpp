/*
 * Writes a sample plan for a couple into a database file, then loads it back through the plan
 * loader so that calculation tests can run on it. Writing fills the records one by one and flushes
 * the database to disk. Opening connects to the file, runs the loader against a stub window, and
 * copies the check marks and ages the stub caught to the headless host. Both routes work through
 * process-wide state, the qv globals and Storm's default connection, factory and cache, so one
 * plan is open at a time and each route begins by clearing that state.
 */
#include "couple_file_fixture.h"

#include "calc/inputs/AgeSchedules.h"
#include "calc/plan/AppDatabase.h"
#include "calc/plan/PlanLoader.h"
#include "calc/plan/RecordFactories.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <utility>
#include <vector>

namespace couple_file {

namespace {

namespace qv = qvGlobalFunctions;

using Columns = std::vector<std::pair<const char*, Variant>>;

// Literals such as 4 are plain int; passing them through this parameter hands Variant a
// std::int64_t each time, so integer columns share one width.
Variant whole(std::int64_t value)
{
    return Variant(value);
}

// Returns false for a null record, so the result of a failed creation call can be passed straight
// in. Columns not named in the list are left as they were, which lets a second call add to a
// record already saved.
bool store(const std::shared_ptr<Storm::DBObject>& record, const Columns& columns)
{
    if (!record)
        return false;
    for (const auto& [name, value] : columns)
        record->SetColumn(QString::fromLatin1(name), value);
    return record->Save();
}

Columns person(std::int64_t birthYear, std::int64_t month, std::int64_t retAge, double income, double scale)
{
    return {
        { "BirthYear", whole(birthYear) },
        { "Birthmonth", whole(month) },
        { "Birthday", whole(4) },
        { "RetAge", whole(retAge) },
        { "JobIncome", Variant(income) },
        { "RaisePercent", Variant(2.5) },
        { "TaxDeferredQ_BalanceStart", Variant(250000.0 * scale) },
        { "TaxDeferredQ_Contrib", Variant(6000.0 * scale) },
        { "TaxDeferredQ_Match", Variant(3000.0 * scale) },
        { "TaxDeferredQ_Return", Variant(6.5) },
        { "TaxDeferredQ_RetReturn", Variant(4.75) },
        { "TaxDeferredNQ_BalanceStart", Variant(80000.0 * scale) },
        { "TaxDeferredNQ_Contrib", Variant(1500.0 * scale) },
        { "TaxDeferredNQ_Return", Variant(5.5) },
        { "TaxDeferredNQ_RetReturn", Variant(4.25) },
        { "TaxDeferredNQ_MaxWithdraw", Variant(8.0) },
        { "TaxDeferredNQ_CostBasis", Variant(50000.0 * scale) },
        { "Taxable_BalanceStart", Variant(120000.0 * scale) },
        { "Taxable_Contrib", Variant(2400.0 * scale) },
        { "Taxable_Return", Variant(5.25) },
        { "Taxable_RetReturn", Variant(3.5) },
        { "TaxFree_BalanceStart", Variant(60000.0 * scale) },
        { "TaxFree_Contrib", Variant(1200.0 * scale) },
        { "TaxFree_Return", Variant(6.0) },
        { "TaxFree_RetReturn", Variant(4.5) },
    };
}

Columns benefits(double annual, std::int64_t startAge)
{
    return { { "AnnualStart", Variant(annual) },
        { "StartAge", whole(startAge) },
        { "StopAge", whole(100) },
        { "COLA", Variant(2.4) },
        { "SSNPercent", whole(0) },
        { "EnableTaxes", whole(1) } };
}

Columns pension(double annual, std::int64_t startAge, std::int64_t taxed)
{
    return { { "AnnualStart", Variant(annual) },
        { "StartAge", whole(startAge) },
        { "StopAge", whole(95) },
        { "COLA_Before", Variant(1.0) },
        { "COLA_After", Variant(2.0) },
        { "EnableTaxes", whole(taxed) } };
}

// Serves both expenses and cash infusions, but the meaning of taxType depends on the record: 1
// restricts an expense to tax-deferred money, yet sends an infusion into taxable money.
Columns schedule(double value, std::int64_t startAge, std::int64_t duration, std::int64_t taxType)
{
    return { { "Value", Variant(value) },
        { "Return1", Variant(2.0) },
        { "StartAge", whole(startAge) },
        { "Duration", whole(duration) },
        { "Return2", Variant(1.5) },
        { "TaxType", whole(taxType) } };
}

// Each step is chained on ok, so the first failure stops later saves and the function returns
// false. Records saved before the failure are not undone here.
bool writeRecords()
{
    // NewPlan must come first in the chain, because qv::gPlan is read only after it succeeds. The
    // effective rates match the state rate applied to what federal tax leaves: 22 + 5 × 0.78 =
    // 25.9 before retirement and 15 + 4 × 0.85 = 18.4 after.
    bool ok = AppDb::NewPlan()
        && store(qv::gPlan,
            { { "RetGoal", Variant(95000.0) },
                { "Inflation", Variant(2.75) },
                { "EndIllustrationAge", whole(100) },
                { "TaxesBefore_Federal", Variant(22.0) },
                { "TaxesBefore_StateLocal", Variant(5.0) },
                { "TaxesBefore_Effective", Variant(25.9) },
                { "TaxesAfter_Federal", Variant(15.0) },
                { "TaxesAfter_StateLocal", Variant(4.0) },
                { "TaxesAfter_Effective", Variant(18.4) } });
    ok = ok
        && store(AppDb::NewSetting(),
            { { "MatchDP", Variant(QStringLiteral("DOL")) },
                { "ContribDP", Variant(QStringLiteral("DOL")) },
                { "TaxContribDP", Variant(QStringLiteral("DOL")) },
                { "TaxFreeContribDP", Variant(QStringLiteral("DOL")) },
                { "EnableRMDs", Variant(true) },
                { "DisableEarlyDist", whole(0) } });
    ok = ok && AppDb::NewClient() && store(qv::gClient, person(1966, 3, 65, 98000.0, 1.0));
    // The spouse has a different birth year, retirement age, income and scale from the client, so
    // swapping the two people in a calculation would change its figures.
    ok = ok && AppDb::NewSpouse() && store(qv::gSpouse, person(1968, 5, 63, 72000.0, 0.6));
    ok = ok && store(AppDb::NewSocSec(0), benefits(31000.0, 67));
    ok = ok && store(AppDb::NewSocSec(1), benefits(21000.0, 66));
    ok = ok && store(AppDb::NewPension(0), pension(14000.0, 65, 1));
    ok = ok && store(AppDb::NewPension(1), pension(6000.0, 62, 1));
    // Special expenses: a roof only tax-deferred money may pay, and three
    // years of care any money may pay.
    ok = ok && store(AppDb::NewExpense(), schedule(18000.0, 63, 1, 1));
    ok = ok && store(AppDb::NewExpense(), schedule(30000.0, 70, 3, 0));
    // Cash infusions: an inheritance into taxable money, taxed at 10 %, and a
    // policy paying into tax-free money.
    auto inheritance = AppDb::NewInfusion();
    // The tax rate is not among the columns schedule() builds, so a second store on the same
    // record adds it. The record is kept in a variable because another NewInfusion call would be a
    // separate request.
    ok = ok && store(inheritance, schedule(75000.0, 72, 1, 1)) && store(inheritance, { { "TaxRate", Variant(10.0) } });
    ok = ok && store(AppDb::NewInfusion(), schedule(20000.0, 66, 2, 2));
    return ok;
}

// The loading window: it keeps the check marks and age fields the plan
// shows and builds the schedules as the main window does.
class LoadingWindow : public calc::plan::PlanWindow
{
public:
    // Filled by setMenuChecked during loading and read afterwards by showLoadedPlanOn; an item set
    // twice keeps its last state.
    QMap<QString, bool> checks;
    QMap<QString, QString> values;

    void setFieldValue(const QString& c, const QString& text) override { values[c] = text; }
    // Gives back what setFieldValue stored, so the loader can read its own earlier writes. A field
    // never set yields an empty string.
    QString fieldUserEnteredValue(const QString& c) const override { return values.value(c); }
    void setFieldDollars(const QString&, bool) override { }
    void setFieldEnabled(const QString&, bool) override { }
    bool fieldEnabled(const QString&) const override { return true; }
    void EnableSpouseItems() override { }
    void LoadPersonData(int) override { }
    void SetAlreadyRetiredItems() override { }
    void UnsetAlreadyRetiredItems() override { }
    void setTabCaption(int, const QString&) override { }
    void setPlanTitle(const QString&) override { }
    void setMenuChecked(const QString& item, bool checked) override { checks[item] = checked; }
    void setZoomActive(const QString&, bool) override { }
    void setReadoutText(const QString&, const QString&) override { }
    void setContentsChanged(bool) override { }
    void setGraphTracking(const calc::plan::GraphTracking&) override { }
    void invalidateGraphs() override { }
    bool onceOnLoad() const override { return true; }
    void setOnceOnLoad(bool) override { }
    void showPage(int) override { }
    void HideSpouseItems() override { }
    void showNotes(const std::vector<std::shared_ptr<UserNote>>&) override { }
    void calc_taxRates() override { }
    void calc_taxRatesRet() override { }
    void performAssetCalcs() override { }
    // The calc::inputs qualifier is essential: an unqualified call would find this member and
    // recurse without end. LoadExpenses below depends on the same thing.
    void LoadInfusions() override { calc::inputs::LoadInfusions(); }
    void LoadExpenses() override { calc::inputs::LoadExpenses(); }
    void SavePlanData() override { }
};

// Replaces an interactive choice: it ignores the requested id and the text, takes the first
// record, and returns null for an empty list.
class FirstRecordChooser : public calc::plan::RecordChooser
{
public:
    Storm::DBObjectPtr ChooseValidRecord(Storm::RecordList& records, std::int64_t, const QString&) override
    {
        return records.empty() ? nullptr : records.front();
    }
};

} // namespace

void prepareAppData()
{
    QDir().mkpath(qv::GetAppDataFolder());
    QFile registry(QDir(qv::GetAppDataFolder()).filePath(QStringLiteral("Registry.ini")));
    // The existence check protects an existing registry, since opening with WriteOnly would
    // truncate it. A new file stays empty and is closed when the QFile goes out of scope.
    if (!registry.exists())
        registry.open(QIODevice::WriteOnly);
}

bool writeCoupleFile(const QString& path)
{
    closeCoupleFile();
    if (!AppDb::ConnectToDatabaseFile(path))
        return false;
    // closeCoupleFile has just dropped the factory, so the record types are registered again
    // before any record is created.
    AppDb::AddDBObjectsToFactory();
    // The result is kept in ok because the connection must still be alive for the write, and is
    // released on the next line. If a record fails, the file write is skipped.
    const bool ok = writeRecords() && Storm::DBConnection::Default->WriteDBtoFile(QString());
    closeCoupleFile();
    return ok;
}

// On success the plan stays loaded in the globals until closeCoupleFile or another open or write.
// If connecting fails, host is untouched; if a plan, client or spouse is absent after loading, the
// result is false although host has already been updated.
bool openCoupleFile(const QString& path, calc::HeadlessWorksheetHost& host)
{
    closeCoupleFile();
    if (!AppDb::ConnectToDatabaseFile(path))
        return false;
    AppDb::AddDBObjectsToFactory();
    qv::QVRec = std::make_shared<mainRec>();
    LoadingWindow window;
    FirstRecordChooser chooser;
    calc::plan::PlanLoader(window, chooser).LoadPlans();

    // The window is a local, so its maps have to be copied to the host before this function
    // returns.
    showLoadedPlanOn(window.checks, window.values, host);
    return qv::gPlan && qv::gClient && qv::gSpouse;
}

// Takes plain maps rather than the window, so it does not depend on the private window class. A
// missing check mark counts as unchecked and a missing age becomes an empty string, overwriting
// what the host held.
void showLoadedPlanOn(
    const QMap<QString, bool>& checks, const QMap<QString, QString>& values, calc::HeadlessWorksheetHost& host)
{
    const auto checked = [&](const char* item) { return checks.value(QString::fromLatin1(item)); };
    host.marks.menMatchDollar = checked("menMatchDollar");
    host.marks.menContribDollar = checked("menContribDollar");
    host.marks.menTaxDollar = checked("menTaxDollar");
    host.marks.menTaxFreeDollar = checked("menTaxFreeDollar");
    host.marks.menEnableRMDs = checked("menEnableRMDs");
    host.marks.menDisableEarlyDist = checked("menDisableEarlyDist");
    host.fields[calc::WorksheetField::txtAge] = values.value(QStringLiteral("txtAge"));
    host.fields[calc::WorksheetField::txtRetAge] = values.value(QStringLiteral("txtRetAge"));
}

// Also runs when nothing is open, as writing and opening both call it first. Afterwards the
// factory is gone, so AddDBObjectsToFactory is needed before records are used again.
void closeCoupleFile()
{
    qv::resetGlobals();
    Storm::DBConnection::Default.reset();
    Storm::DBObject::Factory.reset();
    Storm::DBObject::ClearCache();
}

} // namespace couple_file
