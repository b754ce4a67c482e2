#include "ui/common/utility/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace utility {

namespace {

QMargins frameMargins(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return QMargins(inner.left() - outer.left(),
        inner.top() - outer.top(),
        outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
}

} // namespace

void placeOver(QWidget& window, const QWidget& under)
{
    const QRect over = under.frameGeometry();
    // A window not yet shown has no frame: the frame of the window under it,
    // from the same window manager, stands in for its own.
    const QMargins frame = frameMargins(window.isVisible() ? window : under);
    const QSize outer = window.size().grownBy(frame);
    QPoint at = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
    if (const QScreen* screen = under.screen()) {
        const QRect room = screen->availableGeometry();
        // The right and bottom edges first, then the left and top ones, which win.
        at.setX(std::max(room.left(), std::min(at.x(), room.left() + room.width() - outer.width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.top() + room.height() - outer.height())));
    }
    // A window's position is its frame's.
    window.move(at);
}

} // namespace utility
