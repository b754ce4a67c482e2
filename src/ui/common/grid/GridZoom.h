#pragma once

#include "platform/widgets/grid/DataView.h"

#include <QPoint>
#include <QPointF>

#include <cstdint>

// The zoom arithmetic of the grids that follow their window's width: the
// worksheet grids and the grids of the editor windows. A grid's zoom is the
// zoom factor (the zoom level over 100) times the window's growth in width
// since the grid opened, and a zoom change holds one content point in place.
namespace gridzoom {

// The content point (unzoomed) under a point of the grid's view: the view
// point plus the scroll position, over the zoom, each coordinate truncated
// toward zero.
QPoint contentPointAt(const piDogDataView::DataView& grid, QPointF viewPoint);

// factor × (windowWidth ÷ baseWidth), the division in floating point. Before
// the base width is known (0 or below) the ratio is 1.
double widthZoom(double factor, std::int64_t windowWidth, std::int64_t baseWidth);

// Sets the grid's zoom point to the content point under viewPoint, then its zoom.
void zoomAbout(piDogDataView::DataView& grid, QPointF viewPoint, double zoom);

} // namespace gridzoom
