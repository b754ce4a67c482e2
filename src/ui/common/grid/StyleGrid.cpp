/*
 * Puts a 1-based, column-first interface over a grid control that counts from 0 and takes the row
 * first. Indexes going down pass through controlIndex, while the raise methods add 1 and swap the
 * order before calling the window's handlers, which may be unset. Row objects are cached in
 * StyleGridRows until the structure changes; cell and column handles are made anew for each call.
 */
#include "ui/common/grid/StyleGrid.h"

#include "platform/Exceptions.h"

namespace DataView_StyleGrid_Bridge {

StyleGrid::StyleGrid(QWidget* parent)
    : DataView(parent)
{
}

StyleGrid::~StyleGrid() = default;

void StyleGrid::setRows(std::int64_t count)
{
    // The clamp keeps a 64-bit count within int: -5 gives 0 rows, and a count above INT_MAX gives
    // INT_MAX.
    setListCount(static_cast<int>(std::clamp<std::int64_t>(count, 0, INT_MAX)));
    StyleGridRows.clear();
}

void StyleGrid::setCols(std::int64_t count)
{
    setColumnCount(static_cast<int>(std::clamp<std::int64_t>(count, 0, INT_MAX)));
}

void StyleGrid::AppendRow(const StyleGridRowPtr& row)
{
    AddRow(QString());
    if (!row)
        throw NilObjectException(QStringLiteral("No row object to append."));
    // LastIndex is the 0-based row just added, so the first row of an empty grid gives 0 and is
    // bound as row 1. Binding precedes UpdateCells, which pushes the values to the bound row.
    row->setRow(LastIndex() + 1);
    row->UpdateCells();
}

void StyleGrid::AppendRow(const QString& text)
{
    AddRow(text);
}

void StyleGrid::InsertRow(std::int64_t index, const StyleGridRowPtr& row)
{
    // What is being typed goes into its own cell before the rows shift.
    endEdit(true);
    DataView::InsertRow(controlIndex(index), QString(), -1);
    if (!row)
        throw NilObjectException(QStringLiteral("No row object to insert."));
    row->setRow(LastIndex() + 1);
    row->UpdateCells();
}

void StyleGrid::InsertRow(std::int64_t index, const QString& text)
{
    endEdit(true);
    DataView::InsertRow(controlIndex(index), text, -1);
}

void StyleGrid::removerow(std::int64_t index)
{
    endEdit(true);
    // The DataView qualifier is essential: a plain RemoveRow would call this class's override,
    // which calls removerow again without end.
    DataView::RemoveRow(controlIndex(index));
}

// As an override, this also receives calls made through a DataView pointer, so those count rows
// from 1 too.
void StyleGrid::RemoveRow(int row)
{
    removerow(row);
}

void StyleGrid::setRowHeight(int row, int height)
{
    DataView::setRowHeight(controlIndex(row), height);
}

StyleGridRowPtr StyleGrid::Row(std::int64_t index)
{
    // The same index yields the same object until the cache is cleared. The index is not compared
    // with the row count.
    auto it = StyleGridRows.find(index);
    if (it != StyleGridRows.end())
        return it->second;
    auto row = std::make_shared<StyleGridRow>(this, index);
    StyleGridRows.emplace(index, row);
    return row;
}

QString StyleGrid::CellText(std::int64_t column, std::int64_t row) const
{
    return Cell(controlIndex(row), controlIndex(column));
}

void StyleGrid::setCellText(std::int64_t column, std::int64_t row, const QString& text)
{
    setCell(controlIndex(row), controlIndex(column), text);
}

StyleGridCellPtr StyleGrid::gCell(std::int64_t column, std::int64_t row)
{
    // Two calls for one cell return different objects, so compare handles by position, not by
    // pointer.
    return std::make_shared<StyleGridCell>(this, row, column);
}

StyleGridCellPtr StyleGrid::GetDefaultCell()
{
    auto cell = std::make_shared<StyleGridCell>();
    // Only the grid is set here; the handle is given no row or column.
    cell->View = WeakGrid(this);
    return cell;
}

void StyleGrid::DrawCell(std::int64_t column, std::int64_t row)
{
    InvalidateCell(controlIndex(row), controlIndex(column));
}

StyleGridColumnPtr StyleGrid::gColumn(std::int64_t index)
{
    return std::make_shared<StyleGridColumn>(this, index);
}

void StyleGrid::InsertCol(std::int64_t index, const QString& heading)
{
    InsertColumn(controlIndex(index), heading);
}

StyleGridSelectionPtr StyleGrid::Selection()
{
    // Made on first use, then shared by later callers.
    if (!mSelection)
        mSelection = std::make_shared<StyleGridSelection>(this);
    return mSelection;
}

StyleGridStylePtr StyleGrid::GetDefaultStyle()
{
    auto style = std::make_shared<StyleGridStyle>();
    style->BackColor = settings().BackgroundColor;
    style->FontBold = settings().Bold;
    style->FontSize = settings().TextSize;
    style->TextColor = settings().TextColor;
    style->View = WeakGrid(this);
    return style;
}

double StyleGrid::GetMeasure(GridMeasure measure) const
{
    // Only the width is measured; another measure gives 0.
    return measure == GridMeasure::Width ? width() : 0.0;
}

// ---- control events taken over

void StyleGrid::raiseOpen()
{
    setColumnCount(ColumnCount());
    setListCount(ListCount());
    // FreezeCols is applied here, ahead of onOpen, so it has to be set before the grid opens to
    // count for this lock.
    LockColumns(static_cast<int>(std::clamp<std::int64_t>(FreezeCols, 0, INT_MAX)));
    if (onOpen)
        onOpen();
}

void StyleGrid::raiseCellAction(int row, int column)
{
    const QRect box = RectFromCell(row, column);
    // The position is the cell's box as RectFromCell gives it, whereas raiseCellClick converts it
    // to screen coordinates.
    if (onCellAction)
        onCellAction(gCell(column + 1, row + 1), column + 1, row + 1, box.left(), box.bottom());
}

bool StyleGrid::raiseCellClick(int row, int column, int, int)
{
    // Only popup-menu cells turn a click into onCellAction.
    if (CellType(row, column) != piDogDataView::CellTypes::PopupMenu)
        return false;
    // The screen position of the cell's bottom-left corner, where the window can open its menu.
    const QPoint screen = viewport()->mapToGlobal(RectFromCell(row, column).bottomLeft());
    if (onCellAction)
        onCellAction(gCell(column + 1, row + 1), column + 1, row + 1, screen.x(), screen.y());
    return false;
}

bool StyleGrid::raiseCellDoubleClick(int row, int column)
{
    // The pointer position is not passed on; handlers receive 0, 0.
    if (onCellDblClick)
        onCellDblClick(column + 1, row + 1, 0, 0);
    return false;
}

bool StyleGrid::raiseHeaderPressed(int column)
{
    if (onColumnHeaderClick)
        onColumnHeaderClick(column + 1);
    return true;
}

bool StyleGrid::raiseKeyDown(const QString& key)
{
    if (!onKeyDown)
        return false;
    // The control names keys without text by a code of their own; an empty text is 0.
    const std::int64_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    // Only the first UTF-16 unit of the key text is used, so "A" arrives as 65.
    return onKeyDown(code, 0, 0);
}

bool StyleGrid::raiseMouseDown(int x, int y, bool contextual)
{
    // Without a handler the answer is false.
    return onMouseDown && onMouseDown(x, y, contextual);
}

bool StyleGrid::raisePaintOverlayLayer(QPainter&)
{
    // The first paint announces the control, once. Created is set even when no handler is
    // installed, so one added later is not called unless Created is reset.
    if (!Created) {
        if (onControlCreated)
            onControlCreated();
        Created = true;
    }
    return false;
}

void StyleGrid::raiseSelectionChanged()
{
    if (onSelectionChanged)
        onSelectionChanged();
}

} // namespace DataView_StyleGrid_Bridge
