#include "platform/widgets/FocusLeaving.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

FocusLeaving::FocusLeaving(QWidget& control, std::function<void()> left)
    : QObject(&control)
    , m_control(control)
    , m_left(std::move(left))
{
}

bool FocusLeaving::toMenu(const QFocusEvent& event)
{
    return event.reason() == Qt::PopupFocusReason || event.reason() == Qt::MenuBarFocusReason;
}

bool FocusLeaving::leavesNow(const QFocusEvent& event)
{
    if (!toMenu(event)) {
        stopWatching();
        return true;
    }
    if (!m_lent) {
        m_lent = true;
        qApp->installEventFilter(this);
    }
    return false;
}

void FocusLeaving::afterFigureHandedBack(QWidget& control)
{
    if (!control.isVisible() || !control.isEnabled())
        return;
    QWidget* now = control.window()->focusWidget();
    if (!now || now == control.window())
        control.setFocus(Qt::OtherFocusReason);
}

void FocusLeaving::stopWatching()
{
    if (!m_lent)
        return;
    m_lent = false;
    qApp->removeEventFilter(this);
}

bool FocusLeaving::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
        return false;
    auto* now = static_cast<QWidget*>(watched);
    if (now == &m_control) {
        stopWatching();
        return false;
    }
    // The menu bar, a menu of it or a pop-up (a window of its own) has it for
    // the moment; so has another window, from which the keyboard comes back
    // to the control's window where it left.
    if (now->window() != m_control.window() || qobject_cast<QMenuBar*>(now) || qobject_cast<QMenu*>(now))
        return false;
    stopWatching();
    const QPointer<QWidget> gone = now;
    m_left();
    // The control's leaving may have taken the keyboard back (a figure to
    // correct): the control that was to have it then never gets it.
    return !gone || QApplication::focusWidget() != gone;
}
