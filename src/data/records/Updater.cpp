/*
 * Holds the schema history of the client file as SQL scripts, one for each step from a version to
 * the next. ScriptAfter picks the script for a version, and DoUpdate hands it to ProcessUpdate
 * with the version it leads to. OwnColumns answers from the same scripts, run once on an in-memory
 * database, so the history is written down in one place only.
 */
#include "data/records/Updater.h"

#include "data/storm/DBConnection.h"
#include "platform/CIDictionary.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

// One table of the first version. SQLite takes the type names as hints for storage and doesn't
// enforce them: VARCHAR(5), for instance, doesn't limit the length of the text.
struct TableScript
{
    const char* table;
    const char* columns; // "name TYPE" pairs joined by ", "
};

// The tables of the first schema version, in the order they are created.
constexpr TableScript kVersion1[] = {
    { "Plan",
        "ID INTEGER PRIMARY KEY, PlanDatVersionNumber TEXT, DateCreated DATE, DateUpdated DATE, RetGoal CURRENCY, "
        "Inflation DECIMAL, TaxesBefore_StateLocal DECIMAL, TaxesBefore_Federal DECIMAL, "
        "TaxesBefore_Effective DECIMAL, TaxesAfter_StateLocal DECIMAL, TaxesAfter_Federal DECIMAL, "
        "TaxesAfter_Effective DECIMAL, EndIllustrationAge INTEGER, LifeNeedsStopAge INTEGER, "
        "SavingsSolverStopAge INTEGER, SavingsSolverTax INTEGER, SavingsSolverTaxDist INTEGER, "
        "LifeNeedsWhoDies INTEGER, LifeNeedsReturn DECIMAL, LifeNeedsTax DECIMAL, LifeNeedsAmount CURRENCY, "
        "SavingsSolverReturn DECIMAL, SavingsSolverAmount CURRENCY" },
    { "Client",
        "ID INTEGER PRIMARY KEY, PlanID INTEGER, ClientID INTEGER, ClientFullName TEXT, FirstName TEXT, "
        "LastName TEXT, Phone TEXT, Email TEXT, SSN TEXT, Password TEXT, Company TEXT, Address1 TEXT, "
        "Address2 TEXT, City TEXT, State TEXT, Zip TEXT, Birthmonth INTEGER, Birthday INTEGER, BirthYear INTEGER, "
        "PhotoFileName TEXT, LifeExpectancy INTEGER, RetAge INTEGER, JobIncome CURRENCY, RaisePercent DECIMAL, "
        "TaxDeferred_BalanceStart CURRENCY, TaxDeferred_Contrib DECIMAL, TaxDeferred_Return DECIMAL, "
        "TaxDeferred_RetReturn DECIMAL, TaxDeferred_Match DECIMAL, TaxDeferredQ_BalanceStart CURRENCY, "
        "TaxDeferredQ_Contrib DECIMAL, TaxDeferredQ_Return DECIMAL, TaxDeferredQ_RetReturn DECIMAL, "
        "TaxDeferredQ_Match DECIMAL, TaxDeferredNQ_BalanceStart CURRENCY, TaxDeferredNQ_Contrib DECIMAL, "
        "TaxDeferredNQ_Return DECIMAL, TaxDeferredNQ_RetReturn DECIMAL, TaxDeferredNQ_MaxWithdraw DECIMAL, "
        "TaxDeferredNQ_CostBasis CURRENCY, Taxable_BalanceStart CURRENCY, Taxable_Contrib DECIMAL, "
        "Taxable_Return DECIMAL, Taxable_RetReturn DECIMAL, TaxFree_BalanceStart CURRENCY, "
        "TaxFree_Contrib DECIMAL, TaxFree_Return DECIMAL, TaxFree_RetReturn DECIMAL" },
    { "Infusion",
        "ID INTEGER PRIMARY KEY, PlanID INTEGER, Description TEXT, Value CURRENCY, Return1 DECIMAL, "
        "StartAge INTEGER, Duration INTEGER, Return2 DECIMAL, TaxType INTEGER, TaxRate DECIMAL, UseIt BOOLEAN" },
    { "Expense",
        "ID INTEGER PRIMARY KEY, PlanID INTEGER, Description TEXT, Value CURRENCY, Return1 DECIMAL, "
        "StartAge INTEGER, Duration INTEGER, Return2 DECIMAL, TaxType INTEGER, TaxRate DECIMAL, UseIt BOOLEAN" },
    { "Investment",
        "ID INTEGER PRIMARY KEY, PlanID INTEGER, ClientID INTEGER, Owner INTEGER, Description TEXT, "
        "Symbol VARCHAR(5), SymbolDescription TEXT, BalanceStart CURRENCY, BalanceProjected CURRENCY, "
        "Contrib DECIMAL, PreReturn DECIMAL, RetReturn DECIMAL, TotalGrowth CURRENCY, TotalContrib CURRENCY, "
        "TaxType INTEGER, TaxAccum DECIMAL, TaxDist DECIMAL, CurrentAlloc DECIMAL, ProposedAlloc DECIMAL, "
        "Realloc DECIMAL, strClassification TEXT, intClassification INTEGER, strAccountName TEXT, "
        "CostBasis CURRENCY, ExclusionRatio DECIMAL, MaxWithdrawal DECIMAL, UseIt INTEGER" },
    { "SocSec",
        "ID INTEGER PRIMARY KEY, PlanID INTEGER, ClientID INTEGER, Description TEXT, SSNPercent INTEGER, "
        "StartAge INTEGER, StopAge INTEGER, MonthlyStart CURRENCY, AnnualStart CURRENCY, "
        "MonthlyProjected CURRENCY, AnnualProjected CURRENCY, TaxDist DECIMAL, COLA DECIMAL, Total CURRENCY, "
        "EnableTaxes BOOLEAN" },
    { "Pension",
        "ID INTEGER PRIMARY KEY, PlanID INTEGER, ClientID INTEGER, Description TEXT, StartAge INTEGER, "
        "StopAge INTEGER, MonthlyStart CURRENCY, AnnualStart CURRENCY, MonthlyProjected CURRENCY, "
        "AnnualProjected CURRENCY, TaxDist DECIMAL, COLA_Before DECIMAL, COLA_After DECIMAL, "
        "OptionBefore INTEGER, OptionAfter INTEGER, Total CURRENCY, EnableTaxes BOOLEAN" },
    { "Setting",
        "ID INTEGER PRIMARY KEY, PlanID INTEGER, DistType TEXT, ContribDP TEXT, MatchDP TEXT, "
        "TaxContribDP TEXT, TaxFreeContribDP TEXT, DisableEarlyDist INTEGER, EnableRMDs BOOLEAN, "
        "EnableBuiltinSocSec BOOLEAN" },
};

// Builds one CREATE TABLE statement for each entry, in array order. Splitting at the comma and
// space puts each column on its own line: "ID INTEGER PRIMARY KEY, PlanID INTEGER" becomes two
// lines. Column lists that continue over several literals must therefore keep the ", " at the end
// of each piece, which also keeps the SQL valid.
QString version1Script()
{
    QString script;
    for (const auto& t : kVersion1) {
        script += QStringLiteral("CREATE TABLE %1 (\n    %2\n);\n")
                      .arg(QLatin1String(t.table),
                          QString::fromLatin1(t.columns).split(QStringLiteral(", ")).join(QStringLiteral(",\n    ")));
    }
    return script;
}

// The tables and columns that the schema history makes, read from a scratch
// database that the scripts are run on, so the list can never disagree with them.
CIDictionary<QStringList> ownSchema()
{
    CIDictionary<QStringList> schema;
    sqlite3* db = nullptr;
    // The in-memory database is private to this connection and vanishes when it is closed, so no
    // client file is touched.
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be released;
        // closing a null handle does nothing.
        sqlite3_close_v2(db);
        return schema;
    }
    // Replays the history from nothing: version 0 yields the script of the first version, and each
    // later pass applies the next step to its result. The loop stops before NewestVersion, so a
    // new step shows up here only once that constant is raised as well.
    for (qint64 version = 0; version < Updater::NewestVersion; ++version)
        Storm::execDirect(db, Updater::ScriptAfter(version));
    sqlite3_stmt* stmt = nullptr;
    // Joins each table with its own column list. The rowid order lists tables as they were
    // created, and cid keeps the columns in table order, so those added by ALTER TABLE come last:
    // UseFor ends the Investment list.
    sqlite3_prepare_v2(db,
        "SELECT m.name, c.name FROM sqlite_master AS m, pragma_table_info(m.name) AS c "
        "WHERE m.type = 'table' ORDER BY m.rowid, c.cid",
        -1,
        &stmt,
        nullptr);
    // A failed prepare leaves stmt null, which skips the loop; finalizing a null statement is
    // harmless.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        const QString table = Storm::columnValue(stmt, 0).toString();
        // Each row brings one column, so the list gathered so far is fetched, extended and stored
        // back. The first row of a table starts from an empty list.
        QStringList columns = schema.valueOr(table, QStringList());
        columns << Storm::columnValue(stmt, 1).toString();
        schema.insert(table, columns);
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return schema;
}

} // namespace

QStringList Updater::OwnColumns(const QString& table) const
{
    // Built on the first call and shared by all Updater objects afterwards, so the scripts are not
    // replayed for each lookup. A table the scripts don't create gives an empty list.
    static const CIDictionary<QStringList> schema = ownSchema();
    return schema.valueOr(table, QStringList());
}

// The argument is the version a file has now, not the one wanted: 2 returns the step that leads to
// version 3. A version with no further step gives an empty string, which DoUpdate takes as nothing
// to do. Changing an existing case doesn't alter files that have already passed that step, so a
// schema change belongs in a new case.
QString Updater::ScriptAfter(qint64 version)
{
    // Zero and negative versions both count as a file without tables.
    if (version < 1)
        return version1Script();
    switch (version) {
    case 1:
        return QStringLiteral("ALTER TABLE Plan ADD ClientNotesTitle TEXT;\nALTER TABLE Plan ADD ClientNotes TEXT;");
    case 2:
        return QStringLiteral("ALTER TABLE Setting ADD DontAskAddContribsToInvestments BOOLEAN;");
    case 3:
        // PlanID stands before ID in this table, unlike in the others, and OwnColumns reports the
        // columns in that order.
        return QStringLiteral("CREATE TABLE Liability (PlanID INTEGER, ID INTEGER PRIMARY KEY, Description TEXT, "
                              "Amount CURRENCY, APR DECIMAL, Payment CURRENCY, UseIt BOOLEAN);\n"
                              "ALTER TABLE Investment ADD COLUMN UseFor INTEGER;");
    case 4:
        return QStringLiteral("CREATE TABLE UserNote (ID INTEGER PRIMARY KEY, PlanID INTEGER, Content TEXT, "
                              "CreatedOn TEXT, ModifiedOn TEXT);");
    default:
        return QString();
    }
}

// Picks a single step, the one that follows the given version, and doesn't loop on to later ones
// itself. Setting::repairSchema relies on this to run the step from version 2 by itself.
void Updater::DoUpdate(qint64 version)
{
    const QString script = ScriptAfter(version);
    if (script.isEmpty())
        return;
    // Every version below 1 gets the first script, so the result is 1 whatever the number was: -3
    // gives 1, where adding one would give -2. From 1 upwards the next number is right, so 2 gives
    // 3.
    ProcessUpdate(script, version < 1 ? 1 : version + 1);
}

// The connection passed in is not used; the step is chosen from the version alone, by the same
// path as a direct call to DoUpdate.
void Updater::Update(Storm::DBConnection&, qint64 version)
{
    DoUpdate(version);
}
