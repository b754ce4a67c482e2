#pragma once

#include <QString>

#include <cstdint>

namespace tools {

// The goal-savings calculator's arithmetic: the level deposit per period
// that grows to the goal in the number of years at the annual return. It
// reads and stores nothing of the plan.
class GoalSavingsCalc
{
public:
    // The opening's defaults.
    static constexpr double DefaultGoal = 10000;
    static constexpr double DefaultReturn = 5;
    static constexpr std::int64_t DefaultYears = 10;

    double tmpGoal = 0; // dollars
    double tmpReturn = 0; // percent a year (5 means 5 %)
    std::int64_t tmpYears = 0;

    // The years of a typed text: its leading number cut toward zero.
    static std::int64_t yearsOf(const QString& text);

    // Whether a deposit can be worked out at the annual return for the
    // frequency: a period's return of -100 % or less leaves nothing to grow
    // (1 + r is 0 or below), and the deposit formula divides by zero.
    static bool acceptableReturn(double returnPercent, const QString& frequency);

    // The deposit shown for the frequency and timing texts of the two combo
    // boxes: "$14.82 Weekly". Deposits are at the start of each period
    // unless the timing reads "End of Period". Below one year there is no
    // deposit to show.
    QString recalc(const QString& frequency, const QString& timing) const;

    static const QString TooFewYearsText;
    static const QString ReturnRefusedText;
};

} // namespace tools
