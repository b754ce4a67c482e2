/*
 * Declares the PlanAccess implementation that works on the open plan's globals. It has no data
 * members, so every instance sees the same plan, and a change made through one shows in all. The
 * const methods promise only that the object stays the same, not that the plan does.
 */
#pragma once

#include "calc/engine/PlanAccess.h"

namespace calc {

// The open plan as the module globals of `qvGlobalFunctions` hold it: the
// records, the aggregate record `QVRec` and the per-person and per-age arrays.
class GlobalPlanAccess : public PlanAccess
{
public:
    bool isNil(PlanRecord record) const override;
    Variant field(PlanRecord record, const QString& name) const override;
    void setField(PlanRecord record, const QString& name, const Variant& value) override;
    Variant holdingField(Holdings holdings, int person, const QString& name) const override;
    void setHoldingField(Holdings holdings, int person, const QString& name, const Variant& value) override;
    double Match(int person) const override;
    std::int64_t gAge(int person) const override;
    std::int64_t NoPenaltyYear(int person) const override;
    std::int64_t RBDYear(int person) const override;
    std::int64_t first2RetireRow() const override;
    std::int64_t first2RetireYear() const override;
    std::int64_t MinAge() const override;
    void setPersonYears(int person, std::int64_t rbdYear, std::int64_t noPenaltyYear) override;
    void setMinAge(std::int64_t age) override;
    void setRetirement(const RetirementRows& rows) override;
    void setHelpIndex(int index) override;
    double series(AgeSeries series, std::int64_t age) const override;
    // The caller owns `position` and should keep one per column, since the call may update it for
    // the next read.
    Variant readField(PlanRecord record, const QString& name, qsizetype& position) const override;
    Variant readHoldingField(Holdings holdings, int person, const QString& name, qsizetype& position) const override;
    void writeHoldingField(
        Holdings holdings, int person, const QString& name, const Variant& value, qsizetype& position) override;
    // A view and not a copy: it must not outlive the global array behind it.
    std::span<const double> seriesValues(AgeSeries series) const override;
};

} // namespace calc
