/*
 * Holds the window's controls as one constant table and derives from it what the construction
 * needs: the decoded form of each row and the order in which the keyboard visits the rows. Rows
 * are linked by name, each giving its parent's name or an empty one for the window itself.
 * Decoding runs once for the whole table, and the results are found again by a row's position in
 * it. The keyboard order builds on those decoded rows, so it depends on rowDesign but never the
 * other way round. Both results are then kept for the life of the program.
 */
#include "ui/worksheet/layout/LayoutTable.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <tuple>
#include <vector>

namespace worksheet::layout {

namespace {

using K = Kind;
using L = Look;
// Stands in the index column of rows whose name is used only once. The exceptions are the axis
// labels lblPanIGXaxis and lblPanSGXaxis, which have five rows each, numbered 0 to 4. When adding
// a row, give it a parent that is itself a row, or an empty parent for the window, because the
// keyboard order is found by following these names. A second row with an existing name needs an
// index of its own, or the two would end up with the same key.
constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kRows[] = {
    // Regions: the input area and its page panel.
    {0, "cnvYellowTab1", NI, K::Canvas, "", 0, 0, 418, 824, 218, 4, "", L::None, "dbuf", "Paint,Open"},
    {1, "PagePanel2", NI, K::PagePanel, "cnvYellowTab1", 0, 8, 427, 809, 201, 0, "", L::None, "panels=4", ""},
    // Client page.
    {2, "tabCanvas0", NI, K::Canvas, "PagePanel2", 1, 8, 427, 809, 201, 0, "", L::None, "dbuf", "Paint"},
    {3, "taxcontribNA", NI, K::TextField, "tabCanvas0", 1, 540, 477, 70, 17, 31, "N/A", L::NotApplicable, "", "MouseDown"},
    {4, "txtTaxContrib", NI, K::dualTextField, "tabCanvas0", 1, 540, 477, 70, 17, 32, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {5, "txtPensionAgeLabel", NI, K::Label, "tabCanvas0", 1, 617, 588, 93, 17, 47, "Start Age", L::FieldLabel, "", ""},
    {6, "txtPensionLabel", NI, K::Label, "tabCanvas0", 1, 617, 571, 115, 17, 46, "Annual Amount", L::FieldLabel, "", ""},
    {7, "Label26", NI, K::Label, "tabCanvas0", 1, 620, 538, 170, 16, 45, "Pension or Defined Benefit", L::Heading, "", ""},
    {8, "Label37", NI, K::Label, "tabCanvas0", 1, 622, 432, 136, 16, 44, "Tax-Free Investments", L::Heading, "", ""},
    {9, "txtTaxFreeBalanceLabel", NI, K::Label, "tabCanvas0", 1, 617, 461, 112, 17, 40, "Current Balance", L::FieldLabel, "", ""},
    {10, "txtTaxFreeContribLabel", NI, K::Label, "tabCanvas0", 1, 617, 478, 114, 19, 41, "Annual Contribution", L::FieldLabel, "", ""},
    {11, "txtTaxFreeRetLabel", NI, K::Label, "tabCanvas0", 1, 617, 496, 116, 17, 42, "Pre-Retire Return", L::FieldLabel, "", ""},
    {12, "txtTaxFreeRetRetLabel", NI, K::Label, "tabCanvas0", 1, 617, 513, 114, 17, 43, "Retirement Return", L::FieldLabel, "", ""},
    {13, "txtSocSecLabel", NI, K::Label, "tabCanvas0", 1, 417, 571, 119, 17, 27, "Annual Amount", L::FieldLabel, "", ""},
    {14, "txtSocSecAgeLabel", NI, K::Label, "tabCanvas0", 1, 417, 588, 103, 17, 28, "Start Age", L::FieldLabel, "", ""},
    {15, "Label27", NI, K::Label, "tabCanvas0", 1, 417, 538, 145, 20, 26, "Social Security Benefit", L::Heading, "", ""},
    {16, "txtJobIncomeLabel", NI, K::Label, "tabCanvas0", 1, 12, 495, 124, 17, 5, "Annual Job Income", L::FieldLabel, "tip=Enter Annual Income from your job including salary, commissions, bonuses, etc.", ""},
    {17, "txtRaiseLabel", NI, K::Label, "tabCanvas0", 1, 12, 512, 124, 17, 6, "Estimated Raises", L::FieldLabel, "", ""},
    {18, "txtRetAgeLabel", NI, K::Label, "tabCanvas0", 1, 12, 477, 124, 17, 4, "Retirement Age", L::FieldLabel, "", ""},
    {19, "txtAgeLabel", NI, K::Label, "tabCanvas0", 1, 12, 459, 124, 17, 3, "Current Age", L::FieldLabel, "", ""},
    {20, "txtTaxContribLabel", NI, K::Label, "tabCanvas0", 1, 416, 480, 117, 13, 21, "Annual Contribution", L::FieldLabel, "", ""},
    {21, "txtTaxRetLabel", NI, K::Label, "tabCanvas0", 1, 416, 496, 120, 17, 22, "Pre-Retire Return", L::FieldLabel, "", ""},
    {22, "Label28", NI, K::Label, "tabCanvas0", 1, 418, 432, 131, 16, 19, "Taxable Investments", L::Heading, "", ""},
    {23, "txtTaxRetRetLabel", NI, K::Label, "tabCanvas0", 1, 416, 513, 117, 17, 23, "Retirement Return", L::FieldLabel, "", ""},
    {24, "Label38", NI, K::Label, "tabCanvas0", 1, 216, 432, 162, 16, 17, "Tax-Deferred Investments", L::Heading, "", ""},
    {25, "lblTabMsg", NI, K::Label, "tabCanvas0", 1, 42, 554, 123, 51, 7, "Enter Your Data on this Tab.", L::TabMessage, "", ""},
    {26, "LabelPersonalInfo", NI, K::Label, "tabCanvas0", 1, 11, 432, 151, 16, 0, "Personal Information", L::Heading, "", ""},
    {27, "txtSocSecStopAgeLabel", NI, K::Label, "tabCanvas0", 1, 417, 604, 111, 13, 29, "Stop Age", L::FieldLabel, "", ""},
    {28, "txtPensionStopAgeLabel", NI, K::Label, "tabCanvas0", 1, 617, 604, 106, 13, 48, "Stop Age", L::FieldLabel, "", ""},
    {29, "ucHorizLine4", NI, K::Separator, "tabCanvas0", 1, 413, 557, 403, 1, 25, "", L::None, "", ""},
    {30, "ucHorizLine3", NI, K::Separator, "tabCanvas0", 1, 413, 536, 403, 1, 24, "", L::None, "", ""},
    {31, "ucHorizLine", NI, K::Separator, "tabCanvas0", 1, 8, 534, 198, 1, 2, "", L::None, "", ""},
    {32, "tfcontribNA", NI, K::TextField, "tabCanvas0", 1, 743, 476, 70, 17, 50, "N/A", L::NotApplicable, "", "MouseDown"},
    {33, "txtPensionAge", NI, K::ageTextField, "tabCanvas0", 1, 743, 585, 70, 17, 56, "65", L::Entry, "max=3", "LostFocus,myMouseDown"},
    {34, "raiseNA", NI, K::TextField, "tabCanvas0", 1, 134, 511, 70, 17, 12, "N/A", L::NotApplicable, "", "MouseDown"},
    {35, "taxretNA", NI, K::TextField, "tabCanvas0", 1, 540, 494, 70, 17, 33, "N/A", L::NotApplicable, "", "MouseDown"},
    {36, "txtPension", NI, K::dolTextField, "tabCanvas0", 1, 743, 568, 70, 17, 55, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {37, "tfretNA", NI, K::TextField, "tabCanvas0", 1, 743, 491, 70, 17, 52, "N/A", L::NotApplicable, "", "MouseDown"},
    {38, "txtSocSec", NI, K::dolTextField, "tabCanvas0", 1, 540, 568, 70, 17, 36, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {39, "txtSocSecAge", NI, K::ageTextField, "tabCanvas0", 1, 540, 585, 70, 17, 37, "65", L::Entry, "max=3", "LostFocus"},
    {40, "txtTaxFreeContrib", NI, K::dualTextField, "tabCanvas0", 1, 743, 476, 70, 17, 51, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {41, "txtTaxFreeBalance", NI, K::dolTextField, "tabCanvas0", 1, 743, 459, 70, 17, 49, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {42, "txtTaxBalance", NI, K::dolTextField, "tabCanvas0", 1, 540, 460, 70, 17, 30, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {43, "txtRetAge", NI, K::ageTextField, "tabCanvas0", 1, 134, 477, 70, 17, 9, "65", L::Entry, "tip=Retirement Age;max=3", "LostFocus,myMouseDown"},
    {44, "txtAge", NI, K::ageTextField, "tabCanvas0", 1, 134, 460, 70, 17, 8, "30", L::Entry, "ro;tip=Current Age;max=3", "myMouseDown,LostFocus"},
    {45, "jobNA", NI, K::TextField, "tabCanvas0", 1, 134, 494, 70, 17, 10, "N/A", L::NotApplicable, "", "MouseDown"},
    {46, "txtJobIncome", NI, K::dolTextField, "tabCanvas0", 1, 134, 494, 70, 17, 11, "50000", L::Entry, "tip=Annual Job Income, Salary or Pay", "LostFocus,myMouseDown"},
    {47, "txtSocSecStopAge", NI, K::ageTextField, "tabCanvas0", 1, 540, 602, 70, 17, 38, "100", L::Entry, "max=3", "LostFocus,myMouseDown"},
    {48, "txtPensionStopAge", NI, K::ageTextField, "tabCanvas0", 1, 743, 602, 70, 17, 57, "100", L::Entry, "max=3;next=txtAge", "LostFocus,myMouseDown"},
    {49, "txtTaxBalanceLabel", NI, K::Label, "tabCanvas0", 1, 416, 461, 120, 17, 20, "Current Balance", L::FieldLabel, "", ""},
    {50, "ucVertical3DLine2", NI, K::Separator, "tabCanvas0", 1, 411, 427, 1, 200, 18, "", L::None, "", ""},
    {51, "ucVertical3DLine3", NI, K::Separator, "tabCanvas0", 1, 613, 427, 1, 200, 39, "", L::None, "", ""},
    {52, "ucHorizontal3DLine1", NI, K::Separator, "tabCanvas0", 1, 8, 453, 806, 1, 1, "", L::None, "", ""},
    {53, "qnqTabStrip1", NI, K::CustomTabPanelTabs, "tabCanvas0", 1, 206, 455, 205, 27, 15, "", L::None, "dbuf", "Open,TabChanged"},
    {54, "ucVertical3DLine1", NI, K::Separator, "tabCanvas0", 1, 205, 427, 1, 200, 14, "", L::None, "", ""},
    // Client tax-deferred sub-panel: the non-qualified page first, then the qualified one.
    {55, "PagePanelTaxDeffered", NI, K::PagePanel, "tabCanvas0", 1, 207, 482, 203, 145, 16, "", L::None, "panels=2", ""},
    {56, "canvNonQual", NI, K::Canvas, "PagePanelTaxDeffered", 2, 207, 482, 202, 145, 0, "", L::None, "dbuf", "Paint"},
    {57, "txtTaxDefNQBalance", NI, K::dolTextField, "canvNonQual", 2, 337, 517, 70, 17, 7, "$0", L::Entry, "", "LostFocus,myMouseDown"},
    {58, "txtTaxDefNQRetRetLabel", NI, K::Label, "canvNonQual", 2, 214, 604, 122, 17, 6, "Retirement Return", L::FieldLabel, "", ""},
    {59, "txtTaxDefNQRetLabel", NI, K::Label, "canvNonQual", 2, 214, 588, 122, 17, 5, "Pre-Retire Return", L::FieldLabel, "", ""},
    {60, "txtTaxDefNQMaxWithdrawalLabel", NI, K::Label, "canvNonQual", 2, 214, 570, 122, 13, 4, "Max Withdrawal %", L::FieldLabel, "", ""},
    {61, "txtTaxDefNQCostBasisLabel", NI, K::Label, "canvNonQual", 2, 214, 554, 105, 17, 3, "Cost Basis", L::FieldLabel, "", ""},
    {62, "txtTaxDefNQContribLabel", NI, K::Label, "canvNonQual", 2, 214, 537, 113, 13, 2, "Annual Contribution", L::FieldLabel, "", ""},
    {63, "txtTaxDefNQBalanceLabel", NI, K::Label, "canvNonQual", 2, 214, 519, 105, 17, 1, "Current Balance", L::FieldLabel, "", ""},
    {64, "tdnqretNA", NI, K::TextField, "canvNonQual", 2, 337, 586, 70, 17, 13, "N/A", L::NotApplicable, "", "MouseDown"},
    {65, "tdnqcontribNA", NI, K::TextField, "canvNonQual", 2, 337, 534, 70, 17, 8, "N/A", L::NotApplicable, "", "MouseDown"},
    {66, "txtTaxDefNQContrib", NI, K::dualTextField, "canvNonQual", 2, 337, 534, 70, 17, 9, "$0", L::Entry, "", "LostFocus,myMouseDown"},
    {67, "txtTaxDefNQCostBasis", NI, K::dolTextField, "canvNonQual", 2, 337, 551, 70, 17, 10, "$0", L::Entry, "", "LostFocus,myMouseDown"},
    {68, "lblNQText", NI, K::Label, "canvNonQual", 2, 217, 485, 182, 30, 0, "Examples: After-Tax Funded Variable Annuities, FIAs, etc.", L::Example, "", ""},
    {69, "txtTaxDefNQMaxWithdrawal", NI, K::perTextField, "canvNonQual", 2, 337, 568, 70, 17, 11, "5%", L::Entry, "", "LostFocus,myMouseDown"},
    {70, "txtTaxDefNQRetRet", NI, K::perTextField, "canvNonQual", 2, 337, 602, 70, 17, 14, "0%", L::Entry, "", "LostFocus,myMouseDown"},
    {71, "txtTaxDefNQRet", NI, K::perTextField, "canvNonQual", 2, 337, 585, 70, 17, 12, "0%", L::Entry, "", "LostFocus,myMouseDown"},
    {72, "canvQual", NI, K::Canvas, "PagePanelTaxDeffered", 1, 207, 482, 203, 145, 0, "", L::None, "dbuf", "Paint"},
    {73, "tdqmatchNA", NI, K::TextField, "canvQual", 1, 337, 551, 70, 17, 9, "N/A", L::NotApplicable, "", "MouseDown"},
    {74, "tdqretNA", NI, K::TextField, "canvQual", 1, 337, 568, 70, 15, 11, "N/A", L::NotApplicable, "", "MouseDown"},
    {75, "txtTaxDefRetRetLabel", NI, K::Label, "canvQual", 1, 214, 588, 116, 17, 5, "Retirement Return", L::FieldLabel, "", ""},
    {76, "txtTaxDefRetLabel", NI, K::Label, "canvQual", 1, 214, 571, 116, 13, 4, "Pre-Retire Return", L::FieldLabel, "", ""},
    {77, "txtMatchLabel", NI, K::Label, "canvQual", 1, 214, 554, 116, 17, 3, "Company Match", L::FieldLabel, "", ""},
    {78, "txtTaxDeferredContribLabel", NI, K::Label, "canvQual", 1, 214, 537, 116, 13, 2, "Annual Contribution", L::FieldLabel, "", ""},
    {79, "txtTaxDeferredBalanceLabel", NI, K::Label, "canvQual", 1, 214, 519, 116, 18, 1, "Current Balance", L::FieldLabel, "", ""},
    {80, "txtTaxDeferredBalance", NI, K::dolTextField, "canvQual", 1, 337, 517, 70, 17, 6, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {81, "tdqcontribNA", NI, K::TextField, "canvQual", 1, 337, 534, 70, 17, 7, "N/A", L::NotApplicable, "", "MouseDown"},
    {82, "lblQText", NI, K::Label, "canvQual", 1, 217, 485, 182, 30, 0, "Examples: 401(k), 403(b), 457, Traditional IRA accounts", L::Example, "", ""},
    {83, "txtTaxDeferredContrib", NI, K::dualTextField, "canvQual", 1, 337, 534, 70, 17, 8, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {84, "txtMatch", NI, K::dualTextField, "canvQual", 1, 337, 551, 70, 17, 10, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {85, "txtTaxDefRetRet", NI, K::perTextField, "canvQual", 1, 337, 585, 70, 17, 13, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {86, "txtTaxDefRet", NI, K::perTextField, "canvQual", 1, 337, 568, 70, 17, 12, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {87, "txtRaise", NI, K::perTextField, "tabCanvas0", 1, 134, 511, 70, 17, 13, "3", L::Entry, "", "LostFocus,myMouseDown"},
    {88, "txtTaxFreeRet", NI, K::perTextField, "tabCanvas0", 1, 743, 493, 70, 17, 53, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {89, "txtTaxRet", NI, K::perTextField, "tabCanvas0", 1, 540, 494, 70, 17, 34, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {90, "txtTaxRetRet", NI, K::perTextField, "tabCanvas0", 1, 540, 511, 70, 17, 35, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {91, "txtTaxFreeRetRet", NI, K::perTextField, "tabCanvas0", 1, 743, 510, 70, 17, 54, "0", L::Entry, "", "LostFocus,myMouseDown"},
    // Spouse page.
    {92, "tabCanvas01", NI, K::Canvas, "PagePanel2", 2, 8, 427, 809, 201, 0, "", L::None, "dbuf", "Paint"},
    {93, "taxcontribNA1", NI, K::TextField, "tabCanvas01", 2, 540, 477, 70, 17, 31, "N/A", L::NotApplicable, "", "MouseDown"},
    {94, "txtTaxContrib1", NI, K::dualTextField, "tabCanvas01", 2, 540, 477, 70, 17, 32, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {95, "txtPensionAge1Label", NI, K::Label, "tabCanvas01", 2, 617, 588, 120, 17, 47, "Start Age", L::FieldLabel, "", ""},
    {96, "txtPension1Label", NI, K::Label, "tabCanvas01", 2, 617, 571, 120, 17, 46, "Annual Amount", L::FieldLabel, "", ""},
    {97, "Label32", NI, K::Label, "tabCanvas01", 2, 620, 538, 170, 16, 45, "Pension or Defined Benefit", L::Heading, "", ""},
    {98, "Label25", NI, K::Label, "tabCanvas01", 2, 622, 432, 136, 16, 44, "Tax-Free Investments", L::Heading, "", ""},
    {99, "txtTaxFreeBalance1Label", NI, K::Label, "tabCanvas01", 2, 617, 461, 120, 17, 40, "Current Balance", L::FieldLabel, "", ""},
    {100, "txtTaxFreeContrib1Label", NI, K::Label, "tabCanvas01", 2, 617, 478, 120, 19, 41, "Annual Contribution", L::FieldLabel, "", ""},
    {101, "txtTaxFreeRet1Label", NI, K::Label, "tabCanvas01", 2, 617, 496, 120, 17, 42, "Pre-Retire Return", L::FieldLabel, "", ""},
    {102, "txtTaxFreeRetRet1Label", NI, K::Label, "tabCanvas01", 2, 617, 513, 120, 17, 43, "Retirement Return", L::FieldLabel, "", ""},
    {103, "txtSocSec1Label", NI, K::Label, "tabCanvas01", 2, 417, 571, 120, 17, 27, "Annual Amount", L::FieldLabel, "", ""},
    {104, "txtSocSecAge1Label", NI, K::Label, "tabCanvas01", 2, 417, 588, 120, 17, 28, "Start Age", L::FieldLabel, "", ""},
    {105, "Label33", NI, K::Label, "tabCanvas01", 2, 417, 538, 145, 20, 26, "Social Security Benefit", L::Heading, "", ""},
    {106, "txtJobIncome1Label", NI, K::Label, "tabCanvas01", 2, 12, 495, 124, 17, 4, "Annual Job Income", L::FieldLabel, "tip=Enter Annual Income from your job including salary, commissions, bonuses, etc.", ""},
    {107, "txtRaise1Label", NI, K::Label, "tabCanvas01", 2, 12, 512, 124, 17, 5, "Estimated Raises", L::FieldLabel, "", ""},
    {108, "txtRetAge1Label", NI, K::Label, "tabCanvas01", 2, 12, 477, 124, 17, 3, "Retirement Age", L::FieldLabel, "", ""},
    {109, "txtAge1Label", NI, K::Label, "tabCanvas01", 2, 12, 459, 124, 17, 2, "Current Age", L::FieldLabel, "", ""},
    {110, "txtTaxContrib1Label", NI, K::Label, "tabCanvas01", 2, 416, 480, 120, 13, 23, "Annual Contribution", L::FieldLabel, "", ""},
    {111, "txtTaxRet1Label", NI, K::Label, "tabCanvas01", 2, 416, 496, 120, 17, 24, "Pre-Retire Return", L::FieldLabel, "", ""},
    {112, "Label3", NI, K::Label, "tabCanvas01", 2, 418, 432, 131, 16, 21, "Taxable Investments", L::Heading, "", ""},
    {113, "txtTaxRetRet1Label", NI, K::Label, "tabCanvas01", 2, 416, 513, 120, 17, 25, "Retirement Return", L::FieldLabel, "", ""},
    {114, "Label4", NI, K::Label, "tabCanvas01", 2, 216, 432, 162, 16, 17, "Tax-Deferred Investments", L::Heading, "", ""},
    {115, "lblTabMsg1", NI, K::Label, "tabCanvas01", 2, 42, 554, 123, 51, 7, "Enter Spouse Data on this Tab.", L::TabMessage, "", ""},
    {116, "Label34", NI, K::Label, "tabCanvas01", 2, 11, 432, 151, 20, 0, "Spouse Information", L::Heading, "", ""},
    {117, "txtSocSecStopAge1Label", NI, K::Label, "tabCanvas01", 2, 417, 604, 120, 13, 29, "Stop Age", L::FieldLabel, "", ""},
    {118, "txtPensionStopAge1Label", NI, K::Label, "tabCanvas01", 2, 617, 604, 120, 13, 48, "Stop Age", L::FieldLabel, "", ""},
    {119, "SpouseHLineSS2", NI, K::Separator, "tabCanvas01", 2, 408, 557, 409, 1, 20, "", L::None, "", ""},
    {120, "SpouseHLineSS1", NI, K::Separator, "tabCanvas01", 2, 410, 536, 407, 1, 19, "", L::None, "", ""},
    {121, "HLineAge", NI, K::Separator, "tabCanvas01", 2, 10, 535, 198, 1, 6, "", L::None, "", ""},
    {122, "tfcontribNA1", NI, K::TextField, "tabCanvas01", 2, 743, 476, 70, 17, 50, "N/A", L::NotApplicable, "", "MouseDown"},
    {123, "ucVertical3DLine5", NI, K::Separator, "tabCanvas01", 2, 411, 427, 1, 200, 18, "", L::None, "", ""},
    {124, "txtPensionAge1", NI, K::ageTextField, "tabCanvas01", 2, 743, 585, 70, 17, 56, "65", L::Entry, "max=3", "LostFocus,myMouseDown"},
    {125, "raiseNA1", NI, K::TextField, "tabCanvas01", 2, 134, 511, 70, 17, 12, "N/A", L::NotApplicable, "", "MouseDown"},
    {126, "taxretNA1", NI, K::TextField, "tabCanvas01", 2, 540, 494, 70, 17, 33, "N/A", L::NotApplicable, "", "MouseDown"},
    {127, "txtPension1", NI, K::dolTextField, "tabCanvas01", 2, 743, 568, 70, 17, 55, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {128, "tfretNA1", NI, K::TextField, "tabCanvas01", 2, 743, 491, 70, 17, 52, "N/A", L::NotApplicable, "", "MouseDown"},
    {129, "txtSocSec1", NI, K::dolTextField, "tabCanvas01", 2, 540, 568, 70, 17, 36, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {130, "txtSocSecAge1", NI, K::ageTextField, "tabCanvas01", 2, 540, 585, 70, 17, 37, "65", L::Entry, "max=3", "LostFocus"},
    {131, "txtTaxFreeBalance1", NI, K::dolTextField, "tabCanvas01", 2, 743, 459, 70, 17, 49, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {132, "txtTaxBalance1", NI, K::dolTextField, "tabCanvas01", 2, 540, 460, 70, 17, 30, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {133, "txtRetAge1", NI, K::ageTextField, "tabCanvas01", 2, 134, 477, 70, 17, 9, "65", L::Entry, "max=3", "LostFocus,myMouseDown"},
    {134, "txtAge1", NI, K::ageTextField, "tabCanvas01", 2, 134, 460, 70, 17, 8, "30", L::Entry, "max=3", "myMouseDown,LostFocus"},
    {135, "jobNA1", NI, K::TextField, "tabCanvas01", 2, 134, 494, 70, 17, 10, "N/A", L::NotApplicable, "", "MouseDown"},
    {136, "txtSocSecStopAge1", NI, K::ageTextField, "tabCanvas01", 2, 540, 602, 70, 17, 38, "100", L::Entry, "max=3", "LostFocus,myMouseDown"},
    {137, "txtPensionStopAge1", NI, K::ageTextField, "tabCanvas01", 2, 743, 602, 70, 17, 57, "100", L::Entry, "max=3;next=txtAge1", "LostFocus,myMouseDown"},
    {138, "txtTaxBalance1Label", NI, K::Label, "tabCanvas01", 2, 416, 461, 120, 17, 22, "Current Balance", L::FieldLabel, "", ""},
    {139, "ucVertical3DLine6", NI, K::Separator, "tabCanvas01", 2, 612, 427, 1, 200, 39, "", L::None, "", ""},
    {140, "ucVertical3DLine4", NI, K::Separator, "tabCanvas01", 2, 205, 427, 1, 200, 14, "", L::None, "", ""},
    {141, "ucHorizontal3DLine11", NI, K::Separator, "tabCanvas01", 2, 8, 453, 804, 1, 1, "", L::None, "", ""},
    {142, "qnqTabStrip2", NI, K::CustomTabPanelTabs, "tabCanvas01", 2, 206, 455, 205, 27, 15, "", L::None, "dbuf", "Open,TabChanged"},
    {143, "txtTaxFreeContrib1", NI, K::dualTextField, "tabCanvas01", 2, 743, 476, 70, 17, 51, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {144, "txtJobIncome1", NI, K::dolTextField, "tabCanvas01", 2, 134, 494, 70, 17, 11, "50000", L::Entry, "", "LostFocus,myMouseDown"},
    // Spouse tax-deferred sub-panel: the qualified page first.
    {145, "PagePanelTaxDeffered1", NI, K::PagePanel, "tabCanvas01", 2, 207, 482, 202, 145, 16, "", L::None, "panels=2", ""},
    {146, "canvQual1", NI, K::Canvas, "PagePanelTaxDeffered1", 1, 207, 482, 202, 145, 0, "", L::None, "dbuf", "Paint"},
    {147, "lblQText1", NI, K::Label, "canvQual1", 1, 217, 485, 182, 30, 0, "Examples: 401(k), 403(b), 457, Traditional IRA accounts", L::Example, "", ""},
    {148, "txtTaxDeferredContrib1Label", NI, K::Label, "canvQual1", 1, 214, 537, 116, 13, 2, "Annual Contribution", L::FieldLabel, "", ""},
    {149, "txtTaxDeferredBalance1", NI, K::dolTextField, "canvQual1", 1, 337, 517, 70, 17, 6, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {150, "txtMatch1Label", NI, K::Label, "canvQual1", 1, 214, 554, 116, 17, 3, "Company Match", L::FieldLabel, "", ""},
    {151, "txtTaxDefRetRet1Label", NI, K::Label, "canvQual1", 1, 214, 588, 116, 17, 5, "Retirement Return", L::FieldLabel, "", ""},
    {152, "txtTaxDefRet1Label", NI, K::Label, "canvQual1", 1, 214, 571, 116, 13, 4, "Pre-Retire Return", L::FieldLabel, "", ""},
    {153, "txtTaxDeferredBalance1Label", NI, K::Label, "canvQual1", 1, 214, 519, 116, 17, 1, "Current Balance", L::FieldLabel, "", ""},
    {154, "tdqretNA1", NI, K::TextField, "canvQual1", 1, 337, 568, 70, 17, 9, "N/A", L::NotApplicable, "", "MouseDown"},
    {155, "txtTaxDeferredContrib1", NI, K::dualTextField, "canvQual1", 1, 337, 534, 70, 17, 7, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {156, "txtMatch1", NI, K::dualTextField, "canvQual1", 1, 337, 551, 70, 17, 8, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {157, "txtTaxDefRetRet1", NI, K::perTextField, "canvQual1", 1, 337, 585, 70, 17, 11, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {158, "txtTaxDefRet1", NI, K::perTextField, "canvQual1", 1, 337, 568, 70, 17, 10, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {159, "canvNonQual1", NI, K::Canvas, "PagePanelTaxDeffered1", 2, 208, 482, 202, 145, 0, "", L::None, "dbuf", "Paint"},
    {160, "tdqcontribNA1", NI, K::TextField, "canvQual1", 1, 337, 534, 70, 17, 10, "N/A", L::NotApplicable, "", "MouseDown"},
    {161, "tdqmatchNA1", NI, K::TextField, "canvQual1", 1, 337, 551, 70, 17, 12, "N/A", L::NotApplicable, "", "MouseDown"},
    {162, "tdnqcontribNA1", NI, K::TextField, "canvNonQual1", 2, 338, 534, 70, 17, 8, "N/A", L::NotApplicable, "", "MouseDown"},
    {163, "txtTaxDefNQBalance1Label", NI, K::Label, "canvNonQual1", 2, 215, 519, 105, 17, 1, "Current Balance", L::FieldLabel, "", ""},
    {164, "txtTaxDefNQContrib1Label", NI, K::Label, "canvNonQual1", 2, 215, 537, 113, 13, 2, "Annual Contribution", L::FieldLabel, "", ""},
    {165, "txtTaxDefNQCostBasis1Label", NI, K::Label, "canvNonQual1", 2, 215, 554, 105, 17, 3, "Cost Basis", L::FieldLabel, "", ""},
    {166, "txtTaxDefNQRet1Label", NI, K::Label, "canvNonQual1", 2, 215, 588, 122, 17, 5, "Pre-Retire Return", L::FieldLabel, "", ""},
    {167, "txtTaxDefNQRetRet1Label", NI, K::Label, "canvNonQual1", 2, 215, 604, 122, 17, 6, "Retirement Return", L::FieldLabel, "", ""},
    {168, "txtTaxDefNQCostBasis1", NI, K::dolTextField, "canvNonQual1", 2, 338, 551, 70, 17, 11, "$0", L::Entry, "", "LostFocus,myMouseDown"},
    {169, "txtTaxDefNQBalance1", NI, K::dolTextField, "canvNonQual1", 2, 338, 517, 70, 17, 7, "$0", L::Entry, "", "LostFocus,myMouseDown"},
    {170, "txtTaxDefNQMaxWithdrawal1Label", NI, K::Label, "canvNonQual1", 2, 215, 570, 122, 13, 4, "Max Withdrawal %", L::FieldLabel, "", ""},
    {171, "tdnqretNA1", NI, K::TextField, "canvNonQual1", 2, 338, 585, 70, 17, 14, "N/A", L::NotApplicable, "", "MouseDown"},
    {172, "txtTaxDefNQContrib1", NI, K::dualTextField, "canvNonQual1", 2, 338, 534, 70, 17, 9, "$0", L::Entry, "", "LostFocus,myMouseDown"},
    {173, "lblNQText11", NI, K::Label, "canvNonQual1", 2, 218, 485, 182, 30, 0, "Examples: After-Tax Funded Variable Annuities, FIAs, etc.", L::Example, "", ""},
    {174, "txtTaxDefNQRetRet1", NI, K::perTextField, "canvNonQual1", 2, 338, 602, 70, 17, 16, "0%", L::Entry, "", "LostFocus,myMouseDown"},
    {175, "txtTaxDefNQMaxWithdrawal1", NI, K::perTextField, "canvNonQual1", 2, 338, 568, 70, 17, 13, "5%", L::Entry, "", "LostFocus,myMouseDown"},
    {176, "txtTaxDefNQRet1", NI, K::perTextField, "canvNonQual1", 2, 338, 585, 70, 17, 15, "0%", L::Entry, "", "LostFocus,myMouseDown"},
    {177, "txtRaise1", NI, K::perTextField, "tabCanvas01", 2, 134, 511, 70, 17, 13, "3", L::Entry, "", "LostFocus,myMouseDown"},
    {178, "txtTaxFreeRetRet1", NI, K::perTextField, "tabCanvas01", 2, 743, 510, 70, 17, 54, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {179, "txtTaxRet1", NI, K::perTextField, "tabCanvas01", 2, 540, 494, 70, 17, 34, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {180, "txtTaxRetRet1", NI, K::perTextField, "tabCanvas01", 2, 540, 511, 70, 17, 35, "0", L::Entry, "", "LostFocus,myMouseDown"},
    {181, "txtTaxFreeRet1", NI, K::perTextField, "tabCanvas01", 2, 743, 493, 70, 17, 53, "0", L::Entry, "", "LostFocus,myMouseDown"},
    // Other assumptions page.
    {182, "pnlOther", NI, K::Canvas, "PagePanel2", 3, 8, 427, 809, 201, 0, "", L::None, "dbuf", "Paint"},
    {183, "txtEndIllustrationAge", NI, K::ageTextField, "pnlOther", 3, 179, 555, 81, 19, 8, "100", L::Entry, "max=3", "LostFocus,myMouseDown"},
    {184, "txtRetIncome", NI, K::dolTextField, "pnlOther", 3, 179, 464, 81, 21, 6, "35000", L::Entry, "", "LostFocus,myMouseDown"},
    {185, "ucHorizontal3DLine3", NI, K::Separator, "pnlOther", 3, 9, 452, 806, 1, 0, "", L::None, "", ""},
    {186, "txtEndIllustrationAgeLabel", NI, K::Label, "pnlOther", 3, 16, 555, 158, 17, 3, "End Illustration at Age", L::OtherCaption, "", ""},
    {187, "Label13", NI, K::Label, "pnlOther", 3, 24, 431, 223, 21, 4, "General Retirement Information", L::Heading, "", ""},
    {188, "txtRetIncomeLabel", NI, K::Label, "pnlOther", 3, 18, 466, 156, 17, 1, "Retirement Income Goal", L::OtherCaption, "", ""},
    {189, "txtInflationLabel", NI, K::Label, "pnlOther", 3, 16, 510, 158, 17, 2, "Annual Inflation Rate", L::OtherCaption, "", ""},
    {190, "Label35", NI, K::Label, "pnlOther", 3, 328, 431, 158, 21, 13, "Taxes Before Retirement", L::Heading, "", ""},
    {191, "txtEffTaxRateLabel", NI, K::Label, "pnlOther", 3, 280, 555, 171, 17, 12, "Total Effective Tax Rate", L::OtherCaption, "", ""},
    {192, "txtStateTaxRateLabel", NI, K::Label, "pnlOther", 3, 280, 510, 171, 17, 11, "State/Local Tax Rate", L::OtherCaption, "", ""},
    {193, "txtFedTaxRateLabel", NI, K::Label, "pnlOther", 3, 280, 465, 171, 17, 10, "Federal Marginal Tax Rate", L::OtherCaption, "", ""},
    {194, "txtEffTaxRateRetLabel", NI, K::Label, "pnlOther", 3, 544, 555, 170, 17, 21, "Total Effective Tax Rate", L::OtherCaption, "", ""},
    {195, "txtStateTaxRateRetLabel", NI, K::Label, "pnlOther", 3, 544, 510, 170, 17, 20, "State/Local Tax Rate", L::OtherCaption, "", ""},
    {196, "txtFedTaxRateRetLabel", NI, K::Label, "pnlOther", 3, 544, 464, 170, 17, 19, "Federal Marginal Tax Rate", L::OtherCaption, "", ""},
    {197, "Label36", NI, K::Label, "pnlOther", 3, 592, 431, 158, 21, 22, "Taxes During Retirement", L::Heading, "", ""},
    {198, "cboFedTaxRate", NI, K::ComboBox, "pnlOther", 3, 455, 464, 73, 21, 14, "", L::Combo, "hidden", ""},
    {199, "cboFedTaxRateRet", NI, K::ComboBox, "pnlOther", 3, 719, 463, 73, 21, 23, "", L::Combo, "hidden", ""},
    {200, "ucVertical3DLine7", NI, K::Separator, "pnlOther", 3, 267, 427, 1, 201, 9, "", L::None, "", ""},
    {201, "ucVertical3DLine8", NI, K::Separator, "pnlOther", 3, 536, 427, 1, 201, 18, "", L::None, "", ""},
    {202, "labGoal", NI, K::Label, "pnlOther", 3, 28, 481, 136, 15, 5, "(After Taxes in Today's Dollars)", L::GoalNote, "", ""},
    {203, "txtFedTaxRate", NI, K::perTextField, "pnlOther", 3, 456, 464, 73, 21, 15, "25", L::Entry, "", "LostFocus,myMouseDown,ValidateNewValue"},
    {204, "txtFedTaxRateRet", NI, K::perTextField, "pnlOther", 3, 720, 464, 73, 21, 24, "25", L::Entry, "", "LostFocus,ValidateNewValue,myMouseDown"},
    {205, "txtInflation", NI, K::perTextField, "pnlOther", 3, 179, 508, 81, 19, 7, "3", L::Entry, "", "LostFocus,myMouseDown"},
    {206, "txtEffTaxRate", NI, K::perTextField, "pnlOther", 3, 456, 555, 71, 19, 17, "29", L::Entry, "", "LostFocus,myMouseDown,TextChange,ValidateNewValue"},
    {207, "txtStateTaxRate", NI, K::perTextField, "pnlOther", 3, 456, 508, 71, 19, 16, "5", L::Entry, "", "LostFocus,myMouseDown,ValidateNewValue"},
    {208, "txtEffTaxRateRet", NI, K::perTextField, "pnlOther", 3, 720, 555, 71, 19, 26, "29", L::Entry, "", "LostFocus,TextChange,myMouseDown,ValidateNewValue"},
    {209, "txtStateTaxRateRet", NI, K::perTextField, "pnlOther", 3, 720, 508, 71, 19, 25, "5", L::Entry, "", "LostFocus,ValidateNewValue,myMouseDown"},
    // Notes page.
    {210, "Canvas1", NI, K::Canvas, "PagePanel2", 4, 8, 427, 809, 201, 0, "", L::None, "dbuf", ""},
    {211, "lblNoteModifiedOn", NI, K::Label, "Canvas1", 4, 547, 600, 270, 20, 5, "", L::NoteDate, "align=3", ""},
    {212, "lblNoteCreatedOn", NI, K::Label, "Canvas1", 4, 220, 600, 270, 20, 4, "", L::NoteDate, "", ""},
    {213, "taNotes", NI, K::TextArea, "Canvas1", 4, 217, 434, 596, 168, 3, "", L::NotesText, "max=1024", "TextChange,GotFocus,LostFocus"},
    {214, "lblNotes", NI, K::Label, "taNotes", 4, 275, 489, 479, 55, 0, "Enter Notes Here", L::NotesHint, "hidden", "MouseDown"},
    {215, "pbDeleteNote", NI, K::BevelButton, "Canvas1", 4, 112, 601, 96, 18, 2, "Delete Note", L::NotesButton, "disabled", "Action"},
    {216, "pbNewNote", NI, K::BevelButton, "Canvas1", 4, 16, 601, 96, 18, 1, "New Note", L::NotesButton, "", "Action"},
    {217, "dvNotesList", NI, K::DataView, "Canvas1", 4, 16, 434, 192, 168, 0, "", L::NotesList, "back=#FFFFFFFF", "Edit,Open,Change,Resizing,Resized,CellTextPaint"},
    // Display area.
    {218, "PagePanel1", NI, K::PagePanel, "", 0, 0, 1, 671, 388, 2, "", L::None, "panels=3", ""},
    // Income graph page.
    {219, "canvIGraph", NI, K::Canvas, "PagePanel1", 2, 0, 1, 670, 389, 0, "", L::None, "dbuf", "Paint"},
    {220, "iGraph", NI, K::Canvas, "canvIGraph", 2, 81, 37, 587, 315, 7, "", L::None, "dbuf", "Open,Paint,Activate,MouseMove,MouseDown,DoubleClick,KeyDown"},
    {221, "Panel3D31", NI, K::Canvas, "canvIGraph", 2, 80, 0, 103, 38, 6, "", L::None, "dbuf", "Paint"},
    {222, "lblRetGoalBox", NI, K::Label, "Panel3D31", 2, 88, 2, 91, 14, 0, "Goal + Expenses", L::BoxCaption, "tip=Retirement Income Goal/Need after inflation + any Special Expenses you entered.", ""},
    {223, "panGoalInc", NI, K::roTextFieldCanvas, "Panel3D31", 2, 87, 17, 91, 18, 1, "", L::BoxValue, "back=#80FFFF;fore=#000000;tip=Retirement Income Goal/Need after inflation + any Special Expenses you entered.", ""},
    {224, "Panel3D19", NI, K::Canvas, "canvIGraph", 2, 182, 0, 103, 38, 10, "", L::None, "dbuf", "Paint"},
    {225, "lblDeficitInc", NI, K::Label, "Panel3D19", 2, 188, 2, 92, 14, 0, "Income Shortfall", L::BoxCaption, "", ""},
    {226, "panDeficitInc", NI, K::roTextFieldCanvas, "Panel3D19", 2, 187, 17, 93, 18, 1, "", L::BoxValue, "back=#FF0000;fore=#000000", ""},
    {227, "Panel3D30", NI, K::Canvas, "canvIGraph", 2, 284, 0, 98, 38, 12, "", L::None, "dbuf", "Paint"},
    {228, "lblIncInc", NI, K::Label, "Panel3D30", 2, 290, 2, 87, 14, 0, "From Growth", L::BoxCaption, "", ""},
    {229, "panIncInc", NI, K::roTextFieldCanvas, "Panel3D30", 2, 290, 17, 87, 18, 1, "", L::BoxValue, "back=#00FF00;fore=#000000", ""},
    {230, "Panel3D2", NI, K::Canvas, "canvIGraph", 2, 478, 0, 98, 38, 17, "", L::None, "dbuf", "Paint"},
    {231, "lblPenInc", NI, K::Label, "Panel3D2", 2, 482, 2, 87, 14, 0, "Pension", L::BoxCaption, "", ""},
    {232, "panPenInc", NI, K::roTextFieldCanvas, "Panel3D2", 2, 482, 17, 87, 18, 1, "", L::BoxValue, "back=#FFFF00;fore=#000000", ""},
    {233, "panSSN", NI, K::Canvas, "canvIGraph", 2, 575, 0, 94, 38, 19, "", L::None, "dbuf", "Paint"},
    {234, "lblSSN", NI, K::Label, "panSSN", 2, 583, 2, 81, 14, 0, "Social Security", L::BoxCaption, "", ""},
    {235, "panSSN_Value", NI, K::roTextFieldCanvas, "panSSN", 2, 581, 17, 85, 18, 1, "", L::BoxValue, "back=#0000FF;fore=#FFFFFF", ""},
    {236, "picIncomeReader", NI, K::Canvas, "canvIGraph", 2, 381, 0, 98, 38, 15, "", L::None, "dbuf", "Paint"},
    {237, "lblOtherInc", NI, K::Label, "picIncomeReader", 2, 387, 2, 87, 14, 0, "Other Income", L::BoxCaption, "tip=Includes Job Income if one spouse retired and one working + any Cash Infusions.", ""},
    {238, "panOtherIncome", NI, K::roTextFieldCanvas, "picIncomeReader", 2, 387, 17, 87, 18, 1, "", L::BoxValue, "back=#FFFFFF;fore=#000000;tip=Includes Job Income if one spouse retired and one working + any Cash Infusions.", ""},
    {239, "FullScreenButton2", NI, K::FullScreenButton, "canvIGraph", 2, 650, 370, 18, 18, 21, "", L::None, "dbuf", "Open,DidEnterFullscreen,DidExitFullscreen,WillEnterFullscreen,WillExitFullscreen"},
    {240, "ScrollBar2", NI, K::ScrollBar, "canvIGraph", 2, 81, 352, 586, 15, 8, "", L::None, "hidden", "ValueChanged"},
    {241, "FSNavContainer2", NI, K::FSNavContainer, "canvIGraph", 2, 615, 370, 36, 18, 20, "", L::None, "hidden", "NavLeft,NavRight"},
    {242, "ScaleContainer2", NI, K::ScaleContainer, "canvIGraph", 2, 0, 308, 80, 80, 4, "", L::None, "back=#000080", "Action"},
    {243, "lblYear", NI, K::roTextFieldCanvas, "canvIGraph", 2, 158, 367, 63, 20, 9, "YEAR:", L::ReadoutCaption, "", ""},
    {244, "lblYear1", NI, K::roTextFieldCanvas, "canvIGraph", 2, 301, 367, 45, 20, 13, "AGE:", L::ReadoutCaption, "", ""},
    {245, "lblSpouseAge", NI, K::roTextFieldCanvas, "canvIGraph", 2, 410, 367, 115, 20, 16, "SPOUSE AGE:", L::ReadoutCaption, "", ""},
    {246, "lblPanIGXaxis", 1, K::lblPanIGXaxis, "canvIGraph", 2, 0, 262, 76, 23, 3, "$100,000", L::Axis, "dbuf", ""},
    {247, "lblPanIGXaxis", 2, K::lblPanIGXaxis, "canvIGraph", 2, 2, 182, 74, 23, 2, "$100,000", L::Axis, "", ""},
    {248, "lblPanIGXaxis", 3, K::lblPanIGXaxis, "canvIGraph", 2, 2, 102, 74, 23, 1, "$100,000", L::Axis, "", ""},
    {249, "lblPanIGXaxis", 4, K::lblPanIGXaxis, "canvIGraph", 2, 2, 28, 74, 23, 0, "$100,000", L::Axis, "", ""},
    {250, "panYearInc", NI, K::roTextFieldCanvas, "canvIGraph", 2, 225, 367, 50, 20, 11, "2021", L::ReadoutValue, "", ""},
    {251, "panAgeInc", NI, K::roTextFieldCanvas, "canvIGraph", 2, 351, 367, 50, 20, 14, "65", L::ReadoutValue, "", ""},
    {252, "panSpouseAgeInc", NI, K::roTextFieldCanvas, "canvIGraph", 2, 530, 367, 50, 20, 18, "65", L::ReadoutValue, "", ""},
    {253, "lblPanIGXaxis", 0, K::lblPanIGXaxis, "canvIGraph", 2, 46, 340, 30, 23, 5, "$0", L::Axis, "", ""},
    // Savings graph page.
    {254, "canvSGraph", NI, K::Canvas, "PagePanel1", 3, 0, 1, 670, 389, 0, "", L::None, "dbuf", "Paint"},
    {255, "sGraph", NI, K::Canvas, "canvSGraph", 3, 81, 37, 587, 315, 7, "", L::None, "dbuf", "Paint,Open,MouseMove,MouseDown,DoubleClick,KeyDown"},
    {256, "cnvTaxFree", NI, K::Canvas, "canvSGraph", 3, 377, 0, 148, 38, 13, "", L::None, "dbuf", "Paint"},
    {257, "lblTaxFree", NI, K::Label, "cnvTaxFree", 3, 390, 2, 123, 14, 0, "Tax-Free Balance", L::BoxCaption, "", ""},
    {258, "panTaxFree", NI, K::roTextFieldCanvas, "cnvTaxFree", 3, 390, 17, 123, 18, 1, "", L::BoxValueBold, "back=#D7FFD7;fore=#000000", ""},
    {259, "cnvTotal", NI, K::Canvas, "canvSGraph", 3, 523, 0, 147, 38, 15, "", L::None, "dbuf", "Paint"},
    {260, "panTotalInvestments", NI, K::roTextFieldCanvas, "cnvTotal", 3, 531, 17, 131, 18, 1, "", L::BoxValueBold, "back=#FFFFFF;fore=#000000", ""},
    {261, "lblTotal", NI, K::Label, "cnvTotal", 3, 531, 2, 131, 14, 0, "Total Investments", L::BoxCaption, "", ""},
    {262, "cnvTaxable", NI, K::Canvas, "canvSGraph", 3, 230, 0, 148, 38, 10, "", L::None, "dbuf", "Paint"},
    {263, "lblTaxFree1", NI, K::Label, "cnvTaxable", 3, 243, 2, 123, 14, 0, "Taxable Balance", L::BoxCaption, "", ""},
    {264, "panTaxable", NI, K::roTextFieldCanvas, "cnvTaxable", 3, 243, 16, 123, 18, 1, "", L::BoxValueBold, "back=#00AA00;fore=#FFFFFF", ""},
    {265, "cnvTaxDeferred", NI, K::Canvas, "canvSGraph", 3, 80, 0, 151, 38, 6, "", L::None, "dbuf", "Paint"},
    {266, "panTaxDeferred", NI, K::roTextFieldCanvas, "cnvTaxDeferred", 3, 92, 17, 123, 18, 1, "", L::BoxValueBold, "back=#008000;fore=#FFFFFF", ""},
    {267, "lblTaxDeferred", NI, K::Label, "cnvTaxDeferred", 3, 92, 2, 123, 14, 0, "Tax-Deferred Balance", L::BoxCaption, "", ""},
    {268, "FullScreenButton3", NI, K::FullScreenButton, "canvSGraph", 3, 650, 370, 18, 18, 18, "", L::None, "dbuf", "Open,DidEnterFullscreen,DidExitFullscreen,WillEnterFullscreen,WillExitFullscreen"},
    {269, "FSNavContainer3", NI, K::FSNavContainer, "canvSGraph", 3, 615, 370, 36, 18, 17, "", L::None, "hidden", "NavLeft,NavRight"},
    {270, "ScaleContainer1", NI, K::ScaleContainer, "canvSGraph", 3, 0, 308, 80, 80, 1, "", L::None, "back=#000080", "Action"},
    {271, "lblYearBalance", NI, K::roTextFieldCanvas, "canvSGraph", 3, 158, 367, 63, 20, 8, "YEAR:", L::ReadoutCaption, "", ""},
    {272, "panSpouseAgeBalance", NI, K::roTextFieldCanvas, "canvSGraph", 3, 530, 367, 50, 20, 16, "65", L::ReadoutValue, "", ""},
    {273, "lblSpouseAgeBalance", NI, K::roTextFieldCanvas, "canvSGraph", 3, 410, 367, 115, 20, 14, "SPOUSE AGE:", L::ReadoutCaption, "", ""},
    {274, "panAgeGr", NI, K::roTextFieldCanvas, "canvSGraph", 3, 351, 367, 50, 20, 12, "65", L::ReadoutValue, "", ""},
    {275, "lblBalanceAGE", NI, K::roTextFieldCanvas, "canvSGraph", 3, 301, 367, 45, 20, 11, "AGE:", L::ReadoutCaption, "", ""},
    {276, "lblPanSGXaxis", 1, K::lblPanSGXaxis, "canvSGraph", 3, 6, 262, 70, 23, 4, "500", L::Axis, "dbuf", ""},
    {277, "lblPanSGXaxis", 2, K::lblPanSGXaxis, "canvSGraph", 3, 6, 182, 70, 23, 3, "500", L::Axis, "", ""},
    {278, "lblPanSGXaxis", 3, K::lblPanSGXaxis, "canvSGraph", 3, 6, 102, 70, 23, 2, "$1,500", L::Axis, "", ""},
    {279, "lblPanSGXaxis", 4, K::lblPanSGXaxis, "canvSGraph", 3, 3, 28, 73, 23, 0, "$1,500,000", L::Axis, "", ""},
    {280, "panYearBalance", NI, K::roTextFieldCanvas, "canvSGraph", 3, 225, 367, 50, 20, 9, "2021", L::ReadoutValue, "", ""},
    {281, "lblPanSGXaxis", 0, K::lblPanSGXaxis, "canvSGraph", 3, 46, 340, 30, 23, 5, "$0", L::Axis, "", ""},
    {282, "ScrollBar1", NI, K::ScrollBar, "PagePanel1", 3, 81, 352, 586, 15, 1, "", L::None, "hidden", "ValueChanged"},
    // Spreadsheet page.
    {283, "canvGrid", NI, K::Canvas, "PagePanel1", 1, 11, 12, 650, 357, 0, "", L::None, "dbuf", "Paint,Open"},
    {284, "sGrid2", NI, K::StyleGrid, "canvGrid", 1, 273, 90, 302, 169, 1, "", L::None, "back=#FFFFFFFF", "Edit,Open,Resized,Resizing,EditPasteHandler,PaintScrollingLayer,KeyDown,CellKeyDown"},
    {285, "sGrid1", NI, K::StyleGrid, "canvGrid", 1, 47, 41, 434, 264, 0, "", L::None, "back=#FFFFFFFF", "Edit,Open,Resizing,Resized,EditPasteHandler,PaintScrollingLayer,KeyDown,CellKeyDown"},
    {286, "GridZoomControl2", NI, K::ZoomControl, "PagePanel1", 1, 572, 370, 80, 18, 2, "", L::None, "back=#000080", "ZoomChange"},
    {287, "FSNavContainer1", NI, K::FSNavContainer, "PagePanel1", 1, 537, 370, 36, 18, 1, "", L::None, "hidden;back=#000080", "NavLeft,NavRight"},
    {288, "FullScreenButton1", NI, K::FullScreenButton, "PagePanel1", 1, 650, 370, 18, 18, 3, "", L::None, "dbuf", "Open,DidEnterFullscreen,DidExitFullscreen,WillEnterFullscreen,WillExitFullscreen"},
    // Command column and the controls outside the visible area.
    {289, "cmdSavings", NI, K::CustomButton, "", 0, 676, 1, 145, 46, 5, "Savings Graph", L::Command, "dbuf;icon=i2020savngsgraph;backdrop=i2020bgmetal", "Action,Paint"},
    {290, "cmdIncome", NI, K::CustomButton, "", 0, 676, 49, 145, 46, 6, "Retirement Income Graph", L::Command, "dbuf;icon=i2020incomegraph;backdrop=i2020bgmetal", "Action,Paint"},
    {291, "cmdSpread", NI, K::CustomButton, "", 0, 676, 97, 145, 46, 7, "Spreadsheet", L::Command, "dbuf;icon=i2020spreadsheet;backdrop=i2020bgmetal", "Action,Paint"},
    {292, "cmdInvest", NI, K::CustomButton, "", 0, 676, 145, 145, 46, 8, "Assets & Investments", L::Command, "dbuf;icon=i2020investments;backdrop=i2020bgmetal", "Action"},
    {293, "cmdCash", NI, K::CustomButton, "", 0, 676, 193, 145, 46, 9, "Cash Infusions", L::Command, "dbuf;icon=i2020infusions", "Action"},
    {294, "cmdExpenses", NI, K::CustomButton, "", 0, 676, 241, 145, 46, 10, "Special Expenses", L::Command, "dbuf;icon=i2020expenses", "Action"},
    {295, "cmdHelp", NI, K::CustomButton, "", 0, 676, 337, 145, 46, 12, "Help", L::Command, "dbuf;icon=i2020help", "Action"},
    {296, "tTabStrip", NI, K::CustomTabPanelTabs, "", 0, 0, 390, 824, 29, 3, "", L::None, "dbuf", "Open,TabChanged"},
    {297, "sgDebug", NI, K::Label, "", 0, 755, -89, 320, 20, 13, "savings graph debug text", L::DebugLabel, "hidden", ""},
    {298, "printPictureBox2", NI, K::Canvas, "", 0, 0, -57, 25, 25, 1, "", L::None, "hidden;dbuf", ""},
    {299, "FSNavButtonLeft", NI, K::FSNavButton, "", 0, -50, 95, 35, 200, 0, "", L::None, "hidden;left", "Action"},
    {300, "FSNavButtonRight", NI, K::FSNavButton, "", 0, 847, 95, 35, 200, 14, "", L::None, "hidden", "Action"},
    {301, "cmdLiabilities", NI, K::CustomButton, "", 0, 676, 289, 145, 46, 11, "Liabilities", L::Command, "dbuf;icon=i2020Liabilities", "Action"},
};
// clang-format on

constexpr std::array<const char*, KindCount> kKindNames = {
    "Label",
    "perTextField",
    "Canvas",
    "roTextFieldCanvas",
    "TextField",
    "dolTextField",
    "Separator",
    "ageTextField",
    "dualTextField",
    "CustomButton",
    "frmWorksheet2011.lblPanIGXaxis",
    "frmWorksheet2011.lblPanSGXaxis",
    "PagePanel",
    "FSNavContainer.FSNavContainer",
    "FullScreenButton",
    "CustomTabPanelTabs",
    "ScaleContainer.ScaleContainer",
    "FSNavButton",
    "DataView_StyleGrid_Bridge.StyleGrid",
    "ComboBox",
    "BevelButton",
    "ScrollBar",
    "ZoomControl_frmWorksheet",
    "TextArea",
    "piDogDataView.DataView",
};

} // namespace

// The enumerator's number is used directly as a position in kKindNames, so the names must stand in
// the same order as the enumerators of Kind. Number 0 gives "Label" and number 2 gives "Canvas".
// Inserting a kind in the middle of the enumeration without inserting its name at the same place
// would shift the name of every later kind.
QString kindName(Kind kind)
{
    // The index is not checked, so the kind must be one of the enumerators the array covers. The
    // array's length comes from KindCount: a surplus name does not compile, but a forgotten one
    // compiles and leaves a null pointer at the end, for which fromLatin1 returns a null string.
    return QString::fromLatin1(kKindNames[static_cast<std::size_t>(kind)]);
}

// Gives a view of the table itself, in table order, without copying. The rows are constants with
// static lifetime, so pointers and references to them can be kept. Pass these very rows on to
// rowDesign, not copies, since it recognises a table row by its address. Table order is not the
// keyboard order; for that, use keyboardOrder.
std::span<const ControlRow> controlTable()
{
    return kRows;
}

// Starts from what the row's extras text says and then lets the look add to it. The look can only
// switch flags on, so nothing written in the extras text can make a NotApplicable row start
// visible, enabled or editable. Use this rather than parseExtras alone, or those rows lose their
// three flags.
Extras rowExtras(const ControlRow& row)
{
    Extras extras = parseExtras(row.extras);
    // The table leaves the extras text of these rows empty, so the flags come from here alone.
    // Most such rows share their place with an entry field: jobNA and txtJobIncome both have 134,
    // 494, 70, 17. Without the hidden flag, both would be marked as showing at that one spot from
    // the start.
    if (row.look == Look::NotApplicable) {
        extras.hidden = true;
        extras.disabled = true;
        extras.readOnly = true;
    }
    return extras;
}

// Combines the row's name with its comma-separated events into handler names. The index is not
// passed on, so rows that share a name also share their handler names, and a handler for such rows
// cannot tell from its name which index it serves.
QStringList eventNames(const ControlRow& row)
{
    return ui::layout::eventNames(row.name, row.events);
}

// The answer depends on the events text alone, so two rows with the same events get the same
// answer whatever their kind, look or name. Editing the events column of a row can therefore
// change more than its list of handlers.
bool bindsEditMenu(const ControlRow& row)
{
    return ui::layout::bindsEditMenu(row.events);
}

namespace {

// Turns the plain character data of one row into Qt strings, flags and lists, so that later users
// need not parse it again. It reads nothing but the row it is given. It must not call rowDesign,
// because it runs while that function's static list is being built, and entering the same
// initialisation again is undefined behaviour.
RowDesign readRow(const ControlRow& row)
{
    RowDesign design;
    design.name = QString::fromLatin1(row.name);
    // The key tells rows with the same name apart. The axis label with index 3 becomes
    // "lblPanIGXaxis#3", while txtAge, which has no index, keeps "txtAge" as its key. Index 0 is
    // written out like any other, giving "lblPanIGXaxis#0". Parents are looked up by name and not
    // by key, so a row that is to have children should have a name of its own.
    design.key = row.index == NoIndex ? design.name : design.name + QLatin1Char('#') + QString::number(row.index);
    design.parent = QString::fromLatin1(row.parent);
    // The text is what the user reads, so it is decoded as UTF-8, unlike the names, which are
    // plain ASCII identifiers. Read as Latin-1, an accented letter stored in two bytes would show
    // up as two wrong characters.
    design.text = QString::fromUtf8(row.text);
    // Goes through rowExtras and not straight to the parser, so that the flags a NotApplicable
    // look adds are part of the stored design.
    design.extras = rowExtras(row);
    design.handlers = eventNames(row);
    // Recovers the bare event from each handler name by keeping what follows the last underscore,
    // so a handler ending in "_LostFocus" gives "LostFocus". The last one counts because a
    // control's name may hold an underscore itself, as panSSN_Value does. Without any underscore,
    // lastIndexOf returns -1, the start becomes 0 and the whole name is kept. An event name must
    // not contain an underscore, or its front part would be cut off. The two lists stay in step,
    // entry for entry.
    for (const QString& handler : design.handlers)
        design.events << handler.mid(handler.lastIndexOf(QLatin1Char('_')) + 1);
    return design;
}

} // namespace

// Has two paths. A row inside the table gets a reference to its stored design, which stays valid
// and unchanged for the rest of the program. For a row from elsewhere, including a copy of a table
// row, the design is built on the spot in a buffer that the next such call reuses. Callers that
// want to keep a reference should therefore pass the table's own row.
const RowDesign& rowDesign(const ControlRow& row)
{
    // Made on first use; the initialisation of a function's static is safe
    // for threads that ask at the same time.
    static const std::vector<RowDesign> designs = [] {
        std::vector<RowDesign> all;
        // The final size is known, so the vector allocates once and the designs, with their
        // strings and lists, are not moved while it fills.
        all.reserve(std::size(kRows));
        // Each design must land at the same position as its row, because the lookup below uses the
        // row's offset as the index. cnvYellowTab1 is at 0 in both, PagePanel2 at 1. Leaving out
        // or reordering rows here would hand out the designs of other controls.
        for (const ControlRow& r : kRows)
            all.push_back(readRow(r));
        return all;
    }();
    // The row may lie outside the table, and comparing pointers into unrelated objects with the
    // plain operators has no specified result. std::less guarantees a consistent total order for
    // pointers, so the range test below is reliable. The range is half open: the first row passes
    // the test, and the address just past the last row does not. Only after that test is the
    // subtraction that yields the index allowed.
    const std::less<const ControlRow*> before;
    if (!before(&row, std::begin(kRows)) && before(&row, std::end(kRows)))
        return designs[static_cast<std::size_t>(&row - std::begin(kRows))];
    // A row from elsewhere is read each time it is asked for.
    thread_local RowDesign other;
    // This overwrites the design that the previous outside row left in this thread. Two references
    // obtained for two different outside rows are therefore the same object, and both show the
    // later row. Copy the design if it is needed beyond the next call. Each thread has its own
    // buffer, so calls on other threads do not disturb it.
    other = readRow(row);
    return other;
}

// Lists the rows depth first: each row comes directly before everything inside it, and siblings
// follow page and then tab index. Rows are not filtered, so labels, separators and hidden controls
// are in the list too, and a caller that wants only focusable controls has to choose them itself.
// A row whose chain of parents does not lead back to the window is missing from the result. The
// span and the rows it points to last as long as the program.
std::span<const ControlRow* const> keyboardOrder()
{
    // Built on the first call and reused afterwards. Building it calls rowDesign, which may in
    // turn build its own list first. That nesting is sound because the other list never asks for
    // the keyboard order, and it has to stay that way, or the two initialisations would wait on
    // each other.
    static const std::vector<const ControlRow*> order = [] {
        // Groups the rows under the name of their parent. A row can appear in the table before its
        // siblings or far away from them, as cnvYellowTab1 and cmdSavings do, and still ends up in
        // the same group.
        QHash<QString, std::vector<const ControlRow*>> children;
        // The loop variable has to be a reference, since its address is stored: with a copy, the
        // pointers would dangle as soon as the loop moved on. The address is also what lets
        // rowDesign find the stored design. Rows join their group in table order, which matters
        // for ties in the sort below.
        for (const ControlRow& row : kRows)
            children[rowDesign(row).parent].push_back(&row);
        // The reference makes the sort work on the stored lists and not on copies. The hash yields
        // its groups in no fixed order, which does no harm because each group is sorted by itself.
        for (auto& rows : children) {
            // The sort must be stable because tab indexes are not unique. Under canvQual1,
            // txtTaxDefRet1 and tdqcontribNA1 both have page 1 and tab index 10. The stable sort
            // leaves them as they stand in the table, txtTaxDefRet1 first, whereas an ordinary
            // sort could place them either way. For such rows, then, moving a line in the table
            // changes the keyboard order.
            std::stable_sort(rows.begin(), rows.end(), [](const ControlRow* a, const ControlRow* b) {
                // The page is compared first, so that everything on one page comes before the
                // next. Under PagePanel1, FullScreenButton1 has page 1 and tab index 3, and
                // canvIGraph has page 2 and tab index 0. Comparing tab indexes alone would put the
                // graph page in between the controls of the spreadsheet page. The same rule puts
                // canvQual, page 1, before canvNonQual, page 2, although the table lists
                // canvNonQual first.
                return std::tie(a->page, a->tabIndex) < std::tie(b->page, b->tabIndex);
            });
        }
        std::vector<const ControlRow*> visits;
        // Holds the parent names whose children have already been listed, not the rows already
        // listed. The difference matters for names used more than once: the five rows named
        // lblPanIGXaxis all enter the result, but children under that name would be added only for
        // the first of them. Without this set, such children would be listed again for each row
        // that shares the name.
        QSet<QString> visited;
        // The type is spelled out as std::function because the function calls itself, and a plain
        // lambda declared with auto cannot be named inside its own body. It captures the local
        // variables by reference, so it must not outlive this initialiser; it is used only here.
        // The recursion goes as deep as the nesting of the controls, which is a handful of levels.
        const std::function<void(const QString&)> visit = [&](const QString& parent) {
            // The name is marked before the children are walked, not after. If a row ever named
            // itself or one of its own descendants as parent, the check below would then find the
            // name already marked and stop, where otherwise the recursion would not end.
            visited.insert(parent);
            // value() returns a copy of the group, and the loop keeps that copy alive until it
            // ends, however deep the calls inside go. For a name without children it returns an
            // empty list and adds nothing to the hash, so a leaf control such as txtAge needs no
            // special case.
            for (const ControlRow* row : children.value(parent)) {
                // Adding the row before descending puts a container ahead of its contents. Within
                // PagePanel1, the sequence starts canvGrid, sGrid1, sGrid2 and only then goes on
                // to FSNavContainer1, the next sibling of canvGrid.
                visits.push_back(row);
                // The reference stays good during the recursion because the row is one of the
                // table's own, so its design sits in the finished list and not in the reused
                // buffer.
                const QString& name = rowDesign(*row).name;
                if (!visited.contains(name))
                    visit(name);
            }
        };
        // The walk starts from the window, which has no row of its own. Top-level rows have an
        // empty parent text, and Qt treats a null string and an empty one as equal, with the same
        // hash, so QString() finds their group. By tab index, this group starts with
        // FSNavButtonLeft at 0, printPictureBox2 at 1 and PagePanel1 at 2. The contents of
        // PagePanel1 follow next, before tTabStrip at 3 and cnvYellowTab1 at 4.
        visit(QString());
        // Only the list of pointers is kept. The groups and the set of names are dropped here,
        // which is possible because the pointers lead into the constant table and not into the
        // hash.
        return visits;
    }();
    // The vector is constant from here on, so the view handed out cannot be invalidated by a later
    // call, and several callers can read it at the same time.
    return order;
}

} // namespace worksheet::layout
