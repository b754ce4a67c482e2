/*
 * Prints two list sections of the report, special expenses and cash infusions, through one shared
 * routine. Titles, captions and column fractions come from a fixed section description, while the
 * records come from the report's snapshot. printValueTable gives the table flow three callbacks:
 * how far to count, which records to list and how to build a row. The row builders are told the
 * shading and the widths, so they decide only what the cells say.
 */
#include "data/settings/TextHelpers.h"
#include "reports/detail/DetailTableFlow.h"
#include "reports/detail/rptDetailReport.h"

using namespace BKS_Shorts;
using namespace detail_report;

// The special expenses and cash infusions sections: the plain table flow,
// one row per enabled item with a value of at least a whole dollar.

namespace {

// Built on the first call and shared by later ones, so it must hold nothing that belongs to a
// single report.
const TableSection& expensesSection()
{
    static const TableSection section = [] {
        TableSection s;
        s.title = QStringLiteral("Special Expenses");
        s.continuationTitle = QStringLiteral("Special Expenses (Cont'd)");
        s.introduction = QStringLiteral(
            "These are other special expenses that affect the retirement picture.  This page shows you the items "
            "entered on the Special Expenses screen that are also enabled to be included in the plan.");
        s.introductionGap = 38;
        // Each caption has five comma-separated parts; shorter ones start with empty parts, so
        // their words take the last places.
        s.captions = { QStringLiteral(",,,Expense,Description"),
            QStringLiteral(",,,Initial,Value"),
            QStringLiteral(",Estimated,Inflation,BEFORE,Start"),
            QStringLiteral(",,,Start,Age"),
            QStringLiteral(",,Duration,In,Years"),
            QStringLiteral(",Estimated,Inflation,AFTER,Start"),
            QStringLiteral("Investments,to,Withdraw,Expense,from:") };
        // Together 1.03 of the content width: the last column ends past the margin.
        s.fractions = { 0.24, 0.13, 0.11, 0.09, 0.09, 0.14, 0.23 };
        s.captionAllowance = 5;
        s.closingLimit = 28;
        s.noOtherText = QStringLiteral("No Other Special Expenses Were Entered.");
        return s;
    }();
    return section;
}

const TableSection& infusionsSection()
{
    static const TableSection section = [] {
        TableSection s;
        s.title = QStringLiteral("Cash Infusions");
        s.continuationTitle = QStringLiteral("Cash Infusions (Cont'd)");
        s.introduction = QStringLiteral(
            "These are other income items that affect the retirement picture.  This page shows you the items "
            "entered on the Cash Infusions screen that are also enabled to be included in the plan.");
        s.introductionGap = 38;
        s.captions = { QStringLiteral(",, Infusion,Description"),
            QStringLiteral(", ,Initial,Value"),
            QStringLiteral("Estimated,Return,BEFORE,Start"),
            QStringLiteral(",,Start,Age"),
            QStringLiteral(",Duration,In,Years"),
            QStringLiteral("Estimated,Return,AFTER,Start"),
            QStringLiteral(",,Tax,Rate"),
            QStringLiteral(" Extra,Infusion,Added,To") };
        // These add up to 1.00, one per caption in the same order. A new column needs a caption, a
        // fraction and a cell in CashInfusion_row.
        s.fractions = { 0.20, 0.11, 0.11, 0.09, 0.09, 0.11, 0.09, 0.20 };
        s.captionAllowance = 10;
        s.closingLimit = 28;
        s.noOtherText = QStringLiteral("No Other Cash Infusions Were Entered.");
        return s;
    }();
    return section;
}

// An expense or infusion is listed when its value as a whole number is above 0 and it is enabled.
bool valueListed(const RecordCopy& item)
{
    return item[QStringLiteral("Value")].toInt64() > 0 && item[QStringLiteral("UseIt")].toBool();
}

// Also used for durations. The number is read as a double, so a fraction is not cut off before
// X3_Str gets it.
QString ageText(const Variant& value)
{
    return qvGlobalFunctions::X3_Str(value.toDouble());
}

// The row builder reads its own snapshot list by index, so the list passed here has to be that
// same one; otherwise the filter would test one record and the row would show another.
void printValueTable(rptDetailReport& report,
    Document& document,
    const TableSection& section,
    const ReportRecordList& list,
    std::shared_ptr<GroupItem> (rptDetailReport::*rowBuilder)(qint64, bool, const std::vector<double>&, qint64) const)
{
    TableFlow flow(report, document, section);
    flow.openStandard();
    RowLoop loop;
    // The callbacks refer to this function's parameters and locals, so the loop has to run before
    // it returns.
    loop.upperBound = [&list] { return lastIndex(list); };
    loop.listed = [&list](qint64 i) { return valueListed(recordAt(list, i)); };
    // Here i is a position in the list, not a count of printed rows: when record 2 is skipped,
    // record 3 is still built as 3.
    loop.build = [&report, &flow, rowBuilder](qint64 i, bool shaded) {
        return (report.*rowBuilder)(i, shaded, flow.widths(), flow.contentWidth());
    };
    flow.rows(loop);
    flow.closingTexts();
    flow.finish();
}

} // namespace

void rptDetailReport::PrintSpecialExpenses(Document& document)
{
    printValueTable(*this, document, expensesSection(), m_snapshot.gExpenses, &rptDetailReport::SpecialExpense_row);
}

void rptDetailReport::printCashInfusions(Document& document)
{
    printValueTable(*this, document, infusionsSection(), m_snapshot.gInfusions, &rptDetailReport::CashInfusion_row);
}

// The description takes the first width and the six cells stand for the other six captions, in
// order. An empty widths vector makes at(0) throw.
std::shared_ptr<GroupItem> rptDetailReport::SpecialExpense_row(
    qint64 index, bool shaded, const std::vector<double>& widths, qint64 contentWidth) const
{
    const ReportRecordList& list = m_snapshot.gExpenses;
    auto column = [&list, index](const char* name) { return recordAt(list, index)[QString::fromLatin1(name)]; };
    auto row = descriptionRow(
        column("Description").toString(), shaded, widths.at(0), static_cast<double>(contentWidth), oRowLeftStyle);
    // Return1 and Return2 are the inflation before and after the start. A TaxType of 1 reads as
    // tax-deferred only; any other number, such as 0 or 3, reads as any available.
    appendCells(*row,
        widths,
        { { moneyText(columnNumber(column("Value"))), oRightColumnStyle },
            { percentText(columnNumber(column("Return1"))), oRowCenterStyle, 5 },
            { ageText(column("StartAge")), oRowCenterStyle, 5 },
            { ageText(column("Duration")), oRowCenterStyle, 5 },
            { percentText(columnNumber(column("Return2"))), oRowCenterStyle, 5 },
            { column("TaxType").toInt64() == 1 ? QStringLiteral("Tax-Deferred Only") : QStringLiteral("Any Available"),
                oRowCenterStyle,
                5 } });
    return row;
}

std::shared_ptr<GroupItem> rptDetailReport::CashInfusion_row(
    qint64 index, bool shaded, const std::vector<double>& widths, qint64 contentWidth) const
{
    const ReportRecordList& list = m_snapshot.gInfusions;
    auto column = [&list, index](const char* name) { return recordAt(list, index)[QString::fromLatin1(name)]; };
    auto row = descriptionRow(
        column("Description").toString(), shaded, widths.at(0), static_cast<double>(contentWidth), oRowLeftStyle);
    // Seven cells here, as this table also shows a tax rate. TaxType tells where the money is
    // added, not where it is drawn from, so its text comes from taxClassText and not from the
    // two-way choice in SpecialExpense_row.
    appendCells(*row,
        widths,
        { { moneyText(columnNumber(column("Value"))), oRightColumnStyle },
            { percentText(columnNumber(column("Return1"))), oRowCenterStyle, 5 },
            { ageText(column("StartAge")), oRowCenterStyle, 5 },
            { ageText(column("Duration")), oRowCenterStyle, 5 },
            { percentText(columnNumber(column("Return2"))), oRowCenterStyle, 5 },
            { percentText(columnNumber(column("TaxRate"))), oRowCenterStyle, 5 },
            { taxClassText(column("TaxType").toInt64(), QStringLiteral("Tax-Deferred (NQ)")), oRowCenterStyle, 5 } });
    return row;
}
