/*
 * Compares the bounds and text sizes that a StretchWindow gives its controls with figures worked
 * out by hand. The usual path is to build the window at its design size, place controls, let
 * Event_Open record them, then resize and call Stretch_ResizeControls, which derives new bounds
 * from those records. Order matters, because a control placed after the recording has no record
 * and stays where it is. Later tests alter the records through reloads and design setters, or make
 * a rescale fail. The system font size is shared by all windows, so tests that touch it reset it
 * before and after.
 */
#include "support/ScalingFakes.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/scaling/StretchWindow.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>

#include <gtest/gtest.h>

using StretchPDS::StretchWindow;

namespace {

// A widget that receives its text factor through Stretch_Scalable instead of through a font.
// get_scale hands back the last value accepted, so a test can read directly what the window passed
// in.
class ScalableProbe : public QWidget, public StretchPDS::Stretch_Scalable
{
public:
    using QWidget::QWidget;
    double get_scale() const override { return m_scale; }
    void setScale(double scale) override
    {
        // The throw comes before the assignment, so a failed call leaves the earlier scale in
        // place.
        if (failOnScale)
            throw RuntimeException(QStringLiteral("cannot scale"));
        m_scale = scale;
    }
    // Switched on after Event_Open in the failure test, so that the recording succeeds and the
    // rescale is what fails.
    bool failOnScale = false;

private:
    // With a base of 1.0 the scale set by a rescale equals the window's text factor, so 1.5 can be
    // read off as it is.
    double m_scale = 1.0;
};

// Calls the rescale by hand, because Qt holds back the resize event of a widget that is not
// visible until it is shown, and these windows are never shown.
void resizeTo(StretchWindow& window, int width, int height)
{
    window.resize(width, height);
    window.Stretch_ResizeControls();
}

// Gives the control an explicit point size, so that expected text sizes do not depend on the
// default font of the platform. Call it before Event_Open when the control is to be recorded with
// the design.
template <typename T> T* place(StretchWindow& window, QRect bounds, double points = 13)
{
    // The window is the parent and deletes the control, so tests keep plain pointers that are
    // valid as long as the window lives.
    auto* control = new T(&window);
    control->setGeometry(bounds);
    QFont font = control->font();
    font.setPointSizeF(points);
    control->setFont(font);
    return control;
}

// The window doubles in width (1648 / 824 = 2) and grows by half in height (957 / 638 = 1.5), so
// the two factors differ and a mode that picks one of them shows in the result.
TEST(StretchWindowFactors, EveryModeAtTheWorkedExample)
{
    struct Case
    {
        qint64 mode;
        double sx, sy, ox, oy;
    };
    // Where both axes share a factor, the offset centres the scaled design. With 2.0 the height
    // becomes 1276 and (957 - 1276) / 2 = -159.5; with 1.5 the width becomes 1236 and (1648 -
    // 1236) / 2 = 206. At this size modes 3 and 4 give the same figures as 1 and 2.
    const Case cases[] = {
        { 0, 2.0, 1.5, 0.0, 0.0 },
        { 1, 2.0, 2.0, 0.0, -159.5 },
        { 2, 1.5, 1.5, 206.0, 0.0 },
        { 3, 2.0, 2.0, 0.0, -159.5 },
        { 4, 1.5, 1.5, 206.0, 0.0 },
        { 7, 1.0, 1.0, 0.0, 0.0 }, // an unknown mode keeps the factors of a new window
    };
    for (const Case& c : cases) {
        // A new window for each mode keeps the factors of the previous case out, which the unknown
        // mode depends on, since it expects the initial 1.0.
        StretchWindow window(824, 638);
        window.Event_Open();
        window.resize(1648, 957);
        window.setDrawingMode(c.mode);
        window.CalculateStretch();
        SCOPED_TRACE(c.mode);
        EXPECT_DOUBLE_EQ(window.ScaleX, c.sx);
        EXPECT_DOUBLE_EQ(window.ScaleY, c.sy);
        // The unknown mode still centres the design at factor 1: the offsets are 412 and 159.5,
        // half of the space left over on each axis.
        if (c.mode == 7) {
            EXPECT_DOUBLE_EQ(window.OffsetX, -(824.0 - 1648) / 2);
            EXPECT_DOUBLE_EQ(window.OffsetY, -(638.0 - 957) / 2);
        } else {
            EXPECT_DOUBLE_EQ(window.OffsetX, c.ox);
            EXPECT_DOUBLE_EQ(window.OffsetY, c.oy);
        }
    }
}

// The 400 by 300 picture needs 2.0 across and 1.5 down to cover 800 by 450. The checks multiply
// the factors back into the painted size, and the pixels of the picture are never read.
TEST(StretchWindowFactors, BackdropFillsOrFitsTheWindow)
{
    StretchWindow window(824, 638);
    window.setStretchBackdrop(QImage(400, 300, QImage::Format_ARGB32));
    window.resize(800, 450);
    window.setBackdropMode(StretchWindow::StretchIndependent);
    window.CalculateBackDropStretch();
    EXPECT_DOUBLE_EQ(400 * window.ScaleXBG, 800);
    EXPECT_DOUBLE_EQ(300 * window.ScaleYBG, 450);
    EXPECT_DOUBLE_EQ(window.OffsetXBG, 0);
    // The smaller factor, 1.5, now serves both axes. The picture becomes 600 by 450, which leaves
    // 200 across, split into 100 on either side.
    window.setBackdropMode(StretchWindow::StretchToSmaller);
    window.CalculateBackDropStretch();
    EXPECT_DOUBLE_EQ(400 * window.ScaleXBG, 600);
    EXPECT_DOUBLE_EQ(300 * window.ScaleYBG, 450);
    EXPECT_DOUBLE_EQ(window.OffsetXBG, 100);
    EXPECT_DOUBLE_EQ(window.OffsetYBG, 0);
}

// The size given to the constructor is the reference, even when the window already has another
// size as it opens. Were 1000 by 700 taken instead, all later factors would be too small.
TEST(StretchWindowFactors, ReferenceComesFromTheDesignSizeNotTheOpeningSize)
{
    StretchWindow window(824, 638);
    window.resize(1000, 700);
    window.Event_Open();
    // Ends the test here if no size was recorded, since the next line dereferences it.
    ASSERT_TRUE(window.Stretch_OriginalSize);
    EXPECT_EQ(*window.Stretch_OriginalSize, QSize(824, 638));
}

// One window size with the results expected from it. The design bounds and the 13 point fonts are
// fixed in the test body, so a row holds nothing but the new size and the outcome.
struct RescaleCase
{
    const char* name;
    int width, height;
    QRect field;
    double fieldPoints;
    double labelPoints;
};

class StretchWindowRescale : public ::testing::TestWithParam<RescaleCase>
{
};

// The text field and the label share a window because their text factors part below the design
// size: at half size the field gets 0.3125 and the label 0.5.
TEST_P(StretchWindowRescale, TextFieldAndLabelFollowTheWindow)
{
    const RescaleCase& c = GetParam();
    StretchWindow window(400, 200);
    auto* field = place<QLineEdit>(window, QRect(10, 20, 101, 22));
    auto* label = place<QLabel>(window, QRect(10, 60, 80, 20));
    window.Event_Open();
    resizeTo(window, c.width, c.height);
    EXPECT_EQ(field->geometry(), c.field);
    EXPECT_NEAR(field->font().pointSizeF(), c.fieldPoints, 1e-4);
    EXPECT_NEAR(label->font().pointSizeF(), c.labelPoints, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases,
    StretchWindowRescale,
    ::testing::Values(RescaleCase { "reference", 400, 200, QRect(10, 20, 101, 22), 13, 13 },
        RescaleCase { "wider", 500, 200, QRect(13, 20, 127, 22), 13, 13 },
        RescaleCase { "taller", 400, 400, QRect(10, 40, 101, 44), 13, 13 },
        RescaleCase { "double", 800, 400, QRect(20, 40, 202, 44), 26, 26 },
        RescaleCase { "half", 200, 100, QRect(5, 10, 51, 11), 13 * 0.3125, 6.5 },
        RescaleCase { "fifth", 80, 40, QRect(2, 4, 21, 5), 3.9, 2.6 }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Both factors are 2, so a side that keeps its length stands out: the thickness of a scroll bar,
// the height of a combo box, the width of a segmented control. Origins move with the window in
// each case.
TEST(StretchWindowRescaleKinds, ScrollBarsCombosAndSegmentsKeepTheirFixedSide)
{
    StretchWindow window(400, 200);
    // A QScrollBar is vertical unless told otherwise, so this one needs no orientation.
    auto* upright = place<QScrollBar>(window, QRect(380, 0, 15, 150));
    auto* flat = place<QScrollBar>(window, QRect(0, 180, 150, 15));
    flat->setOrientation(Qt::Horizontal);
    auto* popup = place<QComboBox>(window, QRect(10, 10, 100, 22), 11);
    auto* segments = place<QTabBar>(window, QRect(10, 100, 120, 24));
    // Both tab bars are of the same class, and this property alone makes one a segmented control.
    // It is set before Event_Open, while the window has yet to record the bar.
    segments->setProperty(StretchPDS::kSegmentedControlProperty, true);
    auto* tabRow = place<QTabBar>(window, QRect(200, 100, 120, 24));
    window.Event_Open();
    resizeTo(window, 800, 400);
    EXPECT_EQ(upright->geometry(), QRect(760, 0, 15, 300));
    EXPECT_EQ(flat->geometry(), QRect(0, 360, 300, 15));
    EXPECT_EQ(popup->geometry(), QRect(20, 20, 200, 22));
    EXPECT_NEAR(popup->font().pointSizeF(), 11, 1e-4);
    EXPECT_EQ(segments->geometry(), QRect(20, 200, 120, 48));
    // A tab panel's row of tabs is no segmented control: it scales across too.
    EXPECT_EQ(tabRow->geometry(), QRect(400, 200, 240, 48));
}

TEST(StretchWindowRescaleKinds, ControlsInsideAPaintedGroupBoxFollowTheWindow)
{
    StretchWindow window(400, 200);
    auto* box = place<CustomGroupBox>(window, QRect(20, 20, 300, 150));
    // Built directly and not through place, because its parent must be the group box. Its geometry
    // is relative to the box, so it doubles by itself: 10, 30 becomes 20, 60.
    auto* field = new QLineEdit(box);
    field->setGeometry(QRect(10, 30, 100, 20));
    window.Event_Open();
    resizeTo(window, 800, 400);
    EXPECT_EQ(box->geometry(), QRect(40, 40, 600, 300));
    EXPECT_EQ(field->geometry(), QRect(20, 60, 200, 40));
}

// The designs put controls on canvases and page panels too: they scale with
// the window like those of a plain panel.
TEST(StretchWindowRescaleKinds, ControlsOnCanvasesAndMarkedHoldersFollowTheWindow)
{
    StretchWindow window(400, 200);
    auto* canvas = place<StretchPDS::PaintedCanvas>(window, QRect(20, 20, 300, 150));
    auto* onCanvas = new QLabel(QStringLiteral("$150,000"), canvas);
    onCanvas->setGeometry(QRect(10, 30, 100, 20));
    auto* holder = new StretchPDS::PaintedCanvas(canvas);
    holder->setGeometry(QRect(0, 60, 150, 80));
    auto* page = new ScalableProbe(holder);
    // Marks the page as a holder before the window is opened, so that the field on it is recorded
    // along with the rest. The field sits three levels deep: canvas, holder, page.
    StretchPDS::setHoldsControls(page);
    page->setGeometry(QRect(0, 0, 150, 80));
    auto* onPage = new QLineEdit(page);
    onPage->setGeometry(QRect(5, 5, 60, 20));
    window.Event_Open();
    resizeTo(window, 800, 400);
    EXPECT_EQ(onCanvas->geometry(), QRect(20, 60, 200, 40));
    EXPECT_EQ(holder->geometry(), QRect(0, 120, 300, 160));
    EXPECT_EQ(onPage->geometry(), QRect(10, 10, 120, 40));
}

// At 600 by 300 both factors are 1.5 and the probe gets 1.0 * 1.5. At 80 by 40 they are 0.2, which
// the floor raises to 0.3.
TEST(StretchWindowRescaleKinds, ScalableControlGetsBaseTimesTextFactorWithAFloor)
{
    StretchWindow window(400, 200);
    auto* probe = new ScalableProbe(&window);
    probe->setGeometry(10, 10, 100, 40);
    window.Event_Open();
    // For a scalable control the recorded text size is the scale it reports while the window
    // opens.
    EXPECT_DOUBLE_EQ(*window.recordedTextSize(probe), 1.0);
    resizeTo(window, 600, 300);
    EXPECT_DOUBLE_EQ(probe->get_scale(), 1.5);
    resizeTo(window, 80, 40);
    EXPECT_DOUBLE_EQ(probe->get_scale(), 0.3);
}

TEST(StretchWindowRescaleKinds, ZeroTextSizeRecordsTheSystemFontSize)
{
    testing_support::SystemInfoGuard system;
    // Clears the size kept by earlier tests; otherwise the window would use that one and not ask
    // for the 13.6 set below.
    StretchWindow::setSystemFontSize(0);
    system.info->fontSize = 13.6;
    StretchWindow window(400, 200);
    auto* probe = new ScalableProbe(&window);
    probe->setScale(0);
    window.Event_Open();
    // The fraction is cut, not rounded: 13.6 becomes 13.
    EXPECT_DOUBLE_EQ(*window.recordedTextSize(probe), 13.0);
    StretchWindow::setSystemFontSize(0);
}

// A 0 recorded while the system's size is not known yet is replaced once it
// is, when the next control is recorded.
TEST(StretchWindowRescaleKinds, ZeroTextSizeRecordedBeforeTheSystemSizeIsKnownIsReplacedLater)
{
    testing_support::SystemInfoGuard system;
    StretchWindow::setSystemFontSize(0);
    system.info->fontSize = 0;
    StretchWindow window(400, 200);
    auto* early = new ScalableProbe(&window);
    early->setScale(0);
    window.Event_Open();
    EXPECT_DOUBLE_EQ(*window.recordedTextSize(early), 0.0);
    system.info->fontSize = 12.2;
    auto* later = new ScalableProbe(&window);
    later->setScale(2);
    // Records the new control, and this is the moment at which the earlier 0 is filled in. The
    // system's 12.2 becomes 12, while the 2 of the later control is kept because it is not 0.
    window.Stretch_ReloadControls(false, false);
    EXPECT_DOUBLE_EQ(*window.recordedTextSize(early), 12.0);
    EXPECT_DOUBLE_EQ(*window.recordedTextSize(later), 2.0);
    StretchWindow::setSystemFontSize(0);
}

// The design fonts are given in pixels: a rescale at the design size gives
// them back unchanged, and a larger window grows them.
TEST(StretchWindowRescaleKinds, PixelFontsKeepTheirDesignSize)
{
    StretchWindow window(400, 200);
    auto* label = new QLabel(QStringLiteral("Spouse First Name:"), &window);
    label->setGeometry(10, 10, 113, 20);
    QFont pixels = label->font();
    pixels.setPixelSize(11);
    label->setFont(pixels);
    window.Event_Open();
    // The window still has its design size, so this pass uses factor 1 and must not change the
    // font merely by writing it back.
    window.Stretch_ResizeControls();
    // QFontInfo tells the pixel size really used. QFont::pixelSize would answer -1 if the rescale
    // had set the font in points.
    EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 11);
    resizeTo(window, 800, 400);
    EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 22);
}

// The second call must come from the kept value, which is why the query count stays at 1. A size
// set by hand is used without a query, and 0 makes the next call ask again.
TEST(StretchWindowRescaleKinds, SystemFontSizeIsAskedOnceAndCanBeReset)
{
    testing_support::SystemInfoGuard system;
    StretchWindow::setSystemFontSize(0);
    EXPECT_EQ(StretchWindow::SystemFontSize(), 13);
    EXPECT_EQ(StretchWindow::SystemFontSize(), 13);
    EXPECT_EQ(system.info->fontQueries, 1);
    StretchWindow::setSystemFontSize(12);
    EXPECT_EQ(StretchWindow::SystemFontSize(), 12);
    EXPECT_EQ(system.info->fontQueries, 1);
    StretchWindow::setSystemFontSize(0);
}

TEST(StretchWindowRecords, PauseHoldsTheControlsAndItsEndRescalesOnce)
{
    StretchWindow window(400, 200);
    auto* field = place<QLineEdit>(window, QRect(10, 20, 100, 22));
    window.Event_Open();
    window.setStretch_Paused(true);
    resizeTo(window, 800, 400);
    EXPECT_EQ(field->geometry(), QRect(10, 20, 100, 22));
    // Ending the pause rescales by itself; no call to Stretch_ResizeControls stands between this
    // line and the check.
    window.setStretch_Paused(false);
    EXPECT_EQ(field->geometry(), QRect(20, 40, 200, 44));
}

TEST(StretchWindowRecords, ControlCreatedAfterRecordingIsLeftAlone)
{
    StretchWindow window(400, 200);
    window.Event_Open();
    auto* late = place<QLineEdit>(window, QRect(10, 20, 100, 22));
    resizeTo(window, 800, 400);
    EXPECT_EQ(late->geometry(), QRect(10, 20, 100, 22));
}

TEST(StretchWindowRecords, ResizedBeforeOpeningRecordsTheDesignBoundsOnce)
{
    StretchWindow window(400, 200);
    auto* field = place<QLineEdit>(window, QRect(10, 20, 100, 22));
    resizeTo(window, 800, 400); // records at the design bounds, then scales
    window.Event_Open(); // must not record the scaled bounds as design
    EXPECT_EQ(*window.designRect(field), QRect(10, 20, 100, 22));
    // Back at the design size the factor is 1, so the original bounds return exactly if the first
    // record was kept. A record taken at 800 by 400 would have left the field elsewhere.
    resizeTo(window, 400, 200);
    EXPECT_EQ(field->geometry(), QRect(10, 20, 100, 22));
}

// What the controls' own Open events place is the design, also when the
// window is resized before it opens (as a window is when it is first shown).
TEST(StretchWindowRecords, TheControlsOpenBeforeTheFirstRecording)
{
    // Moves its field from the OpenControls hook, so the recorded rectangle tells whether the hook
    // ran before or after the recording.
    class OpeningWindow : public StretchWindow
    {
    public:
        using StretchWindow::StretchWindow;
        QLineEdit* field = nullptr;
        int opened = 0;

    protected:
        void OpenControls() override
        {
            ++opened;
            field->setGeometry(0, 0, 200, 22);
        }
    };
    OpeningWindow window(400, 200);
    window.field = place<QLineEdit>(window, QRect(10, 20, 100, 22));
    resizeTo(window, 800, 400);
    window.Event_Open();
    // The early rescale has already run the hook, and Event_Open must not run it a second time.
    EXPECT_EQ(window.opened, 1);
    EXPECT_EQ(*window.designRect(window.field), QRect(0, 0, 200, 22));
    EXPECT_EQ(window.field->geometry(), QRect(0, 0, 400, 44));
}

// A reload turns present bounds back into design bounds by multiplying with design size over
// window size, here 600 / 800 across. An origin within 2 of its record keeps the record, so
// rounding does not make the design creep.
TEST(StretchWindowRecords, ReloadKeepsCloseOriginsAndFollowsDriftedOnes)
{
    StretchWindow window(600, 400);
    auto* field = place<QLineEdit>(window, QRect(100, 100, 80, 20));
    window.Event_Open();
    window.resize(800, 400); // rx = 0.75, ry = 1
    // 136 * 0.75 = 102 lies close to the recorded 100, so the old origin stays. The size also
    // changes here, yet the record keeps 80 by 20, because this reload does not take sizes.
    field->setGeometry(136, 100, 120, 30);
    window.Stretch_ReloadControls(false, false);
    EXPECT_EQ(*window.designRect(field), QRect(100, 100, 80, 20)); // 102 is within 2 of 100
    // 140 * 0.75 = 105 is 5 away from 100, so the origin is replaced.
    field->setGeometry(140, 100, 120, 30);
    window.Stretch_ReloadControls(false, false);
    EXPECT_EQ(*window.designRect(field), QRect(105, 100, 80, 20));
    window.resize(800, 533); // ry = 0.75 as well
    window.Stretch_ReloadControls(false, true);
    // With the second argument true the size is taken as well: 120 * 0.75 = 90, and 30 * 400 / 533
    // is about 22.5, cut to 22.
    EXPECT_EQ(window.designRect(field)->size(), QSize(90, 22));
}

// The third check swaps the arguments of the second, so the sign of the difference must not count.
TEST(StretchWindowRecords, CloseEnoughIsADifferenceBelowThree)
{
    EXPECT_TRUE(StretchWindow::Stretch_closeEnough(10, 12));
    EXPECT_FALSE(StretchWindow::Stretch_closeEnough(10, 13));
    EXPECT_FALSE(StretchWindow::Stretch_closeEnough(13, 10));
}

// Each setter replaces one side of the recorded rectangle and leaves the other three. The doubled
// window then gives 8 * 2 = 16 and 300 * 2 = 600.
TEST(StretchWindowDesignSetters, LeftAndWidthChangeOneRecordAndApplyAtTheNextRescale)
{
    StretchWindow window(400, 200);
    auto* field = place<QLineEdit>(window, QRect(10, 20, 100, 22));
    window.Event_Open();
    StretchPDS::Stretch_Left(field, 8);
    StretchPDS::Stretch_Width(field, 300);
    EXPECT_EQ(field->geometry(), QRect(10, 20, 100, 22)); // nothing moves yet
    EXPECT_EQ(*window.designRect(field), QRect(8, 20, 300, 22));
    resizeTo(window, 800, 400);
    EXPECT_EQ(field->geometry(), QRect(16, 40, 600, 44));
}

TEST(StretchWindowDesignSetters, OrdinaryWindowAndUnopenedWindowChangeNothing)
{
    QWidget plain;
    auto* onPlain = new QLineEdit(&plain);
    onPlain->setGeometry(1, 2, 3, 4);
    StretchPDS::Stretch_Left(onPlain, 50);
    EXPECT_EQ(onPlain->geometry(), QRect(1, 2, 3, 4));

    testing_support::LogCapture log;
    StretchWindow unopened(400, 200);
    auto* field = place<QLineEdit>(unopened, QRect(10, 20, 100, 22));
    // The window has not been opened, so there is no record to change. The setter ends with a log
    // line and no exception reaches the caller.
    StretchPDS::Stretch_Width(field, 50);
    EXPECT_FALSE(unopened.designRect(field));
    ASSERT_FALSE(log.lines.isEmpty());
    EXPECT_TRUE(log.lines.last().endsWith(QLatin1String("Exception in StretchPDS.Stretch_Width")));
}

TEST(StretchWindowDesignSetters, ControlWithoutTextRecordStillMovesAndDoesNotStopTheRest)
{
    StretchWindow window(400, 200);
    window.Event_Open();
    // Added after the recording and given only a design rectangle.
    auto* first = place<QLineEdit>(window, QRect(10, 20, 100, 22));
    auto* second = place<QLabel>(window, QRect(10, 60, 100, 20));
    // Left is set to the value it already has, which makes a design rectangle for the late control
    // without moving it. The other sides come from its present bounds.
    StretchPDS::Stretch_Left(first, 10);
    StretchPDS::Stretch_Left(second, 10);
    resizeTo(window, 800, 400);
    EXPECT_EQ(first->geometry(), QRect(20, 40, 200, 44));
    EXPECT_EQ(second->geometry(), QRect(20, 120, 200, 40));
    // No text size was recorded, so the font stays at 13 although the bounds double. The label set
    // up second shows that the pass went on after this control.
    EXPECT_NEAR(first->font().pointSizeF(), 13, 1e-4);
}

TEST(StretchWindowFailures, ARescaleFailureIsLoggedAndEndsThatPassOnly)
{
    testing_support::LogCapture log;
    StretchWindow window(400, 200);
    auto* probe = new ScalableProbe(&window);
    probe->setGeometry(10, 10, 100, 40);
    window.Event_Open();
    probe->failOnScale = true;
    EXPECT_NO_THROW(resizeTo(window, 800, 400));
    // The bounds are untouched too, so the text factor is handed over before the control is moved.
    EXPECT_EQ(probe->geometry(), QRect(10, 10, 100, 40));
    ASSERT_FALSE(log.lines.isEmpty());
    // The message and the "Exception in" text are joined without a separator. The comparison looks
    // at the end of the line, so whatever precedes the message does not matter.
    EXPECT_TRUE(log.lines.last().endsWith(
        QLatin1String("cannot scaleException in StretchPDS.StretchWindow.Stretch_ResizeControls")));
    probe->failOnScale = false;
    // The same window rescales normally once the control accepts its scale, so the failure has
    // left nothing behind that blocks later passes.
    window.Stretch_ResizeControls();
    EXPECT_EQ(probe->geometry(), QRect(20, 20, 200, 80));
}

// A design size of 0 by 0 would make the factor 800 / 0. The controls keep their bounds instead,
// and the test would show an infinite or garbage size otherwise.
TEST(StretchWindowFailures, ZeroReferenceSizeIsNeverDividedBy)
{
    StretchWindow window(0, 0);
    auto* field = place<QLineEdit>(window, QRect(10, 20, 100, 22));
    window.Event_Open();
    resizeTo(window, 800, 400);
    EXPECT_EQ(field->geometry(), QRect(10, 20, 100, 22));
}

} // namespace
