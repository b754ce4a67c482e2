/*
 * Checks the conversion between numbers and the text shown for them, in both directions. Tables of
 * value, mask and expected text drive format through one parameterized test, while separate tests
 * cover non-finite values and overflowing scales. Two readers are contrasted: val takes whatever
 * number the text begins with, and parseDisplayed accepts only a complete displayed number. A
 * round trip then ties parseDisplayed to format, and str covers text written without a mask.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A double backslash in these masks is one backslash in the mask itself, which makes the character
// after it plain text.
struct FormatCase
{
    double value;
    const char* mask;
    const char* expected;
};

class FormatTable : public ::testing::TestWithParam<FormatCase>
{
};

// Runs once for each row of the suites below. A "0" forces a digit and "#" does not: 5 in "#00"
// gives "05", and 0.005 in "#.0%" gives ".5%". A bare "%" multiplies by 100, so 0.065 shows as
// 6.5%, whereas an escaped one only prints the sign and 6.5 stays 6.5. Whole digits beyond the
// mask's places are kept, and the comma grouping carries on through them.
TEST_P(FormatTable, FormatsAsTheMaskSays)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(NumberFormat::format(c.value, QString::fromUtf8(c.mask)).toStdString(), std::string(c.expected))
        << c.value << " in " << c.mask;
}

// The worked examples of the entry fields, grids, reports and helpers.
INSTANTIATE_TEST_SUITE_P(DisplayMasks,
    FormatTable,
    ::testing::Values(FormatCase { 1234567.6, "\\$###,###,###0", "$1,234,568" },
        FormatCase { 999.4, "\\$###,###,###0", "$999" },
        FormatCase { 0, "\\$###,###,###0", "$0" },
        FormatCase { 12500, "\\$###,###,###0", "$12,500" },
        FormatCase { 3000, "\\$###,###,###0", "$3,000" },
        FormatCase { 1234.56, "#########0", "1235" },
        FormatCase { 0, "#########0", "0" },
        FormatCase { 2500.4, "###0", "2500" },
        FormatCase { 0.065, "-#.0%", "6.5%" },
        FormatCase { -0.02, "-#.0%", "-2.0%" },
        FormatCase { 0.06, "-#.0%", "6.0%" },
        FormatCase { 0.07, "-#.0%", "7.0%" },
        FormatCase { 0.005, "#.0%", ".5%" },
        FormatCase { 0.0625, "0.0#%", "6.25%" },
        FormatCase { 0.065, "0.0#%", "6.5%" },
        FormatCase { 0.0725, "-#0.00%", "7.25%" },
        FormatCase { -0.0725, "-#0.00%", "-7.25%" },
        FormatCase { -0.031, "-0.0#%", "-3.1%" },
        FormatCase { 0.0725, "#.0#%", "7.25%" },
        FormatCase { 6.5, "#0.0\\%", "6.5%" },
        FormatCase { -2.5, "-#.0\\%", "-2.5%" },
        FormatCase { 6.25, "0.0#", "6.25" },
        FormatCase { 6, "0.0#", "6.0" },
        FormatCase { -6.256, "-0.0#", "-6.26" },
        FormatCase { 5, "#00", "05" },
        FormatCase { 65, "#00", "65" },
        FormatCase { 2.5, "-0.#######", "2.5" },
        FormatCase { 0.125, "-0.#######", "0.125" },
        FormatCase { 1.0 / 3.0, "-0.#######", "0.3333333" },
        FormatCase { 65, "-0.#######", "65" },
        FormatCase { -3, "-0", "-3" },
        FormatCase { 12.345, "###.##", "12.35" },
        FormatCase { 12.5, "###.##", "12.5" },
        FormatCase { 0, "###.##", "0" },
        FormatCase { 0, "#", "0" },
        FormatCase { 7.5, "#", "8" },
        FormatCase { 1234.5, "####.0", "1234.5" },
        FormatCase { 1234, "\\$#,##0.00", "$1,234.00" },
        FormatCase { 1234567, "\\$##,###,##0", "$1,234,567" },
        FormatCase { 0.5, "#.0", ".5" },
        FormatCase { 0, "#.0", ".0" },
        FormatCase { 1234567890123.0, "\\$###,###,###0", "$1,234,567,890,123" },
        FormatCase { 922337203685477.0, "\\$###,###,###0", "$922,337,203,685,477" },
        FormatCase { 300000000000000.0, "\\$###,###,###0", "$300,000,000,000,000" }));

// Halves go away from zero in every mask, including amounts a binary double
// stores just below the half.
INSTANTIATE_TEST_SUITE_P(HalvesAwayFromZero,
    FormatTable,
    ::testing::Values(FormatCase { 2.5, "###0", "3" },
        FormatCase { -2.5, "-###0", "-3" },
        FormatCase { 1.005, "0.00", "1.01" },
        FormatCase { 2.675, "0.00", "2.68" },
        FormatCase { 0.0005, "0.0#%", "0.05%" },
        FormatCase { 1499.5, "\\$###,###,###0", "$1,500" }));

// A negative number keeps its sign: where the mask's "-" stands, else in
// front of the whole text; a number that rounds to zero shows no sign.
INSTANTIATE_TEST_SUITE_P(Signs,
    FormatTable,
    ::testing::Values(FormatCase { -2500, "\\$###,###,###0", "-$2,500" },
        FormatCase { -2500, "-\\$###,###,###0", "-$2,500" },
        FormatCase { -12, "###0", "-12" },
        FormatCase { -0.4, "###0", "0" },
        FormatCase { -0.00001, "-0.0#%", "0.0%" },
        FormatCase { -0.0, "-0", "0" }));

TEST(NumberFormat, NonFiniteValuesAreNamed)
{
    // The mask plays no part here; only the sign of an infinity is kept.
    EXPECT_EQ(NumberFormat::format(std::numeric_limits<double>::quiet_NaN(), "###0"), "NaN");
    EXPECT_EQ(NumberFormat::format(std::numeric_limits<double>::infinity(), "###0"), "INF");
    EXPECT_EQ(NumberFormat::format(-std::numeric_limits<double>::infinity(), "###0"), "-INF");
}

TEST(NumberFormat, NeverWritesInfOrNan)
{
    // Scaling by 10^309 would exceed the largest double, about 1.8 x 10^308, and zero times the
    // resulting infinity would be NaN.
    const QString manyDecimals = "0." + QString(309, '0');
    const QString manyHashes = "#." + QString(400, '#');
    struct Case
    {
        double value;
        QString mask;
        const char* expected;
    };
    // The percent rows are finite until multiplied by 100: 1e307 becomes 1e309, which overflows,
    // so "####" is shown. The rows with very long masks show that the number of decimals is capped
    // far below the 309 asked for, and that optional places add no trailing zeros.
    const Case cases[] = {
        { 1e307, "0%", "####" },
        { -1e307, "-0.0%", "####" },
        { std::numeric_limits<double>::max(), "#,##0%", "####" },
        { 0, manyDecimals, "0.00000000000000000" },
        { 1.5, manyDecimals, "1.50000000000000000" },
        { 0.125, manyHashes, ".125" },
    };
    for (const Case& c : cases) {
        const QString shown = NumberFormat::format(c.value, c.mask);
        EXPECT_EQ(shown.toStdString(), std::string(c.expected)) << c.value << " in " << c.mask.left(12).toStdString();
        EXPECT_FALSE(shown.contains("inf", Qt::CaseInsensitive) || shown.contains("nan", Qt::CaseInsensitive));
    }
}

TEST(NumberFormat, ValReadsTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // Reading stops at the first character that cannot continue the number, so "12.7.3" gives 12.7
    // and "1,500" gives 1. Text that does not begin with a number, such as "$5", gives 0 without
    // any sign of failure.
    const Case cases[] = { { "12abc", 12 },
        { "12.7.3", 12.7 },
        { "$5", 0 },
        { "", 0 },
        { "abc", 0 },
        { "-3.5", -3.5 },
        { " 42", 42 },
        { ".25", 0.25 },
        { "1,500", 1 },
        { "6.5%", 6.5 } };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NumberFormat::val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(NumberFormat, ParseDisplayedReadsWhatAMaskShowed)
{
    struct Case
    {
        const char* text;
        double expected;
        bool ok;
    };
    // Unlike val, this understands the dollar sign, grouping commas and parentheses as a minus,
    // and refuses leftovers such as "12x". A percentage comes back as the number shown, so "12.5%"
    // is 12.5 and not 0.125. Failure gives 0, which only the flag tells from a real zero.
    const Case cases[] = { { "$1,500", 1500, true },
        { "12.5%", 12.5, true },
        { "-$3.00", -3, true },
        { "$-3", -3, true },
        { "($1,234)", -1234, true },
        { ".5%", 0.5, true },
        { " 7 ", 7, true },
        { "-2.0%", -2, true },
        { "", 0, false },
        { "abc", 0, false },
        { "$", 0, false },
        { "1.2.3", 0, false },
        { "12x", 0, false },
        { "(12", 0, false },
        { "3-", 0, false } };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so a call that never writes it fails the
        // check.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(NumberFormat::parseDisplayed(QString::fromUtf8(c.text), &ok), c.expected) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(NumberFormat, ParseDisplayedInvertsFormat)
{
    const char* masks[] = { "\\$###,###,###0", "-0.0#", "#00", "###0", "-#0.00%", "\\$#,##0.00" };
    // The negative values matter for the dollar masks, which have no "-" of their own: the sign
    // lands in front of the "$" and must still be read.
    const double values[] = { 0, 1, -1, 1234567, -98765.43, 0.5 };
    for (const char* mask : masks) {
        for (double v : values) {
            const QString shown = NumberFormat::format(v, mask);
            bool ok = false;
            const double back = NumberFormat::parseDisplayed(shown, &ok);
            EXPECT_TRUE(ok) << shown.toStdString();
            // Texts are compared because a mask may drop digits: -98765.43 in "###0" does not come
            // back whole. For a percent mask the number read is 100 times the value, so 0.5 shows
            // as "50.00%", reads as 50 and is scaled back to 0.5 before formatting again.
            EXPECT_EQ(NumberFormat::format(back * (QString(mask).endsWith('%') ? 0.01 : 1.0), mask), shown);
        }
    }
}

TEST(NumberFormat, StrGivesThePlainText)
{
    EXPECT_EQ(NumberFormat::str(65), "65");
    EXPECT_EQ(NumberFormat::str(-3), "-3");
    EXPECT_EQ(NumberFormat::str(0), "0");
    EXPECT_EQ(NumberFormat::str(2.5), "2.5");
    EXPECT_EQ(NumberFormat::str(1.0 / 3.0), "0.3333333");
    EXPECT_EQ(NumberFormat::str(1024), "1024");
    // About seven significant digits are kept, so the fraction is lost here, while 2.5 above keeps
    // its own.
    EXPECT_EQ(NumberFormat::str(1234567.25), "1234567");
}

} // namespace
