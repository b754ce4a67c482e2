#pragma once

class QWidget;

namespace WorksheetFactory {

// The main window start-up creates: the worksheet window, with the design
// fonts mapped and the shared main menu bar across its top. It becomes the
// program's main window (qvGlobalFunctions::theWorksheet2011) and is shown.
// Closing it records the window state in "Plan.ini", hides it and asks for
// the deferred quit, as closing the main window does.
QWidget* createMainWindow();

} // namespace WorksheetFactory
