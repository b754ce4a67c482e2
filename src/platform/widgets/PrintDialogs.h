#pragma once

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
    // The print dialog (printer, copies, page range); false when cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;
};

// The platform's dialogs, parented to `parent` when one is given (so that
// they stand on that window, which the window manager keeps them above).
std::unique_ptr<PrintDialogs> platformPrintDialogs(QWidget* parent = nullptr);
