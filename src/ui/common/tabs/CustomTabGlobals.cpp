/*
 * Hands out the edge pictures painted on tab ends and measures caption widths. Both picture
 * getters go through one lookup that maps a facing to one of two slots in the getter's own static
 * array.
 */
#include "ui/common/tabs/CustomTabGlobals.h"

#include "ui/common/tabs/ControlArt.h"

#include <QFontMetricsF>

#include <array>
#include <cmath>

namespace CustomTabGlobals {

namespace {

struct EdgeSet
{
    const char* plainColour;
    const char* plainMask;
    const char* sColour;
    const char* sMask;
};

// The returned pointer leads into the caller's static array, so it stays the same for a slot while
// a later call assigns the image behind it again. Facings outside 0 to 3 give nullptr.
const QImage* edgeImg(std::array<QImage, 2>& pictures, const EdgeSet& set, int facing)
{
    int slot = 0;
    if (facing == 1)
        slot = 1;
    else if (facing != 0 && facing != 2 && facing != 3)
        return nullptr;
    // Composed from the two resources once, into the one shared picture of the slot.
    pictures[slot] = ControlArt::maskedPicture(
        QLatin1String(slot ? set.sColour : set.plainColour), QLatin1String(slot ? set.sMask : set.plainMask));
    return &pictures[slot];
}

} // namespace

const QImage* leftTabImg(int facing)
{
    static std::array<QImage, 2> leftTabPic;
    static const EdgeSet set {
        "leftTabOutline.png", "leftTabOutlineMask.png", "leftTabOutlineS.png", "leftTabOutlineMaskS.png"
    };
    return edgeImg(leftTabPic, set, facing);
}

const QImage* rightTabImg(int facing)
{
    static std::array<QImage, 2> rightTabPic;
    static const EdgeSet set {
        "rightTabOutline.png", "rightTabOutlineMask.png", "rightTabOutlineS.png", "rightTabOutlineMaskS.png"
    };
    return edgeImg(rightTabPic, set, facing);
}

int stringWidth(const QString& text, int size, const QString& font)
{
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(ControlArt::designFont(font, size));
    // Cuts the fraction off instead of rounding, so 41.9 becomes 41.
    return static_cast<int>(std::trunc(metrics.horizontalAdvance(text)));
}

} // namespace CustomTabGlobals
