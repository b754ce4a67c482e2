/*
 * Scores the numbers a projection run has read by how far they stand out, both to refuse a value
 * that cannot be held and to name the likeliest cause when figures leave the range later. Constant
 * tables pair the place a value is read from with its caption on the screen, and one visitor walks
 * them for both uses. The check throws at the first value scored infinite. The search keeps the
 * highest score, goes on through the yearly schedules and returns a name fit for the message box.
 */
#include "calc/engine/WorksheetCalc.h"

#include "platform/AmountRangeException.h"
#include "platform/Seams.h"

#include <cmath>
#include <limits>

// Plan values a run cannot hold. A run stops before its passes on a value that
// is not a number or an amount beyond what Currency holds; one that takes the
// projection out of range only as it grows stops the run where it happens.
// Either way the window names the plan value by the captions the user edits
// it under, so that the value can be found and corrected.

namespace calc {

namespace {

// Decides the limit and the scale in valueExcess: an amount is held against Currency's maximum,
// while a rate only has to be finite.
enum class Kind : std::uint8_t
{
    Amount,
    Rate, // in percent
};

// A plan value by where the run reads it and where the user edits it.
struct PlanValue
{
    // Plan and Match do not go through personRecord: plan values are read straight from gPlan, and
    // a match from the run's own match entries.
    enum class Source : std::uint8_t
    {
        Plan,
        Person, // the person's own record
        SocSec,
        Pension,
        Match, // the person's company match
    };
    Source source;
    RunField field; // for the records
    Kind kind;
    const char* section;
    const char* caption;
};

using S = PlanValue::Source;
// Fills the field of a Match row, which has no record field behind it; it must not be passed to
// in().
constexpr RunField kNoField = RunField::Count;

constexpr PlanValue kPlanValues[] = {
    { S::Plan, RunField::RetGoal, Kind::Amount, "General Retirement Information", "Retirement Income Goal" },
    { S::Plan, RunField::Inflation, Kind::Rate, "General Retirement Information", "Annual Inflation Rate" },
    { S::Plan, RunField::TaxesBefore_Effective, Kind::Rate, "Taxes Before Retirement", "Total Effective Tax Rate" },
    { S::Plan, RunField::TaxesAfter_Effective, Kind::Rate, "Taxes During Retirement", "Total Effective Tax Rate" },
};

// A null section leaves the person as the only place named, as in "Annual Job Income" (Client).
constexpr PlanValue kPersonValues[] = {
    { S::Person, RunField::JobIncome, Kind::Amount, nullptr, "Annual Job Income" },
    { S::Person, RunField::RaisePercent, Kind::Rate, nullptr, "Estimated Raises" },
    { S::SocSec, RunField::AnnualStart, Kind::Amount, "Social Security Benefit", "Annual Amount" },
    { S::SocSec, RunField::COLA, Kind::Rate, "Social Security Benefit", "COLA" },
    { S::Pension, RunField::AnnualStart, Kind::Amount, "Pension or Defined Benefit", "Annual Amount" },
    { S::Pension, RunField::COLA_Before, Kind::Rate, "Pension or Defined Benefit", "COLA before the start age" },
    { S::Pension, RunField::COLA_After, Kind::Rate, "Pension or Defined Benefit", "COLA after the start age" },
    { S::Match, kNoField, Kind::Amount, "Tax-Deferred Investments, Qualified", "Company Match" },
};

struct HoldingSection
{
    Holdings holdings;
    const char* section;
};

constexpr HoldingSection kHoldingSections[] = {
    { Holdings::TaxDeferredQ, "Tax-Deferred Investments, Qualified" },
    { Holdings::TaxDeferredNQ, "Tax-Deferred Investments, Non-Qualified" },
    { Holdings::Taxable, "Taxable Investments" },
    { Holdings::TaxFree, "Tax-Free Investments" },
};

struct HoldingValue
{
    HoldingInput input;
    Kind kind;
    const char* caption;
    // Such a row is read for TaxDeferredNQ alone and passed over in the other sections.
    bool nonQualifiedOnly;
};

constexpr HoldingValue kHoldingValues[] = {
    { HoldingInput::BalanceStart, Kind::Amount, "Current Balance", false },
    { HoldingInput::Contrib, Kind::Amount, "Annual Contribution", false },
    { HoldingInput::PreReturn, Kind::Rate, "Pre-Retire Return", false },
    { HoldingInput::RetReturn, Kind::Rate, "Retirement Return", false },
    { HoldingInput::CostBasis, Kind::Amount, "Cost Basis", true },
    { HoldingInput::MaxWithdrawal, Kind::Rate, "Max Withdrawal %", true },
};

// Person 0 is the client and any other index the spouse, so SocSec with person 1 gives gSocSec1.
// Plan and Match end at gPlan, which only keeps the function complete, as eachPlanValue does not
// ask for them.
PlanRecord personRecord(S source, int person)
{
    switch (source) {
    case S::Plan:
        break;
    case S::Person:
        return person == 0 ? PlanRecord::gClient : PlanRecord::gSpouse;
    case S::SocSec:
        return person == 0 ? PlanRecord::gSocSec0 : PlanRecord::gSocSec1;
    case S::Pension:
        return person == 0 ? PlanRecord::gPension0 : PlanRecord::gPension1;
    case S::Match:
        break;
    }
    return PlanRecord::gPlan;
}

double excess(double value, Kind kind)
{
    return valueExcess(value, kind == Kind::Rate);
}

struct Candidate
{
    // Starts below the lowest possible score of 0, so the first value read is taken even when it
    // is zero, and a negative score at the end means that nothing was read.
    double excess = -1;
    QString name;
};

// Callers give a person, a section or both; with neither, the parentheses would stay empty.
QString nameOf(const char* caption, const char* person, const char* section)
{
    QStringList where;
    if (person)
        where << QLatin1String(person);
    if (section)
        where << QLatin1String(section);
    // Both texts go in with one arg call, so a percent sign in a caption such as "Max Withdrawal
    // %" is not taken for a place marker.
    return QStringLiteral("\"%1\" (%2)").arg(QLatin1String(caption), where.join(QStringLiteral(", ")));
}

} // namespace

// Visits every plan value the run has read, with its number and its name.
template <typename Visit> void WorksheetCalc::eachPlanValue(Visit&& visit) const
{
    // A number whose read failed is left out: the visitor is not called for it, and what value
    // still holds from the number before is not used.
    const auto number = [](const PlanNumber& n, double* out) {
        if (!n.readOk())
            return false;
        *out = n.number();
        return true;
    };
    double value = 0;
    for (const PlanValue& v : kPlanValues) {
        if (number(in(PlanRecord::gPlan, v.field), &value))
            visit(value, v.kind, v.section, nullptr, v.caption);
    }
    for (int p = 0; p < (m_run.couple ? 2 : 1); ++p) {
        const char* person = p == 0 ? "Client" : "Spouse";
        for (const PlanValue& v : kPersonValues) {
            // The match has to be told apart before in() is called, because its row carries
            // kNoField.
            const bool read = v.source == S::Match ? number(m_run.match[static_cast<std::size_t>(p)], &value)
                                                   : number(in(personRecord(v.source, p), v.field), &value);
            if (read)
                visit(value, v.kind, v.section, person, v.caption);
        }
        for (const HoldingSection& h : kHoldingSections) {
            for (const HoldingValue& v : kHoldingValues) {
                if (v.nonQualifiedOnly && h.holdings != Holdings::TaxDeferredNQ)
                    continue;
                if (number(m_run.holding(h.holdings, p, v.input), &value))
                    visit(value, v.kind, h.section, person, v.caption);
            }
        }
    }
}

// Stops at NaN, an infinity or an amount above Currency::MaxMagnitude; a huge but finite rate
// passes. The exception text carries the number and not its caption. Its 17 significant digits are
// enough to tell any two doubles apart.
void WorksheetCalc::checkPlanValues() const
{
    eachPlanValue([](double value, Kind kind, const char*, const char*, const char*) {
        if (std::isinf(excess(value, kind)))
            throw AmountRangeException(QStringLiteral("The plan value %1 cannot be held").arg(value, 0, 'g', 17));
    });
}

// Finds the value that stands out most, which is the likeliest cause but not a proven one. A rate
// of 50 scores 5 and an amount of 3,000,000 scores 3, so the rate would be named. The result is
// empty when no value was read.
QString WorksheetCalc::outOfRangeValue() const
{
    Candidate worst;
    eachPlanValue([&](double value, Kind kind, const char* section, const char* person, const char* caption) {
        const double e = excess(value, kind);
        // Only a higher score replaces the name, so of equal scores the first one visited stays,
        // and plan values win over schedules.
        if (e > worst.excess)
            worst = { e, nameOf(caption, person, section) };
    });
    // The yearly schedules of the other windows, by age.
    const struct
    {
        AgeSeries series;
        const char* caption;
        const char* person;
    } schedules[] = {
        { AgeSeries::expenseFV0, "Special Expenses", nullptr },
        { AgeSeries::expenseFV1, "Special Expenses", nullptr },
        { AgeSeries::infusionFV0, "Cash Infusions", nullptr },
        { AgeSeries::infusionFV1, "Cash Infusions", nullptr },
        { AgeSeries::infusionFV2, "Cash Infusions", nullptr },
        { AgeSeries::infusionFV3, "Cash Infusions", nullptr },
        { AgeSeries::infusionTaxFree, "Cash Infusions", nullptr },
        { AgeSeries::ssn0, "Social Security Benefit", "Client" },
        { AgeSeries::ssn1, "Social Security Benefit", "Spouse" },
    };
    for (const auto& s : schedules) {
        // The try block lies inside the loop over the schedules, so running off the end of one
        // ends only that scan and the next schedule is still searched.
        try {
            for (std::int64_t age = 0; age <= 200; ++age) {
                const double e = excess(m_plan->series(s.series, age), Kind::Amount);
                if (e > worst.excess)
                    worst = { e,
                        s.person ? nameOf(s.caption, s.person, nullptr)
                                 : QStringLiteral("\"%1\"").arg(QLatin1String(s.caption)) };
            }
        } catch (const OutOfBoundsException&) {
            // The schedule ends before age 200.
        }
    }
    return worst.excess >= 0 ? worst.name : QString();
}

// Puts amounts and rates on one scale, where a higher score means a less usual value and infinity
// means one that cannot be held. The sign does not count: -20 percent scores 2, as 20 percent
// does.
double valueExcess(double value, bool rate)
{
    // Has to come first: a comparison with NaN is false, so NaN would slip past the limit below
    // and give a score that no later comparison can rank.
    if (!std::isfinite(value))
        return std::numeric_limits<double>::infinity();
    if (!rate && std::abs(value) > Currency::MaxMagnitude)
        return std::numeric_limits<double>::infinity();
    // A rate of 10 percent weighs as much as an amount of 1,000,000; both score 1.
    return std::abs(value) / (rate ? 10.0 : 1e6);
}

void showValueOutOfRange(const QString& value)
{
    // An empty name, as outOfRangeValue returns when nothing was read, gets a general wording.
    const QString which
        = value.isEmpty() ? QStringLiteral("A value of the plan") : QStringLiteral("The value of %1").arg(value);
    platform::presenter().newMsgBox(QStringLiteral("Value Out of Range"),
        QStringLiteral("%1 is out of range: the projection cannot be worked out with it. Correct the value and the "
                       "projection is worked out again.")
            .arg(which));
}

} // namespace calc
