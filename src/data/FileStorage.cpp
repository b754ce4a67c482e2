#include "data/FileStorage.h"

#include "data/AppFolders.h"
#include "data/storm/DBConnection.h"
#include "platform/Seams.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace FileStorage {

namespace {

bool allowed(const CopyHook& hook, CopyStep step)
{
    return !hook || hook(step);
}

bool allAsciiDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

} // namespace

QStringList namesIn(const QString& folder, int* error)
{
    QStringList names;
    if (error)
        *error = 0;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        if (error)
            *error = errno;
        return names;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (error)
                *error = errno;
            break;
        }
        if (entry->d_type != DT_DIR)
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

namespace {

// The longest name, in bytes, a folder entry may have on the file systems
// the program writes to.
constexpr qsizetype kLongestName = 255;
} // namespace

bool hasDatabaseHeader(const unsigned char* bytes, qint64 size)
{
    static constexpr char kHeader[] = "SQLite format 3";
    return bytes && size >= 100 && std::memcmp(bytes, kHeader, sizeof kHeader) == 0;
}

bool isLocked(const QFileInfo& file)
{
    // Asked of the file system each time: a save must see a lock set since
    // the file was last looked at.
    const QByteArray path = QFile::encodeName(file.absoluteFilePath());
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) != 0)
        return false;
    // Only the user's own file is locked: another's that the user may not
    // write is not the user's to unlock (mayNotWrite).
    return st.st_uid == ::geteuid() && !(st.st_mode & S_IWUSR);
}

namespace {

// Whether the file at the path is one the user may not write, though not
// locked: another user's, or one an access list keeps from writing. A
// read-only disk refuses the file as it refuses every other: that is the
// place's refusal, not the file's.
bool mayNotWrite(const QFileInfo& file)
{
    const QByteArray path = QFile::encodeName(file.absoluteFilePath());
    struct stat st
    {
    };
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && !isLocked(file)
        && platform::fileCalls().access(path.constData(), W_OK) != 0 && errno != EROFS;
}

// The facts of the file or folder at the path (a link followed); false
// where it cannot be looked at.
bool statOf(const QString& path, struct stat* st)
{
    const platform::OpenFile file(::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC));
    return file && platform::fileCalls().fstat(file.fd(), st) == 0;
}

// Whether the file is another user's in a folder where only a file's owner
// (or the folder's) may replace it: a folder with the sticky bit.
bool onlyOwnerReplaces(const QFileInfo& file)
{
    struct stat folder
    {
    };
    struct stat st
    {
    };
    const uid_t user = ::geteuid();
    return statOf(file.absolutePath(), &folder) && (folder.st_mode & S_ISVTX) && folder.st_uid != user
        && statOf(file.absoluteFilePath(), &st) && st.st_uid != user;
}

// The longest name, in bytes, the folder's file system takes.
qsizetype longestNameIn(const QString& folder)
{
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : kLongestName;
}

} // namespace

int writeRefusal(const QString& path)
{
    // A link is judged by the place it leads to: that is where the file is
    // written. The name's length first: it needs nothing but the name.
    const QFileInfo info(platform::linkedTarget(path));
    const qsizetype nameBytes = QFile::encodeName(info.fileName()).size();
    if (nameBytes > kLongestName || QFile::encodeName(info.absoluteFilePath()).size() >= PATH_MAX)
        return ENAMETOOLONG;
    const QString folder = info.absolutePath();
    if (nameBytes > longestNameIn(folder))
        return ENAMETOOLONG;
    // A place that refuses every file comes before a lock: unlocking the
    // file would not make it writable.
    if (const int refusal = platform::folders().writeRefusal(folder))
        return refusal;
    if (isLocked(info) || mayNotWrite(info))
        return EACCES;
    // Another user's file in a folder where only its owner may replace it
    // (the system's administrator may).
    return ::geteuid() != 0 && onlyOwnerReplaces(info) ? EPERM : 0;
}

void giveToOwnerOfItsFolder(const QString& path)
{
    const QFileInfo info(path);
    const platform::OpenFile parent(
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent)
        return;
    // Looked at through a handle that follows no link and waits on no pipe,
    // so that nothing put in its place since is given away.
    const platform::OpenFile entry(::openat(
        parent.fd(), QFile::encodeName(info.fileName()).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st
    {
    };
    if (!entry || ::fstat(entry.fd(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))
        || st.st_uid != ::geteuid())
        return;
    if (const std::optional<platform::EntryOwner> owner = platform::ownerOfNewIn(info.absolutePath()))
        platform::giveToOwner(entry.fd(), *owner);
}

int makeFolder(const QString& folder, QString* refused)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir())
        return 0;
    // Each missing folder from the top down: the first the system refuses
    // says why.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString made;
    for (const QString& part : parts) {
        made += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(made).constData(), 0777) == 0) {
            giveToOwnerOfItsFolder(made);
        } else if (errno != EEXIST) {
            const int error = errno;
            if (refused)
                *refused = made;
            return error;
        }
    }
    if (QFileInfo(path).isDir())
        return 0;
    // A file has the folder's own name: a name inside it is what cannot be
    // made, and tells so.
    if (refused)
        *refused = QDir(path).filePath(QStringLiteral("x"));
    return ENOTDIR;
}

QString whyNoFileIn(const QString& folder)
{
    QString refusedAt;
    if (const int error = makeFolder(folder, &refusedAt))
        return whyNotWritten(error, refusedAt);
    // A name in the folder, to judge the folder by.
    const QString inside = QDir(folder).absoluteFilePath(QStringLiteral("x"));
    const int error = platform::folders().writeRefusal(QDir(folder).absolutePath());
    return error != 0 ? whyNotWritten(error, inside) : QString();
}

bool refusedAsLocked(int error, const QString& path)
{
    const QFileInfo info(platform::linkedTarget(path));
    return (error == EACCES || error == EPERM) && isLocked(info)
        && platform::folders().writeRefusal(info.absolutePath()) == 0;
}

namespace {

// Whether the file system refused the name itself: the folder takes a new
// file of a plain name, and not one of this name. The errors a refused name
// gives: EPERM from FAT through fusefat, ENOENT from exFAT through FUSE,
// EINVAL from the kernel's FAT, EILSEQ for a name in another encoding.
// The part of the name before its first dot where that is a name Windows
// keeps for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any
// letter case), which NTFS and FAT disks may refuse whatever follows the
// dot; empty for any other name.
QString reservedDeviceIn(const QString& name)
{
    const QString device = name.section(QLatin1Char('.'), 0, 0);
    const QString upper = device.toUpper();
    static const QStringList kDevices
        = { QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL") };
    const bool numbered = upper.size() == 4
        && (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT")))
        && upper.at(3) >= QLatin1Char('1') && upper.at(3) <= QLatin1Char('9');
    return kDevices.contains(upper) || numbered ? device : QString();
}

// Whether the folder takes a new file whose name begins with the device
// name: the temporary file of a write begins with a dot, which such a disk
// takes, so a probe of its own is made, and removed at once (a crash leaves
// one the sweep knows: isDeviceProbe).
bool takesDeviceName(const QString& folder, const QString& device)
{
    return platform::takesNameBeginning(folder, device);
}

// Whether the name is that of a probe takesDeviceName makes.
bool isDeviceProbe(const QString& name)
{
    const std::optional<QString> start = platform::startOfProbe(name);
    return start && reservedDeviceIn(*start) == *start;
}

bool refusedName(int error, const QFileInfo& info)
{
    if (error != EPERM && error != ENOENT && error != EINVAL && error != EILSEQ)
        return false;
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir() || platform::folders().writeRefusal(folder) != 0)
        return false;
    const QString device = reservedDeviceIn(info.fileName());
    const bool refused
        = device.isEmpty() ? !platform::takesNewFileAt(info.absoluteFilePath()) : !takesDeviceName(folder, device);
    return refused && platform::takesNewFileAt(QDir(folder).absoluteFilePath(QStringLiteral("namecheck")));
}

// Whether the disk holding the folder has no room for another file, though
// it has space: every file entry (inode) it can hold is taken.
bool noFileLeftIn(const QString& folder)
{
    const platform::OpenFile dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct statvfs disk
    {
    };
    if (!dir || platform::fileCalls().fstatvfs(dir.fd(), &disk) != 0)
        return false;
    // Root may use what is kept back from other users. A file system that
    // counts no entries shows none at all.
    const bool root = ::geteuid() == 0;
    const auto filesLeft = root ? disk.f_ffree : disk.f_favail;
    const auto blocksLeft = root ? disk.f_bfree : disk.f_bavail;
    return disk.f_files > 0 && filesLeft == 0 && blocksLeft > 0;
}

// The characters FAT takes in no name that the name holds, by their names,
// each once, in the order the name holds them: "colon, question mark or
// double quote"; empty when it holds none.
QString refusedCharactersIn(const QString& name)
{
    static const std::pair<char16_t, const char*> kRefused[] = {
        { u'"', "double quote" },
        { u'*', "asterisk" },
        { u':', "colon" },
        { u'<', "less-than sign" },
        { u'>', "greater-than sign" },
        { u'?', "question mark" },
        { u'\\', "backslash" },
        { u'|', "vertical bar" },
    };
    QStringList found;
    for (const QChar c : name) {
        QString named;
        if (c.unicode() < 0x20)
            named = QStringLiteral("control character");
        for (const auto& [refused, characterName] : kRefused)
            if (c.unicode() == refused)
                named = QString::fromLatin1(characterName);
        if (!named.isEmpty() && !found.contains(named))
            found << named;
    }
    if (found.size() < 2)
        return found.value(0);
    const QString last = found.takeLast();
    return found.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// How many bytes a name takes, past the most a file name may take.
QString takesTooManyBytes(qsizetype bytes, qsizetype longest)
{
    return QStringLiteral("it takes %1 bytes, and a file name may take at most %2 (a character other than a plain "
                          "Latin letter, digit or sign takes 2 to 4)")
        .arg(bytes)
        .arg(longest);
}

// A folder (native path) the user may not write in, or reach.
QString noPermissionIn(const QString& folder)
{
    return QStringLiteral("you do not have permission to write in the folder \"%1\"").arg(folder);
}

// A folder (native path) the user may not read, look into, or reach.
QString noPermissionToRead(const QString& folder)
{
    return QStringLiteral("you do not have permission to read the folder \"%1\"").arg(folder);
}

// A link (native path) to a place the system cannot reach for the length of
// a name in it (`to`): the longest name there, where it is longer than a
// name may be; else the path, too long as a whole.
QString linkToNameTooLong(const QString& link, const QString& to)
{
    qsizetype bytes = 0;
    for (const QString& name : QDir::fromNativeSeparators(to).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        bytes = std::max(bytes, QFile::encodeName(name).size());
    if (bytes <= kLongestName)
        return QStringLiteral("the path \"%1\" is too long for the file system").arg(to);
    return QStringLiteral("the folder \"%1\" is a link to a name too long: ").arg(link)
        + takesTooManyBytes(bytes, kLongestName);
}

} // namespace

QString whyNoFolder(const QString& folder, FolderUse use)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    const QString whole = QDir::toNativeSeparators(path);
    // Each part from the top down: the first that is no folder is the cause.
    QString part;
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        part += QLatin1Char('/') + name;
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(part).constData(), &st) != 0)
            return errno == ENOENT ? QStringLiteral("the folder \"%1\" does not exist").arg(whole) : QString();
        if (S_ISDIR(st.st_mode))
            continue;
        if (!S_ISLNK(st.st_mode))
            return QStringLiteral("a part of the path \"%1\" is a file, not a folder").arg(whole);
        struct stat led
        {
        };
        const QString link = QDir::toNativeSeparators(part);
        const QString to = QDir::toNativeSeparators(platform::linkedTarget(part));
        if (::stat(QFile::encodeName(part).constData(), &led) != 0) {
            switch (errno) {
            case ELOOP:
                return QStringLiteral("the folder \"%1\" is a link to itself (a loop of links)").arg(link);
            case ENOENT:
                return QStringLiteral(
                    "the folder \"%1\" is a link to \"%2\", which does not exist (a disk not mounted?)")
                    .arg(link, to);
            // The place the link leads to lies in a folder the user may not
            // look in: the folder is refused as one without permission is.
            case EACCES:
            case EPERM:
                return use == FolderUse::Read ? noPermissionToRead(whole) : noPermissionIn(whole);
            case ENAMETOOLONG:
                return linkToNameTooLong(link, to);
            default:
                return QString();
            }
        }
        if (!S_ISDIR(led.st_mode))
            return QStringLiteral("the folder \"%1\" is a link to \"%2\", which is a file, not a folder").arg(link, to);
    }
    return QString();
}

QString whyNotWritten(int error, const QString& path)
{
    const QFileInfo info(platform::linkedTarget(path));
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    // A folder that is no folder is told by what stands in its place, before
    // anything the error says of it: a link to a file the user may not write
    // is refused as a folder without permission is, and a loop of links as
    // a path with a file in it.
    if (struct stat st {}; ::stat(QFile::encodeName(info.absolutePath()).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        if (const QString why = whyNoFolder(info.absolutePath()); !why.isEmpty())
            return why;
    if (refusedAsLocked(error, path))
        return QStringLiteral("the file \"%1\" is locked, so it cannot be saved").arg(info.fileName());
    // A folder that takes no file is the cause before anything in it.
    const bool refusedAccess
        = (error == EACCES || error == EPERM) && platform::folders().writeRefusal(info.absolutePath()) == 0;
    if (refusedAccess && mayNotWrite(info))
        return QStringLiteral("you do not have permission to write the file \"%1\"").arg(info.fileName());
    if (refusedAccess && onlyOwnerReplaces(info))
        return QStringLiteral("the file \"%1\" belongs to another user, and in the folder \"%2\" only a file's "
                              "owner may replace it")
            .arg(info.fileName(), folder);
    if (refusedName(error, info)) {
        const QString why = QStringLiteral("the disk holding the folder \"%1\" does not take the name \"%2\"")
                                .arg(folder, info.fileName());
        const QString device = reservedDeviceIn(info.fileName());
        if (!device.isEmpty())
            return why + QStringLiteral(" (it keeps \"%1\" for a device, whatever follows the first dot)").arg(device);
        const QString characters = refusedCharactersIn(info.fileName());
        return characters.isEmpty() ? why : why + QStringLiteral(" (a name there may hold no %1)").arg(characters);
    }
    if (error == ENOSPC && noFileLeftIn(info.absolutePath()))
        return QStringLiteral("the disk holding the folder \"%1\" has no room for another file, though it has "
                              "free space")
            .arg(folder);
    switch (error) {
    case ENAMETOOLONG: {
        const qsizetype bytes = QFile::encodeName(info.fileName()).size();
        const qsizetype longest = std::min(longestNameIn(info.absolutePath()), kLongestName);
        if (bytes <= longest)
            return QStringLiteral("the path \"%1\" is too long for the file system")
                .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
        // The name itself is not repeated: the user has just typed it, and
        // at its length it would only widen the box.
        return QStringLiteral("the name is too long: ") + takesTooManyBytes(bytes, longest);
    }
    case EROFS:
        return QStringLiteral("the folder \"%1\" is on a read-only disk or share: nothing can be written there")
            .arg(folder);
    case EACCES:
    case EPERM:
        return noPermissionIn(folder);
    // What the folder's path holds in its place was told above, where it
    // could be looked at.
    case ENOENT:
    case ENOTDIR:
        return error == ENOENT ? QStringLiteral("the folder \"%1\" does not exist").arg(folder)
                               : QStringLiteral("a part of the path \"%1\" is a file, not a folder").arg(folder);
    case EISDIR:
        return QStringLiteral("\"%1\" is a folder, not a file").arg(info.fileName());
    case EEXIST:
        return QStringLiteral("a file of that name exists already");
    case ENOSPC:
        return QStringLiteral("the disk holding the folder \"%1\" is full").arg(folder);
    case EDQUOT:
        return QStringLiteral("your share of the disk holding the folder \"%1\" is used up").arg(folder);
    default:
        return QStringLiteral("the system refused it: ") + QString::fromLocal8Bit(std::strerror(error));
    }
}

QString whyNotRead(int error, const QString& path)
{
    if (error != EACCES && error != EPERM)
        return QString();
    const QFileInfo info(path);
    struct stat st
    {
    };
    // What cannot even be looked at lies in a folder the user may not look in.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == EACCES || errno == EPERM ? noPermissionToRead(QDir::toNativeSeparators(info.absolutePath()))
                                                 : QString();
    return S_ISDIR(st.st_mode) ? noPermissionToRead(QDir::toNativeSeparators(info.absoluteFilePath())) : QString();
}

QString whyNotLookedAt(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return QString();
    return whyNotRead(errno, path);
}

QString asSentence(const QString& why)
{
    if (why.isEmpty())
        return why;
    QString sentence = why;
    sentence[0] = sentence[0].toUpper();
    return sentence.endsWith(QLatin1Char('.')) ? sentence : sentence + QLatin1Char('.');
}

namespace {

// What an open file holds, as far as the facts of its header and size tell.
enum class Held
{
    Nothing, // no byte
    CutShort, // a database with fewer pages than its header counts, or part of a page
    Database, // a database of the size its header tells
    Other,
};

Held heldIn(int fd)
{
    struct stat st
    {
    };
    unsigned char header[100];
    if (::fstat(fd, &st) != 0)
        return Held::Other;
    if (st.st_size == 0)
        return Held::Nothing;
    if (::pread(fd, header, sizeof header, 0) != qint64(sizeof header) || !hasDatabaseHeader(header, sizeof header))
        return Held::Other;
    const quint32 stored = (quint32(header[16]) << 8) | header[17];
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return Held::Other;
    if (st.st_size % pageSize != 0)
        return Held::CutShort;
    // The page count in the header counts only while its two change counters agree.
    const auto bigEndian32 = [&header](int at) {
        return (quint32(header[at]) << 24) | (quint32(header[at + 1]) << 16) | (quint32(header[at + 2]) << 8)
            | quint32(header[at + 3]);
    };
    if (bigEndian32(24) == bigEndian32(92)) {
        const qint64 counted = qint64(bigEndian32(28)) * pageSize;
        if (counted > st.st_size)
            return Held::CutShort;
        if (counted < st.st_size)
            return Held::Other;
    }
    return Held::Database;
}

// Whether the open file at the path is a whole database: of the size its
// header tells, and every page as the engine's check finds it.
bool holdsWholeDatabase(int fd, const QString& path)
{
    if (heldIn(fd) != Held::Database)
        return false;
    sqlite3* db = nullptr;
    const bool whole
        = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && Storm::queryScalar(db, QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    sqlite3_close_v2(db);
    return whole;
}

enum class Settled
{
    Placed, // the leftover has its target's name
    Kept, // it stays for a later look: its target is in use, or the disk refused
    Spare, // its target holds a file of its own
};

// Gives a whole leftover its target's name where that name is free, or holds
// what a crash left of it: an empty reservation, or a database cut short.
// Never over a file of the user's or one in use.
Settled placeLeftover(int fd, const QString& leftover, const QString& target)
{
    const QByteArray native = QFile::encodeName(target);
    struct stat own
    {
    };
    if (::fstat(fd, &own) != 0)
        return Settled::Kept;
    for (int look = 0; look < 2; ++look) {
        struct stat st
        {
        };
        // A crash between a link and the removal of the first name leaves
        // the file under both: the target's name holds it already.
        const bool named = ::lstat(native.constData(), &st) == 0;
        if (named && st.st_dev == own.st_dev && st.st_ino == own.st_ino)
            return Settled::Spare;
        if (!named) {
            if (errno != ENOENT)
                return Settled::Kept;
            const int moved = platform::moveWithoutReplacing(leftover, target);
            if (moved == 0)
                return Settled::Placed;
            if (moved == EEXIST)
                continue;
            return Settled::Kept;
        }
        // What a crash left under the name: where the file system grants no
        // lock, as where it does.
        const platform::OpenFile held = platform::claimUnheld(target);
        if (!held)
            return S_ISREG(st.st_mode) && st.st_uid == ::getuid() ? Settled::Kept : Settled::Spare;
        const Held there = heldIn(held.fd());
        if (there != Held::Nothing && there != Held::CutShort)
            return Settled::Spare;
        return platform::fileCalls().rename(QFile::encodeName(leftover).constData(), native.constData()) == 0
            ? Settled::Placed
            : Settled::Kept;
    }
    return Settled::Kept;
}

// Keeps the file a save replaced, left under the temporary name `at` by a
// crash after the exchange that put it out of its place, as that save's
// backup of `clientFile` (below, with the backups).
void keepLeftBehindBackup(platform::OpenFile file, const QString& at, const QString& clientFile);

// Whether the open file is the one the path names: its second name.
bool namesFile(const QString& path, int fd)
{
    struct stat named
    {
    };
    struct stat own
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &named) == 0 && ::fstat(fd, &own) == 0
        && named.st_dev == own.st_dev && named.st_ino == own.st_ino;
}

// One temporary file of this program's that no one can still be writing
// (platform::claimAbandoned): one that is the file a save replaced and
// exchanged out of its place (platform::isExchangedOut), holding a whole
// plan, is kept as that save's backup, unless the target's name holds it
// too, and never takes the target's name, even where that name is free;
// any other whole database takes its target's name where placeLeftover lets
// it; anything else goes. An empty target name stands for a target no
// longer known.
void settleLeftover(const QDir& folder, const QString& name, const QString& targetName, platform::FolderClock& clock)
{
    const QString path = folder.absoluteFilePath(name);
    platform::OpenFile file = platform::claimAbandoned(path, clock);
    if (!file)
        return;
    const QString target
        = folder.absoluteFilePath(targetName.isEmpty() ? *platform::stemOfTemporary(name) : targetName);
    const bool whole = holdsWholeDatabase(file.fd(), path);
    // The plan a save replaced is a backup by its mark: it goes to the
    // backups, never under a client file's name, whatever that name holds
    // now (the user may have renamed or moved the client file since).
    const bool replacedPlan = whole && platform::isExchangedOut(name, file.fd());
    if (replacedPlan && !namesFile(target, file.fd())) {
        keepLeftBehindBackup(std::move(file), path, target);
        return;
    }
    Settled settled = Settled::Spare;
    if (!targetName.isEmpty() && whole && !replacedPlan)
        settled = placeLeftover(file.fd(), path, target);
    const QByteArray native = QFile::encodeName(path);
    if (settled == Settled::Spare && platform::stillNamed(file.fd(), native))
        platform::fileCalls().unlink(native.constData());
}

// A probe a crash left (isDeviceProbe) goes as a temporary file does, only
// while it is as a probe is made: empty.
void settleProbe(const QDir& folder, const QString& name, platform::FolderClock& clock)
{
    const QString path = folder.absoluteFilePath(name);
    const platform::OpenFile file = platform::claimAbandoned(path, clock);
    const QByteArray native = QFile::encodeName(path);
    if (file && heldIn(file.fd()) == Held::Nothing && platform::stillNamed(file.fd(), native))
        platform::fileCalls().unlink(native.constData());
}

// The target a temporary file of the current form carries the stem of, among
// the folder's names: the stem itself unless it was cut from a longer name.
QString targetOfStem(const QString& stem, const QStringList& names)
{
    // A name cut to fit stops at most three bytes short of the room.
    const qsizetype room = platform::temporaryStem(QString(kLongestName, u'x')).size();
    if (QFile::encodeName(stem).size() <= room - 4 || names.contains(stem))
        return stem;
    for (const QString& name : names) {
        if (name.size() > stem.size() && !platform::stemOfTemporary(name) && platform::temporaryStem(name) == stem)
            return name;
    }
    return QString();
}

// Settles every leftover in the folder: the temporary files of this
// program's (platform::temporaryName), whatever their targets, and its
// probes (isDeviceProbe). Nothing else is taken for one: a name merely like
// theirs is another program's or the user's. Their age is judged by the
// folder's own clock, asked only where an age decides. True when no name of
// theirs is left: nothing for a later look to settle.
bool settleLeftovers(const QString& folder)
{
    if (!platform::holdsTemporaryName(folder))
        return true;
    const QDir dir(folder);
    const QStringList names = namesIn(folder);
    platform::FolderClock clock(folder);
    for (const QString& name : names) {
        if (const std::optional<QString> stem = platform::stemOfTemporary(name))
            settleLeftover(dir, name, targetOfStem(*stem, names), clock);
        else if (isDeviceProbe(name))
            settleProbe(dir, name, clock);
    }
    return !platform::holdsTemporaryName(folder);
}

// Every folder the program writes into is settled so, at its first write there in a run.
[[maybe_unused]] const bool kSettlerInstalled = (platform::setFolderSettler(&settleLeftovers), true);

} // namespace

void removeStrayCopies(const QString& target)
{
    platform::settleFolderBeforeWrite(QFileInfo(target).absolutePath());
}

void settleBackupLeftovers(const QString& folder)
{
    platform::settleFolder(folder);
}

bool isLeftoverName(const QString& fileName)
{
    return platform::stemOfTemporary(fileName).has_value() || isDeviceProbe(fileName);
}

bool isCutShortDatabase(const QString& path)
{
    const platform::OpenFile file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return file && heldIn(file.fd()) == Held::CutShort;
}

int copyWhole(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        return sqlite3_errcode(to);
    int rc = sqlite3_backup_step(b, -1);
    const int remaining = sqlite3_backup_remaining(b);
    const int finish = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE && (finish != SQLITE_OK || remaining != 0))
        rc = finish != SQLITE_OK ? finish : SQLITE_ERROR;
    return rc;
}

namespace {

// The pages of a database's main schema as one block, as a file of it holds
// them: a working copy read whole from its file holds them so already, and
// is not copied again.
struct Image
{
    unsigned char* bytes = nullptr;
    sqlite3_int64 size = 0;
    bool owned = false;

    explicit Image(sqlite3* db)
    {
        bytes = sqlite3_serialize(db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
        if (!bytes) {
            bytes = sqlite3_serialize(db, "main", &size, 0);
            owned = true;
        }
    }
    ~Image()
    {
        if (owned)
            sqlite3_free(bytes);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

quint32 bigEndian32(const unsigned char* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Why the bytes are not a whole database image ("" when they are).
QString imageProblem(const unsigned char* bytes, qint64 size)
{
    if (!hasDatabaseHeader(bytes, size))
        return QStringLiteral("the database could not be read whole");
    const quint32 stored = (quint32(bytes[16]) << 8) | bytes[17];
    const sqlite3_int64 pageSize = stored == 1 ? 65536 : stored;
    if (pageSize < 512 || size % pageSize != 0)
        return QStringLiteral("the copy has pages of the wrong size");
    // The page count in the header counts only while its two change counters agree.
    if (bigEndian32(bytes + 24) == bigEndian32(bytes + 92) && bigEndian32(bytes + 28) != size / pageSize)
        return QStringLiteral("the copy has the wrong number of pages");
    return QString();
}

// What a checked copy writes: the pages of a database as one block, or the
// bytes of a file a save replaces.
struct Source
{
    const unsigned char* bytes = nullptr;
    qint64 size = 0;
    // The database the pages are of, whose integrity is checked before they
    // replace a file; none for a file's bytes.
    sqlite3* db = nullptr;
    // Whether the bytes must form a whole database image: a database's
    // pages do, and so do the bytes of a file that held a whole database.
    bool wholeDatabase = true;
    // For a copy under a new name (a backup): the open file whose own
    // attributes it takes (the file it holds); none for none. Its owner is
    // its folder's (platform::ownerOfNewIn), as every new file's.
    int attributesOf = -1;
};

// Puts the copy in place, keeping the file it replaces as a backup (below, with the backups).
int keepReplacedFile(platform::FileBeside& copy, const QString& target, Backup& backup);

bool copyChecked(const Source& source,
    const QString& named,
    Replace replace,
    const CopyHook& hook,
    QString* why,
    CopyStep* failedAt,
    int* refusedWith,
    Backup* keepReplaced)
{
    // A copy that may replace a file writes the file a link leads to, and
    // the link stays; one that may not takes the link for a file of the name.
    const QString target = replace == Replace::Existing ? platform::linkedTarget(named) : named;
    QString problem;
    CopyStep step = CopyStep::CreateTemporary;
    int error = 0;
    // The file system's refusal, told as it is.
    const auto refused = [&](int number) {
        error = number;
        problem = whyNotWritten(number, target);
    };
    if (const int refusal = writeRefusal(target)) {
        refused(refusal);
    } else {
        if (replace == Replace::Existing)
            removeStrayCopies(target);
        // The copy is made owner-only, whatever the umask, unless it
        // replaces a file, whose permission bits it takes, or its folder has
        // a default access list, which says who may read what is made there.
        platform::FileBeside copy(target);
        const bool mayCreate = allowed(hook, CopyStep::CreateTemporary);
        if (!mayCreate) {
            problem = QStringLiteral("no file can be written in its folder");
        } else if (const int created = copy.create(platform::NewFileAccess::OwnerOnly)) {
            refused(created);
        } else {
            if (replace == Replace::Never && source.attributesOf >= 0)
                platform::copyOwnAttributes(source.attributesOf, copy.handle());
            // The database's pages go to the file as they are, so the file
            // needs no journal: it is checked and flushed once before it
            // replaces anything.
            step = CopyStep::Backup;
            struct stat written
            {
            };
            const auto writeCopy = [&] {
                const int failed = copy.write(reinterpret_cast<const char*>(source.bytes), source.size);
                // The disk starts writing the copy while it is checked, so
                // that the flush before the rename has less to wait for.
                if (failed == 0)
                    copy.startFlush();
                return failed;
            };
            if (!allowed(hook, CopyStep::Backup))
                problem = QStringLiteral("the copy was interrupted");
            else if (!source.bytes)
                problem = QStringLiteral("the database could not be read whole");
            else if (const int failed = writeCopy())
                refused(failed);
            else if (step = CopyStep::Check; !allowed(hook, CopyStep::Check))
                problem = QStringLiteral("the copy could not be checked");
            else if (const QString wrong = source.wholeDatabase ? imageProblem(source.bytes, source.size) : QString();
                     !wrong.isEmpty())
                problem = wrong;
            else if (::fstat(copy.handle(), &written) != 0 || written.st_size != source.size)
                problem = QStringLiteral("the copy is not complete");
            // The copy holds the source's pages as they are, so the source
            // is checked: in memory, and with its schema read already. A
            // copy that may replace a file needs the check; a backup takes a
            // free name and replaces nothing.
            else if (replace == Replace::Existing && source.db
                && Storm::queryScalar(source.db, QStringLiteral("PRAGMA quick_check")).toString()
                    != QLatin1String("ok"))
                problem = QStringLiteral("the copy failed its integrity check");
            // A copy is flushed before it has its name: the rename then puts
            // either the old file or the whole new one in place. A copy that
            // takes a free name is flushed by that move
            // (platform::moveWithoutReplacing).
            if (problem.isEmpty()) {
                if (const int failed = copy.finish(replace == Replace::Existing))
                    refused(failed);
            }
            if (problem.isEmpty())
                step = CopyStep::Rename;
            if (problem.isEmpty() && !allowed(hook, CopyStep::Rename))
                problem = QStringLiteral("the copy could not replace the file");
            if (problem.isEmpty()) {
                const int moved = keepReplaced && replace == Replace::Existing
                    ? keepReplacedFile(copy, target, *keepReplaced)
                    : copy.place(replace == Replace::Existing);
                if (moved)
                    refused(moved);
                else
                    platform::tellAccessLost(target, copy.lostAccess());
            }
            if (!problem.isEmpty())
                copy.discard();
        }
    }
    if (why)
        *why = problem;
    if (failedAt)
        *failedAt = step;
    if (refusedWith)
        *refusedWith = error;
    return problem.isEmpty();
}

} // namespace

bool checkedCopy(sqlite3* from,
    const QString& named,
    Replace replace,
    const CopyHook& hook,
    QString* why,
    CopyStep* failedAt,
    int* refusedWith,
    Backup* keepReplaced)
{
    if (!from) {
        if (why)
            *why = QStringLiteral("there is no database to copy");
        if (failedAt)
            *failedAt = CopyStep::CreateTemporary;
        if (refusedWith)
            *refusedWith = 0;
        return false;
    }
    const Image image(from);
    return copyChecked(
        { image.bytes, image.size, from, true, -1 }, named, replace, hook, why, failedAt, refusedWith, keepReplaced);
}

bool checkedCopyOfFile(const QString& source,
    const QString& target,
    Replace replace,
    const CopyHook& hook,
    QString* why,
    int* refusedWith,
    Backup* keepReplaced)
{
    if (refusedWith)
        *refusedWith = 0;
    if (!QFileInfo(source).isFile()) {
        if (why)
            *why = QStringLiteral("the file \"%1\" does not exist").arg(QDir::toNativeSeparators(source));
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        if (why)
            *why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        return false;
    }
    const bool ok = checkedCopy(db, target, replace, hook, why, nullptr, refusedWith, keepReplaced);
    sqlite3_close_v2(db);
    return ok;
}

int writeWhole(const QString& path, const QByteArray& bytes, QString* why, platform::NewFileAccess access)
{
    int error = writeRefusal(path);
    if (error == 0)
        error = platform::writeWholeFile(path, bytes, access);
    if (error != 0 && why)
        *why = whyNotWritten(error, path);
    return error;
}

// --- Client-file names -----------------------------------------------------------------

QString withClientExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.right(4).toLower() == QLatin1String(".kx8"))
        return path;
    return path + QStringLiteral(".kx8");
}

namespace {

QString tabCaption(const QString& stored, const QString& fixed, int blanks)
{
    if (stored.size() > 1) {
        const QString pad(blanks, QLatin1Char(' '));
        return pad + stored.trimmed() + pad;
    }
    return fixed;
}

} // namespace

QString clientTabCaption(const QString& storedFirstName)
{
    return tabCaption(
        storedFirstName, QString(26, QLatin1Char(' ')) + QStringLiteral("Client") + QString(25, QLatin1Char(' ')), 25);
}

QString spouseTabCaption(const QString& storedFirstName)
{
    return tabCaption(
        storedFirstName, QString(25, QLatin1Char(' ')) + QStringLiteral("Spouse") + QString(25, QLatin1Char(' ')), 5);
}

// --- Backup copies --------------------------------------------------------------------

QString backupBaseName(const QString& clientFile)
{
    QString name = QFileInfo(clientFile).fileName();
    if (name.isEmpty())
        name = QStringLiteral("defaults.kx8");
    return platform::fittedToBytes(name.replace(QLatin1Char('.'), QLatin1Char('_')), BackupBaseBytes);
}

QString backupName(const QString& base, const QDateTime& when)
{
    return base + QLatin1Char('_') + when.toString(QStringLiteral("yyyy-MM-dd_HH_mm_ss"));
}

namespace {

// The number a backup of that name carries among the folder's names: 1 for
// the name itself, n for the name followed by "_n"; 0 for any other name.
int backupNumber(const QString& entry, const QString& name)
{
    if (!entry.startsWith(name))
        return 0;
    if (entry.size() == name.size())
        return 1;
    const QStringView rest = QStringView(entry).mid(name.size());
    return rest.front() == QLatin1Char('_') && allAsciiDigits(rest.mid(1)) ? rest.mid(1).toInt() : 0;
}

// Whether any entry, a dangling link included, has that path.
bool taken(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

QString freeBackupPath(const QString& folder, const QString& name)
{
    // A later backup of the same second takes a number above every one of
    // that name, never one freed below them (a backup the user removed): the
    // newest backup is then always the last in order.
    int highest = 0;
    for (const QString& entry : namesIn(folder))
        highest = std::max(highest, backupNumber(entry, name));
    // A number no later one can follow is passed over (the names below are looked at).
    if (highest == std::numeric_limits<int>::max())
        highest = 0;
    const QDir dir(folder);
    const auto pathOf = [&](int number) {
        return dir.absoluteFilePath(number <= 1 ? name : name + QLatin1Char('_') + QString::number(number));
    };
    int number = highest + 1;
    while (taken(pathOf(number)))
        ++number;
    return pathOf(number);
}

namespace {

// Makes a backup in the folder under a name no file has: the time-stamped
// name where no entry has it, else the next free one (freeBackupPath). `take`
// makes the backup under the path it is given, or says why not: EEXIST where
// another file took the name first, and the next free one is tried. The path,
// or empty with `why` and `refusedWith` set.
using TakeName = std::function<bool(const QString& path, QString* problem, int* error)>;

QString underFreeName(const Backup& backup, const TakeName& take, QString* why, int* refusedWith)
{
    if (refusedWith)
        *refusedWith = 0;
    const auto refused = [&](int error, const QString& problem) {
        if (why)
            *why = problem;
        if (refusedWith)
            *refusedWith = error;
        return QString();
    };
    // The folder that cannot be made is told by the folder that refused it.
    QString refusedAt;
    if (const int error = makeFolder(backup.folder, &refusedAt))
        return refused(error, whyNotWritten(error, refusedAt));
    const QString name = backupName(backupBaseName(backup.clientFile), backup.when);
    // Settled before its names are looked at, as the file writer settles
    // every folder at its first write there in a run.
    platform::settleFolderBeforeWrite(backup.folder);
    const QString stamped = QDir(backup.folder).absoluteFilePath(name);
    // A name taken between the look and the backup is looked for again: a
    // backup never replaces another.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The time-stamped name is looked up alone; only a second backup of
        // the same second reads the folder, for a number above the others.
        const QString path = taken(stamped) ? freeBackupPath(backup.folder, name) : stamped;
        QString problem;
        int error = 0;
        if (take(path, &problem, &error))
            return path;
        if (error != EEXIST)
            return refused(error, problem);
    }
    return refused(0, QStringLiteral("no free name was found"));
}

// The file a save replaces, opened before it is replaced: what it holds then
// is what its backup holds.
struct Replaced
{
    platform::OpenFile file;
    struct stat st
    {
    };
    // Why a file that is there could not be opened: 0 where none is there.
    int unread = 0;

    explicit Replaced(const QString& path)
        : Replaced(platform::OpenFile(
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)))
    {
        if (!file && errno != ENOENT)
            unread = errno;
    }
    // The file open already.
    explicit Replaced(platform::OpenFile opened)
        : file(std::move(opened))
    {
        if (file && platform::fileCalls().fstat(file.fd(), &st) != 0)
            file.close();
    }
    // A plain file holding anything: an empty one holds no plan to keep.
    bool holdsAnything() const { return file && S_ISREG(st.st_mode) && st.st_size > 0; }
};

// Whether the replaced file may itself become its backup: the new file has
// its owner (the user's own file, or another user's the administrator gave
// the new file back to), no other name reaches it, and it lies on the
// backups folder's disk; and no one holds it. It is locked from here on, so
// that no look at its folder takes it for a leftover while it has a
// temporary name.
bool mayBecomeBackup(const Replaced& replaced, const platform::FileBeside& copy, const QString& folder)
{
    struct stat there
    {
    };
    const platform::OpenFile dir(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir || platform::fileCalls().fstat(dir.fd(), &there) != 0)
        return false;
    const struct stat& st = replaced.st;
    if (!copy.hasOwnerOf(st) || st.st_nlink != 1 || st.st_dev != there.st_dev)
        return false;
    // Where the file system grants no lock, no look can take it either.
    return ::flock(replaced.file.fd(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// The bytes of the open file from its start to its end; 0, or the system's
// error number of a read that failed.
int readAll(int fd, qint64 expected, QByteArray* bytes)
{
    bytes->resize(expected + 1);
    qint64 at = 0;
    for (;;) {
        if (at == bytes->size())
            bytes->resize(bytes->size() * 2);
        const ssize_t got = ::pread(fd, bytes->data() + at, size_t(bytes->size() - at), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        at += got;
    }
    bytes->resize(at);
    return 0;
}

// Why the file a save replaces could not be read for its backup.
QString unreadable(int error)
{
    return QStringLiteral("the file replaced could not be read (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// Keeps a copy of the replaced file's bytes as its backup, checked as the
// file was: the copy of a whole database is one.
void keepCopyOf(const Replaced& replaced, Backup& backup)
{
    QByteArray bytes;
    if (const int error = readAll(replaced.file.fd(), replaced.st.st_size, &bytes); error != 0 || bytes.isEmpty()) {
        backup.refusedWith = error != 0 ? error : EIO;
        backup.why = unreadable(backup.refusedWith);
        return;
    }
    // The file as it was, with its own attributes.
    const Source source { reinterpret_cast<const unsigned char*>(bytes.constData()),
        bytes.size(),
        nullptr,
        heldIn(replaced.file.fd()) == Held::Database,
        replaced.file.fd() };
    backup.kept = underFreeName(
        backup,
        [&](const QString& path, QString* problem, int* error) {
            return copyChecked(source, path, Replace::Never, nullptr, problem, nullptr, error, nullptr);
        },
        &backup.why,
        &backup.refusedWith);
}

// The replaced file, which an exchange has put under the new file's
// temporary name `at`, becomes the backup: given the access and the owner
// of a new file in the backups folder (platform::giveAccessOfNewFileIn,
// platform::ownerOfNewIn) and moved into that folder, keeping its own
// attributes. Where it has gained another name since it was looked at, or
// the file system refuses either step (the backups folder on another mount
// of the same disk), a copy of it is kept instead, and it goes; where no copy
// can be kept either, it stays, under a name that tells what it is, for the
// next look at its folder to keep (settleLeftover).
void keepExchanged(const Replaced& replaced, const QString& at, Backup& backup)
{
    const int fd = replaced.file.fd();
    const QByteArray native = QFile::encodeName(at);
    struct stat now
    {
    };
    if (platform::fileCalls().fstat(fd, &now) == 0 && now.st_nlink == 1 && platform::stillNamed(fd, native)
        && platform::giveAccessOfNewFileIn(fd, backup.folder)) {
        // The file was flushed when it took the client file's name, and
        // only names change here: a file system that keeps its changes in
        // order keeps the mode and the move together.
        backup.kept = underFreeName(
            backup,
            [&](const QString& path, QString* problem, int* error) {
                if (platform::fileCalls().renameNoReplace(native.constData(), QFile::encodeName(path).constData()) == 0)
                    return true;
                *error = errno;
                *problem = whyNotWritten(*error, path);
                return false;
            },
            &backup.why,
            &backup.refusedWith);
        // Given away once in the backups folder: the client's folder never
        // holds it under another owner.
        if (!backup.kept.isEmpty()) {
            if (const std::optional<platform::EntryOwner> owner = platform::ownerOfNewIn(backup.folder))
                platform::giveToOwner(fd, *owner);
            return;
        }
    }
    keepCopyOf(replaced, backup);
    if (!backup.kept.isEmpty() && platform::stillNamed(fd, native))
        platform::fileCalls().unlink(native.constData());
}

// Why the backups folder takes no file, as cheap facts tell, the folder
// made where it is missing: 0, or the system's error number with `why` set.
int backupRefusal(const Backup& backup, QString* why)
{
    QString refusedAt;
    int error = makeFolder(backup.folder, &refusedAt);
    if (error == 0) {
        refusedAt = QDir(backup.folder).absoluteFilePath(backupName(backupBaseName(backup.clientFile), backup.when));
        error = platform::folders().writeRefusal(backup.folder);
    }
    if (error != 0)
        *why = whyNotWritten(error, refusedAt);
    return error;
}

// Puts the checked copy in place over the file it replaces, keeping that
// file as a backup (checkedCopy): the file itself where it may become one,
// its name taken by the new file at once, else a copy made before it is
// replaced. 0, or the system's error number of the placing.
int keepReplacedFile(platform::FileBeside& copy, const QString& target, Backup& backup)
{
    backup.kept.clear();
    backup.why.clear();
    backup.refusedWith = 0;
    const Replaced replaced(target);
    // A file the user may replace but not read is replaced without a backup, and said so.
    if (replaced.unread != 0) {
        backup.refusedWith = replaced.unread;
        backup.why = unreadable(replaced.unread);
    }
    if (!replaced.holdsAnything())
        return copy.place(true);
    if (const int refusal = backupRefusal(backup, &backup.why)) {
        backup.refusedWith = refusal;
        return copy.place(true);
    }
    // Settled before the exchange, as at the first backup of a run there:
    // what the exchange puts out of its place goes into it at once.
    platform::settleFolderBeforeWrite(backup.folder);
    if (mayBecomeBackup(replaced, copy, backup.folder) && copy.exchange(replaced.st) == 0) {
        keepExchanged(replaced, copy.path(), backup);
        return 0;
    }
    keepCopyOf(replaced, backup);
    const int placed = copy.place(true);
    // A backup stands for a save that happened.
    if (placed != 0 && !backup.kept.isEmpty()) {
        platform::fileCalls().unlink(QFile::encodeName(backup.kept).constData());
        backup.kept.clear();
    }
    return placed;
}

} // namespace

namespace {

void keepLeftBehindBackup(platform::OpenFile file, const QString& at, const QString& clientFile)
{
    const Replaced replaced(std::move(file));
    if (!replaced.file)
        return;
    // Stamped with the time of the save: its exchange changed the file last.
    Backup backup(qvGlobalFunctions::GetBackupsFolderPath(),
        clientFile,
        QDateTime::fromSecsSinceEpoch(replaced.st.st_ctim.tv_sec));
    // Where no backup can be made now, it stays for a later look.
    QString why;
    if (backup.folder.isEmpty() || backupRefusal(backup, &why) != 0)
        return;
    keepExchanged(replaced, at, backup);
}

} // namespace

QString writeBackup(sqlite3* working,
    const QString& folder,
    const QString& clientFile,
    const QDateTime& when,
    const CopyHook& hook,
    QString* why,
    int* refusedWith)
{
    if (!working) {
        // As a checked copy of no database says it.
        checkedCopy(working, QString(), Replace::Never, hook, why, nullptr, refusedWith);
        return QString();
    }
    const Image image(working);
    return underFreeName(
        { folder, clientFile, when },
        [&](const QString& path, QString* problem, int* error) {
            const Source source { image.bytes, image.size, working, true, -1 };
            return copyChecked(source, path, Replace::Never, hook, problem, nullptr, error, nullptr);
        },
        why,
        refusedWith);
}

// --- Recent-file list -----------------------------------------------------------------

const QString RecentFilesKeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex Technologies\\Tamberlin\\MRU");

bool RecentFiles::add(const QString& title, const QString& path)
{
    if (paths.contains(path))
        return false;
    titles.prepend(title);
    paths.prepend(path);
    while (paths.size() > RecentFilesKept) {
        titles.removeLast();
        paths.removeLast();
    }
    return true;
}

bool RecentFiles::remove(const QString& title, const QString& path)
{
    const qsizetype at = paths.indexOf(path);
    if (at < 0 || !titles.contains(title))
        return false;
    paths.removeAt(at);
    titles.removeAt(at);
    return true;
}

namespace {

// Entries written for the older data files name the file of the current extension.
QString currentExtension(QString text)
{
    if (text.endsWith(QLatin1String(".kx7"), Qt::CaseInsensitive))
        text.replace(text.size() - 4, 4, QStringLiteral(".kx8"));
    return text;
}

} // namespace

RecentFiles readRecentFiles(const StoredValue& stored)
{
    RecentFiles list;
    for (int slot = 0; slot < RecentFilesKept; ++slot) {
        const QString title = currentExtension(stored(QStringLiteral("Title") + QString::number(slot)).trimmed());
        // The path comes back as stored: a file's name may end in a blank.
        const QString path = currentExtension(stored(QStringLiteral("File") + QString::number(slot)));
        if (title.isEmpty() || title.contains(QLatin1String("MRU"), Qt::CaseInsensitive) || list.paths.contains(path))
            continue;
        list.titles << title;
        list.paths << path;
    }
    return list;
}

void writeRecentFiles(const RecentFiles& list, const StoreValue& store)
{
    for (int slot = 0; slot < RecentFilesKept; ++slot) {
        const bool used = slot < list.titles.size();
        store(QStringLiteral("Title") + QString::number(slot), used ? list.titles[slot] : QString());
        store(QStringLiteral("File") + QString::number(slot), used ? list.paths[slot] : QString());
    }
}

} // namespace FileStorage
