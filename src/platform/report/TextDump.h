#pragma once

#include "platform/report/Document.h"

#include <QString>

namespace BKS_Shorts {

// A plain text form of a document for tests and traces: one line per page
// ("page 1 612 x 792") and per item, indented under its page or group, with
// its kind, its box (after height adjustment), its drawing style and its text
// as drawn:
//   text 36 36 540 20 [Arial 14 B C] "Retirement Income Graph"
//   line 36 54 576 54 [1 #000000]
//   image 36 207 540 258.667 (2400 x 1600)
// Numbers have at most three decimals.
QString dumpDocument(const Document& document);
QString dumpPage(const Page& page, const Document* document = nullptr);

// A number as the dump writes it.
QString dumpNumber(double value);

} // namespace BKS_Shorts
