/*
 * Builds a two-menu bar model, hands it to a worksheet window through a static source callback,
 * and checks that the window shows it above its controls without losing design size, while a
 * fixture window built without a source has no bar.
 */
#include "worksheet_fixture.h"

#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/MenuTable.h"

#include <QMenuBar>

using namespace menu;

namespace {

MenuBarPtr smallMainBar()
{
    // A row's first field names its parent row; an empty one puts the menu at the top level.
    static constexpr MenuRow file[] = {
        { "", "menFile", RowKind::Menu, "&File", nullptr, nullptr, true, true, nullptr },
        { "menFile", "FileNew", RowKind::Item, "&New Client...", "Cmd+N", nullptr, true, false, nullptr },
        { "menFile", "FileOpen", RowKind::Item, "&Open...", "Cmd+O", nullptr, true, false, nullptr },
    };
    static constexpr MenuRow view[] = {
        { "", "ViewMenu", RowKind::Menu, "View", nullptr, nullptr, true, true, nullptr },
        { "ViewMenu", "menEnableRMDs", RowKind::Item, "Enable RMDs", nullptr, nullptr, true, true, "EnableRMDs" },
    };
    auto bar = std::make_shared<MenuBar>();
    buildMenu(*bar, file);
    buildMenu(*bar, view);
    return bar;
}

} // namespace

// The shared bar is shown across the window's top, above a content area that
// keeps the design size, and the controls sit below it.
TEST(WorksheetMenuBar, TheSharedBarIsAttachedAboveTheDesignArea)
{
    testing_support::SeamGuard seams;
    worksheet::installFontSubstitutions();
    qvGlobalFunctions::resetGlobals();
    installRegistryFile();
    const MenuBarPtr shared = smallMainBar();
    frmWorksheet2011::setMenuBarSource([shared] { return shared; });
    auto window = frmWorksheet2011::create();
    // The source is static and would outlast this test, so it is cleared once create() has run.
    frmWorksheet2011::setMenuBarSource(nullptr);

    QMenuBar* bar = window->menuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(window->menuBarModel(), shared);
    ASSERT_NE(viewOf(bar), nullptr);
    // Only the two top-level menus count; their items sit inside them.
    EXPECT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(window->stretchWidth(), frmWorksheet2011::DesignWidth);
    EXPECT_EQ(window->stretchHeight(), frmWorksheet2011::DesignHeight);

    window->show();
    // QRect::bottom() is top + height - 1: a bar at 0 with height 22 gives 21, so a control at 22
    // passes.
    const int barBottom = bar->geometry().bottom();
    for (QWidget* control : window->controlsInOrder()) {
        // Geometry is relative to the parent, so only the window's direct children compare with
        // the bar.
        if (control->parentWidget() == window.get() && control->isVisible()) {
            EXPECT_GT(control->geometry().top(), barBottom) << control->objectName().toStdString();
        }
    }
    window.reset();
    qvGlobalFunctions::resetGlobals();
}

// A window built without a shared bar has none.
TEST_F(WorksheetWindowTest, WithoutASharedBarTheWindowHasNoMenuBar)
{
    EXPECT_EQ(window->menuBar(), nullptr);
    EXPECT_EQ(window->menuBarModel(), nullptr);
}
