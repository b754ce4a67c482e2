#pragma once

#include <QString>
#include <QStringList>

// The fact-finder document: the user's own copy lives in "Docs" of the
// application-data folder. The shipped document is copied there only while
// no fact-finder copy is there, so the user's edits are never overwritten.
namespace FactFinder {

extern const QString CurrentName; // "Quorvex Vada Ambervale Fact Finder.docx"
// What the user is told when no application opens the document; %1 is its path.
extern const QString NoApplicationText;
// Every name that counts as a fact-finder copy, in the order they are tried.
const QStringList& AcceptedNames();
// The shipped document inside the program's resources.
QString shippedDocument();

// The copy-and-open command. Opens the copy through the opener seam; without
// it, offers the "Docs" folder in an open-file dialog. A document that no
// application opens is a message naming where it is; errors are reported.
// Either way the program goes on.
void openCopy(const QString& shipped = shippedDocument());

} // namespace FactFinder
