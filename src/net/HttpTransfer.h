#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace net {

// The header fields of one answer, in the order received.
class HttpHeaders
{
public:
    void add(const QByteArray& name, const QByteArray& value) { m_fields.append({ name, value }); }
    // The value of the first field of that name (letter case ignored); empty when absent.
    QString Value(const QString& name) const;
    bool has(const QString& name) const;
    const QList<QPair<QByteArray, QByteArray>>& fields() const { return m_fields; }
    // The realm of a "Basic" or "Digest" challenge in the named field, or empty.
    QString realm(const QString& challengeField) const;

private:
    QList<QPair<QByteArray, QByteArray>> m_fields;
};

// One HEAD or GET request as the download sends it.
struct TransferRequest
{
    enum class Method
    {
        Head,
        Get,
    };
    Method method = Method::Get;
    QString url;
    QStringList headers; // whole lines, "Name: value"
    // The proxy, always given: an empty host means a direct connection, so
    // the environment's proxy settings are never used.
    QString proxyHost;
    int proxyPort = 0;
    QString proxyUser;
    QString proxyPassword;
    // Server credentials: sent only with an https request to the address itself.
    QString serverUser;
    QString serverPassword;
};

// Runs one request at a time on a worker thread with libcurl, and reports on
// the thread that owns it (the user-interface thread) through queued
// signals. Redirects are not followed; certificates and host names are
// checked. A 401 or 407 answer (also a proxy's 407 to CONNECT) is reported
// as an authentication request, not as headers. Disconnect stops the
// transfer; no signal of it arrives afterwards.
class HttpTransfer : public QObject
{
    Q_OBJECT

public:
    // A server that does not answer, or stops sending, for this long ends the
    // transfer (libcurl's time-out code).
    static constexpr int SilenceLimitSeconds = 60;

    explicit HttpTransfer(QObject* parent = nullptr);
    ~HttpTransfer() override;

    // A certificate authority file trusted besides the system's (tests only,
    // through the factory below).
    QString caFile;
    // How much received data may wait for the owner before the transfer
    // holds back (the network then waits): memory stays flat however fast
    // the data comes.
    qsizetype maxBuffered = 4 * 1024 * 1024;

    // Sends the request, ending any earlier one first.
    void start(const TransferRequest& request);
    void Disconnect();
    // Whether a request is out and its answer has not ended.
    bool isActive() const;
    // Counts the requests started and ended; reports of an older one are dropped.
    quint64 generation() const { return m_generation; }

    // The owner has dealt with a delivered chunk (ReceiveProgress): it no
    // longer counts against maxBuffered. An owner that never says so stops
    // the transfer once maxBuffered bytes wait.
    void consumed(qsizetype bytes);

    // What one request's worker shares with its owner (internal).
    struct Shared;

Q_SIGNALS:
    void HeadersReceived(const net::HttpHeaders& headers, int status);
    void ReceiveProgress(const QByteArray& data);
    // The answer has ended (after all its data).
    void PageReceived(int status);
    // The transfer failed: libcurl's code and its message.
    void Error(int code, const QString& message);
    void AuthenticationRequired(const QString& realm, const net::HttpHeaders& headers);
    void ProxyAuthenticationRequired(const QString& realm, const net::HttpHeaders& headers);

private:
    std::shared_ptr<Shared> m_shared;
    quint64 m_generation = 0;
};

// Makes the transfers of downloads. Tests install one that trusts their
// throwaway certificate authority.
using TransferFactory = std::function<std::unique_ptr<HttpTransfer>()>;
std::unique_ptr<HttpTransfer> newTransfer();
// Installing an empty factory puts the plain one back.
void setTransferFactory(TransferFactory factory);

// Waits (at most the bound) until no transfer worker runs any more; true when none does.
bool waitForTransferWorkers(int boundMs);

} // namespace net
