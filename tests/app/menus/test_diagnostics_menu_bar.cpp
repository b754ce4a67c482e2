/*
 * Opens the diagnostics window and checks that its menu bar model is the very object basicMenuBar
 * shares, then reads the captions back from the Qt menus, so both the sharing and the display are
 * covered.
 */
#include "app/menus/AppMenus.h"
#include "app/menus/basicMenuBar.h"
#include "data/settings/App.h"
#include "diagnostics/DiagnosticsWindow.h"

#include "support/Fakes.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// Writes separators as "-", so one list shows where they stand.
QStringList captions(const QList<QAction*>& actions)
{
    QStringList out;
    for (const QAction* action : actions)
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

} // namespace

// The diagnostics window shows the application's shared dialog bar, the
// one every dialog and editor window shows.
TEST(DiagnosticsMenuBar, IsTheSharedDialogBarWithItsTwoMenus)
{
    testing_support::SeamGuard seams;
    resetApp();
    AppMenus::installMenuBars();

    DiagnosticsWindow window;
    EXPECT_EQ(window.menuBarModel(), basicMenuBar::instance());

    const QList<QAction*> menus = window.windowMenuBar()->actions();
    // Fatal, because the checks below index both menus.
    ASSERT_EQ(captions(menus), QStringList({ "&File", "&Edit" }));
    EXPECT_EQ(captions(menus[0]->menu()->actions()), QStringList({ "Close Window", "&Quit" }));
    EXPECT_EQ(captions(menus[1]->menu()->actions()),
        QStringList({ "&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All" }));
    EXPECT_EQ(menus[0]->menu()->actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
}
