#pragma once

#include <QPixmap>

#include <memory>

class QPrinter;
class QWidget;

// The dialogs of printing: page setup and the print dialog. The program's own
// shows the platform dialogs; tests answer them.
class PrintDialogs
{
public:
    virtual ~PrintDialogs() = default;
    // Page setup for the printer; false when cancelled.
    virtual bool choosePageSetup(QPrinter& printer) = 0;
    // The print dialog (printer, copies); false when cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;
};

std::unique_ptr<PrintDialogs> platformPrintDialogs();

namespace PrintCommands {

extern const QString CaptureFailedText;

// The window in front: the active window, else the topmost visible one; nullptr when none is open.
QWidget* frontWindow();

// The window's own picture at its device pixel ratio (the screen's scale).
QPixmap windowPicture(QWidget* window);

// Prints `copies` pages of the picture on the printer, each page the whole
// picture scaled to the printable area without changing its proportions and
// centred there. False when the printer could not start.
bool printPicture(QPrinter& printer, const QPixmap& picture, int copies);

// Print Current Window: false when no window is open or its picture could not
// be made (the user is told); true otherwise, also when a dialog was cancelled.
bool printCurrentWindow(PrintDialogs& dialogs, QPrinter& printer);

} // namespace PrintCommands
