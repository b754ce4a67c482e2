#pragma once

#include "calc/engine/ProjectionTable.h"
#include "calc/engine/StandardColumns.h"

#include <QString>

#include <array>
#include <cstdint>

// How the worksheet shows the projection table: the texts of its cells, the
// columns its totals row sums and the totals themselves. The worksheet grids
// and the detailed report's spreadsheet both take their figures from here,
// so the two always agree.
namespace calc {

// The years the worksheet shows of a projection table: rows 1 to the count.
// A run fills the rows up to the year in which the younger person reaches the
// end of the illustration (the rest of the table holds 0, without a calendar
// year); the worksheet shows them up to the first in which the client is
// older than that end. A younger spouse's later years are projected but shown
// nowhere, so no tool, report page or graph counts them. 0 for a table
// without the year and age columns or without rows.
std::int64_t shownYears(const ProjectionTable& table, const ColumnDictionary& columns, std::int64_t endAge);

// The worksheet's money mask: a dollar sign and whole dollars grouped by
// thousands ("$1,234,567", "$0", "-$2,500").
inline const QString DollarMask = QStringLiteral("\\$###,###,###0");

// An amount as the money mask shows it (NumberFormat::format with
// DollarMask, without parsing the mask for every cell).
QString dollarText(double amount);
// The plain text of a year, an age or a divisor ("2031", "67", "26.5").
QString plainNumberText(double value);
// A money text over a million shortened to millions ("$2.50M") or billions
// ("$1.23B"), as the reports show totals too wide for their columns; any
// other text as it is.
QString abbreviatedDollars(const QString& text);

// The column the worksheet shows for the household's Social Security and
// pensions: the amount after tax when the client's record has "EnableTaxes"
// 1, the amount before tax for any other value. The spouse's records never
// decide.
Col socialSecurityShown(std::int64_t clientEnableTaxes);
Col pensionShown(std::int64_t clientEnableTaxes);

// The columns the totals row sums, in the order they are summed.
inline constexpr std::size_t TotalsColumnCount = 48;
const std::array<Col, TotalsColumnCount>& totalsColumns();

// Only the retirement income goal is totalled over retired years alone.
inline constexpr bool totalsRetiredYearsOnly(Col col)
{
    return col == Col::rigoal;
}

// The rows of the projection table a total runs over.
struct TotalsRows
{
    std::int64_t firstRow = 1;
    // The last row asked for; rows past the table's last row are never read.
    std::int64_t lastRow = 0;
    // The scan ends at the first row whose client age is above it.
    double endAge = 0;
    std::int64_t age0Column = -1;
    // The spouse's age column; -1 for a single plan.
    std::int64_t age1Column = -1;
    double clientRetAge = 0;
    double spouseRetAge = 0;
};

// The total of one column: the sum of its yearly values, each rounded to
// whole dollars before it is added. With retiredYearsOnly a year counts only
// when the client, and for a couple the spouse as well, has reached the
// retirement age in it.
double columnTotal(const ProjectionTable& table, std::int64_t column, bool retiredYearsOnly, const TotalsRows& rows);

} // namespace calc
