/*
 * Checks how a person's name is taken from an account entry, from raw field to first and last
 * name. gecosFullName and splitUserName are pure text steps, so tables of literals drive them on
 * any system. The last test reads the real account entries and looks the name up through
 * systemInfo, which takes root because it changes a folder's owner. It also points HOME elsewhere
 * for the process and puts it back when it ends.
 */
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

TEST(AccountName, TheFullNameIsTheGecosFieldUpToItsFirstComma)
{
    struct Case
    {
        const char* gecos;
        const char* login;
        const char* fullName;
    };
    const Case cases[] = {
        { "Ada Lovelace,Room 12,555-0100,555-0101", "ada", "Ada Lovelace" },
        { "Ada Lovelace", "ada", "Ada Lovelace" },
        { "  Ada Lovelace  ,", "ada", "Ada Lovelace" },
        { "& Lovelace", "ada", "Ada Lovelace" }, // "&" stands for the login name
        { ",Room 12", "ada", "" },
        { "", "ada", "" },
        { "Zoë Núñez", "zoe", "Zoë Núñez" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::gecosFullName(QString::fromUtf8(c.gecos), QString::fromUtf8(c.login)),
            QString::fromUtf8(c.fullName))
            << c.gecos;
}

TEST(AccountName, TheFirstWordIsTheFirstNameAndTheRestTheLastName)
{
    struct Case
    {
        const char* fullName;
        const char* first;
        const char* last;
    };
    // Runs of blanks count as one separator and outer blanks are dropped: "  Ada   King  Lovelace
    // " gives "Ada" and "King Lovelace". A single word leaves the last name empty.
    const Case cases[] = {
        { "Ada Lovelace", "Ada", "Lovelace" },
        { "Ada", "Ada", "" },
        { "  Ada   King  Lovelace ", "Ada", "King Lovelace" },
        { "Jean-Luc de la Cour", "Jean-Luc", "de la Cour" },
        { "", "", "" },
        { "   ", "", "" },
    };
    for (const Case& c : cases) {
        const platform::UserName name = platform::splitUserName(QString::fromUtf8(c.fullName));
        EXPECT_EQ(name.first, QString::fromUtf8(c.first)) << c.fullName;
        EXPECT_EQ(name.last, QString::fromUtf8(c.last)) << c.fullName;
    }
}

// The reports' preparer is the user the program runs for: in the
// administrator's run in a user's home (as `sudo -E` keeps HOME) that user's
// name, not the administrator's; in the administrator's own home the
// administrator's.
TEST(AccountName, IsTheNameOfTheUserTheProgramRunsFor)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the system's administrator runs for another user";
    const passwd* named = ::getpwnam("nobody");
    if (!named)
        GTEST_SKIP() << "the system names no user \"nobody\"";
    // The entry getpwnam returns may lie in storage that the next lookup overwrites, so the id and
    // name are copied out before getpwuid runs.
    const uid_t user = named->pw_uid;
    const QString userName = platform::gecosFullName(QString::fromLocal8Bit(named->pw_gecos), QStringLiteral("nobody"));
    const passwd* administrator = ::getpwuid(0);
    ASSERT_NE(administrator, nullptr);
    const QString administratorName = platform::gecosFullName(
        QString::fromLocal8Bit(administrator->pw_gecos), QString::fromLocal8Bit(administrator->pw_name));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray homeBefore = qgetenv("HOME");
    // Set before HOME changes, so a failed ASSERT, which returns early, still restores it.
    const auto restore = qScopeGuard([&] { qputenv("HOME", homeBefore); });
    qputenv("HOME", QFile::encodeName(home.path()));
    platform::setSystemInfo(nullptr); // the system's own account entries
    for (const bool usersHome : { true, false }) {
        SCOPED_TRACE(usersHome ? "the user's home" : "the administrator's own home");
        // Only the folder's owner differs between the passes; uid_t(-1) leaves its group alone. A
        // name remembered from the first pass would fail the second wherever the two names differ.
        ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), usersHome ? user : 0, uid_t(-1)), 0);
        EXPECT_EQ(platform::systemInfo().accountFullName(), usersHome ? userName : administratorName);
    }
}

} // namespace
