#include "calc/engine/WorksheetCalc.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The withdrawal from the qualified tax-deferred holdings of the client and
// the spouse. The net amount is grossed up for income tax; a person before
// the year of age 59½ is skipped, charged the 10 % penalty or drawn freely, as
// the plan's early-distribution option says. Each person gives at most what
// the holding actually holds, so no holding is driven below zero and the
// shortfall is exactly the net value of what could not be drawn.

namespace calc {

namespace {

struct Draw
{
    int person;
    bool penalised;
};

// The persons that may be drawn, in order, and whether the penalty applies.
// `writesPenalty` is false where early distributions are refused.
std::vector<Draw> drawOrder(std::int64_t option, bool early0, bool early1, bool* writesPenalty)
{
    *writesPenalty = true;
    if (option == 2 || (!early0 && !early1))
        return { { 0, false }, { 1, false } };
    if (option == 1) {
        *writesPenalty = false;
        if (early0 && early1)
            return {};
        return early1 ? std::vector<Draw> { { 0, false } } : std::vector<Draw> { { 1, false } };
    }
    if (early0 && early1)
        return { { 0, true }, { 1, true } };
    return early1 ? std::vector<Draw> { { 0, false }, { 1, true } } : std::vector<Draw> { { 1, false }, { 0, true } };
}

} // namespace

Currency WorksheetCalc::dipintoQTaxDeferred(double amount, std::int64_t row, double rate)
{
    const QString balanceName = QStringLiteral("BalanceProjected");
    const std::int64_t option = m_plan->field(PlanRecord::gSettings, QStringLiteral("DisableEarlyDist")).toInt64();
    const double year = cell(row, Col::year);
    const bool early0 = year < static_cast<double>(m_plan->NoPenaltyYear(0));
    const bool early1 = year < static_cast<double>(m_plan->NoPenaltyYear(1));
    bool writesPenalty = true;
    const std::vector<Draw> order = drawOrder(option, early0, early1, &writesPenalty);

    std::array<Currency, 2> balance {
        m_plan->holdingField(Holdings::TaxDeferredQ, 0, balanceName).toCurrency(),
        m_plan->holdingField(Holdings::TaxDeferredQ, 1, balanceName).toCurrency(),
    };

    // A rate of 100 or more leaves nothing after tax: nothing can be raised.
    const double netFactor = 1.0 - rate / 100.0;
    const bool drawable = netFactor > 0.0 && std::isfinite(amount) && amount > 0.0;
    Currency needGross = drawable ? Currency::fromDouble(amount / netFactor) : Currency();
    Currency penalty;
    if (drawable) {
        for (const Draw& d : order) {
            if (needGross <= Currency())
                break;
            Currency& held = balance[static_cast<std::size_t>(d.person)];
            const Currency available = std::max(held, Currency());
            const Currency cost = d.penalised ? needGross * 1.1 : needGross;
            if (cost <= available) {
                held = held - cost;
                if (d.penalised)
                    penalty = penalty + (cost - needGross);
                needGross = Currency();
            } else {
                const Currency grossPart = d.penalised ? Currency::fromDouble(available.toDouble() / 1.1) : available;
                held = held - available;
                if (d.penalised)
                    penalty = penalty + (available - grossPart);
                needGross = needGross - grossPart;
            }
        }
    }

    for (int p = 0; p < 2; ++p)
        m_plan->setHoldingField(Holdings::TaxDeferredQ, p, balanceName, Variant(balance[static_cast<std::size_t>(p)]));
    const Currency shortfall = drawable ? needGross * netFactor : Currency::fromDoubleOr(std::max(amount, 0.0), {});
    if (writesPenalty)
        setCell(row, Col::penalty, penalty.toDouble());
    setCell(row, Col::tdBalQ1, (balance[0] + balance[1]).toDouble());
    setCell(row, Col::deficit, shortfall.toDouble());
    return shortfall;
}

// A withdrawal from tax-deferred money, non-qualified first: the row keeps
// the shortfalls and penalties of every withdrawal it makes, not only the last.
Currency WorksheetCalc::withdrawTaxDeferred(double amount, std::int64_t row, double rate)
{
    const double deficitBefore = cell(row, Col::deficit);
    const double penaltyBefore = cell(row, Col::penalty);
    setCell(row, Col::deficit, 0.0);
    setCell(row, Col::penalty, 0.0);
    Currency rest = dipintoNQTaxDeferred(amount, row, rate);
    const double penaltyNQ = cell(row, Col::penalty);
    setCell(row, Col::penalty, 0.0);
    if (rest > Currency())
        rest = dipintoQTaxDeferred(rest.toDouble(), row, rate);
    setCell(row, Col::penalty, penaltyBefore + penaltyNQ + cell(row, Col::penalty));
    setCell(row, Col::deficit, deficitBefore + cell(row, Col::deficit));
    return rest;
}

} // namespace calc
