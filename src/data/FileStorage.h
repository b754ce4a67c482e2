#pragma once

#include "platform/WholeFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

struct sqlite3;

// Storage of client files on disk, without any window: the checked copy that
// every save, Save As, New and backup goes through, the names of backup
// copies, the recent-file list over the registry-style store and the
// client-file name rules.
namespace FileStorage {

// The steps of a checked copy. A test hook may stop the copy at any of them;
// the target must survive every stop unchanged.
enum class CopyStep
{
    CreateTemporary,
    Backup,
    Check,
    Rename,
};
using CopyHook = std::function<bool(CopyStep)>; // false stops the copy at that step

enum class Replace
{
    Existing, // the copy replaces a file of that name
    Never, // a file of that name stays; the copy fails instead
};

// Copies the whole of one database into another in one blocking pass; the
// engine's result code (SQLITE_DONE when everything was copied).
int copyWhole(sqlite3* from, sqlite3* to);

// Why a file cannot be written at that path (a link judged by the place it
// leads to), as cheap facts tell before anything is written: 0 when none does, else the system's error number: a
// name longer than its folder takes (ENAMETOOLONG), the folder refusing
// new files (a read-only disk or share, no permission, no such folder),
// EACCES for a locked file there (isLocked) or one the user may not write,
// which no save replaces, or EPERM for another user's file in a folder where
// only its owner may replace it (the sticky bit). The write itself may
// still fail; its error number then says why.
int writeRefusal(const QString& path);

// Whether the error, met writing the file at that path, is its lock: the
// folder takes files, and the file is locked.
bool refusedAsLocked(int error, const QString& path);

// Makes the folder and every missing folder above it: 0, or the system's
// error number for the first that could not be made (EROFS, EACCES, ENOSPC,
// ENOTDIR where a file stands in the way, ...), and `refused` that folder's
// path: whyNotWritten of the two tells the folder that refused it. Each
// folder made is given the owner and group of a new entry in the folder
// above it (platform::ownerOfNewIn), where the program may give it away (the
// administrator's run in a user's home), as the user would have made it.
int makeFolder(const QString& folder, QString* refused = nullptr);

// Gives a file or folder that the user the program runs as has made the
// owner and group of a new entry in its folder (platform::ownerOfNewIn),
// where the program may give it away, as makeFolder gives each folder it
// makes: for what the framework writes for the program (its file dialog's
// own settings), which goes through none of the program's writes. Nothing
// for another user's entry, a link, or what is neither file nor folder.
void giveToOwnerOfItsFolder(const QString& path);

// Why no file can be made in the folder, the folder made where it is
// missing, in plain words (whyNotWritten); empty when a file can be made
// there, as cheap facts tell.
QString whyNoFileIn(const QString& folder);

// What a system error met writing the file at that path (a link: the file
// it leads to) means, in plain words: the name too long, the folder read-only or not the user's to write
// in, the disk full; the system's own text for any other. The cause is the
// one the facts show where an error stands for more than one: the file
// locked (refusedAsLocked), a file the user may not write, another user's
// file in a folder where only its owner may replace it, the name refused by
// a folder that takes other names (naming the characters FAT takes in no
// name, where the name holds any: "(a name there may hold no colon)", or the
// device name NTFS keeps before its first dot), or a disk with space but no
// room for another file.
QString whyNotWritten(int error, const QString& path);

// What a folder is looked at for: to make files in it, or to read what it holds.
enum class FolderUse
{
    Write,
    Read,
};

// Why no file can be made in the folder (or, for FolderUse::Read, nothing
// read in it) by what its path holds, in plain words: the first part of it,
// from the top, that is no folder (a link to a place that does not exist,
// "(a disk not mounted?)", a link to itself or through others back to
// itself, a link into a folder the user may not look in, told as a folder
// without permission is, to write in or to read, a link to a name too long,
// a link to a file, a file) or is not there;
// empty where every part is a folder. whyNotWritten tells it of every folder
// a write cannot reach (a file's, the backups', one that cannot be made),
// before any other cause, so each is told by its own cause in the same
// words.
QString whyNoFolder(const QString& folder, FolderUse use = FolderUse::Write);

// What a system error met reading the file or folder at that path means, in
// plain words, where the cause is a folder the user may not read or look
// into: the folder itself where it is one (its entries cannot be listed),
// the folder holding what cannot even be looked at (no search permission
// there); empty for any other error (a file's own permission among them),
// which the system's own text tells.
QString whyNotRead(int error, const QString& path);

// Why what is at the path cannot even be looked at, where the cause is a
// folder the user may not read or look into (whyNotRead); empty where it was
// looked at, or is not there.
QString whyNotLookedAt(const QString& path);

// The names of a folder's entries other than folders, read from the folder
// alone (no look at each entry): a folder may hold many files. `error`, where
// given, gets 0, or the system's error number for a folder that could not be
// read (the names read before it, if any, are returned).
QStringList namesIn(const QString& folder, int* error = nullptr);

// An account of why, as a sentence of its own: a capital first and a stop.
QString asSentence(const QString& why);

struct Backup;

// Copies a whole database into `target` (for a copy that may replace a file,
// the file a link of that name leads to): its pages are written as they are
// into a temporary file beside it (owner-only), checked (a whole database
// image, written whole; and, for a copy that may replace a file, the
// integrity of the database), flushed to disk when it may replace
// a file, given the replaced file's permissions (for a new file owner-only,
// or what its folder's default access list gives) where the file system
// keeps any, then renamed into place, never over a file where it may not
// replace one (platform::moveWithoutReplacing). The
// target changes only when the copy is complete; a target that cannot be written (writeRefusal) is refused before
// anything is written, and a locked target is never replaced. On false `why`
// says what went wrong, `failedAt` at which step and `refusedWith` the
// system's error number when the file system refused a step (0 for a failed
// check or a stop); no temporary file is left behind. With `keepReplaced`,
// a copy that replaces a file keeps that file, as it is before it is
// replaced, as a backup (Backup) where it holds anything, under a free
// backup name as writeBackup chooses it, whatever the file's mode, owner,
// names or disk; a backup that cannot be made does not stop the copy, and
// `keepReplaced` says why. The backups folder is settled before anything is
// replaced. A file with no other name, on the backups folder's disk, whose
// owner the new file has (the user's own, or another user's the
// administrator gives the new file back to), becomes the backup itself,
// without being read: the new file takes its name by an exchange, and a
// crash before it reaches the backups folder leaves it where the next look
// keeps it (removeStrayCopies); any other is copied.
bool checkedCopy(sqlite3* from,
    const QString& target,
    Replace replace,
    const CopyHook& hook,
    QString* why,
    CopyStep* failedAt = nullptr,
    int* refusedWith = nullptr,
    Backup* keepReplaced = nullptr);

// Whether the bytes begin as a database file does (at least its 100-byte
// header, with the engine's mark).
bool hasDatabaseHeader(const unsigned char* bytes, qint64 size);

// A file of the user's own whose owner may not write it is locked: the
// program never replaces it, although the folder would let a rename do so,
// and asks at its opening whether to unlock it. Another user's file that the
// user may not write is not locked: it is refused as such, and never
// replaced either. A file on a read-only disk or share is not locked: the
// place refuses every write.
bool isLocked(const QFileInfo& file);

// A write cut short (a crash, a power cut) leaves its temporary file beside
// its target (platform::temporaryName), perhaps holding the client's data,
// and, where the file system can only reserve a name, the target's name
// reserved as an empty file (platform::moveWithoutReplacing). Settles every
// such leftover in the target's folder, whatever its target: one that is
// the file a save replaced and exchanged out of its place, which a crash
// left under its temporary name (platform::isExchangedOut), is a backup by
// its mark: kept as that save's backup, in the backups folder
// (GetBackupsFolderPath), stamped with the time of its exchange, never
// removed, and never given a client file's name, whatever the folder holds
// under that name now (the client file renamed or moved since); any other
// that holds a whole database takes its target's name where that name is
// free or holds only what a crash left there (an empty file, a database cut
// short); any other is removed, as is one that is not whole. The empty probe a
// look at whether the folder takes a device name ("CON.XXXXXX....ambervale")
// left is removed as well. A temporary file or probe that anyone may still
// be writing, on this computer or another, with or without a lock
// (platform::claimAbandoned: its writer running, and it changed within a
// day by the folder's own clock), is never touched, nor anything but a
// plain file of this user's, nor any file not marked as the program's
// temporary file or probe (another program's ".NAME.XXXXXX", ".NAME.backup", ...).
// The target's folder is settled so at the program's first look there in a
// run (an open or a save of a file there), as every folder the program
// writes into is at its first write there, and again while it holds a
// leftover a later look may yet settle (platform::settleFolderBeforeWrite).
void removeStrayCopies(const QString& target);

// The same for a backups folder.
void settleBackupLeftovers(const QString& folder);

// Whether a name in a backups folder is that of a temporary file or a probe
// of this program's (never a backup).
bool isLeftoverName(const QString& fileName);

// Whether the file at the path is a database cut short: fewer pages than its
// header counts, or part of a page.
bool isCutShortDatabase(const QString& path);

// The same from a database file, opened read-only (File > New's copy of the
// template), keeping what it replaces as checkedCopy keeps it.
bool checkedCopyOfFile(const QString& source,
    const QString& target,
    Replace replace,
    const CopyHook& hook,
    QString* why,
    int* refusedWith = nullptr,
    Backup* keepReplaced = nullptr);

// Writes the bytes as the whole of the file at the path, as a document the
// program makes is written (a PDF, an export, a settings file): a link is
// followed to the file it names; a file that cannot be written, as cheap
// facts tell (writeRefusal), is refused before anything is written; else the
// bytes are written beside it, flushed and renamed over it. An existing file
// keeps its permission bits, a new one gets those of `access`. 0, or the
// system's error number, and then `why` says why in plain words
// (whyNotWritten); nothing is left behind and an earlier file of the name is
// unchanged.
int writeWhole(const QString& path,
    const QByteArray& bytes,
    QString* why,
    platform::NewFileAccess access = platform::NewFileAccess::Usual);

// --- Client-file names -----------------------------------------------------------------

// The name with ".kx8" added unless its last four characters, in any letter
// case, are ".kx8".
QString withClientExtension(const QString& path);

// The tab captions of the client's and the spouse's pages for a stored first name.
QString clientTabCaption(const QString& storedFirstName);
QString spouseTabCaption(const QString& storedFirstName);

// --- Backup copies --------------------------------------------------------------------

// The most bytes a backup's base takes, so that the whole name fits in the
// 255 bytes a name may have, and whole in the name of its temporary file:
// room is left for the time stamp ("_" and 19), the number of a later backup
// of the same second ("_" and up to 10) and what the temporary file's name
// adds (18, more than the ".kx8" a recovered copy gets).
constexpr int BackupBaseBytes = 255 - 20 - 11 - 18;

// The start of a backup's name: the client file's name (the defaults file's
// name with no client file) with every "." replaced by "_", cut after its
// last whole character within BackupBaseBytes bytes.
QString backupBaseName(const QString& clientFile);
// base + "_" + the local time as YYYY-MM-DD_HH_MM_SS.
QString backupName(const QString& base, const QDateTime& when);
// A path in the folder for that name that no file has taken: the name
// itself when the folder holds none of that name, else the name followed by
// "_" and a number above every one it holds ("_2", "_3", ...), so that the
// backups of one second sort in the order they were made.
QString freeBackupPath(const QString& folder, const QString& name);

// A backup a save keeps: the folder it goes in, the file it is named after
// (backupName of backupBaseName, at `when`) and, once made, where it is or
// why it is not. A backup is a file of its own, readable by its owner alone
// (mode 0600, no access list) unless its folder's default access list gives
// more (what it gives a new file, as to every file the program makes there),
// that no other name reaches, now or after a crash at any step, on every
// path: the owner of a new file in its folder, as every file the program
// makes in a folder is (platform::ownerOfNewIn), where the program may give
// it away, with the extended attributes of the file it holds; it
// never replaces another file, and nothing here deletes one but a backup
// made for a save that then failed, so the folder grows by one file per save
// and the state before any save can be gone back to.
struct Backup
{
    Backup() = default;
    Backup(QString folder_, QString clientFile_, QDateTime when_)
        : folder(std::move(folder_))
        , clientFile(std::move(clientFile_))
        , when(std::move(when_))
    {
    }

    QString folder;
    QString clientFile;
    QDateTime when;

    // The backup's path; empty when none was made.
    QString kept;
    // Why a backup due was not made, and the system's error number where
    // the file system refused it (0 for a failed check).
    QString why;
    int refusedWith = 0;
};

// Copies the working database into the folder under a new backup name, never
// over an existing file: the time-stamped name when no entry has it, else
// the free path above (only then is the folder read). It is the backup of a
// save that replaces no file; one that does keeps the file it replaces
// (checkedCopy). At the first backup in a run in
// the folder, what backups cut short left there is settled first
// (platform::settleFolderBeforeWrite): a backup written whole keeps its copy,
// and nothing partial stays. The path written, or empty with `why` set, and
// `refusedWith` the system's error number when the file system refused the
// folder or the copy (0 for a failed check or a stop); nothing is left
// behind then.
QString writeBackup(sqlite3* working,
    const QString& folder,
    const QString& clientFile,
    const QDateTime& when,
    const CopyHook& hook,
    QString* why,
    int* refusedWith = nullptr);

// --- Recent-file list -----------------------------------------------------------------

constexpr int RecentFilesKept = 5;

struct RecentFiles
{
    QStringList titles; // index 0 the newest
    QStringList paths; // plain absolute paths; two entries never share one

    // Puts the file first; false (and nothing changes) when its path is listed already.
    bool add(const QString& title, const QString& path);
    // Takes out the entry of that path when the title and the path are both
    // listed; false when nothing was removed.
    bool remove(const QString& title, const QString& path);
};

using StoredValue = std::function<QString(const QString& key)>;
using StoreValue = std::function<void(const QString& key, const QString& value)>;

// The list as stored under "Title0".."Title4" and "File0".."File4": the title
// trimmed and the path as stored (blanks at either end are part of a file's
// name), a trailing ".kx7" read as ".kx8", a slot skipped when its title is
// empty or holds "MRU" or its path is listed already.
RecentFiles readRecentFiles(const StoredValue& stored);
// Writes all five slots; the slots beyond the list get empty values.
void writeRecentFiles(const RecentFiles& list, const StoreValue& store);

// The registry-style store's key path of the list.
extern const QString RecentFilesKeyPath;

} // namespace FileStorage
