#pragma once

#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/scaling/StretchContainer.h"

#include <functional>

class QSlider;

// The zoom of a graph: a toggle button and two sliders that give the
// fraction of the years shown at once (HScale) and the factor of the
// vertical axis maximum (VScale). The holding window applies them.
class ScaleContainer : public StretchPDS::StretchContainer
{
    Q_OBJECT

public:
    explicit ScaleContainer(QWidget* parent = nullptr);

    bool Active() const { return mActive; }
    void setActive(bool active);
    double HScale = 1.0;
    double VScale = 1.0;
    bool Pressed = false;

    // Raised after every change of the scales; a handler reads Active and the scales.
    std::function<void(ScaleContainer&)> onAction;

    StretchPDS::PaintedCanvas* BevelButton1() const { return m_button; }
    QSlider* HSlider() const { return m_hSlider; }
    QSlider* VSlider() const { return m_vSlider; }

    void doAction();
    void BevelButton1_Paint(QPainter& g);
    bool BevelButton1_MouseDown(int x, int y);
    void BevelButton1_MouseUp(int x, int y);
    void HSlider_ValueChanged();
    void VSlider_ValueChanged();

private:
    bool mActive = false;
    StretchPDS::PaintedCanvas* m_button;
    QSlider* m_hSlider;
    QSlider* m_vSlider;
};
