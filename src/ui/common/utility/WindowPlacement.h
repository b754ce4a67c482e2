#pragma once

class QWidget;

namespace utility {

// Places a window, not yet shown, centred over another window, its frame
// kept within the work area of that window's screen: a window larger than
// the window under it would otherwise reach past the screen's edge, its title
// bar above the screen where it cannot be dragged. Where the window is larger
// than the work area its top-left corner (the title bar) stays on screen.
void placeOver(QWidget& window, const QWidget& under);

} // namespace utility
