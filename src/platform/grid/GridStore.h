#pragma once

#include "platform/grid/GridTypes.h"

#include <QFont>
#include <QHash>

#include <functional>
#include <set>
#include <utility>

namespace piDogDataView {

// The grid control's data: rows of cells, column definitions, grid-wide
// settings and the selection, without any widget. Indexes are 0-based and
// every cell operation takes the row first. Reads outside the grid give the
// default value and writes outside it do nothing: nothing here asserts.
class GridStore
{
public:
    GridStore();
    virtual ~GridStore() = default;
    GridStore(const GridStore&) = delete;
    GridStore& operator=(const GridStore&) = delete;

    // What a change touched: the painted view relays out for Layout, repaints for Content.
    enum class Change
    {
        Content,
        Layout,
        Selection,
        SelectionCleared, // every selection was cleared
    };

    // ---- rows
    int ListCount() const { return static_cast<int>(m_rows.size()); }
    void setListCount(int count);
    // Appends a row whose cells take the values from column 0 on.
    void AddRow(const std::vector<Variant>& values);
    void AddRow(const QString& firstCell);
    void AddRow();
    // The index of the row added or inserted last; -1 before any.
    int LastIndex() const { return m_lastIndex; }
    // Inserts a row at position (clamped into 0..ListCount) with text in its first cell.
    void InsertRow(int position, const QString& text, int indent = -1);
    virtual void RemoveRow(int row);
    // Moves the row, with its cells, height, flags, tag and selection, so that
    // it stands at position `to` (counted after it was taken out).
    void moveRow(int from, int to);
    void DeleteAllRows();

    int RowHeight(int row) const;
    virtual void setRowHeight(int row, int height);
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    bool RowBold(int row) const;
    void setRowBold(int row, bool bold);
    Variant RowTag(int row) const;
    void setRowTag(int row, const Variant& tag);
    QImage RowPicture(int row) const;
    void setRowPicture(int row, const QImage& picture);

    // ---- columns
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    void setColumnCount(int count);
    // Adds a column from the column defaults; returns its index.
    int AddColumn(const QString& widthExpression, const QString& heading, const QString& fieldName);
    // Adds a copy of the column (its heading, width, format, colours, hidden
    // state and the rest; an option list of its own) before position, or at
    // the end for -1 or a position past the last column; returns its index.
    // Every row's cells move with the columns after it.
    int AddColumn(const ListColumn& column, int position);
    // Inserts a column before position (clamped); every row's cells move with it.
    void InsertColumn(int position, const QString& heading);
    void RemoveColumn(int column);
    // The column's definition; nullptr outside the grid. Call ColumnsChanged after editing it.
    ListColumn* Column(int column);
    const ListColumn* Column(int column) const;
    void ColumnsChanged() { notify(Change::Layout); }
    // Defaults given to columns made by AddColumn and setColumnCount.
    ListColumn& ColumnDefaults() { return m_columnDefaults; }
    int ColumnByFieldName(const QString& fieldName) const;
    // Tab-separated headings, the stored form of a grid's initial headings.
    void setHeadings(const QString& tabSeparated);

    int ColumnType(int column) const;
    void setColumnType(int column, int type);
    int ColumnAlignment(int column) const;
    void setColumnAlignment(int column, int alignment);
    QString ColumnFormatString(int column) const;
    void setColumnFormatString(int column, const QString& format);
    OptionListPtr ColumnOptionList(int column) const;
    void setColumnOptionList(int column, OptionListPtr options);
    QString ColumnWidths() const;
    // Comma-separated width expressions, one per column from column 0.
    void setColumnWidths(const QString& expressions);

    // The values of one column, row 0 first; nil entries for a column outside the grid.
    std::vector<Variant> ColumnData(int column) const;
    // Writes element k into row k; cells in rows beyond the array are emptied.
    void setColumnData(int column, const std::vector<Variant>& values);

    // ---- cells
    // The cell's text as shown (a value through its format string); CellValue gives the value itself.
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Stores a value; the cell shows it through its format string.
    void setCellValue(int row, int column, const Variant& value);
    Variant CellValue(int row, int column, const Variant& defaultValue = Variant()) const;
    // The cell's own type, or its column's when it has none of its own.
    int CellType(int row, int column) const;
    void setCellType(int row, int column, int type);
    int CellState(int row, int column) const;
    void setCellState(int row, int column, int state);
    bool CellCheck(int row, int column) const { return CellState(row, column) == CheckStates::Checked; }
    void setCellCheck(int row, int column, bool checked);
    bool CellCheckEnabled(int row, int column) const;
    void setCellCheckEnabled(int row, int column, bool enabled);
    // The cell's alignment, or its column's when it has none of its own.
    int CellAlignment(int row, int column) const;
    void setCellAlignment(int row, int column, int alignment);
    QImage CellPicture(int row, int column) const;
    void setCellPicture(int row, int column, const QImage& picture);
    Color CellBackgroundColor(int row, int column) const;
    void setCellBackgroundColor(int row, int column, Color color);
    Color CellTextColor(int row, int column) const;
    void setCellTextColor(int row, int column, Color color);
    bool CellBold(int row, int column) const;
    void setCellBold(int row, int column, bool bold);
    int CellTextSize(int row, int column) const;
    void setCellTextSize(int row, int column, int size);
    QString CellFont(int row, int column) const;
    void setCellFont(int row, int column, const QString& font);
    // The cell's own display pattern once one is set, an empty one included
    // (the value shown plainly); before that the column's.
    QString CellFormatString(int row, int column) const;
    void setCellFormatString(int row, int column, const QString& format);
    QString CellHelpTag(int row, int column) const;
    void setCellHelpTag(int row, int column, const QString& tag);
    OptionListPtr CellOptionList(int row, int column) const;
    void setCellOptionList(int row, int column, OptionListPtr options);
    int ColumnSpan(int row, int column) const;
    // A span of 1 or less removes the span.
    void setColumnSpan(int row, int column, int span);
    // What the cell shows: its text, or its value through its format string (the program's display masks).
    QString DisplayText(int row, int column) const;
    // Whether the cell or its row sets a font, size or boldness of its own.
    bool hasOwnFont(int row, int column) const;
    // The font the cell is drawn in (72-dpi sizes as pixels).
    QFont CellQFont(int row, int column) const;
    // The height the cell's text needs when wrapped at width (-1: the column's width).
    int CellTextHeight(int row, int column, int width) const;

    // ---- selection
    bool CellSelectionMode() const { return m_cellSelectionMode; }
    void setCellSelectionMode(bool cells);
    // The selected cells as (row, column) pairs, row by row.
    std::vector<std::pair<int, int>> SelectedCells() const;
    // The selected rows, ascending; a hidden row is never among them.
    std::vector<int> SelectedRows() const;
    void ClearSelections();
    bool Selected(int row, int column) const;
    void setSelected(int row, int column, bool selected);
    bool RowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    // The first selected row, -1 when none; writing selects that row alone.
    int ListIndex() const;
    void setListIndex(int row);
    void selectAllCells();

    // ---- layout (points, unzoomed)
    // Works out every column's WidthActual for a grid of the given width.
    void computeColumnWidths(double availableWidth);
    int columnLeft(int column) const;
    int totalColumnsWidth() const;
    int rowTop(int row) const;
    int effectiveRowHeight(int row) const;
    int totalRowsHeight() const;
    // The row at y (from the top of row 0), -1 past the last row.
    int rowAt(int y) const;
    // The column at x (from the left of column 0), -1 past the last column.
    int columnAt(int x) const;
    // The heading row's height: the fixed HeaderHeight, or with
    // AutomaticHeaderHeight at least as tall as the tallest shown heading.
    int headerHeight() const;
    QFont gridFont() const;
    QFont headingFont(int column) const;
    // The heading's look: its own where it has one, else the grid's.
    Color headingBackground(int column) const;
    Color headingTextColor(int column) const;
    // Qt alignment and wrap flags for drawing the heading's text.
    int headingTextFlags(int column) const;
    // Whether the column is shown (it exists and is not hidden).
    bool columnShown(int column) const;

    GridSettings& settings() { return m_settings; }
    const GridSettings& settings() const { return m_settings; }
    // Call after changing settings() so that the view follows.
    void settingsChanged() { notify(Change::Layout); }

protected:
    // Told after every change; the painted view relays out or repaints.
    virtual void gridChanged(Change) { }
    // Told when all rows are replaced (DeleteAllRows, setListCount) or the
    // columns change, before gridChanged.
    virtual void structureChanged() { }

private:
    bool validRow(int row) const { return row >= 0 && row < ListCount(); }
    bool validCell(int row, int column) const { return validRow(row) && column >= 0 && column < ColumnCount(); }
    const CellData* cellAt(int row, int column) const;
    CellData* writableCell(int row, int column);
    // Applies `write` to the cell, made for it unless the write stores what
    // the cell reads anyway; false outside the grid.
    template <class Write> bool writeCell(int row, int column, bool writesDefault, Write&& write);
    RowData* writableRow(int row);
    void notify(Change change);
    void shiftSelectionRows(int from, int by);
    void insertColumnAt(int position, ListColumn column);
    int widthFromExpression(const QString& expression, double available, int fallback) const;

    std::vector<RowData> m_rows;
    // The emptied cell storage of the rows DeleteAllRows took away, for the
    // rows added next: a grid refilled after every projection allocates its
    // rows' cells once.
    std::vector<std::vector<CellData>> m_spareCells;
    std::vector<ListColumn> m_columns;
    ListColumn m_columnDefaults;
    GridSettings m_settings;
    int m_lastIndex = -1;
    bool m_cellSelectionMode = false;
    std::set<std::pair<int, int>> m_selectedCells;
    std::set<int> m_selectedRows;
    mutable std::vector<int> m_rowTops; // row tops plus the total; empty when stale
    mutable int m_headerHeight = -1; // the tallest heading's height; -1 when stale
    // What a heading's font is made of: headingFont builds the font from
    // these alone.
    struct HeadingFontParts
    {
        QString family;
        int pixelSize;
        bool bold;
        bool operator==(const HeadingFontParts&) const = default;
    };
    HeadingFontParts headingFontParts(const QString& family, int column) const;
    QString headingFamily() const;
    static QFont fontOf(const HeadingFontParts& parts);
    // A heading as it is measured: its height follows from these alone, so
    // the heights measured are shared by every grid of the thread (see
    // headingHeight): a layout rebuilt, or a window of the same grid opened
    // again, measures none of its headings again. The key holds the font's
    // parts, not the font, so that a heading measured before is found
    // without making a font.
    struct HeadingKey
    {
        HeadingFontParts font;
        int flags;
        int width;
        QString text;
        bool operator==(const HeadingKey&) const = default;
    };
    friend size_t qHash(const HeadingKey& key, size_t seed) noexcept
    {
        return qHashMulti(seed, key.font.family, key.font.pixelSize, key.font.bold, key.flags, key.width, key.text);
    }
    int tallestHeading() const;
    int headingHeight(const QString& family, int column, int width) const;
};

} // namespace piDogDataView
