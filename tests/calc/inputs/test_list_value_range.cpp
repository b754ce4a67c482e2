#include "calc/inputs/InvestmentTotals.h"
#include "calc/inputs/ListValueRange.h"
#include "inputs_fixture.h"

#include <limits>

// A list record holding a typed number the program cannot hold, as an older
// file may: the totals leave it out, and the plan's lists name the first of
// them with how many more there are.

using namespace inputs_test;

namespace {

using ListValueRangeTest = PlanTest;

} // namespace

TEST_F(ListValueRangeTest, TheTotalsLeaveTheRecordOutAndTheFirstIsNamed)
{
    const auto investment = [](const char* description, double balance, double preReturn) {
        return make<Investment>({ { "UseIt", i64(1) },
            { "UseFor", i64(0) },
            { "Owner", i64(0) },
            { "TaxType", i64(1) },
            { "Description", QString::fromLatin1(description) },
            { "BalanceStart", balance },
            { "PreReturn", preReturn } });
    };
    qv::gInvestments = { investment("Brokerage", 50000, 5), investment("Card number", 1.0e24, 5) };
    const auto totals = calc::inputs::PerformCalcs(qv::gInvestments, false);
    EXPECT_DOUBLE_EQ(totals->Taxable[0]->GetColumn("BalanceStart").toDouble(), 50000);
    EXPECT_DOUBLE_EQ(totals->Taxable[0]->GetColumn("PreReturn").toDouble(), 5);

    auto first = calc::inputs::firstListValueOutOfRange();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(calc::inputs::listValueOutOfRangeText(*first),
        "The value of \"Current Estimated Dollar Value\" of the investment \"Card number\" (row 2) is out of range. "
        "The projection leaves the row out until it is corrected in Assets & Investments.");

    // Two more, one a rate that is no number; a liability is not projected.
    qv::gInvestments[0]->SetColumn("PreReturn", std::numeric_limits<double>::quiet_NaN());
    qv::gLiabilities = { make<Liability>({ { "Description", QStringLiteral("Loan") }, { "Amount", -2.0e24 } }) };
    first = calc::inputs::firstListValueOutOfRange();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->row, 1);
    EXPECT_EQ(first->caption, "Estimated Annual Return BEFORE Retirement");
    EXPECT_EQ(first->others, 2);
    qv::gInvestments.clear();
    first = calc::inputs::firstListValueOutOfRange();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(calc::inputs::listValueOutOfRangeText(*first),
        "The value of \"Current Estimated Dollar Amount\" of the liability \"Loan\" (row 1) is out of range. Correct "
        "it in Liabilities.");
    qv::gLiabilities.clear();
    EXPECT_FALSE(calc::inputs::firstListValueOutOfRange().has_value());
}

// A record holding more than one number it cannot hold: every one of them is
// counted, and the first in the window's order of columns is named, whichever
// of them are held.
TEST_F(ListValueRangeTest, EveryNumberOfOneRecordIsCountedAndTheFirstColumnNamed)
{
    const double huge = 1.0e24;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double balance, contrib, preReturn, retReturn;
        const char* caption;
        int others;
    };
    const Case cases[] = {
        { huge, huge, nan, nan, "Current Estimated Dollar Value", 3 },
        { 1000, huge, 5, nan, "Annual Contribution", 1 },
        { 1000, 0, nan, huge, "Estimated Annual Return BEFORE Retirement", 1 },
        { 1000, 0, 5, nan, "Estimated Annual Return AFTER Retirement", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        qv::gInvestments = { make<Investment>({ { "UseIt", i64(1) },
            { "UseFor", i64(0) },
            { "Owner", i64(0) },
            { "TaxType", i64(1) },
            { "Description", QStringLiteral("Brokerage") },
            { "BalanceStart", c.balance },
            { "Contrib", c.contrib },
            { "PreReturn", c.preReturn },
            { "RetReturn", c.retReturn } }) };
        const auto first = calc::inputs::firstListValueOutOfRange();
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->row, 1);
        EXPECT_EQ(first->caption, c.caption);
        EXPECT_EQ(first->others, c.others);
    }
    qv::gInvestments.clear();
}
