/*
 * Builds the detailed report's document from a snapshot. CreateReport prepares geometry, styles
 * and the footer picture, lets each included section append its pages through the report object,
 * and then goes over the finished pages to add footers. The sections share the report's document,
 * style sets and running fields, so the preparation has to come first and the sections run one
 * after another.
 */
#include "reports/detail/rptDetailReport.h"

#include "reports/ReportStyles.h"

using namespace BKS_Shorts;

namespace {

const QString Arial = QStringLiteral("Arial");
const QColor Black(0, 0, 0);
const QColor FooterGreen(59, 89, 37);
constexpr auto Left = TextAlignment::Left;
constexpr auto Center = TextAlignment::Center;
constexpr auto Right = TextAlignment::Right;

using Row = StyleRow<rptDetailReport>;

// The detailed report's style sets, in the order they are made.
const std::vector<Row>& styleTable()
{
    using R = rptDetailReport;
    // Built at the first call and shared by later reports. The rows hold pointers to members, not
    // style objects, so applyStyleTable can fill whichever report it is given.
    static const std::vector<Row> table = {
        { &R::oDefaultStyle, { .font = Arial, .size = 9 } },
        { &R::oTitleStyle, { .size = 14, .bold = true } },
        { &R::oSubtitleStyle, { .size = 9, .bold = true, .underline = true } },
        { &R::oSubtitleUStyle, { .size = 9, .bold = false, .underline = true } },
        { &R::oHeaderCenterStyle, { .size = 14, .bold = true, .underline = false, .align = Center } },
        { &R::oSectionHeadingStyle, { .size = 12, .bold = true, .underline = false, .align = Center } },
        { &R::oCoverDisclaimStyle, { .font = Arial, .size = 8, .bold = false, .underline = false, .align = Left } },
        { &R::oCoverClientStyle, { .font = Arial, .size = 12, .bold = true, .align = Center } },
        { &R::oCoverContactStyle, { .font = Arial, .size = 9, .bold = true } },
        { &R::oParagraphStyle, { .size = 9 } },
        { &R::oRowHeaderStyle, { .size = 8, .bold = true, .underline = false, .align = Center } },
        { &R::oRowHeaderLeftStyle, { .size = 8, .bold = true, .underline = false, .align = Left } },
        { &R::oRowCenterStyle, { .size = 8, .align = Center } },
        { &R::oRowLeftStyle, { .size = 8, .align = Left } },
        { &R::oLeftColumnStyleBold, { .size = 8, .bold = true, .align = Left } },
        { &R::oRightColumnStyle, { .size = 8, .align = Right } },
        { &R::oRightColumnStyleBold, { .size = 8, .bold = true, .align = Right } },
        { &R::oCenterTextStyle, { .size = 9, .align = Center } },
        { &R::oFooterNameStyle, { .size = 9, .align = Left } },
        { &R::oFooterLineGreen, { .lineWidth = 0.5, .lineColor = FooterGreen } },
        { &R::oFooterPageStyle, { .size = 9, .align = Center } },
        { &R::oRealThinBorder, { .lineWidth = 0.5, .lineColor = Black } },
        { &R::oThinBorder, { .lineWidth = 1, .lineColor = Black } },
        { &R::oThickBorder, { .lineWidth = 2, .lineColor = Black } },
    };
    return table;
}

} // namespace

// The snapshot is kept by reference, so it must outlive the report. The section list is the
// report's own and can be replaced before CreateReport runs.
rptDetailReport::rptDetailReport(const ReportSnapshot& snapshot)
    : sections(detailSections())
    , from_age(snapshot.from_age)
    , to_age(snapshot.to_age)
    , m_snapshot(snapshot)
{
}

void rptDetailReport::SetupStyles()
{
    applyStyleTable(*this, styleTable());
}

PagePtr rptDetailReport::newPage() const
{
    // The page takes oDefaultStyle as it is at this moment; before SetupStyles has run that
    // pointer is still null.
    return std::make_shared<Page>(static_cast<double>(kPageWidthPt), static_cast<double>(kPageHeightPt), oDefaultStyle);
}

void rptDetailReport::loadFooterPicture()
{
    footerPic = adviserLogo(QStringLiteral("DefaultLogoSmall.jpg"), QStringLiteral("DefaultLogoSmall.png"));
}

DocumentPtr rptDetailReport::CreateReport()
{
    PageSetup();
    oDoc = std::make_shared<Document>();
    oDoc->Title = ReportTitle();
    SetupStyles();
    loadFooterPicture();
    pageSpaceLeft = 100;

    // A section with no builder, or one the snapshot's options leave out, adds no page and leaves
    // no gap. The order of the list is the order of the pages.
    for (const DetailSection& section : sections) {
        if (!section.build || !section.included(m_snapshot))
            continue;
        section.build(*this);
        YieldPoint();
    }

    // Every page but the first carries the footer, numbered against the final page count.
    if (m_snapshot.prtIncludePageNumbers == 1) {
        // A document of five pages gets footers at indexes 1 to 4, and a document of one page gets
        // none. This pass waits for the last section because earlier the page count is still
        // growing.
        for (int index = 1; index < oDoc->PageCount(); ++index) {
            AddFooter(*oDoc->Page(index), index);
            YieldPoint();
        }
    }
    return oDoc;
}
