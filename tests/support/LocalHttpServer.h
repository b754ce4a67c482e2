#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

// A small HTTP/1.1 server on 127.0.0.1 for the network tests, on a thread
// of its own. It serves one connection at a time, reads each request whole
// and answers as its behaviour says. Every loop is bounded: it handles at most
// maxConnections connections, and stops by itself after maxLifetimeMs even
// when nobody stops it. The destructor stops it and waits for its thread.
class LocalHttpServer
{
public:
    enum class Behaviour
    {
        Respond, // a complete reply with the given status and body
        NeverAnswer, // reads the request and then says nothing until the client gives up
        Garbage, // writes the given bytes (not HTTP) and closes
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

    static constexpr int maxConnections = 16;
    static constexpr int maxLifetimeMs = 60000;

    // Starts listening on an ephemeral port of 127.0.0.1; throws std::runtime_error when it cannot.
    explicit LocalHttpServer(Behaviour behaviour, int status = 200, QByteArray body = QByteArray());
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    quint16 port() const { return m_port; }
    // "127.0.0.1:<port>", the form a service host setting takes.
    QString hostAndPort() const;

    // The requests read so far.
    std::vector<Request> requests() const;

    // A loopback port on which nothing listens (it was free a moment ago).
    static quint16 refusedPort();

private:
    void run();
    void serve(int client);
    bool readRequest(int client, Request& request);
    void holdUntilClosed(int client);

    Behaviour m_behaviour;
    int m_status;
    QByteArray m_body;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop { false };
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

} // namespace testing_support
