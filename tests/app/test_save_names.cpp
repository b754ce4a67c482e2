// The names saves write under: every save dialog asks about the file it is
// going to write (the name chosen with its extension added), names at the
// edges of what the file system takes are saved and backed up, and a save
// that writes nothing leaves no backup.

#include "print_reports_fixture.h"

#include "real_dialogs.h"

#include "app/AppCommands.h"
#include "app/PrintCommands.h"
#include "data/settings/RegistryStore.h"
#include "support/FileCallFakes.h"
#include "support/LongNames.h"
#include "support/ModalUser.h"
#include "support/WaitFor.h"
#include "ui/common/menu/MenuRouter.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

#include <cerrno>
#include <functional>
#include <vector>

#include <unistd.h>

using namespace print_testing;
using platform::Answer;

namespace {

// Every entry below a folder with the digest of what it holds, one a line:
// a file written, replaced or removed changes it.
std::string contentsBelow(const QString& folder)
{
    QStringList lines;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        lines << path + QLatin1Char(' ')
                + QString::fromLatin1(
                    QCryptographicHash::hash(testing_support::StartupHarness::read(path), QCryptographicHash::Sha1)
                        .toHex());
    }
    lines.sort();
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The box a save command shows for a file that cannot be written: its kind
// ("alert" or "msgbox"), title and opening text, and whether the dialog
// comes again after it.
struct RefusalBox
{
    const char* kind;
    const char* title;
    QString opening;
    bool dialogAgain;
};

// A save command with a dialog of its own.
struct SaveDialog
{
    const char* title;
    const char* extension;
    std::function<void()> run;
    RefusalBox refusal;
};

class SaveNamesTest : public PrintReportsTest
{
protected:
    void SetUp() override
    {
        PrintReportsTest::SetUp();
        // A folder chosen becomes the default one without asking.
        qv::SetRegistryValue(kPrefs + QStringLiteral("USELASTSAVEPATH"), QString(), QStringLiteral("YES"));
        AppCommands::Windows windows;
        windows.standardGrid = &AppCommands::mainWindowStandardGrid;
        windows.printIncomeGraph = &PrintCommands::printIncomeGraphReport;
        commands = std::make_unique<AppCommands>(windows);
        commands->_ApplicationAddMenuHandlers(router);
    }
    void TearDown() override
    {
        commands.reset();
        PrintReportsTest::TearDown();
    }

    testing_support::ScriptedPresenter& presenter() const { return *harness->seams.presenter; }
    QString backups() const { return QDir(qv::GetAppDataLocalFolder()).absoluteFilePath(QStringLiteral("Backups")); }
    // A new folder in the documents folder.
    QString newFolder(const QString& name) const
    {
        const QString folder = QDir(harness->seams.folders->documents()).absoluteFilePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    QList<testing_support::ScriptedPresenter::Shown> shownOf(const char* kind) const
    {
        QList<testing_support::ScriptedPresenter::Shown> found;
        for (const auto& s : presenter().shown)
            if (s.kind == QLatin1String(kind))
                found << s;
        return found;
    }
    // The report window of the income graph, with its document.
    winReport& reportWindow()
    {
        if (!m_report) {
            EXPECT_TRUE(router.dispatch(QStringLiteral("mnuPrintIncomeGraph"), {}));
            for (winReport* window : reportWindows())
                m_report = window;
            if (m_report) {
                EXPECT_TRUE(waitForDocument(*m_report));
            }
        }
        return *m_report;
    }

    // Every save command with a dialog of its own, and the box each shows
    // for a file that cannot be written.
    std::vector<SaveDialog> saveDialogs()
    {
        return {
            { "Save Client File As...",
                ".kx8",
                [this] { mainWindow()->dispatchMenuCommand("FileSaveAs"); },
                { "alert", "", "Could not write to file. Select a new location to save the file.\n\n", true } },
            { "New Client File...",
                ".kx8",
                [this] {
                    // New is offered with no client file open.
                    if (!qv::ClientFile.isEmpty()) {
                        ASSERT_TRUE(mainWindow()->dispatchMenuCommand("FileClose"));
                    }
                    mainWindow()->dispatchMenuCommand("FileNew");
                },
                { "msgbox", "File Error", "The new client file could not be made: ", false } },
            { "Save As PDF",
                ".pdf",
                [this] { reportWindow().Handle_PDF(); },
                { "alert", "", winReport::PdfFailedText + QStringLiteral("\n\n"), false } },
            { "Export Spreadsheet",
                ".xls",
                [this] { router.dispatch("mnuExportToExcel", {}); },
                { "alert", "", "Error creating file.\n", false } },
        };
    }

    const QString kPrefs = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex Technologies\\Tamberlin\\");
    menu::MenuRouter router;
    std::unique_ptr<AppCommands> commands;

private:
    winReport* m_report = nullptr;
};

// A name typed in the dialog and the files there before ("X" stands for the
// dialog's extension), the file the command writes, whether it asks before
// and the answer.
struct Typed
{
    const char* name;
    std::vector<const char*> existing;
    const char* written;
    bool asked;
    Answer answer = Answer::No;
};

TEST_F(SaveNamesTest, EverySaveDialogAsksAboutTheFileItWritesAndNoWritesNothing)
{
    const std::vector<SaveDialog> dialogs = saveDialogs();
    const Typed cases[] = {
        { "Plan", { "PlanX" }, "PlanX", true, Answer::No },
        { "Plan", { "PlanX" }, "PlanX", true, Answer::Yes },
        { "note.txt", { "note.txt" }, "note.txtX", false },
        { "note.txt", { "note.txt", "note.txtX" }, "note.txtX", true, Answer::No },
        { "PlanX ", { "PlanX" }, "PlanX X", false },
        { "Fresh", {}, "FreshX", false },
    };
    int n = 0;
    for (const SaveDialog& dialog : dialogs) {
        for (const Typed& c : cases) {
            const QString folder = newFolder(QStringLiteral("case %1").arg(++n));
            const auto path = [&](const char* form) {
                return folder + QLatin1Char('/')
                    + QString::fromUtf8(form).replace(QLatin1Char('X'), QString::fromLatin1(dialog.extension));
            };
            const QString typed = path(c.name);
            const QString written = path(c.written);
            SCOPED_TRACE(QStringLiteral("%1: \"%2\"").arg(dialog.title, QFileInfo(typed).fileName()).toStdString());
            for (const char* name : c.existing)
                testing_support::StartupHarness::write(path(name), "earlier");
            const std::string before = contentsBelow(folder);
            const std::string backupsBefore = contentsBelow(backups());
            mainWindow()->setContentsChanged(false);
            presenter().shown.clear();
            presenter().setNextPath(typed);
            if (c.asked)
                presenter().setNextAnswer(c.answer);
            if (c.asked && c.answer == Answer::No)
                presenter().setNextPath(QString()); // the dialog again, cancelled

            dialog.run();

            const auto questions = shownOf("ask");
            const auto choosers = shownOf("chooseSaveFile");
            ASSERT_FALSE(choosers.isEmpty());
            EXPECT_EQ(choosers.front().title, dialog.title);
            if (!c.asked) {
                EXPECT_TRUE(questions.isEmpty()) << questions.front().text.toStdString();
                EXPECT_EQ(choosers.size(), 1);
                EXPECT_TRUE(QFileInfo(written).isFile()) << "nothing written";
                for (const char* name : c.existing)
                    EXPECT_EQ(testing_support::StartupHarness::read(path(name)), "earlier") << name << " was written";
                continue;
            }
            if (questions.size() != 1) {
                ADD_FAILURE() << questions.size() << " questions asked";
                continue;
            }
            EXPECT_EQ(questions.front().title, dialog.title);
            EXPECT_EQ(questions.front().text,
                QFileInfo(written).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"));
            if (c.answer == Answer::Yes) {
                EXPECT_EQ(choosers.size(), 1);
                EXPECT_NE(testing_support::StartupHarness::read(written), "earlier") << "Yes did not replace the file";
                continue;
            }
            // No: back in the dialog with the name as typed, and nothing written.
            if (choosers.size() != 2) {
                ADD_FAILURE() << "the dialog did not come back";
                continue;
            }
            EXPECT_EQ(choosers[1].text, typed);
            EXPECT_EQ(contentsBelow(folder), before);
            EXPECT_EQ(contentsBelow(backups()), backupsBefore);
        }
    }
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

// The program's own dialogs: the file chooser and the question box as they
// run. The open client file's name typed without its extension asks about
// that file, once; No brings the chooser back, and Cancel there leaves the
// file as it was and the change unsaved.
TEST_F(SaveNamesTest, TheRealChooserAsksAboutTheNameWithItsExtension)
{
    auto dialogs = std::make_shared<testing_support::RealQuestions>();
    dialogs->realSaveChooser = true;
    platform::setPresenter(dialogs);
    const auto presenterBack = qScopeGuard([this] { platform::setPresenter(harness->seams.presenter); });
    typeRaises(*mainWindow(), QStringLiteral("4"));
    const QByteArray before = testing_support::StartupHarness::read(clientFile);
    const QString typed = QFileInfo(clientFile).absolutePath() + QStringLiteral("/Marsh");
    QStringList seen;
    int choosers = 0;
    testing_support::ModalUser<QWidget> user([&](QWidget& window) {
        QApplication::setActiveWindow(&window);
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            seen << box->text();
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            return;
        }
        auto* chooser = qobject_cast<QFileDialog*>(&window);
        ASSERT_NE(chooser, nullptr) << window.metaObject()->className();
        seen << QStringLiteral("chooser");
        if (++choosers > 1) {
            chooser->reject();
            return;
        }
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    mainWindow()->dispatchMenuCommand("FileSaveAs");
    testing_support::settle(10);
    EXPECT_EQ(seen, (QStringList { "chooser", "Marsh.kx8 already exists.\nDo you want to replace it?", "chooser" }));
    EXPECT_EQ(testing_support::StartupHarness::read(clientFile), before);
    EXPECT_EQ(qv::ClientFile, clientFile);
    EXPECT_TRUE(mainWindow()->ContentsChanged());
}

// A Save As into a folder that is not there writes no file, and no backup
// of one.
TEST_F(SaveNamesTest, ASaveAsThatWritesNothingLeavesTheBackupsAsTheyWere)
{
    typeRaises(*mainWindow(), QStringLiteral("4"));
    const std::string backupsBefore = contentsBelow(backups());
    presenter().setNextPath(harness->seams.folders->documents() + QStringLiteral("/not there/Lee"));
    presenter().setNextPath(QString()); // asked again after the failure, cancelled
    mainWindow()->dispatchMenuCommand("FileSaveAs");
    ASSERT_EQ(shownOf("chooseSaveFile").size(), 2);
    EXPECT_EQ(shownOf("alert").front().text,
        QStringLiteral("Could not write to file. Select a new location to save the file.\n\nThe folder \"%1\" does "
                       "not exist.")
            .arg(harness->seams.folders->documents() + QStringLiteral("/not there")));
    EXPECT_EQ(contentsBelow(backups()), backupsBefore);
    EXPECT_EQ(qv::ClientFile, clientFile);
    EXPECT_TRUE(mainWindow()->ContentsChanged());

    // The save that writes its file keeps its backup.
    presenter().setNextPath(harness->seams.folders->documents() + QStringLiteral("/Lee"));
    mainWindow()->dispatchMenuCommand("FileSaveAs");
    EXPECT_EQ(QDir(backups()).entryList({ "Lee_kx8_*" }, QDir::Files).size(), 1);
}

// Names up to the 255 bytes a name may have are saved as any other: by Save
// As and again by Save, each save with its backup, and no message.
TEST_F(SaveNamesTest, NamesUpToTheLongestAFolderTakesAreSavedAndBackedUp)
{
    const QString folder = newFolder(QStringLiteral("long names"));
    for (const QString& unit : { QStringLiteral("n"), QStringLiteral("漢字") }) {
        for (const int bytes : { 236, 247, 248, 255 }) {
            const QString name = testing_support::clientFileNameOfBytes(bytes, unit);
            ASSERT_EQ(name.toUtf8().size(), bytes);
            SCOPED_TRACE(QStringLiteral("%1 bytes of %2").arg(bytes).arg(unit).toStdString());
            const QStringList backupsBefore = QDir(backups()).entryList(QDir::Files);
            presenter().shown.clear();
            typeRaises(*mainWindow(), QStringLiteral("5"));
            const QString path = folder + QLatin1Char('/') + name;
            presenter().setNextPath(path);
            mainWindow()->dispatchMenuCommand("FileSaveAs");
            ASSERT_EQ(qv::ClientFile, path);
            EXPECT_EQ(raiseOnDisk(path), "5");
            typeRaises(*mainWindow(), QStringLiteral("6"));
            mainWindow()->dispatchMenuCommand("FileSave");
            EXPECT_EQ(raiseOnDisk(path), "6");
            EXPECT_FALSE(mainWindow()->ContentsChanged());

            QStringList made = QDir(backups()).entryList(QDir::Files);
            for (const QString& earlier : backupsBefore)
                made.removeOne(earlier);
            ASSERT_EQ(made.size(), 2) << made.join(", ").toStdString();
            for (const QString& backup : made) {
                // A recovered copy, which gets ".kx8", still fits.
                EXPECT_LE(backup.toUtf8().size() + 4, 255);
                EXPECT_TRUE(backup.startsWith(name.left(20)));
                EXPECT_FALSE(raiseOnDisk(backups() + QLatin1Char('/') + backup).isEmpty()) << "not a whole copy";
            }
            EXPECT_TRUE(shownOf("alert").isEmpty()) << shownOf("alert").front().text.toStdString();
            EXPECT_TRUE(shownOf("msgbox").isEmpty()) << shownOf("msgbox").front().text.toStdString();
        }
    }
    // Nothing but the client files is left beside them.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 8);
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

// A name that is a folder's gets its command's box, saying so; nothing is
// written and the open file stays open.
TEST_F(SaveNamesTest, ANameThatIsAFoldersIsRefusedWithTheReason)
{
    const QString folder = newFolder(QStringLiteral("plans"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/folder.kx8")));
    const struct
    {
        const char* command;
        const char* title;
    } cases[] = { { "FileSaveAs", "File In Use" }, { "FileNew", "File Error" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // New is offered with no client file open.
        if (QLatin1String(c.command) == QLatin1String("FileNew")) {
            ASSERT_TRUE(mainWindow()->dispatchMenuCommand("FileClose"));
        }
        const std::string before = contentsBelow(harness->seams.folders->documents());
        const std::string backupsBefore = contentsBelow(backups());
        const QString open = qv::ClientFile;
        presenter().shown.clear();
        presenter().setNextPath(folder + QStringLiteral("/folder"));
        mainWindow()->dispatchMenuCommand(c.command);
        ASSERT_FALSE(shownOf("msgbox").isEmpty());
        const auto box = shownOf("msgbox").back();
        EXPECT_EQ(box.title, c.title);
        EXPECT_TRUE(box.text.startsWith(
            "The File is currently in use or you don't have the permissions to delete this file.\n\n"));
        EXPECT_TRUE(box.text.contains("\"folder.kx8\" is a folder")) << box.text.toStdString();
        EXPECT_TRUE(shownOf("ask").isEmpty());
        EXPECT_EQ(qv::ClientFile, open);
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/folder.kx8")).isDir());
        EXPECT_EQ(contentsBelow(harness->seams.folders->documents()), before);
        EXPECT_EQ(contentsBelow(backups()), backupsBefore);
        EXPECT_TRUE(harness->seams.reporter->reports.empty());
    }
}

// A name that its extension takes past the 255 bytes a name may have, and a
// place that takes no new file: each save dialog shows its command's box for
// a file that cannot be written, saying why, and comes back where its command
// offers another place. Nothing is written, no backup is kept and nothing is
// reported as a fault.
TEST_F(SaveNamesTest, ANameOrAPlaceTheFileSystemRefusesGetsEachDialogsBoxWithTheCause)
{
    struct Refused
    {
        const char* what;
        QString name; // typed, without the extension
        int refusal; // the folder's, as the system would give it; 0 for none
        const char* cause;
        // The folder's own permissions, set for real; none to leave them.
        QFileDevice::Permissions permissions = {};
        bool fullDisk = false; // the disk holding the folder has no room left
        // The file system's calls in the folder, where they differ.
        std::function<std::shared_ptr<testing_support::RefusingFileCalls>(const QString& folder)> disk = {};
    };
    using testing_support::RefusingFileCalls;
    // 84 characters of three bytes each: 256 bytes with the extension.
    const QString longName = QString(84, QChar(0x6F22));
    std::vector<Refused> cases = {
        { "a name past 255 bytes",
            longName,
            0,
            "is too long: it takes 256 bytes, and a file name may take at most 255" },
        { "a read-only disk", "Ro", EROFS, "is on a read-only disk or share" },
        { "another user's folder", "Theirs", EACCES, "not have permission to write in the folder" },
        { "a full disk", "Full", 0, "is full", {}, true },
        { "a full FAT disk through FUSE", "FullFat", 0, "is full", {}, false, &RefusingFileCalls::fullFatDiskAt },
        { "a name fusefat refuses: Chinese characters",
            QStringLiteral("漢字"),
            0,
            "does not take the name \"漢字.",
            {},
            false,
            [](const QString& folder) { return RefusingFileCalls::fatNamesAt(folder, EPERM); } },
        { "a name fusefat refuses: a colon",
            "Smith: 2026",
            0,
            "does not take the name \"Smith: 2026.",
            {},
            false,
            [](const QString& folder) { return RefusingFileCalls::fatNamesAt(folder, EPERM); } },
        { "a name exFAT refuses: a colon",
            "Smith: 2026",
            0,
            "(a name there may hold no colon)",
            {},
            false,
            [](const QString& folder) { return RefusingFileCalls::fatNamesAt(folder, ENOENT); } },
    };
    // The system lets root write in any folder whatever its permissions.
    if (::geteuid() != 0) {
        cases.push_back({ "a folder without write permission",
            "Mine",
            0,
            "not have permission to write in the folder",
            QFileDevice::ReadOwner | QFileDevice::ExeOwner });
        cases.push_back({ "a folder that cannot be searched",
            "Mine",
            0,
            "not have permission to write in the folder",
            QFileDevice::ReadOwner | QFileDevice::WriteOwner });
    }
    auto& folders = *harness->seams.folders;
    int n = 0;
    for (const SaveDialog& dialog : saveDialogs()) {
        for (const Refused& c : cases) {
            const QString folder = newFolder(QStringLiteral("refused %1").arg(++n));
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(dialog.title, c.what).toStdString());
            if (c.refusal != 0)
                folders.refusing.insert(folder, c.refusal);
            if (c.permissions != QFileDevice::Permissions())
                QFile::setPermissions(folder, c.permissions);
            const testing_support::FileCallsInPlace disk(c.fullDisk ? RefusingFileCalls::fullDiskAt(folder)
                    : c.disk                                        ? c.disk(folder)
                                                                    : nullptr);
            const auto restore = qScopeGuard([&] {
                folders.refusing.remove(folder);
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            });
            const std::string before = contentsBelow(harness->seams.folders->documents());
            const std::string backupsBefore = contentsBelow(backups());
            const QString open = qv::ClientFile;
            presenter().shown.clear();
            presenter().setNextPath(folder + QLatin1Char('/') + c.name);
            if (dialog.refusal.dialogAgain)
                presenter().setNextPath(QString()); // the dialog again, cancelled

            dialog.run();

            const auto boxes = shownOf(dialog.refusal.kind);
            if (boxes.size() != 1) {
                ADD_FAILURE() << boxes.size() << " boxes of the kind shown";
            } else {
                EXPECT_EQ(boxes.front().title, dialog.refusal.title);
                EXPECT_TRUE(boxes.front().text.startsWith(dialog.refusal.opening)) << boxes.front().text.toStdString();
                EXPECT_TRUE(boxes.front().text.contains(QString::fromUtf8(c.cause)))
                    << boxes.front().text.toStdString();
            }
            EXPECT_EQ(shownOf("chooseSaveFile").size(), dialog.refusal.dialogAgain ? 2 : 1);
            EXPECT_EQ(contentsBelow(harness->seams.folders->documents()), before);
            EXPECT_EQ(contentsBelow(backups()), backupsBefore);
            // A folder that took no file is not made the default one.
            EXPECT_NE(qv::GetRegistryValue(kPrefs + QStringLiteral("DEFAULTSAVEPATH"), QString()).toStdString(),
                QDir::toNativeSeparators(folder).toStdString());
            EXPECT_TRUE(harness->seams.reporter->reports.empty())
                << harness->seams.reporter->reports.front().message.toStdString();
            harness->seams.reporter->reports.clear();
            if (dialog.refusal.dialogAgain) {
                EXPECT_EQ(qv::ClientFile, open);
            }
        }
    }
}

// A file its owner may not write (mode 0444) in a writable folder: every
// save dialog refuses it after Yes to replacing it, in the same words, and
// leaves it as it was, its mode included.
TEST_F(SaveNamesTest, ALockedFileIsRefusedByEverySaveDialogInTheSameWords)
{
    int n = 0;
    for (const SaveDialog& dialog : saveDialogs()) {
        SCOPED_TRACE(dialog.title);
        const QString folder = newFolder(QStringLiteral("locked %1").arg(++n));
        const QString name = QStringLiteral("rofile") + QString::fromLatin1(dialog.extension);
        const QString file = folder + QLatin1Char('/') + name;
        testing_support::StartupHarness::write(file, "earlier");
        ASSERT_TRUE(
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const std::string backupsBefore = contentsBelow(backups());
        presenter().shown.clear();
        presenter().setNextPath(folder + QStringLiteral("/rofile"));
        presenter().setNextAnswer(Answer::Yes); // to replace the file of that name
        if (dialog.refusal.dialogAgain)
            presenter().setNextPath(QString()); // the dialog again, cancelled

        dialog.run();

        const QString locked = QStringLiteral("he file \"%1\" is locked, so it cannot be saved").arg(name);
        const QString told = dialog.refusal.dialogAgain
            ? QStringLiteral("T") + locked + QStringLiteral(". Select a new location to save the file.")
            : QLatin1String(dialog.refusal.kind) == QLatin1String("msgbox")
            ? dialog.refusal.opening + QStringLiteral("t") + locked + QStringLiteral(".")
            : dialog.refusal.opening + QStringLiteral("T") + locked + QStringLiteral(".");
        const auto boxes = shownOf(dialog.refusal.kind);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.front().title, dialog.refusal.title);
        EXPECT_EQ(boxes.front().text, told);
        EXPECT_EQ(shownOf("chooseSaveFile").size(), dialog.refusal.dialogAgain ? 2 : 1);
        EXPECT_EQ(testing_support::StartupHarness::read(file), "earlier");
        // The owner's, the group's and the others' bits (the user's depend on who runs the test).
        EXPECT_EQ(QFileInfo(file).permissions() & 0x7077,
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList { name });
        EXPECT_EQ(contentsBelow(backups()), backupsBefore);
        EXPECT_TRUE(harness->seams.reporter->reports.empty());
    }
}

// A link placed in a folder that takes no new file (on a read-only disk),
// leading to a file that may be written: each save dialog writes the file
// the link leads to, as a save writes through a link, and the link stays.
TEST_F(SaveNamesTest, ALinkInAReadOnlyFolderIsWrittenThroughToItsFile)
{
    auto& folders = *harness->seams.folders;
    int n = 0;
    for (const SaveDialog& dialog : saveDialogs()) {
        SCOPED_TRACE(dialog.title);
        const QString readOnly = newFolder(QStringLiteral("read-only %1").arg(++n));
        const QString target = newFolder(QStringLiteral("writable %1").arg(n)) + QStringLiteral("/Target")
            + QString::fromLatin1(dialog.extension);
        const QString link = readOnly + QStringLiteral("/Linked") + QString::fromLatin1(dialog.extension);
        testing_support::StartupHarness::write(target, "earlier");
        ASSERT_TRUE(QFile::link(target, link));
        folders.refusing.insert(readOnly, EROFS);
        const auto restore = qScopeGuard([&] { folders.refusing.remove(readOnly); });
        presenter().shown.clear();
        presenter().setNextPath(readOnly + QStringLiteral("/Linked"));
        presenter().setNextAnswer(Answer::Yes); // to replace the file of that name

        dialog.run();

        EXPECT_TRUE(shownOf("alert").isEmpty()) << shownOf("alert").front().text.toStdString();
        for (const auto& box : shownOf("msgbox"))
            EXPECT_NE(box.title, QStringLiteral("File Error")) << box.text.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_NE(testing_support::StartupHarness::read(target), "earlier") << "the file was not written";
        EXPECT_EQ(QDir(readOnly).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList { QFileInfo(link).fileName() });
    }
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

// Double quotes typed in a save name, in the real file chooser, whose own
// reading of them is a list of files: the file written is the name as
// typed, in the folder typed, or else the one the chooser shows.
TEST_F(SaveNamesTest, AQuoteTypedInTheRealChooserIsPartOfTheNameWritten)
{
    auto dialogs = std::make_shared<testing_support::RealQuestions>();
    dialogs->realSaveChooser = true;
    platform::setPresenter(dialogs);
    const auto presenterBack = qScopeGuard([this] { platform::setPresenter(harness->seams.presenter); });
    const struct
    {
        const char* what;
        const char* name;
        bool afterFolder;
    } cases[] = {
        { "bare", "Smith \"Bud\"", false },
        { "after a folder", "Jones \"Bud\"", true },
        { "ending in a quote", "Tom 6'2\"", false },
    };
    int n = 0;
    for (const SaveDialog& dialog : saveDialogs()) {
        for (const auto& c : cases) {
            const QString shown = newFolder(QStringLiteral("shown %1").arg(++n));
            const QString typedIn = c.afterFolder ? newFolder(QStringLiteral("typed %1").arg(n)) : shown;
            const QString name = QString::fromUtf8(c.name);
            const QString typed = c.afterFolder ? typedIn + QLatin1Char('/') + name : name;
            const QString written = name + QString::fromLatin1(dialog.extension);
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(dialog.title, c.what).toStdString());
            QStringList seen;
            testing_support::ModalUser<QWidget> user([&](QWidget& window) {
                QApplication::setActiveWindow(&window);
                if (auto* box = qobject_cast<QMessageBox*>(&window)) {
                    seen << box->text();
                    box->reject();
                    return;
                }
                auto* chooser = qobject_cast<QFileDialog*>(&window);
                auto* edit = chooser ? chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
                if (!edit) {
                    ADD_FAILURE() << window.metaObject()->className();
                    window.close();
                    return;
                }
                seen << QStringLiteral("chooser");
                // The user goes to the folder, then types.
                chooser->setDirectory(shown);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, typed);
                QTest::keyClick(edit, Qt::Key_Return);
                if (chooser->isVisible()) {
                    seen << QStringLiteral("the chooser did not take the name");
                    chooser->reject();
                }
            });

            dialog.run();

            EXPECT_EQ(seen, QStringList { "chooser" });
            const QStringList expected { written };
            EXPECT_EQ(QDir(typedIn).entryList(QDir::Files | QDir::Hidden), expected);
            if (c.afterFolder) {
                EXPECT_TRUE(QDir(shown).entryList(QDir::Files | QDir::Hidden).isEmpty())
                    << QDir(shown).entryList(QDir::Files | QDir::Hidden).join(", ").toStdString();
            }
        }
    }
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

} // namespace
