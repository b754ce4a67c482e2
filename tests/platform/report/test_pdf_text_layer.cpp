// Text in a CJK font copies and searches as written: the PDF's text layer
// gives each glyph the ideograph drawn, not the radical form that shares its
// glyph in the font and comes first in Unicode's order.

#include "platform/report/PdfTextLayer.h"
#include "platform/report/Render.h"
#include "support/KilledChild.h"
#include "support/LongReport.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace BKS_Shorts;

namespace {

QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// A ToUnicode CMap with the given mapping sections, laid out as Qt writes one.
QByteArray cmapOf(const QByteArray& body)
{
    return QByteArray("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n")
        + body + "\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

class PdfTextLayerTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    static Document documentOf(const QString& text)
    {
        Document document;
        auto page = std::make_shared<Page>(612, 792);
        auto style = newStyleSet();
        style->TextSize = 14;
        auto item = std::make_shared<TextItem>(text, 36, 100, 540, 200, style);
        item->WrapLines = true;
        page->Append(item);
        document.AppendPage(page);
        return document;
    }

    QString save(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // The PDF exactly as Qt's engine writes the document.
    static QByteArray qtPdf(const Document& document) { return testing_support::enginePdf(document); }

    // The first page as pdftoppm draws it, at a low resolution.
    QImage pagePicture(const QString& pdf) const
    {
        const QString stem = pdf + QStringLiteral("-page");
        testing_support::runTool(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"),
                QStringLiteral("40"),
                QStringLiteral("-png"),
                QStringLiteral("-singlefile"),
                pdf,
                stem });
        return QImage(stem + QStringLiteral(".png"));
    }

    QTemporaryDir dir;
};

TEST_F(PdfTextLayerTest, CjkTextReadsBackAsTheCharactersWritten)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* reads; // what pdftotext gives; null: the text itself
    };
    const Case cases[] = {
        { "a spouse's name", "Spouse: 山田花子", nullptr },
        { "ideographs with Kangxi radical twins",
            "一 人 大 山 田 子 日 月 木 水 火 土 金 言 門 雨 風 車 馬 魚 鳥 黄 黒 龍",
            nullptr },
        { "ideographs with radical-supplement twins", "黄 乚 亻 马 鱼 鸟 门 车 贝 长 龟 歯 竜 青 食", nullptr },
        { "Latin around ideographs", "Hanako Yamada (山田花子) retires at 65 on $52,000 a year.", nullptr },
        { "Traditional, Simplified and Korean names", "陳大文 陈大文 김민준", nullptr },
        // A radical typed on purpose draws the ideograph's glyph and reads as it.
        { "a Kangxi radical typed as such", "部首⼭と⻩", "部首山と黄" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        QFile file(path(QStringLiteral("cjk.pdf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(writePdf(documentOf(text), file));
        file.close();
        QString report;
        EXPECT_TRUE(testing_support::qpdfAccepts(file.fileName(), &report)) << report.toStdString();
        // pdftotext sets no blank between ideographs however wide the gap.
        const QString read = withoutBlanks(testing_support::pdfText(file.fileName(), 1));
        const QString expected = withoutBlanks(c.reads ? QString::fromUtf8(c.reads) : text);
        EXPECT_TRUE(read.contains(expected)) << read.toStdString();
    }
}

// Only the text layer changes: the pages draw the same, whether Qt left the
// CMaps plain or another tool compressed them.
TEST_F(PdfTextLayerTest, TheCorrectedFileDrawsTheSamePages)
{
    const QString name = QString::fromUtf8("Spouse: 山田花子, 黄 马 鱼");
    const QByteArray original = qtPdf(documentOf(name));
    const QString plain = save(QStringLiteral("plain.pdf"), original);
    const QString packed = path(QStringLiteral("packed.pdf"));
    const testing_support::ToolResult pack = testing_support::runTool(QStringLiteral("qpdf"),
        { QStringLiteral("--object-streams=disable"), QStringLiteral("--compress-streams=y"), plain, packed });
    ASSERT_EQ(pack.exitCode, 0) << pack.output.toStdString();
    QFile packedFile(packed);
    ASSERT_TRUE(packedFile.open(QIODevice::ReadOnly));
    const QByteArray compressed = packedFile.readAll();
    ASSERT_FALSE(compressed.contains("beginbfrange")); // its CMaps are Flate streams now

    const QImage before = pagePicture(plain);
    ASSERT_FALSE(before.isNull());
    for (const auto& [label, bytes] : { std::pair { "as Qt writes it", original }, { "compressed", compressed } }) {
        SCOPED_TRACE(label);
        const QString corrected = save(QStringLiteral("corrected.pdf"), correctedPdfTextLayer(bytes));
        QString report;
        EXPECT_TRUE(testing_support::qpdfAccepts(corrected, &report)) << report.toStdString();
        const QString read = testing_support::pdfText(corrected, 1).simplified();
        EXPECT_TRUE(read.contains(name)) << read.toStdString();
        EXPECT_EQ(pagePicture(corrected), before);
    }
}

TEST_F(PdfTextLayerTest, AFileItCannotReadComesBackAsItIs)
{
    const QByteArray pdf = qtPdf(documentOf(QString::fromUtf8("山田花子")));
    QByteArray wrongTable = pdf;
    wrongTable.replace("startxref\n", "startxref\n1");
    const QByteArray unreadable[] = { QByteArray(),
        QByteArray("not a PDF at all"),
        pdf.left(pdf.size() / 2),
        wrongTable,
        pdf.left(pdf.lastIndexOf("xref\n0 ")) };
    for (const QByteArray& bytes : unreadable)
        EXPECT_EQ(correctedPdfTextLayer(bytes), bytes) << bytes.right(200).toStdString();
}

// A PDF of the body's objects, numbered from 1 (the first the catalog), with
// a cross-reference table pointing at the first "n 0 obj" of each.
QByteArray withCrossReference(const QByteArray& body, int objects)
{
    QByteArray pdf = "%PDF-1.4\n" + body;
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects + 1) + "\n0000000000 65535 f \n";
    for (int n = 1; n <= objects; ++n) {
        const qsizetype at = pdf.indexOf("\n" + QByteArray::number(n) + " 0 obj") + 1;
        pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    }
    return pdf + "trailer\n<< /Size " + QByteArray::number(objects + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(table) + "\n%%EOF\n";
}

// The file with its one cross-reference table pointing at each object's
// "n 0 obj" again, after an edit moved the objects.
QByteArray withTableRebuilt(const QByteArray& pdf)
{
    const qsizetype table = pdf.lastIndexOf("\nxref\n0 ") + 1;
    const qsizetype trailer = pdf.indexOf("trailer", table);
    const qsizetype startxref = pdf.indexOf("startxref", trailer);
    const QList<QByteArray> head = pdf.mid(table, 40).split('\n');
    const int size = head.at(1).split(' ').at(1).toInt();
    QByteArray rebuilt = pdf.left(table) + "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
    for (int n = 1; n < size; ++n) {
        const qsizetype at = pdf.indexOf("\n" + QByteArray::number(n) + " 0 obj") + 1;
        rebuilt += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    }
    QByteArray tail = pdf.mid(startxref);
    const qsizetype digits = tail.indexOf('\n') + 1;
    tail.replace(digits, tail.indexOf(' ', digits) - digits, QByteArray::number(table));
    return rebuilt + pdf.mid(trailer, startxref - trailer) + tail;
}

QByteArray streamObject(int number, const QByteArray& dictionary, const QByteArray& data)
{
    return QByteArray::number(number) + " 0 obj\n<< " + dictionary + " /Length " + QByteArray::number(data.size())
        + " >>\nstream\n" + data + "\nendstream\nendobj\n";
}

// The catalog, the page tree and its one page, objects 1 to 3 of twoFontPdf.
const QByteArray OnePageTree = "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                               "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                               "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                               "/Resources << /Font << /F1 4 0 R /F2 6 0 R >> >> /Contents 8 0 R >>\nendobj\n";

// A page in two fonts, each with its ToUnicode CMap (objects 5 and 7),
// whose text reads as two Kangxi radicals until corrected. The extra
// objects are numbered on from 9.
QByteArray twoFontPdf(const QByteArray& cmap5,
    const QByteArray& cmap7,
    const QByteArray& extra = QByteArray(),
    const QByteArray& pageTree = OnePageTree)
{
    const QByteArray fonts = pageTree
        + "4 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 5 0 R >>\nendobj\n"
          "6 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Courier /ToUnicode 7 0 R >>\nendobj\n";
    return withCrossReference(fonts + cmap5 + cmap7
            + streamObject(8, QByteArray(), "BT /F1 12 Tf 72 720 Td (A) Tj /F2 12 Tf (A) Tj ET") + extra,
        8 + int(extra.count(" 0 obj\n")));
}

// Flate-compressed data as a PDF stream holds it: qCompress's zlib stream
// without the length qCompress puts before it.
QByteArray deflated(const QByteArray& data)
{
    return qCompress(data, 9).sliced(4);
}

// Files no PDF writer should make. The rewrite ends on each, and what it
// gives is the file exactly as it came or a file qpdf finds sound.
TEST_F(PdfTextLayerTest, OnAnyInputTheRewriteEndsWithTheFileAsItCameOrASoundOne)
{
    const QByteArray radical = cmapOf("1 beginbfchar\n<41> <2F2D>\nendbfchar");
    const QByteArray sound = twoFontPdf(streamObject(5, QByteArray(), radical), streamObject(7, QByteArray(), radical));
    QString report;
    ASSERT_TRUE(testing_support::qpdfAccepts(save(QStringLiteral("sound.pdf"), sound), &report))
        << report.toStdString();
    ASSERT_NE(correctedPdfTextLayer(sound), sound);

    // Object 7 lies inside the data of object 5, as the table says.
    const QByteArray inner = streamObject(7, QByteArray(), radical);
    const QByteArray nested = twoFontPdf(streamObject(5, QByteArray(), radical + "\n" + inner), QByteArray());

    const QByteArray qt = qtPdf(documentOf(QString::fromUtf8("Spouse: 山田花子")));
    const qsizetype cmapAt = qt.indexOf("beginbfrange");
    const qsizetype lengthAt = qt.lastIndexOf("<< /Length ", cmapAt);
    const auto qtWithLength = [&](const QByteArray& length) {
        QByteArray pdf = qt;
        const qsizetype end = pdf.indexOf(">>", lengthAt);
        return withTableRebuilt(pdf.replace(lengthAt, end - lengthAt, "<< /Length " + length + ' '));
    };
    // The table's entry for the first object that holds a CMap, moved.
    const auto qtWithOffsetOf = [&](qint64 shift) {
        QByteArray pdf = qt;
        const qsizetype object = pdf.lastIndexOf("\nendobj", lengthAt) + 1;
        const QByteArray number = pdf.mid(object + 7, pdf.indexOf(' ', object + 7) - object - 7);
        const qsizetype objectAt = pdf.indexOf("\n" + number + " 0 obj") + 1;
        const QByteArray entry = QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n";
        const qsizetype entryAt = pdf.indexOf(entry, pdf.lastIndexOf("\nxref\n"));
        return pdf.replace(entryAt, 10, QByteArray::number(objectAt + shift).rightJustified(10, '0'));
    };
    QByteArray cutShort = qt;
    cutShort = withTableRebuilt(cutShort.remove(cmapAt, 40));

    const QString packed = path(QStringLiteral("packed.pdf"));
    const testing_support::ToolResult pack = testing_support::runTool(QStringLiteral("qpdf"),
        { QStringLiteral("--object-streams=generate"), save(QStringLiteral("qt.pdf"), qt), packed });
    ASSERT_EQ(pack.exitCode, 0) << pack.output.toStdString();
    QFile packedFile(packed);
    ASSERT_TRUE(packedFile.open(QIODevice::ReadOnly));

    // Sixteen megabytes of blanks in a CMap, sixteen kilobytes compressed.
    const QByteArray bomb = deflated(radical + QByteArray(16 << 20, ' '));

    // Fonts whose maps each inflate to just under eight megabytes and need no
    // correction: each within the bound on one map, together far beyond it.
    const QByteArray nearlyEightMegabytes
        = deflated(cmapOf("1 beginbfchar\n<41> <0041>\nendbfchar" + QByteArray((8 << 20) - 400, ' ')));
    QByteArray largeMaps;
    for (int n = 9; n < 9 + 2 * 300; n += 2) {
        largeMaps += QByteArray::number(n) + " 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode "
            + QByteArray::number(n + 1) + " 0 R >>\nendobj\n"
            + streamObject(n + 1, "/Filter /FlateDecode", nearlyEightMegabytes);
    }

    // The sound file with its page tree, objects 1 to 3, changed.
    const auto soundWith = [&](const QByteArray& before, const QByteArray& after) {
        const QByteArray tree = QByteArray(OnePageTree).replace(before, after);
        return twoFontPdf(streamObject(5, QByteArray(), radical), streamObject(7, QByteArray(), radical), {}, tree);
    };
    // One page named ten thousand times, with three thousand keys to copy
    // for each naming.
    QByteArray keys;
    for (int k = 0; k < 3000; ++k)
        keys += "/K" + QByteArray::number(k) + " 1 ";
    const QByteArray pageNamedOften = soundWith("/Kids [3 0 R] /Count 1 >>\nendobj\n3 0 obj\n<<",
        "/Kids [" + QByteArray("3 0 R ").repeated(10000) + "] /Count 10000 >>\nendobj\n3 0 obj\n<< " + keys);

    struct Case
    {
        const char* name;
        QByteArray pdf;
        bool unchanged; // the rewrite must leave it as it came
    };
    ASSERT_EQ(withTableRebuilt(qt), qt);

    const Case cases[] = {
        { "a range of every four-byte code",
            twoFontPdf(
                streamObject(5, QByteArray(), cmapOf("1 beginbfrange\n<00000000> <FFFFFFFF> <0001>\nendbfrange")),
                streamObject(7, QByteArray(), radical)),
            false },
        { "one CMap inside another's data", nested, false },
        { "a CMap that inflates beyond bounds",
            twoFontPdf(streamObject(5, "/Filter /FlateDecode", bomb), streamObject(7, QByteArray(), radical)),
            true },
        { "a CMap whose compressed data is damaged",
            twoFontPdf(streamObject(5, "/Filter /FlateDecode", deflated(radical).chopped(4) + "junk"),
                streamObject(7, QByteArray(), radical)),
            true },
        { "a CMap stored in a way Qt does not write",
            twoFontPdf(streamObject(5, "/Filter /ASCIIHexDecode", radical.toHex() + '>'),
                streamObject(7, QByteArray(), radical)),
            true },
        { "a /Length that names itself",
            twoFontPdf(streamObject(5, QByteArray(), radical).replace("/Length", "/Length 9 0 R /Ignored"),
                streamObject(7, QByteArray(), radical),
                "9 0 obj\n9 0 R\nendobj\n"),
            true },
        { "arrays nested a hundred thousand deep",
            twoFontPdf(streamObject(5, QByteArray(), radical),
                streamObject(7, QByteArray(), radical),
                "9 0 obj\n" + QByteArray(100000, '[') + QByteArray(100000, ']') + "\nendobj\n"),
            true },
        { "a /Length beyond the end", qtWithLength("99999999"), true },
        { "a /Length beyond 64 bits", qtWithLength("99999999999999999999999"), true },
        { "a negative /Length", qtWithLength("-420"), true },
        { "a stream cut short", cutShort, true },
        { "a file ending inside a CMap", qt.left(cmapAt + 10), true },
        { "a table entry pointing into an object", qtWithOffsetOf(3), true },
        { "a table entry pointing beyond the end", qtWithOffsetOf(qt.size()), true },
        { "a startxref beyond the end", QByteArray(qt).replace("startxref\n", "startxref\n9"), true },
        { "objects in compressed streams", packedFile.readAll(), true },
        // Each section looked for the next of both kinds to the end of the map.
        { "two hundred thousand empty sections",
            twoFontPdf(streamObject(5,
                           "/Filter /FlateDecode",
                           deflated(cmapOf(QByteArray("0 beginbfchar endbfchar\n").repeated(200000)
                               + "1 beginbfchar\n<41> <2F2D>\nendbfchar"))),
                streamObject(7, QByteArray(), radical)),
            false },
        { "three hundred maps of eight megabytes each",
            twoFontPdf(streamObject(5, QByteArray(), radical), streamObject(7, QByteArray(), radical), largeMaps),
            true },
        { "a page tree that holds itself", soundWith("/Kids [3 0 R]", "/Kids [3 0 R 2 0 R]"), true },
        { "a page tree of null", soundWith("/Pages 2 0 R", "/Pages null"), true },
        { "a page tree whose type is not /Pages", soundWith("/Type /Pages", "/Type /Page"), true },
        { "a page named ten thousand times", pageNamedOften, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const QByteArray corrected = correctedPdfTextLayer(c.pdf, &problem);
        if (c.unchanged) {
            EXPECT_EQ(corrected, c.pdf);
            EXPECT_FALSE(problem.isEmpty()) << "no reason given";
        } else if (corrected != c.pdf) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            EXPECT_TRUE(testing_support::qpdfAccepts(save(QStringLiteral("corrected.pdf"), corrected), &report))
                << report.toStdString();
        }
    }
}

// Appends the text printf() makes of `format`, of up to 511 bytes: no
// allocation beyond the growth of `out`.
[[gnu::format(printf, 2, 0)]] void appendPrinted(QByteArray& out, const char* format, va_list arguments)
{
    char text[512];
    const int size = std::vsnprintf(text, sizeof text, format, arguments);
    out.append(text, std::clamp(size, 0, int(sizeof text) - 1));
}

[[gnu::format(printf, 2, 3)]] void appendPrinted(QByteArray& out, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    appendPrinted(out, format, arguments);
    va_end(arguments);
}

[[gnu::format(printf, 1, 2)]] QByteArray printed(const char* format, ...)
{
    QByteArray out;
    va_list arguments;
    va_start(arguments, format);
    appendPrinted(out, format, arguments);
    va_end(arguments);
    return out;
}

// A PDF made object by object, numbered in turn from 1 (the catalog first),
// its cross-reference table written from the offsets as they come. Files
// of a hundred thousand objects are made in a moment, with few allocations
// (each one takes the sanitizer a stack trace).
class PdfMaker
{
public:
    int add(const QByteArray& body = QByteArray())
    {
        m_bodies.push_back(body);
        return int(m_bodies.size());
    }
    int addStream(const QByteArray& dictionary, const QByteArray& data)
    {
        return add(printed("<< %s /Length %lld >>\nstream\n", dictionary.constData(), qint64(data.size())) + data
            + "\nendstream");
    }
    void set(int number, const QByteArray& body) { m_bodies.at(number - 1) = body; }
    int next() const { return int(m_bodies.size()) + 1; }
    QByteArray pdf() const
    {
        // Made in one piece: a buffer of tens of megabytes grown step by step
        // is mapped anew, and faulted in, at each step.
        qsizetype size = 100;
        for (const QByteArray& body : m_bodies)
            size += body.size() + 50;
        QByteArray pdf;
        pdf.reserve(size);
        pdf += "%PDF-1.4\n";
        std::vector<qsizetype> offsets;
        offsets.reserve(m_bodies.size());
        for (size_t n = 0; n < m_bodies.size(); ++n) {
            offsets.push_back(pdf.size());
            appendPrinted(pdf, "%zu 0 obj\n", n + 1);
            pdf += m_bodies[n];
            pdf += "\nendobj\n";
        }
        const qsizetype table = pdf.size();
        appendPrinted(pdf, "xref\n0 %zu\n0000000000 65535 f \n", offsets.size() + 1);
        for (const qsizetype at : offsets)
            appendPrinted(pdf, "%010lld 00000 n \n", qint64(at));
        appendPrinted(pdf, "trailer\n<< /Size %zu /Root 1 0 R >>\n", offsets.size() + 1);
        appendPrinted(pdf, "startxref\n%lld\n%%%%EOF\n", qint64(table));
        return pdf;
    }

private:
    std::vector<QByteArray> m_bodies;
};

// A file whose catalog names its page tree's root as object 2, its pages
// drawn in a font whose map gives a Kangxi radical: there is a text layer
// to correct, were the file within bounds.
struct RadicalPages
{
    RadicalPages()
    {
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add(); // the root, once its kids are known
        pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 4 0 R >>");
        pdf.addStream(QByteArray(), cmapOf("1 beginbfchar\n<41> <2F2D>\nendbfchar"));
        contents = pdf.addStream(QByteArray(), "BT /F1 12 Tf 72 720 Td (A) Tj ET");
    }
    static constexpr int Root = 2;
    QByteArray page(int parent) const
    {
        return printed("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                       "/Contents %d 0 R >>",
            parent,
            contents);
    }
    // The file with `kids` below the root.
    QByteArray withKids(const QList<int>& kids)
    {
        QByteArray names;
        for (const int kid : kids)
            appendPrinted(names, "%d 0 R ", kid);
        pdf.set(Root, "<< /Type /Pages /Kids [" + names + "] /Count " + QByteArray::number(kids.size()) + " >>");
        return pdf.pdf();
    }

    PdfMaker pdf;
    int contents = 0;
};

// A page tree of one page below `levels` levels of /Pages nodes.
QByteArray pageTreeOfDepth(int levels)
{
    RadicalPages file;
    int parent = RadicalPages::Root;
    const int top = file.pdf.next();
    for (int level = 1; level < levels; ++level) {
        const int node = file.pdf.next();
        file.pdf.add(printed("<< /Type /Pages /Parent %d 0 R /Kids [%d 0 R] /Count 1 >>", parent, node + 1));
        parent = node;
    }
    file.pdf.add(file.page(parent));
    return file.withKids({ top });
}

// A flat page tree of `count` pages, as Qt writes one.
QByteArray pagesOf(int count)
{
    RadicalPages file;
    QList<int> pages;
    const QByteArray page = file.page(RadicalPages::Root);
    for (int p = 0; p < count; ++p)
        pages << file.pdf.add(page);
    return file.withKids(pages);
}

// A report of a thousand pages, as Qt's engine writes it, by a run of this
// program of its own. For each page it writes, Qt's engine takes a buffer
// of 10 MB, and the sanitizer's poisoning of it costs more than the page:
// a thousand pages took 37 s. The child that writes them does not poison
// the heap; the correction under test runs here, fully checked.
constexpr char LongReportVariable[] = "AMB_LONG_REPORT_PDF";

TEST_F(PdfTextLayerTest, ChildWritesALongReport)
{
    const QString target = qEnvironmentVariable(LongReportVariable);
    if (target.isEmpty())
        GTEST_SKIP() << "runs only as the child of FilesBeyondAnyReportComeBackAsTheyCameAndALongReportIsCorrected";
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(qtPdf(*testing_support::yearTablesReport(1000, 1)));
}

QByteArray longReportPdf(const QString& target)
{
    QProcessEnvironment environment = testing_support::childEnvironment();
    environment.insert(QString::fromLatin1(LongReportVariable), target);
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        sanitizer.isEmpty() ? QStringLiteral("poison_heap=0") : sanitizer + QStringLiteral(":poison_heap=0"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=PdfTextLayerTest.ChildWritesALongReport") });
    // The bound only ends a child that hangs.
    const bool ended = child.waitForFinished(300000);
    const QByteArray output = child.readAll();
    if (!ended || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        child.kill();
        ADD_FAILURE() << "the child did not write the report:\n" << output.toStdString();
        return QByteArray();
    }
    QFile file(target);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files far beyond any report the program writes, each with a text layer to
// correct, are told apart from cheap facts before qpdf's work grows with
// them: each ends, in a moment, and comes back as it came with the bound it
// passed. A report of a thousand pages is corrected.
TEST_F(PdfTextLayerTest, FilesBeyondAnyReportComeBackAsTheyCameAndALongReportIsCorrected)
{
    // A page tree a hundred thousand levels deep overflowed the stack.
    const QByteArray deepest = pageTreeOfDepth(100000);
    const QByteArray deep = pageTreeOfDepth(25000);

    // 110 sections of ranges that each write out 256 destinations: 7.6 MB
    // of map, 23 KB compressed; each section's correction stays just within
    // the bound on one map, all of them take 910 MB.
    const QByteArray section = "4600 beginbfrange\n" + QByteArray("<00><FF><2F00>\n").repeated(4600) + "endbfrange\n";
    const QByteArray radical = cmapOf("1 beginbfchar\n<41> <2F2D>\nendbfchar");
    const QByteArray writtenOut
        = twoFontPdf(streamObject(5, "/Filter /FlateDecode", deflated(cmapOf(section.repeated(110)))),
            streamObject(7, QByteArray(), radical));

    const struct
    {
        const char* name;
        QByteArray pdf;
        const char* bound; // what the reason names
    } beyond[] = {
        { "a page tree a hundred thousand levels deep", deepest, "objects" },
        { "a page tree 25,000 levels deep", deep, "deeper" },
        { "a map of 110 sections whose ranges are written out", writtenOut, "mappings" },
        { "a hundred thousand pages", pagesOf(100000), "objects" },
        { "more pages than any report", pagesOf(int(MaxPdfPages) + 1), "pages" },
    };
    for (const auto& c : beyond) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.pdf.isEmpty());
        QString problem;
        EXPECT_EQ(correctedPdfTextLayer(c.pdf, &problem), c.pdf);
        EXPECT_TRUE(problem.contains(QLatin1String(c.bound))) << problem.toStdString();
    }
    // Just within the bound, the same shape is corrected.
    {
        const QByteArray within = pageTreeOfDepth(MaxPageTreeDepth);
        QString problem;
        const QByteArray corrected = correctedPdfTextLayer(within, &problem);
        EXPECT_NE(corrected, within) << problem.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    }

    // The program's own report of a thousand pages.
    const QByteArray engine = longReportPdf(path(QStringLiteral("engine.pdf")));
    ASSERT_FALSE(engine.isEmpty());
    QString problem;
    const QByteArray corrected = correctedPdfTextLayer(engine, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_NE(corrected, engine);
    const QString saved = save(QStringLiteral("report.pdf"), corrected);
    QString check;
    EXPECT_TRUE(testing_support::qpdfAccepts(saved, &check)) << check.toStdString();
    EXPECT_TRUE(testing_support::pdfText(saved, 1000).contains(QString::fromUtf8("山田花子")));
}

// The CMap's mappings as one line of words, for comparing.
QString mappings(const QByteArray& cmap)
{
    const qsizetype begin = cmap.indexOf("begincmap");
    const qsizetype end = cmap.indexOf("endcmap");
    return QString::fromLatin1(cmap.mid(begin, end - begin)).simplified();
}

TEST(ToUnicodeCMap, DestinationsThatStandForIdeographsBecomeTheIdeographs)
{
    struct Case
    {
        const char* name;
        const char* body;
        const char* corrected; // null: the CMap unchanged
    };
    const Case cases[] = {
        { "Kangxi radicals in a list",
            "1 beginbfrange\n<0001> <0004> [<2F2D> <2F65> <82B1> <2F26>]\nendbfrange",
            "1 beginbfrange\n<0001> <0004> [<5C71> <7530> <82B1> <5B50>]\nendbfrange" },
        { "a run of consecutive radicals",
            "1 beginbfrange\n<0010> <0012> <2F00>\nendbfrange",
            "1 beginbfrange\n<0010> <0012> [<4E00> <4E28> <4E36>]\nendbfrange" },
        { "radical-supplement forms, one beyond the BMP",
            "2 beginbfchar\n<0005> <2EE9>\n<0006> <2E87>\nendbfchar",
            "2 beginbfchar\n<0005> <9EC4>\n<0006> <D841DE28>\nendbfchar" },
        { "a compatibility ideograph",
            "1 beginbfchar\n<0007> <F90A>\nendbfchar",
            "1 beginbfchar\n<0007> <91D1>\nendbfchar" },
        { "the space glyph reached by the tab",
            "1 beginbfrange\n<0001> <0003> [<0053> <0009> <006E>]\nendbfrange",
            "1 beginbfrange\n<0001> <0003> [<0053> <0020> <006E>]\nendbfrange" },
        { "Latin, a ligature, micro, full-width and a run left alone",
            "2 beginbfrange\n<0000> <0000> <0000>\n<0020> <0022> <0041>\nendbfrange\n"
            "4 beginbfchar\n<0008> <FB01>\n<0009> <00660069>\n<000A> <00B5>\n<000B> <FF21>\nendbfchar",
            nullptr },
        { "ideographs themselves", "1 beginbfrange\n<0001> <0003> <5C71>\nendbfrange", nullptr },
        { "a section it cannot read",
            "1 beginbfchar\n<0001> /space\nendbfchar\n1 beginbfchar\n<0002> <2F00>\nendbfchar",
            nullptr },
        // Counted in 32 bits, the range's size wrapped to nothing and its list never ended.
        { "a range of every four-byte code", "1 beginbfrange\n<00000000> <FFFFFFFF> <0001>\nendbfrange", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = cmapOf(c.body);
        const QByteArray corrected = correctedToUnicodeCMap(original);
        if (!c.corrected)
            EXPECT_EQ(corrected, original);
        else
            EXPECT_EQ(mappings(corrected), mappings(cmapOf(c.corrected)));
    }
}

} // namespace
