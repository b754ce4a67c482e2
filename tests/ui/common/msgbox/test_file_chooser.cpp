// The program's folder dialog takes a typed name as the folder it names.

#include "support/FileDialogUser.h"
#include "ui/common/msgbox/UiPresenter.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name with double quotes, bare or as a path, is the folder it names, not
// the framework's list of names in quotes; one that names nothing is told in
// the dialog's own words, and the dialog stays.
TEST(FolderChooser, ATypedNameWithQuotesIsTheFolderItNames)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString clients = QDir(root.path()).absoluteFilePath(QStringLiteral("Clients \"2024\""));
    ASSERT_TRUE(QDir().mkpath(clients));
    const struct
    {
        QString typed;
        QString chosen;
        QStringList seen;
    } cases[] = {
        { QStringLiteral("Clients \"2024\""), clients, { "QFileDialog" } },
        { clients + QLatin1Char('/'), clients, { "QFileDialog" } },
        { QStringLiteral("Nobody \"X\""),
            QString(),
            { "QFileDialog",
                QStringLiteral("Nobody \"X\"\nDirectory not found.\nPlease verify the correct directory name was "
                               "given.") } },
    };
    UiPresenter presenter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        testing_support::FileDialogUser user(root.path(), c.typed);

        const QString chosen = presenter.chooseFolder(QStringLiteral("Choose a Folder"), root.path());

        EXPECT_EQ(user.seen, c.seen) << user.seen.join(" | ").toStdString();
        EXPECT_EQ(chosen.toStdString(), c.chosen.toStdString());
    }
}

// The file dialog's own state (the folders last visited, its view), which
// the framework writes as the dialog closes, in the administrator's run in a
// user's home (as `sudo -E` keeps HOME): the user's, and the settings folder
// the dialog had to make too, so that the user may still write both; a state
// file of the user's that the dialog writes anew stays the user's. In the
// administrator's own home both stay the administrator's.
TEST(FileChooserState, IsTheUsersInTheAdministratorsRunInTheUsersHome)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the system's administrator may give a file to another user";
    const passwd* named = ::getpwnam("nobody");
    if (!named)
        GTEST_SKIP() << "the system names no user \"nobody\"";
    const uid_t user = named->pw_uid;
    const QString state = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    const QString config = QFileInfo(state).absolutePath();
    const QString home = QDir::homePath();
    ASSERT_TRUE(config.startsWith(home + QLatin1Char('/'))) << config.toStdString() << " is not in the test's home";
    const QByteArray homePath = QFile::encodeName(home);
    struct stat homeBefore
    {
    };
    ASSERT_EQ(::stat(homePath.constData(), &homeBefore), 0);
    // The test's own settings folder set aside, and back as it was after.
    const QString aside = config + QStringLiteral(".aside");
    const bool hadConfig = QFileInfo::exists(config);
    ASSERT_TRUE(!hadConfig || QDir().rename(config, aside));
    const auto restore = qScopeGuard([&] {
        ::chown(homePath.constData(), homeBefore.st_uid, homeBefore.st_gid);
        QDir(config).removeRecursively();
        if (hadConfig)
            QDir().rename(aside, config);
    });
    const auto ownerOf = [](const QString& path) {
        struct stat st
        {
        };
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_uid) : qint64(-1);
    };
    const struct
    {
        const char* what;
        uid_t homeOwner;
        bool stateBefore; // a state file of the home owner's there before
    } cases[] = {
        { "the user's home, no settings folder", user, false },
        { "the user's home, the user's state file", user, true },
        { "the administrator's own home", 0, false },
    };
    QTemporaryDir start;
    ASSERT_TRUE(start.isValid());
    UiPresenter presenter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(config).removeRecursively();
        ASSERT_EQ(::chown(homePath.constData(), c.homeOwner, homeBefore.st_gid), 0);
        if (c.stateBefore) {
            ASSERT_TRUE(QDir().mkpath(config));
            QFile earlier(state);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("[FileDialog]\nviewMode=Detail\n");
            earlier.close();
            ASSERT_EQ(::chown(QFile::encodeName(config).constData(), c.homeOwner, homeBefore.st_gid), 0);
            ASSERT_EQ(::chown(QFile::encodeName(state).constData(), c.homeOwner, homeBefore.st_gid), 0);
        }
        testing_support::FileDialogUser dialogUser(start.path(), QString());

        presenter.chooseFolder(QStringLiteral("Choose a Folder"), start.path());

        EXPECT_EQ(dialogUser.seen, QStringList { "QFileDialog" });
        ASSERT_TRUE(QFileInfo::exists(state)) << "the dialog kept no state";
        EXPECT_EQ(ownerOf(config), qint64(c.homeOwner));
        EXPECT_EQ(ownerOf(state), qint64(c.homeOwner));
    }
}

} // namespace
