#pragma once

#include "ui/common/menu/MenuItem.h"

#include <array>

// The menu items the main window reaches by name, one row per item in menu
// bar order: X(class, name). The window's accessors, the table that tests
// walk and the names below are all made from this one list.
// clang-format off
#define AMB_WORKSHEET_MENU_ITEMS(X) \
    X(MenuItem, menFile) \
    X(MenuItem, FileNew) \
    X(MenuItem, FileOpen) \
    X(MenuItem, FileOpenRecent) \
    X(MenuItem, FileClose) \
    X(MenuItem, menLine2) \
    X(MenuItem, FileSave) \
    X(MenuItem, FileSaveAs) \
    X(MenuItem, FileSaveDefaults) \
    X(MenuItem, menLine1) \
    X(MenuItem, FilePageSetup) \
    X(MenuItem, mnuPrintFactFinder) \
    X(MenuItem, mnuPrintCurrentWindow) \
    X(MenuItem, mnuPrintSavingsGraph) \
    X(MenuItem, mnuPrintIncomeGraph) \
    X(MenuItem, menPrintDetails) \
    X(MenuItem, menLine3b) \
    X(MenuItem, menDataConvert) \
    X(MenuItem, mnuExportToExcel) \
    X(MenuItem, menLine3) \
    X(QuitMenuItem, Quit) \
    X(MenuItem, Edit) \
    X(MenuItem, Undo) \
    X(MenuItem, UntitledSeparator) \
    X(MenuItem, EditCopy) \
    X(MenuItem, EditCut) \
    X(MenuItem, EditPaste) \
    X(MenuItem, EditClear) \
    X(MenuItem, UntitledSeparator0) \
    X(MenuItem, EditSelectAll) \
    X(MenuItem, menBroker) \
    X(MenuItem, menDodu) \
    X(MenuItem, menComply) \
    X(MenuItem, menLine55) \
    X(MenuItem, mnuCurrentClient) \
    X(MenuItem, mnuClientNotes) \
    X(MenuItem, UntitledSeparator1) \
    X(MenuItem, mnuClearEntries) \
    X(MenuItem, menOption) \
    X(MenuItem, menSetPassword) \
    X(MenuItem, menLinePW) \
    X(MenuItem, menSSN) \
    X(MenuItem, menPension) \
    X(MenuItem, menTaxes) \
    X(MenuItem, menLine4) \
    X(MenuItem, menContrib) \
    X(MenuItem, menContribDollar) \
    X(MenuItem, menContribPercent) \
    X(MenuItem, menMatch) \
    X(MenuItem, menMatchDollar) \
    X(MenuItem, menMatchPercent) \
    X(MenuItem, menTC) \
    X(MenuItem, menTaxDollar) \
    X(MenuItem, menTaxPercent) \
    X(MenuItem, menTFC) \
    X(MenuItem, menTaxFreeDollar) \
    X(MenuItem, menTaxFreePercent) \
    X(MenuItem, menLine5) \
    X(MenuItem, menTDD) \
    X(MenuItem, menDisableEarlyDist) \
    X(MenuItem, menEnableEarlyDist) \
    X(MenuItem, menEnableEarlyDistNoPenalty) \
    X(MenuItem, mnuRMDs) \
    X(MenuItem, menEnableRMDs) \
    X(MenuItem, UntitledSeparator2) \
    X(MenuItem, SettingsFileOpenSaveLocation) \
    X(MenuItem, SettingsReloadAssetsonOpen) \
    X(MenuItem, ViewMenu) \
    X(MenuItem, ViewShowStandardSpreadsheet) \
    X(MenuItem, ViewShowSimpleSpreadSheet) \
    X(MenuItem, ViewCustonSpreadsheetViews) \
    X(MenuItem, ViewEditCustomViews) \
    X(MenuItem, UntitledSeparator3) \
    X(MenuItem, View) \
    X(MenuItem, ViewTheme) \
    X(MenuItem, ThemeClassic) \
    X(MenuItem, ThemeMetal) \
    X(MenuItem, mnuTools) \
    X(MenuItem, mnuToolLifeNeeds) \
    X(MenuItem, mnuToolSavingSolver) \
    X(MenuItem, mnuToolPaycheckTaxSavings) \
    X(MenuItem, mnuToolGoalSavings) \
    X(MenuItem, ToolsTallvane) \
    X(MenuItem, mnuHelp) \
    X(MenuItem, mnuHelpContents) \
    X(MenuItem, mnuSearch) \
    X(MenuItem, mnuFAQ) \
    X(MenuItem, mnuLine) \
    X(MenuItem, mnuVideos) \
    X(MenuItem, mnuKB) \
    X(MenuItem, mnuForums) \
    X(MenuItem, mnuSupport) \
    X(MenuItem, mnuCustomerHub) \
    X(MenuItem, mnuGoToMeeting) \
    X(MenuItem, mnuLicense) \
    X(MenuItem, mnuServices) \
    X(MenuItem, mnuLineHlp1) \
    X(MenuItem, mnuUpdateCheck) \
    X(MenuItem, mnuReferaFriend) \
    X(MenuItem, mn) \
    X(MenuItem, mnuQuorvexWebsite) \
    X(AppleMenuItem, mnuAbout)
// clang-format on

namespace menu {

// The check groups of the main menu bar. The groups of two or more items keep
// one mark (MenuBar::checkExclusive); a group of one is a toggle. The four
// dollar-or-percent pairs, the early-distribution group and the RMD toggle
// are named after the Setting values they stand for; saved custom views join
// the spreadsheet-view group when they are added.
inline constexpr const char* kContribGroup = "ContribDP";
inline constexpr const char* kMatchGroup = "MatchDP";
inline constexpr const char* kTaxContribGroup = "TaxContribDP";
inline constexpr const char* kTaxFreeContribGroup = "TaxFreeContribDP";
inline constexpr const char* kEarlyDistGroup = "DisableEarlyDist";
inline constexpr const char* kRMDGroup = "EnableRMDs";
inline constexpr const char* kSpreadsheetViewGroup = "SpreadsheetView";
inline constexpr const char* kReloadAssetsGroup = "CalcAssetsOnOpen";
inline constexpr const char* kThemeGroup = "Theme";

struct MenuItemAccessorRow
{
    const char* name;
    QString (*className)();
};

// The window's item accessors as data: name and the class the accessor returns.
inline constexpr std::array kWorksheetMenuItemAccessors = {
#define AMB_MENU_ACCESSOR_ROW(Class, name) MenuItemAccessorRow { #name, &Class::staticClassName },
    AMB_WORKSHEET_MENU_ITEMS(AMB_MENU_ACCESSOR_ROW)
#undef AMB_MENU_ACCESSOR_ROW
};

// The main window's accessor family: one method per menu item, named after
// it, which looks the item up in the window's menu bar and returns it as its
// class. Nothing is cached; a window without a bar raises NilObjectException,
// an item of another class TypeMismatchException.
class WorksheetMenuItems
{
public:
    virtual ~WorksheetMenuItems() = default;
    // The window's menu bar (the shared main bar once the window is laid out).
    virtual MenuBarPtr menuBarModel() const = 0;

#define AMB_MENU_ACCESSOR(Class, name)                                                                                 \
    std::shared_ptr<Class> name() const                                                                                \
    {                                                                                                                  \
        return itemNamed<Class>(menuBarModel(), QStringLiteral(#name));                                                \
    }
    AMB_WORKSHEET_MENU_ITEMS(AMB_MENU_ACCESSOR)
#undef AMB_MENU_ACCESSOR
};

// The item names under which the main window registers its menu handlers,
// in registration order (item names in alphabetical order, letter case
// ignored). The window pairs each with its handler method.
inline constexpr std::array<const char*, 37> kWorksheetMenuHandlerNames = {
    "FileClose",
    "FileNew",
    "FileOpen",
    "FilePageSetup",
    "FileQuit",
    "FileSave",
    "FileSaveAs",
    "FileSaveDefaults",
    "menContribDollar",
    "menContribPercent",
    "menDataConvert",
    "menDisableEarlyDist",
    "menEnableEarlyDist",
    "menEnableEarlyDistNoPenalty",
    "menEnableRMDs",
    "menMatchDollar",
    "menMatchPercent",
    "menPension",
    "menSetPassword",
    "menSSN",
    "menTaxDollar",
    "menTaxes",
    "menTaxFreeDollar",
    "menTaxFreePercent",
    "menTaxPercent",
    "mnuClientNotes",
    "mnuCurrentClient",
    "mnuFAQ",
    "mnuHelpContents",
    "mnuLicense",
    "mnuReferaFriend",
    "mnuSearch",
    "mnuServices",
    "mnuUpdateCheck",
    "ViewEditCustomViews",
    "ViewShowSimpleSpreadSheet",
    "ViewShowStandardSpreadsheet",
};

} // namespace menu
