/*
 * Builds the investment part of the report: a summary by tax class, then a table of the listed
 * investments under it. PrintInvestments hands the table to a TableFlow, while Investments fills a
 * single page itself and stops at its row limit. Both begin with investmentSummaryPage and then
 * portfolioOpening, which pass the vertical position along in top, so that order must stay. Both
 * also take their texts and column fractions from portfolioSection and their rows from
 * Investment_row.
 */
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/ControlUtils.h"
#include "reports/detail/DetailTableFlow.h"
#include "reports/detail/InvestmentSummary.h"
#include "reports/detail/rptDetailReport.h"

#include <algorithm>
#include <cmath>

using namespace BKS_Shorts;
using namespace detail_report;

namespace {

const QString SummaryMoney = QStringLiteral("-\\$###,###,###0");
const QString SummaryPercent = QStringLiteral("-#0.00%");
const QString NotApplicable = QStringLiteral("N/A");

const TableSection& portfolioSection()
{
    static const TableSection section = [] {
        TableSection s;
        s.title = QStringLiteral("Investment Portfolio");
        s.continuationTitle = QStringLiteral("Investment Portfolio (Cont'd)");
        s.introduction = QStringLiteral(
            "This section only lists items you entered on the Investments screen that are also enabled.");
        s.introductionGap = 18;
        // The captions split into four lines apiece, so the words end on a common bottom line and
        // the block is 9 * 4 + 2 = 38 points high.
        s.captions = { QStringLiteral(", , ,Description"),
            QStringLiteral(", ,Current,Value"),
            QStringLiteral("Estimated,Return,BEFORE,Retirement"),
            QStringLiteral("Estimated,Return,DURING,Retirement"),
            QStringLiteral(" , , ,Tax Type") };
        // Together 1.01 of the content width: the tax class column reaches past the margin.
        s.fractions = { 0.30, 0.15, 0.15, 0.15, 0.26 };
        s.captionAllowance = 15;
        // Investments prints its closing texts only below this number of rows: 13 rows still get
        // them, 14 do not.
        s.closingLimit = 14;
        s.firstClosingOffset = 18;
        s.secondClosingOffset = 18;
        s.noOtherText = QStringLiteral("No Other Investments Were Entered.");
        return s;
    }();
    return section;
}

// An investment is listed when its balance, read from its text, is above 0 and it is enabled.
bool portfolioListed(const RecordCopy& record)
{
    return columnNumber(record[QStringLiteral("BalanceStart")]) > 0 && record[QStringLiteral("UseIt")].toBool();
}

} // namespace

// Retired means here that the current age equals the retirement age, for the client or for a
// spouse. A plan without a spouse is normal, but one without a client record throws.
bool rptDetailReport::alreadyRetired() const
{
    if (!m_snapshot.clientRetirement)
        throw NilObjectException(QStringLiteral("The plan has no client record."));
    const auto& client = *m_snapshot.clientRetirement;
    if (client.age == client.retAge)
        return true;
    const auto& spouse = m_snapshot.spouseRetirement;
    return spouse && spouse->age == spouse->retAge;
}

// The records are checked before the page is made, so a missing one throws with nothing half
// built. The incoming value of top is overwritten. It comes back at the last line of text, not
// below it: kRowStartPt + 119, or 12 more when the retirement note is printed. The caller has to
// step past that line itself.
PagePtr rptDetailReport::investmentSummaryPage(qint64& top)
{
    if (!m_snapshot.accountGroups)
        throw NilObjectException(QStringLiteral("The plan has no aggregate record."));
    const InvestmentSummary summary = investmentSummary(*m_snapshot.accountGroups);
    const bool retired = alreadyRetired();

    PagePtr page = newPage();
    const qint64 L = kLeftMarginPt;
    const qint64 W = kPageWidthPt - kLeftMarginPt - kRightMarginPt;
    const double w = static_cast<double>(W);
    AddPageHeader(*page, QStringLiteral("Aggregate Investment Summary"));

    top = kRowStartPt + 15;
    auto paragraph = std::make_shared<TextItem>(
        QStringLiteral("These are the Investments that are to be used for retirement.  This page does not list any "
                       "items listed as Assets.  Those are listed on the Net Worth page."),
        static_cast<double>(L),
        static_cast<double>(top),
        w,
        20,
        oParagraphStyle);
    // The height grows with the wrapped text, but the step of 23 below is fixed, so a longer text
    // would run into the captions.
    paragraph->AutoAdjustHeight = true;
    paragraph->WrapLines = true;
    page->Append(paragraph);
    top += 23;

    // The first caption has five pieces against four in the others, so top moves by 9 * 5 + 2 = 47
    // and a blank line stays under the words.
    const QStringList captions { QStringLiteral(",  , , ,   "),
        QStringLiteral(" , ,Current,Value"),
        retired ? QStringLiteral("Estimated,Return,BEFORE,Retirement*")
                : QStringLiteral("Estimated,Return,BEFORE,Retirement"),
        QStringLiteral("Estimated,Return,DURING,Retirement") };
    AddTableHeader(*page, L, top, 15, captions, { w * 0.45, w * 0.15, w * 0.15, w * 0.15 });
    const std::vector<double> widths { w * 0.40, w * 0.15, w * 0.15, w * 0.15 };

    // Draws at the current top and does not move it; the steps between the calls below do that,
    // and leaving one out would print two rows over each other.
    auto row = [&](const QString& label, double balance, double before, double during) {
        double x = static_cast<double>(L);
        const auto y = static_cast<double>(top);
        page->Append(std::make_shared<TextItem>(label, x, y, widths[0], 9, oRowLeftStyle));
        x = std::trunc(x + widths[0]);
        page->Append(std::make_shared<TextItem>(
            NumberFormat::format(balance, SummaryMoney), x, y, widths[1] + 15, 9, oRightColumnStyle));
        x = std::trunc(x + widths[1]);
        // Once someone is retired the return before retirement has no meaning, so it reads N/A in
        // the totals row as well. Otherwise the stored percent is divided by 100 because the
        // pattern's percent sign scales it up again: 6 becomes 0.06 and prints as 6.00%.
        const QString beforeText = retired ? NotApplicable : NumberFormat::format(before / 100.0, SummaryPercent);
        page->Append(std::make_shared<TextItem>(beforeText, x, y, widths[2] + 15, 9, oRightColumnStyle));
        x = std::trunc(x + widths[2]);
        page->Append(std::make_shared<TextItem>(
            NumberFormat::format(during / 100.0, SummaryPercent), x, y, widths[3] + 15, 9, oRightColumnStyle));
    };
    auto classRow = [&row](const QString& label, const ClassFigures& figures) {
        row(label, static_cast<double>(figures.BalanceStart), figures.PreReturn, figures.RetReturn);
    };
    classRow(QStringLiteral("Tax-Deferred Investments:"), summary.TaxDeferred);
    top += 10;
    classRow(QStringLiteral("Taxable Investments:"), summary.Taxable);
    top += 10;
    classRow(QStringLiteral("Tax-Free Investments:"), summary.TaxFree);
    top += 12;
    page->Append(std::make_shared<LineItem>(
        static_cast<double>(L), static_cast<double>(top), w - 10, static_cast<double>(top), oRealThinBorder));
    top += 2;
    // The rates of the totals row are the blended ones from the summary, since returns of separate
    // classes cannot be added up.
    row(QStringLiteral("TOTALS:"),
        static_cast<double>(summary.totalBalance),
        summary.retBlendBeforeRet,
        summary.retBlendAfterRet);

    // The asterisk in the note answers the one that the BEFORE caption carries under the same
    // condition.
    if (retired) {
        top += 12;
        const QString note = m_snapshot.spouseRetirement
            ? QStringLiteral("* The plan indicates one spouse is already retired.")
            : QStringLiteral("* The plan indicates you are already retired.");
        // The start is set back from W by the measured width in whole points, so a longer wording
        // begins further left and does not run off to the right.
        const auto noteWidth
            = static_cast<qint64>(std::trunc(qvGlobalFunctions::MeasureStringWidth(note, QStringLiteral("Arial"), 8)));
        page->Append(std::make_shared<TextItem>(
            note, static_cast<double>(W - noteWidth), static_cast<double>(top), w, 20, oRowLeftStyle));
    }
    return page;
}

// Expects top at the last line already printed and leaves it at the first row of the table.
// Without captionStep the captions' own height of 38 decides where that is; with a step of 40 the
// rows begin 2 points lower, whatever the captions measure.
void rptDetailReport::portfolioOpening(Page& page, qint64& top, std::optional<qint64> captionStep)
{
    const TableSection& section = portfolioSection();
    const auto L = static_cast<double>(kLeftMarginPt);
    const auto W = static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt);
    top += 24;
    top += 10;
    page.Append(std::make_shared<TextItem>(section.title, L, static_cast<double>(top), W, 20, oHeaderCenterStyle));
    top += 18;
    page.Append(std::make_shared<LineItem>(L,
        static_cast<double>(top),
        static_cast<double>(kPageWidthPt - kRightMarginPt),
        static_cast<double>(top),
        oThinBorder));
    top += 10;
    page.Append(std::make_shared<TextItem>(section.introduction, L, static_cast<double>(top), W, 20, oRowLeftStyle));
    top += section.introductionGap;
    std::vector<double> widths;
    // There must be at least as many fractions as captions, or AddTableHeader throws.
    for (double fraction : section.fractions)
        widths.push_back(W * fraction);
    const qint64 captionTop = top;
    AddTableHeader(page, kLeftMarginPt, top, section.captionAllowance, section.captions, widths);
    if (captionStep)
        top = captionTop + *captionStep;
}

void rptDetailReport::PrintInvestments(Document& document)
{
    qint64 top = 0;
    PagePtr page = investmentSummaryPage(top);
    portfolioOpening(*page, top, std::nullopt);

    const ReportRecordList& list = m_snapshot.gInvestments;
    TableFlow flow(*this, document, portfolioSection());
    // The flow takes over the page already begun, at the height where the captions ended, so this
    // comes before any row is asked for.
    flow.openOn(page, top);
    RowLoop loop;
    // The callbacks hold references to the list and the flow, so the loop must not be used after
    // this method returns.
    loop.upperBound = [&list] { return lastIndex(list); };
    loop.listed = [&list](qint64 i) { return portfolioListed(recordAt(list, i)); };
    loop.build = [this, &flow](qint64 i, bool shaded) { return Investment_row(i, shaded, flow.widths()); };
    flow.rows(loop);
    flow.closingTexts();
    flow.finish();
}

// Returns the page to the caller and adds it to no document. idxInvest is written only when the
// page fills up: if the first 21 records are all listed, the last one placed has index 20 and
// idxInvest becomes 21. With fewer rows it keeps its old value.
PagePtr rptDetailReport::Investments()
{
    // The page takes at most 21 rows, 11 points apart.
    constexpr qint64 MaxRows = 21;
    constexpr qint64 RowAdvance = 11;
    qint64 top = 0;
    PagePtr page = investmentSummaryPage(top);
    portfolioOpening(*page, top, 40);

    const TableSection& section = portfolioSection();
    const auto W = static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt);
    std::vector<double> widths;
    for (double fraction : section.fractions)
        widths.push_back(W * fraction);
    const ReportRecordList& list = m_snapshot.gInvestments;
    // Flips with a placed row, not with a record, so skipped investments do not disturb the
    // alternating bands.
    bool shading = true;
    qint64 placed = 0;
    for (qint64 i = 0; i <= lastIndex(list); ++i) {
        if (portfolioListed(recordAt(list, i))) {
            auto row = Investment_row(i, shading, widths);
            // The row is built at the origin and must get its place first, because the check below
            // compares its bottom edge with the page.
            row->Left = static_cast<double>(kLeftMarginPt);
            row->Top = static_cast<double>(top);
            // A description that would reach below the usable bottom ends at its last line above it.
            if (row->Bounds().Bottom() > static_cast<double>(kUsableBottomPt()))
                cutDescription(*row, static_cast<double>(kUsableBottomPt() - top));
            page->Append(row);
            // The step is fixed and does not follow the height of the row.
            top += RowAdvance;
            shading = !shading;
            ++placed;
            if (placed > MaxRows - 1) {
                idxInvest = i + 1;
                break;
            }
        }
        YieldPoint();
    }
    // The limit is dereferenced without a test, so portfolioSection must go on setting it. A page
    // with no rows gets these texts too.
    if (placed < *section.closingLimit) {
        top += section.firstClosingOffset;
        page->Append(std::make_shared<TextItem>(
            BlankPageText, static_cast<double>(kLeftMarginPt), static_cast<double>(top), W, 20, oCenterTextStyle));
        top += section.secondClosingOffset;
        page->Append(std::make_shared<TextItem>(section.noOtherText,
            static_cast<double>(kLeftMarginPt),
            static_cast<double>(top),
            W,
            20,
            oCenterTextStyle));
    }
    return page;
}

// Builds one table row at the origin; the caller sets Left and Top. The index must be one that the
// list holds, and widths needs five entries, since at() throws on a shorter vector.
std::shared_ptr<GroupItem> rptDetailReport::Investment_row(
    qint64 index, bool shaded, const std::vector<double>& widths) const
{
    const ReportRecordList& list = m_snapshot.gInvestments;
    const auto W = static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt);
    // The columns add up to 1.01 of the content width: the tax class cell,
    // otherwise 3 points narrower than its column, ends at the right margin.
    double taxLeft = 0;
    // Adds up the column starts with the same cut to whole points as the captions, to learn where
    // the tax class column begins.
    for (std::size_t k = 0; k < 4; ++k)
        taxLeft = std::trunc(taxLeft + widths.at(k));
    // With a content width of 540 the column starts at 405 and is 140.4 wide, so it would end at
    // 545.4. The allowance becomes -5.4 and the cell ends at 540. Narrower columns would leave it
    // at -3.
    const double taxAllowance = std::min(-3.0, W - taxLeft - widths.at(4));
    auto row = descriptionRow(
        recordAt(list, index)[QStringLiteral("Description")].toString(), shaded, widths.at(0), W, oRowLeftStyle);
    // The cells fill the columns after the description from left to right, so their order has to
    // match the captions in portfolioSection.
    appendCells(*row,
        widths,
        { { moneyText(columnNumber(recordAt(list, index)[QStringLiteral("BalanceStart")])), oRightColumnStyle },
            { percentText(columnNumber(recordAt(list, index)[QStringLiteral("PreReturn")])), oRightColumnStyle },
            { percentText(columnNumber(recordAt(list, index)[QStringLiteral("RetReturn")])), oRightColumnStyle },
            { taxClassText(recordAt(list, index)[QStringLiteral("TaxType")].toInt64(),
                  QStringLiteral("Tax-Deferred (Non-Qual)")),
                oRightColumnStyle,
                taxAllowance } });
    return row;
}
