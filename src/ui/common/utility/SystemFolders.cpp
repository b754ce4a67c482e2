#include "ui/common/utility/SystemFolders.h"

#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "platform/SystemInfo.h"
#include "ui/common/scaling/StretchPDS.h"

#include <QDir>
#include <QStandardPaths>

namespace SystemFolders {
namespace {

const QString kModule = QStringLiteral("SystemFolders.");

QStringList candidates(Directories directory, Domains domains)
{
    return platform::systemInfo().standardFolderPaths(static_cast<quint64>(directory), static_cast<quint64>(domains));
}

// A failed candidate is passed over, but never silently.
void noteSkipped(const RuntimeException& error, const QString& where)
{
    platform::log(QStringLiteral("%1: %2 (candidate skipped in %3)").arg(error.className(), error.message(), where));
}

} // namespace

QString folderFromNativePath(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)) || !QDir::isAbsolutePath(path))
        throw UnsupportedFormatException(QStringLiteral("Not a folder path: \"%1\"").arg(path));
    return QDir::cleanPath(path);
}

std::optional<QString> getFolderForDomain(Directories directory, Domains domains)
{
    std::optional<QString> found;
    StretchPDS::guarded(kModule + QStringLiteral("getFolderForDomain"), [&] {
        for (const QString& path : candidates(directory, domains)) {
            try {
                found = folderFromNativePath(path);
                return;
            } catch (EndException&) {
                throw;
            } catch (RuntimeException& error) {
                noteSkipped(error, kModule + QStringLiteral("getFolderForDomain"));
            }
        }
    });
    return found;
}

std::optional<QStringList> getFoldersForDomain(Directories directory, Domains domains)
{
    std::optional<QStringList> found;
    StretchPDS::guarded(kModule + QStringLiteral("getFoldersForDomain"), [&] {
        QStringList folders;
        for (const QString& path : candidates(directory, domains)) {
            try {
                folders.append(folderFromNativePath(path));
            } catch (EndException&) {
                throw;
            } catch (RuntimeException& error) {
                noteSkipped(error, kModule + QStringLiteral("getFoldersForDomain"));
            }
        }
        found = folders;
    });
    return found;
}

std::optional<QString> DownloadsFolder()
{
    std::optional<QString> found;
    StretchPDS::guarded(kModule + QStringLiteral("DownloadsFolder"), [&] {
        const std::optional<QStringList> folders = getFoldersForDomain(Directories::Downloads, Domains::All);
        if (!folders)
            throw NilObjectException(QStringLiteral("No list of Downloads folders"));
        if (!folders->isEmpty())
            found = folders->first();
    });
    return found;
}

std::optional<QString> getUserTempFolder()
{
    std::optional<QString> found;
    StretchPDS::guarded(kModule + QStringLiteral("getUserTempFolder"), [&] {
        const QString fallback = platform::folders().temporary();
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (desktop.isEmpty())
            throw NilObjectException(QStringLiteral("No Desktop folder"));
        const QString scratch = platform::systemInfo().scratchFolderPath(desktop);
        try {
            found = folderFromNativePath(scratch);
        } catch (UnsupportedFormatException&) {
            found = fallback;
        }
    });
    return found;
}

} // namespace SystemFolders
