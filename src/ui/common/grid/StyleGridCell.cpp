/*
 * Reads ask the grid when the handle is bound and otherwise return the held member; writes go to
 * the grid when bound and are held in either case. Indexes pass through row0() and column0(), and
 * codes through the alignment functions or the two kind tables, because the grid counts from 0 and
 * has its own codes. UpdateView replays the held members through the same setters, so a handle
 * filled while detached reaches the grid once it has a row. View.resolve() throws when a bound
 * handle has no grid or its grid has gone.
 */
#include "ui/common/grid/StyleGridCell.h"

#include "ui/common/grid/StyleGrid.h"

#include <cmath>

namespace DataView_StyleGrid_Bridge {

namespace CT = piDogDataView::CellTypes;

namespace {

struct KindCode
{
    CellFactoryType kind;
    int type;
};

// Two kinds can share one grid type, so the way back is not unique: TextAlt is written as
// CT::Normal and reads back as Text through readKinds.
constexpr KindCode writtenTypes[] = {
    { CellFactoryType::Inherit, CT::Inherit },
    { CellFactoryType::Text, CT::Normal },
    { CellFactoryType::TextAlt, CT::Normal },
    { CellFactoryType::CheckBox, CT::CheckBox },
    { CellFactoryType::CheckBoxAlt, CT::CheckBox },
    { CellFactoryType::ProgressBar, CT::ProgressBar },
    { CellFactoryType::PopupMenu, CT::PopupMenu },
};

constexpr KindCode readKinds[] = {
    { CellFactoryType::Inherit, CT::Inherit },
    { CellFactoryType::Text, CT::Normal },
    { CellFactoryType::CheckBox, CT::CheckBox },
    { CellFactoryType::ProgressBar, CT::ProgressBar },
    { CellFactoryType::PopupMenu, CT::PopupMenu },
};

} // namespace

int cellTypeForKind(CellFactoryType kind)
{
    for (const KindCode& k : writtenTypes)
        if (k.kind == kind)
            return k.type;
    return -1;
}

CellFactoryType kindForCellType(int type)
{
    for (const KindCode& k : readKinds)
        if (k.type == type)
            return k.kind;
    return CellFactoryType::Text;
}

StyleGridCell::StyleGridCell(StyleGrid* grid, std::int64_t row, std::int64_t column)
    : Column(column)
    , Row(row)
    , View(grid)
{
}

std::int64_t StyleGridCell::Alignment() const
{
    if (!isBound())
        return mAlignment;
    return AlignmentToStyleGrid(View.resolve().CellAlignment(row0(), column0()));
}

void StyleGridCell::setAlignment(std::int64_t code)
{
    if (isBound())
        View.resolve().setCellAlignment(row0(), column0(), static_cast<int>(AlignmentFromStyleGrid(code)));
    // The code is held as given, while the grid reads back its own form: 10 goes in as 1 and
    // returns as 0.
    mAlignment = code;
    mAlignmentWritten = true;
}

bool StyleGridCell::Checked() const
{
    // mChecked is -1 until the first write; that reads as unchecked here and makes UpdateView
    // leave the grid's check alone.
    if (!isBound())
        return mChecked == 1;
    return View.resolve().CellCheck(row0(), column0());
}

void StyleGridCell::setChecked(bool checked)
{
    if (isBound())
        View.resolve().setCellCheck(row0(), column0(), checked);
    mChecked = checked ? 1 : 0;
}

bool StyleGridCell::Enabled() const
{
    if (!isBound())
        return mEnabled;
    return View.resolve().CellCheckEnabled(row0(), column0());
}

void StyleGridCell::setEnabled(bool enabled)
{
    if (isBound())
        View.resolve().setCellCheckEnabled(row0(), column0(), enabled);
    mEnabled = enabled;
}

CellFactoryType StyleGridCell::FactoryType() const
{
    if (!isBound())
        return mFactoryType;
    return kindForCellType(View.resolve().CellType(row0(), column0()));
}

void StyleGridCell::setFactoryType(CellFactoryType kind)
{
    if (isBound()) {
        StyleGrid& grid = View.resolve();
        const int type = cellTypeForKind(kind);
        // A kind outside the table leaves the grid's type as it was, yet it is still held below.
        if (type >= 0)
            grid.setCellType(row0(), column0(), type);
    }
    mFactoryType = kind;
}

StyleGridPicturePtr StyleGridCell::Image() const
{
    if (!isBound())
        return mImage;
    return std::make_shared<StyleGridPicture>(View.resolve().CellPicture(row0(), column0()), 0, 0);
}

void StyleGridCell::setImage(const StyleGridPicturePtr& picture)
{
    if (isBound()) {
        StyleGrid& grid = View.resolve();
        // A null pointer clears only the held picture; the grid keeps the one it has.
        if (picture)
            grid.setCellPicture(row0(), column0(), picture->image);
    }
    mImage = picture;
}

StyleGridStylePtr StyleGridCell::Style() const
{
    // A held style wins even when bound, so later changes made straight in the grid do not show in
    // it.
    if (!isBound() || mStyle)
        return mStyle;
    StyleGrid& grid = View.resolve();
    // The five cell values below replace those of the default style. The result is not held, so
    // changing it has no effect on the cell until it is passed to setStyle.
    auto style = std::make_shared<StyleGridStyle>(grid.GetDefaultStyle());
    style->BackColor = grid.CellBackgroundColor(row0(), column0());
    style->FontBold = grid.CellBold(row0(), column0());
    style->FontSize = grid.CellTextSize(row0(), column0());
    style->TextColor = grid.CellTextColor(row0(), column0());
    style->FontName = grid.CellFont(row0(), column0());
    return style;
}

void StyleGridCell::setStyle(const StyleGridStylePtr& style)
{
    if (isBound()) {
        StyleGrid& grid = View.resolve();
        if (style) {
            grid.setCellBackgroundColor(row0(), column0(), style->BackColor);
            grid.setCellBold(row0(), column0(), style->FontBold);
            grid.setCellTextColor(row0(), column0(), style->TextColor);
            grid.setCellTextSize(row0(), column0(), static_cast<int>(style->FontSize));
            grid.setCellFont(row0(), column0(), style->FontName);
        }
    }
    mStyle = style;
}

QString StyleGridCell::Text() const
{
    if (!isBound())
        return mText;
    return View.resolve().Cell(row0(), column0());
}

void StyleGridCell::setText(const QString& text)
{
    if (isBound())
        View.resolve().setCell(row0(), column0(), text);
    hasText = true;
    mText = text;
}

std::int64_t StyleGridCell::Value() const
{
    if (!isBound())
        return mValue;
    StyleGrid& grid = View.resolve();
    switch (grid.CellType(row0(), column0())) {
    case CT::CheckBox:
        return grid.CellState(row0(), column0());
    case CT::ProgressBar: {
        // Rounded, so that every value written reads back unchanged.
        const double product = grid.CellValue(row0(), column0(), Variant(0)).toDouble() * static_cast<double>(Max);
        // With Max 100, 29 is stored as 0.29, and 0.29 * 100 gives 28.999..., which truncation
        // would turn into 28. An infinite or NaN product has no integer form and reads as 0.
        return std::isfinite(product) ? std::llround(product) : 0;
    }
    default:
        return grid.CellValue(row0(), column0(), Variant(0)).toInt64();
    }
}

void StyleGridCell::setValue(std::int64_t value)
{
    if (isBound()) {
        StyleGrid& grid = View.resolve();
        switch (grid.CellType(row0(), column0())) {
        case CT::CheckBox:
            // The grid gets a state from 0 to 2, so 5 is sent as 2, while mValue below keeps the
            // 5.
            grid.setCellState(row0(), column0(), static_cast<int>(std::clamp<std::int64_t>(value, 0, 2)));
            break;
        case CT::ProgressBar:
            // A scale of 0 has no fraction: the bar shows empty instead of dividing by zero.
            grid.setCellValue(
                row0(), column0(), Variant(Max == 0 ? 0.0 : static_cast<double>(value) / static_cast<double>(Max)));
            break;
        default:
            grid.setCellValue(row0(), column0(), Variant(value));
            break;
        }
    }
    hasValue = true;
    mValue = value;
}

// The kind must be in place before the value, because setValue picks its form by the grid's
// current cell type. With Max 100, a held 50 becomes 0.5 in a progress bar but would be stored as
// 50 if the cell were still text.
void StyleGridCell::UpdateView()
{
    // A handle that never had a grid is skipped quietly, but one whose grid has gone throws from
    // the setters.
    if (!isBound() || !View.isSet())
        return;
    if (mAlignmentWritten)
        setAlignment(mAlignment);
    if (mChecked >= 0)
        setChecked(mChecked == 1);
    setEnabled(mEnabled);
    setFactoryType(mFactoryType);
    if (mImage)
        setImage(mImage);
    if (mStyle)
        setStyle(mStyle);
    if (hasText)
        setText(mText);
    if (hasValue)
        setValue(mValue);
}

} // namespace DataView_StyleGrid_Bridge
