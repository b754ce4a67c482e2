#pragma once

#include <QString>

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

// One contribution in the other unit: percent of the income into dollars
// (toDollars true) or dollars into percent. With an income of 0 (or below)
// it becomes 0. The one conversion of the entry-mode switch and the
// investments window.
double convertContrib(double contrib, double income, bool toDollars);
// The job income a person's contributions convert with (0 the client, 1 the
// spouse): the plan's, rounded to the nearest dollar.
double contribIncome(int person);

// Puts one contribution typed on the main window into the investments: the
// first enabled investment of the person (0 the client, 1 the spouse) and tax
// class takes it as its "Contrib"; without one, a new investment described
// "<first name>'s <kind> contribution" goes to the front of `gInvestments`.
void AddContribRow(std::int64_t taxType, const QString& kind, std::int64_t person, double amount);

// The assistant's Yes: every contribution above 0 typed on the main window
// (`QVRec`: qualified, non-qualified, taxable, tax-free; the client's, then
// the spouse's in a couple's plan) through AddContribRow.
void addTypedContributions();

// True when the main window holds a contribution (client or spouse, in the
// qualified, non-qualified, taxable or tax-free group of `QVRec`), no
// investment holds one, and the plan's setting does not say not to ask.
bool checkShouldShowContribAssistant();

} // namespace calc::inputs
