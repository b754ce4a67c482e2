#include "data/FileStorage.h"

#include "data/AppFolders.h"

#include "data/settings/SpreadsheetExport.h"
#include "data/storm/DBConnection.h"
#include "support/AccessLists.h"
#include "support/AdministratorsHome.h"
#include "support/EndedProcess.h"
#include "support/Fakes.h"
#include "support/FileCallFakes.h"
#include "support/FolderPermissionsHold.h"
#include "support/LockFault.h"
#include "support/LongNames.h"
#include "support/OldFile.h"
#include "support/OpensAs.h"
#include "support/OwnDisk.h"
#include "support/PlanImage.h"
#include "support/SharedGroup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

// Client-file storage without windows: names, backups, the recent-file list
// and the checked copy.

namespace {

using namespace FileStorage;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A small database in memory with a schema version and one table.
struct MemoryDb
{
    MemoryDb()
    {
        sqlite3_open(":memory:", &db);
        Storm::execDirect(db, QStringLiteral("PRAGMA user_version = 5"));
        Storm::execDirect(db, QStringLiteral("CREATE TABLE Plan (ID INTEGER PRIMARY KEY, Name TEXT)"));
        Storm::execDirect(db, QStringLiteral("INSERT INTO Plan (Name) VALUES ('new')"));
    }
    ~MemoryDb() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

QString nameIn(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QString name = Storm::queryScalar(db, QStringLiteral("SELECT Name FROM Plan")).toString();
    sqlite3_close(db);
    return name;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(ClientFileNames, TheExtensionIsAddedUnlessTheNameEndsInItInAnyCase)
{
    const struct
    {
        const char* typed;
        const char* used;
    } cases[] = {
        { "/f/PlanA", "/f/PlanA.kx8" },
        { "/f/PlanA.KX8", "/f/PlanA.KX8" },
        { "/f/PlanA.kx8", "/f/PlanA.kx8" },
        { "/f/PlanA.txt", "/f/PlanA.txt.kx8" },
        { "/f/abc", "/f/abc.kx8" },
        { "/f.kx8/x", "/f.kx8/x.kx8" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(withClientExtension(QString::fromLatin1(c.typed)), QString::fromLatin1(c.used)) << c.typed;
}

TEST(ClientFileNames, TabCaptionsNameThePersonOrFallBackToTheFixedTexts)
{
    const QString client57 = QString(26, ' ') + "Client" + QString(25, ' ');
    const QString spouse56 = QString(25, ' ') + "Spouse" + QString(25, ' ');
    ASSERT_EQ(client57.size(), 57);
    ASSERT_EQ(spouse56.size(), 56);
    EXPECT_EQ(clientTabCaption(""), client57);
    EXPECT_EQ(clientTabCaption("A"), client57);
    EXPECT_EQ(clientTabCaption(" A"), QString(25, ' ') + "A" + QString(25, ' '));
    EXPECT_EQ(clientTabCaption("Ann "), QString(25, ' ') + "Ann" + QString(25, ' '));
    EXPECT_EQ(spouseTabCaption("B"), spouse56);
    EXPECT_EQ(spouseTabCaption("Bo"), QString(5, ' ') + "Bo" + QString(5, ' '));
}

TEST(BackupNames, AreTheFileNameWithDotsAsUnderscoresAndTheLocalTime)
{
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
    const struct
    {
        const char* clientFile;
        const char* name;
    } cases[] = {
        { "/c/Lee.kx8", "Lee_kx8_2026-03-05_14_07_09" },
        { "/c/Lee.2026.kx8", "Lee_2026_kx8_2026-03-05_14_07_09" },
        { "", "defaults_kx8_2026-03-05_14_07_09" },
        // A one-character name is still the client's file.
        { "/c/A", "A_2026-03-05_14_07_09" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(backupName(backupBaseName(QString::fromLatin1(c.clientFile)), when), QString::fromLatin1(c.name))
            << c.clientFile;
}

// Backups of Lee.kx8 of one working database, all at 14:07:09 on 5 March
// 2026; the paths written.
QStringList backupsInOneSecond(const QString& folder, int count)
{
    MemoryDb working;
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
    QStringList made;
    for (int i = 0; i < count; ++i) {
        QString why;
        made << writeBackup(working.db, folder, "/c/Lee.kx8", when, nullptr, &why);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    }
    return made;
}

TEST(BackupNames, ATakenNameGetsTheNextNumberAndNoBackupIsOverwritten)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("Lee_kx8_2026-03-05_14_07_09");
    EXPECT_EQ(freeBackupPath(dir.path(), name), dir.filePath(name));
    touch(dir.filePath(name));
    EXPECT_EQ(freeBackupPath(dir.path(), name), dir.filePath(name + "_2"));
    touch(dir.filePath(name + "_2"));
    EXPECT_EQ(freeBackupPath(dir.path(), name), dir.filePath(name + "_3"));

    // Three backups within one second: three files, the first kept as it was.
    QTemporaryDir backups;
    const QStringList made = backupsInOneSecond(backups.path(), 3);
    EXPECT_EQ(filesIn(backups.path()), (QStringList { name, name + "_2", name + "_3" }));
    EXPECT_EQ(nameIn(made[0]), "new");
    EXPECT_FALSE(QFileInfo(made[0]).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
}

// Backups are never pruned: a file saved more than twenty times, in
// separate seconds and within one, keeps every backup, the first included,
// and the backups of other files and other names stay.
TEST(BackupNames, EveryBackupOfAFileIsKept)
{
    QTemporaryDir dir;
    for (const char* other :
        { "Lee_2026_kx8_2026-03-05_14_07_00", "defaults_kx8_2026-01-01_00_00_00", "Lee_kx8_notes.txt" })
        touch(dir.filePath(QString::fromLatin1(other)));
    MemoryDb working;
    QStringList made;
    for (int s = 0; s < 22; ++s) {
        QString why;
        made << writeBackup(
            working.db, dir.path(), "/c/Lee.kx8", QDateTime(QDate(2026, 3, 5), QTime(14, 7, s)), nullptr, &why);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    }
    // Two more in the last second take numbered names.
    made << backupsInOneSecond(dir.path(), 2);
    ASSERT_EQ(made.size(), 24);
    EXPECT_EQ(QFileInfo(made.first()).fileName(), "Lee_kx8_2026-03-05_14_07_00");
    EXPECT_EQ(QFileInfo(made.last()).fileName(), "Lee_kx8_2026-03-05_14_07_09_3");

    const QStringList left = filesIn(dir.path());
    for (const QString& path : made) {
        EXPECT_TRUE(left.contains(QFileInfo(path).fileName())) << path.toStdString();
        EXPECT_EQ(nameIn(path), "new") << path.toStdString();
    }
    EXPECT_EQ(left.size(), 24 + 3);
}

// Many backups within one second, as under a fixed clock: each takes a name
// of its own above the others, none is written over another, and all stay.
TEST(BackupNames, EveryBackupOfABusySecondIsKept)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("Lee_kx8_2026-03-05_14_07_09");
    for (int n = 3; n <= 21; ++n)
        touch(dir.filePath(name + "_" + QString::number(n)));
    EXPECT_EQ(freeBackupPath(dir.path(), name), dir.filePath(name + "_22"));
    // A number no later one can follow is passed over, not counted past.
    QTemporaryDir odd;
    touch(odd.filePath(name + "_2147483647"));
    EXPECT_EQ(freeBackupPath(odd.path(), name), odd.filePath(name));

    QTemporaryDir backups;
    const QStringList made = backupsInOneSecond(backups.path(), 25);
    ASSERT_EQ(made.size(), 25);
    EXPECT_EQ(made.last(), backups.filePath(name + "_25"));
    QStringList expected { name };
    for (int n = 2; n <= 25; ++n)
        expected << name + "_" + QString::number(n);
    QStringList left = filesIn(backups.path());
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// A backup cut short by a crash leaves its temporary copy of the client's
// data in the folder; the first backup of a run removes those of every
// client file and nothing else: a name of the earlier form, without the
// program's mark, is as likely another program's (rsync names a backup it is
// still copying in so), and stays.
TEST(BackupNames, LeftoversOfBackupsGoAtTheFirstBackupOfARunAndNeverCount)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    for (int s = 0; s < 20; ++s)
        touch(dir.filePath(backupName("Lee_kx8", QDateTime(QDate(2026, 3, 4), QTime(10, 0, s)))));
    const QStringList ours { ".Lee_kx8_2026-03-04_10_00_00.Ab12Cd.ambervale",
        ".Lee_kx8_2026-03-04_10_00_05_3.zZ9yX8.ambervale",
        ".Other_kx8_2026-03-04_10_00_00.Ab12Cd.ambervale" };
    const QStringList others { ".Lee_kx8_notes.Ab12Cd",
        ".Lee_kx8_2026-03-04_10_00_00.Ab12C",
        ".Lee_kx8_2026-03-04_10_00_00.Ab-2Cd",
        ".Lee.kx8.Ab12Cd",
        "Lee_kx8_2026-03-04_10_00_00.Ab12Cd",
        ".Lee_kx8_2026-03-04_10_00_00.Ab12Cd",
        ".Lee_kx8_2026-03-04_10_00_05_3.zZ9yX8",
        ".Other_kx8_2026-03-04_10_00_00.Ab12Cd" };
    // Left long ago: no writer can still be writing them.
    for (const QString& name : ours + others) {
        touch(dir.filePath(name));
        ASSERT_TRUE(testing_support::makeOld(dir.filePath(name)));
    }
    // A link of that form is not a copy of ours, nor is a folder.
    touch(elsewhere.filePath("target"));
    const QString link = ".Lee_kx8_2026-03-04_10_00_01.Ln12Ln";
    ASSERT_TRUE(QFile::link(elsewhere.filePath("target"), dir.filePath(link)));
    const QString folder = ".Lee_kx8_2026-03-04_10_00_02.Dir123";
    ASSERT_TRUE(QDir(dir.path()).mkdir(folder));

    MemoryDb working;
    QString why;
    const QString made
        = writeBackup(working.db, dir.path(), "/c/Lee.kx8", QDateTime(QDate(2026, 3, 5), QTime(9, 0)), nullptr, &why);
    ASSERT_FALSE(made.isEmpty()) << why.toStdString();

    const QStringList left = filesIn(dir.path());
    for (const QString& name : ours)
        EXPECT_FALSE(left.contains(name)) << name.toStdString();
    for (const QString& name : others + QStringList { link })
        EXPECT_TRUE(left.contains(name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(folder)).isDir());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("target")));
    // Every backup stays: the twenty before and the new one.
    const QStringList backups = left.filter(QRegularExpression("^Lee_kx8_\\d{4}-\\d\\d-\\d\\d_\\d\\d_\\d\\d_\\d\\d$"));
    EXPECT_EQ(backups.size(), 21);
    EXPECT_TRUE(backups.contains(QFileInfo(made).fileName()));
    EXPECT_TRUE(backups.contains("Lee_kx8_2026-03-04_10_00_00"));
}

TEST(BackupNames, AFolderThatCannotBeMadeIsReported)
{
    QTemporaryDir dir;
    touch(dir.filePath("Backups"));
    MemoryDb working;
    QString why;
    EXPECT_TRUE(
        writeBackup(working.db, dir.filePath("Backups"), "", QDateTime::currentDateTime(), nullptr, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}

// The stored saved of the list, as the registry-style store holds them.
FileStorage::RecentFiles read(const QMap<QString, QString>& saved)
{
    return readRecentFiles([&saved](const QString& key) { return saved.value(key); });
}

TEST(RecentFileList, LoadingTrimsRewritesOldExtensionsAndSkipsUnusableSlots)
{
    const struct
    {
        const char* what;
        QMap<QString, QString> saved;
        QStringList titles;
        QStringList paths;
    } cases[] = {
        { "titles trimmed, paths as stored",
            { { "Title0", " A.kx8 " }, { "File0", "/c/sp;a=b /A.kx8 " } },
            { "A.kx8" },
            { "/c/sp;a=b /A.kx8 " } },
        { "older extension at the end only",
            { { "Title0", "B.KX7" }, { "File0", "/kx7/B.kx7" } },
            { "B.kx8" },
            { "/kx7/B.kx8" } },
        { "empty title is a free slot",
            { { "Title0", "" }, { "File0", "/c/A.kx8" }, { "Title1", "B.kx8" }, { "File1", "/c/B.kx8" } },
            { "B.kx8" },
            { "/c/B.kx8" } },
        { "MRU titles skipped", { { "Title0", "Old mru entry" }, { "File0", "/c/A.kx8" } }, {}, {} },
        { "the lowest slot of a path wins",
            { { "Title0", "A.kx8" }, { "File0", "/c/A.kx8" }, { "Title1", "A2.kx8" }, { "File1", "/c/A.kx8" } },
            { "A.kx8" },
            { "/c/A.kx8" } },
        { "paths compare exactly",
            { { "Title0", "A.kx8" }, { "File0", "/c/A.kx8" }, { "Title1", "a.kx8" }, { "File1", "/c/a.kx8" } },
            { "A.kx8", "a.kx8" },
            { "/c/A.kx8", "/c/a.kx8" } },
        { "shell characters stay as they are",
            { { "Title0", "Lee & Co.kx8" }, { "File0", "/c/My Files/Lee & Co.kx8" } },
            { "Lee & Co.kx8" },
            { "/c/My Files/Lee & Co.kx8" } },
    };
    for (const auto& c : cases) {
        const RecentFiles list = read(c.saved);
        EXPECT_EQ(list.titles, c.titles) << c.what;
        EXPECT_EQ(list.paths, c.paths) << c.what;
    }
}

TEST(RecentFileList, AddingPutsNewFilesFirstKeepsFiveAndLeavesAListedFileWhereItIs)
{
    RecentFiles list;
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(list.add(QStringLiteral("F%1.kx8").arg(i), QStringLiteral("/c/F%1.kx8").arg(i)));
    EXPECT_FALSE(list.add("F1.kx8", "/c/F1.kx8"));
    EXPECT_EQ(list.titles, (QStringList { "F5.kx8", "F4.kx8", "F3.kx8", "F2.kx8", "F1.kx8" }));
    EXPECT_TRUE(list.add("F6.kx8", "/c/F6.kx8"));
    EXPECT_EQ(list.paths, (QStringList { "/c/F6.kx8", "/c/F5.kx8", "/c/F4.kx8", "/c/F3.kx8", "/c/F2.kx8" }));
}

TEST(RecentFileList, RemovingTakesTheEntryOfThePathAndKeepsTitlesBesideTheirPaths)
{
    RecentFiles list;
    list.add("Plan.kx8", "/b/Plan.kx8");
    list.add("Plan.kx8", "/a/Plan.kx8");
    list.add("Other.kx8", "/a/Other.kx8");
    EXPECT_FALSE(list.remove("Gone.kx8", "/b/Plan.kx8"));
    EXPECT_TRUE(list.remove("Plan.kx8", "/b/Plan.kx8"));
    EXPECT_EQ(list.titles, (QStringList { "Other.kx8", "Plan.kx8" }));
    EXPECT_EQ(list.paths, (QStringList { "/a/Other.kx8", "/a/Plan.kx8" }));

    // Storing writes every slot, the unused ones empty.
    QMap<QString, QString> stored { { "Title4", "stale" }, { "File4", "/stale" } };
    writeRecentFiles(list, [&stored](const QString& k, const QString& v) { stored[k] = v; });
    EXPECT_EQ(stored.value("Title1"), "Plan.kx8");
    EXPECT_EQ(stored.value("File1"), "/a/Plan.kx8");
    for (const char* key : { "Title2", "File2", "Title4", "File4" })
        EXPECT_EQ(stored.value(QString::fromLatin1(key)), QString()) << key;
    EXPECT_EQ(read(stored).paths, list.paths);
}

TEST(CheckedCopy, AStopAtAnyStepLeavesTheTargetByteForByteAndNoTemporaryFile)
{
    QTemporaryDir dir;
    MemoryDb working;
    const QString target = dir.filePath("Lee.kx8");
    ASSERT_TRUE(checkedCopy(working.db, target, Replace::Existing, nullptr, nullptr));
    Storm::execDirect(working.db, QStringLiteral("UPDATE Plan SET Name = 'changed'"));
    const QByteArray before = bytesOf(target);
    for (const CopyStep stop : { CopyStep::CreateTemporary, CopyStep::Backup, CopyStep::Check, CopyStep::Rename }) {
        QString why;
        CopyStep failedAt = CopyStep::Rename;
        EXPECT_FALSE(checkedCopy(
            working.db, target, Replace::Existing, [stop](CopyStep s) { return s != stop; }, &why, &failedAt));
        EXPECT_EQ(failedAt, stop);
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(bytesOf(target), before);
        EXPECT_EQ(filesIn(dir.path()), QStringList { "Lee.kx8" });
    }
    ASSERT_TRUE(checkedCopy(working.db, target, Replace::Existing, nullptr, nullptr));
    EXPECT_EQ(nameIn(target), "changed");
    EXPECT_FALSE(QFileInfo(target).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
}

TEST(CheckedCopy, NeverReplacingKeepsAnExistingFileAndAMissingSourceIsSaid)
{
    QTemporaryDir dir;
    MemoryDb working;
    const QString target = dir.filePath("taken");
    touch(target);
    QString why;
    EXPECT_FALSE(checkedCopy(working.db, target, Replace::Never, nullptr, &why));
    EXPECT_EQ(bytesOf(target), "x");
    EXPECT_EQ(filesIn(dir.path()), QStringList { "taken" });

    EXPECT_FALSE(
        checkedCopyOfFile(dir.filePath("missing.kx8"), dir.filePath("new.kx8"), Replace::Existing, nullptr, &why));
    EXPECT_TRUE(why.contains("missing.kx8"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new.kx8")));
}

// Save As and New replace a file as a save does: never a locked one, with
// the replaced file's permissions, clearing copies a cut-short save left.
TEST(CheckedCopy, AReplacedFileKeepsItsModeALockedOneIsKeptAndStrayCopiesGo)
{
    QTemporaryDir dir;
    MemoryDb working;
    const QString target = dir.filePath("Lee.kx8");
    touch(target);
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    QString why;
    EXPECT_FALSE(checkedCopy(working.db, target, Replace::Existing, nullptr, &why));
    EXPECT_EQ(why, "the file \"Lee.kx8\" is locked, so it cannot be saved");
    EXPECT_EQ(bytesOf(target), "x");

    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(target, shared));
    // Only the program's own temporary files are its stray copies.
    for (const char* name : { ".Lee.kx8.AbC123.ambervale", ".Lee.kx8.AbC123", ".Other.kx8.AbC123" }) {
        touch(dir.filePath(name));
        ASSERT_TRUE(testing_support::makeOld(dir.filePath(name)));
    }
    ASSERT_TRUE(checkedCopy(working.db, target, Replace::Existing, nullptr, &why)) << why.toStdString();
    EXPECT_EQ(nameIn(target), "new");
    EXPECT_EQ(QFileInfo(target).permissions() & 0x7077, shared & 0x7077);
    EXPECT_EQ(filesIn(dir.path()), (QStringList { ".Lee.kx8.AbC123", ".Other.kx8.AbC123", "Lee.kx8" }));
}

// A working database of many pages, so that a crash can fall within the
// writing of a copy of it; `image` holds the bytes a copy of it has.
struct ManyPagesDb : MemoryDb
{
    ManyPagesDb()
    {
        Storm::execDirect(db,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                           "INSERT INTO Plan (Name) SELECT hex(randomblob(500)) FROM n"));
        sqlite3_int64 size = 0;
        unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
        image = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
        sqlite3_free(bytes);
    }
    QByteArray image;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Backups where the file system has no rename that may not replace: FAT
// through FUSE, without hard links too, and a share with links. The program
// is killed at each call that changes the folder in turn until a backup is
// made whole: under the backup's name there is never part of a backup, only
// nothing, an empty reservation or the whole backup; and the next run's
// first look keeps a whole copy the crash left, under the backup's name,
// and leaves nothing else, even where that look is itself killed at any of
// its own steps first.
TEST(CopyFallback, ACrashAtAnyStepLeavesNoPartOfABackupUnderItsNameAndTheWholeCopyIsKept)
{
    ManyPagesDb working;
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
    const QString name = QStringLiteral("Lee_kx8_2026-03-05_14_07_09");
    const QString later = QStringLiteral("Lee_kx8_2026-03-05_15_00_00");
    testing_support::RefusingFileCalls linksOnly;
    linksOnly.renameNoReplaceRefusal = EINVAL;
    const struct
    {
        const char* kind;
        testing_support::RefusingFileCalls disk;
    } disks[] = {
        { "FAT through FUSE", *testing_support::RefusingFileCalls::fatThroughFuse() },
        { "hard links alone", linksOnly },
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.kind);
        bool finished = false;
        int keptWhole = 0;
        for (int step = 0; !finished && step < 1000; ++step) {
            SCOPED_TRACE(step);
            QTemporaryDir dir;
            const QString backups = dir.filePath("Backups");
            QString why;
            try {
                const testing_support::FileCallsInPlace calls(testing_support::CrashingFileCalls::on(disk.disk, step));
                finished = !writeBackup(working.db, backups, "/c/Lee.kx8", when, nullptr, &why).isEmpty();
                ASSERT_TRUE(finished) << why.toStdString();
            } catch (const testing_support::Crash&) {
            }
            bool whole = false;
            for (const QString& entry : filesIn(backups)) {
                const QByteArray bytes = bytesOf(QDir(backups).filePath(entry));
                whole |= bytes == working.image;
                if (platform::stemOfTemporary(entry))
                    continue;
                ASSERT_EQ(entry, name);
                EXPECT_TRUE(bytes.isEmpty() || bytes == working.image) << "part of a backup under its name";
            }
            keptWhole += whole;
            // The next run's look, killed at each of its steps, then whole.
            for (int lookStep = 0;; ++lookStep) {
                SCOPED_TRACE(lookStep);
                try {
                    const testing_support::FileCallsInPlace calls(
                        testing_support::CrashingFileCalls::on(disk.disk, lookStep));
                    settleBackupLeftovers(backups);
                    break;
                } catch (const testing_support::Crash&) {
                }
                bool stillWhole = false;
                for (const QString& entry : filesIn(backups))
                    stillWhole |= bytesOf(QDir(backups).filePath(entry)) == working.image;
                ASSERT_EQ(stillWhole, whole) << "the look lost the whole copy";
            }
            {
                const testing_support::FileCallsInPlace calls(
                    std::make_shared<testing_support::RefusingFileCalls>(disk.disk));
                ASSERT_FALSE(writeBackup(
                    working.db, backups, "/c/Lee.kx8", QDateTime(QDate(2026, 3, 5), QTime(15, 0)), nullptr, &why)
                                 .isEmpty())
                    << why.toStdString();
            }
            EXPECT_EQ(filesIn(backups), whole ? QStringList({ name, later }) : QStringList { later });
            if (whole) {
                EXPECT_EQ(bytesOf(QDir(backups).filePath(name)), working.image);
            }
        }
        EXPECT_TRUE(finished);
        EXPECT_GT(keptWhole, 1);
    }
}

// A crash leaves the temporary files of its writes wherever the program
// writes: here a Save As to a new name killed within its writing on FAT
// where no lock is granted, and one killed once its copy was whole. The next
// save in the folder settles them, whatever file they were for, whether the
// file system grants locks or not: a whole client file whose name is free
// takes it, anything else goes. A file being written stays, as does one
// whose writer is not known until it has not changed for longer than any
// write takes, anything merely named alike, and anything not a plain file.
TEST(Leftovers, ASaveSettlesTheLeftoversOfEveryNameInItsFolder)
{
    QTemporaryDir dir;
    ManyPagesDb working;
    const auto at = [&dir](const QString& name) { return dir.filePath(name); };
    QString why;
    {
        testing_support::LockFault noLocks(testing_support::LockFault::NoLocks);
        const testing_support::FileCallsInPlace calls(testing_support::CrashingFileCalls::onFatAt(3));
        EXPECT_THROW(checkedCopy(working.db, at("F12.kx8"), Replace::Existing, nullptr, &why), testing_support::Crash);
    }
    ASSERT_EQ(filesIn(dir.path()).filter(QRegularExpression("^\\.F12\\.kx8\\.")).size(), 1);
    const auto crashAtRename = [](CopyStep step) {
        if (step == CopyStep::Rename)
            throw testing_support::Crash();
        return true;
    };
    // The next save there settles what the first left.
    EXPECT_THROW(checkedCopy(working.db, at("N7.kx8"), Replace::Existing, crashAtRename, &why), testing_support::Crash);
    ASSERT_EQ(filesIn(dir.path()).filter(QRegularExpression("^\\.F12\\.kx8\\.")).size(), 0);
    const QStringList n7 = filesIn(dir.path()).filter(QRegularExpression("^\\.N7\\.kx8\\..*\\.ambervale$"));
    ASSERT_EQ(n7.size(), 1);
    writeFile(at("Lee.kx8"), "the file as saved before");
    writeFile(at(".Lee.kx8.Ab12Cd.ambervale"), working.image);
    writeFile(at(".Plan.pdf.Zz9Yy8.ambervale"), "%PDF-1.4");
    const QStringList others { ".N7.kx8.Wwf6jj",
        ".N7.kx8.Wwf6jj.ambervale.bak",
        "N7.kx8.Wwf6jj.ambervale",
        ".N7.kx8.Wwf6j.ambervale",
        ".N7.kx8.Wwf-jj.ambervale" };
    for (const QString& name : others) {
        writeFile(at(name), working.image);
        ASSERT_TRUE(testing_support::makeOld(at(name)));
    }
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath("whole"), working.image);
    ASSERT_TRUE(QDir(dir.path()).mkdir(".N9.kx8.Dir123.ambervale"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("whole"), at(".N10.kx8.Ln12Ln.ambervale")));
    ASSERT_TRUE(testing_support::makeOld(at(".N10.kx8.Ln12Ln.ambervale")));
    QStringList expected = filesIn(dir.path());
    expected.removeOne(n7.front());
    expected << "N7.kx8";
    // A file being written now, by this run.
    platform::FileBeside busy(at("Busy.kx8"));
    QString busyName;
    {
        // Where no lock is granted, the crash's whole copy takes its name as
        // where locks are, at the next write there; the leftovers whose
        // writers are not known are still new, and stay.
        testing_support::LockFault noLocks(testing_support::LockFault::NoLocks);
        ASSERT_EQ(busy.create(platform::NewFileAccess::OwnerOnly), 0);
        busyName = QFileInfo(busy.path()).fileName();
        expected << busyName;
        expected.sort();
        EXPECT_EQ(filesIn(dir.path()), expected);
        EXPECT_EQ(bytesOf(at("N7.kx8")), working.image);
        removeStrayCopies(at("Lee.kx8"));
        EXPECT_EQ(filesIn(dir.path()), expected);
    }

    ASSERT_TRUE(testing_support::makeOld(at(".Lee.kx8.Ab12Cd.ambervale")));
    ASSERT_TRUE(testing_support::makeOld(at(".Plan.pdf.Zz9Yy8.ambervale")));
    ASSERT_TRUE(checkedCopy(working.db, at("Lee.kx8"), Replace::Existing, nullptr, &why)) << why.toStdString();
    expected = others + QStringList { "Lee.kx8", "N7.kx8", ".N10.kx8.Ln12Ln.ambervale", busyName };
    expected.sort();
    QStringList left = filesIn(dir.path());
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(bytesOf(at("N7.kx8")), working.image);
    EXPECT_EQ(nameIn(at("Lee.kx8")), "new");
    EXPECT_TRUE(QFileInfo(at(".N9.kx8.Dir123.ambervale")).isDir());
    EXPECT_EQ(bytesOf(elsewhere.filePath("whole")), working.image);
    busy.discard();
}

// A temporary file of the program's that another process is writing while
// it holds no lock (a program on another computer through a share, or one
// whose locks this computer does not see) is never taken for a leftover: not
// at an open, a save or a backup, where locks are granted or not. Once its
// writer is known to be gone (a process of this computer that has ended) it
// is settled at the next look, on a disk without locks as on any other; one
// whose writer is not known waits until it has not changed for longer than
// any write takes.
TEST(Leftovers, ATemporaryFileAnotherProcessIsWritingStaysUntilItsWriterIsGone)
{
    const QString system = platform::writerMark(0).chopped(1);
    if (system.isEmpty())
        GTEST_SKIP() << "the system tells no number of its boot";
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    ManyPagesDb working;
    const auto at = [&dir](const QString& name) { return dir.filePath(name); };
    const QString target = at("Lee.kx8");
    QString why;
    ASSERT_TRUE(checkedCopy(working.db, target, Replace::Existing, nullptr, &why)) << why.toStdString();
    writeFile(elsewhere.filePath("image"), working.image);

    // The second process writes a temporary file of this very client file,
    // unlocked, and keeps it open; its name tells its writer.
    const QString start = QStringLiteral(".Lee.kx8.Ab12Cd.");
    QProcess writer;
    writer.start(QStringLiteral("sh"),
        { QStringLiteral("-c"),
            QStringLiteral("exec 3>\"$1$$.ambervale\"; cat \"$2\" >&3; echo written; exec sleep 600"),
            QStringLiteral("sh"),
            at(start + system),
            elsewhere.filePath("image") });
    ASSERT_TRUE(writer.waitForStarted(60000));
    QByteArray said;
    while (!said.contains("written") && writer.waitForReadyRead(60000))
        said += writer.readAllStandardOutput();
    ASSERT_TRUE(said.contains("written"));
    const QString theirs = start + system + QString::number(writer.processId()) + QStringLiteral(".ambervale");
    // Another computer's, and one whose writer the name does not tell.
    const QString otherComputer
        = QStringLiteral(".Lee.kx8.Ef56Gh.") + (system == "zzzzzz-" ? "yyyyyy-" : "zzzzzz-") + "4242.ambervale";
    const QString notKnown = QStringLiteral(".Lee.kx8.Cd34Ef.ambervale");
    writeFile(at(otherComputer), working.image);
    writeFile(at(notKnown), working.image);
    const QStringList beingWritten { theirs, otherComputer, notKnown };

    for (const bool locks : { true, false }) {
        SCOPED_TRACE(locks ? "locks granted" : "no locks");
        std::optional<testing_support::LockFault> noLocks;
        if (!locks)
            noLocks.emplace(testing_support::LockFault::NoLocks);
        removeStrayCopies(target);
        ASSERT_TRUE(checkedCopy(working.db, target, Replace::Existing, nullptr, &why)) << why.toStdString();
        ASSERT_FALSE(writeBackup(working.db, dir.path(), target, QDateTime::currentDateTime(), nullptr, &why).isEmpty())
            << why.toStdString();
        settleBackupLeftovers(dir.path());
        for (const QString& name : beingWritten)
            EXPECT_EQ(bytesOf(at(name)), working.image) << name.toStdString();
    }

    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(60000));
    testing_support::LockFault noLocks(testing_support::LockFault::NoLocks);
    removeStrayCopies(target);
    EXPECT_FALSE(QFileInfo::exists(at(theirs)));
    EXPECT_TRUE(QFileInfo::exists(at(otherComputer)));
    EXPECT_TRUE(QFileInfo::exists(at(notKnown)));
    ASSERT_TRUE(testing_support::makeOld(at(otherComputer)));
    ASSERT_TRUE(testing_support::makeOld(at(notKnown)));
    removeStrayCopies(target);
    EXPECT_TRUE(filesIn(dir.path()).filter(QRegularExpression("ambervale$")).isEmpty())
        << filesIn(dir.path()).join(' ').toStdString();
    EXPECT_EQ(nameIn(target), "new");
}

// A crash where the file system can only reserve a name (FAT through FUSE)
// can leave a client file or a backup empty with its whole copy beside it:
// the next look gives the copy back, where locks fail as where they work.
TEST(Leftovers, AnEmptyFileBesideItsWholeCopyIsGivenBackWithOrWithoutLocks)
{
    ManyPagesDb working;
    const qint64 ended = testing_support::endedProcess();
    ASSERT_GT(ended, 0);
    for (const bool locks : { true, false }) {
        for (const char* name : { "Lee.kx8", "Lee_kx8_2026-03-04_10_00_00" }) {
            SCOPED_TRACE(std::string(name) + (locks ? ", locks granted" : ", no locks"));
            QTemporaryDir dir;
            writeFile(dir.filePath(name), QByteArray());
            const QString copy = platform::temporaryName(name, QStringLiteral("Ab12Cd"), platform::writerMark(ended));
            writeFile(dir.filePath(copy), working.image);
            // One whose writer is not known, left long ago, beside an empty file of its own.
            const QString other = QStringLiteral("Other_") + name;
            writeFile(dir.filePath(other), QByteArray());
            writeFile(dir.filePath(platform::temporaryName(other, QStringLiteral("Cd34Ef"), QString())), working.image);
            ASSERT_TRUE(testing_support::makeOld(dir.filePath(platform::temporaryName(other, "Cd34Ef", QString()))));
            std::optional<testing_support::LockFault> noLocks;
            if (!locks)
                noLocks.emplace(testing_support::LockFault::NoLocks);
            if (QString(name).endsWith(".kx8"))
                removeStrayCopies(dir.filePath(name));
            else
                settleBackupLeftovers(dir.path());
            EXPECT_EQ(filesIn(dir.path()), (QStringList { QString::fromLatin1(name), other }));
            EXPECT_EQ(bytesOf(dir.filePath(name)), working.image);
            EXPECT_EQ(bytesOf(dir.filePath(other)), working.image);
        }
    }
}

// The facts of the file at the path, a link followed.
struct stat factsOf(const QString& path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// A group of the user's own other than the one the user's new files get;
// none where the user has no other.
std::optional<gid_t> anotherGroupOfTheUser()
{
    std::vector<gid_t> groups(std::size_t(::getgroups(0, nullptr)) + 1);
    groups.resize(std::size_t(std::max(0, ::getgroups(int(groups.size()), groups.data()))));
    for (const gid_t group : groups)
        if (group != ::getegid())
            return group;
    // Any group is the superuser's to give.
    if (::geteuid() == 0)
        return ::getegid() + 1;
    return std::nullopt;
}

// A file saved over keeps its group, as it keeps its mode: a client file
// saved, and a document (a PDF, an export) written over. Where the user may
// not give it that group, the save goes on, and the group the new file has
// gets no more than everyone else.
TEST(CheckedCopy, AFileSavedOverKeepsItsGroup)
{
    const std::optional<gid_t> shared = anotherGroupOfTheUser();
    if (!shared)
        GTEST_SKIP() << "the user has no second group";
    QTemporaryDir dir;
    MemoryDb working;
    const QString file = dir.filePath("Shared.kx8");
    const auto statOf = [&file] { return factsOf(file); };
    const struct
    {
        const char* what;
        bool document;
        mode_t mode;
        bool refused;
        mode_t modeAfter;
    } cases[] = {
        { "a client file", false, 0640, false, 0640 },
        { "a document", true, 0664, false, 0664 },
        { "a client file, the group refused", false, 0640, true, 0600 },
        { "a document, the group refused", true, 0664, true, 0644 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file, "earlier");
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), uid_t(-1), *shared), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        auto calls = std::make_shared<testing_support::RefusingFileCalls>();
        calls->chownRefusal = c.refused ? EPERM : 0;
        const testing_support::FileCallsInPlace inPlace(calls);
        QString why;
        if (c.document)
            ASSERT_EQ(writeWhole(file, "a document", &why), 0) << why.toStdString();
        else
            ASSERT_TRUE(checkedCopy(working.db, file, Replace::Existing, nullptr, &why)) << why.toStdString();
        EXPECT_EQ(statOf().st_gid == *shared, !c.refused);
        EXPECT_EQ(statOf().st_mode & 0777, c.modeAfter);
    }
}

// A disk as the program sees it when it runs as another user than the
// owner of the file it saves over: as the system's administrator (sudo),
// who may give a file to another user, or as a member of a shared group,
// who may not. Every file the program makes in the folder shows that user
// as its owner until it is given away; `given` holds the files given to
// another while they had a temporary name.
class RunAsAnotherUser : public testing_support::RefusingFileCalls
{
public:
    QString folder;
    QString file;
    uid_t runner = 0;
    bool mayGiveAway = false;
    std::set<std::pair<dev_t, ino_t>> given;

    int fstat(int fd, struct stat* st) override
    {
        const int result = RefusingFileCalls::fstat(fd, st);
        const QString path = pathOf(fd);
        if (result == 0 && QFileInfo(path).absolutePath() == folder && path != file
            && given.count({ st->st_dev, st->st_ino }) == 0)
            st->st_uid = runner;
        return result;
    }
    int fchown(int fd, uid_t user, gid_t group) override
    {
        if (user == uid_t(-1))
            return RefusingFileCalls::fchown(fd, user, group);
        // Only ever given to the owner of the file saved over.
        struct stat owned
        {
        };
        struct stat st
        {
        };
        if (!mayGiveAway || ::stat(QFile::encodeName(file).constData(), &owned) != 0 || owned.st_uid != user
            || ::fstat(fd, &st) != 0)
            return fail(EPERM);
        if (pathOf(fd) != file)
            given.insert({ st.st_dev, st.st_ino });
        return group == gid_t(-1) ? 0 : RefusingFileCalls::fchown(fd, uid_t(-1), group);
    }
};

// A file saved over keeps its owner where the program may give it away, as
// it keeps its mode and group: the administrator's save of another user's
// client file or document leaves it that user's. A group member saving
// another member's file may not: the file becomes the member's, and keeps
// the group and the group's access, with nothing to tell.
TEST(CheckedCopy, AFileSavedOverKeepsItsOwnerWhereTheProgramMayGiveIt)
{
    QTemporaryDir dir;
    MemoryDb working;
    const QString file = dir.filePath("Lee.kx8");
    const gid_t group = anotherGroupOfTheUser().value_or(::getegid());
    const struct
    {
        const char* what;
        bool document;
        bool administrator;
        mode_t mode;
    } cases[] = {
        { "the administrator, a client file", false, true, 0600 },
        { "the administrator, a document", true, true, 0644 },
        { "a group member, a client file", false, false, 0660 },
        { "a group member, a document", true, false, 0664 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::SeamGuard seams;
        writeFile(file, "earlier");
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        auto disk = std::make_shared<RunAsAnotherUser>();
        disk->folder = QFileInfo(dir.path()).canonicalFilePath();
        disk->file = QFileInfo(file).canonicalFilePath();
        disk->runner = ::geteuid() + 1000;
        disk->mayGiveAway = c.administrator;
        const testing_support::FileCallsInPlace calls(disk);
        QString why;
        if (c.document)
            ASSERT_EQ(writeWhole(file, "a document", &why), 0) << why.toStdString();
        else
            ASSERT_TRUE(checkedCopy(working.db, file, Replace::Existing, nullptr, &why)) << why.toStdString();
        const struct stat after = factsOf(file);
        EXPECT_EQ(disk->given.count({ after.st_dev, after.st_ino }), c.administrator ? 1u : 0u);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(after.st_mode & 0777, c.mode);
        EXPECT_EQ(bytesOf(file).startsWith("SQLite format 3"), !c.document);
        EXPECT_TRUE(seams.presenter->shown.empty());
    }
}

// Run by the system's administrator, a save over another user's file gives
// it back to its owner, with its group and mode: a client file and a document.
TEST(CheckedCopy, TheAdministratorsSaveOfAnotherUsersFileLeavesItTheirs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the system's administrator can give a file to another user";
    QTemporaryDir dir;
    MemoryDb working;
    const QString file = dir.filePath("Lee.kx8");
    const uid_t owner = 4242;
    const gid_t group = 4343;
    for (const bool document : { false, true }) {
        SCOPED_TRACE(document ? "a document" : "a client file");
        writeFile(file, "earlier");
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), owner, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
        QString why;
        if (document)
            ASSERT_EQ(writeWhole(file, "a document", &why), 0) << why.toStdString();
        else
            ASSERT_TRUE(checkedCopy(working.db, file, Replace::Existing, nullptr, &why)) << why.toStdString();
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(bytesOf(file).startsWith("SQLite format 3"), !document);
    }
}

// What backups cut short left in the backups folder, whatever client file
// they were of, as the first backup of a run finds it: a backup written
// whole takes its name where that name is free or holds only what a crash
// left there (an empty reservation, or part of the backup as an earlier
// form of the copy wrote it); a backup the name holds already, or a file of
// the user's there, stays as it is; a leftover not whole goes.
TEST(Leftovers, TheFirstBackupOfARunKeepsEveryWholeBackupAndNothingPartial)
{
    QTemporaryDir dir;
    ManyPagesDb working;
    const QByteArray& whole = working.image;
    const auto at = [&dir](const QString& name) { return dir.filePath(name); };
    const QString stamp = QStringLiteral("_kx8_2026-03-04_10_00_00");
    writeFile(at(".N4" + stamp + ".AbCdEf.ambervale"), whole);
    writeFile(at(".N5" + stamp + ".AbCdEf.ambervale"), whole.left(whole.size() / 3));
    writeFile(at("N6" + stamp), QByteArray());
    writeFile(at(".N6" + stamp + ".Ab12Cd.ambervale"), whole);
    writeFile(at("N8" + stamp), whole.left(whole.size() / 2));
    writeFile(at(".N8" + stamp + ".Ab12Cd.ambervale"), whole);
    writeFile(at("N9" + stamp), whole);
    writeFile(at(".N9" + stamp + ".Xy12Zz.ambervale"), whole);
    writeFile(at("Own" + stamp), "the user's");
    writeFile(at(".Own" + stamp + ".Xy12Zz.ambervale"), whole);
    // Names without the program's mark are another program's, whole or not.
    writeFile(at(".N3" + stamp + ".AbCdEf"), whole);
    writeFile(at(".N7" + stamp + ".AbCdEf"), whole.left(whole.size() / 3));
    // Left long ago: no writer can still be writing them.
    for (const QString& name : filesIn(dir.path()))
        ASSERT_TRUE(testing_support::makeOld(at(name)));

    QString why;
    const QString made
        = writeBackup(working.db, dir.path(), "/c/Lee.kx8", QDateTime(QDate(2026, 3, 5), QTime(9, 0)), nullptr, &why);
    ASSERT_FALSE(made.isEmpty()) << why.toStdString();
    EXPECT_EQ(filesIn(dir.path()),
        (QStringList { ".N3" + stamp + ".AbCdEf",
            ".N7" + stamp + ".AbCdEf",
            "Lee_kx8_2026-03-05_09_00_00",
            "N4" + stamp,
            "N6" + stamp,
            "N8" + stamp,
            "N9" + stamp,
            "Own" + stamp }));
    for (const char* name : { "N4", "N6", "N8", "N9" })
        EXPECT_EQ(bytesOf(at(name + stamp)), whole) << name;
    EXPECT_EQ(bytesOf(at("Own" + stamp)), "the user's");
    EXPECT_EQ(bytesOf(at(".N7" + stamp + ".AbCdEf")), whole.left(whole.size() / 3));
}

namespace {

// A grid of one cell for the spreadsheet export.
class OneCellGrid : public ExportGrid
{
public:
    qint64 Cols() const override { return 1; }
    qint64 Rows() const override { return 2; }
    QString CellText(qint64, qint64) const override { return QStringLiteral("1"); }
    QString Heading(qint64) const override { return QStringLiteral("A"); }
};

} // namespace

// Every folder a save writes to is told by its own cause where it cannot be
// reached, in the same words: the backups folder (of a save that replaces no
// file, and of one that replaces a file, which goes on without a backup),
// the client file's folder, a document's (the PDF's, and the export's, told
// in the export's own alert) and a folder the program makes (the recovery
// folder); each a link to a folder
// that is not there (a disk not mounted), a link to a file, a link to a file
// the user may not write (which the system refuses as it refuses a folder
// without permission), a link to itself (a loop), a link into a folder the
// user may not look in (told as a folder without permission is, whoever runs
// the test), a link to a name longer than a name may be, a file in its
// place, or a folder the user may not write in. Nothing is made where the
// link leads.
TEST(FolderNotReached, EachFolderASaveWritesToIsToldByItsOwnCause)
{
    enum class Site
    {
        BackupOfASave,
        BackupOfTheReplacedFile,
        ClientFolder,
        DocumentFolder,
        ExportFolder,
        FolderMade,
    };
    enum class Shape
    {
        LinkToMissingFolder,
        LinkToFile,
        LinkToUnwritableFile,
        LinkToItself,
        LinkIntoUnreachableFolder,
        LinkToNameTooLong,
        File,
        NoPermission,
    };
    const Site sites[] = {
        Site::BackupOfASave,
        Site::BackupOfTheReplacedFile,
        Site::ClientFolder,
        Site::DocumentFolder,
        Site::ExportFolder,
        Site::FolderMade,
    };
    const Shape shapes[] = { Shape::LinkToMissingFolder,
        Shape::LinkToFile,
        Shape::LinkToUnwritableFile,
        Shape::LinkToItself,
        Shape::LinkIntoUnreachableFolder,
        Shape::LinkToNameTooLong,
        Shape::File,
        Shape::NoPermission };
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 0));
    for (const Site site : sites) {
        for (const Shape shape : shapes) {
            SCOPED_TRACE(testing::Message() << "site " << int(site) << ", shape " << int(shape));
            testing_support::SeamGuard seams;
            QTemporaryDir dir;
            const QString folder = dir.filePath("Backups");
            const QString missing = dir.filePath("media/usb/Backups");
            const QString aFile = dir.filePath("notes.txt");
            writeFile(aFile, "notes");
            const QByteArray native = QFile::encodeName(folder);
            // A folder no one but the administrator may look in, and the
            // folder inside it a link leads to.
            const QString unreachable = dir.filePath("locked");
            const QString inside = QDir(unreachable).filePath("Backups");
            QString told;
            switch (shape) {
            case Shape::LinkToMissingFolder:
                ASSERT_EQ(::symlink(QFile::encodeName(missing).constData(), native.constData()), 0);
                told = QStringLiteral(
                    "the folder \"%1\" is a link to \"%2\", which does not exist (a disk not mounted?)")
                           .arg(folder, missing);
                break;
            case Shape::LinkToFile:
                ASSERT_EQ(::symlink(QFile::encodeName(aFile).constData(), native.constData()), 0);
                told = QStringLiteral("the folder \"%1\" is a link to \"%2\", which is a file, not a folder")
                           .arg(folder, aFile);
                break;
            case Shape::LinkToUnwritableFile:
                ASSERT_EQ(::symlink(QFile::encodeName(aFile).constData(), native.constData()), 0);
                ASSERT_EQ(::chmod(QFile::encodeName(aFile).constData(), 0444), 0);
                // Whoever runs the test: the administrator may write any file.
                seams.folders->refusing[folder] = EACCES;
                told = QStringLiteral("the folder \"%1\" is a link to \"%2\", which is a file, not a folder")
                           .arg(folder, aFile);
                break;
            case Shape::LinkToItself:
                ASSERT_EQ(::symlink("Backups", native.constData()), 0);
                told = QStringLiteral("the folder \"%1\" is a link to itself (a loop of links)").arg(folder);
                break;
            case Shape::LinkIntoUnreachableFolder:
                ASSERT_TRUE(QDir().mkpath(inside));
                ASSERT_EQ(::chmod(QFile::encodeName(unreachable).constData(), 0), 0);
                ASSERT_EQ(::symlink(QFile::encodeName(inside).constData(), native.constData()), 0);
                told = QStringLiteral("you do not have permission to write in the folder \"%1\"").arg(folder);
                break;
            case Shape::LinkToNameTooLong:
                ASSERT_EQ(
                    ::symlink(QFile::encodeName(dir.filePath(QString(300, u'n'))).constData(), native.constData()), 0);
                told = QStringLiteral("the folder \"%1\" is a link to a name too long: it takes 300 bytes, and a "
                                      "file name may take at most 255 (a character other than a plain Latin letter, "
                                      "digit or sign takes 2 to 4)")
                           .arg(folder);
                break;
            case Shape::File:
                writeFile(folder, "a file");
                told = QStringLiteral("a part of the path \"%1\" is a file, not a folder").arg(folder);
                break;
            case Shape::NoPermission:
                ASSERT_TRUE(QDir().mkdir(folder));
                seams.folders->refusing[folder] = EACCES;
                told = QStringLiteral("you do not have permission to write in the folder \"%1\"").arg(folder);
                break;
            }
            MemoryDb working;
            const QString clients = dir.filePath("clients");
            ASSERT_TRUE(QDir().mkpath(clients));
            const QString saved = QDir(clients).filePath("Lee.kx8");
            writeFile(saved, testing_support::planImage("Lee", 50000));
            QString why;
            // The administrator too is refused what the folder's bits refuse.
            std::optional<testing_support::FolderPermissionsHold> held;
            held.emplace();
            switch (site) {
            case Site::BackupOfASave:
                EXPECT_EQ(writeBackup(working.db, folder, saved, when, nullptr, &why), QString());
                break;
            case Site::BackupOfTheReplacedFile: {
                // The save goes on without a backup copy.
                Backup backup(folder, saved, when);
                EXPECT_TRUE(checkedCopy(working.db, saved, Replace::Existing, nullptr, &why, nullptr, nullptr, &backup))
                    << why.toStdString();
                EXPECT_EQ(backup.kept, QString());
                why = backup.why;
                break;
            }
            case Site::ClientFolder:
                EXPECT_FALSE(
                    checkedCopy(working.db, QDir(folder).filePath("Nia.kx8"), Replace::Existing, nullptr, &why));
                break;
            case Site::DocumentFolder:
                EXPECT_NE(writeWhole(QDir(folder).filePath("Nia.pdf"), "a document", &why), 0);
                break;
            case Site::ExportFolder:
                // Told in the export's own alert.
                EXPECT_FALSE(qvGlobalFunctions::saveAsExcelFile(OneCellGrid(), QDir(folder).filePath("Nia.xls")));
                why = seams.presenter->shown.empty() ? QString() : seams.presenter->shown.back().text;
                told = QStringLiteral("Error creating file.\n") + asSentence(told);
                break;
            case Site::FolderMade:
                why = whyNoFileIn(folder);
                break;
            }
            held.reset();
            EXPECT_EQ(why.toStdString(), told.toStdString());
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("media")));
            EXPECT_EQ(bytesOf(aFile), "notes");
            if (shape == Shape::LinkIntoUnreachableFolder) {
                ASSERT_EQ(::chmod(QFile::encodeName(unreachable).constData(), 0700), 0);
                EXPECT_TRUE(filesIn(inside).isEmpty());
            }
        }
    }
}

// What the file system refuses is told as it is: a name past the longest a
// folder takes is refused before anything is written, and a step the system
// refuses gives its cause, not one fixed text.
TEST(CheckedCopy, ARefusalOfTheFileSystemIsToldWithItsCause)
{
    QTemporaryDir dir;
    MemoryDb working;
    QString why;
    CopyStep failedAt = CopyStep::Check;
    const QString tooLong = dir.filePath(QString(252, QLatin1Char('n')) + QStringLiteral(".kx8"));
    EXPECT_FALSE(checkedCopy(working.db, tooLong, Replace::Existing, nullptr, &why, &failedAt));
    EXPECT_TRUE(why.contains("is too long: it takes 256 bytes, and a file name may take at most 255"))
        << why.toStdString();
    EXPECT_EQ(failedAt, CopyStep::CreateTemporary);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Lee.kx8")));
    EXPECT_FALSE(checkedCopy(working.db, dir.filePath("Lee.kx8"), Replace::Existing, nullptr, &why, &failedAt));
    EXPECT_EQ(why, "\"Lee.kx8\" is a folder, not a file");
    EXPECT_EQ(failedAt, CopyStep::Rename);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath("Lee.kx8")).isDir());
}

// A file on a read-only disk or share is not locked: the place refuses it,
// and a copy over it says so with the system's error number.
TEST(CheckedCopy, AFileOnAReadOnlyDiskIsNotTakenForLockedAndTheCopySaysWhy)
{
    QTemporaryDir dir;
    const QString disk = dir.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    const int outcome = testing_support::onOwnDisk(disk, testing_support::OwnDisk::ReadOnly, [](const QString& file) {
        MemoryDb working;
        QString why;
        int refused = 0;
        int wrong = 0;
        if (isLocked(QFileInfo(file)))
            wrong |= 1;
        if (checkedCopy(working.db, file, Replace::Existing, nullptr, &why, nullptr, &refused) || refused != EROFS
            || !why.contains("is on a read-only disk or share"))
            wrong |= 2;
        return wrong;
    });
    if (outcome == testing_support::kNoOwnDisk)
        GTEST_SKIP() << "no read-only disk can be mounted here";
    ASSERT_GE(outcome, 0) << "the child did not end";
    EXPECT_EQ(outcome & 1, 0) << "taken for locked";
    EXPECT_EQ(outcome & 2, 0) << "the copy did not say the disk is read-only";
}

// File systems that lack what a copy uses where it can: FAT through FUSE
// shows every file as 0700 and has neither chmod, hard links nor a rename
// that may not replace; bindfs --chmod-deny refuses chmod alone. A new file,
// a save over a file of other bits (one made under umask 022, or a
// colleague's) and backups, two of one second, are written whole all the
// same, a backup never replaces a file, and no temporary file is left. Where
// the disk keeps bits, new files and backups are the owner's only and a
// replaced file keeps its own.
TEST(CheckedCopy, AFileSystemWithoutPermissionsLinksOrNoReplaceRenamesTakesEveryCopy)
{
    const struct
    {
        const char* kind;
        std::shared_ptr<testing_support::RefusingFileCalls> calls;
    } kinds[] = {
        { "FAT through FUSE", testing_support::RefusingFileCalls::fatThroughFuse() },
        { "chmod denied", testing_support::RefusingFileCalls::chmodDenied() },
    };
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
    const mode_t umaskBefore = ::umask(022);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        const testing_support::FileCallsInPlace inPlace(kind.calls);
        QTemporaryDir dir;
        MemoryDb working;
        const auto modeOf = [](const QString& path) {
            struct stat st
            {
            };
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
        };
        QString why;
        const QString fresh = dir.filePath("New.kx8");
        EXPECT_TRUE(checkedCopy(working.db, fresh, Replace::Existing, nullptr, &why)) << why.toStdString();
        EXPECT_EQ(nameIn(fresh), "new");
        EXPECT_EQ(modeOf(fresh), 0600u);

        const QString shared = dir.filePath("Shared.kx8");
        touch(shared);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0644), 0);
        EXPECT_TRUE(checkedCopy(working.db, shared, Replace::Existing, nullptr, &why)) << why.toStdString();
        EXPECT_EQ(nameIn(shared), "new");
        EXPECT_EQ(modeOf(shared), 0644u);

        const QString backups = dir.filePath("Backups");
        QStringList written;
        for (int i = 0; i < 2; ++i) {
            written << writeBackup(working.db, backups, fresh, when, nullptr, &why);
            ASSERT_FALSE(written.last().isEmpty()) << why.toStdString();
            EXPECT_EQ(nameIn(written.last()), "new");
            EXPECT_EQ(modeOf(written.last()), 0600u);
        }
        EXPECT_EQ(filesIn(backups), (QStringList { "New_kx8_2026-03-05_14_07_09", "New_kx8_2026-03-05_14_07_09_2" }));

        const QString taken = dir.filePath("taken");
        touch(taken);
        int refused = 0;
        EXPECT_FALSE(checkedCopy(working.db, taken, Replace::Never, nullptr, &why, nullptr, &refused));
        EXPECT_EQ(refused, EEXIST);
        EXPECT_EQ(bytesOf(taken), "x");
        EXPECT_EQ(filesIn(dir.path()), (QStringList { "New.kx8", "Shared.kx8", "taken" }));
    }
    ::umask(umaskBefore);
}

// A disk with no room left, whether it answers a write it has no room for
// with ENOSPC or, as FAT through fusefat does, with EPERM: a save, a backup,
// a document written whole (a PDF, a settings file) and the spreadsheet
// export each say the disk is full in the words a save uses, and leave the
// earlier file as it was and nothing else behind.
TEST(CheckedCopy, AFullDiskIsToldInTheSaveWordsByEveryWriteAndLeavesNothing)
{
    testing_support::SeamGuard seams;
    for (const int answer : { ENOSPC, EPERM }) {
        SCOPED_TRACE(answer == ENOSPC ? "ENOSPC" : "EPERM");
        QTemporaryDir dir;
        const QString disk = dir.filePath("disk");
        ASSERT_TRUE(QDir().mkpath(disk));
        const int outcome = testing_support::onOwnDisk(disk, testing_support::OwnDisk::Full, [&](const QString& file) {
            const testing_support::FileCallsInPlace calls(
                answer == EPERM ? testing_support::RefusingFileCalls::fullDiskAnsweredWithEperm() : nullptr);
            MemoryDb working;
            const QString folder = QFileInfo(file).absolutePath();
            const QString full = whyNotWritten(ENOSPC, file);
            int wrong = 0;
            QString why;
            int refused = 0;
            if (checkedCopy(working.db, folder + "/New.kx8", Replace::Existing, nullptr, &why, nullptr, &refused)
                || refused != ENOSPC || why != full || !why.contains("is full"))
                wrong |= 1;
            if (writeWhole(file, QByteArray(8192, 'x'), &why) != ENOSPC || why != full)
                wrong |= 2;
            seams.presenter->shown.clear();
            if (qvGlobalFunctions::saveAsExcelFile(OneCellGrid(), folder + "/Grid.xls")
                || seams.presenter->shown.size() != 1
                || seams.presenter->shown[0].text != QStringLiteral("Error creating file.\n") + asSentence(full))
                wrong |= 4;
            if (!writeBackup(
                    working.db, folder, file, QDateTime(QDate(2026, 3, 5), QTime(9, 30)), nullptr, &why, &refused)
                     .isEmpty()
                || refused != ENOSPC || why != full)
                wrong |= 16;
            if (bytesOf(file) != "earlier" || filesIn(folder) != QStringList({ "Earlier.kx8", "filler" }))
                wrong |= 8;
            return wrong;
        });
        if (outcome == testing_support::kNoOwnDisk)
            GTEST_SKIP() << "no disk of its own can be mounted here";
        ASSERT_GE(outcome, 0) << "the child did not end";
        EXPECT_EQ(outcome & 1, 0) << "the save did not say the disk is full";
        EXPECT_EQ(outcome & 2, 0) << "the whole-file write did not say it in the save's words";
        EXPECT_EQ(outcome & 4, 0) << "the export did not say it in the save's words";
        EXPECT_EQ(outcome & 16, 0) << "the backup did not say it in the save's words";
        EXPECT_EQ(outcome & 8, 0) << "the earlier file changed, or something was left";
    }
}

// A write refused with EPERM on a disk with room is no full disk, and no
// name either: it stays a refusal of permission.
TEST(CheckedCopy, AWriteRefusedWithRoomLeftIsNotToldAsAFullDisk)
{
    QTemporaryDir dir;
    auto calls = std::make_shared<testing_support::RefusingFileCalls>();
    calls->writeRefusal = EPERM;
    const testing_support::FileCallsInPlace inPlace(calls);
    QString why;
    EXPECT_EQ(writeWhole(dir.filePath("Doc.pdf"), QByteArray(8192, 'x'), &why), EPERM);
    EXPECT_EQ(why.toStdString(), whyNotWritten(EACCES, dir.filePath("Doc.pdf")).toStdString());
    EXPECT_TRUE(why.startsWith("you do not have permission")) << why.toStdString();
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

// A name the disk refuses, where the same folder takes other names (FAT
// through fusefat answers EPERM, exFAT through FUSE ENOENT): every write
// says the disk does not take that name, naming the characters FAT takes in
// no name where the name holds any, and leaves nothing. A folder that takes
// no new file at all is told as before.
TEST(CheckedCopy, ANameTheDiskRefusesIsToldAsSuchWithTheCharactersItHolds)
{
    MemoryDb working;
    const struct
    {
        const char* what;
        int answer;
        const char* name;
        const char* told; // after the folder; empty where the name is taken
    } cases[] = {
        { "fusefat: Chinese characters", EPERM, "漢字.kx8", "does not take the name \"漢字.kx8\"" },
        { "fusefat: an accented letter", EPERM, "é.kx8", "does not take the name \"é.kx8\"" },
        { "fusefat: a colon",
            EPERM,
            "Smith: 2026.kx8",
            "does not take the name \"Smith: 2026.kx8\" (a name there may hold no colon)" },
        { "fusefat: a question mark and a quote",
            EPERM,
            "Is \"Bud\" in?.kx8",
            "does not take the name \"Is \"Bud\" in?.kx8\" (a name there may hold no double quote or question mark)" },
        { "fusefat: three kinds, one twice, and a tab",
            EPERM,
            "<Q1> | <Q2>\t.kx8",
            "does not take the name \"<Q1> | <Q2>\t.kx8\" (a name there may hold no less-than sign, greater-than sign, "
            "vertical bar or control character)" },
        { "exFAT: a colon",
            ENOENT,
            "Smith: 2026.kx8",
            "does not take the name \"Smith: 2026.kx8\" (a name there may hold no colon)" },
        { "exFAT: Chinese characters", ENOENT, "漢字.kx8", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const testing_support::FileCallsInPlace calls(
            testing_support::RefusingFileCalls::fatNamesAt(dir.path(), c.answer));
        const QString target = dir.filePath(QString::fromUtf8(c.name));
        const QString told = QString::fromUtf8(c.told);
        const QString expected = QStringLiteral("the disk holding the folder \"%1\" ").arg(dir.path()) + told;
        QString why;
        int refused = 0;
        const bool copied = checkedCopy(working.db, target, Replace::Existing, nullptr, &why, nullptr, &refused);
        EXPECT_EQ(copied, told.isEmpty());
        if (!told.isEmpty()) {
            EXPECT_EQ(refused, c.answer);
            EXPECT_EQ(why.toStdString(), expected.toStdString());
            EXPECT_NE(writeWhole(target, "document", &why), 0);
            EXPECT_EQ(why.toStdString(), expected.toStdString());
            EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(", ").toStdString();
        }
    }

    // A folder that takes no new file, whatever its name: not the name.
    QTemporaryDir dir;
    auto none = testing_support::RefusingFileCalls::fatNamesAt(dir.path(), EPERM);
    none->refusesName = [](const QString&) { return true; };
    const testing_support::FileCallsInPlace calls(none);
    QString why;
    EXPECT_EQ(writeWhole(dir.filePath("Lee.pdf"), "document", &why), EPERM);
    EXPECT_EQ(why.toStdString(),
        QStringLiteral("you do not have permission to write in the folder \"%1\"").arg(dir.path()).toStdString());
    // No such folder.
    EXPECT_EQ(writeWhole(dir.filePath("gone/Lee.pdf"), "document", &why), ENOENT);
    EXPECT_EQ(why.toStdString(), QStringLiteral("the folder \"%1/gone\" does not exist").arg(dir.path()).toStdString());
}

// Names up to the 255 bytes a name may have: the copy's temporary file and
// the backups take names that fit, cut between characters, and a temporary
// file such a copy leaves is found again.
TEST(CheckedCopy, NamesUpToTheLongestAreCopiedBackedUpAndTheirLeftoversFound)
{
    MemoryDb working;
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
    for (const QString& unit : { QStringLiteral("n"), QStringLiteral("漢字") }) {
        for (const int bytes : { 236, 247, 248, 255 }) {
            const QString name = testing_support::clientFileNameOfBytes(bytes, unit);
            ASSERT_EQ(name.toUtf8().size(), bytes);
            SCOPED_TRACE(QStringLiteral("%1 bytes of %2").arg(bytes).arg(unit).toStdString());
            QTemporaryDir dir;
            const QString target = dir.filePath(name);
            QString temporary;
            const auto seeTemporary = [&](CopyStep step) {
                if (step == CopyStep::Check)
                    temporary = filesIn(dir.path()).filter(QRegularExpression("^\\.")).value(0);
                return true;
            };
            QString why;
            ASSERT_TRUE(checkedCopy(working.db, target, Replace::Existing, seeTemporary, &why)) << why.toStdString();
            EXPECT_EQ(nameIn(target), "new");
            ASSERT_FALSE(temporary.isEmpty());
            const qsizetype extra = QStringLiteral("..Ab12Cd.ambervale").size();
            EXPECT_TRUE(name.startsWith(temporary.mid(1, temporary.size() - extra)));

            // One left by a save a crash cut short goes at the next run's save.
            const QString leftover = temporary.left(temporary.size() - extra + 2) + QStringLiteral("Zz9Yy8.ambervale");
            touch(dir.filePath(leftover));
            ASSERT_TRUE(testing_support::makeOld(dir.filePath(leftover)));
            platform::forgetSettledFolders();
            ASSERT_TRUE(checkedCopy(working.db, target, Replace::Existing, nullptr, &why)) << why.toStdString();
            EXPECT_EQ(filesIn(dir.path()), QStringList { name });

            // Two backups of one second, each with room for the ".kx8" of a recovered copy.
            QTemporaryDir backups;
            for (int i = 0; i < 2; ++i) {
                const QString backup = writeBackup(working.db, backups.path(), target, when, nullptr, &why);
                ASSERT_FALSE(backup.isEmpty()) << why.toStdString();
                const QString backupName = QFileInfo(backup).fileName();
                EXPECT_LE(backupName.toUtf8().size() + 4, 255);
                EXPECT_TRUE(backupName.isValidUtf16());
                EXPECT_TRUE(QString(name).replace('.', '_').startsWith(backupName.left(backupName.indexOf("_2026"))));
                EXPECT_EQ(nameIn(backup), "new");
            }
            EXPECT_EQ(filesIn(backups.path()).size(), 2);
        }
    }
}

using testing_support::accessList;
using testing_support::accessListOf;

// The access file systems refuse to keep: the list is refused, and said so.
class AccessListRefused : public testing_support::RefusingFileCalls
{
public:
    int setAccessList(int, acl_t) override
    {
        errno = EOPNOTSUPP;
        return -1;
    }
};

// A file saved over keeps the access it had, its access list included (the
// owner, a named user with read and write, the group read, its mask read
// and write: the permission bits show 0660); where the list cannot be given,
// the group bits are those its owning group had (0640, never the mask), no
// one gets more, and the user is told who lost access. A file with no list
// gets none, though its folder gives new files one.
TEST(CheckedCopy, AFileSavedOverKeepsItsAccessList)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Lee.kx8");
    const uid_t colleague = ::geteuid() + 1000;
    // user::rw-, user:colleague:rw-, group::r--, mask::rw-, other::---
    const QByteArray list = accessList({ { 0x01, 6, quint32(-1) },
        { 0x02, 6, colleague },
        { 0x04, 4, quint32(-1) },
        { 0x10, 6, quint32(-1) },
        { 0x20, 0, quint32(-1) } });
    writeFile(file, "earlier");
    if (::setxattr(
            QFile::encodeName(file).constData(), "system.posix_acl_access", list.constData(), size_t(list.size()), 0)
        != 0)
        GTEST_SKIP() << "the file system holding the temporary folder keeps no access lists";
    QString colleagueName = QString::number(colleague);
    if (const passwd* user = ::getpwuid(colleague))
        colleagueName = QString::fromLocal8Bit(user->pw_name);
    MemoryDb working;
    const auto modeOf = [&file] {
        struct stat st
        {
        };
        ::stat(QFile::encodeName(file).constData(), &st);
        return st.st_mode & 0777;
    };
    for (const bool refused : { false, true }) {
        for (const bool document : { false, true }) {
            SCOPED_TRACE(std::string(refused ? "refused, " : "kept, ") + (document ? "a document" : "a client file"));
            testing_support::SeamGuard seams;
            ASSERT_EQ(::setxattr(QFile::encodeName(file).constData(),
                          "system.posix_acl_access",
                          list.constData(),
                          size_t(list.size()),
                          0),
                0);
            ASSERT_EQ(modeOf(), 0660u);
            const testing_support::FileCallsInPlace calls(refused
                    ? std::make_shared<AccessListRefused>()
                    : std::make_shared<testing_support::RefusingFileCalls>());
            QString why;
            if (document)
                ASSERT_EQ(writeWhole(file, "a document", &why), 0) << why.toStdString();
            else
                ASSERT_TRUE(checkedCopy(working.db, file, Replace::Existing, nullptr, &why)) << why.toStdString();
            EXPECT_EQ(accessListOf(file), refused ? QByteArray() : list);
            EXPECT_EQ(modeOf(), refused ? 0640u : 0660u);
            QStringList told;
            for (const auto& shown : seams.presenter->shown)
                told << shown.text;
            EXPECT_EQ(told,
                refused ? QStringList { "The file \"Lee.kx8\" was saved, but its access list could not be kept: it no "
                                        "longer gives access to user "
                    + colleagueName + "." }
                        : QStringList());
        }
    }

    // A folder whose new files get a list of their own: the file saved over
    // had none, and has none after.
    const QByteArray inherited = accessList({ { 0x01, 7, quint32(-1) },
        { 0x02, 7, colleague },
        { 0x04, 5, quint32(-1) },
        { 0x10, 7, quint32(-1) },
        { 0x20, 0, quint32(-1) } });
    ASSERT_EQ(::removexattr(QFile::encodeName(file).constData(), "system.posix_acl_access"), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_EQ(::setxattr(QFile::encodeName(dir.path()).constData(),
                  "system.posix_acl_default",
                  inherited.constData(),
                  size_t(inherited.size()),
                  0),
        0);
    QString why;
    ASSERT_TRUE(checkedCopy(working.db, file, Replace::Existing, nullptr, &why)) << why.toStdString();
    EXPECT_EQ(accessListOf(file), QByteArray());
    EXPECT_EQ(modeOf(), 0640u);
}

namespace {

using testing_support::planImage;

// The working copy of a plan: the image read into memory, as an open does.
struct WorkingPlan
{
    WorkingPlan(const char* name, int jobIncome)
    {
        const QByteArray image = planImage(name, jobIncome);
        sqlite3_open(":memory:", &db);
        auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size())));
        std::memcpy(bytes, image.constData(), size_t(image.size()));
        sqlite3_deserialize(db,
            "main",
            bytes,
            image.size(),
            image.size(),
            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    }
    ~WorkingPlan() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

// The plan's figures in the file: "Kim 22222"; empty for a file that holds none.
QString figuresIn(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QString figures
        = Storm::queryScalar(db, QStringLiteral("SELECT FirstName || ' ' || JobIncome FROM Client")).toString();
    sqlite3_close(db);
    return figures;
}

QByteArray sha256Of(const QString& path)
{
    return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256).toHex();
}

// What a file is as its folder shows it: its file, owner, group, mode and access list.
struct FileFacts
{
    ino_t inode = 0;
    nlink_t names = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    QByteArray accessList;
};

FileFacts fileFactsOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    QByteArray list(1024, '\0');
    const ssize_t size
        = ::getxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", list.data(), size_t(list.size()));
    return {
        st.st_ino, st.st_nlink, st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), size > 0 ? list.left(size) : ""
    };
}

// The inodes of every file in the folders, by name.
QMap<ino_t, QStringList> filesByInode(const QStringList& folders)
{
    QMap<ino_t, QStringList> files;
    for (const QString& folder : folders)
        for (const QString& name : filesIn(folder))
            files[fileFactsOf(QDir(folder).filePath(name)).inode] << name;
    return files;
}

// The extended attributes of the user's own namespace the file has, by name.
QMap<QByteArray, QByteArray> ownAttributesOf(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    QByteArray names(4096, '\0');
    const ssize_t size = ::listxattr(native.constData(), names.data(), size_t(names.size()));
    QMap<QByteArray, QByteArray> attributes;
    for (const QByteArray& name : names.left(std::max<ssize_t>(size, 0)).split('\0')) {
        if (!name.startsWith("user."))
            continue;
        QByteArray value(4096, '\0');
        const ssize_t length = ::getxattr(native.constData(), name.constData(), value.data(), size_t(value.size()));
        attributes[name] = value.left(std::max<ssize_t>(length, 0));
    }
    return attributes;
}

// A run of the system's administrator, for a test that is not run as one:
// every file and folder the program makes shows the administrator as its
// owner until the program gives it away, which it may only to the user
// whose files were there before the run (whose owner the test shows).
class AdministratorsRun : public testing_support::RefusingFileCalls
{
public:
    // Everything below the folders as it was before the run.
    explicit AdministratorsRun(const QStringList& folders)
    {
        for (const QString& folder : folders) {
            noteBefore(folder);
            QDirIterator it(
                folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                noteBefore(it.next());
        }
    }
    int fstat(int fd, struct stat* st) override
    {
        struct stat own
        {
        };
        const int result = RefusingFileCalls::fstat(fd, st);
        if (result == 0 && ::fstat(fd, &own) == 0 && before.count({ own.st_dev, own.st_ino }) == 0
            && given.count({ own.st_dev, own.st_ino }) == 0)
            st->st_uid = kAdministrator;
        return result;
    }
    int fchown(int fd, uid_t user, gid_t group) override
    {
        struct stat st
        {
        };
        if (user == uid_t(-1))
            return RefusingFileCalls::fchown(fd, user, group);
        if (user != ::geteuid() || ::fstat(fd, &st) != 0)
            return fail(EPERM);
        given.insert({ st.st_dev, st.st_ino });
        return group == gid_t(-1) ? 0 : RefusingFileCalls::fchown(fd, uid_t(-1), group);
    }
    // The owner of the file or folder at the path, as the run shows it.
    uid_t ownerOf(const QString& path)
    {
        const platform::OpenFile file(::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC));
        struct stat st
        {
        };
        return file && fstat(file.fd(), &st) == 0 ? st.st_uid : uid_t(-1);
    }

private:
    static constexpr uid_t kAdministrator = 0;
    void noteBefore(const QString& path)
    {
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            before.insert({ st.st_dev, st.st_ino });
    }
    std::set<std::pair<dev_t, ino_t>> before;
    std::set<std::pair<dev_t, ino_t>> given;
};

// A save that dies at once after its exchange of names has put the new
// file in place, before anything else runs.
class KilledAfterTheExchange : public testing_support::RefusingFileCalls
{
public:
    int exchange(const char* from, const char* to) override
    {
        if (RefusingFileCalls::exchange(from, to) != 0)
            return -1;
        throw testing_support::Crash();
    }
};

} // namespace

// Every command that replaces a client file keeps, as its backup, the plan
// that file holds before the command replaces it (its figures, and its bytes
// by their sha256), on every path: a save over a file of the user's of any
// mode, shared in a group folder with an access list, on another disk than
// the backups, on FAT through FUSE, one that holds no plan, Save As over
// another client's file, a file with a second name the user made, a file
// carrying the user's own attributes, File > New over an existing file, a
// save killed just after its exchange of names (kept by the next start's
// look at the folder), and the administrator's save in another user's home,
// its backups folder there or not. The backup is a file of its own (no
// other name reaches it, and a change made through the second name reaches
// it not), owner-only (or what the backups folder's default access list
// gives a new file, the file itself its backup or a copy), the owner's of
// the file it holds, with that file's own attributes; the backups folder a
// save makes has the owner of a new folder in the data folder.
// The file saved keeps its owner, group, mode, access list and attributes. A
// file whose new file has its owner, with no other name, on the backups'
// disk is itself the backup, without a copy.
TEST(BackupOfTheReplacedFile, HoldsThePlanTheSaveReplacesAsAFileOfItsOwnOnEveryPath)
{
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 0));
    const bool administrator = ::geteuid() == 0;
    // The other user whose home the administrator saves in: a user the
    // system names where the test is the administrator (the run makes files
    // for no user it does not name); else the user, the run the
    // administrator's by a stand-in.
    const std::optional<testing_support::NamedUser> named = testing_support::theUser();
    if (administrator && !named)
        GTEST_SKIP() << "the system names no user \"nobody\" to stand for the user";
    const uid_t otherUser = administrator ? named->user : ::geteuid();
    const gid_t otherGroup = administrator ? named->primary : ::getegid();
    const mode_t umask = ::umask(0);
    ::umask(umask);
    enum class Disk
    {
        Same,
        Other,
        Fat,
        OtherWithoutAttributes,
    };
    enum class Command
    {
        Save,
        NewOverTheFile,
        KilledAfterTheExchange,
    };
    enum class Home
    {
        Own,
        AnotherUsersWithBackups,
        AnotherUsersWithoutBackups,
    };
    const QMap<QByteArray, QByteArray> tags { { "user.xdg.tags", "work" },
        { "user.xdg.origin.url", "https://example.com/files/Lee.kx8" } };
    const struct
    {
        const char* what;
        mode_t mode;
        bool groupFolder;
        Disk disk;
        const char* target; // the file saved over
        QByteArray before; // what it holds
        bool secondName;
        bool taken; // the file itself became the backup
        Command command = Command::Save;
        Home home = Home::Own;
        QMap<QByteArray, QByteArray> attributes = {};
        // The backups folder gives the files made in it an access list.
        bool backupsListed = false;
    } cases[] = {
        { "a 0600 file", 0600, false, Disk::Same, "Lee.kx8", planImage("Lee", 50000), false, true },
        { "a 0644 file", 0644, false, Disk::Same, "Lee.kx8", planImage("Lee", 50000), false, true },
        { "a shared 0664 file", 0664, true, Disk::Same, "Lee.kx8", planImage("Lee", 50000), false, true },
        { "another disk", 0644, false, Disk::Other, "Lee.kx8", planImage("Lee", 50000), false, false },
        { "FAT through FUSE", 0600, false, Disk::Fat, "Lee.kx8", planImage("Lee", 50000), false, false },
        { "no plan in it", 0600, false, Disk::Same, "Lee.kx8", QByteArray(8192, 'x'), false, true },
        { "Save As over Kim.kx8", 0600, false, Disk::Same, "Kim.kx8", planImage("Kim", 22222), false, true },
        { "a second name", 0600, false, Disk::Same, "Lee.kx8", planImage("Lee", 50000), true, false },
        { "File > New over Kim.kx8",
            0600,
            false,
            Disk::Same,
            "Kim.kx8",
            planImage("Kim", 22222),
            false,
            true,
            Command::NewOverTheFile },
        { "File > New over Kim.kx8 on another disk",
            0644,
            false,
            Disk::Other,
            "Kim.kx8",
            planImage("Kim", 22222),
            false,
            false,
            Command::NewOverTheFile },
        { "a save killed after its exchange, then the next start",
            0644,
            false,
            Disk::Same,
            "Lee.kx8",
            planImage("Lee", 50000),
            false,
            true,
            Command::KilledAfterTheExchange,
            Home::Own,
            tags },
        { "the administrator's save in another user's home, its backups folder there",
            0640,
            false,
            Disk::Same,
            "Lee.kx8",
            planImage("Lee", 50000),
            false,
            true,
            Command::Save,
            Home::AnotherUsersWithBackups,
            tags },
        { "the administrator's save in another user's home, no backups folder yet",
            0600,
            false,
            Disk::Same,
            "Lee.kx8",
            planImage("Lee", 50000),
            false,
            true,
            Command::Save,
            Home::AnotherUsersWithoutBackups },
        { "the administrator's save in another user's home, on another disk",
            0644,
            false,
            Disk::Other,
            "Lee.kx8",
            planImage("Lee", 50000),
            false,
            false,
            Command::Save,
            Home::AnotherUsersWithoutBackups,
            tags },
        { "the user's own attributes",
            0644,
            false,
            Disk::Same,
            "Lee.kx8",
            planImage("Lee", 50000),
            false,
            true,
            Command::Save,
            Home::Own,
            tags },
        { "the user's own attributes, another disk",
            0600,
            true,
            Disk::Other,
            "Lee.kx8",
            planImage("Lee", 50000),
            false,
            false,
            Command::Save,
            Home::Own,
            tags },
        { "the backups folder giving its files an access list",
            0644,
            false,
            Disk::Same,
            "Lee.kx8",
            planImage("Lee", 50000),
            false,
            true,
            Command::Save,
            Home::Own,
            {},
            true },
        { "another disk, the backups folder giving its files an access list",
            0644,
            false,
            Disk::Other,
            "Lee.kx8",
            planImage("Lee", 50000),
            false,
            false,
            Command::Save,
            Home::Own,
            {},
            true },
        { "a disk that keeps no attributes",
            0600,
            false,
            Disk::OtherWithoutAttributes,
            "Lee.kx8",
            planImage("Lee", 50000),
            false,
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::SeamGuard seams;
        QTemporaryDir dir;
        const QString clients = dir.filePath("clients");
        const QString data = qvGlobalFunctions::GetAppDataFolderPath();
        const QString backups = qvGlobalFunctions::GetBackupsFolderPath();
        ASSERT_EQ(backups, QDir(data).filePath("Backups"));
        ASSERT_TRUE(QDir().mkpath(clients));
        if (c.groupFolder) {
            ASSERT_EQ(::chown(QFile::encodeName(clients).constData(), uid_t(-1), testing_support::sharedGroup()), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(clients).constData(), 02775), 0);
        }
        const QString target = QDir(clients).filePath(c.target);
        writeFile(target, c.before);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.mode), 0);
        // user::rw-, user:colleague:rw-, group::rw-, mask::rw-, other::r--
        const QByteArray list = accessList({ { 0x01, 6, quint32(-1) },
            { 0x02, 6, ::geteuid() + 1000 },
            { 0x04, 6, quint32(-1) },
            { 0x10, 6, quint32(-1) },
            { 0x20, 4, quint32(-1) } });
        if (c.groupFolder)
            ::setxattr(QFile::encodeName(target).constData(),
                "system.posix_acl_access",
                list.constData(),
                size_t(list.size()),
                0);
        for (auto it = c.attributes.begin(); it != c.attributes.end(); ++it)
            ASSERT_EQ(::setxattr(QFile::encodeName(target).constData(),
                          it.key().constData(),
                          it.value().constData(),
                          size_t(it.value().size()),
                          0),
                0)
                << std::strerror(errno);
        const QString secondName = QDir(clients).filePath("Lee-copy.kx8");
        if (c.secondName) {
            ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(secondName).constData()), 0);
        }
        // Another user's home: the client's folder and file, and the data
        // folder with its backups folder or without.
        const bool anotherUsers = c.home != Home::Own;
        if (anotherUsers) {
            ASSERT_TRUE(QDir().mkpath(data));
            if (c.home == Home::AnotherUsersWithBackups) {
                ASSERT_TRUE(QDir().mkdir(backups));
                ASSERT_EQ(::chmod(QFile::encodeName(backups).constData(), 0700), 0);
            }
            for (const QString& path :
                { seams.folders->appDataRoot(), QFileInfo(data).absolutePath(), data, backups, clients, target })
                if (QFileInfo::exists(path)) {
                    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), otherUser, otherGroup), 0);
                }
        }
        if (c.backupsListed) {
            ASSERT_TRUE(QDir().mkpath(backups));
            ASSERT_EQ(::setxattr(QFile::encodeName(backups).constData(),
                          "system.posix_acl_default",
                          list.constData(),
                          size_t(list.size()),
                          0),
                0);
        }
        const mode_t backupsMode = QFileInfo::exists(backups) ? fileFactsOf(backups).mode : 0777 & ~umask;
        // The run keeps the other user's home, which holds the data folder.
        std::optional<testing_support::HomeFor> homeFor;
        if (anotherUsers)
            homeFor.emplace(seams.folders->appDataRoot());
        std::shared_ptr<AdministratorsRun> standIn;
        if (anotherUsers && !administrator)
            standIn = std::make_shared<AdministratorsRun>(QStringList { seams.folders->root(), dir.path() });
        const auto ownerOf
            = [&](const QString& path) { return standIn ? standIn->ownerOf(path) : fileFactsOf(path).owner; };
        const FileFacts before = fileFactsOf(target);
        const uid_t ownerBefore = ownerOf(target);
        const QByteArray sha = sha256Of(target);
        const QString figures = figuresIn(target);

        WorkingPlan working("Lee", 60000);
        const QString newFile = dir.filePath("template.kx8");
        writeFile(newFile, planImage("Lee", 60000));
        Backup backup(backups, target, when);
        QString why;
        {
            std::shared_ptr<testing_support::RefusingFileCalls> disk = standIn;
            if (c.command == Command::KilledAfterTheExchange)
                disk = std::make_shared<KilledAfterTheExchange>();
            if (c.disk == Disk::Fat)
                disk = testing_support::RefusingFileCalls::fatThroughFuse();
            if (c.disk == Disk::Other || c.disk == Disk::OtherWithoutAttributes) {
                if (!disk)
                    disk = std::make_shared<testing_support::RefusingFileCalls>();
                disk->otherDisk = clients;
                disk->attributeRefusal = c.disk == Disk::OtherWithoutAttributes ? EOPNOTSUPP : 0;
            }
            const testing_support::FileCallsInPlace calls(disk);
            switch (c.command) {
            case Command::Save:
                ASSERT_TRUE(
                    checkedCopy(working.db, target, Replace::Existing, nullptr, &why, nullptr, nullptr, &backup))
                    << why.toStdString();
                break;
            case Command::NewOverTheFile:
                ASSERT_TRUE(checkedCopyOfFile(newFile, target, Replace::Existing, nullptr, &why, nullptr, &backup))
                    << why.toStdString();
                break;
            case Command::KilledAfterTheExchange:
                EXPECT_THROW(
                    checkedCopy(working.db, target, Replace::Existing, nullptr, &why, nullptr, nullptr, &backup),
                    testing_support::Crash);
                break;
            }
        }
        QString name = QString(c.target).replace('.', '_') + "_2026-03-05_09_00_00";
        if (c.command == Command::KilledAfterTheExchange) {
            // The next start opens the file, and its look at the folder
            // keeps what the crash left as the backup, stamped with the
            // time of the save.
            EXPECT_EQ(filesIn(backups), QStringList());
            removeStrayCopies(target);
            const QStringList kept = filesIn(backups);
            ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
            EXPECT_TRUE(
                QRegularExpression("^Lee_kx8_\\d{4}-\\d\\d-\\d\\d_\\d\\d_\\d\\d_\\d\\d$").match(kept[0]).hasMatch())
                << kept[0].toStdString();
            name = kept[0];
            backup.kept = QDir(backups).filePath(name);
        }
        EXPECT_EQ(backup.why, QString());
        EXPECT_EQ(backup.kept, QDir(backups).filePath(name));
        EXPECT_EQ(filesIn(backups), QStringList { name });
        EXPECT_EQ(sha256Of(backup.kept), sha);
        EXPECT_EQ(figuresIn(backup.kept), figures);
        const FileFacts kept = fileFactsOf(backup.kept);
        EXPECT_EQ(kept.inode == before.inode, c.taken);
        EXPECT_EQ(kept.names, 1u);
        EXPECT_EQ(ownerOf(backup.kept), ownerBefore);
        // Owner-only, or what the backups folder's list gives a new file.
        const testing_support::AccessGiven given = c.backupsListed
            ? testing_support::accessOfAFileMadeForAllIn(backups)
            : testing_support::AccessGiven { 0600, QByteArray() };
        EXPECT_EQ(kept.mode, given.mode);
        EXPECT_EQ(kept.accessList, given.list);
        const QMap<QByteArray, QByteArray> attributesKept
            = c.disk == Disk::OtherWithoutAttributes ? QMap<QByteArray, QByteArray>() : c.attributes;
        EXPECT_EQ(ownAttributesOf(backup.kept), attributesKept);
        EXPECT_FALSE(filesByInode({ clients }).contains(kept.inode));
        EXPECT_EQ(ownerOf(backups), ownerOf(data));
        EXPECT_EQ(fileFactsOf(backups).group, fileFactsOf(data).group);
        EXPECT_EQ(fileFactsOf(backups).mode, backupsMode);

        EXPECT_EQ(figuresIn(target), "Lee 60000");
        const FileFacts after = fileFactsOf(target);
        EXPECT_EQ(ownerOf(target), ownerBefore);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.accessList, before.accessList);
        EXPECT_EQ(ownAttributesOf(target), attributesKept);
        EXPECT_EQ(after.names, 1u);
        if (c.groupFolder && !before.accessList.isEmpty()) {
            EXPECT_EQ(after.accessList, list);
        }

        const QStringList names = c.secondName ? QStringList { "Lee-copy.kx8", c.target } : QStringList { c.target };
        EXPECT_EQ(filesIn(clients), names);
        if (c.secondName) {
            EXPECT_EQ(sha256Of(secondName), sha);
            ASSERT_EQ(::chmod(QFile::encodeName(secondName).constData(), 0644), 0);
            writeFile(secondName, planImage("Lee", 1));
            EXPECT_EQ(sha256Of(backup.kept), sha);
            EXPECT_EQ(fileFactsOf(backup.kept).mode, 0600u);
        }
        EXPECT_TRUE(seams.presenter->shown.empty());
    }
}

// A folder set up as a team's share, its default access list letting in a
// named user and a named group with read and write (as `setfacl -d -m
// u:C:rw,g:G:rw`): every file the program makes there gets what the list
// gives, as a file made for reading and writing by all would, whatever its
// kind: a new client file of Save As and of File > New, the default data a
// start makes, a backup of a save (in a backups folder the program makes
// there, which takes the list), the file a save replaced kept as its backup
// (the file itself, and a copy from another disk), a PDF, an export and a
// settings file. The named user and a member of the named group open each
// for reading and writing, a member of the owning group for reading only,
// anyone else not at all. A client file saved over keeps its own list. In a
// folder without a list, a new client file, a backup and a settings file are
// their owner's alone (0600) and a document has what the umask leaves: others
// read and write it where the umask leaves them both (a umask of 000).
TEST(DefaultAccessList, EveryFileMadeInTheFolderGetsWhatItsListGivesAndAFileSavedOverKeepsItsOwn)
{
    using namespace testing_support;
    const uid_t colleague = ::geteuid() + 1001;
    const gid_t team = ::getegid() + 1001;
    const uid_t member = ::geteuid() + 1002;
    const uid_t outsider = ::geteuid() + 1003;
    const gid_t elsewhere = ::getegid() + 1003;
    // user::rwx, user:C:rwx, group::r-x, group:G:rwx, mask::rwx, other::--x:
    // a folder made there lets them in, a file gives them read and write.
    const QByteArray defaults = accessList({ { kListOwner, 7, kNoOne },
        { kListUser, 7, colleague },
        { kListOwningGroup, 5, kNoOne },
        { kListGroup, 7, team },
        { kListMask, 7, kNoOne },
        { kListOthers, 1, kNoOne } });
    // The client file saved over: user::rw-, user:4250:rw-, group::---, mask::rw-, other::---
    const uid_t ownReader = ::geteuid() + 1004;
    const QByteArray ownList = accessList({ { kListOwner, 6, kNoOne },
        { kListUser, 6, ownReader },
        { kListOwningGroup, 0, kNoOne },
        { kListMask, 6, kNoOne },
        { kListOthers, 0, kNoOne } });
    enum class Made
    {
        SaveAs,
        NewFile,
        DefaultData,
        BackupOfASave,
        SaveOver, // the file saved over, and the file it replaced kept as its backup
        SaveOverFromAnotherDisk, // the same, the backup a copy
        Pdf,
        Export,
        Settings,
    };
    const struct
    {
        const char* what;
        Made made;
    } rows[] = {
        { "Save As", Made::SaveAs },
        { "File > New", Made::NewFile },
        { "the default data a start makes", Made::DefaultData },
        { "the backup of a save", Made::BackupOfASave },
        { "a save over a client file with a list of its own", Made::SaveOver },
        { "a save over a client file with a list of its own, on another disk", Made::SaveOverFromAnotherDisk },
        { "a PDF", Made::Pdf },
        { "an export", Made::Export },
        { "a settings file", Made::Settings },
    };
    const mode_t umask = ::umask(0);
    ::umask(umask);
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 0));
    for (const bool listed : { true, false }) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(listed ? "a folder with a default list: " : "a folder without one: ") + row.what);
            testing_support::SeamGuard seams;
            QTemporaryDir dir;
            const QString folder = dir.filePath("team");
            ASSERT_TRUE(QDir().mkpath(folder));
            // Anyone may look in, not list it: the files' own access decides.
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0751), 0);
            if (listed
                && !(giveAccessList(folder, defaults) && giveAccessList(folder, defaults, "system.posix_acl_default")))
                GTEST_SKIP() << "the file system holding the temporary folder keeps no access lists";
            const QString backups = QDir(folder).filePath("Backups");
            const QString saved = QDir(folder).filePath("Lee.kx8");
            writeFile(saved, planImage("Lee", 50000));
            ASSERT_EQ(::chmod(QFile::encodeName(saved).constData(), 0600), 0);
            const bool savesOver = row.made == Made::SaveOver || row.made == Made::SaveOverFromAnotherDisk;
            if (savesOver) {
                ASSERT_TRUE(giveAccessList(saved, ownList));
            }
            const AccessGiven before = accessOf(saved);
            WorkingPlan working("Nia", 60000);
            const QString templateFile = dir.filePath("template.kx8");
            writeFile(templateFile, planImage("Nia", 60000));
            QString why;
            QStringList made;
            switch (row.made) {
            case Made::SaveAs:
                made << QDir(folder).filePath("Nia.kx8");
                ASSERT_TRUE(checkedCopy(working.db, made[0], Replace::Existing, nullptr, &why)) << why.toStdString();
                break;
            case Made::NewFile:
                made << QDir(folder).filePath("Ona.kx8");
                ASSERT_TRUE(checkedCopyOfFile(templateFile, made[0], Replace::Existing, nullptr, &why))
                    << why.toStdString();
                break;
            case Made::DefaultData:
                made << QDir(folder).filePath("defaults.kx8");
                ASSERT_EQ(platform::makeNewFile(made[0], platform::NewFileAccess::OwnerOnly), 0);
                ASSERT_TRUE(checkedCopy(working.db, made[0], Replace::Existing, nullptr, &why)) << why.toStdString();
                break;
            case Made::BackupOfASave:
                made << writeBackup(working.db, backups, saved, when, nullptr, &why);
                ASSERT_FALSE(made[0].isEmpty()) << why.toStdString();
                break;
            case Made::SaveOver:
            case Made::SaveOverFromAnotherDisk: {
                const FileCallsInPlace calls(
                    row.made == Made::SaveOverFromAnotherDisk ? RefusingFileCalls::otherDiskAt(folder) : nullptr);
                Backup backup(backups, saved, when);
                ASSERT_TRUE(checkedCopy(working.db, saved, Replace::Existing, nullptr, &why, nullptr, nullptr, &backup))
                    << why.toStdString();
                ASSERT_FALSE(backup.kept.isEmpty()) << backup.why.toStdString();
                made << backup.kept;
                break;
            }
            case Made::Pdf:
                made << QDir(folder).filePath("Nia.pdf");
                ASSERT_EQ(writeWhole(made[0], "%PDF-1.4 a document", &why), 0) << why.toStdString();
                break;
            case Made::Export:
                made << QDir(folder).filePath("Nia.xls");
                ASSERT_TRUE(qvGlobalFunctions::saveAsExcelFile(OneCellGrid(), made[0]));
                break;
            case Made::Settings:
                made << QDir(folder).filePath("Settings.ini");
                ASSERT_EQ(writeWhole(made[0], "[Settings]\n", &why, platform::NewFileAccess::OwnerOnly), 0)
                    << why.toStdString();
                break;
            }
            const bool document = row.made == Made::Pdf || row.made == Made::Export;
            for (const QString& file : made) {
                SCOPED_TRACE(file.toStdString());
                const AccessGiven given = accessOf(file);
                if (listed) {
                    EXPECT_EQ(given, accessOfAFileMadeForAllIn(QFileInfo(file).absolutePath()));
                    EXPECT_EQ(given.mode, 0660u);
                } else {
                    EXPECT_EQ(given.mode, document ? 0666 & ~umask : 0600u);
                    EXPECT_EQ(given.list, QByteArray());
                }
                if (::geteuid() != 0)
                    continue;
                // Without a list, others read and write a document where the umask leaves them both.
                const bool othersReadAndWrite = listed || (document && ((0666 & ~umask) & 06) == 06);
                const QByteArray begins = bytesOf(file).left(4);
                EXPECT_EQ(opensAs(colleague, elsewhere, file, O_RDWR, begins), othersReadAndWrite);
                EXPECT_EQ(opensAs(member, team, file, O_RDWR, begins), othersReadAndWrite);
                if (listed) {
                    EXPECT_TRUE(opensAs(member, ::getegid(), file, O_RDONLY, begins));
                    EXPECT_FALSE(opensAs(member, ::getegid(), file, O_RDWR, begins));
                    EXPECT_FALSE(opensAs(outsider, elsewhere, file, O_RDONLY, begins));
                }
            }
            if (savesOver) {
                // The file saved over keeps its own list: its reader opens it, the list's named user not.
                EXPECT_EQ(accessOf(saved), before);
                EXPECT_EQ(figuresIn(saved), "Nia 60000");
                if (::geteuid() == 0) {
                    EXPECT_TRUE(opensAs(ownReader, elsewhere, saved, O_RDWR, bytesOf(saved).left(4)));
                    EXPECT_FALSE(opensAs(colleague, elsewhere, saved, O_RDONLY, bytesOf(saved).left(4)));
                }
            }
            // Nothing to tell: the export alone says it is done.
            EXPECT_EQ(seams.presenter->shown.size(), row.made == Made::Export ? 1u : 0u);
        }
    }
}

// The administrator's run with a user's home (as sudo keeping HOME) makes
// what it makes for that user, the home's owner: a new client file of Save
// As or File > New is the user's wherever the user may write (the user's
// own folder, a second user's group folder by its group or its access list,
// a folder of a user no account names that is open to all), with the group
// the folder passes on or else the user's own, mode 0600; where the user may
// not write, the folder owner's where an account names that owner, else the
// administrator's own; and a backup in the user's backups folder is the
// user's, 0600, also of a second user's group file saved over, which keeps
// its own owner, group and mode. The same with a home of a user no account
// names (a home from another computer's disk): what it makes is that user's,
// with the home's group. With a home of the administrator's own, what it
// makes in a folder of an account other than its own is that account's (the
// user's own folder, a second user's group folders, the backups in the
// user's data folder), and it keeps only what it makes in its own folders
// and in those of a user no account names. The user opens what is the
// user's, and the owner of each file opens it.
TEST(TheAdministratorsRunInAUsersHome, MakesEveryNewFileTheUsersWhereTheUserMayWriteAndKeepsTheOwnerOfAFileSavedOver)
{
    std::string whyNot;
    const std::optional<testing_support::RunUsers> users = testing_support::runUsers(&whyNot);
    if (!users)
        GTEST_SKIP() << whyNot;
    using testing_support::RunFolder;
    using testing_support::RunHome;
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 0));
    enum class Command
    {
        SaveAs,
        NewFile,
        // A file of a user no account names, 0664, in a group folder.
        SaveOverAGroupFile,
        // The file a start makes for a plan no file holds yet (the default
        // data), then saves.
        MadeEmptyThenSaved,
    };
    struct Case
    {
        std::string what;
        RunHome home;
        RunFolder folder;
        Command command;
        bool otherDisk = false; // the backups on another disk than the client file
    };
    std::vector<Case> cases;
    for (const auto& home : testing_support::runHomes()) {
        const std::string with = std::string(", ") + home.what;
        for (const auto& row : testing_support::runFolders()) {
            cases.push_back(
                { std::string("Save As Nia.kx8 in ") + row.what + with, home.home, row.folder, Command::SaveAs });
            cases.push_back({ std::string("File > New of Nia.kx8 in ") + row.what + with,
                home.home,
                row.folder,
                Command::NewFile });
        }
        cases.push_back(
            { "a save over a group file" + with, home.home, RunFolder::GroupTheUserIsIn, Command::SaveOverAGroupFile });
        cases.push_back({ "a save over a group file, on another disk" + with,
            home.home,
            RunFolder::GroupTheUserIsIn,
            Command::SaveOverAGroupFile,
            true });
        cases.push_back({ "the default data a start makes in the user's folder" + with,
            home.home,
            RunFolder::UsersOwn,
            Command::MadeEmptyThenSaved });
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::RunRow row(c.folder, *users, "Client Files", c.home);
        ASSERT_TRUE(row.ready());
        const uid_t user = row.user().user;
        const gid_t primary = row.user().primary;
        const auto native = [](const QString& path) { return QFile::encodeName(path); };
        const QDir dir(row.scratch());
        const QString backups = QDir(row.home()).filePath("Backups");
        const testing_support::MadeRunFolder& folder = row.folder();
        const QString clients = folder.path;
        const bool savesOver = c.command == Command::SaveOverAGroupFile;
        const QString target = QDir(clients).filePath(savesOver ? "Lee.kx8" : "Nia.kx8");
        if (savesOver) {
            writeFile(target, planImage("Lee", 50000));
            ASSERT_EQ(
                ::chown(native(target).constData(), testing_support::unnamedUser(), testing_support::folderGroup()), 0);
            ASSERT_EQ(::chmod(native(target).constData(), 0664), 0);
        }

        WorkingPlan working("Nia", 60000);
        const QString newFile = dir.filePath("template.kx8");
        writeFile(newFile, planImage("Nia", 60000));
        Backup backup(backups, target, when);
        QString why;
        {
            const testing_support::FileCallsInPlace calls(
                c.otherDisk ? testing_support::RefusingFileCalls::otherDiskAt(clients) : nullptr);
            switch (c.command) {
            case Command::SaveAs:
                // A save that replaces no file keeps the plan before it as its backup.
                backup.kept = writeBackup(working.db, backups, target, when, nullptr, &why);
                ASSERT_FALSE(backup.kept.isEmpty()) << why.toStdString();
                ASSERT_TRUE(checkedCopy(working.db, target, Replace::Existing, nullptr, &why)) << why.toStdString();
                break;
            case Command::NewFile:
                ASSERT_TRUE(checkedCopyOfFile(newFile, target, Replace::Existing, nullptr, &why, nullptr, &backup))
                    << why.toStdString();
                EXPECT_EQ(backup.kept, QString());
                break;
            case Command::SaveOverAGroupFile:
                ASSERT_TRUE(
                    checkedCopy(working.db, target, Replace::Existing, nullptr, &why, nullptr, nullptr, &backup))
                    << why.toStdString();
                ASSERT_FALSE(backup.kept.isEmpty()) << backup.why.toStdString();
                break;
            case Command::MadeEmptyThenSaved:
                ASSERT_EQ(platform::makeNewFile(target, platform::NewFileAccess::OwnerOnly), 0);
                EXPECT_EQ(fileFactsOf(target).owner, folder.owner);
                ASSERT_TRUE(
                    checkedCopy(working.db, target, Replace::Existing, nullptr, &why, nullptr, nullptr, &backup))
                    << why.toStdString();
                EXPECT_EQ(backup.kept, QString());
                break;
            }
        }
        const FileFacts file = fileFactsOf(target);
        EXPECT_EQ(figuresIn(target), "Nia 60000");
        if (savesOver) {
            EXPECT_EQ(file.owner, testing_support::unnamedUser());
            EXPECT_EQ(file.group, testing_support::folderGroup());
            EXPECT_EQ(file.mode, 0664u);
        } else {
            EXPECT_EQ(file.owner, folder.owner);
            EXPECT_EQ(file.group, folder.group);
            EXPECT_EQ(file.mode, 0600u);
        }
        EXPECT_TRUE(testing_support::opensAs(file.owner, file.group, target));
        if (file.owner == user) {
            // What the user opens with no group of the file's.
            EXPECT_TRUE(testing_support::opensAs(user, primary, target));
        }
        if (!backup.kept.isEmpty()) {
            const FileFacts kept = fileFactsOf(backup.kept);
            EXPECT_EQ(kept.owner, user);
            EXPECT_EQ(kept.group, primary);
            EXPECT_EQ(kept.mode, 0600u);
            EXPECT_TRUE(testing_support::opensAs(user, primary, backup.kept));
            EXPECT_EQ(fileFactsOf(backups).owner, user);
            EXPECT_EQ(fileFactsOf(backups).group, primary);
        }
        if (c.command == Command::NewFile || c.command == Command::MadeEmptyThenSaved) {
            EXPECT_FALSE(QFileInfo::exists(backups));
        }
    }
}

// A save killed at each of its file calls in turn, over a file of the
// user's, one with a second name and one on FAT through FUSE: the client
// file holds the plan before or the plan saved, whole; a backup holds the
// plan before, whole and owner-only; and no backup shares its file with a
// name in the client's folder. The next run settles what the crash left:
// where the client file holds the plan saved, a backup holds the plan
// before, whichever call the crash fell on; and its save keeps as its
// backup what the client file held just before.
TEST(BackupOfTheReplacedFile, ACrashAtAnyStepLeavesNoBackupSharingItsFileAndTheNextSaveKeepsWhatItReplaces)
{
    const QByteArray first = planImage("Lee", 50000);
    const QByteArray second = planImage("Lee", 60000);
    const QByteArray third = planImage("Lee", 70000);
    const QByteArray hashes[] = { QCryptographicHash::hash(first, QCryptographicHash::Sha256).toHex(),
        QCryptographicHash::hash(second, QCryptographicHash::Sha256).toHex() };
    const struct
    {
        const char* what;
        std::shared_ptr<testing_support::RefusingFileCalls> disk;
        bool secondName;
    } cases[] = {
        { "a file of the user's", std::make_shared<testing_support::RefusingFileCalls>(), false },
        { "a file with a second name", std::make_shared<testing_support::RefusingFileCalls>(), true },
        { "FAT through FUSE", testing_support::RefusingFileCalls::fatThroughFuse(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool finished = false;
        for (int step = 0; !finished && step < 200; ++step) {
            SCOPED_TRACE(step);
            testing_support::SeamGuard seams;
            QTemporaryDir dir;
            const QString clients = dir.filePath("clients");
            const QString backups = qvGlobalFunctions::GetBackupsFolderPath();
            ASSERT_TRUE(QDir().mkpath(clients));
            const QString target = QDir(clients).filePath("Lee.kx8");
            writeFile(target, first);
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
            if (c.secondName) {
                ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                              QFile::encodeName(QDir(clients).filePath("Lee-copy.kx8")).constData()),
                    0);
            }
            const auto noBackupShares = [&] {
                const QMap<ino_t, QStringList> inClients = filesByInode({ clients });
                for (const QString& name : filesIn(backups)) {
                    const FileFacts facts = fileFactsOf(QDir(backups).filePath(name));
                    EXPECT_FALSE(inClients.contains(facts.inode)) << name.toStdString();
                    EXPECT_EQ(facts.names, 1u) << name.toStdString();
                }
            };
            {
                WorkingPlan working("Lee", 60000);
                Backup backup(backups, target, QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
                QString why;
                try {
                    const testing_support::FileCallsInPlace calls(
                        testing_support::CrashingFileCalls::on(*c.disk, step));
                    finished
                        = checkedCopy(working.db, target, Replace::Existing, nullptr, &why, nullptr, nullptr, &backup);
                    ASSERT_TRUE(finished) << why.toStdString();
                } catch (const testing_support::Crash&) {
                }
            }
            const QByteArray held = sha256Of(target);
            ASSERT_TRUE(held == hashes[0] || held == hashes[1]) << "the client file is not whole";
            // Under a backup's name: the plan before, whole, or on FAT the
            // empty reservation of the name.
            const auto backupsWhole = [&](bool reservations) {
                for (const QString& name : filesIn(backups)) {
                    const QString path = QDir(backups).filePath(name);
                    if (platform::stemOfTemporary(name) || (reservations && bytesOf(path).isEmpty()))
                        continue;
                    EXPECT_EQ(sha256Of(path), hashes[0]) << name.toStdString();
                    EXPECT_EQ(fileFactsOf(path).mode, 0600u) << name.toStdString();
                }
            };
            backupsWhole(true);
            noBackupShares();

            // The next run: its first look at each folder, then a save.
            platform::forgetSettledFolders();
            const testing_support::FileCallsInPlace calls(
                std::make_shared<testing_support::RefusingFileCalls>(*c.disk));
            removeStrayCopies(target);
            settleBackupLeftovers(backups);
            const QStringList earlier = filesIn(backups);
            if (held == hashes[1]) {
                const auto holdsThePlanBefore
                    = [&](const QString& name) { return sha256Of(QDir(backups).filePath(name)) == hashes[0]; };
                EXPECT_TRUE(std::any_of(earlier.begin(), earlier.end(), holdsThePlanBefore))
                    << "the plan the save replaced is kept nowhere: " << earlier.join(' ').toStdString();
            }
            WorkingPlan working("Lee", 70000);
            Backup backup(backups, target, QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
            QString why;
            ASSERT_TRUE(checkedCopy(working.db, target, Replace::Existing, nullptr, &why, nullptr, nullptr, &backup))
                << why.toStdString();
            EXPECT_EQ(sha256Of(backup.kept), held);
            EXPECT_EQ(fileFactsOf(backup.kept).mode, 0600u);
            EXPECT_EQ(bytesOf(target), third);
            // Each earlier backup, and the new one (a backup the look kept
            // bears the time of the save it was made by).
            QStringList expected = QStringList(earlier) << "Lee_kx8_2026-03-05_10_00_00";
            expected.sort();
            EXPECT_EQ(filesIn(backups), expected);
            for (const QString& name : earlier)
                EXPECT_EQ(sha256Of(QDir(backups).filePath(name)), hashes[0]) << name.toStdString();
            EXPECT_EQ(filesIn(clients),
                (c.secondName ? QStringList { "Lee-copy.kx8", "Lee.kx8" } : QStringList { "Lee.kx8" }));
            noBackupShares();
        }
        EXPECT_TRUE(finished);
    }
}

// The facts a file system shows where the causes of a refused write are met:
// a folder with the sticky bit and another user's file in it, a file the
// user may not write, the names NTFS keeps for devices (refused, as ntfs-3g
// with windows_names does, in a new name and a rename alike, whatever
// follows the first dot), and a disk with space but no room for another
// file.
class CausesShown : public testing_support::RefusingFileCalls
{
public:
    QString stickyFolder;
    QString anotherUsersFile;
    QString unwritable;
    int renameRefusal = 0;
    bool windowsNames = false;
    bool noFileLeft = false;

    static bool deviceName(const QString& name)
    {
        const QString device = name.section('.', 0, 0).toUpper();
        return QStringList { "CON", "PRN", "AUX", "NUL" }.contains(device)
            || QRegularExpression("^(COM|LPT)[1-9]$").match(device).hasMatch();
    }

    int fstat(int fd, struct stat* st) override
    {
        const int result = RefusingFileCalls::fstat(fd, st);
        const QString path = pathOf(fd);
        if (result == 0 && !stickyFolder.isEmpty() && path == QFileInfo(stickyFolder).canonicalFilePath()) {
            st->st_mode |= S_ISVTX | 0777;
            st->st_uid = ::geteuid() + 1;
        }
        if (result == 0 && !anotherUsersFile.isEmpty() && path == QFileInfo(anotherUsersFile).canonicalFilePath())
            st->st_uid = ::geteuid() + 2;
        return result;
    }
    int access(const char* path, int mode) override
    {
        if (QFile::decodeName(path) == unwritable && (mode & W_OK))
            return fail(EACCES);
        return RefusingFileCalls::access(path, mode);
    }
    int rename(const char* from, const char* to) override
    {
        if (renameRefusal != 0)
            return fail(renameRefusal);
        if (windowsNames && deviceName(QFileInfo(QFile::decodeName(to)).fileName()))
            return fail(EINVAL);
        return RefusingFileCalls::rename(from, to);
    }
    int openNew(const char* path, int flags, mode_t mode) override
    {
        if (noFileLeft)
            return fail(ENOSPC);
        if (windowsNames && deviceName(QFileInfo(QFile::decodeName(path)).fileName()))
            return fail(EINVAL);
        return RefusingFileCalls::openNew(path, flags, mode);
    }
    int fstatvfs(int fd, struct statvfs* st) override
    {
        const int result = RefusingFileCalls::fstatvfs(fd, st);
        if (result == 0 && noFileLeft) {
            st->f_files = 65536;
            st->f_ffree = st->f_favail = 0;
            st->f_bfree = st->f_bavail = 16000;
            st->f_frsize = 4096;
        }
        return result;
    }
};

// Every cause of a refused write is told as what it is, in the same words
// by a save and by a document's write, and nothing is left beside the file,
// which stays as it was: another user's file in a folder where only its
// owner may replace it (not the folder's permission), a file the user may
// not write, another's or one an access list keeps from writing (not
// locked), a name the disk keeps for a device (not the system's "Invalid
// argument"), and no room for another file on a disk with space (not a
// full disk).
TEST(CheckedCopy, EachCauseOfARefusedWriteIsToldAsWhatItIs)
{
    MemoryDb working;
    const struct
    {
        const char* what;
        const char* name;
        std::function<void(CausesShown&, const QString& folder, const QString& file)> show;
        const char* told; // %1 the folder
    } cases[] = {
        { "a sticky folder, another user's file",
            "Lee.kx8",
            [](CausesShown& disk, const QString& folder, const QString& file) {
                disk.stickyFolder = folder;
                disk.anotherUsersFile = file;
                disk.renameRefusal = EPERM;
            },
            "the file \"Lee.kx8\" belongs to another user, and in the folder \"%1\" only a file's owner may replace "
            "it" },
        { "another user's file the user may not write",
            "Lee.kx8",
            [](CausesShown& disk, const QString&, const QString& file) {
                disk.anotherUsersFile = file;
                disk.unwritable = file;
            },
            "you do not have permission to write the file \"Lee.kx8\"" },
        { "a file an access list keeps from writing",
            "Lee.kx8",
            [](CausesShown& disk, const QString&, const QString& file) { disk.unwritable = file; },
            "you do not have permission to write the file \"Lee.kx8\"" },
        { "CON.kx8 on NTFS",
            "CON.kx8",
            [](CausesShown& disk, const QString&, const QString&) { disk.windowsNames = true; },
            "the disk holding the folder \"%1\" does not take the name \"CON.kx8\" (it keeps \"CON\" for a device, "
            "whatever follows the first dot)" },
        { "aux.kx8 on NTFS",
            "aux.kx8",
            [](CausesShown& disk, const QString&, const QString&) { disk.windowsNames = true; },
            "the disk holding the folder \"%1\" does not take the name \"aux.kx8\" (it keeps \"aux\" for a device, "
            "whatever follows the first dot)" },
        { "nul.pdf on NTFS",
            "nul.pdf",
            [](CausesShown& disk, const QString&, const QString&) { disk.windowsNames = true; },
            "the disk holding the folder \"%1\" does not take the name \"nul.pdf\" (it keeps \"nul\" for a device, "
            "whatever follows the first dot)" },
        { "LPT1 on NTFS",
            "Lpt1",
            [](CausesShown& disk, const QString&, const QString&) { disk.windowsNames = true; },
            "the disk holding the folder \"%1\" does not take the name \"Lpt1\" (it keeps \"Lpt1\" for a device, "
            "whatever follows the first dot)" },
        { "CONSOLE.kx8 and Lee.con.kx8 on NTFS are taken",
            "CONSOLE.kx8",
            [](CausesShown& disk, const QString&, const QString&) { disk.windowsNames = true; },
            "" },
        { "no inode left",
            "Lee.kx8",
            [](CausesShown& disk, const QString&, const QString&) { disk.noFileLeft = true; },
            "the disk holding the folder \"%1\" has no room for another file, though it has free space" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        const bool replaces = QString::fromUtf8(c.name) == "Lee.kx8";
        if (replaces)
            writeFile(file, "earlier");
        const QStringList before = filesIn(dir.path());
        auto disk = std::make_shared<CausesShown>();
        c.show(*disk, dir.path(), file);
        const testing_support::FileCallsInPlace calls(disk);
        const QString told = QString::fromUtf8(c.told).arg(dir.path());
        QString why;
        EXPECT_EQ(checkedCopy(working.db, file, Replace::Existing, nullptr, &why), told.isEmpty());
        EXPECT_EQ(why.toStdString(), told.toStdString());
        const int written = writeWhole(file, "a document", &why);
        EXPECT_EQ(written == 0, told.isEmpty());
        if (told.isEmpty()) {
            EXPECT_EQ(writeWhole(dir.filePath("Lee.con.kx8"), "a document", &why), 0) << why.toStdString();
            continue;
        }
        EXPECT_EQ(why.toStdString(), told.toStdString());
        EXPECT_EQ(filesIn(dir.path()), before);
        if (replaces) {
            EXPECT_EQ(bytesOf(file), "earlier");
        }
    }
}

// Only the user's own file that its owner may not write is locked; another
// user's that the user may not write is refused as such, not as locked.
TEST(CheckedCopy, OnlyTheUsersOwnReadOnlyFileIsLocked)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Lee.kx8");
    writeFile(file, "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    EXPECT_TRUE(isLocked(QFileInfo(file)));
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the system's administrator can give a file to another user";
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), ::geteuid() + 1, gid_t(-1)), 0);
    EXPECT_FALSE(isLocked(QFileInfo(file)));
}

} // namespace
