#include "app/menus/RecoveryMenuItem.h"

#include "platform/Seams.h"

namespace {

std::function<void()>& showSlot()
{
    static std::function<void()> show;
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
    showSlot() = std::move(show);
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
