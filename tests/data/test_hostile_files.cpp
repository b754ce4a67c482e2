/*
 * Builds damaged or unusual client files and checks that the program refuses them or handles them
 * without harm. Files are prepared on disk before connect opens them, and expectRefused then
 * checks the message, the connection state and the file's bytes. The messages come from the
 * presenter and reporter in m_seams, which keep collecting during a test, so loops clear both
 * before each refusal. Other tests open the file and follow records through load, save and delete,
 * or run endless queries against the step limit.
 */
#include "data/data_fixture.h"

#include "data/storm/StormExceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace data_testing;
using Storm::DBConnection;
using Storm::DBObject;

namespace {

// Client files made on purpose to harm the program that opens them, written
// through the C API as another tool would write them.
class HostileFile : public DataTest
{
protected:
    // A client file at the newest version with one plan and the client and spouse rows.
    QString couple(const QString& name)
    {
        const QString file = makeClientFile(name);
        runOnFile(file,
            "INSERT INTO Client (PlanID, ClientID, FirstName, Phone) VALUES (1, 0, 'Ann', '555-0100');"
            "INSERT INTO Client (PlanID, ClientID, FirstName, Phone) VALUES (1, 1, 'Bob', '555-0199');");
        return file;
    }

    // Joins what the presenter showed and what the reporter received, so a check on the text holds
    // whichever of the two carried the message.
    QString shownText() const
    {
        QStringList texts;
        for (const auto& s : m_seams.presenter->shown)
            texts << s.title + ": " + s.text;
        for (const auto& r : m_seams.reporter->reports)
            texts << r.message;
        return texts.join('\n');
    }

    // Connects and expects a refusal that names the file, shows no SQL and leaves the file as it was.
    void expectRefused(const QString& file, const QString& why)
    {
        // Read before connecting, so the comparison at the end covers both the refused open and
        // the write attempted after it.
        const QByteArray before = fileBytes(file);
        EXPECT_FALSE(connect(file));
        EXPECT_FALSE(conn().IsConnected());
        const QString text = shownText();
        EXPECT_TRUE(text.contains(QFileInfo(file).fileName())) << text.toStdString();
        EXPECT_TRUE(text.contains(why)) << text.toStdString();
        for (const char* sql : { "CREATE", "SELECT", "Databasebase", "defaults.kx8" })
            EXPECT_FALSE(text.contains(sql)) << text.toStdString();
        for (const auto& r : m_seams.reporter->reports)
            EXPECT_FALSE(r.quit);
        // With no file connected a write must fail too, rather than replace the refused file.
        EXPECT_FALSE(conn().WriteDBtoFile(QString()));
        EXPECT_TRUE(fileBytes(file) == before) << "the file was changed";
    }
};

// A table of another tool with names that need quoting.
class OddTable final : public Storm::Record<OddTable>
{
public:
    // The space makes this name valid in SQL only when quoted.
    static constexpr const char* ClassName = "Odd Table";
};

} // namespace

TEST_F(HostileFile, SchemaWithTriggersOrViewsIsRefused)
{
    // The trigger would run an endless recursive query on an update of a Client row; the view does
    // nothing harmful, yet its presence alone is enough for refusal.
    const char* objects[] = {
        "CREATE TRIGGER spin AFTER UPDATE ON Client BEGIN "
        "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END;",
        "CREATE VIEW Everyone AS SELECT * FROM Client;",
    };
    int n = 0;
    for (const char* sql : objects) {
        SCOPED_TRACE(sql);
        const QString file = couple(QStringLiteral("crafted%1.kx8").arg(++n));
        runOnFile(file, QString::fromLatin1(sql));
        // Without clearing, the reason shown for crafted1.kx8 would still satisfy the check for
        // crafted2.kx8.
        m_seams.presenter->shown.clear();
        m_seams.reporter->reports.clear();
        expectRefused(file, "not a client data file");
    }
}

TEST_F(HostileFile, ColumnNamedLikeSqlNeverEntersAStatement)
{
    const QString file = couple("columns.kx8");
    // Pasted unquoted into an UPDATE, this name would end the SET list with Phone = 'x', match
    // every row because an unbound ?99 is NULL, and turn the real WHERE into a comment.
    runOnFile(file, "ALTER TABLE Client ADD COLUMN \"Phone = 'x' WHERE ?99 IS NULL --\" TEXT;");
    ASSERT_TRUE(connect(file));

    auto ann = DBObject::LoadWhere<Client>("FirstName", Variant("Ann"));
    ASSERT_FALSE(ann->IsNew());
    EXPECT_FALSE(ann->HasColumn("Phone = 'x' WHERE ?99 IS NULL --")) << "a column that is not the program's own";
    EXPECT_EQ(DBObject::New<Client>()->ColumnNames(), ann->ColumnNames());
    (*ann)["Phone"] = "555-0111";
    ASSERT_TRUE(ann->Save());

    auto bob = DBObject::LoadWhere<Client>("FirstName", Variant("Bob"));
    EXPECT_EQ((*bob)["Phone"].toString(), "555-0199") << "the save changed one row only";
    EXPECT_EQ((*DBObject::LoadWhere<Client>("FirstName", Variant("Ann")))["Phone"].toString(), "555-0111");
    // The marker ?99 occurs only in the odd column name, so finding it in the log would mean the
    // name had reached a statement.
    for (const auto& entry : conn().mSQLLog)
        EXPECT_FALSE(entry.SQL.contains("?99")) << entry.SQL.toStdString();
    EXPECT_TRUE(m_seams.presenter->shown.empty());

    // Written back, the file keeps the column (the program only leaves it alone).
    ASSERT_TRUE(conn().WriteDBtoFile(QString()));
    // ADD COLUMN appends, so the odd column is the last one in the table.
    EXPECT_EQ(readSchema(file)["Client"].back().first, "Phone = 'x' WHERE ?99 IS NULL --");
}

TEST_F(HostileFile, TablesOutsideTheProgramsSchemaKeepTheirOwnColumnsQuoted)
{
    ASSERT_TRUE(connect(path("own.kx8")));
    // Both the table name, with its space, and the column name, an SQL keyword, fail to parse
    // unless each statement quotes them.
    ASSERT_TRUE(conn().SQLExecute("CREATE TABLE \"Odd Table\" (ID INTEGER PRIMARY KEY, \"select\" TEXT)"));
    auto odd = DBObject::New<OddTable>();
    (*odd)["select"] = "kept";
    ASSERT_TRUE(odd->Save());
    // No ID was set, so SQLite assigns one, and this load relies on Save having put it back into
    // the record.
    auto loaded = DBObject::Load<OddTable>((*odd)["ID"].toInt64());
    EXPECT_EQ((*loaded)["select"].toString(), "kept");
    EXPECT_TRUE(DBObject::Delete("Odd Table", "ID", (*odd)["ID"].toInt64()));
}

TEST_F(HostileFile, NoStatementRunsUnbounded)
{
    ASSERT_TRUE(connect(path("bounded.kx8")));
    // The limit is shared by the whole program, so the old value is kept and put back at the end.
    // The checks in between are EXPECTs, which carry on after a failure and so still reach that
    // last line.
    const qint64 limit = Storm::StatementStepLimit.load();
    EXPECT_GT(limit, 0);
    Storm::StatementStepLimit = 2'000'000;
    // Each row of c yields another, so the count never finishes by itself; the step limit has to
    // end it.
    const QString endless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";
    EXPECT_FALSE(conn().SQLExecute(endless));
    EXPECT_TRUE(conn().LastErrorMessage().contains("interrupt")) << conn().LastErrorMessage().toStdString();
    // The same interruption shows up differently per call: SQLExecute gives false, SQLSelect a
    // null pointer and queryScalar a nil Variant.
    EXPECT_EQ(conn().SQLSelect(endless), nullptr);
    EXPECT_TRUE(Storm::queryScalar(conn().Database(), endless).isNil());
    // Ordinary statements still run after an interrupted one.
    EXPECT_TRUE(conn().SQLExecute("INSERT INTO Plan (RetGoal) VALUES (?)", { Variant(1) }));
    Storm::StatementStepLimit = limit;
}

TEST_F(HostileFile, FileOfANewerVersionIsRefusedAndLeftUntouched)
{
    // Both numbers must stay above the version makeClientFile writes; once that reaches 6, the
    // first case would no longer be a newer file.
    for (const qint64 version : { 6, 99999 }) {
        SCOPED_TRACE(version);
        const QString file = makeClientFile(QStringLiteral("newer%1.kx8").arg(version));
        runOnFile(file, QStringLiteral("PRAGMA user_version = %1").arg(version));
        m_seams.presenter->shown.clear();
        m_seams.reporter->reports.clear();
        expectRefused(file, "made by a newer version of Ambervale");
        EXPECT_EQ(pragmaInt(file, "PRAGMA user_version"), version);
    }
}

TEST_F(HostileFile, FileCutShortIsNotAClientFile)
{
    const QByteArray whole = fileBytes(couple("whole.kx8"));
    // The longest cut keeps 4096 bytes; were the file no larger, left(4096) would return all of it
    // and nothing would be cut.
    ASSERT_GT(whole.size(), 4096);
    // SQLite's file header takes 100 bytes, so 50 ends inside it, 100 right after it, and the
    // longer cuts keep a whole header with content missing.
    for (const int length : { 50, 100, 1000, 4096 }) {
        SCOPED_TRACE(length);
        const QString file = path(QStringLiteral("cut%1.kx8").arg(length));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(length));
        // Closing flushes the buffered bytes, so expectRefused reads the file at its full cut
        // length.
        f.close();
        m_seams.presenter->shown.clear();
        m_seams.reporter->reports.clear();
        expectRefused(file, "not a client data file");
    }
}
