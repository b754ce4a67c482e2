#pragma once

#include <QString>
#include <QUrl>

// The maker's own web site, a setting like the service host: its https home
// address with the closing slash. Pages of the service and of this site are
// the only ones whose page titles steer the program, and installer links are
// recognised by its origin.
namespace net {

const QString& makerSite();
// An empty address keeps the default.
void setMakerSite(const QString& address);

// Whether two addresses share scheme, host and port (letter case of the host ignored).
bool sameOrigin(const QUrl& a, const QUrl& b);

} // namespace net
