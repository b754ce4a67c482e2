#pragma once

#include "ui/common/grid/StyleGridValues.h"

namespace DataView_StyleGrid_Bridge {

// The selection of one style grid in 1-based numbering, read afresh from the
// grid on every call, in cell- or row-selection mode. -1: nothing selected.
class StyleGridSelection
{
public:
    explicit StyleGridSelection(StyleGrid* grid)
        : View(grid)
    {
    }
    virtual ~StyleGridSelection() = default;

    virtual std::int64_t FirstSelectedColumn() const;
    virtual std::int64_t FirstSelectedRow() const;
    virtual std::int64_t LastSelectedColumn() const;
    virtual std::int64_t LastSelectedRow() const;
    // The row at position n (from 1) among the selected rows, ascending; -1 when
    // there is no such position.
    virtual std::int64_t SelectedRow(std::int64_t n) const;
    // Selects exactly the cell at the 1-based row and column.
    virtual void Set(std::int64_t row, std::int64_t column);

    WeakGrid View;

private:
    enum class Part
    {
        Row,
        Column
    };
    std::int64_t extreme(Part part, bool last) const;
};
using StyleGridSelectionPtr = std::shared_ptr<StyleGridSelection>;

} // namespace DataView_StyleGrid_Bridge
