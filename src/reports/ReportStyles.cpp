/*
 * Turns a StyleSpec into a new style set, assigning just the attributes the spec holds.
 */
#include "reports/ReportStyles.h"

BKS_Shorts::StyleSetPtr makeStyleSet(const StyleSpec& spec)
{
    auto set = BKS_Shorts::newStyleSet();
    if (spec.font)
        set->TextFont = *spec.font;
    if (spec.size)
        set->TextSize = *spec.size;
    // The test is for presence, not value: a spec with bold = false still writes false.
    if (spec.bold)
        set->TextBold = *spec.bold;
    if (spec.underline)
        set->TextUnderline = *spec.underline;
    if (spec.align)
        set->TextAlign = *spec.align;
    if (spec.lineWidth)
        set->LineWidth = *spec.lineWidth;
    if (spec.lineColor)
        set->LineColor = *spec.lineColor;
    return set;
}
