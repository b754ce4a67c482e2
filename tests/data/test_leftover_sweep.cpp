// What the sweep of a folder settles of the files the program's own writes
// and probes leave there, judged by what their names tell of their writers
// and by the folder's own clock.

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "support/EndedProcess.h"
#include "support/Fakes.h"
#include "support/FileCallFakes.h"
#include "support/OldFile.h"
#include "support/PlanImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::time_t kHour = 60 * 60;

// A folder as a share shows it whose server keeps a clock of its own: every
// time its file system gives a file there is `shift` seconds off this
// computer's clock. The files named in `othersFiles` are shown as another
// user's.
class ShareClock : public testing_support::RefusingFileCalls
{
public:
    QString folder;
    std::time_t shift = 0;
    QStringList othersFiles;

    int fstat(int fd, struct stat* st) override
    {
        const int result = RefusingFileCalls::fstat(fd, st);
        const QFileInfo file(pathOf(fd));
        if (result != 0 || file.absolutePath() != QFileInfo(folder).canonicalFilePath())
            return result;
        st->st_mtime += shift;
        if (othersFiles.contains(file.fileName()))
            st->st_uid = ::getuid() + 1;
        return result;
    }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A leftover of the program's in a folder of its own, one per case: the
// sweep before a write there removes it where its writer is gone (a process
// that ended, or one whose number another process has taken since, as the
// start its name tells shows) or where it has not changed for a day by the
// folder's own clock, whoever its writer; one whose writer may still be
// writing it and that changed within the day stays, byte for byte, however
// far the folder's clock is from this computer's. A probe a look at a device
// name left (a crash as it stood) is settled so too, but only the program's
// own: empty, unlocked, of this user, of a device's name.
TEST(LeftoverSweep, ALeftoverGoesWhereItsWriterIsGoneOrItIsOldByItsFoldersClock)
{
    const QString system = platform::writerMark(0).chopped(1);
    if (system.isEmpty())
        GTEST_SKIP() << "the system tells no number of its boot";
    // A process that has taken the number a writer of earlier had.
    QProcess other;
    other.start(QStringLiteral("sleep"), { QStringLiteral("600") });
    ASSERT_TRUE(other.waitForStarted(60000));
    const QString taken = QString::number(other.processId());
    const QString running = platform::writerMark(other.processId());
    ASSERT_TRUE(running.startsWith(system + taken + u'-')) << running.toStdString();
    const qint64 ended = testing_support::endedProcess();
    ASSERT_GT(ended, 0);
    const QString gone = platform::writerMark(ended);
    const auto temporary = [](const QString& writer) {
        return platform::temporaryName(QStringLiteral("Lee.kx8"), QStringLiteral("Ab12Cd"), writer);
    };
    const auto probe = [](const char* device, const QString& writer) {
        return platform::probeName(QString::fromLatin1(device), QStringLiteral("Ab12Cd"), writer);
    };
    const QByteArray partial("part of a client file");
    const struct
    {
        const char* what;
        QString name;
        QByteArray bytes;
        std::time_t ago; // by the folder's clock
        std::time_t shift; // of the folder's clock from this computer's
        bool locked;
        bool anotherUsers;
        bool kept;
    } cases[] = {
        { "its number taken since, the mark telling no start, an hour old",
            temporary(system + taken),
            partial,
            kHour,
            0,
            false,
            false,
            true },
        { "its number taken since, the mark telling no start, three days old",
            temporary(system + taken),
            partial,
            72 * kHour,
            0,
            false,
            false,
            false },
        { "its number taken since by a process of another start, an hour old",
            temporary(system + taken + QStringLiteral("-1")),
            partial,
            kHour,
            0,
            false,
            false,
            false },
        { "its writer running, an hour old", temporary(running), partial, kHour, 0, false, false, true },
        { "its writer running, three days old", temporary(running), partial, 72 * kHour, 0, false, false, false },
        { "its writer not known, the folder's clock a day behind, just written",
            temporary(QString()),
            partial,
            0,
            -25 * kHour,
            false,
            false,
            true },
        { "its writer not known, the folder's clock a day behind, 30 hours old by it",
            temporary(QString()),
            partial,
            30 * kHour,
            -25 * kHour,
            false,
            false,
            false },
        { "its writer not known, the folder's clock a day ahead, 2 hours old by it",
            temporary(QString()),
            partial,
            2 * kHour,
            25 * kHour,
            false,
            false,
            true },
        { "its writer not known, the folder's clock a day ahead, 30 hours old by it",
            temporary(QString()),
            partial,
            30 * kHour,
            25 * kHour,
            false,
            false,
            false },
        { "a probe a crash left, its writer gone", probe("CON", gone), QByteArray(), 0, 0, false, false, false },
        { "a probe without the writer's mark, three days old",
            probe("con", QString()),
            QByteArray(),
            72 * kHour,
            0,
            false,
            false,
            false },
        { "a probe without the writer's mark, an hour old",
            probe("CON", QString()),
            QByteArray(),
            kHour,
            0,
            false,
            false,
            true },
        { "a probe of another user's", probe("AUX", gone), QByteArray(), 0, 0, false, true, true },
        { "a probe held locked", probe("LPT1", gone), QByteArray(), 0, 0, true, false, true },
        { "a probe's name on a file with bytes in it", probe("NUL", gone), partial, 0, 0, false, false, true },
        { "a probe's name of no device", probe("CONSOLE", gone), QByteArray(), 0, 0, false, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(c.name);
        writeFile(path, c.bytes);
        ASSERT_TRUE(testing_support::changedAgo(path, c.ago));
        platform::OpenFile holder;
        if (c.locked) {
            holder.reset(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(holder.fd(), LOCK_EX), 0);
        }
        auto share = std::make_shared<ShareClock>();
        share->folder = dir.path();
        share->shift = c.shift;
        if (c.anotherUsers)
            share->othersFiles << c.name;
        const testing_support::FileCallsInPlace calls(share);
        FileStorage::removeStrayCopies(dir.filePath(QStringLiteral("Lee.kx8")));
        // Nothing else stays: the probe of the folder's clock neither.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), c.kept ? QStringList { c.name } : QStringList());
        if (c.kept) {
            EXPECT_EQ(bytesOf(path), c.bytes);
        }
    }
    // A probe is no backup, nor is a name merely like a probe's a leftover.
    EXPECT_TRUE(FileStorage::isLeftoverName(probe("COM3", gone)));
    EXPECT_FALSE(FileStorage::isLeftoverName(probe("CONSOLE", gone)));
    other.kill();
    other.waitForFinished(60000);
}

ino_t inodeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// What a save over Lee.kx8 that a crash cut short leaves beside it, as the
// next look at the folder (an open, a save) finds it: the file the save
// replaced, exchanged out of its place (its name tells its own inode
// number), is that save's backup where it holds a whole plan, kept in the
// backups folder, and never removed, also where it cannot be kept yet, and
// never put under the client file's name, also where the user has renamed
// or removed the client file since;
// what is not whole goes as every leftover that is not; a file whose
// name tells the inode number of another (the new file, whole or cut short,
// of a save that never put it in place) is settled as every leftover is,
// and never taken for a backup; one whose writer may still be writing it,
// or another user's, stays as it is.
TEST(LeftoverSweep, TheFileASaveReplacedIsKeptAsItsBackupAndNoOtherFileIsTakenForOne)
{
    const qint64 ended = testing_support::endedProcess();
    ASSERT_GT(ended, 0);
    const QByteArray before = testing_support::planImage("Lee", 50000);
    const QByteArray saved = testing_support::planImage("Lee", 60000);
    enum class Left
    {
        TheReplacedFile, // its own inode number in its name
        ANewFile, // the client file's inode number in its name
    };
    enum class Then
    {
        Backup, // kept as the backup
        Gone,
        Stays,
        ClientFile, // takes the client file's name
    };
    enum class Client
    {
        Saved, // Lee.kx8 holds the plan saved
        Renamed, // the user renamed Lee.kx8 to T.kx8 since
        Gone, // the user removed it since
    };
    const struct
    {
        const char* what;
        Left left;
        QByteArray bytes;
        Then then;
        Client client = Client::Saved;
        bool writerRunning = false;
        bool anotherUsers = false;
        bool backupsRefused = false;
    } cases[] = {
        { "the plan replaced beside the plan saved", Left::TheReplacedFile, before, Then::Backup },
        { "a file of no plan replaced, as any file not whole",
            Left::TheReplacedFile,
            QByteArray(8192, 'x'),
            Then::Gone },
        { .what = "the plan replaced, the backups folder refusing files",
            .left = Left::TheReplacedFile,
            .bytes = before,
            .then = Then::Stays,
            .backupsRefused = true },
        { .what = "the plan replaced, its writer still running",
            .left = Left::TheReplacedFile,
            .bytes = before,
            .then = Then::Stays,
            .writerRunning = true },
        { .what = "the plan replaced, another user's",
            .left = Left::TheReplacedFile,
            .bytes = before,
            .then = Then::Stays,
            .anotherUsers = true },
        { "the plan replaced, the client file removed since",
            Left::TheReplacedFile,
            before,
            Then::Backup,
            Client::Gone },
        { "the plan replaced, the client file renamed since",
            Left::TheReplacedFile,
            before,
            Then::Backup,
            Client::Renamed },
        { "a whole new plan never put in place", Left::ANewFile, saved, Then::Gone },
        { "a whole new plan never put in place, the client file gone",
            Left::ANewFile,
            saved,
            Then::ClientFile,
            Client::Gone },
        { "a new plan cut short", Left::ANewFile, saved.left(saved.size() / 2), Then::Gone },
    };
    QProcess running;
    running.start(QStringLiteral("sleep"), { QStringLiteral("600") });
    ASSERT_TRUE(running.waitForStarted(60000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::SeamGuard seams;
        const QString backups = qvGlobalFunctions::GetBackupsFolderPath();
        if (c.backupsRefused) {
            ASSERT_TRUE(QDir().mkpath(backups));
            seams.folders->refusing[backups] = EROFS;
        }
        QTemporaryDir dir;
        const QString client = dir.filePath(QStringLiteral("Lee.kx8"));
        const QString made = dir.filePath(QStringLiteral("made"));
        writeFile(made, c.bytes);
        if (c.client != Client::Gone)
            writeFile(client, c.left == Left::TheReplacedFile ? saved : before);
        const ino_t told = c.left == Left::TheReplacedFile ? inodeOf(made) : inodeOf(client);
        const QString renamed = dir.filePath(QStringLiteral("T.kx8"));
        if (c.client == Client::Renamed) {
            ASSERT_EQ(::rename(QFile::encodeName(client).constData(), QFile::encodeName(renamed).constData()), 0);
        }
        const QString writer = platform::writerMark(c.writerRunning ? running.processId() : ended);
        const QString name = platform::temporaryName(QStringLiteral("Lee.kx8"), QStringLiteral("Ab12Cd"), writer, told);
        const QString left = dir.filePath(name);
        ASSERT_EQ(::rename(QFile::encodeName(made).constData(), QFile::encodeName(left).constData()), 0);
        ASSERT_TRUE(FileStorage::isLeftoverName(name));
        const ino_t leftFile = inodeOf(left);
        auto share = std::make_shared<ShareClock>();
        share->folder = dir.path();
        if (c.anotherUsers)
            share->othersFiles << name;
        {
            const testing_support::FileCallsInPlace calls(share);
            FileStorage::removeStrayCopies(client);
        }
        const QStringList kept = QDir(backups).entryList(QDir::Files | QDir::Hidden);
        const QStringList inFolder = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        switch (c.then) {
        case Then::Backup: {
            ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
            EXPECT_TRUE(kept[0].startsWith(QStringLiteral("Lee_kx8_"))) << kept[0].toStdString();
            const QString backup = QDir(backups).filePath(kept[0]);
            EXPECT_EQ(bytesOf(backup), c.bytes);
            EXPECT_EQ(inodeOf(backup), told);
            struct stat st
            {
            };
            ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            // No client file the user never made: the folder holds what it held.
            const QStringList clientFiles = c.client == Client::Saved ? QStringList { QStringLiteral("Lee.kx8") }
                : c.client == Client::Renamed                         ? QStringList { QStringLiteral("T.kx8") }
                                                                      : QStringList();
            EXPECT_EQ(inFolder, clientFiles);
            if (c.client == Client::Renamed) {
                EXPECT_EQ(bytesOf(renamed), saved);
            }
            break;
        }
        case Then::Gone:
            EXPECT_EQ(kept, QStringList());
            EXPECT_EQ(inFolder, QStringList { QStringLiteral("Lee.kx8") });
            break;
        case Then::Stays:
            EXPECT_EQ(kept, QStringList());
            EXPECT_EQ(inFolder, (QStringList { name, QStringLiteral("Lee.kx8") }));
            EXPECT_EQ(bytesOf(left), c.bytes);
            break;
        case Then::ClientFile:
            EXPECT_EQ(kept, QStringList());
            EXPECT_EQ(inFolder, QStringList { QStringLiteral("Lee.kx8") });
            EXPECT_EQ(inodeOf(client), leftFile);
            break;
        }
        if (c.client == Client::Saved) {
            EXPECT_EQ(bytesOf(client), c.left == Left::TheReplacedFile ? saved : before);
        }
    }
    running.kill();
    running.waitForFinished(60000);
}

} // namespace
