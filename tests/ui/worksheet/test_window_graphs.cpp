#include "support/GraphWindow.h"

#include "ui/common/scaling/FullScreenButton.h"
#include "ui/worksheet/GraphDrawing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace graph_testing;
using namespace worksheet;

namespace {

const QColor Blue(0x00, 0x00, 0xFF);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor White(0xFF, 0xFF, 0xFF);
const QColor Green(0x00, 0xFF, 0x00);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Cyan(0x00, 0xFF, 0xFF);
const QColor Grey(0xC0, 0xC0, 0xC0);
const QColor IncomeLine(0x00, 0x00, 0xEA);

// The background band colour of a picture row.
QColor background(int y, int height = 315)
{
    return QColor(255, 255, 128 + (y / 5 * 5) * 128 / height);
}

struct Sample
{
    int x;
    int y;
    QColor colour;
};

void expectSamples(const QImage& picture, std::initializer_list<Sample> samples)
{
    for (const Sample& s : samples)
        EXPECT_EQ(picture.pixelColor(s.x, s.y), s.colour) << "at " << s.x << "," << s.y;
}

void moveMouse(QWidget* w, int x, int y)
{
    QMouseEvent move(
        QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void clickMouse(QWidget* w, int x, int y, QEvent::Type type = QEvent::MouseButtonPress)
{
    QMouseEvent press(
        type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// The income rows of the retirement years: goal, Social Security, pensions,
// other income, growth, principal, shortfall.
struct IncomeRow
{
    double goal, socsec, pension, other, growth, principal, deficit;
};

class IncomeGraphTest : public GraphWindowTest
{
protected:
    void fillIncome(std::int64_t row, const IncomeRow& v)
    {
        set(row, "rigoal2", v.goal);
        set(row, "socsec2", v.socsec);
        set(row, "pension2", v.pension);
        set(row, "otherincome", v.other);
        set(row, "incGrowth", v.growth);
        set(row, "incPrinc", v.principal);
        set(row, "deficit", v.deficit);
    }
    // Fifteen years from age 60, retirement from row 6: ten slots on the
    // 587-unit canvas (58 wide, the first seven 59), goal 40,000 every year.
    void standardPlan()
    {
        project(15);
        qv::first2RetireRow = 6;
        for (std::int64_t r = 6; r <= 15; ++r)
            fillIncome(r, { 40000, 40000, 0, 0, 0, 0, 0 });
    }
};

} // namespace

// --- Pure geometry ---------------------------------------------------------------------------

TEST(GraphGeometry, BarSlotsSpreadTheWidthAndNeverDivideByZero)
{
    struct Case
    {
        double width;
        std::int64_t count;
        std::int64_t slot;
        std::int64_t wider;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 587, 30, 19, 17 },
             { 587, 39, 15, 2 },
             { 587, 0, 1, 587 }, // a one-year projection: one bar 2 wide
             { 587, -3, 1, 590 },
             { 10, 40, 1, 0 }, // narrower than the years: every bar is still one unit wide
             { 0, 5, 1, 0 },
         }) {
        const graph::BarSlots bars = graph::barSlots(c.width, c.count);
        EXPECT_EQ(bars.width, c.slot) << c.width << "/" << c.count;
        EXPECT_EQ(bars.wider, c.wider) << c.width << "/" << c.count;
    }
}

TEST(GraphGeometry, BarUnderXCountsTheWiderBarsFirst)
{
    const graph::BarSlots tenWide { 10, 3 };
    struct Case
    {
        double x;
        std::int64_t bar;
    };
    for (const Case& c : std::initializer_list<Case> { { 0, 0 }, { 32, 2 }, { 33, 3 }, { 43, 4 }, { -1, -1 } })
        EXPECT_EQ(graph::barIndex(c.x, tenWide), c.bar) << c.x;
    // Bars of no width cover nothing: x past the wider bars lies past every bar.
    EXPECT_EQ(graph::barIndex(4, { 0, 10 }), 4);
    EXPECT_EQ(graph::barIndex(11, { 0, 10 }), graph::NoBar);
    EXPECT_EQ(graph::barIndex(1, { 0, 0 }), graph::NoBar);
}

TEST(GraphGeometry, PicturesFollowTheScaleFactor)
{
    const QImage picture = graph::newGraphPicture(QSizeF(587, 315), 1.5);
    EXPECT_EQ(picture.size(), QSize(881, 473)); // ceil(880.5), ceil(472.5)
    EXPECT_EQ(std::lround(picture.dotsPerMeterX() * 0.0254), 108);
    EXPECT_TRUE(graph::pictureFits(&picture, QSizeF(587, 315), 1.5));
    EXPECT_FALSE(graph::pictureFits(&picture, QSizeF(587, 315), 1.0));
    EXPECT_FALSE(graph::pictureFits(nullptr, QSizeF(587, 315), 1.0));
    EXPECT_TRUE(graph::newGraphPicture(QSizeF(0, 315), 1.0).isNull());
    EXPECT_EQ(graph::wholeUnits(std::nan("")), 0);
    EXPECT_EQ(graph::wholeUnits(-2.7), -2);
}

// --- Income graph ------------------------------------------------------------------------------

TEST_F(IncomeGraphTest, BarsStackTheSourcesUpToTheGoal)
{
    standardPlan();
    fillIncome(6, { 40000, 10000, 5000, 5000, 10000, 0, 0 }); // goal not met, nothing from principal
    fillIncome(7, { 40000, 10000, 0, 0, 0, 10000, 5000 }); // principal only, a shortfall above it
    fillIncome(8, { 40000, 10000, 0, 0, 20000, 10000, 0 }); // growth and principal meet the goal
    window->LoadIncomeGraph();

    EXPECT_EQ(window->XintInc, 58);
    EXPECT_EQ(window->XintRem, 7);
    EXPECT_EQ(window->lblPanIGXaxis(4)->Text(), "$50,000");
    EXPECT_EQ(window->lblPanIGXaxis(3)->Text(), "$37,500");
    EXPECT_EQ(window->lblPanIGXaxis(2)->Text(), "$25,000");
    EXPECT_EQ(window->lblPanIGXaxis(1)->Text(), "$12,500");
    EXPECT_EQ(window->lblPanIGXaxis(0)->Text(), "$0");
    ASSERT_TRUE(window->iGraphBuffer);
    const QImage& p = *window->iGraphBuffer;
    EXPECT_EQ(p.size(), QSize(587, 315));
    // Top 50,000 over 315 units: the goal is 252 high, its cap shows 4 above it.
    expectSamples(p,
        {
            { 33, 300, Blue },
            { 33, 235, Yellow },
            { 33, 205, White },
            { 33, 150, Green },
            { 33, 100, Red },
            { 33, 61, Cyan },
            { 33, 59, Qt::black },
            { 33, 30, background(30) },
            { 99, 280, Blue },
            { 99, 220, Grey },
            { 99, 120, Red },
            { 99, 61, Cyan },
            { 164, 280, Blue },
            { 164, 200, Green },
            { 164, 100, Grey },
            { 164, 61, Cyan },
        });
}

TEST_F(IncomeGraphTest, YearsPastTheEndAgeGetNoBarAndDoNotCountForTheTop)
{
    standardPlan();
    // An older client whose years end before the spouse's: the client is 72
    // in row 13; rows 14 and 15 are the younger spouse's later years.
    qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 72 }));
    fillIncome(13, { 40000, 10000, 0, 0, 30000, 0, 0 });
    fillIncome(14, { 200000, 200000, 0, 0, 0, 0, 0 });
    window->LoadIncomeGraph();
    EXPECT_EQ(window->lblPanIGXaxis(4)->Text(), "$50,000");
    // Rows 6 to 13 fill the width: eight slots, 73 wide, the first three 74.
    EXPECT_EQ(window->XintInc, 73);
    EXPECT_EQ(window->XintRem, 3);
    const QImage& p = *window->iGraphBuffer;
    // The last bar, 514 to 586, is row 13's: green above a short blue part,
    // background above the goal.
    expectSamples(p, { { 550, 280, Blue }, { 550, 200, Green }, { 550, 10, background(10) } });
}

TEST_F(IncomeGraphTest, ZoomWidensTheBarsAndTheScrollBarShiftsThemBySlots)
{
    standardPlan();
    fillIncome(8, { 40000, 0, 0, 0, 40000, 0, 0 }); // the third year is green, the others blue
    window->ScaleContainer2()->setActive(true);
    window->ScaleContainer2()->HSlider()->setValue(5); // half the years across the width
    EXPECT_FALSE(window->ScrollBar2()->isHidden());
    EXPECT_EQ(window->ScrollBar2()->maximum(), 6); // n = 10: trunc(10 - 5 + 1)
    EXPECT_EQ(window->XintInc, 117); // floor(587 / 5)
    EXPECT_EQ(window->iGraphBuffer->pixelColor(10, 280), Blue);

    window->ScrollBar2()->setValue(2); // the picture is drawn anew from the third year
    EXPECT_EQ(window->iGraphBuffer->pixelColor(10, 280), Green);

    window->ScaleContainer2()->setActive(false); // the scroll value no longer counts
    EXPECT_TRUE(window->ScrollBar2()->isHidden());
    EXPECT_EQ(window->XintInc, 58);
    EXPECT_EQ(window->iGraphBuffer->pixelColor(10, 280), Blue);
}

// A picture that still fits is drawn anew in place, cleared first; one that
// something else holds (a copy being printed) is left to it.
TEST_F(IncomeGraphTest, ARunDrawsAFittingPictureAnewInItsPlace)
{
    standardPlan();
    fillIncome(8, { 40000, 0, 0, 0, 40000, 0, 0 });
    window->LoadIncomeGraph();
    const QImage* first = window->iGraphBuffer.get();
    const QImage shown = *window->iGraphBuffer;
    const QImage shownPixels = shown.copy();
    fillIncome(8, { 0, 0, 0, 0, 0, 0, 0 });
    window->LoadIncomeGraph();
    EXPECT_EQ(window->iGraphBuffer.get(), first);
    EXPECT_NE(*window->iGraphBuffer, shown); // the bars are gone, not drawn over
    EXPECT_EQ(shown, shownPixels); // a copy sharing the pixels keeps what it showed

    const std::shared_ptr<QImage> held = window->iGraphBuffer;
    const QImage heldPicture = *held;
    fillIncome(8, { 40000, 0, 0, 0, 40000, 0, 0 });
    window->LoadIncomeGraph();
    EXPECT_NE(window->iGraphBuffer.get(), held.get());
    EXPECT_EQ(*held, heldPicture);
}

TEST_F(IncomeGraphTest, VerticalZoomLowersTheTop)
{
    standardPlan();
    window->ScaleContainer2()->setActive(true);
    window->ScaleContainer2()->VSlider()->setValue(5);
    EXPECT_EQ(window->lblPanIGXaxis(4)->Text(), "$25,000"); // 40,400 x 0.5
    window->ScaleContainer2()->VSlider()->setValue(10);
    EXPECT_EQ(window->lblPanIGXaxis(4)->Text(), "$10,000");
}

TEST_F(IncomeGraphTest, WithoutAClientOnlyTheBackgroundIsDrawn)
{
    standardPlan();
    qv::gClient.reset();
    window->LoadIncomeGraph();
    const QImage& p = *window->iGraphBuffer;
    // Neither grid nor bars; the labels keep their texts.
    expectSamples(p, { { 33, 300, background(300) }, { 65, 200, background(200) }, { 200, 78, background(78) } });
    EXPECT_EQ(window->lblPanIGXaxis(4)->Text(), "$100,000");
}

TEST_F(IncomeGraphTest, AnIndexOutsideTheTableIsReportedOtherFailuresEndQuietly)
{
    standardPlan();
    window->sVal.resize(15, 3); // the graph's columns lie outside the table
    window->LoadIncomeGraph();
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Oops");
    EXPECT_EQ(seams.presenter->shown[0].text,
        "LoadIncomeGraph has an out of bounds exception.  Contact support@quorvex.com ");
    EXPECT_EQ(window->XintInc, 58); // what was done before the failure stays

    standardPlan();
    qv::gSocSec0.reset(); // a missing record ends the drawing before the bars
    window->LoadIncomeGraph();
    EXPECT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(window->lblPanIGXaxis(4)->Text(), "$50,000");
    EXPECT_NE(window->iGraphBuffer->pixelColor(33, 300), Blue);
}

TEST_F(IncomeGraphTest, EmptyTablesAndCanvasesWithoutAreaDrawNothingAndFailNothing)
{
    project(0);
    window->sVal.clear();
    setGridRows(0);
    window->LoadIncomeGraph();
    window->LoadSavingsGraph();
    window->UpdateiGraphFields();
    window->UpdateSGraphFields();
    EXPECT_TRUE(seams.presenter->shown.empty());
    EXPECT_EQ(window->lblPanIGXaxis(4)->Text(), "$10,000");
    EXPECT_EQ(window->lblPanSGXaxis(4)->Text(), "$10,000");

    standardPlan();
    window->iGraph()->resize(0, 0);
    window->sGraph()->resize(0, 0);
    window->LoadIncomeGraph();
    window->LoadSavingsGraph();
    EXPECT_TRUE(window->iGraphBuffer->isNull());
    EXPECT_EQ(window->XintInc, 1); // no width: a bar is still one unit wide
    window->qvLastIncMouseX = 40;
    window->qvLastBalMouseX = 40;
    window->UpdateiGraphFields();
    window->UpdateSGraphFields();
    EXPECT_EQ(window->sGraphIndex, 15); // past every bar: the last year
    EXPECT_TRUE(seams.presenter->shown.empty());
    window->iGraph()->grab(); // painting an empty canvas draws nothing
}

TEST_F(IncomeGraphTest, TheSpouseReadoutsFollowThePlan)
{
    standardPlan();
    window->LoadIncomeGraph();
    window->LoadSavingsGraph();
    EXPECT_TRUE(window->panSpouseAgeInc()->isHidden());
    EXPECT_TRUE(window->lblSpouseAge()->isHidden());
    EXPECT_TRUE(window->panSpouseAgeBalance()->isHidden());
    EXPECT_TRUE(window->lblSpouseAgeBalance()->isHidden());
    qv::gSpouse = Storm::DBObject::New<Client>();
    window->LoadIncomeGraph();
    window->LoadSavingsGraph();
    EXPECT_FALSE(window->panSpouseAgeInc()->isHidden());
    EXPECT_FALSE(window->lblSpouseAge()->isHidden());
    EXPECT_FALSE(window->panSpouseAgeBalance()->isHidden());
    EXPECT_FALSE(window->lblSpouseAgeBalance()->isHidden());
}

// --- Savings graph --------------------------------------------------------------------------

TEST_F(GraphWindowTest, SavingsBarsStackTheBalancesOnTheTopOfTheLaterYears)
{
    project(40);
    set(1, "totalBalSOY", 400000);
    set(2, "totalBalSOY", 480000);
    set(3, "totalBalSOY", 250000);
    set(3, "tdBalSOY", 100000);
    set(3, "taxBalSOY", 50000);
    window->LoadSavingsGraph();

    EXPECT_EQ(window->SGintInc, 14); // forty slots, the first 27 one wider
    EXPECT_EQ(window->SGintRem, 27);
    EXPECT_EQ(window->lblPanSGXaxis(4)->Text(), "$500,000");
    EXPECT_EQ(window->lblPanSGXaxis(3)->Text(), "$375,000");
    EXPECT_EQ(window->lblPanSGXaxis(2)->Text(), "$250,000");
    EXPECT_EQ(window->lblPanSGXaxis(1)->Text(), "$125,000");
    const QImage& p = *window->sGraphBuffer;
    // Bar 3 spans 30 to 44: 63 units tax-deferred, 94 with taxable, 157 in all.
    expectSamples(p,
        {
            { 39, 280, QColor(0x00, 0x80, 0x00) },
            { 39, 235, QColor(0x00, 0xC0, 0x00) },
            { 39, 190, QColor(0xD7, 0xFF, 0xD7) },
            { 39, 158, Qt::black },
            { 39, 100, background(100) },
            { 100, 157, QColor(0x80, 0x80, 0x80) }, // grid over an empty year
        });
}

TEST_F(GraphWindowTest, SavingsTopLeavesOutTheFirstYearWhoseBarIsCutAtTheTop)
{
    project(40);
    set(1, "totalBalSOY", 900000);
    set(2, "totalBalSOY", 480000);
    window->LoadSavingsGraph();
    EXPECT_EQ(window->lblPanSGXaxis(4)->Text(), "$500,000");
    expectSamples(*window->sGraphBuffer, { { 8, 5, QColor(0xD7, 0xFF, 0xD7) } });
}

TEST_F(GraphWindowTest, SavingsTopFollowsItsLadderAndTheZoom)
{
    project(10);
    struct Case
    {
        double largest;
        const char* top;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 9900, "$10,000" },
             { 9901, "$20,000" },
             { 742574, "$750,000" },
             { 742575, "$1,000,000" },
             { 100000000, "$40,000,000" },
             { -5000, "$10,000" },
         }) {
        set(4, "totalBalSOY", c.largest);
        window->LoadSavingsGraph();
        EXPECT_EQ(window->lblPanSGXaxis(4)->Text(), c.top) << c.largest;
    }
    set(4, "totalBalSOY", 0);
    window->LoadSavingsGraph();
    EXPECT_EQ(window->lblPanSGXaxis(3)->Text(), "$7,500");
    EXPECT_EQ(window->lblPanSGXaxis(1)->Text(), "$2,500");

    set(4, "totalBalSOY", 480000);
    window->ScaleContainer1()->setActive(true);
    window->ScaleContainer1()->VSlider()->setValue(5);
    EXPECT_EQ(window->lblPanSGXaxis(4)->Text(), "$250,000");
}

TEST_F(GraphWindowTest, SavingsEdgesOfTheProjection)
{
    project(1); // one year: one bar in the one slot, across the width
    set(1, "totalBalSOY", 5000);
    window->LoadSavingsGraph();
    EXPECT_EQ(window->SGintInc, 587);
    EXPECT_EQ(window->SGintRem, 0);
    expectSamples(*window->sGraphBuffer,
        { { 0, 300, Qt::black }, { 300, 300, QColor(0xD7, 0xFF, 0xD7) }, { 586, 300, Qt::black } });

    qv::gClient.reset(); // background and grid only; the labels stay
    window->lblPanSGXaxis(4)->setText("kept");
    window->LoadSavingsGraph();
    EXPECT_EQ(window->lblPanSGXaxis(4)->Text(), "kept");
    expectSamples(*window->sGraphBuffer, { { 65, 200, QColor(0x80, 0x80, 0x80) }, { 0, 300, background(300) } });

    qv::gClient = Storm::DBObject::New<Client>();
    window->sVal.resize(1, 3);
    window->LoadSavingsGraph();
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].text,
        "LoadSavingsGraph has an out of bounds exception.  Contact support@quorvex.com ");
}

// --- Canvases and tracking --------------------------------------------------------------------

TEST_F(GraphWindowTest, TheTrackingLineStandsAtTheStoredPointAndFollowsTheMouse)
{
    // Before any move the line stands 5 units from the left edge.
    QImage income = window->iGraph()->grab().toImage();
    EXPECT_EQ(at(income, 2, 100), IncomeLine); // 6 wide on a canvas wider than 574
    EXPECT_EQ(at(income, 7, 100), IncomeLine);
    EXPECT_NE(at(income, 8, 100), IncomeLine);

    moveMouse(window->iGraph(), 100, 50);
    moveMouse(window->sGraph(), 100, 60);
    EXPECT_EQ(window->qvLastIncMouseX, 100);
    EXPECT_EQ(window->qvLastIncMouseY, 50);
    EXPECT_DOUBLE_EQ(window->qvLastBalMouseX, 100);
    EXPECT_DOUBLE_EQ(window->qvLastBalMouseY, 60);

    income = window->iGraph()->grab().toImage();
    for (const int x : { 97, 102 })
        EXPECT_EQ(at(income, x, 200), IncomeLine) << x;
    for (const int x : { 96, 103 })
        EXPECT_NE(at(income, x, 200), IncomeLine) << x;
    // A savings canvas exactly 587 wide draws a 2-unit line.
    const QImage savings = window->sGraph()->grab().toImage();
    for (const int x : { 99, 100 })
        EXPECT_EQ(at(savings, x, 200), Red) << x;
    for (const int x : { 98, 101 })
        EXPECT_NE(at(savings, x, 200), Red) << x;
}

TEST_F(GraphWindowTest, AClickFreezesTheLineUntilTheNextClickOrADoubleClick)
{
    clickMouse(window->iGraph(), 200, 150);
    EXPECT_TRUE(window->bQV_LineFreeze);
    EXPECT_TRUE(window->drawCrossHairs);
    EXPECT_EQ(window->qvLastIncMouseX, 200);
    moveMouse(window->iGraph(), 300, 100);
    EXPECT_EQ(window->qvLastIncMouseX, 200);

    // The crosshair is centred on the frozen point.
    const QImage frozen = window->iGraph()->grab().toImage();
    int black = 0;
    for (int x = 189; x <= 211; ++x)
        for (int y = 139; y <= 161; ++y)
            black += at(frozen, x, y) == Qt::black ? 1 : 0;
    EXPECT_GT(black, 20);

    clickMouse(window->iGraph(), 250, 150);
    EXPECT_FALSE(window->bQV_LineFreeze);
    EXPECT_FALSE(window->drawCrossHairs);
    EXPECT_EQ(window->qvLastIncMouseX, 250);

    clickMouse(window->sGraph(), 10, 10);
    clickMouse(window->sGraph(), 10, 10, QEvent::MouseButtonDblClick);
    EXPECT_FALSE(window->bQV_LineFreeze2);
    EXPECT_FALSE(window->drawCrossHairs2);
    moveMouse(window->sGraph(), 40, 10);
    EXPECT_DOUBLE_EQ(window->qvLastBalMouseX, 40);
}

TEST_F(GraphWindowTest, ZoomedGraphScrollBarsNeverGetANegativeRange)
{
    // The zoom control's own change raises its Action.
    window->ScaleContainer1()->setActive(true);
    window->ScaleContainer1()->HSlider()->setValue(5); // half the years; no projection yet
    EXPECT_EQ(window->ScaleContainer1()->HScale, 0.5);
    EXPECT_FALSE(window->ScrollBar1()->isHidden());
    EXPECT_EQ(window->ScrollBar1()->maximum(), 0);
    project(40);
    window->ScaleContainer1_Action(window->ScaleContainer1());
    EXPECT_EQ(window->ScrollBar1()->maximum(), 20);
    window->ScaleContainer1()->setActive(false);
    EXPECT_TRUE(window->ScrollBar1()->isHidden());
}

TEST_F(GraphWindowTest, AScrolledGraphStoresTheMouseInStripUnits)
{
    project(40);
    window->ScaleContainer1()->setActive(true);
    window->ScaleContainer1()->HSlider()->setValue(5);
    window->ScrollBar1()->setValue(3);
    window->SGintInc = 30;
    moveMouse(window->sGraph(), 40, 20);
    EXPECT_DOUBLE_EQ(window->qvLastBalMouseX, 130);
    window->SGintInc = 30; // a paint that rebuilds the picture would set it again
    const QImage savings = window->sGraph()->grab().toImage();
    EXPECT_EQ(at(savings, 40, 200), Red);
    EXPECT_NE(at(savings, 130, 200), Red);
}

TEST_F(GraphWindowTest, APaintRebuildsAPictureThatNoLongerFits)
{
    project(10);
    window->iGraph()->resize(400, 200);
    window->iGraph()->grab();
    ASSERT_TRUE(window->iGraphBuffer);
    EXPECT_EQ(window->iGraphBuffer->size(), QSize(400, 200));
    EXPECT_FALSE(window->sGraphBuffer);
    window->sGraph()->grab(); // the first paint builds the savings picture
    ASSERT_TRUE(window->sGraphBuffer);
    EXPECT_EQ(window->sGraphBuffer->size(), QSize(587, 315));
}

TEST_F(GraphWindowTest, EscapeInAGraphLeavesFullScreenOnlyInFullScreen)
{
    auto escape = [](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        QApplication::sendEvent(w, &press);
    };
    struct Restore
    {
        ~Restore() { ::FullScreenButton::isFullscreen = false; }
    } restore;
    escape(window->sGraph());
    EXPECT_FALSE(::FullScreenButton::isFullscreen);

    window->show();
    window->PagePanel1()->setValue(2);
    window->FullScreenButton3()->DoEnterFullScreen();
    ASSERT_TRUE(::FullScreenButton::isFullscreen);
    escape(window->sGraph());
    EXPECT_FALSE(::FullScreenButton::isFullscreen);
    EXPECT_EQ(window->PagePanel1()->value(), 2);
}

// --- Figures of the year under the line ---------------------------------------------------------

TEST_F(IncomeGraphTest, TheIncomeBoxesShowTheYearUnderTheLine)
{
    standardPlan();
    set(7, "rigoal2", 45000.4);
    set(7, "incGrowth", 12000);
    set(7, "incPrinc", 3000);
    set(7, "deficit", 0.6); // less than a dollar is no shortfall
    set(7, "otherincome", 1000);
    set(7, "socsec2", 20000);
    set(7, "socsec3", 18000);
    set(7, "pension2", 9000);
    set(7, "pension3", 8000);
    window->LoadIncomeGraph();
    moveMouse(window->iGraph(), 70, 10); // the second bar: row 7
    EXPECT_EQ(window->iGraphIndex, 7);
    EXPECT_EQ(window->panYearInc()->Text(), "2032");
    EXPECT_EQ(window->panAgeInc()->Text(), "66");
    EXPECT_EQ(window->panSpouseAgeInc()->Text(), "65"); // a single plan leaves it
    EXPECT_EQ(window->panGoalInc()->Text(), "$45,000");
    EXPECT_EQ(window->lblIncInc()->text(), "From Growth");
    EXPECT_EQ(window->panIncInc()->Text(), "$12,000");
    EXPECT_EQ(window->panIncInc()->BackColor(), 0x0000FF00u);
    EXPECT_EQ(window->lblDeficitInc()->text(), "From Principal");
    EXPECT_EQ(window->panDeficitInc()->Text(), "$3,000");
    EXPECT_EQ(window->panDeficitInc()->BackColor(), 0x00C0C0C0u);
    EXPECT_EQ(window->panOtherIncome()->Text(), "$1,000");
    EXPECT_EQ(window->panSSN_Value()->Text(), "$20,000");
    EXPECT_EQ(window->panPenInc()->Text(), "$9,000");

    set(7, "deficit", 1.2);
    setTaxed(true, true);
    window->UpdateiGraphFields();
    EXPECT_EQ(window->lblIncInc()->text(), "From Principal");
    EXPECT_EQ(window->panIncInc()->Text(), "$3,000");
    EXPECT_EQ(window->panIncInc()->BackColor(), 0x00C0C0C0u);
    EXPECT_EQ(window->lblDeficitInc()->text(), "Income Shortfall");
    EXPECT_EQ(window->panDeficitInc()->Text(), "$1");
    EXPECT_EQ(window->panDeficitInc()->BackColor(), 0x00FF0000u);
    EXPECT_EQ(window->panSSN_Value()->Text(), "$18,000");
    EXPECT_EQ(window->panPenInc()->Text(), "$8,000");
}

TEST_F(IncomeGraphTest, TheIncomeBoxesShowOnlyTheRetirementYearsShown)
{
    standardPlan();
    window->LoadIncomeGraph();
    struct Case
    {
        int x;
        std::int64_t row; // 0: the boxes keep what they show
    };
    for (const Case& c : std::initializer_list<Case> {
             { 5, 6 },
             { 132, 8 },
             { 586, 15 }, // the last year's bar
             { 587, 0 }, // past the last bar
             { -3, 0 }, // left of the first bar
         }) {
        window->iGraphIndex = 0;
        window->qvLastIncMouseX = c.x;
        window->UpdateiGraphFields();
        EXPECT_EQ(window->iGraphIndex, c.row) << c.x;
    }
    // A failure keeps the boxes written before it.
    qv::gSocSec0.reset();
    window->panSSN_Value()->setText("kept");
    window->qvLastIncMouseX = 5;
    window->UpdateiGraphFields();
    EXPECT_EQ(window->panOtherIncome()->Text(), "$0");
    EXPECT_EQ(window->panSSN_Value()->Text(), "kept");
}

TEST_F(GraphWindowTest, TheSavingsBoxesAlwaysShowSomeYear)
{
    project(40);
    qv::gSpouse = Storm::DBObject::New<Client>();
    window->setupProjectionColumns(); // the spouse's columns
    window->sVal.resize(40, window->standardColumnCount());
    for (std::int64_t r = 1; r <= 40; ++r) {
        set(r, "year", static_cast<double>(2025 + r));
        set(r, "age0", static_cast<double>(60 + r));
        set(r, "age1", static_cast<double>(58 + r));
        set(r, "totalBalSOY", 1000.0 * r);
        set(r, "tdBalSOY", 100.0 * r);
        set(r, "taxBalSOY", 10.0 * r);
        set(r, "tfBalSOY", 1.0 * r);
    }
    struct Case
    {
        double x;
        std::int64_t row;
    };
    // The client is 90, the end of the illustration, in row 30; the rows
    // after it are the younger spouse's later years, which no bar shows:
    // past the last bar the boxes show row 30's year.
    qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 90 }));
    window->LoadSavingsGraph(); // thirty slots, 19 wide, the first 17 one wider
    for (const Case& c : std::initializer_list<Case> { { 5, 1 }, { 40, 3 }, { -2, 1 }, { 586, 30 }, { 5000, 30 } }) {
        window->qvLastBalMouseX = c.x;
        window->UpdateSGraphFields();
        EXPECT_EQ(window->sGraphIndex, c.row) << c.x;
    }
    EXPECT_EQ(window->panYearBalance()->Text(), "2055");
    EXPECT_EQ(window->panAgeGr()->Text(), "90");

    // To the client's 100 every row is shown.
    qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 100 }));
    window->LoadSavingsGraph(); // 14 wide, the first 27 one wider
    for (const Case& c : std::initializer_list<Case> { { 5, 1 }, { 40, 3 }, { 5000, 40 }, { -2, 1 } }) {
        window->qvLastBalMouseX = c.x;
        window->UpdateSGraphFields();
        EXPECT_EQ(window->sGraphIndex, c.row) << c.x;
    }
    window->qvLastBalMouseX = 40;
    window->UpdateSGraphFields();
    EXPECT_EQ(window->panTaxDeferred()->Text(), "$300");
    EXPECT_EQ(window->panTaxable()->Text(), "$30");
    EXPECT_EQ(window->panTaxFree()->Text(), "$3");
    EXPECT_EQ(window->panTotalInvestments()->Text(), "$3,000");
    EXPECT_EQ(window->panAgeGr()->Text(), "63");
    EXPECT_EQ(window->panSpouseAgeBalance()->Text(), "61");
    EXPECT_EQ(window->panYearBalance()->Text(), "2028");

    // No year shown (the end of the illustration below the client's age): nothing changes.
    qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 60 }));
    window->qvLastBalMouseX = 5;
    window->UpdateSGraphFields();
    EXPECT_EQ(window->sGraphIndex, 3);
}

TEST_F(IncomeGraphTest, AProjectionRefreshesTheFiguresOfAFrozenYear)
{
    standardPlan();
    window->LoadIncomeGraph();
    clickMouse(window->iGraph(), 70, 10); // frozen on row 7
    set(7, "rigoal2", 51000);
    moveMouse(window->iGraph(), 5, 10); // ignored while frozen
    window->UpdateiGraphFields(); // as the end of a projection calls it
    EXPECT_EQ(window->iGraphIndex, 7);
    EXPECT_EQ(window->panGoalInc()->Text(), "$51,000");
}

TEST_F(IncomeGraphTest, TheEndOfAProjectionRedrawsBothGraphsAndTheirFigures)
{
    standardPlan();
    set(6, "totalBalSOY", 300000);
    set(6, "rigoal2", 41000);
    set(7, "totalBalSOY", 700000);
    window->CalcFuture_End();
    EXPECT_EQ(window->lblPanIGXaxis(4)->Text(), "$50,000");
    EXPECT_EQ(window->lblPanSGXaxis(4)->Text(), "$750,000");
    EXPECT_EQ(window->iGraphBuffer->pixelColor(33, 300), Blue);
    // The stored x of a new window (5) picks the first bar of each graph.
    EXPECT_EQ(window->panGoalInc()->Text(), "$41,000");
    EXPECT_EQ(window->panYearBalance()->Text(), "2026");
}

TEST(WorksheetHandlers, TheGraphHandlersAreComplete)
{
    const QStringList incomplete = frmWorksheet2011::incompleteHandlers();
    for (const char* name : { "iGraph_Open",
             "iGraph_Paint",
             "iGraph_MouseMove",
             "iGraph_KeyDown",
             "sGraph_Paint",
             "sGraph_MouseMove",
             "sGraph_KeyDown",
             "ScrollBar1_ValueChanged",
             "ScrollBar2_ValueChanged",
             "ScaleContainer1_Action",
             "ScaleContainer2_Action" })
        EXPECT_FALSE(incomplete.contains(QString::fromLatin1(name))) << name;
}
