/*
 * Builds database files at chosen schema versions by replaying the updater's own scripts, connects
 * to them and checks what the upgrade did to schema, rows and version. Connecting upgrades a
 * working database, while the file on disk keeps its bytes until WriteDBtoFile is called. The
 * tests therefore read the version through the connection to see the working state and through the
 * file name to see the saved state. The later tests cover a step that fails, a column repaired on
 * access, and a step number past the newest version.
 */
#include "data/data_fixture.h"

#include <QFile>

#include <sqlite3.h>

using namespace data_testing;

namespace {

class SchemaUpdates : public DataTest
{
protected:
    // A file built the way an older release left it: the steps up to `version`.
    QString fileAtVersion(qint64 version)
    {
        // The version is part of the name, so files built for different versions in one test don't
        // collide.
        const QString file = path(QStringLiteral("v%1.kx8").arg(version));
        runOnFile(file, "PRAGMA user_version = 0");
        // ScriptAfter(v) leads from version v to v + 1. For version 2 the loop runs the scripts
        // after 0 and 1, stamping 1 and then 2; for version 0 it runs nothing.
        for (qint64 v = 0; v < version; ++v)
            runOnFile(file, Updater::ScriptAfter(v) + QStringLiteral("PRAGMA user_version = %1;").arg(v + 1));
        return file;
    }
    // Reads the open connection's database, which can be ahead of the file until it is written
    // back.
    qint64 workingVersion() { return pragmaInt(conn().Database(), "PRAGMA user_version"); }
    // The schema lookup gives an empty name for a table that doesn't exist.
    bool hasTable(const char* name) { return !conn().SchemaTableName(QString::fromLatin1(name)).isEmpty(); }
};

} // namespace

TEST_F(SchemaUpdates, EveryEarlierVersionEndsWithTheNewestSchema)
{
    // Version 5 is already the newest, so the last round checks that a current file comes through
    // unchanged in schema and version.
    for (qint64 version = 0; version <= 5; ++version) {
        SCOPED_TRACE(version);
        const QString file = fileAtVersion(version);
        const QByteArray before = fileBytes(file);
        ASSERT_TRUE(connect(file));
        EXPECT_EQ(fileBytes(file), before) << "updates reach the file only when it is written back";
        // The null name writes back to the connected file, which the next two checks read.
        ASSERT_TRUE(conn().WriteDBtoFile(QString()));
        EXPECT_EQ(pragmaInt(file, "PRAGMA user_version"), 5);
        EXPECT_EQ(readSchema(file), expectedSchema());
    }
    EXPECT_TRUE(m_seams.presenter->shown.empty());
}

TEST_F(SchemaUpdates, DataOfAnOlderFileSurvivesTheUpgrade)
{
    // Version 1 lies before the step that adds ClientNotes, so the old row has no value for it.
    const QString file = fileAtVersion(1);
    runOnFile(file,
        "INSERT INTO Plan (ID, RetGoal) VALUES (3, 40000);"
        "INSERT INTO Client (PlanID, ClientID, FirstName) VALUES (3, 0, 'Ann');");
    ASSERT_TRUE(connect(file));
    auto plan = Storm::DBObject::Load<Plan>(3);
    EXPECT_FALSE(plan->IsNew());
    EXPECT_EQ((*plan)["RetGoal"].toInt64(), 40000);
    EXPECT_TRUE((*plan)["ClientNotes"].isNil()) << "a column added later holds NULL in old rows";
    auto clients = plan->Children("Clients");
    ASSERT_TRUE(clients.has_value());
    ASSERT_EQ(clients->size(), 1u);
    EXPECT_EQ((*clients->front())["FirstName"].toString(), "Ann");
}

TEST_F(SchemaUpdates, FileOfTheFirstReleaseOpensWithAllItsRows)
{
    QFile script(QStringLiteral(AMB_SOURCE_DIR "/tests/data/fixtures/plan-v1.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString file = path("oneill.kx8");
    runOnFile(file, QString::fromUtf8(script.readAll()));

    ASSERT_TRUE(connect(file));
    ASSERT_TRUE(conn().WriteDBtoFile(QString()));
    EXPECT_EQ(readSchema(file), expectedSchema());
    // Connecting again loads the file just written, so the row checks below cover the save as well
    // as the upgrade.
    ASSERT_TRUE(connect(file));
    auto plans = Storm::DBObject::New<Plan>()->GetAll(QString(), QString());
    ASSERT_EQ(plans.size(), 1u);
    auto& plan = *plans[0];
    EXPECT_EQ(plan["RetGoal"].toInt64(), 72000);
    EXPECT_EQ(plan["Inflation"].toDouble(), 2.5);
    auto clients = plan.Children("Clients");
    ASSERT_EQ(clients->size(), 2u);
    EXPECT_EQ((*clients->at(1))["LastName"].toString(), "O'Neill");
    EXPECT_EQ((*clients->at(1))["JobIncome"].toCurrency(), Currency::fromString("61000.5"));
    auto investments = plan.Children("Investments");
    ASSERT_EQ(investments->size(), 1u);
    EXPECT_TRUE((*investments->front())["UseFor"].isNil());
    EXPECT_EQ(plan.Children("Expenses")->size(), 1u);
    EXPECT_TRUE(plan.Children("Liability")->empty());
    auto settings = plan.Children("Settings");
    ASSERT_EQ(settings->size(), 1u);
    // Children hands out general records; the cast is needed to reach the typed accessor of
    // Setting.
    EXPECT_TRUE(std::dynamic_pointer_cast<Setting>(settings->front())->DontAskAddContribsToInvestments().isNil());
    EXPECT_TRUE(m_seams.presenter->shown.empty());
}

TEST_F(SchemaUpdates, FailedStepIsRolledBackWithItsVersion)
{
    // A version-3 file whose investments already have the column that step 3 adds:
    // the step's second statement fails, so its first one must be undone too.
    const QString file = fileAtVersion(3);
    runOnFile(file, "ALTER TABLE Investment ADD COLUMN UseFor INTEGER");
    ASSERT_TRUE(connect(file));
    // The version is rolled back together with the step's statements, so it still names the last
    // step that was completed.
    EXPECT_EQ(workingVersion(), 3);
    EXPECT_FALSE(hasTable("Liability"));
    EXPECT_FALSE(hasTable("UserNote")) << "no later step runs after a failure";
    ASSERT_EQ(m_seams.presenter->shown.size(), 1u);
    EXPECT_EQ(m_seams.presenter->shown[0].title, "DB Error");
    EXPECT_EQ(m_seams.presenter->shown[0].text,
        "Databasebase Error:duplicate column name: UseFor\n\nCommand: ALTER TABLE Investment ADD COLUMN UseFor "
        "INTEGER");
}

TEST_F(SchemaUpdates, RepairStepAddsTheMissingColumnWithoutLoweringTheVersion)
{
    // A file that says version 5 but lacks the column of step 2 (made by a faulty tool).
    const QString file = fileAtVersion(5);
    // The version stays at 5, so connecting finds no step to run and the gap shows only when the
    // column is used.
    runOnFile(file, "ALTER TABLE Setting DROP COLUMN DontAskAddContribsToInvestments");
    ASSERT_TRUE(connect(file));
    auto setting = Storm::DBObject::New<Setting>();
    EXPECT_FALSE(setting->HasColumn("DontAskAddContribsToInvestments"));

    // Reading the missing column is what triggers the repair: the step adds it to the table and
    // the value comes back as NULL.
    EXPECT_TRUE(setting->DontAskAddContribsToInvestments().isNil());
    EXPECT_EQ(workingVersion(), 5);
    EXPECT_TRUE(m_seams.presenter->shown.empty());
    // A new record picks up the repaired schema, while the one made earlier keeps its old set of
    // columns.
    auto reloaded = Storm::DBObject::New<Setting>();
    EXPECT_TRUE(reloaded->HasColumn("DontAskAddContribsToInvestments"));

    // The old record still lacks the column: the step runs again, fails on the
    // existing column, and the version stays.
    setting->DontAskAddContribsToInvestments(Variant(true));
    EXPECT_EQ(workingVersion(), 5);
    ASSERT_EQ(m_seams.presenter->shown.size(), 1u);
    EXPECT_EQ(m_seams.presenter->shown[0].title, "DB Error");
}

TEST_F(SchemaUpdates, StepBeyondTheNewestVersionDoesNothing)
{
    ASSERT_TRUE(connect(fileAtVersion(2)));
    ASSERT_EQ(workingVersion(), 5);
    // DoUpdate is called on the concrete class, so the connection's updater has to be cast first.
    auto* updater = dynamic_cast<Updater*>(conn().Updater.get());
    ASSERT_NE(updater, nullptr);
    // 7 is past the newest version, 5: the call must neither change the version nor show a
    // message.
    updater->DoUpdate(7);
    EXPECT_EQ(workingVersion(), 5);
    EXPECT_TRUE(m_seams.presenter->shown.empty());
}
