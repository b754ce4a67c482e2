// Every test program keeps out of the home of whoever runs the tests: its
// home, XDG folders and temporary folder are inside a folder of its own,
// and what a killed test program left is removed by the next one.

#include "support/KilledChild.h"
#include "support/OwnTestFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

using testing_support::OwnTestFolder;

namespace {

struct Folder
{
    const char* name;
    QString path;
};

// What makes the folders a test program uses not its own: any of them
// outside its test folder, or a test folder that is the account's home or
// holds it. The test folder may itself lie inside the home, where a
// temporary folder set to ~/tmp puts it.
bool holds(const QString& folder, const QString& path)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Links resolved where the path exists, so a home reached through a link is
// still told.
QString resolved(const QString& path)
{
    const QString canonical = QDir(path).canonicalPath();
    return canonical.isEmpty() ? path : canonical;
}

QStringList isolationFaults(const QString& own, const QString& accountHome, const std::vector<Folder>& folders)
{
    QStringList faults;
    if (own.isEmpty() || holds(resolved(own), resolved(accountHome)))
        faults << QStringLiteral("the test folder %1 holds the account's home %2").arg(own, accountHome);
    for (const auto& f : folders) {
        if (f.path == own || !holds(own, f.path))
            faults << QStringLiteral("%1 %2 is outside the test folder").arg(QLatin1String(f.name), f.path);
    }
    return faults;
}

QString accountHome()
{
    const struct passwd* account = ::getpwuid(::getuid());
    return account ? QFile::decodeName(account->pw_dir) : QString();
}

TEST(OwnTestFolder, HomeXdgFoldersAndTemporaryFolderAreThisProgramsOwn)
{
    const QString own = OwnTestFolder::path();
    ASSERT_FALSE(own.isEmpty());
    EXPECT_TRUE(OwnTestFolder::whyNotLive(own).isEmpty())
        << own.toStdString() << ": " << OwnTestFolder::whyNotLive(own).toStdString();
    const QString home = accountHome();
    ASSERT_FALSE(home.isEmpty());

    const std::vector<Folder> folders = {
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
    const QStringList faults = isolationFaults(own, home, folders);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The check above against the places a test folder and a program's folders
// can be: it passes wherever the system's temporary folder lies, the home
// included, and fails when the folders are the account's own.
TEST(OwnTestFolder, TheCheckFailsOnlyWhenTheFoldersAreTheAccountsOwn)
{
    const QString ann = QStringLiteral("/home/ann");
    const auto inside = [](const QString& own) {
        return std::vector<Folder> {
            { "home", own + "/home" }, { "configuration", own + "/home/.config" }, { "temporary", own + "/tmp" }
        };
    };
    const struct
    {
        const char* setup;
        QString own;
        std::vector<Folder> folders;
        bool isolated;
    } cases[] = {
        { "temporary folder /tmp", "/tmp/ambervale-test-x-1", inside("/tmp/ambervale-test-x-1"), true },
        { "temporary folder ~/tmp",
            "/home/ann/tmp/ambervale-test-x-1",
            inside("/home/ann/tmp/ambervale-test-x-1"),
            true },
        { "temporary folder ~", "/home/ann/ambervale-test-x-1", inside("/home/ann/ambervale-test-x-1"), true },
        { "home left as it was", "/tmp/ambervale-test-x-1", { { "home", ann } }, false },
        { "configuration left as it was", "/tmp/ambervale-test-x-1", { { "configuration", ann + "/.config" } }, false },
        { "temporary folder left as it was", "/tmp/ambervale-test-x-1", { { "temporary", "/tmp" } }, false },
        { "the home taken as the test folder", ann, inside(ann), false },
        { "a folder above the home taken", "/home", inside("/home"), false },
        { "the root taken", "/", { { "home", ann } }, false },
        { "a folder beside the home", "/home/annex", inside("/home/annex"), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isolationFaults(c.own, ann, c.folders).isEmpty(), c.isolated) << c.setup;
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

const char* const ProbeVariable = "AMB_TEST_FOLDER_PROBE";
const QString WrittenByTheChild = QStringLiteral("written-by-the-child");

// Run by the next test as a child: writes into its home and tells where its
// folders are.
TEST(OwnTestFolder, ChildTellsItsFolders)
{
    if (qEnvironmentVariableIsEmpty(ProbeVariable))
        GTEST_SKIP() << "runs only as the child of AnInheritedFolderIsTakenOnlyFromARunningParent";
    QFile written(QDir::home().filePath(WrittenByTheChild));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    std::printf("folder=%s\nhome=%s\n", qPrintable(OwnTestFolder::path()), qPrintable(QDir::homePath()));
    std::fflush(stdout);
}

struct ChildFolders
{
    QString output;
    QString folder;
    QString home;
};

ChildFolders runProbe(QProcessEnvironment environment)
{
    environment.insert(QString::fromLatin1(ProbeVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=OwnTestFolder.ChildTellsItsFolders") });
    // The bound only ends a child that hangs.
    if (!child.waitForFinished(120000))
        child.kill();
    ChildFolders folders;
    folders.output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << folders.output.toStdString();
    for (const QString& line : folders.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("folder=")))
            folders.folder = line.mid(7);
        else if (line.startsWith(QLatin1String("home=")))
            folders.home = line.mid(5);
    }
    return folders;
}

QStringList everything(const QString& folder)
{
    QStringList entries;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// A folder named by the environment is a test program's own only while the
// program that made it runs and has pointed the home and temporary folder
// into it. A value left in a shell, or a live folder with the home left
// elsewhere, is refused: the child makes a folder of its own and never
// touches the home it was given.
TEST(OwnTestFolder, AnInheritedFolderIsTakenOnlyFromARunningParent)
{
    if (!qEnvironmentVariableIsEmpty(ProbeVariable))
        GTEST_SKIP();
    QTemporaryDir planted;
    ASSERT_TRUE(planted.isValid());
    const QDir root(planted.path());
    for (const char* folder :
        { "home/Downloads", "home/.config/Ambervale", "tmp", "ambervale-test-test_platform-left" })
        ASSERT_TRUE(root.mkpath(QLatin1String(folder)));
    for (const char* file : { "home/Downloads/.Ambervale.dmg.part",
             "home/.config/Ambervale/Plan.ini",
             "ambervale-test-test_platform-left/lock" }) {
        QFile f(root.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("planted");
    }
    const QString home = root.filePath(QStringLiteral("home"));
    const QStringList before = everything(home);

    // The environment of a shell: the real home and temporary folder, no XDG folders.
    QProcessEnvironment shell = testing_support::childEnvironment();
    for (const char* variable :
        { "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR" })
        shell.remove(QLatin1String(variable));
    shell.insert(QStringLiteral("HOME"), home);
    shell.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    // A home outside this program's folder: the folder it was made in.
    const QString outside = QFileInfo(OwnTestFolder::path()).absolutePath();
    QProcessEnvironment liveElsewhere = testing_support::childEnvironment();
    liveElsewhere.insert(QStringLiteral("HOME"), outside);

    const struct
    {
        const char* setup;
        QProcessEnvironment environment;
        QString inherited;
        const char* reason;
    } refused[] = {
        { "any folder", shell, root.path(), "not a test program's folder" },
        { "a test folder nobody runs in",
            shell,
            root.filePath(QStringLiteral("ambervale-test-test_platform-left")),
            "no running test program holds its lock" },
        { "a live test folder, the home elsewhere", liveElsewhere, OwnTestFolder::path(), "HOME is not inside it" },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.setup);
        QProcessEnvironment environment = c.environment;
        environment.insert(QString::fromLatin1(OwnTestFolder::Variable), c.inherited);
        const ChildFolders child = runProbe(environment);
        EXPECT_TRUE(child.output.contains(QLatin1String(c.reason))) << child.output.toStdString();
        EXPECT_FALSE(child.folder.isEmpty()) << child.output.toStdString();
        EXPECT_NE(child.folder.toStdString(), c.inherited.toStdString());
        EXPECT_NE(child.home.toStdString(), environment.value(QStringLiteral("HOME")).toStdString());
        EXPECT_EQ(everything(home).join(QLatin1Char(' ')).toStdString(), before.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(everything(root.filePath(QStringLiteral("tmp"))).join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_FALSE(QFile::remove(QDir(outside).filePath(WrittenByTheChild)));
    }

    // This program's own folder, with its folders inside it, is taken.
    const ChildFolders child = runProbe(testing_support::childEnvironment());
    EXPECT_EQ(child.folder.toStdString(), OwnTestFolder::path().toStdString()) << child.output.toStdString();
    EXPECT_EQ(child.home.toStdString(), QDir::homePath().toStdString());
    EXPECT_FALSE(child.output.contains(QLatin1String("is not taken"))) << child.output.toStdString();
    EXPECT_TRUE(QFile::remove(QDir::home().filePath(WrittenByTheChild)));
}

} // namespace
