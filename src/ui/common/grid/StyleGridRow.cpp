/*
 * A row object works through one cell handle per column: the row number is copied into the
 * handles, and while it is below 0 they hold what is written instead of sending it. UpdateCells
 * later replays the held values into the grid. Columns added to the grid after construction get no
 * handle.
 */
#include "ui/common/grid/StyleGridRow.h"

#include "platform/Exceptions.h"
#include "ui/common/grid/StyleGrid.h"

namespace DataView_StyleGrid_Bridge {

StyleGridRow::StyleGridRow(StyleGrid* grid)
{
    makeCells(grid);
}

StyleGridRow::StyleGridRow(StyleGrid* grid, std::int64_t row)
{
    setRow(row);
    makeCells(grid);
}

void StyleGridRow::makeCells(StyleGrid* grid)
{
    View = WeakGrid(grid);
    for (std::int64_t c = 1; grid && c <= grid->ColumnCount(); ++c)
        Cells.push_back(std::make_shared<StyleGridCell>(grid, mRow, c));
}

void StyleGridRow::setRow(std::int64_t row)
{
    mRow = row;
    for (const StyleGridCellPtr& cell : Cells)
        cell->Row = row;
}

StyleGridCellPtr StyleGridRow::WritableCell(std::int64_t column)
{
    if (column < 1 || column > static_cast<std::int64_t>(Cells.size()))
        throw OutOfBoundsException(QStringLiteral("The row has no cell for column %1.").arg(column));
    return Cells[static_cast<std::size_t>(column - 1)];
}

StyleGridCellPtr StyleGridRow::RecreateCell(std::int64_t column, CellFactoryType kind)
{
    StyleGridCellPtr cell = WritableCell(column);
    cell->setImage(nullptr);
    cell->setStyle(nullptr);
    cell->setFactoryType(kind);
    cell->setEnabled(true);
    cell->setChecked(false);
    // Even an empty text counts as written, so the next UpdateView of a bound cell clears its
    // text.
    cell->setText(QString());
    return cell;
}

void StyleGridRow::Recreate()
{
    // Detaching comes first: with the row still bound, the blank values would be written into the
    // grid.
    setRow(-1);
    for (std::int64_t c = 1; c <= static_cast<std::int64_t>(Cells.size()); ++c)
        RecreateCell(c, CellFactoryType::Inherit);
}

void StyleGridRow::UpdateCells()
{
    for (const StyleGridCellPtr& cell : Cells) {
        cell->Row = mRow;
        cell->UpdateView();
    }
}

void StyleGridRow::setCellColSpan(std::int64_t column, std::int64_t span)
{
    // The span is not held in the handles, so UpdateCells does not repeat it.
    StyleGrid& grid = View.resolve();
    grid.setColumnSpan(
        controlIndex(mRow), controlIndex(column), static_cast<int>(std::clamp<std::int64_t>(span, 0, 1 << 20)));
}

} // namespace DataView_StyleGrid_Bridge
