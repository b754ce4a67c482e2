#pragma once

#include <QImage>
#include <QString>

class QLabel;
class QWidget;

// Small utilities on windows, pictures and text measurement.
namespace qvGlobalFunctions {

// The first label (a QLabel or subclass) named `name` among the window's
// controls, in the window's own order; nullptr when there is none (controls of
// that name that are not labels are passed over). Raises NilObjectException
// for a null window.
QLabel* FindLabelControl(QWidget* window, const QString& name);

// A copy of the picture scaled by min(height / H, width / W) (enlarged or
// reduced), each side truncated to whole pixels, 32 bits per pixel; not
// centred or padded. Raises NilObjectException for a null picture; a box
// with a side of 0 gives an empty picture.
QImage ProportionalScaled(const QImage& picture, qint64 width, qint64 height);

// The width of the text in the font at the size, measured on a 72-dpi
// scratch picture (a point is one unit), as the report pages use it.
double MeasureStringWidth(const QString& text, const QString& font, qint64 size);

} // namespace qvGlobalFunctions
