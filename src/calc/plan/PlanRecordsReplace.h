#pragma once

#include "data/storm/DBObject.h"

#include <memory>
#include <vector>

// The editor windows' save: one table's records of the open plan replaced in
// one unit of work.
namespace calc::plan {

// Replaces the open plan's rows of the records' table (those whose "PlanID"
// is the "ID" of `gPlan`; another plan's rows stay) by the given new records,
// each given the plan's ID, in one transaction. Nothing is shown: a failure
// (no connected database, no plan, a refused statement, record or commit)
// rolls the transaction back, puts the record cache back as it was and
// raises RuntimeException saying why. The end of the program passes on.
void replacePlanRows(const QString& table, const std::vector<Storm::DBObjectPtr>& records);

// replacePlanRows, then the list takes the new records: only after the commit,
// in one step, so that no reader ever sees it emptied or half filled.
template <class T>
void replacePlanRecords(std::vector<std::shared_ptr<T>>& list, std::vector<std::shared_ptr<T>> records)
{
    std::vector<Storm::DBObjectPtr> rows(records.begin(), records.end());
    replacePlanRows(QString::fromLatin1(T::ClassName), rows);
    list.swap(records);
}

} // namespace calc::plan
