#include "app/ProgramInstance.h"

#include "launch/LaterStart.h"
#include "platform/Seams.h"
#include "platform/WholeFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

struct ProgramInstance::Connection
{
    int fd = -1;
    QSocketNotifier* readable = nullptr;
    QTimer* timeout = nullptr;
    QByteArray received;
    QStringList files;
    bool toldHeld = false;
};

namespace {

constexpr std::chrono::milliseconds RetryPause(ProgramInstance::RetryPauseMs);
// What is read of the system's list of locks, at most.
constexpr qint64 MaxLockListBytes = 1024 * 1024;

bool peerOf(int fd, ucred& peer)
{
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
}

// The whole of a small file the system makes up as it is read (its size reads as 0).
QByteArray readSystemFile(const char* path, qint64 bound)
{
    platform::OpenFile file(::open(path, O_RDONLY | O_CLOEXEC));
    QByteArray content;
    if (!file)
        return content;
    char buffer[4096];
    while (content.size() < bound) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        content.append(buffer, n);
    }
    return content;
}

QByteArray fileNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The program a process runs, as the user knows it: Ambervale for this
// program, else the name of its file (the system's process name is cut to
// 15 characters).
QString programOf(pid_t pid)
{
    if (pid <= 0)
        return QString();
    const QByteArray process = "/proc/" + QByteArray::number(pid);
    char target[PATH_MAX];
    QByteArray name;
    const ssize_t size = ::readlink((process + "/exe").constData(), target, sizeof target - 1);
    if (size > 0)
        name = fileNameOf(QByteArray(target, size));
    if (name.isEmpty()) // another user's process: its command line is still there to read
        name = fileNameOf(readSystemFile((process + "/cmdline").constData(), PATH_MAX).split('\0').value(0));
    if (name.isEmpty())
        name = readSystemFile((process + "/comm").constData(), 64).trimmed();
    if (name == launch::ProgramFile)
        return QStringLiteral("Ambervale");
    return QFile::decodeName(name);
}

ProgramInstance::Holder holderOf(pid_t pid, qint64 uid)
{
    ProgramInstance::Holder holder;
    holder.pid = pid;
    holder.uid = uid;
    struct stat process = {};
    if (uid < 0 && pid > 0 && ::stat(QStringLiteral("/proc/%1").arg(pid).toLatin1().constData(), &process) == 0)
        holder.uid = process.st_uid;
    holder.program = programOf(pid);
    return holder;
}

QStringList pathsIn(const QByteArray& body)
{
    QStringList paths;
    for (const QByteArray& part : body.split('\0')) {
        const QString path = QFile::decodeName(part);
        // Nothing but absolute paths, which the open checks as it checks any.
        if (!path.isEmpty() && QDir::isAbsolutePath(path))
            paths << QDir::cleanPath(path);
    }
    return paths;
}

} // namespace

ProgramInstance::ProgramInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent)
    , m_dataFolder(dataFolder)
{
}

ProgramInstance::~ProgramInstance()
{
    // Later starts whose requests are held or being read see the connection
    // close; the socket goes, and the lock last.
    while (!m_connections.empty())
        drop(*m_connections.back());
    delete m_listening;
    if (m_listener >= 0) {
        ::close(m_listener);
        if (m_listensOnFile)
            ::unlinkat(m_folder, launch::SocketName, 0);
    }
    if (m_folder >= 0)
        ::close(m_folder);
}

bool ProgramInstance::openFolder()
{
    if (m_folder < 0 && !m_dataFolder.isEmpty())
        m_folder = ::open(QFile::encodeName(m_dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_folder >= 0;
}

bool ProgramInstance::claim()
{
    if (m_lock)
        return true;
    if (!openFolder()) {
        platform::log(QStringLiteral("No check for another program on this home: %1").arg(m_dataFolder));
        return true;
    }
    if (::flock(m_folder, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            return false;
        platform::log(QStringLiteral("No check for another program on this home: %1: %2")
                          .arg(m_dataFolder, QString::fromLocal8Bit(std::strerror(error))));
        return true;
    }
    m_lock = true;
    listen();
    return true;
}

// Whether nothing holds the home, asked without keeping it; a folder that
// cannot be locked (missing, or on a file system without locks) is free, as
// claim takes it.
bool ProgramInstance::homeIsFree()
{
    if (m_lock || !openFolder())
        return true;
    if (::flock(m_folder, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK;
    ::flock(m_folder, LOCK_UN);
    return true;
}

void ProgramInstance::listen()
{
    const std::vector<launch::Address> addresses
        = launch::addresses(m_folder, QFile::encodeName(m_dataFolder).toStdString());
    // With the lock held, a socket file found here is one a killed program left.
    struct stat left = {};
    const bool inTheWay = ::fstatat(m_folder, launch::SocketName, &left, AT_SYMLINK_NOFOLLOW) == 0;
    if (inTheWay && S_ISSOCK(left.st_mode))
        ::unlinkat(m_folder, launch::SocketName, 0);
    QStringList why;
    for (const launch::Address& address : addresses) {
        if (!address.abstract && inTheWay && !S_ISSOCK(left.st_mode)) {
            why << QStringLiteral("%1 is in the way").arg(QString::fromLatin1(launch::SocketName));
            continue;
        }
        platform::OpenFile listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (listener.fd() < 0
            || ::bind(listener.fd(), reinterpret_cast<const sockaddr*>(&address.un), address.size) != 0) {
            // An abstract name in use is another user's: this program holds the home.
            why << (address.abstract && errno == EADDRINUSE ? QStringLiteral("an abstract name is taken")
                                                            : QString::fromLocal8Bit(std::strerror(errno)));
            continue;
        }
        // Open to the user alone; every peer is checked as well.
        if (!address.abstract)
            ::fchmodat(m_folder, launch::SocketName, S_IRUSR | S_IWUSR, 0);
        if (::listen(listener.fd(), MaxConnections) != 0) {
            why << QString::fromLocal8Bit(std::strerror(errno));
            if (!address.abstract)
                ::unlinkat(m_folder, launch::SocketName, 0);
            continue;
        }
        m_listener = listener.release();
        m_listensOnFile = !address.abstract;
        return;
    }
    why.removeDuplicates();
    platform::log(
        QStringLiteral("Later starts cannot reach this program: %1: %2")
            .arg(m_dataFolder, why.isEmpty() ? QStringLiteral("no address") : why.join(QStringLiteral("; "))));
}

// ---------------------------------------------------------------- the holding program

void ProgramInstance::serve()
{
    if (m_listener < 0 || m_listening)
        return;
    m_listening = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &ProgramInstance::takeConnections);
    takeConnections();
}

void ProgramInstance::takeConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0 && errno == EINTR)
            continue;
        if (fd < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM))
            return waitForDescriptor();
        if (fd < 0)
            return; // none left
        // Only the user's own programs may ask: the socket is open to the
        // user alone, and its peer is checked as well.
        ucred peer = {};
        if (!peerOf(fd, peer) || peer.uid != ::geteuid()
            || m_connections.size() >= static_cast<size_t>(MaxConnections)) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        Connection* c = connection.get();
        c->fd = fd;
        c->readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(c->readable, &QSocketNotifier::activated, this, [this, c] { readRequest(*c); });
        c->timeout = new QTimer(this);
        c->timeout->setSingleShot(true);
        connect(c->timeout, &QTimer::timeout, this, [this, c] { drop(*c); });
        c->timeout->start(RequestTimeoutMs);
        m_connections.push_back(std::move(connection));
        readRequest(*c);
    }
}

void ProgramInstance::waitForDescriptor()
{
    // The waiting connection stays readable: taking it again at once would
    // spin. It is taken once a descriptor may have come free.
    if (m_waitingForDescriptor)
        return;
    m_waitingForDescriptor = true;
    m_listening->setEnabled(false);
    QTimer::singleShot(DescriptorWaitMs, this, [this] {
        m_waitingForDescriptor = false;
        m_listening->setEnabled(true);
        takeConnections();
    });
}

void ProgramInstance::readRequest(Connection& c)
{
    constexpr auto HeaderBytes = static_cast<qsizetype>(launch::HeaderBytes);
    const qsizetype limit = HeaderBytes + MaxRequestBytes;
    for (;;) {
        char buffer[4096];
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest comes later
        if (n <= 0 || c.received.size() + n > limit)
            return drop(c); // closed before the request was whole, failed, or overlong
        c.received.append(buffer, n);
        if (c.received.size() < HeaderBytes)
            continue;
        const quint32 length = qFromBigEndian<quint32>(c.received.constData());
        if (length > MaxRequestBytes || c.received.size() > HeaderBytes + qsizetype(length))
            return drop(c);
        if (c.received.size() == HeaderBytes + qsizetype(length))
            break;
    }
    c.readable->setEnabled(false);
    c.timeout->stop();
    c.files = pathsIn(c.received.mid(HeaderBytes));
    c.received.clear();
    if (onRequest && !onRequest(c.files)) {
        answer(c, launch::HeldByte);
        c.toldHeld = true;
        return;
    }
    answer(c, launch::TakenByte);
    drop(c);
}

void ProgramInstance::takeHeld()
{
    std::vector<Connection*> held;
    for (const auto& c : m_connections)
        if (c->toldHeld)
            held.push_back(c.get());
    for (Connection* c : held) {
        if (onRequest && !onRequest(c->files))
            return; // on its way out again
        // The later start may have gone meanwhile; the files open all the same.
        answer(*c, launch::TakenByte);
        drop(*c);
    }
}

int ProgramInstance::heldRequests() const
{
    return static_cast<int>(
        std::count_if(m_connections.begin(), m_connections.end(), [](const auto& c) { return c->toldHeld; }));
}

void ProgramInstance::answer(Connection& c, char reply)
{
    ::send(c.fd, &reply, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void ProgramInstance::drop(Connection& c)
{
    // Dropped from their own signals too: they go once those have returned.
    c.readable->setEnabled(false);
    c.readable->deleteLater();
    c.timeout->stop();
    c.timeout->deleteLater();
    ::close(c.fd);
    const auto it = std::find_if(
        m_connections.begin(), m_connections.end(), [&c](const auto& owned) { return owned.get() == &c; });
    if (it != m_connections.end())
        m_connections.erase(it);
}

// ---------------------------------------------------------------- a later start

ProgramInstance::Outcome ProgramInstance::handOver(const QStringList& files)
{
    return handOver(files, Passed());
}

ProgramInstance::Outcome ProgramInstance::handOver(const QStringList& files, const Passed& passed, bool takeHome)
{
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
    const std::string request = launch::request(paths);
    const std::string folderPath = QFile::encodeName(m_dataFolder).toStdString();

    platform::OpenFile connection(passed.connection);
    Holder holder;
    // Not held: the launcher has waited for the answer as long as a start
    // waits before it tells the user.
    launch::Answer answer = passed.held ? launch::Answer::Held : launch::Answer::Nothing;
    if (connection.fd() >= 0) {
        ucred peer = {};
        peerOf(connection.fd(), peer);
        holder = holderOf(peer.pid, peer.uid);
    }
    bool toldBusy = false;
    // Since when the program has taken no connection: the launcher has waited
    // the time already when it says so.
    QDeadlineTimer busy = passed.busy ? QDeadlineTimer(0) : QDeadlineTimer(QDeadlineTimer::Forever);
    // Since when nothing has listened while the home is held.
    QDeadlineTimer grace(QDeadlineTimer::Forever);
    // The program that had the request and closed it without taking it.
    pid_t closedBy = 0;
    // What the busy notice found last.
    std::optional<launch::Reach> pending;
    for (;;) {
        if (connection.fd() >= 0) {
            if (answer == launch::Answer::Nothing) {
                if (waitLonger && !toldBusy)
                    waitLonger(connection.fd(), {});
                toldBusy = true;
                answer = launch::listenFor(connection.fd(), -1);
            }
            // Held: the program is on its way out; it takes the request when
            // it stays after all, or ends without it.
            while (answer == launch::Answer::Held)
                answer = launch::listenFor(connection.fd(), -1);
            if (answer == launch::Answer::Taken)
                return { HandOver::Taken, holder };
            // Closed without taking it: the program is ending, or turned the
            // connection away; the request goes to whatever holds the home next.
            connection.reset();
            closedBy = holder.pid;
            grace = QDeadlineTimer(QDeadlineTimer::Forever);
            std::this_thread::sleep_for(RetryPause);
        }
        if (!pending && (takeHome ? claim() : homeIsFree()))
            return { HandOver::HomeFree, {} };
        const launch::Reach reached
            = pending ? *std::exchange(pending, std::nullopt) : launch::reach(m_folder, folderPath);
        if (reached.state == launch::Reach::OtherUser) {
            Holder other = reached.pid > 0 ? holderOf(reached.pid, reached.uid) : lockHolder();
            struct stat owner = {};
            if (other.uid < 0 && ::fstatat(m_folder, launch::SocketName, &owner, AT_SYMLINK_NOFOLLOW) == 0)
                other.uid = owner.st_uid;
            return { HandOver::OtherUser, other };
        }
        if (reached.state == launch::Reach::Busy) {
            grace = QDeadlineTimer(QDeadlineTimer::Forever);
            if (busy.isForever())
                busy.setRemainingTime(BusyNoticeMs);
            if (busy.hasExpired() && !toldBusy && waitLonger) {
                toldBusy = true;
                // Asked while the notice shows: whether the program takes
                // connections again (or has gone); a connection made goes on below.
                waitLonger(-1, [&] {
                    pending = launch::reach(m_folder, folderPath);
                    return pending->state != launch::Reach::Busy;
                });
            }
            toldBusy = toldBusy || busy.hasExpired();
            std::this_thread::sleep_for(RetryPause);
            continue;
        }
        busy = QDeadlineTimer(QDeadlineTimer::Forever);
        if (reached.state == launch::Reach::NotListening) {
            // A program that has just taken the home listens a moment later;
            // one that is ending leaves the home a moment after it stops.
            if (grace.isForever())
                grace.setRemainingTime(closedBy ? ClosingWaitMs : ListenGraceMs);
            else if (grace.hasExpired()) {
                const Holder holding = lockHolder();
                // Closing is said only of the program that had the request.
                const bool closing = closedBy && holding.pid == closedBy;
                return { closing ? HandOver::StillClosing : HandOver::NotListening, holding };
            }
            std::this_thread::sleep_for(RetryPause);
            continue;
        }
        grace = QDeadlineTimer(QDeadlineTimer::Forever);
        connection.reset(reached.connection);
        holder = holderOf(reached.pid, reached.uid);
        answer = launch::sendAll(connection.fd(), request) ? launch::listenFor(connection.fd(), BusyNoticeMs)
                                                            : launch::Answer::Closed;
    }
}

ProgramInstance::Passed ProgramInstance::takePassedConnection()
{
    const launch::HandedOver handed = launch::takeHandedOver();
    if (handed.state == launch::HandedOver::State::Busy)
        return { -1, false, true };
    const int fd = handed.connection;
    // Taken only when it is what the launcher hands over: a socket whose
    // peer runs for this user.
    struct stat item = {};
    ucred peer = {};
    if (fd < 0 || ::fstat(fd, &item) != 0 || !S_ISSOCK(item.st_mode) || !peerOf(fd, peer) || peer.uid != ::geteuid())
        return Passed();
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return { fd, handed.state == launch::HandedOver::State::Held, false };
}

ProgramInstance::Holder ProgramInstance::lockHolder() const
{
    struct stat folder = {};
    if (m_folder < 0 || ::fstat(m_folder, &folder) != 0)
        return Holder();
    // Lines such as "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a
    // waiting program's line has "->" after the number.
    const QByteArray locks = readSystemFile("/proc/locks", MaxLockListBytes);
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x:", ::major(folder.st_dev), ::minor(folder.st_dev));
    const QByteArray inode = QByteArray::number(static_cast<qulonglong>(folder.st_ino));
    pid_t sameInode = 0;
    for (const QByteArray& line : locks.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) != "FLOCK")
            continue;
        const QByteArray& where = fields.at(5);
        if (!where.endsWith(':' + inode))
            continue;
        const pid_t pid = static_cast<pid_t>(fields.at(4).toLong());
        // The device as the lock list names it may differ from the one the
        // folder reports (subvolumes): the inode alone is the second choice.
        if (where == QByteArray(device) + inode)
            return holderOf(pid, -1);
        if (!sameInode)
            sameInode = pid;
    }
    return sameInode ? holderOf(sameInode, -1) : Holder();
}

QString ProgramInstance::userName(qint64 uid)
{
    if (uid < 0)
        return QString();
    passwd entry = {};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}
