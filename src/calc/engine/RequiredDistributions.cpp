#include "calc/engine/WorksheetCalc.h"

#include "calc/helpers/AgeHelpers.h"
#include "calc/helpers/UniformLE.h"

namespace calc {

// The minimum-distribution step of one person in one row: the divisor of the
// person's age at the end of the row's year, the distribution out of the
// qualified balance, and its net amount into the taxable balance. All Double.
void WorksheetCalc::rmdStep(std::int64_t row, int person, const QDate& birth, Col td, Col tx)
{
    const Col ul = person == 0 ? Col::uLE0 : Col::uLE1;
    const Col rm = person == 0 ? Col::rmd0 : Col::rmd1;
    const Col rt = person == 0 ? Col::rmd0_Tax : Col::rmd1_Tax;

    const double year = cell(row, Col::year);
    if (!(year >= static_cast<double>(m_run.rbdYear[static_cast<std::size_t>(person)]) && m_run.marks.menEnableRMDs)) {
        setCell(row, rm, 0.0);
        return;
    }
    const auto wholeYear = static_cast<std::int64_t>(year);
    const std::int64_t age = qvGlobalFunctions::GetAgeByEndofFutureYear(birth, wholeYear);
    setCell(row, ul, qvGlobalFunctions::GetUniformLE(age, person, wholeYear));
    const double divisor = cell(row, ul);
    if (!(divisor > 0.0)) {
        setCell(row, rm, 0.0);
        return;
    }

    HeldBalance& qualifiedHeld = held(Holdings::TaxDeferredQ, person);
    const double qualified = qualifiedHeld.toDouble();
    // A balance of 0 or below has nothing to distribute.
    const double distribution = year == 2020.0 || !(qualified > 0.0) ? 0.0 : qualified / divisor;
    setCell(row, rm, distribution);
    const double r = cell(row, rm);

    const double remaining = qualified - r;
    if (remaining < 0.0) {
        qualifiedHeld.setZero();
    } else {
        qualifiedHeld.set(remaining);
        const double td2 = cell(row, td) - r;
        setCell(row, td, td2 < 0.0 ? 0.0 : td2);
    }

    const double rate = in(PlanRecord::gPlan, RunField::TaxesAfter_Effective).toDouble();
    const double net = (1.0 - rate / 100.0) * r;
    HeldBalance& taxable = held(Holdings::Taxable, person);
    taxable.set(net + taxable.toDouble());
    setCell(row, tx, net + cell(row, tx));
    setCell(row, rt, rate / 100.0 * r);
}

void WorksheetCalc::CalcRMDs(std::int64_t row, const QDate& clientBirth, const QDate& spouseBirth)
{
    onRunPlan([&] { rmds(row, clientBirth, spouseBirth); });
}

void WorksheetCalc::rmds(std::int64_t row, const QDate& clientBirth, const QDate& spouseBirth)
{
    rmdStep(row, 0, clientBirth, Col::tdBal0, Col::taxBal0);
    if (m_run.couple)
        rmdStep(row, 1, spouseBirth, Col::tdBal1, Col::taxBal1);
}

} // namespace calc
