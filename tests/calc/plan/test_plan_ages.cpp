#include "calc/plan/PlanAges.h"

#include <gtest/gtest.h>

// The bounds of the plan's ages as figures, without a plan: what a figure
// typed is refused for, and what a plan beyond them is brought to.

namespace {

using calc::plan::PersonAgeFigures;
using calc::plan::PlanAgeFigures;

constexpr std::int64_t kYear = 2026;

PersonAgeFigures person(std::int64_t age, double retAge, bool birthDate = true)
{
    return { true, kYear - age, birthDate, age, retAge };
}

PlanAgeFigures plan(std::int64_t end, PersonAgeFigures client, PersonAgeFigures spouse = {})
{
    return { end, { client, spouse } };
}

} // namespace

TEST(PlanAges, APlanBeyondTheBoundsIsBroughtWithinThemAndOneWithinThemStays)
{
    const struct
    {
        const char* name;
        PlanAgeFigures given;
        PlanAgeFigures bounded;
    } cases[] = {
        { "within", plan(100, person(55, 65)), plan(100, person(55, 65)) },
        { "one year to project, retired", plan(56, person(55, 55)), plan(56, person(55, 55)) },
        { "a retirement age at the end", plan(100, person(55, 100)), plan(100, person(55, 99)) },
        { "a retirement age below the age", plan(100, person(55, 50)), plan(100, person(55, 55)) },
        { "an age at the end raises the end", plan(100, person(100, 100)), plan(101, person(100, 100)) },
        { "an age beyond the end", plan(90, person(97, 60)), plan(98, person(97, 97)) },
        { "an end beyond the oldest living person", plan(200, person(55, 65)), plan(117, person(55, 65)) },
        { "no end", plan(0, person(55, 65)), plan(56, person(55, 55)) },
        // An age no birth date counts to comes down to 110, the birth year with it.
        { "an age of 725 typed", plan(100, person(725, 725)), plan(111, person(110, 110)) },
        { "an age below 0", plan(100, person(-4, 65)), plan(100, person(0, 65)) },
        // The spouse is held as the client is; the end holds the older.
        { "a spouse beyond the end",
            plan(95, person(60, 66), person(99, 99)),
            plan(100, person(60, 66), person(99, 99)) },
        { "a young spouse and an old client",
            plan(117, person(110, 110), person(0, 65)),
            plan(117, person(110, 110), person(0, 65)) },
        // A single plan's absent spouse is no one's age.
        { "no spouse",
            plan(100, person(55, 65), PersonAgeFigures { false, 0, false, 150, 150 }),
            plan(100, person(55, 65), PersonAgeFigures { false, 0, false, 150, 150 }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanAgeFigures bounded = calc::plan::boundedAgeFigures(c.given, kYear);
        EXPECT_EQ(bounded.end, c.bounded.end);
        for (std::size_t p = 0; p < 2; ++p) {
            EXPECT_EQ(bounded.people[p].age, c.bounded.people[p].age) << p;
            EXPECT_EQ(bounded.people[p].birthYear, c.bounded.people[p].birthYear) << p;
            EXPECT_EQ(bounded.people[p].retAge, c.bounded.people[p].retAge) << p;
        }
        // Once within, the bounds change nothing more.
        EXPECT_EQ(calc::plan::boundedAgeFigures(bounded, kYear), bounded);
        for (const PersonAgeFigures& p : bounded.people) {
            if (!p.present)
                continue;
            EXPECT_LE(p.age, p.retAge);
            EXPECT_LE(p.retAge, static_cast<double>(bounded.end - 1));
        }
    }
}

TEST(PlanAges, ABirthDateFurtherBackThanAgesAreCountedMovesToTheAgeCounted)
{
    // Born 1301, counted 110 (or 109 before the birthday): the year moves, the age stays.
    const PlanAgeFigures stored = { 100, { PersonAgeFigures { true, 1301, true, 109, 725 }, {} } };
    const PlanAgeFigures bounded = calc::plan::boundedAgeFigures(stored, kYear);
    EXPECT_EQ(bounded.people[0].birthYear, kYear - 110);
    EXPECT_EQ(bounded.people[0].age, 109);
    EXPECT_EQ(bounded.end, 110);
    EXPECT_EQ(bounded.people[0].retAge, 109);
    // A birth year that is no date (a broken file) is left as it is.
    const PlanAgeFigures broken = { 100, { PersonAgeFigures { true, 0, false, 0, 65 }, {} } };
    EXPECT_EQ(calc::plan::boundedAgeFigures(broken, kYear), broken);
}

TEST(PlanAges, ATypedFigureBeyondTheBoundsIsRefusedWithTheLimit)
{
    const struct
    {
        double typed;
        std::int64_t end;
        const char* refused; // none: taken
    } ages[] = {
        { 0, 100, nullptr },
        { 99, 100, nullptr },
        { 99.9, 100, nullptr },
        { 100, 100, "Age must be below the End Illustration at Age of 100." },
        { 150, 100, "Age must be below the End Illustration at Age of 100." },
        { 725, 96, "Age must be below the End Illustration at Age of 96." },
        { 110, 117, nullptr },
        { 111, 117, "Age must be 110 or below." },
        { 1e300, 117, "Age must be below the End Illustration at Age of 117." },
    };
    for (const auto& c : ages) {
        SCOPED_TRACE(c.typed);
        const std::optional<QString> refused = calc::plan::currentAgeRefusal(c.typed, c.end);
        EXPECT_EQ(refused.value_or(QString()), QString::fromLatin1(c.refused ? c.refused : ""));
    }
    const PlanAgeFigures couple = plan(100, person(64, 67), person(70, 70));
    const struct
    {
        double typed;
        const char* refused;
    } ends[] = {
        { 71, nullptr },
        { 70.5, "End Illustration at Age must be above the Current Age of 70." },
        { 70, "End Illustration at Age must be above the Current Age of 70." },
        { 0, "End Illustration at Age must be above the Current Age of 70." },
        { 130, nullptr },
    };
    for (const auto& c : ends) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(calc::plan::endAgeRefusal(c.typed, couple).value_or(QString()),
            QString::fromLatin1(c.refused ? c.refused : ""));
    }
}

TEST(PlanAges, TheBoxesNameWhatChanged)
{
    const PlanAgeFigures before = { 100, { PersonAgeFigures { true, 1301, true, 110, 725 }, person(60, 99) } };
    const PlanAgeFigures after = calc::plan::boundedAgeFigures(before, kYear);
    EXPECT_EQ(calc::plan::agesBoundedText(before, after, QStringLiteral("Ada.kx8")),
        QStringLiteral("The plan in \"Ada.kx8\" holds ages that cannot be projected, and they have been changed:\n\n"
                       "End Illustration at Age: 100, now 111\n"
                       "Client's year of birth: 1301, now 1916\n"
                       "Client's Retirement Age: 725, now 110\n\n"
                       "Check the birth dates in Client Information and the ages on the main window, then save the "
                       "plan to keep the change."));

    const PlanAgeFigures lowerEnd = plan(66, person(64, 67), person(60, 65.5));
    EXPECT_EQ(calc::plan::retirementAgesLoweredText(lowerEnd, calc::plan::boundedAgeFigures(lowerEnd, kYear)),
        QStringLiteral("A retirement age must be below the End Illustration at Age of 66.\n\n"
                       "The Client's Retirement Age is now 65.\nThe Spouse's Retirement Age is now 65."));
    EXPECT_TRUE(calc::plan::retirementAgesLoweredText(before, before).isEmpty());
}

TEST(PlanAges, ALoadKeepsARetirementAgeAt99UnlessTheAgeIsAbove)
{
    EXPECT_EQ(calc::plan::loadedRetirementAge(105, 50), 99);
    EXPECT_EQ(calc::plan::loadedRetirementAge(65, 50), 65);
    EXPECT_EQ(calc::plan::loadedRetirementAge(105, 104), 104);
    EXPECT_EQ(calc::plan::loadedRetirementAge(99, 99), 99);
}
