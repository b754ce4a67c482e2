#include "ui/net/activity/HTTPFileDownloadSocket.h"

#include "data/FileStorage.h"
#include "net/ProxyDetect.h"
#include "net/TransferFailure.h"
#include "platform/Seams.h"
#include "ui/net/activity/ActivityList.h"
#include "ui/net/activity/AuthenticationWindow.h"
#include "ui/net/activity/SocketCoreExtension.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>
#include <thread>

namespace Socket = ActivityViewer_SocketCoreExtension;

namespace {

constexpr int MaxRedirects = 5;
constexpr qint64 RowUpdateMs = 50; // at most 20 row updates a second
const QString SafeName = QStringLiteral("AmbervaleUpdate");
const QString DownloadingPrefix = QStringLiteral("Downloading ");

struct Credential
{
    QString name;
    QString password;
};

QHash<QString, Credential>& Credentials()
{
    static QHash<QString, Credential> store;
    static const bool clearedAtQuit = [] {
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, [] { Credentials().clear(); });
        return true;
    }();
    (void)clearedAtQuit;
    return store;
}

bool isHttps(const QUrl& address)
{
    return address.isValid() && address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !address.host().isEmpty();
}

QString proxyKey(const QString& host, qint64 port)
{
    return QStringLiteral("Proxy for %1:%2").arg(host).arg(port);
}

// The whole number a header value begins with; 0 when none.
qint64 leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// What became of the finished body.
struct Completion
{
    bool ok = false;
    QString file;
    QString error;
};

// The body's last steps, off the user-interface thread: the digest check,
// the final name (a regular file of that name is replaced only when asked,
// never through a link; otherwise a numbered name, each cut to what the file
// system takes) and the rename of the part, within its folder. A part that
// failed its check, or found no name, is removed.
Completion completeFile(net::DownloadPart& part,
    const QString& folder,
    const QString& name,
    bool replace,
    const QString& expectedSha256,
    const std::atomic<bool>& stop)
{
    Completion result;
    if (!expectedSha256.isEmpty()) {
        QFile file;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(part.handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !file.seek(0)
            || !hash.addData(&file)) {
            result.error = QStringLiteral("The downloaded file could not be read to check it. It was deleted.");
            part.discard();
            return result;
        }
        if (QString::fromLatin1(hash.result().toHex()).compare(expectedSha256, Qt::CaseInsensitive) != 0) {
            result.error = QStringLiteral(
                "The download was refused: its checksum does not match the one the update was published with. It was "
                "deleted.");
            part.discard();
            return result;
        }
    }
    if (stop) {
        part.discard();
        return result;
    }
    const QDir destination(folder);
    const int limit = net::DownloadPart::nameLimit(folder);
    QString candidate = destination.filePath(net::DownloadPart::fitted(name, QString(), limit));
    struct stat info
    {
    };
    // An earlier file of the name is replaced in one step, so that it stays
    // whole until the new one takes its place.
    bool replacing = replace && ::lstat(QFile::encodeName(candidate).constData(), &info) == 0 && S_ISREG(info.st_mode);
    for (int k = 1; k < 10000; ++k) {
        if (!replacing && ::lstat(QFile::encodeName(candidate).constData(), &info) == 0) {
            candidate
                = destination.filePath(net::DownloadPart::fitted(name, QLatin1Char(' ') + QString::number(k), limit));
            continue;
        }
        QString reason;
        bool taken = false;
        if (part.putInPlace(candidate, replacing, &taken, &reason)) {
            result.ok = true;
            result.file = candidate;
            return result;
        }
        replacing = false;
        if (!taken) {
            result.error = QStringLiteral("The download could not be saved as %1: %2. It was deleted.")
                               .arg(QDir::toNativeSeparators(candidate), reason);
            part.discard();
            return result;
        }
    }
    result.error = QStringLiteral("The download found no free name in %1. It was deleted.")
                       .arg(QDir::toNativeSeparators(folder));
    part.discard();
    return result;
}

} // namespace

// ------------------------------------------------------------ construction

ActivityViewer_HTTPFileDownloadSocket::ActivityViewer_HTTPFileDownloadSocket(const QString& url,
    const QString& destinationFolder,
    ActivityViewer_ActivityList* list,
    ProxyDelegate proxy,
    bool replaceTarget,
    const QString& expectedSha256)
{
    m_fileVariant = true;
    m_destination = destinationFolder;
    m_expectedSha256 = expectedSha256;
    setUp(url, list, std::move(proxy), replaceTarget);
}

ActivityViewer_HTTPFileDownloadSocket::ActivityViewer_HTTPFileDownloadSocket(
    const QString& url, ActivityViewer_ActivityList* list, ProxyDelegate proxy, bool replaceTarget)
{
    setUp(url, list, std::move(proxy), replaceTarget);
}

ActivityViewer_HTTPFileDownloadSocket::~ActivityViewer_HTTPFileDownloadSocket()
{
    if (m_stopCompletion)
        *m_stopCompletion = true;
    m_transfer.reset();
    if (m_out)
        m_out->close();
    if (m_state != 6)
        discardTempFile();
    if (m_bound)
        Socket::Remove(this);
}

void ActivityViewer_HTTPFileDownloadSocket::setUp(
    const QString& url, ActivityViewer_ActivityList* list, ProxyDelegate proxy, bool replaceTarget)
{
    m_replaceTarget = replaceTarget;
    m_clock.start();
    Credentials();
    m_transfer = net::newTransfer();
    connect(m_transfer.get(),
        &net::HttpTransfer::HeadersReceived,
        this,
        [this](const net::HttpHeaders& headers, int status) { HeadersReceived(headers, status); });
    connect(m_transfer.get(), &net::HttpTransfer::ReceiveProgress, this, [this](const QByteArray& data) {
        ReceiveProgress(data);
    });
    connect(m_transfer.get(), &net::HttpTransfer::PageReceived, this, [this](int status) { PageReceived(status); });
    connect(m_transfer.get(), &net::HttpTransfer::Error, this, [this](int code, const QString& message) {
        Error(code, message);
    });
    connect(m_transfer.get(),
        &net::HttpTransfer::AuthenticationRequired,
        this,
        [this](const QString& realm, const net::HttpHeaders&) { AuthenticationRequired(realm); });
    connect(m_transfer.get(),
        &net::HttpTransfer::ProxyAuthenticationRequired,
        this,
        [this](const QString&, const net::HttpHeaders&) { ProxyAuthenticationRequired(); });

    Socket::ActivityList(this, list);
    m_bound = true;
    m_row = row();
    if (!m_row) {
        m_state = 4;
        fail(QStringLiteral("Could not create new ActivityListItem"));
        return;
    }
    m_url = QUrl(url);
    // Only https is fetched: the file then comes from the host its certificate names.
    if (!isHttps(m_url)) {
        m_state = 4;
        fail(QStringLiteral("The update can only be downloaded from a secure (https) address."));
        return;
    }
    if (m_fileVariant) {
        // The part is received in the destination folder itself.
        if (!m_destination.isEmpty() && !QFileInfo::exists(m_destination))
            FileStorage::makeFolder(m_destination);
        if (m_destination.isEmpty() || !QFileInfo(m_destination).isDir()) {
            finishRow(QStringLiteral("Could not create temporary folder."));
            endQuietly();
            return;
        }
        m_targetFile = QDir(m_destination).filePath(targetNameFor(url));
        Socket::Label(this, DownloadingPrefix + QFileInfo(m_targetFile).fileName());
    } else {
        Socket::Label(this, DownloadingPrefix + shownUrl());
    }
    Socket::Progress(this, -1);
    Socket::ProgressText(this, QStringLiteral("Connecting"));
    Socket::Cancelable(this, true);
    bindRow();
    m_proxyHandler = std::move(proxy);
    Socket::Ready(this, true);
}

void ActivityViewer_HTTPFileDownloadSocket::bindRow()
{
    const ActivityViewer_ActivityListItem::Ptr item = row();
    QPointer<ActivityViewer_HTTPFileDownloadSocket> self(this);
    item->PauseRequested.attach([self] {
        if (self)
            self->Pause();
    });
    item->ResumeRequested.attach([self] {
        if (self)
            self->Resume();
    });
    item->CancelRequested.attach([self] {
        if (self)
            self->Cancel();
    });
    item->Dequeue.attach([self] {
        if (self)
            self->StartDownload();
    });
}

ActivityViewer_ActivityListItem::Ptr ActivityViewer_HTTPFileDownloadSocket::row() const
{
    // An ended download never makes a new row anywhere.
    if (!m_bound)
        return nullptr;
    return Socket::ActivityViewer(const_cast<ActivityViewer_HTTPFileDownloadSocket*>(this));
}

QString ActivityViewer_HTTPFileDownloadSocket::shownUrl() const
{
    return m_url.toDisplayString(QUrl::RemoveUserInfo);
}

QString ActivityViewer_HTTPFileDownloadSocket::targetNameFor(const QString& url)
{
    const QString name = url.section(QLatin1Char('/'), -1);
    const bool control
        = std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.startsWith(QLatin1Char('.'))
        || control)
        return SafeName;
    return name;
}

// ------------------------------------------------------------ requests

void ActivityViewer_HTTPFileDownloadSocket::settleProxy()
{
    if (!m_proxyHandler)
        return;
    if (!m_proxyHandler(HTTPProxyAddress, HTTPProxyPort, HTTPProxyUserName, HTTPProxyPassword))
        HTTPProxyDetect::GetProxyForURL(
            m_url.toString(), HTTPProxyAddress, HTTPProxyPort, HTTPProxyUserName, HTTPProxyPassword);
}

void ActivityViewer_HTTPFileDownloadSocket::send(net::TransferRequest::Method method)
{
    m_method = method;
    net::TransferRequest request;
    request.method = method;
    request.url = m_url.toString(QUrl::FullyEncoded);
    if (!m_range.isEmpty())
        request.headers << QStringLiteral("Range: ") + m_range;
    m_proxyCredentialsSent = false;
    if (!HTTPProxyAddress.isEmpty()) {
        request.proxyHost = HTTPProxyAddress;
        request.proxyPort = int(HTTPProxyPort > 0 ? HTTPProxyPort : 80);
        // The run's stored answer for this proxy, else the proxy's own settings.
        const auto stored = Credentials().constFind(proxyKey(HTTPProxyAddress, request.proxyPort));
        if (stored != Credentials().constEnd()) {
            request.proxyUser = stored->name;
            request.proxyPassword = stored->password;
            m_proxyCredentialsSent = true;
        } else if (!HTTPProxyUserName.isEmpty() && !HTTPProxyPassword.isEmpty()) {
            request.proxyUser = HTTPProxyUserName;
            request.proxyPassword = HTTPProxyPassword;
            m_proxyCredentialsSent = true;
        }
    }
    // Server credentials go only over https, and only to the origin they were given for.
    if (!m_credentialKey.isEmpty()
        && m_credentialKey.startsWith(serverKey(m_url, QString()).trimmed() + QLatin1Char(' ')) && isHttps(m_url)) {
        request.serverUser = m_serverUser;
        request.serverPassword = m_serverPassword;
    }
    m_transfer->start(request);
}

void ActivityViewer_HTTPFileDownloadSocket::StartDownload()
{
    if (m_ended)
        return;
    settleProxy();
    m_state = 1;
    m_range = QStringLiteral("bytes=-10");
    send(net::TransferRequest::Method::Head);
    if (const auto item = row())
        item->Running = true;
}

// ------------------------------------------------------------ answers

void ActivityViewer_HTTPFileDownloadSocket::HeadersReceived(const net::HttpHeaders& headers, int status)
{
    if (m_ended || m_state == 6)
        return;
    m_tryingAuth = false;
    if (m_state == 1 || m_state == 8) {
        probeAnswered(headers, status);
        return;
    }
    if (m_state == 2) {
        // The whole file was asked for: anything but the file itself is a failure.
        if (status != 200) {
            m_state = 4;
            fail(net::statusFailureWords(status));
            return;
        }
        m_totalSize = leadingNumber(headers.Value(QStringLiteral("Content-Length")));
        return;
    }
    if (m_state == 5) {
        if (status == 206) {
            // The continuation must start exactly where the file ends.
            static const QRegularExpression range(QStringLiteral("^\\s*bytes\\s+(\\d+)-"));
            const QRegularExpressionMatch match = range.match(headers.Value(QStringLiteral("Content-Range")));
            if (!match.hasMatch() || match.captured(1).toLongLong() != m_received) {
                m_state = 4;
                fail(QStringLiteral("The server did not continue the download where it had stopped."));
                return;
            }
            m_state = 2;
            return;
        }
        if (status == 200) {
            // The server sends the whole file again: start the file over.
            if (m_out) {
                m_out->resize(0);
                m_out->seek(0);
            }
            m_received = 0;
            m_memory.clear();
            m_totalSize = leadingNumber(headers.Value(QStringLiteral("Content-Length")));
            m_state = 2;
            return;
        }
        m_state = 4;
        fail(net::statusFailureWords(status));
    }
}

void ActivityViewer_HTTPFileDownloadSocket::probeAnswered(const net::HttpHeaders& headers, int status)
{
    if (status == 206) {
        Socket::Pauseable(this, true);
    } else if (status == 200) {
        Socket::Pauseable(this, false);
    } else if (status == 103) {
        return;
    } else if (status == 301 || status == 302) {
        redirect(headers);
        return;
    } else {
        m_state = 4;
        m_transfer->Disconnect();
        fail(net::statusFailureWords(status));
        return;
    }
    if (m_fileVariant) {
        if (!createTempFile()) {
            m_state = 4;
            m_transfer->Disconnect();
            fail(QStringLiteral("An error occured opening ") + QFileInfo(m_targetFile).fileName()
                + QStringLiteral(" for writing."));
            return;
        }
    }
    m_modified = ModifiedHeaderToDate(headers.Value(QStringLiteral("Last-Modified")));
    m_state = 2;
    m_range.clear();
    send(net::TransferRequest::Method::Get);
}

void ActivityViewer_HTTPFileDownloadSocket::redirect(const net::HttpHeaders& headers)
{
    if (++m_redirects > MaxRedirects) {
        m_state = 4;
        m_transfer->Disconnect();
        fail(QStringLiteral("The download was sent on to other addresses too many times."));
        return;
    }
    const QUrl next = m_url.resolved(QUrl(headers.Value(QStringLiteral("Location"))));
    if (!isHttps(next)) {
        m_state = 4;
        m_transfer->Disconnect();
        fail(QStringLiteral("The download was redirected to an address that is not secure (https): ")
            + next.toDisplayString(QUrl::RemoveUserInfo));
        return;
    }
    m_url = next;
    m_state = 8;
    m_range = QStringLiteral("bytes=-10");
    send(net::TransferRequest::Method::Head);
}

bool ActivityViewer_HTTPFileDownloadSocket::createTempFile()
{
    // Parts that no download owns any more (the program was killed or
    // crashed while receiving) go before a new one is made.
    if (const int removed = net::DownloadPart::removeUnowned(m_destination))
        platform::log(QStringLiteral("Removed %1 unfinished download(s) left in %2.")
                          .arg(removed)
                          .arg(QDir::toNativeSeparators(m_destination)));
    QString reason;
    m_part = net::DownloadPart::create(m_destination, QFileInfo(m_targetFile).fileName(), &reason);
    m_out = std::make_unique<QFile>();
    if (m_part && m_out->open(m_part->handle(), QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
        return true;
    platform::log(QStringLiteral("The download of %1 could not be received in %2: %3")
                      .arg(shownUrl(), QDir::toNativeSeparators(m_destination), reason));
    m_out.reset();
    m_part.reset();
    return false;
}

void ActivityViewer_HTTPFileDownloadSocket::ReceiveProgress(const QByteArray& data)
{
    if (m_ended || m_state == 6) {
        m_transfer->consumed(data.size());
        return;
    }
    if (m_state == 1 || m_state == 8) {
        m_transfer->consumed(data.size());
        return;
    }
    m_state = 2;
    m_tryingAuth = false;
    if (m_fileVariant) {
        if (!m_out || m_out->write(data) != data.size()) {
            m_transfer->consumed(data.size());
            Socket::Label(this, QString());
            m_transfer->Disconnect();
            fail(QStringLiteral("An error occured opening ") + QFileInfo(m_targetFile).fileName()
                + QStringLiteral(" for writing."));
            return;
        }
    } else {
        m_memory += data;
    }
    m_received += data.size();
    m_transfer->consumed(data.size());

    const qint64 now = m_clock.elapsed();
    if (m_startMs < 0) {
        m_startMs = now;
    } else if (now - m_lastRateMs > 2000 && now > m_startMs) {
        m_bps = qint64(double(m_received) / (double(now - m_startMs) / 1000.0));
        m_lastRateMs = now;
    }
    updateRow(false);
}

void ActivityViewer_HTTPFileDownloadSocket::updateRow(bool force)
{
    const qint64 now = m_clock.elapsed();
    if (!force && now - m_lastRowUpdateMs < RowUpdateMs)
        return;
    m_lastRowUpdateMs = now;
    ++m_rowUpdates;
    if (m_totalSize <= 0) {
        Socket::ProgressText(this, QStringLiteral("Loading..."));
        return;
    }
    Socket::Progress(this, double(m_received) / double(m_totalSize));
    Socket::ProgressText(this,
        QStringLiteral("Received ") + FormatDataString(double(m_received)) + QStringLiteral(" of ")
            + FormatDataString(double(m_totalSize)) + QStringLiteral(" at ") + FormatDataString(double(m_bps))
            + QStringLiteral("/s"));
}

void ActivityViewer_HTTPFileDownloadSocket::PageReceived(int)
{
    if (m_ended || m_state == 6 || m_state == 4 || m_state == 1 || m_state == 8 || m_state == 3)
        return;
    if (m_out)
        m_out->flush();
    updateRow(true);
    if (m_totalSize > 0 && m_received != m_totalSize) {
        if (m_received < m_totalSize) {
            // Cut short: a server that serves ranges lets the user resume.
            const auto item = row();
            if (item && item->Pauseable()) {
                item->setPaused(true);
                return;
            }
        }
        m_state = 4;
        fail(m_received < m_totalSize ? QStringLiteral("The download ended before the whole file had arrived.")
                                      : QStringLiteral("The server sent more than the file's announced size."));
        return;
    }
    if (m_received == 0) {
        finishRow(QStringLiteral("Failed"));
        m_state = 4;
        if (!m_credentialKey.isEmpty())
            Credentials().remove(m_credentialKey);
        endQuietly();
        return;
    }
    if (!m_fileVariant) {
        Socket::Label(this, shownUrl());
        finishRow(QStringLiteral("Finished"));
        m_state = 6;
        endQuietly();
        Q_EMIT PageDownloadComplete(QString::fromUtf8(m_memory));
        return;
    }
    complete();
}

void ActivityViewer_HTTPFileDownloadSocket::complete()
{
    if (m_out)
        m_out->close();
    m_out.reset();
    if (!m_part || m_part->path().isEmpty() || !QFileInfo::exists(m_part->path())) {
        m_state = 4;
        fail(QStringLiteral("A download error occured."));
        return;
    }
    Socket::ProgressText(this, m_expectedSha256.isEmpty() ? QStringLiteral("Saving") : QStringLiteral("Verifying"));
    m_transfer->Disconnect();
    m_stopCompletion = std::make_shared<std::atomic<bool>>(false);
    QPointer<ActivityViewer_HTTPFileDownloadSocket> self(this);
    // The part goes with the work: it stays locked, and so owned, until it
    // has its name or is removed, whatever becomes of this download meanwhile.
    std::shared_ptr<net::DownloadPart> part = std::move(m_part);
    const QString folder = QFileInfo(m_targetFile).absolutePath();
    const QString name = QFileInfo(m_targetFile).fileName();
    const bool replace = m_replaceTarget;
    const QString expected = m_expectedSha256;
    auto stop = m_stopCompletion;
    std::thread([self, part, folder, name, replace, expected, stop] {
        const Completion done = completeFile(*part, folder, name, replace, expected, *stop);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, done, stop] {
                if (*stop || !self || self->m_ended) {
                    // Cancelled meanwhile: nothing is handed over, nor kept.
                    if (done.ok)
                        QFile::remove(done.file);
                    return;
                }
                auto* socket = self.data();
                if (!done.ok) {
                    socket->m_state = 4;
                    socket->fail(done.error);
                    return;
                }
                socket->m_targetFile = done.file;
                if (socket->m_modified.isValid()) {
                    QFile final(done.file);
                    if (final.open(QIODevice::ReadWrite))
                        final.setFileTime(socket->m_modified, QFileDevice::FileModificationTime);
                }
                Socket::Label(socket,
                    QFileInfo(done.file).fileName() + QStringLiteral(" - ")
                        + FormatDataString(double(QFileInfo(done.file).size())) + QStringLiteral(" bytes"));
                socket->finishRow(QStringLiteral("Finished"), done.file);
                socket->m_state = 6;
                socket->endQuietly();
                Q_EMIT socket->DownloadComplete(done.file);
            },
            Qt::QueuedConnection);
    }).detach();
}

void ActivityViewer_HTTPFileDownloadSocket::Error(int code, const QString& message)
{
    if (m_ended || m_state == 6 || m_state == 3)
        return;
    // The connection ended before the whole file came (libcurl's partial-file
    // and receive errors): a server that serves ranges lets the user resume.
    constexpr int PartialFile = 18;
    constexpr int ReceiveFailed = 56;
    if (m_state == 2 && m_received > 0 && (code == PartialFile || code == ReceiveFailed)) {
        PageReceived(0);
        return;
    }
    // The row says what happened; the transport's own text is its detail.
    const QString detail = net::transferFailureDetail(QString(), message);
    platform::log(QStringLiteral("Download of %1 failed: %2 (%3)").arg(shownUrl()).arg(code).arg(detail));
    if (const auto item = row())
        item->Detail = detail;
    finishRow(net::transferFailureWords(code, net::HttpTransfer::SilenceLimitSeconds * 1000));
    endQuietly();
}

// ------------------------------------------------------------ credentials

QString ActivityViewer_HTTPFileDownloadSocket::serverKey(const QUrl& address, const QString& realm)
{
    const int port
        = address.port(address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    return QStringLiteral("%1://%2:%3 %4")
        .arg(address.scheme().toLower(), address.host().toLower())
        .arg(port)
        .arg(realm);
}

int ActivityViewer_HTTPFileDownloadSocket::credentialCount()
{
    return int(Credentials().size());
}

void ActivityViewer_HTTPFileDownloadSocket::clearCredentials()
{
    Credentials().clear();
}

void ActivityViewer_HTTPFileDownloadSocket::AuthenticationRequired(const QString& realm)
{
    if (m_ended || m_state == 6)
        return;
    const QString key = serverKey(m_url, realm);
    const auto stored = Credentials().constFind(key);
    if (!m_tryingAuth && stored != Credentials().constEnd()) {
        m_serverUser = stored->name;
        m_serverPassword = stored->password;
        m_credentialKey = key;
        m_tryingAuth = true;
        send(m_method);
        return;
    }
    if (m_authAttempts < MaxAuthAttempts) {
        QString name;
        QString password;
        if (ActivityViewer_AuthenticationWindow::instance().GetAuthentication(
                name, password, QStringLiteral("Authentication Required to Access ") + m_url.host())) {
            if (m_ended)
                return;
            Credentials().insert(key, { name, password });
            m_serverUser = name;
            m_serverPassword = password;
            m_credentialKey = key;
            m_tryingAuth = true;
            ++m_authAttempts;
            send(m_method);
            return;
        }
    }
    if (m_ended)
        return;
    m_state = 4;
    m_transfer->Disconnect();
    fail(QStringLiteral("Authentication Failed"));
}

void ActivityViewer_HTTPFileDownloadSocket::ProxyAuthenticationRequired()
{
    if (m_ended || m_state == 6)
        return;
    const int port = int(HTTPProxyPort > 0 ? HTTPProxyPort : 80);
    const QString key = proxyKey(HTTPProxyAddress, port);
    // Credentials that were not sent yet are tried first; a refusal of sent
    // ones brings the prompt, within the same budget as a server's.
    const bool known = Credentials().contains(key) || (!HTTPProxyUserName.isEmpty() && !HTTPProxyPassword.isEmpty());
    if (!m_proxyCredentialsSent && known) {
        send(m_method);
        return;
    }
    if (m_proxyAuthAttempts >= MaxAuthAttempts) {
        m_state = 4;
        m_transfer->Disconnect();
        fail(QStringLiteral("Authentication Failed"));
        return;
    }
    QString name = HTTPProxyUserName;
    QString password;
    const bool answered = ActivityViewer_AuthenticationWindow::instance().GetAuthentication(
        name, password, QStringLiteral("Proxy Authentication Required to Access Proxy for ") + HTTPProxyAddress);
    if (m_ended)
        return;
    if (!answered) {
        // Unanswered, the proxy's refusal is the probe's answer.
        m_state = 4;
        m_transfer->Disconnect();
        fail(net::statusFailureWords(407));
        return;
    }
    Credentials().insert(key, { name, password });
    ++m_proxyAuthAttempts;
    send(m_method);
}

// ------------------------------------------------------------ the row's commands

void ActivityViewer_HTTPFileDownloadSocket::Pause()
{
    if (m_ended || m_state == 6)
        return;
    m_state = 3;
    m_transfer->Disconnect();
    if (m_out)
        m_out->flush();
    Socket::ProgressText(this, QStringLiteral("Paused"));
}

void ActivityViewer_HTTPFileDownloadSocket::Resume()
{
    if (m_ended || m_state == 6)
        return;
    // A paused row that is being cancelled resumes first: the request goes
    // out only once the event loop runs again, by when a cancel has ended
    // the download and nothing is sent.
    QPointer<ActivityViewer_HTTPFileDownloadSocket> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || self->m_ended || self->m_state == 6)
            return;
        ActivityViewer_HTTPFileDownloadSocket& s = *self;
        s.m_state = 5;
        if (s.m_fileVariant && (!s.m_out || !s.m_out->isOpen() || !s.m_out->seek(s.m_out->size()))) {
            Socket::Label(&s, QString());
            s.m_state = 4;
            s.fail(QStringLiteral("An error occured opening ") + QFileInfo(s.m_targetFile).fileName()
                + QStringLiteral(" for writing."));
            return;
        }
        s.settleProxy();
        Socket::Label(&s, DownloadingPrefix + s.shownUrl());
        s.m_range = s.m_totalSize > 0 ? QStringLiteral("bytes=%1-%2").arg(s.m_received).arg(s.m_totalSize - 1)
                                      : QStringLiteral("bytes=%1-").arg(s.m_received);
        s.send(net::TransferRequest::Method::Get);
    });
}

void ActivityViewer_HTTPFileDownloadSocket::Cancel()
{
    if (m_ended)
        return;
    m_transfer->Disconnect();
    if (m_stopCompletion)
        *m_stopCompletion = true;
    if (m_bound) {
        Socket::Cancel(this);
        m_bound = false;
    }
    endQuietly();
}

// ------------------------------------------------------------ endings

void ActivityViewer_HTTPFileDownloadSocket::fail(const QString& message)
{
    const bool handled = ErrorOccurred && ErrorOccurred(message);
    if (!handled)
        finishRow(message);
    endQuietly();
}

void ActivityViewer_HTTPFileDownloadSocket::finishRow(const QString& message, const QString& file)
{
    if (!m_bound)
        return;
    // A row that ends without its file no longer says it is downloading: above
    // the reason it names only what was being fetched.
    if (const auto item = row(); item && item->Label().startsWith(DownloadingPrefix))
        Socket::Label(this, item->Label().mid(DownloadingPrefix.size()));
    Socket::Finish(this, message, file);
    m_bound = false;
}

void ActivityViewer_HTTPFileDownloadSocket::endQuietly()
{
    // From here on nothing of this download acts: no request, no write, no row.
    m_ended = true;
    m_transfer->Disconnect();
    if (m_out)
        m_out->close();
    m_out.reset();
    if (m_state != 6)
        discardTempFile();
    if (m_bound) {
        Socket::Remove(this);
        m_bound = false;
    }
    deleteLater();
}

void ActivityViewer_HTTPFileDownloadSocket::discardTempFile()
{
    // A part the completion took is its own to remove.
    m_part.reset();
}

// ------------------------------------------------------------ helpers

int ActivityViewer_HTTPFileDownloadSocket::MonthToInteger(const QString& name)
{
    static const char* const months[]
        = { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec" };
    const QString key = name.left(3).toLower();
    for (int i = 0; i < 12; ++i) {
        if (key == QLatin1String(months[i]))
            return i + 1;
    }
    return -1;
}

QDateTime ActivityViewer_HTTPFileDownloadSocket::ModifiedHeaderToDate(const QString& value)
{
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    const QStringList fields = value.mid(comma + 2).split(QLatin1Char(' '));
    if (fields.size() < 3)
        return QDateTime();
    const QDate day(int(leadingNumber(fields.at(2))), MonthToInteger(fields.at(1)), int(leadingNumber(fields.at(0))));
    if (!day.isValid())
        return QDateTime();
    QTime time(0, 0, 0);
    if (fields.size() >= 5) {
        const QStringList pieces = fields.at(3).split(QLatin1Char(':'));
        if (pieces.size() >= 3) {
            const QTime read(
                int(leadingNumber(pieces.at(0))), int(leadingNumber(pieces.at(1))), int(leadingNumber(pieces.at(2))));
            if (read.isValid())
                time = read;
        }
    }
    return QDateTime(day, time, QTimeZone::utc());
}

QString ActivityViewer_HTTPFileDownloadSocket::FormatDataString(double bytes)
{
    if (bytes <= 1024)
        return QString::number(qint64(bytes));
    static const char units[] = { 'K', 'M', 'G', 'T' };
    double quotient = bytes;
    for (const char unit : units) {
        quotient /= 1024;
        if (quotient <= 1024)
            return QString::number(quotient, 'f', 1) + QLatin1Char(unit);
    }
    return QString();
}
