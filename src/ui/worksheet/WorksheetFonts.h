#pragma once

#include "ui/common/layout/DesignFonts.h"

namespace worksheet {

// The design fonts are shared by every window laid out from data.
using ui::layout::designFont;
using ui::layout::installFontSubstitutions;

} // namespace worksheet
