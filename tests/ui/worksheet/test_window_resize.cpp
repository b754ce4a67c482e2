#include "worksheet_fixture.h"

// A larger main window grows all of its controls with it: the display
// area's pages with the graphs and the grids on them, and the input pages
// below, not only the controls placed directly on the window.
TEST_F(WorksheetWindowTest, EveryPageGrowsWithTheWindow)
{
    window->show();
    QApplication::processEvents();
    const QSize graph = window->canvIGraph()->size();
    const QSize field = window->txtAge()->size();
    const QWidget* gridCanvas = window->sGrid1()->parentWidget();
    // The grid page's canvas fills the page and puts both grids 5 points in from its corner.
    EXPECT_EQ(gridCanvas->size(), window->PagePanel1()->size());
    EXPECT_EQ(window->sGrid1()->geometry(), QRect(5, 5, gridCanvas->width() - 10, gridCanvas->height() - 25));
    const QSize grid = window->sGrid1()->size();

    window->resize(1270, 890 + (window->height() - window->stretchHeight()));
    QApplication::processEvents();
    const double gx = 1270.0 / 824.0;
    EXPECT_NEAR(window->canvIGraph()->width(), graph.width() * gx, 2);
    EXPECT_NEAR(window->txtAge()->width(), field.width() * gx, 2);
    EXPECT_NEAR(window->sGrid1()->width(), grid.width() * gx, 2);
    EXPECT_NEAR(gridCanvas->width(), window->PagePanel1()->width(), 2);
}
