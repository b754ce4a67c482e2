#pragma once

#include "calc/inputs/AlreadyRetired.h"
#include "data/records/mainRec.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Taking the investment totals into the plan: the aggregate `QVRec`, the
// client's and the spouse's `Client` records and the main window's balance,
// contribution and return fields, every return held to the accepted maximum;
// then the projection runs.
namespace calc::inputs {

// What these steps need of the main window. The window implements it by
// forwarding to its entry fields (named as the controls are: "txtTaxBalance",
// the spouse's twin "txtTaxBalance1", ...) and to its projection.
class InvestmentTotalsWindow
{
public:
    virtual ~InvestmentTotalsWindow() = default;
    // The named entry field's own SetValue with plain number text (it becomes
    // the field's mUserEnteredValue; the field formats it by its kind and mode).
    virtual void SetValue(const QString& field, const QString& text) = 0;
    // Replaces what the named field displays, leaving its mUserEnteredValue.
    virtual void setDisplayedText(const QString& field, const QString& text) = 0;
    // Runs the year-by-year projection on the plan (`frmWorksheet2011.CalcFuture`).
    virtual void CalcFuture() = 0;
    // The working-years values the window's already-retired mode keeps, or
    // nullptr for a window without the mode.
    virtual RetiredValues* retiredValues() { return nullptr; }
};

// Runs a step on the plan with every person of the window's already-retired
// mode outside it: the values the mode keeps back in the person's record and
// the aggregate, the job income among them. Afterwards, also when the step
// raises, they enter the mode again, which keeps what the step left: a person
// shown in the mode never keeps working-years values in the plan.
void outsideRetiredMode(InvestmentTotalsWindow& window, mainRec& plan, const std::function<void()>& step);

// The message shown for a return above the maximum.
QString returnLimitMessage(std::int64_t maxReturn);
// The highest accepted return in whole percent: `App.iniMaxReturn`, or 12
// while the setting has not given one.
std::int64_t acceptedMaxReturn();

// A return of the totals as the plan takes it: rounded to hundredths (halves
// away from zero), or the maximum (a whole number) when the whole part of the
// rounded return is above it; `limited` tells which.
Variant acceptedReturn(double value, std::int64_t maxReturn, bool* limited = nullptr);

// Brings "PreReturn" and "RetReturn" of every element of the totals into
// `QVRec`, rounded to hundredths (halves away from zero). A return whose whole
// part (fraction cut off) is above the maximum is shown in the message box
// "Acceptable Investment Returns" and replaced by the maximum (an integer).
// There is no lower bound.
void applyReturnLimits(const mainRec& totals, mainRec& plan);

// The totals into `QVRec`, `gClient`, `gSpouse` (when present) and the
// window's fields; then `CalcFuture`. For a person in the window's
// already-retired mode the contributions and returns before retirement the
// totals bring replace the ones the mode keeps, and the person's record,
// aggregate entries and covered fields stay at 0 while the mode lasts.
// Raises what the records, the window or the projection raise; nothing done
// before is undone.
void LoadInvestmentTotals(const mainRec& totals, InvestmentTotalsWindow& window);

// True when a balance or a contribution (not the combined tax-deferred one)
// of a slot converts to a whole number above 0; only the client's slot is
// looked at in a plan without a spouse.
bool AssetRecHasValues(const mainRec& totals);

// Totals the plan's investments (`gInvestments`) afresh and, when they hold
// a positive balance or contribution, takes them into the plan, as Add to
// Plan of the investments window does. No window is created.
void takeInvestmentTotals(InvestmentTotalsWindow& window);

// At plan load, when `App.CalcAssetsOnOpen` is on: takeInvestmentTotals.
void performAssetCalcs(InvestmentTotalsWindow& window);

// What becomes of the plan when the spouse leaves it and the spouse's
// investments become the client's, worked out before the user is asked. The
// plan then takes the totals of the investments list, as Add to Plan of the
// investments window does, and the list holds the client's whole plan: what
// her tab holds beyond her own investments becomes investments of hers.
struct SpouseInvestmentsJoin
{
    // For each group in which the client's tab holds a balance or a
    // contribution beyond what her own investments hold: that part, at the
    // tab's returns, as a new investment of hers (unsaved), described
    // "<first name>'s <section>".
    std::vector<std::shared_ptr<Investment>> clientRows;
    // The spouse's investments whose contribution, a percent of the spouse's
    // pay, becomes the percent of the client's pay that keeps its dollars (to
    // the four places the file keeps; 0 without pay), with that percent.
    std::vector<std::pair<std::shared_ptr<Investment>, double>> contribs;
    // Each of those as "row <number>, \"<description>\": <now> becomes <after>".
    QStringList convertedContribs;
    // Each of the client's figures the plan holds otherwise afterwards, as
    // "\"<caption>\" (<section>): <now> becomes <after>": a balance or a
    // contribution, in whole dollars, other than hers and the spouse's
    // investments' together ("<hers> and the spouse's <theirs> become
    // <after>"); a return of hers where she holds money.
    QStringList changes;
    // Each of the spouse's investments whose yearly contributions the plan
    // then saves otherwise: they ran while the spouse worked and run while
    // the client works, each person's already-retired mode included, as
    // "row <number>, \"<description>\": <now> becomes <after>". A side is
    // "$<dollars> a year from <year> to <year>" (a percentage contribution
    // "<percent> of the <person>'s pay ($<dollars> in <year>) from ..."), or
    // "nothing (the <person> is retired)" or "(... has no pay)".
    QStringList contribYears;
    // The totals the plan takes: those of the list as it will be.
    std::shared_ptr<mainRec> totals;
};

// The client as the Save that removes the spouse leaves her: the first name
// typed, which names her new investments, and her age and retirement age,
// which decide the years her contributions run and her already-retired mode.
struct ClientAfterSave
{
    QString firstName;
    std::int64_t age = 0;
    std::int64_t retAge = 0;
};

// None when no investment of the spouse's brings a balance or a contribution
// to the plan: its figures then stay. The figures of a person in the window's
// already-retired mode are those the mode keeps; the years contributions run
// are those of the plan as it runs now and as it will run once the spouse
// has left, each person's mode included.
std::optional<SpouseInvestmentsJoin> planSpouseInvestmentsJoin(
    InvestmentTotalsWindow& window, const ClientAfterSave& client);

// Once the spouse's investments are the client's: sets their converted
// contributions, appends the new investments to `gInvestments` and takes the
// totals into the plan (LoadInvestmentTotals).
void takeSpouseInvestmentsJoin(const SpouseInvestmentsJoin& join, InvestmentTotalsWindow& window);

} // namespace calc::inputs
