#pragma once

#include "net/JsonValue.h"
#include "platform/Variant.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Storm {
class RecordSet;
}

namespace net {

class JSONClass;
using JSONRecordPtr = std::shared_ptr<JSONClass>;

// The value of one record property, as the base reads and writes it. A date
// or a date-time that is not valid is no object.
using PropertyValue = std::variant<QString,
    qint64,
    double,
    bool,
    JSONItem,
    JSONRecordPtr,
    QStringList,
    std::vector<JSONRecordPtr>,
    QDate,
    QDateTime>;

// The attributes of a property's declaration, name and value, in order.
using JSONAttributes = std::vector<std::pair<QString, Variant>>;

// One property of a record class: its name, its kind and how to reach it.
// Every record class publishes a table of these, in alphabetical order of
// the names without regard to letter case; that order is the member order
// of the JSON the record is written as.
struct JSONProperty
{
    enum class Kind
    {
        Text,
        Integer,
        Double,
        Boolean,
        JsonItem, // a shared JSON value, nullptr for none
        Record, // a nested record, nullptr for none
        TextArray,
        RecordArray,
        Date, // a calendar date, an invalid QDate for none
        DateTime, // an invalid QDateTime for none
    };

    QString name;
    Kind kind;
    std::function<PropertyValue(const JSONClass&)> get;
    // Stores a value of the property's own kind; empty for the kinds no
    // value is ever stored into (JSON items, records and arrays).
    std::function<void(JSONClass&, const PropertyValue&)> set;
    // "Field" attributes name the columns that fill the property from a row.
    JSONAttributes attributes;

    // The JSON key: the name with every "__" (from the left, not overlapping) written "-".
    QString key() const;
};

using JSONPropertyList = std::vector<JSONProperty>;

// Base of the records exchanged with the maker's web service as JSON. The
// record's property table drives writing (Build_JSONitem) and reading
// (constructor, given a JSON object).
class JSONClass
{
public:
    virtual ~JSONClass() = default;

    // The record as one JSON object, one member per property in table order:
    // text and numbers always; a JSON item or a record only when set; an
    // array only when it has elements (texts that are empty are skipped;
    // records are written by their own Build_JSONitem, and an element that
    // holds no record raises NilObjectException); a date as day/month/year
    // without leading zeros ("5/3/2026") and a date-time as
    // "YYYY-MM-DD HH:MM:SS", each only when there is one.
    virtual JsonValue Build_JSONitem() const;

    // Fills the plain-valued properties (text, numbers, Booleans) from the
    // members of a JSON object whose key equals the property's name without
    // regard to letter case, in the object's member order; a value that
    // cannot be converted leaves its property as it was. A date-time is read
    // from text by the platform's reader, and is none when the text is no
    // date. Records, arrays, dates and JSON items are left to the record
    // class. Raises TypeMismatchException when the value is not a JSON object.
    virtual void constructor(const JsonValue& item);

    // Fills the record from the current row of a query: a nested record that
    // is there fills itself; any other property with "Field" attributes takes
    // the text of the first column they name that the row has, converted to
    // its kind, and logs "Set property <column>=<text>"; a column the row
    // lacks logs "Error: Field not found for <column>". Raises
    // TypeMismatchException for another object where a record would be, or
    // a text that cannot become the property's kind.
    virtual void PopulateFromRecordset(const Storm::RecordSet& row);

    // The record class's property table.
    virtual const JSONPropertyList& properties() const = 0;

protected:
    JSONClass() = default;
    JSONClass(const JSONClass&) = default;
    JSONClass& operator=(const JSONClass&) = default;
};

// The kind of a property of a plain type, one a value is stored into; none
// for the other types.
template <class T> constexpr std::optional<JSONProperty::Kind> plainKind()
{
    using K = JSONProperty::Kind;
    if constexpr (std::is_same_v<T, QString>)
        return K::Text;
    else if constexpr (std::is_same_v<T, qint64>)
        return K::Integer;
    else if constexpr (std::is_same_v<T, double>)
        return K::Double;
    else if constexpr (std::is_same_v<T, bool>)
        return K::Boolean;
    else if constexpr (std::is_same_v<T, QDate>)
        return K::Date;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return K::DateTime;
    else
        return std::nullopt;
}

// Property table entries made from a member pointer of record class C: of a
// plain type (text, numbers, Booleans, dates), of a JSON item, of a list of
// texts, of a nested record and of a list of records.
template <class C, class T, std::enable_if_t<plainKind<T>().has_value(), int> = 0>
JSONProperty jsonProperty(const QString& name, T C::*member, JSONAttributes attributes = {})
{
    return { name,
        *plainKind<T>(),
        [member](const JSONClass& r) { return PropertyValue(static_cast<const C&>(r).*member); },
        [member](JSONClass& r, const PropertyValue& v) { static_cast<C&>(r).*member = std::get<T>(v); },
        std::move(attributes) };
}

template <class C> JSONProperty jsonProperty(const QString& name, JSONItem C::*member, JSONAttributes attributes = {})
{
    return { name,
        JSONProperty::Kind::JsonItem,
        [member](const JSONClass& r) { return PropertyValue(static_cast<const C&>(r).*member); },
        {},
        std::move(attributes) };
}

template <class C>
JSONProperty jsonProperty(const QString& name, QStringList C::*member, JSONAttributes attributes = {})
{
    return { name,
        JSONProperty::Kind::TextArray,
        [member](const JSONClass& r) { return PropertyValue(static_cast<const C&>(r).*member); },
        {},
        std::move(attributes) };
}

template <class C, class R>
JSONProperty jsonProperty(const QString& name, std::shared_ptr<R> C::*member, JSONAttributes attributes = {})
{
    static_assert(std::is_base_of_v<JSONClass, R>);
    return { name,
        JSONProperty::Kind::Record,
        [member](const JSONClass& r) { return PropertyValue(JSONRecordPtr(static_cast<const C&>(r).*member)); },
        {},
        std::move(attributes) };
}

template <class C, class R>
JSONProperty jsonProperty(
    const QString& name, std::vector<std::shared_ptr<R>> C::*member, JSONAttributes attributes = {})
{
    static_assert(std::is_base_of_v<JSONClass, R>);
    return { name,
        JSONProperty::Kind::RecordArray,
        [member](const JSONClass& r) {
            const auto& list = static_cast<const C&>(r).*member;
            return PropertyValue(std::vector<JSONRecordPtr>(list.begin(), list.end()));
        },
        {},
        std::move(attributes) };
}

} // namespace net
