/*
 * Tests how a container records the design of its controls and rescales them, then the three
 * containers built on that: grid zoom, graph scale and full-screen navigation. The usual path is
 * to place the controls, open the container so that bounds and text sizes are recorded, resize it
 * and ask for a rescale, which works from the records. The zoom controls also share the
 * application object and its settings, so their fixture resets it before and after each test. The
 * remaining tests build their own objects and call the handlers directly or send input to the
 * widgets.
 */
#include "data/settings/App.h"
#include "support/ScalingFakes.h"
#include "ui/common/scaling/FSNavButton.h"
#include "ui/common/scaling/FSNavContainer.h"
#include "ui/common/scaling/GridZoomLevels.h"
#include "ui/common/scaling/ScaleContainer.h"
#include "ui/common/scaling/StretchContainer.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using StretchPDS::StretchContainer;

namespace {

// Delivered straight to the widget, without the event loop, so its effect can be checked on
// return. A release reports no button still held, as a real one does.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type,
        at,
        widget->mapToGlobal(at),
        Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The point size is set explicitly, so the expected text sizes do not depend on the default font
// of the platform. The parent owns the label.
QLabel* labelAt(QWidget& parent, QRect bounds, double points)
{
    auto* label = new QLabel(&parent);
    label->setGeometry(bounds);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    return label;
}

// One container size with the label bounds, text size and table row height expected there, all
// starting from a 100 by 100 design.
struct ContainerCase
{
    const char* name;
    QSize size;
    QRect bounds;
    double points;
    int rowHeight;
};

class ContainerRescale : public ::testing::TestWithParam<ContainerCase>
{
};

TEST_P(ContainerRescale, ControlsFollowTheContainer)
{
    const ContainerCase& c = GetParam();
    StretchContainer container(100, 100);
    // The std::string makes this compare the characters and not the two pointers. The "double"
    // case alone starts from 11 points, so that 22 is expected.
    QLabel* label = labelAt(container, QRect(10, 5, 37, 13), c.name == std::string("double") ? 11 : 10);
    auto* table = new QTableView(&container);
    table->setGeometry(0, 50, 50, 40);
    // With the minimum at 1 pixel, the header's own lower limit does not get in the way of the
    // lowest rows, which are 11.
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(16);
    // Opening must come before the resize, as the bounds and text sizes are recorded here as the
    // design.
    container.Event_Open();
    container.resize(c.size);
    container.Stretch_ResizeControls();
    EXPECT_EQ(label->geometry(), c.bounds);
    EXPECT_NEAR(label->font().pointSizeF(), c.points, 1e-4);
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), c.rowHeight);
}

// Bounds follow width and height separately and round up: at half size (10, 5, 37, 13) gives 5,
// 2.5, 18.5 and 6.5, so (5, 3, 19, 7). Text does not simply follow one side: doubling the width
// alone leaves it at 10, doubling the height alone gives 15. It stops at 7 points, and the rows go
// with it: 16 × 7 / 10 is 11.2, so 11. Even at 1 by 1 no control shrinks below one pixel.
INSTANTIATE_TEST_SUITE_P(Cases,
    ContainerRescale,
    ::testing::Values(ContainerCase { "reference", { 100, 100 }, { 10, 5, 37, 13 }, 10, 16 },
        ContainerCase { "double", { 200, 200 }, { 20, 10, 74, 26 }, 22, 32 },
        ContainerCase { "wider", { 200, 100 }, { 20, 5, 74, 13 }, 10, 16 },
        ContainerCase { "taller", { 100, 200 }, { 10, 10, 37, 26 }, 15, 24 },
        ContainerCase { "half", { 50, 50 }, { 5, 3, 19, 7 }, 7, 11 },
        ContainerCase { "tiny", { 1, 1 }, { 1, 1, 1, 1 }, 7, 11 }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StretchContainerRecords, CeilingOfSmallAndNegativeProducts)
{
    StretchContainer container(100, 100);
    QLabel* label = labelAt(container, QRect(10, 0, 37, 13), 10);
    QLabel* outside = labelAt(container, QRect(-16, 0, 55, 13), 10);
    container.Event_Open();
    container.resize(105, 100);
    container.Stretch_ResizeControls();
    EXPECT_EQ(label->x(), 11); // 10.5 up
    container.resize(55, 100);
    container.Stretch_ResizeControls();
    EXPECT_EQ(outside->x(), -8); // -8.8 up
}

// A base above zero takes the place of the container's own measure, and a base of zero falls back
// on it. The 90 by 90 container is therefore recorded as 200 by 90. For the font, 11 pixels on a
// 96 dpi screen are 8.25 points.
TEST(StretchContainerRecords, BasesAndPixelTextSizes)
{
    StretchContainer container;
    container.resize(90, 90);
    container.Stretch_WidthBase = 200;
    container.Stretch_HeightBase = 0;
    auto* label = new QLabel(&container);
    QFont pixels = label->font();
    pixels.setPixelSize(11);
    label->setFont(pixels);
    container.Event_Open();
    EXPECT_EQ(*container.Stretch_OriginalSize, QSize(200, 90));
    // A design font in pixels is recorded in the points of its screen, so
    // that the rescale at the reference size gives the same pixels back.
    EXPECT_DOUBLE_EQ(
        container.OriginalFontSizes.value(StretchPDS::controlHandle(label)), 11 * 72.0 / label->logicalDpiY());
}

// Reloading compares each control with the place its record leads to and takes over the origin
// only if it has really moved. At twice the design the label belongs at x = 40. Being at 41 counts
// as rounding and the record stays at 20; being at 46 makes it 46 / 2 = 23, with the recorded size
// kept.
TEST(StretchContainerRecords, ReloadFollowsOnlyDriftedOrigins)
{
    StretchContainer container(100, 100);
    QLabel* label = labelAt(container, QRect(20, 10, 30, 10), 10);
    container.Event_Open();
    container.resize(200, 200);
    label->setGeometry(41, 20, 60, 20);
    container.Stretch_ReloadControls(false, false);
    EXPECT_EQ(container.OriginalOrigins.value(StretchPDS::controlHandle(label)), QRect(20, 10, 30, 10));
    label->setGeometry(46, 20, 60, 20);
    container.Stretch_ReloadControls(false, false);
    EXPECT_EQ(container.OriginalOrigins.value(StretchPDS::controlHandle(label)), QRect(23, 10, 30, 10));
    // The label has not moved since, and with the second argument true the record stays at 23 as
    // well.
    container.Stretch_ReloadControls(false, true);
    EXPECT_EQ(container.OriginalOrigins.value(StretchPDS::controlHandle(label)), QRect(23, 10, 30, 10));
}

TEST(StretchContainerRecords, ControlRecordedWithoutTextStillMovesAndTheRestFollow)
{
    StretchContainer container(100, 100);
    QLabel* first = labelAt(container, QRect(10, 10, 20, 10), 10);
    QLabel* second = labelAt(container, QRect(40, 10, 20, 10), 10);
    // Prepares the records by hand in place of opening, so that each control can be loaded with
    // its own choice about text.
    container.Stretch_Init();
    // With false no text size is recorded. The label's bounds still double, but its font stays at
    // 10 points, and the control after it must not be skipped because of that.
    container.Stretch_LoadControl(first, false);
    container.Stretch_LoadControl(second, true);
    container.resize(200, 200);
    container.Stretch_ResizeControls();
    EXPECT_EQ(first->geometry(), QRect(20, 20, 40, 20));
    EXPECT_NEAR(first->font().pointSizeF(), 10, 1e-4);
    EXPECT_EQ(second->geometry(), QRect(80, 20, 40, 20));
    EXPECT_NEAR(second->font().pointSizeF(), 20, 1e-4);
}

// A rescale can reach a container before it has been opened. Opening must then keep the design
// from before that rescale: the 100 by 100 base paired with the already doubled label would leave
// it at (20, 20, 40, 20) in the last step.
TEST(StretchContainerRecords, ScaledBeforeOpeningStillRecordsTheDesign)
{
    StretchContainer container(100, 100);
    QLabel* label = labelAt(container, QRect(10, 10, 20, 10), 10);
    container.resize(200, 200);
    container.Stretch_ResizeControls(); // what the window's rescale leads to
    container.Event_Open();
    container.resize(100, 100);
    container.Stretch_ResizeControls();
    EXPECT_EQ(label->geometry(), QRect(10, 10, 20, 10));
}

// --- grid zoom -------------------------------------------------------------

TEST(GridZoomLevels, SequencesInAndOut)
{
    // Each step in multiplies by 1.25 and drops the fraction: 125 gives 156.25, so 156. From 303
    // the product is over 378, so the level stops at 305 and stays there.
    const qint64 up[] = { 125, 156, 195, 243, 303, 305, 305 };
    qint64 level = 100;
    for (qint64 expected : up)
        EXPECT_EQ(level = gridzoom::zoomedIn(level), expected);
    // Each step out takes four fifths and drops the fraction: 244 gives 195.2, so 195. From 40 the
    // result would be 32, so the level stops at 33.
    const qint64 down[] = { 244, 195, 156, 124, 99, 79, 63, 50, 40, 33, 33 };
    for (qint64 expected : down)
        EXPECT_EQ(level = gridzoom::zoomedOut(level), expected);
    // The way up from the bottom meets other levels than the way down, since the dropped fractions
    // differ: 33 gives 41, not 40.
    const qint64 fromBottom[] = { 41, 51, 63, 78, 97, 121, 151, 188, 235, 293, 305 };
    level = 33;
    for (qint64 expected : fromBottom)
        EXPECT_EQ(level = gridzoom::zoomedIn(level), expected);
    // Each direction checks its own limit only. Zooming out from 500 gives 400, though that is
    // above 305, and zooming in from 20 gives 25, though that is below 33; the opposite steps land
    // on the limits.
    EXPECT_EQ(gridzoom::zoomedOut(500), 400);
    EXPECT_EQ(gridzoom::zoomedIn(500), 305);
    EXPECT_EQ(gridzoom::zoomedIn(20), 25);
    EXPECT_EQ(gridzoom::zoomedOut(20), 33);
    EXPECT_EQ(gridzoom::zoomedOut(gridzoom::zoomedIn(100)), 100);
    EXPECT_EQ(gridzoom::zoomedIn(0), 125); // an unusable level zooms from 100
}

// The two levels live on the application object: each gesture changes its
// own one, writes it into "Plan.ini" and then tells the holding window.
class GridZoomControls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Gives the test a fresh application object with an empty settings object, so that a
        // stored value can only come from the test itself.
        resetApp();
        app().PlanIni = std::make_shared<INI_File>(QStringLiteral("Plan.ini"));
    }
    void TearDown() override { resetApp(); }

    static QString stored(const QString& key)
    {
        return app().PlanIni->Section(gridzoom::kSection)->Attribute(key)->Value.toString();
    }
};

TEST_F(GridZoomControls, GesturesChangeOnlyTheirOwnLevelAndTellTheHolder)
{
    ZoomControl_Other editors;
    ZoomControl_frmWorksheet worksheet;
    std::vector<double> told;
    // The holder is told the level as a factor, so 125 arrives as 1.25.
    editors.onZoomChange = [&](double factor) { told.push_back(factor); };

    editors.sGrid1ZoomIn()->click();
    EXPECT_EQ(app().iniGridBaseZoom, 125);
    EXPECT_EQ(stored(gridzoom::kGridBaseZoomLevel), "125");
    editors.sGrid1ZoomOut()->click();
    EXPECT_EQ(app().iniGridBaseZoom, 100);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_DOUBLE_EQ(told[0], 1.25);

    worksheet.sGrid1ZoomIn()->click(); // no holder handler: stored all the same
    EXPECT_EQ(app().inifrmWorksheetBaseZoom, 125);
    EXPECT_EQ(stored(gridzoom::kWorksheetBaseZoomLevel), "125");
    EXPECT_EQ(app().iniGridBaseZoom, 100);
    // Still the value stored by the zoom out above: the worksheet's click touched neither the
    // level nor the entry of the other control.
    EXPECT_EQ(stored(gridzoom::kGridBaseZoomLevel), "100");

    // Each step counts from the level the application holds, however it got there.
    app().iniGridBaseZoom = 305;
    // The level is already at its upper limit and does not change, yet the holder is told again,
    // here with 3.05.
    editors.sGrid1ZoomIn()->click();
    EXPECT_DOUBLE_EQ(told.back(), 3.05);
    // 64 × 4 / 5 is 51.2, which is stored as 51.
    app().inifrmWorksheetBaseZoom = 64;
    worksheet.sGrid1ZoomOut()->click();
    EXPECT_EQ(app().inifrmWorksheetBaseZoom, 51);
    EXPECT_EQ(stored(gridzoom::kWorksheetBaseZoomLevel), "51");
    EXPECT_EQ(app().iniGridBaseZoom, 305);
}

TEST_F(GridZoomControls, ResetOnlyForAReleaseInsideTheCaptionArea)
{
    app().iniGridBaseZoom = 51;
    ZoomControl_Other control;
    int resets = 0;
    control.onZoomChange = [&](double factor) {
        EXPECT_DOUBLE_EQ(factor, 1.0);
        ++resets;
    };
    // Three releases just outside: x = 0, y = 0 and x = 37. The release at (36, 17) is still
    // inside, so zero is excluded on both axes and 36 is the last x that counts.
    control.Canvas1_MouseUp(0, 5);
    control.Canvas1_MouseUp(5, 0);
    control.Canvas1_MouseUp(37, 5);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(app().iniGridBaseZoom, 51);
    control.Canvas1_MouseUp(36, 17);
    EXPECT_EQ(resets, 1);
    // Opened at its design size and then doubled, so the caption area doubles too. The x of 70
    // would be outside at the design size, where 37 already is.
    control.Event_Open();
    control.resize(150, 36);
    control.Stretch_ResizeControls();
    control.Canvas1_MouseUp(70, 30); // inside the enlarged area
    // The level was 100 already, so a reset tells the holder even when nothing changes.
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(app().iniGridBaseZoom, 100);
    EXPECT_EQ(stored(gridzoom::kGridBaseZoomLevel), "100");
}

TEST_F(GridZoomControls, AStoredLevelIsZoomedFromAndWrittenBack)
{
    app().PlanIni->parseText(QStringLiteral("[401zUvuv]\nGridBaseZoomLevel = 500\nfrmWorksheetBaseZoomLevel = 0\n"));
    // The level in use is above the zoom-in limit. Zooming out starts from it as it is, so 500
    // becomes 400 and is not first brought down to 305.
    app().iniGridBaseZoom = 500; // as start-up reads them
    app().inifrmWorksheetBaseZoom = 100;

    ZoomControl_Other editors;
    editors.sGrid1ZoomOut()->click();
    const QString text = QString::fromUtf8(app().PlanIni->toText());
    EXPECT_TRUE(text.contains(QStringLiteral("GridBaseZoomLevel = 400"))) << text.toStdString();
    // The other entry keeps its 0, although the application holds 100 for it: a gesture writes its
    // own entry only.
    EXPECT_TRUE(text.contains(QStringLiteral("frmWorksheetBaseZoomLevel = 0"))) << text.toStdString();

    app().PlanIni.reset(); // a settings file never loaded: the level changes, storing fails
    // Calls the action directly, so the exception reaches the test without crossing Qt's signal
    // delivery. The level is set before it is stored, so it has already gone from 400 to the limit
    // of 305 when storing fails.
    EXPECT_THROW(editors.sGrid1ZoomIn_Action(), NilObjectException);
    EXPECT_EQ(app().iniGridBaseZoom, 305);
}

// --- graph scale -----------------------------------------------------------

TEST(ScaleContainerScales, SlidersGiveTheScalesOnlyWhileActive)
{
    ScaleContainer scale;
    EXPECT_FALSE(scale.Active());
    EXPECT_TRUE(scale.HSlider()->isHidden());
    int actions = 0;
    scale.onAction = [&](ScaleContainer&) { ++actions; };
    // Activating takes the scales from the sliders as 1 - value / 10, so a slider at 0 gives 1.0,
    // 9 gives 0.1 and 10 gives 0.
    scale.setActive(true);
    EXPECT_EQ(scale.HScale, 1.0);
    scale.HSlider()->setValue(9);
    scale.VSlider()->setValue(10);
    EXPECT_DOUBLE_EQ(scale.HScale, 1.0 - 9 / 10.0);
    EXPECT_DOUBLE_EQ(scale.VScale, 0.0);
    // Inactive, both scales go back to 1.0 but the sliders keep their positions, so activating
    // again brings the 0 back.
    scale.setActive(false);
    EXPECT_EQ(scale.HScale, 1.0);
    EXPECT_EQ(scale.VScale, 1.0);
    scale.setActive(true);
    EXPECT_DOUBLE_EQ(scale.VScale, 0.0);
    // Three changes of the active state and two slider moves, each raising the action once.
    EXPECT_EQ(actions, 5);
}

TEST(ScaleContainerScales, OnePressTogglesAndRaisesActionTwice)
{
    ScaleContainer scale;
    std::vector<double> seen;
    scale.onAction = [&](ScaleContainer& s) { seen.push_back(s.HScale); };
    // Moved while inactive, which still raises the action and so makes the first entry in the
    // list.
    scale.HSlider()->setValue(5);
    EXPECT_TRUE(scale.BevelButton1_MouseDown(3, 3));
    EXPECT_TRUE(scale.Active());
    EXPECT_TRUE(scale.Pressed);
    EXPECT_EQ(seen.size(), 3u); // the slider move while inactive, then the press twice
    // Both calls caused by the press see 0.5, so the scale is updated before the first of them.
    EXPECT_DOUBLE_EQ(seen[1], 0.5);
    EXPECT_DOUBLE_EQ(seen[2], 0.5);
    // A release far outside the button still clears the pressed state, but it does not undo the
    // toggle, which belongs to the press.
    scale.BevelButton1_MouseUp(-40, -40);
    EXPECT_FALSE(scale.Pressed);
    EXPECT_TRUE(scale.Active());
}

// Pressed wins over active, and active over idle. The last check has both set and must get the
// darkest grey.
TEST(ScaleContainerScales, ButtonColoursFollowPressedThenActive)
{
    ScaleContainer scale;
    auto colourAt = [&] {
        QImage image(18, 18, QImage::Format_ARGB32);
        QPainter g(&image);
        scale.BevelButton1_Paint(g);
        // Painting has to be finished before the pixel is read from the image.
        g.end();
        return QColor(image.pixel(0, 0));
    };
    EXPECT_EQ(colourAt(), QColor(238, 238, 238));
    scale.setActive(true);
    EXPECT_EQ(colourAt(), QColor(204, 204, 204));
    scale.Pressed = true;
    EXPECT_EQ(colourAt(), QColor(153, 153, 153));
}

// --- full-screen navigation ------------------------------------------------

TEST(FSNavigation, ButtonsRaiseTheirEventOncePerPress)
{
    FSNavContainer nav;
    int left = 0;
    int right = 0;
    // Clicked before a handler is set, to show that an empty handler is skipped and not called.
    nav.FSNavLeft()->click(); // no handler: nothing happens
    nav.onNavLeft = [&](FSNavContainer&) { ++left; };
    nav.onNavRight = [&](FSNavContainer&) { ++right; };
    nav.FSNavLeft()->click();
    nav.FSNavRight()->click();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST(FSNavigation, ArrowActsOnThePressAndLooksStrongerWhenHovered)
{
    FSNavButton arrow;
    arrow.resize(35, 200);
    int actions = 0;
    arrow.onAction = [&](FSNavButton&) { ++actions; };
    sendMouse(&arrow, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_EQ(actions, 1);
    // The release must not count as a second action.
    sendMouse(&arrow, QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_EQ(actions, 1);
    EXPECT_DOUBLE_EQ(arrow.stripOpacity(), 34 / 255.0);
    EXPECT_DOUBLE_EQ(arrow.triangleOpacity(), 0.5);
    arrow.setHovered(true);
    EXPECT_DOUBLE_EQ(arrow.stripOpacity(), 85 / 255.0);
    EXPECT_DOUBLE_EQ(arrow.triangleOpacity(), 0.9);

    // The triangle is white over the strip at the centre, about 19.4 × 38.9 pixels.
    arrow.setHovered(false);
    // The picture is taken without hovering, with the triangle at half opacity. It reaches about
    // 19 pixels up and down from the centre at y = 100, so y = 125 and y = 5 show the strip alone,
    // which has no red in it.
    arrow.LeftFacing = true;
    QImage picture(35, 200, QImage::Format_ARGB32);
    // Rendering blends over what the image holds, and a new image has undefined pixels, so it is
    // cleared first.
    picture.fill(Qt::transparent);
    arrow.render(&picture);
    EXPECT_GT(qRed(picture.pixel(17, 100)), 100);
    EXPECT_EQ(qRed(picture.pixel(17, 5)), 0);
    EXPECT_EQ(qRed(picture.pixel(17, 125)), 0);
}

} // namespace
