/*
 * Works out each control's geometry from its design rectangle and the difference between the
 * window's present and design size.
 */
#include "ui/common/chooser/AnchoredPlacement.h"

namespace {

// One axis: the start and length for the window's new extent.
std::pair<int, int> place(int start, int length, int design, int now, bool lockStart, bool lockEnd)
{
    const int delta = now - design;
    // With a design width of 610 and a window of 700, delta is 90: a width of 514 locked at both
    // ends becomes 604, and a start of 471 locked only at the end becomes 561.
    if (lockStart && lockEnd)
        return { start, std::max(0, length + delta) };
    if (lockEnd)
        return { start + delta, length };
    return { start, length };
}

} // namespace

void AnchoredPlacement::add(QWidget* control, QRect designRect, int locks)
{
    m_places.push_back({ control, designRect, locks });
    control->setGeometry(designRect);
}

void AnchoredPlacement::apply(QSize windowSize) const
{
    for (const Place& p : m_places) {
        // The QPointer turns null once its control is destroyed.
        if (!p.control)
            continue;
        const auto [x, w] = place(
            p.rect.left(), p.rect.width(), m_design.width(), windowSize.width(), p.locks & Left, p.locks & Right);
        const auto [y, h] = place(
            p.rect.top(), p.rect.height(), m_design.height(), windowSize.height(), p.locks & Top, p.locks & Bottom);
        p.control->setGeometry(x, y, w, h);
    }
}
