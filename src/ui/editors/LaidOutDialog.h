#pragma once

#include "ui/common/layout/LaidOutDialog.h"

// The editors' names for the laid-out dialog base, which the planning tools
// share from src/ui/common.
namespace editors {
using ui::layout::applyHeaderLook;
using ui::layout::ImplicitInstance;
using ui::layout::LaidOutDialog;
using ui::layout::limitTyping;
using ui::layout::mainWindow;
using ui::layout::planWindow;
using ui::layout::setLimitedText;
} // namespace editors
