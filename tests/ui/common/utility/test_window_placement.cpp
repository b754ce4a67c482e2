// A window placed over another stays within the screen's work area.

#include "ui/common/utility/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where the window under sits (its frame's top-left corner, as a fraction of
// the room left beside it) and the size of the window placed over it: the
// placed window's frame lies within the work area where it fits, its title
// bar on the screen where it does not, and centred over the window under it
// where the screen leaves room for that.
TEST(WindowPlacement, AWindowPlacedOverAnotherKeepsItsFrameOnTheScreen)
{
    const QRect room = workArea();
    const struct
    {
        const char* where;
        double x;
        double y;
        QSize under;
        QSize placed;
    } cases[] = {
        { "top-left, larger than the window under", 0.0, 0.0, { 300, 200 }, { 500, 400 } },
        { "bottom-right, larger than the window under", 1.0, 1.0, { 300, 200 }, { 500, 400 } },
        { "middle, smaller", 0.5, 0.5, { 400, 300 }, { 200, 100 } },
        { "middle, larger than the screen", 0.5, 0.5, { 400, 300 }, room.size() + QSize(100, 100) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QWidget under;
        under.resize(c.under);
        under.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&under));
        const QSize underFramed = under.frameGeometry().size();
        under.move(room.left() + int(c.x * (room.width() - underFramed.width())),
            room.top() + int(c.y * (room.height() - underFramed.height())));
        QWidget placed;
        placed.resize(c.placed);

        utility::placeOver(placed, under);
        placed.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&placed));

        const QRect frame = placed.frameGeometry();
        EXPECT_GE(frame.left(), room.left());
        EXPECT_GE(frame.top(), room.top());
        if (frame.width() <= room.width() && frame.height() <= room.height()) {
            EXPECT_TRUE(room.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        }
        if (c.x == 0.5 && frame.width() <= room.width()) {
            EXPECT_LE((frame.center() - under.frameGeometry().center()).manhattanLength(), 2);
        }
    }
}

} // namespace
