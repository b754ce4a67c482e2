#pragma once

#include <cstdint>

// The limits that the main window's entry fields hold their values within,
// without widgets: money amounts within the range a Currency holds, the
// rates that are capped at 99, the ages of the benefits and the plan, and
// the year arithmetic of a changed current age.
namespace calc::inputs {

// The largest dollar amount an entry field takes: 900 trillion, within what
// a Currency holds (about 922 trillion) and shown exactly by every field.
inline constexpr double kMaxAmount = 900000000000000.0;
// The highest rate of inflation and of the federal and state/local taxes.
inline constexpr double kMaxRate = 99.0;
// The highest start age of a pension or a Social Security benefit.
inline constexpr std::int64_t kMaxStartAge = 99;
// The highest stop age and end age: the age of the oldest living person.
inline constexpr std::int64_t kMaxAge = 117;

// An amount held within ±kMaxAmount; a value that is not a number is 0.
double heldAmount(double value);

// A rate held at most kMaxRate; a value that is not a number is 0.
double cappedRate(double value);

// An age as a whole number of years, cut toward zero and held where the
// year arithmetic cannot overflow; a value that is not a number is 0.
std::int64_t wholeYears(double age);

// A start age: not below the current age, then at most kMaxStartAge (so a
// person older than that starts at kMaxStartAge).
struct StartAge
{
    double value;
    bool corrected;
};
StartAge heldStartAge(double typed, std::int64_t currentAge);

// A stop age or the plan's end age: at most kMaxAge; capped tells that the
// capped-age message is due.
struct CappedAge
{
    double value;
    bool capped;
};
CappedAge cappedAge(double typed);

// The retirement age rules: not below the current age (with a message), and
// below the plan's end age (silently); the first rule excludes the second.
enum class RetirementAgeRule
{
    Accepted,
    BelowCurrentAge, // raised to the current age, with the message
    AtEndAge, // lowered to the end age minus 1
};
struct RetirementAge
{
    RetirementAgeRule rule;
    double value;
};
RetirementAge checkRetirementAge(double typed, double currentAge, std::int64_t endAge);

// A current age changed from the plan's age: the shift in whole years (the
// old age minus the new one) that the birth year, the required beginning
// year and the year of age 59 1/2 move by, and the new age.
struct AgeShift
{
    std::int64_t shift;
    std::int64_t age;
};
AgeShift currentAgeShift(std::int64_t planAge, double typed);

} // namespace calc::inputs
