#pragma once

// What the worksheet grids' layouts and fills share: column keys as text, the
// column dictionaries, and the plan records they read.

#include "calc/engine/StandardColumns.h"
#include "platform/CIDictionary.h"
#include "platform/Exceptions.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace worksheet::grids {

// Column key to 1-based column number of a grid.
using ColumnNumbers = CIDictionary<std::int64_t>;

// The column's key, made once: every layout and every fill names its columns
// by these keys on every projection.
inline const QString& keyOf(calc::Col col)
{
    static const std::array<QString, calc::StandardColumnKeyCount> keys = [] {
        std::array<QString, calc::StandardColumnKeyCount> made;
        for (const calc::StandardColumnKey& entry : calc::standardColumnKeys())
            made[static_cast<std::size_t>(entry.col)] = QString::fromLatin1(entry.key);
        return made;
    }();
    return keys[static_cast<std::size_t>(col)];
}

// A plan record the grids read; nil raises NilObjectException.
template <class Record> const Record& record(const std::shared_ptr<Record>& held, const char* what)
{
    if (!held)
        throw NilObjectException(QStringLiteral("The plan has no %1 record.").arg(QLatin1String(what)));
    return *held;
}

} // namespace worksheet::grids
