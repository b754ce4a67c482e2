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

// What the file's character maps have taken so far: the bytes read (bounded
// in total, not per map: a small file can name thousands of maps, each of
// which inflates to megabytes), and what their correction may still take.
struct CMapBytes
{
    qsizetype read = 0;
    CMapBudget correction;
    bool corrected = false;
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
    const QByteArray corrected = correctedToUnicodeCMap(cmap, bytes.correction);
    if (bytes.correction.beyond)
        throw Unexpected(bytes.correction.beyond);
    if (corrected == cmap)
        return;
    bytes.corrected = true;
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

// The pages read by qpdf, once their tree is known to be a tree of no more
// pages and levels than a report can have: a /Pages root, each node named
// once, /Pages nodes above /Page leaves. The tree is walked here without
// recursion before qpdf reads it, since qpdf recurses once for each level
// (a tree 25,000 levels deep overflowed the stack) and mends any other shape
// as it reads, with a warning; a page named many times is copied for each
// naming (a hundred kilobytes of names took minutes and gigabytes). A file
// whose tree is not sound, or larger than a report's, is left as it came.
void readPageTree(QPDF& file)
{
    const auto damaged = [] { return Unexpected("the page tree is damaged"); };
    struct Node
    {
        QPDFObjectHandle object;
        int depth;
    };
    std::set<QPDFObjGen> seen;
    std::vector<Node> pending { { file.getRoot().getKey("/Pages"), 0 } };
    qint64 pages = 0;
    while (!pending.empty()) {
        Node node = pending.back();
        pending.pop_back();
        if (!node.object.isIndirect() || !node.object.isDictionary() || !seen.insert(node.object.getObjGen()).second)
            throw damaged();
        QPDFObjectHandle type = node.object.getKey("/Type");
        if (type.isNameAndEquals("/Page") && node.depth > 0) {
            if (++pages > MaxPdfPages)
                throw Unexpected("the file has more pages than any report");
            continue;
        }
        QPDFObjectHandle kids = node.object.getKey("/Kids");
        if (!type.isNameAndEquals("/Pages") || !kids.isArray())
            throw damaged();
        if (node.depth == MaxPageTreeDepth)
            throw Unexpected("the page tree is deeper than any report's");
        // Each node is one object, named once: no more than the file holds.
        const int count = kids.getArrayNItems();
        if (qint64(seen.size() + pending.size()) + count > MaxPdfObjects)
            throw damaged();
        for (const QPDFObjectHandle& kid : kids.aitems())
            pending.push_back({ kid, node.depth + 1 });
    }
    file.getAllPages();
    throwOnWarnings(file);
}

// The cross-reference table at the end of the file, read before qpdf reads
// anything: qpdf takes on an object for each of its entries, and reads every
// earlier table a table names, so a file of more objects than any report is
// refused before qpdf's work grows with it. Qt writes one table, of entries
// of 20 bytes each in sections, with no earlier table behind it (/Prev).
void checkCrossReference(QByteArrayView pdf)
{
    const auto unlike = [] { return Unexpected("the cross-reference table is not one Qt writes"); };
    // qpdf looks for the last "startxref" in the file's last kilobyte.
    const qsizetype tail = std::max<qsizetype>(0, pdf.size() - 1024);
    const qsizetype found = pdf.sliced(tail).lastIndexOf(QByteArrayView("startxref"));
    if (found < 0)
        throw unlike();
    const qsizetype startxref = tail + found;
    qsizetype at = startxref + 9;
    const auto skipBlanks = [&] {
        while (at < pdf.size() && isPdfSpace(pdf[at]))
            ++at;
    };
    // A number of at most twelve digits, so that no sum below overflows.
    const auto number = [&] {
        qint64 value = 0;
        const qsizetype begin = at;
        for (; at < pdf.size() && pdf[at] >= '0' && pdf[at] <= '9'; ++at) {
            if (at - begin == 12)
                throw unlike();
            value = value * 10 + (pdf[at] - '0');
        }
        if (at == begin)
            throw unlike();
        return value;
    };
    skipBlanks();
    at = number();
    if (at >= startxref || !pdf.sliced(at).startsWith("xref"))
        throw unlike();
    at += 4;
    qint64 entries = 0;
    for (skipBlanks(); at < startxref && pdf[at] != 't'; skipBlanks()) {
        const qint64 first = number();
        skipBlanks();
        const qint64 count = number();
        skipBlanks();
        entries += count;
        if (first + count > MaxPdfObjects + 1 || entries > MaxPdfObjects + 1)
            throw Unexpected("the file holds more objects than any report");
        if (count * 20 > startxref - at)
            throw unlike();
        at += count * 20;
    }
    if (!pdf.sliced(at, startxref - at).startsWith("trailer"))
        throw unlike();
    // Each name in the trailer looked at once.
    const QByteArrayView trailer = pdf.sliced(at, startxref - at);
    for (qsizetype name = trailer.indexOf('/'); name >= 0; name = trailer.indexOf('/', name + 1)) {
        const QByteArrayView rest = trailer.sliced(name);
        if (rest.startsWith("/Prev") || rest.startsWith("/XRefStm"))
            throw unlike();
    }
}

void checkObjectCount(QPDF& file)
{
    QPDFObjectHandle size = file.getTrailer().getKey("/Size");
    if (!size.isInteger() || size.getIntValue() < 1 || size.getIntValue() > MaxPdfObjects + 1)
        throw Unexpected("the file holds more objects than any report");
}

// The file read by qpdf, its CMaps corrected and the whole written anew;
// empty when no CMap needs correcting. Throws where the file is not as Qt
// writes one: damaged (qpdf is not asked to repair it), with its objects or
// cross-reference in compressed streams, updated, encrypted, or larger than
// any report; the size is told from the cross-reference table and the page
// tree before qpdf reads more.
QByteArray rewritten(const QByteArray& pdf)
{
    QPDF file;
    file.setSuppressWarnings(true);
    file.setAttemptRecovery(false);
    // Cross-reference and object streams would have to be inflated without bound.
    file.setIgnoreXRefStreams(true);
    checkCrossReference(pdf);
    file.processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));
    if (file.isEncrypted())
        throw Unexpected("the file is encrypted");
    throwOnWarnings(file);
    checkObjectCount(file);
    readPageTree(file);
    CMapBytes bytes;
    for (QPDFObjectHandle& stream : toUnicodeStreams(file))
        correctCMapStream(stream, bytes);
    throwOnWarnings(file);
    if (!bytes.corrected)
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
