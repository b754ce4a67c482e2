/*
 * Turns a failed transfer into text, in two kinds kept apart: a plain sentence for the user and a
 * technical line for details. The sentence is picked from libcurl's result code when the exchange
 * itself failed, or from the HTTP status when an answer came but refused the request. The
 * functions are independent of each other and keep no state between calls beyond one compiled
 * pattern.
 */
#include "net/TransferFailure.h"

#include <QRegularExpression>
#include <QStringList>

#include <curl/curl.h>

#include <algorithm>

namespace net {

QString transferFailureWords(int curlCode, int timeLimitMs)
{
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OPERATION_TIMEDOUT: {
        // Rounds up, so a limit is never named shorter than it was: 1500 ms gives 2499 / 1000 = 2.
        // A limit of 0 would give 0 and is lifted to 1.
        const int seconds = std::max(1, (timeLimitMs + 999) / 1000);
        return seconds == 1 ? QStringLiteral("The server did not answer within 1 second.")
                            : QStringLiteral("The server did not answer within %1 seconds.").arg(seconds);
    }
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The server's name could not be found. Please check the computer's network connection.");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("The proxy server's name could not be found.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("The server could not be reached: it is not answering or the network is down.");
    // Here the check of the server's certificate or key said no. The TLS set-up failures in the
    // next group get other words, as they say nothing about who the server is.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QStringLiteral("The server's identity could not be verified, so no secure connection was made.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
        return QStringLiteral("A secure connection to the server could not be set up.");
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("The connection to the server was broken off.");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return QStringLiteral("The server's answer could not be understood.");
    // collectReply causes this code on purpose by returning 0 for a reply that is too large, so
    // the words don't blame the connection.
    case CURLE_WRITE_ERROR:
        return QStringLiteral("The server's answer could not be taken in.");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("The server's address is not valid.");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("The server sent the request on too many times.");
    // Result of progressStoppable returning 1, that is, of a stop asked for by another thread.
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("The transfer was stopped.");
    // Also catches CURLE_OK, so call this only for a transfer that failed.
    default:
        return QStringLiteral("The transfer failed.");
    }
}

QString statusFailureWords(int status)
{
    if (status == 404 || status == 410)
        return QStringLiteral("The server does not have the file (HTTP status %1).").arg(status);
    if (status == 407)
        return QStringLiteral("The proxy server refused access (HTTP status 407).");
    if (status == 401 || status == 403)
        return QStringLiteral("The server refused access to the file (HTTP status %1).").arg(status);
    if (status >= 500 && status <= 599)
        return QStringLiteral("The server had a problem and could not send the file (HTTP status %1).").arg(status);
    // Takes what the tests above leave, such as 400, or 302, which reaches the caller because
    // redirects are not followed.
    return QStringLiteral("The server did not send the file (HTTP status %1).").arg(status);
}

QString transferFailureDetail(const QString& errorText, const QString& errorMessage)
{
    QStringList parts;
    // Trimming comes before the comparison, so texts that differ only in outer blanks appear once.
    // An empty part is dropped and leaves no stray ": ".
    for (const QString& part : { errorText.trimmed(), errorMessage.trimmed() }) {
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    }
    QString detail = parts.join(QStringLiteral(": "));
    // An address in the text may carry a name and password; they stay out.
    static const QRegularExpression userInfo(QStringLiteral("//[^/@\\s]*@"));
    // The pattern stops at a slash, so "//user:pw@host/a" becomes "//host/a" while the "@" in
    // "//host/a@b" is left alone.
    detail.replace(userInfo, QStringLiteral("//"));
    return detail;
}

} // namespace net
