#include "support/ReportLayoutCheck.h"

#include "platform/report/TextMeasurer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace BKS_Shorts;

namespace testing_support {

namespace {

// Texts that meet within a tenth of a point do not count as overlapping or
// leaving their frame (fractions the fonts' outlines and advances carry).
constexpr double Tolerance = 0.1;
// How far glyphs may reach past the box of their line, in points.
constexpr double GlyphReach = 3;

using Chain = std::vector<const StyleSet*>;

// One drawn line of a text: its characters, the box the line takes, and the
// bounds of its glyphs' outlines on the page (what two texts must not share),
// worked out only for lines whose boxes meet.
struct InkLine
{
    std::size_t item = 0; // which text item drew it
    QString text;
    FontSpec font;
    double baseline = 0;
    QRectF box;
    mutable std::optional<QRectF> glyphs;
};

// A picture or a rule on the page: the room it covers, which no text's ink
// may share.
struct Mark
{
    std::size_t item = 0; // its place in the drawing order, among the texts
    QRectF box;
    QString what;
    bool backdrop = false; // a picture half the page or larger, which texts drawn after it stand on
};

struct PageWalk
{
    int page = 0;
    const PageFrame& frame;
    std::vector<InkLine> lines;
    std::vector<Mark> marks;
    std::vector<LayoutFault> faults;
    std::size_t items = 0;

    void fault(const QString& text, const QString& problem)
    {
        QString shown = text.left(40);
        if (shown.size() < text.size())
            shown += QStringLiteral("...");
        faults.push_back({ page, shown, problem });
    }
};

QString number(double value)
{
    return QString::number(value, 'f', 1);
}

QString fontText(const FontSpec& font)
{
    return QStringLiteral("%1 %2%3").arg(
        font.family, number(font.size), font.bold ? QStringLiteral(" bold") : QString());
}

// A paint device of 72 dots per inch, where a point is a unit.
QImage& device72()
{
    static thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

// Ascent and descent of a font: the height its lines take.
std::pair<double, double> verticalMetrics(const FontSpec& spec)
{
    static thread_local std::vector<std::pair<FontSpec, std::pair<double, double>>> known;
    for (const auto& [font, metrics] : known)
        if (font == spec)
            return metrics;
    const QFontMetricsF metrics(QFont(qtFont(spec), &device72()), &device72());
    known.push_back({ spec, { metrics.ascent(), metrics.descent() } });
    return known.back().second;
}

// The bounds of the glyphs' outlines of one font, about their origins; a
// colour font's glyphs are pictures without outlines, and their boxes stand
// in. Loading an outline runs the font's hinting program, and a report sets
// the same few hundred glyphs on every page, so each glyph of each font is
// loaded once. The font is known by its description and its header table
// (which carries the file's checksum and dates, so two files of one family
// name differ), so that no font outlives the application.
class GlyphBounds
{
public:
    explicit GlyphBounds(const QRawFont& font)
        : m_family(font.familyName())
        , m_style(font.styleName())
        , m_pixelSize(font.pixelSize())
        , m_weight(font.weight())
        , m_italic(font.style())
        , m_hinting(font.hintingPreference())
        , m_header(font.fontTable("head"))
    {
    }
    bool isFor(const QRawFont& font) const
    {
        return font.pixelSize() == m_pixelSize && font.weight() == m_weight && font.style() == m_italic
            && font.hintingPreference() == m_hinting && font.familyName() == m_family && font.styleName() == m_style
            && font.fontTable("head") == m_header;
    }
    // The bounds of the glyph in `font`, a font this describes.
    QRectF of(const QRawFont& font, quint32 glyph)
    {
        const auto found = m_known.constFind(glyph);
        if (found != m_known.constEnd())
            return *found;
        QRectF bounds = font.pathForGlyph(glyph).boundingRect();
        if (bounds.isEmpty())
            bounds = font.boundingRect(glyph);
        m_known.insert(glyph, bounds);
        return bounds;
    }

private:
    QString m_family;
    QString m_style;
    double m_pixelSize;
    int m_weight;
    QFont::Style m_italic;
    QFont::HintingPreference m_hinting;
    QByteArray m_header;
    QHash<quint32, QRectF> m_known;
};

GlyphBounds& glyphBoundsOf(const QRawFont& font)
{
    static thread_local std::vector<std::unique_ptr<GlyphBounds>> fonts;
    for (const auto& known : fonts)
        if (known->isFor(font))
            return *known;
    fonts.push_back(std::make_unique<GlyphBounds>(font));
    return *fonts.back();
}

// The bounds of the glyphs' outlines of a line set in the font from `left`
// on the base line at `baseline` (fallback fonts included), and of its
// underline when the font is underlined: the band under the line's advance
// where any of its fonts puts the underline, rounded down to the next whole
// point as the painter does.
QRectF glyphInk(const QString& text, const FontSpec& spec, double left, double baseline)
{
    QTextLayout layout(text, QFont(qtFont(spec), &device72()), &device72());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1.0e7);
    layout.endLayout();
    QRectF ink;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        GlyphBounds& bounds = glyphBoundsOf(font);
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            ink |= bounds.of(font, glyphs[i]).translated(positions[i]);
        if (spec.underline && !positions.isEmpty()) {
            const double thickness = std::max(font.lineThickness(), 0.5);
            const double top = line.ascent() + font.underlinePosition() - thickness / 2;
            const double bottom = line.ascent() + std::ceil(font.underlinePosition()) + 0.5 + thickness / 2;
            ink |= QRectF(QPointF(0, top), QPointF(line.naturalTextWidth(), bottom));
        }
    }
    return ink.translated(left, baseline - line.ascent());
}

void checkText(PageWalk& walk, const TextItem& item, const Chain& chain, double dx, double dy)
{
    const std::size_t id = walk.items++;
    const ResolvedStyle drawn = resolveStyleChain(chain);
    const FontSpec drawnFont { drawn.font, drawn.size, drawn.bold, drawn.italic, drawn.underline };
    const FontSpec measured = item.MeasureFont();
    if (measured.family != drawnFont.family || measured.size != drawnFont.size || measured.bold != drawnFont.bold
        || measured.italic != drawnFont.italic) {
        // Its lines are placed for the one font and drawn in the other.
        walk.fault(
            item.Text, QStringLiteral("measured in %1 but drawn in %2").arg(fontText(measured), fontText(drawnFont)));
        return;
    }
    const auto [ascent, descent] = verticalMetrics(drawnFont);
    const Rect box = item.Bounds();
    const double boxLeft = box.Left + dx;
    const double boxRight = box.Right() + dx;
    const double boxBottom = box.Bottom() + dy;
    const PageFrame& f = walk.frame;
    for (const TextLine& line : item.Lines(drawn.align)) {
        if (line.text.trimmed().isEmpty())
            continue;
        // The line's box: its advance across, the font's ascent and descent about its base line.
        const struct
        {
            double left, right, top, bottom;
        } ink {
            line.extent.Left + dx, line.extent.Right() + dx, line.baseline + dy - ascent, line.baseline + dy + descent
        };
        if (ink.left < boxLeft - Tolerance || ink.right > boxRight + Tolerance)
            walk.fault(line.text,
                QStringLiteral("runs out of its box: x %1 to %2 in a box from %3 to %4")
                    .arg(number(ink.left), number(ink.right), number(boxLeft), number(boxRight)));
        if (line.extent.Top + dy > boxBottom - Tolerance)
            walk.fault(line.text,
                QStringLiteral("stands below its box: line at y %1, box ends at %2")
                    .arg(number(line.extent.Top + dy), number(boxBottom)));
        if (ink.left < f.left - Tolerance || ink.right > f.right + Tolerance)
            walk.fault(line.text,
                QStringLiteral("leaves the side margins: x %1 to %2").arg(number(ink.left), number(ink.right)));
        if (ink.top < f.top - Tolerance)
            walk.fault(line.text, QStringLiteral("stands above the top margin: y %1").arg(number(ink.top)));
        if (ink.top < f.bandTop - Tolerance) {
            if (ink.bottom > f.bandTop + Tolerance)
                walk.fault(line.text,
                    QStringLiteral("reaches into the footer band: y %1 to %2")
                        .arg(number(ink.top), number(ink.bottom)));
        } else if (ink.bottom > f.bandBottom + Tolerance) {
            walk.fault(line.text,
                QStringLiteral("runs below the footer band: y %1 to %2").arg(number(ink.top), number(ink.bottom)));
        }
        walk.lines.push_back({ id,
            line.text,
            drawnFont,
            line.baseline + dy,
            QRectF(QPointF(ink.left, ink.top), QPointF(ink.right, ink.bottom)),
            std::nullopt });
    }
}

void walkItems(PageWalk& walk, const std::vector<ItemPtr>& items, const Chain& outer, double dx, double dy)
{
    for (const ItemPtr& item : items) {
        Chain chain { item->Style.get() };
        chain.insert(chain.end(), outer.begin(), outer.end());
        if (item->Kind() == ItemKind::Group) {
            const auto& group = static_cast<const GroupItem&>(*item);
            walkItems(walk, group.Items(), chain, dx + group.Left, dy + group.Top);
        } else if (item->Kind() == ItemKind::Text) {
            checkText(walk, static_cast<const TextItem&>(*item), chain, dx, dy);
        } else if (item->Kind() == ItemKind::Image) {
            const Rect box = item->Bounds();
            const PageFrame& f = walk.frame;
            const bool backdrop = box.Width >= (f.right - f.left) / 2 && box.Height >= (f.bandBottom - f.top) / 2;
            walk.marks.push_back({ walk.items++,
                QRectF(box.Left + dx, box.Top + dy, box.Width, box.Height),
                QStringLiteral("a picture at %1, %2").arg(number(box.Left + dx), number(box.Top + dy)),
                backdrop });
        } else if (item->Kind() == ItemKind::Line) {
            // A rule takes its pen's width about the line between its ends.
            const auto& rule = static_cast<const LineItem&>(*item);
            const double pen = resolveStyleChain(chain).lineWidth;
            if (pen <= 0)
                continue;
            const QRectF ends = QRectF(QPointF(rule.X1 + dx, rule.Y1 + dy), QPointF(rule.X2 + dx, rule.Y2 + dy))
                                    .normalized()
                                    .adjusted(0, -pen / 2, 0, pen / 2);
            if (rule.X1 == rule.X2 || rule.Y1 == rule.Y2)
                walk.marks.push_back(
                    { walk.items++, ends, QStringLiteral("a rule at y %1").arg(number(ends.center().y())) });
        }
    }
}

bool allowedPair(const InkLine& a, const InkLine& b, const std::vector<AllowedOverlap>& allowed)
{
    for (const AllowedOverlap& pair : allowed) {
        if ((a.text.startsWith(pair.first) && b.text.startsWith(pair.second))
            || (a.text.startsWith(pair.second) && b.text.startsWith(pair.first)))
            return true;
    }
    return false;
}

const QRectF& inkOf(const InkLine& line)
{
    if (!line.glyphs)
        line.glyphs = glyphInk(line.text, line.font, line.box.left(), line.baseline);
    return *line.glyphs;
}

void checkOverlaps(PageWalk& walk, const std::vector<AllowedOverlap>& allowed)
{
    std::vector<InkLine>& lines = walk.lines;
    std::sort(lines.begin(), lines.end(), [](const InkLine& a, const InkLine& b) { return a.box.top() < b.box.top(); });
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const InkLine& a = lines[i];
        // Glyphs may reach a little past their line's box (marks, fallback fonts).
        const QRectF near = a.box.adjusted(-GlyphReach, -GlyphReach, GlyphReach, GlyphReach);
        for (std::size_t j = i + 1; j < lines.size() && lines[j].box.top() < near.bottom(); ++j) {
            // The lines of one text are compared too: a line taller than
            // its neighbours' spacing runs into them.
            const InkLine& b = lines[j];
            if (!near.intersects(b.box))
                continue;
            const QRectF& first = inkOf(a);
            const QRectF& second = inkOf(b);
            const double wide = std::min(first.right(), second.right()) - std::max(first.left(), second.left());
            const double high = std::min(first.bottom(), second.bottom()) - std::max(first.top(), second.top());
            if (wide > Tolerance && high > Tolerance && !allowedPair(a, b, allowed)) {
                QString other = b.text.left(40);
                walk.fault(
                    a.text, QStringLiteral("overlaps \"%1\" by %2 x %3 points").arg(other, number(wide), number(high)));
            }
        }
    }
}

// No text's ink shares room with a picture or crosses a rule; texts drawn
// on a page's backdrop picture stand on it by design.
void checkMarks(PageWalk& walk)
{
    for (const InkLine& line : walk.lines) {
        const QRectF near = line.box.adjusted(-GlyphReach, -GlyphReach, GlyphReach, GlyphReach);
        for (const Mark& mark : walk.marks) {
            if (!near.intersects(mark.box) || (mark.backdrop && mark.item < line.item))
                continue;
            const QRectF& ink = inkOf(line);
            const double wide = std::min(ink.right(), mark.box.right()) - std::max(ink.left(), mark.box.left());
            const double high = std::min(ink.bottom(), mark.box.bottom()) - std::max(ink.top(), mark.box.top());
            if (wide > Tolerance && high > Tolerance)
                walk.fault(line.text,
                    QStringLiteral("overlaps %1 by %2 x %3 points").arg(mark.what, number(wide), number(high)));
        }
    }
}

} // namespace

PageFrame pageFrame(double width, double height, double margin)
{
    return { margin, width - margin, margin, height - 48, height - 18 };
}

std::vector<LayoutFault> checkPageLayout(const Page& page,
    int index,
    const PageFrame& frame,
    const std::vector<AllowedOverlap>& allowed,
    const Document* document)
{
    PageWalk walk { index + 1, frame, {}, {}, {}, 0 };
    walkItems(walk, page.Items(), { page.Style.get(), document ? document->Style.get() : nullptr }, 0, 0);
    checkOverlaps(walk, allowed);
    checkMarks(walk);
    return walk.faults;
}

std::vector<LayoutFault> checkLayout(
    const Document& document, const PageFrame& frame, const std::vector<AllowedOverlap>& allowed)
{
    std::vector<LayoutFault> faults;
    for (int i = 0; i < document.PageCount(); ++i) {
        std::vector<LayoutFault> page = checkPageLayout(*document.Page(i), i, frame, allowed, &document);
        faults.insert(faults.end(), page.begin(), page.end());
    }
    return faults;
}

QString describeFaults(const std::vector<LayoutFault>& faults, int limit)
{
    QStringList lines;
    for (const LayoutFault& fault : faults) {
        if (lines.size() >= limit) {
            lines << QStringLiteral("... and %1 more").arg(static_cast<qsizetype>(faults.size()) - limit);
            break;
        }
        lines << QStringLiteral("page %1: \"%2\" %3").arg(fault.page).arg(fault.text, fault.problem);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace testing_support
