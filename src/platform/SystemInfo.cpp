#include "platform/SystemInfo.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QOperatingSystemVersion>
#include <QPalette>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace platform {
namespace {

constexpr quint64 kDocuments = 9;
constexpr quint64 kApplicationSupport = 14;
constexpr quint64 kDownloads = 15;
constexpr quint64 kUserDomain = 1;
constexpr quint64 kSystemDomain = 8;

// Qt 6.4 has no colour-scheme query: a window colour darker than the
// window text colour is what a dark appearance looks like.
bool paletteIsDark()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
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
        paths.removeAll(QString());
        return paths;
    }
    QString scratchFolderPath(const QString&) const override
    {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Ambervale-XXXXXX"));
        if (!dir.isValid())
            return QString();
        dir.setAutoRemove(false);
        return dir.path();
    }
};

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

} // namespace platform
