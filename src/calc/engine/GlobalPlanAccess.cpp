/*
 * Implements the plan interface on top of the module globals, holding no state of its own. Record
 * and holding calls first resolve an enum to the live object, throwing if it is nil, and then read
 * or write a column by name or by a position the caller remembers. Per-person years, retirement
 * rows and the help index go straight to their globals. Since nothing is cached here, a write is
 * seen by the next read through any instance.
 */
#include "calc/engine/GlobalPlanAccess.h"

#include "data/qvGlobals.h"
#include "platform/Exceptions.h"

namespace calc {

namespace g = qvGlobalFunctions;

namespace {

// The record global, or nullptr. The globals own their records, so the
// pointer stays good while the plan is open.
Storm::DBObject* recordOf(PlanRecord record)
{
    switch (record) {
    case PlanRecord::gPlan:
        return g::gPlan.get();
    case PlanRecord::gClient:
        return g::gClient.get();
    case PlanRecord::gSpouse:
        return g::gSpouse.get();
    case PlanRecord::gSettings:
        return g::gSettings().get();
    case PlanRecord::gSocSec0:
        return g::gSocSec0.get();
    case PlanRecord::gSocSec1:
        return g::gSocSec1.get();
    case PlanRecord::gPension0:
        return g::gPension0.get();
    case PlanRecord::gPension1:
        return g::gPension1.get();
    }
    return nullptr;
}

// Turns a nil record into an exception, so the field calls below can use the reference without a
// check of their own. Code that must cope with an absent record, such as a plan without a spouse,
// asks isNil first.
Storm::DBObject& existing(PlanRecord record)
{
    Storm::DBObject* r = recordOf(record);
    if (!r)
        throw NilObjectException(QStringLiteral("The plan record is nil"));
    return *r;
}

// The record's column where it was found last time, else by name
// (DBObject::FindColumnAgain).
Variant readColumn(const Storm::DBObject& record, const QString& name, qsizetype& position)
{
    // `position` is both hint and result: the caller keeps it between reads, so a column already
    // located need not be searched for by name again. If the lookup fails, GetColumn handles the
    // name just as it does for a plain field() call.
    if (record.FindColumnAgain(name, position))
        return record.ColumnValueAt(position);
    return record.GetColumn(name);
}

// Checks run from the outside in: the aggregate record, then the index against the group's size,
// then the holding itself. Each failure throws, so the returned reference always has an object
// behind it.
Investment& holdingOf(Holdings holdings, int person)
{
    if (!g::QVRec)
        throw NilObjectException(QStringLiteral("QVRec is nil"));
    // TaxFree is the fallback arm: a new Holdings value without an arm of its own would silently
    // read and write the tax-free group.
    const mainRec::Group& group = holdings == Holdings::TaxDeferredQ ? g::QVRec->TaxDeferredQ
        : holdings == Holdings::TaxDeferredNQ                        ? g::QVRec->TaxDeferredNQ
        : holdings == Holdings::Taxable                              ? g::QVRec->Taxable
                                                                     : g::QVRec->TaxFree;
    if (person < 0 || person >= static_cast<int>(group.size()))
        throw OutOfBoundsException(QStringLiteral("Holding %1 is outside 0..2").arg(person));
    const auto& investment = group[static_cast<std::size_t>(person)];
    if (!investment)
        throw NilObjectException(QStringLiteral("The aggregate holding is nil"));
    return *investment;
}

// Covers the infusion and expense series only. ssn0 and ssn1 would land in the default arm and
// return expenseFV1, so callers must deal with those two before coming here.
const g::AgeSchedule& scheduleOf(AgeSeries series)
{
    switch (series) {
    case AgeSeries::infusionFV0:
        return g::infusionFV0;
    case AgeSeries::infusionFV1:
        return g::infusionFV1;
    case AgeSeries::infusionFV2:
        return g::infusionFV2;
    case AgeSeries::infusionFV3:
        return g::infusionFV3;
    case AgeSeries::infusionGrossFV0:
        return g::infusionGrossFV0;
    case AgeSeries::infusionGrossFV1:
        return g::infusionGrossFV1;
    case AgeSeries::infusionGrossFV2:
        return g::infusionGrossFV2;
    case AgeSeries::infusionGrossFV3:
        return g::infusionGrossFV3;
    case AgeSeries::infusionTaxFree:
        return g::infusionTaxFree;
    case AgeSeries::expenseFV0:
        return g::expenseFV0;
    case AgeSeries::expenseFV1:
    default:
        return g::expenseFV1;
    }
}

} // namespace

// Goes through recordOf and not existing, so a nil record is an answer here and not an exception.
bool GlobalPlanAccess::isNil(PlanRecord record) const
{
    return recordOf(record) == nullptr;
}

Variant GlobalPlanAccess::field(PlanRecord record, const QString& name) const
{
    return existing(record).GetColumn(name);
}

void GlobalPlanAccess::setField(PlanRecord record, const QString& name, const Variant& value)
{
    existing(record).SetColumn(name, value);
}

Variant GlobalPlanAccess::holdingField(Holdings holdings, int person, const QString& name) const
{
    return holdingOf(holdings, person).GetColumn(name);
}

Variant GlobalPlanAccess::readField(PlanRecord record, const QString& name, qsizetype& position) const
{
    return readColumn(existing(record), name, position);
}

Variant GlobalPlanAccess::readHoldingField(
    Holdings holdings, int person, const QString& name, qsizetype& position) const
{
    return readColumn(holdingOf(holdings, person), name, position);
}

void GlobalPlanAccess::setHoldingField(Holdings holdings, int person, const QString& name, const Variant& value)
{
    holdingOf(holdings, person).SetColumn(name, value);
}

void GlobalPlanAccess::writeHoldingField(
    Holdings holdings, int person, const QString& name, const Variant& value, qsizetype& position)
{
    Investment& holding = holdingOf(holdings, person);
    // The index left in `position` picks the path: zero or above writes straight to that column,
    // while a negative one goes by name.
    holding.FindColumnAgain(name, position);
    if (position >= 0)
        holding.SetColumnAt(position, value);
    else
        holding.SetColumn(name, value); // raises: the holding has no such column
}

double GlobalPlanAccess::Match(int person) const
{
    if (!g::QVRec)
        throw NilObjectException(QStringLiteral("QVRec is nil"));
    // There are matches for two persons only, so an index that is valid for a holding, such as 2,
    // can be refused here.
    if (person < 0 || person > 1)
        throw OutOfBoundsException(QStringLiteral("Match %1 is outside 0..1").arg(person));
    return g::QVRec->Match[static_cast<std::size_t>(person)];
}

std::int64_t GlobalPlanAccess::gAge(int person) const
{
    return g::gAge[person];
}

std::int64_t GlobalPlanAccess::NoPenaltyYear(int person) const
{
    return g::NoPenaltyYear[person];
}

std::int64_t GlobalPlanAccess::RBDYear(int person) const
{
    return g::RBDYear[person];
}

std::int64_t GlobalPlanAccess::first2RetireRow() const
{
    return g::first2RetireRow;
}

std::int64_t GlobalPlanAccess::first2RetireYear() const
{
    return g::first2RetireYear;
}

std::int64_t GlobalPlanAccess::MinAge() const
{
    return g::MinAge;
}

void GlobalPlanAccess::setPersonYears(int person, std::int64_t rbdYear, std::int64_t noPenaltyYear)
{
    g::RBDYear[person] = rbdYear;
    g::NoPenaltyYear[person] = noPenaltyYear;
}

void GlobalPlanAccess::setMinAge(std::int64_t age)
{
    g::MinAge = age;
}

// The four values describe one result and are stored together, so the rows and the years in the
// globals stay in step.
void GlobalPlanAccess::setRetirement(const RetirementRows& rows)
{
    g::first2RetireRow = rows.first2RetireRow;
    g::first2RetireYear = rows.first2RetireYear;
    g::second2RetireRow = rows.second2RetireRow;
    g::second2RetireYear = rows.second2RetireYear;
}

void GlobalPlanAccess::setHelpIndex(int index)
{
    g::helpIndex = index;
}

double GlobalPlanAccess::series(AgeSeries series, std::int64_t age) const
{
    // The two benefit series are picked out first because scheduleOf has no case for them.
    if (series == AgeSeries::ssn0)
        return g::ssn0[age];
    if (series == AgeSeries::ssn1)
        return g::ssn1[age];
    return scheduleOf(series)[age];
}

std::span<const double> GlobalPlanAccess::seriesValues(AgeSeries series) const
{
    // The array is taken by reference because the span only points into it; a parameter by value
    // would be destroyed on return and leave the span dangling. The caller thus sees the live
    // global, including later changes to its values.
    const auto whole = [](const auto& values) { return std::span<const double>(values.begin(), values.end()); };
    if (series == AgeSeries::ssn0)
        return whole(g::ssn0);
    if (series == AgeSeries::ssn1)
        return whole(g::ssn1);
    return whole(scheduleOf(series));
}

} // namespace calc
