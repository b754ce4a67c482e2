/*
 * Checks the on-screen report viewer and the printing path against small generated documents. The
 * viewer tests drive paging, scale modes and painting, then read the result back through getters,
 * a signal and a grabbed image. The printing tests first take the arithmetic alone: printRange
 * turns the dialog's 1-based numbers into a 0-based inclusive PageRange, and printScale fits a
 * page to a sheet. They then join the range to printDocument and read the finished PDF back as
 * text and page sizes.
 */
#include "platform/widgets/report/BKS_ShortsViewer.h"
#include "platform/widgets/report/PrintRenderer.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace BKS_Shorts;

namespace {

// The label is 1-based while the viewer's index is 0-based: "Page 2" is the text of the page at
// index 1. The printing test tells by these labels which pages came out.
DocumentPtr documentOf(int pages, double width = 612, double height = 792)
{
    auto document = std::make_shared<Document>();
    for (int i = 0; i < pages; ++i) {
        auto page = std::make_shared<Page>(width, height);
        page->Append(std::make_shared<TextItem>(QStringLiteral("Page %1").arg(i + 1), 36, 36, 300, 20));
        document->AppendPage(page);
    }
    return document;
}

TEST(ReportViewer, PagingStaysWithinTheDocument)
{
    BKS_ShortsViewer viewer;
    viewer.NextPage(); // nothing to page through
    EXPECT_EQ(viewer.CurrentPage(), 0);
    // Three pages end at index 2, so the third NextPage below has nowhere to go and must leave the
    // index alone.
    viewer.setDocument(documentOf(3));
    viewer.NextPage();
    viewer.NextPage();
    viewer.NextPage();
    EXPECT_EQ(viewer.CurrentPage(), 2);
    viewer.PreviousPage();
    EXPECT_EQ(viewer.CurrentPage(), 1);
    viewer.setDocument(documentOf(2)); // a new document starts at its first page
    EXPECT_EQ(viewer.CurrentPage(), 0);
    viewer.PreviousPage();
    EXPECT_EQ(viewer.CurrentPage(), 0);
    // With no pages at all the index still reads 0 rather than -1.
    viewer.setDocument(std::make_shared<Document>());
    viewer.NextPage();
    EXPECT_EQ(viewer.CurrentPage(), 0);
}

TEST(ReportViewer, FitModesScaleThePageIntoTheViewerAndFixedScalesStay)
{
    BKS_ShortsViewer viewer;
    QScrollBar vertical;
    QScrollBar horizontal;
    viewer.setVerticalScrollbar(&vertical);
    viewer.setHorizontalScrollbar(&horizontal);
    // At this size the page's height decides the fit: 680 / 792 is less than 838 / 612, so the
    // whole page needs no scroll bar.
    viewer.resize(838, 680);
    viewer.setDocument(documentOf(1));
    const double margin = BKS_ShortsViewer::Margin;

    viewer.SetScaleFitPage();
    EXPECT_DOUBLE_EQ(viewer.Scale(), (680 - 2 * margin) / 792);
    EXPECT_TRUE(vertical.isHidden());

    viewer.SetScaleFitWidth(); // taller than the viewer: room for the vertical bar
    EXPECT_DOUBLE_EQ(viewer.Scale(), (838 - 2 * margin - vertical.sizeHint().width()) / 612);
    EXPECT_FALSE(vertical.isHidden());
    EXPECT_GT(vertical.maximum(), 0);

    viewer.setScale(0.5);
    viewer.setScale(0); // refused
    viewer.setScale(-1);
    EXPECT_EQ(viewer.Scale(), 0.5);
    // A fixed scale has replaced the fit mode, so a new size must not bring back a fitted scale.
    viewer.resize(400, 300);
    EXPECT_EQ(viewer.Scale(), 0.5);
}

TEST(ReportViewer, APaintShowsThePageAndSaysWhichWasPainted)
{
    BKS_ShortsViewer viewer;
    viewer.resize(400, 500);
    viewer.setDocument(documentOf(2));
    viewer.NextPage();
    viewer.SetScaleFitPage();
    std::vector<int> painted;
    QObject::connect(&viewer, &BKS_ShortsViewer::pagePainted, [&](int index) { painted.push_back(index); });
    // grab() paints the widget before it returns, so the signal has already been recorded when the
    // next line looks. One NextPage from the start gives index 1.
    const QImage shot = viewer.grab().toImage();
    EXPECT_EQ(painted, std::vector<int>({ 1 }));
    // The white page in the middle of the dark background.
    EXPECT_EQ(shot.pixelColor(200, 250), QColor(Qt::white));
    EXPECT_NE(shot.pixelColor(2, 2), QColor(Qt::white));
}

TEST(ReportPrinting, TheRangeRunsFromTheDialogsFirstPageToTheDocumentsLast)
{
    // first and last are 1-based as a dialog gives them, with 0 for an end left open; range is the
    // 0-based inclusive result.
    struct Case
    {
        int first;
        int last;
        int pages;
        PageRange range;
    };
    const Case cases[] = {
        { 2, 3, 5, { 1, 2 } },
        { 0, 0, 5, { 0, 4 } }, // every page
        { 1, 9999, 5, { 0, 4 } }, // beyond the document: up to its last page
        { 3, 0, 5, { 2, 4 } },
        { 6, 8, 5, { 5, 4 } }, // a first page beyond the document prints nothing
        { 0, 0, 0, { 0, -1 } },
    };
    for (const Case& c : cases) {
        const PageRange range = printRange(c.first, c.last, c.pages);
        EXPECT_EQ(range, c.range) << c.first << "-" << c.last << " of " << c.pages;
    }
    // A range is empty when its first index lies past its last, as in { 5, 4 }. Asking for 5 to 8
    // of 5 gives { 4, 4 }, which is still one page.
    EXPECT_TRUE(printRange(6, 8, 5).empty());
    EXPECT_FALSE(printRange(5, 8, 5).empty());
}

TEST(ReportPrinting, APageFillsTheSheetInOneDirectionKeepingItsProportions)
{
    // The smaller of the two ratios wins, so nothing runs off the sheet: 2550 / 460 is about 5.543
    // and 3300 / 595 about 5.546, so the width decides by a hair.
    EXPECT_DOUBLE_EQ(printScale({ 2550, 3300 }, { 460, 595 }), 2550.0 / 460);
    EXPECT_DOUBLE_EQ(printScale({ 2550, 3300 }, { 612, 792 }), 2550.0 / 612);
    EXPECT_DOUBLE_EQ(printScale({ 3300, 2550 }, { 612, 792 }), 2550.0 / 792); // landscape: the sheet's height
    // A page without size would mean dividing by zero; it gets the neutral scale instead.
    EXPECT_DOUBLE_EQ(printScale({ 100, 100 }, { 0, 0 }), 1.0);
}

TEST(ReportPrinting, TheChosenPagesGoToThePrinterOneSheetEach)
{
    QTemporaryDir dir;
    const DocumentPtr document = documentOf(5);
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(300);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    // Pages 2 to 3 of 5 become indices 1 and 2, hence two sheets in the file.
    ASSERT_TRUE(printDocument(printer, *document, printRange(2, 3, 5)));
    const QString text = testing_support::pdfText(printer.outputFileName());
    EXPECT_TRUE(text.contains("Page 2"));
    EXPECT_TRUE(text.contains("Page 3"));
    EXPECT_FALSE(text.contains("Page 1"));
    EXPECT_FALSE(text.contains("Page 4"));
    EXPECT_EQ(testing_support::pdfPageSizes(printer.outputFileName()).size(), 2u);

    // A name in a CJK font reads back as written, not as the radicals that share its glyphs.
    auto named = std::make_shared<Document>();
    auto page = std::make_shared<Page>(612, 792);
    page->Append(std::make_shared<TextItem>(QStringLiteral("Spouse: 山田花子"), 36, 36, 300, 20));
    named->AppendPage(page);
    printer.setOutputFileName(dir.filePath("named.pdf"));
    ASSERT_TRUE(printDocument(printer, *named, printRange(0, 0, 1)));
    EXPECT_TRUE(testing_support::pdfText(printer.outputFileName()).contains(QStringLiteral("山田花子")));

    // The folder in this path does not exist, so the printer cannot write its file and the failure
    // must reach the caller as false.
    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(dir.filePath("no/such/folder/x.pdf"));
    EXPECT_FALSE(printDocument(broken, *document, printRange(0, 0, 5)));
}

} // namespace
