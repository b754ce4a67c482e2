/*
 * Turns text, rectangle and picture shapes into geometry and paint calls. A text shape's
 * measuring, its test for shortened text and its painting share one font builder and one line
 * breaker, so a box measured for layout matches what is painted later. Nothing is cached: results
 * come from the shape's current fields, which may change between calls. Painting adds the caller's
 * offset and leaves the stored geometry alone.
 */
#include "ui/net/activity/ActivityShapes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace ActivityViewer {

namespace {

QFont fontOf(const TextShape& shape)
{
    QFont font = shape.font.isEmpty() ? QFont() : QFont(shape.font);
    // Rounds to whole pixels and keeps at least 1, since Qt rejects a pixel size of 0: a size of
    // 0.3 rounds to 0 and becomes 1, while 0 or less takes the default 12.
    font.setPixelSize(std::max(1, int(std::lround(shape.size > 0 ? shape.size : DefaultTextSize))));
    return font;
}

// The lines of a shape given a width: wrapped at word boundaries (anywhere
// within a word longer than the width), the last allowed line holding the
// rest of the text, shortened.
QStringList wrappedLines(const TextShape& shape, const QFontMetricsF& metrics)
{
    QTextLayout layout(shape.text, fontOf(shape));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    const int allowed = std::max(1, shape.maxLines);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(shape.width);
        // On the last allowed line the rest of the text is taken, not just what fitted. With
        // maxLines 2 this happens when one line is already stored. Text that fits comes back from
        // elidedText unchanged.
        if (lines.size() + 1 == allowed) {
            const QString rest = shape.text.mid(line.textStart()).simplified();
            lines << metrics.elidedText(rest, Qt::ElideRight, shape.width);
            break;
        }
        lines << shape.text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

QStringList TextShape::lines() const
{
    if (text.isEmpty())
        return {};
    if (width <= 0)
        return { text };
    return wrappedLines(*this, QFontMetricsF(fontOf(*this)));
}

QRectF TextShape::box() const
{
    if (text.isEmpty())
        return QRectF(anchor, QSizeF(0, 0));
    const QFontMetricsF metrics(fontOf(*this));
    QSizeF taken;
    if (width <= 0) {
        // The large rectangle is only room to measure in, so line breaks in the text count towards
        // the height.
        taken = metrics.boundingRect(QRectF(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text).size();
    } else {
        const QStringList shown = lines();
        double widest = 0;
        for (const QString& line : shown)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        taken = QSizeF(std::min(widest, width), metrics.lineSpacing() * double(shown.size()));
    }
    // A baseline anchor is moved up by the ascent: y 20 with an ascent of 9 gives a top of 11.
    const double top = topAnchored ? anchor.y() : anchor.y() - metrics.ascent();
    const double left = alignRight ? anchor.x() - taken.width() : anchor.x();
    return QRectF(QPointF(left, top), taken);
}

bool TextShape::shortened() const
{
    // Without a width the text is drawn whole, so it cannot be shortened.
    if (width <= 0 || text.isEmpty())
        return false;
    const QString whole = text.simplified();
    return lines().join(QLatin1Char(' ')) != whole;
}

void TextShape::draw(QPainter& g, const QPointF& offset) const
{
    if (text.isEmpty())
        return;
    const QRectF area = box().translated(offset);
    g.save();
    g.setFont(fontOf(*this));
    g.setPen(fill);
    // No word-wrap flag is passed, so the painter keeps the breaks that lines() chose.
    const int align = (alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    if (width <= 0)
        g.drawText(area.adjusted(0, 0, 1, 1), align, text);
    else
        g.drawText(area.adjusted(0, 0, 1, 1), align, lines().join(QLatin1Char('\n')));
    g.restore();
}

void RectShape::draw(QPainter& g, const QPointF& offset) const
{
    // A 100 by 10 rectangle centred on (50, 20) starts at (0, 15) before the offset.
    g.fillRect(QRectF(centre.x() - width / 2 + offset.x(), centre.y() - height / 2 + offset.y(), width, height), fill);
}

// The sizes are read from the member, not the parameter, which has been moved from by then. This
// relies on picture being declared before width and height.
PictureShape::PictureShape(QImage image)
    : picture(std::move(image))
    , width(picture.width())
    , height(picture.height())
{
}

void PictureShape::draw(QPainter& g, const QPointF& offset) const
{
    if (picture.isNull())
        return;
    const double w = width * scale;
    const double h = height * scale;
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRectF(centre.x() - w / 2 + offset.x(), centre.y() - h / 2 + offset.y(), w, h), picture);
    g.restore();
}

} // namespace ActivityViewer
