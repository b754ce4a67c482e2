#include "net/JSONClass.h"

#include "platform/Exceptions.h"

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
    }
    return std::nullopt;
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
            if (auto v = readAs(p.kind, m.value))
                p.set(*this, *v);
        }
    }
}

} // namespace net
