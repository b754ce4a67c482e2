#pragma once

#include "platform/report/Document.h"

#include <QImage>

#include <memory>

class QBuffer;
class QIODevice;
class QPainter;
class QPdfWriter;

namespace BKS_Shorts {

// How page points land on an output: a point x of the page lands at
// ViewLeft + x * Scale (y likewise with ViewTop). ViewWidth and ViewHeight
// give the output's size where a renderer needs it.
struct View
{
    double ViewLeft = 0;
    double ViewTop = 0;
    double ViewWidth = 0;
    double ViewHeight = 0;
    double Scale = 1;
};

class Renderer
{
public:
    virtual ~Renderer() = default;
    // Before page `index` of a document's rendering; a renderer that writes
    // several pages starts the page's output here.
    virtual void startPage(const Page& page, int index);
    // Draws the page's items; attributes that the items, groups and the page
    // leave absent come from the document's style when one is given.
    virtual void renderPage(const Page& page, const Document* document, const View& view) = 0;
};

// Draws the page through a painter (a preview picture, a printer's sheet).
void drawPage(QPainter& painter, const Page& page, const Document* document, const View& view);

// Draws onto a graphics context; the caller starts and ends its pages.
class GraphicsRenderer : public Renderer
{
public:
    explicit GraphicsRenderer(QPainter& painter)
        : m_painter(painter)
    {
    }
    void renderPage(const Page& page, const Document* document, const View& view) override;

private:
    QPainter& m_painter;
};

// A picture of the page at `scale` pixels per point (times the device pixel
// ratio), white behind the items.
QImage renderPageImage(const Page& page, const Document* document, double scale, double devicePixelRatio = 1);

// What every PDF the program writes names as its creator.
QString pdfCreator();

// The title a PDF of the document takes: `title`, or else the document's own.
QString pdfTitle(const Document& document, const QString& title = QString());

// The PDF Qt's engine wrote with its text layer corrected (PdfTextLayer.h);
// the file as written, the reason logged, when it cannot be corrected.
QByteArray finishedPdf(const QByteArray& written);

// Writes a PDF into a device: one PDF page per document page, of the page's
// size in points, at 72 dots per inch, fonts embedded, its text layer giving
// the characters written (see PdfTextLayer.h). The file is made in memory and
// reaches the device whole when it is finished.
class PdfRenderer : public Renderer
{
public:
    // The device must be open for writing and outlive the renderer.
    explicit PdfRenderer(QIODevice& device, const QString& title = QString());
    ~PdfRenderer() override;
    void startPage(const Page& page, int index) override;
    void renderPage(const Page& page, const Document* document, const View& view) override;
    // Ends the file and writes it to the device; false when it could not be written.
    bool finish();

private:
    QIODevice& m_device;
    std::unique_ptr<QBuffer> m_pdf;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    bool m_started = false;
    bool m_failed = false;
};

// The whole document as a PDF into the device, titled `title` or else the
// document's own title, with the program as its creator; false when nothing
// sound was written (a document without pages writes nothing).
bool writePdf(const Document& document, QIODevice& device, const QString& title = QString());

} // namespace BKS_Shorts
