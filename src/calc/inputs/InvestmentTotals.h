#pragma once

#include "data/records/PlanRecords.h"
#include "data/records/mainRec.h"
#include "platform/Currency.h"

#include <cstdint>
#include <memory>
#include <vector>

// The investment totals: for the client, the spouse and both together, the
// start balance and the yearly contribution of each account group and its
// balance-weighted returns, and the net worth of the holdings used for other
// assets. Computed from the stored values of the investments (never from a
// rounded display of them); the investments window and the plan loader both
// use it.
namespace calc::inputs {

// The stored values of one investment that the totals read.
struct InvestmentRow
{
    bool useIt = false;
    std::int64_t useFor = 0; // 1: used for other assets; anything else: retirement savings
    std::int64_t owner = 0; // 0 the client, 1 the spouse, 2 joint
    std::int64_t taxType = -1; // 0 tax-deferred qualified, 1 taxable, 2 tax-free, 3 tax-deferred non-qualified
    Currency balance; // "BalanceStart"
    double contrib = 0.0; // "Contrib": dollars or percent of pay, as the tax class is entered
    double preReturn = 0.0; // "PreReturn", percent
    double retReturn = 0.0; // "RetReturn", percent
};

// The row of an `Investment` record. A column the record lacks raises the
// data layer's column-not-found exception; a balance that is no finite
// amount raises UnsupportedFormatException.
InvestmentRow investmentRow(const Investment& record);

// Whether the row counts toward its tax class's groups: enabled and not
// used for other assets.
bool countsForRetirement(const InvestmentRow& row);

// Whether the investment is the spouse's own: owned by the spouse or stored
// under the spouse's record.
bool spousesInvestment(const Investment& record);

// A new totals record (its fifteen `Investment` elements are new, unsaved
// records; needs the default connection). Without a spouse every row counts
// for the client. A joint holding counts for the client. Slot 2 holds both.
// Only enabled retirement rows of the four tax classes count toward the
// groups; `TaxDeferred` holds the qualified and non-qualified rows together.
// Balances are exact sums; returns are weighted by the start balance of the
// element they are written to; a row with a balance of 0 or below counts its
// contribution and weights its returns by its balance.
std::shared_ptr<mainRec> PerformCalcs(const std::vector<InvestmentRow>& rows, bool hasSpouse);
// The same into totals made before (every field it writes is reset first), so
// that a window recomputing on every edit does not make new records each time.
void PerformCalcs(mainRec& totals, const std::vector<InvestmentRow>& rows, bool hasSpouse);
std::shared_ptr<mainRec> PerformCalcs(const std::vector<std::shared_ptr<Investment>>& records, bool hasSpouse);

} // namespace calc::inputs
