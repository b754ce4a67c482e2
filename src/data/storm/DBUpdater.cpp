/*
 * Walks a database up through its schema versions: UpdateDatabase reads the version and hands it
 * to Update, a subclass answers with ProcessUpdate, and a step that commits calls UpdateDatabase
 * again. The walk ends when Update starts no further step or a step fails.
 */
#include "data/storm/DBUpdater.h"

#include "data/storm/DBConnection.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <sqlite3.h>

namespace Storm {

void DBUpdater::UpdateDatabase(DBConnection& connection)
{
    mDBConn = &connection;
    UpdateDatabase();
}

void DBUpdater::UpdateDatabase()
{
    if (!mDBConn)
        throw NilObjectException(QStringLiteral("The updater has no connection."));
    if (HandlesUpdate())
        Update(*mDBConn, GetPragmaDBVersion());
}

void DBUpdater::Update(DBConnection&, qint64) { }

qint64 DBUpdater::GetPragmaDBVersion()
{
    if (!UsePragmaUserVersion)
        return GetDBVersion ? GetDBVersion(*mDBConn) : 0;
    sqlite3* db = mDBConn->Database();
    sqlite3_stmt* raw = nullptr;
    if (!db || sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &raw, nullptr) != SQLITE_OK)
        throw RuntimeException(QStringLiteral("The schema version could not be read."));
    Statement stmt(db, raw);
    return stepBounded(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : -1;
}

void DBUpdater::UpdatePragmaDBVersion(qint64 version)
{
    if (!UsePragmaUserVersion) {
        if (UpdateDBVersion)
            UpdateDBVersion(*mDBConn, version);
        return;
    }
    execDirect(mDBConn->Database(), QStringLiteral("PRAGMA user_version = ") + QString::number(version));
}

// Stops at the first failing statement and leaves undoing the earlier ones to the caller's
// rollback.
bool DBUpdater::ProcessSQLCommands(const QStringList& statements)
{
    sqlite3* db = mDBConn->Database();
    for (const QString& piece : statements) {
        const QString statement = piece.trimmed();
        if (execDirect(db, statement) != SQLITE_OK) {
            platform::presenter().newMsgBox(QStringLiteral("DB Error"),
                QStringLiteral("Databasebase Error:") + QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral("\n\n")
                    + QStringLiteral("Command: ") + statement);
            return false;
        }
    }
    return true;
}

void DBUpdater::ProcessUpdate(const QString& script, qint64 newVersion)
{
    sqlite3* db = mDBConn->Database();
    const qint64 before = GetPragmaDBVersion();
    execDirect(db, QStringLiteral("BEGIN TRANSACTION"));
    // The split cuts at every semicolon, so a script must hold none inside a literal or a trigger
    // body.
    bool ok = ProcessSQLCommands(script.split(QLatin1Char(';')));
    // The version is written inside the step's transaction, and never lowered:
    // a repair step run on a newer file only adds what it lacks.
    if (ok && newVersion > before)
        UpdatePragmaDBVersion(newVersion);
    if (ok)
        ok = execDirect(db, QStringLiteral("COMMIT")) == SQLITE_OK;
    if (!ok) {
        execDirect(db, QStringLiteral("ROLLBACK"));
        return;
    }
    // From version 3, a committed step to 4 makes Update run next with 4. A failed step returns
    // before this, so its script is not started again.
    UpdateDatabase();
}

} // namespace Storm
