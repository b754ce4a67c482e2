/*
 * Performs an HTTP request with a blocking libcurl call on a detached worker thread and turns what
 * comes back into Qt signals. HttpTransfer::start fills a Job and launches runJob; the callbacks
 * then parse headers and body on the worker, and Job::deliver queues each report to the
 * application's thread. Owner and worker meet in Shared, which carries the abort flag and the
 * count of unread bytes: onBody waits on that count and consumed lowers it. Disconnect never waits
 * for the worker; it raises the flag and moves the generation on, so reports already queued are
 * dropped.
 */
#include "net/HttpTransfer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace net {

// ------------------------------------------------------------ headers

QString HttpHeaders::Value(const QString& name) const
{
    for (const auto& [field, value] : m_fields) {
        if (QString::fromLatin1(field).compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(value);
    }
    return QString();
}

// Tells a field sent with no value from an absent one, since Value gives an empty string for both.
bool HttpHeaders::has(const QString& name) const
{
    for (const auto& field : m_fields) {
        if (QString::fromLatin1(field.first).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString HttpHeaders::realm(const QString& challengeField) const
{
    // Group 2 holds a quoted realm, group 3 a bare one: realm="Staff area" gives Staff area
    // through group 2, realm=staff, gives staff through group 3, stopping at the comma.
    static const QRegularExpression pattern(
        QStringLiteral("realm\\s*=\\s*(\"([^\"]*)\"|([^\\s,]*))"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(Value(challengeField));
    if (!match.hasMatch())
        return QString();
    return match.captured(2).isNull() ? match.captured(3) : match.captured(2);
}

// ------------------------------------------------------------ workers

namespace {

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Counts the workers of the whole process, not of one HttpTransfer; m guards running.
struct Workers
{
    std::mutex m;
    std::condition_variable cv;
    int running = 0;
};

Workers& workers()
{
    static Workers* w = new Workers(); // outlives static destruction: workers may still finish then
    return *w;
}

} // namespace

// Only waits and stops nothing: a transfer still in progress can use up the whole bound and give
// false. Disconnect transfers first if the wait is to be short.
bool waitForTransferWorkers(int boundMs)
{
    Workers& w = workers();
    std::unique_lock lock(w.m);
    return w.cv.wait_for(lock, std::chrono::milliseconds(boundMs), [&] { return w.running == 0; });
}

// Held by shared_ptr from the owner, the Job and each queued report, so it outlives whichever goes
// first. m guards buffered; abort and active are atomic because they are also read without the
// lock.
struct HttpTransfer::Shared
{
    std::mutex m;
    std::condition_variable cv;
    std::atomic<bool> abort { false };
    std::atomic<bool> active { false };
    qsizetype buffered = 0;
    qsizetype maxBuffered = 0;
};

namespace {

// One transfer on its worker: the request, where results go and the state of the answer.
struct Job
{
    TransferRequest request;
    QString caFile;
    std::shared_ptr<void> sharedKeepAlive;
    HttpTransfer::Shared* shared = nullptr;
    QPointer<HttpTransfer> owner;
    quint64 generation = 0;

    HttpHeaders headers;
    long status = 0;
    bool inAnswer = false;
    bool authPending = false;
    bool proxyAuthPending = false;

    // Runs fn on the owner's thread unless the transfer was ended or replaced
    // meanwhile. The last report of a request (final) ends the request.
    template <typename Fn> void deliver(Fn&& fn, bool final = false) const
    {
        if (shared->abort)
            return;
        // The report travels with the generation it was made under. The check on the worker only
        // saves needless posting; the one inside the queued call decides, because Disconnect may
        // run between the two.
        QPointer<HttpTransfer> target = owner;
        const quint64 wanted = generation;
        auto* sharedState = shared;
        auto keep = sharedKeepAlive;
        // Posted to the application object, which stands in for the owner because the owner may be
        // destroyed at any moment. The QPointer is therefore tested only once the call runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, wanted, sharedState, keep, final, fn = std::forward<Fn>(fn)]() mutable {
                if (!target || sharedState->abort || target->generation() != wanted)
                    return;
                // Cleared before fn, so a slot connected to the last signal already sees
                // isActive() as false and may call start() again.
                if (final)
                    sharedState->active = false;
                fn(*target);
            },
            Qt::QueuedConnection);
    }
};

// Called by libcurl once per header line, the empty line that ends the headers included. Returning
// anything but n would make libcurl fail the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new answer: a refusal before it (answered by libcurl itself) no longer counts.
        job->headers = HttpHeaders();
        job->authPending = false;
        job->proxyAuthPending = false;
        // "HTTP/1.1 404 Not Found" splits into parts whose second is 404. A status line without a
        // number gives 0, which counts as below 200 and is never reported.
        const QList<QByteArray> parts = line.split(' ');
        job->status = parts.size() > 1 ? parts.at(1).toLong() : 0;
        job->inAnswer = true;
        return n;
    }
    if (!line.isEmpty()) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            job->headers.add(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        return n;
    }
    // The end of one answer's headers. Interim answers (1xx) wait for the final one.
    if (!job->inAnswer || job->status < 200)
        return n;
    // Trailer fields may follow a chunked body; with inAnswer cleared, an empty line after them
    // cannot report the headers a second time.
    job->inAnswer = false;
    // A refusal is only noted here, since libcurl may repeat the request with credentials. If a
    // new status line follows, the note is cleared; if not, runJob reports it.
    if (job->status == 401) {
        job->authPending = true;
    } else if (job->status == 407) {
        job->proxyAuthPending = true;
    } else {
        const HttpHeaders headers = job->headers;
        const int status = int(job->status);
        job->deliver([headers, status](HttpTransfer& t) { Q_EMIT t.HeadersReceived(headers, status); });
    }
    return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    HttpTransfer::Shared* shared = job->shared;
    if (shared->abort)
        return 0;
    if (job->authPending || job->proxyAuthPending)
        return n; // the refusal's own page is not the owner's data
    {
        // Hold back while the owner has much unread data: the network waits instead of memory growing.
        std::unique_lock lock(shared->m);
        // The test comes before the chunk is added, so the limit can be passed by one chunk: with
        // a limit of 4194304 and 4194303 waiting, 1000 more bytes are let in, making 4195303. A
        // limit of 0 would hold the first chunk until Disconnect.
        shared->cv.wait(lock, [&] { return shared->abort || shared->buffered < shared->maxBuffered; });
        if (shared->abort)
            return 0;
        shared->buffered += qsizetype(n);
    }
    QByteArray chunk(data, qsizetype(n));
    job->deliver([chunk](HttpTransfer& t) { Q_EMIT t.ReceiveProgress(chunk); });
    return n;
}

// libcurl calls this also while no data flows, so an abort is noticed on a silent connection too.
// A nonzero result ends curl_easy_perform.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Job*>(user)->shared->abort ? 1 : 0;
}

// Runs the whole request on the worker. The callbacks run inside curl_easy_perform on this same
// thread, so the Job's answer fields need no lock. Each way out makes one final report, which
// deliver drops after an abort.
void runJob(const std::shared_ptr<Job>& job)
{
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        job->deliver(
            [](HttpTransfer& t) {
                Q_EMIT t.Error(CURLE_FAILED_INIT, QStringLiteral("The transfer could not be set up."));
            },
            true);
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const TransferRequest& r = job->request;
    const QByteArray url = r.url.toUtf8();
    const QByteArray proxy = r.proxyHost.isEmpty()
        ? QByteArray()
        : QByteArray("http://") + r.proxyHost.toUtf8() + ':' + QByteArray::number(r.proxyPort);
    const QByteArray proxyUser = r.proxyUser.toUtf8();
    const QByteArray proxyPassword = r.proxyPassword.toUtf8();
    const QByteArray user = r.serverUser.toUtf8();
    const QByteArray password = r.serverPassword.toUtf8();
    const QByteArray caFile = job->caFile.toUtf8();
    curl_slist* headers = nullptr;
    for (const QString& line : r.headers) {
        // A line with a line break in it is left out, because libcurl sends the text as given and
        // the break would start another header field.
        if (!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')))
            headers = curl_slist_append(headers, line.toUtf8().constData());
    }

    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without this libcurl may use signals for time-outs, which does not work in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A server that does not answer, or stops sending, for a minute ends the transfer.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(HttpTransfer::SilenceLimitSeconds) * 1000L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(HttpTransfer::SilenceLimitSeconds));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024L);
    // Always explicit: empty means direct, and the environment is never consulted.
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
    if (!proxy.isEmpty()) {
        // Keeps the proxy's reply to CONNECT away from onHeader, which would otherwise take its
        // 200 for the server's answer.
        curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (!r.proxyUser.isEmpty() || !r.proxyPassword.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
            curl_easy_setopt(curl, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        }
    }
    if (!r.serverUser.isEmpty() || !r.serverPassword.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        // With two methods allowed, libcurl first asks without credentials to learn which the
        // server offers, so a 401 before the real answer is normal.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    }
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (r.method == TransferRequest::Method::Head)
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (headers)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, job.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, job.get());
    // Progress calls are off by default; without this line onProgress would never run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, job.get());

    const CURLcode code = curl_easy_perform(curl);
    // A refused CONNECT makes curl_easy_perform fail, so this code, not the result, shows that the
    // proxy wants a login.
    long connectCode = 0;
    curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &connectCode);
    const QString message = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    // libcurl does not copy the header list, so it may be freed only once the transfer is over.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    const HttpHeaders answerHeaders = job->headers;
    if (code == CURLE_OK && job->authPending) {
        const QString realm = answerHeaders.realm(QStringLiteral("WWW-Authenticate"));
        job->deliver(
            [realm, answerHeaders](HttpTransfer& t) { Q_EMIT t.AuthenticationRequired(realm, answerHeaders); }, true);
    } else if ((code == CURLE_OK && job->proxyAuthPending) || connectCode == 407) {
        const QString realm = answerHeaders.realm(QStringLiteral("Proxy-Authenticate"));
        job->deliver(
            [realm, answerHeaders](HttpTransfer& t) { Q_EMIT t.ProxyAuthenticationRequired(realm, answerHeaders); },
            true);
    } else if (code == CURLE_OK) {
        const int status = int(job->status);
        job->deliver([status](HttpTransfer& t) { Q_EMIT t.PageReceived(status); }, true);
    } else {
        job->deliver([code, message](HttpTransfer& t) { Q_EMIT t.Error(int(code), message); }, true);
    }
}

} // namespace

// ------------------------------------------------------------ the transfer

HttpTransfer::HttpTransfer(QObject* parent)
    : QObject(parent)
{
}

HttpTransfer::~HttpTransfer()
{
    Disconnect();
}

bool HttpTransfer::isActive() const
{
    return m_shared && m_shared->active;
}

void HttpTransfer::start(const TransferRequest& request)
{
    Disconnect();
    m_shared = std::make_shared<Shared>();
    m_shared->maxBuffered = maxBuffered;
    m_shared->active = true;
    // Disconnect has already added one if an earlier request existed: the first start gives
    // generation 1, the second goes through 2 to 3.
    ++m_generation;

    auto job = std::make_shared<Job>();
    job->request = request;
    job->caFile = caFile;
    job->sharedKeepAlive = m_shared;
    job->shared = m_shared.get();
    job->owner = this;
    job->generation = m_generation;
    {
        Workers& w = workers();
        std::lock_guard lock(w.m);
        // Counted before the thread exists, so a waitForTransferWorkers called right after start
        // cannot miss it.
        ++w.running;
    }
    std::thread([job] {
        runJob(job);
        Workers& w = workers();
        std::lock_guard lock(w.m);
        --w.running;
        w.cv.notify_all();
    }).detach();
}

void HttpTransfer::Disconnect()
{
    if (!m_shared)
        return;
    {
        // The flag is set under the lock so that onBody cannot test it, find it false and fall
        // asleep after the wake-up below has passed.
        std::lock_guard lock(m_shared->m);
        m_shared->abort = true;
        m_shared->active = false;
    }
    m_shared->cv.notify_all();
    m_shared.reset();
    ++m_generation;
}

void HttpTransfer::consumed(qsizetype bytes)
{
    if (!m_shared)
        return;
    {
        std::lock_guard lock(m_shared->m);
        // Kept at zero or above: 1500 bytes reported against 1000 waiting leave 0, not credit for
        // later data.
        m_shared->buffered = std::max<qsizetype>(0, m_shared->buffered - bytes);
    }
    m_shared->cv.notify_all();
}

// ------------------------------------------------------------ factory

namespace {

// No lock guards the slot, so a factory must not be installed while another thread calls
// newTransfer.
TransferFactory& factorySlot()
{
    static TransferFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<HttpTransfer> newTransfer()
{
    if (factorySlot())
        return factorySlot()();
    return std::make_unique<HttpTransfer>();
}

void setTransferFactory(TransferFactory factory)
{
    factorySlot() = std::move(factory);
}

} // namespace net
