/*
 * Checks how report styles are resolved, how items measure, wrap, align, split and shorten text,
 * and how pages and documents keep and list them. A style value comes from the first set in a list
 * that holds it, and text geometry comes from the shared measurer that measurer() returns. Tests
 * with exact text positions first put a fixed measurer in its place through MeasurerGuard. Several
 * tests read the result back through dumpPage or dumpDocument and compare it as a string.
 */
#include "platform/Exceptions.h"
#include "platform/report/Document.h"
#include "platform/report/TextDump.h"
#include "support/ReportFakes.h"

#include <gtest/gtest.h>

using namespace BKS_Shorts;
using testing_support::MeasurerGuard;

namespace {

// Takes a plain function pointer, so only lambdas that capture nothing can be passed. The caller
// must hold the returned pointer for as long as resolveStyle uses the raw one from get().
StyleSetPtr style(void (*set)(StyleSet&))
{
    auto s = newStyleSet();
    set(*s);
    return s;
}

TEST(ReportStyles, AbsentAttributesComeFromTheGroupThenThePageThenTheDocumentThenTheDefaults)
{
    const auto item = style([](StyleSet& s) { s.TextSize = 8; });
    const auto group = style([](StyleSet& s) {
        s.TextBold = true;
        s.TextSize = 20;
    });
    const auto page = style([](StyleSet& s) {
        s.TextFont = QStringLiteral("Verdana");
        s.TextBold = false;
        s.LineWidth = 0.5;
    });
    const auto document = style([](StyleSet& s) {
        s.TextAlign = TextAlignment::Right;
        s.TextItalic = true;
    });

    // The list runs from the nearest set to the farthest, and the first that holds a value wins:
    // TextSize is the item's 8 although the group says 20. Swapping two entries would change the
    // winner.
    const ResolvedStyle r = resolveStyle({ item.get(), group.get(), page.get(), document.get() });
    EXPECT_EQ(r.size, 8); // the item's own
    EXPECT_TRUE(r.bold); // the group's, before the page's false
    EXPECT_EQ(r.font, "Verdana"); // the page's
    EXPECT_EQ(r.lineWidth, 0.5);
    EXPECT_EQ(r.align, TextAlignment::Right); // the document's
    EXPECT_TRUE(r.italic);
    EXPECT_FALSE(r.underline); // the defaults
    EXPECT_EQ(r.textColor, QColor(0, 0, 0));
    EXPECT_EQ(r.lineColor, QColor(0, 0, 0));
    EXPECT_FALSE(r.fill.has_value());

    // A null entry is passed over as a level without a style.
    const ResolvedStyle defaults = resolveStyle({ nullptr });
    EXPECT_EQ(defaults.font, "Arial");
    EXPECT_EQ(defaults.size, 13);
    EXPECT_EQ(defaults.align, TextAlignment::Left);
    EXPECT_EQ(defaults.lineWidth, 1);
}

TEST(ReportStyles, FalseIsSetAndIsNotTakenFromTheGroup)
{
    // An attribute is unset, false or true. Bold set to false has to end the search, or the
    // group's true would show through.
    const auto underlinedNotBold = style([](StyleSet& s) {
        s.TextBold = false;
        s.TextUnderline = true;
    });
    const auto boldGroup = style([](StyleSet& s) { s.TextBold = true; });
    const ResolvedStyle r = resolveStyle({ underlinedNotBold.get(), boldGroup.get() });
    EXPECT_FALSE(r.bold);
    EXPECT_TRUE(r.underline);
}

TEST(ReportStyles, NegativeSizesAreRefusedAndLeaveTheAttributeAsItWas)
{
    StyleSet s;
    s.TextSize = 9;
    EXPECT_THROW(s.TextSize = -1, InvalidArgumentException);
    EXPECT_THROW(s.LineWidth = -0.5, InvalidArgumentException);
    // NaN is not less than zero, so a check for negative values alone would let it in.
    EXPECT_THROW(s.TextSize = std::numeric_limits<double>::quiet_NaN(), InvalidArgumentException);
    // The refused -1 must leave the 9, so the check has to come before the store. LineWidth was
    // refused on its first assignment and stays unset, which differs from holding 0.
    EXPECT_EQ(*s.TextSize.get(), 9);
    EXPECT_FALSE(s.LineWidth.isSet());
    s.LineWidth = 0; // no line
    EXPECT_EQ(*s.LineWidth.get(), 0);
}

TEST(ReportStyles, AStyleChangedAfterItsItemWasMadeReachesTheItem)
{
    MeasurerGuard fixed(5, 10);
    auto shared = style([](StyleSet& s) { s.TextSize = 12; });
    TextItem before(QStringLiteral("Ann Lee"), 36, 62, 540, 20, shared);
    // The item holds the shared set itself, not the values it had at construction. It was made
    // with 12 and measures with 10 after this line, so values taken from a style can't be kept
    // across such a change.
    shared->TextSize = 10;
    TextItem after(QStringLiteral("Ann Lee"), 36, 62, 540, 20, shared);
    EXPECT_EQ(before.MeasureFont().size, 10);
    Page page(612, 792, nullptr);
    page.Append(std::make_shared<TextItem>(before));
    EXPECT_TRUE(dumpPage(page).contains("[Arial 10 L]"));
}

TEST(ReportStyles, MeasuringUsesTheItemsOwnStyleAndTheDefaultsNotThePage)
{
    const auto pageStyle = style([](StyleSet& s) {
        s.TextFont = QStringLiteral("Verdana");
        s.TextSize = 9;
        s.TextBold = true;
    });
    Page page(612, 792, pageStyle);
    auto plain = std::make_shared<TextItem>(QStringLiteral("x"), 0, 0, 100, 10);
    page.Append(plain);
    // Appending the item to a page doesn't change what MeasureFont returns. A box sized from these
    // 13 point measures can therefore differ from what the drawn 9 point bold text needs.
    const FontSpec measured = plain->MeasureFont();
    EXPECT_EQ(measured.family, "Arial");
    EXPECT_EQ(measured.size, 13);
    EXPECT_FALSE(measured.bold);
    // Drawing takes the page's style.
    EXPECT_TRUE(dumpPage(page).contains("[Verdana 9 B L]"));
}

TEST(ReportItems, GroupsPlaceTheirItemsFromTheirCornerAndBoundTheirUnion)
{
    GroupItem group(100, 200);
    EXPECT_EQ(group.Bounds(), (Rect { 100, 200, 0, 0 }));
    group.Append(std::make_shared<RectItem>(10, 5, 50, 20));
    // A line is given by its end points, in either direction. Moved by 100, 200 it spans 120 to
    // 180 across and 230 to 240 down. United with the rectangle from 110, 205 to 160, 225 that
    // makes 110, 205 to 180, 240, or 70 by 35.
    group.Append(std::make_shared<LineItem>(80, 40, 20, 30));
    EXPECT_EQ(group.Bounds(), (Rect { 110, 205, 70, 35 }));

    // Corners of nested groups add up and may be negative: 100 - 10 and 200 - 10 put the picture
    // at 90, 190. The right and bottom edges stay at 180 and 240.
    auto inner = std::make_shared<GroupItem>(-10, -10);
    inner->Append(std::make_shared<ImageItem>(QImage(), 0, 0, 5, 5));
    group.Append(inner);
    EXPECT_EQ(group.Bounds(), (Rect { 90, 190, 90, 50 }));
}

TEST(ReportItems, TextBoxesAdjustTheirHeightToTheWrappedTextOrKeepTheirBox)
{
    MeasurerGuard fixed(10, 12);
    TextItem text(QStringLiteral("one two three four"), 36, 100, 80, 20);
    EXPECT_EQ(text.Bounds().Height, 20); // fixed box
    EXPECT_EQ(text.Lines().size(), 1u); // no wrapping: one long line
    text.WrapLines = true;
    EXPECT_EQ(text.Lines().size(), 3u); // "one two", "three", "four"
    EXPECT_EQ(text.Bounds().Height, 20); // a fixed box keeps its height but draws every line
    text.AutoAdjustHeight = true;
    EXPECT_EQ(text.Bounds().Height, 36);

    TextItem empty(QString(), 0, 0, 80, 10);
    empty.AutoAdjustHeight = true;
    EXPECT_EQ(empty.Bounds().Height, 12); // one line high
    ASSERT_EQ(empty.Lines().size(), 1u);
}

TEST(ReportItems, LinesAreAlignedInTheirBoxAndTheExtentIsTheirsNotTheBoxs)
{
    MeasurerGuard fixed(5, 12);
    struct Case
    {
        TextAlignment align;
        std::vector<double> lefts;
        std::vector<double> widths;
    };
    // "aa bb cc" and "dd" in a box 45 wide at x 100: lines 40 and 10 wide.
    const Case cases[] = {
        { TextAlignment::Default, { 100, 100 }, { 40, 10 } },
        { TextAlignment::Left, { 100, 100 }, { 40, 10 } },
        { TextAlignment::Center, { 102.5, 117.5 }, { 40, 10 } },
        { TextAlignment::Right, { 105, 135 }, { 40, 10 } },
        { TextAlignment::Justify, { 100, 100 }, { 45, 10 } }, // the last line of a paragraph is not spread
    };
    for (const Case& c : cases) {
        auto s = newStyleSet();
        s->TextAlign = c.align;
        TextItem text(QStringLiteral("aa bb cc dd"), 100, 50, 45, 10, s);
        text.WrapLines = true;
        const auto lines = text.Lines();
        ASSERT_EQ(lines.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(lines[i].extent.Left, c.lefts[i]) << static_cast<int>(c.align) << " line " << i;
            EXPECT_EQ(lines[i].extent.Width, c.widths[i]) << static_cast<int>(c.align) << " line " << i;
            // The box is only 10 high, yet the lines step by 12 from its top: a fixed box neither
            // squeezes nor drops lines.
            EXPECT_EQ(lines[i].extent.Top, 50 + 12.0 * static_cast<double>(i));
        }
        EXPECT_EQ(lines[0].text, "aa bb cc");
        EXPECT_EQ(lines[1].text, "dd");
        const Rect extent = text.TextExtent();
        EXPECT_EQ(extent.Top, 50);
        EXPECT_EQ(extent.Height, 24);
        EXPECT_EQ(extent.Left, std::min(c.lefts[0], c.lefts[1]));
    }
}

TEST(ReportItems, WrappedTextSplitsAfterTheLastLineThatFits)
{
    MeasurerGuard fixed(10, 10);
    // A word fills 30 of the 35, and the blank after it stays on its line without needing room, so
    // the text makes six lines of 10.
    TextItem text(QStringLiteral("aaa bbb ccc\nddd\n\neee"), 0, 0, 35, 10);
    text.WrapLines = true;
    // Lines: "aaa ", "bbb ", "ccc", "ddd", "", "eee".
    struct Case
    {
        // A line that ends exactly at this height still fits: 10 takes one line, 9.9 takes none.
        double height;
        QString head;
        // A blank at the split stays at the end of the head, but a line break there is dropped
        // from both parts: at 30 the one after "ccc" is in neither. At 40 the rest begins with a
        // break because the empty line is still to be drawn.
        QString rest;
    };
    const Case cases[] = {
        { 9.9, "", "aaa bbb ccc\nddd\n\neee" },
        { 10, "aaa ", "bbb ccc\nddd\n\neee" },
        { 25, "aaa bbb ", "ccc\nddd\n\neee" },
        { 30, "aaa bbb ccc", "ddd\n\neee" },
        { 40, "aaa bbb ccc\nddd", "\neee" },
        { 50, "aaa bbb ccc\nddd\n", "eee" },
        { 60, "aaa bbb ccc\nddd\n\neee", "" },
        { 1000, "aaa bbb ccc\nddd\n\neee", "" },
    };
    for (const Case& c : cases) {
        const auto [head, rest] = text.SplitText(c.height);
        EXPECT_EQ(head, c.head) << c.height;
        EXPECT_EQ(rest, c.rest) << c.height;
    }
}

TEST(ReportItems, AOneLineTextReadsLineBreaksAsBlanksAndEndsInAnEllipsisWhereItIsTooWide)
{
    MeasurerGuard fixed(5, 10); // 5 points a character
    struct Case
    {
        const char* text;
        double width; // of the box
        double fit; // 0: the box's width
        const char* drawn;
    };
    const Case cases[] = {
        { "Ann\nBob", 100, 0, "Ann Bob" },
        { "Ann\r\nBob\rCy\u2028Di", 100, 0, "Ann Bob Cy Di" },
        { "abcdefghij", 50, 0, "abcdefghij" }, // exactly as wide as the box
        { "abcdefghijk", 50, 0, "abcdefghi\u2026" },
        { "abc defgh", 30, 0, "abc d\u2026" },
        { "abc  defgh", 25, 0, "abc\u2026" }, // no blank before the ellipsis
        { "abcdefghij", 100, 30, "abcde\u2026" }, // a narrower fitting width than the box
        { "Zoe\u0308Zoe\u0308", 25, 0, "Zoe\u0308\u2026" },
        { "Zoe\u0308Zoe\u0308", 20, 0, "Zo\u2026" }, // never between a letter and its mark
        { "abc", 100, 3, "" }, // not even the ellipsis fits
    };
    for (const Case& c : cases) {
        TextItem text(QString::fromUtf8(c.text), 10, 20, c.width, 10);
        // The ellipsis takes one character's 5 points. "abcdefghijk" needs 55 of 50, so nine
        // characters and the ellipsis fill the box. A combining mark counts as a character here,
        // so "Zoe" with its mark and the ellipsis need 25.
        text.OneLine = true;
        text.FitWidth = c.fit;
        const QString drawn = QString::fromUtf8(c.drawn);
        EXPECT_EQ(text.DrawnText(), drawn) << c.text;
        const auto lines = text.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_EQ(lines[0].text, drawn) << c.text;
        EXPECT_TRUE(dumpPage([&] {
            Page page(200, 100);
            page.Append(std::make_shared<TextItem>(text));
            return page;
        }())
                        .contains(QStringLiteral("\"%1\"").arg(drawn)))
            << c.text;
    }
}

TEST(ReportItems, WrappedLinesOfRightToLeftTextStayInsideTheirBox)
{
    // A blank that ends a right-to-left run at a line's end takes no room on the line.
    auto small = newStyleSet();
    small->TextSize = 8;
    const QString piece = QString::fromUtf8("Zoe\u0308 Nu\u0303n\u0303ez \u05e9\u05e8\u05d4 \u05db\u05d4\u05df "
                                            "\u0633\u0627\u0631\u0629 Vie\u0302\u0323t ");
    // No fixed measurer is installed here, since the shaping of mixed directions and combining
    // marks is what could push a line out of its box. Forty repeats give many lines to check.
    for (const double width : { 297.0, 522.0 }) {
        TextItem text(piece.repeated(40), 36, 0, width, 9, small);
        text.WrapLines = true;
        for (const TextLine& line : text.Lines())
            EXPECT_LE(line.extent.Right(), 36 + width + 1e-9) << width << " " << line.text.toStdString();
    }
}

TEST(ReportItems, ATextLaidOutAgainIsLaidOutAsAFreshMeasurerLaysItOut)
{
    // Paragraphs are kept once laid out: a paragraph met again, alone or in
    // another text, on another line width or in another font, comes out
    // exactly as a measurer that never met it lays it out.
    const FontSpec plain;
    const FontSpec bold { QStringLiteral("Arial"), 13, true };
    const FontSpec verdana { QStringLiteral("Verdana"), 9 };
    const QString rtl = QString::fromUtf8("\u05e9\u05e8\u05d4 \u05db\u05d4\u05df ").repeated(6);
    struct Case
    {
        QString text;
        FontSpec font;
        double width;
        bool wrap;
    };
    // The same text comes with several fonts, widths and wrap flags, so a result kept for one and
    // handed out for another would show. Some texts hold a paragraph that also stands alone, at
    // another start and top.
    const Case cases[] = {
        { QStringLiteral("Notes About This Plan"), plain, 0, false },
        { QStringLiteral("Notes About This Plan"), bold, 0, false },
        { QStringLiteral("Notes About This Plan"), verdana, 0, false },
        { QStringLiteral("Notes About This Plan"), plain, 60, true },
        { QStringLiteral("Notes About This Plan"), plain, 90, true },
        { QStringLiteral("Notes About This Plan"), plain, 90, false },
        { QStringLiteral("Head\r\nNotes About This Plan\n\nTail\rEnd"), plain, 60, true },
        { QStringLiteral("Notes About This Plan\nHead"), plain, 60, true },
        { QStringLiteral("Line\u2028Separated\n"), plain, 40, true },
        { QString(), plain, 0, false },
        { QStringLiteral(""), bold, 100, true },
        { QStringLiteral("\n\r\n"), verdana, 100, true },
        { QString::fromUtf8("\u5c71\u7530\u82b1\u5b50 Yamada"), plain, 30, true },
        { rtl, plain, 80, true },
        { rtl, plain, -5, true },
    };
    // Compares the doubles exactly, since a tolerance could hide a kept paragraph that differs
    // slightly from a fresh one.
    const auto same = [](const LaidText& a, const LaidText& b) {
        if (a.height != b.height || a.lines.size() != b.lines.size())
            return false;
        for (std::size_t i = 0; i < a.lines.size(); ++i) {
            const LaidLine& x = a.lines[i];
            const LaidLine& y = b.lines[i];
            if (x.start != y.start || x.length != y.length || x.top != y.top || x.height != y.height
                || x.ascent != y.ascent || x.width != y.width || x.endsParagraph != y.endsParagraph)
                return false;
        }
        return true;
    };
    setMeasurer(nullptr);
    // Holding the shared pointer keeps this measurer, with what it has stored, alive while
    // setMeasurer(nullptr) takes it out of use below.
    const std::shared_ptr<const Measurer> kept = measurer();
    for (const Case& c : cases)
        kept->layout(c.text, c.font, c.width, c.wrap);
    for (const Case& c : cases) {
        // Without this reset, measurer() could hand back one that had already met paragraphs of
        // earlier cases.
        setMeasurer(nullptr);
        const LaidText fresh = measurer()->layout(c.text, c.font, c.width, c.wrap);
        EXPECT_TRUE(same(kept->layout(c.text, c.font, c.width, c.wrap), fresh))
            << c.text.toStdString() << " " << c.width << (c.wrap ? " wrapped" : "");
    }
    setMeasurer(nullptr);
}

TEST(ReportDocument, PagesAreKeptInOrderAndAMissingPageIsOutOfBounds)
{
    Document document;
    EXPECT_EQ(document.PageCount(), 0);
    EXPECT_NE(document.Style, nullptr);
    document.AppendPage(std::make_shared<Page>(612, 792));
    document.AppendPage(std::make_shared<Page>(792, 612));
    EXPECT_EQ(document.PageCount(), 2);
    // Pages count from 0, so 1 is the second page, and with two pages 2 is already out of bounds.
    EXPECT_EQ(document.Page(1)->Width(), 792);
    EXPECT_THROW(document.Page(2), OutOfBoundsException);
    EXPECT_THROW(document.Page(-1), OutOfBoundsException);
    EXPECT_THROW(document.AppendPage(nullptr), NilObjectException);
    EXPECT_THROW(Page(-1, 10), InvalidArgumentException);
}

TEST(ReportDocument, TheDumpListsPagesAndItemsWithTheirBoxesStylesAndTexts)
{
    MeasurerGuard fixed(6, 10);
    Document document;
    auto header = newStyleSet();
    header->TextSize = 14;
    header->TextBold = true;
    header->TextAlign = TextAlignment::Center;
    auto rule = newStyleSet();
    rule->LineWidth = 0.5;
    // Each channel is dumped as two hex digits: 59, 89, 37 becomes #3b5925.
    rule->LineColor = QColor(59, 89, 37);
    auto fill = newStyleSet();
    fill->FillColor = QColor(0xEE, 0xEE, 0xEE);
    auto page = std::make_shared<Page>(612, 792);
    page->Append(std::make_shared<TextItem>(QStringLiteral("Title \"A\"\nsecond"), 36, 36, 540, 20, header));
    page->Append(std::make_shared<LineItem>(36, 745, 576, 745, rule));
    page->Append(std::make_shared<ImageItem>(QImage(2400, 1600, QImage::Format_RGB32), 36, 207, 540, 360.0));
    auto group = std::make_shared<GroupItem>(10, 20);
    // An item in a group is dumped two blanks further in and with its own coordinates, 0 0 rather
    // than 10 20. Lengths are rounded to three decimals without trailing zeros: 12.3456 gives
    // 12.346 and 360.0 gives 360.
    group->Append(std::make_shared<RectItem>(0, 0, 100, 12.3456, fill));
    page->Append(group);
    document.AppendPage(page);
    EXPECT_EQ(dumpDocument(document),
        "page 1 612 x 792\n"
        "  text 36 36 540 20 [Arial 14 B C] \"Title \\\"A\\\"\\nsecond\"\n"
        "  line 36 745 576 745 [0.5 #3b5925]\n"
        "  image 36 207 540 360 (2400 x 1600)\n"
        "  group 10 20\n"
        "    rect 0 0 100 12.346 [1 #000000 fill #eeeeee]\n");
}

} // namespace
