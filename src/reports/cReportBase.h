#pragma once

#include "platform/Exceptions.h"
#include "platform/report/Document.h"

#include <QImage>

#include <functional>

// A build that cannot be made for a reason the user can act on (no graph
// picture, a report that is not available): its message is shown as it is.
class ReportFailure : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString className() const override { return QStringLiteral("ReportFailure"); }
};

// The cooperative stop of a build: called at the builders' yield points; it
// raises when the build is to stop.
using StopCheck = std::function<void()>;

// The base of every report: the page geometry in whole points.
class cReportBase
{
public:
    virtual ~cReportBase() = default;

    // US Letter, 612 x 792 points; margins 36; row start 96. The geometry does
    // not follow the printer: printing scales the page to the paper.
    virtual void PageSetup();
    // The ceiling of pixels / 1.3333333333333 (a little below 4/3, so a
    // multiple of 4 gives three quarters plus one).
    static qint64 PixelsToPoints(qint64 pixels);

    qint64 kBottomMarginPt = 0;
    qint64 kLeftMarginPt = 0;
    qint64 kPageHeightPt = 0;
    qint64 kPageWidthPt = 0;
    qint64 kRightMarginPt = 0;
    qint64 kRowStartPt = 0;
    qint64 kTopMarginPt = 0;

    // Sets the item's text on one line that stays inside its box and the
    // side margins, shortened with an ellipsis when it is wider: a centred
    // text may be as wide as fits on both sides of its box's middle. For an
    // item placed on the page itself (not in a group).
    void keepOnOneLine(BKS_Shorts::TextItem& item) const;

    // The check the yield points call (none: the build runs to its end).
    void setStopCheck(StopCheck check) { m_stopCheck = std::move(check); }
    void YieldPoint() const
    {
        if (m_stopCheck)
            m_stopCheck();
    }

private:
    StopCheck m_stopCheck;
};

// Where a graph picture and the disclaimer under it go on a graph page. The
// picture is `contentWidth` wide with its height in proportion, at `top`; the
// disclaimer's top is the whole part of (picture height + top + 10), plus 30.
// When the disclaimer (measured first) would end below `bottom`, the picture
// is made smaller, its width in proportion, so the disclaimer ends there;
// the left edge is kept. A page that fits keeps this layout unchanged.
struct GraphPlacement
{
    double width = 0;
    double height = 0;
    qint64 disclaimerTop = 0;
};
GraphPlacement placeGraphPicture(
    const QImage& picture, double top, double contentWidth, double disclaimerHeight, double bottom);

// The picture of a graph for a report; ReportFailure `missing` when there is none.
const QImage& requireGraphPicture(const QImage& picture, const QString& missing);
