#include "ui/common/grid/GridZoom.h"

#include <gtest/gtest.h>

// The editors' and the worksheet's zoom: the level's factor times the
// window's growth in width since the grid opened.
TEST(GridZoom, FollowsTheWindowWidth)
{
    struct Case
    {
        double factor;
        std::int64_t width;
        std::int64_t base;
        double zoom;
    };
    const Case cases[] = {
        { 1.0, 911, 911, 1.0 },
        { 1.56, 911, 911, 1.56 },
        { 0.8, 1500, 1000, 1.2 },
        { 1.25, 1200, 800, 1.875 },
        { 1.0, 1618, 809, 2.0 },
        { 1.25, 500, 0, 1.25 }, // before the grid opened
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(gridzoom::widthZoom(c.factor, c.width, c.base), c.zoom) << c.width << "/" << c.base;
}

TEST(GridZoom, HoldsTheContentPointUnderTheViewPoint)
{
    piDogDataView::DataView grid;
    grid.resize(400, 300);
    grid.setColumnCount(20);
    for (int r = 0; r < 200; ++r)
        grid.AddRow(QStringLiteral("x"));
    grid.setZoom(2.0);
    grid.setScrollPositionX(100);
    grid.setScrollPositionY(50);
    ASSERT_DOUBLE_EQ(grid.ScrollPositionX(), 100);
    ASSERT_DOUBLE_EQ(grid.ScrollPositionY(), 50);
    // The centre of a 400 x 300 view scrolled to (100, 50) at zoom 2.
    EXPECT_EQ(gridzoom::contentPointAt(grid, QPointF(200, 150)), QPoint(150, 100));
    // An odd half keeps its .5 until the division; only the result is cut.
    EXPECT_EQ(gridzoom::contentPointAt(grid, QPointF(200.5, 150.5)), QPoint(150, 100));
    gridzoom::zoomAbout(grid, QPointF(0, 0), 1.5);
    EXPECT_EQ(grid.ZoomPoint(), QPoint(50, 25));
    EXPECT_DOUBLE_EQ(grid.Zoom(), 1.5);
}
