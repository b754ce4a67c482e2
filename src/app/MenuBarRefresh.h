#pragma once

#include "app/AppMenuRefresh.h"

namespace menu {
class MenuBar;
}

// The application's menu refresh on the main menu bar: the Help menu
// ("mnuHelp") with its hidden recovery entry, "menPrintDetails",
// "SettingsReloadAssetsonOpen" and the View > Theme items, each looked up by name.
class MenuBarRefresh : public AppMenuRefresh
{
public:
    explicit MenuBarRefresh(menu::MenuBar& bar)
        : m_bar(bar)
    {
    }

    bool helpEndsWithRecoveryItem() const override;
    void removeLastHelpItem() override;
    void appendRecoveryItem() override;
    void setPrintDetailsEnabled(bool enabled) override;
    void setReloadAssetsChecked(bool checked) override;
    void setThemeChecked(const QString& theme) override;

private:
    menu::MenuBar& m_bar;
};
