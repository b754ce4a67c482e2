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
#include "ui/worksheet/frmWorksheet2011.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <limits>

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
    }
    void TearDown() override
    {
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

namespace {

// Every row of every table of the database file but the notes (which a save
// writes from the notes list), as text by column, the tables in the order of
// their names: what a plan file holds, whatever the pages it is laid out in,
// but the date a save stamps it with.
QStringList rowsOf(const QString& path)
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    QStringList tables;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'UserNote' ORDER BY name",
        -1,
        &statement,
        nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    for (const QString& table : tables) {
        const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (qstrcmp(sqlite3_column_name(statement, c), "DateUpdated") == 0)
                    continue;
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row << QStringLiteral("%1=%2:%3")
                           .arg(QString::fromUtf8(sqlite3_column_name(statement, c)))
                           .arg(sqlite3_column_type(statement, c))
                           .arg(text ? QString::fromUtf8(text) : QString());
            }
            rows << table + QLatin1Char(' ') + row.join(QLatin1Char(' '));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// A person born on 1 January of the year (today is 15 June 2026).
Columns bornOn1January(const char* name, std::int64_t year, std::int64_t retAge)
{
    return { { "FirstName", Variant(QString::fromLatin1(name)) },
        { "BirthYear", i(year) },
        { "Birthmonth", i(1) },
        { "Birthday", i(1) },
        { "RetAge", i(retAge) },
        { "JobIncome", i(50000) } };
}

} // namespace

// Plans as files hold them, opened, projected and saved: each runs on the end
// and retirement ages the loading and the projection repair it to (a
// retirement age past raised to the age but held below the end, the client's
// held below the end and at most 99 at opening, an end below the client's
// age run to 100, one equal to the age kept), the rows of the years until the
// younger person reaches the end. The bounds raise the end only where the
// younger person's age has no year before it (a client past 100 beyond the
// end), and tell only that. The projection's own check of the client's age
// against a retirement age the repairs left below it says so in its box,
// once: the field, the plan and the saved file then hold the age, and a save
// keeps it; a spouse's retirement age stays as the load left it. A plan they
// leave as it is saves as it was. An end no plan can hold, the lowest or the
// highest whole number a file can store, is repaired as any other.
TEST_F(ClientFileLoaderTest, APlanOpensProjectsAndSavesWithTheAgesItsRepairsGiveIt)
{
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    const struct
    {
        const char* file;
        std::int64_t end;
        std::pair<std::int64_t, std::int64_t> client; // year of birth, retirement age
        std::pair<std::int64_t, std::int64_t> spouse; // none: 0
        std::int64_t runsTo;
        std::int64_t clientRetAge; // as the plan holds it
        std::int64_t shownRetAge; // as the field shows it, and a save stores it
        std::int64_t spouseRetAge;
        std::int64_t years; // the projection's rows
        const char* told; // the line of the box of the bounds; none: no such box
        bool ageChecked; // the projection's check of the age said so
        bool ageCheckedAgain; // and says so again once the saved file is opened again
        const char* why = nullptr; // the box's cause, where it is not the client's age
    } cases[] = {
        // 86 with an end of 85: to 100, fifteen years, retired at 86.
        { "Below.kx8", 85, { 1940, 70 }, {}, 100, 86, 86, 0, 15, nullptr, true, false },
        // An end equal to the age: one year; the opening holds the
        // retirement age below the end again, and the check raises it again.
        { "Equal.kx8", 86, { 1940, 70 }, {}, 86, 86, 86, 0, 1, nullptr, true, true },
        { "Above.kx8", 95, { 1961, 67 }, {}, 95, 67, 67, 0, 31, nullptr, false, false },
        { "Age99.kx8", 85, { 1927, 70 }, {}, 100, 99, 99, 0, 2, nullptr, true, false },
        // 100 beyond the end: the end of 100 gives the age its year. A load
        // holds every retirement age at 99 at most, which the check raises to
        // an age of 100 or more at every opening.
        { "Age100.kx8", 85, { 1926, 70 }, {}, 100, 100, 100, 0, 1, nullptr, true, true },
        { "Age101.kx8", 85, { 1925, 70 }, {}, 102, 101, 101, 0, 2, "End Illustration at Age: 85, now 102", true, true },
        { "Age110.kx8", 85, { 1916, 70 }, {}, 111, 110, 110, 0, 2, "End Illustration at Age: 85, now 111", true, true },
        { "Age100Within.kx8", 105, { 1926, 70 }, {}, 105, 100, 100, 0, 6, nullptr, true, true },
        // A couple: the client at work and the spouse (90) past the end, and
        // the other way round.
        { "CoupleAbove.kx8", 95, { 1961, 67 }, { 1966, 66 }, 95, 67, 67, 66, 36, nullptr, false, false },
        { "SpousePast.kx8", 85, { 1961, 67 }, { 1936, 70 }, 85, 67, 67, 84, 21, nullptr, false, false },
        { "ClientPast.kx8", 85, { 1940, 70 }, { 1966, 66 }, 100, 86, 86, 66, 41, nullptr, true, false },
        // The lowest end: to 100; the retirement age the loading moved to
        // the year before that end is the client's age after the check.
        { "Lowest.kx8", lowest, { 1961, 60 }, {}, 100, 65, 65, 0, 36, nullptr, true, false },
        { "Highest.kx8",
            highest,
            { 1961, 67 },
            {},
            117,
            67,
            67,
            0,
            53,
            "End Illustration at Age: 9223372036854775807, now 117",
            false,
            false,
            "an End Illustration at Age above 117, the age of the oldest living person" },
    };
    QStringList files;
    for (const auto& c : cases) {
        ClientFilePlan plan;
        plan.plan = { { "EndIllustrationAge", i(c.end) }, { "RetGoal", i(52000) } };
        plan.client = bornOn1January("Ada", c.client.first, c.client.second);
        plan.client.push_back({ "ClientFullName", Variant(QStringLiteral("Ada Marsh")) });
        if (c.spouse.first)
            plan.spouse = bornOn1January("Bo", c.spouse.first, c.spouse.second);
        files << document(QLatin1String(c.file));
        testing_support::writeClientFile(files.back(), plan);
    }
    startWith({});
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.file);
        const QString path = files[static_cast<int>(k)];
        const QStringList stored = rowsOf(path);
        harness->seams.presenter->shown.clear();
        ASSERT_TRUE(harness->application->OpenDocument(path));
        frmWorksheet2011* w = window();
        EXPECT_EQ(qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64(), c.runsTo);
        EXPECT_EQ(w->txtEndIllustrationAge()->mUserEnteredValue.toLongLong(), c.runsTo);
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64(), c.clientRetAge);
        EXPECT_EQ(w->txtRetAge()->mUserEnteredValue.toLongLong(), c.shownRetAge);
        if (c.spouse.first) {
            ASSERT_NE(qv::gSpouse, nullptr);
            EXPECT_EQ(qv::gSpouse->GetColumn(QStringLiteral("RetAge")).toInt64(), c.spouseRetAge);
        }
        // The rows of the years from this one to the end, and none beyond.
        EXPECT_DOUBLE_EQ(w->cell(1, QStringLiteral("year")), 2026.0);
        EXPECT_DOUBLE_EQ(w->cell(c.years, QStringLiteral("year")), static_cast<double>(2025 + c.years));
        EXPECT_DOUBLE_EQ(w->cell(c.years + 1, QStringLiteral("year")), 0.0);
        // The birth years are the file's.
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("BirthYear")).toInt64(), c.client.first);
        QStringList boxes;
        for (const auto& box : harness->seams.presenter->shown)
            boxes << box.title + QStringLiteral(": ") + box.text;
        const QString ageCheck = QStringLiteral("Age: Age cannot be greater than Retirement Age.");
        QStringList expected;
        if (c.told)
            expected << QStringLiteral("Ages Changed: The plan in \"%1\" holds %2, and these figures have been "
                                       "changed so that the program can project it:\n\n%3\n\nCheck the birth "
                                       "dates in Client Information and the ages on the main window, then save the "
                                       "plan to keep the change.")
                            .arg(QLatin1String(c.file),
                                c.why ? QString::fromLatin1(c.why)
                                      : QStringLiteral("an End Illustration at Age that leaves the Client's Current "
                                                       "Age of %1 no year to project")
                                            .arg(2026 - c.client.first),
                                QLatin1String(c.told));
        if (c.ageChecked)
            expected << ageCheck;
        EXPECT_EQ(boxes, expected);
        EXPECT_TRUE(harness->seams.reporter->reports.empty());

        // Saved, the file holds the ages the plan ran on; one whose ages
        // nothing changed holds what it held.
        ASSERT_TRUE(harness->application->collaborators().clientFileLoader->saveChanges());
        EXPECT_EQ(integerOf(path, "SELECT EndIllustrationAge FROM Plan"), c.runsTo);
        EXPECT_EQ(integerOf(path, "SELECT RetAge FROM Client WHERE ClientID = 0"), c.shownRetAge);
        EXPECT_EQ(integerOf(path, "SELECT BirthYear FROM Client WHERE ClientID = 0"), c.client.first);
        // No pay moves as the projection starts.
        EXPECT_EQ(integerOf(path, "SELECT JobIncome FROM Client WHERE ClientID = 0"), 50000);
        if (c.spouse.first) {
            EXPECT_EQ(integerOf(path, "SELECT JobIncome FROM Client WHERE ClientID = 1"), 50000);
            EXPECT_EQ(integerOf(path, "SELECT RetAge FROM Client WHERE ClientID = 1"), c.spouseRetAge);
            EXPECT_EQ(integerOf(path, "SELECT BirthYear FROM Client WHERE ClientID = 1"), c.spouse.first);
        }
        if (c.runsTo == c.end && c.shownRetAge == c.client.second
            && (!c.spouse.first || c.spouseRetAge == c.spouse.second)) {
            EXPECT_EQ(rowsOf(path).join(QLatin1Char('\n')).toStdString(), stored.join(QLatin1Char('\n')).toStdString());
        }
        // Opened again, the plan runs on the same ages, and the bounds have
        // nothing to tell.
        harness->seams.presenter->shown.clear();
        ASSERT_TRUE(harness->application->OpenDocument(path));
        boxes.clear();
        for (const auto& box : harness->seams.presenter->shown)
            boxes << box.title + QStringLiteral(": ") + box.text;
        EXPECT_EQ(boxes, c.ageCheckedAgain ? QStringList { ageCheck } : QStringList {});
        EXPECT_EQ(qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64(), c.runsTo);
        EXPECT_EQ(w->txtRetAge()->mUserEnteredValue.toLongLong(), c.shownRetAge);
    }
}

// A file holding an end no plan can (the lowest or the highest whole number a
// file can store, or one below 0), handed over at the start and opened by
// File > Open: each opens, runs and saves on the end the repairs give it, an
// end below the client's age run to 100 and one beyond the oldest living
// person held at 117, with no error. The retirement ages the opening holds
// below an end below 0 are 0 at the lowest: the spouse's stays there, and the
// client's the projection's check raises to the age, in its box.
TEST_F(ClientFileLoaderTest, AnEndNoPlanCanHoldOpensAtTheStartAndByFileOpenRepaired)
{
    const struct
    {
        const char* file;
        std::int64_t end;
        std::int64_t runsTo;
        std::int64_t clientRetAge, spouseRetAge;
    } cases[] = {
        { "Lowest.kx8", std::numeric_limits<std::int64_t>::min(), 100, 64, 0 },
        { "AboveLowest.kx8", std::numeric_limits<std::int64_t>::min() + 1, 100, 64, 0 },
        { "BelowZero.kx8", -1, 100, 64, 0 },
        { "Highest.kx8", std::numeric_limits<std::int64_t>::max(), 117, 67, 60 },
    };
    QStringList files;
    for (const auto& c : cases) {
        // Ada (64) at work until 67, Bo (60) past his retirement age.
        ClientFilePlan plan = couplePlan();
        plan.plan = { { "EndIllustrationAge", i(c.end) }, { "RetGoal", i(52000) } };
        plan.spouse.push_back({ "RetAge", i(58) });
        files << document(QLatin1String(c.file));
        testing_support::writeClientFile(files.back(), plan);
    }
    startWith({ files.front() });
    ASSERT_EQ(results, std::vector<bool>({ true }));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.file);
        const QString path = files[static_cast<int>(k)];
        if (k > 0 || qv::ClientFile != path) {
            harness->seams.presenter->setNextPath(path);
            ASSERT_TRUE(window()->dispatchMenuCommand(QStringLiteral("FileOpen")));
        }
        EXPECT_EQ(qv::ClientFile, path);
        EXPECT_EQ(qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64(), c.runsTo);
        EXPECT_EQ(window()->txtEndIllustrationAge()->text(), QString::number(c.runsTo));
        EXPECT_EQ(window()->cell(c.runsTo - 60 + 1, QStringLiteral("year")), static_cast<double>(2026 + c.runsTo - 60));
        EXPECT_EQ(window()->cell(c.runsTo - 60 + 2, QStringLiteral("year")), 0.0);
        EXPECT_TRUE(harness->seams.reporter->reports.empty());
        QStringList boxes;
        for (const auto& box : harness->seams.presenter->shown)
            boxes << box.title;
        EXPECT_EQ(boxes.contains(QStringLiteral("Age")), c.clientRetAge != 67) << boxes.join('|').toStdString();
        ASSERT_TRUE(harness->application->collaborators().clientFileLoader->saveChanges());
        EXPECT_EQ(integerOf(path, "SELECT EndIllustrationAge FROM Plan"), c.runsTo);
        EXPECT_EQ(integerOf(path, "SELECT RetAge FROM Client WHERE ClientID = 0"), c.clientRetAge);
        EXPECT_EQ(integerOf(path, "SELECT RetAge FROM Client WHERE ClientID = 1"), c.spouseRetAge);
        harness->seams.presenter->shown.clear();
    }
}
