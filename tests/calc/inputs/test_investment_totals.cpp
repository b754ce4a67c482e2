/*
 * Adds up investment rows into the groups of a new aggregate and checks the balances,
 * contributions, weighted returns and net worth. Most tests pass plain rows to PerformCalcs
 * together with a flag for a spouse, then read the result by group, slot and column; the last one
 * passes investment records instead. Slot 0 takes the client, slot 1 the spouse and slot 2 both
 * together. Each call returns its own aggregate, so two results can be compared in one test
 * without affecting each other.
 */
#include "calc/inputs/InvestmentTotals.h"
#include "inputs_fixture.h"

using namespace inputs_test;
using calc::inputs::InvestmentRow;
using calc::inputs::PerformCalcs;

namespace {

// Tax-class codes of the records.
constexpr std::int64_t kQualified = 0, kTaxable = 1, kTaxFree = 2, kNonQualified = 3;
// Owners.
constexpr std::int64_t kClient = 0, kSpouse = 1, kJoint = 2;

// The defaults describe a checked investment of the client. A useFor of 1 turns the row into an
// asset, which counts for the net worth instead of a tax class. The balance becomes a Currency,
// while contribution and returns stay doubles.
InvestmentRow row(std::int64_t taxType,
    double balance,
    double contrib,
    double pre,
    double ret,
    std::int64_t owner = kClient,
    bool useIt = true,
    std::int64_t useFor = 0)
{
    InvestmentRow r;
    r.useIt = useIt;
    r.useFor = useFor;
    r.owner = owner;
    r.taxType = taxType;
    r.balance = Currency::fromDouble(balance);
    r.contrib = contrib;
    r.preReturn = pre;
    r.retReturn = ret;
    return r;
}

// Turns the value into a double, so the integer 0 of an untouched total and a computed 0.0 look
// alike; where the difference matters, the tests call strictEquals on the column.
double get(const mainRec::Group& group, int slot, const char* column)
{
    return group[static_cast<std::size_t>(slot)]->GetColumn(column).toDouble();
}

using InvestmentTotalsTest = PlanTest;

} // namespace

TEST_F(InvestmentTotalsTest, WorkedExampleWeightsReturnsByBalance)
{
    // The combined group weights both returns: (30,000 * 6 + 10,000 * -2) / 40,000 = 4. The
    // qualified group drops the negative return but keeps its balance in the divisor: 180,000 /
    // 40,000 = 4.5.
    const auto t = PerformCalcs({ row(kQualified, 30000, 2000, 6, 5), row(kQualified, 10000, 500, -2, 5) }, false);
    // Both rows are the client's, so the slot for both persons must show the same figures as the
    // client's.
    for (int slot : { 0, 2 }) {
        SCOPED_TRACE(slot);
        for (const auto* g : { &t->TaxDeferredQ, &t->TaxDeferred }) {
            EXPECT_DOUBLE_EQ(get(*g, slot, "BalanceStart"), 40000);
            EXPECT_DOUBLE_EQ(get(*g, slot, "Contrib"), 2500);
            EXPECT_DOUBLE_EQ(get(*g, slot, "RetReturn"), 5);
        }
        EXPECT_DOUBLE_EQ(get(t->TaxDeferred, slot, "PreReturn"), 4);
        EXPECT_DOUBLE_EQ(get(t->TaxDeferredQ, slot, "PreReturn"), 4.5); // negative returns stay out
    }
    // Nothing reached the spouse's slot or the other groups: the integer 0 of the reset.
    EXPECT_TRUE(t->TaxDeferredQ[1]->GetColumn("BalanceStart").strictEquals(i64(0)));
    EXPECT_TRUE(t->Taxable[0]->GetColumn("PreReturn").strictEquals(i64(0)));
}

TEST_F(InvestmentTotalsTest, OwnersGoToTheirSlotsAndSlotTwoHoldsBoth)
{
    // The joint row counts for the client: (30,000 * 8 + 10,000 * 4) / 40,000 = 7. Slot 2 is
    // weighted over all three rows, 360,000 / 80,000 = 4.5, and is not the mean of 7 and 2.
    const auto t = PerformCalcs({ row(kTaxFree, 30000, 6, 8, 0),
                                    row(kTaxFree, 10000, 0, 4, 0, kJoint),
                                    row(kTaxFree, 40000, 4, 2, 0, kSpouse) },
        true);
    EXPECT_NEAR(get(t->TaxFree, 0, "PreReturn"), 7, 1e-12);
    EXPECT_NEAR(get(t->TaxFree, 1, "PreReturn"), 2, 1e-12);
    EXPECT_NEAR(get(t->TaxFree, 2, "PreReturn"), 4.5, 1e-12);
    EXPECT_DOUBLE_EQ(get(t->TaxFree, 0, "BalanceStart"), 40000);
    EXPECT_DOUBLE_EQ(get(t->TaxFree, 1, "BalanceStart"), 40000);
    EXPECT_DOUBLE_EQ(get(t->TaxFree, 2, "BalanceStart"), 80000);
    EXPECT_DOUBLE_EQ(get(t->TaxFree, 0, "Contrib"), 6);
    EXPECT_DOUBLE_EQ(get(t->TaxFree, 1, "Contrib"), 4);
    EXPECT_DOUBLE_EQ(get(t->TaxFree, 2, "Contrib"), 10);

    // Without a spouse the spouse's holdings count for the client.
    const auto single = PerformCalcs({ row(kTaxable, 1000, 0, 5, 0, kSpouse) }, false);
    EXPECT_DOUBLE_EQ(get(single->Taxable, 0, "BalanceStart"), 1000);
    EXPECT_DOUBLE_EQ(get(single->Taxable, 1, "BalanceStart"), 0);
    EXPECT_DOUBLE_EQ(get(single->Taxable, 2, "BalanceStart"), 1000);
}

TEST_F(InvestmentTotalsTest, UsesStoredValuesNotTheirRoundedDisplay)
{
    // The cents decide here: 1,234.56 + 0.44 is exactly 1,235, and the return is 7.25 * 1234.56 /
    // 1235. With the balances rounded to 1,235 and 0 it would have stayed at 7.25.
    const auto t = PerformCalcs({ row(kTaxable, 1234.56, 100.25, 7.25, 4.125), row(kTaxable, 0.44, 0, 0, 0) }, false);
    EXPECT_DOUBLE_EQ(get(t->Taxable, 0, "BalanceStart"), 1235); // exact sum of the cents
    EXPECT_DOUBLE_EQ(get(t->Taxable, 0, "Contrib"), 100.25);
    EXPECT_NEAR(get(t->Taxable, 0, "PreReturn"), 7.25 * 1234.56 / 1235, 1e-12);
    EXPECT_NEAR(get(t->Taxable, 0, "RetReturn"), 4.125 * 1234.56 / 1235, 1e-12);

    // A balance below one dollar still weights its return.
    const auto small = PerformCalcs({ row(kTaxFree, 0.5, 0, 6, 0) }, false);
    // 0.5 * 6 / 0.5 = 6; cut to whole dollars, the balance would weigh nothing and the return
    // would be lost.
    EXPECT_DOUBLE_EQ(get(small->TaxFree, 0, "PreReturn"), 6);
}

TEST_F(InvestmentTotalsTest, WhichRowsReachWhichTotals)
{
    const auto t = PerformCalcs({ row(kTaxable, 5000, 100, 0, 0, kClient, false), // unchecked: nothing
                                    row(kTaxable, 0, 300, 5, 5), // no balance: contribution only, returns 0
                                    row(kTaxable, 7000, 0, 99, 99, kClient, true, 1), // asset: net worth only
                                    row(9, 2000, 50, 3, 3) }, // unknown tax class: nothing
        false);
    EXPECT_DOUBLE_EQ(get(t->Taxable, 0, "BalanceStart"), 0);
    EXPECT_DOUBLE_EQ(get(t->Taxable, 0, "Contrib"), 300);
    // The only row that reaches the group has a balance of 0. There is nothing to weight by, so
    // the return keeps its integer 0 instead of becoming 0 / 0.
    EXPECT_TRUE(t->Taxable[0]->GetColumn("PreReturn").strictEquals(i64(0)));
    EXPECT_EQ(t->NetWorth, 7000);
    // Slot 2 gathers both persons, so one look at it shows that the row of the unknown class went
    // nowhere else.
    for (const auto* g : { &t->TaxDeferred, &t->TaxDeferredQ, &t->TaxDeferredNQ, &t->TaxFree })
        EXPECT_DOUBLE_EQ(get(*g, 2, "Contrib"), 0);
}

TEST_F(InvestmentTotalsTest, NonQualifiedFeedsTheCombinedGroupNegativeReturnsIncluded)
{
    // The non-qualified group keeps its negative return, and the combined one weights both: (-1.5
    // - 3) / 2 = -2.25 at equal balances. The qualified group leaves its -3 out and shows 0, while
    // its positive 6 for retirement counts as usual.
    const auto t = PerformCalcs({ row(kNonQualified, 20000, 1000, -1.5, 4), row(kQualified, 20000, 0, -3, 6) }, false);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferredNQ, 0, "PreReturn"), -1.5);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferred, 0, "PreReturn"), -2.25);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferred, 0, "RetReturn"), 5);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferredQ, 0, "PreReturn"), 0);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferredQ, 0, "RetReturn"), 6);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferred, 0, "BalanceStart"), 40000);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferred, 0, "Contrib"), 1000);
}

TEST_F(InvestmentTotalsTest, NetWorthIsTheExactSumOfCheckedAssetsInWholeDollars)
{
    // The cents are added before rounding: 100.7 + 200.7 = 301.4 gives 301, where rounding each
    // asset first would give 101 + 201 = 302. The unchecked 500 stays out.
    const auto t = PerformCalcs({ row(kTaxable, 100.7, 0, 0, 0, kClient, true, 1),
                                    row(kTaxable, 200.7, 0, 0, 0, kClient, true, 1),
                                    row(kTaxable, 500, 0, 0, 0, kClient, false, 1) },
        false);
    EXPECT_EQ(t->NetWorth, 301);
    const auto debt = PerformCalcs(
        { row(kTaxable, 300, 0, 0, 0, kClient, true, 1), row(kTaxable, -1000, 0, 0, 0, kClient, true, 1) }, false);
    // A negative balance is a debt and reduces the sum, which may end below 0.
    EXPECT_EQ(debt->NetWorth, -700);
    // The vector's type is spelled out because PerformCalcs also takes a vector of records; bare
    // braces would not tell the two apart.
    EXPECT_EQ(PerformCalcs(std::vector<InvestmentRow> {}, true)->NetWorth, 0);
}

TEST_F(InvestmentTotalsTest, ReadsTheInvestmentRecords)
{
    // Owner 1 together with the spouse flag sends this record to slots 1 and 2, and slot 0 stays
    // at 0.
    auto q = make<Investment>({ { "UseIt", i64(1) },
        { "UseFor", i64(0) },
        { "Owner", i64(1) },
        { "TaxType", i64(0) },
        { "BalanceStart", Currency::fromDouble(2500.5) },
        { "Contrib", 4.5 },
        { "PreReturn", 6.25 },
        { "RetReturn", 4.75 } });
    auto blank = Investment::New(); // a row just added: every column empty
    // The empty record is totalled along with the filled one and must neither fail nor change its
    // figures.
    const auto t = PerformCalcs(std::vector { q, blank }, true);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferredQ, 1, "BalanceStart"), 2500.5);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferredQ, 1, "Contrib"), 4.5);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferredQ, 1, "PreReturn"), 6.25);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferredQ, 2, "RetReturn"), 4.75);
    EXPECT_DOUBLE_EQ(get(t->TaxDeferredQ, 0, "BalanceStart"), 0);
    // A null entry is an error and is not skipped, unlike a record whose columns are empty.
    EXPECT_THROW(PerformCalcs(std::vector<std::shared_ptr<Investment>> { nullptr }, false), NilObjectException);
}
