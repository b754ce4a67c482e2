/*
 * Checks that a grid's selection object reports 1-based rows and columns, with -1 for none, while
 * the grid's own setters count from 0. One selection object is fetched per test and read again
 * after each change, so it must follow the grid live.
 */
#include "grid_fixture.h"

#include "platform/Exceptions.h"

using namespace DataView_StyleGrid_Bridge;

namespace {

struct Extremes
{
    std::int64_t firstRow, lastRow, firstColumn, lastColumn;
    bool operator==(const Extremes&) const = default;
};

Extremes extremes(const StyleGridSelection& s)
{
    return { s.FirstSelectedRow(), s.LastSelectedRow(), s.FirstSelectedColumn(), s.LastSelectedColumn() };
}

} // namespace

TEST_F(StyleGridTest, CellSelectionMode)
{
    grid->setCellSelectionMode(true);
    auto s = grid->Selection();
    EXPECT_EQ(extremes(*s), (Extremes { -1, -1, -1, -1 }));
    EXPECT_EQ(s->SelectedRow(1), -1);

    grid->setSelected(4, 1, true); // row 5, column 2
    grid->setSelected(2, 3, true); // row 3, column 4
    grid->setSelected(4, 2, true); // row 5, column 3
    // The extremes bound all selected cells whatever the order of selection: row 3 comes from the
    // second call, column 2 from the first.
    EXPECT_EQ(extremes(*s), (Extremes { 3, 5, 2, 4 }));
    EXPECT_EQ(s->SelectedRow(1), 3);
    EXPECT_EQ(s->SelectedRow(2), 5) << "two cells of one row count once";
    EXPECT_EQ(s->SelectedRow(3), -1);
    EXPECT_EQ(s->SelectedRow(0), -1);

    // Set replaces the three selected cells rather than adding to them.
    s->Set(2, 2);
    EXPECT_EQ(extremes(*s), (Extremes { 2, 2, 2, 2 }));
    EXPECT_EQ(grid->SelectedCells().size(), 1u);
    s->Set(1, 1);
    EXPECT_EQ(extremes(*s), (Extremes { 1, 1, 1, 1 }));
}

TEST_F(StyleGridTest, RowSelectionMode)
{
    grid->setCellSelectionMode(false);
    auto s = grid->Selection();
    // With no row selected the columns still span 1 to 4, unlike cell mode, where they are -1.
    EXPECT_EQ(extremes(*s), (Extremes { -1, -1, 1, 4 }));
    grid->setRowSelected(6, true); // row 7 does not exist
    grid->setRowSelected(3, true);
    grid->setRowSelected(5, true);
    EXPECT_EQ(extremes(*s), (Extremes { 4, 6, 1, 4 }));
    EXPECT_EQ(s->SelectedRow(2), 6);
    // Positions outside the selected rows give -1 instead of reading past the list.
    EXPECT_EQ(s->SelectedRow(3), -1);
    EXPECT_EQ(s->SelectedRow(0), -1);
    EXPECT_EQ(s->SelectedRow(-5), -1);
}

TEST(StyleGridSelectionGone, FailsWithNilObject)
{
    // Declared outside the block so that it outlives the grid; the pointer stays non-null, and its
    // calls must throw.
    StyleGridSelectionPtr s;
    {
        StyleGrid grid;
        s = grid.Selection();
    }
    EXPECT_THROW(s->FirstSelectedRow(), NilObjectException);
    EXPECT_THROW(s->Set(1, 1), NilObjectException);
}
