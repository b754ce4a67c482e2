#pragma once

#include "platform/CIDictionary.h"
#include "platform/Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace Storm {
class DBObject;
}

// A copy of one plan record's columns, taken when a report is ordered so that
// the build never reads the live record; later changes to the plan do not
// reach it. It reads like the record: by column name without regard to letter
// case ("retGoal" finds "RetGoal").
class RecordCopy
{
public:
    // No record: every read raises NilObjectException, as reading through an
    // empty record global does.
    RecordCopy() = default;
    // A copy of the record's columns; a null record gives no record.
    explicit RecordCopy(const Storm::DBObject* record);
    // A record of the table holding these columns (tests build fixtures so).
    RecordCopy(QString table, CIDictionary<Variant> columns);
    template <class Record> static RecordCopy of(const std::shared_ptr<Record>& record)
    {
        return RecordCopy(record.get());
    }

    bool exists() const { return m_exists; }
    const QString& tableName() const { return m_table; }

    // The column's value. NilObjectException when there is no record,
    // Storm.ColumnNotFoundException for a name the record does not have.
    const Variant& operator[](const QString& name) const;
    QString text(const QString& name) const { return (*this)[name].toString(); }
    double number(const QString& name) const { return (*this)[name].toDouble(); }
    qint64 integer(const QString& name) const { return (*this)[name].toInt64(); }
    // The column read as text and parsed as a number: a shown amount or rate
    // ("$125,000", "6.0%") as the number it shows, any other text by its
    // leading number (empty or non-numeric text: 0).
    double parsed(const QString& name) const;

    // Stores a column's value, making the copy a record when it was none
    // (tests build their fixtures this way).
    RecordCopy& set(const QString& name, Variant value);
    RecordCopy& setTable(const QString& table);

private:
    bool m_exists = false;
    QString m_table;
    CIDictionary<Variant> m_columns;
};

// The copies of a list's records, in its order; a missing record stays a copy
// of no record.
using ReportRecordList = std::vector<RecordCopy>;

template <typename List> ReportRecordList copyRecords(const List& records)
{
    ReportRecordList copies;
    copies.reserve(records.size());
    for (const auto& record : records)
        copies.emplace_back(record.get());
    return copies;
}

// The last index of a copied list (-1 when it is empty).
inline qint64 lastIndex(const ReportRecordList& records)
{
    return static_cast<qint64>(records.size()) - 1;
}

// The record at the index of a copied list; NilObjectException for a missing
// one, OutOfBoundsException outside the list.
const RecordCopy& recordAt(const ReportRecordList& records, qint64 index);
