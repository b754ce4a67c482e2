#pragma once

#include <vector>

// The two totals of the liabilities: what the enabled debts amount to and
// what they cost a month. The liabilities window shows them; nothing else of
// a window is needed to work them out.
namespace calc::plan {

struct LiabilityRow
{
    bool useIt = false;
    double amount = 0.0;
    double payment = 0.0;
};

struct LiabilityTotals
{
    double amount = 0.0;
    double payments = 0.0;
};

// Sums the amounts and the monthly payments of the enabled rows.
LiabilityTotals liabilityTotals(const std::vector<LiabilityRow>& rows);

} // namespace calc::plan
