#include "calc/engine/WorksheetCalc.h"

#include "platform/Currency.h"

// The second half of a distribution year: the balances after the year's
// withdrawals, each person's returns (before or from the person's own
// retirement age), growth with the cap on the reported non-qualified growth,
// the tax on taxable balances, the contributions of a person still working,
// the split of the year's income into growth, principal and shortfall, the
// year-end balances, the second taxation of Social Security and the year's
// total taxes.

namespace calc {

namespace {

// Cents, rounded half away from zero: the amounts the worksheet shows.
double toCents(double value)
{
    return roundHalfAwayFromZero(value, 2);
}

} // namespace

void WorksheetCalc::distributionRowRates(std::int64_t row)
{
    setCell(row, Col::tdBal1, cell(row, Col::tdBalQ1) + cell(row, Col::tdBalNQ1));
    setCell(row, Col::totalBal1, cell(row, Col::tdBal1) + (cell(row, Col::taxBal1) + cell(row, Col::tfBal1)));

    // Before the person's own retirement age the pre-retirement returns and
    // tax rate apply; from that age on the retirement ones.
    const double taxesBefore = in(PlanRecord::gPlan, RunField::TaxesBefore_Effective).toDouble();
    const double taxesAfter = in(PlanRecord::gPlan, RunField::TaxesAfter_Effective).toDouble();
    for (int p = 0; p < (m_run.couple ? 2 : 1); ++p) {
        const auto i = static_cast<std::size_t>(p);
        const double retAge = in(p == 0 ? PlanRecord::gClient : PlanRecord::gSpouse, RunField::RetAge).toDouble();
        const bool working = retAge > cell(row, p == 0 ? Col::age0 : Col::age1);
        const HoldingInput returns = working ? HoldingInput::PreReturn : HoldingInput::RetReturn;
        const double tax = working ? taxesBefore : taxesAfter;
        const auto ret = [&](Holdings h) { return input(h, p, returns) / 100.0; };
        rateTaxable[i] = (1.0 - tax / 100.0) * ret(Holdings::Taxable);
        rateTaxDeferredQ[i] = ret(Holdings::TaxDeferredQ);
        rateTaxDeferredNQ[i] = ret(Holdings::TaxDeferredNQ);
        rateTaxFree[i] = ret(Holdings::TaxFree);
    }
    // The tax on taxable balances always counts at the retirement return and rate.
    const auto taxableTax
        = [&](int p) { return (taxesAfter / 100.0) * (input(Holdings::Taxable, p, HoldingInput::RetReturn) / 100.0); };
    rateTaxableTax[0] = taxableTax(0);
    rateTaxableTax[1] = m_run.couple ? taxableTax(1) : 0.0;
}

// One year's growth of a person's four groups, on the running balances and in
// the household's growth columns. Negative tax-deferred balances earn nothing;
// the reported non-qualified growth is capped at the person's yearly
// withdrawal limit, while the holding takes its full growth.
void WorksheetCalc::distributionRowGrowth(std::int64_t row, int person)
{
    const auto i = static_cast<std::size_t>(person);
    // Grows one holding by the rate and gives the growth; a negative
    // tax-deferred balance is first set to 0. `before` receives the balance
    // the growth was worked on.
    const auto grow = [&](Holdings h, double rate, bool resetNegative, double* before = nullptr) {
        HeldBalance& balanceHeld = held(h, person);
        if (resetNegative && overdrawn(balanceHeld.toDouble()))
            balanceHeld.setZero();
        const double balance = balanceHeld.toDouble();
        if (before)
            *before = balance;
        const Currency g = Currency::fromDouble(rate * balance);
        balanceHeld.set(balanceHeld.toCurrency() + g);
        return g;
    };
    const auto book = [&](Col c, Currency g) { setCell(row, c, cell(row, c) + g.toDouble()); };

    book(Col::tdQGrowth, grow(Holdings::TaxDeferredQ, rateTaxDeferredQ[i], true));

    double nqBefore = 0.0;
    Currency nq = grow(Holdings::TaxDeferredNQ, rateTaxDeferredNQ[i], true, &nqBefore);
    book(Col::tdNQGrowth_PreCap, nq);
    const double maxWithdrawal = input(Holdings::TaxDeferredNQ, person, HoldingInput::MaxWithdrawal);
    capTaxDeferredNQ[i] = Currency::fromDouble(nqBefore * (maxWithdrawal / 100.0));
    book(Col::tdNQGrowth_MaxCap, capTaxDeferredNQ[i]);
    if (capTaxDeferredNQ[i] < nq)
        nq = capTaxDeferredNQ[i];
    book(Col::tdNQGrowth, nq);
    setCell(row, Col::tdGrowth, cell(row, Col::tdNQGrowth) + cell(row, Col::tdQGrowth));

    book(Col::taxGrowth, grow(Holdings::Taxable, rateTaxable[i], false));
    book(Col::tfGrowth, grow(Holdings::TaxFree, rateTaxFree[i], false));
}

// The tax on the taxable balances after this year's growth.
void WorksheetCalc::distributionRowTaxOnTaxable(std::int64_t row)
{
    const auto taxable = [&](int p) { return held(Holdings::Taxable, p).toDouble(); };
    if (!m_run.couple)
        setCell(row, Col::taxBal2_Tax, rateTaxableTax[0] * taxable(0));
    else
        setCell(row, Col::taxBal2_Tax, rateTaxableTax[1] * taxable(1) + rateTaxableTax[0] * taxable(0));
}

// The year's contributions of each person still short of the person's own
// retirement age, after the year's growth.
void WorksheetCalc::distributionRowContributions(std::int64_t row)
{
    setCell(row, Col::tdNQContrib, 0.0);
    const auto add = [&](Holdings h, int p, double amount, Col column) {
        held(h, p).set(held(h, p).toDouble() + amount);
        setCell(row, column, cell(row, column) + amount);
    };
    for (int p = 0; p < (m_run.couple ? 2 : 1); ++p) {
        const auto i = static_cast<std::size_t>(p);
        const double retAge = in(p == 0 ? PlanRecord::gClient : PlanRecord::gSpouse, RunField::RetAge).toDouble();
        if (!(retAge > cell(row, p == 0 ? Col::age0 : Col::age1)))
            continue;
        add(Holdings::TaxDeferredQ, p, tdQContrib[i], Col::tdQContrib);
        add(Holdings::TaxDeferredNQ, p, contribTaxDeferredNQ[i], Col::tdNQContrib);
        add(Holdings::Taxable, p, contribTaxable[i], Col::taxContrib);
        add(Holdings::TaxFree, p, contribTaxFree[i], Col::tfContrib);
    }
    setCell(row, Col::tdContrib, cell(row, Col::tdNQContrib) + cell(row, Col::tdQContrib));
}

// The year's totals, and the need split into what growth and what principal
// met; the shortfall is never more than the need growth left uncovered.
void WorksheetCalc::distributionRowIncomeSplit(std::int64_t row)
{
    setCell(
        row, Col::totalContrib, (cell(row, Col::tdContrib) + cell(row, Col::taxContrib)) + cell(row, Col::tfContrib));
    setCell(row, Col::totalGrowth, (cell(row, Col::tdGrowth) + cell(row, Col::taxGrowth)) + cell(row, Col::tfGrowth));
    // Tax-deferred growth counts as income only once the client may draw on
    // it: before the client's year of age 59½ with early distributions refused
    // it is held back.
    const bool heldBack
        = m_run.marks.menDisableEarlyDist && static_cast<double>(m_run.noPenaltyYear[0]) > cell(row, Col::year);
    setCell(row,
        Col::incGen,
        heldBack ? cell(row, Col::totalGrowth) - cell(row, Col::tdGrowth) : cell(row, Col::totalGrowth));
    const double need = cell(row, Col::incNeeded);
    setCell(row, Col::incGrowth, cell(row, Col::incGen) > need ? need : cell(row, Col::incGen));
    setCell(row, Col::incGrowth, toCents(cell(row, Col::incGrowth)));
    setCell(row, Col::incNeeded, toCents(need));
    splitIncome(row);
}

// Principal share, with the shortfall capped at the need growth left.
void WorksheetCalc::splitIncome(std::int64_t row)
{
    const auto principal
        = [&]() { return (cell(row, Col::incNeeded) - cell(row, Col::deficit)) - cell(row, Col::incGrowth); };
    setCell(row, Col::incPrinc, principal());
    if (cell(row, Col::incPrinc) < 0.0) {
        setCell(row, Col::deficit, cell(row, Col::incNeeded) - cell(row, Col::incGrowth));
        setCell(row, Col::incPrinc, principal());
    }
}

void WorksheetCalc::distributionRowClose(std::int64_t row)
{
    const auto close = [&](Col closing, Col afterWithdrawals, Col contributions, Col growth) {
        setCell(row, closing, (cell(row, afterWithdrawals) + cell(row, contributions)) + cell(row, growth));
    };
    close(Col::tdBal2, Col::tdBal1, Col::tdContrib, Col::tdGrowth);
    close(Col::tdBalQ2, Col::tdBalQ1, Col::tdQContrib, Col::tdQGrowth);
    close(Col::tdBalNQ2, Col::tdBalNQ1, Col::tdNQContrib, Col::tdNQGrowth);
    close(Col::taxBal2, Col::taxBal1, Col::taxContrib, Col::taxGrowth);
    close(Col::tfBal2, Col::tfBal1, Col::tfContrib, Col::tfGrowth);
    setCell(row, Col::totalBal2, (cell(row, Col::tdBal2) + cell(row, Col::taxBal2)) + cell(row, Col::tfBal2));
}

// The benefits taxed again once the year's shortfall and tax-free withdrawals
// are known: a shortfall moves by the change in after-tax benefits; tax-free
// withdrawals give a new need, split again.
void WorksheetCalc::distributionRowRetax(std::int64_t row)
{
    const bool taxed = m_taxSettings.EnableTaxes == 1;
    const bool shortfall = cell(row, Col::deficit) > 0.0 && taxed;
    const bool taxFree = !shortfall && taxFreeRothWithdrawals > Currency() && taxed;
    if (!shortfall && !taxFree)
        return;

    syncTaxation();
    const double benefits = cell(row, Col::socsec2);
    const double deficit = cell(row, Col::deficit);
    const double previous = cell(row, Col::socsec3);
    taxableSSPercent = m_taxation.GetSocSecTaxablePercentage(row, benefits, cell(row, Col::rigoal2), deficit);
    setCell(row, Col::socsecTaxPercent, taxableSSPercent);
    if (shortfall) {
        socsecNet = m_taxation.GetSocSecAfterTaxes(
            row, benefits, cell(row, Col::rigoal2) + cell(row, Col::expenses2), deficit, seniorDeduction);
    } else {
        socsecNet = m_taxation.GetSocSecAfterTaxes(row, benefits, cell(row, Col::rigoal2), 0.0, seniorDeduction);
    }
    setCell(row, Col::socsecTax, taxableSSPercent > 0.0 ? benefits - socsecNet : 0.0);
    setCell(row, Col::socsec3, socsecNet);
    m_taxation.taxableSSPercent = taxableSSPercent;

    if (shortfall) {
        setCell(row, Col::deficit, deficit - (cell(row, Col::socsec3) - previous));
        return;
    }
    curSocSec3 = Currency::fromDouble(cell(row, Col::socsec3));
    const Currency need = curGoal + tmpExpense3 - curPension3 - curSocSec3 - curSalary3 - tmpInfusion4;
    setCell(row, Col::incNeeded, need.toDouble());
    setCell(row,
        Col::incGrowth,
        cell(row, Col::incGen) > cell(row, Col::incNeeded) ? cell(row, Col::incNeeded) : cell(row, Col::incGen));
    splitIncome(row);
}

void WorksheetCalc::distributionRowTotalTaxes(std::int64_t row)
{
    constexpr Col kTaxes[] = { Col::salaryTax,
        Col::socsecTax,
        Col::pension2_Tax,
        Col::tdBalQ2_Tax,
        Col::taxBal2_Tax,
        Col::tdBalNQ2_Tax,
        Col::rmd0_Tax,
        Col::infusions4_Tax };
    double total = 0.0;
    for (Col c : kTaxes)
        total += cell(row, c);
    if (m_run.couple)
        total += cell(row, Col::rmd1_Tax);
    setCell(row, Col::totalTaxes, total);
}

} // namespace calc
