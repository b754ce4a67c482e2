/*
 * Keeps a whole plan in memory and hands it to code written against calc::PlanAccess, so a
 * projection can run with no file behind it. Reads look fields up by name in hashes. Writes,
 * including the years and rows set through the interface, go back into the same object, so a run
 * that writes leaves the plan changed for the next one. A function at the end fills in a
 * two-person plan and returns it by value, so each caller gets its own copy to alter.
 */
#pragma once

#include "calc/engine/PlanAccess.h"
#include "platform/Exceptions.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The benchmark couple: a plan in memory for projection runs without a
// client file, used by the benchmarks and by the tests that run the engine
// on a whole plan. Header-only: it needs nothing of the test framework.
namespace couple_plan {

using Fields = QHash<QString, Variant>;

// A couple's plan held in memory: the records and holdings as fields by
// name, in arrays by record and by holding, and the module globals as plain
// values.
class BenchPlan : public calc::PlanAccess
{
public:
    // An empty slot stands for a nil record, which differs from a record that is there but has no
    // fields.
    std::array<std::optional<Fields>, 8> records;
    // Four holdings of three persons each: holding value 2 with person 1 lies at 2 * 3 + 1 = 7,
    // and the last slot is 3 * 3 + 2 = 11.
    std::array<Fields, 12> holdings; // [holding * 3 + person]
    // Indexed by age itself, so 201 entries cover ages 0 to 200.
    std::vector<double> schedule = std::vector<double>(201, 0.0);
    // Only persons 0 and 1 have an age or years here, though holdings have a third person slot.
    std::int64_t ages[2] = { 60, 58 };
    std::int64_t rbd[2] = { 0, 0 };
    std::int64_t noPenalty[2] = { 0, 0 };
    std::int64_t minAge = 0;
    calc::RetirementRows retirement;

    // Asking for a record creates it, so a mere look through this ends its being nil; use isNil or
    // field to read without that effect.
    Fields& rec(calc::PlanRecord r)
    {
        auto& slot = records[static_cast<std::size_t>(r)];
        if (!slot)
            slot.emplace();
        return *slot;
    }
    Fields& hold(calc::Holdings h, int p)
    {
        return holdings[static_cast<std::size_t>(h) * 3 + static_cast<std::size_t>(p)];
    }

    bool isNil(calc::PlanRecord r) const override { return !records[static_cast<std::size_t>(r)]; }
    Variant field(calc::PlanRecord r, const QString& name) const override
    {
        const auto& slot = records[static_cast<std::size_t>(r)];
        if (!slot)
            throw NilObjectException(QStringLiteral("The plan record is nil"));
        // A name the record lacks gives a default-made Variant and adds nothing to the hash; only
        // a nil record throws.
        return slot->value(name);
    }
    void setField(calc::PlanRecord r, const QString& name, const Variant& v) override { rec(r)[name] = v; }
    Variant holdingField(calc::Holdings h, int p, const QString& name) const override
    {
        return holdings[static_cast<std::size_t>(h) * 3 + static_cast<std::size_t>(p)].value(name);
    }
    void setHoldingField(calc::Holdings h, int p, const QString& name, const Variant& v) override
    {
        hold(h, p)[name] = v;
    }
    // The same amount for any argument, so results don't depend on whom it is asked for.
    double Match(int) const override { return 3000; }
    std::int64_t gAge(int p) const override { return ages[p]; }
    std::int64_t NoPenaltyYear(int p) const override { return noPenalty[p]; }
    std::int64_t RBDYear(int p) const override { return rbd[p]; }
    std::int64_t first2RetireRow() const override { return retirement.first2RetireRow; }
    std::int64_t first2RetireYear() const override { return retirement.first2RetireYear; }
    std::int64_t MinAge() const override { return minAge; }
    void setPersonYears(int p, std::int64_t r, std::int64_t n) override
    {
        rbd[p] = r;
        noPenalty[p] = n;
    }
    void setMinAge(std::int64_t age) override { minAge = age; }
    void setRetirement(const calc::RetirementRows& rows) override { retirement = rows; }
    void setHelpIndex(int) override { }
    double series(calc::AgeSeries, std::int64_t age) const override
    {
        // Every series reads the one schedule. An age past 200 throws std::out_of_range, as does a
        // negative one, which the cast turns into a huge index.
        return schedule.at(static_cast<std::size_t>(age));
    }
    // The span views the schedule without copying it, so it holds only while this plan lives and
    // the vector isn't resized.
    std::span<const double> seriesValues(calc::AgeSeries) const override { return schedule; }
};

inline BenchPlan couplePlan()
{
    using calc::PlanRecord;
    BenchPlan plan;
    plan.rec(PlanRecord::gPlan) = Fields { { "EndIllustrationAge", Variant(std::int64_t { 100 }) },
        { "RetGoal", Variant(80000.0) },
        { "Inflation", Variant(3.0) },
        { "TaxesBefore_Effective", Variant(22.0) },
        { "TaxesAfter_Effective", Variant(18.0) } };
    for (PlanRecord r : { PlanRecord::gClient, PlanRecord::gSpouse })
        plan.rec(r) = Fields { { "JobIncome", Variant(90000.0) },
            { "RetAge", Variant(std::int64_t { 67 }) },
            { "RaisePercent", Variant(2.0) },
            { "BirthYear", Variant(std::int64_t { 1966 }) },
            { "Birthmonth", Variant(std::int64_t { 3 }) },
            { "Birthday", Variant(std::int64_t { 4 }) } };
    // Has to follow the loop, which replaces the whole record; 1966 and 1968 keep the two years
    // between the ages 60 and 58.
    plan.rec(PlanRecord::gSpouse)["BirthYear"] = Variant(std::int64_t { 1968 });
    plan.rec(PlanRecord::gSettings)
        = Fields { { "MatchDP", Variant("DOL") }, { "DisableEarlyDist", Variant(std::int64_t { 0 }) } };
    for (PlanRecord r : { PlanRecord::gSocSec0, PlanRecord::gSocSec1 })
        plan.rec(r) = Fields { { "SSNPercent", Variant(std::int64_t { 0 }) },
            { "StartAge", Variant(std::int64_t { 67 }) },
            { "StopAge", Variant(std::int64_t { 120 }) },
            { "AnnualStart", Variant(30000.0) },
            { "COLA", Variant(2.5) },
            { "EnableTaxes", Variant(std::int64_t { 1 }) } };
    // Pensions start at 65, two years before the RetAge of 67, so they overlap with JobIncome's
    // years.
    for (PlanRecord r : { PlanRecord::gPension0, PlanRecord::gPension1 })
        plan.rec(r) = Fields { { "StartAge", Variant(std::int64_t { 65 }) },
            { "StopAge", Variant(std::int64_t { 120 }) },
            { "AnnualStart", Variant(12000.0) },
            { "EnableTaxes", Variant(std::int64_t { 1 }) },
            { "COLA_Before", Variant(1.0) },
            { "COLA_After", Variant(2.0) } };
    for (calc::Holdings h : { calc::Holdings::TaxDeferredQ,
             calc::Holdings::TaxDeferredNQ,
             calc::Holdings::Taxable,
             calc::Holdings::TaxFree })
        for (int p = 0; p < 3; ++p)
            plan.hold(h, p) = Fields { { "BalanceProjected", Variant(0.0) },
                { "BalanceStart", Variant(150000.0) },
                { "PreReturn", Variant(6.0) },
                { "RetReturn", Variant(4.5) },
                { "Contrib", Variant(5000.0) },
                { "CostBasis", Variant(50000.0) },
                { "MaxWithdrawal", Variant(100.0) } };
    plan.schedule[62] = 20000; // a special expense any money may pay
    return plan;
}

} // namespace couple_plan
