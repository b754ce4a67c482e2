#pragma once

#include "platform/EntryAccess.h"

#include <QByteArray>
#include <QString>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <utility>

struct stat;
struct statvfs;

// Files written whole, on every file system that can hold them: a file
// appears under its name only once it is complete, and replaces only what it
// may. File systems differ in what they offer (FAT through FUSE keeps no
// permission bits and has neither hard links nor a rename that may not
// replace); what one lacks is done another way, or, for permission bits,
// gone without.
namespace platform {

// The system calls in which file systems differ, the write a full disk
// refuses, and every call that changes what a folder holds while a file is
// written whole; a test replaces them to stand for such a file system or
// disk, or to end a write at any one of them as a crash would. Each returns
// as the call does: -1 with errno set when it fails.
class FileCalls
{
public:
    virtual ~FileCalls() = default;
    virtual ssize_t write(int fd, const void* bytes, size_t size);
    // The room left on the disk holding the open file.
    virtual int fstatvfs(int fd, struct statvfs* st);
    // The permission bits fstat shows differ too: FAT shows the same for all.
    virtual int fstat(int fd, struct stat* st);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    // A rename that fails (EEXIST) where the new name is taken.
    virtual int renameNoReplace(const char* from, const char* to);
    // The two names exchange their files at once (EINVAL where the file
    // system cannot: FAT through FUSE, some network shares).
    virtual int exchange(const char* from, const char* to);
    virtual int link(const char* from, const char* to);
    // A new file made, always with O_CREAT | O_EXCL. The names a new file
    // may take differ: FAT refuses some characters.
    virtual int openNew(const char* path, int flags, mode_t mode);
    virtual int fsync(int fd);
    // A rename that replaces what has the new name.
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    // Whether the user may use the file so (access(2)): an access list, or
    // another owner's bits, may refuse what the file system would allow.
    virtual int access(const char* path, int mode);
    // Gives the open file that POSIX access list, or takes its own away
    // where `list` is null.
    virtual int setAccessList(int fd, acl_t list);
    // Gives the open file that extended attribute (EOPNOTSUPP where the file
    // system keeps none: FAT, a tmpfs without user attributes).
    virtual int setAttribute(int fd, const char* name, const void* value, size_t size);
};

FileCalls& fileCalls();
// Installing nullptr puts the system's own calls back.
void setFileCalls(std::shared_ptr<FileCalls> calls);

// The file a write to the path replaces: a symbolic link is followed, link
// after link, to the place it leads to (which need not exist yet), so that
// the link stays and the file it names is written; any other path as it is,
// made absolute.
QString linkedTarget(const QString& path);

// The name cut after its last whole character that keeps it within that
// many bytes of UTF-8; a name that fits is kept as it is.
QString fittedToBytes(const QString& name, qsizetype bytes);

// The part of a target's name its temporary file carries: the whole name,
// cut where the temporary's name would pass the 255 bytes a name may have.
QString temporaryStem(const QString& targetName);

// What a temporary file's name tells of the process writing it: this
// computer's running system and its process space as six letters or digits,
// "-" and the process number, and "-" and the time the process started where
// the system tells it, so that a later look on this computer knows whether
// its writer is gone, even where another process has taken its number since.
// Empty where the system tells no such mark.
QString writerMark(qint64 process);

// Six letters or digits at random, as a temporary file's name carries them.
QString temporaryLetters();

// The name of a temporary file the program writes beside a target before it
// takes the target's name: "." + temporaryStem + "." + six letters or digits
// + "." + the writer's mark (writerMark), + ".ambervale", so that no other
// program's file is taken for one; and, just before it exchanges names with
// the file it replaces (FileBeside::exchange), + ".r-" and that file's inode
// number before ".ambervale", so that the replaced file then lies under a
// name that tells it is that file, which a sweep keeps (isExchangedOut). The
// replaced file's mark, and then the writer's, is left out where the name
// would pass 255 bytes with it; the writer's also where there is none: such
// a temporary file is known as the program's, its writer is not.
QString temporaryName(const QString& targetName, const QString& letters);
QString temporaryName(const QString& targetName,
    const QString& letters,
    const QString& writer,
    std::optional<quint64> replaced = std::nullopt);
// The stem a temporary file's name carries, or nothing for any other name.
std::optional<QString> stemOfTemporary(const QString& fileName);
// Whether the open file is the one its temporary name (temporaryName) tells
// the write replaces: the file a save exchanged out of its place, on its
// way to being kept as that save's backup. A new file never is: it took the
// name while the replaced file still held that inode number.
bool isExchangedOut(const QString& fileName, int fd);
// Whether any name in the folder ends as the names of temporary files and
// probes (probeName) do, as its bytes tell: most folders hold none, and a
// look that decodes no name costs little in a folder of thousands.
bool holdsTemporaryName(const QString& folder);

// The name of a probe, an empty file the program makes in a folder and
// removes at once to learn whether the folder takes a name that begins with
// `start` and a dot (a disk that keeps device names refuses "CON." whatever
// follows): a temporary file's name (temporaryName) for a target named
// `start`, without its leading dot, so that it tells its writer as one does.
QString probeName(const QString& start, const QString& letters, const QString& writer);
// The start a probe's name carries (one without a dot), or nothing for any other name.
std::optional<QString> startOfProbe(const QString& fileName);
// Whether the folder takes a new file whose name begins with `start` and a
// dot, as a probe made there (probeName), locked and known as being written
// while it lives, and removed at once, tells.
bool takesNameBeginning(const QString& folder, const QString& start);

// The time by the clock of the file system holding a folder, which need not
// be this computer's (a share's server stamps files by its own): the time the
// file system gives an empty file the program makes there, asked once, when
// first needed, and the file removed at once.
class FolderClock
{
public:
    explicit FolderClock(QString folder);

    // Whether a file of the folder last changed at that time, as its file
    // system tells it, has not changed for longer than any write takes, by
    // the folder's clock; false where the folder takes no file to tell its time.
    bool longUnchanged(std::time_t changed);

private:
    QString m_folder;
    bool m_asked = false;
    std::optional<std::time_t> m_now;
};

// What settles the leftovers of writes cut short in a folder (the data layer
// installs it: it knows which leftovers are worth keeping); nullptr for none.
// It gives true when it left nothing a later look might yet settle: no
// leftover that someone may still be writing, or that could not be kept.
void setFolderSettler(std::function<bool(const QString& folder)> settler);
// Settles the folder now with the installed settler.
void settleFolder(const QString& folder);
// Settles the folder at the first look there in this run (an open or a save
// of a client file there, FileBeside::create), again at the next look after
// a write there was cut short in this run, and at every look while it holds
// a leftover that could not be settled yet (its writer may still be
// writing it): a write is cut short, leaving its temporary file, only where
// the program is, so that one look per run finds what earlier runs left,
// without reading a folder of thousands of files at every open and save.
void settleFolderBeforeWrite(const QString& folder);
// Forgets which folders were settled, as a new run starts knowing none.
void forgetSettledFolders();

// An open file (or socket), closed when this goes, however it goes.
class OpenFile
{
public:
    explicit OpenFile(int fd = -1)
        : m_fd(fd)
    {
    }
    ~OpenFile() { close(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    OpenFile(OpenFile&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }

    int fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void close() { reset(); }
    // Closes the file held and holds that one instead.
    void reset(int fd = -1);
    // The file, no longer closed by this.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The file at the path, opened and locked for this caller alone, where it is
// a plain file of this user that no one holds (a writer keeps the lock on
// its file until the file has its name or is gone); none otherwise, and also
// where the file system grants no lock at all, since nothing tells a file
// being written from one left behind there.
OpenFile claimLeftover(const QString& path);
// The temporary file or probe of this program's at the path (temporaryName,
// probeName), opened for this caller, where no one can still be writing it,
// whether the file system shares its locks with other computers or grants
// none: a plain file of this user that no one holds locked, and not one this
// process writes now, whose writer is known to be gone (a process of this
// computer that has ended, or that started after the writer the name tells,
// or a write of this process that is over) or that has not changed for
// longer than any write takes, by its folder's clock, whoever wrote it (a
// writer not known, on another computer or of a name without the writer's
// mark, or a process of the number the name tells that may have taken it
// since). None otherwise.
OpenFile claimAbandoned(const QString& path, FolderClock& clock);
// The file at the path, opened, where it is a plain file of this user that
// no one holds locked; also where the file system grants no lock at all.
OpenFile claimUnheld(const QString& path);
// Takes the lock of a file just made under a free name, for as long as it
// is open. False where another took the file first: a sweep that found it
// as it was made, and has it, or has removed it; the caller then makes
// another. Where the file system grants no lock, the file goes without one:
// no sweep can take it there either.
bool lockNewFile(int fd, const QByteArray& path);
// Whether the open file is the one the path names now.
bool stillNamed(int fd, const QByteArray& path);

// Writes bytes to the file until all are written; 0, or the system's error
// number (EIO where the system wrote nothing and said no error). A write
// refused for want of permission where the disk has no room left for the
// rest (FAT through FUSE answers a full disk so) gives ENOSPC: the file was
// made, so the place did let the user write.
int writeAllTo(int fd, const char* bytes, qint64 size);

// Flushes what was written to the open file to disk: 0, or the system's
// error number of a flush that failed. A file system that cannot flush (some
// FUSE ones) says so, and that is no failure of the file.
int flushToDisk(int fd);

// Whether a write to the path could make its new file now: the temporary
// file that the write makes (FileBeside) is made and removed at once.
// Tells a name the file system refuses from a folder that takes no file.
bool takesNewFileAt(const QString& path);

// Makes an empty file under that name only where nothing has that name, with
// the permission bits of `access` (where the file system keeps any), given
// the owner of a new file in its folder (ownerOfNewIn): 0, or the system's
// error number.
int makeNewFile(const QString& path, NewFileAccess access);
// The same, left open for reading and writing: the open file, or -1 with
// errno set.
int openNewFile(const QString& path, NewFileAccess access);

// Gives the file `from` the name `to` in its folder's file system, never
// replacing anything of that name: 0, or the system's error number (EEXIST
// when the name is taken). The file is flushed to disk first, so that a name
// holds it whole even after a power cut. Where the file system has neither a
// rename that may not replace nor hard links (FAT through FUSE), the name is
// reserved by making an empty file under it only where none is, and the file
// is renamed over that reservation while it is still the empty file made
// here: a crash in between leaves the reservation, empty, beside the whole
// file under its own name, and never part of a file under `to`.
int moveWithoutReplacing(const QString& from, const QString& to);

// A file being written beside its target, under a temporary name in the same
// folder (temporaryName), that takes the target's place once complete. It
// gets the target's permission bits, access list (none where it has none),
// extended attributes of the user's namespace (a desktop's tags, where a
// download came from: copyOwnAttributes), group and owner where the target
// exists, else those of `access` (what its folder's default access list
// gives, where it has one) and the owner and group of a new file in its
// folder (ownerOfNewIn); where the file system keeps no bits or refuses
// to change them, the file keeps those it was made with (never more than
// asked). Where the user may not give it the target's owner (only the
// system's administrator may give a file to another user), it stays the
// user's; where the user may not give it the target's group, the group it
// has is given no more than others have. Where the
// file system refuses the target's access list, the file goes without one,
// its group bits those the list gave the owning group (never its mask), so
// that no one gets more access than before; lostAccess() then names the
// users and groups the list let in, who have lost access. The file is
// locked, and known to this process as being written, while it lives, and
// its name tells its writer, so that no look takes it for a leftover
// (claimAbandoned). Its folder is settled before the first write there in a
// run (settleFolderBeforeWrite). A file that is not put in place is removed by discard();
// one left by a crash, or by an exception that passed (a test's stand-in for
// one), stays as a crash would leave it, for the next write to find.
class FileBeside
{
public:
    // The target is the file itself, not a link to it (linkedTarget).
    explicit FileBeside(QString target);
    ~FileBeside();
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    // Each step gives 0, or the system's error number of the call that failed.
    int create(NewFileAccess access);
    int write(const char* bytes, qint64 size);
    // Sets the disk writing what was written, without waiting for it.
    void startFlush();
    // Given its permission bits and owner, flushed to disk when asked, closed.
    int finish(bool flush);
    // Renamed into place: over the target, or only where nothing has its name.
    int place(bool replace);
    // Put in place by exchanging names with the target, the file `replaced`
    // shows, where the file system can: first renamed to tell that file
    // (temporaryName), then the target's name holds this file at once, and
    // path() the file it replaced, under a name that tells it is that file
    // (isExchangedOut), for the caller to keep. 0, or the system's error
    // number (EINVAL where the file system cannot, or the name cannot tell
    // the file; this file is then not in place, perhaps under its new name).
    int exchange(const struct stat& replaced);
    // The file replaces that one and has its owner, as far as the process
    // could give it (finish): a file of the process's own, or one the
    // administrator gave back.
    bool hasOwnerOf(const struct stat& replaced) const;
    // Closed and removed, unless it was put in place.
    void discard();

    int handle() const { return m_fd; }
    QString path() const { return m_path; }
    // The users and groups that the target's access list let in and this
    // file could not: "user b and group auditors"; empty when none.
    QString lostAccess() const { return m_lostAccess; }

private:
    // No longer known as being written here.
    void forget();
    // Known as in place where the step that was to put it there gave 0; the error.
    int placed(int error);

    QString m_target;
    QString m_path;
    int m_fd = -1;
    // The same open file, kept open with its lock until the end.
    int m_lockFd = -1;
    // The file as this process knows it while it is being written.
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_known = false;
    mode_t m_mode = 0;
    bool m_setMode = false;
    // The owner of the file it replaces, or of a new file in its folder
    // (ownerOfNewIn), and for a new file the group it is given.
    std::optional<uid_t> m_owner;
    std::optional<gid_t> m_group;
    bool m_placed = false;
    QString m_lostAccess;
};

// Writes the bytes as the whole of the file at the path (a link followed)
// through a FileBeside, flushed before it replaces anything: 0, or the
// system's error number of the step that failed; nothing is left behind then,
// and an earlier file of that name is unchanged. Users who lost access to it
// are told of (tellAccessLost).
int writeWholeFile(const QString& path, const QByteArray& bytes, NewFileAccess access = NewFileAccess::Usual);

// Gives the open file `to` the extended attributes of the user's namespace
// ("user.": a desktop's tags, the address a download came from) that the
// open file `from` has. A file system that keeps none, or refuses one,
// leaves the file without it: no reason to fail.
void copyOwnAttributes(int from, int to);

// Tells the user that the file written at the path could not keep its
// access list, and who lost access to it (FileBeside::lostAccess); nothing
// when no one did.
void tellAccessLost(const QString& path, const QString& who);

} // namespace platform
