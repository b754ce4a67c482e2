#include "app/SessionSave.h"

#include "app/Application.h"
#include "app/EventGuard.h"
#include "platform/Seams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QSocketNotifier>
#include <QWidget>

#include <X11/ICE/ICEconn.h>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
// ICE's plain C names would clash with Qt's.
#undef Bool
#undef Status
#undef True
#undef False

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

// ---------------------------------------------------------------- the input refused

namespace {

// The events by which the user acts on a window; the window manager's close
// is one of them.
bool isInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        return event.spontaneous();
    default:
        return false;
    }
}

// What lies over a window while its input is refused.
class SessionEndingCover : public QWidget
{
public:
    explicit SessionEndingCover(QWidget& window)
        : QWidget(&window)
    {
        setObjectName(QStringLiteral("sessionEndingCover"));
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window.rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(96, 96, 96, 150));
        QFont font = painter.font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, SessionEndingBlock::notice());
    }
};

bool covers(const QWidget& window)
{
    return window.isWindow() && window.isVisible() && window.windowType() != Qt::Popup
        && window.windowType() != Qt::ToolTip;
}

} // namespace

SessionEndingBlock::SessionEndingBlock()
{
    // An open menu would wait for keys it cannot have.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* window : QApplication::topLevelWidgets())
        cover(window);
    qApp->installEventFilter(this);
}

SessionEndingBlock::~SessionEndingBlock()
{
    if (qApp)
        qApp->removeEventFilter(this);
    for (const QPointer<QWidget>& cover : m_covers)
        delete cover.data();
}

const QString& SessionEndingBlock::notice()
{
    static const QString text = QStringLiteral("The session is ending");
    return text;
}

void SessionEndingBlock::cover(QWidget* window)
{
    if (!window || !covers(*window))
        return;
    for (const QPointer<QWidget>& cover : m_covers)
        if (cover && cover->parentWidget() == window)
            return;
    m_covers << new SessionEndingCover(*window);
}

bool SessionEndingBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (isInput(*event))
        return true;
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && widget->isWindow()) {
        // A window that comes up meanwhile is no more the user's to act on.
        cover(widget);
    } else if (event->type() == QEvent::Resize && widget->isWindow()) {
        for (const QPointer<QWidget>& cover : m_covers)
            if (cover && cover->parentWidget() == widget)
                cover->setGeometry(widget->rect());
    }
    return false;
}

// ---------------------------------------------------------------- the manager's address

namespace session {

namespace {

constexpr const char* kAddressVariable = "SESSION_MANAGER";

QByteArray& keptAddress()
{
    static QByteArray address;
    return address;
}

} // namespace

ManagerAddressHidden::ManagerAddressHidden()
{
    keptAddress() = qgetenv(kAddressVariable);
    qunsetenv(kAddressVariable);
}

ManagerAddressHidden::~ManagerAddressHidden()
{
    if (!keptAddress().isEmpty())
        qputenv(kAddressVariable, keptAddress());
}

QByteArray managerAddress()
{
    return keptAddress();
}

} // namespace session

// ---------------------------------------------------------------- the session client

namespace {

// ICE writes to a socket whose other end may have gone (the manager killed):
// the system's signal for that would end the program. It is held back while
// the library writes, and dropped once the write has failed; the library
// reports the failure as the connection's error.
template <typename Write> auto writing(Write&& write)
{
    sigset_t pipe;
    sigset_t before;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &before);
    const auto restore = [&] {
        const timespec none {};
        while (sigtimedwait(&pipe, nullptr, &none) > 0) { }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    };
    if constexpr (std::is_void_v<decltype(write())>) {
        write();
        restore();
    } else {
        auto result = write();
        restore();
        return result;
    }
}

SessionQuestions questionsOf(int style)
{
    switch (style) {
    case SmInteractStyleAny:
        return SessionQuestions::Any;
    case SmInteractStyleErrors:
        return SessionQuestions::Errors;
    default:
        return SessionQuestions::None;
    }
}

} // namespace

class SessionManagerRequest;

struct SessionEndWatch::Connection
{
    SmcConn smc = nullptr;
    IceConn ice = nullptr;
    QSocketNotifier* notifier = nullptr;
    // The save being answered, and what came meanwhile, to follow it.
    SessionManagerRequest* saving = nullptr;
    std::vector<std::function<void()>> afterSave;
};

namespace {

// The connection whose library calls back; the program has one.
SessionEndWatch* watching = nullptr;
SessionEndWatch::Connection* watched = nullptr;

} // namespace

// A save request as the manager sent it, answered through the connection.
class SessionManagerRequest : public SessionSaveRequest
{
public:
    SessionManagerRequest(SessionEndWatch::Connection& connection, bool shutdown, SessionQuestions questions, bool fast)
        : m_connection(connection)
        , m_shutdown(shutdown)
        , m_questions(questions)
        , m_fast(fast)
    {
    }

    bool endsSession() const override { return m_shutdown; }
    SessionQuestions questions() const override { return m_questions; }
    bool fast() const override { return m_fast; }
    bool withdrawn() const override { return m_withdrawn; }

    bool askToInteract() override
    {
        if (m_interacting)
            return true;
        if (m_withdrawn || !m_connection.smc)
            return false;
        const bool requested = writing([this] {
            return SmcInteractRequest(m_connection.smc, SmDialogNormal, &SessionManagerRequest::granted, nullptr) != 0;
        });
        if (!requested)
            return false;
        m_waiting = true;
        // The manager may let the program ask at once or much later, when
        // other programs have asked theirs; the program runs meanwhile.
        QEventLoop wait;
        m_wait = &wait;
        wait.exec();
        m_wait = nullptr;
        // A wait ended otherwise (the program quitting) asks nothing either.
        if (m_waiting)
            m_withdrawn = true;
        m_waiting = false;
        m_interacting = !m_withdrawn;
        return m_interacting;
    }

    void cancelEnd() override
    {
        m_cancelled = true;
        // After ShutdownCancelled the manager has ended the questions itself.
        if (m_interacting && !m_withdrawn && m_connection.smc)
            writing([this] { SmcInteractDone(m_connection.smc, 1); });
        m_interacting = false;
    }

    void release() override
    {
        if (m_interacting && !m_withdrawn && m_connection.smc)
            writing([this] { SmcInteractDone(m_connection.smc, 0); });
        m_interacting = false;
    }

    // The answer, once the program is done with the request.
    void finish()
    {
        release();
        if (m_connection.smc)
            writing([this] { SmcSaveYourselfDone(m_connection.smc, m_cancelled ? 0 : 1); });
    }

    bool waitingForLeave() const { return m_waiting; }

    // The manager lets the program ask.
    void grant()
    {
        if (!m_waiting)
            return;
        m_waiting = false;
        if (m_wait)
            m_wait->quit();
    }
    // The save no longer ends the session, or there is no session.
    void withdraw()
    {
        m_withdrawn = true;
        if (m_waiting && m_wait)
            m_wait->quit();
        m_waiting = false;
    }

private:
    static void granted(SmcConn, SmPointer)
    {
        if (watched && watched->saving)
            watched->saving->grant();
    }

    SessionEndWatch::Connection& m_connection;
    bool m_shutdown;
    SessionQuestions m_questions;
    bool m_fast;
    bool m_waiting = false;
    bool m_interacting = false;
    bool m_withdrawn = false;
    bool m_cancelled = false;
    QEventLoop* m_wait = nullptr;
};

namespace {

// The library's calls back come while it reads a message: each is answered
// once it has returned, in turn, from the event loop.
void later(std::function<void()> step)
{
    if (watching)
        QMetaObject::invokeMethod(watching, std::move(step), Qt::QueuedConnection);
}

} // namespace

// What the library calls, as the manager's messages come.
struct SessionEndWatch::Calls
{
    static void saveYourself(SmcConn, SmPointer, int, int shutdown, int interactStyle, int fast)
    {
        const SessionQuestions questions = questionsOf(interactStyle);
        later([shutdown, questions, fast] {
            if (watching)
                watching->answerSave(shutdown != 0, questions, fast != 0);
        });
    }
    static void die(SmcConn, SmPointer)
    {
        // A wait for leave to ask ends: none will come.
        if (watched && watched->saving && watched->saving->waitingForLeave())
            watched->saving->withdraw();
        later([] {
            if (watching)
                watching->die();
        });
    }
    static void saveComplete(SmcConn, SmPointer)
    {
        later([] {
            if (watching)
                watching->saveEnded();
        });
    }
    static void shutdownCancelled(SmcConn, SmPointer)
    {
        if (watched && watched->saving)
            watched->saving->withdraw();
        later([] {
            if (watching)
                watching->saveEnded();
        });
    }
    // The connection failed (the manager gone): only noted here; the
    // connection is closed from the event loop.
    static void ioError(IceConn ice)
    {
        if (watched && watched->ice == ice) {
            // A connection that failed reads as ready for ever.
            if (watched->notifier)
                watched->notifier->setEnabled(false);
            if (watched->saving)
                watched->saving->withdraw();
            later([] {
                if (watching)
                    watching->lose();
            });
        }
    }
    static void iceError(IceConn ice, int, int, unsigned long, int, int severity, IcePointer)
    {
        platform::log(QStringLiteral("The session manager's connection reported an error (severity %1)").arg(severity));
        if (severity != IceCanContinue)
            ioError(ice);
    }
    static void smError(SmcConn smc, int, int, unsigned long, int, int severity, SmPointer)
    {
        platform::log(QStringLiteral("The session manager reported an error (severity %1)").arg(severity));
        if (severity != IceCanContinue && watched && watched->smc == smc)
            ioError(watched->ice);
    }
};

namespace {

// The properties every client gives the manager: how to start the program
// again, and whose it is.
void describe(SmcConn smc)
{
    QByteArray program = QFile::encodeName(QCoreApplication::arguments().value(0));
    if (program.isEmpty())
        program = QFile::encodeName(QCoreApplication::applicationFilePath());
    QByteArray user;
    if (const passwd* account = ::getpwuid(::getuid()))
        user = account->pw_name;
    char restartIfRunning = SmRestartIfRunning;
    SmPropValue programValue { int(program.size()), program.data() };
    SmPropValue userValue { int(user.size()), user.data() };
    SmPropValue hintValue { 1, &restartIfRunning };
    SmProp programProp { const_cast<char*>(SmProgram), const_cast<char*>(SmARRAY8), 1, &programValue };
    SmProp userProp { const_cast<char*>(SmUserID), const_cast<char*>(SmARRAY8), 1, &userValue };
    SmProp restartProp { const_cast<char*>(SmRestartCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue };
    SmProp cloneProp { const_cast<char*>(SmCloneCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue };
    SmProp hintProp { const_cast<char*>(SmRestartStyleHint), const_cast<char*>(SmCARD8), 1, &hintValue };
    SmProp* properties[] = { &programProp, &userProp, &restartProp, &cloneProp, &hintProp };
    SmcSetProperties(smc, int(std::size(properties)), properties);
}

} // namespace

SessionEndWatch::SessionEndWatch(Application& application)
    : m_application(application)
{
    const QByteArray address = session::managerAddress();
    if (address.isEmpty() || watching)
        return;
    // Left to the library, a connection that fails ends the program.
    IceSetIOErrorHandler(&Calls::ioError);
    IceSetErrorHandler(&Calls::iceError);
    SmcSetErrorHandler(&Calls::smError);
    SmcCallbacks callbacks {};
    callbacks.save_yourself.callback = &Calls::saveYourself;
    callbacks.die.callback = &Calls::die;
    callbacks.save_complete.callback = &Calls::saveComplete;
    callbacks.shutdown_cancelled.callback = &Calls::shutdownCancelled;
    const unsigned long mask
        = SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask;
    char why[256] = "";
    char* id = nullptr;
    QByteArray addressText = address;
    SmcConn smc = writing([&] {
        return SmcOpenConnection(
            addressText.data(), nullptr, SmProtoMajor, SmProtoMinor, mask, &callbacks, nullptr, &id, sizeof why, why);
    });
    std::free(id);
    if (!smc) {
        platform::log(QStringLiteral("No session: %1").arg(QString::fromLocal8Bit(why)));
        return;
    }
    m_connection = std::make_unique<Connection>();
    m_connection->smc = smc;
    m_connection->ice = SmcGetIceConnection(smc);
    watching = this;
    watched = m_connection.get();
    writing([smc] { describe(smc); });
    m_connection->notifier = new QSocketNotifier(IceConnectionNumber(m_connection->ice), QSocketNotifier::Read, this);
    connect(m_connection->notifier, &QSocketNotifier::activated, this, [this] { readMessages(); });
}

SessionEndWatch::~SessionEndWatch()
{
    close();
    if (watching == this) {
        watching = nullptr;
        watched = nullptr;
    }
}

bool SessionEndWatch::connected() const
{
    return m_connection && m_connection->smc;
}

void SessionEndWatch::readMessages()
{
    if (!connected())
        return;
    const IceProcessMessagesStatus status
        = writing([this] { return IceProcessMessages(m_connection->ice, nullptr, nullptr); });
    if (status == IceProcessMessagesIOError) {
        Calls::ioError(m_connection->ice);
    } else if (status == IceProcessMessagesConnectionClosed) {
        // The library has closed and freed it.
        m_connection->smc = nullptr;
        m_connection->ice = nullptr;
        m_connection->notifier->setEnabled(false);
        if (m_connection->saving)
            m_connection->saving->withdraw();
        later([] {
            if (watching)
                watching->lose();
        });
    }
}

void SessionEndWatch::answerSave(bool shutdown, SessionQuestions questions, bool fast)
{
    if (!connected())
        return;
    Connection& connection = *m_connection;
    if (connection.saving) {
        // The manager asks again before it has the answer; the answer waits.
        connection.afterSave.push_back([this, shutdown, questions, fast] { answerSave(shutdown, questions, fast); });
        return;
    }
    SessionManagerRequest request(connection, shutdown, questions, fast);
    connection.saving = &request;
    EventGuard::run([&] {
        m_application.Event_SessionSave(request);
        return true;
    });
    connection.saving = nullptr;
    request.finish();
    // What came while the save was answered follows it, in turn.
    std::vector<std::function<void()>> steps;
    steps.swap(connection.afterSave);
    for (const auto& step : steps)
        step();
}

bool SessionEndWatch::waitsForSave(void (SessionEndWatch::*step)())
{
    if (!m_connection || !m_connection->saving)
        return false;
    m_connection->afterSave.push_back([this, step] { (this->*step)(); });
    return true;
}

void SessionEndWatch::tell(void (Application::*message)())
{
    Application& application = m_application;
    EventGuard::run([&application, message] {
        (application.*message)();
        return true;
    });
}

void SessionEndWatch::saveEnded()
{
    if (!waitsForSave(&SessionEndWatch::saveEnded))
        tell(&Application::Event_SessionSaveEnded);
}

void SessionEndWatch::die()
{
    if (waitsForSave(&SessionEndWatch::die) || !connected())
        return;
    // The manager has let the program go: whatever the program does now, it
    // does without a session.
    close();
    tell(&Application::Event_SessionDie);
}

void SessionEndWatch::lose()
{
    if (!m_connection || waitsForSave(&SessionEndWatch::lose))
        return;
    close();
    tell(&Application::Event_SessionLost);
}

void SessionEndWatch::close()
{
    if (!m_connection)
        return;
    delete m_connection->notifier;
    m_connection->notifier = nullptr;
    if (SmcConn smc = m_connection->smc) {
        m_connection->smc = nullptr;
        // A connection that failed is not negotiated down.
        if (m_connection->ice && !m_connection->ice->io_ok)
            IceSetShutdownNegotiation(m_connection->ice, 0);
        writing([smc] { SmcCloseConnection(smc, 0, nullptr); });
    }
    if (watched == m_connection.get())
        watched = nullptr;
    m_connection.reset();
}
