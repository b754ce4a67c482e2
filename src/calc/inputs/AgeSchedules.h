#pragma once

#include "data/qvGlobals.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The per-age schedules of special expenses and cash infusions that the
// projection reads: for each age of the client, the dollars falling due or
// coming in during that year. One builder serves the plan loader and the
// expenses and infusions windows, so that the same records always give the
// same schedules.
namespace calc::inputs {

using qvGlobalFunctions::AgeSchedule;

// The schedules an expense build fills.
struct ExpenseSchedules
{
    AgeSchedule& expenseFV0; // payable from tax-deferred savings only ("TaxType" 1)
    AgeSchedule& expenseFV1; // payable from any savings (any other "TaxType")
    AgeSchedule& expenseFV2; // only cleared
};

// The schedules an infusion build fills, by bucket (the tax-class code).
struct InfusionSchedules
{
    AgeSchedule& infusionFV0;
    AgeSchedule& infusionFV1;
    AgeSchedule& infusionFV2;
    AgeSchedule& infusionFV3;
    AgeSchedule& infusionGrossFV0;
    AgeSchedule& infusionGrossFV1;
    AgeSchedule& infusionGrossFV2;
    AgeSchedule& infusionGrossFV3;
    AgeSchedule& infusionTaxFree; // infusions taxed at a rate of zero, whatever their bucket
};

// The client's retirement age as the client record holds it ("RetAge"), read
// only when a record asks for it (a start age above 117).
using RetirementAge = std::function<Variant()>;

// Clears every age of the schedules and rebuilds them from the records, in
// list order. A "StartAge" above 117 stands for the retirement age (the
// record keeps it); one below the current age becomes the current age, in the
// enabled record too. A stream starts at the current age at the earliest.
// Amounts grow by "Return1" each year until the start and by "Return2" from
// one payment to the next; "Duration" payments in all (at least one), the
// last at age 198 at the latest. Amounts that would fall at an age outside
// 0..200 are not added, and a record whose start age or whose current age
// lies outside 0..200 adds nothing (its start age is still normalised).
// Exceptions (a missing column, a nil record) pass on;
// what was built before them stays.
void buildExpenseSchedules(const std::vector<std::shared_ptr<Expense>>& records,
    std::int64_t currentAge,
    const RetirementAge& retirementAge,
    const ExpenseSchedules& out);
void buildInfusionSchedules(const std::vector<std::shared_ptr<Infusion>>& records,
    std::int64_t currentAge,
    const RetirementAge& retirementAge,
    const InfusionSchedules& out);

// The builds on the open plan: its current age (`gAge`(0)) and the client's
// "RetAge" (a nil client record raises NilObjectException when a record asks
// for it), from the records given.
void buildPlanExpenseSchedules(const std::vector<std::shared_ptr<Expense>>& records, const ExpenseSchedules& out);
void buildPlanInfusionSchedules(const std::vector<std::shared_ptr<Infusion>>& records, const InfusionSchedules& out);

// The module schedules of `qvGlobalFunctions`.
ExpenseSchedules globalExpenseSchedules();
InfusionSchedules globalInfusionSchedules();

// The main window's builds at plan load, on the open plan (`gExpenses` or
// `gInfusions`, `gAge`(0), "RetAge" of `gClient`) into the module schedules.
// A failure other than the end of the program has " :" and the operation's
// name appended to its message and is raised again.
void LoadExpenses();
void LoadInfusions();

} // namespace calc::inputs
