#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

// A small HTTP/1.1 server on 127.0.0.1 for the network tests, on a thread
// of its own. It serves one connection at a time, reads each request whole
// and answers as its behaviour (or its script) says. Every loop is bounded:
// it handles at most maxConnections connections, and stops by itself after
// maxLifetimeMs even when nobody stops it. The destructor stops it and waits
// for its thread. In TLS mode it speaks https with a certificate for
// 127.0.0.1 signed by a throwaway authority made for the test run.
class LocalHttpServer
{
public:
    enum class Behaviour
    {
        Respond, // a complete reply with the given status and body
        NeverAnswer, // reads the request and then says nothing until the client gives up
        Garbage, // writes the given bytes (not HTTP) and closes
        Script, // answers as the script says
    };

    struct Request
    {
        QByteArray method;
        QByteArray target; // the path and query
        QList<QPair<QByteArray, QByteArray>> headers; // as received, in order
        QByteArray body;

        // The value of the first header of that name (letter case ignored), or a null array.
        QByteArray header(const QByteArray& name) const;
    };

    // One scripted answer. A HEAD request gets the headers only.
    struct Reply
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers; // beside Content-Length and Connection
        QByteArray body;
        // Makes the body piece by piece instead (offset, length), for large bodies.
        std::function<QByteArray(qint64 offset, qint64 length)> bodySource;
        qint64 contentLength = -1; // -1: the body's length; -2: no Content-Length line
        qint64 cutAfter = -1; // sends only this many body bytes, then closes
        bool holdBody = false; // sends the headers, then waits for release() before the body
        bool silent = false; // says nothing at all until the client gives up (NeverAnswer for one request)
    };
    using Script = std::function<Reply(const Request&)>;

    static constexpr int maxConnections = 64;
    static constexpr int maxLifetimeMs = 120000;

    // Starts listening on an ephemeral port of 127.0.0.1; throws std::runtime_error when it cannot.
    explicit LocalHttpServer(Behaviour behaviour, int status = 200, QByteArray body = QByteArray());
    explicit LocalHttpServer(Script script, bool tls = false);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    quint16 port() const { return m_port; }
    // "127.0.0.1:<port>", the form a service host setting takes.
    QString hostAndPort() const;
    // The server's address of a path ("/file.dmg"), https in TLS mode.
    QString url(const QString& path) const;

    // The requests read so far.
    std::vector<Request> requests() const;
    // Lets a held body go.
    void release();
    // Whether a reply is waiting for release().
    bool holding() const { return m_holding; }

    // A loopback port on which nothing listens (it was free a moment ago).
    static quint16 refusedPort();

    // The throwaway authority's certificate file, made once per test run
    // (with the certificate and key of 127.0.0.1).
    static QString testAuthorityFile();

private:
    struct Connection;
    void run();
    void serve(Connection& connection);
    bool readRequest(Connection& connection, Request& request);
    void holdUntilClosed(Connection& connection);
    void sendScripted(Connection& connection, const Request& request);

    Behaviour m_behaviour;
    int m_status = 200;
    QByteArray m_body;
    Script m_script;
    bool m_tls = false;
    void* m_sslContext = nullptr;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_released { false };
    std::atomic<bool> m_holding { false };
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

// A CONNECT proxy on 127.0.0.1 that demands Basic credentials: a CONNECT
// with the right ones is tunnelled to its target, any other is answered 407.
class LocalConnectProxy
{
public:
    LocalConnectProxy(QByteArray user, QByteArray password);
    ~LocalConnectProxy();
    LocalConnectProxy(const LocalConnectProxy&) = delete;
    LocalConnectProxy& operator=(const LocalConnectProxy&) = delete;

    quint16 port() const { return m_port; }
    // The Proxy-Authorization headers received, in order ("" when absent).
    std::vector<QByteArray> authorizations() const;
    int refusals() const { return m_refusals; }
    int tunnels() const { return m_tunnels; }

private:
    void run();
    void serve(int client);

    QByteArray m_expected;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_refusals { 0 };
    std::atomic<int> m_tunnels { 0 };
    mutable std::mutex m_mutex;
    std::vector<QByteArray> m_authorizations;
    std::thread m_thread;
};

} // namespace testing_support
