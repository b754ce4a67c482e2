/*
 * Draws what stands at the top of a detail report page: the page header, in a classic form with a
 * banner picture or a plain form with two rules, and the caption row of a table. AddPageHeader
 * picks the form from the print settings in m_snapshot, and both forms put their text on the page
 * through appendOneLine. AddTableHeader is separate and works as a cursor: it draws at the
 * caller's top and moves it below the captions, ready for the first row.
 */
#include "calc/engine/WorksheetFigures.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"
#include "reports/detail/rptDetailReport.h"

#include <QImage>

#include <cmath>

using namespace BKS_Shorts;

// Outside any namespace: the resource's initialiser is a global function.
void initReportResources()
{
    Q_INIT_RESOURCE(reports);
}

namespace {

// The banner of the classic page header, loaded once and kept for the run.
const QImage& headerPicture()
{
    // The lambda runs on the first call and its result stays, a null image after a failed load
    // included, so a later call does not try again.
    static const QImage picture = [] {
        initReportResources();
        return QImage(QStringLiteral(":/reports/page_header2.jpg"));
    }();
    return picture;
}

} // namespace

void rptDetailReport::AddHeader(Page& page, const QString& title)
{
    const QImage& banner = headerPicture();
    // Without a picture the header still prints its texts. The banner's pixel height is used
    // directly as points.
    if (!banner.isNull())
        page.Append(std::make_shared<ImageItem>(
            banner, 9, 9, static_cast<double>(kPageWidthPt - 9), static_cast<double>(banner.height())));
    const auto left = static_cast<double>(kLeftMarginPt + 9);
    const auto width = static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt);
    appendOneLine(page, title, left, static_cast<double>(kTopMarginPt + 6), width, oHeaderCenterStyle);
    // The client name needs exactly 1 here, while AddPageHeader takes any nonzero prtPrintClassic
    // as classic.
    if (m_snapshot.prtPrintClientName == 1)
        appendOneLine(
            page, m_snapshot.ClientFullName, left, static_cast<double>(kTopMarginPt + 30), width, oCoverClientStyle);
}

void rptDetailReport::AddHeader2(Page& page, const QString& title)
{
    const auto left = static_cast<double>(kLeftMarginPt);
    const auto top = static_cast<double>(kTopMarginPt);
    const auto width = static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt);
    const auto right = static_cast<double>(kPageWidthPt - kRightMarginPt);
    appendOneLine(page, title, left, top, width, oHeaderCenterStyle);
    page.Append(std::make_shared<LineItem>(left, top + 18, right, top + 18, oThinBorder));
    page.Append(std::make_shared<LineItem>(left, top + 20, right, top + 20, oThinBorder));
    if (m_snapshot.prtPrintClientName == 1)
        appendOneLine(page, m_snapshot.ClientFullName, left, top + 26, width, oCoverClientStyle);
}

void rptDetailReport::appendOneLine(
    Page& page, const QString& text, double left, double top, double width, const StyleSetPtr& style) const
{
    auto item = std::make_shared<TextItem>(text, left, top, width, 20, style);
    keepOnOneLine(*item);
    page.Append(item);
}

void rptDetailReport::AddPageHeader(Page& page, const QString& title)
{
    if (m_snapshot.prtPrintClassic != 0)
        AddHeader(page, title);
    else
        AddHeader2(page, title);
}

void rptDetailReport::AddTableHeader(Page& page,
    qint64 left,
    qint64& top,
    qint64 widthAdjust,
    const QStringList& captions,
    const std::vector<double>& widths)
{
    double x = static_cast<double>(left);
    qsizetype tallest = 0;
    for (qsizetype column = 0; column < captions.size(); ++column) {
        // Spare widths are ignored, but a missing one throws, by which time the captions of the
        // earlier columns are already on the page.
        if (column >= static_cast<qsizetype>(widths.size()))
            throw OutOfBoundsException(
                QStringLiteral("No width for column %1 of %2.").arg(column).arg(captions.size()));
        const double width = widths[static_cast<std::size_t>(column)];
        const QStringList lines = captions[column].split(QLatin1Char(','));
        tallest = std::max(tallest, lines.size());
        double y = static_cast<double>(top);
        for (const QString& line : lines) {
            page.Append(std::make_shared<TextItem>(line.trimmed(),
                x,
                y,
                width + static_cast<double>(widthAdjust),
                9,
                column == 0 ? oRowHeaderLeftStyle : oRowHeaderStyle));
            y += 9;
            YieldPoint();
        }
        // The step leaves out widthAdjust, which widens the box alone. Rows cut their column
        // starts to whole points in the same way; change one and captions and cells drift apart.
        x = std::trunc(x + width);
        YieldPoint();
    }
    top += 9 * static_cast<qint64>(tallest) + 2;
}

QString rptDetailReport::AbbreviateDollars(const QString& text)
{
    return calc::abbreviatedDollars(text);
}
