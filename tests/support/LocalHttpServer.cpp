/*
 * Serves HTTP or HTTPS on a free loopback port from one background thread, and offers a CONNECT
 * proxy built the same way. A constructor opens the listener before it starts the thread, so the
 * port is known and connections can queue as soon as the object exists. The thread takes one
 * connection at a time, reads a request, records it under the mutex and answers by the chosen
 * behaviour or script. Waits for incoming data poll in short steps against a deadline and the stop
 * flag, so a destructor can stop and join the thread without sitting out the deadline.
 */
#include "support/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// The longest that one poll sleeps before the stop flag is looked at again.
constexpr int pollStepMs = 20;
// Bounds the reading of a whole request, not each single read.
constexpr int requestDeadlineMs = 5000;
// Counts headers and body together. It is tested before each read, so a request that reaches it is
// dropped without an answer.
constexpr qsizetype maxRequestBytes = 1024 * 1024;

// Gives a listening socket that the caller must close, or -1 with the port left as it was.
int openLoopbackListener(quint16* port)
{
    // Close-on-exec keeps the socket out of child processes such as the openssl runs, which would
    // otherwise hold the port open.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname below reads back which it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

// Waits for the socket to become readable; false when the deadline passed or the server stops.
bool waitReadable(int fd, Clock::time_point deadline, const std::atomic<bool>& stop)
{
    while (!stop && Clock::now() < deadline) {
        pollfd p { fd, POLLIN, 0 };
        const int n = ::poll(&p, 1, pollStepMs);
        // A hang-up or an error counts as readable too, so that the read that follows reports it.
        if (n > 0)
            return true;
        if (n < 0)
            return false;
    }
    return false;
}

// TLS writes go through write(), which raises SIGPIPE when the client has
// already hung up (a cancelled download); on the server's own thread the
// signal is blocked, so the write fails with EPIPE instead of ending the run.
void blockBrokenPipeOnThisThread()
{
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // The mask belongs to the calling thread alone, so each server thread calls this before it
    // serves anyone.
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
}

// Goes on from where the last send stopped, since one send may take only part of the bytes.
bool writeAllFd(int fd, const char* data, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        // MSG_NOSIGNAL makes a hung-up peer an error return instead of a SIGPIPE, whichever thread
        // calls.
        const ssize_t n = ::send(fd, data + done, static_cast<size_t>(size - done), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    // A status not listed still gets a phrase, so the status line keeps its three parts.
    default:
        return "Status";
    }
}

// The throwaway authority and the server's certificate, made once per run.
struct Certificates
{
    QString authority;
    QString certificate;
    QString key;
};

// True only when the program started, ended by itself within 30 seconds and returned 0.
bool runOpenSsl(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Should openssl ask for something, it meets the end of its input instead of waiting at a
    // terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("openssl"), arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

const Certificates& certificates()
{
    // Both statics are made on the first call and last until the program ends. The folder has to
    // live that long because the paths handed out point into it; its files go with it. If the
    // steps below throw, the next call tries them again.
    static QTemporaryDir folder;
    static const Certificates made = [] {
        const QString dir = folder.path();
        QFile extensions(QDir(dir).filePath(QStringLiteral("server.ext")));
        if (!extensions.open(QIODevice::WriteOnly))
            throw std::runtime_error("LocalHttpServer: cannot write the certificate extensions");
        extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                         "extendedKeyUsage=serverAuth\n");
        extensions.close();
        // Shared by both key requests: a new P-256 key, stored without a passphrase so that
        // loading it needs no prompt.
        const QStringList ec { "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes" };
        // Makes the self-signed authority, then the server's key and signing request, then the
        // certificate signed by the authority. The last step needs the files of the first two, and
        // && stops at the first failure. The bare file names land in dir, the working folder of
        // each run.
        const bool ok = runOpenSsl(QStringList { "req", "-x509" } + ec
                                + QStringList { "-keyout",
                                    "ca.key",
                                    "-out",
                                    "ca.pem",
                                    "-days",
                                    "2",
                                    "-subj",
                                    "/CN=Ambervale test authority",
                                    "-addext",
                                    "basicConstraints=critical,CA:TRUE",
                                    "-addext",
                                    "keyUsage=critical,keyCertSign,cRLSign" },
                            dir)
            && runOpenSsl(QStringList { "req" } + ec
                    + QStringList { "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1" },
                dir)
            && runOpenSsl({ "x509",
                              "-req",
                              "-in",
                              "server.csr",
                              "-CA",
                              "ca.pem",
                              "-CAkey",
                              "ca.key",
                              "-CAcreateserial",
                              "-out",
                              "server.pem",
                              "-days",
                              "2",
                              "-extfile",
                              "server.ext" },
                dir);
        if (!ok)
            throw std::runtime_error("LocalHttpServer: openssl could not make the test certificates");
        return Certificates {
            QDir(dir).filePath("ca.pem"), QDir(dir).filePath("server.pem"), QDir(dir).filePath("server.key")
        };
    }();
    return made;
}

} // namespace

// ------------------------------------------------------------ one connection, plain or TLS

struct LocalHttpServer::Connection
{
    int fd = -1;
    SSL* ssl = nullptr;

    // Ends TLS before closing the socket beneath it. SSL_set_fd does not hand the descriptor over
    // to the SSL object, so it is closed here in both cases.
    ~Connection()
    {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        if (fd >= 0)
            ::close(fd);
    }
    bool readable(Clock::time_point deadline, const std::atomic<bool>& stop) const
    {
        // Bytes already decrypted may be waiting inside OpenSSL after a record was read in part.
        // The socket then has nothing to show, and polling it would wait for data that has already
        // come.
        if (ssl && SSL_pending(ssl) > 0)
            return true;
        return waitReadable(fd, deadline, stop);
    }
    ssize_t receive(char* buffer, size_t size) const
    {
        if (ssl) {
            const int n = SSL_read(ssl, buffer, int(size));
            // Under TLS an orderly close and an error both give -1, while plain recv gives 0 for a
            // close; callers therefore test for <= 0.
            return n > 0 ? n : -1;
        }
        return ::recv(fd, buffer, size, 0);
    }
    bool sendAll(const QByteArray& bytes) const
    {
        if (!ssl)
            return writeAllFd(fd, bytes.constData(), bytes.size());
        qsizetype done = 0;
        while (done < bytes.size()) {
            const int n = SSL_write(ssl, bytes.constData() + done, int(bytes.size() - done));
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }
};

// Gives the first match, comparing names without regard to case. A missing header and one with no
// value both read as empty.
QByteArray LocalHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

LocalHttpServer::LocalHttpServer(Behaviour behaviour, int status, QByteArray body)
    : m_behaviour(behaviour)
    , m_status(status)
    , m_body(std::move(body))
{
    m_listener = openLoopbackListener(&m_port);
    if (m_listener < 0)
        throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
    // Started last, because the thread reads the listener, status and body without a lock.
    m_thread = std::thread([this] { run(); });
}

LocalHttpServer::LocalHttpServer(Script script, bool tls)
    : m_behaviour(Behaviour::Script)
    , m_script(std::move(script))
    , m_tls(tls)
{
    if (tls) {
        // Plain servers skip this, so they work without the openssl program.
        const Certificates& made = certificates();
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        if (!context
            || SSL_CTX_use_certificate_file(context, made.certificate.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1
            || SSL_CTX_use_PrivateKey_file(context, made.key.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1) {
            // SSL_CTX_free accepts null, which covers a context that could not be made.
            SSL_CTX_free(context);
            throw std::runtime_error("LocalHttpServer: cannot load the test certificate");
        }
        m_sslContext = context;
    }
    m_listener = openLoopbackListener(&m_port);
    if (m_listener < 0)
        throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
    m_thread = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // The thread uses the listener and the TLS context until it ends, so it is stopped and joined
    // before either is released.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
    SSL_CTX_free(static_cast<SSL_CTX*>(m_sslContext));
}

QString LocalHttpServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString LocalHttpServer::url(const QString& path) const
{
    return (m_tls ? QStringLiteral("https://") : QStringLiteral("http://")) + hostAndPort() + path;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    // The copy is taken under the lock, as the server thread may be adding a request at the same
    // time.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void LocalHttpServer::release()
{
    // The flag is cleared when a hold ends, so one call frees one held body. Set before the hold
    // begins, it makes that hold end at once.
    m_released = true;
}

// Opens a listener to learn a free port and closes it again, so connections there are refused for
// as long as nothing else takes the port.
quint16 LocalHttpServer::refusedPort()
{
    quint16 port = 0;
    const int fd = openLoopbackListener(&port);
    if (fd < 0)
        throw std::runtime_error("LocalHttpServer: cannot find a free loopback port");
    ::close(fd);
    return port;
}

QString LocalHttpServer::testAuthorityFile()
{
    // Makes the certificates if no TLS server has done so yet, so a client can be set up before
    // the server.
    return certificates().authority;
}

void LocalHttpServer::run()
{
    blockBrokenPipeOnThisThread();
    const auto end = Clock::now() + std::chrono::milliseconds(maxLifetimeMs);
    // Counts accepted connections, those with a failed handshake included; a failed accept is not
    // counted.
    for (int served = 0; served < maxConnections && !m_stop;) {
        if (!waitReadable(m_listener, end, m_stop))
            return;
        // Destroyed at the end of each round, whichever way the round ends, and that closes the
        // connection.
        Connection connection;
        connection.fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection.fd < 0)
            continue;
        ++served;
        if (m_sslContext) {
            // The handshake blocks in the socket without looking at the stop flag; the limit of 5
            // seconds on each receive keeps a silent client from holding the thread.
            timeval limit { 5, 0 };
            ::setsockopt(connection.fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            connection.ssl = SSL_new(static_cast<SSL_CTX*>(m_sslContext));
            SSL_set_fd(connection.ssl, connection.fd);
            if (SSL_accept(connection.ssl) != 1) {
                // OpenSSL's error queue belongs to the thread, so this failure would otherwise
                // still be there for the next connection.
                ERR_clear_error();
                continue; // a client that does not trust the certificate hangs up here
            }
        }
        serve(connection);
    }
}

void LocalHttpServer::serve(Connection& connection)
{
    Request request;
    // A request that stays incomplete is neither recorded nor answered.
    if (!readRequest(connection, request))
        return;
    {
        // Recorded before the answer goes out, so a client that has its reply finds its request in
        // requests(). The lock is let go first, since answering may take long.
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    switch (m_behaviour) {
    case Behaviour::Respond: {
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reasonOf(m_status) + "\r\n";
        reply += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(m_body.size())
            + "\r\nConnection: close\r\n\r\n" + m_body;
        connection.sendAll(reply);
        break;
    }
    case Behaviour::NeverAnswer:
        holdUntilClosed(connection);
        break;
    case Behaviour::Garbage:
        // Sent as it is, with no status line or headers around it.
        connection.sendAll(m_body);
        break;
    case Behaviour::Script:
        sendScripted(connection, request);
        break;
    }
}

void LocalHttpServer::sendScripted(Connection& connection, const Request& request)
{
    // The script runs on the server's thread, so whatever it shares with the test has to be
    // protected by the two of them.
    const Reply reply = m_script(request);
    if (reply.silent) {
        holdUntilClosed(connection);
        return;
    }
    // A contentLength of -1 stands for the size of the body, and -2 leaves the header out, so that
    // only the close marks the end. Other values are announced as given: a 10-byte body announced
    // as 20 reaches the client as a reply cut short.
    const qint64 length = reply.contentLength == -1 ? qint64(reply.body.size()) : reply.contentLength;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (reply.contentLength != -2)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // HEAD gets the headers alone, with the length announced for the body.
    if (!connection.sendAll(head) || request.method == "HEAD")
        return;
    // The headers are already sent, so the client waits in the middle of a reply.
    if (reply.holdBody) {
        m_holding = true;
        const auto deadline = Clock::now() + std::chrono::milliseconds(maxLifetimeMs);
        while (!m_released && !m_stop && Clock::now() < deadline) {
            // A client that hangs up ends the wait.
            pollfd p { connection.fd, POLLIN, 0 };
            if (::poll(&p, 1, pollStepMs) > 0) {
                char probe;
                // Peeking leaves any bytes in place, and MSG_DONTWAIT keeps the call from
                // blocking. Only 0, the client's close, ends the hold; waiting data does not.
                if (::recv(connection.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
                    break;
            }
        }
        m_holding = false;
        m_released = false;
    }
    // A source makes its bytes on demand, so the length says how many to ask for; a ready body
    // goes by its own size, whatever the header announced.
    qint64 sendable = reply.bodySource ? length : qint64(reply.body.size());
    // A negative cutAfter means no cut. With 1000 and a longer body, the connection closes after
    // 1000 bytes of it; with 0, right after the headers.
    if (reply.cutAfter >= 0)
        sendable = std::min(sendable, reply.cutAfter);
    constexpr qint64 piece = 256 * 1024;
    // Sending in pieces keeps little of a large source in memory and lets a stop take effect
    // between them. A body of 600 KiB goes out as 256, 256 and 88 KiB.
    for (qint64 offset = 0; offset < sendable && !m_stop; offset += piece) {
        const qint64 n = std::min(piece, sendable - offset);
        const QByteArray part = reply.bodySource ? reply.bodySource(offset, n) : reply.body.mid(offset, n);
        if (!connection.sendAll(part))
            return;
    }
}

bool LocalHttpServer::readRequest(Connection& connection, Request& request)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(requestDeadlineMs);
    QByteArray data;
    // Stays -1 until the blank line is found, so the headers are parsed only once.
    qsizetype headerEnd = -1;
    qsizetype contentLength = 0;
    bool continueSent = false;
    char buffer[4096];
    // Each round looks at what has come before it reads more, so a body that arrived together with
    // its headers needs no further read.
    while (data.size() < maxRequestBytes) {
        if (headerEnd < 0) {
            headerEnd = data.indexOf("\r\n\r\n");
            if (headerEnd >= 0) {
                // Splitting at the line feed and trimming drops the carriage returns. "GET /a
                // HTTP/1.1" gives the method GET and the target /a; a missing part reads as empty.
                const QList<QByteArray> lines = data.left(headerEnd).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.target = first.value(1);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const QByteArray line = lines.at(i).trimmed();
                    const qsizetype colon = line.indexOf(':');
                    if (colon > 0)
                        request.headers.append({ line.left(colon), line.mid(colon + 1).trimmed() });
                }
                // A missing or unreadable length reads as 0, and the request then ends with its
                // headers.
                contentLength = request.header("Content-Length").toLongLong();
            }
        }
        if (headerEnd >= 0) {
            // Such a client may keep its body back until it is told to go on, so this has to be
            // sent before the body is waited for, and only once.
            if (!continueSent && request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0) {
                connection.sendAll("HTTP/1.1 100 Continue\r\n\r\n");
                continueSent = true;
            }
            // The 4 is the length of the blank line: with headerEnd at 100 and a body of 20, the
            // request is complete at 124 bytes.
            if (data.size() - (headerEnd + 4) >= contentLength) {
                request.body = data.mid(headerEnd + 4, contentLength);
                return true;
            }
        }
        if (!connection.readable(deadline, m_stop))
            return false;
        const ssize_t n = connection.receive(buffer, sizeof buffer);
        if (n <= 0)
            return false;
        data.append(buffer, n);
    }
    return false;
}

void LocalHttpServer::holdUntilClosed(Connection& connection)
{
    // Says nothing; ends when the client hangs up, the server stops or its life ends.
    const auto deadline = Clock::now() + std::chrono::milliseconds(maxLifetimeMs);
    char buffer[256];
    while (connection.readable(deadline, m_stop)) {
        // What the client sends meanwhile is read and dropped; left unread, it would hide the
        // hang-up behind it.
        if (connection.receive(buffer, sizeof buffer) <= 0)
            return;
    }
}

// ------------------------------------------------------------ proxy

LocalConnectProxy::LocalConnectProxy(QByteArray user, QByteArray password)
    : m_expected("Basic " + (user + ':' + password).toBase64())
{
    m_listener = openLoopbackListener(&m_port);
    if (m_listener < 0)
        throw std::runtime_error("LocalConnectProxy: cannot listen on 127.0.0.1");
    m_thread = std::thread([this] { run(); });
}

LocalConnectProxy::~LocalConnectProxy()
{
    // As with the server, the thread has to end before its listener is closed.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

// Holds an entry for each request read, empty where it brought no credentials: a refused first try
// and its repeat give two entries.
std::vector<QByteArray> LocalConnectProxy::authorizations() const
{
    std::lock_guard lock(m_mutex);
    return m_authorizations;
}

void LocalConnectProxy::run()
{
    blockBrokenPipeOnThisThread();
    const auto end = Clock::now() + std::chrono::milliseconds(LocalHttpServer::maxLifetimeMs);
    for (int served = 0; served < LocalHttpServer::maxConnections && !m_stop;) {
        if (!waitReadable(m_listener, end, m_stop))
            return;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++served;
        // The client's socket stays owned here, so serve() can return at any point without closing
        // it.
        serve(client);
        ::close(client);
    }
}

void LocalConnectProxy::serve(int client)
{
    // One deadline covers all the requests on the connection up to the tunnel, which has its own.
    const auto deadline = Clock::now() + std::chrono::milliseconds(requestDeadlineMs);
    QByteArray data;
    char buffer[16384];
    // Requests on one connection: a refused CONNECT may be repeated with credentials.
    while (true) {
        // The last read may have brought the next request with it, so the search comes before any
        // new read.
        qsizetype end = data.indexOf("\r\n\r\n");
        while (end < 0) {
            if (!waitReadable(client, deadline, m_stop))
                return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            data.append(buffer, n);
            end = data.indexOf("\r\n\r\n");
        }
        const QList<QByteArray> lines = data.left(end).split('\n');
        // Takes out this request alone. What remains is the next request or, behind an accepted
        // CONNECT, the first bytes for the tunnel.
        data.remove(0, end + 4);
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        QByteArray authorization;
        for (const QByteArray& line : lines) {
            // Only the copy used to find the name is lowered; the value comes from the line
            // itself, as base64 depends on case.
            if (line.trimmed().toLower().startsWith("proxy-authorization:"))
                authorization = line.mid(line.indexOf(':') + 1).trimmed();
        }
        {
            std::lock_guard lock(m_mutex);
            m_authorizations.push_back(authorization);
        }
        const QByteArray target = first.value(1);
        // Only tunnels to the loopback address are opened; anything else gets a 403 and ends the
        // connection.
        if (first.value(0) != "CONNECT" || !target.startsWith("127.0.0.1:")) {
            const QByteArray forbidden = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            writeAllFd(client, forbidden.constData(), forbidden.size());
            return;
        }
        // m_expected is the whole header value, "Basic " included, so a plain comparison is
        // enough. A missing header is empty and fails it too.
        if (authorization != m_expected) {
            ++m_refusals;
            // The length of 0 tells the client that the reply ends here, so it can send its next
            // try on the same connection.
            const QByteArray refusal = "HTTP/1.1 407 Proxy Authentication Required\r\n"
                                       "Proxy-Authenticate: Basic realm=\"test proxy\"\r\nContent-Length: 0\r\n\r\n";
            if (!writeAllFd(client, refusal.constData(), refusal.size()))
                return;
            continue;
        }
        // Counts accepted CONNECTs, even when the connection onwards then fails with a 502.
        ++m_tunnels;
        const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(quint16(target.mid(target.indexOf(':') + 1).toUInt()));
        if (upstream < 0 || ::connect(upstream, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            if (upstream >= 0)
                ::close(upstream);
            const QByteArray bad = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
            writeAllFd(client, bad.constData(), bad.size());
            return;
        }
        const QByteArray established = "HTTP/1.1 200 Connection established\r\n\r\n";
        writeAllFd(client, established.constData(), established.size());
        // Bytes read along with the CONNECT belong to the tunnel. They go on before the relay
        // starts, which reads only from the sockets and would leave them behind.
        if (!data.isEmpty())
            writeAllFd(upstream, data.constData(), data.size());
        // Relays both ways until one side hangs up.
        const auto relayEnd = Clock::now() + std::chrono::milliseconds(LocalHttpServer::maxLifetimeMs);
        while (!m_stop && Clock::now() < relayEnd) {
            pollfd fds[2] = { { client, POLLIN, 0 }, { upstream, POLLIN, 0 } };
            if (::poll(fds, 2, pollStepMs) <= 0)
                continue;
            bool closed = false;
            for (int i = 0; i < 2 && !closed; ++i) {
                // Hang-ups and errors are let through as well, so that recv reports them and the
                // tunnel ends.
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
                // Bytes pass on unread, so TLS runs from the client to the server through the
                // proxy. An end or a failed write on either side closes both directions.
                if (n <= 0 || !writeAllFd(i == 0 ? upstream : client, buffer, n))
                    closed = true;
            }
            if (closed)
                break;
        }
        ::close(upstream);
        return;
    }
}

} // namespace testing_support
