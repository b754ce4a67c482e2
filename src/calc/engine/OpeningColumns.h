#pragma once

#include "calc/engine/StandardColumns.h"

namespace calc {

// The household balances a row opens with: each opening column, its
// start-of-year copy and the previous row's closing column that feeds both.
struct OpeningColumn
{
    Col opening;
    Col startOfYear;
    Col closing;
};

inline constexpr OpeningColumn kOpeningColumns[] = {
    { Col::tdBalQ0, Col::tdBalQSOY, Col::tdBalQ2 },
    { Col::tdBalNQ0, Col::tdBalNQSOY, Col::tdBalNQ2 },
    { Col::tdBal0, Col::tdBalSOY, Col::tdBal2 },
    { Col::taxBal0, Col::taxBalSOY, Col::taxBal2 },
    { Col::tfBal0, Col::tfBalSOY, Col::tfBal2 },
    { Col::totalBal0, Col::totalBalSOY, Col::totalBal2 },
};

} // namespace calc
