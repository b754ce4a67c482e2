#pragma once

#include "ui/common/grid/StyleGridCell.h"

#include <vector>

namespace DataView_StyleGrid_Bridge {

// One grid row as an object with a cell handle per column. Made detached (no
// row yet), it holds what the window writes until StyleGrid::AppendRow or
// InsertRow binds it and pushes the values; made for a row index, its cells
// read and write that row at once.
class StyleGridRow
{
public:
    // A detached row object with one detached handle per column the grid has now.
    explicit StyleGridRow(StyleGrid* grid);
    // A row object bound to the 1-based row.
    StyleGridRow(StyleGrid* grid, std::int64_t row);
    virtual ~StyleGridRow() = default;

    std::int64_t Row() const { return mRow; }
    // Stores the index in the object and in every cell handle; sends nothing to the grid.
    void setRow(std::int64_t row);

    // The held cell handle of the 1-based column (the same object every time);
    // OutOfBoundsException for a column without a handle.
    virtual StyleGridCellPtr WritableCell(std::int64_t column);
    virtual StyleGridCellPtr MakeCellExtended(std::int64_t column) { return WritableCell(column); }
    // Resets the column's handle to a blank cell of the kind.
    virtual StyleGridCellPtr RecreateCell(std::int64_t column, CellFactoryType kind);
    // Detaches the object and blanks every handle; the grid row keeps its contents.
    virtual void Recreate();
    // Binds every handle to the row and pushes its held values into the grid.
    virtual void UpdateCells();
    // Makes the cell at this row and the column span that many columns, at once.
    virtual void setCellColSpan(std::int64_t column, std::int64_t span);

    std::vector<StyleGridCellPtr> Cells;
    WeakGrid View;

private:
    void makeCells(StyleGrid* grid);

    std::int64_t mRow = -1;
};
using StyleGridRowPtr = std::shared_ptr<StyleGridRow>;

} // namespace DataView_StyleGrid_Bridge
