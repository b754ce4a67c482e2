#pragma once

#include "platform/report/StyleSet.h"
#include "platform/report/TextMeasurer.h"

#include <QImage>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace BKS_Shorts {

// A box in points: left, top, width, height.
struct Rect
{
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
    bool operator==(const Rect&) const = default;
};

enum class ItemKind
{
    Text,
    Image,
    Line,
    Rect,
    Group,
};

// An item of a page, placed in points from the page's top left corner (or,
// inside a group, from the group's Left and Top). `Style` may be null.
class Item
{
public:
    virtual ~Item() = default;
    virtual ItemKind Kind() const = 0;
    // The box the item takes on its page or in its group.
    virtual Rect Bounds() const = 0;

    StyleSetPtr Style;
};

using ItemPtr = std::shared_ptr<Item>;

// An item placed by a box: left, top, width and height.
class BoxItem : public Item
{
public:
    BoxItem(double left, double top, double width, double height, StyleSetPtr style)
        : Left(left)
        , Top(top)
        , Width(width)
        , Height(height)
    {
        Style = std::move(style);
    }
    Rect Bounds() const override { return { Left, Top, Width, Height }; }

    double Left;
    double Top;
    double Width;
    double Height;
};

// A line of a text item as drawn: its characters and the box they take,
// relative to the item's parent (the page, or the group holding it).
struct TextLine
{
    QString text; // trailing blanks left out
    Rect extent;
    double baseline = 0; // where the characters stand
    bool justified = false; // spread to the box's width
};

// A text in a box. With `WrapLines` the text breaks at the box's width;
// with `AutoAdjustHeight` the box is as high as the laid-out text, otherwise
// it keeps its height and still draws every line. With `OneLine` the text is
// set on a single line whatever its line breaks (each reads as a blank), and
// a line wider than `FitWidth` (the box's width while FitWidth is 0) is
// shortened at its end to what fits, followed by an ellipsis. The text is
// measured in the item's own style and the pack's defaults only (whatever
// page or group holds it), so every output breaks it alike.
class TextItem : public BoxItem
{
public:
    TextItem(QString text, double left, double top, double width, double height, StyleSetPtr style = nullptr);
    ItemKind Kind() const override { return ItemKind::Text; }
    Rect Bounds() const override;

    QString Text;
    bool AutoAdjustHeight = false;
    bool WrapLines = false;
    bool OneLine = false;
    double FitWidth = 0;

    // The text as it is drawn: `Text`, or its one shortened line.
    const QString& DrawnText() const;

    // The font the text is measured in.
    FontSpec MeasureFont() const;
    // The text laid out at the box's width.
    const LaidText& Layout() const;
    // Its lines as drawn in the given alignment (the item's own by default),
    // and the box all of them take; an empty text has one empty line.
    std::vector<TextLine> Lines() const;
    std::vector<TextLine> Lines(TextAlignment align) const;
    Rect TextExtent() const;
    // How much taller its laid-out lines are than as many lines of its own
    // font: what glyphs from a taller fallback font (CJK, emoji) add. A
    // caller that places the next row below a one-line text adds it to its step.
    double OverHeight() const;
    // Where a wrapped text splits so that its first part fits `height` points from
    // the item's top: the number of characters on the lines that end within
    // it (0 when not even the first line does; the text's length when all do).
    qsizetype SplitIndex(double height) const;
    // The text split there: the part that fits, and the rest without the one
    // line break (if any) at the split.
    std::pair<QString, QString> SplitText(double height) const;

private:
    struct Cache
    {
        std::shared_ptr<const Measurer> measurer;
        FontSpec font;
        QString text;
        double width = -1;
        bool wrap = false;
        bool oneLine = false;
        double fitWidth = 0;
        QString drawn;
        LaidText laid;
    };
    mutable Cache m_cache;
};

// A picture drawn scaled into its box.
class ImageItem : public BoxItem
{
public:
    ImageItem(QImage picture, double left, double top, double width, double height);
    ItemKind Kind() const override { return ItemKind::Image; }

    QImage Picture;
};

// A straight line from (X1, Y1) to (X2, Y2) in its style's line width and colour.
class LineItem : public Item
{
public:
    LineItem(double x1, double y1, double x2, double y2, StyleSetPtr style = nullptr);
    ItemKind Kind() const override { return ItemKind::Line; }
    Rect Bounds() const override;

    double X1;
    double Y1;
    double X2;
    double Y2;
};

// A rectangle filled with its style's fill colour (if any) and framed in its
// line colour and width (a width of 0 draws no frame).
class RectItem : public BoxItem
{
public:
    RectItem(double left, double top, double width, double height, StyleSetPtr style = nullptr)
        : BoxItem(left, top, width, height, std::move(style))
    {
    }
    ItemKind Kind() const override { return ItemKind::Rect; }
};

// Items placed relative to the group's Left and Top; the group's style
// supplies what its items' own styles leave absent. Its bounds are the union
// of its items' bounds (its Left and Top alone while it is empty).
class GroupItem : public Item
{
public:
    GroupItem(double left = 0, double top = 0, StyleSetPtr style = nullptr);
    ItemKind Kind() const override { return ItemKind::Group; }
    Rect Bounds() const override;
    void Append(ItemPtr item);
    const std::vector<ItemPtr>& Items() const { return m_items; }

    double Left;
    double Top;

private:
    std::vector<ItemPtr> m_items;
};

} // namespace BKS_Shorts
