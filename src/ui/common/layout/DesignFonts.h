#pragma once

#include <QFont>
#include <QString>

// The fonts of the windows' designs, shared by every window laid out from data.
namespace ui::layout {

// Maps the design font names onto Debian's metric-compatible fonts: "Arial",
// "System" and "MS Sans Serif" to Liberation Sans, "Verdana" to DejaVu Sans.
// Call once at start, before the first window is built.
void installFontSubstitutions();

// A font of the design: family by its design name, size in 72-dpi points
// (one point is one pixel at the design size, so text fits the 17-pixel
// fields), 0 for the platform's default size.
QFont designFont(const QString& family, double points, bool bold = false, bool italic = false);

} // namespace ui::layout
