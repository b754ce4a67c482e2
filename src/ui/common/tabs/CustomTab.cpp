#include "ui/common/tabs/CustomTab.h"

#include "ui/common/tabs/ControlArt.h"
#include "ui/common/tabs/CustomTabGlobals.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

const QImage& art(const char* name)
{
    return ControlArt::picture(QLatin1String(name));
}

int thickness()
{
    return art("tabBackground.png").height();
}

// Transparency byte &h88 over black: a little under half opaque.
const QColor kHitOverlay(0, 0, 0, 255 - 0x88);
const QString kSystem = QStringLiteral("System");

// The number badge: a disc of this side at the tab's left edge; a caption's
// text starts at least this far from the edge, past the disc and a gap.
constexpr int BadgeSide = 14;
constexpr int BadgeClearance = BadgeSide + 3;

// The caption is painted in bold, so its room is measured in bold: a tab is
// as long as the caption it shows.
QFont captionFont()
{
    QFont font = ControlArt::designFont(kSystem, 11);
    font.setBold(true);
    return font;
}

// The caption font's advance of a text. Every tab measures in that one font,
// and the same few captions come back for every strip built, so a text is
// measured once; the font the caption font resolves to is part of what is
// kept, so that fonts installed or replaced since are measured in afresh.
double captionAdvance(const QString& text)
{
    struct Measured
    {
        QMutex mutex;
        QString family;
        QString style;
        int pixels = 0;
        QHash<QString, double> advances;
    };
    static Measured measured;
    constexpr qsizetype kKept = 512;
    const QFont font = captionFont();
    const QFontInfo resolved(font);
    const QMutexLocker lock(&measured.mutex);
    if (resolved.family() != measured.family || resolved.styleName() != measured.style
        || resolved.pixelSize() != measured.pixels || measured.advances.size() >= kKept) {
        measured.advances.clear();
        measured.family = resolved.family();
        measured.style = resolved.styleName();
        measured.pixels = resolved.pixelSize();
    }
    const auto found = measured.advances.constFind(text);
    if (found != measured.advances.constEnd())
        return *found;
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    measured.advances.insert(text, advance);
    return advance;
}

int captionWidth(const QString& caption)
{
    if (caption.isEmpty())
        return 0;
    return static_cast<int>(std::trunc(captionAdvance(caption)));
}

// Draws an end mask into the shape's alpha layer (the mask replaces what was there).
void drawMaskInto(QImage& shape, const char* maskName, int left, int top)
{
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(left, top, ControlArt::maskAlpha(QLatin1String(maskName)));
}

QImage opaqueShape(int width, int height)
{
    QImage shape(width, height, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::black);
    return shape;
}

QImage filledOverlay(int width, int height)
{
    QImage overlay(width, height, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(kHitOverlay);
    return overlay;
}

// A horizontal face: the back pattern stretched, the edges at the two ends.
QImage horizontalFace(int length, int thick, const QImage& back, int facing)
{
    QImage face = ControlArt::newPicture(length, thick);
    QPainter painter(&face);
    painter.drawImage(QRect(0, 0, length, thick), back);
    const QImage* left = CustomTabGlobals::leftTabImg(facing);
    const QImage* right = CustomTabGlobals::rightTabImg(facing);
    if (left)
        painter.drawImage(0, 0, *left);
    if (right)
        painter.drawImage(length - right->width(), thick - right->height(), *right);
    return face;
}

} // namespace

CustomTab::CustomTab(const QString& caption, bool closeBox, int facing)
    : CustomTab(caption, QImage(), closeBox, facing)
{
}

CustomTab::CustomTab(const QString& caption, const QImage& icon, bool closeBox, int facing)
{
    captionStr = caption;
    if (closeBox)
        makeCloseBox();
    iconPic = icon;
    m_facing = facing;
    buildTab();
}

CustomTab::CustomTab(const QString& caption, const QString& number, bool closeBox, int facing)
    : CustomTab(caption, QImage(), closeBox, facing)
{
    tabNumber = number;
    // The badge may need room before the caption: the tab is built again at its length with it.
    if (badgeIndent() > 0)
        buildTab(true);
}

void CustomTab::makeCloseBox()
{
    closeBoxButton = std::make_unique<LittleMiscButton>(
        art("closeBoxData.png"), art("closeBoxMask.png"), art("closeBoxMaskOver.png"), art("closeBoxMaskClicked.png"));
}

void CustomTab::setCaption(const QString& caption)
{
    if (caption.compare(captionStr, Qt::CaseInsensitive) == 0)
        return;
    captionStr = caption;
    buildTab(true);
}

void CustomTab::setCloseBox(bool on)
{
    if (on == closeBox())
        return;
    if (on)
        makeCloseBox();
    else
        closeBoxButton.reset();
    buildTab();
}

void CustomTab::setIcon(const QImage& icon)
{
    iconPic = icon;
    buildTab();
}

void CustomTab::setWidth(int value)
{
    if (value != tabPicture.width())
        buildTab(value);
}

void CustomTab::setHeight(int value)
{
    if (value != tabPicture.height())
        buildTab(value);
}

bool CustomTab::hit(int px, int py) const
{
    if (!visible || !enabled)
        return false;
    return px >= locX && px <= locX + width() && py >= locY && py <= locY + height();
}

bool CustomTab::mouseDown(int px, int py)
{
    closing = closeBoxButton ? closeBoxButton->mouseDown(px - locX, py - locY) : false;
    return hit(px, py) || closing;
}

bool CustomTab::mouseDrag(int px, int py)
{
    if (!(visible && enabled))
        return false;
    if (closeBoxButton && closing) {
        if (closeBoxButton->mouseMove(px - locX, py - locY)) {
            closeBoxButton->mouseDrag(px - locX, py - locY);
            return true;
        }
        return false;
    }
    const bool before = mouseHit;
    mouseHit = hit(px, py);
    return before != mouseHit;
}

bool CustomTab::mouseMove(int px, int py)
{
    if (!(visible && enabled) || !closeBoxButton)
        return false;
    return closeBoxButton->mouseMove(px - locX, py - locY);
}

bool CustomTab::mouseUp(int px, int py)
{
    mouseHit = false;
    if (closeBoxButton && closing) {
        closing = false;
        return closeBoxButton->mouseUp(-1, -1);
    }
    return hit(px, py);
}

int CustomTab::optimumSize() const
{
    const int left = art("leftTabOutline.png").width();
    const int right = art("rightTabOutline.png").width();
    const int iconRoom = iconPic.isNull() ? 0 : 16;
    const int closeRoom = closeBoxButton ? art("closeBoxData.png").width() : 0;
    return left + iconRoom + 8 + closeRoom + right + captionWidth(captionStr)
        + static_cast<int>(std::ceil(badgeIndent()));
}

// The caption of a numbered tab is drawn from just inside the left edge,
// where the badge stands: the blanks before its text keep the text clear of
// the badge. A caption with too few blanks (a long name has none) is moved
// right by what they lack.
double CustomTab::badgeIndent() const
{
    if (tabNumber.isEmpty() || !iconPic.isNull())
        return 0;
    qsizetype lead = 0;
    while (lead < captionStr.size() && captionStr.at(lead).isSpace())
        ++lead;
    const double blanks = captionAdvance(captionStr.left(lead));
    return std::max(0.0, BadgeClearance - 1 - blanks);
}

QImage CustomTab::backPattern() const
{
    switch (m_facing) {
    case 0:
    case 2:
    case 3:
        return art("tabBackground.png");
    case 1:
        return art("tabBackgroundS.png");
    default:
        return QImage();
    }
}

void CustomTab::buildTab()
{
    buildTab(0, false);
}

void CustomTab::buildTab(bool force)
{
    buildTab(0, force);
}

void CustomTab::buildTab(int length)
{
    buildTab(length, false);
}

void CustomTab::buildTab(int length, bool force)
{
    if (m_facing == 0 || m_facing == 1)
        buildTabHorizontal(length, force);
    else if (m_facing == 2 || m_facing == 3)
        buildTabVertical(length, force);
}

int CustomTab::buildLength(int requested) const
{
    const int optimum = optimumSize();
    if (requested <= 0)
        return optimum;
    return std::max(80, std::min(requested, optimum));
}

// Every build draws into new pictures and only swaps them in when all of them
// are complete, so a build that fails (a missing resource picture) leaves the
// tab with the pictures of its last good build.
void CustomTab::buildTabHorizontal(int requested, bool force)
{
    const int length = buildLength(requested);
    if (!tabPicture.isNull() && tabPicture.width() == length && !force)
        return;
    const int thick = thickness();
    const bool south = m_facing == 1;

    QImage shape = opaqueShape(length, thick);
    const char* rightMask = south ? "rightTabMaskS.png" : "rightTabMask.png";
    const int rightMaskWidth = art(rightMask).width();
    drawMaskInto(shape, south ? "leftTabMaskS.png" : "leftTabMask.png", 0, 0);
    drawMaskInto(shape, rightMask, length - rightMaskWidth, 0);
    QImage overlay = filledOverlay(length, thick);
    QImage face = horizontalFace(length, thick, backPattern(), m_facing);
    const int closeX = length - art("rightTabOutline.png").width() - art("closeBoxData.png").width();
    const int closeY = static_cast<int>((thick - art("closeBoxData.png").height()) / 2.0 + 1);

    tabShape = shape;
    hitOverlay = overlay;
    m_overlayFill = QColor();
    tabData = face;
    composeTabPicture(QImage(), QImage());
    if (closeBoxButton) {
        closeBoxButton->x = closeX;
        closeBoxButton->y = closeY;
    }
}

void CustomTab::buildTabVertical(int requested, bool force)
{
    const int length = buildLength(requested);
    if (!tabPicture.isNull() && tabPicture.height() == length && !force)
        return;
    const int thick = thickness();
    const bool east = m_facing == 2;

    QImage shape = opaqueShape(thick, length);
    if (east) {
        drawMaskInto(shape, "leftTabMaskE.png", 0, 0);
        const int bottom = art("rightTabMaskE.png").height();
        drawMaskInto(shape, "rightTabMaskE.png", 0, length - bottom);
    } else {
        drawMaskInto(shape, "rightTabMaskW.png", 0, 0);
        const int bottom = art("leftTabMaskW.png").height();
        drawMaskInto(shape, "leftTabMaskW.png", 0, length - bottom);
    }
    QImage overlay = filledOverlay(thick, length);

    // The face is drawn as a horizontal tab, then turned into place.
    QImage work = horizontalFace(length, thick, backPattern(), m_facing);
    const int leftWidth = art("leftTabOutline.png").width();
    const int rightWidth = art("rightTabOutline.png").width();
    const int closeWidth = art("closeBoxData.png").width();
    int captionStart = leftWidth + 3;
    int iconRoom = 0;
    QPainter painter(&work);
    if (!iconPic.isNull()) {
        painter.drawImage(QPointF(leftWidth, (thick - iconPic.height()) / 2.0 + 1), iconPic);
        captionStart = leftWidth + iconPic.width() + 3;
        iconRoom = 16;
    }
    const int closeRoom = closeBoxButton ? closeWidth : 0;
    const QFont font = ControlArt::designFont(kSystem, 11);
    const QFontMetricsF metrics(font);
    const int available = length - (leftWidth + iconRoom + 7 + closeRoom + rightWidth);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString shown = fittedTabCaption(captionStr, metrics, available);
    painter.drawText(QPointF(captionStart, (thick + metrics.ascent()) / 2.0), shown);
    painter.end();
    QImage face = work.transformed(QTransform().rotate(east ? 90 : -90));

    int closeX = static_cast<int>((thick - closeWidth) / 2.0);
    int closeY = length - rightWidth - closeWidth;
    if (!east) {
        closeX += 1;
        closeY = rightWidth;
    }

    tabShape = shape;
    hitOverlay = overlay;
    m_overlayFill = QColor();
    tabData = face;
    composeTabPicture(QImage(), QImage());
    if (closeBoxButton) {
        closeBoxButton->x = closeX;
        closeBoxButton->y = closeY;
    }
}

void CustomTab::fillOverlay(const QColor& colour)
{
    // Filling again with the colour it holds changes nothing but the
    // picture's cache key, which would compose the tab afresh at every paint.
    if (m_overlayFill == colour)
        return;
    hitOverlay.fill(colour);
    m_overlayFill = colour;
}

// tabPicture = the clean face, the tints laid over it, cut to the tab's shape.
void CustomTab::composeTabPicture(const QImage& tint1, const QImage& tint2)
{
    const auto keyOf = [](const QImage& image) { return image.isNull() ? qint64(0) : image.cacheKey(); };
    const std::array<qint64, 4> from { keyOf(tabData), keyOf(tabShape), keyOf(tint1), keyOf(tint2) };
    if (!tabPicture.isNull() && from == m_composedFrom)
        return;
    m_composedFrom = from;
    QImage picture = tabData.copy();
    QPainter painter(&picture);
    if (!tint1.isNull())
        painter.drawImage(0, 0, tint1);
    if (!tint2.isNull())
        painter.drawImage(0, 0, tint2);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, tabShape);
    painter.end();
    tabPicture = picture;
}

void CustomTab::paint(QPainter& g, bool front)
{
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::TextAntialiasing, true);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!visible) {
        g.restore();
        return;
    }
    // The surface in drawing units: the strip scales its painter by its Scale.
    const qreal scale = g.transform().m22() != 0 ? g.transform().m22() : 1.0;
    const qreal surfaceWidth = g.device() ? g.device()->width() / scale : 0;
    const qreal surfaceHeight = g.device() ? g.device()->height() / scale : 0;

    QColor stateColour(0x33, 0x33, 0x33);
    QColor badgeColour(0x00, 0x00, 0xFF);
    QImage tint1;
    QImage tint2;
    if (front) {
        // no tint
    } else if (mouseHit) {
        tint1 = hitOverlay;
    } else {
        fillOverlay(QColor(0xCC, 0xCC, 0xCC));
        tint1 = hitOverlay;
        stateColour = QColor(0x55, 0x55, 0x55);
        badgeColour = QColor(0x00, 0x00, 0xAA);
    }
    if (!enabled) {
        fillOverlay(Qt::white);
        tint2 = hitOverlay;
        stateColour = QColor(0x55, 0x55, 0x55);
        badgeColour = QColor(0x00, 0x00, 0x80);
    }
    composeTabPicture(tint1, tint2);
    g.drawImage(locX, locY, tabPicture);

    const QFont font = captionFont();
    g.setFont(font);
    const int left = art("leftTabOutline.png").width();
    const int faceHeight = tabData.height();
    double offset = left + 3;
    if (!iconPic.isNull()) {
        g.drawImage(QRect(locX + left, faceHeight - 16, 16, 16), iconPic);
        offset = left + 19;
    } else if (!tabNumber.isEmpty()) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0xCC, 0xCC, 0xCC));
        g.drawEllipse(QRect(locX + left, faceHeight - 14, BadgeSide, BadgeSide));
        g.setBrush(Qt::black);
        g.drawEllipse(QRect(locX + left, faceHeight - 16, BadgeSide, BadgeSide));
        g.setBrush(badgeColour);
        g.drawEllipse(QRect(locX + left, faceHeight - 15, BadgeSide, BadgeSide));
        g.setBrush(Qt::NoBrush);
        g.setPen(QColor(0xDD, 0xDD, 0xDD));
        g.drawText(QPointF(locX + left + 4, faceHeight - 5), tabNumber);
        offset = left + badgeIndent();
    }
    g.setPen(stateColour);
    const int closeRoom = closeBoxButton ? art("closeBoxData.png").width() : 0;
    const double room = width() - offset - 1 - art("rightTabOutline.png").width() - closeRoom;
    g.drawText(
        QPointF(locX + offset + 1, surfaceHeight / 2.0 + 2), fittedTabCaption(captionStr, QFontMetricsF(font), room));
    if (closeBoxButton)
        closeBoxButton->paint(g, locX, locY);

    if (front) {
        switch (m_facing) {
        case 0: {
            const QImage& sep = art("tabTopMostSeparator.png");
            g.drawImage(QRectF(locX + 1, surfaceHeight - sep.height(), width() - 2, sep.height()), sep);
            break;
        }
        case 1: {
            const QImage& sep = art("tabTopMostSeparatorS.png");
            g.drawImage(QRectF(locX + 1, 0, width() - 2, sep.height()), sep);
            break;
        }
        case 2: {
            const QImage& sep = art("tabTopMostSeparatorE.png");
            g.drawImage(QRectF(0, locY + 1, sep.width(), height() - 2), sep);
            break;
        }
        case 3: {
            const QImage& sep = art("tabTopMostSeparatorW.png");
            g.drawImage(QRectF(surfaceWidth - sep.width(), locY + 1, sep.width(), height() - 2), sep);
            break;
        }
        default:
            break;
        }
    }
    g.restore();
}

// The caption as it shows in room units: whole when it fits, else cut short
// with an ellipsis. The spaces before the text stay: they keep it clear of
// the tab's number badge, drawn under the caption's start.
QString fittedTabCaption(const QString& caption, const QFontMetricsF& metrics, double room)
{
    if (metrics.horizontalAdvance(caption) <= room)
        return caption;
    qsizetype lead = 0;
    while (lead < caption.size() && caption.at(lead).isSpace())
        ++lead;
    const QString leading = caption.left(lead);
    const double bodyRoom = std::max(room - metrics.horizontalAdvance(leading), 0.0);
    return leading + metrics.elidedText(caption.mid(lead).trimmed(), Qt::ElideRight, bodyRoom);
}
