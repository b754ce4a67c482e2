#include "reports/RecordCopy.h"

#include "data/storm/DBObject.h"
#include "data/storm/StormExceptions.h"
#include "platform/NumberFormat.h"

namespace {

// The data layer's exception for a missing column, named after the copy's table.
class CopyColumnNotFound : public Storm::ColumnNotFoundException
{
public:
    CopyColumnNotFound(const QString& table, const QString& name)
    {
        setMessage(QStringLiteral("There is no column named '") + name + QStringLiteral("' on table '") + table
            + QStringLiteral("'."));
    }
};

} // namespace

RecordCopy::RecordCopy(const Storm::DBObject* record)
{
    if (!record)
        return;
    m_exists = true;
    m_table = record->TableName();
    for (qsizetype position = 0;; ++position) {
        const QString* name = record->ColumnNameAt(position);
        if (!name)
            break;
        m_columns.insert(*name, record->ColumnValueAt(position));
    }
}

const Variant& RecordCopy::operator[](const QString& name) const
{
    if (!m_exists)
        throw NilObjectException(QStringLiteral("The %1 record is missing: no column '%2' can be read.")
                                     .arg(m_table.isEmpty() ? QStringLiteral("plan") : m_table, name));
    const Variant* value = m_columns.find(name);
    if (!value)
        throw CopyColumnNotFound(m_table, name);
    return *value;
}

double RecordCopy::parsed(const QString& name) const
{
    const QString text = (*this)[name].toString();
    bool ok = false;
    const double shown = NumberFormat::parseDisplayed(text, &ok);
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
