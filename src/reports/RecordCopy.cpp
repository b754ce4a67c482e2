/*
 * Copies a record's columns once and answers later reads from the copy. The typed reads go through
 * operator[], which throws one exception for a missing record and another for a missing column;
 * recordAt makes the matching checks for a list.
 */
#include "reports/RecordCopy.h"

#include "data/storm/DBObject.h"
#include "data/storm/StormExceptions.h"
#include "platform/NumberFormat.h"

RecordCopy::RecordCopy(QString table, CIDictionary<Variant> columns)
    : m_exists(true)
    , m_table(std::move(table))
    , m_columns(std::move(columns))
{
}

RecordCopy::RecordCopy(const Storm::DBObject* record)
{
    if (!record)
        return;
    m_exists = true;
    m_table = record->TableName();
    // There is no column count to go by: the first position without a name ends the copy.
    for (qsizetype position = 0;; ++position) {
        const QString* name = record->ColumnNameAt(position);
        if (!name)
            break;
        m_columns.insert(*name, record->ColumnValueAt(position));
    }
}

const Variant& RecordCopy::operator[](const QString& name) const
{
    // Tested before the lookup, as a copy of no record has no columns and would otherwise be
    // reported as lacking this one.
    if (!m_exists)
        throw NilObjectException(QStringLiteral("The %1 record is missing: no column '%2' can be read.")
                                     .arg(m_table.isEmpty() ? QStringLiteral("plan") : m_table, name));
    const Variant* value = m_columns.find(name);
    if (!value)
        throw Storm::ColumnNotFoundException(m_table, name);
    return *value;
}

double RecordCopy::parsed(const QString& name) const
{
    const QString text = (*this)[name].toString();
    bool ok = false;
    const double shown = NumberFormat::parseDisplayed(text, &ok);
    // The flag, not the value, picks the fallback, so a displayed zero still counts as parsed.
    return ok ? shown : NumberFormat::val(text);
}

RecordCopy& RecordCopy::set(const QString& name, Variant value)
{
    m_exists = true;
    m_columns.insert(name, std::move(value));
    return *this;
}

RecordCopy& RecordCopy::setTable(const QString& table)
{
    m_table = table;
    return *this;
}

const RecordCopy& recordAt(const ReportRecordList& records, qint64 index)
{
    // The sign is tested before the cast below, which would turn -1 into a huge position.
    if (index < 0 || index >= static_cast<qint64>(records.size()))
        throw OutOfBoundsException(QStringLiteral("Index %1 is outside 0..%2.").arg(index).arg(records.size() - 1));
    const RecordCopy& record = records[static_cast<std::size_t>(index)];
    if (!record.exists())
        throw NilObjectException(QStringLiteral("The list has no record at %1.").arg(index));
    return record;
}
