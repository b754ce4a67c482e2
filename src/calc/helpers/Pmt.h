#pragma once

#include <QtGlobal>

namespace qvGlobalFunctions {

// The level payment per period that grows to fv after nper periods at rate
// per period (a fraction): fv × rate / ((1 + rate)^nper − 1), divided by
// (1 + rate) when type > 0 (payments at the start of each period); fv / nper
// when rate is 0. pv is accepted and left out. An nper of 0 gives a
// non-finite result.
double Pmt(double rate, qint64 nper, double pv, double fv, double type);

} // namespace qvGlobalFunctions
