/*
 * Exercises the grid widget from outside: synthetic clicks, drags and key presses go in, and cell
 * values, selections, recorded callbacks and grabbed pixels are compared. Most tests share a
 * fixture with a small filled grid, while the screenshot and text-width tests build their own. The
 * grid reports to its owner through assignable callbacks, whose boolean answer decides whether its
 * own handling goes on; what true means differs from one callback to another, so each test fixes
 * the meaning for those it sets. Menus are answered through hooks, so no test waits for a person.
 * Pixel checks shift viewport coordinates by the viewport's offset, since the picture is of the
 * whole widget.
 */
#include "platform/widgets/grid/DataView.h"
#include "support/GridFakes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include <set>

#include <gtest/gtest.h>

using namespace piDogDataView;
using testing_support::clickCell;
using testing_support::pressKey;

namespace {

// Five rows by four editable columns, each cell naming its place: the letter is the column and the
// digit the row, so "c1" is row 1, column 2. Calls on the grid take the row first, then the
// column. A fresh grid is made for each test, so callbacks and settings do not carry over.
class DataViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(500, 300);
        grid.setColumnCount(4);
        for (int c = 0; c < 4; ++c)
            grid.setColumnType(c, CellTypes::Editable);
        for (int r = 0; r < 5; ++r)
            grid.AddRow({ Variant(QStringLiteral("a%1").arg(r)),
                Variant(QStringLiteral("b%1").arg(r)),
                Variant(QStringLiteral("c%1").arg(r)),
                Variant(QStringLiteral("d%1").arg(r)) });
        grid.show();
    }

    DataView grid;
};

} // namespace

// Follows one edit from start to end. EditCell first asks onCellWillEdit, which may change the
// starting text; Return in the editor then calls onCellDidEdit, whose value goes into the cell,
// and onCellTextChange reports the cell once.
TEST_F(DataViewTest, EditingRunsTheWillAndDidEditProtocol)
{
    grid.onCellWillEdit = [](int row, int column, const Variant& value, QString& text) {
        EXPECT_EQ(row, 1);
        EXPECT_EQ(column, 2);
        EXPECT_EQ(value.toString(), QStringLiteral("c1"));
        // Replaces what the editor starts with; the cell itself still holds "c1" at this point.
        // The answer false lets the editor open.
        text = QStringLiteral("starting");
        return false;
    };
    QString edited;
    grid.onCellDidEdit = [&](int, int, int endCode, const QString& text, Variant& value, bool&, bool&) {
        EXPECT_EQ(endCode, DataView::EndReturn);
        edited = text;
        // The cell takes this value and not the raw text, so "typed" ends up stored as "[typed]".
        // Answering false accepts the edit.
        value = Variant(QStringLiteral("[") + text + QStringLiteral("]"));
        return false;
    };
    std::vector<std::pair<int, int>> changes;
    grid.onCellTextChange = [&](int r, int c) { changes.emplace_back(r, c); };
    grid.EditCell(1, 2);
    ASSERT_TRUE(grid.isEditing());
    EXPECT_EQ(grid.cellEditor()->text(), QStringLiteral("starting"));
    grid.cellEditor()->setText(QStringLiteral("typed"));
    // The key goes to the editor, not to the grid, because the editor is what receives typing
    // while a cell is edited.
    pressKey(*grid.cellEditor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(edited, QStringLiteral("typed"));
    EXPECT_EQ(grid.Cell(1, 2), QStringLiteral("[typed]"));
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>> { { 1, 2 } }));
}

// Covers the ways an edit ends or never starts: Escape drops the text, EditCell(-1, -1) commits it
// and closes the editor, a handler's true refuses to open one, and so does a cell outside the
// grid.
TEST_F(DataViewTest, EscapeCancelsAndMinusOneCommits)
{
    grid.EditCell(0, 0);
    grid.cellEditor()->setText(QStringLiteral("dropped"));
    pressKey(*grid.cellEditor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("a0"));

    grid.EditCell(0, 0);
    grid.cellEditor()->setText(QStringLiteral("kept"));
    grid.EditCell(-1, -1);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("kept"));

    grid.onCellWillEdit = [](int, int, const Variant&, QString&) { return true; };
    grid.EditCell(0, 0);
    EXPECT_FALSE(grid.isEditing()) << "a handler answering True keeps the editor closed";
    grid.EditCell(9, 9);
    EXPECT_FALSE(grid.isEditing());
}

// The click makes the cell current, and the typed character then opens the editor. The character
// replaces the old text: "b2" becomes "x", not "b2x".
TEST_F(DataViewTest, TypingOnAnEditableCellStartsEditing)
{
    clickCell(grid, 2, 1);
    pressKey(grid, Qt::Key_X, QStringLiteral("x"));
    ASSERT_TRUE(grid.isEditing());
    EXPECT_EQ(grid.cellEditor()->text(), QStringLiteral("x"));
    pressKey(*grid.cellEditor(), Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.currentColumn(), 2) << "Tab commits and moves right";
}

// In cell mode a Shift click selects a rectangle, and an arrow key collapses the selection to the
// one cell it moves to. In row mode a click selects a row and a Control click adds another.
TEST_F(DataViewTest, SelectionByMouseAndKeyboardInBothModes)
{
    int changes = 0;
    grid.onChange = [&] { ++changes; };
    grid.setCellSelectionMode(true);
    clickCell(grid, 1, 1);
    clickCell(grid, 3, 2, Qt::LeftButton, Qt::ShiftModifier);
    // Rows 1 to 3 by columns 1 to 2 make six cells.
    EXPECT_EQ(grid.SelectedCells().size(), 6u);
    EXPECT_EQ(changes, 2) << "one change per click";
    pressKey(grid, Qt::Key_Down);
    EXPECT_EQ(grid.SelectedCells(), (std::vector<std::pair<int, int>> { { 4, 2 } }));

    grid.setCellSelectionMode(false);
    clickCell(grid, 2, 3);
    EXPECT_EQ(grid.SelectedRows(), std::vector<int> { 2 });
    clickCell(grid, 4, 0, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int> { 2, 4 }));
    // ListIndex gives the first selected row, 2, although row 4 was clicked last.
    EXPECT_EQ(grid.ListIndex(), 2);
}

// Three kinds of click that do more than select: toggling a check box, choosing from a popup
// column and building a context menu by right click.
TEST_F(DataViewTest, CheckBoxesPopupsAndContextMenus)
{
    grid.setColumnType(0, CellTypes::CheckBox);
    std::vector<std::pair<int, int>> actions;
    grid.onCellAction = [&](int r, int c) { actions.emplace_back(r, c); };
    clickCell(grid, 2, 0);
    EXPECT_TRUE(grid.CellCheck(2, 0));
    grid.setCellCheckEnabled(3, 0, false);
    clickCell(grid, 3, 0);
    EXPECT_FALSE(grid.CellCheck(3, 0)) << "a disabled check box does not change";
    // Only the click that really toggled a box raised the action; the disabled box in row 3 raised
    // none.
    EXPECT_EQ(actions, (std::vector<std::pair<int, int>> { { 2, 0 } }));

    // Tags run beside the entries by position: entry 2, "Tax-Free", has the tag 3. The column's
    // list starts at index 0.
    auto options = std::make_shared<OptionList>(0, QStringList { "Tax-Deferred", "Taxable", "Tax-Free" });
    options->Tags = { Variant(1), Variant(2), Variant(3) };
    grid.setColumnType(1, CellTypes::PopupMenu);
    grid.setColumnOptionList(1, options);
    OptionListPtr chosen;
    // The handler is given a list that already has the new choice in its Index. Answering false
    // lets the grid go on and write the chosen entry into the cell.
    grid.onCellPopupMenuAction = [&](const OptionListPtr& list, int r, int c) {
        EXPECT_EQ(r, 4);
        EXPECT_EQ(c, 1);
        chosen = list;
        return false;
    };
    QStringList offered;
    // Stands in for showing the menu. The comma expression stores the entries offered and then
    // returns 2, the index of the entry taken as chosen.
    grid.popupMenuHook = [&](const QStringList& entries, QPoint) { return offered = entries, 2; };
    clickCell(grid, 4, 1);
    EXPECT_EQ(offered, options->Entries);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Index, 2);
    EXPECT_EQ(chosen->selectedTag().toInt32(), 3);
    EXPECT_EQ(grid.Cell(4, 1), QStringLiteral("Tax-Free"));
    EXPECT_EQ(options->Index, 0) << "the column's list is untouched";

    int built = 0;
    // Answering true here lets the filled menu go on to be shown, unlike the callbacks above,
    // where false means carry on.
    grid.onCellConstructContextualMenu = [&](QMenu* menu, int r, int c, int, int) {
        EXPECT_EQ(r, 1);
        EXPECT_EQ(c, 2);
        menu->addAction(QStringLiteral("Delete Row"));
        return ++built, true;
    };
    QStringList shown;
    // Receives the finished menu instead of a person. The texts are copied out at once, so nothing
    // depends on how long the menu lives.
    grid.contextMenuHook = [&](QMenu* menu, QPoint) {
        for (QAction* a : menu->actions())
            shown << a->text();
    };
    clickCell(grid, 1, 2, Qt::RightButton);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(shown, QStringList { "Delete Row" });
}

// A copied block has tabs between columns and a newline between rows, with none after the last.
// Pasting spreads such a block down and to the right from the current cell.
TEST_F(DataViewTest, CopyAndPasteTheSelectedBlock)
{
    grid.setCellSelectionMode(true);
    clickCell(grid, 1, 1);
    clickCell(grid, 2, 2, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(grid.selectionAsText(), QStringLiteral("b1\tc1\nb2\tc2"));
    EXPECT_TRUE(grid.Copy());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("b1\tc1\nb2\tc2"));

    // With this cell as the corner, the two by two block below falls on rows 3 and 4, columns 2
    // and 3. Column 3 is made read-only first, so half of the block has to be skipped while the
    // rest still goes in.
    clickCell(grid, 3, 2);
    grid.setColumnType(3, CellTypes::Normal);
    QApplication::clipboard()->setText(QStringLiteral("x\ty\r\nz\tw\r\n"));
    int handled = 0;
    // The handler runs before the grid's own paste. Answering false lets that paste follow, which
    // is why the cells below change.
    grid.onEditPasteHandler = [&] { return ++handled, false; };
    EXPECT_TRUE(grid.Paste());
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(grid.Cell(3, 2), QStringLiteral("x"));
    EXPECT_EQ(grid.Cell(3, 3), QStringLiteral("d3")) << "a read-only cell is not pasted into";
    EXPECT_EQ(grid.Cell(4, 2), QStringLiteral("z"));

    grid.onEditPasteHandler = [] { return true; };
    QApplication::clipboard()->setText(QStringLiteral("nothing"));
    grid.Paste();
    EXPECT_EQ(grid.Cell(3, 2), QStringLiteral("x")) << "True stops the grid's own paste";
}

TEST_F(DataViewTest, ZoomScalesCellsAndFrozenColumnsStayInPlace)
{
    // The widths add up to 720 in a grid 500 wide, so the sideways scroll of 150 further down has
    // room to happen.
    grid.setColumnWidths(QStringLiteral("120,200,200,200"));
    const QRect before = grid.RectFromCell(1, 1);
    grid.setZoom(2.0);
    const QRect after = grid.RectFromCell(1, 1);
    EXPECT_EQ(after.width(), before.width() * 2);
    EXPECT_EQ(after.height(), before.height() * 2);
    grid.setZoom(1.0);

    // The rectangles are taken before scrolling and compared after it: the frozen column must not
    // move, and the next one must move left by exactly the scroll distance.
    grid.LockColumns(1);
    const QRect frozen = grid.RectFromCell(0, 0);
    const QRect moving = grid.RectFromCell(0, 1);
    grid.setScrollPositionX(150);
    EXPECT_EQ(grid.RectFromCell(0, 0), frozen);
    EXPECT_EQ(grid.RectFromCell(0, 1).left(), moving.left() - 150);
}

TEST_F(DataViewTest, HeaderClicksResizeAndMouseExit)
{
    std::vector<int> pressed;
    grid.onHeaderPressed = [&](int c) { return pressed.push_back(c), true; };
    // A height of 2 lies in the heading band above the rows; the horizontal position is borrowed
    // from a cell of column 2.
    testing_support::clickAt(grid, QPoint(grid.RectFromCell(0, 2).center().x(), 2));
    EXPECT_EQ(pressed, std::vector<int> { 2 });

    std::vector<int> resized;
    grid.onColumnResize = [&](int c) { resized.push_back(c); };
    // QRect::right() is the last pixel inside the column, so the border is one further on.
    // Dragging it by 30 must widen the column by the same 30.
    const int border = grid.RectFromCell(0, 0).right() + 1;
    testing_support::sendMouse(grid, QEvent::MouseButtonPress, QPoint(border, 2));
    testing_support::sendMouse(grid, QEvent::MouseMove, QPoint(border + 30, 2));
    testing_support::sendMouse(grid, QEvent::MouseButtonRelease, QPoint(border + 30, 2));
    EXPECT_EQ(resized, std::vector<int> { 0 });
    EXPECT_EQ(grid.RectFromCell(0, 0).right() + 1, border + 30);

    int exits = 0;
    grid.onMouseExit = [&] { ++exits; };
    // Leaving is an event of the viewport, the child that covers the cells, so it is sent there
    // and not to the grid.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid.viewport(), &leave);
    EXPECT_EQ(exits, 1);
}

// Keys that carry no text of their own are turned into a one-character string with a control code,
// so handlers can compare keys as strings. Text that came with the key is passed through, and a
// bare modifier such as Shift gives an empty string.
TEST_F(DataViewTest, KeyCodesForKeysWithoutText)
{
    const std::pair<int, ushort> keys[] = { { Qt::Key_Escape, 27 },
        { Qt::Key_Return, 13 },
        { Qt::Key_Tab, 9 },
        { Qt::Key_Left, 28 },
        { Qt::Key_Right, 29 },
        { Qt::Key_Up, 30 },
        { Qt::Key_Down, 31 },
        { Qt::Key_Delete, 127 } };
    for (auto [key, code] : keys)
        EXPECT_EQ(DataView::keyText(key, QString()), QString(QChar(code))) << key;
    EXPECT_EQ(DataView::keyText(Qt::Key_A, QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(DataView::keyText(Qt::Key_Shift, QString()), QString());
}

// Renders a filled, zoomed grid with a frozen first column, scrolled sideways,
// and checks what a person would look at: the frozen column in place, the
// heading, coloured cells and the scrolled columns.
TEST(DataViewScreenshot, FilledZoomedGridWithFrozenColumn)
{
    DataView grid;
    grid.resize(640, 360);
    grid.settings().DefaultRowHeight = 20;
    // These colours are written as 0x00RRGGBB; toQColor turns them into what the grabbed picture
    // holds.
    grid.settings().HeadingBGColor = 0x00336699;
    grid.settings().HeadingTextColor = 0x00FFFFFF;
    grid.settings().UsesAlternatingBackgroundColors = true;
    grid.settings().ListBackgroundColorA = 0x00FFFFFF;
    grid.settings().ListBackgroundColorB = 0x00E8F0FF;
    // Twelve columns of 80 points at 150% take 1440 pixels, far more than the 640 of the grid, so
    // there is enough to scroll by 200.
    grid.setColumnCount(12);
    for (int c = 0; c < 12; ++c) {
        grid.Column(c)->Heading = c == 0 ? QStringLiteral("Year") : QStringLiteral("Col %1").arg(c);
        grid.Column(c)->WidthExpression = QStringLiteral("80");
        grid.setColumnAlignment(c, c == 0 ? Alignments::Center : Alignments::Right);
    }
    grid.Column(0)->BGColor = 0x00FFF0C0;
    for (int r = 0; r < 30; ++r) {
        std::vector<Variant> values { Variant(2026 + r) };
        for (int c = 1; c < 12; ++c)
            values.emplace_back(QStringLiteral("%1").arg(r * 1000 + c * 17));
        grid.AddRow(values);
    }
    // Row 2, column 5 is the cell whose place is checked by colour below. The check box and
    // progress bar after it take no part in the comparisons and appear just in the saved picture.
    grid.setCellBackgroundColor(2, 5, 0x00FF0000);
    grid.setCellType(3, 4, CellTypes::CheckBox);
    grid.setCellCheck(3, 4, true);
    grid.setCellType(4, 4, CellTypes::ProgressBar);
    grid.setCellValue(4, 4, Variant(0.6));
    grid.LockColumns(1);
    grid.show();
    // The scroll position counts zoomed pixels, as the check on the red cell shows: its left edge
    // is 5 * 120 - 200 = 400.
    grid.setZoom(1.5);
    grid.setScrollPositionX(200);

    const QImage shot = grid.grab().toImage();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // QImage::save does not create folders, so the folder has to exist first.
    QDir().mkpath(dir);
    ASSERT_TRUE(shot.save(dir + QStringLiteral("/grid_zoomed_frozen.png")));

    // RectFromCell answers in viewport coordinates while the picture covers the whole grid with
    // its frame; pixel() adds this offset to each point it looks up.
    const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
    auto pixel = [&](QPoint p) { return shot.pixelColor(p + origin); };
    // The frozen column keeps its colour at the left edge, scrolled or not.
    const QRect year = grid.RectFromCell(1, 0);
    EXPECT_EQ(year.left(), 0);
    EXPECT_EQ(year.width(), 120) << "80 points at 150%";
    EXPECT_EQ(pixel(QPoint(year.left() + 3, year.top() + 3)), toQColor(0x00FFF0C0));
    // The red cell is where the zoomed, scrolled layout puts it.
    const QRect red = grid.RectFromCell(2, 5);
    EXPECT_EQ(red.left(), 5 * 120 - 200);
    EXPECT_EQ(pixel(QPoint(red.left() + 4, red.top() + 4)), toQColor(0x00FF0000));
    // The heading band is drawn in its colour above the rows.
    EXPECT_EQ(pixel(QPoint(300, 2)), toQColor(0x00336699));
    // A column scrolled under the frozen one does not show through it.
    const QRect hidden = grid.RectFromCell(2, 1);
    // Column 1 now starts at 120 - 200 = -80, and column 2 runs from 40 to 159 beneath the frozen
    // column's 0 to 119. The point checked next, at x = 116, must therefore show the frozen colour
    // and nothing of what lies under it.
    EXPECT_LT(hidden.left(), year.right());
    EXPECT_EQ(pixel(QPoint(year.right() - 3, hidden.top() + 4)), toQColor(0x00FFF0C0));
}

// Painting callbacks receive the painter at the moment the grid would draw. Answering true means
// the handler has drawn that text itself; false leaves the grid to draw it.
TEST_F(DataViewTest, PaintHooksCanDrawInsteadOfTheGrid)
{
    std::set<std::pair<int, int>> textCells;
    grid.onCellTextPaint = [&](QPainter& g, int r, int c, double& x, int y, double&) {
        textCells.insert({ r, c });
        if (r == 0 && c == 0) {
            // x is where the text would start and y the middle of its line, so this square of 8 is
            // centred on the line. The magenta check further down looks at its middle, 4 to the
            // right of the padding.
            g.fillRect(QRectF(x, y - 4, 8, 8), Qt::magenta);
            return true;
        }
        return false;
    };
    std::vector<int> headings;
    grid.onHeadingTextPaint = [&](QPainter&, int c, const QRectF&) { return headings.push_back(c), false; };
    int layers = 0;
    QRectF layerArea;
    // Called once for the whole paint, not per cell. The green box is placed with rowTop(4) and is
    // later looked for inside the rectangle of row 4, which ties the painter's coordinates to the
    // rows.
    grid.onPaintScrollingLayer = [&](QPainter& g, const QRectF& area, double, double, double) {
        layerArea = area;
        g.fillRect(QRectF(0, grid.rowTop(4), 30, 10), Qt::green);
        return ++layers, false;
    };
    // The heading and layer counts below are those of the single paint that grab() makes. Running
    // the event loop before it could add another paint and break them.
    const QImage shot = grid.grab().toImage();
    EXPECT_TRUE(textCells.count({ 4, 3 }));
    EXPECT_EQ(headings, (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(layers, 1);
    const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
    const QRect cell = grid.RectFromCell(0, 0);
    const QPoint painted(cell.left() + grid.settings().CellPadding + 4, cell.center().y());
    EXPECT_EQ(shot.pixelColor(painted + origin), QColor(Qt::magenta));
    const QRect layerCell = grid.RectFromCell(4, 0);
    EXPECT_EQ(shot.pixelColor(QPoint(5, layerCell.top() + 5) + origin), QColor(Qt::green))
        << "the scrolling layer paints in content coordinates";
}

// While a cell is edited, onCellKeyDown is offered each key before the editor acts on it. Return
// is answered with true and so commits nothing; Escape is answered with false, goes on to the
// editor and closes it.
TEST_F(DataViewTest, CellKeyDownSeesEditorKeysFirst)
{
    std::vector<QString> keys;
    grid.onCellKeyDown = [&](int r, int c, const QString& key, QLineEdit* editor) {
        EXPECT_EQ(r, 0);
        EXPECT_EQ(c, 1);
        EXPECT_EQ(editor, grid.cellEditor());
        keys.push_back(key);
        return key == QStringLiteral("\r"); // swallow Return
    };
    grid.EditCell(0, 1);
    pressKey(*grid.cellEditor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(grid.isEditing()) << "a handled key does not reach the editor";
    pressKey(*grid.cellEditor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(keys, (std::vector<QString> { "\r", "\x1b" }));
}

// A hidden column takes no room, cannot be reached by arrow keys, is not painted and is left out
// of copied rows. Its bright background makes any leak visible.
TEST_F(DataViewTest, AHiddenColumnIsNeitherPaintedNorReached)
{
    for (int c = 0; c < 4; ++c)
        grid.Column(c)->WidthExpression = QStringLiteral("60");
    grid.Column(1)->Hidden = true;
    grid.Column(1)->BGColor = 0x00FF0000;
    // The width and hidden fields were written straight into the column objects, so the grid is
    // told to work out its layout again.
    grid.ColumnsChanged();
    QApplication::processEvents();
    // The third column starts where the first ends; a click there reaches it.
    const QRect third = grid.RectFromCell(0, 2);
    EXPECT_EQ(third.left(), grid.RectFromCell(0, 0).right() + 1);
    clickCell(grid, 0, 2);
    EXPECT_EQ(grid.currentColumn(), 2);
    // The keyboard steps over it.
    pressKey(grid, Qt::Key_Left);
    EXPECT_EQ(grid.currentColumn(), 0);
    pressKey(grid, Qt::Key_Right);
    EXPECT_EQ(grid.currentColumn(), 2);
    // Nothing of its red cells shows, and a copied row leaves it out.
    const QImage picture = grid.grab().toImage();
    // Walks one line of pixels through row 0 across the whole picture, so the red would be found
    // wherever it showed, not just at the place the column used to have.
    for (int x = 0; x < picture.width(); ++x)
        ASSERT_NE(picture.pixelColor(x, third.center().y()), QColor(255, 0, 0)) << x;
    // Rows are selected by default, so Copy takes all of row 1 apart from the hidden "b1".
    grid.setCurrentCell(1, 0);
    grid.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "a1\tc1\td1");
}

// A row number of two digits in a column narrower than its padding allows
// uses the padding rather than losing its last digit, wrapping or not.
TEST(DataViewText, ATextWiderThanThePaddingButNotTheCellShowsWhole)
{
    // Both wrap modes are tried because each must let the text use the padding.
    for (const int wrap : { 0, 1 }) {
        DataView grid;
        grid.resize(300, 200);
        grid.settings().CellPadding = 5;
        grid.settings().TextWrapMode = wrap;
        grid.settings().UsesAlternatingBackgroundColors = false;
        grid.setColumnCount(2);
        // 20 pixels less a padding of 5 on each side leave 10 for the text, too little for two
        // digits. Centred text that is, say, 14 wide would run from 3 to 17 and so reach into the
        // right-hand padding.
        grid.Column(0)->WidthExpression = QStringLiteral("20");
        grid.Column(1)->WidthExpression = QStringLiteral("60");
        grid.setColumnAlignment(0, Alignments::Center);
        grid.AddRow({ Variant(QStringLiteral("10")), Variant(QStringLiteral("x")) });
        // A label of two lines whose longer line fits the cell but not its padding.
        grid.AddRow({ Variant(QStringLiteral("10\n9")), Variant(QStringLiteral("x")) });
        grid.ColumnsChanged();
        grid.show();
        QApplication::processEvents();
        for (const int row : { 0, 1 }) {
            const QRect cell = grid.RectFromCell(row, 0);
            const int needed = QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("10"));
            // These two conditions prove that the font suits the test: "10" must be too wide for
            // the padded room, yet fit the cell with a pixel to spare on each side. With another
            // font size the ink check could pass or fail for no good reason.
            ASSERT_GT(needed, cell.width() - 2 * 5) << "the padding leaves too little room";
            ASSERT_LE(needed, cell.width() - 2);

            const QImage shot = grid.grab().toImage();
            const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
            // Ink in the right-hand padding: the last digit is drawn there.
            bool inked = false;
            // Looks at the last few pixels of the cell and stays clear of its top and bottom
            // edges, so a grid line is not mistaken for ink. Alternating row colours are off,
            // which leaves a plain background to compare with.
            for (int x = cell.right() - 5; x < cell.right(); ++x) {
                for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y) {
                    if (shot.pixelColor(QPoint(x, y) + origin).lightness() < 128)
                        inked = true;
                }
            }
            EXPECT_TRUE(inked) << "wrap mode " << wrap << ", row " << row;
        }
    }
}

// Answering true refuses the text, and editEnds then decides what becomes of the editor. Set to
// false, it stays open showing the proposed value; left true, it closes and the cell keeps its old
// text.
TEST_F(DataViewTest, ARefusedEditCanKeepTheEditorOpen)
{
    int raised = 0;
    grid.onCellDidEdit = [&](int, int, int endCode, const QString& text, Variant& value, bool& editEnds, bool&) {
        ++raised;
        EXPECT_TRUE(editEnds) << "set before the event";
        // An edit that ends because focus was lost is told apart by its own end code and let
        // through, so the answers below concern just the edits ended by a key.
        if (endCode == DataView::EndFocus)
            return false;
        if (text == QLatin1String("bad")) {
            value = Variant(QStringLiteral("proposal"));
            editEnds = false;
            return true;
        }
        return text == QLatin1String("refused");
    };
    grid.EditCell(0, 0);
    grid.cellEditor()->setText(QStringLiteral("bad"));
    pressKey(*grid.cellEditor(), Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(grid.isEditing()) << "kept open";
    EXPECT_EQ(grid.cellEditor()->text(), "proposal");
    EXPECT_EQ(grid.Cell(0, 0), "a0");
    grid.cellEditor()->setText(QStringLiteral("refused"));
    pressKey(*grid.cellEditor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(grid.isEditing()) << "refused without the request: closed, the cell as it was";
    EXPECT_EQ(grid.Cell(0, 0), "a0");
    grid.EditCell(0, 0);
    grid.cellEditor()->setText(QStringLiteral("dropped"));
    pressKey(*grid.cellEditor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(raised, 2) << "Escape cancels without the event";
    EXPECT_EQ(grid.Cell(0, 0), "a0");
}

// With DeferCodeSelectionChange set, selections made by code are gathered and reported once when
// the event loop next runs, while clicks are still reported immediately.
TEST_F(DataViewTest, SelectionsFromCodeCanReportTheirChangeLater)
{
    int changes = 0;
    grid.onChange = [&] { ++changes; };
    grid.DeferCodeSelectionChange = true;
    grid.setRowSelected(1, true);
    grid.setRowSelected(2, true);
    EXPECT_EQ(changes, 0) << "not while the code runs";
    // The delayed report waits in the event queue; without this call it would not have arrived
    // yet. Two selected rows give one report.
    QApplication::processEvents();
    EXPECT_EQ(changes, 1) << "once, afterwards";
    // None of these three is a selection made through setRowSelected, so the count has to stay at
    // 1 even after the queue has been emptied.
    grid.ClearSelections();
    grid.AddRow(QStringLiteral("x"));
    grid.RemoveRow(0);
    QApplication::processEvents();
    EXPECT_EQ(changes, 1) << "clearing, adding and removing rows report nothing";
    clickCell(grid, 3, 1);
    EXPECT_EQ(changes, 2) << "a click reports at once";
    // Without the setting, code reports at once too.
    grid.DeferCodeSelectionChange = false;
    grid.setRowSelected(0, true);
    EXPECT_EQ(changes, 3);
}

// With EnableDragReorder set, a row dropped on another takes its place and pushes it down:
// dragging row 4 to row 1 leaves "a4" at 1 and "a1" at 2. The row's tag and the selection travel
// with it.
TEST_F(DataViewTest, ARowDraggedToAnotherPlaceMovesThere)
{
    grid.settings().EnableDragReorder = true;
    grid.setRowTag(4, Variant(QStringLiteral("last")));
    std::vector<std::pair<int, int>> moves;
    grid.onRowMoved = [&](int from, int to) { moves.emplace_back(from, to); };
    int changes = 0;
    grid.onChange = [&] { ++changes; };
    const QPoint from = grid.RectFromCell(4, 1).center();
    const QPoint to = grid.RectFromCell(1, 1).center();
    // A drag is sent as a press, a move partway, a move to the goal and a release there. Both
    // points were measured beforehand, while the rows still had their old order.
    testing_support::sendMouse(grid, QEvent::MouseButtonPress, from);
    testing_support::sendMouse(grid, QEvent::MouseMove, (from + to) / 2);
    testing_support::sendMouse(grid, QEvent::MouseMove, to);
    testing_support::sendMouse(grid, QEvent::MouseButtonRelease, to);
    EXPECT_EQ(grid.Cell(1, 0), "a4");
    EXPECT_EQ(grid.Cell(2, 0), "a1");
    EXPECT_EQ(grid.RowTag(1).toString(), "last");
    EXPECT_EQ(grid.SelectedRows(), std::vector<int>({ 1 }));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>> { { 4, 1 } }));
    EXPECT_GE(changes, 1);
    // Without the setting a drag selects the rows it passes.
    grid.settings().EnableDragReorder = false;
    // The same path backwards, from row 1 to row 4, now selects rows 1 to 4, which makes four, and
    // moves nothing.
    testing_support::sendMouse(grid, QEvent::MouseButtonPress, to);
    testing_support::sendMouse(grid, QEvent::MouseMove, from);
    testing_support::sendMouse(grid, QEvent::MouseButtonRelease, from);
    EXPECT_EQ(grid.Cell(1, 0), "a4");
    EXPECT_EQ(grid.SelectedRows().size(), 4u);
}

// With SelectionType 0 at most one row is selected, so modifiers lose their meaning: Control does
// not add row 3 to row 1, and Shift does not select the rows from 3 back to 1. Each click just
// replaces the selection.
TEST_F(DataViewTest, AOneRowListTakesEveryClickAsAPlainOne)
{
    grid.settings().SelectionType = 0;
    clickCell(grid, 1, 0);
    clickCell(grid, 3, 0, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedRows(), std::vector<int>({ 3 }));
    clickCell(grid, 1, 0, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelectedRows(), std::vector<int>({ 1 }));
}
