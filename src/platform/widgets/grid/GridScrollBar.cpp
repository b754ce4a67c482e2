#include "platform/widgets/grid/GridScrollBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace piDogDataView {

GridScrollBar::GridScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

GridScrollBar::Look GridScrollBar::look() const
{
    return Look { size(),
        minimum(),
        maximum(),
        sliderPosition(),
        pageStep(),
        isEnabled(),
        isActiveWindow(),
        invertedAppearance(),
        layoutDirection(),
        palette().cacheKey(),
        style(),
        devicePixelRatioF() };
}

void GridScrollBar::paintEvent(QPaintEvent* event)
{
    // The pointer or a held slider lights parts of the bar up: painted as it is.
    if (underMouse() || isSliderDown()) {
        QScrollBar::paintEvent(event);
        return;
    }
    const Look now = look();
    if (m_drawn.isNull() || !(now == m_drawnLook)) {
        m_drawn = QPixmap(size() * now.ratio);
        m_drawn.setDevicePixelRatio(now.ratio);
        m_drawn.fill(Qt::transparent);
        // As the bar paints itself with no part of it lit up.
        QPainter kept(&m_drawn);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &kept, this);
        m_drawnLook = now;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_drawn);
}

} // namespace piDogDataView
