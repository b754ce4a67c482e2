#pragma once

#include <QObject>

class Application;
class QSessionManager;

// A save request of the desktop's session manager, as the program answers it.
// The program is done with the request when its handler returns; it tells the
// manager to cancel the end of the session by cancelEnd instead. In the
// program QSessionManager stands behind it (QtSessionSaveRequest); tests put
// their own.
class SessionSaveRequest
{
public:
    virtual ~SessionSaveRequest() = default;
    // Whether the session ends after this save (a logout, a shutdown), as
    // against a save that leaves the program running (the one at
    // registration, a checkpoint).
    virtual bool endsSession() const = 0;
    // Asks the manager to let the program put questions to the user, and
    // waits for its answer: true once it may. False when the manager allows
    // no questions at this save (a fast shutdown) or refuses them.
    virtual bool askToInteract() = 0;
    // Cancels the end of the session (the logout); only after askToInteract
    // gave true, as only then is the user's answer the manager's to hear.
    virtual void cancelEnd() = 0;
    // Ends the program's questions, so that other programs may ask theirs.
    virtual void release() = 0;
};

// QSessionManager as the request. Qt hands the program the requests that ask
// for its data to be committed (commitDataRequest: the save at the end of the
// session, or a checkpoint of the whole session) apart from those that ask
// for its state alone (saveStateRequest: the save at registration, a
// checkpoint), but does not say whether the session ends after the first
// kind. The desktops' session managers allow no questions at a checkpoint, so
// a commit request is taken as the session's end: one that allows no
// questions is answered done, asking and storing nothing, either way.
class QtSessionSaveRequest : public SessionSaveRequest
{
public:
    QtSessionSaveRequest(QSessionManager& manager, bool endsSession);
    bool endsSession() const override { return m_endsSession; }
    bool askToInteract() override;
    void cancelEnd() override;
    void release() override;

private:
    QSessionManager& m_manager;
    bool m_endsSession;
};

// The desktop session's end, answered as Quit is: the session manager's save
// requests go to Application::Event_SessionSave, and once the end has been
// answered, the manager's "die" (which Qt delivers as a quit event of the
// application object) ends the program at once, asking nothing again.
class SessionEndWatch : public QObject
{
public:
    explicit SessionEndWatch(Application& application);
    ~SessionEndWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Application& m_application;
};
