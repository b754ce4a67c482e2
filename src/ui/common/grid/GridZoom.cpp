/*
 * Scales a grid's zoom with its window's width and applies it about a chosen point.
 */
#include "ui/common/grid/GridZoom.h"

#include <cmath>

namespace gridzoom {

QPoint contentPointAt(const piDogDataView::DataView& grid, QPointF viewPoint)
{
    return QPoint(static_cast<int>(std::trunc((viewPoint.x() + grid.ScrollPositionX()) / grid.Zoom())),
        static_cast<int>(std::trunc((viewPoint.y() + grid.ScrollPositionY()) / grid.Zoom())));
}

double widthZoom(double factor, std::int64_t windowWidth, std::int64_t baseWidth)
{
    const double ratio = baseWidth > 0 ? static_cast<double>(windowWidth) / static_cast<double>(baseWidth) : 1.0;
    // With factor 1.5, a window grown from 800 to 1200 gives 1.5 × 1.5 = 2.25.
    return ratio * factor;
}

void zoomAbout(piDogDataView::DataView& grid, QPointF viewPoint, double zoom)
{
    // Runs before setZoom because contentPointAt must divide by the old zoom.
    grid.setZoomPoint(contentPointAt(grid, viewPoint));
    grid.setZoom(zoom);
}

} // namespace gridzoom
