#include "support/GraphWindow.h"

#include "app/PrintCommands.h"
#include "data/settings/App.h"

#include <cmath>

using namespace graph_testing;
using PrintCommands::GraphCopy;

namespace {

const QColor Navy(0x00, 0x00, 0x80);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Red(0xFF, 0x00, 0x00);

int dotsPerInch(const QImage& picture)
{
    return static_cast<int>(std::lround(picture.dotsPerMeterX() * 0.0254));
}

// A copy pixel for a point of the page canvas.
QColor pageAt(const QImage& copy, double x, double y)
{
    return copy.pixelColor(static_cast<int>(x * 4 + 1), static_cast<int>(y * 4 + 1));
}

class GraphCopiesTest : public GraphWindowTest
{
protected:
    void SetUp() override
    {
        resetApp();
        GraphWindowTest::SetUp();
        window->show();
        // Every retirement year's income all from Social Security: blue bars.
        project(15);
        qv::first2RetireRow = 6;
        for (std::int64_t r = 6; r <= 15; ++r) {
            set(r, "rigoal2", 40000);
            set(r, "socsec2", 40000);
        }
        window->LoadIncomeGraph();
    }
    void TearDown() override
    {
        GraphWindowTest::TearDown();
        resetApp();
    }
};

} // namespace

TEST_F(GraphCopiesTest, TheIncomeCopyIsTheGraphPageFourTimesOverAt300Dpi)
{
    window->PagePanel1()->setValue(0);
    window->qvLastIncMouseX = 100;
    PrintCommands::UpdateIncomeGraphCopy();
    const QImage& copy = app().copyIncomeGraph;

    ASSERT_EQ(window->canvIGraph()->size(), QSize(670, 389));
    EXPECT_EQ(copy.size(), QSize(2680, 1556));
    EXPECT_EQ(dotsPerInch(copy), 300);
    // The page's own background, the graph's picture on its place and the
    // tracking line 6 wide at the graph's left + 100.
    EXPECT_EQ(pageAt(copy, 40, 230), Navy);
    EXPECT_EQ(pageAt(copy, 81 + 33, 37 + 300), Blue);
    // (Above the bars, where the graph shows its background.)
    EXPECT_EQ(pageAt(copy, 81 + 100 - 3, 60), Blue);
    EXPECT_EQ(pageAt(copy, 81 + 100 + 2, 60), Blue);
    EXPECT_NE(pageAt(copy, 81 + 100 + 3, 60), Blue);
    EXPECT_NE(pageAt(copy, 81 + 100, 30), Blue); // the line starts at the graph's top
    // The full-screen button is left out: page background where it stands.
    EXPECT_EQ(pageAt(copy, 659, 379), Navy);

    // The window is as it was: the grid page, every control shown.
    EXPECT_EQ(window->PagePanel1()->value(), 0);
    EXPECT_FALSE(window->iGraph()->isHidden());
    EXPECT_FALSE(window->FullScreenButton2()->isHidden());
    EXPECT_FALSE(window->ScaleContainer2()->isHidden());
}

TEST_F(GraphCopiesTest, EachUpdateMakesANewPictureAndLeavesHiddenControlsHidden)
{
    window->PagePanel1()->setValue(1);
    window->ScaleContainer2()->setVisible(false);
    PrintCommands::UpdateIncomeGraphCopy();
    const QImage first = app().copyIncomeGraph; // a report still holding the earlier copy
    window->qvLastIncMouseX = 300;
    PrintCommands::UpdateIncomeGraphCopy();
    EXPECT_NE(first.cacheKey(), app().copyIncomeGraph.cacheKey());
    EXPECT_EQ(pageAt(first, 81 + 5, 60), Blue); // unchanged: its line at the first position
    EXPECT_EQ(window->PagePanel1()->value(), 1);
    EXPECT_TRUE(window->ScaleContainer2()->isHidden());
}

TEST_F(GraphCopiesTest, ACopyNothingElseHoldsIsDrawnOverAsANewPictureOfItsSizeWouldBe)
{
    window->PagePanel1()->setValue(0);
    window->qvLastIncMouseX = 100;
    PrintCommands::UpdateIncomeGraphCopy();
    const uchar* memory = app().copyIncomeGraph.constBits();
    window->qvLastIncMouseX = 300;
    PrintCommands::UpdateIncomeGraphCopy();
    // Drawn into the memory of the copy it replaced, which nothing else held,
    // with nothing of that copy's line left: as a new picture is.
    EXPECT_EQ(app().copyIncomeGraph.constBits(), memory);
    const QImage fresh = PrintCommands::graphPagePicture(*window, GraphCopy::Income);
    EXPECT_EQ(app().copyIncomeGraph, fresh);
    EXPECT_EQ(dotsPerInch(app().copyIncomeGraph), 300);
    EXPECT_NE(pageAt(app().copyIncomeGraph, 81 + 100, 60), Blue);

    // A canvas of another size takes a new picture.
    window->canvIGraph()->resize(587, 389);
    PrintCommands::UpdateIncomeGraphCopy();
    EXPECT_EQ(app().copyIncomeGraph.size(), QSize(2348, 1556));
    EXPECT_EQ(app().copyIncomeGraph, PrintCommands::graphPagePicture(*window, GraphCopy::Income));
}

TEST_F(GraphCopiesTest, AMissingSavingsPictureIsBuiltForTheCopy)
{
    window->PagePanel1()->setValue(0);
    window->sGraphBuffer.reset();
    PrintCommands::UpdateSavingsGraphCopy();
    ASSERT_TRUE(window->sGraphBuffer);
    const QImage& copy = app().copySavingsGraph;
    EXPECT_EQ(copy.size(), QSize(2680, 1556));
    // The savings line is red; the graph's background shows beside it.
    EXPECT_EQ(pageAt(copy, 81 + 5, 100), Red);
    EXPECT_EQ(pageAt(copy, 81 + 200, 37 + 10), QColor(255, 255, 132));
    EXPECT_EQ(window->PagePanel1()->value(), 0);
}

TEST_F(GraphCopiesTest, TheGraphLandsOnItsDesignPlaceScaledToTheCanvas)
{
    window->canvIGraph()->resize(1340, 778);
    PrintCommands::UpdateIncomeGraphCopy();
    const QImage& copy = app().copyIncomeGraph;
    EXPECT_EQ(copy.size(), QSize(5360, 3112));
    // The graph covers 162, 74, 1174 x 630.
    EXPECT_EQ(pageAt(copy, 161, 300), Navy);
    EXPECT_EQ(pageAt(copy, 162 + 66, 74 + 600), Blue);
    EXPECT_EQ(pageAt(copy, 162 + 1174 + 1, 300), Navy);
    EXPECT_EQ(pageAt(copy, 300, 74 + 630 + 1), Navy);
}

TEST_F(GraphCopiesTest, ACanvasNoWiderThanTheGraphGetsAThinLine)
{
    window->canvIGraph()->resize(587, 389);
    window->qvLastIncMouseX = 100;
    PrintCommands::UpdateIncomeGraphCopy();
    const QImage& copy = app().copyIncomeGraph;
    EXPECT_EQ(pageAt(copy, 81 + 100 - 1, 60), Blue);
    EXPECT_EQ(pageAt(copy, 81 + 100, 60), Blue);
    EXPECT_NE(pageAt(copy, 81 + 100 + 1, 60).blue(), 255);
}

TEST_F(GraphCopiesTest, ACanvasWithoutAreaGivesAnEmptyCopyAndRestoresTheWindow)
{
    window->PagePanel1()->setValue(0);
    window->canvSGraph()->resize(0, 0);
    PrintCommands::UpdateSavingsGraphCopy();
    EXPECT_TRUE(app().copySavingsGraph.isNull());
    EXPECT_EQ(window->PagePanel1()->value(), 0);
    EXPECT_FALSE(window->sGraph()->isHidden());
    EXPECT_FALSE(window->FullScreenButton3()->isHidden());
}

TEST_F(GraphCopiesTest, TheReportCommandsRefreshThePicturesAndRaiseTheirRequests)
{
    int reportWindows = 0;
    EXPECT_TRUE(PrintCommands::printGraphReport(GraphCopy::Income, [&] { ++reportWindows; }));
    EXPECT_TRUE(app().prtIncomeGraph);
    EXPECT_FALSE(app().prtSavingsGraph);
    EXPECT_FALSE(app().copyIncomeGraph.isNull());
    EXPECT_TRUE(PrintCommands::printGraphReport(GraphCopy::Savings, [&] { ++reportWindows; }));
    EXPECT_TRUE(app().prtSavingsGraph);
    EXPECT_EQ(reportWindows, 2);

    resetApp();
    int optionWindows = 0;
    EXPECT_TRUE(PrintCommands::printDetailedReport([&] { ++optionWindows; }));
    EXPECT_EQ(optionWindows, 1);
    EXPECT_FALSE(app().copyIncomeGraph.isNull());
    EXPECT_FALSE(app().copySavingsGraph.isNull());
    EXPECT_FALSE(app().prtIncomeGraph); // the detailed report leaves the requests alone
}

TEST_F(GraphCopiesTest, WithoutTheMainWindowNothingIsCopied)
{
    window.reset();
    ASSERT_EQ(qv::theWorksheet2011, nullptr);
    EXPECT_THROW(PrintCommands::UpdateIncomeGraphCopy(), NilObjectException);
    int optionWindows = 0;
    EXPECT_TRUE(PrintCommands::printDetailedReport([&] { ++optionWindows; }));
    EXPECT_EQ(optionWindows, 0);
    EXPECT_TRUE(app().copyIncomeGraph.isNull());
}
