#include "calc/plan/PlanLoader.h"

#include "calc/inputs/ListValueRange.h"
#include "calc/plan/AppDatabase.h"
#include "calc/plan/FieldNames.h"
#include "calc/plan/PlanAges.h"
#include "calc/plan/PlanValues.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/records/Updater.h"
#include "data/storm/DBConnection.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <algorithm>

namespace calc::plan {

namespace qv = qvGlobalFunctions;

namespace {

const char* const kReadouts[] = { "panDeficitInc",
    "panGoalInc",
    "panIncInc",
    "panOtherIncome",
    "panPenInc",
    "panSSN_Value",
    "panTaxable",
    "panTaxDeferred",
    "panTaxFree",
    "panTotalInvestments" };

// The rows of a child table of the plan; none when the table has no link to plans.
Storm::RecordList childrenOf(const QString& name)
{
    auto rows = qv::gPlan->Children(name);
    return rows ? *rows : Storm::RecordList();
}

template <class T> std::vector<std::shared_ptr<T>> rowsOf(const QString& name)
{
    std::vector<std::shared_ptr<T>> list;
    for (const auto& row : childrenOf(name)) {
        if (auto record = std::dynamic_pointer_cast<T>(row))
            list.push_back(record);
    }
    return list;
}

template <class T> std::shared_ptr<T> required(std::shared_ptr<T> record, const char* what)
{
    if (!record)
        throw RuntimeException(QStringLiteral("The new %1 could not be stored.").arg(QLatin1String(what)));
    return record;
}

void requireSaved(bool saved, const char* what)
{
    if (!saved)
        throw RuntimeException(QStringLiteral("The new %1 could not be stored.").arg(QLatin1String(what)));
}

std::int64_t personOf(const Storm::DBObject& row)
{
    return row.GetColumn(QStringLiteral("ClientID")).toInt64();
}

// A load keeps the first spouse row; when the file holds more, the user
// chooses once among all of them, and the chosen row is kept exactly.
template <class T>
std::shared_ptr<T> resolveSpouseRows(
    const std::vector<std::shared_ptr<T>>& spouseRows, RecordChooser& chooser, PlanWindow& window, const QString& kind)
{
    if (spouseRows.size() < 2)
        return spouseRows.empty() ? nullptr : spouseRows.front();
    Storm::RecordList offered(spouseRows.begin(), spouseRows.end());
    auto chosen = std::dynamic_pointer_cast<T>(chooser.ChooseValidRecord(offered, 1, kind));
    window.setContentsChanged(true);
    return chosen ? chosen : spouseRows.front();
}

void capStartAge(Storm::DBObject* record)
{
    if (record && record->GetColumn(QStringLiteral("StartAge")).toInt64() > 99)
        record->SetColumn(QStringLiteral("StartAge"), Variant(std::int64_t { 99 }));
}

// The Social Security or pension rows of both persons.
template <class T>
void loadBenefitRows(const QString& listName,
    const QString& kind,
    const QString& taxKey,
    std::shared_ptr<T>& person0,
    std::shared_ptr<T>& person1,
    std::shared_ptr<T> (*make)(std::int64_t),
    RecordChooser& chooser,
    PlanWindow& window)
{
    const bool taxed = AppDb::planIniSaysYes(taxKey);
    const auto markTaxed = [taxed](T& row) {
        if (taxed)
            row.SetColumn(QStringLiteral("EnableTaxes"), Variant(std::int64_t { 1 }));
    };
    std::vector<std::shared_ptr<T>> spouseRows;
    for (const auto& row : rowsOf<T>(listName)) {
        const std::int64_t person = personOf(*row);
        if (person == 0) {
            markTaxed(*row);
            person0 = row;
        } else if (person == 1) {
            if (spouseRows.empty())
                markTaxed(*row);
            spouseRows.push_back(row);
        }
    }
    person1 = resolveSpouseRows(spouseRows, chooser, window, kind);
    // Every plan has the client's row, and a couple the spouse's as well.
    if (!person0)
        person0 = required(make(0), "benefit record");
    if (qv::gSpouse && !person1)
        person1 = required(make(1), "benefit record");
    capStartAge(person0.get());
    capStartAge(person1.get());
}

void runSchemaStepForLiabilities()
{
    auto connection = Storm::DBConnection::Default;
    auto* updater = connection ? dynamic_cast<Updater*>(connection->Updater.get()) : nullptr;
    if (!updater)
        throw NilObjectException(QStringLiteral("The connection has no schema updater."));
    updater->DoUpdate(3);
}

} // namespace

void PlanLoader::emptyRecordGlobals()
{
    qv::gPlan.reset();
    qv::gSettings(nullptr);
    qv::gClient.reset();
    qv::gSpouse.reset();
    qv::gSocSec0.reset();
    qv::gSocSec1.reset();
    qv::gPension0.reset();
    qv::gPension1.reset();
    qv::gInvestments.clear();
    qv::gInfusions.clear();
    qv::gNotes.clear();
    qv::gExpenses.clear();
    qv::gLiabilities.clear();
}

void PlanLoader::loadNewPlan(int& step)
{
    step = 6;
    requireSaved(AppDb::NewPlan(), "plan");
    requireSaved(AppDb::NewClient(), "client");
    qv::gSocSec0 = required(AppDb::NewSocSec(0), "Social Security record");
    qv::gPension0 = required(AppDb::NewPension(0), "pension record");
    qv::gSettings(required(AppDb::NewSetting(), "settings record"));
    step = 8;
    requireSaved(AppDb::NewSpouse(), "spouse");
    qv::gSocSec1 = required(AppDb::NewSocSec(1), "Social Security record");
    qv::gPension1 = required(AppDb::NewPension(1), "pension record");
    LoadNotesList();
}

void PlanLoader::loadSettings()
{
    for (const auto& row : rowsOf<Setting>(QStringLiteral("Settings")))
        qv::gSettings(row);
    // A plan without its settings row gets one, so that no option of an
    // earlier plan stays on the window.
    if (!qv::gSettings())
        qv::gSettings(required(AppDb::NewSetting(), "settings record"));
}

void PlanLoader::loadPersons(int& step)
{
    step = 10;
    const auto rows = rowsOf<Client>(QStringLiteral("Clients"));
    step = 11;
    std::vector<std::shared_ptr<Client>> spouseRows;
    for (const auto& row : rows) {
        step = 12;
        const std::int64_t person = personOf(*row);
        if (person == 0 && !qv::gClient) {
            qv::gClient = row;
        } else if (person == 1) {
            step = 13;
            spouseRows.push_back(row);
        }
    }
    if (spouseRows.size() > 1)
        step = 12;
    qv::gSpouse = resolveSpouseRows(spouseRows, m_chooser, m_window, QStringLiteral("Client"));
    if (!qv::gClient)
        requireSaved(AppDb::NewClient(), "client");
}

void PlanLoader::loadSocSecs()
{
    loadBenefitRows<SocSec>(QStringLiteral("SocSecs"),
        QStringLiteral("SocSec"),
        QStringLiteral("SSNEnableTaxes"),
        qv::gSocSec0,
        qv::gSocSec1,
        &AppDb::NewSocSec,
        m_chooser,
        m_window);
}

void PlanLoader::loadPensions()
{
    loadBenefitRows<Pension>(QStringLiteral("Pensions"),
        QStringLiteral("Pension"),
        QStringLiteral("PensionEnableTaxes"),
        qv::gPension0,
        qv::gPension1,
        &AppDb::NewPension,
        m_chooser,
        m_window);
}

void PlanLoader::loadLists(int& step)
{
    step = 23;
    qv::gInvestments = rowsOf<Investment>(QStringLiteral("Investments"));
    step = 24;
    qv::gInfusions = rowsOf<Infusion>(QStringLiteral("Infusions"));
    qv::gNotes = rowsOf<UserNote>(QStringLiteral("UserNotes"));
    // Newest first, as the notes list keeps them: a new note goes to the top
    // and is saved after the ones below it, so it comes back at the top.
    std::stable_sort(qv::gNotes.begin(), qv::gNotes.end(), [](const auto& a, const auto& b) {
        const auto id = [](const auto& note) { return note ? note->GetColumn(QStringLiteral("ID")).toInt64() : 0; };
        return id(a) > id(b);
    });
    LoadNotesList();
    step = 25;
    qv::gExpenses = rowsOf<Expense>(QStringLiteral("Expenses"));
    step = 26;
    try {
        // Files older than schema version 4 lack the table Liability.
        auto rows = childrenOf(QStringLiteral("Liability"));
        step = 27;
        for (const auto& row : rows) {
            if (auto liability = std::dynamic_pointer_cast<Liability>(row))
                qv::gLiabilities.push_back(liability);
        }
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException&) {
        runSchemaStepForLiabilities();
    }
}

void PlanLoader::LoadPlans()
{
    int step = 0;
    // Dropped without a word: resetting the display must not stop a load.
    try {
        m_window.setZoomActive(QStringLiteral("ScaleContainer1"), false);
        m_window.setZoomActive(QStringLiteral("ScaleContainer2"), false);
    } catch (const EndException&) {
        throw;
    } catch (const std::exception&) {
    }
    try {
        m_window.setContentsChanged(false);
        for (const char* box : kReadouts)
            m_window.setReadoutText(fieldName(box), QString());
        m_window.setGraphTracking(GraphTracking {});
    } catch (const EndException&) {
        throw;
    } catch (const std::exception&) {
    }

    try {
        step = 1;
        const auto connection = Storm::DBConnection::Default;
        if (!connection || !connection->IsConnected()) {
            step = 33;
            platform::presenter().newMsgBox(
                QStringLiteral("Data cannot be loaded.  Database file is not connected."), QString());
            finishLoad();
            return;
        }
        // Probe records: a file without one of these tables fails here, before anything changes.
        step = 0;
        auto probe = Plan::New();
        Client::New();
        SocSec::New();
        Pension::New();

        step = 2;
        const auto plans = probe->GetAll(QString(), QString());
        // Nothing of an earlier plan may be carried into this one.
        emptyRecordGlobals();
        step = 3;
        for (const auto& row : plans) {
            step = 4;
            if (auto plan = std::dynamic_pointer_cast<Plan>(row))
                qv::gPlan = plan;
        }
        step = 5;
        if (!qv::gPlan) {
            loadNewPlan(step);
        } else {
            step = 9;
            loadSettings();
            loadPersons(step);
            step = 21;
            loadSocSecs();
            step = 22;
            loadPensions();
            loadLists(step);
        }
        step = 28;
        LoadPlanData(qv::gPlan);
        // Every load meets here: a plan whose ages cannot be projected
        // opens within the bounds, and the user is told what the bounds
        // changed beyond the repairs the loading made without a word.
        const PlanAgeFigures repaired = holdOpenPlanAges(m_window, RetirementAges::AsRepaired);
        if (const PlanAgeFigures held = openPlanAgeFigures(); held != repaired)
            tellAgesBounded(repaired, held, openPlanFileName());
        step = 29;
        m_window.performAssetCalcs();
        step = 30;
        m_window.LoadInfusions();
        step = 31;
        m_window.LoadExpenses();
        // Said once, before any projection of the plan: what it leaves out.
        calc::inputs::tellListValuesOutOfRange();
    } catch (const EndException&) {
        throw;
    } catch (RuntimeException& e) {
        e.setMessage(e.message() + QStringLiteral(" LoadPlans errNum: <") + QString::number(step) + QLatin1Char('>'));
        throw;
    } catch (const std::exception& e) {
        throw RuntimeException(QString::fromUtf8(e.what()) + QStringLiteral(" LoadPlans errNum: <")
            + QString::number(step) + QLatin1Char('>'));
    }
    finishLoad();
}

void PlanLoader::finishLoad()
{
    m_window.invalidateGraphs();
    if (m_window.onceOnLoad())
        return;
    m_window.showPage(1);
    m_window.setOnceOnLoad(true);
    if (!qv::gSpouse)
        m_window.HideSpouseItems();
}

void PlanLoader::LoadNotesList()
{
    if (qv::gNotes.empty()) {
        if (auto note = AppDb::NewUserNote())
            qv::gNotes.push_back(note);
    }
    m_window.showNotes(qv::gNotes);
}

} // namespace calc::plan
