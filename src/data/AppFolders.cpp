#include "data/AppFolders.h"

#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QDir>
#include <QFileInfo>

namespace qvGlobalFunctions {

QString GetAppDataLocalFolder()
{
    QDir dir(platform::folders().appDataRoot());
    const QString path = dir.absoluteFilePath(QStringLiteral("Quorvex Technologies/Larkspur"));
    QDir().mkpath(path);
    if (!QFileInfo(path).isDir())
        throw RuntimeException(QStringLiteral("Unable to create data folder: ") + path);
    return path;
}

QString GetDefaultsFileSave()
{
    return QDir(GetAppDataLocalFolder()).absoluteFilePath(QStringLiteral("defaults.kx8"));
}

} // namespace qvGlobalFunctions
