/*
 * Builds a real DiagnosticsWindow around the dialog menu bar and checks its menus, geometry,
 * command enabling, metal background and row heights. Each test gets a fresh window from the
 * fixture, which writes a new settings file, resets the application and theme state and installs
 * the menu bar before constructing it. Menu commands go through the bar's view: refresh() brings
 * the enabled states up to date, and choose() reports whether the command was carried out.
 * Geometry is checked relative to the bar's measured height, so the tests do not depend on the
 * platform's menu font.
 */
#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "diagnostics/DiagnosticsWindow.h"
#include "dialog_menu_fixture.h"
#include "support/Fakes.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/theme/AppTheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

class DiagnosticsMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The theme is kept in the registry-style settings file.
        const QDir folder(qvGlobalFunctions::GetAppDataFolder());
        folder.mkpath(QStringLiteral("."));
        QFile registry(folder.absoluteFilePath(QStringLiteral("Registry.ini")));
        // WriteOnly truncates, so a theme stored by an earlier test cannot carry over. A failed
        // ASSERT leaves SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write("[Kex]\n");
        registry.close();
        resetApp();
        theme::resetAppTheme();
        installDialogMenuBar();
        window = std::make_unique<DiagnosticsWindow>();
        view = menu::viewOf(window->windowMenuBar());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while the theme and application state it was built with still
        // stand. From here on view must not be used, as it was obtained from this window's menu
        // bar.
        window.reset();
        theme::resetAppTheme();
        resetApp();
    }

    // The enabling pass as it runs when a menu opens, then the item's state.
    bool enabledNow(const menu::MenuItemPtr& item)
    {
        // Without this pass Enabled() could still give the state from before the last change of
        // focus.
        view->refresh();
        return item->Enabled();
    }
    int barHeight() const { return window->windowMenuBar()->height(); }

    // Declared before window: the guard is in place before SetUp builds the window and, as members
    // are destroyed in reverse order, is released after it.
    testing_support::SeamGuard seams;
    std::unique_ptr<DiagnosticsWindow> window;
    menu::MenuBarView* view = nullptr;
};

} // namespace

TEST_F(DiagnosticsMenuTest, ShowsTheDialogMenuBarWithItsFileAndEditMenus)
{
    EXPECT_EQ(window->menuBarModel(), menu::menuBarNamed(QStringLiteral("basicMenuBar")));
    QStringList titles;
    for (QAction* action : window->windowMenuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({ "&File", "&Edit" }));

    const struct
    {
        menu::MenuItemPtr item;
        const char* name;
    } accessors[] = {
        { window->FileMenu(), "FileMenu" },
        { window->FileCloseWindow(), "FileCloseWindow" },
        { window->FileQuit(), "FileQuit" },
        { window->EditMenu(), "EditMenu" },
        { window->EditUndo(), "EditUndo" },
        { window->EditSeparator1(), "EditSeparator1" },
        { window->EditCut(), "EditCut" },
        { window->EditCopy(), "EditCopy" },
        { window->EditPaste(), "EditPaste" },
        { window->EditClear(), "EditClear" },
        { window->EditSeparator2(), "EditSeparator2" },
        { window->EditSelectAll(), "EditSelectAll" },
    };
    for (const auto& a : accessors) {
        // Has to stop the test on a null item, since the next check dereferences it.
        ASSERT_TRUE(a.item) << a.name;
        EXPECT_EQ(a.item->Name(), QLatin1String(a.name));
        EXPECT_NE(view->actionFor(a.item.get()), nullptr) << a.name;
    }
    EXPECT_TRUE(window->EditSeparator2()->isSeparator());
}

TEST_F(DiagnosticsMenuTest, TheContentKeepsItsDesignSizeBelowTheBar)
{
    const int bar = barHeight();
    // With a bar of height 0 the sums below would also hold for a window that shows no menu.
    ASSERT_GT(bar, 0);
    EXPECT_EQ(window->size(), QSize(600, 318 + bar));
    EXPECT_EQ(window->windowMenuBar()->geometry(), QRect(0, 0, 600, bar));
    EXPECT_EQ(window->Listbox1()->geometry(), QRect(0, bar, 600, 259));
    EXPECT_EQ(window->pbRunTests()->geometry(), QRect(78, 271 + bar, 140, 35));

    // Shown before resizing because Qt holds back the resize event of a hidden widget until it is
    // shown.
    window->show();
    window->resize(500, 418 + bar);
    EXPECT_EQ(window->windowMenuBar()->geometry(), QRect(0, 0, 500, bar));
    // The list takes up the whole change: 100 more in height gives 259 + 100 = 359, and its width
    // follows the window to 500.
    EXPECT_EQ(window->Listbox1()->geometry(), QRect(0, bar, 500, 359));
    // The button keeps its 12 pixel gap under the list (359 + 12 = 371) but is not drawn in
    // sideways: its right edge, 382 + 140 = 522, lies beyond the 500 wide window.
    EXPECT_EQ(window->pbClose()->geometry(), QRect(382, 371 + bar, 140, 35));
}

TEST_F(DiagnosticsMenuTest, CloseWindowClosesTheWindow)
{
    window->show();
    EXPECT_TRUE(enabledNow(window->FileCloseWindow()));
    EXPECT_TRUE(view->choose(window->FileCloseWindow()));
    EXPECT_FALSE(window->isVisible());
}

// The window is modal, and a quit waits until it has closed: its Quit is
// disabled while it is open, and choosing it asks nothing of the program.
TEST_F(DiagnosticsMenuTest, QuitIsDisabledWhileTheModalWindowIsOpen)
{
    window->show();
    ASSERT_TRUE(window->isModal());
    EXPECT_FALSE(enabledNow(window->FileQuit()));
    // choose() must refuse a disabled item itself, not rely on the menu to block the click.
    EXPECT_FALSE(view->choose(window->FileQuit()));
    EXPECT_TRUE(seams.reporter->quitRequests.empty());
}

TEST_F(DiagnosticsMenuTest, EditCommandsActOnTheFocusedListOnly)
{
    window->show();
    QTableWidget* list = window->Listbox1();
    list->setFocus();
    // QWidget::focusWidget() gives the window's own focus child, so this holds even if the desktop
    // never activates the window.
    ASSERT_EQ(window->focusWidget(), list);

    // Nothing in this window undoes or deletes.
    EXPECT_FALSE(enabledNow(window->EditUndo()));
    EXPECT_FALSE(enabledNow(window->EditClear()));
    EXPECT_TRUE(enabledNow(window->EditCopy()));

    list->selectRow(1);
    // Emptied so that the text found next can only come from this Copy.
    QApplication::clipboard()->clear();
    EXPECT_TRUE(view->choose(window->EditCopy()));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Display Resolution Check"));

    EXPECT_TRUE(view->choose(window->EditSelectAll()));
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 6);
    // Cut copies every row and leaves the results in the list.
    EXPECT_TRUE(view->choose(window->EditCut()));
    // Rows are joined by line ends with none after the last; a trailing one would make split()
    // return a seventh, empty entry.
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.first(), QStringLiteral("Network Connection Test"));
    EXPECT_EQ(lines.last(), QStringLiteral("Temp Folder Read/Write"));
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("Network Connection Test"));
    EXPECT_FALSE(view->choose(window->EditPaste()));
    EXPECT_EQ(list->rowCount(), 6);

    // With a button focused the list's commands do not apply.
    window->pbClose()->setFocus();
    EXPECT_FALSE(enabledNow(window->EditCopy()));
    EXPECT_FALSE(enabledNow(window->EditSelectAll()));
}

TEST_F(DiagnosticsMenuTest, MetalBackgroundFillsTheContentBelowTheBar)
{
    app().setCurrentTheme(QStringLiteral("metal"));
    // A single colour, so the expected pixel is the same whether the picture is stretched or
    // tiled.
    QImage background(4, 4, QImage::Format_RGB32);
    background.fill(QColor(10, 120, 200));
    theme::appTheme().GradientBG = background;
    window->show();
    const int bar = barHeight();
    // The sample row, 290 below the bar, lies under the list, which ends at 259; x = 30 is left of
    // the first button, which starts at 78. The left column and bottom row are expected in grey
    // instead of the picture's colour.
    const QImage picture = window->grab().toImage();
    // Between the buttons and the bottom edge only the background shows.
    EXPECT_EQ(picture.pixelColor(30, bar + 290), QColor(10, 120, 200));
    EXPECT_EQ(picture.pixelColor(0, bar + 290), QColor(192, 192, 192));
    EXPECT_EQ(picture.pixelColor(30, picture.height() - 1), QColor(192, 192, 192));

    // The test leaves GradientBG set, so the same pixel shows that the picture is drawn for the
    // metal theme and not for classic.
    app().setCurrentTheme(QStringLiteral("classic"));
    EXPECT_NE(window->grab().toImage().pixelColor(30, bar + 290), QColor(10, 120, 200));
}

TEST_F(DiagnosticsMenuTest, ShortTextsTakeOneLineOnceShown)
{
    // Measured before the window is laid out, the labels wrapped as if the
    // column were narrow and their rows came out two or three lines tall.
    window->show();
    QApplication::processEvents();
    QTableWidget* list = window->Listbox1();
    // The height a default row would have with one more line of text; a row that reaches it has
    // wrapped.
    const int twoLines = DiagnosticsWindow::DefaultRowHeight + list->fontMetrics().lineSpacing();
    for (int row = 0; row < list->rowCount(); ++row) {
        EXPECT_GE(list->rowHeight(row), DiagnosticsWindow::DefaultRowHeight) << row;
        EXPECT_LT(list->rowHeight(row), twoLines) << row;
    }
}
