/*
 * Places controls from their design rectangles, working out each position afresh from the stored
 * rectangle and the change in window size, so that repeated resizing adds up no errors.
 */
#include "diagnostics/AnchoredLayout.h"

#include <algorithm>

namespace {

// One axis: the start and length of a control after the window grew by delta.
void placeAxis(int start, int length, int delta, bool nearEdge, bool farEdge, int& outStart, int& outLength)
{
    outStart = start;
    outLength = length;
    // With delta 100, start 10 and length 50 become 10 and 150 for both edges, 110 and 50 for the
    // far edge alone, and stay as they are otherwise. A shrinking window stops the length at 0.
    if (nearEdge && farEdge)
        outLength = std::max(0, length + delta);
    else if (farEdge)
        outStart = start + delta;
}

} // namespace

void AnchoredLayout::add(QWidget* control, QRect designRect, unsigned edges)
{
    control->setGeometry(designRect.translated(0, m_top));
    m_items.push_back({ control, designRect, edges });
}

void AnchoredLayout::apply(QSize size) const
{
    const int dx = size.width() - m_design.width();
    const int dy = size.height() - m_design.height();
    for (const Item& item : m_items) {
        int x = 0, w = 0, y = 0, h = 0;
        placeAxis(item.rect.x(), item.rect.width(), dx, item.edges & Left, item.edges & Right, x, w);
        placeAxis(item.rect.y(), item.rect.height(), dy, item.edges & Top, item.edges & Bottom, y, h);
        item.control->setGeometry(x, y + m_top, w, h);
    }
}
