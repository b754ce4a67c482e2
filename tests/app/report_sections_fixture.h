#pragma once

// The detailed report's section flags, all set at once.

#include "data/settings/App.h"

namespace print_testing {

// Every section of the detailed report included (1) or left out (0).
inline void setEverySection(qint64 flag)
{
    App& a = app();
    for (qint64* section : { &a.prtIncludeCover,
             &a.prtIncludeClientNotes,
             &a.prtIncludeAssumptions,
             &a.prtIncludeInvestments,
             &a.prtIncludeInfusions,
             &a.prtIncludeExpenses,
             &a.prtIncludeLiabilities,
             &a.prtIncludeNetWorth,
             &a.prtIncludeIncomeGraph,
             &a.prtIncludeSavingsGraph,
             &a.prtIncludeSpreadsheet,
             &a.prtIncludeRMDs,
             &a.prtIncludeDisclaimers })
        *section = flag;
}

} // namespace print_testing
