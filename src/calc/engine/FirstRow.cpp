/*
 * Fills the first row of the projection table from the plan's records and per-age series.
 * CalcFuture_Year1 runs year1, which updates the estimates, settles the end age and sizes sVal,
 * then writes year, ages and salaries before the fill helpers add benefits, infusions, expenses,
 * pensions and contributions. The order matters: the helpers write into the resized table, and the
 * pension totals read back the per-person cells written before them. Besides the row, the
 * tmpInfusion amounts and tdQContrib are left set for year 1.
 */
#include "calc/engine/WorksheetCalc.h"

#include "calc/plan/PlanAges.h"
#include "platform/Exceptions.h"

namespace calc {

namespace {

// Both ends count: in a window of 62 to 70, ages 62 and 70 are inside and 71 is out. A stop age
// below the start age admits no age.
bool withinAges(std::int64_t age, std::int64_t startAge, std::int64_t stopAge)
{
    return startAge <= age && age <= stopAge;
}

} // namespace

void WorksheetCalc::CalcFuture_Year1(std::int64_t /*row: the first row is always row 1*/)
{
    onRunPlan([&] { year1(); });
}

void WorksheetCalc::year1()
{
    // Checked before the estimates run, so a call without columns throws with the plan and the
    // table still untouched.
    if (!sCol)
        throw NilObjectException(QStringLiteral("CalcFuture_Year1: the projection columns are not set up"));
    const std::int64_t currentYear = m_run.currentYear;
    const std::int64_t age0 = m_run.age[0];
    const bool couple = m_run.couple;

    // The estimates see the end age as stored, before the repair below. They
    // may write the persons' benefits, which the run then reads afresh.
    Calculate_Social_Security(0);
    if (couple && m_run.spouseBenefits)
        Calculate_Social_Security(1);
    // This has to come before fillYear1SocialSecurity, which takes AnnualStart from the run's copy
    // and would otherwise show the amounts from before the estimates.
    if (m_socialSecurity) {
        m_run.reread(*m_plan, PlanRecord::gSocSec0, RunField::AnnualStart);
        m_run.reread(*m_plan, PlanRecord::gSocSec1, RunField::AnnualStart);
    }

    // Resizing keeps the values of rows that stay, so the table is emptied first; otherwise cells
    // of an earlier projection could survive in this one.
    sVal.clear();

    // An end below the client's age runs to 100, shown, without a word.
    const std::int64_t storedEnd = in(PlanRecord::gPlan, RunField::EndIllustrationAge).toInt64();
    // A repaired end has to reach three places: the plan record, the text field and the run's own
    // copy. Without the reread, the resize below would still use the old end age.
    if (const std::int64_t end = calc::plan::repairedEnd(storedEnd, age0); end != storedEnd) {
        const QString endAgeName = QStringLiteral("EndIllustrationAge");
        m_plan->setField(PlanRecord::gPlan, endAgeName, Variant(end));
        m_host->setFieldValue(
            WorksheetField::txtEndIllustrationAge, m_plan->field(PlanRecord::gPlan, endAgeName).toString());
        m_run.reread(*m_plan, PlanRecord::gPlan, RunField::EndIllustrationAge);
    }
    sVal.resize(in(PlanRecord::gPlan, RunField::EndIllustrationAge).toInt64(), standardColumnCount());

    // The layout starts "year", "age0", ["age1"], "salary0", ["salary1"]:
    // these five are written by position.
    const std::int64_t age1 = couple ? m_run.age[1] : 0;
    const double clientIncome = in(PlanRecord::gClient, RunField::JobIncome).toDouble();
    sVal.set(1, 1, static_cast<double>(currentYear));
    sVal.set(1, 2, static_cast<double>(age0));
    // `position` moves along with the optional spouse columns: salary0 is column 4 for a couple,
    // after age1 in column 3, but column 3 for a single client.
    std::int64_t position = 3;
    if (couple)
        sVal.set(1, position++, static_cast<double>(age1));
    sVal.set(1, position++, clientIncome);
    double householdIncome = clientIncome;
    if (couple) {
        const double spouseIncome = in(PlanRecord::gSpouse, RunField::JobIncome).toDouble();
        sVal.set(1, position++, spouseIncome);
        householdIncome += spouseIncome;
    }
    setCell(1, Col::salary2, householdIncome);

    // The pension cells must be filled before fillYear1Pensions, which builds its totals from them
    // and not from the records.
    setCell(1, Col::pension0, in(PlanRecord::gPension0, RunField::AnnualStart).toDouble());
    if (couple)
        setCell(1, Col::pension1, in(PlanRecord::gPension1, RunField::AnnualStart).toDouble());
    fillYear1SocialSecurity(age0, age1, couple);
    fillYear1Inputs(age0);
    fillYear1Pensions(age0, age1, couple);
    fillYear1Contributions(couple);
}

void WorksheetCalc::fillYear1SocialSecurity(std::int64_t age0, std::int64_t age1, bool couple)
{
    const auto startAge = [&](PlanRecord rec) { return in(rec, RunField::StartAge).toInt64(); };
    const auto stopAge = [&](PlanRecord rec) { return in(rec, RunField::StopAge).toInt64(); };
    // The client's choice of the computed estimate holds for both persons.
    const bool estimated = in(PlanRecord::gSocSec0, RunField::SSNPercent).toInt64() > 0;

    double socsec0 = 0.0;
    if (estimated) {
        const double estimate = m_plan->series(AgeSeries::ssn0, age0);
        // An estimate of zero, or one outside the window, leaves the benefit at 0 and does not
        // fall back to AnnualStart. At age 62 with a start age of 67, an estimate of 24000 gives
        // 0.
        if (estimate > 0 && withinAges(age0, startAge(PlanRecord::gSocSec0), stopAge(PlanRecord::gSocSec0)))
            socsec0 = estimate;
    } else {
        // Without the estimate the stored amount is taken as it stands; the start and stop ages
        // are not consulted on this path.
        socsec0 = in(PlanRecord::gSocSec0, RunField::AnnualStart).toDouble();
    }
    setCell(1, Col::socsec0, socsec0);

    if (!couple)
        return;
    double socsec1 = 0.0;
    // Both conditions are needed for the estimate: a spouse without spouseBenefits takes the
    // stored AnnualStart even when the client's benefit is estimated.
    if (m_run.spouseBenefits && estimated) {
        const double estimate = m_plan->series(AgeSeries::ssn1, age1);
        if (estimate > 0 && withinAges(age1, startAge(PlanRecord::gSocSec1), stopAge(PlanRecord::gSocSec1)))
            socsec1 = estimate;
    } else {
        socsec1 = in(PlanRecord::gSocSec1, RunField::AnnualStart).toDouble();
    }
    setCell(1, Col::socsec1, socsec1);
}

// Every series is looked up at the client's age, also for a couple, so one age selects the whole
// household's infusions and expenses.
void WorksheetCalc::fillYear1Inputs(std::int64_t age0)
{
    const auto at = [&](AgeSeries series) { return m_plan->series(series, age0); };

    setCell(1, Col::infusions0, at(AgeSeries::infusionFV0));
    setCell(1, Col::infusions1, at(AgeSeries::infusionFV1));
    setCell(1, Col::infusions2, at(AgeSeries::infusionFV2));
    tmpInfusion2 = Currency::fromDouble(cell(1, Col::infusions2));
    setCell(1, Col::infusions3, at(AgeSeries::infusionFV3));
    setCell(1,
        Col::infusions4,
        at(AgeSeries::infusionFV0) + at(AgeSeries::infusionFV1) + at(AgeSeries::infusionFV2)
            + at(AgeSeries::infusionFV3));
    // The Currency copies are taken from the cells just written, so each must follow its setCell.
    tmpInfusion4 = Currency::fromDouble(cell(1, Col::infusions4));

    setCell(1, Col::infusionsGross0, at(AgeSeries::infusionGrossFV0));
    setCell(1, Col::infusionsGross1, at(AgeSeries::infusionGrossFV1));
    setCell(1, Col::infusionsGross2, at(AgeSeries::infusionGrossFV2));
    tmpInfusionG2 = Currency::fromDouble(cell(1, Col::infusionsGross2));
    setCell(1, Col::infusionsGross3, at(AgeSeries::infusionGrossFV3));
    setCell(1,
        Col::infusionsGross4,
        at(AgeSeries::infusionGrossFV0) + at(AgeSeries::infusionGrossFV1) + at(AgeSeries::infusionGrossFV2)
            + at(AgeSeries::infusionGrossFV3));
    tmpInfusionG4 = Currency::fromDouble(cell(1, Col::infusionsGross4));

    setCell(1, Col::infusionsTaxFree, at(AgeSeries::infusionTaxFree));
    // The tax is the gross total less the net total, so both totals must already be in the row:
    // 1000 gross and 780 net give 220.
    setCell(1, Col::infusions4_Tax, cell(1, Col::infusionsGross4) - cell(1, Col::infusions4));

    setCell(1, Col::expenses0, at(AgeSeries::expenseFV0));
    setCell(1, Col::expenses1, at(AgeSeries::expenseFV1));
    setCell(1, Col::expenses2, at(AgeSeries::expenseFV0) + at(AgeSeries::expenseFV1));

    setCell(1, Col::rigoal, in(PlanRecord::gPlan, RunField::RetGoal).toDouble());
}

void WorksheetCalc::fillYear1Pensions(std::int64_t age0, std::int64_t age1, bool couple)
{
    const auto paid = [&](PlanRecord rec, std::int64_t age) {
        return withinAges(age, in(rec, RunField::StartAge).toInt64(), in(rec, RunField::StopAge).toInt64());
    };

    // The per-person columns keep the whole pension; the total counts it only
    // inside the person's window of ages.
    setCell(1, Col::pension2, 0.0);
    // With a pension of 20000 that starts at 65, a client aged 60 shows 20000 in pension0 but adds
    // nothing to pension2.
    if (paid(PlanRecord::gPension0, age0))
        setCell(1, Col::pension2, cell(1, Col::pension0));
    if (couple && paid(PlanRecord::gPension1, age1))
        setCell(1, Col::pension2, cell(1, Col::pension2) + cell(1, Col::pension1));

    // The client's record decides whether the whole pension total is taxed.
    if (in(PlanRecord::gPension0, RunField::EnableTaxes).toInt64() == 1) {
        const double rate = in(PlanRecord::gPlan, RunField::TaxesAfter_Effective).toDouble();
        // pension3 is the net amount and pension2_Tax the rest, so the two add up to pension2: at
        // a rate of 25, a total of 40000 splits into 30000 and 10000.
        setCell(1, Col::pension3, (1.0 - rate / 100.0) * cell(1, Col::pension2));
        setCell(1, Col::pension2_Tax, (rate / 100.0) * cell(1, Col::pension2));
    } else {
        setCell(1, Col::pension3, cell(1, Col::pension2));
        setCell(1, Col::pension2_Tax, 0.0);
    }
}

void WorksheetCalc::fillYear1Contributions(bool couple)
{
    const double clientIncome = in(PlanRecord::gClient, RunField::JobIncome).toDouble();
    const double spouseIncome = couple ? in(PlanRecord::gSpouse, RunField::JobIncome).toDouble() : 0.0;
    const auto match = [&](int person) { return m_run.match[static_cast<std::size_t>(person)].toDouble(); };

    // The employer match, in dollars or in percent of job income.
    if (in(PlanRecord::gSettings, RunField::MatchDP).toInt64() != 0) {
        tdQContrib[0] = match(0);
        tdQContrib[1] = match(1);
    } else {
        // A match of 3 on an income of 80000 gives 2400. The match goes in first, because the step
        // below adds the person's own part to it.
        tdQContrib[0] = clientIncome * (match(0) / 100.0);
        tdQContrib[1] = couple ? spouseIncome * (match(1) / 100.0) : 0.0;
    }

    // The persons' own contributions, in dollars or in percent of job income.
    const auto own = [&](int person) { return input(Holdings::TaxDeferredQ, person, HoldingInput::Contrib); };
    // This switch is independent of MatchDP, so a contribution in dollars can be joined to a match
    // in percent, and the other way round.
    if (m_run.marks.menContribDollar) {
        tdQContrib[0] = own(0) + tdQContrib[0];
        tdQContrib[1] = own(1) + tdQContrib[1];
    } else {
        // Continuing the example, an own contribution of 5 percent adds 4000 to the match of 2400,
        // which leaves 6400.
        tdQContrib[0] = (clientIncome * own(0)) / 100.0 + tdQContrib[0];
        tdQContrib[1] = couple ? (spouseIncome * own(1)) / 100.0 + tdQContrib[1] : 0.0;
    }
}

} // namespace calc
