/*
 * Projects a household's yearly ages, pay, pensions, infusions, expenses and benefits into the
 * table, one row per year. Row 1 must hold the starting amounts before the pass runs, because row
 * 2 grows from it. Within a row the steps read cells that earlier ones wrote: salaries and
 * contributions per person, then the household's pay, pensions and schedules, then the goal that
 * includes the expenses, and last the benefits, which can replace amounts set at the start of the
 * row. The spouse's figures are worked out for a couple only.
 */
#include "calc/engine/WorksheetCalc.h"

#include <algorithm>

// The yearly-input pass: rows 2 to the last row, each from the row before and
// the records. It moves no balance and changes no record.

namespace calc {

namespace {

constexpr double kSocialSecurityWageBase = 184500.0;
constexpr double kSocialSecurityRate = 0.062;
constexpr double kMedicareRate = 0.0145;
// The yearly rise of an estimated benefit beyond age 100.
constexpr double kBenefitRiseAfter100 = 1.0255;

struct PersonColumns
{
    PlanRecord client;
    PlanRecord pension;
    PlanRecord socsec;
    Col age;
    Col ageMax;
    Col salary;
    Col pensionAmount;
    Col benefit;
    AgeSeries estimate;
};

const PersonColumns kPersons[2] = {
    { PlanRecord::gClient,
        PlanRecord::gPension0,
        PlanRecord::gSocSec0,
        Col::age0,
        Col::ageMax0,
        Col::salary0,
        Col::pension0,
        Col::socsec0,
        AgeSeries::ssn0 },
    { PlanRecord::gSpouse,
        PlanRecord::gPension1,
        PlanRecord::gSocSec1,
        Col::age1,
        Col::ageMax1,
        Col::salary1,
        Col::pension1,
        Col::socsec1,
        AgeSeries::ssn1 },
};

// The schedules by the client's age and the columns they fill, in order.
struct ScheduleColumn
{
    AgeSeries series;
    Col col;
};
constexpr ScheduleColumn kInfusions[] = {
    { AgeSeries::infusionFV0, Col::infusions0 },
    { AgeSeries::infusionFV1, Col::infusions1 },
    { AgeSeries::infusionFV2, Col::infusions2 },
    { AgeSeries::infusionFV3, Col::infusions3 },
};
constexpr ScheduleColumn kGrossInfusions[] = {
    { AgeSeries::infusionGrossFV0, Col::infusionsGross0 },
    { AgeSeries::infusionGrossFV1, Col::infusionsGross1 },
    { AgeSeries::infusionGrossFV2, Col::infusionsGross2 },
    { AgeSeries::infusionGrossFV3, Col::infusionsGross3 },
};

} // namespace

// A match in dollars ignores the salary; a match in percent follows it, so 5 on a salary of 80,000
// gives 4,000 and on 0 gives 0.
double WorksheetCalc::matchOf(int person, double salary) const
{
    const double match = m_run.match[static_cast<std::size_t>(person)].toDouble();
    return m_run.marks.menMatchDollar ? match : salary * (match / 100.0);
}

void WorksheetCalc::yearlyInputs(std::int64_t lastRow)
{
    const bool couple = m_run.couple;
    for (std::int64_t r = 2; r <= lastRow; ++r) {
        setCell(r, Col::year, cell(r - 1, Col::year) + 1.0);
        const double inflation = in(PlanRecord::gPlan, RunField::Inflation).toDouble();
        setCell(r, Col::rigoal, (1.0 + inflation / 100.0) * cell(r - 1, Col::rigoal));

        double ownSum = 0.0;
        yearlyPerson(r, 0, ownSum);
        if (couple)
            yearlyPerson(r, 1, ownSum);
        // Has to follow both salaries and precede yearlyPay, which reads Col::salary2.
        salary2(r);
        yearlyPay(r, ownSum);
        yearlyPensions(r);
        yearlySchedules(r);
        // Must run after the schedules. There expenses2 is expenses1 + expenses0, so expenses0
        // cancels out: a goal of 60,000 with expenses0 of 5,000 and expenses1 of 2,000 gives
        // 60,000 + 7,000 - 5,000 = 62,000.
        setCell(r, Col::rigoal2, (cell(r, Col::rigoal) + cell(r, Col::expenses2)) - cell(r, Col::expenses0));
        yearlySocialSecurity(r);
    }
}

// Ages, salary, pension and benefit amounts and the qualified contribution of
// one person; adds the person's own contribution to `ownSum` while working.
void WorksheetCalc::yearlyPerson(std::int64_t r, int person, double& ownSum)
{
    const PersonColumns& c = kPersons[person];
    const auto i = static_cast<std::size_t>(person);
    const std::int64_t age = m_run.age[i];
    setCell(r, c.age, cell(r - 1, c.age) + 1.0);
    setCell(r, c.ageMax, cell(r - 1, c.ageMax) + 1.0);

    const double retAge = in(c.client, RunField::RetAge).toDouble();
    // At age 60 with retirement at 65 the bound is 6: rows 2 to 5 carry a raised salary and row 6
    // has none.
    if (static_cast<double>(r) < retAge - static_cast<double>(age) + 1.0) {
        const double raise = in(c.client, RunField::RaisePercent).toDouble();
        setCell(r, c.salary, (1.0 + raise / 100.0) * cell(r - 1, c.salary));
    } else {
        setCell(r, c.salary, 0.0);
    }

    // The raise into the start row still uses COLA_Before. From age 60 with a start age of 65 that
    // is row 6, so COLA_After first applies in row 7. The amount grows whether or not it is paid;
    // yearlyPensions decides that.
    const std::int64_t pensionStartRow = in(c.pension, RunField::StartAge).toInt64() - age + 1;
    const double cola = in(c.pension, r <= pensionStartRow ? RunField::COLA_Before : RunField::COLA_After).toDouble();
    setCell(r, c.pensionAmount, (1.0 + cola / 100.0) * cell(r - 1, c.pensionAmount));

    // Unlike the pension, the benefit stands still up to its start row and rises from the row
    // after.
    const std::int64_t benefitStartRow = in(c.socsec, RunField::StartAge).toInt64() - age + 1;
    if (r <= benefitStartRow) {
        setCell(r, c.benefit, cell(r - 1, c.benefit));
    } else {
        const double benefitCola = in(c.socsec, RunField::COLA).toDouble();
        setCell(r, c.benefit, (1.0 + benefitCola / 100.0) * cell(r - 1, c.benefit));
    }

    const double pay = cell(r, c.salary);
    tdQContrib[i] = matchOf(person, pay);
    const double contrib = input(Holdings::TaxDeferredQ, person, HoldingInput::Contrib);
    // Own contribution and match together: 10 percent of a pay of 80,000 plus a match of 4,000
    // gives 12,000. The member is overwritten in every row.
    tdQContrib[i] = m_run.marks.menContribDollar ? contrib + tdQContrib[i] : (contrib * pay) / 100.0 + tdQContrib[i];
    // The match is taken out again, which leaves 8,000 of the 12,000, because yearlyPay deducts
    // only the person's own money from pay. From the retirement age on nothing is added.
    if (retAge > cell(r, c.age))
        ownSum = ownSum + tdQContrib[i] - matchOf(person, pay);
}

// Tax on pay, payroll taxes and take-home pay of the household.
void WorksheetCalc::yearlyPay(std::int64_t r, double ownSum)
{
    const double tb = in(PlanRecord::gPlan, RunField::TaxesBefore_Effective).toDouble();
    const double tax = (tb / 100.0) * (cell(r, Col::salary2) - ownSum);
    setCell(r, Col::salaryTax, tax);
    setCell(r, Col::salaryQualContribs, ownSum);

    const auto payroll = [&](int person) {
        const PersonColumns& c = kPersons[person];
        if (!(in(c.client, RunField::RetAge).toDouble() > cell(r, c.age)))
            return 0.0;
        const double income = in(c.client, RunField::JobIncome).toDouble();
        return kSocialSecurityRate * std::min(income, kSocialSecurityWageBase);
    };
    const double s0 = payroll(0);
    const double s1 = m_run.couple ? payroll(1) : 0.0;
    const double medicare = kMedicareRate * cell(r, Col::salary2);
    // For a single client with pay and JobIncome of 80,000, own contributions of 8,000 and a 20
    // percent rate: 80,000 - 8,000 - 4,960 - 1,160 - 14,400 = 51,480. A negative result is stored
    // as 0.
    const double takeHome = cell(r, Col::salary2) - ownSum - s0 - s1 - medicare - tax;
    setCell(r, Col::salary3, takeHome < 0.0 ? 0.0 : takeHome);
}

void WorksheetCalc::yearlyPensions(std::int64_t r)
{
    // Both ends count: a start age of 65 and a stop age of 70 pay for six years.
    const auto paid = [&](PlanRecord rec, double age) {
        return age >= in(rec, RunField::StartAge).toDouble() && in(rec, RunField::StopAge).toDouble() >= age;
    };
    setCell(r, Col::pension2, 0.0);
    if (paid(PlanRecord::gPension0, cell(r, Col::age0)))
        setCell(r, Col::pension2, cell(r, Col::pension0));
    if (m_run.couple && paid(PlanRecord::gPension1, cell(r, Col::age1)))
        setCell(r, Col::pension2, cell(r, Col::pension1) + cell(r, Col::pension2));

    // The client's pension record decides the tax on the combined pension. At 20 percent, 30,000
    // splits into 24,000 and 6,000.
    if (in(PlanRecord::gPension0, RunField::EnableTaxes).toInt64() == 1) {
        const double ta = in(PlanRecord::gPlan, RunField::TaxesAfter_Effective).toDouble();
        setCell(r, Col::pension3, (1.0 - ta / 100.0) * cell(r, Col::pension2));
        setCell(r, Col::pension2_Tax, (ta / 100.0) * cell(r, Col::pension2));
    } else {
        setCell(r, Col::pension3, cell(r, Col::pension2));
        setCell(r, Col::pension2_Tax, 0.0);
    }
}

// Infusions and special expenses at the client's age.
void WorksheetCalc::yearlySchedules(std::int64_t r)
{
    // At age 0 or below no schedule is read and the row's cells stay as they were.
    if (!(cell(r, Col::age0) > 0.0))
        return;
    const auto a = static_cast<std::int64_t>(cell(r, Col::age0));
    for (const auto& s : kInfusions)
        setCell(r, s.col, m_plan->series(s.series, a));
    setCell(r,
        Col::infusions4,
        ((cell(r, Col::infusions1) + cell(r, Col::infusions0)) + cell(r, Col::infusions2)) + cell(r, Col::infusions3));
    for (const auto& s : kGrossInfusions)
        setCell(r, s.col, m_plan->series(s.series, a));
    setCell(r,
        Col::infusionsGross4,
        ((cell(r, Col::infusionsGross1) + cell(r, Col::infusionsGross0)) + cell(r, Col::infusionsGross2))
            + cell(r, Col::infusionsGross3));
    setCell(r, Col::infusionsTaxFree, m_plan->series(AgeSeries::infusionTaxFree, a));
    setCell(r, Col::infusions4_Tax, cell(r, Col::infusionsGross4) - cell(r, Col::infusions4));
    setCell(r, Col::expenses0, m_plan->series(AgeSeries::expenseFV0, a));
    setCell(r, Col::expenses1, m_plan->series(AgeSeries::expenseFV1, a));
    setCell(r, Col::expenses2, cell(r, Col::expenses1) + cell(r, Col::expenses0));
}

// Benefits from the estimate tables, and the benefits paid.
void WorksheetCalc::yearlySocialSecurity(std::int64_t r)
{
    const bool couple = m_run.couple;
    const auto within = [&](PlanRecord rec, double age) {
        return age >= in(rec, RunField::StartAge).toDouble() && in(rec, RunField::StopAge).toDouble() >= age;
    };
    setCell(r, Col::socsec2, 0.0);
    // The client's record switches the estimates on for both persons; at 0 or less the amounts
    // from yearlyPerson stand.
    if (in(PlanRecord::gSocSec0, RunField::SSNPercent).toInt64() > 0) {
        for (int p = 0; p < (couple ? 2 : 1); ++p) {
            const PersonColumns& c = kPersons[p];
            const double age = cell(r, c.age);
            if (age <= 100.0) {
                const double estimate = m_plan->series(c.estimate, static_cast<std::int32_t>(age));
                setCell(r, c.benefit, estimate > 0.0 && within(c.socsec, age) ? estimate : 0.0);
            } else {
                // Grows from the row before, not from the amount yearlyPerson put here: 30,000
                // becomes 30,765, and a benefit of 0 stays 0.
                setCell(r, c.benefit, cell(r - 1, c.benefit) * kBenefitRiseAfter100);
            }
        }
    }
    // Past age 100 the amount above is not tested against the start and stop ages, so this test
    // alone keeps an ended benefit out of the household total.
    if (within(PlanRecord::gSocSec0, cell(r, Col::age0)))
        setCell(r, Col::socsec2, cell(r, Col::socsec0));
    if (couple && within(PlanRecord::gSocSec1, cell(r, Col::age1)))
        setCell(r, Col::socsec2, cell(r, Col::socsec1) + cell(r, Col::socsec2));
}

} // namespace calc
