#include "calc/engine/ProjectionTable.h"

#include "platform/AmountRangeException.h"

#include <algorithm>

namespace calc {

namespace {
constexpr std::int64_t kMaxCells = 16 * 1024 * 1024;
}

void ProjectionTable::clear()
{
    m_rows = 0;
    m_columns = 0;
    m_cells.clear(); // the storage stays for the next size
}

void ProjectionTable::resize(std::int64_t lastRow, std::int64_t lastColumn)
{
    // Bounds beyond the largest table stay beyond it when counted.
    const auto count = [](std::int64_t last) { return last < 0 ? 0 : std::min(last, kMaxCells) + 1; };
    const std::int64_t rows = count(lastRow);
    const std::int64_t columns = count(lastColumn);
    if (rows == m_rows && columns == m_columns)
        return;
    // A plan holds ages, not millions of years: a size this large comes from a
    // damaged value and must not exhaust memory.
    if (rows > kMaxCells || columns > kMaxCells || rows * columns > kMaxCells)
        throw OutOfBoundsException(
            QStringLiteral("A projection table of %1 rows and %2 columns is too large").arg(rows).arg(columns));
    if (isEmpty()) {
        // Nothing to keep: the storage of an emptied table is used again, so
        // that a run after the first allocates nothing.
        m_cells.assign(static_cast<std::size_t>(rows * columns), 0.0);
        m_rows = rows;
        m_columns = columns;
        return;
    }
    std::vector<double> cells(static_cast<std::size_t>(rows * columns), 0.0);
    const std::int64_t keepRows = std::min(rows, m_rows);
    const std::int64_t keepColumns = std::min(columns, m_columns);
    for (std::int64_t r = 0; r < keepRows; ++r) {
        const auto from = m_cells.begin() + r * m_columns;
        std::copy(from, from + keepColumns, cells.begin() + r * columns);
    }
    m_cells.swap(cells);
    m_rows = rows;
    m_columns = columns;
}

void ProjectionTable::throwOutOfBounds(std::int64_t row, std::int64_t column) const
{
    throw OutOfBoundsException(QStringLiteral("Projection cell [%1, %2] is outside rows 0 to %3 and columns 0 to %4")
                                   .arg(row)
                                   .arg(column)
                                   .arg(m_rows - 1)
                                   .arg(m_columns - 1));
}

void ProjectionTable::throwNotFinite(std::int64_t row, std::int64_t column, double v)
{
    throw AmountRangeException(
        QStringLiteral("Projection cell [%1, %2] cannot hold %3").arg(row).arg(column).arg(v, 0, 'g', 17));
}

} // namespace calc
