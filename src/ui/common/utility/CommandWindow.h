#pragma once

#include <QPointer>
#include <QWidget>

namespace utility {

// The window a box or dialog of the running command stands on, so that it
// shows in front of the window the user gave the command in, whatever window
// is active when it opens: just after a file dialog has closed that is the
// window the window manager gave the focus back to, or none yet.
//
// A command's window is the window that took the click, the key, the dropped
// files or the close request that started it (a menu or a list dropped from a
// field stands for the window it drops from), or the window of the object
// whose timer or queued call runs a later step. It is kept for each level of
// nested event loops: while a command waits in a dialog's own loop, what
// happens in the dialog is the dialog's, and when the dialog has closed the
// command finds its own window again.

// A modal box or dialog shown while another window of the program is kept on
// top of the others (the Print Preview) is kept on top too while it shows,
// and the windows kept on top that it does not stand on give it their place
// until it has gone, so that it opens above every window it blocks, whatever
// window it stands on: nothing the user must answer is hidden beneath a
// window kept on top.

// Starts following commands and stacking modal boxes (again: nothing more).
// The message presenter does so when it is made; ownerWindow does so too.
void trackCommandWindows();

// The window the running command's boxes and dialogs are owned by: the
// command's window; when that one is hidden, closed or minimized, the window
// it was opened on. Without either, the active window, or else the window
// kept on top of the others. Null when there is none.
QWidget* ownerWindow();
// The same for a command that ran in the window given (one whose box waited
// for another box to close).
QWidget* ownerWindow(QWidget* commandWindow);

// Makes a window the command's window while the scope lasts: for a step that
// continues a command from a timer or queue that belongs to no window (a
// report's result handed back from its build).
class CommandWindowScope
{
public:
    explicit CommandWindowScope(QWidget* window);
    ~CommandWindowScope();
    CommandWindowScope(const CommandWindowScope&) = delete;
    CommandWindowScope& operator=(const CommandWindowScope&) = delete;

private:
    int m_level;
    QPointer<QWidget> m_before;
};

} // namespace utility
