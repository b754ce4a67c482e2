#pragma once

// A desktop session manager of the test program's own, speaking XSMP through
// libSM's manager side as a desktop's does, for what the program answers at
// the end of the session. It runs in a child process started by the test
// program's main before the application connects (Qt registers with the
// manager named in SESSION_MANAGER as it starts, and waits for its answer),
// and ends with the test program.
//
// It registers the program and sends it the first save (local, the session
// going on, no questions), as managers do. A program that registers with a
// client id it gave before keeps it; one it never gave is refused, as a
// manager refuses an id it does not know, and the program registers anew.
// It tells the commands the program gives to start it again. Told to end
// the session, it asks the program to save with the session ending and
// questions allowed (or as the test says: the save type, the questions
// allowed, the fast flag); it
// grants the questions the program asks for, passes a cancel on as the
// shutdown cancelled, and answers a successful save with "die", or holds the
// "die" back until told (as a desktop does while other programs still
// answer). Told so, it sends a checkpoint (a save with the session going
// on, questions allowed), answered with SaveComplete; a bare "die", with no
// save before it; holds the questions back; or drops the program's
// connection as a manager that crashed would. It tells the test everything
// it hears and sends, one line each, through a pipe: a wait ends on the line
// it waits for, never after a fixed time. The lines of a message are told
// once the manager has written its answer to it: what the program does when
// the test's wait has ended (closing its connection) never meets a write of
// the manager's still to come, which would find the connection gone and
// leave unread what the program sent before it went.
//
// Only the test programs that start it include this header; they link libSM
// and libICE.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
// ICE's plain C names would clash with the tests' own.
#undef Bool
#undef Status
#undef True
#undef False

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

class OwnSessionManager
{
public:
    // Bounds that only keep a broken manager or program from holding the test.
    static constexpr int StartBoundMs = 30000;
    static constexpr int AnswerBoundMs = 20000;

    static OwnSessionManager& instance()
    {
        static OwnSessionManager manager;
        return manager;
    }

    // Starts the manager and points SESSION_MANAGER at it, before the
    // application connects. Where it does not start, problem() says why.
    void start()
    {
        int commands[2];
        int events[2];
        if (::pipe(commands) != 0 || ::pipe(events) != 0) {
            m_problem = QStringLiteral("no pipe for the session manager: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(commands[1]);
            ::close(events[0]);
            Child::serve(commands[0], events[1]);
            ::_exit(0);
        }
        ::close(commands[0]);
        ::close(events[1]);
        m_commands = commands[1];
        m_events = events[0];
        // The first line names where the manager listens.
        QDeadlineTimer deadline(StartBoundMs);
        while (m_lines.isEmpty() && !deadline.hasExpired() && readEvents(int(deadline.remainingTime()))) { }
        if (m_lines.isEmpty() || !m_lines.front().startsWith(QLatin1String("listening "))) {
            m_problem = m_lines.isEmpty() ? QStringLiteral("the session manager did not start") : m_lines.front();
            return;
        }
        qputenv("SESSION_MANAGER", m_lines.takeFirst().mid(10).toLocal8Bit());
        ::fcntl(m_events, F_SETFL, ::fcntl(m_events, F_GETFL) | O_NONBLOCK);
    }

    bool running() const { return m_child > 0 && m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }

    // Ends the session: the save request with the session ending, questions allowed.
    void endSession() { send('e'); }
    // Ends the session with the save request given: the save type (SmSaveLocal,
    // SmSaveGlobal, SmSaveBoth), the questions allowed (SmInteractStyleNone,
    // SmInteractStyleErrors, SmInteractStyleAny) and the fast flag.
    void endSession(int saveType, int interactStyle, bool fast)
    {
        send('E');
        send(char('0' + saveType));
        send(char('0' + interactStyle));
        send(fast ? '1' : '0');
    }
    // Cancels the session's end, as a manager does when the user stops the
    // logout after a program's save failed.
    void cancelShutdown() { send('x'); }
    // A save with the session going on, questions allowed (a desktop's session save).
    void checkpoint() { send('c'); }
    // "Die" now: the one held back, or a bare one.
    void die() { send('d'); }
    // Whether a successful save at the session's end is answered with "die" at once.
    void holdDie(bool hold) { send(hold ? 'h' : 'H'); }
    // The program's connection dropped, as when the manager crashes.
    void dropConnection() { send('k'); }
    // Whether the questions the program asks for are granted at once, or
    // never (the manager waiting for other programs' questions).
    void holdInteract(bool hold) { send(hold ? 'i' : 'I'); }

    // What the manager has heard and sent so far, in turn.
    QStringList heard()
    {
        readEvents(0);
        return m_lines;
    }
    void forget()
    {
        heard();
        m_lines.clear();
    }

    // Runs the event loop until the manager has told a line that starts so;
    // gives whether it came. The program answers the manager from its event
    // loop, and the manager's lines wake the loop as they come.
    bool waitFor(const QString& line)
    {
        const auto told = [this, &line] {
            const QStringList lines = heard();
            return std::any_of(lines.begin(), lines.end(), [&line](const QString& l) { return l.startsWith(line); });
        };
        QSocketNotifier tells(m_events, QSocketNotifier::Read);
        QTimer bound;
        bound.setSingleShot(true);
        bound.start(AnswerBoundMs);
        QDeadlineTimer deadline(AnswerBoundMs);
        while (!told()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    ~OwnSessionManager()
    {
        if (m_commands >= 0)
            ::close(m_commands);
        if (m_child > 0) {
            ::kill(m_child, SIGTERM);
            ::waitpid(m_child, nullptr, 0);
        }
    }

private:
    OwnSessionManager() = default;

    void send(char command)
    {
        if (::write(m_commands, &command, 1) != 1)
            m_problem = QStringLiteral("the session manager has gone");
    }

    // Reads what the manager has told, waiting up to `waitMs` for something;
    // false once nothing more will come.
    bool readEvents(int waitMs)
    {
        pollfd told { m_events, POLLIN, 0 };
        if (::poll(&told, 1, waitMs) <= 0)
            return waitMs == 0;
        char chunk[512];
        const ssize_t got = ::read(m_events, chunk, sizeof chunk);
        if (got <= 0)
            return got < 0 && errno == EAGAIN;
        m_partial.append(chunk, int(got));
        for (qsizetype end = m_partial.indexOf('\n'); end >= 0; end = m_partial.indexOf('\n')) {
            m_lines << QString::fromLocal8Bit(m_partial.left(end));
            m_partial.remove(0, end + 1);
        }
        return true;
    }

    // The manager itself, in the child process: one client, the test program.
    struct Child
    {
        enum class Phase
        {
            Registering,
            FirstSave,
            Idle,
            Ending,
            Checkpoint,
        };

        static Child& state()
        {
            static Child child;
            return child;
        }

        int events = -1;
        SmsConn client = nullptr;
        Phase phase = Phase::Registering;
        bool cancelled = false;
        bool holdDie = false;
        bool holdInteract = false;
        // The client ids given, which a restored program may register with.
        std::vector<std::string> given;

        // The lines heard and sent since the manager last waited.
        std::string told;

        void tell(const std::string& line) { told += line + '\n'; }
        // Tells the test the lines kept: the manager has answered all it
        // has heard so far.
        void flush()
        {
            for (std::size_t written = 0; written < told.size();) {
                const ssize_t now = ::write(events, told.data() + written, told.size() - written);
                if (now < 0 && errno == EINTR)
                    continue;
                if (now <= 0)
                    ::_exit(0);
                written += std::size_t(now);
            }
            told.clear();
        }

        static int localOnly(char* host)
        {
            return host && (std::strncmp(host, "local/", 6) == 0 || std::strncmp(host, "unix/", 5) == 0);
        }

        static int registered(SmsConn connection, SmPointer, char* previousId)
        {
            Child& self = state();
            const std::string previous = previousId ? previousId : "";
            std::free(previousId);
            if (!previous.empty() && std::find(self.given.begin(), self.given.end(), previous) == self.given.end()) {
                self.tell("RegisterClient previous " + previous + " refused");
                return 0;
            }
            std::string id = previous;
            if (id.empty()) {
                char* generated = SmsGenerateClientID(connection);
                id = generated ? generated : "1ambervale-test-" + std::to_string(self.given.size());
                std::free(generated);
                self.given.push_back(id);
            }
            const int status = SmsRegisterClientReply(connection, const_cast<char*>(id.c_str()));
            self.tell("RegisterClient previous " + (previous.empty() ? std::string("none") : previous) + " id " + id);
            SmsSaveYourself(connection, SmSaveLocal, 0, SmInteractStyleNone, 0);
            self.phase = Phase::FirstSave;
            return status;
        }
        static void interactRequest(SmsConn connection, SmPointer, int dialogType)
        {
            state().tell(dialogType == SmDialogError ? "InteractRequest errors" : "InteractRequest");
            if (state().holdInteract) {
                state().tell("Interact held");
                return;
            }
            SmsInteract(connection);
            state().tell("Interact");
        }
        static void interactDone(SmsConn connection, SmPointer, int cancelShutdown)
        {
            Child& self = state();
            self.tell(cancelShutdown ? "InteractDone cancel" : "InteractDone");
            if (cancelShutdown && self.phase == Phase::Ending) {
                self.cancelled = true;
                SmsShutdownCancelled(connection);
                self.tell("ShutdownCancelled");
            }
        }
        static void saveDone(SmsConn connection, SmPointer, int success)
        {
            Child& self = state();
            if (self.phase == Phase::FirstSave) {
                self.tell(success ? "SaveYourselfDone first" : "SaveYourselfDone first failed");
                SmsSaveComplete(connection);
                self.phase = Phase::Idle;
                return;
            }
            if (self.phase == Phase::Checkpoint) {
                self.tell(success ? "SaveYourselfDone checkpoint" : "SaveYourselfDone checkpoint failed");
                SmsSaveComplete(connection);
                self.tell("SaveComplete");
                self.phase = Phase::Idle;
                return;
            }
            self.tell(success ? "SaveYourselfDone" : "SaveYourselfDone failed");
            if (self.phase == Phase::Ending && success && !self.cancelled) {
                if (self.holdDie) {
                    self.tell("Die held");
                } else {
                    SmsDie(connection);
                    self.tell("Die");
                }
            }
            self.phase = Phase::Idle;
        }
        static void phase2Request(SmsConn connection, SmPointer) { SmsSaveYourselfPhase2(connection); }
        static void closed(SmsConn connection, SmPointer, int count, char** reasons)
        {
            SmFreeReasons(count, reasons);
            state().tell("CloseConnection");
            IceConn ice = SmsGetIceConnection(connection);
            SmsCleanUp(connection);
            if (state().client == connection)
                state().client = nullptr;
            IceSetShutdownNegotiation(ice, 0);
            IceCloseConnection(ice);
        }
        // Each command the program gives, told as "Property NAME", then each
        // of its values after a tab.
        static void setProperties(SmsConn, SmPointer, int count, SmProp** properties)
        {
            for (int i = 0; i < count; ++i) {
                const SmProp& property = *properties[i];
                const std::string name = property.name ? property.name : "";
                if (name == SmRestartCommand || name == SmCloneCommand || name == SmProgram) {
                    std::string line = "Property " + name;
                    for (int v = 0; v < property.num_vals; ++v)
                        line += '\t'
                            + std::string(static_cast<const char*>(property.vals[v].value),
                                std::size_t(std::max(0, property.vals[v].length)));
                    state().tell(line);
                }
                SmFreeProperty(properties[i]);
            }
            std::free(properties);
        }
        static void deleteProperties(SmsConn, SmPointer, int count, char** names)
        {
            for (int i = 0; i < count; ++i)
                std::free(names[i]);
            std::free(names);
        }
        static void getProperties(SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); }
        static void requested(SmsConn, SmPointer, int, int, int, int, int) { }

        static int newClient(SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
        {
            state().client = connection;
            std::memset(callbacks, 0, sizeof *callbacks);
            callbacks->register_client.callback = &registered;
            callbacks->interact_request.callback = &interactRequest;
            callbacks->interact_done.callback = &interactDone;
            callbacks->save_yourself_request.callback = &requested;
            callbacks->save_yourself_phase2_request.callback = &phase2Request;
            callbacks->save_yourself_done.callback = &saveDone;
            callbacks->close_connection.callback = &closed;
            callbacks->set_properties.callback = &setProperties;
            callbacks->delete_properties.callback = &deleteProperties;
            callbacks->get_properties.callback = &getProperties;
            *mask = ~0UL;
            return 1;
        }

        static void serve(int commands, int events)
        {
            Child& self = state();
            self.events = events;
            // A program that ends without closing its connection ends only
            // that connection, whatever the manager was writing to it then.
            ::signal(SIGPIPE, SIG_IGN);
            IceSetIOErrorHandler([](IceConn) {});
            char error[256] = "";
            int count = 0;
            IceListenObj* listening = nullptr;
            if (!SmsInitialize("ambervale-test", "1.0", &newClient, nullptr, &localOnly, sizeof error, error)
                || !IceListenForConnections(&count, &listening, sizeof error, error)) {
                self.tell(std::string("the session manager did not start: ") + error);
                self.flush();
                return;
            }
            std::string ids;
            std::vector<IceListenObj> local;
            for (int i = 0; i < count; ++i) {
                char* id = IceGetListenConnectionString(listening[i]);
                if (id && localOnly(id)) {
                    IceSetHostBasedAuthProc(listening[i], &localOnly);
                    local.push_back(listening[i]);
                    ids += (ids.empty() ? "" : ",") + std::string(id);
                }
                std::free(id);
            }
            self.tell("listening " + ids);
            std::vector<IceConn> connections;
            for (;;) {
                self.flush();
                std::vector<pollfd> waits { { commands, POLLIN, 0 } };
                for (IceListenObj l : local)
                    waits.push_back({ IceGetListenConnectionNumber(l), POLLIN, 0 });
                for (IceConn c : connections)
                    waits.push_back({ IceConnectionNumber(c), POLLIN, 0 });
                if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR)
                    return;
                if (waits[0].revents) {
                    char command = 0;
                    if (::read(commands, &command, 1) != 1)
                        return; // the test program has ended
                    if (command == 'e' && self.client) {
                        self.phase = Phase::Ending;
                        self.cancelled = false;
                        SmsSaveYourself(self.client, SmSaveBoth, 1, SmInteractStyleAny, 0);
                        self.tell("SaveYourself shutdown");
                    } else if (command == 'E') {
                        char given[3] = {};
                        for (char& c : given)
                            if (::read(commands, &c, 1) != 1)
                                return;
                        if (!self.client)
                            continue;
                        self.phase = Phase::Ending;
                        self.cancelled = false;
                        const int type = given[0] - '0';
                        const int style = given[1] - '0';
                        SmsSaveYourself(self.client, type, 1, style, given[2] == '1');
                        const char* types[] = { "global", "local", "both" };
                        const char* styles[] = { "none", "errors", "any" };
                        self.tell(std::string("SaveYourself shutdown ") + types[type % 3] + ' ' + styles[style % 3]
                            + (given[2] == '1' ? " fast" : ""));
                    } else if (command == 'x' && self.client) {
                        self.cancelled = true;
                        SmsShutdownCancelled(self.client);
                        self.tell("ShutdownCancelled");
                        self.phase = Phase::Idle;
                    } else if (command == 'c' && self.client) {
                        self.phase = Phase::Checkpoint;
                        SmsSaveYourself(self.client, SmSaveBoth, 0, SmInteractStyleAny, 0);
                        self.tell("SaveYourself checkpoint");
                    } else if (command == 'd' && self.client) {
                        SmsDie(self.client);
                        self.tell("Die");
                    } else if (command == 'i' || command == 'I') {
                        self.holdInteract = command == 'i';
                    } else if (command == 'h' || command == 'H') {
                        self.holdDie = command == 'h';
                    } else if (command == 'k' && self.client) {
                        // The program finds its connection gone, as when
                        // the manager crashes; the manager's side learns it
                        // at its next read.
                        ::shutdown(IceConnectionNumber(SmsGetIceConnection(self.client)), SHUT_RDWR);
                        self.tell("dropped");
                    }
                }
                // A connection taken now is read from the next wait on.
                std::vector<IceConn> taken;
                for (std::size_t i = 0; i < local.size(); ++i) {
                    if (!(waits[1 + i].revents & POLLIN))
                        continue;
                    IceAcceptStatus accepted;
                    IceConn connection = IceAcceptConnection(local[i], &accepted);
                    if (!connection)
                        continue;
                    IceConnectStatus status;
                    while ((status = IceConnectionStatus(connection)) == IceConnectPending)
                        if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
                            break;
                    if (status == IceConnectAccepted)
                        taken.push_back(connection);
                    else
                        IceCloseConnection(connection);
                }
                const std::size_t first = 1 + local.size();
                std::vector<IceConn> open;
                for (std::size_t i = 0; i < connections.size(); ++i) {
                    IceConn connection = connections[i];
                    if (!waits[first + i].revents) {
                        open.push_back(connection);
                        continue;
                    }
                    const IceProcessMessagesStatus status = IceProcessMessages(connection, nullptr, nullptr);
                    if (status == IceProcessMessagesSuccess) {
                        open.push_back(connection);
                    } else if (status == IceProcessMessagesIOError) {
                        // The program ended without closing its connection.
                        self.tell("connection lost");
                        if (self.client && SmsGetIceConnection(self.client) == connection) {
                            SmsCleanUp(self.client);
                            self.client = nullptr;
                        }
                        IceSetShutdownNegotiation(connection, 0);
                        IceCloseConnection(connection);
                    }
                    // Closed: the close has taken it away already.
                }
                open.insert(open.end(), taken.begin(), taken.end());
                connections = open;
            }
        }
    };

    QString m_problem;
    pid_t m_child = -1;
    int m_commands = -1;
    int m_events = -1;
    QByteArray m_partial;
    QStringList m_lines;
};

} // namespace testing_support
