/*
 * Keeps what a projection run writes in memory, so the plan beneath stays as it was. The setters
 * fill the layer, and the getters look there before asking the base, so a run reads back what it
 * wrote earlier. Fields and holdings sit in lists searched by name, the rest in optional slots.
 * Apart from the layer, projectsInRange makes a trial run on whatever plan it is handed.
 */
#include "calc/engine/OverlayPlan.h"

#include "calc/engine/WorksheetCalc.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace calc {

namespace {

// The pointer leads into the vector, so it holds only until the next push_back or clear; callers
// use it at once.
template <class List, class Match> auto* findIn(List& list, Match match)
{
    const auto found = std::find_if(list.begin(), list.end(), match);
    return found == list.end() ? nullptr : &found->value;
}

// Person 1 only; an index outside the two persons is the plan's own to refuse.
std::size_t personIndex(int person)
{
    return person == 1 ? 1 : 0;
}

} // namespace

bool OverlayPlan::sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The base is kept by pointer and not owned, so it must outlive its use here, up to the next
// reset.
void OverlayPlan::reset(const PlanAccess& base)
{
    m_base = &base;
    m_fields.clear();
    m_holdings.clear();
    m_series = {};
    m_personYears = {};
    m_minAge.reset();
    m_retirement.reset();
}

template <class Self> auto* OverlayPlan::ownField(Self& self, PlanRecord record, const QString& name)
{
    return findIn(self.m_fields, [&](const Field& f) { return f.record == record && sameName(f.name, name); });
}

template <class Self> auto* OverlayPlan::ownHolding(Self& self, Holdings holdings, int person, const QString& name)
{
    return findIn(self.m_holdings,
        [&](const Holding& h) { return h.holdings == holdings && h.person == person && sameName(h.name, name); });
}

const Variant* OverlayPlan::writtenHolding(Holdings holdings, int person, const QString& name) const
{
    return ownHolding(*this, holdings, person, name);
}

const std::optional<OverlayPlan::PersonYears>& OverlayPlan::ownYears(int person) const
{
    return m_personYears[personIndex(person)];
}

Variant OverlayPlan::field(PlanRecord record, const QString& name) const
{
    // An entry's presence decides, not its content: an empty value written here still hides the
    // plan's.
    if (const Variant* own = ownField(*this, record, name))
        return *own;
    return m_base->field(record, name);
}

Variant OverlayPlan::readField(PlanRecord record, const QString& name, qsizetype& position) const
{
    // When the layer answers, position stays as the caller passed it; only the base's read can
    // move it.
    if (const Variant* own = ownField(*this, record, name))
        return *own;
    return m_base->readField(record, name, position);
}

void OverlayPlan::setField(PlanRecord record, const QString& name, const Variant& value)
{
    // Overwriting in place keeps one entry per record and name, with "RetAge" and "retage" sharing
    // it. The search stops at the first match, so a second entry would never be read.
    if (Variant* own = ownField(*this, record, name))
        *own = value;
    else
        m_fields.push_back({ record, name, value });
}

Variant OverlayPlan::holdingField(Holdings holdings, int person, const QString& name) const
{
    if (const Variant* own = ownHolding(*this, holdings, person, name))
        return *own;
    return m_base->holdingField(holdings, person, name);
}

Variant OverlayPlan::readHoldingField(Holdings holdings, int person, const QString& name, qsizetype& position) const
{
    if (const Variant* own = ownHolding(*this, holdings, person, name))
        return *own;
    return m_base->readHoldingField(holdings, person, name, position);
}

void OverlayPlan::setHoldingField(Holdings holdings, int person, const QString& name, const Variant& value)
{
    if (Variant* own = ownHolding(*this, holdings, person, name))
        *own = value;
    else
        m_holdings.push_back({ holdings, person, name, value });
}

void OverlayPlan::writeHoldingField(
    Holdings holdings, int person, const QString& name, const Variant& value, qsizetype& /*position*/)
{
    setHoldingField(holdings, person, name, value);
}

std::int64_t OverlayPlan::NoPenaltyYear(int person) const
{
    // A stored 0 is an answer too: a run without a spouse sets person 1's years to 0, which must
    // hide the plan's.
    return ownYears(person) ? ownYears(person)->noPenalty : m_base->NoPenaltyYear(person);
}

std::int64_t OverlayPlan::RBDYear(int person) const
{
    return ownYears(person) ? ownYears(person)->rbd : m_base->RBDYear(person);
}

std::int64_t OverlayPlan::first2RetireRow() const
{
    return m_retirement ? m_retirement->first2RetireRow : m_base->first2RetireRow();
}

std::int64_t OverlayPlan::first2RetireYear() const
{
    return m_retirement ? m_retirement->first2RetireYear : m_base->first2RetireYear();
}

void OverlayPlan::setPersonYears(int person, std::int64_t rbdYear, std::int64_t noPenaltyYear)
{
    m_personYears[personIndex(person)] = PersonYears { rbdYear, noPenaltyYear };
}

void OverlayPlan::setSeries(AgeSeries series, std::span<const double> values)
{
    m_series[static_cast<std::size_t>(series)] = std::vector<double>(values.begin(), values.end());
}

double OverlayPlan::series(AgeSeries series, std::int64_t age) const
{
    const auto& own = m_series[static_cast<std::size_t>(series)];
    if (!own)
        return m_base->series(series, age);
    // With three values set, ages 0 to 2 are read and age 3 throws; an age past the end does not
    // fall back to the plan's series.
    if (age < 0 || age >= static_cast<std::int64_t>(own->size()))
        throw OutOfBoundsException(QStringLiteral("Index %1 is outside 0..%2.").arg(age).arg(own->size() - 1));
    return (*own)[static_cast<std::size_t>(age)];
}

std::span<const double> OverlayPlan::seriesValues(AgeSeries series) const
{
    const auto& own = m_series[static_cast<std::size_t>(series)];
    // The span views the layer's own vector, so setting that series again or a reset leaves it
    // dangling.
    return own ? std::span<const double>(*own) : m_base->seriesValues(series);
}

// The run's writes land in the plan passed in, so a caller that must keep its plan unchanged
// passes an overlay.
bool projectsInRange(PlanAccess& plan, const WorksheetHost& window)
{
    HeadlessWorksheetHost host;
    host.takeStateOf(window);
    WorksheetCalc run(plan, host);
    return run.CalcFuture().outcome != RunOutcome::ValueOutOfRange;
}

} // namespace calc
