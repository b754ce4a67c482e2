#include "data/storm/DBConnection.h"

#include "data/AppFolders.h"
#include "data/storm/DBObject.h"
#include "data/storm/DBUpdater.h"
#include "data/storm/StormExceptions.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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
    guardStatements(db);
    return db;
}

// The first column of the first row of a query, or nothing when the query
// fails in any way: while a file is probed, a failure means it is not ours.
std::optional<qint64> probeNumber(sqlite3* db, const char* query)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, query, -1, &stmt, nullptr) != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    std::optional<qint64> value;
    if (stepBounded(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
        value = sqlite3_column_int64(stmt, 0);
    if (sqlite3_finalize(stmt) != SQLITE_OK)
        value.reset();
    return value;
}

QString displayName(const QString& file)
{
    return file.isEmpty() ? QStringLiteral("defaults.kx8") : QFileInfo(file).fileName();
}

// The file a write replaces: a link is followed, so the file it names is
// replaced and the link stays.
QString resolvedTarget(const QString& file)
{
    const QFileInfo info(file);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

// A save writes ".NAME.XXXXXX" beside the file and renames it over the file;
// a save cut short (a crash, a power cut) leaves that copy behind, holding the
// client's data. Only such copies of this very file, made by this user, are
// removed; nothing else in the folder is touched.
void removeStrayCopies(const QString& target)
{
    const QFileInfo info(target);
    const QRegularExpression ours(
        QStringLiteral("^\\.") + QRegularExpression::escape(info.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const auto entries = info.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (ours.match(entry.fileName()).hasMatch() && entry.ownerId() == ::getuid())
            QFile::remove(entry.absoluteFilePath());
    }
}

// A file whose owner may not write it is locked: the program never replaces
// it, although the folder would let a rename do so.
bool isLocked(const QFileInfo& file)
{
    return file.exists() && (!(file.permissions() & QFileDevice::WriteOwner) || !file.isWritable());
}

// The permission bits a new copy of the file takes: the file's own, or owner
// only for a file the program creates.
mode_t keptMode(const QString& target)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        return st.st_mode & 0777;
    return S_IRUSR | S_IWUSR;
}

// A rename is durable only once the folder that holds the name is flushed.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Copies the whole of one database into another in one blocking pass; the
// engine's result code (SQLITE_DONE when everything was copied).
int backupWhole(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        return sqlite3_errcode(to);
    int rc = sqlite3_backup_step(b, -1);
    const int remaining = sqlite3_backup_remaining(b);
    const int finish = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE && (finish != SQLITE_OK || remaining != 0))
        rc = finish != SQLITE_OK ? finish : SQLITE_ERROR;
    return rc;
}

bool syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void report(const RuntimeException& e)
{
    platform::errorReporter().reportException(e, false);
}

} // namespace

QString QuoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

int execDirect(sqlite3* db, const QString& statement)
{
    if (!db)
        return SQLITE_MISUSE;
    return execBounded(db, statement.toUtf8());
}

Variant queryScalar(sqlite3* db, const QString& statement)
{
    sqlite3_stmt* stmt = nullptr;
    if (!db || sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return Variant();
    Variant v;
    if (stepBounded(stmt) == SQLITE_ROW)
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
    const QFileInfo info(file);
    // A folder, a pipe or a device is never a client file, whatever its name;
    // opening a pipe would even wait for a writer for ever.
    if (info.exists() && !info.isFile())
        return refuse(QStringLiteral("The item \"%1\" is not a client data file: it is not a regular file. It has been "
                                     "left unchanged.")
                          .arg(info.fileName()));
    if (info.exists())
        removeStrayCopies(resolvedTarget(file));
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
            // Only a file that is ours is changed in place.
            const QString refused = refusal(source, displayName(path));
            if (!refused.isEmpty()) {
                sqlite3_close_v2(source);
                return refuse(refused);
            }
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
    rc = backupWhole(source, memory);
    sqlite3_close_v2(source);
    const QString name = displayName(file);
    QString refused;
    if (rc != SQLITE_DONE) {
        QString problem = engineMessage(memory);
        if (rc == SQLITE_NOTADB || problem.isEmpty() || problem == QLatin1String("not an error"))
            problem = QString::fromUtf8(sqlite3_errstr(rc));
        // A file that is no database is not ours; any other failure (a locked
        // or unreadable file) says so instead.
        const bool foreign = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
        refused
            = (foreign ? QStringLiteral("The file \"%1\" is not a client data file: %2. It has been left unchanged.")
                       : QStringLiteral("The file \"%1\" could not be read: %2. It has been left unchanged."))
                  .arg(name, problem);
    } else {
        refused = refusal(memory, name);
    }
    if (!refused.isEmpty()) {
        sqlite3_close_v2(memory);
        return refuse(refused, rc == SQLITE_DONE ? 0 : rc);
    }
    if (mDatabase)
        sqlite3_close_v2(mDatabase);
    mDatabase = memory;
    DataBaseFile = file;
    if (Updater)
        Updater->UpdateDatabase(*this);
    return true;
}

QString DBConnection::refusal(sqlite3* db, const QString& name) const
{
    const auto version = probeNumber(db, "PRAGMA user_version");
    const auto tables = probeNumber(db, "SELECT count(*) FROM sqlite_master");
    // Triggers and views run SQL of the file's own whenever the program
    // touches a table; the program's schema has none.
    const auto code = probeNumber(db, "SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')");
    const QString notOurs
        = QStringLiteral("The file \"%1\" is not a client data file: %2. It has been left unchanged.");
    if (!version || !tables || !code) {
        QString problem = engineMessage(db);
        if (problem.isEmpty() || problem == QLatin1String("not an error"))
            problem = QStringLiteral("it cannot be read as a database");
        return notOurs.arg(name, problem);
    }
    if (*code > 0)
        return notOurs.arg(name, QStringLiteral("it holds triggers or views, which client files never have"));
    const auto newest = Updater ? Updater->NewestSchemaVersion() : std::nullopt;
    if (newest && *version > *newest)
        return QStringLiteral("The file \"%1\" was made by a newer version of Ambervale and cannot be opened by this "
                              "one. It has been left unchanged.")
            .arg(name);
    // A database of another program holds tables but has never had the first
    // version of our schema.
    if (*version <= 0 && *tables > 0)
        return notOurs.arg(name, QStringLiteral("it holds tables of another program"));
    return QString();
}

bool DBConnection::refuse(const QString& why, int code)
{
    mIsConnected = false;
    report(RuntimeException(why, code));
    return false;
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
        return writeChecked(resolvedTarget(DataBaseFile));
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
    const QFileInfo info(target);
    if (isLocked(info)) {
        platform::presenter().alert(QStringLiteral("The file \"%1\" is locked, so it cannot be saved. Select a new "
                                                   "location to save the file.")
                                        .arg(info.fileName()));
        return false;
    }
    removeStrayCopies(target);
    const mode_t mode = keptMode(target);
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    temporary.setAutoRemove(false);
    if (!stepAllowed(WriteStep::CreateTemporary) || !temporary.open()) {
        platform::presenter().alert(QStringLiteral("Could not write to file. Select a new location to save the file."));
        return false;
    }
    const QString tempPath = temporary.fileName();
    temporary.setPermissions(kOwnerOnly);
    temporary.close();

    QString problem;
    int rc = SQLITE_OK;
    sqlite3* target_db = openDatabase(tempPath, &rc);
    if (rc != SQLITE_OK) {
        problem = engineMessage(target_db);
    } else {
        execDirect(target_db, QStringLiteral("PRAGMA page_size = 4096"));
        if (!stepAllowed(WriteStep::Backup))
            problem = QStringLiteral("the copy was interrupted");
        else if ((rc = backupWhole(mDatabase, target_db)) != SQLITE_DONE)
            problem = QString::fromUtf8(sqlite3_errstr(rc));
        else if (!stepAllowed(WriteStep::Check))
            problem = QStringLiteral("the copy could not be checked");
        else if (queryScalar(target_db, QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
            problem = QStringLiteral("the copy failed its integrity check");
        else if (queryScalar(target_db, QStringLiteral("PRAGMA user_version")).toInt64()
            != queryScalar(mDatabase, QStringLiteral("PRAGMA user_version")).toInt64())
            problem = QStringLiteral("the copy has the wrong schema version");
    }
    if (target_db && sqlite3_close(target_db) != SQLITE_OK) {
        sqlite3_close_v2(target_db);
        if (problem.isEmpty())
            problem = QStringLiteral("the copy could not be closed");
    }
    if (problem.isEmpty() && !syncFile(tempPath))
        problem = QStringLiteral("the copy could not be flushed to disk");
    if (problem.isEmpty() && ::chmod(QFile::encodeName(tempPath).constData(), mode) != 0)
        problem = QStringLiteral("the copy could not be given the file's permissions");
    if (problem.isEmpty() && !stepAllowed(WriteStep::Rename))
        problem = QStringLiteral("the copy could not replace the file");
    if (problem.isEmpty()
        && std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0)
        problem = QStringLiteral("the copy could not replace the file");
    if (!problem.isEmpty()) {
        QFile::remove(tempPath);
        report(RuntimeException(QStringLiteral("Could not save \"%1\": %2. The file on disk was not changed.")
                                    .arg(info.fileName(), problem)));
        return false;
    }
    syncFolder(info.absolutePath());
    return true;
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

bool DBConnection::BeginTransaction()
{
    if (mInTransaction)
        return true;
    if (execDirect(mDatabase, QStringLiteral("BEGIN TRANSACTION")) != SQLITE_OK)
        return false;
    mInTransaction = true;
    return true;
}

bool DBConnection::StartTransaction()
{
    if (BeginTransaction())
        return true;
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

bool DBConnection::CommitTransaction(QString* why)
{
    if (!mInTransaction)
        return true;
    if (execDirect(mDatabase, QStringLiteral("COMMIT")) == SQLITE_OK) {
        mInTransaction = false;
        return true;
    }
    if (why)
        *why = engineMessage(mDatabase);
    // A refused commit leaves the transaction open; undo it so the working
    // copy is as it was before the transaction began.
    execDirect(mDatabase, QStringLiteral("ROLLBACK"));
    mInTransaction = false;
    return false;
}

TransactionGuard::TransactionGuard(DBConnection& connection)
    : m_connection(connection)
{
    if (!connection.IsConnected() || !connection.Database())
        throw DatabaseNotConnectedException();
    if (connection.InTransaction())
        return;
    if (!connection.BeginTransaction())
        throw RuntimeException(QStringLiteral("A transaction could not begin: ") + connection.LastErrorMessage());
    m_owned = true;
}

TransactionGuard::~TransactionGuard()
{
    if (m_owned && !m_done)
        m_connection.CancelTransaction();
}

void TransactionGuard::commit()
{
    m_done = true;
    if (!m_owned)
        return;
    QString why;
    if (!m_connection.CommitTransaction(&why))
        throw RuntimeException(QStringLiteral("The changes could not be committed: ") + why);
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
    // Of a table the program makes, a column it does not make is never used.
    const QStringList own = Updater ? Updater->OwnColumns(table) : QStringList();
    while (stepBounded(raw) == SQLITE_ROW) {
        ColumnInfo column { columnValue(raw, 0).toString(), columnValue(raw, 1).toString() };
        if (own.isEmpty() || own.contains(column.name, Qt::CaseInsensitive))
            out.push_back(std::move(column));
    }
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
    return stepBounded(raw) == SQLITE_ROW ? columnValue(raw, 0).toString() : QString();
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
    while (stepBounded(raw) == SQLITE_ROW) {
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
