// Filling the worksheet grids from the projection table after every run: the
// standard grid row by row with its retirement rows coloured, the simple
// layout from the same table, and the totals row that closes both; and the
// placeholder rows the standard grid shows while the window opens.

#include "calc/engine/RunTrace.h"
#include "calc/engine/WorksheetFigures.h"
#include "data/qvGlobals.h"
#include "data/records/PlanRecords.h"
#include "platform/Exceptions.h"
#include "ui/worksheet/WorksheetGridSupport.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <algorithm>
#include <functional>

using calc::Col;
using DataView_StyleGrid_Bridge::StyleGrid;
using DataView_StyleGrid_Bridge::StyleGridRow;

namespace qv = qvGlobalFunctions;
using worksheet::grids::ColumnNumbers;
using worksheet::grids::keyOf;
using worksheet::grids::record;

namespace {

constexpr piDogDataView::Color RetirementBackground = 0x0000FF;
constexpr piDogDataView::Color RetirementText = 0xFFFFFF;

Variant field(const Storm::DBObject& record, const char* column)
{
    return record.GetColumn(QLatin1String(column));
}

// The plan's values that every fill reads.
struct FillPlan
{
    std::int64_t endAge = 0;
    double clientRetAge = 0;
    bool couple = false;
    double spouseRetAge = 0;
};

FillPlan readFillPlan()
{
    FillPlan plan;
    plan.endAge = field(record(qv::gPlan, "plan"), "EndIllustrationAge").toInt64();
    plan.clientRetAge = field(record(qv::gClient, "client"), "RetAge").toDouble();
    plan.couple = qv::gSpouse != nullptr;
    if (plan.couple)
        plan.spouseRetAge = field(*qv::gSpouse, "RetAge").toDouble();
    return plan;
}

void colourRow(StyleGrid& grid, int row)
{
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        grid.setCellBackgroundColor(row, c, RetirementBackground);
        grid.setCellTextColor(row, c, RetirementText);
    }
}

// How a cell of the standard grid shows its value.
enum class Shown : std::uint8_t
{
    Dollars,
    Plain,
    ClientDivisor, // plain, empty before the client's required beginning year
    SpouseDivisor,
    Number, // the value itself, for the column's own format
};

} // namespace

// --- Refresh ---------------------------------------------------------------------------------

void frmWorksheet2011::LoadGrid()
{
    LoadGridORIG();
    LoadGridCustom();
    UpdateSpreadsheetView(true, false);
}

// --- A custom view -------------------------------------------------------------------------

// Its figures are the standard grid's: whole columns copied by key, the
// hidden first row and the totals row included, nothing formatted again.
void frmWorksheet2011::LoadGridCustom()
{
    const StyleGrid& standard = *sGrid1();
    StyleGrid& grid = *sGrid2();
    grid.setListCount(standard.ListCount());
    for (int i = 0; i < grid.ColumnCount(); ++i)
        grid.setColumnData(i, standard.ColumnData(standard.ColumnByFieldName(grid.Column(i)->FieldName)));
    grid.setRowBold(grid.ListCount() - 1, true);
}

// --- The standard grid ---------------------------------------------------------------------

void frmWorksheet2011::LoadGridORIG()
{
    qCDebug(lcProjectionTrace) << "##LoadGridORIG enter";
    StyleGrid& grid = *sGrid1();
    const FillPlan plan = readFillPlan();
    if (!sCol)
        throw NilObjectException(QStringLiteral("The projection columns are not set up."));
    const int columns = grid.ColumnCount();

    // The columns with a treatment of their own, found once.
    std::vector<Shown> shown(static_cast<std::size_t>(columns), Shown::Dollars);
    const auto mark = [&](Col col, Shown how) {
        const std::int64_t number = sCol->value(keyOf(col));
        if (number >= 1 && number <= columns)
            shown[static_cast<std::size_t>(number - 1)] = how;
    };
    if (plan.couple) {
        mark(Col::age1, Shown::Plain);
        mark(Col::ageMax1, Shown::Plain);
        mark(Col::uLE1, Shown::SpouseDivisor);
    }
    mark(Col::year, Shown::Plain);
    mark(Col::age0, Shown::Plain);
    mark(Col::ageMax0, Shown::Plain);
    mark(Col::uLE0, Shown::ClientDivisor);
    mark(Col::socsecTaxPercent, Shown::Number);
    const std::int64_t yearColumn = sCol->value(keyOf(Col::year));
    const std::int64_t age0Column = sCol->value(keyOf(Col::age0));
    const std::int64_t age1Column = plan.couple ? sCol->value(keyOf(Col::age1)) : -1;
    const double clientRBDYear = static_cast<double>(qv::RBDYear[0]);
    const double spouseRBDYear = plan.couple ? static_cast<double>(qv::RBDYear[1]) : 0.0;

    std::vector<Variant> values(static_cast<std::size_t>(columns));
    const std::int64_t years = shownYears();
    for (std::int64_t i = 1; i <= years; ++i) {
        const double age0 = sVal.value(i, age0Column);
        const double year = sVal.value(i, yearColumn);
        for (int c = 0; c < columns; ++c) {
            const double v = sVal.value(i, c + 1);
            Variant& cell = values[static_cast<std::size_t>(c)];
            switch (shown[static_cast<std::size_t>(c)]) {
            case Shown::Dollars:
                cell = Variant(calc::dollarText(v));
                break;
            case Shown::Plain:
                cell = Variant(calc::plainNumberText(v));
                break;
            case Shown::ClientDivisor:
                cell = year < clientRBDYear ? Variant(QString()) : Variant(calc::plainNumberText(v));
                break;
            case Shown::SpouseDivisor:
                cell = year < spouseRBDYear ? Variant(QString()) : Variant(calc::plainNumberText(v));
                break;
            case Shown::Number:
                cell = Variant(v);
                break;
            }
        }
        grid.AddRow(values);
        if (age0 == plan.clientRetAge || (plan.couple && sVal.value(i, age1Column) == plan.spouseRetAge))
            colourRow(grid, grid.LastIndex());
    }
    LoadColumnTotals();
}

// --- The simple grid -------------------------------------------------------------------------

void frmWorksheet2011::LoadGrid2()
{
    qCDebug(lcProjectionTrace) << "##LoadGrid2 enter";
    StyleGrid& grid = *sGrid2();
    auto retirementStyle = std::make_shared<DataView_StyleGrid_Bridge::StyleGridStyle>(grid.GetDefaultStyle());
    retirementStyle->FontBold = false;
    retirementStyle->hasBackColor = true;
    retirementStyle->BackColor = RetirementBackground;
    retirementStyle->TextColor = RetirementText;
    if (!sCol2)
        sCol2 = std::make_shared<ColumnNumbers>();
    const FillPlan plan = readFillPlan();
    if (!sCol)
        throw NilObjectException(QStringLiteral("The projection columns are not set up."));

    // Each grid column's source column in the projection table, and whether
    // it shows a plain number (centred) or dollars (right-aligned).
    const bool socialSecurityTaxed = field(record(qv::gSocSec0, "Social Security"), "EnableTaxes").toInt64() == 1;
    const bool pensionTaxed = field(record(qv::gPension0, "pension"), "EnableTaxes").toInt64() == 1;
    struct Source
    {
        std::int64_t column = -1;
        bool plain = false;
    };
    std::vector<Source> sources(static_cast<std::size_t>(grid.Cols()));
    const auto place = [&](Col key, Col source, bool plain) {
        const std::int64_t number = sCol2->value(keyOf(key));
        if (number >= 1 && number <= grid.Cols())
            sources[static_cast<std::size_t>(number - 1)] = { sCol->value(keyOf(source)), plain };
    };
    place(Col::year, Col::year, true);
    place(Col::age0, Col::age0, true);
    // An "age1" left from an earlier couple's layout is not read for a single plan.
    if (plan.couple)
        place(Col::age1, Col::age1, true);
    const Col dollarColumns[]
        = { Col::totalBalSOY, Col::rigoal, Col::incGrowth, Col::incPrinc, Col::infusions4, Col::expenses2 };
    for (Col col : dollarColumns)
        place(col, col, false);
    place(Col::socsec2, calc::socialSecurityShown(socialSecurityTaxed ? 1 : 0), false);
    place(Col::pension2, calc::pensionShown(pensionTaxed ? 1 : 0), false);
    place(Col::totalTaxes, Col::totalTaxes, false);
    place(Col::deficit, Col::deficit, false);
    const std::int64_t age0Column = sCol->value(keyOf(Col::age0));
    const std::int64_t age1Column = plan.couple ? sCol->value(keyOf(Col::age1)) : -1;

    const std::int64_t years = shownYears();
    for (std::int64_t r = 1; r <= years; ++r) {
        const double age0 = sVal.value(r, age0Column);
        const bool retiring
            = age0 == plan.clientRetAge || (plan.couple && sVal.value(r, age1Column) == plan.spouseRetAge);
        auto row = std::make_shared<StyleGridRow>(&grid);
        for (std::int64_t c = 1; c <= grid.Cols(); ++c) {
            const Source& source = sources[static_cast<std::size_t>(c - 1)];
            auto cell = row->WritableCell(c);
            if (source.column >= 0) {
                const double v = sVal.value(r, source.column);
                cell->setText(source.plain ? calc::plainNumberText(v) : calc::dollarText(v));
                cell->setAlignment(source.plain ? 1 : -1);
            }
            if (retiring)
                cell->setStyle(retirementStyle);
        }
        grid.AppendRow(row);
    }
    LoadColumnTotals2();
}

// --- The totals row --------------------------------------------------------------------------

namespace {

// Appends the separator and the bold totals row to the grid: under each
// column of the totals list that `placed` holds, the total of the projection
// column `sourceOf` gives for it, over the years the grid shows.
void appendTotalsRow(
    StyleGrid& grid, const frmWorksheet2011& w, const ColumnNumbers& placed, const std::function<Col(Col)>& sourceOf)
{
    const FillPlan plan = readFillPlan();
    if (!w.sCol)
        throw NilObjectException(QStringLiteral("The projection columns are not set up."));
    grid.AddRow(QString());
    grid.AddRow(QString());
    const int totals = grid.LastIndex();
    grid.setCell(totals, 1, QStringLiteral("Totals:"));
    grid.setRowBold(totals, true);

    calc::TotalsRows rows;
    rows.lastRow = w.shownYears();
    rows.endAge = static_cast<double>(plan.endAge);
    rows.age0Column = w.sCol->value(keyOf(Col::age0));
    rows.clientRetAge = plan.clientRetAge;
    if (plan.couple) {
        rows.age1Column = w.sCol->value(keyOf(Col::age1));
        rows.spouseRetAge = plan.spouseRetAge;
    }
    for (Col col : calc::totalsColumns()) {
        const std::int64_t* at = placed.find(keyOf(col));
        if (!at)
            continue;
        const Col source = sourceOf(col);
        const double total
            = calc::columnTotal(w.sVal, w.sCol->value(keyOf(source)), calc::totalsRetiredYearsOnly(source), rows);
        grid.setCell(totals, static_cast<int>(*at - 1), calc::dollarText(total));
    }
}

} // namespace

void frmWorksheet2011::LoadColumnTotals()
{
    appendTotalsRow(*sGrid1(), *this, *sCol, [](Col col) { return col; });
}

void frmWorksheet2011::LoadColumnTotals2()
{
    if (!sCol2)
        throw NilObjectException(QStringLiteral("The simple layout has no columns."));
    // The total under the pension column sums what the column shows.
    const bool pensionTaxed = field(record(qv::gPension0, "pension"), "EnableTaxes").toInt64() == 1;
    appendTotalsRow(*sGrid2(), *this, *sCol2, [pensionTaxed](Col col) {
        return col == Col::pension2 ? calc::pensionShown(pensionTaxed ? 1 : 0) : col;
    });
}

// --- Placeholder rows while the window opens ----------------------------------------------------

namespace {

// A year, an age and an amount in the first three cells of each row. The
// texts go straight into the grid's rows: the cells are those a row object
// would push, without a cell handle made for each of the standard layout's
// columns (the layout, built just before, has far more than three).
void appendPlaceholderRows(StyleGrid& grid)
{
    const QString amount = QStringLiteral("$12,345");
    for (int i = 1; i <= 40; ++i)
        grid.AddRow(std::vector<Variant> { QString::number(2010 + i), QString::number(42 + i), amount });
}

} // namespace

void frmWorksheet2011::init_sGrid1()
{
    sgrid1BaseWidth = width();
    appendPlaceholderRows(*sGrid1());
}

void frmWorksheet2011::init_sGrid2()
{
    appendPlaceholderRows(*sGrid1());
}
