/*
 * Exercises two sides of LifeNeedsCalc: the discounted sum of yearly shortfalls, and the what-if
 * that clears a person's plan values and later puts them back. The calculator and the checks share
 * the global plan records and the fixture's main, which holds the projection, the field texts and
 * the chosen tab. A what-if runs in a fixed order: bakupQVRec() for both people,
 * ClearLifeNeedsCalcValues(), then RestoreLifeNeedsCalcValues() for the same person. The last
 * cases cover the plan keys, from the opening values read out of them to the noticing of changes.
 */
#include "tools/LifeNeedsCalc.h"

#include "data/records/mainRec.h"
#include "tools_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qv = qvGlobalFunctions;
using tools::LifeNeedsCalc;

class LifeNeedsCalcTest : public ToolsPlanTest
{
protected:
    // What the what-if writes, as plain values, for comparing before and after.
    struct PlanValues
    {
        // Values are told apart by position alone, so two snapshots compare rightly only because
        // planValues() adds them in one fixed order.
        std::vector<double> numbers;
        QMap<QString, QString> fields;
        // Compares the doubles exactly: a restored value has to be the same number, not one close
        // to it.
        bool operator==(const PlanValues&) const = default;
    };
    PlanValues planValues() const
    {
        PlanValues v;
        for (const auto& person : { qv::gClient, qv::gSpouse })
            for (const char* column : { "RetAge",
                     "RaisePercent",
                     "JobIncome",
                     "TaxDeferredQ_Contrib",
                     "TaxDeferredQ_Match",
                     "Taxable_Contrib",
                     "TaxFree_Contrib" })
                v.numbers.push_back((*person)[QLatin1String(column)].toDouble());
        for (const auto& record : { qv::gPension0, qv::gPension1 })
            v.numbers.push_back((*record)["AnnualStart"].toDouble());
        for (const auto& record : { qv::gSocSec0, qv::gSocSec1 })
            v.numbers.push_back((*record)["AnnualStart"].toDouble());
        const mainRec& rec = *qv::QVRec;
        // Index 0 is the client, 1 the spouse and 2 the joint entries. Job income and match are
        // read for the two people only, the account groups for all three.
        for (std::size_t p = 0; p < 3; ++p) {
            if (p < 2) {
                v.numbers.push_back(rec.JobIncome[p].toDouble());
                v.numbers.push_back(rec.Match[p]);
            }
            for (const auto* group : { &rec.TaxDeferred, &rec.TaxDeferredQ, &rec.Taxable, &rec.TaxFree })
                for (const char* column : { "Contrib", "PreReturn" })
                    v.numbers.push_back((*(*group)[p])[QLatin1String(column)].toDouble());
        }
        // The stored texts belong to the snapshot too, because a record can be right again while
        // its field still holds the what-if's value.
        v.fields = main.stored;
        return v;
    }
    void setBenefits(double client, double spouse)
    {
        (*qv::gSocSec0)["AnnualStart"] = Variant(Currency::fromDouble(client));
        (*qv::gSocSec1)["AnnualStart"] = Variant(Currency::fromDouble(spouse));
    }
    // Saves both people whoever is to die, since clearing one can also zero the other's Social
    // Security. It has to come before ClearLifeNeedsCalcValues(), or the cleared values would be
    // the ones saved.
    std::unique_ptr<LifeNeedsCalc> backedUp()
    {
        auto calc = std::make_unique<LifeNeedsCalc>(main);
        calc->bakupQVRec(0);
        calc->bakupQVRec(1);
        return calc;
    }
};

TEST_F(LifeNeedsCalcTest, ShortfallsDiscountedThroughTheStopAge)
{
    // The client is 60; shortfalls of 1,000 at 60, 61 and 62, then a year without one.
    main.setProjection({ { 60, 1000 }, { 61, 1000 }, { 62, 1000 }, { 63, 0 } });
    // At 5 % with 25 % tax the rate is 3.75 %, and the stop age itself counts: up to 61 the need
    // is 1000 + 1000 / 1.0375 = 1963.8554. A stop before the first row gives 0, and one past the
    // last row adds nothing. A tax of 100 % leaves no growth, so the sum is the plain 3,000.
    const struct
    {
        double ret, tax;
        std::int64_t stop;
        double need;
    } cases[] = {
        { 5, 25, 61, 1963.8554 },
        { 5, 25, 62, 2892.8727 },
        { 5, 25, 100, 2892.8727 },
        { 5, 25, 60, 1000 },
        { 5, 25, 59, 0 },
        { 0, 25, 100, 3000 },
        { 5, 100, 100, 3000 },
    };
    for (const auto& c : cases) {
        LifeNeedsCalc calc(main);
        // Ends the test on a refusal, as the total below would then say nothing about the
        // discounting.
        ASSERT_TRUE(calc.computeNeed(c.ret, c.tax, c.stop));
        EXPECT_NEAR(calc.total_lifeneeds.toDouble(), c.need, 0.00015) << c.ret << " " << c.tax << " " << c.stop;
    }
    EXPECT_DOUBLE_EQ(LifeNeedsCalc::discountRate(5, 25), 0.0375);
}

TEST_F(LifeNeedsCalcTest, ShortfallsFollowTheClientsAgeWhoeverDies)
{
    // Exponents count from the client's current age, a fraction dropped.
    main.setProjection({ { 60, 500 }, { 61.5, 1000 }, { 62, -200 } });
    LifeNeedsCalc calc(main);
    ASSERT_TRUE(calc.computeNeed(10, 0, 100));
    // 61.5 is discounted by one year, as 61 would be. The negative shortfall at 62 is a surplus
    // and lowers the need: 500 + 909.09 - 165.29 = 1243.80.
    EXPECT_NEAR(calc.total_lifeneeds.toDouble(), 500 + 1000 / 1.1 - 200 / 1.21, 0.0002);
    // After the run, years holds the last row's distance from the current age: 62 - 60.
    EXPECT_EQ(calc.years, 2);
}

TEST_F(LifeNeedsCalcTest, RatesThatLeaveNoDiscountBaseAreRefused)
{
    // A return of -100 made the base 0; the non-finite sum ended the program.
    const struct
    {
        double ret, tax;
        bool accepted;
    } cases[] = {
        { 5, 25, true },
        { -100, 0, false },
        { -100, 25, true }, // -75 % after tax
        { -200, 50, false },
        { 100, 200, false },
        { -99, 0, true },
    };
    main.setProjection({ { 60, 1000 }, { 61, 1000 } });
    for (const auto& c : cases) {
        EXPECT_EQ(LifeNeedsCalc::acceptableRates(c.ret, c.tax), c.accepted) << c.ret << " " << c.tax;
        LifeNeedsCalc calc(main);
        EXPECT_EQ(calc.computeNeed(c.ret, c.tax, 100), c.accepted);
        // A refusal must also leave the total at zero, so a caller that ignores the result has no
        // partial sum to show.
        if (!c.accepted) {
            EXPECT_EQ(calc.total_lifeneeds, Currency());
        }
    }
}

TEST_F(LifeNeedsCalcTest, ASumTooLargeForMoneyIsReportedNotRaised)
{
    std::vector<std::pair<double, double>> rows;
    for (int age = 60; age < 100; ++age)
        rows.push_back({ age, 1e6 });
    main.setProjection(rows);
    LifeNeedsCalc calc(main);
    // These rates pass the base check, as -99.9 % leaves a base of 0.001. But each year then
    // multiplies by 1000, and the row at 99 alone comes to 1e6 * 1000^39 = 1e123. That is a finite
    // double that money cannot hold, so the refusal has to come from the sum itself.
    EXPECT_FALSE(calc.computeNeed(-99.9, 0, 100));
    EXPECT_EQ(calc.total_lifeneeds, Currency());
}

// One benefit goes on after a death, the larger, and it stays in the record of the person who had
// it: with 20,000 and 15,000 the client's remains even when the client is the one who dies. On a
// tie the client's is zeroed and the spouse's kept.
TEST_F(LifeNeedsCalcTest, SocialSecurityKeepsTheLargerBenefit)
{
    const struct
    {
        double client, spouse;
        std::int64_t dies;
        double clientAfter, spouseAfter;
    } cases[] = {
        { 20000, 15000, 0, 20000, 0 },
        { 20000, 15000, 1, 20000, 0 },
        { 15000, 20000, 0, 0, 20000 },
        { 15000, 20000, 1, 0, 20000 },
        { 10000, 10000, 1, 0, 10000 },
        { 0, 0, 1, 0, 0 },
    };
    for (const auto& c : cases) {
        setBenefits(c.client, c.spouse);
        auto calc = backedUp();
        calc->ClearLifeNeedsCalcValues(c.dies);
        EXPECT_EQ((*qv::gSocSec0)["AnnualStart"].toDouble(), c.clientAfter) << c.client << " " << c.spouse;
        EXPECT_EQ((*qv::gSocSec1)["AnnualStart"].toDouble(), c.spouseAfter) << c.client << " " << c.spouse;
        // Picks the field that must read "0". When both benefits are 0 this is the client's, in
        // line with the tie rule.
        const bool clientZeroed = c.clientAfter == 0;
        EXPECT_EQ(main.stored.value(clientZeroed ? "txtSocSec" : "txtSocSec1"), QStringLiteral("0"));
        // Puts the plan back before the next case, whose backup would otherwise save the values
        // zeroed here.
        calc->RestoreLifeNeedsCalcValues(c.dies);
        fillFields();
    }
}

TEST_F(LifeNeedsCalcTest, ClearingOnePersonLeavesTheOther)
{
    const PlanValues before = planValues();
    auto calc = backedUp();
    calc->ClearLifeNeedsCalcValues(1);
    const mainRec& rec = *qv::QVRec;
    // The deceased's retirement age drops from 63 to today's age, 58, so no working years remain.
    EXPECT_EQ((*qv::gSpouse)["RetAge"].toInt64(), 58);
    // The retirement age must be the first field written through SetValue.
    EXPECT_EQ(main.setValues.first(), QStringLiteral("txtRetAge1"));
    EXPECT_EQ(main.stored.value("txtRetAge1"), QStringLiteral("58"));
    EXPECT_EQ(rec.JobIncome[1], Currency());
    // The record too: the projection's first year reads the job income there.
    EXPECT_EQ((*qv::gSpouse)["JobIncome"].toDouble(), 0);
    EXPECT_EQ(main.shown.value("txtJobIncome1"), QStringLiteral("$0"));
    for (const char* contribution : { "txtTaxDeferredContrib1", "txtMatch1", "txtTaxContrib1", "txtTaxFreeContrib1" })
        EXPECT_EQ(main.shown.value(QLatin1String(contribution)), QStringLiteral("0%")) << contribution;
    EXPECT_EQ((*rec.TaxDeferred[1])["Contrib"].toDouble(), 0);
    EXPECT_EQ(rec.Match[1], 0);
    EXPECT_EQ((*qv::gPension1)["AnnualStart"].toDouble(), 0);
    // The client's values, the spouse's raise and returns, and the joint entries stay.
    EXPECT_EQ((*qv::gClient)["RetAge"].toInt64(), 65);
    EXPECT_EQ(rec.JobIncome[0], Currency::fromDouble(50000));
    EXPECT_EQ((*qv::gClient)["JobIncome"].toDouble(), 50000);
    EXPECT_EQ((*qv::gPension0)["AnnualStart"].toDouble(), 12000.5);
    EXPECT_EQ((*qv::gSpouse)["RaisePercent"].toDouble(), 2.0);
    EXPECT_EQ((*rec.Taxable[1])["PreReturn"].toDouble(), 4);
    // A client field that was never written has no shown text at all, which proves more than an
    // unchanged value would.
    EXPECT_FALSE(main.shown.contains("txtJobIncome"));
    // Guards the snapshot itself: if planValues() missed what the what-if writes, the restore test
    // would pass without proving anything.
    EXPECT_NE(planValues(), before);
}

TEST_F(LifeNeedsCalcTest, RestoreGivesBackEveryValueAndStoredFieldText)
{
    // Both people in turn on the same plan, so the second round also starts from what the first
    // one restored.
    for (const std::int64_t dies : { 0, 1 }) {
        const PlanValues before = planValues();
        auto calc = backedUp();
        calc->ClearLifeNeedsCalcValues(dies);
        calc->RestoreLifeNeedsCalcValues(dies);
        // Every record, aggregate value and field stored value as before: the
        // deceased's retirement age is no longer saved as today's age.
        EXPECT_EQ(planValues(), before) << dies;
        EXPECT_EQ(main.stored.value("txtRetAge1"), QStringLiteral("63"));
        // Restoring ends the what-if, so the calculator no longer reports one as under way.
        EXPECT_FALSE(calc->whatIfStarted());
    }
    // Each field is given back its value through its own SetValue, and so
    // shows it in its own form (not a bare number).
    for (const char* name : { "txtTaxRet",
             "txtTaxDefRet1",
             "txtTaxContrib",
             "txtRaise",
             "txtRaise1",
             "txtJobIncome1",
             "txtRetAge1",
             "txtPension",
             "txtMatch",
             "txtTaxFreeContrib1" })
        EXPECT_EQ(main.shown.value(QLatin1String(name)), "SetValue:" + main.stored.value(QLatin1String(name))) << name;
    EXPECT_EQ(main.shown.value("txtRetAge1"), QStringLiteral("SetValue:63"));
}

TEST_F(LifeNeedsCalcTest, RestoreChoosesTheInputTab)
{
    // Tabs 0 and 1 are the client's and the spouse's input. For person 0 the cases end on tab 0
    // wherever they began, even on 3. For person 1 only tab 0 moves, to 1; the later tabs stay.
    const struct
    {
        std::int64_t tabBefore, person, tabAfter;
    } cases[] = {
        { 0, 1, 1 },
        { 0, 0, 0 },
        { 1, 0, 0 },
        { 1, 1, 1 },
        { 2, 1, 2 }, // "Other Assumptions" stays
        { 3, 1, 3 }, // "Notes" stays
        { 3, 0, 0 },
    };
    for (const auto& c : cases) {
        auto calc = backedUp();
        calc->ClearLifeNeedsCalcValues(c.person);
        // Set after the clearing, so the tab that counts is the one open when the restore runs.
        main.tab = c.tabBefore;
        calc->RestoreLifeNeedsCalcValues(c.person);
        EXPECT_EQ(main.tab, c.tabAfter) << c.tabBefore << " " << c.person;
    }
}

TEST_F(LifeNeedsCalcTest, OpeningValuesFromThePlanKeys)
{
    (*qv::gPlan)["TaxesAfter_Effective"] = Variant(18.5);
    // A stored age of 20 or a text without a number opens as 100, while 21 is already taken as it
    // stands.
    const struct
    {
        Variant stop;
        const char* shownStop;
    } stops[] = {
        { Variant(std::int64_t(20)), "100" },
        { Variant(std::int64_t(21)), "21" },
        { Variant(std::int64_t(80)), "80" },
        { Variant(QStringLiteral("abc")), "100" },
        { Variant(QStringLiteral("85")), "85" }, // an older file's text
    };
    // One calculator serves all the rows below, which works because the opening values are read
    // from the plan at each call, not once at construction.
    LifeNeedsCalc calc(main);
    for (const auto& s : stops) {
        (*qv::gPlan)[LifeNeedsCalc::kStopAge] = s.stop;
        EXPECT_EQ(calc.openingStopAge(), QString::fromLatin1(s.shownStop)) << s.shownStop;
    }
    // Return and tax fall back together, to the client's 6.25 and the plan's 18.5. That happens
    // for 0 and for 0.5, and for a pair without a discount base, such as 100 * (1 - 200 %) = -100
    // %. Stored texts come back unchanged, percent sign included.
    const struct
    {
        Variant ret, tax;
        const char *shownReturn, *shownTax;
    } rates[] = {
        { Variant(std::int64_t(0)), Variant(std::int64_t(0)), "6.25", "18.5" }, // the client's taxable return
        { Variant(0.5), Variant(0.5), "6.25", "18.5" },
        { Variant(5.75), Variant(30.0), "5.75", "30" },
        { Variant(QStringLiteral("5.0%")), Variant(QStringLiteral("25.0%")), "5.0%", "25.0%" },
        { Variant(100.0), Variant(200.0), "6.25", "18.5" }, // no discount base
    };
    for (const auto& r : rates) {
        (*qv::gPlan)[LifeNeedsCalc::kReturn] = r.ret;
        (*qv::gPlan)[LifeNeedsCalc::kTax] = r.tax;
        const auto shown = calc.openingRates();
        EXPECT_EQ(shown.returnText, QString::fromLatin1(r.shownReturn));
        EXPECT_EQ(shown.taxText, QString::fromLatin1(r.shownTax));
    }
    // A stored person outside 0 and 1 is read as 1, the spouse.
    for (const auto& [stored, person] : { std::pair { 0, 0 }, { 1, 1 }, { 7, 1 } }) {
        (*qv::gPlan)[LifeNeedsCalc::kWhoDies] = Variant(std::int64_t(stored));
        EXPECT_EQ(calc.storedWhoDies(), person);
    }
}

TEST_F(LifeNeedsCalcTest, KeysStoredAsNumbersAndChangesNoticed)
{
    (*qv::gPlan)[LifeNeedsCalc::kReturn] = Variant(QStringLiteral("5.0%")); // an older file's text
    LifeNeedsCalc calc(main);
    // Takes the state that keysChanged() compares with, so it has to come before the first store.
    calc.rememberKeys();
    EXPECT_FALSE(calc.keysChanged());
    calc.storeStopAge(80);
    calc.storeWhoDies(0);
    EXPECT_FALSE(calc.keysChanged()); // the new plan's values again, as numbers
    // The same 5 % counts as a change here, because the kind of the stored value differs and not
    // only its size.
    calc.storeReturn(5.0);
    EXPECT_TRUE(calc.keysChanged()); // the text becomes a number
    calc.storeTax(25.0);
    calc.storeAmount(Currency::fromDouble(123457));
    // The amount must be stored as money, not as a plain number.
    EXPECT_EQ((*qv::gPlan)[LifeNeedsCalc::kAmount].value().kind(), Variant::Kind::Currency);
    EXPECT_EQ((*qv::gPlan)[LifeNeedsCalc::kTax].toDouble(), 25.0);
    // The typed age is cut, not rounded, and a text without a number gives 0.
    EXPECT_EQ(LifeNeedsCalc::stopAgeOf(QStringLiteral("79.9")), 79);
    EXPECT_EQ(LifeNeedsCalc::stopAgeOf(QStringLiteral("x")), 0);
}
