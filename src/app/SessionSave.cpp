#include "app/SessionSave.h"

#include "app/Application.h"
#include "app/EventGuard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

QtSessionSaveRequest::QtSessionSaveRequest(QSessionManager& manager, bool endsSession)
    : m_manager(manager)
    , m_endsSession(endsSession)
{
}

bool QtSessionSaveRequest::askToInteract()
{
    return m_manager.allowsInteraction();
}

void QtSessionSaveRequest::cancelEnd()
{
    // Qt tells the manager once the handler returns, ending the interaction
    // with the cancel; a release before it would end it without.
    m_manager.cancel();
}

void QtSessionSaveRequest::release()
{
    m_manager.release();
}

namespace {

// The handler runs inside Qt's answer to the manager, which is no place for
// an exception: whatever escapes it is reported as every handler's is.
void answer(Application& application, QSessionManager& manager, bool endsSession)
{
    QtSessionSaveRequest request(manager, endsSession);
    EventGuard::run([&] {
        application.Event_SessionSave(request);
        return true;
    });
}

} // namespace

SessionEndWatch::SessionEndWatch(Application& application)
    : m_application(application)
{
    // Qt answers the manager when the handler returns: the handler runs
    // there and then, never queued.
    connect(
        qGuiApp,
        &QGuiApplication::commitDataRequest,
        this,
        [this](QSessionManager& manager) { answer(m_application, manager, true); },
        Qt::DirectConnection);
    connect(
        qGuiApp,
        &QGuiApplication::saveStateRequest,
        this,
        [this](QSessionManager& manager) { answer(m_application, manager, false); },
        Qt::DirectConnection);
    qGuiApp->installEventFilter(this);
}

SessionEndWatch::~SessionEndWatch()
{
    if (qGuiApp)
        qGuiApp->removeEventFilter(this);
}

bool SessionEndWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != qGuiApp || event->type() != QEvent::Quit || !m_application.sessionAnswered())
        return false;
    // Left to Qt, the quit would close every window, the main window asking
    // its question again while the session is torn down.
    m_application.endWithSession();
    return true;
}
