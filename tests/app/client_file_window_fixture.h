#pragma once

#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "support/ClientFileFixtures.h"
#include "support/Fakes.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/worksheet/frmWorksheet2011.h"
#include "ui/worksheet/worksheet_fixture.h"

#include <QApplication>

#include <functional>

#include <gtest/gtest.h>

// The main window as the program builds it, with its menus, beside a client
// file the test wrote; the user acts in the windows it opens.
class ClientFileWindowTest : public ::testing::Test
{
protected:
    // Writes the plan as the client file `fileName` in the test's folder, then
    // builds the main window on the defaults and makes it the active window.
    void startWith(const testing_support::ClientFilePlan& plan, const char* fileName)
    {
        resetApp();
        qvGlobalFunctions::resetGlobals();
        clientFile = seams.folders->root() + QLatin1Char('/') + QString::fromLatin1(fileName);
        testing_support::writeClientFile(clientFile, plan);

        installRegistryFile();
        app().PlanIni = std::make_shared<INI_File>(seams.folders->root() + QStringLiteral("/Plan.ini"));
        AppMenus::installMenuBars();
        window.reset(dynamic_cast<frmWorksheet2011*>(WorksheetFactory::createMainWindow()));
        frmWorksheet2011::setMenuBarSource(nullptr);
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        utility::setWindowRunner(nullptr);
        window.reset();
        menu::setRecentFileHost(nullptr);
        utility::WindowFactories::clear();
        qvGlobalFunctions::resetGlobals();
        app().PlanIni.reset();
    }

    bool command(const char* item) { return window->dispatchMenuCommand(QString::fromLatin1(item)); }

    // The user in the next window the main window opens: it is shown and
    // active while they act; once it is gone the main window is active again.
    template <class W> void inNextWindow(std::function<void(W&)> act)
    {
        utility::setWindowRunner([this, act](QWidget& w) {
            w.show();
            QApplication::setActiveWindow(&w);
            auto* typed = dynamic_cast<W*>(&w);
            ASSERT_NE(typed, nullptr);
            act(*typed);
            EXPECT_FALSE(w.isVisible()) << "the window is still open";
            w.hide();
            QApplication::setActiveWindow(window.get());
        });
    }

    testing_support::SeamGuard seams;
    std::unique_ptr<frmWorksheet2011> window;
    QString clientFile;
};
