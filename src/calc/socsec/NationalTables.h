#pragma once

#include <array>
#include <cstdint>

// The national Social Security tables the benefit estimate reads: the yearly
// maximum of taxable earnings, the national average wage index and its yearly
// change, and the two bend points of the benefit formula. Each table is
// indexed by the calendar year itself (0 to 2500); 0.0 means "no value".
namespace socsec {

inline constexpr int kLastTableYear = 2500;
using YearTable = std::array<double, kLastTableYear + 1>;

// The element of `year`, or 0 for a year outside the table.
double atYear(const YearTable& table, std::int64_t year);

// The five tables in one place. At about 100 KB it belongs on the heap or in
// static storage, not on the stack.
struct NationalTables
{
    YearTable MaxEarnings {};
    YearTable NationalAverage {};
    YearTable AWISeries {};
    YearTable Bendpts1_Hist {};
    YearTable Bendpts2_Hist {};
};

// Read-only view of the five tables wherever they are kept.
struct NationalTablesView
{
    const YearTable& MaxEarnings;
    const YearTable& NationalAverage;
    const YearTable& AWISeries;
    const YearTable& Bendpts1_Hist;
    const YearTable& Bendpts2_Hist;

    static NationalTablesView of(const NationalTables& tables)
    {
        return {
            tables.MaxEarnings, tables.NationalAverage, tables.AWISeries, tables.Bendpts1_Hist, tables.Bendpts2_Hist
        };
    }
};

// Years the loaders fill by projection.
inline constexpr int kLastProjectedYear = 2102;
// Yearly growth of the projected maxima and wage indexes.
inline constexpr double kProjectedGrowth = 1 + 3.0 / 100;

// Fills MaxEarnings: the published maxima 1951 to 2025, then 2026 to 2102
// projected at 3 % a year. Other elements are left as they are.
void LoadMaxEarningsIndex(YearTable& MaxEarnings);
// Fills NationalAverage (published 1951 to 2024 in whole dollars, then
// projected at 3 % a year up to 2102) and AWISeries (0 for 1951, the published
// changes 1952 to 2024, and the 2024 change repeated for 2025 and 2026).
void LoadNationalAverage(YearTable& NationalAverage, YearTable& AWISeries);
// Fills both bend-point tables with the published values 1979 to 2026.
void LoadBendpts(YearTable& Bendpts1_Hist, YearTable& Bendpts2_Hist);

// The three loaders in their order.
void loadNationalTables(NationalTables& tables);

} // namespace socsec
