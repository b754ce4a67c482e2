/*
 * Gives the data layer tests a known starting state and a second view of what was written to disk.
 * The free functions go through the SQLite C API directly, so a mistake in the program's own
 * connection code cannot hide itself in the check. DataTest resets the shared default connection,
 * record factory and object cache around each test, and its connect and makeClientFile build on
 * that empty state. A test that uses conn() has to call one of those two first, because the resets
 * leave no default connection.
 */
#include "data/data_fixture.h"

#include <QFile>

#include <sqlite3.h>

namespace data_testing {

namespace {

// Splits each entry at its first space into name and declared type. An entry must contain that
// space: without one, the whole text would land in both halves.
Columns cols(std::initializer_list<const char*> spec)
{
    Columns out;
    for (const char* s : spec) {
        const QString text = QString::fromLatin1(s);
        const auto space = text.indexOf(QLatin1Char(' '));
        out.emplace_back(text.left(space), text.mid(space + 1));
    }
    return out;
}

} // namespace

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// Columns are vectors, so comparing two schemas is sensitive to column order and to the exact type
// text: PlanID comes before ID in Liability, and UseIt is INTEGER in Investment but BOOLEAN in
// Infusion.
const Schema& expectedSchema()
{
    static const Schema schema = {
        { "Plan",
            cols({ "ID INTEGER",
                "PlanDatVersionNumber TEXT",
                "DateCreated DATE",
                "DateUpdated DATE",
                "RetGoal CURRENCY",
                "Inflation DECIMAL",
                "TaxesBefore_StateLocal DECIMAL",
                "TaxesBefore_Federal DECIMAL",
                "TaxesBefore_Effective DECIMAL",
                "TaxesAfter_StateLocal DECIMAL",
                "TaxesAfter_Federal DECIMAL",
                "TaxesAfter_Effective DECIMAL",
                "EndIllustrationAge INTEGER",
                "LifeNeedsStopAge INTEGER",
                "SavingsSolverStopAge INTEGER",
                "SavingsSolverTax INTEGER",
                "SavingsSolverTaxDist INTEGER",
                "LifeNeedsWhoDies INTEGER",
                "LifeNeedsReturn DECIMAL",
                "LifeNeedsTax DECIMAL",
                "LifeNeedsAmount CURRENCY",
                "SavingsSolverReturn DECIMAL",
                "SavingsSolverAmount CURRENCY",
                "ClientNotesTitle TEXT",
                "ClientNotes TEXT" }) },
        { "Client",
            cols({ "ID INTEGER",
                "PlanID INTEGER",
                "ClientID INTEGER",
                "ClientFullName TEXT",
                "FirstName TEXT",
                "LastName TEXT",
                "Phone TEXT",
                "Email TEXT",
                "SSN TEXT",
                "Password TEXT",
                "Company TEXT",
                "Address1 TEXT",
                "Address2 TEXT",
                "City TEXT",
                "State TEXT",
                "Zip TEXT",
                "Birthmonth INTEGER",
                "Birthday INTEGER",
                "BirthYear INTEGER",
                "PhotoFileName TEXT",
                "LifeExpectancy INTEGER",
                "RetAge INTEGER",
                "JobIncome CURRENCY",
                "RaisePercent DECIMAL",
                "TaxDeferred_BalanceStart CURRENCY",
                "TaxDeferred_Contrib DECIMAL",
                "TaxDeferred_Return DECIMAL",
                "TaxDeferred_RetReturn DECIMAL",
                "TaxDeferred_Match DECIMAL",
                "TaxDeferredQ_BalanceStart CURRENCY",
                "TaxDeferredQ_Contrib DECIMAL",
                "TaxDeferredQ_Return DECIMAL",
                "TaxDeferredQ_RetReturn DECIMAL",
                "TaxDeferredQ_Match DECIMAL",
                "TaxDeferredNQ_BalanceStart CURRENCY",
                "TaxDeferredNQ_Contrib DECIMAL",
                "TaxDeferredNQ_Return DECIMAL",
                "TaxDeferredNQ_RetReturn DECIMAL",
                "TaxDeferredNQ_MaxWithdraw DECIMAL",
                "TaxDeferredNQ_CostBasis CURRENCY",
                "Taxable_BalanceStart CURRENCY",
                "Taxable_Contrib DECIMAL",
                "Taxable_Return DECIMAL",
                "Taxable_RetReturn DECIMAL",
                "TaxFree_BalanceStart CURRENCY",
                "TaxFree_Contrib DECIMAL",
                "TaxFree_Return DECIMAL",
                "TaxFree_RetReturn DECIMAL" }) },
        { "Infusion",
            cols({ "ID INTEGER",
                "PlanID INTEGER",
                "Description TEXT",
                "Value CURRENCY",
                "Return1 DECIMAL",
                "StartAge INTEGER",
                "Duration INTEGER",
                "Return2 DECIMAL",
                "TaxType INTEGER",
                "TaxRate DECIMAL",
                "UseIt BOOLEAN" }) },
        { "Expense",
            cols({ "ID INTEGER",
                "PlanID INTEGER",
                "Description TEXT",
                "Value CURRENCY",
                "Return1 DECIMAL",
                "StartAge INTEGER",
                "Duration INTEGER",
                "Return2 DECIMAL",
                "TaxType INTEGER",
                "TaxRate DECIMAL",
                "UseIt BOOLEAN" }) },
        { "Investment",
            cols({ "ID INTEGER",
                "PlanID INTEGER",
                "ClientID INTEGER",
                "Owner INTEGER",
                "Description TEXT",
                "Symbol VARCHAR(5)",
                "SymbolDescription TEXT",
                "BalanceStart CURRENCY",
                "BalanceProjected CURRENCY",
                "Contrib DECIMAL",
                "PreReturn DECIMAL",
                "RetReturn DECIMAL",
                "TotalGrowth CURRENCY",
                "TotalContrib CURRENCY",
                "TaxType INTEGER",
                "TaxAccum DECIMAL",
                "TaxDist DECIMAL",
                "CurrentAlloc DECIMAL",
                "ProposedAlloc DECIMAL",
                "Realloc DECIMAL",
                "strClassification TEXT",
                "intClassification INTEGER",
                "strAccountName TEXT",
                "CostBasis CURRENCY",
                "ExclusionRatio DECIMAL",
                "MaxWithdrawal DECIMAL",
                "UseIt INTEGER",
                "UseFor INTEGER" }) },
        { "SocSec",
            cols({ "ID INTEGER",
                "PlanID INTEGER",
                "ClientID INTEGER",
                "Description TEXT",
                "SSNPercent INTEGER",
                "StartAge INTEGER",
                "StopAge INTEGER",
                "MonthlyStart CURRENCY",
                "AnnualStart CURRENCY",
                "MonthlyProjected CURRENCY",
                "AnnualProjected CURRENCY",
                "TaxDist DECIMAL",
                "COLA DECIMAL",
                "Total CURRENCY",
                "EnableTaxes BOOLEAN" }) },
        { "Pension",
            cols({ "ID INTEGER",
                "PlanID INTEGER",
                "ClientID INTEGER",
                "Description TEXT",
                "StartAge INTEGER",
                "StopAge INTEGER",
                "MonthlyStart CURRENCY",
                "AnnualStart CURRENCY",
                "MonthlyProjected CURRENCY",
                "AnnualProjected CURRENCY",
                "TaxDist DECIMAL",
                "COLA_Before DECIMAL",
                "COLA_After DECIMAL",
                "OptionBefore INTEGER",
                "OptionAfter INTEGER",
                "Total CURRENCY",
                "EnableTaxes BOOLEAN" }) },
        { "Setting",
            cols({ "ID INTEGER",
                "PlanID INTEGER",
                "DistType TEXT",
                "ContribDP TEXT",
                "MatchDP TEXT",
                "TaxContribDP TEXT",
                "TaxFreeContribDP TEXT",
                "DisableEarlyDist INTEGER",
                "EnableRMDs BOOLEAN",
                "EnableBuiltinSocSec BOOLEAN",
                "DontAskAddContribsToInvestments BOOLEAN" }) },
        { "Liability",
            cols({ "PlanID INTEGER",
                "ID INTEGER",
                "Description TEXT",
                "Amount CURRENCY",
                "APR DECIMAL",
                "Payment CURRENCY",
                "UseIt BOOLEAN" }) },
        { "UserNote", cols({ "ID INTEGER", "PlanID INTEGER", "Content TEXT", "CreatedOn TEXT", "ModifiedOn TEXT" }) },
    };
    return schema;
}

// Lists the tables first, then asks for the columns of each, in the order in which the table
// defines them. SQLite keeps its own sqlite_sequence table in the same list when a table uses
// AUTOINCREMENT, so it would show up here as an extra entry.
Schema readSchema(const QString& path)
{
    Schema schema;
    sqlite3* db = nullptr;
    // Opening read-only creates nothing, so a missing file is reported here rather than appearing
    // as a new, empty database. SQLite expects the path in UTF-8.
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &tables, nullptr);
    std::vector<QString> names;
    // The text pointer is valid only until the next step or finalize, so each name is copied into
    // a QString at once.
    while (sqlite3_step(tables) == SQLITE_ROW)
        names.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0))));
    // Statements have to be finalized before the connection is closed; sqlite3_close refuses with
    // SQLITE_BUSY while one is still open.
    sqlite3_finalize(tables);
    for (const QString& name : names) {
        const QByteArray sql = QStringLiteral("PRAGMA table_info(%1)").arg(name).toUtf8();
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &info, nullptr);
        Columns columns;
        while (sqlite3_step(info) == SQLITE_ROW) {
            // In the rows of table_info, column 0 is the position, column 1 the name and column 2
            // the declared type.
            columns.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))),
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 2))));
        }
        sqlite3_finalize(info);
        schema[name] = columns;
    }
    sqlite3_close(db);
    return schema;
}

// Reads the first column of the first row on a connection the caller already holds. Use this
// overload for settings that belong to a connection, such as foreign_keys, which a newly opened
// connection would not share. The caller keeps ownership of db.
qint64 pragmaInt(sqlite3* db, const char* pragma)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr);
    qint64 v = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        v = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return v;
}

// Opens its own read-only connection, so it reports what is stored in the file, such as
// user_version, and not the state of a connection the program has open.
qint64 pragmaInt(const QString& path, const char* pragma)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const qint64 v = pragmaInt(db, pragma);
    sqlite3_close(db);
    return v;
}

// Returns void because ASSERT_EQ requires it. A failed open ends only this function; the calling
// test goes on.
void runOnFile(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    // Runs several statements separated by semicolons and stops at the first that fails. Outside
    // an explicit transaction, those before it have already taken effect.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // The message was allocated by SQLite, so it goes back through sqlite3_free, which accepts
    // null. It is released only after the check above has printed it.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A file that cannot be opened gives an empty array, the same as an empty file; a test that
// compares two results should also know that the file exists.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// These are process-wide statics, so anything a previous test left behind would carry over.
// m_seams is a member and already in place by the time this runs.
void DataTest::SetUp()
{
    qvGlobalFunctions::resetGlobals();
    Storm::DBConnection::Default.reset();
    Storm::DBObject::Factory.reset();
    Storm::DBObject::ClearCache();
}

// Clears the cached objects while the default connection still exists and drops the connection
// last. m_seams is destroyed only after this, so the temporary folder outlasts the connection.
void DataTest::TearDown()
{
    qvGlobalFunctions::resetGlobals();
    Storm::DBObject::ClearCache();
    Storm::DBObject::Factory.reset();
    Storm::DBConnection::Default.reset();
}

// Installs the factory whether or not the connection succeeded; the result speaks for the
// connection alone.
bool DataTest::connect(const QString& file)
{
    const bool ok = data::connectDefaultTo(file);
    data::installPlanRecordFactory();
    return ok;
}

// Leaves the new file as the default connection, so a test can go on with conn() or open the
// returned path separately. Failures are recorded without stopping, and the path is returned in
// either case.
QString DataTest::makeClientFile(const QString& name)
{
    const QString file = path(name);
    EXPECT_TRUE(connect(file));
    // Created after connect, which has installed the factory and the default connection by then.
    auto plan = Storm::DBObject::New<Plan>();
    (*plan)["PlanDatVersionNumber"] = "2026.1";
    (*plan)["RetGoal"] = 50000;
    EXPECT_TRUE(plan->Save());
    // The explicit write puts the saved row into the file itself, where readers that open it by
    // path can see it.
    EXPECT_TRUE(conn().WriteDBtoFile(QString()));
    return file;
}

} // namespace data_testing
