/*
 * Tests the benefit estimate from its small rules up to the full calculation and the tables kept
 * between calls. An estimate builds a yearly earnings history, averages the best 35 years, applies
 * the bend points to get a primary amount, and scales that by claiming age and cost of living into
 * a table by age. The fixture fixes the clock and supplies simple national tables, so expected
 * values can be worked out by hand. BenefitTables holds state across calls: the client's call has
 * to run before the spouse's, which reads the spousal amounts it left.
 */
#include "calc/socsec/BenefitEstimate.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace socsec;
using testing_support::SeamGuard;

namespace {

// The clock is set to this year, so an age fixes a birth year: 62 means born in 1964, and 22 in
// 1986.
constexpr std::int64_t kThisYear = 2026;

// Tables that make the history easy to follow: no cap, a flat wage index (so
// indexing keeps every amount), no wage growth (so the back-cast repeats the
// current income) and bend points of 1000 and 6000 a month in 2026.
std::unique_ptr<NationalTables> flatTables()
{
    auto t = std::make_unique<NationalTables>();
    for (std::size_t y = 1900; y <= 2300; ++y) {
        t->MaxEarnings[y] = 1e9;
        t->NationalAverage[y] = 50000;
    }
    for (std::size_t y = 1979; y <= 2026; ++y) {
        t->Bendpts1_Hist[y] = static_cast<double>(y) - 1000; // 979 to 1026: tells the year apart
        t->Bendpts2_Hist[y] = static_cast<double>(y) + 3000;
    }
    // Must follow the loop, which also covers 2026 and would put 1026 and 5026 here.
    t->Bendpts1_Hist[2026] = 1000;
    t->Bendpts2_Hist[2026] = 6000;
    return t;
}

// Inputs with the full share of 100 percent and a table that ends at age 95. The person is the
// client unless a test sets person to 1.
EstimateInputs person(std::int64_t age, std::int64_t retAge, double income, std::int64_t startAge)
{
    EstimateInputs in;
    in.self.Age = age;
    in.self.RetAge = retAge;
    in.self.JobIncome = Currency::fromDouble(income);
    in.self.StartAge = startAge;
    in.SSNPercent = 100;
    in.EndIllustrationAge = 95;
    return in;
}

class BenefitEstimateTest : public ::testing::Test
{
protected:
    // Runs before each test, so a clock moved by one test does not reach the next.
    void SetUp() override { seams.clock->set(QDateTime(QDate(kThisYear, 6, 15), QTime(12, 0))); }

    // A null floor means that no spousal minimum is applied; just the spouse's tests pass one.
    BenefitEstimate run(const EstimateInputs& in, const AgeTable* floor = nullptr)
    {
        return estimateBenefit(in, NationalTablesView::of(*tables), floor);
    }

    SeamGuard seams;
    // Built anew for each test, which may therefore change single years freely.
    std::unique_ptr<NationalTables> tables = flatTables();
};

// The earnings are indexed by the calendar year itself, with no offset.
double yearOf(const BenefitEstimate& r, std::int64_t year)
{
    return r.earnings[static_cast<std::size_t>(year)];
}

} // namespace

// Birth years 0 and 2500 are the outer limits that still give an age; one step outside, at -1 and
// 2501, the result is 0. Months are dropped, so 1959 gives plain 66.
TEST(FullRetirementAge, ByBirthYearInWholeYears)
{
    const std::pair<std::int64_t, int> cases[]
        = { { 0, 65 }, { 1942, 65 }, { 1943, 66 }, { 1959, 66 }, { 1960, 67 }, { 2500, 67 }, { -1, 0 }, { 2501, 0 } };
    for (const auto& [birthYear, age] : cases)
        EXPECT_EQ(fullRetirementAge(birthYear), age) << birthYear;
}

// Each of the first three early years costs 0.0833 and each further one 0.05. Each year of delay
// adds 0.08 up to age 70, so 70 against 67 gives 1 + 3 × 0.08 = 1.24.
TEST(ClaimingFactor, EarlyReductionAndDelayedCredit)
{
    struct Case
    {
        std::int64_t start, full;
        double factor;
    };
    const Case cases[] = {
        { 62, 67, 0.6501 }, // five years early: 3 × 0.0833 + 2 × 0.05
        { 64, 67, 0.7501 },
        { 65, 67, 0.8334 },
        { 62, 66, 0.7001 },
        { 60, 67, 0.6501 }, // before 62 counts as 62
        { 67, 67, 1.0 },
        { 68, 67, 1.08 },
        { 70, 67, 1.24 },
        { 72, 67, 1.24 }, // no credit after 70
        { 70, 66, 1.32 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(claimingFactor(c.start, c.full), c.factor, 1e-12) << c.start << " / " << c.full;
}

// Growth is 2.55 percent for each year after 62. It does not stop at 70 as the delayed credit
// does: a start at 72 gets ten years of it.
TEST(CostOfLivingToStart, GrowsFrom62)
{
    EXPECT_EQ(costOfLivingToStart(60), 1.0);
    EXPECT_EQ(costOfLivingToStart(62), 1.0);
    EXPECT_NEAR(costOfLivingToStart(67), std::pow(1.0255, 5), 1e-12);
    EXPECT_NEAR(costOfLivingToStart(72), std::pow(1.0255, 10), 1e-12);
}

// The amount is 90 percent of the average up to the first bend point, 32 percent between the two
// and 15 percent above. For 100000 that is 10800 + 0.32 × 60000 + 0.15 × 28000 = 34200.
TEST_F(BenefitEstimateTest, PrimaryAmountInEachBendPointRange)
{
    // Age 62 retiring now: 40 years at the current income, so the average is
    // the income; bend points 12000 and 72000 a year.
    struct Case
    {
        double average, primary;
    };
    const Case cases[] = {
        { 10000, 9000 },
        { 10001, 9000.9 }, // below the first bend point: not rounded
        { 12000, 10800 }, // exactly at B1: the middle formula
        { 12001, 10800 }, // Round(10800.32)
        { 50000, 22960 },
        { 72000, 30000 }, // exactly at B2: the top formula
        { 100000, 34200 },
    };
    for (const Case& c : cases) {
        const BenefitEstimate r = run(person(62, 62, c.average, 67));
        SCOPED_TRACE(c.average);
        EXPECT_EQ(r.bendPoint1, 12000);
        EXPECT_EQ(r.bendPoint2, 72000);
        EXPECT_NEAR(r.average, c.average, 1e-9);
        EXPECT_NEAR(r.primaryAmount, c.primary, 1e-9);
    }
}

TEST_F(BenefitEstimateTest, BenefitAtFullRetirementAgeGrowsByTheCostOfLivingFromThere)
{
    const BenefitEstimate r = run(person(62, 62, 50000, 67));
    EXPECT_EQ(r.claimingFactor, 1.0);
    // The primary amount of 22960 grows over the five years from 62 to 67 and is rounded once,
    // here. Later table entries grow from this rounded figure and are not rounded again.
    EXPECT_EQ(r.benefit, std::round(22960 * std::pow(1.0255, 5)));
    EXPECT_EQ(r.firstAge, 67);
    EXPECT_EQ(r.table[66], 0);
    EXPECT_EQ(r.table[67], r.benefit);
    EXPECT_NEAR(r.table[68], 1.0255 * r.benefit, 1e-9);
    EXPECT_NEAR(r.table[95], r.benefit * std::pow(1.0255, 28), 1e-5);
    // The illustration ends at 95, so the entry after it stays empty.
    EXPECT_EQ(r.table[96], 0);
    ASSERT_TRUE(r.AnnualStart);
    EXPECT_EQ(*r.AnnualStart, Currency::fromDouble(r.benefit));
    EXPECT_TRUE(r.refreshFields);
}

// The table year is 2026 less the years past 62, so age 63 reads 2025 and age 83 reads 2005. From
// 84 on the entry of 1979 is used. Results are yearly, hence the factor 12.
TEST_F(BenefitEstimateTest, BendPointsByAge)
{
    struct Case
    {
        std::int64_t age;
        double monthly1;
        double growth;
    };
    const Case cases[] = {
        { 60, 1000, 1.03 * 1.03 }, // 2026's, grown to age 62
        { 62, 1000, 1 },
        { 63, 1025, 1 }, // 2025's whatever the current year
        { 83, 1005, 1 }, // 2026 − 21
        { 84, 979, 1 }, // 1979's
        { 100, 979, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        const BenefitEstimate r = run(person(c.age, 65, 30000, 67));
        EXPECT_NEAR(r.bendPoint1, c.growth * c.monthly1 * 12, 1e-9);
        // The table year follows the age alone, not the current year.
        seams.clock->set(QDateTime(QDate(2031, 1, 10), QTime(9, 0)));
        EXPECT_NEAR(run(person(c.age, 65, 30000, 67)).bendPoint1, c.growth * c.monthly1 * 12, 1e-9);
        // The next case expects the usual year again.
        seams.clock->set(QDateTime(QDate(kThisYear, 6, 15), QTime(12, 0)));
    }
}

// Works through one history by hand. Indexing multiplies a year by the average at age 60 over that
// year's own average, here 100000 / 50000 = 2.
TEST_F(BenefitEstimateTest, EarningsHistoryIsBackCastCarriedForwardCappedAndIndexed)
{
    tables->AWISeries[2026] = 25; // 2025 is 100/125 of 2026
    tables->MaxEarnings[2028] = 58000;
    tables->NationalAverage[2020] = 0; // taken as 1
    tables->NationalAverage[2056] = 100000; // the year of age 60: doubles every earlier year
    EstimateInputs in = person(30, 33, 50000.75, 67);
    // Raises apply going forward: 50000 becomes 55000 in 2027 and 60500 in 2028.
    in.self.RaisePercent = 10;
    const BenefitEstimate r = run(in);

    // The current year keeps its cents until after indexing, where 100001.5 rounds up; the years
    // before and after start from 50000.
    EXPECT_EQ(yearOf(r, 2026), 100002); // Round(50000.75 × 2)
    EXPECT_EQ(yearOf(r, 2025), 80000); // 50000 × 100 / 125, doubled
    EXPECT_EQ(yearOf(r, 2024), 80000);
    EXPECT_EQ(yearOf(r, 2027), 110000); // 55000, doubled
    // The cap comes before indexing. In the other order the doubled 121000 would be cut to 58000.
    EXPECT_EQ(yearOf(r, 2028), 116000); // 60500 capped at 58000, doubled
    EXPECT_EQ(yearOf(r, 2029), 0); // retired at 33
    EXPECT_EQ(yearOf(r, 2020), 40000 * 100000.0); // an average of 0 counts as 1
    EXPECT_EQ(yearOf(r, 2018), 80000); // age 22
    EXPECT_EQ(yearOf(r, 2017), 0); // before age 22
}

TEST_F(BenefitEstimateTest, LastEarningYearFollowsTheRetirementAge)
{
    // Age 50 with 1000 a year from age 22 (1998): R = A ends with last year,
    // R below A with this year, R = A + 2 with next year.
    struct Case
    {
        std::int64_t retAge;
        int years;
    };
    const Case cases[] = { { 50, 28 }, { 40, 29 }, { 51, 29 }, { 52, 30 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retAge);
        // The sum is divided by 35 even when fewer years were worked: 28 years of 1000 give 800.
        EXPECT_NEAR(run(person(50, c.retAge, 1000, 67)).average, c.years * 1000.0 / 35, 1e-9);
    }
}

// Years 1986 to 2025 make 40, of which 35 stay at 1000. If all 40 counted, the average would be
// 937.5.
TEST_F(BenefitEstimateTest, AveragesTheBest35Years)
{
    // 40 years from age 22; five recent years capped low drop out of the best 35.
    for (std::size_t y = 2016; y <= 2020; ++y)
        tables->MaxEarnings[y] = 500;
    EXPECT_NEAR(run(person(62, 62, 1000, 67)).average, 1000, 1e-9);
}

// Age 22 is reached in 2028 and work stops at 25, so 2028, 2029 and 2030 are the three years that
// count.
TEST_F(BenefitEstimateTest, YoungPersonCountsNothingBeforeAge22)
{
    const BenefitEstimate r = run(person(20, 25, 1000, 67));
    EXPECT_EQ(yearOf(r, kThisYear), 0);
    EXPECT_EQ(yearOf(r, kThisYear + 1), 0);
    EXPECT_EQ(yearOf(r, kThisYear + 2), 1000);
    EXPECT_NEAR(r.average, 3000.0 / 35, 1e-9);
}

TEST_F(BenefitEstimateTest, NoIncomeGivesNoBenefit)
{
    const BenefitEstimate r = run(person(70, 65, 0, 67));
    for (double e : r.earnings)
        ASSERT_EQ(e, 0);
    EXPECT_EQ(r.average, 0);
    EXPECT_EQ(r.benefit, 0);
}

// A benefit that comes out as zero is still a result: AnnualStart is present and holds 0. That
// differs from a share of 0, where AnnualStart is absent.
TEST_F(BenefitEstimateTest, AllZeroTablesGiveZeroBenefitAndWriteItBack)
{
    auto empty = std::make_unique<NationalTables>();
    const BenefitEstimate r = estimateBenefit(person(55, 65, 80000, 67), NationalTablesView::of(*empty));
    EXPECT_EQ(r.benefit, 0);
    ASSERT_TRUE(r.AnnualStart);
    EXPECT_EQ(*r.AnnualStart, Currency());
}

// Earnings stop in the year the retirement age is reached. The client's 105 is taken as 99, so age
// 98 is the last earning year; the spouse earns through 104.
TEST_F(BenefitEstimateTest, ClientRetirementAgeIsCappedAt99ButTheSpousesIsNot)
{
    EstimateInputs client = person(62, 105, 1000, 67);
    const BenefitEstimate c = run(client);
    EXPECT_EQ(yearOf(c, kThisYear + 36), 1000); // age 98
    EXPECT_EQ(yearOf(c, kThisYear + 37), 0); // age 99

    EstimateInputs spouse = client;
    spouse.person = 1;
    const BenefitEstimate s = run(spouse);
    EXPECT_EQ(yearOf(s, kThisYear + 42), 1000); // age 104
    EXPECT_EQ(yearOf(s, kThisYear + 43), 0);
}

TEST_F(BenefitEstimateTest, ShareAndSwitch)
{
    EstimateInputs in = person(62, 62, 50000, 67);
    const double full = run(in).table[70];

    in.SSNPercent = 50;
    const BenefitEstimate half = run(in);
    EXPECT_NEAR(half.table[70], full / 2, 1e-9);
    // The amount written back is the table's entry after the share was applied, not the full
    // benefit.
    EXPECT_EQ(*half.AnnualStart, Currency::fromDouble(half.table[67]));

    // A share of 0 switches the estimate off: the table stays empty and nothing is offered for
    // writing back.
    in.SSNPercent = 0;
    const BenefitEstimate off = run(in);
    for (double v : off.table)
        ASSERT_EQ(v, 0);
    EXPECT_FALSE(off.AnnualStart);
    EXPECT_FALSE(off.refreshFields);
}

// A start at 60 gets the factor of 62 and no cost of living. The entry at 60 stays 0, so the
// amount written back has to come from age 61.
TEST_F(BenefitEstimateTest, StartBefore62BeginsTheYearAfterAndWritesThatEntryBack)
{
    const BenefitEstimate r = run(person(55, 60, 50000, 60));
    EXPECT_NEAR(r.claimingFactor, 0.6501, 1e-12);
    EXPECT_EQ(r.costOfLiving, 1.0);
    EXPECT_EQ(r.firstAge, 61);
    EXPECT_EQ(r.table[60], 0);
    EXPECT_EQ(r.table[61], r.benefit);
    ASSERT_TRUE(r.AnnualStart);
    EXPECT_EQ(*r.AnnualStart, Currency::fromDouble(r.benefit));
}

TEST_F(BenefitEstimateTest, AgesPastTheTablesNeverIndexBeyondThem)
{
    EstimateInputs in = person(62, 62, 50000, 118);
    // The end age lies past the table while the start at 118 is still inside it, so the fill has
    // to stop at the table's end.
    in.EndIllustrationAge = 150;
    const BenefitEstimate last = run(in);
    EXPECT_GT(last.table[118], 0);
    EXPECT_TRUE(last.AnnualStart);

    // A start age outside the table, above it or negative, gives the same outcome as a share of 0.
    in.self.StartAge = 140;
    const BenefitEstimate beyond = run(in);
    for (double v : beyond.table)
        ASSERT_EQ(v, 0);
    EXPECT_FALSE(beyond.AnnualStart);
    EXPECT_FALSE(beyond.refreshFields);

    in.self.StartAge = -5;
    EXPECT_FALSE(run(in).AnnualStart);
}

// The spousal table runs by the spouse's age and starts with half the client's primary amount
// times the spouse's own factor. A start at 72 earns credit up to 70 only, so 11480 × 1.24 =
// 14235.2; yearly growth begins at 73.
TEST_F(BenefitEstimateTest, SpousalBenefitCarriesTheSpousesFactorButNoCostOfLiving)
{
    EstimateInputs client = person(62, 62, 50000, 67);
    client.ShowSpouse = true;
    client.hasSpouseSocSec = true;
    client.spouseAge = 60; // born 1966: full retirement age 67
    client.spouseStartAge = 72;
    const BenefitEstimate r = run(client);
    EXPECT_NEAR(r.spouseFactor, 1.24, 1e-12);
    EXPECT_EQ(r.claimingFactor, 1.0); // the client's own factor is unaffected
    ASSERT_TRUE(r.spousal);
    EXPECT_EQ((*r.spousal)[71], 0);
    EXPECT_NEAR((*r.spousal)[72], 0.5 * 22960 * 1.24, 1e-9);
    EXPECT_NEAR((*r.spousal)[73], 1.0255 * 0.5 * 22960 * 1.24, 1e-9);
}

// The spouse's own benefit is about 10208, below the floor of 20000, so the first entry is raised.
// Later years and the amount written back follow the raised entry.
TEST_F(BenefitEstimateTest, SpousesOwnFirstEntryIsRaisedToTheSpousalAmount)
{
    AgeTable floor {};
    floor[67] = 20000;
    EstimateInputs spouse = person(62, 62, 10000, 67); // own benefit 9000 × 1.0255^5
    spouse.person = 1;
    const BenefitEstimate raised = run(spouse, &floor);
    EXPECT_EQ(raised.table[67], 20000);
    EXPECT_NEAR(raised.table[68], 20500 + 10, 1e-9); // 1.0255 × 20000
    EXPECT_EQ(*raised.AnnualStart, Currency::fromWhole(20000));

    floor[67] = 1000;
    // A floor below the own benefit changes nothing. The comparison also shows that benefit kept
    // the spouse's own amount when the table entry was raised.
    EXPECT_EQ(run(spouse, &floor).table[67], raised.benefit);
}

// Both calls share one BenefitTables, so entries of the first would linger if the second did not
// clear them. The first fills ssn0 and ssn2 from age 62; the second starts at 67 and has no
// spouse.
TEST_F(BenefitEstimateTest, TablesAreClearedBeforeEachFill)
{
    BenefitTables t;
    const auto view = NationalTablesView::of(*tables);

    EstimateInputs client = person(62, 62, 50000, 62);
    client.ShowSpouse = true;
    client.hasSpouseSocSec = true;
    client.spouseAge = 62;
    client.spouseStartAge = 62;
    t.Calculate_Social_Security(client, view);
    EXPECT_GT(t.ssn0[62], 0);
    EXPECT_GT(t.ssn2[62], 0);

    // A later start and a single plan leave nothing of the earlier call.
    client.self.StartAge = 67;
    client.ShowSpouse = false;
    t.Calculate_Social_Security(client, view);
    EXPECT_EQ(t.ssn0[62], 0);
    EXPECT_GT(t.ssn0[67], 0);
    for (double v : t.ssn2)
        ASSERT_EQ(v, 0);
}

TEST_F(BenefitEstimateTest, SpousesCallReadsWhatTheClientsCallLeft)
{
    BenefitTables t;
    const auto view = NationalTablesView::of(*tables);
    EstimateInputs client = person(62, 62, 100000, 67);
    client.ShowSpouse = true;
    client.hasSpouseSocSec = true;
    client.spouseAge = 62;
    client.spouseStartAge = 67;
    // This call has to come first: it leaves the spousal amounts in ssn2, which the spouse's call
    // uses as its floor.
    t.Calculate_Social_Security(client, view);

    // With no income of her own or his own, whatever the spouse gets must come from that floor:
    // half of 34200, or 17100.
    EstimateInputs spouse = person(62, 62, 0, 67);
    spouse.person = 1;
    const BenefitEstimate r = t.Calculate_Social_Security(spouse, view);
    EXPECT_EQ(r.benefit, 0);
    EXPECT_NEAR(t.ssn1[67], 0.5 * 34200, 1e-9);
    EXPECT_EQ(t.ssn1[67], t.ssn2[67]);
}
