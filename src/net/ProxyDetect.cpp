/*
 * Works out the HTTP proxy for one address from environment variables and hands it back through
 * reference parameters. The address must be an http or https URL; the exclusion list is tried
 * first, then the proxy variable of the address's own scheme. A call ends in one of three ways:
 * the proxy's host and perhaps its port are written, all four values are cleared, or none is
 * touched. Callers therefore have to give the arguments meaningful values beforehand.
 */
#include "net/ProxyDetect.h"

#include <QUrl>

namespace HTTPProxyDetect {

namespace {

QString variable(const Environment& environment, const QString& name)
{
    // An empty lower-case variable counts as unset, so the upper-case one is still read.
    const QString small = environment(name.toLower());
    return small.isEmpty() ? environment(name.toUpper()) : small;
}

// Whether no_proxy names the host: "*", the host itself, or a domain it lies in.
bool excluded(const QString& host, const QString& noProxy)
{
    for (QString entry : noProxy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        entry = entry.trimmed();
        if (entry == QLatin1String("*"))
            return true;
        // A port plays no part in the match: ".example.com:8080" loses ":8080" here and its dot
        // below, leaving "example.com".
        const qsizetype colon = entry.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && !entry.contains(QLatin1Char(']')))
            entry = entry.left(colon);
        if (entry.startsWith(QLatin1Char('.')))
            entry = entry.mid(1);
        if (entry.isEmpty())
            continue;
        if (host.compare(entry, Qt::CaseInsensitive) == 0
            || host.endsWith(QLatin1Char('.') + entry, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void clear(QString& host, qint64& port, QString& userName, QString& password)
{
    host.clear();
    password.clear();
    userName.clear();
    port = -1;
}

} // namespace

QString processEnvironment(const QString& name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

void GetProxyForURL(const QString& url,
    QString& host,
    qint64& port,
    QString& userName,
    QString& password,
    const Environment& environment)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return;
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return;
    if (excluded(address.host(), variable(environment, QStringLiteral("no_proxy")))) {
        clear(host, port, userName, password);
        return;
    }
    QString proxy = variable(environment, scheme + QStringLiteral("_proxy")).trimmed();
    if (proxy.isEmpty()) {
        clear(host, port, userName, password);
        return;
    }
    // Without the prefix, "proxy.local:3128" would be read with "proxy.local" as its scheme; with
    // it, the host is "proxy.local" and the port 3128.
    if (!proxy.contains(QLatin1String("://")))
        proxy.prepend(QStringLiteral("http://"));
    const QUrl proxyAddress(proxy, QUrl::StrictMode);
    // Only a plain HTTP proxy is taken; another kind leaves everything as it was.
    if (!proxyAddress.isValid() || proxyAddress.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
        || proxyAddress.host().isEmpty())
        return;
    host = proxyAddress.host();
    if (proxyAddress.port() > 0)
        port = proxyAddress.port();
}

} // namespace HTTPProxyDetect
