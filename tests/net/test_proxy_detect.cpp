/*
 * Checks which proxy GetProxyForURL picks for an address under a given set of environment
 * variables. Each case starts from the same four old values, passes them by reference through
 * lookUp and compares what comes back, so a row shows whether a field was replaced, cleared or
 * left alone. The variables are served from a hash through a callback, not from the real
 * environment.
 */
#include "net/ProxyDetect.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

// The in-out arguments, preset to recognisable values. An untouched port still reads 3128, which
// tells it apart from a cleared one at -1.
struct Values
{
    QString host = QStringLiteral("old.proxy");
    qint64 port = 3128;
    QString user = QStringLiteral("olduser");
    QString password = QStringLiteral("oldpass");
};

Values lookUp(const QString& url, const QHash<QString, QString>& environment)
{
    Values v;
    // A name that is not in the hash gives an empty string, so an unset variable and an empty one
    // look the same to the lookup.
    HTTPProxyDetect::GetProxyForURL(
        url, v.host, v.port, v.user, v.password, [&](const QString& name) { return environment.value(name); });
    return v;
}

TEST(ProxyDetect, TheEnvironmentDecidesUnderTheLookupsContract)
{
    const Values kept;
    // The rows show three outcomes. A proxy is found: the host is replaced, and the port too if
    // one is given. No proxy applies: the host is emptied and the port is -1. The lookup cannot
    // use what it got, a SOCKS proxy or a text that is no address: the old values stay.
    const struct
    {
        const char* name;
        const char* url;
        QHash<QString, QString> environment;
        QString host;
        qint64 port;
        // User and password share one flag: both are emptied when no proxy applies and both stay
        // otherwise.
        bool credentialsKept;
    } cases[] = {
        { "no proxy set: cleared", "https://www.quorvex.com/a.dmg", {}, "", -1, false },
        { "https proxy with port",
            "https://www.quorvex.com/a.dmg",
            { { "https_proxy", "http://proxy.lan:8080" } },
            "proxy.lan",
            8080,
            true },
        { "upper-case name", "https://x.example/", { { "HTTPS_PROXY", "proxy.lan:3129" } }, "proxy.lan", 3129, true },
        { "small name first",
            "https://x.example/",
            { { "https_proxy", "small.lan:1" }, { "HTTPS_PROXY", "big.lan:2" } },
            "small.lan",
            1,
            true },
        { "http address uses http_proxy",
            "http://x.example/",
            { { "http_proxy", "http://plain.lan:81" } },
            "plain.lan",
            81,
            true },
        { "proxy without a port keeps the port",
            "https://x.example/",
            { { "https_proxy", "http://proxy.lan" } },
            "proxy.lan",
            3128,
            true },
        { "no_proxy names the host",
            "https://files.quorvex.com/a",
            { { "https_proxy", "proxy.lan:8080" }, { "no_proxy", "localhost,.quorvex.com" } },
            "",
            -1,
            false },
        { "no_proxy star",
            "https://x.example/",
            { { "https_proxy", "proxy.lan:8080" }, { "NO_PROXY", "*" } },
            "",
            -1,
            false },
        { "no_proxy for another host",
            "https://x.example/",
            { { "https_proxy", "proxy.lan:8080" }, { "no_proxy", "example.org" } },
            "proxy.lan",
            8080,
            true },
        { "a SOCKS proxy leaves everything",
            "https://x.example/",
            { { "https_proxy", "socks5://s.lan:1080" } },
            kept.host,
            kept.port,
            true },
        { "not an address leaves everything",
            "not a url",
            { { "https_proxy", "proxy.lan:8080" } },
            kept.host,
            kept.port,
            true },
    };
    for (const auto& c : cases) {
        // The rows share the expectations below, so without the name a failure would not tell
        // which row it came from.
        SCOPED_TRACE(c.name);
        const Values v = lookUp(QString::fromLatin1(c.url), c.environment);
        EXPECT_EQ(v.host, c.host);
        EXPECT_EQ(v.port, c.port);
        // The lookup never fills credentials: it keeps them or empties them.
        EXPECT_EQ(v.user, c.credentialsKept ? kept.user : QString());
        EXPECT_EQ(v.password, c.credentialsKept ? kept.password : QString());
    }
}

} // namespace
