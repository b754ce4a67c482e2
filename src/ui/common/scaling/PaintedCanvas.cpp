/*
 * Hands painting, presses and releases to functions set by the holder; without them nothing is
 * drawn, and a press that is not claimed goes on to the parent widget.
 */
#include "ui/common/scaling/PaintedCanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace StretchPDS {

void PaintedCanvas::paintEvent(QPaintEvent*)
{
    if (!onPaint)
        return;
    QPainter painter(this);
    onPaint(painter);
}

void PaintedCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (onMouseDown && onMouseDown(at.x(), at.y()))
        event->accept();
    else
        event->ignore();
}

void PaintedCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (onMouseUp)
        onMouseUp(at.x(), at.y());
}

} // namespace StretchPDS
