/*
 * Builds a document of one graph page. CreateReport sets the geometry, makes the styles and
 * appends the page that the derived report's buildPage returns. Both derived pages start from
 * newPage, add the shared header and pass the body frame, the snapshot's picture and the
 * disclaimer to GraphPages. The report holds the snapshot by reference, so the snapshot must
 * outlive it.
 */
#include "reports/cGraphReport.h"

#include "reports/ReportStyles.h"

using namespace BKS_Shorts;

namespace {

const QString Arial = QStringLiteral("Arial");
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
constexpr auto Left = TextAlignment::Left;
constexpr auto Center = TextAlignment::Center;
constexpr auto Right = TextAlignment::Right;

using Row = StyleRow<cGraphReport>;

// The graph reports' style sets, in the order they are made.
const std::vector<Row>& styleTable()
{
    // Each row names a style member and lists just the attributes it sets; oRowStyle, for example,
    // has a size but no font. A style member added to the class needs a row here, or it is still
    // unset after SetupStyles.
    static const std::vector<Row> table = {
        { &cGraphReport::oDefaultStyle, { .font = Arial, .size = 9 } },
        { &cGraphReport::oTitleStyle, { .size = 14, .bold = true } },
        { &cGraphReport::oSubtitleStyle, { .size = 9, .bold = true, .underline = true } },
        { &cGraphReport::oSubtitleUStyle, { .size = 9, .bold = false, .underline = true } },
        { &cGraphReport::oSubtitleRightStyle, { .size = 10, .bold = true, .align = Right } },
        { &cGraphReport::oHeaderStyle, { .size = 16, .bold = true, .underline = false } },
        { &cGraphReport::oHeaderCenterStyle, { .size = 14, .bold = true, .underline = false, .align = Center } },
        { &cGraphReport::oCoverDisclaimStyle,
            { .font = Arial, .size = 8, .bold = false, .underline = false, .align = Left } },
        { &cGraphReport::oCoverClientStyle, { .font = Arial, .size = 12, .bold = true, .align = Center } },
        { &cGraphReport::oCoverContactStyle, { .font = Arial, .size = 9, .bold = true } },
        { &cGraphReport::oParagraphStyle, { .size = 9 } },
        { &cGraphReport::oRowHeaderStyle, { .size = 8, .bold = true, .underline = false, .align = Center } },
        { &cGraphReport::oRowHeaderStyle7, { .size = 7, .bold = true, .underline = false, .align = Center } },
        { &cGraphReport::oRowHeaderLeftStyle, { .size = 8, .bold = true, .underline = false, .align = Left } },
        { &cGraphReport::oRowStyle, { .size = 8 } },
        { &cGraphReport::oRowCenterStyle, { .size = 8, .align = Center } },
        { &cGraphReport::oRowLeftStyle, { .size = 8, .align = Left } },
        { &cGraphReport::oRightColumnStyle, { .size = 8, .align = Right } },
        { &cGraphReport::oLeftColumnStyle, { .size = 8, .align = Left } },
        { &cGraphReport::oCenterTextStyle, { .size = 9, .align = Center } },
        { &cGraphReport::oFooterStyle, { .bold = true } },
        { &cGraphReport::oFooterNameStyle, { .align = Left } },
        { &cGraphReport::oFooterPageStyle, { .align = Center } },
        { &cGraphReport::oRealThinBorder, { .lineWidth = 0.5, .lineColor = Black } },
        { &cGraphReport::oRealThinBorderRed, { .lineWidth = 0.5, .lineColor = Red } },
        { &cGraphReport::oThinBorder, { .lineWidth = 1, .lineColor = Black } },
        { &cGraphReport::oThickBorder, { .lineWidth = 2, .lineColor = Black } },
    };
    return table;
}

} // namespace

cGraphReport::cGraphReport(const ReportSnapshot& snapshot)
    : m_snapshot(snapshot)
{
}

DocumentPtr cGraphReport::CreateReport()
{
    // Must come before the page is built: the geometry fields start at 0, so newPage would
    // otherwise make a page of 0 x 0.
    PageSetup();
    oDoc = std::make_shared<Document>();
    oDoc->Title = title();
    // Must precede buildPage, because newPage and AddHeader hand the current style pointers to the
    // page and its items. Running it again makes new sets and does not change those already handed
    // out.
    SetupStyles();
    oDoc->AppendPage(buildPage());
    return oDoc;
}

void cGraphReport::SetupStyles()
{
    applyStyleTable(*this, styleTable());
}

PagePtr cGraphReport::newPage() const
{
    return std::make_shared<Page>(static_cast<double>(kPageWidthPt), static_cast<double>(kPageHeightPt), oDefaultStyle);
}

void cGraphReport::AddHeader(Page& page, const QString& title)
{
    const auto l = static_cast<double>(kLeftMarginPt);
    const auto t = static_cast<double>(kTopMarginPt);
    // With the standard geometry the title box starts at 36, 36 and is 612 - 36 - 36 = 540 wide
    // and 20 high.
    page.Append(std::make_shared<TextItem>(
        title, l, t, static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt), 20, oHeaderCenterStyle));
    // The rule lies at 36 + 18 = 54, two points above the bottom edge of the title box, and runs
    // from 36 to 576.
    page.Append(
        std::make_shared<LineItem>(l, t + 18, static_cast<double>(kPageWidthPt - kRightMarginPt), t + 18, oThinBorder));
}

GraphPages::Frame cGraphReport::bodyFrame() const
{
    // With the standard geometry: left 36, width 540, and a bottom of 792 - 36 = 756, measured
    // from the top of the page.
    return { static_cast<double>(kLeftMarginPt),
        static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt),
        static_cast<double>(kPageHeightPt - kBottomMarginPt),
        oParagraphStyle };
}

PagePtr rptIncomeGraph::IncomeGraph()
{
    PagePtr page = newPage();
    AddHeader(*page, GraphPages::IncomeTitle);
    // The body starts at 96 + 18 = 114, which is 60 points below the header rule.
    GraphPages::addIncomeBody(*page,
        bodyFrame(),
        static_cast<double>(kRowStartPt + 18),
        m_snapshot.copyIncomeGraph,
        m_snapshot.iniRigDisclaimer);
    return page;
}

PagePtr rptSavingsGraph::SavingsGraph()
{
    PagePtr page = newPage();
    AddHeader(*page, GraphPages::SavingsTitle);
    // Uses the same frame and start as the income page, so both graphs begin at the same height;
    // the picture differs, the disclaimer text is shared.
    GraphPages::addSavingsBody(*page,
        bodyFrame(),
        static_cast<double>(kRowStartPt + 18),
        m_snapshot.copySavingsGraph,
        m_snapshot.iniRigDisclaimer);
    return page;
}
