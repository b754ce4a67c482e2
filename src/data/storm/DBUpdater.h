#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Storm {

class DBConnection;

// Brings a database's schema up to date, one versioned script at a time.
// Each script runs in one transaction together with the write of its new
// version, so a step is applied whole with its version or not at all.
class DBUpdater
{
public:
    virtual ~DBUpdater() = default;

    bool UsePragmaUserVersion = true;
    // Used when UsePragmaUserVersion is false.
    std::function<qint64(DBConnection&)> GetDBVersion;
    std::function<void(DBConnection&, qint64)> UpdateDBVersion;

    // Binds the updater to the connection and asks for the step after the
    // database's version.
    virtual void UpdateDatabase(DBConnection& connection);

    // The newest schema version the updater knows. A database beyond it was
    // written by a newer program, whose data this one would lose by writing
    // it back: the connection refuses it. Empty: no limit.
    virtual std::optional<qint64> NewestSchemaVersion() const { return std::nullopt; }
    // The columns the schema history gives a table, or an empty list for a
    // table it does not make. Of a table it makes, only these columns are
    // ever named in a statement; others that a file may hold are left alone.
    virtual QStringList OwnColumns(const QString& table) const
    {
        Q_UNUSED(table);
        return {};
    }

protected:
    // Runs one script and, when it succeeded, asks for the next step.
    virtual void ProcessUpdate(const QString& script, qint64 newVersion);
    // The "Update" event: a subclass that handles it runs the script after `version`.
    virtual bool HandlesUpdate() const { return false; }
    virtual void Update(DBConnection& connection, qint64 version);

    qint64 GetPragmaDBVersion();
    void UpdatePragmaDBVersion(qint64 version);
    bool ProcessSQLCommands(const QStringList& statements);
    void UpdateDatabase();

    DBConnection* mDBConn = nullptr; // the connection owns its updater
};

} // namespace Storm
