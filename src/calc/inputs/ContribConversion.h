#pragma once

#include <cstdint>

// The investments' contributions when the user switches a contribution entry
// mode, and the test whether to offer the contribution assistant.
namespace calc::inputs {

// Re-expresses the "Contrib" of every investment of the tax class (`gInvestments`)
// in the other unit: percent of the owner's job income into dollars
// (inDollars true) or dollars into percent. The spouse's investments use the
// spouse's job income (`QVRec.JobIncome`(1)) when the plan has a spouse; the
// client's and the joint ones the client's. Only contributions above 0 are
// converted (fractions of a dollar or a percent included); with a job income
// of 0 or below they become 0. Results are kept unrounded. Nothing is saved.
void ConvertInvestmentContribs(std::int64_t taxType, bool inDollars);
// True when a conversion of the tax class would set a contribution to 0 for
// want of its owner's job income.
bool investmentContribsNeedPay(std::int64_t taxType);

// True when the main window holds a contribution (client or spouse, in the
// qualified, non-qualified, taxable or tax-free group of `QVRec`), no
// investment holds one, and the plan's setting does not say not to ask.
bool checkShouldShowContribAssistant();

} // namespace calc::inputs
