#include "ui/common/chooser/frmTempRecovery.h"

#include "data/AppFolders.h"
#include "support/Fakes.h"
#include "support/OldFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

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
