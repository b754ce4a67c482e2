// A window placed over another stays within the screen's work area.

#include "ui/common/utility/WindowPlacement.h"

#include "ui/common/scaling/StretchWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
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

// Every window the program shows opens within the work area with its
// buttons in reach, whatever size it asks for (utility::keepWithinWorkArea,
// run for every window once the command tracking has started).
namespace {

// A dialog whose body cannot shrink, its buttons below it.
class TallDialog : public QDialog
{
public:
    explicit TallDialog(int bodyHeight)
    {
        auto* layout = new QVBoxLayout(this);
        auto* body = new QWidget;
        body->setMinimumSize(300, bodyHeight);
        layout->addWidget(body);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(buttons);
    }
    QDialogButtonBox* buttons;
};

// The program's rule for the windows of one test, as the command tracking
// runs it for every window (utility::trackCommandWindows), and for no later test.
class WorkAreaRule : public QObject
{
public:
    WorkAreaRule() { qApp->installEventFilter(this); }
    ~WorkAreaRule() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (receiver->isWidgetType() && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
            utility::keepWithinWorkArea(*static_cast<QWidget*>(receiver), *event);
        return false;
    }
};

bool within(const QRect& room, const QWidget& widget)
{
    return room.contains(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

} // namespace

TEST(WindowPlacement, EveryWindowOpensWithinTheWorkAreaWithItsButtonsInReach)
{
    const WorkAreaRule rule;
    const QRect room = workArea();

    // A window the user can resize, asking for more than the screen: it fits, frame and all.
    QWidget resizable;
    resizable.setMinimumSize(64, 64);
    resizable.setGeometry(room.left() + 20, room.top() + 30, room.width() + 24, room.height() + 57);
    resizable.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&resizable));
    EXPECT_TRUE(room.contains(resizable.frameGeometry())) << resizable.width() << "x" << resizable.height();

    // A scaling window of fixed size (a laid-out dialog): made smaller, its controls with it.
    StretchPDS::StretchWindow scaling(room.width() - 100, room.height() + 59);
    auto* ok = new QPushButton(QStringLiteral("OK"), &scaling);
    ok->setGeometry(room.width() - 200, room.height() + 20, 80, 24);
    scaling.setFixedSize(scaling.size());
    scaling.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scaling));
    EXPECT_TRUE(room.contains(scaling.frameGeometry())) << scaling.width() << "x" << scaling.height();
    EXPECT_TRUE(within(room, *ok));

    // A dialog that cannot become small enough keeps its buttons on the screen.
    TallDialog tall(room.height() + 100);
    tall.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tall));
    QApplication::processEvents();
    for (QAbstractButton* button : tall.buttons->buttons())
        EXPECT_TRUE(within(room, *button)) << tall.frameGeometry().y() << " " << tall.height();

    // A dialog that grows while shown (showing more of itself) is fitted again.
    TallDialog growing(100);
    growing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&growing));
    growing.move(room.left(), room.top() + room.height() / 2);
    QApplication::processEvents();
    growing.resize(growing.width(), room.height() - 80);
    QApplication::processEvents();
    EXPECT_TRUE(room.contains(growing.frameGeometry())) << growing.frameGeometry().y() << " " << growing.height();
    for (QAbstractButton* button : growing.buttons->buttons())
        EXPECT_TRUE(within(room, *button));
}

// A second window of a kind placed over the same window as the first (a
// second report over the main window) moves aside, so that the first shows.
TEST(WindowPlacement, ASecondWindowOfAKindOpensBesideTheFirst)
{
    const QRect room = workArea();
    QWidget under;
    under.resize(500, 400);
    under.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&under));
    under.move(room.center() - QPoint(250, 200));
    QDialog first;
    QDialog second;
    QWidget other; // of another kind: it may stand where it likes
    for (QWidget* w : { static_cast<QWidget*>(&first), static_cast<QWidget*>(&second), &other }) {
        w->resize(300, 200);
        utility::placeOver(*w, under);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    EXPECT_NE(first.frameGeometry().topLeft(), second.frameGeometry().topLeft());
    EXPECT_GT(second.frameGeometry().top(), first.frameGeometry().top());
    EXPECT_TRUE(room.contains(second.frameGeometry()));
    EXPECT_EQ(other.frameGeometry().topLeft(), first.frameGeometry().topLeft());
}
