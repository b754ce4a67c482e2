#include "ui/common/grid/StyleGridColumn.h"

#include "platform/Exceptions.h"
#include "ui/common/grid/StyleGrid.h"

namespace DataView_StyleGrid_Bridge {

namespace CT = piDogDataView::CellTypes;

namespace {

// A column reads its type as the first kind of its group; 0 and unknown codes read as text.
CellFactoryType columnKind(int type)
{
    switch (type) {
    case CT::ProgressBar:
        return CellFactoryType::ProgressBar;
    case CT::CheckBox:
        return CellFactoryType::CheckBox;
    case CT::PopupMenu:
        return CellFactoryType::PopupMenu;
    default:
        return CellFactoryType::Text;
    }
}

// The column type for a kind; -1 leaves the type as it is (Inherit and unknown values).
int columnType(CellFactoryType kind)
{
    switch (kind) {
    case CellFactoryType::Text:
    case CellFactoryType::TextAlt:
        return CT::Normal;
    case CellFactoryType::ProgressBar:
        return CT::ProgressBar;
    case CellFactoryType::CheckBox:
    case CellFactoryType::CheckBoxAlt:
        return CT::CheckBox;
    case CellFactoryType::PopupMenu:
        return CT::PopupMenu;
    default:
        return -1;
    }
}

} // namespace

StyleGridColumn::StyleGridColumn(StyleGrid* grid, std::int64_t column)
    : Column(column)
    , View(grid)
{
    const piDogDataView::ListColumn& def = definition();
    if (def.BGColor != piDogDataView::NoColor) {
        mBackColor = def.BGColor;
        mHasBackColor = true;
    }
}

piDogDataView::ListColumn& StyleGridColumn::definition() const
{
    piDogDataView::ListColumn* def = View.resolve().Column(controlIndex(Column));
    if (!def)
        throw NilObjectException(QStringLiteral("The grid has no column %1.").arg(Column));
    return *def;
}

std::int64_t StyleGridColumn::Width() const
{
    return isBound() ? definition().WidthActual : mWidth;
}

void StyleGridColumn::setWidth(std::int64_t width)
{
    if (isBound()) {
        definition().WidthExpression = QString::number(width);
        // The new width shows when the grid next works out its column widths.
        View.resolve().ColumnsChanged();
    }
    mWidth = width;
}

std::int64_t StyleGridColumn::Alignment() const
{
    if (!isBound())
        return mAlignment;
    return AlignmentToStyleGrid(View.resolve().ColumnAlignment(controlIndex(Column)));
}

void StyleGridColumn::setAlignment(std::int64_t code)
{
    if (isBound())
        View.resolve().setColumnAlignment(controlIndex(Column), static_cast<int>(AlignmentFromStyleGrid(code)));
    mAlignment = code;
}

Color StyleGridColumn::BackColor() const
{
    return isBound() ? definition().BGColor : mBackColor;
}

void StyleGridColumn::setBackColor(Color color)
{
    if (isBound()) {
        // Without the flag the column gets white of its own, not "no colour".
        definition().BGColor = mHasBackColor ? color : 0x00FFFFFFu;
        View.resolve().Redraw();
    }
    mBackColor = color;
}

void StyleGridColumn::setHasBackColor(bool has)
{
    mHasBackColor = has;
    setBackColor(mBackColor);
}

CellFactoryType StyleGridColumn::CellFactoryID() const
{
    return isBound() ? columnKind(definition().Type) : mCellFactoryID;
}

void StyleGridColumn::setCellFactoryID(CellFactoryType kind)
{
    if (isBound()) {
        piDogDataView::ListColumn& def = definition();
        const int type = columnType(kind);
        if (type >= 0) {
            def.Type = type;
            View.resolve().Redraw();
        }
    }
    mCellFactoryID = kind;
}

} // namespace DataView_StyleGrid_Bridge
