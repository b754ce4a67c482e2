/*
 * Checks the application's menu bars from the model outwards: first the items as built, then the
 * Qt menus that show them, then the routing of chosen commands to handlers. Most tests build a
 * private bar with freshBar and walk it with allItems, gathering names into lists or maps that are
 * compared whole, so a missing, extra or misplaced item fails. buildMenuBar ties a bar, a window
 * and a MenuRouter together, and expectMenuShows compares the result with the model. The recovery
 * tests add a fake keyboard and run enabling passes to see one Help entry come and go.
 */
#include "app/menus/AppMenus.h"
#include "app/menus/RecoveryMenuItem.h"
#include "app/menus/basicMenuBar.h"
#include "app/menus/frmWorkSheet2011MenuBar.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/MenuHandlerTable.h"
#include "ui/common/menu/MenuIcons.h"
#include "ui/common/menu/WorksheetMenuItems.h"

#include "ui/common/chooser/frmTempRecovery.h"

#include "support/Fakes.h"
#include "support/MenuFakes.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace menu;

namespace {

// Gives each caller a bar of its own, so a test may set marks or move shortcuts without touching
// the one that instance() shares. Constructor() is an ordinary method that make_shared does not
// call, hence the separate step.
template <class Bar> std::shared_ptr<Bar> freshBar()
{
    auto bar = std::make_shared<Bar>();
    bar->Constructor();
    return bar;
}

// Separators are items with names too, so they appear in the result. Comparing the whole list
// checks membership, number and order at once.
QStringList names(const std::vector<MenuItemPtr>& items)
{
    QStringList out;
    for (const MenuItemPtr& item : items)
        out << item->Name();
    return out;
}

TEST(MainMenuBar, HasSevenMenusInOrderWithEveryItem)
{
    auto bar = freshBar<frmWorkSheet2011MenuBar>();
    const struct
    {
        const char* name;
        const char* caption;
        int items; // entries of submenus included
    } menus[] = {
        { "menFile", "&File", 20 },
        { "Edit", "&Edit", 8 },
        { "menBroker", "P&ro", 7 },
        { "menOption", "&Settings", 28 },
        { "ViewMenu", "View", 9 },
        { "mnuTools", "&Tools", 5 },
        { "mnuHelp", "&Help", 18 },
    };
    // A fatal check, because the loop below indexes the bar up to Item(6).
    ASSERT_EQ(bar->Count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(bar->Item(i)->Name(), menus[i].name);
        EXPECT_EQ(bar->Item(i)->Text(), menus[i].caption);
        // The walk leaves out the item it starts from: Edit has eight children and counts 8. The
        // seven counts add up to 95 items below the menu titles.
        EXPECT_EQ(static_cast<int>(allItems(*bar->Item(i)).size()), menus[i].items) << menus[i].name;
    }
    EXPECT_EQ(allItems(*bar).size(), kWorksheetMenuItemAccessors.size()) << "every item has its window accessor";
    EXPECT_EQ(names(bar->Child("Edit")->children()),
        (QStringList { "Undo",
            "UntitledSeparator",
            "EditCopy",
            "EditCut",
            "EditPaste",
            "EditClear",
            "UntitledSeparator0",
            "EditSelectAll" }));
    EXPECT_EQ(names(bar->find("menTDD")->children()),
        (QStringList { "menDisableEarlyDist", "menEnableEarlyDist", "menEnableEarlyDistNoPenalty" }));
    EXPECT_EQ(names(bar->find("ViewCustonSpreadsheetViews")->children()),
        (QStringList { "ViewEditCustomViews", "UntitledSeparator3" }));
    // Positions start at 0, so 17 is the last of Help's 18 entries.
    EXPECT_EQ(bar->Child("mnuHelp")->Item(17)->Name(), "mnuAbout") << "About stands last in Help";
}

TEST(MainMenuBar, OnlyTheseItemsHaveShortcutsAndQuitIsCtrlQ)
{
    auto bar = freshBar<frmWorkSheet2011MenuBar>();
    // Only one of the two spreadsheet views has a key as built: Ctrl+R belongs to the simple view,
    // and the standard view is absent here. CommandRSwitchesBetweenTheTwoLayouts relies on that
    // start.
    const std::map<QString, QKeySequence> expected = {
        { "FileNew", Qt::CTRL | Qt::Key_N },
        { "FileOpen", Qt::CTRL | Qt::Key_O },
        { "FileClose", Qt::CTRL | Qt::Key_W },
        { "FileSave", Qt::CTRL | Qt::Key_S },
        { "FileSaveAs", Qt::CTRL | Qt::SHIFT | Qt::Key_S },
        { "mnuPrintCurrentWindow", Qt::CTRL | Qt::Key_T },
        { "mnuPrintSavingsGraph", Qt::CTRL | Qt::Key_G },
        { "mnuPrintIncomeGraph", Qt::CTRL | Qt::Key_I },
        { "menPrintDetails", Qt::CTRL | Qt::Key_P },
        { "mnuExportToExcel", Qt::CTRL | Qt::Key_E },
        { "Quit", Qt::CTRL | Qt::Key_Q },
        { "Undo", Qt::CTRL | Qt::Key_Z },
        { "EditCopy", Qt::CTRL | Qt::Key_C },
        { "EditCut", Qt::CTRL | Qt::Key_X },
        { "EditPaste", Qt::CTRL | Qt::Key_V },
        { "EditSelectAll", Qt::CTRL | Qt::Key_A },
        { "ViewShowSimpleSpreadSheet", Qt::CTRL | Qt::Key_R },
        { "mnuToolLifeNeeds", Qt::CTRL | Qt::Key_L },
        { "mnuToolSavingSolver", Qt::CTRL | Qt::Key_M },
    };
    std::map<QString, QKeySequence> actual;
    std::set<QString> keys;
    for (const MenuItemPtr& item : allItems(*bar)) {
        const QKeySequence seq = keySequenceFor(item->Shortcut());
        // Items without a shortcut must be skipped before the insert below, or the second of them
        // would be reported as a duplicate of the empty sequence.
        if (seq.isEmpty())
            continue;
        actual[item->Name()] = seq;
        // insert() gives false in second when the text is already in the set, so a clash is
        // reported with its key even where the map comparison would only show two unequal maps.
        EXPECT_TRUE(keys.insert(seq.toString()).second) << "two items answer " << seq.toString().toStdString();
    }
    EXPECT_EQ(actual, expected);
}

TEST(MainMenuBar, ItemClassesVisibilityAndAutomaticEnablingAsBuilt)
{
    auto bar = freshBar<frmWorkSheet2011MenuBar>();
    // The lists fill in the order of the walk, so the comparisons below also fix where these items
    // stand relative to each other.
    QStringList hidden, manual, quit, apple;
    for (const MenuItemPtr& item : allItems(*bar)) {
        if (!item->Visible())
            hidden << item->Name();
        if (!item->AutoEnabled())
            manual << item->Name();
        if (item->className() == "QuitMenuItem")
            quit << item->Name();
        if (item->className() == "AppleMenuItem")
            apple << item->Name();
        EXPECT_FALSE(item->Checked()) << "no mark as built: " << item->Name().toStdString();
    }
    EXPECT_EQ(hidden, (QStringList { "mnuPrintFactFinder", "menDataConvert" }));
    EXPECT_EQ(manual,
        (QStringList { "FileNew",
            "FileOpen",
            "FileOpenRecent",
            "FileClose",
            "FileSave",
            "menDodu",
            "menComply",
            "mnuCurrentClient",
            "mnuClientNotes",
            "mnuClearEntries" }));
    EXPECT_EQ(quit, QStringList { "Quit" });
    EXPECT_EQ(apple, QStringList { "mnuAbout" });
    EXPECT_TRUE(bar->find("View")->isSeparator()) << "the separator named View, not the View menu";
    // holdsEntries() is true here although Count() is 0: it tells that an item is a submenu, not
    // that it has entries now. Code that needs to know whether there is something inside must ask
    // Count().
    EXPECT_TRUE(bar->find("FileOpenRecent")->holdsEntries());
    EXPECT_EQ(bar->find("FileOpenRecent")->Count(), 0);
    EXPECT_EQ(bar->find("ToolsTallvane")->Text(), QString::fromUtf8("Tallvane\u00ae..."));
}

TEST(MainMenuBar, CheckGroupsHoldTheCalculationOptionsAndViews)
{
    auto bar = freshBar<frmWorkSheet2011MenuBar>();
    const std::map<QString, QStringList> expected = {
        { "ContribDP", { "menContribDollar", "menContribPercent" } },
        { "MatchDP", { "menMatchDollar", "menMatchPercent" } },
        { "TaxContribDP", { "menTaxDollar", "menTaxPercent" } },
        { "TaxFreeContribDP", { "menTaxFreeDollar", "menTaxFreePercent" } },
        { "DisableEarlyDist", { "menDisableEarlyDist", "menEnableEarlyDist", "menEnableEarlyDistNoPenalty" } },
        { "EnableRMDs", { "menEnableRMDs" } },
        { "SpreadsheetView", { "ViewShowStandardSpreadsheet", "ViewShowSimpleSpreadSheet" } },
        { "CalcAssetsOnOpen", { "SettingsReloadAssetsonOpen" } },
        { "Theme", { "ThemeClassic", "ThemeMetal" } },
    };
    // Maps each group name to its members in menu order. operator[] creates the empty list at a
    // group's first member, and items with no group are left out. A group may have a single
    // member, as EnableRMDs does.
    std::map<QString, QStringList> actual;
    for (const MenuItemPtr& item : allItems(*bar)) {
        if (!item->checkGroup().isEmpty())
            actual[item->checkGroup()] << item->Name();
    }
    EXPECT_EQ(actual, expected);
}

TEST(MainMenuBar, EveryNamedIconIsOurArtworkAtSixteenPixels)
{
    auto bar = freshBar<frmWorkSheet2011MenuBar>();
    // A set, so an icon used by several items is counted and loaded once; the 32 below is the
    // number of different names.
    std::set<QString> icons;
    for (const MenuItemPtr& item : allItems(*bar)) {
        if (!item->Icon().isEmpty())
            icons.insert(item->Icon());
    }
    EXPECT_EQ(icons.size(), 32u);
    // These cases fix how a name becomes a file name. A hyphen goes before "16x16"; a trailing "1"
    // is dropped, but a trailing "256" is kept behind a hyphen of its own. "new16" contains no
    // "16x16" and only gains the extension.
    EXPECT_EQ(menuIconFile("iconSavingsGraph16x161"), "iconSavingsGraph-16x16.png");
    EXPECT_EQ(menuIconFile("iconIncomeGraph216x161"), "iconIncomeGraph2-16x16.png");
    EXPECT_EQ(menuIconFile("Excel00116x16256"), "Excel001-16x16-256.png");
    EXPECT_EQ(menuIconFile("GoToMeeting16x16"), "GoToMeeting-16x16.png");
    EXPECT_EQ(menuIconFile("new16"), "new16.png");
    for (const QString& icon : icons) {
        EXPECT_FALSE(menuIcon(icon).isNull()) << icon.toStdString();
        // A QPixmap that cannot load its file measures 0 by 0, so the size check also catches
        // artwork that is absent.
        EXPECT_EQ(QPixmap(menuIconPath(icon)).size(), QSize(16, 16)) << icon.toStdString();
    }
}

// Walks a window's QMenu against the model item it shows.
void expectMenuShows(MenuBarView& view, const MenuItem& parent)
{
    // A fatal check in a helper ends only the current call. When a submenu is wrong, the failure
    // is recorded and the caller goes on with the next item.
    QMenu* menu = view.menuFor(&parent);
    ASSERT_TRUE(menu) << parent.Name().toStdString();
    const QList<QAction*> actions = menu->actions();
    // Hidden items keep an action that is merely invisible, so they count here as well. The sizes
    // must agree before the loop pairs actions and items by position.
    ASSERT_EQ(actions.size(), parent.Count()) << parent.Name().toStdString();
    for (int i = 0; i < parent.Count(); ++i) {
        const MenuItem& item = *parent.Item(i);
        QAction* a = actions[i];
        SCOPED_TRACE(item.Name().toStdString());
        EXPECT_EQ(a, view.actionFor(&item));
        EXPECT_EQ(a->isSeparator(), item.isSeparator());
        EXPECT_EQ(a->isVisible(), item.Visible());
        // A separator is compared only by identity, kind and visibility. Its text in the model is
        // a "-" placeholder, not a caption to be shown.
        if (item.isSeparator())
            continue;
        EXPECT_EQ(a->text(), item.Text());
        EXPECT_EQ(a->shortcut(), keySequenceFor(item.Shortcut()));
        EXPECT_EQ(a->icon().isNull(), item.Icon().isEmpty());
        EXPECT_EQ(a->isCheckable(), !item.checkGroup().isEmpty());
        // Asks holdsEntries() rather than Count(), so an empty submenu such as FileOpenRecent must
        // still have a QMenu, with no actions in it.
        if (item.holdsEntries())
            expectMenuShows(view, item);
    }
}

TEST(MainMenuBar, AWindowsQMenuBarShowsTheWholeTable)
{
    // Declared first and therefore destroyed last, after the window, router and bar that are used
    // under it.
    testing_support::SeamGuard seams;
    auto bar = freshBar<frmWorkSheet2011MenuBar>();
    MenuRouter router;
    QMainWindow window;
    MenuBarView* view = viewOf(buildMenuBar(bar, &window, router));
    ASSERT_TRUE(view);
    const QList<QAction*> titles = window.menuBar()->actions();
    ASSERT_EQ(titles.size(), 7);
    const auto tables = frmWorkSheet2011MenuBar::menuTables();
    ASSERT_EQ(tables.size(), 7u);
    for (int m = 0; m < 7; ++m) {
        // Row 0 of each table is the menu title itself; its captions are read as UTF-8 because
        // they may hold characters outside ASCII, while the item names are read as Latin-1.
        EXPECT_EQ(titles[m]->text(), QString::fromUtf8(tables[static_cast<std::size_t>(m)][0].caption));
        expectMenuShows(*view, *bar->Item(m));
    }
    // Every row of every table stands in the bar with its caption.
    for (const auto& table : tables) {
        for (const MenuRow& row : table)
            EXPECT_EQ(bar->find(QString::fromLatin1(row.name))->Text(), QString::fromUtf8(row.caption)) << row.name;
    }
}

TEST(DialogMenuBar, HasFileAndEditWithoutIcons)
{
    auto bar = freshBar<basicMenuBar>();
    ASSERT_EQ(bar->Count(), 2);
    EXPECT_EQ(names(bar->children()), (QStringList { "FileMenu", "EditMenu" }));
    EXPECT_EQ(names(bar->Child("FileMenu")->children()), (QStringList { "FileCloseWindow", "FileQuit" }));
    QStringList editCaptions;
    // Captions are compared here instead of names, which shows the two separators as "-" between
    // the editing commands.
    for (const MenuItemPtr& item : bar->Child("EditMenu")->children())
        editCaptions << item->Text();
    EXPECT_EQ(editCaptions, (QStringList { "&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All" }));
    EXPECT_EQ(keySequenceFor(bar->find("FileCloseWindow")->Shortcut()), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(keySequenceFor(bar->find("FileQuit")->Shortcut()), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(bar->find("FileQuit")->className(), "QuitMenuItem");
    EXPECT_TRUE(bar->find("EditClear")->Shortcut().isEmpty());
    for (const MenuItemPtr& item : allItems(*bar)) {
        EXPECT_TRUE(item->Icon().isEmpty());
        EXPECT_TRUE(item->Visible());
        EXPECT_TRUE(item->AutoEnabled());
    }

    testing_support::SeamGuard seams;
    MenuRouter router;
    QMainWindow dialog;
    MenuBarView* view = viewOf(buildMenuBar(bar, &dialog, router));
    // Both menus must be there before they are compared one by one below.
    ASSERT_EQ(dialog.menuBar()->actions().size(), 2);
    expectMenuShows(*view, *bar->Item(0));
    expectMenuShows(*view, *bar->Item(1));
}

TEST(SharedMenuBars, EachBarIsMadeOnceAndReachedByItsClassName)
{
    // Has to come before the lookups by class name below, which are expected to find the installed
    // bars. An unknown name throws instead of giving a null bar.
    AppMenus::installMenuBars();
    const auto main = frmWorkSheet2011MenuBar::instance();
    EXPECT_EQ(frmWorkSheet2011MenuBar::instance(), main);
    EXPECT_EQ(menuBarNamed("frmWorkSheet2011MenuBar"), main);
    EXPECT_EQ(main->Count(), 7) << "built once, not twice";
    const auto dialogs = basicMenuBar::instance();
    EXPECT_EQ(menuBarNamed("basicMenuBar"), dialogs);
    EXPECT_EQ(dialogs->Count(), 2);
    EXPECT_THROW(menuBarNamed("noSuchBar"), NilObjectException);
}

// A stand-in for the main window: its accessors read whatever bar it holds.
struct AccessorWindow : QWidget, WorksheetMenuItems
{
    // The accessors ask for the bar through this method at each call, so a test can swap or clear
    // bar and the next accessor sees the change.
    MenuBarPtr menuBarModel() const override { return bar; }
    MenuBarPtr bar;
};

TEST(WorksheetMenuAccessors, EveryAccessorFindsItsItemAsItsClass)
{
    AccessorWindow window;
    window.bar = freshBar<frmWorkSheet2011MenuBar>();
    for (const MenuItemAccessorRow& row : kWorksheetMenuItemAccessors) {
        // The lookup asks for the base class so that it succeeds for every kind of item; the exact
        // class is then compared by name with what the accessor's row promises.
        const MenuItemPtr item = itemNamed<MenuItem>(window.bar, QString::fromLatin1(row.name));
        EXPECT_EQ(item->className(), row.className()) << row.name;
        EXPECT_EQ(item->Name(), QString::fromLatin1(row.name));
    }
    EXPECT_EQ(window.menContribDollar()->parent()->Name(), "menContrib");
    EXPECT_TRUE(window.View()->isSeparator());
    // Five direct children, against the 9 that the walk counts for this menu: the other four stand
    // in submenus.
    EXPECT_EQ(window.ViewMenu()->Count(), 5);
    EXPECT_EQ(window.Quit()->className(), "QuitMenuItem");
    EXPECT_EQ(window.mnuAbout()->className(), "AppleMenuItem");

    // A mark set through the window is the bar's mark.
    window.menTaxDollar()->setChecked(true);
    EXPECT_TRUE(window.bar->find("menTaxDollar")->Checked());

    window.bar = nullptr;
    // Two different reasons lead to the same exception: first there is no bar at all, then there
    // is a bar without the item. mnuAbout covers an accessor whose item has a class of its own.
    EXPECT_THROW(window.FileSave(), NilObjectException);
    EXPECT_THROW(window.mnuAbout(), NilObjectException);
    window.bar = freshBar<basicMenuBar>();
    EXPECT_THROW(window.FileSave(), NilObjectException) << "the dialog bar has no such item";
}

// A stand-in window with one handler method per registered name.
struct HandlerWindow : QWidget
{
    // Counts the call and reports it as handled in one expression: the incremented count is above
    // zero, so the result is true.
    bool handle() { return ++calls > 0; }
    int calls = 0;
};

TEST(WorksheetMenuHandlers, TheWindowsNamesAreItemsInAlphabeticalOrderAndRegisterByTable)
{
    auto main = freshBar<frmWorkSheet2011MenuBar>();
    auto dialogs = freshBar<basicMenuBar>();
    for (std::size_t i = 0; i < kWorksheetMenuHandlerNames.size(); ++i) {
        const QString name = QString::fromLatin1(kWorksheetMenuHandlerNames[i]);
        // FileQuit is the one exception, because the main bar calls its quit item "Quit" and only
        // the dialog bar has FileQuit.
        EXPECT_TRUE(main->find(name) || (name == "FileQuit" && dialogs->find(name))) << name.toStdString();
        // The first name has no predecessor, and i - 1 would wrap around for an unsigned 0. The
        // comparison is strict and ignores case, so two names that differ only in case fail too.
        if (i > 0) {
            EXPECT_LT(QString::fromLatin1(kWorksheetMenuHandlerNames[i - 1]).compare(name, Qt::CaseInsensitive), 0);
        }
    }

    std::vector<MenuHandlerRow<HandlerWindow>> rows;
    for (const char* name : kWorksheetMenuHandlerNames)
        rows.push_back({ name, &HandlerWindow::handle });
    HandlerWindow window;
    QWidget notTheWindow;
    // Must run before the registration that succeeds, since the check after it expects the window
    // to have no handler yet. The first argument is the window that gets the handlers, the second
    // the object that is cast to HandlerWindow.
    EXPECT_THROW(addMenuHandlers<HandlerWindow>(&window, &notTheWindow, rows), TypeMismatchException);
    EXPECT_FALSE(MenuRouter::hasOwnHandler(&window, "FileNew")) << "a failed cast registers nothing";

    addMenuHandlers<HandlerWindow>(&window, &window, rows);
    for (const char* name : kWorksheetMenuHandlerNames)
        EXPECT_TRUE(MenuRouter::hasOwnHandler(&window, QString::fromLatin1(name))) << name;
    MenuRouter router;
    MenuContext context;
    context.window = &window;
    // The name is given in lower case on purpose: dispatch finds handlers without regard to case.
    // All rows share one counter, so a count of 1 shows that a single handler ran.
    EXPECT_TRUE(router.dispatch("menpension", context));
    EXPECT_EQ(window.calls, 1);
}

TEST(WorksheetMenuHandlers, TheFrontWindowAnswersBeforeTheApplication)
{
    MenuRouter router;
    // Each handler writes its own label here, so after a dispatch it tells which one answered.
    QString who;
    router.addApplicationHandler("menPension", [&] {
        who = "app";
        return true;
    });
    router.addApplicationHandler("settingsReloadAssetsonOpen", [&] {
        who = "reload";
        return true;
    });
    QWidget mainWindow, dialog;
    MenuRouter::addMenuHandler(&mainWindow, "menPension", [&] {
        who = "main window";
        return true;
    });
    // With a handler in both places the window's wins. The dialog has none of its own, so the same
    // command falls through to the application. The third command is unknown to the main window
    // and also reaches the application, despite the different first letter.
    EXPECT_TRUE(router.dispatch("menPension", MenuContext::of(&mainWindow)));
    EXPECT_EQ(who, "main window");
    EXPECT_TRUE(router.dispatch("menPension", MenuContext::of(&dialog)));
    EXPECT_EQ(who, "app");
    EXPECT_TRUE(router.dispatch("SettingsReloadAssetsonOpen", MenuContext::of(&mainWindow)));
    EXPECT_EQ(who, "reload");
}

// Runs enabling passes on a private main bar with a keyboard whose Shift and Control the test
// sets. The application enabler refreshes Help during each pass, and a hook counts requests for
// the recovery window instead of opening it. The guards are declared before the router and the
// bar, so they are in place first and go last.
struct RecoveryTest : ::testing::Test
{
    RecoveryTest()
    {
        bar = freshBar<frmWorkSheet2011MenuBar>();
        router.setApplicationEnabler([](MenuBar& b) { RecoveryMenuItem::refreshHelpMenu(*b.find("mnuHelp")); });
        RecoveryMenuItem::setShowRecoveryWindow([this] { ++shows; });
    }
    // The hook is static and captures this, so it has to be cleared before the fixture goes;
    // otherwise a later test could call into a destroyed object.
    ~RecoveryTest() override { RecoveryMenuItem::setShowRecoveryWindow(nullptr); }
    int recoveryItems() const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const MenuItemPtr& item : bar->find("mnuHelp")->children())
            n += item->className() == "RecoveryMenuItem";
        return n;
    }
    bool lastIsRecovery() const
    {
        const MenuItemPtr help = bar->find("mnuHelp");
        return help->Item(help->Count() - 1)->Text() == "Recovery Tool";
    }
    void pass() { router.runEnablingPass(*bar, MenuContext()); }

    testing_support::SeamGuard seams;
    testing_support::KeyboardGuard keyboard;
    MenuRouter router;
    std::shared_ptr<frmWorkSheet2011MenuBar> bar;
    int shows = 0;
};

TEST_F(RecoveryTest, ShiftAndControlHeldAddTheRecoveryToolForOnePass)
{
    const struct
    {
        bool shift, control;
        // The last case repeats the first, so the entry is seen to appear, go away and come back
        // on the same bar.
        int items;
    } cases[] = { { true, true, 1 }, { true, false, 0 }, { false, true, 0 }, { false, false, 0 }, { true, true, 1 } };
    for (const auto& c : cases) {
        keyboard.keys->shift = c.shift;
        keyboard.keys->control = c.control;
        pass();
        EXPECT_EQ(recoveryItems(), c.items) << c.shift << c.control;
        // With no recovery entry expected, the last item is an ordinary one and its caption is not
        // checked.
        if (c.items) {
            EXPECT_TRUE(lastIsRecovery());
        }
    }
    // The last case left both keys held, so these passes refresh a menu that already has the
    // entry: 18 built items and one more make 19.
    pass();
    pass();
    EXPECT_EQ(recoveryItems(), 1) << "repeated passes with both keys held keep one entry";
    EXPECT_EQ(bar->find("mnuHelp")->Count(), 19);
}

TEST_F(RecoveryTest, ChoosingItShowsTheRecoveryWindowAndItGoesAtTheNextPassWithoutTheKeys)
{
    QMainWindow window;
    MenuBarView* view = viewOf(buildMenuBar(bar, &window, router));
    // The keys must be set before refresh(), which runs the enabling pass and brings the Qt menu
    // into line with the model.
    keyboard.keys->shift = keyboard.keys->control = true;
    view->refresh();
    const MenuItemPtr help = bar->find("mnuHelp");
    // This shared pointer keeps the item alive even after the later refresh takes it out of the
    // menu.
    const MenuItemPtr recovery = help->Item(help->Count() - 1);
    EXPECT_TRUE(recovery->Enabled());
    EXPECT_EQ(view->menuFor(help.get())->actions().last()->text(), "Recovery Tool");
    EXPECT_TRUE(view->choose(recovery));
    EXPECT_EQ(shows, 1);

    keyboard.keys->shift = keyboard.keys->control = false;
    view->refresh();
    EXPECT_EQ(recoveryItems(), 0);
    EXPECT_EQ(view->menuFor(help.get())->actions().size(), 18);
}

TEST_F(RecoveryTest, ItShowsTheOneRecoveryWindowWithoutWaiting)
{
    // Takes away the fixture's counting hook, so choosing the item opens the real frmTempRecovery
    // window.
    RecoveryMenuItem::setShowRecoveryWindow(nullptr);
    keyboard.keys->shift = keyboard.keys->control = true;
    pass();
    const MenuItemPtr help = bar->find("mnuHelp");
    EXPECT_TRUE(help->Item(help->Count() - 1)->Event_Action());
    // A QPointer turns null when its window is destroyed, so the delete at the end does nothing if
    // closing has already deleted it.
    QPointer<frmTempRecovery> first = frmTempRecovery::instance();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    pass();
    // The entry is looked up again after the pass instead of being kept from before, as a pass may
    // change the menu.
    EXPECT_TRUE(help->Item(help->Count() - 1)->Event_Action());
    EXPECT_EQ(frmTempRecovery::instance(), first.data()) << "chosen again: the same window";
    first->close();
    delete first.data();
}

TEST(MainMenuBarCommands, CommandsOfLaterIssuesAreDisabledUntilTheirHandlersLand)
{
    testing_support::SeamGuard seams;
    auto bar = freshBar<frmWorkSheet2011MenuBar>();
    MenuRouter router;
    QMainWindow window;
    MenuBarView* view = viewOf(buildMenuBar(bar, &window, router));
    QStringList enabledCommands;
    for (const MenuItemPtr& item : allItems(*bar)) {
        // Leaves out separators, submenus and the menu titles, whose parent is the bar itself;
        // what remains are the commands a user can choose.
        if (!item->isSeparator() && !item->holdsEntries() && item->parent() != bar.get() && item->Enabled())
            enabledCommands << item->Name();
    }
    EXPECT_EQ(enabledCommands, QStringList { "Quit" }) << "only the quit item acts by itself";

    router.addApplicationHandler("mnuToolLifeNeeds", [] { return true; });
    // No refresh stands between adding the handler and pressing the key, so activateShortcut has
    // to bring the enabled state up to date itself before it can answer.
    EXPECT_TRUE(view->activateShortcut(QKeySequence(Qt::CTRL | Qt::Key_L)));
    EXPECT_TRUE(bar->find("mnuToolLifeNeeds")->Enabled());
    EXPECT_TRUE(view->activateShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    // The fake reporter records the request, here a single one with the value 0, and the test
    // process keeps running.
    EXPECT_EQ(seams.reporter->quitRequests, std::vector<int> { 0 });
}

TEST(MainMenuBarCommands, CommandRSwitchesBetweenTheTwoLayouts)
{
    testing_support::SeamGuard seams;
    auto bar = freshBar<frmWorkSheet2011MenuBar>();
    MenuRouter router;
    QMainWindow window;
    MenuBarView* view = viewOf(buildMenuBar(bar, &window, router));
    // What the window's view switch does to the marks and to Command+R.
    const auto select = [&](const char* chosen, const char* other) {
        // chosen and other are captured by value because they are parameters of select and end
        // when it returns, while bar outlives the handlers' use and is taken by reference.
        MenuRouter::addMenuHandler(&window, chosen, [&bar, chosen, other] {
            bar->checkExclusive(bar->find(chosen));
            bar->find(chosen)->setShortcut("");
            bar->find(other)->setShortcut("R");
            return true;
        });
    };
    // Both directions are needed, because each handler hands the key to the other item. The first
    // Ctrl+R goes to the simple view, which clears its own shortcut and gives R to the standard
    // view; the second press therefore reaches the standard view.
    select("ViewShowSimpleSpreadSheet", "ViewShowStandardSpreadsheet");
    select("ViewShowStandardSpreadsheet", "ViewShowSimpleSpreadSheet");
    const QKeySequence ctrlR(Qt::CTRL | Qt::Key_R);
    EXPECT_TRUE(view->activateShortcut(ctrlR));
    EXPECT_TRUE(bar->find("ViewShowSimpleSpreadSheet")->Checked());
    EXPECT_TRUE(view->activateShortcut(ctrlR));
    EXPECT_TRUE(bar->find("ViewShowStandardSpreadsheet")->Checked());
    EXPECT_FALSE(bar->find("ViewShowSimpleSpreadSheet")->Checked());
    // The Qt action must follow the mark in the model without an explicit refresh.
    EXPECT_TRUE(view->actionFor(bar->find("ViewShowStandardSpreadsheet").get())->isChecked());
}

} // namespace
