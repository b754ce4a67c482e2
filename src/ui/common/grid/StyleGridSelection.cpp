/*
 * Answers questions about the grid's selection from its cell list or its row list, depending on
 * the selection mode, and turns the 0-based indexes found there into 1-based ones. Nothing is held
 * between calls, so a result goes stale when the selection changes.
 */
#include "ui/common/grid/StyleGridSelection.h"

#include "ui/common/grid/StyleGrid.h"

#include <algorithm>

namespace DataView_StyleGrid_Bridge {

std::int64_t StyleGridSelection::extreme(Part part, bool last) const
{
    const StyleGrid& grid = View.resolve();
    if (grid.CellSelectionMode()) {
        const auto cells = grid.SelectedCells();
        if (cells.empty())
            return -1;
        int best = part == Part::Row ? cells.front().first : cells.front().second;
        for (const auto& [r, c] : cells) {
            const int v = part == Part::Row ? r : c;
            best = last ? std::max(best, v) : std::min(best, v);
        }
        return best + 1;
    }
    // A selected row spans the full width, so in row mode the answer comes from the column count,
    // whichever rows are selected.
    if (part == Part::Column)
        return last ? grid.ColumnCount() : 1;
    const auto rows = grid.SelectedRows();
    if (rows.empty())
        return -1;
    // Takes the ends without a search, which relies on SelectedRows being in ascending order.
    return (last ? rows.back() : rows.front()) + 1;
}

std::int64_t StyleGridSelection::FirstSelectedColumn() const
{
    return extreme(Part::Column, false);
}

std::int64_t StyleGridSelection::FirstSelectedRow() const
{
    return extreme(Part::Row, false);
}

std::int64_t StyleGridSelection::LastSelectedColumn() const
{
    return extreme(Part::Column, true);
}

std::int64_t StyleGridSelection::LastSelectedRow() const
{
    return extreme(Part::Row, true);
}

std::int64_t StyleGridSelection::SelectedRow(std::int64_t n) const
{
    const StyleGrid& grid = View.resolve();
    std::vector<int> rows;
    if (grid.CellSelectionMode()) {
        for (const auto& [r, c] : grid.SelectedCells())
            rows.push_back(r);
        // Several cells of one row count once, and unique only drops equal neighbours, so the sort
        // comes first: cells in rows 4, 2 and 4 give 2 and 4, and n = 2 returns 5.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    } else {
        rows = grid.SelectedRows();
    }
    if (n < 1 || n > static_cast<std::int64_t>(rows.size()))
        return -1;
    return rows[static_cast<std::size_t>(n - 1)] + 1;
}

void StyleGridSelection::Set(std::int64_t row, std::int64_t column)
{
    StyleGrid& grid = View.resolve();
    grid.ClearSelections();
    // Through the current cell, so that the keyboard goes on from the selected cell.
    grid.setCurrentCell(controlIndex(row), controlIndex(column));
}

} // namespace DataView_StyleGrid_Bridge
