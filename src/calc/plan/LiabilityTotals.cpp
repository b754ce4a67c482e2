/*
 * Adds up amounts and payments in one pass, skipping rows not in use; no rows give two zeros.
 */
#include "calc/plan/LiabilityTotals.h"

namespace calc::plan {

LiabilityTotals liabilityTotals(const std::vector<LiabilityRow>& rows)
{
    LiabilityTotals totals;
    for (const LiabilityRow& row : rows) {
        if (!row.useIt)
            continue;
        totals.amount += row.amount;
        totals.payments += row.payment;
    }
    return totals;
}

} // namespace calc::plan
