/*
 * Keeps the rows, columns, cells and selection of a list grid, and works out the texts, fonts,
 * colours, widths and heights needed to show it. Cell setters go through writeCell, and cell
 * getters through cellAt, which hands out a shared blank cell where a row stores none; a property
 * the cell leaves unset then falls back to its column, its row or the grid's settings. Changes are
 * announced through notify, and a layout change also drops the cached row tops and header height,
 * which are rebuilt when next asked for. Column positions and hit tests read WidthActual, so
 * computeColumnWidths has to run after the columns, their width expressions or the available width
 * change.
 */
#include "platform/grid/GridStore.h"

#include "platform/NumberFormat.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace piDogDataView {

namespace {

// The text a value shows without a format string.
QString plainText(const Variant& value)
{
    // Fifteen significant digits hide the rounding noise of binary fractions: the sum of 0.1 and
    // 0.2 shows as 0.3, not 0.30000000000000004. Very large or small numbers come out in exponent
    // form, so 1e15 shows as 1e+15.
    switch (value.kind()) {
    case Variant::Kind::Double:
    case Variant::Kind::Single:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

// One blank cell stands in for those a row does not store. It is handed out by const reference, so
// no caller can write a value into it that would then appear in other empty places.
const CellData& emptyCell()
{
    static const CellData cell;
    return cell;
}

// Many cells have no look object at all, so readers get a shared default look instead of testing
// for null. The reference is valid until the cell's look is replaced.
const CellLook& lookOf(const CellData& cell)
{
    static const CellLook plain;
    return cell.look ? *cell.look : plain;
}

// The cell's own look to change: made on the first change, and copied first
// while a copy of the cell shares it.
CellLook& writableLook(CellData& cell)
{
    // The new look is built from the old one before the pointer is assigned, so the source is
    // still alive while it is copied. A cell that alone owns its look is changed in place.
    if (!cell.look || cell.look.use_count() > 1)
        cell.look = std::make_shared<CellLook>(lookOf(cell));
    return *cell.look;
}

} // namespace

// An index outside the entries, such as -1, means that nothing is chosen and gives an empty text.
QString OptionList::selectedText() const
{
    return Index >= 0 && Index < Entries.size() ? Entries.at(Index) : QString();
}

// Tags are checked against their own length, since there may be fewer tags than entries: with
// three entries and one tag, index 2 has a text but gives a nil tag.
Variant OptionList::selectedTag() const
{
    return Index >= 0 && Index < static_cast<int>(Tags.size()) ? Tags[static_cast<std::size_t>(Index)] : Variant();
}

// Maps font names used in a design to families commonly present on Linux. Liberation Sans has the
// same character widths as Arial and Helvetica, so texts keep their line breaks. A name without a
// mapping passes through trimmed, and Qt's font matching finds a substitute if it is not
// installed.
QString installedFontFamily(const QString& designName)
{
    const QString name = designName.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Helvetica"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (name.compare(QLatin1String("Verdana"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans");
    return name;
}

GridStore::GridStore()
{
    // New columns start from m_columnDefaults, which takes the default width here, once. A later
    // change of DefaultColumnWidth still reaches columns whose expression is empty, because
    // computeColumnWidths reads the setting itself.
    m_columnDefaults.WidthExpression = m_settings.DefaultColumnWidth;
}

// Pass Layout for a change that can move or resize rows or the header, since the other kinds leave
// the cached measurements in place.
void GridStore::notify(Change change)
{
    // The caches go before gridChanged runs, so a handler that asks for rowTop or headerHeight at
    // once gets fresh numbers. An empty table and a height of -1 both mean not yet measured.
    if (change == Change::Layout) {
        m_rowTops.clear();
        m_headerHeight = -1;
    }
    gridChanged(change);
}

// ---- rows

void GridStore::setListCount(int count)
{
    count = std::max(0, count);
    if (count == ListCount())
        return;
    // Selected places beyond the new end are dropped, or they would name rows that do not exist
    // and come back as selected when the grid grows again. With count 3, rows 3 and up go.
    if (count < ListCount()) {
        std::erase_if(m_selectedRows, [count](int r) { return r >= count; });
        std::erase_if(m_selectedCells, [count](const auto& c) { return c.first >= count; });
    }
    m_rows.resize(static_cast<std::size_t>(count));
    // Growing leaves the last index alone; shrinking pulls it back to the last remaining row, and
    // to -1 when no row remains.
    m_lastIndex = std::min(m_lastIndex, count - 1);
    structureChanged();
    notify(Change::Layout);
}

// Appends one row and sorts each value into the cell by column type and kind of value: a Boolean
// in a check box column sets the check mark, a number in a pop-up column with options picks an
// entry, text goes to the cell's text and other non-nil values are kept as they are.
void GridStore::AddRow(const std::vector<Variant>& values)
{
    RowData row;
    // Cell storage left by DeleteAllRows is used again, which saves allocations when a grid is
    // cleared and refilled. The spare lists were emptied before they were put aside, so the resize
    // below makes blank cells.
    if (!m_spareCells.empty()) {
        row.cells = std::move(m_spareCells.back());
        m_spareCells.pop_back();
    }
    // Values beyond the last column are dropped: five values in a grid of three columns store
    // three cells. While the grid has no columns at all, they are all kept and show once columns
    // are added.
    const std::size_t n = std::min(values.size(), m_columns.empty() ? values.size() : m_columns.size());
    row.cells.resize(n);
    for (std::size_t c = 0; c < n; ++c) {
        const Variant& v = values[c];
        CellData& cell = row.cells[c];
        const int type = m_columns.size() > c ? m_columns[c].Type : CellTypes::Inherit;
        if (type == CellTypes::CheckBox && v.kind() == Variant::Kind::Boolean) {
            cell.checkState = v.toBool() ? CheckStates::Checked : CheckStates::Unchecked;
        } else if (type == CellTypes::PopupMenu && v.isNumeric() && m_columns[c].Options) {
            // A pop-up cell takes the index of its entry; it gets its own copy of the column's list.
            auto options = std::make_shared<OptionList>(*m_columns[c].Options);
            // An index outside the list is stored as it is, and the text becomes empty because
            // selectedText checks the range.
            options->Index = v.toInt32();
            cell.text = options->selectedText();
            writableLook(cell).options = std::move(options);
        } else if (v.kind() == Variant::Kind::Text) {
            cell.text = v.toString();
        } else if (!v.isNil()) {
            cell.value = v;
        }
    }
    m_rows.push_back(std::move(row));
    m_lastIndex = ListCount() - 1;
    notify(Change::Layout);
}

void GridStore::AddRow(const QString& firstCell)
{
    AddRow(std::vector<Variant> { Variant(firstCell) });
}

void GridStore::AddRow()
{
    AddRow(std::vector<Variant> {});
}

// The position is clamped, so a large one appends and a negative one inserts at the top. The row
// starts with one cell; further cells are made when they are written. The last parameter has no
// effect.
void GridStore::InsertRow(int position, const QString& text, int)
{
    position = std::clamp(position, 0, ListCount());
    RowData row;
    row.cells.resize(1);
    row.cells[0].text = text;
    m_rows.insert(m_rows.begin() + position, std::move(row));
    // Selected rows at or below the new one move down with their contents: after an insert at 1, a
    // selection of row 2 becomes row 3.
    shiftSelectionRows(position, 1);
    m_lastIndex = position;
    notify(Change::Layout);
}

void GridStore::RemoveRow(int row)
{
    if (!validRow(row))
        return;
    m_rows.erase(m_rows.begin() + row);
    // The removed row leaves the selection before the rows below it are shifted. Otherwise its old
    // entry would stay behind and select the row that moves up into its place.
    m_selectedRows.erase(row);
    std::erase_if(m_selectedCells, [row](const auto& c) { return c.first == row; });
    shiftSelectionRows(row + 1, -1);
    if (m_lastIndex >= ListCount())
        m_lastIndex = ListCount() - 1;
    notify(Change::Layout);
}

// The target is the index the row has after the move: with rows A, B, C, D, moving 0 to 2 gives B,
// C, A, D. The move is a removal followed by an insertion, and the selection follows the same two
// steps so that the other rows keep theirs.
void GridStore::moveRow(int from, int to)
{
    if (!validRow(from))
        return;
    to = std::clamp(to, 0, ListCount() - 1);
    if (to == from)
        return;
    // The moved row's own selection is taken out first and put back at the end, because the shifts
    // in between would otherwise treat it as belonging to a neighbour.
    const bool selected = m_selectedRows.erase(from) > 0;
    std::set<std::pair<int, int>> movedCells;
    for (auto it = m_selectedCells.begin(); it != m_selectedCells.end();) {
        if (it->first == from) {
            movedCells.insert({ to, it->second });
            it = m_selectedCells.erase(it);
        } else {
            ++it;
        }
    }
    RowData row = std::move(m_rows[static_cast<std::size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    // Continuing the move of 0 to 2: a selected C at row 2 becomes 1 here, and the second shift,
    // from row 2 on, leaves it there. A selected D goes from 3 to 2 and back to 3.
    shiftSelectionRows(from + 1, -1);
    m_rows.insert(m_rows.begin() + to, std::move(row));
    shiftSelectionRows(to, 1);
    if (selected)
        m_selectedRows.insert(to);
    m_selectedCells.insert(movedCells.begin(), movedCells.end());
    notify(Change::Layout);
}

void GridStore::DeleteAllRows()
{
    // A grid of many rows keeps no more than a refill's worth.
    constexpr std::size_t kept = 128;
    for (RowData& row : m_rows) {
        if (m_spareCells.size() >= kept)
            break;
        // Clearing destroys the cells, and with them their hold on looks and pictures, while the
        // list's storage stays available for the next AddRow.
        row.cells.clear();
        m_spareCells.push_back(std::move(row.cells));
    }
    m_rows.clear();
    m_selectedRows.clear();
    m_selectedCells.clear();
    m_lastIndex = -1;
    structureChanged();
    notify(Change::Layout);
}

// Moves selected rows and cells at or after the given row by an offset. The sets are rebuilt
// because the keys of a std::set cannot be changed in place. When shifting by -1, the caller has
// already removed the entry at from - 1, or two rows would merge into one.
void GridStore::shiftSelectionRows(int from, int by)
{
    std::set<int> rows;
    for (int r : m_selectedRows)
        rows.insert(r >= from ? r + by : r);
    m_selectedRows = std::move(rows);
    std::set<std::pair<int, int>> cells;
    for (const auto& [r, c] : m_selectedCells)
        cells.insert({ r >= from ? r + by : r, c });
    m_selectedCells = std::move(cells);
}

// Gives null for a row outside the grid, which turns the row setters into no-ops there. The
// pointer does not survive adding or removing rows.
RowData* GridStore::writableRow(int row)
{
    return validRow(row) ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
}

int GridStore::RowHeight(int row) const
{
    if (!validRow(row))
        return 0;
    const int h = m_rows[static_cast<std::size_t>(row)].height;
    // A negative stored height means the row has none of its own and follows the grid's default,
    // even when that changes later. Zero is a real height.
    return h < 0 ? m_settings.DefaultRowHeight : h;
}

void GridStore::setRowHeight(int row, int height)
{
    if (RowData* r = writableRow(row)) {
        r->height = std::max(0, height);
        notify(Change::Layout);
    }
}

bool GridStore::RowHidden(int row) const
{
    return validRow(row) && m_rows[static_cast<std::size_t>(row)].hidden;
}

void GridStore::setRowHidden(int row, bool hidden)
{
    if (RowData* r = writableRow(row)) {
        r->hidden = hidden;
        // A hidden row may not stay selected, and setSelected and setRowSelected refuse to select
        // one. Showing the row again does not bring its selection back.
        if (hidden) {
            m_selectedRows.erase(row);
            std::erase_if(m_selectedCells, [row](const auto& c) { return c.first == row; });
        }
        notify(Change::Layout);
    }
}

bool GridStore::RowBold(int row) const
{
    return validRow(row) && m_rows[static_cast<std::size_t>(row)].bold;
}

void GridStore::setRowBold(int row, bool bold)
{
    if (RowData* r = writableRow(row)) {
        r->bold = bold;
        notify(Change::Content);
    }
}

Variant GridStore::RowTag(int row) const
{
    return validRow(row) ? m_rows[static_cast<std::size_t>(row)].tag : Variant();
}

// A tag takes no part in the layout or the displayed text, so setting it sends no notification.
void GridStore::setRowTag(int row, const Variant& tag)
{
    if (RowData* r = writableRow(row))
        r->tag = tag;
}

QImage GridStore::RowPicture(int row) const
{
    return validRow(row) ? m_rows[static_cast<std::size_t>(row)].picture : QImage();
}

void GridStore::setRowPicture(int row, const QImage& picture)
{
    if (RowData* r = writableRow(row)) {
        r->picture = picture;
        notify(Change::Content);
    }
}

// ---- columns

void GridStore::setColumnCount(int count)
{
    count = std::max(0, count);
    if (count == ColumnCount())
        return;
    // Cells beyond the new last column are cut off in each row; left in place, their old values
    // would reappear when columns are added later. Growing touches no row, as cells that are not
    // stored read as blank.
    if (count < ColumnCount()) {
        for (RowData& row : m_rows)
            if (static_cast<int>(row.cells.size()) > count)
                row.cells.resize(static_cast<std::size_t>(count));
        std::erase_if(m_selectedCells, [count](const auto& c) { return c.second >= count; });
    }
    m_columns.resize(static_cast<std::size_t>(count), m_columnDefaults);
    structureChanged();
    notify(Change::Layout);
}

int GridStore::AddColumn(const QString& widthExpression, const QString& heading, const QString& fieldName)
{
    ListColumn column = m_columnDefaults;
    column.WidthExpression = widthExpression;
    column.Heading = heading;
    column.FieldName = fieldName;
    m_columns.push_back(std::move(column));
    structureChanged();
    notify(Change::Layout);
    return ColumnCount() - 1;
}

// A position that is negative or past the last column appends. Appending leaves the rows alone,
// while inserting has to move their cells. The returned index is where the column ended up.
int GridStore::AddColumn(const ListColumn& column, int position)
{
    ListColumn copy = column;
    // The copy is a column of its own: its option list is not shared.
    if (copy.Options)
        copy.Options = std::make_shared<OptionList>(*copy.Options);
    if (position < 0 || position >= ColumnCount()) {
        m_columns.push_back(std::move(copy));
        structureChanged();
        notify(Change::Layout);
        return ColumnCount() - 1;
    }
    insertColumnAt(position, std::move(copy));
    return position;
}

void GridStore::InsertColumn(int position, const QString& heading)
{
    ListColumn column = m_columnDefaults;
    column.Heading = heading;
    insertColumnAt(std::clamp(position, 0, ColumnCount()), std::move(column));
}

// Expects a position from 0 to the column count; the callers see to that.
void GridStore::insertColumnAt(int position, ListColumn column)
{
    m_columns.insert(m_columns.begin() + position, std::move(column));
    for (RowData& row : m_rows)
        if (static_cast<int>(row.cells.size()) > position)
            row.cells.insert(row.cells.begin() + position, CellData());
    std::set<std::pair<int, int>> cells;
    for (const auto& [r, c] : m_selectedCells)
        cells.insert({ r, c >= position ? c + 1 : c });
    m_selectedCells = std::move(cells);
    structureChanged();
    notify(Change::Layout);
}

void GridStore::RemoveColumn(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    m_columns.erase(m_columns.begin() + column);
    for (RowData& row : m_rows)
        if (static_cast<int>(row.cells.size()) > column)
            row.cells.erase(row.cells.begin() + column);
    std::set<std::pair<int, int>> cells;
    for (const auto& [r, c] : m_selectedCells)
        if (c != column)
            cells.insert({ r, c > column ? c - 1 : c });
    m_selectedCells = std::move(cells);
    structureChanged();
    notify(Change::Layout);
}

// Gives null for an index outside the columns. Changes made through the pointer send no
// notification and leave the cached heights as they are, and the pointer is void once columns are
// added or removed.
ListColumn* GridStore::Column(int column)
{
    return column >= 0 && column < ColumnCount() ? &m_columns[static_cast<std::size_t>(column)] : nullptr;
}

const ListColumn* GridStore::Column(int column) const
{
    return column >= 0 && column < ColumnCount() ? &m_columns[static_cast<std::size_t>(column)] : nullptr;
}

// The comparison is case-sensitive and the leftmost match wins. An empty name finds the first
// column without a field name.
int GridStore::ColumnByFieldName(const QString& fieldName) const
{
    for (int c = 0; c < ColumnCount(); ++c)
        if (m_columns[static_cast<std::size_t>(c)].FieldName == fieldName)
            return c;
    return -1;
}

void GridStore::setHeadings(const QString& tabSeparated)
{
    const QStringList headings = tabSeparated.split(QLatin1Char('\t'));
    // Missing headings leave the remaining columns as they were, and surplus ones are ignored. An
    // empty part between two tabs does clear its column's heading.
    for (int c = 0; c < ColumnCount() && c < headings.size(); ++c)
        m_columns[static_cast<std::size_t>(c)].Heading = headings.at(c);
    notify(Change::Layout);
}

int GridStore::ColumnType(int column) const
{
    const ListColumn* col = Column(column);
    return col ? col->Type : CellTypes::Inherit;
}

void GridStore::setColumnType(int column, int type)
{
    if (ListColumn* col = Column(column)) {
        col->Type = type;
        notify(Change::Content);
    }
}

int GridStore::ColumnAlignment(int column) const
{
    const ListColumn* col = Column(column);
    return col ? col->Alignment : Alignments::Default;
}

void GridStore::setColumnAlignment(int column, int alignment)
{
    if (ListColumn* col = Column(column)) {
        col->Alignment = alignment;
        notify(Change::Content);
    }
}

QString GridStore::ColumnFormatString(int column) const
{
    const ListColumn* col = Column(column);
    return col ? col->FormatString : QString();
}

void GridStore::setColumnFormatString(int column, const QString& format)
{
    if (ListColumn* col = Column(column)) {
        col->FormatString = format;
        notify(Change::Content);
    }
}

// Returns the column's own list object rather than a copy, so a change made to it is seen by each
// cell that falls back to the column's list.
OptionListPtr GridStore::ColumnOptionList(int column) const
{
    const ListColumn* col = Column(column);
    return col ? col->Options : nullptr;
}

void GridStore::setColumnOptionList(int column, OptionListPtr options)
{
    if (ListColumn* col = Column(column)) {
        col->Options = std::move(options);
        notify(Change::Content);
    }
}

QString GridStore::ColumnWidths() const
{
    QStringList parts;
    for (const ListColumn& col : m_columns)
        parts << col.WidthExpression;
    return parts.join(QLatin1Char(','));
}

void GridStore::setColumnWidths(const QString& expressions)
{
    const QStringList parts = expressions.split(QLatin1Char(','));
    for (int c = 0; c < ColumnCount() && c < parts.size(); ++c)
        m_columns[static_cast<std::size_t>(c)].WidthExpression = parts.at(c).trimmed();
    notify(Change::Layout);
}

// Returns one value per row in row order, including hidden rows. A cell's typed value comes before
// its text, and a column outside the grid gives nil for each row.
std::vector<Variant> GridStore::ColumnData(int column) const
{
    std::vector<Variant> values(m_rows.size());
    if (column < 0 || column >= ColumnCount())
        return values;
    for (int r = 0; r < ListCount(); ++r) {
        const CellData* cell = cellAt(r, column);
        values[static_cast<std::size_t>(r)] = cell->value.isNil() ? Variant(cell->text) : cell->value;
    }
    return values;
}

void GridStore::setColumnData(int column, const std::vector<Variant>& values)
{
    if (column < 0 || column >= ColumnCount())
        return;
    for (int r = 0; r < ListCount(); ++r) {
        // Rows beyond the end of the values are blanked, not skipped: two values in a grid of five
        // rows clear the column in the last three.
        const bool has = static_cast<std::size_t>(r) < values.size();
        const Variant v = has ? values[static_cast<std::size_t>(r)] : Variant();
        const bool text = v.kind() == Variant::Kind::Text;
        // Text and typed value exclude each other, so setting one clears the other; readers look
        // at the value first and would otherwise show an old number over a new text.
        writeCell(r, column, v.isNil() || (text && v.toString().isEmpty()), [&](CellData& cell) {
            if (text) {
                cell.text = v.toString();
                cell.value = Variant();
            } else {
                cell.text.clear();
                cell.value = v;
            }
        });
    }
    notify(Change::Content);
}

// ---- cells

const CellData* GridStore::cellAt(int row, int column) const
{
    if (!validCell(row, column))
        return &emptyCell();
    const RowData& r = m_rows[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < r.cells.size() ? &r.cells[static_cast<std::size_t>(column)]
                                                             : &emptyCell();
}

// Stretches the row up to the wanted column, filling the gap with blank cells. Setters reach it
// through writeCell, which first checks whether a cell is needed at all.
CellData* GridStore::writableCell(int row, int column)
{
    if (!validCell(row, column))
        return nullptr;
    RowData& r = m_rows[static_cast<std::size_t>(row)];
    if (r.cells.size() <= static_cast<std::size_t>(column))
        r.cells.resize(static_cast<std::size_t>(column) + 1);
    return &r.cells[static_cast<std::size_t>(column)];
}

// A cell that was never written reads as the empty cell. Writing it the value
// it reads anyway (as a row's cells do when they are bound to the grid) makes
// no cell: a row holds cells up to the last one that has something of its own.
template <class Write> bool GridStore::writeCell(int row, int column, bool writesDefault, Write&& write)
{
    if (!validCell(row, column))
        return false;
    const RowData& r = m_rows[static_cast<std::size_t>(row)];
    // In a row with one stored cell, writing an empty text to column 3 keeps one cell, while
    // writing "x" there makes four. A cell that is already stored is still written, because the
    // default has to replace what it held.
    if (writesDefault && static_cast<std::size_t>(column) >= r.cells.size())
        return true;
    write(*writableCell(row, column));
    return true;
}

QString GridStore::Cell(int row, int column) const
{
    return DisplayText(row, column);
}

void GridStore::setCell(int row, int column, const QString& text)
{
    if (writeCell(row, column, text.isEmpty(), [&](CellData& cell) {
            cell.text = text;
            cell.value = Variant();
        }))
        notify(Change::Content);
}

void GridStore::setCellValue(int row, int column, const Variant& value)
{
    // Nil and empty text both count as the blank state, so neither makes a cell at the end of a
    // short row.
    const bool empty = value.isNil() || (value.kind() == Variant::Kind::Text && value.toString().isEmpty());
    if (writeCell(row, column, empty, [&](CellData& cell) {
            if (value.kind() == Variant::Kind::Text) {
                cell.text = value.toString();
                cell.value = Variant();
            } else {
                cell.text.clear();
                cell.value = value;
            }
        }))
        notify(Change::Content);
}

// Unlike DisplayText this gives the stored value without formatting, and for a pop-up cell that
// holds a number the index itself. The default is returned when the cell has neither a value nor a
// text.
Variant GridStore::CellValue(int row, int column, const Variant& defaultValue) const
{
    const CellData* cell = cellAt(row, column);
    if (!cell->value.isNil())
        return cell->value;
    if (!cell->text.isEmpty())
        return Variant(cell->text);
    return defaultValue;
}

int GridStore::CellType(int row, int column) const
{
    // A cell that inherits takes its column's type, which can itself be Inherit when the column
    // sets none or does not exist.
    const int own = cellAt(row, column)->type;
    return own != CellTypes::Inherit ? own : ColumnType(column);
}

void GridStore::setCellType(int row, int column, int type)
{
    if (writeCell(row, column, type == CellTypes::Inherit, [&](CellData& cell) { cell.type = type; }))
        notify(Change::Content);
}

int GridStore::CellState(int row, int column) const
{
    return cellAt(row, column)->checkState;
}

void GridStore::setCellState(int row, int column, int state)
{
    // The state is clamped to 0 to 2 before the comparison as well as before storing, so a
    // negative state is treated as 0 in both places.
    if (writeCell(row, column, std::clamp(state, 0, 2) == CheckStates::Unchecked, [&](CellData& cell) {
            cell.checkState = static_cast<std::int8_t>(std::clamp(state, 0, 2));
        }))
        notify(Change::Content);
}

void GridStore::setCellCheck(int row, int column, bool checked)
{
    setCellState(row, column, checked ? CheckStates::Checked : CheckStates::Unchecked);
}

bool GridStore::CellCheckEnabled(int row, int column) const
{
    return cellAt(row, column)->checkEnabled;
}

void GridStore::setCellCheckEnabled(int row, int column, bool enabled)
{
    if (writeCell(row, column, enabled, [&](CellData& cell) { cell.checkEnabled = enabled; }))
        notify(Change::Content);
}

int GridStore::CellAlignment(int row, int column) const
{
    const int own = cellAt(row, column)->alignment;
    return own != Alignments::Default ? own : ColumnAlignment(column);
}

void GridStore::setCellAlignment(int row, int column, int alignment)
{
    if (writeCell(row, column, alignment == Alignments::Default, [&](CellData& cell) { cell.alignment = alignment; }))
        notify(Change::Content);
}

QImage GridStore::CellPicture(int row, int column) const
{
    return lookOf(*cellAt(row, column)).picture;
}

void GridStore::setCellPicture(int row, int column, const QImage& picture)
{
    if (writeCell(row, column, picture.isNull(), [&](CellData& cell) { writableLook(cell).picture = picture; }))
        notify(Change::Content);
}

// The cell's own colour wins, then the column's, then the grid's. NoColor means not set at each
// step, so setting a cell to NoColor gives it back to its column.
Color GridStore::CellBackgroundColor(int row, int column) const
{
    const Color own = lookOf(*cellAt(row, column)).backColor;
    if (own != NoColor)
        return own;
    const ListColumn* col = Column(column);
    return col && col->BGColor != NoColor ? col->BGColor : m_settings.BackgroundColor;
}

void GridStore::setCellBackgroundColor(int row, int column, Color color)
{
    if (writeCell(row, column, color == NoColor, [&](CellData& cell) { writableLook(cell).backColor = color; }))
        notify(Change::Content);
}

Color GridStore::CellTextColor(int row, int column) const
{
    const Color own = lookOf(*cellAt(row, column)).textColor;
    if (own != NoColor)
        return own;
    const ListColumn* col = Column(column);
    return col && col->TextColor != NoColor ? col->TextColor : m_settings.TextColor;
}

void GridStore::setCellTextColor(int row, int column, Color color)
{
    if (writeCell(row, column, color == NoColor, [&](CellData& cell) { writableLook(cell).textColor = color; }))
        notify(Change::Content);
}

bool GridStore::CellBold(int row, int column) const
{
    // Three states: negative means not set, 0 means plain and 1 means bold. A cell set to plain
    // stays plain in a bold row, whereas an unset one is bold when either its row or the grid is.
    const int own = cellAt(row, column)->bold;
    if (own >= 0)
        return own == 1;
    return RowBold(row) || m_settings.Bold;
}

void GridStore::setCellBold(int row, int column, bool bold)
{
    // Plain is a setting of its own here and differs from an unset cell, so the write is never
    // skipped as a default.
    if (writeCell(row, column, false, [&](CellData& cell) { cell.bold = bold ? 1 : 0; }))
        notify(Change::Content);
}

int GridStore::CellTextSize(int row, int column) const
{
    const int own = lookOf(*cellAt(row, column)).textSize;
    return own > 0 ? own : m_settings.TextSize;
}

void GridStore::setCellTextSize(int row, int column, int size)
{
    if (writeCell(row, column, size <= 0, [&](CellData& cell) { writableLook(cell).textSize = std::max(0, size); }))
        notify(Change::Content);
}

QString GridStore::CellFont(int row, int column) const
{
    const QString& own = lookOf(*cellAt(row, column)).font;
    return own.isEmpty() ? m_settings.TextFont : own;
}

void GridStore::setCellFont(int row, int column, const QString& font)
{
    if (writeCell(row, column, font.isEmpty(), [&](CellData& cell) { writableLook(cell).font = font; }))
        notify(Change::Content);
}

QString GridStore::CellFormatString(int row, int column) const
{
    // The optional separates a cell with no format of its own, which takes the column's, from one
    // whose own format is empty and which therefore ignores the column's.
    const std::optional<QString>& own = lookOf(*cellAt(row, column)).formatString;
    return own ? *own : ColumnFormatString(column);
}

void GridStore::setCellFormatString(int row, int column, const QString& format)
{
    // An empty pattern is one of the cell's own: the value shown plainly.
    if (writeCell(row, column, false, [&](CellData& cell) { writableLook(cell).formatString = format; }))
        notify(Change::Content);
}

QString GridStore::CellHelpTag(int row, int column) const
{
    return lookOf(*cellAt(row, column)).helpTag;
}

void GridStore::setCellHelpTag(int row, int column, const QString& tag)
{
    writeCell(row, column, tag.isEmpty(), [&](CellData& cell) { writableLook(cell).helpTag = tag; });
}

OptionListPtr GridStore::CellOptionList(int row, int column) const
{
    const OptionListPtr& own = lookOf(*cellAt(row, column)).options;
    return own ? own : ColumnOptionList(column);
}

void GridStore::setCellOptionList(int row, int column, OptionListPtr options)
{
    // The list is tested here before the callback moves it away. For the same reason the callback
    // reads the chosen text before the move. A null list makes the cell use its column's list
    // again and leaves its text alone.
    if (writeCell(row, column, !options, [&](CellData& cell) {
            if (options)
                cell.text = options->selectedText();
            writableLook(cell).options = std::move(options);
        }))
        notify(Change::Content);
}

int GridStore::ColumnSpan(int row, int column) const
{
    return lookOf(*cellAt(row, column)).colSpan;
}

void GridStore::setColumnSpan(int row, int column, int span)
{
    if (writeCell(row, column, span <= 1, [&](CellData& cell) { writableLook(cell).colSpan = std::max(1, span); }))
        notify(Change::Content);
}

// Text is shown as entered; format strings apply to numeric values alone. A number stored as text
// therefore ignores the column's format, while the same number stored as a value follows it.
QString GridStore::DisplayText(int row, int column) const
{
    const CellData* cell = cellAt(row, column);
    if (cell->value.isNil())
        return cell->text;
    // A pop-up cell that holds a number holds the index of its chosen option.
    if (cell->value.isNumeric() && CellType(row, column) == CellTypes::PopupMenu) {
        // With the entries A, B and C, a value of 1 shows B. A value of 7, or a cell without any
        // list, shows nothing rather than the bare number.
        const OptionListPtr options = CellOptionList(row, column);
        const std::int64_t index = cell->value.toInt64();
        return options && index >= 0 && index < options->Entries.size() ? options->Entries.at(index) : QString();
    }
    const QString format = CellFormatString(row, column);
    if (!format.isEmpty() && cell->value.isNumeric())
        return NumberFormat::format(cell->value.toDouble(), format);
    return plainText(cell->value);
}

// Tells whether the cell's font can differ from gridFont. An explicit plain setting counts too, as
// the grid itself may be bold.
bool GridStore::hasOwnFont(int row, int column) const
{
    const CellData* cell = cellAt(row, column);
    const CellLook& look = lookOf(*cell);
    return !look.font.isEmpty() || look.textSize > 0 || cell->bold >= 0 || RowBold(row);
}

QFont GridStore::CellQFont(int row, int column) const
{
    QFont font(installedFontFamily(CellFont(row, column)));
    const int size = CellTextSize(row, column);
    // Qt accepts pixel sizes above zero only, so an unset size at both cell and grid level falls
    // back to 12.
    font.setPixelSize(size > 0 ? size : 12);
    font.setBold(CellBold(row, column));
    return font;
}

// Measures the wrapped text in the cell's own font and adds the padding above and below. A
// negative width stands for the column's current width, which needs computeColumnWidths to have
// run.
int GridStore::CellTextHeight(int row, int column, int width) const
{
    const ListColumn* col = Column(column);
    if (width < 0)
        width = col ? col->WidthActual : 0;
    // At least one pixel is left for the text, however narrow the column: a width of 100 with a
    // padding of 4 leaves 92, and a width of 5 leaves 1. The box of 100000 pixels below is tall
    // enough not to limit the text.
    const int inner = std::max(1, width - 2 * m_settings.CellPadding);
    const QFontMetrics metrics(CellQFont(row, column));
    const int flags = Qt::TextWordWrap;
    const QRect box = metrics.boundingRect(QRect(0, 0, inner, 100000), flags, DisplayText(row, column));
    return box.height() + 2 * m_settings.CellPadding;
}

// ---- selection

void GridStore::setCellSelectionMode(bool cells)
{
    if (cells == m_cellSelectionMode)
        return;
    m_cellSelectionMode = cells;
    // Rows and cells are selected in separate sets and the mode decides which one is read, so a
    // switch starts with both empty.
    ClearSelections();
}

std::vector<std::pair<int, int>> GridStore::SelectedCells() const
{
    return { m_selectedCells.begin(), m_selectedCells.end() };
}

std::vector<int> GridStore::SelectedRows() const
{
    std::vector<int> rows;
    rows.reserve(m_selectedRows.size());
    for (int r : m_selectedRows)
        if (!RowHidden(r))
            rows.push_back(r);
    return rows;
}

void GridStore::ClearSelections()
{
    // With nothing selected there is no notification, so calling this again from a handler ends at
    // once.
    if (m_selectedCells.empty() && m_selectedRows.empty())
        return;
    m_selectedCells.clear();
    m_selectedRows.clear();
    notify(Change::SelectionCleared);
}

bool GridStore::Selected(int row, int column) const
{
    if (m_cellSelectionMode)
        return m_selectedCells.count({ row, column }) > 0;
    return m_selectedRows.count(row) > 0;
}

void GridStore::setSelected(int row, int column, bool selected)
{
    if (!validCell(row, column))
        return;
    if (!m_cellSelectionMode) {
        // In row mode a cell stands for its whole row; the column has then served only for the
        // range check above.
        setRowSelected(row, selected);
        return;
    }
    if (selected && RowHidden(row))
        return;
    if (selected)
        m_selectedCells.insert({ row, column });
    else
        m_selectedCells.erase({ row, column });
    notify(Change::Selection);
}

bool GridStore::RowSelected(int row) const
{
    if (m_cellSelectionMode) {
        // The pairs are ordered by row and then column, so this finds the first selected cell at
        // or after the row's start. With cells (1, 4) and (3, 0) selected, asking for row 2 finds
        // (3, 0), whose row differs, and the answer is false.
        auto it = m_selectedCells.lower_bound({ row, -1 });
        return it != m_selectedCells.end() && it->first == row;
    }
    return m_selectedRows.count(row) > 0;
}

void GridStore::setRowSelected(int row, bool selected)
{
    if (!validRow(row) || (selected && RowHidden(row)))
        return;
    if (m_cellSelectionMode) {
        for (int c = 0; c < ColumnCount(); ++c)
            selected ? (void)m_selectedCells.insert({ row, c }) : (void)m_selectedCells.erase({ row, c });
    } else if (selected) {
        m_selectedRows.insert(row);
    } else {
        m_selectedRows.erase(row);
    }
    notify(Change::Selection);
}

// With several rows selected this is the topmost one, since both sets are sorted by row. It is -1
// when nothing is selected.
int GridStore::ListIndex() const
{
    if (m_cellSelectionMode)
        return m_selectedCells.empty() ? -1 : m_selectedCells.begin()->first;
    return m_selectedRows.empty() ? -1 : *m_selectedRows.begin();
}

void GridStore::setListIndex(int row)
{
    m_selectedCells.clear();
    m_selectedRows.clear();
    if (validRow(row))
        setRowSelected(row, true);
    else
        notify(Change::Selection);
}

void GridStore::selectAllCells()
{
    for (int r = 0; r < ListCount(); ++r) {
        if (RowHidden(r))
            continue;
        // The sets are filled directly instead of through setRowSelected, so a large grid sends
        // one notification rather than one per row.
        if (m_cellSelectionMode)
            for (int c = 0; c < ColumnCount(); ++c)
                m_selectedCells.insert({ r, c });
        else
            m_selectedRows.insert(r);
    }
    notify(Change::Selection);
}

// ---- layout

int GridStore::widthFromExpression(const QString& expression, double available, int fallback) const
{
    const QString e = expression.trimmed();
    if (e.isEmpty())
        return fallback;
    bool ok = false;
    if (e.endsWith(QLatin1Char('%'))) {
        const double pct = e.chopped(1).toDouble(&ok);
        return ok ? static_cast<int>(available * pct / 100.0) : fallback;
    }
    const double v = e.toDouble(&ok);
    return ok ? static_cast<int>(v) : fallback;
}

// Works in two passes: fixed and percentage columns are measured first, then the star columns
// divide what is left. With 500 pixels and the widths 100, * and 3*, the rest is 400 over 4
// shares, which gives 100, 100 and 300.
void GridStore::computeColumnWidths(double availableWidth)
{
    double shares = 0;
    int fixed = 0;
    std::vector<double> share(m_columns.size(), 0.0);
    std::vector<bool> isShare(m_columns.size(), false);
    const int minDefault = widthFromExpression(m_settings.DefaultMinColumnWidth, availableWidth, 0);
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        ListColumn& col = m_columns[c];
        if (col.Hidden) {
            // A hidden column has no width and takes no share, so the visible star columns divide
            // its space.
            col.WidthActual = 0;
            continue;
        }
        QString e = col.WidthExpression.trimmed();
        if (e.isEmpty())
            e = m_settings.DefaultColumnWidth.trimmed();
        if (e.endsWith(QLatin1Char('*'))) {
            bool ok = false;
            const double s = e.size() == 1 ? 1.0 : e.chopped(1).toDouble(&ok);
            // A lone star is one share, and so is a star after unreadable text. A negative number
            // counts as 0 shares.
            share[c] = e.size() == 1 || ok ? std::max(0.0, s) : 1.0;
            isShare[c] = true;
            shares += share[c];
            continue;
        }
        col.WidthActual = std::max(0, widthFromExpression(e, availableWidth, 100));
        fixed += col.WidthActual;
    }
    // When the fixed columns already exceed the available width, the rest is 0 and the star
    // columns shrink to their minimum.
    const double rest = std::max(0.0, availableWidth - fixed);
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (!isShare[c])
            continue;
        const int minimum = m_columns[c].MinWidthExpression.isEmpty()
            ? minDefault
            : widthFromExpression(m_columns[c].MinWidthExpression, availableWidth, minDefault);
        const int w = shares > 0 ? static_cast<int>(std::floor(rest * share[c] / shares)) : 0;
        // The minimum applies to star columns with a share above zero, and can make the total
        // wider than the space available. A column of 0* stays at zero width. Rounding down can
        // leave a few pixels over: three equal columns in 100 pixels get 33 each.
        m_columns[c].WidthActual = share[c] > 0 ? std::max(minimum, w) : 0;
    }
    // Headings wrap to the column width, so a new width can change the header height. The caches
    // are dropped directly rather than through notify, so that a layout pass does not announce a
    // further layout change.
    m_rowTops.clear();
    m_headerHeight = -1;
}

// Sums the widths to the left of the column, where hidden columns add nothing. An index at or past
// the column count gives the total width, which totalColumnsWidth relies on.
int GridStore::columnLeft(int column) const
{
    int x = 0;
    for (int c = 0; c < column && c < ColumnCount(); ++c)
        x += m_columns[static_cast<std::size_t>(c)].WidthActual;
    return x;
}

int GridStore::totalColumnsWidth() const
{
    return columnLeft(ColumnCount());
}

int GridStore::effectiveRowHeight(int row) const
{
    return RowHidden(row) ? 0 : RowHeight(row);
}

int GridStore::rowTop(int row) const
{
    // The table has one entry more than there are rows, the last being the total height. Its size
    // tells whether it is built, as a cleared table can never match. Heights of 20, hidden and 30
    // give 0, 20, 20, 50.
    if (m_rowTops.size() != m_rows.size() + 1) {
        m_rowTops.assign(m_rows.size() + 1, 0);
        for (std::size_t r = 0; r < m_rows.size(); ++r)
            m_rowTops[r + 1] = m_rowTops[r] + effectiveRowHeight(static_cast<int>(r));
    }
    return m_rowTops[static_cast<std::size_t>(std::clamp(row, 0, ListCount()))];
}

int GridStore::totalRowsHeight() const
{
    return rowTop(ListCount());
}

int GridStore::rowAt(int y) const
{
    if (y < 0 || y >= totalRowsHeight())
        return -1;
    rowTop(0);
    // Finds the first top below the point and steps back one. With tops 0, 20, 20, 50 and y = 20
    // this lands on row 2 and passes over the hidden row 1, which shares the same top.
    auto it = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), y);
    int row = static_cast<int>(it - m_rowTops.begin()) - 1;
    while (row > 0 && effectiveRowHeight(row) == 0)
        --row;
    return row;
}

int GridStore::columnAt(int x) const
{
    if (x < 0)
        return -1;
    int left = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        left += m_columns[static_cast<std::size_t>(c)].WidthActual;
        // Columns without width are passed over, because they do not move the edge: with widths
        // 10, 0 and 20, x = 10 belongs to column 2. A point right of the last column gives -1.
        if (x < left)
            return c;
    }
    return -1;
}

QFont GridStore::gridFont() const
{
    QFont font(installedFontFamily(m_settings.TextFont));
    font.setPixelSize(m_settings.TextSize > 0 ? m_settings.TextSize : 12);
    font.setBold(m_settings.Bold);
    return font;
}

QString GridStore::headingFamily() const
{
    return installedFontFamily(m_settings.HeadingFont.isEmpty() ? m_settings.TextFont : m_settings.HeadingFont);
}

// Collects what decides a heading's font without making a QFont, so that it can serve as part of a
// cache key. Column -1 matches no column and yields the grid's settings. The family is passed in,
// which lets tallestHeading resolve it once for all columns.
GridStore::HeadingFontParts GridStore::headingFontParts(const QString& family, int column) const
{
    const ListColumn* col = Column(column);
    const int size = col && col->HeadingTextSize > 0 ? col->HeadingTextSize : m_settings.HeadingTextSize;
    return { family,
        size > 0 ? size : 12,
        col && col->HeadingTextBold >= 0 ? col->HeadingTextBold == 1 : m_settings.HeadingTextBold };
}

QFont GridStore::fontOf(const HeadingFontParts& parts)
{
    QFont font(parts.family);
    font.setPixelSize(parts.pixelSize);
    font.setBold(parts.bold);
    return font;
}

QFont GridStore::headingFont(int column) const
{
    return fontOf(headingFontParts(headingFamily(), column));
}

Color GridStore::headingBackground(int column) const
{
    const ListColumn* col = Column(column);
    return col && col->HeadingBGColor != NoColor ? col->HeadingBGColor : m_settings.HeadingBGColor;
}

Color GridStore::headingTextColor(int column) const
{
    const ListColumn* col = Column(column);
    // The sorted column's heading is the selected one.
    if (column >= 0 && column == m_settings.SortedColumn)
        return col && col->HeadingSelectedTextColor != NoColor ? col->HeadingSelectedTextColor
                                                               : m_settings.HeadingSelectedTextColor;
    return col && col->HeadingTextColor != NoColor ? col->HeadingTextColor : m_settings.HeadingTextColor;
}

int GridStore::headingTextFlags(int column) const
{
    const ListColumn* col = Column(column);
    int flags = 0;
    // Without a column the heading is centred, while an alignment other than centre or right, the
    // default one included, goes to the left.
    switch (col ? col->HeadingAlignment : Alignments::Center) {
    case Alignments::Center:
        flags |= Qt::AlignHCenter;
        break;
    case Alignments::Right:
        flags |= Qt::AlignRight;
        break;
    default:
        flags |= Qt::AlignLeft;
        break;
    }
    const int vertical = col && col->HeadingVerticalAlignment > 0 ? col->HeadingVerticalAlignment
                                                                  : m_settings.HeadingVerticalAlignment;
    // A vertical alignment of 1 is top and 3 is bottom; other numbers centre the text. Zero on the
    // column means not set and takes the grid's setting.
    flags |= vertical == 1 ? Qt::AlignTop : (vertical == 3 ? Qt::AlignBottom : Qt::AlignVCenter);
    if (!col || col->HeadingTextWrapMode != 0)
        flags |= Qt::TextWordWrap;
    return flags;
}

bool GridStore::columnShown(int column) const
{
    const ListColumn* col = Column(column);
    return col && !col->Hidden;
}

// Starts with one line in the grid's heading font, so a header without any heading text still has
// a usable height. Hidden and untitled columns do not count.
int GridStore::tallestHeading() const
{
    // A negative heading padding means not set. It narrows the text sideways only; the space above
    // and below comes from CellPadding.
    const int padding = m_settings.HeadingTextPadding >= 0 ? m_settings.HeadingTextPadding : m_settings.CellPadding;
    const QString family = headingFamily();
    int tallest = QFontMetrics(fontOf(headingFontParts(family, -1))).height();
    for (int c = 0; c < ColumnCount(); ++c) {
        const ListColumn& col = m_columns[static_cast<std::size_t>(c)];
        if (col.Hidden || col.Heading.isEmpty())
            continue;
        // Before the widths are worked out a heading counts its own lines only.
        const int inner = col.WidthActual > 0 ? std::max(1, col.WidthActual - 2 * padding) : 100000;
        tallest = std::max(tallest, headingHeight(family, c, inner));
    }
    return tallest + 2 * m_settings.CellPadding;
}

// Measuring text is slow and the same headings recur, so results are cached per thread and shared
// by the grids on it. The column must exist, as it is used as an index without a check.
int GridStore::headingHeight(const QString& family, int column, int width) const
{
    // The key holds everything the measurement depends on, so an entry never goes stale; a changed
    // heading or width simply gets another key. Vertical alignment is masked out because it moves
    // the text without changing its height.
    HeadingKey key { headingFontParts(family, column),
        headingTextFlags(column) & ~Qt::AlignVertical_Mask,
        width,
        m_columns[static_cast<std::size_t>(column)].Heading };
    // Grids are built and measured on the thread that shows or prints them.
    thread_local QHash<HeadingKey, int> measured;
    if (const auto found = measured.constFind(key); found != measured.cend())
        return *found;
    const int height
        = QFontMetrics(fontOf(key.font)).boundingRect(QRect(0, 0, width, 100000), key.flags, key.text).height();
    // Grids whose headings keep changing would only fill it.
    if (measured.size() >= 4096)
        measured.clear();
    // The key is moved into the cache, so the measurement, which reads its font, flags and text,
    // has to come first.
    measured.insert(std::move(key), height);
    return height;
}

int GridStore::headerHeight() const
{
    if (!m_settings.HasHeading)
        return 0;
    // With automatic height off and no fixed height, the header is one line in the grid's heading
    // font, whatever the column headings contain.
    if (!m_settings.AutomaticHeaderHeight && m_settings.HeaderHeight <= 0)
        return QFontMetrics(headingFont(-1)).height() + 2 * m_settings.CellPadding;
    // A fixed height stands unless a heading needs more: no heading loses a line.
    if (m_headerHeight < 0)
        m_headerHeight = tallestHeading();
    // With a fixed height of 20 and a tallest heading of 34 the header is 34 high; with a fixed
    // height of 50 it is 50. The measured part is kept until the next layout change or width
    // calculation.
    return std::max(m_settings.HeaderHeight, m_headerHeight);
}

} // namespace piDogDataView
