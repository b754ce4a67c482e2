#pragma once

#include "platform/widgets/grid/DataView.h"
#include "ui/common/grid/StyleGridCell.h"
#include "ui/common/grid/StyleGridColumn.h"
#include "ui/common/grid/StyleGridRow.h"
#include "ui/common/grid/StyleGridSelection.h"

#include <map>

namespace DataView_StyleGrid_Bridge {

// The grid the program's windows show their tables in. Its own operations
// count rows and columns from 1 and take the column before the row; the grid
// control's operations it inherits stay 0-based, row first, except RemoveRow
// and the row-height setter, which this grid takes over with 1-based rows.
class StyleGrid : public piDogDataView::DataView
{
    Q_OBJECT

public:
    explicit StyleGrid(QWidget* parent = nullptr);
    ~StyleGrid() override;

    // ---- counts
    std::int64_t Rows() const { return ListCount(); }
    // Sets the row count and empties the row-object cache.
    void setRows(std::int64_t count);
    std::int64_t Cols() const { return ColumnCount(); }
    void setCols(std::int64_t count);

    // ---- rows
    // Adds a grid row, binds the row object to it and pushes its cells' values.
    // NilObjectException for no row object (the new row stays, empty).
    void AppendRow(const StyleGridRowPtr& row);
    void AppendRow(const QString& text);
    void InsertRow(std::int64_t index, const StyleGridRowPtr& row);
    void InsertRow(std::int64_t index, const QString& text);
    void removerow(std::int64_t index);
    // 1-based on a style grid.
    void RemoveRow(int row) override;
    void setRowHeight(int row, int height) override;
    // The cached row object for the 1-based index, made on first use.
    StyleGridRowPtr Row(std::int64_t index);

    // ---- cells
    QString CellText(std::int64_t column, std::int64_t row) const;
    void setCellText(std::int64_t column, std::int64_t row, const QString& text);
    StyleGridCellPtr gCell(std::int64_t column, std::int64_t row);
    StyleGridCellPtr WritableCell(std::int64_t column, std::int64_t row) { return gCell(column, row); }
    // A detached handle whose grid is set.
    StyleGridCellPtr GetDefaultCell();
    void DrawCell(std::int64_t column, std::int64_t row);

    // ---- columns
    StyleGridColumnPtr gColumn(std::int64_t index);
    // Inserts a column so that it becomes the 1-based column index.
    void InsertCol(std::int64_t index, const QString& heading);

    // ---- other
    StyleGridSelectionPtr Selection();
    StyleGridStylePtr GetDefaultStyle();
    double GetMeasure(GridMeasure measure) const;
    Color SelectionColor() const { return settings().ListHighlightColor; }
    // Accepted and ignored.
    void setSelectionColor(Color) { }

    // ---- stored settings (the windows' layouts set them; nothing reads most of them)
    bool AreaSelection = false;
    Color CellEvenColor = 0xFFFFFF;
    Color CellOddColor = 0xFFFFFF;
    bool Created = false;
    std::int64_t FreezeCols = 0;
    Color GridlineCOlor = 0x666666;
    bool HasCellGridlineColor = false;
    bool HasHeader = false;
    bool HasInactiveSelectionColor = false;
    bool HasSelectedTextColor = false;
    bool HasSelectionColor = false;
    bool HorizontalGrid = false;
    Color InactiveSelectionColor = 0xBBBBBB;
    bool LockDrawing = false;
    bool PopupMenuCellFullSensitivity = false;
    Color SelectedTextColor = 0x000000;
    bool SelectEntireRow = false;
    bool VerticalGrid = false;
    std::map<std::int64_t, StyleGridRowPtr> StyleGridRows;

    // ---- the grid's own events (1-based, column first)
    std::function<void(
        const StyleGridCellPtr& cell, std::int64_t column, std::int64_t row, std::int64_t x, std::int64_t y)>
        onCellAction;
    std::function<void(std::int64_t column, std::int64_t row, std::int64_t x, std::int64_t y)> onCellDblClick;
    std::function<void(std::int64_t column)> onColumnHeaderClick;
    std::function<void()> onControlCreated;
    std::function<bool(std::int64_t key, std::int64_t, std::int64_t)> onKeyDown;
    std::function<bool(std::int64_t x, std::int64_t y, bool contextual)> onMouseDown;
    std::function<void()> onOpen;
    std::function<void()> onSelectionChanged;

protected:
    // Row objects bound by index go stale when rows or columns are rebuilt.
    void structureChanged() override { StyleGridRows.clear(); }
    void raiseOpen() override;
    bool raiseCellClick(int row, int column, int x, int y) override;
    bool raiseCellDoubleClick(int row, int column) override;
    void raiseCellAction(int row, int column) override;
    bool raiseHeaderPressed(int column) override;
    bool raiseKeyDown(const QString& key) override;
    bool raiseMouseDown(int x, int y, bool contextual) override;
    bool raisePaintOverlayLayer(QPainter& g) override;
    void raiseSelectionChanged() override;

private:
    StyleGridSelectionPtr mSelection;
};

} // namespace DataView_StyleGrid_Bridge
