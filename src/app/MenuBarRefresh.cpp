/*
 * Carries each menu refresh out on the bar by finding the item by name at every call, keeping no
 * item between calls. Changes to the Help menu, print details and asset reloading raise
 * NilObjectException when their item is missing, while the recovery query and the theme marks
 * tolerate it.
 */
#include "app/MenuBarRefresh.h"

#include "app/menus/RecoveryMenuItem.h"
#include "platform/Exceptions.h"
#include "ui/common/menu/MenuItem.h"
#include "ui/common/theme/AppTheme.h"

#include <utility>

namespace {

menu::MenuItemPtr required(const menu::MenuBar& bar, const char* name)
{
    menu::MenuItemPtr item = bar.find(QString::fromLatin1(name));
    if (!item)
        throw NilObjectException(QStringLiteral("The menu bar has no item named \"%1\".").arg(QLatin1String(name)));
    return item;
}

} // namespace

bool MenuBarRefresh::helpEndsWithRecoveryItem() const
{
    // A bar without a Help menu (a dialog's) has no recovery item to take away.
    const menu::MenuItemPtr help = m_bar.find(QStringLiteral("mnuHelp"));
    // The count is tested first so that an empty menu never asks for index -1; with 5 items, index
    // 4 is examined.
    return help && help->Count() > 0 && std::dynamic_pointer_cast<RecoveryMenuItem>(help->Item(help->Count() - 1));
}

void MenuBarRefresh::removeLastHelpItem()
{
    const menu::MenuItemPtr help = required(m_bar, "mnuHelp");
    // Removes whatever stands last, its type unchecked, so helpEndsWithRecoveryItem must have
    // answered true beforehand.
    help->Remove(help->Count() - 1);
}

void MenuBarRefresh::appendRecoveryItem()
{
    required(m_bar, "mnuHelp")->AddMenu(std::make_shared<RecoveryMenuItem>());
}

void MenuBarRefresh::setPrintDetailsEnabled(bool enabled)
{
    required(m_bar, "menPrintDetails")->setEnabled(enabled);
}

void MenuBarRefresh::setReloadAssetsChecked(bool checked)
{
    required(m_bar, "SettingsReloadAssetsonOpen")->setChecked(checked);
}

void MenuBarRefresh::setThemeChecked(const QString& theme)
{
    // An empty name is the classic look, which the program starts in.
    const QString shown = theme.isEmpty() ? theme::kClassic : theme;
    // Both items are set each time, which clears the earlier mark; a name matching neither look
    // leaves both unchecked.
    for (const auto& [name, look] :
        { std::pair { "ThemeClassic", theme::kClassic }, std::pair { "ThemeMetal", theme::kMetal } })
        if (const menu::MenuItemPtr item = m_bar.find(QString::fromLatin1(name)))
            item->setChecked(look == shown);
}
