#include "worksheet_grids_fixture.h"

// Filling the worksheet grids from a projection table written by the test:
// the year rows, the retirement rows, the cell texts and the totals row.

using namespace grids_testing;

namespace {

constexpr piDogDataView::Color Blue = 0x0000FF;
constexpr piDogDataView::Color White = 0xFFFFFF;

// The 0-based grid rows whose every cell is white on blue.
std::vector<int> blueRows(const StyleGrid* grid)
{
    std::vector<int> rows;
    for (int r = 0; r < grid->ListCount(); ++r) {
        bool blue = grid->ColumnCount() > 0;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            blue = blue && grid->CellBackgroundColor(r, c) == Blue && grid->CellTextColor(r, c) == White;
        if (blue)
            rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST_F(WorksheetGridsTest, StandardRowsRunToTheYearTheClientReachesTheEndAge)
{
    struct Case
    {
        const char* name;
        Person client;
        std::optional<Person> spouse;
        std::int64_t endAge;
        int rows;
        std::vector<int> blue; // grid rows, the hidden row being row 0
        double lastSpouseAge;
    };
    const Case cases[] = {
        { "single of 60 to 95", { 60, 65 }, std::nullopt, 95, 36, { 6 }, 0 },
        // The row limit is 41, but the client reaches 90 in the 21st year; the
        // spouse's retirement at 75 comes after it.
        { "older client", { 70, 95 }, Person { 50, 75 }, 90, 21, {}, 70 },
        { "younger client", { 50, 60 }, Person { 60, 62 }, 90, 41, { 3, 11 }, 100 },
        { "both retire in one year", { 60, 63 }, Person { 57, 60 }, 90, 31, { 4 }, 87 },
        { "retired this year", { 66, 66 }, std::nullopt, 90, 25, { 1 }, 0 },
        { "retirement age below the age", { 66, 64 }, std::nullopt, 90, 25, {}, 0 },
        { "end age below the age", { 66, 70 }, std::nullopt, 60, 0, {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdPlan(c.client, c.spouse, c.endAge);
        layOutAndProject();
        window->LoadGridORIG();
        const StyleGrid* grid = grid1();
        EXPECT_EQ(yearRows(grid), c.rows);
        EXPECT_EQ(blueRows(grid), c.blue);
        if (c.rows == 0)
            continue;
        EXPECT_EQ(text(grid, 1, "year"), "2026");
        EXPECT_EQ(text(grid, c.rows, "age0"), QString::number(std::min(c.endAge, c.client.age + c.rows - 1)));
        if (c.spouse) {
            EXPECT_EQ(text(grid, c.rows, "age1"), QString::number(static_cast<int>(c.lastSpouseAge)));
        }
    }
}

TEST_F(WorksheetGridsTest, CellsShowDollarsYearsAgesDivisorsAndTheTaxableShare)
{
    holdPlan({ 70, 65 }, Person { 68, 65 }, 95);
    qv::RBDYear[0] = 2029;
    qv::RBDYear[1] = 2031;
    layOutAndProject();
    for (std::int64_t r = 1; r <= 10; ++r) {
        set(r, "uLE0", 27.4 - static_cast<double>(r - 1));
        set(r, "uLE1", 29.0 - static_cast<double>(r - 1));
        set(r, "ageMax0", static_cast<double>(70 + r));
    }
    set(1, "totalBalSOY", 1234567.4);
    set(1, "deficit", -2500.2);
    set(1, "socsecTaxPercent", 0.85);
    window->LoadGridORIG();
    const StyleGrid* grid = grid1();
    EXPECT_EQ(text(grid, 1, "totalBalSOY"), "$1,234,567");
    EXPECT_EQ(text(grid, 1, "rigoal"), "$0");
    EXPECT_EQ(text(grid, 1, "deficit"), "-$2,500");
    EXPECT_EQ(text(grid, 1, "ageMax0"), "71");
    // The divisors show from each person's required beginning year on.
    EXPECT_EQ(text(grid, 3, "uLE0"), "");
    EXPECT_EQ(text(grid, 4, "uLE0"), "24.4");
    EXPECT_EQ(text(grid, 5, "uLE1"), "");
    EXPECT_EQ(text(grid, 6, "uLE1"), "24");
    // The taxable share is kept as a number and shown through its column's format.
    const int percent = grid->ColumnByFieldName("socsecTaxPercent");
    EXPECT_DOUBLE_EQ(grid->CellValue(1, percent).toDouble(), 0.85);
    EXPECT_EQ(grid->Cell(1, percent), "85.0%");
}

TEST_F(WorksheetGridsTest, TheTotalsRowSumsRoundedYearsUnderItsColumns)
{
    holdPlan({ 63, 65 }, std::nullopt, 70);
    layOutAndProject();
    for (std::int64_t r = 1; r <= 8; ++r) {
        set(r, "expenses2", 1.4);
        set(r, "rigoal", 1000);
        set(r, "incGrowth", r <= 3 ? 1.4 : 0);
        set(r, "totalBalSOY", 500);
    }
    window->LoadGridORIG();
    const StyleGrid* grid = grid1();
    ASSERT_EQ(yearRows(grid), 8);
    const int totals = grid->ListCount() - 1;
    // An empty separator, then the bold totals row.
    EXPECT_EQ(grid->Cell(totals - 1, 0), "");
    EXPECT_EQ(grid->Cell(totals - 1, 1), "");
    EXPECT_TRUE(grid->RowBold(totals));
    EXPECT_EQ(grid->Cell(totals, 0), "");
    EXPECT_EQ(grid->Cell(totals, 1), "Totals:");
    EXPECT_EQ(text(grid, totals, "incGrowth"), "$3") << "three years of 1.4";
    EXPECT_EQ(text(grid, totals, "expenses2"), "$8");
    // The goal counts the years from the retirement age (65 to 70) only.
    EXPECT_EQ(text(grid, totals, "rigoal"), "$6,000");
    EXPECT_EQ(text(grid, totals, "totalBalSOY"), "") << "not a column of the totals list";
    EXPECT_EQ(text(grid, totals, "deficit"), "$0");
    EXPECT_EQ(grid->ColumnByFieldName("rmd1"), -1);

    // A couple: the goal counts only the years in which both have retired.
    holdPlan({ 63, 65 }, Person { 60, 64 }, 70);
    layOutAndProject();
    for (std::int64_t r = 1; r <= 11; ++r) {
        set(r, "rigoal", 1000);
        set(r, "rmd1", 10);
    }
    window->LoadGridORIG();
    const int coupleTotals = grid->ListCount() - 1;
    EXPECT_EQ(yearRows(grid), 8) << "the client reaches 70 in the eighth year";
    EXPECT_EQ(text(grid, coupleTotals, "rigoal"), "$4,000") << "client 65 and spouse 64 from the fifth year";
    EXPECT_EQ(text(grid, coupleTotals, "rmd1"), "$80");
}

TEST_F(WorksheetGridsTest, TheSimpleGridShowsTheSummaryWithItsEightTotals)
{
    holdPlan({ 64, 65 }, Person { 60, 66 }, 70, true, true);
    layOutAndProject();
    for (std::int64_t r = 1; r <= 11; ++r) {
        set(r, "totalBalSOY", 100000);
        set(r, "rigoal", 40000);
        set(r, "socsec2", 20000);
        set(r, "socsec3", 18000.4);
        set(r, "pension2", 10000);
        set(r, "pension3", 8000);
        set(r, "deficit", 1.4);
    }
    window->SetupGridCols2();
    window->LoadGrid2();
    const StyleGrid* grid = grid2();
    EXPECT_EQ(yearRows(grid), 7) << "the spouse is younger: the grid stops at the client's end age";
    EXPECT_EQ(text(grid, 1, "year"), "2026");
    EXPECT_EQ(text(grid, 1, "age1"), "60");
    EXPECT_EQ(text(grid, 1, "totalBalSOY"), "$100,000");
    // Taxed benefits and pensions show after tax.
    EXPECT_EQ(text(grid, 1, "socsec2"), "$18,000");
    EXPECT_EQ(text(grid, 1, "pension2"), "$8,000");
    const int year = grid->ColumnByFieldName("year");
    const int goal = grid->ColumnByFieldName("rigoal");
    EXPECT_EQ(grid->CellAlignment(1, year), piDogDataView::Alignments::Center);
    EXPECT_EQ(grid->CellAlignment(1, goal), piDogDataView::Alignments::Right);
    // The client retires in the second year, the spouse in the seventh; the rows are white, not bold, on blue.
    EXPECT_EQ(blueRows(grid), (std::vector<int> { 2, 7 }));
    EXPECT_FALSE(grid->CellBold(2, goal));

    const int totals = grid->ListCount() - 1;
    EXPECT_TRUE(grid->RowBold(totals));
    EXPECT_EQ(grid->Cell(totals, 1), "Totals:");
    EXPECT_EQ(text(grid, totals, "deficit"), "$7");
    EXPECT_EQ(text(grid, totals, "rigoal"), "$40,000") << "the one year both have retired";
    // The total under the pension column sums what the column shows.
    EXPECT_EQ(text(grid, totals, "pension2"), "$56,000");
    for (const char* key : { "incGrowth", "incPrinc", "infusions4", "expenses2", "totalTaxes" })
        EXPECT_EQ(text(grid, totals, key), "$0") << key;
    for (const char* key : { "year", "age1", "totalBalSOY", "socsec2" })
        EXPECT_EQ(text(grid, totals, key), "") << key;
}

TEST_F(WorksheetGridsTest, ASimpleFillWithoutItsLayoutStopsAtTheFirstMissingKey)
{
    holdPlan({ 64, 65 }, std::nullopt, 70);
    layOutAndProject();
    window->sCol2.reset();
    grid2()->setColumnCount(1);
    EXPECT_THROW(window->LoadGrid2(), KeyNotFoundException);
    ASSERT_NE(window->sCol2, nullptr) << "the fill made the dictionary";
    EXPECT_EQ(grid2()->ListCount(), 0) << "no rows and no totals row";
}

// A person without a birth date has age 0, so the younger person's row count
// reaches one row past the table. The fills and totals stop at the table.
TEST_F(WorksheetGridsTest, RowsPastTheTableAreNeverRead)
{
    holdPlan({ 0, 65 }, std::nullopt, 95);
    window->SetupGridCols();
    window->sVal.resize(95, window->standardColumnCount());
    for (std::int64_t r = 1; r <= 95; ++r) {
        set(r, "year", static_cast<double>(2025 + r));
        set(r, "age0", static_cast<double>(r - 1));
        set(r, "rigoal", 1);
    }
    EXPECT_NO_THROW(window->LoadGridORIG());
    EXPECT_EQ(yearRows(grid1()), 95);
    EXPECT_EQ(text(grid1(), grid1()->ListCount() - 1, "rigoal"), "$30") << "ages 65 to 94";
    window->SetupGridCols2();
    EXPECT_NO_THROW(window->LoadGrid2());
    EXPECT_EQ(yearRows(grid2()), 95);
    EXPECT_EQ(grid2()->Cell(grid2()->ListCount() - 1, 1), "Totals:");
}

TEST_F(WorksheetGridsTest, ProjectingAPlanOfPeopleWithoutAgesReportsNothing)
{
    openDefaults();
    window->dispatchMenuCommand("ViewShowSimpleSpreadSheet");
    qv::gAge[0] = 0;
    qv::gAge[1] = 0;
    window->CalcFuture();
    expectNothingShown();
    EXPECT_EQ(grid1()->Cell(grid1()->ListCount() - 1, 1), "Totals:");
    EXPECT_EQ(grid2()->Cell(grid2()->ListCount() - 1, 1), "Totals:");
    EXPECT_EQ(text(grid2(), 1, "age0"), "0") << "the second grid shows this run";
}

TEST_F(WorksheetGridsTest, PlaceholderRowsStandUntilTheFirstProjection)
{
    openDefaults();
    window->SetupGridCols();
    window->init_sGrid1();
    window->init_sGrid2();
    const StyleGrid* grid = grid1();
    ASSERT_EQ(grid->ListCount(), 81);
    EXPECT_TRUE(grid->RowHidden(0));
    EXPECT_EQ(grid->Cell(1, 0), "2011");
    EXPECT_EQ(grid->Cell(1, 1), "43");
    EXPECT_EQ(grid->Cell(80, 0), "2050");
    EXPECT_EQ(grid->Cell(80, 1), "82");
    EXPECT_EQ(grid->Cell(80, 2), "$12,345");
    EXPECT_EQ(grid->Cell(41, 0), "2011") << "the forty rows twice";
    EXPECT_EQ(grid->Cell(80, 3), "");
    EXPECT_EQ(window->sgrid1BaseWidth, window->width());

    window->CalcFuture();
    expectNothingShown();
    EXPECT_EQ(grid->Cell(1, 0), "2026");
    for (int r = 0; r < grid->ListCount(); ++r)
        EXPECT_NE(grid->Cell(r, 2), "$12,345") << r;
}
