// The window's grids: the two worksheet grids of the spreadsheet page and the
// notes list. Their design lists, events, Edit-menu commands, zoom and the
// engine's and the export's view of the standard grid.

#include "ui/worksheet/frmWorksheet2011Grids.h"

#include "calc/engine/RunTrace.h"
#include "data/settings/App.h"
#include "ui/common/grid/GridZoom.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/worksheet/frmWorksheet2011.h"
#include "ui/worksheet/layout/GridDesign.h"

#include <QKeyEvent>

#include <cmath>
#include <cstring>

using namespace worksheet;
using namespace worksheet::layout;
using DataView_StyleGrid_Bridge::StyleGrid;
using piDogDataView::Color;
using piDogDataView::DataView;
using piDogDataView::GridSettings;

namespace {

// ---- design values

[[noreturn]] void badValue(const QString& value)
{
    // Nothing returns from here, so the parsers below can treat the line after a failed check as
    // reached with good input only.
    throw InvalidArgumentException(QStringLiteral("\"%1\" is not a value of this grid property.").arg(value));
}

// The overloads of this name form one set, and the type of the destination picks among them. The
// text format a design property accepts therefore follows from the declared type of its member:
// changing a member from int to double also changes which texts are valid for it.
void assignValue(int& target, const QString& value)
{
    bool ok = false;
    // A failed toInt returns 0, and that 0 is stored before the check throws. Code that catches
    // the exception finds the target at 0, not at its earlier value.
    target = value.toInt(&ok);
    if (!ok)
        badValue(value);
}

// The 64-bit form serves the Cols and Rows entries, which parse their counts as std::int64_t
// before handing them to the bridge.
void assignValue(std::int64_t& target, const QString& value)
{
    bool ok = false;
    target = value.toLongLong(&ok);
    if (!ok)
        badValue(value);
}

void assignValue(double& target, const QString& value)
{
    bool ok = false;
    target = value.toDouble(&ok);
    if (!ok)
        badValue(value);
}

void assignValue(bool& target, const QString& value)
{
    // Just these two lower-case words are accepted; "True", "1" or an empty text throw. The check
    // comes before the assignment, so a bad word leaves the target as it was.
    if (value != QLatin1String("true") && value != QLatin1String("false"))
        badValue(value);
    target = value == QLatin1String("true");
}

// Text settings take whatever stands in the design list, including an empty string, so this
// overload has no failure path.
void assignValue(QString& target, const QString& value)
{
    target = value;
}

// "#RRGGBB" is opaque; "&hAARRGGBB" carries a transparency byte.
void assignValue(Color& target, const QString& value)
{
    // The flag starts false and stays so when neither form matches, which sends a wrong prefix or
    // length to the same exception as bad hex digits. "#FF8000" gives 0x00FF8000, where a zero top
    // byte means opaque; "&h80FF8000" gives 0x80FF8000; "#F80" is refused for its length.
    bool ok = false;
    if (value.startsWith(QLatin1Char('#')) && value.size() == 7)
        target = value.mid(1).toUInt(&ok, 16);
    else if (value.startsWith(QLatin1String("&h")) && value.size() == 10)
        target = value.mid(2).toUInt(&ok, 16);
    if (!ok)
        badValue(value);
}

// Some properties live on StyleGrid itself and not in the shared GridSettings. Naming one of them
// in the design list of a plain DataView ends in this exception, where an unchecked cast would
// write into an object of the wrong type.
StyleGrid& bridgeOf(DataView& grid)
{
    auto* bridge = dynamic_cast<StyleGrid*>(&grid);
    if (!bridge)
        throw TypeMismatchException(QStringLiteral("This grid property belongs to the grid bridge."));
    return *bridge;
}

using Setter = void (*)(DataView&, const QString&);

// The member pointer is a template argument, so each instantiation is an ordinary function with
// the Setter signature and can sit in the table as a plain function pointer. The overload of
// assignValue is chosen at compile time; a member of a type without a matching overload does not
// compile.
template <auto Member> void setSetting(DataView& grid, const QString& value)
{
    assignValue(grid.settings().*Member, value);
}

// The counterpart of setSetting for members declared on StyleGrid. bridgeOf runs first, so on
// another kind of grid it throws before any value is stored.
template <auto Member> void setBridge(DataView& grid, const QString& value)
{
    assignValue(bridgeOf(grid).*Member, value);
}

// For setters that must call a method of the grid or convert the value, and so have no member to
// write to directly. The caller names the type, and with it the accepted text format.
template <class T> T parsed(const QString& value)
{
    T v {};
    assignValue(v, value);
    return v;
}

// Focus: a grid that takes no Tab stop still takes the focus from a click.
void setAllowFocus(DataView& grid, const QString& value)
{
    grid.setFocusPolicy(parsed<bool>(value) ? Qt::StrongFocus : Qt::NoFocus);
}

// Depends on the focus policy already in place, so AllowFocus has to stand before TabStop in a
// design list. With AllowFocus false first, the policy is NoFocus and TabStop changes nothing. In
// the reverse order, AllowFocus true would put StrongFocus back over the ClickFocus that TabStop
// false had set.
void setTabStop(DataView& grid, const QString& value)
{
    if (grid.focusPolicy() != Qt::NoFocus)
        grid.setFocusPolicy(parsed<bool>(value) ? Qt::StrongFocus : Qt::ClickFocus);
}

// StyleGrid has an AreaSelection member of its own beside the one in the settings. Both are
// written from one parsed value so that they agree whichever of the two is read; a plain DataView
// has just the settings to update.
void setAreaSelection(DataView& grid, const QString& value)
{
    grid.settings().AreaSelection = parsed<bool>(value);
    if (auto* bridge = dynamic_cast<StyleGrid*>(&grid))
        bridge->AreaSelection = grid.settings().AreaSelection;
}

// Keeps two copies of the flag equal in the same way as setAreaSelection.
void setPopupSensitivity(DataView& grid, const QString& value)
{
    grid.settings().PopupMenuCellFullSensitivity = parsed<bool>(value);
    if (auto* bridge = dynamic_cast<StyleGrid*>(&grid))
        bridge->PopupMenuCellFullSensitivity = grid.settings().PopupMenuCellFullSensitivity;
}

// One row of the table that links a property name to the function storing its value. A new design
// property needs a row here, with a member pointer for a plain field or a captureless lambda where
// a grid method has to run.
struct PropertySetter
{
    // Compared byte for byte with the names in the design lists, so case and odd spellings such as
    // GridlineCOlor and SortDesending have to match exactly on both sides.
    const char* name;
    Setter set;
};

// clang-format off
const PropertySetter PropertySetters[] = {
    // Heading
    {"HasHeading", &setSetting<&GridSettings::HasHeading>},
    {"HeadingBGAlpha", &setSetting<&GridSettings::HeadingBGAlpha>},
    {"HeadingBGColor", &setSetting<&GridSettings::HeadingBGColor>},
    {"HeadingTextColor", &setSetting<&GridSettings::HeadingTextColor>},
    {"HeadingSelectedBGColor", &setSetting<&GridSettings::HeadingSelectedBGColor>},
    {"HeadingSelectedTextColor", &setSetting<&GridSettings::HeadingSelectedTextColor>},
    {"HeadingDisabledTextColor", &setSetting<&GridSettings::HeadingDisabledTextColor>},
    {"HeadingTextBold", &setSetting<&GridSettings::HeadingTextBold>},
    {"HeadingTextSize", &setSetting<&GridSettings::HeadingTextSize>},
    {"HeadingFont", &setSetting<&GridSettings::HeadingFont>},
    {"HeadingTextPadding", &setSetting<&GridSettings::HeadingTextPadding>},
    {"AutomaticHeaderHeight", &setSetting<&GridSettings::AutomaticHeaderHeight>},
    {"HeaderHeight", &setSetting<&GridSettings::HeaderHeight>},
    {"FlatHeader", &setSetting<&GridSettings::FlatHeader>},
    {"StaticHeader", &setSetting<&GridSettings::StaticHeader>},
    {"UsesSystemHeaders", &setSetting<&GridSettings::UsesSystemHeaders>},
    {"HasHeader", &setBridge<&StyleGrid::HasHeader>},
    // Rows and cells
    {"DefaultRowHeight", &setSetting<&GridSettings::DefaultRowHeight>},
    {"CellPadding", &setSetting<&GridSettings::CellPadding>},
    {"TextFont", &setSetting<&GridSettings::TextFont>},
    {"TextSize", &setSetting<&GridSettings::TextSize>},
    {"TextColor", &setSetting<&GridSettings::TextColor>},
    {"Bold", &setSetting<&GridSettings::Bold>},
    {"UsesAlternatingBackgroundColors", &setSetting<&GridSettings::UsesAlternatingBackgroundColors>},
    {"ListBackgroundColorA", &setSetting<&GridSettings::ListBackgroundColorA>},
    {"ListBackgroundColorB", &setSetting<&GridSettings::ListBackgroundColorB>},
    {"CellEvenColor", &setBridge<&StyleGrid::CellEvenColor>},
    {"CellOddColor", &setBridge<&StyleGrid::CellOddColor>},
    {"TextWrapMode", &setSetting<&GridSettings::TextWrapMode>},
    {"PaintEmptyRows", &setSetting<&GridSettings::PaintEmptyRows>},
    // Columns
    {"DefaultColumnWidth", &setSetting<&GridSettings::DefaultColumnWidth>},
    {"DefaultMinColumnWidth", &setSetting<&GridSettings::DefaultMinColumnWidth>},
    {"DefaultMaxColumnWidth", &setSetting<&GridSettings::DefaultMaxColumnWidth>},
    {"ColumnsResizable", &setSetting<&GridSettings::ColumnsResizable>},
    {"ColumnUserResizingMode", &setSetting<&GridSettings::ColumnUserResizingMode>},
    {"ColumnResizingMode", &setSetting<&GridSettings::ColumnResizingMode>},
    {"AllowColumnReorder", &setSetting<&GridSettings::AllowColumnReorder>},
    {"EnableDragReorder", &setSetting<&GridSettings::EnableDragReorder>},
    {"ColumnCount", [](DataView& g, const QString& v) { g.setColumnCount(parsed<int>(v)); }},
    {"ColumnWidths", [](DataView& g, const QString& v) { g.setColumnWidths(v); }},
    {"LockedColumnCount", [](DataView& g, const QString& v) { g.LockColumns(parsed<int>(v)); }},
    {"LockedRowCount", &setSetting<&GridSettings::LockedRowCount>},
    {"FreezeCols", &setBridge<&StyleGrid::FreezeCols>},
    {"Cols", [](DataView& g, const QString& v) { bridgeOf(g).setCols(parsed<std::int64_t>(v)); }},
    {"Rows", [](DataView& g, const QString& v) { bridgeOf(g).setRows(parsed<std::int64_t>(v)); }},
    {"Hierarchical", &setSetting<&GridSettings::Hierarchical>},
    // Grid lines
    {"GridLinesHorizontal", &setSetting<&GridSettings::GridLinesHorizontal>},
    {"GridLinesVertical", &setSetting<&GridSettings::GridLinesVertical>},
    {"GridLinesHorizontalColor", &setSetting<&GridSettings::GridLinesHorizontalColor>},
    {"GridLinesVerticalColor", &setSetting<&GridSettings::GridLinesVerticalColor>},
    {"GridlineCOlor", &setBridge<&StyleGrid::GridlineCOlor>},
    {"HasCellGridlineColor", &setBridge<&StyleGrid::HasCellGridlineColor>},
    {"HorizontalGrid", &setBridge<&StyleGrid::HorizontalGrid>},
    {"VerticalGrid", &setBridge<&StyleGrid::VerticalGrid>},
    {"DrawsCellRect", &setSetting<&GridSettings::DrawsCellRect>},
    {"BackgroundColor", &setSetting<&GridSettings::BackgroundColor>},
    // Selection
    {"SelectionType", &setSetting<&GridSettings::SelectionType>},
    {"SelectEntireRow", &setBridge<&StyleGrid::SelectEntireRow>},
    {"CellSelectionMode", [](DataView& g, const QString& v) { g.setCellSelectionMode(parsed<bool>(v)); }},
    {"AreaSelection", &setAreaSelection},
    {"RequiresSelection", &setSetting<&GridSettings::RequiresSelection>},
    {"ListIndex", [](DataView& g, const QString& v) { g.setListIndex(parsed<int>(v)); }},
    {"ListHighlightColor", &setSetting<&GridSettings::ListHighlightColor>},
    {"ListHighlightedTextColor", &setSetting<&GridSettings::ListHighlightedTextColor>},
    {"UsesThemeHighlightColor", &setSetting<&GridSettings::UsesThemeHighlightColor>},
    {"InactiveSelectionColor", &setBridge<&StyleGrid::InactiveSelectionColor>},
    {"HasInactiveSelectionColor", &setBridge<&StyleGrid::HasInactiveSelectionColor>},
    {"HasSelectionColor", &setBridge<&StyleGrid::HasSelectionColor>},
    {"SelectedTextColor", &setBridge<&StyleGrid::SelectedTextColor>},
    {"HasSelectedTextColor", &setBridge<&StyleGrid::HasSelectedTextColor>},
    {"ListDisabledHighlightColor", &setSetting<&GridSettings::ListDisabledHighlightColor>},
    {"ListDisabledTextColor", &setSetting<&GridSettings::ListDisabledTextColor>},
    // Scroll bars
    {"BuiltInScrollers", &setSetting<&GridSettings::BuiltInScrollers>},
    {"ScrollBarHorizontal", &setSetting<&GridSettings::ScrollBarHorizontal>},
    {"ScrollBarVertical", &setSetting<&GridSettings::ScrollBarVertical>},
    {"ScrollBarSize", &setSetting<&GridSettings::ScrollBarSize>},
    {"ScrollBarsHaveBorder", &setSetting<&GridSettings::ScrollBarsHaveBorder>},
    {"ScrollbarBorderSize", &setSetting<&GridSettings::ScrollbarBorderSize>},
    {"ScrollbarColor", &setSetting<&GridSettings::ScrollbarColor>},
    {"UseNativeScrollers", &setSetting<&GridSettings::UseNativeScrollers>},
    {"AutoHideScrollers", &setSetting<&GridSettings::AutoHideScrollers>},
    {"PageScroll", &setSetting<&GridSettings::PageScroll>},
    {"ScrollPast", &setSetting<&GridSettings::ScrollPast>},
    {"ScrollOnEdgeDrag", &setSetting<&GridSettings::ScrollOnEdgeDrag>},
    {"DisableHorizontalBounce", &setSetting<&GridSettings::DisableHorizontalBounce>},
    {"DisableVerticalBounce", &setSetting<&GridSettings::DisableVerticalBounce>},
    // Zoom
    {"Zoom", [](DataView& g, const QString& v) { g.setZoom(parsed<double>(v)); }},
    {"MinZoom", [](DataView& g, const QString& v) { g.MinZoom = parsed<double>(v); }},
    {"MaxZoom", [](DataView& g, const QString& v) { g.MaxZoom = parsed<double>(v); }},
    {"ZoomScalesColumnWidths", &setSetting<&GridSettings::ZoomScalesColumnWidths>},
    // Editing, dragging, sorting
    {"AutoExpandCellEditor", &setSetting<&GridSettings::AutoExpandCellEditor>},
    {"EditDelay", &setSetting<&GridSettings::EditDelay>},
    {"DragDelay", &setSetting<&GridSettings::DragDelay>},
    {"EnableDrag", &setSetting<&GridSettings::EnableDrag>},
    {"TabToEditableCellsOnly", &setSetting<&GridSettings::TabToEditableCellsOnly>},
    {"AutomaticCheckBoxes", &setSetting<&GridSettings::AutomaticCheckBoxes>},
    {"SortColumn", &setSetting<&GridSettings::SortColumn>},
    {"SortedColumn", &setSetting<&GridSettings::SortedColumn>},
    {"SortDesending", &setSetting<&GridSettings::SortDesending>},
    {"UsesSystemSortIndicators", &setSetting<&GridSettings::UsesSystemSortIndicators>},
    // Focus
    {"AllowFocus", &setAllowFocus},
    {"TabStop", &setTabStop},
    // Kept for the windows that read them back
    {"AccessColumnsByInsertionOrder", &setSetting<&GridSettings::AccessColumnsByInsertionOrder>},
    {"AllowsOverflow", &setSetting<&GridSettings::AllowsOverflow>},
    {"AllowsUnderflow", &setSetting<&GridSettings::AllowsUnderflow>},
    {"Created", &setBridge<&StyleGrid::Created>},
    {"LockDrawing", &setBridge<&StyleGrid::LockDrawing>},
    {"PopupMenuCellFullSensitivity", &setPopupSensitivity},
};
// clang-format on

void applyDesignValue(DataView& grid, const DesignValue& design)
{
    // The first row with the name ends the search; a second row of the same name would have no
    // effect. The value is decoded from UTF-8 only once a setter is found.
    for (const PropertySetter& setter : PropertySetters) {
        if (std::strcmp(setter.name, design.property) == 0) {
            setter.set(grid, QString::fromUtf8(design.value));
            return;
        }
    }
    // An unknown name is an error and not skipped, so a misspelt property shows itself as soon as
    // the list is applied.
    throw KeyNotFoundException(
        QStringLiteral("The grid has no design property %1.").arg(QLatin1String(design.property)));
}

// ---- Edit menu

// A worksheet grid shows the projection, which nobody edits by hand: its cut
// copies and leaves the cells, from the menu and from the keyboard alike.
class ProjectionCutGuard : public QObject
{
public:
    // The grid is both the watched object and the QObject parent, so the guard is deleted with the
    // grid and nobody has to keep a pointer to it.
    explicit ProjectionCutGuard(DataView* grid)
        : QObject(grid)
        , m_grid(grid)
    {
        grid->installEventFilter(this);
    }

protected:
    // Returning true ends the handling of the event, which keeps the grid's own cut from seeing
    // the key. Returning false lets the event travel on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event type is tested before the cast, because static_cast does no check of its own
        // and other event types are not QKeyEvent objects. Matching QKeySequence::Cut covers the
        // cut keys of the platform and not one fixed combination.
        if (watched == m_grid && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cut)) {
            // The result of the copy is not looked at: the key is claimed even if there was
            // nothing to copy, so a cut key press does not fall through to the grid in that case
            // either.
            m_grid->Copy();
            return true;
        }
        return false;
    }

private:
    DataView* m_grid;
};

// The date part of a stored "yyyy-MM-dd HH:mm:ss" time.
} // namespace

// --- Helpers ----------------------------------------------------------------------------

namespace worksheet {

// Builds the one-line text for a note. The cut to 30 characters comes before the line breaks are
// widened, so the result can be longer: 30 characters with two line feeds among them become 28 + 2
// * 4 = 36.
QString noteListText(const QString& content)
{
    QString text = content.trimmed().left(30);
    // The pair goes first so that a Windows line break gives one gap of four spaces; replacing the
    // single characters first would give eight. The next line also catches a lone carriage return
    // left where the cut to 30 fell between the two.
    text.replace(QLatin1String("\r\n"), QLatin1String("    "));
    text.replace(QLatin1Char('\r'), QLatin1String("    ")).replace(QLatin1Char('\n'), QLatin1String("    "));
    return text;
}

// Cut has two ways in, the keyboard and the menu, and cutCopiesOnly has to cover both: the guard
// handles the key press, the EditCut handler below the menu command. The handlers hold the bare
// grid pointer and pass back what the grid's own method returns.
void bindGridEditMenu(DataView* grid, bool cutCopiesOnly)
{
    if (cutCopiesOnly)
        new ProjectionCutGuard(grid);
    using menu::MenuRouter;
    MenuRouter::addMenuHandler(grid, QStringLiteral("EditCopy"), [grid] { return grid->Copy(); });
    MenuRouter::addMenuHandler(
        grid, QStringLiteral("EditCut"), [grid, cutCopiesOnly] { return cutCopiesOnly ? grid->Copy() : grid->Cut(); });
    MenuRouter::addMenuHandler(grid, QStringLiteral("EditPaste"), [grid] { return grid->Paste(); });
    MenuRouter::addMenuHandler(grid, QStringLiteral("EditSelectAll"), [grid] { return grid->SelectAll(); });
}

// Applies the values in list order, which matters where one setter reads what another left, as
// TabStop does with AllowFocus. A bad name or value throws out of the loop: the entries before it
// stay stored, and the notification at the end is not sent.
void applyGridSettings(DataView& grid, std::span<const DesignValue> settings)
{
    for (const DesignValue& design : settings)
        applyDesignValue(grid, design);
    // Most table entries write straight into fields, which tells the grid nothing. One call after
    // the loop announces the whole list at once.
    grid.settingsChanged();
}

// Keeps a bare pointer and does not own the grid, which therefore has to outlive this object. A
// null grid is allowed and reads as an empty table: no columns, no rows, empty texts.
StyleGridExport::StyleGridExport(StyleGrid* grid)
    : m_grid(grid)
{
}

qint64 StyleGridExport::Cols() const
{
    return m_grid ? m_grid->Cols() : 0;
}

qint64 StyleGridExport::Rows() const
{
    return m_grid ? m_grid->Rows() : 0;
}

// The column comes first here, while the cell events of the grid pass the row first. Swapped
// arguments would compile, since both are plain integers.
QString StyleGridExport::CellText(qint64 column, qint64 row) const
{
    return m_grid ? m_grid->CellText(column, row) : QString();
}

QString StyleGridExport::Heading(qint64 index) const
{
    // Headings count from 0, so with 12 columns the valid indexes are 0 to 11 and others give an
    // empty text. The range test also comes before the cast to int, so an oversized 64-bit index
    // is rejected and not narrowed into a wrong column.
    if (!m_grid || index < 0 || index >= m_grid->ColumnCount())
        return QString();
    const piDogDataView::ListColumn* column = m_grid->Column(static_cast<int>(index));
    return column ? column->Heading : QString();
}

} // namespace worksheet

// --- Construction -----------------------------------------------------------------------

void frmWorksheet2011::applyGridDesign(DataView* grid, const ControlRow& row)
{
    // The name of the control row is the key to its design list, so renaming a grid in the layout
    // means renaming its design as well.
    applyGridSettings(*grid, gridDesign(row.name));
}

// The grid's events reach the window's bindings through the control's hooks.
bool frmWorksheet2011::connectGridEvents(QWidget* control, ControlHooks* hooks)
{
    // A control that is no DataView gets nothing attached and the answer false, so the function
    // can be tried on widgets of other kinds.
    auto* grid = dynamic_cast<DataView*>(control);
    if (!grid)
        return false;
    // Makes a callback for events without arguments or answer. It keeps the const char* itself, so
    // the name has to be a string literal that lives as long as the program. The hooks pointer is
    // kept too and has to stay valid until unhookGrid clears the callbacks.
    auto raise = [hooks](const char* event) { return [hooks, event] { hooks->raiseEvent(QLatin1String(event)); }; };
    if (auto* bridge = dynamic_cast<StyleGrid*>(grid)) {
        bridge->onOpen = raise("Open");
        // Just the bridge raises KeyDown; a plain DataView is left without it. The three numbers
        // are narrowed to int and travel as i1, i2 and i3, with the key code first.
        bridge->onKeyDown = [hooks](std::int64_t code, std::int64_t a, std::int64_t b) {
            EventArgs args;
            args.i1 = static_cast<int>(code);
            args.i2 = static_cast<int>(a);
            args.i3 = static_cast<int>(b);
            return hooks->raiseEvent(QStringLiteral("KeyDown"), args);
        };
    } else {
        grid->onOpen = raise("Open");
    }
    grid->onResizing = raise("Resizing");
    grid->onResized = raise("Resized");
    grid->onChange = raise("Change");
    // The answer of the bound handler goes back to the grid as the result of the callback, as it
    // does for the other events below that return a value.
    grid->onEditPasteHandler = [hooks] { return hooks->raiseEvent(QStringLiteral("EditPasteHandler")); };
    // The general argument slots change meaning from event to event: d1 is the zoom here but the x
    // position in CellTextPaint. The painter is passed by address and belongs to the grid's
    // current paint, so a handler must not keep it.
    grid->onPaintScrollingLayer = [hooks](QPainter& g, const QRectF& area, double zoom, double x, double y) {
        EventArgs args;
        args.g = &g;
        args.area = area;
        args.d1 = zoom;
        args.d2 = x;
        args.d3 = y;
        return hooks->raiseEvent(QStringLiteral("PaintScrollingLayer"), args);
    };
    grid->onCellKeyDown = [hooks](int row, int column, const QString& key, QLineEdit* editor) {
        EventArgs args;
        args.i1 = row;
        args.i2 = column;
        args.key = key;
        args.editor = editor;
        return hooks->raiseEvent(QStringLiteral("CellKeyDown"), args);
    };
    // Here x and width work in both directions. They are copied into the arguments, the handler
    // may change them there, and they are copied back afterwards, whether or not it reports the
    // text as drawn. Without the copy back, a handler's shift of the text would be lost.
    grid->onCellTextPaint = [hooks](QPainter& g, int row, int column, double& x, int y, double& width) {
        EventArgs args;
        args.g = &g;
        args.i1 = row;
        args.i2 = column;
        args.d1 = x;
        args.i3 = y;
        args.d2 = width;
        const bool drawn = hooks->raiseEvent(QStringLiteral("CellTextPaint"), args);
        x = args.d1;
        width = args.d2;
        return drawn;
    };
    return true;
}

// Undoes connectGridEvents before the hooks go away. The callbacks hold bare pointers, so one left
// in place could be called by a late resize or change and reach an object that no longer exists.
// An event added there needs its line here.
void frmWorksheet2011::unhookGrid(QWidget* control)
{
    auto* grid = dynamic_cast<DataView*>(control);
    if (!grid)
        return;
    if (auto* bridge = dynamic_cast<StyleGrid*>(grid)) {
        bridge->onOpen = nullptr;
        bridge->onKeyDown = nullptr;
    }
    grid->onOpen = nullptr;
    grid->onResizing = nullptr;
    grid->onResized = nullptr;
    grid->onChange = nullptr;
    grid->onEditPasteHandler = nullptr;
    grid->onPaintScrollingLayer = nullptr;
    grid->onCellKeyDown = nullptr;
    grid->onCellTextPaint = nullptr;
    // This one is not set by connectGridEvents but by dvNotesList_Open, and it captures the window
    // itself, so it has to go with the rest.
    grid->onRowMoved = nullptr;
}

// The grid's own copy, cut, paste and select-all answer the Edit menu while
// it has the focus; the shared router offers them before the window's and the
// application's handlers, and its enabling pass sees them.
void frmWorksheet2011::bindEditMenu(QWidget*, const ControlRow& row)
{
    // The kind of the control decides what cut does: a StyleGrid copies and keeps its cells, while
    // any other DataView bound here uses its own cut.
    worksheet::bindGridEditMenu(control<DataView>(QString::fromLatin1(row.name)), row.kind == Kind::StyleGrid);
}

// --- The standard grid for the engine and the export ---------------------------------------

std::int64_t frmWorksheet2011::gridRows() const
{
    // The engine's row count, cell text, row removal and redraw all go to sGrid1; sGrid2 takes no
    // part in them.
    return sGrid1()->Rows();
}

QString frmWorksheet2011::gridCellText(std::int64_t column, std::int64_t row) const
{
    return sGrid1()->CellText(column, row);
}

void frmWorksheet2011::gridRemoveRow(std::int64_t row)
{
    sGrid1()->removerow(row);
}

void frmWorksheet2011::gridInvalidate()
{
    sGrid1()->Redraw();
}

const ExportGrid* frmWorksheet2011::standardExportGrid() const
{
    // The wrapper is made on the first request and then reused, so it keeps the grid pointer it
    // got at that moment. The window owns it, and callers receive a borrowed pointer they must not
    // delete.
    if (!m_standardExport)
        m_standardExport = std::make_unique<StyleGridExport>(sGrid1());
    return m_standardExport.get();
}

// --- Worksheet grid handlers -------------------------------------------------------------

// Zooms the grid to the window's width against the reference width, times
// the factor, holding the content at the view point in place. Before the
// reference width is known the ratio is 1, never a division by zero.
void frmWorksheet2011::zoomGridAround(StyleGrid* grid, QPointF viewPoint, double factor)
{
    // Both grids are measured by the window's width against sgrid1BaseWidth, so an equal factor
    // gives them equal zoom. With a reference width of 1000, a window 1500 wide and a factor of
    // 1.1, the zoom is 1.1 * 1.5 = 1.65. The grid's present zoom is not an input to widthZoom, so
    // repeated calls at one width do not add up.
    gridzoom::zoomAbout(*grid, viewPoint, gridzoom::widthZoom(factor, width(), sgrid1BaseWidth));
}

namespace {

double baseZoomFactor()
{
    // The setting is a percentage and the grids want a factor: 125 becomes 1.25.
    return static_cast<double>(app().inifrmWorksheetBaseZoom) / 100.0;
}

// The run-time settings both worksheet grids take when they open.
void openWorksheetGrid(StyleGrid* grid)
{
    grid->setZoom(baseZoomFactor());
    grid->settings().UseNativeScrollers = false;
    grid->settings().TextWrapMode = 0;
    grid->settings().AutoHideScrollers = false;
    // The three fields above are written directly, so the grid has to be told about them.
    grid->settingsChanged();
}

} // namespace

void frmWorksheet2011::sGrid1_Open(StyleGrid* grid)
{
    // Takes the window's width and not the grid's, because zoomGridAround compares it with the
    // window's width later. Mixing the two would give a ratio other than 1 before anything was
    // resized.
    sgrid1BaseWidth = width();
    openWorksheetGrid(grid);
}

void frmWorksheet2011::sGrid2_Open(StyleGrid* grid)
{
    sgrid2BaseWidth = grid->width();
    openWorksheetGrid(grid);
}

void frmWorksheet2011::sGrid1_Resizing(StyleGrid* grid)
{
    // The anchor is the top left corner, so the content there stays put while the window is
    // dragged. The base zoom is read from the settings anew at each call.
    zoomGridAround(grid, QPointF(0, 0), baseZoomFactor());
}

void frmWorksheet2011::sGrid1_Resized(StyleGrid* grid)
{
    // Repeats the calculation for the final size, so the zoom is right even if the last step of
    // the drag raised no Resizing.
    zoomGridAround(grid, QPointF(0, 0), baseZoomFactor());
}

void frmWorksheet2011::sGrid2_Resizing(StyleGrid* grid)
{
    zoomGridAround(grid, QPointF(0, 0), baseZoomFactor());
}

void frmWorksheet2011::sGrid2_Resized(StyleGrid* grid)
{
    zoomGridAround(grid, QPointF(0, 0), baseZoomFactor());
}

void frmWorksheet2011::GridZoomControl2_ZoomChange(::ZoomControl_frmWorksheet*, double factor)
{
    // Both grids are zoomed together, so switching between them shows the same scale. The anchor
    // is the middle of each grid, unlike the corner used when resizing, and the factor comes from
    // the control in place of the stored base zoom.
    for (StyleGrid* grid : { sGrid1(), sGrid2() })
        zoomGridAround(grid, QPointF(grid->width() / 2.0, grid->height() / 2.0), factor);
}

// Escape leaves full screen through the grid page's button; every key goes on to the grid.
bool frmWorksheet2011::sGrid1_KeyDown(StyleGrid*, int code, int, int)
{
    if (code == 27 && ::FullScreenButton::isFullscreen)
        FullScreenButton1()->doExitFullScreen();
    return false;
}

bool frmWorksheet2011::sGrid2_KeyDown(StyleGrid* grid, int code, int a, int b)
{
    return sGrid1_KeyDown(grid, code, a, b);
}

bool frmWorksheet2011::sGrid1_EditPasteHandler(StyleGrid*)
{
    // The true goes back to the grid through onEditPasteHandler, and no cell is written here, in
    // keeping with a projection that is not edited by hand.
    return true;
}

bool frmWorksheet2011::sGrid2_EditPasteHandler(StyleGrid*)
{
    return true;
}

bool frmWorksheet2011::sGrid1_CellKeyDown(StyleGrid*, int, int, const QString&, QWidget*)
{
    return false;
}

bool frmWorksheet2011::sGrid2_CellKeyDown(StyleGrid*, int, int, const QString&, QWidget*)
{
    return false;
}

bool frmWorksheet2011::sGrid1_PaintScrollingLayer(StyleGrid*, QPainter&, const QRectF&, double, double, double)
{
    return false;
}

bool frmWorksheet2011::sGrid2_PaintScrollingLayer(StyleGrid*, QPainter&, const QRectF&, double, double, double)
{
    qCDebug(lcProjectionTrace) << "Paint";
    return false;
}

// --- Notes list handlers -------------------------------------------------------------------

void frmWorksheet2011::dvNotesList_Open(DataView* list)
{
    // A row dragged to another place takes its note with it.
    list->onRowMoved = [this](int from, int to) {
        // The entries of m_notesTags stand in the order of the list's rows. A move with an index
        // outside them is ignored, since erasing or inserting there would be undefined behaviour.
        if (from < 0 || to < 0 || from >= static_cast<int>(m_notesTags.size())
            || to >= static_cast<int>(m_notesTags.size()))
            return;
        // The note is moved out first because erase destroys its slot. The target index counts
        // places after the removal: moving 0 to 2 in A, B, C, D leaves B, C, D and then gives B,
        // C, A, D. For the last place, the insert position equals the end of the shortened vector,
        // which is valid.
        auto note = std::move(m_notesTags[static_cast<std::size_t>(from)]);
        m_notesTags.erase(m_notesTags.begin() + from);
        m_notesTags.insert(m_notesTags.begin() + to, std::move(note));
    };
    list->settings().ZoomScalesColumnWidths = true;
    list->settings().BackgroundColor = 0x00FFFFFF;
    list->settings().ListDisabledHighlightColor = 0x00888888;
    list->settingsChanged();
}

// Text and rows follow the list's size; a tiny list keeps sizes of at least 1.
void frmWorksheet2011::dvNotesList_Resizing(DataView* list)
{
    // At 200 by 166 the scale is 1, with text size 12 and rows of 18. The smaller ratio wins, so
    // the text fits both ways: 300 by 332 gives min(1.5, 2) = 1.5, hence 18 and 27. At 10 by 10
    // the scale is 0.05, both products truncate to 0, and the lower limit lifts them to 1.
    const double s = std::min(list->width() / 200.0, list->height() / 166.0);
    list->settings().TextSize = std::max(1, static_cast<int>(12 * s));
    list->settings().DefaultRowHeight = std::max(1, static_cast<int>(18 * s));
    list->settingsChanged();
}

void frmWorksheet2011::dvNotesList_Resized(DataView* list)
{
    dvNotesList_Resizing(list);
}
