#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

// Places a window's controls at their design rectangles and keeps each one at
// its distance from the window edges it is anchored to when the window is
// resized (an anchored pair of opposite edges stretches the control).
class AnchoredLayout
{
public:
    enum Edge : unsigned
    {
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8,
        AllEdges = Left | Top | Right | Bottom,
    };

    explicit AnchoredLayout(QSize designSize)
        : m_design(designSize)
    {
    }

    // Where the content area starts in the window: below a menu bar drawn
    // inside the window, design rectangles are offset by its height.
    void setTop(int top) { m_top = top; }
    int top() const { return m_top; }

    void add(QWidget* control, QRect designRect, unsigned edges);
    // Moves every control for the window's new content size.
    void apply(QSize size) const;

private:
    struct Item
    {
        QWidget* control;
        QRect rect;
        unsigned edges;
    };
    QSize m_design;
    int m_top = 0;
    std::vector<Item> m_items;
};
