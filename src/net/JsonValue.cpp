/*
 * Holds JSON as a tree of tagged values and converts it to compact UTF-8 text and back. In a
 * JsonValue, m_type decides which of the value fields counts, and the reading methods test it
 * first. Parsing runs through JsonParser, a recursive descent in which the methods share one
 * cursor and report bad input by throwing. Writing walks the tree with writeTo and appends to one
 * buffer. The json helpers at the end convert a value to a plain type and return nothing when it
 * does not fit, which JSONClass takes as a reason to leave a property alone.
 */
#include "net/JsonValue.h"

#include "platform/Exceptions.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace net {

JsonValue::JsonValue(bool value)
    : m_type(Type::Boolean)
    , m_bool(value)
{
}

// Without this overload an int argument would be ambiguous, since int converts equally well to
// bool, qint64 and double.
JsonValue::JsonValue(int value)
    : m_type(Type::Integer)
    , m_integer(value)
{
}

JsonValue::JsonValue(qint64 value)
    : m_type(Type::Integer)
    , m_integer(value)
{
}

JsonValue::JsonValue(double value)
    : m_type(Type::Double)
    , m_double(value)
{
}

JsonValue::JsonValue(const QString& value)
    : m_type(Type::String)
    , m_text(value)
{
}

// A string literal needs this overload: a pointer converts to bool ahead of QString, so the
// literal would otherwise become a Boolean.
JsonValue::JsonValue(const char* utf8)
    : m_type(Type::String)
    , m_text(QString::fromUtf8(utf8))
{
}

// An empty array differs from a default value, which has another type and which append would
// refuse.
JsonValue JsonValue::array()
{
    JsonValue v;
    v.m_type = Type::Array;
    return v;
}

JsonValue JsonValue::object()
{
    JsonValue v;
    v.m_type = Type::Object;
    return v;
}

// Integers beyond 2^53 may be rounded here. Types other than the two numeric ones give 0.0, so a
// caller that must tell a real zero apart has to check the type first.
double JsonValue::number() const
{
    if (m_type == Type::Integer)
        return static_cast<double>(m_integer);
    return m_type == Type::Double ? m_double : 0.0;
}

const QString& JsonValue::text() const
{
    // The method returns a reference, so the fallback must outlive the call.
    static const QString empty;
    return m_type == Type::String ? m_text : empty;
}

void JsonValue::set(const QString& key, JsonValue value)
{
    if (m_type != Type::Object)
        throw TypeMismatchException(QStringLiteral("A JSON member can only be set on an object."));
    // A key that is present is replaced in place and keeps its position, so the written order is
    // that of first insertion.
    for (auto& m : m_members) {
        if (m.key == key) {
            m.value = std::move(value);
            return;
        }
    }
    m_members.push_back({ key, std::move(value) });
}

const JsonValue* JsonValue::find(const QString& key) const
{
    // Searching from the back makes the last of several repeated keys count: for {"a":1,"a":2} the
    // result is the 2. The pointer leads into m_members, so a later set that adds a member can
    // invalidate it.
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it) {
        if (it->key == key)
            return &it->value;
    }
    return nullptr;
}

const std::vector<JsonValue::Member>& JsonValue::members() const
{
    return m_members;
}

void JsonValue::append(JsonValue value)
{
    if (m_type != Type::Array)
        throw TypeMismatchException(QStringLiteral("A JSON element can only be appended to an array."));
    m_elements.push_back(std::move(value));
}

const std::vector<JsonValue>& JsonValue::elements() const
{
    return m_elements;
}

// Counts direct children, with repeated keys counted one by one. Scalars give 0, and so does a
// text of any length.
qsizetype JsonValue::size() const
{
    if (m_type == Type::Array)
        return static_cast<qsizetype>(m_elements.size());
    if (m_type == Type::Object)
        return static_cast<qsizetype>(m_members.size());
    return 0;
}

// Types must match before contents do, so the integer 1 differs from the double 1.0. Members are
// compared as a sequence: {"a":1,"b":2} and {"b":2,"a":1} are not equal.
bool operator==(const JsonValue& a, const JsonValue& b)
{
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case JsonValue::Type::Null:
        return true;
    case JsonValue::Type::Boolean:
        return a.m_bool == b.m_bool;
    case JsonValue::Type::Integer:
        return a.m_integer == b.m_integer;
    case JsonValue::Type::Double:
        return a.m_double == b.m_double;
    case JsonValue::Type::String:
        return a.m_text == b.m_text;
    case JsonValue::Type::Array:
        return a.m_elements == b.m_elements;
    case JsonValue::Type::Object:
        return a.m_members == b.m_members;
    }
    return false;
}

// ---- Writing ---------------------------------------------------------------

namespace {

void writeString(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text.toUtf8()) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative; compared
        // as they are, they would pass for control characters below 0x20. Unsigned, they fall
        // through and are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void writeDouble(QByteArray& out, double d)
{
    // JSON has no infinity or NaN.
    if (!std::isfinite(d)) {
        // The type is lost on this path: the value reads back as Null, not as a Double.
        out += "null";
        return;
    }
    // Writes the fewest digits that still read back as the same double. A whole number gets no
    // decimal point, so 2.0 is written as 2 and parses back as an Integer.
    out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

} // namespace

void JsonValue::writeTo(QByteArray& out) const
{
    switch (m_type) {
    case Type::Null:
        out += "null";
        break;
    case Type::Boolean:
        out += m_bool ? "true" : "false";
        break;
    case Type::Integer:
        out += QByteArray::number(m_integer);
        break;
    case Type::Double:
        writeDouble(out, m_double);
        break;
    case Type::String:
        writeString(out, m_text);
        break;
    case Type::Array: {
        out += '[';
        bool first = true;
        for (const auto& e : m_elements) {
            if (!first)
                out += ',';
            first = false;
            e.writeTo(out);
        }
        out += ']';
        break;
    }
    case Type::Object: {
        out += '{';
        bool first = true;
        for (const auto& m : m_members) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, m.key);
            out += ':';
            m.value.writeTo(out);
        }
        out += '}';
        break;
    }
    }
}

QByteArray JsonValue::toCompactJson() const
{
    QByteArray out;
    writeTo(out);
    return out;
}

// ---- Parsing ---------------------------------------------------------------

namespace {
// A reply nested deeper than this is refused rather than risking the stack.
constexpr int maxDepth = 128;
} // namespace

// Parser for one document. Each parse method starts with m_pos on the first character of its piece
// and leaves it just behind the last. The text is held by reference and must outlive the parser.
class JsonParser
{
public:
    explicit JsonParser(const QByteArray& text)
        : m_text(text)
    {
    }

    // Blanks may follow the value, but nothing else: "1 2" fails at offset 2.
    JsonValue parseDocument()
    {
        JsonValue v = parseValue(0);
        skipBlanks();
        if (m_pos != m_text.size())
            fail("unexpected text after the value");
        return v;
    }

private:
    // The offset counts bytes of the UTF-8 input from 0, not characters. Callers rely on this not
    // returning; they carry on below the call as if the check had passed.
    [[noreturn]] void fail(const char* what) const
    {
        throw UnsupportedFormatException(
            QStringLiteral("Invalid JSON at offset %1: %2").arg(m_pos).arg(QString::fromLatin1(what)));
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // The '\0' at the end matches no JSON token, so callers can compare without a bounds check of
    // their own.
    char peek() const { return atEnd() ? '\0' : m_text.at(m_pos); }

    void skipBlanks()
    {
        while (!atEnd()) {
            const char c = m_text.at(m_pos);
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_pos;
        }
    }

    // Stops at the first wrong character, so "trux" is reported at offset 3. What follows the word
    // is left to the caller, which refuses the x of "truex".
    void expectWord(const char* word)
    {
        for (const char* p = word; *p; ++p) {
            if (peek() != *p)
                fail("unknown literal");
            ++m_pos;
        }
    }

    JsonValue parseValue(int depth)
    {
        // The outermost value has depth 0 and scalars are counted too, so a number inside 128
        // arrays is accepted and one inside 129 is refused.
        if (depth > maxDepth)
            fail("nested too deeply");
        skipBlanks();
        switch (peek()) {
        case '{':
            return parseObject(depth);
        case '[':
            return parseArray(depth);
        case '"':
            return JsonValue(parseString());
        case 't':
            expectWord("true");
            return JsonValue(true);
        case 'f':
            expectWord("false");
            return JsonValue(false);
        case 'n':
            expectWord("null");
            return JsonValue();
        default:
            return parseNumber();
        }
    }

    JsonValue parseObject(int depth)
    {
        ++m_pos; // '{'
        JsonValue obj = JsonValue::object();
        skipBlanks();
        if (peek() == '}') {
            ++m_pos;
            return obj;
        }
        for (;;) {
            // After a comma another name is required, so a trailing comma as in {"a":1,} is
            // refused here.
            skipBlanks();
            if (peek() != '"')
                fail("a member name was expected");
            QString key = parseString();
            skipBlanks();
            if (peek() != ':')
                fail("':' was expected");
            ++m_pos;
            // Repeated keys are kept as they come, so readers that walk the
            // members in text order see every one of them.
            obj.m_members.push_back({ std::move(key), parseValue(depth + 1) });
            skipBlanks();
            const char c = peek();
            // The cursor moves on before the character is judged; the error branch steps back so
            // that the reported offset is that of the offending character.
            ++m_pos;
            if (c == '}')
                return obj;
            if (c != ',') {
                --m_pos;
                fail("',' or '}' was expected");
            }
        }
    }

    JsonValue parseArray(int depth)
    {
        ++m_pos; // '['
        JsonValue arr = JsonValue::array();
        skipBlanks();
        if (peek() == ']') {
            ++m_pos;
            return arr;
        }
        // The empty array was handled above, so each round must find a value; a ']' straight after
        // a comma ends up in parseNumber and fails.
        for (;;) {
            arr.append(parseValue(depth + 1));
            skipBlanks();
            const char c = peek();
            ++m_pos;
            if (c == ']')
                return arr;
            if (c != ',') {
                --m_pos;
                fail("',' or ']' was expected");
            }
        }
    }

    unsigned hex4()
    {
        // One check up front covers the four reads below.
        if (m_pos + 4 > m_text.size())
            fail("a \\u escape is cut short");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text.at(m_pos++);
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= unsigned(c - 'A' + 10);
            else
                fail("a \\u escape holds a character that is not hexadecimal");
        }
        return v;
    }

    void appendEscape(QByteArray& bytes)
    {
        const char c = peek();
        ++m_pos;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            bytes += c;
            return;
        case 'b':
            bytes += '\b';
            return;
        case 'f':
            bytes += '\f';
            return;
        case 'n':
            bytes += '\n';
            return;
        case 'r':
            bytes += '\r';
            return;
        case 't':
            bytes += '\t';
            return;
        case 'u':
            appendCodePoint(bytes);
            return;
        default:
            --m_pos;
            fail("unknown escape");
        }
    }

    void appendCodePoint(QByteArray& bytes)
    {
        char32_t cp = hex4();
        if (cp >= 0xD800 && cp <= 0xDBFF && m_text.mid(m_pos, 2) == "\\u") {
            const qsizetype save = m_pos;
            m_pos += 2;
            const unsigned low = hex4();
            if (low >= 0xDC00 && low <= 0xDFFF)
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            else
                m_pos = save;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD; // a lone surrogate cannot be held as text
        bytes += QString::fromUcs4(&cp, 1).toUtf8();
    }

    QString parseString()
    {
        ++m_pos; // opening quote
        // Raw bytes and decoded escapes are gathered as UTF-8 and converted once at the end;
        // converting byte by byte would break multi-byte characters.
        QByteArray bytes;
        for (;;) {
            if (atEnd())
                fail("a text is not closed");
            const char c = m_text.at(m_pos++);
            if (c == '"')
                break;
            if (static_cast<unsigned char>(c) < 0x20) {
                --m_pos;
                fail("a control character inside a text");
            }
            if (c == '\\')
                appendEscape(bytes);
            else
                bytes += c;
        }
        return QString::fromUtf8(bytes);
    }

    void digits()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && peek() >= '0' && peek() <= '9')
            ++m_pos;
        if (m_pos == start)
            fail("a digit was expected");
    }

    // Checks the JSON grammar by hand before Qt converts the literal, because Qt's own conversion
    // is more lenient than JSON.
    JsonValue parseNumber()
    {
        const qsizetype start = m_pos;
        if (peek() == '-')
            ++m_pos;
        // A leading zero stands alone: of "012" just the 0 is taken, and the caller then fails on
        // the "12" left over.
        if (peek() == '0')
            ++m_pos;
        else if (peek() >= '1' && peek() <= '9')
            digits();
        else
            fail("a value was expected");
        bool integral = true;
        if (peek() == '.') {
            ++m_pos;
            digits();
            integral = false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            digits();
            integral = false;
        }
        const QByteArray literal = m_text.mid(start, m_pos - start);
        bool ok = false;
        // Whole numbers too large for qint64 fall through to double: 9223372036854775808 becomes a
        // Double. A fraction or an exponent also makes a Double, even in 1.0 or 1e3.
        if (integral) {
            const qint64 i = literal.toLongLong(&ok);
            if (ok)
                return JsonValue(i);
        }
        const double d = literal.toDouble(&ok);
        // A literal such as 1e400 has valid syntax but no finite double, so it is refused instead
        // of becoming infinity.
        if (!ok || !std::isfinite(d))
            fail("a number out of range");
        return JsonValue(d);
    }

    const QByteArray& m_text;
    qsizetype m_pos = 0;
};

JsonValue JsonValue::parse(const QByteArray& utf8)
{
    return JsonParser(utf8).parseDocument();
}

// ---- Reading helpers -------------------------------------------------------

namespace json {

// Null, arrays and objects have no text form. Booleans become "True" and "False" with a capital,
// unlike in written JSON; toBoolean ignores case and reads them back.
std::optional<QString> toText(const JsonValue& value)
{
    switch (value.type()) {
    case JsonValue::Type::String:
        return value.text();
    case JsonValue::Type::Integer:
        return QString::number(value.integer());
    case JsonValue::Type::Double:
        return QString::number(value.number(), 'g', QLocale::FloatingPointShortest);
    case JsonValue::Type::Boolean:
        return value.boolean() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return std::nullopt;
    }
}

std::optional<qint64> toInteger(const JsonValue& value)
{
    switch (value.type()) {
    case JsonValue::Type::Integer:
        return value.integer();
    case JsonValue::Type::Double: {
        // Truncation goes toward zero, so 2.9 gives 2 and -2.9 gives -2. The range check must come
        // before the cast, which is undefined for a value that does not fit; NaN fails both
        // comparisons and yields nothing.
        const double d = std::trunc(value.number());
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    case JsonValue::Type::Boolean:
        return value.boolean() ? 1 : 0;
    case JsonValue::Type::String: {
        bool ok = false;
        // Text must be a whole number as it stands: " 42 " gives 42, but "2.9" gives nothing,
        // although the JSON number 2.9 is truncated.
        const qint64 i = value.text().trimmed().toLongLong(&ok);
        if (ok)
            return i;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> toDouble(const JsonValue& value)
{
    switch (value.type()) {
    case JsonValue::Type::Integer:
    case JsonValue::Type::Double:
        return value.number();
    case JsonValue::Type::Boolean:
        return value.boolean() ? 1.0 : 0.0;
    case JsonValue::Type::String: {
        bool ok = false;
        const double d = value.text().trimmed().toDouble(&ok);
        // Guards against texts that convert to infinity or NaN, so a text never yields a value
        // that writeDouble would turn into null.
        if (ok && std::isfinite(d))
            return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Numbers count as true unless they are zero, but a text must spell out true or false: the number
// 1 gives true, the text "1" gives nothing.
std::optional<bool> toBoolean(const JsonValue& value)
{
    switch (value.type()) {
    case JsonValue::Type::Boolean:
        return value.boolean();
    case JsonValue::Type::Integer:
    case JsonValue::Type::Double:
        return value.number() != 0.0;
    case JsonValue::Type::String: {
        const QString t = value.text().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace json

} // namespace net
