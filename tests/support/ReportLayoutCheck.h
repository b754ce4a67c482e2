#pragma once

#include "platform/report/Document.h"

#include <QString>
#include <QStringList>

#include <vector>

// Walks the pages of a built report and finds every text that leaves its
// page's margins or its own box, reaches across the footer band's rules, or
// overlaps another text, and every text measured in another font than it is
// drawn in. Texts are taken as drawn: group items at their place on the page,
// one-line texts as shortened. A line stays in its frame with its advance and
// its font's ascent and descent about its base line; two texts overlap when
// the outlines of their glyphs share room.
namespace testing_support {

// Where a page's texts may stand, in points from its top left corner.
struct PageFrame
{
    double left = 36; // the side margins
    double right = 576;
    double top = 36; // the top margin
    // Texts that start above `bandTop` (the page's content) end at or above
    // it; texts that start at or below it (the footer) end at or above
    // `bandBottom`.
    double bandTop = 744;
    double bandBottom = 774;
};

// The frame of a page `width` x `height` with the margins, and a footer band
// from 48 points above the foot down to 18 above it.
PageFrame pageFrame(double width, double height, double margin = 36);

// Two texts the report overlaps on purpose: a line starting with `first` may
// overlap a line starting with `second`.
struct AllowedOverlap
{
    QString first;
    QString second;
};

struct LayoutFault
{
    int page = 0; // 1-based
    QString text; // the line at fault (shortened for the message)
    QString problem;
};

// The faults of one page (page numbers in the faults are index + 1).
std::vector<LayoutFault> checkPageLayout(const BKS_Shorts::Page& page,
    int index,
    const PageFrame& frame,
    const std::vector<AllowedOverlap>& allowed = {},
    const BKS_Shorts::Document* document = nullptr);

// The faults of every page of the document.
std::vector<LayoutFault> checkLayout(
    const BKS_Shorts::Document& document, const PageFrame& frame, const std::vector<AllowedOverlap>& allowed = {});

// One line per fault, for a test's message; at most `limit` lines.
QString describeFaults(const std::vector<LayoutFault>& faults, int limit = 40);

} // namespace testing_support
