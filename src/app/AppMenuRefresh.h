#pragma once

#include <QString>

// What the application's menu refresh needs of the menu bar. The menu bar
// implements it; until it exists the refresh has nothing to update.
class AppMenuRefresh
{
public:
    virtual ~AppMenuRefresh() = default;
    // The Help menu: whether its last item is the recovery item; removing
    // that last item; appending a new recovery item ("Recovery Tool").
    virtual bool helpEndsWithRecoveryItem() const = 0;
    virtual void removeLastHelpItem() = 0;
    virtual void appendRecoveryItem() = 0;
    // File > "&Print Detailed Report..." (menPrintDetails).
    virtual void setPrintDetailsEnabled(bool enabled) = 0;
    // Settings > "Reload Assets on File Open" (SettingsReloadAssetsonOpen).
    virtual void setReloadAssetsChecked(bool checked) = 0;
    // View > Theme: the mark on the item of the theme in force (none for a
    // theme the menu does not list); a bar without the menu is left alone.
    virtual void setThemeChecked(const QString& theme) = 0;
};
