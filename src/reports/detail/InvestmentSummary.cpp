/*
 * Works out the household's balance and weighted returns for each tax class, and the overall
 * blends beside them. investmentSummary hands the four tax-deferred slots to taxDeferred and each
 * remaining pair to ownGroup; both sum whole-dollar balances first, then pass that sum to
 * blendStage as the divisor. Nothing is kept between calls.
 */
#include "reports/detail/InvestmentSummary.h"

#include "platform/Variant.h"

#include <initializer_list>

namespace detail_report {

using qvGlobalFunctions::BlendSlot;

qint64 wholeNumber(double value)
{
    return Variant(value).toInt64();
}

namespace {

// The returns of a class whose balance is already summed: each stage adds its
// members' shares, and each stage finds a zero balance by itself.
double blendStage(
    double sofar, qint64 balance, std::initializer_list<const BlendSlot*> members, double BlendSlot::*field)
{
    // Balances of 0.60 and 0.70 each drop to 0, so their class balance is 0 and this test prevents
    // a division by zero.
    if (balance == 0)
        return 0.0;
    double value = sofar;
    const auto divisor = static_cast<double>(balance);
    // With 30,000 at 6 percent and 10,000 at 2 percent the sum is 0.75 x 6 + 0.25 x 2 = 5.
    for (const BlendSlot* member : members)
        value = value + (member->BalanceStart / divisor) * (member->*field);
    return value;
}

ClassFigures taxDeferred(const qvGlobalFunctions::BlendGroups& g)
{
    const BlendSlot& q0 = g.TaxDeferredQ[0];
    const BlendSlot& n0 = g.TaxDeferredNQ[0];
    const BlendSlot& q1 = g.TaxDeferredQ[1];
    const BlendSlot& n1 = g.TaxDeferredNQ[1];
    ClassFigures d;
    d.BalanceStart = wholeNumber(q0.BalanceStart) + wholeNumber(n0.BalanceStart);
    d.BalanceStart = d.BalanceStart + wholeNumber(q1.BalanceStart) + wholeNumber(n1.BalanceStart);
    for (double BlendSlot::*field : { &BlendSlot::PreReturn, &BlendSlot::RetReturn }) {
        double& out = field == &BlendSlot::PreReturn ? d.PreReturn : d.RetReturn;
        // Both stages divide by the balance of all four slots, so the second call can go on adding
        // to the first one's result.
        out = blendStage(0.0, d.BalanceStart, { &q0, &n0 }, field);
        out = blendStage(out, d.BalanceStart, { &q1, &n1 }, field);
    }
    return d;
}

ClassFigures ownGroup(const qvGlobalFunctions::BlendGroup& g)
{
    ClassFigures x;
    x.BalanceStart = wholeNumber(g[0].BalanceStart) + wholeNumber(g[1].BalanceStart);
    x.PreReturn = blendStage(0.0, x.BalanceStart, { &g[0], &g[1] }, &BlendSlot::PreReturn);
    x.RetReturn = blendStage(0.0, x.BalanceStart, { &g[0], &g[1] }, &BlendSlot::RetReturn);
    return x;
}

} // namespace

InvestmentSummary investmentSummary(const qvGlobalFunctions::BlendGroups& groups)
{
    InvestmentSummary summary;
    summary.TaxDeferred = taxDeferred(groups);
    summary.Taxable = ownGroup(groups.Taxable);
    summary.TaxFree = ownGroup(groups.TaxFree);
    summary.totalBalance
        = summary.TaxDeferred.BalanceStart + summary.Taxable.BalanceStart + summary.TaxFree.BalanceStart;
    // The blends are worked out from the groups themselves, not from the three class figures
    // above, so a change to those leaves the blends alone.
    qvGlobalFunctions::BlendGroups copy = groups;
    const qvGlobalFunctions::BlendedReturns blends = qvGlobalFunctions::calcBlendedReturns(copy);
    summary.retBlendBeforeRet = blends.retBlendBeforeRet;
    summary.retBlendAfterRet = blends.retBlendAfterRet;
    return summary;
}

} // namespace detail_report
