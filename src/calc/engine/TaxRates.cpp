/*
 * Works out the combined federal and state tax rate, in percent, before and during retirement.
 * Both methods feed their rates and an income to effectiveTaxRate, store the result in the plan
 * record and then show the stored value in the worksheet field. They differ in the income: job
 * income before retirement, and the grossed-up income goal from the worksheet table afterwards, so
 * that table must be filled first.
 */
#include "calc/engine/WorksheetCalc.h"


namespace calc {

namespace {

// State and local tax up to this amount a year is deductible from federal income.
const Currency kStateLocalCap = Currency::fromWhole(10000);

// The ratio is rounded to Currency's precision. The denominator must not be zero, which
// effectiveTaxRate ensures by returning early when there is no income.
Currency quotient(Currency numerator, Currency denominator)
{
    return Currency::fromDouble(numerator.toDouble() / denominator.toDouble());
}

} // namespace

// State tax lowers the federal tax only up to the cap; the part above it counts in full. With 20
// percent federal, 5 percent state and an income of 400,000, state tax is 20,000. The capped
// 10,000 is 2.5 percent and counts as 2, the other 10,000 adds 2.5, and the result is 24.5.
double effectiveTaxRate(double federal, double stateLocal, Currency income)
{
    // Without an income there is no amount to cap, so all state tax counts as deductible: 20 and 5
    // percent give 24.
    if (income <= Currency())
        return (1.0 - federal / 100.0) * stateLocal + federal;

    Currency stateTax = (income * stateLocal) / 100.0;
    Currency overCap;
    if (stateTax > kStateLocalCap) {
        overCap = stateTax - kStateLocalCap;
        stateTax = kStateLocalCap;
    }
    const Currency federalAndOverCap = Currency::fromDouble(federal) + quotient(overCap, income) * 100.0;
    return (1.0 - federal / 100.0) * quotient(stateTax, income).toDouble() * 100.0 + federalAndOverCap.toDouble();
}

void WorksheetCalc::calc_taxRates()
{
    // Without these records or the column dictionary nothing is stored or shown, and the old rate
    // stays.
    if (m_plan->isNil(PlanRecord::gPlan) || m_plan->isNil(PlanRecord::gClient) || !sCol)
        return;
    const QString jobIncome = QStringLiteral("JobIncome");
    Currency income = m_plan->field(PlanRecord::gClient, jobIncome).toCurrency();
    if (m_plan->hasSpouse())
        income += m_plan->field(PlanRecord::gSpouse, jobIncome).toCurrency();

    const double federal = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesBefore_Federal")).toDouble();
    const double stateLocal = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesBefore_StateLocal")).toDouble();
    const QString effective = QStringLiteral("TaxesBefore_Effective");
    m_plan->setField(PlanRecord::gPlan, effective, Variant(effectiveTaxRate(federal, stateLocal, income)));
    m_host->setFieldValue(WorksheetField::txtEffTaxRate, m_plan->field(PlanRecord::gPlan, effective).toString());
    m_plan->setHelpIndex(0);
}

void WorksheetCalc::calc_taxRatesRet()
{
    if (m_plan->isNil(PlanRecord::gPlan) || m_plan->isNil(PlanRecord::gClient) || !sCol)
        return;
    const double federal = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesAfter_Federal")).toDouble();
    const double stateLocal = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesAfter_StateLocal")).toDouble();
    const QString effective = QStringLiteral("TaxesAfter_Effective");
    m_plan->setField(PlanRecord::gPlan, effective, Variant((1.0 - federal / 100.0) * stateLocal + federal));

    // The income goal grossed up for federal tax. A federal rate of 100 or
    // more leaves nothing to gross up: the income then counts as none, and
    // the rate stays the one just stored.
    const double goal = cell(m_plan->first2RetireRow(), Col::rigoal2);
    const double netFactor = 1.0 - federal / 100.0;
    const double grossGoal = netFactor > 0.0 ? goal / netFactor : 0.0;
    // With the income at zero, effectiveTaxRate takes its branch without a cap, which is the same
    // formula as the rate stored above.
    const Currency income = Currency::fromDoubleOr(grossGoal, Currency());
    m_plan->setField(PlanRecord::gPlan, effective, Variant(effectiveTaxRate(federal, stateLocal, income)));
    m_host->setFieldValue(WorksheetField::txtEffTaxRateRet, m_plan->field(PlanRecord::gPlan, effective).toString());
    m_plan->setHelpIndex(0);
}

} // namespace calc
