#pragma once

#include <QImage>

class QPainter;

// A small round button that is not a control of its own: its owner keeps it,
// places it in its own coordinates, forwards the mouse to it and asks it to
// paint itself. The face picture shows through one of three masks (idle, under
// the pointer, pressed) on a light disc with a grey ring. The mouse operations
// answer what the owner needs to know; the button raises nothing.
class LittleMiscButton
{
public:
    // data: the face; mask, over, down: the masks of the idle, hover and pressed
    // looks (black opaque, white transparent). A null face raises NilObjectException.
    LittleMiscButton(const QImage& data, const QImage& mask, const QImage& over, const QImage& down);
    virtual ~LittleMiscButton() = default;

    virtual bool mouseDown(int px, int py);
    virtual bool mouseDrag(int px, int py);
    virtual bool mouseMove(int px, int py);
    virtual bool mouseUp(int px, int py);
    // Paints the button with the owner's origin at (originX, originY) of g.
    virtual void paint(QPainter& g, int originX, int originY);

    int width() const { return pic.width(); }
    int height() const { return pic.height(); }
    bool isPressed() const { return clicked; }
    bool isHovered() const { return toggle; }

    int x = 0;
    int y = 0;
    bool visible = true;

private:
    bool hit(int px, int py) const;
    const QImage& stateMask() const;

    QImage data;
    QImage mask;
    QImage over;
    QImage down;
    QImage pic;
    bool toggle = false;
    bool clicked = false;
};
