#pragma once

#include <array>

// The household's balance-weighted returns. The function works on plain
// values so that it does not depend on the record classes: the caller copies
// "BalanceStart", "PreReturn" and "RetReturn" of the aggregate's Investment
// slots (0 client, 1 spouse, 2 both) in, and the slot-2 values and the two
// results back out to the aggregate and the module globals.
namespace qvGlobalFunctions {

struct BlendSlot
{
    double BalanceStart = 0.0;
    double PreReturn = 0.0; // percent: 6.5 means 6.5 %
    double RetReturn = 0.0;
};

using BlendGroup = std::array<BlendSlot, 3>;

struct BlendGroups
{
    BlendGroup TaxDeferred; // all tax-deferred money; never in the blends
    BlendGroup TaxDeferredQ;
    BlendGroup TaxDeferredNQ;
    BlendGroup Taxable;
    BlendGroup TaxFree;
};

struct BlendedReturns
{
    double retBlendBeforeRet = 0.0; // percent, in whole hundredths
    double retBlendAfterRet = 0.0;
};

// Fills slot 2 of every group (combined balance, balance-weighted returns;
// TaxDeferred's balance is the sum of the Q and NQ slot-2 balances) and gives
// the blends over the four separate groups, computed in Currency and rounded
// to hundredths of a percentage point. A total of 0 or less gives blends of 0.
BlendedReturns calcBlendedReturns(BlendGroups& groups);

} // namespace qvGlobalFunctions
