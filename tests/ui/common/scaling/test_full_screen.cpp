/*
 * Drives the full-screen button through entering, leaving, a failing handler and painting. The
 * fixture puts two buttons on one shown scaling window, because the full-screen flag and the saved
 * bounds are static and shared between buttons. Entering pauses the window's scaling, raises the
 * "will" event before the flag changes and the "did" event before scaling resumes; leaving puts
 * the saved bounds back. That state outlives a test, so the fixture clears it on both sides, and
 * the tests without the fixture rely on the flag being false or set it themselves.
 */
#include "platform/Exceptions.h"
#include "ui/common/scaling/FullScreenButton.h"
#include "ui/common/scaling/StretchWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

using StretchPDS::StretchWindow;

namespace {

class FullScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the buttons are built, so that their tool tips and first toggle start
        // from the windowed state whatever ran before.
        FullScreenButton::isFullscreen = false;
        FullScreenButton::wasFullscreen = false;
        FullScreenButton::presizingBounds.reset();
        auto* bar = new QMenuBar;
        bar->addMenu(QStringLiteral("File"));
        window.setMenuBar(bar);
        field = new QLineEdit(&window);
        field->setGeometry(10, 10, 100, 22);
        first = new FullScreenButton(&window);
        first->setGeometry(370, 10, 18, 18);
        second = new FullScreenButton(&window);
        second->setGeometry(370, 40, 18, 18);
        window.move(50, 60);
        window.show();
    }
    void TearDown() override
    {
        window.hide();
        FullScreenButton::isFullscreen = false;
        FullScreenButton::wasFullscreen = false;
        FullScreenButton::presizingBounds.reset();
    }

    StretchWindow window { 400, 300 };
    // The window is the Qt parent of these three and deletes them, so the pointers are borrowed
    // and end with the fixture.
    QLineEdit* field = nullptr;
    FullScreenButton* first = nullptr;
    FullScreenButton* second = nullptr;
};

TEST_F(FullScreenTest, EnterAndLeaveWithEventsAroundAPausedWindow)
{
    EXPECT_EQ(first->toolTip(), QStringLiteral("Enter Fullscreen"));
    QStringList events;
    // At this point scaling is already paused but the flag still has its old value, so a handler
    // can tell that the change is yet to come.
    first->onWillEnterFullscreen = [&](FullScreenButton&) {
        events << QStringLiteral("will enter");
        EXPECT_TRUE(window.Stretch_Paused());
        EXPECT_FALSE(FullScreenButton::isFullscreen);
    };
    first->onDidEnterFullscreen = [&](FullScreenButton&) {
        events << QStringLiteral("did enter");
        EXPECT_TRUE(window.Stretch_Paused());
    };
    second->onWillExitFullscreen = [&](FullScreenButton&) { events << QStringLiteral("will exit"); };
    second->onDidExitFullscreen = [&](FullScreenButton&) { events << QStringLiteral("did exit"); };
    // Taken while the window is shown and windowed; both the saved bounds and the geometry after
    // leaving are compared with it.
    const QRect before = window.geometry();

    first->Event_MouseUp(-5, -5); // a release anywhere after a press toggles
    QApplication::processEvents(); // the platform applies the full-screen size
    EXPECT_TRUE(FullScreenButton::isFullscreen);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_TRUE(window.menuBar()->isHidden());
    EXPECT_FALSE(window.Stretch_Paused());
    EXPECT_EQ(first->toolTip(), QStringLiteral("Exit Fullscreen"));
    EXPECT_EQ(FullScreenButton::presizingBounds, before);
    // Resumed scaling placed the controls for the full-screen size.
    EXPECT_GT(field->width(), 100);

    second->Event_MouseUp(5, 5); // the other button leaves: the state is one for the program
    QApplication::processEvents();
    EXPECT_FALSE(FullScreenButton::isFullscreen);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_FALSE(window.menuBar()->isHidden());
    EXPECT_EQ(window.geometry(), before);
    EXPECT_EQ(field->geometry().size(), QSize(100, 22));
    EXPECT_EQ(second->toolTip(), QStringLiteral("Enter Fullscreen"));
    EXPECT_EQ(events, QStringList({ "will enter", "did enter", "will exit", "did exit" }));
}

TEST_F(FullScreenTest, AFailingHandlerLeavesTheWindowUnpausedAndUnchanged)
{
    const QRect before = window.geometry();
    // The exception comes out of the "will" handler, when scaling is already paused. The pause
    // must be undone on the way out, or the window would stop scaling its controls for good.
    first->onWillEnterFullscreen = [](FullScreenButton&) { throw RuntimeException(QStringLiteral("handler")); };
    EXPECT_THROW(first->DoEnterFullScreen(), RuntimeException);
    EXPECT_FALSE(FullScreenButton::isFullscreen);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_FALSE(window.menuBar()->isHidden());
    EXPECT_EQ(window.geometry(), before);
    EXPECT_FALSE(window.Stretch_Paused());
}

TEST_F(FullScreenTest, LeavingWithoutSavedBoundsDoesNothing)
{
    // Neither the flag nor the saved bounds are set here. Leaving must give up before it raises
    // its first event, so the count stays at 0.
    int events = 0;
    first->onWillExitFullscreen = [&](FullScreenButton&) { ++events; };
    const QRect before = window.geometry();
    first->doExitFullScreen();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(window.geometry(), before);
}

TEST_F(FullScreenTest, ALeftWindowIsPulledOntoTheFirstScreen)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // The saved bounds start 40 above the work area and are 100 taller than it. With a work area
    // from 0 to 800 they would be top -40 and height 900, and the window must come back at top 0
    // and height 800.
    FullScreenButton::presizingBounds = QRect(screen.left() + 10, screen.top() - 40, 300, screen.height() + 100);
    // Set by hand, so that leaving can be tested with chosen bounds and without entering first.
    FullScreenButton::isFullscreen = true;
    first->doExitFullScreen();
    EXPECT_EQ(window.geometry().top(), screen.top());
    EXPECT_EQ(window.geometry().height(), screen.height());
}

TEST(FullScreenButtonAlone, NeedsAScalingWindow)
{
    QWidget plain;
    // The plain widget owns the button but cannot scale. The exception must come before the flag
    // is set, since the flag is shared with later tests.
    auto* button = new FullScreenButton(&plain);
    EXPECT_THROW(button->DoEnterFullScreen(), TypeMismatchException);
    EXPECT_FALSE(FullScreenButton::isFullscreen);
}

TEST(FullScreenButtonAlone, GlyphBracketsAroundTheCentreOrInTheCorners)
{
    FullScreenButton button;
    button.resize(50, 50); // s = 0.2: brackets 10 to 20 from their origin
    // A new QImage has undefined pixels, so the background checks hold only if the paint handler
    // fills the whole area itself.
    auto paint = [&] {
        QImage image(50, 50, QImage::Format_ARGB32);
        QPainter g(&image);
        button.Event_Paint(g);
        return image;
    };
    // The glyph depends on the shared flag alone, so one button shows both forms. The brackets lie
    // 10 to 20 from the centre (25, 25) when windowed, which covers (6, 6) but not (3, 3), and 10
    // to 20 from the corners in full screen, which covers (18, 18) but not (6, 6).
    FullScreenButton::isFullscreen = false;
    QImage normal = paint();
    EXPECT_EQ(normal.pixel(25, 25), qRgb(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(normal.pixel(3, 3), qRgb(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(normal.pixel(6, 6), qRgb(0x11, 0x11, 0x11)); // the up-left bracket's corner, 20 from the centre
    FullScreenButton::isFullscreen = true;
    QImage full = paint();
    EXPECT_EQ(full.pixel(18, 18), qRgb(0x11, 0x11, 0x11)); // the top-left bracket, 10 to 20 in from the corner
    EXPECT_EQ(full.pixel(6, 6), qRgb(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(full.pixel(25, 25), qRgb(0xEE, 0xEE, 0xEE));
    FullScreenButton::isFullscreen = false;
}

} // namespace
