#include "app/menus/frmWorkSheet2011MenuBar.h"

#include "ui/common/menu/WorksheetMenuItems.h"

using menu::MenuRow;
using menu::RowKind;

namespace {

constexpr RowKind M = RowKind::Menu;
constexpr RowKind I = RowKind::Item;
constexpr RowKind S = RowKind::Separator;
constexpr RowKind Sub = RowKind::Submenu;
constexpr RowKind Q = RowKind::Quit;
constexpr RowKind A = RowKind::Apple;
constexpr bool yes = true;
constexpr bool no = false;
constexpr const char* none = nullptr;

// clang-format off
// Columns: parent, name, kind, caption, shortcut, icon, visible, auto-enabled, check group.
constexpr MenuRow kFile[] = {
    { "",        "menFile",               M,   "&File",                          none,          none,                     yes, yes, none },
    { "menFile", "FileNew",               I,   "&New Client...",                 "Cmd+N",       "new16",                  yes, no,  none },
    { "menFile", "FileOpen",              I,   "&Open Client...",                "Cmd+O",       "open16",                 yes, no,  none },
    { "menFile", "FileOpenRecent",        Sub, "Open Recent",                    none,          none,                     yes, no,  none },
    { "menFile", "FileClose",             I,   "&Close Client",                  "Cmd+W",       "blank16x16",             yes, no,  none },
    { "menFile", "menLine2",              S,   "-",                              none,          none,                     yes, yes, none },
    { "menFile", "FileSave",              I,   "&Save Client",                   "Cmd+S",       "save16",                 yes, no,  none },
    { "menFile", "FileSaveAs",            I,   "Save Client &As...",             "Cmd+Shift+s", "saveas16",               yes, yes, none },
    { "menFile", "FileSaveDefaults",      I,   "Save As Default Data",           none,          "blank16x16",             yes, yes, none },
    { "menFile", "menLine1",              S,   "-",                              none,          none,                     yes, yes, none },
    { "menFile", "FilePageSetup",         I,   "Page Set&up...",                 none,          "blank16x16",             yes, yes, none },
    { "menFile", "mnuPrintFactFinder",    I,   "Print &Fact Finder...",          none,          "edit16",                 no,  yes, none },
    { "menFile", "mnuPrintCurrentWindow", I,   "Print Current &Window",          "Cmd+T",       "blank16x16",             yes, yes, none },
    { "menFile", "mnuPrintSavingsGraph",  I,   "Print Sa&vings Graph",           "Cmd+G",       "iconSavingsGraph16x161", yes, yes, none },
    { "menFile", "mnuPrintIncomeGraph",   I,   "Print Income &Graph",            "Cmd+I",       "iconIncomeGraph216x161", yes, yes, none },
    { "menFile", "menPrintDetails",       I,   "&Print Detailed Report...",      "Cmd+P",       "print16",                yes, yes, none },
    { "menFile", "menLine3b",             S,   "-",                              none,          none,                     yes, yes, none },
    { "menFile", "menDataConvert",        I,   "Convert Old kx7 Data Files...",  none,          none,                     no,  yes, none },
    { "menFile", "mnuExportToExcel",      I,   "&Export Spreadsheet to Excel...", "Cmd+E",      "Excel00116x16256",       yes, yes, none },
    { "menFile", "menLine3",              S,   "-",                              none,          none,                     yes, yes, none },
    { "menFile", "Quit",                  Q,   "&Quit",                          "Cmd+Q",       "blank16x16",             yes, yes, none },
};

constexpr MenuRow kEdit[] = {
    { "",     "Edit",               M, "&Edit",       none,    none,         yes, yes, none },
    { "Edit", "Undo",               I, "&Undo",       "Cmd+Z", "undo16",     yes, yes, none },
    { "Edit", "UntitledSeparator",  S, "-",           none,    none,         yes, yes, none },
    { "Edit", "EditCopy",           I, "Copy",        "Cmd+C", "copy16",     yes, yes, none },
    { "Edit", "EditCut",            I, "Cu&t",        "Cmd+X", "cut16",      yes, yes, none },
    { "Edit", "EditPaste",          I, "&Paste",      "Cmd+V", "paste16",    yes, yes, none },
    { "Edit", "EditClear",          I, "&Delete",     none,    "delete16",   yes, yes, none },
    { "Edit", "UntitledSeparator0", S, "-",           none,    none,         yes, yes, none },
    { "Edit", "EditSelectAll",      I, "Select &All", "Cmd+A", "blank16x16", yes, yes, none },
};

constexpr MenuRow kPro[] = {
    { "",          "menBroker",          M, "P&ro",                                     none, none,             yes, yes, none },
    { "menBroker", "menDodu",            I, "&Customize Contact Info...",               none, "address_book16", yes, no,  none },
    { "menBroker", "menComply",          I, "Customize &Disclaimers and Compliance...", none, "options16",      yes, no,  none },
    { "menBroker", "menLine55",          S, "-",                                        none, none,             yes, yes, none },
    { "menBroker", "mnuCurrentClient",   I, "Edit Current Open Client...",              none, "user16",         yes, no,  none },
    { "menBroker", "mnuClientNotes",     I, "Edit Client Notes...",                     none, "notepad16",      yes, no,  none },
    { "menBroker", "UntitledSeparator1", S, "-",                                        none, none,             yes, yes, none },
    { "menBroker", "mnuClearEntries",    I, "Clear Current Calculation Inputs",         none, "cancel16",       yes, no,  none },
};

constexpr const char* contrib = menu::kContribGroup;
constexpr const char* match = menu::kMatchGroup;
constexpr const char* taxable = menu::kTaxContribGroup;
constexpr const char* taxFree = menu::kTaxFreeContribGroup;
constexpr const char* early = menu::kEarlyDistGroup;
constexpr const char* rmd = menu::kRMDGroup;
constexpr const char* views = menu::kSpreadsheetViewGroup;
constexpr const char* reload = menu::kReloadAssetsGroup;
constexpr const char* themes = menu::kThemeGroup;

constexpr MenuRow kSettings[] = {
    { "",          "menOption",                    M,   "&Settings",                                         none, none,       yes, yes, none },
    { "menOption", "menSetPassword",               I,   "Set Password...",                                   none, "locked16", yes, yes, none },
    { "menOption", "menLinePW",                    S,   "-",                                                 none, none,       yes, yes, none },
    { "menOption", "menSSN",                       I,   "&Social Security...",                               none, none,       yes, yes, none },
    { "menOption", "menPension",                   I,   "&Pension...",                                       none, none,       yes, yes, none },
    { "menOption", "menTaxes",                     I,   "Taxes...",                                          none, none,       yes, yes, none },
    { "menOption", "menLine4",                     S,   "-",                                                 none, none,       yes, yes, none },
    { "menOption", "menContrib",                   Sub, "&Tax-Deferred Contributions",                       none, none,       yes, yes, none },
    { "menContrib", "menContribDollar",            I,   "&Dollars",                                          none, none,       yes, yes, contrib },
    { "menContrib", "menContribPercent",           I,   "&Percentage of Annual Income",                      none, none,       yes, yes, contrib },
    { "menOption", "menMatch",                     Sub, "Company &Match",                                    none, none,       yes, yes, none },
    { "menMatch",  "menMatchDollar",               I,   "&Dollars",                                          none, none,       yes, yes, match },
    { "menMatch",  "menMatchPercent",              I,   "&Percentage of Annual Income",                      none, none,       yes, yes, match },
    { "menOption", "menTC",                        Sub, "T&axable Contributions",                            none, none,       yes, yes, none },
    { "menTC",     "menTaxDollar",                 I,   "&Dollars",                                          none, none,       yes, yes, taxable },
    { "menTC",     "menTaxPercent",                I,   "&Percentage of Annual Income",                      none, none,       yes, yes, taxable },
    { "menOption", "menTFC",                       Sub, "Tax-&Free Contributions",                           none, none,       yes, yes, none },
    { "menTFC",    "menTaxFreeDollar",             I,   "&Dollars",                                          none, none,       yes, yes, taxFree },
    { "menTFC",    "menTaxFreePercent",            I,   "&Percentage of Annual Income",                      none, none,       yes, yes, taxFree },
    { "menOption", "menLine5",                     S,   "-",                                                 none, none,       yes, yes, none },
    { "menOption", "menTDD",                       Sub, "Tax-Deferred Distributions",                        none, none,       yes, yes, none },
    { "menTDD",    "menDisableEarlyDist",          I,   "Don't Allow Pre-59 1/2 Distributions",              none, none,       yes, yes, early },
    { "menTDD",    "menEnableEarlyDist",           I,   "Allow Pre-59 1/2 Distributions with 10% Penalty",   none, none,       yes, yes, early },
    { "menTDD",    "menEnableEarlyDistNoPenalty",  I,   "Allow Pre-59 1/2 Distributions without 10% Penalty", none, none,      yes, yes, early },
    { "menOption", "mnuRMDs",                      Sub, "Required Minimum Distributions",                    none, none,       yes, yes, none },
    { "mnuRMDs",   "menEnableRMDs",                I,   "Enable RMDs",                                       none, none,       yes, yes, rmd },
    { "menOption", "UntitledSeparator2",           S,   "-",                                                 none, none,       yes, yes, none },
    { "menOption", "SettingsFileOpenSaveLocation", I,   "Default Data Folder",                               none, none,       yes, yes, none },
    { "menOption", "SettingsReloadAssetsonOpen",   I,   "Reload Assets on File Open",                        none, none,       yes, yes, reload },
};

constexpr MenuRow kView[] = {
    { "",                           "ViewMenu",                    M,   "View",                      none,    none, yes, yes, none },
    { "ViewMenu",                   "ViewShowStandardSpreadsheet", I,   "Show Standard Spreadsheet", none,    none, yes, yes, views },
    { "ViewMenu",                   "ViewShowSimpleSpreadSheet",   I,   "Show Simple SpreadSheet",   "Cmd+R", none, yes, yes, views },
    { "ViewMenu",                   "ViewCustonSpreadsheetViews",  Sub, "Custom Spreadsheet Views",  none,    none, yes, yes, none },
    { "ViewCustonSpreadsheetViews", "ViewEditCustomViews",         I,   "Edit Custom Views",         none,    none, yes, yes, none },
    { "ViewCustonSpreadsheetViews", "UntitledSeparator3",          S,   "-",                         none,    none, yes, yes, none },
    { "ViewMenu",                   "View",                        S,   "-",                         none,    none, yes, yes, none },
    { "ViewMenu",                   "ViewTheme",                   Sub, "Theme",                     none,    none, yes, yes, none },
    { "ViewTheme",                  "ThemeClassic",                I,   "Classic",                   none,    none, yes, yes, themes },
    { "ViewTheme",                  "ThemeMetal",                  I,   "Metal",                     none,    none, yes, yes, themes },
};

constexpr MenuRow kTools[] = {
    { "",         "mnuTools",                  M, "&Tools",                    none,    none,     yes, yes, none },
    { "mnuTools", "mnuToolLifeNeeds",          I, "&Life Insurance Needs...",  "Cmd+L", "calc16", yes, yes, none },
    { "mnuTools", "mnuToolSavingSolver",       I, "&Added Savings Solver...",  "Cmd+M", "calc16", yes, yes, none },
    { "mnuTools", "mnuToolPaycheckTaxSavings", I, "&Paycheck Tax Savings...",  none,    "calc16", yes, yes, none },
    { "mnuTools", "mnuToolGoalSavings",        I, "&Saving for a Future Goal...", none, "calc16", yes, yes, none },
    { "mnuTools", "ToolsTallvane",             I, "Tallvane\u00ae...",         none,    "calc16", yes, yes, none },
};

constexpr MenuRow kHelp[] = {
    { "",        "mnuHelp",           M, "&Help",                             none, none,               yes, yes, none },
    { "mnuHelp", "mnuHelpContents",   I, "&Help Contents",                    none, "hlp16",            yes, yes, none },
    { "mnuHelp", "mnuSearch",         I, "&Search For Help On...",            none, "search16",         yes, yes, none },
    { "mnuHelp", "mnuFAQ",            I, "&Frequently Asked Questions",       none, "help16",           yes, yes, none },
    { "mnuHelp", "mnuLine",           S, "-",                                 none, none,               yes, yes, none },
    { "mnuHelp", "mnuVideos",         I, "Training &Videos Online",           none, "web16",            yes, yes, none },
    { "mnuHelp", "mnuKB",             I, "&Knowledge Base Online",            none, "blank16x16",       yes, yes, none },
    { "mnuHelp", "mnuForums",         I, "Community Forums Online",           none, "blank16x16",       yes, yes, none },
    { "mnuHelp", "mnuSupport",        I, "Submit Su&pport Ticket Online",     none, "mail16",           yes, yes, none },
    { "mnuHelp", "mnuCustomerHub",    I, "&CustomerHub Login Online",         none, "blank16x16",       yes, yes, none },
    { "mnuHelp", "mnuGoToMeeting",    I, "&Join a GoToMeeting",               none, "GoToMeeting16x16", yes, yes, none },
    { "mnuHelp", "mnuLicense",        I, "&License Agreement",                none, "blank16x16",       yes, yes, none },
    { "mnuHelp", "mnuServices",       I, "&Additional Services",              none, "blank16x16",       yes, yes, none },
    { "mnuHelp", "mnuLineHlp1",       S, "-",                                 none, none,               yes, yes, none },
    { "mnuHelp", "mnuUpdateCheck",    I, "Check for &Update...",              none, "refresh16",        yes, yes, none },
    { "mnuHelp", "mnuReferaFriend",   I, "R&efer a Friend...",                none, "usergroup16",      yes, yes, none },
    { "mnuHelp", "mn",                S, "-",                                 none, none,               yes, yes, none },
    { "mnuHelp", "mnuQuorvexWebsite", I, "&Quorvex Technologies Web Site...", none, "home16",           yes, yes, none },
    { "mnuHelp", "mnuAbout",          A, "&About this Software...",           none, "about16",          yes, yes, none },
};
// clang-format on

constexpr std::span<const MenuRow> kTables[] = { kFile, kEdit, kPro, kSettings, kView, kTools, kHelp };

} // namespace

std::shared_ptr<frmWorkSheet2011MenuBar> frmWorkSheet2011MenuBar::_implicitInstance;

std::shared_ptr<frmWorkSheet2011MenuBar> frmWorkSheet2011MenuBar::instance()
{
    return menu::sharedInstance(_implicitInstance);
}

std::span<const std::span<const MenuRow>> frmWorkSheet2011MenuBar::menuTables()
{
    return kTables;
}

void frmWorkSheet2011MenuBar::Constructor()
{
    menFile();
    Edit();
    menBroker();
    menOption();
    ViewMenu();
    mnuTools();
    mnuHelp();
}

void frmWorkSheet2011MenuBar::menFile()
{
    menu::buildMenu(*this, kFile);
}

void frmWorkSheet2011MenuBar::Edit()
{
    menu::buildMenu(*this, kEdit);
}

void frmWorkSheet2011MenuBar::menBroker()
{
    menu::buildMenu(*this, kPro);
}

void frmWorkSheet2011MenuBar::menOption()
{
    menu::buildMenu(*this, kSettings);
}

void frmWorkSheet2011MenuBar::ViewMenu()
{
    menu::buildMenu(*this, kView);
}

void frmWorkSheet2011MenuBar::mnuTools()
{
    menu::buildMenu(*this, kTools);
}

void frmWorkSheet2011MenuBar::mnuHelp()
{
    menu::buildMenu(*this, kHelp);
}
