#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace utility {

// Runs a modal dialog until it is hidden. The program runs it in the
// desktop's modal loop; tests install a runner that presses one of its
// buttons instead, so no dialog ever waits for a person in a test.
// A dialog that deletes itself when it closes is still there when the run
// returns, so its caller can read the answer; it is deleted once control is
// back in the event loop.
using ModalRunner = std::function<void(QDialog&)>;
void runModal(QDialog& dialog);
// Installing an empty runner puts the desktop's back.
void setModalRunner(ModalRunner runner);

// Runs any window modally until it is hidden or closed: a dialog through
// runModal, another window in a local event loop while it blocks the rest of
// the program. Tests install a runner that stands in for the user. Either
// way a window that deletes itself when it closes is still there when the
// run returns.
using WindowRunner = std::function<void(QWidget&)>;
void runModalWindow(QWidget& window);
// Installing an empty runner puts the desktop's back.
void setWindowRunner(WindowRunner runner);

// Whether the window is a dialog shown modally now (an editor, a tool, a box):
// the program's quit waits until it has closed, and File > Quit is disabled
// meanwhile.
bool quitWaitsFor(const QWidget& window);
// Whether one of the program's windows holds the quit up so.
bool quitWaits();
// The window that holds the quit up so (the one in front where several
// do); nullptr when none does.
QWidget* windowQuitWaitsFor();

} // namespace utility
