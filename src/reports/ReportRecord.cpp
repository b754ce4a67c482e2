/*
 * Copies a database record's columns by name into an object that no longer depends on the record,
 * then serves the values by column name and the records by list index, throwing for what is
 * absent.
 */
#include "reports/ReportRecord.h"

#include "data/storm/DBObject.h"
#include "data/storm/StormExceptions.h"

ReportRecord::ReportRecord(QString table, CIDictionary<Variant> columns)
    : m_table(std::move(table))
    , m_columns(std::move(columns))
{
}

std::shared_ptr<const ReportRecord> ReportRecord::copyOf(const Storm::DBObject* record)
{
    // A null result keeps a gap in a copied list at its own index, where recordAt can report it.
    if (!record)
        return nullptr;
    CIDictionary<Variant> columns;
    for (const QString& name : record->ColumnNames())
        columns.insert(name, record->GetColumn(name));
    return std::make_shared<const ReportRecord>(record->TableName(), std::move(columns));
}

Variant ReportRecord::operator[](const QString& name) const
{
    if (const Variant* value = m_columns.find(name))
        return *value;
    throw Storm::ColumnNotFoundException(m_table, name);
}

const ReportRecord& recordAt(const ReportRecordList& records, qint64 index)
{
    // Checked while still signed: a negative index cast to size_t would become a huge number.
    if (index < 0 || index >= static_cast<qint64>(records.size()))
        throw OutOfBoundsException(QStringLiteral("Index %1 is outside 0..%2.").arg(index).arg(records.size() - 1));
    if (!records[static_cast<std::size_t>(index)])
        throw NilObjectException(QStringLiteral("The list has no record at %1.").arg(index));
    return *records[static_cast<std::size_t>(index)];
}
