#pragma once

#include "data/records/PlanRecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The plan's ages as a projection needs them, and the repairs the plan's
// loading and projection make to them without a word, kept here so that
// every way a figure comes in (an age field, the end of the illustration,
// the client window, a client file or the defaults file loaded, the
// projection's start) meets the same rules.
//
// The projection runs one row a year until the younger person reaches the
// end of the illustration (the end less the younger person's current age
// plus one rows); an older person's ages run past the end in the last rows.
//
// The repairs, made silently:
// - a retirement age a current age has passed moves to that age, but no
//   later than the year before the end of the illustration; a load keeps a
//   retirement age at most 99; a client file opened holds the client's below
//   the end;
// - an end of the illustration below the client's current age becomes 100
//   as the projection starts (an end equal to it stays).
// The projection's own check of the client's current age against the
// client's retirement age raises that retirement age to the age, with its
// box; no other retirement age, and no pay, moves as the projection starts.
// The bounds, which a repair does not already meet, told in a box:
// - the end of the illustration at most 117, and, where the end the
//   projection runs to is below the client's age (which only an end below a
//   client's age above 100 can leave: the worksheet would show no year), the
//   year after that age;
// - a current age from 0 to 110, the highest age a birth date is counted to;
//   a year of birth more than 110 years back moves to the year that gives
//   the age counted from it;
// - a retirement age below the end the projection runs to, where a typed end
//   comes down past it (a load and a projection keep the retirement ages the
//   repairs leave).
// A typed figure beyond them is refused by its field with the reason (an
// end and a current age refuse each other only for the client's age, never
// for a spouse's, older or younger); a plan loaded or projected beyond them
// is brought within them, and the user told.
namespace calc::plan {

class PlanWindow;

// The highest age a birth date is counted to (qvGlobalFunctions::CalcAge
// counts to it).
inline constexpr std::int64_t kHighestCountedAge = 110;
// The highest retirement age a load keeps.
inline constexpr double kHighestLoadedRetirementAge = 99;
// The end an end of the illustration below the client's age is repaired to.
inline constexpr std::int64_t kRepairedEnd = 100;

// The end the projection runs to: an end below the client's current age is
// 100; an end equal to it stays.
std::int64_t repairedEnd(std::int64_t end, std::int64_t clientAge);

// The earliest year of birth counted as it is (the years since it at most
// kHighestCountedAge): a year further back moves with the bounds.
std::int64_t earliestCountedBirthYear(std::int64_t currentYear);

// The latest retirement age an end of the illustration leaves: the year
// before it, counted without overflow for any end a file may hold, and 0 at
// the lowest.
double yearBeforeEnd(std::int64_t end);

// A person's retirement age that the current age has passed (as a whole
// number, strictly below it) moves to that age, but no later than one year
// before `end`; whether it changed.
bool raisePassedRetirementAge(Client& record, std::int64_t age, std::int64_t end);
// A load keeps a retirement age at most 99.
void capLoadedRetirementAge(Client& record);
// The client's retirement age as a client file opens: below `end` and at
// most 99; whether it changed.
bool holdOpenedRetirementAge(Client& record, std::int64_t end);

// The figures of one person that the bounds concern.
struct PersonAgeFigures
{
    bool present = false;
    std::int64_t birthYear = 0;
    bool birthDate = false; // the birth year, month and day make a date of the calendar
    std::int64_t age = 0;
    double retAge = 0;

    bool operator==(const PersonAgeFigures&) const = default;
};

// The plan's figures that the bounds concern: 0 the client, 1 the spouse.
struct PlanAgeFigures
{
    std::int64_t end = 0;
    std::array<PersonAgeFigures, 2> people;

    bool operator==(const PlanAgeFigures&) const = default;
};

// Whether the bounds hold the retirement ages below the end the projection
// runs to (after an end typed), or keep them as the repairs left them (a
// load, a projection).
enum class RetirementAges
{
    HeldBelowTheEnd,
    AsRepaired,
};

// The figures brought within the bounds; `currentYear` counts the birth
// years. A current age that moves moves its birth year by as much. An end
// the repair brings to 100 is left for the projection to repair.
PlanAgeFigures boundedAgeFigures(
    PlanAgeFigures figures, std::int64_t currentYear, RetirementAges retirement = RetirementAges::HeldBelowTheEnd);

// Why a current age typed for person `person` (0 the client, 1 the spouse)
// of a plan ending at `end` cannot be taken, in the words of its field's
// box; none when it can. The client's must be below the end; a spouse's,
// older or younger, is not the end's to refuse (the projection runs until
// the younger person reaches the end). `highest` is the highest current age
// the person's birth date can give (highestCurrentAge).
std::optional<QString> currentAgeRefusal(
    double typed, std::int64_t end, int person, std::int64_t highest = kHighestCountedAge);

// The highest current age a person born on that month and day has by the
// count of ages (qvGlobalFunctions::CalcAge): kHighestCountedAge once this
// year's birthday has come, one less before it; kHighestCountedAge for a
// month and day that make no date.
std::int64_t highestCurrentAge(std::int64_t birthMonth, std::int64_t birthDay);
// Why an end of the illustration typed for the plan cannot be taken (at or
// below the client's current age); none when it can. A spouse's age never
// refuses an end.
std::optional<QString> endAgeRefusal(double typed, const PlanAgeFigures& plan);

// The open plan's figures, from its records and the persons' current ages
// (qvGlobalFunctions::gAge).
PlanAgeFigures openPlanAgeFigures();

// Brings the open plan within the bounds: its records, the current ages and
// the years derived from the birth years; the window shows each figure
// changed (the already-retired mode is the caller's to refresh). The figures
// it started from; equal to openPlanAgeFigures() afterwards when nothing
// changed.
PlanAgeFigures holdOpenPlanAges(PlanWindow& window, RetirementAges retirement = RetirementAges::HeldBelowTheEnd);

// The repair the projection makes without a word before it runs: an end of
// the illustration below the client's current age becomes 100, shown. No
// retirement age moves here: the projection's check of the client's age
// raises the client's, with its box, and a spouse's stays as the load, its
// field or Client Information left it.
void repairOpenPlanAges(PlanWindow& window);

// The box that tells what a plan's bounds changed, from the figures the
// repairs left (`before`) to the bounded ones: the file named, why, and each
// figure as it was and as it is.
QString agesBoundedTitle();
QString agesBoundedText(const PlanAgeFigures& before, const PlanAgeFigures& after, const QString& fileName);
// Shows that box when an end, a current age or a birth year differs between
// `before` and `after` (a retirement age alone is held without a word, as
// the repairs hold it); whether it did.
bool tellAgesBounded(const PlanAgeFigures& before, const PlanAgeFigures& after, const QString& fileName);

// What lowering the end of the illustration did to the retirement ages, in
// the words of the end field's notice; empty when they stay.
QString retirementAgesLoweredText(const PlanAgeFigures& before, const PlanAgeFigures& after);

// The name of the file the open plan is in: the client file, or the defaults
// file while the plan comes from it.
QString openPlanFileName();

// The figures of a person that a current age moves when it passes them: the
// retirement age and the Social Security and pension start ages, as the open
// plan's records hold them (none where the plan has no such record).
struct PersonMovedAges
{
    std::optional<double> retAge;
    std::optional<double> socSecStart;
    std::optional<double> pensionStart;

    bool operator==(const PersonMovedAges&) const = default;
};
// Those of the client (0) and the spouse (1), and the end of the
// illustration, which a client's age past it moves as the projection starts.
struct PlanMovedAges
{
    std::array<PersonMovedAges, 2> people;
    std::optional<std::int64_t> end;

    bool operator==(const PlanMovedAges&) const = default;
};
PlanMovedAges openPlanMovedAges();

// A line for every figure held in both `before` and `after` that differs,
// naming it by the caption the main window gives it and saying its new
// value ("The Spouse's Social Security Start Age is now 76."): the client's
// first, each person's retirement age, then the Social Security and the
// pension start ages; last the end ("End Illustration at Age is now 100.").
// Empty when none moved.
QStringList movedAgesLines(const PlanMovedAges& before, const PlanMovedAges& after);

// The notice that a birth date typed in Client Information moved figures of
// the plan, naming each (movedAgesLines); empty when none moved.
QString clientInfoMovedAgesTitle();
QString clientInfoMovedAgesText(const PlanMovedAges& before, const PlanMovedAges& after);

} // namespace calc::plan
