#include "calc/engine/WorksheetCalc.h"

#include "platform/Exceptions.h"
#include "platform/Seams.h"

namespace calc {

WorksheetCalc::WorksheetCalc(PlanAccess& plan, WorksheetHost& host) : m_plan(&plan), m_host(&host)
{
    m_colIndex.fill(-1);
}

void WorksheetCalc::setupProjectionColumns()
{
    sCol = buildStandardColumnDictionary(m_plan->hasSpouse());
    resolveColumns();
}

void WorksheetCalc::resolveColumns()
{
    for (const auto& entry : standardColumnKeys()) {
        const std::int64_t* number = sCol ? sCol->find(QString::fromLatin1(entry.key)) : nullptr;
        m_colIndex[static_cast<std::size_t>(entry.col)] = number ? *number : -1;
    }
}

std::int64_t WorksheetCalc::standardColumnCount() const
{
    return sCol ? sCol->count() : 0;
}

void WorksheetCalc::throwMissingColumn(Col col) const
{
    if (!sCol)
        throw NilObjectException(QStringLiteral("The projection columns are not set up"));
    throw KeyNotFoundException(QStringLiteral("Key not found: %1").arg(QString::fromLatin1(columnKey(col))));
}

std::int64_t WorksheetCalc::columnOfKey(const QString& key) const
{
    if (!sCol)
        throw NilObjectException(QStringLiteral("The projection columns are not set up"));
    return sCol->value(key);
}

double WorksheetCalc::cell(std::int64_t row, const QString& key) const
{
    return sVal.value(row, columnOfKey(key));
}

void WorksheetCalc::setCell(std::int64_t row, const QString& key, double value)
{
    sVal.set(row, columnOfKey(key), value);
}

double WorksheetCalc::GetOrZero(std::int64_t row, const QString& key) const noexcept
{
    // Every failure reads as 0: the Social Security routines read rows and
    // columns that a layout or a short table may lack.
    try {
        if (!sCol)
            return 0.0;
        const std::int64_t* column = sCol->find(key);
        if (!column || !sVal.contains(row, *column))
            return 0.0;
        return sVal.value(row, *column);
    } catch (...) {
        return 0.0;
    }
}

double WorksheetCalc::GetOrZero(std::int64_t row, Col col) const noexcept
{
    const std::int64_t column = columnOf(col);
    if (column < 0 || !sVal.contains(row, column))
        return 0.0;
    return sVal.value(row, column);
}

void WorksheetCalc::Calculate_Social_Security(std::int64_t person)
{
    if (m_socialSecurity)
        m_socialSecurity(person);
}

void WorksheetCalc::CalcFuture_End()
{
    platform::log(QStringLiteral("##CalcFuture_End enter"));
    m_host->LoadGrid();
    m_host->setGridLockDrawing(false);
    m_host->LoadIncomeGraph();
    m_host->invalidateGraph(WorksheetGraph::iGraph);
    m_host->UpdateiGraphFields();
    m_host->LoadSavingsGraph();
    m_host->invalidateGraph(WorksheetGraph::sGraph);
    m_host->UpdateSGraphFields();
}

// --- Household job income -------------------------------------------------------

void WorksheetCalc::CalcSalary2(std::int64_t row)
{
    const double clientRetAge = m_plan->field(PlanRecord::gClient, QStringLiteral("RetAge")).toDouble();
    setCell(row, Col::salary2, cell(row, Col::age0) < clientRetAge ? cell(row, Col::salary0) : 0.0);
    if (!m_plan->hasSpouse())
        return;
    const double spouseRetAge = m_plan->field(PlanRecord::gSpouse, QStringLiteral("RetAge")).toDouble();
    if (cell(row, Col::age1) < spouseRetAge)
        setCell(row, Col::salary2, cell(row, Col::salary1) + cell(row, Col::salary2));
}

} // namespace calc
