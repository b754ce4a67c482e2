#include "app/ProgramInstance.h"

#include "platform/Seams.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A request: the length of what follows (4 bytes, big-endian), then each
// path in the file system's encoding, ended by a NUL, which no path holds.
constexpr int HeaderBytes = 4;
// The running program's answer once it has the whole request.
constexpr char Taken = '\x01';

QString socketPathFor(const QString& dataFolder)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || dataFolder.isEmpty())
        return QString();
    const QFileInfo folder(dataFolder);
    const QString key = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath() : folder.canonicalFilePath();
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(key), QCryptographicHash::Sha256);
    return QDir(runtime).filePath(QStringLiteral("ambervale-") + QString::fromLatin1(digest.toHex().left(16)));
}

// Only the user's own programs may ask: the socket is open to the user alone,
// and its peer is checked as well.
bool fromThisUser(const QLocalSocket& socket)
{
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::geteuid();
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
    , m_socketPath(socketPathFor(dataFolder))
{
}

ProgramInstance::~ProgramInstance()
{
    // The server takes its socket away as it closes; the lock goes last.
    delete m_server;
    if (m_lock >= 0)
        ::close(m_lock);
}

bool ProgramInstance::claim()
{
    if (m_lock >= 0)
        return true;
    const int folder = m_dataFolder.isEmpty()
        ? -1
        : ::open(QFile::encodeName(m_dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        platform::log(QStringLiteral("No check for another program on this home: %1").arg(m_dataFolder));
        return true;
    }
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(folder);
        if (error == EWOULDBLOCK)
            return false;
        platform::log(QStringLiteral("No check for another program on this home: %1: %2")
                          .arg(m_dataFolder, QString::fromLocal8Bit(std::strerror(error))));
        return true;
    }
    m_lock = folder;
    listen();
    return true;
}

void ProgramInstance::listen()
{
    if (m_socketPath.isEmpty())
        return;
    // With the lock held, a socket found here is one a killed program left.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ProgramInstance::takeConnections);
    if (!m_server->listen(m_socketPath))
        platform::log(QStringLiteral("Later starts cannot reach this program: %1: %2")
                          .arg(m_socketPath, m_server->errorString()));
}

void ProgramInstance::takeConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!fromThisUser(*socket)) {
            socket->abort();
            continue;
        }
        socket->setReadBufferSize(HeaderBytes + MaxRequestBytes);
        QTimer::singleShot(RequestTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(*socket); });
        readRequest(*socket);
    }
}

void ProgramInstance::readRequest(QLocalSocket& socket)
{
    if (socket.state() != QLocalSocket::ConnectedState || socket.bytesAvailable() < HeaderBytes)
        return;
    const QByteArray header = socket.peek(HeaderBytes);
    const quint32 length = qFromBigEndian<quint32>(header.constData());
    if (length > MaxRequestBytes) {
        socket.abort();
        return;
    }
    if (socket.bytesAvailable() < HeaderBytes + static_cast<qint64>(length))
        return;
    socket.skip(HeaderBytes);
    const QStringList files = pathsIn(socket.read(length));
    socket.write(&Taken, 1);
    socket.flush();
    socket.disconnectFromServer();
    if (onRequest)
        onRequest(files);
}

ProgramInstance::HandOver ProgramInstance::handOver(const QStringList& files, int waitMs) const
{
    if (m_socketPath.isEmpty())
        return HandOver::Unreachable;
    const QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return HandOver::Unreachable;
    QByteArray body;
    for (const QString& file : files) {
        const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
        if (body.size() + path.size() + 1 > MaxRequestBytes)
            break;
        body += path;
        body += '\0';
    }
    QByteArray request(HeaderBytes, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), request.data());
    request += body;
    socket.write(request);
    socket.flush();
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState)
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())) && deadline.hasExpired())
            break;
    if (socket.bytesAvailable() >= 1)
        return socket.read(1) == QByteArray(1, Taken) ? HandOver::Taken : HandOver::Unreachable;
    return socket.state() == QLocalSocket::ConnectedState ? HandOver::Silent : HandOver::Unreachable;
}
