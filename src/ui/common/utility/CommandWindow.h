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

// Every dialog, box and tool window the program shows stands on the window
// of the command that shows it (its owner): the window manager keeps it above
// that window, minimizes and restores it with it, and stacks another
// program's windows in front of both when they are activated. No window of
// the program is kept on top of the whole desktop: a modal box stands above
// the windows it blocks because the window manager raises it with its owner,
// whatever the user does to the windows meanwhile. A window of the plain kind
// (the main window) stands on none.

// Starts following commands and giving windows their owners, and keeping
// every window within the work area of its screen (utility::keepWithinWorkArea)
// (again: nothing more). The application does so as it starts; the message presenter and
// ownerWindow do so too.
void trackCommandWindows();

// The window the running command's boxes and dialogs are owned by: the
// command's window, minimized or not; when that one is hidden or closed, the
// window it was opened on. Without either, the active window, or else the main
// window. Null when there is none.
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
