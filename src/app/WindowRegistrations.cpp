#include "app/WindowRegistrations.h"

#include "ui/common/utility/WindowFactories.h"

#include <QWidget>

namespace WindowRegistrations {

void registerWindows()
{
    // One WindowFactories::add per window: its class name and a function that
    // makes a new one. No data-entry window is registered yet; the main
    // window's buttons for them stay disabled.
}

} // namespace WindowRegistrations
