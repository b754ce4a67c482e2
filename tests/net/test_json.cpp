/*
 * Pins down how JsonValue writes and parses JSON and how the net::json helpers turn a value into a
 * plain type. The writer cases build a tree with set and append and compare toCompactJson byte for
 * byte; the reader cases parse text and inspect the tree, and one sends it back through the
 * writer. Text that is refused surfaces as UnsupportedFormatException, a call on the wrong kind of
 * value as TypeMismatchException. The cases share no state, so their order does not matter.
 */
#include "net/JsonValue.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

using net::JsonValue;

TEST(JsonWriter, KeepsMemberOrderAndReplacesInPlace)
{
    JsonValue obj = JsonValue::object();
    obj.set("Zeta", 1);
    obj.set("alpha", "a");
    obj.set("Mid", true);
    obj.set("alpha", "b"); // an existing key keeps its place
    EXPECT_EQ(obj.toCompactJson(), QByteArray(R"({"Zeta":1,"alpha":"b","Mid":true})"));
}

TEST(JsonWriter, WritesEveryKindCompactly)
{
    JsonValue arr = JsonValue::array();
    arr.append(JsonValue());
    arr.append(false);
    // This is -(2^53 + 1), which a double cannot hold: going through one would write ...992
    // instead.
    arr.append(qint64(-9007199254740993LL));
    arr.append(0.1);
    arr.append(1e300);
    arr.append(JsonValue::object());
    arr.append(JsonValue::array());
    // JSON has no spelling for NaN, so null is written and the array keeps its eight elements.
    arr.append(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(arr.toCompactJson(), QByteArray("[null,false,-9007199254740993,0.1,1e+300,{},[],null]"));
}

TEST(JsonWriter, EscapesTextAndKeepsUnicodeAsUtf8)
{
    const QString text = QStringLiteral("q\"b\\s/\b\f\n\r\t\x01 é €");
    const QByteArray written = JsonValue(text).toCompactJson();
    EXPECT_EQ(written, QByteArray("\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001 ") + QString("é €").toUtf8() + "\"");
    // Qt's own reader agrees on what the text says.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + written + "]");
    EXPECT_EQ(doc.array().at(0).toString(), text);
    EXPECT_EQ(JsonValue::parse(written).text(), text);
}

TEST(JsonReader, RoundTripsAndKeepsOrderAndRepeatedKeys)
{
    const QByteArray text = R"({"b":[1,2.5,"x",{"k":null}],"a":{"z":true,"y":false},"b":"again"})";
    // White space around the value is accepted and not kept: the writer gives back the bare text
    // at the end, with both "b" members.
    const JsonValue v = JsonValue::parse(" \n" + text + "\t ");
    ASSERT_TRUE(v.isObject());
    ASSERT_EQ(v.members().size(), 3u);
    EXPECT_EQ(v.members()[0].key, "b");
    EXPECT_EQ(v.members()[1].key, "a");
    EXPECT_EQ(v.members()[2].key, "b");
    // Lookup gives the last of a repeated key, as most readers do.
    EXPECT_EQ(v.find("b")->text(), "again");
    EXPECT_EQ(v.find("B"), nullptr);
    // The spelling decides the type: 1 is read as Integer, 2.5 as Double.
    EXPECT_EQ(v.members()[0].value.elements()[0].type(), JsonValue::Type::Integer);
    EXPECT_EQ(v.members()[0].value.elements()[1].type(), JsonValue::Type::Double);
    EXPECT_EQ(v.toCompactJson(), text);
}

TEST(JsonReader, DecodesEscapesAndSurrogatePairs)
{
    // The pair joins into one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    EXPECT_EQ(JsonValue::parse(R"("\u00e9\ud83d\ude00\/")").text(), QString::fromUtf8("é😀/"));
    // A lone surrogate becomes the replacement character rather than broken text.
    EXPECT_EQ(JsonValue::parse(R"("\ud800x")").text(), QString::fromUtf8("\xEF\xBF\xBDx"));
}

TEST(JsonReader, BigIntegersBecomeDoubles)
{
    // The first number is 2^63 - 1, the largest qint64. One more no longer fits and falls back to
    // Double, and -0 still reads as the integer 0.
    const JsonValue v = JsonValue::parse("[9223372036854775807,9223372036854775808,-0]");
    EXPECT_EQ(v.elements()[0].integer(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(v.elements()[1].type(), JsonValue::Type::Double);
    EXPECT_EQ(v.elements()[2].integer(), 0);
}

TEST(JsonReader, RefusesWhatIsNotOneJsonValue)
{
    // Two entries are not plain syntax errors: "1e999" is well formed but too large for a double,
    // and "{} {}" begins with a complete value but has a second one behind it.
    const char* bad[] = {
        "",
        "   ",
        "{",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "[1,]",
        "[1 2]",
        "{a:1}",
        "'x'",
        "\"open",
        "\"tab\tinside\"",
        "\"\\x\"",
        "\"\\u12\"",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "+1",
        "tru",
        "nul",
        "NaN",
        "1e999",
        "{} {}",
        "<html>not json</html>",
    };
    for (const char* text : bad)
        EXPECT_THROW(JsonValue::parse(text), UnsupportedFormatException) << text;
}

TEST(JsonReader, RefusesDeepNestingInsteadOfOverflowing)
{
    // 100000 levels have to end in an exception, not a stack overflow, while 100 levels still
    // parse. The exact limit between them is not pinned here.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    EXPECT_THROW(JsonValue::parse(deep), UnsupportedFormatException);
    const QByteArray fine = QByteArray(100, '[') + QByteArray(100, ']');
    EXPECT_NO_THROW(JsonValue::parse(fine));
}

TEST(JsonReader, ConvertsValuesForPlainFields)
{
    using namespace net::json;
    const JsonValue n = JsonValue::parse("null");
    const JsonValue obj = JsonValue::parse("{}");
    const JsonValue arr = JsonValue::parse("[1]");

    EXPECT_EQ(toText(JsonValue("x")), "x");
    EXPECT_EQ(toText(JsonValue(500)), "500");
    EXPECT_EQ(toText(JsonValue(2.5)), "2.5");
    EXPECT_EQ(toText(JsonValue(true)), "True");
    // No result is something other than an empty text: null and objects have no text form at all.
    EXPECT_FALSE(toText(n));
    EXPECT_FALSE(toText(obj));

    EXPECT_EQ(toInteger(JsonValue(500)), 500);
    // Fractions are cut toward zero, not rounded: 499.9 gives 499 and -2.7 gives -2.
    EXPECT_EQ(toInteger(JsonValue(499.9)), 499);
    EXPECT_EQ(toInteger(JsonValue(-2.7)), -2);
    EXPECT_EQ(toInteger(JsonValue(" 42 ")), 42);
    EXPECT_EQ(toInteger(JsonValue(true)), 1);
    EXPECT_FALSE(toInteger(JsonValue("42px")));
    // 1e30 is far beyond the qint64 range (about 9.2e18), so there is no result instead of a
    // wrapped number.
    EXPECT_FALSE(toInteger(JsonValue(1e30)));
    EXPECT_FALSE(toInteger(n));
    EXPECT_FALSE(toInteger(arr));

    EXPECT_EQ(toDouble(JsonValue("2.5")), 2.5);
    EXPECT_FALSE(toDouble(JsonValue("inf")));

    EXPECT_EQ(toBoolean(JsonValue("TRUE")), true);
    // Compared with false on purpose of meaning: 0 converts to a real false, whereas "yes" and
    // null below give no result.
    EXPECT_EQ(toBoolean(JsonValue(0)), false);
    EXPECT_EQ(toBoolean(JsonValue(2)), true);
    EXPECT_FALSE(toBoolean(JsonValue("yes")));
    EXPECT_FALSE(toBoolean(n));
}

TEST(JsonValueTest, SettingOnTheWrongKindIsRefused)
{
    JsonValue arr = JsonValue::array();
    EXPECT_THROW(arr.set("k", 1), TypeMismatchException);
    JsonValue obj = JsonValue::object();
    EXPECT_THROW(obj.append(1), TypeMismatchException);
}
