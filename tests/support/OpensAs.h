#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// Whether the user (with that group alone) can open the file so (O_RDONLY,
// O_RDWR) and read its first bytes, which begin as `begins`, as that user's
// own program would: a child process of the user's, which reaches the file
// through its folder, opened here, so that only the folder's and the file's
// own permissions decide (the test's folders above it may be closed to
// others). Only the system's administrator can run a process as another user.
inline bool opensAs(uid_t user, gid_t group, const QString& path, int flags, const QByteArray& begins)
{
    const QFileInfo info(path);
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const QByteArray name = QFile::encodeName(info.fileName());
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
            ::_exit(2);
        const int fd = ::openat(folder, name.constData(), flags | O_CLOEXEC);
        QByteArray header(begins.size(), '\0');
        const bool read = fd >= 0 && ::read(fd, header.data(), size_t(header.size())) == ssize_t(header.size());
        ::_exit(read && header == begins ? 0 : 1);
    }
    ::close(folder);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same for a client file, opened for reading: its first bytes are a
// database's.
inline bool opensAs(uid_t user, gid_t group, const QString& path)
{
    return opensAs(user, group, path, O_RDONLY, QByteArray("SQLite format 3", 16));
}

} // namespace testing_support
