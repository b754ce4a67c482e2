#include "worksheet_fixture.h"

#include "ui/common/tabs/CustomTabPanelTabs.h"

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

// The tab strip of a window grown more in height than in width is thicker,
// so it holds fewer drawing units: its tabs shorten rather than hide the
// Notes tab, and all four show again at the design size.
TEST_F(WorksheetWindowTest, TheNotesTabStaysInSightAfterResizes)
{
    window->show();
    QApplication::processEvents();
    ::CustomTabPanelTabs* strip = window->tTabStrip();
    const int chrome = window->height() - window->stretchHeight();
    for (const QSize size : { QSize(824, 760), QSize(824, 638), QSize(1270, 890), QSize(824, 638) }) {
        window->resize(size.width(), size.height() + chrome);
        QApplication::processEvents();
        (void)strip->grab();
        ASSERT_EQ(strip->tabCount(), 4);
        EXPECT_TRUE(strip->tab(3)->visible) << size.width() << " x " << size.height();
        EXPECT_FALSE(strip->overflowButton()->visible) << size.width() << " x " << size.height();
    }
}
