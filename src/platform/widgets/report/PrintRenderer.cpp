#include "platform/widgets/report/PrintRenderer.h"

#include "platform/report/PdfTextLayer.h"
#include "platform/report/Render.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace BKS_Shorts {

namespace {

// A document printed to a PDF file gets the text layer a saved PDF has: the
// printer's engine maps glyphs to characters the same way.
bool correctPrintedPdf(const QString& path)
{
    QFile printed(path);
    if (!printed.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = printed.readAll();
    printed.close();
    const QByteArray corrected = correctedPdfTextLayer(bytes);
    if (corrected == bytes)
        return true;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(corrected) == corrected.size() && file.commit();
}

} // namespace

PageRange printRange(int firstPage, int lastPage, int pageCount)
{
    if (firstPage <= 0 && lastPage <= 0)
        return { 0, pageCount - 1 };
    const int first = std::max(firstPage, 1) - 1;
    const int last = (lastPage <= 0 ? pageCount : std::min(lastPage, pageCount)) - 1;
    return { first, last };
}

double printScale(const QSizeF& sheet, const QSizeF& page)
{
    if (page.width() <= 0 || page.height() <= 0)
        return 1.0;
    return std::min(sheet.width() / page.width(), sheet.height() / page.height());
}

bool printDocument(QPrinter& printer, const Document& document, const PageRange& range)
{
    // Page coordinates are measured from the edge of the sheet.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSizeF sheet = printer.paperRect(QPrinter::DevicePixel).size();
    GraphicsRenderer renderer(painter);
    for (int i = range.first; i <= range.last; ++i) {
        const PagePtr page = document.Page(i);
        View view;
        view.ViewWidth = sheet.width();
        view.ViewHeight = sheet.height();
        view.Scale = printScale(sheet, QSizeF(page->Width(), page->Height()));
        page->Render(renderer, view);
        if (i < range.last)
            printer.newPage();
    }
    if (!painter.end())
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return correctPrintedPdf(printer.outputFileName());
    return true;
}

} // namespace BKS_Shorts
