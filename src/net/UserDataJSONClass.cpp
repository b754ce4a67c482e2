/*
 * Gathers facts about the installation into the envelope and tells the JSON code which member goes
 * under which name. The constructor reads the program identity, the clock, the service settings
 * and the network interfaces once, so later changes to them don't reach an existing object. ERROR
 * and DIAGNOSTICS are left for the caller to fill.
 */
#include "net/UserDataJSONClass.h"

#include "net/ServiceSettings.h"
#include "platform/Seams.h"

#include <QSysInfo>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <memory>

namespace net {

UserDataJSONClass::UserDataJSONClass()
{
    const ProgramIdentity& identity = programIdentity();
    // Both the function and its result may be missing; AGE then stays empty.
    if (identity.clientAge) {
        if (const auto age = identity.clientAge())
            AGE = QString::number(*age);
    }
    MAC = macAddressText();
    OS = operatingSystemText();
    VERSION = identity.version;
    BUILD = identity.build;
    // Taken from the platform's clock at construction, not at sending; the text names no time
    // zone.
    CURRENT_DATE = platform::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    APIKEY = serviceSettings().apiKey;
}

const JSONPropertyList& UserDataJSONClass::properties() const
{
    using C = UserDataJSONClass;
    // Built once and shared by all objects, since it holds pointers to members, not values. A new
    // member needs an entry here to be listed.
    static const JSONPropertyList list = {
        jsonProperty(QStringLiteral("AGE"), &C::AGE),
        jsonProperty(QStringLiteral("APIKEY"), &C::APIKEY),
        jsonProperty(QStringLiteral("BUILD"), &C::BUILD),
        jsonProperty(QStringLiteral("CURRENT_DATE"), &C::CURRENT_DATE),
        jsonProperty(QStringLiteral("DIAGNOSTICS"), &C::DIAGNOSTICS),
        jsonProperty(QStringLiteral("ENV"), &C::ENV),
        jsonProperty(QStringLiteral("ERROR"), &C::ERROR),
        jsonProperty(QStringLiteral("MAC"), &C::MAC),
        jsonProperty(QStringLiteral("OS"), &C::OS),
        jsonProperty(QStringLiteral("VERSION"), &C::VERSION),
    };
    return list;
}

QString macAddressText()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return QString();
    // Frees the whole list on every way out, so it must not be freed by hand below.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, &freeifaddrs);
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface may have no address at all, hence the null test first. On Linux the
        // AF_PACKET entries are those that carry the hardware address.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        // Leaves out interfaces whose hardware address isn't six bytes long.
        if (ll->sll_halen != 6)
            continue;
        QStringList parts;
        bool allZero = true;
        for (int i = 0; i < 6; ++i) {
            // Padded to two digits: a byte of 10 gives "0a".
            parts << QStringLiteral("%1").arg(ll->sll_addr[i], 2, 16, QLatin1Char('0'));
            allZero = allZero && ll->sll_addr[i] == 0;
        }
        // An address of zeros identifies nothing, so the search goes on with the next interface.
        if (!allZero)
            return parts.join(QLatin1Char(':'));
    }
    return QString();
}

QString operatingSystemText()
{
    return QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion();
}

} // namespace net
