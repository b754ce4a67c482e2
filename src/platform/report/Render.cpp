#include "platform/report/Render.h"

#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "platform/report/PdfTextLayer.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QHash>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QSizeF>
#include <QTextLayout>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <vector>

namespace BKS_Shorts {

namespace {

using Chain = std::vector<const StyleSet*>;

Chain withItem(const Item& item, const Chain& outer)
{
    Chain chain;
    chain.reserve(outer.size() + 1);
    chain.push_back(item.Style.get());
    chain.insert(chain.end(), outer.begin(), outer.end());
    return chain;
}

bool chainSets(const Chain& chain, bool (*isSet)(const StyleSet&))
{
    for (const StyleSet* set : chain)
        if (set && isSet(*set))
            return true;
    return false;
}

// A font of `size` page points on the painter's device, whatever its resolution.
QFont drawingFont(const QPainter& painter, const ResolvedStyle& style)
{
    QFont font = qtFont({ style.font, style.size, style.bold, style.italic, style.underline });
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    font.setPointSizeF(std::max(0.01, style.size) * 72.0 / (dpi > 0 ? dpi : 72));
    return font;
}

// Whether a face's glyphs are pictures rather than outlines: it keeps colour
// bitmaps (a colour emoji font). Those tables run to megabytes, so the answer
// is kept per face; reports are drawn on their own thread.
bool hasPictureGlyphs(const QRawFont& font)
{
    thread_local QHash<QString, bool> pictureFonts;
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName();
    const auto known = pictureFonts.constFind(key);
    if (known != pictureFonts.constEnd())
        return *known;
    const bool pictures = !font.fontTable("CBDT").isEmpty() || !font.fontTable("sbix").isEmpty();
    pictureFonts.insert(key, pictures);
    return pictures;
}

bool hasPictureGlyph(const QGlyphRun& run)
{
    return !run.glyphIndexes().isEmpty() && hasPictureGlyphs(run.rawFont());
}

// Whether every run of a line of the text would be set in the font's own face
// and that face draws outlines, told without laying the line out: Qt sets a
// character in the font's own face wherever the face has it, and a fallback
// face stands in only for what it lacks, so printable ASCII that the face has
// all stands in it. Most of a report's lines are such text, and laying a line
// out to look at its runs cost as much as drawing it. What a font's face has
// is kept per font and resolution; reports are drawn on their own thread.
bool setInOwnOutlineFace(const QString& text, const QFont& font, const QPaintDevice* device)
{
    constexpr char16_t First = 0x20;
    constexpr char16_t Last = 0x7E;
    for (const QChar c : text)
        if (c.unicode() < First || c.unicode() > Last)
            return false;
    struct Face
    {
        bool outlines = false;
        std::bitset<Last - First + 1> has;
    };
    thread_local QHash<QString, Face> faces;
    const int dpi = device ? device->logicalDpiY() : 0;
    const QString key = font.key() + QLatin1Char('\n') + font.families().join(QLatin1Char(',')) + QLatin1Char('\n')
        + QString::number(int(font.hintingPreference())) + QLatin1Char('\n') + QString::number(dpi);
    auto known = faces.constFind(key);
    if (known == faces.constEnd()) {
        // A bound no report's handful of fonts comes near.
        if (faces.size() >= 256)
            faces.clear();
        const QRawFont face = QRawFont::fromFont(device ? QFont(font, device) : font);
        Face entry;
        entry.outlines = face.isValid() && !hasPictureGlyphs(face);
        for (char16_t c = First; entry.outlines && c <= Last; ++c)
            entry.has[c - First] = face.supportsCharacter(QChar(c));
        known = faces.insert(key, entry);
    }
    if (!known->outlines)
        return false;
    for (const QChar c : text)
        if (!known->has[c.unicode() - First])
            return false;
    return true;
}

// Draws one line of text with its baseline at `at`. A PDF or a printer takes
// text as outlines, and a glyph its font has only as a picture (a colour
// emoji in a client's name) would come out blank: on such an output the runs
// holding one are drawn as pictures, at a resolution that prints sharp.
void drawLineText(QPainter& painter, const QPointF& at, const QString& text)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() == QPaintEngine::Raster
        || setInOwnOutlineFace(text, painter.font(), painter.device())) {
        painter.drawText(at, text);
        return;
    }
    QTextLayout layout(text, painter.font(), painter.device());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!line.isValid() || std::none_of(runs.begin(), runs.end(), hasPictureGlyph)) {
        painter.drawText(at, text);
        return;
    }
    // The layout's runs stand on the line's baseline at y = ascent.
    const QPointF origin = at - QPointF(0, line.ascent());
    constexpr double PixelsPerUnit = 8;
    for (const QGlyphRun& run : runs) {
        if (!hasPictureGlyph(run)) {
            painter.drawGlyphRun(origin, run);
            continue;
        }
        // The run's advances across the line's height: a picture glyph has no outline to bound it.
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
        double left = positions.first().x();
        double right = left;
        for (qsizetype i = 0; i < positions.size() && i < advances.size(); ++i) {
            left = std::min(left, positions[i].x());
            right = std::max(right, positions[i].x() + advances[i].x());
        }
        const QRectF box(left, line.y(), right - left, line.height());
        const QSize pixels(static_cast<int>(std::ceil(box.width() * PixelsPerUnit)),
            static_cast<int>(std::ceil(box.height() * PixelsPerUnit)));
        if (pixels.isEmpty())
            continue;
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            continue;
        picture.fill(Qt::transparent);
        // The glyphs at the picture's size, drawn untransformed: a scaled
        // painter would draw a colour glyph as a grey mask.
        QGlyphRun large = run;
        QRawFont font = run.rawFont();
        font.setPixelSize(font.pixelSize() * PixelsPerUnit);
        large.setRawFont(font);
        QList<QPointF> placed = run.positions();
        for (QPointF& point : placed)
            point = (point - box.topLeft()) * PixelsPerUnit;
        large.setPositions(placed);
        QPainter p(&picture);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        p.setPen(painter.pen());
        p.drawGlyphRun(QPointF(0, 0), large);
        p.end();
        painter.drawImage(QRectF(origin + box.topLeft(), box.size()), picture);
    }
}

void drawJustified(QPainter& painter, const TextItem& item, const TextLine& line)
{
    const std::shared_ptr<const Measurer> m = measurer();
    const FontSpec font = item.MeasureFont();
    const QStringList words = line.text.split(QLatin1Char(' '));
    const double natural = m->textWidth(line.text, font);
    const qsizetype gaps = words.size() - 1;
    const double extra = gaps > 0 ? (line.extent.Width - natural) / static_cast<double>(gaps) : 0;
    qsizetype at = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const double x = line.extent.Left + m->textWidth(line.text.left(at), font) + extra * static_cast<double>(i);
        if (!words[i].isEmpty())
            drawLineText(painter, QPointF(x, line.baseline), words[i]);
        at += words[i].size() + 1;
    }
}

void drawText(QPainter& painter, const TextItem& item, const Chain& chain)
{
    const ResolvedStyle style = resolveStyleChain(chain);
    if (style.fill) {
        const Rect box = item.Bounds();
        painter.fillRect(QRectF(box.Left, box.Top, box.Width, box.Height), *style.fill);
    }
    painter.setFont(drawingFont(painter, style));
    painter.setPen(style.textColor);
    for (const TextLine& line : item.Lines(style.align)) {
        if (line.text.isEmpty())
            continue;
        if (line.justified)
            drawJustified(painter, item, line);
        else
            drawLineText(painter, QPointF(line.extent.Left, line.baseline), line.text);
    }
}

void drawItem(QPainter& painter, const Item& item, const Chain& outer);

void drawGroup(QPainter& painter, const GroupItem& group, const Chain& outer)
{
    const Chain chain = withItem(group, outer);
    painter.save();
    painter.translate(group.Left, group.Top);
    for (const ItemPtr& child : group.Items())
        drawItem(painter, *child, chain);
    painter.restore();
}

void drawItem(QPainter& painter, const Item& item, const Chain& outer)
{
    const Chain chain = withItem(item, outer);
    switch (item.Kind()) {
    case ItemKind::Text:
        drawText(painter, static_cast<const TextItem&>(item), chain);
        break;
    case ItemKind::Image: {
        const auto& image = static_cast<const ImageItem&>(item);
        if (!image.Picture.isNull() && image.Width > 0 && image.Height > 0)
            painter.drawImage(QRectF(image.Left, image.Top, image.Width, image.Height), image.Picture);
        break;
    }
    case ItemKind::Line: {
        const auto& line = static_cast<const LineItem&>(item);
        const ResolvedStyle style = resolveStyleChain(chain);
        if (style.lineWidth <= 0)
            break;
        painter.setPen(QPen(style.lineColor, style.lineWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(line.X1, line.Y1), QPointF(line.X2, line.Y2));
        break;
    }
    case ItemKind::Rect: {
        const auto& rect = static_cast<const RectItem&>(item);
        const ResolvedStyle style = resolveStyleChain(chain);
        const QRectF box(rect.Left, rect.Top, rect.Width, rect.Height);
        if (style.fill)
            painter.fillRect(box, *style.fill);
        // A rectangle is framed only where a style asks for lines.
        const bool framed
            = chainSets(chain, [](const StyleSet& s) { return s.LineWidth.isSet() || s.LineColor.isSet(); });
        if (framed && style.lineWidth > 0) {
            painter.setPen(QPen(style.lineColor, style.lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
        break;
    }
    case ItemKind::Group:
        drawGroup(painter, static_cast<const GroupItem&>(item), outer);
        break;
    }
}

} // namespace

void Renderer::startPage(const Page&, int) { }

void drawPage(QPainter& painter, const Page& page, const Document* document, const View& view)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(view.ViewLeft, view.ViewTop);
    painter.scale(view.Scale, view.Scale);
    const Chain outer { page.Style.get(), document ? document->Style.get() : nullptr };
    for (const ItemPtr& item : page.Items())
        drawItem(painter, *item, outer);
    painter.restore();
}

void GraphicsRenderer::renderPage(const Page& page, const Document* document, const View& view)
{
    drawPage(m_painter, page, document, view);
}

QImage renderPageImage(const Page& page, const Document* document, double scale, double devicePixelRatio)
{
    // 72 dots per inch, so a font of n points is n units of the page.
    constexpr int DotsPerMeter72 = 2835;
    const double pixels = scale * devicePixelRatio;
    const int width = std::max(1, static_cast<int>(std::ceil(page.Width() * pixels)));
    const int height = std::max(1, static_cast<int>(std::ceil(page.Height() * pixels)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDotsPerMeterX(DotsPerMeter72);
    image.setDotsPerMeterY(DotsPerMeter72);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    View view;
    view.Scale = scale;
    drawPage(painter, page, document, view);
    return image;
}

// --- PDF

QString pdfCreator()
{
    return QStringLiteral("Ambervale");
}

QString pdfTitle(const Document& document, const QString& title)
{
    return title.isEmpty() ? document.Title : title;
}

QByteArray finishedPdf(const QByteArray& written)
{
    QString problem;
    QByteArray pdf = correctedPdfTextLayer(written, &problem);
    // The file stands as Qt wrote it: only copying and searching CJK text suffer.
    if (!problem.isEmpty())
        platform::log(QStringLiteral("The PDF's text layer was left as written: %1").arg(problem));
    return pdf;
}

PdfRenderer::PdfRenderer(QIODevice& device, const QString& title)
    : m_device(device)
    , m_pdf(std::make_unique<QBuffer>())
{
    // The text layer is corrected in the finished file, so Qt's engine writes into memory.
    m_pdf->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_pdf.get());
    m_writer->setResolution(72);
    m_writer->setCreator(pdfCreator());
    if (!title.isEmpty())
        m_writer->setTitle(title);
}

PdfRenderer::~PdfRenderer()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PdfRenderer::startPage(const Page& page, int)
{
    if (!(page.Width() > 0) || !(page.Height() > 0)) {
        m_failed = true;
        throw IOException(QStringLiteral("A page without area cannot be written to a PDF file."));
    }
    const QPageSize size(QSizeF(page.Width(), page.Height()), QPageSize::Point, QString(), QPageSize::ExactMatch);
    const QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    if (!m_started) {
        m_writer->setPageLayout(layout);
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_failed = true;
            throw IOException(QStringLiteral("The PDF file could not be started."));
        }
        m_started = true;
        return;
    }
    m_writer->setPageLayout(layout);
    if (!m_writer->newPage()) {
        m_failed = true;
        throw IOException(QStringLiteral("A page of the PDF file could not be started."));
    }
}

void PdfRenderer::renderPage(const Page& page, const Document* document, const View& view)
{
    if (!m_started)
        startPage(page, 0);
    drawPage(*m_painter, page, document, view);
}

bool PdfRenderer::finish()
{
    if (!m_started)
        return false;
    if (!m_painter->end() || m_failed)
        return false;
    const QByteArray pdf = finishedPdf(m_pdf->data());
    return m_device.write(pdf) == pdf.size();
}

bool writePdf(const Document& document, QIODevice& device, const QString& title)
{
    if (document.PageCount() == 0)
        return false;
    PdfRenderer renderer(device, pdfTitle(document, title));
    document.Render(renderer, View());
    return renderer.finish();
}

} // namespace BKS_Shorts
