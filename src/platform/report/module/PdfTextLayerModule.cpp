// The text layer's correction of a whole PDF, read and written by qpdf: a
// module of its own, loaded on the first PDF written (PdfTextLayerModule.h).
#include "platform/report/PdfTextLayerModule.h"
#include "platform/report/PdfTextLayer.h"

#include <QByteArray>
#include <QtGlobal>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

namespace BKS_Shorts {

namespace {

// Why a file is left exactly as it came.
class Unexpected : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The data of a Flate stream, refused beyond `limit` bytes: a few kilobytes
// can inflate to gigabytes.
QByteArray inflated(const Buffer& data, qsizetype limit)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        throw Unexpected("zlib could not be started");
    stream.next_in = const_cast<Bytef*>(data.getBuffer());
    stream.avail_in = static_cast<uInt>(data.getSize());
    if (stream.avail_in != data.getSize()) {
        inflateEnd(&stream);
        throw Unexpected("a character map is too large");
    }
    QByteArray out;
    char chunk[16384];
    int result = Z_OK;
    while (result == Z_OK && out.size() <= limit) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof(chunk) - stream.avail_out));
    }
    inflateEnd(&stream);
    if (out.size() > limit)
        throw Unexpected("the character maps inflate beyond their bound");
    if (result != Z_STREAM_END)
        throw Unexpected("a character map's compressed data is damaged");
    return out;
}

QByteArray deflated(const QByteArray& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()),
            &size,
            reinterpret_cast<const Bytef*>(data.constData()),
            static_cast<uLong>(data.size()),
            Z_BEST_COMPRESSION)
        != Z_OK)
        throw Unexpected("a character map could not be compressed");
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// The ToUnicode streams the file's fonts name, each once.
std::vector<QPDFObjectHandle> toUnicodeStreams(QPDF& file)
{
    std::vector<QPDFObjectHandle> streams;
    std::set<QPDFObjGen> seen;
    for (QPDFObjectHandle object : file.getAllObjects()) {
        QPDFObjectHandle dictionary = object.isStream() ? object.getDict() : object;
        if (!dictionary.isDictionary())
            continue;
        QPDFObjectHandle cmap = dictionary.getKey("/ToUnicode");
        if (cmap.isStream() && seen.insert(cmap.getObjGen()).second)
            streams.push_back(cmap);
    }
    return streams;
}

// What the file's character maps have taken so far. Both are bounded in
// total, not per map: a small file can name thousands of maps, each of which
// inflates to megabytes.
struct CMapBytes
{
    qsizetype read = 0;
    qsizetype corrected = 0;
};

// What reading a map counts at least against the bound on bytes read: each map
// costs its set-up (its stream's data copied out, zlib's state) however small
// it is, and a report names a handful.
constexpr qsizetype LeastCMapCost = 4096;

// Corrects a ToUnicode stream in place, stored as it was (plain or Flate),
// adding what it read and what it corrected to `bytes`.
void correctCMapStream(QPDFObjectHandle stream, CMapBytes& bytes)
{
    QPDFObjectHandle dictionary = stream.getDict();
    QPDFObjectHandle filter = dictionary.getKey("/Filter");
    if (filter.isArray() && filter.getArrayNItems() == 1)
        filter = filter.getArrayItem(0);
    const bool flate = filter.isNameAndEquals("/FlateDecode");
    if ((!filter.isNull() && !flate) || !dictionary.getKey("/DecodeParms").isNull())
        throw Unexpected("a character map is stored in a way Qt does not write");
    const std::shared_ptr<Buffer> data = stream.getRawStreamData();
    const qsizetype unread = MaxToUnicodeCMapBytes - bytes.read;
    if (!flate && data->getSize() > size_t(unread))
        throw Unexpected("the character maps are beyond their bound");
    const QByteArray cmap = flate
        ? inflated(*data, unread)
        : QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
    bytes.read += std::max(cmap.size(), LeastCMapCost);
    if (bytes.read > MaxToUnicodeCMapBytes)
        throw Unexpected("the character maps are beyond their bound");
    const QByteArray corrected = correctedToUnicodeCMap(cmap);
    if (corrected == cmap)
        return;
    bytes.corrected += corrected.size();
    if (bytes.corrected > MaxToUnicodeCMapBytes)
        throw Unexpected("the corrected character maps are beyond their bound");
    const QByteArray stored = flate ? deflated(corrected) : corrected;
    stream.replaceStreamData(stored.toStdString(),
        flate ? QPDFObjectHandle::newName("/FlateDecode") : QPDFObjectHandle::newNull(),
        QPDFObjectHandle::newNull());
}

void throwOnWarnings(QPDF& file)
{
    if (!file.anyWarnings())
        return;
    const std::vector<QPDFExc> warnings = file.getWarnings();
    throw Unexpected(warnings.front().what());
}

// The pages read by qpdf, once their tree is known to be a tree: a /Pages
// root, each node named once, /Pages nodes above /Page leaves. qpdf mends any
// other shape as it reads, with a warning, and a page named many times is
// copied for each naming (a hundred kilobytes of names took minutes and
// gigabytes); a file whose tree is not sound is left as it came.
void readPageTree(QPDF& file)
{
    const auto damaged = [] { return Unexpected("the page tree is damaged"); };
    std::set<QPDFObjGen> seen;
    std::vector<QPDFObjectHandle> pending { file.getRoot().getKey("/Pages") };
    bool root = true;
    while (!pending.empty()) {
        QPDFObjectHandle node = pending.back();
        pending.pop_back();
        if (!node.isIndirect() || !node.isDictionary() || !seen.insert(node.getObjGen()).second)
            throw damaged();
        QPDFObjectHandle type = node.getKey("/Type");
        if (type.isNameAndEquals("/Page") && !root)
            continue;
        root = false;
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!type.isNameAndEquals("/Pages") || !kids.isArray())
            throw damaged();
        for (const QPDFObjectHandle& kid : kids.aitems())
            pending.push_back(kid);
    }
    file.getAllPages();
    throwOnWarnings(file);
}

// The file read by qpdf, its CMaps corrected and the whole written anew;
// empty when no CMap needs correcting. Throws where the file is not as Qt
// writes one: damaged (qpdf is not asked to repair it), with its objects or
// cross-reference in compressed streams, or encrypted.
QByteArray rewritten(const QByteArray& pdf)
{
    QPDF file;
    file.setSuppressWarnings(true);
    file.setAttemptRecovery(false);
    // Cross-reference and object streams would have to be inflated without bound.
    file.setIgnoreXRefStreams(true);
    file.processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));
    if (file.isEncrypted())
        throw Unexpected("the file is encrypted");
    throwOnWarnings(file);
    readPageTree(file);
    CMapBytes bytes;
    for (QPDFObjectHandle& stream : toUnicodeStreams(file))
        correctCMapStream(stream, bytes);
    throwOnWarnings(file);
    if (bytes.corrected == 0)
        return QByteArray();
    QPDFWriter writer(file);
    writer.setOutputMemory();
    // Every other stream is copied as it is: the pages draw as before.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setCompressStreams(false);
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.write();
    throwOnWarnings(file);
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
}

void setReason(char* reason, size_t size, const char* why)
{
    if (size == 0)
        return;
    const size_t length = std::min(std::strlen(why), size - 1);
    std::memcpy(reason, why, length);
    reason[length] = '\0';
}

} // namespace

} // namespace BKS_Shorts

extern "C" Q_DECL_EXPORT int amb_correct_pdf_text_layer(
    const char* pdf, size_t size, AmbPdfBuffer buffer, void* context, char* reason, size_t reasonSize)
{
    using namespace BKS_Shorts;
    try {
        if (size < 5 || std::memcmp(pdf, "%PDF-", 5) != 0)
            throw Unexpected("it is not a PDF file");
        if (size > size_t(std::numeric_limits<qsizetype>::max()))
            throw Unexpected("the file is too large");
        const QByteArray corrected = rewritten(QByteArray::fromRawData(pdf, qsizetype(size)));
        if (corrected.isEmpty()) {
            setReason(reason, reasonSize, "");
            return 0;
        }
        char* out = buffer(context, size_t(corrected.size()));
        if (!out)
            throw Unexpected("there is no memory for the corrected file");
        std::memcpy(out, corrected.constData(), size_t(corrected.size()));
        return 1;
    } catch (const std::exception& error) {
        // QPDFExc, Unexpected, or memory running out on a file far larger than a report.
        setReason(reason, reasonSize, error.what());
    } catch (...) {
        setReason(reason, reasonSize, "the text layer could not be corrected");
    }
    return 0;
}
