#pragma once

#include "data/storm/DBConnection.h"
#include "data/storm/RowValues.h"
#include "data/storm/XmlNode.h"
#include "platform/CIDictionary.h"
#include "platform/Variant.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace Storm {

class DBObject;
class DBObjectFactory;
using DBObjectPtr = std::shared_ptr<DBObject>;
using RecordList = std::vector<DBObjectPtr>;

// The text as a quoted SQL string literal ("'" doubled).
QString Quote(const QString& text);
// The current local date and time.
QDateTime Now();

// What record["Name"] gives: reads and writes the column by name, so that
// callers write (*gClient)["RetAge"] = 65 or (*gPlan)["RetGoal"].toCurrency().
class ColumnRef
{
public:
    ColumnRef(DBObject& record, QString name)
        : m_record(record)
        , m_name(std::move(name))
    {
    }

    Variant value() const;
    operator Variant() const { return value(); }
    ColumnRef& operator=(const Variant& value);
    ColumnRef& operator=(const ColumnRef& other) { return *this = other.value(); }

    std::int32_t toInt32() const { return value().toInt32(); }
    std::int64_t toInt64() const { return value().toInt64(); }
    double toDouble() const { return value().toDouble(); }
    ::Currency toCurrency() const { return value().toCurrency(); }
    bool toBool() const { return value().toBool(); }
    QString toString() const { return value().toString(); }
    bool isNil() const { return value().isNil(); }

private:
    DBObject& m_record;
    QString m_name;
};

// One row of one table. A record's table is named after its class, its key
// column is "ID", and its columns are whatever the table has; values are read
// and written by column name. Records are always held by shared pointers:
// make them with New/Load/LoadByKey/LoadWhere or through the factory.
class DBObject : public Object, public std::enable_shared_from_this<DBObject>
{
public:
    explicit DBObject(QString className);
    ~DBObject() override = default;
    DBObject(const DBObject&) = delete;
    DBObject& operator=(const DBObject&) = delete;

    // A new record without a row: every column of the table, each holding empty text.
    template <class T> static std::shared_ptr<T> New(DBConnectionPtr connection = {})
    {
        auto r = std::make_shared<T>();
        r->ConstructNew(std::move(connection));
        return r;
    }
    // The row with the key; without one, a new record whose key column holds the key.
    template <class T> static std::shared_ptr<T> Load(qint64 id, DBConnectionPtr connection = {})
    {
        auto r = std::make_shared<T>();
        r->ConstructById(id, std::move(connection));
        return r;
    }
    template <class T> static std::shared_ptr<T> LoadByKey(const QString& key, DBConnectionPtr connection = {})
    {
        auto r = std::make_shared<T>();
        r->ConstructByKey(key, std::move(connection));
        return r;
    }
    // The first row whose column holds the value.
    template <class T>
    static std::shared_ptr<T> LoadWhere(const QString& column, const Variant& value, DBConnectionPtr connection = {})
    {
        auto r = std::make_shared<T>();
        r->ConstructByColumn(column, value, std::move(connection));
        return r;
    }

    // The four ways a record is filled; a connection left empty means the default one.
    virtual void ConstructNew(DBConnectionPtr connection);
    virtual void ConstructById(qint64 id, DBConnectionPtr connection);
    virtual void ConstructByKey(const QString& key, DBConnectionPtr connection);
    virtual void ConstructByColumn(const QString& column, const Variant& value, DBConnectionPtr connection);
    // Fills the record from the current row of a query that selects the
    // table's columns in their order, as GetAll and Children read a whole
    // table at once: the same values, types and state ConstructById gives
    // for that row's key.
    virtual void ConstructFromRow(
        const RecordSet& row, const std::shared_ptr<const TableColumns>& columns, DBConnectionPtr connection);

    // A blank, unfilled object of the same class.
    virtual DBObjectPtr MakeBlank() const = 0;

    // The record factory through which records make the records they refer to.
    static std::shared_ptr<DBObjectFactory> Factory;
    // One shared object per class and key.
    static DBObjectPtr Create(const QString& className, qint64 id, const DBConnectionPtr& connection);
    // Empties the shared record cache; every connect does.
    static void ClearCache();
    static qsizetype CacheSize();
    // The cached records, to give back to the cache when a connect or an
    // open that replaced them fails and the earlier file stays in use.
    static CIDictionary<DBObjectPtr> CacheSnapshot();
    static void RestoreCache(CIDictionary<DBObjectPtr> records);
    // Deletes the row with the key; false for a key below 1 or a failed statement.
    static bool Delete(const QString& table, const QString& keyColumn, qint64 id, DBConnectionPtr connection = {});

    // The records of another table that point back to this record. Empty
    // (no list) when that table has no link column to this one.
    virtual std::optional<RecordList> Children(const QString& name);
    virtual QStringList ColumnNames() const;
    virtual bool Delete();
    // Every record of this record's table matching the condition (SQL with
    // "?" placeholders for `params`), in the order given (column names, each
    // with an optional ASC or DESC).
    virtual RecordList GetAll(const QString& condition, const QString& order, const Params& params = {});
    virtual Variant GetColumn(const QString& name) const;
    // Raises KeyNotFoundException for a name without an entry.
    virtual QString GetColumnType(const QString& name) const;
    virtual bool HasColumn(const QString& name) const { return mColumn.hasKey(name); }
    // A column's position among the record's columns (-1 when it has none),
    // the name of the column at a position (nullptr past the last) and its
    // value (the position must exist). A reader of the same columns on every
    // pass finds each once and reads it again by position, checking the name
    // it finds there: a record filled again may hold its columns in another
    // order.
    qsizetype ColumnPosition(const QString& name) const { return mColumn.indexOf(name); }
    const QString* ColumnNameAt(qsizetype position) const
    {
        return position >= 0 && position < mColumn.count() ? &mColumn.nameAt(position) : nullptr;
    }
    const Variant& ColumnValueAt(qsizetype position) const { return mColumn.valueAt(position); }
    // Such a reader's look-up: the column at `position` where the name found
    // there is the name itself (true), else the column's position by name, put
    // in `position` (-1 when the record has no such column).
    bool FindColumnAgain(const QString& name, qsizetype& position) const;
    virtual void SetColumn(const QString& name, const Variant& value);
    // Sets the column at a position (one ColumnAt gives) as SetColumn sets it.
    void SetColumnAt(qsizetype position, const Variant& value);
    virtual DBObjectPtr Parent(const QString& name);
    virtual bool Save();
    // As Save, but a failure shows nothing: failure gets the text Save would
    // have shown, for a caller that reports it once for a whole unit of work.
    bool SaveQuietly(QString& failure);
    virtual QString TableName() const { return mTableName; }

    ColumnRef operator[](const QString& name) { return ColumnRef(*this, name); }
    Variant operator[](const QString& name) const { return GetColumn(name); }
    Variant Operator_Lookup(const QString& name) const { return GetColumn(name); }
    DBObjectPtr Operator_Lookup(const QString& name, bool) { return Parent(name); }
    void Operator_Lookup(const QString& name, const Variant& value) { SetColumn(name, value); }

    QString DatabaseName() const;
    bool IsNew() const { return mIsNew; }
    bool IsDirty() const { return mIsDirty; }
    QString PrimaryKey() const;
    DBConnectionPtr Connection() const { return mDatabaseConnection; }
    bool UsePrimaryKeyValue = false;

    // Record XML: one record element (its columns, without the key), or a
    // collection element of several. Without a document a new one is made; the
    // element returned then keeps that document alive.
    XmlNodePtr Serialize(const XmlNodePtr& node = {}, XmlDocumentPtr document = {});
    static XmlNodePtr Serialize(const RecordList& records, const XmlNodePtr& node = {}, XmlDocumentPtr document = {});
    // Reads record elements back where their time stamp is newer than the row's.
    virtual void Deserialize(const XmlNodePtr& node, bool flag = false);
    // An unsaved copy of the record.
    virtual DBObjectPtr Duplicate();

protected:
    QString TimeStamp() const;
    QString SingularizeName() const;
    // The value as an SQL literal, for display: statements themselves bind their values.
    static QString SqlValue(const Variant& value);

    // The type codes of the record's columns, shared with the table's columns as read.
    std::shared_ptr<const CIDictionary<QString>> mColumnType;
    QString mPrimaryKey;
    bool mPrimaryKeyIsString = false;
    QString mTableName;
    QString mTimeStamp;

private:
    void Initialize(DBConnectionPtr& connection);
    const CIDictionary<QString>& columnTypes() const;
    // Fills the record from the first row whose column holds the value; a
    // record whose row is missing is new (and takes the key, when one is given).
    void loadWhere(const QString& column,
        const Variant& value,
        const std::shared_ptr<const TableColumns>& columns,
        const std::optional<Variant>& keyIfMissing);
    // Takes the table's columns: their names (each record holding its own
    // values) and type codes.
    void takeColumns(const std::shared_ptr<const TableColumns>& columns);
    void fillFromRow(const RecordSet& row, const std::shared_ptr<const TableColumns>& columns);
    // A record of the class for each row of a query of the table's columns,
    // each filled from its row; `traced` logs each row's key when the trace is on.
    RecordList recordsOfRows(const QString& className,
        const QString& table,
        RecordSet& rows,
        const std::shared_ptr<const TableColumns>& columns,
        qsizetype keyAt,
        bool traced) const;
    DBObjectFactory& factory() const;
    void store(Variant& stored, const Variant& value);
    bool saveRecord(QString* failure);
    bool saveFailed(const QString& error, const QString& statement, QString* failure);
    XmlNodePtr serializeInto(XmlNodePtr element, const XmlDocument& document);

    RowValues mColumn;
    DBConnectionPtr mDatabaseConnection;
    bool mIsDirty = false;
    bool mIsNew = false;
};

// The base of each record class: names the class (and so the table) and makes
// blank objects of it for the factory.
template <class Derived> class Record : public DBObject
{
public:
    Record()
        : DBObject(className())
    {
    }
    DBObjectPtr MakeBlank() const override { return std::make_shared<Derived>(); }

    // The class name, made once: a file opens with hundreds of records.
    static const QString& className()
    {
        static const QString name = QString::fromLatin1(Derived::ClassName);
        return name;
    }

    // Shorthands: Client::New(), Client::Load(12).
    static std::shared_ptr<Derived> New(DBConnectionPtr connection = {})
    {
        return DBObject::New<Derived>(std::move(connection));
    }
    static std::shared_ptr<Derived> Load(qint64 id, DBConnectionPtr connection = {})
    {
        return DBObject::Load<Derived>(id, std::move(connection));
    }
};

} // namespace Storm
