#pragma once

#include <QString>

// The help pages on the maker's help site, one page per topic, opened in the
// desktop's web browser (platform::opener()).
namespace qvGlobalFunctions {

// The help site's base address, ending in "/".
extern const QString HelpBaseAddress;

// The address of a topic's page: base + "help/" + page name + ".htm"; the
// help home (base + "help") for an empty topic.
QString HelpAddress(const QString& topic);
// Opens HelpAddress(topic) in the browser.
void launchHelp(const QString& topic);

// The topic of a main-window field by its help number; "" (the help home) for
// 0, 12 and numbers outside 1 to 24.
QString HelpTopicForIndex(qint64 index);
// Opens the topic of the main-window field clicked last (qvGlobalFunctions::helpIndex).
void launchHelpField();
// Opens the topic of the given help number.
void launchHelpField(qint64 index);

// Letters, digits, "&" and "=" stay; every other character of code 0 to 255
// becomes "%" and two upper-case hex digits (one escape per character, not
// per byte). Characters above 255 are escaped as the UTF-8 bytes of the
// character, so the page name stays a valid address.
QString URLEncodePageName(const QString& name);
// Builds qvGlobalFunctions::m_SafeChar, the table of characters the page name
// keeps, once per run: 257 entries, true at "&", "0"-"9", "=", "A"-"Z", "a"-"z".
void SetSafeChars();

} // namespace qvGlobalFunctions
