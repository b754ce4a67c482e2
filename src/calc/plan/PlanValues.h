#pragma once

#include "platform/Variant.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdint>

namespace calc::plan {

// The text a stored value is handed to an entry field as: numbers in their
// shortest form (a stored zero is exactly "0"), text as stored, nothing as
// empty text.
inline QString textOf(const Variant& value)
{
    switch (value.kind()) {
    case Variant::Kind::Text: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? QString::number(number, 'g', QLocale::FloatingPointShortest) : value.toString();
    }
    case Variant::Kind::Nil:
        return QString();
    default:
        return value.toString();
    }
}

// A number to store: whole numbers as Int64, so that a value written back
// unchanged does not mark its record changed.
inline Variant storedNumber(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return Variant(static_cast<std::int64_t>(value));
    return Variant(value);
}

} // namespace calc::plan
