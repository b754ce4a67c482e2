/*
 * Checks the detail report from its parts up to the finished document: headers, captions, text
 * helpers, footer, graph, notes and disclaimer pages, then the choice and order of sections. A
 * test fills a snapshot and either calls one method of a prepared report or lets CreateReport
 * build everything from the snapshot's flags. Results are read back as dump lines or as page items
 * by position. Where positions depend on measured text, the measurer is first fixed at 5 points a
 * character and 10 a line. Footers come after the pages are appended, because they print the
 * total.
 */
#include "data/settings/App.h"
#include "detail_report_fixture.h"
#include "platform/Exceptions.h"
#include "platform/report/TextDump.h"
#include "reports/ReportBuilders.h"
#include "reports/detail/rptDetailReport.h"
#include "support/ReportFakes.h"
#include "support/ReportLayoutCheck.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace BKS_Shorts;
using testing_support::MeasurerGuard;

namespace {

using detail_testing::Prepared;

// One flat colour is enough, since the tests look only at sizes: the footer and graph checks work
// from the proportions, and the logo test tells two files apart by width and height.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    return image;
}

// The tests index this list by position, so a text added early on a page shifts what they read
// after it.
std::vector<std::shared_ptr<TextItem>> textsOf(const Page& page)
{
    return detail_testing::itemsOf<TextItem>(page.Items());
}

// The items of a page, one dump line each, without the page's own line.
QStringList itemLines(const Page& page)
{
    QStringList lines = dumpPage(page).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The dump opens with a line for the page itself. Once that is gone, a page without items
    // gives an empty list, which the caption case without captions relies on.
    lines.removeFirst();
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// ------------------------------------------------------------ headers

TEST(DetailHeaders, EachDesignPlacesItsTitleRulesAndNameLine)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        // 0 gives the title at 36, 36 with two rules under it. 1 and 2 give a banner picture and
        // the title at 45, 42, without rules.
        qint64 design;
        // Only 1 prints the name line; 0 and 2 leave it out. Its top is 26 points below the
        // title's in design 0 (36 to 62) and 24 below in design 1 (42 to 66).
        qint64 clientName;
        QStringList expected;
    };
    const QString title = QStringLiteral("text 36 36 540 20 [Arial 14 B C] \"Savings Graph\"");
    const QString classicTitle = QStringLiteral("text 45 42 540 20 [Arial 14 B C] \"Savings Graph\"");
    const QString banner = QStringLiteral("image 9 9 603 24 (1206 x 24)");
    const Case cases[] = {
        { 0, 0, { title, "line 36 54 576 54 [1 #000000]", "line 36 56 576 56 [1 #000000]" } },
        { 0,
            1,
            { title,
                "line 36 54 576 54 [1 #000000]",
                "line 36 56 576 56 [1 #000000]",
                "text 36 62 540 20 [Arial 12 B C] \"Ada and Bo Marsh\"" } },
        { 0, 2, { title, "line 36 54 576 54 [1 #000000]", "line 36 56 576 56 [1 #000000]" } },
        { 1, 0, { banner, classicTitle } },
        { 1, 1, { banner, classicTitle, "text 45 66 540 20 [Arial 12 B C] \"Ada and Bo Marsh\"" } },
        { 2, 2, { banner, classicTitle } },
    };
    for (const Case& c : cases) {
        ReportSnapshot snapshot;
        snapshot.prtPrintClassic = c.design;
        snapshot.prtPrintClientName = c.clientName;
        snapshot.ClientFullName = QStringLiteral("Ada and Bo Marsh");
        Prepared prepared(snapshot);
        // The page belongs to no document: the header needs only a page and a title, and the dump
        // then holds nothing but the header's items.
        Page page(612, 792, prepared.report.oDefaultStyle);
        prepared.report.AddPageHeader(page, QStringLiteral("Savings Graph"));
        EXPECT_EQ(itemLines(page), c.expected) << c.design << " " << c.clientName;
    }
}

TEST(DetailHeaders, LongTitlesAndNamesStayOneLineInsideTheMarginsInEachDesign)
{
    // 3,000 characters with line breaks as the client's name, the notes'
    // title and the adviser's names.
    QString name;
    // Each turn adds 34 characters, so the loop ends after 89 turns with 3,026, just over the
    // 3,000 by which the long items are picked out below.
    while (name.size() < 3000)
        name += QStringLiteral("Alexandra Bartholomew-Constantine\n");
    for (const qint64 design : { 0, 1, 2 }) {
        ReportSnapshot snapshot;
        snapshot.prtPrintClassic = design;
        snapshot.prtPrintClientName = 1;
        snapshot.ClientFullName = name;
        snapshot.ClientNotesTitle = name;
        snapshot.regFirstName = name;
        snapshot.regLastName = name;
        Prepared prepared(snapshot);
        Document& document = *prepared.report.oDoc;
        prepared.report.ClientNotes(document);
        // Empty notes take up one page, so the page appended here has index 1. It has to exist
        // before the footer call, which writes on it and counts the document's pages.
        document.AppendPage(prepared.report.newPage());
        prepared.report.AddFooter(*document.Page(1), 1);

        // The title, the name line and the preparer line: one line each, ending in an ellipsis.
        QStringList shortened;
        for (const PagePtr& page : document.Pages())
            for (const auto& text : textsOf(*page))
                if (text->Text.size() >= 3000) {
                    // Text keeps the whole string while DrawnText holds the shortened one. That is
                    // why the length of Text picks the items and the drawn form is what gets
                    // checked.
                    EXPECT_FALSE(text->DrawnText().contains(QLatin1Char('\n'))) << design;
                    EXPECT_TRUE(text->DrawnText().endsWith(QChar(0x2026))) << design;
                    EXPECT_EQ(text->Lines().size(), 1u) << design;
                    shortened << text->DrawnText().left(12);
                }
        // Twelve characters show which line is which, in page order: the title and the name line
        // come from the notes page, the preparer line from the footer of the second page.
        EXPECT_EQ(shortened.join(" | "), "Alexandra Ba | Alexandra Ba | Provided by:") << design;
        const auto faults = testing_support::checkLayout(document, testing_support::pageFrame(612, 792));
        EXPECT_TRUE(faults.empty()) << design << "\n" << testing_support::describeFaults(faults).toStdString();
    }
}

TEST(DetailHeaders, TableCaptionsSplitAtCommasAndAdvanceByTheTallest)
{
    struct Case
    {
        const char* name;
        qint64 left;
        // Widens each caption's box without moving the next column: with 15, the column of 200 at
        // 36 gets a box 215 wide, yet the next one starts at 236.
        qint64 widthAdjust;
        QStringList captions;
        // The left edge is cut to whole points after each column: 36 + 50.7 gives 86, then 86 +
        // 50.7 gives 136. Adding all widths first and cutting once would give 137.
        std::vector<double> widths;
        QStringList expected;
        // Nine points for each line of the tallest caption, plus 2: one line gives 11, two give
        // 20, four give 38, and no captions at all still give 2.
        qint64 advance;
    };
    const Case cases[] = {
        { "worked example",
            36,
            15,
            { "Description", "Current,Value" },
            { 200, 80 },
            { "text 36 120 215 9 [Arial 8 B L] \"Description\"",
                "text 236 120 95 9 [Arial 8 B C] \"Current\"",
                "text 236 129 95 9 [Arial 8 B C] \"Value\"" },
            20 },
        { "no captions", 36, 0, {}, {}, {}, 2 },
        { "four lines",
            36,
            0,
            { "Estimated,Return,BEFORE,Retirement*" },
            { 60 },
            { "text 36 120 60 9 [Arial 8 B L] \"Estimated\"",
                "text 36 129 60 9 [Arial 8 B L] \"Return\"",
                "text 36 138 60 9 [Arial 8 B L] \"BEFORE\"",
                "text 36 147 60 9 [Arial 8 B L] \"Retirement*\"" },
            38 },
        { "blanks around a comma",
            36,
            0,
            { " Current , Value " },
            { 80 },
            { "text 36 120 80 9 [Arial 8 B L] \"Current\"", "text 36 129 80 9 [Arial 8 B L] \"Value\"" },
            20 },
        { "fractions dropped at each column",
            36,
            0,
            { "A", "B", "C" },
            { 50.7, 50.7, 50.7 },
            { "text 36 120 50.7 9 [Arial 8 B L] \"A\"",
                "text 86 120 50.7 9 [Arial 8 B C] \"B\"",
                "text 136 120 50.7 9 [Arial 8 B C] \"C\"" },
            11 },
    };
    for (const Case& c : cases) {
        Prepared prepared;
        Page page(612, 792, prepared.report.oDefaultStyle);
        qint64 top = 120;
        // The call changes top in place, so the caller's variable afterwards holds the position
        // below the captions.
        prepared.report.AddTableHeader(page, c.left, top, c.widthAdjust, c.captions, c.widths);
        EXPECT_EQ(itemLines(page), c.expected) << c.name;
        EXPECT_EQ(top, 120 + c.advance) << c.name;
    }

    Prepared prepared;
    Page page(612, 792, prepared.report.oDefaultStyle);
    qint64 top = 120;
    // Two captions with one width: the call throws when a column has no width of its own.
    EXPECT_THROW(prepared.report.AddTableHeader(page, 36, top, 0, { "A", "B" }, { 50 }), OutOfBoundsException);
}

TEST(DetailHeaders, AbbreviateDollarsShortensMillionsAndBillions)
{
    // $1,000,000 itself stays as written, and one dollar more is shortened to two decimals. The
    // change to billions goes by the rounded figure: $999,995,000 is 999.995 million, which would
    // round to 1000.00, so it prints as $1.00B, while one dollar less prints as $999.99M. The
    // negative amount is left alone.
    const std::pair<const char*, const char*> cases[] = {
        { "$1,000,000", "$1,000,000" },
        { "$1,000,001", "$1.00M" },
        { "$2,500,000", "$2.50M" },
        { "$999,994,999", "$999.99M" },
        // Millions that would show as 1000.00 are billions.
        { "$999,995,000", "$1.00B" },
        { "$999,999,999", "$1.00B" },
        { "$1,000,000,000", "$1.00B" },
        { "$1,234,567,890", "$1.23B" },
        { "-$5,000,000", "-$5,000,000" },
        { "$85,000", "$85,000" },
        { "", "" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(rptDetailReport::AbbreviateDollars(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;
}

TEST(DetailNotes, CompressEndOfLineNormalisesLineEndsAndBlankLines)
{
    // The three kinds of line end become a single newline, and lines holding only blanks or tabs
    // are dropped. Blanks at the two ends of the whole text are cut, but an inner line keeps its
    // indent, as the two blanks before b show.
    const std::pair<const char*, const char*> cases[] = {
        { "one\r\ntwo\rthree\nfour", "one\ntwo\nthree\nfour" },
        { "a\n\n\nb", "a\nb" },
        { "a\n \t\nb", "a\nb" },
        { "  a\n  b  ", "a\n  b" },
        { "", "" },
        { " \t\n ", "" },
        { "a\r\n\r\nb", "a\nb" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(rptDetailReport::CompressEndOfLine(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;
}

// ------------------------------------------------------------ footer

struct FooterCase
{
    const char* name;
    QSize logo; // empty: no logo
    // The logo's box in points. From 200 pixels wide, the width is 99.75 and the height follows:
    // 600 x 150 gives 99.75 / 4 = 24.9375. Narrower logos get a height of about 22.167 and the
    // width follows: 150 x 50 gives 66.5.
    std::optional<Rect> drawn;
    // Left edge of the 150-point box in which the number is centred. With no logo, a box from 476
    // would end the number at 476 + 47.5 + 55 = 578.5, past the margin at 576. From 473 it ends at
    // 575.5.
    double numberLeft;
};

TEST(DetailFooter, RuleNamesLogoAndPageNumberOnLetter)
{
    // Every character 5 points wide: "Page 2 of 3" measures 55.
    MeasurerGuard fixed(5, 10);
    // For the square logo the room is 792 - 18 - 747 = 27 points, so both sides become 27. The
    // right edge stays at 473.609 + 99.75 = 573.359, which puts the left edge at 546.359.
    const FooterCase cases[] = {
        { "wide logo", { 600, 150 }, Rect { 473.609, 747, 99.75, 24.9375 }, 242 },
        { "narrow logo", { 150, 50 }, Rect { 492.406, 747, 66.5, 22.1667 }, 242 },
        { "200 pixels", { 200, 50 }, Rect { 473.609, 747, 99.75, 24.9375 }, 242 },
        { "199 pixels", { 199, 50 }, Rect { 480.125, 747, 88.223, 22.167 }, 242 },
        // A square logo would reach 846.75: it is capped 18 points above the foot, right edge kept.
        { "square logo", { 200, 200 }, Rect { 546.359, 747, 27, 27 }, 242 },
        // Centred in its box from 476, the number would end past the right margin: the box moves left.
        { "no logo", {}, std::nullopt, 473 },
    };
    for (const FooterCase& c : cases) {
        ReportSnapshot snapshot;
        snapshot.regFirstName = QStringLiteral("Sam");
        snapshot.regLastName = QStringLiteral("Reyes");
        Prepared prepared(snapshot);
        // All three pages have to be there before the footer is added, because the total is taken
        // from the document. The index passed below counts from zero, so 1 prints as page 2.
        for (int i = 0; i < 3; ++i)
            prepared.report.oDoc->AppendPage(prepared.report.newPage());
        if (!c.logo.isEmpty())
            prepared.report.footerPic = picture(c.logo.width(), c.logo.height());
        Page& page = *prepared.report.oDoc->Page(1);
        prepared.report.AddFooter(page, 1);

        const auto& items = page.Items();
        // The order of the items is fixed: rule, names, the logo if there is one, number. Stopping
        // on a wrong count keeps the lookups by index below from reading another item or running
        // past the end.
        ASSERT_EQ(items.size(), c.drawn ? 4u : 3u) << c.name;
        EXPECT_EQ(dumpPage(page).split('\n')[1].trimmed(), "line 36 745 576 745 [0.5 #3b5925]") << c.name;
        EXPECT_EQ(items[1]->Bounds(), (Rect { 36, 747, 250, 10 })) << c.name;
        EXPECT_EQ(std::static_pointer_cast<TextItem>(items[1])->Text, "Provided by: Sam Reyes");
        if (c.drawn) {
            const Rect r = items[2]->Bounds();
            EXPECT_NEAR(r.Left, c.drawn->Left, 0.001) << c.name;
            EXPECT_EQ(r.Top, c.drawn->Top) << c.name;
            EXPECT_NEAR(r.Width, c.drawn->Width, 0.001) << c.name;
            EXPECT_NEAR(r.Height, c.drawn->Height, 0.001) << c.name;
            EXPECT_LE(r.Bottom(), 792 - 18) << c.name;
        }
        auto number = std::static_pointer_cast<TextItem>(items.back());
        EXPECT_EQ(number->Text, "Page 2 of 3") << c.name;
        EXPECT_EQ(number->Bounds(), (Rect { c.numberLeft, 747, 150, 10 })) << c.name;
    }
}

TEST(DetailFooter, MissingAdviserNamesPrintAsEmptyText)
{
    // app() is shared by the tests, so it is reset before the names are cleared and again once the
    // snapshot is taken. The checks in between use EXPECT, which lets the second reset run even
    // when one of them fails.
    resetApp();
    app().regFirstName.clear();
    app().regLastName.clear();
    const ReportSnapshot snapshot = takeReportSnapshot(ReportKind::DetailedReport, 0, 100);
    EXPECT_EQ(snapshot.regFirstName, QString());
    EXPECT_EQ(snapshot.regLastName, QString());
    resetApp();
    EXPECT_EQ(app().regFirstName.size(), 1u);

    Prepared prepared(snapshot);
    prepared.report.oDoc->AppendPage(prepared.report.newPage());
    prepared.report.oDoc->AppendPage(prepared.report.newPage());
    prepared.report.AddFooter(*prepared.report.oDoc->Page(1), 1);
    // A blank always stands between first and last name, so two empty names leave two blanks after
    // the colon.
    EXPECT_EQ(textsOf(*prepared.report.oDoc->Page(1))[0]->Text, "Provided by:  ");
}

TEST(DetailFooter, TheJpegLogoIsTakenBeforeThePngOne)
{
    QTemporaryDir folder;
    const QString jpeg = QDir(folder.path()).filePath("DefaultLogoSmall.jpg");
    const QString png = QDir(folder.path()).filePath("DefaultLogoSmall.png");
    // The two files hold pictures of different size, so the size found in the footer tells which
    // file was taken.
    ASSERT_TRUE(picture(600, 150).save(jpeg, "JPG"));
    ASSERT_TRUE(picture(150, 50).save(png, "PNG"));

    auto footerLogo = [&folder]() -> std::optional<QSize> {
        ReportSnapshot snapshot;
        snapshot.appDataFolder = folder.path();
        // Two graph sections give a second page, the first one that can carry a footer. Page
        // numbers have to be on as well, because the footer is left out without them.
        snapshot.prtIncludeIncomeGraph = 1;
        snapshot.prtIncludeSavingsGraph = 1;
        snapshot.prtIncludePageNumbers = 1;
        snapshot.copyIncomeGraph = picture(1552, 776);
        snapshot.copySavingsGraph = picture(1552, 776);
        rptDetailReport report(snapshot);
        const DocumentPtr document = report.CreateReport();
        // The footer's logo stands at 747, so the limit of 700 passes over pictures higher on the
        // page, such as the graph.
        for (const ItemPtr& item : document->Page(1)->Items())
            if (auto image = std::dynamic_pointer_cast<ImageItem>(item); image && image->Top > 700)
                return image->Picture.size();
        return std::nullopt;
    };
    EXPECT_EQ(footerLogo(), QSize(600, 150));
    // Each call of footerLogo builds a new report that looks in the folder again. Removing the
    // files one after the other leaves first the PNG alone and then no logo, which gives a footer
    // without a picture and no error.
    QFile::remove(jpeg);
    EXPECT_EQ(footerLogo(), QSize(150, 50));
    QFile::remove(png);
    EXPECT_EQ(footerLogo(), std::nullopt);
}

// ------------------------------------------------------------ graph pages

TEST(DetailGraphPages, BodyStartsUnderTheHeaderAndThePictureFillsTheWidth)
{
    MeasurerGuard fixed(5, 10);
    for (const bool savings : { false, true }) {
        ReportSnapshot snapshot;
        snapshot.copyIncomeGraph = picture(2000, 1000);
        snapshot.copySavingsGraph = picture(2000, 1000);
        // The search for the picture below keeps the last one it meets. This design adds no
        // banner, so that can only be the graph.
        snapshot.prtPrintClassic = 0;
        Prepared prepared(snapshot);
        const PagePtr page = savings ? prepared.report.SavingsGraph() : prepared.report.IncomeGraph();
        const auto texts = textsOf(*page);
        // Title, paragraph, (note,) disclaimer.
        ASSERT_EQ(texts.size(), savings ? 4u : 3u);
        const auto& paragraph = texts[1];
        EXPECT_EQ(paragraph->Top, 129);
        // Everything under the paragraph moves with its height. If it is 10 points high, the note
        // stands at 149, the picture runs from 185 to 455, and the disclaimer starts at 495.
        const double h = paragraph->Bounds().Height;
        std::shared_ptr<ImageItem> image;
        for (const ItemPtr& item : page->Items())
            if (auto i = std::dynamic_pointer_cast<ImageItem>(item))
                image = i;
        ASSERT_TRUE(image);
        if (savings) {
            EXPECT_EQ(texts[2]->Top, std::trunc(h + 139));
            EXPECT_EQ(image->Top, texts[2]->Top + 36);
        } else {
            // The income page has no note, yet its picture starts at the same distance from the
            // paragraph as on the savings page.
            EXPECT_EQ(image->Top, std::trunc(h + 139) + 36);
        }
        EXPECT_EQ(image->Left, 36);
        EXPECT_EQ(image->Width, 540);
        // The picture is twice as wide as high and keeps that proportion, so the full width of 540
        // gives 270.
        EXPECT_EQ(image->Height, 270);
        // An empty disclaimer is still placed, under the picture.
        EXPECT_EQ(texts.back()->Text, "");
        EXPECT_EQ(texts.back()->Top, std::trunc(270 + image->Top + 10) + 30);
    }
}

TEST(DetailGraphPages, ATallGraphGivesWaySoTheDisclaimerEndsAboveTheFooter)
{
    MeasurerGuard fixed(5, 10);
    for (const bool savings : { false, true }) {
        ReportSnapshot snapshot;
        // At the full width of 540 this picture would be 1,080 points high, more than the whole
        // page of 792. Both sides therefore have to shrink together, and the left edge stays at
        // 36.
        snapshot.copyIncomeGraph = picture(600, 1200);
        snapshot.copySavingsGraph = picture(600, 1200);
        snapshot.iniRigDisclaimer = QString(400, QLatin1Char('x'));
        snapshot.prtPrintClassic = 0; // no banner picture
        Prepared prepared(snapshot);
        const PagePtr page = savings ? prepared.report.SavingsGraph() : prepared.report.IncomeGraph();
        const auto disclaimer = textsOf(*page).back();
        // 744 is the lower limit for body text, one point above the footer's rule at 745.
        EXPECT_LE(disclaimer->Bounds().Bottom(), 744);
        for (const ItemPtr& item : page->Items())
            if (auto image = std::dynamic_pointer_cast<ImageItem>(item)) {
                EXPECT_EQ(image->Left, 36);
                EXPECT_NEAR(image->Width / image->Height, 0.5, 1e-9);
                // The disclaimer goes 40 points under the picture, but its position is cut to
                // whole points on the way, which can take off almost one point. The + 1 allows for
                // that.
                EXPECT_LE(image->Bounds().Bottom() + 40, disclaimer->Top + 1);
            }
    }
}

TEST(DetailGraphPages, AMissingPictureFailsTheBuild)
{
    // The default snapshot holds no graph pictures. Both methods then throw and return no page, so
    // a report cannot come out with an empty space where a graph belongs.
    Prepared prepared;
    EXPECT_THROW(prepared.report.IncomeGraph(), ReportFailure);
    EXPECT_THROW(prepared.report.SavingsGraph(), ReportFailure);
}

// ------------------------------------------------------------ notes

TEST(DetailNotes, ABlankTitlePrintsTheDefaultAndLongNotesGoOnOverFurtherPages)
{
    MeasurerGuard fixed(5, 10);
    QStringList lines;
    // At 62 lines a page, 150 lines fill two pages and leave 26 for a third.
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Note line %1").arg(i);
    ReportSnapshot snapshot;
    // Blanks alone count as no title. A title with text in it, like the one used further down, is
    // printed with its outer blanks kept.
    snapshot.ClientNotesTitle = QStringLiteral("   ");
    snapshot.ClientNotes = lines.join('\n');
    Prepared prepared(snapshot);
    Document document;
    prepared.report.ClientNotes(document);
    // 623 points a box from 121: 62 lines a page.
    ASSERT_EQ(document.PageCount(), 3);
    QStringList printed;
    for (const PagePtr& page : document.Pages()) {
        const auto texts = textsOf(*page);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->Text, "Notes About This Plan");
        EXPECT_EQ(texts[1]->Bounds(), (Rect { 36, 121, 540, 623 }));
        EXPECT_LE(texts[1]->TextExtent().Bottom(), 744);
        printed << texts[1]->Text;
    }
    // The line break at which the notes are split is on neither page, so joining the pages with
    // one gives back the original text.
    EXPECT_EQ(printed.join('\n'), snapshot.ClientNotes); // nothing lost or repeated
    EXPECT_EQ(snapshot.ClientNotesTitle, "   ");

    // A wrapped paragraph splits after a wrapped line; empty notes give one page.
    snapshot.ClientNotes = QString(20000, QLatin1Char('w')).replace(QRegularExpression("w{9}"), "wwwwwwww ");
    snapshot.ClientNotesTitle = QStringLiteral(" Our plan ");
    Prepared wrapped(snapshot);
    Document more;
    wrapped.report.ClientNotes(more);
    // These pages are joined with nothing between them: a split inside a paragraph drops no
    // character, not even the blank at the end of a wrapped line.
    QString joined;
    for (const PagePtr& page : more.Pages()) {
        EXPECT_EQ(textsOf(*page)[0]->Text, " Our plan ");
        joined += textsOf(*page)[1]->Text;
    }
    // The replacement turns nine letters into eight and a blank, so the text stays 20,000
    // characters long. At 108 characters a line that makes over 180 lines, well beyond the 62 of
    // one page.
    EXPECT_GT(more.PageCount(), 1);
    EXPECT_EQ(joined, snapshot.ClientNotes);

    snapshot.ClientNotes.clear();
    Prepared empty(snapshot);
    Document one;
    empty.report.ClientNotes(one);
    ASSERT_EQ(one.PageCount(), 1);
    EXPECT_EQ(textsOf(*one.Page(0))[1]->Text, "");
}

// ------------------------------------------------------------ disclaimers

// The disclaimer pages of a text: each page's paragraph texts (the header left out).
std::vector<QStringList> disclaimerPages(const QString& text, std::vector<double>* bottoms = nullptr)
{
    // The measurer is left to the caller. Page breaks follow from line widths and heights, so a
    // test that checks them has to fix it before calling this.
    ReportSnapshot snapshot;
    snapshot.disclaimerText = text;
    Prepared prepared(snapshot);
    Document document;
    prepared.report.Disclaimers(document);
    std::vector<QStringList> pages;
    for (int i = 0; i < document.PageCount(); ++i) {
        const PagePtr page = document.Page(i);
        QStringList paragraphs;
        double bottom = 0;
        for (const auto& item : textsOf(*page)) {
            // Paragraphs start at 111 and the closing lines stand at 720 and 730, so what remains
            // between the two limits is the disclaimer text alone.
            if (item->Top < 100 || item->Top >= 720)
                continue; // the header and the closing lines
            paragraphs << item->Text;
            bottom = std::max(bottom, item->Bounds().Bottom());
        }
        pages.push_back(paragraphs);
        if (bottoms)
            bottoms->push_back(bottom);
    }
    return pages;
}

TEST(DetailDisclaimers, AShortTextIsOnePageWithTheClosingLines)
{
    MeasurerGuard fixed(5, 10);
    ReportSnapshot snapshot;
    // Split at the line breaks, this gives four pieces, of which the x and the empty one are
    // skipped without leaving a gap: First. stands at 121 and Second. directly below it at 131.
    snapshot.disclaimerText = QStringLiteral("First.\nx\n\nSecond.");
    snapshot.shortVersion = QStringLiteral("2026.1");
    Prepared prepared(snapshot);
    Document document;
    prepared.report.Disclaimers(document);
    ASSERT_EQ(document.PageCount(), 1);
    const auto texts = textsOf(*document.Page(0));
    // Title, the opening empty paragraph, two paragraphs (one-character and empty ones left out), closing lines.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[1]->Text, "");
    EXPECT_EQ(texts[1]->Top, 111);
    EXPECT_EQ(texts[2]->Text, "First.");
    EXPECT_EQ(texts[2]->Top, 121);
    EXPECT_EQ(texts[3]->Text, "Second.");
    EXPECT_EQ(texts[3]->Top, 131);
    EXPECT_EQ(texts[4]->Text, "Ambervale - Version 2026.1");
    EXPECT_EQ(texts[4]->Bounds(), (Rect { 36, 720, 540, 20 }));
    EXPECT_EQ(texts[5]->Top, 730);

    // An empty text still gives its one page.
    EXPECT_EQ(disclaimerPages(QString()), (std::vector<QStringList> { { "" } }));
}

TEST(DetailDisclaimers, ParagraphsThatPassTheFooterBandStartTheNextPageAndNothingIsLost)
{
    // 540 / 5 = 108 characters a line, 10 points each.
    MeasurerGuard fixed(5, 10);
    // Two of these words with a blank between them take 201 characters and cannot share a line of
    // 108, so a paragraph has as many lines as words.
    const QString line(100, QLatin1Char('a'));
    auto paragraph = [&line](int lines) {
        QStringList words;
        for (int i = 0; i < lines; ++i)
            words << line;
        return words.join(' ');
    };
    struct Case
    {
        const char* name;
        QStringList paragraphs;
        std::size_t pages;
    };
    QStringList carried; // 60 one-line paragraphs fill the first page down to 721 (with the empty one)
    for (int i = 0; i < 60; ++i)
        carried << line;
    carried << paragraph(10); // a ten-line paragraph that must go to the next page whole
    QStringList overLong { paragraph(5), paragraph(70) }; // longer than a page
    QStringList nearClosing; // the last page's text would reach the closing lines
    for (int i = 0; i < 62; ++i)
        nearClosing << line;
    // Each list needs its second page for another reason. The carried paragraph would run from 721
    // to 821, past the limit of 744. The one of 70 lines needs 700 points, more than a page
    // offers. The 62 single lines end at 121 + 620 = 741, which is within 744 but past 720, where
    // the closing lines of a last page begin.
    const Case cases[] = {
        { "carried ten-line paragraph", carried, 2 },
        { "paragraph longer than a page", overLong, 2 },
        { "last page reaching the closing lines", nearClosing, 2 },
    };
    for (const Case& c : cases) {
        std::vector<double> bottoms;
        const auto pages = disclaimerPages(c.paragraphs.join('\n'), &bottoms);
        EXPECT_EQ(pages.size(), c.pages) << c.name;
        QStringList all;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_FALSE(pages[i].isEmpty()) << c.name << " page " << i;
            EXPECT_LE(bottoms[i], i + 1 == pages.size() ? 720 : 744) << c.name << " page " << i;
            all << pages[i];
        }
        all.removeFirst(); // the empty paragraph the first page opens with
        // The split paragraph's parts rejoin into the text as given.
        EXPECT_EQ(all.join(' ').remove(' '), c.paragraphs.join(' ').remove(' ')) << c.name;
    }
    // The ten-line paragraph is not split: it opens the second page.
    const auto pages = disclaimerPages(carried.join('\n'));
    ASSERT_EQ(pages.size(), 2u);
    // Only the first page opens with an empty paragraph, so the carried one is the very first text
    // found on the second.
    EXPECT_EQ(pages[1].front(), paragraph(10));
}

// ------------------------------------------------------------ assembly

ReportSnapshot withGraphs()
{
    // The graph sections throw when their pictures are missing, so the assembly tests that switch
    // them on start from this snapshot.
    ReportSnapshot snapshot;
    snapshot.copyIncomeGraph = picture(1552, 776);
    snapshot.copySavingsGraph = picture(1552, 776);
    return snapshot;
}

// The page titles of a document (the first centred 14-point text of each page).
QStringList titles(const Document& document)
{
    QStringList result;
    // front() needs at least one text on the page; the title set by the page header provides it.
    for (const PagePtr& page : document.Pages())
        result << textsOf(*page).front()->Text;
    return result;
}

TEST(DetailAssembly, SectionsFollowTheirFlagsInTheTablesOrder)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        const char* name;
        std::function<void(ReportSnapshot&)> set;
        QStringList titles;
    };
    const QString income = QStringLiteral("Retirement Income Graph");
    const QString savings = QStringLiteral("Savings Graph");
    const QString notes = QStringLiteral("Our Notes");
    const QString disclaimers = QStringLiteral("Important Notes About This Report");
    // A section is chosen by a flag of exactly 1. Notes need an open client file as well, and the
    // always flag brings the disclaimers without their own flag. One case sets its flags in a
    // different order from the expected titles, to show that the order of setting has no effect.
    const Case cases[] = {
        { "nothing chosen", [](ReportSnapshot&) {}, {} },
        { "a flag of 2 is not chosen",
            [](ReportSnapshot& s) {
                s.prtIncludeIncomeGraph = 2;
                s.prtIncludeDisclaimers = 2;
                s.prtIncludeClientNotes = 2;
                s.clientFileOpen = true;
            },
            {} },
        { "notes without a client file",
            [](ReportSnapshot& s) {
                s.prtIncludeClientNotes = 1;
                s.prtIncludeSavingsGraph = 1;
            },
            { savings } },
        { "all in order",
            [](ReportSnapshot& s) {
                s.prtIncludeDisclaimers = 1;
                s.prtIncludeSavingsGraph = 1;
                s.prtIncludeIncomeGraph = 1;
                s.prtIncludeClientNotes = 1;
                s.clientFileOpen = true;
            },
            { notes, income, savings, disclaimers } },
        { "disclaimers always", [](ReportSnapshot& s) { s.prtIncludeDisclaimersAlways = 1; }, { disclaimers } },
    };
    for (const Case& c : cases) {
        ReportSnapshot snapshot = withGraphs();
        snapshot.ClientNotesTitle = notes;
        c.set(snapshot);
        rptDetailReport report(snapshot);
        const DocumentPtr document = report.CreateReport();
        EXPECT_EQ(titles(*document), c.titles) << c.name;
        for (const PagePtr& page : document->Pages())
            EXPECT_EQ(QSizeF(page->Width(), page->Height()), QSizeF(612, 792)) << c.name;
    }
}

TEST(DetailAssembly, FootersNumberEveryPageButTheFirst)
{
    MeasurerGuard fixed(5, 10);
    // With twoPages set, the savings graph and the disclaimers join the income graph, which makes
    // three pages in all.
    auto footerTexts = [](qint64 pageNumbers, bool twoPages) {
        ReportSnapshot snapshot = withGraphs();
        snapshot.prtIncludeIncomeGraph = 1;
        snapshot.prtIncludeSavingsGraph = twoPages ? 1 : 0;
        snapshot.prtIncludeDisclaimers = twoPages ? 1 : 0;
        snapshot.prtIncludePageNumbers = pageNumbers;
        rptDetailReport report(snapshot);
        const DocumentPtr document = report.CreateReport();
        std::vector<QStringList> perPage;
        for (const PagePtr& page : document->Pages()) {
            // The names and the page number both have their top at 747, which tells them from the
            // body texts. The rule and a logo are not texts and so are not collected.
            QStringList footer;
            for (const auto& text : textsOf(*page))
                if (text->Top == 747)
                    footer << text->Text;
            perPage.push_back(footer);
        }
        return perPage;
    };
    EXPECT_EQ(footerTexts(1, false), (std::vector<QStringList> { {} })); // one page: no footer
    EXPECT_EQ(footerTexts(1, true),
        (std::vector<QStringList> { {}, { "Provided by:  ", "Page 2 of 3" }, { "Provided by:  ", "Page 3 of 3" } }));
    // Turning page numbers off removes the preparer line too, not just the number.
    EXPECT_EQ(footerTexts(0, true), (std::vector<QStringList> { {}, {}, {} }));
}

TEST(DetailAssembly, TheSecondDistributionPageFollowsOnlyAFullFirstPage)
{
    // A projection of which the worksheet shows `years` years, with two more
    // years projected for a younger spouse, which no page counts.
    auto pages = [](qint64 years) {
        ReportSnapshot snapshot;
        snapshot.prtIncludeRMDs = 1;
        const auto columns = calc::buildStandardColumnDictionary(true);
        // Rows are numbered from 1, and two more are filled than the worksheet shows. With 33
        // years there are 35 rows, so a count of rows would wrongly ask for the second page.
        snapshot.sVal.resize(years + 2, columns->count());
        for (qint64 r = 1; r <= years + 2; ++r) {
            snapshot.sVal.set(r, columns->value("year"), static_cast<double>(2025 + r));
            snapshot.sVal.set(r, columns->value("age0"), static_cast<double>(60 + r - 1));
            snapshot.sVal.set(r, columns->value("age1"), static_cast<double>(58 + r - 1));
        }
        snapshot.sCol = columns;
        // This age marks the last year shown: age0 is 60 in row 1, so 33 years end at 92. The two
        // rows after it are past the end.
        snapshot.projectionPlan.EndIllustrationAge = 60 + years - 1;
        rptDetailReport report(snapshot);
        // The two page builders are replaced before CreateReport runs them, each by one that
        // appends a bare page. What is left to test is the choice of sections: 33 years need one
        // page, and the 34th brings the second. The loop takes references, since changing copies
        // would leave the report as it was.
        for (DetailSection& section : report.sections)
            if (section.kind == DetailSectionKind::MinimumDistributions
                || section.kind == DetailSectionKind::MinimumDistributionsSecondPage)
                section.build = [](rptDetailReport& r) { r.oDoc->AppendPage(r.newPage()); };
        return report.CreateReport()->PageCount();
    };
    EXPECT_EQ(pages(32), 1);
    EXPECT_EQ(pages(33), 1);
    EXPECT_EQ(pages(34), 2);
    EXPECT_EQ(pages(35), 2);
}

TEST(DetailAssembly, TheBuildStopsAtAYieldPointWhenAsked)
{
    ReportSnapshot snapshot = withGraphs();
    snapshot.prtIncludeIncomeGraph = 1;
    snapshot.prtIncludeDisclaimers = 1;
    snapshot.disclaimerText = QStringLiteral("One.\nTwo.");
    int checks = 0;
    const ReportBuilder* build = findReportBuilder(ReportKind::DetailedReport);
    // The builder is called through this pointer below, so the test has to end here if none was
    // found.
    ASSERT_NE(build, nullptr);
    EXPECT_THROW((*build)(snapshot,
                     [&checks] {
                         if (++checks == 2)
                             throw ReportFailure("stopped");
                     }),
        ReportFailure);
    // Throwing from the callback is what stops the build: the exception passes out through the
    // builder to the caller. A count still at 2 shows that the callback was not called again after
    // that.
    EXPECT_EQ(checks, 2);
}

} // namespace
