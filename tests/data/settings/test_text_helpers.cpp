/*
 * Checks small text helpers: amounts read back from their displayed form, numbers and months
 * turned to text and back, a time stamp and a substring count. The tests are independent of each
 * other, and the time stamp takes its time from a fake clock.
 */
#include "data/settings/TextHelpers.h"

#include "platform/Exceptions.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace qvGlobalFunctions;

TEST(TextHelpers, DeformatReadsDisplayedAmounts)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // Characters that do not belong to a number are dropped, so 1e3 reads as 13 and brackets do
    // not make an amount negative. A second decimal point ends the number, and a minus counts only
    // in front.
    const Case cases[] = { { "$1,234.56", 1234.56 },
        { "1,234", 1234 },
        { "-$75", -75 },
        { "(1,234)", 1234 },
        { "12%", 12 },
        { "1e3", 13 },
        { "abc", 0 },
        { "", 0 },
        { "1.2.3", 1.2 },
        { "-", 0 },
        { "7-", 7 } };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Deformat(c.text), c.expected) << c.text;
        EXPECT_DOUBLE_EQ(DeformatPercent(c.text), c.expected) << c.text;
    }
    EXPECT_DOUBLE_EQ(Deformat(QString::fromUtf8("1.234,56 €"), QLatin1Char(',')), 1234.56);
}

TEST(TextHelpers, X3Str)
{
    EXPECT_EQ(X3_Str(65), "65");
    EXPECT_EQ(X3_Str(-3), "-3");
    EXPECT_EQ(X3_Str(0), "0");
    EXPECT_EQ(X3_Str(2.5), "2.5");
    // At most seven decimals are kept and trailing zeros go, so 2.00000001 becomes plain 2.
    EXPECT_EQ(X3_Str(1.0 / 3.0), "0.3333333");
    EXPECT_EQ(X3_Str(-0.125), "-0.125");
    EXPECT_EQ(X3_Str(2.00000001), "2");
    EXPECT_EQ(X3_Str(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(TextHelpers, Months)
{
    for (qint64 n = 1; n <= 12; ++n)
        EXPECT_EQ(GetMonthNum(GetMonthStr(n)), QString::number(n));
    EXPECT_EQ(GetMonthNum("March"), "3");
    EXPECT_EQ(GetMonthNum("December"), "12");
    EXPECT_EQ(GetMonthNum("Smarch"), "1");
    EXPECT_EQ(GetMonthNum(""), "1");
    EXPECT_EQ(GetMonthStr(12), "December");
    EXPECT_EQ(GetMonthStr(0), "January");
    EXPECT_EQ(GetMonthStr(-4), "January");
    // The two ends differ: numbers below 1 give January, but 13 throws.
    EXPECT_THROW(GetMonthStr(13), OutOfBoundsException);
}

TEST(TextHelpers, CurrentTimeString)
{
    testing_support::SeamGuard seams;
    seams.clock->set(QDateTime(QDate(2026, 3, 3), QTime(21, 5, 9)));
    EXPECT_EQ(CurrentTimeString(), "2026-03-03_21_05_09");
}

TEST(TextHelpers, InstrCount)
{
    EXPECT_EQ(QVInstrCount("5%", "%"), 1);
    EXPECT_EQ(QVInstrCount("1000", "%"), 0);
    EXPECT_EQ(QVInstrCount("a%%b", "%"), 2);
    // Matches do not overlap: the second a is used up by the first match.
    EXPECT_EQ(QVInstrCount("aaa", "aa"), 1);
    EXPECT_EQ(QVInstrCount("", "%"), 0);
    EXPECT_EQ(QVInstrCount("abc", ""), 0);
}

} // namespace
