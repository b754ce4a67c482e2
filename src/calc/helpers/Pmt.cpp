/*
 * Gives the level payment that builds up to `fv`; a zero rate is split off because the annuity
 * formula would divide by zero.
 */
#include "calc/helpers/Pmt.h"

#include <cmath>

namespace qvGlobalFunctions {

double Pmt(double rate, qint64 nper, double /*pv*/, double fv, double type)
{
    const double periods = static_cast<double>(nper);
    if (rate == 0.0)
        return fv / periods;
    const double endOfPeriod = fv * rate / (std::pow(1.0 + rate, periods) - 1.0);
    return type > 0 ? endOfPeriod / (1.0 + rate) : endOfPeriod;
}

} // namespace qvGlobalFunctions
