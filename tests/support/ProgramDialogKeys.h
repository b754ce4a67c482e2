#pragma once

#include "ui/common/utility/DialogKeys.h"

namespace testing_support {

// The program's dialog keys (Escape presses Cancel, a dialog takes the focus
// when it opens), installed for the length of a scope as the program
// installs them at start.
struct ProgramDialogKeys
{
    ProgramDialogKeys() { utility::DialogKeys::install(); }
    ~ProgramDialogKeys() { utility::DialogKeys::uninstall(); }
    ProgramDialogKeys(const ProgramDialogKeys&) = delete;
    ProgramDialogKeys& operator=(const ProgramDialogKeys&) = delete;
};

} // namespace testing_support
