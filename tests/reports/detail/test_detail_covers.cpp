/*
 * Builds the two kinds of cover page, classic for design 0 and picture-backed for designs 1 and 2,
 * and checks where their parts land. The title, the name, the date, the disclaimer and the
 * preparer block depend on each other: a logo moves the parts below it, and a long disclaimer
 * moves the block. Tests write logo files to temporary folders and hand the folder to the report
 * through the snapshot. The last tests build whole reports, to see what a cover changes on the
 * pages after it. Most positions assume the fixed measurer of 5 points a character and 10 a line.
 */
#include "plan_snapshot_fixture.h"
#include "platform/Exceptions.h"
#include "platform/report/TextDump.h"
#include "reports/detail/AssumptionRows.h"
#include "support/ReportFakes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace BKS_Shorts;
using namespace plan_fixture;
using testing_support::MeasurerGuard;

namespace {

// A cover's snapshot: a title, today's date, no branding.
ReportSnapshot coverSnapshot(qint64 design)
{
    // The date is set by hand, so the printed date doesn't change with the day the test runs.
    ReportSnapshot s = coupleSnapshot();
    s.prtPrintClassic = design;
    s.prtTitle = QStringLiteral("Retirement Plan");
    s.prtTitleLifeNeeds = QStringLiteral("Survivor Plan");
    s.today = QDate(2027, 1, 1);
    return s;
}

// Gives one trimmed line for each item of the page's text dump. The first line of the dump is
// dropped, so index 0 is the first item.
QStringList itemLines(const Page& page)
{
    QStringList lines = dumpPage(page).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeFirst();
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// The image items of a page.
std::vector<std::shared_ptr<ImageItem>> imagesOf(const Page& page)
{
    std::vector<std::shared_ptr<ImageItem>> images;
    for (const ItemPtr& item : page.Items())
        if (auto image = std::dynamic_pointer_cast<ImageItem>(item))
            images.push_back(image);
    return images;
}

// The assertion ends this function, not the test that called it; a picture that can't be saved
// still marks the test as failed.
void writePicture(const QString& path, int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

// A folder holding the adviser's cover logo.
struct LogoFolder
{
    // The temporary folder is a member, so it exists before this body runs. It is deleted together
    // with the object, which therefore has to live until the page has been built.
    LogoFolder(int width, int height)
    {
        writePicture(dir.filePath(QStringLiteral("DefaultLogo.jpg")), width, height, "JPG");
    }
    QTemporaryDir dir;
};

// ------------------------------------------------------------ classic cover

TEST(DetailCovers, ClassicCoverWithoutLogoFollowsTheWorkedExample)
{
    MeasurerGuard fixed(5, 10);
    PreparedReport built(coverSnapshot(0));
    const PagePtr page = built.report.PrintCover2();
    // The preparer block with every branding value and the adviser's names
    // empty: seven lines from 592, 433.108... wide.
    const QString block = QStringLiteral("433.108");
    // The order counts as well as the positions: frames, title, rules, then the centred lines and
    // the block. The block's width is 576 / 1.333 + 1 = 433.108. Empty values leave their joining
    // characters behind: the name line is a single blank, and the city line is a comma and two
    // blanks.
    const QStringList expected {
        "rect 18 36 576 720 [2 #000000 fill none]",
        "rect 23 41 566 710 [1 #000000 fill none]",
        "text 57 92 576 20 [Arial 14 B L] \"Retirement Plan\"",
        "line 57 112 566 112 [1 #000000]",
        "line 57 114 566 114 [1 #000000]",
        "text 18 164 576 20 [Arial 10 B C] \"for\"",
        "text 18 194 576 20 [Arial 10 B C] \"Ann and Bob Marsh\"",
        "text 18 230 576 20 [Arial 10 B C] \"January 1, 2027\"",
        "text 57 592 " + block + " 20 [Arial 9 B L] \"Provided by:\"",
        "text 57 610 " + block + " 20 [Arial 9 B L] \" \"",
        "text 57 621 " + block + " 20 [Arial 9 B L] \"\"",
        "text 57 632 " + block + " 20 [Arial 9 B L] \"\"",
        "text 57 643 " + block + " 20 [Arial 9 B L] \",  \"",
        "text 57 654 " + block + " 20 [Arial 9 B L] \"Phone: \"",
        "text 57 665 " + block + " 20 [Arial 9 B L] \"Email: \"",
    };
    const QStringList lines = itemLines(*page);
    // The sizes must agree before the loop, which reads both lists by the same index.
    ASSERT_EQ(lines.size(), expected.size()) << lines.join('\n').toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i << ": " << lines[i].toStdString();
}

TEST(DetailCovers, LogoSizeFollowsItsWidthAndIsCappedInHeight)
{
    struct Case
    {
        QSize pixels;
        QSizeF points;
    };
    // From 400 pixels on, the width is 199.5 points; at 399 and below, a pixel counts 133/300 of a
    // point, so 399 gives 176.89. The height follows the proportions: 200 x 199.5 / 600 = 66.5.
    // The last logo would be 598.5 points high, so the cap sets 100 and the width becomes 100 x
    // 400 / 1200 = 33.33.
    const Case cases[] = {
        { { 600, 200 }, { 199.5, 66.5 } },
        { { 400, 100 }, { 199.5, 49.875 } },
        { { 399, 133 }, { 176.89, 58.9633 } },
        { { 300, 150 }, { 133, 66.5 } },
        // A tall logo keeps its proportions at 100 points high.
        { { 400, 1200 }, { 33.3333, 100 } },
    };
    for (const Case& c : cases) {
        const QSizeF size = rptDetailReport::CoverLogoSize(c.pixels);
        EXPECT_NEAR(size.width(), c.points.width(), 1e-3) << c.pixels.width() << "x" << c.pixels.height();
        EXPECT_NEAR(size.height(), c.points.height(), 1e-3) << c.pixels.width() << "x" << c.pixels.height();
    }
}

TEST(DetailCovers, ClassicCoverWithALogoMovesTheTitleLinesButNotTheBlock)
{
    MeasurerGuard fixed(5, 10);
    LogoFolder logo(600, 200);
    ReportSnapshot s = coverSnapshot(0);
    s.appDataFolder = logo.dir.path();
    PreparedReport built(s);
    const PagePtr page = built.report.PrintCover2();
    const auto images = imagesOf(*page);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->Bounds(), (Rect { 54, 72, 199.5, 66.5 }));
    // Without a logo the title stands at 92. It moves down by 76 to 168, and the rules and the
    // centred lines move by the same amount: "for" goes from 164 to 240. The left edge changes
    // too, from 57 to 54.
    EXPECT_EQ(find(*page, "Retirement Plan")->top, 168);
    EXPECT_EQ(find(*page, "Retirement Plan")->left, 54);
    EXPECT_EQ(find(*page, "for")->top, 240);
    EXPECT_EQ(find(*page, "Ann and Bob Marsh")->top, 270);
    EXPECT_EQ(find(*page, "January 1, 2027")->top, 306);
    // The block has a fixed place on the classic cover, the same 592 as without a logo.
    EXPECT_EQ(find(*page, "Provided by:")->top, 592);
    EXPECT_EQ(find(*page, "Provided by:")->left, 54);
    const QStringList lines = itemLines(*page);
    EXPECT_TRUE(lines.contains("line 54 188 566 188 [1 #000000]")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("line 54 190 566 190 [1 #000000]"));
}

TEST(DetailCovers, TheJpegLogoComesFirstAndABrokenOneGivesNone)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        const char* name;
        std::function<void(const QDir&)> write;
        int expectedWidth; // pixels of the logo drawn; 0: none
    };
    // The pictures differ in width, 300 and 500 pixels, so the width found on the page tells which
    // file was used.
    const Case cases[] = {
        { "both files: the JPEG",
            [](const QDir& d) {
                writePicture(d.filePath("DefaultLogo.jpg"), 300, 100, "JPG");
                writePicture(d.filePath("DefaultLogo.png"), 500, 100, "PNG");
            },
            300 },
        { "the PNG alone", [](const QDir& d) { writePicture(d.filePath("DefaultLogo.png"), 500, 100, "PNG"); }, 500 },
        { "a broken JPEG: no logo, the PNG untried",
            [](const QDir& d) {
                // The file exists but can't be decoded. The choice between the files depends on
                // the JPEG's presence, so the good PNG beside it is not used.
                QFile broken(d.filePath("DefaultLogo.jpg"));
                ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
                broken.write("not a picture");
                broken.close();
                writePicture(d.filePath("DefaultLogo.png"), 500, 100, "PNG");
            },
            0 },
        { "no files", [](const QDir&) {}, 0 },
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that no file of the case before can be found.
        QTemporaryDir dir;
        c.write(QDir(dir.path()));
        for (const qint64 design : { 0, 1 }) {
            ReportSnapshot s = coverSnapshot(design);
            s.appDataFolder = dir.path();
            PreparedReport built(s);
            const PagePtr page = design == 0 ? built.report.PrintCover2() : built.report.PrintCover();
            int width = 0;
            for (const auto& image : imagesOf(*page))
                if (image->Top == 72)
                    width = image->Picture.width();
            EXPECT_EQ(width, c.expectedWidth) << c.name << " design " << design;
        }
    }
}

TEST(DetailCovers, ClientNameFallsBackToTheAdvisersAndTheDateHasNoLeadingZero)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        QString fullName;
        QString first, last;
        QString classic; // the classic cover's name line
        QString green; // the green cover's
    };
    // The classic cover tests the length before trimming: "Al " has three characters and passes,
    // "Al" has two and gives way to the adviser's name. The green cover prints the trimmed client
    // name whatever its length, even when it is empty.
    const Case cases[] = {
        { "  Ann Marsh  ", "Sam", "Reyes", "Ann Marsh", "Ann Marsh" },
        { "Al ", "Sam", "Reyes", "Al", "Al" },
        { "Al", "Sam", "Reyes", "Sam Reyes", "Al" },
        { "", "Sam", "Reyes", "Sam Reyes", "" },
        { "", "", "", "", "" },
    };
    for (const Case& c : cases) {
        for (const qint64 design : { 0, 2 }) {
            ReportSnapshot s = coverSnapshot(design);
            s.ClientFullName = c.fullName;
            s.regFirstName = c.first;
            s.regLastName = c.last;
            s.today = QDate(2026, 3, 5);
            PreparedReport built(s);
            const PagePtr page = design == 0 ? built.report.PrintCover2() : built.report.PrintCover();
            const auto forLine = find(*page, "for");
            ASSERT_TRUE(forLine);
            const std::vector<Placed> texts = placedTexts(*page);
            // The name line is found by its place after "for", not by its text, because the
            // expected text may be empty or the adviser's.
            const auto at = std::find_if(texts.begin(), texts.end(), [&](const Placed& p) { return p.text == "for"; });
            ASSERT_LT(at + 2, texts.end());
            EXPECT_EQ((at + 1)->text, design == 0 ? c.classic : c.green) << c.fullName.toStdString();
            // The name stands 30 below "for" and the date 66 below it, on both kinds of cover.
            EXPECT_EQ((at + 1)->top, forLine->top + 30);
            EXPECT_EQ((at + 2)->text, "March 5, 2026");
            EXPECT_EQ((at + 2)->top, forLine->top + 66);
        }
    }
    EXPECT_EQ(rptDetailReport::CoverDate(QDate(2027, 1, 1)), "January 1, 2027");
    EXPECT_EQ(rptDetailReport::CoverDate(QDate(2026, 12, 31)), "December 31, 2026");
}

TEST(DetailCovers, PreparerLinesFollowTheirTests)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        const char* name;
        std::function<void(ReportSnapshot&)> set;
        QStringList lines; // from "Provided by:", each 11 below the one before (18 after the first)
    };
    // The lines printed even when their values are empty: company, first street line, city, phone
    // and email. The title, the second street line, the fax and the web address appear only when
    // they pass a length test.
    const QStringList emptyTail { "", "", ",  ", "Phone: ", "Email: " };
    // The title needs more than two characters before trimming: "VP" is left out, while three
    // blanks pass and print as an empty line.
    const Case cases[] = {
        { "a two-character title is left out",
            [](ReportSnapshot& s) { s.iniTitle = "VP"; },
            QStringList { "Provided by:", " " } + emptyTail },
        { "three blanks pass the title's test",
            [](ReportSnapshot& s) { s.iniTitle = "   "; },
            QStringList { "Provided by:", " ", "" } + emptyTail },
        { "a one-character street line is left out, two blanks are not",
            [](ReportSnapshot& s) {
                // The second street line needs two characters before trimming. Two blanks pass and
                // print as an empty line; the first street line is printed in trimmed form.
                s.iniStreet1 = " 1 Main St ";
                s.iniStreet2 = "  ";
            },
            { "Provided by:", " ", "", "1 Main St", "", ",  ", "Phone: ", "Email: " } },
        { "fax and web address judged trimmed",
            [](ReportSnapshot& s) {
                // These two are measured after trimming: "55" has two characters and is dropped,
                // "a.b" has three and is kept.
                s.iniFax = "  55  ";
                s.iniWebsite = " a.b ";
            },
            QStringList { "Provided by:", " " } + emptyTail + QStringList { "Website: a.b" } },
        { "everything",
            [](ReportSnapshot& s) {
                s.regFirstName = "Sam";
                s.regLastName = "Reyes";
                s.iniTitle = "Adviser";
                s.iniCompany = " Reyes Planning ";
                s.iniStreet1 = "1 Main St";
                s.iniStreet2 = "Suite 4";
                // The trailing blank goes before the comma is added, giving "Springfield, IL
                // 62701".
                s.iniCity = "Springfield ";
                s.iniState = "IL";
                s.iniZip = "62701";
                s.iniPhone = "555-0100";
                s.iniFax = "555-0101";
                s.iniEmail = "sam@example.com";
                s.iniWebsite = "example.com";
            },
            { "Provided by:",
                "Sam Reyes",
                "Adviser",
                "Reyes Planning",
                "1 Main St",
                "Suite 4",
                "Springfield, IL 62701",
                "Phone: 555-0100",
                "Fax: 555-0101",
                "Email: sam@example.com",
                "Website: example.com" } },
    };
    for (const Case& c : cases) {
        for (const qint64 design : { 0, 1 }) {
            ReportSnapshot s = coverSnapshot(design);
            c.set(s);
            PreparedReport built(s);
            const PagePtr page = design == 0 ? built.report.PrintCover2() : built.report.PrintCover();
            const std::vector<Placed> texts = placedTexts(*page);
            const auto start
                = std::find_if(texts.begin(), texts.end(), [](const Placed& p) { return p.text == "Provided by:"; });
            ASSERT_NE(start, texts.end());
            QStringList lines;
            double top = start->top;
            // The loop runs to the last text of the page, so the block must also be the last thing
            // added; a text after it would fail the step, the style or the list of lines.
            for (auto it = start; it != texts.end(); ++it) {
                lines << it->text;
                EXPECT_EQ(it->top, top) << c.name << " " << it->text.toStdString();
                // The next top is counted from this item: 18 after the heading line, 11 after the
                // others.
                top = it->top + (it == start ? 18 : 11);
                EXPECT_EQ(it->style, built.report.oCoverContactStyle);
                EXPECT_EQ(it->left, 57);
            }
            EXPECT_EQ(lines, c.lines) << c.name << " design " << design;
        }
    }
}

// ------------------------------------------------------------ green covers

TEST(DetailCovers, GreenCoverFollowsTheWorkedExample)
{
    MeasurerGuard fixed(5, 10);
    for (const qint64 design : { 1, 2 }) {
        PreparedReport built(coverSnapshot(design));
        const PagePtr page = built.report.PrintCover();
        const auto images = imagesOf(*page);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0]->Bounds(), (Rect { 9, 18, 603, 783 }));
        // The test opens the background pictures itself by their resource paths, so the resources
        // have to be set up first.
        initReportResources();
        const QImage expected(design == 1 ? QStringLiteral(":/reports/cover_green.jpg")
                                          : QStringLiteral(":/reports/cover_green_ethnic v2.jpg"));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(images[0]->Picture, expected) << design;

        // "Retirement Plan" measures 75 points here: centred on the page.
        const auto title = find(*page, "Retirement Plan");
        EXPECT_EQ(title->top, 117);
        // 306 is the middle of a page 612 points wide, and 15 characters of 5 points make 75, half
        // of which is 37.5. The item keeps its width of 576; its left edge does the centring.
        EXPECT_EQ(title->left, 306 - 37.5);
        EXPECT_EQ(title->width, 576);
        EXPECT_EQ(find(*page, "for")->top, 157);
        EXPECT_EQ(find(*page, "Ann and Bob Marsh")->top, 187);
        EXPECT_EQ(find(*page, "January 1, 2027")->top, 223);
        const auto block = find(*page, "Provided by:");
        EXPECT_EQ(block->top, 403);
        EXPECT_EQ(block->left, 57);
        // The same width as on the classic cover, 576 / 1.333 + 1. It is compared with a tolerance
        // because the division leaves a long fraction.
        EXPECT_NEAR(block->width, 576 / 1.333 + 1, 1e-9);
    }

    // With a cover disclaimer: at 353, wrapping at the right margin (519 wide, not 522, from 57);
    // the block at 439, narrower.
    ReportSnapshot s = coverSnapshot(1);
    // The blanks at both ends are trimmed before printing, so the lookup below uses the bare
    // sentence.
    s.iniDisclaimer0 = QStringLiteral("  For illustration only.  ");
    PreparedReport built(s);
    const PagePtr page = built.report.PrintCover();
    const auto disclaimer = find(*page, "For illustration only.");
    ASSERT_TRUE(disclaimer);
    EXPECT_EQ(disclaimer->top, 353);
    // 57 + 519 = 576, which is 36 points short of the page's 612.
    EXPECT_EQ(disclaimer->width, 519);
    EXPECT_EQ(disclaimer->style, built.report.oCoverDisclaimStyle);
    // The disclaimer moves the block from 403 to 439, which is 86 below the disclaimer's top at
    // 353. The narrower width comes from 522 in place of 576: 522 / 1.333 + 1 = 392.597.
    EXPECT_EQ(find(*page, "Provided by:")->top, 439);
    EXPECT_NEAR(find(*page, "Provided by:")->width, 392.597, 1e-3);
}

TEST(DetailCovers, GreenCoverWithALogoMovesEverything76Lower)
{
    MeasurerGuard fixed(5, 10);
    LogoFolder logo(600, 200);
    ReportSnapshot s = coverSnapshot(1);
    s.appDataFolder = logo.dir.path();
    s.iniDisclaimer0 = QStringLiteral("For illustration only.");
    PreparedReport built(s);
    const PagePtr page = built.report.PrintCover();
    const auto images = imagesOf(*page);
    ASSERT_EQ(images.size(), 2u);
    // The background is the first image and the logo the second, so the logo is drawn over it. Its
    // right edge is at 376.5 + 199.5 = 576, the right margin.
    EXPECT_EQ(images[1]->Bounds(), (Rect { 376.5, 72, 199.5, 66.5 }));
    // 117 + 76 = 193. The lines below move by the same 76, down to the disclaimer, from 353 to
    // 429, and the block, from 439 to 515; on the classic cover the block stays in place.
    EXPECT_EQ(find(*page, "Retirement Plan")->top, 193);
    EXPECT_EQ(find(*page, "for")->top, 233);
    EXPECT_EQ(find(*page, "Ann and Bob Marsh")->top, 263);
    EXPECT_EQ(find(*page, "January 1, 2027")->top, 299);
    EXPECT_EQ(find(*page, "For illustration only.")->top, 429);
    EXPECT_EQ(find(*page, "Provided by:")->top, 515);
}

// ------------------------------------------------------------ mended faults

TEST(DetailCovers, ATallLogoKeepsTheCoverOnThePage)
{
    MeasurerGuard fixed(5, 10);
    LogoFolder logo(400, 1200);
    for (const qint64 design : { 0, 1 }) {
        ReportSnapshot s = coverSnapshot(design);
        s.appDataFolder = logo.dir.path();
        s.iniDisclaimer0 = QStringLiteral("For illustration only.");
        PreparedReport built(s);
        const PagePtr page = design == 0 ? built.report.PrintCover2() : built.report.PrintCover();
        std::shared_ptr<ImageItem> drawn;
        // The green cover has a background image as well, which starts at 18, so the logo is
        // picked by its top.
        for (const auto& image : imagesOf(*page))
            if (image->Top == 72)
                drawn = image;
        ASSERT_TRUE(drawn) << design;
        EXPECT_EQ(drawn->Height, 100) << design;
        EXPECT_NEAR(drawn->Width, 33.333, 1e-3) << design;
        // The title follows the logo's foot: 72 + 100 + 20, then 10 (classic) or 35 (green) more.
        EXPECT_EQ(find(*page, "Retirement Plan")->top, design == 0 ? 202 : 227) << design;
        // Checks the foot of every text, not only the last one, against a bottom margin of 36
        // points.
        for (const Placed& p : placedTexts(*page))
            EXPECT_LE(p.top + p.height, 792 - 36) << design << " " << p.text.toStdString();
    }
}

TEST(DetailCovers, ALongCoverDisclaimerPushesThePreparerBlockBelowItAsFarAsTheCoverAllows)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        qint64 design;
        int lines; // of the disclaimer, at 522 / 5 = 104 characters a line
        double top; // the disclaimer's
        int shown; // lines printed, the last ending in an ellipsis when fewer than `lines`
        double lowestFoot; // the preparer block ends above it
    };
    // The block (seven lines, 93 points) ends above the footer band on the
    // classic cover and above the hills (690) on the green ones.
    const Case cases[] = {
        { 0, 30, 302, 30, 744 },
        { 0, 60, 302, 33, 744 },
        { 1, 30, 353, 23, 690 },
        { 2, 30, 353, 23, 690 },
    };
    for (const Case& c : cases) {
        QStringList words;
        // Thirteen words of seven letters with the blanks between them take 13 x 8 - 1 = 103
        // characters, and a fourteenth would need 111. So 13 words fill one line, and the text
        // wraps to the wanted number of lines.
        for (int i = 0; i < c.lines * 13; ++i)
            words << QStringLiteral("caution");
        ReportSnapshot s = coverSnapshot(c.design);
        s.iniDisclaimer0 = words.join(' ');
        PreparedReport built(s);
        const PagePtr page = c.design == 0 ? built.report.PrintCover2() : built.report.PrintCover();
        std::vector<std::shared_ptr<TextItem>> disclaimer;
        // Collects the disclaimer by its style and not by its text, so that it may be made up of
        // more than one item; the first gives the top and the last the bottom.
        for (const ItemPtr& item : page->Items())
            if (auto text = std::dynamic_pointer_cast<TextItem>(item);
                text && text->Style == built.report.oCoverDisclaimStyle)
                disclaimer.push_back(text);
        ASSERT_FALSE(disclaimer.empty()) << c.design;
        EXPECT_EQ(disclaimer.front()->Top, c.top) << c.design;
        const double bottom = disclaimer.back()->Bounds().Bottom();
        EXPECT_EQ(bottom, c.top + 10 * c.shown) << c.design << " " << c.lines;
        // The ellipsis has to be there when lines were cut and absent when the whole text fits.
        EXPECT_EQ(disclaimer.back()->DrawnText().endsWith(QChar(0x2026)), c.shown < c.lines) << c.design;
        const auto block = find(*page, "Provided by:");
        EXPECT_EQ(block->top, bottom + 10) << c.design << " " << c.lines;
        // The last text starts 73 points below the block's top (18 + 5 x 11) and is 20 high, which
        // makes the 93 points.
        EXPECT_LE(placedTexts(*page).back().top + 20, c.lowestFoot) << c.design << " " << c.lines;
    }
    // A short disclaimer leaves the block where it was.
    ReportSnapshot s = coverSnapshot(0);
    s.iniDisclaimer0 = QStringLiteral("Short.");
    PreparedReport built(s);
    // One line ends at 302 + 10 = 312, and 10 more is far above 592, so the block keeps its usual
    // place.
    EXPECT_EQ(find(*built.report.PrintCover2(), "Provided by:")->top, 592);
}

TEST(DetailCovers, TheGreenCoversPreparerBlockStandsClearOfThePicturesFigures)
{
    // The block at its lowest: under a logo 100 points tall and a cover
    // disclaimer, with every branding line printed.
    LogoFolder logo(400, 1200);
    for (const qint64 design : { 1, 2 }) {
        ReportSnapshot s = coverSnapshot(design);
        s.appDataFolder = logo.dir.path();
        s.iniDisclaimer0 = QStringLiteral("For illustration only.");
        s.regFirstName = QStringLiteral("Sam");
        s.regLastName = QStringLiteral("Reyes");
        // Each value is long and more than two characters, so the optional lines are printed too
        // and the texts reach far to the right, where a figure could be hit.
        for (QString* branding : { &s.iniTitle,
                 &s.iniCompany,
                 &s.iniStreet1,
                 &s.iniStreet2,
                 &s.iniCity,
                 &s.iniState,
                 &s.iniZip,
                 &s.iniPhone,
                 &s.iniFax,
                 &s.iniEmail,
                 &s.iniWebsite })
            *branding = QStringLiteral("Wide branding text, Suite 1200, Harbor View Financial Planning Group");
        PreparedReport built(s);
        const PagePtr page = built.report.PrintCover();
        // Where the Part puts the block: 86 points below the disclaimer's top.
        const auto block = find(*page, "Provided by:");
        ASSERT_TRUE(block);
        EXPECT_EQ(block->top, find(*page, "For illustration only.")->top + 86) << design;

        // No pixel of the background under the block's texts belongs to a
        // figure (the figures are skin-toned, redder than green).
        const auto background = imagesOf(*page).front();
        const QImage& picture = background->Picture;
        // Pixels per point, one factor for each direction, since the picture is stretched to the
        // background's bounds.
        const double sx = picture.width() / background->Width;
        const double sy = picture.height() / background->Height;
        int onFigures = 0;
        bool inBlock = false;
        for (const ItemPtr& item : page->Items()) {
            auto text = std::dynamic_pointer_cast<TextItem>(item);
            // Turns true at the block's heading and stays true, so the texts added after it are
            // tested and the title and disclaimer are not.
            inBlock = inBlock || (text && text->Text == QLatin1String("Provided by:"));
            if (!inBlock || !text)
                continue;
            // The measured extent of each wrapped line is scanned, not the item's box, which may
            // be wider than the text drawn in it.
            for (const TextLine& line : text->Lines()) {
                const Rect r = line.extent;
                for (double y = r.Top; y < r.Bottom(); y += 1)
                    for (double x = r.Left; x < r.Right(); x += 1) {
                        // Subtracting the background's corner makes the point relative to the
                        // picture before it is scaled. With the corner at (9, 18), the page point
                        // (57, 403) is 48 points across and 385 down.
                        const QColor pixel = picture.pixelColor(static_cast<int>((x - background->Left) * sx),
                            static_cast<int>((y - background->Top) * sy));
                        if (pixel.red() > pixel.green())
                            ++onFigures;
                    }
            }
        }
        EXPECT_EQ(onFigures, 0) << design;
    }
}

// ------------------------------------------------------------ in the report

// The titles of a built report's pages, cover pages by their first text.
QStringList pageTitles(const Document& document)
{
    QStringList titles;
    for (const PagePtr& page : document.Pages()) {
        const std::vector<Placed> texts = placedTexts(*page);
        // A page without texts still adds an empty entry, so an index in this list is the page's
        // index in the document.
        titles << (texts.empty() ? QString() : texts.front().text);
    }
    return titles;
}

TEST(DetailCovers, TheCoverComesFirstAndSetsTheHeaderNameSize)
{
    MeasurerGuard fixed(5, 10);
    for (const qint64 design : { 0, 1 }) {
        for (const qint64 withCover : { 0, 1 }) {
            ReportSnapshot s = coverSnapshot(design);
            s.prtIncludeCover = withCover;
            s.prtIncludeAssumptions = 1;
            s.prtPrintClientName = 1;
            // CreateReport builds the whole document from the snapshot's print options, whereas
            // the tests above call a single page builder on a prepared report.
            rptDetailReport report(s);
            const DocumentPtr document = report.CreateReport();
            // The cover adds one page in front, so the assumptions page is at index 1 with a cover
            // and at 0 without.
            ASSERT_EQ(document->PageCount(), withCover ? 2 : 1);
            const PagePtr assumptions = document->Page(withCover ? 1 : 0);
            // The header's name line: 10 points after a cover, else 12.
            const auto name = find(*assumptions, "Ann and Bob Marsh");
            ASSERT_TRUE(name);
            // A style without a size of its own gives 0 here, which matches neither expected size.
            EXPECT_EQ(name->style->TextSize.get().value_or(0), withCover ? 10 : 12) << design << withCover;
            // Design 0 with a cover starts the page's content from 66.
            const qint64 rowStart = design == 0 && withCover ? 66 : 96;
            EXPECT_EQ(lineAt(*assumptions, static_cast<double>(rowStart + 15)).value(0), "Personal Information")
                << design << withCover;
        }
    }
}

TEST(DetailCovers, ALifeInsuranceReportCarriesItsPageFourthAndItsTitle)
{
    MeasurerGuard fixed(5, 10);
    for (const qint64 design : { 0, 1 }) {
        for (const qint64 mode : { 0, 1 }) {
            ReportSnapshot s = coverSnapshot(design);
            s.prtIncludeCover = 1;
            s.prtIncludeClientNotes = 1;
            s.clientFileOpen = true;
            s.ClientNotesTitle = QStringLiteral("Our Notes");
            s.prtIncludeAssumptions = 1;
            s.prtLifeNeeds = mode;
            // These columns are not in the shared snapshot. They are set in both modes, so that
            // prtLifeNeeds is the one thing that decides whether the page appears.
            s.plan.set("LifeNeedsWhoDies", std::int64_t(0))
                .set("LifeNeedsStopAge", std::int64_t(90))
                .set("LifeNeedsReturn", 6.0)
                .set("LifeNeedsTax", 0.0)
                .set("LifeNeedsAmount", 250000.0);
            rptDetailReport report(s);
            const DocumentPtr document = report.CreateReport();
            const QStringList titles = pageTitles(*document);
            if (mode == 1) {
                // The expected order is cover, notes, assumptions, life insurance. The size must
                // be right before index 3 is read.
                ASSERT_EQ(titles.size(), 4) << titles.join('|').toStdString();
                EXPECT_EQ(titles[3], "Life Insurance Needs");
            } else {
                EXPECT_EQ(titles.size(), 3) << titles.join('|').toStdString();
                EXPECT_FALSE(titles.contains("Life Insurance Needs"));
            }
            EXPECT_EQ(titles[2], "Personal Information & Assumptions");
            const PagePtr first = document->Page(0);
            // The mode exchanges the cover's title: exactly one of the two titles may be found, so
            // printing both would fail.
            EXPECT_EQ(find(*first, "Survivor Plan").has_value(), mode == 1) << design;
            EXPECT_EQ(find(*first, "Retirement Plan").has_value(), mode == 0) << design;
        }
    }
}

} // namespace
