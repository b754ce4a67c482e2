#pragma once

// What leaving an entry field did with the figure typed, as the field's
// handler (and the field's own check) says it. Commands decide from this,
// never from whether a box was shown while the field was left.
enum class FieldOutcome
{
    // The figure is part of the plan: as typed, or corrected without a word
    // (a start age raised to the current age, an amount held to the largest).
    Taken,
    // The figure is part of the plan, corrected to a limit (or kept) with a
    // notice after which the keyboard moves on: the command that left the
    // field goes on once the notice is answered.
    TakenWithNotice,
    // The figure is handed back to the field to be corrected: the field has
    // the keyboard again, and the command that left it does not run.
    HandedBack,
};

// The outcome of a leaving whose steps said `one` and `other`: the one that
// asks more of the user.
constexpr FieldOutcome worseOf(FieldOutcome one, FieldOutcome other)
{
    return one > other ? one : other;
}

// Whether the figure left is part of the plan, so that a command may go on.
constexpr bool isTaken(FieldOutcome outcome)
{
    return outcome != FieldOutcome::HandedBack;
}
