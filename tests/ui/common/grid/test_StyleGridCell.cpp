/*
 * Follows a cell handle through its two states. Detached, it keeps what was written to it along
 * with a note of which values were written; bound to a grid, it reads and writes the control's
 * cell directly. UpdateView carries the held values across once the grid, row and column are set.
 * The rest covers how kinds, values, styles and pictures are converted on the way, and what a
 * handle does after its grid is gone.
 */
#include "grid_fixture.h"

#include "platform/Exceptions.h"

#include <QImage>

using namespace DataView_StyleGrid_Bridge;
namespace CT = piDogDataView::CellTypes;

TEST_F(StyleGridTest, HandlesAddressTheControlRowFirstAndZeroBased)
{
    // Column 2, row 5 here is the control's Cell(4, 1): the order is swapped and each number is
    // one lower.
    auto cell = grid->gCell(2, 5);
    EXPECT_EQ(cell->Row, 5);
    EXPECT_EQ(cell->Column, 2);
    EXPECT_EQ(cell->Text(), grid->Cell(4, 1));
    // A second handle for the same cell. It sees the new text because a bound handle reads the
    // control, not a copy of its own.
    auto other = grid->WritableCell(2, 5);
    cell->setText(QStringLiteral("shared"));
    EXPECT_EQ(other->Text(), QStringLiteral("shared"));
}

TEST(StyleGridCellDetached, NeverWrittenReadsStartingValues)
{
    StyleGridCell cell;
    EXPECT_FALSE(cell.Checked());
    EXPECT_EQ(cell.Alignment(), -1);
    EXPECT_TRUE(cell.Enabled());
    EXPECT_EQ(cell.FactoryType(), CellFactoryType::Inherit);
    EXPECT_EQ(cell.Text(), QString());
    EXPECT_EQ(cell.Value(), 0);
    EXPECT_EQ(cell.Image(), nullptr);
    EXPECT_EQ(cell.Style(), nullptr);
    // A detached handle keeps even a value outside the known kinds. On a bound handle the same
    // value leaves the cell as it was.
    cell.setFactoryType(static_cast<CellFactoryType>(7));
    EXPECT_EQ(static_cast<int>(cell.FactoryType()), 7);
    cell.UpdateView(); // detached and without a grid: nothing happens
}

TEST_F(StyleGridTest, UpdateViewCopiesOnlyWhatWasWritten)
{
    grid->setCellCheck(0, 0, true);
    grid->setCellCheck(0, 1, true);
    grid->setCellAlignment(0, 2, piDogDataView::Alignments::Center);
    auto unchecked = std::make_shared<StyleGridCell>();
    // False is also the starting value, so the handle has to record that it was written; comparing
    // values could not tell it from the untouched one below.
    unchecked->setChecked(false);
    auto untouched = std::make_shared<StyleGridCell>();
    auto right = std::make_shared<StyleGridCell>();
    right->setAlignment(-1);
    EXPECT_EQ(right->Alignment(), -1);
    // The handles are bound by hand to row 1, columns 1 to 3, which are the control's cells (0, 0)
    // to (0, 2) prepared above.
    for (auto [cell, column] : { std::pair { unchecked, 1 }, { untouched, 2 }, { right, 3 } }) {
        cell->View = WeakGrid(grid.get());
        cell->Row = 1;
        cell->Column = column;
        cell->UpdateView();
    }
    EXPECT_FALSE(grid->CellCheck(0, 0));
    EXPECT_TRUE(grid->CellCheck(0, 1)) << "a handle never given a check mark leaves the cell's";
    // Right alignment written to a new row is kept, although -1 also reads as "none written".
    EXPECT_EQ(grid->CellAlignment(0, 2), piDogDataView::Alignments::Right);
    EXPECT_EQ(right->Alignment(), -1);
}

TEST_F(StyleGridTest, UpdateViewWithoutAKindMakesTheCellFollowItsColumn)
{
    grid->setColumnType(1, CT::CheckBox);
    grid->setCellType(0, 1, CT::PopupMenu);
    auto cell = std::make_shared<StyleGridCell>();
    cell->View = WeakGrid(grid.get());
    cell->Row = 1;
    cell->Column = 2;
    // The kind is the exception to copying only what was written: with none written, the cell's
    // own PopupMenu type is removed and the column's CheckBox shows through.
    cell->UpdateView();
    EXPECT_EQ(grid->CellType(0, 1), CT::CheckBox);
    EXPECT_EQ(cell->FactoryType(), CellFactoryType::CheckBox);
    EXPECT_EQ(grid->gCell(1, 1)->FactoryType(), CellFactoryType::Inherit) << "neither cell nor column has a type";
}

TEST_F(StyleGridTest, KindsMapToCellTypes)
{
    struct Case
    {
        // Written and read kinds are kept apart because the Alt kinds share a cell type with the
        // plain ones: TextAlt is stored as Normal and comes back as Text.
        CellFactoryType written;
        int type;
        CellFactoryType read;
    };
    const Case cases[] = {
        { CellFactoryType::Text, CT::Normal, CellFactoryType::Text },
        { CellFactoryType::TextAlt, CT::Normal, CellFactoryType::Text },
        { CellFactoryType::CheckBox, CT::CheckBox, CellFactoryType::CheckBox },
        { CellFactoryType::CheckBoxAlt, CT::CheckBox, CellFactoryType::CheckBox },
        { CellFactoryType::ProgressBar, CT::ProgressBar, CellFactoryType::ProgressBar },
        { CellFactoryType::PopupMenu, CT::PopupMenu, CellFactoryType::PopupMenu },
    };
    auto cell = grid->gCell(1, 1);
    for (const Case& c : cases) {
        cell->setFactoryType(c.written);
        EXPECT_EQ(grid->CellType(0, 0), c.type);
        EXPECT_EQ(cell->FactoryType(), c.read);
    }
    cell->setFactoryType(static_cast<CellFactoryType>(7));
    EXPECT_EQ(grid->CellType(0, 0), CT::PopupMenu) << "a value outside the kinds changes nothing";
    // A type number without a kind of its own reads as Text, not as Inherit.
    grid->setCellType(0, 0, 9);
    EXPECT_EQ(cell->FactoryType(), CellFactoryType::Text);
}

TEST_F(StyleGridTest, ValuesByCellType)
{
    auto cell = grid->gCell(1, 1);
    cell->setFactoryType(CellFactoryType::ProgressBar);
    // The control stores a share of Max, which starts at 100, so 50 is kept as 0.5 and multiplied
    // back when read.
    cell->setValue(50);
    EXPECT_DOUBLE_EQ(grid->CellValue(0, 0).toDouble(), 0.5);
    EXPECT_EQ(cell->Value(), 50);
    // Rounded, not truncated: 2 / 3 * 3 is just under 2 in floating point.
    cell->Max = 3;
    for (std::int64_t v = 0; v <= 3; ++v) {
        cell->setValue(v);
        EXPECT_EQ(cell->Value(), v);
    }
    cell->Max = 0;
    cell->setValue(40);
    EXPECT_DOUBLE_EQ(grid->CellValue(0, 0).toDouble(), 0.0) << "a scale of 0 stores 0";
    EXPECT_TRUE(cell->hasValue);
    // The handle still holds the 40 as written, although the cell got 0 because dividing by the
    // scale was not possible.
    EXPECT_EQ(cell->mValue, 40);

    cell->setFactoryType(CellFactoryType::CheckBox);
    cell->setValue(1);
    EXPECT_EQ(grid->CellState(0, 0), piDogDataView::CheckStates::Checked);
    EXPECT_EQ(cell->Value(), 1);

    auto plain = grid->gCell(2, 1);
    plain->setValue(1234);
    EXPECT_TRUE(grid->CellValue(0, 1).strictEquals(Variant(std::int64_t { 1234 }))) << "an integer value, not text";
    EXPECT_EQ(plain->Value(), 1234);
    // Text that is not a number reads as 0, so a Value() of 0 does not prove that the cell holds a
    // number.
    grid->setCell(0, 1, QStringLiteral("abc"));
    EXPECT_EQ(plain->Value(), 0);
}

TEST_F(StyleGridTest, StylesReadFromTheCellAndWriteFiveAttributes)
{
    auto reader = grid->gCell(1, 2);
    grid->setCellBackgroundColor(1, 0, 0x000000FF);
    grid->setCellTextSize(1, 0, 11);
    auto style = reader->Style();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->BackColor, 0x000000FFu);
    EXPECT_EQ(style->FontSize, 11);
    EXPECT_NE(reader->Style(), style) << "a fresh style per read while none is held";

    style->FontSize = 16;
    style->FontName = QStringLiteral("Verdana");
    // A new handle, so that reader stays one that was never given a style. The size was changed
    // from 11 to 16 in the style object alone, and reaches the cell only through setStyle.
    auto writer = grid->gCell(1, 2);
    writer->setStyle(style);
    EXPECT_EQ(grid->CellTextSize(1, 0), 16);
    EXPECT_EQ(grid->CellBackgroundColor(1, 0), 0x000000FFu);
    EXPECT_EQ(grid->CellFont(1, 0), QStringLiteral("Verdana"));
    EXPECT_EQ(writer->Style(), style) << "the held style is read back";

    writer->setStyle(nullptr);
    EXPECT_EQ(grid->CellTextSize(1, 0), 16) << "none leaves the cell as it was";
    // After null the handle holds no style, so a read builds one from the cell again.
    EXPECT_NE(writer->Style(), nullptr);
}

TEST_F(StyleGridTest, PicturesAndGoneGrids)
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    auto cell = grid->gCell(1, 1);
    cell->setImage(std::make_shared<StyleGridPicture>(picture));
    cell->setImage(nullptr);
    EXPECT_FALSE(grid->CellPicture(0, 0).isNull()) << "none leaves the cell's picture";
    // Each read wraps the cell's picture in a new object, so pictures have to be compared by
    // content and not by pointer.
    EXPECT_NE(cell->Image(), cell->Image());
    EXPECT_EQ(cell->Image()->image.size(), QSize(8, 8));

    // The handle does not keep the grid alive. With the grid destroyed, the handle is still bound,
    // so it throws and does not fall back to detached behaviour.
    grid.reset();
    EXPECT_THROW(cell->Text(), NilObjectException);
    EXPECT_THROW(cell->setText(QStringLiteral("x")), NilObjectException);
    // A bound write goes to the grid first and is recorded in the handle afterwards, so the
    // exception comes before hasText is set.
    EXPECT_FALSE(cell->hasText) << "a failed write leaves the held values";
    EXPECT_THROW(cell->UpdateView(), NilObjectException);
}
