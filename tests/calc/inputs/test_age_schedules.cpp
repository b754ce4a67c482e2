/*
 * Checks how expense and infusion records become amounts per age. A test puts records into the
 * global lists, runs the loaders and reads the global schedules, which are indexed by the client's
 * age. The loaders can also write a corrected start age back into a record, so the tests look at
 * both sides. The client is 60 and retires at 65 unless a test changes that. The last test calls
 * the expense builder directly, on schedules of its own.
 */
#include "calc/inputs/AgeSchedules.h"
#include "inputs_fixture.h"

#include <vector>

using namespace inputs_test;
using calc::inputs::LoadExpenses;
using calc::inputs::LoadInfusions;

namespace {

class ScheduleTest : public PlanTest
{
protected:
    void SetUp() override
    {
        // The base setup creates the client, so it has to run before the retirement age is set.
        PlanTest::SetUp();
        qv::gClient->SetColumn("RetAge", i64(65));
    }

    static std::shared_ptr<Expense> expense(double value, double start, double duration, Columns extra = {})
    {
        // The defaults give an enabled record without growth, so a test sees the bare value unless
        // it passes rates in the extras.
        auto e = make<Expense>({ { "UseIt", true },
            { "Value", Variant(value) },
            { "Return1", 0.0 },
            { "StartAge", Variant(start) },
            { "Duration", Variant(duration) },
            { "Return2", 0.0 },
            { "TaxType", i64(0) } });
        // Applied after the defaults, so an extra column replaces the default of the same name.
        for (const auto& [name, v] : extra)
            e->SetColumn(name, v);
        return e;
    }
    static std::shared_ptr<Infusion> infusion(double value, double start, double duration, Columns extra = {})
    {
        // The default tax type 1 goes to schedule 1, the same number that the default expense type
        // 0 leads to; tests can therefore compare both kinds side by side.
        auto i = make<Infusion>({ { "UseIt", true },
            { "Value", Variant(value) },
            { "Return1", 0.0 },
            { "StartAge", Variant(start) },
            { "Duration", Variant(duration) },
            { "Return2", 0.0 },
            { "TaxRate", 0.0 },
            { "TaxType", i64(1) } });
        for (const auto& [name, v] : extra)
            i->SetColumn(name, v);
        return i;
    }

    // The ages of a schedule that hold an amount.
    static std::vector<std::int64_t> agesWithAmounts(const qv::AgeSchedule& s)
    {
        std::vector<std::int64_t> ages;
        // Age 200 is read too, so a schedule must hold at least 201 elements. An age whose amount
        // came out as 0 is not listed, just like an age never written.
        for (std::int64_t a = 0; a <= 200; ++a)
            if (s[a] != 0.0)
                ages.push_back(a);
        return ages;
    }
};

std::vector<std::int64_t> range(std::int64_t from, std::int64_t to)
{
    // Both ends are included; a start beyond the end gives an empty list.
    std::vector<std::int64_t> r;
    for (auto a = from; a <= to; ++a)
        r.push_back(a);
    return r;
}

} // namespace

TEST_F(ScheduleTest, ExpenseExampleGrowsToTheStartAndBetweenPayments)
{
    qv::gExpenses = { expense(10000, 62, 3, { { "Return1", 3.0 }, { "Return2", 2.0 } }) };
    LoadExpenses();
    // Two years from 60 to 62 grow at Return1: 10000 × 1.03² = 10609. From the first payment on
    // Return2 takes over: 10609 × 1.02 = 10821.18.
    EXPECT_DOUBLE_EQ(qv::expenseFV1[62], 10609);
    EXPECT_DOUBLE_EQ(qv::expenseFV1[63], 10821.18);
    EXPECT_DOUBLE_EQ(qv::expenseFV1[64], 11037.6036);
    EXPECT_EQ(agesWithAmounts(qv::expenseFV1), (std::vector<std::int64_t> { 62, 63, 64 }));
    EXPECT_TRUE(agesWithAmounts(qv::expenseFV0).empty());
}

TEST_F(ScheduleTest, InfusionExampleTakesTheTaxOffAndKeepsTheGrossAmount)
{
    qv::gInfusions = { infusion(50000, 65, 1, { { "Return1", 4.0 }, { "TaxRate", 25.0 } }) };
    LoadInfusions();
    // Five years at 4 percent: 50000 × 1.04⁵ = 60832.65 before tax, and 75 percent of that is left
    // after the 25 percent tax.
    EXPECT_DOUBLE_EQ(qv::infusionGrossFV1[65], 60832.64512);
    EXPECT_DOUBLE_EQ(qv::infusionFV1[65], 45624.48384);
    // A record with a tax rate above 0 stays out of the tax-free schedule.
    EXPECT_TRUE(agesWithAmounts(qv::infusionTaxFree).empty());
    EXPECT_EQ(agesWithAmounts(qv::infusionFV1), (std::vector<std::int64_t> { 65 }));
}

TEST_F(ScheduleTest, StartAgesAreNormalisedInTheRecordsOfEnabledRowsOnly)
{
    struct Case
    {
        double start;
        bool enabled;
        double value;
        std::int64_t firstAge; // -1: nothing added
        double storedStart;
    };
    // 117 is the highest start taken as a real age; anything above stands for retirement. A past
    // start is written back as the current age even if the value is 0, while a disabled record is
    // left as it was. A negative value adds nothing.
    const Case cases[] = {
        { 118, true, 100, 65, 118 }, // beyond 117: the retirement age, the record keeps its sentinel
        { 117, true, 100, 117, 117 },
        { 55, true, 100, 60, 60 }, // in the past: the current age, not grown
        { 118, false, 100, -1, 118 }, // disabled: untouched
        { 40, false, 100, -1, 40 },
        { 50, true, 0, -1, 60 }, // nothing to add, still normalised
        { 118, true, -5, -1, 118 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " enabled " << c.enabled << " value " << c.value);
        // New records for each case, because loading may rewrite their start age.
        auto e = expense(c.value, c.start, 1, { { "UseIt", c.enabled }, { "Return1", 5.0 } });
        auto i = infusion(c.value, c.start, 1, { { "UseIt", c.enabled }, { "Return1", 5.0 } });
        qv::gExpenses = { e };
        qv::gInfusions = { i };
        LoadExpenses();
        LoadInfusions();
        // The -1 marker turns into an empty list, so one comparison serves both outcomes.
        const auto expected = c.firstAge < 0 ? std::vector<std::int64_t> {} : std::vector { c.firstAge };
        EXPECT_EQ(agesWithAmounts(qv::expenseFV1), expected);
        EXPECT_EQ(agesWithAmounts(qv::infusionGrossFV1), expected);
        EXPECT_DOUBLE_EQ(e->GetColumn("StartAge").toDouble(), c.storedStart);
        EXPECT_DOUBLE_EQ(i->GetColumn("StartAge").toDouble(), c.storedStart);
        if (c.start == 55) {
            EXPECT_DOUBLE_EQ(qv::expenseFV1[60], 100); // starts this year: not grown
        }
    }
}

TEST_F(ScheduleTest, TheRetirementSentinelFollowsALaterRetirementAge)
{
    // The same two records go through all three loads. Had the first load stored 65 in place of
    // 150, the later retirement ages would no longer be followed.
    auto e = expense(100, 150, 1);
    auto i = infusion(100, 150, 1);
    qv::gExpenses = { e };
    qv::gInfusions = { i };
    // Retiring at 55 lies in the past for a client of 60, so the payment moves to 60 while the
    // record still keeps 150.
    for (const auto& [retAge, first] : { std::pair { 65, 65 }, std::pair { 70, 70 }, std::pair { 55, 60 } }) {
        SCOPED_TRACE(retAge);
        qv::gClient->SetColumn("RetAge", Variant(retAge));
        LoadExpenses();
        LoadInfusions();
        EXPECT_EQ(agesWithAmounts(qv::expenseFV1), std::vector<std::int64_t> { first });
        EXPECT_EQ(agesWithAmounts(qv::infusionGrossFV1), std::vector<std::int64_t> { first });
        EXPECT_DOUBLE_EQ(e->GetColumn("StartAge").toDouble(), 150);
        EXPECT_DOUBLE_EQ(i->GetColumn("StartAge").toDouble(), 150);
    }
}

TEST_F(ScheduleTest, DurationGivesThatManyPaymentsEndingAt198AtTheLatest)
{
    struct Case
    {
        double start;
        double duration;
        std::vector<std::int64_t> ages;
    };
    // A duration below 1 still makes one payment. From 100, 120 years would run off the schedule
    // and are cut to end at 198; 100 years fit and run to 199. A start of 62.5 pays at 62 and 63,
    // since the fraction is dropped for the index.
    const Case cases[] = {
        { 70, 0, { 70 } },
        { 70, 1, { 70 } },
        { 70, -4, { 70 } },
        { 70, 3, { 70, 71, 72 } },
        { 100, 120, range(100, 198) },
        { 100, 100, range(100, 199) },
        { 62.5, 2, { 62, 63 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " duration " << c.duration);
        qv::gExpenses = { expense(1000, c.start, c.duration) };
        qv::gInfusions = { infusion(1000, c.start, c.duration) };
        LoadExpenses();
        LoadInfusions();
        EXPECT_EQ(agesWithAmounts(qv::expenseFV1), c.ages);
        EXPECT_EQ(agesWithAmounts(qv::infusionFV1), c.ages);
    }
}

TEST_F(ScheduleTest, FractionalStartAgeGrowsByItsWholeYearsOnly)
{
    qv::gExpenses = { expense(1000, 62.5, 1, { { "Return1", 10.0 } }) };
    qv::gInfusions = { infusion(1000, 62.5, 1, { { "Return1", 10.0 } }) };
    LoadExpenses();
    LoadInfusions();
    // The 2.5 years to the start count as 2: 1000 × 1.1² = 1210, where growth over the half year
    // as well would give about 1269.
    EXPECT_DOUBLE_EQ(qv::expenseFV1[62], 1210);
    EXPECT_DOUBLE_EQ(qv::infusionFV1[62], 1210);
}

TEST_F(ScheduleTest, ExpenseKindChoosesTheSchedule)
{
    // Type 1 goes to schedule 0, while types 0 and 2 share schedule 1: 200 + 300 + 400 = 900.
    qv::gExpenses = { expense(100, 70, 1, { { "TaxType", i64(1) } }),
        expense(200, 70, 1, { { "TaxType", i64(2) } }),
        expense(300, 70, 1, { { "TaxType", i64(0) } }),
        expense(400, 70, 1, { { "TaxType", i64(0) } }) };
    LoadExpenses();
    EXPECT_DOUBLE_EQ(qv::expenseFV0[70], 100);
    EXPECT_DOUBLE_EQ(qv::expenseFV1[70], 900); // same age: the amounts add up
    EXPECT_TRUE(agesWithAmounts(qv::expenseFV2).empty());
}

TEST_F(ScheduleTest, InfusionBucketAndTaxRateChooseTheSchedules)
{
    // The schedule pointers refer to the globals themselves, so they show what each load has just
    // written.
    struct Case
    {
        std::int64_t taxType;
        double taxRate;
        const qv::AgeSchedule* afterTax;
        const qv::AgeSchedule* beforeTax;
        double net;
        bool taxFree;
    };
    // Types 0 to 3 pick the schedule of the same number and 5 falls back to schedule 2. A rate of
    // 0 also enters the amount in the tax-free schedule. At 100 percent the net is 0 but the gross
    // schedule still shows 1000.
    const Case cases[] = {
        { 0, 0, &qv::infusionFV0, &qv::infusionGrossFV0, 1000, true },
        { 1, 25, &qv::infusionFV1, &qv::infusionGrossFV1, 750, false },
        { 2, 10, &qv::infusionFV2, &qv::infusionGrossFV2, 900, false },
        { 3, 0, &qv::infusionFV3, &qv::infusionGrossFV3, 1000, true },
        { 5, 100, &qv::infusionFV2, &qv::infusionGrossFV2, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tax type " << c.taxType << " rate " << c.taxRate);
        qv::gInfusions
            = { infusion(1000, 70, 1, { { "TaxType", i64(c.taxType) }, { "TaxRate", Variant(c.taxRate) } }) };
        LoadInfusions();
        EXPECT_DOUBLE_EQ((*c.afterTax)[70], c.net);
        EXPECT_DOUBLE_EQ((*c.beforeTax)[70], 1000);
        EXPECT_DOUBLE_EQ(qv::infusionTaxFree[70], c.taxFree ? 1000 : 0);
        // Counts the gross schedules because the last case nets 0 and would look empty in the
        // after-tax ones.
        int filled = 0;
        for (const auto* s :
            { &qv::infusionGrossFV0, &qv::infusionGrossFV1, &qv::infusionGrossFV2, &qv::infusionGrossFV3 })
            filled += s->operator[](70) != 0.0;
        EXPECT_EQ(filled, 1);
    }
}

TEST_F(ScheduleTest, EveryBuildStartsFromEmptySchedulesElementZeroIncluded)
{
    // An age of 0 makes the first payment land in element 0, which a clearing loop starting at 1
    // would miss.
    qv::gAge[0] = 0;
    qv::gExpenses = { expense(100, 0, 2) };
    qv::gInfusions = { infusion(100, 0, 2) };
    LoadExpenses();
    // Amounts are added to what an age already holds, so without clearing the second load would
    // give 200.
    LoadExpenses();
    LoadInfusions();
    LoadInfusions();
    EXPECT_DOUBLE_EQ(qv::expenseFV1[0], 100);
    EXPECT_DOUBLE_EQ(qv::infusionFV1[0], 100);
    qv::gExpenses.clear();
    qv::gInfusions.clear();
    // Clearing has to happen even when there is no record to load.
    LoadExpenses();
    LoadInfusions();
    EXPECT_TRUE(agesWithAmounts(qv::expenseFV1).empty());
    EXPECT_TRUE(agesWithAmounts(qv::infusionFV1).empty());
}

TEST_F(ScheduleTest, AgesOutsideTheSchedulesAddNothingAndNeverFail)
{
    struct Case
    {
        std::int64_t currentAge;
        std::int64_t retAge;
        double start;
        double duration;
        std::vector<std::int64_t> ages;
    };
    // Age 200 is still a usable element, 250 is not. A retirement start at 199 with 5 years is cut
    // to 0 years, and the minimum of one payment then puts it at 199.
    const Case cases[] = {
        { 250, 65, 70, 3, {} }, // current age beyond the schedules
        { -3, 65, 70, 1, {} }, // a current age below 0 adds nothing either
        { 60, 250, 118, 3, {} }, // retirement age beyond the schedules
        { 60, 199, 118, 5, { 199 } }, // years become 0: the one payment at the start
        { 60, 200, 118, 1, { 200 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.currentAge << " start " << c.start);
        qv::gAge[0] = c.currentAge;
        qv::gClient->SetColumn("RetAge", i64(c.retAge));
        qv::gExpenses = { expense(1000, c.start, c.duration) };
        qv::gInfusions = { infusion(1000, c.start, c.duration) };
        EXPECT_NO_THROW(LoadExpenses());
        EXPECT_NO_THROW(LoadInfusions());
        EXPECT_EQ(agesWithAmounts(qv::expenseFV1), c.ages);
        EXPECT_EQ(agesWithAmounts(qv::infusionFV1), c.ages);
    }
}

TEST_F(ScheduleTest, FailuresNameTheOperationAndKeepWhatWasBuilt)
{
    // The first record starts at 70 and needs no retirement age; the second asks the missing
    // client for it and fails, so the failure comes after one amount has been built.
    qv::gExpenses = { expense(100, 70, 1), expense(100, 118, 1) };
    qv::gClient.reset();
    try {
        LoadExpenses();
        FAIL() << "no exception";
    } catch (const NilObjectException& e) {
        EXPECT_TRUE(e.message().endsWith(" :frmWorksheet2011.LoadExpenses")) << e.message().toStdString();
    }
    // Nothing is rolled back: the record handled before the failure stays in the schedule.
    EXPECT_DOUBLE_EQ(qv::expenseFV1[70], 100);

    // The client is still missing, but a start of 70 does not need it, so here the null record
    // causes the failure.
    qv::gInfusions = { infusion(100, 70, 1), nullptr };
    try {
        LoadInfusions();
        FAIL() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_TRUE(e.message().endsWith(" :frmWorksheet2011.LoadInfusions")) << e.message().toStdString();
    }
    EXPECT_DOUBLE_EQ(qv::infusionFV1[70], 100);
}

TEST_F(ScheduleTest, TheBuilderWorksOnSchedulesOfItsOwn)
{
    qv::AgeSchedule fv0, fv1, fv2;
    const std::vector records { expense(500, 61, 2, { { "Return2", 10.0 } }) };
    // The retirement age comes in as a function and the schedules are filled in place, so the
    // builder runs without the global client. A start of 61 needs neither the function nor a
    // correction.
    calc::inputs::buildExpenseSchedules(records, 60, [] { return Variant(65); }, { fv0, fv1, fv2 });
    EXPECT_DOUBLE_EQ(fv1[61], 500);
    // One year at Return2: 500 × 1.1 = 550.
    EXPECT_DOUBLE_EQ(fv1[62], 550);
    // The global schedule stays empty, so the builder wrote to the schedules it was given.
    EXPECT_TRUE(agesWithAmounts(qv::expenseFV1).empty());
}
