#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The standard folders of the user and of the machine, asked of the system
// at every call (nothing is cached). A folder is handed back as its path;
// none when no usable folder was found. Whether a folder exists is for the
// caller to test.
namespace SystemFolders {

enum class Directories : quint64
{
    Documents = 9,
    ApplicationSupport = 14,
    Downloads = 15,
};

enum class Domains : quint64
{
    User = 1,
    System = 8,
    All = 0xFFFF,
};

// The first candidate that makes a usable folder reference.
std::optional<QString> getFolderForDomain(Directories directory, Domains domains);
// Every usable candidate, in the system's order; candidates that make no
// folder reference are left out.
std::optional<QStringList> getFoldersForDomain(Directories directory, Domains domains);
std::optional<QString> DownloadsFolder();
// A scratch folder of the user (made when needed), else the temporary folder.
std::optional<QString> getUserTempFolder();

// A folder reference made from a native path: an absolute path, cleaned.
// Raises UnsupportedFormatException for a path that names no folder.
QString folderFromNativePath(const QString& path);

} // namespace SystemFolders
