/*
 * A scrolling grid widget: it lays out and paints columns and rows, and turns mouse and keyboard
 * input into selection, cell edits, check marks, pop-up choices, row moves and clipboard work.
 * Cell positions are kept in unzoomed content units; painting, hit tests and RectFromCell convert
 * them with m_zoom, the heading's height and the scroll bars, whose values are zoomed pixels.
 * Changes mark the layout dirty and ensureLayout settles it later, so code that needs positions
 * calls it first. Many user actions are offered to an optional handler before the grid acts on
 * them. Typed, pasted and cut text goes through commitText, and closeEditor takes down the open
 * editor and its state.
 */
#include "platform/widgets/grid/DataView.h"

#include "platform/widgets/FocusLeaving.h"
#include "platform/widgets/grid/GridScrollBar.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace piDogDataView {

namespace {

// Compared after division by the zoom, so the grip keeps its size on screen: at zoom 2 it is 2
// content units, still 4 viewport pixels.
constexpr int ResizeGrip = 4; // points either side of a heading border that start a resize

// Values other than Center and Right fall to the left; the text is centred vertically in each
// case.
Qt::Alignment qtAlignment(int alignment)
{
    switch (alignment) {
    case Alignments::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignments::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Codes of keys without text, as the grid's key events report them.
struct KeyCode
{
    int qtKey;
    // Becomes the one character of the string that keyText returns.
    ushort code;
};
// keyText takes the first entry that matches. Return (13) and Enter (3) can be told apart by their
// codes; Tab and Backtab share 9, so a handler that needs the direction must find it elsewhere.
constexpr KeyCode keyCodes[] = {
    { Qt::Key_Escape, 27 },
    { Qt::Key_Return, 13 },
    { Qt::Key_Enter, 3 },
    { Qt::Key_Tab, 9 },
    { Qt::Key_Backtab, 9 },
    { Qt::Key_Backspace, 8 },
    { Qt::Key_Delete, 127 },
    { Qt::Key_Left, 28 },
    { Qt::Key_Right, 29 },
    { Qt::Key_Up, 30 },
    { Qt::Key_Down, 31 },
    { Qt::Key_Home, 1 },
    { Qt::Key_End, 4 },
    { Qt::Key_PageUp, 11 },
    { Qt::Key_PageDown, 12 },
    { Qt::Key_Help, 5 },
};

} // namespace

DataView::DataView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBar(new GridScrollBar(Qt::Horizontal, this));
    setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, move events come only while a button is down, and the resize cursor over a
    // heading border would not show.
    viewport()->setMouseTracking(true);
    // Qt then leaves the viewport's background alone before a paint, so paintGrid has to fill the
    // whole of it itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

DataView::~DataView() = default;

void DataView::Open()
{
    // Set before the event, so a handler already finds the grid marked as opened.
    m_opened = true;
    raiseOpen();
}

// ---- events raised through virtuals

void DataView::raiseOpen()
{
    if (onOpen)
        onOpen();
}

bool DataView::raiseCellClick(int row, int column, int x, int y)
{
    // False when no handler is set, so the click goes on to select the cell. True makes clickCell
    // stop before the selection, the check box and the pop-up.
    return onCellClick && onCellClick(row, column, x, y);
}

bool DataView::raiseCellDoubleClick(int row, int column)
{
    // True keeps the double click from opening the cell's editor.
    return onCellDoubleClick && onCellDoubleClick(row, column);
}

void DataView::raiseCellAction(int row, int column)
{
    if (onCellAction)
        onCellAction(row, column);
}

bool DataView::raiseHeaderPressed(int column)
{
    return onHeaderPressed && onHeaderPressed(column);
}

bool DataView::raiseKeyDown(const QString& key)
{
    // True ends keyPressEvent there: the clipboard commands, the movement and the typing into a
    // cell are all skipped.
    return onKeyDown && onKeyDown(key);
}

bool DataView::raiseMouseDown(int x, int y, bool contextual)
{
    // True makes mousePressEvent stop before its hit test; the grid has taken the focus by then.
    return onMouseDown && onMouseDown(x, y, contextual);
}

bool DataView::raisePaintOverlayLayer(QPainter& g)
{
    return onPaintOverlayLayer && onPaintOverlayLayer(g);
}

void DataView::raiseSelectionChanged()
{
    if (onSelectionChanged)
        onSelectionChanged();
}

// Raises onSelectionChanged and then onChange. The flag is held during both, so a handler that
// changes the selection itself does not set off a further round of events.
void DataView::selectionWasChanged()
{
    if (m_inSelectionChange)
        return;
    m_inSelectionChange = true;
    raiseSelectionChanged();
    if (onChange)
        onChange();
    m_inSelectionChange = false;
}

// Takes note of a change in the grid's data: a layout change is only marked here and worked out at
// the next ensureLayout, a selection change raises its events at once or later, and each change
// asks for a repaint.
void DataView::gridChanged(Change change)
{
    if (change == Change::Layout)
        m_layoutDirty = true;
    // While m_inSelectionChange is set, the code that set it raises the one event for the whole
    // change, as setCurrentCell does after selecting its cells one by one.
    if ((change == Change::Selection || change == Change::SelectionCleared) && !m_inSelectionChange) {
        // Without deferral the handlers run before this returns. With it, clearing the selection
        // raises nothing by itself.
        if (!DeferCodeSelectionChange)
            selectionWasChanged();
        else if (change == Change::Selection && !m_changePending) {
            // Several selections made before the event loop runs again share one event: the first
            // queues it and the later ones find it pending. The grid is the timer's context
            // object, so the call is dropped if the grid is destroyed first.
            m_changePending = true;
            QTimer::singleShot(0, this, [this] { raiseDeferredChange(); });
        }
    }
    viewport()->update();
}

void DataView::raiseDeferredChange()
{
    m_changePending = false;
    selectionWasChanged();
}

// ---- layout

int DataView::lockedWidth() const
{
    // The left edge of column n is the width of the columns before it. With 5 columns locked in a
    // grid of 3, the minimum gives columnLeft(3), the right edge of the last one.
    return columnLeft(std::min(m_lockedColumns, ColumnCount()));
}

// Does the pending layout, or nothing when no change was marked and the viewport's width is the
// one last laid out for. A change of height alone does not show in this test, so resizeEvent marks
// the layout dirty itself.
void DataView::ensureLayout()
{
    const int width = viewport()->width();
    if (!m_layoutDirty && width == m_layoutWidth)
        return;
    // Both are recorded before the work starts, because the work can come back here: a new scroll
    // range may move a scroll bar, which calls scrollContentsBy, placeEditor and RectFromCell, and
    // that calls ensureLayout.
    m_layoutDirty = false;
    m_layoutWidth = width;
    setHorizontalScrollBarPolicy(settings().ScrollBarHorizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(settings().ScrollBarVertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Columns are laid out in content units: a viewport 600 pixels wide at zoom 2 offers them 300.
    computeColumnWidths(width / m_zoom);
    updateScrollBars();
    // The editor is a widget on the viewport, not part of the painting, so it has to be moved when
    // its cell does.
    if (m_editor)
        placeEditor();
}

// The ranges are the zoomed content less the view. Rows and heading of 1000 units at zoom 1.5 take
// 1500 pixels; in a view 600 high the vertical bar runs from 0 to 900. Rounding up lets the last
// fraction of a pixel be reached, and content smaller than the view gives the range 0 to 0.
void DataView::updateScrollBars()
{
    const QSize view = viewport()->size();
    const double contentW = totalColumnsWidth() * m_zoom;
    const double contentH = (totalRowsHeight() + headerHeight()) * m_zoom;
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(contentW - view.width()))));
    // The frozen columns do not scroll, so a page is the view without them; the vertical bar
    // leaves out the heading in the same way. The minimum of 1 covers a view smaller than its
    // fixed part.
    horizontalScrollBar()->setPageStep(std::max(1, view.width() - static_cast<int>(lockedWidth() * m_zoom)));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(contentH - view.height()))));
    verticalScrollBar()->setPageStep(std::max(1, view.height() - static_cast<int>(headerHeight() * m_zoom)));
    verticalScrollBar()->setSingleStep(std::max(1, static_cast<int>(settings().DefaultRowHeight * m_zoom)));
}

// Changes the zoom around m_zoomPoint, a point in content units. With the point's x at 100, zoom 1
// and scroll position 40, it stands at 60 on screen; at zoom 2 the scroll position becomes 200 -
// 60 = 140 and it stands there still. Infinite, zero, negative and not-a-number values are
// ignored.
void DataView::setZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0)
        return;
    // A limit of 0 or less does not count. MaxZoom is applied after MinZoom, so it wins should the
    // two cross.
    if (MinZoom > 0)
        zoom = std::max(zoom, MinZoom);
    if (MaxZoom > 0)
        zoom = std::min(zoom, MaxZoom);
    // Holds whatever the two limits are, and keeps the many divisions by m_zoom away from zero.
    zoom = std::clamp(zoom, 0.05, 20.0);
    if (zoom == m_zoom)
        return;
    // Keep the zoom point where it is on screen.
    const double screenX = m_zoomPoint.x() * m_zoom - ScrollPositionX();
    const double screenY = m_zoomPoint.y() * m_zoom - ScrollPositionY();
    m_zoom = zoom;
    // The scroll bars need the new zoom's ranges before their positions are set. With the old
    // ones, a position that is valid after zooming in could be cut to the former maximum.
    m_layoutDirty = true;
    ensureLayout();
    setScrollPositionX(m_zoomPoint.x() * m_zoom - screenX);
    setScrollPositionY(m_zoomPoint.y() * m_zoom - screenY);
    viewport()->update();
}

double DataView::ScrollPositionX() const
{
    // In zoomed pixels; code that works in content units divides it by m_zoom.
    return horizontalScrollBar()->value();
}

void DataView::setScrollPositionX(double x)
{
    // A pending layout may change the range, and setValue clamps to the range in force when it is
    // called.
    ensureLayout();
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(x)));
}

double DataView::ScrollPositionY() const
{
    return verticalScrollBar()->value();
}

void DataView::setScrollPositionY(double y)
{
    ensureLayout();
    verticalScrollBar()->setValue(static_cast<int>(std::lround(y)));
}

void DataView::LockColumns(int count)
{
    // The count may exceed the number of columns, also because columns go later; places that paint
    // or measure the frozen part take the smaller of the two.
    m_lockedColumns = std::max(0, count);
    m_layoutDirty = true;
    viewport()->update();
}

// The cell's box in content units, measured from the top left of the first row, without heading or
// scrolling. A span adds the widths of the columns it covers and stops at the last column.
QRectF DataView::cellContentRect(int row, int column) const
{
    int width = Column(column) ? Column(column)->WidthActual : 0;
    for (int c = column + 1, span = ColumnSpan(row, column); c < column + span && c < ColumnCount(); ++c)
        width += Column(c)->WidthActual;
    return QRectF(columnLeft(column), rowTop(row), width, effectiveRowHeight(row));
}

// The cell's box in viewport pixels. A row top of 100 under a heading of 20, at zoom 1.5 and
// scroll position 30, gives (100 + 20) * 1.5 - 30 = 90 + 60 = 150. Fractions are rounded outward
// so the box covers the whole cell; a cell out of range gives an empty rectangle.
QRect DataView::RectFromCell(int row, int column)
{
    ensureLayout();
    if (row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount())
        return QRect();
    const QRectF c = cellContentRect(row, column);
    // Frozen columns stay put whatever the horizontal scroll position.
    const double scrollX = column < m_lockedColumns ? 0.0 : ScrollPositionX();
    const double x = c.left() * m_zoom - scrollX;
    const double y = (c.top() + headerHeight()) * m_zoom - ScrollPositionY();
    return QRectF(x, y, c.width() * m_zoom, c.height() * m_zoom).toAlignedRect();
}

void DataView::InvalidateCell(int row, int)
{
    // The strip is worked out from the present layout; the column is not used, as the row is
    // repainted across the whole viewport.
    ensureLayout();
    if (row < 0 || row >= ListCount())
        return;
    const double y = (rowTop(row) + headerHeight()) * m_zoom - ScrollPositionY();
    viewport()->update(QRectF(0, y, viewport()->width(), effectiveRowHeight(row) * m_zoom).toAlignedRect());
}

void DataView::Redraw()
{
    viewport()->update();
}

// Scrolls by the least amount that brings the cell into view. With 200 pixels visible at scroll
// position 100, a row from 500 to 520 lies below, and the position becomes 520 - 200 = 320; a row
// above the view has its top put at the edge. A row out of range changes nothing.
void DataView::ScrollToCell(int row, int column)
{
    ensureLayout();
    if (row < 0 || row >= ListCount())
        return;
    const double top = rowTop(row) * m_zoom;
    const double bottom = top + effectiveRowHeight(row) * m_zoom;
    // What is left for rows below the heading, which covers the top of the viewport.
    const double visible = viewport()->height() - headerHeight() * m_zoom;
    // A cell taller or wider than the view (or a view not laid out yet) shows its top left.
    if (top < ScrollPositionY() || bottom - top > visible)
        setScrollPositionY(top);
    else if (bottom > ScrollPositionY() + visible)
        setScrollPositionY(bottom - visible);
    // Frozen columns are in view without scrolling, so for them only the vertical position
    // changes.
    if (column >= m_lockedColumns && column < ColumnCount()) {
        // The frozen width is taken off the content position, since at scroll position 0 the first
        // scrolling column stands right after the frozen ones. The column's own width is used, not
        // that of a span.
        const double left = columnLeft(column) * m_zoom;
        const double right = left + Column(column)->WidthActual * m_zoom;
        const double lockedW = lockedWidth() * m_zoom;
        const double visibleW = viewport()->width() - lockedW;
        if (left - lockedW < ScrollPositionX() || right - left > visibleW)
            setScrollPositionX(left - lockedW);
        else if (right - lockedW > ScrollPositionX() + visibleW)
            setScrollPositionX(right - lockedW - visibleW);
    }
}

// ---- painting

bool DataView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave && onMouseExit)
        onMouseExit();
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = hitTest(help->pos());
        const QString tag = hit.header ? QString() : CellHelpTag(hit.row, hit.column);
        if (tag.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tag, viewport(), RectFromCell(hit.row, hit.column));
        // Handled here also when there is no text, so the base class does not show a tip of its
        // own.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void DataView::resizeEvent(QResizeEvent* event)
{
    // The handler runs before the new layout; onResized comes after it and finds the new widths
    // and scroll ranges.
    if (onResizing)
        onResizing();
    QAbstractScrollArea::resizeEvent(event);
    m_layoutDirty = true;
    ensureLayout();
    if (onResized)
        onResized();
}

// The distances are not used: the heading and the frozen columns do not move with the rest, so the
// viewport is repainted as a whole instead of being shifted.
void DataView::scrollContentsBy(int, int)
{
    if (m_editor)
        placeEditor();
    viewport()->update();
}

void DataView::paintEvent(QPaintEvent*)
{
    // The painting below reads row and column positions directly, so a layout still pending has to
    // be done first.
    ensureLayout();
    QPainter p(viewport());
    paintGrid(p);
}

// Paints in layers: background, scrolling cells, the scrolling layer's handler, frozen cells and
// their border, the heading, and last the overlay. Between the outer save and restore the painter
// works in content units, and the zoom is applied by its scale.
void DataView::paintGrid(QPainter& p)
{
    const GridSettings& s = settings();
    m_gridFont = gridFont();
    m_gridMetrics = QFontMetricsF(m_gridFont);
    // The character widths kept for roughWidth hold for one font. A new font empties them; -1
    // stands for a width not measured yet.
    if (m_advanceFont != m_gridFont) {
        m_advanceFont = m_gridFont;
        m_asciiAdvance.fill(-1);
    }
    m_painterHasGridFont = false;
    p.fillRect(viewport()->rect(), toQColor(s.BackgroundColor == NoColor ? 0x00FFFFFF : s.BackgroundColor));
    const double header = headerHeight();
    const double scrollX = ScrollPositionX() / m_zoom;
    const double scrollY = ScrollPositionY() / m_zoom;
    const double viewW = viewport()->width() / m_zoom;
    const double viewH = viewport()->height() / m_zoom;
    const int firstRow = std::max(0, rowAt(static_cast<int>(scrollY)));
    // The heading's height is taken off because rows begin below it. A negative result is read as
    // a view reaching past the last row, so the painting goes to the end of the list.
    int lastRow = rowAt(static_cast<int>(scrollY + viewH - header));
    if (lastRow < 0)
        lastRow = ListCount() - 1;
    const int locked = std::min(m_lockedColumns, ColumnCount());
    const double lockedW = lockedWidth();

    p.save();
    p.scale(m_zoom, m_zoom);
    // Scrolling columns, clipped right of the frozen ones.
    const int firstScrolling = std::max(locked, columnAt(static_cast<int>(scrollX + lockedW)));
    int lastScrolling = columnAt(static_cast<int>(scrollX + viewW));
    if (lastScrolling < 0)
        lastScrolling = ColumnCount() - 1;
    p.save();
    // Keeps cells that are partly scrolled away from painting over the frozen columns and the
    // heading.
    p.setClipRect(QRectF(lockedW, header, std::max(0.0, viewW - lockedW), viewH - header));
    paintCells(p, firstScrolling, lastScrolling, -scrollX, firstRow, lastRow);
    if (onPaintScrollingLayer) {
        // The handler draws with its origin at the top left of the first row, so its coordinates
        // scroll and zoom with the cells. The rectangle it is given is the part in view, and the
        // clip still applies.
        p.translate(-scrollX, header - scrollY);
        onPaintScrollingLayer(p, QRectF(scrollX, scrollY, viewW, viewH - header), m_zoom, scrollX, scrollY);
    }
    p.restore();
    if (locked > 0) {
        p.save();
        p.setClipRect(QRectF(0, header, lockedW, viewH - header));
        paintCells(p, 0, locked - 1, 0, firstRow, lastRow);
        p.restore();
        // The painter is scaled, so a width of 1 / zoom comes out as one pixel on screen.
        p.setPen(QPen(toQColor(0x00808080), 1.0 / m_zoom));
        p.drawLine(QPointF(lockedW, header), QPointF(lockedW, viewH));
    }
    if (s.HasHeading) {
        p.save();
        p.setClipRect(QRectF(lockedW, 0, std::max(0.0, viewW - lockedW), header));
        paintHeader(p, firstScrolling, lastScrolling, -scrollX);
        p.restore();
        if (locked > 0)
            paintHeader(p, 0, locked - 1, 0);
    }
    p.restore();
    // After the restore the painter is back in viewport pixels without zoom or clip, so the
    // overlay can also cover the heading and the frozen columns.
    raisePaintOverlayLayer(p);
}

void DataView::paintHeader(QPainter& p, int firstColumn, int lastColumn, double xOffset)
{
    const GridSettings& s = settings();
    const double h = headerHeight();
    // The headings mostly share a font: the painter keeps it rather than
    // loading it again for each.
    QFont headingShown;
    bool painterHasHeading = false;
    for (int c = std::max(0, firstColumn); c <= lastColumn && c < ColumnCount(); ++c) {
        const ListColumn* col = Column(c);
        const QRectF box(columnLeft(c) + xOffset, 0, col->WidthActual, h);
        if (col->Hidden || box.width() <= 0)
            continue;
        QColor bg = toQColor(headingBackground(c));
        // The setting is a percentage of transparency: 40 gives 255 - 102 = 153, and 100 an
        // invisible colour. At 0 or less the colour keeps its own alpha.
        if (s.HeadingBGAlpha > 0)
            bg.setAlpha(std::clamp(255 - s.HeadingBGAlpha * 255 / 100, 0, 255));
        // White goes under a translucent colour so that it mixes with white and not with what was
        // painted there before.
        if (bg.alpha() < 255)
            p.fillRect(box, toQColor(0x00FFFFFF));
        p.fillRect(box, bg);
        p.setPen(toQColor(0x00A0A0A0));
        p.drawLine(box.topRight(), box.bottomRight());
        p.drawLine(box.bottomLeft(), box.bottomRight());
        if (onHeadingTextPaint) {
            // The handler may set another font on the painter, so the remembered one no longer
            // counts, whether or not the handler draws the heading itself.
            painterHasHeading = false;
            if (onHeadingTextPaint(p, c, box))
                continue;
        }
        p.setPen(toQColor(headingTextColor(c)));
        const QFont font = headingFont(c);
        if (!painterHasHeading || font != headingShown) {
            p.setFont(font);
            headingShown = font;
            painterHasHeading = true;
        }
        m_painterHasGridFont = false;
        // A negative heading padding means the cells' padding is used at the sides; above and
        // below it is the cells' in either case.
        const int padding = s.HeadingTextPadding >= 0 ? s.HeadingTextPadding : s.CellPadding;
        const QRectF text = box.adjusted(padding, s.CellPadding, -padding, -s.CellPadding);
        m_texts.draw(p, text, headingTextFlags(c), col->Heading);
    }
}

// Paints one block of columns; paintGrid calls it for the scrolling columns with minus the scroll
// position as xOffset and for the frozen ones with 0. Columns covered by a span are stepped over,
// since the cell it starts from paints their area.
void DataView::paintCells(QPainter& p, int firstColumn, int lastColumn, double xOffset, int firstRow, int lastRow)
{
    const double header = headerHeight();
    const double yOffset = header - ScrollPositionY() / m_zoom;
    if (firstColumn < 0 || lastColumn < firstColumn)
        return;
    for (int r = firstRow; r <= lastRow && r < ListCount(); ++r) {
        if (RowHidden(r))
            continue;
        // A spanning cell that starts left of the visible range still paints.
        int start = firstColumn;
        // With one frozen column, firstColumn 4 and a cell in column 2 that spans 3, the search
        // finds 2 + 3 > 4 and starts at 2. It then looks again, as that cell could itself be
        // covered from further left. A pass that begins at column 0 skips the search.
        while (start > 0 && start > (firstColumn == 0 ? 0 : std::min(firstColumn, m_lockedColumns))) {
            bool covered = false;
            for (int c = start - 1; c >= 0; --c)
                if (c + ColumnSpan(r, c) > start) {
                    start = c;
                    covered = true;
                    break;
                }
            if (!covered)
                break;
        }
        for (int c = start; c <= lastColumn && c < ColumnCount();) {
            QRectF box = cellContentRect(r, c);
            box.translate(xOffset, yOffset);
            if (box.width() > 0)
                paintCell(p, r, c, box);
            // A span below 1 counts as 1; without that the loop would stand still.
            c += std::max(1, ColumnSpan(r, c));
        }
    }
}

// A line's width as the sum of its characters' own advances in the grid's
// font, which kerning seldom exceeds; -1 for a line with other than ASCII
// characters or a line end.
double DataView::roughWidth(const QString& line)
{
    double sum = 0;
    for (const QChar c : line) {
        const char16_t code = c.unicode();
        // The table is indexed by character code, so a code beyond its size must be refused before
        // the lookup. The -1 sends the caller to the full measurement.
        if (code >= m_asciiAdvance.size() || code == u'\n')
            return -1;
        double& advance = m_asciiAdvance[code];
        // Measured when the character first turns up and kept for later paints, until paintGrid
        // sees another font.
        if (advance < 0)
            advance = m_gridMetrics.horizontalAdvance(c);
        sum += advance;
    }
    return sum;
}

// Paints background and highlight, then the picture, then the content according to the cell's
// type, and the grid lines last so that the fills do not cover them. The box is in content units;
// the painter's scale applies the zoom.
void DataView::paintCell(QPainter& p, int row, int column, const QRectF& box)
{
    const GridSettings& s = settings();
    Color back = CellBackgroundColor(row, column);
    // Stripes apply only where the cell's colour is the grid's general background, so a colour of
    // the cell's own shows through them. The row's index decides, hidden rows counted: row 0 takes
    // colour A, row 1 colour B.
    const bool ownBack = back != s.BackgroundColor;
    if (!ownBack && s.UsesAlternatingBackgroundColors)
        back = row % 2 == 0 ? s.ListBackgroundColorA : s.ListBackgroundColorB;
    const bool selected = Selected(row, column);
    p.fillRect(box, toQColor(back == NoColor ? 0x00FFFFFF : back));
    if (selected)
        p.fillRect(box, toQColor(s.ListHighlightColor));
    const double pad = s.CellPadding;
    const QRectF inner = box.adjusted(pad, 0, -pad, 0);
    const int type = CellType(row, column);
    // A row's picture shows in its first cell unless the cell has one of its own.
    QImage picture = CellPicture(row, column);
    if (picture.isNull() && column == 0)
        picture = RowPicture(row);
    QRectF textBox = inner;
    if (!picture.isNull()) {
        // A picture is reduced to the row's height less 2 but not enlarged. One of 40 by 20 in a
        // box 18 high gets side 16 and width 16 * 40 / 20 = 32, and the text starts one padding
        // after it.
        const double side = std::min<double>(box.height() - 2, picture.height());
        const double w = picture.height() > 0 ? side * picture.width() / picture.height() : side;
        p.drawImage(QRectF(inner.left(), box.top() + (box.height() - side) / 2, w, side), picture);
        textBox.setLeft(inner.left() + w + pad);
    }
    if (type == CellTypes::CheckBox) {
        const double side = std::min(14.0, box.height() - 4);
        // A check box with text shows the box at the left and the text after it.
        const QString label = DisplayText(row, column);
        QRectF check(0, 0, side, side);
        // A box without text stands in the middle of the cell unless the cell is aligned left.
        const bool atLeft = !label.isEmpty() || CellAlignment(row, column) == Alignments::Left;
        check.moveCenter(QPointF(atLeft ? textBox.left() + side / 2 : box.center().x(), box.center().y()));
        if (!label.isEmpty()) {
            p.setPen(toQColor(selected ? s.ListHighlightedTextColor : CellTextColor(row, column)));
            p.setFont(CellQFont(row, column));
            m_painterHasGridFont = false;
            const QRectF area = textBox.adjusted(side + pad, 0, 0, 0);
            p.drawText(area, static_cast<int>(qtAlignment(CellAlignment(row, column))), label);
        }
        p.setPen(toQColor(CellCheckEnabled(row, column) ? 0x00404040 : 0x00A0A0A0));
        p.setBrush(toQColor(0x00FFFFFF));
        p.drawRect(check);
        const int state = CellState(row, column);
        if (state == CheckStates::Checked) {
            p.setPen(QPen(toQColor(0x00202020), 2));
            p.drawPolyline(QPolygonF({ check.topLeft() + QPointF(side * 0.2, side * 0.5),
                check.topLeft() + QPointF(side * 0.42, side * 0.75),
                check.topLeft() + QPointF(side * 0.8, side * 0.22) }));
        } else if (state == CheckStates::Mixed) {
            p.fillRect(check.adjusted(side * 0.25, side * 0.42, -side * 0.25, -side * 0.42), toQColor(0x00202020));
        }
        p.setBrush(Qt::NoBrush);
    } else if (type == CellTypes::ProgressBar) {
        // The cell's value is the filled share: 0.25 fills a quarter of the bar. Values outside 0
        // to 1 are clamped, and a cell without a value is given 0.
        const double fraction = std::clamp(CellValue(row, column, Variant(0.0)).toDouble(), 0.0, 1.0);
        const QRectF bar = inner.adjusted(0, box.height() * 0.3, 0, -box.height() * 0.3);
        p.fillRect(bar, toQColor(0x00E0E0E0));
        p.fillRect(QRectF(bar.left(), bar.top(), bar.width() * fraction, bar.height()), toQColor(0x003070D0));
    } else {
        QString text = DisplayText(row, column);
        if (type == CellTypes::PopupMenu) {
            // Keeps the text clear of the arrow drawn at the right edge.
            textBox.setRight(textBox.right() - 10);
            const double cx = inner.right() - 4;
            const double cy = box.center().y();
            p.setBrush(toQColor(selected ? s.ListHighlightedTextColor : 0x00404040));
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({ QPointF(cx - 4, cy - 2), QPointF(cx + 4, cy - 2), QPointF(cx, cy + 3) }));
            p.setBrush(Qt::NoBrush);
        }
        double x = textBox.left();
        double width = textBox.width();
        // A handler that returns true has drawn the text itself, and only the grid lines follow.
        // Otherwise the text is drawn at x with the width as they stand after the call.
        if (!(onCellTextPaint && onCellTextPaint(p, row, column, x, static_cast<int>(box.center().y()), width))) {
            p.setPen(toQColor(selected ? s.ListHighlightedTextColor : CellTextColor(row, column)));
            // Most cells use the grid's font: set it and measure with it once per paint.
            const bool ownFont = hasOwnFont(row, column);
            if (ownFont || !m_painterHasGridFont) {
                p.setFont(ownFont ? CellQFont(row, column) : m_gridFont);
                m_painterHasGridFont = !ownFont;
            }
            QRectF area(x, box.top(), width, box.height());
            int flags = static_cast<int>(qtAlignment(CellAlignment(row, column)));
            const QFontMetricsF metrics = ownFont ? QFontMetricsF(p.font()) : m_gridMetrics;
            // Lines too wide for the padding but not for the cell (a row
            // number of two digits in a narrow column, a label's longest
            // line) take the padding before they are wrapped or shortened.
            // Most lines are known to fit from their characters' widths alone.
            const double rough = ownFont ? -1.0 : roughWidth(text);
            double widest = 0;
            // The quick sum is trusted only when it says the text fits; a larger sum is followed
            // by a real measurement, for which a text with line ends is taken line by line.
            if (rough >= 0 && rough <= area.width()) {
                widest = rough;
            } else if (!text.contains(QLatin1Char('\n'))) {
                widest = metrics.horizontalAdvance(text);
            } else {
                for (const QString& line : text.split(QLatin1Char('\n')))
                    widest = std::max(widest, metrics.horizontalAdvance(line));
            }
            const QRectF roomy = box.adjusted(1, 0, -1, 0);
            // The padding is given up only if x and width are still those of the text box and no
            // picture stands beside the text; otherwise the wider area could run into the picture
            // or out of the place chosen for the text.
            const bool plainBox = x == textBox.left() && width == textBox.width() && picture.isNull();
            // With a box 20 wide and a padding of 4, the area is 12 and the roomy one 18: a line
            // of 15 takes the roomy area whole, a line of 19 stays in the 12 and is wrapped or
            // shortened. A pop-up cell keeps its area because of the arrow.
            if (widest > area.width() && widest <= roomy.width() && plainBox && type != CellTypes::PopupMenu)
                area = roomy;
            if (s.TextWrapMode != 0)
                flags |= Qt::TextWordWrap;
            else if (widest > area.width())
                text = metrics.elidedText(text, Qt::ElideRight, area.width());
            m_texts.draw(p, area, flags, text);
        }
    }
    if (s.GridLinesHorizontal != 0) {
        // A pen of width 0 is cosmetic in Qt: one pixel wide at any zoom.
        p.setPen(QPen(toQColor(s.GridLinesHorizontalColor), 0));
        p.drawLine(box.bottomLeft(), box.bottomRight());
    }
    if (s.GridLinesVertical != 0) {
        p.setPen(QPen(toQColor(s.GridLinesVerticalColor), 0));
        p.drawLine(box.topRight(), box.bottomRight());
    }
}

// ---- mouse

DataView::Hit DataView::hitTest(QPoint pos)
{
    // Turns a viewport point into a cell, or a heading and perhaps a border to resize. The layout
    // has to be current, or the point would be matched with old positions.
    ensureLayout();
    Hit hit;
    const double x = pos.x() / m_zoom;
    const double y = pos.y() / m_zoom;
    const double lockedW = lockedWidth();
    // Points over the frozen columns are not shifted by the scrolling: with 50 units frozen and
    // 200 scrolled away, x = 30 stays 30 while x = 60 becomes 260.
    const double contentX = x < lockedW ? x : x + ScrollPositionX() / m_zoom;
    hit.content = QPointF(contentX, y);
    hit.column = columnAt(static_cast<int>(contentX));
    if (y < headerHeight()) {
        hit.header = true;
        // Borders are tested apart from hit.column, because the grip reaches into the next column.
        // Where several borders lie within reach, the last one is taken.
        for (int c = 0; c < ColumnCount(); ++c) {
            const double border = columnLeft(c + 1);
            if (std::abs(contentX - border) <= ResizeGrip / m_zoom && settings().ColumnsResizable
                && Column(c)->Resizable && !Column(c)->Hidden)
                hit.resizeColumn = c;
        }
        return hit;
    }
    const double contentY = y - headerHeight() + ScrollPositionY() / m_zoom;
    hit.content.setY(contentY);
    hit.row = rowAt(static_cast<int>(contentY));
    // A click inside a spanning cell belongs to the cell the span starts from.
    if (hit.row >= 0 && hit.column >= 0)
        for (int c = hit.column - 1; c >= 0; --c)
            if (c + ColumnSpan(hit.row, c) > hit.column) {
                hit.column = c;
                break;
            }
    return hit;
}

// Handles a press in a fixed order: focus, the handler, the heading, the end of an edit elsewhere,
// then the row drag, the menu or the click. A right click opens the menu without changing the
// selection.
void DataView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const bool contextual = event->button() == Qt::RightButton;
    if (raiseMouseDown(pos.x(), pos.y(), contextual))
        return;
    const Hit hit = hitTest(pos);
    if (hit.header) {
        if (hit.resizeColumn >= 0) {
            m_resizingColumn = hit.resizeColumn;
            m_resizeStartX = pos.x();
            m_resizeStartWidth = Column(hit.resizeColumn)->WidthActual;
        } else if (hit.column >= 0) {
            raiseHeaderPressed(hit.column);
        }
        return;
    }
    // A press on another cell, or where there is none, commits the open edit first; the new cell
    // is selected only after that.
    if (m_editor && (hit.row != m_editRow || hit.column != m_editColumn))
        endEdit(true);
    if (hit.row < 0 || hit.column < 0)
        return;
    // Only remembers a row that might be dragged; mouseMoveEvent starts the drag once the pointer
    // has gone far enough. -1 means no row is held, as after a press with a modifier key.
    m_dragRow = !contextual && settings().EnableDragReorder && event->modifiers() == Qt::NoModifier
            && holdsRow(hit.row, hit.column)
        ? hit.row
        : -1;
    m_dragStart = pos;
    m_dragging = false;
    if (contextual) {
        QMenu menu(this);
        if (onCellConstructContextualMenu && onCellConstructContextualMenu(&menu, hit.row, hit.column, pos.x(), pos.y())
            && !menu.isEmpty()) {
            const QPoint global = viewport()->mapToGlobal(pos);
            // The hook takes the place of exec, which would wait for the user's choice.
            if (contextMenuHook)
                contextMenuHook(&menu, global);
            else
                menu.exec(global);
        }
        return;
    }
    clickCell(hit, event->modifiers(), pos);
}

void DataView::clickCell(const Hit& hit, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    const QRect cell = RectFromCell(hit.row, hit.column);
    // The handler gets the position within the cell, counted from its top left in viewport pixels.
    if (raiseCellClick(hit.row, hit.column, pos.x() - cell.left(), pos.y() - cell.top()))
        return;
    // A list that selects one row at a time takes every click as a plain one.
    const bool several = settings().SelectionType != 0 || CellSelectionMode();
    // The command key turns this one cell or row on or off and leaves the others. The anchor is
    // not moved, so a later Shift click still extends from where it was.
    if (several && modifiers & (Qt::ControlModifier | Qt::MetaModifier)) {
        const bool was = Selected(hit.row, hit.column);
        userSelection([&] { setSelected(hit.row, hit.column, !was); });
        m_currentRow = hit.row;
        m_currentColumn = hit.column;
    } else {
        setCurrentCell(hit.row, hit.column, several && (modifiers & Qt::ShiftModifier));
    }
    // Looked up after the selection, whose handlers have run by now; the check box or pop-up then
    // acts on a cell that is already current.
    const int type = CellType(hit.row, hit.column);
    if (type == CellTypes::CheckBox && settings().AutomaticCheckBoxes)
        toggleCheck(hit.row, hit.column);
    else if (type == CellTypes::PopupMenu)
        showCellPopup(hit.row, hit.column);
}

void DataView::toggleCheck(int row, int column)
{
    // The action is raised only after the new mark is stored, so its handler reads the new state.
    // A disabled check box changes nothing and raises nothing.
    if (!CellCheckEnabled(row, column))
        return;
    setCellCheck(row, column, !CellCheck(row, column));
    raiseCellAction(row, column);
}

void DataView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_resizingColumn >= 0) {
        // The pointer's way is divided by the zoom: from a width of 100, a move of 30 pixels at
        // zoom 2 gives 115. The minimum of 4 leaves the column something to be gripped by.
        const int width = std::max(4, m_resizeStartWidth + static_cast<int>((pos.x() - m_resizeStartX) / m_zoom));
        // The dragged width replaces the column's expression, so a width that was computed before
        // becomes a fixed number. The layout is done before the handler is called, which then
        // finds the new widths.
        Column(m_resizingColumn)->WidthExpression = QString::number(width);
        ColumnsChanged();
        ensureLayout();
        if (onColumnResize)
            onColumnResize(m_resizingColumn);
        return;
    }
    const Hit hit = hitTest(pos);
    viewport()->setCursor(hit.resizeColumn >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    if (m_dragRow >= 0 && event->buttons() & Qt::LeftButton) {
        // A row of a list that reorders by dragging follows the pointer.
        if (!m_dragging && (pos - m_dragStart).manhattanLength() >= QApplication::startDragDistance())
            m_dragging = true;
        if (m_dragging)
            viewport()->setCursor(Qt::ClosedHandCursor);
        // While a row is held, moving the mouse does not extend the selection, even before the
        // drag has begun.
        return;
    }
    const bool several = settings().SelectionType != 0 || CellSelectionMode();
    // Acts only when the pointer enters another cell; otherwise each small move inside a cell
    // would select it again and raise the selection events.
    if (several && event->buttons() & Qt::LeftButton && hit.row >= 0 && hit.column >= 0
        && (hit.row != m_currentRow || hit.column != m_currentColumn))
        setCurrentCell(hit.row, hit.column, true);
}

// Whether a press on this cell may start dragging its row.
bool DataView::holdsRow(int row, int column) const
{
    if (row < FirstMovableRow || RowHidden(row))
        return false;
    // Cells that take no input are the row's handles; editable cells hold the
    // row only where it has none, and check boxes and pop-ups never do.
    const auto plain = [this, row](int c) {
        const int type = CellType(row, c);
        return type == CellTypes::Normal || type == CellTypes::ProgressBar;
    };
    if (plain(column))
        return true;
    if (CellType(row, column) != CellTypes::Editable)
        return false;
    // An editable cell holds the row only if no shown column offers a plain cell to take hold of.
    for (int c = 0; c < ColumnCount(); ++c)
        if (columnShown(c) && plain(c))
            return false;
    return true;
}

int DataView::dropRowAt(QPoint pos)
{
    // Nothing is dropped above the first row that moves.
    const double y = pos.y() / m_zoom - headerHeight() + ScrollPositionY() / m_zoom;
    // Over the heading or above it the row goes to the first place allowed; below the last row it
    // goes to the end. With FirstMovableRow at 1, a drop on row 0 gives 1.
    if (y < 0)
        return FirstMovableRow;
    const int row = rowAt(static_cast<int>(y));
    return std::max(row < 0 ? ListCount() - 1 : row, FirstMovableRow);
}

void DataView::mouseReleaseEvent(QMouseEvent* event)
{
    m_resizingColumn = -1;
    // The row is checked again because the list may have become shorter while it was dragged.
    if (m_dragging && m_dragRow >= FirstMovableRow && m_dragRow < ListCount()) {
        const int to = dropRowAt(event->position().toPoint());
        // An edit in progress ends before its row moves; one kept open keeps the rows still.
        endEdit(true);
        if (to != m_dragRow && !isEditing()) {
            const int from = m_dragRow;
            // The row is moved before the handler hears of it, and the selection is set last, so
            // it follows the row to its new index also when the handler has rearranged the
            // selection.
            userSelection([&] {
                moveRow(from, to);
                if (onRowMoved)
                    onRowMoved(from, to);
                GridStore::ClearSelections();
                setRowSelected(to, true);
            });
            m_currentRow = to;
        }
    }
    // Cleared after each release, so a drag that moved nothing does not live on into the next
    // mouse move.
    m_dragRow = -1;
    m_dragging = false;
}

void DataView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const Hit hit = hitTest(event->position().toPoint());
    if (hit.header || hit.row < 0 || hit.column < 0)
        return;
    // A handler that returns true has dealt with the double click, and no editor opens.
    if (raiseCellDoubleClick(hit.row, hit.column))
        return;
    if (isEditable(hit.row, hit.column))
        EditCell(hit.row, hit.column);
}

// ---- selection and keyboard

void DataView::setCurrentCell(int row, int column, bool extend)
{
    if (row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount())
        return;
    // A move made here ends a run of Tabs. tabMove and returnMove therefore read the column first,
    // and tabMove writes it back after its move.
    m_tabStartColumn = -1;
    // The anchor is the fixed corner of an extended selection. Starting at row 2, column 1 and
    // extending to row 4, column 3 selects rows 2 to 4, in cell mode columns 1 to 3 of them;
    // extending next to row 1 selects rows 1 to 2, as the old range is cleared first.
    if (!extend || m_anchorRow < 0) {
        m_anchorRow = row;
        m_anchorColumn = column;
    }
    m_currentRow = row;
    m_currentColumn = column;
    m_inSelectionChange = true; // one change event for the whole new selection
    GridStore::ClearSelections();
    const int r0 = std::min(m_anchorRow, row);
    const int r1 = std::max(m_anchorRow, row);
    // A grid that selects whole rows marks a row through its column 0.
    const int c0 = CellSelectionMode() ? std::min(m_anchorColumn, column) : 0;
    const int c1 = CellSelectionMode() ? std::max(m_anchorColumn, column) : 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            setSelected(r, c, true);
    m_inSelectionChange = false;
    selectionWasChanged();
    // The selection's handlers have run and may have removed rows; ScrollToCell checks the range
    // for itself.
    ScrollToCell(row, column);
}

// Moves by a step and goes on past hidden rows or columns in the same direction. With no shown one
// left that way, the position stays, but setCurrentCell is still called and raises its events.
// Without a current cell it counts from row 0, column 0, so Down then selects row 1 or the next
// shown one.
void DataView::moveCurrent(int dRow, int dColumn, bool extend)
{
    if (ListCount() == 0 || ColumnCount() == 0)
        return;
    int row = std::max(0, m_currentRow);
    int column = std::max(0, m_currentColumn);
    if (dRow != 0) {
        int r = row + dRow;
        while (r >= 0 && r < ListCount() && RowHidden(r))
            r += dRow > 0 ? 1 : -1;
        if (r >= 0 && r < ListCount())
            row = r;
    }
    if (dColumn != 0) {
        int c = column + dColumn;
        while (c >= 0 && c < ColumnCount() && !columnShown(c))
            c += dColumn > 0 ? 1 : -1;
        if (c >= 0 && c < ColumnCount())
            column = c;
    }
    setCurrentCell(row, column, extend);
}

QString DataView::keyText(int qtKey, const QString& text)
{
    // The table goes before the event's text, since keys such as the arrows bring none; keys not
    // in the table give their text, which may be empty.
    for (const KeyCode& k : keyCodes)
        if (k.qtKey == qtKey)
            return QString(QChar(k.code));
    if (!text.isEmpty() && text.at(0).isPrint())
        return text;
    return text;
}

bool DataView::isEditable(int row, int column) const
{
    const int type = CellType(row, column);
    return type == CellTypes::Editable;
}

bool DataView::spreadsheetKeys() const
{
    return CellSelectionMode();
}

bool DataView::gridTakesKey(const QKeyEvent& key) const
{
    // Keys the grid acts on before any shortcut of its window: those that
    // end and move an edit, and in a spreadsheet grid Return and Tab, which
    // move the current cell.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Escape belongs to the grid only while an edit is open; otherwise it stays free for the
    // window, to close a dialog for example.
    switch (key.key()) {
    case Qt::Key_Escape:
        return m_editor != nullptr;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return m_editor != nullptr || spreadsheetKeys();
    default:
        return false;
    }
}

bool DataView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && gridTakesKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send the key as an ordinary key press instead of running
        // a shortcut bound to it.
        event->accept();
        return true;
    }
    // A spreadsheet grid moves between its cells with Tab; the focus stays in it.
    if (event->type() == QEvent::KeyPress && spreadsheetKeys()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Sent on from here because QWidget's own event handling would use Tab to move the
            // focus before keyPressEvent saw it.
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void DataView::tabMove(bool forward)
{
    // Return goes back to the column where a run of Tabs began, one row down.
    const int start = m_tabStartColumn >= 0 ? m_tabStartColumn : m_currentColumn;
    // The row is kept to see whether the move left it. Tab from column 1 to 2 and on to 3 keeps 1
    // as the start, and Return then goes to column 1 of the next row; a Tab that wraps to another
    // row ends the run.
    const int row = m_currentRow;
    if (settings().TabToEditableCellsOnly) {
        const auto [r, c] = tabTarget(m_currentRow, m_currentColumn, forward ? 1 : -1);
        if (r >= 0)
            setCurrentCell(r, c);
    } else {
        moveCurrent(0, forward ? 1 : -1, false);
    }
    m_tabStartColumn = m_currentRow == row ? start : -1;
}

void DataView::returnMove(bool up)
{
    // Read before the move, which clears it. Going up keeps the present column, and at the last
    // row nothing moves, so the column stays as well.
    const int column = m_tabStartColumn;
    const int row = m_currentRow;
    moveCurrent(up ? -1 : 1, 0, false);
    if (column >= 0 && !up && m_currentRow != row && columnShown(column))
        setCurrentCell(m_currentRow, column);
}

// Opens the current cell with the typed character in place of its text. The editor may not open,
// for instance when onCellWillEdit refuses. The typing flag is set after EditCell, which resets
// it, and makes the arrow keys end the edit at once.
void DataView::startTyping(const QString& text)
{
    EditCell(m_currentRow, m_currentColumn);
    if (!m_editor)
        return;
    m_editorTyping = true;
    m_editor->setText(text);
}

// The handler sees the key first; then come the clipboard commands, the movement keys and the
// cell's own keys, and last a printable character opens an editable cell. What is left goes to the
// scroll area.
void DataView::keyPressEvent(QKeyEvent* event)
{
    QString key = keyText(event->key(), event->text());
    // With the command key a letter gives a control character; the key event
    // reports the letter itself.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && event->key() >= Qt::Key_A
        && event->key() <= Qt::Key_Z)
        key = QString(QChar(event->key() - Qt::Key_A + 'a'));
    // Copy, Cut, Paste and SelectAll raise this counter, so a difference after the handler shows
    // that it ran one of them even if it returned false. Without the test a paste could happen
    // twice.
    const int commandsBefore = m_commandsRun;
    if (raiseKeyDown(key))
        return;
    // A handler that ran the key's command already: the grid does not run it again.
    if (m_commandsRun != commandsBefore)
        return;
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    // Shift has no effect in a list that selects one row at a time.
    const bool shift = event->modifiers() & Qt::ShiftModifier && (settings().SelectionType != 0 || CellSelectionMode());
    const bool current = m_currentRow >= 0 && m_currentColumn >= 0;
    const int type = current ? CellType(m_currentRow, m_currentColumn) : CellTypes::Normal;
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(-1, 0, shift);
        return;
    case Qt::Key_Down:
        if (type == CellTypes::PopupMenu && event->modifiers() & Qt::AltModifier) {
            showCellPopup(m_currentRow, m_currentColumn);
            return;
        }
        moveCurrent(1, 0, shift);
        return;
    case Qt::Key_Left:
        moveCurrent(0, -1, shift);
        return;
    case Qt::Key_Right:
        moveCurrent(0, 1, shift);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        // Ctrl+Tab leaves a grid that keeps Tab for its cells, as in a text area.
        if (event->modifiers() & Qt::ControlModifier)
            focusNextPrevChild(forward);
        else
            tabMove(forward);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A spreadsheet grid moves down (Shift: up); a list opens the cell's editor.
        if (spreadsheetKeys()) {
            returnMove(event->modifiers() & Qt::ShiftModifier);
            return;
        }
        if (current && isEditable(m_currentRow, m_currentColumn))
            EditCell(m_currentRow, m_currentColumn);
        return;
    case Qt::Key_F2:
        if (type == CellTypes::PopupMenu) {
            showCellPopup(m_currentRow, m_currentColumn);
        } else if (current && isEditable(m_currentRow, m_currentColumn)) {
            // The text is kept, the caret after it.
            EditCell(m_currentRow, m_currentColumn);
            if (m_editor)
                m_editor->end(false);
        }
        return;
    case Qt::Key_Space:
        if (type == CellTypes::CheckBox) {
            toggleCheck(m_currentRow, m_currentColumn);
            return;
        }
        if (type == CellTypes::PopupMenu) {
            showCellPopup(m_currentRow, m_currentColumn);
            return;
        }
        // On other cells a space is a character like others and may start an edit below.
        break;
    default:
        break;
    }
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    // Characters typed with a command key held are left out, so an unused shortcut does not
    // overwrite a cell.
    if (!command && !text.isEmpty() && text.at(0).isPrint() && current && isEditable(m_currentRow, m_currentColumn)) {
        startTyping(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// ---- editing

void DataView::EditCell(int row, int column)
{
    // A negative row or column is a request to end the open edit and commit it; one past the end,
    // or a hidden row, leaves the open edit alone.
    if (row < 0 || column < 0) {
        endEdit(true);
        return;
    }
    if (row >= ListCount() || column >= ColumnCount() || RowHidden(row))
        return;
    endEdit(true);
    // Read after the previous edit has ended, as its commit may have changed this cell.
    QString text = Cell(row, column);
    if (onCellWillEdit && onCellWillEdit(row, column, CellValue(row, column), text))
        return;
    // The cell is brought into view before the editor is placed on it.
    ScrollToCell(row, column);
    m_editRow = row;
    m_editColumn = column;
    m_editorTyping = false;
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("cellEditor"));
    m_editor->setFrame(false);
    m_editor->setText(text);
    m_editor->selectAll();
    m_editor->installEventFilter(this);
    // A menu or the menu bar taking the keyboard for a moment leaves the cell
    // being typed open; should the keyboard go on from there to another
    // control, the edit ends then, as a click on that control ends it.
    m_editorLeaving = new FocusLeaving(*m_editor, [this, editor = QPointer<QLineEdit>(m_editor)] {
        // The watch names the editor it was made for, so it cannot end an edit opened later in
        // another cell.
        if (editor && editor == m_editor)
            endEditWith(true, EndFocus);
    });
    placeEditor();
    m_editor->show();
    m_editor->setFocus();
}

// Puts the open editor over its cell, in the zoomed size, font and alignment. It runs on opening,
// on scrolling and after a layout, which is why it can be called with no editor open.
void DataView::placeEditor()
{
    if (!m_editor)
        return;
    const QRect box = RectFromCell(m_editRow, m_editColumn);
    m_editor->setGeometry(box);
    // The cell's font as the zoomed painter draws it: its pixel size times the
    // zoom, to the fraction (a whole pixel size would be up to a pixel smaller).
    QFont font = CellQFont(m_editRow, m_editColumn);
    const int dpi = m_editor->logicalDpiY() > 0 ? m_editor->logicalDpiY() : 96;
    // A font of 13 pixels at zoom 1.5 on a 96-dpi screen becomes 13 * 1.5 * 72 / 96 = 14.625
    // points. The floor keeps the size above zero, as setPointSizeF requires.
    font.setPointSizeF(std::max(0.5, font.pixelSize() * m_zoom * 72.0 / dpi));
    m_editor->setFont(font);
    m_editor->setAlignment(qtAlignment(CellAlignment(m_editRow, m_editColumn)));
    // The text stands where the cell's does: inside the cell's padding, of
    // which the line edit keeps a margin itself.
    constexpr double EditorOwnMargin = 2;
    // A padding of 4 at zoom 1.5 is 6 pixels, of which 2 are the line edit's own, so 4 are added.
    // A smaller padding adds none.
    const int margin = std::max(0, static_cast<int>(std::lround(settings().CellPadding * m_zoom - EditorOwnMargin)));
    m_editor->setTextMargins(margin, 0, margin, 0);
}

void DataView::endEdit(bool commit)
{
    endEditWith(commit, EndReturn);
}

// Takes the editor down without looking at its text; callers make sure that one is open. The
// members are cleared first, so that events set off by the focus change or the hiding find no edit
// in progress.
void DataView::closeEditor()
{
    QLineEdit* editor = m_editor;
    m_editor = nullptr;
    m_editRow = -1;
    m_editColumn = -1;
    editor->removeEventFilter(this);
    // Its watch goes with the editor.
    m_editorLeaving = nullptr;
    // The keys that follow come to the grid: an editor that held the focus
    // gives it to the grid before it goes, or hiding it would hand the focus
    // to the window's next control. An edit ended by a click elsewhere leaves
    // the focus where the click put it.
    const bool editorHadFocus = editor->hasFocus() || window()->focusWidget() == editor;
    if (editorHadFocus || hasFocus() || !QApplication::focusWidget())
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    // Deleted later because this may run inside the handling of one of the editor's own events, as
    // for Return or Escape.
    editor->deleteLater();
}

void DataView::endEditWith(bool commit, int endCode)
{
    if (!m_editor)
        return;
    // Without this test a handler that ends the edit from inside its own commit would commit the
    // same text again.
    if (m_editCommitting) {
        // Ended from inside the CellDidEdit of its own commit (a handler that
        // adds a row or opens another cell, say): its text is on its way
        // into the cell already.
        closeEditor();
        return;
    }
    const int row = m_editRow;
    const int column = m_editColumn;
    // Copied out before anything closes the editor.
    const QString text = m_editor->text();
    if (!commit) {
        closeEditor();
        return;
    }
    commitText(row, column, text, endCode);
}

// Brings a text into a cell, from an edit, a paste or a cut, the last two without an editor. The
// order is: ask onCellDidEdit, keep or close the editor, store the value, report a change.
void DataView::commitText(int row, int column, const QString& text, int endCode)
{
    Variant value(text);
    bool editEnds = true;
    bool stop = false;
    bool refused = false;
    if (onCellDidEdit) {
        const bool before = m_editCommitting;
        // Set only when the commit is for the cell being edited, so a paste into other cells does
        // not look like the end of an edit. The guard puts back the former value also when the
        // handler throws, and so nested commits work.
        m_editCommitting = before || (m_editor && m_editRow == row && m_editColumn == column);
        const auto restore = qScopeGuard([this, before] { m_editCommitting = before; });
        refused = onCellDidEdit(row, column, endCode, text, value, editEnds, stop);
    }
    // Tested again after the handler, which may have closed the editor or opened another cell.
    if (m_editor && m_editRow == row && m_editColumn == column) {
        // An edit that ends because the focus went elsewhere is not kept open, since that would
        // pull the keyboard back from the control the user went to.
        if (refused && !editEnds && endCode != EndFocus) {
            // The handler keeps the editor open, showing what it left.
            m_editor->setText(value.toString());
            m_editor->selectAll();
            m_editor->setFocus();
            return;
        }
        closeEditor();
    }
    // A refused text is not stored, also when the editor has closed.
    if (refused)
        return;
    const QString before = Cell(row, column);
    const Variant valueBefore = CellValue(row, column);
    setCellValue(row, column, value);
    // Text and value are both compared, since one may change without the other; when neither did,
    // no change is reported.
    if (Cell(row, column) == before && CellValue(row, column).toString() == valueBefore.toString())
        return;
    // Noted for blockEdit, which reports the whole block once after its last cell; the cell's own
    // event is still raised here.
    if (m_blockEditDepth > 0)
        m_blockChanged = true;
    if (onCellTextChange)
        onCellTextChange(row, column);
}

std::pair<int, int> DataView::tabTarget(int row, int column, int step) const
{
    // Editable here: text cells, check boxes and pop-up cells, in shown rows and columns.
    const int columns = ColumnCount();
    if (columns == 0 || ListCount() == 0)
        return { -1, -1 };
    int r = std::max(row, 0);
    // Starts beside the given cell and wraps at the row's end: in 3 columns, a step of 1 from row
    // 0, column 2 goes to row 1, column 0. Leaving the first or last row gives -1, -1, as does a
    // grid without a cell that fits.
    int c = column;
    for (int guard = 0; guard < ListCount() * columns + 1; ++guard) {
        c += step;
        if (c >= columns) {
            c = 0;
            ++r;
        } else if (c < 0) {
            c = columns - 1;
            --r;
        }
        if (r < 0 || r >= ListCount())
            return { -1, -1 };
        const int type = CellType(r, c);
        if (!RowHidden(r) && columnShown(c)
            && (type == CellTypes::Editable || type == CellTypes::CheckBox || type == CellTypes::PopupMenu))
            return { r, c };
    }
    return { -1, -1 };
}

// Handles the keys that end an edit; true means the line edit does not get the key. Each move
// waits until the editor has closed, so a handler that keeps the edit open also keeps the current
// cell.
bool DataView::editorKeyPress(QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Escape:
        // Closes without a commit, so onCellDidEdit is not raised and the cell keeps its text.
        endEditWith(false, EndReturn);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const bool up = key->modifiers() & Qt::ShiftModifier;
        // Kept because the commit's handler may make another row current; the grid then does not
        // move on from there.
        const int row = m_editRow;
        endEditWith(true, EndReturn);
        // A spreadsheet grid moves on once the edit has ended; a list stays.
        if (spreadsheetKeys() && !m_editor && m_currentRow == row)
            returnMove(up);
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        endEditWith(true, forward ? EndTab : EndBackTab);
        if (!m_editor)
            tabMove(forward);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = key->key() == Qt::Key_Left;
        const bool right = key->key() == Qt::Key_Right;
        // In an editor opened on the cell's text the caret moves within it
        // until it reaches that end; one opened by typing moves at once.
        if ((left || right) && !m_editorTyping
            && (m_editor->hasSelectedText() || m_editor->cursorPosition() != (left ? 0 : m_editor->text().size())))
            return false;
        endEditWith(true, EndReturn);
        if (!m_editor)
            moveCurrent(key->key() == Qt::Key_Up ? -1
                    : key->key() == Qt::Key_Down ? 1
                                                 : 0,
                left        ? -1
                    : right ? 1
                            : 0,
                false);
        return true;
    }
    default:
        return false;
    }
}

bool DataView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::ShortcutOverride
        && gridTakesKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The cell's handler comes before the paste and the keys that end the edit, so it can take
        // over any of them.
        if (onCellKeyDown && onCellKeyDown(m_editRow, m_editColumn, keyText(key->key(), key->text()), m_editor))
            return true;
        if (key->matches(QKeySequence::Paste) && onEditCellPaste) {
            // Tells Paste that it was called by this handler: Paste then ends the edit and pastes
            // into the grid instead of the editor.
            m_inEditCellPaste = true;
            const bool taken = onEditCellPaste();
            m_inEditCellPaste = false;
            // A paste not taken goes on to the line edit, which pastes the clipboard itself.
            if (taken)
                return true;
        }
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && editorKeyPress(key))
            return true;
    }
    if (watched == m_editor && event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        // Only this editor's edit ends: by the time the queued call runs, it
        // may have closed and another cell's editor opened.
        if (focus->reason() != Qt::ActiveWindowFocusReason && m_editorLeaving->leavesNow(*focus)) {
            QPointer<QLineEdit> editor = m_editor;
            QMetaObject::invokeMethod(
                this,
                [this, editor] {
                    // Queued so that the focus change is complete before the editor is taken down;
                    // if the editor has the keyboard again by then, the edit goes on.
                    if (editor && editor == m_editor && !editor->hasFocus())
                        endEditWith(true, EndFocus);
                },
                Qt::QueuedConnection);
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- pop-up cells

void DataView::showCellPopup(int row, int column)
{
    const OptionListPtr options = CellOptionList(row, column);
    if (!options || options->Entries.isEmpty())
        return;
    // The list opens at the cell's lower left corner.
    const QRect box = RectFromCell(row, column);
    const QPoint global = viewport()->mapToGlobal(box.bottomLeft());
    // The cell's choice: the option it shows, else the list's own index.
    int current = static_cast<int>(options->Entries.indexOf(DisplayText(row, column)));
    if (current < 0)
        current = options->Index;
    int chosen = -1;
    if (popupMenuHook) {
        // The hook answers in place of the menu with the index chosen; a negative one means no
        // choice.
        chosen = popupMenuHook(options->Entries, global);
    } else {
        QMenu menu(this);
        for (int i = 0; i < options->Entries.size(); ++i) {
            QAction* action = menu.addAction(options->Entries.at(i));
            action->setCheckable(true);
            action->setChecked(i == current);
            // The index travels with the entry, so two entries with the same text still give
            // different choices.
            action->setData(i);
            // The list opens on the choice, so the arrow keys move on from it.
            if (i == current)
                menu.setActiveAction(action);
        }
        if (QAction* action = menu.exec(global))
            chosen = action->data().toInt();
    }
    if (chosen >= 0)
        choosePopupOption(row, column, chosen);
}

// Stores the choice in the cell's option list and, unless onCellPopupMenuAction takes it over, in
// the cell's value. The ranges are tested here because rows may have changed while the menu was
// open.
void DataView::choosePopupOption(int row, int column, int index)
{
    if (row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount())
        return;
    OptionListPtr own = CellOptionList(row, column);
    if (!own || index < 0 || index >= own->Entries.size())
        return;
    // The cell gets its own copy the first time, so the column's list stays as it was.
    if (own == ColumnOptionList(column))
        own = std::make_shared<OptionList>(*own);
    own->Index = index;
    setCellOptionList(row, column, own);
    if (onCellPopupMenuAction && onCellPopupMenuAction(own, row, column))
        return;
    // The cell keeps the chosen option's index as its value and shows its text.
    const Variant before = CellValue(row, column);
    setCellValue(row, column, Variant(static_cast<std::int64_t>(index)));
    // Choosing the present option again raises no text change, but the cell's action is raised for
    // each choice.
    if (before.toString() != QString::number(index) && onCellTextChange)
        onCellTextChange(row, column);
    raiseCellAction(row, column);
}

// ---- clipboard

QString DataView::selectionAsText() const
{
    QStringList lines;
    if (CellSelectionMode()) {
        const auto cells = SelectedCells();
        if (cells.empty())
            return {};
        // Finds the smallest rectangle around the selected cells. Cells inside it that are not
        // selected give empty fields, so columns stay aligned: with only A at the top left and D
        // at the lower right selected, the lines are A and an empty field, then an empty field and
        // D.
        int r0 = cells.front().first, r1 = r0, c0 = cells.front().second, c1 = c0;
        for (const auto& [r, c] : cells) {
            r0 = std::min(r0, r);
            r1 = std::max(r1, r);
            c0 = std::min(c0, c);
            c1 = std::max(c1, c);
        }
        for (int r = r0; r <= r1; ++r) {
            QStringList fields;
            for (int c = c0; c <= c1; ++c)
                fields << (Selected(r, c) ? DisplayText(r, c) : QString());
            lines << fields.join(settings().CopyDelimiter);
        }
    } else {
        // Whole rows are copied with their shown columns only.
        for (int r : SelectedRows()) {
            QStringList fields;
            for (int c = 0; c < ColumnCount(); ++c)
                if (columnShown(c))
                    fields << DisplayText(r, c);
            lines << fields.join(settings().CopyDelimiter);
        }
    }
    return lines.join(settings().CopyLineBreak);
}

bool DataView::Copy()
{
    // Counted even if nothing is copied, so keyPressEvent knows that a handler has run the
    // command.
    ++m_commandsRun;
    // While a cell is edited the commands act on the editor's text.
    if (m_editor) {
        m_editor->copy();
        return true;
    }
    const QString text = selectionAsText();
    // A selection without text leaves the clipboard's content as it was.
    if (text.isEmpty())
        return false;
    QApplication::clipboard()->setText(text);
    return true;
}

bool DataView::Cut()
{
    if (m_editor) {
        ++m_commandsRun;
        m_editor->cut();
        return true;
    }
    // Copy counts the command, so it is not counted again here. If nothing was copied, no cell is
    // emptied.
    if (!Copy())
        return false;
    // Emptied as an edit to empty text would empty them.
    blockEdit([this] {
        for (const auto& [r, c] : SelectedCells())
            if (isEditable(r, c))
                commitText(r, c, QString(), EndReturn);
    });
    return true;
}

// Runs several cell edits as one block. Blocks may be nested; the outermost alone raises the
// events: onBlockEdited if a cell changed, then onBlockEnded in either case.
void DataView::blockEdit(const std::function<void()>& edit)
{
    const bool outer = m_blockEditDepth == 0;
    if (outer)
        m_blockChanged = false;
    ++m_blockEditDepth;
    {
        // The depth drops even if the edit throws, and before the events below, so a handler that
        // starts a block of its own is again an outermost one.
        const auto done = qScopeGuard([this] { --m_blockEditDepth; });
        edit();
    }
    if (!outer)
        return;
    if (m_blockChanged) {
        m_blockChanged = false;
        if (onBlockEdited)
            onBlockEdited();
    }
    if (onBlockEnded)
        onBlockEnded();
}

bool DataView::Paste()
{
    ++m_commandsRun;
    // There are three ways here: a call from the editor's paste handler goes on to the grid, a
    // paste during an edit is offered to that handler or goes into the editor, and without an
    // editor the text goes to the cells.
    if (m_editor && m_inEditCellPaste) {
        // The editor's paste handler pastes into the grid: the edit ends first.
        endEdit(true);
    } else if (m_editor) {
        // Set around the handler so that a Paste called from inside it takes the branch above
        // instead of raising the handler again.
        m_inEditCellPaste = true;
        const bool taken = onEditCellPaste && onEditCellPaste();
        m_inEditCellPaste = false;
        // The handler may have closed the editor even if it did not take the paste.
        if (!taken && m_editor)
            m_editor->paste();
        return true;
    }
    // A handler that returns true has done the whole paste, and the clipboard is not read.
    if (onEditPasteHandler && onEditPasteHandler())
        return true;
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return false;
    pasteText(text);
    return true;
}

void DataView::pasteText(const QString& text)
{
    int row = m_currentRow;
    int column = m_currentColumn;
    const auto cells = SelectedCells();
    // The paste starts in the row of the first listed cell and the leftmost selected column.
    // Without selected cells a row list starts at column 0 of its selected row, and failing that
    // the current cell is used.
    if (!cells.empty()) {
        row = cells.front().first;
        column = cells.front().second;
        for (const auto& [r, c] : cells)
            column = std::min(column, c);
    } else if (!CellSelectionMode() && ListIndex() >= 0) {
        row = ListIndex();
        column = 0;
    }
    if (row < 0 || column < 0)
        return;
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Spreadsheets end copied text with a line break; left in, it would give one more empty line
    // and clear a cell in the row below. Only one is dropped, so empty lines before it still
    // count.
    if (normalized.endsWith(QLatin1Char('\n')))
        normalized.chop(1);
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    // Two lines of two fields pasted at row 2, column 1 fill columns 1 and 2 of rows 2 and 3. As
    // one block they raise a single onBlockEdited.
    blockEdit([&] {
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
            for (int j = 0; j < fields.size(); ++j) {
                const int r = row + i;
                const int c = column + j;
                // Such a field is dropped, but its place is used up, so the fields after it keep
                // their columns. Rows and columns are not added for text that reaches past the
                // end.
                if (r >= ListCount() || c >= ColumnCount() || !isEditable(r, c))
                    continue;
                commitText(r, c, fields.at(j), EndReturn);
            }
        }
    });
}

bool DataView::SelectAll()
{
    ++m_commandsRun;
    // As with Copy, an open editor takes the command for its own text, and the grid's selection
    // stays.
    if (m_editor) {
        m_editor->selectAll();
        return true;
    }
    userSelection([this] { selectAllCells(); });
    return true;
}

} // namespace piDogDataView
