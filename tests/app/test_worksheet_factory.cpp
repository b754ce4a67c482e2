#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "support/Fakes.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>

#include <gtest/gtest.h>

// Start-up's main window is the worksheet window with the shared main bar;
// it stays up on Escape and a close hides it, recording the window state.
TEST(WorksheetFactory, StartupShowsTheWorksheetWindowWithTheMainMenuBar)
{
    testing_support::SeamGuard seams;
    qvGlobalFunctions::resetGlobals();
    // The installer's settings file: opening the window loads the plan, which needs it.
    QDir().mkpath(qvGlobalFunctions::GetAppDataFolder());
    QFile registry(QDir(qvGlobalFunctions::GetAppDataFolder()).absoluteFilePath(QStringLiteral("Registry.ini")));
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    registry.write("[Kex]\n");
    registry.close();
    AppMenus::installMenuBars();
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
}
