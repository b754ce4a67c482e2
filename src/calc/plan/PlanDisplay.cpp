/*
 * Copies the loaded plan's records into the window's fields and menus, correcting some stored
 * values on the way so that record and screen agree. Static tables pair record columns with
 * controls, and the loader's methods walk them. A full load goes through options, assumptions,
 * then each person present; a person passes through ages, account fields, the aggregate record and
 * benefits, in that order, because each stage may use what an earlier one set. The records and the
 * ages per person are globals shared by all stages, with index 0 for the client and 1 for the
 * spouse. Effective tax rates come last, since they depend on field contents.
 */
#include "calc/helpers/AgeHelpers.h"
#include "calc/plan/EntryMode.h"
#include "calc/plan/FieldNames.h"
#include "calc/plan/PersonFields.h"
#include "calc/plan/PlanAges.h"
#include "calc/plan/PlanLoader.h"
#include "calc/plan/PlanValues.h"
#include "data/qvGlobals.h"
#include "platform/AmountRangeException.h"

#include <QDate>

#include <algorithm>
#include <cstring>

namespace calc::plan {

namespace qv = qvGlobalFunctions;

namespace {

const QString& col(const char* name)
{
    return fieldName(name);
}

// The person's twin of a client control: the spouse's carries the suffix "1".
const QString& control(const char* name, int person)
{
    return fieldName(name, person != 0);
}

// Returns a shared pointer that lives only for the calling statement. A reference taken from it
// through need() therefore stays valid only while the global still owns the record.
std::shared_ptr<Client> personRecord(int person)
{
    return person == 0 ? qv::gClient : qv::gSpouse;
}

// Turns a null record into a NilObjectException that names it, such as "The person record is
// missing.", instead of a null dereference further on.
template <class T> T& need(const std::shared_ptr<T>& record, const char* what)
{
    if (!record)
        throw NilObjectException(QStringLiteral("The %1 is missing.").arg(QLatin1String(what)));
    return *record;
}

// One dollar-or-percent setting with all that it controls: two opposite menu items and the amount
// fields that change format. The fields are listed for both persons with the suffix written out,
// because they are looked up with col() and not control().
struct EntryModeRow
{
    const char* column;
    const char* dollarItem;
    const char* percentItem;
    std::vector<const char*> fields;
};

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid for later callers.
const std::vector<EntryModeRow>& entryModes()
{
    static const std::vector<EntryModeRow> rows = {
        { "MatchDP", "menMatchDollar", "menMatchPercent", { "txtMatch", "txtMatch1" } },
        { "ContribDP",
            "menContribDollar",
            "menContribPercent",
            { "txtTaxDeferredContrib", "txtTaxDeferredContrib1", "txtTaxDefNQContrib", "txtTaxDefNQContrib1" } },
        { "TaxContribDP", "menTaxDollar", "menTaxPercent", { "txtTaxContrib", "txtTaxContrib1" } },
        { "TaxFreeContribDP", "menTaxFreeDollar", "menTaxFreePercent", { "txtTaxFreeContrib", "txtTaxFreeContrib1" } },
    };
    return rows;
}

struct FieldRow
{
    const char* column;
    const char* field;
};

// These columns are read from the plan record, not from a person, so the fields have no spouse
// twin here.
const FieldRow kAssumptions[] = {
    { "RetGoal", "txtRetIncome" },
    { "Inflation", "txtInflation" },
    { "EndIllustrationAge", "txtEndIllustrationAge" },
    { "TaxesBefore_Federal", "txtFedTaxRate" },
    { "TaxesBefore_StateLocal", "txtStateTaxRate" },
    { "TaxesBefore_Effective", "txtEffTaxRate" },
    { "TaxesAfter_Federal", "txtFedTaxRateRet" },
    { "TaxesAfter_StateLocal", "txtStateTaxRateRet" },
    { "TaxesAfter_Effective", "txtEffTaxRateRet" },
};

// The person's fields after the retirement age; the match has a rule of its own.
const PersonFieldRow kPersonFields[] = {
    { "JobIncome", "txtJobIncome" },
    { "RaisePercent", "txtRaise" },
    { "TaxDeferredQ_BalanceStart", "txtTaxDeferredBalance" },
    { "TaxDeferredQ_Contrib", "txtTaxDeferredContrib" },
    { "TaxDeferredQ_Match", "txtMatch", true },
    { "TaxDeferredQ_Return", "txtTaxDefRet" },
    { "TaxDeferredQ_RetReturn", "txtTaxDefRetRet" },
    { "TaxDeferredNQ_BalanceStart", "txtTaxDefNQBalance" },
    { "TaxDeferredNQ_Contrib", "txtTaxDefNQContrib" },
    { "TaxDeferredNQ_Return", "txtTaxDefNQRet" },
    { "TaxDeferredNQ_RetReturn", "txtTaxDefNQRetRet" },
    { "TaxDeferredNQ_MaxWithdraw", "txtTaxDefNQMaxWithdrawal" },
    { "TaxDeferredNQ_CostBasis", "txtTaxDefNQCostBasis" },
    { "Taxable_BalanceStart", "txtTaxBalance" },
    { "Taxable_Contrib", "txtTaxContrib" },
    { "Taxable_Return", "txtTaxRet" },
    { "Taxable_RetReturn", "txtTaxRetRet" },
    { "TaxFree_BalanceStart", "txtTaxFreeBalance" },
    { "TaxFree_Contrib", "txtTaxFreeContrib" },
    { "TaxFree_Return", "txtTaxFreeRet" },
    { "TaxFree_RetReturn", "txtTaxFreeRetRet" },
};

// Copies one person column into one column of an account record. The member pointer picks the
// group within the aggregate, and the person's index then picks the account in that group.
struct AggregateRow
{
    mainRec::Group mainRec::*group;
    const char* target;
    const char* column;
};

// TaxDeferred and TaxDeferredQ are both filled from the same TaxDeferredQ_ columns, so a change to
// one block of four rows needs the same change in the other to keep them equal.
const AggregateRow kAggregate[] = {
    { &mainRec::TaxDeferred, "BalanceStart", "TaxDeferredQ_BalanceStart" },
    { &mainRec::TaxDeferred, "Contrib", "TaxDeferredQ_Contrib" },
    { &mainRec::TaxDeferred, "PreReturn", "TaxDeferredQ_Return" },
    { &mainRec::TaxDeferred, "RetReturn", "TaxDeferredQ_RetReturn" },
    { &mainRec::TaxDeferredQ, "BalanceStart", "TaxDeferredQ_BalanceStart" },
    { &mainRec::TaxDeferredQ, "Contrib", "TaxDeferredQ_Contrib" },
    { &mainRec::TaxDeferredQ, "PreReturn", "TaxDeferredQ_Return" },
    { &mainRec::TaxDeferredQ, "RetReturn", "TaxDeferredQ_RetReturn" },
    { &mainRec::TaxDeferredNQ, "BalanceStart", "TaxDeferredNQ_BalanceStart" },
    { &mainRec::TaxDeferredNQ, "Contrib", "TaxDeferredNQ_Contrib" },
    { &mainRec::TaxDeferredNQ, "PreReturn", "TaxDeferredNQ_Return" },
    { &mainRec::TaxDeferredNQ, "RetReturn", "TaxDeferredNQ_RetReturn" },
    { &mainRec::TaxDeferredNQ, "MaxWithdrawal", "TaxDeferredNQ_MaxWithdraw" },
    { &mainRec::TaxDeferredNQ, "CostBasis", "TaxDeferredNQ_CostBasis" },
    { &mainRec::Taxable, "BalanceStart", "Taxable_BalanceStart" },
    { &mainRec::Taxable, "Contrib", "Taxable_Contrib" },
    { &mainRec::Taxable, "PreReturn", "Taxable_Return" },
    { &mainRec::Taxable, "RetReturn", "Taxable_RetReturn" },
    { &mainRec::TaxFree, "BalanceStart", "TaxFree_BalanceStart" },
    { &mainRec::TaxFree, "Contrib", "TaxFree_Contrib" },
    { &mainRec::TaxFree, "PreReturn", "TaxFree_Return" },
    { &mainRec::TaxFree, "RetReturn", "TaxFree_RetReturn" },
};

QDate birthDateOf(const Client& person)
{
    const auto year = person.GetColumn(col("BirthYear")).toInt64();
    const auto month = person.GetColumn(col("Birthmonth")).toInt64();
    const auto day = person.GetColumn(col("Birthday")).toInt64();
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    // The year is tested as the 64-bit value because the cast to int can wrap: 4294969296 would
    // become 2000 and pass as a date. QDate also accepts negative years and years above 9999,
    // which are refused here, while isValid() catches days such as 30 February.
    if (year < 1 || year > 9999 || !date.isValid())
        throw UnsupportedFormatException(
            QStringLiteral("The birth date %1-%2-%3 is not a date.").arg(year).arg(month).arg(day));
    return date;
}

// The start age shown: a stored age already past shows the current age, at
// most 99. The record takes the age shown, in memory: it is what a save
// writes back from the field, and what the pages print and the projection
// runs on (a benefit already started either way), so the plan is the screen.
QString startAgeText(Storm::DBObject& benefit, std::int64_t age)
{
    const Variant stored = benefit.GetColumn(col("StartAge"));
    if (stored.toInt64() < age) {
        // At a current age of 65, a stored 62 becomes 65 in the record and on screen, while a
        // stored 70 stays. At 103, a stored 80 becomes 99.
        const std::int64_t shown = std::min<std::int64_t>(99, age);
        benefit.SetColumn(col("StartAge"), Variant(shown));
        return QString::number(shown);
    }
    return textOf(stored);
}

} // namespace

// The span is a view of the static table, so it stays valid for the life of the program and copies
// nothing.
std::span<const PersonFieldRow> personFields()
{
    return kPersonFields;
}

// The match is exact and knows only the client's control names: "txtMatch" gives
// "TaxDeferredQ_Match", but "txtMatch1" gives nullptr, as does "txtRetAge", which is not in the
// table. Callers must handle the null.
const char* personFieldColumn(const char* field)
{
    for (const auto& row : kPersonFields) {
        if (std::strcmp(row.field, field) == 0)
            return row.column;
    }
    return nullptr;
}

namespace {

// Runs a display step; a failure leaves with the step's name appended.
template <class Body> void named(const char* step, Body body)
{
    try {
        body();
    } catch (const EndException&) {
        // Caught ahead of the general handler so that it travels on with its message untouched.
        throw;
    } catch (RuntimeException& e) {
        // The exception is caught by reference, so the bare throw passes on this same object with
        // the longer text, for example "The person record is missing.
        // :frmWorksheet2011.LoadPersonData".
        e.setMessage(e.message() + QStringLiteral(" :") + QLatin1String(step));
        throw;
    }
}

} // namespace

void PlanLoader::LoadPlanData(const std::shared_ptr<Plan>&)
{
    named("frmWorksheet2011.LoadPlanData", [this] {
        // The argument is ignored and the globals decide what is shown. Missing settings or a
        // missing person are skipped here, whereas LoadPersonData throws for a person without a
        // record.
        if (qv::gPlan) {
            if (qv::gSettings())
                showOptions();
            showAssumptions();
            if (qv::gClient)
                showPerson(0);
            if (qv::gSpouse)
                showPerson(1);
        }
        // Runs after showAssumptions, because it decides by the text now standing in the rate
        // fields.
        recalcEffectiveRates();
    });
}

void PlanLoader::LoadPersonData(int person)
{
    named("frmWorksheet2011.LoadPersonData", [this, person] {
        showPerson(person);
        recalcEffectiveRates();
    });
}

// The order matters. showAges sets the current age that the retirement and start ages are compared
// with, and showPersonFields may repair the match that fillAggregate then copies.
void PlanLoader::showPerson(int person)
{
    showAges(person);
    showPersonFields(person);
    fillAggregate(person);
    showBenefits(person);
}

void PlanLoader::showOptions()
{
    // The caller must have checked that a settings record exists, as it is dereferenced here
    // without a test.
    Setting& settings = *qv::gSettings();
    for (const auto& row : entryModes()) {
        // One answer drives both menu items, so exactly one of the pair is checked.
        const bool dollars = isDollarEntryMode(settings.GetColumn(col(row.column)).toString());
        m_window.setMenuChecked(col(row.dollarItem), dollars);
        m_window.setMenuChecked(col(row.percentItem), !dollars);
        for (const char* field : row.fields)
            m_window.setFieldDollars(col(field), dollars);
    }
    m_window.setMenuChecked(col("menEnableRMDs"), settings.GetColumn(col("EnableRMDs")).toBool());
    const std::int64_t early = settings.GetColumn(col("DisableEarlyDist")).toInt64();
    // Any value other than 1 or 2 counts as 0 and is stored as such. A stored 7 becomes 0 in the
    // record, but the local keeps 7, which is why the menu line below repeats the range test.
    // Exactly one of the three items ends up checked.
    if (early != 1 && early != 2)
        settings.SetColumn(col("DisableEarlyDist"), Variant(std::int64_t { 0 }));
    m_window.setMenuChecked(col("menDisableEarlyDist"), early == 1);
    m_window.setMenuChecked(col("menEnableEarlyDist"), early != 1 && early != 2);
    m_window.setMenuChecked(col("menEnableEarlyDistNoPenalty"), early == 2);
}

void PlanLoader::showAssumptions()
{
    for (const auto& row : kAssumptions)
        m_window.setFieldValue(col(row.field), textOf(qv::gPlan->GetColumn(col(row.column))));
}

void PlanLoader::showAges(int person)
{
    Client& record = need(personRecord(person), "person record");
    // birthDateOf throws before anything is assigned, so with a broken date and a client file
    // open, the age and both years keep the values they had, and the field shows that age.
    try {
        const QDate birth = birthDateOf(record);
        qv::gAge[person] = qvGlobalFunctions::CalcAge(birth);
        qv::RBDYear[person] = qvGlobalFunctions::CalcRBDYear(birth);
        qv::NoPenaltyYear[person] = qvGlobalFunctions::Calc59HalfYear(birth);
    } catch (const UnsupportedFormatException&) {
        // A client file with a broken birth date still opens; the defaults must not.
        if (qv::ClientFile.isEmpty())
            throw;
    }
    m_window.setFieldValue(control("txtAge", person), QString::number(qv::gAge[person]));
}

void PlanLoader::showPersonFields(int person)
{
    Client& record = need(personRecord(person), "person record");
    // Raised first and capped second, so the cap also applies to a raised age. The field is filled
    // only after both, from the record, and so shows the age the plan will use.
    raisePassedRetirementAge(record, qv::gAge[person], qv::gPlan->GetColumn(col("EndIllustrationAge")).toInt64());
    capLoadedRetirementAge(record);
    m_window.setFieldValue(control("txtRetAge", person), textOf(record.GetColumn(col("RetAge"))));

    for (const auto& row : kPersonFields) {
        if (!row.matchRule) {
            m_window.setFieldValue(control(row.field, person), textOf(record.GetColumn(col(row.column))));
            continue;
        }
        const Variant current = record.GetColumn(col("TaxDeferredQ_Match"));
        const Variant older = record.GetColumn(col("TaxDeferred_Match"));
        // The older column is used only when the current one is 0 and the older is positive. With
        // 0 and 50, the 50 is shown and stored as the current match; with 25 and 50, the 25
        // stands. This branch names its columns itself and does not read row.column.
        if (current.toInt64() == 0 && older.toInt64() > 0) {
            m_window.setFieldValue(control(row.field, person), textOf(older));
            record.SetColumn(col("TaxDeferredQ_Match"), older);
        } else {
            m_window.setFieldValue(control(row.field, person), textOf(current));
        }
    }
}

void PlanLoader::fillAggregate(int person)
{
    Client& record = need(personRecord(person), "person record");
    mainRec& aggregate = need(qv::QVRec, "aggregate record");
    const auto p = static_cast<std::size_t>(person);
    // A stored income no amount can hold leaves the aggregate's at 0: the plan
    // still opens, and the projection names the value so it can be corrected.
    try {
        aggregate.JobIncome[p] = record.GetColumn(col("JobIncome")).toCurrency();
    } catch (const AmountRangeException&) {
        // Assigned outright, because the aggregate may still hold an amount from an earlier fill.
        aggregate.JobIncome[p] = Currency();
    } catch (const UnsupportedFormatException&) {
        aggregate.JobIncome[p] = Currency();
    }
    // Reads the column after showPersonFields has had its chance to move the older match into it.
    aggregate.Match[p] = record.GetColumn(col("TaxDeferredQ_Match")).toDouble();
    for (const auto& row : kAggregate) {
        // The parentheses are needed because [] binds tighter than .*, and the member pointer must
        // be applied before the person's index.
        Investment& target = need((aggregate.*row.group)[p], "account record");
        target.SetColumn(col(row.target), record.GetColumn(col(row.column)));
    }
}

// Refreshes just the two start ages from gAge, which must already be current. A benefit without a
// record is skipped, and a start age already past is rewritten in the record too, through
// startAgeText.
void showStartAges(PlanWindow& window, int person)
{
    const std::int64_t age = qv::gAge[person];
    if (const auto socSec = person == 0 ? qv::gSocSec0 : qv::gSocSec1)
        window.setFieldValue(control("txtSocSecAge", person), startAgeText(*socSec, age));
    if (const auto pension = person == 0 ? qv::gPension0 : qv::gPension1)
        window.setFieldValue(control("txtPensionAge", person), startAgeText(*pension, age));
}

void PlanLoader::showBenefits(int person)
{
    const std::int64_t age = qv::gAge[person];
    if (person == 1) {
        // One share of the estimate serves both persons: the client's.
        const Variant share = need(qv::gSocSec0, "client's Social Security record").GetColumn(col("SSNPercent"));
        // Copied before the spouse's own record is read below, since the share decides whether the
        // spouse's amount field can be edited. Both Social Security records are therefore required
        // for the spouse, while a missing pension is skipped.
        need(qv::gSocSec1, "spouse's Social Security record").SetColumn(col("SSNPercent"), share);
    }
    if (const auto socSec = person == 0 ? qv::gSocSec0 : qv::gSocSec1) {
        m_window.setFieldValue(control("txtSocSec", person), textOf(socSec->GetColumn(col("AnnualStart"))));
        // The amount can be typed only when no share is set: at 0 the field is enabled, at 75 it
        // is disabled.
        m_window.setFieldEnabled(control("txtSocSec", person), socSec->GetColumn(col("SSNPercent")).toInt64() <= 0);
        m_window.setFieldValue(control("txtSocSecAge", person), startAgeText(*socSec, age));
        m_window.setFieldValue(control("txtSocSecStopAge", person), textOf(socSec->GetColumn(col("StopAge"))));
    }
    if (const auto pension = person == 0 ? qv::gPension0 : qv::gPension1) {
        m_window.setFieldValue(control("txtPension", person), textOf(pension->GetColumn(col("AnnualStart"))));
        m_window.setFieldValue(control("txtPensionAge", person), startAgeText(*pension, age));
        m_window.setFieldValue(control("txtPensionStopAge", person), textOf(pension->GetColumn(col("StopAge"))));
        // An option of 0 clears its COLA in the record, so a leftover 3 becomes 0; other options
        // leave the value alone. The same holds for the pair below.
        if (pension->GetColumn(col("OptionBefore")).toInt64() == 0)
            pension->SetColumn(col("COLA_Before"), Variant(std::int64_t { 0 }));
        if (pension->GetColumn(col("OptionAfter")).toInt64() == 0)
            pension->SetColumn(col("COLA_After"), Variant(std::int64_t { 0 }));
    }
}

void PlanLoader::recalcEffectiveRates()
{
    // The test compares text, so only exactly "0" starts a calculation; a field holding "0.0" or
    // nothing is left as it is, as is a rate already filled in.
    if (m_window.fieldUserEnteredValue(col("txtEffTaxRate")) == QLatin1String("0"))
        m_window.calc_taxRates();
    if (m_window.fieldUserEnteredValue(col("txtEffTaxRateRet")) == QLatin1String("0") && qv::gSpouse)
        m_window.calc_taxRatesRet();
}

} // namespace calc::plan
