// Places that truly take no file (a full disk, a read-only disk or share, a
// folder the user may not write in) are told in plain words, in the words a
// save uses, and nothing partial is left: a backup that cannot be kept while
// the save goes on.

#include "print_reports_fixture.h"

#include "data/AppFolders.h"
#include "support/FileCallFakes.h"
#include "support/StartupFakes.h"

#include <QDirIterator>

#include <cerrno>
#include <functional>

using namespace print_testing;

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::FileCallsInPlace;
using testing_support::RefusingFileCalls;
using testing_support::StartupHarness;

// Every entry below a folder, hidden ones included.
QStringList entriesBelow(const QString& folder)
{
    QStringList entries;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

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
