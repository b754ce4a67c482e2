#pragma once

#include <QtGlobal>

class QPainter;
class QWidget;

namespace DrawingUtils {

// Draws the control and every visible control on or inside it, as the
// screen shows them, with its top-left corner at (x, y) of the painter;
// the painter's scale applies. Hidden controls are left out.
void deepDrawinto(QWidget* control, QPainter& g, qint64 x, qint64 y);

} // namespace DrawingUtils
