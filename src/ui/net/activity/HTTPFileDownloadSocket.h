#pragma once

#include "net/DownloadPart.h"
#include "net/HttpTransfer.h"
#include "ui/net/activity/ActivityListItem.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class ActivityViewer_ActivityList;

// The download of one https address into a file (or into memory), reported
// in a row of an activity list. It probes the address with a header request
// for its last ten bytes, follows up to five redirects to https addresses,
// writes the body into a hidden part beside its target (made new, readable by
// its owner only, see net::DownloadPart) and at the end checks the file's
// SHA-256 when one is expected and gives it its name. The row's buttons pause
// (when the server serves byte ranges), resume and cancel it; servers and
// proxies that ask for credentials are answered from the run's credential
// store or a prompt. Every report of the transfer arrives on the
// user-interface thread; once the download is cancelled, has failed or has
// finished, nothing of it acts any more.
class ActivityViewer_HTTPFileDownloadSocket : public QObject
{
    Q_OBJECT

public:
    // Settles the proxy before a request: may fill address, port, user name
    // and password; false asks the system's proxy settings instead.
    using ProxyDelegate = std::function<bool(QString& address, qint64& port, QString& user, QString& password)>;

    // File variant: into destinationFolder, received there in a hidden part
    // that parts left by a killed program are first cleared from.
    // expectedSha256 (hex, empty for none) is checked before the file takes
    // its name.
    ActivityViewer_HTTPFileDownloadSocket(const QString& url,
        const QString& destinationFolder,
        ActivityViewer_ActivityList* list,
        ProxyDelegate proxy,
        bool replaceTarget,
        const QString& expectedSha256 = QString());
    // Memory variant: the body is handed over as text.
    ActivityViewer_HTTPFileDownloadSocket(
        const QString& url, ActivityViewer_ActivityList* list, ProxyDelegate proxy, bool replaceTarget);
    ~ActivityViewer_HTTPFileDownloadSocket() override;

    // The owner's answer to a failure: true when it dealt with it (the row is left as it is).
    std::function<bool(const QString& message)> ErrorOccurred;

    qint64 MaxAuthAttempts = 4;
    QString HTTPProxyAddress;
    qint64 HTTPProxyPort = 0;
    QString HTTPProxyUserName;
    QString HTTPProxyPassword;

    // ---- state, for the owner and the program's tests
    qint64 State() const { return m_state; }
    QString DownloadURL() const { return m_url.toString(); }
    QString TargetFile() const { return m_targetFile; }
    // The part being received, while there is one.
    QString tempFile() const { return m_part ? m_part->path() : QString(); }
    qint64 TotalReceived() const { return m_received; }
    qint64 TotalByteSize() const { return m_totalSize; }
    QDateTime ModificationDate() const { return m_modified; }
    // Whether the download has ended (cancelled, failed or finished): it acts no more.
    bool ended() const { return m_ended; }
    // The row the download reports into (kept after the download has ended).
    ActivityViewer_ActivityListItem::Ptr activityRow() const { return m_row; }
    // The row's updates so far (at most 20 a second while data arrives).
    qint64 rowUpdates() const { return m_rowUpdates; }

    // ---- the row's commands
    void StartDownload();
    void Pause();
    void Resume();
    void Cancel();

    // ---- helpers
    static QDateTime ModifiedHeaderToDate(const QString& value);
    static int MonthToInteger(const QString& name);
    static QString FormatDataString(double bytes);
    // The file name for an address: the text after its last "/", or
    // "AmbervaleUpdate" when that is no safe name (empty, "." or "..",
    // beginning with ".", holding a control character).
    static QString targetNameFor(const QString& url);
    // The run's credentials, by "scheme://host:port realm" (servers) and
    // "Proxy for host:port" (proxies). Kept in memory only, emptied at quit.
    static int credentialCount();
    static void clearCredentials();
    static QString serverKey(const QUrl& address, const QString& realm);

Q_SIGNALS:
    void DownloadComplete(const QString& file);
    void PageDownloadComplete(const QString& content);

private:
    void setUp(const QString& url, ActivityViewer_ActivityList* list, ProxyDelegate proxy, bool replaceTarget);
    void bindRow();
    ActivityViewer_ActivityListItem::Ptr row() const;
    void send(net::TransferRequest::Method method);
    void settleProxy();
    void fail(const QString& message);
    void finishRow(const QString& message, const QString& file = QString());
    void endQuietly();
    void discardTempFile();
    bool createTempFile();
    void updateRow(bool force);
    QString shownUrl() const;

    void HeadersReceived(const net::HttpHeaders& headers, int status);
    void probeAnswered(const net::HttpHeaders& headers, int status);
    void redirect(const net::HttpHeaders& headers);
    void ReceiveProgress(const QByteArray& data);
    void PageReceived(int status);
    void Error(int code, const QString& message);
    void AuthenticationRequired(const QString& realm);
    void ProxyAuthenticationRequired();
    void complete();

    std::unique_ptr<net::HttpTransfer> m_transfer;
    ActivityViewer_ActivityListItem::Ptr m_row;
    net::TransferRequest::Method m_method = net::TransferRequest::Method::Head;
    QUrl m_url;
    QString m_range; // the Range header of the next request, or empty
    QString m_destination;
    QString m_targetFile;
    std::shared_ptr<net::DownloadPart> m_part;
    std::unique_ptr<QFile> m_out;
    QByteArray m_memory;
    QString m_expectedSha256;
    ProxyDelegate m_proxyHandler;
    bool m_replaceTarget = false;
    bool m_fileVariant = false;
    bool m_bound = false;
    bool m_ended = false;
    std::shared_ptr<std::atomic<bool>> m_stopCompletion;
    qint64 m_state = 0;
    qint64 m_received = 0;
    qint64 m_totalSize = 0;
    QDateTime m_modified;
    int m_redirects = 0;
    // Server credentials: the key they were taken from and whether an answer awaits the verdict.
    QString m_serverUser, m_serverPassword, m_credentialKey;
    bool m_tryingAuth = false;
    qint64 m_authAttempts = 0;
    bool m_proxyCredentialsSent = false;
    qint64 m_proxyAuthAttempts = 0;
    QElapsedTimer m_clock;
    qint64 m_startMs = -1;
    qint64 m_lastRateMs = 0;
    qint64 m_bps = 0;
    qint64 m_lastRowUpdateMs = -1000;
    qint64 m_rowUpdates = 0;
};
