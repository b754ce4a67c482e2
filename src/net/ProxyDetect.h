#pragma once

#include <QString>

#include <functional>

// The system's proxy for an address. On Linux the system's proxy settings
// are the environment's https_proxy, http_proxy and no_proxy (each in either
// letter case, the small one first), read through the given reader so tests
// can give their own environment.
namespace HTTPProxyDetect {

using Environment = std::function<QString(const QString& name)>;
// The process environment.
QString processEnvironment(const QString& name);

// An HTTP proxy for the address writes its host and port (a proxy named
// without a port leaves the port alone); a definite "no proxy" (no proxy
// set, or the host listed in no_proxy) empties host, user name and password
// and makes the port -1; anything else (an address that is not a URL, a
// proxy of another kind) leaves all four as they were. The user name and
// password are never filled here.
void GetProxyForURL(const QString& url,
    QString& host,
    qint64& port,
    QString& userName,
    QString& password,
    const Environment& environment = processEnvironment);

} // namespace HTTPProxyDetect
