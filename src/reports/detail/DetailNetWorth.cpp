/*
 * Prints the net worth statement: listed investments with their total, listed debts with theirs,
 * and the difference. One TableFlow carries both tables, so its page and top run on from the first
 * to the second. The totals are gathered while the flow builds the rows, which means a total can
 * be printed only after its rows call has returned. Sums are kept in whole dollars so that the
 * printed figures add up.
 */
#include "platform/Currency.h"
#include "reports/detail/DetailTableFlow.h"
#include "reports/detail/rptDetailReport.h"

#include <cmath>

using namespace BKS_Shorts;
using namespace detail_report;

namespace {

const TableSection& netWorthSection()
{
    static const TableSection section = [] {
        TableSection s;
        s.title = QStringLiteral("Net Worth");
        s.continuationTitle = QStringLiteral("Net Worth (Cont'd)");
        s.introduction = QStringLiteral("This is an estimate of your Net Worth based on the assets, retirement "
                                        "investments and liabilities that you have entered.");
        s.introductionGap = 25;
        // Two lines of caption make 9 * 2 + 2 = 20 points, the 20 that printNetWorth reserves
        // before the liabilities' captions; a third line would need that sum changed.
        s.captions = { QStringLiteral(",Description"), QStringLiteral("Current,Value") };
        s.fractions = { 0.75, 0.25 };
        s.captionAllowance = 25;
        return s;
    }();
    return section;
}

constexpr qint64 RowAdvance = 11;

// The whole dollars a money text shows for the amount: a total of such
// amounts agrees with the rows above it.
qint64 shownDollars(double amount)
{
    // Two amounts of 100.40 show as 100 each and total 200 here; adding first and rounding later
    // would print 201. Halves go away from zero, so 100.50 counts as 101.
    return static_cast<qint64>(roundHalfAwayFromZero(amount, 0));
}

} // namespace

void rptDetailReport::printNetWorth(Document& document)
{
    const ReportRecordList& investments = m_snapshot.gInvestments;
    const ReportRecordList& liabilities = m_snapshot.gLiabilities;
    TableFlow flow(*this, document, netWorthSection());
    flow.openStandard(QStringLiteral("Assets & Investments"));
    // Filled by the build callbacks below as a side effect, so a record built twice would count
    // twice.
    qint64 assetsTotal = 0;
    qint64 liabilitiesTotal = 0;

    RowLoop assets;
    assets.upperBound = [&investments] { return lastIndex(investments); };
    assets.listed = [&investments](qint64 i) {
        const RecordCopy& investment = recordAt(investments, i);
        return columnNumber(investment[QStringLiteral("BalanceStart")]) > 0
            && investment[QStringLiteral("UseIt")].toBool();
    };
    assets.build = [&](qint64 i, bool shaded) {
        const RecordCopy& investment = recordAt(investments, i);
        const double balance = investment[QStringLiteral("BalanceStart")].toDouble();
        // Adds the rounded amount, not the balance itself, to match the text made in the next
        // statement.
        assetsTotal += shownDollars(balance);
        return NetWorth_Row({ investment[QStringLiteral("description")].toString(), moneyText(balance) },
            shaded,
            flow.widths(),
            flow.contentWidth());
    };
    assets.advance = RowAdvance;
    flow.rows(assets);

    // Reads the flow's page and top at the moment of the call and does not move top; the steps
    // around the calls do.
    auto totalRow = [&](const QString& label, qint64 total) {
        flow.page().Append(
            NetWorth_Total({ label, moneyText(static_cast<double>(total)) }, flow.widths(), kLeftMarginPt, flow.top));
    };
    // The assets' total; then the liabilities' heading and captions with room for a row under them.
    flow.makeRoom(2 + 11, true);
    flow.top += 2;
    totalRow(QStringLiteral("Total"), assetsTotal);
    flow.top += 20;
    // 7 points, 20 for the two-line captions and one row of 11 make 38, so the heading cannot end
    // up alone at the foot of a page.
    flow.makeRoom(7 + 20 + RowAdvance, true, false);
    flow.drawHeading(QStringLiteral("Liabilities"));
    flow.drawCaptions();
    // Starts the bands afresh, so the first debt looks the same whether the number of investments
    // was odd or even.
    flow.shading = true;

    RowLoop debts;
    debts.upperBound = [&liabilities] { return lastIndex(liabilities); };
    // The same condition as liabilityListed on the liabilities page; keep the two alike so that
    // both pages show the same debts.
    debts.listed = [&liabilities](qint64 i) {
        const RecordCopy& debt = recordAt(liabilities, i);
        return debt[QStringLiteral("Amount")].toDouble() > 0 && debt[QStringLiteral("UseIt")].toBool();
    };
    debts.build = [&](qint64 i, bool shaded) {
        const RecordCopy& debt = recordAt(liabilities, i);
        const double amount = debt[QStringLiteral("Amount")].toDouble();
        liabilitiesTotal += shownDollars(amount);
        return NetWorth_Row({ debt[QStringLiteral("Description")].toString(), moneyText(amount) },
            shaded,
            flow.widths(),
            flow.contentWidth());
    };
    debts.advance = RowAdvance;
    debts.minimumSpace = 53;
    flow.rows(debts);

    // The liabilities' total, the rule and the net worth, together on one page.
    flow.makeRoom(2 + 17 + 5 + 11, false);
    // The 35 points just reserved are the steps taken from here on, 2, 17 and 5, plus 11 for the
    // last row. Change a step and the sum must change with it.
    flow.top += 2;
    totalRow(QStringLiteral("Total"), liabilitiesTotal);
    flow.top += 17;
    const auto y = static_cast<double>(flow.top);
    flow.page().Append(std::make_shared<LineItem>(static_cast<double>(kLeftMarginPt),
        y,
        static_cast<double>(kPageWidthPt - kRightMarginPt),
        y,
        oFooterLineGreen));
    flow.top += 5;
    // Both totals are whole dollars, so the result is exactly the difference of the two printed
    // figures. It goes negative when the debts are larger: 100 against 150 gives -50.
    totalRow(QStringLiteral("Net Worth"), assetsTotal - liabilitiesTotal);
    // The closing text is left out when 50 points or less remain, so it never forces a new page.
    if (flow.usableBottom() - flow.top > 50) {
        flow.top += 20;
        flow.centredText(BlankPageText);
    }
    flow.finish();
}

// Builds the row at the origin, for the flow to place. A missing text becomes an empty cell,
// because value() returns an empty string, but a missing width throws.
std::shared_ptr<GroupItem> rptDetailReport::NetWorth_Row(
    const QStringList& texts, bool shaded, const std::vector<double>& widths, qint64 contentWidth) const
{
    auto row = std::make_shared<GroupItem>();
    // The band is appended before the texts so that they lie on top of it. It is 10 points high in
    // a step of 11, which leaves a thin gap to the next row.
    if (shaded) {
        auto shading = std::make_shared<RectItem>(0, 0, static_cast<double>(contentWidth), 10);
        shading->Style = shadingStyle();
        row->Append(shading);
    }
    // Rows stand a fixed 11 points apart: a long description ends in an ellipsis on its one line.
    auto label = std::make_shared<TextItem>(texts.value(0), 0, 0, widths.at(0), 9, oRowLeftStyle);
    label->OneLine = true;
    row->Append(label);
    row->Append(
        std::make_shared<TextItem>(texts.value(1), std::trunc(widths.at(0)), 0, widths.at(1), 9, oRightColumnStyle));
    return row;
}

// Uses the same column split as NetWorth_Row, so a total stands under the amounts it adds up.
// Unlike that method it also sets the row's position, since totals are put on the page directly
// and not through a RowLoop.
std::shared_ptr<GroupItem> rptDetailReport::NetWorth_Total(
    const QStringList& texts, const std::vector<double>& widths, qint64 left, qint64 top) const
{
    auto row = std::make_shared<GroupItem>();
    row->Append(std::make_shared<TextItem>(texts.value(0), 0, 0, widths.at(0), 11, oLeftColumnStyleBold));
    row->Append(std::make_shared<TextItem>(
        texts.value(1), std::trunc(widths.at(0)), 0, widths.at(1), 11, oRightColumnStyleBold));
    row->Left = static_cast<double>(left);
    row->Top = static_cast<double>(top);
    return row;
}
