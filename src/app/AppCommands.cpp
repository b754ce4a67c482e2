/*
 * Connects menu item names to the actions that answer them. A constant table pairs each name with
 * a member function and a readiness test; registration walks it once and gives the router a
 * callback for each row that is ready. When a callback runs, the action calls an entry point held
 * in m_windows, opens a web page, or turns to a shared service such as the theme or the fact
 * finder. The bool that comes back travels through the callback to the router. Entry points must
 * therefore be in place before the handlers are registered.
 */
#include "app/AppCommands.h"

#include "app/FactFinder.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/SpreadsheetExport.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace AppWebPages {
// These constants are visible to other files only because the header, included above, declares
// them extern; a namespace-scope const is otherwise private to its file. They are built during
// static initialization, so static initializers in other files must not read them.
const QString QuorvexWebsite = QStringLiteral("https://www.quorvex.com/");
const QString TrainingVideos = QStringLiteral("https://www.quorvex.com/how2_videos");
const QString HelpDesk = QStringLiteral("https://help.quorvex.com/");
const QString SupportRequest = QStringLiteral("https://help.quorvex.com/anonymous_requests/new");
const QString CustomerHub = QStringLiteral("https://hub.quorvex.com/login");
const QString GoToMeeting = QStringLiteral("https://www.gotomeeting.com/join");
const QString Tallvane = QStringLiteral("https://www.tallvane.com/");
} // namespace AppWebPages

namespace {

using Windows = AppCommands::Windows;

// One row of the application's handler table: the item name, the handler and
// whether the handler can run yet (its window's entry point is set).
struct HandlerRow
{
    const char* itemName;
    bool (AppCommands::*handler)();
    // Tested at registration only, not again when the command runs.
    bool (*ready)(const Windows&);
};

// For rows whose handler uses no entry point from Windows.
bool always(const Windows&)
{
    return true;
}

// The entry point's member pointer is a template argument, so each use yields a plain function
// that fits HandlerRow::ready. The cast is needed because std::function converts to bool only
// explicitly.
template <auto Member> bool isSet(const Windows& windows)
{
    return static_cast<bool>(windows.*Member);
}

// The array size must match the rows. One row too many does not compile, but one too few leaves a
// last row of null pointers, and registration would call its null ready function. A handler that
// gains or loses an entry point needs its readiness test changed here too.
const std::array<HandlerRow, 30> HandlerTable { {
    { "menComply", &AppCommands::_menComply_Action, isSet<&Windows::frmComply> },
    { "menDodu", &AppCommands::_menDodu_Action, isSet<&Windows::frmCustom> },
    { "menPension", &AppCommands::_menPension_Action, isSet<&Windows::frmPension> },
    { "menPrintDetails", &AppCommands::_menPrintDetails_Action, isSet<&Windows::printDetails> },
    { "menSetPassword", &AppCommands::_menSetPassword_Action, isSet<&Windows::frmAppPassword> },
    { "menSSN", &AppCommands::_menSSN_Action, isSet<&Windows::frmSSN> },
    { "menTaxes", &AppCommands::_menTaxes_Action, isSet<&Windows::frmTaxes> },
    { "mnuAbout", &AppCommands::_mnuAbout_Action, isSet<&Windows::frmAbout> },
    { "mnuClearEntries", &AppCommands::_mnuClearEntries_Action, always },
    { "mnuCustomerHub", &AppCommands::_mnuCustomerHub_Action, always },
    { "mnuExportToExcel", &AppCommands::_mnuExportToExcel_Action, isSet<&Windows::standardGrid> },
    { "mnuForums", &AppCommands::_mnuForums_Action, always },
    { "mnuGoToMeeting", &AppCommands::_mnuGoToMeeting_Action, always },
    { "mnuKB", &AppCommands::_mnuKB_Action, always },
    { "mnuPrintCurrentWindow", &AppCommands::_mnuPrintCurrentWindow_Action, isSet<&Windows::printCurrentWindow> },
    { "mnuPrintFactFinder", &AppCommands::_mnuPrintFactFinder_Action, always },
    { "mnuPrintIncomeGraph", &AppCommands::_mnuPrintIncomeGraph_Action, isSet<&Windows::printIncomeGraph> },
    { "mnuPrintSavingsGraph", &AppCommands::_mnuPrintSavingsGraph_Action, isSet<&Windows::printSavingsGraph> },
    { "mnuSupport", &AppCommands::_mnuSupport_Action, always },
    { "mnuToolGoalSavings", &AppCommands::_mnuToolGoalSavings_Action, isSet<&Windows::frmToolGoalSavings> },
    { "mnuToolLifeNeeds", &AppCommands::_mnuToolLifeNeeds_Action, isSet<&Windows::frmToolLifeNeeds> },
    { "mnuToolPaycheckTaxSavings",
        &AppCommands::_mnuToolPaycheckTaxSavings_Action,
        isSet<&Windows::frmToolPaycheckTaxSavings> },
    { "mnuToolSavingSolver", &AppCommands::_mnuToolSavingSolver_Action, isSet<&Windows::frmToolShortfallFix> },
    { "mnuQuorvexWebsite", &AppCommands::_mnuQuorvexWebsite_Action, always },
    { "mnuVideos", &AppCommands::_mnuVideos_Action, always },
    { "SettingsFileOpenSaveLocation", &AppCommands::_SettingsFileOpenSaveLocation_Action, isSet<&Windows::frmPrefs> },
    { "settingsReloadAssetsonOpen",
        &AppCommands::_settingsReloadAssetsonOpen_Action,
        isSet<&Windows::reloadAssetsOnOpen> },
    { "ThemeClassic", &AppCommands::_ThemeClassic_Action, always },
    { "ThemeMetal", &AppCommands::_ThemeMetal_Action, always },
    { "ToolsTallvane", &AppCommands::_ToolsTallvane_Action, always },
} };

} // namespace

AppCommands::AppCommands(Windows windows)
    : m_windows(std::move(windows))
{
}

// An entry point set later through windows() does not add its item until this runs again. The
// callbacks hold a plain pointer to this object, so it must stay alive, and at the same address,
// for as long as the router can call them.
void AppCommands::_ApplicationAddMenuHandlers(menu::MenuRouter& router)
{
    for (const HandlerRow& row : HandlerTable) {
        if (!row.ready(m_windows))
            continue;
        auto handler = row.handler;
        router.addApplicationHandler(QString::fromLatin1(row.itemName), [this, handler] { return (this->*handler)(); });
    }
}

// Runs an entry point that gives no result and reports the command as done once it returns. The
// check matters although registration skips unset entry points: actions are public, and windows()
// lets an entry point be cleared afterwards. Calling an empty std::function would throw
// std::bad_function_call instead of the program's own exception.
bool AppCommands::show(const std::function<void()>& window)
{
    if (!window)
        throw NilObjectException(QStringLiteral("The window of this command is not available."));
    window();
    return true;
}

// The result is true whatever becomes of the page; it says only that the address was handed to the
// platform.
bool AppCommands::openPage(const QString& url)
{
    platform::openAddress(url);
    return true;
}

// ------------------------------------------------------------ windows

bool AppCommands::_menComply_Action()
{
    return show(m_windows.frmComply);
}

bool AppCommands::_menDodu_Action()
{
    return show(m_windows.frmCustom);
}

bool AppCommands::_menPension_Action()
{
    return show(m_windows.frmPension);
}

bool AppCommands::_menSetPassword_Action()
{
    return show(m_windows.frmAppPassword);
}

bool AppCommands::_menSSN_Action()
{
    return show(m_windows.frmSSN);
}

bool AppCommands::_menTaxes_Action()
{
    return show(m_windows.frmTaxes);
}

bool AppCommands::_SettingsFileOpenSaveLocation_Action()
{
    return show(m_windows.frmPrefs);
}

bool AppCommands::_mnuToolLifeNeeds_Action()
{
    // Tested at each call, since the item stays registered whether or not the plan has a spouse.
    // The explanation counts as an answer to the command, hence true, and the tool's entry point
    // is not touched.
    if (!qvGlobalFunctions::gSpouse) {
        platform::presenter().alert(
            QStringLiteral("This tool requires a couples plan with a spouse.  Otherwise it is not useful.  The purpose "
                           "is to provide income for a surviving spouse.\n\nCreate a plan with a spouse and then you "
                           "can use the Life Insurance Needs tool."));
        return true;
    }
    return show(m_windows.frmToolLifeNeeds);
}

bool AppCommands::_mnuToolSavingSolver_Action()
{
    return show(m_windows.frmToolShortfallFix);
}

bool AppCommands::_mnuToolPaycheckTaxSavings_Action()
{
    return show(m_windows.frmToolPaycheckTaxSavings);
}

bool AppCommands::_mnuToolGoalSavings_Action()
{
    return show(m_windows.frmToolGoalSavings);
}

bool AppCommands::_mnuAbout_Action()
{
    return show(m_windows.frmAbout);
}

bool AppCommands::_mnuClearEntries_Action()
{
    return true;
}

// Does not go through show(), because this entry point has a result of its own, which is passed
// on.
bool AppCommands::_settingsReloadAssetsonOpen_Action()
{
    if (!m_windows.reloadAssetsOnOpen)
        throw NilObjectException(QStringLiteral("The application object is not available."));
    return m_windows.reloadAssetsOnOpen();
}

bool AppCommands::_ThemeClassic_Action()
{
    return theme::appTheme()._ThemeClassic_Action();
}

bool AppCommands::_ThemeMetal_Action()
{
    return theme::appTheme()._ThemeMetal_Action();
}

// ------------------------------------------------------------ web pages

bool AppCommands::_mnuQuorvexWebsite_Action()
{
    return openPage(AppWebPages::QuorvexWebsite);
}

bool AppCommands::_mnuVideos_Action()
{
    return openPage(AppWebPages::TrainingVideos);
}

bool AppCommands::_mnuKB_Action()
{
    return openPage(AppWebPages::HelpDesk);
}

// Leads to the same page as _mnuKB_Action.
bool AppCommands::_mnuForums_Action()
{
    return openPage(AppWebPages::HelpDesk);
}

bool AppCommands::_mnuSupport_Action()
{
    return openPage(AppWebPages::SupportRequest);
}

bool AppCommands::_mnuCustomerHub_Action()
{
    return openPage(AppWebPages::CustomerHub);
}

bool AppCommands::_mnuGoToMeeting_Action()
{
    return openPage(AppWebPages::GoToMeeting);
}

bool AppCommands::_ToolsTallvane_Action()
{
    return openPage(AppWebPages::Tallvane);
}

// ------------------------------------------------------------ export

QString AppCommands::suggestedExportName()
{
    // With a client file open, only its last extension is replaced: "Smith.2024.dat" gives
    // "Smith.2024.xls". Without one the name carries the day, as in "Ambervale Report
    // 2024-03-05.xls".
    const QString client = qvGlobalFunctions::ClientFile;
    if (!client.isEmpty())
        return QFileInfo(client).completeBaseName() + QStringLiteral(".xls");
    return QStringLiteral("Ambervale Report ") + platform::clock().today().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".xls");
}

QString AppCommands::exportFileName(const QString& chosen)
{
    // The test ignores case and looks at the ending alone: "Plan.XLSX" is kept, while "Plan.csv"
    // becomes "Plan.csv.xls".
    if (chosen.endsWith(QStringLiteral("xls"), Qt::CaseInsensitive)
        || chosen.endsWith(QStringLiteral("xlsx"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".xls");
}

const ExportGrid* AppCommands::mainWindowStandardGrid()
{
    // The cast gives null both when no window is set and when it is of another type, so one test
    // covers the two.
    auto* window = dynamic_cast<frmWorksheet2011*>(qvGlobalFunctions::theWorksheet2011);
    return window ? window->standardExportGrid() : nullptr;
}

bool AppCommands::_mnuExportToExcel_Action()
{
    // Without the main window there is nothing to export: fail before asking for a file.
    const ExportGrid* grid = m_windows.standardGrid ? m_windows.standardGrid() : nullptr;
    // A registered command can still get here without a grid: registration checks that the entry
    // point exists, not what it returns.
    if (!grid)
        throw NilObjectException(QStringLiteral("The worksheet window is not open."));
    const QString suggested = QDir(qvGlobalFunctions::GetDocSaveLocation()).filePath(suggestedExportName());
    // exportFileName is handed to the chooser as a callback, so the extension rule is not applied
    // again below.
    const QString file = platform::chooseFileToWrite(
        QStringLiteral("Export Spreadsheet"), suggested, QStringLiteral("xls (*.xls)"), &exportFileName);
    // An empty name means no file was chosen, and the command reports false. Past this point it
    // reports true, even when the writing fails.
    if (file.isEmpty())
        return false;
    // The writer has told the user of a failure; a file not written is not opened.
    if (qvGlobalFunctions::saveAsExcelFile(*grid, file))
        platform::opener().openFile(file);
    return true;
}

// ------------------------------------------------------------ printing

bool AppCommands::_menPrintDetails_Action()
{
    // The entry point is tested first, so an unset one gives false here rather than the exception
    // show() throws. The other print commands that use entry points follow the same pattern.
    return m_windows.printDetails && m_windows.printDetails();
}

bool AppCommands::_mnuPrintIncomeGraph_Action()
{
    return m_windows.printIncomeGraph && m_windows.printIncomeGraph();
}

bool AppCommands::_mnuPrintSavingsGraph_Action()
{
    return m_windows.printSavingsGraph && m_windows.printSavingsGraph();
}

bool AppCommands::_mnuPrintCurrentWindow_Action()
{
    return m_windows.printCurrentWindow && m_windows.printCurrentWindow();
}

bool AppCommands::_mnuPrintFactFinder_Action()
{
    FactFinder::openCopy();
    return true;
}
