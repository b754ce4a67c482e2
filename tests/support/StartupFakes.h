#pragma once

#include "app/Application.h"
#include "app/StartupReply.h"
#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "support/ClientFileFixtures.h"
#include "support/Fakes.h"
#include "support/NetFakes.h"
#include "support/PasswordWorkFactor.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace testing_support {

// Every entry below a folder, hidden ones, sockets and folders included.
inline QStringList entriesBelow(const QString& folder)
{
    QStringList entries;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

// Everything start-up reaches, faked: temporary folders with a master
// folder, the presenter, the error reporter, the keyboard, the transport, a
// fresh application state and an application object whose windows and
// prompts are recorded instead of shown.
class StartupHarness
{
public:
    StartupHarness()
    {
        resetApp();
        Application::Collaborators c;
        c.createMainWindow = [this] {
            ++mainWindowsCreated;
            auto* window = new QWidget();
            window->setWindowTitle(QStringLiteral("Ambervale 2026"));
            return window;
        };
        c.showDiagnostics = [this] { ++diagnosticsShown; };
        c.chooseFirstTheme = [this] {
            ++themeChoicesShown;
            app().setCurrentTheme(QStringLiteral("classic"));
        };
        c.askPassword = [this] {
            ++passwordPrompts;
            return passwordAccepted;
        };
        c.showWeb = [this](const std::shared_ptr<net::WebResultJSONClass>& web) { webShown.push_back(web); };
        c.exitEventLoop = [this](int code) { loopExits.push_back(code); };
        application = std::make_unique<Application>(app(), c);
        // A window run modally, such as the client window that follows an
        // opened file, is closed at once, as if by the user.
        utility::setWindowRunner([this](QWidget&) { ++modalWindowsRun; });
    }
    ~StartupHarness()
    {
        // A request that start-up sent ends before the fakes it may use go.
        StartupReply::waitForEnd(10000);
        utility::setWindowRunner(nullptr);
        application.reset();
        // The main window left the recent-file list its host; the next
        // test's window installs its own only where none is left.
        menu::setRecentFileHost(nullptr);
        resetApp();
    }
    StartupHarness(const StartupHarness&) = delete;
    StartupHarness& operator=(const StartupHarness&) = delete;

    // The application as the program makes it: the real main window and its
    // window registrations, the shared menu bars, no client-file loader of
    // the tests'; `adjust` changes the collaborators further.
    void useTheProgramsWindows(const std::function<void(Application::Collaborators&)>& adjust = {})
    {
        AppMenus::installMenuBars();
        Application::Collaborators c = application->collaborators();
        c.createMainWindow = &WorksheetFactory::createMainWindow;
        c.clientFileLoader = nullptr;
        if (adjust)
            adjust(c);
        application.reset();
        application = std::make_unique<Application>(app(), c);
    }
    // Ends that application and takes away what it and its main window left
    // in place: the error reporter and window runner of the test, the window
    // registrations, the recent-file host, the menu bar source and the open
    // data file.
    void endTheProgramsWindows()
    {
        platform::setErrorReporter(seams.reporter);
        utility::setWindowRunner(nullptr);
        closeTheProgramsWindows();
    }
    // The program started again on the same home, with the same
    // collaborators: the next open() reads the settings files from disk.
    void startAgain()
    {
        const Application::Collaborators c = application->collaborators();
        closeTheProgramsWindows();
        resetApp();
        application = std::make_unique<Application>(app(), c);
    }

    QString master() const { return seams.folders->masterFolder(); }
    QString dataFolder() const
    {
        return QDir(seams.folders->appDataRoot()).absoluteFilePath(QStringLiteral("Quorvex Technologies/Larkspur"));
    }

    static void write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // The three master files of a working installation.
    void writeMasterFiles(const QByteArray& registry = "[Kex]\n")
    {
        write(master() + "/Plan.ini", "[401zUvuv]\nMaxReturn = 12\n\n[Printing]\nprtIncludeCover = Y\n");
        write(master() + "/Dodu.ini", "[Dodu_Set]\nAgency = None\n\n[Compliance]\nDisclaimerTitle = None\n");
        write(master() + "/Registry.ini", registry);
    }

    // Runs start-up; gives the exit code when it ended the program.
    std::optional<int> open()
    {
        try {
            application->Event_Open();
        } catch (const EndException& e) {
            return e.exitCode();
        }
        return std::nullopt;
    }

    bool shownContains(const QString& text) const
    {
        for (const auto& s : seams.presenter->shown)
            if (s.text.contains(text) || s.title.contains(text))
                return true;
        return false;
    }

    PasswordWorkFactorGuard workFactor;
    SeamGuard seams;
    NetSeamGuard net;
    std::unique_ptr<Application> application;
    int mainWindowsCreated = 0;
    int modalWindowsRun = 0;
    int diagnosticsShown = 0;
    int themeChoicesShown = 0;
    int passwordPrompts = 0;
    bool passwordAccepted = true;
    std::vector<std::shared_ptr<net::WebResultJSONClass>> webShown;
    std::vector<int> loopExits;

private:
    void closeTheProgramsWindows()
    {
        application.reset();
        utility::WindowFactories::clear();
        menu::setRecentFileHost(nullptr);
        frmWorksheet2011::setMenuBarSource(nullptr);
        resetDataLayer();
    }
};

} // namespace testing_support
