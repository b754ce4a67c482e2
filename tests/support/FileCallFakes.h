#pragma once

#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testing_support {

// The file layer's system calls as a file system answers that lacks some of
// them, or as a full disk does: each refusal set fails its call with that
// error number; the rest are the system's own.
class RefusingFileCalls : public platform::FileCalls
{
public:
    int chmodRefusal = 0;
    int chownRefusal = 0;
    int renameNoReplaceRefusal = 0;
    int exchangeRefusal = 0;
    int linkRefusal = 0;
    // Every extended attribute given to a file fails (EOPNOTSUPP: a file
    // system that keeps none).
    int attributeRefusal = 0;
    // A folder (an absolute path) that stands for a disk of its own: fstat
    // shows another device for what lies in it, and a rename, exchange or
    // link between it and any other place fails with EXDEV.
    QString otherDisk;
    // Every write to a file in this folder (an absolute path) fails.
    QString writeRefusedIn;
    int writeRefusal = 0;
    // Where not negative, the disk holding that folder has room for this
    // many bytes of files in it (and below it) all told: writes fail only
    // once the room is used up, and a file removed gives its room back.
    qint64 room = -1;
    // fstatvfs shows no room left on the disk holding the folder, as a full
    // FAT disk does.
    bool noRoomShown = false;
    // A new file made in that folder (anywhere when it is empty) whose name
    // the test refuses fails with nameRefusal.
    std::function<bool(const QString& name)> refusesName;
    int nameRefusal = 0;
    // A write the disk has no room for fails with this error instead of
    // ENOSPC, where it is not 0.
    int fullDiskAnswer = 0;
    // The permission bits fstat shows for every file, as FAT shows its
    // mount's bits; 0 for the file's own.
    mode_t shownMode = 0;

    int openNew(const char* path, int flags, mode_t mode) override
    {
        const QString named = QFile::decodeName(path);
        if (refusesName && refusesName(QFileInfo(named).fileName())
            && inRefusedFolder(QFileInfo(named).absolutePath() + QStringLiteral("/x")))
            return fail(nameRefusal);
        return FileCalls::openNew(path, flags, mode);
    }
    ssize_t write(int fd, const void* bytes, size_t size) override
    {
        if (writeRefusal == 0 || !inRefusedFolder(pathOf(fd))) {
            const ssize_t written = FileCalls::write(fd, bytes, size);
            if (written < 0 && errno == ENOSPC && fullDiskAnswer != 0)
                errno = fullDiskAnswer;
            return written;
        }
        if (room < 0)
            return fail(writeRefusal);
        const qint64 left = room - usedBelow(writeRefusedIn);
        if (left <= 0)
            return fail(writeRefusal);
        return FileCalls::write(fd, bytes, std::min<size_t>(size, size_t(left)));
    }
    int fstatvfs(int fd, struct statvfs* st) override
    {
        const int result = FileCalls::fstatvfs(fd, st);
        if (result != 0 || !inRefusedFolder(pathOf(fd)) || (!noRoomShown && room < 0))
            return result;
        const qint64 left = noRoomShown ? 0 : std::max<qint64>(0, room - usedBelow(writeRefusedIn));
        st->f_frsize = 1;
        st->f_bfree = st->f_bavail = fsblkcnt_t(left);
        return result;
    }
    int fstat(int fd, struct stat* st) override
    {
        const int result = FileCalls::fstat(fd, st);
        if (result == 0 && shownMode != 0)
            st->st_mode = (st->st_mode & ~mode_t(07777)) | shownMode;
        if (result == 0 && !otherDisk.isEmpty() && onOtherDisk(pathOf(fd)))
            st->st_dev = ~st->st_dev;
        return result;
    }
    int fchmod(int fd, mode_t mode) override
    {
        return chmodRefusal != 0 ? fail(chmodRefusal) : FileCalls::fchmod(fd, mode);
    }
    int fchown(int fd, uid_t owner, gid_t group) override
    {
        return chownRefusal != 0 ? fail(chownRefusal) : FileCalls::fchown(fd, owner, group);
    }
    int renameNoReplace(const char* from, const char* to) override
    {
        if (acrossDisks(from, to))
            return fail(EXDEV);
        return renameNoReplaceRefusal != 0 ? fail(renameNoReplaceRefusal) : FileCalls::renameNoReplace(from, to);
    }
    int exchange(const char* from, const char* to) override
    {
        if (acrossDisks(from, to))
            return fail(EXDEV);
        return exchangeRefusal != 0 ? fail(exchangeRefusal) : FileCalls::exchange(from, to);
    }
    int rename(const char* from, const char* to) override
    {
        return acrossDisks(from, to) ? fail(EXDEV) : FileCalls::rename(from, to);
    }
    int link(const char* from, const char* to) override
    {
        if (acrossDisks(from, to))
            return fail(EXDEV);
        return linkRefusal != 0 && inRefusedFolder(QFile::decodeName(to)) ? fail(linkRefusal)
                                                                          : FileCalls::link(from, to);
    }
    int setAttribute(int fd, const char* name, const void* value, size_t size) override
    {
        return attributeRefusal != 0 ? fail(attributeRefusal) : FileCalls::setAttribute(fd, name, value, size);
    }

    // FAT through FUSE (fusefat): every file shown as 0700, chmod and chown
    // not implemented, no hard links, no rename that may not replace or
    // exchange, no extended attributes.
    static std::shared_ptr<RefusingFileCalls> fatThroughFuse()
    {
        auto calls = std::make_shared<RefusingFileCalls>();
        calls->shownMode = 0700;
        calls->chmodRefusal = ENOSYS;
        calls->chownRefusal = ENOSYS;
        calls->linkRefusal = EPERM;
        calls->renameNoReplaceRefusal = EINVAL;
        calls->exchangeRefusal = EINVAL;
        calls->attributeRefusal = EOPNOTSUPP;
        return calls;
    }
    // The folder on a disk of its own, another than the rest (a USB stick).
    static std::shared_ptr<RefusingFileCalls> otherDiskAt(const QString& folder)
    {
        auto calls = std::make_shared<RefusingFileCalls>();
        calls->otherDisk = folder;
        return calls;
    }
    // bindfs --chmod-deny: the bits are kept, but no chmod is allowed.
    static std::shared_ptr<RefusingFileCalls> chmodDenied()
    {
        auto calls = std::make_shared<RefusingFileCalls>();
        calls->chmodRefusal = EPERM;
        return calls;
    }
    // A disk holding the folder that has no room left, not even for another
    // name of a file there (a hard link): a disk of its own, unless it holds
    // everything the test writes.
    static std::shared_ptr<RefusingFileCalls> fullDiskAt(const QString& folder)
    {
        auto calls = otherDiskAt(folder);
        calls->writeRefusedIn = folder;
        calls->writeRefusal = ENOSPC;
        calls->linkRefusal = ENOSPC;
        return calls;
    }
    // A disk holding the folder with room for that many bytes of files in
    // it all told.
    static std::shared_ptr<RefusingFileCalls> nearlyFullDiskAt(const QString& folder, qint64 room)
    {
        auto calls = fullDiskAt(folder);
        calls->room = room;
        return calls;
    }
    // Every disk answering a write it has no room for as FAT through FUSE
    // (fusefat) does: with EPERM.
    static std::shared_ptr<RefusingFileCalls> fullDiskAnsweredWithEperm()
    {
        auto calls = std::make_shared<RefusingFileCalls>();
        calls->fullDiskAnswer = EPERM;
        return calls;
    }
    // A full FAT disk through FUSE (fusefat): a write is refused with EPERM,
    // and the disk shows no room left.
    static std::shared_ptr<RefusingFileCalls> fullFatDiskAt(const QString& folder)
    {
        auto calls = fullDiskAt(folder);
        calls->writeRefusal = EPERM;
        calls->noRoomShown = true;
        return calls;
    }
    // The names FAT through FUSE refuses in the folder: a character FAT
    // takes in no name, or, through fusefat (EPERM), any but plain Latin
    // letters, digits and signs; through exFAT's (ENOENT) the rest are taken.
    static std::shared_ptr<RefusingFileCalls> fatNamesAt(const QString& folder, int refusal)
    {
        auto calls = std::make_shared<RefusingFileCalls>();
        calls->writeRefusedIn = folder;
        calls->nameRefusal = refusal;
        calls->refusesName = [refusal](const QString& name) {
            for (const QChar c : name) {
                if (c.unicode() < 0x20 || QStringLiteral("\"*:<>?\\|").contains(c)
                    || (refusal == EPERM && c.unicode() > 0x7e))
                    return true;
            }
            return false;
        };
        return calls;
    }

protected:
    static int fail(int error)
    {
        errno = error;
        return -1;
    }
    static QString pathOf(int fd) { return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)); }
    // The bytes the files in the folder and below it take.
    // Read with the system's own calls: every write in the folder asks, and
    // a full disk refuses thousands of them.
    static qint64 usedBelow(const QString& folder)
    {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd < 0 ? 0 : usedBelow(fd);
    }
    // The files in the folder open as `fd` (which this closes) and below it;
    // a link counts the file it leads to, and leads into no folder.
    static qint64 usedBelow(int fd)
    {
        DIR* const folder = ::fdopendir(fd);
        if (!folder) {
            ::close(fd);
            return 0;
        }
        qint64 used = 0;
        while (const dirent* entry = ::readdir(folder)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            struct stat st
            {
            };
            if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                const int below = ::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (below >= 0)
                    used += usedBelow(below);
                continue;
            }
            if (S_ISLNK(st.st_mode) && ::fstatat(fd, entry->d_name, &st, 0) != 0)
                continue;
            if (S_ISREG(st.st_mode))
                used += st.st_size;
        }
        ::closedir(folder);
        return used;
    }
    // Whether the path (of a file or a folder) lies on the disk of its own.
    bool onOtherDisk(const QString& path) const
    {
        if (otherDisk.isEmpty() || path.isEmpty())
            return false;
        const QString disk = canonicalFolder(otherDisk);
        const QFileInfo info(path);
        // A name that is gone or not yet there is judged by its folder, as
        // is any name but a link's.
        const QString canonical = info.isSymLink()
            ? info.canonicalFilePath()
            : canonicalFolder(info.absolutePath()) + QLatin1Char('/') + info.fileName();
        return !disk.isEmpty() && (canonical + QLatin1Char('/')).startsWith(disk + QLatin1Char('/'));
    }
    bool acrossDisks(const char* from, const char* to) const
    {
        return onOtherDisk(QFile::decodeName(from)) != onOtherDisk(QFile::decodeName(to));
    }
    bool inRefusedFolder(const QString& path) const
    {
        if (writeRefusedIn.isEmpty())
            return true;
        const QString folder = canonicalFolder(writeRefusedIn);
        const QString canonical = canonicalFolder(QFileInfo(path).absolutePath());
        return !folder.isEmpty() && (canonical + QLatin1Char('/')).startsWith(folder + QLatin1Char('/'));
    }
    // A folder's path with its links resolved, looked up once for each
    // folder while the calls are in place: every write and fstat asks, and
    // resolving a path reads each of its parts. A folder not there yet is
    // looked up again.
    QString canonicalFolder(const QString& folder) const
    {
        const std::lock_guard<std::mutex> lock(m_canonical.lock);
        if (const auto known = m_canonical.folders.constFind(folder); known != m_canonical.folders.cend())
            return *known;
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty())
            m_canonical.folders.insert(folder, canonical);
        return canonical;
    }

private:
    // The folders looked up so far. File calls come from the program's
    // threads too (a report's writing). A copy of the calls looks up anew.
    struct CanonicalFolders
    {
        std::mutex lock;
        QHash<QString, QString> folders;
        CanonicalFolders() = default;
        CanonicalFolders(const CanonicalFolders&) { }
        CanonicalFolders& operator=(const CanonicalFolders&)
        {
            const std::lock_guard<std::mutex> locked(lock);
            folders.clear();
            return *this;
        }
    };
    mutable CanonicalFolders m_canonical;
};

// What a test throws for a crash: the write stops dead where it stands, and
// nothing that would follow runs (a writer's own cleaning up included).
struct Crash
{
};

// A disk as `disk` stands for it, where the program dies at one of the
// calls that change what a folder holds: the call numbered `crashAt` (from
// 0) throws Crash before it runs. Writes take a page at a time, so that a
// crash can fall within a file's writing. `calls` counts them all.
class CrashingFileCalls : public RefusingFileCalls
{
public:
    int crashAt = -1;
    int calls = 0;

    static std::shared_ptr<CrashingFileCalls> on(const RefusingFileCalls& disk, int step)
    {
        auto made = std::make_shared<CrashingFileCalls>();
        static_cast<RefusingFileCalls&>(*made) = disk;
        made->crashAt = step;
        return made;
    }
    static std::shared_ptr<CrashingFileCalls> onFatAt(int step) { return on(*fatThroughFuse(), step); }

    ssize_t write(int fd, const void* bytes, size_t size) override
    {
        step();
        return RefusingFileCalls::write(fd, bytes, std::min<size_t>(size, 4096));
    }
    int fchmod(int fd, mode_t mode) override
    {
        step();
        return RefusingFileCalls::fchmod(fd, mode);
    }
    int fchown(int fd, uid_t owner, gid_t group) override
    {
        step();
        return RefusingFileCalls::fchown(fd, owner, group);
    }
    int renameNoReplace(const char* from, const char* to) override
    {
        step();
        return RefusingFileCalls::renameNoReplace(from, to);
    }
    int exchange(const char* from, const char* to) override
    {
        step();
        return RefusingFileCalls::exchange(from, to);
    }
    int link(const char* from, const char* to) override
    {
        step();
        return RefusingFileCalls::link(from, to);
    }
    int openNew(const char* path, int flags, mode_t mode) override
    {
        step();
        return RefusingFileCalls::openNew(path, flags, mode);
    }
    int fsync(int fd) override
    {
        step();
        return RefusingFileCalls::fsync(fd);
    }
    int rename(const char* from, const char* to) override
    {
        step();
        return RefusingFileCalls::rename(from, to);
    }
    int unlink(const char* path) override
    {
        step();
        return RefusingFileCalls::unlink(path);
    }

private:
    void step()
    {
        if (calls++ == crashAt)
            throw Crash();
    }
};

// Puts those calls in place for the scope, and the system's own back after it.
class FileCallsInPlace
{
public:
    explicit FileCallsInPlace(std::shared_ptr<platform::FileCalls> calls) { platform::setFileCalls(std::move(calls)); }
    ~FileCallsInPlace() { platform::setFileCalls(nullptr); }
    FileCallsInPlace(const FileCallsInPlace&) = delete;
    FileCallsInPlace& operator=(const FileCallsInPlace&) = delete;
};

} // namespace testing_support
