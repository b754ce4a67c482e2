#include "calc/engine/WorksheetCalc.h"

#include "calc/engine/RunTrace.h"
#include "calc/helpers/AgeHelpers.h"
#include "calc/helpers/UniformLE.h"
#include "calc/plan/PlanValues.h"
#include "platform/AmountRangeException.h"
#include "platform/Seams.h"

#include <algorithm>

// The projection run: the first row, the yearly inputs of every later row,
// the household's retirement rows, the working years before the first
// retirement and the distribution years from it to the end. Every run starts
// from the plan's records alone: the balances, rates, person years and
// working values are all set afresh, so the same plan always projects to the
// same table.

namespace calc {

namespace {

constexpr double kSocialSecurityWageBase = 184500.0;
constexpr double kSocialSecurityRate = 0.062;
constexpr double kMedicareRate = 0.0145;

PlanRecord clientRecord(int person)
{
    return person == 0 ? PlanRecord::gClient : PlanRecord::gSpouse;
}

} // namespace

void showRunFailure(const RunResult& result)
{
    if (result.outcome == RunOutcome::OutOfBounds) {
        platform::errorReporter().reportException(OutOfBoundsException(result.message), false);
    } else if (result.outcome == RunOutcome::NilObject) {
        platform::presenter().newMsgBox(QStringLiteral("Nil Object Error"),
            QStringLiteral("Oops: CalcFuture has nil object exception.  Contact support@quorvex.com "));
    } else if (result.outcome == RunOutcome::ValueOutOfRange) {
        showValueOutOfRange(result.value);
    }
}

void WorksheetCalc::valueOutOfRange(RunResult& result, const RuntimeException& e) const
{
    result.outcome = RunOutcome::ValueOutOfRange;
    result.message = e.message();
    result.value = outOfRangeValue();
}

RunResult WorksheetCalc::CalcFuture()
{
    RunResult result;
    try {
        try {
            runPasses(result);
        } catch (...) {
            // The holdings keep the balances the run reached, as the records
            // would have had them had every step written through.
            if (m_planLive)
                leaveRunPlan();
            throw;
        }
    } catch (const AmountRangeException& e) {
        valueOutOfRange(result, e);
    } catch (const UnsupportedFormatException& e) {
        // A number that is not finite met on its way into an amount.
        valueOutOfRange(result, e);
    } catch (const OutOfBoundsException& e) {
        result.outcome = RunOutcome::OutOfBounds;
        result.message = e.message();
    } catch (const NilObjectException& e) {
        result.outcome = RunOutcome::NilObject;
        result.message = e.message();
    }
    return result;
}

double WorksheetCalc::yearOfRow(std::int64_t row) const
{
    // A row outside the table holds no year.
    return sVal.contains(row, checkedColumn(Col::year)) ? cell(row, Col::year) : 0.0;
}

void WorksheetCalc::runPasses(RunResult& result)
{
    const WorksheetHost::GridScrollPositions scrolled = m_host->gridScrollPositions();
    cashInfusionIncome = Currency();
    taxFreeRothWithdrawals = Currency();
    curSocSec3 = Currency();
    seniorDeduction = 0.0;
    qCDebug(lcProjectionTrace) << "##CalcFuture enter";

    checkAges();
    enterRunPlan(RunPlan::Balances::Unread);
    checkPlanValues();
    const std::int64_t currentYear = m_run.currentYear;
    const bool couple = m_run.couple;
    if (m_host->SetupGridCols()) {
        // The window built the layout and set the youngest age.
        m_run.minAge = m_plan->MinAge();
    } else {
        // The dictionary is never changed once built, so a run whose layout is
        // the one already in place keeps it rather than building an equal one.
        const auto& layout = standardColumnKeys();
        const auto keys = std::count_if(
            layout.begin(), layout.end(), [&](const StandardColumnKey& k) { return couple || !k.spouseOnly; });
        const bool hasSpouseColumns = columnOf(Col::age1) >= 0;
        if (!sCol || sCol->count() != keys || hasSpouseColumns != couple)
            setupProjectionColumns();
        m_run.minAge = couple ? std::min(m_run.age[0], m_run.age[1]) : m_run.age[0];
        m_plan->setMinAge(m_run.minAge);
    }
    setupPersonDates(currentYear);
    firstRow(currentYear);

    const std::int64_t endAge = in(PlanRecord::gPlan, RunField::EndIllustrationAge).toInt64();
    const std::int64_t lastRow = std::min(endAge - m_run.minAge + 1, sVal.lastRow());
    result.lastRow = lastRow;
    yearlyInputs(lastRow);

    const RetirementRows rows = retirementRows(lastRow);
    m_plan->setRetirement(rows);
    m_run.first2RetireRow = rows.first2RetireRow;
    m_run.first2RetireYear = rows.first2RetireYear;
    // Row 1's Social Security is taxed against this run's first retirement.
    firstRowSocialSecurityTax();

    workingYears(lastRow);
    if (rows.first2RetireYear != 0) {
        result.distributionStartRow
            = static_cast<std::int64_t>(static_cast<double>(rows.first2RetireYear) - cell(1, Col::year) + 1.0);
        distributionYears(result.distributionStartRow, lastRow);
        result.outcome = RunOutcome::Completed;
    } else {
        result.outcome = RunOutcome::EndedEarly;
    }
    leaveRunPlan();
    // The window always shows the rows this run has filled, where it was scrolled to.
    CalcFuture_End();
    m_host->gridInvalidate();
    m_host->setGridScrollPositions(scrolled);
}

// The client's age against the retirement age, as the entry fields show them.
// A retirement age the age has passed becomes the age in the field and in the
// client's record alike, so that this run, the field and a save hold the same
// figure, and the next run has nothing to say. The spouse's is not checked.
void WorksheetCalc::checkAges()
{
    const QString ageText = m_host->fieldText(WorksheetField::txtAge);
    const double age = Variant::leadingNumber(ageText);
    const double retAge = Variant::leadingNumber(m_host->fieldText(WorksheetField::txtRetAge));
    if (age > retAge) {
        m_host->setFieldValue(WorksheetField::txtRetAge, ageText);
        if (!m_plan->isNil(PlanRecord::gClient))
            m_plan->setField(PlanRecord::gClient, QStringLiteral("RetAge"), calc::plan::storedNumber(age));
        platform::presenter().newMsgBox(
            QStringLiteral("Age"), QStringLiteral("Age cannot be greater than Retirement Age."));
        m_host->setFieldSelectionLength(WorksheetField::txtAge, 10);
    }
}

void WorksheetCalc::setupPersonDates(std::int64_t currentYear)
{
    // A birth date that is not a date of the calendar stands as 1 January of
    // the year the person's current age gives.
    const auto birthOf = [&](int person) {
        const PlanRecord rec = clientRecord(person);
        const std::int64_t year = in(rec, RunField::BirthYear).toInt64();
        const std::int64_t month = in(rec, RunField::Birthmonth).toInt64();
        const std::int64_t day = in(rec, RunField::Birthday).toInt64();
        QDate date = birthDateFrom(year, month, day);
        if (!date.isValid())
            date = QDate(static_cast<int>(currentYear - m_run.age[static_cast<std::size_t>(person)]), 1, 1);
        return date;
    };
    const auto setYears = [&](int person, std::int64_t rbdYear, std::int64_t noPenaltyYear) {
        m_plan->setPersonYears(person, rbdYear, noPenaltyYear);
        m_run.rbdYear[static_cast<std::size_t>(person)] = rbdYear;
        m_run.noPenaltyYear[static_cast<std::size_t>(person)] = noPenaltyYear;
    };
    clientBirthDate = birthOf(0);
    setYears(0, qvGlobalFunctions::CalcRBDYear(clientBirthDate), qvGlobalFunctions::Calc59HalfYear(clientBirthDate));
    if (m_run.couple) {
        spouseBirthDate = birthOf(1);
        setYears(
            1, qvGlobalFunctions::CalcRBDYear(spouseBirthDate), qvGlobalFunctions::Calc59HalfYear(spouseBirthDate));
    } else {
        // No spouse: nothing of an earlier plan's spouse may count.
        spouseBirthDate = QDate();
        setYears(1, 0, 0);
    }
}

void WorksheetCalc::firstRow(std::int64_t currentYear)
{
    const bool couple = m_run.couple;
    year1();
    firstRowPay();

    // Social Security paid in row 1; its taxation follows once the run knows
    // its first retirement year.
    setCell(1, Col::socsec2, 0.0);
    const auto paid = [&](PlanRecord rec, std::int64_t age) {
        return in(rec, RunField::StartAge).toInt64() <= age && age <= in(rec, RunField::StopAge).toInt64();
    };
    if (paid(PlanRecord::gSocSec0, m_run.age[0]))
        setCell(1, Col::socsec2, cell(1, Col::socsec0));
    if (m_run.spouseBenefits && paid(PlanRecord::gSocSec1, m_run.age[1]))
        setCell(1, Col::socsec2, cell(1, Col::socsec1) + cell(1, Col::socsec2));

    setCell(1, Col::age0, static_cast<double>(m_run.age[0]));
    setCell(
        1, Col::ageMax0, static_cast<double>(qvGlobalFunctions::GetAgeByEndofFutureYear(clientBirthDate, currentYear)));
    if (couple) {
        setCell(1, Col::age1, static_cast<double>(m_run.age[1]));
        setCell(1,
            Col::ageMax1,
            static_cast<double>(qvGlobalFunctions::GetAgeByEndofFutureYear(spouseBirthDate, currentYear)));
    }

    tdQContrib = {};
    contribTaxDeferredNQ = {};
    contribTaxable = {};
    contribTaxFree = {};
    setCell(1, Col::rigoal2, (cell(1, Col::rigoal) + cell(1, Col::expenses2)) - cell(1, Col::expenses0));
    firstRowBalances(couple);

    firstRowRMD(0, currentYear);
    if (couple)
        firstRowRMD(1, currentYear);
    setCell(1, Col::totalBal0, (cell(1, Col::tdBal0) + cell(1, Col::taxBal0)) + cell(1, Col::tfBal0));
}

// Take-home pay of row 1 from the recorded job incomes.
void WorksheetCalc::firstRowPay()
{
    const bool couple = m_run.couple;
    const double tb = in(PlanRecord::gPlan, RunField::TaxesBefore_Effective).toDouble();
    const double income0 = in(PlanRecord::gClient, RunField::JobIncome).toDouble();
    const bool dollarMatch = m_run.marks.menMatchDollar;
    const auto match = [&](int p, double income) {
        const double m = m_run.match[static_cast<std::size_t>(p)].toDouble();
        return dollarMatch ? m : income * (m / 100.0);
    };

    double own = 0.0;
    if (static_cast<double>(m_run.age[0]) < in(PlanRecord::gClient, RunField::RetAge).toDouble())
        own = tdQContrib[0] - match(0, income0);
    const double ss0 = kSocialSecurityRate * std::min(income0, kSocialSecurityWageBase);
    if (couple && static_cast<double>(m_run.age[1]) < in(PlanRecord::gSpouse, RunField::RetAge).toDouble()) {
        const double income1 = in(PlanRecord::gSpouse, RunField::JobIncome).toDouble();
        own = own + tdQContrib[1] - match(1, income1);
        setCell(1, Col::salaryQualContribs, own);
        const double ss1 = kSocialSecurityRate * std::min(income1, kSocialSecurityWageBase);
        const double medicare = kMedicareRate * (income0 + income1);
        const double tax = (tb / 100.0) * ((income0 + income1) - own);
        setCell(1, Col::salary3, (income0 + income1) - own - ss0 - ss1 - medicare - tax);
        setCell(1, Col::salaryTax, tax);
    } else {
        const double medicare = kMedicareRate * income0;
        const double tax = (tb / 100.0) * (income0 - own);
        setCell(1, Col::salary3, income0 - own - ss0 - medicare - tax);
        setCell(1, Col::salaryTax, tax);
    }
    if (cell(1, Col::salary3) < 0.0)
        setCell(1, Col::salary3, 0.0);
}

void WorksheetCalc::firstRowSocialSecurityTax()
{
    const bool couple = m_run.couple;
    m_taxSettings = socsec::TaxSettings();
    m_taxSettings.household.ShowSpouse = couple;
    m_taxSettings.household.hasSpouse = couple;
    m_taxSettings.household.cashInfusionIncome = cashInfusionIncome;
    m_taxSettings.household.taxFreeRothWithdrawals = taxFreeRothWithdrawals;
    m_taxSettings.EnableTaxes = in(PlanRecord::gSocSec0, RunField::EnableTaxes).toInt64();
    m_taxSettings.TaxesAfter_Effective = in(PlanRecord::gPlan, RunField::TaxesAfter_Effective).toDouble();
    m_taxation.taxableSSPercent = 0.0;
    m_taxation.priorTaxableSSPercent = 0.0;

    if (m_taxSettings.EnableTaxes == 1) {
        const double need = cell(1, Col::rigoal) + cell(1, Col::expenses2);
        taxableSSPercent = static_cast<double>(m_run.first2RetireYear) > cell(1, Col::year)
            ? 0.0
            : m_taxation.GetSocSecTaxablePercentage(1, cell(1, Col::socsec2), need, 0.0);
        setCell(1, Col::socsecTaxPercent, taxableSSPercent);
        seniorDeduction = m_taxation.Calc_SocSec_Deduction(1, static_cast<std::int64_t>(cell(1, Col::year)), couple);
        setCell(1, Col::socsecSeniorDeduction, seniorDeduction);
        socsecNet = m_taxation.GetSocSecAfterTaxes(1, cell(1, Col::socsec2), need, 0.0, seniorDeduction);
        setCell(1, Col::socsecTax, cell(1, Col::socsec2) - socsecNet);
        setCell(1, Col::socsec3, socsecNet);
    } else {
        taxableSSPercent = 0.0;
        setCell(1, Col::socsec3, cell(1, Col::socsec2));
    }
    m_taxation.taxableSSPercent = taxableSSPercent;
    priorTaxableSSPercent = taxableSSPercent;
    m_taxation.priorTaxableSSPercent = priorTaxableSSPercent;
}

// Growth rates, projected balances from the start balances, and row 1's
// opening balances.
void WorksheetCalc::firstRowBalances(bool couple)
{
    const double tb = in(PlanRecord::gPlan, RunField::TaxesBefore_Effective).toDouble();
    constexpr Holdings groups[]
        = { Holdings::TaxDeferredQ, Holdings::TaxDeferredNQ, Holdings::Taxable, Holdings::TaxFree };
    rateTaxDeferredQ = {};
    rateTaxDeferredNQ = {};
    rateTaxable = {};
    rateTaxableTax = {};
    rateTaxFree = {};
    for (int p = 0; p < 2; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (p == 1 && !couple) {
            for (Holdings h : groups)
                held(h, 1).setZero();
            break;
        }
        const auto preReturn = [&](Holdings h) { return input(h, p, HoldingInput::PreReturn); };
        rateTaxDeferredQ[i] = preReturn(Holdings::TaxDeferredQ) / 100.0;
        rateTaxDeferredNQ[i] = preReturn(Holdings::TaxDeferredNQ) / 100.0;
        const double taxableReturn = preReturn(Holdings::Taxable) / 100.0;
        rateTaxable[i] = (1.0 - tb / 100.0) * taxableReturn;
        rateTaxableTax[i] = (tb / 100.0) * taxableReturn;
        rateTaxFree[i] = preReturn(Holdings::TaxFree) / 100.0;
        for (Holdings h : groups)
            held(h, p).setValue(m_run.balanceStart(h, p), m_run.holding(h, p, HoldingInput::BalanceStart));
    }

    // Both elements are read: a single plan's spouse holdings start at 0.
    const auto start = [&](Holdings h) {
        return input(h, 0, HoldingInput::BalanceStart) + (couple ? input(h, 1, HoldingInput::BalanceStart) : 0.0);
    };
    setCell(1, Col::tdBalQ0, start(Holdings::TaxDeferredQ));
    setCell(1, Col::tdBalNQ0, start(Holdings::TaxDeferredNQ));
    setCell(1, Col::tdBal0, cell(1, Col::tdBalNQ0) + cell(1, Col::tdBalQ0));
    setCell(1, Col::taxBal0, start(Holdings::Taxable));
    setCell(1, Col::tfBal0, start(Holdings::TaxFree));
    setCell(1, Col::totalBal0, (cell(1, Col::tdBal0) + cell(1, Col::taxBal0)) + cell(1, Col::tfBal0));
    setCell(1, Col::tdBalQSOY, cell(1, Col::tdBalQ0));
    setCell(1, Col::tdBalNQSOY, cell(1, Col::tdBalNQ0));
    setCell(1, Col::tdBalSOY, cell(1, Col::tdBalQSOY) + cell(1, Col::tdBalNQSOY));
    setCell(1, Col::taxBalSOY, cell(1, Col::taxBal0));
    setCell(1, Col::tfBalSOY, cell(1, Col::tfBal0));
    setCell(1, Col::totalBalSOY, cell(1, Col::totalBal0));
}

// Row 1's required minimum distribution of one person, out of the qualified
// balance into the taxable one. It is the row's only distribution: the
// working years take none for row 1.
void WorksheetCalc::firstRowRMD(int person, std::int64_t currentYear)
{
    const Col ul = person == 0 ? Col::uLE0 : Col::uLE1;
    const Col rm = person == 0 ? Col::rmd0 : Col::rmd1;
    const Col rt = person == 0 ? Col::rmd0_Tax : Col::rmd1_Tax;
    if (!(m_run.rbdYear[static_cast<std::size_t>(person)] <= currentYear && m_run.marks.menEnableRMDs)) {
        setCell(1, rm, 0.0);
        return;
    }
    const QDate& birth = person == 0 ? clientBirthDate : spouseBirthDate;
    const std::int64_t age = qvGlobalFunctions::GetAgeByEndofFutureYear(birth, currentYear);
    setCell(1, ul, qvGlobalFunctions::GetUniformLE(age, person, currentYear));
    if (!(cell(1, ul) > 0.0)) {
        setCell(1, rm, 0.0);
        return;
    }
    HeldBalance& qualified = held(Holdings::TaxDeferredQ, person);
    const double before = qualified.toDouble();
    // Nothing is distributed from a balance of 0 or below.
    const double rmd = cell(1, Col::year) == 2020.0 || !(before > 0.0) ? 0.0 : before / cell(1, ul);
    setCell(1, rm, rmd);
    qualified.set(before - rmd);
    setCell(1, Col::tdBalQ0, std::max(cell(1, Col::tdBalQ0) - rmd, 0.0));
    const double ta = in(PlanRecord::gPlan, RunField::TaxesAfter_Effective).toDouble();
    HeldBalance& taxable = held(Holdings::Taxable, person);
    taxable.set((1.0 - ta / 100.0) * rmd + taxable.toDouble());
    setCell(1, Col::taxBal0, (1.0 - ta / 100.0) * rmd + cell(1, Col::taxBal0));
    setCell(1, rt, (ta / 100.0) * rmd);
}

RetirementRows WorksheetCalc::retirementRows(std::int64_t lastRow) const
{
    const auto retAge = [&](PlanRecord rec) { return in(rec, RunField::RetAge).toInt64(); };
    const auto wholeYear = [&](std::int64_t row) { return static_cast<std::int64_t>(yearOfRow(row)); };
    RetirementRows rows;
    if (!m_run.couple) {
        const std::int64_t row = std::max<std::int64_t>(1, retAge(PlanRecord::gClient) - m_run.age[0] + 1);
        rows.first2RetireRow = rows.second2RetireRow = row;
        rows.first2RetireYear = rows.second2RetireYear = wholeYear(row);
        return rows;
    }
    std::int64_t row0 = retAge(PlanRecord::gClient) - m_run.age[0] + 1;
    std::int64_t row1 = retAge(PlanRecord::gSpouse) - m_run.age[1] + 1;
    if (row0 < 0)
        row0 = 2;
    if (row1 < 0)
        row1 = row0;
    const std::int64_t year0 = wholeYear(row0);
    const std::int64_t year1 = wholeYear(row1);
    // A retirement past the last row holds no year in the table, yet comes
    // after every year the table holds: it is ordered by the year it falls in.
    const auto yearFallen = [&](std::int64_t row, std::int64_t year) {
        return row > lastRow ? static_cast<std::int64_t>(cell(1, Col::year)) + row - 1 : year;
    };
    if (yearFallen(row1, year1) >= yearFallen(row0, year0))
        return { row0, year0, row1, year1 };
    return { row1, year1, row0, year0 };
}

} // namespace calc
