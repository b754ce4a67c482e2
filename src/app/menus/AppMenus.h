#pragma once

// Makes the application's two shared menu bars reachable by class name
// ("frmWorkSheet2011MenuBar", "basicMenuBar") for the windows, which cannot
// reach the application's tables themselves. Start-up calls it once, before
// any window is made.
namespace AppMenus {
void installMenuBars();
}
