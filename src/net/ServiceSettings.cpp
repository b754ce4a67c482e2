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

bool isLoopbackHost(const QString& host)
{
    static const QRegularExpression loopback(QStringLiteral("^(127\\.0\\.0\\.1|localhost|\\[::1\\])(:\\d{1,5})?$"),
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
    static const QRegularExpression hostPattern(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*"
                       "|\\[[0-9A-Fa-f:.]+\\])(:\\d{1,5})?$"));
    if (!hostPattern.match(settings.host).hasMatch())
        return QStringLiteral("The service host \"%1\" is not a valid host name.").arg(settings.host);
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
