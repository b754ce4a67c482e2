/*
 * Drives AppCommands through a menu router, the way a menu choice would, and checks what reaches
 * the outside world through fakes for dialogs, clock, folders, error reports and the opener of
 * files and web pages. A test fills a Windows struct with callbacks, builds AppCommands from it,
 * registers the handlers and then dispatches a command by name. Spouse and client file are
 * process-wide globals, so the fixture clears them before and after each test. The fact finder
 * tests build on the same fixture and add helpers for the Docs folder, where the user's copy of
 * the document lives.
 */
#include "app/AppCommands.h"
#include "app/FactFinder.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/records/PlanRecords.h"
#include "data/settings/App.h"
#include "data/settings/SpreadsheetExport.h"
#include "support/CommandFakes.h"
#include "support/Fakes.h"
#include "ui/common/menu/MenuRouter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using testing_support::OpenerGuard;
using testing_support::SeamGuard;

namespace {

// Reports two columns and two rows. Each text carries its own position, so CellText(1, 0) gives
// "c1r0" and no two cells are alike.
class OneRowGrid : public ExportGrid
{
public:
    qint64 Cols() const override { return 2; }
    qint64 Rows() const override { return 2; }
    QString CellText(qint64 column, qint64 row) const override { return QStringLiteral("c%1r%2").arg(column).arg(row); }
    QString Heading(qint64 index) const override { return QStringLiteral("H%1").arg(index); }
};

// Members are initialised before the constructor body and destroyed after the destructor body,
// even though they are declared last. The guards are therefore already in place when the body asks
// for the data folder, and still in place while the destructor resets the globals.
class AppCommandsTest : public ::testing::Test
{
protected:
    AppCommandsTest()
    {
        qvGlobalFunctions::gSpouse.reset();
        qvGlobalFunctions::ClientFile.clear();
        resetApp();
        // WriteOnly truncates, so a test starts from a settings file holding just this section
        // header, whatever stood there before. The local QFile closes at the end of the
        // constructor, which flushes the text before the test body runs.
        QFile registry(QDir(qvGlobalFunctions::GetAppDataFolder()).absoluteFilePath("Registry.ini"));
        EXPECT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write("[Kex]\n");
    }
    ~AppCommandsTest() override
    {
        resetApp();
        qvGlobalFunctions::gSpouse.reset();
        qvGlobalFunctions::ClientFile.clear();
    }

    // Registers and dispatches in one step, returning the router's answer. A test that calls this
    // repeatedly registers the same names on the same router again.
    bool choose(AppCommands& commands, const QString& name)
    {
        commands._ApplicationAddMenuHandlers(router);
        return router.dispatch(name, menu::MenuContext());
    }

    SeamGuard seams;
    OpenerGuard open;
    menu::MenuRouter router;
};

TEST_F(AppCommandsTest, CommandsWithoutTheirWindowStayUnregisteredSoTheyAreDisabled)
{
    // An empty Windows leaves every callback unset. The names in the first list must then have no
    // handler, which canHandle reports as false.
    AppCommands commands({});
    commands._ApplicationAddMenuHandlers(router);
    for (const char* name : { "menPension",
             "menSSN",
             "menTaxes",
             "menComply",
             "menDodu",
             "menSetPassword",
             "mnuAbout",
             "mnuToolLifeNeeds",
             "mnuToolSavingSolver",
             "mnuToolGoalSavings",
             "mnuToolPaycheckTaxSavings",
             "SettingsFileOpenSaveLocation",
             "menPrintDetails",
             "mnuPrintIncomeGraph",
             "mnuPrintSavingsGraph",
             "mnuExportToExcel",
             "mnuPrintCurrentWindow" })
        EXPECT_FALSE(router.canHandle(name, menu::MenuContext())) << name;
    // These commands need no window callback, so they stay available even with an empty Windows.
    for (const char* name : { "mnuClearEntries", "mnuKB", "mnuPrintFactFinder", "ThemeClassic", "ToolsTallvane" })
        EXPECT_TRUE(router.canHandle(name, menu::MenuContext())) << name;
}

TEST_F(AppCommandsTest, WindowCommandsShowTheirWindowThroughTheRegistry)
{
    // Collects calls in order. Choosing mnuAbout twice must show its window twice, and the
    // upper-case name at the end must still find the handler that calls frmPrefs.
    QStringList shown;
    AppCommands::Windows windows;
    windows.frmPension = [&] { shown << "pension"; };
    windows.frmAbout = [&] { shown << "about"; };
    windows.frmPrefs = [&] { shown << "prefs"; };
    AppCommands commands(windows);
    commands._ApplicationAddMenuHandlers(router);
    EXPECT_TRUE(router.dispatch("menPension", {}));
    EXPECT_TRUE(router.dispatch("mnuAbout", {}));
    EXPECT_TRUE(router.dispatch("mnuAbout", {}));
    EXPECT_TRUE(router.dispatch("SETTINGSFILEOPENSAVELOCATION", {}));
    EXPECT_EQ(shown, QStringList({ "pension", "about", "about", "prefs" }));
}

TEST_F(AppCommandsTest, ReloadAssetsAnswersTheItemWhateverTheCaseOfItsName)
{
    int flips = 0;
    AppCommands::Windows windows;
    windows.reloadAssetsOnOpen = [&] { return ++flips > 0; };
    AppCommands commands(windows);
    EXPECT_TRUE(choose(commands, "SettingsReloadAssetsonOpen"));
    EXPECT_EQ(flips, 1);
}

TEST_F(AppCommandsTest, WebPagesOpenThroughTheOpener)
{
    AppCommands commands({});
    commands._ApplicationAddMenuHandlers(router);
    for (const char* name : { "mnuKB",
             "mnuForums",
             "mnuVideos",
             "mnuSupport",
             "mnuQuorvexWebsite",
             "mnuCustomerHub",
             "mnuGoToMeeting",
             "ToolsTallvane" })
        EXPECT_TRUE(router.dispatch(name, {})) << name;
    // Addresses are recorded in dispatch order, so index 2 is mnuVideos and index 3 is mnuSupport.
    // The size is asserted first because the lookups below would otherwise run past the end.
    const QStringList& urls = open.opener->urls;
    ASSERT_EQ(urls.size(), 8);
    EXPECT_EQ(urls[0], urls[1]); // the knowledge base and the forums are one page
    EXPECT_TRUE(urls[2].endsWith("/how2_videos"));
    EXPECT_TRUE(urls[3].endsWith("/anonymous_requests/new"));
    for (const QString& url : urls)
        EXPECT_TRUE(url.startsWith("https://")) << url.toStdString();
}

TEST_F(AppCommandsTest, LifeNeedsToolNeedsACouplesPlan)
{
    int opened = 0;
    AppCommands::Windows windows;
    windows.frmToolLifeNeeds = [&] { ++opened; };
    AppCommands commands(windows);
    commands._ApplicationAddMenuHandlers(router);

    // Without a spouse the command still counts as handled: it answers with a message instead of
    // opening the tool.
    EXPECT_TRUE(router.dispatch("mnuToolLifeNeeds", {}));
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_TRUE(seams.presenter->shown[0].text.contains(
        "surviving spouse.\n\nCreate a plan with a spouse and then you can use the Life Insurance Needs tool."));

    // The handlers are not registered again, so this passes only if the spouse is looked up when
    // the command runs. The message count staying at 1 shows that no second notice appeared.
    qvGlobalFunctions::gSpouse = std::make_shared<Client>();
    EXPECT_TRUE(router.dispatch("mnuToolLifeNeeds", {}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seams.presenter->shown.size(), 1u);
}

TEST_F(AppCommandsTest, ClearEntriesChangesNothingAndIsHandled)
{
    AppCommands commands({});
    EXPECT_TRUE(choose(commands, "mnuClearEntries"));
    EXPECT_TRUE(seams.presenter->shown.empty());
    EXPECT_TRUE(open.opener->urls.empty());
}

// ------------------------------------------------------------ export

TEST_F(AppCommandsTest, ExportSuggestsTheClientFileOrTodaysReportName)
{
    // The fixture left ClientFile empty, so the name comes from the clock, fixed here to make the
    // date predictable. Once a client file is set it takes over, losing its folder and its .kx8
    // ending.
    seams.clock->set(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
    EXPECT_EQ(AppCommands::suggestedExportName(), "Ambervale Report 2026-03-14.xls");
    qvGlobalFunctions::ClientFile = "/clients/Household A.kx8";
    EXPECT_EQ(AppCommands::suggestedExportName(), "Household A.xls");
}

TEST_F(AppCommandsTest, ExportAddsTheExtensionOnlyWhenTheNameLacksIt)
{
    // The extension test ignores case and accepts .xlsx as well. Any other ending is kept and
    // extended, not replaced: "Report.txt" becomes "Report.txt.xls".
    const std::pair<const char*, const char*> cases[] = { { "Report", "Report.xls" },
        { "Report.xls", "Report.xls" },
        { "Report.XLS", "Report.XLS" },
        { "Report.xlsx", "Report.xlsx" },
        { "Report.txt", "Report.txt.xls" } };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(AppCommands::exportFileName(chosen), written) << chosen;
}

TEST_F(AppCommandsTest, ExportWritesTheTabSeparatedFileAndOpensIt)
{
    OneRowGrid grid;
    AppCommands::Windows windows;
    windows.standardGrid = [&grid] { return &grid; };
    AppCommands commands(windows);
    // Chosen without an extension, so the file written and the file opened must both carry the
    // added ".xls".
    const QString chosen = seams.folders->root() + "/Report";
    seams.presenter->setNextPath(chosen);

    EXPECT_TRUE(choose(commands, "mnuExportToExcel"));
    QFile written(chosen + ".xls");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compares bytes with the text excelFileText builds for the same grid, so this checks that the
    // text arrives on disk unaltered, not the format itself.
    EXPECT_EQ(written.readAll(), qvGlobalFunctions::excelFileText(grid));
    EXPECT_EQ(open.opener->files, QStringList(chosen + ".xls"));
}

TEST_F(AppCommandsTest, ExportCancelledOrFailedOpensNothing)
{
    OneRowGrid grid;
    AppCommands::Windows windows;
    windows.standardGrid = [&grid] { return &grid; };
    AppCommands commands(windows);
    commands._ApplicationAddMenuHandlers(router);

    // A null path plays the user cancelling the save dialog. Cancelling makes dispatch return
    // false, whereas the failed write further down still returns true.
    seams.presenter->setNextPath(QString());
    EXPECT_FALSE(router.dispatch("mnuExportToExcel", {}));
    ASSERT_EQ(seams.presenter->shown.size(), 1u); // only the save dialog
    EXPECT_EQ(seams.presenter->shown[0].kind, "chooseSaveFile");

    // The parent folder does not exist, so the file cannot be created, and a file that was not
    // written must not be opened.
    seams.presenter->setNextPath(seams.folders->root() + "/no such folder/Report.xls");
    EXPECT_TRUE(router.dispatch("mnuExportToExcel", {}));
    EXPECT_TRUE(open.opener->files.isEmpty());
}

// ------------------------------------------------------------ fact finder

class FactFinderTest : public AppCommandsTest
{
protected:
    QString docs() const { return QDir(qvGlobalFunctions::GetAppDataFolder()).filePath("Docs"); }
    QString current() const { return QDir(docs()).filePath(FactFinder::CurrentName); }
    // An unreadable file comes back as empty bytes, the same as an empty one. Comparing two reads
    // therefore needs a further check on the content, such as the "PK" test below.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Creates the parent folder first, since opening a file for writing does not. A failed ASSERT
    // leaves only this helper, and the calling test carries on.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(FactFinderTest, FirstUseCopiesTheShippedDocumentAndOpensAnEditableCopy)
{
    AppCommands commands({});
    EXPECT_TRUE(choose(commands, "mnuPrintFactFinder"));
    EXPECT_EQ(open.opener->files, QStringList(current()));
    EXPECT_EQ(read(current()), read(FactFinder::shippedDocument()));
    EXPECT_TRUE(read(current()).startsWith("PK")); // a zip: the .docx container
    // A copy can inherit read-only permissions from its source, which would keep the user from
    // saving changes.
    EXPECT_TRUE(QFile::permissions(current()) & QFileDevice::WriteOwner);
}

TEST_F(FactFinderTest, TheUsersEditedCopyIsOpenedAndNeverReplaced)
{
    write(current(), "edited by the adviser");
    FactFinder::openCopy();
    EXPECT_EQ(read(current()), "edited by the adviser");
    EXPECT_EQ(open.opener->files, QStringList(current()));
}

TEST_F(FactFinderTest, AnOlderCopyIsOfferedInTheDialogInsteadOfCopying)
{
    // Docs holds a document, but not under CurrentName, so openCopy asks through a dialog instead
    // of creating the current copy.
    const QString older = QDir(docs()).filePath("QuorvexTech Ambervale Fact Finder.doc");
    write(older, "old");
    seams.presenter->setNextPath(older);
    FactFinder::openCopy();
    EXPECT_FALSE(QFileInfo::exists(current()));
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Open Word Fact Finder Doc");
    EXPECT_EQ(open.opener->files, QStringList(older));
}

TEST_F(FactFinderTest, MissingShippedDocumentOffersTheEmptyFolderAndCancelIsQuiet)
{
    seams.presenter->setNextPath(QString());
    // The argument replaces the default source with a path that does not exist. Docs is still
    // created, the dialog is the one thing shown, and cancelling it neither opens nor reports
    // anything.
    FactFinder::openCopy(seams.folders->root() + "/not shipped.docx");
    EXPECT_TRUE(QFileInfo(docs()).isDir());
    EXPECT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_TRUE(open.opener->files.isEmpty());
    EXPECT_TRUE(seams.reporter->reports.empty());
}

// No application for the document is no error of the program: the user is
// told where the document is, nothing is reported, and the command ends.
TEST_F(FactFinderTest, ADocumentNoApplicationOpensIsNamedInAMessageAndNotReported)
{
    const QString older = QDir(docs()).filePath("QuorvexTech Ambervale Fact Finder.doc");
    AppCommands commands({});
    for (const bool chosen : { false, true }) {
        SCOPED_TRACE(chosen ? "chosen in the dialog" : "the current copy");
        // The first round leaves a current copy in Docs. If it stayed, the second round would open
        // that copy and never reach the dialog.
        QDir(docs()).removeRecursively();
        seams.presenter->shown.clear();
        open.opener->files.clear();
        // The fake opener still records the path it was given but answers that opening failed.
        open.opener->succeed = false;
        if (chosen) {
            write(older, "old");
            seams.presenter->setNextPath(older);
        }
        const QString document = chosen ? older : current();

        EXPECT_TRUE(choose(commands, "mnuPrintFactFinder"));

        EXPECT_EQ(open.opener->files, QStringList(document));
        ASSERT_FALSE(seams.presenter->shown.empty());
        // In the second round the file dialog is recorded before the alert, so the message to
        // check is the last entry, not the first.
        const auto& message = seams.presenter->shown.back();
        EXPECT_EQ(message.kind, "alert");
        EXPECT_EQ(message.text,
            "The fact finder is at \"" + QDir::toNativeSeparators(document)
                + "\", but no application could open it. Open it from there with a word processor.");
        EXPECT_TRUE(seams.reporter->reports.empty());
    }
}

} // namespace
