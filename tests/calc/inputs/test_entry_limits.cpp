/*
 * Runs typed numbers through the limit functions for amounts, rates and ages. Each test walks a
 * table of typed values and compares the value held and, where the function reports one, the flag
 * or rule that says a correction was made. The functions take plain numbers and need no plan,
 * record or window, so the tests share no state and run in any order. NaN, infinity and 1e30 are
 * among the inputs because converting such a double to an integer without a limit is undefined in
 * C++.
 */
#include "calc/inputs/EntryLimits.h"

#include "platform/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace calc::inputs;

namespace {

// Every ordered comparison with NaN is false, so a plain pair of less-than and greater-than checks
// would let it through; the tests expect 0 for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(EntryLimits, AmountsStayWithinWhatACurrencyHolds)
{
    const std::pair<double, double> cases[] = {
        { 150000, 150000 },
        { 1234.56, 1234.56 },
        { -2.5, -2.5 },
        { 1e29, kMaxAmount }, // thirty digits typed
        { -1e29, -kMaxAmount },
        { kInf, kMaxAmount },
        { kNaN, 0 },
    };
    for (const auto& [typed, held] : cases) {
        EXPECT_DOUBLE_EQ(heldAmount(typed), held) << typed;
        // Whatever is held converts without an error.
        EXPECT_NO_THROW(Currency::fromDouble(heldAmount(typed))) << typed;
    }
}

TEST(EntryLimits, RatesAreCappedAt99FromAbove)
{
    // The cap works from above only: 99.5 becomes 99, while -40 passes unchanged.
    const std::pair<double, double> cases[] = { { 150, 99 }, { 99, 99 }, { 99.5, 99 }, { -40, -40 }, { kNaN, 0 } };
    for (const auto& [typed, held] : cases)
        EXPECT_DOUBLE_EQ(cappedRate(typed), held) << typed;
}

TEST(EntryLimits, StartAgesAreHeldBetweenTheCurrentAgeAnd99)
{
    struct Case
    {
        double typed;
        std::int64_t currentAge;
        double held;
        bool corrected;
    };
    // With a current age of 64 the range is 64 to 99, both ends included: 50 rises to 64, 100
    // falls to 99, and only those changes set the flag.
    const Case cases[] = {
        { 67, 64, 67, false },
        { 99, 64, 99, false },
        { 100, 64, 99, true },
        { 50, 64, 64, true },
        { 0, 64, 64, true }, // an emptied field
        { 64, 104, 99, true }, // older than 99: the upper limit wins
        { 1e30, 64, 99, true },
    };
    for (const Case& c : cases) {
        const StartAge age = heldStartAge(c.typed, c.currentAge);
        EXPECT_DOUBLE_EQ(age.value, c.held) << c.typed;
        EXPECT_EQ(age.corrected, c.corrected) << c.typed;
    }
}

TEST(EntryLimits, StopAndEndAgesAreCappedAt117)
{
    // There is no lower limit, so 0 passes; 117 is the highest age that passes uncapped.
    const std::pair<double, bool> cases[]
        = { { 117, false }, { 118, true }, { 0, false }, { 30, false }, { 1e30, true } };
    for (const auto& [typed, capped] : cases) {
        const CappedAge age = cappedAge(typed);
        EXPECT_EQ(age.capped, capped) << typed;
        EXPECT_DOUBLE_EQ(age.value, capped ? 117.0 : typed) << typed;
    }
}

TEST(EntryLimits, RetirementAgeRules)
{
    struct Case
    {
        double typed;
        double currentAge;
        std::int64_t endAge;
        RetirementAgeRule rule;
        double value;
    };
    // An end age of 100 allows at most 99, the year before it, so a typed 100 is corrected to 99.
    // In the last case the current age of 105 is given back although it lies beyond the end age.
    const Case cases[] = {
        { 64, 64, 100, RetirementAgeRule::Accepted, 64 }, // equal to the age
        { 63, 64, 100, RetirementAgeRule::BelowCurrentAge, 64 },
        { 99, 64, 100, RetirementAgeRule::Accepted, 99 },
        { 100, 64, 100, RetirementAgeRule::AtEndAge, 99 },
        // The first rule excludes the second.
        { 100, 105, 100, RetirementAgeRule::BelowCurrentAge, 105 },
    };
    for (const Case& c : cases) {
        const RetirementAge age = checkRetirementAge(c.typed, c.currentAge, c.endAge);
        EXPECT_EQ(age.rule, c.rule) << c.typed;
        EXPECT_DOUBLE_EQ(age.value, c.value) << c.typed;
    }
}

TEST(EntryLimits, ACurrentAgeShiftsTheYearsByTheDifference)
{
    // The shift is the first age minus the second: 55 - 60 = -5 and 42 - 40 = 2.
    EXPECT_EQ(currentAgeShift(55, 60).shift, -5);
    EXPECT_EQ(currentAgeShift(55, 60).age, 60);
    EXPECT_EQ(currentAgeShift(42, 40).shift, 2);
    // Nonsense ages stay defined arithmetic.
    EXPECT_EQ(currentAgeShift(55, 1e30).age, 1000000);
    // NaN counts as age 0, just as 1e30 is held at 1,000,000 above.
    EXPECT_EQ(currentAgeShift(55, kNaN).age, 0);
}
