#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QFocusEvent;
class QWidget;

// When the keyboard leaves a control for another control or window of the
// program, as a field's lost-focus handler counts it. A menu or the menu bar
// takes the keyboard for a moment without leaving the control (Qt marks such
// focus changes with the pop-up and menu-bar reasons): Escape, Alt alone or
// a command chosen gives it back. Should it go on from there to another
// control of the control's window instead (a click elsewhere while the menu
// bar has it), the control is left then, before that control has it.
class FocusLeaving : public QObject
{
public:
    // `left` is raised when the control is left after the keyboard went to a menu.
    FocusLeaving(QWidget& control, std::function<void()> left);

    // Whether a focus loss of the control goes to a menu or the menu bar.
    static bool toMenu(const QFocusEvent& event);

    // Called at each focus loss of the control: true when the control is left
    // now. A loss to a menu leaves nothing yet; the control is watched until
    // the keyboard comes back or goes on.
    bool leavesNow(const QFocusEvent& event);

    // Where the keyboard goes once a control's leaving has handed its figure
    // back to be corrected: left for its window itself (a command of the
    // window, its closing), the control takes the keyboard back; moved on to
    // another control (Tab, a click, a Cancel button's among them), the user
    // has gone on, and the keyboard stays there. A control no longer shown
    // or enabled takes nothing.
    static void afterFigureHandedBack(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopWatching();

    QWidget& m_control;
    std::function<void()> m_left;
    bool m_lent = false;
};
