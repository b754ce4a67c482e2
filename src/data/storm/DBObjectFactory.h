#pragma once

#include "platform/CIDictionary.h"

#include <QString>

#include <functional>
#include <memory>

namespace Storm {

class DBConnection;
class DBObject;
class RecordSet;
struct TableColumns;

// Builds records of a class known only by its name (its table's name).
// Classes register a maker of a blank object; the maker's object is then
// built new (row id -1) or loaded from the row with the given id.
class DBObjectFactory
{
public:
    using Maker = std::function<std::shared_ptr<DBObject>()>;

    // Registers a record class by its type.
    template <class T> void AddClassToMap()
    {
        AddClassToMap(QString::fromLatin1(T::ClassName), [] { return std::make_shared<T>(); });
    }
    // Registers the class of a record object.
    void AddClassToMap(const DBObject& record);
    // A later registration under the same name replaces the earlier one.
    void AddClassToMap(const QString& className, Maker maker);

    // Null when the name is not registered. Exceptions of the record's
    // construction pass on unchanged.
    std::shared_ptr<DBObject> CreateNewInstance(
        const QString& className, qint64 rowId, const std::shared_ptr<DBConnection>& connection) const;

    // A record of the maker's class for the current row of a query of
    // `table`'s columns in their order (`keyAt` the key column's position):
    // the record is filled from the row as it stands. A record of another
    // table, or a row whose key is not a whole number, is loaded by its key
    // as above. The maker is looked up once for many rows.
    std::shared_ptr<DBObject> CreateFromRow(const Maker& maker,
        const QString& table,
        const RecordSet& row,
        const std::shared_ptr<const TableColumns>& columns,
        qsizetype keyAt,
        const std::shared_ptr<DBConnection>& connection) const;

    // The maker registered under the name; null when there is none.
    const Maker* MakerOf(const QString& className) const { return mClassMap.find(className); }

    bool IsRegistered(const QString& className) const { return mClassMap.hasKey(className); }

private:
    // A blank object of the class; null when the name is not registered.
    std::shared_ptr<DBObject> makeBlank(const QString& className) const;
    static std::shared_ptr<DBObject> makeBlank(const Maker& maker);

    CIDictionary<Maker> mClassMap;
};

} // namespace Storm
