#pragma once

#include <array>

class mainRec;

// The household's balance-weighted returns. The arithmetic works on plain
// values ("BalanceStart", "PreReturn" and "RetReturn" of the aggregate's
// Investment slots: 0 client, 1 spouse, 2 both); calcBlendedReturns() without
// arguments copies them from qvGlobalFunctions::QVRec and writes the slot-2
// values and the two module globals back.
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

// The five account groups of an aggregate as plain values. Raises
// NilObjectException when a slot record is missing.
BlendGroups blendGroupsOf(const mainRec& rec);

// The same on the open plan's aggregate QVRec: rewrites the slot-2 fields of
// its five account groups, then sets retBlendBeforeRet and retBlendAfterRet.
// Raises NilObjectException when QVRec or a slot record is missing (nothing
// is written then).
void calcBlendedReturns();

} // namespace qvGlobalFunctions
