// The worksheet grids' column layouts: the standard layout in sGrid1, which is
// also the column index of the projection table, and the simple layout in
// sGrid2. Each is rebuilt from nothing on every call.

#include "data/qvGlobals.h"
#include "data/records/PlanRecords.h"
#include "platform/Exceptions.h"
#include "ui/worksheet/WorksheetGridSupport.h"
#include "ui/worksheet/frmWorksheet2011.h"
#include "ui/worksheet/frmWorksheet2011Grids.h"
#include "ui/worksheet/layout/GridDesign.h"
#include "ui/worksheet/layout/WorksheetColumns.h"

#include <array>
#include <functional>
#include <optional>

using namespace worksheet::layout;
using calc::Col;
using DataView_StyleGrid_Bridge::StyleGrid;
using piDogDataView::ListColumn;

namespace qv = qvGlobalFunctions;
using worksheet::grids::ColumnNumbers;
using worksheet::grids::keyOf;
using worksheet::grids::record;

namespace {

// Every layout starts from an empty grid that holds one hidden, empty row,
// which stays ahead of every row appended later.
void emptyLayoutGrid(StyleGrid& grid)
{
    grid.DeleteAllRows();
    grid.setColumnCount(0);
    grid.AddRow(std::vector<Variant> {});
    grid.setRowHidden(0, true);
}

// Appends a column from the grid's column defaults.
ListColumn& appendColumn(StyleGrid& grid, Col col, const QString& heading, const QString& width)
{
    grid.AddColumn(width, heading, keyOf(col));
    return *grid.Column(grid.ColumnCount() - 1);
}

// Appends a column from the grid's column defaults and registers its 1-based number.
ListColumn& addColumn(StyleGrid& grid, ColumnNumbers& numbers, Col col, const QString& heading, const char* width)
{
    ListColumn& added = appendColumn(grid, col, heading, QString::fromLatin1(width));
    numbers.insert(keyOf(col), grid.ColumnCount());
    return added;
}

// The headings and widths of the standard columns, made once: the layout is
// rebuilt on every projection.
struct ColumnTexts
{
    QString heading;
    QString width;
};
const std::array<ColumnTexts, calc::StandardColumnKeyCount>& standardColumnTexts()
{
    static const auto texts = [] {
        std::array<ColumnTexts, calc::StandardColumnKeyCount> made;
        for (const StandardColumn& column : standardColumns())
            made[static_cast<std::size_t>(column.col)]
                = { headingText(column.heading), QString::fromLatin1(column.width) };
        return made;
    }();
    return texts;
}

// The standard layout's column numbers, made once for a single plan and once
// for a couple. The layout adds the standard columns in the key list's order,
// the spouse's only for a couple, so its numbers are the key list's; each
// layout takes a copy of its own.
const calc::ColumnDictionary& standardColumnNumbers(bool couple)
{
    static const calc::ColumnDictionary single = *calc::buildStandardColumnDictionary(false);
    static const calc::ColumnDictionary pair = *calc::buildStandardColumnDictionary(true);
    return couple ? pair : single;
}

// The column registered under the key, found afresh.
ListColumn& registeredColumn(StyleGrid& grid, const ColumnNumbers& numbers, Col col)
{
    const std::int64_t number = numbers.value(keyOf(col));
    ListColumn* column = grid.Column(static_cast<int>(number - 1));
    if (!column)
        throw NilObjectException(QStringLiteral("The grid has no column %1 for %2.").arg(number).arg(keyOf(col)));
    return *column;
}

void setIfGiven(piDogDataView::Color& property, piDogDataView::Color value)
{
    if (value != NoColor)
        property = value;
}

// The heading look both worksheet grids give their columns.
void setWorksheetColumnDefaults(StyleGrid& grid, piDogDataView::Color headingBackground)
{
    ListColumn& d = grid.ColumnDefaults();
    d.HeadingTextBold = 1;
    d.HeadingTextSize = 10;
    d.HeadingTextColor = 0x000000;
    d.HeadingSelectedTextColor = 0x000000;
    d.HeadingAlignment = piDogDataView::Alignments::Center;
    d.HeadingTextWrapMode = 1;
    d.HeadingBGColor = headingBackground;
    d.Alignment = piDogDataView::Alignments::Right;
    d.HeadingVerticalAlignment = 2;
}

void centreHeadingsVertically(StyleGrid& grid)
{
    for (int c = 0; c < grid.ColumnCount(); ++c)
        grid.Column(c)->HeadingVerticalAlignment = 2;
}

std::int64_t enableTaxes(const std::shared_ptr<SocSec>& socSec)
{
    return record(socSec, "Social Security").GetColumn(QStringLiteral("EnableTaxes")).toInt64();
}

std::int64_t enableTaxes(const std::shared_ptr<Pension>& pension)
{
    return record(pension, "pension").GetColumn(QStringLiteral("EnableTaxes")).toInt64();
}

// A person is retired when the current age is exactly the retirement age.
bool retired(const std::shared_ptr<Client>& person, int index)
{
    return qv::gAge[index] == record(person, "person").GetColumn(QStringLiteral("RetAge")).toInt64();
}

// What the fitting rules test, each read when a rule first needs it.
class PlanFacts
{
public:
    bool holds(RuleWhen when)
    {
        switch (when) {
        case RuleWhen::Always:
            return true;
        case RuleWhen::SocialSecurityTaxed:
            return socialSecurityTaxed();
        case RuleWhen::SocialSecurityUntaxed:
            return !socialSecurityTaxed();
        case RuleWhen::PensionTaxed:
            return pensionTaxed();
        case RuleWhen::PensionUntaxed:
            return !pensionTaxed();
        case RuleWhen::ClientRetired:
            return clientRetired();
        case RuleWhen::ClientWorking:
            return !clientRetired();
        case RuleWhen::SpouseRetired:
            return spouseRetired();
        case RuleWhen::SpouseWorking:
            return !spouseRetired();
        case RuleWhen::BothRetired:
            // The spouse is asked only when the client has retired.
            return clientRetired() && spouseRetired();
        }
        return false;
    }

private:
    static bool once(std::optional<bool>& slot, const std::function<bool()>& read)
    {
        if (!slot)
            slot = read();
        return *slot;
    }
    bool socialSecurityTaxed()
    {
        return once(m_socialSecurity, [] { return enableTaxes(qv::gSocSec0) == 1; });
    }
    bool pensionTaxed()
    {
        return once(m_pension, [] { return enableTaxes(qv::gPension0) == 1; });
    }
    bool clientRetired()
    {
        return once(m_client, [] { return retired(qv::gClient, 0); });
    }
    bool spouseRetired()
    {
        return once(m_spouse, [] { return retired(qv::gSpouse, 1); });
    }

    std::optional<bool> m_socialSecurity;
    std::optional<bool> m_pension;
    std::optional<bool> m_client;
    std::optional<bool> m_spouse;
};

bool planKindHolds(PlanKind kind, bool couple)
{
    return kind == PlanKind::Any || (kind == PlanKind::Couple) == couple;
}

void applyRule(ListColumn& column, RuleAction action)
{
    switch (action) {
    case RuleAction::Hide:
        column.Hidden = true;
        break;
    case RuleAction::Width90:
        column.WidthExpression = QStringLiteral("90");
        break;
    case RuleAction::Width60:
        column.WidthExpression = QStringLiteral("60");
        break;
    }
}

} // namespace

// --- The standard layout ------------------------------------------------------------------

bool frmWorksheet2011::SetupGridCols()
{
    SetupGridColsORIG();
    return true;
}

void frmWorksheet2011::SetupGridColsORIG()
{
    const bool couple = qv::gSpouse != nullptr;
    sCol = std::make_shared<calc::ColumnDictionary>(standardColumnNumbers(couple));
    StyleGrid& grid = *sGrid1();
    emptyLayoutGrid(grid);
    const auto& keys = calc::standardColumnKeys();
    const auto& texts = standardColumnTexts();
    for (const StandardColumn& column : standardColumns()) {
        if (keys[static_cast<std::size_t>(column.col)].spouseOnly && !couple)
            continue;
        const ColumnTexts& text = texts[static_cast<std::size_t>(column.col)];
        ListColumn& added = appendColumn(grid, column.col, text.heading, text.width);
        setIfGiven(added.BGColor, column.bgColor);
        setIfGiven(added.HeadingBGColor, column.headingBGColor);
        setIfGiven(added.TextColor, column.textColor);
        if (column.col == PercentColumn) {
            grid.setColumnFormatString(grid.ColumnCount() - 1, PercentColumnFormat);
            grid.setColumnAlignment(grid.ColumnCount() - 1, piDogDataView::Alignments::Center);
        }
        // The year and the ages stay in place when the grid scrolls sideways.
        if ((column.col == Col::age0 && !couple) || column.col == Col::age1)
            grid.LockColumns(couple ? 3 : 2);
    }
    // The engine addresses the projection table through the new dictionary.
    resolveColumns();

    // Heading colours of the related column groups.
    centreHeadingsVertically(grid);
    for (const HeadingGroup& group : headingGroups()) {
        if (group.spouseOnly && !couple)
            continue;
        for (Col col : group.cols) {
            ListColumn& column = registeredColumn(grid, *sCol, col);
            column.HeadingBGColor = group.background;
            column.HeadingTextColor = group.text;
        }
    }

    // The layout fitted to the plan: who has a spouse, which benefits are
    // taxed, who has retired; with the youngest age of the plan's people.
    grid.LockColumns(couple ? 3 : 2);
    PlanFacts facts;
    bool minAgeSet = false;
    for (const VisibilityRule& rule : visibilityRules()) {
        if (rule.item > 1 && !minAgeSet) {
            qv::MinAge = couple && qv::gAge[1] < qv::gAge[0] ? qv::gAge[1] : qv::gAge[0];
            minAgeSet = true;
        }
        if (!planKindHolds(rule.plan, couple) || !facts.holds(rule.when))
            continue;
        for (Col col : rule.cols)
            applyRule(registeredColumn(grid, *sCol, col), rule.action);
        if (rule.item == 5)
            AlreadyRetired = rule.when == RuleWhen::ClientRetired ? 1 : 0;
    }
    grid.ColumnsChanged();
}

// --- The simple layout --------------------------------------------------------------------

void frmWorksheet2011::SetupGridCols2()
{
    if (!sCol2)
        sCol2 = std::make_shared<ColumnNumbers>();
    StyleGrid& grid = *sGrid2();
    emptyLayoutGrid(grid);
    setWorksheetColumnDefaults(grid, 0xE0E0E0);
    worksheet::applyGridSettings(grid, secondGridLayoutSettings());
    const bool couple = qv::gSpouse != nullptr;
    for (const SimpleColumn& column : simpleColumns()) {
        if (column.col == Col::age1 && !couple)
            continue;
        QString heading = headingText(column.heading);
        if (column.netOrGross != NetOrGross::No) {
            const std::int64_t taxes = column.netOrGross == NetOrGross::SocialSecurity ? enableTaxes(qv::gSocSec0)
                                                                                       : enableTaxes(qv::gPension0);
            heading = heading.arg(taxes == 1 ? QStringLiteral("Net") : QStringLiteral("Gross"));
        }
        ListColumn& added = addColumn(grid, *sCol2, column.col, heading, column.width);
        if (column.firstColours != FirstColours::None) {
            const SimpleColours& colours = *simpleColoursOf(column.col);
            added.HeadingBGColor = colours.headingBGColor;
            if (column.firstColours == FirstColours::HeadingAndCells)
                added.BGColor = colours.bgColor;
        }
        if ((column.col == Col::age0 && !couple) || column.col == Col::age1)
            grid.LockColumns(couple ? 3 : 2);
    }
    centreHeadingsVertically(grid);
    for (const SimpleColours& colours : simpleColours()) {
        ListColumn& column = registeredColumn(grid, *sCol2, colours.col);
        column.HeadingBGColor = colours.headingBGColor;
        column.HeadingTextColor = colours.headingTextColor;
        if (colours.cellColoursByKey) {
            column.BGColor = colours.bgColor;
            column.TextColor = colours.textColor;
        }
    }
    grid.ColumnsChanged();
}

// --- A custom view ---------------------------------------------------------------------------

void frmWorksheet2011::SetupGridColsCustom(const QStringList& keys)
{
    QStringList working = keys.isEmpty() ? DefaultCustomKeys.split(QLatin1Char(',')) : keys;
    if (!sCol2)
        sCol2 = std::make_shared<ColumnNumbers>();
    StyleGrid& grid = *sGrid2();
    emptyLayoutGrid(grid);
    worksheet::applyGridSettings(grid, secondGridLayoutSettings());
    if (qv::gSpouse) {
        working.prepend(QStringLiteral("age1"));
        grid.LockColumns(3);
    } else {
        grid.LockColumns(2);
    }
    working.prepend(QStringLiteral("age0"));
    working.prepend(QStringLiteral("year"));
    // Each column is a copy of the standard column as its last build left it;
    // a key without one (misspelt, or a spouse's in a single plan) adds nothing.
    const StyleGrid& standard = *sGrid1();
    for (const QString& key : working) {
        if (const ListColumn* column = standard.Column(standard.ColumnByFieldName(key)))
            grid.AddColumn(*column, -1);
    }
}

// --- The opening's settings -----------------------------------------------------------------

void frmWorksheet2011::applyOpeningGridSettings(int& step)
{
    step = 2;
    setWorksheetColumnDefaults(*sGrid1(), 0xFFFFFF);
    step = 3;
    worksheet::applyGridSettings(*sGrid2(), openingSecondGridHeading());
    worksheet::applyGridSettings(*sGrid1(), openingStandardGridSettings());
    worksheet::applyGridSettings(*sGrid2(), openingSecondGridSettings());
}

// --- Scroll positions kept across a projection ---------------------------------------------------

calc::WorksheetHost::GridScrollPositions frmWorksheet2011::gridScrollPositions() const
{
    const StyleGrid* one = sGrid1();
    const StyleGrid* two = sGrid2();
    return { one->ScrollPositionX(), one->ScrollPositionY(), two->ScrollPositionX(), two->ScrollPositionY() };
}

void frmWorksheet2011::setGridScrollPositions(const GridScrollPositions& positions)
{
    StyleGrid* one = sGrid1();
    StyleGrid* two = sGrid2();
    one->setScrollPositionX(positions.grid1X);
    one->setScrollPositionY(positions.grid1Y);
    two->setScrollPositionX(positions.grid2X);
    two->setScrollPositionY(positions.grid2Y);
}
