/*
 * Checks how investment contributions change between a percentage of job income and dollars, and
 * when the assistant for moving window contributions into the investments is offered. The fixture
 * gives the aggregate two different incomes and zeroes the window's contributions. Each conversion
 * test then replaces the global investment list, converts one tax class and reads the results from
 * the same records. All input and output goes through globals, so a test counts on the fixture for
 * its starting state and sets up whatever else it needs before the call.
 */
#include "calc/inputs/ContribConversion.h"
#include "inputs_fixture.h"

using namespace inputs_test;
using calc::inputs::checkShouldShowContribAssistant;
using calc::inputs::ConvertInvestmentContribs;

namespace {

class ContribTest : public PlanTest
{
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        // The two incomes differ so that a result tells whose was used: 5 percent gives 2,500 from
        // the first and 4,000 from the second.
        qv::QVRec->JobIncome = { Currency::fromWhole(50000), Currency::fromWhole(80000) };
        zeroWindowContribs();
    }
    // The main window's contributions at 0, as plan loading leaves them without any.
    static void zeroWindowContribs()
    {
        for (auto* g :
            { &qv::QVRec->TaxDeferredQ, &qv::QVRec->TaxDeferredNQ, &qv::QVRec->Taxable, &qv::QVRec->TaxFree })
            for (auto& e : *g)
                e->SetColumn("Contrib", 0.0);
    }
    static std::shared_ptr<Investment> investment(std::int64_t owner, std::int64_t taxType, double contrib)
    {
        return make<Investment>(
            { { "Owner", i64(owner) }, { "TaxType", i64(taxType) }, { "Contrib", Variant(contrib) } });
    }
    // Reads by position in the global list, without a bounds check; the test must have put at
    // least i + 1 rows there.
    static double contrib(int i)
    {
        return qv::gInvestments[static_cast<std::size_t>(i)]->GetColumn("Contrib").toDouble();
    }
};

} // namespace

TEST_F(ContribTest, PercentBecomesDollarsOfTheOwnersIncomeAndBack)
{
    qv::gSpouse = Client::New();
    qv::gInvestments = { investment(0, 0, 6), investment(1, 0, 5), investment(2, 0, 2.5), investment(0, 0, 0.5) };
    ConvertInvestmentContribs(0, true);
    EXPECT_DOUBLE_EQ(contrib(0), 3000);
    EXPECT_DOUBLE_EQ(contrib(1), 4000); // the spouse's income
    EXPECT_DOUBLE_EQ(contrib(2), 1250); // joint: the client's income
    EXPECT_DOUBLE_EQ(contrib(3), 250); // below 1 but above 0: converted as well
    ConvertInvestmentContribs(0, false);
    EXPECT_DOUBLE_EQ(contrib(0), 6);
    EXPECT_DOUBLE_EQ(contrib(1), 5);
    EXPECT_DOUBLE_EQ(contrib(2), 2.5);
    EXPECT_DOUBLE_EQ(contrib(3), 0.5);
}

TEST_F(ContribTest, WithoutASpouseEveryInvestmentUsesTheClientsIncome)
{
    // Owner 1 without a spouse record falls back to the first income: 10 percent of 50,000 is
    // 5,000, where the second income would give 8,000.
    qv::gInvestments = { investment(1, 2, 10) };
    ConvertInvestmentContribs(2, true);
    EXPECT_DOUBLE_EQ(contrib(0), 5000);
}

TEST_F(ContribTest, OnlyPositiveContributionsOfTheTaxClassChange)
{
    // Towards percent, 0.25 dollars of 50,000 become 0.25 / 50000 * 100 = 0.0005. The 0 and the -4
    // stay as they are, and so does the 7, whose tax class is 3 and not 1.
    qv::gInvestments = { investment(0, 1, 0), investment(0, 1, -4), investment(0, 3, 7), investment(0, 1, 0.25) };
    ConvertInvestmentContribs(1, false);
    EXPECT_DOUBLE_EQ(contrib(0), 0);
    EXPECT_DOUBLE_EQ(contrib(1), -4);
    EXPECT_DOUBLE_EQ(contrib(2), 7);
    EXPECT_DOUBLE_EQ(contrib(3), 0.0005);

    // An income of 0 leaves nothing to divide by or take a percentage of; in both directions the
    // contribution ends as the integer 0.
    qv::QVRec->JobIncome[0] = Currency();
    for (bool inDollars : { true, false }) {
        // Built anew for each direction: the first conversion has already turned the 7 into 0, and
        // a 0 is skipped by the next.
        qv::gInvestments = { investment(0, 3, 7) };
        ConvertInvestmentContribs(3, inDollars);
        EXPECT_TRUE(qv::gInvestments[0]->GetColumn("Contrib").strictEquals(i64(0)));
    }
}

TEST_F(ContribTest, IncomeIsTakenInWholeDollars)
{
    // 49,999.6 counts as 50,000, so 10 percent is 5,000 and not 4,999.96.
    qv::QVRec->JobIncome[0] = Currency::fromDouble(49999.6);
    qv::gInvestments = { investment(0, 0, 10) };
    ConvertInvestmentContribs(0, true);
    EXPECT_DOUBLE_EQ(contrib(0), 5000);
}

TEST_F(ContribTest, AssistantIsOfferedForWindowContributionsNotYetInTheInvestments)
{
    struct Case
    {
        const char* name;
        bool dontAsk;
        std::vector<double> investments;
        mainRec::Group mainRec::*group;
        int person;
        double windowContrib;
        bool expected;
    };
    const Case cases[] = {
        { "qualified client contribution, no investments", false, {}, &mainRec::TaxDeferredQ, 0, 1000, true },
        { "spouse's tax-free contribution", false, { 0 }, &mainRec::TaxFree, 1, 2, true },
        { "setting says don't ask", true, {}, &mainRec::TaxDeferredQ, 0, 1000, false },
        { "an investment holds a contribution", false, { 0, 0.01 }, &mainRec::Taxable, 0, 500, false },
        { "nothing anywhere", false, { 0, -3 }, &mainRec::TaxFree, 0, 0, false },
        { "negative window contribution", false, {}, &mainRec::TaxDeferredNQ, 1, -5, false },
        { "combined group is not consulted", false, {}, &mainRec::TaxDeferred, 0, 1000, false },
        { "both slot is not consulted", false, {}, &mainRec::Taxable, 2, 1000, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets a single window slot, so the slots of the case before go back to 0 first;
        // otherwise its 1,000 would still count. The combined group is not among those zeroed,
        // which does no harm as it is not consulted.
        zeroWindowContribs();
        qv::gSettings()->DontAskAddContribsToInvestments(Variant(c.dontAsk));
        qv::gInvestments.clear();
        for (double v : c.investments) {
            auto inv = investment(0, 1, v);
            inv->SetColumn("UseIt", i64(0)); // disabled ones count as well
            qv::gInvestments.push_back(inv);
        }
        ((*qv::QVRec).*c.group)[static_cast<std::size_t>(c.person)]->SetColumn("Contrib", Variant(c.windowContrib));
        EXPECT_EQ(checkShouldShowContribAssistant(), c.expected);
    }
}

TEST_F(ContribTest, AnEmptySettingCountsAsAsk)
{
    qv::gSettings()->SetColumn("DontAskAddContribsToInvestments", Variant(QString()));
    qv::QVRec->TaxDeferredQ[0]->SetColumn("Contrib", 1000.0);
    EXPECT_TRUE(checkShouldShowContribAssistant());
}
