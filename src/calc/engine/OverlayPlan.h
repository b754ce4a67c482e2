#pragma once

#include "calc/engine/PlanAccess.h"
#include "calc/engine/WorksheetHost.h"

#include <array>
#include <optional>
#include <vector>

namespace calc {

// A plan seen through a layer of its own, for a projection run that must
// leave the plan as it is: a holding value or an age series set here stands
// in for the plan's, and whatever the run writes (fields, holdings, the
// persons' years, the youngest age, the retirement rows) stays in the layer.
// Everything else is read from the plan. A run reads and writes a few dozen
// values, so they are kept in short lists. A layer that changes some of the
// plan's values as they are read derives from this one and reads the holdings
// its own way.
class OverlayPlan : public PlanAccess
{
public:
    explicit OverlayPlan(const PlanAccess& base)
        : m_base(&base)
    {
    }

    // The layer over another plan, or over the same plan afresh: all that was
    // set or written here is forgotten.
    void reset(const PlanAccess& base);

    // An age series in place of the plan's, by age from 0.
    void setSeries(AgeSeries series, std::span<const double> values);

    bool isNil(PlanRecord record) const override { return m_base->isNil(record); }
    Variant field(PlanRecord record, const QString& name) const override;
    Variant readField(PlanRecord record, const QString& name, qsizetype& position) const override;
    void setField(PlanRecord record, const QString& name, const Variant& value) override;
    Variant holdingField(Holdings holdings, int person, const QString& name) const override;
    Variant readHoldingField(Holdings holdings, int person, const QString& name, qsizetype& position) const override;
    // A holding value in place of the plan's; a run's writes come here too.
    void setHoldingField(Holdings holdings, int person, const QString& name, const Variant& value) override;
    void writeHoldingField(
        Holdings holdings, int person, const QString& name, const Variant& value, qsizetype& position) override;
    double Match(int person) const override { return m_base->Match(person); }
    std::int64_t gAge(int person) const override { return m_base->gAge(person); }
    std::int64_t NoPenaltyYear(int person) const override;
    std::int64_t RBDYear(int person) const override;
    std::int64_t first2RetireRow() const override;
    std::int64_t first2RetireYear() const override;
    std::int64_t MinAge() const override { return m_minAge ? *m_minAge : m_base->MinAge(); }
    void setPersonYears(int person, std::int64_t rbdYear, std::int64_t noPenaltyYear) override;
    void setMinAge(std::int64_t age) override { m_minAge = age; }
    void setRetirement(const RetirementRows& rows) override { m_retirement = rows; }
    void setHelpIndex(int) override { }
    double series(AgeSeries series, std::int64_t age) const override;
    std::span<const double> seriesValues(AgeSeries series) const override;

protected:
    const PlanAccess& base() const { return *m_base; }
    // The value a run wrote to a holding here, or nullptr.
    const Variant* writtenHolding(Holdings holdings, int person, const QString& name) const;
    // Names compare as the plan's columns do, without regard to case.
    static bool sameName(const QString& a, const QString& b);

private:
    struct Field
    {
        PlanRecord record;
        QString name;
        Variant value;
    };
    struct Holding
    {
        Holdings holdings;
        int person;
        QString name;
        Variant value;
    };
    struct PersonYears
    {
        std::int64_t rbd = 0;
        std::int64_t noPenalty = 0;
    };

    // The layer's value, or nullptr: const or not as the overlay is.
    template <class Self> static auto* ownField(Self& self, PlanRecord record, const QString& name);
    template <class Self> static auto* ownHolding(Self& self, Holdings holdings, int person, const QString& name);
    const std::optional<PersonYears>& ownYears(int person) const;

    const PlanAccess* m_base;
    std::vector<Field> m_fields;
    std::vector<Holding> m_holdings;
    std::array<std::optional<std::vector<double>>, AgeSeriesCount> m_series;
    std::array<std::optional<PersonYears>, 2> m_personYears;
    std::optional<std::int64_t> m_minAge;
    std::optional<RetirementRows> m_retirement;
};

// Whether the projection can be worked out on the plan as the main window
// works it out (its check marks and field texts), in a run of its own that
// shows nothing: false only when the run stopped on a value out of range, as
// the window's own run would stop and say. A run failing for another reason
// is no answer about range, and the window's own run tells that failure.
bool projectsInRange(PlanAccess& plan, const WorksheetHost& window);

} // namespace calc
