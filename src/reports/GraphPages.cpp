/*
 * Lays out the body of the two graph pages from the top down, taking positions from the measured
 * height of the opening paragraph. Both builders first insist on a picture, then append their
 * texts and pass the picture's top to a shared helper, which fits the picture and the disclaimer
 * above the frame's bottom.
 */
#include "reports/GraphPages.h"

#include "reports/cReportBase.h"

#include <cmath>

using namespace BKS_Shorts;

namespace GraphPages {

// The extern declarations in the header give these constants external linkage; without that
// include, const would keep them local to this file.
const QString IncomeTitle = QStringLiteral("Retirement Income Graph");
const QString SavingsTitle = QStringLiteral("Savings Graph");
const QString IncomeParagraph = QStringLiteral(
    "The following graph shows a visual picture of your retirement income throughout retirement.  The light blue "
    "shows your retirement income needs plus any special expenses you may have entered.  If you see red, then you "
    "have a shortfall in those years.  The dollar values shown in the data boxes are the values at the selected age "
    "shown at the bottom of the graph.");
const QString SavingsParagraph = QStringLiteral(
    "The following graph shows a visual picture of your accumulating investment values including contributions and "
    "hypothetical growth.  The three investment types are each represented by a different shade of green.  The "
    "white data box shows your Total Investments at the selected age. ");
const QString SavingsNote
    = QStringLiteral("NOTE: The dollar values shown in the data boxes are the values at the selected age shown at the "
                     "bottom and by the red line on the graph.");
const QString MissingIncomePicture = QStringLiteral("There is no picture of the income graph to print.");
const QString MissingSavingsPicture = QStringLiteral("There is no picture of the savings graph to print.");

namespace {

// The picture at `top` and the disclaimer under it; the disclaimer is
// measured first, so a tall picture gives way to it.
void addPictureAndDisclaimer(Page& page, const Frame& frame, double top, const QImage& picture, const QString& text)
{
    // Built at top 0 only to learn its height, which the placement needs; the real top is set
    // before it is appended.
    auto disclaimer = runningText(text, frame.left, 0, frame.width, frame.paragraphStyle);
    const GraphPlacement place
        = placeGraphPicture(picture, top, frame.width, disclaimer->Bounds().Height, frame.bottom);
    page.Append(std::make_shared<ImageItem>(picture, frame.left, top, place.width, place.height));
    disclaimer->Top = static_cast<double>(place.disclaimerTop);
    page.Append(disclaimer);
}

} // namespace

std::shared_ptr<TextItem> runningText(const QString& text, double left, double top, double width, StyleSetPtr style)
{
    // The height of 20 is just a start: the two flags below make Bounds() give the wrapped text's
    // height, on which the callers' positions rest.
    auto item = std::make_shared<TextItem>(text, left, top, width, 20, std::move(style));
    item->AutoAdjustHeight = true;
    item->WrapLines = true;
    return item;
}

void addIncomeBody(Page& page, const Frame& frame, double top, const QImage& picture, const QString& disclaimer)
{
    // Checked before the first Append, so a missing picture leaves the page as it was.
    requireGraphPicture(picture, MissingIncomePicture);
    const auto paragraph = runningText(IncomeParagraph, frame.left, top, frame.width, frame.paragraphStyle);
    page.Append(paragraph);
    // A paragraph 55.6 high at top 100 ends, with the gap of 10, at 165.6; truncated to 165, it
    // puts the picture at 201.
    const double pictureTop = std::trunc(paragraph->Bounds().Height + top + 10) + 36;
    addPictureAndDisclaimer(page, frame, pictureTop, picture, disclaimer);
}

void addSavingsBody(Page& page, const Frame& frame, double top, const QImage& picture, const QString& disclaimer)
{
    requireGraphPicture(picture, MissingSavingsPicture);
    const auto paragraph = runningText(SavingsParagraph, frame.left, top, frame.width, frame.paragraphStyle);
    page.Append(paragraph);
    const double noteTop = std::trunc(paragraph->Bounds().Height + top + 10);
    page.Append(runningText(SavingsNote, frame.left, noteTop, frame.width, frame.paragraphStyle));
    // The note's own height is not measured: these 36 points are all the room it has, so a longer
    // note needs a larger step.
    addPictureAndDisclaimer(page, frame, noteTop + 36, picture, disclaimer);
}

} // namespace GraphPages
