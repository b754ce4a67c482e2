#include "platform/widgets/grid/LaidOutTexts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace piDogDataView {

namespace {

// Fonts and texts kept: a grid uses a font or two, and shows some hundreds of
// texts; a grid whose texts keep changing starts again rather than growing.
constexpr std::size_t kFonts = 4;
constexpr qsizetype kTextsPerFont = 2048;

// The flags laid out here; any other goes to drawText.
constexpr int kLaidOutFlags = (Qt::AlignHorizontal_Mask & ~(Qt::AlignJustify | Qt::AlignAbsolute))
    | Qt::AlignVertical_Mask | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextWordWrap | Qt::TextWrapAnywhere;

bool wraps(int flags)
{
    return flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
}

} // namespace

LaidOutTexts::LaidOutTexts() = default;
LaidOutTexts::~LaidOutTexts() = default;

void LaidOutTexts::clear()
{
    m_fonts.clear();
}

bool LaidOutTexts::laysOut(const QPainter& p, int flags, const QString& text)
{
    // A painter's automatic direction lays a text out left to right unless
    // its first letter reads right to left.
    if ((flags & ~kLaidOutFlags) != 0 || p.layoutDirection() == Qt::RightToLeft || text.isRightToLeft())
        return false;
    const QFont& font = p.font();
    if (font.underline() || font.overline() || font.strikeOut())
        return false;
    // drawText counts the spaces that end an unwrapped line in its width.
    const bool singleLine = flags & Qt::TextSingleLine;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\x9c')
            return false;
        const bool lineEnd = i + 1 == text.size() || (!singleLine && text.at(i + 1) == u'\n');
        if (lineEnd && !wraps(flags) && c.isSpace())
            return false;
    }
    return true;
}

// The lines as drawText lays them out: each on a whole pixel, the font's
// leading between them, none after the one that reaches the rectangle's
// bottom unless the text may run past it.
std::shared_ptr<LaidOutTexts::Laid> LaidOutTexts::layOut(
    const QFont& font, const QRectF& rect, int flags, const QString& text)
{
    QString shown = text;
    const bool singleLine = flags & Qt::TextSingleLine;
    for (QChar& c : shown) {
        if (c == u'\r' || c == u'\t' || (singleLine && c == u'\n'))
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    auto laid = std::make_shared<Laid>();
    laid->layout = std::make_unique<QTextLayout>(shown, font);
    QTextLayout& layout = *laid->layout;
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    if (flags & Qt::TextWrapAnywhere)
        option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    const double lineWidth = wraps(flags) ? std::max(0.0, rect.width()) : 0x01000000;
    const double leading = QFontMetricsF(font).leading();
    double height = -leading;
    double width = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (!(flags & Qt::TextDontClip) && height >= rect.height())
            break;
    }
    layout.endLayout();
    laid->width = width;
    laid->height = height;
    return laid;
}

LaidOutTexts::FontTexts& LaidOutTexts::textsFor(const QPainter& p)
{
    const QFont& font = p.font();
    const int dpi = p.device() ? p.device()->logicalDpiY() : 0;
    for (FontTexts& kept : m_fonts) {
        if (kept.dpi == dpi && kept.font == font)
            return kept;
    }
    if (m_fonts.size() >= kFonts)
        m_fonts.erase(m_fonts.begin());
    m_fonts.push_back(FontTexts { font, dpi, {} });
    return m_fonts.back();
}

void LaidOutTexts::draw(QPainter& p, const QRectF& rect, int flags, const QString& text)
{
    if (text.isEmpty() || p.pen().style() == Qt::NoPen)
        return;
    if (!laysOut(p, flags, text)) {
        p.drawText(rect, flags, text);
        return;
    }
    FontTexts& kept = textsFor(p);
    Key key { text, flags, wraps(flags) ? rect.width() : 0.0, rect.height() };
    std::shared_ptr<Laid> laid = kept.texts.value(key);
    if (!laid) {
        if (kept.texts.size() >= kTextsPerFont)
            kept.texts.clear();
        laid = layOut(kept.font, rect, flags, text);
        kept.texts.insert(std::move(key), laid);
    }

    double top = 0;
    if (flags & Qt::AlignBottom)
        top = rect.height() - laid->height;
    else if (flags & Qt::AlignVCenter)
        top = (rect.height() - laid->height) / 2;
    double left = 0;
    if (flags & Qt::AlignRight)
        left = rect.width() - laid->width;
    else if (flags & Qt::AlignHCenter)
        left = (rect.width() - laid->width) / 2;
    const bool clip = !(flags & Qt::TextDontClip)
        && !rect.contains(QRectF(rect.x() + left, rect.y() + top, laid->width, laid->height));
    if (clip) {
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
    }
    const QTextLayout& layout = *laid->layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // Each line takes the alignment within the rectangle.
        const double advance = line.horizontalAdvance();
        double x = 0;
        if (flags & Qt::AlignRight)
            x = rect.width() - advance;
        else if (flags & Qt::AlignHCenter)
            x = (rect.width() - advance) / 2;
        line.draw(&p, QPointF(rect.x() + x, rect.y() + top));
    }
    if (clip)
        p.restore();
}

} // namespace piDogDataView
