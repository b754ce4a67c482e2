#pragma once

#include "calc/engine/PlanAccess.h"
#include "calc/engine/ProjectionTable.h"
#include "calc/engine/RunPlan.h"
#include "calc/engine/StandardColumns.h"
#include "calc/engine/WorksheetHost.h"
#include "calc/socsec/BenefitTaxation.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class RuntimeException;

namespace calc {

// The projection engine of the main window, without the window: the
// projection table `sVal`, its column dictionary `sCol`, the working values
// a run shares between its steps, and the per-row steps. The main window
// derives from it and implements WorksheetHost; a run without a window gives
// it a HeadlessWorksheetHost.
// How a projection run ended. A run that stopped on a failure leaves the
// table partly filled; the window keeps showing the previous results.
enum class RunOutcome
{
    Completed, // every pass ran and the window was refreshed
    EndedEarly, // the run stopped after the working years (no distribution years)
    OutOfBounds, // an index outside the table or one of the run's arrays
    NilObject, // a record, holding or schedule the run needed was nil
    ValueOutOfRange, // a plan value the run cannot hold, or one that took it out of range
};

struct RunResult
{
    RunOutcome outcome = RunOutcome::Completed;
    QString message; // the failure's own message, for the error report
    QString value; // for ValueOutOfRange: the plan value by its captions (empty when none stands out)
    std::int64_t lastRow = 0; // the last row the run fills
    std::int64_t distributionStartRow = 0; // 0 when no distribution year follows
};

// The messages of a run that stopped on a failure: the error report of an
// out-of-bounds failure, the message box of a nil-object failure, the message
// box naming a plan value out of range. Nothing for a run that completed or
// ended early.
void showRunFailure(const RunResult& result);
// The message box of a plan value out of range, named by its captions.
void showValueOutOfRange(const QString& value);
// How far a plan value lies beyond the size values of its kind have in a
// plan: a million dollars, ten percent (`rate`). Of the values a run read,
// the one furthest beyond is named as the one that took it out of range; one
// the run cannot hold at all is furthest (infinite).
double valueExcess(double value, bool rate);

class WorksheetCalc : public socsec::ProjectionCells
{
public:
    WorksheetCalc(PlanAccess& plan, WorksheetHost& host);
    ~WorksheetCalc() override = default;
    WorksheetCalc(const WorksheetCalc&) = delete;
    WorksheetCalc& operator=(const WorksheetCalc&) = delete;

    // --- Projection table and columns ---------------------------------------
    ProjectionTable sVal;
    // Column key to column number of `sVal` (and of the standard grid); nil
    // until the columns are set up. Replaced, never changed, by each setup.
    std::shared_ptr<ColumnDictionary> sCol;

    // Builds a new `sCol` for the standard layout, with the spouse's columns
    // when the plan has a spouse, and resolves the engine's column indexes.
    void setupProjectionColumns();
    // Resolves the engine's column indexes from `sCol`; call after replacing it.
    void resolveColumns();
    // The number of columns of the standard layout (0 before the setup).
    std::int64_t standardColumnCount() const;
    // The years the worksheet shows of `sVal` (calc::shownYears, to the plan's
    // end of the illustration): what every tool, report page and graph counts.
    // 0 before the columns are set up.
    std::int64_t shownYears() const;

    // The column number of a key, or -1 when the layout lacks it.
    std::int64_t columnOf(Col col) const { return m_colIndex[static_cast<std::size_t>(col)]; }
    // A cell by column; a column the layout lacks raises KeyNotFoundException,
    // a cell outside the table OutOfBoundsException.
    double cell(std::int64_t row, Col col) const
    {
        const std::int64_t column = m_colIndex[static_cast<std::size_t>(col)];
        if (sVal.contains(row, column)) [[likely]]
            return sVal.valueInside(row, column);
        return sVal.value(row, checkedColumn(col));
    }
    void setCell(std::int64_t row, Col col, double value)
    {
        const std::int64_t column = m_colIndex[static_cast<std::size_t>(col)];
        if (sVal.contains(row, column)) [[likely]]
            sVal.setInside(row, column, value);
        else
            sVal.set(row, checkedColumn(col), value);
    }

    // A cell by key: a nil `sCol` raises NilObjectException, a key it lacks
    // KeyNotFoundException, a cell outside the table OutOfBoundsException.
    double cell(std::int64_t row, const QString& key) const override;
    void setCell(std::int64_t row, const QString& key, double value) override;

    // A cell by key, or 0 when it cannot be read (no table, no such key, a
    // row or column outside the table). Never raises.
    double GetOrZero(std::int64_t row, const QString& key) const noexcept override;
    double GetOrZero(std::int64_t row, Col col) const noexcept;
    // The taxation's cells by their resolved columns, as by key otherwise.
    double taxCell(std::int64_t row, socsec::TaxCell c) const override;
    double taxCellOrZero(std::int64_t row, socsec::TaxCell c) const override;
    void setTaxCell(std::int64_t row, socsec::TaxCell c, double value) override;

    // --- Working values of a run ----------------------------------------------
    std::array<double, 2> tdQContrib {};
    Currency cashInfusionIncome;
    Currency taxFreeRothWithdrawals;
    Currency tmpExpense0;
    double taxableSSPercent = 0;
    double priorTaxableSSPercent = 0;
    double seniorDeduction = 0;
    double socsecNet = 0;
    // Per-person growth rates (fractions) and contributions of the year.
    std::array<double, 2> rateTaxDeferredQ {};
    std::array<double, 2> rateTaxDeferredNQ {};
    std::array<double, 2> rateTaxable {};
    std::array<double, 2> rateTaxableTax {};
    std::array<double, 2> rateTaxFree {};
    std::array<double, 2> contribTaxDeferredNQ {};
    std::array<double, 2> contribTaxable {};
    std::array<double, 2> contribTaxFree {};
    // The persons' birth dates of the run (the spouse's null without a spouse).
    QDate clientBirthDate;
    QDate spouseBirthDate;
    // Money copies of the row's infusions (after tax and gross, by kind 0 to
    // 3 and their total 4) and expenses (0 tax-deferred only, 1 any money,
    // 2 both, 3 what the year's income must still cover).
    Currency tmpInfusion0;
    Currency tmpInfusion1;
    Currency tmpInfusion2;
    Currency tmpInfusion3;
    Currency tmpInfusion4;
    Currency tmpInfusionG0;
    Currency tmpInfusionG1;
    Currency tmpInfusionG2;
    Currency tmpInfusionG3;
    Currency tmpInfusionG4;
    Currency tmpExpense1;
    Currency tmpExpense2;
    Currency tmpExpense3;
    // Money working values of the distribution years: the row's take-home
    // pay, after-tax pensions, goal and after-tax Social Security (the last
    // carried into the next row), the need left for the balances and the part
    // of the tax-deferred-only expenses the tax-deferred money did not pay.
    Currency curSalary3;
    Currency curPension3;
    Currency curGoal;
    Currency curSocSec3;
    Currency curIncomeNeed;
    Currency curExpenseRest;
    // The person's yearly cap on the reported non-qualified growth.
    std::array<Currency, 2> capTaxDeferredNQ {};

    // --- Steps of a run -----------------------------------------------------------
    // One projection run of the open plan: the first row, the yearly inputs,
    // the retirement rows, the working years and the distribution years, then
    // the window's refresh.
    // Failures of the out-of-bounds and nil-object kinds end the run and are
    // returned; any other exception passes to the caller.
    RunResult CalcFuture();
    // Raises a net amount from the qualified tax-deferred holdings; returns
    // the part of it left unraised.
    Currency dipintoQTaxDeferred(double amount, std::int64_t row, double rate);
    // Empties and sizes `sVal` for the run and fills row 1 (the row argument
    // is not used). Needs the columns set up.
    void CalcFuture_Year1(std::int64_t row);
    // The household job income "salary2" of one row.
    void CalcSalary2(std::int64_t row);
    // The required minimum distributions of one row: the client's, then the
    // spouse's when the plan has a spouse. A null date stands for a birth
    // date that is not a date.
    void CalcRMDs(std::int64_t row, const QDate& clientBirth, const QDate& spouseBirth);
    // The total effective tax rates of the working years and of retirement.
    void calc_taxRates();
    void calc_taxRatesRet();
    // Raises a net amount from the non-qualified tax-deferred holdings; returns
    // the part of it left unraised.
    Currency dipintoNQTaxDeferred(double amount, std::int64_t row, double rate);
    // Draws a net amount from the client's holding of a kind, then the
    // spouse's; returns the part the two could not pay. Reads the holdings
    // afresh.
    Currency drawFromPair(Holdings holdings, Currency need);
    // The last step of a run: fills the grids and redraws both graphs.
    void CalcFuture_End();
    // Trims the standard grid and `sVal` after the row in which the younger
    // person reaches the end age of the illustration.
    void EnforceLifeExpectancy();

    // The Social Security estimate of one person (0 client, 1 spouse) into the
    // per-age estimates; runs what was installed, nothing by default.
    void Calculate_Social_Security(std::int64_t person);
    void setSocialSecurityEstimator(std::function<void(std::int64_t person)> estimator)
    {
        m_socialSecurity = std::move(estimator);
    }

    PlanAccess& plan() const { return *m_plan; }
    WorksheetHost& host() const { return *m_host; }

private:
    std::int64_t checkedColumn(Col col) const
    {
        const std::int64_t c = m_colIndex[static_cast<std::size_t>(col)];
        if (c < 0)
            throwMissingColumn(col);
        return c;
    }
    [[noreturn]] void throwMissingColumn(Col col) const;
    std::int64_t columnOfKey(const QString& key) const;

    void fillYear1Inputs(std::int64_t age0);
    void fillYear1Pensions(std::int64_t age0, std::int64_t age1, bool couple);
    void fillYear1SocialSecurity(std::int64_t age0, std::int64_t age1, bool couple);
    void fillYear1Contributions(bool couple);
    void rmdStep(std::int64_t row, int person, const QDate& birth, Col td, Col tx);
    // A person's age at the end of a year, as GetAgeByEndofFutureYear gives it,
    // with the year of the birth date worked out once for that date: every
    // distribution row asks, and a date's year is costly to work out.
    std::int64_t ageByEndOfYear(int person, const QDate& birth, std::int64_t year);
    struct BirthYear
    {
        QDate date;
        std::int64_t year = 0;
    };
    std::array<BirthYear, 2> m_birthYears;

    // The passes of a run.
    void runPasses(RunResult& result);
    void checkAges();
    void setupPersonDates(std::int64_t currentYear);
    void firstRow(std::int64_t currentYear);
    void firstRowPay();
    void firstRowSocialSecurityTax();
    void firstRowBalances(bool couple);
    void firstRowRMD(int person, std::int64_t currentYear);
    void yearlyInputs(std::int64_t lastRow);
    void yearlyPerson(std::int64_t row, int person, double& ownSum);
    void yearlyPay(std::int64_t row, double ownSum);
    void yearlyPensions(std::int64_t row);
    void yearlySchedules(std::int64_t row);
    void yearlySocialSecurity(std::int64_t row);
    RetirementRows retirementRows(std::int64_t lastRow) const;
    void workingYears(std::int64_t lastRow);
    void workingRowOpening(std::int64_t row);
    void workingRowWithdrawals(std::int64_t row);
    void workingRowGrowth(std::int64_t row, int person);
    void workingRowContributionAmounts(std::int64_t row, int person);
    void workingRowContributions(std::int64_t row);
    void workingRowClose(std::int64_t row);
    Currency withdrawTaxDeferred(double amount, std::int64_t row, double rate);

    // The distribution years, from the first retirement to the last row.
    void distributionYears(std::int64_t firstRow, std::int64_t lastRow);
    std::int64_t distributionLastRow(std::int64_t lastRow) const;
    void distributionRowOpening(std::int64_t row);
    void distributionRowRMDs(std::int64_t row);
    void distributionRowAmounts(std::int64_t row);
    void distributionRowSocialSecurity(std::int64_t row);
    void distributionRowInfusions(std::int64_t row);
    bool distributionRowIncomeTest(std::int64_t row);
    void distributionRowWithdrawals(std::int64_t row);
    void distributionRowTaxDeferred(std::int64_t row, Currency shortfall, double rate);
    void distributionRowRates(std::int64_t row);
    void distributionRowGrowth(std::int64_t row, int person);
    void distributionRowTaxOnTaxable(std::int64_t row);
    void distributionRowContributions(std::int64_t row);
    void distributionRowIncomeSplit(std::int64_t row);
    void splitIncome(std::int64_t row);
    void distributionRowClose(std::int64_t row);
    void distributionRowRetax(std::int64_t row);
    void distributionRowTotalTaxes(std::int64_t row);
    // A tax-deferred withdrawal service whose penalty and tax add to the
    // row's earlier ones instead of replacing them.
    Currency withdrawKeepingRowTotals(bool qualified, double amount, std::int64_t row, double rate);
    // Hands the year's infusion income and tax-free withdrawals to the
    // Social Security taxation before it reads them.
    void syncTaxation();
    double matchOf(int person, double salary) const;
    double yearOfRow(std::int64_t row) const;

    // The run's copy of the plan (RunPlan.h). A run reads it when it starts
    // and writes the holdings' balances back when it ends; a step called on
    // its own does the same around itself, so that it reads the records as
    // they are now.
    template <typename Step> auto onRunPlan(Step&& step)
    {
        if (m_planLive)
            return step();
        enterRunPlan(RunPlan::Balances::Read);
        try {
            if constexpr (std::is_void_v<decltype(step())>) {
                step();
                leaveRunPlan();
            } else {
                auto result = step();
                leaveRunPlan();
                return result;
            }
        } catch (...) {
            leaveRunPlan();
            throw;
        }
    }
    void enterRunPlan(RunPlan::Balances balances);
    // Raises AmountRangeException for a plan value the run has read and cannot
    // hold: one that is not a number, or an amount beyond what Currency holds.
    void checkPlanValues() const;
    // The plan value of the run that lies furthest beyond the size of its kind,
    // by its captions; empty when the run read none.
    QString outOfRangeValue() const;
    template <typename Visit> void eachPlanValue(Visit&& visit) const;
    void valueOutOfRange(RunResult& result, const RuntimeException& e) const;
    void leaveRunPlan();
    const PlanNumber& in(PlanRecord record, RunField field) const { return m_run.field(record, field); }
    double input(Holdings holdings, int person, HoldingInput what) const
    {
        return m_run.holding(holdings, person, what).toDouble();
    }
    // A holding's percentage as a fraction.
    double inputFraction(Holdings holdings, int person, HoldingInput what) const
    {
        return m_run.holding(holdings, person, what).fraction();
    }
    HeldBalance& held(Holdings holdings, int person) { return m_run.balance(holdings, person); }
    RunPlan m_run;
    bool m_planLive = false;

    // The steps behind the public ones, on the run's copy of the plan.
    void year1();
    void salary2(std::int64_t row);
    void rmds(std::int64_t row, const QDate& clientBirth, const QDate& spouseBirth);
    Currency qualifiedWithdrawal(double amount, std::int64_t row, double rate);
    Currency pairDraw(Holdings holdings, Currency need);

    socsec::TaxSettings m_taxSettings;
    socsec::SocSecTaxation m_taxation;
    // The calendar year before which a row counts as a working year.
    double m_workingUntilYear = 0;

    PlanAccess* m_plan;
    WorksheetHost* m_host;
    std::function<void(std::int64_t)> m_socialSecurity;
    std::array<std::int64_t, StandardColumnKeyCount> m_colIndex;
};

// The total effective tax rate, in percent, from a federal rate and a state
// and local rate (percent) and an income: state and local tax up to 10,000 a
// year counts at its rate less the federal rate, the part above in full.
// Money is Currency; the quotients are rounded to four places.
double effectiveTaxRate(double federal, double stateLocal, Currency income);

} // namespace calc
