#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The bounds the plan's ages keep however a figure comes in (an age field,
// the end of the illustration, the client window, a client file or the
// defaults file loaded), so that the projection always has a year to project
// for every person and the plan on screen is the plan a save writes and a
// load gives back:
// - the end of the illustration at most 117, and above every current age (a
//   loaded plan whose ages reach it has it raised to the oldest age plus one);
// - a current age from 0 to one year below the end, and at most 110, the
//   highest age a birth date is counted to; a birth date further back than
//   that moves to the year that gives the age counted from it;
// - a retirement age from the current age to one year below the end.
// A typed figure beyond them is refused by its field with the reason; a plan
// loaded or projected beyond them is brought within them, and the user told.
namespace calc::plan {

class PlanWindow;

// The highest age a birth date is counted to (qvGlobalFunctions::CalcAge).
inline constexpr std::int64_t kHighestCountedAge = 110;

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

// The figures brought within the bounds; `currentYear` counts the birth
// years. A current age that moves moves its birth year by as much.
PlanAgeFigures boundedAgeFigures(PlanAgeFigures figures, std::int64_t currentYear);

// Why a current age typed for a plan ending at `end` cannot be taken, in the
// words of its field's box; none when it can.
std::optional<QString> currentAgeRefusal(double typed, std::int64_t end);
// Why an end of the illustration typed for the plan cannot be taken (at or
// below a current age); none when it can.
std::optional<QString> endAgeRefusal(double typed, const PlanAgeFigures& plan);

// The open plan's figures, from its records and the persons' current ages
// (qvGlobalFunctions::gAge).
PlanAgeFigures openPlanAgeFigures();
// The figures the records of the connected plan hold as stored, the current
// ages counted from their birth dates: what a load starts from.
PlanAgeFigures storedAgeFigures();

// Brings the open plan within the bounds: its records, the current ages and
// the years derived from the birth years; the window shows each figure
// changed (the already-retired mode is the caller's to refresh). The figures
// it started from; equal to openPlanAgeFigures() afterwards when nothing
// changed.
PlanAgeFigures holdOpenPlanAges(PlanWindow& window);

// The box that tells what a plan's bounds changed: the file named, each
// figure as it was and as it is.
QString agesBoundedTitle();
QString agesBoundedText(const PlanAgeFigures& before, const PlanAgeFigures& after, const QString& fileName);
// Shows that box when an end, a current age or a birth year differs between
// `before` and `after` (a retirement age alone is held without a word, as
// its field and a load hold it); whether it did.
bool tellAgesBounded(const PlanAgeFigures& before, const PlanAgeFigures& after, const QString& fileName);

// What lowering the end of the illustration did to the retirement ages, in
// the words of the end field's notice; empty when they stay.
QString retirementAgesLoweredText(const PlanAgeFigures& before, const PlanAgeFigures& after);

// A retirement age a load keeps: at most 99, which a current age above 99
// raises to that age.
double loadedRetirementAge(double retAge, std::int64_t age);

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
// Those of the client (0) and the spouse (1).
using PlanMovedAges = std::array<PersonMovedAges, 2>;
PlanMovedAges openPlanMovedAges();

// A line for every figure held in both `before` and `after` that differs,
// naming it by the caption the main window gives it and saying its new
// value ("The Spouse's Social Security Start Age is now 76."): the client's
// first, each person's retirement age, then the Social Security and the
// pension start ages. Empty when none moved.
QStringList movedAgesLines(const PlanMovedAges& before, const PlanMovedAges& after);

// The notice that a birth date typed in Client Information moved figures of
// the plan, naming each (movedAgesLines); empty when none moved.
QString clientInfoMovedAgesTitle();
QString clientInfoMovedAgesText(const PlanMovedAges& before, const PlanMovedAges& after);

} // namespace calc::plan
