/*
 * Combines the client's and the spouse's returns into one per account group, then the groups into
 * two household blends. The version without arguments reads the records into plain values, lets
 * the version with `groups` do the arithmetic, and writes slot 2 and the two globals back.
 * Balances are combined before returns, because each return is weighted by its share of the slot-2
 * balance.
 */
#include "calc/helpers/BlendedReturns.h"

#include "data/qvGlobals.h"
#include "platform/Currency.h"

#include <cmath>

namespace qvGlobalFunctions {

namespace {

// A balance counts when its whole-number value is above 0.
bool present(double balance)
{
    // Truncation leaves out balances below one: 0.75 becomes 0 and does not count.
    return std::isfinite(balance) && std::trunc(balance) > 0.0;
}

// `field` picks PreReturn or RetReturn, so both are weighted alike. Slot 2's balance must already
// be set: 300,000 at 6 and 100,000 at 4 give 4.5 + 1.0 = 5.5.
void combineReturns(BlendGroup& g, double BlendSlot::*field)
{
    BlendSlot& both = g[2];
    if (!present(both.BalanceStart)) {
        both.*field = 0.0;
        return;
    }
    both.*field = g[0].*field * (g[0].BalanceStart / both.BalanceStart);
    both.*field = both.*field + g[1].*field * (g[1].BalanceStart / both.BalanceStart);
}

// `total` must be above 0, as it divides each balance. Scaling by 100 before rounding keeps two
// decimals: 6.337 becomes 6.34.
double blend(const std::array<const BlendGroup*, 4>& separate, Currency total, double BlendSlot::*field)
{
    Currency sum;
    for (const BlendGroup* g : separate) {
        const BlendSlot& both = (*g)[2];
        if (!present(both.BalanceStart))
            continue;
        const Currency weight = Currency::fromDouble(both.BalanceStart) / total.toDouble();
        sum += weight * Currency::fromDouble(both.*field).toDouble();
    }
    return roundHalfAwayFromZero((sum * 100.0).toDouble(), 0) / 100.0;
}

const QString BalanceColumn = QStringLiteral("BalanceStart");
const QString PreColumn = QStringLiteral("PreReturn");
const QString RetColumn = QStringLiteral("RetReturn");

using GroupPair = std::pair<const mainRec::Group*, BlendGroup*>;

// The pairs hold pointers into `rec` and `groups`, so both must outlive them.
std::array<GroupPair, 5> pairsOf(const mainRec& rec, BlendGroups& groups)
{
    return { { { &rec.TaxDeferred, &groups.TaxDeferred },
        { &rec.TaxDeferredQ, &groups.TaxDeferredQ },
        { &rec.TaxDeferredNQ, &groups.TaxDeferredNQ },
        { &rec.Taxable, &groups.Taxable },
        { &rec.TaxFree, &groups.TaxFree } } };
}

} // namespace

BlendGroups blendGroupsOf(const mainRec& rec)
{
    BlendGroups groups;
    for (const auto& [records, values] : pairsOf(rec, groups)) {
        for (std::size_t s = 0; s < 3; ++s) {
            const auto& record = (*records)[s];
            if (!record)
                throw NilObjectException(QStringLiteral("calcBlendedReturns: an account slot has no record."));
            (*values)[s] = { record->GetColumn(BalanceColumn).toDouble(),
                record->GetColumn(PreColumn).toDouble(),
                record->GetColumn(RetColumn).toDouble() };
        }
    }
    return groups;
}

void calcBlendedReturns()
{
    if (!QVRec)
        throw NilObjectException(QStringLiteral("calcBlendedReturns: no plan aggregate."));
    BlendGroups groups = blendGroupsOf(*QVRec);
    // These point into the local `groups`, so the write-back loop sees the slot-2 values that the
    // calculation puts there.
    const auto pairs = pairsOf(*QVRec, groups);
    const BlendedReturns result = calcBlendedReturns(groups);
    for (const auto& [records, values] : pairs) {
        const auto& both = (*records)[2];
        both->SetColumn(BalanceColumn, (*values)[2].BalanceStart);
        both->SetColumn(PreColumn, (*values)[2].PreReturn);
        both->SetColumn(RetColumn, (*values)[2].RetReturn);
    }
    retBlendBeforeRet = result.retBlendBeforeRet;
    retBlendAfterRet = result.retBlendAfterRet;
}

BlendedReturns calcBlendedReturns(BlendGroups& groups)
{
    for (BlendGroup* g : { &groups.TaxDeferredQ, &groups.TaxDeferredNQ, &groups.Taxable, &groups.TaxFree })
        (*g)[2].BalanceStart = (*g)[1].BalanceStart + (*g)[0].BalanceStart;
    // Needs the Q and NQ sums from the loop above.
    groups.TaxDeferred[2].BalanceStart = groups.TaxDeferredQ[2].BalanceStart + groups.TaxDeferredNQ[2].BalanceStart;

    const std::array<BlendGroup*, 5> all
        = { &groups.TaxDeferred, &groups.TaxDeferredQ, &groups.TaxDeferredNQ, &groups.Taxable, &groups.TaxFree };
    for (BlendGroup* g : all)
        combineReturns(*g, &BlendSlot::PreReturn);
    for (BlendGroup* g : all)
        combineReturns(*g, &BlendSlot::RetReturn);

    // TaxDeferred is left out, since its balance already is Q plus NQ and would count twice.
    const std::array<const BlendGroup*, 4> separate
        = { &groups.TaxDeferredQ, &groups.TaxDeferredNQ, &groups.Taxable, &groups.TaxFree };
    const Currency total = Currency::fromDouble(groups.TaxDeferredQ[2].BalanceStart
        + groups.TaxDeferredNQ[2].BalanceStart + groups.Taxable[2].BalanceStart + groups.TaxFree[2].BalanceStart);
    // Only negative balances can bring the total to 0 or below; the weights
    // are then meaningless, and the blends are 0 rather than a division by zero.
    if (total <= Currency())
        return {};
    return { blend(separate, total, &BlendSlot::PreReturn), blend(separate, total, &BlendSlot::RetReturn) };
}

} // namespace qvGlobalFunctions
