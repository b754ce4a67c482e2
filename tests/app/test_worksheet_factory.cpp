#include "app/WindowRegistrations.h"
#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "diagnostics/DiagnosticsWindow.h"
#include "support/Fakes.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// Fresh globals and the installer's settings file: opening a window reads it.
bool provisionRegistry()
{
    qvGlobalFunctions::resetGlobals();
    QDir().mkpath(qvGlobalFunctions::GetAppDataFolder());
    QFile registry(QDir(qvGlobalFunctions::GetAppDataFolder()).absoluteFilePath(QStringLiteral("Registry.ini")));
    if (!registry.open(QIODevice::WriteOnly))
        return false;
    registry.write("[Kex]\n");
    AppMenus::installMenuBars();
    return true;
}

} // namespace

// Start-up's main window is the worksheet window with the shared main bar;
// it stays up on Escape and a close hides it, recording the window state.
TEST(WorksheetFactory, StartupShowsTheWorksheetWindowWithTheMainMenuBar)
{
    testing_support::SeamGuard seams;
    ASSERT_TRUE(provisionRegistry());
    std::unique_ptr<QWidget> shown(WorksheetFactory::createMainWindow());
    frmWorksheet2011::setMenuBarSource(nullptr);

    auto* window = dynamic_cast<frmWorksheet2011*>(shown.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(qvGlobalFunctions::theWorksheet2011, window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(window->menuBar(), nullptr);
    EXPECT_EQ(window->menuBar()->actions().size(), 7);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &escape);
    EXPECT_TRUE(window->isVisible());

    app().iniWindowState = QString();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(app().iniWindowState, "MIN");
    shown.reset();
    EXPECT_EQ(qvGlobalFunctions::theWorksheet2011, nullptr);
    // The window's recent-file host goes with it.
    menu::setRecentFileHost(nullptr);
}

// The windows that lower layers open by name are registered by the
// application, the diagnostics window (which the About box opens) among them.
TEST(WorksheetFactory, RegistersTheWindowsLowerLayersOpenByName)
{
    testing_support::SeamGuard seams;
    ASSERT_TRUE(provisionRegistry());
    WindowRegistrations::registerWindows();
    std::unique_ptr<QWidget> diagnostics = utility::WindowFactories::create(QStringLiteral("DiagnosticsWindow"));
    EXPECT_NE(dynamic_cast<DiagnosticsWindow*>(diagnostics.get()), nullptr);
    for (const char* name : { "frmAsset2", "frmExpenses", "frmInfusions", "frmLiabilities", "frmClientInfo" })
        EXPECT_TRUE(utility::WindowFactories::has(QString::fromLatin1(name))) << name;
    utility::WindowFactories::clear();
}
