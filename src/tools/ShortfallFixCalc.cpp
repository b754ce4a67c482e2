#include "tools/ShortfallFixCalc.h"

#include "calc/engine/OverlayPlan.h"
#include "platform/AmountRangeException.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tools {

namespace {

using calc::Holdings;
using calc::PlanRecord;

const QString kRetAge = QStringLiteral("RetAge");
const QString kPreReturn = QStringLiteral("PreReturn");
const QString kRetReturn = QStringLiteral("RetReturn");

// The plan's columns the solver keeps its inputs in, in the order OK stores them.
const std::array<QString, 5> kSolverColumns = {
    QStringLiteral("SavingsSolverStopAge"),
    QStringLiteral("SavingsSolverAmount"),
    QStringLiteral("SavingsSolverReturn"),
    QStringLiteral("SavingsSolverTax"),
    QStringLiteral("SavingsSolverTaxDist"),
};

// The six return columns of a person's record, in the order of `storedReturns`.
const std::array<QString, 6> kReturnColumns = {
    QStringLiteral("TaxDeferredQ_Return"),
    QStringLiteral("TaxDeferredQ_RetReturn"),
    QStringLiteral("Taxable_Return"),
    QStringLiteral("Taxable_RetReturn"),
    QStringLiteral("TaxFree_Return"),
    QStringLiteral("TaxFree_RetReturn"),
};

// The client's retirement age held to three digits, as the projection holds
// stored ages: a damaged file cannot overflow the solver's arithmetic.
double heldAge(double age)
{
    return std::isfinite(age) ? std::clamp(age, -999.0, 999.0) : 0.0;
}

// A text's leading number, as the fields' numbers are read (0 when none).
double number(const QString& text)
{
    return NumberFormat::val(text);
}

// An amount the solver keeps. A quotient that is not finite (a divisor of 0)
// or beyond what Currency holds is never converted: it fails the case.
Currency amount(double value)
{
    if (!std::isfinite(value) || std::abs(value) > Currency::MaxMagnitude)
        throw AmountRangeException(QStringLiteral("The solver cannot hold the amount %1").arg(value, 0, 'g', 17));
    return Currency::fromDouble(value);
}

// Two stored values hold the same when they are the same number, whatever
// their kinds, or the same value of one kind otherwise.
bool sameStored(const Variant& a, const Variant& b)
{
    if (a.isNumeric() && b.isNumeric())
        return a.toDouble() == b.toDouble();
    return a == b;
}

// The open plan with the returns the projection reads shifted by whole
// points: "PreReturn" and "RetReturn" of both persons' qualified
// tax-deferred, taxable and tax-free entries of the aggregate record. Each is
// cut to a whole number, shifted, and held between 0 and the highest return.
// A holding the run wrote reads as written, ahead of the shift; everything
// else is read as the overlay reads it.
class ShiftedReturnsPlan final : public calc::OverlayPlan
{
public:
    using calc::OverlayPlan::OverlayPlan;

    // The plan, the shift in whole points and the highest return of the run
    // to come; what an earlier run wrote is forgotten.
    void shift(const calc::PlanAccess& plan, int points, std::int64_t maxReturn)
    {
        reset(plan);
        m_shift = points;
        m_maxReturn = maxReturn;
        m_spouse = plan.hasSpouse();
    }

    Variant holdingField(Holdings holdings, int person, const QString& name) const override
    {
        if (const Variant* written = writtenHolding(holdings, person, name))
            return *written;
        if (isShifted(holdings, person, name))
            return shifted(base().holdingField(holdings, person, name));
        return base().holdingField(holdings, person, name);
    }
    Variant readHoldingField(Holdings holdings, int person, const QString& name, qsizetype& position) const override
    {
        if (const Variant* written = writtenHolding(holdings, person, name))
            return *written;
        if (isShifted(holdings, person, name))
            return shifted(base().readHoldingField(holdings, person, name, position));
        return base().readHoldingField(holdings, person, name, position);
    }

private:
    bool isShifted(Holdings holdings, int person, const QString& name) const
    {
        if (holdings == Holdings::TaxDeferredNQ)
            return false;
        if (person != 0 && !(person == 1 && m_spouse))
            return false;
        return sameName(name, kPreReturn) || sameName(name, kRetReturn);
    }
    Variant shifted(const Variant& value) const
    {
        std::int64_t whole = value.toInt64() + m_shift;
        if (m_shift > 0 && whole > m_maxReturn)
            whole = m_maxReturn;
        if (m_shift < 0 && whole < 0)
            whole = 0;
        return Variant(whole);
    }

    int m_shift = 0;
    std::int64_t m_maxReturn = 0;
    bool m_spouse = false;
};

bool runFilledTable(const calc::RunResult& result)
{
    return result.outcome == calc::RunOutcome::Completed || result.outcome == calc::RunOutcome::EndedEarly;
}

} // namespace

// The solver's own projection engine for the shifted cases, kept from one
// calculation to the next: the open plan with shifted returns, and the main
// window's marks and field texts. The plan is shifted before each run.
struct ShortfallFixCalc::ShiftedRuns
{
    explicit ShiftedRuns(const calc::PlanAccess& openPlan)
        : plan(openPlan)
    {
    }

    ShiftedReturnsPlan plan;
    calc::HeadlessWorksheetHost host;
    calc::WorksheetCalc engine { plan, host };
};

ShortfallFixCalc::ShortfallFixCalc() = default;
ShortfallFixCalc::~ShortfallFixCalc() = default;

// --- The opening ----------------------------------------------------------------------------

void ShortfallFixCalc::rememberStoredInputs(const calc::PlanAccess& plan)
{
    for (std::size_t i = 0; i < kSolverColumns.size(); ++i) {
        try {
            m_storedBefore[i] = plan.field(PlanRecord::gPlan, kSolverColumns[i]);
        } catch (const RuntimeException&) {
            m_storedBefore[i] = Variant(); // unknown: any value stored later counts as a change
        }
    }
    m_storedBeforeKnown = true;
}

QString ShortfallFixCalc::openPlanValues(calc::PlanAccess& plan)
{
    raiseR = plan.field(PlanRecord::gClient, QStringLiteral("RaisePercent")).toDouble() / 100.0;
    n = static_cast<std::int64_t>(heldAge(plan.field(PlanRecord::gClient, kRetAge).toDouble())) - plan.gAge(0);
    if (n == 0)
        n = 1;
    const Variant lifeExpectancy = plan.field(PlanRecord::gClient, QStringLiteral("LifeExpectancy"));
    plan.setField(PlanRecord::gPlan, kSolverColumns[0], lifeExpectancy);
    return lifeExpectancy.toString();
}

void ShortfallFixCalc::openShiftedReturns(double blendBefore, double blendAfter, std::int64_t maxReturn)
{
    const auto cap = static_cast<double>(maxReturn);
    retPlus3BEFORE = blendBefore + 3;
    retPlus3AFTER = blendAfter + 3;
    if (retPlus3BEFORE > cap)
        retPlus3BEFORE = cap;
    if (retPlus3AFTER > cap)
        retPlus3AFTER = cap;
    retMinus3BEFORE = blendBefore - 3;
    retMinus3AFTER = blendAfter - 3;
    if (retMinus3BEFORE < 0)
        retMinus3BEFORE = 0;
    if (retMinus3AFTER < 0)
        retMinus3AFTER = 0;
}

ShortfallFixCalc::TaxTexts ShortfallFixCalc::openTaxRates(const calc::PlanAccess& plan)
{
    // A stored rate counts when its whole number is above 0; the opening
    // reads it as OK stores it now (a number) and as it stored it before (a
    // text such as "25.0%").
    const auto rateOf = [&](const QString& column, double& member) {
        Variant value = plan.field(PlanRecord::gPlan, column);
        if (!(value.toInt64() > 0))
            value = plan.field(PlanRecord::gPlan, QStringLiteral("TaxesAfter_Effective"));
        member = value.toDouble();
        return NumberFormat::str(member);
    };
    TaxTexts texts;
    texts.earnings = rateOf(kSolverColumns[3], taxEarnings);
    texts.distributions = rateOf(kSolverColumns[4], taxDist);
    return texts;
}

QString ShortfallFixCalc::returnsNote(std::int64_t maxReturn)
{
    return QStringLiteral("* The returns are capped at a maximum return of ") + QString::number(maxReturn)
        + QStringLiteral("% and a minimum of 0%.");
}

QString ShortfallFixCalc::caseLabel(int row, const QString& beforeShown, const QString& afterShown) const
{
    const QChar lineEnd = QLatin1Char('\n');
    const auto shifted = [&](const char* name, double before, double after) {
        return QLatin1String(name) + lineEnd + QLatin1Char('(') + NumberFormat::str(before) + QStringLiteral("%, ")
            + NumberFormat::str(after) + QStringLiteral("%)") + lineEnd;
    };
    if (row == BetterRow)
        return shifted("3% Better", retPlus3BEFORE, retPlus3AFTER);
    if (row == WorseRow)
        return shifted("3% Worse", retMinus3BEFORE, retMinus3AFTER);
    return QStringLiteral("BASE ESTIMATE") + lineEnd + QLatin1Char('(') + beforeShown + QStringLiteral(", ")
        + afterShown + QLatin1Char(')') + lineEnd;
}

// --- The three methods ------------------------------------------------------------------------

Currency ShortfallFixCalc::GetTotalShortfallAtRetirement(std::int64_t stopAge, const ShortfallProjection& projection)
{
    pv_shortfall = Currency();
    total_rigoals = Currency();
    total_income = Currency();
    total_surplus_investments = Currency();
    const double t = m_taxOnDistributions;
    // A rate of 100 or more leaves no after-tax part to gross up.
    if (t >= 100)
        throw AmountRangeException(QStringLiteral("The tax rate on distributions must be below 100%."));

    const std::int64_t age0 = projection.sCol.value(QStringLiteral("age0"));
    const std::int64_t deficit = projection.sCol.value(QStringLiteral("deficit"));
    const std::int64_t rigoal = projection.sCol.value(QStringLiteral("rigoal"));
    const std::int64_t totalBal2 = projection.sCol.value(QStringLiteral("totalBal2"));
    const double retAge = m_clientRetAge;
    const auto stop = static_cast<double>(stopAge);
    const double grossUp = t > 0 ? 1.0 - t / 100.0 : 1.0;

    for (std::int64_t i = 1; i <= projection.shownYears; ++i) {
        const double a = projection.sVal.value(i, age0);
        if (retAge <= a && a <= stop) {
            years = static_cast<std::int64_t>(std::trunc(a - retAge));
            const double f = std::pow(1.0 + rate, static_cast<double>(years));
            const double d = projection.sVal.value(i, deficit) / f;
            const double g = projection.sVal.value(i, rigoal) / f;
            if (t > 0) {
                pv_shortfall = amount(d / grossUp + pv_shortfall.toDouble());
                total_rigoals = amount(g / grossUp + total_rigoals.toDouble());
            } else {
                pv_shortfall = amount(pv_shortfall.toDouble() + d);
                total_rigoals = amount(total_rigoals.toDouble() + g);
            }
            total_surplus_investments = amount(projection.sVal.value(i, totalBal2));
        }
        // What is left invested pays the shortfall valued so far.
        if (total_surplus_investments > Currency() && pv_shortfall > Currency()) {
            if (total_surplus_investments < pv_shortfall) {
                pv_shortfall -= total_surplus_investments;
                total_surplus_investments = Currency();
            } else {
                total_surplus_investments -= pv_shortfall;
                pv_shortfall = Currency();
            }
        }
    }
    return pv_shortfall;
}

Currency ShortfallFixCalc::GetPeriodicSavingsAmount(Currency amountNeeded) const
{
    const std::int64_t periods = n * freq;
    Currency saving;
    if (rate == 0.0)
        saving = amount(amountNeeded.toDouble() / static_cast<double>(periods));
    else
        saving = amount(amountNeeded.toDouble() * rate / (std::pow(1.0 + rate, static_cast<double>(periods)) - 1.0));
    if (timing == 1)
        saving = amount(saving.toDouble() / (1.0 + rate));
    return saving;
}

Currency ShortfallFixCalc::GetPV(double periodRate, std::int64_t periods, Currency value)
{
    return amount(value.toDouble() / std::pow(1.0 + periodRate, static_cast<double>(periods)));
}

// --- The calculation ---------------------------------------------------------------------------

ShortfallCase ShortfallFixCalc::evaluateCase(double before, double after, const ShortfallProjection& projection)
{
    ShortfallCase result;
    rate = after / 100.0;
    total_shortfall = GetTotalShortfallAtRetirement(m_stopAge, projection);
    result.atRetirement = total_shortfall;
    const double afterTax = 1.0 - m_taxOnEarnings / 100.0;
    for (const std::int64_t f : { 1, 12, 52 }) {
        freq = f;
        rate = before / (static_cast<double>(f) * 100.0) * afterTax;
        annual_savings = GetPeriodicSavingsAmount(total_shortfall);
        (f == 1 ? result.annual : f == 12 ? result.monthly : result.weekly) = annual_savings;
    }
    freq = 1;
    rate = before / 100.0 * afterTax;
    nper = n * freq;
    result.goal = GetPV(rate, nper, total_rigoals);
    result.surplus = GetPV(rate, nper, total_surplus_investments);
    result.shortfall = GetPV(rate, nper, total_shortfall);
    result.computed = true;
    return result;
}

void ShortfallFixCalc::evaluateInto(int row, double before, double after, const ShortfallProjection& projection)
{
    ShortfallCase& result = m_cases[static_cast<std::size_t>(row - BetterRow)];
    try {
        result = evaluateCase(before, after, projection);
    } catch (const AmountRangeException&) {
        result = ShortfallCase();
        showCase(row, result);
        showProblem(ShortfallProblem::AmountOutOfRange);
        return;
    }
    showCase(row, result);
}

void ShortfallFixCalc::keepReturns(const calc::PlanAccess& plan)
{
    for (std::size_t i = 0; i < kReturnColumns.size(); ++i)
        storedReturns[i] = plan.field(PlanRecord::gClient, kReturnColumns[i]).toDouble();
    if (plan.hasSpouse()) {
        for (std::size_t i = 0; i < kReturnColumns.size(); ++i)
            storedReturns[6 + i] = plan.field(PlanRecord::gSpouse, kReturnColumns[i]).toDouble();
    }
}

void ShortfallFixCalc::evaluateShifted(int row, int shift, const ShortfallSources& sources)
{
    if (!m_runs)
        m_runs = std::make_unique<ShiftedRuns>(sources.plan);
    m_runs->plan.shift(sources.plan, shift, sources.maxReturn);
    m_runs->host.takeStateOf(sources.window);
    calc::WorksheetCalc& run = m_runs->engine;
    const calc::RunResult result = run.CalcFuture();
    if (!runFilledTable(result) || !run.sCol) {
        m_cases[static_cast<std::size_t>(row - BetterRow)] = ShortfallCase();
        showCase(row, ShortfallCase());
        showRunFailure(result);
        return;
    }
    const ShortfallProjection shifted { run.sVal, *run.sCol, run.shownYears() };
    if (shift > 0)
        evaluateInto(row, retPlus3BEFORE, retPlus3AFTER, shifted);
    else
        evaluateInto(row, retMinus3BEFORE, retMinus3AFTER, shifted);
}

void ShortfallFixCalc::performCalc(const ShortfallInputs& inputs, const ShortfallSources& sources)
{
    timing = inputs.timing.trimmed().compare(QStringLiteral("End of Period"), Qt::CaseInsensitive) == 0 ? 0 : 1;
    m_stopAge = Variant(inputs.stopAge).toInt64();
    m_taxOnEarnings = number(inputs.taxOnEarnings);
    m_taxOnDistributions = number(inputs.taxOnDistributions);
    m_clientRetAge = heldAge(sources.plan.field(PlanRecord::gClient, kRetAge).toDouble());
    m_cases = {};
    if (m_taxOnDistributions >= 100) {
        for (int row : { BaseRow, BetterRow, WorseRow })
            showCase(row, ShortfallCase());
        showProblem(ShortfallProblem::DistributionTaxTooHigh);
        return;
    }

    evaluateInto(BaseRow, number(inputs.returnBefore), number(inputs.returnAfter), sources.projection);
    keepReturns(sources.plan);
    evaluateShifted(BetterRow, 3, sources);
    keepReturns(sources.plan);
    evaluateShifted(WorseRow, -3, sources);
}

// --- OK -------------------------------------------------------------------------------------------

bool ShortfallFixCalc::storeInputs(calc::PlanAccess& plan, const ShortfallInputs& inputs) const
{
    std::array<std::optional<Variant>, 5> values;
    values[0] = Variant(Variant(inputs.stopAge).toInt64());
    if (caseOf(BaseRow).computed)
        values[1] = Variant(caseOf(BaseRow).annual);
    values[2] = Variant(number(inputs.returnBefore));
    values[3] = Variant(number(inputs.taxOnEarnings));
    values[4] = Variant(number(inputs.taxOnDistributions));

    bool changed = false;
    for (std::size_t i = 0; i < kSolverColumns.size(); ++i) {
        if (!values[i])
            continue;
        plan.setField(PlanRecord::gPlan, kSolverColumns[i], *values[i]);
        if (!m_storedBeforeKnown || !sameStored(m_storedBefore[i], *values[i]))
            changed = true;
    }
    return changed;
}

} // namespace tools
