#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

// Keeps controls at their design places when their window changes size: a
// control locked to the right or bottom keeps its distance to that edge, and
// one locked to both opposite edges grows or shrinks with the window.
class AnchoredPlacement
{
public:
    enum Lock
    {
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8,
    };

    explicit AnchoredPlacement(QSize designSize)
        : m_design(designSize)
    {
    }
    void add(QWidget* control, QRect designRect, int locks);
    // Places every control for the window's new size.
    void apply(QSize windowSize) const;

private:
    struct Place
    {
        QPointer<QWidget> control;
        QRect rect;
        int locks;
    };
    QSize m_design;
    std::vector<Place> m_places;
};
