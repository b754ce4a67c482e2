/*
 * Exercises the activity list and its rows, the binding of sockets to rows, and the default
 * window, using real widgets in a shown host. Item::create returns a row at once, but the row
 * joins ProcessItems only later, while events are processed, so tests that need it in the list go
 * through addRow() or waitFor. Some tests call a row directly with points in its own coordinates;
 * others use the list's event methods, where the scroll position decides which row is hit. The
 * default window is shared by the whole process, so the fixture deletes it after each test.
 */
#include "row_text_fixture.h"
#include "support/CommandFakes.h"
#include "support/Fakes.h"
#include "support/WaitFor.h"
#include "ui/net/activity/ActivityList.h"
#include "ui/net/activity/DefaultActivityWindow.h"
#include "ui/net/activity/SocketCoreExtension.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QToolTip>

#include <future>

using testing_support::waitFor;
using Item = ActivityViewer_ActivityListItem;
namespace Socket = ActivityViewer_SocketCoreExtension;

namespace {

// A list of the design size in a shown host window.
class ActivityListTest : public ::testing::Test
{
protected:
    ActivityListTest()
    {
        // A waiting row is 60 high, so two rows fit into 133 pixels and a third already needs
        // scrolling.
        host.resize(300, 133);
        list = new ActivityViewer_ActivityList(&host);
        list->setGeometry(0, 0, 300, 133);
        host.show();
    }
    ~ActivityListTest() override
    {
        // Asking exists() first keeps the clean-up from touching instance() in tests that never
        // had a default window.
        if (ActivityViewer_DefaultActivityWindow::exists())
            delete &ActivityViewer_DefaultActivityWindow::instance();
        testing_support::settle();
    }

    // A row that has joined the list.
    Item::Ptr addRow()
    {
        // Counting from the present size lets a test call this repeatedly. The returned pointer
        // shares ownership, so a test can still look at the row after the list has dropped it.
        const size_t before = list->ProcessItems.size();
        Item::Ptr row = Item::create(list);
        // EXPECT is used because a GoogleTest ASSERT returns without a value and does not compile
        // in a function that returns one.
        EXPECT_TRUE(waitFor([&] { return list->ProcessItems.size() == before + 1; }));
        return row;
    }

    testing_support::SeamGuard seams;
    testing_support::OpenerGuard open;
    QWidget host;
    ActivityViewer_ActivityList* list = nullptr;
};

TEST_F(ActivityListTest, HitAreasFollowTheRowsSize)
{
    // The 12-pixel areas are centred on the row: height 60 gives 30 - 6 = 24 and height 20 gives
    // 10 - 6 = 4. Height 45 gives 16.5, cut to 16 for the area, while the centre keeps its half
    // pixel.
    const struct
    {
        qint64 height;
        int top;
        double centreY;
    } cases[] = { { 60, 24, 30 }, { 20, 4, 10 }, { 45, 16, 22.5 } };
    Item::Ptr row = Item::create(list);
    row->setWidth(300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        row->setHeight(c.height);
        EXPECT_EQ(row->cancelRect(), QRect(285, c.top, 12, 12));
        // Cancel and reveal share one place, 15 pixels from the right edge; the state of the row
        // decides which of them a press means.
        EXPECT_EQ(row->revealRect(), QRect(285, c.top, 12, 12));
        EXPECT_EQ(row->pauseRect(), QRect(270, c.top, 12, 12));
        EXPECT_EQ(row->cancelButton.centre, QPointF(290, c.centreY));
        EXPECT_EQ(row->pauseButton.centre, QPointF(275, c.centreY));
        // Every edge of an area counts as inside.
        EXPECT_TRUE(row->MouseInCancel(285, c.top));
        // 285 + 12 = 297 still hits, though QRect(285, top, 12, 12).contains would stop at 296.
        // The hit test therefore has its own comparison, and 298 is the first miss.
        EXPECT_TRUE(row->MouseInCancel(297, c.top + 12));
        EXPECT_FALSE(row->MouseInCancel(298, c.top + 12));
        EXPECT_FALSE(row->MouseInCancel(290, c.top + 13));
        EXPECT_TRUE(row->MouseInPause(282, c.top + 6));
        EXPECT_FALSE(row->MouseInPause(283, c.top + 6));
    }
}

TEST_F(ActivityListTest, HoverRepaintsOnlyButtonsWhoseMarkChanged)
{
    Item::Ptr row = Item::create(list);
    row->setWidth(300);
    row->Running = true;
    row->setPauseable(true);
    int changes = 0;
    row->Changed.attach([&] { ++changes; });
    // x = 280 lies in the pause area, which runs from 270 to 282, so the pointer starts on that
    // button.
    row->HandleMouseMoved(280, 30);
    ASSERT_TRUE(row->mMouseinPause);
    changes = 0;
    row->HandleMouseMoved(291, 30);
    EXPECT_FALSE(row->mMouseinPause);
    EXPECT_TRUE(row->mMouseInCancel);
    EXPECT_TRUE(row->mMouseInReveal);
    // Moving from 280 to 291 leaves pause and enters both cancel and reveal. Three marks change,
    // and each raises Changed once.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(row->cancelButton.picture.pixelColor(11, 3), QColor(0x77, 0x77, 0x77));
    changes = 0;
    // One pixel further is still inside the same areas, so no mark changes and nothing may be
    // repainted.
    row->HandleMouseMoved(292, 30);
    EXPECT_EQ(changes, 0);
}

TEST_F(ActivityListTest, PressesPauseResumeCancelAndReveal)
{
    Item::Ptr row = Item::create(list);
    row->setWidth(300);
    row->Running = true;
    row->setPauseable(true);
    // The handlers note Running at the moment they are called, which fixes the order of steps:
    // Resume is raised before Running is set again, Cancel after it.
    QStringList events;
    row->PauseRequested.attach([&] { events << "Pause"; });
    row->ResumeRequested.attach([&] { events << QStringLiteral("Resume running=%1").arg(row->Running); });
    row->CancelRequested.attach([&] { events << QStringLiteral("Cancel running=%1").arg(row->Running); });
    row->HandleMouseDown(275, 30);
    EXPECT_TRUE(row->Paused());
    EXPECT_FALSE(row->Running);
    row->HandleMouseDown(275, 30);
    EXPECT_FALSE(row->Paused());
    EXPECT_TRUE(row->Running);
    // Leaves the row paused, so that the cancel presses below start from that state.
    row->HandleMouseDown(275, 30);
    // Cancel on a paused row resumes it first; a second cancel raises nothing.
    row->HandleMouseDown(290, 30);
    row->HandleMouseDown(290, 30);
    // The first two entries come from the first pair of presses and the second "Pause" from the
    // third press. The first press on cancel then adds both "Resume" and "Cancel", and the second
    // press adds nothing.
    EXPECT_EQ(events, (QStringList { "Pause", "Resume running=0", "Pause", "Resume running=0", "Cancel running=1" }));

    // Paused or resumed by its owner, without the mouse (a download cut short),
    // the row's button offers what a click on it does.
    Item::Ptr cut = Item::create(list);
    cut->setWidth(300);
    cut->Running = true;
    cut->setPauseable(true);
    const auto pictured = [&](const QImage& stencil) {
        // Compares the whole picture with a freshly rendered one, so it checks what the user sees
        // and not just the paused flag.
        return cut->pauseButton.picture == Item::RenderButton(stencil, cut->ButtonColor);
    };
    ASSERT_TRUE(pictured(Item::ActivityViewer_PauseButtonImage()));
    cut->setPaused(true);
    EXPECT_TRUE(pictured(Item::ActivityViewer_ResumeButtonImage()));
    cut->setPaused(false);
    EXPECT_TRUE(pictured(Item::ActivityViewer_PauseButtonImage()));

    // A waiting row offers no pause; a finished row with a file reveals it.
    Item::Ptr waiting = Item::create(list);
    waiting->setWidth(300);
    waiting->setPauseable(true);
    // Running was never set on this row. Being pauseable is not enough, so the press has no
    // effect.
    waiting->HandleMouseDown(275, 30);
    EXPECT_FALSE(waiting->Paused());
    Item::Ptr done = Item::create(list);
    done->setWidth(300);
    done->DoFinish(QStringLiteral("Finished"), QStringLiteral("/tmp/Downloads/Ambervale.pkg"));
    // A finished row is 20 high, so y = 10 is its middle, and x = 291 lies in the area that now
    // means reveal.
    done->HandleMouseDown(291, 10);
    EXPECT_EQ(open.opener->revealed, QStringList { "/tmp/Downloads/Ambervale.pkg" });
    EXPECT_TRUE(open.opener->files.isEmpty());
}

TEST_F(ActivityListTest, ProgressBarFitsTheButtonsBesideIt)
{
    // The bar starts at 15 in a 300-pixel row and ends 5 pixels before the leftmost button: 15 +
    // 250 = 265 before pause at 270, and 15 + 265 = 280 before cancel at 285. Without buttons it
    // ends at 285, which leaves the same margin of 15 on both sides.
    const struct
    {
        const char* name;
        bool pauseable;
        bool cancelable;
        int width;
    } cases[]
        = { { "pausable", true, true, 250 }, { "cancelable", false, true, 265 }, { "neither", false, false, 270 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Item::Ptr row = addRow();
        row->setPauseable(c.pauseable);
        row->setCancelable(c.cancelable);
        list->UpdateDisplay();
        ASSERT_TRUE(row->myProgressBar);
        EXPECT_EQ(row->myProgressBar->x(), 15);
        EXPECT_EQ(row->myProgressBar->width(), c.width);
        EXPECT_EQ(row->myProgressBar->y(), row->Top() + 20);
        // Empties the list, so the next case again has a single row at the top.
        list->ProcessItems.clear();
    }
}

TEST_F(ActivityListTest, ProgressReachesTheBar)
{
    Item::Ptr row = addRow();
    list->UpdateDisplay();
    QProgressBar* bar = row->myProgressBar;
    ASSERT_TRUE(bar);
    row->setProgress(0.5);
    // Created after the first UpdateDisplay, so the values set while the bar was made are not
    // recorded.
    QSignalSpy values(bar, &QProgressBar::valueChanged);
    list->UpdateDisplay();
    // The bar counts to 1000, so 0.5 means 500. It is set one step too far and then back, which
    // gives exactly these two signals, in this order.
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values.at(0).at(0).toInt(), 501);
    EXPECT_EQ(values.at(1).at(0).toInt(), 500);
    // The progress has not changed since the last update, so the bar must not be set again.
    list->UpdateDisplay();
    EXPECT_EQ(values.size(), 2);

    // Negative progress stands for an unknown amount. A QProgressBar whose minimum and maximum are
    // both 0 shows a busy indicator, and the next real progress has to restore the range of 1000.
    row->setProgress(-1);
    list->UpdateDisplay();
    EXPECT_EQ(bar->maximum(), 0);
    row->setProgress(0.25);
    list->UpdateDisplay();
    EXPECT_EQ(bar->maximum(), 1000);
    EXPECT_EQ(bar->value(), 250);
}

TEST_F(ActivityListTest, BarsOfRowsOutsideTheCanvasAreHidden)
{
    std::vector<Item::Ptr> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(addRow());
    // Four rows of 60 make 240 pixels, of which 133 are visible, so the scroller can move by 107.
    ASSERT_EQ(list->ProcessScroller()->maximum(), 240 - 133);
    // A row's top is its index * 60 minus the scroll value: 3 * 60 - 47 = 133 and 3 * 60 - 46 =
    // 134. A row that only touches the canvas, with its top at 133 or its bottom at 0, keeps its
    // bar; one pixel further hides it.
    const struct
    {
        int value;
        size_t row;
        qint64 top;
        bool shown;
    } cases[] = { { 47, 3, 133, true }, { 46, 3, 134, false }, { 60, 0, -60, true }, { 61, 0, -61, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        list->ProcessScroller()->setValue(c.value);
        EXPECT_EQ(rows[c.row]->Top(), c.top);
        // isVisibleTo asks whether the bar would show if the container does, so the result does
        // not depend on the state of the host window.
        EXPECT_EQ(rows[c.row]->myProgressBar->isVisibleTo(list->ViewContainer()), c.shown);
    }
}

TEST_F(ActivityListTest, WheelScrollsByItsSteps)
{
    for (int i = 0; i < 4; ++i)
        addRow();
    list->ProcessScroller()->setValue(10);
    const qint64 top = list->ProcessItems[1]->Top();
    // The last argument is added to the scroll value as it is: 10 + 3 = 13, then 13 - 6 = 7. The
    // rows move the opposite way, so the top drops by 3.
    EXPECT_TRUE(list->Event_MouseWheel(0, 0, 0, 3));
    EXPECT_EQ(list->ProcessScroller()->value(), 13);
    EXPECT_EQ(list->ProcessItems[1]->Top(), top - 3);
    EXPECT_TRUE(list->Event_MouseWheel(0, 0, 0, -6));
    EXPECT_EQ(list->ProcessScroller()->value(), 7);
}

TEST_F(ActivityListTest, HitTestAndEmptyList)
{
    // On an empty list a press is not handled, while the wheel still is.
    EXPECT_FALSE(list->Event_MouseDown(10, 10));
    EXPECT_TRUE(list->Event_MouseWheel(0, 0, 0, 3));
    addRow();
    addRow();
    // Scrolled to the start, the rows' tops are at 0 and 60, which the numbers below rely on.
    list->ProcessScroller()->setValue(0);
    // The shared edge at 60 goes to the upper row, because the search accepts a row's bottom edge
    // and takes the first match. 120 is the last hit of the second row, and 121 is below both.
    EXPECT_EQ(list->rowAt(5, 60), list->ProcessItems[0]);
    EXPECT_EQ(list->rowAt(5, 61), list->ProcessItems[1]);
    EXPECT_EQ(list->rowAt(5, 120), list->ProcessItems[1]);
    EXPECT_EQ(list->rowAt(5, 121), nullptr);
    EXPECT_EQ(list->rowAt(list->ViewContainer()->width(), 10), list->ProcessItems[0]);
    EXPECT_TRUE(list->Event_MouseDown(5, 30));
}

TEST_F(ActivityListTest, CleanUpRemovesDoneRowsAndRestripes)
{
    std::vector<Item::Ptr> rows { addRow(), addRow(), addRow() };
    // Finished and cancelled rows both count as done, so both are cleared below.
    rows[0]->DoFinish();
    rows[1]->DoCancel();
    // Lays the list out at once, so the checks do not have to wait for the update timer.
    list->DoScroll();
    EXPECT_FALSE(rows[0]->myProgressBar);
    EXPECT_FALSE(list->ClearListButton()->isHidden());
    // While there is something to clear, the button takes 15 pixels from the height of the canvas;
    // once the list is cleared, the canvas gets them back.
    EXPECT_EQ(list->ViewContainer()->height(), 133 - 15);
    list->ClearListAction();
    ASSERT_EQ(list->ProcessItems.size(), 1u);
    EXPECT_EQ(list->ProcessItems[0], rows[2]);
    // The colours alternate by position, starting with ItemBGColor2, so the remaining row takes
    // the colour of the first place.
    EXPECT_EQ(rows[2]->mBackColor(), list->ItemBGColor2());
    EXPECT_TRUE(list->ClearListButton()->isHidden());
    EXPECT_EQ(list->ViewContainer()->height(), 133);
    EXPECT_EQ(rows[0]->list(), nullptr); // released
    // Nothing left to clear: the button removes nothing.
    list->ClearListAction();
    EXPECT_EQ(list->ProcessItems.size(), 1u);
}

TEST_F(ActivityListTest, QueueUnderTheLimit)
{
    struct Owner
    {
        Item::Ptr row;
        int starts = 0;
    };
    const auto make = [&](bool ready) {
        auto owner = std::make_shared<Owner>();
        owner->row = Item::create(list);
        // The row keeps this handler and the owner keeps the row. Capturing a shared pointer would
        // close that circle and neither would ever be freed, so the handler holds a plain pointer.
        owner->row->Dequeue.attach([o = owner.get()] {
            ++o->starts;
            // Running is what makes a row take up a place under the limit, and the owner has to
            // set it when the list starts the row.
            o->row->Running = true;
        });
        owner->row->setReady(ready);
        return owner;
    };
    const auto joined = [&](size_t n) { return waitFor([&] { return list->ProcessItems.size() == n; }); };

    // No limit: every row starts as soon as it waits, ready or not.
    auto free1 = make(false);
    ASSERT_TRUE(joined(1));
    EXPECT_EQ(free1->starts, 1);
    EXPECT_FALSE(free1->row->Queued());
    // Takes the running row out of the list, so that it does not fill the single place allowed
    // next.
    list->ProcessItems.clear();

    list->ActivityLimit = 1;
    auto first = make(true);
    auto second = make(true);
    ASSERT_TRUE(joined(2));
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(second->starts, 0);
    EXPECT_EQ(second->row->ProgressLabel(), "Queued");
    // Finishing frees the only place, and the list then starts the next waiting row by itself
    // while events are processed.
    first->row->DoFinish();
    ASSERT_TRUE(waitFor([&] { return second->starts == 1; }));
    list->ProcessItems.clear();

    // A row that is not ready is passed over; it starts once it is ready.
    auto notReady = make(false);
    // The row that is not ready comes first on purpose: the list must look past it and give the
    // place to the second.
    auto ready = make(true);
    ASSERT_TRUE(joined(2));
    EXPECT_EQ(notReady->starts, 0);
    EXPECT_EQ(ready->starts, 1);
    // Pausing frees the place, but starts nothing by itself.
    ready->row->setPaused(true);
    EXPECT_EQ(notReady->starts, 0);
    // Becoming ready makes the list look for a start within this same call, so the next check
    // needs no waiting.
    notReady->row->setReady(true);
    EXPECT_EQ(notReady->starts, 1);
}

TEST_F(ActivityListTest, TwentyChangesGiveOneUpdate)
{
    Item::Ptr row = addRow();
    // Joining the list has already scheduled an update. It must run before the count is read, or
    // it would be added to the one under test.
    ASSERT_TRUE(waitFor([&] { return !list->UpdateTimer()->isActive(); }));
    const qint64 before = list->displayUpdates();
    // Each text differs from the one before, so there are twenty real changes. They must share one
    // run of the update timer.
    for (int i = 0; i < 20; ++i)
        row->setLabel(QStringLiteral("Downloading %1").arg(i));
    EXPECT_TRUE(list->UpdateTimer()->isActive());
    ASSERT_TRUE(waitFor([&] { return !list->UpdateTimer()->isActive(); }));
    EXPECT_EQ(list->displayUpdates(), before + 1);
}

TEST_F(ActivityListTest, ProgressTextKeepsTwoLinesAndGrowsARunningRow)
{
    Item::Ptr row = Item::create(list);
    row->setProgressLabel(QStringLiteral("one\ntwo\nthree"));
    // The text is cut after the second line break, and that break itself stays in the result.
    EXPECT_EQ(row->ProgressLabel(), "one\ntwo\n");
    EXPECT_EQ(row->height(), 60);
    row->Running = true;
    row->setProgressLabel(QStringLiteral("a"));
    // The heights are compared with each other and not with fixed numbers, because the height of a
    // line depends on the font.
    EXPECT_GT(row->height(), 45);
    const qint64 oneLine = row->height();
    row->setProgressLabel(QStringLiteral("a\nb"));
    EXPECT_GT(row->height(), oneLine);
    int changes = 0;
    row->Changed.attach([&] { ++changes; });
    // Setting the text a row already has must not raise Changed, or it would cause needless
    // updates.
    row->setProgressLabel(QStringLiteral("a\nb"));
    EXPECT_EQ(changes, 0);
}

TEST_F(ActivityListTest, DoneFormsAndTheFinishReport)
{
    QStringList finishes;
    list->ActivityFinished.attach(
        [&](ActivityViewer_ActivityList&, const Item::Ptr&, const QString& message, const QString& file) {
            finishes << message + "|" + file;
        });
    Item::Ptr row = addRow();
    // Both finishes happen before events are processed. The report waits until then, so only the
    // second message and file reach the handlers, and they do so once.
    row->DoFinish(QStringLiteral("first"), std::nullopt);
    row->DoFinish(QStringLiteral("second"), QStringLiteral("/tmp/x.pkg"));
    // The row shrinks at once, while its report is still pending.
    EXPECT_EQ(row->height(), 20);
    EXPECT_TRUE(finishes.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !row->finishPending(); }));
    EXPECT_EQ(finishes, QStringList { "second|/tmp/x.pkg" });
    // A double click on the finished row opens its file.
    list->ProcessScroller()->setValue(0);
    list->DoScroll();
    // The row is 20 high now, so 5 below its top is safely inside it.
    list->ViewContainer_DoubleClick(5, int(row->Top()) + 5);
    EXPECT_EQ(open.opener->files, QStringList { "/tmp/x.pkg" });
}

TEST_F(ActivityListTest, ClosingTheWindowRefusesWhileRowsWork)
{
    Item::Ptr waiting = addRow();
    Item::Ptr running = addRow();
    running->Running = true;
    Item::Ptr done = addRow();
    done->DoCancel();
    // True means that the close is refused because a row is running. The window is hidden all the
    // same, and the done row is cleared, which leaves the waiting and the running one.
    EXPECT_TRUE(list->ViewerCancelClose(&host, false));
    EXPECT_FALSE(host.isVisible());
    ASSERT_EQ(list->ProcessItems.size(), 2u);
    running->Running = false;
    // A row that only waits does not hold the window: with nothing running the close goes through
    // and the waiting row is dropped too.
    EXPECT_FALSE(list->ViewerCancelClose(&host, false));
    EXPECT_TRUE(list->ProcessItems.empty());
}

TEST_F(ActivityListTest, QuittingCancelsRunningRowsWithoutWaiting)
{
    list->CloseTimeout = 20;
    int cancelled = 0;
    list->ActivityCancelled.attach([&](ActivityViewer_ActivityList&, const Item::Ptr&) { ++cancelled; });
    std::vector<Item::Ptr> rows { addRow(), addRow() };
    int stops = 0;
    for (const Item::Ptr& row : rows) {
        row->Running = true;
        // An owner that stops its transfer when told to.
        row->CancelRequested.attach([&stops, r = row.get()] {
            ++stops;
            r->DoCancel();
        });
    }
    // A third row whose owner keeps it running no matter what.
    Item::Ptr stubborn = addRow();
    stubborn->Running = true;
    // Undoes the stop whenever it is asked to cancel, so the list can never get this row to end by
    // waiting.
    stubborn->CancelRequested.attach([r = stubborn.get()] { r->Running = true; });
    // The stubborn row would hold the quit for CloseTimeout (20 s) if the
    // list waited for it; it is cancelled and dropped at once instead.
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(list->ViewerCancelClose(&host, true));
    // Half of the 20 seconds: enough room for a slow machine, yet too little if the list waited
    // for the row.
    EXPECT_LT(elapsed.elapsed(), 10000);
    EXPECT_EQ(stubborn->ProgressLabel(), "Cancelled");
    EXPECT_EQ(stops, 2);
    // The list reports the stubborn row as cancelled too, while only the two cooperative owners
    // counted a stop.
    EXPECT_EQ(cancelled, 3);
    EXPECT_TRUE(list->ProcessItems.empty());
}

TEST_F(ActivityListTest, AppearanceSetters)
{
    std::vector<Item::Ptr> rows { addRow(), addRow(), addRow() };
    list->DoScroll();
    EXPECT_EQ(rows[0]->mBackColor(), list->ItemBGColor2());
    EXPECT_EQ(rows[1]->mBackColor(), list->ItemBGColor1());
    // Setting this colour swaps the stripes even when the value stays the same: row 0 had
    // ItemBGColor2 and now gets ItemBGColor1.
    list->setItemBGColor2(list->ItemBGColor2());
    EXPECT_EQ(rows[0]->mBackColor(), list->ItemBGColor1());
    EXPECT_EQ(rows[1]->mBackColor(), list->ItemBGColor2());
    // On rows already in the list only the label takes the new colour and the progress text stays
    // black. A row added afterwards has it in the progress text as well.
    list->setTextColor(Qt::red);
    EXPECT_EQ(rows[0]->mcProcessLabelText.fill, QColor(Qt::red));
    EXPECT_EQ(rows[0]->mcProcessProgressLabelText.fill, QColor(Qt::black));
    Item::Ptr later = addRow();
    EXPECT_EQ(later->mcProcessProgressLabelText.fill, QColor(Qt::red));
}

// ------------------------------------------------------------ socket binding

TEST_F(ActivityListTest, SocketBinding)
{
    // The binding accepts a plain QObject, so no network is needed here.
    QObject socket;
    ActivityViewer_ActivityList other(&host);
    Socket::ActivityList(&socket, list);
    const Item::Ptr row = Socket::ActivityViewer(&socket);
    // The row exists as soon as the socket is bound, before it has joined the list, which is why
    // the list's size is only waited for further down.
    ASSERT_TRUE(row);
    EXPECT_EQ(Socket::ActivityViewer(&socket), row);
    // A second list is ignored while the binding lasts.
    Socket::ActivityList(&socket, &other);
    EXPECT_EQ(Socket::ActivityViewer(&socket), row);
    EXPECT_EQ(row->list(), list);

    Socket::Label(&socket, QStringLiteral("Downloading x"));
    Socket::Progress(&socket, -1);
    Socket::ProgressText(&socket, QStringLiteral("Connecting"));
    Socket::Cancelable(&socket, true);
    EXPECT_EQ(row->Label(), "Downloading x");
    EXPECT_TRUE(row->Cancelable());
    EXPECT_FALSE(Socket::Canceled(&socket));
    ASSERT_TRUE(waitFor([&] { return list->ProcessItems.size() == 1; }));

    // Finish: an empty message shows "Finished"; the binding ends, the row stays.
    Socket::Finish(&socket, QString(), QString());
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    EXPECT_EQ(Socket::boundCount(), 0);

    // Ready(false) binds nothing.
    QObject quiet;
    Socket::Ready(&quiet, false);
    EXPECT_EQ(Socket::boundCount(), 0);
    EXPECT_FALSE(ActivityViewer_DefaultActivityWindow::exists());

    // After the finish, a new text binds the socket anew, to the default list.
    Socket::ProgressText(&socket, QStringLiteral("again"));
    // Checked before instance() is used below, so it is the new text that must have made the
    // window.
    ASSERT_TRUE(ActivityViewer_DefaultActivityWindow::exists());
    const Item::Ptr second = Socket::ActivityViewer(&socket);
    EXPECT_NE(second, row);
    EXPECT_EQ(second->list(), ActivityViewer_DefaultActivityWindow::instance().ActivityList1());
    // The first row no longer belongs to the socket, so the text "again" must not have reached it.
    EXPECT_EQ(row->ProgressLabel(), "Finished");

    // Cancel cancels and unbinds; a second cancel binds again and cancels the new row.
    Socket::Cancel(&socket);
    EXPECT_EQ(second->ProgressLabel(), "Cancelled");
    EXPECT_EQ(Socket::boundCount(), 0);
    // After the first cancel nothing is bound, so this call makes a new row and ends it at once.
    // The count is therefore 0 again.
    Socket::Cancel(&socket);
    EXPECT_EQ(Socket::boundCount(), 0);

    // Two sockets on one list: finishing one leaves the other bound.
    QObject a, b;
    Socket::ActivityList(&a, list);
    Socket::ActivityList(&b, list);
    Socket::Finish(&a, QStringLiteral("Error"), QString());
    EXPECT_EQ(Socket::boundCount(), 1);
    // Ends the remaining binding without a finish or a cancel, and leaves none behind for the next
    // test.
    Socket::Remove(&b);
    EXPECT_EQ(Socket::boundCount(), 0);
}

TEST_F(ActivityListTest, SocketCallsFromAnotherThreadAreRefused)
{
    QObject socket;
    std::string failure;
    std::thread worker([&] {
        try {
            Socket::Label(&socket, QStringLiteral("x"));
        } catch (const RuntimeException& e) {
            // Written in the worker and read only after join(), so the two threads never use the
            // string at the same time.
            failure = e.message().toStdString();
        }
    });
    worker.join();
    EXPECT_FALSE(failure.empty());
    // The refusal has to come before anything is made: neither a binding nor a window may be left
    // over from the wrong thread.
    EXPECT_EQ(Socket::boundCount(), 0);
    EXPECT_FALSE(ActivityViewer_DefaultActivityWindow::exists());
}

// ------------------------------------------------------------ default window

TEST_F(ActivityListTest, DefaultWindowIsMadeOnceAndRebuiltAfterItCloses)
{
    ActivityViewer_ActivityList& first = ActivityViewer_DefaultViewGetter::ActivityViewer_DefaultView();
    EXPECT_EQ(&ActivityViewer_DefaultViewGetter::ActivityViewer_DefaultView(), &first);
    auto& window = ActivityViewer_DefaultActivityWindow::instance();
    EXPECT_EQ(window.windowTitle(), "Activity");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(first.AutoClearList);

    // Refused off the user-interface thread, never waited on.
    auto answer = std::async(std::launch::async, [] {
        try {
            ActivityViewer_DefaultViewGetter::ActivityViewer_DefaultView();
            return false;
        } catch (const RuntimeException&) {
            return true;
        }
    });
    EXPECT_TRUE(answer.get());

    // Closed, it is gone; the next request builds a new window and list.
    QPointer<ActivityViewer_ActivityList> old(&first);
    window.close();
    testing_support::settle();
    // Closing only schedules the deletion, and deleteLater() may need an event loop that a test
    // does not run, so the pending deletions are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    ActivityViewer_ActivityList& fresh = ActivityViewer_DefaultViewGetter::ActivityViewer_DefaultView();
    EXPECT_TRUE(ActivityViewer_DefaultActivityWindow::instance().isVisible());
    EXPECT_NE(&fresh, nullptr);
}

TEST_F(ActivityListTest, DefaultWindowHidesWhenEmptiedAndShowsForANewRow)
{
    ActivityViewer_ActivityList& defaults = ActivityViewer_DefaultViewGetter::ActivityViewer_DefaultView();
    auto& window = ActivityViewer_DefaultActivityWindow::instance();
    QObject socket;
    // A null list means the default one, so this row goes into the default window.
    Socket::ActivityList(&socket, nullptr);
    ASSERT_TRUE(waitFor([&] { return defaults.ProcessItems.size() == 1; }));
    Socket::Finish(&socket, QString(), QStringLiteral("/tmp/file"));
    // The default list clears itself (AutoClearList), so its only row goes once it has finished,
    // and the empty window hides without being deleted.
    ASSERT_TRUE(waitFor([&] { return window.isHidden(); }));
    EXPECT_TRUE(defaults.ProcessItems.empty());

    QObject next;
    Socket::Label(&next, QStringLiteral("Downloading"));
    ASSERT_TRUE(waitFor([&] { return defaults.ProcessItems.size() == 1; }));
    EXPECT_TRUE(window.isVisible());
    // Unbinds the object before it goes out of scope.
    Socket::Remove(&next);
}

TEST_F(ActivityListTest, AFailedRowShowsItsWholeTextApartFromItsLabel)
{
    // The longest texts a download may end with: a path or an address has no bound.
    const QString longPath = QStringLiteral("/home/adviser/") + QStringLiteral("Client Downloads/").repeated(12);
    const QString failures[] = {
        QStringLiteral("The download was refused: its checksum does not match the one the update was published with. "
                       "It was deleted."),
        QStringLiteral("The download could not be moved to %1Ambervale-2026.2.dmg: No space left on device")
            .arg(longPath),
        QStringLiteral("The download was redirected to an address that is not secure (https): http://")
            + QStringLiteral("mirror").repeated(40) + QStringLiteral(".example/Ambervale.dmg"),
        QStringLiteral("Cancelled"),
    };
    // The first label fits at both widths; the second is too long for the narrow list and has to
    // be shortened there.
    const QString labels[] = { QStringLiteral("Downloading Bad.pkg"),
        QStringLiteral("Downloading Ambervale-2026.2-with-a-long-installer-name-for-the-adviser-edition.dmg") };
    for (const int width : { 300, 600 }) {
        host.resize(width, 133);
        // The list is in no layout, so it does not follow the host and has to be resized by hand.
        list->setGeometry(0, 0, width, 133);
        for (const QString& label : labels) {
            for (const QString& failure : failures) {
                SCOPED_TRACE(QStringLiteral("%1 wide: %2 / %3").arg(width).arg(label, failure).toStdString());
                Item::Ptr row = addRow();
                row->setLabel(label);
                row->DoFinish(failure, std::nullopt);
                // The final text and height count only once the finish is no longer pending, so
                // the texts are measured after that.
                ASSERT_TRUE(waitFor([&] { return !row->finishPending(); }));
                list->DoScroll();
                testing_support::settle();
                EXPECT_EQ(row->Width(), list->ViewContainer()->width());
                // Compared as a string and not as a flag, so a failure prints how many pixels
                // overlap or leave the row.
                EXPECT_EQ(RowTextCheck::problem(*row).toStdString(), "");
                // Hovering shows the whole text, and the whole label where it had to be shortened.
                QHelpEvent help(QEvent::ToolTip,
                    QPoint(20, int(row->Top()) + 5),
                    list->ViewContainer()->mapToGlobal(QPoint(20, int(row->Top()) + 5)));
                // Sent directly to the canvas, so the test does not depend on the pointer or on
                // the delay before a tool tip opens.
                QApplication::sendEvent(list->ViewContainer(), &help);
                EXPECT_TRUE(QToolTip::text().contains(failure)) << QToolTip::text().toStdString();
                // The length of 40 tells the long label from the short one; only the long label at
                // 300 pixels is certain to be cut.
                if (width == 300 && label.size() > 40) {
                    EXPECT_TRUE(QToolTip::text().contains(label)) << QToolTip::text().toStdString();
                }
                // Without this the next case could pass on the text of the tool tip still open.
                QToolTip::hideText();
                // Leaves the list empty, so the next case's row again starts at the top.
                list->ClearListAction();
                EXPECT_TRUE(list->ProcessItems.empty());
            }
        }
    }
}

} // namespace
