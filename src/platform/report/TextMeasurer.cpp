#include "platform/report/TextMeasurer.h"

#include "platform/grid/GridTypes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <mutex>
#include <optional>
#include <unordered_map>

namespace BKS_Shorts {

namespace {

// 72 dots per inch in dots per metre.
constexpr int DotsPerMeter72 = 2835;
// The line width given to text that does not wrap: wider than any page.
constexpr double UnwrappedWidth = 1.0e7;

// A 72-dpi paint device for measuring, one per thread (paint devices are not shared between threads).
const QImage& device72()
{
    thread_local const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(DotsPerMeter72);
        image.setDotsPerMeterY(DotsPerMeter72);
        return image;
    }();
    return device;
}

// The paragraphs of a text: their first characters and lengths, split at CR LF, CR and LF.
struct Paragraph
{
    qsizetype start;
    qsizetype length;
};

std::vector<Paragraph> paragraphs(const QString& text)
{
    std::vector<Paragraph> result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        result.push_back({ start, i - start });
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    result.push_back({ start, text.size() - start });
    return result;
}

bool hasRightToLeft(const QString& text)
{
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirR || direction == QChar::DirAL)
            return true;
    }
    return false;
}

// The natural width of a single unwrapped line of text.
double lineWidth(const QString& text, const QFont& font, const QTextOption& wrapped)
{
    QTextLayout layout(text, font, &device72());
    QTextOption option = wrapped;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(UnwrappedWidth);
    layout.endLayout();
    return line.naturalTextWidth();
}

// A paragraph as Qt lays it out: its lines, their characters counted from
// the paragraph's start. A paragraph is laid out on its own, whatever text
// holds it, so its lines are the same in every text.
struct ParagraphLine
{
    qsizetype start;
    qsizetype length;
    double height;
    double ascent;
    double width;
};

std::vector<ParagraphLine> layoutParagraph(const QString& part, const QFont& font, double width, bool wrap)
{
    QTextLayout textLayout(part, font, &device72());
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    textLayout.setTextOption(option);
    textLayout.beginLayout();
    std::vector<ParagraphLine> lines;
    for (QTextLine line = textLayout.createLine(); line.isValid(); line = textLayout.createLine()) {
        line.setLineWidth(width);
        // The exact height: QTextLine::height rounds up to whole units.
        const double height = line.ascent() + line.descent() + line.leading();
        double natural = line.naturalTextWidth();
        // A blank that ends a right-to-left run at a wrapped line's end
        // is counted in the natural width; the line is drawn without it.
        const QString characters = part.mid(line.textStart(), line.textLength());
        if (wrap && !characters.isEmpty() && characters.back().isSpace() && hasRightToLeft(characters)) {
            QString drawn = characters;
            while (!drawn.isEmpty() && drawn.back().isSpace())
                drawn.chop(1);
            natural = lineWidth(drawn, font, option);
        }
        lines.push_back({ line.textStart(), line.textLength(), height, line.ascent(), natural });
    }
    textLayout.endLayout();
    return lines;
}

// The paragraphs laid out so far, by their characters, font, line width and
// wrapping: a report sets the same headings, labels and disclaimers on page
// after page and report after report, and shaping them is most of the cost of
// laying them out. Reports are built on their own threads and drawn on the UI
// thread, so the table is locked. It holds a bounded count of paragraphs in
// a bounded number of bytes, and starts afresh when either bound is reached.
class ParagraphCache
{
public:
    static constexpr std::size_t MaxParagraphs = 8192;
    static constexpr qsizetype MaxBytes = 4 << 20;

    struct Key
    {
        QString text;
        FontSpec font;
        // The faces Qt puts in the font's place where its family is missing:
        // the program adds them while it runs.
        QStringList substitutes;
        double width; // the line width the paragraph was set to
        bool wrap;
        bool operator==(const Key&) const = default;
    };

    bool find(const Key& key, std::vector<ParagraphLine>& lines) const
    {
        std::lock_guard lock(m_lock);
        const auto found = m_paragraphs.find(key);
        if (found == m_paragraphs.end())
            return false;
        lines = found->second;
        return true;
    }

    void insert(Key key, const std::vector<ParagraphLine>& lines)
    {
        // What an entry takes: its characters, its lines and the table's own share.
        const qsizetype bytes = qsizetype(sizeof(char16_t)) * (key.text.size() + key.font.family.size())
            + qsizetype(sizeof(ParagraphLine)) * qsizetype(lines.size()) + 128;
        if (bytes > MaxBytes)
            return;
        std::lock_guard lock(m_lock);
        if (m_paragraphs.size() >= MaxParagraphs || m_bytes + bytes > MaxBytes) {
            m_paragraphs.clear();
            m_bytes = 0;
        }
        if (m_paragraphs.emplace(std::move(key), lines).second)
            m_bytes += bytes;
    }

private:
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const
        {
            return qHashMulti(0,
                key.text,
                key.font.family,
                key.font.size,
                key.font.bold,
                key.font.italic,
                key.font.underline,
                key.substitutes,
                key.width,
                key.wrap);
        }
    };

    mutable std::mutex m_lock;
    std::unordered_map<Key, std::vector<ParagraphLine>, KeyHash> m_paragraphs;
    qsizetype m_bytes = 0;
};

class QtMeasurer : public Measurer
{
public:
    LaidText layout(const QString& text, const FontSpec& spec, double width, bool wrap) const override
    {
        // Made only when a paragraph is not in the cache.
        std::optional<QFont> font;
        const double setWidth = wrap ? std::max(0.0, width) : UnwrappedWidth;
        const QStringList substitutes = QFont::substitutes(piDogDataView::installedFontFamily(spec.family));
        LaidText result;
        double y = 0;
        std::vector<ParagraphLine> lines;
        for (const Paragraph& p : paragraphs(text)) {
            // An empty paragraph is laid out too: it is one line high.
            ParagraphCache::Key key { text.mid(p.start, p.length), spec, substitutes, setWidth, wrap };
            if (!m_paragraphs.find(key, lines)) {
                if (!font)
                    font.emplace(qtFont(spec), &device72());
                lines = layoutParagraph(key.text, *font, setWidth, wrap);
                m_paragraphs.insert(std::move(key), lines);
            }
            for (const ParagraphLine& line : lines) {
                result.lines.push_back({ p.start + line.start, line.length, y, line.height, line.ascent, line.width });
                y += line.height;
            }
            if (!lines.empty())
                result.lines.back().endsParagraph = true;
        }
        // A line's characters exclude the break that ends it.
        for (LaidLine& line : result.lines) {
            while (line.length > 0) {
                const QChar last = text.at(line.start + line.length - 1);
                if (last != QLatin1Char('\n') && last != QLatin1Char('\r') && last != QChar::LineSeparator)
                    break;
                --line.length;
            }
        }
        result.height = y;
        return result;
    }

    double textWidth(const QString& text, const FontSpec& spec) const override
    {
        const QFont font(qtFont(spec), &device72());
        return QFontMetricsF(font, &device72()).horizontalAdvance(text);
    }

private:
    // Kept across calls, which are const to their callers.
    mutable ParagraphCache m_paragraphs;
};

std::mutex g_lock;
std::shared_ptr<const Measurer>& installed()
{
    static std::shared_ptr<const Measurer> current = std::make_shared<QtMeasurer>();
    return current;
}

} // namespace

QFont qtFont(const FontSpec& spec)
{
    QFont font(piDogDataView::installedFontFamily(spec.family));
    font.setPointSizeF(spec.size > 0 ? spec.size : 0.01);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString oneLineText(const QString& text, const FontSpec& font, double width, const Measurer& measurer)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar lineBreak :
        { QChar(u'\r'), QChar(u'\n'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator) })
        line.replace(lineBreak, QLatin1Char(' '));
    // The width the laid-out line takes, as it is drawn.
    const auto widthOf = [&](const QString& part) { return measurer.layout(part, font, 0, false).lines.front().width; };
    if (widthOf(line) <= width)
        return line;

    // The longest start, cut between grapheme clusters, that fits with the ellipsis.
    const QString ellipsis(QChar(0x2026));
    std::vector<qsizetype> cuts;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype at = clusters.toNextBoundary(); at > 0 && at < line.size(); at = clusters.toNextBoundary())
        cuts.push_back(at);
    const auto shortened = [&](std::size_t cut) {
        QString part = line.left(cuts[cut]);
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        return part + ellipsis;
    };
    std::size_t low = 0;
    std::size_t high = cuts.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (widthOf(shortened(middle)) <= width)
            low = middle + 1;
        else
            high = middle;
    }
    if (low > 0)
        return shortened(low - 1);
    return widthOf(ellipsis) <= width ? ellipsis : QString();
}

std::shared_ptr<const Measurer> measurer()
{
    std::lock_guard lock(g_lock);
    return installed();
}

void setMeasurer(std::shared_ptr<const Measurer> measurer)
{
    std::lock_guard lock(g_lock);
    installed() = measurer ? std::move(measurer) : std::make_shared<QtMeasurer>();
}

} // namespace BKS_Shorts
