#pragma once

#include "platform/widgets/PrintDialogs.h"

#include <QPrinter>

#include <functional>

namespace testing_support {

// Answers the print dialogs as a test scripted them; `onPrinter` plays the
// user's choices in the print dialog (range, copies) before it is confirmed.
class ScriptedPrintDialogs : public PrintDialogs
{
public:
    bool choosePageSetup(QPrinter& printer) override
    {
        ++asked;
        ++pageSetups;
        if (setupOk && onPageSetup)
            onPageSetup(printer);
        return setupOk;
    }
    bool choosePrinter(QPrinter& printer) override
    {
        ++asked;
        ++printDialogs;
        printer.setCopyCount(copies);
        if (printOk && onPrinter)
            onPrinter(printer);
        return printOk;
    }
    bool setupOk = true;
    bool printOk = true;
    int copies = 1;
    int asked = 0;
    int pageSetups = 0;
    int printDialogs = 0;
    std::function<void(QPrinter&)> onPageSetup;
    std::function<void(QPrinter&)> onPrinter;
};

} // namespace testing_support
