/*
 * Turns a toggle button and two sliders into a pair of zoom factors and reports them to a handler.
 * A press on the button flips the active state and a slider movement changes a position; both
 * paths end in doAction, which derives HScale and VScale and then calls onAction. The zoom itself
 * lives in the slider positions, which switching off leaves untouched.
 */
#include "ui/common/scaling/ScaleContainer.h"

#include "ui/common/theme/ThemeResources.h"

#include <QPainter>
#include <QSlider>

namespace {

QSlider* makeSlider(QWidget* parent, const char* name, Qt::Orientation orientation, int maximum, QRect bounds)
{
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(0, maximum);
    slider->setValue(0);
    slider->setSingleStep(1);
    // The page step is larger than either range, so a single page step goes straight to the end of
    // the slider.
    slider->setPageStep(20);
    slider->setTracking(true);
    slider->setTickPosition(orientation == Qt::Horizontal ? QSlider::TicksAbove : QSlider::TicksRight);
    slider->setFocusPolicy(Qt::NoFocus);
    slider->setGeometry(bounds);
    slider->hide();
    return slider;
}

} // namespace

ScaleContainer::ScaleContainer(QWidget* parent)
    : StretchContainer(90, 90, parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_button = new StretchPDS::PaintedCanvas(this);
    m_button->setObjectName(QStringLiteral("BevelButton1"));
    m_button->setGeometry(0, 72, 18, 18);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->onPaint = [this](QPainter& g) { BevelButton1_Paint(g); };
    m_button->onMouseDown = [this](int x, int y) { return BevelButton1_MouseDown(x, y); };
    m_button->onMouseUp = [this](int x, int y) { BevelButton1_MouseUp(x, y); };

    m_hSlider = makeSlider(this, "HSlider", Qt::Horizontal, 9, { 20, 72, 62, 18 });
    connect(m_hSlider, &QSlider::valueChanged, this, [this] { HSlider_ValueChanged(); });
    // A vertical Qt slider has its minimum at the bottom: moving the thumb up lowers VScale.
    m_vSlider = makeSlider(this, "VSlider", Qt::Vertical, 10, { 0, 8, 18, 62 });
    connect(m_vSlider, &QSlider::valueChanged, this, [this] { VSlider_ValueChanged(); });
    hide();
}

void ScaleContainer::setActive(bool active)
{
    m_hSlider->setVisible(active);
    m_vSlider->setVisible(active);
    // doAction reads mActive, so the flag has to be set before the call.
    mActive = active;
    doAction();
}

// Position 4 on the horizontal slider gives 1.0 - 4 / 10 = 0.6. Its maximum of 9 keeps HScale at
// 0.1 or more, while the vertical maximum of 10 lets VScale reach 0. When inactive both become
// 1.0; the next activation computes the former zoom again from the sliders.
void ScaleContainer::doAction()
{
    if (!mActive) {
        HScale = 1.0;
        VScale = 1.0;
    } else {
        VScale = 1.0 - double(m_vSlider->value()) / 10.0;
        HScale = 1.0 - double(m_hSlider->value()) / 10.0;
    }
    if (onAction)
        onAction(*this);
}

void ScaleContainer::BevelButton1_Paint(QPainter& g)
{
    const int w = m_button->width();
    const int h = m_button->height();
    const QColor fill = Pressed ? QColor(153, 153, 153) : mActive ? QColor(204, 204, 204) : QColor(238, 238, 238);
    g.fillRect(0, 0, w, h, fill);
    g.setPen(QColor(170, 170, 170));
    g.setBrush(Qt::NoBrush);
    g.drawRect(1, 1, w - 3, h - 3); // a one-pixel frame one pixel inside the edge
    const QImage icon = theme::picture(QStringLiteral("ScaleIcon.png"));
    if (!icon.isNull())
        g.drawImage(QRect(0, 0, w, h), icon, icon.rect());
}

bool ScaleContainer::BevelButton1_MouseDown(int, int)
{
    setActive(!mActive);
    doAction();
    Pressed = true;
    m_button->update();
    // Claiming the press brings the release here too, and the release is what clears Pressed.
    return true;
}

void ScaleContainer::BevelButton1_MouseUp(int, int)
{
    Pressed = false;
    m_button->update();
}

void ScaleContainer::HSlider_ValueChanged()
{
    doAction();
}

void ScaleContainer::VSlider_ValueChanged()
{
    doAction();
}
