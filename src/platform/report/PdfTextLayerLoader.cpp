// Loads the text layer's module on the first PDF corrected (PdfTextLayer.h).
#include "platform/report/PdfTextLayer.h"
#include "platform/report/PdfTextLayerModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <limits>
#include <memory>
#include <new>

namespace BKS_Shorts {

namespace {

struct Module
{
    QMutex mutex;
    QString path; // a test's module; empty: the one beside the program
    std::unique_ptr<QLibrary> library;
    AmbCorrectPdfTextLayer correct = nullptr;
};

Module& module()
{
    static Module loaded;
    return loaded;
}

// The module beside the program's own file, as the kernel names it: never
// one in the current folder or on a search path that the environment steers.
QString modulePathBesideProgram()
{
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(program).dir().filePath(QStringLiteral(AMB_PDF_TEXT_LAYER_MODULE));
}

// The module's function, loaded by the first call and kept loaded; null,
// with `problem` set, when the module cannot be loaded.
AmbCorrectPdfTextLayer correction(QString& problem)
{
    Module& m = module();
    QMutexLocker lock(&m.mutex);
    if (m.correct)
        return m.correct;
    const QString path = m.path.isEmpty() ? modulePathBesideProgram() : m.path;
    // QLibrary tries other names beside the one given when that is missing.
    if (!QFileInfo(path).isFile()) {
        problem = QStringLiteral("its module %1 is missing").arg(path);
        return nullptr;
    }
    auto library = std::make_unique<QLibrary>(path);
    // qpdf keeps state of its own for as long as the process runs.
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load()) {
        problem = QStringLiteral("its module could not be loaded: %1").arg(library->errorString());
        return nullptr;
    }
    const auto correct = reinterpret_cast<AmbCorrectPdfTextLayer>(library->resolve(AMB_CORRECT_PDF_TEXT_LAYER));
    if (!correct) {
        problem = QStringLiteral("its module %1 does not correct PDFs: %2").arg(path, library->errorString());
        return nullptr;
    }
    m.library = std::move(library);
    m.correct = correct;
    return correct;
}

// The caller's side of the module's buffer: the corrected file's QByteArray.
char* bufferOf(void* context, size_t size) noexcept
{
    if (size > size_t(std::numeric_limits<qsizetype>::max()))
        return nullptr;
    try {
        auto* out = static_cast<QByteArray*>(context);
        out->resize(qsizetype(size));
        return out->data();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

QByteArray correctedPdfTextLayer(const QByteArray& pdf, QString* problem)
{
    QString why;
    if (const AmbCorrectPdfTextLayer correct = correction(why)) {
        QByteArray corrected;
        char reason[1024];
        if (correct(pdf.constData(), size_t(pdf.size()), &bufferOf, &corrected, reason, sizeof reason) == 1)
            return corrected;
        why = QString::fromLocal8Bit(reason);
    }
    if (problem)
        *problem = why;
    return pdf;
}

void setPdfTextLayerModule(const QString& path)
{
    Module& m = module();
    QMutexLocker lock(&m.mutex);
    m.path = path;
    // A module loaded before stays loaded; the next call loads from the new path.
    m.correct = nullptr;
}

} // namespace BKS_Shorts
