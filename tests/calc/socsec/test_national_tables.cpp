/*
 * Compares the loaded national tables with the series file they should agree with, then with fixed
 * figures for years at the edges of the published and projected ranges. The tables are indexed
 * directly by calendar year, and a year without data holds 0. Published values are kept as they
 * are, apart from the wage index, which is rounded; later years grow by 3 percent a year up to
 * 2102. The fixture loads a fresh set of tables before each of its tests.
 */
#include "calc/socsec/NationalTables.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

using namespace socsec;

namespace {

// One row of the published series file; a missing cell is a year outside
// the published range.
struct SeriesRow
{
    std::optional<double> maxTaxable, wageIndex, wageIndexChange, bendPoint1, bendPoint2;
};

// Maps each year to its row. A file that cannot be opened gives an empty map, which the caller's
// check on 76 rows turns into a failure.
std::map<int, SeriesRow> readSeriesFile()
{
    QFile file(QStringLiteral(AMB_SOURCE_DIR "/resources/data/ssa-national-series.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const auto cell = [](const QStringList& cells, int i) -> std::optional<double> {
        // A short line and a blank cell both mean "not published", kept apart from a real 0 so
        // that the comparison skips them.
        if (i >= cells.size() || cells[i].trimmed().isEmpty())
            return std::nullopt;
        return cells[i].toDouble();
    };
    std::map<int, SeriesRow> rows;
    file.readLine(); // header
    while (!file.atEnd()) {
        const QStringList cells = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(','));
        // Skips blank lines, which would otherwise be stored under year 0.
        if (cells.size() < 2)
            continue;
        rows[cells[0].toInt()] = { cell(cells, 1), cell(cells, 2), cell(cells, 3), cell(cells, 4), cell(cells, 5) };
    }
    return rows;
}

class NationalTablesTest : public ::testing::Test
{
protected:
    // The member initializer has already created the tables by the time SetUp runs, so the pointer
    // is valid here.
    void SetUp() override { loadNationalTables(*tables); }
    std::unique_ptr<NationalTables> tables = std::make_unique<NationalTables>();
};

} // namespace

TEST_F(NationalTablesTest, HoldEveryPublishedYearOfTheSeriesFile)
{
    const auto rows = readSeriesFile();
    ASSERT_EQ(rows.size(), 76u) << "the series file lists 1951 to 2026";
    // Counts the comparisons made, because blank cells are skipped silently and a half-empty file
    // would otherwise pass.
    int checked = 0;
    for (const auto& [year, row] : rows) {
        const auto y = static_cast<std::size_t>(year);
        SCOPED_TRACE(year);
        if (row.maxTaxable) {
            EXPECT_EQ(tables->MaxEarnings[y], *row.maxTaxable);
            ++checked;
        }
        // The wage index is held in whole dollars.
        if (row.wageIndex) {
            EXPECT_EQ(tables->NationalAverage[y], std::round(*row.wageIndex));
            ++checked;
        }
        if (row.wageIndexChange) {
            EXPECT_EQ(tables->AWISeries[y], *row.wageIndexChange);
            ++checked;
        }
        // The two bend points are published as a pair: the second is read whenever the first is
        // present, and the pair counts once.
        if (row.bendPoint1) {
            EXPECT_EQ(tables->Bendpts1_Hist[y], *row.bendPoint1);
            EXPECT_EQ(tables->Bendpts2_Hist[y], *row.bendPoint2);
            ++checked;
        }
    }
    // 75 maxima, 74 wage indexes, 73 changes, 48 bend-point years.
    EXPECT_EQ(checked, 75 + 74 + 73 + 48);
}

TEST_F(NationalTablesTest, TellingRowsAfterLoading)
{
    struct Row
    {
        int year;
        double maxEarnings, nationalAverage, awi, bend1, bend2;
    };
    // The years sit on the edges. Maxima are published to 2025, so 2026 is 176100 × 1.03 = 181383;
    // the wage index ends in 2024, so 2025 is already projected. The change of 4.84 is carried to
    // 2026 and stops there, and 2103 is the first year past the projection.
    const Row rows[] = {
        { 1950, 0, 0, 0, 0, 0 },
        { 1951, 3600, 2799, 0, 0, 0 },
        { 1978, 17700, 10556, 7.94, 0, 0 },
        { 1979, 22900, 11479, 8.75, 180, 1085 },
        { 2009, 106800, 40712, -1.51, 744, 4483 },
        { 2024, 168600, 69847, 4.84, 1174, 7078 },
        { 2025, 176100, 71942, 4.84, 1226, 7391 },
        { 2026, 181383, 74101, 4.84, 1286, 7749 },
        { 2027, 186824, 76324, 0, 0, 0 },
        { 2103, 0, 0, 0, 0, 0 },
        { 2500, 0, 0, 0, 0, 0 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.year);
        const auto y = static_cast<std::size_t>(r.year);
        EXPECT_EQ(tables->MaxEarnings[y], r.maxEarnings);
        EXPECT_EQ(tables->NationalAverage[y], r.nationalAverage);
        EXPECT_EQ(tables->AWISeries[y], r.awi);
        EXPECT_EQ(tables->Bendpts1_Hist[y], r.bend1);
        EXPECT_EQ(tables->Bendpts2_Hist[y], r.bend2);
    }
}

TEST_F(NationalTablesTest, ProjectionRoundsOnlyTheStoredValues)
{
    // 69847 × 1.03² = 74100.68; rounding every step would give 74100.
    EXPECT_EQ(tables->NationalAverage[2026], 74101);
    // A per-step rounding would give 210272.
    EXPECT_EQ(tables->MaxEarnings[2031], 210273);
    // Every projected year up to 2102 holds a whole number that grows.
    for (std::size_t y = 2026; y <= 2102; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(tables->MaxEarnings[y], std::round(tables->MaxEarnings[y]));
        EXPECT_GT(tables->MaxEarnings[y], tables->MaxEarnings[y - 1]);
        EXPECT_GT(tables->NationalAverage[y], tables->NationalAverage[y - 1]);
    }
    for (std::size_t y = 0; y < 1951; ++y) {
        ASSERT_EQ(tables->MaxEarnings[y], 0) << y;
        ASSERT_EQ(tables->NationalAverage[y], 0) << y;
    }
}

TEST_F(NationalTablesTest, BendPointsOnlyForYearsOfEligibility1979To2026)
{
    // Runs through the last index of the table, so a stray bend point far outside the published
    // years is found as well.
    for (std::size_t y = 0; y <= static_cast<std::size_t>(kLastTableYear); ++y) {
        const bool held = y >= 1979 && y <= 2026;
        ASSERT_EQ(tables->Bendpts1_Hist[y] > 0, held) << y;
        ASSERT_EQ(tables->Bendpts2_Hist[y] > 0, held) << y;
    }
}

TEST_F(NationalTablesTest, LoadingAgainStoresTheSameValues)
{
    // Starts from a loaded copy, not an empty one: a loader that built on values already present
    // would grow the projection a second time.
    auto again = std::make_unique<NationalTables>(*tables);
    loadNationalTables(*again);
    EXPECT_EQ(again->MaxEarnings, tables->MaxEarnings);
    EXPECT_EQ(again->NationalAverage, tables->NationalAverage);
    EXPECT_EQ(again->AWISeries, tables->AWISeries);
    EXPECT_EQ(again->Bendpts1_Hist, tables->Bendpts1_Hist);
    EXPECT_EQ(again->Bendpts2_Hist, tables->Bendpts2_Hist);
}

TEST(NationalTableAccess, YearsOutsideTheTableReadAsZero)
{
    auto tables = std::make_unique<NationalTables>();
    loadNationalTables(*tables);
    // A negative year would become a huge index if converted unchecked; atYear answers 0 for it,
    // and for 2501, one past the end.
    EXPECT_EQ(atYear(tables->MaxEarnings, -1), 0);
    EXPECT_EQ(atYear(tables->MaxEarnings, 2501), 0);
    EXPECT_EQ(atYear(tables->MaxEarnings, 2025), 176100);
}
