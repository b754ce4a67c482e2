#include "ui/common/scaling/FSNavButton.h"

#include "ui/common/scaling/StretchPDS.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <numbers>

FSNavButton::FSNavButton(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void FSNavButton::setHovered(bool hovered)
{
    mHovered = hovered;
    update();
}

void FSNavButton::mousePressEvent(QMouseEvent* event)
{
    // The press raises Action at once; the release and any drag do nothing more.
    event->accept();
    if (m_click.press(*this) && onAction)
        onAction(*this);
}

void FSNavButton::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void FSNavButton::leaveEvent(QEvent*)
{
    setHovered(false);
}

void FSNavButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    StretchPDS::guarded(QStringLiteral("FSNavButton.Paint"), [&] { paintArrow(g); });
}

void FSNavButton::paintArrow(QPainter& g)
{
    const double w = width();
    const double h = height();
    g.setRenderHint(QPainter::Antialiasing);
    g.setOpacity(stripOpacity());
    g.fillRect(QRectF(0, 0, w, h), Qt::black);

    // The tip at (-50, 0): unrotated the arrow points left; it is sized from the width alone.
    const QPolygonF arrow({ QPointF(-50, 0), QPointF(50, -100), QPointF(50, 100) });
    g.translate(w / 2.0, h / 2.0);
    if (!LeftFacing)
        g.rotate(3.1415 * 180.0 / std::numbers::pi);
    g.scale(w / 180.0, w / 180.0);
    g.setOpacity(triangleOpacity());
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawPolygon(arrow);
}
