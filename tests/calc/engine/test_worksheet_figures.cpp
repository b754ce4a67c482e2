#include "calc/engine/WorksheetFigures.h"

#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

// The worksheet's cell texts and the totals both grids and the report show.

using namespace calc;

TEST(WorksheetFigures, DollarTextIsTheMoneyMask)
{
    struct Case
    {
        double amount;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 0, "$0" },
             { 1234567.4, "$1,234,567" },
             { 12345, "$12,345" },
             { 999.5, "$1,000" },
             { 2.675, "$3" },
             { -2500.2, "-$2,500" },
             { -0.4, "$0" }, // rounds to no amount: no sign
             { -0.5, "-$1" },
             { 1e14 + 0.5, "$100,000,000,000,001" },
         })
        EXPECT_EQ(dollarText(c.amount), QString::fromLatin1(c.text)) << c.amount;

    // The fast path agrees with the general formatter wherever it runs, and
    // beyond it (very large amounts, no numbers) the general one answers.
    for (double v : std::initializer_list<double> { 0.49999,
             0.5,
             1.5,
             2.5,
             99999.5,
             123456789.49,
             -7.5,
             -1234.5,
             1e15,
             -3e16,
             std::nan(""),
             std::numeric_limits<double>::infinity() })
        EXPECT_EQ(dollarText(v), NumberFormat::format(v, DollarMask)) << v;
    for (int i = -2000; i <= 2000; ++i) {
        const double v = i * 137.25 + i * i * 0.013;
        ASSERT_EQ(dollarText(v), NumberFormat::format(v, DollarMask)) << v;
    }
}

// The texts are kept for the amounts shown again: an amount shown before, one
// whose text was pushed out by later amounts, and the same amounts on two
// threads at once all read as the general formatter writes them.
TEST(WorksheetFigures, DollarTextShownAgainIsTheMoneyMask)
{
    const auto checkAll = [] {
        int wrong = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = -12000; i <= 12000; ++i) {
                const double v = i * 61.5 + (i % 7) * 0.25;
                wrong += dollarText(v) == NumberFormat::format(v, DollarMask) ? 0 : 1;
                wrong += dollarText(0.0) == QLatin1String("$0") ? 0 : 1;
            }
        return wrong;
    };
    int other = -1;
    std::thread worker([&] { other = checkAll(); });
    EXPECT_EQ(checkAll(), 0);
    worker.join();
    EXPECT_EQ(other, 0);
}

TEST(WorksheetFigures, PlainTextAndTheNetOrGrossColumns)
{
    EXPECT_EQ(plainNumberText(2031), "2031");
    EXPECT_EQ(plainNumberText(67), "67");
    EXPECT_EQ(plainNumberText(26.5), "26.5");
    // Only an "EnableTaxes" of exactly 1 shows the amount after tax.
    EXPECT_EQ(socialSecurityShown(1), Col::socsec3);
    EXPECT_EQ(socialSecurityShown(0), Col::socsec2);
    EXPECT_EQ(socialSecurityShown(2), Col::socsec2);
    EXPECT_EQ(pensionShown(1), Col::pension3);
    EXPECT_EQ(pensionShown(-1), Col::pension2);
}

TEST(WorksheetFigures, TheTotalsListHasItsFortyEightColumnsInOrder)
{
    const auto& columns = totalsColumns();
    EXPECT_EQ(columns.front(), Col::rmd0);
    EXPECT_EQ(columns[4], Col::infusionsGross0);
    EXPECT_EQ(columns[5], Col::infusionsGross3);
    EXPECT_EQ(columns.back(), Col::incPrinc);
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = i + 1; j < columns.size(); ++j)
            EXPECT_NE(columns[i], columns[j]) << i << " " << j;
    EXPECT_TRUE(totalsRetiredYearsOnly(Col::rigoal));
    EXPECT_FALSE(totalsRetiredYearsOnly(Col::rigoal2));
}

namespace {

// A table of `rows` years: column 1 the client's age from `age0`, column 2 the
// spouse's from `age1`, column 3 the amount.
ProjectionTable table(std::int64_t rows, double age0, double age1, double amount)
{
    ProjectionTable t;
    t.resize(rows, 3);
    for (std::int64_t r = 1; r <= rows; ++r) {
        t.set(r, 1, age0 + static_cast<double>(r - 1));
        t.set(r, 2, age1 + static_cast<double>(r - 1));
        t.set(r, 3, amount);
    }
    return t;
}

TotalsRows rowsTo(std::int64_t last, double endAge, bool couple, double clientRet = 0, double spouseRet = 0)
{
    TotalsRows rows;
    rows.lastRow = last;
    rows.endAge = endAge;
    rows.age0Column = 1;
    rows.age1Column = couple ? 2 : -1;
    rows.clientRetAge = clientRet;
    rows.spouseRetAge = spouseRet;
    return rows;
}

} // namespace

TEST(WorksheetFigures, EachYearIsRoundedBeforeItIsAdded)
{
    // Three years of 1.4 make $3, not $4.
    EXPECT_DOUBLE_EQ(columnTotal(table(3, 60, 0, 1.4), 3, false, rowsTo(3, 90, false)), 3.0);
    EXPECT_DOUBLE_EQ(columnTotal(table(3, 60, 0, 2.5), 3, false, rowsTo(3, 90, false)), 9.0);
    EXPECT_DOUBLE_EQ(columnTotal(table(3, 60, 0, -2.5), 3, false, rowsTo(3, 90, false)), -9.0);
}

TEST(WorksheetFigures, TheScanEndsAtTheEndAgeAndAtTheTable)
{
    // A client of 88 with end age 90: three rows count, the fourth is past the end age.
    EXPECT_DOUBLE_EQ(columnTotal(table(6, 88, 60, 10), 3, false, rowsTo(6, 90, true)), 30.0);
    // The last row asked for is past the table (a person of age 0 counts one
    // row more than the run filled): the table's rows are the limit.
    EXPECT_DOUBLE_EQ(columnTotal(table(5, 0, 0, 10), 3, false, rowsTo(6, 90, false)), 50.0);
    // An end age below the first row's age, or no rows asked for: $0.
    EXPECT_DOUBLE_EQ(columnTotal(table(5, 60, 0, 10), 3, false, rowsTo(5, 59, false)), 0.0);
    EXPECT_DOUBLE_EQ(columnTotal(table(5, 60, 0, 10), 3, false, rowsTo(0, 90, false)), 0.0);
    // A report's age range: the rows from firstRow on.
    TotalsRows range = rowsTo(4, 90, false);
    range.firstRow = 3;
    EXPECT_DOUBLE_EQ(columnTotal(table(5, 60, 0, 10), 3, false, range), 20.0);
}

TEST(WorksheetFigures, TheGoalCountsOnlyYearsInWhichBothHaveRetired)
{
    // Single client of 60 retiring at 65, ten rows: ages 65 to 69 count.
    EXPECT_DOUBLE_EQ(columnTotal(table(10, 60, 0, 100), 3, true, rowsTo(10, 90, false, 65)), 500.0);
    // Couple 60 and 58, retiring at 62 and 63: from the row in which the
    // later of the two reaches it (client 65, spouse 63) to the tenth.
    EXPECT_DOUBLE_EQ(columnTotal(table(10, 60, 58, 100), 3, true, rowsTo(10, 90, true, 62, 63)), 500.0);
    // Both past their retirement ages in the first year: every shown year.
    EXPECT_DOUBLE_EQ(columnTotal(table(10, 70, 68, 100), 3, true, rowsTo(10, 90, true, 65, 65)), 1000.0);
    // Nobody retired in any shown year: $0.
    EXPECT_DOUBLE_EQ(columnTotal(table(10, 40, 40, 100), 3, true, rowsTo(10, 90, true, 65, 65)), 0.0);
}
