#include "data/storm/DBObject.h"

#include "data/storm/DBObjectFactory.h"
#include "data/storm/StormExceptions.h"
#include "platform/Seams.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Storm {

std::shared_ptr<DBObjectFactory> DBObject::Factory;

namespace {

CIDictionary<DBObjectPtr>& cache()
{
    static CIDictionary<DBObjectPtr> records;
    return records;
}

bool sameName(const QString& a, const QString& b)
{
    // Letters fold one to one, so names of different lengths never match.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Why a value cannot be written into a column, or empty text when it can.
QString unstorable(const Variant& value)
{
    if (value.kind() == Variant::Kind::Object)
        return QStringLiteral("an object cannot be stored in a column");
    if ((value.kind() == Variant::Kind::Double || value.kind() == Variant::Kind::Single)
        && !std::isfinite(value.toDouble()))
        return QStringLiteral("a number that is not finite cannot be stored");
    return QString();
}

// The insert or update statement of a record holding its table's columns as
// read depends on nothing but those columns, the table, its key and which of
// the two it is: it is written once and kept for every save of such a record.
class SaveStatements
{
public:
    const QString* find(const std::shared_ptr<const TableColumns>& columns,
        const QString& table,
        const QString& key,
        bool insert,
        bool keyIncluded) const
    {
        for (const Kept& kept : m_kept) {
            if (kept.columns == columns && kept.insert == insert && kept.keyIncluded == keyIncluded
                && kept.table == table && kept.key == key)
                return &kept.text;
        }
        return nullptr;
    }
    void keep(std::shared_ptr<const TableColumns> columns,
        const QString& table,
        const QString& key,
        bool insert,
        bool keyIncluded,
        const QString& text)
    {
        // A few tables are ever saved; the bound only keeps a long run small.
        if (m_kept.size() >= 64)
            m_kept.clear();
        m_kept.push_back({ std::move(columns), table, key, insert, keyIncluded, text });
    }

private:
    struct Kept
    {
        // Held, so that the columns' place is never taken by others while kept.
        std::shared_ptr<const TableColumns> columns;
        QString table;
        QString key;
        bool insert;
        bool keyIncluded;
        QString text;
    };
    std::vector<Kept> m_kept;
};

SaveStatements& saveStatements()
{
    thread_local SaveStatements statements;
    return statements;
}

// The query of a table's rows whose column holds the bound value, in the
// columns as read: "*" only where those are all of the table's columns, so
// that no column that is not the program's own comes with the row.
QString rowQuery(const QString& table, const TableColumns& columns, const QString& column)
{
    return QStringLiteral("SELECT ") + columns.selectList + QStringLiteral(" FROM ") + QuoteName(table)
        + QStringLiteral(" WHERE ") + QuoteName(column) + QStringLiteral(" = ?");
}

// The names and blank values, and the type codes, of a table's columns as a
// record holds them: shared with the columns as read.
std::shared_ptr<const RowValues::Layout> layoutOf(const std::shared_ptr<const TableColumns>& columns)
{
    return { columns, &columns->blankRow };
}

std::shared_ptr<const CIDictionary<QString>> typesOf(const std::shared_ptr<const TableColumns>& columns)
{
    return { columns, &columns->typeCodes };
}

// The position of the key column among a table's columns, or -1.
qsizetype keyPosition(const TableColumns& columns, const QString& key)
{
    for (std::size_t i = 0; i < columns.columns.size(); ++i) {
        if (sameName(columns.columns[i].name, key))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

const QStringList kUnencodedNames = { QStringLiteral("timestamp"),
    QStringLiteral("date"),
    QStringLiteral("dateFrom"),
    QStringLiteral("dateTo"),
    QStringLiteral("expirationDate") };

} // namespace

QString Quote(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QDateTime Now()
{
    return platform::clock().now();
}

Variant ColumnRef::value() const
{
    return m_record.GetColumn(m_name);
}

ColumnRef& ColumnRef::operator=(const Variant& value)
{
    m_record.SetColumn(m_name, value);
    return *this;
}

DBObject::DBObject(QString className)
    : mTableName(std::move(className))
{
}

// ---- Construction ---------------------------------------------------------------

void DBObject::Initialize(DBConnectionPtr& connection)
{
    if (!connection)
        connection = DBConnection::Default;
    if (!connection)
        throw NilObjectException(QStringLiteral("There is no database connection."));
    if (!connection->IsConnected())
        throw DatabaseNotConnectedException(*this);
    mDatabaseConnection = connection;
    mColumn.clear();
    mColumnType.reset();
}

void DBObject::takeColumns(const std::shared_ptr<const TableColumns>& columns)
{
    mColumn = RowValues(layoutOf(columns));
    mColumnType = typesOf(columns);
}

void DBObject::ConstructNew(DBConnectionPtr connection)
{
    Initialize(connection);
    mIsNew = true;
    // The working copy is in memory: a table without columns is missing from
    // the file, which is no matter of access rights. The caller names the
    // table and the file.
    const auto columns = connection->Columns(TableName());
    if (!columns)
        throw TableNotFoundException(*this);
    takeColumns(columns);
}

void DBObject::loadWhere(const QString& column,
    const Variant& value,
    const std::shared_ptr<const TableColumns>& columns,
    const std::optional<Variant>& keyIfMissing)
{
    auto statement = mDatabaseConnection->PrepareReusable(rowQuery(TableName(), *columns, column));
    if (!statement || !statement->Bind(1, value))
        throw TableNotFoundException(*this);
    RecordSet result(statement);
    if (result.Failed())
        throw TableNotFoundException(*this);
    if (!result.AtEnd()) {
        fillFromRow(result, columns);
    } else {
        // The query selects the table's columns, so a record without a row
        // holds them all, empty.
        mIsNew = true;
        takeColumns(columns);
        mIsDirty = false;
        // A row that was not found still carries the key asked for, so saving it inserts that row.
        if (keyIfMissing)
            SetColumn(PrimaryKey(), *keyIfMissing);
    }
    result.Close();
}

void DBObject::fillFromRow(const RecordSet& row, const std::shared_ptr<const TableColumns>& columns)
{
    // The query selects the table's columns in their order.
    std::vector<Variant> values;
    values.reserve(static_cast<std::size_t>(columns->blankRow.count()));
    row.AppendFields(values, static_cast<int>(columns->blankRow.count()));
    mColumn = RowValues(layoutOf(columns), std::move(values));
    mColumnType = typesOf(columns);
    mIsDirty = false;
}

void DBObject::ConstructFromRow(
    const RecordSet& row, const std::shared_ptr<const TableColumns>& columns, DBConnectionPtr connection)
{
    Initialize(connection);
    fillFromRow(row, columns);
}

void DBObject::ConstructById(qint64 id, DBConnectionPtr connection)
{
    Initialize(connection);
    const auto columns = connection->Columns(TableName());
    if (!columns)
        throw TableNotFoundException(*this);
    const Variant key(static_cast<std::int64_t>(id));
    loadWhere(PrimaryKey(), key, columns, key);
}

void DBObject::ConstructByKey(const QString& key, DBConnectionPtr connection)
{
    Initialize(connection);
    const auto columns = connection->Columns(TableName());
    if (!columns)
        throw TableNotFoundException(*this);
    loadWhere(PrimaryKey(), Variant(key), columns, Variant(key));
}

void DBObject::ConstructByColumn(const QString& column, const Variant& value, DBConnectionPtr connection)
{
    Initialize(connection);
    const auto columns = connection->Columns(TableName());
    if (!columns)
        throw TableNotFoundException(*this);
    QString checked;
    for (const auto& c : columns->columns) {
        if (sameName(c.name, column))
            checked = c.name;
    }
    if (checked.isEmpty())
        throw ColumnNotFoundException(*this, column);
    const QString why = unstorable(value);
    if (!why.isEmpty())
        throw InvalidArgumentException(why);
    loadWhere(checked, value, columns, std::nullopt);
}

// ---- Identity ------------------------------------------------------------------

QString DBObject::PrimaryKey() const
{
    return mPrimaryKey.isEmpty() ? QStringLiteral("ID") : mPrimaryKey;
}

QString DBObject::TimeStamp() const
{
    return mTimeStamp.isEmpty() ? QStringLiteral("n/a") : mTimeStamp;
}

QString DBObject::DatabaseName() const
{
    if (!mDatabaseConnection || !mDatabaseConnection->Database())
        return QString();
    const char* file = sqlite3_db_filename(mDatabaseConnection->Database(), "main");
    if (!file || !*file)
        return QString();
    return QFileInfo(QString::fromUtf8(file)).fileName();
}

QString DBObject::SingularizeName() const
{
    const QString name = TableName();
    auto ends = [&name](const char* suffix) { return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive); };
    if (ends("ies"))
        return name.left(name.size() - 3) + QLatin1Char('y');
    if (ends("ees"))
        return name.left(name.size() - 1);
    if (ends("es"))
        return name.left(name.size() - 2);
    if (ends("s"))
        return name.left(name.size() - 1);
    return name;
}

QString DBObject::SqlValue(const Variant& value)
{
    switch (value.kind()) {
    case Variant::Kind::Nil:
        return QStringLiteral("''");
    case Variant::Kind::Int32:
    case Variant::Kind::Int64:
        return QString::number(value.toInt64());
    case Variant::Kind::Single:
    case Variant::Kind::Double:
    case Variant::Kind::Currency:
        // Fractions keep four places; a value that cannot be written gives empty text.
        if (value.kind() == Variant::Kind::Currency)
            return value.toCurrency().toString();
        if (!std::isfinite(value.toDouble()))
            return QString();
        return ::Currency::fromDoubleOr(value.toDouble(), ::Currency::fromRaw(0)).toString();
    case Variant::Kind::Date:
        return Quote(value.toString());
    case Variant::Kind::Text:
        return Quote(value.toString());
    case Variant::Kind::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Variant::Kind::Object:
        break;
    }
    return QString();
}

// ---- Columns -------------------------------------------------------------------

DBObjectFactory& DBObject::factory() const
{
    if (!Factory)
        throw NilObjectException(QStringLiteral("No record factory is installed."));
    return *Factory;
}

Variant DBObject::GetColumn(const QString& name) const
{
    if (const Variant* v = mColumn.find(name))
        return *v;
    if (const Variant* link = mColumn.find(name + QStringLiteral("ID"))) {
        auto record = factory().CreateNewInstance(name, link->toInt64(), mDatabaseConnection);
        return record ? Variant(ObjectPtr(record)) : Variant();
    }
    throw ColumnNotFoundException(*this, name);
}

bool DBObject::FindColumnAgain(const QString& name, qsizetype& position) const
{
    // The same spelling, compared as it is stored: a name that differs only
    // in letter case is looked up again.
    if (const QString* found = ColumnNameAt(position); found && found->size() == name.size()
        && std::memcmp(found->constData(), name.constData(), sizeof(QChar) * std::size_t(name.size())) == 0)
        return true;
    position = ColumnPosition(name);
    return false;
}

void DBObject::SetColumn(const QString& name, const Variant& value)
{
    Variant* stored = mColumn.find(name);
    if (!stored)
        throw ColumnNotFoundException(*this, name);
    store(*stored, value);
}

void DBObject::SetColumnAt(qsizetype position, const Variant& value)
{
    if (position < 0 || position >= mColumn.count())
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside 0..%2").arg(position).arg(mColumn.count() - 1));
    store(mColumn.valueAt(position), value);
}

void DBObject::store(Variant& stored, const Variant& value)
{
    // Kind and value must both match: a case-only edit of a text is a change.
    if (stored.strictEquals(value))
        return;
    stored = value;
    mIsDirty = true;
}

const CIDictionary<QString>& DBObject::columnTypes() const
{
    static const CIDictionary<QString> none;
    return mColumnType ? *mColumnType : none;
}

QString DBObject::GetColumnType(const QString& name) const
{
    return columnTypes().value(name);
}

QStringList DBObject::ColumnNames() const
{
    QStringList names;
    names.reserve(mColumn.count());
    for (qsizetype i = 0; i < mColumn.count(); ++i)
        names << mColumn.nameAt(i);
    return names;
}

// ---- Shared cache and deletion -------------------------------------------------

void DBObject::ClearCache()
{
    cache().clear();
}

qsizetype DBObject::CacheSize()
{
    return cache().count();
}

CIDictionary<DBObjectPtr> DBObject::CacheSnapshot()
{
    return cache();
}

void DBObject::RestoreCache(CIDictionary<DBObjectPtr> records)
{
    cache() = std::move(records);
}

DBObjectPtr DBObject::Create(const QString& className, qint64 id, const DBConnectionPtr& connection)
{
    const QString key = className + QString::number(id);
    if (const DBObjectPtr* held = cache().find(key))
        return *held;
    if (!Factory)
        throw NilObjectException(QStringLiteral("No record factory is installed."));
    auto record = Factory->CreateNewInstance(className, id, connection);
    cache().insert(key, record);
    return record;
}

bool DBObject::Delete(const QString& table, const QString& keyColumn, qint64 id, DBConnectionPtr connection)
{
    if (!connection)
        connection = DBConnection::Default;
    if (!connection)
        throw NilObjectException(QStringLiteral("There is no database connection."));
    if (id < 1)
        return false;
    QString checkedTable = connection->SchemaTableName(table);
    QString checkedKey;
    for (const auto& c : connection->TableSchema(checkedTable)) {
        if (sameName(c.name, keyColumn))
            checkedKey = c.name;
    }
    const QString statement = QStringLiteral("DELETE FROM ") + QuoteName(checkedTable.isEmpty() ? table : checkedTable)
        + QStringLiteral(" WHERE ") + QuoteName(checkedKey.isEmpty() ? keyColumn : checkedKey) + QStringLiteral(" = ?");
    QString error;
    if (checkedTable.isEmpty())
        error = QStringLiteral("no such table: ") + table;
    else if (checkedKey.isEmpty())
        error = QStringLiteral("no such column: ") + keyColumn;
    else if (connection->SQLExecute(statement, { Variant(static_cast<std::int64_t>(id)) }))
        return true;
    else
        error = connection->LastErrorMessage();
    platform::presenter().newMsgBox(QStringLiteral("Database Error"),
        QStringLiteral("Error deleting from '") + table + QStringLiteral("' table: ") + error + QLatin1Char('\n')
            + QStringLiteral("Command:") + QLatin1Char('\n') + statement);
    return false;
}

bool DBObject::Delete()
{
    const bool deleted = Delete(TableName(), PrimaryKey(), GetColumn(PrimaryKey()).toInt64(), mDatabaseConnection);
    if (deleted)
        mIsNew = true;
    return deleted;
}

// ---- Queries -------------------------------------------------------------------

std::optional<RecordList> DBObject::Children(const QString& name)
{
    QString childClass = name;
    if (childClass.endsWith(QLatin1Char('s'), Qt::CaseInsensitive))
        childClass.chop(1);
    auto prototype = factory().CreateNewInstance(childClass, -1, mDatabaseConnection);
    if (!prototype)
        return std::nullopt;
    const QString link = TableName() + QStringLiteral("ID");
    if (!prototype->HasColumn(link))
        return std::nullopt;
    RecordList list;
    // A record that was never stored has no children, whatever rows hold an empty link.
    const Variant id = GetColumn(QStringLiteral("ID"));
    if (id.isNil() || (id.kind() == Variant::Kind::Text && id.toString().isEmpty()))
        return list;
    const auto columns = mDatabaseConnection->Columns(prototype->TableName());
    const qsizetype keyAt = columns ? keyPosition(*columns, prototype->PrimaryKey()) : -1;
    if (keyAt < 0)
        return list;
    auto statement = mDatabaseConnection->PrepareReusable(QStringLiteral("SELECT ") + columns->selectList
        + QStringLiteral(" FROM ") + QuoteName(prototype->TableName()) + QStringLiteral(" WHERE ")
        + QuoteName(prototype->mColumn.storedKey(link)) + QStringLiteral(" = ?"));
    if (!statement || !statement->Bind(1, id))
        return list;
    RecordSet rows(statement);
    if (rows.Failed())
        return list;
    return recordsOfRows(childClass, prototype->TableName(), rows, columns, keyAt, false);
}

RecordList DBObject::recordsOfRows(const QString& className,
    const QString& table,
    RecordSet& rows,
    const std::shared_ptr<const TableColumns>& columns,
    qsizetype keyAt,
    bool traced) const
{
    RecordList list;
    const DBObjectFactory::Maker* maker = factory().MakerOf(className);
    for (; !rows.AtEnd(); rows.MoveNext()) {
        if (!maker) {
            list.push_back(nullptr);
            continue;
        }
        auto record = factory().CreateFromRow(*maker, table, rows, columns, keyAt, mDatabaseConnection);
        if (traced && lcStormTrace().isDebugEnabled())
            platform::log(QStringLiteral("DBObject.GetAll - one=<") + rows.FieldName(static_cast<int>(keyAt))
                + QStringLiteral("> value=<") + QString::number(rows.Field(static_cast<int>(keyAt)).toInt64())
                + QStringLiteral(">"));
        list.push_back(record);
    }
    rows.Close();
    return list;
}

RecordList DBObject::GetAll(const QString& condition, const QString& order, const Params& params)
{
    // The rows are read whole, all columns of the table in one query, and
    // each record is filled from its row.
    const auto columns = mDatabaseConnection->Columns(TableName());
    const qsizetype keyAt = columns ? keyPosition(*columns, PrimaryKey()) : -1;
    QString statement = QStringLiteral("SELECT ") + (columns ? columns->selectList : QuoteName(PrimaryKey()))
        + QStringLiteral(" FROM ") + QuoteName(TableName());
    if (!condition.isEmpty())
        statement += QStringLiteral(" WHERE ") + condition;
    if (!order.isEmpty()) {
        // The order is a list of this table's columns, each with an optional direction.
        static const QRegularExpression term(
            QStringLiteral("^\\s*(\\w+)(\\s+(ASC|DESC))?\\s*$"), QRegularExpression::CaseInsensitiveOption);
        QStringList terms;
        for (const QString& part : order.split(QLatin1Char(','))) {
            const auto m = term.match(part);
            if (!m.hasMatch() || !HasColumn(m.captured(1)))
                throw InvalidSQLException(statement);
            terms << QuoteName(mColumn.storedKey(m.captured(1)))
                    + (m.captured(3).isEmpty() ? QString() : QLatin1Char(' ') + m.captured(3).toUpper());
        }
        statement += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    auto rows = keyAt < 0 ? nullptr : mDatabaseConnection->SQLSelect(statement, params);
    if (!rows)
        throw InvalidSQLException(statement);
    return recordsOfRows(TableName(), TableName(), *rows, columns, keyAt, true);
}

// ---- Saving ---------------------------------------------------------------------

bool DBObject::saveFailed(const QString& error, const QString& statement, QString* failure)
{
    const QString text = QStringLiteral("Error saving data to '") + TableName() + QStringLiteral("' table: ") + error
        + QLatin1Char('\n') + QStringLiteral("Command:") + QLatin1Char('\n') + statement;
    if (failure)
        *failure = text;
    else
        platform::presenter().newMsgBox(QStringLiteral("Error Saving Data"), text);
    return false;
}

bool DBObject::Save()
{
    return saveRecord(nullptr);
}

bool DBObject::SaveQuietly(QString& failure)
{
    return saveRecord(&failure);
}

bool DBObject::saveRecord(QString* failure)
{
    if (!mIsDirty)
        return true;
    if (!mDatabaseConnection)
        throw NilObjectException(QStringLiteral("The record has no database connection."));
    DBConnection& connection = *mDatabaseConnection;
    try {
        // The working copy must answer before anything is written into it.
        if (!connection.Answers() && !failure)
            platform::presenter().alert(
                QStringLiteral("Something went wrong saving the data: ") + connection.LastErrorMessage());
    } catch (const EndException&) {
        throw;
    } catch (...) {
    }

    const auto tableColumns = connection.Columns(TableName());
    const bool insert = mIsNew;
    const bool keyIncluded = mPrimaryKeyIsString || UsePrimaryKeyValue;
    const QString key = PrimaryKey();
    const QString stamp = TimeStamp();
    // A record holding its table's columns as read takes their quoted names
    // from there; any other is checked name by name.
    const bool ownLayout = tableColumns && mColumn.hasLayout(&tableColumns->blankRow);
    const QString* kept
        = ownLayout ? saveStatements().find(tableColumns, TableName(), key, insert, keyIncluded) : nullptr;
    QStringList names;
    Params values;
    if (!kept)
        names.reserve(mColumn.count());
    values.reserve(static_cast<std::size_t>(mColumn.count()) + 1);
    QString problem = tableColumns ? QString() : QStringLiteral("no such table: ") + TableName();
    const QString serverID = QStringLiteral("serverID");
    for (qsizetype i = 0; i < mColumn.count(); ++i) {
        const QString& name = mColumn.nameAt(i);
        const Variant& value = mColumn.valueAt(i);
        const bool isKey = sameName(name, key);
        if ((insert && isKey && !keyIncluded) || (!insert && (isKey || sameName(name, serverID))))
            continue;
        // Only the table's own column names enter the statement.
        if (problem.isEmpty() && !ownLayout && !tableColumns->typeCodes.hasKey(name))
            problem = QStringLiteral("table ") + TableName() + QStringLiteral(" has no column named ") + name;
        const Variant v
            = sameName(name, stamp) ? Variant(Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : value;
        if (problem.isEmpty() && !unstorable(v).isEmpty())
            problem = unstorable(v) + QStringLiteral(" (column ") + name + QLatin1Char(')');
        if (!kept)
            names << (ownLayout ? tableColumns->quotedNames.at(i) : QuoteName(name));
        values.push_back(v);
    }
    QString statement;
    if (kept) {
        statement = *kept;
    } else if (insert) {
        statement = QStringLiteral("INSERT INTO ") + QuoteName(TableName()) + QStringLiteral(" (")
            + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (");
        for (qsizetype i = 0; i < names.size(); ++i)
            statement += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        statement += QLatin1Char(')');
    } else {
        statement = QStringLiteral("UPDATE ") + QuoteName(TableName()) + QStringLiteral(" SET ");
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (i > 0)
                statement += QLatin1Char(',');
            statement += names.at(i);
            statement += QStringLiteral(" = ?");
        }
        statement += QStringLiteral(" WHERE ") + QuoteName(PrimaryKey()) + QStringLiteral(" = ?");
    }
    // An update's last value is the key of its row.
    if (!insert)
        values.push_back(GetColumn(PrimaryKey()));
    if (ownLayout && !kept)
        saveStatements().keep(tableColumns, TableName(), key, insert, keyIncluded, statement);
    if (!problem.isEmpty())
        return saveFailed(problem, statement, failure);
    if (!connection.SQLExecute(statement, values))
        return saveFailed(connection.LastErrorMessage(), statement, failure);

    mIsDirty = false;
    if (!insert)
        return true;
    const qint64 id = connection.LastRowID();
    SetColumn(PrimaryKey(), Variant(static_cast<std::int64_t>(id)));
    mIsNew = false;
    if (auto self = weak_from_this().lock())
        cache().insert(TableName() + QString::number(id), self);
    return true;
}

// ---- Copies and parents --------------------------------------------------------

DBObjectPtr DBObject::Duplicate()
{
    auto copy = factory().CreateNewInstance(TableName(), -1, mDatabaseConnection);
    if (!copy)
        throw NilObjectException(QStringLiteral("The record's class is not registered: ") + TableName());
    for (const QString& name : ColumnNames()) {
        if (!sameName(name, PrimaryKey()))
            copy->SetColumn(name, GetColumn(name));
    }
    return copy;
}

DBObjectPtr DBObject::Parent(const QString& name)
{
    const Variant* link = mColumn.find(name + QStringLiteral("ID"));
    if (!link)
        throw ColumnNotFoundException(*this, name);
    return factory().CreateNewInstance(name, link->toInt64(), mDatabaseConnection);
}

// ---- Record XML ----------------------------------------------------------------

XmlNodePtr DBObject::serializeInto(XmlNodePtr element, const XmlDocument& document)
{
    for (const QString& name : ColumnNames()) {
        if (sameName(name, PrimaryKey()))
            continue;
        XmlNodePtr column;
        try {
            column = document.createElement(name);
            element->appendChild(column);
        } catch (const XmlException& e) {
            platform::presenter().newMsgBox(QStringLiteral("Error"), e.message());
            return element;
        }
        const QString type = columnTypes().value(name);
        const Variant value = GetColumn(name);
        QString text;
        if (kUnencodedNames.contains(name) || type == QLatin1String("10"))
            text = value.toString();
        else if (type == QLatin1String("12"))
            text = value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        else
            text = QString::fromLatin1(QUrl::toPercentEncoding(value.toString()));
        column->appendChild(document.createTextNode(text));
    }
    return element;
}

XmlNodePtr DBObject::Serialize(const XmlNodePtr& node, XmlDocumentPtr document)
{
    if (!document)
        document = XmlDocument::make();
    XmlNodePtr element;
    try {
        element = document->createElement(SingularizeName());
        (node ? node : XmlNodePtr(document))->appendChild(element);
    } catch (const XmlException& e) {
        platform::presenter().newMsgBox(QStringLiteral("Error"), e.message());
        return nullptr;
    }
    serializeInto(element, *document);
    // A root element shares ownership of its document, so a document made here lives as long as it.
    return node ? element : XmlNodePtr(document, element.get());
}

XmlNodePtr DBObject::Serialize(const RecordList& records, const XmlNodePtr& node, XmlDocumentPtr document)
{
    if (records.empty())
        return nullptr;
    if (!document)
        document = XmlDocument::make();
    auto collection = document->createElement(records.front()->TableName() + QLatin1Char('s'));
    (node ? node : XmlNodePtr(document))->appendChild(collection);
    for (const auto& record : records) {
        if (!record)
            throw NilObjectException(QStringLiteral("An empty record cannot be written."));
        if (!record->Serialize(collection, document))
            break;
    }
    return node ? collection : XmlNodePtr(document, collection.get());
}

void DBObject::Deserialize(const XmlNodePtr& node, bool)
{
    if (!node)
        return;
    const int count = node->childCount();
    for (int i = 0; i < count; ++i) {
        const XmlNodePtr element = node->child(i);
        // Every record element carries its own key and time stamp: one without
        // them is matched against no stored row.
        qint64 key = 0;
        QString stamp;
        for (int j = 0; j < element->childCount(); ++j) {
            const XmlNodePtr column = element->child(j);
            if (column->name() == QLatin1String("timestamp"))
                stamp = column->value();
            else if (sameName(column->name(), PrimaryKey()))
                key = static_cast<qint64>(std::trunc(Variant::leadingNumber(column->value())));
        }
        auto record = factory().CreateNewInstance(TableName(), key, mDatabaseConnection);
        if (!record)
            throw NilObjectException(QStringLiteral("The record's class is not registered: ") + TableName());
        const QString stored = record->IsNew() ? QString() : record->GetColumn(QStringLiteral("timestamp")).toString();
        if (stamp.compare(stored, Qt::CaseInsensitive) <= 0)
            continue;
        for (int j = 0; j < element->childCount(); ++j) {
            const XmlNodePtr column = element->child(j);
            const QString name = column->name();
            const QString* type = columnTypes().find(name);
            if (sameName(name, PrimaryKey()) || !type)
                continue;
            const QString text = column->value();
            QString value;
            if (*type == QLatin1String("10") || name == QLatin1String("date"))
                value = text;
            else if (*type == QLatin1String("12"))
                value = text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1")
                                                                                   : QStringLiteral("0");
            else
                value = QUrl::fromPercentEncoding(text.toUtf8());
            record->SetColumn(name, Variant(value));
        }
        record->Save();
    }
}

} // namespace Storm
