/*
 * Prints the table of current debts with a totals row under it, over as many pages as the
 * TableFlow needs. printLiabilities opens the flow, lets it pull rows from Liability_Row, then
 * places the rule and the totals, and closes with the end texts. The same test, liabilityListed,
 * decides which debts get a row and which are added up, so the two agree.
 */
#include "reports/detail/DetailTableFlow.h"
#include "reports/detail/rptDetailReport.h"

#include <cmath>

using namespace BKS_Shorts;
using namespace detail_report;

namespace {

const TableSection& liabilitiesSection()
{
    static const TableSection section = [] {
        TableSection s;
        s.title = QStringLiteral("Liabilities");
        s.continuationTitle = QStringLiteral("Liabilities (Cont'd)");
        s.introduction = QStringLiteral("These are Current Liabilities.  This page shows you the items entered on the "
                                        "Liabilities screen that are also enabled to be included in the plan.");
        s.introductionGap = 30;
        // Leading commas give the captions five lines apiece, with the words at the bottom: APR
        // stands level with Value and Payment.
        s.captions = { QStringLiteral(",,,Liability,Description"),
            QStringLiteral(",,,Current,Value"),
            QStringLiteral(",,,,APR"),
            QStringLiteral(",,,Monthly,Payment") };
        // The fractions add up to 1, so the last column ends at the right margin.
        s.fractions = { 0.55, 0.15, 0.15, 0.15 };
        s.captionAllowance = 25;
        s.closingLimit = 28;
        s.noOtherText = QStringLiteral("No Other Liabilities Were Entered.");
        return s;
    }();
    return section;
}

// A debt is listed when it is owed (amount above 0) and enabled.
bool liabilityListed(const RecordCopy& debt)
{
    // The net worth page repeats this test in its own code; a change here has to be made there
    // too, or the two pages list different debts.
    return debt[QStringLiteral("Amount")].toDouble() > 0 && debt[QStringLiteral("UseIt")].toBool();
}

} // namespace

// The order of the calls matters: the rule and the totals go wherever the rows left flow.top, and
// the closing texts go below them.
void rptDetailReport::printLiabilities(Document& document)
{
    const ReportRecordList& list = m_snapshot.gLiabilities;
    TableFlow flow(*this, document, liabilitiesSection());
    flow.openStandard();
    RowLoop loop;
    loop.upperBound = [&list] { return lastIndex(list); };
    loop.listed = [&list](qint64 i) { return liabilityListed(recordAt(list, i)); };
    loop.build
        = [this, &flow](qint64 i, bool shaded) { return Liability_Row(i, shaded, flow.widths(), flow.contentWidth()); };
    flow.rows(loop);

    // The rule and the totals row, together on one page.
    auto totals = Liability_Totals(flow.widths(), flow.contentWidth());
    // Asks for the whole block at once: 5 points to the rule, 5 more to the totals, and the row's
    // own height. It has to come before the first step, since the page and top may be different
    // ones afterwards.
    flow.makeRoom(5 + 5 + totals->Bounds().Height, false);
    flow.top += 5;
    // Read after the room is made and the step taken, so the rule lands on the page that also
    // takes the totals.
    const auto y = static_cast<double>(flow.top);
    flow.page().Append(std::make_shared<LineItem>(static_cast<double>(kLeftMarginPt),
        y,
        static_cast<double>(kPageWidthPt - kRightMarginPt),
        y,
        oFooterLineGreen));
    flow.top += 5;
    totals->Left = static_cast<double>(kLeftMarginPt);
    totals->Top = static_cast<double>(flow.top);
    flow.page().Append(totals);
    flow.closingTexts();
    flow.finish();
}

// Builds the row at the origin for the flow to place. The index must be valid and widths must hold
// the four columns.
std::shared_ptr<GroupItem> rptDetailReport::Liability_Row(
    qint64 index, bool shaded, const std::vector<double>& widths, qint64 contentWidth) const
{
    const ReportRecordList& list = m_snapshot.gLiabilities;
    auto row = descriptionRow(recordAt(list, index)[QStringLiteral("Description")].toString(),
        shaded,
        widths.at(0),
        static_cast<double>(contentWidth),
        oRowLeftStyle);
    appendCells(*row,
        widths,
        { { moneyText(recordAt(list, index)[QStringLiteral("Amount")].toDouble()), oRightColumnStyle },
            { percentText(recordAt(list, index)[QStringLiteral("APR")].toDouble()), oRightColumnStyle, 5 },
            { moneyText(recordAt(list, index)[QStringLiteral("Payment")].toDouble()), oRightColumnStyle } });
    return row;
}

std::shared_ptr<GroupItem> rptDetailReport::Liability_Totals(const std::vector<double>& widths, qint64)
{
    // The totals are those of the rows listed: a debt without a row counts in neither.
    const ReportRecordList& list = m_snapshot.gLiabilities;
    // Both sums start at 0, so a plan with no listed debt still prints a TOTAL row, with zero
    // amounts.
    double amount = 0;
    double payment = 0;
    for (qint64 i = 0; i <= lastIndex(list); ++i) {
        const RecordCopy& debt = recordAt(list, i);
        // A debt of 500 that is switched off beside an enabled one of 1000 leaves the total at
        // 1000.
        if (liabilityListed(debt)) {
            amount += debt[QStringLiteral("Amount")].toDouble();
            payment += debt[QStringLiteral("Payment")].toDouble();
        }
        YieldPoint();
    }
    auto row = std::make_shared<GroupItem>();
    row->Append(std::make_shared<TextItem>(QStringLiteral("TOTAL"), 0, 0, widths.at(0), 11, oLeftColumnStyleBold));
    const double amountLeft = std::trunc(widths.at(0));
    row->Append(std::make_shared<TextItem>(moneyText(amount), amountLeft, 0, widths.at(1), 11, oRightColumnStyleBold));
    // Cuts after each column, as the captions do, and steps over the APR column, which has no
    // total. With widths of 302.5, 82.5 and 82.5 the starts are 302, 384 and 466; a single cut at
    // the end would give 467 and miss the column.
    const double paymentLeft = std::trunc(std::trunc(amountLeft + widths.at(1)) + widths.at(2));
    row->Append(std::make_shared<TextItem>(moneyText(payment), paymentLeft, 0, widths.at(3), 9, oRightColumnStyleBold));
    return row;
}
