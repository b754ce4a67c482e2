#include "data/storm/DBConnection.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "data/storm/DBObject.h"
#include "data/storm/DBUpdater.h"
#include "data/storm/EngineMemory.h"
#include "data/storm/StormExceptions.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <mutex>
#include <optional>

Q_LOGGING_CATEGORY(lcStormTrace, "ambervale.storm.trace", QtWarningMsg)

namespace Storm {

std::shared_ptr<DBConnection> DBConnection::Default;

namespace {

QString engineMessage(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Client files hold personal data: a file the program creates is readable
// and writable by its owner only, where the file system keeps permission
// bits at all (FAT does not: there that is no reason to fail). 0, or the
// system's error number.
int createPrivateFile(const QString& path)
{
    return platform::makeNewFile(path, platform::NewFileAccess::OwnerOnly);
}

// Set before the engine's first use, or not at all: the engine counts every
// allocation under a lock of its own unless told not to, and the program
// never asks for those counts; and it takes its memory from routines that
// hand freed small blocks out again.
const bool kEngineMemorySet = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_MALLOC, &engineMemory());
    return true;
}();

// A connection is only ever used by the thread that opened it (reports build
// from copies of the records), so it goes without the engine's own lock,
// which every call would otherwise take.
sqlite3* openDatabase(const QString& path, int* rc)
{
    sqlite3* db = nullptr;
    *rc = sqlite3_open_v2(path.toUtf8().constData(),
        &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
        nullptr);
    guardStatements(db);
    return db;
}

// A whole number of a probe's row, or nothing: while a file is probed,
// anything else means it is not ours.
std::optional<qint64> probeColumn(sqlite3_stmt* stmt, int column)
{
    if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(stmt, column);
}

QString displayName(const QString& file)
{
    return file.isEmpty() ? QStringLiteral("defaults.kx8") : QFileInfo(file).fileName();
}

void report(const RuntimeException& e)
{
    platform::errorReporter().reportException(e, false);
}

// A file the file system refused, with the system's error number (0 when
// it gave none) and `why` in plain words: handed to a caller that tells it
// itself (`refusal`), else told in the box of a save, with why where the
// file system said so; a locked file in the words every save uses for it.
// The caller then offers another place.
void tellNotWritten(const QString& target, int error, const QString& why, QString* refusal)
{
    if (refusal) {
        *refusal = why;
        return;
    }
    if (FileStorage::refusedAsLocked(error, target)) {
        platform::presenter().alert(
            FileStorage::asSentence(why) + QStringLiteral(" Select a new location to save the file."));
        return;
    }
    QString text = QStringLiteral("Could not write to file. Select a new location to save the file.");
    if (error != 0)
        text += QStringLiteral("\n\n") + FileStorage::asSentence(why);
    platform::presenter().alert(text);
}

// Whether cheap facts tell that the file cannot be written: its place, its
// name or its lock. The user is told why, or the caller given it.
bool refusedAt(const QString& target, QString* refusal)
{
    const int error = FileStorage::writeRefusal(target);
    if (error != 0)
        tellNotWritten(target, error, FileStorage::whyNotWritten(error, target), refusal);
    return error != 0;
}

} // namespace

QString ColumnTypeCode(const QString& declared)
{
    const QString t = declared.trimmed().toUpper();
    if (t.startsWith(QLatin1String("BOOL")))
        return QStringLiteral("12");
    if (t == QLatin1String("TIMESTAMP"))
        return QStringLiteral("10");
    if (t.startsWith(QLatin1String("DATE")))
        return QStringLiteral("8");
    if (t.contains(QLatin1String("INT")))
        return QStringLiteral("19");
    if (t == QLatin1String("CURRENCY"))
        return QStringLiteral("11");
    if (t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("REAL"))
        || t.startsWith(QLatin1String("FLOAT")))
        return QStringLiteral("7");
    if (t.startsWith(QLatin1String("DECIMAL")) || t.startsWith(QLatin1String("NUMERIC")))
        return QStringLiteral("6");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        return QStringLiteral("5");
    return QStringLiteral("0");
}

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

struct DBConnection::ReusableStatement
{
    std::unique_ptr<Statement> statement;
    bool inUse = false;
};

DBConnection::~DBConnection()
{
    forgetStatements();
    if (mDatabase)
        sqlite3_close_v2(mDatabase);
}

void DBConnection::forgetStatements()
{
    // A statement still held by a caller stays usable: the database is closed
    // with sqlite3_close_v2, which waits for its last statement.
    mReusable.clear();
    forgetColumns();
    // The watch goes with the working database; a database swapped in for a
    // while has been closed already and is not touched.
    if (mSchemasOf && mSchemasOf == mDatabase)
        sqlite3_set_authorizer(mSchemasOf, nullptr, nullptr);
    mSchemasOf = nullptr;
}

// Sees every statement prepared on the working database; one that creates,
// alters or drops a table, attaches a database or rolls back makes the
// columns read so far unreliable.
int DBConnection::watchSchema(void* self, int action, const char* first, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        // A rollback undoes whatever the schema gained since the transaction began.
        if (first && qstricmp(first, "ROLLBACK") == 0)
            static_cast<DBConnection*>(self)->forgetColumns();
        break;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        static_cast<DBConnection*>(self)->forgetColumns();
        break;
    default:
        break;
    }
    return SQLITE_OK;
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
    OpenRefusal = 0;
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

void DBConnection::reportOpenFailure(const QString& file, sqlite3* db, int rc, int refusal)
{
    mIsConnected = false;
    // A file the file system refused is told with why, plainly: no fault of
    // the program's to report.
    OpenRefusal = refusal;
    platform::errorReporter().showFilePermissionsError(
        file, refusal != 0 ? FileStorage::whyNotWritten(refusal, file) : QString());
    if (refusal != 0)
        return;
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
        FileStorage::removeStrayCopies(platform::linkedTarget(file));
    const bool made = !QFileInfo::exists(file);
    if (const int refused = made ? createPrivateFile(file) : 0) {
        reportOpenFailure(file, nullptr, SQLITE_CANTOPEN, refused);
        return false;
    }
    // A file made here that the connection does not take goes again: no
    // empty file is left for a later start to take for a client file.
    const auto connectedElseRemoved = [&](bool connected) {
        if (!connected && made && QFileInfo(file).size() == 0)
            QFile::remove(file);
        return connected;
    };
    if (sqlite3* memory = readWhole(file)) {
        mIsConnected = true;
        return takeWorkingCopy(memory, file);
    }
    int rc = SQLITE_OK;
    sqlite3* fileDb = openDatabase(file, &rc);
    if (rc != SQLITE_OK) {
        reportOpenFailure(file, fileDb, rc, fileDb ? sqlite3_system_errno(fileDb) : 0);
        sqlite3_close_v2(fileDb);
        return connectedElseRemoved(false);
    }
    mIsConnected = true;
    // Only a file without pages takes the page size; an existing one keeps its own.
    execDirect(fileDb, QStringLiteral("PRAGMA page_size = 4096"));
    return connectedElseRemoved(copyIntoWorkingCopy(fileDb, file));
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
    rc = FileStorage::copyWhole(source, memory);
    sqlite3_close_v2(source);
    if (rc != SQLITE_DONE) {
        const QString name = displayName(file);
        QString problem = engineMessage(memory);
        if (rc == SQLITE_NOTADB || problem.isEmpty() || problem == QLatin1String("not an error"))
            problem = QString::fromUtf8(sqlite3_errstr(rc));
        // A file that is no database is not ours; any other failure (a locked
        // or unreadable file) says so instead.
        const bool foreign = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
        sqlite3_close_v2(memory);
        return refuse(
            (foreign ? QStringLiteral("The file \"%1\" is not a client data file: %2. It has been left unchanged.")
                     : QStringLiteral("The file \"%1\" could not be read: %2. It has been left unchanged."))
                .arg(name, problem),
            rc);
    }
    return takeWorkingCopy(memory, file);
}

sqlite3* DBConnection::readWhole(const QString& file)
{
    // A journal or log beside the file means a writer may have left it in the
    // middle of a change: the engine opens such a file, finishing or undoing
    // that change first. So does it any file this cannot take whole.
    if (QFileInfo::exists(file + QStringLiteral("-journal")) || QFileInfo::exists(file + QStringLiteral("-wal")))
        return nullptr;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return nullptr;
    const qint64 size = in.size();
    if (size < 100)
        return nullptr;
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (!bytes)
        return nullptr;
    qint64 read = 0;
    while (read < size) {
        const qint64 got = in.read(reinterpret_cast<char*>(bytes) + read, size - read);
        if (got <= 0)
            break;
        read += got;
    }
    // Only a database in the rollback-journal form, read to its end, is taken.
    if (read != size || !in.atEnd() || !FileStorage::hasDatabaseHeader(bytes, size) || bytes[18] != 1
        || bytes[19] != 1) {
        sqlite3_free(bytes);
        return nullptr;
    }
    int rc = SQLITE_OK;
    sqlite3* memory = openDatabase(QStringLiteral(":memory:"), &rc);
    // The working copy owns the bytes from here on, and grows as it needs.
    if (rc != SQLITE_OK
        || sqlite3_deserialize(memory,
               "main",
               bytes,
               size,
               size,
               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
            != SQLITE_OK) {
        if (rc != SQLITE_OK)
            sqlite3_free(bytes);
        sqlite3_close_v2(memory);
        return nullptr;
    }
    return memory;
}

bool DBConnection::takeWorkingCopy(sqlite3* memory, const QString& file)
{
    const QString refused = refusal(memory, displayName(file));
    if (!refused.isEmpty()) {
        sqlite3_close_v2(memory);
        return refuse(refused);
    }
    forgetStatements();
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
    // The schema version, the number of schema entries and, of them, the
    // triggers and views: these run SQL of the file's own whenever the
    // program touches a table, and the program's schema has none.
    std::optional<qint64> version;
    std::optional<qint64> tables;
    std::optional<qint64> code;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
            "SELECT (SELECT user_version FROM pragma_user_version), count(*), "
            "count(CASE WHEN type IN ('trigger', 'view') THEN 1 END) FROM sqlite_master",
            -1,
            &stmt,
            nullptr)
            == SQLITE_OK
        && stmt && stepBounded(stmt) == SQLITE_ROW) {
        version = probeColumn(stmt, 0);
        tables = probeColumn(stmt, 1);
        code = probeColumn(stmt, 2);
    }
    if (sqlite3_finalize(stmt) != SQLITE_OK)
        version.reset();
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
    forgetStatements();
    sqlite3_close_v2(mDatabase);
    mDatabase = nullptr;
    mIsConnected = false;
    mInTransaction = false;
    DataBaseFile.clear();
}

// ---- Writing back -------------------------------------------------------------

bool DBConnection::WriteDBtoFile(const QString& file, QString* refusedWhy, FileStorage::Backup* keepReplaced)
{
    if (refusedWhy)
        refusedWhy->clear();
    if (!file.isEmpty())
        DataBaseFile = file;
    if (DataBaseFile.isEmpty() || !mDatabase)
        return false;
    // The working copy must answer before anything is written: a database
    // reopened in memory would be empty and must never replace the file.
    if (!Answers()) {
        platform::presenter().alert(QStringLiteral("Something went wrong saving the data: ") + LastErrorMessage());
        return false;
    }
    try {
        return writeChecked(platform::linkedTarget(DataBaseFile), refusedWhy, keepReplaced);
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        report(e);
    } catch (const std::exception& e) {
        report(RuntimeException(QString::fromUtf8(e.what())));
    }
    return false;
}

bool DBConnection::RefusesFile(const QString& file, QString* refusedWhy)
{
    const QString named = file.isEmpty() ? DataBaseFile : file;
    return !named.isEmpty() && refusedAt(platform::linkedTarget(named), refusedWhy);
}

bool DBConnection::Answers()
{
    const auto probe = PrepareReusable(QStringLiteral("Select 1"));
    if (!probe)
        return false;
    RecordSet row(probe);
    const bool answered = !row.Failed() && !row.AtEnd() && row.Field(0).toInt64() == 1;
    row.Close();
    return answered;
}

// The working copy goes into a temporary file beside the target, which is
// checked and then renamed over the target: the old file stays whole until
// the new one is complete.
bool DBConnection::writeChecked(const QString& target, QString* refusedWhy, FileStorage::Backup* keepReplaced)
{
    const QFileInfo info(target);
    // The file is written only where its place, its name and its lock let it
    // be: the checked copy asks that first (writeRefusal), before anything is
    // written, and a refusal is told below as refusedAt tells it.
    QString problem;
    FileStorage::CopyStep failedAt = FileStorage::CopyStep::CreateTemporary;
    int refused = 0;
    const auto hook = [this](FileStorage::CopyStep step) { return stepAllowed(static_cast<WriteStep>(step)); };
    if (FileStorage::checkedCopy(
            mDatabase, target, FileStorage::Replace::Existing, hook, &problem, &failedAt, &refused, keepReplaced))
        return true;
    // The file system refused the file, at whichever step: the user chooses
    // another place, told why. A copy that failed its checks is a fault.
    if (refused != 0 || failedAt == FileStorage::CopyStep::CreateTemporary) {
        tellNotWritten(target, refused, problem, refusedWhy);
        return false;
    }
    report(RuntimeException(
        QStringLiteral("Could not save \"%1\": %2. The file on disk was not changed.").arg(info.fileName(), problem)));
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

std::shared_ptr<Statement> DBConnection::PrepareReusable(const QString& statement)
{
    LogSQL(statement);
    return reusable(statement);
}

std::shared_ptr<Statement> DBConnection::reusable(const QString& statement)
{
    if (!mDatabase)
        return nullptr;
    std::shared_ptr<ReusableStatement>& slot = mReusable[statement];
    if (slot && slot->statement->database() != mDatabase)
        slot.reset();
    if (!slot || slot->inUse) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(mDatabase, statement.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK || !stmt) {
            sqlite3_finalize(stmt);
            if (!slot)
                mReusable.remove(statement);
            return nullptr;
        }
        // While the kept one is still in use (a nested query), this one is used once.
        if (slot)
            return std::make_shared<Statement>(mDatabase, stmt);
        slot = std::make_shared<ReusableStatement>();
        slot->statement = std::make_unique<Statement>(mDatabase, stmt);
    }
    slot->inUse = true;
    // The caller's handle resets the statement when let go, so that it holds
    // no read open and no values of the last use.
    std::shared_ptr<ReusableStatement> kept = slot;
    return std::shared_ptr<Statement>(kept->statement.get(), [kept](Statement* s) {
        sqlite3_reset(s->handle());
        sqlite3_clear_bindings(s->handle());
        kept->inUse = false;
    });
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
        // A statement with values (a record's insert or update) runs again
        // and again with others: it is parsed once and kept.
        if (const auto stmt = reusable(statement)) {
            QString why;
            rc = stmt->BindAll(params, &why) ? stmt->Run() : SQLITE_MISMATCH;
        } else {
            rc = sqlite3_errcode(mDatabase);
            if (rc == SQLITE_OK)
                rc = SQLITE_ERROR;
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
    const auto found = Columns(table);
    return found ? found->columns : std::vector<ColumnInfo>();
}

namespace {

// The columns read from a table definition, for every connection: the same
// definition (its CREATE TABLE text as the schema stores it) under the same
// own columns always gives the same columns, so a file opened again, or
// another file of the same schema, does not read them again.
class SharedColumns
{
public:
    std::shared_ptr<const TableColumns> find(const QString& key) const
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_read.value(key);
    }
    void keep(const QString& key, std::shared_ptr<const TableColumns> columns)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        // A few schemas are ever seen; the bound only keeps a long run small.
        if (m_read.size() >= 256)
            m_read.clear();
        m_read.insert(key, std::move(columns));
    }

private:
    mutable std::mutex m_lock;
    QHash<QString, std::shared_ptr<const TableColumns>> m_read;
};

SharedColumns& sharedColumns()
{
    static SharedColumns columns;
    return columns;
}

} // namespace

void DBConnection::forgetColumns() const
{
    mSchemas.clear();
    mDefinitions.clear();
    mDefinitionsRead = false;
}

QString DBConnection::tableDefinition(const QString& table) const
{
    if (!mDefinitionsRead) {
        mDefinitionsRead = true;
        // An unqualified name finds a temporary table before one of the
        // file, so a temporary table's definition is taken first.
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(mDatabase,
                "SELECT name, sql FROM sqlite_temp_master WHERE type = 'table' UNION ALL "
                "SELECT name, sql FROM sqlite_master WHERE type = 'table'",
                -1,
                &raw,
                nullptr)
            == SQLITE_OK) {
            Statement stmt(mDatabase, raw);
            while (stepBounded(raw) == SQLITE_ROW) {
                const QString name = columnValue(raw, 0).toString();
                if (!mDefinitions.hasKey(name))
                    mDefinitions.insert(name, columnValue(raw, 1).toString());
            }
        }
    }
    return mDefinitions.valueOr(table, QString());
}

std::shared_ptr<const TableColumns> DBConnection::Columns(const QString& table) const
{
    if (!mDatabase)
        return nullptr;
    // The columns read belong to one database, watched for schema changes
    // from the moment they are first read.
    if (mSchemasOf != mDatabase || mSchemasUpdater != Updater.get()) {
        forgetColumns();
        mSchemasOf = mDatabase;
        mSchemasUpdater = Updater.get();
        sqlite3_set_authorizer(mDatabase, &DBConnection::watchSchema, const_cast<DBConnection*>(this));
    }
    if (const auto* found = mSchemas.find(table))
        return *found;
    // Of a table the program makes, a column it does not make is never used.
    const QStringList own = Updater ? Updater->OwnColumns(table) : QStringList();
    const QString definition = tableDefinition(table);
    const QString sharedKey
        = definition.isEmpty() ? QString() : own.join(QLatin1Char(',')) + QLatin1Char('\n') + definition;
    if (!sharedKey.isEmpty()) {
        if (auto known = sharedColumns().find(sharedKey)) {
            mSchemas.insert(table, known);
            return known;
        }
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(
            mDatabase, "SELECT name, type, hidden FROM pragma_table_xinfo(?1) ORDER BY cid", -1, &raw, nullptr)
        != SQLITE_OK)
        return nullptr;
    Statement stmt(mDatabase, raw);
    stmt.Bind(1, Variant(table));
    auto read = std::make_shared<TableColumns>();
    QStringList quoted;
    // When every column of the table is read, and the table has no hidden or
    // generated ones, "*" names them: the same columns in the same order, and
    // far less for the engine to parse than the whole list.
    bool whole = true;
    while (stepBounded(raw) == SQLITE_ROW) {
        ColumnInfo column { columnValue(raw, 0).toString(), columnValue(raw, 1).toString() };
        if (sqlite3_column_int(raw, 2) != 0 || (!own.isEmpty() && !own.contains(column.name, Qt::CaseInsensitive))) {
            whole = false;
            continue;
        }
        quoted << QuoteName(column.name);
        read->typeCodes.insert(column.name, ColumnTypeCode(column.declaredType));
        read->blankRow.insert(column.name, Variant(QString()));
        read->columns.push_back(std::move(column));
    }
    // A table that is not there yet is looked for again next time.
    if (read->columns.empty())
        return nullptr;
    read->selectList = whole ? QStringLiteral("*") : quoted.join(QStringLiteral(", "));
    read->quotedNames = std::move(quoted);
    mSchemas.insert(table, read);
    if (!sharedKey.isEmpty())
        sharedColumns().keep(sharedKey, read);
    return read;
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
    QByteArray text;
    for (const auto& entry : mSQLLog) {
        const QString line = entry.DateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\t')
            + entry.SQL + QLatin1Char('\n');
        text += line.toUtf8();
    }
    QString why;
    if (FileStorage::writeWhole(file, text, &why) != 0)
        throw IOException(QStringLiteral("Could not write the log file ") + file + QStringLiteral(": ") + why);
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
