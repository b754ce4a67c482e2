/*
 * Builds plan records with default column values and, in most factories, saves them. A typical
 * factory runs its body inside guarded, creates the record, stamps it with the ID of the plan in
 * gPlan, sets its defaults, turns empty number columns into 0 and saves. The plan, client and
 * spouse are kept in globals, so those factories reuse a record that is already held, while the
 * others hand back a new one. The plan has to exist first, because planId raises without it. The
 * Unsaved functions share the same builders but run outside guarded, so their exceptions reach the
 * caller.
 */
#include "calc/plan/RecordFactories.h"

#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <initializer_list>
#include <utility>

namespace AppDb {

namespace {

using Column = std::pair<const char*, Variant>;
using Columns = std::initializer_list<Column>;

// Widens a plain literal to 64 bits before Variant sees it, so the integer defaults share one
// type.
Variant integer(std::int64_t value)
{
    return Variant(value);
}

// Writes in list order, so a name listed twice would end with its later value.
void setColumns(Storm::DBObject& record, Columns columns)
{
    for (const auto& [name, value] : columns)
        record.SetColumn(QString::fromLatin1(name), value);
}

// Matches "INT" anywhere, so "BIGINT" and "smallint" count, but the other names only at the start,
// as in "NUMERIC(10,2)" or "Double". Trimming and upper-casing come first because the comparisons
// are case-sensitive.
bool isNumericType(const QString& declared)
{
    const QString t = declared.trimmed().toUpper();
    return t.contains(QLatin1String("INT")) || t.startsWith(QLatin1String("DEC")) || t.startsWith(QLatin1String("NUM"))
        || t.startsWith(QLatin1String("CURR")) || t.startsWith(QLatin1String("DOUB"))
        || t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("FLOA"))
        || t.startsWith(QLatin1String("BOOL"));
}

// A new record holds empty text in every column; a number column must not be
// stored so, since every reader of the file takes it as a number.
void zeroEmptyNumbers(Storm::DBObject& record)
{
    // The declared types come from the connection's schema, so a record without a connection is
    // left as it is.
    const auto connection = record.Connection();
    if (!connection)
        return;
    for (const auto& column : connection->TableSchema(record.TableName())) {
        // The primary key is passed over whatever its type, so an empty key stays empty and does
        // not become 0.
        if (column.name.compare(record.PrimaryKey(), Qt::CaseInsensitive) == 0 || !isNumericType(column.declaredType))
            continue;
        const Variant value = record.GetColumn(column.name);
        // Only empty text is replaced. A value that a factory has already set, such as 65 or 2.55,
        // is kept, which is why this runs after the defaults are in place.
        if (value.kind() == Variant::Kind::Text && value.toString().isEmpty())
            record.SetColumn(column.name, integer(0));
    }
}

// Reads the ID at the moment of the call, so a child takes the key the plan has then. Raising here
// stops a child from being made without a plan; within guarded the message goes to the user.
Variant planId()
{
    if (!qvGlobalFunctions::gPlan)
        throw NilObjectException(QStringLiteral("There is no plan to add a record to."));
    return qvGlobalFunctions::gPlan->GetColumn(QStringLiteral("ID"));
}

// Runs a factory body: exceptions other than the end of the program are
// reported with quit; `suffix` is appended to their message first.
template <class Body> auto guarded(Body body, const QString& suffix = QString()) -> decltype(body())
{
    try {
        return body();
    } catch (const EndException&) {
        // This handler stands before the wider ones so that the end of the program passes through
        // unreported and without the suffix.
        throw;
    } catch (RuntimeException& e) {
        // The exception is caught by non-const reference so that its own message can be extended:
        // with the suffix of NewClient, "No file." becomes "No file. In NewClient".
        if (!suffix.isEmpty())
            e.setMessage(e.message() + suffix);
        platform::errorReporter().reportException(e, true);
    } catch (const std::exception& e) {
        // Other standard exceptions are wrapped as a RuntimeException, with the suffix added while
        // the text is built.
        platform::errorReporter().reportException(RuntimeException(QString::fromUtf8(e.what()) + suffix), true);
    }
    // Reached only when the reporter returns. The empty value is false for a bool factory and a
    // null pointer for a record factory, the same answers as for a failed save.
    return {};
}

// A new record with its empty number columns filled, once saved; none when the
// save fails (the record layer has told the user).
template <class T> std::shared_ptr<T> saved(const std::shared_ptr<T>& record)
{
    // The fill has to come before Save, so that the zeros are stored together with the defaults.
    zeroEmptyNumbers(*record);
    return record->Save() ? record : nullptr;
}

// Makes a child record of the plan, sets its columns, fills its empty number
// columns and saves it; none when the save fails (the record layer has told the user).
template <class T> std::shared_ptr<T> makeChild(Columns columns, bool save = true)
{
    // "PlanID" goes in before the caller's columns. With `save` false the zero fill is skipped as
    // well as the save, so a caller can add further columns and then pass the record to saved or
    // unsaved.
    auto record = T::New();
    record->SetColumn(QStringLiteral("PlanID"), planId());
    setColumns(*record, columns);
    return save ? saved(record) : record;
}

// Combines two percentages, charging the second only on what the first leaves over: 20 and 5 give
// 20 + 5 * 0.8 = 24. Both rates are read back from the record, so they have to be set before this
// is called.
double effectiveRate(Storm::DBObject& plan, const char* federal, const char* stateLocal)
{
    const double f = plan.GetColumn(QString::fromLatin1(federal)).toDouble();
    const double s = plan.GetColumn(QString::fromLatin1(stateLocal)).toDouble();
    return f + s * (1.0 - f / 100.0);
}

void setPlanDefaults(Plan& plan)
{
    setColumns(plan,
        { { "PlanDatVersionNumber", Variant(QStringLiteral("2026.1")) },
            { "RetGoal", integer(35000) },
            { "Inflation", integer(3) },
            { "TaxesBefore_StateLocal", integer(0) },
            { "TaxesBefore_Federal", integer(20) } });
    // Depends on the two "TaxesBefore" rates set just above; with 20 federal and 0 state and local
    // the result is 20.
    plan.SetColumn(QStringLiteral("TaxesBefore_Effective"),
        Variant(effectiveRate(plan, "TaxesBefore_Federal", "TaxesBefore_StateLocal")));
    setColumns(plan, { { "TaxesAfter_StateLocal", integer(0) }, { "TaxesAfter_Federal", integer(20) } });
    // Likewise has to follow the "TaxesAfter" rates, and also gives 20.
    plan.SetColumn(QStringLiteral("TaxesAfter_Effective"),
        Variant(effectiveRate(plan, "TaxesAfter_Federal", "TaxesAfter_StateLocal")));
    setColumns(plan,
        { { "EndIllustrationAge", integer(100) },
            { "LifeNeedsStopAge", integer(80) },
            { "SavingsSolverStopAge", integer(80) },
            { "SavingsSolverTax", integer(0) },
            { "SavingsSolverTaxDist", integer(0) },
            { "LifeNeedsWhoDies", integer(0) },
            { "LifeNeedsReturn", integer(0) },
            { "LifeNeedsTax", integer(0) },
            { "LifeNeedsAmount", integer(0) },
            { "SavingsSolverReturn", integer(0) },
            { "SavingsSolverAmount", integer(0) } });
}

// The person columns other than the match of the qualified account, in order.
void setPersonDefaults(Client& person, std::int64_t clientID, bool zeroQualifiedMatch)
{
    // Together with month 1 and day 1 this makes the person 55 on any day of the current year: in
    // 2026 the birth year is 1971.
    const std::int64_t birthYear = platform::clock().now().date().year() - 55;
    setColumns(person,
        { { "ClientID", integer(clientID) },
            { "PlanID", planId() },
            { "Birthmonth", integer(1) },
            { "Birthday", integer(1) },
            { "BirthYear", integer(birthYear) },
            { "LifeExpectancy", integer(100) },
            { "RetAge", integer(65) },
            { "JobIncome", integer(50000) },
            { "RaisePercent", integer(0) },
            { "TaxDeferred_BalanceStart", integer(0) },
            { "TaxDeferred_Contrib", integer(0) },
            { "TaxDeferred_Return", integer(0) },
            { "TaxDeferred_RetReturn", integer(0) },
            { "TaxDeferred_Match", integer(0) },
            { "TaxDeferredQ_BalanceStart", integer(0) },
            { "TaxDeferredQ_Contrib", integer(0) },
            { "TaxDeferredQ_Return", integer(0) },
            { "TaxDeferredQ_RetReturn", integer(0) } });
    // When this is skipped, a client already held keeps its match, and a newly made one gets 0
    // from zeroEmptyNumbers if the column is numeric and empty.
    if (zeroQualifiedMatch)
        person.SetColumn(QStringLiteral("TaxDeferredQ_Match"), integer(0));
    setColumns(person,
        { { "TaxDeferredNQ_BalanceStart", integer(0) },
            { "TaxDeferredNQ_Contrib", integer(0) },
            { "TaxDeferredNQ_Return", integer(0) },
            { "TaxDeferredNQ_RetReturn", integer(0) },
            { "TaxDeferredNQ_MaxWithdraw", integer(10) },
            { "TaxDeferredNQ_CostBasis", integer(0) },
            { "Taxable_BalanceStart", integer(0) },
            { "Taxable_Contrib", integer(0) },
            { "Taxable_Return", integer(0) },
            { "Taxable_RetReturn", integer(0) },
            { "TaxFree_BalanceStart", integer(0) },
            { "TaxFree_Contrib", integer(0) },
            { "TaxFree_Return", integer(0) },
            { "TaxFree_RetReturn", integer(0) } });
}

// Works on the global itself: a new record is stored there before its defaults are set, and it
// stays there if a later step raises or the save fails. A person already held has the default
// columns overwritten, not just the empty ones. The client ID also decides whether the qualified
// match is reset.
bool newPerson(std::shared_ptr<Client>& global, std::int64_t clientID)
{
    bool made = false;
    if (!global) {
        global = Client::New();
        made = true;
    }
    setPersonDefaults(*global, clientID, clientID != 0);
    // Only a new record is filled. In one already held, empty columns outside the defaults stay as
    // they are.
    if (made)
        zeroEmptyNumbers(*global);
    return global->Save();
}

} // namespace

bool planIniSaysYes(const QString& key)
{
    const auto& ini = app().PlanIni;
    // Each level is tested for presence before it is fetched, so a missing file, section or key
    // ends in no without the fetch being made.
    if (!ini || !ini->HasSection(QStringLiteral("401zUvuv")))
        return false;
    const auto section = ini->Section(QStringLiteral("401zUvuv"));
    if (!section || !section->HasAttribute(key))
        return false;
    const auto property = section->Attribute(key);
    return property && property->Yes();
}

// Defaults go only into a plan made here; a plan already held is saved with its present values.
// The new plan stays in gPlan even when the save fails, so a second call saves that same record
// and does not set the defaults again.
bool NewPlan()
{
    return guarded([]() -> bool {
        bool made = false;
        if (!qvGlobalFunctions::gPlan) {
            qvGlobalFunctions::gPlan = Plan::New();
            setPlanDefaults(*qvGlobalFunctions::gPlan);
            made = true;
        }
        if (made)
            zeroEmptyNumbers(*qvGlobalFunctions::gPlan);
        return qvGlobalFunctions::gPlan->Save();
    });
}

bool NewClient()
{
    return guarded([] { return newPerson(qvGlobalFunctions::gClient, 0); }, QStringLiteral(" In NewClient"));
}

bool NewSpouse()
{
    return guarded([] { return newPerson(qvGlobalFunctions::gSpouse, 1); });
}

std::shared_ptr<Setting> NewSetting()
{
    return guarded([] {
        // The whole default set is known up front, so makeChild can also fill and save in this one
        // call.
        return makeChild<Setting>({ { "DistType", Variant(QStringLiteral("None")) },
            { "ContribDP", Variant(QStringLiteral("DOL")) },
            { "MatchDP", Variant(QStringLiteral("DOL")) },
            { "TaxContribDP", Variant(QStringLiteral("DOL")) },
            { "TaxFreeContribDP", Variant(QStringLiteral("DOL")) },
            { "DisableEarlyDist", integer(0) },
            { "EnableRMDs", Variant(true) },
            { "EnableBuiltinSocSec", Variant(false) } });
    });
}

std::shared_ptr<SocSec> NewSocSec(std::int64_t clientID)
{
    return guarded([clientID] {
        // Read before the record is made; a missing entry in the file simply means that
        // "EnableTaxes" is not set below.
        const bool taxed = planIniSaysYes(QStringLiteral("SSNEnableTaxes"));
        auto record = SocSec::New();
        record->SetColumn(QStringLiteral("PlanID"), planId());
        setColumns(*record,
            { { "ClientID", integer(clientID) },
                { "StartAge", integer(65) },
                { "StopAge", integer(100) },
                { "AnnualStart", integer(0) },
                { "COLA", Variant(2.55) } });
        // Without the yes, the column keeps what New gave it, and saved turns it into 0 if it is
        // numeric and empty.
        if (taxed)
            record->SetColumn(QStringLiteral("EnableTaxes"), integer(1));
        // A share of 0 keeps the built-in estimate off: estimateBenefit offers an "AnnualStart"
        // only while the share is above 0, so the amount of a new record is not overwritten.
        record->SetColumn(QStringLiteral("SSNPercent"), integer(0));
        return saved(record);
    });
}

// Follows the steps of NewSocSec, but with its own key in the file and with two cost-of-living
// columns that start at 0.
std::shared_ptr<Pension> NewPension(std::int64_t clientID)
{
    return guarded([clientID] {
        const bool taxed = planIniSaysYes(QStringLiteral("PensionEnableTaxes"));
        auto record = Pension::New();
        record->SetColumn(QStringLiteral("PlanID"), planId());
        setColumns(*record,
            { { "ClientID", integer(clientID) },
                { "StartAge", integer(65) },
                { "StopAge", integer(100) },
                { "AnnualStart", integer(0) },
                { "COLA_Before", integer(0) },
                { "COLA_After", integer(0) } });
        if (taxed)
            record->SetColumn(QStringLiteral("EnableTaxes"), integer(1));
        return saved(record);
    });
}

namespace {

// Shared by the saved and unsaved investment factories. It passes false to makeChild, so each
// caller has to finish the record with saved or unsaved.
std::shared_ptr<Investment> makeInvestment(std::int64_t clientID)
{
    return makeChild<Investment>({ { "ClientID", integer(clientID) },
                                     { "UseIt", Variant(true) },
                                     { "Description", Variant(QString()) },
                                     { "BalanceStart", integer(0) },
                                     { "BalanceProjected", integer(0) },
                                     { "PreReturn", integer(0) },
                                     { "RetReturn", integer(0) },
                                     { "TaxType", integer(0) } },
        false);
}

// Expense and Infusion have these columns in common, so one template serves both. Like
// makeInvestment it leaves the zero fill and the save to its caller.
template <class T> std::shared_ptr<T> makeSchedule(bool withTaxRate)
{
    auto record = makeChild<T>({ { "UseIt", Variant(true) },
                                   { "Description", Variant(QString()) },
                                   { "Value", integer(0) },
                                   { "Return1", integer(0) },
                                   { "StartAge", integer(65) },
                                   { "Duration", integer(1) },
                                   { "Return2", integer(0) },
                                   { "TaxType", integer(0) } },
        false);
    // Infusion callers pass true; Expense callers pass false, so "TaxRate" is never named for an
    // expense.
    if (withTaxRate)
        record->SetColumn(QStringLiteral("TaxRate"), integer(0));
    return record;
}

// The counterpart of saved without the write: the number columns are ready to store, but Save is
// left to the caller.
template <class T> std::shared_ptr<T> unsaved(std::shared_ptr<T> record)
{
    zeroEmptyNumbers(*record);
    return record;
}

} // namespace

std::shared_ptr<Investment> NewInvestment(std::int64_t clientID)
{
    // Building and saving both happen inside the guarded body, so a missing plan is reported as
    // well, and a failed save gives null.
    return guarded([clientID] { return saved(makeInvestment(clientID)); });
}

std::shared_ptr<Expense> NewExpense()
{
    return guarded([] { return saved(makeSchedule<Expense>(false)); });
}

std::shared_ptr<Infusion> NewInfusion()
{
    return guarded([] { return saved(makeSchedule<Infusion>(true)); });
}

std::shared_ptr<Investment> UnsavedInvestment(std::int64_t clientID)
{
    // No guarded here: a missing plan raises straight to the caller, which can then abandon its
    // whole unit of work.
    return unsaved(makeInvestment(clientID));
}

std::shared_ptr<Expense> UnsavedExpense()
{
    return unsaved(makeSchedule<Expense>(false));
}

std::shared_ptr<Infusion> UnsavedInfusion()
{
    return unsaved(makeSchedule<Infusion>(true));
}

std::shared_ptr<Liability> UnsavedLiability()
{
    // Only two columns are named; the liability's other numeric columns get their 0 from unsaved.
    return unsaved(makeChild<Liability>({ { "UseIt", Variant(true) }, { "Description", Variant(QString()) } }, false));
}

std::shared_ptr<UserNote> NewUserNote()
{
    return guarded([] {
        auto note = makeChild<UserNote>({}, false);
        // Year first and padded with zeros, as in "2026-03-07 09:05:00", so that sorting the text
        // also sorts by time.
        note->CreatedOn(platform::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return note;
    });
}

} // namespace AppDb
