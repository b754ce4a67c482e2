#pragma once

#include "platform/grid/GridTypes.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <climits>
#include <cstdint>
#include <memory>

// The style grid: the program's own grid interface over the grid control, with
// 1-based rows and columns and cell operations that take the column first.
namespace DataView_StyleGrid_Bridge {

class StyleGrid;
using Color = piDogDataView::Color;

// Alignment codes of the style grid: 0 left, 1 centre, -1 right, 10 left as
// well, 20 default (a cell takes its column's alignment).
std::int64_t AlignmentFromStyleGrid(std::int64_t code);
std::int64_t AlignmentToStyleGrid(std::int64_t value);

// The kind of a cell or a column. Values outside the members can be stored.
enum class CellFactoryType : std::int64_t
{
    Inherit = -1,
    Text = 0,
    TextAlt = 1,
    ProgressBar = 2,
    CheckBox = 3,
    CheckBoxAlt = 4,
    PopupMenu = 5,
};

enum class GridMeasure : std::int64_t
{
    Width = 0,
};

// A weak reference to a grid: it never keeps the grid alive. It tells apart
// "never set" and "set, but the grid has gone"; both resolve to nothing.
class WeakGrid
{
public:
    WeakGrid() = default;
    explicit WeakGrid(StyleGrid* grid);
    bool isSet() const { return m_set; }
    StyleGrid* get() const;
    // The grid, or NilObjectException when the reference is empty or the grid has gone.
    StyleGrid& resolve() const;

private:
    QPointer<QObject> m_grid;
    bool m_set = false;
};

// Converts a 1-based style grid index to the control's 0-based one. Indexes
// that do not fit an int become an index outside every grid.
inline int controlIndex(std::int64_t oneBased)
{
    const std::int64_t v = oneBased - 1;
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// The look of one cell, a value the windows fill in and hand to a cell handle.
class StyleGridStyle
{
public:
    StyleGridStyle() = default;
    // Copies BackColor, FontBold, FontSize and TextColor of other (none: starting values).
    explicit StyleGridStyle(const std::shared_ptr<StyleGridStyle>& other);
    // Called by windows after changing fields; changes nothing.
    void Mutate() { }

    Color BackColor = 0x000000;
    bool FontBold = false;
    QString FontName;
    std::int64_t FontSize = 0;
    bool hasBackColor = false;
    Color TextColor = 0x000000;
    WeakGrid View;
};
using StyleGridStylePtr = std::shared_ptr<StyleGridStyle>;

// Carries a picture to or from a cell.
class StyleGridPicture
{
public:
    // x and y are accepted and not kept.
    explicit StyleGridPicture(const QImage& picture = QImage(), std::int64_t x = 0, std::int64_t y = 0);
    QImage image; // a null image: no picture
};
using StyleGridPicturePtr = std::shared_ptr<StyleGridPicture>;

} // namespace DataView_StyleGrid_Bridge
