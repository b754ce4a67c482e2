/*
 * Works out where report items lie and how their text breaks into lines. The text methods all
 * start from Layout, which measures through the current measurer and caches the result; drawn
 * lines, extents, extra height and split points are derived from it. Groups combine the bounds of
 * their items and shift them by their own position.
 */
#include "platform/report/Items.h"

#include <algorithm>
#include <cmath>

namespace BKS_Shorts {

// --- TextItem

TextItem::TextItem(QString text, double left, double top, double width, double height, StyleSetPtr style)
    : BoxItem(left, top, width, height, std::move(style))
    , Text(std::move(text))
{
}

FontSpec TextItem::MeasureFont() const
{
    const ResolvedStyle style = resolveStyle({ Style.get() });
    return { style.font, style.size, style.bold, style.italic, style.underline };
}

const LaidText& TextItem::Layout() const
{
    std::shared_ptr<const Measurer> current = measurer();
    const FontSpec font = MeasureFont();
    // The fields are public and may change between calls, so each input of the layout is compared
    // with the one last used. The returned reference points into the cache: a later call after
    // such a change overwrites what it refers to.
    if (m_cache.measurer != current || !(m_cache.font == font) || m_cache.text != Text || m_cache.width != Width
        || m_cache.wrap != WrapLines || m_cache.oneLine != OneLine || m_cache.fitWidth != FitWidth) {
        if (OneLine) {
            m_cache.drawn = oneLineText(Text, font, FitWidth > 0 ? FitWidth : Width, *current);
            m_cache.laid = current->layout(m_cache.drawn, font, Width, false);
        } else {
            m_cache.drawn = Text;
            m_cache.laid = current->layout(Text, font, Width, WrapLines);
        }
        m_cache.measurer = std::move(current);
        m_cache.font = font;
        m_cache.text = Text;
        m_cache.width = Width;
        m_cache.wrap = WrapLines;
        m_cache.oneLine = OneLine;
        m_cache.fitWidth = FitWidth;
    }
    return m_cache.laid;
}

const QString& TextItem::DrawnText() const
{
    // Called for its effect on the cache, which could otherwise hold the line of an earlier text
    // or width.
    Layout();
    return m_cache.drawn;
}

Rect TextItem::Bounds() const
{
    return { Left, Top, Width, AutoAdjustHeight ? Layout().height : Height };
}

std::vector<TextLine> TextItem::Lines() const
{
    return Lines(resolveStyle({ Style.get() }).align);
}

std::vector<TextLine> TextItem::Lines(TextAlignment align) const
{
    std::vector<TextLine> lines;
    const LaidText& laid = Layout();
    for (const LaidLine& line : laid.lines) {
        // Line positions count in the drawn text, which differs from Text when OneLine has joined
        // or shortened it.
        QString text = m_cache.drawn.mid(line.start, line.length);
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        double left = Left;
        double width = line.width;
        bool justified = false;
        switch (align) {
        case TextAlignment::Center:
            left = Left + (Width - line.width) / 2;
            break;
        case TextAlignment::Right:
            left = Left + Width - line.width;
            break;
        case TextAlignment::Justify:
            // Lines that end a paragraph are set from the left; the others fill the box.
            justified = WrapLines && !line.endsParagraph && text.contains(QLatin1Char(' ')) && line.width < Width;
            if (justified)
                width = Width;
            break;
        case TextAlignment::Default:
        case TextAlignment::Left:
            break;
        }
        lines.push_back(
            { text, { left, Top + line.top, width, line.height }, Top + line.top + line.ascent, justified });
    }
    return lines;
}

Rect TextItem::TextExtent() const
{
    Rect extent;
    bool first = true;
    // Takes the top of the first line and the bottom of the last, so it relies on lines running
    // downwards; only the sides need a minimum and maximum. Lines spanning 10 to 50 and 20 to 70
    // give Left 10 and Width 60.
    for (const TextLine& line : Lines()) {
        if (first)
            extent = line.extent;
        else
            extent = { std::min(extent.Left, line.extent.Left),
                extent.Top,
                std::max(extent.Right(), line.extent.Right()) - std::min(extent.Left, line.extent.Left),
                line.extent.Bottom() - extent.Top };
        first = false;
    }
    return extent;
}

double TextItem::OverHeight() const
{
    const LaidText& laid = Layout();
    // An empty text is one line of the font alone.
    const double ownLine = m_cache.measurer->layout(QString(), m_cache.font, 0, false).height;
    return std::max(0.0, laid.height - ownLine * static_cast<double>(laid.lines.size()));
}

qsizetype TextItem::SplitIndex(double height) const
{
    // A small tolerance, so a line ending exactly at the limit counts as fitting.
    constexpr double Tolerance = 1e-6;
    qsizetype index = 0;
    for (const LaidLine& line : Layout().lines) {
        if (line.top + line.height > height + Tolerance)
            break;
        index = line.start + line.length;
    }
    // Blanks at which a wrapped line broke belong to the part that fits.
    while (index < Text.size() && Text.at(index) == QLatin1Char(' '))
        ++index;
    return index;
}

std::pair<QString, QString> TextItem::SplitText(double height) const
{
    const qsizetype index = SplitIndex(height);
    QString rest = Text.mid(index);
    // The pair is tested before the single characters; otherwise only the "\r" would go and the
    // "\n" left behind would open the rest with an empty line. A second break is kept, as it
    // stands for a blank line.
    if (rest.startsWith(QLatin1String("\r\n")))
        rest.remove(0, 2);
    else if (rest.startsWith(QLatin1Char('\n')) || rest.startsWith(QLatin1Char('\r')))
        rest.remove(0, 1);
    return { Text.left(index), rest };
}

// --- Other items

ImageItem::ImageItem(QImage picture, double left, double top, double width, double height)
    : BoxItem(left, top, width, height, nullptr)
    , Picture(std::move(picture))
{
}

LineItem::LineItem(double x1, double y1, double x2, double y2, StyleSetPtr style)
    : X1(x1)
    , Y1(y1)
    , X2(x2)
    , Y2(y2)
{
    Style = std::move(style);
}

Rect LineItem::Bounds() const
{
    // The ends may come in any order: (10, 50) to (4, 20) gives Left 4, Top 20, Width 6, Height
    // 30. The thickness of the stroke is not counted.
    return { std::min(X1, X2), std::min(Y1, Y2), std::abs(X2 - X1), std::abs(Y2 - Y1) };
}

GroupItem::GroupItem(double left, double top, StyleSetPtr style)
    : Left(left)
    , Top(top)
{
    Style = std::move(style);
}

void GroupItem::Append(ItemPtr item)
{
    // Null items are dropped here, which lets Bounds use each item unchecked.
    if (item)
        m_items.push_back(std::move(item));
}

Rect GroupItem::Bounds() const
{
    if (m_items.empty())
        return { Left, Top, 0, 0 };
    // Starts from a real item, since an empty box at 0, 0 would stretch the union to the group's
    // corner.
    Rect bounds = m_items.front()->Bounds();
    for (const ItemPtr& item : m_items) {
        const Rect b = item->Bounds();
        const double left = std::min(bounds.Left, b.Left);
        const double top = std::min(bounds.Top, b.Top);
        bounds = { left, top, std::max(bounds.Right(), b.Right()) - left, std::max(bounds.Bottom(), b.Bottom()) - top };
    }
    // The union is in the group's own coordinates, so the offset is added once at the end: Left
    // 100 and an item at 5 give 105. A nested group has already added its own.
    bounds.Left += Left;
    bounds.Top += Top;
    return bounds;
}

} // namespace BKS_Shorts
