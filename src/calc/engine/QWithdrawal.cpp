#include "calc/engine/WorksheetCalc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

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
struct DrawOrder
{
    std::array<Draw, 2> draws {};
    int count = 0;
    bool writesPenalty = true; // false where early distributions are refused

    DrawOrder(std::initializer_list<Draw> order, bool penalty)
        : writesPenalty(penalty)
    {
        for (const Draw& d : order)
            draws[static_cast<std::size_t>(count++)] = d;
    }
    const Draw* begin() const { return draws.data(); }
    const Draw* end() const { return draws.data() + count; }
};

DrawOrder drawOrder(std::int64_t option, bool early0, bool early1)
{
    if (option == 2 || (!early0 && !early1))
        return { { { 0, false }, { 1, false } }, true };
    if (option == 1) {
        if (early0 && early1)
            return { {}, false };
        return early1 ? DrawOrder { { { 0, false } }, false } : DrawOrder { { { 1, false } }, false };
    }
    if (early0 && early1)
        return { { { 0, true }, { 1, true } }, true };
    return early1 ? DrawOrder { { { 0, false }, { 1, true } }, true }
                  : DrawOrder { { { 1, false }, { 0, true } }, true };
}

} // namespace

Currency WorksheetCalc::dipintoQTaxDeferred(double amount, std::int64_t row, double rate)
{
    return onRunPlan([&] { return qualifiedWithdrawal(amount, row, rate); });
}

Currency WorksheetCalc::qualifiedWithdrawal(double amount, std::int64_t row, double rate)
{
    const std::int64_t option = in(PlanRecord::gSettings, RunField::DisableEarlyDist).toInt64();
    const double year = cell(row, Col::year);
    const bool early0 = year < static_cast<double>(m_run.noPenaltyYear[0]);
    const bool early1 = year < static_cast<double>(m_run.noPenaltyYear[1]);
    const DrawOrder order = drawOrder(option, early0, early1);
    const bool writesPenalty = order.writesPenalty;

    std::array<Currency, 2> balance {
        held(Holdings::TaxDeferredQ, 0).toCurrency(),
        held(Holdings::TaxDeferredQ, 1).toCurrency(),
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
        held(Holdings::TaxDeferredQ, p).set(balance[static_cast<std::size_t>(p)]);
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
