#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

int FileCalls::open(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

ssize_t FileCalls::write(int fd, const void* bytes, size_t size)
{
    return ::write(fd, bytes, size);
}

int FileCalls::fstatvfs(int fd, struct statvfs* st)
{
    return ::fstatvfs(fd, st);
}

int FileCalls::fstat(int fd, struct stat* st)
{
    return ::fstat(fd, st);
}

int FileCalls::fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int FileCalls::renameNoReplace(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int FileCalls::link(const char* from, const char* to)
{
    return ::link(from, to);
}

namespace {

std::shared_ptr<FileCalls>& installedCalls()
{
    static std::shared_ptr<FileCalls> calls = std::make_shared<FileCalls>();
    return calls;
}

// The longest name, in bytes, a folder entry may have on the file systems
// the program writes to.
constexpr qsizetype kLongestName = 255;
// A temporary file is "." + a name + "." + six letters or digits.
constexpr qsizetype kTemporaryExtra = 8;
// A chain of links longer than the system follows names no file.
constexpr int kLongestLinkChain = 40;

qsizetype utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

int openNew(const QByteArray& path, mode_t mode)
{
    int fd = -1;
    do
        fd = fileCalls().open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Gives the open file those permission bits where they differ. A file system
// that keeps no bits (FAT) or refuses to change them leaves the file with
// those it was made with, never more than were asked: no reason to fail.
void giveMode(int fd, mode_t mode)
{
    struct stat st
    {
    };
    if (fileCalls().fstat(fd, &st) == 0 && (st.st_mode & 0777) != mode)
        fileCalls().fchmod(fd, mode);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Copies the file into a new file of the other name, made only where nothing
// has that name, then removes the original: 0, or the error number of the
// step that failed, and then nothing is left under the new name.
int copyIntoNewFile(const QByteArray& source, const QByteArray& target)
{
    const int in = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat original
    {
    };
    const int opened = ::fstat(in, &original) != 0 ? errno : S_ISREG(original.st_mode) ? 0 : EINVAL;
    if (opened != 0) {
        ::close(in);
        return opened;
    }
    const int out = openNew(target, original.st_mode & 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    struct stat made
    {
    };
    int error = ::fstat(out, &made) == 0 ? 0 : errno;
    qint64 copied = 0;
    std::vector<char> buffer(std::size_t(1) << 20);
    while (!error) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        error = writeAllTo(out, buffer.data(), got);
        copied += got;
    }
    // The original goes only once the copy is whole on the disk.
    if (!error && ::fsync(out) != 0)
        error = errno;
    struct stat written
    {
    };
    if (!error && (::fstat(out, &written) != 0 || written.st_size != copied || copied != original.st_size))
        error = EIO;
    if (::close(out) != 0 && !error)
        error = errno;
    ::close(in);
    struct stat named
    {
    };
    if (error) {
        // Only the file made here: never one that took the name since.
        if (::lstat(target.constData(), &named) == 0 && sameFile(named, made))
            ::unlink(target.constData());
        return error;
    }
    ::unlink(source.constData());
    return 0;
}

} // namespace

FileCalls& fileCalls()
{
    return *installedCalls();
}

void setFileCalls(std::shared_ptr<FileCalls> calls)
{
    installedCalls() = calls ? std::move(calls) : std::make_shared<FileCalls>();
}

QString linkedTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < kLongestLinkChain && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QFileInfo(path).absoluteFilePath() : info.absoluteFilePath();
}

QString fittedToBytes(const QString& name, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        const QChar c = name.at(end);
        const bool pair = c.isHighSurrogate() && end + 1 < name.size() && name.at(end + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, name.at(end + 1)) : c.unicode();
        used += utf8Bytes(code);
        if (used > bytes)
            break;
        end += pair ? 2 : 1;
    }
    return name.left(end);
}

QString temporaryStem(const QString& targetName)
{
    return fittedToBytes(targetName, kLongestName - kTemporaryExtra);
}

namespace {

// The error a refused write stands for: a refusal of permission, to a file
// the user was let make and open for writing, is a full disk where the disk
// has no room left for the rest of it.
int refusedWriteCause(int fd, int error, qint64 unwritten)
{
    if (error != EPERM && error != EACCES)
        return error;
    struct statvfs disk
    {
    };
    if (fileCalls().fstatvfs(fd, &disk) != 0)
        return error;
    // Root may use the blocks kept back from other users.
    const qint64 blocks = qint64(::geteuid() == 0 ? disk.f_bfree : disk.f_bavail);
    return blocks * qint64(disk.f_frsize) < unwritten ? ENOSPC : error;
}

} // namespace

int writeAllTo(int fd, const char* bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t written = fileCalls().write(fd, bytes, std::size_t(std::min<qint64>(size, 1 << 20)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? refusedWriteCause(fd, errno, size) : EIO;
        bytes += written;
        size -= written;
    }
    return 0;
}

bool takesNewFileAt(const QString& path)
{
    // A temporary file of its own: nothing of the user's is touched.
    FileBeside probe(path);
    const bool made = probe.create(NewFileAccess::OwnerOnly) == 0;
    probe.discard();
    return made;
}

int makeNewFile(const QString& path, NewFileAccess access)
{
    const int fd = openNew(QFile::encodeName(path), access == NewFileAccess::OwnerOnly ? 0600 : 0666);
    if (fd < 0)
        return errno;
    if (access == NewFileAccess::OwnerOnly)
        giveMode(fd, 0600);
    return ::close(fd) == 0 ? 0 : errno;
}

int moveWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (fileCalls().renameNoReplace(source.constData(), target.constData()) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // Without that rename (FUSE file systems, some network shares) a new
    // link fails just the same where the name is taken; without links too
    // (FAT), a copy made only where no file has the name.
    if (fileCalls().link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    return copyIntoNewFile(source, target);
}

FileBeside::FileBeside(QString target)
    : m_target(std::move(target))
{
}

FileBeside::~FileBeside()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileBeside::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_placed && !m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
}

int FileBeside::create(NewFileAccess access)
{
    struct stat st
    {
    };
    const bool replaces = ::stat(QFile::encodeName(m_target).constData(), &st) == 0 && S_ISREG(st.st_mode);
    m_mode = replaces ? st.st_mode & 0777 : 0600;
    m_setMode = replaces || access == NewFileAccess::OwnerOnly;
    // Made with no more than the bits it is to have: read and write only,
    // and for a new file of usual access those the umask leaves.
    const mode_t made = replaces ? m_mode & 0666 : access == NewFileAccess::OwnerOnly ? 0600 : 0666;
    const QFileInfo info(m_target);
    const QByteArray stem
        = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + temporaryStem(info.fileName()) + u'.');
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = stem;
        for (int i = 0; i < 6; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
        m_fd = openNew(name, made);
        if (m_fd >= 0) {
            m_path = QFile::decodeName(name);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int FileBeside::write(const char* bytes, qint64 size)
{
    return writeAllTo(m_fd, bytes, size);
}

void FileBeside::startFlush()
{
#ifdef __linux__
    ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

int FileBeside::finish(bool flush)
{
    if (m_setMode)
        giveMode(m_fd, m_mode);
    int error = flush && ::fsync(m_fd) != 0 ? errno : 0;
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    m_fd = -1;
    return error;
}

int FileBeside::place(bool replace)
{
    int error = 0;
    if (replace)
        error = std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) == 0
            ? 0
            : errno;
    else
        error = moveWithoutReplacing(m_path, m_target);
    m_placed = error == 0;
    return error;
}

int writeWholeFile(const QString& path, const QByteArray& bytes, NewFileAccess access)
{
    FileBeside file(linkedTarget(path));
    int error = file.create(access);
    if (error == 0)
        error = file.write(bytes.constData(), bytes.size());
    if (error == 0)
        error = file.finish(true);
    if (error == 0)
        error = file.place(true);
    if (error != 0)
        file.discard();
    return error;
}

} // namespace platform
