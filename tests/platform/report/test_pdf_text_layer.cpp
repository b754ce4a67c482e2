// Text in a CJK font copies and searches as written: the PDF's text layer
// gives each glyph the ideograph drawn, not the radical form that shares its
// glyph in the font and comes first in Unicode's order.

#include "platform/report/PdfTextLayer.h"
#include "platform/report/Render.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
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

    // The PDF exactly as Qt's engine writes the document's first page.
    static QByteArray qtPdf(const Document& document)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        drawPage(painter, *document.Pages().front(), &document, View());
        painter.end();
        return buffer.data();
    }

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
