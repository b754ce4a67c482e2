#pragma once

#include "calc/engine/PlanAccess.h"
#include "calc/engine/ProjectionTable.h"
#include "calc/engine/StandardColumns.h"
#include "calc/engine/WorksheetCalc.h"
#include "calc/engine/WorksheetHost.h"
#include "platform/CIDictionary.h"
#include "platform/Currency.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tools {

// A projection as the solver reads it: the table `sVal`, its column
// dictionary `sCol` and the years the worksheet shows of it (rows 1 to
// shownYears, WorksheetCalc::shownYears).
struct ShortfallProjection
{
    const calc::ProjectionTable& sVal;
    const calc::ColumnDictionary& sCol;
    std::int64_t shownYears = 0;
};

// What one calculation reads of the program: the open plan (records and the
// aggregate record, never written), the main window's current projection,
// the main window's check marks and field texts for the shifted runs, and
// the highest return the program accepts.
struct ShortfallSources
{
    const calc::PlanAccess& plan;
    ShortfallProjection projection;
    const calc::WorksheetHost& window;
    std::int64_t maxReturn = 12;
};

// The texts of the solver's inputs, as its window holds them: the timing
// choice, the stop age and the stored values of the four percent fields.
struct ShortfallInputs
{
    QString timing;
    QString stopAge;
    QString returnBefore;
    QString returnAfter;
    QString taxOnEarnings;
    QString taxOnDistributions;
};

// One row of the result grid. `computed` is false when the case could not be
// worked out; its cells are then shown empty.
struct ShortfallCase
{
    bool computed = false;
    Currency atRetirement; // the total shortfall at the retirement age
    Currency goal; // today's dollars
    Currency surplus;
    Currency shortfall;
    Currency weekly;
    Currency monthly;
    Currency annual;
};

// Why a calculation shows empty cases.
enum class ShortfallProblem
{
    DistributionTaxTooHigh, // the gross-up divisor 1 - t / 100 would be 0 or negative
    AmountOutOfRange, // an amount that is not finite or beyond what Currency holds
};

// The added-savings solver without its window: the members the window shows
// and the arithmetic behind them. From a projection it values the shortfall
// of the years from the client's retirement age through a stop age at the
// retirement age, and the weekly, monthly and annual savings that build it
// by retirement, for the plan's returns and for returns 3 points better and
// worse.
//
// The shifted cases never touch the plan: each runs its own projection
// engine over a view of the open plan that answers the shifted returns of the
// aggregate record and keeps the run's writes to itself, so a calculation,
// failed or not, leaves the records, the aggregate record, the module globals
// and the main window's projection as they were.
class ShortfallFixCalc
{
public:
    // Rows of the result grid (row 1 is hidden and empty).
    static constexpr int BetterRow = 2;
    static constexpr int BaseRow = 3;
    static constexpr int WorseRow = 4;

    ShortfallFixCalc();
    virtual ~ShortfallFixCalc();
    ShortfallFixCalc(const ShortfallFixCalc&) = delete;
    ShortfallFixCalc& operator=(const ShortfallFixCalc&) = delete;

    // --- Members ----------------------------------------------------------------------
    Currency annual_savings; // the periodic amount computed last
    std::int64_t freq = 0; // payments per year: 1, 12 or 52
    std::int64_t n = 0; // years until retirement; never 0, negative past it
    std::int64_t nper = 0; // years the result amounts are discounted over
    Currency pv_shortfall; // running value of GetTotalShortfallAtRetirement
    double raiseR = 0; // the client's raise, a fraction
    double rate = 0; // the rate of the step under way, a fraction
    double retMinus3AFTER = 0; // percent
    double retMinus3BEFORE = 0;
    double retPlus3AFTER = 0;
    double retPlus3BEFORE = 0;
    // Result-grid column number by key; absent until the opening builds it.
    std::shared_ptr<CIDictionary<std::int64_t>> sCol;
    std::int64_t sgrid1BaseWidth = 0; // the window's width when the grid opened
    double sgrid1BaseZoom = 1.0;
    // The plan's return columns as last saved: the client's six at 0 to 5,
    // the spouse's at 6 to 11; 12 is not used.
    std::vector<double> storedReturns = std::vector<double>(13, 0.0);
    double taxDist = 0; // percent
    double taxEarnings = 0; // percent
    std::int64_t timing = 0; // 0 at the end of each period, 1 at the beginning
    Currency total_income;
    Currency total_rigoals;
    Currency total_shortfall;
    Currency total_surplus_investments;
    std::int64_t years = 0;

    // What the three methods read besides the members above, taken afresh by
    // each calculation: the client's retirement age, the stop age and the two
    // tax rates in percent.
    double m_clientRetAge = 0;
    std::int64_t m_stopAge = 0;
    double m_taxOnEarnings = 0;
    double m_taxOnDistributions = 0;

    // The three cases of the last calculation, by row less 2.
    std::array<ShortfallCase, 3> m_cases {};
    const ShortfallCase& caseOf(int row) const { return m_cases[static_cast<std::size_t>(row - BetterRow)]; }

    // --- The opening --------------------------------------------------------------------
    // The plan's five solver columns as they were before the solver changed
    // anything, for storeInputs() to compare with.
    void rememberStoredInputs(const calc::PlanAccess& plan);
    // raiseR and n from the client's record; puts the client's life expectancy
    // into the plan as the stop age and returns it as text.
    QString openPlanValues(calc::PlanAccess& plan);
    // The shifted returns from the plan's blended returns, capped and floored.
    void openShiftedReturns(double blendBefore, double blendAfter, std::int64_t maxReturn);
    // taxEarnings and taxDist from the plan: the solver's stored rates when
    // they are above 0 as whole numbers, else the effective rate during
    // retirement. Returns the numbers' texts for the two percent fields.
    struct TaxTexts
    {
        QString earnings;
        QString distributions;
    };
    TaxTexts openTaxRates(const calc::PlanAccess& plan);
    // The note under the grid and the labels of the case rows.
    static QString returnsNote(std::int64_t maxReturn);
    QString caseLabel(int row, const QString& beforeShown, const QString& afterShown) const;

    // --- The calculation ----------------------------------------------------------------
    Currency GetTotalShortfallAtRetirement(std::int64_t stopAge, const ShortfallProjection& projection);
    Currency GetPeriodicSavingsAmount(Currency amount) const;
    static Currency GetPV(double rate, std::int64_t periods, Currency amount);
    // One case at the returns before and during retirement (percent) over a
    // projection. Raises AmountRangeException for an amount it cannot hold.
    ShortfallCase evaluateCase(double before, double after, const ShortfallProjection& projection);
    // The whole calculation: the base case on the main window's projection,
    // then the better and the worse case on runs of their own. Each case is
    // handed to showCase() as soon as it is known. Exceptions other than an
    // amount out of range pass to the caller.
    void performCalc(const ShortfallInputs& inputs, const ShortfallSources& sources);

    // --- OK -----------------------------------------------------------------------------
    // Stores the inputs in the plan as numbers: the stop age whole, the rates
    // as Doubles, the base case's annual savings as Currency (left as it was
    // when that case has no amounts). True when a stored value now differs
    // from what the plan held before the solver opened.
    bool storeInputs(calc::PlanAccess& plan, const ShortfallInputs& inputs) const;

protected:
    // The window's part: show a case's row, a failed shifted run, a problem.
    virtual void showCase(int /*row*/, const ShortfallCase& /*result*/) { }
    virtual void showRunFailure(const calc::RunResult& /*result*/) { }
    virtual void showProblem(ShortfallProblem /*problem*/) { }

private:
    void evaluateInto(int row, double before, double after, const ShortfallProjection& projection);
    void keepReturns(const calc::PlanAccess& plan);
    void evaluateShifted(int row, int shift, const ShortfallSources& sources);

    std::array<Variant, 5> m_storedBefore {};
    bool m_storedBeforeKnown = false;
    struct ShiftedRuns;
    std::unique_ptr<ShiftedRuns> m_runs;
};

} // namespace tools
