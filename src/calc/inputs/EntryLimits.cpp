/*
 * Brings typed amounts, rates and ages within their limits without touching shared state. The age
 * checks hand back the value to use, most with a flag or rule saying whether it was replaced, and
 * wholeYears is their common step to whole numbers.
 */
#include "calc/inputs/EntryLimits.h"

#include <algorithm>
#include <cmath>

namespace calc::inputs {

namespace {

// Ages beyond this are nonsense, but the arithmetic on them stays defined.
constexpr double kAgeArithmeticLimit = 1.0e6;

} // namespace

double heldAmount(double value)
{
    // Tested first because clamping would let a NaN through; infinities end at the limits.
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, -kMaxAmount, kMaxAmount);
}

// Only the top is bounded: −5 stays −5.
double cappedRate(double value)
{
    if (std::isnan(value))
        return 0.0;
    return std::min(value, kMaxRate);
}

std::int64_t wholeYears(double age)
{
    if (std::isnan(age))
        return 0;
    // Clamped before the cast, as converting an out-of-range double to an integer is undefined.
    // 64.9 gives 64.
    return static_cast<std::int64_t>(std::trunc(std::clamp(age, -kAgeArithmeticLimit, kAgeArithmeticLimit)));
}

StartAge heldStartAge(double typed, std::int64_t currentAge)
{
    StartAge result { typed, false };
    if (wholeYears(result.value) < currentAge)
        result = { static_cast<double>(currentAge), true };
    // Runs last, so the maximum wins even over a higher current age.
    if (wholeYears(result.value) > kMaxStartAge)
        result = { static_cast<double>(kMaxStartAge), true };
    return result;
}

CappedAge cappedAge(double typed)
{
    if (std::isnan(typed))
        return { 0.0, false };
    if (typed > static_cast<double>(kMaxAge))
        return { static_cast<double>(kMaxAge), true };
    return { typed, false };
}

RetirementAge checkRetirementAge(double typed, double currentAge, std::int64_t endAge)
{
    if (typed < currentAge)
        return { RetirementAgeRule::BelowCurrentAge, currentAge };
    // With an end age of 90, 89 is accepted and 89.5 becomes 89.
    if (typed > static_cast<double>(endAge - 1))
        return { RetirementAgeRule::AtEndAge, static_cast<double>(endAge - 1) };
    return { RetirementAgeRule::Accepted, typed };
}

// Plan age 60 and typed 62.7 give age 62 and shift −2.
AgeShift currentAgeShift(std::int64_t planAge, double typed)
{
    const std::int64_t age = wholeYears(typed);
    return { wholeYears(static_cast<double>(planAge) - static_cast<double>(age)), age };
}

} // namespace calc::inputs
