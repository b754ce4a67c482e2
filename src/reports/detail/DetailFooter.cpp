#include "platform/widgets/ControlUtils.h"
#include "reports/detail/rptDetailReport.h"

#include <cmath>

using namespace BKS_Shorts;

namespace {

// A logo is drawn no lower than this many points above the page's foot.
constexpr double LogoFootClearance = 18;

} // namespace

void rptDetailReport::AddFooter(Page& page, int pageIndex)
{
    const auto y0 = static_cast<double>(kPageHeightPt - 48);
    const double ruleEnd = std::trunc(static_cast<double>(kPageWidthPt) - static_cast<double>(kLeftMarginPt) / 2
        - static_cast<double>(kRightMarginPt) / 2);
    page.Append(
        std::make_shared<LineItem>(static_cast<double>(kLeftMarginPt), y0 + 1, ruleEnd, y0 + 1, oFooterLineGreen));

    const double top = y0 + 3;
    auto preparer = std::make_shared<TextItem>(
        QStringLiteral("Provided by: ") + m_snapshot.regFirstName + QLatin1Char(' ') + m_snapshot.regLastName,
        36,
        top,
        250,
        10,
        oFooterNameStyle);
    // A long name ends in an ellipsis within its box, clear of the page number.
    keepOnOneLine(*preparer);
    page.Append(preparer);

    const auto textWidth = static_cast<double>(kPageWidthPt - 2 * kLeftMarginPt);
    const bool hasLogo = !footerPic.isNull() && footerPic.width() > 0;
    if (hasLogo) {
        const double pixels = footerPic.width();
        const double target = pixels >= 200 ? 75 : pixels / 3;
        const double scale = target / pixels;
        double width = pixels * scale * 1.33;
        double height = footerPic.height() * scale * 1.33;
        double left = textWidth - target / 1.33 - 10;
        // A tall logo is made smaller, keeping its proportions and its right edge.
        const double room = static_cast<double>(kPageHeightPt) - LogoFootClearance - top;
        if (height > room) {
            const double right = left + width;
            width *= room / height;
            height = room;
            left = right - width;
        }
        page.Append(std::make_shared<ImageItem>(footerPic, left, top, width, height));
    }

    const QString number = QStringLiteral("Page %1 of %2").arg(pageIndex + 1).arg(oDoc->PageCount());
    double left = 0;
    const double drawn = qvGlobalFunctions::MeasureStringWidth(number, QStringLiteral("Arial"), 9);
    if (hasLogo) {
        left = std::trunc(textWidth / 2 - drawn / 2);
    } else {
        const double measured = qvGlobalFunctions::MeasureStringWidth(number, QStringLiteral("Arial"), 10);
        left = std::trunc(textWidth - measured - 9);
    }
    // The number is centred in its box: a short one would end past the right
    // margin, so the box moves left until the number ends at the margin.
    constexpr double BoxWidth = 150;
    const double rightMargin = static_cast<double>(kPageWidthPt - kRightMarginPt);
    if (left + BoxWidth / 2 + drawn / 2 > rightMargin)
        left = std::floor(rightMargin - BoxWidth / 2 - drawn / 2);
    page.Append(std::make_shared<TextItem>(number, left, top, BoxWidth, 10, oFooterPageStyle));
}
