/*
 * Builds records of classes known only by name: a registered maker gives a blank object, which is
 * then filled as new, by its key or straight from a query row. A name without a maker yields null,
 * while a maker that returns null raises an exception.
 */
#include "data/storm/DBObjectFactory.h"

#include "data/storm/DBObject.h"
#include "data/storm/RecordSet.h"

namespace Storm {

void DBObjectFactory::AddClassToMap(const DBObject& record)
{
    // A blank object of the record's class serves as its prototype.
    AddClassToMap(record.TableName(), [prototype = record.MakeBlank()]() { return prototype->MakeBlank(); });
}

void DBObjectFactory::AddClassToMap(const QString& className, Maker maker)
{
    mClassMap.insert(className, std::move(maker));
}

std::shared_ptr<DBObject> DBObjectFactory::makeBlank(const QString& className) const
{
    const Maker* maker = MakerOf(className);
    return maker ? makeBlank(*maker) : nullptr;
}

std::shared_ptr<DBObject> DBObjectFactory::makeBlank(const Maker& maker)
{
    auto record = maker();
    if (!record)
        throw RuntimeException(QString());
    return record;
}

std::shared_ptr<DBObject> DBObjectFactory::CreateNewInstance(
    const QString& className, qint64 rowId, const std::shared_ptr<DBConnection>& connection) const
{
    auto record = makeBlank(className);
    if (!record)
        return nullptr;
    // Only -1 asks for a new record; 0 or another negative id still goes through the load by key.
    if (rowId == -1)
        record->ConstructNew(connection);
    else
        record->ConstructById(rowId, connection);
    return record;
}

std::shared_ptr<DBObject> DBObjectFactory::CreateFromRow(const Maker& maker,
    const QString& table,
    const RecordSet& row,
    const std::shared_ptr<const TableColumns>& columns,
    qsizetype keyAt,
    const std::shared_ptr<DBConnection>& connection) const
{
    auto record = makeBlank(maker);
    const Variant key = row.Field(static_cast<int>(keyAt));
    const QString& own = record->TableName();
    // The row's values fit only a record of the queried table. The exact comparison comes first,
    // so the case-insensitive one runs only for names that differ.
    if (key.kind() == Variant::Kind::Int64 && (own == table || own.compare(table, Qt::CaseInsensitive) == 0))
        record->ConstructFromRow(row, columns, connection);
    else
        record->ConstructById(key.toInt64(), connection);
    return record;
}

} // namespace Storm
