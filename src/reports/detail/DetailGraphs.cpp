/*
 * Makes the income and savings graph pages: each starts as a new page with a header, then
 * GraphPages adds the body from the snapshot's data. The page is returned to the caller, not added
 * to a document here.
 */
#include "reports/GraphPages.h"
#include "reports/detail/rptDetailReport.h"

using namespace BKS_Shorts;

namespace {

// Where a graph page's body goes: the text width, down to the footer band.
GraphPages::Frame graphFrame(const rptDetailReport& report)
{
    // Both pages use this frame, so a change to its margins, lower limit or text style reaches
    // both.
    return { static_cast<double>(report.kLeftMarginPt),
        static_cast<double>(report.kPageWidthPt - report.kLeftMarginPt - report.kRightMarginPt),
        static_cast<double>(report.kUsableBottomPt()),
        report.oParagraphStyle };
}

} // namespace

PagePtr rptDetailReport::IncomeGraph()
{
    PagePtr page = newPage();
    AddPageHeader(*page, GraphPages::IncomeTitle);
    GraphPages::addIncomeBody(*page,
        graphFrame(*this),
        static_cast<double>(kRowStartPt + 33),
        m_snapshot.copyIncomeGraph,
        m_snapshot.iniRigDisclaimer);
    return page;
}

PagePtr rptDetailReport::SavingsGraph()
{
    PagePtr page = newPage();
    AddPageHeader(*page, GraphPages::SavingsTitle);
    GraphPages::addSavingsBody(*page,
        graphFrame(*this),
        static_cast<double>(kRowStartPt + 33),
        m_snapshot.copySavingsGraph,
        m_snapshot.iniRigDisclaimer);
    return page;
}
