/*
 * Checks a grid layer that counts columns and rows from 1, column first, on top of a control that
 * counts from 0, row first. Most tests write through one side and read through the other, so a
 * swapped or shifted index shows up as a wrong "c<col>r<row>" text. Row objects are followed from
 * detached to bound, where writes go straight to the grid. The event tests use simulated clicks
 * and keys to check which handler is raised, and with which numbers.
 */
#include "grid_fixture.h"

#include "platform/Exceptions.h"
#include "support/GridFakes.h"

#include <QImage>

using namespace DataView_StyleGrid_Bridge;
namespace CT = piDogDataView::CellTypes;

TEST(StyleGridValues, AlignmentCodesBothWays)
{
    // Each pair is a style grid code and the control's alignment for it. Several codes share one
    // result, so a round trip can change the code: 10 becomes 1 and returns as 0, while 5, like
    // other codes without a match, becomes 0 and returns as 20.
    const std::pair<std::int64_t, std::int64_t> from[]
        = { { 0, 1 }, { 10, 1 }, { 1, 2 }, { -1, 3 }, { 20, 0 }, { 2, 0 }, { 5, 0 }, { -2, 0 } };
    for (auto [code, control] : from)
        EXPECT_EQ(AlignmentFromStyleGrid(code), control) << code;
    const std::pair<std::int64_t, std::int64_t> to[] = { { 0, 20 }, { 1, 0 }, { 2, 1 }, { 3, -1 }, { 4, 0 } };
    for (auto [control, code] : to)
        EXPECT_EQ(AlignmentToStyleGrid(control), code) << control;
}

TEST(StyleGridValues, StyleCopiesFourFieldsOnly)
{
    // Copying from no style is allowed and gives zeros, not an exception.
    auto none = std::make_shared<StyleGridStyle>(nullptr);
    EXPECT_EQ(none->BackColor, 0u);
    EXPECT_FALSE(none->FontBold);
    EXPECT_EQ(none->FontSize, 0);
    auto source = std::make_shared<StyleGridStyle>();
    source->BackColor = 0x0000FF;
    source->FontBold = true;
    source->FontSize = 14;
    source->TextColor = 0xFFFFFF;
    source->FontName = QStringLiteral("Arial");
    // The font name, this flag and the grid link are set on the source only to show that the copy
    // leaves them at their starting values.
    source->hasBackColor = true;
    StyleGrid grid;
    source->View = WeakGrid(&grid);
    StyleGridStyle copy(source);
    // Changed after the copy was made: the copy must keep 14, because it holds values and not a
    // link to the source.
    source->FontSize = 20;
    EXPECT_EQ(copy.BackColor, 0x0000FFu);
    EXPECT_TRUE(copy.FontBold);
    EXPECT_EQ(copy.FontSize, 14);
    EXPECT_EQ(copy.TextColor, 0xFFFFFFu);
    EXPECT_TRUE(copy.FontName.isEmpty());
    EXPECT_FALSE(copy.hasBackColor);
    EXPECT_FALSE(copy.View.isSet());
}

TEST_F(StyleGridTest, CellTextIsColumnFirstAndOneBased)
{
    EXPECT_EQ(grid->CellText(3, 1), grid->Cell(0, 2));
    EXPECT_EQ(grid->CellText(3, 1), QStringLiteral("c3r1"));
    EXPECT_EQ(grid->CellText(1, 7), QString()) << "a row after the last reads empty";
    EXPECT_EQ(grid->CellText(0, 0), QString());
}

TEST_F(StyleGridTest, RowObjectCacheIsEmptiedOnlyByWritingRows)
{
    auto five = grid->Row(5);
    EXPECT_EQ(grid->Row(5), five);
    grid->AppendRow(QStringLiteral("x"));
    grid->removerow(1);
    EXPECT_EQ(grid->Row(5), five) << "adding or removing rows keeps the cache";
    // Assigning the row count empties the cache even when the number stays the same. The old
    // object is still held in five, so its address cannot be reused and the pointer comparison
    // below is reliable.
    grid->setRows(grid->Rows());
    EXPECT_NE(grid->Row(5), five);
    auto zero = grid->Row(0);
    EXPECT_EQ(grid->Row(0), zero);
    EXPECT_EQ(zero->WritableCell(1)->Text(), QString()) << "row 0 addresses the control's row -1";
}

TEST_F(StyleGridTest, AppendAndInsertBindTheRowObject)
{
    auto r = std::make_shared<StyleGridRow>(grid.get());
    // The row is not in the grid yet, so its handle keeps the text until AppendRow writes it out.
    // The count of 6 checked next shows that nothing was added early.
    r->WritableCell(2)->setText(QStringLiteral("held"));
    EXPECT_EQ(grid->Rows(), 6);
    grid->AppendRow(r);
    EXPECT_EQ(r->Row(), grid->Rows());
    EXPECT_EQ(grid->CellText(2, 7), QStringLiteral("held"));
    // Appending binds the object to row 7 but does not put it in the row cache, so Row(7) makes
    // another object for the same row.
    EXPECT_NE(grid->Row(grid->Rows()), r);
    r->WritableCell(2)->setText(QStringLiteral("now"));
    EXPECT_EQ(grid->CellText(2, 7), QStringLiteral("now")) << "a bound handle writes at once";

    auto first = std::make_shared<StyleGridRow>(grid.get());
    first->WritableCell(1)->setText(QStringLiteral("top"));
    // The new row takes number 1 and the former first row moves to 2, so "c1r1" is read from
    // there.
    grid->InsertRow(1, first);
    EXPECT_EQ(first->Row(), 1);
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("top"));
    EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("c1r1"));
}

TEST_F(StyleGridTest, AppendingNoRowObjectLeavesAnEmptyRowAndFails)
{
    EXPECT_THROW(grid->AppendRow(StyleGridRowPtr()), NilObjectException);
    // The row is added before the row object is used, so the exception leaves the grid one row
    // longer. Callers cannot treat the failed call as having changed nothing.
    EXPECT_EQ(grid->Rows(), 7);
    EXPECT_EQ(grid->CellText(1, 7), QString());
}

TEST_F(StyleGridTest, RemovingAndSizingRowsIsOneBasedOnAStyleGrid)
{
    grid->removerow(1);
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("c1r2"));
    piDogDataView::GridStore& control = *grid;
    // Called through the base class, 1 still means the first row. It removes r2, which moved up
    // after the first removal, and leaves r3 on top; counted from 0, the call would have removed
    // r3 and left r2 there.
    control.RemoveRow(1);
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("c1r3")) << "the control's own RemoveRow is replaced too";
    control.setRowHeight(1, 44);
    // Setting the height counts rows from 1 while reading it counts from 0, so both calls mean the
    // same row.
    EXPECT_EQ(grid->RowHeight(0), 44);
}

TEST_F(StyleGridTest, SharedObjectsAndMeasures)
{
    EXPECT_EQ(grid->Selection(), grid->Selection());
    EXPECT_DOUBLE_EQ(grid->GetMeasure(GridMeasure::Width), grid->width());
    EXPECT_DOUBLE_EQ(grid->GetMeasure(static_cast<GridMeasure>(1)), 0.0);
    const Color before = grid->SelectionColor();
    grid->setSelectionColor(0x123456);
    EXPECT_EQ(grid->SelectionColor(), before);
    grid->settings().BackgroundColor = 0x00EEEEEE;
    grid->settings().Bold = true;
    grid->settings().TextSize = 13;
    grid->settings().TextColor = 0x00112233;
    // The style is built from the control's settings, which supply these four values. Unlike a
    // copied style, it is linked to its grid.
    auto style = grid->GetDefaultStyle();
    EXPECT_EQ(style->BackColor, 0x00EEEEEEu);
    EXPECT_TRUE(style->FontBold);
    EXPECT_EQ(style->FontSize, 13);
    EXPECT_EQ(style->TextColor, 0x00112233u);
    EXPECT_TRUE(style->FontName.isEmpty());
    EXPECT_FALSE(style->hasBackColor);
    EXPECT_EQ(style->View.get(), grid.get());
}

TEST_F(StyleGridTest, OpenLocksFreezeColsAndRaisesOpen)
{
    int opened = 0;
    // A plain field: the number reaches the control's locked columns when Open() runs.
    grid->FreezeCols = 1;
    grid->onOpen = [&] { ++opened; };
    grid->Open();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(grid->LockedColumnCount(), 1);
    EXPECT_EQ(grid->Rows(), 6);
    EXPECT_EQ(grid->Cols(), 4);
}

TEST_F(StyleGridTest, ControlCreatedIsRaisedOnceAtTheFirstPaint)
{
    int created = 0;
    grid->onControlCreated = [&] { ++created; };
    // Rendering into an image forces a paint without waiting for the event loop. The second render
    // shows that Created stops the event from being raised again.
    QImage image(grid->size(), QImage::Format_ARGB32);
    grid->render(&image);
    grid->render(&image);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(grid->Created);
}

TEST_F(StyleGridTest, MouseEventsReachTheWindowOneBased)
{
    std::vector<std::int64_t> headers;
    grid->onColumnHeaderClick = [&](std::int64_t c) { headers.push_back(c); };
    int sorted = 0;
    // The comma expression counts the call and then returns false. The counter must stay at 0,
    // because the grid handles the heading click before the control's own hook gets it.
    grid->DataView::onHeaderPressed = [&](int) { return ++sorted, false; };
    const QRect first = grid->RectFromCell(0, 1);
    // A y of 3 lies in the heading band, and the x comes from control column 1, which is reported
    // as column 2.
    testing_support::clickAt(*grid, QPoint(first.center().x(), 3));
    EXPECT_EQ(headers, std::vector<std::int64_t> { 2 });
    EXPECT_EQ(sorted, 0) << "the grid takes the heading click over";

    struct Action
    {
        std::int64_t column, row, x, y;
    };
    std::vector<Action> actions;
    grid->onCellAction
        = [&](const StyleGridCellPtr& cell, std::int64_t c, std::int64_t r, std::int64_t x, std::int64_t y) {
              EXPECT_EQ(cell->Column, c);
              EXPECT_EQ(cell->Row, r);
              actions.push_back({ c, r, x, y });
          };
    testing_support::clickCell(*grid, 1, 1);
    EXPECT_TRUE(actions.empty()) << "an ordinary cell raises nothing of the grid's own";

    grid->setCellType(2, 2, CT::PopupMenu);
    grid->setCellOptionList(2, 2, std::make_shared<piDogDataView::OptionList>(0, QStringList { "A", "B" }));
    // Stands in for the real menu, which would wait for the user. The returned 1 is an index from
    // 0, so the choice is "B".
    grid->popupMenuHook = [](const QStringList&, QPoint) { return 1; };
    testing_support::clickCell(*grid, 2, 2);
    // The click on the pop-up cell, then the stored choice.
    ASSERT_EQ(actions.size(), 2u);
    // A pop-up cell reports its lower left corner in screen coordinates, ready for placing a menu.
    // The check box further down reports the same corner in the grid's own coordinates.
    const QPoint screen = grid->viewport()->mapToGlobal(grid->RectFromCell(2, 2).bottomLeft());
    EXPECT_EQ(actions[0].column, 3);
    EXPECT_EQ(actions[0].row, 3);
    EXPECT_EQ(actions[0].x, screen.x());
    EXPECT_EQ(actions[0].y, screen.y());
    EXPECT_EQ(actions[1].column, 3);
    EXPECT_EQ(actions[1].row, 3);
    EXPECT_EQ(grid->CellText(3, 3), QStringLiteral("B")) << "the control goes on to open its menu";

    grid->setCellType(0, 3, CT::CheckBox);
    testing_support::clickCell(*grid, 0, 3);
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[2].column, 4);
    EXPECT_EQ(actions[2].row, 1);
    EXPECT_EQ(actions[2].x, grid->RectFromCell(0, 3).left());
    EXPECT_EQ(actions[2].y, grid->RectFromCell(0, 3).bottom());

    std::vector<Action> doubles;
    grid->onCellDblClick = [&](std::int64_t c, std::int64_t r, std::int64_t x, std::int64_t y) {
        doubles.push_back({ c, r, x, y });
    };
    // Control row 4, column 0 arrives as column 1, row 5. The position arguments of a double click
    // are 0, unlike those of a cell action.
    testing_support::doubleClickCell(*grid, 4, 0);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].column, 1);
    EXPECT_EQ(doubles[0].row, 5);
    EXPECT_EQ(doubles[0].x, 0);
    EXPECT_EQ(doubles[0].y, 0);
}

TEST_F(StyleGridTest, KeyDownPassesTheCharacterCode)
{
    // Sent before a handler is set, to show that the key event copes with an empty onKeyDown. It
    // adds nothing to the list checked at the end.
    testing_support::pressKey(*grid, Qt::Key_Escape, QStringLiteral("\x1b"));
    std::vector<std::int64_t> keys;
    grid->onKeyDown = [&](std::int64_t key, std::int64_t a, std::int64_t b) {
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
        keys.push_back(key);
        return true;
    };
    testing_support::pressKey(*grid, Qt::Key_Escape, QStringLiteral("\x1b"));
    testing_support::pressKey(*grid, Qt::Key_A, QStringLiteral("a"));
    // Keys without text are mapped to the grid's codes, never read from an empty text.
    testing_support::pressKey(*grid, Qt::Key_Down);
    testing_support::pressKey(*grid, Qt::Key_Shift);
    // Escape and "a" give their character codes 27 and 97, Down gives 31, and Shift, which has
    // neither text nor a code in the grid, gives 0.
    EXPECT_EQ(keys, (std::vector<std::int64_t> { 27, 'a', 31, 0 }));
}
