#pragma once

#include <QString>

#include <functional>

class ExportGrid;
class QWidget;

namespace menu {
class MenuRouter;
}

// The application object's answers to the menu commands that need no
// particular window: option dialogs, planning tools, About, web pages, the
// reload switch, the spreadsheet export, the printing commands and the fact
// finder.
//
// Windows built elsewhere are reached through entry points set in
// `Windows`. A command whose entry point is not set is not registered, so the
// menu router leaves its item disabled instead of offering a command that does
// nothing.
class AppCommands
{
public:
    struct Windows
    {
        // Modal option dialogs and tools; the About window is not modal.
        std::function<void()> frmComply;
        std::function<void()> frmCustom;
        std::function<void()> frmAppPassword;
        std::function<void()> frmSSN;
        std::function<void()> frmPension;
        std::function<void()> frmTaxes;
        std::function<void()> frmPrefs;
        std::function<void()> frmToolLifeNeeds;
        std::function<void()> frmToolShortfallFix;
        std::function<void()> frmToolPaycheckTaxSavings;
        std::function<void()> frmToolGoalSavings;
        std::function<void()> frmAbout;
        // The report commands: the detailed report (graph pictures refreshed,
        // report options shown) and the two one-graph reports.
        std::function<bool()> printDetails;
        std::function<bool()> printIncomeGraph;
        std::function<bool()> printSavingsGraph;
        // The reload switch of the application object.
        std::function<bool()> reloadAssetsOnOpen;
        // The main window's standard worksheet grid; nullptr without a main window.
        std::function<const ExportGrid*()> standardGrid;
        // Prints a picture of the front window; false when nothing was there to print.
        std::function<bool()> printCurrentWindow;
    };

    explicit AppCommands(Windows windows);

    Windows& windows() { return m_windows; }

    // Registers one handler per item name with the router; commands whose
    // window has no entry point yet stay unregistered.
    void _ApplicationAddMenuHandlers(menu::MenuRouter& router);

    bool _menComply_Action();
    bool _menDodu_Action();
    bool _menPension_Action();
    bool _menSetPassword_Action();
    bool _menSSN_Action();
    bool _menTaxes_Action();
    bool _SettingsFileOpenSaveLocation_Action();
    bool _mnuToolLifeNeeds_Action();
    bool _mnuToolSavingSolver_Action();
    bool _mnuToolPaycheckTaxSavings_Action();
    bool _mnuToolGoalSavings_Action();
    bool _mnuAbout_Action();
    bool _mnuClearEntries_Action();
    bool _settingsReloadAssetsonOpen_Action();

    bool _mnuQuorvexWebsite_Action();
    bool _mnuVideos_Action();
    bool _mnuKB_Action();
    bool _mnuForums_Action();
    bool _mnuSupport_Action();
    bool _mnuCustomerHub_Action();
    bool _mnuGoToMeeting_Action();
    bool _ToolsTallvane_Action();

    bool _mnuExportToExcel_Action();
    bool _menPrintDetails_Action();
    bool _mnuPrintIncomeGraph_Action();
    bool _mnuPrintSavingsGraph_Action();
    bool _mnuPrintCurrentWindow_Action();
    bool _mnuPrintFactFinder_Action();
    bool _ThemeClassic_Action();
    bool _ThemeMetal_Action();

    // The standard worksheet grid `sGrid1` of the main window, the grid the
    // spreadsheet export writes; nullptr while there is no main window.
    static const ExportGrid* mainWindowStandardGrid();

    // The file name the export's save dialog suggests.
    static QString suggestedExportName();
    // The name written: ".xls" is added unless the name ends in "xls" or "xlsx".
    static QString exportFileName(const QString& chosen);

private:
    static bool show(const std::function<void()>& window);
    static bool openPage(const QString& url);

    Windows m_windows;
};

// The web pages of the Help and Tools menus.
namespace AppWebPages {
extern const QString QuorvexWebsite;
extern const QString TrainingVideos;
extern const QString HelpDesk;
extern const QString SupportRequest;
extern const QString CustomerHub;
extern const QString GoToMeeting;
extern const QString Tallvane;
} // namespace AppWebPages
