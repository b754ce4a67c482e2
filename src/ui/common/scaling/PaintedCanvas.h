#pragma once

#include <QWidget>

#include <functional>

namespace StretchPDS {

// A canvas that hands its painting and mouse events to its owner.
class PaintedCanvas : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> onPaint;
    // Answer true to claim the press (the release then comes here too).
    std::function<bool(int, int)> onMouseDown;
    std::function<void(int, int)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace StretchPDS
