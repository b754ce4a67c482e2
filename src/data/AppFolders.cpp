#include "data/AppFolders.h"

#include "data/FileStorage.h"
#include "data/settings/RegistryStore.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvGlobalFunctions {

const QString MakerFolderName = QStringLiteral("Quorvex Technologies");
const QString ProductFolderName = QStringLiteral("Larkspur");
const QString ClientFilesFolderName = QStringLiteral("Client Files");
const QString DefaultsFileName = QStringLiteral("defaults.kx8");

namespace {

// The child of a folder by name, made as a folder when nothing of that name
// exists yet, as every folder the program makes is (FileStorage::makeFolder:
// its folder's owner's, whoever runs the program); whether the making worked
// is judged by the caller.
QString ensureChild(const QString& folder, const QString& name)
{
    const QString child = QDir(folder).absoluteFilePath(name);
    if (!QFileInfo::exists(child))
        FileStorage::makeFolder(child);
    return child;
}

// On Linux the base folders (the XDG data folder, Documents) may not exist yet
// on a fresh account, so they are made too.
QString productFolderUnder(const QString& base)
{
    if (!QFileInfo::exists(base))
        FileStorage::makeFolder(base);
    return ensureChild(ensureChild(base, MakerFolderName), ProductFolderName);
}

QString childPath(const QString& folder, const QString& name)
{
    return QDir(folder).absoluteFilePath(name);
}

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

// An empty file holds no defaults: a start that made it and ended before
// writing it may have left it, and it must not hide a template elsewhere.
bool holdsDefaults(const QString& path)
{
    return QFileInfo(path).size() > 0;
}

} // namespace

QString GetAppDataFolderPath()
{
    const QString root = platform::folders().appDataRoot();
    if (root.isEmpty())
        return QString();
    return childPath(childPath(root, MakerFolderName), ProductFolderName);
}

QString GetBackupsFolderPath()
{
    const QString data = GetAppDataFolderPath();
    return data.isEmpty() ? QString() : childPath(data, QStringLiteral("Backups"));
}

QString GetAppDataFolder()
{
    const QString product = productFolderUnder(platform::folders().appDataRoot());
    return isFolder(product) ? product : QString();
}

QString GetAppDataLocalFolder()
{
    const QString product = productFolderUnder(platform::folders().appDataRoot());
    if (!isFolder(product))
        throw RuntimeException(QStringLiteral("Unable to create data folder: ") + product);
    return product;
}

QString GetDocumentsFolder()
{
    const QString product = productFolderUnder(platform::folders().documents());
    if (isFolder(product))
        return product;
    // The folder that refused it says why.
    platform::errorReporter().showFilePermissionsError(product, FileStorage::whyNoFileIn(product));
    throw IOException(QStringLiteral("Could not create Documents folder at ") + product);
}

QString GetAppFolder()
{
    return QCoreApplication::applicationDirPath();
}

bool CheckCanReadAndWriteFile(const QString& path)
{
    QFile reader(path);
    const bool readable = reader.open(QIODevice::ReadOnly);
    reader.close();
    QFile appender(path);
    const bool writable = readable && appender.open(QIODevice::WriteOnly | QIODevice::Append);
    appender.close();
    if (readable && writable)
        return true;
    platform::presenter().alert(QStringLiteral("A required file (") + QFileInfo(path).fileName()
        + QStringLiteral(") could not be read or written.  This prevents Ambervale from running properly. Please "
                         "verify that Ambervale is whitelisted in any installed anti-virus software.  You might also "
                         "try re-installing the software with your anti-virus disabled to see if it fixes this "
                         "problem."));
    return false;
}

QString GetDocSaveLocation()
{
    const QString saved = GetRegistryValue(RegistryKeyPrefix + QStringLiteral("DEFAULTSAVEPATH"), QString());
    if (!saved.isEmpty()) {
        // A saved location is a native absolute path; anything else cannot name a folder.
        if (QDir::isAbsolutePath(saved))
            return QDir::cleanPath(saved);
        platform::log(QStringLiteral("Failed to create folderitem at ") + saved);
    }
    return ensureChild(GetDocumentsFolder(), ClientFilesFolderName);
}

QString GetDefaultsFileSave()
{
    return childPath(GetAppDataLocalFolder(), DefaultsFileName);
}

QString GetDefaultsFileLoad()
{
    QString candidate = GetDefaultsFileSave();
    using Place = QString (*)();
    const Place fallbacks[] = {
        [] { return childPath(childPath(GetDocSaveLocation(), ClientFilesFolderName), DefaultsFileName); },
        [] { return childPath(childPath(GetDocumentsFolder(), ClientFilesFolderName), DefaultsFileName); },
    };
    for (Place place : fallbacks) {
        if (holdsDefaults(candidate))
            break;
        try {
            candidate = place();
        } catch (const EndException&) {
            throw;
        } catch (const RuntimeException&) {
            // A place that cannot be formed leaves the candidate from before.
        }
    }
    return holdsDefaults(candidate) ? candidate : GetDefaultsFileSave();
}

} // namespace qvGlobalFunctions
