#include "data/storm/DBConnection.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "data/storm/DBObject.h"
#include "data/storm/DBUpdater.h"
#include "data/storm/StormExceptions.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sqlite3.h>

namespace Storm {

std::shared_ptr<DBConnection> DBConnection::Default;

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString engineMessage(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Client files hold personal data: a file the program creates is readable
// and writable by its owner only.
bool createPrivateFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    f.close();
    return f.setPermissions(kOwnerOnly);
}

sqlite3* openDatabase(const QString& path, int* rc)
{
    sqlite3* db = nullptr;
    *rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return db;
}

void report(const RuntimeException& e)
{
    platform::errorReporter().reportException(e, false);
}

} // namespace

int execDirect(sqlite3* db, const QString& statement)
{
    if (!db)
        return SQLITE_MISUSE;
    return sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
}

Variant queryScalar(sqlite3* db, const QString& statement)
{
    sqlite3_stmt* stmt = nullptr;
    if (!db || sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return Variant();
    Variant v;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        v = columnValue(stmt, 0);
    sqlite3_finalize(stmt);
    return v;
}

DBConnection::~DBConnection()
{
    if (mDatabase)
        sqlite3_close_v2(mDatabase);
}

qint64 DBConnection::LastErrorCode() const
{
    if (!mDatabase)
        throw NilObjectException(QStringLiteral("The connection has no database."));
    return sqlite3_errcode(mDatabase);
}

QString DBConnection::LastErrorMessage() const
{
    if (!mDatabase)
        throw NilObjectException(QStringLiteral("The connection has no database."));
    return engineMessage(mDatabase);
}

qint64 DBConnection::LastRowID() const
{
    if (!mDatabase)
        throw NilObjectException(QStringLiteral("The connection has no database."));
    return sqlite3_last_insert_rowid(mDatabase);
}

// ---- Connecting -------------------------------------------------------------

bool DBConnection::Connect(const QString& file, const QString& key)
{
    // Records of a previous file must never answer for this one; a connect
    // that fails leaves the earlier file in use, so its records come back.
    CIDictionary<DBObjectPtr> earlier = DBObject::CacheSnapshot();
    DBObject::ClearCache();
    const bool connected = connectOrReport(file, key);
    if (!connected)
        DBObject::RestoreCache(std::move(earlier));
    return connected;
}

bool DBConnection::connectOrReport(const QString& file, const QString& key)
{
    try {
        if (!key.isEmpty())
            throw RuntimeException(QStringLiteral("Encrypted client files are not supported."));
        return file.isEmpty() ? connectWithoutFile() : connectFile(file);
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        mIsConnected = false;
        report(e);
    } catch (const std::exception& e) {
        mIsConnected = false;
        report(RuntimeException(QString::fromUtf8(e.what())));
    }
    return false;
}

void DBConnection::reportOpenFailure(const QString& file, sqlite3* db, int rc)
{
    mIsConnected = false;
    platform::errorReporter().showFilePermissionsError(file);
    const QString message = db ? engineMessage(db) : QStringLiteral("The file could not be created.");
    report(RuntimeException(message, db ? sqlite3_errcode(db) : rc));
}

bool DBConnection::connectFile(const QString& file)
{
    if (!QFileInfo::exists(file) && !createPrivateFile(file)) {
        reportOpenFailure(file, nullptr, SQLITE_CANTOPEN);
        return false;
    }
    int rc = SQLITE_OK;
    sqlite3* fileDb = openDatabase(file, &rc);
    if (rc != SQLITE_OK) {
        reportOpenFailure(file, fileDb, rc);
        sqlite3_close_v2(fileDb);
        return false;
    }
    mIsConnected = true;
    // Only a file without pages takes the page size; an existing one keeps its own.
    execDirect(fileDb, QStringLiteral("PRAGMA page_size = 4096"));
    return copyIntoWorkingCopy(fileDb, file);
}

bool DBConnection::connectWithoutFile()
{
    sqlite3* source = nullptr;
    if (SingleDatabase) {
        try {
            const QString path = qvGlobalFunctions::GetDefaultsFileSave();
            if (!QFileInfo::exists(path))
                createPrivateFile(path);
            int rc = SQLITE_OK;
            source = openDatabase(path, &rc);
            if (rc != SQLITE_OK) {
                sqlite3_close_v2(source);
                return false;
            }
            mIsConnected = true;
            execDirect(source, QStringLiteral("PRAGMA page_size = 4096"));
            // The defaults file opened without a file reference is brought up to date in place.
            sqlite3* saved = std::exchange(mDatabase, source);
            try {
                if (!Updater)
                    throw NilObjectException(QStringLiteral("The connection has no updater."));
                Updater->UpdateDatabase(*this);
            } catch (const EndException&) {
                mDatabase = saved;
                throw;
            } catch (...) {
            }
            mDatabase = saved;
        } catch (const EndException&) {
            throw;
        } catch (...) {
            if (!source)
                return false;
        }
    } else {
        int rc = SQLITE_OK;
        source = openDatabase(QStringLiteral(":memory:"), &rc);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(source);
            return false;
        }
        mIsConnected = true;
    }
    return copyIntoWorkingCopy(source, QString());
}

bool DBConnection::copyIntoWorkingCopy(sqlite3* source, const QString& file)
{
    int rc = SQLITE_OK;
    sqlite3* memory = openDatabase(QStringLiteral(":memory:"), &rc);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(memory);
        sqlite3_close_v2(source);
        DataBaseFile.clear();
        return false;
    }
    rc = FileStorage::copyWhole(source, memory);
    QString problem;
    if (rc != SQLITE_DONE) {
        problem = engineMessage(memory);
        if (rc == SQLITE_NOTADB || problem.isEmpty() || problem == QLatin1String("not an error"))
            problem = QString::fromUtf8(sqlite3_errstr(rc));
    } else {
        // A database of another program holds tables but has never had the
        // first version of our schema.
        const qint64 version = queryScalar(memory, QStringLiteral("PRAGMA user_version")).toInt64();
        const qint64 tables = queryScalar(memory, QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt64();
        if (version <= 0 && tables > 0)
            problem = QStringLiteral("it holds tables of another program");
    }
    sqlite3_close_v2(source);
    if (!problem.isEmpty()) {
        sqlite3_close_v2(memory);
        mIsConnected = false;
        const QString name = file.isEmpty() ? QStringLiteral("defaults.kx8") : QFileInfo(file).fileName();
        // A file that is no database, or a database of another program, is not
        // ours; any other failure (a locked or unreadable file) says so instead.
        const bool foreign = rc == SQLITE_DONE || rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
        const QString text = foreign
            ? QStringLiteral("The file \"%1\" is not a client data file: %2. It has been left unchanged.")
            : QStringLiteral("The file \"%1\" could not be read: %2. It has been left unchanged.");
        report(RuntimeException(text.arg(name, problem), rc == SQLITE_DONE ? 0 : rc));
        return false;
    }
    if (mDatabase)
        sqlite3_close_v2(mDatabase);
    mDatabase = memory;
    DataBaseFile = file;
    if (Updater)
        Updater->UpdateDatabase(*this);
    return true;
}

void DBConnection::CloseDBConnection()
{
    if (!mDatabase)
        return;
    sqlite3_close_v2(mDatabase);
    mDatabase = nullptr;
    mIsConnected = false;
    mInTransaction = false;
    DataBaseFile.clear();
}

// ---- Writing back -------------------------------------------------------------

bool DBConnection::WriteDBtoFile(const QString& file)
{
    if (!file.isEmpty())
        DataBaseFile = file;
    if (DataBaseFile.isEmpty() || !mDatabase)
        return false;
    // The working copy must answer before anything is written: a database
    // reopened in memory would be empty and must never replace the file.
    if (queryScalar(mDatabase, QStringLiteral("Select 1")).toInt64() != 1) {
        platform::presenter().alert(QStringLiteral("Something went wrong saving the data: ") + LastErrorMessage());
        return false;
    }
    try {
        // A link is followed, so the file it names is replaced and the link stays.
        const QFileInfo target(DataBaseFile);
        return writeChecked(target.isSymLink() ? target.symLinkTarget() : target.absoluteFilePath());
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        report(e);
    } catch (const std::exception& e) {
        report(RuntimeException(QString::fromUtf8(e.what())));
    }
    return false;
}

// The working copy goes into a temporary file beside the target, which is
// checked and then renamed over the target: the old file stays whole until
// the new one is complete.
bool DBConnection::writeChecked(const QString& target)
{
    QString problem;
    FileStorage::CopyStep failedAt = FileStorage::CopyStep::CreateTemporary;
    const auto hook = [this](FileStorage::CopyStep step) { return stepAllowed(static_cast<WriteStep>(step)); };
    if (FileStorage::checkedCopy(mDatabase, target, FileStorage::Replace::Existing, hook, &problem, &failedAt))
        return true;
    if (failedAt == FileStorage::CopyStep::CreateTemporary) {
        platform::presenter().alert(QStringLiteral("Could not write to file. Select a new location to save the file."));
        return false;
    }
    report(RuntimeException(QStringLiteral("Could not save \"%1\": %2. The file on disk was not changed.")
                                .arg(QFileInfo(target).fileName(), problem)));
    return false;
}

// ---- Statements ----------------------------------------------------------------

std::shared_ptr<Statement> DBConnection::Prepare(const QString& statement)
{
    LogSQL(statement);
    if (!mDatabase)
        return nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(mDatabase, statement.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return std::make_shared<Statement>(mDatabase, stmt);
}

bool DBConnection::SQLExecute(const QString& statement, const Params& params)
{
    LogSQL(statement);
    if (!mDatabase)
        return false;
    int rc;
    if (params.empty()) {
        rc = execDirect(mDatabase, statement);
    } else {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(mDatabase, statement.toUtf8().constData(), -1, &raw, nullptr);
        Statement stmt(mDatabase, raw);
        if (rc == SQLITE_OK && raw) {
            QString why;
            rc = stmt.BindAll(params, &why) ? stmt.Run() : SQLITE_MISMATCH;
        }
    }
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        return true; // the engine runs in autocommit mode outside an explicit transaction
    if (sqlite3_errcode(mDatabase) == SQLITE_CANTOPEN) {
        DatabaseNotConnectedException e;
        e.setMessage(LastErrorMessage());
        e.setErrorNumber(SQLITE_CANTOPEN);
        report(e);
    }
    return false;
}

std::unique_ptr<RecordSet> DBConnection::SQLSelect(const QString& statement, const Params& params)
{
    auto stmt = Prepare(statement);
    if (!stmt || !stmt->BindAll(params))
        return nullptr;
    auto rs = std::make_unique<RecordSet>(std::move(stmt));
    if (rs->Failed())
        return nullptr;
    return rs;
}

bool DBConnection::StartTransaction()
{
    if (mInTransaction)
        return true;
    if (execDirect(mDatabase, QStringLiteral("BEGIN TRANSACTION")) == SQLITE_OK) {
        mInTransaction = true;
        return true;
    }
    platform::presenter().newMsgBox(
        QStringLiteral("Error"), QStringLiteral("Error starting transaction: ") + engineMessage(mDatabase));
    return false;
}

void DBConnection::EndTransaction()
{
    if (!mInTransaction)
        return;
    execDirect(mDatabase, QStringLiteral("COMMIT"));
    mInTransaction = false;
}

void DBConnection::CancelTransaction()
{
    if (!mInTransaction)
        return;
    execDirect(mDatabase, QStringLiteral("ROLLBACK"));
    mInTransaction = false;
}

void DBConnection::Vacuum()
{
    SQLExecute(QStringLiteral("VACUUM DATABASE"));
}

// ---- Schema --------------------------------------------------------------------

std::vector<ColumnInfo> DBConnection::TableSchema(const QString& table) const
{
    std::vector<ColumnInfo> out;
    sqlite3_stmt* raw = nullptr;
    if (!mDatabase
        || sqlite3_prepare_v2(mDatabase, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid", -1, &raw, nullptr)
            != SQLITE_OK)
        return out;
    Statement stmt(mDatabase, raw);
    stmt.Bind(1, Variant(table));
    while (sqlite3_step(raw) == SQLITE_ROW)
        out.push_back({ columnValue(raw, 0).toString(), columnValue(raw, 1).toString() });
    return out;
}

QString DBConnection::SchemaTableName(const QString& table) const
{
    sqlite3_stmt* raw = nullptr;
    if (!mDatabase
        || sqlite3_prepare_v2(mDatabase,
               "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
               -1,
               &raw,
               nullptr)
            != SQLITE_OK)
        return QString();
    Statement stmt(mDatabase, raw);
    stmt.Bind(1, Variant(table));
    return sqlite3_step(raw) == SQLITE_ROW ? columnValue(raw, 0).toString() : QString();
}

// ---- SQL log --------------------------------------------------------------------

void DBConnection::LogSQL(const QString& statement)
{
    if (EnableLogging)
        mSQLLog.push_back({ platform::clock().now(), statement });
}

bool DBConnection::SaveLog(const QString& file)
{
    if (file.isEmpty() || !EnableLogging)
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        throw IOException(
            QStringLiteral("Could not create the log file ") + file + QStringLiteral(": ") + out.errorString());
    for (const auto& entry : mSQLLog) {
        const QString line = entry.DateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\t')
            + entry.SQL + QLatin1Char('\n');
        out.write(line.toUtf8());
    }
    if (!out.commit())
        throw IOException(
            QStringLiteral("Could not write the log file ") + file + QStringLiteral(": ") + out.errorString());
    return true;
}

void DBConnection::LogTables()
{
    sqlite3_stmt* raw = nullptr;
    if (!mDatabase
        || sqlite3_prepare_v2(
               mDatabase, "SELECT name, type, sql FROM sqlite_master WHERE type = 'table'", -1, &raw, nullptr)
            != SQLITE_OK)
        return;
    Statement stmt(mDatabase, raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        QStringList parts;
        for (int i = 0; i < sqlite3_column_count(raw); ++i)
            parts << columnValue(raw, i).toString();
        for (const auto& column : TableSchema(parts.value(0)))
            parts << column.name << column.declaredType;
        platform::log(parts.join(QStringLiteral(", ")));
    }
}

QString DBConnection::GetAppFolderName() const
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const auto dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.left(dot);
    if (name.left(5).compare(QLatin1String("Debug"), Qt::CaseInsensitive) == 0)
        name = name.mid(5);
    return name;
}

} // namespace Storm
