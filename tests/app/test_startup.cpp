/*
 * Drives start-up through a StartupHarness, whose fakes count windows and prompts and hold the
 * messages shown, and checks how each start ends. A table of scenarios covers the different
 * endings; the later tests look closely at single effects such as copied files, saved views or a
 * quit part-way. Files and fake inputs must be in place before open() is called, since it runs the
 * whole sequence. Its result is empty when start-up carried on without quitting, and otherwise
 * holds the exit code. Results are read from the harness and from global state such as app() and
 * the shared menu bar.
 */
#include "app/Application.h"
#include "app/menus/AppMenus.h"
#include "data/settings/App.h"
#include "net/ReportSenders.h"
#include "net/SubmissionResultJSONClass.h"
#include "support/StartupFakes.h"
#include "ui/common/grid/CustomViewItem.h"
#include "ui/common/menu/MenuTable.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFileInfo>

using testing_support::StartupHarness;

namespace {

// Selects what the master folder lacks. The three single-file values start from a full set and
// take one file away, so the outcome can be put down to that file alone.
enum class Master
{
    AllFiles,
    NoPlan,
    NoRegistry,
    NoDodu,
    NoFolder,
};

// Inputs and expected results of one start. The defaults describe a fresh account that reaches the
// main window, so a scenario sets only what differs from that.
struct Scenario
{
    const char* name;
    Master master = Master::AllFiles;
    // Holds no THEME, which is why one theme choice is the default expectation below.
    QByteArray registry = "[Kex]\n";
    QStringList arguments;
    bool control = false;
    bool shift = false;
    bool passwordAccepted = true;

    // Expectations.
    std::optional<int> exitCode;
    int mainWindows = 1;
    int themeChoices = 1;
    int passwordPrompts = 0;
    int diagnostics = 0;
    bool simpleTitle = false;
    // Fragments that must occur among the shown messages. Further messages do not fail the test.
    QStringList messages;
};

// Must run before open(), which takes the files it supplies from this folder.
void prepareMaster(StartupHarness& h, const Scenario& s)
{
    // Leaves before any file is written, so that the folder stays missing.
    if (s.master == Master::NoFolder) {
        QDir(h.master()).removeRecursively();
        return;
    }
    h.writeMasterFiles(s.registry);
    const char* removed = s.master == Master::NoPlan ? "Plan.ini"
        : s.master == Master::NoRegistry             ? "Registry.ini"
        : s.master == Master::NoDodu                 ? "Dodu.ini"
                                                     : nullptr;
    // The pointer is null for AllFiles, and then the full set stays.
    if (removed)
        QFile::remove(h.master() + "/" + removed);
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> list;
    Scenario s;

    // Assigning {} brings back every default, so nothing set for one scenario leaks into the next.
    // The list holds copies, which makes reusing s harmless.
    s = {};
    s.name = "fresh account, no theme stored: files supplied, theme chosen, main window";
    list.push_back(s);

    s = {};
    s.name = "theme stored: no first-run choice";
    s.registry = "[Kex]\nTHEME = Metal\n";
    s.themeChoices = 0;
    list.push_back(s);

    s = {};
    s.name = "Plan.ini cannot be supplied: two messages, the program ends";
    s.master = Master::NoPlan;
    s.exitCode = 1;
    s.mainWindows = 0;
    s.themeChoices = 0;
    s.messages = { "Plan.ini Not Found",
        "Plan.ini File does not exist!",
        "There is no Application Data folder or Plan.ini file on this computer." };
    list.push_back(s);

    s = {};
    s.name = "Registry.ini cannot be supplied: the store's message, the program ends";
    s.master = Master::NoRegistry;
    s.exitCode = 1;
    s.mainWindows = 0;
    s.themeChoices = 0;
    s.messages = { "Registry.ini Not Found", "Registry.ini File does not exist at" };
    list.push_back(s);

    s = {};
    s.name = "Dodu.ini cannot be supplied: no provisioning message, its load fails, the program ends";
    s.master = Master::NoDodu;
    s.exitCode = 1;
    s.mainWindows = 0;
    s.themeChoices = 0;
    // Unlike the other two files, this one is noticed when it is loaded, not when it is supplied,
    // so just the load error is listed.
    s.messages = { "Error opening one of the .INI files" };
    list.push_back(s);

    s = {};
    s.name = "no master folder at all: said, and the program ends";
    s.master = Master::NoFolder;
    s.exitCode = 1;
    s.mainWindows = 0;
    s.themeChoices = 0;
    s.messages = { " Not Found. Contact " };
    list.push_back(s);

    s = {};
    s.name = "password set, prompt cancelled: quit before the main window";
    // A theme is stored here so that the theme choice plays no part and only the password decides
    // the ending.
    s.registry = "[Kex]\nTHEME = classic\nPW = Secret\n";
    s.passwordAccepted = false;
    // Cancelling is an ordinary quit with code 0, whereas a missing settings file ends with 1.
    s.exitCode = 0;
    s.mainWindows = 0;
    s.themeChoices = 0;
    s.passwordPrompts = 1;
    list.push_back(s);

    s = {};
    s.name = "password set and typed: main window";
    s.registry = "[Kex]\nTHEME = classic\nPW = Secret\n";
    s.themeChoices = 0;
    s.passwordPrompts = 1;
    list.push_back(s);

    s = {};
    s.name = "Diagnostics command line: the window, then quit; nothing read";
    // The word comes second and in capitals: neither an argument before it nor its case may
    // prevent the match.
    s.arguments = { "-psn_0", "DIAGNOSTICS" };
    s.exitCode = 0;
    s.mainWindows = 0;
    s.themeChoices = 0;
    s.diagnostics = 1;
    list.push_back(s);

    s = {};
    s.name = "a command line ending in \"Diagnostic\" starts normally";
    // The final s is missing, so this must not count as the diagnostics word.
    s.arguments = { "Diagnostic" };
    list.push_back(s);

    s = {};
    s.name = "Control and Shift held: plain titles";
    s.control = true;
    s.shift = true;
    s.simpleTitle = true;
    list.push_back(s);

    s = {};
    s.name = "Control alone: ordinary titles";
    s.control = true;
    list.push_back(s);

    s = {};
    s.name = "Shift alone: ordinary titles";
    s.shift = true;
    list.push_back(s);
    return list;
}

// Each scenario gets its own harness, so counters and folders start afresh. The trace adds the
// scenario's name to any failure, as all of them share these checks.
TEST(StartupSequence, Scenarios)
{
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        StartupHarness h;
        prepareMaster(h, s);
        h.application->collaborators().arguments = s.arguments;
        h.net.keyboard->control = s.control;
        h.net.keyboard->shift = s.shift;
        h.passwordAccepted = s.passwordAccepted;

        const std::optional<int> ended = h.open();

        // Compares two optionals: an empty one equals only another empty one, so a quit with code
        // 0 is not mistaken for a start that carried on.
        EXPECT_EQ(ended, s.exitCode);
        EXPECT_EQ(h.mainWindowsCreated, s.mainWindows);
        EXPECT_EQ(h.themeChoicesShown, s.themeChoices);
        EXPECT_EQ(h.passwordPrompts, s.passwordPrompts);
        EXPECT_EQ(h.diagnosticsShown, s.diagnostics);
        EXPECT_EQ(app().UseSimpleTitle, s.simpleTitle);
        for (const QString& message : s.messages) {
            EXPECT_TRUE(h.shownContains(message)) << message.toStdString();
        }
        if (s.mainWindows == 1) {
            // The window is dereferenced next, so a null pointer has to stop the test here.
            ASSERT_NE(h.application->mainWindow(), nullptr);
            EXPECT_EQ(h.application->mainWindow()->windowTitle(),
                s.simpleTitle ? QStringLiteral("Ambervale") : QStringLiteral("Ambervale 2026"));
            EXPECT_TRUE(app().PlanIni);
            EXPECT_TRUE(app().DoduIni);
            EXPECT_FALSE(h.application->quitting());
        }
        // Nothing was reported as an unexpected error.
        EXPECT_TRUE(h.seams.reporter->reports.empty());
        // Diagnostics ends before the settings files are supplied, so the data folder must have no
        // Plan.ini.
        if (s.diagnostics) {
            EXPECT_FALSE(QFileInfo::exists(h.dataFolder() + "/Plan.ini"));
        }
    }
}

TEST(StartupSequence, FreshAccountIsProvisionedAndReadWithoutWritingSettings)
{
    // The selected view is compared with an item of this bar further down, so the bars must exist
    // first.
    AppMenus::installMenuBars();
    StartupHarness h;
    h.writeMasterFiles("[Kex]\nTHEME = metal\nCALC_ASSETS_ON_OPEN = yes\n");
    // Tests whether the optional holds a value, so any exit code fails here, even 0.
    ASSERT_FALSE(h.open());
    for (const char* name : { "Plan.ini", "Dodu.ini", "Registry.ini" }) {
        // Comparing the full contents shows both that the files were copied and that start-up did
        // not write settings back into the copies.
        EXPECT_EQ(StartupHarness::read(h.dataFolder() + "/" + name), StartupHarness::read(h.master() + "/" + name))
            << name;
    }
    EXPECT_EQ(app().CurrentTheme(), "metal");
    EXPECT_TRUE(app().CalcAssetsOnOpen);
    EXPECT_EQ(app().prtIncludeCover, 1);
    EXPECT_EQ(app().iniDisclaimerTitle, "IMPORTANT DISCLAIMERS");
    EXPECT_TRUE(QFileInfo(h.seams.folders->documents() + "/Quorvex Technologies/Larkspur/Client Files").isDir());
    EXPECT_EQ(customViewsState().SelectedViewMenu,
        menu::menuBarNamed("frmWorkSheet2011MenuBar")->find("ViewShowStandardSpreadsheet"));
    // The quit timer exists after start-up but must not be running yet.
    ASSERT_NE(h.application->quitTimer(), nullptr);
    EXPECT_FALSE(h.application->quitTimer()->isActive());
}

TEST(StartupSequence, ExistingSettingsFilesAreNeverOverwritten)
{
    StartupHarness h;
    h.writeMasterFiles();
    // Goes into the data folder, not the master folder, so start-up finds Plan.ini already there.
    // The value 7 differs from the fallback of 12, which proves that this file was the one read.
    StartupHarness::write(h.dataFolder() + "/Plan.ini", "[401zUvuv]\nMaxReturn = 7\n");
    ASSERT_FALSE(h.open());
    EXPECT_EQ(StartupHarness::read(h.dataFolder() + "/Plan.ini"), "[401zUvuv]\nMaxReturn = 7\n");
    EXPECT_EQ(app().iniMaxReturn, 7);
}

TEST(StartupSequence, SuppliedSettingsFilesAreTheirOwnersOnly)
{
    StartupHarness h;
    h.writeMasterFiles();
    // The master copies are readable by everyone and writable by no one. Copies that kept these
    // permissions would fail the check below, which wants read and write for the owner alone.
    for (const char* name : { "Dodu.ini", "Plan.ini", "Registry.ini" })
        QFile::setPermissions(
            h.master() + "/" + name, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_FALSE(h.open());
    // Qt reports the current user's rights in separate User bits beside the Owner bits. They are
    // masked out so that only owner, group and other rights are compared.
    const auto mask = ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    for (const char* name : { "Dodu.ini", "Plan.ini", "Registry.ini" })
        EXPECT_EQ(
            QFile::permissions(h.dataFolder() + "/" + name) & mask, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << name;
}

TEST(StartupSequence, MasterCopyFoundUnderUpperOrLowerCaseName)
{
    for (const char* stored : { "PLAN.INI", "plan.ini" }) {
        SCOPED_TRACE(stored);
        StartupHarness h;
        StartupHarness::write(h.master() + "/" + stored, "[401zUvuv]\n");
        const QString target = h.dataFolder() + "/Plan.ini";
        // open() is not called in this test, so the target folder has to be made by hand.
        QDir().mkpath(h.dataFolder());
        h.application->CheckAndCopyINIFiles(target, true);
        EXPECT_TRUE(QFileInfo::exists(target));
        // Finding the file under another spelling counts as success, so no message may appear.
        EXPECT_TRUE(h.seams.presenter->shown.empty());
    }
}

TEST(StartupSequence, UnexpectedFailureIsReportedFatally)
{
    StartupHarness h;
    h.writeMasterFiles();
    // A file where the Client Files folder belongs stops start-up.
    StartupHarness::write(h.seams.folders->documents() + "/Quorvex Technologies/Larkspur/Client Files", "x");
    // Registry.ini is put in the data folder directly, so this start uses the given
    // DEFAULTSAVEPATH and not a supplied copy.
    QDir().mkpath(h.dataFolder());
    StartupHarness::write(h.dataFolder() + "/Registry.ini",
        "[Kex]\nDEFAULTSAVEPATH = " + (h.seams.folders->root() + "/elsewhere").toUtf8() + "\n");
    const auto ended = h.open();
    ASSERT_TRUE(ended);
    EXPECT_EQ(*ended, 1);
    ASSERT_EQ(h.seams.reporter->reports.size(), 1u);
    EXPECT_TRUE(h.seams.reporter->reports[0].quit);
    // Only the end of the message is compared, which leaves the text before it free to change.
    EXPECT_TRUE(h.seams.reporter->reports[0].message.endsWith(
        "Creating Documents-Quorvex Technologies-Larkspur-Client Files Folder"));
    EXPECT_EQ(h.mainWindowsCreated, 0);
}

TEST(StartupSequence, QuitRequestedDuringStartupStopsIt)
{
    StartupHarness h;
    h.writeMasterFiles();
    // The quit is requested from inside the theme choice, so start-up is already under way when it
    // arrives.
    h.application->collaborators().chooseFirstTheme = [&h] { h.application->requestQuit(0); };
    const auto ended = h.open();
    ASSERT_TRUE(ended);
    EXPECT_EQ(*ended, 0);
    EXPECT_EQ(h.passwordPrompts, 0);
    EXPECT_EQ(h.mainWindowsCreated, 0);
    // The event loop must be told to exit exactly once, with the requested code.
    EXPECT_EQ(h.loopExits, std::vector<int> { 0 });
}

TEST(StartupSequence, HeldServerMessageForOpenIsShown)
{
    StartupHarness h;
    h.writeMasterFiles("[Kex]\nTHEME = classic\n");
    // The result must be held before open(). It has one entry for closing and two for opening, and
    // only the first of the opening ones may be shown.
    net::setLatestSubmissionResult(net::SubmissionResultJSONClass::fromJSON(net::JsonValue::parse(
        R"({"web":[{"when":"close","url":"c"},{"when":"open","url":"first"},{"when":"OPEN","url":"second"}]})")));
    ASSERT_FALSE(h.open());
    ASSERT_EQ(h.webShown.size(), 1u);
    EXPECT_EQ(h.webShown[0]->url, "first");
}

// The shared bar's submenu of saved views as the bar builds it, and no views.
void clearSavedViews()
{
    AppMenus::installMenuBars();
    const menu::MenuItemPtr submenu = menu::menuBarNamed("frmWorkSheet2011MenuBar")->find("ViewCustonSpreadsheetViews");
    // Removing index 2 moves the later items down, so the index stays the same until only the
    // first two entries are left.
    while (submenu->Count() > 2)
        submenu->Remove(2);
    resetCustomViewsState();
}

TEST(StartupSequence, MalformedSavedViewsAreReportedAndStartupGoesOn)
{
    clearSavedViews();
    StartupHarness h;
    h.writeMasterFiles();
    // Replaces the Plan.ini from writeMasterFiles(), so it must come after that call. The value is
    // valid JSON, but Items is a number and not a list.
    StartupHarness::write(
        h.master() + "/Plan.ini", "[401zUvuv]\nCustomColumnViews = {\"Items\": 3}\n\n[Printing]\nprtIncludeRMDs = Y\n");
    ASSERT_FALSE(h.open());
    // Said once in a message; the stored value stays as it is.
    EXPECT_TRUE(h.seams.reporter->reports.empty());
    EXPECT_EQ(std::count_if(h.seams.presenter->shown.begin(),
                  h.seams.presenter->shown.end(),
                  [](const auto& shown) { return shown.title == "Custom Spreadsheet Views"; }),
        1);
    EXPECT_TRUE(customViewsState().CustomViewItems.empty());
    EXPECT_EQ(app().PlanIni->Section("401zUvuv")->Attribute("CustomColumnViews")->Value.toString().trimmed(),
        "{\"Items\": 3}");
    // This key stands after the malformed value, so reading it shows that the remaining settings
    // were still processed.
    EXPECT_EQ(app().prtIncludeRMDs, 1);
    EXPECT_EQ(h.mainWindowsCreated, 1);
}

TEST(StartupSequence, SavedViewsAreReadIntoTheViewMenu)
{
    clearSavedViews();
    StartupHarness h;
    h.writeMasterFiles();
    StartupHarness::write(h.master() + "/Plan.ini",
        "[401zUvuv]\nCustomColumnViews = {\"Items\":[{\"Title\":\"Mine\",\"Columns\":[\"age0\",\"salary0\"]},"
        "{\"Title\":\"Empty\",\"Columns\":[]}]}\n");
    ASSERT_FALSE(h.open());
    const auto& views = customViewsState().CustomViewItems;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->Text(), "Mine");
    EXPECT_EQ(views[0]->Columns, QStringList({ "age0", "salary0" }));
    EXPECT_TRUE(views[1]->Columns.isEmpty());
    // Installed once in the submenu, after "Edit Custom Views" and its separator, with Cmd+1 and Cmd+2.
    const menu::MenuItemPtr submenu = menu::menuBarNamed("frmWorkSheet2011MenuBar")->find("ViewCustonSpreadsheetViews");
    // Two fixed entries plus two views make four; a second installation would give more.
    ASSERT_EQ(submenu->Count(), 4);
    EXPECT_EQ(submenu->Item(2), views[0]);
    EXPECT_EQ(submenu->Item(3), views[1]);
    EXPECT_EQ(views[0]->Shortcut(), "Cmd+1");
    EXPECT_EQ(views[1]->Shortcut(), "Cmd+2");
    // The bar is shared with other tests, so the views added here are taken out again.
    clearSavedViews();
}

// The service settings are global too, and start-up must fill them from the [Service] section.
TEST(StartupSequence, ServiceHostAndKeyComeFromPlanIni)
{
    StartupHarness h;
    h.writeMasterFiles();
    StartupHarness::write(
        h.master() + "/Plan.ini", "[401zUvuv]\n\n[Service]\nHost = reports.example.com\nAPIKEY = abc\n");
    ASSERT_FALSE(h.open());
    EXPECT_EQ(net::serviceSettings().host, "reports.example.com");
    EXPECT_EQ(net::serviceSettings().apiKey, "abc");
}

} // namespace
