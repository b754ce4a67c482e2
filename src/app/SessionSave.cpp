#include "app/SessionSave.h"

#include "app/Application.h"
#include "app/EventGuard.h"
#include "launch/LaterStart.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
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

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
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

QString restartProgram()
{
    const QString folder = QFile::decodeName(QByteArray::fromStdString(launch::ownFolder()));
    const QString launcher = folder + QLatin1Char('/') + QString::fromLatin1(launch::LauncherFile);
    if (!folder.isEmpty() && QFileInfo(launcher).isExecutable())
        return launcher;
    return QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
}

// ---------------------------------------------------------------- nothing asked

// The presenter and the error reporter while nothing is put before the user.
struct NothingAsked::Keeper : public platform::Presenter, public platform::ErrorReporter
{
    using platform::Presenter::ask;

    void newMsgBox(const QString& title, const QString& text) override
    {
        platform::log(QStringLiteral("Not shown at the session's end: [%1] %2").arg(title, text));
        kept.push_back([title, text] { platform::presenter().newMsgBox(title, text); });
    }
    void alert(const QString& text, const QString& title = QString()) override
    {
        platform::log(QStringLiteral("Not shown at the session's end: [%1] %2").arg(title, text));
        kept.push_back([text, title] { platform::presenter().alert(text, title); });
    }
    platform::Answer ask(const QString& title,
        const QString& text,
        const QList<platform::Answer>& buttons,
        platform::Answer defaultAnswer) override
    {
        return keep(title, text, buttons, defaultAnswer, [=] {
            platform::presenter().ask(title, text, buttons, defaultAnswer);
        });
    }
    platform::Answer ask(const platform::Question& question) override
    {
        platform::Question notice = question;
        notice.whileShown = nullptr;
        return keep(question.title, question.text, question.buttons, question.defaultAnswer, [notice] {
            platform::presenter().ask(notice);
        });
    }
    // A box with OK alone is a notice, told as it was (`tell`); a question
    // gets the answer that cancels what it asks.
    platform::Answer keep(const QString& title,
        const QString& text,
        const QList<platform::Answer>& buttons,
        platform::Answer defaultAnswer,
        std::function<void()> tell)
    {
        platform::log(QStringLiteral("Not asked at the session's end: [%1] %2").arg(title, text));
        if (buttons.isEmpty() || buttons == QList { platform::Answer::Ok }) {
            kept.push_back(std::move(tell));
            return platform::Answer::Ok;
        }
        for (const platform::Answer cancelling : { platform::Answer::Cancel, platform::Answer::No })
            if (buttons.contains(cancelling))
                return cancelling;
        return defaultAnswer;
    }
    bool askText(const QString& title, const QString&, bool, QString*) override
    {
        platform::log(QStringLiteral("Not asked at the session's end: [%1]").arg(title));
        return false;
    }
    QString chooseFolder(const QString& title, const QString&) override { return notChosen(title); }
    QString chooseOpenFile(const QString& title, const QString&, const QString&) override { return notChosen(title); }
    QString chooseSaveFile(const QString& title, const QString&, const QString&) override { return notChosen(title); }

    void reportException(const RuntimeException& error, bool quit) override
    {
        platform::log(QStringLiteral("Not reported at the session's end: %1: %2 (%3)")
                          .arg(error.className(), error.message())
                          .arg(error.errorNumber()));
        if (quit)
            throw EndException(1);
    }
    void showFilePermissionsError(const QString& path, const QString& why) override
    {
        platform::log(QStringLiteral("Not shown at the session's end: %1 could not be opened %2").arg(path, why));
        kept.push_back([path, why] { platform::errorReporter().showFilePermissionsError(path, why); });
    }
    void requestQuit(int exitCode) override { reporter->requestQuit(exitCode); }

    static QString notChosen(const QString& title)
    {
        platform::log(QStringLiteral("Not asked at the session's end: [%1]").arg(title));
        return QString();
    }

    std::shared_ptr<platform::Presenter> presenter;
    std::shared_ptr<platform::ErrorReporter> reporter;
    std::vector<std::function<void()>> kept;
};

NothingAsked::NothingAsked()
    : m_keeper(std::make_shared<Keeper>())
{
    m_keeper->presenter = platform::setPresenter(m_keeper);
    m_keeper->reporter = platform::setErrorReporter(m_keeper);
}

NothingAsked::~NothingAsked()
{
    platform::setErrorReporter(m_keeper->reporter);
    platform::setPresenter(m_keeper->presenter);
}

std::vector<std::function<void()>> NothingAsked::takeKept()
{
    return std::exchange(m_keeper->kept, {});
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

SessionSaveType saveTypeOf(int type)
{
    switch (type) {
    case SmSaveLocal:
        return SessionSaveType::Local;
    case SmSaveGlobal:
        return SessionSaveType::Global;
    default:
        return SessionSaveType::Both;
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
    SessionManagerRequest(SessionEndWatch::Connection& connection,
        SessionSaveType type,
        bool shutdown,
        SessionQuestions questions,
        bool fast)
        : m_connection(connection)
        , m_type(type)
        , m_shutdown(shutdown)
        , m_questions(questions)
        , m_fast(fast)
    {
    }

    bool endsSession() const override { return m_shutdown; }
    SessionSaveType saveType() const override { return m_type; }
    SessionQuestions questions() const override { return m_questions; }
    bool fast() const override { return m_fast; }
    bool withdrawn() const override { return m_withdrawn; }

    bool askToInteract() override
    {
        if (m_interacting)
            return true;
        if (m_withdrawn || !m_connection.smc)
            return false;
        // Where only errors may be told, the program asks to tell one.
        const int dialog = m_questions == SessionQuestions::Errors ? SmDialogError : SmDialogNormal;
        const bool requested = writing([this, dialog] {
            return SmcInteractRequest(m_connection.smc, dialog, &SessionManagerRequest::granted, nullptr) != 0;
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

    // The answer, once the program is done with the request: whether its
    // state is saved. A logout stopped is no failed save: the state the
    // manager keeps (the command that restarts the program) stands.
    void finish(bool saved)
    {
        release();
        if (m_connection.smc)
            writing([this, saved] { SmcSaveYourselfDone(m_connection.smc, saved ? 1 : 0); });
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
    SessionSaveType m_type;
    bool m_shutdown;
    SessionQuestions m_questions;
    bool m_fast;
    bool m_waiting = false;
    bool m_interacting = false;
    bool m_withdrawn = false;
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
    static void saveYourself(SmcConn, SmPointer, int saveType, int shutdown, int interactStyle, int fast)
    {
        const SessionSaveType type = saveTypeOf(saveType);
        const SessionQuestions questions = questionsOf(interactStyle);
        later([type, shutdown, questions, fast] {
            if (watching)
                watching->answerSave(type, shutdown != 0, questions, fast != 0);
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
// again (under the id the manager gave, so that a restored session finds it),
// how to start another copy of it (anew), and whose it is.
void describe(SmcConn smc, const QString& program, const QByteArray& id)
{
    QByteArray command = QFile::encodeName(program);
    QByteArray option = launch::SessionClientIdOption;
    QByteArray given = id;
    QByteArray user;
    if (const passwd* account = ::getpwuid(::getuid()))
        user = account->pw_name;
    char restartIfRunning = SmRestartIfRunning;
    const auto value = [](QByteArray& bytes) { return SmPropValue { int(bytes.size()), bytes.data() }; };
    SmPropValue programValue = value(command);
    SmPropValue restartValues[] = { value(command), value(option), value(given) };
    SmPropValue userValue = value(user);
    SmPropValue hintValue { 1, &restartIfRunning };
    SmProp programProp { const_cast<char*>(SmProgram), const_cast<char*>(SmARRAY8), 1, &programValue };
    SmProp userProp { const_cast<char*>(SmUserID), const_cast<char*>(SmARRAY8), 1, &userValue };
    SmProp restartProp { const_cast<char*>(SmRestartCommand),
        const_cast<char*>(SmLISTofARRAY8),
        int(std::size(restartValues)),
        restartValues };
    SmProp cloneProp { const_cast<char*>(SmCloneCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue };
    SmProp hintProp { const_cast<char*>(SmRestartStyleHint), const_cast<char*>(SmCARD8), 1, &hintValue };
    SmProp* properties[] = { &programProp, &userProp, &restartProp, &cloneProp, &hintProp };
    SmcSetProperties(smc, int(std::size(properties)), properties);
}

// Where the manager's addresses lead: the socket files or abstract names of
// its local ones ("local/HOST:PATH", "unix/HOST:PATH") and the ports of its
// network ones ("tcp/HOST:PORT").
struct ManagerEnds
{
    std::vector<std::string> paths;
    std::vector<int> ports;
};

ManagerEnds endsOf(const QByteArray& address)
{
    ManagerEnds ends;
    for (const QByteArray& id : address.split(',')) {
        const qsizetype slash = id.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray transport = id.left(slash);
        if (transport == "local" || transport == "unix") {
            // An abstract name is written with an "@" before it.
            const qsizetype colon = id.indexOf(':', slash);
            QByteArray path = colon >= 0 ? id.mid(colon + 1) : QByteArray();
            if (path.startsWith('@'))
                path.remove(0, 1);
            if (!path.isEmpty())
                ends.paths.push_back(path.toStdString());
        } else {
            bool number = false;
            const int port = id.mid(id.lastIndexOf(':') + 1).toInt(&number);
            if (number)
                ends.ports.push_back(port);
        }
    }
    return ends;
}

// Whether the socket is connected to the manager.
bool reachesManager(int descriptor, const ManagerEnds& ends)
{
    sockaddr_storage peer {};
    socklen_t size = sizeof peer;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return false;
    if (peer.ss_family == AF_UNIX) {
        const auto& local = reinterpret_cast<const sockaddr_un&>(peer);
        const std::size_t length = size > offsetof(sockaddr_un, sun_path) ? size - offsetof(sockaddr_un, sun_path) : 0;
        std::string path(local.sun_path, std::min(length, sizeof local.sun_path));
        // An abstract name starts with a NUL; a file's path ends with one.
        if (!path.empty() && path.front() == '\0')
            path.erase(0, 1);
        path = path.substr(0, path.find('\0'));
        return std::find(ends.paths.begin(), ends.paths.end(), path) != ends.paths.end();
    }
    int port = -1;
    if (peer.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
    else if (peer.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
    return port >= 0 && std::find(ends.ports.begin(), ends.ports.end(), port) != ends.ports.end();
}

// Shuts down the program's connections to the manager: what the library
// reads or writes there fails at once, and it gives the connection up as it
// gives up any that fails. No other part of the program connects there.
void cutConnectionsTo(const ManagerEnds& ends)
{
    const auto cut = [&ends](int descriptor) {
        if (reachesManager(descriptor, ends))
            ::shutdown(descriptor, SHUT_RDWR);
    };
    if (DIR* open = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(open);
        while (const dirent* entry = ::readdir(open)) {
            char* end = nullptr;
            const long descriptor = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0' && descriptor != own)
                cut(int(descriptor));
        }
        ::closedir(open);
        return;
    }
    rlimit limit {};
    const rlim_t highest = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? std::min<rlim_t>(limit.rlim_cur, 65536) : 1024;
    for (rlim_t descriptor = 0; descriptor < highest; ++descriptor)
        cut(int(descriptor));
}

// The bound on registering: a watch that, once the bound has passed with
// the registration still under way, cuts the connection it is made on, so
// that the library's blocking call returns with the connection failed. The
// library is called from the program's thread alone; the watch only shuts
// a socket down.
class RegisterBound
{
public:
    RegisterBound(const QByteArray& address, int boundMs)
        : m_ends(endsOf(address))
        , m_watch([this, boundMs] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_ended.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return m_done; })) {
                m_cut = true;
                cutConnectionsTo(m_ends);
            }
        })
    {
    }
    ~RegisterBound() { end(); }
    RegisterBound(const RegisterBound&) = delete;
    RegisterBound& operator=(const RegisterBound&) = delete;

    // The registration is over; true when the bound passed first.
    bool end()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        if (m_watch.joinable())
            m_watch.join();
        return m_cut;
    }

private:
    const ManagerEnds m_ends;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_cut = false;
    std::thread m_watch;
};

} // namespace

SessionEndWatch::SessionEndWatch(Application& application, SessionClient client)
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
    QByteArray previousId = client.previousId;
    SmcConn smc = nullptr;
    bool late = false;
    {
        RegisterBound bound(address, client.registerBoundMs);
        smc = writing([&] {
            return SmcOpenConnection(addressText.data(),
                nullptr,
                SmProtoMajor,
                SmProtoMinor,
                mask,
                &callbacks,
                previousId.isEmpty() ? nullptr : previousId.data(),
                &id,
                sizeof why,
                why);
        });
        late = bound.end();
    }
    const QByteArray given = id ? QByteArray(id) : QByteArray();
    std::free(id);
    if (smc && late) {
        // Registered just as the bound passed, on a connection cut meanwhile.
        writing([smc] { SmcCloseConnection(smc, 0, nullptr); });
        smc = nullptr;
    }
    if (!smc) {
        platform::log(late ? QStringLiteral("No session: the session manager at %1 did not answer within %2 seconds; "
                                            "the program runs without a session")
                                 .arg(QString::fromLocal8Bit(address))
                                 .arg(client.registerBoundMs / 1000.0)
                           : QStringLiteral("No session: %1").arg(QString::fromLocal8Bit(why)));
        return;
    }
    if (!client.previousId.isEmpty() && given != client.previousId)
        platform::log(QStringLiteral("The session manager did not know the client id %1 and gave %2")
                          .arg(QString::fromLatin1(client.previousId), QString::fromLatin1(given)));
    m_clientId = given;
    m_connection = std::make_unique<Connection>();
    m_connection->smc = smc;
    m_connection->ice = SmcGetIceConnection(smc);
    watching = this;
    watched = m_connection.get();
    const QString program = client.program.isEmpty() ? session::restartProgram() : client.program;
    writing([smc, &program, &given] { describe(smc, program, given); });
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

void SessionEndWatch::answerSave(SessionSaveType type, bool shutdown, SessionQuestions questions, bool fast)
{
    if (!connected())
        return;
    Connection& connection = *m_connection;
    if (connection.saving) {
        // The manager asks again before it has the answer; the answer waits.
        connection.afterSave.push_back(
            [this, type, shutdown, questions, fast] { answerSave(type, shutdown, questions, fast); });
        return;
    }
    SessionManagerRequest request(connection, type, shutdown, questions, fast);
    connection.saving = &request;
    // A handler that did not return has saved nothing.
    const bool saved = EventGuard::run([&] { return m_application.Event_SessionSave(request); }, false);
    connection.saving = nullptr;
    request.finish(saved);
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
