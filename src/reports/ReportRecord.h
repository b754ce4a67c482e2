#pragma once

#include "platform/CIDictionary.h"
#include "platform/Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace Storm {
class DBObject;
}

// A plan record as it stood when a report was ordered: its table's name and
// its columns' values, read by name without regard to letter case. Later
// changes to the plan do not reach it.
class ReportRecord
{
public:
    ReportRecord(QString table, CIDictionary<Variant> columns);
    // A copy of the record's columns; nullptr for no record.
    static std::shared_ptr<const ReportRecord> copyOf(const Storm::DBObject* record);

    // The column's value; Storm::ColumnNotFoundException when the record has none.
    Variant operator[](const QString& name) const;
    const QString& table() const { return m_table; }

private:
    QString m_table;
    CIDictionary<Variant> m_columns;
};

using ReportRecordPtr = std::shared_ptr<const ReportRecord>;
using ReportRecordList = std::vector<ReportRecordPtr>;

// Copies of the records of a list, in its order (a missing record stays missing).
template <typename List> ReportRecordList copyRecords(const List& records)
{
    ReportRecordList copies;
    copies.reserve(records.size());
    for (const auto& record : records)
        copies.push_back(ReportRecord::copyOf(record.get()));
    return copies;
}

// The last index of a copied list (-1 when it is empty).
inline qint64 lastIndex(const ReportRecordList& records)
{
    return static_cast<qint64>(records.size()) - 1;
}

// The record at the index of a copied list; NilObjectException for a missing
// one, OutOfBoundsException outside the list.
const ReportRecord& recordAt(const ReportRecordList& records, qint64 index);
