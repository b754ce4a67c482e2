#pragma once

// The main window's loaders of the national Social Security tables: each
// fills the module globals of qvGlobalFunctions (MaxEarnings;
// NationalAverage and AWISeries; Bendpts1_Hist and Bendpts2_Hist) from the
// program's published series and projections. Years a loader does not
// fill keep their values.
namespace calc {

void LoadMaxEarningsIndex();
void LoadNationalAverage();
void LoadBendpts();

} // namespace calc
