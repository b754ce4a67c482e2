#pragma once

#include <QColor>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

// The report pack: documents of pages holding text, picture, line, rectangle
// and group items drawn with style sets; measured at 72 dots per inch.
namespace BKS_Shorts {

// Horizontal placement of text in its box. Default places it as Left does.
enum class TextAlignment
{
    Default = 0,
    Left = 1,
    Center = 2,
    Right = 3,
    Justify = 4,
};

// One attribute of a style set: set to a value, or absent (then taken from
// the enclosing group, page or document, or the pack's default). A value set
// to false is set: it is not taken from elsewhere.
template <typename T> class Attribute
{
public:
    Attribute& operator=(const T& value)
    {
        m_value = value;
        return *this;
    }
    bool isSet() const { return m_value.has_value(); }
    const std::optional<T>& get() const { return m_value; }
    void clear() { m_value.reset(); }

protected:
    std::optional<T> m_value;
};

// A size in points (text size, line width): a negative or non-finite size is
// refused with InvalidArgumentException and leaves the attribute as it was.
class SizeAttribute : public Attribute<double>
{
public:
    SizeAttribute& operator=(double value);
};

// A set of named drawing attributes, each set or absent. Items, pages and
// documents hold their style set by reference: a change made after an item
// was created reaches the item, since attributes are read when it is measured
// or drawn.
class StyleSet
{
public:
    Attribute<QString> TextFont;
    SizeAttribute TextSize;
    Attribute<bool> TextBold;
    Attribute<bool> TextItalic;
    Attribute<bool> TextUnderline;
    Attribute<QColor> TextColor;
    Attribute<TextAlignment> TextAlign;
    Attribute<QColor> FillColor;
    Attribute<QColor> LineColor;
    SizeAttribute LineWidth;
};

using StyleSetPtr = std::shared_ptr<StyleSet>;

inline StyleSetPtr newStyleSet()
{
    return std::make_shared<StyleSet>();
}

// Every attribute with a value: the first set one along a chain of style
// sets, else the pack's default (Arial 13, left, black text, no fill, black
// lines 1 point wide). Null entries are passed over.
struct ResolvedStyle
{
    QString font = QStringLiteral("Arial");
    double size = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor textColor = QColor(0, 0, 0);
    TextAlignment align = TextAlignment::Left;
    std::optional<QColor> fill;
    QColor lineColor = QColor(0, 0, 0);
    double lineWidth = 1;
};

template <typename Range> ResolvedStyle resolveStyleChain(const Range& chain)
{
    ResolvedStyle style;
    auto pick = [&chain](auto member, auto& target) {
        for (const StyleSet* set : chain) {
            if (set && (set->*member).isSet()) {
                target = *(set->*member).get();
                return;
            }
        }
    };
    pick(&StyleSet::TextFont, style.font);
    pick(&StyleSet::TextSize, style.size);
    pick(&StyleSet::TextBold, style.bold);
    pick(&StyleSet::TextItalic, style.italic);
    pick(&StyleSet::TextUnderline, style.underline);
    pick(&StyleSet::TextColor, style.textColor);
    pick(&StyleSet::TextAlign, style.align);
    pick(&StyleSet::LineColor, style.lineColor);
    pick(&StyleSet::LineWidth, style.lineWidth);
    for (const StyleSet* set : chain) {
        if (set && set->FillColor.isSet()) {
            style.fill = *set->FillColor.get();
            break;
        }
    }
    if (style.align == TextAlignment::Default)
        style.align = TextAlignment::Left;
    return style;
}

inline ResolvedStyle resolveStyle(std::initializer_list<const StyleSet*> chain)
{
    return resolveStyleChain(chain);
}

} // namespace BKS_Shorts
