/*
 * Checks the row and column objects that stand between callers and the control. A row object makes
 * its cell handles when it is created and holds them; they keep values until the row is appended
 * or inserted, and after that write straight through. Column objects hold little themselves: they
 * read and write the grid's column definition, so two objects for one column agree. Positions are
 * checked at the time of use, which is why an object can outlive its column.
 */
#include "grid_fixture.h"

#include "platform/Exceptions.h"

using namespace DataView_StyleGrid_Bridge;
namespace CT = piDogDataView::CellTypes;

TEST(StyleGridRowNoColumns, HasNoCellsAndStillAppends)
{
    StyleGrid grid;
    // The grid has no columns yet, so the row gets no handles and even column 1 is out of bounds.
    // Appending it still adds a row.
    auto row = std::make_shared<StyleGridRow>(&grid);
    EXPECT_TRUE(row->Cells.empty());
    EXPECT_THROW(row->WritableCell(1), OutOfBoundsException);
    grid.AppendRow(row);
    EXPECT_EQ(grid.Rows(), 1);
}

TEST_F(StyleGridTest, RowObjectHandlesAreHeldAndShared)
{
    auto row = std::make_shared<StyleGridRow>(grid.get());
    EXPECT_EQ(row->Cells.size(), 4u);
    EXPECT_EQ(row->WritableCell(3), row->MakeCellExtended(3));
    EXPECT_THROW(row->WritableCell(0), OutOfBoundsException);
    EXPECT_THROW(row->WritableCell(5), OutOfBoundsException);
    grid->setCols(5);
    EXPECT_EQ(row->Cells.size(), 4u) << "columns added later have no handle";
}

TEST_F(StyleGridTest, RecreateDetachesAndBlanksWithoutTouchingTheGrid)
{
    auto row = grid->Row(2);
    row->WritableCell(1)->setChecked(true);
    // The row lets go of its grid row before the handles are blanked. In the other order, the
    // blank text would be written over "c1r2".
    row->Recreate();
    EXPECT_EQ(row->Row(), -1);
    EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("c1r2"));
    for (const auto& cell : row->Cells) {
        EXPECT_EQ(cell->Row, -1);
        EXPECT_EQ(cell->Text(), QString());
        EXPECT_FALSE(cell->Checked());
        EXPECT_TRUE(cell->Enabled());
        EXPECT_EQ(cell->Image(), nullptr);
        EXPECT_EQ(cell->Style(), nullptr);
        EXPECT_EQ(cell->FactoryType(), CellFactoryType::Inherit);
    }
    grid->setColumnType(0, CT::CheckBox);
    // The blanked handles have no kind, so the seventh row, index 6 in the control, follows the
    // check box type just given to its column.
    grid->AppendRow(row);
    EXPECT_EQ(grid->CellType(6, 0), CT::CheckBox) << "the appended cells take their column's kind";
}

TEST_F(StyleGridTest, RecreateCellOnABoundRowWritesTheGrid)
{
    auto row = grid->Row(3);
    // Disabled beforehand, so the check below can show that RecreateCell puts the enabled state
    // back to its starting value and does not just set the kind.
    grid->setCellCheckEnabled(2, 1, false);
    auto cell = row->RecreateCell(2, CellFactoryType::CheckBox);
    EXPECT_EQ(cell, row->WritableCell(2));
    EXPECT_EQ(grid->CellType(2, 1), CT::CheckBox);
    EXPECT_FALSE(grid->CellCheck(2, 1));
    EXPECT_TRUE(grid->CellCheckEnabled(2, 1));
    EXPECT_EQ(grid->Cell(2, 1), QString());
}

TEST_F(StyleGridTest, ColumnSpansOnBoundRowsOnly)
{
    auto row = grid->Row(2);
    row->setCellColSpan(1, 3);
    EXPECT_EQ(grid->ColumnSpan(1, 0), 3);
    row->setCellColSpan(1, 1);
    EXPECT_EQ(grid->ColumnSpan(1, 0), 1);
    auto detached = std::make_shared<StyleGridRow>(grid.get());
    // Without a grid row the span has no cell to go to. The loop looks at every row, so a span set
    // on a wrong row would be noticed too.
    detached->setCellColSpan(1, 3);
    for (int r = 0; r < grid->ListCount(); ++r)
        EXPECT_EQ(grid->ColumnSpan(r, 0), 1);
}

TEST_F(StyleGridTest, BoundRowKeepsItsIndexWhenRowsMove)
{
    auto five = grid->Row(5);
    grid->InsertRow(1, QStringLiteral("above"));
    // The object stays bound to number 5 and not to the row's content: the insertion moved "c1r4"
    // down into row 5.
    EXPECT_EQ(five->WritableCell(1)->Text(), QStringLiteral("c1r4"));
}

TEST_F(StyleGridTest, ColumnObjectsReadAndWriteTheDefinition)
{
    auto a = grid->gColumn(2);
    auto b = grid->gColumn(2);
    a->setCellFactoryID(CellFactoryType::CheckBoxAlt);
    EXPECT_EQ(b->CellFactoryID(), CellFactoryType::CheckBox);
    a->setCellFactoryID(CellFactoryType::TextAlt);
    EXPECT_EQ(b->CellFactoryID(), CellFactoryType::Text);
    a->setCellFactoryID(CellFactoryType::ProgressBar);
    // Neither Inherit nor a value outside the kinds changes a column, so ProgressBar from the line
    // before remains.
    a->setCellFactoryID(CellFactoryType::Inherit);
    a->setCellFactoryID(static_cast<CellFactoryType>(7));
    EXPECT_EQ(b->CellFactoryID(), CellFactoryType::ProgressBar);

    EXPECT_FALSE(a->HasBackColor());
    EXPECT_EQ(a->BackColor(), piDogDataView::NoColor);
    // The colour is only held here. The definition stays white until setHasBackColor(true) writes
    // the held colour into it.
    a->setBackColor(0x00FF0000);
    EXPECT_EQ(grid->Column(1)->BGColor, 0x00FFFFFFu);
    a->setHasBackColor(true);
    EXPECT_EQ(grid->Column(1)->BGColor, 0x00FF0000u);
    EXPECT_TRUE(grid->gColumn(2)->HasBackColor());

    auto fresh = grid->gColumn(3);
    fresh->setHasBackColor(true);
    EXPECT_EQ(grid->Column(2)->BGColor, 0x00000000u) << "the held starting colour, black";

    // 10 and 0 stand for the same alignment in the control, so 10 reads back as 0.
    a->setAlignment(10);
    EXPECT_EQ(a->Alignment(), 0);
    a->setAlignment(-1);
    EXPECT_EQ(grid->gCell(2, 1)->Alignment(), -1) << "cells without their own alignment read the column's";

    a->setWidth(85);
    grid->grab(); // a paint works the widths out again
    EXPECT_EQ(a->Width(), 85);
    EXPECT_EQ(grid->Column(1)->WidthExpression, QStringLiteral("85"));
}

TEST_F(StyleGridTest, ColumnObjectsOutsideTheGridFail)
{
    EXPECT_THROW(grid->gColumn(0), NilObjectException);
    EXPECT_THROW(grid->gColumn(5), NilObjectException);
    auto column = grid->gColumn(4);
    // Column 4 is gone but its object is still held. The column is looked up on each access, so
    // the failure comes at Width() and not at setCols().
    grid->setCols(2);
    EXPECT_THROW(column->Width(), NilObjectException);
    StyleGridColumn detached;
    // An object without a grid keeps its own values. Its colour reads back at once, while a column
    // in the grid reads NoColor until the flag is set.
    detached.setWidth(50);
    detached.setBackColor(0x00FF0000);
    EXPECT_EQ(detached.Width(), 50);
    EXPECT_EQ(detached.BackColor(), 0x00FF0000u);
}
