/*
 * Gives the engine a plan and a window that live in memory, which tests can set up and inspect.
 * Tests write the public members directly or through rec and hold, and the engine reaches the same
 * members through the overridden methods. What a run stores, such as the person years, the
 * retirement rows or the log of window calls, is therefore visible afterwards, and it is still
 * there when the same objects are used for another run.
 */
#pragma once

#include "calc/engine/PlanAccess.h"
#include "calc/engine/WorksheetCalc.h"
#include "calc/engine/WorksheetHost.h"
#include "platform/Exceptions.h"

#include <QHash>

#include <map>
#include <optional>
#include <vector>

namespace engine_test {

using Fields = QHash<QString, Variant>;

// A plan in memory: records as field maps (a missing record is nil), the
// aggregate holdings by person, and the module globals as plain values.
class MemoryPlan : public calc::PlanAccess
{
public:
    MemoryPlan();

    std::map<calc::PlanRecord, std::optional<Fields>> records;
    std::map<std::pair<calc::Holdings, int>, std::optional<Fields>> holdings;
    double match[2] = { 0, 0 };
    std::int64_t ages[2] = { 0, 0 };
    std::int64_t noPenaltyYears[2] = { 0, 0 };
    std::int64_t rbdYears[2] = { 0, 0 };
    // Held apart from `retirement` so that a test can set the row alone: first2RetireRow() reads
    // this member, while first2RetireYear() reads the struct.
    std::int64_t retireRow = 0;
    calc::RetirementRows retirement;
    std::int64_t minAge = 0;
    int helpIndex = -1;
    std::map<calc::AgeSeries, std::vector<double>> ageSeries;

    // Unlike field(), this has no nil check: the record must be present, because dereferencing an
    // empty optional is undefined. Subscripting the returned map adds a missing column, which is
    // how tests supply ones such as Inflation that fillCouplePlan does not seed.
    Fields& rec(calc::PlanRecord r) { return *records[r]; }
    Fields& hold(calc::Holdings h, int p) { return *holdings[{ h, p }]; }
    // Clears the person record only; the spouse's Social Security, pension and holdings stay until
    // a test resets them too.
    void removeSpouse() { records[calc::PlanRecord::gSpouse].reset(); }

    bool isNil(calc::PlanRecord record) const override;
    Variant field(calc::PlanRecord record, const QString& name) const override;
    void setField(calc::PlanRecord record, const QString& name, const Variant& value) override;
    Variant holdingField(calc::Holdings h, int person, const QString& name) const override;
    void setHoldingField(calc::Holdings h, int person, const QString& name, const Variant& value) override;
    double Match(int person) const override { return match[index(person, 2)]; }
    std::int64_t gAge(int person) const override { return ages[index(person, 2)]; }
    std::int64_t NoPenaltyYear(int person) const override { return noPenaltyYears[index(person, 2)]; }
    std::int64_t RBDYear(int person) const override { return rbdYears[index(person, 2)]; }
    std::int64_t first2RetireRow() const override { return retireRow; }
    std::int64_t first2RetireYear() const override { return retirement.first2RetireYear; }
    std::int64_t MinAge() const override { return minAge; }
    // The required-distribution year comes first in the argument order. A bad person number throws
    // at the first line, before either array changes.
    void setPersonYears(int person, std::int64_t rbdYear, std::int64_t noPenaltyYear) override
    {
        rbdYears[index(person, 2)] = rbdYear;
        noPenaltyYears[index(person, 2)] = noPenaltyYear;
    }
    void setMinAge(std::int64_t age) override { minAge = age; }
    void setRetirement(const calc::RetirementRows& rows) override
    {
        // Both copies of the row are updated together, so a run replaces any row a test had set by
        // hand.
        retirement = rows;
        retireRow = rows.first2RetireRow;
    }
    void setHelpIndex(int index) override { helpIndex = index; }
    double series(calc::AgeSeries s, std::int64_t age) const override;

private:
    static int index(int i, int size);
    const Fields& fieldsOf(calc::PlanRecord record) const;
    const Fields& fieldsOf(calc::Holdings h, int person) const;
};

// A window stand-in that records what the engine asked of it, in order.
class RecordingHost : public calc::HeadlessWorksheetHost
{
public:
    std::vector<QString> calls;
    bool failLoadGrid = false;
    // Keeps the last state asked for. It starts as true, so finding false shows that the engine
    // unlocked drawing.
    bool lockDrawing = true;
    std::vector<std::vector<QString>> grid; // [row][column], 1-based; row 0 and column 0 unused
    bool resultsShown = true;

    bool showsRunResults() const override { return resultsShown; }
    void LoadGrid() override;
    void setGridLockDrawing(bool locked) override;
    void LoadIncomeGraph() override { calls.push_back("LoadIncomeGraph"); }
    void invalidateGraph(calc::WorksheetGraph g) override;
    void UpdateiGraphFields() override { calls.push_back("UpdateiGraphFields"); }
    void LoadSavingsGraph() override { calls.push_back("LoadSavingsGraph"); }
    void UpdateSGraphFields() override { calls.push_back("UpdateSGraphFields"); }

    // Row 0 is a placeholder and is not counted: four stored vectors mean three rows. The empty
    // case is separate because the subtraction would give -1.
    std::int64_t gridRows() const override { return grid.empty() ? 0 : static_cast<std::int64_t>(grid.size()) - 1; }
    QString gridCellText(std::int64_t column, std::int64_t row) const override;
    void gridRemoveRow(std::int64_t row) override;
    void gridInvalidate() override { calls.push_back("gridInvalidate"); }
};

// A couple's plan with every record and holding the engine reads, all zero
// except what a test sets.
void fillCouplePlan(MemoryPlan& plan);

} // namespace engine_test
