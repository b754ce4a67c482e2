/*
 * Pins down the value types the rest of the platform code builds on: fixed-point money, rounding,
 * a variant, a case-insensitive dictionary and the exception classes. Currency keeps its amount as
 * a 64-bit count of ten-thousandths, which raw exposes, so many checks compare exact integers
 * instead of doubles. Variant converts to and from Currency, and failures across the types surface
 * as the exception classes whose contents the last test examines. The tests share no state and can
 * run in any order.
 */
#include "platform/CIDictionary.h"
#include "platform/Currency.h"
#include "platform/Exceptions.h"
#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Currency, FromDoubleRoundsHalfAwayFromZeroToFourPlaces)
{
    struct Case
    {
        double in;
        std::int64_t raw;
    };
    // The raw value is the amount times 10000: 1.23455 is 12345.5 units and becomes 12346, while
    // 0.00004 is 0.4 of a unit and becomes 0. The row for 1e14 gives 10^18, still inside the
    // 64-bit range.
    const Case cases[] = {
        { 1.23455, 12346 },
        { -1.23455, -12346 },
        { 2.00005, 20001 },
        { 0.00004, 0 },
        { -0.00005, -1 },
        { 10609.0, 106090000 },
        { 1e14, 1000000000000000000 },
        // Whole amounts whose ten-thousandths lie between 2^48 and 2^52 stay whole.
        { 30e9, 300000000000000 },
        { -30e9, -300000000000000 },
        { 450e9, 4500000000000000 },
        { 123456789.00005, 1234567890001 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Currency, NonFiniteOrHugeInputIsAnError)
{
    EXPECT_THROW(Currency::fromDouble(std::nan("")), UnsupportedFormatException);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), UnsupportedFormatException);
    // A finite amount that does not fit 64 bits is told apart from NaN and infinity by its
    // exception type.
    EXPECT_THROW(Currency::fromDouble(1e300), OutOfBoundsException);
    EXPECT_EQ(Currency::fromDoubleOr(std::nan(""), Currency::fromWhole(7)), Currency::fromWhole(7));
}

TEST(Currency, TextRoundTripAndArithmetic)
{
    EXPECT_EQ(Currency::fromString("-1234.5678").toString(), "-1234.5678");
    EXPECT_EQ(Currency::fromString("12").toString(), "12");
    EXPECT_EQ(Currency::fromString("0.125").toString(), "0.125");
    // The fifth decimal is rounded, not cut: 10000.5 units become 10001.
    EXPECT_EQ(Currency::fromString("1.00005").raw(), 10001);
    EXPECT_THROW(Currency::fromString("$12"), UnsupportedFormatException);
    EXPECT_THROW(Currency::fromString(""), UnsupportedFormatException);
    // The smallest 64-bit value has no positive counterpart, so writing it by negating first would
    // overflow.
    EXPECT_EQ(Currency::fromRaw(std::numeric_limits<std::int64_t>::min()).toString(), "-922337203685477.5808");

    // The sum is made in whole units, 1000 + 2000 = 3000, so it has none of the error that 0.1 +
    // 0.2 has in doubles.
    EXPECT_EQ((Currency::fromString("0.1") + Currency::fromString("0.2")).toString(), "0.3");
    EXPECT_EQ(Currency::fromString("10.005").roundedToCents().toString(), "10.01");
    EXPECT_EQ(Currency::fromString("-10.005").roundedToCents().toString(), "-10.01");
    EXPECT_EQ(Currency::fromString("-2.5").roundedToWhole().toString(), "-3");
    // Signed overflow is undefined in C++, so the addition has to notice it before or without
    // performing it.
    EXPECT_THROW(
        Currency::fromRaw(std::numeric_limits<std::int64_t>::max()) + Currency::fromRaw(1), OutOfBoundsException);
    EXPECT_THROW(Currency::fromWhole(1) / 0.0, InvalidArgumentException);
}

TEST(RoundHalfAwayFromZero, MeantHalvesRoundAway)
{
    // The double nearest 2.675 lies slightly below it, so rounding its exact value would give
    // 2.67.
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(-2.675, 2), -2.68);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(0.5), 1.0);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(-0.5), -1.0);
    // The allowance for such near halves is narrow: 1.49999 is not taken for 1.5.
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(1.49999), 1.0);
    // A large whole number is no half: it stays as it is.
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(922337203685477.0), 922337203685477.0);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(-300000000000000.0), -300000000000000.0);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(30e9, 4), 30e9);
    // At 2^49 doubles are an eighth apart, so this half is stored exactly and must still round up.
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(562949953421312.5), 562949953421313.0);
}

TEST(Variant, KindsAndConversions)
{
    EXPECT_EQ(Variant().kind(), Variant::Kind::Nil);
    EXPECT_EQ(Variant(std::int32_t(3)).kind(), Variant::Kind::Int32);
    EXPECT_EQ(Variant(std::int64_t(3)).kind(), Variant::Kind::Int64);
    EXPECT_EQ(Variant(1.5f).kind(), Variant::Kind::Single);
    EXPECT_EQ(Variant(1.5).kind(), Variant::Kind::Double);
    EXPECT_EQ(Variant(Currency::fromWhole(2)).kind(), Variant::Kind::Currency);
    EXPECT_EQ(Variant(QDateTime::currentDateTime()).kind(), Variant::Kind::Date);
    // A string literal converts to bool more readily than to a string class, so without handling
    // of its own it would become a Boolean.
    EXPECT_EQ(Variant("x").kind(), Variant::Kind::Text);
    EXPECT_EQ(Variant(ObjectPtr()).kind(), Variant::Kind::Object);
    EXPECT_EQ(Variant(true).kind(), Variant::Kind::Boolean);

    EXPECT_EQ(Variant().toInt64(), 0);
    EXPECT_EQ(Variant("").toDouble(), 0.0);
    EXPECT_FALSE(Variant("").toBool());
    EXPECT_EQ(Variant("70").toInt64(), 70);
    EXPECT_EQ(Variant(" 12.5abc").toDouble(), 12.5);
    EXPECT_EQ(Variant("abc").toInt64(), 0);
    // This is 2^53 + 1, which no double can hold; a conversion by way of double would end in 2.
    EXPECT_EQ(Variant("9007199254740993").toInt64(), 9007199254740993LL);
    EXPECT_EQ(Variant(2.9).toInt64(), 2);
    EXPECT_EQ(Variant(-2.9).toInt32(), -2);
    EXPECT_EQ(Variant(std::nan("")).toInt64(), 0);
    // Out of range gives 0, since a plain cast of such a double is undefined. NaN also gives 0 as
    // an integer, but toCurrency below throws for it.
    EXPECT_EQ(Variant(1e300).toInt32(), 0);
    EXPECT_FLOAT_EQ(Variant(6.75f).toDouble(), 6.75);
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_TRUE(Variant("1").toBool());
    EXPECT_TRUE(Variant(std::int64_t(1)).toBool());
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant(0.1).toString(), "0.1");
    EXPECT_EQ(Variant(Currency::fromString("1.5")).toString(), "1.5");
    EXPECT_EQ(Variant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))).toString(), "2026-01-02 03:04:05");
    EXPECT_EQ(Variant("2026-01-02 03:04:05").toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(Variant("12.34567").toCurrency().raw(), 123457);
    EXPECT_THROW(Variant("x").toObject(), TypeMismatchException);
    EXPECT_THROW(Variant(std::nan("")).toCurrency(), UnsupportedFormatException);
}

TEST(Variant, StrictEqualityComparesKindAndValue)
{
    EXPECT_TRUE(Variant("Smith") == Variant("Smith"));
    EXPECT_FALSE(Variant("Smith") == Variant("smith"));
    // Both sides convert to the number 0, yet they are unequal because their kinds differ.
    EXPECT_FALSE(Variant(std::int64_t(0)) == Variant(""));
    EXPECT_FALSE(Variant(std::int64_t(1)) == Variant(1.0));
    EXPECT_TRUE(Variant() == Variant());
    EXPECT_TRUE(Variant(1.5) == Variant(1.5));
}

TEST(CIDictionary, CaseInsensitiveAndInsertionOrdered)
{
    CIDictionary<int> d;
    d.insert("Zeta", 1);
    d.insert("alpha", 2);
    // Matches "Zeta", so the value becomes 3 while the key keeps its first spelling and place.
    d.insert("ZETA", 3);
    ASSERT_EQ(d.count(), 2);
    EXPECT_EQ(d.value("zeta"), 3);
    EXPECT_EQ(d.storedKey("ZETA"), "Zeta");
    EXPECT_EQ(d.keys(), (std::vector<QString> { "Zeta", "alpha" }));
    EXPECT_EQ(d.indexOf("ALPHA"), 1);
    EXPECT_THROW(d.value("missing"), KeyNotFoundException);
    EXPECT_EQ(d.valueOr("missing", 9), 9);
    EXPECT_TRUE(d.remove("zeta"));
    // Removing "Zeta" moves "alpha" from index 1 to 0; a stale index would point past the end.
    EXPECT_EQ(d.indexOf("alpha"), 0);
    EXPECT_FALSE(d.hasKey("Zeta"));
}

TEST(Exceptions, CarryMessageNumberStackAndClassName)
{
    try {
        throw KeyNotFoundException("no such key", 42);
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.message(), "no such key");
        EXPECT_EQ(e.errorNumber(), 42);
        EXPECT_EQ(e.className(), "KeyNotFoundException");
        EXPECT_STREQ(e.what(), "no such key");
        EXPECT_FALSE(e.stack().isEmpty());
    }
    EndException end(3);
    EXPECT_EQ(end.exitCode(), 3);
    EXPECT_EQ(end.className(), "EndException");
    RuntimeException plain;
    EXPECT_TRUE(plain.message().isEmpty());
    EXPECT_EQ(plain.errorNumber(), 0);
}
