/*
 * Holds the fixed property lists for the window's grids and hands them out by grid name or by
 * stage. A worksheet grid starts from one shared list, followed by a short list of its own, while
 * the notes list has a complete list to itself. The opening and layout lists come later and
 * restate some of the same properties with new values, so where a property is repeated, the order
 * of application decides the result. Nothing here touches a grid; the callers apply the pairs.
 */
#include "ui/worksheet/layout/GridDesign.h"

#include <cstring>

namespace worksheet::layout {

namespace {

// What both worksheet grids are built with. ColumnCount comes before Cols:
// the grid opens with the bridge's count, which is none.
// clang-format off
const DesignValue WorksheetGrid[] = {
    {"HasHeading", "true"}, {"HeadingBGAlpha", "30"},
    {"HeadingTextColor", "#FFFFFF"}, {"HeadingSelectedBGColor", "#444444"},
    {"HeadingSelectedTextColor", "#FFFFFF"}, {"HeadingDisabledTextColor", "#000000"},
    {"HeadingTextBold", "false"}, {"HeadingTextSize", "0"}, {"HeadingFont", ""}, {"HeadingTextPadding", "3"},
    {"AutomaticHeaderHeight", "true"}, {"HeaderHeight", "0"},
    {"FlatHeader", "false"}, {"StaticHeader", "false"}, {"UsesSystemHeaders", "false"},
    {"DefaultRowHeight", "22"}, {"CellPadding", "5"},
    {"TextFont", "System"}, {"TextSize", "0"}, {"TextColor", "#000000"}, {"Bold", "false"},
    {"UsesAlternatingBackgroundColors", "true"}, {"ListBackgroundColorA", "#FFFFFF"},
    {"ListBackgroundColorB", "#FFFFFF"}, {"CellEvenColor", "#FFFFFF"}, {"CellOddColor", "#FFFFFF"},
    {"TextWrapMode", "1"}, {"PaintEmptyRows", "false"},
    {"DefaultColumnWidth", "100"}, {"DefaultMinColumnWidth", "50"}, {"DefaultMaxColumnWidth", ""},
    {"ColumnsResizable", "true"}, {"ColumnUserResizingMode", "1"}, {"ColumnResizingMode", "0"},
    {"AllowColumnReorder", "false"}, {"EnableDragReorder", "true"},
    {"ColumnCount", "1"}, {"ColumnWidths", ""}, {"LockedColumnCount", "0"}, {"LockedRowCount", "0"},
    {"FreezeCols", "0"}, {"Cols", "0"}, {"Rows", "0"},
    {"GridLinesHorizontal", "3"}, {"GridLinesVertical", "3"},
    {"GridLinesHorizontalColor", "#000000"}, {"GridLinesVerticalColor", "#000000"},
    {"GridlineCOlor", "#666666"}, {"HasCellGridlineColor", "false"}, {"DrawsCellRect", "false"},
    {"BackgroundColor", "&hFFFFFFFF"},
    {"SelectionType", "1"}, {"SelectEntireRow", "true"}, {"CellSelectionMode", "false"},
    {"AreaSelection", "false"}, {"RequiresSelection", "false"}, {"ListIndex", "-1"},
    {"ListHighlightColor", "#0044FF"}, {"ListHighlightedTextColor", "#FFFFFF"}, {"UsesThemeHighlightColor", "true"},
    {"InactiveSelectionColor", "#BBBBBB"}, {"HasInactiveSelectionColor", "false"},
    {"HasSelectionColor", "false"}, {"SelectedTextColor", "#000000"}, {"HasSelectedTextColor", "false"},
    {"ListDisabledHighlightColor", "#888888"}, {"ListDisabledTextColor", "#000000"},
    {"BuiltInScrollers", "true"}, {"ScrollBarHorizontal", "true"}, {"ScrollBarVertical", "true"},
    {"ScrollBarSize", "10"}, {"ScrollBarsHaveBorder", "true"}, {"ScrollbarBorderSize", "1"},
    {"ScrollbarColor", "#FFFFFF"}, {"UseNativeScrollers", "false"}, {"AutoHideScrollers", "false"},
    {"PageScroll", "true"}, {"ScrollPast", "true"}, {"ScrollOnEdgeDrag", "true"},
    {"DisableHorizontalBounce", "false"}, {"DisableVerticalBounce", "false"},
    {"Zoom", "1.0"}, {"MinZoom", "-1.0"}, {"MaxZoom", "-1.0"}, {"ZoomScalesColumnWidths", "false"},
    {"AutoExpandCellEditor", "true"}, {"EditDelay", "0.8"}, {"DragDelay", "0.8"}, {"EnableDrag", "false"},
    {"TabToEditableCellsOnly", "false"}, {"AutomaticCheckBoxes", "true"},
    {"SortColumn", "-1"}, {"SortedColumn", "-1"}, {"SortDesending", "true"}, {"UsesSystemSortIndicators", "true"},
    {"AllowFocus", "true"}, {"TabStop", "false"},
    {"AccessColumnsByInsertionOrder", "true"}, {"AllowsOverflow", "true"}, {"AllowsUnderflow", "true"},
    {"Created", "false"}, {"Hierarchical", "false"}, {"LockDrawing", "false"},
    {"PopupMenuCellFullSensitivity", "false"},
};

// Where the two worksheet grids differ.
const DesignValue SimpleGrid[] = {
    {"HasHeader", "true"}, {"HeadingBGColor", "#888888"}, {"HorizontalGrid", "true"}, {"VerticalGrid", "true"},
};
// These values go to sGrid1, and SimpleGrid's go to sGrid2. The two lists name the same four
// properties with different values, and the shared list names none of the four. A property added
// to just one of them would therefore not be set at all by the other grid's design.
const DesignValue StandardGrid[] = {
    {"HasHeader", "false"}, {"HeadingBGColor", "#FFFEFE"}, {"HorizontalGrid", "false"}, {"VerticalGrid", "false"},
};

// The notes list: one column across the whole width, no heading, no grid lines.
const DesignValue NotesList[] = {
    {"ColumnCount", "1"}, {"ColumnWidths", "*"}, {"HasHeading", "false"}, {"HeaderHeight", "-1"},
    {"AllowColumnReorder", "false"}, {"ColumnsResizable", "true"}, {"ColumnResizingMode", "1"},
    {"ColumnUserResizingMode", "0"}, {"DefaultColumnWidth", "100"}, {"DefaultMinColumnWidth", "50"},
    {"DefaultMaxColumnWidth", ""}, {"LockedColumnCount", "0"}, {"LockedRowCount", "0"}, {"Hierarchical", "false"},
    {"DefaultRowHeight", "18"}, {"CellPadding", "5"}, {"TextFont", "Verdana"}, {"TextSize", "12"},
    {"Bold", "false"}, {"TextColor", "#000000"}, {"TextWrapMode", "1"}, {"PaintEmptyRows", "false"},
    {"GridLinesHorizontal", "0"}, {"GridLinesVertical", "0"}, {"DrawsCellRect", "false"},
    {"UsesAlternatingBackgroundColors", "true"}, {"ListBackgroundColorA", "#FFFFFF"},
    {"ListBackgroundColorB", "#FFFFFF"},
    {"BackgroundColor", "&hFFFFFFFF"}, {"ListHighlightColor", "#4444FF"}, {"ListHighlightedTextColor", "#FFFFFF"},
    {"ListDisabledHighlightColor", "#3940A8"}, {"ListDisabledTextColor", "#606060"},
    {"UsesThemeHighlightColor", "true"},
    {"SelectionType", "0"}, {"CellSelectionMode", "false"}, {"RequiresSelection", "true"}, {"ListIndex", "-1"},
    {"EnableDrag", "false"}, {"EnableDragReorder", "true"}, {"DragDelay", "0.8"}, {"EditDelay", "0.8"},
    {"AutoExpandCellEditor", "true"}, {"TabToEditableCellsOnly", "false"},
    {"SortColumn", "-1"}, {"SortedColumn", "-1"}, {"SortDesending", "true"}, {"UsesSystemSortIndicators", "true"},
    {"ScrollBarVertical", "true"}, {"ScrollBarHorizontal", "true"}, {"BuiltInScrollers", "true"},
    {"UseNativeScrollers", "true"}, {"AutoHideScrollers", "false"}, {"ScrollBarSize", "10"},
    {"ScrollBarsHaveBorder", "true"}, {"ScrollbarBorderSize", "1"}, {"ScrollbarColor", "#FFFFFF"},
    {"PageScroll", "true"}, {"ScrollPast", "true"}, {"ScrollOnEdgeDrag", "true"},
    {"DisableHorizontalBounce", "false"}, {"DisableVerticalBounce", "false"},
    {"Zoom", "1"}, {"MinZoom", "-1"}, {"MaxZoom", "-1"}, {"ZoomScalesColumnWidths", "false"},
    {"AllowFocus", "true"}, {"TabStop", "true"},
    {"AccessColumnsByInsertionOrder", "true"}, {"AllowsOverflow", "true"}, {"AllowsUnderflow", "false"},
    {"AutomaticCheckBoxes", "true"}, {"AutomaticHeaderHeight", "false"}, {"HeadingBGAlpha", "30"},
    {"HeadingBGColor", "#888888"}, {"HeadingDisabledTextColor", "#606060"}, {"HeadingSelectedBGColor", "#444444"},
    {"HeadingSelectedTextColor", "#FFFFFF"}, {"HeadingTextBold", "false"}, {"HeadingTextColor", "#FFFFFF"},
    {"HeadingTextPadding", "-1"}, {"HeadingTextSize", "0"}, {"HeadingFont", ""}, {"FlatHeader", "false"},
    {"StaticHeader", "true"}, {"UsesSystemHeaders", "true"},
    {"GridLinesHorizontalColor", "#000000"}, {"GridLinesVerticalColor", "#000000"},
};

// This replaces the #888888 that sGrid2 gets from SimpleGrid. It is kept apart from OpeningSecond
// because the standard grid's settings are applied between the two.
const DesignValue OpeningSecondHeading[] = {
    {"HeadingBGColor", "#E0E0E0"},
};
// Some entries change what the construction set: TextSize goes from 0 to 11, ListBackgroundColorB
// from #FFFFFF to #FFFFAA, the grid line colours from #000000 to #C0C0C0 and ScrollPast from true
// to false. Others, such as DefaultRowHeight 22, repeat the built value. HeadingBGColor is not
// listed, so the #FFFEFE from StandardGrid stays.
const DesignValue OpeningStandard[] = {
    {"ListBackgroundColorA", "#FFFFFF"}, {"ListBackgroundColorB", "#FFFFAA"},
    {"AllowsOverflow", "true"}, {"AllowsUnderflow", "true"},
    {"ColumnResizingMode", "0"}, {"ColumnUserResizingMode", "1"},
    {"GridLinesHorizontal", "3"}, {"GridLinesVertical", "3"},
    {"GridLinesHorizontalColor", "#C0C0C0"}, {"GridLinesVerticalColor", "#C0C0C0"},
    {"ScrollPast", "false"},
    {"DisableHorizontalBounce", "true"}, {"DisableVerticalBounce", "true"},
    {"AutomaticHeaderHeight", "true"}, {"HasHeading", "true"},
    {"TextSize", "11"}, {"DefaultRowHeight", "22"}, {"HeadingBGAlpha", "0"},
    {"ZoomScalesColumnWidths", "false"}, {"EnableDragReorder", "false"}, {"FlatHeader", "false"},
    {"HeadingTextPadding", "3"},
};
// All four values equal those in WorksheetGrid. The second grid's larger changes, such as TextSize
// 11 and the #FFFFAA rows, come with SecondLayout.
const DesignValue OpeningSecond[] = {
    {"FlatHeader", "false"}, {"HeadingTextPadding", "3"}, {"DrawsCellRect", "false"},
    {"AutomaticHeaderHeight", "true"},
};
// Close to OpeningStandard, but with a HeaderHeight of 85, where the construction gave 0, and with
// the heading colour included. It does not name AutomaticHeaderHeight or HeadingTextPadding, so
// those two keep what the earlier lists gave them. Since the list is applied again with each
// simple or custom layout, a value changed elsewhere for one of its properties lasts only until
// the next such layout.
const DesignValue SecondLayout[] = {
    {"HeadingBGColor", "#E0E0E0"}, {"ListBackgroundColorA", "#FFFFFF"}, {"ListBackgroundColorB", "#FFFFAA"},
    {"FlatHeader", "false"}, {"AllowsOverflow", "true"}, {"AllowsUnderflow", "true"},
    {"ColumnsResizable", "true"}, {"ColumnResizingMode", "0"}, {"ColumnUserResizingMode", "1"},
    {"ScrollPast", "false"}, {"GridLinesHorizontal", "3"}, {"GridLinesVertical", "3"},
    {"GridLinesHorizontalColor", "#C0C0C0"}, {"GridLinesVerticalColor", "#C0C0C0"},
    {"DisableHorizontalBounce", "true"}, {"DisableVerticalBounce", "true"},
    {"HeaderHeight", "85"}, {"HasHeading", "true"}, {"TextSize", "11"}, {"DefaultRowHeight", "22"},
    {"HeadingBGAlpha", "0"}, {"ZoomScalesColumnWidths", "false"}, {"EnableDragReorder", "false"},
    {"DrawsCellRect", "false"},
};
// clang-format on

template <std::size_t N> void append(std::vector<DesignValue>& list, const DesignValue (&values)[N])
{
    // N is deduced from the array, so the whole list is copied without a separate count. Entries
    // go on the end, which keeps the order of application. Only the two pointers of each pair are
    // copied, and they point at string literals that last as long as the program.
    list.insert(list.end(), values, values + N);
}

} // namespace

// The name is matched exactly, including case, and must not be null because strcmp reads it. For
// example, "sGrid2" gives the shared list and then SimpleGrid, so its HeadingBGColor is #888888,
// while "sGrid1" ends with #FFFEFE. The caller owns the returned vector and may change it without
// affecting the lists here.
std::vector<DesignValue> gridDesign(const char* name)
{
    std::vector<DesignValue> list;
    if (std::strcmp(name, "sGrid1") == 0 || std::strcmp(name, "sGrid2") == 0) {
        append(list, WorksheetGrid);
        if (std::strcmp(name, "sGrid1") == 0)
            append(list, StandardGrid);
        else
            append(list, SimpleGrid);
    } else if (std::strcmp(name, "dvNotesList") == 0) {
        // The notes list takes nothing from WorksheetGrid, so a change meant for all three grids
        // has to be made in both lists.
        append(list, NotesList);
    }
    return list;
}

// The span refers to a constant array with static lifetime, so it can be kept; the same holds for
// the three functions below.
std::span<const DesignValue> openingStandardGridSettings()
{
    return OpeningStandard;
}

std::span<const DesignValue> openingSecondGridHeading()
{
    return OpeningSecondHeading;
}

std::span<const DesignValue> openingSecondGridSettings()
{
    return OpeningSecond;
}

std::span<const DesignValue> secondGridLayoutSettings()
{
    return SecondLayout;
}

} // namespace worksheet::layout
