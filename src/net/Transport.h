#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace net {

// Stops a transfer from another thread. The transfer's connections are shut
// down at once, so a transfer that waits on a silent server ends within
// moments rather than at its time limit; a transfer not yet connected
// connects nowhere. The transport opens and closes its sockets through it,
// so a socket is never shut down after it was closed and its number reused.
class TransferStop
{
public:
    void stop();
    bool stopped() const;

    // The transport's side: a socket of the transfer (-1 once stopped), and its close.
    int openSocket(int domain, int type, int protocol);
    void closeSocket(int socket);

private:
    mutable std::mutex m_mutex;
    bool m_stopped = false;
    std::vector<int> m_sockets;
};

// One HTTP(S) request, run synchronously on the calling thread.
struct HttpRequest
{
    // The whole transfer (connecting, sending, waiting for and reading the
    // reply) is given up after this long.
    static constexpr int defaultTimeoutMs = 30000;

    QString method = QStringLiteral("GET"); // "GET" or "POST"
    QString url;
    QStringList headers; // whole header lines, "Name: value", sent in this order
    QByteArray body; // sent whole, with its length, for a POST
    int timeoutMs = defaultTimeoutMs;
    // Lets another thread stop the transfer; none: it runs to its end or its time limit.
    std::shared_ptr<TransferStop> stop;

    static HttpRequest post(const QString& url, const QStringList& headers, const QByteArray& body);
    static HttpRequest get(const QString& url);
};

// What came of a request. curlCode is libcurl's result code: 0 when the
// exchange completed, whatever the HTTP status; anything else is a transport
// failure (no connection, TLS refused, time limit reached, a reply that is not
// HTTP...). status and body are those of the reply when there was one.
struct HttpResult
{
    int curlCode = 0;
    QString errorText; // the standard text of the result code
    QString errorMessage; // libcurl's detailed message of the failure, when it gave one
    long status = 0;
    QByteArray body;

    bool completed() const { return curlCode == 0; }
};

// The program's way out to the network. The real transport is libcurl; tests
// install a fake or point the real one at a server on the loopback address.
class Transport
{
public:
    virtual ~Transport() = default;
    virtual HttpResult perform(const HttpRequest& request) = 0;
};

// The libcurl transport. Certificates and host names are always checked;
// only http and https are spoken, redirects are not followed, loopback
// addresses never go through a proxy, and a reply body larger than
// maxReplyBytes ends the transfer as a failure.
class CurlTransport : public Transport
{
public:
    static constexpr qsizetype maxReplyBytes = 4 * 1024 * 1024;
    CurlTransport() = default;
    // Trusts this certificate authority file besides the system's (tests only).
    explicit CurlTransport(QString caFile)
        : m_caFile(std::move(caFile))
    {
    }
    HttpResult perform(const HttpRequest& request) override;

private:
    QString m_caFile;
};

Transport& transport();
// The transport in place now, for a transfer that runs on a thread of its
// own: it stays alive for that transfer even when another is installed.
std::shared_ptr<Transport> currentTransport();
// Installing nullptr puts the libcurl transport back.
void setTransport(std::shared_ptr<Transport> transport);

} // namespace net
