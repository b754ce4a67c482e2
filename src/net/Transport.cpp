/*
 * Runs HTTP requests through libcurl on the calling thread and lets another thread end them early.
 * Each call of perform has its own handle, reply buffer and error text, and failures come back in
 * the HttpResult. During the transfer libcurl calls back into this code to store reply data and,
 * when the request has a TransferStop, to open and close sockets and ask whether to go on. That
 * TransferStop is what the two threads share, under its mutex. The transport in use sits in one
 * process-wide slot.
 */
#include "net/Transport.h"

#include <curl/curl.h>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace net {

// The time limit stays at its default and no stop object is set; a caller who wants either sets it
// on the returned request.
HttpRequest HttpRequest::post(const QString& url, const QStringList& headers, const QByteArray& body)
{
    HttpRequest r;
    r.method = QStringLiteral("POST");
    r.url = url;
    r.headers = headers;
    r.body = body;
    return r;
}

HttpRequest HttpRequest::get(const QString& url)
{
    HttpRequest r;
    r.url = url;
    return r;
}

void TransferStop::stop()
{
    const std::lock_guard lock(m_mutex);
    // Flag and shutdowns share one lock, so a socket is either listed already and shut down below,
    // or asked for later and refused by openSocket. Nothing clears the flag: a further transfer
    // needs a new TransferStop.
    m_stopped = true;
    // A shut-down socket wakes the transfer waiting on it; it stays open
    // until the transfer closes it, so its number cannot be reused meanwhile.
    for (const int socket : m_sockets)
        ::shutdown(socket, SHUT_RDWR);
}

bool TransferStop::stopped() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

int TransferStop::openSocket(int domain, int type, int protocol)
{
    // Held until the new socket is listed. Otherwise stop() could run between the test and the
    // push_back and miss this socket.
    const std::lock_guard lock(m_mutex);
    if (m_stopped)
        return -1;
    // SOCK_CLOEXEC keeps a program started meanwhile from inheriting the connection.
    const int socket = ::socket(domain, type | SOCK_CLOEXEC, protocol);
    if (socket >= 0)
        m_sockets.push_back(socket);
    return socket;
}

void TransferStop::closeSocket(int socket)
{
    // Taking the number off the list and closing it happen under one lock, so stop() can't find a
    // number here that the system has already given to something else.
    const std::lock_guard lock(m_mutex);
    m_sockets.erase(std::remove(m_sockets.begin(), m_sockets.end(), socket), m_sockets.end());
    ::close(socket);
}

namespace {

void initCurlOnce()
{
    // Transfers may start on several threads at once; call_once makes the late ones wait until the
    // global set-up is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Gathers the reply of one transfer. The overflow flag lets perform tell a reply refused for its
// size from another write error.
struct ReplySink
{
    QByteArray body;
    bool overflow = false;
};

size_t collectReply(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<ReplySink*>(user);
    const size_t n = size * count;
    // Tested before appending, so the body never grows past the limit: exactly 4194304 bytes are
    // accepted, one more ends the transfer.
    if (sink->body.size() + static_cast<qsizetype>(n) > CurlTransport::maxReplyBytes) {
        sink->overflow = true;
        return 0; // makes libcurl end the transfer with a write error
    }
    sink->body.append(data, static_cast<qsizetype>(n));
    return n;
}

// Owns one easy handle and its header list for the length of a transfer.
class EasyTransfer
{
public:
    EasyTransfer()
        : m_curl(curl_easy_init())
    {
    }
    // Cleaning up the handle closes the connections it still keeps, which calls closeStoppable.
    // The TransferStop must therefore still exist at this point; the request passed to perform
    // holds it.
    ~EasyTransfer()
    {
        curl_slist_free_all(m_headers);
        if (m_curl)
            curl_easy_cleanup(m_curl);
    }
    EasyTransfer(const EasyTransfer&) = delete;
    EasyTransfer& operator=(const EasyTransfer&) = delete;

    CURL* handle() const { return m_curl; }
    // libcurl copies the line, so the temporary UTF-8 text may go at the end of the statement.
    void addHeader(const QString& line) { m_headers = curl_slist_append(m_headers, line.toUtf8().constData()); }
    curl_slist* headers() const { return m_headers; }

private:
    CURL* m_curl;
    curl_slist* m_headers = nullptr;
};

curl_socket_t openStoppable(void* stop, curlsocktype purpose, curl_sockaddr* address)
{
    if (purpose != CURLSOCKTYPE_IPCXN)
        return CURL_SOCKET_BAD;
    const int socket
        = static_cast<TransferStop*>(stop)->openSocket(address->family, address->socktype, address->protocol);
    // After a stop openSocket gives -1, and libcurl then fails to connect instead of opening a
    // socket of its own.
    return socket < 0 ? CURL_SOCKET_BAD : socket;
}

int closeStoppable(void* stop, curl_socket_t socket)
{
    static_cast<TransferStop*>(stop)->closeSocket(socket);
    return 0;
}

// Ends the transfer at libcurl's next look (name resolution, between reads).
int progressStoppable(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // Covers the moments when there is no socket to shut down; any value but 0 makes libcurl give
    // up with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<TransferStop*>(stop)->stopped() ? 1 : 0;
}

// The handle keeps the bare pointer, so the stop object must outlive it.
void makeStoppable(CURL* curl, TransferStop* stop)
{
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &openStoppable);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, stop);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &closeStoppable);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, stop);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progressStoppable);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, stop);
    // libcurl leaves progress calls off by default; without this line progressStoppable would not
    // be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

} // namespace

HttpResult CurlTransport::perform(const HttpRequest& request)
{
    // Must come before EasyTransfer, whose constructor already creates a handle.
    initCurlOnce();
    HttpResult result;
    EasyTransfer transfer;
    CURL* curl = transfer.handle();
    if (!curl) {
        result.curlCode = CURLE_FAILED_INIT;
        result.errorText = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
        return result;
    }
    // A line break inside a header line would smuggle in headers of its own.
    for (const QString& line : request.headers) {
        // Checked before anything is sent; one bad line fails the whole request.
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) {
            result.curlCode = CURLE_BAD_FUNCTION_ARGUMENT;
            result.errorText = QString::fromUtf8(curl_easy_strerror(CURLE_BAD_FUNCTION_ARGUMENT));
            result.errorMessage = QStringLiteral("A header line holds a line break.");
            return result;
        }
    }
    // Starts out empty, so errorMessage is empty when libcurl writes no detail.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    ReplySink sink;
    const QByteArray url = request.url.toUtf8();
    const QByteArray caFile = m_caFile.toUtf8();

    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 asks that the certificate be made out to the host in the address, beyond being validly
    // signed.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    // No signals: the transfer may run on a thread other than the main one.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Zero or less sets no limit, which for libcurl means waiting without end.
    if (request.timeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    for (const QString& line : request.headers)
        transfer.addHeader(line);
    if (transfer.headers())
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, transfer.headers());
    // Any method other than POST is sent as libcurl's default, a GET, and its body is ignored.
    if (request.method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // libcurl keeps this pointer without copying, so the body must not change until the
        // transfer ends. The size given above lets it hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collectReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (request.stop)
        makeStoppable(curl, request.stop.get());

    const CURLcode code = curl_easy_perform(curl);
    result.curlCode = static_cast<int>(code);
    // Read after a failure too: a reply broken off midway keeps its status and the part of the
    // body that came, and without any reply the status stays 0.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    result.body = std::move(sink.body);
    if (code != CURLE_OK) {
        result.errorText = QString::fromUtf8(curl_easy_strerror(code));
        // For an oversized reply libcurl would only report a failed write, so the real reason is
        // put in its place.
        result.errorMessage = sink.overflow ? QStringLiteral("The reply is larger than the program accepts.")
                                            : QString::fromUtf8(errorBuffer);
    }
    return result;
}

namespace {

std::shared_ptr<Transport>& transportSlot()
{
    static std::shared_ptr<Transport> instance = std::make_shared<CurlTransport>();
    return instance;
}

} // namespace

// The reference holds only while this transport stays installed; use currentTransport() where
// setTransport may be called meanwhile.
Transport& transport()
{
    return *transportSlot();
}

std::shared_ptr<Transport> currentTransport()
{
    return transportSlot();
}

void setTransport(std::shared_ptr<Transport> t)
{
    // The former transport is destroyed here unless a caller of currentTransport() still holds it.
    transportSlot() = t ? std::move(t) : std::make_shared<CurlTransport>();
}

} // namespace net
