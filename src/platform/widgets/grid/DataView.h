#pragma once

#include "platform/grid/GridStore.h"
#include "platform/widgets/grid/LaidOutTexts.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPointer>

#include <array>
#include <functional>

class FocusLeaving;
class QMenu;

namespace piDogDataView {

// The grid control: the cell store under a painted, zoomable scroll area with
// frozen leading columns, inline editing, pop-up cells, selection, clipboard
// and keyboard handling. Indexes are 0-based, row first.
//
// Events are std::function members named on<Event>; an event whose handler is
// not set is not raised, and one that answers a Boolean then counts as False.
// Each is raised through a protected virtual raise<Event>, so a subclass can
// take an event over.
class DataView : public QAbstractScrollArea, public GridStore
{
    Q_OBJECT

public:
    explicit DataView(QWidget* parent = nullptr);
    ~DataView() override;

    // The explicit open pass a window gives its controls after building them.
    void Open();

    // ---- zoom and scrolling (displayed units are points times the zoom)
    double Zoom() const { return m_zoom; }
    void setZoom(double zoom);
    double MinZoom = -1.0; // -1: no limit
    double MaxZoom = -1.0;
    // The content point (unzoomed) that stays in place when the zoom changes.
    QPoint ZoomPoint() const { return m_zoomPoint; }
    void setZoomPoint(QPoint point) { m_zoomPoint = point; }
    double ScrollPositionX() const;
    void setScrollPositionX(double x);
    double ScrollPositionY() const;
    void setScrollPositionY(double y);
    // Keeps count leading columns in place when the grid scrolls sideways.
    void LockColumns(int count);
    int LockedColumnCount() const { return m_lockedColumns; }

    // ---- cells on screen
    // The cell's rectangle in the grid's own coordinates (zoomed and scrolled).
    QRect RectFromCell(int row, int column);
    // Redraws the row of the cell.
    void InvalidateCell(int row, int column);
    void Redraw();
    // Scrolls so that the cell is in view.
    void ScrollToCell(int row, int column);

    // ---- editing
    // Opens the editor on a cell; (-1, -1) ends the edit in progress, keeping what was typed.
    void EditCell(int row, int column);
    bool isEditing() const { return m_editRow >= 0; }
    // Whether a Paste or Cut is storing its cells (see onBlockEdited).
    bool blockEditing() const { return m_blockEditDepth > 0; }
    QLineEdit* cellEditor() const { return m_editor; }
    // Closes the editor; with commit the typed text goes through CellDidEdit into the cell.
    void endEdit(bool commit);

    // ---- pop-up cells
    // Opens the cell's option menu; the choice goes through choosePopupOption.
    void showCellPopup(int row, int column);
    // Makes entry index the cell's choice and raises CellPopupMenuAction.
    void choosePopupOption(int row, int column, int index);
    // Replaces the menu shown for pop-up cells and context menus (tests): answers the chosen
    // entry index, or -1 for none.
    std::function<int(const QStringList& entries, QPoint globalPos)> popupMenuHook;
    std::function<void(QMenu* menu, QPoint globalPos)> contextMenuHook;

    // ---- clipboard and menu commands; each answers whether it acted
    bool Copy();
    bool Cut();
    bool Paste();
    bool SelectAll();
    // The text Copy puts on the clipboard: the selected block, tab- and line-separated.
    QString selectionAsText() const;
    // Writes tab- and line-separated text into the grid from the top-left selected cell.
    void pasteText(const QString& text);

    // The current cell that the keyboard moves; (-1, -1) when none.
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }
    void setCurrentCell(int row, int column, bool extend = false);

    // The character a key gives, or the code the grid uses for keys without text
    // (27 Escape, 13 Return, 3 Enter, 9 Tab, 8 Backspace, 127 Delete, 28-31 arrows...).
    static QString keyText(int qtKey, const QString& text);

    // With it set, a selection made from code raises Change once, after the
    // code that made it has returned; clearing the selection from code raises
    // none. The user's clicks and keys raise Change at once either way.
    bool DeferCodeSelectionChange = false;

    // ---- events
    std::function<void()> onOpen;
    std::function<void()> onResizing;
    std::function<void()> onResized;
    std::function<void()> onChange;
    std::function<void()> onSelectionChanged;
    std::function<bool(int row, int column, const Variant& value, QString& text)> onCellWillEdit;
    // An edit ended by Return, Tab or the loss of focus (Escape cancels and
    // raises nothing): the editor's text, also as the value. Answering false
    // stores the value in the cell; true keeps the cell as it was. editEnds is
    // true when raised; a handler that clears it (and answers true) keeps the
    // editor open showing the value it left, except when the focus went.
    std::function<bool(
        int row, int column, int endCode, const QString& text, Variant& value, bool& editEnds, bool& stop)>
        onCellDidEdit;
    std::function<void(int row, int column)> onCellTextChange;
    std::function<bool(QMenu* base, int row, int column, int x, int y)> onCellConstructContextualMenu;
    std::function<bool(const OptionListPtr& options, int row, int column)> onCellPopupMenuAction;
    std::function<bool(int row, int column, const QString& key, QLineEdit* editor)> onCellKeyDown;
    std::function<bool(int row, int column, int x, int y)> onCellClick;
    std::function<bool(int row, int column)> onCellDoubleClick;
    std::function<void(int row, int column)> onCellAction;
    std::function<bool(QPainter& g, int row, int column, double& x, int y, double& width)> onCellTextPaint;
    std::function<bool(QPainter& g, int column, const QRectF& area)> onHeadingTextPaint;
    std::function<bool(int column)> onHeaderPressed;
    std::function<void(int column)> onColumnResize;
    // Raised when the user pastes while a cell's editor is open; true: the
    // handler took the paste over. A Paste the handler calls meanwhile ends
    // the edit and pastes into the cells.
    std::function<bool()> onEditCellPaste;
    std::function<bool()> onEditPasteHandler;
    // Paste and Cut store many cells: CellTextChange is raised for each, with
    // blockEditing() true; then BlockEdited once, when any of them changed, so
    // that work every change calls for can be done once for the block.
    std::function<void()> onBlockEdited;
    // Raised at the end of every Paste or Cut that went through its cells,
    // after BlockEdited, also when none changed (a handler refused them all).
    std::function<void()> onBlockEnded;
    std::function<bool(QPainter& g, const QRectF& area, double zoom, double scrollX, double scrollY)>
        onPaintScrollingLayer;
    std::function<bool(QPainter& g)> onPaintOverlayLayer;
    std::function<void()> onMouseExit;
    std::function<bool(int x, int y, bool contextual)> onMouseDown;
    std::function<bool(const QString& key)> onKeyDown;
    // A row the user dragged to another place (EnableDragReorder), 0-based:
    // raised once, on the drop, after the move. The row is held by its plain
    // cells; a row without any is held by any cell but a check box or pop-up.
    std::function<void(int from, int to)> onRowMoved;
    // Rows above this one never move and nothing is dropped above it (a
    // window's hidden leading rows).
    int FirstMovableRow = 0;

    // Edit end codes passed to CellDidEdit.
    enum EditEnd
    {
        EndReturn = 0,
        EndTab = 1,
        EndFocus = 2,
        EndBackTab = 3,
    };

protected:
    virtual void raiseOpen();
    virtual bool raiseCellClick(int row, int column, int x, int y);
    virtual bool raiseCellDoubleClick(int row, int column);
    virtual void raiseCellAction(int row, int column);
    virtual bool raiseHeaderPressed(int column);
    virtual bool raiseKeyDown(const QString& key);
    virtual bool raiseMouseDown(int x, int y, bool contextual);
    virtual bool raisePaintOverlayLayer(QPainter& g);
    virtual void raiseSelectionChanged();

    void gridChanged(Change change) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Hit
    {
        int row = -1;
        int column = -1;
        bool header = false;
        int resizeColumn = -1; // a heading border grabbed for resizing
        QPointF content; // the point in unzoomed content units
    };

    void ensureLayout();
    void updateScrollBars();
    int lockedWidth() const; // unzoomed
    Hit hitTest(QPoint pos);
    QRectF cellContentRect(int row, int column) const; // unzoomed, without scrolling
    bool isEditable(int row, int column) const;
    void clickCell(const Hit& hit, Qt::KeyboardModifiers modifiers, QPoint pos);
    void toggleCheck(int row, int column);
    void moveCurrent(int dRow, int dColumn, bool extend);
    void selectionWasChanged();
    void paintGrid(QPainter& p);
    void paintCells(QPainter& p, int firstColumn, int lastColumn, double xOffset, int firstRow, int lastRow);
    void paintCell(QPainter& p, int row, int column, const QRectF& box);
    void paintHeader(QPainter& p, int firstColumn, int lastColumn, double xOffset);
    void placeEditor();
    void endEditWith(bool commit, int endCode);
    void closeEditor();
    // Stores typed, pasted or cut text as an edit does: through CellDidEdit,
    // then the content change when the cell's text or value changed. The
    // editor of that cell, if open, closes unless the handler keeps it open.
    void commitText(int row, int column, const QString& text, int endCode);
    // Runs a Paste's or Cut's stores, then raises BlockEdited if any changed a cell.
    void blockEdit(const std::function<void()>& edit);
    // The next cell Tab reaches, or (-1, -1).
    std::pair<int, int> tabTarget(int row, int column, int step) const;
    // A grid in cell selection mode keys as a spreadsheet does: Return moves
    // down and Tab to the next cell, and the focus stays in the grid.
    bool spreadsheetKeys() const;
    // Whether the grid takes the key before its window's shortcuts.
    bool gridTakesKey(const QKeyEvent& key) const;
    void tabMove(bool forward);
    void returnMove(bool up);
    // Opens the current cell's editor on a typed character.
    void startTyping(const QString& text);
    // The keys that end an open edit and move on; false for keys the editor keeps.
    bool editorKeyPress(QKeyEvent* key);
    // A selection change the user made: Change is raised when it is done.
    template <class F> void userSelection(F&& change)
    {
        const bool outer = !m_inSelectionChange;
        m_inSelectionChange = true;
        change();
        if (outer) {
            m_inSelectionChange = false;
            selectionWasChanged();
        }
    }
    void raiseDeferredChange();
    // Whether a press on the cell can start dragging its row (EnableDragReorder).
    bool holdsRow(int row, int column) const;
    // The row a dragged row is dropped on.
    int dropRowAt(QPoint pos);

    double m_zoom = 1.0;
    QPoint m_zoomPoint;
    int m_lockedColumns = 0;
    bool m_layoutDirty = true;
    int m_layoutWidth = -1;
    int m_currentRow = -1;
    int m_currentColumn = -1;
    int m_anchorRow = -1;
    int m_anchorColumn = -1;
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_resizingColumn = -1;
    double m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    bool m_inSelectionChange = false;
    bool m_changePending = false;
    int m_dragRow = -1; // the row pressed in a list that reorders by dragging
    QPoint m_dragStart;
    bool m_dragging = false;
    bool m_opened = false;
    int m_commandsRun = 0; // Copy, Cut, Paste and Select All run so far
    bool m_inEditCellPaste = false;
    bool m_editCommitting = false; // the open editor's CellDidEdit is running
    int m_blockEditDepth = 0;
    bool m_blockChanged = false; // a cell of the running block changed
    QPointer<QLineEdit> m_editor;
    // When the editor's focus losses leave the cell (a menu looked at leaves none).
    FocusLeaving* m_editorLeaving = nullptr;
    bool m_editorTyping = false; // the editor was opened by typing into the cell
    int m_tabStartColumn = -1; // the column where the current run of Tabs began
    QFont m_gridFont; // the grid's font during a paint
    QFontMetricsF m_gridMetrics { QFont() };
    // The grid font's advance of each ASCII character, -1 until measured.
    QFont m_advanceFont;
    std::array<double, 128> m_asciiAdvance {};
    double roughWidth(const QString& line);
    bool m_painterHasGridFont = false;
    // The cells' and headings' texts as laid out at the last paints.
    LaidOutTexts m_texts;
};

} // namespace piDogDataView
