#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Application;
class QSocketNotifier;
class QWidget;

// The questions a save request of the session manager allows the program to
// put to the user: none, only about errors, or any.
enum class SessionQuestions
{
    None,
    Errors,
    Any,
};

// What a save request asks the program to keep: its state as the user sees
// it, to be restored with the session (local), its data in permanent storage
// (global: for the program, the plan saved in its client file), or both.
enum class SessionSaveType
{
    Local,
    Global,
    Both,
};

// A save request of the desktop's session manager (XSMP's SaveYourself), as
// the program answers it. The program is done with the request when its
// handler returns, and the manager hears whether the program's state is
// saved (what the handler returns); it tells the manager to cancel the end
// of the session by cancelEnd instead. In the program the session client
// (SessionEndWatch) stands behind it; tests put their own.
class SessionSaveRequest
{
public:
    virtual ~SessionSaveRequest() = default;
    // Whether the session ends after this save (a logout, a shutdown), as
    // against a save that leaves the program running (the one at
    // registration, a checkpoint).
    virtual bool endsSession() const = 0;
    virtual SessionSaveType saveType() const = 0;
    // The questions the manager allows at this save, and whether it asks for
    // the save to be quick (power failing), which asks for speed only.
    virtual SessionQuestions questions() const = 0;
    virtual bool fast() const = 0;
    // Asks the manager to let the program put questions to the user (only
    // about an error, where that is all the request allows), and waits for
    // its answer: true once it may. False when the save was withdrawn
    // meanwhile (withdrawn()).
    virtual bool askToInteract() = 0;
    // Whether the manager has withdrawn the save since it asked: it cancelled
    // the shutdown, or the program lost its connection to the manager. The
    // session goes on then, whatever the program answers.
    virtual bool withdrawn() const = 0;
    // Cancels the end of the session (the logout); only after askToInteract
    // gave true, as only then is the user's answer the manager's to hear.
    virtual void cancelEnd() = 0;
    // Ends the program's questions, so that other programs may ask theirs.
    virtual void release() = 0;
};

// The input of every window of the program refused, while the session's end
// has been answered and the manager has yet to end the program or give it
// back: whatever the user did then would be lost. Each window shows it,
// greyed under a line that says the session is ending. Nothing changes
// under it, not even the keyboard's focus, so that once it is lifted every
// window is as it was.
class SessionEndingBlock : public QObject
{
public:
    SessionEndingBlock();
    ~SessionEndingBlock() override;

    static const QString& notice();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cover(QWidget* window);

    QList<QPointer<QWidget>> m_covers;
};

namespace session {

// Hides the session manager's address from Qt while the application object
// is made, and puts it back afterwards for the programs the program starts.
// Qt's own session client would register with the manager, hide from the
// program whether a save ends the session and when the manager gives it
// back, and its library ends the whole program when the manager goes; the
// program's own client (SessionEndWatch) connects to the address kept.
class ManagerAddressHidden
{
public:
    ManagerAddressHidden();
    ~ManagerAddressHidden();
    ManagerAddressHidden(const ManagerAddressHidden&) = delete;
    ManagerAddressHidden& operator=(const ManagerAddressHidden&) = delete;
};

// The address kept; empty when the program runs in no session.
QByteArray managerAddress();

// How long registering with the manager may take before the program starts
// without a session: a manager that takes the connection and never answers
// (hung, stopped) holds up nothing longer.
inline constexpr int RegisterBoundMs = 5000;

// The command that starts the program again, as the manager is told it: the
// launcher beside the program's file by its absolute path, or the program's
// own file where no launcher is there.
QString restartProgram();

// While it lives, the program puts nothing before the user: every box,
// question and report of the program is kept instead of shown (and noted in
// the log); a question gets the answer that cancels what it asks, a file or
// text asked for none. For a session's end that allows no questions: the
// plan is saved as every save saves it, and what that save would have said
// is kept to be told, where the manager lets the program tell an error.
class NothingAsked
{
public:
    NothingAsked();
    ~NothingAsked();
    NothingAsked(const NothingAsked&) = delete;
    NothingAsked& operator=(const NothingAsked&) = delete;

    // What was kept, each a step that tells it as it would have been told,
    // in turn: for once the program puts things before the user again. A
    // question that was answered is not kept.
    std::vector<std::function<void()>> takeKept();

    struct Keeper;

private:
    std::shared_ptr<Keeper> m_keeper;
};

} // namespace session

// How the program registers with the session manager.
struct SessionClient
{
    // The client id the manager gave the program in the session it restores
    // (the restart command's); empty for a start by hand, which the manager
    // registers anew.
    QByteArray previousId;
    // The command the manager starts the program again with; empty:
    // session::restartProgram().
    QString program;
    int registerBoundMs = session::RegisterBoundMs;
};

// The program's client of the desktop's session manager (XSMP, through
// libSM), registered with the manager at the address kept
// (session::managerAddress) and answered from the event loop. Each message
// goes to the application: the save requests to Event_SessionSave, the end of
// a save (SaveComplete, ShutdownCancelled) to Event_SessionSaveEnded, Die to
// Event_SessionDie, and the connection lost (the manager crashed or was
// restarted) to Event_SessionLost, after which the program runs on without a
// session. A message that comes while a save is answered waits for the
// answer.
//
// The program registers under the id it had in the session restored, where
// its command line gives one, and tells the manager to start it again by its
// launcher's absolute path with the id the manager gave it
// (launch::SessionClientIdOption), so that a restored session finds it under
// that id; a clone of it starts without one. Registering takes at most the
// bound given: past it the program runs without a session, and its log says
// why.
class SessionEndWatch : public QObject
{
public:
    explicit SessionEndWatch(Application& application, SessionClient client = {});
    ~SessionEndWatch() override;

    // Whether the program is registered with a session manager now.
    bool connected() const;
    // The client id the manager gave at registration; empty when the program
    // did not register.
    const QByteArray& clientId() const { return m_clientId; }

    struct Connection;

private:
    struct Calls;

    // Puts the step after the save being answered; false when none is.
    bool waitsForSave(void (SessionEndWatch::*step)());
    void tell(void (Application::*message)());
    void readMessages();
    void answerSave(SessionSaveType type, bool shutdown, SessionQuestions questions, bool fast);
    void saveEnded();
    void die();
    void lose();
    void close();

    Application& m_application;
    std::unique_ptr<Connection> m_connection;
    QByteArray m_clientId;
};
