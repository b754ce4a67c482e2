#pragma once

#include "ui/common/grid/StyleGridValues.h"

namespace DataView_StyleGrid_Bridge {

// A view on one grid column: width, alignment, background colour and kind.
// A bound object (Column 0 or more) reads the grid on every read and writes
// it at once; one made without a grid only holds what it is given.
class StyleGridColumn
{
public:
    StyleGridColumn() = default;
    // NilObjectException when the grid has no column of that 1-based index.
    StyleGridColumn(StyleGrid* grid, std::int64_t column);
    virtual ~StyleGridColumn() = default;

    bool isBound() const { return Column > -1; }

    std::int64_t Width() const;
    void setWidth(std::int64_t width);
    std::int64_t Alignment() const;
    void setAlignment(std::int64_t code);
    Color BackColor() const;
    void setBackColor(Color color);
    bool HasBackColor() const { return mHasBackColor; }
    void setHasBackColor(bool has);
    CellFactoryType CellFactoryID() const;
    void setCellFactoryID(CellFactoryType kind);

    std::int64_t Column = -1;
    WeakGrid View;

private:
    piDogDataView::ListColumn& definition() const;

    std::int64_t mAlignment = 0;
    Color mBackColor = 0x000000;
    CellFactoryType mCellFactoryID = CellFactoryType::Text;
    bool mHasBackColor = false;
    std::int64_t mWidth = 0;
};
using StyleGridColumnPtr = std::shared_ptr<StyleGridColumn>;

} // namespace DataView_StyleGrid_Bridge
