/*
 * Keeps the maker's site address in one process-wide slot and compares web addresses by origin.
 */
#include "net/WebSites.h"

namespace net {

namespace {

const QString DefaultMakerSite = QStringLiteral("https://www.quorvex.com/");

QString& makerSiteSlot()
{
    static QString site = DefaultMakerSite;
    return site;
}

} // namespace

const QString& makerSite()
{
    return makerSiteSlot();
}

void setMakerSite(const QString& address)
{
    // Text of blanks only counts as empty and brings the default back.
    makerSiteSlot() = address.trimmed().isEmpty() ? DefaultMakerSite : address.trimmed();
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    const int defaultA = a.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    const int defaultB = b.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultA) == b.port(defaultB);
}

} // namespace net
