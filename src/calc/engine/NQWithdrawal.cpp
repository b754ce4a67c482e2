#include "calc/engine/WorksheetCalc.h"

#include <type_traits>

// The withdrawal from the non-qualified tax-deferred holdings of the client
// and the spouse. The first person's need and draw are Doubles; the working
// amounts are Currency, and the second person's draw is done wholly in
// Currency. The mix is deliberate: the rounding to four places at each
// Currency step is part of the figures the worksheet shows.

namespace calc {

namespace {

double asDouble(double v)
{
    return v;
}
double asDouble(Currency v)
{
    return v.toDouble();
}
template <typename T> T fromDouble(double v)
{
    if constexpr (std::is_same_v<T, Currency>)
        return Currency::fromDouble(v);
    else
        return v;
}
template <typename T> Currency toCurrency(T v)
{
    if constexpr (std::is_same_v<T, Currency>)
        return v;
    else
        return Currency::fromDouble(v);
}
template <typename T> T fromCurrency(Currency v)
{
    if constexpr (std::is_same_v<T, Currency>)
        return v;
    else
        return v.toDouble();
}

// Which holdings a call draws, in which order, and with which net factor.
enum class NQCase
{
    NoneOfAge = 1, // early withdrawals not allowed, nobody of age
    ClientOnly = 2,
    SpouseOnly = 3,
    BothPenalty = 4,
    ClientThenSpousePenalty = 5,
    SpouseThenClientPenalty = 6,
    BothFree = 7,
};

class NQWithdrawal
{
public:
    NQWithdrawal(WorksheetCalc& calc, RunPlan& plan, std::int64_t row, double rate)
        : m_calc(calc)
        , m_plan(plan)
        , m_row(row)
        , m_rate(rate)
    {
    }

    Currency run(double amount);

private:
    struct Person
    {
        Currency cap;
        Currency overCap; // net part of the need the cap kept back
        Currency taxablePart;
        Currency taxFreePart;
        Currency taxableRemainder;
        bool hasGain = false;
    };

    HeldBalance& held(int p) const { return m_plan.balance(Holdings::TaxDeferredNQ, p); }
    double balance(int p) const { return held(p).toDouble(); }
    Currency balanceCurrency(int p) const { return held(p).toCurrency(); }
    std::int64_t balanceWhole(int p) const { return held(p).toInt64(); }
    double costBasis(int p) const
    {
        return m_plan.holding(Holdings::TaxDeferredNQ, p, HoldingInput::CostBasis).toDouble();
    }

    double netFactor(bool withPenalty) const
    {
        return withPenalty ? 1.0 - (m_rate + 10.0) / 100.0 : 1.0 - m_rate / 100.0;
    }
    Currency combinedGain() const;
    NQCase selectCase() const;

    template <typename T> T split(int p, T need, double factor, bool keepTaxableRemainder);
    template <typename T> T limited(int p, T draw) const
    {
        return asDouble(draw) > m_people[p].cap.toDouble() ? fromCurrency<T>(m_people[p].cap) : draw;
    }
    template <typename T> T shortfall(int p, T draw, double factor);

    Currency onePerson(int p, int other, double amount);
    Currency twoPersons(NQCase nqCase, int first, double firstFactor, int second, double secondFactor, double amount);

    void setCell(Col col, double value) { m_calc.setCell(m_row, col, value); }
    double cell(Col col) const { return m_calc.cell(m_row, col); }

    WorksheetCalc& m_calc;
    RunPlan& m_plan;
    std::int64_t m_row;
    double m_rate;
    Person m_people[2];
};

Currency NQWithdrawal::combinedGain() const
{
    const Currency basis = Currency::fromDouble(costBasis(0) + costBasis(1));
    const Currency combined = Currency::fromDouble(balance(0) + balance(1));
    return basis < combined ? combined - basis : Currency();
}

NQCase NQWithdrawal::selectCase() const
{
    const double year = cell(Col::year);
    const bool clientOfAge = year >= static_cast<double>(m_plan.noPenaltyYear[0]);
    const bool spouseOfAge = year >= static_cast<double>(m_plan.noPenaltyYear[1]);
    const std::int64_t option = m_plan.field(PlanRecord::gSettings, RunField::DisableEarlyDist).toInt64();
    if (option == 2 || (clientOfAge && spouseOfAge))
        return NQCase::BothFree;
    if (option == 1) {
        if (!clientOfAge && !spouseOfAge)
            return NQCase::NoneOfAge;
        return clientOfAge ? NQCase::ClientOnly : NQCase::SpouseOnly;
    }
    if (!clientOfAge && !spouseOfAge)
        return NQCase::BothPenalty;
    return clientOfAge ? NQCase::ClientThenSpousePenalty : NQCase::SpouseThenClientPenalty;
}

// Splits a net need into the gross draw from person p: the holding's gain
// comes out first and is grossed up for tax (and penalty); cost basis comes
// out tax-free. Records the parts and what the person's cap keeps back.
template <typename T> T NQWithdrawal::split(int p, T need, double factor, bool keepTaxableRemainder)
{
    Person& w = m_people[p];
    const double bal = balance(p);
    const double basis = costBasis(p);
    const double cap = w.cap.toDouble();

    if (bal <= basis) {
        w.taxablePart = Currency();
        w.taxFreePart = toCurrency(need);
        w.taxableRemainder = Currency();
        w.hasGain = false;
        if (asDouble(need) > cap)
            w.overCap = toCurrency(need - fromCurrency<T>(w.cap));
        return need;
    }
    if (!(factor > 0.0)) {
        // A tax rate of 100 or more leaves nothing of a taxed draw: the gain
        // cannot raise the need, so nothing is drawn and the whole need is
        // kept back for the caller.
        w.taxablePart = w.taxFreePart = w.taxableRemainder = Currency();
        w.hasGain = false;
        w.overCap = toCurrency(need);
        return T {};
    }

    const double gain = bal - basis;
    T draw = need / factor;
    if (gain > asDouble(draw)) {
        w.taxablePart = toCurrency(draw);
        w.taxableRemainder = keepTaxableRemainder ? w.taxablePart : Currency();
        w.taxFreePart = Currency();
        w.hasGain = true;
        if (asDouble(draw) > cap)
            w.overCap = toCurrency((draw - fromCurrency<T>(w.cap)) * factor);
        return draw;
    }

    const Currency gainCurrency = Currency::fromDouble(balance(p) - costBasis(p));
    if (gainCurrency.toDouble() >= asDouble(draw)) {
        w.taxablePart = toCurrency(draw);
        w.taxFreePart = Currency();
    } else {
        w.taxablePart = gainCurrency;
        // The cost-basis share carries no tax, so its gross-up is taken back.
        w.taxFreePart = toCurrency((draw - fromCurrency<T>(gainCurrency)) * factor);
    }
    w.taxableRemainder = w.taxablePart;
    draw = fromCurrency<T>(w.taxablePart + w.taxFreePart);
    w.hasGain = true;
    if (asDouble(draw) > cap) {
        // The cap cuts the end of the draw: its tax-free share first, then gain.
        w.overCap = toCurrency(draw - fromCurrency<T>(w.cap));
        if (w.overCap > w.taxFreePart)
            w.overCap = (w.overCap - w.taxFreePart) * factor + w.taxFreePart;
    }
    return draw;
}

// The net part of a draw the holding cannot pay; empties the holding.
template <typename T> T NQWithdrawal::shortfall(int p, T draw, double factor)
{
    Person& w = m_people[p];
    const double bal = balance(p);
    T missing {};
    if (w.hasGain && w.taxableRemainder == Currency()) {
        missing = (draw - fromDouble<T>(bal)) * factor;
    } else if (w.hasGain && w.taxableRemainder > Currency()) {
        const Currency balCurrency = balanceCurrency(p);
        if (w.taxableRemainder <= balCurrency) {
            missing = draw - fromDouble<T>(bal); // what is missing is cost basis, already net
        } else {
            w.taxableRemainder = w.taxableRemainder - balCurrency;
            missing = fromCurrency<T>(w.taxableRemainder * factor);
        }
    } else {
        missing = draw - fromDouble<T>(bal);
    }
    held(p).setZero();
    return missing;
}

Currency NQWithdrawal::onePerson(int p, int other, double amount)
{
    const double factor = netFactor(false);
    const double draw = limited(p, split(p, amount, factor, false));
    if (balance(p) >= draw) {
        setCell(Col::tdBalNQ1, cell(Col::tdBalNQ0) - draw);
        setCell(Col::deficit, 0.0);
        held(p).set(balance(p) - draw);
        return m_people[p].overCap;
    }
    const double missing = shortfall(p, draw, factor);
    setCell(Col::tdBalNQ1, balance(other));
    const Currency rest = Currency::fromDouble(missing + m_people[p].overCap.toDouble());
    setCell(Col::deficit, rest.toDouble());
    return rest;
}

Currency NQWithdrawal::twoPersons(
    NQCase nqCase, int first, double firstFactor, int second, double secondFactor, double amount)
{
    if (nqCase == NQCase::BothFree)
        setCell(Col::penalty, 0.0);

    Person& w1 = m_people[first];
    const double draw1 = limited(first, split(first, amount, firstFactor, true));

    if (nqCase == NQCase::BothPenalty) {
        setCell(Col::penalty, w1.taxableRemainder.toDouble() * 0.1);
        // What the two holdings hold decides whether the draw is paid: the
        // column can lag behind them (growth reported under a cap), and
        // emptying holdings worth more than the column would lose money.
        const double opening = balance(0) + balance(1);
        if (opening < draw1) {
            // The household's holdings cannot pay the client's draw: both are
            // emptied at once.
            Currency rest = Currency::fromDouble(draw1 - opening);
            setCell(Col::tdBalNQ1, 0.0);
            held(0).setZero();
            held(1).setZero();
            if (!(opening >= w1.taxableRemainder.toDouble())) {
                w1.taxableRemainder = Currency::fromDouble(opening - w1.taxFreePart.toDouble());
                rest = w1.overCap + Currency::fromDouble(w1.taxableRemainder.toDouble() * firstFactor);
            }
            setCell(Col::deficit, rest.toDouble());
            return rest;
        }
        setCell(Col::tdBalNQ1, cell(Col::tdBalNQ0) - draw1);
        setCell(Col::deficit, 0.0);
    }

    bool covers = balance(first) >= draw1;
    if (nqCase == NQCase::BothFree && w1.overCap > Currency())
        covers = covers && balanceWhole(first) > 0;
    if (covers) {
        setCell(Col::tdBalNQ1, cell(Col::tdBalNQ0) - draw1);
        setCell(Col::deficit, 0.0);
        held(first).set(balance(first) - draw1);
        // The part kept back by the cap goes back to the caller, not to the other person.
        return w1.overCap;
    }

    const double missing1 = shortfall(first, draw1, firstFactor);
    const Currency need2 = Currency::fromDouble(missing1 + w1.overCap.toDouble());
    if (nqCase == NQCase::BothFree && !m_plan.couple)
        return need2;

    Person& w2 = m_people[second];
    const Currency draw2 = limited(second, split(second, need2, secondFactor, true));
    if (balanceCurrency(second) >= draw2) {
        held(second).set(balanceCurrency(second) - draw2);
        setCell(Col::tdBalNQ1, balance(second));
        setCell(Col::deficit, 0.0);
        return w2.overCap;
    }
    const Currency missing2 = shortfall(second, draw2, secondFactor);
    setCell(Col::tdBalNQ1, 0.0);
    const Currency rest = missing2 + w2.overCap;
    setCell(Col::deficit, (nqCase == NQCase::BothFree ? missing2 : rest).toDouble());
    return rest;
}

Currency NQWithdrawal::run(double amount)
{
    if (balanceWhole(0) == 0 && (!m_plan.couple || balanceWhole(1) == 0))
        return Currency::fromDouble(amount);

    const Currency gainBefore = combinedGain();
    const NQCase nqCase = selectCase();
    for (int p = 0; p < 2; ++p) {
        const double maxWithdrawal = m_plan.holding(Holdings::TaxDeferredNQ, p, HoldingInput::MaxWithdrawal).toDouble();
        m_people[p].cap = Currency::fromDouble(balance(p) * (maxWithdrawal / 100.0));
        m_people[p].overCap = Currency();
    }

    const double free = netFactor(false);
    const double penalised = netFactor(true);
    Currency rest;
    switch (nqCase) {
    case NQCase::NoneOfAge:
        setCell(Col::deficit, amount);
        setCell(Col::tdBalNQ1, cell(Col::tdBalNQ0));
        rest = Currency::fromDouble(amount);
        break;
    case NQCase::ClientOnly:
        rest = onePerson(0, 1, amount);
        break;
    case NQCase::SpouseOnly:
        rest = onePerson(1, 0, amount);
        break;
    case NQCase::BothPenalty:
        rest = twoPersons(nqCase, 0, penalised, 1, penalised, amount);
        break;
    case NQCase::ClientThenSpousePenalty:
        rest = twoPersons(nqCase, 0, free, 1, penalised, amount);
        break;
    case NQCase::SpouseThenClientPenalty:
        rest = twoPersons(nqCase, 1, free, 0, penalised, amount);
        break;
    case NQCase::BothFree:
        rest = twoPersons(nqCase, 0, free, 1, free, amount);
        break;
    }

    // The tax is the drop of the household's unrealised gain, at the rate.
    const Currency gainAfter = combinedGain();
    setCell(Col::tdBalNQ2_Tax, (gainBefore - gainAfter).toDouble() * (m_rate / 100.0));
    return rest;
}

} // namespace

Currency WorksheetCalc::dipintoNQTaxDeferred(double amount, std::int64_t row, double rate)
{
    return onRunPlan([&] { return NQWithdrawal(*this, m_run, row, rate).run(amount); });
}

} // namespace calc
