#include "platform/widgets/report/PrintRenderer.h"

#include "platform/Seams.h"
#include "platform/WholeFile.h"
#include "platform/report/Render.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace BKS_Shorts {

namespace {

// Where a printer that prints to a file writes instead. A printer writes the
// file it is given by name, in place, as it goes: a print stopped midway
// would leave the chosen file cut short and an earlier file of that name
// lost. On Linux the printer writes a file in memory that no folder holds,
// so a print that is killed leaves nothing behind; elsewhere, or without
// /proc, a temporary file.
class PrintSpool
{
public:
    PrintSpool()
    {
#ifdef __linux__
        m_memory = ::memfd_create("Ambervale print", MFD_CLOEXEC);
        if (m_memory >= 0) {
            m_path = QStringLiteral("/proc/self/fd/%1").arg(m_memory);
            if (QFile::exists(m_path))
                return;
            ::close(m_memory);
            m_memory = -1;
        }
#endif
        m_file = std::make_unique<QTemporaryFile>(
            QDir(platform::folders().temporary()).filePath(QStringLiteral("Ambervale print XXXXXX")));
        m_path = m_file->open() ? m_file->fileName() : QString();
    }
    ~PrintSpool()
    {
#ifdef __linux__
        if (m_memory >= 0)
            ::close(m_memory);
#endif
    }
    PrintSpool(const PrintSpool&) = delete;
    PrintSpool& operator=(const PrintSpool&) = delete;

    // The name the printer is given; empty when there is no spool.
    QString path() const
    {
        return m_path;
    }

    // What the printer wrote.
    std::optional<QByteArray> contents() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return bytes;
    }

private:
    int m_memory = -1;
    std::unique_ptr<QTemporaryFile> m_file;
    QString m_path;
};

// Gives the printer back the file name it came with, however the print ends.
class OutputRedirect
{
public:
    OutputRedirect(QPrinter& printer, const QString& path)
        : m_printer(printer)
        , m_chosen(printer.outputFileName())
    {
        m_printer.setOutputFileName(path);
    }
    ~OutputRedirect() { m_printer.setOutputFileName(m_chosen); }
    OutputRedirect(const OutputRedirect&) = delete;
    OutputRedirect& operator=(const OutputRedirect&) = delete;

private:
    QPrinter& m_printer;
    QString m_chosen;
};

bool printPages(QPrinter& printer, const Document& document, const PageRange& range)
{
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
    return painter.end();
}

// Prints into the spool, then puts the whole file in place of the chosen one
// as a save does; the chosen file is untouched unless the print is complete.
// `refusedWith` gets the system's error number when the file could not be
// put in place.
bool printToFile(QPrinter& printer, const std::function<bool(QPrinter&)>& paint, int* refusedWith)
{
    const QString chosen = printer.outputFileName();
    const PrintSpool spool;
    if (spool.path().isEmpty())
        return false;
    std::optional<QByteArray> printed;
    {
        const OutputRedirect redirect(printer, spool.path());
        if (paint(printer))
            printed = spool.contents();
    }
    if (!printed)
        return false;
    // A document printed to a PDF file gets the text layer a saved PDF has:
    // the printer's engine maps glyphs to characters the same way.
    const QByteArray bytes = printer.outputFormat() == QPrinter::PdfFormat ? finishedPdf(*printed) : *printed;
    const int refused = platform::writeWholeFile(chosen, bytes);
    if (refusedWith)
        *refusedWith = refused;
    return refused == 0;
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

bool printSafely(QPrinter& printer, const QString& title, const std::function<bool(QPrinter&)>& paint, int* refusedWith)
{
    if (refusedWith)
        *refusedWith = 0;
    // Named as a saved PDF is (and so is a printer's job).
    printer.setDocName(title);
    printer.setCreator(pdfCreator());
    if (!printer.outputFileName().isEmpty())
        return printToFile(printer, paint, refusedWith);
    return paint(printer);
}

bool printDocument(QPrinter& printer, const Document& document, const PageRange& range, int* refusedWith)
{
    // Page coordinates are measured from the edge of the sheet.
    printer.setFullPage(true);
    return printSafely(
        printer,
        pdfTitle(document),
        [&](QPrinter& target) { return printPages(target, document, range); },
        refusedWith);
}

} // namespace BKS_Shorts
