#pragma once

#include "calc/helpers/BlendedReturns.h"

#include <QtGlobal>

// The figures of the aggregate investment summary, worked out from the
// client's and the spouse's slots of the plan aggregate's account groups.
// Nothing is written back: the plan's aggregate and blended returns stay as
// they are.
namespace detail_report {

// A tax class of the household: its balance in whole dollars and its
// balance-weighted returns in percent (0 when the balance is 0).
struct ClassFigures
{
    qint64 BalanceStart = 0;
    double PreReturn = 0.0;
    double RetReturn = 0.0;
};

struct InvestmentSummary
{
    ClassFigures TaxDeferred; // qualified and non-qualified
    ClassFigures Taxable;
    ClassFigures TaxFree;
    // The sum of the three class balances, as the rows show them.
    qint64 totalBalance = 0;
    // The household's blended returns over the four separate groups.
    double retBlendBeforeRet = 0.0;
    double retBlendAfterRet = 0.0;
};

// A stored amount as a whole number: the one conversion every table section
// uses (the fraction is dropped).
qint64 wholeNumber(double value);

// Each class's balance is the sum of its members' whole-number balances; each
// return adds the members' (balance / class balance) x return, client before
// spouse. The blends come from calcBlendedReturns on a copy of the groups.
InvestmentSummary investmentSummary(const qvGlobalFunctions::BlendGroups& groups);

} // namespace detail_report
