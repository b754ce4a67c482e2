#include "calc/plan/PlanAges.h"

#include "support/Fakes.h"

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
        // A retirement age the current age has passed is the repairs' to
        // move, and stays when they leave it (the end below the age).
        { "a retirement age below the age", plan(100, person(55, 50)), plan(100, person(55, 50)) },
        // An end equal to the client's age stays; one below it is the
        // projection's to repair to 100, which holds the age: no bound moves it.
        { "an end equal to the age", plan(55, person(55, 54)), plan(55, person(55, 54)) },
        { "an age beyond the end", plan(90, person(97, 60)), plan(90, person(97, 60)) },
        { "an age of 99 beyond the end", plan(85, person(99, 70)), plan(85, person(99, 70)) },
        { "no end", plan(0, person(55, 65)), plan(0, person(55, 65)) },
        // An end of 100 gives an age of 100 its one year, as an end equal to
        // any age does; an age above 100 that the end of 100 leaves no year
        // raises the end to the year after it.
        { "an age of 100 at the end", plan(100, person(100, 99)), plan(100, person(100, 99)) },
        { "an age of 100 beyond the end", plan(85, person(100, 84)), plan(85, person(100, 84)) },
        { "an age of 101 beyond the end", plan(85, person(101, 84)), plan(102, person(101, 84)) },
        { "an age of 110 beyond the end", plan(85, person(110, 84)), plan(111, person(110, 84)) },
        { "an age of 101 within the end", plan(105, person(101, 99)), plan(105, person(101, 99)) },
        { "an end beyond the oldest living person", plan(200, person(55, 65)), plan(117, person(55, 65)) },
        // An age no birth date counts to comes down to 110, the birth year with it.
        { "an age of 725 typed", plan(100, person(725, 725)), plan(111, person(110, 110)) },
        { "an age below 0", plan(100, person(-4, 65)), plan(100, person(0, 65)) },
        // A spouse past the end has the years the younger client's end
        // gives (her ages run past the end), and a retirement age held
        // within them after an end typed, whatever her age.
        { "a spouse beyond the end",
            plan(95, person(60, 66), person(99, 99)),
            plan(95, person(60, 66), person(99, 94)) },
        { "a spouse of 100 beyond the end",
            plan(85, person(65, 70), person(100, 99)),
            plan(85, person(65, 70), person(100, 84)) },
        { "a spouse of 105 beyond the end",
            plan(100, person(60, 66), person(105, 99)),
            plan(100, person(60, 66), person(105, 99)) },
        { "a spouse of 105 beyond an end of 95",
            plan(95, person(60, 66), person(105, 99)),
            plan(95, person(60, 66), person(105, 94)) },
        { "a spouse of 110 beyond the end",
            plan(100, person(65, 66), person(110, 99)),
            plan(100, person(65, 66), person(110, 99)) },
        // The client past 100 beyond the end, with a younger spouse: the end
        // of 100 would leave the worksheet, which shows the years until the
        // client passes the end, no year; it gives the client's age the year
        // after it.
        { "a client of 105 beyond the end and a spouse of 60",
            plan(95, person(105, 94), person(60, 66)),
            plan(106, person(105, 94), person(60, 66)) },
        // Both past 100, beyond the end: the end gives the client's age the
        // year after it, whoever is the younger.
        { "both past 100, the spouse younger",
            plan(85, person(110, 84), person(105, 99)),
            plan(111, person(110, 84), person(105, 99)) },
        { "both past 100, the client younger",
            plan(85, person(105, 84), person(110, 99)),
            plan(106, person(105, 84), person(110, 99)) },
        { "both 101, beyond the end",
            plan(85, person(101, 84), person(101, 99)),
            plan(102, person(101, 84), person(101, 99)) },
        { "both past 100, the younger within the end",
            plan(105, person(105, 99), person(103, 99)),
            plan(105, person(105, 99), person(103, 99)) },
        { "a client past the end with a spouse at work",
            plan(85, person(86, 70), person(60, 67)),
            plan(85, person(86, 70), person(60, 67)) },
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
        // A load and a projection bound the same, and keep the retirement
        // ages as the repairs left them.
        const PlanAgeFigures asRepaired
            = calc::plan::boundedAgeFigures(c.given, kYear, calc::plan::RetirementAges::AsRepaired);
        EXPECT_EQ(asRepaired.end, bounded.end);
        for (std::size_t p = 0; p < 2; ++p) {
            EXPECT_EQ(asRepaired.people[p].age, bounded.people[p].age) << p;
            EXPECT_EQ(asRepaired.people[p].birthYear, bounded.people[p].birthYear) << p;
            EXPECT_EQ(asRepaired.people[p].retAge, c.given.people[p].retAge) << p;
        }
        // The end the projection runs to holds a year for the client, whom
        // the worksheet shows until the client passes it, and for the
        // younger person, and the projection keeps it; every retirement age
        // lies before it.
        const std::int64_t runs = calc::plan::repairedEnd(bounded.end, bounded.people[0].age);
        EXPECT_GE(runs, bounded.people[0].age);
        EXPECT_EQ(calc::plan::repairedEnd(runs, bounded.people[0].age), runs);
        std::int64_t younger = bounded.people[0].age;
        for (const PersonAgeFigures& p : bounded.people) {
            if (!p.present)
                continue;
            younger = std::min(younger, p.age);
            EXPECT_LE(p.retAge, static_cast<double>(runs - 1));
        }
        EXPECT_GE(runs, younger);
    }
}

TEST(PlanAges, AnEndBelowTheClientsAgeRunsTo100AndOneEqualToItStays)
{
    EXPECT_EQ(calc::plan::repairedEnd(85, 86), 100);
    EXPECT_EQ(calc::plan::repairedEnd(0, 46), 100);
    EXPECT_EQ(calc::plan::repairedEnd(86, 86), 86);
    EXPECT_EQ(calc::plan::repairedEnd(95, 60), 95);
    // The repair alone: 100 for a client of 104, which the bounds then raise.
    EXPECT_EQ(calc::plan::repairedEnd(95, 104), 100);
}

TEST(PlanAges, ABirthDateFurtherBackThanAgesAreCountedMovesToTheAgeCounted)
{
    // Born 1301, counted 110 (or 109 before the birthday): the year moves, the age stays.
    const PlanAgeFigures stored = { 100, { PersonAgeFigures { true, 1301, true, 109, 99 }, {} } };
    const PlanAgeFigures bounded = calc::plan::boundedAgeFigures(stored, kYear);
    EXPECT_EQ(bounded.people[0].birthYear, kYear - 110);
    EXPECT_EQ(calc::plan::earliestCountedBirthYear(kYear), kYear - 110);
    EXPECT_EQ(bounded.people[0].age, 109);
    EXPECT_EQ(bounded.end, 110);
    EXPECT_EQ(bounded.people[0].retAge, 99);
    // The earliest year counted stays.
    const PlanAgeFigures earliest = { 117, { PersonAgeFigures { true, kYear - 110, true, 110, 99 }, {} } };
    EXPECT_EQ(calc::plan::boundedAgeFigures(earliest, kYear), earliest);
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
        { 100, 100, "The Client's Current Age must be below the End Illustration at Age of 100." },
        { 150, 100, "The Client's Current Age must be below the End Illustration at Age of 100." },
        { 725, 96, "The Client's Current Age must be below the End Illustration at Age of 96." },
        { 110, 117, nullptr },
        { 111, 117, "The Client's Current Age must be 110 or below." },
        { 1e300, 117, "The Client's Current Age must be below the End Illustration at Age of 117." },
    };
    for (const auto& c : ages) {
        SCOPED_TRACE(c.typed);
        const std::optional<QString> refused = calc::plan::currentAgeRefusal(c.typed, c.end, 0);
        EXPECT_EQ(refused.value_or(QString()), QString::fromLatin1(c.refused ? c.refused : ""));
    }
    // A spouse's age is not the end's to refuse, at, past or below it; only
    // the ages no birth date counts to are refused, naming whose it is.
    for (const double typed : { 0.0, 60.0, 99.0, 100.0, 105.0, 110.0 })
        EXPECT_EQ(calc::plan::currentAgeRefusal(typed, 100, 1), std::nullopt) << typed;
    EXPECT_EQ(calc::plan::currentAgeRefusal(100, 85, 1), std::nullopt);
    EXPECT_EQ(calc::plan::currentAgeRefusal(111, 117, 1).value_or(QString()),
        QStringLiteral("The Spouse's Current Age must be 110 or below."));
    EXPECT_EQ(calc::plan::currentAgeRefusal(111, 85, 1).value_or(QString()),
        QStringLiteral("The Spouse's Current Age must be 110 or below."));
    // An end is refused at or below the client's age alone, the spouse older
    // or younger.
    const PlanAgeFigures couple = plan(100, person(64, 67), person(70, 70));
    const struct
    {
        double typed;
        const char* refused;
    } ends[] = {
        { 71, nullptr },
        { 70.5, nullptr },
        { 70, nullptr },
        { 65, nullptr },
        { 64.5, "End Illustration at Age must be above the Client's Current Age of 64." },
        { 64, "End Illustration at Age must be above the Client's Current Age of 64." },
        { 0, "End Illustration at Age must be above the Client's Current Age of 64." },
        { 130, nullptr },
    };
    for (const auto& c : ends) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(calc::plan::endAgeRefusal(c.typed, couple).value_or(QString()),
            QString::fromLatin1(c.refused ? c.refused : ""));
    }
    // The client is named, older, as old or younger.
    EXPECT_EQ(calc::plan::endAgeRefusal(50, plan(100, person(67, 67), person(40, 65))).value_or(QString()),
        QStringLiteral("End Illustration at Age must be above the Client's Current Age of 67."));
    EXPECT_EQ(calc::plan::endAgeRefusal(67, plan(100, person(67, 67), person(67, 67))).value_or(QString()),
        QStringLiteral("End Illustration at Age must be above the Client's Current Age of 67."));
    EXPECT_EQ(calc::plan::endAgeRefusal(40, plan(100, person(40, 65), person(67, 67))).value_or(QString()),
        QStringLiteral("End Illustration at Age must be above the Client's Current Age of 40."));
    EXPECT_EQ(calc::plan::endAgeRefusal(50, plan(100, person(40, 65), person(67, 67))), std::nullopt);
    EXPECT_EQ(calc::plan::endAgeRefusal(85, plan(85, person(60, 65), person(90, 84))), std::nullopt);
}

// Ages are counted to 110 once this year's birthday has come, to 109 before
// it: a current age typed above what the person's birth date can give is
// refused with that age, so that the plan, saved and opened again, has the
// age typed.
TEST(PlanAges, ACurrentAgeIsRefusedAboveTheHighestItsBirthDateCanGive)
{
    const testing_support::SeamGuard seams;
    seams.clock->set(QDateTime(QDate(2026, 6, 15), QTime(12, 0)));
    const struct
    {
        std::int64_t month;
        std::int64_t day;
        std::int64_t highest;
    } birthdays[] = {
        { 1, 1, 110 },
        { 6, 14, 110 },
        { 6, 15, 110 }, // come, or today
        { 6, 16, 109 },
        { 12, 31, 109 },
        { 2, 29, 110 }, // ahead; a leap day
        { 2, 30, 110 },
        { 0, 0, 110 },
        { 13, 1, 110 }, // no date: ages are counted to 110
    };
    for (const auto& b : birthdays) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(b.month).arg(b.day).toStdString());
        const std::int64_t highest = calc::plan::highestCurrentAge(b.month, b.day);
        EXPECT_EQ(highest, b.highest);
        for (int person : { 0, 1 }) {
            EXPECT_EQ(calc::plan::currentAgeRefusal(static_cast<double>(highest), 117, person, highest), std::nullopt);
            EXPECT_EQ(calc::plan::currentAgeRefusal(static_cast<double>(highest) + 1, 117, person, highest)
                          .value_or(QString()),
                QStringLiteral("The %1 Current Age must be %2 or below.")
                    .arg(person ? "Spouse's" : "Client's")
                    .arg(highest));
        }
    }
    seams.clock->set(QDateTime(QDate(2027, 2, 28), QTime(12, 0)));
    EXPECT_EQ(calc::plan::highestCurrentAge(2, 29), 109);
    seams.clock->set(QDateTime(QDate(2027, 3, 1), QTime(12, 0)));
    EXPECT_EQ(calc::plan::highestCurrentAge(2, 29), 110);
}

TEST(PlanAges, TheBoxesNameWhatChangedAndWhy)
{
    // Born 1301 (counted 110), retirement age 99 as a load caps it: the year
    // of birth moves, and the end of 100 leaves the age no year.
    const PlanAgeFigures before = { 100, { PersonAgeFigures { true, 1301, true, 110, 99 }, {} } };
    const PlanAgeFigures after = calc::plan::boundedAgeFigures(before, kYear);
    EXPECT_EQ(calc::plan::agesBoundedText(before, after, QStringLiteral("Ada.kx8")),
        QStringLiteral("The plan in \"Ada.kx8\" holds an End Illustration at Age that leaves the Client's Current Age "
                       "of 110 no year to project and a year of birth more than 110 years back, and these figures "
                       "have been changed so that the program can project it:\n\n"
                       "End Illustration at Age: 100, now 111\n"
                       "Client's year of birth: 1301, now 1916\n\n"
                       "Check the birth dates in Client Information and the ages on the main window, then save the "
                       "plan to keep the change."));
    // The client's age named, the spouse the younger or not; an older
    // spouse bounds no end.
    const PlanAgeFigures spouse = plan(85, person(110, 84), person(104, 99));
    EXPECT_TRUE(calc::plan::agesBoundedText(spouse, calc::plan::boundedAgeFigures(spouse, kYear), "Bo.kx8")
                    .startsWith(QStringLiteral("The plan in \"Bo.kx8\" holds an End Illustration at Age that leaves "
                                               "the Client's Current Age of 110 no year to project, and")));
    const PlanAgeFigures olderSpouse = plan(85, person(65, 70), person(104, 99));
    EXPECT_EQ(calc::plan::boundedAgeFigures(olderSpouse, kYear, calc::plan::RetirementAges::AsRepaired), olderSpouse);
    const PlanAgeFigures far = plan(200, person(55, 65));
    EXPECT_TRUE(calc::plan::agesBoundedText(far, calc::plan::boundedAgeFigures(far, kYear), "Cy.kx8")
                    .startsWith(QStringLiteral("The plan in \"Cy.kx8\" holds an End Illustration at Age above 117, "
                                               "the age of the oldest living person, and")));
    const PlanAgeFigures unborn = plan(100, person(-4, 65));
    EXPECT_TRUE(calc::plan::agesBoundedText(unborn, calc::plan::boundedAgeFigures(unborn, kYear), "Di.kx8")
                    .startsWith(QStringLiteral("The plan in \"Di.kx8\" holds a current age outside 0 to 110, and")));

    const PlanAgeFigures lowerEnd = plan(66, person(64, 67), person(60, 65.5));
    EXPECT_EQ(calc::plan::retirementAgesLoweredText(lowerEnd, calc::plan::boundedAgeFigures(lowerEnd, kYear)),
        QStringLiteral("A retirement age must be below the End Illustration at Age of 66.\n\n"
                       "The Client's Retirement Age is now 65.\nThe Spouse's Retirement Age is now 65."));
    EXPECT_TRUE(calc::plan::retirementAgesLoweredText(before, before).isEmpty());
}
