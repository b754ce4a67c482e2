/*
 * Checks the arithmetic and the input rules of the savings-goal and paycheck calculators against
 * worked figures. Most cases fill a calculator's tmp fields directly, call its recalc method and
 * compare the formatted money text. The opening cases instead write the global plan, client and
 * settings records first, since fillFromPlan() reads its values there. Frequency texts pass
 * through the same trimming and matching in both tools, so an unknown one counts as a single
 * period a year.
 */
#include "tools/GoalSavingsCalc.h"
#include "tools/PayPeriods.h"
#include "tools/PaycheckTaxSavingsCalc.h"

#include "data/records/mainRec.h"
#include "tools_fixture.h"

#include <gtest/gtest.h>

namespace qv = qvGlobalFunctions;

TEST(PayPeriods, TrimmedTextComparedWithoutCase)
{
    // Tabs and blanks around the text and its case make no difference. A text that matches no
    // listed frequency, the empty one included, falls to 1, the same as "Annually".
    const struct
    {
        const char* text;
        std::int64_t periods;
    } cases[] = {
        { "Weekly\t", 52 }, // the paycheck list's first item
        { "weekly", 52 },
        { " Bi-Weekly ", 26 },
        { "Semi-Monthly", 24 },
        { "MONTHLY", 12 },
        { "Annually", 1 },
        { "", 1 },
        { "Daily", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::periodsPerYear(QString::fromLatin1(c.text)), c.periods) << c.text;
    // The name keeps its own case and loses just the surrounding white space, so the list's
    // trailing tab doesn't reach the result text.
    EXPECT_EQ(tools::frequencyName(QStringLiteral("Weekly\t")), QStringLiteral("Weekly"));
}

// The deposit is the level payment that grows to the goal. For 10,000 at 5 % over 10 years, paid
// at each year's end, it is 10000 * 0.05 / (1.05^10 - 1) = 795.05; paid at the start it earns one
// more period, so 795.05 / 1.05 = 757.19.
TEST(GoalSavingsCalc, DepositForEachFrequencyAndTiming)
{
    // A return of 0 would divide by zero in the payment formula, so those rows expect the plain
    // split: 10000 / (10 * 52) = 19.23, the same for both timings. " Daily " is computed as one
    // yearly period but keeps its own trimmed name in the result.
    const struct
    {
        double goal, ret;
        std::int64_t years;
        const char* frequency;
        const char* timing;
        const char* shown;
    } cases[] = {
        { 10000, 5, 10, "Weekly", "Beginning of Period", "$14.82 Weekly" },
        { 10000, 5, 10, "Weekly", "End of Period", "$14.83 Weekly" },
        { 10000, 5, 10, "Annually", "End of Period", "$795.05 Annually" },
        { 10000, 5, 10, "Annually", "Beginning of Period", "$757.19 Annually" },
        { 10000, 5, 10, "Bi-Weekly", "Beginning of Period", "$29.62 Bi-Weekly" },
        { 10000, 5, 10, " Daily ", "Beginning of Period", "$757.19 Daily" },
        { 10000, 5, 10, "Weekly", "whenever", "$14.82 Weekly" }, // any other timing: the start
        { 10000, 0, 10, "Weekly", "Beginning of Period", "$19.23 Weekly" },
        { 10000, 0, 10, "Weekly", "End of Period", "$19.23 Weekly" },
        { 1000000, 0, 1, "Annually", "End of Period", "$1,000,000.00 Annually" },
        { 0, 5, 10, "Weekly", "End of Period", "$0.00 Weekly" },
        { 10000, 5, 7, "Annually", "End of Period", "$1,228.20 Annually" },
    };
    for (const auto& c : cases) {
        tools::GoalSavingsCalc calc;
        calc.tmpGoal = c.goal;
        calc.tmpReturn = c.ret;
        calc.tmpYears = c.years;
        EXPECT_EQ(
            calc.recalc(QString::fromLatin1(c.frequency), QString::fromLatin1(c.timing)), QString::fromLatin1(c.shown))
            << c.frequency << " " << c.timing << " " << c.years;
    }
}

TEST(GoalSavingsCalc, FewerThanOneYearAsksForOne)
{
    // A years entry that cuts to 0 made the deposit divide by zero ("INF Weekly");
    // a negative one gave a negative deposit.
    for (const char* typed : { "0", "0.9", "-0.5", "-2", "abc", "" }) {
        tools::GoalSavingsCalc calc;
        calc.tmpGoal = 10000;
        calc.tmpReturn = 5;
        // Goes through yearsOf() as a typed entry does: "0.9" and "-0.5" are cut to 0, and texts
        // without a number must end in the same message.
        calc.tmpYears = tools::GoalSavingsCalc::yearsOf(QString::fromLatin1(typed));
        EXPECT_EQ(calc.recalc(QStringLiteral("Weekly"), QStringLiteral("End of Period")),
            tools::GoalSavingsCalc::TooFewYearsText)
            << typed;
    }
    EXPECT_EQ(tools::GoalSavingsCalc::yearsOf(QStringLiteral("7.9")), 7);
    // The cut is toward zero, not down: -2.5 gives -2, not -3.
    EXPECT_EQ(tools::GoalSavingsCalc::yearsOf(QStringLiteral("-2.5")), -2);
    // 9e99 doesn't fit a 64-bit integer, so the entry is held at 1,000,000.
    EXPECT_EQ(tools::GoalSavingsCalc::yearsOf(QStringLiteral("9e99")), 1000000);
}

// The yearly saving is 6000 * 27 % = 1,620 whatever the frequency; only the shares change.
// Bi-weekly that is 6000 / 26 = 230.77 paid in and 1620 / 26 = 62.31 saved. "typed" stands for a
// free text, which counts as one paycheck a year.
TEST(PaycheckTaxSavingsCalc, ResultsForEachPayFrequency)
{
    const struct
    {
        const char* frequency;
        const char* perPaycheck;
        const char* perPaycheckSaving;
    } cases[] = {
        { "Bi-Weekly", "$230.77", "$62.31" },
        { "Weekly\t", "$115.38", "$31.15" },
        { "Monthly", "$500.00", "$135.00" },
        { "Annually", "$6,000.00", "$1,620.00" },
        { "typed", "$6,000.00", "$1,620.00" },
    };
    for (const auto& c : cases) {
        tools::PaycheckTaxSavingsCalc calc;
        calc.tmpAnnualContrib = 6000;
        calc.tmpFedTaxes = 22;
        calc.tmpStateTaxes = 5; // the plain sum, 27 %
        const auto results = calc.recalcPaycheck(QString::fromLatin1(c.frequency));
        EXPECT_EQ(results.perPaycheckContribution, QString::fromLatin1(c.perPaycheck)) << c.frequency;
        EXPECT_EQ(results.annualTaxSavings, QStringLiteral("$1,620.00")) << c.frequency;
        EXPECT_EQ(results.perPaycheckTaxSavings, QString::fromLatin1(c.perPaycheckSaving)) << c.frequency;
    }
}

// The steps build on one another in a single calculator, so their order matters.
TEST(PaycheckTaxSavingsCalc, DollarsAndPercentageKeptInStep)
{
    tools::PaycheckTaxSavingsCalc calc;
    calc.tmpIncome = Currency::fromDouble(50000);
    calc.tmpAnnualContrib = 3000;
    EXPECT_EQ(calc.contributionPercentage(), QStringLiteral("6"));
    // A new income leaves the dollars alone and moves the percentage: 3000 of 60,000 is 5 %.
    calc.takeIncome(60000);
    EXPECT_EQ(calc.contributionPercentage(), QStringLiteral("5"));
    // The other direction also writes the dollars: 10 % of 60,000 is returned as text and kept in
    // tmpAnnualContrib, which the next check reads.
    EXPECT_EQ(calc.contributionForPercentage(10), QStringLiteral("6000"));
    EXPECT_DOUBLE_EQ(calc.tmpAnnualContrib, 6000);
    // An income of 0 has no percentage: the field keeps what it shows.
    calc.takeIncome(0);
    EXPECT_FALSE(calc.contributionPercentage().has_value());
    // An income too large for money keeps the income as it was.
    calc.takeIncome(50000);
    // The usable 50,000 is taken first, so that the check can tell a refused income from one reset
    // to 0.
    calc.takeIncome(1e300);
    EXPECT_EQ(calc.tmpIncome, Currency::fromDouble(50000));
}

// Adds nothing to ToolsPlanTest; it gives these cases a suite name of their own over the same plan
// records.
class PaycheckOpeningTest : public ToolsPlanTest
{
};

TEST_F(PaycheckOpeningTest, FillsFromThePlanInEitherEntryMode)
{
    (*qv::gPlan)["TaxesBefore_Federal"] = Variant(22.0);
    (*qv::gPlan)["TaxesBefore_StateLocal"] = Variant(5.0);
    (*qv::gClient)["JobIncome"] = Variant(Currency::fromDouble(50000));
    (*qv::gClient)["TaxDeferredQ_Contrib"] = Variant(3000.0);
    (*qv::gSettings())["ContribDP"] = Variant(QStringLiteral("DOL"));
    tools::PaycheckTaxSavingsCalc dollars;
    const auto shown = dollars.fillFromPlan();
    EXPECT_EQ(shown.income, QStringLiteral("50000"));
    EXPECT_EQ(shown.percentage, QStringLiteral("6"));
    EXPECT_EQ(shown.contribution, QStringLiteral("3000"));
    EXPECT_EQ(shown.federal, QStringLiteral("22"));
    EXPECT_EQ(shown.state, QStringLiteral("5"));
    // Shows that fillFromPlan() also leaves its values in the calculator, not just in the returned
    // texts: 3000 / 52 = 57.69.
    EXPECT_EQ(dollars.recalcPaycheck(QStringLiteral("Weekly\t")).perPaycheckContribution, QStringLiteral("$57.69"));

    // No income: the percentage reads 6 while the dollars stay the client's.
    (*qv::gClient)["JobIncome"] = Variant(Currency());
    // A new calculator for each opening, so nothing left from the one before can pass for a value
    // read from the plan.
    tools::PaycheckTaxSavingsCalc noIncome;
    const auto zero = noIncome.fillFromPlan();
    EXPECT_EQ(zero.percentage, QStringLiteral("6"));
    EXPECT_EQ(zero.contribution, QStringLiteral("3000"));
    EXPECT_DOUBLE_EQ(noIncome.tmpAnnualContrib, 3000);

    // Percent mode: the dollars are the aggregate record's percentage of its job income.
    (*qv::gSettings())["ContribDP"] = Variant(QStringLiteral("PER"));
    (*qv::gClient)["TaxDeferredQ_Contrib"] = Variant(8.0);
    (*qv::QVRec->TaxDeferredQ[0])["Contrib"] = Variant(10.0);
    // The two records hold different percentages, 8 and 10, to show which one each field comes
    // from: the shown percentage is the client's, the dollars follow the aggregate.
    tools::PaycheckTaxSavingsCalc percent;
    const auto pct = percent.fillFromPlan();
    EXPECT_EQ(pct.percentage, QStringLiteral("8"));
    EXPECT_EQ(pct.contribution, QStringLiteral("5000")); // 10 % of the aggregate's 50,000
}

// The yearly return is spread over the periods, and a period's rate must stay above -100 %. So
// -100 is refused annually but passes weekly, at about -1.92 % a week, while -5200 / 52 is exactly
// -100 % and is refused.
TEST(GoalSavingsCalc, AReturnIsRefusedWhenAPeriodWouldLoseAll)
{
    const struct
    {
        double ret;
        const char* frequency;
        bool accepted;
    } cases[] = {
        { -100, "Annually", false },
        { -99.9, "Annually", true },
        { -250, "Annually", false },
        { -100, "Weekly", true },
        { -5200, "Weekly", false },
        { -5199, "Weekly", true },
        { -1200, "Monthly", false },
        { 5, "Semi-Monthly", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::GoalSavingsCalc::acceptableReturn(c.ret, QString::fromLatin1(c.frequency)), c.accepted)
            << c.ret << " " << c.frequency;
}
