#pragma once

#include "net/JsonValue.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace net {

class JSONClass;
using JSONRecordPtr = std::shared_ptr<JSONClass>;

// The value of one record property, as the base reads and writes it.
using PropertyValue
    = std::variant<QString, qint64, double, bool, JSONItem, JSONRecordPtr, QStringList, std::vector<JSONRecordPtr>>;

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
    };

    QString name;
    Kind kind;
    std::function<PropertyValue(const JSONClass&)> get;
    // Stores a value of the property's own kind; empty for kinds that reading
    // leaves alone (JSON items, records and arrays).
    std::function<void(JSONClass&, const PropertyValue&)> set;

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
    // holds no record raises NilObjectException).
    virtual JsonValue Build_JSONitem() const;

    // Fills the plain-valued properties (text, numbers, Booleans) from the
    // members of a JSON object whose key equals the property's name without
    // regard to letter case, in the object's member order; a value that
    // cannot be converted leaves its property as it was. Records, arrays and
    // JSON items are left to the record class. Raises TypeMismatchException
    // when the value is not a JSON object.
    virtual void constructor(const JsonValue& item);

    // The record class's property table.
    virtual const JSONPropertyList& properties() const = 0;

protected:
    JSONClass() = default;
    JSONClass(const JSONClass&) = default;
    JSONClass& operator=(const JSONClass&) = default;
};

// Property table entries made from a member pointer of record class C.
template <class C> JSONProperty jsonProperty(const QString& name, QString C::*member)
{
    return { name,
        JSONProperty::Kind::Text,
        [member](const JSONClass& r) { return PropertyValue(static_cast<const C&>(r).*member); },
        [member](JSONClass& r, const PropertyValue& v) { static_cast<C&>(r).*member = std::get<QString>(v); } };
}

template <class C> JSONProperty jsonProperty(const QString& name, qint64 C::*member)
{
    return { name,
        JSONProperty::Kind::Integer,
        [member](const JSONClass& r) { return PropertyValue(static_cast<const C&>(r).*member); },
        [member](JSONClass& r, const PropertyValue& v) { static_cast<C&>(r).*member = std::get<qint64>(v); } };
}

template <class C> JSONProperty jsonProperty(const QString& name, double C::*member)
{
    return { name,
        JSONProperty::Kind::Double,
        [member](const JSONClass& r) { return PropertyValue(static_cast<const C&>(r).*member); },
        [member](JSONClass& r, const PropertyValue& v) { static_cast<C&>(r).*member = std::get<double>(v); } };
}

template <class C> JSONProperty jsonProperty(const QString& name, bool C::*member)
{
    return { name,
        JSONProperty::Kind::Boolean,
        [member](const JSONClass& r) { return PropertyValue(static_cast<const C&>(r).*member); },
        [member](JSONClass& r, const PropertyValue& v) { static_cast<C&>(r).*member = std::get<bool>(v); } };
}

template <class C> JSONProperty jsonProperty(const QString& name, JSONItem C::*member)
{
    return { name,
        JSONProperty::Kind::JsonItem,
        [member](const JSONClass& r) { return PropertyValue(static_cast<const C&>(r).*member); },
        {} };
}

template <class C> JSONProperty jsonProperty(const QString& name, QStringList C::*member)
{
    return { name,
        JSONProperty::Kind::TextArray,
        [member](const JSONClass& r) { return PropertyValue(static_cast<const C&>(r).*member); },
        {} };
}

template <class C, class R> JSONProperty jsonProperty(const QString& name, std::shared_ptr<R> C::*member)
{
    static_assert(std::is_base_of_v<JSONClass, R>);
    return { name,
        JSONProperty::Kind::Record,
        [member](const JSONClass& r) { return PropertyValue(JSONRecordPtr(static_cast<const C&>(r).*member)); },
        {} };
}

template <class C, class R> JSONProperty jsonProperty(const QString& name, std::vector<std::shared_ptr<R>> C::*member)
{
    static_assert(std::is_base_of_v<JSONClass, R>);
    return { name,
        JSONProperty::Kind::RecordArray,
        [member](const JSONClass& r) {
            const auto& list = static_cast<const C&>(r).*member;
            return PropertyValue(std::vector<JSONRecordPtr>(list.begin(), list.end()));
        },
        {} };
}

} // namespace net
