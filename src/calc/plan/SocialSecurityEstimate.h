#pragma once

#include "calc/plan/PlanWindow.h"

#include <cstdint>

namespace calc::plan {

// The main window's benefit estimate for one person (0 the client, 1 the
// spouse) over the open plan: reads the plan records, the aggregate record
// and the national tables of qvGlobalFunctions, fills the per-age tables
// ssn0/ssn1 (and ssn2 in the client's call), and while the client's share of
// the estimate is on writes the person's "AnnualStart" and refreshes both
// amount fields. The client's call comes first within a projection.
// Raises NilObjectException when a record it needs is missing.
void Calculate_Social_Security(std::int64_t person, PlanWindow& window);

} // namespace calc::plan
