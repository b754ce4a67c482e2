#pragma once

#include "platform/report/Document.h"

#include <QImage>
#include <QString>

// The body of a graph page under its header, shared by the graph reports and
// the detailed report's graph pages: the explanatory paragraph, (for the
// savings graph) the note, the picture across the text width and the graph
// disclaimer under it.
namespace GraphPages {

extern const QString IncomeTitle; // "Retirement Income Graph"
extern const QString SavingsTitle; // "Savings Graph"
extern const QString IncomeParagraph;
extern const QString SavingsParagraph;
extern const QString SavingsNote;
extern const QString MissingIncomePicture;
extern const QString MissingSavingsPicture;

// Where the body goes and how it is drawn.
struct Frame
{
    double left = 0;
    double width = 0; // the text width: the page less both margins
    double bottom = 0; // the lowest point the disclaimer may reach
    BKS_Shorts::StyleSetPtr paragraphStyle;
};

// A running text: wraps at the width and is as high as its wrapped text.
std::shared_ptr<BKS_Shorts::TextItem> runningText(
    const QString& text, double left, double top, double width, BKS_Shorts::StyleSetPtr style);

// The income graph page's body from `top` (the paragraph's top). The picture
// stands 36 points under the paragraph's end (plus 10, truncated); ReportFailure when there is none.
void addIncomeBody(
    BKS_Shorts::Page& page, const Frame& frame, double top, const QImage& picture, const QString& disclaimer);
// The savings graph page's body from `top`: the paragraph, the note under it
// and the picture 36 points under the note's top.
void addSavingsBody(
    BKS_Shorts::Page& page, const Frame& frame, double top, const QImage& picture, const QString& disclaimer);

} // namespace GraphPages
