/*
 * Checks how the engine's results are stored and reached: a dictionary maps keys to column
 * numbers, a resizable table holds the values, and the engine joins the two when a cell is asked
 * for by key. The layout depends on whether the plan has a spouse, and must be built before cells
 * can be used. Further tests cover the screen refresh that ends a run, recorded call by call in
 * the host, and the reading of birth dates from a plan record.
 */
#include "engine_fixture.h"

#include "calc/engine/StandardColumns.h"

#include <QSet>

using namespace engine_test;
using calc::Col;

TEST(StandardColumns, CoupleLayoutNumbersEveryKeyByItsPlace)
{
    const auto dict = calc::buildStandardColumnDictionary(true);
    ASSERT_EQ(dict->count(), 104);
    const std::pair<const char*, std::int64_t> expected[] = {
        {"year", 1}, {"age0", 2}, {"age1", 3}, {"salary0", 4}, {"salary1", 5}, {"salary2", 6}, {"tdBalSOY", 12},
        {"rmd1_Tax", 29}, {"tdBalQ0", 30}, {"tdBalNQ0", 31}, {"rigoal2", 52}, {"socsecTaxPercent", 80},
        {"tdBalNQ2_Tax", 96}, {"deficit", 102}, {"penalty", 103}, {"totalTaxes", 104}};
    for (const auto& [key, number] : expected)
        EXPECT_EQ(dict->value(key), number) << key;
}

TEST(StandardColumns, SingleLayoutLeavesOutTheNineSpouseColumns)
{
    const auto dict = calc::buildStandardColumnDictionary(false);
    ASSERT_EQ(dict->count(), 95);
    for (const char* key : {"age1", "salary1", "tdBalB", "tdBalB_NQ", "tdBalB_Q", "ageMax1", "uLE1", "rmd1", "rmd1_Tax"})
        EXPECT_FALSE(dict->hasKey(key)) << key;
    // salary0 moves from 4 to 3 because age1 is gone, and salary2 from 6 to 4 because salary1 is
    // gone too. All nine absent keys lie before tdBalQ0, which drops from 30 to 21, as totalTaxes
    // does from 104 to 95.
    EXPECT_EQ(dict->value("salary0"), 3);
    EXPECT_EQ(dict->value("salary2"), 4);
    EXPECT_EQ(dict->value("tdBalQ0"), 21);
    EXPECT_EQ(dict->value("totalTaxes"), 95);
    // Keys common to both layouts keep the spouse-free ones "socsec1" and "pension1".
    EXPECT_TRUE(dict->hasKey("socsec1"));
    EXPECT_TRUE(dict->hasKey("pension1"));
}

TEST(StandardColumns, KeysAreDistinctWithoutRegardToCaseAndNumberedWithoutGaps)
{
    // Folding collapses keys that differ only in case into one entry, so a set smaller than 104
    // means a clash. Lookups ignore case and could not tell such a pair apart.
    QSet<QString> folded;
    for (const auto& entry : calc::standardColumnKeys())
        folded.insert(QString::fromLatin1(entry.key).toCaseFolded());
    EXPECT_EQ(folded.size(), 104);
    const auto dict = calc::buildStandardColumnDictionary(true);
    std::int64_t expected = 1;
    for (const auto& [key, number] : *dict)
        EXPECT_EQ(number, expected++) << key.toStdString();
}

TEST(ProjectionTable, ResizeKeepsCellsInsideBothBoundsAndZeroesNewOnes)
{
    calc::ProjectionTable t;
    EXPECT_TRUE(t.isEmpty());
    // The arguments are the last valid indexes, not counts: after resize(3, 4) the cell (3, 4) can
    // be written.
    t.resize(3, 4);
    t.set(2, 3, 7.5);
    t.set(3, 4, 9.0);
    // Rows shrink while columns grow, so (2, 3) survives, (3, 4) is dropped with its row and (2,
    // 5) appears as 0.
    t.resize(2, 5);
    EXPECT_EQ(t.value(2, 3), 7.5);
    EXPECT_EQ(t.value(2, 5), 0.0);
    EXPECT_THROW(t.value(3, 4), OutOfBoundsException);
    EXPECT_THROW(t.set(-1, 0, 1.0), OutOfBoundsException);
    t.clear();
    EXPECT_THROW(t.value(0, 0), OutOfBoundsException);
}

TEST(ProjectionTable, ADamagedSizeRaisesInsteadOfExhaustingMemory)
{
    calc::ProjectionTable t;
    t.resize(100, 104);
    // Two billion rows of 105 doubles would need about 1.7 TB. The size must be refused before the
    // table is touched, or the old bounds would be lost.
    EXPECT_THROW(t.resize(2000000000, 104), OutOfBoundsException);
    EXPECT_EQ(t.lastRow(), 100); // unchanged
}

TEST_F(EngineTest, GetOrZeroReadsCellsExactlyAndGivesZeroForWhatCannotBeRead)
{
    // Before any setup: no dictionary, no table.
    EXPECT_EQ(calc.GetOrZero(1, QStringLiteral("age0")), 0.0);
    EXPECT_EQ(calc.GetOrZero(1, Col::age0), 0.0);

    prepareTable(5);
    calc.setCell(2, Col::rmd0, -1234.56789);
    EXPECT_EQ(calc.GetOrZero(2, QStringLiteral("rmd0")), -1234.56789);
    EXPECT_EQ(calc.GetOrZero(2, QStringLiteral("RMD0")), -1234.56789); // keys ignore letter case
    EXPECT_EQ(calc.GetOrZero(2, Col::rmd0), -1234.56789);
    EXPECT_EQ(calc.GetOrZero(2, QStringLiteral("noSuchKey")), 0.0);
    EXPECT_EQ(calc.GetOrZero(-1, QStringLiteral("rmd0")), 0.0);
    EXPECT_EQ(calc.GetOrZero(6, QStringLiteral("rmd0")), 0.0);

    // The spouse goes before the table is prepared again, so that the columns are laid out for a
    // single plan. rmd1 then has no column: GetOrZero turns this into 0, while cell() raises.
    plan.removeSpouse();
    prepareTable(5);
    EXPECT_EQ(calc.GetOrZero(2, QStringLiteral("rmd1")), 0.0);
    EXPECT_EQ(calc.GetOrZero(2, Col::rmd1), 0.0);
    EXPECT_THROW(calc.cell(2, Col::rmd1), KeyNotFoundException);
}

TEST_F(EngineTest, CalcFutureEndRefreshesGridThenBothGraphsInOrder)
{
    calc.CalcFuture_End();
    const std::vector<QString> expected = {"LoadGrid", "LockDrawing=False", "LoadIncomeGraph", "Invalidate iGraph",
        "UpdateiGraphFields", "LoadSavingsGraph", "Invalidate sGraph", "UpdateSGraphFields"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_FALSE(host.lockDrawing);
}

// The opening window's first run: nothing shows it, a later run refreshes.
TEST_F(EngineTest, CalcFutureEndRefreshesNothingWhileTheResultsCannotBeSeen)
{
    host.resultsShown = false;
    calc.CalcFuture_End();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.lockDrawing);
}

TEST_F(EngineTest, CalcFutureEndStopsAtAFailingGridFill)
{
    host.failLoadGrid = true;
    EXPECT_THROW(calc.CalcFuture_End(), RuntimeException);
    // The failed call is still recorded, but nothing after it runs: the exception leaves the
    // drawing locked and the graphs not reloaded.
    EXPECT_EQ(host.calls, std::vector<QString> {"LoadGrid"});
    EXPECT_TRUE(host.lockDrawing);
}

TEST(HeadlessHost, RunsTheRefreshWithoutAWindow)
{
    MemoryPlan plan;
    calc::HeadlessWorksheetHost host;
    calc::WorksheetCalc engine(plan, host);
    EXPECT_NO_THROW(engine.CalcFuture_End());
    EXPECT_NO_THROW(engine.EnforceLifeExpectancy());
}

TEST_F(EngineTest, CellsByKeyRaiseWhatTheTableAndTheDictionaryRaise)
{
    EXPECT_THROW(calc.cell(1, QStringLiteral("year")), NilObjectException);
    prepareTable(3);
    calc.setCell(2, QStringLiteral("Line19"), 12.5);
    EXPECT_EQ(calc.cell(2, Col::Line19), 12.5);
    EXPECT_EQ(calc.cell(2, QStringLiteral("line19")), 12.5);
    EXPECT_THROW(calc.cell(2, QStringLiteral("nothing")), KeyNotFoundException);
    EXPECT_THROW(calc.setCell(4, QStringLiteral("year"), 1.0), OutOfBoundsException);
}

TEST_F(EngineTest, BirthDatesAreBuiltFromTheThreeNumbersAndChecked)
{
    struct Case
    {
        std::int64_t year, month, day;
        QDate expected;
    };
    // A date that does not exist must come back as the null QDate, not shifted to a neighbouring
    // day. The last year is too large for the 32-bit int that QDate takes, so it must not be
    // narrowed into some other year.
    const Case cases[] = {
        {1950, 7, 4, QDate(1950, 7, 4)},
        {1960, 2, 29, QDate(1960, 2, 29)},
        {1961, 2, 29, QDate()}, // not a leap year
        {1955, 13, 1, QDate()},
        {1955, 4, 31, QDate()},
        {0, 0, 0, QDate()},
        {1955, 0, 10, QDate()},
        {99999999999, 1, 1, QDate()},
    };
    for (const auto& c : cases) {
        client()["BirthYear"] = Variant(c.year);
        client()["Birthmonth"] = Variant(c.month);
        client()["Birthday"] = Variant(c.day);
        EXPECT_EQ(calc::birthDateOf(plan, calc::PlanRecord::gClient), c.expected) << c.year << "-" << c.month;
    }
    // Numbers stored as text are read as numbers, whatever the user's locale.
    client()["BirthYear"] = Variant("1948");
    client()["Birthmonth"] = Variant("11");
    client()["Birthday"] = Variant("30");
    EXPECT_EQ(calc::birthDateOf(plan, calc::PlanRecord::gClient), QDate(1948, 11, 30));
}
