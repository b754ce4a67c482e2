#pragma once

#include "platform/Variant.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Storm {

using Params = std::vector<Variant>;

// The most virtual-machine instructions (roughly) that one call into the
// engine may take before it is interrupted. A client file is small: no
// statement of the program comes near the limit, while a recursive query
// planted in a crafted file would otherwise run for ever.
inline std::atomic<qint64> StatementStepLimit { 100'000'000 };

// Installs the limit on a database; every statement of the data layer then
// runs through stepBounded or execBounded.
void guardStatements(sqlite3* db);
// One step of a statement, or one run of SQL text, with a fresh budget.
int stepBounded(sqlite3_stmt* stmt);
int execBounded(sqlite3* db, const QByteArray& sql);

// One prepared statement of a database. Values reach it only as bound
// parameters, never as SQL text.
class Statement
{
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt)
        : m_db(db)
        , m_stmt(stmt)
    {
    }
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const { return m_stmt; }
    sqlite3* database() const { return m_db; }

    // Binds one value (1-based index) as the file stores it: no value as the
    // empty text, whole numbers as integers, fractional numbers rounded to four
    // places, dates as their SQL text, flags as 1 and 0. False (with the reason)
    // for a value the file cannot hold: an object or a non-finite number.
    bool Bind(int index, const Variant& value, QString* why = nullptr);
    bool BindAll(const Params& params, QString* why = nullptr);

    // Runs the statement to its end; the engine's result code.
    int Run();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
};

// The rows of a query, read forward. It stands on its first row (or at its
// end) once made. Field names are known even when no row matched.
class RecordSet
{
public:
    explicit RecordSet(std::shared_ptr<Statement> statement);

    bool AtEnd() const { return m_atEnd; }
    void MoveNext();
    // The engine's code of the last step: a failure while reading ends the set.
    int ResultCode() const { return m_rc; }
    bool Failed() const;

    int FieldCount() const;
    QString FieldName(int index) const;
    Variant Field(int index) const;
    // The current row's first `count` fields (no more than the row has),
    // added to `out` in their order.
    void AppendFields(std::vector<Variant>& out, int count) const;
    void Close()
    {
        m_statement.reset();
        m_atEnd = true;
    }

private:
    void step();

    std::shared_ptr<Statement> m_statement;
    bool m_atEnd = true;
    int m_rc = 0;
};

// The value of the current row's column as the record layer holds it: a
// 64-bit integer, a double, text, or no value for NULL.
Variant columnValue(sqlite3_stmt* stmt, int index);

} // namespace Storm
