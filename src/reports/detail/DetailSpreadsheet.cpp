// The year-by-year spreadsheet section: one line per year of the report's age
// range, the retirement divider, as many pages as the lines need, the closing
// rule and the totals line.

#include "calc/engine/WorksheetFigures.h"
#include "platform/Exceptions.h"
#include "reports/detail/DetailYearTables.h"
#include "reports/detail/rptDetailReport.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace BKS_Shorts;
using calc::Col;
using detail_tables::hasRoom;
using detail_tables::projectionCell;

namespace {

const QString Title = QStringLiteral("Year-by-Year Spreadsheet Values");
const QString ContinuedTitle = QStringLiteral("Year-by-Year Spreadsheet Values (Cont'd)");
const QString ContinuedNote = QStringLiteral("-Continued on next page-");
const QString Divider
    = QString(54, QLatin1Char('-')) + QStringLiteral(" RETIREMENT BEGINS HERE ") + QString(53, QLatin1Char('-'));

// A page holds 38 year lines, 10 points apart; the continuation note under
// the last one is 20 high.
constexpr qint64 LinesPerPage = 38;
constexpr qint64 LineAdvance = 10;
constexpr qint64 NoteHeight = 20;
// The lines stand this far right of the captions.
constexpr qint64 RowIndent = 7;

struct SpreadsheetColumn
{
    const char* caption;
    double headerShare; // of the content width
    double lineShare;
};

const std::array<SpreadsheetColumn, 10> Columns = { {
    { ",  ,Age   ", 0.08, 0.08 },
    { ",Total,Investments", 0.125, 0.125 },
    { "Retirement,Income,Goal", 0.12, 0.11 },
    { "Income,from,Growth", 0.10, 0.10 },
    { "Income,From,Principal", 0.10, 0.10 },
    { ",Net,Pension", 0.11, 0.11 },
    { "Net,Social,Security", 0.11, 0.11 },
    { ",Cash,Infusions", 0.10, 0.10 },
    { ",Special,Expenses", 0.11, 0.11 },
    { "Retirement,Income,Shortfall", 0.11, 0.11 },
} };

// The projection column each of the ten columns shows; the pension and Social
// Security columns follow the client's "EnableTaxes".
std::array<Col, 10> shownColumns(const ReportSnapshot& snapshot)
{
    const ReportSnapshot::ProjectionPlan& plan = snapshot.projectionPlan;
    return { Col::age0,
        Col::totalBalSOY,
        Col::rigoal,
        Col::incGrowth,
        Col::incPrinc,
        calc::pensionShown(plan.clientPensionEnableTaxes),
        calc::socialSecurityShown(plan.clientSocSecEnableTaxes),
        Col::infusions4,
        Col::expenses2,
        Col::deficit };
}

// The ten boxes of a line side by side from left 0, each edge the previous
// one plus the previous width, its fraction dropped.
void appendBoxes(GroupItem& group,
    const std::vector<double>& widths,
    const std::array<QString, 10>& texts,
    const std::array<StyleSetPtr, 10>& styles)
{
    double x = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const double width = detail_tables::widthAt(widths, i);
        group.Append(std::make_shared<TextItem>(texts[i], x, 0, width, 9, styles[i]));
        x = std::trunc(width + x);
    }
}

} // namespace

void rptDetailReport::PrintSpreadsheet(Document& doc)
{
    const qint64 W = kPageWidthPt - kLeftMarginPt - kRightMarginPt;
    // The captions start at the left margin and the lines 7 points to their
    // right. The columns' shares add up to more than 1, so they are shares of
    // the table width that has the lines end at the right margin.
    const qint64 headerLeft = kLeftMarginPt;
    const qint64 rowLeft = headerLeft + RowIndent;
    double lineShares = 0;
    for (const SpreadsheetColumn& column : Columns)
        lineShares += column.lineShare;
    const double tableWidth = static_cast<double>(W - RowIndent) / lineShares;
    QStringList captions;
    std::vector<double> headerWidths;
    std::vector<double> lineWidths;
    for (const SpreadsheetColumn& column : Columns) {
        captions << QString::fromLatin1(column.caption);
        headerWidths.push_back(column.headerShare * tableWidth);
        lineWidths.push_back(column.lineShare * tableWidth);
    }

    PagePtr page;
    qint64 y = 0;
    qint64 linesOnPage = 0;
    const auto startPage = [&](const QString& title) {
        page = newPage();
        AddPageHeader(*page, title);
        y = kRowStartPt + 15;
        AddTableHeader(*page, headerLeft, y, 15, captions, headerWidths);
        linesOnPage = 0;
    };
    const auto continueOnNextPage = [&] {
        page->Append(std::make_shared<TextItem>(ContinuedNote,
            static_cast<double>(kLeftMarginPt),
            static_cast<double>(y),
            W,
            NoteHeight,
            oCenterTextStyle));
        doc.AppendPage(page);
        startPage(ContinuedTitle);
    };

    startPage(Title);
    bool shaded = true;
    bool dividerShown = false;
    const qint64 years = detail_tables::shownYears(m_snapshot);
    for (qint64 j = 1; j <= years; ++j) {
        const qint64 age = detail_tables::clientAge(m_snapshot, j);
        if (age < from_age || age > to_age || age == 0) {
            YieldPoint();
            continue;
        }
        const bool divider = !dividerShown && detail_tables::retirementBeginsIn(m_snapshot, j, age);
        // The line, the divider above it and the continuation note below it
        // must end above the footer band; otherwise the page breaks first.
        const qint64 needed = (divider ? LineAdvance : 0) + LineAdvance + NoteHeight;
        if (linesOnPage > 0 && !hasRoom(y, needed, kUsableBottomPt()))
            continueOnNextPage();
        if (divider) {
            page->Append(std::make_shared<TextItem>(
                Divider, static_cast<double>(rowLeft), static_cast<double>(y), W + 30, 20, oRowHeaderStyle));
            dividerShown = true;
            y += LineAdvance;
        }
        auto line = Spreadsheet_row(j, shaded, lineWidths);
        line->Left = static_cast<double>(rowLeft);
        line->Top = static_cast<double>(y);
        page->Append(line);
        y += LineAdvance;
        shaded = !shaded;
        ++linesOnPage;
        if (linesOnPage >= LinesPerPage && age < to_age - 1)
            continueOnNextPage();
        YieldPoint();
    }

    // The rule and the totals line (9 high, 10 below the last line) stay together.
    if (linesOnPage > 0 && !hasRoom(y, 19, kUsableBottomPt()))
        continueOnNextPage();
    y += 5;
    page->Append(std::make_shared<LineItem>(static_cast<double>(kLeftMarginPt),
        static_cast<double>(y),
        static_cast<double>(kPageWidthPt - kRightMarginPt),
        static_cast<double>(y),
        oFooterLineGreen));
    y += 5;
    auto totals = Spreadsheet_totals(false, lineWidths);
    totals->Left = static_cast<double>(rowLeft);
    totals->Top = static_cast<double>(y);
    page->Append(totals);
    doc.AppendPage(page);
}

std::shared_ptr<GroupItem> rptDetailReport::Spreadsheet_row(qint64 row, bool shaded, const std::vector<double>& widths)
{
    auto group = std::make_shared<GroupItem>();
    if (shaded)
        group->Append(detail_tables::shadingBar(shadedLineWidth(widths), 8));
    const std::array<Col, 10> shown = shownColumns(m_snapshot);
    std::array<QString, 10> texts;
    std::array<StyleSetPtr, 10> styles;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const double v = projectionCell(m_snapshot, row, shown[i]);
        texts[i] = i == 0 ? calc::plainNumberText(v) : calc::dollarText(v);
        styles[i] = i == 0 ? oRowCenterStyle : oRightColumnStyle;
    }
    appendBoxes(*group, widths, texts, styles);
    return group;
}

std::shared_ptr<GroupItem> rptDetailReport::Spreadsheet_totals(bool shaded, const std::vector<double>& widths)
{
    auto group = std::make_shared<GroupItem>();
    if (shaded)
        group->Append(detail_tables::shadingBar(shadedLineWidth(widths), 8));

    // The worksheet's totals row, copied: each total runs over the years the
    // worksheet shows, whatever age range the section prints (each year
    // rounded to whole dollars, the goal over retired years only); a column
    // the worksheet does not total prints empty.
    const ReportSnapshot::ProjectionPlan& plan = m_snapshot.projectionPlan;
    if (!m_snapshot.sCol)
        throw NilObjectException(QStringLiteral("The report has no projection."));
    calc::TotalsRows rows;
    rows.lastRow = detail_tables::shownYears(m_snapshot);
    rows.endAge = static_cast<double>(plan.EndIllustrationAge);
    rows.age0Column = m_snapshot.sCol->value(QString::fromLatin1(calc::columnKey(Col::age0)));
    rows.clientRetAge = static_cast<double>(plan.clientRetAge);
    if (plan.hasSpouse) {
        rows.age1Column = m_snapshot.sCol->value(QString::fromLatin1(calc::columnKey(Col::age1)));
        rows.spouseRetAge = plan.spouseRetAge;
    }

    const std::array<Col, 10> shown = shownColumns(m_snapshot);
    const auto& totalled = calc::totalsColumns();
    std::array<QString, 10> texts;
    texts[0] = QStringLiteral("Total:");
    for (std::size_t i = 2; i < shown.size(); ++i) {
        if (std::find(totalled.begin(), totalled.end(), shown[i]) == totalled.end())
            continue;
        const std::int64_t column = m_snapshot.sCol->value(QString::fromLatin1(calc::columnKey(shown[i])));
        const double total = calc::columnTotal(m_snapshot.sVal, column, calc::totalsRetiredYearsOnly(shown[i]), rows);
        texts[i] = AbbreviateDollars(calc::dollarText(total));
    }
    std::array<StyleSetPtr, 10> styles;
    styles.fill(oRightColumnStyleBold);
    appendBoxes(*group, widths, texts, styles);
    return group;
}

double rptDetailReport::shadedLineWidth(const std::vector<double>& widths) const
{
    // The bar spans the line's ten columns.
    double width = 0;
    for (std::size_t i = 0; i < Columns.size(); ++i)
        width += detail_tables::widthAt(widths, i);
    return std::trunc(width);
}
