#pragma once

namespace WindowRegistrations {

// Fills the table of window factories (utility::WindowFactories) with the
// windows the main window opens by class name: the data-entry windows and
// the others that come with their own subsystems. Runs before the main
// window is made, so its buttons start enabled for every registered window.
void registerWindows();

} // namespace WindowRegistrations
