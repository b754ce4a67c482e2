#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int pollStepMs = 20;
constexpr int requestDeadlineMs = 5000;
constexpr qsizetype maxRequestBytes = 1024 * 1024;

int openLoopbackListener(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0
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
        if (n > 0)
            return true;
        if (n < 0)
            return false;
    }
    return false;
}

void writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += n;
    }
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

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
    m_thread = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

QString LocalHttpServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

quint16 LocalHttpServer::refusedPort()
{
    quint16 port = 0;
    const int fd = openLoopbackListener(&port);
    if (fd < 0)
        throw std::runtime_error("LocalHttpServer: cannot find a free loopback port");
    ::close(fd);
    return port;
}

void LocalHttpServer::run()
{
    const auto end = Clock::now() + std::chrono::milliseconds(maxLifetimeMs);
    for (int served = 0; served < maxConnections && !m_stop;) {
        if (!waitReadable(m_listener, end, m_stop))
            return;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++served;
        serve(client);
        ::close(client);
    }
}

void LocalHttpServer::serve(int client)
{
    Request request;
    if (!readRequest(client, request))
        return;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    switch (m_behaviour) {
    case Behaviour::Respond: {
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reasonOf(m_status) + "\r\n";
        reply += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(m_body.size())
            + "\r\nConnection: close\r\n\r\n" + m_body;
        writeAll(client, reply);
        break;
    }
    case Behaviour::NeverAnswer:
        holdUntilClosed(client);
        break;
    case Behaviour::Garbage:
        writeAll(client, m_body);
        break;
    }
}

bool LocalHttpServer::readRequest(int client, Request& request)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(requestDeadlineMs);
    QByteArray data;
    qsizetype headerEnd = -1;
    qsizetype contentLength = 0;
    bool continueSent = false;
    char buffer[4096];
    while (data.size() < maxRequestBytes) {
        if (headerEnd < 0) {
            headerEnd = data.indexOf("\r\n\r\n");
            if (headerEnd >= 0) {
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
                contentLength = request.header("Content-Length").toLongLong();
            }
        }
        if (headerEnd >= 0) {
            if (!continueSent && request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0) {
                writeAll(client, "HTTP/1.1 100 Continue\r\n\r\n");
                continueSent = true;
            }
            if (data.size() - (headerEnd + 4) >= contentLength) {
                request.body = data.mid(headerEnd + 4, contentLength);
                return true;
            }
        }
        if (!waitReadable(client, deadline, m_stop))
            return false;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        data.append(buffer, n);
    }
    return false;
}

void LocalHttpServer::holdUntilClosed(int client)
{
    // Says nothing; ends when the client hangs up, the server stops or its life ends.
    const auto deadline = Clock::now() + std::chrono::milliseconds(maxLifetimeMs);
    char buffer[256];
    while (waitReadable(client, deadline, m_stop)) {
        if (::recv(client, buffer, sizeof buffer, 0) <= 0)
            return;
    }
}

} // namespace testing_support
