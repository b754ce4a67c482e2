/*
 * Tracks the hover and pressed state of a round picture button from the mouse positions its owner
 * passes on, and composes the picture for that state at each paint.
 */
#include "ui/common/PictureButton.h"

#include "platform/Exceptions.h"
#include "ui/common/tabs/ControlArt.h"

#include <QPainter>

LittleMiscButton::LittleMiscButton(const QImage& data_, const QImage& mask_, const QImage& over_, const QImage& down_)
    : data(data_)
    , mask(mask_)
    , over(over_)
    , down(down_)
{
    if (data.isNull())
        throw NilObjectException(QStringLiteral("LittleMiscButton: no face picture."));
    // width() and height() read pic, so it has to exist before the first paint or hit() would have
    // no area to test.
    pic = data.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool LittleMiscButton::hit(int px, int py) const
{
    if (!visible || pic.isNull())
        return false;
    // Both edges count: at x = 10 with a width of 16, px from 10 to 26 hits.
    return px >= x && px <= x + width() && py >= y && py <= y + height();
}

bool LittleMiscButton::mouseDown(int px, int py)
{
    if (!visible)
        return false;
    clicked = hit(px, py);
    return clicked;
}

bool LittleMiscButton::mouseDrag(int px, int py)
{
    return mouseDown(px, py);
}

bool LittleMiscButton::mouseMove(int px, int py)
{
    if (!visible)
        return false;
    const bool before = toggle;
    toggle = hit(px, py);
    // Leaving the button ends the press, and a plain move back does not restore it.
    clicked = clicked && toggle;
    return before != toggle;
}

// Answers whether the hover state changed, not whether a click was completed; an owner that acts
// on the release has to read isPressed() before this call clears it.
bool LittleMiscButton::mouseUp(int px, int py)
{
    clicked = false;
    return mouseMove(px, py);
}

const QImage& LittleMiscButton::stateMask() const
{
    if (clicked)
        return down;
    return toggle ? over : mask;
}

void LittleMiscButton::paint(QPainter& g, int originX, int originY)
{
    if (!visible || pic.isNull())
        return;
    g.save();
    // The state mask is the composed picture's transparency; a missing mask shows the whole face.
    const QImage& state = stateMask();
    pic = state.isNull() ? data.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                         : ControlArt::withMask(data, state);
    const QRectF box(originX + x, originY + y, width(), height());
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xEE, 0xEE, 0xEE));
    g.drawEllipse(box);
    g.setBrush(Qt::NoBrush);
    g.setPen(QColor(0xBB, 0xBB, 0xBB));
    g.drawEllipse(box);
    g.drawImage(QPointF(originX + x, originY + y), pic);
    g.restore();
}
