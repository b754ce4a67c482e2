#include "platform/report/TextMeasurer.h"

#include "platform/grid/GridTypes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <mutex>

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

class QtMeasurer : public Measurer
{
public:
    LaidText layout(const QString& text, const FontSpec& spec, double width, bool wrap) const override
    {
        const QFont font(qtFont(spec), &device72());
        LaidText result;
        double y = 0;
        for (const Paragraph& p : paragraphs(text)) {
            // An empty paragraph is laid out too: it is one line high.
            const QString part = text.mid(p.start, p.length);
            QTextLayout textLayout(part, font, &device72());
            QTextOption option;
            option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
            option.setUseDesignMetrics(true);
            textLayout.setTextOption(option);
            textLayout.beginLayout();
            const size_t first = result.lines.size();
            for (QTextLine line = textLayout.createLine(); line.isValid(); line = textLayout.createLine()) {
                line.setLineWidth(wrap ? std::max(0.0, width) : UnwrappedWidth);
                // The exact height: QTextLine::height rounds up to whole units.
                const double height = line.ascent() + line.descent() + line.leading();
                result.lines.push_back({ p.start + line.textStart(),
                    line.textLength(),
                    y,
                    height,
                    line.ascent(),
                    line.naturalTextWidth() });
                y += height;
            }
            textLayout.endLayout();
            if (result.lines.size() > first)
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
