#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// A disk of a test's own: a read-only one, or one with no room left.
enum class OwnDisk
{
    ReadOnly,
    Full,
};

// The exit code of a check that could not run: the system lets no mount
// namespace be made here.
constexpr int kNoOwnDisk = 77;

namespace own_disk_detail {

inline bool writeLine(const QByteArray& path, const QByteArray& line)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::WriteOnly) && file.write(line) == line.size();
}

// Writes to a new file in the folder until the disk refuses more.
inline bool fill(const QByteArray& folder)
{
    const int fd = ::open((folder + "/filler").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), block.size()) > 0) { }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

} // namespace own_disk_detail

// Runs the check in a child process that sees `folder` as a disk of its own
// holding the file "Earlier.kx8" ("earlier"): a small tmpfs mounted there in
// a mount namespace of the child's own, then made read-only, or filled to
// its last block by a file "filler". The check's result is the child's exit
// code; kNoOwnDisk where no such disk can be had, -1 when the child did not
// end by itself.
inline int onOwnDisk(const QString& folder, OwnDisk disk, const std::function<int(const QString& file)>& check)
{
    using namespace own_disk_detail;
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        // Root needs only a mount namespace; another user takes a user
        // namespace of its own, as root inside it.
        if (::unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0)
            ::_exit(kNoOwnDisk);
        if (uid != 0
            && (!writeLine("/proc/self/setgroups", "deny")
                || !writeLine("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
                || !writeLine("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1")))
            ::_exit(kNoOwnDisk);
        const QByteArray at = QFile::encodeName(folder);
        const char* size = disk == OwnDisk::Full ? "size=64k" : "size=1m";
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", at.constData(), "tmpfs", 0, size) != 0)
            ::_exit(kNoOwnDisk);
        const QString file = folder + QStringLiteral("/Earlier.kx8");
        if (!writeLine(at + "/Earlier.kx8", "earlier"))
            ::_exit(kNoOwnDisk);
        if (disk == OwnDisk::ReadOnly
            && ::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            ::_exit(kNoOwnDisk);
        if (disk == OwnDisk::Full && !fill(at))
            ::_exit(kNoOwnDisk);
        ::_exit(check(file));
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace testing_support
