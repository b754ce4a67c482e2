#include "reports/cReportBase.h"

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
    return picture;
}
