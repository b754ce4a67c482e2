#include "app/menus/RecoveryMenuItem.h"

#include "platform/Seams.h"
#include "ui/common/chooser/frmTempRecovery.h"

namespace {

// The recovery window is one shared floating window: shown, not waited for.
void showTheRecoveryWindow()
{
    frmTempRecovery* window = frmTempRecovery::instance();
    window->show();
    window->raise();
    window->activateWindow();
}

std::function<void()>& showSlot()
{
    static std::function<void()> show = showTheRecoveryWindow;
    return show;
}

} // namespace

RecoveryMenuItem::RecoveryMenuItem()
    : menu::MenuItem(QStringLiteral("Recovery Tool"))
{
    setAutoEnabled(true);
}

bool RecoveryMenuItem::Event_Action()
{
    const std::function<void()> show = showSlot();
    if (!show)
        return false;
    show();
    return true;
}

void RecoveryMenuItem::setShowRecoveryWindow(std::function<void()> show)
{
    showSlot() = show ? std::move(show) : showTheRecoveryWindow;
}

const std::function<void()>& RecoveryMenuItem::showRecoveryWindow()
{
    return showSlot();
}

void RecoveryMenuItem::refreshHelpMenu(menu::MenuItem& helpMenu)
{
    if (helpMenu.Count() > 0 && dynamic_cast<RecoveryMenuItem*>(helpMenu.Item(helpMenu.Count() - 1).get()))
        helpMenu.Remove(helpMenu.Count() - 1);
    const platform::Keyboard& keys = platform::keyboard();
    if (keys.shiftHeld() && keys.controlHeld())
        helpMenu.AddMenu(std::make_shared<RecoveryMenuItem>());
}
