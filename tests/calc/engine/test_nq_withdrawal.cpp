#include "engine_fixture.h"

#include <cmath>

using namespace engine_test;
using calc::Col;

namespace {

constexpr double kUntouched = -1.0; // cells start here so that a write shows
constexpr std::int64_t kRow = 3;
constexpr std::int64_t kYear = 2030;
constexpr std::int64_t kOfAge = 2025;
constexpr std::int64_t kUnderAge = 2040;

struct HoldingIn
{
    double balance;
    double costBasis;
    double maxWithdrawal;
};

struct NQCase
{
    const char* name;
    std::int64_t disableEarlyDist;
    bool clientOfAge;
    bool spouseOfAge;
    bool couple;
    HoldingIn client;
    HoldingIn spouse;
    double tdBalNQ0;
    double need;
    double rate;
    // Expected
    double rest;
    double clientBalance;
    double spouseBalance;
    double tdBalNQ1;
    double deficit;
    double penalty;
    double tax;
};

// Every case of the withdrawal: the early exit, the seven draw orders, each
// person's covering and short endings, the cap, the whole-number test and
// the guard against a net factor of 0.
const NQCase kCases[] = {
    // Case 7: all gain, cut by the cap; the kept-back part goes to the caller.
    {"case7_all_gain_capped", 2, false, false, true, {100000, 80000, 10}, {0, 0, 100}, 100000, 9000, 25,
        1500, 90000, 0, 90000, 0, 0, 2500},
    // Case 7: part gain, the cost-basis share not grossed up.
    {"case7_part_gain", 2, false, false, true, {100000, 95000, 20}, {0, 0, 100}, 100000, 9000, 25,
        0, 89750, 0, 89750, 0, 0, 1250},
    // Case 7: an empty client falls to the whole-number test; the spouse pays up to the cap.
    {"case7_empty_client_spouse_capped", 2, true, true, true, {0, 0, 100}, {50000, 40000, 5}, 50000, 3000, 20,
        1000, 0, 47500, 47500, 0, 0, 500},
    // Case 7: a client balance under one dollar with a cap remainder is short.
    {"case7_whole_number_test", 0, true, true, true, {0.5, 0.5, 100}, {1000, 1000, 100}, 1000.5, 100, 25,
        0, 0, 900.5, 900.5, 0, 0, 0},
    // Case 7: both short; "deficit" leaves out the spouse's cap remainder.
    {"case7_both_short", 2, false, false, true, {1000, 1000, 200}, {100, 100, 150}, 1100, 1500, 25,
        400, 0, 0, 0, 50, 0, 0},
    // Case 7 without a spouse: the client's shortfall comes back, no cell but the tax is written.
    {"case7_single_short", 2, false, false, false, {1000, 1000, 200}, {0, 0, 100}, 1000, 1500, 25,
        500, 0, 0, kUntouched, kUntouched, 0, 0},
    // Case 4: all gain with the penalty; the penalty is 10 % of the draw before the cap.
    {"case4_penalty_capped", 0, false, false, true, {100000, 70000, 10}, {50000, 50000, 100}, 150000, 14000, 20,
        7000, 90000, 50000, 140000, 0, 2000, 2000},
    // Case 4: the opening balance cannot pay the client's draw; both holdings are emptied.
    {"case4_opening_short", 0, false, false, true, {5000, 5000, 200}, {2000, 2000, 200}, 7000, 8000, 25,
        1000, 0, 0, 0, 1000, 0, 0},
    // Case 4: the column lags behind the holdings; the holdings decide. The
    // 10,000 held gives 7,000 net after tax and penalty, so 7,000 of the need is left.
    {"case4_opening_below_taxable", 0, false, false, true, {10000, 0, 300}, {0, 0, 100}, 9000, 14000, 20,
        7000, 0, 0, 0, 7000, 1000, 2000},
    // Case 5: an empty client covers a draw of 0; the spouse is not asked.
    {"case5_empty_first_covers_zero", 0, true, false, true, {0, 0, 100}, {50000, 40000, 100}, 50000, 3000, 25,
        3000, 0, 50000, 50000, 0, kUntouched, 0},
    // Case 5: the client falls short; the spouse pays the rest with the penalty.
    {"case5_client_short_spouse_penalty", 0, true, false, true, {5000, 5000, 200}, {50000, 40000, 10}, 55000, 8000,
        25, 0, 0, 45384.6154, 45384.6154, 0, kUntouched, 2403.84615},
    // Case 6: the spouse first without the penalty, then the client with it.
    {"case6_spouse_short_client_penalty", 0, false, true, true, {50000, 40000, 10}, {5000, 5000, 200}, 55000, 8000,
        25, 0, 45384.6154, 0, 45384.6154, 0, kUntouched, 2403.84615},
    // Case 6: both short; "deficit" holds the whole rest.
    {"case6_both_short", 0, false, true, true, {2000, 2000, 200}, {5000, 5000, 200}, 7000, 8000, 25,
        1000, 0, 0, 0, 1000, kUntouched, 0},
    // Case 1: nobody may draw; the need is the deficit.
    {"case1_nobody_of_age", 1, false, false, true, {10000, 5000, 100}, {5000, 0, 100}, 15000, 5000, 25,
        5000, 10000, 5000, 15000, 5000, kUntouched, 0},
    // Case 2: the client draws cost basis only; the spouse's holding is not touched.
    {"case2_client_covers_no_gain", 1, true, false, true, {50000, 50000, 100}, {30000, 30000, 100}, 80000, 6000, 25,
        0, 44000, 30000, 74000, 0, kUntouched, 0},
    // Case 2: the client's part-gain draw is short; the other person's balance is booked.
    {"case2_client_short", 1, true, false, true, {10000, 4000, 200}, {30000, 30000, 100}, 40000, 12000, 25,
        3500, 0, 30000, 30000, 3500, kUntouched, 1500},
    // Case 3: the spouse's all-gain draw cut by the cap.
    {"case3_spouse_capped", 1, false, true, true, {20000, 20000, 100}, {8000, 0, 25}, 28000, 3000, 25,
        1500, 20000, 6000, 26000, 0, kUntouched, 500},
    // Case 3: the spouse's part-gain draw is short.
    {"case3_spouse_short", 1, false, true, true, {20000, 20000, 100}, {10000, 4000, 200}, 30000, 12000, 25,
        3500, 20000, 0, 20000, 3500, kUntouched, 1500},
    // A net factor of 0 (rate 100) raises nothing from gain: the need comes back.
    {"rate100_gain_raises_nothing", 2, true, true, true, {100000, 80000, 10}, {0, 0, 100}, 100000, 9000, 100,
        9000, 100000, 0, 100000, 0, 0, 0},
    // ... and a penalised draw at rate 90 the same.
    {"rate90_penalty_raises_nothing", 0, false, false, true, {100000, 80000, 10}, {0, 0, 100}, 100000, 9000, 90,
        9000, 100000, 0, 100000, 0, 0, 0},
    // Cost basis needs no gross-up, so it is still drawn at rate 100.
    {"rate100_cost_basis_drawn", 2, true, true, true, {50000, 50000, 100}, {0, 0, 100}, 50000, 1000, 100,
        0, 49000, 0, 49000, 0, 0, 0},
    // Early exit: no spouse and a client balance whose whole number is 0.
    {"early_exit_single", 2, true, true, false, {0.4, 0, 100}, {0, 0, 100}, 0.4, 700, 25,
        700, 0.4, 0, kUntouched, kUntouched, kUntouched, kUntouched},
    // Early exit: both balances below one dollar.
    {"early_exit_couple", 0, false, false, true, {0.9, 0, 100}, {0.2, 0, 100}, 1.1, 700, 25,
        700, 0.9, 0.2, kUntouched, kUntouched, kUntouched, kUntouched},
};

class NQWithdrawalCases : public EngineTest, public ::testing::WithParamInterface<NQCase>
{
protected:
    void setUpCase(const NQCase& c)
    {
        if (!c.couple)
            plan.removeSpouse();
        prepareTable(5);
        settings()["DisableEarlyDist"] = Variant(c.disableEarlyDist);
        plan.noPenaltyYears[0] = c.clientOfAge ? kOfAge : kUnderAge;
        plan.noPenaltyYears[1] = c.spouseOfAge ? kOfAge : kUnderAge;
        const HoldingIn* in[2] = {&c.client, &c.spouse};
        for (int p = 0; p < 2; ++p) {
            nq(p)["BalanceProjected"] = Variant(in[p]->balance);
            nq(p)["CostBasis"] = Variant(Currency::fromDouble(in[p]->costBasis));
            nq(p)["MaxWithdrawal"] = Variant(in[p]->maxWithdrawal);
        }
        calc.setCell(kRow, Col::year, static_cast<double>(kYear));
        calc.setCell(kRow, Col::tdBalNQ0, c.tdBalNQ0);
        for (Col col : {Col::tdBalNQ1, Col::deficit, Col::penalty, Col::tdBalNQ2_Tax})
            calc.setCell(kRow, col, kUntouched);
    }
};

} // namespace

TEST_P(NQWithdrawalCases, BooksBalancesCellsAndReturnsTheRest)
{
    const NQCase& c = GetParam();
    setUpCase(c);
    const Currency rest = calc.dipintoNQTaxDeferred(c.need, kRow, c.rate);

    constexpr double tol = 1e-6;
    EXPECT_NEAR(rest.toDouble(), c.rest, tol);
    EXPECT_NEAR(nq(0)["BalanceProjected"].toDouble(), c.clientBalance, tol);
    EXPECT_NEAR(nq(1)["BalanceProjected"].toDouble(), c.spouseBalance, tol);
    EXPECT_NEAR(calc.cell(kRow, Col::tdBalNQ1), c.tdBalNQ1, tol);
    EXPECT_NEAR(calc.cell(kRow, Col::deficit), c.deficit, tol);
    EXPECT_NEAR(calc.cell(kRow, Col::penalty), c.penalty, tol);
    EXPECT_NEAR(calc.cell(kRow, Col::tdBalNQ2_Tax), c.tax, tol);
    // Cost basis is never lowered by a withdrawal.
    EXPECT_NEAR(nq(0)["CostBasis"].toDouble(), c.client.costBasis, tol);
    EXPECT_NEAR(nq(1)["CostBasis"].toDouble(), c.spouse.costBasis, tol);
    // Whatever the rate, no cell holds an infinite or undefined value.
    for (Col col : {Col::tdBalNQ1, Col::deficit, Col::penalty, Col::tdBalNQ2_Tax})
        EXPECT_TRUE(std::isfinite(calc.cell(kRow, col)));
}

INSTANTIATE_TEST_SUITE_P(Cases, NQWithdrawalCases, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<NQCase>& p) { return std::string(p.param.name); });

TEST_F(EngineTest, NQWithdrawalCountsTheNoPenaltyYearItselfAsOfAge)
{
    prepareTable(5);
    settings()["DisableEarlyDist"] = Variant(std::int64_t {1});
    plan.noPenaltyYears[0] = kYear; // the client reaches 59½ in the row's year
    plan.noPenaltyYears[1] = kYear + 1;
    nq(0)["BalanceProjected"] = Variant(10000.0);
    nq(0)["CostBasis"] = Variant(10000.0);
    calc.setCell(kRow, Col::year, static_cast<double>(kYear));
    calc.setCell(kRow, Col::tdBalNQ0, 10000.0);
    EXPECT_EQ(calc.dipintoNQTaxDeferred(1000, kRow, 20), Currency());
    EXPECT_DOUBLE_EQ(nq(0)["BalanceProjected"].toDouble(), 9000.0);
}

TEST_F(EngineTest, NQWithdrawalTwiceInARowGoesOnFromTheFirstCallsBalances)
{
    prepareTable(5);
    settings()["DisableEarlyDist"] = Variant(std::int64_t {2});
    nq(0)["BalanceProjected"] = Variant(10000.0);
    nq(0)["CostBasis"] = Variant(10000.0);
    calc.setCell(kRow, Col::year, static_cast<double>(kYear));
    calc.setCell(kRow, Col::tdBalNQ0, 10000.0);
    calc.dipintoNQTaxDeferred(3000, kRow, 20);
    calc.dipintoNQTaxDeferred(4000, kRow, 20);
    EXPECT_DOUBLE_EQ(nq(0)["BalanceProjected"].toDouble(), 3000.0);
    // The second call's cells replace the first call's, from the row's opening balance.
    EXPECT_DOUBLE_EQ(calc.cell(kRow, Col::tdBalNQ1), 6000.0);
}

TEST_F(EngineTest, NQWithdrawalFailsOnANilHoldingWithoutWritingAnything)
{
    prepareTable(5);
    plan.holdings[{calc::Holdings::TaxDeferredNQ, 1}].reset();
    nq(0)["BalanceProjected"] = Variant(10000.0);
    calc.setCell(kRow, Col::deficit, kUntouched);
    EXPECT_THROW(calc.dipintoNQTaxDeferred(1000, kRow, 20), NilObjectException);
    EXPECT_EQ(calc.cell(kRow, Col::deficit), kUntouched);
    EXPECT_DOUBLE_EQ(nq(0)["BalanceProjected"].toDouble(), 10000.0);
}
