#include "calc/engine/WorksheetCalc.h"

#include "calc/plan/EntryMode.h"

#include "platform/Exceptions.h"
#include "platform/Seams.h"

namespace calc {

namespace {

bool withinAges(std::int64_t age, std::int64_t startAge, std::int64_t stopAge)
{
    return startAge <= age && age <= stopAge;
}

} // namespace

void WorksheetCalc::CalcFuture_Year1(std::int64_t /*row: the first row is always row 1*/)
{
    if (!sCol)
        throw NilObjectException(QStringLiteral("CalcFuture_Year1: the projection columns are not set up"));
    const std::int64_t currentYear = platform::clock().today().year();
    const std::int64_t age0 = m_plan->gAge(0);
    const bool couple = m_plan->hasSpouse();

    // The estimates see the end age as stored, before the repair below.
    Calculate_Social_Security(0);
    if (couple && !m_plan->isNil(PlanRecord::gSocSec1))
        Calculate_Social_Security(1);

    sVal.clear();

    const QString endAgeName = QStringLiteral("EndIllustrationAge");
    if (m_plan->field(PlanRecord::gPlan, endAgeName).toInt64() < age0) {
        m_plan->setField(PlanRecord::gPlan, endAgeName, Variant(std::int64_t { 100 }));
        m_host->setFieldValue(
            WorksheetField::txtEndIllustrationAge, m_plan->field(PlanRecord::gPlan, endAgeName).toString());
    }
    sVal.resize(m_plan->field(PlanRecord::gPlan, endAgeName).toInt64(), standardColumnCount());

    // The layout starts "year", "age0", ["age1"], "salary0", ["salary1"]:
    // these five are written by position.
    const std::int64_t age1 = couple ? m_plan->gAge(1) : 0;
    const double clientIncome = m_plan->field(PlanRecord::gClient, QStringLiteral("JobIncome")).toDouble();
    sVal.set(1, 1, static_cast<double>(currentYear));
    sVal.set(1, 2, static_cast<double>(age0));
    std::int64_t position = 3;
    if (couple)
        sVal.set(1, position++, static_cast<double>(age1));
    sVal.set(1, position++, clientIncome);
    double householdIncome = clientIncome;
    if (couple) {
        const double spouseIncome = m_plan->field(PlanRecord::gSpouse, QStringLiteral("JobIncome")).toDouble();
        sVal.set(1, position++, spouseIncome);
        householdIncome += spouseIncome;
    }
    setCell(1, Col::salary2, householdIncome);

    setCell(1, Col::pension0, m_plan->field(PlanRecord::gPension0, QStringLiteral("AnnualStart")).toDouble());
    if (couple)
        setCell(1, Col::pension1, m_plan->field(PlanRecord::gPension1, QStringLiteral("AnnualStart")).toDouble());
    fillYear1SocialSecurity(age0, age1, couple);
    fillYear1Inputs(age0);
    fillYear1Pensions(age0, age1, couple);
    fillYear1Contributions(couple);
}

void WorksheetCalc::fillYear1SocialSecurity(std::int64_t age0, std::int64_t age1, bool couple)
{
    const QString startAge = QStringLiteral("StartAge");
    const QString stopAge = QStringLiteral("StopAge");
    const QString annualStart = QStringLiteral("AnnualStart");
    // The client's choice of the computed estimate holds for both persons.
    const bool estimated = m_plan->field(PlanRecord::gSocSec0, QStringLiteral("SSNPercent")).toInt64() > 0;

    double socsec0 = 0.0;
    if (estimated) {
        const double estimate = m_plan->series(AgeSeries::ssn0, age0);
        if (estimate > 0
            && withinAges(age0, m_plan->field(PlanRecord::gSocSec0, startAge).toInt64(),
                m_plan->field(PlanRecord::gSocSec0, stopAge).toInt64()))
            socsec0 = estimate;
    } else {
        socsec0 = m_plan->field(PlanRecord::gSocSec0, annualStart).toDouble();
    }
    setCell(1, Col::socsec0, socsec0);

    if (!couple)
        return;
    double socsec1 = 0.0;
    if (!m_plan->isNil(PlanRecord::gSocSec1) && estimated) {
        const double estimate = m_plan->series(AgeSeries::ssn1, age1);
        if (estimate > 0
            && withinAges(age1, m_plan->field(PlanRecord::gSocSec1, startAge).toInt64(),
                m_plan->field(PlanRecord::gSocSec1, stopAge).toInt64()))
            socsec1 = estimate;
    } else {
        socsec1 = m_plan->field(PlanRecord::gSocSec1, annualStart).toDouble();
    }
    setCell(1, Col::socsec1, socsec1);
}

void WorksheetCalc::fillYear1Inputs(std::int64_t age0)
{
    const auto at = [&](AgeSeries series) { return m_plan->series(series, age0); };

    setCell(1, Col::infusions0, at(AgeSeries::infusionFV0));
    setCell(1, Col::infusions1, at(AgeSeries::infusionFV1));
    setCell(1, Col::infusions2, at(AgeSeries::infusionFV2));
    tmpInfusion2 = Currency::fromDouble(cell(1, Col::infusions2));
    setCell(1, Col::infusions3, at(AgeSeries::infusionFV3));
    setCell(1, Col::infusions4,
        at(AgeSeries::infusionFV0) + at(AgeSeries::infusionFV1) + at(AgeSeries::infusionFV2)
            + at(AgeSeries::infusionFV3));
    tmpInfusion4 = Currency::fromDouble(cell(1, Col::infusions4));

    setCell(1, Col::infusionsGross0, at(AgeSeries::infusionGrossFV0));
    setCell(1, Col::infusionsGross1, at(AgeSeries::infusionGrossFV1));
    setCell(1, Col::infusionsGross2, at(AgeSeries::infusionGrossFV2));
    tmpInfusionG2 = Currency::fromDouble(cell(1, Col::infusionsGross2));
    setCell(1, Col::infusionsGross3, at(AgeSeries::infusionGrossFV3));
    setCell(1, Col::infusionsGross4,
        at(AgeSeries::infusionGrossFV0) + at(AgeSeries::infusionGrossFV1) + at(AgeSeries::infusionGrossFV2)
            + at(AgeSeries::infusionGrossFV3));
    tmpInfusionG4 = Currency::fromDouble(cell(1, Col::infusionsGross4));

    setCell(1, Col::infusionsTaxFree, at(AgeSeries::infusionTaxFree));
    setCell(1, Col::infusions4_Tax, cell(1, Col::infusionsGross4) - cell(1, Col::infusions4));

    setCell(1, Col::expenses0, at(AgeSeries::expenseFV0));
    setCell(1, Col::expenses1, at(AgeSeries::expenseFV1));
    setCell(1, Col::expenses2, at(AgeSeries::expenseFV0) + at(AgeSeries::expenseFV1));

    setCell(1, Col::rigoal, m_plan->field(PlanRecord::gPlan, QStringLiteral("RetGoal")).toDouble());
}

void WorksheetCalc::fillYear1Pensions(std::int64_t age0, std::int64_t age1, bool couple)
{
    const QString startAge = QStringLiteral("StartAge");
    const QString stopAge = QStringLiteral("StopAge");

    // The per-person columns keep the whole pension; the total counts it only
    // inside the person's window of ages.
    setCell(1, Col::pension2, 0.0);
    if (withinAges(age0, m_plan->field(PlanRecord::gPension0, startAge).toInt64(),
            m_plan->field(PlanRecord::gPension0, stopAge).toInt64()))
        setCell(1, Col::pension2, cell(1, Col::pension0));
    if (couple
        && withinAges(age1, m_plan->field(PlanRecord::gPension1, startAge).toInt64(),
            m_plan->field(PlanRecord::gPension1, stopAge).toInt64()))
        setCell(1, Col::pension2, cell(1, Col::pension2) + cell(1, Col::pension1));

    // The client's record decides whether the whole pension total is taxed.
    if (m_plan->field(PlanRecord::gPension0, QStringLiteral("EnableTaxes")).toInt64() == 1) {
        const double rate = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesAfter_Effective")).toDouble();
        setCell(1, Col::pension3, (1.0 - rate / 100.0) * cell(1, Col::pension2));
        setCell(1, Col::pension2_Tax, (rate / 100.0) * cell(1, Col::pension2));
    } else {
        setCell(1, Col::pension3, cell(1, Col::pension2));
        setCell(1, Col::pension2_Tax, 0.0);
    }
}

void WorksheetCalc::fillYear1Contributions(bool couple)
{
    const QString jobIncome = QStringLiteral("JobIncome");
    const double clientIncome = m_plan->field(PlanRecord::gClient, jobIncome).toDouble();
    const double spouseIncome = couple ? m_plan->field(PlanRecord::gSpouse, jobIncome).toDouble() : 0.0;

    // The employer match, in dollars or in percent of job income.
    const QString matchDP = m_plan->field(PlanRecord::gSettings, QStringLiteral("MatchDP")).toString();
    if (isDollarEntryMode(matchDP)) {
        tdQContrib[0] = m_plan->Match(0);
        tdQContrib[1] = m_plan->Match(1);
    } else {
        tdQContrib[0] = clientIncome * (m_plan->Match(0) / 100.0);
        tdQContrib[1] = couple ? spouseIncome * (m_plan->Match(1) / 100.0) : 0.0;
    }

    // The persons' own contributions, in dollars or in percent of job income.
    const QString contrib = QStringLiteral("Contrib");
    const auto own = [&](int person) {
        return m_plan->holdingField(Holdings::TaxDeferredQ, person, contrib).toDouble();
    };
    if (m_host->menuMarks().menContribDollar) {
        tdQContrib[0] = own(0) + tdQContrib[0];
        tdQContrib[1] = own(1) + tdQContrib[1];
    } else {
        tdQContrib[0] = (clientIncome * own(0)) / 100.0 + tdQContrib[0];
        tdQContrib[1] = couple ? (spouseIncome * own(1)) / 100.0 + tdQContrib[1] : 0.0;
    }
}

} // namespace calc
