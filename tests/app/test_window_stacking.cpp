// The program's windows under a real window manager (openbox on an X server
// of the test program's own): which window the user sees in front, whatever
// the user does to the windows meanwhile. A window of the program floats
// over the program's own windows only: another program's window activated
// comes in front of it. Each window stands on the window it came from: above
// it when the user keeps that window on top of the others, opened over it,
// minimized and restored with it. Nothing the user must answer is ever
// beneath a window it blocks, and windows come back in the order the user
// left them.

#include "print_reports_fixture.h"

#include "app/PrintCommands.h"
#include "reports/frmPrint.h"
#include "support/ModalUser.h"
#include "support/OwnDesktop.h"
#include "ui/common/msgbox/UiPresenter.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/editors/frmPrefs.h"

#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <string>

using namespace print_testing;

namespace {

using testing_support::OwnDesktop;

class WindowStackingTest : public PrintReportsTest
{
protected:
    void SetUp() override
    {
        if (!desktop.skipReason().isEmpty())
            GTEST_SKIP() << desktop.skipReason().toStdString();
        ASSERT_TRUE(desktop.running()) << desktop.problem().toStdString();
        PrintReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        worksheet = mainWindow();
        worksheet->show();
        ASSERT_TRUE(desktop.waitUntil([this] { return desktop.shown(OwnDesktop::of(*worksheet)); }))
            << desktop.describe();
    }
    void TearDown() override
    {
        utility::setWindowRunner(nullptr);
        utility::setModalRunner(nullptr);
        for (const xcb_window_t window : others)
            desktop.close(window);
        PrintReportsTest::TearDown();
    }

    // A Print Preview the main window's Print Income Graph opens, once the
    // window manager shows it.
    winReport& openPreview()
    {
        const std::vector<winReport*> before = reportWindows();
        {
            const utility::CommandWindowScope command(worksheet);
            EXPECT_TRUE(PrintCommands::printIncomeGraphReport());
        }
        std::vector<winReport*> opened = reportWindows();
        std::erase_if(
            opened, [&before](winReport* w) { return std::find(before.begin(), before.end(), w) != before.end(); });
        EXPECT_EQ(opened.size(), 1u);
        winReport& preview = *opened.front();
        // The preview brings itself to the front as it opens: the program asks
        // the window manager to activate it once it learns that it is mapped,
        // in its own time. The user's next step comes after that, or the
        // request would undo it (bring this preview back over one the user
        // has brought to the front, restore it once minimized).
        EXPECT_TRUE(desktop.waitUntil([&] {
            return desktop.shown(OwnDesktop::of(preview)) && preview.isActiveWindow();
        })) << desktop.describe();
        EXPECT_TRUE(desktop.settle());
        return preview;
    }

    // A box of a command of the main window, the Print Preview open; `whileShown`
    // sees it while it waits for its answer, then it is answered.
    void boxOfTheMainWindow(const std::function<void(QMessageBox&)>& whileShown)
    {
        bool seen = false;
        testing_support::ModalUser<QMessageBox> user([&](QMessageBox& box) {
            seen = true;
            if (desktop.waitUntil([&] { return desktop.managed(OwnDesktop::of(box)); }))
                whileShown(box);
            else
                ADD_FAILURE() << "the box never came up: " << desktop.describe();
            box.accept();
        });
        {
            const utility::CommandWindowScope command(worksheet);
            UiPresenter().alert(QStringLiteral("The spreadsheet could not be saved."));
        }
        EXPECT_TRUE(seen);
        desktop.settle();
    }

    // The window's frame as the window manager shows it: the X server's
    // account, which the toolkit's record of a frame may lag behind.
    QRect frameOf(QWidget& window) { return desktop.frameOnScreen(OwnDesktop::of(window)); }

    // The dialogs of the main window's menus, each checked as the window
    // manager shows it: open over the main window (their centres 40 pixels
    // apart at most), in front of it. Gives their titles, in the order they opened.
    QString openTheMenusDialogs()
    {
        const QRect main = frameOf(*worksheet);
        QStringList seen;
        const auto over = [&](QWidget& window) {
            seen << window.windowTitle();
            SCOPED_TRACE(window.windowTitle().toStdString());
            ASSERT_TRUE(desktop.waitUntil([&] { return desktop.managed(OwnDesktop::of(window)); }))
                << desktop.describe();
            ASSERT_TRUE(desktop.settle());
            const QRect frame = frameOf(window);
            EXPECT_LE((frame.center() - main.center()).manhattanLength(), 40)
                << "opened at " << frame.x() << "," << frame.y() << " (" << frame.width() << "x" << frame.height()
                << "), the main window at " << main.x() << "," << main.y() << " (" << main.width() << "x"
                << main.height() << ")";
            EXPECT_TRUE(inFront(window, *worksheet));
        };
        utility::setModalRunner([&](QDialog& dialog) {
            dialog.show();
            over(dialog);
            dialog.hide();
        });
        utility::setWindowRunner([&](QWidget& window) {
            if (!window.isVisible())
                window.show();
            over(window);
            window.hide();
        });
        {
            const utility::CommandWindowScope command(worksheet);
            frmPrefs::showModalFromMenu();
            frmPrint::showModal();
            worksheet->_mnuCurrentClient_Action();
            frmAbout::showFromMenu();
        }
        over(frmAbout::instance());
        frmAbout::instance().close();
        utility::setModalRunner(nullptr);
        utility::setWindowRunner(nullptr);
        return seen.join(QStringLiteral(" | "));
    }

    // Whether the window manager shows `upper` above `lower`, both on screen.
    ::testing::AssertionResult inFront(QWidget& upper, QWidget& lower)
    {
        const xcb_window_t u = OwnDesktop::of(upper);
        const xcb_window_t l = OwnDesktop::of(lower);
        if (desktop.shown(u) && desktop.shown(l) && desktop.above(u, l))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "\"" << desktop.name(u) << "\" is not in front of \"" << desktop.name(l) << "\": " << desktop.describe();
    }

    OwnDesktop& desktop = OwnDesktop::instance();
    frmWorksheet2011* worksheet = nullptr;
    std::vector<xcb_window_t> others;
};

// Another program's window (a clock, the spreadsheet the user compares the
// figures with) activated while the Print Preview is open comes in front of
// it: the preview floats over the program's own windows only.
TEST_F(WindowStackingTest, AnotherProgramsWindowActivatedComesInFrontOfThePrintPreview)
{
    winReport& preview = openPreview();
    const xcb_window_t clock = desktop.otherProgramsWindow("Clock");
    others.push_back(clock);
    ASSERT_TRUE(desktop.waitUntil([&] { return desktop.managed(clock); }));

    desktop.activate(clock);
    ASSERT_TRUE(desktop.settle());

    EXPECT_TRUE(desktop.above(clock, OwnDesktop::of(preview))) << desktop.describe();
    EXPECT_TRUE(desktop.above(clock, OwnDesktop::of(*worksheet))) << desktop.describe();
    EXPECT_FALSE(desktop.hasState(OwnDesktop::of(preview), "_NET_WM_STATE_ABOVE"));
    // The preview still floats over the main window it came from.
    EXPECT_TRUE(inFront(preview, *worksheet));
}

// The main window kept on top of the others by the user (the window menu's
// "Always on top"): each data window its buttons open, and About, open above
// it where they can be used, not hidden beneath it.
TEST_F(WindowStackingTest, TheWindowsOfAMainWindowKeptOnTopOpenAboveIt)
{
    desktop.keepOnTop(OwnDesktop::of(*worksheet));
    ASSERT_TRUE(desktop.waitUntil([&] { return desktop.hasState(OwnDesktop::of(*worksheet), "_NET_WM_STATE_ABOVE"); }));

    QStringList opened;
    utility::setWindowRunner([&](QWidget& window) {
        opened << window.windowTitle();
        SCOPED_TRACE(window.windowTitle().toStdString());
        ASSERT_TRUE(desktop.waitUntil([&] { return desktop.managed(OwnDesktop::of(window)); })) << desktop.describe();
        ASSERT_TRUE(desktop.settle());
        EXPECT_TRUE(inFront(window, *worksheet));
    });
    for (const auto openWindow : { &frmWorksheet2011::cmdInvest_Action,
             &frmWorksheet2011::cmdCash_Action,
             &frmWorksheet2011::cmdExpenses_Action,
             &frmWorksheet2011::cmdLiabilities_Action }) {
        frmWorksheet2011& window = *worksheet;
        const utility::CommandWindowScope command(&window);
        (window.*openWindow)(nullptr);
    }
    utility::setWindowRunner(nullptr);
    EXPECT_EQ(
        opened.join(" | ").toStdString(), "Assets & Investments | Cash Infusions | Special Expenses | Liabilities");

    {
        const utility::CommandWindowScope command(worksheet);
        frmAbout::showFromMenu();
    }
    frmAbout& about = frmAbout::instance();
    ASSERT_TRUE(desktop.waitUntil([&] { return desktop.managed(OwnDesktop::of(about)); })) << desktop.describe();
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(inFront(about, *worksheet));
    about.close();
}

// The main window at the bottom right of the screen: the dialogs of its
// menus open over it, not at the screen's centre.
TEST_F(WindowStackingTest, TheMainWindowsDialogsOpenOverIt)
{
    const QRect screen = worksheet->screen()->availableGeometry();
    const QSize outer = frameOf(*worksheet).size();
    worksheet->move(screen.right() - outer.width() - 8, screen.bottom() - outer.height() - 8);
    ASSERT_TRUE(desktop.settle());
    const QPoint centre = frameOf(*worksheet).center();
    ASSERT_GT((centre - screen.center()).manhattanLength(), 200);

    EXPECT_EQ(openTheMenusDialogs().toStdString(),
        "Default Open/Save Location | Print Settings | Client Information | About this Software");
}

// The window manager takes the main window into its frame in steps and the
// program is told of the window half-way, at the corner of a frame not yet
// sized; the frame is then finished around the window standing where it
// stood. The dialogs of its menus open over the main window as it stands.
TEST_F(WindowStackingTest, TheMainWindowsDialogsOpenOverItFramedInSteps)
{
    const QRect before = frameOf(*worksheet);
    ASSERT_TRUE(desktop.frameInSteps(OwnDesktop::of(*worksheet), [&](QPoint corner) {
        return worksheet->geometry().topLeft() == corner;
    })) << "the program was not told of the main window's place";
    ASSERT_TRUE(desktop.settle());
    ASSERT_EQ(frameOf(*worksheet), before);

    EXPECT_EQ(openTheMenusDialogs().toStdString(),
        "Default Open/Save Location | Print Settings | Client Information | About this Software");
}

// The Print Preview minimized (with the main window it stands on), a box of
// the main window shown, then the preview restored from the taskbar: the box
// is in front of the preview and the main window, where it can be answered.
TEST_F(WindowStackingTest, ABoxShownWhileThePreviewIsMinimizedIsInFrontOnceThePreviewIsRestored)
{
    winReport& preview = openPreview();
    desktop.minimize(OwnDesktop::of(preview));
    // Minimized as the program knows it too, as it is by the time the user gives the next command.
    ASSERT_TRUE(desktop.waitUntil([&] { return desktop.minimized(OwnDesktop::of(preview)) && preview.isMinimized(); }))
        << desktop.describe();

    boxOfTheMainWindow([&](QMessageBox& box) {
        ASSERT_TRUE(desktop.settle());
        EXPECT_TRUE(desktop.shown(OwnDesktop::of(box))) << "the box is not on screen: " << desktop.describe();
        desktop.activate(OwnDesktop::of(preview));
        ASSERT_TRUE(desktop.waitUntil([&] { return desktop.shown(OwnDesktop::of(preview)); })) << desktop.describe();
        ASSERT_TRUE(desktop.settle());
        EXPECT_TRUE(inFront(box, preview));
        EXPECT_TRUE(inFront(box, *worksheet));
    });
}

// The main window minimized while its box waits for an answer: the box and
// the Print Preview go with it, so that no window that takes no click stays
// on screen; restored, the box is in front of them again.
TEST_F(WindowStackingTest, TheMainWindowMinimizedWithItsBoxUpTakesTheBoxAndThePreviewAlong)
{
    winReport& preview = openPreview();
    boxOfTheMainWindow([&](QMessageBox& box) {
        ASSERT_TRUE(desktop.settle());
        ASSERT_TRUE(inFront(box, preview));
        desktop.minimize(OwnDesktop::of(*worksheet));
        ASSERT_TRUE(desktop.waitUntil([&] { return desktop.minimized(OwnDesktop::of(*worksheet)); }))
            << desktop.describe();
        ASSERT_TRUE(desktop.settle());
        EXPECT_TRUE(desktop.minimized(OwnDesktop::of(preview))) << desktop.describe();
        EXPECT_TRUE(desktop.minimized(OwnDesktop::of(box))) << desktop.describe();

        desktop.activate(OwnDesktop::of(*worksheet));
        ASSERT_TRUE(desktop.waitUntil([&] { return desktop.shown(OwnDesktop::of(*worksheet)); })) << desktop.describe();
        ASSERT_TRUE(desktop.settle());
        EXPECT_TRUE(inFront(box, preview));
        EXPECT_TRUE(inFront(preview, *worksheet));
    });
}

// Two Print Previews, the user having brought one or the other in front: a
// box of the main window shows in front of both, and once it is answered
// they are back in the order the user left them.
TEST_F(WindowStackingTest, TwoPreviewsAreBackInTheUsersOrderAfterABox)
{
    for (const int front : { 0, 1 }) {
        SCOPED_TRACE(front == 0 ? "the first preview in front" : "the second preview in front");
        winReport* previews[] = { &openPreview(), &openPreview() };
        winReport& inFrontOfAll = *previews[front];
        winReport& behind = *previews[1 - front];
        desktop.activate(OwnDesktop::of(inFrontOfAll));
        ASSERT_TRUE(desktop.waitUntil([&] {
            return desktop.above(OwnDesktop::of(inFrontOfAll), OwnDesktop::of(behind));
        })) << desktop.describe();

        boxOfTheMainWindow([&](QMessageBox& box) {
            ASSERT_TRUE(desktop.settle());
            EXPECT_TRUE(inFront(box, *previews[0]));
            EXPECT_TRUE(inFront(box, *previews[1]));
        });
        EXPECT_TRUE(inFront(inFrontOfAll, behind));
        EXPECT_TRUE(inFront(behind, *worksheet));
        for (winReport* preview : previews)
            preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
