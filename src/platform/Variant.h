#pragma once

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

// Base of every object a Variant can hold by reference (records, lists, ...).
class Object
{
public:
    virtual ~Object() = default;
};

using ObjectPtr = std::shared_ptr<Object>;

// The dynamic value a record column, a settings value or a grid cell holds:
// one of ten kinds. Readers convert it to the kind they need; conversions
// never have undefined behaviour (non-finite or out-of-range numbers give 0
// when converted to an integer kind).
class Variant
{
public:
    enum class Kind {
        Nil,
        Int32,
        Int64,
        Single,
        Double,
        Currency,
        Date,
        Text,
        Object,
        Boolean,
    };

    Variant() = default;
    Variant(std::int32_t v) : m_value(v) { }
    Variant(std::int64_t v) : m_value(v) { }
    Variant(float v) : m_value(v) { }
    Variant(double v) : m_value(v) { }
    Variant(::Currency v) : m_value(v) { }
    Variant(const QDateTime& v) : m_value(v) { }
    Variant(const QString& v) : m_value(v) { }
    Variant(QString&& v) : m_value(std::move(v)) { }
    Variant(const char* v) : m_value(QString::fromUtf8(v)) { }
    Variant(ObjectPtr v) : m_value(std::move(v)) { }
    Variant(bool v) : m_value(v) { }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isNumeric() const;
    static QString kindName(Kind kind);

    std::int32_t toInt32() const;
    std::int64_t toInt64() const;
    float toSingle() const { return static_cast<float>(toDouble()); }
    double toDouble() const;
    // Raises UnsupportedFormatException when the value is not finite or too large.
    ::Currency toCurrency() const;
    bool toBool() const;
    // Text form: integers in decimal, doubles in their shortest exact form,
    // amounts as plain decimals, dates as "YYYY-MM-DD HH:MM:SS", booleans as
    // "True"/"False", nil and objects as "".
    QString toString() const;
    // Dates as they are; text in the SQL form "YYYY-MM-DD[ HH:MM:SS]"; anything else is invalid.
    QDateTime toDateTime() const;
    ObjectPtr toObject() const;
    template <typename T>
    std::shared_ptr<T> toObjectOf() const
    {
        return std::dynamic_pointer_cast<T>(toObject());
    }

    // Strict equality: same kind and same value (text compared with letter case).
    bool strictEquals(const Variant& other) const;
    bool operator==(const Variant& other) const { return strictEquals(other); }

    // The number at the start of a text, as a reader of typed numbers sees it:
    // leading blanks skipped, an optional sign, digits with an optional
    // fraction and exponent; nothing numeric gives 0 ("12abc" gives 12).
    static double leadingNumber(const QString& text);

private:
    std::variant<std::monostate,
        std::int32_t,
        std::int64_t,
        float,
        double,
        ::Currency,
        QDateTime,
        QString,
        ObjectPtr,
        bool>
        m_value;
};
