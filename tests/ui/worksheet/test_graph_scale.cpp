#include "ui/worksheet/GraphScale.h"

#include <gtest/gtest.h>

#include <vector>

using namespace worksheet;
using namespace worksheet::graph;

TEST(GraphScale, IncomeAxisTopFollowsItsLadder)
{
    struct Case
    {
        double largest;
        bool zoom;
        double vScale;
        std::int64_t top;
    };
    const Case cases[] = {
        { 45000, false, 1, 50000 }, // 45,450 lies below 50,000
        { 0, false, 1, 10000 }, // nothing drawn
        { -500, false, 1, 10000 }, // no goal above 0
        { 99100, false, 1, 150000 }, // 100,091: 100,000 is not above it
        { 200000, true, 0.5, 150000 }, // zoomed: 101,000
        { 39000, false, 1, 40000 }, // only the income ladder has 40,000
        { 1450000, false, 1, 1500000 }, // and 1,500,000
        { 30000000, false, 1, 20000000 }, // beyond the ladder
    };
    for (const Case& c : cases)
        EXPECT_EQ(incomeAxisTop(c.largest, c.zoom, c.vScale), c.top) << c.largest;
}

TEST(GraphScale, SavingsAxisTopFollowsItsLadder)
{
    struct Case
    {
        double largest;
        bool zoom;
        double vScale;
        std::int64_t top;
    };
    const Case cases[] = {
        { 1190000, false, 1, 1600000 }, // 1,201,900: 1,200,000 is not above it
        { 99009, false, 1, 100000 }, // 99,999
        { 99010, false, 1, 150000 }, // 100,000
        { 0, false, 1, 10000 },
        { 50000000, false, 1, 40000000 }, // beyond the ladder: values above the top
        { 39000, false, 1, 50000 }, // no 40,000 on this ladder
        { 2000000, true, 0.5, 1200000 }, // zoomed: 1,010,000
    };
    for (const Case& c : cases)
        EXPECT_EQ(savingsAxisTop(c.largest, c.zoom, c.vScale), c.top) << c.largest;
}

TEST(GraphScale, SavingsCountsTheFirstDrawnRow)
{
    const std::vector<double> rows = { 1190000.75, 900000, 800000 };
    EXPECT_EQ(savingsLargest(rows), 1190000);
    EXPECT_EQ(savingsAxisTop(savingsLargest(rows), false, 1), 1600000);
    const std::vector<double> negative = { -5, -10 };
    EXPECT_EQ(savingsLargest(negative), 0);
}

TEST(GraphScale, AxisLabelsQuarterTheTop)
{
    const auto hundred = axisLabelTexts(100000);
    EXPECT_EQ(hundred[0], "$100,000");
    EXPECT_EQ(hundred[1], "$75,000");
    EXPECT_EQ(hundred[2], "$50,000");
    EXPECT_EQ(hundred[3], "$25,000");
    const auto ten = axisLabelTexts(10000);
    EXPECT_EQ(ten[0], "$10,000");
    EXPECT_EQ(ten[1], "$7,500");
    EXPECT_EQ(ten[2], "$5,000");
    EXPECT_EQ(ten[3], "$2,500");
    const auto odd = axisLabelTexts(10);
    EXPECT_EQ(odd[1], "$8"); // 7.5 raised to the next whole dollar
    EXPECT_EQ(odd[3], "$3");
}

TEST(CombinedRate, RefusesAPeriodRateAbove99)
{
    struct Case
    {
        double federal;
        double state;
        bool refused;
    };
    const Case cases[] = {
        { 40, 60, false }, // 40 + 60 x 0.6 = 76
        { 80, 99, true }, // 80 + 99 x 0.2 = 99.8
        { 99, 0, false }, // exactly 99 is allowed
        { 99, 1, true }, // 99.01
        { 100, 50, true },
        { 0, 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(combinedRateExceeds(c.federal, c.state), c.refused) << c.federal << " " << c.state;
}
