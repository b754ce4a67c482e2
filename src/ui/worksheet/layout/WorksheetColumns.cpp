/*
 * Holds the standard and simple worksheet layouts as constant tables and hands them out through
 * small read-only accessors. One table gives the standard layout's columns, and the build fails
 * unless its rows follow calc::Col. Lists of column keys then feed two further tables, one
 * colouring groups of headings and one hiding or resizing columns to suit the plan. The simple
 * layout has its own column table and a separate colour table, joined by column key through
 * simpleColoursOf. Nothing here changes at run time or applies a table to a grid: the accessors
 * return each table unfiltered, so callers do the testing of plan, spouse and tax conditions.
 */
#include "ui/worksheet/layout/WorksheetColumns.h"

namespace worksheet::layout {

using calc::Col;

namespace {

// clang-format off
constexpr std::array<StandardColumn, calc::StandardColumnKeyCount> kStandard = { {
    { Col::year, "Year", "50" },
    { Col::age0, "Your\nAge", "40" },
    { Col::age1, "Spouse\nAge", "50" },
    { Col::salary0, "Your\nAnnual\nJob\nIncome", "60" },
    { Col::salary1, "Spouse\nAnnual\nJob\nIncome", "60" },
    { Col::salary2, "Total\nAnnual\nJob\nIncome", "60" },
    { Col::salaryTax, "Income\nTax\non\nJob\nIncome", "60" },
    { Col::salaryQualContribs, "Total\nAnnual\nQualified\nContribs", "90" },
    { Col::salary3, "Total\nAnnual\nJob Income\nAfter\nQualified\nContribs\nand\nPayroll Taxes", "90" },
    { Col::tdBalQSOY, "TOTAL QUALIFIED\nTax-Deferred\nBalance\n(start of year)", "90" },
    { Col::tdBalNQSOY, "TOTAL\nNON-QUALIFIED\nTax-Deferred\nBalance\n(start of year)", "115" },
    { Col::tdBalSOY, "TOTAL\nTax-Deferred\nBalance\n(start of year)", "90", 0x008000, 0x008000, 0xFFFFFF },
    { Col::taxBalSOY, "TOTAL\nTaxable\nBalance\n(start of year)", "90", 0x00AA00, 0x00AA00, NoColor },
    { Col::tfBalSOY, "TOTAL\nTax-Free\nBalance\n(start of year)", "90", 0xD7FFD7, 0xD7FFD7, NoColor },
    { Col::totalBalSOY, "TOTAL\nInvestments\n(start of year)", "90", 0xFFFFFF, 0xFFFFFF, NoColor },
    { Col::tdBalA, "Your\nTOTAL\nTax-Deferred\nBalance\n(end of prior year)", "90" },
    { Col::tdBalA_NQ, "Your\nNON-QUALIFIED\nTax-Deferred\nBalance\n(end of prior year)", "115" },
    { Col::tdBalA_Q, "Your\nQUALIFIED\nTax-Deferred\nBalance\n(end of prior year)", "90" },
    { Col::ageMax0, "Your\nAge\nby\nEnd of Year", "90" },
    { Col::uLE0, "Your\nUniform\nLife\nExpectancy", "90" },
    { Col::rmd0, "Your\nRequired\nMinimum\nDistributions", "90" },
    { Col::rmd0_Tax, "Estimated\nIncome \nTax\non\nRequired\nMinimum\nDistributions", "90" },
    { Col::tdBalB, "Spouse\nTOTAL\nTax-Deferred\nBalance\n(end of prior year)", "90" },
    { Col::tdBalB_NQ, "Spouse\nNON-QUALIFIED\nTax-Deferred\nBalance\n(end of prior year)", "115" },
    { Col::tdBalB_Q, "Spouse\nQUALIFIED\nTax-Deferred\nBalance\n(end of prior year)", "90" },
    { Col::ageMax1, "Spouse\nAge\nby\nEnd of Year", "90" },
    { Col::uLE1, "Spouse\nUniform\nLife\nExpectancy", "90" },
    { Col::rmd1, "Spouse\nRequired\nMinimum\nDistributions", "90" },
    { Col::rmd1_Tax, "Estimated\nIncome\nTax\non\nSpouse\nRequired\nMinimum\nDistributions", "90" },
    { Col::tdBalQ0, "Total\nQUALIFIED\nTax-Deferred\nBalance\n(after RMDs and\nTax-Deferred\nSpecial\nExpenses)", "115" },
    { Col::tdBalNQ0, "Total\nNON-QUALIFIED\nTax-Deferred\nBalance \n(after\nTax-Deferred\nSpecial\nExpenses)", "115" },
    { Col::tdBal0, "Total\nTax-Deferred\nBalance\n(after RMDs\nand\nTax-Deferred\nSpecial\nExpenses)", "115", 0x008000, 0x008000, 0xFFFFFF },
    { Col::taxBal0, "Taxable\nBalance\n(add RMDs\nafter\ntaxes)", "90", 0x00AA00, 0x00AA00, NoColor },
    { Col::tfBal0, "Tax-Free\nBalance", "70", 0xD7FFD7, 0xD7FFD7, NoColor },
    { Col::totalBal0, "Total\nInvestments\nAdjusted\n(start of year)", "90", 0xFFFFFF, 0xFFFFFF, NoColor },
    { Col::infusionsGross0, "Gross\nTax-Deferred\nQUALIFIED\nCash\nInfusions", "90" },
    { Col::infusionsGross3, "Gross\nTax-Deferred\nNON-QUALIFIED\nCash\nInfusions", "115" },
    { Col::infusionsGross1, "Gross\nTaxable\nCash\nInfusions", "80" },
    { Col::infusionsGross2, "Gross\nTax-Free\nCash\nInfusions", "90" },
    { Col::infusionsGross4, "Gross\nTotal\nCash\nInfusions", "90" },
    { Col::infusions0, "After-Tax\nTax-Deferred\nQUALIFIED\nCash\nInfusions", "90" },
    { Col::infusions3, "After-Tax\nTax-Deferred\nNON-QUALIFIED\nCash\nInfusions", "115" },
    { Col::infusions1, "After-Tax\nTaxable\nCash\nInfusions", "80" },
    { Col::infusions2, "After-Tax \nTax-Free\nCash\nInfusions", "80" },
    { Col::infusions4, "After-Tax\nTotal\nCash\nInfusions", "90" },
    { Col::infusionsTaxFree, "Tax-Free\nCash\nInfusions", "90" },
    { Col::infusions4_Tax, "Estimated\nTotal\nIncome\nTax\non\nCash\nInfusions", "90" },
    { Col::expenses0, "Tax-Deferred\nSpecial\nExpenses", "90" },
    { Col::expenses1, "Normal\nCascading\nSpecial\nExpenses", "90" },
    { Col::expenses2, "Total\nSpecial\nExpenses", "70" },
    { Col::rigoal, "Retirement\nIncome\nGoal", "70" },
    { Col::rigoal2, "Retirement\nIncome\nGoal\n+\nSpecial\nExpenses", "80", 0x00FFFF, 0x00FFFF, NoColor },
    { Col::tdBalQ1, "QUALIFIED\nTax-Deferred\nBalance\n(Adjusted)", "90" },
    { Col::tdBalNQ1, "NON-QUALIFIED\nTax-Deferred\nBalance\n(Adjusted)", "115" },
    { Col::tdBal1, "Total\nTax-Deferred\nBalance\n(Adjusted)", "90" },
    { Col::taxBal1, "Total\nTaxable\nBalance\n(Adjusted)", "90" },
    { Col::tfBal1, "Total\nTax-Free\nBalance\n(Adjusted)", "90" },
    { Col::totalBal1, "Total\nInvestments\n(Adjusted)", "90" },
    { Col::tdQGrowth, "QUALIFIED\nTax-Deferred\nGrowth", "90" },
    { Col::tdNQGrowth_PreCap, "NON-QUALIFIED\nTax-Deferred\nGrowth\n(Total)", "115" },
    { Col::tdNQGrowth_MaxCap, "NON-QUALIFIED\nTax-Deferred\nMax\nWithdrawal\n%", "115" },
    { Col::tdNQGrowth, "NON-QUALIFIED\nTax-Deferred\nGrowth\n(After Cap)", "115" },
    { Col::tdGrowth, "Total\nTax-Deferred\nGrowth", "90" },
    { Col::taxGrowth, "Taxable\nGrowth\nAfter\nTaxes", "70" },
    { Col::taxBal2_Tax, "Estimated\nTax\non\nTaxable\nGrowth", "90" },
    { Col::tfGrowth, "Tax-Free\nGrowth", "70" },
    { Col::totalGrowth, "Total\nGrowth", "70" },
    { Col::tdQContrib, "QUALIFIED\nTax-Deferred\nContributions\nand\nMatching", "90" },
    { Col::tdNQContrib, "NON-QUALIFIED\nTax-Deferred\nContributions", "120" },
    { Col::tdContrib, "Total\nTax-Deferred\nContributions", "90" },
    { Col::taxContrib, "Taxable\nContributions", "90" },
    { Col::tfContrib, "Tax-Free\nContributions", "90" },
    { Col::totalContrib, "Total\nContributions", "90" },
    { Col::socsec0, "Your\nProjected\nSocial\nSecurity\nValue", "90" },
    { Col::socsec1, "Spouse\nProjected\nSocial\nSecurity\nValue", "90" },
    { Col::socsec2, "Total\nEstimated\nSocial\nSecurity", "90" },
    { Col::Line19, "Social\nSecurity\nTaxable\nBenefits", "90" },
    { Col::socsecSeniorDeduction, "Senior\nDeduction", "90" },
    { Col::Line19b, "Social\nSecurity\nTaxable\nBenefits\nAfter\nDeduction", "90" },
    { Col::socsecTaxPercent, "Estimated\nMaximum\nPercent\nof\nSocial\nSecurity\nThat's\nTaxable", "90" },
    { Col::socsecTax, "Estimated\nPreliminary\nTax\non\nSocial\nSecurity", "90" },
    { Col::socsecFinalTax, "Estimated\nTax\non\nSocial\nSecurity", "90" },
    { Col::socsec3, "Total\nEstimated\nSocial\nSecurity\n(after taxes)", "90", 0x0000FF, 0x0000FF, 0xFFFFFF },
    { Col::pension0, "Your\nProjected\nPension\nValue", "90" },
    { Col::pension1, "Spouse\nProjected\nPension\nValue", "90" },
    { Col::pension2, "Total\nEstimated\nPension", "90" },
    { Col::pension2_Tax, "Estimated\nTax\non\nPension", "90" },
    { Col::pension3, "Total\nEstimated\nPension\nAfter\nTaxes", "90", 0xFFFF00, 0xFFFF00, NoColor },
    { Col::otherincome, "Total\nOther\nIncome\nAfter\nTaxes\n(Job Income\n+\nCash Infusions)", "115", 0xFFFFFF, 0xFFFFFF, NoColor },
    { Col::incNeeded, "Investment\nIncome\nNeeded \nafter\nAdjustments", "90" },
    { Col::incGen, "Investment\nIncome\nGenerated \nafter\nAdjustments", "90" },
    { Col::incGrowth, "Retirement\nIncome\nfrom\nGrowth", "90", 0x00FF00, 0x00FF00, NoColor },
    { Col::incPrinc, "Retirement\nIncome\nfrom\nPrincipal", "90", 0xC0C0C0, 0xC0C0C0, NoColor },
    { Col::tdBalQ2_Tax, "Estimated\nTax\non\nQUALIFIED\nTax-Deferred Withdrawals", "90" },
    { Col::tdBalQ2, "QUALIFIED\nTax-Deferred\nBalance\n(end of year)", "90" },
    { Col::tdBalNQ2_Tax, "Estimated\nTax\non\nNON-QUALIFIED\nTax-Deferred\nWithdrawals", "115" },
    { Col::tdBalNQ2, "NON-QUALIFIED\nTax-Deferred\nBalance\n(end of year)", "115" },
    { Col::tdBal2, "TOTAL\nTax-Deferred\nBalance\n(end of year)", "90", 0x008000, 0x008000, 0xFFFFFF },
    { Col::taxBal2, "TOTAL\nTaxable Balance\n(end of year)", "90", 0x00AA00, 0x00AA00, NoColor },
    { Col::tfBal2, "TOTAL\nTax-Free\nBalance\n(end of year)", "90", 0xD7FFD7, 0xD7FFD7, NoColor },
    { Col::totalBal2, "TOTAL\nInvestments\n(end of year)", "90", 0xFFFFFF, 0xFFFFFF, NoColor },
    { Col::deficit, "Retirement\nIncome\nShortfall", "90", 0xFF0000, 0xFF0000, NoColor },
    { Col::penalty, "10%\nPenalty\non \nEarly\nDistributions \nfrom\nTax-Deferred", "90" },
    { Col::totalTaxes, "Estimated\nTotal\nTaxes", "90" },
} };
// clang-format on

constexpr bool followsKeyOrder()
{
    // Runs at compile time, which works only while kStandard stays constexpr.
    for (std::size_t i = 0; i < kStandard.size(); ++i) {
        // The row's place must equal the numeric value of its key. With the age0 and age1 rows
        // swapped, i = 1 would find age1, whose value is 2, and the check would fail there.
        if (static_cast<std::size_t>(kStandard[i].col) != i)
            return false;
    }
    // Reached only when each key from 0 up to the last has its own row, so gaps and duplicates are
    // ruled out as well as wrong order.
    return true;
}
// A new key in calc::Col needs its row at the same position here. If a row is left out, the array
// is filled up at the end with a zeroed row, whose key is that of year, and this stops the build.
// A row too many already fails as an excess initializer.
static_assert(followsKeyOrder(), "the standard columns must follow the order of calc::Col");

// The heading colour groups.
constexpr Col kTaxDeferred[] = { Col::tdBalSOY, Col::tdBal0, Col::tdBal1, Col::tdBal2 };
// taxBal1, like the other three "Bal1" columns, has no colours in kStandard, so its heading is
// coloured only through its group while its cells keep the defaults.
constexpr Col kTaxable[] = { Col::taxBalSOY, Col::taxBal0, Col::taxBal1, Col::taxBal2 };
constexpr Col kTaxFree[] = { Col::tfBalSOY, Col::tfBal0, Col::tfBal1, Col::tfBal2 };
constexpr Col kTotal[] = { Col::totalBalSOY, Col::totalBal0, Col::totalBal1, Col::totalBal2 };
constexpr Col kClientRMD[]
    = { Col::tdBalA, Col::tdBalA_NQ, Col::tdBalA_Q, Col::ageMax0, Col::uLE0, Col::rmd0, Col::rmd0_Tax };
// Mirrors kClientRMD column for column and gets the same colours. It is a list of its own because
// spouseOnly is set for a whole group, not for a single column.
constexpr Col kSpouseRMD[]
    = { Col::tdBalB, Col::tdBalB_NQ, Col::tdBalB_Q, Col::ageMax1, Col::uLE1, Col::rmd1, Col::rmd1_Tax };
// rigoal has no colours in kStandard and rigoal2 has, so the group is what makes the two headings
// match.
constexpr Col kGoal[] = { Col::rigoal, Col::rigoal2 };
constexpr Col kSocialSecurity[] = { Col::socsec0, Col::socsec1, Col::socsec2 };
// The entries are not in layout order and need not be: a group gives all its headings the same
// colours, and the position of a column comes from kStandard.
constexpr Col kSocialSecurityTax[] = { Col::Line19,
    Col::Line19b,
    Col::socsecTaxPercent,
    Col::socsecTax,
    Col::socsec3,
    Col::socsecSeniorDeduction,
    Col::socsecFinalTax };
constexpr Col kPensions[] = { Col::pension0, Col::pension1, Col::pension2, Col::pension2_Tax, Col::pension3 };
// None of the three has colours in kStandard, so only their headings are tinted.
constexpr Col kExpenses[] = { Col::expenses0, Col::expenses1, Col::expenses2 };
// This and the next three lists hold a single column because a group takes its columns as a span.
constexpr Col kOtherIncome[] = { Col::otherincome };
constexpr Col kGrowth[] = { Col::incGrowth };
constexpr Col kPrincipal[] = { Col::incPrinc };
constexpr Col kShortfall[] = { Col::deficit };

// Each row keeps a view of a list above, not a copy, so the lists must be named arrays that live
// as long as the table; a temporary list would leave the view dangling. No column is in two
// groups, so no group overwrites another's colours. Where kStandard also sets a heading background
// the value here is the same, for example 0x008000 for tdBalSOY, so a change of colour has to be
// made in both places to keep heading and cells alike.
const HeadingGroup kGroups[] = {
    { kTaxDeferred, 0x008000, 0xFFFFFF, false },
    { kTaxable, 0x00AA00, 0x000000, false },
    { kTaxFree, 0xD7FFD7, 0x000000, false },
    { kTotal, 0xFFFFFF, 0x000000, false },
    { kClientRMD, 0xF59300, 0x000000, false },
    { kSpouseRMD, 0xF59300, 0x000000, true },
    { kGoal, 0x00FFFF, 0x000000, false },
    { kSocialSecurity, 0x0000FF, 0xFFFFFF, false },
    { kSocialSecurityTax, 0x0000FF, 0xFFFFFF, false },
    { kPensions, 0xFFFF00, 0x000000, false },
    { kExpenses, 0xFFC0C0, 0x000000, false },
    { kOtherIncome, 0xFFFFFF, 0x000000, false },
    { kGrowth, 0x00FF00, 0x000000, false },
    { kPrincipal, 0xC0C0C0, 0x000000, false },
    { kShortfall, 0xFF0000, 0x000000, false },
};

// The columns the fitting rules name.
constexpr Col kByPerson[] = { Col::socsec0, Col::socsec1, Col::pension0, Col::pension1 };
// Used by two rules with opposite conditions, one giving the width and one hiding, so that a
// change in the tax setting works in both directions.
constexpr Col kSocialSecurityAfterTax[] = { Col::socsec3, Col::socsecTaxPercent };
constexpr Col kPensionAfterTax[] = { Col::pension3 };
// The rule for a working client asks for 90 where kStandard has 60, so the rule's width is the one
// that counts once the rules have been applied.
constexpr Col kClientIncome[] = { Col::salary0 };
// Only couple rules name this column, and the width they ask for is the 60 of kStandard.
constexpr Col kSpouseIncome[] = { Col::salary1 };
// For a single plan the client's retirement alone hides this column. For a couple it is hidden
// through kRetiredCouple instead, which waits for both.
constexpr Col kPayAfterContribs[] = { Col::salary3 };
// Hidden only when neither person works. With the client retired and the spouse working, item 5
// hides salary0, item 6 keeps salary1 at 60, and item 7 does not apply, so the total in salary2
// and the contribution columns stay.
constexpr Col kRetiredCouple[] = {
    Col::salary2, Col::salary3, Col::tdContrib, Col::tdQContrib, Col::tdNQContrib, Col::taxContrib, Col::totalContrib
};

using P = PlanKind;
using W = RuleWhen;
using A = RuleAction;
// A retired spouse's job income is hidden like a retired client's.
const VisibilityRule kRules[] = {
    { 1, P::Couple, W::Always, kByPerson, A::Width90 },
    { 1, P::Single, W::Always, kByPerson, A::Hide },
    { 3, P::Any, W::SocialSecurityTaxed, kSocialSecurityAfterTax, A::Width90 },
    { 3, P::Any, W::SocialSecurityUntaxed, kSocialSecurityAfterTax, A::Hide },
    { 4, P::Any, W::PensionTaxed, kPensionAfterTax, A::Width90 },
    { 4, P::Any, W::PensionUntaxed, kPensionAfterTax, A::Hide },
    { 5, P::Any, W::ClientRetired, kClientIncome, A::Hide },
    { 5, P::Any, W::ClientWorking, kClientIncome, A::Width90 },
    { 6, P::Couple, W::SpouseWorking, kSpouseIncome, A::Width60 },
    { 6, P::Couple, W::SpouseRetired, kSpouseIncome, A::Hide },
    { 6, P::Single, W::ClientRetired, kPayAfterContribs, A::Hide },
    { 7, P::Couple, W::BothRetired, kRetiredCouple, A::Hide },
};

using F = FirstColours;
using N = NetOrGross;
// After the year and ages the columns come in the same order as in DefaultCustomKeys. Headings and
// widths are separate from kStandard's and may differ: age1 is 40 wide here and 50 there. A column
// whose first colours are not None must have a row in kSimpleColours, since its values are looked
// up there. None does not mean uncoloured: expenses2 and totalTaxes still get their heading
// colours in the pass by key.
const SimpleColumn kSimple[] = {
    { Col::year, "Year", "50", F::None },
    { Col::age0, "Your\nAge", "40", F::None },
    { Col::age1, "Spouse Age", "40", F::None },
    { Col::totalBalSOY, "TOTAL\nInvestments\n(start of year)", "90", F::HeadingAndCells },
    { Col::rigoal, "Retirement\nIncome\nGoal", "70", F::HeadingAndCells },
    { Col::incGrowth, "Retirement\nIncome\nfrom\nGrowth", "90", F::HeadingAndCells },
    { Col::incPrinc, "Retirement\nIncome\nfrom\nPrincipal", "90", F::HeadingAndCells },
    { Col::infusions4, "Total\nCash\nInfusions\n(after taxes)", "90", F::HeadingAndCells },
    { Col::expenses2, "Total\nSpecial\nExpenses", "70", F::None },
    { Col::socsec2, "Total\n%1\nEstimated\nSocial\nSecurity", "90", F::HeadingOnly, N::SocialSecurity },
    { Col::pension2, "Total\n%1\nEstimated\nPension", "90", F::HeadingOnly, N::Pension },
    { Col::totalTaxes, "Estimated Total Taxes", "90", F::None },
    { Col::deficit, "Retirement Income Shortfall", "90", F::HeadingOnly },
};

// With cellColoursByKey false, a cell colour can come only from the first pass. incPrinc is marked
// HeadingAndCells in kSimple, so its cells get 0xC0C0C0 there and their text keeps the default.
// deficit is HeadingOnly, so its cells wait for the pass by key, which its true flag allows.
// Change the flag here and the first colours in kSimple together, or a cell colour listed here may
// not be applied.
const SimpleColours kSimpleColours[] = {
    { Col::totalBalSOY, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, true },
    { Col::rigoal, 0x00FFFF, 0x000000, 0x00FFFF, 0x000000, true },
    { Col::socsec2, 0x0000FF, 0xFFFFFF, 0x0000FF, 0xFFFFFF, true },
    { Col::pension2, 0xFFFF00, 0x000000, 0xFFFF00, 0x000000, true },
    { Col::expenses2, 0xFFC0C0, 0x000000, NoColor, NoColor, false },
    { Col::infusions4, 0xFFFFFF, 0x000000, 0xFFFFFF, NoColor, false },
    { Col::incGrowth, 0x00FF00, 0x000000, 0x00FF00, 0x000000, true },
    { Col::incPrinc, 0xC0C0C0, 0x000000, 0xC0C0C0, NoColor, false },
    { Col::totalTaxes, 0xFFC0C0, 0x000000, NoColor, NoColor, false },
    { Col::deficit, 0xFF0000, 0x000000, 0xFF0000, 0x000000, true },
};

} // namespace

// The row of a key can be read by index without a search, because the order is checked at compile
// time: index 2 is age1.
const std::array<StandardColumn, calc::StandardColumnKeyCount>& standardColumns()
{
    return kStandard;
}

// The spouse group is included for every plan, so the caller has to test spouseOnly before
// colouring.
std::span<const HeadingGroup> headingGroups()
{
    return kGroups;
}

// The caller tests both plan and condition for each rule. For a single plan with a retired client,
// item 1 hides all four columns by person, the client's own too, item 5 hides salary0 and item 6
// hides salary3. Some rules only hide, such as those for salary3 and kRetiredCouple, and no other
// rule gives those columns their width back.
std::span<const VisibilityRule> visibilityRules()
{
    return kRules;
}

// age1 is always among the rows, so a caller laying out a single plan has to skip it.
std::span<const SimpleColumn> simpleColumns()
{
    return kSimple;
}

// The order of these rows is that of the pass by key, not the order of the columns on screen.
std::span<const SimpleColours> simpleColours()
{
    return kSimpleColours;
}

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// does not own it.
const SimpleColours* simpleColoursOf(Col col)
{
    // The first match wins. Each column has one row; a second one would never be found here, yet a
    // pass over simpleColours() would still apply it.
    for (const SimpleColours& row : kSimpleColours)
        if (row.col == col)
            return &row;
    // year, age0 and age1 end here, so callers must check for nullptr before reading a colour.
    return nullptr;
}

// Blanks are not trimmed and "%1" is left as it stands, so for socsec2 and pension2 the caller
// still has to put in "Net" or "Gross".
QString headingText(const char* heading)
{
    return QString::fromUtf8(heading);
}

} // namespace worksheet::layout
