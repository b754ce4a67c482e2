#pragma once

#include "data/storm/RecordSet.h"
#include "platform/CIDictionary.h"

#include <QDateTime>
#include <QHash>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace FileStorage {
struct Backup;
}

struct sqlite3;

// The data layer's trace: the SQL log of the program's connections and the
// record look-ups. Off by default, so that it costs nothing; switched on with
// QT_LOGGING_RULES="ambervale.storm.trace.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcStormTrace)

namespace Storm {

class DBUpdater;

// One entry of the SQL log: when a statement ran and its text (with its
// placeholders: values never enter the log).
struct DBSQLLog
{
    QDateTime DateTime;
    QString SQL;
};

// One column of a table as the schema declares it.
struct ColumnInfo
{
    QString name;
    QString declaredType;
};

// What the record layer needs of one table, read once: its columns in order,
// their quoted names joined for a SELECT list, each column's type code, and a
// row of empty values under the column names.
struct TableColumns
{
    std::vector<ColumnInfo> columns;
    QString selectList; // the columns as a SELECT names them: "*" when that is all of them
    QStringList quotedNames; // each column's name quoted for SQL, in order
    CIDictionary<QString> typeCodes;
    CIDictionary<Variant> blankRow;
};

// The type code the record layer keeps for a declared column type ("19" for
// integers, "5" for text, ...).
QString ColumnTypeCode(const QString& declared);

// The gateway to a client file. Connect copies the file whole into a private
// in-memory database, the working copy; every read and write goes there, and
// WriteDBtoFile replaces the file by a checked copy of it. File references are
// paths; an empty path stands for no file.
class DBConnection
{
public:
    // The steps of writing the working copy back. A test hook may stop the
    // write at any of them; the file on disk must survive every stop.
    enum class WriteStep
    {
        CreateTemporary,
        Backup,
        Check,
        Rename,
    };
    using WriteFailureHook = std::function<bool(WriteStep)>; // false stops the write at that step

    DBConnection() = default;
    virtual ~DBConnection();
    DBConnection(const DBConnection&) = delete;
    DBConnection& operator=(const DBConnection&) = delete;

    static std::shared_ptr<DBConnection> Default;

    sqlite3* Database() const { return mDatabase; }
    QString DataBaseFile;
    bool EnableLogging = false;
    bool InTransaction() const { return mInTransaction; }
    bool IsConnected() const { return mIsConnected; }
    // The last three raise NilObjectException before a database exists.
    qint64 LastErrorCode() const;
    QString LastErrorMessage() const;
    qint64 LastRowID() const;
    std::vector<DBSQLLog> mSQLLog;
    // The system's error number when the last Connect failed because the
    // file system refused the file (a read-only folder, no permission, a
    // full disk); the user has been told why. 0 otherwise.
    int OpenRefusal = 0;
    bool SingleDatabase = true;
    std::shared_ptr<DBUpdater> Updater;
    WriteFailureHook writeFailureHook;

    virtual void CancelTransaction();
    virtual void ClearLog() { mSQLLog.clear(); }
    virtual void CloseDBConnection();
    virtual bool Connect(const QString& file, const QString& key);
    virtual void EndTransaction();
    // Begins a transaction without a message of its own; false when the
    // engine refuses (LastErrorMessage says why). An open one is kept: true.
    virtual bool BeginTransaction();
    // Commits the open transaction and answers whether the commit took; a
    // refused commit is rolled back and why gets the engine's message.
    // Without a transaction: true.
    virtual bool CommitTransaction(QString* why = nullptr);
    // Null when the engine rejects the statement.
    virtual std::shared_ptr<Statement> Prepare(const QString& statement);
    // The same for a statement that runs again and again (a record's row
    // query): it is parsed once and kept, and handed out again once the
    // previous user has let it go. Null when the engine rejects it.
    std::shared_ptr<Statement> PrepareReusable(const QString& statement);
    // Whether the working copy answers a one-row query as it should: one
    // reopened empty or broken must not be written into or written out.
    bool Answers();
    virtual bool SaveLog(const QString& file);
    virtual bool SQLExecute(const QString& statement, const Params& params = {});
    // Null when the engine rejects the statement.
    virtual std::unique_ptr<RecordSet> SQLSelect(const QString& statement, const Params& params = {});
    virtual bool StartTransaction();
    virtual void Vacuum();
    // A file the file system refuses is told in a save's box, unless
    // `refusedWhy` is given: it then says why, and nothing is shown. With
    // `keepReplaced`, the file the write replaces is kept as that backup
    // (FileStorage::checkedCopy).
    virtual bool WriteDBtoFile(
        const QString& file, QString* refusedWhy = nullptr, FileStorage::Backup* keepReplaced = nullptr);
    // Whether the file WriteDBtoFile would write (the connection's own for
    // an empty one) cannot be written, as cheap facts tell before anything
    // is: its name too long, its folder read-only or not the user's, the
    // file locked. The user is then told why, as when the write fails, or
    // `refusedWhy` says why.
    bool RefusesFile(const QString& file, QString* refusedWhy = nullptr);

    // The columns of a table in their order; empty when there is no such table.
    // Names that go into SQL text are checked against this list first. Read
    // once per table; any statement that may change the schema clears what
    // was read.
    std::vector<ColumnInfo> TableSchema(const QString& table) const;
    // The same with what the record layer builds from it; null when there is
    // no such table.
    std::shared_ptr<const TableColumns> Columns(const QString& table) const;
    // The table's name as the schema spells it, or empty text when there is none.
    QString SchemaTableName(const QString& table) const;

private:
    // PrepareReusable without the log entry.
    std::shared_ptr<Statement> reusable(const QString& statement);
    bool connectOrReport(const QString& file, const QString& key);
    bool connectFile(const QString& file);
    bool connectWithoutFile();
    bool copyIntoWorkingCopy(sqlite3* source, const QString& file);
    // The file read whole into a new in-memory database, or null when it is
    // to be opened through the engine instead.
    static sqlite3* readWhole(const QString& file);
    // Makes a new in-memory database the working copy, unless it is refused.
    bool takeWorkingCopy(sqlite3* memory, const QString& file);
    // Why a database cannot be taken for a client file, or empty text when it can.
    QString refusal(sqlite3* db, const QString& name) const;
    bool refuse(const QString& why, int code = 0);
    void reportOpenFailure(const QString& file, sqlite3* db, int rc, int refusal);
    bool writeChecked(const QString& target, QString* refusedWhy, FileStorage::Backup* keepReplaced);
    bool stepAllowed(WriteStep step) const { return !writeFailureHook || writeFailureHook(step); }
    void LogSQL(const QString& statement);
    void LogTables();
    QString GetAppFolderName() const;

    // Drops the kept statements and table columns: the database they belong
    // to is about to be closed or replaced.
    void forgetStatements();
    void forgetColumns() const;
    // The table's CREATE TABLE text as the schema stores it; empty for none.
    QString tableDefinition(const QString& table) const;
    static int watchSchema(void* self, int action, const char*, const char*, const char*, const char*);

    sqlite3* mDatabase = nullptr;
    bool mInTransaction = false;
    bool mIsConnected = false;

    struct ReusableStatement;
    QHash<QString, std::shared_ptr<ReusableStatement>> mReusable;
    // The columns read per table (by its name in any letter case), for the
    // database and updater they were read with.
    mutable CIDictionary<std::shared_ptr<const TableColumns>> mSchemas;
    // The CREATE TABLE text of each table (by its name in any letter case),
    // read at once when first asked for, with the columns.
    mutable CIDictionary<QString> mDefinitions;
    mutable bool mDefinitionsRead = false;
    mutable sqlite3* mSchemasOf = nullptr;
    mutable const DBUpdater* mSchemasUpdater = nullptr;
};

using DBConnectionPtr = std::shared_ptr<DBConnection>;

// A unit of work on the working database: begins a transaction when made and
// rolls it back when it goes out of scope uncommitted, so that a failure
// half way leaves the database as it was. A transaction already open on the
// connection is joined: it is neither committed nor rolled back here.
class TransactionGuard
{
public:
    // Raises DatabaseNotConnectedException without a connected database, and
    // RuntimeException with the engine's message when no transaction can begin.
    explicit TransactionGuard(DBConnection& connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Commits; raises RuntimeException with the engine's message (after the
    // rollback) when the commit is refused.
    void commit();

private:
    DBConnection& m_connection;
    bool m_owned = false;
    bool m_done = false;
};

// A table or column name as an SQL identifier: in double quotes, a quote
// inside doubled, so no name can change what a statement does.
QString QuoteName(const QString& name);

// Runs one statement directly on a database (not logged); its result code.
int execDirect(sqlite3* db, const QString& statement);
// The first column of the first row of a query run directly, or nil.
Variant queryScalar(sqlite3* db, const QString& statement);

} // namespace Storm
