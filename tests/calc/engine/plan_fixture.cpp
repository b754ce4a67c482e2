/*
 * Seeds a couple's plan in memory, serves it to the engine by record, holding and column name, and
 * logs the window calls the engine makes. Field reads and writes first go through fieldsOf, which
 * throws for a nil record or holding, and then check that the column exists, so a misspelt name
 * fails the test at once. Age series are checked in the same way, for presence and then for range.
 * The window's command methods append a text to `calls` before they act; reading a cell leaves no
 * entry.
 */
#include "plan_fixture.h"

namespace engine_test {

using calc::AgeSeries;
using calc::Holdings;
using calc::PlanRecord;

MemoryPlan::MemoryPlan()
{
    fillCouplePlan(*this);
}

// Returns the index unchanged when it is in range, so callers can put the check inside an array
// subscript: with size 2, persons 0 and 1 pass and 2 throws before the array is touched.
int MemoryPlan::index(int i, int size)
{
    if (i < 0 || i >= size)
        throw OutOfBoundsException(QStringLiteral("index %1").arg(i));
    return i;
}

bool MemoryPlan::isNil(PlanRecord record) const
{
    // A record is nil in two ways: its key was never stored, or a test called reset(), which keeps
    // the key with an empty optional.
    const auto it = records.find(record);
    return it == records.end() || !it->second;
}

const Fields& MemoryPlan::fieldsOf(PlanRecord record) const
{
    if (isNil(record))
        throw NilObjectException(QStringLiteral("nil record"));
    return *records.at(record);
}

const Fields& MemoryPlan::fieldsOf(Holdings h, int person) const
{
    // The person is not range-checked here; a number with no stored holding, such as 3 after
    // fillCouplePlan, is reported as nil.
    const auto it = holdings.find({h, person});
    if (it == holdings.end() || !it->second)
        throw NilObjectException(QStringLiteral("nil holding"));
    return *it->second;
}

Variant MemoryPlan::field(PlanRecord record, const QString& name) const
{
    const Fields& f = fieldsOf(record);
    // QHash::value would return a default Variant for an unknown name, which a calculation could
    // take for a real zero.
    if (!f.contains(name))
        throw KeyNotFoundException(QStringLiteral("no column %1").arg(name));
    return f.value(name);
}

void MemoryPlan::setField(PlanRecord record, const QString& name, const Variant& value)
{
    // fieldsOf also proves the record is present, so the dereference in the assignment cannot meet
    // an empty optional. Only existing columns can be set this way; tests add new ones through
    // rec.
    if (!fieldsOf(record).contains(name))
        throw KeyNotFoundException(QStringLiteral("no column %1").arg(name));
    (*records[record])[name] = value;
}

Variant MemoryPlan::holdingField(Holdings h, int person, const QString& name) const
{
    const Fields& f = fieldsOf(h, person);
    if (!f.contains(name))
        throw KeyNotFoundException(QStringLiteral("no column %1").arg(name));
    return f.value(name);
}

void MemoryPlan::setHoldingField(Holdings h, int person, const QString& name, const Variant& value)
{
    if (!fieldsOf(h, person).contains(name))
        throw KeyNotFoundException(QStringLiteral("no column %1").arg(name));
    (*holdings[{h, person}])[name] = value;
}

double MemoryPlan::series(AgeSeries s, std::int64_t age) const
{
    const auto it = ageSeries.find(s);
    if (it == ageSeries.end())
        throw NilObjectException(QStringLiteral("nil series"));
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index. With the 119 values seeded for ssn0, age 118 is the last valid one and 119 throws.
    if (age < 0 || age >= static_cast<std::int64_t>(it->second.size()))
        throw OutOfBoundsException(QStringLiteral("age %1").arg(age));
    return it->second[static_cast<std::size_t>(age)];
}

// Replaces whole records, holdings and series, so columns a test added to them are lost on a
// second call. The plain members, such as `ages` and `match`, are left as they are.
void fillCouplePlan(MemoryPlan& plan)
{
    plan.records[PlanRecord::gPlan] = Fields {
        {"EndIllustrationAge", Variant(std::int64_t {95})},
        {"RetGoal", Variant(0.0)},
        {"TaxesBefore_Federal", Variant(0.0)},
        {"TaxesBefore_StateLocal", Variant(0.0)},
        {"TaxesBefore_Effective", Variant(0.0)},
        {"TaxesAfter_Federal", Variant(0.0)},
        {"TaxesAfter_StateLocal", Variant(0.0)},
        {"TaxesAfter_Effective", Variant(0.0)},
    };
    for (PlanRecord person : {PlanRecord::gClient, PlanRecord::gSpouse})
        plan.records[person] = Fields {
            {"JobIncome", Variant(Currency())},
            {"RetAge", Variant(std::int64_t {65})},
            {"BirthYear", Variant(std::int64_t {1960})},
            {"Birthmonth", Variant(std::int64_t {1})},
            {"Birthday", Variant(std::int64_t {1})},
        };
    plan.records[PlanRecord::gSettings] = Fields {
        {"MatchDP", Variant("PER")},
        {"DisableEarlyDist", Variant(std::int64_t {0})},
    };
    for (PlanRecord r : {PlanRecord::gSocSec0, PlanRecord::gSocSec1})
        plan.records[r] = Fields {
            {"SSNPercent", Variant(std::int64_t {0})},
            {"StartAge", Variant(std::int64_t {67})},
            {"StopAge", Variant(std::int64_t {100})},
            {"AnnualStart", Variant(Currency())},
        };
    for (PlanRecord r : {PlanRecord::gPension0, PlanRecord::gPension1})
        plan.records[r] = Fields {
            {"StartAge", Variant(std::int64_t {65})},
            {"StopAge", Variant(std::int64_t {100})},
            {"AnnualStart", Variant(Currency())},
            {"EnableTaxes", Variant(std::int64_t {0})},
        };
    // Three holdings are made per kind, although the per-person arrays have two entries.
    // MaxWithdrawal is a percentage of the balance: 100 lets 6,000 of growth on 100,000 be
    // reported in full, where 5 would cap it at 5,000.
    for (Holdings h : {Holdings::TaxDeferredQ, Holdings::TaxDeferredNQ, Holdings::Taxable, Holdings::TaxFree})
        for (int p = 0; p < 3; ++p)
            plan.holdings[{h, p}] = Fields {
                {"BalanceProjected", Variant(Currency())},
                {"CostBasis", Variant(Currency())},
                {"MaxWithdrawal", Variant(100.0)},
                {"Contrib", Variant(0.0)},
                {"BalanceStart", Variant(Currency())},
                {"PreReturn", Variant(0.0)},
                {"RetReturn", Variant(0.0)},
            };
    for (AgeSeries s : {AgeSeries::ssn0, AgeSeries::ssn1})
        plan.ageSeries[s] = std::vector<double>(119, 0.0);
    for (AgeSeries s : {AgeSeries::infusionFV0, AgeSeries::infusionFV1, AgeSeries::infusionFV2,
             AgeSeries::infusionFV3, AgeSeries::infusionGrossFV0, AgeSeries::infusionGrossFV1,
             AgeSeries::infusionGrossFV2, AgeSeries::infusionGrossFV3, AgeSeries::infusionTaxFree,
             AgeSeries::expenseFV0, AgeSeries::expenseFV1})
        plan.ageSeries[s] = std::vector<double>(201, 0.0);
}

void RecordingHost::LoadGrid()
{
    // Logged before the throw, so a test of the failure can still see that the call was made.
    calls.push_back("LoadGrid");
    if (failLoadGrid)
        throw RuntimeException(QStringLiteral("LoadGrid failed"));
}

void RecordingHost::setGridLockDrawing(bool locked)
{
    calls.push_back(locked ? "LockDrawing=True" : "LockDrawing=False");
    lockDrawing = locked;
}

void RecordingHost::invalidateGraph(calc::WorksheetGraph g)
{
    calls.push_back(g == calc::WorksheetGraph::iGraph ? "Invalidate iGraph" : "Invalidate sGraph");
}

QString RecordingHost::gridCellText(std::int64_t column, std::int64_t row) const
{
    // Anything outside the grid reads as empty text, and the column is checked against this row's
    // own length, since rows may differ in length.
    if (row < 1 || row >= static_cast<std::int64_t>(grid.size()))
        return {};
    const auto& cells = grid[static_cast<std::size_t>(row)];
    return column >= 0 && column < static_cast<std::int64_t>(cells.size()) ? cells[static_cast<std::size_t>(column)]
                                                                           : QString();
}

void RecordingHost::gridRemoveRow(std::int64_t row)
{
    calls.push_back(QStringLiteral("removerow %1").arg(row));
    // The row must be between 1 and gridRows(), as erase does not check it. Later rows move up by
    // one: after row 2 is removed, the old row 3 is row 2.
    grid.erase(grid.begin() + row);
}

} // namespace engine_test
