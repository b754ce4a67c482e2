/*
 * Pins the date arithmetic behind ages and milestone years. Each test that depends on the current
 * date first sets the fake clock through the fixture, then calls the free functions under test.
 * Messages those functions raise land in the fake presenter, where the tests read them back in
 * order.
 */
#include "calc/helpers/AgeHelpers.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace {

using namespace qvGlobalFunctions;

class AgeTest : public ::testing::Test
{
protected:
    // Noon keeps the calendar day away from both midnights.
    void today(int y, int m, int d) { seams.clock->set(QDateTime(QDate(y, m, d), QTime(12, 0))); }
    testing_support::SeamGuard seams;
};

TEST_F(AgeTest, CalcAge)
{
    struct Case
    {
        QDate today;
        QDate birth;
        qint64 age;
    };
    // The cap comes first, then the birthday: 120 years back is cut to 110, and the birthday still
    // to come takes one off, giving 109. May 30 against June 1 shows that the month decides before
    // the day does.
    const Case cases[] = {
        { { 2026, 6, 15 }, { 1960, 6, 15 }, 66 }, // the birthday itself
        { { 2026, 6, 14 }, { 1960, 6, 15 }, 65 }, // the day before
        { { 2026, 5, 30 }, { 1960, 6, 1 }, 65 }, // earlier month
        { { 2026, 7, 1 }, { 1960, 6, 30 }, 66 }, // later month
        { { 2027, 2, 28 }, { 1964, 2, 29 }, 62 }, // leap-day birth, common year
        { { 2027, 3, 1 }, { 1964, 2, 29 }, 63 },
        { { 2026, 6, 15 }, { 1916, 6, 15 }, 110 }, // capped
        { { 2026, 6, 14 }, { 1916, 6, 15 }, 109 }, // cap before the birthday test
        { { 2026, 6, 14 }, { 1906, 6, 15 }, 109 }, // 120 years back
        { { 2026, 6, 15 }, { 2030, 1, 1 }, -4 }, // birth in a later year
    };
    for (const Case& c : cases) {
        today(c.today.year(), c.today.month(), c.today.day());
        EXPECT_EQ(CalcAge(c.birth), c.age) << c.birth.toString().toStdString();
    }
}

TEST_F(AgeTest, MilestoneYears)
{
    // Born June 30, 1965, 59 and a half falls on December 30, 2024; one day later it slips to
    // January 1, 2025.
    EXPECT_EQ(Calc59HalfYear({ 1965, 6, 30 }), 2024);
    EXPECT_EQ(Calc59HalfYear({ 1965, 7, 1 }), 2025);
    EXPECT_EQ(Calc59HalfYear({ 1965, 8, 31 }), 2025);
    EXPECT_EQ(Calc59HalfYear({ 1964, 2, 29 }), 2023);
    EXPECT_EQ(Calc59HalfYear({ 1965, 12, 31 }), 2025);
    // Birth years up to 1959 add 73, from 1960 on 75.
    EXPECT_EQ(CalcRBDYear({ 1959, 12, 31 }), 2032);
    EXPECT_EQ(CalcRBDYear({ 1960, 1, 1 }), 2035);
    EXPECT_EQ(CalcRBDYear({ 1900, 5, 5 }), 1973);
    EXPECT_EQ(CalcRBDYear({ 1964, 2, 29 }), 2039);
    EXPECT_TRUE(seams.presenter->shown.empty());
}

TEST_F(AgeTest, EndOfYearAges)
{
    today(2026, 6, 15);
    EXPECT_EQ(GetAgeByEndofYear({ 1960, 1, 1 }), 66);
    EXPECT_EQ(GetAgeByEndofYear({ 1960, 12, 31 }), 66);
    EXPECT_EQ(GetAgeByEndofFutureYear({ 1960, 12, 31 }, 2040), 80);
    // A year before the birth gives a negative age, with no floor at 0.
    EXPECT_EQ(GetAgeByEndofFutureYear({ 1960, 12, 31 }, 1950), -10);
}

TEST_F(AgeTest, MissingBirthDateGivesTheFallbacks)
{
    today(2026, 6, 15);
    const QDate none;
    EXPECT_EQ(CalcAge(none), 0);
    EXPECT_EQ(GetAgeByEndofYear(none), 65);
    EXPECT_EQ(Calc59HalfYear(none), 2026);
    // Checked here because the next two calls do report; the three before them fall back silently.
    EXPECT_TRUE(seams.presenter->shown.empty());
    EXPECT_EQ(CalcRBDYear(none), 2026);
    EXPECT_EQ(GetAgeByEndofFutureYear(none, 2030), 65);
    ASSERT_EQ(seams.presenter->shown.size(), 2u);
    EXPECT_EQ(seams.presenter->shown[0].title, "CalcRBDYear");
    EXPECT_TRUE(seams.presenter->shown[0].text.startsWith(
        "Contact Support: CalcRBDYear: Tried to access a Nil birthdate object! Date in year=<"));
    EXPECT_EQ(seams.presenter->shown[1].title, "Nil object Error");
    EXPECT_TRUE(seams.presenter->shown[1].text.contains(" futureYear=<2030> inBDate.year=<"));
}

} // namespace
