/*
 * Runs a database connection against real files: opening and refusing them, saving, transactions,
 * column lookup, reused statements and the SQL log. An opened client file is edited in a working
 * copy, and WriteDBtoFile brings the changes to disk by making a hidden temporary copy beside the
 * file, checking it and renaming it over the old one. Many tests follow that path and then compare
 * the file's bytes and the folder's content. The fakes in m_seams collect the messages, so a test
 * can tell an error report from a permissions notice.
 */
#include "data/data_fixture.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "data/storm/StormExceptions.h"
#include "platform/WholeFile.h"
#include "support/FileCallFakes.h"
#include "support/OldFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

#include <stdexcept>

using namespace data_testing;
using Storm::DBConnection;

namespace {

class Connection : public DataTest
{
};

// Hidden files are included because the temporary copies of a save begin with a dot. Folders are
// not listed, so a Backups folder beside a client file does not count.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST_F(Connection, NewFileIsWrittenAtVersionFiveWithTheExactSchema)
{
    const QString file = path("new.kx8");
    ASSERT_TRUE(connect(file));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(QFileInfo(file).size(), 0) << "nothing reaches the disk before the first write";
    EXPECT_EQ(conn().DataBaseFile, file);

    // An empty name means the file the connection was opened on.
    ASSERT_TRUE(conn().WriteDBtoFile(QString()));
    EXPECT_EQ(pragmaInt(file, "PRAGMA user_version"), 5);
    EXPECT_EQ(pragmaInt(file, "PRAGMA page_size"), 4096);
    const Schema actual = readSchema(file);
    // The equal sizes rule out extra tables, which the loop would miss because it walks only the
    // expected ones. The ASSERT on count keeps at() from throwing for a missing table.
    ASSERT_EQ(actual.size(), expectedSchema().size());
    for (const auto& [table, columns] : expectedSchema()) {
        ASSERT_TRUE(actual.count(table)) << table.toStdString();
        EXPECT_EQ(actual.at(table), columns) << table.toStdString();
    }
}

TEST_F(Connection, ClientFilesAreReadableByTheirOwnerOnly)
{
    const QString file = path("private.kx8");
    ASSERT_TRUE(connect(file));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt also reports the current user's own access in the ReadUser and WriteUser bits. They are
    // masked out so that the comparison is about owner, group and others alone.
    EXPECT_EQ(QFile(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    // The save puts another file in the old one's place, so the permissions have to be checked a
    // second time.
    ASSERT_TRUE(conn().WriteDBtoFile(QString()));
    EXPECT_EQ(QFile(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
}

TEST_F(Connection, WrittenFileReopensWithTheSameRows)
{
    const QString file = makeClientFile("plan.kx8");
    ASSERT_TRUE(connect(file));
    auto plans = Storm::DBObject::New<Plan>()->GetAll(QString(), QString());
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ((*plans[0])["PlanDatVersionNumber"].toString(), "2026.1");
    EXPECT_EQ((*plans[0])["RetGoal"].toInt64(), 50000);
    EXPECT_TRUE(leftovers(QFileInfo(file).absolutePath()) == QStringList { "plan.kx8" });
}

TEST_F(Connection, FileThatIsNotADatabaseIsReportedAndLeftUntouched)
{
    const QString file = path("letter.kx8");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This makes 8,800 bytes, more than two pages of 4096, so the file cannot be refused merely
    // for being too short.
    f.write(QByteArray("Dear client, this is not a database at all.\n").repeated(200));
    f.close();
    const QByteArray before = fileBytes(file);

    EXPECT_FALSE(connect(file));
    EXPECT_FALSE(conn().IsConnected());
    ASSERT_EQ(m_seams.reporter->reports.size(), 1u);
    EXPECT_FALSE(m_seams.reporter->reports[0].quit);
    EXPECT_TRUE(m_seams.reporter->reports[0].message.contains("not a client data file"));
    // After a refused open there is no database to write. A write that went ahead here would
    // replace the letter.
    EXPECT_FALSE(conn().WriteDBtoFile(QString()));
    EXPECT_EQ(fileBytes(file), before);
}

TEST_F(Connection, DatabaseOfAnotherProgramIsNotTakenForAClientFile)
{
    const QString file = path("other.db");
    // This one is a valid SQLite file, so it has to be refused for its tables and not for its
    // format.
    runOnFile(file, "CREATE TABLE Contacts (Name TEXT); INSERT INTO Contacts VALUES ('Ann');");
    const QByteArray before = fileBytes(file);
    EXPECT_FALSE(connect(file));
    EXPECT_EQ(m_seams.reporter->reports.size(), 1u);
    EXPECT_EQ(fileBytes(file), before);
}

// A file the file system refuses is told with why, plainly: no error report.
TEST_F(Connection, FileThatCannotBeOpenedShowsThePermissionsHelpWithoutQuitting)
{
    const QString file = path("missing-folder/plan.kx8");
    EXPECT_FALSE(connect(file));
    EXPECT_EQ(m_seams.reporter->permissionErrors, std::vector<QString> { file });
    EXPECT_EQ(m_seams.reporter->permissionCauses,
        std::vector<QString> { "the folder \"" + path("missing-folder") + "\" does not exist" });
    // Permission trouble goes through a channel of its own: no error report and no request to
    // quit.
    EXPECT_TRUE(m_seams.reporter->reports.empty());
    EXPECT_TRUE(m_seams.reporter->quitRequests.empty());
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(Connection, SaveStoppedAtAnyStepLeavesThePreviousFileWhole)
{
    const QString file = makeClientFile("client.kx8");
    const QByteArray before = fileBytes(file);
    const DBConnection::WriteStep steps[] = { DBConnection::WriteStep::CreateTemporary,
        DBConnection::WriteStep::Backup,
        DBConnection::WriteStep::Check,
        DBConnection::WriteStep::Rename };
    for (const auto stop : steps) {
        SCOPED_TRACE(static_cast<int>(stop));
        // Connecting again loads the untouched file, so the rounds do not build on each other's
        // working copy.
        ASSERT_TRUE(connect(file));
        auto plan = Storm::DBObject::Load<Plan>(1);
        (*plan)["RetGoal"] = 99999;
        ASSERT_TRUE(plan->Save());
        // A false from the hook makes that step fail after the earlier ones have run. Stopping at
        // Rename is the hardest case: a complete, checked copy exists by then and has to be
        // removed.
        conn().writeFailureHook = [stop](DBConnection::WriteStep step) { return step != stop; };

        EXPECT_FALSE(conn().WriteDBtoFile(QString()));
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_TRUE(leftovers(QFileInfo(file).absolutePath()) == QStringList { "client.kx8" });
    }
    // Of the four stops, CreateTemporary leads to a question to the user and the other three to a
    // report, hence 1 and 3.
    EXPECT_EQ(m_seams.presenter->shown.size(), 1u) << "a file that cannot be created asks for another place";
    EXPECT_EQ(m_seams.reporter->reports.size(), 3u);
    for (const auto& r : m_seams.reporter->reports)
        EXPECT_FALSE(r.quit);

    // Unhindered, the same write goes through.
    conn().writeFailureHook = nullptr;
    // The working copy of the last round still holds 99999, so this save needs no new change to
    // alter the file.
    EXPECT_TRUE(conn().WriteDBtoFile(QString()));
    EXPECT_NE(fileBytes(file), before);
}

TEST_F(Connection, WriteWithoutAnyFileReturnsFalseAndShowsNothing)
{
    auto connection = std::make_shared<DBConnection>();
    connection->SingleDatabase = false;
    DBConnection::Default = connection;
    // Both names are empty, so the connection is open but has no file that a write without a name
    // could go to.
    ASSERT_TRUE(connection->Connect(QString(), QString()));
    EXPECT_FALSE(connection->WriteDBtoFile(QString()));
    EXPECT_TRUE(m_seams.presenter->shown.empty());

    // A file given to the write becomes the target of later writes.
    const QString file = path("later.kx8");
    EXPECT_TRUE(connection->WriteDBtoFile(file));
    EXPECT_EQ(connection->DataBaseFile, file);
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(Connection, StatementsAndTransactions)
{
    ASSERT_TRUE(connect(path("tx.kx8")));
    // A failed statement answers false and leaves its reason in LastErrorMessage; telling the user
    // is up to the caller.
    EXPECT_FALSE(conn().SQLExecute("INSERT INTO NoSuchTable VALUES (1)"));
    EXPECT_TRUE(conn().LastErrorMessage().contains("no such table"));
    EXPECT_TRUE(m_seams.presenter->shown.empty());

    ASSERT_TRUE(conn().StartTransaction());
    EXPECT_TRUE(conn().StartTransaction()) << "a second start does nothing";
    EXPECT_TRUE(conn().SQLExecute("INSERT INTO Plan (RetGoal) VALUES (?)", { Variant(1) }));
    // One cancel undoes everything although StartTransaction was called twice, so the starts are
    // not counted.
    conn().CancelTransaction();
    EXPECT_FALSE(conn().InTransaction());
    auto count = [this] {
        auto rs = conn().SQLSelect("SELECT count(*) FROM Plan");
        return rs->Field(0).toInt64();
    };
    EXPECT_EQ(count(), 0);

    ASSERT_TRUE(conn().StartTransaction());
    EXPECT_TRUE(conn().SQLExecute("INSERT INTO Plan (RetGoal) VALUES (?)", { Variant(2) }));
    conn().EndTransaction();
    EXPECT_EQ(count(), 1);
    conn().EndTransaction(); // without a transaction: nothing
    conn().CancelTransaction();
    EXPECT_EQ(count(), 1);
    // A query that cannot be prepared gives a null pointer, not an empty record set, so callers
    // have to check before they use the result.
    EXPECT_EQ(conn().SQLSelect("SELEKT nothing"), nullptr);
}

// The columns of a table are read once, and read again after any statement
// that changes the schema, whoever runs it.
TEST_F(Connection, TableColumnsFollowEverySchemaChange)
{
    ASSERT_TRUE(connect(path("schema.kx8")));
    const auto names = [this](const char* table) {
        QStringList out;
        for (const auto& c : conn().TableSchema(QString::fromLatin1(table)))
            out << c.name;
        return out;
    };
    EXPECT_TRUE(names("Scratch").isEmpty());
    ASSERT_TRUE(conn().SQLExecute("CREATE TABLE Scratch (ID INTEGER PRIMARY KEY, A TEXT)"));
    EXPECT_EQ(names("scratch"), (QStringList { "ID", "A" }));
    ASSERT_TRUE(conn().SQLExecute("ALTER TABLE Scratch ADD COLUMN B INTEGER"));
    EXPECT_EQ(names("Scratch"), (QStringList { "ID", "A", "B" }));
    const auto columns = conn().Columns("Scratch");
    ASSERT_TRUE(columns);
    // The type codes are looked up by the column's name in lower case, although the table declares
    // it as B.
    EXPECT_EQ(columns->typeCodes.value("b"), "19");
    EXPECT_EQ(columns->blankRow.count(), 3);
    // Straight on the engine, past the connection's own statements.
    ASSERT_EQ(Storm::execDirect(conn().Database(), "ALTER TABLE Scratch RENAME COLUMN A TO Name"), SQLITE_OK);
    EXPECT_EQ(names("Scratch"), (QStringList { "ID", "Name", "B" }));
    EXPECT_EQ(columns->blankRow.count(), 3) << "what was handed out stays as it was";
    ASSERT_TRUE(conn().SQLExecute("DROP TABLE Scratch"));
    EXPECT_TRUE(names("Scratch").isEmpty());
    // For a missing table Columns answers null, while TableSchema answers an empty list.
    EXPECT_EQ(conn().Columns("Scratch"), nullptr);

    // A table made inside a transaction that is rolled back is gone again.
    ASSERT_TRUE(conn().StartTransaction());
    ASSERT_TRUE(conn().SQLExecute("CREATE TABLE Passing (ID INTEGER PRIMARY KEY)"));
    EXPECT_EQ(names("Passing"), QStringList { "ID" });
    // The rollback takes the table away without a DROP, and the columns read inside the
    // transaction must not outlive it.
    conn().CancelTransaction();
    EXPECT_TRUE(names("Passing").isEmpty());
}

// The columns read from one table definition serve every file that has the
// same; a file whose table is defined otherwise gets its own.
TEST_F(Connection, TableColumnsAreThoseOfEachFilesOwnDefinition)
{
    struct Case
    {
        const char* file;
        const char* create;
        QStringList names;
        const char* typeOfA;
    };
    // The first and third files hold the same definition, word for word. The fourth differs in
    // letter case and in the type of its second column.
    const Case cases[] = {
        { "one.kx8", "CREATE TABLE Scratch (ID INTEGER PRIMARY KEY, A TEXT)", { "ID", "A" }, "5" },
        { "two.kx8", "CREATE TABLE Scratch (ID INTEGER PRIMARY KEY, A INTEGER, B TEXT)", { "ID", "A", "B" }, "19" },
        { "three.kx8", "CREATE TABLE Scratch (ID INTEGER PRIMARY KEY, A TEXT)", { "ID", "A" }, "5" },
        { "four.kx8", "CREATE TABLE scratch (id INTEGER PRIMARY KEY, a BOOLEAN)", { "id", "a" }, "12" },
    };
    // All the files are written before any is read back, so the second loop meets definitions that
    // come from disk.
    for (const auto& c : cases) {
        ASSERT_TRUE(connect(path(c.file)));
        ASSERT_TRUE(conn().SQLExecute(c.create));
        ASSERT_TRUE(conn().WriteDBtoFile(QString()));
    }
    // Holding the results keeps them alive, so equal pointers at the end mean one shared object
    // and not an address used twice.
    std::vector<std::shared_ptr<const Storm::TableColumns>> read;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(connect(path(c.file)));
        // The table is asked for in capitals on purpose: its name is matched without regard to
        // case, while the column names come back as declared.
        const auto columns = conn().Columns("SCRATCH");
        ASSERT_TRUE(columns);
        QStringList names;
        for (const auto& column : columns->columns)
            names << column.name;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(columns->typeCodes.value("a"), c.typeOfA);
        EXPECT_EQ(columns->blankRow.count(), c.names.size());
        read.push_back(columns);
    }
    EXPECT_EQ(read[0], read[2]) << "one definition is read once";

    // A temporary table answers for its name before the file's own, in the
    // columns as in every statement.
    ASSERT_TRUE(connect(path("one.kx8")));
    ASSERT_TRUE(conn().SQLExecute("CREATE TEMP TABLE Scratch (ID INTEGER PRIMARY KEY, Shadow DOUBLE)"));
    ASSERT_EQ(conn().TableSchema("Scratch").size(), 2u);
    // The file's own Scratch has two columns as well, so the size proves nothing and the name
    // Shadow decides.
    EXPECT_EQ(conn().TableSchema("Scratch")[1].name, "Shadow");
}

// A working copy that fails its integrity check never replaces the file.
TEST_F(Connection, DamagedWorkingCopyIsNotWritten)
{
    const QString file = makeClientFile("client.kx8");
    const QByteArray before = fileBytes(file);
    ASSERT_TRUE(connect(file));
    sqlite3* db = conn().Database();
    ASSERT_EQ(Storm::execDirect(db,
                  "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT); CREATE INDEX tb ON t (b); "
                  "INSERT INTO t VALUES (1, 'x'), (2, 'y');"),
        SQLITE_OK);
    // The index is pointed at the table's own page: that page is used twice
    // and the index's page never.
    ASSERT_EQ(Storm::execDirect(db,
                  "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = (SELECT rootpage "
                  "FROM sqlite_master WHERE name = 't') WHERE name = 'tb'; PRAGMA writable_schema = "
                  "RESET;"),
        SQLITE_OK);

    // The copy is made and then fails its check, so the old file stays and the copy is removed.
    EXPECT_FALSE(conn().WriteDBtoFile(QString()));
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_TRUE(leftovers(QFileInfo(file).absolutePath()) == QStringList { "client.kx8" });
    ASSERT_EQ(m_seams.reporter->reports.size(), 1u);
    EXPECT_TRUE(m_seams.reporter->reports[0].message.contains("failed its integrity check"))
        << m_seams.reporter->reports[0].message.toStdString();
}

// A statement kept for reuse is handed out again only once let go; a use
// while it is still held gets a statement of its own.
TEST_F(Connection, AReusableStatementServesNestedUsesApart)
{
    ASSERT_TRUE(connect(path("reuse.kx8")));
    ASSERT_TRUE(conn().SQLExecute("INSERT INTO Plan (RetGoal) VALUES (1), (2)"));
    const QString query = "SELECT RetGoal FROM Plan WHERE RetGoal >= ? ORDER BY RetGoal";
    auto first = conn().PrepareReusable(query);
    ASSERT_TRUE(first && first->Bind(1, Variant(1)));
    Storm::RecordSet outer(first);
    ASSERT_FALSE(outer.AtEnd());
    auto nested = conn().PrepareReusable(query);
    ASSERT_TRUE(nested && nested->Bind(1, Variant(2)));
    // Both uses have the same query text. Sharing one statement would bind 2 over the 1 and reset
    // the outer loop in the middle of its rows.
    EXPECT_NE(nested->handle(), first->handle());
    Storm::RecordSet inner(nested);
    EXPECT_EQ(inner.Field(0).toInt64(), 2);
    EXPECT_EQ(outer.Field(0).toInt64(), 1);
    outer.MoveNext();
    EXPECT_EQ(outer.Field(0).toInt64(), 2);
    // Kept only to compare addresses later; it is not used as a statement.
    const sqlite3_stmt* kept = first->handle();
    // A statement is free again once its record set is closed and the pointer to it is let go, so
    // both are done for both uses.
    outer.Close();
    first.reset();
    inner.Close();
    nested.reset();

    // Let go, the kept one comes back reset and without the last values.
    auto again = conn().PrepareReusable(query);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->handle(), kept);
    ASSERT_TRUE(again->Bind(1, Variant(2)));
    Storm::RecordSet rows(again);
    // Were the old value 1 still bound, the first row would be 1.
    EXPECT_EQ(rows.Field(0).toInt64(), 2);
    rows.Close();
    again.reset();

    // Connecting to another file drops the kept statements; one still held
    // stays usable.
    auto held = conn().PrepareReusable(query);
    ASSERT_TRUE(conn().Connect(path("other.kx8"), QString()));
    ASSERT_TRUE(held->Bind(1, Variant(1)));
    Storm::RecordSet old(held);
    // The row with 1 was put into the first file's working copy, so the held statement still reads
    // that one and not the newly opened file.
    EXPECT_EQ(old.Field(0).toInt64(), 1);
    old.Close();
    held.reset();
    EXPECT_NE(conn().PrepareReusable(query), nullptr);
}

TEST_F(Connection, SqlLogKeepsPlaceholdersAndIsSavedOneLineAStatement)
{
    ASSERT_TRUE(connect(path("log.kx8")));
    // Starts the log afresh, so the two entries counted below come from this test's own calls.
    conn().ClearLog();
    EXPECT_TRUE(conn().SQLExecute("INSERT INTO Plan (ClientNotes) VALUES (?)", { Variant("secret note") }));
    conn().Vacuum();
    ASSERT_EQ(conn().mSQLLog.size(), 2u);
    EXPECT_EQ(conn().mSQLLog[0].SQL, "INSERT INTO Plan (ClientNotes) VALUES (?)");
    EXPECT_EQ(conn().mSQLLog[1].SQL, "VACUUM DATABASE");

    const QString logFile = path("sql.log");
    ASSERT_TRUE(conn().SaveLog(logFile));
    const QString text = QString::fromUtf8(fileBytes(logFile));
    EXPECT_EQ(
        text, "2026-06-15 10:30:00\tINSERT INTO Plan (ClientNotes) VALUES (?)\n2026-06-15 10:30:00\tVACUUM DATABASE\n");
    EXPECT_FALSE(text.contains("secret"));

    // With logging off, SaveLog answers false and does not leave an empty file behind.
    conn().EnableLogging = false;
    EXPECT_FALSE(conn().SaveLog(path("off.log")));
    EXPECT_FALSE(QFileInfo::exists(path("off.log")));
}

TEST_F(Connection, ErrorPropertiesNeedADatabase)
{
    DBConnection fresh;
    // Database answers null without a connection, but the error properties throw, so test Database
    // first.
    EXPECT_EQ(fresh.Database(), nullptr);
    EXPECT_THROW(fresh.LastErrorMessage(), NilObjectException);
    EXPECT_THROW(fresh.LastRowID(), NilObjectException);
    EXPECT_THROW(fresh.LastErrorCode(), NilObjectException);
}

TEST_F(Connection, ConnectWithoutFileUsesTheDefaultsFileLocation)
{
    auto connection = std::make_shared<DBConnection>();
    // This connection is not made by the fixture's connect, so it gets its updater here.
    connection->Updater = std::make_shared<Updater>();
    ASSERT_TRUE(connection->Connect(QString(), QString()));
    // The name stays empty although the defaults file was read, so the template is not recorded as
    // the client's file.
    EXPECT_TRUE(connection->DataBaseFile.isEmpty());
    const QString defaults = qvGlobalFunctions::GetDefaultsFileSave();
    EXPECT_EQ(pragmaInt(defaults, "PRAGMA user_version"), 5) << "the defaults file is brought up to date in place";
    EXPECT_EQ(pragmaInt(connection->Database(), "PRAGMA user_version"), 5);
}

namespace {

// The structure starts zeroed, so a path that does not exist gives mode 0. The mask drops the file
// type and keeps the permission bits.
mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Changes plan 1 in the working copy only; the file follows at the next WriteDBtoFile. An ASSERT
// leaves just this helper, so the calling test runs on after a failure here.
void changePlan(int goal)
{
    auto plan = Storm::DBObject::Load<Plan>(1);
    (*plan)["RetGoal"] = goal;
    ASSERT_TRUE(plan->Save());
}

} // namespace

TEST_F(Connection, SaveOverAFileLockedSinceItWasOpenedIsRefused)
{
    const QString file = makeClientFile("locked.kx8");
    ASSERT_TRUE(connect(file));
    changePlan(70000);
    // A rename needs write access to the folder, not to the file it replaces. The save would
    // therefore get past this lock unless it looked at the file's mode itself.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    const QByteArray before = fileBytes(file);

    EXPECT_FALSE(conn().WriteDBtoFile(QString()));
    EXPECT_TRUE(fileBytes(file) == before);
    EXPECT_EQ(modeOf(file), 0444u);
    ASSERT_EQ(m_seams.presenter->shown.size(), 1u);
    EXPECT_TRUE(m_seams.presenter->shown[0].text.contains("\"locked.kx8\" is locked"));
    EXPECT_TRUE(leftovers(QFileInfo(file).absolutePath()) == QStringList { "locked.kx8" });

    // Unlocked again, the same working copy is saved.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    // The refused save has not cost the user any work: the change to 70000 is still in the working
    // copy.
    EXPECT_TRUE(conn().WriteDBtoFile(QString()));
    EXPECT_EQ(pragmaInt(file, "PRAGMA user_version"), 5);
}

TEST_F(Connection, SaveKeepsTheFilesOwnPermissions)
{
    // The replacing file is a new one and would come with its own mode, so the old mode has to be
    // carried over. 0664 includes group write, which a common umask takes away from new files.
    for (const mode_t mode : { 0640u, 0600u, 0664u }) {
        SCOPED_TRACE(mode);
        const QString file = makeClientFile(QStringLiteral("mode%1.kx8").arg(mode, 0, 8));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        ASSERT_TRUE(connect(file));
        changePlan(60000);
        ASSERT_TRUE(conn().WriteDBtoFile(QString()));
        EXPECT_EQ(modeOf(file), mode);
    }
}

TEST_F(Connection, StrayCopiesOfAnInterruptedSaveAreRemovedAtTheNextOpenOrSave)
{
    const QString file = makeClientFile("client.kx8");
    const QString folder = QFileInfo(file).absolutePath();
    // A save that stops dead after its copy is complete (as in a crash) leaves the copy behind.
    ASSERT_TRUE(connect(file));
    changePlan(80000);
    // Throwing, unlike returning false, skips the normal removal of the copy. WriteDBtoFile still
    // answers false and does not let the exception out.
    conn().writeFailureHook = [](DBConnection::WriteStep step) {
        if (step == DBConnection::WriteStep::Rename)
            throw std::runtime_error("crash");
        return true;
    };
    EXPECT_FALSE(conn().WriteDBtoFile(QString()));
    // The client file and the copy left behind.
    ASSERT_EQ(leftovers(folder).size(), 2);

    const auto write = [&folder](const QString& name) {
        QFile f(QDir(folder).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // Names that are not a copy of this file, made by this program, stay.
    const QStringList others = { ".client.kx8.bak", ".client.kx8.AbC12", ".other.kx8.AbC123", "client.kx8.AbC123" };
    for (const QString& name : others)
        write(name);
    // A link stays too, even with a suffix of six characters; following or removing it could touch
    // the client file.
    ASSERT_TRUE(QFile::link(QDir(folder).filePath("client.kx8"), QDir(folder).filePath(".client.kx8.Link99")));
    QStringList kept = others + QStringList { ".client.kx8.Link99", "client.kx8" };
    kept.sort();
    // Both lists are sorted the same way before they are compared, as QDir's own order may treat
    // letter case differently.
    const auto present = [&folder] {
        QStringList names = leftovers(folder);
        names.sort();
        return names.join(' ').toStdString();
    };

    ASSERT_TRUE(connect(file));
    EXPECT_EQ(present(), kept.join(' ').toStdString());

    // A temporary file of the program's that no one writes any longer (a
    // crash left it) goes at the next run's save; the earlier form of the
    // name is another program's too, and stays.
    write(".client.kx8.Zz0099.ambervale");
    // The age matters: a fresh temporary file might still be in use by a save that is under way.
    ASSERT_TRUE(testing_support::makeOld(QDir(folder).filePath(".client.kx8.Zz0099.ambervale")));
    write(".client.kx8.Zz0099");
    kept << ".client.kx8.Zz0099";
    kept.sort();
    // Makes the program forget which folders it has already cleared, as a new run would; otherwise
    // this save could pass over the folder.
    platform::forgetSettledFolders();
    conn().writeFailureHook = nullptr;
    changePlan(81000);
    ASSERT_TRUE(conn().WriteDBtoFile(QString()));
    EXPECT_EQ(present(), kept.join(' ').toStdString());
}

// Files of the user's and of other programs beside a client file and among
// its backups, whole or partial, named like a temporary file or not, and
// however old: opening the client file, saving it and backing it up leaves
// every one as it was. Only the program's own marked temporary files are
// ever its leftovers.
TEST_F(Connection, FilesThatAreNotTheProgramsStayThroughOpenSaveAndBackup)
{
    const QString file = makeClientFile("Lee.kx8");
    const QString folder = QFileInfo(file).absolutePath();
    const QString backups = QDir(folder).filePath("Backups");
    ASSERT_TRUE(QDir().mkpath(backups));
    const QByteArray whole = fileBytes(file);
    // At least one byte shorter than the whole and at most 30,000 bytes, like a copy that broke
    // off midway.
    const QByteArray partial = whole.left(std::min<qsizetype>(whole.size() - 1, 30000));
    const struct
    {
        QString path;
        QByteArray bytes;
    } theirs[] = {
        { QDir(folder).filePath(".Lee.kx8.backup"), whole },
        { QDir(folder).filePath(".Lee.kx8.Ab12Cd"), partial },
        { QDir(folder).filePath(".Lee.kx8.Ef34Gh"), whole },
        { QDir(folder).filePath("Lee.kx8~"), whole },
        { QDir(folder).filePath(".~lock.Lee.kx8#"), "lee,lee-laptop,/home/lee,18.12.2026 09:14;" },
        { QDir(folder).filePath("Lee (conflicted copy 2026-12-18).kx8"), whole },
        { QDir(folder).filePath(".Lee.kx8.Ab12Cd.bak"), whole },
        { QDir(backups).filePath(".Lee_kx8_2026-12-17_10_00_00.Ab12Cd"), partial },
        { QDir(backups).filePath(".Lee_kx8_2026-12-17_11_00_00.Ef34Gh"), whole },
        { QDir(backups).filePath("Lee_kx8_2026-12-17_10_00_00~"), QByteArray() },
    };
    for (const auto& f : theirs) {
        QFile out(f.path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        out.close();
        // Made old so that age cannot be what protects them; only their names and marks can.
        ASSERT_TRUE(testing_support::makeOld(f.path));
    }
    const auto unchanged = [&](const char* after) {
        for (const auto& f : theirs)
            EXPECT_EQ(fileBytes(f.path), f.bytes) << QFileInfo(f.path).fileName().toStdString() << " after " << after;
    };

    ASSERT_TRUE(connect(file));
    unchanged("open");
    changePlan(90000);
    ASSERT_TRUE(conn().WriteDBtoFile(QString()));
    unchanged("save");
    QString why;
    // An empty answer means that no backup was made, and the reason is then in why.
    ASSERT_FALSE(FileStorage::writeBackup(conn().Database(), backups, file, QDateTime::currentDateTime(), nullptr, &why)
                     .isEmpty())
        << why.toStdString();
    unchanged("backup");
    // Three of the foreign files and the new backup make 4. Beside the client file lie seven more,
    // which makes 8; the Backups folder is not counted.
    EXPECT_EQ(leftovers(backups).size(), 4);
    EXPECT_EQ(leftovers(folder).size(), 8);
}

TEST_F(Connection, FoldersPipesAndDevicesNamedLikeClientFilesAreNotOpened)
{
    const QString folder = path("folder.kx8");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = path("pipe.kx8");
    // Opening a pipe for reading waits until someone writes to it, so its kind has to be
    // recognised before it is opened or the program would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& item : { folder, fifo, QStringLiteral("/dev/null") }) {
        SCOPED_TRACE(item.toStdString());
        // Cleared so that the count of 1 below holds for this item alone.
        m_seams.reporter->reports.clear();
        EXPECT_FALSE(connect(item));
        EXPECT_FALSE(conn().IsConnected());
        ASSERT_EQ(m_seams.reporter->reports.size(), 1u);
        EXPECT_TRUE(m_seams.reporter->reports[0].message.contains("is not a client data file"));
        EXPECT_TRUE(m_seams.reporter->reports[0].message.contains(QFileInfo(item).fileName()));
        EXPECT_FALSE(m_seams.reporter->reports[0].quit);
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Nothing may be created inside the folder while the open is tried.
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// A file left in the middle of a change by a writer that stopped (its journal
// beside it) opens as it was before that change, never half changed.
TEST_F(Connection, AFileLeftInTheMiddleOfAChangeOpensAsBeforeIt)
{
    const QString file = makeClientFile("client.kx8");
    const QString stopped = path("stopped.kx8");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    // A one-page cache makes the change reach the file before it commits.
    ASSERT_EQ(Storm::execDirect(db,
                  "PRAGMA cache_size = 1; BEGIN; UPDATE Plan SET RetGoal = 999; "
                  "CREATE TABLE Filler (x TEXT); "
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                  "INSERT INTO Filler SELECT hex(randomblob(200)) FROM n;"),
        SQLITE_OK);
    // The files as a power cut would leave them.
    ASSERT_TRUE(QFile::copy(file, stopped));
    // SQLite finds a journal by the database's name with -journal added, so the copy needs the
    // matching name. Both copies must be made before the ROLLBACK, which restores the file and
    // does away with the journal.
    ASSERT_TRUE(QFile::copy(file + "-journal", stopped + "-journal"));
    Storm::execDirect(db, "ROLLBACK");
    sqlite3_close(db);
    ASSERT_NE(fileBytes(stopped), fileBytes(file)) << "the change reached the copied file";

    ASSERT_TRUE(connect(stopped));
    auto plans = Storm::DBObject::New<Plan>()->GetAll(QString(), QString());
    ASSERT_EQ(plans.size(), 1u);
    // The journal has been played back: the goal is 50000 and not 999, and the Filler table is
    // gone.
    EXPECT_EQ((*plans[0])["RetGoal"].toInt64(), 50000);
    EXPECT_TRUE(conn().TableSchema("Filler").empty());
}

// The template made in a data folder on FAT through FUSE (no chmod, no hard
// links, no rename that may not replace), as a first start makes it: the
// new file is taken and the first save writes it whole, with nothing said;
// the next start reads it as written.
TEST_F(Connection, ANewFileWhereTheFileSystemKeepsNoPermissionsIsTakenAndWritten)
{
    // Stays in force to the end of the test, so both opens and the save meet the same refusals.
    const testing_support::FileCallsInPlace fat(testing_support::RefusingFileCalls::fatThroughFuse());
    const QString file = path("defaults.kx8");
    ASSERT_TRUE(connect(file));
    changePlan(65000);
    ASSERT_TRUE(conn().WriteDBtoFile(QString()));
    EXPECT_TRUE(m_seams.presenter->shown.empty());
    EXPECT_TRUE(m_seams.reporter->reports.empty());
    EXPECT_TRUE(m_seams.reporter->permissionErrors.empty());

    // Connecting again drops the working copy, so 65000 can only come from the file.
    ASSERT_TRUE(connect(file));
    EXPECT_EQ((*Storm::DBObject::Load<Plan>(1))["RetGoal"].toInt64(), 65000);
    EXPECT_TRUE(leftovers(QFileInfo(file).absolutePath()) == QStringList { "defaults.kx8" });
}
