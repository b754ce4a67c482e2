/*
 * Drives the Qt view of the menu model: tables become a MenuBar, buildMenuBar() shows it in a
 * window as a QMenuBar, and the tests compare the two. Changes go from the model to the QActions,
 * while choices and keys go from Qt through the view's choose() and activateShortcut() to handlers
 * registered with the MenuRouter. Whether a command is enabled depends on those handlers, so a
 * test that adds one after the bar is built needs a new enabling pass before the action shows it.
 * The fixture gives every test its own window, router and model, and the reporter in its SeamGuard
 * records errors and quit requests.
 */
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/MenuTable.h"
#include "ui/common/menu/OpenRecentMenuItem.h"

#include "support/Fakes.h"
#include "support/MenuLooks.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace menu;

namespace {

// Builds a new model on each call, so marks and names changed in one test do not reach the next.
// File is built before View, which fixes the order of the titles on the bar.
MenuBarPtr sharedBar()
{
    // A row gives parent, name, kind, text, shortcut, icon, visible, automatic enabling and group.
    // So false, true on menDataConvert makes a hidden item with automatic enabling on, and true,
    // false on FileNew a visible one with it off.
    static constexpr MenuRow file[] = {
        { "", "menFile", RowKind::Menu, "&File", nullptr, nullptr, true, true, nullptr },
        { "menFile", "FileNew", RowKind::Item, "&New Client...", "Cmd+N", "new16", true, false, nullptr },
        { "menFile", "FileOpenRecent", RowKind::Submenu, "Open Recent", nullptr, nullptr, true, false, nullptr },
        { "menFile", "menDataConvert", RowKind::Item, "Convert...", nullptr, nullptr, false, true, nullptr },
        { "menFile", "menLine", RowKind::Separator, "-", nullptr, nullptr, true, true, nullptr },
        { "menFile", "Quit", RowKind::Quit, "&Quit", "Cmd+Q", "blank16x16", true, true, nullptr },
    };
    // The two rows with group "V" share one check mark. A group name also makes an item checkable,
    // which is why menEnableRMDs has a group to itself while FileNew, with nullptr, cannot be
    // checked.
    static constexpr MenuRow view[] = {
        { "", "ViewMenu", RowKind::Menu, "View", nullptr, nullptr, true, true, nullptr },
        { "ViewMenu", "ViewShowStandardSpreadsheet", RowKind::Item, "Standard", nullptr, nullptr, true, true, "V" },
        { "ViewMenu", "ViewShowSimpleSpreadSheet", RowKind::Item, "Simple", "Cmd+R", nullptr, true, true, "V" },
        { "ViewMenu", "menEnableRMDs", RowKind::Item, "Enable RMDs", nullptr, nullptr, true, true, "EnableRMDs" },
        { "ViewMenu", "mnuToolLater", RowKind::Item, "Later Tool", "Cmd+L", nullptr, true, true, nullptr },
    };
    auto bar = std::make_shared<MenuBar>();
    buildMenu(*bar, file);
    buildMenu(*bar, view);
    return bar;
}

// Searches the bar's whole object tree by object name, so it relies on the view naming each
// QAction after its model item. Unlike the model's find(), the match regards case. A name that is
// not there gives null, which most callers dereference unchecked.
QAction* actionNamed(QMenuBar* bar, const QString& name)
{
    return bar->findChild<QAction*>(name);
}

// Sets up one window showing one model. The view is fetched back from the finished QMenuBar with
// viewOf(), so the tests work with the view that really serves the window.
struct ViewFixture : ::testing::Test
{
    ViewFixture()
    {
        bar = sharedBar();
        qbar = buildMenuBar(bar, &window, router);
        view = viewOf(qbar);
    }
    // Members are destroyed in reverse order: the window goes first and takes its menu bar along,
    // while the model, the router and the seams still exist. Keep window declared after them.
    testing_support::SeamGuard seams;
    MenuRouter router;
    MenuBarPtr bar;
    QMainWindow window;
    // Plain pointers that are not deleted here; the QMenuBar belongs to window, which returns it
    // from menuBar().
    QMenuBar* qbar = nullptr;
    MenuBarView* view = nullptr;
};

TEST_F(ViewFixture, TheWindowsMenuBarShowsTheModel)
{
    ASSERT_TRUE(view);
    EXPECT_EQ(window.menuBar(), qbar);
    const QList<QAction*> titles = qbar->actions();
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0]->text(), "&File");
    EXPECT_EQ(titles[1]->text(), "View");

    // Checks one item for each thing a row can set. The hidden menDataConvert still has an action,
    // so it can be found by name and shown later without rebuilding the menu.
    QAction* fileNew = actionNamed(qbar, "FileNew");
    ASSERT_TRUE(fileNew);
    EXPECT_EQ(fileNew->text(), "&New Client...");
    EXPECT_EQ(fileNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_FALSE(fileNew->icon().isNull());
    EXPECT_FALSE(actionNamed(qbar, "menDataConvert")->isVisible());
    EXPECT_TRUE(actionNamed(qbar, "menLine")->isSeparator());
    EXPECT_EQ(actionNamed(qbar, "Quit")->menuRole(), QAction::QuitRole);
    EXPECT_TRUE(view->menuFor(bar->find("FileOpenRecent").get())) << "an empty heading is still a submenu";
    EXPECT_TRUE(actionNamed(qbar, "menEnableRMDs")->isCheckable());
    EXPECT_FALSE(actionNamed(qbar, "FileNew")->isCheckable());
}

TEST_F(ViewFixture, TwoWindowsShowOneModel)
{
    // This second window dies at the end of the test while the model lives on in the fixture, so
    // the model outlives one of its views.
    QMainWindow other;
    QMenuBar* otherBar = buildMenuBar(bar, &other, router);
    // No refresh() follows these changes: mark, text and visibility have to reach both bars by
    // themselves.
    bar->find("menEnableRMDs")->setChecked(true);
    bar->find("FileNew")->setText("&New Plan...");
    bar->find("menDataConvert")->setVisible(true);
    for (QMenuBar* b : { qbar, otherBar }) {
        EXPECT_TRUE(actionNamed(b, "menEnableRMDs")->isChecked());
        EXPECT_EQ(actionNamed(b, "FileNew")->text(), "&New Plan...");
        EXPECT_TRUE(actionNamed(b, "menDataConvert")->isVisible());
    }
}

TEST_F(ViewFixture, TheModelNotQtHoldsTheCheckMarkAfterAChoice)
{
    // Both handlers add to this count. In the second one, ++runs > 0 counts the call and returns
    // true in one expression, since the count is at least 1 by then.
    int runs = 0;
    // The view handler marks the chosen view and clears the rest of its group.
    MenuRouter::addMenuHandler(&window, "ViewShowSimpleSpreadSheet", [&] {
        ++runs;
        bar->checkExclusive(bar->find("ViewShowSimpleSpreadSheet"));
        return true;
    });
    // A handler that leaves the mark alone (choosing an already marked option).
    MenuRouter::addMenuHandler(&window, "ViewShowStandardSpreadsheet", [&] { return ++runs > 0; });
    bar->checkExclusive(bar->find("ViewShowStandardSpreadsheet"));
    // The handlers were added after the bar was built, so the actions still show the earlier
    // state. A QAction set to disabled ignores trigger(), and without this pass neither handler
    // would run.
    view->refresh();

    // Standard is marked, so Qt's own toggle clears the action's mark. The handler leaves the
    // model alone, and the view has to put the mark back from the model, where Checked() is still
    // true.
    actionNamed(qbar, "ViewShowStandardSpreadsheet")->trigger(); // Qt unchecks it before the handler runs
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(bar->find("ViewShowStandardSpreadsheet")->Checked());
    EXPECT_TRUE(actionNamed(qbar, "ViewShowStandardSpreadsheet")->isChecked());

    // Here the handler itself moves the mark with checkExclusive(). Qt's toggle and the model
    // agree on Simple, but Standard's action loses its mark through the model alone.
    actionNamed(qbar, "ViewShowSimpleSpreadSheet")->trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(actionNamed(qbar, "ViewShowSimpleSpreadSheet")->isChecked());
    EXPECT_FALSE(actionNamed(qbar, "ViewShowStandardSpreadsheet")->isChecked());
}

TEST_F(ViewFixture, ACommandNotYetAvailableIsShownDisabledAndDoesNothing)
{
    // The same refusal is checked on three routes: the look of the action, a direct choice and the
    // shortcut. choose() and activateShortcut() return false when no command ran.
    EXPECT_FALSE(actionNamed(qbar, "mnuToolLater")->isEnabled());
    EXPECT_FALSE(view->choose(bar->find("mnuToolLater")));
    EXPECT_FALSE(view->activateShortcut(QKeySequence(Qt::CTRL | Qt::Key_L)));
    EXPECT_FALSE(actionNamed(qbar, "FileNew")->isEnabled()) << "automatic enabling off, and no handler either";
}

TEST_F(ViewFixture, TheEnablingPassRunsBeforeAShortcutActs)
{
    int runs = 0;
    router.addApplicationHandler("mnuToolLater", [&] { return ++runs > 0; });
    // Adding a handler does not touch the shown state. activateShortcut() has to run the enabling
    // pass before it decides, otherwise the stale disabled state would swallow the key.
    EXPECT_FALSE(actionNamed(qbar, "mnuToolLater")->isEnabled()) << "shown state from the last pass";
    EXPECT_TRUE(view->activateShortcut(QKeySequence(Qt::CTRL | Qt::Key_L)));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(actionNamed(qbar, "mnuToolLater")->isEnabled());

    // Enabling code that turns a command off stops its shortcut too.
    MenuRouter::addMenuEnabler(&window, [](MenuBar& b) { b.find("mnuToolLater")->setAutoEnabled(false); });
    MenuRouter::addMenuEnabler(&window, [](MenuBar& b) { b.find("mnuToolLater")->setEnabled(false); });
    // Enabling code runs after the step that looks for handlers, so its false has the last word
    // although mnuToolLater still has a handler. The count stays at 1.
    EXPECT_FALSE(view->activateShortcut(QKeySequence(Qt::CTRL | Qt::Key_L)));
    EXPECT_EQ(runs, 1);
}

TEST_F(ViewFixture, ShortcutsFollowTheModel)
{
    // Collects the keys of the QShortcut objects beneath the window. PortableText gives the same
    // spelling on every platform, and sorting makes the result independent of the order in which
    // the shortcuts were created.
    const auto keysOfWindow = [&] {
        QStringList keys;
        for (QShortcut* s : window.findChildren<QShortcut*>())
            keys << s->key().toString(QKeySequence::PortableText);
        keys.sort();
        return keys;
    };
    EXPECT_EQ(keysOfWindow(), (QStringList { "Ctrl+L", "Ctrl+N", "Ctrl+Q", "Ctrl+R" }));

    // The spreadsheet view moves Command+R between the two layout items.
    bar->find("ViewShowSimpleSpreadSheet")->setShortcut("");
    // A bare "R" means Ctrl+R. Simple gave up its shortcut first, so the key does not have two
    // holders in between.
    bar->find("ViewShowStandardSpreadsheet")->setShortcut("R");
    EXPECT_EQ(view->itemForShortcut(QKeySequence(Qt::CTRL | Qt::Key_R)), bar->find("ViewShowStandardSpreadsheet"));
    EXPECT_EQ(actionNamed(qbar, "ViewShowStandardSpreadsheet")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_TRUE(actionNamed(qbar, "ViewShowSimpleSpreadSheet")->shortcut().isEmpty());
}

TEST_F(ViewFixture, KeyPressesInTheWindowReachTheCommandOnceAndTextFieldsKeepTheirOwnKeys)
{
    auto* field = new QLineEdit("4.5%", &window);
    window.setCentralWidget(field);
    window.show();
    // setFocus() gives a widget the keyboard only when its window is active, so showing and
    // activating come first.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    int later = 0;
    router.addApplicationHandler("mnuToolLater", [&] { return ++later > 0; });
    int rmdToggles = 0;
    router.addApplicationHandler("menEnableRMDs", [&] { return ++rmdToggles > 0; });
    // A menu command on the select-all key: the focused text field still wins.
    bar->find("menEnableRMDs")->setShortcut("Cmd+A");
    const auto press = [&](Qt::Key key) {
        // sendEvent() delivers the key before it returns, so the counters can be read straight
        // after press() without running the event loop.
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(field, &event);
    };

    press(Qt::Key_L);
    EXPECT_EQ(later, 1) << "the window's shortcut acts, unambiguous with the menu's own action";
    press(Qt::Key_A);
    EXPECT_EQ(rmdToggles, 0) << "the text field takes its own standard key";
    // The field starts with nothing selected, so the selected "4.5%" proves that Ctrl+A arrived
    // there, and not merely that the menu command stayed quiet.
    EXPECT_EQ(field->selectedText(), "4.5%");
}

// A menu closed with Escape leaves the keyboard on the bar, where the menu's
// own actions and the window's shortcuts both hold the keys.
TEST_F(ViewFixture, KeyPressesReachTheCommandOnceWhileTheMenuBarHasTheKeyboard)
{
    window.setCentralWidget(new QLineEdit(&window));
    window.show();
    QApplication::setActiveWindow(&window);
    qbar->setFocus();
    // Stops here if the bar did not take the keyboard, because the presses below would then test
    // another route.
    ASSERT_EQ(QApplication::focusWidget(), qbar);
    int later = 0;
    router.addApplicationHandler("mnuToolLater", [&] { return ++later > 0; });
    // When two enabled shortcuts hold one key, Qt reports the press as ambiguous and takes the
    // holders in turn. A single press could hide that, so the count has to rise to 1, 2 and 3.
    for (int presses = 1; presses <= 3; ++presses) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier);
        QApplication::sendEvent(qbar, &event);
        EXPECT_EQ(later, presses) << "each press acts once";
    }
}

TEST_F(ViewFixture, EntriesAddedAndRemovedAtRunTimeAppearInTheBar)
{
    const MenuItemPtr recent = bar->find("FileOpenRecent");
    auto entry = std::make_shared<OpenRecentMenuItem>("Smith & Jones.kx8", "/nowhere/Smith & Jones.kx8", true);
    // The name is what handlers are looked up by, so the handler registered below as "0" answers
    // this entry.
    entry->setName("0");
    recent->AddMenu(entry);
    QMenu* sub = view->menuFor(recent.get());
    ASSERT_EQ(sub->actions().size(), 1);
    // Qt reads a single & as the mark of a mnemonic, so "Smith & Jones.kx8" has to reach the
    // action as "Smith && Jones.kx8" to be shown with its ampersand.
    EXPECT_EQ(sub->actions()[0]->text(), "Smith && Jones.kx8") << "a file name is not a mnemonic";

    // An entry whose action rebuilds its own submenu is safe to choose.
    MenuRouter::addMenuHandler(&window, "0", [&] {
        recent->removeAll();
        return true;
    });
    entry->setAutoEnabled(true);
    // The handler empties the submenu while choose() is still working on an entry of it. With no
    // host the entry's Event_Action() returns false, and the command goes on to the window's
    // handler.
    EXPECT_TRUE(view->choose(entry)) << "without a recent-file host the window's handler answers";
    EXPECT_TRUE(view->menuFor(recent.get())->actions().isEmpty());
}

// Whether the menu's window is on the screen, at a size, as it pops up.
bool onTheScreen(const QMenu* menu)
{
    // A widget can count as visible while its native window is not, and windowHandle() is null
    // until that window exists, so both levels are checked, and the size as well.
    return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isVisible() && !menu->size().isEmpty();
}

// A menu of the bar popped up while it shows nothing (a submenu without
// entries, a menu whose items are all hidden) pops up on the screen once it
// has something to show, whatever it held before, as often as it empties.
TEST_F(ViewFixture, AMenuLookedAtEmptyShowsWhatItHoldsOnceItHoldsSomething)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QMenu* file = view->menuFor(bar->find("menFile").get());
    const MenuItemPtr recent = bar->find("FileOpenRecent");
    QMenu* sub = view->menuFor(recent.get());
    // File > Open Recent by the keyboard; whether it was on the screen.
    const auto popUpTheSubmenu = [&] {
        testing_support::openMenu(qbar, file);
        // Highlights Open Recent in the File menu, so that the Right key opens its submenu.
        file->setActiveAction(sub->menuAction());
        QTest::keyClick(file, Qt::Key_Right);
        // Waits just for the widget's own flag, because an empty submenu need not reach the
        // screen. Whether it did is measured on the next line, before Escape closes the popups.
        EXPECT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }));
        const bool shown = onTheScreen(sub);
        while (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        testing_support::frontAgain(&window);
        return shown;
    };
    // The second round starts with a submenu that has been filled and emptied again, which covers
    // the case of a menu with a past as well as a new one.
    for (const char* name : { "Lee.kx8", "Kim.kx8" }) {
        SCOPED_TRACE(name);
        // The result is dropped on purpose: this call is there to have the submenu popped up while
        // it is empty.
        popUpTheSubmenu();
        recent->AddMenu(std::make_shared<OpenRecentMenuItem>(name, QStringLiteral("/nowhere/") + name, true));
        EXPECT_TRUE(popUpTheSubmenu());
        ASSERT_EQ(sub->actions().size(), 1);
        EXPECT_EQ(sub->actions()[0]->text(), QString::fromLatin1(name));
        recent->removeAll();
    }

    // A menu of the bar whose items were all hidden when it was looked at.
    const MenuItemPtr viewMenu = bar->find("ViewMenu");
    QMenu* shownMenu = view->menuFor(viewMenu.get());
    for (const MenuItemPtr& item : viewMenu->children())
        item->setVisible(false);
    testing_support::openMenu(qbar, shownMenu);
    QTest::keyClick(shownMenu, Qt::Key_Escape);
    // The first Escape closes the menu and leaves the keyboard on the bar; this one takes it off
    // the bar.
    QTest::keyClick(qbar, Qt::Key_Escape);
    testing_support::frontAgain(&window);
    viewMenu->children().front()->setVisible(true);
    testing_support::openMenu(qbar, shownMenu);
    EXPECT_TRUE(onTheScreen(shownMenu));
    QTest::keyClick(shownMenu, Qt::Key_Escape);
}

TEST_F(ViewFixture, ActionsOtherCodePutsIntoAMenuStayItsOwnAndStayLast)
{
    const MenuItemPtr recent = bar->find("FileOpenRecent");
    recent->AddMenu(std::make_shared<MenuItem>("First"));
    QMenu* sub = view->menuFor(recent.get());
    // The action has no parent and addAction() does not take ownership, so it belongs to this
    // pointer throughout.
    auto foreign = std::make_unique<QAction>("Saved View");
    sub->addAction(foreign.get());
    // The submenu holds First and the foreign action by now. Second has to go in before the
    // foreign one, so appending at the end would give the wrong order.
    recent->AddMenu(std::make_shared<MenuItem>("Second"));
    QStringList texts;
    for (QAction* a : sub->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList { "First", "Second", "Saved View" }));
    recent->removeAll();
    ASSERT_EQ(sub->actions().size(), 1);
    EXPECT_EQ(sub->actions()[0], foreign.get());
    // Runs the deletions asked for with deleteLater(). Without this, an action wrongly scheduled
    // for deletion would still be alive at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(foreign->text(), "Saved View") << "not deleted by the view";
}

TEST_F(ViewFixture, AnErrorInAHandlerIsReportedAndNeverCrossesTheEventLoop)
{
    // The return type is spelled out because a lambda that just throws would otherwise be deduced
    // to return void.
    router.addApplicationHandler("mnuToolLater", []() -> bool { throw IOException("disk gone"); });
    view->refresh();
    // A disabled item gives false too, so it is the report checked next that proves the handler
    // ran and threw.
    EXPECT_FALSE(view->choose(bar->find("mnuToolLater")));
    ASSERT_EQ(seams.reporter->reports.size(), 1u);
    EXPECT_EQ(seams.reporter->reports[0].message, "disk gone");
    EXPECT_TRUE(seams.reporter->reports[0].quit);
    EXPECT_EQ(seams.reporter->quitRequests, std::vector<int> { 1 }) << "the report ends the program";
}

TEST_F(ViewFixture, TheQuitItemAsksTheApplicationToQuit)
{
    EXPECT_TRUE(view->choose(bar->find("Quit")));
    // Nothing is registered for Quit in this router: the item acts by itself. It asks with 0,
    // where the error above asked with 1.
    EXPECT_EQ(seams.reporter->quitRequests, std::vector<int> { 0 });
}

} // namespace
