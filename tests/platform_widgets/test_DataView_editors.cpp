/*
 * Drives a shown DataView through its calls and through synthetic key and mouse events, then
 * checks the cells, the clipboard, the current cell and the order of the callbacks. The tests
 * share a fixture of five rows and four columns, install recording lambdas as callbacks where they
 * need them, and compare what was recorded with the expected sequence. The column types decide
 * many results: columns 1 and 3 take text, column 2 is a pop-up and column 0 is plain. The
 * clipboard belongs to the whole application, so a test that pastes from it fills it first.
 */
#include "platform/widgets/grid/DataView.h"
#include "support/GridFakes.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

// What the grid editors rely on: pop-up choices stored as indexes, pasted and
// cut text through the edit's conversion, Command keys run once, Tab to
// editable cells only, rows dragged below the fixed rows.

using namespace piDogDataView;
using testing_support::clickCell;
using testing_support::pressKey;
using testing_support::sendMouse;

namespace {

class EditorGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(500, 300);
        grid.setColumnCount(4);
        grid.setColumnType(0, CellTypes::Normal);
        grid.setColumnType(1, CellTypes::Editable);
        grid.setColumnType(2, CellTypes::PopupMenu);
        grid.setColumnType(3, CellTypes::Editable);
        // Cells of this column hold a position in the list, not its text, so a stored 1 reads as
        // "Tax-Free".
        grid.setColumnOptionList(
            2, std::make_shared<OptionList>(0, QStringList { "Taxable", "Tax-Free", "Qualified" }));
        // Each text names its column and its starting row, so "b4" found in row 1 can only be the
        // cell that began in row 4.
        for (int r = 0; r < 5; ++r)
            grid.AddRow({ Variant(QString::number(r)),
                Variant(QStringLiteral("b%1").arg(r)),
                Variant(std::int64_t { 0 }),
                Variant(QStringLiteral("d%1").arg(r)) });
        // Row 0 stands for a fixed row: hidden, and above the first row that may move. The tests
        // therefore act on rows from 1 on.
        grid.setRowHidden(0, true);
        grid.FirstMovableRow = 1;
        grid.show();
    }
    DataView grid;
    std::vector<QString> events;
};

} // namespace

TEST_F(EditorGridTest, APopupChoiceIsStoredAsTheIndexThenChangeAndActionFollow)
{
    // Reads the cell during the callback. Logging the old value 0 beside the new index 1 proves
    // that the handler runs before the choice is stored, which is what lets it refuse.
    grid.onCellPopupMenuAction = [&](const OptionListPtr& list, int r, int c) {
        events.push_back(
            QStringLiteral("popup %1 (cell still %2)").arg(list->Index).arg(grid.CellValue(r, c).toInt64()));
        return false;
    };
    grid.onCellTextChange = [&](int, int) { events.push_back(QStringLiteral("change")); };
    grid.onCellAction = [&](int, int) { events.push_back(QStringLiteral("action")); };
    grid.choosePopupOption(2, 2, 1);
    EXPECT_EQ(grid.CellValue(2, 2).toInt64(), 1);
    EXPECT_EQ(grid.Cell(2, 2), "Tax-Free");
    EXPECT_EQ(events, (std::vector<QString> { "popup 1 (cell still 0)", "change", "action" }));

    // A handler that answers true keeps the choice from the cell.
    grid.onCellPopupMenuAction = [](const OptionListPtr&, int, int) { return true; };
    // Row 3 starts at 0, so a refused choice of 2 must leave 0 there.
    grid.choosePopupOption(3, 2, 2);
    EXPECT_EQ(grid.CellValue(3, 2).toInt64(), 0);
}

TEST_F(EditorGridTest, PastedAndCutTextGoesThroughTheEditsConversion)
{
    // Drops everything but digits, point and minus, then hands the number back through the value
    // reference: "$1,250" becomes 1250.0 and "7.5%" becomes 7.5.
    grid.onCellDidEdit = [](int, int, int, const QString& text, Variant& value, bool&, bool&) {
        QString digits = text;
        digits.remove(QRegularExpression(QStringLiteral("[^0-9.-]")));
        value = Variant(digits.toDouble());
        return false;
    };
    grid.setCellSelectionMode(true);
    grid.setSelected(1, 1, true);
    // Tabs step through the columns and the newline returns to column 1 a row lower. The "x" meets
    // the pop-up in column 2 and is dropped without shifting the rest, so "7.5%" still lands in
    // column 3.
    grid.pasteText(QStringLiteral("$1,250\tx\t7.5%\n2,000"));
    EXPECT_DOUBLE_EQ(grid.CellValue(1, 1).toDouble(), 1250.0);
    EXPECT_EQ(grid.CellValue(1, 2).toInt64(), 0) << "a pop-up cell takes no pasted text";
    EXPECT_DOUBLE_EQ(grid.CellValue(1, 3).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(grid.CellValue(2, 1).toDouble(), 2000.0);
    grid.ClearSelections();
    grid.setSelected(3, 1, true);
    ASSERT_TRUE(grid.Cut());
    // The text that replaces a cut cell passes through the handler too, so a number is left in the
    // cell rather than bare text.
    EXPECT_TRUE(grid.CellValue(3, 1).isNumeric());
    EXPECT_EQ(QApplication::clipboard()->text(), "b3");
}

TEST_F(EditorGridTest, APasteHandlerThatCallsPasteEndsTheEditOnce)
{
    int asked = 0;
    // Calls Paste from inside the Paste that raised it. The inner call must go to the cells; if it
    // asked this handler again, the two would recurse without end.
    grid.onEditCellPaste = [&] {
        ++asked;
        grid.Paste(); // the editor's handler pastes the block into the cells
        return true;
    };
    grid.setCellSelectionMode(true);
    grid.setCurrentCell(2, 1);
    grid.EditCell(2, 1);
    // This text must lose to the pasted "x": the cell is checked after the editor has closed, so a
    // late store of "typed" would show.
    grid.cellEditor()->setText("typed");
    QApplication::clipboard()->setText("x\ty");
    ASSERT_TRUE(grid.Paste());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(grid.Cell(2, 1), "x");
    EXPECT_EQ(grid.Cell(2, 3), "d2") << "the block skips the pop-up column";
}

TEST_F(EditorGridTest, ACommandKeyRunsItsCommandOnce)
{
    grid.setCellSelectionMode(true);
    grid.setCurrentCell(1, 1);
    int cuts = 0;
    // The comma expression counts the call and still returns false. One cell is cut at a time, so
    // the count equals the number of cuts.
    grid.onCellDidEdit = [&](int, int, int, const QString&, Variant&, bool&, bool&) { return ++cuts, false; };
    std::vector<QString> keys;
    grid.onKeyDown = [&](const QString& key) {
        keys.push_back(key);
        if (key == QLatin1String("x"))
            grid.Cut();
        return false;
    };
    // Control turns the typed character into \x18, yet the handler is expected to receive the
    // plain letter "x".
    pressKey(grid, Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
    EXPECT_EQ(keys, (std::vector<QString> { "x" }));
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), "b1") << "a second cut would copy the emptied cell";
}

TEST_F(EditorGridTest, TabReachesOnlyEditableCells)
{
    grid.settings().TabToEditableCellsOnly = true;
    grid.setCellSelectionMode(true);
    // Starts in the last column, so Tab has to wrap to row 2 and pass column 0 to reach column 1.
    // Backtab must retrace the same step.
    grid.setCurrentCell(1, 3);
    pressKey(grid, Qt::Key_Tab);
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.currentColumn(), 1) << "the plain first column is skipped";
    pressKey(grid, Qt::Key_Backtab);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 3);
}

TEST_F(EditorGridTest, DraggingMovesDataRowsOnlyBelowTheFixedRows)
{
    grid.settings().EnableDragReorder = true;
    std::vector<std::pair<int, int>> moves;
    grid.onRowMoved = [&](int from, int to) { moves.emplace_back(from, to); };
    // The drag starts in the plain column 0; the second half of the test presses in editable
    // column 1, where no drag may start.
    const QPoint from = grid.RectFromCell(4, 0).center();
    const QPoint to = grid.RectFromCell(1, 0).center();
    sendMouse(grid, QEvent::MouseButtonPress, from);
    sendMouse(grid, QEvent::MouseMove, to);
    sendMouse(grid, QEvent::MouseMove, QPoint(to.x(), 2)); // over the heading: nothing above row 1
    sendMouse(grid, QEvent::MouseButtonRelease, to);
    // Row 4 moved to row 1 pushes the rows between down by one, giving b0, b4, b1, b2, b3. That is
    // why row 3 is expected to hold "b2" at the end of the test.
    EXPECT_EQ(grid.Cell(1, 1), "b4");
    EXPECT_EQ(grid.Cell(2, 1), "b1");
    EXPECT_EQ(grid.Cell(0, 1), "b0");
    EXPECT_TRUE(grid.RowHidden(0));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>> { { 4, 1 } }));

    // A press on an editable cell selects; it moves nothing.
    sendMouse(grid, QEvent::MouseButtonPress, grid.RectFromCell(3, 1).center());
    sendMouse(grid, QEvent::MouseMove, grid.RectFromCell(2, 1).center());
    sendMouse(grid, QEvent::MouseButtonRelease, grid.RectFromCell(2, 1).center());
    EXPECT_EQ(grid.Cell(3, 1), "b2");
}

TEST_F(EditorGridTest, AnEditEndedFromItsOwnHandlerIsStoredOnce)
{
    int raised = 0;
    // Ends the edit while that edit is still being reported, so a grid that had not yet marked it
    // as finished would raise this callback again. The editor opened on row 3 must also survive
    // the rest of the outer Return handling.
    grid.onCellDidEdit = [&](int, int, int, const QString&, Variant&, bool&, bool&) {
        ++raised;
        grid.EditCell(-1, -1); // a handler that ends the edit, as adding a row does
        grid.EditCell(3, 3); // and opens another cell
        return false;
    };
    grid.EditCell(2, 1);
    grid.cellEditor()->setText("typed");
    pressKey(*grid.cellEditor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(grid.Cell(2, 1), "typed");
    ASSERT_TRUE(grid.isEditing());
    EXPECT_EQ(grid.cellEditor()->text(), "d3") << "the other cell's editor is the one left open";
    // Counts only visible editors, since a closed one may still exist as a hidden child.
    const auto editors = grid.viewport()->findChildren<QLineEdit*>();
    EXPECT_EQ(std::count_if(editors.begin(), editors.end(), [](QLineEdit* e) { return e->isVisible(); }), 1);
}

TEST_F(EditorGridTest, CopyAndCutWhileEditingActOnTheEditorsText)
{
    grid.setCellSelectionMode(true);
    // The selected cells lie apart from the edited one, so a copy that took the block instead of
    // the editor's text would show on the clipboard.
    grid.setSelected(1, 1, true);
    grid.setSelected(1, 3, true);
    grid.EditCell(2, 1);
    grid.cellEditor()->setText("abc");
    // Start 1, length 2: selects "bc" of "abc", and cutting it leaves "a".
    grid.cellEditor()->setSelection(1, 2);
    ASSERT_TRUE(grid.Copy());
    EXPECT_EQ(QApplication::clipboard()->text(), "bc");
    ASSERT_TRUE(grid.Cut());
    EXPECT_EQ(grid.cellEditor()->text(), "a");
    EXPECT_EQ(grid.Cell(1, 1), "b1") << "the selected cells keep their text";
    EXPECT_EQ(grid.Cell(1, 3), "d1");
}

TEST_F(EditorGridTest, APastedOrCutBlockReportsEachCellThenTheBlockOnce)
{
    std::vector<QString> seen;
    // Records whether the block is open at the moment of each report, so the order and the state
    // are checked together.
    grid.onCellTextChange = [&](int r, int c) {
        seen.push_back(QStringLiteral("%1,%2%3").arg(r).arg(c).arg(grid.blockEditing() ? " in block" : ""));
    };
    grid.onBlockEdited = [&] { seen.push_back(grid.blockEditing() ? "block (still in)" : "block"); };
    grid.onBlockEnded = [&] { seen.push_back(grid.blockEditing() ? "end (still in)" : "end"); };
    grid.setCellSelectionMode(true);
    grid.setSelected(1, 1, true);
    // "x" goes to 1,1 and "z" to 1,3; "y" falls on the pop-up, and "b2" equals what 2,1 already
    // holds, so two cells report.
    grid.pasteText(QStringLiteral("x\ty\tz\nb2"));
    EXPECT_EQ(seen, (std::vector<QString> { "1,1 in block", "1,3 in block", "block", "end" }))
        << "the pop-up cell takes nothing and b2 is unchanged";
    seen.clear();
    grid.pasteText(QStringLiteral("x"));
    EXPECT_EQ(seen, (std::vector<QString> { "end" })) << "nothing changed: no block, only its end";
    seen.clear();
    ASSERT_TRUE(grid.Cut());
    EXPECT_EQ(seen, (std::vector<QString> { "1,1 in block", "block", "end" }));
    // A single edit is no block.
    seen.clear();
    grid.EditCell(2, 1);
    grid.cellEditor()->setText("typed");
    pressKey(*grid.cellEditor(), Qt::Key_Return, QStringLiteral("\r"));
    // The entry has no "in block" suffix, and neither block callback adds one of its own.
    EXPECT_EQ(seen, (std::vector<QString> { "2,1" }));
}

TEST_F(EditorGridTest, ACellMadeCurrentBeforeTheGridIsLaidOutStaysAtTheTop)
{
    DataView early;
    early.setColumnCount(2);
    early.settings().HeaderHeight = 85;
    for (int r = 0; r < 40; ++r)
        early.AddRow({ Variant(QString::number(r)), Variant(QStringLiteral("x")) });
    early.setRowHidden(0, true);
    // The heading's 85 pixels exceed the whole height of 40, leaving no room for rows. A scroll
    // offset worked out now to reveal row 1 would remain after the grid grows.
    early.resize(60, 40); // smaller than its heading, as before a window's layout
    early.setCurrentCell(1, 1);
    early.resize(500, 300);
    EXPECT_EQ(early.ScrollPositionY(), 0);
    EXPECT_EQ(early.ScrollPositionX(), 0);
    // A cell below the view still scrolls into it, its bottom at the view's bottom.
    early.setCurrentCell(30, 0);
    EXPECT_GT(early.ScrollPositionY(), 0);
    const QRect cell = early.RectFromCell(30, 0);
    EXPECT_LE(cell.bottom(), early.viewport()->height());
    // A top edge in the lower half rules out a scroll that puts the cell at the top or the middle.
    EXPECT_GT(cell.top(), early.viewport()->height() / 2);
}
