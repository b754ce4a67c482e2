/*
 * Switches the holding window into and out of full screen on a click and draws brackets that show
 * which way the next click goes. A press is claimed, and its release reaches Event_MouseUp, which
 * picks the entry or the exit by the shared isFullscreen. Entry records the window's bounds and
 * whether it was already full screen; exit relies on both, so an entry or followFullScreen has to
 * come first. Handlers set by the holder run before and after each change.
 */
#include "ui/common/scaling/FullScreenButton.h"

#include "platform/Exceptions.h"
#include "ui/common/scaling/StretchWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScreen>

#include <algorithm>
#include <numbers>

bool FullScreenButton::isFullscreen = false;
bool FullScreenButton::wasFullscreen = false;
std::optional<QRect> FullScreenButton::presizingBounds;

namespace {

const QString kEnter = QStringLiteral("Enter Fullscreen");
const QString kExit = QStringLiteral("Exit Fullscreen");

// Pauses a window's rescaling for a scope and resumes it on every way out,
// so a failing step never leaves the window paused.
class PauseScope
{
public:
    explicit PauseScope(StretchPDS::StretchWindow& window)
        : m_window(window)
    {
        m_window.setStretch_Paused(true);
    }
    ~PauseScope() { m_window.setStretch_Paused(false); }
    PauseScope(const PauseScope&) = delete;
    PauseScope& operator=(const PauseScope&) = delete;

private:
    StretchPDS::StretchWindow& m_window;
};

// The available area leaves out space the desktop keeps for itself, such as a taskbar. With no
// screen the result is a null rectangle, which makes the exit skip its fitting step.
QRect firstScreenArea()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QRect() : screens.first()->availableGeometry();
}

} // namespace

FullScreenButton::FullScreenButton(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

StretchPDS::StretchWindow& FullScreenButton::scalingWindow()
{
    auto* window = dynamic_cast<StretchPDS::StretchWindow*>(this->window());
    if (!window)
        throw TypeMismatchException(QStringLiteral("The full-screen button is not on a scaling window"));
    return *window;
}

void FullScreenButton::raise(const std::function<void(FullScreenButton&)>& handler)
{
    if (handler)
        handler(*this);
}

void FullScreenButton::DoEnterFullScreen()
{
    // The field being edited gets its focus-out here, while the window still has its old size.
    if (QWidget* focused = window()->focusWidget())
        focused->clearFocus();
    StretchPDS::StretchWindow& window = scalingWindow();
    PauseScope pause(window);
    raise(onWillEnterFullscreen);
    // Read after the handler, so a size the handler sets is the one restored, and before
    // showFullScreen, which would replace it with the full-screen size.
    presizingBounds = window.geometry();
    if (window.menuBar())
        window.menuBar()->hide();
    // Must be read before the next call, after which the answer would no longer tell how the
    // window started.
    wasFullscreen = window.isFullScreen();
    window.showFullScreen();
    isFullscreen = true;
    setToolTip(kExit);
    raise(onDidEnterFullscreen);
}

void FullScreenButton::doExitFullScreen()
{
    // Without bounds saved by an entry there is nothing to return to.
    if (!wasFullscreen && !presizingBounds)
        return;
    StretchPDS::StretchWindow& window = scalingWindow();
    PauseScope pause(window);
    raise(onWillExitFullscreen);
    // A window that was already full screen before the entry stays so; the saved bounds are used
    // only in the other case.
    if (wasFullscreen)
        window.showFullScreen();
    else
        window.showNormal();
    if (window.menuBar())
        window.menuBar()->show();
    if (!wasFullscreen)
        window.setGeometry(*presizingBounds);
    isFullscreen = false;
    setToolTip(kEnter);
    raise(onDidExitFullscreen);

    const QRect screen = firstScreenArea();
    if (!screen.isNull()) {
        // With an available area starting at 25 and 775 high, a window at top 0 and 800 high moves
        // down to 25 and is then cut to 775. moveTop keeps the height, so the height needs its own
        // test.
        QRect bounds = window.geometry();
        if (bounds.top() < screen.top())
            bounds.moveTop(screen.top());
        if (screen.height() < bounds.height())
            bounds.setHeight(screen.height());
        if (bounds != window.geometry())
            window.setGeometry(bounds);
    }
}

void FullScreenButton::followFullScreen(const QRect& normalBounds)
{
    // Only the state changes here, not the window, and no handler is raised. Clearing
    // wasFullscreen makes the next exit take the showNormal path and apply these bounds.
    presizingBounds = normalBounds;
    wasFullscreen = false;
    isFullscreen = true;
    setToolTip(kExit);
}

void FullScreenButton::Event_Open()
{
    setToolTip(kEnter);
    raise(onOpen);
}

bool FullScreenButton::Event_MouseDown(int, int)
{
    return true;
}

void FullScreenButton::Event_MouseUp(int, int)
{
    if (isFullscreen)
        doExitFullScreen();
    else
        DoEnterFullScreen();
    update();
}

void FullScreenButton::Event_Paint(QPainter& g)
{
    const double w = width();
    const double h = height();
    g.fillRect(QRectF(0, 0, w, h), QColor(0xEE, 0xEE, 0xEE));
    g.setPen(QColor(0xAA, 0xAA, 0xAA));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(1, 1, w - 3, h - 3));

    // The corner bracket: outer corner at (-100, -100), arms 50 long and 20 thick.
    const QPolygonF bracket({ QPointF(-100, -100),
        QPointF(-50, -100),
        QPointF(-50, -80),
        QPointF(-80, -80),
        QPointF(-80, -50),
        QPointF(-100, -50) });
    // The smaller ratio keeps the figure in proportion: a 25 by 25 button gives 0.1, so the arms
    // are 5 pixels long and 2 thick.
    const double s = std::min(w / 250.0, h / 250.0);
    const double angles[] = { 0.0, 1.57, 3.14, -1.57 };
    const QPointF centred[] = { { w / 2, h / 2 }, { w / 2, h / 2 }, { w / 2, h / 2 }, { w / 2, h / 2 } };
    // With the origin at the centre, the four turns put a bracket near each corner, pointing
    // outward. Moving each origin to the opposite corner turns the same shapes inward: at 25 by 25
    // the first has its corner at (15, 15) instead of (2.5, 2.5).
    const QPointF corners[] = { { w, h }, { 0, h }, { 0, 0 }, { w, 0 } };
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x11, 0x11, 0x11));
    for (int i = 0; i < 4; ++i) {
        g.save();
        g.translate(isFullscreen ? corners[i] : centred[i]);
        g.rotate(angles[i] * 180.0 / std::numbers::pi);
        g.scale(s, s);
        g.drawPolygon(bracket);
        g.restore();
    }
}

void FullScreenButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget is shown again after each hide; the flag keeps the opening event to the first time.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void FullScreenButton::mousePressEvent(QMouseEvent* event)
{
    // A refused press is still accepted, so that Qt does not pass it on to the parent widget.
    if (!m_click.press(*this)) {
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    event->setAccepted(Event_MouseDown(at.x(), at.y()));
}

void FullScreenButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_click.release())
        return;
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

void FullScreenButton::enterEvent(QEnterEvent*)
{
    isHovered = true;
    update();
}

void FullScreenButton::leaveEvent(QEvent*)
{
    isHovered = false;
    update();
}

void FullScreenButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Event_Paint(g);
}
