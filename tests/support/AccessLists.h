#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// The tags of a POSIX access list's entries, as the system encodes them.
enum AccessListTag : quint32
{
    kListOwner = 0x01,
    kListUser = 0x02,
    kListOwningGroup = 0x04,
    kListGroup = 0x08,
    kListMask = 0x10,
    kListOthers = 0x20,
};

// The id of an entry that names no one (the owner's, the owning group's,
// the mask's and others').
constexpr quint32 kNoOne = quint32(-1);

// A POSIX access list in the system's encoding: version 2, then each entry's
// tag, permissions and id (tags in order, as the system keeps them).
inline QByteArray accessList(const std::vector<std::array<quint32, 3>>& entries)
{
    QByteArray list;
    const auto put = [&list](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            list += char((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return list;
}

// The access list of the file at the path (or its default list, by the
// attribute's name); empty where it has none.
inline QByteArray accessListOf(const QString& path, const char* kind = "system.posix_acl_access")
{
    QByteArray list(1024, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), kind, list.data(), size_t(list.size()));
    return size > 0 ? list.left(size) : QByteArray();
}

// Gives the file or folder at the path that list (or default list); false
// where its file system keeps none.
inline bool giveAccessList(const QString& path, const QByteArray& list, const char* kind = "system.posix_acl_access")
{
    return ::setxattr(QFile::encodeName(path).constData(), kind, list.constData(), size_t(list.size()), 0) == 0;
}

// The permission bits and access list a file made in the folder for reading
// and writing by all gets there, as the system gives them: a file made
// there and removed at once.
struct AccessGiven
{
    mode_t mode = 0;
    QByteArray list;
    bool operator==(const AccessGiven& other) const { return mode == other.mode && list == other.list; }
};

inline AccessGiven accessOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return { mode_t(st.st_mode & 07777), accessListOf(path) };
}

inline AccessGiven accessOfAFileMadeForAllIn(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.made-for-all"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return {};
    ::close(fd);
    const AccessGiven given = accessOf(QFile::decodeName(path));
    ::unlink(path.constData());
    return given;
}

} // namespace testing_support
