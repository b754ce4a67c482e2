/*
 * Composes the message texts of the data layer's exceptions from a record's table and database
 * names, which are read during construction, so that the finished exception carries text and no
 * reference to the record it complains about.
 */
#include "data/storm/StormExceptions.h"

#include "data/storm/DBObject.h"

namespace Storm {

// Takes just the table name from the record and leaves the wording to the constructor that has two
// names.
ColumnNotFoundException::ColumnNotFoundException(const DBObject& record, const QString& name)
    : ColumnNotFoundException(record.TableName(), name)
{
}

ColumnNotFoundException::ColumnNotFoundException(const QString& table, const QString& name)
    : RuntimeException(QStringLiteral("There is no column named '") + name + QStringLiteral("' on table '") + table
        + QStringLiteral("'."))
{
}

TableNotFoundException::TableNotFoundException(const DBObject& record)
    : RuntimeException(QStringLiteral("There is no table named '") + record.TableName()
        + QStringLiteral("' in database '") + record.DatabaseName() + QStringLiteral("'."))
{
}

DatabaseNotConnectedException::DatabaseNotConnectedException(const DBObject& record)
    : RuntimeException(
        QStringLiteral("Table '") + record.TableName() + QStringLiteral("' does not have a DBConnection."))
{
}

InvalidSQLException::InvalidSQLException(const QString&)
    : RuntimeException(QStringLiteral("The database could not process the submitted SQL."))
{
}

} // namespace Storm
