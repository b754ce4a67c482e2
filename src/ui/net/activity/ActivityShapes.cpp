#include "ui/net/activity/ActivityShapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace ActivityViewer {

namespace {

QFont fontOf(const TextShape& shape)
{
    QFont font = shape.font.isEmpty() ? QFont() : QFont(shape.font);
    font.setPixelSize(std::max(1, int(std::lround(shape.size > 0 ? shape.size : DefaultTextSize))));
    return font;
}

} // namespace

void TextShape::draw(QPainter& g, const QPointF& offset) const
{
    if (text.isEmpty())
        return;
    const QFont f = fontOf(*this);
    const QFontMetricsF metrics(f);
    const QRectF box = metrics.boundingRect(QRectF(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text);
    const double top = topAnchored ? anchor.y() : anchor.y() - metrics.ascent();
    const double left = alignRight ? anchor.x() - box.width() : anchor.x();
    g.save();
    g.setFont(f);
    g.setPen(fill);
    g.drawText(QRectF(left + offset.x(), top + offset.y(), box.width() + 1, box.height() + 1),
        (alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
        text);
    g.restore();
}

void RectShape::draw(QPainter& g, const QPointF& offset) const
{
    g.fillRect(QRectF(centre.x() - width / 2 + offset.x(), centre.y() - height / 2 + offset.y(), width, height), fill);
}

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
