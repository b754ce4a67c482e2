#include "calc/engine/WorksheetCalc.h"

#include "calc/helpers/AgeHelpers.h"
#include "calc/helpers/UniformLE.h"
#include "platform/Exceptions.h"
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

const QString kBalanceProjected = QStringLiteral("BalanceProjected");
const QString kBalanceStart = QStringLiteral("BalanceStart");
const QString kRetAge = QStringLiteral("RetAge");
const QString kStartAge = QStringLiteral("StartAge");
const QString kStopAge = QStringLiteral("StopAge");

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
    }
}

RunResult WorksheetCalc::CalcFuture()
{
    RunResult result;
    try {
        runPasses(result);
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
    struct InRun
    {
        bool& flag;
        explicit InRun(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~InRun() { flag = false; }
        InRun(const InRun&) = delete;
        InRun& operator=(const InRun&) = delete;
    } inRun(m_inRun);
    const WorksheetHost::GridScrollPositions scrolled = m_host->gridScrollPositions();
    for (auto& fields : m_runFields)
        fields.fill(std::nullopt);
    cashInfusionIncome = Currency();
    taxFreeRothWithdrawals = Currency();
    curSocSec3 = Currency();
    seniorDeduction = 0.0;
    platform::log(QStringLiteral("##CalcFuture enter"));

    const std::int64_t currentYear = platform::clock().today().year();
    checkAges();
    if (!m_host->SetupGridCols()) {
        const bool couple = m_plan->hasSpouse();
        // The dictionary is never changed once built, so a run whose layout is
        // the one already in place keeps it rather than building an equal one.
        const auto& layout = standardColumnKeys();
        const auto keys = std::count_if(
            layout.begin(), layout.end(), [&](const StandardColumnKey& k) { return couple || !k.spouseOnly; });
        const bool hasSpouseColumns = columnOf(Col::age1) >= 0;
        if (!sCol || sCol->count() != keys || hasSpouseColumns != couple)
            setupProjectionColumns();
        m_plan->setMinAge(couple ? std::min(m_plan->gAge(0), m_plan->gAge(1)) : m_plan->gAge(0));
    }
    setupPersonDates(currentYear);
    firstRow(currentYear);
    readRunInputs();

    const std::int64_t endAge = m_plan->field(PlanRecord::gPlan, QStringLiteral("EndIllustrationAge")).toInt64();
    const std::int64_t lastRow = std::min(endAge - m_plan->MinAge() + 1, sVal.lastRow());
    result.lastRow = lastRow;
    yearlyInputs(lastRow);

    const RetirementRows rows = retirementRows(lastRow);
    m_plan->setRetirement(rows);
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
    // The window always shows the rows this run has filled, where it was scrolled to.
    CalcFuture_End();
    m_host->gridInvalidate();
    m_host->setGridScrollPositions(scrolled);
}

const Variant& WorksheetCalc::runField(PlanRecord record, RunField field)
{
    static const QString names[] = {
        QStringLiteral("RetAge"),
        QStringLiteral("RaisePercent"),
        QStringLiteral("JobIncome"),
        QStringLiteral("StartAge"),
        QStringLiteral("StopAge"),
        QStringLiteral("COLA_Before"),
        QStringLiteral("COLA_After"),
        QStringLiteral("COLA"),
        QStringLiteral("EnableTaxes"),
        QStringLiteral("SSNPercent"),
        QStringLiteral("Inflation"),
        QStringLiteral("TaxesBefore_Effective"),
        QStringLiteral("TaxesAfter_Effective"),
    };
    static_assert(std::size(names) == static_cast<std::size_t>(RunField::Count));
    std::optional<Variant>& slot = m_runFields[static_cast<std::size_t>(record)][static_cast<std::size_t>(field)];
    // Outside a run (a step called on its own) the record is read every time.
    if (!slot || !m_inRun)
        slot = m_plan->field(record, names[static_cast<std::size_t>(field)]);
    return *slot;
}

void WorksheetCalc::readRunInputs()
{
    constexpr Holdings groups[]
        = { Holdings::TaxDeferredQ, Holdings::TaxDeferredNQ, Holdings::Taxable, Holdings::TaxFree };
    m_in = RunInputs();
    m_in.couple = m_plan->hasSpouse();
    m_in.taxesBefore = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesBefore_Effective")).toDouble();
    m_in.taxesAfter = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesAfter_Effective")).toDouble();
    m_in.endIllustrationAge = m_plan->field(PlanRecord::gPlan, QStringLiteral("EndIllustrationAge")).toInt64();
    for (int p = 0; p < (m_in.couple ? 2 : 1); ++p) {
        PersonInputs& in = m_in.person[static_cast<std::size_t>(p)];
        in.retAge = m_plan->field(clientRecord(p), kRetAge).toDouble();
        for (std::size_t g = 0; g < 4; ++g) {
            in.preReturn[g] = m_plan->holdingField(groups[g], p, QStringLiteral("PreReturn")).toDouble();
            in.retReturn[g] = m_plan->holdingField(groups[g], p, QStringLiteral("RetReturn")).toDouble();
            in.contrib[g] = m_plan->holdingField(groups[g], p, QStringLiteral("Contrib")).toDouble();
        }
        in.maxWithdrawalNQ
            = m_plan->holdingField(Holdings::TaxDeferredNQ, p, QStringLiteral("MaxWithdrawal")).toDouble();
    }
}

// The client's age against the retirement age, as the entry fields show them.
void WorksheetCalc::checkAges()
{
    const QString ageText = m_host->fieldText(WorksheetField::txtAge);
    const double age = Variant::leadingNumber(ageText);
    const double retAge = Variant::leadingNumber(m_host->fieldText(WorksheetField::txtRetAge));
    if (age > retAge) {
        m_host->setFieldValue(WorksheetField::txtRetAge, ageText);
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
        QDate date = birthDateOf(*m_plan, clientRecord(person));
        if (!date.isValid())
            date = QDate(static_cast<int>(currentYear - m_plan->gAge(person)), 1, 1);
        return date;
    };
    clientBirthDate = birthOf(0);
    m_plan->setPersonYears(
        0, qvGlobalFunctions::CalcRBDYear(clientBirthDate), qvGlobalFunctions::Calc59HalfYear(clientBirthDate));
    if (m_plan->hasSpouse()) {
        spouseBirthDate = birthOf(1);
        m_plan->setPersonYears(
            1, qvGlobalFunctions::CalcRBDYear(spouseBirthDate), qvGlobalFunctions::Calc59HalfYear(spouseBirthDate));
    } else {
        // No spouse: nothing of an earlier plan's spouse may count.
        spouseBirthDate = QDate();
        m_plan->setPersonYears(1, 0, 0);
    }
}

void WorksheetCalc::firstRow(std::int64_t currentYear)
{
    const bool couple = m_plan->hasSpouse();
    CalcFuture_Year1(1);
    firstRowPay();

    // Social Security paid in row 1; its taxation follows once the run knows
    // its first retirement year.
    setCell(1, Col::socsec2, 0.0);
    const auto paid = [&](PlanRecord rec, std::int64_t age) {
        return m_plan->field(rec, kStartAge).toInt64() <= age && age <= m_plan->field(rec, kStopAge).toInt64();
    };
    if (paid(PlanRecord::gSocSec0, m_plan->gAge(0)))
        setCell(1, Col::socsec2, cell(1, Col::socsec0));
    if (!m_plan->isNil(PlanRecord::gSocSec1) && paid(PlanRecord::gSocSec1, m_plan->gAge(1)))
        setCell(1, Col::socsec2, cell(1, Col::socsec1) + cell(1, Col::socsec2));

    setCell(1, Col::age0, static_cast<double>(m_plan->gAge(0)));
    setCell(
        1, Col::ageMax0, static_cast<double>(qvGlobalFunctions::GetAgeByEndofFutureYear(clientBirthDate, currentYear)));
    if (couple) {
        setCell(1, Col::age1, static_cast<double>(m_plan->gAge(1)));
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
    const QString jobIncome = QStringLiteral("JobIncome");
    const bool couple = m_plan->hasSpouse();
    const double tb = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesBefore_Effective")).toDouble();
    const double income0 = m_plan->field(PlanRecord::gClient, jobIncome).toDouble();
    const bool dollarMatch = m_host->menuMarks().menMatchDollar;
    const auto match
        = [&](int p, double income) { return dollarMatch ? m_plan->Match(p) : income * (m_plan->Match(p) / 100.0); };

    double own = 0.0;
    if (static_cast<double>(m_plan->gAge(0)) < m_plan->field(PlanRecord::gClient, kRetAge).toDouble())
        own = tdQContrib[0] - match(0, income0);
    const double ss0 = kSocialSecurityRate * std::min(income0, kSocialSecurityWageBase);
    if (couple && static_cast<double>(m_plan->gAge(1)) < m_plan->field(PlanRecord::gSpouse, kRetAge).toDouble()) {
        const double income1 = m_plan->field(PlanRecord::gSpouse, jobIncome).toDouble();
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
    const bool couple = m_plan->hasSpouse();
    m_taxSettings = std::make_unique<socsec::TaxSettings>();
    m_taxSettings->household.ShowSpouse = couple;
    m_taxSettings->household.hasSpouse = couple;
    m_taxSettings->household.cashInfusionIncome = cashInfusionIncome;
    m_taxSettings->household.taxFreeRothWithdrawals = taxFreeRothWithdrawals;
    m_taxSettings->EnableTaxes = m_plan->field(PlanRecord::gSocSec0, QStringLiteral("EnableTaxes")).toInt64();
    m_taxSettings->TaxesAfter_Effective
        = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesAfter_Effective")).toDouble();
    m_taxation = std::make_unique<socsec::SocSecTaxation>(*this, *m_taxSettings);

    if (m_taxSettings->EnableTaxes == 1) {
        const double need = cell(1, Col::rigoal) + cell(1, Col::expenses2);
        taxableSSPercent = static_cast<double>(m_plan->first2RetireYear()) > cell(1, Col::year)
            ? 0.0
            : m_taxation->GetSocSecTaxablePercentage(1, cell(1, Col::socsec2), need, 0.0);
        setCell(1, Col::socsecTaxPercent, taxableSSPercent);
        seniorDeduction = m_taxation->Calc_SocSec_Deduction(1, static_cast<std::int64_t>(cell(1, Col::year)), couple);
        setCell(1, Col::socsecSeniorDeduction, seniorDeduction);
        socsecNet = m_taxation->GetSocSecAfterTaxes(1, cell(1, Col::socsec2), need, 0.0, seniorDeduction);
        setCell(1, Col::socsecTax, cell(1, Col::socsec2) - socsecNet);
        setCell(1, Col::socsec3, socsecNet);
    } else {
        taxableSSPercent = 0.0;
        setCell(1, Col::socsec3, cell(1, Col::socsec2));
    }
    m_taxation->taxableSSPercent = taxableSSPercent;
    priorTaxableSSPercent = taxableSSPercent;
    m_taxation->priorTaxableSSPercent = priorTaxableSSPercent;
}

// Growth rates, projected balances from the start balances, and row 1's
// opening balances.
void WorksheetCalc::firstRowBalances(bool couple)
{
    const double tb = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesBefore_Effective")).toDouble();
    const QString preReturn = QStringLiteral("PreReturn");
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
                m_plan->setHoldingField(h, 1, kBalanceProjected, Variant(std::int64_t { 0 }));
            break;
        }
        rateTaxDeferredQ[i] = m_plan->holdingField(Holdings::TaxDeferredQ, p, preReturn).toDouble() / 100.0;
        rateTaxDeferredNQ[i] = m_plan->holdingField(Holdings::TaxDeferredNQ, p, preReturn).toDouble() / 100.0;
        const double taxableReturn = m_plan->holdingField(Holdings::Taxable, p, preReturn).toDouble() / 100.0;
        rateTaxable[i] = (1.0 - tb / 100.0) * taxableReturn;
        rateTaxableTax[i] = (tb / 100.0) * taxableReturn;
        rateTaxFree[i] = m_plan->holdingField(Holdings::TaxFree, p, preReturn).toDouble() / 100.0;
        for (Holdings h : groups)
            m_plan->setHoldingField(h, p, kBalanceProjected, m_plan->holdingField(h, p, kBalanceStart));
    }

    // Both elements are read: a single plan's spouse holdings start at 0.
    const auto start = [&](Holdings h) {
        return m_plan->holdingField(h, 0, kBalanceStart).toDouble()
            + (couple ? m_plan->holdingField(h, 1, kBalanceStart).toDouble() : 0.0);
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
    if (!(m_plan->RBDYear(person) <= currentYear && m_host->menuMarks().menEnableRMDs)) {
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
    const double held = m_plan->holdingField(Holdings::TaxDeferredQ, person, kBalanceProjected).toDouble();
    // Nothing is distributed from a balance of 0 or below.
    const double rmd = cell(1, Col::year) == 2020.0 || !(held > 0.0) ? 0.0 : held / cell(1, ul);
    setCell(1, rm, rmd);
    m_plan->setHoldingField(Holdings::TaxDeferredQ, person, kBalanceProjected, Variant(held - rmd));
    setCell(1, Col::tdBalQ0, std::max(cell(1, Col::tdBalQ0) - rmd, 0.0));
    const double ta = m_plan->field(PlanRecord::gPlan, QStringLiteral("TaxesAfter_Effective")).toDouble();
    const double taxable = m_plan->holdingField(Holdings::Taxable, person, kBalanceProjected).toDouble();
    m_plan->setHoldingField(Holdings::Taxable, person, kBalanceProjected, Variant((1.0 - ta / 100.0) * rmd + taxable));
    setCell(1, Col::taxBal0, (1.0 - ta / 100.0) * rmd + cell(1, Col::taxBal0));
    setCell(1, rt, (ta / 100.0) * rmd);
}

RetirementRows WorksheetCalc::retirementRows(std::int64_t /*lastRow*/) const
{
    const auto retAge = [&](PlanRecord rec) { return m_plan->field(rec, kRetAge).toInt64(); };
    const auto wholeYear = [&](std::int64_t row) { return static_cast<std::int64_t>(yearOfRow(row)); };
    RetirementRows rows;
    if (!m_plan->hasSpouse()) {
        const std::int64_t row = std::max<std::int64_t>(1, retAge(PlanRecord::gClient) - m_plan->gAge(0) + 1);
        rows.first2RetireRow = rows.second2RetireRow = row;
        rows.first2RetireYear = rows.second2RetireYear = wholeYear(row);
        return rows;
    }
    std::int64_t row0 = retAge(PlanRecord::gClient) - m_plan->gAge(0) + 1;
    std::int64_t row1 = retAge(PlanRecord::gSpouse) - m_plan->gAge(1) + 1;
    if (row0 < 0)
        row0 = 2;
    if (row1 < 0)
        row1 = row0;
    const std::int64_t year0 = wholeYear(row0);
    const std::int64_t year1 = wholeYear(row1);
    if (year1 >= year0)
        return { row0, year0, row1, year1 };
    return { row1, year1, row0, year0 };
}

} // namespace calc
