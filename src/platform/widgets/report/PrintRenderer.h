#pragma once

#include "platform/report/Document.h"

#include <QSizeF>
#include <QString>

#include <functional>

class QPrinter;

namespace BKS_Shorts {

// Zero-based indexes of the pages a print job prints, both included; empty
// when last < first.
struct PageRange
{
    int first = 0;
    int last = -1;
    bool empty() const { return last < first; }
    bool operator==(const PageRange&) const = default;
};

// The pages to print from the print dialog's first and last page (1-based;
// 0 for both means every page): up to the document's last page, none when
// the first lies beyond it.
PageRange printRange(int firstPage, int lastPage, int pageCount);

// The factor that fits a page onto the sheet, proportions kept: the smaller
// of the two quotients.
double printScale(const QSizeF& sheet, const QSizeF& page);

// Runs `paint` on the printer, the job named `title`. A print to a file
// replaces the file only once it is complete, as a save does, and a PDF gets
// a saved PDF's text layer and creator. False when `paint` fails or the file
// could not be put in place (an earlier file of that name is then untouched);
// `refusedWith` then gets the system's error number where the file system
// refused the file (0 otherwise).
bool printSafely(
    QPrinter& printer, const QString& title, const std::function<bool(QPrinter&)>& paint, int* refusedWith = nullptr);

// Prints the range of the document's pages, each scaled to the printer's
// full sheet from its top left corner, one sheet per page, the job named
// after the document. A print to a file replaces the file only once it is
// complete, as a save does; a PDF gets a saved PDF's text layer, title and
// creator. False when the printer could not start or the file could not be
// put in place (an earlier file of that name is then untouched), with
// `refusedWith` as printSafely gives it.
bool printDocument(QPrinter& printer, const Document& document, const PageRange& range, int* refusedWith = nullptr);

} // namespace BKS_Shorts
