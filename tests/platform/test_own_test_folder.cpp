// Every test program keeps out of the home of whoever runs the tests: its
// home, XDG folders and temporary folder are inside a folder of its own,
// and what a killed test program left is removed by the next one.

#include "support/OwnTestFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

using testing_support::OwnTestFolder;

namespace {

TEST(OwnTestFolder, HomeXdgFoldersAndTemporaryFolderAreThisProgramsOwn)
{
    const QString own = OwnTestFolder::path();
    ASSERT_FALSE(own.isEmpty());
    ASSERT_TRUE(QDir(own).exists());
    const struct passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const QString realHome = QDir(QFile::decodeName(account->pw_dir)).canonicalPath();
    EXPECT_FALSE((QDir(own).canonicalPath() + QLatin1Char('/')).startsWith(realHome + QLatin1Char('/')));

    const struct
    {
        const char* name;
        QString path;
    } folders[] = {
        { "home", QDir::homePath() },
        { "temporary", QDir::tempPath() },
        { "configuration", QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) },
        { "data", QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) },
        { "cache", QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) },
        { "state", qEnvironmentVariable("XDG_STATE_HOME") },
        { "runtime", QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) },
        { "Downloads", QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) },
        { "Desktop", QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) },
        { "Documents", QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) },
    };
    for (const auto& f : folders)
        EXPECT_TRUE(f.path.startsWith(own + QLatin1Char('/'))) << f.name << ": " << f.path.toStdString();
}

TEST(OwnTestFolder, WhatAKilledProgramLeftIsRemoved)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QDir dir(base.path());
    const auto make = [&](const QString& name, bool lockFile) {
        EXPECT_TRUE(dir.mkpath(name + QStringLiteral("/home/Downloads")));
        if (lockFile) {
            QFile lock(dir.filePath(name + QStringLiteral("/lock")));
            EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
        }
    };
    make(QStringLiteral("ambervale-test-test_app-killed"), true);
    make(QStringLiteral("ambervale-test-test_app-running"), true);
    make(QStringLiteral("ambervale-test-test_app-being-made"), false);
    make(QStringLiteral("someone-elses"), true);
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("ambervale-test-link"))));
    const int running
        = ::open(QFile::encodeName(dir.filePath(QStringLiteral("ambervale-test-test_app-running/lock"))).constData(),
            O_RDWR | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);

    OwnTestFolder::removeAbandoned(base.path());
    ::close(running);
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
        (QStringList { "ambervale-test-link",
            "ambervale-test-test_app-being-made",
            "ambervale-test-test_app-running",
            "someone-elses" }));
    EXPECT_TRUE(QDir(outside.path()).exists());
}

} // namespace
