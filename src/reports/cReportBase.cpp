/*
 * Sets the page geometry that reports measure from, limits one-line texts to the margins, and
 * sizes a graph picture so that its disclaimer fits below it. PageSetup must run before
 * keepOnOneLine, which reads the margins. placeGraphPicture divides by the picture's width, so it
 * needs a picture that passes requireGraphPicture.
 */
#include "reports/cReportBase.h"

#include <algorithm>
#include <cmath>

namespace {
// US Letter in points.
constexpr qint64 LetterWidthPt = 612;
constexpr qint64 LetterHeightPt = 792;
constexpr qint64 MarginPt = 36;
constexpr qint64 RowStartPt = 96;
} // namespace

void cReportBase::PageSetup()
{
    kPageWidthPt = LetterWidthPt;
    kPageHeightPt = LetterHeightPt;
    kLeftMarginPt = MarginPt;
    kRightMarginPt = MarginPt;
    kTopMarginPt = MarginPt;
    kBottomMarginPt = MarginPt;
    kRowStartPt = RowStartPt;
}

void cReportBase::keepOnOneLine(BKS_Shorts::TextItem& item) const
{
    const auto marginLeft = static_cast<double>(kLeftMarginPt);
    const auto marginRight = static_cast<double>(kPageWidthPt - kRightMarginPt);
    // The part of the box between the margins: a box at 20 that is 200 wide gives 220 - 36 = 184.
    double fit = std::min(item.Left + item.Width, marginRight) - std::max(item.Left, marginLeft);
    if (BKS_Shorts::resolveStyle({ item.Style.get() }).align == BKS_Shorts::TextAlignment::Center) {
        const double middle = item.Left + item.Width / 2;
        // Centred text grows equally both ways, so the nearer margin sets the limit: a box at 400
        // that is 200 wide has its middle at 500, 76 from the right margin, and fits 152.
        fit = std::min(item.Width, 2 * std::min(middle - marginLeft, marginRight - middle));
    }
    item.OneLine = true;
    // A width of 0 would stand for the box's: a box wholly outside the margins fits nothing.
    item.FitWidth = std::max(fit, 1e-6);
}

qint64 cReportBase::PixelsToPoints(qint64 pixels)
{
    return static_cast<qint64>(std::ceil(static_cast<double>(pixels) / 1.3333333333333));
}

GraphPlacement placeGraphPicture(
    const QImage& picture, double top, double contentWidth, double disclaimerHeight, double bottom)
{
    GraphPlacement place;
    place.width = contentWidth;
    place.height = picture.height() * (contentWidth / picture.width());
    place.disclaimerTop = static_cast<qint64>(std::trunc(place.height + top + 10)) + 30;
    if (place.disclaimerTop + disclaimerHeight <= bottom)
        return place;
    // The largest whole-point disclaimer top that still fits, and the picture above it.
    const double fittingTop = std::floor(bottom - disclaimerHeight);
    // Example: a square picture 540 wide at top 114 with a disclaimer 100 high and bottom 756. The
    // disclaimer would start at 694 and end at 794, so its top becomes 656 and the picture 656 -
    // 40 - 114 = 502 high and wide.
    const double height = std::max(0.0, fittingTop - 30 - 10 - top);
    place.width = place.height > 0 ? contentWidth * (height / place.height) : 0;
    place.height = height;
    place.disclaimerTop = static_cast<qint64>(std::trunc(place.height + top + 10)) + 30;
    return place;
}

const QImage& requireGraphPicture(const QImage& picture, const QString& missing)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        throw ReportFailure(missing);
    // Returns the caller's own picture, not a copy, so it must outlive the use of the result.
    return picture;
}
