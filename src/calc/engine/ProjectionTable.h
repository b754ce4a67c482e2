#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace calc {

// The projection table `sVal`: Doubles addressed [row, column], both from 0 up
// to an upper bound (an upper bound of -1 means none). A fresh or resized
// table holds 0 wherever nothing was written. Reading or writing outside the
// bounds raises OutOfBoundsException; nothing is ever read or written there.
// Every cell holds a finite number: writing an infinity or a NaN raises
// AmountRangeException and leaves the cell as it was.
class ProjectionTable
{
public:
    ProjectionTable() = default;

    // Empties the table: no rows and no columns.
    void clear();
    // Resizes to rows 0..lastRow and columns 0..lastColumn. Values of cells
    // inside both the old and the new bounds are kept; new cells hold 0. A
    // negative bound leaves that dimension empty.
    void resize(std::int64_t lastRow, std::int64_t lastColumn);

    std::int64_t lastRow() const { return m_rows - 1; }
    std::int64_t lastColumn() const { return m_columns - 1; }
    bool isEmpty() const { return m_rows == 0 || m_columns == 0; }
    bool contains(std::int64_t row, std::int64_t column) const
    {
        return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
    }

    double value(std::int64_t row, std::int64_t column) const { return m_cells[index(row, column)]; }
    void set(std::int64_t row, std::int64_t column, double v)
    {
        const std::size_t i = index(row, column);
        if (!std::isfinite(v)) [[unlikely]]
            throwNotFinite(row, column, v);
        m_cells[i] = v;
    }
    // The same for a cell the caller has found inside the table (contains).
    double valueInside(std::int64_t row, std::int64_t column) const
    {
        return m_cells[static_cast<std::size_t>(row * m_columns + column)];
    }
    void setInside(std::int64_t row, std::int64_t column, double v)
    {
        if (!std::isfinite(v)) [[unlikely]]
            throwNotFinite(row, column, v);
        m_cells[static_cast<std::size_t>(row * m_columns + column)] = v;
    }

private:
    std::size_t index(std::int64_t row, std::int64_t column) const
    {
        if (!contains(row, column))
            throwOutOfBounds(row, column);
        return static_cast<std::size_t>(row * m_columns + column);
    }
    [[noreturn]] void throwOutOfBounds(std::int64_t row, std::int64_t column) const;
    [[noreturn]] static void throwNotFinite(std::int64_t row, std::int64_t column, double v);

    std::int64_t m_rows = 0;
    std::int64_t m_columns = 0;
    std::vector<double> m_cells;
};

} // namespace calc
