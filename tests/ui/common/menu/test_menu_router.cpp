/*
 * Checks how a command finds its handler and when its menu item is enabled. dispatch() offers a
 * command name to the control in focus and the widgets around it, then to the window, then to the
 * application, until a handler returns true; a focused text field also answers the standard edit
 * commands. runEnablingPass() looks along the same route to set the items' Enabled state and then
 * lets enabling code adjust it. Focus and window are passed in as a MenuContext, so these tests
 * need no window on the screen.
 */
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/menu/MenuTable.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace menu;

namespace {

// A window holding a grid (with an inner viewport that takes the focus) and a text field.
struct Window
{
    // The widgets are children of window or of grid, so Qt deletes them along with window and the
    // plain pointers below need no clean-up.
    Window()
    {
        grid = new QWidget(&window);
        viewport = new QWidget(grid);
        field = new QLineEdit(&window);
    }
    // Fills the context by hand in place of asking Qt for the focus. A null w stands for a window
    // in front with no control in focus.
    MenuContext focusedOn(QWidget* w)
    {
        MenuContext c;
        c.window = &window;
        c.focus = w;
        return c;
    }
    QWidget window;
    QWidget* grid;
    QWidget* viewport;
    QLineEdit* field;
};

// Makes a handler that notes its name and returns the given result, where true means handled. The
// log is held by reference, so it has to outlive the handler; the name and the result are copied.
MenuHandler recording(std::vector<QString>& log, const QString& who, bool result)
{
    return [&log, who, result] {
        log.push_back(who);
        return result;
    };
}

TEST(MenuRouter, OffersACommandToControlThenWindowThenApplicationUntilOneHandlesIt)
{
    Window w;
    MenuRouter router;
    std::vector<QString> log;
    // The handler sits on the grid while the focus is on the viewport inside it, so the router has
    // to climb from the focused widget through its parents. The three registrations also differ in
    // case.
    MenuRouter::addMenuHandler(w.grid, "EditCopy", recording(log, "grid", false));
    MenuRouter::addMenuHandler(&w.window, "editcopy", recording(log, "window", false));
    router.addApplicationHandler("EDITCOPY", recording(log, "app", true));

    EXPECT_TRUE(router.dispatch("EditCopy", w.focusedOn(w.viewport)));
    EXPECT_EQ(log, (std::vector<QString> { "grid", "window", "app" })) << "the control that holds the focus counts";

    log.clear();
    // A later registration for the same control and name wins over the earlier one, which returned
    // false. The command now stops at the grid and the window is not asked.
    MenuRouter::addMenuHandler(w.grid, "EditCopy", recording(log, "grid", true));
    EXPECT_TRUE(router.dispatch("EditCopy", w.focusedOn(w.viewport)));
    EXPECT_EQ(log, (std::vector<QString> { "grid" })) << "the first true stops the command";

    log.clear();
    EXPECT_TRUE(router.dispatch("EditCopy", w.focusedOn(nullptr)));
    EXPECT_EQ(log, (std::vector<QString> { "window", "app" }));

    log.clear();
    // Left as constructed, with neither a window nor a focus, so application handlers are the ones
    // to answer.
    MenuContext elsewhere;
    EXPECT_TRUE(router.dispatch("EditCopy", elsewhere));
    EXPECT_EQ(log, (std::vector<QString> { "app" })) << "another window in front: the application answers";
    EXPECT_FALSE(router.dispatch("Nothing", w.focusedOn(w.viewport)));
}

TEST(MenuRouter, HandlerNamesMatchItemNamesWithoutRegardToCase)
{
    MenuRouter router;
    bool ran = false;
    // The assignment ran = true is also the value returned, so the handler records its run and
    // reports success at once. Its name differs from the dispatched one in the first letter's
    // case.
    router.addApplicationHandler("settingsReloadAssetsonOpen", [&] { return ran = true; });
    EXPECT_TRUE(router.dispatch("SettingsReloadAssetsonOpen", MenuContext()));
    EXPECT_TRUE(ran);
}

TEST(MenuRouter, AWindowsHandlersGoWithTheWindow)
{
    MenuRouter router;
    auto* window = new QWidget;
    MenuRouter::addMenuHandler(window, "FileNew", [] { return true; });
    MenuContext c;
    c.window = window;
    EXPECT_TRUE(router.canHandle("FileNew", c));
    delete window;
    // The same question with the same context gets the opposite answer once the window is gone, so
    // its handlers must have gone with it.
    EXPECT_FALSE(router.canHandle("FileNew", c));

    // A handler that deletes its own window (and the table it is kept in).
    auto* closing = new QWidget;
    // The handler is kept with the window it deletes. The router therefore has to hold its own
    // copy while it runs, and must not go back to the window afterwards to finish the dispatch.
    MenuRouter::addMenuHandler(closing, "FileClose", [closing] {
        delete closing;
        return true;
    });
    c.window = closing;
    EXPECT_TRUE(router.dispatch("FileClose", c));
    EXPECT_THROW(MenuRouter::addMenuHandler(nullptr, "FileNew", [] { return true; }), NilObjectException);
}

MenuBarPtr barWithCommands()
{
    // FileNew and FileSave have automatic enabling off and leave their state to enabling code.
    // mnuPrint, mnuToolLater and EditCopy have it on, so whether somebody answers them decides.
    static constexpr MenuRow file[] = {
        { "", "menFile", RowKind::Menu, "&File", nullptr, nullptr, true, true, nullptr },
        { "menFile", "FileNew", RowKind::Item, "&New", nullptr, nullptr, true, false, nullptr },
        { "menFile", "FileSave", RowKind::Item, "&Save", nullptr, nullptr, true, false, nullptr },
        { "menFile", "FileOpenRecent", RowKind::Submenu, "Open Recent", nullptr, nullptr, true, false, nullptr },
        { "menFile", "mnuPrint", RowKind::Item, "&Print", nullptr, nullptr, true, true, nullptr },
        { "menFile", "mnuToolLater", RowKind::Item, "Later Tool", nullptr, nullptr, true, true, nullptr },
        { "menFile", "menLine", RowKind::Separator, "-", nullptr, nullptr, true, true, nullptr },
        { "menFile", "Quit", RowKind::Quit, "&Quit", nullptr, nullptr, true, true, nullptr },
        { "menFile", "EditCopy", RowKind::Item, "&Copy", nullptr, nullptr, true, true, nullptr },
    };
    auto bar = std::make_shared<MenuBar>();
    buildMenu(*bar, file);
    return bar;
}

TEST(MenuRouter, EnablingPassFollowsHandlersThenRunsEnablingCodeOutsideIn)
{
    Window w;
    MenuRouter router;
    MenuBarPtr bar = barWithCommands();
    std::vector<QString> order;
    router.addApplicationHandler("mnuPrint", [] { return true; });
    MenuRouter::addMenuHandler(&w.window, "FileNew", [] { return true; });
    MenuRouter::addMenuHandler(&w.window, "FileSave", [] { return true; });
    // Three levels note their turn. The application goes first and the focused control last, so
    // the code closest to the user's focus can overrule what the outer levels set.
    router.setApplicationEnabler([&](MenuBar&) { order.push_back("app"); });
    MenuRouter::addMenuEnabler(&w.window, [&](MenuBar& b) {
        order.push_back("window");
        // A client file is open: New off, Save on.
        b.find("FileNew")->setEnabled(false);
        // Both file commands have a handler on the window, so this code has the choice: New ends
        // up off and Save on.
        b.find("FileSave")->setEnabled(true);
    });
    MenuRouter::addMenuEnabler(w.grid, [&](MenuBar&) { order.push_back("grid"); });

    // The grid's enabling code runs although the focus is on its viewport, as the same climb
    // through the parents is used for enablers.
    router.runEnablingPass(*bar, w.focusedOn(w.viewport));
    EXPECT_EQ(order, (std::vector<QString> { "app", "window", "grid" }));
    EXPECT_FALSE(bar->find("FileNew")->Enabled());
    EXPECT_TRUE(bar->find("FileSave")->Enabled());
    EXPECT_TRUE(bar->find("mnuPrint")->Enabled()) << "automatic enabling: a handler answers it";
    EXPECT_FALSE(bar->find("mnuToolLater")->Enabled()) << "nothing answers it yet";
    EXPECT_TRUE(bar->find("Quit")->Enabled()) << "the quit item acts by itself";
    // Submenus and separators are not commands, so they stay enabled without a handler, even the
    // heading with automatic enabling off.
    EXPECT_TRUE(bar->find("FileOpenRecent")->Enabled());
    EXPECT_TRUE(bar->find("menLine")->Enabled());
    EXPECT_FALSE(bar->find("EditCopy")->Enabled()) << "no grid handler and no text field in focus";

    // A later issue lands the command: the next pass enables it.
    router.addApplicationHandler("mnuToolLater", [] { return true; });
    // A pass works the state out afresh. The false left on mnuToolLater by the first pass does not
    // hold it back now that a handler answers.
    router.runEnablingPass(*bar, w.focusedOn(w.viewport));
    EXPECT_TRUE(bar->find("mnuToolLater")->Enabled());
}

TEST(MenuRouter, ACommandThatNothingAnswersStaysDisabledWhateverItsEnablingCodeSays)
{
    Window w;
    MenuRouter router;
    MenuBarPtr bar = barWithCommands();
    MenuRouter::addMenuEnabler(&w.window, [](MenuBar& b) { b.find("FileNew")->setEnabled(true); });
    // The enabling code sets FileNew to true, yet no handler exists. The pass has to check for one
    // after that code has run, or a command that does nothing would look available.
    router.runEnablingPass(*bar, w.focusedOn(nullptr));
    EXPECT_FALSE(bar->find("FileNew")->Enabled());
    EXPECT_FALSE(router.dispatch("FileNew", w.focusedOn(nullptr)));
}

TEST(MenuRouter, EditCommandsReachAFocusedTextFieldAsThePlatformsStandardEditing)
{
    Window w;
    MenuRouter router;
    MenuBarPtr bar = barWithCommands();
    w.field->setText("12,500");
    w.field->selectAll();
    // No handler is registered in this test. EditCopy is enabled because the focus is in a text
    // field, where the grid in focus left it disabled.
    router.runEnablingPass(*bar, w.focusedOn(w.field));
    EXPECT_TRUE(bar->find("EditCopy")->Enabled());
    EXPECT_TRUE(router.dispatch("EditCopy", w.focusedOn(w.field)));
    EXPECT_EQ(QApplication::clipboard()->text(), "12,500");
    // Copying left the text selected, so clearing empties the whole field. The paste that follows
    // can then get "12,500" back from nowhere but the clipboard.
    EXPECT_TRUE(router.dispatch("EditClear", w.focusedOn(w.field)));
    EXPECT_EQ(w.field->text(), "");
    EXPECT_TRUE(router.dispatch("EditPaste", w.focusedOn(w.field)));
    EXPECT_EQ(w.field->text(), "12,500");

    // Pasting would change a read-only field, so it no longer applies, while selecting leaves the
    // text as it is and still does. The grid is no text field, so not even copying applies there.
    w.field->setReadOnly(true);
    EXPECT_FALSE(standardEditApplies("EditPaste", w.field));
    EXPECT_TRUE(standardEditApplies("EditSelectAll", w.field));
    EXPECT_FALSE(standardEditApplies("EditCopy", w.grid));
}

} // namespace
