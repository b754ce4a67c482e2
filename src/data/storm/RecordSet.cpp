#include "data/storm/RecordSet.h"

#include "platform/Currency.h"

#include <sqlite3.h>

#include <algorithm>

#include <cmath>

namespace Storm {

namespace {

// The engine calls the progress handler every so many instructions; the
// budget counts those calls since the current step began. All SQL of a
// thread runs one step at a time, so one counter a thread suffices.
constexpr int kInstructionsPerTick = 1000;
thread_local qint64 t_ticks = 0;

int progressGuard(void*)
{
    return ++t_ticks > StatementStepLimit.load() / kInstructionsPerTick ? 1 : 0;
}

bool bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT)
        == SQLITE_OK;
}

bool bindFraction(sqlite3_stmt* stmt, int index, double value, QString* why)
{
    if (!std::isfinite(value)) {
        if (why)
            *why = QStringLiteral("a number that is not finite cannot be stored");
        return false;
    }
    return sqlite3_bind_double(stmt, index, roundHalfAwayFromZero(value, 4)) == SQLITE_OK;
}

} // namespace

void guardStatements(sqlite3* db)
{
    if (db)
        sqlite3_progress_handler(db, kInstructionsPerTick, &progressGuard, nullptr);
}

int stepBounded(sqlite3_stmt* stmt)
{
    t_ticks = 0;
    return sqlite3_step(stmt);
}

int execBounded(sqlite3* db, const QByteArray& sql)
{
    t_ticks = 0;
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool Statement::Bind(int index, const Variant& value, QString* why)
{
    switch (value.kind()) {
    case Variant::Kind::Nil:
        // A column never given a value holds the empty text, never NULL.
        return bindText(m_stmt, index, QString());
    case Variant::Kind::Int32:
    case Variant::Kind::Int64:
        return sqlite3_bind_int64(m_stmt, index, value.toInt64()) == SQLITE_OK;
    case Variant::Kind::Boolean:
        return sqlite3_bind_int64(m_stmt, index, value.toBool() ? 1 : 0) == SQLITE_OK;
    case Variant::Kind::Single:
    case Variant::Kind::Double:
        return bindFraction(m_stmt, index, value.toDouble(), why);
    case Variant::Kind::Currency:
        return sqlite3_bind_double(m_stmt, index, value.toCurrency().toDouble()) == SQLITE_OK;
    case Variant::Kind::Date:
        return bindText(m_stmt, index, value.toString());
    case Variant::Kind::Text:
        return bindText(m_stmt, index, value.toString());
    case Variant::Kind::Object:
        break;
    }
    if (why)
        *why = QStringLiteral("an object cannot be stored in a column");
    return false;
}

bool Statement::BindAll(const Params& params, QString* why)
{
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (!Bind(static_cast<int>(i) + 1, params[i], why))
            return false;
    }
    return true;
}

int Statement::Run()
{
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = stepBounded(m_stmt);
    return rc;
}

namespace {

// Hands the column's value to `take` as what it is stored as: nothing, a
// whole number, a real or a text. One look-up of the column serves its type
// and its value: a statement is only ever stepped by the thread that
// prepared it.
template <typename Take> decltype(auto) readColumn(sqlite3_stmt* stmt, int index, Take&& take)
{
    sqlite3_value* value = sqlite3_column_value(stmt, index);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return take(static_cast<std::int64_t>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return take(sqlite3_value_double(value));
    case SQLITE_NULL:
        return take();
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return take(QString::fromUtf8(text, sqlite3_value_bytes(value)));
    }
    }
}

} // namespace

Variant columnValue(sqlite3_stmt* stmt, int index)
{
    return readColumn(stmt, index, [](auto&&... value) { return Variant(std::forward<decltype(value)>(value)...); });
}

RecordSet::RecordSet(std::shared_ptr<Statement> statement)
    : m_statement(std::move(statement))
{
    step();
}

void RecordSet::step()
{
    if (!m_statement) {
        m_atEnd = true;
        return;
    }
    m_rc = stepBounded(m_statement->handle());
    m_atEnd = m_rc != SQLITE_ROW;
}

void RecordSet::MoveNext()
{
    if (!m_atEnd)
        step();
}

bool RecordSet::Failed() const
{
    return m_rc != SQLITE_ROW && m_rc != SQLITE_DONE;
}

int RecordSet::FieldCount() const
{
    return m_statement ? sqlite3_column_count(m_statement->handle()) : 0;
}

QString RecordSet::FieldName(int index) const
{
    return m_statement ? QString::fromUtf8(sqlite3_column_name(m_statement->handle(), index)) : QString();
}

Variant RecordSet::Field(int index) const
{
    if (!m_statement || m_atEnd)
        return Variant();
    return columnValue(m_statement->handle(), index);
}

void RecordSet::AppendFields(std::vector<Variant>& out, int count) const
{
    if (!m_statement || m_atEnd)
        return;
    sqlite3_stmt* stmt = m_statement->handle();
    count = std::min(count, sqlite3_column_count(stmt));
    // Each value is made in its place in the row, never moved there.
    for (int i = 0; i < count; ++i)
        readColumn(stmt, i, [&out](auto&&... value) { out.emplace_back(std::forward<decltype(value)>(value)...); });
}

} // namespace Storm
