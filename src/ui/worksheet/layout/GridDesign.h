#pragma once

#include <span>
#include <vector>

// The design lists of the window's three grids: the two worksheet grids and
// the notes list. Each is a list of property names and values in the order
// the construction applies them; a value is a number, "true"/"false", a
// colour ("#RRGGBB", or "&hAARRGGBB" where a transparency is set) or a text.
namespace worksheet::layout {

struct DesignValue
{
    const char* property;
    const char* value;
};

// The design list of the grid of that name; empty for a name that is not one of the grids.
std::vector<DesignValue> gridDesign(const char* name);

// The settings the window's opening gives the worksheet grids, in order: the
// second grid's heading colour, then the standard grid's settings, then the
// second grid's.
std::span<const DesignValue> openingStandardGridSettings();
std::span<const DesignValue> openingSecondGridHeading();
std::span<const DesignValue> openingSecondGridSettings();
// The settings every simple or custom layout gives the second grid, in order.
std::span<const DesignValue> secondGridLayoutSettings();

} // namespace worksheet::layout
