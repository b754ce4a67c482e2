#pragma once

#include "platform/Exceptions.h"

namespace Storm {

class DBObject;

// A column name that a record does not have.
class ColumnNotFoundException : public RuntimeException
{
public:
    ColumnNotFoundException(const DBObject& record, const QString& name);
    // The same for a copy of a record of the table.
    ColumnNotFoundException(const QString& table, const QString& name);
    QString className() const override { return QStringLiteral("Storm.ColumnNotFoundException"); }

protected:
    ColumnNotFoundException() = default;
};

// A table that cannot be read.
class TableNotFoundException : public RuntimeException
{
public:
    explicit TableNotFoundException(const DBObject& record);
    QString className() const override { return QStringLiteral("Storm.TableNotFoundException"); }

protected:
    TableNotFoundException() = default;
};

// A record or statement without a connected database. The connection also
// makes one without a record and fills in the engine's message itself.
class DatabaseNotConnectedException : public RuntimeException
{
public:
    DatabaseNotConnectedException() = default;
    explicit DatabaseNotConnectedException(const DBObject& record);
    QString className() const override { return QStringLiteral("Storm.DatabaseNotConnectedException"); }
};

// A query that the database refused.
class InvalidSQLException : public RuntimeException
{
public:
    // The statement is not kept: the message is the same whatever it was.
    explicit InvalidSQLException(const QString& statement);
    QString className() const override { return QStringLiteral("Storm.InvalidSQLException"); }

protected:
    InvalidSQLException() = default;
};

} // namespace Storm
