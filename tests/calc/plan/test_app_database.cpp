/*
 * Checks how the program starts from its defaults file, returns to it after a client file,
 * connects to files, registers record classes and fills the national tables. The tests with a
 * stored plan build a file from a fixture script, may change it by SQL, copy it to the defaults
 * path, run the loader and compare the globals, the fake window or the file on disk. The copy
 * takes bytes from disk, so changes made through exec must be written out first. The fake window
 * only logs a save unless a test sets onSave, so a test that reads saved figures supplies that
 * hook.
 */
#include "loading_fixture.h"

#include "calc/plan/AppDatabase.h"
#include "calc/plan/NationalTablesGlobals.h"
#include "calc/plan/PlanAges.h"
#include "calc/plan/RecordFactories.h"
#include "calc/socsec/NationalTables.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <memory>

#include <sqlite3.h>

namespace loading_test {

namespace qv = qvGlobalFunctions;

namespace {

// Kept in alphabetical order, because it is compared as a list with the sorted result of tablesOf.
// The same names serve as the record class names looked up in the factory.
const QStringList kTenTables = {
    "Client", "Expense", "Infusion", "Investment", "Liability", "Pension", "Plan", "Setting", "SocSec", "UserNote"
};

// An SQLite database begins with a fixed header text, so a file of 8192 letters x exists and can
// be opened but is refused as a database.
void writeGarbage(const QString& file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
}

} // namespace

TEST_F(LoadingTest, FirstStartCreatesTheDefaultsFileWithTheDefaultsPlan)
{
    // The fake SavePlanData does no storing itself; this hook writes the working database out so
    // that the checks below can read the file.
    m_window.onSave = [] { ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString())); };
    try {
        m_loader.Init();
    } catch (const RuntimeException& e) {
        // An exception that escapes Init says little alone, so the reports and messages gathered
        // up to then are added to the failure before the test ends.
        for (const auto& r : m_seams.reporter->reports)
            ADD_FAILURE() << r.message.toStdString();
        for (const auto& r : m_seams.presenter->shown)
            ADD_FAILURE() << r.title.toStdString() << " " << r.text.toStdString();
        FAIL() << e.message().toStdString();
    }

    const QString defaults = qv::GetDefaultsFileSave();
    ASSERT_TRUE(QFileInfo::exists(defaults));
    EXPECT_EQ(scalarOf(defaults, QStringLiteral("PRAGMA user_version")).toLongLong(), 5);
    EXPECT_EQ(scalarOf(defaults, QStringLiteral("PRAGMA page_size")).toLongLong(), 4096);
    QStringList tables = tablesOf(defaults);
    EXPECT_EQ(tables, kTenTables);
    EXPECT_EQ(m_window.calls.count(QStringLiteral("SavePlanData")), 1);
    EXPECT_EQ(Storm::DBConnection::Default->DataBaseFile, defaults);

    // Born 1 January 1971, today 15 June 2026.
    EXPECT_EQ(m_window.values.value(QStringLiteral("txtAge")), QStringLiteral("55"));
    EXPECT_EQ(m_window.values.value(QStringLiteral("txtAge1")), QStringLiteral("55"));
    EXPECT_EQ(m_window.values.value(QStringLiteral("txtRetAge")), QStringLiteral("65"));
    EXPECT_EQ(m_window.values.value(QStringLiteral("txtRetIncome")), QStringLiteral("35000"));
    EXPECT_EQ(m_window.values.value(QStringLiteral("txtEffTaxRate")), QStringLiteral("20"));
    EXPECT_TRUE(m_window.checks.value(QStringLiteral("menMatchDollar")));
    EXPECT_EQ(scalarOf(defaults, QStringLiteral("SELECT count(*) FROM Client")).toLongLong(), 2);
    EXPECT_EQ(scalarOf(defaults, QStringLiteral("SELECT count(*) FROM SocSec")).toLongLong(), 2);
    EXPECT_EQ(scalarOf(defaults, QStringLiteral("SELECT count(*) FROM Pension")).toLongLong(), 2);
}

TEST_F(LoadingTest, InitBoundsRetirementAgesAndSaves)
{
    const QString file = makeFixtureFile(QStringLiteral("defaults-source.kx8"), QStringLiteral("loading-couple.sql"));
    // QFile::copy does not overwrite, so this also requires that no defaults file exists yet. The
    // connection still points at the source file, and Init has to connect to the copy itself.
    ASSERT_TRUE(QFile::copy(file, qv::GetDefaultsFileSave()));
    m_loader.Init();
    // The loading already raised the client's 60 to the current age 62 and capped the spouse's 105.
    EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("RetAge")).toDouble(), 62);
    EXPECT_EQ(qv::gSpouse->GetColumn(QStringLiteral("RetAge")).toDouble(), 99);
    EXPECT_EQ(m_window.values.value(QStringLiteral("txtRetAge1")), QStringLiteral("99"));
    // Being the last call logged shows that the save follows the loading's own calls; without
    // onSave nothing is written here.
    EXPECT_EQ(m_window.calls.last(), QStringLiteral("SavePlanData"));
}

// Defaults holding an end no plan can, the lowest whole number a file can
// store: the start raises the retirement ages the ages have passed within
// it without overflow, and the save holds the figures it opened with; the
// projection then runs the end to 100.
TEST_F(LoadingTest, InitOpensDefaultsHoldingTheLowestEndWithoutOverflow)
{
    const QString file = makeFixtureFile(QStringLiteral("defaults-lowest.kx8"), QStringLiteral("loading-couple.sql"));
    ASSERT_TRUE(connectFile(file));
    // The last year before the end is the bound for a raised retirement age (94 for an end of 95),
    // and one less than the lowest 64-bit number does not fit, so plain arithmetic on this end
    // would overflow. The second statement gives the spouse, 55, a retirement age already passed,
    // so both persons take that path.
    exec(QStringLiteral("UPDATE Plan SET EndIllustrationAge = %1; UPDATE Client SET RetAge = 50 WHERE ClientID = 1")
             .arg(std::numeric_limits<std::int64_t>::min()));
    ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString()));
    ASSERT_TRUE(QFile::copy(file, qv::GetDefaultsFileSave()));
    m_loader.Init();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_seams.presenter->shown.empty()) << m_seams.presenter->shown.front().text.toStdString();
    EXPECT_EQ(
        qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64(), std::numeric_limits<std::int64_t>::min());
    // Both retirement ages passed (60 at 62, 50 at 55) lie before that end,
    // at 0, the lowest a retirement age is held to.
    EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("RetAge")).toDouble(), 0);
    EXPECT_EQ(qv::gSpouse->GetColumn(QStringLiteral("RetAge")).toDouble(), 0);
    // The stored end stays as it was, as checked above; the usable end is worked out from it and
    // the client's age.
    EXPECT_EQ(calc::plan::repairedEnd(std::numeric_limits<std::int64_t>::min(), qv::gAge[0]), 100);
    EXPECT_EQ(m_window.calls.last(), QStringLiteral("SavePlanData"));
}

// Defaults as an earlier program saved them after a current age of 725 was
// typed (born 1301, retiring at 725): the start opens them within the
// bounds, says so naming the file, and the save it makes holds the plan as
// it opened.
TEST_F(LoadingTest, InitOpensDefaultsHoldingAnAgeOf725WithinTheBoundsAndSavesThem)
{
    const QString file = makeFixtureFile(QStringLiteral("defaults-725.kx8"), QStringLiteral("loading-couple.sql"));
    ASSERT_TRUE(connectFile(file));
    // 2026 - 1301 = 725, so the year of birth and the retirement age agree with each other and
    // both lie far beyond the bounds.
    exec(QStringLiteral("UPDATE Client SET BirthYear = 1301, RetAge = 725 WHERE ClientID = 0"));
    ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString()));
    ASSERT_TRUE(QFile::copy(file, qv::GetDefaultsFileSave()));
    // The save stores the records as the window shows them, then the file.
    m_window.onSave = [] {
        // The records go into the working database first and the file is written from it next; the
        // other way round the file would lack the repaired figures.
        ASSERT_TRUE(qv::gPlan->Save() && qv::gClient->Save());
        ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString()));
    };
    m_loader.Init();
    // Asserted, not just expected, because front() below needs an entry; it also shows that both
    // repairs are told in a single message.
    ASSERT_EQ(m_seams.presenter->shown.size(), 1u);
    EXPECT_TRUE(m_seams.presenter->shown.front().text.startsWith(
        QStringLiteral("The plan in \"defaults.kx8\" holds an End Illustration at Age that leaves the Client's "
                       "Current Age of 110 no year to project and a year of birth more than 110 years back")))
        << m_seams.presenter->shown.front().text.toStdString();
    // Born 1301 in March, counted 110 in June 2026: the end holds 110; the
    // retirement age is the loading's 99, the client retired since.
    EXPECT_EQ(qv::gAge[0], 110);
    const QString defaults = qv::GetDefaultsFileSave();
    // 2026 - 110 = 1916: the year of birth is moved so that the bounded age still follows from it.
    EXPECT_EQ(scalarOf(defaults, QStringLiteral("SELECT BirthYear FROM Client WHERE ClientID = 0")).toLongLong(), 1916);
    EXPECT_EQ(scalarOf(defaults, QStringLiteral("SELECT RetAge FROM Client WHERE ClientID = 0")).toLongLong(), 99);
    // The fixture's end of 95 lies below the age of 110, so it becomes 110 + 1 = 111, which leaves
    // one year to project.
    EXPECT_EQ(scalarOf(defaults, QStringLiteral("SELECT EndIllustrationAge FROM Plan")).toLongLong(), 111);
}

TEST_F(LoadingTest, InitQuitsWithAFailureCodeWhenTheDefaultsCannotBeConnected)
{
    writeGarbage(qv::GetDefaultsFileSave());
    m_loader.Init();
    // The reporter records the request and the test process runs on. Init returns without
    // throwing, asks once to quit with code 1 and does not go on to the save.
    EXPECT_EQ(m_seams.reporter->quitRequests, std::vector<int> { 1 });
    EXPECT_FALSE(m_window.calls.contains(QStringLiteral("SavePlanData")));
    ASSERT_FALSE(m_seams.presenter->shown.empty());
    EXPECT_EQ(m_seams.presenter->shown.back().title, QStringLiteral("Error Opening File"));
    // Unlike the message of a plain failed connect, this one adds the full path; back() picks it
    // because others may have been shown before it.
    EXPECT_EQ(m_seams.presenter->shown.back().text,
        QStringLiteral("File Open Failed: Could not connect to: defaults.kx8 at:")
            + QFileInfo(qv::GetDefaultsFileSave()).absoluteFilePath());
}

// The return to the defaults after a client file bounds the retirement ages
// as the start does, and saves nothing.
TEST_F(LoadingTest, TheDefaultsReloadedAfterAClientFileBoundTheRetirementAges)
{
    // Each row changes one person of the fixture couple and gives the retirement ages expected for
    // both. The untouched person still gets the usual bounds: the client's 60 becomes 62, the
    // spouse's 105 becomes 99. In the last row the spouse is 62, not 2026 - 1963 = 63, as that
    // year's birthday is still to come.
    const struct
    {
        const char* what;
        const char* sql;
        double clientRetAge;
        double spouseRetAge;
        // Null where the row checks only the records and not the text in the window.
        const char* field;
        const char* shown;
    } cases[] = {
        { "client past retirement",
            "UPDATE Client SET BirthYear = 1960, RetAge = 60 WHERE ClientID = 0",
            66,
            99,
            "txtRetAge",
            "66" },
        // A current age of 97 beyond the end of 95: one year before the end
        // (the projection then runs to 100).
        { "client beyond the end",
            "UPDATE Client SET BirthYear = 1929, RetAge = 60 WHERE ClientID = 0",
            94,
            99,
            "txtRetAge",
            "94" },
        { "client above 99",
            "UPDATE Client SET BirthYear = 1976, RetAge = 105 WHERE ClientID = 0",
            99,
            99,
            nullptr,
            nullptr },
        { "spouse past retirement",
            "UPDATE Client SET BirthYear = 1963, RetAge = 55 WHERE ClientID = 1",
            62,
            62,
            "txtRetAge1",
            "62" },
    };
    for (const auto& c : cases) {
        const QString defaults = qv::GetDefaultsFileSave();
        // The file of the row before must go first, since QFile::copy fails when its target
        // exists.
        QFile::remove(defaults);
        const QString source
            = makeFixtureFile(QStringLiteral("defaults-%1.kx8").arg(c.what), QStringLiteral("loading-couple.sql"));
        ASSERT_TRUE(QFile::copy(source, defaults));
        sqlite3* db = nullptr;
        // The change is made straight in the copy through a separate handle, so the working
        // connection, still on the source file, does not hold it. Closing the handle before the
        // bytes are read below leaves the finished file as the reference.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(defaults).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.what;
        sqlite3_close(db);
        const QByteArray stored = [&] {
            QFile f(defaults);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // One window serves all rows, so a text or a logged save left from the row before could
        // decide the checks of this one.
        m_window.values.clear();
        m_window.calls.clear();

        ASSERT_TRUE(m_loader.LoadDefaultFile()) << c.what;
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("RetAge")).toDouble(), c.clientRetAge) << c.what;
        EXPECT_EQ(qv::gSpouse->GetColumn(QStringLiteral("RetAge")).toDouble(), c.spouseRetAge) << c.what;
        if (c.field) {
            EXPECT_EQ(m_window.values.value(QString::fromLatin1(c.field)), QString::fromLatin1(c.shown)) << c.what;
        }
        EXPECT_FALSE(m_window.calls.contains(QStringLiteral("SavePlanData"))) << c.what;
        QFile f(defaults);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Comparing whole files catches a write of any kind, even one that leaves the retirement
        // ages alone: the bounded ages live in memory only.
        EXPECT_EQ(f.readAll(), stored) << c.what;
    }
}

TEST_F(LoadingTest, DefaultsThatCannotBeConnectedAreNotLoaded)
{
    writeGarbage(qv::GetDefaultsFileSave());
    const auto aggregate = qv::QVRec;
    // In contrast to Init, a failed reload only returns false: the aggregate stays the same
    // object, no field is filled and no quit is requested.
    EXPECT_FALSE(m_loader.LoadDefaultFile());
    EXPECT_EQ(qv::QVRec, aggregate);
    EXPECT_TRUE(m_window.values.isEmpty());
    EXPECT_TRUE(m_seams.reporter->quitRequests.empty());
}

TEST_F(LoadingTest, AFailedConnectLeavesThePreviousConnection)
{
    ASSERT_TRUE(connectFile(path(QStringLiteral("good.kx8"))));
    // Keeping this pointer lets the checks tell whether the very same connection object is still
    // in place. It also keeps the object alive, so the later successful connect cannot reuse its
    // address and pass for the old one.
    const auto previous = Storm::DBConnection::Default;
    const QString bad = path(QStringLiteral("bad.kx8"));
    writeGarbage(bad);

    EXPECT_FALSE(AppDb::ConnectToDatabaseFile(bad));
    EXPECT_EQ(Storm::DBConnection::Default, previous);
    EXPECT_TRUE(previous->IsConnected());
    ASSERT_FALSE(m_seams.presenter->shown.empty());
    EXPECT_EQ(m_seams.presenter->shown.back().title, QStringLiteral("Error Opening File"));
    EXPECT_EQ(m_seams.presenter->shown.back().text, QStringLiteral("File Open Failed: Could not connect to: bad.kx8"));
    EXPECT_EQ(QFile(bad).size(), 8192) << "the file that is not ours stays as it was";

    ASSERT_TRUE(AppDb::ConnectToDatabaseFile(path(QStringLiteral("other.kx8"))));
    EXPECT_NE(Storm::DBConnection::Default, previous);
}

TEST_F(LoadingTest, TheFactoryKnowsTheTenRecordClasses)
{
    AppDb::AddDBObjectsToFactory();
    // Holds the first factory so that the second call can be seen to install a new one, which must
    // again know all ten classes, not add to the old.
    const auto first = Storm::DBObject::Factory;
    AppDb::AddDBObjectsToFactory();
    ASSERT_NE(Storm::DBObject::Factory, nullptr);
    EXPECT_NE(Storm::DBObject::Factory, first);
    for (const QString& name : kTenTables)
        EXPECT_TRUE(Storm::DBObject::Factory->IsRegistered(name)) << name.toStdString();
}

TEST_F(LoadingTest, TheNationalTablesReachTheModuleGlobals)
{
    // The globals are filled first, then a separate set is loaded directly, and the two are
    // compared exactly. Both are indexed by the calendar year itself, with no offset.
    calc::LoadMaxEarningsIndex();
    calc::LoadNationalAverage();
    calc::LoadBendpts();
    auto tables = std::make_unique<socsec::NationalTables>();
    socsec::loadNationalTables(*tables);
    for (int year : { 1951, 1979, 2024, 2025, 2026, 2031, 2102 }) {
        EXPECT_EQ(qv::MaxEarnings[year], tables->MaxEarnings[static_cast<std::size_t>(year)]) << year;
        EXPECT_EQ(qv::NationalAverage[year], tables->NationalAverage[static_cast<std::size_t>(year)]) << year;
        EXPECT_EQ(qv::AWISeries[year], tables->AWISeries[static_cast<std::size_t>(year)]) << year;
        EXPECT_EQ(qv::Bendpts1_Hist[year], tables->Bendpts1_Hist[static_cast<std::size_t>(year)]) << year;
        EXPECT_EQ(qv::Bendpts2_Hist[year], tables->Bendpts2_Hist[static_cast<std::size_t>(year)]) << year;
    }
    // The loop proves only that the two sets agree, which two empty ones would as well; this fixed
    // figure shows that real values were loaded.
    EXPECT_EQ(qv::MaxEarnings[2026], 181383);
}

} // namespace loading_test
