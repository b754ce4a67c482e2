#pragma once

#include "data/settings/INI_Section.h"

#include <QString>

#include <vector>

class App;

// The detailed report's options: one App property and one key of section
// "Printing" of "Plan.ini" each. The table below is the one statement of
// them; the start-up reading, the report options window's opening and its
// save all walk it, each in its own order, and apply the reading rules here.
namespace printing {

inline const QString SectionName = QStringLiteral("Printing");
// Present whenever "prtPrintClassic" holds a chosen design.
inline const QString DesignMarker = QStringLiteral("prtPrintClassicDidSet");

enum class Kind
{
    Flag, // 1 or 0, stored "Y" or "N"
    Design, // the design pop-up's item, stored in decimal digits
    Title, // a cover title, stored as typed
};

struct Option
{
    const char* key; // the key of section "Printing" and the name of the App property
    Kind kind;
    qint64 App::*flag; // Flag and Design
    QString App::*title; // Title
    const char* fallback; // a title's default
    const char* checkBox; // the report options window's box ("" for none)
    int startupOrder; // place in the start-up reading, from 1
    bool readAtOpening; // read again when the report options window is created
    int sectionOrder; // place among the section boxes a Print counts, from 1; 0 for none
};

// Every option, in the order the save writes them.
const std::vector<Option>& options();
// The options in the start-up reading's order.
std::vector<const Option*> startupOrder();
// The flags the report options window reads again when it is created.
std::vector<const Option*> openingFlags();
// The options that have a check box, in the save's order.
std::vector<const Option*> checkBoxes();
// The section boxes a Print counts, in the order it looks at them.
std::vector<const Option*> sectionBoxes();
// The option of that key; nullptr when there is none.
const Option* find(const QString& key);

// The reading rules. A key that is read and missing is added, empty, to the section.
// 1 when the value reads as yes, else 0.
qint64 readFlag(INI_Section& section, const QString& key);
// With the marker: the first character of "prtPrintClassic" read as a
// number, cut toward zero (a digit gives itself, anything else 0). Without
// it: 1, and the marker is added with the value 1.
qint64 readDesign(INI_Section& section);
// The text without blanks at both ends; the fallback when fewer than 2 characters remain.
QString readTitle(INI_Section& section, const QString& key, const QString& fallback);

// Start-up: every option from the section, in the start-up order.
void readAtStartup(App& app);
// The window's opening: the flags of openingFlags() from the section.
void readOpeningFlags(App& app);
// Writes every option from App into the section, in the table's order
// (flags "Y" exactly when 1, the design in decimal digits, the titles as
// they stand), then saves "Plan.ini" whole. The marker is not written.
void writeOptions(App& app);

// The design pop-up's item for a design value: 0 and 1 stand for
// themselves; the report prints every other value as design 2.
int designItem(qint64 design);

} // namespace printing
