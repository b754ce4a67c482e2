#include "ui/common/chooser/frmTempRecovery.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "support/AdministratorsHome.h"
#include "support/DatabaseImage.h"
#include "support/Fakes.h"
#include "support/FileCallFakes.h"
#include "support/FolderPermissionsHold.h"
#include "support/OldFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <functional>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// A client file's database of two pages of 512 bytes, as a backup holds one.
QByteArray smallDatabase()
{
    return testing_support::databaseImage(
        "PRAGMA page_size = 512; CREATE TABLE Plan (Name TEXT); INSERT INTO Plan VALUES ('Kim');");
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the file holds a database that passes the engine's integrity check.
bool passesTheIntegrityCheck(const QString& path)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* check = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK
        && sqlite3_step(check) == SQLITE_ROW
        && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    sqlite3_close(db);
    return ok;
}

class RecoveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backups = QDir(qvGlobalFunctions::GetAppDataLocalFolder()).filePath(QStringLiteral("Backups"));
        destination = seams.folders->documents() + QStringLiteral("/recovered");
        QDir().mkpath(destination);
    }

    void addBackup(const QString& name, const QByteArray& content = "SQLite format 3")
    {
        QDir().mkpath(backups);
        QFile file(QDir(backups).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QStringList recovered() const
    {
        return QDir(destination + QStringLiteral("/FromBackups")).entryList(QDir::Files, QDir::Name);
    }

    // Everything the recovery folder holds, what the program hides included.
    QStringList recoveryFolderHolds() const
    {
        return QDir(recoveryFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QString recoveryFolder() const { return destination + QStringLiteral("/FromBackups"); }

    QStringList alerts() const
    {
        QStringList texts;
        for (const auto& shown : seams.presenter->shown)
            if (shown.kind == QLatin1String("alert"))
                texts << shown.text;
        return texts;
    }

    void choose(frmTempRecovery& window, const QString& path)
    {
        seams.presenter->setNextPath(path);
        window.PushButton1()->click();
    }

    testing_support::SeamGuard seams;
    QString backups;
    QString destination;
};

} // namespace

TEST(RecoveryNames, KeepKx8AndAddItOtherwise)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Plan A_kx8_2024-03-05_14_07_09"), QStringLiteral("Plan A_kx8_2024-03-05_14_07_09.kx8") },
        { QStringLiteral("old.kx8"), QStringLiteral("old.kx8") },
        { QStringLiteral("OLD.KX8"), QStringLiteral("OLD.KX8") },
        { QStringLiteral("notes.txt"), QStringLiteral("notes.txt.kx8") },
    };
    for (const auto& [name, recovered] : cases)
        EXPECT_EQ(frmTempRecovery::recoveredName(name), recovered);
}

TEST_F(RecoveryTest, CopiesEveryBackupFileAndSkipsFolders)
{
    addBackup(QStringLiteral("Plan A_kx8_2024-03-05_14_07_09"), "one");
    addBackup(QStringLiteral("old.kx8"), "two");
    QDir(backups).mkdir(QStringLiteral("not a backup"));
    frmTempRecovery window;
    EXPECT_FALSE(window.PushButton2()->isEnabled());
    choose(window, destination);
    ASSERT_TRUE(window.PushButton2()->isEnabled());
    window.PushButton2()->click();
    EXPECT_EQ(recovered(), (QStringList { "Plan A_kx8_2024-03-05_14_07_09.kx8", "old.kx8" }));
    EXPECT_EQ(alerts(), QStringList { "2 files copied to recovery folder." });
    EXPECT_FALSE(window.PushButton2()->isEnabled());
    QFile copy(destination + QStringLiteral("/FromBackups/old.kx8"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("two"));
}

TEST_F(RecoveryTest, RecoveringTwiceKeepsTheEarlierCopies)
{
    addBackup(QStringLiteral("old.kx8"));
    frmTempRecovery window;
    for (int run = 0; run < 2; ++run) {
        choose(window, destination);
        window.PushButton2()->click();
    }
    EXPECT_EQ(recovered(), (QStringList { "old 2.kx8", "old.kx8" }));
    EXPECT_EQ(alerts(), (QStringList { "1 files copied to recovery folder.", "1 files copied to recovery folder." }));
}

TEST_F(RecoveryTest, NoBackupsFolderFindsNothing)
{
    frmTempRecovery window;
    choose(window, destination);
    window.PushButton2()->click();
    EXPECT_EQ(alerts(), QStringList { "No files could be located." });
    EXPECT_TRUE(window.PushButton2()->isEnabled());
    EXPECT_TRUE(QDir(destination + QStringLiteral("/FromBackups")).exists());
}

// A recovery folder, or a backups folder, that is a link to a folder not
// there (a disk not mounted) or to a file, or a file in its place, is told
// by its cause, in the words a save uses; nothing is copied or made where a
// link leads. A backups folder the user may not read or look into (without
// search permission, as "chmod -R 600" leaves it; without read permission; a
// link into a folder the user may not look in) is told as such, whoever
// runs the test: its backups, whole, are never called cut short. Once the
// recovery folder is a folder again, the backups are copied.
TEST_F(RecoveryTest, AFolderThatCannotBeReachedIsToldByItsCause)
{
    // Three whole backups, the newest first as Recovery lists them.
    const QStringList whole
        = { QStringLiteral("Zed_kx8_2026-03-02_07_00_00"), QStringLiteral("Ann_kx8_2026-01-05_09_00_00"), "old.kx8" };
    for (const QString& name : whole) {
        addBackup(name, smallDatabase());
        ASSERT_TRUE(passesTheIntegrityCheck(QDir(backups).filePath(name))) << name.toStdString();
    }
    const QString missing = seams.folders->root() + QStringLiteral("/media/usb/Recovered");
    const QString notes = seams.folders->root() + QStringLiteral("/notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("notes");
    }
    const auto link = [](const QString& to, const QString& at) {
        return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0;
    };
    const QString cannot = QStringLiteral("The folder \"%1\" could not be created: ").arg(recoveryFolder());
    const auto mode
        = [](const QString& path, mode_t bits) { return ::chmod(QFile::encodeName(path).constData(), bits) == 0; };
    // The backups and their folder as "chmod -R" leaves them: the folder
    // last where it loses search permission, first where it gets it back.
    const auto backupsAt = [&](mode_t bits) {
        if ((bits & S_IXUSR) && !mode(backups, bits))
            return false;
        for (const QString& name : whole)
            if (!mode(QDir(backups).filePath(name), bits & 0666))
                return false;
        return (bits & S_IXUSR) || mode(backups, bits);
    };
    // A folder no one but the administrator may look in, and the backups
    // folder inside it, which the backups folder's name leads to.
    const QString locked = seams.folders->root() + QStringLiteral("/locked");
    const QString inLocked = locked + QStringLiteral("/Backups");
    const QString mayNotRead = QStringLiteral("you do not have permission to read the folder \"%1\"").arg(backups);
    const struct
    {
        const char* what;
        std::function<bool()> prepare;
        QString told;
        // Puts back what `prepare` changed, where Recovery then copies every backup.
        std::function<bool()> restore = nullptr;
    } cases[] = {
        { "the recovery folder a link to a missing folder",
            [&] { return link(missing, recoveryFolder()); },
            cannot
                + QStringLiteral("the folder \"%1\" is a link to \"%2\", which does not exist (a disk not mounted?).")
                      .arg(recoveryFolder(), missing) },
        { "the recovery folder a link to a file",
            [&] { return link(notes, recoveryFolder()); },
            cannot
                + QStringLiteral("the folder \"%1\" is a link to \"%2\", which is a file, not a folder.")
                      .arg(recoveryFolder(), notes) },
        { "a file in the recovery folder's place",
            [&] {
                QFile file(recoveryFolder());
                return file.open(QIODevice::WriteOnly);
            },
            cannot + QStringLiteral("a part of the path \"%1\" is a file, not a folder.").arg(recoveryFolder()) },
        { "the backups folder without search permission, its backups readable",
            [&] { return backupsAt(0600); },
            QStringLiteral("3 backup files could not be copied to the recovery folder.\n")
                + FileStorage::asSentence(QStringLiteral("they could not be read: ") + mayNotRead)
                + QStringLiteral("\n\n") + whole.join(QLatin1Char('\n')),
            [&] { return backupsAt(0700); } },
        { "the backups folder with search but without read permission",
            [&] { return mode(backups, 0300); },
            QStringLiteral("No files could be located: %1.").arg(mayNotRead),
            [&] { return mode(backups, 0700); } },
        { "the backups folder a link into a folder the user may not look in",
            [&] {
                return QDir().mkpath(locked) && QDir().rename(backups, inLocked) && link(inLocked, backups)
                    && mode(locked, 0);
            },
            QStringLiteral("No files could be located: %1.").arg(mayNotRead),
            [&] { return mode(locked, 0700) && QFile::remove(backups) && QDir().rename(inLocked, backups); } },
        { "the backups folder a link to a missing folder",
            [&] { return QDir(backups).removeRecursively() && link(missing, backups); },
            QStringLiteral("No files could be located: the folder \"%1\" is a link to \"%2\", which does not exist (a "
                           "disk not mounted?).")
                .arg(backups, missing) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.prepare());
        seams.presenter->shown.clear();
        frmTempRecovery window;
        choose(window, destination);
        {
            // The administrator too is refused what the folders' bits refuse.
            const testing_support::FolderPermissionsHold held;
            window.PushButton2()->click();
        }
        EXPECT_EQ(alerts().join("\n---\n").toStdString(), c.told.toStdString());
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_TRUE(recoveryFolderHolds().isEmpty());
        QFile::remove(recoveryFolder());
        QDir(recoveryFolder()).removeRecursively();
        if (!c.restore)
            continue;
        // The way back: the folder readable again, every backup is copied whole.
        ASSERT_TRUE(c.restore());
        seams.presenter->shown.clear();
        frmTempRecovery again;
        choose(again, destination);
        again.PushButton2()->click();
        EXPECT_EQ(alerts(), QStringList { "3 files copied to recovery folder." });
        EXPECT_EQ(recoveryFolderHolds().size(), 3);
        for (const QString& name : whole)
            EXPECT_EQ(bytesOf(QDir(recoveryFolder()).filePath(frmTempRecovery::recoveredName(name))), smallDatabase());
        QDir(recoveryFolder()).removeRecursively();
    }
    // The way back: the backups folder there again, and the recovery folder made.
    QFile::remove(backups);
    addBackup(QStringLiteral("old.kx8"), smallDatabase());
    seams.presenter->shown.clear();
    frmTempRecovery window;
    choose(window, destination);
    window.PushButton2()->click();
    EXPECT_EQ(alerts(), QStringList { "1 files copied to recovery folder." });
    EXPECT_EQ(recovered(), QStringList { "old.kx8" });
}

// The administrator's Recover in a user's home (as sudo keeping HOME) makes
// the recovery folder and the copies in it the user's wherever the user may
// write, as every file such a run makes: in the user's own folder, a second
// user's group folder (with its group), a folder of a user no account names
// open to all; where the user may not, the folder owner's where an account
// names that owner, else the administrator's own. The same with a home of a
// user no account names, for that user; with a home of the administrator's
// own, the folder owner's where that is an account other than the
// administrator. The copies stay 0600, and the user opens what is the user's.
TEST_F(RecoveryTest, TheAdministratorsRecoverInAUsersHomeMakesTheCopiesTheUsersWhereTheUserMayWrite)
{
    std::string whyNot;
    const std::optional<testing_support::RunUsers> users = testing_support::runUsers(&whyNot);
    if (!users)
        GTEST_SKIP() << whyNot;
    addBackup(QStringLiteral("old.kx8"), smallDatabase());
    for (const auto& [kind, home] : testing_support::runFoldersWithHomes()) {
        SCOPED_TRACE(std::string(kind.what) + ", " + home.what);
        const testing_support::RunRow row(kind.folder, *users, QStringLiteral("Documents"), home.home);
        ASSERT_TRUE(row.ready());
        seams.presenter->shown.clear();
        frmTempRecovery window;
        choose(window, row.folder().path);
        window.PushButton2()->click();
        EXPECT_EQ(alerts(), QStringList { "1 files copied to recovery folder." });
        const QString made = QDir(row.folder().path).filePath(QStringLiteral("FromBackups"));
        testing_support::expectMadeAsIn(row.folder(),
            row.user(),
            { made },
            QDir(made).filePath(QStringLiteral("old.kx8")),
            QByteArray("SQLite format 3", 16));
    }
}

TEST_F(RecoveryTest, FailedCopiesAreNotCountedAndAreReported)
{
    addBackup(QStringLiteral("good"));
    ASSERT_TRUE(QFile::link(
        QDir(backups).filePath(QStringLiteral("missing")), QDir(backups).filePath(QStringLiteral("dangling"))));
    frmTempRecovery window;
    choose(window, destination);
    window.PushButton2()->click();
    EXPECT_EQ(recovered(), QStringList { "good.kx8" });
    ASSERT_EQ(alerts().size(), 2);
    EXPECT_EQ(alerts()[0], QStringLiteral("1 files copied to recovery folder."));
    EXPECT_TRUE(alerts()[1].contains(QStringLiteral("dangling")));
}

// Only backups are copied as client files: a backup that a crash left whole
// in its temporary file is copied under its own name, and what a crash left
// otherwise (part of a copy) is not; a backup an earlier writer cut short,
// or an empty one, is named, not copied.
TEST_F(RecoveryTest, OnlyWholeBackupsAreCopiedAsClientFiles)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE Plan (Name TEXT); INSERT INTO Plan VALUES ('Lee');", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    const QByteArray whole(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    const QString stamp = QStringLiteral("_kx8_2026-03-04_10_00_00");
    addBackup(QStringLiteral("Lee") + stamp, whole);
    addBackup(QStringLiteral(".N4") + stamp + QStringLiteral(".AbCdEf.ambervale"), whole);
    addBackup(QStringLiteral(".N5") + stamp + QStringLiteral(".AbCdEf.ambervale"), whole.left(whole.size() / 2));
    addBackup(QStringLiteral("N6") + stamp, QByteArray());
    addBackup(QStringLiteral("N8") + stamp, whole.left(whole.size() / 2));
    // Left by a run long ago: no writer can still be writing them.
    for (const char* name : { ".N4", ".N5" })
        ASSERT_TRUE(testing_support::makeOld(
            QDir(backups).filePath(QLatin1String(name) + stamp + QStringLiteral(".AbCdEf.ambervale"))));
    frmTempRecovery window;
    choose(window, destination);
    window.PushButton2()->click();
    EXPECT_EQ(recovered(), (QStringList { "Lee" + stamp + ".kx8", "N4" + stamp + ".kx8" }));
    EXPECT_EQ(alerts(),
        (QStringList { "2 files copied to recovery folder.",
            "These backup files are incomplete, cut short as they were written, and were not copied:\nN6" + stamp
                + "\nN8" + stamp }));
}

TEST_F(RecoveryTest, CancellingTheChooserLeavesRecoverEnabledButIdle)
{
    addBackup(QStringLiteral("old.kx8"));
    frmTempRecovery window;
    choose(window, destination);
    choose(window, QString());
    EXPECT_TRUE(window.Destination.isEmpty());
    EXPECT_TRUE(window.PushButton2()->isEnabled());
    window.PushButton2()->click();
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_FALSE(QDir(destination + QStringLiteral("/FromBackups")).exists());
}

TEST_F(RecoveryTest, OneSharedWindowUntilItIsClosed)
{
    QPointer<frmTempRecovery> first = frmTempRecovery::instance();
    EXPECT_EQ(frmTempRecovery::instance(), first.data());
    first->show();
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    frmTempRecovery* second = frmTempRecovery::instance();
    EXPECT_NE(second, nullptr);
    delete second;
}

namespace {

// Backups of three clients and a file of another name, listed by name in
// another order than the one they were made in.
const QStringList kBackupsByName = {
    QStringLiteral("Ann_kx8_2026-01-05_09_00_00"),
    QStringLiteral("Ann_kx8_2026-03-01_10_00_00"),
    QStringLiteral("Ann_kx8_2026-03-01_10_00_00_2"),
    QStringLiteral("Mia_kx8_2026-01-20_12_00_00"),
    QStringLiteral("Zed_kx8_2025-12-31_23_59_59"),
    QStringLiteral("Zed_kx8_2026-02-14_08_30_00"),
    QStringLiteral("Zed_kx8_2026-03-02_07_00_00"),
    QStringLiteral("old.kx8"),
};
// The same, newest first: by the moment the name tells, a later backup of
// the same second after the first; the file of another name by the time it
// last changed.
const QStringList kBackupsNewestFirst = {
    QStringLiteral("Zed_kx8_2026-03-02_07_00_00"),
    QStringLiteral("Ann_kx8_2026-03-01_10_00_00_2"),
    QStringLiteral("Ann_kx8_2026-03-01_10_00_00"),
    QStringLiteral("Zed_kx8_2026-02-14_08_30_00"),
    QStringLiteral("Mia_kx8_2026-01-20_12_00_00"),
    QStringLiteral("Ann_kx8_2026-01-05_09_00_00"),
    QStringLiteral("Zed_kx8_2025-12-31_23_59_59"),
    QStringLiteral("old.kx8"),
};

// A recovery folder's disk, as the file layer stands for it.
struct RecoveryDisk
{
    const char* name;
    // The file layer for the recovery folder; none for the system's own.
    std::function<std::shared_ptr<testing_support::RefusingFileCalls>(const QString& folder, qint64 backupSize)> calls;
    // How many backups it takes, the newest.
    int takes;
    // Why it takes no more, for its folder: empty where it takes all.
    std::function<QString(const QString& folder)> why;
};

// Every write to a new file in the folder refused with that error, as a
// read-only disk or a folder of another user's refuses it, whoever runs the test.
std::shared_ptr<testing_support::RefusingFileCalls> refusingNewFiles(const QString& folder, int error)
{
    auto calls = std::make_shared<testing_support::RefusingFileCalls>();
    calls->writeRefusedIn = folder;
    calls->refusesName = [](const QString&) { return true; };
    calls->nameRefusal = error;
    return calls;
}

const RecoveryDisk kRecoveryDisks[] = {
    { "RoomForAll", nullptr, 8, nullptr },
    { "RoomForThree",
        [](const QString& folder, qint64 size) {
            return testing_support::RefusingFileCalls::nearlyFullDiskAt(folder, 3 * size + size / 2);
        },
        3,
        [](const QString& folder) {
            return QStringLiteral("The disk holding the folder \"%1\" is full.").arg(folder);
        } },
    { "FullFatDisk",
        [](const QString& folder, qint64) { return testing_support::RefusingFileCalls::fullFatDiskAt(folder); },
        0,
        [](const QString& folder) {
            return QStringLiteral("The disk holding the folder \"%1\" is full.").arg(folder);
        } },
    { "NoPermission",
        [](const QString& folder, qint64) { return refusingNewFiles(folder, EACCES); },
        0,
        [](const QString& folder) {
            return QStringLiteral("You do not have permission to write in the folder \"%1\".").arg(folder);
        } },
    { "ReadOnlyDisk",
        [](const QString& folder, qint64) { return refusingNewFiles(folder, EROFS); },
        0,
        [](const QString& folder) {
            return QStringLiteral("The folder \"%1\" is on a read-only disk or share: nothing can be written there.")
                .arg(folder);
        } },
};

void PrintTo(const RecoveryDisk& disk, std::ostream* out)
{
    *out << disk.name;
}

class RecoveryDiskTest : public RecoveryTest, public ::testing::WithParamInterface<RecoveryDisk>
{
};

} // namespace

// Onto a recovery folder whose disk takes only some of the backups, or none:
// the newest are copied first, each whole and under its name, and nothing
// else is left in the folder; the box counts those not copied, names the
// cause as a save names it, and lists them, newest first. Where the disk
// takes all, only the plain message is shown.
TEST_P(RecoveryDiskTest, TheNewestAreCopiedWholeAndTheRestAreCountedWithTheirCause)
{
    const RecoveryDisk& disk = GetParam();
    const QByteArray backup = smallDatabase();
    ASSERT_EQ(backup.size(), 1024);
    for (const QString& name : kBackupsByName)
        addBackup(name, backup);
    ASSERT_TRUE(testing_support::changedAgo(QDir(backups).filePath(QStringLiteral("old.kx8")), 20 * 365 * 86400LL));
    frmTempRecovery window;
    choose(window, destination);
    ASSERT_TRUE(QDir().mkpath(recoveryFolder()));
    std::unique_ptr<testing_support::FileCallsInPlace> calls;
    if (disk.calls)
        calls = std::make_unique<testing_support::FileCallsInPlace>(disk.calls(recoveryFolder(), backup.size()));
    window.PushButton2()->click();
    calls.reset();

    QStringList copied;
    for (const QString& name : kBackupsNewestFirst.mid(0, disk.takes))
        copied << frmTempRecovery::recoveredName(name);
    copied.sort();
    EXPECT_EQ(recoveryFolderHolds(), copied);
    for (const QString& name : copied) {
        QFile copy(QDir(recoveryFolder()).filePath(name));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(copy.readAll(), backup) << name.toStdString();
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(copy.fileName()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << name.toStdString();
    }
    QStringList expected;
    if (disk.takes > 0)
        expected << QStringLiteral("%1 files copied to recovery folder.").arg(disk.takes);
    if (disk.why) {
        const QStringList notCopied = kBackupsNewestFirst.mid(disk.takes);
        expected
            << QStringLiteral("%1 backup files could not be copied to the recovery folder.\n").arg(notCopied.size())
                + disk.why(recoveryFolder()) + QStringLiteral("\n\n") + notCopied.join(QLatin1Char('\n'));
    }
    EXPECT_EQ(alerts().join("\n---\n").toStdString(), expected.join("\n---\n").toStdString());
    EXPECT_EQ(window.PushButton2()->isEnabled(), disk.takes == 0);
}

INSTANTIATE_TEST_SUITE_P(Disks,
    RecoveryDiskTest,
    ::testing::ValuesIn(kRecoveryDisks),
    [](const ::testing::TestParamInfo<RecoveryDisk>& tested) { return std::string(tested.param.name); });

// Backups not copied for more than one cause: each cause is told with how
// many it kept back, and all are listed, those of each cause together.
TEST_F(RecoveryTest, BackupsNotCopiedForSeveralCausesAreCountedByCause)
{
    const QByteArray backup = smallDatabase();
    for (const QString& name : kBackupsByName.mid(0, 3))
        addBackup(name, backup);
    ASSERT_TRUE(QFile::link(QDir(backups).filePath(QStringLiteral("missing")),
        QDir(backups).filePath(QStringLiteral("Lee_kx8_2026-03-05_10_00_00"))));
    frmTempRecovery window;
    choose(window, destination);
    ASSERT_TRUE(QDir().mkpath(recoveryFolder()));
    {
        const testing_support::FileCallsInPlace calls(
            testing_support::RefusingFileCalls::nearlyFullDiskAt(recoveryFolder(), backup.size() + 10));
        window.PushButton2()->click();
    }
    EXPECT_EQ(recoveryFolderHolds(), QStringList { "Ann_kx8_2026-03-01_10_00_00_2.kx8" });
    const QStringList expected = {
        QStringLiteral("1 files copied to recovery folder."),
        QStringLiteral("3 backup files could not be copied to the recovery folder.\n"
                       "1 of them: it could not be read (No such file or directory).\n"
                       "2 of them: the disk holding the folder \"%1\" is full.\n"
                       "\n"
                       "Lee_kx8_2026-03-05_10_00_00\n"
                       "Ann_kx8_2026-03-01_10_00_00\n"
                       "Ann_kx8_2026-01-05_09_00_00")
            .arg(recoveryFolder()),
    };
    EXPECT_EQ(alerts().join("\n---\n").toStdString(), expected.join("\n---\n").toStdString());
}
