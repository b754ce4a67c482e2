/*
 * Translates alignment codes between the style grid and the control by table lookup, and wraps the
 * grid in a weak reference, where resolve() throws if there is no grid and get() returns null.
 */
#include "ui/common/grid/StyleGridValues.h"

#include "platform/Exceptions.h"
#include "ui/common/grid/StyleGrid.h"

namespace DataView_StyleGrid_Bridge {

namespace {

struct AlignmentPair
{
    std::int64_t styleGrid;
    std::int64_t control;
};

// Tested in order; the first match decides.
constexpr AlignmentPair fromStyleGrid[] = { { 0, 1 }, { 10, 1 }, { 1, 2 }, { -1, 3 }, { 20, 0 } };
// Code 10 has no entry here, so an alignment written as 10 reads back as 0.
constexpr AlignmentPair toStyleGrid[] = { { 20, 0 }, { 0, 1 }, { 1, 2 }, { -1, 3 } };

} // namespace

std::int64_t AlignmentFromStyleGrid(std::int64_t code)
{
    for (const AlignmentPair& p : fromStyleGrid)
        if (p.styleGrid == code)
            return p.control;
    // An unknown code becomes the control's 0, the same as code 20.
    return 0;
}

std::int64_t AlignmentToStyleGrid(std::int64_t value)
{
    for (const AlignmentPair& p : toStyleGrid)
        if (p.control == value)
            return p.styleGrid;
    return 0;
}

WeakGrid::WeakGrid(StyleGrid* grid)
    : m_grid(grid)
    , m_set(true)
{
}

StyleGrid* WeakGrid::get() const
{
    // The cast holds because the constructor takes only a StyleGrid; QPointer turns null when that
    // object is destroyed.
    return static_cast<StyleGrid*>(m_grid.data());
}

StyleGrid& WeakGrid::resolve() const
{
    StyleGrid* grid = get();
    if (!grid)
        throw NilObjectException(
            m_set ? QStringLiteral("The grid no longer exists.") : QStringLiteral("The grid is not set."));
    return *grid;
}

StyleGridStyle::StyleGridStyle(const std::shared_ptr<StyleGridStyle>& other)
{
    if (!other)
        return;
    BackColor = other->BackColor;
    FontBold = other->FontBold;
    FontSize = other->FontSize;
    TextColor = other->TextColor;
}

StyleGridPicture::StyleGridPicture(const QImage& picture, std::int64_t, std::int64_t)
    : image(picture)
{
}

} // namespace DataView_StyleGrid_Bridge
