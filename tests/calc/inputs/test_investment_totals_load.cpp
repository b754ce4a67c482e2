/*
 * Follows the totals of the investments into the plan: the limit on returns, the copy into the
 * aggregate, the persons' records, the window's fields and the projection that ends each load. A
 * fake window notes what it is given and in which order, and the fixture starts from totals of 0,
 * so a test sets just the figures it traces. Other tests load while a person is in the
 * already-retired mode, whose RetiredValues hold amounts back until that person leaves it. The
 * last two look at whether there is anything to load and at the totalling when a plan opens.
 */
#include "calc/inputs/InvestmentTotals.h"
#include "calc/inputs/InvestmentTotalsLoad.h"
#include "inputs_fixture.h"

#include <map>
#include <vector>

using namespace inputs_test;
using namespace calc::inputs;

namespace {

// The main window's fields as plain values, with the order of the calls.
class FakeWindow : public InvestmentTotalsWindow
{
public:
    // The two texts are kept apart because they may differ on purpose: a field can hold 1234.56
    // and show $1,235.
    struct Field
    {
        QString userEntered;
        QString displayed;
    };
    std::map<QString, Field> fields;
    // One entry for each call that got through, in order; tests use its last entry to see that the
    // projection came after the fields.
    std::vector<QString> calls;
    // Stays on until a test resets it, unlike failOnce, which is used up by one failure.
    bool failProjection = false;
    QString failOnce; // a field whose next SetValue fails
    // Not owned. Null means that no person's values are kept; a test that sets it must keep the
    // object alive while the window is used.
    RetiredValues* retired = nullptr;

    void SetValue(const QString& field, const QString& text) override
    {
        // The name is cleared before the throw, so a later write to the same field goes through.
        // The failed write leaves the field's former texts in place and is not noted in the calls.
        if (field == failOnce) {
            failOnce.clear();
            throw RuntimeException("field failed");
        }
        // Sets both texts, so a display that differs has to be set after this call; set before it,
        // it would be overwritten.
        fields[field] = { text, text };
        calls.push_back("SetValue " + field);
    }
    void setDisplayedText(const QString& field, const QString& text) override
    {
        fields[field].displayed = text;
        calls.push_back("display " + field);
    }
    void CalcFuture() override
    {
        // Noted before the throw, so a projection that fails appears among the calls as well.
        calls.push_back("CalcFuture");
        if (failProjection)
            throw RuntimeException("projection failed");
    }
    RetiredValues* retiredValues() override { return retired; }
    // Throws when the field was never set, so a misspelt or unwritten field fails the test instead
    // of passing as an empty text.
    QString entered(const QString& f) const { return fields.at(f).userEntered; }
    QString shown(const QString& f) const { return fields.at(f).displayed; }
};

void set(mainRec& rec, mainRec::Group mainRec::*group, int slot, const char* column, const Variant& value)
{
    (rec.*group)[static_cast<std::size_t>(slot)]->SetColumn(column, value);
}

// Gives the Variant itself and not a number, so that tests can tell an integer 12 from a double
// 12.0.
Variant at(const mainRec& rec, mainRec::Group mainRec::*group, int slot, const char* column)
{
    return (rec.*group)[static_cast<std::size_t>(slot)]->GetColumn(column);
}

class LoadTotalsTest : public PlanTest
{
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        totals = PerformCalcs(std::vector<InvestmentRow> {}, true); // every value the integer 0
    }
    // Counts by title, so other messages do not disturb the number. The presenter's list grows
    // through the whole test; a count for a single step needs it cleared first.
    std::size_t boxes() const
    {
        std::size_t n = 0;
        for (const auto& s : seams.presenter->shown)
            n += s.kind == "msgbox" && s.title == "Acceptable Investment Returns";
        return n;
    }

    std::shared_ptr<mainRec> totals;
    FakeWindow window;
};

} // namespace

TEST_F(LoadTotalsTest, ReturnsAreRoundedToHundredthsAndCappedByTheirWholePart)
{
    struct Case
    {
        double in;
        // The kind of value is part of the expectation: a return within the limit is stored as a
        // double, one cut back as the integer maximum.
        Variant stored;
        bool message;
    };
    // The check cuts the fraction off: a return above the maximum by less than one passes.
    const Case cases[] = {
        { 12, Variant(12.0), false },
        { 15, i64(12), true },
        { 7.456, Variant(7.46), false },
        { 7.45, Variant(7.45), false },
        { 7.125, Variant(7.13), false },
        { -2.5, Variant(-2.5), false },
        { 12.5, Variant(12.5), false },
        { 12.994, Variant(12.99), false },
        { 12.996, i64(12), true }, // rounds to 13.0 first
        { 13, i64(12), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Without this the message of an earlier case would be counted again in every later one.
        seams.presenter->shown.clear();
        set(*totals, &mainRec::TaxFree, 0, "PreReturn", Variant(c.in));
        applyReturnLimits(*totals, *qv::QVRec);
        const Variant got = at(*qv::QVRec, &mainRec::TaxFree, 0, "PreReturn");
        EXPECT_EQ(got.kind(), c.stored.kind());
        EXPECT_NEAR(got.toDouble(), c.stored.toDouble(), 1e-12);
        EXPECT_EQ(boxes(), c.message ? 1u : 0u);
        EXPECT_DOUBLE_EQ(at(*totals, &mainRec::TaxFree, 0, "PreReturn").toDouble(), c.in); // totals only read
    }
}

TEST_F(LoadTotalsTest, EveryElementIsCheckedOnItsOwnInSlotOrder)
{
    // With a maximum of 8, the 9, 10 and 20 are over it and the 8.0 is not.
    app().iniMaxReturn = 8;
    set(*totals, &mainRec::Taxable, 1, "PreReturn", 9.0);
    set(*totals, &mainRec::Taxable, 1, "RetReturn", 10.0);
    set(*totals, &mainRec::TaxDeferredQ, 2, "RetReturn", 20.0);
    set(*totals, &mainRec::Taxable, 0, "PreReturn", 8.0);
    applyReturnLimits(*totals, *qv::QVRec);
    // One message for each value cut back, not one for the whole load.
    ASSERT_EQ(boxes(), 3u);
    EXPECT_EQ(seams.presenter->shown[0].text, "This program will only accept investment returns between 0% and 8%.");
    EXPECT_TRUE(at(*qv::QVRec, &mainRec::Taxable, 1, "PreReturn").strictEquals(i64(8)));
    EXPECT_TRUE(at(*qv::QVRec, &mainRec::Taxable, 1, "RetReturn").strictEquals(i64(8)));
    EXPECT_TRUE(at(*qv::QVRec, &mainRec::TaxDeferredQ, 2, "RetReturn").strictEquals(i64(8)));
    // A return equal to the maximum is not cut back, which shows in its staying a double.
    EXPECT_TRUE(at(*qv::QVRec, &mainRec::Taxable, 0, "PreReturn").strictEquals(Variant(8.0)));
    // The totals hold the integer 0 here; it arrives as a double, so values within the limit are
    // written back too.
    EXPECT_TRUE(at(*qv::QVRec, &mainRec::TaxFree, 2, "PreReturn").strictEquals(Variant(0.0)));
}

TEST_F(LoadTotalsTest, MaximumIsTwelveWhileTheSettingGivesNone)
{
    // A setting of 0 counts as no setting and not as a limit of 0 percent.
    app().iniMaxReturn = 0;
    EXPECT_EQ(acceptedMaxReturn(), 12);
    EXPECT_EQ(returnLimitMessage(12), "This program will only accept investment returns between 0% and 12%.");
}

TEST_F(LoadTotalsTest, TotalsReachTheAggregateTheRecordsAndTheFields)
{
    // With a spouse record the load fills the second person's record and fields as well.
    qv::gSpouse = Client::New();
    set(*totals, &mainRec::TaxDeferred, 0, "BalanceStart", Variant(5000.0));
    set(*totals, &mainRec::TaxDeferredQ, 0, "BalanceStart", Variant(1234.56));
    set(*totals, &mainRec::TaxDeferredQ, 0, "Contrib", Variant(6.75));
    set(*totals, &mainRec::TaxDeferred, 0, "Contrib", Variant(999.0)); // never copied
    set(*totals, &mainRec::TaxDeferred, 0, "PreReturn", Variant(7.0)); // shown nowhere
    set(*totals, &mainRec::TaxDeferred, 0, "RetReturn", Variant(6.0));
    set(*totals, &mainRec::TaxDeferredQ, 0, "PreReturn", Variant(7.25));
    set(*totals, &mainRec::Taxable, 0, "RetReturn", Variant(-1.5));
    set(*totals, &mainRec::TaxFree, 0, "RetReturn", Variant(15.0));
    set(*totals, &mainRec::Taxable, 1, "BalanceStart", Variant(300.4));
    set(*totals, &mainRec::Taxable, 1, "Contrib", Variant(1234.56));
    set(*totals, &mainRec::TaxFree, 2, "BalanceStart", Variant(77.0));
    set(*qv::QVRec, &mainRec::TaxDeferred, 0, "Contrib", Variant(42.0));

    // The amounts above differ from each other, so that a value ending up in the wrong group, slot
    // or column is noticed.
    LoadInvestmentTotals(*totals, window);

    // The aggregate: nine values copied for every slot, returns limited.
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::TaxDeferredQ, 0, "BalanceStart").toDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::TaxFree, 2, "BalanceStart").toDouble(), 77);
    // The 42 was in the aggregate before the load and stays there; the 999 of the totals is not
    // taken over.
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::TaxDeferred, 0, "Contrib").toDouble(), 42);
    // The 15 was above the maximum of 12; the client's record below gets the limited value too,
    // not the one from the totals.
    EXPECT_TRUE(at(*qv::QVRec, &mainRec::TaxFree, 0, "RetReturn").strictEquals(i64(12)));

    // The client's record.
    auto& c = *qv::gClient;
    EXPECT_DOUBLE_EQ(c.GetColumn("TaxDeferred_BalanceStart").toDouble(), 5000);
    EXPECT_DOUBLE_EQ(c.GetColumn("TaxDeferredQ_BalanceStart").toDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(c.GetColumn("TaxDeferred_Contrib").toDouble(), 42); // what the aggregate held
    EXPECT_DOUBLE_EQ(c.GetColumn("TaxDeferredQ_Contrib").toDouble(), 6.75);
    // The combined group's 7.0 would show up here if the wrong group were read.
    EXPECT_DOUBLE_EQ(c.GetColumn("TaxDeferredQ_Return").toDouble(), 7.25); // the qualified group's own
    EXPECT_DOUBLE_EQ(c.GetColumn("Taxable_RetReturn").toDouble(), -1.5);
    EXPECT_TRUE(c.GetColumn("TaxFree_RetReturn").strictEquals(i64(12)));
    EXPECT_DOUBLE_EQ(qv::gSpouse->GetColumn("Taxable_BalanceStart").toDouble(), 300.4);
    EXPECT_DOUBLE_EQ(qv::gSpouse->GetColumn("Taxable_Contrib").toDouble(), 1234.56);

    // The fields: exact values entered, rounded display.
    EXPECT_EQ(window.entered("txtTaxDeferredBalance"), "1234.56");
    EXPECT_EQ(window.shown("txtTaxDeferredBalance"), "$1,235");
    EXPECT_EQ(window.entered("txtTaxDeferredContrib"), "6.75"); // a percentage keeps its fraction
    EXPECT_EQ(window.entered("txtTaxContrib1"), "1234.56");
    // The qualified fields show the qualified group's returns, as its record holds them.
    EXPECT_EQ(window.entered("txtTaxDefRet"), "7.25");
    EXPECT_EQ(window.shown("txtTaxDefRet"), "7.25%");
    // The qualified group has no retirement return in these totals, so 0.0% is right; the 6.0
    // belongs to the combined group.
    EXPECT_EQ(window.shown("txtTaxDefRetRet"), "0.0%");
    EXPECT_EQ(window.shown("txtTaxRetRet"), "-1.5%");
    EXPECT_EQ(window.shown("txtTaxFreeRetRet"), "12.0%");
    EXPECT_EQ(window.shown("txtTaxDefNQRet"), "0.0%");
    EXPECT_EQ(window.entered("txtTaxBalance1"), "300.4");
    EXPECT_EQ(window.shown("txtTaxBalance1"), "$300");
    EXPECT_EQ(window.fields.size(), 32u); // sixteen fields a person
    // Nothing may be written after the projection, since it could not take account of it.
    EXPECT_EQ(window.calls.back(), "CalcFuture");
}

TEST_F(LoadTotalsTest, WithoutASpouseOnlyTheClientChangesAndSlotsStillCopy)
{
    set(*totals, &mainRec::Taxable, 1, "BalanceStart", Variant(300.0));
    set(*totals, &mainRec::Taxable, 1, "PreReturn", Variant(30.0));
    // No spouse record is set, yet the totals hold figures in slot 1.
    LoadInvestmentTotals(*totals, window);
    EXPECT_EQ(window.fields.size(), 16u);
    // The spouse's field names end in 1, so a single such name means that a field of the spouse
    // was written.
    for (const auto& [name, field] : window.fields)
        EXPECT_FALSE(name.endsWith("1")) << name.toStdString();
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::Taxable, 1, "BalanceStart").toDouble(), 300);
    // The limit applies to the slot even without a spouse: the 30 is cut back to 12.
    EXPECT_TRUE(at(*qv::QVRec, &mainRec::Taxable, 1, "PreReturn").strictEquals(i64(12)));
    EXPECT_EQ(window.entered("txtTaxBalance"), "0");
    EXPECT_EQ(window.shown("txtTaxBalance"), "$0");
    EXPECT_EQ(window.calls.back(), "CalcFuture");
}

TEST_F(LoadTotalsTest, FailuresPassOnAndKeepWhatWasDone)
{
    // The projection comes last, so when it fails the records already have their new values; the
    // 10 checked below stays, as nothing is rolled back.
    window.failProjection = true;
    set(*totals, &mainRec::Taxable, 0, "BalanceStart", Variant(10.0));
    EXPECT_THROW(LoadInvestmentTotals(*totals, window), RuntimeException);
    EXPECT_DOUBLE_EQ(qv::gClient->GetColumn("Taxable_BalanceStart").toDouble(), 10);

    // Emptied so that the check below speaks for the second load alone.
    window.calls.clear();
    // Without a client record the load stops before it touches the window, while the aggregate
    // still holds the 10.
    qv::gClient.reset();
    EXPECT_THROW(LoadInvestmentTotals(*totals, window), NilObjectException);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::Taxable, 0, "BalanceStart").toDouble(), 10);
}

// The client already retired, the spouse not: the client's record, aggregate
// and covered fields stay at 0, and leaving the mode brings what the totals
// brought, with the job income and match the mode kept.
TEST_F(LoadTotalsTest, APersonAlreadyRetiredKeepsTheTotalsForLeavingTheMode)
{
    qv::gSpouse = Client::New();
    auto& client = *qv::gClient;
    // Income, contribution, return and match are put into both the record and the aggregate,
    // because the mode takes both to 0 and has to bring both back.
    client.SetColumn("JobIncome", i64(80000));
    client.SetColumn("TaxDeferredQ_Contrib", Variant(1000.0));
    client.SetColumn("TaxDeferredQ_Return", Variant(5.0));
    client.SetColumn("TaxDeferredQ_Match", Variant(3.0));
    qv::QVRec->JobIncome[0] = Currency::fromDouble(80000);
    qv::QVRec->Match[0] = 3;
    set(*qv::QVRec, &mainRec::TaxDeferredQ, 0, "Contrib", Variant(1000.0));
    set(*qv::QVRec, &mainRec::TaxDeferredQ, 0, "PreReturn", Variant(5.0));
    RetiredValues retired;
    // Entered before the load, so the load meets a client whose values are already kept and whose
    // covered columns are 0.
    retired.enter(0, qv::gClient, *qv::QVRec);
    // This is how the load learns of the mode; with null it would treat the client like any other
    // person.
    window.retired = &retired;

    set(*totals, &mainRec::TaxDeferredQ, 0, "BalanceStart", Variant(120000.0));
    set(*totals, &mainRec::TaxDeferredQ, 0, "Contrib", Variant(6000.0));
    set(*totals, &mainRec::TaxDeferredQ, 0, "PreReturn", Variant(8.0));
    set(*totals, &mainRec::Taxable, 1, "Contrib", Variant(500.0));
    set(*totals, &mainRec::Taxable, 1, "PreReturn", Variant(4.0));
    LoadInvestmentTotals(*totals, window);

    // The balance is not among the values the mode covers, so it reaches the record, and the field
    // below, straight away.
    EXPECT_DOUBLE_EQ(client.GetColumn("TaxDeferredQ_BalanceStart").toDouble(), 120000);
    // Goes through the mode's own list of columns, so a column added there is checked here without
    // a change.
    for (const char* column : retiredColumns())
        EXPECT_DOUBLE_EQ(client.GetColumn(column).toDouble(), 0) << column;
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::TaxDeferredQ, 0, "Contrib").toDouble(), 0);
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::TaxDeferredQ, 0, "PreReturn").toDouble(), 0);
    for (const auto& item : retiredItems())
        EXPECT_EQ(window.entered(item.field), "0") << item.field;
    EXPECT_EQ(window.entered("txtTaxDeferredBalance"), "120000");
    // The spouse is not in the mode, and the load must treat that person as usual.
    EXPECT_EQ(window.entered("txtTaxContrib1"), "500");
    EXPECT_DOUBLE_EQ(qv::gSpouse->GetColumn("Taxable_Return").toDouble(), 4);
    EXPECT_EQ(window.calls.back(), "CalcFuture");

    // Asserted, because the comparisons that follow mean nothing if no values were given back. The
    // contribution of 6,000 and the return of 8 come from the totals and replace the kept 1,000
    // and 5. Income and match are not part of the totals, so the kept 80,000 and 3 return.
    ASSERT_TRUE(retired.leave(0, qv::gClient, *qv::QVRec));
    EXPECT_DOUBLE_EQ(client.GetColumn("TaxDeferredQ_Contrib").toDouble(), 6000);
    EXPECT_DOUBLE_EQ(client.GetColumn("TaxDeferredQ_Return").toDouble(), 8);
    EXPECT_DOUBLE_EQ(client.GetColumn("JobIncome").toDouble(), 80000);
    EXPECT_DOUBLE_EQ(client.GetColumn("TaxDeferredQ_Match").toDouble(), 3);
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::TaxDeferredQ, 0, "Contrib").toDouble(), 6000);
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::TaxDeferredQ, 0, "PreReturn").toDouble(), 8);
    EXPECT_DOUBLE_EQ(qv::QVRec->JobIncome[0].toDouble(), 80000);
    EXPECT_DOUBLE_EQ(qv::QVRec->Match[0], 3);

    // A failure midway passes on with the client still in the mode.
    retired.enter(0, qv::gClient, *qv::QVRec);
    // Fails partway through the fields, after some of them have been written.
    window.failOnce = "txtTaxDefRet";
    EXPECT_THROW(LoadInvestmentTotals(*totals, window), RuntimeException);
    // The exception must not leave the client halfway out of the mode: the values are still held,
    // and record, aggregate and field are at 0.
    EXPECT_TRUE(retired.holds(qv::gClient));
    EXPECT_DOUBLE_EQ(client.GetColumn("TaxDeferredQ_Contrib").toDouble(), 0);
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::TaxDeferredQ, 0, "PreReturn").toDouble(), 0);
    EXPECT_EQ(window.entered("txtTaxDefRet"), "0");
}

// The values kept for a record of a plan that is gone (closed, or replaced by
// another opened) are dropped when the next person enters the mode: that
// person's own values are kept all the same, and come back on leaving.
TEST_F(LoadTotalsTest, APersonEnteringTheModeAfterAnEarlierPlanIsGoneKeepsTheirOwnValues)
{
    RetiredValues retired;
    // This record stands for the person of the earlier plan and is never made the current client.
    // It takes the place for person 0, which the next enter has to free.
    retired.enter(0, Client::New(), *qv::QVRec);
    // Set after the first enter, since that call puts the aggregate's values for person 0 to 0 and
    // would wipe out what is meant to be kept.
    qv::gClient->SetColumn("JobIncome", i64(80000));
    qv::QVRec->JobIncome[0] = Currency::fromDouble(80000);
    set(*qv::QVRec, &mainRec::TaxDeferredQ, 0, "Contrib", Variant(1000.0));
    // The same person number with another record. Taking person 0 as already in the mode would
    // keep the earlier person's values and lose these.
    retired.enter(0, qv::gClient, *qv::QVRec);
    EXPECT_DOUBLE_EQ(qv::gClient->GetColumn("JobIncome").toDouble(), 0);

    ASSERT_TRUE(retired.leave(0, qv::gClient, *qv::QVRec));
    EXPECT_DOUBLE_EQ(qv::gClient->GetColumn("JobIncome").toDouble(), 80000);
    EXPECT_DOUBLE_EQ(qv::QVRec->JobIncome[0].toDouble(), 80000);
    EXPECT_DOUBLE_EQ(at(*qv::QVRec, &mainRec::TaxDeferredQ, 0, "Contrib").toDouble(), 1000);
}

TEST_F(LoadTotalsTest, AssetRecHasValuesLooksAtPositiveWholeTotalsOfTheSlotsInUse)
{
    struct Case
    {
        mainRec::Group mainRec::*group;
        int slot;
        const char* column;
        double value;
        // Decides both the flag for the totals and whether a spouse record exists.
        bool spouse;
        bool expected;
    };
    const Case cases[] = {
        { &mainRec::Taxable, 0, "BalanceStart", 1, false, true },
        { &mainRec::TaxFree, 0, "Contrib", 5, false, true }, // a contribution alone is enough
        { &mainRec::TaxDeferred, 0, "Contrib", 5, false, false }, // the combined contribution is not tested
        { &mainRec::Taxable, 0, "BalanceStart", -100, false, false },
        { &mainRec::Taxable, 0, "BalanceStart", 0.9, false, false }, // whole part 0
        { &mainRec::Taxable, 1, "BalanceStart", 100, false, false }, // no spouse: slot 0 only
        { &mainRec::Taxable, 2, "BalanceStart", 100, false, false },
        { &mainRec::Taxable, 1, "BalanceStart", 100, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " slot " << c.slot << " value " << c.value);
        // New totals for each case, so the one value set below is the only one that is not 0.
        auto t = PerformCalcs(std::vector<InvestmentRow> {}, c.spouse);
        // The spouse record determines whether slot 1 counts: the same 100 there is ignored
        // without one and found with one.
        qv::gSpouse = c.spouse ? Client::New() : nullptr;
        set(*t, c.group, c.slot, c.column, Variant(c.value));
        EXPECT_EQ(AssetRecHasValues(*t), c.expected);
    }
}

TEST_F(LoadTotalsTest, PlanLoadTotalsTheInvestmentsWhenThePreferenceIsOn)
{
    // One taxable investment of the client, which alone would bring 25,000 and returns of 6 and 4
    // into the plan.
    qv::gInvestments = { make<Investment>({ { "UseIt", i64(1) },
        { "UseFor", i64(0) },
        { "Owner", i64(0) },
        { "TaxType", i64(1) },
        { "BalanceStart", Currency::fromWhole(25000) },
        { "Contrib", 0.0 },
        { "PreReturn", 6.0 },
        { "RetReturn", 4.0 } }) };

    // With the preference off, the window gets no call and the client's record no balance,
    // although there is an investment to total.
    app().CalcAssetsOnOpen = false;
    performAssetCalcs(window);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(qv::gClient->GetColumn("Taxable_BalanceStart").toDouble() > 0);

    app().CalcAssetsOnOpen = true;
    // The preference is on, but the unchecked row leaves every total at 0. The load is then
    // skipped altogether, so opening a plan without usable investments does not replace its
    // figures with zeros.
    qv::gInvestments[0]->SetColumn("UseIt", i64(0)); // nothing to total
    performAssetCalcs(window);
    EXPECT_TRUE(window.calls.empty());

    qv::gInvestments[0]->SetColumn("UseIt", i64(1));
    // The same row, checked again, now goes all the way: into the record, the fields and the
    // projection.
    performAssetCalcs(window);
    EXPECT_DOUBLE_EQ(qv::gClient->GetColumn("Taxable_BalanceStart").toDouble(), 25000);
    EXPECT_DOUBLE_EQ(qv::gClient->GetColumn("Taxable_Return").toDouble(), 6);
    EXPECT_EQ(window.shown("txtTaxRet"), "6.0%");
    EXPECT_EQ(window.calls.back(), "CalcFuture");
}
