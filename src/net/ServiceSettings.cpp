#include "net/ServiceSettings.h"

#include <QRegularExpression>

namespace net {

namespace {

ServiceSettings& settingsSlot()
{
    static ServiceSettings s;
    return s;
}

ProgramIdentity& identitySlot()
{
    static ProgramIdentity i;
    return i;
}

// A host name (or a bracketed IPv6 address) with an optional port; the whole
// text must match: "$" alone would let a final line break through.
const QRegularExpression& hostPattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*"
                       "|\\[[0-9A-Fa-f:.]+\\])(:(?<port>\\d{1,5}))?")));
    return pattern;
}

bool isLoopbackHost(const QString& host)
{
    static const QRegularExpression loopback(
        QRegularExpression::anchoredPattern(QStringLiteral("(127\\.0\\.0\\.1|localhost|\\[::1\\])(:\\d{1,5})?")),
        QRegularExpression::CaseInsensitiveOption);
    return loopback.match(host).hasMatch();
}

} // namespace

const ServiceSettings& serviceSettings()
{
    return settingsSlot();
}

void setServiceSettings(const ServiceSettings& settings)
{
    settingsSlot() = settings;
}

const ProgramIdentity& programIdentity()
{
    return identitySlot();
}

void setProgramIdentity(const ProgramIdentity& identity)
{
    identitySlot() = identity;
}

QString hostProblem(const ServiceSettings& settings)
{
    // The host goes into the address and into the "Host:" header line, so
    // nothing but a host name (or bracketed IPv6 address) and a port passes.
    const auto match = hostPattern().match(settings.host);
    if (!match.hasMatch())
        return QStringLiteral("The service host \"%1\" is not a valid host name.").arg(settings.host);
    const QString port = match.captured(QStringLiteral("port"));
    if (!port.isEmpty() && (port.toInt() < 1 || port.toInt() > 65535))
        return QStringLiteral("The service host \"%1\" names port %2, which does not exist.").arg(settings.host, port);
    if (settings.scheme == QLatin1String("https"))
        return QString();
    if (settings.scheme == QLatin1String("http") && isLoopbackHost(settings.host))
        return QString();
    return QStringLiteral("The service must be reached over https.");
}

QString serviceRootUrl(const ServiceSettings& settings)
{
    if (settings.host.isEmpty() || !hostProblem(settings).isEmpty())
        return QString();
    return settings.scheme + QStringLiteral("://") + settings.host;
}

} // namespace net
