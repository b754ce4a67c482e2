#pragma once

#include "ui/common/scaling/StretchContainer.h"

#include <functional>

class QLabel;
class QToolButton;

namespace StretchPDS {

// The area beside the zoom buttons that resets the zoom when a click ends in it.
class ZoomResetArea : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<bool(int, int)> onMouseDown;
    std::function<void(int, int)> onMouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace StretchPDS

// A grid's zoom gestures: "+" zooms in, "-" zooms out, a click on the
// "Zoom:" caption resets. The control knows nothing of grids or levels; its
// subclasses handle the three events.
class GridZoomControl : public StretchPDS::StretchContainer
{
    Q_OBJECT

public:
    explicit GridZoomControl(QWidget* parent = nullptr);

    QToolButton* sGrid1ZoomIn() const { return m_zoomIn; }
    QToolButton* sGrid1ZoomOut() const { return m_zoomOut; }
    StretchPDS::ZoomResetArea* Canvas1() const { return m_canvas; }
    QLabel* Label14() const { return m_label; }

    void sGrid1ZoomIn_Action();
    void sGrid1ZoomOut_Action();
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseUp(int x, int y);

protected:
    // Events for the subclasses; unhandled they do nothing.
    virtual void Event_ResetZoom() { }
    virtual void Event_ZoomIn() { }
    virtual void Event_ZoomOut() { }
    // Fits the caption to the room the new size leaves it.
    void Resized() override;

private:
    QToolButton* m_zoomIn;
    QToolButton* m_zoomOut;
    StretchPDS::ZoomResetArea* m_canvas;
    QLabel* m_label;
};
