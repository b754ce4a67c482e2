#include "app/menus/AppMenus.h"

#include "app/menus/basicMenuBar.h"
#include "app/menus/frmWorkSheet2011MenuBar.h"

namespace AppMenus {

void installMenuBars()
{
    menu::registerMenuBarAccessor(
        frmWorkSheet2011MenuBar::barName(), [] { return frmWorkSheet2011MenuBar::instance(); });
    menu::registerMenuBarAccessor(basicMenuBar::barName(), [] { return basicMenuBar::instance(); });
}

} // namespace AppMenus
