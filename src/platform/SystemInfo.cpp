/*
 * Answers questions about the desktop and the user's account through one replaceable object, with
 * a Qt and POSIX implementation as the default. Folder queries combine a directory number with a
 * mask of domains. For the user's name, accountUserName asks the installed object for the full
 * name and splits it; the default object gets that name from the password database by way of
 * gecosFullName.
 */
#include "platform/SystemInfo.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QOperatingSystemVersion>
#include <QPalette>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {
namespace {

constexpr quint64 kDocuments = 9;
constexpr quint64 kApplicationSupport = 14;
constexpr quint64 kDownloads = 15;
// Domains are bits and may be combined, unlike the directory numbers above: a mask of 9 (1 + 8)
// asks for the user's and the system's folders.
constexpr quint64 kUserDomain = 1;
constexpr quint64 kSystemDomain = 8;

// Qt 6.4 has no colour-scheme query: a window colour darker than the
// window text colour is what a dark appearance looks like.
bool paletteIsDark()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
    // Equal lightness counts as light. A window of lightness 32 under text of 255 is dark.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QStringList userFolders(quint64 directory)
{
    switch (directory) {
    case kDocuments:
        return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    case kApplicationSupport:
        return { QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) };
    case kDownloads:
        return QStandardPaths::standardLocations(QStandardPaths::DownloadLocation);
    default:
        return {};
    }
}

// The machine-wide data folders: the XDG data folders after the user's own.
QStringList systemFolders(quint64 directory)
{
    if (directory != kApplicationSupport)
        return {};
    QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // Qt lists the user's own folder along with the shared ones; removing it keeps it from
    // appearing twice when both domains are asked for.
    all.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return all;
}

class DesktopSystemInfo : public SystemInfo
{
public:
    bool darkAppearance() const override { return paletteIsDark(); }
    double systemFontSize() const override
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return 13.0;
        const double size = QGuiApplication::font().pointSizeF();
        // pointSizeF() is -1 for a font whose size was set in pixels.
        return size > 0 ? size : 13.0;
    }
    int osMajorVersion() const override { return QOperatingSystemVersion::current().majorVersion(); }
    int osMinorVersion() const override { return QOperatingSystemVersion::current().minorVersion(); }
    QStringList standardFolderPaths(quint64 directory, quint64 domains) const override
    {
        QStringList paths;
        if (domains & kUserDomain)
            paths += userFolders(directory);
        if (domains & kSystemDomain)
            paths += systemFolders(directory);
        // Qt gives an empty string for a location it cannot determine; those are dropped. User
        // folders stay ahead of system ones.
        paths.removeAll(QString());
        return paths;
    }
    QString scratchFolderPath(const QString&) const override
    {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Ambervale-XXXXXX"));
        if (!dir.isValid())
            return QString();
        // Otherwise the folder would be deleted as dir goes out of scope. Each call makes a new
        // folder, and removing it is left to the caller.
        dir.setAutoRemove(false);
        return dir.path();
    }
    QString accountFullName() const override
    {
        // sysconf may answer -1 for "no fixed limit", hence the fallback size. The strings in
        // entry point into buffer, so they are copied into QStrings before it goes.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
        passwd entry {};
        passwd* found = nullptr;
        // The user the program runs for: in the administrator's run in a
        // user's home, that user, who prepares the reports.
        if (getpwuid_r(userRunFor(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
            return QString();
        return gecosFullName(QString::fromLocal8Bit(found->pw_gecos), QString::fromLocal8Bit(found->pw_name));
    }
};

// The getter and the setter share this one pointer; it is never null, since setSystemInfo replaces
// null with a new default.
std::shared_ptr<SystemInfo>& installed()
{
    static std::shared_ptr<SystemInfo> info = std::make_shared<DesktopSystemInfo>();
    return info;
}

} // namespace

SystemInfo& systemInfo()
{
    return *installed();
}

void setSystemInfo(std::shared_ptr<SystemInfo> info)
{
    installed() = info ? std::move(info) : std::make_shared<DesktopSystemInfo>();
}

// Takes the part before the first comma and puts the capitalised login in place of "&": "&
// Smith,Room 1" with login "jo" gives "Jo Smith". The check for an empty login guards the access
// to its first character.
QString gecosFullName(const QString& gecos, const QString& login)
{
    QString name = gecos.section(QLatin1Char(','), 0, 0);
    if (name.contains(QLatin1Char('&'))) {
        QString capitalised = login;
        if (!capitalised.isEmpty())
            capitalised[0] = capitalised[0].toUpper();
        name.replace(QLatin1Char('&'), capitalised);
    }
    return name.trimmed();
}

UserName splitUserName(const QString& fullName)
{
    // Runs of whitespace become single blanks first, so the cut leaves none at the start of the
    // rest: "Jo  van Dam" gives "Jo" and "van Dam". A single word leaves the second part empty.
    const QString name = fullName.simplified();
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return { name, QString() };
    return { name.left(blank), name.mid(blank + 1) };
}

UserName accountUserName()
{
    return splitUserName(systemInfo().accountFullName());
}

} // namespace platform
