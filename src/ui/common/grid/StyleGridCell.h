#pragma once

#include "ui/common/grid/StyleGridValues.h"

namespace DataView_StyleGrid_Bridge {

// The handle through which the program reads and writes one cell. A bound
// handle (Row and Column both 0 or more) reads and writes the grid at once; a
// detached one only holds what was written. Either way the handle keeps a copy
// of every value written through it, which UpdateView pushes into the grid.
class StyleGridCell
{
public:
    StyleGridCell() = default;
    // Note the order: row, then column.
    StyleGridCell(StyleGrid* grid, std::int64_t row, std::int64_t column);
    virtual ~StyleGridCell() = default;

    bool isBound() const { return Row >= 0 && Column >= 0; }

    std::int64_t Alignment() const;
    void setAlignment(std::int64_t code);
    bool Checked() const;
    void setChecked(bool checked);
    bool Enabled() const;
    void setEnabled(bool enabled);
    CellFactoryType FactoryType() const;
    void setFactoryType(CellFactoryType kind);
    StyleGridPicturePtr Image() const;
    void setImage(const StyleGridPicturePtr& picture);
    StyleGridStylePtr Style() const;
    void setStyle(const StyleGridStylePtr& style);
    QString Text() const;
    void setText(const QString& text);
    std::int64_t Value() const;
    void setValue(std::int64_t value);

    // Copies the held values into the grid (bound handles with a grid only).
    virtual void UpdateView();
    // Has no effect: re-creating cells is the row object's work.
    void Recreate() { }

    bool BorderBottom = false;
    Color BorderColor = 0x000000;
    bool BorderRight = false;
    bool BorderTop = false;
    std::int64_t BorderWidth = 0;
    std::int64_t Column = -1;
    std::int64_t ControlLeftIndent = 0;
    bool hasText = false;
    bool hasValue = false;
    std::int64_t LeftIndent = 0;
    std::int64_t Max = 100;
    std::int64_t mValue = 0;
    std::int64_t Row = -1;
    std::int64_t TopIndent = 0;
    WeakGrid View;

private:
    int row0() const { return controlIndex(Row); }
    int column0() const { return controlIndex(Column); }

    std::int64_t mAlignment = -1;
    // Whether an alignment was written: -1 is both "none" and the code for right.
    bool mAlignmentWritten = false;
    std::int64_t mChecked = -1;
    bool mEnabled = true;
    CellFactoryType mFactoryType = CellFactoryType::Inherit;
    StyleGridPicturePtr mImage;
    StyleGridStylePtr mStyle;
    QString mText;
};
using StyleGridCellPtr = std::shared_ptr<StyleGridCell>;

// The grid control's cell type for a kind; -1 for a value outside the kinds.
int cellTypeForKind(CellFactoryType kind);
// The kind a grid cell type reads as.
CellFactoryType kindForCellType(int type);

} // namespace DataView_StyleGrid_Bridge
