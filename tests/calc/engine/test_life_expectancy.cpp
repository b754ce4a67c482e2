#include "engine_fixture.h"

using namespace engine_test;
using calc::Col;

namespace {

class LifeExpectancyTest : public EngineTest
{
protected:
    // A table of `rows` rows and the standard grid of them, as the window
    // fills it: its first row hidden, then grid row i + 1 for the table's row
    // i, the client at 60 + i and the spouse at 57 + i (the grid's last two
    // rows stand for the blank and the totals row).
    void makeGrid(int rows)
    {
        prepareTable(rows);
        host.grid.assign(static_cast<std::size_t>(rows) + 2, std::vector<QString>(5));
        for (int i = 1; i <= rows; ++i) {
            host.grid[static_cast<std::size_t>(i) + 1][2] = QString::number(60 + i);
            host.grid[static_cast<std::size_t>(i) + 1][3] = QString::number(57 + i);
            calc.setCell(i, Col::year, 2025 + i);
        }
        client()["RetAge"] = Variant(std::int64_t {60});
    }
};

} // namespace

TEST_F(LifeExpectancyTest, TheYoungerSpouseDecidesTheCutRow)
{
    makeGrid(8);
    planRec()["EndIllustrationAge"] = Variant(std::int64_t {62});
    calc.EnforceLifeExpectancy();
    // The spouse is 62 in the table's row 5, grid row 6; the rows after it up
    // to the last two go, and the table keeps the years the grid keeps.
    EXPECT_EQ(host.gridRows(), 8);
    EXPECT_EQ(host.calls.front(), QStringLiteral("removerow 7"));
    EXPECT_EQ(host.calls.back(), QStringLiteral("gridInvalidate"));
    EXPECT_EQ(calc.sVal.lastRow(), 5);
    EXPECT_DOUBLE_EQ(calc.cell(5, Col::year), 2030); // the rows that stay keep their values
    EXPECT_EQ(calc.shownYears(), 5);
}

TEST_F(LifeExpectancyTest, ASingleClientsAgeDecides)
{
    plan.removeSpouse();
    makeGrid(10);
    planRec()["EndIllustrationAge"] = Variant(std::int64_t {64});
    calc.EnforceLifeExpectancy();
    EXPECT_EQ(host.gridRows(), 7); // rows 6..9 removed, the cut row 5 and the last two stay
    EXPECT_EQ(calc.sVal.lastRow(), 4);
}

TEST_F(LifeExpectancyTest, NothingIsRemovedWhenNoRowMatchesOrTheGridIsTiny)
{
    makeGrid(8);
    planRec()["EndIllustrationAge"] = Variant(std::int64_t {90});
    calc.EnforceLifeExpectancy();
    EXPECT_EQ(host.gridRows(), 9);
    EXPECT_EQ(calc.sVal.lastRow(), 8);

    planRec()["EndIllustrationAge"] = Variant(std::int64_t {62}); // equal to the retirement age
    client()["RetAge"] = Variant(std::int64_t {62});
    calc.EnforceLifeExpectancy();
    EXPECT_EQ(host.gridRows(), 9);

    makeGrid(2); // the hidden row, the blank row and the totals row: no year
    planRec()["EndIllustrationAge"] = Variant(std::int64_t {61});
    host.calls.clear();
    calc.EnforceLifeExpectancy();
    EXPECT_EQ(host.gridRows(), 3);
    EXPECT_EQ(host.calls, std::vector<QString> {"gridInvalidate"});
}
