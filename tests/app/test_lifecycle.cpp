#include "app/AppMenuRefresh.h"
#include "app/Application.h"
#include "app/EventGuard.h"
#include "app/MenuBarRefresh.h"
#include "app/menus/RecoveryMenuItem.h"
#include "app/menus/basicMenuBar.h"
#include "app/menus/frmWorkSheet2011MenuBar.h"
#include "data/settings/App.h"
#include "net/ReportSenders.h"
#include "net/SubmissionResultJSONClass.h"
#include "support/ScalingFakes.h"
#include "support/StartupFakes.h"

#include <gtest/gtest.h>

#include <QDialog>

using testing_support::StartupHarness;

namespace {

// Starts the program once per test. A fatal gtest assertion cannot be used in a constructor, so
// the outcome is kept in `started` and each test asserts it before touching the main window.
class LifecycleTest : public ::testing::Test
{
protected:
    LifecycleTest()
    {
        h.writeMasterFiles("[Kex]\nTHEME = classic\n");
        // open() gives an empty optional when start-up succeeded, hence the negation.
        started = !h.open().has_value();
    }

    // Reads the file afresh at each call, so a test sees what was saved and not what the settings
    // objects hold in memory.
    QByteArray planOnDisk() const { return StartupHarness::read(h.dataFolder() + "/Plan.ini"); }
    QByteArray registryOnDisk() const { return StartupHarness::read(h.dataFolder() + "/Registry.ini"); }

    StartupHarness h;
    bool started = false;
};

TEST_F(LifecycleTest, QuitClosesTheMainWindowAndSavesBothSettingsFiles)
{
    ASSERT_TRUE(started);
    h.application->mainWindow()->show();
    // Both changes are made in memory before the quit; finding them on disk afterwards shows that
    // the quit did the saving.
    app().PlanIni->Section("401zUvuv")->Attribute("MaxReturn")->Value = QString("9");
    app().setCurrentTheme("metal");

    EXPECT_TRUE(h.application->requestQuit(0));

    EXPECT_FALSE(h.application->mainWindow()->isVisible());
    EXPECT_TRUE(planOnDisk().contains("MaxReturn = 9"));
    EXPECT_TRUE(registryOnDisk().contains("metal"));
    // Comparing the whole vector also checks that the loop was told to exit once, not twice.
    EXPECT_EQ(h.loopExits, std::vector<int> { 0 });
    EXPECT_TRUE(h.application->quitting());
}

TEST_F(LifecycleTest, VisibleModalWindowRefusesAnOrdinaryQuitButNotAFatalOne)
{
    ASSERT_TRUE(started);
    QDialog options;
    options.setModal(true);
    options.show();
    // Start-up used "classic", so "metal" on disk after the refused quit would betray a save made
    // before the refusal.
    app().setCurrentTheme("metal");

    EXPECT_FALSE(h.application->requestQuit(0));
    EXPECT_FALSE(h.application->quitting());
    EXPECT_TRUE(h.loopExits.empty());
    EXPECT_FALSE(registryOnDisk().contains("metal"));

    // A hidden modal window does not stand in the way.
    options.hide();
    EXPECT_TRUE(h.application->requestQuit(0));
}

TEST_F(LifecycleTest, FatalQuitIsNeverRefusedAndKeepsItsCode)
{
    ASSERT_TRUE(started);
    QDialog options;
    options.setModal(true);
    options.show();
    EXPECT_TRUE(h.application->requestQuit(1));
    // A later ordinary request does not lower the exit code.
    EXPECT_TRUE(h.application->requestQuit(0));
    // The requests come as 1, then 0: both return true, but the code stays 1 and loopExits holds
    // the single entry 1, so the second request does not exit the loop again.
    EXPECT_EQ(h.application->exitCode(), 1);
    EXPECT_EQ(h.loopExits, std::vector<int> { 1 });
}

TEST_F(LifecycleTest, ClosingTheMainWindowQuitsThroughTheDeferredTimer)
{
    ASSERT_TRUE(started);
    h.application->quitTimer()->start();
    // The handler is called directly, so no event loop has to run. It must also stop the timer,
    // which would otherwise still be active after the quit.
    h.application->Handle_QuitTimer();
    EXPECT_EQ(h.loopExits, std::vector<int> { 0 });
    EXPECT_FALSE(h.application->quitTimer()->isActive());
}

TEST_F(LifecycleTest, CloseMessageIsShownModally)
{
    ASSERT_TRUE(started);
    // The result has to be in place before the quit, which looks for its "close" entry. The entry
    // says modal false, so the true checked below shows that closing overrides the data.
    net::setLatestSubmissionResult(net::SubmissionResultJSONClass::fromJSON(
        net::JsonValue::parse(R"({"web":[{"when":"close","url":"bye","modal":false}]})")));
    h.application->requestQuit(0);
    ASSERT_EQ(h.webShown.size(), 1u);
    EXPECT_TRUE(h.webShown[0]->modal);
}

TEST_F(LifecycleTest, EscapedExceptionIsReportedAndEndsTheProgram)
{
    ASSERT_TRUE(started);
    // The guard turns the exception into a false result, one report and a quit. The 5 carried by
    // the exception does not become the exit code, which is 1.
    const bool result = EventGuard::run([]() -> bool { throw IOException("disk gone", 5); });
    EXPECT_FALSE(result);
    ASSERT_EQ(h.seams.reporter->reports.size(), 1u);
    EXPECT_EQ(h.seams.reporter->reports[0].message, "disk gone");
    EXPECT_TRUE(h.seams.reporter->reports[0].quit);
    EXPECT_EQ(h.loopExits, std::vector<int> { 1 });
    EXPECT_EQ(h.application->exitCode(), 1);
}

TEST_F(LifecycleTest, ForeignExceptionsAreReportedToo)
{
    ASSERT_TRUE(started);
    // A standard exception takes the same route as the program's own, with its what() text as the
    // reported message.
    EventGuard::run([]() -> bool { throw std::runtime_error("bad alloc somewhere"); });
    ASSERT_EQ(h.seams.reporter->reports.size(), 1u);
    EXPECT_EQ(h.seams.reporter->reports[0].message, "bad alloc somewhere");
}

TEST_F(LifecycleTest, EndExceptionIsNeverReportedAndEndsTheLoop)
{
    ASSERT_TRUE(started);
    // This exception is a request to end, not a failure: its own code, 0, reaches the loop and the
    // reporter is passed over.
    EventGuard::run([]() -> bool { throw EndException(0); });
    EXPECT_TRUE(h.seams.reporter->reports.empty());
    EXPECT_EQ(h.loopExits, std::vector<int> { 0 });
}

TEST_F(LifecycleTest, FailureWhileQuittingIsNotReportedAgain)
{
    ASSERT_TRUE(started);
    // The quit must already be under way when the exception arrives; the handler then counts it as
    // dealt with and returns true without a report.
    h.application->requestQuit(1);
    EXPECT_TRUE(h.application->Event_UnhandledException(RuntimeException("late")));
    EXPECT_TRUE(h.seams.reporter->reports.empty());
}

// Keeps the menu state in plain members, so the refresh logic can be tested without a real menu
// bar.
class FakeMenus : public AppMenuRefresh
{
public:
    // The empty check comes first because last() needs a non-empty list.
    bool helpEndsWithRecoveryItem() const override { return !help.isEmpty() && help.last() == "Recovery Tool"; }
    // Needs a non-empty list too, so a caller must have asked helpEndsWithRecoveryItem()
    // beforehand.
    void removeLastHelpItem() override { help.removeLast(); }
    void appendRecoveryItem() override { help << "Recovery Tool"; }
    void setPrintDetailsEnabled(bool enabled) override { printDetails = enabled; }
    void setReloadAssetsChecked(bool checked) override { reloadChecked = checked; }
    void setThemeChecked(const QString&) override { }

    // Begins with an ordinary item, so that removing one item too many would show.
    QStringList help { "Help Contents" };
    bool printDetails = false;
    bool reloadChecked = false;
};

TEST(MenuRefresh, RecoveryItemOnlyWhileShiftAndControlAreHeld)
{
    StartupHarness h;
    FakeMenus menus;
    h.net.keyboard->shift = true;
    h.net.keyboard->control = true;
    h.application->Event_EnableMenuItems(&menus);
    // The second refresh with the keys still held must find the item already there and not add
    // another.
    h.application->Event_EnableMenuItems(&menus);
    EXPECT_EQ(menus.help, QStringList({ "Help Contents", "Recovery Tool" }));
    EXPECT_FALSE(menus.printDetails); // no main window yet

    // Releasing one of the two keys is enough to take the item away again.
    h.net.keyboard->control = false;
    app().CalcAssetsOnOpen = true;
    h.application->Event_EnableMenuItems(&menus);
    EXPECT_EQ(menus.help, QStringList({ "Help Contents" }));
    EXPECT_TRUE(menus.reloadChecked);

    h.application->Event_EnableMenuItems(nullptr); // no menu bar: nothing to do
}

TEST(MenuRefresh, PrintDetailsFollowsTheMainWindowAndReloadToggles)
{
    StartupHarness h;
    h.writeMasterFiles("[Kex]\nTHEME = classic\n");
    ASSERT_FALSE(h.open());
    FakeMenus menus;
    // Hidden on purpose: printing details depends on the main window existing, not on its being
    // visible.
    h.application->mainWindow()->hide();
    h.application->Event_EnableMenuItems(&menus);
    EXPECT_TRUE(menus.printDetails);

    EXPECT_TRUE(h.application->_settingsReloadAssetsonOpen_Action());
    EXPECT_TRUE(app().CalcAssetsOnOpen);
    // The fake has no link to the action; it sees the new flag through this refresh.
    h.application->Event_EnableMenuItems(&menus);
    EXPECT_TRUE(menus.reloadChecked);
}

TEST(MenuRefresh, OnTheMainMenuBar)
{
    StartupHarness h;
    const auto bar = frmWorkSheet2011MenuBar::instance();
    const menu::MenuItemPtr help = bar->find("mnuHelp");
    ASSERT_TRUE(help);
    // The count before the refresh doubles as the zero-based index of the appended item: with 4
    // items, the new one is Item(4) and the count becomes 5.
    const int plain = help->Count();
    MenuBarRefresh refresh(*bar);

    h.net.keyboard->shift = true;
    h.net.keyboard->control = true;
    h.application->Event_EnableMenuItems(&refresh);
    h.application->Event_EnableMenuItems(&refresh);
    ASSERT_EQ(help->Count(), plain + 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<RecoveryMenuItem>(help->Item(plain)));
    EXPECT_EQ(help->Item(plain)->Text(), "Recovery Tool");
    EXPECT_FALSE(bar->find("menPrintDetails")->Enabled());

    // Shift is released here, where the test on the fake releases Control.
    h.net.keyboard->shift = false;
    app().CalcAssetsOnOpen = true;
    h.application->Event_EnableMenuItems(&refresh);
    EXPECT_EQ(help->Count(), plain);
    EXPECT_TRUE(bar->find("SettingsReloadAssetsonOpen")->Checked());
}

// A dialog's bar has none of the main bar's items: the refresh has nothing
// to do there and says nothing.
TEST(MenuRefresh, OnADialogsMenuBarNothingIsDoneOrSaid)
{
    StartupHarness h;
    const auto bar = basicMenuBar::instance();
    // Guards the premise: were the Help menu present, the unchanged item count below would prove
    // nothing.
    ASSERT_FALSE(bar->find("mnuHelp"));
    const int items = static_cast<int>(menu::allItems(*bar).size());
    MenuBarRefresh refresh(*bar);
    // Has to exist before the first refresh to catch what that logs. The refresh runs with the
    // keys up and then down, covering both the removing and the adding case.
    testing_support::LogCapture log;
    h.application->Event_EnableMenuItems(&refresh);
    h.net.keyboard->shift = true;
    h.net.keyboard->control = true;
    h.application->Event_EnableMenuItems(&refresh);
    EXPECT_EQ(static_cast<int>(menu::allItems(*bar).size()), items);
    EXPECT_EQ(log.lines, QStringList());
}

TEST(Appearance, ThemeIsAppliedAgain)
{
    StartupHarness h;
    h.writeMasterFiles("[Kex]\nTHEME = metal\n");
    ASSERT_FALSE(h.open());
    QStringList applied;
    // Set after start-up, so the list holds just what the appearance event causes: one call,
    // although the theme itself has not changed.
    app().onThemeChanged = [&applied](const QString& theme) { applied << theme; };
    h.application->Event_AppearanceChanged();
    EXPECT_EQ(applied, QStringList({ "metal" }));
}

TEST(Init, ShowsTheOneMainWindow)
{
    StartupHarness h;
    h.application->Init();
    // A second call must keep the existing window, so the creation count stays at 1.
    h.application->Init();
    EXPECT_EQ(h.mainWindowsCreated, 1);
    EXPECT_TRUE(h.application->bInitialised);
    EXPECT_TRUE(h.application->mainWindow()->isVisible());
}

} // namespace
