#pragma once

#include <QPixmap>
#include <QScrollBar>

namespace piDogDataView {

// A grid's scroll bar that keeps its last drawing while nothing it shows has
// changed: a grid repainted after a fill, or drawn whole into a picture,
// draws the bar as it stands instead of having the style paint its gradients
// again (in a large grid that was as slow as the cells themselves). While
// the pointer is over it or its slider is held it is painted as usual.
class GridScrollBar : public QScrollBar
{
public:
    explicit GridScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look
    {
        QSize size;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int pageStep = 0;
        bool enabled = false;
        bool active = false;
        bool inverted = false;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;
        const void* style = nullptr;
        double ratio = 1;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    QPixmap m_drawn;
    Look m_drawnLook;
};

} // namespace piDogDataView
