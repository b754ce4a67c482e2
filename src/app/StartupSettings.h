#pragma once

#include <QString>

#include <functional>

class App;

// The settings that start-up copies from the settings files into the
// application object. Nothing here shows anything or writes to disk: reading
// a key a loaded file lacks adds it, empty, to the file in memory.
namespace startup {

// "Plan.ini": the display settings of section "401zUvuv", the saved custom
// views (loadCustomViewsPrefs, between the zoom levels and the report
// options), the report options of section "Printing" and the solver's
// highest return. Every missing or unreadable value takes its default.
void ReadProgramSettings(App& app, const std::function<void()>& loadCustomViewsPrefs);

// The "Dodu.ini" placeholder for a value that is not set: the value is
// "None" in any letter case (blanks around it ignored).
bool readsAsNone(const QString& value);

// A text kept in numbered parts (each part's characters from the second on,
// at most 100 of them, joined; the last character of the whole dropped).
QString joinParts(const QStringList& parts);

// "Dodu.ini" (already loaded in app.DoduIni) and "DoduDisclaimers.txt" in
// disclaimerFolder: the adviser's contact details, the disclaimer title and
// texts, the graph disclaimer and the disclaimer fonts and sizes.
void ReadAdviserDetails(App& app, const QString& disclaimerFolder);

// The disclaimer pages' text: the file's whole content when it holds more
// than 3 characters, else disclaimers 1 to 6 joined by two line ends.
QString disclaimerPagesText(const App& app, const QString& fileContent);

} // namespace startup
