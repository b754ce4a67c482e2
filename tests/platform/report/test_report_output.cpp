/*
 * Checks the report's output end to end: real text measuring, page pictures, PDF files and the
 * worker that runs a build. A document goes through writePdf into a file in a temporary directory,
 * and helpers then read that file back for its page sizes, text, fonts and pictures. The worker
 * tests run a handler on another thread and take its posts as signals on the owner's thread, which
 * has to process events through processUntil for them to arrive.
 */
#include "platform/report/BKS_Thread.h"
#include "platform/report/Render.h"
#include "support/EventLoop.h"
#include "support/PdfTools.h"
#include "support/ReportFakes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QThread>

using namespace BKS_Shorts;

using testing_support::processUntil;

namespace {

StyleSetPtr sized(double size)
{
    auto s = newStyleSet();
    s->TextSize = size;
    return s;
}

TEST(ReportMeasuring, TheRealMeasurerWrapsAtWordsAndStacksLinesWithoutGaps)
{
    const FontSpec arial9 { QStringLiteral("Arial"), 9 };
    const auto m = measurer();
    const double word = m->textWidth(QStringLiteral("retirement"), arial9);
    EXPECT_GT(word, 30);
    EXPECT_LT(word, 60);
    // A bold text is wider; a bigger one too.
    EXPECT_GT(m->textWidth(QStringLiteral("retirement"), { QStringLiteral("Arial"), 9, true }), word);
    EXPECT_NEAR(m->textWidth(QStringLiteral("retirement"), { QStringLiteral("Arial"), 18 }), 2 * word, 0.5);

    const LaidText one = m->layout(QStringLiteral("retirement income"), arial9, 1000, true);
    ASSERT_EQ(one.lines.size(), 1u);
    // Five points beyond the first word leave no room for the second, so the text has to break at
    // the blank. The first line's width is then that of the word alone, without the blank.
    const LaidText two = m->layout(QStringLiteral("retirement income"), arial9, word + 5, true);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.lines[1].top, two.lines[0].height);
    EXPECT_EQ(two.height, two.lines[0].height + two.lines[1].height);
    EXPECT_NEAR(two.lines[0].width, word, 0.01);
    EXPECT_GT(two.lines[0].height, 9);
    EXPECT_LT(two.lines[0].height, 12);

    const LaidText empty = m->layout(QString(), arial9, 100, true);
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_EQ(empty.height, one.height); // an empty text is one line high

    const LaidText breaks = m->layout(QStringLiteral("a\r\nb\rc\n\nd"), arial9, 100, true);
    ASSERT_EQ(breaks.lines.size(), 5u);
    // Starts count in the text as given, where "\r\n" takes two places but makes one break. The
    // characters a, b, c and d stand at 0, 3, 5 and 8, and the empty line before d has length 0.
    EXPECT_EQ(breaks.lines[4].start, 8);
    EXPECT_EQ(breaks.lines[3].length, 0);
}

TEST(ReportRendering, APagePictureShowsItsItemsAtTheScale)
{
    auto red = newStyleSet();
    red->FillColor = QColor(255, 0, 0);
    // Zero means no line; left unset, the width would come from the defaults and the rectangle
    // would get a frame.
    red->LineWidth = 0;
    auto page = std::make_shared<Page>(100, 200);
    // At scale 2 this covers pixels 20 to 80 across and 40 to 120 down. The probe at 50, 80 is its
    // middle, and column 85 lies just outside its right edge.
    page->Append(std::make_shared<RectItem>(10, 20, 30, 40, red));
    page->Append(std::make_shared<TextItem>(QStringLiteral("MMMM"), 50, 100, 40, 20, sized(12)));
    const QImage picture = renderPageImage(*page, nullptr, 2.0);
    ASSERT_EQ(picture.size(), QSize(200, 400));
    EXPECT_EQ(picture.pixelColor(50, 80), QColor(255, 0, 0)); // inside the rectangle
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(255, 255, 255));
    EXPECT_EQ(picture.pixelColor(85, 80), QColor(255, 255, 255)); // no frame without a line style
    int dark = 0;
    // Scans the text's box, which starts at pixel 100, 200. Dark pixels are counted instead of
    // compared one by one because glyph shapes depend on the installed fonts.
    for (int y = 200; y < 230; ++y)
        for (int x = 100; x < 180; ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50); // the text's glyphs
}

class PdfTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Each test gets its own fixture and so its own directory, which is removed with its files
    // when the fixture is destroyed. Paths from path() are of no use after that.
    QTemporaryDir dir;
};

TEST_F(PdfTest, EveryPageIsAPdfPageOfItsSizeWithItsTextAndEmbeddedFonts)
{
    Document document;
    auto first = std::make_shared<Page>(612, 792, sized(9));
    auto wrapped = std::make_shared<TextItem>(
        QStringLiteral("The following graph shows a visual picture of your retirement income."), 36, 114, 200, 20);
    wrapped->WrapLines = true;
    wrapped->AutoAdjustHeight = true;
    first->Append(wrapped);
    first->Append(std::make_shared<LineItem>(36, 54, 576, 54));
    first->Append(std::make_shared<ImageItem>(QImage(40, 20, QImage::Format_RGB32), 36, 300, 540, 270));
    auto justified = newStyleSet();
    justified->TextAlign = TextAlignment::Justify;
    auto spread = std::make_shared<TextItem>(
        QStringLiteral("Spread words across the box until the paragraph ends here."), 36, 600, 150, 20, justified);
    spread->WrapLines = true;
    first->Append(spread);
    document.AppendPage(first);
    auto second = std::make_shared<Page>(792, 612);
    second->Append(std::make_shared<TextItem>(QStringLiteral("Page two"), 36, 36, 300, 20));
    document.AppendPage(second);

    QFile file(path("out.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(writePdf(document, file));
    // Closing flushes what is still buffered; the helpers open the file by name and could
    // otherwise read a partial one.
    file.close();

    QString report;
    EXPECT_TRUE(testing_support::qpdfAccepts(file.fileName(), &report)) << report.toStdString();
    const auto sizes = testing_support::pdfPageSizes(file.fileName());
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], QSizeF(612, 792));
    EXPECT_EQ(sizes[1], QSizeF(792, 612));
    // The text wraps in its box of 200, so it can come back with line breaks. simplified() turns
    // each run of white space into one blank, which lets the whole sentence be found.
    const QString page1 = testing_support::pdfText(file.fileName(), 1).simplified();
    EXPECT_TRUE(page1.contains("The following graph shows a visual picture of your retirement income."))
        << page1.toStdString();
    EXPECT_TRUE(page1.contains("Spread words across")) << page1.toStdString();
    EXPECT_TRUE(testing_support::pdfText(file.fileName(), 2).contains("Page two"));
    EXPECT_TRUE(testing_support::pdfFontsEmbedded(file.fileName()));
}

// A PDF takes text as outlines; a colour emoji has none, so a name holding
// one printed blank. Such glyphs now go into the file as pictures, and the
// text around them stays text.
TEST_F(PdfTest, ColourEmojiInATextPrintAsPicturesAndTheRestStaysText)
{
    const QString family
        = QString::fromUtf8("Ann \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 Smith");
    // Writes a document of one page with one text and returns the file's path. The QFile closes
    // when the lambda returns, so the caller reads a complete file. The checks are EXPECT because
    // the ASSERT macros return without a value, which a lambda returning a string can't do.
    const auto write = [this](const QString& name, const QString& text, TextAlignment align, const QString& font = {}) {
        Document document;
        auto page = std::make_shared<Page>(612, 792, sized(12));
        auto style = newStyleSet();
        style->TextAlign = align;
        if (!font.isEmpty())
            style->TextFont = font;
        auto item = std::make_shared<TextItem>(text, 36, 100, 300, 20, style);
        item->WrapLines = true;
        page->Append(item);
        document.AppendPage(page);
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(writePdf(document, file));
        return file.fileName();
    };
    const QString plain = write(QStringLiteral("plain.pdf"), QStringLiteral("Ann Smith"), TextAlignment::Left);
    // Shows that ordinary text adds no pictures, so the counts of 1 below come from the emoji.
    EXPECT_EQ(testing_support::pdfImageCount(plain), 0);

    // Without a colour emoji font the emoji come out of some other font, or not at all.
    const bool colourFont
        = !QFontDatabase::families().filter(QStringLiteral("Color Emoji"), Qt::CaseInsensitive).isEmpty();
    // Skipping only here keeps the check of plain text running on machines without such a font.
    if (!colourFont)
        GTEST_SKIP() << "no colour emoji font on this machine";

    for (const TextAlignment align : { TextAlignment::Left, TextAlignment::Justify }) {
        // Both passes use the same name: opening with WriteOnly empties the file, so the second
        // pass doesn't read the first one's result.
        const QString file = write(QStringLiteral("emoji.pdf"), family + QStringLiteral(" and family of four"), align);
        QString report;
        EXPECT_TRUE(testing_support::qpdfAccepts(file, &report)) << report.toStdString();
        // The whole joined sequence makes one picture, not one for each of its code points.
        EXPECT_EQ(testing_support::pdfImageCount(file), 1);
        const QString text = testing_support::pdfText(file, 1);
        EXPECT_TRUE(text.contains(QStringLiteral("Ann"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Smith"))) << text.toStdString();
    }

    // Plain digits set in the colour emoji font itself have no outlines either.
    const QString emojiFamily
        = QFontDatabase::families().filter(QStringLiteral("Color Emoji"), Qt::CaseInsensitive).constFirst();
    const QString digits = write(QStringLiteral("digits.pdf"), QStringLiteral("123"), TextAlignment::Left, emojiFamily);
    // Three digits side by side come out as one picture together.
    EXPECT_EQ(testing_support::pdfImageCount(digits), 1);
}

TEST_F(PdfTest, ADocumentWithoutPagesWritesNothing)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The caller learns of the missing pages from the return value alone, and the open buffer
    // stays empty.
    EXPECT_FALSE(writePdf(Document(), buffer));
    EXPECT_TRUE(buffer.data().isEmpty());
}

// ------------------------------------------------------------ the worker

TEST(ReportThread, PostsArriveInOrderOnTheOwnersThreadAfterTheyWereMade)
{
    BKS_Thread thread;
    std::vector<int> received;
    QStringList events;
    Qt::HANDLE ownerThread = QThread::currentThreadId();
    bool onOwner = true;
    // Connected without a context object, the lambda runs directly on the thread that emits the
    // signal. It therefore tests that the posts are handed over to the owner's thread, and that is
    // also why the plain vector needs no lock. Once false, onOwner stays false.
    QObject::connect(&thread, &BKS_Thread::UIUpdate, [&](const QVariantMap& d) {
        onOwner = onOwner && QThread::currentThreadId() == ownerThread;
        received.push_back(d.value("n").toInt());
    });
    QObject::connect(&thread, &BKS_Thread::HandleEvent, [&](const QString& name) { events << name; });
    // The handler has to be in place before Run() starts the worker.
    thread.RunHandler = [](BKS_Thread& t) {
        for (int n = 1; n <= 50; ++n)
            t.UpdateUI({ { "n", n } });
    };
    thread.Run();
    // "Finished" comes after the posts, so all 50 have been received once it is seen.
    ASSERT_TRUE(processUntil([&] { return events.contains("Finished"); }));
    EXPECT_TRUE(onOwner);
    ASSERT_EQ(received.size(), 50u);
    for (int n = 1; n <= 50; ++n)
        EXPECT_EQ(received[static_cast<size_t>(n - 1)], n);
    EXPECT_EQ(events, QStringList({ "Start", "Finished" }));
    EXPECT_EQ(thread.State(), BKS_Thread::NotRunning);
}

TEST(ReportThread, KillStopsTheBuildAtItsNextYieldAndNothingMoreIsPosted)
{
    BKS_Thread thread;
    // Atomic because the worker counts while the owner's thread reads.
    std::atomic<int> turns { 0 };
    QStringList events;
    int updates = 0;
    QObject::connect(&thread, &BKS_Thread::HandleEvent, [&](const QString& name) { events << name; });
    QObject::connect(&thread, &BKS_Thread::UIUpdate, [&](const QVariantMap&) { ++updates; });
    thread.RunHandler = [&turns](BKS_Thread& t) {
        // The loop has no exit of its own, so the handler can end only when YieldPoint() leaves it
        // after Kill().
        for (;;) {
            t.YieldPoint();
            ++turns;
            QThread::msleep(1);
        }
        t.UpdateUI({ { "never", true } });
    };
    thread.Run();
    // Waits for a few turns so that Kill() meets a build that is really under way.
    ASSERT_TRUE(processUntil([&] { return turns > 3; }));
    EXPECT_EQ(thread.State(), BKS_Thread::Running);
    thread.Kill();
    ASSERT_TRUE(processUntil([&] { return events.contains("Finished"); }));
    EXPECT_TRUE(events.contains("Killed"));
    EXPECT_EQ(updates, 0);
}

TEST(ReportThread, DestroyingTheThreadMidBuildStopsItAndDropsItsPosts)
{
    // Declared outside the block so that it outlives the thread, whose handler writes to it.
    std::atomic<bool> started { false };
    {
        BKS_Thread thread;
        thread.RunHandler = [&started](BKS_Thread& t) {
            started = true;
            for (;;) {
                t.UpdateUI({ { "late", true } });
                t.YieldPoint();
                QThread::msleep(1);
            }
        };
        thread.Run();
        ASSERT_TRUE(processUntil([&] { return started.load(); }));
    }
    // Posts still queued for the destroyed object are dropped with it.
    QCoreApplication::processEvents();
    // There is no value to compare: the test passes when the destructor has returned, though the
    // handler loops without end, and the queued events have been processed without a crash.
    SUCCEED();
}

} // namespace
