#include "app/StartupSettings.h"
#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "data/settings/RegistryStore.h"
#include "data/storm/DBConnection.h"
#include "platform/PageSetupCodec.h"
#include "support/CommandFakes.h"
#include "support/Fakes.h"
#include "support/FolderPermissionsHold.h"
#include "support/MenuLooks.h"
#include "support/PrintFakes.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/editors/frmPrefs.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>
#include <sqlite3.h>

// The File commands on the real window with the main menu bar, the scripted
// presenter answering, under a fixed clock.

namespace {

namespace qv = qvGlobalFunctions;
using platform::Answer;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString scalar(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QString value;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        value = Storm::queryScalar(db, QString::fromLatin1(sql)).toString();
    sqlite3_close(db);
    return value;
}

QString notesOf(const QString& path)
{
    return scalar(path, "SELECT group_concat(Content, '|') FROM UserNote");
}

// Reports failures without ending the program, as after the first report.
class ContinuingReporter : public testing_support::RecordingErrorReporter
{
public:
    void reportException(const RuntimeException& error, bool quit) override
    {
        reports.push_back({ error.className(), error.message(), error.errorNumber(), quit });
    }
};

class FileCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetApp();
        platform::setErrorReporter(reporter);
        seams.clock->set(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
        qv::resetGlobals();
        QDir().mkpath(qv::GetAppDataFolder());
        QFile registry(QDir(qv::GetAppDataFolder()).absoluteFilePath(QStringLiteral("Registry.ini")));
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write("[Kex]\n");
        registry.close();
        app().PlanIni = std::make_shared<INI_File>(seams.folders->root() + QStringLiteral("/Plan.ini"));
        AppMenus::installMenuBars();
        // The client window that follows an opened file closes at once, as
        // if the user closed it.
        utility::setWindowRunner([](QWidget&) {});
        // The recent-file entries hand their choices to this test's window.
        menu::setRecentFileHost(nullptr);
        start();
        clients = seams.folders->root() + QStringLiteral("/Clients");
        QDir().mkpath(clients);
        // The folder offer: this folder becomes the default at once.
        qv::SetRegistryValue(kPrefs + QStringLiteral("USELASTSAVEPATH"), QString(), QStringLiteral("YES"));
    }
    void TearDown() override
    {
        utility::setWindowRunner(nullptr);
        window.reset();
        menu::setRecentFileHost(nullptr);
        frmWorksheet2011::setPrintDialogsSource(nullptr);
        qv::resetGlobals();
        app().PlanIni.reset();
        platform::setErrorReporter(seams.reporter);
    }

    void start()
    {
        window.reset(dynamic_cast<frmWorksheet2011*>(WorksheetFactory::createMainWindow()));
        frmWorksheet2011::setMenuBarSource(nullptr);
        ASSERT_NE(window, nullptr);
        seams.presenter->shown.clear();
    }
    void restart()
    {
        window.reset();
        menu::setRecentFileHost(nullptr);
        start();
    }

    // An edit the user makes: a line typed into the plan's note.
    void edit(const QString& text)
    {
        window->PagePanel2()->setValue(3);
        window->taNotes()->setPlainText(text);
        ASSERT_TRUE(window->ContentsChanged());
    }
    QString client(const char* name) const { return clients + QLatin1Char('/') + QString::fromLatin1(name); }
    bool lastShown(const char* title) const
    {
        return !seams.presenter->shown.empty() && seams.presenter->shown.back().title == QString::fromLatin1(title);
    }
    QStringList shownTitles() const
    {
        QStringList titles;
        for (const auto& s : seams.presenter->shown)
            titles << s.title;
        return titles;
    }
    // The page setup dialog as the window opens it: it records the layout
    // offered and turns the page to landscape.
    std::shared_ptr<testing_support::ScriptedPrintDialogs> scriptedPageSetup(QPageLayout& offered)
    {
        auto dialogs = std::make_shared<testing_support::ScriptedPrintDialogs>();
        dialogs->onPageSetup = [&offered](QPrinter& printer) {
            offered = printer.pageLayout();
            printer.setPageOrientation(QPageLayout::Landscape);
        };
        frmWorksheet2011::setPrintDialogsSource([dialogs](QWidget*) {
            struct Forward : PrintDialogs
            {
                std::shared_ptr<testing_support::ScriptedPrintDialogs> to;
                bool choosePageSetup(QPrinter& p) override { return to->choosePageSetup(p); }
                bool choosePrinter(QPrinter& p) override { return to->choosePrinter(p); }
            };
            auto forward = std::make_unique<Forward>();
            forward->to = dialogs;
            return forward;
        });
        return dialogs;
    }
    // A second start of the program: its settings read back from Plan.ini on disk.
    void secondStart()
    {
        app().PlanIni->Save();
        app().PlanIni = std::make_shared<INI_File>(app().PlanIni->File);
        ASSERT_TRUE(app().PlanIni->Load());
        app().printerSettings.clear();
        app().iniWindowState.clear();
        startup::ReadProgramSettings(app(), nullptr);
        restart();
    }
    // Runs a File command as the menu does.
    bool command(const char* item) { return window->dispatchMenuCommand(QString::fromLatin1(item)); }
    bool enabled(const char* item) const
    {
        return menu::itemNamed<menu::MenuItem>(window->menuBarModel(), QString::fromLatin1(item))->Enabled();
    }

    const QString kPrefs = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex Technologies\\Tamberlin\\");
    testing_support::SeamGuard seams;
    std::shared_ptr<ContinuingReporter> reporter = std::make_shared<ContinuingReporter>();
    std::unique_ptr<frmWorksheet2011> window;
    QString clients;
};

TEST_F(FileCommandsTest, AClientFileIsCreatedSavedClosedOpenedAndSavedUnderAnotherName)
{
    // New: the name gets its extension; the defaults as stored are copied.
    seams.presenter->setNextPath(client("Lee"));
    EXPECT_TRUE(command("FileNew"));
    const QString lee = client("Lee.kx8");
    ASSERT_TRUE(QFileInfo::exists(lee));
    EXPECT_EQ(qv::ClientFile, lee);
    EXPECT_TRUE(window->windowTitle().startsWith("Ambervale 2026 - [Client: "));
    EXPECT_TRUE(window->windowTitle().endsWith("] - Lee.kx8"));
    EXPECT_FALSE(window->ContentsChanged());
    EXPECT_EQ(qv::GetRegistryValue(kPrefs + "DEFAULTSAVEPATH", QString()), clients);

    // Save: a backup named after the file at the fixed time, holding the file
    // as it was before the save, then the plan stamped with the version.
    const QByteArray created = bytesOf(lee);
    edit("first");
    EXPECT_TRUE(command("FileSave"));
    const QString backups = QDir(qv::GetAppDataLocalFolder()).absoluteFilePath("Backups");
    EXPECT_TRUE(QFileInfo::exists(backups + "/Lee_kx8_2026-03-05_14_07_09"));
    EXPECT_EQ(scalar(backups + "/Lee_kx8_2026-03-05_14_07_09", "PRAGMA user_version"), "5");
    EXPECT_EQ(bytesOf(backups + "/Lee_kx8_2026-03-05_14_07_09"), created);
    EXPECT_EQ(scalar(lee, "SELECT PlanDatVersionNumber FROM Plan"), "2026.1");
    EXPECT_EQ(notesOf(lee), "first");
    EXPECT_FALSE(window->ContentsChanged());

    // Close with Yes writes the change; the window returns to the defaults.
    edit("second");
    seams.presenter->setNextAnswer(Answer::Yes);
    EXPECT_TRUE(command("FileClose"));
    EXPECT_EQ(seams.presenter->shown.back().text, "Would you like to save the data you changed in the open file?");
    EXPECT_EQ(seams.presenter->shown.back().icon, platform::Icon::Note);
    EXPECT_EQ(notesOf(lee), "second");
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    EXPECT_EQ(window->windowTitle(), "Ambervale 2026");

    // Open; then Close with No leaves the file as it was.
    seams.presenter->setNextPath(lee);
    EXPECT_TRUE(command("FileOpen"));
    EXPECT_EQ(qv::ClientFile, lee);
    EXPECT_EQ(window->taNotes()->toPlainText(), "second");
    const QByteArray saved = bytesOf(lee);
    edit("third");
    seams.presenter->setNextAnswer(Answer::No);
    EXPECT_TRUE(command("FileClose"));
    EXPECT_EQ(bytesOf(lee), saved);
    EXPECT_TRUE(qv::ClientFile.isEmpty());

    // Save As over an existing file replaces it, when the user agrees, and continues with it.
    const QString other = client("Other.kx8");
    writeBytes(other, "an older file");
    edit("fourth");
    seams.presenter->setNextPath(other);
    seams.presenter->setNextAnswer(Answer::Yes);
    command("FileSaveAs");
    EXPECT_EQ(seams.presenter->shown.back().text, "Other.kx8 already exists.\nDo you want to replace it?");
    EXPECT_EQ(qv::ClientFile, other);
    EXPECT_EQ(notesOf(other), "fourth");
    EXPECT_FALSE(window->ContentsChanged());
    EXPECT_TRUE(window->windowTitle().endsWith("] - Other.kx8"));
    EXPECT_EQ(window->m_FileTitles, (std::vector<QString> { "Other.kx8", "Lee.kx8" }));
    // Its backup is named after the file replaced, and holds what that file held.
    EXPECT_EQ(bytesOf(backups + "/Other_kx8_2026-03-05_14_07_09"), "an older file");

    // The defaults are saved only while no client file is open.
    EXPECT_TRUE(command("FileSaveDefaults"));
    EXPECT_TRUE(lastShown("Default Data Not Saved"));
    EXPECT_TRUE(command("FileClose"));
    edit("defaults");
    EXPECT_TRUE(command("FileSaveDefaults"));
    EXPECT_TRUE(lastShown("Default Data Saved"));
    EXPECT_EQ(notesOf(qv::GetDefaultsFileSave()), "defaults");

    // The next start lists the files newest first.
    restart();
    EXPECT_EQ(window->m_FilePaths, (std::vector<QString> { other, lee }));
    const auto recent = window->FileOpenRecent();
    ASSERT_EQ(recent->Count(), 2);
    EXPECT_EQ(recent->Item(0)->Text(), "Other.kx8");
    EXPECT_TRUE(recent->Enabled());
}

// File > New over an existing client file: answered No and then cancelled,
// nothing changes; answered Yes, the file becomes the new plan, and its
// backup holds the plan it held, byte for byte and owner-only, as the
// backup of a save over it does. A second New over the new plan keeps that
// one in turn, under a name of its own.
TEST_F(FileCommandsTest, NewOverAnExistingFileKeepsThePlanItReplacesAsItsBackup)
{
    const QString kim = client("Kim.kx8");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(kim).constData(), &db), SQLITE_OK);
        Storm::execDirect(db, QStringLiteral("CREATE TABLE Client (FirstName TEXT, JobIncome TEXT)"));
        Storm::execDirect(db, QStringLiteral("INSERT INTO Client VALUES ('Kim', '22222')"));
        sqlite3_close(db);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(kim).constData(), 0644), 0);
    const QByteArray kims = bytesOf(kim);
    const QString backups = qv::GetBackupsFolderPath();

    seams.presenter->setNextPath(kim);
    seams.presenter->setNextAnswer(Answer::No);
    seams.presenter->setNextPath(QString());
    EXPECT_FALSE(command("FileNew"));
    EXPECT_EQ(bytesOf(kim), kims);
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(backups + "/Kim_kx8_2026-03-05_14_07_09"));

    seams.presenter->setNextPath(kim);
    seams.presenter->setNextAnswer(Answer::Yes);
    EXPECT_TRUE(command("FileNew"));
    EXPECT_TRUE(shownTitles().contains("New Client File..."));
    EXPECT_EQ(qv::ClientFile, kim);
    EXPECT_EQ(bytesOf(kim), bytesOf(qv::GetDefaultsFileLoad()));
    const QString backup = backups + "/Kim_kx8_2026-03-05_14_07_09";
    EXPECT_EQ(bytesOf(backup), kims);
    EXPECT_EQ(scalar(backup, "SELECT JobIncome FROM Client"), "22222");
    EXPECT_EQ(
        QFileInfo(backup).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(
        QFileInfo(kim).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::ReadGroup | QFile::ReadOther);

    const QByteArray made = bytesOf(kim);
    ASSERT_TRUE(command("FileClose"));
    seams.presenter->setNextPath(kim);
    seams.presenter->setNextAnswer(Answer::Yes);
    EXPECT_TRUE(command("FileNew"));
    EXPECT_EQ(bytesOf(backups + "/Kim_kx8_2026-03-05_14_07_09_2"), made);
    EXPECT_EQ(bytesOf(backup), kims);
    EXPECT_EQ(QDir(backups).entryList({ "Kim*", ".Kim*" }, QDir::Files | QDir::Hidden).join(' ').toStdString(),
        "Kim_kx8_2026-03-05_14_07_09 Kim_kx8_2026-03-05_14_07_09_2");

    // Where the backups folder takes no file, the new file is made, and the
    // backup not kept is told in the words a save tells it.
    ASSERT_TRUE(command("FileClose"));
    seams.folders->refusing[QDir::cleanPath(backups)] = EROFS;
    seams.presenter->shown.clear();
    seams.presenter->setNextPath(kim);
    seams.presenter->setNextAnswer(Answer::Yes);
    EXPECT_TRUE(command("FileNew"));
    EXPECT_EQ(qv::ClientFile, kim);
    QStringList told;
    for (const auto& shown : seams.presenter->shown)
        told << shown.text;
    EXPECT_TRUE(told.contains("The backup copy \"Kim_kx8_2026-03-05_14_07_09\" could not be written: the folder \""
        + QDir::toNativeSeparators(backups)
        + "\" is on a read-only disk or share: nothing can be written there.\n\nThe save goes on without a backup "
          "copy."))
        << told.join('|').toStdString();
}

TEST_F(FileCommandsTest, ASaveAsWhoseWriteFailsSaysWhyAsksAgainAndCancelLeavesEverything)
{
    const QString target = client("Target.kx8");
    writeBytes(target, "kept");
    edit("unsaved");
    Storm::DBConnection::Default->writeFailureHook
        = [](Storm::DBConnection::WriteStep step) { return step != Storm::DBConnection::WriteStep::Rename; };
    seams.presenter->setNextPath(target);
    seams.presenter->setNextAnswer(Answer::Yes); // replace it
    // The second dialog is cancelled.
    command("FileSaveAs");
    int dialogs = 0;
    for (const auto& s : seams.presenter->shown)
        dialogs += s.kind == "chooseSaveFile";
    EXPECT_EQ(dialogs, 2);
    ASSERT_FALSE(reporter->reports.empty());
    EXPECT_TRUE(reporter->reports.back().message.contains("could not replace the file"));
    EXPECT_EQ(bytesOf(target), "kept");
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    EXPECT_TRUE(window->ContentsChanged());
    EXPECT_EQ(Storm::DBConnection::Default->DataBaseFile, qv::GetDefaultsFileSave());
}

TEST_F(FileCommandsTest, NewWithoutADefaultsFileKeepsTheChosenFileAndTheDefaultsData)
{
    const QString target = client("Lee.kx8");
    writeBytes(target, "kept");
    const auto plan = qv::gPlan;
    ASSERT_TRUE(QFile::remove(qv::GetDefaultsFileSave()));
    seams.presenter->setNextPath(target);
    seams.presenter->setNextAnswer(Answer::Yes); // replace it
    EXPECT_FALSE(command("FileNew"));
    ASSERT_GE(seams.presenter->shown.size(), 2u);
    EXPECT_TRUE(seams.presenter->shown[seams.presenter->shown.size() - 2].text.startsWith(
        "Contact Support: Your Defaults.kx8 File does not exist or cannot be found at: \n\n"));
    EXPECT_EQ(seams.presenter->shown.back().text, "An error occurred opening the defaults file.");
    EXPECT_EQ(bytesOf(target), "kept");
    EXPECT_EQ(qv::gPlan, plan);
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    EXPECT_TRUE(Storm::DBConnection::Default->IsConnected());
}

TEST_F(FileCommandsTest, ACloseThatCannotSaveOrReloadTheDefaultsKeepsTheFileOpen)
{
    seams.presenter->setNextPath(client("Lee"));
    ASSERT_TRUE(command("FileNew"));
    const QString lee = qv::ClientFile;
    const QByteArray before = bytesOf(lee);

    // "Yes" whose save fails: the close and the quit stop, the work stays unsaved.
    edit("unsaved");
    Storm::DBConnection::Default->writeFailureHook
        = [](Storm::DBConnection::WriteStep step) { return step != Storm::DBConnection::WriteStep::Rename; };
    // The save's Save As is cancelled.
    seams.presenter->setNextAnswer(Answer::Yes);
    EXPECT_FALSE(command("FileClose"));
    EXPECT_EQ(qv::ClientFile, lee);
    EXPECT_TRUE(window->ContentsChanged());
    seams.presenter->setNextAnswer(Answer::Yes);
    EXPECT_TRUE(window->Event_CancelClose(true));
    EXPECT_EQ(qv::ClientFile, lee);
    EXPECT_EQ(bytesOf(lee), before);
    Storm::DBConnection::Default->writeFailureHook = nullptr;

    // Defaults that cannot be connected: the client file stays open and the user is told.
    writeBytes(qv::GetDefaultsFileSave(), QByteArray(8192, 'x'));
    const auto plan = qv::gPlan;
    seams.presenter->setNextAnswer(Answer::No);
    EXPECT_FALSE(command("FileClose"));
    EXPECT_TRUE(shownTitles().contains("Close Client"));
    EXPECT_EQ(qv::ClientFile, lee);
    EXPECT_EQ(qv::gPlan, plan);
    EXPECT_TRUE(qv::gClient);
    EXPECT_TRUE(window->windowTitle().endsWith("] - Lee.kx8"));
    EXPECT_EQ(bytesOf(lee), before);
}

// The client window follows every file that New, Open or the recent-file
// list opened, and nothing happens while none is registered.
TEST_F(FileCommandsTest, AnOpenedFileShowsTheClientWindowWhenOneIsRegistered)
{
    seams.presenter->setNextPath(client("Lee"));
    ASSERT_TRUE(command("FileNew"));
    ASSERT_TRUE(command("FileClose"));

    std::vector<bool> shownForNewFile;
    utility::WindowFactories::add(QStringLiteral("frmClientInfo"), [&shownForNewFile] {
        shownForNewFile.push_back(qv::aNewFile);
        return std::make_unique<QWidget>();
    });
    int modalRuns = 0;
    utility::setWindowRunner([&modalRuns](QWidget&) { ++modalRuns; });
    const auto unregister = qScopeGuard([] {
        utility::setWindowRunner(nullptr);
        utility::WindowFactories::clear();
    });

    seams.presenter->setNextPath(client("Ann"));
    ASSERT_TRUE(command("FileNew"));
    ASSERT_TRUE(command("FileClose"));
    seams.presenter->setNextPath(client("Lee.kx8"));
    ASSERT_TRUE(command("FileOpen"));
    EXPECT_EQ(shownForNewFile, (std::vector<bool> { true, false }));
    EXPECT_EQ(modalRuns, 2);

    // A folder is no client file: said so, and no window follows.
    ASSERT_TRUE(command("FileClose"));
    seams.presenter->setNextPath(clients);
    EXPECT_TRUE(command("FileOpen"));
    EXPECT_TRUE(lastShown("Error Opening File"));
    EXPECT_TRUE(seams.presenter->shown.back().text.contains("it is a folder or a device, not a file"));
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    EXPECT_EQ(modalRuns, 2);

    // The recent-file list opens the newest entry the same way.
    const auto newest = std::dynamic_pointer_cast<menu::OpenRecentMenuItem>(window->FileOpenRecent()->Item(0));
    ASSERT_TRUE(newest);
    EXPECT_TRUE(newest->Event_Action());
    EXPECT_EQ(qv::ClientFile, client("Ann.kx8"));
    EXPECT_EQ(shownForNewFile, (std::vector<bool> { true, false, false }));
}

// File > Open of a client file in a folder the user may not look into tells
// so, whoever runs the test, and opens nothing; so does its entry in Open
// Recent, in the same words, and the entry stays; the folder open again, the
// file opens, by File > Open and by its entry.
TEST_F(FileCommandsTest, OpenTellsOfAFileInAFolderTheUserMayNotLookInto)
{
    const QString shut = client("Shut");
    ASSERT_TRUE(QDir().mkpath(shut));
    const QString lee = shut + QStringLiteral("/Lee.kx8");
    seams.presenter->setNextPath(lee);
    command("FileSaveAs");
    ASSERT_EQ(qv::ClientFile, lee);
    ASSERT_TRUE(command("FileClose"));
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0600), 0);
    seams.presenter->shown.clear();
    seams.presenter->setNextPath(lee);
    {
        // The administrator too is refused what the folder's bits refuse.
        const testing_support::FolderPermissionsHold held;
        command("FileOpen");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0700), 0);
    const std::string refused
        = QStringLiteral("The file \"Lee.kx8\" cannot be read: you do not have permission to read the folder \"%1\".")
              .arg(shut)
              .toStdString();
    EXPECT_TRUE(lastShown("Error Opening File"));
    EXPECT_EQ(seams.presenter->shown.back().text.toStdString(), refused);
    EXPECT_TRUE(qv::ClientFile.isEmpty());

    const auto entry = [this] {
        return std::dynamic_pointer_cast<menu::OpenRecentMenuItem>(window->FileOpenRecent()->Item(0));
    };
    ASSERT_TRUE(entry());
    ASSERT_EQ(window->m_FileTitles.front(), QStringLiteral("Lee.kx8"));
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0600), 0);
    seams.presenter->shown.clear();
    {
        const testing_support::FolderPermissionsHold held;
        EXPECT_TRUE(entry()->Event_Action());
    }
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0700), 0);
    EXPECT_FALSE(lastShown("Client File Not Found"));
    EXPECT_TRUE(lastShown("Error Opening File"));
    EXPECT_EQ(seams.presenter->shown.back().text.toStdString(), refused);
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    ASSERT_FALSE(window->m_FileTitles.empty());
    EXPECT_EQ(window->m_FileTitles.front(), QStringLiteral("Lee.kx8"));

    seams.presenter->setNextPath(lee);
    ASSERT_TRUE(command("FileOpen"));
    EXPECT_EQ(qv::ClientFile, lee);
    ASSERT_TRUE(command("FileClose"));
    EXPECT_TRUE(entry()->Event_Action());
    EXPECT_EQ(qv::ClientFile, lee);
}

TEST_F(FileCommandsTest, TheDefaultsAreConfirmedOnlyWhenWritten)
{
    Storm::DBConnection::Default->writeFailureHook
        = [](Storm::DBConnection::WriteStep step) { return step != Storm::DBConnection::WriteStep::Check; };
    const QByteArray before = bytesOf(qv::GetDefaultsFileSave());
    EXPECT_TRUE(command("FileSaveDefaults"));
    EXPECT_FALSE(shownTitles().contains("Default Data Saved"));
    EXPECT_EQ(bytesOf(qv::GetDefaultsFileSave()), before);
}

TEST_F(FileCommandsTest, TheFileCommandsFollowWhetherAClientFileIsOpen)
{
    const struct
    {
        const char* item;
        bool withoutFile;
        bool withFile;
    } rows[] = {
        { "FileNew", true, false },
        { "FileOpen", true, false },
        { "FileClose", false, true },
        { "FileSave", false, true },
        { "FileSaveAs", true, true },
        { "mnuCurrentClient", false, true },
        { "mnuClientNotes", false, true },
        { "menBroker", true, true },
        { "menDodu", true, true },
        { "menComply", true, true },
        { "mnuClearEntries", true, true },
    };
    const auto check = [&](bool open) {
        window->Event_EnableMenuItems(*window->menuBarModel());
        for (const auto& row : rows)
            EXPECT_EQ(enabled(row.item), open ? row.withFile : row.withoutFile)
                << row.item << (open ? " with a file" : " without");
    };
    check(false);
    EXPECT_FALSE(window->menDataConvert()->Visible());
    seams.presenter->setNextPath(client("Lee"));
    ASSERT_TRUE(command("FileNew"));
    check(true);
    ASSERT_TRUE(command("FileClose"));
    check(false);
    seams.presenter->setNextPath(client("Lee.kx8"));
    ASSERT_TRUE(command("FileOpen"));
    check(true);
}

TEST_F(FileCommandsTest, PageSetupRestoresTheStoredLayoutAndIgnoresADamagedOne)
{
    QPageLayout offered;
    const auto dialogs = scriptedPageSetup(offered);
    auto stored = [] { return app().PlanIni->Section("Printing")->Attribute("prtSettingsStringV2")->Value.toString(); };
    app().PlanIni->Section("Printing")->Attribute("prtSettingsStringV2")->Value = QStringLiteral("bm90IGEgc2V0dXA=");
    EXPECT_TRUE(command("FilePageSetup"));
    EXPECT_EQ(offered.orientation(), QPageLayout::Portrait);
    const auto kept = PageSetupCodec::decode(stored());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->orientation(), QPageLayout::Landscape);
    EXPECT_FALSE(stored().contains('\n'));

    // The next run opens with the stored choice; Cancel leaves the key.
    app().printerSettings.clear();
    dialogs->setupOk = false;
    const QString before = stored();
    EXPECT_TRUE(command("FilePageSetup"));
    EXPECT_EQ(stored(), before);
    ASSERT_TRUE(PageSetupCodec::parseSetupString(app().printerSettings));
    EXPECT_EQ(PageSetupCodec::parseSetupString(app().printerSettings)->orientation(), QPageLayout::Landscape);
}

TEST_F(FileCommandsTest, TheWindowStoresItsStateAndSizeAndEscapeIsNeverConsumed)
{
    window->showNormal();
    window->resize(1024, 700);
    QApplication::processEvents();
    window->Event_Resized();
    const auto value = [](const char* key) {
        return app().PlanIni->Section("401zUvuv")->Attribute(QString::fromLatin1(key))->Value.toString();
    };
    EXPECT_EQ(value("WindowSize"), "1024:700");
    EXPECT_EQ(value("WindowState"), "MIN");
    window->recordWindowState(true);
    EXPECT_EQ(app().iniWindowState, "MAX");
    EXPECT_EQ(value("WindowState"), "MAX");
    EXPECT_FALSE(window->Event_KeyDown(QString(QChar(27))));
    EXPECT_FALSE(window->Event_KeyDown("a"));

    // A close without a client file asks nothing and records the state.
    edit("defaults edit");
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(seams.presenter->shown.empty());
    EXPECT_EQ(value("WindowState"), "MIN");
}

TEST_F(FileCommandsTest, ASecondStartRestoresThePageSetupTheSizeAndTheZoomedState)
{
    QPageLayout offered;
    const auto dialogs = scriptedPageSetup(offered);
    EXPECT_TRUE(command("FilePageSetup"));
    window->showNormal();
    window->resize(1024, 700);
    QApplication::processEvents();
    window->Event_Resized();

    secondStart();
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
    // As much of it as the screen has room for, never less than the window's design.
    const int frame = window->frameGeometry().width() - window->width();
    const int room = window->screen()->availableGeometry().width() - frame;
    EXPECT_EQ(window->size(), QSize(std::max(frmWorksheet2011::DesignWidth, std::min(1024, room)), 700));
    EXPECT_TRUE(command("FilePageSetup"));
    EXPECT_EQ(offered.orientation(), QPageLayout::Landscape);

    window->recordWindowState(true);
    secondStart();
    EXPECT_EQ(app().iniWindowState, "MAX");
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
}

// A window quit maximized comes back maximized, with its frame; one quit in
// full screen comes back in full screen, which Escape and the full-screen
// button leave as they leave it everywhere; a size stored larger than the
// screen opens inside the screen.
TEST_F(FileCommandsTest, AWindowQuitMaximizedOrInFullScreenComesBackWithAWayOut)
{
    const auto normalAgain = qScopeGuard([] { ::FullScreenButton::isFullscreen = false; });
    const auto stored = [](const char* key) -> Variant& {
        return app().PlanIni->Section("401zUvuv")->Attribute(QString::fromLatin1(key))->Value;
    };
    const auto expectMaximizedWithItsFrame = [&](const char* after) {
        EXPECT_TRUE(window->isMaximized()) << after;
        EXPECT_FALSE(window->isFullScreen()) << after;
        EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint) << after;
        EXPECT_FALSE(::FullScreenButton::isFullscreen) << after;
    };
    const auto quitInFullScreenAndStartAgain = [&] {
        QTest::mouseClick(window->FullScreenButton1(), Qt::LeftButton);
        ASSERT_TRUE(window->isFullScreen());
        window->close();
        secondStart();
        EXPECT_TRUE(window->isFullScreen());
        EXPECT_TRUE(::FullScreenButton::isFullscreen);
        EXPECT_EQ(window->FullScreenButton1()->toolTip(), "Exit Fullscreen");
    };
    const auto expectNormal = [&](const char* after) {
        EXPECT_FALSE(window->isFullScreen()) << after;
        EXPECT_FALSE(window->isMaximized()) << after;
        EXPECT_FALSE(::FullScreenButton::isFullscreen) << after;
        EXPECT_TRUE(window->isVisible()) << after;
        EXPECT_TRUE(window->menuBar()->isVisible()) << after;
        EXPECT_EQ(stored("WindowState").toString(), "MIN") << after;
    };

    // As an earlier run stored a maximized window.
    stored("WindowState") = QStringLiteral("MAX");
    secondStart();
    expectMaximizedWithItsFrame("MAX stored");
    window->close();
    EXPECT_EQ(stored("WindowState").toString(), "MAX");
    secondStart();
    expectMaximizedWithItsFrame("quit maximized");

    quitInFullScreenAndStartAgain();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    expectNormal("Escape");
    quitInFullScreenAndStartAgain();
    QTest::mouseClick(window->FullScreenButton1(), Qt::LeftButton);
    expectNormal("the full-screen button");

    // A size stored in full screen, larger than the screen: the window opens
    // inside the screen (no wider than its design, where that is wider).
    const QRect room = window->screen()->availableGeometry();
    stored("WindowState") = QStringLiteral("MIN");
    stored("WindowSize") = QStringLiteral("%1:%2").arg(room.width() + 480).arg(room.height() + 100);
    secondStart();
    const QRect placed = window->frameGeometry();
    EXPECT_GE(placed.top(), room.top());
    EXPECT_LE(placed.bottom(), room.bottom());
    EXPECT_LE(window->width(), std::max(frmWorksheet2011::DesignWidth, room.width()));
}

// The preferences choose a folder whose name holds ";" and "=" and ends in a
// blank; the program quits and starts again with its settings read from
// disk: Save Client As opens in that folder and saves there.
TEST_F(FileCommandsTest, AFolderChosenInThePreferencesIsWhereSaveAsOpensAtTheNextStart)
{
    const QString folder = seams.folders->root() + QStringLiteral("/sp;a=b ");
    ASSERT_TRUE(QDir().mkpath(folder));
    bool shown = false;
    utility::setModalRunner([&](QDialog& dialog) {
        auto* prefs = dynamic_cast<frmPrefs*>(&dialog);
        ASSERT_NE(prefs, nullptr);
        shown = true;
        dialog.show();
        prefs->rbUseDefaultPath()->click();
        seams.presenter->setNextPath(folder);
        prefs->pbChoose()->click();
        prefs->pbDone()->click();
    });
    const auto restoreRunner = qScopeGuard([] { utility::setModalRunner(nullptr); });
    frmPrefs::showModalFromMenu();
    ASSERT_TRUE(shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    app().SaveSettingsFiles();
    app().RegistryIni.reset();
    secondStart();
    seams.presenter->shown.clear();
    seams.presenter->setNextPath(folder + QStringLiteral("/Lee"));
    command("FileSaveAs");
    ASSERT_FALSE(seams.presenter->shown.empty());
    EXPECT_EQ(seams.presenter->shown.front().kind, "chooseSaveFile");
    EXPECT_EQ(seams.presenter->shown.front().text, folder);
    EXPECT_EQ(qv::ClientFile, folder + QStringLiteral("/Lee.kx8"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Lee.kx8")).isFile());
}

TEST_F(FileCommandsTest, TheHelpAndWebCommandsOpenTheirPages)
{
    testing_support::OpenerGuard guard;
    const struct
    {
        const char* item;
        const char* url;
    } rows[] = {
        { "mnuHelpContents", "https://www.quorvex.com/help" },
        { "mnuSearch", "https://www.quorvex.com/help/IndexOfLinks.htm" },
        { "mnuUpdateCheck", "https://go.quorvex.com/download-mac" },
        { "mnuReferaFriend", "https://www.quorvex.com/refer" },
    };
    for (const auto& row : rows) {
        guard.opener->urls.clear();
        EXPECT_TRUE(command(row.item)) << row.item;
        EXPECT_EQ(guard.opener->urls, QStringList { QString::fromLatin1(row.url) }) << row.item;
    }
    EXPECT_TRUE(seams.presenter->shown.empty());

    // Without a browser to take the page, the user is told so, with its address.
    guard.opener->succeed = false;
    for (const auto& row : rows) {
        seams.presenter->shown.clear();
        EXPECT_TRUE(command(row.item)) << row.item;
        ASSERT_EQ(seams.presenter->shown.size(), 1u) << row.item;
        EXPECT_TRUE(seams.presenter->shown[0].text.contains(
            QStringLiteral("\"%1\" could not be opened").arg(QString::fromLatin1(row.url))))
            << seams.presenter->shown[0].text.toStdString();
    }
}

} // namespace

namespace {

TEST_F(FileCommandsTest, TheDefaultFolderOfferFollowsThePreferences)
{
    const QString current = qv::GetDocSaveLocation();
    const struct
    {
        const char* what;
        const char* useLast;
        const char* ask;
        bool sameFolder;
        Answer answer;
        bool asked;
        bool becomesClients; // else: the current default, written or left
    } cases[] = {
        { "the default folder itself", "YES", "", true, Answer::Yes, false, false },
        { "taken silently", "YES", "", false, Answer::Yes, false, true },
        { "never asked", "", "NO", false, Answer::Yes, false, false },
        { "asked, yes", "", "", false, Answer::Yes, true, true },
        { "asked, no", "", "", false, Answer::No, true, false },
    };
    for (const auto& c : cases) {
        qv::SetRegistryValue(kPrefs + "DEFAULTSAVEPATH", QString(), QString());
        qv::SetRegistryValue(kPrefs + "USELASTSAVEPATH", QString(), QString::fromLatin1(c.useLast));
        qv::SetRegistryValue(kPrefs + "ASKTOUPDATESAVEPATH", QString(), QString::fromLatin1(c.ask));
        seams.presenter->shown.clear();
        seams.presenter->setNextAnswer(c.answer);
        window->CheckForShowDefaultLocationDialog((c.sameFolder ? current : clients) + "/Lee.kx8");
        EXPECT_EQ(!seams.presenter->shown.empty(), c.asked) << c.what;
        if (c.asked) {
            EXPECT_EQ(seams.presenter->shown.back().title, "Set New Default Folder?");
            EXPECT_TRUE(seams.presenter->shown.back().text.startsWith("Would you like to use Clients as the default"));
            EXPECT_EQ(seams.presenter->shown.back().text.size(), 178 - 12 + 7);
        } else {
            // An answer not asked for stays queued: take it back.
            seams.presenter->ask(QString(), QString(), { Answer::Yes }, Answer::Yes);
        }
        EXPECT_EQ(qv::GetDocSaveLocation(), c.becomesClients ? clients : current)
            << c.what << " " << qv::GetRegistryValue(kPrefs + "DEFAULTSAVEPATH", QString()).toStdString();
    }
}

} // namespace

namespace {

// The ways a person opens File > "Open Recent" on the window's real menus,
// each from the window with the keyboard: `open` ends with the submenu
// popped up, `close` closes every menu again.
struct RecentLook
{
    const char* way;
    std::function<void(QMenuBar* bar, QMenu* file, QMenu* recent)> open;
    std::function<void(QMenuBar* bar, QMenu* file)> close;
};

void openFromTheKeyboard(QMenuBar*, QMenu* file, QMenu* recent)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(file->isVisible());
    // Down to the submenu: twice from "New Client...", at once while a
    // client file is open (New and Open are disabled then).
    for (int down = 0; down < 2 && file->activeAction() != recent->menuAction(); ++down)
        QTest::keyClick(file, Qt::Key_Down);
    ASSERT_EQ(file->activeAction(), recent->menuAction());
    QTest::keyClick(file, Qt::Key_Right);
}

void closeFromTheKeyboard(QMenuBar* bar, QMenu*)
{
    while (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    // The menu bar kept the keyboard: the next Escape gives it back.
    if (QApplication::focusWidget() == bar)
        QTest::keyClick(bar, Qt::Key_Escape);
}

// A click on the window below, away from the menus, closes them all.
void closeByAClickElsewhere(QMenuBar* bar, QMenu* file)
{
    QWidget* window = bar->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, window->rect().bottomRight() - QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }));
}

const RecentLook kRecentLooks[] = {
    { "Keyboard", openFromTheKeyboard, closeFromTheKeyboard },
    { "PointerResting",
        [](QMenuBar* bar, QMenu* file, QMenu* recent) {
            testing_support::openMenu(bar, file);
            // The pointer goes down the menu to the submenu's item and rests there.
            const QRect item = file->actionGeometry(recent->menuAction());
            for (int y = 1; y <= item.center().y(); y += item.height() / 2)
                QTest::mouseMove(file->windowHandle(), QPoint(item.center().x(), y));
            QTest::mouseMove(file->windowHandle(), item.center());
        },
        closeByAClickElsewhere },
    { "PointerClicking",
        [](QMenuBar* bar, QMenu* file, QMenu* recent) {
            testing_support::openMenu(bar, file);
            QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(recent->menuAction()).center());
        },
        closeFromTheKeyboard },
};

void PrintTo(const RecentLook& look, std::ostream* out)
{
    *out << look.way;
}

class OpenRecentLookTest : public FileCommandsTest, public ::testing::WithParamInterface<RecentLook>
{
protected:
    void SetUp() override
    {
        FileCommandsTest::SetUp();
        window->show();
        testing_support::frontAgain(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        bar = window->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        view = menu::viewOf(bar);
        ASSERT_NE(view, nullptr);
        file = view->menuFor(window->menFile().get());
        recent = view->menuFor(window->FileOpenRecent().get());
        ASSERT_TRUE(file && recent);
    }

    // Pops "Open Recent" up as this test's way does; the captions of the
    // entries it shows while its window is on the screen (none while its
    // window is not).
    QStringList entriesShown()
    {
        GetParam().open(bar, file, recent);
        EXPECT_TRUE(QTest::qWaitFor([this] { return recent->isVisible(); })) << "the submenu did not pop up";
        QStringList captions;
        if (recent->isVisible() && recent->windowHandle() && recent->windowHandle()->isVisible()
            && !recent->size().isEmpty()) {
            for (QAction* entry : recent->actions())
                if (entry->isVisible())
                    captions << entry->text();
        }
        GetParam().close(bar, file);
        testing_support::frontAgain(window.get());
        return captions;
    }

    // Chooses a File command from the menu, by a click.
    void chooseFromFile(const char* item)
    {
        testing_support::openMenu(bar, file);
        QAction* action = view->actionFor(menu::itemNamed(window->menuBarModel(), QString::fromLatin1(item)).get());
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << item;
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(action).center());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !file->isVisible(); }));
        testing_support::frontAgain(window.get());
    }

    // Chooses the entry of that caption from the submenu shown, by a click.
    void chooseRecent(const QString& caption)
    {
        GetParam().open(bar, file, recent);
        ASSERT_TRUE(QTest::qWaitFor([this] { return recent->isVisible(); }));
        QAction* chosen = nullptr;
        for (QAction* entry : recent->actions())
            if (entry->text() == caption)
                chosen = entry;
        ASSERT_NE(chosen, nullptr) << caption.toStdString();
        QTest::mouseClick(recent, Qt::LeftButton, {}, recent->actionGeometry(chosen).center());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !file->isVisible(); }));
        testing_support::frontAgain(window.get());
    }

    QMenuBar* bar = nullptr;
    menu::MenuBarView* view = nullptr;
    QMenu* file = nullptr;
    QMenu* recent = nullptr;
};

} // namespace

// "Open Recent" looked at while it holds nothing, however it is looked at,
// shows the files most recently created, opened or saved under a new name
// at once: after a Save As, after a File > Open, and again once the list is
// empty once more (each entry's file gone and chosen) and a file is saved
// under a new name.
TEST_P(OpenRecentLookTest, TheSubmenuLookedAtEmptyShowsEachNewFileAtOnce)
{
    EXPECT_EQ(entriesShown(), QStringList());

    seams.presenter->setNextPath(client("R1.kx8"));
    chooseFromFile("FileSaveAs");
    ASSERT_EQ(qv::ClientFile, client("R1.kx8"));
    EXPECT_EQ(entriesShown(), QStringList { "R1.kx8" });

    ASSERT_TRUE(QFile::copy(client("R1.kx8"), client("R2.kx8")));
    chooseFromFile("FileClose");
    seams.presenter->setNextPath(client("R2.kx8"));
    chooseFromFile("FileOpen");
    ASSERT_EQ(qv::ClientFile, client("R2.kx8"));
    EXPECT_EQ(entriesShown(), (QStringList { "R2.kx8", "R1.kx8" }));

    // The way back: each file gone, its entry chosen and dropped, the
    // submenu looked at empty again.
    ASSERT_TRUE(QFile::remove(client("R1.kx8")));
    ASSERT_TRUE(QFile::remove(client("R2.kx8")));
    for (const QString& gone : { QStringLiteral("R2.kx8"), QStringLiteral("R1.kx8") }) {
        seams.presenter->shown.clear();
        chooseRecent(gone);
        EXPECT_TRUE(lastShown("Client File Not Found")) << gone.toStdString();
    }
    EXPECT_EQ(entriesShown(), QStringList());
    seams.presenter->setNextPath(client("R3.kx8"));
    chooseFromFile("FileSaveAs");
    EXPECT_EQ(entriesShown(), QStringList { "R3.kx8" });
}

INSTANTIATE_TEST_SUITE_P(Looks,
    OpenRecentLookTest,
    ::testing::ValuesIn(kRecentLooks),
    [](const ::testing::TestParamInfo<RecentLook>& tested) { return std::string(tested.param.way); });
