#pragma once

#include "ui/common/fields/CommandClick.h"

#include <QWidget>

#include <functional>

// A tall arrow button at a page edge in full screen: a translucent dark
// strip with a white triangle pointing left or right. A press raises Action.
class FSNavButton : public QWidget
{
    Q_OBJECT

public:
    explicit FSNavButton(QWidget* parent = nullptr);

    bool LeftFacing = false;
    bool Hovered() const { return mHovered; }
    void setHovered(bool hovered);

    std::function<void(FSNavButton&)> onAction;

    // The figure's fill and strip opacities (0 to 1) for the current look.
    double triangleOpacity() const { return mHovered ? 0.9 : 0.5; }
    double stripOpacity() const { return (255 - (mHovered ? 0xAA : 0xDD)) / 255.0; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintArrow(QPainter& g);
    bool mHovered = false;
    CommandClick m_click;
};
