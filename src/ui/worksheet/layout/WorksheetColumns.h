#pragma once

#include "calc/engine/StandardColumns.h"
#include "platform/grid/GridTypes.h"

#include <array>
#include <span>

// The worksheet grids' column layouts as data: the standard layout's columns
// with their headings, widths and the colours they get when added, the
// heading colour groups and the rules that fit the standard layout to the
// plan, and the simple layout. Headings hold their lines joined by "\n" (the
// platform's end of line); blanks inside or at the end of a line belong to it.
namespace worksheet::layout {

using piDogDataView::Color;
using piDogDataView::NoColor;

// One column of the standard layout, in layout order. A colour of NoColor is
// left as the column defaults make it.
struct StandardColumn
{
    calc::Col col;
    const char* heading;
    const char* width;
    Color bgColor = NoColor;
    Color headingBGColor = NoColor;
    Color textColor = NoColor;
};

// The 104 columns, in the order of calc::Col; whether a column belongs to the
// spouse is the key list's (calc::standardColumnKeys).
const std::array<StandardColumn, calc::StandardColumnKeyCount>& standardColumns();

// The one column that leaves the standard list with a format and centred text.
inline constexpr calc::Col PercentColumn = calc::Col::socsecTaxPercent;
inline const QString PercentColumnFormat = QStringLiteral("-#.0%");

// A group of standard columns whose headings share their colours.
struct HeadingGroup
{
    std::span<const calc::Col> cols;
    Color background;
    Color text;
    bool spouseOnly; // coloured only when the plan has a spouse
};

// The fifteen groups in the order they are coloured (54 headings).
std::span<const HeadingGroup> headingGroups();

// The rules that fit the standard layout to the plan, applied in order.
enum class PlanKind
{
    Any,
    Couple,
    Single,
};
enum class RuleWhen
{
    Always,
    SocialSecurityTaxed,
    SocialSecurityUntaxed,
    PensionTaxed,
    PensionUntaxed,
    ClientRetired,
    ClientWorking,
    SpouseRetired,
    SpouseWorking,
    BothRetired,
};
enum class RuleAction
{
    Hide,
    Width90,
    Width60,
};
struct VisibilityRule
{
    int item; // the step the rule belongs to: 1 benefits by person, 3 and 4 taxes, 5 to 7 job income
    PlanKind plan;
    RuleWhen when;
    std::span<const calc::Col> cols;
    RuleAction action;
};
std::span<const VisibilityRule> visibilityRules();

// The simple layout: 13 columns for a couple, 12 without "age1".
enum class FirstColours
{
    None,
    HeadingAndCells, // heading background, then cell background
    HeadingOnly,
};
enum class NetOrGross
{
    No,
    SocialSecurity, // the second heading line is "Net" when the client's benefit is taxed
    Pension,
};
struct SimpleColumn
{
    calc::Col col;
    const char* heading; // "%1" stands for "Net" or "Gross"
    const char* width;
    FirstColours firstColours;
    NetOrGross netOrGross = NetOrGross::No;
};
std::span<const SimpleColumn> simpleColumns();

// The colours of the simple layout's columns when it is done (NoColor: as the
// column defaults make it). The first colour pass takes its values from here;
// the pass by key then sets the heading colours of each row in this order,
// and the cell colours where cellColoursByKey says so.
struct SimpleColours
{
    calc::Col col;
    Color headingBGColor;
    Color headingTextColor;
    Color bgColor;
    Color textColor;
    bool cellColoursByKey;
};
// The row of a column; nullptr for a column without colours of its own.
const SimpleColours* simpleColoursOf(calc::Col col);
std::span<const SimpleColours> simpleColours();

// The keys a custom view without columns shows after the year and ages.
inline const QString DefaultCustomKeys
    = QStringLiteral("totalBalSOY,rigoal,incGrowth,incPrinc,infusions4,expenses2,socsec2,pension2,totalTaxes,deficit");

// The heading text of the given lines source ("\n" between lines).
QString headingText(const char* heading);

} // namespace worksheet::layout
