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

// The CMap's mappings as one line of words, for comparing.
QString mappings(const QByteArray& cmap)
{
    const qsizetype begin = cmap.indexOf("begincmap");
    const qsizetype end = cmap.indexOf("endcmap");
    return QString::fromLatin1(cmap.mid(begin, end - begin)).simplified();
}

TEST(ToUnicodeCMap, DestinationsThatStandForIdeographsBecomeTheIdeographs)
{
    const auto cmap = [](const char* body) {
        return QByteArray("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n")
            + body + "\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = cmap(c.body);
        const QByteArray corrected = correctedToUnicodeCMap(original);
        if (!c.corrected)
            EXPECT_EQ(corrected, original);
        else
            EXPECT_EQ(mappings(corrected), mappings(cmap(c.corrected)));
    }
}

} // namespace
