#include "data/storm/DBObjectFactory.h"

#include "data/storm/DBObject.h"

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

std::shared_ptr<DBObject> DBObjectFactory::CreateNewInstance(
    const QString& className, qint64 rowId, const std::shared_ptr<DBConnection>& connection) const
{
    const Maker* maker = mClassMap.find(className);
    if (!maker)
        return nullptr;
    auto record = (*maker)();
    if (!record)
        throw RuntimeException(QString());
    if (rowId == -1)
        record->ConstructNew(connection);
    else
        record->ConstructById(rowId, connection);
    return record;
}

} // namespace Storm
