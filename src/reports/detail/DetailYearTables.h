#pragma once

#include "platform/report/Items.h"
#include "reports/ReportSnapshot.h"

#include <QString>

#include <vector>

// What the detailed report's two year tables (the year-by-year spreadsheet and
// the minimum distributions) share: cells of the snapshot's projection, the
// grey bar of a shaded line, the retirement divider test and the room rule.
namespace detail_tables {

// The cell of the projection row under the key. NilObjectException without a
// projection, KeyNotFoundException for a key the columns lack,
// OutOfBoundsException for a row outside the table.
double projectionCell(const ReportSnapshot& snapshot, qint64 row, const QString& key);
double projectionCell(const ReportSnapshot& snapshot, qint64 row, calc::Col col);

// The years the worksheet showed of the snapshot's projection, rows 1 to the
// count (calc::shownYears); 0 without a projection.
qint64 shownYears(const ReportSnapshot& snapshot);

// The client's age in the row, its fraction dropped.
qint64 clientAge(const ReportSnapshot& snapshot, qint64 row);

// Whether retirement begins in the row: the client reaches the retirement age
// in it or, in a couple's plan, the spouse does.
bool retirementBeginsIn(const ReportSnapshot& snapshot, qint64 row, qint64 age);

// The grey bar under a shaded line (RGB 225, 225, 225 filled and framed).
BKS_Shorts::ItemPtr shadingBar(double width, double height);

// The width at the index; OutOfBoundsException past the array's end.
double widthAt(const std::vector<double>& widths, std::size_t index);

// Whether an item `height` points high placed at `top` still ends at or above
// the usable bottom.
inline bool hasRoom(qint64 top, qint64 height, qint64 usableBottom)
{
    return top + height <= usableBottom;
}

} // namespace detail_tables
