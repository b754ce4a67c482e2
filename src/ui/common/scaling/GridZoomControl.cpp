/*
 * Builds the zoom buttons and the reset area and turns their clicks into three virtual events. The
 * buttons reach Event_ZoomIn and Event_ZoomOut through their action methods. The reset area
 * forwards its press and release to the control, which raises Event_ResetZoom only if the release
 * falls inside the area.
 */
#include "ui/common/scaling/GridZoomControl.h"

#include "ui/common/fields/CommandClick.h"
#include "ui/common/layout/TextFit.h"
#include "ui/common/theme/ThemeResources.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace StretchPDS {

void ZoomResetArea::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Without a handler, or when it returns false, the press is ignored and Qt offers it to the
    // parent widget.
    if (onMouseDown && onMouseDown(at.x(), at.y()))
        event->accept();
    else
        event->ignore();
}

void ZoomResetArea::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (onMouseUp)
        onMouseUp(at.x(), at.y());
}

} // namespace StretchPDS

namespace {

QToolButton* makeZoomButton(QWidget* parent, const char* name, const QString& text, const QString& tip, QRect bounds)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setGeometry(bounds);
    QFont font = theme::designFont(QFont(QStringLiteral("Arial")), 10, button);
    font.setBold(true);
    button->setFont(font);
    takeClicksAsCommands(*button);
    return button;
}

} // namespace

GridZoomControl::GridZoomControl(QWidget* parent)
    : StretchContainer(75, 18, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Across the 75-pixel width the reset area takes 0 to 36, "-" takes 39 to 56 and "+" takes 57
    // to 74.
    m_zoomIn = makeZoomButton(this, "sGrid1ZoomIn", QStringLiteral("+"), QStringLiteral("Zoom In"), { 57, 0, 18, 18 });
    m_zoomOut
        = makeZoomButton(this, "sGrid1ZoomOut", QStringLiteral("-"), QStringLiteral("Zoom Out"), { 39, 0, 18, 18 });

    m_canvas = new StretchPDS::ZoomResetArea(this);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    m_canvas->setGeometry(0, 0, 37, 18);
    m_canvas->setFocusPolicy(Qt::NoFocus);

    m_label = new QLabel(QStringLiteral("Zoom:"), this);
    m_label->setObjectName(QStringLiteral("Label14"));
    // The box starts 16 pixels left of the control and ends at 39, where "-" begins. Right
    // alignment keeps the text at that end; anything left of 0 is clipped by the control.
    m_label->setGeometry(-16, 2, 55, 13);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setFont(theme::designFont(m_label->font(), 11, m_label));
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The caption lies over the reset area; clicks go through it to the area.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The virtual events are called only when a click arrives, after construction, so the
    // subclass's overrides are the ones that run.
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { sGrid1ZoomIn_Action(); });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { sGrid1ZoomOut_Action(); });
    m_canvas->onMouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
    m_canvas->onMouseUp = [this](int x, int y) { Canvas1_MouseUp(x, y); };
}

void GridZoomControl::Resized()
{
    // The caption reaches out to the left by design; it is only refitted when cut.
    if (!ui::layout::textFits(m_label))
        ui::layout::fitText(m_label);
}

void GridZoomControl::sGrid1ZoomIn_Action()
{
    Event_ZoomIn();
}

void GridZoomControl::sGrid1ZoomOut_Action()
{
    Event_ZoomOut();
}

bool GridZoomControl::Canvas1_MouseDown(int, int)
{
    return true; // claims the press, so the release comes here
}

// Dragging out of the area before letting go cancels the reset. At the unscaled 37 by 18, x from 1
// to 36 and y from 1 to 17 count; the 0 row and column do not.
void GridZoomControl::Canvas1_MouseUp(int x, int y)
{
    // Read at release time, so the test follows the scaled size.
    if (x > 0 && y > 0 && x < m_canvas->width() && y < m_canvas->height())
        Event_ResetZoom();
}
