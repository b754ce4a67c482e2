// Places that truly take no file (a full disk, a read-only disk or share, a
// folder the user may not write in) are told in plain words, in the words a
// save uses, and nothing partial is left: a backup that cannot be kept while
// the save goes on, and a data folder that cannot be written ending every
// start alike.

#include "print_reports_fixture.h"

#include "app/AppErrorReporter.h"
#include "app/FactFinder.h"
#include "data/AppFolders.h"
#include "support/CommandFakes.h"
#include "support/FileCallFakes.h"
#include "support/StartupFakes.h"

#include <cerrno>
#include <cstring>
#include <functional>

using namespace print_testing;

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::FileCallsInPlace;
using testing_support::RefusingFileCalls;
using testing_support::StartupHarness;

using testing_support::entriesBelow;

class BackupNotKeptTest : public PrintReportsTest
{
protected:
    QString backups() const { return QDir(qv::GetAppDataLocalFolder()).absoluteFilePath(QStringLiteral("Backups")); }
    QStringList texts(const char* kind) const
    {
        QStringList found;
        for (const auto& s : harness->seams.presenter->shown)
            if (s.kind == QLatin1String(kind))
                found << s.text;
        return found;
    }
};

} // namespace

// A backup the backups folder cannot take is told once, naming the backup
// and the cause, and the save goes on: the client file is written, no part
// of a backup is left.
TEST_F(BackupNotKeptTest, TheCauseIsToldAndTheSaveGoesOnWithoutABackup)
{
    harness->seams.clock->set(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 15)));
    const QString opening = QStringLiteral("The backup copy \"Marsh_kx8_2026-03-05_09_30_15\" could not be written: ");
    const QString goesOn = QStringLiteral(".\n\nThe save goes on without a backup copy.");
    const struct
    {
        const char* what;
        int refusal; // the backups folder's, as cheap facts tell
        bool fullDisk;
        QString cause;
    } cases[] = {
        { "a full disk", 0, true, QStringLiteral("the disk holding the folder \"%1\" is full") },
        { "a read-only disk",
            EROFS,
            false,
            QStringLiteral("the folder \"%1\" is on a read-only disk or share: nothing can be written there") },
        { "no permission", EACCES, false, QStringLiteral("you do not have permission to write in the folder \"%1\"") },
    };
    const QString folder = backups();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness->seams.presenter->shown.clear();
        const QStringList before = entriesBelow(folder);
        mainWindow()->setContentsChanged(true);
        if (c.refusal != 0)
            harness->seams.folders->refusing.insert(folder, c.refusal);
        {
            const FileCallsInPlace calls(c.fullDisk ? RefusingFileCalls::fullDiskAt(folder) : nullptr);
            mainWindow()->dispatchMenuCommand(QStringLiteral("FileSave"));
        }
        harness->seams.folders->refusing.remove(folder);
        EXPECT_EQ(texts("alert"), QStringList { opening + c.cause.arg(folder) + goesOn });
        EXPECT_TRUE(texts("msgbox").isEmpty());
        EXPECT_TRUE(harness->seams.reporter->reports.empty());
        EXPECT_EQ(entriesBelow(folder), before);
        // Cleared only once the file is written.
        EXPECT_FALSE(mainWindow()->ContentsChanged());
    }
}

// A backups folder that is a link to a folder not there (on a disk not
// mounted) is told as such, naming the link and where it leads, and the save
// goes on; nothing is made where the link leads. Once the folder is there
// again, the save keeps its backup there.
TEST_F(BackupNotKeptTest, ABackupsFolderLinkedToAMissingFolderIsToldAsSuch)
{
    harness->seams.clock->set(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 15)));
    const QString folder = backups();
    QDir(folder).removeRecursively();
    const QString missing = QDir(harness->seams.folders->root()).absoluteFilePath("media/usb/Backups");
    ASSERT_EQ(::symlink(QFile::encodeName(missing).constData(), QFile::encodeName(folder).constData()), 0);
    harness->seams.presenter->shown.clear();
    mainWindow()->setContentsChanged(true);
    mainWindow()->dispatchMenuCommand(QStringLiteral("FileSave"));
    EXPECT_EQ(texts("alert"),
        QStringList { QStringLiteral("The backup copy \"Marsh_kx8_2026-03-05_09_30_15\" could not be written: the "
                                     "folder \"%1\" is a link to \"%2\", which does not exist (a disk not "
                                     "mounted?).\n\nThe save goes on without a backup copy.")
                          .arg(folder, missing) });
    EXPECT_FALSE(mainWindow()->ContentsChanged());
    EXPECT_FALSE(QFileInfo::exists(missing));

    // The disk is back.
    ASSERT_TRUE(QDir().mkpath(missing));
    harness->seams.presenter->shown.clear();
    harness->seams.clock->set(QDateTime(QDate(2026, 3, 5), QTime(9, 31, 0)));
    mainWindow()->setContentsChanged(true);
    mainWindow()->dispatchMenuCommand(QStringLiteral("FileSave"));
    EXPECT_TRUE(texts("alert").isEmpty()) << texts("alert").join('\n').toStdString();
    EXPECT_EQ(QDir(missing).entryList(QDir::Files).size(), 1);
}

// A save whose file cannot be written either runs Save As within it: the
// backup that cannot be kept is told once for the whole save.
TEST_F(BackupNotKeptTest, ABackupNotKeptIsToldOncePerSave)
{
    const QString root = harness->seams.folders->root();
    harness->seams.presenter->setNextPath(QDir(harness->seams.folders->documents()).absoluteFilePath("Other"));
    harness->seams.presenter->setNextPath(QString());
    {
        const FileCallsInPlace calls(RefusingFileCalls::fullDiskAt(root));
        mainWindow()->dispatchMenuCommand(QStringLiteral("FileSave"));
    }
    const QStringList alerts = texts("alert");
    EXPECT_EQ(alerts.filter(QStringLiteral("The backup copy")).size(), 1) << alerts.join('\n').toStdString();
    EXPECT_EQ(texts("chooseSaveFile").size(), 2);
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

// The program's own reporter, with the error reports and quit requests
// recorded instead of shown: what it tells goes to the test's presenter.
class RecordingAppReporter : public AppErrorReporter
{
public:
    void reportException(const RuntimeException& error, bool) override { reports << error.message(); }
    void requestQuit(int exitCode) override { quitRequests.push_back(exitCode); }
    QStringList reports;
    std::vector<int> quitRequests;
};

// A data folder that cannot be made or takes no file, or a disk too full for
// the settings files or the default data, ends the start with 1 and one
// box: the place that could not be opened, the program's advice and the
// cause. No error report, no box of a connection, nothing partial left; the
// next start on the same folder says the same.
TEST(DataFolderThatTakesNoFile, EveryStartEndsSayingWhy)
{
    const QString full = QStringLiteral("The disk holding the folder \"%1\" is full.");
    const struct
    {
        const char* what;
        // Before the first start; gives the place the box names.
        std::function<QString(StartupHarness&)> prepare;
        int refusal; // the data folder's, as cheap facts tell
        bool fullDisk;
        QString cause;
    } cases[] = {
        { "a read-only data folder",
            [](StartupHarness& h) { return h.dataFolder(); },
            EROFS,
            false,
            QStringLiteral("The folder \"%1\" is on a read-only disk or share: nothing can be written there.") },
        { "a data folder the user may not write in",
            [](StartupHarness& h) { return h.dataFolder(); },
            EACCES,
            false,
            QStringLiteral("You do not have permission to write in the folder \"%1\".") },
        { "a file where the maker's folder belongs",
            [](StartupHarness& h) {
                QDir().rmdir(h.dataFolder());
                QDir().rmdir(QFileInfo(h.dataFolder()).absolutePath());
                StartupHarness::write(QFileInfo(h.dataFolder()).absolutePath(), "x");
                return h.dataFolder();
            },
            0,
            false,
            QStringLiteral("A part of the path \"%1\" is a file, not a folder.") },
        { "a full disk: the settings files",
            [](StartupHarness& h) { return h.dataFolder() + "/Dodu.ini"; },
            0,
            true,
            full },
        { "a full disk: the default data",
            [](StartupHarness& h) {
                for (const char* name : { "Dodu.ini", "Plan.ini", "Registry.ini" })
                    QFile::copy(h.master() + "/" + name, h.dataFolder() + "/" + name);
                return h.dataFolder() + "/defaults.kx8";
            },
            0,
            true,
            full },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::resetDataLayer();
        StartupHarness h;
        h.writeMasterFiles("[Kex]\nTHEME = classic\n");
        h.useTheProgramsWindows();
        auto reporter = std::make_shared<RecordingAppReporter>();
        platform::setErrorReporter(reporter);
        QDir().mkpath(h.dataFolder());
        const QString place = c.prepare(h);
        // The folder that refuses is the data folder, or the one holding the
        // file that stands where a folder belongs.
        const QString refusing = c.refusal != 0 || c.fullDisk ? h.dataFolder() : QFileInfo(place).absolutePath();
        if (c.refusal != 0)
            h.seams.folders->refusing.insert(h.dataFolder(), c.refusal);
        const FileCallsInPlace calls(c.fullDisk ? RefusingFileCalls::fullDiskAt(h.dataFolder()) : nullptr);
        const QStringList before = entriesBelow(h.seams.folders->appDataRoot());
        for (const char* start : { "first start", "next start" }) {
            SCOPED_TRACE(start);
            if (std::strcmp(start, "next start") == 0) {
                h.startAgain();
                platform::setErrorReporter(reporter);
            }
            h.seams.presenter->shown.clear();
            reporter->quitRequests.clear();
            // The start ends at once, or asks to (the default data are read
            // within the making of the main window).
            const std::optional<int> ended = h.open();
            const auto& asked = reporter->quitRequests;
            EXPECT_EQ(ended ? *ended : asked.empty() ? -1 : asked.back(), 1);
            // The quit asked for, as the program's reporter makes it: the
            // settings files are not written back into the folder.
            if (!ended && !asked.empty())
                h.application->requestQuit(asked.back());
            QStringList shown;
            for (const auto& s : h.seams.presenter->shown)
                shown << s.kind + " [" + s.title + "] " + s.text;
            EXPECT_EQ(shown,
                QStringList { "alert [File Permissions] An error occured opening " + place
                    + ".\n\nPlease make sure that you can read and write this folder.\n\n" + c.cause.arg(refusing) })
                << shown.join('\n').toStdString();
            EXPECT_EQ(reporter->reports, QStringList());
            EXPECT_EQ(entriesBelow(h.seams.folders->appDataRoot()), before);
        }
        h.endTheProgramsWindows();
    }
}

namespace {

// The bytes the files below a folder take.
qint64 bytesBelow(const QString& folder)
{
    qint64 bytes = 0;
    for (const QString& entry : entriesBelow(folder))
        if (QFileInfo(entry).isFile())
            bytes += QFileInfo(entry).size();
    return bytes;
}

QStringList shownOn(const StartupHarness& h)
{
    QStringList shown;
    for (const auto& s : h.seams.presenter->shown)
        shown << s.kind + " [" + s.title + "] " + s.text;
    return shown;
}

} // namespace

// A data folder on a disk with room for the default data but not for a
// second copy of them: the first start asks for the theme once and keeps
// it at once; every start says in one box what it could not write and why,
// asks for no other file and goes on to the main window, leaving no backup
// or part of one.
TEST(StartOnANearlyFullDataFolder, SaysOnceWhatItCouldNotWriteAndGoesOn)
{
    // What a first start writes where it has room, and the default data's share.
    qint64 written = 0;
    qint64 defaults = 0;
    {
        testing_support::resetDataLayer();
        StartupHarness h;
        h.writeMasterFiles();
        h.useTheProgramsWindows();
        ASSERT_FALSE(h.open());
        written = bytesBelow(h.dataFolder());
        defaults = QFileInfo(h.dataFolder() + "/defaults.kx8").size();
        h.endTheProgramsWindows();
    }
    ASSERT_GT(defaults, 0);
    testing_support::resetDataLayer();
    StartupHarness h;
    h.writeMasterFiles();
    h.useTheProgramsWindows();
    QDir().mkpath(h.dataFolder());
    // Room for all of it but half the backup of the default data.
    const FileCallsInPlace calls(RefusingFileCalls::nearlyFullDiskAt(h.dataFolder(), written - defaults / 2));
    const QString folder = h.dataFolder();
    for (const char* start : { "first start", "next start" }) {
        SCOPED_TRACE(start);
        if (std::strcmp(start, "next start") == 0)
            h.startAgain();
        h.seams.presenter->shown.clear();
        EXPECT_FALSE(h.open());
        EXPECT_EQ(shownOn(h),
            QStringList { "alert [] The plan could not be saved in \"" + folder
                + "/defaults.kx8\" at this start: the disk holding the folder \"" + folder
                + "\" is full.\n\nThe file stays as it was, and no backup copy was kept." })
            << shownOn(h).join('\n').toStdString();
        EXPECT_EQ(h.themeChoicesShown, 1);
        EXPECT_TRUE(StartupHarness::read(folder + "/Registry.ini").contains("THEME = classic"));
        EXPECT_NE(h.application->mainWindow(), nullptr);
        EXPECT_TRUE(h.seams.reporter->reports.empty());
        QStringList files;
        for (const QString& entry : entriesBelow(folder))
            if (QFileInfo(entry).isFile())
                files << QFileInfo(entry).fileName();
        EXPECT_EQ(files, (QStringList { "Dodu.ini", "Plan.ini", "Registry.ini", "defaults.kx8" }));
    }
    h.endTheProgramsWindows();
}

// A theme chosen where the data folder takes no more (its disk full) is
// said not to be kept, and is asked for again at the next start.
TEST(StartOnAFullDataFolder, AThemeThatCouldNotBeKeptIsSaidSoAndAskedForAgain)
{
    testing_support::resetDataLayer();
    StartupHarness h;
    h.writeMasterFiles();
    h.useTheProgramsWindows();
    auto reporter = std::make_shared<RecordingAppReporter>();
    const QString folder = h.dataFolder();
    QDir().mkpath(folder);
    for (const char* name : { "Dodu.ini", "Plan.ini", "Registry.ini" })
        QFile::copy(h.master() + "/" + name, folder + "/" + name);
    const FileCallsInPlace calls(RefusingFileCalls::fullDiskAt(folder));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        if (start == 2)
            h.startAgain();
        platform::setErrorReporter(reporter);
        h.seams.presenter->shown.clear();
        reporter->quitRequests.clear();
        const std::optional<int> ended = h.open();
        if (!ended && !reporter->quitRequests.empty())
            h.application->requestQuit(reporter->quitRequests.back());
        EXPECT_EQ(h.themeChoicesShown, start);
        const QStringList shown = shownOn(h);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.front(),
            "alert [] The theme you chose could not be saved: the disk holding the folder \"" + folder
                + "\" is full. The program tries again when it quits; should that fail too, you will be asked for "
                  "the theme again at the next start.");
        EXPECT_FALSE(StartupHarness::read(folder + "/Registry.ini").contains("THEME"));
    }
    h.endTheProgramsWindows();
}

// The fact finder's first use copies the shipped document into the data
// folder: a disk too full for it, or a data folder where its folder cannot
// be made, is told plainly and nothing is left; nothing is opened.
TEST(FactFinderCopyNotMade, TheCauseIsToldAndNothingIsLeft)
{
    testing_support::SeamGuard seams;
    testing_support::OpenerGuard opener;
    const QString data = qv::GetAppDataFolder();
    const QString docs = data + "/Docs";
    {
        const FileCallsInPlace calls(RefusingFileCalls::fullDiskAt(docs));
        QDir().mkpath(docs);
        FactFinder::openCopy();
    }
    QDir().rmdir(docs);
    // A file where the folder belongs.
    StartupHarness::write(docs, "x");
    FactFinder::openCopy();
    QStringList shown;
    for (const auto& s : seams.presenter->shown)
        shown << s.kind + ": " + s.text;
    EXPECT_EQ(shown.join('\n').toStdString(),
        QStringList({ "alert: The fact finder could not be copied to \"" + docs + "/" + FactFinder::CurrentName
                            + "\": the disk holding the folder \"" + docs + "\" is full.",
                        "alert: The folder \"" + docs + "\" could not be created: a part of the path \"" + docs
                            + "\" is a file, not a folder." })
            .join('\n')
            .toStdString());
    EXPECT_TRUE(seams.reporter->reports.empty());
    EXPECT_TRUE(opener.opener->files.isEmpty());
    EXPECT_EQ(entriesBelow(data).filter("Docs"), QStringList { docs });
}
