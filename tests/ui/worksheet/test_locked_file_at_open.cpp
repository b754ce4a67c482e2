#include "ui/worksheet/WorksheetOpenState.h"

#include "support/Fakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file opened is asked about ("File Locked ... Unlock it?") only where it
// is the user's own and its owner may not write it: another user's file the
// user may not write opens as it is (a save then says why it cannot be
// written), and is never offered an unlocking that cannot be done.
TEST(LockedFileAtOpen, OnlyTheUsersOwnReadOnlyFileIsAskedAbout)
{
    testing_support::SeamGuard seams;
    QTemporaryDir dir;
    const QString file = dir.filePath("Lee.kx8");
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    const QByteArray native = QFile::encodeName(file);

    ASSERT_EQ(::chmod(native.constData(), 0644), 0);
    EXPECT_TRUE(worksheet::unlockWithConsent(file));
    EXPECT_TRUE(seams.presenter->shown.empty());

    ASSERT_EQ(::chmod(native.constData(), 0444), 0);
    seams.presenter->setNextAnswer(platform::Answer::No);
    EXPECT_FALSE(worksheet::unlockWithConsent(file));
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "File Locked");
    EXPECT_EQ(seams.presenter->shown[0].text,
        "The file \"Lee.kx8\" is locked. Unlock it so that it can be opened and saved?");

    if (::geteuid() != 0)
        GTEST_SKIP() << "only the system's administrator can give a file to another user";
    seams.presenter->shown.clear();
    ASSERT_EQ(::chown(native.constData(), ::geteuid() + 1, gid_t(-1)), 0);
    EXPECT_TRUE(worksheet::unlockWithConsent(file));
    EXPECT_TRUE(seams.presenter->shown.empty());
}

} // namespace
