#include "net/JSONClass.h"

#include "data/storm/RecordSet.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

namespace net {

QString JSONProperty::key() const
{
    QString k = name;
    return k.replace(QLatin1String("__"), QLatin1String("-"));
}

namespace {

// The JSON entry of one property, or nothing when its key is left out.
std::optional<JsonValue> entryOf(const JSONProperty& p, const PropertyValue& value)
{
    switch (p.kind) {
    case JSONProperty::Kind::Text:
        return JsonValue(std::get<QString>(value));
    case JSONProperty::Kind::Integer:
        return JsonValue(std::get<qint64>(value));
    case JSONProperty::Kind::Double:
        return JsonValue(std::get<double>(value));
    case JSONProperty::Kind::Boolean:
        return JsonValue(std::get<bool>(value));
    case JSONProperty::Kind::JsonItem: {
        const JSONItem& item = std::get<JSONItem>(value);
        if (!item)
            return std::nullopt;
        return *item;
    }
    case JSONProperty::Kind::Record: {
        const JSONRecordPtr& record = std::get<JSONRecordPtr>(value);
        if (!record)
            return std::nullopt;
        return record->Build_JSONitem();
    }
    case JSONProperty::Kind::TextArray: {
        const QStringList& texts = std::get<QStringList>(value);
        if (texts.isEmpty())
            return std::nullopt;
        JsonValue arr = JsonValue::array();
        for (const QString& t : texts) {
            if (!t.isEmpty())
                arr.append(JsonValue(t));
        }
        return arr;
    }
    case JSONProperty::Kind::RecordArray: {
        const auto& records = std::get<std::vector<JSONRecordPtr>>(value);
        if (records.empty())
            return std::nullopt;
        JsonValue arr = JsonValue::array();
        for (const JSONRecordPtr& r : records) {
            if (!r)
                throw NilObjectException(
                    QStringLiteral("The list \"%1\" holds an element without a record.").arg(p.name));
            arr.append(r->Build_JSONitem());
        }
        return arr;
    }
    case JSONProperty::Kind::Date: {
        const QDate& date = std::get<QDate>(value);
        if (!date.isValid())
            return std::nullopt;
        return JsonValue(QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year()));
    }
    case JSONProperty::Kind::DateTime: {
        const QDateTime& when = std::get<QDateTime>(value);
        if (!when.isValid())
            return std::nullopt;
        return JsonValue(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    }
    return std::nullopt;
}

// The platform's date-time reader: an invalid date-time (none) for empty
// text or text that is no date.
QDateTime dateTimeOf(const QString& text)
{
    return Variant(text).toDateTime();
}

// What a row's column text becomes in a property of the kind; raises
// TypeMismatchException for a text that cannot become one.
PropertyValue fromColumnText(const JSONProperty& p, const QString& text)
{
    const Variant value(text);
    switch (p.kind) {
    case JSONProperty::Kind::Text:
        return text;
    case JSONProperty::Kind::Integer:
        return qint64(value.toInt64());
    case JSONProperty::Kind::Double:
        return value.toDouble();
    case JSONProperty::Kind::Boolean:
        return value.toBool();
    case JSONProperty::Kind::Date:
    case JSONProperty::Kind::DateTime: {
        const QDateTime when = dateTimeOf(text);
        if (!when.isValid())
            throw TypeMismatchException(QStringLiteral("The text \"%1\" is no date for \"%2\".").arg(text, p.name));
        if (p.kind == JSONProperty::Kind::Date)
            return when.date();
        return when;
    }
    default:
        throw TypeMismatchException(QStringLiteral("A column's text cannot be stored in \"%1\".").arg(p.name));
    }
}

// Whether the property holds an object (a record, a JSON item, a date):
// the kinds a row's filling looks into rather than fills.
bool holdsObject(const JSONProperty& p, const PropertyValue& value)
{
    switch (p.kind) {
    case JSONProperty::Kind::JsonItem:
        return std::get<JSONItem>(value) != nullptr;
    case JSONProperty::Kind::Record:
        return std::get<JSONRecordPtr>(value) != nullptr;
    case JSONProperty::Kind::Date:
        return std::get<QDate>(value).isValid();
    case JSONProperty::Kind::DateTime:
        return std::get<QDateTime>(value).isValid();
    default:
        return false;
    }
}

// The index of the row's column of that name (letter case aside), or -1.
int columnNamed(const Storm::RecordSet& row, const QString& name)
{
    for (int i = 0; i < row.FieldCount(); ++i) {
        if (row.FieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The JSON value converted to the property's kind, or nothing when the
// property is not filled by reading or the value does not convert.
std::optional<PropertyValue> readAs(JSONProperty::Kind kind, const JsonValue& value)
{
    auto wrap = [](const auto& opt) -> std::optional<PropertyValue> {
        if (opt)
            return PropertyValue(*opt);
        return std::nullopt;
    };
    switch (kind) {
    case JSONProperty::Kind::Text:
        return wrap(json::toText(value));
    case JSONProperty::Kind::Integer:
        return wrap(json::toInteger(value));
    case JSONProperty::Kind::Double:
        return wrap(json::toDouble(value));
    case JSONProperty::Kind::Boolean:
        return wrap(json::toBoolean(value));
    default:
        return std::nullopt;
    }
}

} // namespace

JsonValue JSONClass::Build_JSONitem() const
{
    JsonValue obj = JsonValue::object();
    for (const JSONProperty& p : properties()) {
        if (auto entry = entryOf(p, p.get(*this)))
            obj.set(p.key(), std::move(*entry));
    }
    return obj;
}

void JSONClass::constructor(const JsonValue& item)
{
    if (!item.isObject())
        throw TypeMismatchException(QStringLiteral("A record can only be read from a JSON object."));
    const JSONPropertyList& list = properties();
    for (const JsonValue::Member& m : item.members()) {
        // Every property is examined; names are unique without regard to
        // letter case, so at most one matches.
        for (const JSONProperty& p : list) {
            if (!p.set || p.name.compare(m.key, Qt::CaseInsensitive) != 0)
                continue;
            if (p.kind == JSONProperty::Kind::DateTime)
                p.set(*this, dateTimeOf(json::toText(m.value).value_or(QString())));
            else if (auto v = readAs(p.kind, m.value))
                p.set(*this, *v);
        }
    }
}

void JSONClass::PopulateFromRecordset(const Storm::RecordSet& row)
{
    for (const JSONProperty& p : properties()) {
        const PropertyValue value = p.get(*this);
        if (holdsObject(p, value)) {
            const auto* record = std::get_if<JSONRecordPtr>(&value);
            if (!record)
                throw TypeMismatchException(QStringLiteral("The property \"%1\" holds no record.").arg(p.name));
            (*record)->PopulateFromRecordset(row);
            continue;
        }
        // Several "Field" attributes are alternatives: the first column the row has wins.
        for (const auto& [attribute, named] : p.attributes) {
            if (attribute.compare(QLatin1String("Field"), Qt::CaseInsensitive) != 0)
                continue;
            const QString column = named.toString();
            const int index = columnNamed(row, column);
            if (index < 0) {
                platform::log(QStringLiteral("Error: Field not found for ") + column);
                continue;
            }
            const QString text = row.Field(index).toString();
            p.set(*this, fromColumnText(p, text));
            platform::log(QStringLiteral("Set property ") + column + QLatin1Char('=') + text);
            break;
        }
    }
}

} // namespace net
