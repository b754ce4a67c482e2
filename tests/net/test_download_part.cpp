#include "net/DownloadPart.h"
#include "support/AccessLists.h"
#include "support/FileCallFakes.h"
#include "support/LockFault.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using net::DownloadPart;

class DownloadPartTest : public ::testing::Test
{
protected:
    QStringList entries() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

// A part is hidden, named after its file and readable by its owner only; a
// second part of the same file gets a name of its own; a part let go is gone.
TEST_F(DownloadPartTest, PartsAreHiddenOwnAndGoneWhenLetGo)
{
    QString reason;
    auto first = DownloadPart::create(dir.path(), QStringLiteral("Setup.pkg"), &reason);
    ASSERT_TRUE(first) << reason.toStdString();
    auto second = DownloadPart::create(dir.path(), QStringLiteral("Setup.pkg"), &reason);
    ASSERT_TRUE(second) << reason.toStdString();
    EXPECT_EQ(entries(), (QStringList { ".Setup.pkg-1.ambervale.part", ".Setup.pkg.ambervale.part" }));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(first->path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::write(first->handle(), "abc", 3), 3);
    EXPECT_EQ(read(".Setup.pkg.ambervale.part"), "abc");
    first.reset();
    second->discard();
    EXPECT_TRUE(entries().isEmpty());
    second.reset();

    // A folder that takes no file says why.
    EXPECT_FALSE(DownloadPart::create(path("missing"), QStringLiteral("Setup.pkg"), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// A part received in a folder with a default access list (a team's share)
// gets what the list gives a file made for reading and writing by all, as
// every file the program makes there; without one it stays its owner's
// alone (above).
TEST_F(DownloadPartTest, APartInAFolderWithADefaultAccessListGetsWhatTheListGives)
{
    using namespace testing_support;
    // user::rwx, user:C:rwx, group::r-x, group:G:rwx, mask::rwx, other::---
    const QByteArray defaults = accessList({ { kListOwner, 7, kNoOne },
        { kListUser, 7, quint32(::geteuid() + 1001) },
        { kListOwningGroup, 5, kNoOne },
        { kListGroup, 7, quint32(::getegid() + 1001) },
        { kListMask, 7, kNoOne },
        { kListOthers, 0, kNoOne } });
    if (!giveAccessList(dir.path(), defaults, "system.posix_acl_default"))
        GTEST_SKIP() << "the file system holding the temporary folder keeps no access lists";
    QString reason;
    const auto part = DownloadPart::create(dir.path(), QStringLiteral("Setup.pkg"), &reason);
    ASSERT_TRUE(part) << reason.toStdString();
    const AccessGiven given = accessOf(part->path());
    EXPECT_EQ(given, accessOfAFileMadeForAllIn(dir.path()));
    EXPECT_EQ(given.mode, 0660u);
}

// Put in place, a part replaces an earlier regular file only when asked, and
// never anything when not; once in place it is the file, kept when let go.
// So too on FAT through FUSE, which has neither a rename that may not replace
// nor hard links.
TEST_F(DownloadPartTest, PutInPlace)
{
    const struct
    {
        const char* disk;
        std::shared_ptr<platform::FileCalls> calls;
    } disks[] = {
        { "this disk", nullptr },
        { "FAT through FUSE", testing_support::RefusingFileCalls::fatThroughFuse() },
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.disk);
        const testing_support::FileCallsInPlace calls(disk.calls);
        write(QStringLiteral("Setup.pkg"), "earlier");
        QString reason;
        auto part = DownloadPart::create(dir.path(), QStringLiteral("Setup.pkg"), &reason);
        ASSERT_TRUE(part);
        ASSERT_EQ(::write(part->handle(), "new", 3), 3);
        bool taken = false;
        EXPECT_FALSE(part->putInPlace(path("Setup.pkg"), false, &taken, &reason));
        EXPECT_TRUE(taken);
        EXPECT_EQ(read(QStringLiteral("Setup.pkg")), "earlier");
        EXPECT_TRUE(part->putInPlace(path("Setup 1.pkg"), false, &taken, &reason)) << reason.toStdString();
        auto again = DownloadPart::create(dir.path(), QStringLiteral("Setup.pkg"), &reason);
        ASSERT_TRUE(again);
        ASSERT_EQ(::write(again->handle(), "newer", 5), 5);
        EXPECT_TRUE(again->putInPlace(path("Setup.pkg"), true, &taken, &reason)) << reason.toStdString();
        part.reset();
        again.reset();
        EXPECT_EQ(entries(), (QStringList { "Setup 1.pkg", "Setup.pkg" }));
        EXPECT_EQ(read(QStringLiteral("Setup.pkg")), "newer");
        EXPECT_EQ(read(QStringLiteral("Setup 1.pkg")), "new");
        for (const QString& name : entries())
            QFile::remove(path(name));
    }
}

// On FAT through FUSE, the program killed at any step of putting a download
// in place under a free name: the name holds nothing, an empty reservation
// or the whole download, never part of it, and the part stays whole until
// the name holds it.
TEST_F(DownloadPartTest, ACrashWhilePuttingInPlaceLeavesNoPartOfTheDownloadUnderItsName)
{
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += QByteArray::number(i).rightJustified(5, '0');
    bool finished = false;
    for (int step = 0; !finished && step < 100; ++step) {
        SCOPED_TRACE(step);
        for (const QString& name : entries())
            QFile::remove(path(name));
        QString reason;
        auto part = DownloadPart::create(dir.path(), QStringLiteral("Setup.pkg"), &reason);
        ASSERT_TRUE(part) << reason.toStdString();
        ASSERT_EQ(::write(part->handle(), bytes.constData(), size_t(bytes.size())), bytes.size());
        try {
            const testing_support::FileCallsInPlace calls(testing_support::CrashingFileCalls::onFatAt(step));
            bool taken = false;
            finished = part->putInPlace(path("Setup.pkg"), false, &taken, &reason);
            ASSERT_TRUE(finished) << reason.toStdString();
        } catch (const testing_support::Crash&) {
            // As the crash left them, before the part's owner lets it go.
            const QByteArray named = read(QStringLiteral("Setup.pkg"));
            EXPECT_TRUE(named == "<missing>" || named.isEmpty() || named == bytes) << "part of the download";
            if (named != bytes) {
                EXPECT_EQ(read(QFileInfo(part->path()).fileName()), bytes);
            }
        }
    }
    EXPECT_TRUE(finished);
}

// Only parts nobody owns are removed: not a part being received, nor
// anything that merely looks like a part, nor what a link points to.
TEST_F(DownloadPartTest, OnlyUnownedPartsAreRemoved)
{
    QTemporaryDir outside;
    const QString guarded = QDir(outside.path()).filePath("guarded");
    {
        QFile file(guarded);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    QString reason;
    auto owned = DownloadPart::create(dir.path(), QStringLiteral("Owned.pkg"), &reason);
    ASSERT_TRUE(owned);
    write(QStringLiteral(".Left.pkg.ambervale.part"), "half");
    write(QStringLiteral(".Left.pkg-3.ambervale.part"), "");
    write(QStringLiteral("Visible.ambervale.part"), "the user's");
    write(QStringLiteral(".Other.part"), "another program's");
    write(QStringLiteral(".ambervale.part"), "no name");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".Folder.ambervale.part")));
    ASSERT_TRUE(QFile::link(guarded, path(QStringLiteral(".Link.ambervale.part"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral(".Pipe.ambervale.part"))).constData(), 0600), 0);

    EXPECT_EQ(DownloadPart::removeUnowned(dir.path()), 2);
    EXPECT_EQ(entries(),
        (QStringList { ".Folder.ambervale.part",
            ".Link.ambervale.part",
            ".Other.part",
            ".Owned.pkg.ambervale.part",
            ".Pipe.ambervale.part",
            ".ambervale.part",
            "Visible.ambervale.part" }));
    EXPECT_EQ(QFile(guarded).size(), 4);
    // Its owner gone, the part goes too.
    owned.reset();
    EXPECT_EQ(DownloadPart::removeUnowned(dir.path()), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral(".Owned.pkg.ambervale.part"))));
}

// Where the file system grants no lock (an NFS home without a lock
// manager), a download still gets one part and nothing else, and no sweep
// takes a part for a leftover, since nothing tells the two apart there.
TEST_F(DownloadPartTest, WithoutLocksAPartIsReceivedAndNeverSwept)
{
    testing_support::LockFault noLocks(testing_support::LockFault::NoLocks);
    write(QStringLiteral(".Left.pkg.ambervale.part"), "half");
    QString reason;
    auto part = DownloadPart::create(dir.path(), QStringLiteral("Setup.pkg"), &reason);
    ASSERT_TRUE(part) << reason.toStdString();
    EXPECT_GT(noLocks.refused(), 0);
    EXPECT_EQ(entries(), (QStringList { ".Left.pkg.ambervale.part", ".Setup.pkg.ambervale.part" }));
    EXPECT_EQ(DownloadPart::removeUnowned(dir.path()), 0);
    ASSERT_EQ(::write(part->handle(), "new", 3), 3);
    bool taken = false;
    EXPECT_TRUE(part->putInPlace(path("Setup.pkg"), false, &taken, &reason)) << reason.toStdString();
    part.reset();
    EXPECT_EQ(entries(), (QStringList { ".Left.pkg.ambervale.part", "Setup.pkg" }));

    // One let go is removed by its owner all the same.
    part = DownloadPart::create(dir.path(), QStringLiteral("Other.pkg"), &reason);
    ASSERT_TRUE(part) << reason.toStdString();
    part.reset();
    EXPECT_EQ(entries(), (QStringList { ".Left.pkg.ambervale.part", "Setup.pkg" }));
}

// Where flock() is record locks underneath (NFS), an exclusive lock needs a
// file open for writing: the sweep still removes what nobody owns, and still
// leaves what is being received.
TEST_F(DownloadPartTest, WithRecordLocksTheSweepStillRemovesLeftovers)
{
    testing_support::LockFault recordLocks(testing_support::LockFault::RecordLocks);
    QString reason;
    auto owned = DownloadPart::create(dir.path(), QStringLiteral("Owned.pkg"), &reason);
    ASSERT_TRUE(owned) << reason.toStdString();
    write(QStringLiteral(".Left.pkg.ambervale.part"), "half");
    EXPECT_EQ(DownloadPart::removeUnowned(dir.path()), 1);
    EXPECT_EQ(entries(), QStringList { ".Owned.pkg.ambervale.part" });
    EXPECT_EQ(recordLocks.refused(), 0);
}

TEST(DownloadPartNames, FittedToTheFileSystem)
{
    const QString e = QStringLiteral("e\u0301"); // e and a combining acute
    const struct
    {
        const char* name;
        QString text;
        QString suffix;
        int limit;
        QString expected;
    } cases[] = {
        { "fits", QStringLiteral("Setup.pkg"), QString(), 255, QStringLiteral("Setup.pkg") },
        { "cut before the suffix", QStringLiteral("Setup.pkg"), QStringLiteral(" 12"), 8, QStringLiteral("Setup 12") },
        { "never half a character", QStringLiteral("ab\u5E74"), QString(), 4, QStringLiteral("ab") },
        { "never half a pair", QStringLiteral("a\U0001F600"), QString(), 4, QStringLiteral("a") },
        { "a mark goes with its letter", QStringLiteral("ab") + e, QString(), 4, QStringLiteral("ab") },
        { "a letter keeps its mark", QStringLiteral("ab") + e, QString(), 5, QStringLiteral("ab") + e },
        { "nothing fits", QStringLiteral("abc"), QStringLiteral(" 1"), 2, QStringLiteral(" 1") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadPart::fitted(c.text, c.suffix, c.limit), c.expected) << c.name;
    // A long name is cut in one pass over it.
    const QString huge(8 << 20, QLatin1Char('x'));
    EXPECT_EQ(DownloadPart::fitted(huge, QString(), 255).size(), 255);
    EXPECT_GE(DownloadPart::nameLimit(QDir::tempPath()), 14);
}

} // namespace
