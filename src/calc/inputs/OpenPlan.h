#pragma once

#include "data/records/PlanRecords.h"
#include "data/records/mainRec.h"

// The open plan's records that the input steps cannot work without. A
// missing one raises NilObjectException, before anything is changed.
namespace calc::inputs {

mainRec& planAggregate();
Setting& planSettings();

} // namespace calc::inputs
