#pragma once

#include "platform/Variant.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace calc {

// The open plan's records as the module globals hold them.
enum class PlanRecord
{
    gPlan,
    gClient,
    gSpouse,
    gSettings,
    gSocSec0,
    gSocSec1,
    gPension0,
    gPension1,
};

// The per-person aggregate holdings of `QVRec` (element 0 client, 1 spouse, 2 both).
enum class Holdings
{
    TaxDeferredQ,
    TaxDeferredNQ,
    Taxable,
    TaxFree,
};

// The per-age arrays the projection reads: the Social Security estimates and
// the infusion and expense schedules prepared before a run.
enum class AgeSeries
{
    ssn0,
    ssn1,
    infusionFV0,
    infusionFV1,
    infusionFV2,
    infusionFV3,
    infusionGrossFV0,
    infusionGrossFV1,
    infusionGrossFV2,
    infusionGrossFV3,
    infusionTaxFree,
    expenseFV0,
    expenseFV1,
};

// The rows and calendar years of the household's first and second retirement.
struct RetirementRows
{
    std::int64_t first2RetireRow = 0;
    std::int64_t first2RetireYear = 0;
    std::int64_t second2RetireRow = 0;
    std::int64_t second2RetireYear = 0;
};

// What the projection engine reads and changes of the open plan: the records
// by column name, the aggregate record `QVRec` and the module globals. The
// application's implementation forwards to `qvGlobalFunctions`; tests give a
// plan in memory.
//
// Failures follow the data layer: a nil record or holding raises
// NilObjectException, a name that is not a column raises the data layer's
// column-not-found exception, an index outside an array raises
// OutOfBoundsException.
class PlanAccess
{
public:
    virtual ~PlanAccess() = default;

    virtual bool isNil(PlanRecord record) const = 0;
    virtual Variant field(PlanRecord record, const QString& name) const = 0;
    virtual void setField(PlanRecord record, const QString& name, const Variant& value) = 0;

    virtual Variant holdingField(Holdings holdings, int person, const QString& name) const = 0;
    virtual void setHoldingField(Holdings holdings, int person, const QString& name, const Variant& value) = 0;
    // `QVRec.Match`(person): the employer match, in dollars or percent by "MatchDP".
    virtual double Match(int person) const = 0;

    virtual std::int64_t gAge(int person) const = 0;
    virtual std::int64_t NoPenaltyYear(int person) const = 0;
    virtual std::int64_t RBDYear(int person) const = 0;
    virtual std::int64_t first2RetireRow() const = 0;
    virtual std::int64_t first2RetireYear() const = 0;
    virtual std::int64_t MinAge() const = 0;

    // The module globals a projection run sets.
    virtual void setPersonYears(int person, std::int64_t rbdYear, std::int64_t noPenaltyYear) = 0;
    virtual void setMinAge(std::int64_t age) = 0;
    virtual void setRetirement(const RetirementRows& rows) = 0;
    virtual void setHelpIndex(int index) = 0;
    virtual double series(AgeSeries series, std::int64_t age) const = 0;

    bool hasSpouse() const { return !isNil(PlanRecord::gSpouse); }
};

// A person's birth date from the Client record's "BirthYear", "Birthmonth" and
// "Birthday" numbers; a null date when the three numbers do not form a date of
// the calendar. The date is never formed as text, so the user's locale plays
// no part.
QDate birthDateOf(const PlanAccess& plan, PlanRecord client);
// The same from the three numbers.
QDate birthDateFrom(std::int64_t year, std::int64_t month, std::int64_t day);

} // namespace calc
