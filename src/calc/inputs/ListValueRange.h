#pragma once

#include "data/storm/DBObject.h"

#include <QString>

#include <optional>
#include <vector>

// The numbers typed into the rows of the investments, expenses, infusions and
// liabilities windows, as their records keep them. The windows refuse a number
// the program cannot hold (not finite, or beyond what a Currency holds), so a
// record holding one comes from a file written before they did. The totals and
// schedules the projection reads leave such a record out, and the plan's
// loading names it once, so that the rest of the plan is still projected and
// the value can be corrected where it was typed.
namespace calc::inputs {

// Whether every typed number of the record can be held; true for a record of
// any other table.
bool holdsItsNumbers(const Storm::DBObject& record);

// A typed number of a list record that cannot be held, by the captions of the
// window it is typed in.
struct ListValueOutOfRange
{
    QString window; // "Special Expenses"
    QString recordKind; // "special expense"
    QString caption; // the window's column: "Current Annual Estimated Dollar Value"
    QString description; // the record's description
    int row = 0; // the record's row in its window, from 1
    bool projected = false; // whether the projection reads the list
    int others = 0; // how many more numbers of the plan's lists cannot be held
};

// The first in the open plan's lists (investments, expenses, infusions,
// liabilities, each in its order), or none.
std::optional<ListValueOutOfRange> firstListValueOutOfRange();

// A typed number of a list the plan would take with which the projection
// cannot be worked out: its row (from 1) and the record's column.
struct ListCellOutOfRange
{
    int row = 0;
    QString column; // "Contrib"
};

// Whether the open plan's projection can be worked out with the records (a
// window's rows, as Add to Plan would hand them to the plan in place of its
// list of their kind), by the projection's own rule: a run of it, as the main
// window works it out, on the plan with the totals or schedules of the
// records. Otherwise the first row with which the rows above it take the
// projection out of range, and the number of it at fault. None when the
// projection does not read the list, when it is out of range without the rows
// too (the plan's other values are then at fault) or when no main window
// works out the plan. The plan is not changed; a record's start age in the
// past becomes the current age, as the plan's schedules make it.
std::optional<ListCellOutOfRange> listCellOutOfProjection(const std::vector<Storm::DBObjectPtr>& records);

// Why a number is out of range: "the program holds no amount, rate or total
// larger than 922,337,203,685,477".
QString outOfRangeReason();

// "The value of "<caption>" of the <kind> "<description>" (row <n>) is out of
// range", and what becomes of the row until it is corrected.
QString listValueOutOfRangeText(const ListValueOutOfRange& value);

// Tells the first of the open plan's lists through the presenter, once;
// nothing when every number can be held.
void tellListValuesOutOfRange();

} // namespace calc::inputs
