#pragma once

// The application object's program-wide state, declared here, below every
// layer that reads it, so that the data and calculation code can reach the
// settings files and preferences without knowing about windows.
//
// Access: `app()` returns the one instance of the run (created on first use).
// Code reads and writes the fields directly, as `app().PlanIni` or
// `app().iniMaxReturn`. The start-up code (the application's event handlers,
// menu commands, windows) lives in higher layers and works on this same
// object; tests put a fresh one in place with `resetApp()`.

#include "data/settings/INI_File.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class App
{
public:
    // Settings files, each loaded once and saved whole.
    INI_FilePtr PlanIni; // "Plan.ini": sections "401zUvuv" and "Printing"
    QString PlanIni_Path;
    INI_FilePtr DoduIni; // "Dodu.ini": sections "Dodu_Set" and "Compliance"
    QString DoduIni_Path;
    INI_FilePtr RegistryIni; // "Registry.ini": the registry-style store, loaded on its first use
    QString RegistryIni_Path;
    // Set once the user has been told that the data folder takes no file
    // (the start then ends): the settings files are not written back at the
    // quit, where they would be refused the same way.
    bool DataFolderRefused = false;

    // Program settings from "Plan.ini", section "401zUvuv" (read at start-up).
    QString iniSplash;
    QString iniWindowState; // "MAX" or "MIN" as the main window stored it
    qint64 iniGridBaseZoom = 100; // percent
    qint64 inifrmWorksheetBaseZoom = 100; // percent
    qint64 iniMaxReturn = 0; // highest return, in whole percent, the added-savings solver may try

    // Adviser details and disclaimers from "Dodu.ini" and "DoduDisclaimers.txt" (read at start-up).
    QString iniCompany, iniTitle, iniPhone, iniFax, iniEmail, iniWebsite;
    QString iniStreet1, iniStreet2, iniCity, iniState, iniZip;
    QString iniTextAd;
    QString iniDisclaimerTitle;
    // Element 0 is the cover-page disclaimer, 1 to 6 further texts, 7 the disclaimer pages' text.
    std::array<QString, 8> iniDisclaimer;
    std::array<QString, 8> iniDisclaimerFont;
    std::array<QString, 8> iniDisclaimerFontSize; // sizes kept as text
    QString iniRigDisclaimer; // the graph pages' disclaimer
    // The adviser's own first and last name: entry 0 of each list, which is always there.
    QStringList regFirstName { QString() };
    QStringList regLastName { QString() };

    // Report options from "Plan.ini", section "Printing": flags 1 (yes) or 0 (no).
    qint64 prtIncludeCover = 0, prtIncludeAssumptions = 0, prtIncludeClientNotes = 0, prtIncludeDisclaimers = 0;
    qint64 prtIncludeDisclaimersAlways = 0, prtIncludeExpenses = 0, prtIncludeNetWorth = 0;
    qint64 prtIncludeLiabilities = 0, prtIncludeIncomeGraph = 0, prtIncludeInfusions = 0;
    qint64 prtIncludeInvestments = 0, prtIncludePageNumbers = 0, prtIncludeRMDs = 0, prtIncludeSavingsGraph = 0;
    qint64 prtIncludeSpreadsheet = 0, prtIncludeLifeNeeds = 0, prtIncludeSavingsSolver = 0;
    qint64 prtDisableDisclaimersEdit = 0;
    qint64 prtPrintClassic = 1; // not 0: the classic report design
    qint64 prtPrintClientName = 0;
    QString prtTitle;
    QString prtTitleLifeNeeds;

    // Report requests and printing.
    bool prtIncomeGraph = false;
    bool prtSavingsGraph = false;
    bool prtCurWindow = false;
    qint64 prtLifeNeeds = 0;
    QString printerSettings;
    QImage copyIncomeGraph;
    QImage copySavingsGraph;

    // Run-time flags.
    bool UseSimpleTitle = false; // Control and Shift held at start: titles show the product name alone
    bool hadanerror = false; // an error report has been posted in this run; never set back

    // Preferences from the registry-style store, and the program password.
    bool CalcAssetsOnOpen = false;
    QString gPassword; // the stored password digest (empty: no password)
    QString gUserEnteredPassword;

    QString CurrentTheme() const { return mCurrentTheme; }
    // Stores the theme and saves it under THEME in the registry-style store;
    // then calls onThemeChanged (installed by the user-interface layer).
    void setCurrentTheme(const QString& theme);
    std::function<void(const QString& theme)> onThemeChanged;

    // Reads iniMaxReturn from "Plan.ini" ("401zUvuv", "MaxReturn": the leading
    // number of its first two characters, truncated); 12 when that reads as 0.
    void LoadMaxReturn();

    // At quit: saves "Plan.ini" and then "Registry.ini", each when loaded.
    // "Dodu.ini" is saved only by its editors.
    void SaveSettingsFiles();

private:
    QString mCurrentTheme;
};

App& app();
// Replaces the application object by a fresh one (tests).
void resetApp();
