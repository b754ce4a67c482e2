#include "platform/WholeFile.h"

#include "platform/Seams.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <set>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Where the system keeps a file's POSIX access list.
constexpr char kAccessListAttribute[] = "system.posix_acl_access";

} // namespace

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

int FileCalls::fchown(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}

int FileCalls::renameNoReplace(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int FileCalls::exchange(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
}

int FileCalls::link(const char* from, const char* to)
{
    return ::link(from, to);
}

int FileCalls::openNew(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags | O_CREAT | O_EXCL, mode);
}

int FileCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int FileCalls::rename(const char* from, const char* to)
{
    return std::rename(from, to);
}

int FileCalls::unlink(const char* path)
{
    return ::unlink(path);
}

int FileCalls::access(const char* path, int mode)
{
    return ::access(path, mode);
}

int FileCalls::setAccessList(int fd, acl_t list)
{
    // The library takes a list away from a folder's defaults only: a file's
    // own goes with the attribute that holds it.
    return list ? ::acl_set_fd(fd, list) : ::fremovexattr(fd, kAccessListAttribute);
}

int FileCalls::setAttribute(int fd, const char* name, const void* value, size_t size)
{
    return ::fsetxattr(fd, name, value, size, 0);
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
// What marks a temporary file as this program's own.
constexpr char kTemporaryMark[] = ".ambervale";
constexpr qsizetype kTemporaryLetters = 6;
// A temporary file is "." + a name + "." + six letters or digits + the mark.
constexpr qsizetype kTemporaryExtra = 2 + kTemporaryLetters + qsizetype(sizeof kTemporaryMark) - 1;
// A chain of links longer than the system follows names no file.
constexpr int kLongestLinkChain = 40;
// Longer than any write of a temporary file takes, from one change of it to
// the next or to its rename, on the slowest disk or share: a temporary file
// that has not changed for longer, by its folder's clock, is one left behind,
// whoever wrote it.
constexpr std::time_t kLongestWriteSeconds = 24 * 60 * 60;
// The writer's mark: six letters or digits for the system, "-", a process
// number, and, where the system tells it, "-" and the time the process
// started (a mark without it, as earlier runs wrote them, is read as well).
constexpr qsizetype kSystemMarkLetters = 6;
constexpr qsizetype kLongestProcessDigits = 10;
constexpr qsizetype kLongestStartDigits = 20;
// What a probe of the folder's clock carries in its name for a target.
constexpr char kClockProbeStem[] = "clock";
// What goes before the inode number of the file a temporary file replaces,
// in its name: a "-" no writer's mark and no six letters or digits hold
// there, so that no reading of the name takes it for either.
constexpr char kReplacedMark[] = "r-";
constexpr qsizetype kLongestInodeDigits = 20;
// The namespace of the extended attributes that are the user's own.
constexpr char kOwnAttributes[] = "user.";
// The most bytes the system gives a file's list of attribute names, and one
// attribute's value.
constexpr ssize_t kLongestAttributeList = 64 * 1024;
constexpr ssize_t kLongestAttributeValue = 64 * 1024;

qsizetype utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool allAsciiLettersOrDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit);
}

// This computer's running system and its process space, as six letters or
// digits: the system's boot's own number, which no other computer and no
// other boot shares, and the space the process numbers are counted in (a
// container has its own). Empty where the system tells no boot number.
QString systemMark()
{
    static const QString mark = [] {
        const QByteArray boot = QSysInfo::bootUniqueId();
        if (boot.isEmpty())
            return QString();
        const QByteArray space = QFile::symLinkTarget(QStringLiteral("/proc/self/ns/pid")).toUtf8();
        const QByteArray digest = QCryptographicHash::hash(boot + '/' + space, QCryptographicHash::Sha256);
        quint64 value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | quint8(digest[i]);
        static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        QString letters;
        for (qsizetype i = 0; i < kSystemMarkLetters; ++i, value /= 62)
            letters += QLatin1Char(kDigits[value % 62]);
        return letters;
    }();
    return mark;
}

// When the process of that number started, in the system's clock ticks
// after its boot, as the system tells it: a process that takes the number of
// one that has ended started later. Nothing where the system tells nothing
// (no such process, or its facts hidden).
std::optional<quint64> startOf(qint64 process)
{
    const OpenFile file(
        ::open(QByteArray("/proc/" + QByteArray::number(process) + "/stat").constData(), O_RDONLY | O_CLOEXEC));
    char text[1024];
    const ssize_t size = file ? ::read(file.fd(), text, sizeof text - 1) : -1;
    if (size <= 0)
        return std::nullopt;
    // The process's name, in brackets, may hold blanks and brackets of its
    // own: the fields are counted after the last closing bracket, where the
    // third field of the line begins; the start is its 22nd.
    const QByteArray line(text, size);
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    constexpr qsizetype kStartField = 22 - 3;
    bool number = false;
    const quint64 start = fields.value(kStartField).toULongLong(&number);
    return number ? std::optional<quint64>(start) : std::nullopt;
}

// When this process started: asked of the system once.
std::optional<quint64> startOfThisProcess()
{
    static const pid_t self = ::getpid();
    static const std::optional<quint64> start = startOf(self);
    return ::getpid() == self ? start : startOf(::getpid());
}

bool allAsciiDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The parts of a writer's mark.
struct WriterParts
{
    QString system;
    qint64 process = 0;
    // Where the mark tells it: when the process started (startOf).
    std::optional<quint64> start;
};

// The parts of the writer's mark the text is, as writerMark makes it, with
// the start or without; nothing for any other text.
std::optional<WriterParts> partsOfWriter(QStringView text)
{
    const qsizetype dash = kSystemMarkLetters;
    if (text.size() <= dash + 1 || text.at(dash) != u'-' || !allAsciiLettersOrDigits(text.left(dash)))
        return std::nullopt;
    const QStringView rest = text.mid(dash + 1);
    const qsizetype second = rest.indexOf(u'-');
    const QStringView process = second < 0 ? rest : rest.left(second);
    const QStringView start = second < 0 ? QStringView() : rest.mid(second + 1);
    if (!allAsciiDigits(process) || process.size() > kLongestProcessDigits
        || (second >= 0 && (!allAsciiDigits(start) || start.size() > kLongestStartDigits)))
        return std::nullopt;
    WriterParts parts;
    parts.system = text.left(dash).toString();
    parts.process = process.toLongLong();
    if (second >= 0)
        parts.start = start.toULongLong();
    return parts;
}

// The inode number the text tells, as the mark of a replaced file is made
// ("r-" and its digits); nothing for any other text.
std::optional<quint64> replacedOfMark(QStringView text)
{
    const QLatin1String mark(kReplacedMark);
    const QStringView digits = text.mid(mark.size());
    if (!text.startsWith(mark) || !allAsciiDigits(digits) || digits.size() > kLongestInodeDigits)
        return std::nullopt;
    bool number = false;
    const quint64 inode = digits.toULongLong(&number);
    return number ? std::optional<quint64>(inode) : std::nullopt;
}

// The parts of a name of the program's own form: a temporary file's, or a
// probe's (the same without the leading dot).
struct MarkedParts
{
    QString stem;
    // The writer's mark, empty where the name carries none.
    QString writer;
    // The six letters or digits.
    QString letters;
    // The inode number of the file it replaces, where the name tells one.
    std::optional<quint64> replaced;
};

// The parts of the name, less the temporary file's leading dot: the stem,
// "." and six letters or digits, perhaps "." and the writer's mark, perhaps
// "." and the replaced file's mark, and the program's mark; nothing for any
// other name.
std::optional<MarkedParts> partsOfMarked(QStringView name)
{
    const QLatin1String mark(kTemporaryMark);
    if (!name.endsWith(mark))
        return std::nullopt;
    QStringView rest = name.chopped(mark.size());
    MarkedParts parts;
    if (const qsizetype dot = rest.lastIndexOf(u'.'); dot > 0) {
        parts.replaced = replacedOfMark(rest.mid(dot + 1));
        if (parts.replaced)
            rest = rest.left(dot);
    }
    const qsizetype lastDot = rest.lastIndexOf(u'.');
    if (lastDot > 0 && partsOfWriter(rest.mid(lastDot + 1))) {
        parts.writer = rest.mid(lastDot + 1).toString();
        rest = rest.left(lastDot);
    }
    const qsizetype tail = 1 + kTemporaryLetters;
    if (rest.size() <= tail)
        return std::nullopt;
    const qsizetype dot = rest.size() - tail;
    if (rest.at(dot) != u'.' || !allAsciiLettersOrDigits(rest.mid(dot + 1)))
        return std::nullopt;
    parts.stem = rest.left(dot).toString();
    parts.letters = rest.mid(dot + 1).toString();
    return parts;
}

std::optional<MarkedParts> partsOfTemporary(const QString& fileName)
{
    return fileName.startsWith(u'.') ? partsOfMarked(QStringView(fileName).mid(1)) : std::nullopt;
}

// The parts of a temporary file's or a probe's name.
std::optional<MarkedParts> partsOfOwnName(const QString& fileName)
{
    return fileName.startsWith(u'.') ? partsOfTemporary(fileName) : partsOfMarked(fileName);
}

// The temporary files this process is writing now, by their device and
// inode: a look in this process takes none of them, and takes at once one
// whose write here is over (a write an exception ended, as a crash would).
struct BeingWritten
{
    QMutex guard;
    std::set<std::pair<dev_t, ino_t>> files;
};

BeingWritten& beingWritten()
{
    static BeingWritten known;
    return known;
}

int openNew(const QByteArray& path, mode_t mode)
{
    int fd = -1;
    do
        fd = fileCalls().openNew(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

void closeQuietly(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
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

// Gives the new file the group of the file it replaces where the user may;
// false where it keeps another (a refusal is no reason to fail).
bool giveGroup(int fd, gid_t group)
{
    struct stat st
    {
    };
    if (fileCalls().fstat(fd, &st) != 0)
        return false;
    if (st.st_gid == group)
        return true;
    return fileCalls().fchown(fd, uid_t(-1), group) == 0 && fileCalls().fstat(fd, &st) == 0 && st.st_gid == group;
}

// Gives the new file the owner of the file it replaces where the program
// may: the system's administrator (as with sudo) saving another user's file
// gives it back to its owner, as the file was. A user who may not (a member
// of a shared group saving another member's file) keeps it, with the group
// the user could give it (giveGroup): no reason to fail. A file given away
// is given `group` with it, where one is named.
void giveOwner(int fd, uid_t owner, std::optional<gid_t> group = std::nullopt)
{
    struct stat st
    {
    };
    if (fileCalls().fstat(fd, &st) == 0 && st.st_uid != owner)
        fileCalls().fchown(fd, owner, group.value_or(gid_t(-1)));
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Puts the file in place where the file system can only reserve a name:
// the name made as an empty file where none is, locked, and renamed over
// while it is still that empty file. A sweep that took the reservation for
// one a crash left (claimUnheld) holds its lock while it looks: the wait
// for the lock lets its look end, and the name is this file's only if the
// reservation is still the file made here.
int renameOverReservation(const QByteArray& source, const QByteArray& target)
{
    const OpenFile reserved(openNew(target, 0600));
    if (!reserved)
        return errno;
    struct stat made
    {
    };
    struct stat named
    {
    };
    // Where the file system grants no lock, no sweep can take the
    // reservation either: it goes on without one.
    while (::flock(reserved.fd(), LOCK_EX) != 0 && errno == EINTR) { }
    if (::fstat(reserved.fd(), &made) != 0)
        return errno;
    if (::lstat(target.constData(), &named) != 0 || !sameFile(made, named) || named.st_size != 0)
        return EEXIST;
    if (fileCalls().rename(source.constData(), target.constData()) == 0)
        return 0;
    const int error = errno;
    // Only the reservation made here goes: never a file that took the name since.
    if (::lstat(target.constData(), &named) == 0 && sameFile(made, named))
        fileCalls().unlink(target.constData());
    return error;
}

// The bytes a call that fills a buffer gives, read whole: the call is asked
// again with room for what it says it needs, up to `longest` bytes; nothing
// where it fails, or needs more than that.
std::optional<QByteArray> readWhole(const std::function<ssize_t(char* bytes, size_t size)>& read, ssize_t longest)
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(bytes.data(), size_t(bytes.size()));
        if (size >= 0) {
            bytes.resize(size);
            return bytes;
        }
        const ssize_t needed = errno == ERANGE ? read(nullptr, 0) : -1;
        if (needed <= 0 || needed > longest)
            break;
        bytes.resize(needed);
    }
    return std::nullopt;
}

// Gives the open file the user's own extended attributes of a file, which
// `list` names and `get` reads.
void giveOwnAttributes(const std::function<ssize_t(char* names, size_t size)>& list,
    const std::function<ssize_t(const char* name, char* value, size_t size)>& get,
    int to)
{
    const QByteArray names = readWhole(list, kLongestAttributeList).value_or(QByteArray());
    const QByteArrayView own(kOwnAttributes);
    for (qsizetype at = 0; at < names.size();) {
        const qsizetype end = names.indexOf('\0', at);
        const QByteArray name = names.mid(at, (end < 0 ? names.size() : end) - at);
        at = end < 0 ? names.size() : end + 1;
        if (!name.startsWith(own))
            continue;
        const std::optional<QByteArray> value = readWhole(
            [&](char* bytes, size_t size) { return get(name.constData(), bytes, size); }, kLongestAttributeValue);
        if (value)
            fileCalls().setAttribute(to, name.constData(), value->constData(), size_t(value->size()));
    }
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

QString writerMark(qint64 process)
{
    const QString system = systemMark();
    if (system.isEmpty())
        return QString();
    const std::optional<quint64> start = process == ::getpid() ? startOfThisProcess() : startOf(process);
    const QString mark = system + u'-' + QString::number(process);
    return start ? mark + u'-' + QString::number(*start) : mark;
}

QString temporaryLetters()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < kTemporaryLetters; ++i)
        letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return letters;
}

QString temporaryName(const QString& targetName, const QString& letters)
{
    return temporaryName(targetName, letters, writerMark(::getpid()));
}

QString temporaryName(
    const QString& targetName, const QString& letters, const QString& writer, std::optional<quint64> replaced)
{
    const QLatin1String mark(kTemporaryMark);
    const auto fits = [](const QString& name) { return QFile::encodeName(name).size() <= kLongestName; };
    QString name = u'.' + temporaryStem(targetName) + u'.' + letters;
    if (!writer.isEmpty() && fits(name + u'.' + writer + mark))
        name += u'.' + writer;
    const QString withReplaced
        = replaced ? name + u'.' + QLatin1String(kReplacedMark) + QString::number(*replaced) + mark : QString();
    return replaced && fits(withReplaced) ? withReplaced : name + mark;
}

std::optional<QString> stemOfTemporary(const QString& fileName)
{
    const std::optional<MarkedParts> parts = partsOfTemporary(fileName);
    return parts ? std::optional<QString>(parts->stem) : std::nullopt;
}

bool isExchangedOut(const QString& fileName, int fd)
{
    const std::optional<MarkedParts> parts = partsOfTemporary(fileName);
    struct stat st
    {
    };
    return parts && parts->replaced && fileCalls().fstat(fd, &st) == 0 && quint64(st.st_ino) == *parts->replaced;
}

QString probeName(const QString& start, const QString& letters, const QString& writer)
{
    return temporaryName(start, letters, writer).mid(1);
}

std::optional<QString> startOfProbe(const QString& fileName)
{
    const std::optional<MarkedParts> parts
        = fileName.startsWith(u'.') ? std::nullopt : partsOfMarked(QStringView(fileName));
    return parts && !parts->stem.contains(u'.') ? std::optional<QString>(parts->stem) : std::nullopt;
}

bool holdsTemporaryName(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    constexpr size_t markSize = sizeof kTemporaryMark - 1;
    bool found = false;
    while (!found) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        // A probe's name too (probeName): it has no leading dot.
        const size_t size = std::strlen(entry->d_name);
        found = size > markSize && std::memcmp(entry->d_name + size - markSize, kTemporaryMark, markSize) == 0;
    }
    ::closedir(dir);
    return found;
}

int flushToDisk(int fd)
{
    if (fileCalls().fsync(fd) == 0)
        return 0;
    return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? 0 : errno;
}

bool lockNewFile(int fd, const QByteArray& path)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    return stillNamed(fd, path);
}

bool stillNamed(int fd, const QByteArray& path)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && sameFile(opened, named);
}

void OpenFile::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

namespace {

enum class Writer
{
    // This process, which writes the file now.
    WritingHere,
    // A process of this computer, running now, of the number the name tells.
    Running,
    Gone,
    NotKnown,
};

// Whether the writer of the temporary file of that name, open as `st`
// tells, is still writing it, as far as this computer knows.
Writer writerOf(const QString& fileName, const struct stat& st)
{
    {
        BeingWritten& known = beingWritten();
        const QMutexLocker lock(&known.guard);
        if (known.files.count({ st.st_dev, st.st_ino }) != 0)
            return Writer::WritingHere;
    }
    const std::optional<MarkedParts> parts = partsOfOwnName(fileName);
    const std::optional<WriterParts> writer = parts ? partsOfWriter(parts->writer) : std::nullopt;
    if (!writer || systemMark().isEmpty() || writer->system != systemMark())
        return Writer::NotKnown;
    const qint64 process = writer->process;
    if (process <= 0 || process > std::numeric_limits<pid_t>::max())
        return Writer::NotKnown;
    // This process writes no file it does not know of (above).
    if (process == ::getpid())
        return Writer::Gone;
    if (::kill(pid_t(process), 0) != 0 && errno != EPERM)
        return Writer::Gone;
    // A process that started at another time than the writer took its
    // number after it ended. A mark that tells no start leaves the process
    // of that number taken for the writer, until the file is old.
    const std::optional<quint64> started = writer->start ? startOf(process) : std::nullopt;
    return started && *started != *writer->start ? Writer::Gone : Writer::Running;
}

// The plain file of this user at the path, opened for writing (where locks
// are emulated with record locks, an NFS home, an exclusive lock is refused
// on a file opened only to read) and locked where the file system grants
// locks; none where it is anything else, or another holds its lock.
OpenFile openUnheld(const QByteArray& native, struct stat* st)
{
    OpenFile file(::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file
        && (fileCalls().fstat(file.fd(), st) != 0 || !S_ISREG(st->st_mode) || st->st_uid != ::getuid()
            || (::flock(file.fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)))
        file.close();
    return file;
}

} // namespace

OpenFile claimUnheld(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    OpenFile file = openUnheld(native, &st);
    if (file && !stillNamed(file.fd(), native))
        file.close();
    return file;
}

OpenFile claimAbandoned(const QString& path, FolderClock& clock)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    OpenFile file = openUnheld(native, &st);
    if (!file)
        return file;
    // A lock granted tells nothing of a writer on another computer, nor of
    // one that took no lock: the writer itself is asked after, and where it
    // may still be writing, the file's age tells.
    const Writer writer = writerOf(QFileInfo(path).fileName(), st);
    const bool abandoned
        = writer == Writer::Gone || (writer != Writer::WritingHere && clock.longUnchanged(st.st_mtime));
    if (!abandoned || !stillNamed(file.fd(), native))
        file.close();
    return file;
}

namespace {

struct Settling
{
    QMutex guard;
    std::function<bool(const QString& folder)> settler;
    // Settled in this run, with nothing left for a later look.
    QSet<QString> settled;
};

Settling& settling()
{
    static Settling state;
    return state;
}

QString folderKey(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

void setFolderSettler(std::function<bool(const QString& folder)> settler)
{
    Settling& state = settling();
    const QMutexLocker lock(&state.guard);
    state.settler = std::move(settler);
}

void settleFolder(const QString& folder)
{
    Settling& state = settling();
    std::function<bool(const QString&)> settler;
    {
        const QMutexLocker lock(&state.guard);
        settler = state.settler;
    }
    const bool quiet = !settler || settler(folder);
    const QMutexLocker lock(&state.guard);
    if (quiet)
        state.settled.insert(folderKey(folder));
    else
        state.settled.remove(folderKey(folder));
}

void settleFolderBeforeWrite(const QString& folder)
{
    Settling& state = settling();
    {
        const QMutexLocker lock(&state.guard);
        if (state.settled.contains(folderKey(folder)))
            return;
    }
    settleFolder(folder);
}

void forgetSettledFolders()
{
    Settling& state = settling();
    const QMutexLocker lock(&state.guard);
    state.settled.clear();
}

OpenFile claimLeftover(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // Opened for writing: where locks are emulated with record locks (an
    // NFS home), an exclusive lock is refused on a file opened only to read.
    OpenFile file(::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st
    {
    };
    if (file
        && (::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()
            || ::flock(file.fd(), LOCK_EX | LOCK_NB) != 0 || !stillNamed(file.fd(), native)))
        file.close();
    return file;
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

int openNewFile(const QString& path, NewFileAccess access)
{
    const QString folder = QFileInfo(path).absolutePath();
    const bool ownerOnly = madeOwnerOnly(folder, access);
    const int fd = openNew(QFile::encodeName(path), ownerOnly ? 0600 : 0666);
    if (fd < 0)
        return -1;
    if (ownerOnly)
        giveMode(fd, 0600);
    if (const std::optional<EntryOwner> owner = ownerOfNewIn(folder))
        giveToOwner(fd, *owner);
    return fd;
}

int makeNewFile(const QString& path, NewFileAccess access)
{
    const int fd = openNewFile(path, access);
    if (fd < 0)
        return errno;
    return ::close(fd) == 0 ? 0 : errno;
}

int moveWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    {
        const OpenFile file(::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!file)
            return errno;
        if (const int error = flushToDisk(file.fd()))
            return error;
    }
    if (fileCalls().renameNoReplace(source.constData(), target.constData()) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // Without that rename (FUSE file systems, some network shares) a new
    // link fails just the same where the name is taken; without links too
    // (FAT), a name reserved only where no file has it.
    if (fileCalls().link(source.constData(), target.constData()) == 0) {
        fileCalls().unlink(source.constData());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    return renameOverReservation(source, target);
}

namespace {

void forgetFile(dev_t device, ino_t inode)
{
    BeingWritten& known = beingWritten();
    const QMutexLocker lock(&known.guard);
    known.files.erase({ device, inode });
}

// A file the program has made under a name of its own form.
struct OwnFile
{
    OpenFile file;
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
    // Known to this process as being written (it was not before).
    bool known = false;
    // 0, or the system's error number of the making.
    int error = 0;
};

// The name of a file of the program's own form from six letters or digits
// and the writer's mark (empty for none).
using OwnName = std::function<QString(const QString& letters, const QString& writer)>;

// Makes a new file in the folder, with those permission bits, under a free
// name that `named` gives: known to this process as being written from the
// moment it is made (a look in this process sees it either not yet made or
// known), and locked, so that no look elsewhere takes it for a leftover
// (claimAbandoned). A folder whose names are shorter than the rest takes the
// name without the writer's mark.
OwnFile makeOwnFile(const QString& folder, const OwnName& named, mode_t mode)
{
    const QString start = folder.endsWith(u'/') ? folder : folder + u'/';
    QString writer = writerMark(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        OwnFile made;
        made.path = QFile::encodeName(start + named(temporaryLetters(), writer));
        {
            BeingWritten& known = beingWritten();
            const QMutexLocker lock(&known.guard);
            made.file.reset(openNew(made.path, mode));
            made.error = made.file ? 0 : errno;
            struct stat st
            {
            };
            if (made.file && ::fstat(made.file.fd(), &st) == 0) {
                made.device = st.st_dev;
                made.inode = st.st_ino;
                made.known = known.files.insert({ made.device, made.inode }).second;
            }
        }
        if (made.error == ENAMETOOLONG && !writer.isEmpty()) {
            writer.clear();
            continue;
        }
        if (made.error != 0 && made.error != EEXIST)
            return made;
        if (made.error != 0)
            continue;
        // Another took the file first: a sweep that found it as it was made.
        if (!lockNewFile(made.file.fd(), made.path)) {
            if (made.known)
                forgetFile(made.device, made.inode);
            continue;
        }
        return made;
    }
    OwnFile none;
    none.error = EEXIST;
    return none;
}

// An empty file of the program's made in a folder to learn what the folder
// does with a new file, and removed once it has told it. Its name is one a
// sweep knows: one a crash leaves, or an exception that passed (a test's
// stand-in for one), stays as a crash would leave it, and is settled there.
class Probe
{
public:
    Probe(const QString& folder, const OwnName& named)
        : m_made(makeOwnFile(folder, named, 0600))
    {
    }
    ~Probe() { forget(); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    int error() const { return m_made.error; }
    int fd() const { return m_made.file.fd(); }
    void remove()
    {
        // Only the file made here: never one that took its name since.
        if (m_made.file && stillNamed(m_made.file.fd(), m_made.path))
            fileCalls().unlink(m_made.path.constData());
        forget();
        m_made.file.close();
    }

private:
    void forget()
    {
        if (m_made.known)
            forgetFile(m_made.device, m_made.inode);
        m_made.known = false;
    }

    OwnFile m_made;
};

} // namespace

FolderClock::FolderClock(QString folder)
    : m_folder(std::move(folder))
{
}

bool FolderClock::longUnchanged(std::time_t changed)
{
    if (!m_asked) {
        m_asked = true;
        // The time the file system gives a file made there now: a share's
        // server stamps it by its own clock, as it stamped the file asked about.
        Probe probe(m_folder, [](const QString& letters, const QString& writer) {
            return temporaryName(QLatin1String(kClockProbeStem), letters, writer);
        });
        struct stat st
        {
        };
        if (probe.error() == 0 && fileCalls().fstat(probe.fd(), &st) == 0)
            m_now = st.st_mtime;
        probe.remove();
    }
    return m_now && *m_now - changed > kLongestWriteSeconds;
}

bool takesNameBeginning(const QString& folder, const QString& start)
{
    Probe probe(
        folder, [&start](const QString& letters, const QString& writer) { return probeName(start, letters, writer); });
    probe.remove();
    // Every name tried was taken: the folder took each of them.
    return probe.error() == 0 || probe.error() == EEXIST;
}

FileBeside::FileBeside(QString target)
    : m_target(std::move(target))
{
}

FileBeside::~FileBeside()
{
    // A file left by a write cut short here is for the next write in its folder to settle.
    if (!m_placed && !m_path.isEmpty()) {
        Settling& state = settling();
        const QMutexLocker lock(&state.guard);
        state.settled.remove(folderKey(QFileInfo(m_path).absolutePath()));
    }
    forget();
    closeQuietly(m_fd);
    closeQuietly(m_lockFd);
}

void FileBeside::forget()
{
    if (!m_known)
        return;
    forgetFile(m_device, m_inode);
    m_known = false;
}

void FileBeside::discard()
{
    closeQuietly(m_fd);
    if (!m_placed && !m_path.isEmpty()) {
        const QByteArray path = QFile::encodeName(m_path);
        // Only the file made here: never one that took its name since.
        if (m_lockFd < 0 || stillNamed(m_lockFd, path))
            fileCalls().unlink(path.constData());
    }
    forget();
    closeQuietly(m_lockFd);
    m_path.clear();
}

int FileBeside::create(NewFileAccess access)
{
    struct stat st
    {
    };
    const bool replaces = ::stat(QFile::encodeName(m_target).constData(), &st) == 0 && S_ISREG(st.st_mode);
    const QFileInfo info(m_target);
    const bool ownerOnly = !replaces && madeOwnerOnly(info.absolutePath(), access);
    m_mode = replaces ? st.st_mode & 0777 : 0600;
    m_setMode = replaces || ownerOnly;
    m_owner = replaces ? std::optional<uid_t>(st.st_uid) : std::nullopt;
    m_group.reset();
    // Made with no more than the bits it is to have: read and write only,
    // and for any other new file those the umask, or the folder's default
    // access list, leaves of read and write for all.
    const mode_t made = replaces ? m_mode & 0666 : ownerOnly ? 0600 : 0666;
    // A new file has the owner of a new entry in its folder, whoever makes it.
    if (!replaces) {
        if (const std::optional<EntryOwner> owner = ownerOfNewIn(info.absolutePath())) {
            m_owner = owner->user;
            m_group = owner->group;
        }
    }
    settleFolderBeforeWrite(info.absolutePath());
    const OwnName named = [&info](const QString& letters, const QString& writer) {
        return temporaryName(info.fileName(), letters, writer);
    };
    OwnFile own = makeOwnFile(info.absolutePath(), named, made);
    if (own.error != 0)
        return own.error;
    m_device = own.device;
    m_inode = own.inode;
    m_known = own.known;
    // A second handle keeps the lock once the file is closed after writing.
    m_lockFd = ::fcntl(own.file.fd(), F_DUPFD_CLOEXEC, 0);
    if (m_lockFd < 0) {
        const int error = errno;
        forget();
        fileCalls().unlink(own.path.constData());
        return error;
    }
    m_fd = own.file.release();
    m_path = QFile::decodeName(own.path);
    // The access list of the file it replaces, before anything is
    // written; where it cannot be given, no more than the group bits it
    // leaves.
    if (replaces && !giveAccessListOf(m_target, m_fd, &m_mode, &m_lostAccess))
        giveMode(m_fd, m_mode & made);
    // The group of the file it replaces, before anything is written:
    // where the user may not give it that group, the group it has gets
    // no more than everyone else.
    if (replaces && !giveGroup(m_fd, st.st_gid)) {
        const mode_t group = (m_mode >> 3) & m_mode & 07;
        m_mode = (m_mode & ~mode_t(070)) | (group << 3);
        giveMode(m_fd, m_mode & made);
    }
    // The file's own attributes, as the file it replaces has them.
    if (replaces) {
        const QByteArray target = QFile::encodeName(m_target);
        giveOwnAttributes([&](char* names, size_t size) { return ::listxattr(target.constData(), names, size); },
            [&](const char* name, char* value, size_t size) {
                return ::getxattr(target.constData(), name, value, size);
            },
            m_fd);
    }
    return 0;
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
    // Given away last, once nothing more needs the owner's rights, and
    // before it has its name.
    if (m_owner)
        giveOwner(m_fd, *m_owner, m_group);
    int error = flush ? flushToDisk(m_fd) : 0;
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    m_fd = -1;
    return error;
}

int FileBeside::place(bool replace)
{
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray to = QFile::encodeName(m_target);
    if (replace)
        return placed(fileCalls().rename(from.constData(), to.constData()) == 0 ? 0 : errno);
    return placed(moveWithoutReplacing(m_path, m_target));
}

int FileBeside::exchange(const struct stat& replaced)
{
    // First named for the file it replaces, so that the exchange leaves that
    // file under a name that says what it is, until it is kept. Only now,
    // as the exchange follows: while the replaced file still has its name,
    // no other file has its number, and a name that tells it tells no other,
    // however a file system numbers its files anew across its mounts.
    const QFileInfo info(m_path);
    const std::optional<MarkedParts> parts = partsOfTemporary(info.fileName());
    if (!parts)
        return EINVAL;
    const QString marked = info.absolutePath() + u'/'
        + temporaryName(QFileInfo(m_target).fileName(), parts->letters, parts->writer, quint64(replaced.st_ino));
    const std::optional<MarkedParts> named = partsOfTemporary(QFileInfo(marked).fileName());
    if (!named || named->replaced != std::optional<quint64>(replaced.st_ino))
        return EINVAL;
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray renamed = QFile::encodeName(marked);
    if (fileCalls().renameNoReplace(from.constData(), renamed.constData()) != 0)
        return errno;
    m_path = marked;
    const QByteArray to = QFile::encodeName(m_target);
    return placed(fileCalls().exchange(renamed.constData(), to.constData()) == 0 ? 0 : errno);
}

bool FileBeside::hasOwnerOf(const struct stat& replaced) const
{
    struct stat st
    {
    };
    return m_lockFd >= 0 && fileCalls().fstat(m_lockFd, &st) == 0 && st.st_uid == replaced.st_uid;
}

int FileBeside::placed(int error)
{
    m_placed = error == 0;
    if (m_placed) {
        forget();
        closeQuietly(m_lockFd);
    }
    return error;
}

void copyOwnAttributes(int from, int to)
{
    giveOwnAttributes([from](char* names, size_t size) { return ::flistxattr(from, names, size); },
        [from](const char* name, char* value, size_t size) { return ::fgetxattr(from, name, value, size); },
        to);
}

void tellAccessLost(const QString& path, const QString& who)
{
    if (!who.isEmpty())
        presenter().alert(QStringLiteral("The file \"%1\" was saved, but its access list could not be kept: it no "
                                         "longer gives access to %2.")
                              .arg(QFileInfo(path).fileName(), who));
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
    if (error == 0)
        tellAccessLost(path, file.lostAccess());
    return error;
}

} // namespace platform
