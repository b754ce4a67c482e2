#include "app/Application.h"
#include "app/ClientFileLoader.h"
#include "app/OpenDocument.h"
#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "support/ClientFileFixtures.h"
#include "support/StartupFakes.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

// A client file named on the command line opens into the main window after
// start-up; an open that fails leaves the plan on screen as it was and says why.

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::ClientFilePlan;
using testing_support::Columns;

Variant i(std::int64_t v)
{
    return Variant(v);
}

// Today is 15 June 2026: a client born 20 September 1961 is 64.
ClientFilePlan personPlan(const char* fullName, std::int64_t endAge, std::int64_t retAge, int birthMonth = 9)
{
    ClientFilePlan p;
    p.plan = { { "EndIllustrationAge", i(endAge) }, { "RetGoal", i(52000) } };
    p.client = { { "FirstName", Variant(QStringLiteral("Ada")) },
        { "ClientFullName", Variant(QString::fromLatin1(fullName)) },
        { "BirthYear", i(1961) },
        { "Birthmonth", i(birthMonth) },
        { "Birthday", i(20) },
        { "RetAge", i(retAge) },
        { "JobIncome", i(83000) } };
    p.notes = { QStringLiteral("Opened from the command line") };
    return p;
}

ClientFilePlan couplePlan()
{
    ClientFilePlan p = personPlan("  Ada Marsh ", 96, 67);
    p.spouse = { { "FirstName", Variant(QStringLiteral("Bo")) },
        { "BirthYear", i(1966) },
        { "Birthmonth", i(2) },
        { "Birthday", i(10) },
        { "RetAge", i(66) },
        { "JobIncome", i(47000) } };
    return p;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

std::int64_t integerOf(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    std::int64_t value = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

void resetData()
{
    Storm::DBConnection::Default.reset();
    Storm::DBObject::Factory.reset();
    Storm::DBObject::ClearCache();
    qv::resetGlobals();
}

class ClientFileLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetData();
        harness = std::make_unique<testing_support::StartupHarness>();
        harness->writeMasterFiles();
        AppMenus::installMenuBars();
        harness->application->collaborators().createMainWindow = &WorksheetFactory::createMainWindow;
        // The client window that follows an opened file is left as it opened.
        utility::setModalRunner([](QDialog&) {});
    }
    void TearDown() override
    {
        utility::setModalRunner(nullptr);
        harness.reset();
        frmWorksheet2011::setMenuBarSource(nullptr);
        resetData();
    }

    QString document(const QString& name) const
    {
        const QDir folder(harness->seams.folders->documents());
        folder.mkpath(QStringLiteral("."));
        return folder.absoluteFilePath(name);
    }

    // Start-up with the program's arguments, then the files they name, as the program's entry does.
    void startWith(const QStringList& arguments)
    {
        harness->application->collaborators().arguments = arguments;
        ASSERT_FALSE(harness->open());
        ASSERT_NE(window(), nullptr);
        ASSERT_TRUE(harness->seams.reporter->reports.empty());
        harness->seams.presenter->shown.clear();
        for (const QString& file : OpenDocument::filesFromArguments(arguments))
            results.push_back(harness->application->OpenDocument(file));
    }

    frmWorksheet2011* window() const { return dynamic_cast<frmWorksheet2011*>(harness->application->mainWindow()); }

    // What the plan on screen is made of, to compare before and after an open.
    struct Screen
    {
        std::shared_ptr<Storm::DBConnection> connection;
        std::shared_ptr<Plan> plan;
        std::shared_ptr<Client> client;
        std::shared_ptr<Client> spouse;
        std::shared_ptr<mainRec> aggregate;
        QString clientFile;
        QString title;
        QString jobIncome;
        QString spouseJobIncome;
        int tabs;
        bool showSpouse;
        bool operator==(const Screen&) const = default;
    };
    Screen screen() const
    {
        return { Storm::DBConnection::Default,
            qv::gPlan,
            qv::gClient,
            qv::gSpouse,
            qv::QVRec,
            qv::ClientFile,
            window()->windowTitle(),
            window()->txtJobIncome()->mUserEnteredValue,
            window()->txtJobIncome1()->mUserEnteredValue,
            window()->tTabStrip()->tabCount(),
            qv::ShowSpouse };
    }

    std::unique_ptr<testing_support::StartupHarness> harness;
    std::vector<bool> results;
};

} // namespace

TEST_F(ClientFileLoaderTest, APathOnTheCommandLineOpensThatFilesPlanInTheWindow)
{
    const QString path = document(QStringLiteral("Marsh.kx8"));
    testing_support::writeClientFile(path, couplePlan());
    const QByteArray stored = bytesOf(path);

    startWith({ QStringLiteral("-platform"), path });

    ASSERT_EQ(results, std::vector<bool>({ true }));
    frmWorksheet2011* w = window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ambervale 2026 - [Client: Ada Marsh] - Marsh.kx8"));
    EXPECT_EQ(qv::ClientFile, path);
    EXPECT_FALSE(qv::aNewFile);
    EXPECT_EQ(w->txtJobIncome()->mUserEnteredValue, QStringLiteral("83000"));
    EXPECT_EQ(w->txtJobIncome1()->mUserEnteredValue, QStringLiteral("47000"));
    EXPECT_EQ(w->txtRetIncome()->mUserEnteredValue, QStringLiteral("52000"));
    ASSERT_EQ(w->notesListTags().size(), 1u);
    EXPECT_EQ(w->notesListTags()[0]->Content(), QStringLiteral("Opened from the command line"));
    EXPECT_TRUE(qv::ShowSpouse);
    EXPECT_EQ(w->tTabStrip()->caption(1).trimmed(), QStringLiteral("Bo"));
    EXPECT_EQ(qv::QVRec->Age[0], 64);
    EXPECT_EQ(qv::QVRec->Age[1], 60);
    EXPECT_TRUE(w->txtAge()->isReadOnly());
    EXPECT_TRUE(w->txtAge1()->isReadOnly());
    EXPECT_FALSE(w->ContentsChanged());
    // The projection is of the opened plan.
    EXPECT_DOUBLE_EQ(w->cell(1, QStringLiteral("age0")), 64.0);
    EXPECT_DOUBLE_EQ(w->cell(1, QStringLiteral("age1")), 60.0);
    // The window's opening showed the items the shared bar hides until then.
    const auto item
        = [&](const char* name) { return menu::itemNamed<menu::MenuItem>(w->menuBarModel(), QLatin1String(name)); };
    EXPECT_TRUE(item("mnuPrintFactFinder")->Visible());
    EXPECT_TRUE(item("mnuPrintFactFinder")->Enabled());
    EXPECT_EQ(item("FileOpenRecent")->Icon(), QStringLiteral("blank16x16"));
    EXPECT_EQ(w->txtAgeLabel()->text(), QStringLiteral("Client Age"));
    // Opening writes nothing into the file: neither the defaults nor anything else.
    EXPECT_EQ(bytesOf(path), stored);
    EXPECT_TRUE(harness->seams.presenter->shown.empty());
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

// A file handed over before any main window exists: the window is made (and
// loads the defaults) first, so its start never saves the defaults into the file.
TEST_F(ClientFileLoaderTest, AFileHandedOverBeforeAnyWindowOpensIntoANewWindow)
{
    const QString path = document(QStringLiteral("Marsh.kx8"));
    testing_support::writeClientFile(path, couplePlan());
    const QByteArray stored = bytesOf(path);
    testing_support::StartupHarness::write(
        QDir(qv::GetAppDataFolder()).absoluteFilePath(QStringLiteral("Registry.ini")), "[Kex]\n");

    EXPECT_TRUE(harness->application->OpenDocument(path));

    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(harness->application->bInitialised);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Ambervale 2026 - [Client: Ada Marsh] - Marsh.kx8"));
    EXPECT_EQ(window()->txtJobIncome1()->mUserEnteredValue, QStringLiteral("47000"));
    EXPECT_EQ(bytesOf(path), stored);
    EXPECT_TRUE(QFileInfo::exists(qv::GetDefaultsFileSave()));
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

TEST_F(ClientFileLoaderTest, ABrokenFileLeavesTheDefaultsPlanAndSaysWhy)
{
    const QString path = document(QStringLiteral("Broken.kx8"));
    testing_support::StartupHarness::write(path, "This is a letter, not a client file.\n");

    harness->application->collaborators().arguments = { path };
    ASSERT_FALSE(harness->open());
    const Screen before = screen();
    harness->seams.presenter->shown.clear();
    EXPECT_FALSE(harness->application->OpenDocument(path));

    EXPECT_TRUE(screen() == before);
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    EXPECT_TRUE(Storm::DBConnection::Default->IsConnected());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Ambervale 2026"));
    ASSERT_EQ(harness->seams.presenter->shown.size(), 1u);
    EXPECT_EQ(harness->seams.presenter->shown[0].title, QStringLiteral("Error Opening File"));
    EXPECT_EQ(
        harness->seams.presenter->shown[0].text, QStringLiteral("File Open Failed: Could not connect to: Broken.kx8"));
    // The reason, from the data layer, without ending the program.
    ASSERT_EQ(harness->seams.reporter->reports.size(), 1u);
    EXPECT_TRUE(harness->seams.reporter->reports[0].message.contains(QStringLiteral("not a client data file")));
    EXPECT_FALSE(harness->seams.reporter->reports[0].quit);
    EXPECT_EQ(bytesOf(path), QByteArray("This is a letter, not a client file.\n"));
}

TEST_F(ClientFileLoaderTest, AFileThatConnectsButCannotBeLoadedPutsTheEarlierPlanBack)
{
    const QString couple = document(QStringLiteral("Marsh.kx8"));
    testing_support::writeClientFile(couple, couplePlan());
    const QString damaged = document(QStringLiteral("Damaged.kx8"));
    testing_support::writeClientFile(damaged, personPlan("Cy Lone", 93, 65));
    runSql(damaged, "DROP TABLE Client");

    startWith({ couple });
    ASSERT_EQ(results, std::vector<bool>({ true }));
    const Screen before = screen();
    window()->txtRetIncome()->SetValue(QStringLiteral("50500"));
    qv::gPlan->SetColumn(QStringLiteral("RetGoal"), Variant(std::int64_t { 50500 }));
    window()->setContentsChanged(true);

    const auto planRecord = [] {
        return Storm::DBObject::Create(
            QStringLiteral("Plan"), (*qv::gPlan)["ID"].toInt64(), Storm::DBConnection::Default);
    };
    const Storm::DBObjectPtr cachedPlan = planRecord();

    // Unsaved changes: the user declines saving them, and the open fails.
    harness->seams.presenter->setNextAnswer(platform::Answer::No);
    EXPECT_FALSE(harness->application->OpenDocument(damaged));

    EXPECT_TRUE(screen() == before);
    EXPECT_EQ(window()->txtRetIncome()->mUserEnteredValue, QStringLiteral("50500"));
    EXPECT_TRUE(window()->ContentsChanged());
    EXPECT_EQ(window()->tTabStrip()->caption(1).trimmed(), QStringLiteral("Bo"));
    EXPECT_DOUBLE_EQ(window()->cell(1, QStringLiteral("age1")), 60.0);
    const auto& shown = harness->seams.presenter->shown;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, QStringLiteral("Error Opening File"));
    EXPECT_TRUE(shown.back().text.startsWith(QStringLiteral("File Open Failed: Damaged.kx8\n\n")));
    EXPECT_TRUE(shown.back().text.contains(QStringLiteral("LoadPlans errNum: <0>")));
    EXPECT_TRUE(shown.back().text.contains(QStringLiteral("no table named 'Client'")));
    for (const auto& message : shown)
        EXPECT_FALSE(message.text.contains(QStringLiteral("access")))
            << "a missing table is no matter of access rights";
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
    // The shared records answer with the earlier plan's, not the damaged file's.
    EXPECT_EQ(planRecord(), cachedPlan);

    // The earlier plan is still the one a save writes, into its own file.
    EXPECT_TRUE(harness->application->collaborators().clientFileLoader->saveChanges());
    EXPECT_EQ(integerOf(couple, "SELECT RetGoal FROM Plan"), 50500);
    EXPECT_EQ(integerOf(damaged, "SELECT count(*) FROM sqlite_master WHERE name = 'Client'"), 0);
}

TEST_F(ClientFileLoaderTest, TheClientsRetirementAgeIsBoundedAndTheRetiredModeSetAtOpen)
{
    const struct
    {
        const char* file;
        std::int64_t endAge;
        std::int64_t retAge;
        int birthMonth;
        std::int64_t expectedRetAge;
        std::int64_t alreadyRetired;
    } cases[] = {
        { "End90.kx8", 90, 95, 9, 89, 0 }, // one year before the end of the illustration
        { "End150.kx8", 150, 120, 9, 99, 0 }, // never above 99
        { "End100.kx8", 100, 65, 9, 65, 0 }, // in range: kept
        { "Retired.kx8", 95, 65, 1, 65, 1 }, // aged 65 with a retirement age of 65
    };
    QStringList files;
    for (const auto& c : cases) {
        files << document(QLatin1String(c.file));
        testing_support::writeClientFile(files.back(), personPlan("Ada Marsh", c.endAge, c.retAge, c.birthMonth));
    }
    startWith({});
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        ASSERT_TRUE(harness->application->OpenDocument(files[static_cast<int>(k)])) << c.file;
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64(), c.expectedRetAge) << c.file;
        EXPECT_EQ(window()->txtRetAge()->mUserEnteredValue.toLongLong(), c.expectedRetAge) << c.file;
        EXPECT_EQ(window()->AlreadyRetired, c.alreadyRetired) << c.file;
        EXPECT_FALSE(qv::ShowSpouse) << c.file;
        EXPECT_FALSE(window()->ContentsChanged()) << c.file;
    }
}

// A stored value the projection cannot hold: the file still opens so that the
// value can be corrected, and the message names it by its captions.
TEST_F(ClientFileLoaderTest, AFileWithAValueOutOfRangeOpensAndNamesTheValue)
{
    const QString path = document(QStringLiteral("Poison.kx8"));
    testing_support::writeClientFile(path, couplePlan());
    runSql(path,
        "UPDATE Client SET TaxDeferredQ_Return = 1e308, TaxDeferredQ_BalanceStart = 100000 WHERE FirstName = 'Ada'");
    startWith({});

    EXPECT_TRUE(harness->application->OpenDocument(path));

    EXPECT_EQ(qv::ClientFile, path);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Ambervale 2026 - [Client: Ada Marsh] - Poison.kx8"));
    const auto& shown = harness->seams.presenter->shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Value Out of Range"));
    EXPECT_TRUE(
        shown[0].text.contains(QStringLiteral("\"Pre-Retire Return\" (Client, Tax-Deferred Investments, Qualified)")));
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
    EXPECT_FALSE(harness->application->quitting());
}

// The same value in the defaults file: start-up shows the main window with the
// message naming the value, and the program goes on.
TEST_F(ClientFileLoaderTest, AValueOutOfRangeInTheDefaultsStillShowsTheMainWindow)
{
    testing_support::writeClientFile(qv::GetDefaultsFileSave(), personPlan("Ada Marsh", 95, 67));
    runSql(
        qv::GetDefaultsFileSave(), "UPDATE Client SET TaxDeferredQ_Return = 1e308, TaxDeferredQ_BalanceStart = 100000");
    resetData();

    EXPECT_FALSE(harness->open());

    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(harness->application->quitting());
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
    EXPECT_TRUE(
        harness->shownContains(QStringLiteral("\"Pre-Retire Return\" (Client, Tax-Deferred Investments, Qualified)")));
}

TEST(ClientFileTitle, TheTitleNamesTheClientAndTheFileUnlessPlainTitlesWereAsked)
{
    EXPECT_EQ(WorksheetClientFileLoader::windowTitleFor(QStringLiteral("  Ada Marsh "), QStringLiteral("a.kx8"), false),
        QStringLiteral("Ambervale 2026 - [Client: Ada Marsh] - a.kx8"));
    EXPECT_EQ(WorksheetClientFileLoader::windowTitleFor(QString(), QStringLiteral("b.KX8"), false),
        QStringLiteral("Ambervale 2026 - [Client: ] - b.KX8"));
    EXPECT_EQ(WorksheetClientFileLoader::windowTitleFor(QStringLiteral("Ada"), QStringLiteral("a.kx8"), true),
        QStringLiteral("Ambervale"));
}
