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

#include <QString>

#include <functional>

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

    // Program settings from "Plan.ini", section "401zUvuv".
    qint64 iniMaxReturn = 0; // highest return, in whole percent, the added-savings solver may try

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
