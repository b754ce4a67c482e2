#include "calc/engine/WorksheetCalc.h"

#include "calc/engine/OpeningColumns.h"

#include <algorithm>

// The distribution years, from the household's first retirement to the last
// row: each row opens with the previous year's close, takes the required
// minimum distributions, taxes the year's Social Security, deposits the
// infusions, pays the expenses only tax-deferred money may pay, tests the
// year's income against its need and withdraws what the income leaves
// uncovered. Growth, contributions and the row's close follow in
// DistributionYearEnd.cpp.

namespace calc {

namespace {

Currency money(double value)
{
    return value == 0.0 ? Currency() : Currency::fromDouble(value);
}

} // namespace

std::int64_t WorksheetCalc::distributionLastRow(std::int64_t lastRow) const
{
    // Never past the table: a person of age 0 would otherwise reach one row beyond it.
    const std::int64_t endAge = in(PlanRecord::gPlan, RunField::EndIllustrationAge).toInt64();
    return std::min({ endAge - m_run.minAge + 1, lastRow, sVal.lastRow() });
}

void WorksheetCalc::distributionYears(std::int64_t firstRow, std::int64_t lastRow)
{
    curSocSec3 = Currency();
    for (std::int64_t row = std::max<std::int64_t>(firstRow, 1); row <= distributionLastRow(lastRow); ++row) {
        distributionRowOpening(row);
        distributionRowRMDs(row);
        distributionRowAmounts(row);
        distributionRowSocialSecurity(row);
        distributionRowInfusions(row);
        if (!distributionRowIncomeTest(row))
            distributionRowWithdrawals(row);
        distributionRowRates(row);
        contribTaxDeferredNQ = {};
        for (int p = 0; p < (m_run.couple ? 2 : 1); ++p) {
            distributionRowGrowth(row, p);
            workingRowContributionAmounts(row, p);
        }
        distributionRowTaxOnTaxable(row);
        distributionRowContributions(row);
        distributionRowIncomeSplit(row);
        distributionRowClose(row);
        distributionRowRetax(row);
        distributionRowTotalTaxes(row);
    }
}

// The previous year's close carried into the row's opening and start-of-year
// columns, and each person's own tax-deferred balances. Row 1 has no previous
// row: it keeps the opening balances of the first row, also for a client
// already past the retirement age.
void WorksheetCalc::distributionRowOpening(std::int64_t row)
{
    setCell(row, Col::tdQGrowth, 0.0);
    taxFreeRothWithdrawals = Currency();
    if (row > 1) {
        for (const auto& c : kOpeningColumns)
            setCell(row, c.opening, cell(row - 1, c.closing));
        for (const auto& c : kOpeningColumns)
            setCell(row, c.startOfYear, cell(row - 1, c.closing));
    }
    const auto bp = [&](Holdings h, int p) { return held(h, p).toDouble(); };
    setCell(row, Col::tdBalA, bp(Holdings::TaxDeferredQ, 0) + bp(Holdings::TaxDeferredNQ, 0));
    setCell(row, Col::tdBalA_Q, std::max(bp(Holdings::TaxDeferredQ, 0), 0.0));
    setCell(row, Col::tdBalA_NQ, bp(Holdings::TaxDeferredNQ, 0));
    if (m_run.couple) {
        setCell(row, Col::tdBalB, bp(Holdings::TaxDeferredQ, 1) + bp(Holdings::TaxDeferredNQ, 1));
        setCell(row, Col::tdBalB_Q, std::max(bp(Holdings::TaxDeferredQ, 1), 0.0));
        setCell(row, Col::tdBalB_NQ, bp(Holdings::TaxDeferredNQ, 1));
    }
}

// Each person's required minimum distribution out of the household's
// qualified opening balance into the taxable one. Row 1's were taken with the
// first row, so the row carries one distribution per person.
void WorksheetCalc::distributionRowRMDs(std::int64_t row)
{
    if (row > 1) {
        rmdStep(row, 0, clientBirthDate, Col::tdBalQ0, Col::taxBal0);
        if (m_run.couple)
            rmdStep(row, 1, spouseBirthDate, Col::tdBalQ0, Col::taxBal0);
    }
    setCell(row, Col::tdBal0, cell(row, Col::tdBalQ0) + cell(row, Col::tdBalNQ0));
    setCell(row, Col::totalBal0, (cell(row, Col::tdBal0) + cell(row, Col::taxBal0)) + cell(row, Col::tfBal0));
}

// The row's amounts as money, and the first estimate of the taxable-kind
// infusion the household spends as income.
void WorksheetCalc::distributionRowAmounts(std::int64_t row)
{
    curSalary3 = money(cell(row, Col::salary3));
    curPension3 = money(cell(row, Col::pension3));
    tmpInfusion0 = money(cell(row, Col::infusions0));
    tmpInfusion1 = money(cell(row, Col::infusions1));
    tmpInfusion2 = money(cell(row, Col::infusions2));
    tmpInfusion3 = money(cell(row, Col::infusions3));
    tmpInfusion4 = money(cell(row, Col::infusions4));
    tmpInfusionG0 = money(cell(row, Col::infusionsGross0));
    tmpInfusionG1 = money(cell(row, Col::infusionsGross1));
    tmpInfusionG2 = money(cell(row, Col::infusionsGross2));
    tmpInfusionG3 = money(cell(row, Col::infusionsGross3));
    tmpInfusionG4 = money(cell(row, Col::infusionsGross4));
    tmpExpense0 = money(cell(row, Col::expenses0));
    tmpExpense1 = money(cell(row, Col::expenses1));
    tmpExpense2 = money(cell(row, Col::expenses2));
    curGoal = money(cell(row, Col::rigoal));
    // From here on the total stands for the infusion spent as income.
    tmpInfusion4 = tmpInfusion1;
    setCell(row, Col::tfBal1, cell(row, Col::tfBal0) + tmpInfusion2.toDouble());

    // The previous row's after-tax benefits stand for this row's.
    const Currency need = curGoal + tmpExpense1;
    const Currency fixed = curPension3 + curSocSec3 + curSalary3;
    if (need < fixed + tmpInfusion1)
        cashInfusionIncome = need > fixed ? need - fixed : Currency();
    else
        cashInfusionIncome = tmpInfusion4 > Currency() ? tmpInfusion4 : Currency();
}

void WorksheetCalc::syncTaxation()
{
    m_taxSettings.household.cashInfusionIncome = cashInfusionIncome;
    m_taxSettings.household.taxFreeRothWithdrawals = taxFreeRothWithdrawals;
    m_taxation.taxableSSPercent = taxableSSPercent;
    m_taxation.priorTaxableSSPercent = priorTaxableSSPercent;
}

// The first taxation of the year's benefits, before the withdrawals.
void WorksheetCalc::distributionRowSocialSecurity(std::int64_t row)
{
    const double benefits = cell(row, Col::socsec2);
    if (m_taxSettings.EnableTaxes != 1) {
        taxableSSPercent = 0.0;
        setCell(row, Col::socsecTax, 0.0);
        setCell(row, Col::socsec3, benefits);
    } else {
        syncTaxation();
        taxableSSPercent = m_taxation.GetSocSecTaxablePercentage(row, benefits, cell(row, Col::rigoal2), 0.0);
        setCell(row, Col::socsecTaxPercent, taxableSSPercent);
        seniorDeduction
            = m_taxation.Calc_SocSec_Deduction(row, static_cast<std::int64_t>(cell(row, Col::year)), m_run.couple);
        setCell(row, Col::socsecSeniorDeduction, seniorDeduction);
        if (taxableSSPercent > 0.0) {
            const double goal = cell(row, Col::expenses2) + cell(row, Col::rigoal);
            socsecNet = m_taxation.GetSocSecAfterTaxes(row, benefits, goal, 0.0, seniorDeduction);
            setCell(row, Col::socsecTax, benefits - socsecNet);
        } else {
            socsecNet = benefits;
            setCell(row, Col::socsecTax, 0.0);
        }
        setCell(row, Col::socsec3, socsecNet);
    }
    priorTaxableSSPercent = taxableSSPercent;
    syncTaxation();
    curSocSec3 = money(cell(row, Col::socsec3));
}

Currency WorksheetCalc::withdrawKeepingRowTotals(bool qualified, double amount, std::int64_t row, double rate)
{
    // A row may withdraw twice (its tax-deferred-only expenses, then its
    // income need): it keeps both withdrawals' penalties and taxes.
    const double penaltyBefore = cell(row, Col::penalty);
    const double taxBefore = cell(row, Col::tdBalNQ2_Tax);
    setCell(row, Col::penalty, 0.0);
    setCell(row, Col::tdBalNQ2_Tax, 0.0);
    const Currency rest = qualified ? dipintoQTaxDeferred(amount, row, rate) : dipintoNQTaxDeferred(amount, row, rate);
    setCell(row, Col::penalty, penaltyBefore + cell(row, Col::penalty));
    setCell(row, Col::tdBalNQ2_Tax, taxBefore + cell(row, Col::tdBalNQ2_Tax));
    return rest;
}

// Infusions into the client's holdings, then the expenses only tax-deferred
// money may pay; what that money could not pay joins the expenses the
// year's income must cover, reduced by the retirement tax rate.
void WorksheetCalc::distributionRowInfusions(std::int64_t row)
{
    const auto deposit = [&](Holdings h, Col c) {
        // A year without an infusion of the kind leaves the holding as it is.
        const double amount = cell(row, c);
        if (amount == 0.0)
            return;
        held(h, 0).set(held(h, 0).toDouble() + amount);
    };
    deposit(Holdings::TaxDeferredQ, Col::infusions0);
    deposit(Holdings::TaxDeferredNQ, Col::infusions3);
    deposit(Holdings::TaxFree, Col::infusions2);
    cashInfusionIncome = Currency();

    setCell(row, Col::tdBalQ0, std::max(cell(row, Col::tdBalQ0) + tmpInfusion0.toDouble(), 0.0));
    setCell(row, Col::tdBalNQ0, std::max(cell(row, Col::tdBalNQ0) + tmpInfusion3.toDouble(), 0.0));
    setCell(row, Col::tdBal0, cell(row, Col::tdBalQ0) + cell(row, Col::tdBalNQ0));
    setCell(row, Col::totalBal0, (cell(row, Col::tdBal0) + cell(row, Col::taxBal0)) + cell(row, Col::tfBal0));

    const double rate = in(PlanRecord::gPlan, RunField::TaxesAfter_Effective).toDouble();
    curExpenseRest = Currency();
    if (tmpExpense0 > Currency())
        curExpenseRest = withdrawKeepingRowTotals(false, tmpExpense0.toDouble(), row, rate);
    if (curExpenseRest > Currency()) {
        curExpenseRest = withdrawKeepingRowTotals(true, curExpenseRest.toDouble(), row, rate);
        if (!(curExpenseRest > Currency()))
            curExpenseRest = Currency();
    }
    // The unpaid part is handed on to the year's need; it is no shortfall
    // unless the income and the balances cannot meet that need either.
    if (tmpExpense0 > Currency())
        setCell(row, Col::deficit, 0.0);

    const auto both = [&](Holdings h) { return held(h, 0).toDouble() + held(h, 1).toDouble(); };
    setCell(row, Col::tdBalQ0, both(Holdings::TaxDeferredQ));
    setCell(row, Col::tdBalNQ0, both(Holdings::TaxDeferredNQ));
    setCell(row, Col::tfBal0, both(Holdings::TaxFree));

    tmpExpense3 = money((1.0 - rate / 100.0) * curExpenseRest.toDouble()) + tmpExpense1;
}

// Whether pensions, Social Security, take-home pay and the taxable-kind
// infusion cover the year's need. Covered, the surplus goes to the client's
// taxable holding; otherwise the need left for the balances is set.
bool WorksheetCalc::distributionRowIncomeTest(std::int64_t row)
{
    const Currency need = curGoal + tmpExpense3;
    const Currency fixed = curPension3 + curSocSec3 + curSalary3;
    if (need < fixed + tmpInfusion1) {
        setCell(row, Col::incNeeded, 0.0);
        setCell(row, Col::tdBal1, cell(row, Col::tdBal0));
        setCell(row, Col::tdBalQ1, cell(row, Col::tdBalQ0));
        setCell(row, Col::tdBalNQ1, cell(row, Col::tdBalNQ0));
        setCell(row,
            Col::taxBal1,
            cell(row, Col::taxBal0) + curPension3.toDouble() + curSocSec3.toDouble() + curSalary3.toDouble()
                + tmpInfusion1.toDouble() - need.toDouble());
        HeldBalance& taxable = held(Holdings::Taxable, 0);
        taxable.set(taxable.toCurrency() + curPension3 + curSocSec3 + curSalary3 + tmpInfusion1 - need);
        if (fixed > need) {
            cashInfusionIncome = Currency();
            const Currency benefits = curPension3 + curSocSec3;
            setCell(row, Col::otherincome, need > benefits ? (need - curPension3 - curSocSec3).toDouble() : 0.0);
        } else {
            cashInfusionIncome = need - fixed;
            if (!(cashInfusionIncome > Currency()))
                cashInfusionIncome = Currency();
            setCell(row, Col::otherincome, (curSalary3 + cashInfusionIncome).toDouble());
        }
        return true;
    }
    curIncomeNeed = need - (curPension3 + curSocSec3) - (curSalary3 + tmpInfusion4);
    setCell(row, Col::incNeeded, curIncomeNeed.toDouble());
    cashInfusionIncome = tmpInfusion4 > Currency() ? tmpInfusion4 : Currency();
    setCell(row, Col::otherincome, (curSalary3 + cashInfusionIncome).toDouble());
    return false;
}

// Draws a net amount from the client's holding of a kind, then the spouse's,
// and gives what the two could not pay. The two holdings' own balances decide,
// so a draw never takes more than they hold together and never leaves one
// below zero that was not: a negative balance is netted against the other.
Currency WorksheetCalc::drawFromPair(Holdings holdings, Currency need)
{
    return onRunPlan([&] { return pairDraw(holdings, need); });
}

Currency WorksheetCalc::pairDraw(Holdings holdings, Currency need)
{
    HeldBalance& clientHeld = held(holdings, 0);
    HeldBalance& spouseHeld = held(holdings, 1);
    const Currency client = clientHeld.toCurrency();
    const Currency spouse = spouseHeld.toCurrency();
    if (!(client + spouse >= need)) {
        // Both holdings are emptied; what they held together goes to the need.
        clientHeld.setZero();
        spouseHeld.setZero();
        return need - (client + spouse);
    }
    if (need <= client) {
        clientHeld.set(client - need);
    } else {
        clientHeld.setZero();
        spouseHeld.set(spouse - (need - client));
    }
    return Currency();
}

// The need left after the income, from taxable money, then tax-free money,
// then non-qualified and qualified tax-deferred money grossed up for tax.
void WorksheetCalc::distributionRowWithdrawals(std::int64_t row)
{
    const auto both = [&](Holdings h) { return (held(h, 0).toCurrency() + held(h, 1).toCurrency()).toDouble(); };
    const auto keepTaxDeferred = [&]() {
        setCell(row, Col::tdBal1, cell(row, Col::tdBal0));
        setCell(row, Col::tdBalQ1, cell(row, Col::tdBalQ0));
        setCell(row, Col::tdBalNQ1, cell(row, Col::tdBalNQ0));
        setCell(row, Col::deficit, 0.0);
    };

    Currency shortfall = pairDraw(Holdings::Taxable, curIncomeNeed);
    setCell(row, Col::taxBal1, both(Holdings::Taxable));
    if (shortfall == Currency()) {
        keepTaxDeferred();
        setCell(row, Col::tfBal1, cell(row, Col::tfBal0));
        return;
    }

    const Currency taxFreeRest = pairDraw(Holdings::TaxFree, shortfall);
    taxFreeRothWithdrawals = taxFreeRothWithdrawals + (shortfall - taxFreeRest);
    setCell(row, Col::tfBal1, both(Holdings::TaxFree));
    if (taxFreeRest == Currency()) {
        keepTaxDeferred();
        return;
    }
    shortfall = taxFreeRest;

    distributionRowTaxDeferred(row, shortfall, in(PlanRecord::gPlan, RunField::TaxesAfter_Effective).toDouble());
}

void WorksheetCalc::distributionRowTaxDeferred(std::int64_t row, Currency shortfall, double rate)
{
    const Currency restNQ = withdrawKeepingRowTotals(false, shortfall.toDouble(), row, rate);
    if (restNQ > Currency()) {
        const Currency restQ = withdrawKeepingRowTotals(true, restNQ.toDouble(), row, rate);
        const Currency paid = restNQ - restQ;
        // The tax on the qualified withdrawal: its gross-up less the net
        // amount. A rate of 100 or more raises nothing, so no tax is due.
        const double netFactor = 1.0 - rate / 100.0;
        const double tax = netFactor > 0.0 ? (money(paid.toDouble() / netFactor) - paid).toDouble() : 0.0;
        setCell(row, Col::tdBalQ2_Tax, tax);
    } else {
        setCell(row, Col::deficit, 0.0);
        setCell(row, Col::tdBalQ1, cell(row, Col::tdBalQ0));
        setCell(row, Col::tdBalQ2_Tax, 0.0);
    }
    for (Col c : { Col::tdBal0, Col::tdBalQ0, Col::tdBalNQ0, Col::tdBal1, Col::tdBalQ1, Col::tdBalNQ1 }) {
        if (cell(row, c) < 0.0)
            setCell(row, c, 0.0);
    }
    for (Holdings h : { Holdings::TaxDeferredQ, Holdings::TaxDeferredNQ }) {
        for (int p = 0; p < 2; ++p) {
            if (overdrawn(held(h, p).toDouble()))
                held(h, p).setZero();
        }
    }
}

} // namespace calc
