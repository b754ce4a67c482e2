/*
 * Paints a frame and its caption from the stored properties, measuring afresh at each paint.
 * paintEvent takes its positions from headerGeometry, and both get their font from captionFont, so
 * measured and drawn text agree. The frame goes down first, then the header or backdrop over it,
 * then the caption. Setting a property alone schedules no repaint; the caller has to call update()
 * unless ApplySystemColours follows.
 */
#include "ui/common/fields/CustomGroupBox.h"

#include "ui/common/tabs/ControlArt.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

CustomGroupBox::CustomGroupBox(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAutoFillBackground(false);
}

QColor CustomGroupBox::HighlightColour() const
{
    return palette().color(QPalette::Light);
}

QColor CustomGroupBox::ShadowColour() const
{
    return palette().color(QPalette::Dark);
}

void CustomGroupBox::ApplySystemColours()
{
    // These are copies of the palette at this moment: a later palette change reaches them only
    // through another call, while the highlight and shadow colours are read from the palette at
    // each paint.
    BoxColour = palette().color(QPalette::Mid);
    TextColour = palette().color(QPalette::WindowText);
    HeaderColour = palette().color(QPalette::Window);
    update();
}

QFont CustomGroupBox::captionFont() const
{
    QFont font = ControlArt::designFont(TextFont, static_cast<qreal>(static_cast<float>(TextSize)));
    font.setItalic(Italic);
    font.setBold(Bold);
    font.setUnderline(Underline);
    return font;
}

CustomGroupBox::Geometry CustomGroupBox::headerGeometry() const
{
    Geometry result;
    const QFontMetricsF metrics(captionFont());
    const int w = width();
    result.ascent = static_cast<int>(std::trunc(metrics.ascent()));
    result.captionWidth = static_cast<int>(std::trunc(metrics.horizontalAdvance(Caption)));
    const int c = result.captionWidth;
    // With a width of 200 and a caption of 50, the caption starts at 6 by default, at 75 when
    // centred (1) and at 144 when at the right (2).
    int x = 6;
    if (TextAlign == 1)
        x = static_cast<int>(std::trunc((w - c) / 2.0));
    else if (TextAlign == 2)
        x = w - c - 6;
    // A caption too wide for the box would start left of it when centred or right-aligned; it is
    // held at 3 or more.
    result.captionLeft = std::max(x, 3);
    x = result.captionLeft;

    const bool threeD = Style != 0;
    int left = 0;
    int span = w;
    if (HeaderFullWidth) {
        if (threeD) {
            left = 1;
            span = w - 2;
        }
    } else {
        left = x - 6;
        span = c + 12;
        if (span >= w) {
            span = w;
            if (threeD) {
                span = w - 2;
                left = x - 5;
            }
        }
    }
    // The 3-D frame occupies the outermost pixels, so the header starts one row lower to leave the
    // top line visible.
    const int top = threeD ? 1 : 0;
    result.header = QRect(left, top, span, result.ascent + 3);
    return result;
}

void CustomGroupBox::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const QFont font = captionFont();
    g.setFont(font);
    const Geometry geo = headerGeometry();
    const int w = width();
    const int h = height();
    const double halfAscent = geo.ascent / 2.0;

    // Frame lines run along the pixel centres, so a line at 0 covers the first row.
    const QPointF centre(0.5, 0.5);
    if (Style == 0) {
        g.setPen(BoxColour);
        g.setBrush(Qt::NoBrush);
        // The flat frame's top line runs through the middle of the caption's ascent: an ascent of
        // 12 puts it at 6.
        const QRectF frame(0, halfAscent, w - 1, h - halfAscent - 1);
        if (RoundedCorners)
            g.drawRoundedRect(frame.translated(centre), 3, 3);
        else
            g.drawRect(frame.translated(centre));
    } else {
        // Style 1 has its light edges at the top and left and looks raised; any other non-zero
        // style swaps the two and looks sunken.
        const QColor first = Style == 1 ? HighlightColour() : ShadowColour();
        const QColor second = Style == 1 ? ShadowColour() : HighlightColour();
        g.setPen(first);
        g.drawLine(QPointF(0, 0) + centre, QPointF(w, 0) + centre);
        g.drawLine(QPointF(0, 0) + centre, QPointF(0, h) + centre);
        g.setPen(second);
        g.drawLine(QPointF(0, h - 1) + centre, QPointF(w, h - 1) + centre);
        g.drawLine(QPointF(w - 1, 0) + centre, QPointF(w - 1, h - 1) + centre);
    }
    if (Caption.isEmpty())
        return;

    const QRect header = geo.header;
    if (HasHeader) {
        g.setPen(Qt::NoPen);
        g.setBrush(HeaderColour);
        if (RoundedCorners)
            g.drawRoundedRect(header, 3, 3);
        else
            g.drawRect(header);
        g.setBrush(Qt::NoBrush);
        g.setPen(BoxColour);
        // One pixel smaller each way, so that the outline's right and bottom lines fall on the
        // fill's last pixels.
        const QRectF outline = QRectF(header).adjusted(0, 0, -1, -1).translated(centre);
        if (RoundedCorners)
            g.drawRoundedRect(outline, 3, 3);
        else
            g.drawRect(outline);
    } else {
        g.fillRect(QRect(geo.captionLeft, header.top(), geo.captionWidth, geo.ascent),
            window()->palette().color(QPalette::Window));
    }
    g.setPen(TextColour);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(Caption, Qt::ElideRight, std::max(header.width(), 0));
    // The point is the text's baseline, not its top.
    g.drawText(QPointF(geo.captionLeft, header.top() + geo.ascent - 1), shown);
}
