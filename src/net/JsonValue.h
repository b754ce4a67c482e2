#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace net {

// A JSON value whose objects keep their members in the order they were set.
// QJsonObject sorts its keys, but the records the program posts have a fixed
// member order that the receiving service and the user's clipboard copy show,
// so every JSON the program writes goes through this type.
class JsonValue
{
public:
    enum class Type
    {
        Null,
        Boolean,
        Integer,
        Double,
        String,
        Array,
        Object,
    };
    struct Member;

    JsonValue() = default;
    JsonValue(bool value);
    JsonValue(int value);
    JsonValue(qint64 value);
    JsonValue(double value);
    JsonValue(const QString& value);
    JsonValue(const char* utf8);

    static JsonValue array();
    static JsonValue object();

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isArray() const { return m_type == Type::Array; }
    bool isObject() const { return m_type == Type::Object; }
    bool isString() const { return m_type == Type::String; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Double; }

    // Scalars as stored; a value of another type gives false, 0 or the empty text.
    bool boolean() const { return m_type == Type::Boolean && m_bool; }
    qint64 integer() const { return m_type == Type::Integer ? m_integer : 0; }
    double number() const;
    const QString& text() const;

    // Objects. set() replaces the value of an existing key in its place and
    // appends a new key at the end. find() is exact (letter case counts) and
    // gives the last member of that name when a parsed text repeats a key.
    void set(const QString& key, JsonValue value);
    const JsonValue* find(const QString& key) const;
    bool contains(const QString& key) const { return find(key) != nullptr; }
    const std::vector<Member>& members() const;

    // Arrays.
    void append(JsonValue value);
    const std::vector<JsonValue>& elements() const;

    qsizetype size() const;

    // Compact UTF-8 text: no blanks, no line breaks, members in their order.
    QByteArray toCompactJson() const;
    QString toCompactText() const { return QString::fromUtf8(toCompactJson()); }

    // Parses UTF-8 JSON text (RFC 8259). Throws UnsupportedFormatException,
    // naming the byte offset, for anything that is not one complete value.
    static JsonValue parse(const QByteArray& utf8);

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    friend class JsonParser;
    void writeTo(QByteArray& out) const;

    Type m_type = Type::Null;
    bool m_bool = false;
    qint64 m_integer = 0;
    double m_double = 0;
    QString m_text;
    std::vector<JsonValue> m_elements;
    std::vector<Member> m_members;
};

struct JsonValue::Member
{
    QString key;
    JsonValue value;
    friend bool operator==(const Member& a, const Member& b) = default;
};

// A JSON value held by reference, as the records' JSON-item members hold
// what a sender made; nullptr is "no object".
using JSONItem = std::shared_ptr<const JsonValue>;

inline JSONItem makeJSONItem(JsonValue value)
{
    return std::make_shared<const JsonValue>(std::move(value));
}

// Reading a JSON value into a record field of a plain type. Each gives
// nothing when the value cannot be taken as that type, so the field keeps
// what it held: null, arrays and objects never convert; numbers convert to
// text in their shortest form; text converts to a number only when the whole
// text is one; Booleans read as 1/0 and from "true"/"false" in any case.
namespace json {
std::optional<QString> toText(const JsonValue& value);
std::optional<qint64> toInteger(const JsonValue& value);
std::optional<double> toDouble(const JsonValue& value);
std::optional<bool> toBoolean(const JsonValue& value);
} // namespace json

} // namespace net
