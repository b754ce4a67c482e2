/*
 * Checks three calculations that need no database: the life expectancy divisor, the periodic
 * payment and the blended returns. The first two are pure lookups or formulas compared with fixed
 * numbers. The blend works in place on a group structure: callers fill slots 0 and 1, and the call
 * writes slot 2 of the groups and returns the two overall rates.
 */
#include "calc/helpers/BlendedReturns.h"
#include "calc/helpers/Pmt.h"
#include "calc/helpers/UniformLE.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace qvGlobalFunctions;

TEST(UniformLE, EveryDivisorFromTenTo120)
{
    // Index 0 is age 10, so age 72 reads index 62. The empty comment marks close each run of ten
    // ages.
    const double table[] = { 86.2,
        85.2,
        84.2,
        83.2,
        82.2,
        81.2,
        80.2,
        79.2,
        78.2,
        77.3, //
        76.3,
        75.3,
        74.3,
        73.3,
        72.3,
        71.3,
        70.3,
        69.3,
        68.3,
        67.3, //
        66.3,
        65.3,
        64.3,
        63.3,
        62.3,
        61.4,
        60.4,
        59.4,
        58.4,
        57.4, //
        56.4,
        55.4,
        54.4,
        53.4,
        52.4,
        51.5,
        50.5,
        49.5,
        48.5,
        47.5, //
        46.5,
        45.5,
        44.6,
        43.6,
        42.6,
        41.6,
        40.7,
        39.7,
        38.7,
        37.8, //
        36.8,
        35.8,
        34.9,
        33.9,
        33.0,
        32.0,
        31.1,
        30.2,
        29.2,
        28.3, //
        29.1,
        28.2,
        27.4,
        26.5,
        25.5,
        24.6,
        23.7,
        22.9,
        22.0,
        21.1, //
        20.2,
        19.4,
        18.5,
        17.7,
        16.8,
        16.0,
        15.2,
        14.4,
        13.7,
        12.9, //
        12.2,
        11.5,
        10.8,
        10.1,
        9.5,
        8.9,
        8.4,
        7.8,
        7.3,
        6.8, //
        6.4,
        6.0,
        5.6,
        5.2,
        4.9,
        4.6,
        4.3,
        4.1,
        3.9,
        3.7, //
        3.5,
        3.4,
        3.3,
        3.1,
        3.0,
        2.9,
        2.8,
        2.7,
        2.5,
        2.3,
        2.0 };
    for (qint64 age = 10; age <= 120; ++age)
        EXPECT_DOUBLE_EQ(GetUniformLE(age, 0, 2026), table[age - 10]) << age;
    // The published examples of the federal table.
    const std::pair<int, double> published[] = { { 72, 27.4 },
        { 73, 26.5 },
        { 75, 24.6 },
        { 80, 20.2 },
        { 85, 16.0 },
        { 90, 12.2 },
        { 95, 8.9 },
        { 100, 6.4 },
        { 105, 4.6 },
        { 110, 3.5 },
        { 112, 3.3 },
        { 115, 2.9 },
        { 119, 2.3 } };
    // The second and third arguments differ from the loop above, yet the divisors are the same:
    // the age alone decides here.
    for (const auto& [age, divisor] : published)
        EXPECT_DOUBLE_EQ(GetUniformLE(age, 1, 2040), divisor) << age;
    // Ages past the end keep the last divisor.
    for (qint64 age : { 121, 150 })
        EXPECT_DOUBLE_EQ(GetUniformLE(age, 0, 0), 2.0);
    // Below the first age the result is 0, so a caller that divides by it has to test for that
    // first.
    for (qint64 age : { 9, 0, -1, -100 })
        EXPECT_DOUBLE_EQ(GetUniformLE(age, 0, 0), 0.0);
}

TEST(Pmt, BothPaymentTypes)
{
    // The payment saves up to 1000 rather than paying off a loan: 1000 × 0.01 / (1.01^12 − 1) =
    // 78.85.
    EXPECT_NEAR(Pmt(0.01, 12, 0, 1000, 0), 78.848788, 1e-6);
    EXPECT_NEAR(Pmt(0.01, 12, 0, 1000, 1), 78.068107, 1e-6);
    // Paying at the start of a period earns one more period of interest, hence the division by 1 +
    // rate.
    EXPECT_NEAR(Pmt(0.01, 12, 0, 1000, 1), Pmt(0.01, 12, 0, 1000, 0) / 1.01, 1e-12);
    // A zero rate would make the formula 0 / 0, so the target is simply split: 1000 / 12.
    EXPECT_NEAR(Pmt(0, 12, 0, 1000, 0), 83.333333, 1e-6);
    EXPECT_NEAR(Pmt(0, 12, 0, 1000, 1), 83.333333, 1e-6);
    // The third argument does not change the payment.
    EXPECT_DOUBLE_EQ(Pmt(0.01, 12, 5000, 1000, 0), Pmt(0.01, 12, 0, 1000, 0));
    // A payment type of -1 or NaN counts as type 0.
    EXPECT_DOUBLE_EQ(Pmt(0.01, 12, 0, 1000, -1), Pmt(0.01, 12, 0, 1000, 0));
    EXPECT_DOUBLE_EQ(Pmt(0.01, 12, 0, 1000, std::numeric_limits<double>::quiet_NaN()), Pmt(0.01, 12, 0, 1000, 0));
    // With no periods there is no payment to give, and the result is not finite; callers must
    // check the count themselves.
    EXPECT_FALSE(std::isfinite(Pmt(0.01, 0, 0, 1000, 0)));
}

BlendSlot slot(double balance, double pre, double ret)
{
    return { balance, pre, ret };
}

TEST(BlendedReturns, ClientTaxableAndSpouseTaxFree)
{
    BlendGroups g;
    g.Taxable[0] = slot(100000, 6, 4);
    g.TaxFree[1] = slot(50000, 9, 5);
    const BlendedReturns r = calcBlendedReturns(g);
    // Of 150000, taxable weighs 0.6667 and tax-free 0.3333: 6 × 0.6667 + 9 × 0.3333 = 6.9999,
    // rounded to 7.
    EXPECT_DOUBLE_EQ(r.retBlendBeforeRet, 7.0);
    EXPECT_DOUBLE_EQ(r.retBlendAfterRet, 4.33);
    EXPECT_DOUBLE_EQ(g.Taxable[2].BalanceStart, 100000);
    EXPECT_DOUBLE_EQ(g.Taxable[2].PreReturn, 6);
    EXPECT_DOUBLE_EQ(g.Taxable[2].RetReturn, 4);
    EXPECT_DOUBLE_EQ(g.TaxFree[2].PreReturn, 9);
    EXPECT_DOUBLE_EQ(g.TaxFree[2].RetReturn, 5);
    EXPECT_DOUBLE_EQ(g.TaxDeferredQ[2].PreReturn, 0);

    // A second run gives the same fields and results.
    const BlendGroups before = g;
    // Slot 2 already holds the first run's output here; equal results show that it is not read
    // back as input.
    const BlendedReturns again = calcBlendedReturns(g);
    EXPECT_DOUBLE_EQ(again.retBlendBeforeRet, r.retBlendBeforeRet);
    EXPECT_DOUBLE_EQ(again.retBlendAfterRet, r.retBlendAfterRet);
    EXPECT_DOUBLE_EQ(g.TaxFree[2].RetReturn, before.TaxFree[2].RetReturn);
}

TEST(BlendedReturns, CurrencyRoundingOfTheWeights)
{
    // Each weight is 1000 / 3000 cut to four decimals, so the three add up to 0.9999 and not to 1.
    BlendGroups g;
    g.TaxDeferredQ[0] = slot(1000, 6, 0);
    g.Taxable[0] = slot(1000, 7, 0);
    g.TaxFree[1] = slot(1000, 7, 0);
    // 0.3333 × 6 + 0.3333 × 7 + 0.3333 × 7 = 6.666, shown in hundredths.
    EXPECT_DOUBLE_EQ(calcBlendedReturns(g).retBlendBeforeRet, 6.67);
}

TEST(BlendedReturns, CombinedSlotsAndTheTaxDeferredGroup)
{
    BlendGroups g;
    g.TaxDeferredQ[0] = slot(30000, 5, 4);
    g.TaxDeferredQ[1] = slot(10000, 9, 8);
    g.TaxDeferredNQ[0] = slot(20000, 6, 6);
    g.TaxDeferred[0] = slot(1000, 10, 10); // its own slots disagree with Q + NQ
    g.TaxDeferred[1] = slot(0, 0, 0);
    calcBlendedReturns(g);
    EXPECT_DOUBLE_EQ(g.TaxDeferredQ[2].BalanceStart, 40000);
    EXPECT_DOUBLE_EQ(g.TaxDeferredQ[2].PreReturn, 6); // 5 × 0.75 + 9 × 0.25
    EXPECT_DOUBLE_EQ(g.TaxDeferredQ[2].RetReturn, 5);
    // The balance is Q plus NQ, 40000 + 20000, not the 1000 in the group's own slots.
    EXPECT_DOUBLE_EQ(g.TaxDeferred[2].BalanceStart, 60000);
    // The return still comes from the group's own slot 0, but is weighted against the 60000 total.
    // The tight tolerance shows that slot weights are not rounded to four decimals as the overall
    // ones are.
    EXPECT_NEAR(g.TaxDeferred[2].PreReturn, 10.0 * 1000 / 60000, 1e-12);
}

TEST(BlendedReturns, NoMoneyAndNegativeTotals)
{
    BlendGroups empty;
    empty.Taxable[2] = slot(5, 5, 5); // stale slot-2 values are overwritten
    const BlendedReturns none = calcBlendedReturns(empty);
    EXPECT_DOUBLE_EQ(none.retBlendBeforeRet, 0);
    EXPECT_DOUBLE_EQ(none.retBlendAfterRet, 0);
    EXPECT_DOUBLE_EQ(empty.Taxable[2].BalanceStart, 0);
    EXPECT_DOUBLE_EQ(empty.Taxable[2].PreReturn, 0);

    // 1000 and -1000 cancel out, so the total is 0 and there is nothing to divide by; both rates
    // become 0.
    BlendGroups negative;
    negative.Taxable[0] = slot(1000, 6, 4);
    negative.TaxFree[0] = slot(-1000, 9, 5);
    const BlendedReturns zero = calcBlendedReturns(negative);
    EXPECT_DOUBLE_EQ(zero.retBlendBeforeRet, 0);
    EXPECT_DOUBLE_EQ(zero.retBlendAfterRet, 0);
    EXPECT_DOUBLE_EQ(negative.TaxFree[2].PreReturn, 0);

    BlendGroups lowered;
    lowered.Taxable[0] = slot(2000, 6, 4);
    lowered.TaxFree[0] = slot(-1000, 9, 5);
    // The negative group adds nothing but lowers the total: weight 2 on taxable.
    EXPECT_DOUBLE_EQ(calcBlendedReturns(lowered).retBlendBeforeRet, 12);
}

} // namespace
