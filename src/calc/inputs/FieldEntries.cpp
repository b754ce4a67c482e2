/*
 * Maps each entry field of the client and the spouse to the places its number is stored: the
 * plan's aggregate, a plan record, or both. The rows are built once, the client's first, and are
 * looked up by field name. A caller finds the row, tests its guard with guardPresent, and then
 * lets storeFieldEntry write the number, because storing does not test the guard itself. For
 * contribution and match fields, amountShown goes the other way and recovers the unrounded amount
 * behind a rounded display. The records and the aggregate are shared plan state, fetched anew on
 * each call.
 */
#include "calc/inputs/FieldEntries.h"

#include "calc/inputs/OpenPlan.h"
#include "data/qvGlobals.h"
#include "platform/Currency.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"

#include <memory>
#include <optional>

namespace calc::inputs {

namespace qv = qvGlobalFunctions;

namespace {

using G = EntryGuard;
using M = WhenMissing;
using A = AggregateTarget;
using R = RecordTarget;
using U = EntryUnit;

// One person's rows; the spouse's fields carry the suffix "1" and are
// guarded by the spouse record, and two of them project without it.
std::vector<FieldEntry> personRows(int person)
{
    // These choices are the person's defaults for the table below; the pension and Social Security
    // rows replace some of them, and the client's rows are adjusted once more at the end.
    const bool client = person == 0;
    const G guard = client ? G::Client : G::Spouse;
    const M missing = client ? M::Nothing : M::HelpTopic;
    // The spouse's job income and match project even in a single plan.
    const M missingProjects = client ? M::Nothing : M::ProjectAndHelpTopic;
    // Builds a row for a column of an account group. Without a recordColumn the record target is
    // None, so the number goes to the aggregate alone.
    const auto account = [&](const char* field,
                             U unit,
                             mainRec::Group mainRec::*group,
                             const char* column,
                             const char* recordColumn,
                             std::int64_t help = 0) {
        return FieldEntry { QLatin1String(field),
            person,
            unit,
            guard,
            missing,
            A::Account,
            group,
            column,
            recordColumn ? R::Person : R::None,
            recordColumn,
            false,
            help };
    };
    std::vector<FieldEntry> rows = {
        account("txtTaxBalance", U::Money, &mainRec::Taxable, "BalanceStart", "Taxable_BalanceStart"),
        account("txtTaxRet", U::Rate, &mainRec::Taxable, "PreReturn", "Taxable_Return"),
        account("txtTaxRetRet", U::Rate, &mainRec::Taxable, "RetReturn", "Taxable_RetReturn"),
        account("txtTaxContrib", U::DollarsOrPercent, &mainRec::Taxable, "Contrib", "Taxable_Contrib"),
        account("txtTaxFreeBalance", U::Money, &mainRec::TaxFree, "BalanceStart", "TaxFree_BalanceStart"),
        account("txtTaxFreeRet", U::Rate, &mainRec::TaxFree, "PreReturn", "TaxFree_Return"),
        account("txtTaxFreeRetRet", U::Rate, &mainRec::TaxFree, "RetReturn", "TaxFree_RetReturn"),
        account("txtTaxFreeContrib", U::DollarsOrPercent, &mainRec::TaxFree, "Contrib", "TaxFree_Contrib"),
        account("txtTaxDeferredBalance", U::Money, &mainRec::TaxDeferredQ, "BalanceStart", "TaxDeferredQ_BalanceStart"),
        // The qualified pre-retirement return leaves the topic "Birthdate and Current Age".
        account("txtTaxDefRet", U::Rate, &mainRec::TaxDeferredQ, "PreReturn", "TaxDeferredQ_Return", 1),
        account("txtTaxDefRetRet", U::Rate, &mainRec::TaxDeferredQ, "RetReturn", "TaxDeferredQ_RetReturn"),
        account(
            "txtTaxDeferredContrib", U::DollarsOrPercent, &mainRec::TaxDeferredQ, "Contrib", "TaxDeferredQ_Contrib"),
        account("txtTaxDefNQBalance", U::Money, &mainRec::TaxDeferredNQ, "BalanceStart", "TaxDeferredNQ_BalanceStart"),
        account("txtTaxDefNQRet", U::Rate, &mainRec::TaxDeferredNQ, "PreReturn", "TaxDeferredNQ_Return"),
        account("txtTaxDefNQRetRet", U::Rate, &mainRec::TaxDeferredNQ, "RetReturn", "TaxDeferredNQ_RetReturn"),
        account("txtTaxDefNQContrib", U::DollarsOrPercent, &mainRec::TaxDeferredNQ, "Contrib", "TaxDeferredNQ_Contrib"),
        // The cost basis and the withdrawal cap reach the record when the plan is saved.
        account("txtTaxDefNQCostBasis", U::Money, &mainRec::TaxDeferredNQ, "CostBasis", nullptr),
        account("txtTaxDefNQMaxWithdrawal", U::Rate, &mainRec::TaxDeferredNQ, "MaxWithdrawal", nullptr),
        { QStringLiteral("txtMatch"),
            person,
            U::DollarsOrPercent,
            guard,
            missingProjects,
            A::Match,
            nullptr,
            nullptr,
            R::Person,
            "TaxDeferredQ_Match",
            false,
            0 },
        { QStringLiteral("txtJobIncome"),
            person,
            U::Money,
            guard,
            missingProjects,
            A::JobIncome,
            nullptr,
            nullptr,
            R::Person,
            "JobIncome",
            true,
            0 },
        { QStringLiteral("txtRaise"),
            person,
            U::Rate,
            guard,
            missing,
            A::None,
            nullptr,
            nullptr,
            R::Person,
            "RaisePercent",
            false,
            0 },
        { QStringLiteral("txtPension"),
            person,
            U::Money,
            client ? G::Pension : G::Spouse,
            client ? M::ProjectAndHelpTopic : M::HelpTopic,
            A::None,
            nullptr,
            nullptr,
            R::Pension,
            "AnnualStart",
            false,
            0 },
        { QStringLiteral("txtSocSec"),
            person,
            U::Money,
            client ? G::SocSec : G::Spouse,
            M::HelpTopic,
            A::None,
            nullptr,
            nullptr,
            R::SocSec,
            "AnnualStart",
            false,
            0 },
    };
    if (client) {
        // The client's cost basis and withdrawal cap are stored without a plan.
        for (FieldEntry& row : rows)
            if (row.record == R::None && row.aggregate == A::Account)
                row.guard = G::None;
        // The client's match follows the other client rows.
        for (FieldEntry& row : rows)
            if (row.aggregate == A::Match)
                row.whenMissing = M::Nothing;
    } else {
        // The suffix is added last, so the table above names each field once for both persons:
        // txtMatch becomes txtMatch1 for the spouse.
        for (FieldEntry& row : rows)
            row.field += QLatin1Char('1');
    }
    return rows;
}

// Null stands both for a row without a record target and for a record the plan does not have;
// storeInRecord treats the two alike.
std::shared_ptr<Storm::DBObject> recordOf(RecordTarget target, int person)
{
    switch (target) {
    case R::Person:
        return person == 0 ? std::shared_ptr<Storm::DBObject>(qv::gClient)
                           : std::shared_ptr<Storm::DBObject>(qv::gSpouse);
    case R::Pension:
        return person == 0 ? std::shared_ptr<Storm::DBObject>(qv::gPension0)
                           : std::shared_ptr<Storm::DBObject>(qv::gPension1);
    case R::SocSec:
        return person == 0 ? std::shared_ptr<Storm::DBObject>(qv::gSocSec0)
                           : std::shared_ptr<Storm::DBObject>(qv::gSocSec1);
    case R::None:
        break;
    }
    return nullptr;
}

void storeInAggregate(const FieldEntry& entry, double value)
{
    // Rows without an aggregate target, such as the raise or the pension, leave before the
    // aggregate is asked for, so storing them does not depend on it.
    if (entry.aggregate == A::None)
        return;
    mainRec& aggregate = planAggregate();
    const auto p = static_cast<std::size_t>(entry.person);
    switch (entry.aggregate) {
    case A::Account: {
        // The group pointer is set only in Account rows and is null in the others, so it may be
        // applied only in this case.
        const std::shared_ptr<Investment>& account = (aggregate.*entry.group)[p];
        if (!account)
            throw NilObjectException(QStringLiteral("The aggregate record has no account entry for the person."));
        account->SetColumn(QLatin1String(entry.accountColumn), Variant(value));
        break;
    }
    case A::Match:
        aggregate.Match[p] = value;
        break;
    case A::JobIncome:
        // The aggregate holds the job income as a Currency, while the person's record is given the
        // plain double.
        aggregate.JobIncome[p] = Currency::fromDouble(value);
        break;
    case A::None:
        break;
    }
}

// The number the row's aggregate target holds, or none.
std::optional<double> heldInAggregate(const FieldEntry& entry)
{
    mainRec& aggregate = planAggregate();
    const auto p = static_cast<std::size_t>(entry.person);
    if (entry.aggregate == A::Match)
        return aggregate.Match[p];
    // Job income ends here too, without a held amount: the only caller asks for contribution and
    // match rows, which are either Match or Account.
    if (entry.aggregate != A::Account)
        return std::nullopt;
    const std::shared_ptr<Investment>& account = (aggregate.*entry.group)[p];
    // A missing account is no error when reading: the field's number then simply stands for
    // itself. Storing into a missing account throws instead.
    if (!account)
        return std::nullopt;
    return account->GetColumn(QLatin1String(entry.accountColumn)).toDouble();
}

void storeInRecord(const FieldEntry& entry, double value)
{
    // A row with record target None yields null here, which also keeps its null recordColumn from
    // being used as a name.
    if (const std::shared_ptr<Storm::DBObject> record = recordOf(entry.record, entry.person))
        record->SetColumn(QLatin1String(entry.recordColumn), Variant(value));
}

} // namespace

const std::vector<FieldEntry>& fieldEntries()
{
    // The table is filled on the first call and stays unchanged, so references to its rows remain
    // valid for the rest of the program.
    static const std::vector<FieldEntry> rows = [] {
        std::vector<FieldEntry> all = personRows(0);
        for (const FieldEntry& row : personRows(1))
            all.push_back(row);
        return all;
    }();
    return rows;
}

const FieldEntry& fieldEntry(const QString& field)
{
    // The name must match exactly, including the spouse's suffix. An unknown name throws rather
    // than giving an empty row, so callers need no test of the result.
    for (const FieldEntry& row : fieldEntries())
        if (field == row.field)
            return row;
    throw KeyNotFoundException(QStringLiteral("No stored value belongs to the field %1.").arg(field));
}

bool guardPresent(const FieldEntry& entry)
{
    // The guard is not always the record written to. The spouse's pension and Social Security rows
    // are guarded by the spouse record, so they can pass while the pension or Social Security
    // record is missing; storeInRecord then leaves the number out.
    switch (entry.guard) {
    case G::None:
        return true;
    case G::Client:
        return qv::gClient != nullptr;
    case G::Spouse:
        return qv::gSpouse != nullptr;
    case G::Pension:
        return recordOf(R::Pension, entry.person) != nullptr;
    case G::SocSec:
        return recordOf(R::SocSec, entry.person) != nullptr;
    }
    // Reached only by a guard value outside the enumeration, which counts as not present.
    return false;
}

QString contributionText(double value, bool dollars)
{
    // Both formats round: 5000.4 dollars gives "5000" and 5.5555 percent gives "5.56", while 5
    // percent gives "5.0". amountShown relies on this being the very text the field was given, so
    // a change of format here changes both together.
    return NumberFormat::format(value, dollars ? QStringLiteral("###0") : QStringLiteral("0.0#"));
}

double amountShown(const FieldEntry& entry, double number, bool dollars)
{
    // Money and rate fields are taken as typed. With the guard record missing, the aggregate is
    // not consulted, so a spouse's field in a plan without a spouse gives its own number.
    if (entry.unit != EntryUnit::DollarsOrPercent || !guardPresent(entry))
        return number;
    const std::optional<double> held = heldInAggregate(entry);
    // The held amount is formatted and parsed again, so that both sides of the comparison are
    // rounded numbers. With 5.5555 held, a field number of 5.56 matches and 5.5555 is returned; a
    // typed 5.6 does not match and stays 5.6. The flag must name the unit the field shows now, or
    // the comparison is made with the wrong format.
    if (held && NumberFormat::val(contributionText(*held, dollars)) == number)
        return *held;
    return number;
}

void storeFieldEntry(const FieldEntry& entry, double value)
{
    // The order matters when the account entry is missing: storeInAggregate throws, and with the
    // aggregate first the record is then left untouched. Job income is the one field whose record
    // is written first.
    if (entry.recordFirst) {
        storeInRecord(entry, value);
        storeInAggregate(entry, value);
    } else {
        storeInAggregate(entry, value);
        storeInRecord(entry, value);
    }
}

} // namespace calc::inputs
