#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class App;
class AppMenuRefresh;
class ClientFileLoader;
class RuntimeException;
class SessionEndingBlock;
class SessionSaveRequest;

namespace net {
class WebResultJSONClass;
}

namespace OpenDocument {
struct OpenSteps;
}

// The application object's work that needs windows and the event loop. The
// program-wide state (settings files, their values, the report options, the
// theme, the run-time flags) is the widget-free `App` of the data layer; this
// class holds a reference to it and adds the events of the application
// object: start-up (Event_Open), the quit request and its close handling
// (Event_CancelClose, Event_Close), the handler of exceptions that nothing
// caught, the menu refresh and appearance changes.
//
// Everything that start-up shows or creates is a collaborator, so a test runs
// the whole start-up without a person: the main-window factory, the
// diagnostics window, the first-run theme choice, the password prompt, the
// server-message window and the way out of the event loop. Folders, the
// presenter, the keyboard and the network transport are the platform and
// network seams.
//
// Every quit goes through requestQuit: it runs the close handling (which may
// refuse an ordinary quit while a modal window is open), saves "Plan.ini" and
// "Registry.ini", and ends the event loop with the exit code. A fatal quit
// (exit code not 0) is never refused.
class Application : public QObject
{
    Q_OBJECT

public:
    struct Collaborators
    {
        // The program's arguments after the program's name.
        QStringList arguments;
        // Creates and shows the main window; the application keeps it.
        std::function<QWidget*()> createMainWindow;
        // Shows the diagnostics window modally.
        std::function<void()> showDiagnostics;
        // Shows the first-run theme choice modally; it sets App::setCurrentTheme.
        std::function<void()> chooseFirstTheme;
        // Shows the password prompt; true when the right password was typed.
        std::function<bool()> askPassword;
        // Shows a server message (the message window is built elsewhere).
        std::function<void(const std::shared_ptr<net::WebResultJSONClass>&)> showWeb;
        // Leaves the event loop with the exit code.
        std::function<void(int exitCode)> exitEventLoop;
        // Connects to a client file and loads its plan into the main window.
        std::shared_ptr<ClientFileLoader> clientFileLoader;
    };

    Application(App& state, Collaborators collaborators);
    ~Application() override;

    // The application object of the run; nullptr when none exists.
    static Application* current();

    App& state() { return m_state; }
    Collaborators& collaborators() { return m_collaborators; }

    // Start-up. A quit asked for on the way (EndException) passes out.
    void Event_Open();
    // Whether the arguments ask for the diagnostics window instead of the program.
    static bool isDiagnosticsCommandLine(const QStringList& arguments);

    // The one request to quit. Gives false when an ordinary quit (exit code
    // 0) was refused; otherwise the close handling has run and the event loop
    // has been told to end with the exit code. A second request while quitting
    // only raises the exit code.
    bool requestQuit(int exitCode);
    // requestQuit, then unwinds by EndException(exitCode) when the quit goes on.
    void quit(int exitCode);
    bool quitting() const { return m_quitting; }
    int exitCode() const { return m_exitCode; }
    // Whether the program is on its way out: its quit runs, or the main
    // window's close, which ends the program, runs or has started the quit.
    bool closing() const;
    // The main window's close check runs (true) or has ended (false).
    void setMainWindowClosing(bool closing);

    // Close handling: true refuses the quit. Event_Close comes last.
    bool Event_CancelClose();
    void Event_Close();

    // The desktop session manager's save request; gives whether the
    // program's state is saved, as the manager is told. One that ends the
    // session with questions allowed is answered as Quit is: a modal window
    // open holds it up, and the program says so; otherwise the main window's
    // check at the end (answerChangesAtEnd) stores the figure being typed
    // and asks about a changed plan, offering Cancel. What the checks give
    // decides: the program stays (the manager is told to cancel the logout,
    // and that the state it keeps is saved) or it is done, and takes no
    // input until the manager ends it or gives it back. Questions are put
    // only once the manager allows them. Without questions the plan is kept
    // unasked (keepPlanUnasked). Other saves (at registration, a
    // checkpoint) leave the plan open: they ask and store nothing, and the
    // state is saved.
    bool Event_SessionSave(SessionSaveRequest& request);
    // The save is over without the session's end (SaveComplete,
    // ShutdownCancelled): the program is the user's again.
    void Event_SessionSaveEnded();
    // The manager ends the program (Die). Once the session's end has been
    // answered done, the program ends at once, asking nothing again; a Die
    // that comes with nothing answered (a manager ends an idle client so) is
    // answered as Quit is.
    void Event_SessionDie();
    // The connection to the manager is lost (it crashed or was restarted):
    // that ends nothing. The program runs on without a session, as it was.
    void Event_SessionLost();
    // The session's end has been answered done: its "die" ends the program,
    // and until then nothing the user does is taken.
    bool sessionAnswered() const { return m_sessionAnswered; }
    // The quit at the session's "die": asks nothing and is never held up by
    // a window; the plan's changes not saved at the answer are dropped, the
    // settings files written as at every quit.
    void endWithSession();
    bool endingWithSession() const { return m_endingWithSession; }

    // The handler of an exception that escaped an event handler. Reports it
    // (the report ends the program: EndException passes out); EndException
    // itself passes through. Once the program is quitting, it is only logged.
    bool Event_UnhandledException(const RuntimeException& error);

    void Event_EnableMenuItems(AppMenuRefresh* menus);
    void Event_AppearanceChanged();

    // Makes sure the main window exists and is visible.
    void Init();
    // A client file handed over by the system (command line, file-open event)
    // or by File > Open Recent (`offerSave` false: it has asked already).
    bool Event_OpenDocument(const QString& file, bool offerSave = true);
    bool OpenDocument(const QString& file, bool offerSave = true) { return Event_OpenDocument(file, offerSave); }
    // How the queue of files the system hands over opens them: each one told
    // when it cannot open, one question to save the open plan's changes for
    // those that open together, then each opened as Event_OpenDocument does;
    // every step's boxes stand on the main window.
    OpenDocument::OpenSteps handedOverFileSteps();
    void Handle_QuitTimer();
    void DisableMacTabbedWindows();
    // Copies a missing settings file from the master folder.
    void CheckAndCopyINIFiles(const QString& file, bool showErrors);
    std::shared_ptr<net::WebResultJSONClass> getWebForEvent(const QString& event) const;
    bool _settingsReloadAssetsonOpen_Action();

    // The saved custom column views, read at start-up from "Plan.ini" and
    // installed in the View menu.
    void LoadCustomViewsPrefs();

    QWidget* mainWindow() const { return m_mainWindow; }
    QTimer* quitTimer() const { return m_quitTimer; }
    bool bInitialised = false;

signals:
    // The program is no longer on its way out: its quit, or the close of its
    // main window, was refused.
    void closingStopped();

private:
    void runStartup();
    void prepareRun();
    void supplySettingsFiles();
    void prepareDefaultClientFolder();
    void loadPlanIni();
    void readProgramSettings();
    void prepareClientFilesFolder();
    void loadDoduIni();
    void readStoredPreferences();
    void offerFirstTheme();
    void checkProgramPassword();
    void showOpenMessage();
    void createMainWindow();
    void applyPlainTitles();
    void setSessionAnswered(bool answered);
    // Says why a logout is stopped: the window that holds it up, on which
    // the box stands.
    void tellLogoutHeldBy(QWidget& window);
    // A session's end that allows no questions (or errors only), whatever
    // its fast flag: a save of the data (global, both) saves a changed
    // client file as Ctrl+S saves it, the figure being typed taken, putting
    // nothing before the user; a save of the state alone (local) keeps
    // nothing. True when the plan is kept: unchanged, or saved. A changed
    // default plan, a figure its field hands back or holds, a window open
    // or a save that failed give false; where errors may be told, the
    // failed save's own words are, once the manager lets the program.
    bool keepPlanUnasked(SessionSaveRequest& request);

    App& m_state;
    Collaborators m_collaborators;
    QPointer<QWidget> m_mainWindow;
    QTimer* m_quitTimer = nullptr;
    bool m_quitting = false;
    bool m_mainWindowClosing = false;
    // The session's save request is being answered (its question may be up).
    bool m_answeringSession = false;
    bool m_sessionAnswered = false;
    bool m_endingWithSession = false;
    std::unique_ptr<SessionEndingBlock> m_sessionEndingBlock;
    int m_exitCode = 0;
};
