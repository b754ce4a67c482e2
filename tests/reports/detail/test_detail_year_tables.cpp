/*
 * Checks the yearly spreadsheet and the required minimum distribution tables of the detail report:
 * cell texts, column edges, page breaks, shading, totals and closing notes. yearTables fills a
 * snapshot with numbers that can be summed by hand; a test changes the fields it is about and only
 * then builds a Prepared from it, whose report makes single lines or whole pages. The results are
 * read back in two ways: through the item tree, where a table line is a GroupItem, and through the
 * text of dumpPage, where place, size and font are compared as strings. Each test fills its own
 * snapshot, so none depends on another.
 */
#include "calc/engine/StandardColumns.h"
#include "detail_report_fixture.h"
#include "platform/Exceptions.h"
#include "platform/report/TextDump.h"
#include "reports/detail/rptDetailReport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace BKS_Shorts;

namespace {

// A projection filled directly: `years` rows from row 1, a client of
// `clientAge` in the first year (a spouse two years younger), and one empty
// row after the last year as the engine's table has.
ReportSnapshot yearTables(int years, bool couple, int clientAge = 60)
{
    ReportSnapshot s;
    auto columns = calc::buildStandardColumnDictionary(couple);
    s.sVal.resize(years + 1, columns->count());
    const auto set = [&](int row, const char* key, double v) { s.sVal.set(row, columns->value(key), v); };
    // Cells that grow with the row number give totals that are easy to work out: 10 * r over ten
    // rows is 10 * 55 = 550. The constant cells differ from column to column, so a line that reads
    // the wrong column shows a wrong amount. The dollar strings expected further down rest on
    // these values.
    for (int r = 1; r <= years; ++r) {
        set(r, "year", 2025 + r);
        set(r, "age0", clientAge + r - 1);
        set(r, "ageMax0", clientAge + r - 1);
        set(r, "totalBalSOY", 100000 + r);
        set(r, "rigoal", 1000 * r);
        set(r, "incGrowth", 10 * r);
        set(r, "incPrinc", 20 * r);
        set(r, "pension2", 300);
        set(r, "pension3", 200);
        set(r, "socsec2", 500);
        set(r, "socsec3", 400);
        set(r, "infusions4", 7);
        set(r, "expenses2", 8);
        set(r, "deficit", 9);
        set(r, "tdBalA_Q", 250000.4);
        set(r, "uLE0", r % 2 ? 26.5 : 0);
        set(r, "rmd0", r % 2 ? 9434 : 0);
        if (couple) {
            set(r, "age1", clientAge - 2 + r - 1);
            set(r, "ageMax1", clientAge - 2 + r - 1);
            set(r, "tdBalB_Q", 1000);
            set(r, "uLE1", 25);
            set(r, "rmd1", 40);
        }
    }
    s.sCol = columns;
    auto& p = s.projectionPlan;
    p.hasSpouse = couple;
    p.clientFirstName = QStringLiteral("Ada");
    p.spouseFirstName = couple ? QStringLiteral("Bo") : QString();
    p.clientRetAge = 200; // no divider unless a test sets one
    p.spouseRetAge = couple ? 200 : 0;
    // The client's age in the last filled row: 60 with three years gives 62. It has to follow the
    // row count as the age columns do.
    p.EndIllustrationAge = clientAge + years - 1;
    // This range is wider than the ages used here, so no year drops out unless a test narrows it.
    s.from_age = 0;
    s.to_age = 300;
    // Both sections are switched on, so a test that counts the pages of one section through
    // CreateReport has to switch the other off first.
    s.prtIncludeSpreadsheet = 1;
    s.prtIncludeRMDs = 1;
    return s;
}

using detail_testing::itemsOf;
using detail_testing::Prepared;

// Every text item of a page with its box and drawn extent on the page (items
// in groups moved by their group's place).
struct PlacedText
{
    QString text;
    Rect box;
    Rect extent;
};

// Walks the items depth first and adds up the places of the enclosing groups, since an item in a
// group is placed relative to that group. A text at left 37 in a group at left 36 comes out at 73.
// Items that are neither text nor group, such as bars and rules, are passed over.
void collectTexts(const std::vector<ItemPtr>& items, double dx, double dy, std::vector<PlacedText>& out)
{
    for (const ItemPtr& item : items) {
        if (auto text = std::dynamic_pointer_cast<TextItem>(item)) {
            Rect box = text->Bounds();
            Rect extent = text->TextExtent();
            box.Left += dx;
            box.Top += dy;
            extent.Left += dx;
            extent.Top += dy;
            out.push_back({ text->Text, box, extent });
        } else if (auto group = std::dynamic_pointer_cast<GroupItem>(item)) {
            collectTexts(group->Items(), dx + group->Left, dy + group->Top, out);
        }
    }
}

std::vector<PlacedText> textsOf(const Page& page)
{
    std::vector<PlacedText> out;
    collectTexts(page.Items(), 0, 0, out);
    return out;
}

// Takes the groups that lie directly on the page. The spreadsheet's totals row is a group too and
// comes last, so tests that walk the year lines have to leave it out.
std::vector<std::shared_ptr<GroupItem>> linesOf(const Page& page)
{
    return itemsOf<GroupItem>(page.Items());
}

// The texts of a line group in order (its bar left out).
QStringList lineTexts(const GroupItem& group)
{
    QStringList texts;
    for (const auto& text : itemsOf<TextItem>(group.Items()))
        texts << text->Text;
    return texts;
}

// These edges are relative to the line's group, so they do not change with the line's place on the
// page.
std::vector<double> lefts(const GroupItem& group)
{
    std::vector<double> out;
    for (const auto& text : itemsOf<TextItem>(group.Items()))
        out.push_back(text->Left);
    return out;
}

// A bar counts only as the group's first item, ahead of the texts. The empty check has to come
// first, because front() of an empty vector is undefined.
bool isShaded(const GroupItem& group)
{
    return !group.Items().empty() && group.Items().front()->Kind() == ItemKind::Rect;
}

// No text of the pages is drawn below the usable bottom.
void expectAboveTheFooterBand(const std::vector<PagePtr>& pages)
{
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const PlacedText& t : textsOf(*pages[p]))
            EXPECT_LE(t.extent.Bottom(), 744) << "page " << p + 1 << " " << t.text.toStdString();
}

std::vector<PagePtr> pagesOf(const Document& doc)
{
    std::vector<PagePtr> pages;
    for (int i = 0; i < doc.PageCount(); ++i)
        pages.push_back(doc.Page(i));
    return pages;
}

// The first column of every line on the page (the client's age or the year).
QStringList firstCells(const Page& page)
{
    QStringList cells;
    // value(0) gives an empty string for a line without texts, where an index would be out of
    // range. On the last spreadsheet page the list ends with "Total:".
    for (const auto& line : linesOf(page))
        cells << lineTexts(*line).value(0);
    return cells;
}

// Both ends are included: numbers(20, 57) has 38 entries, one full spreadsheet page.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// ------------------------------------------------------------ spreadsheet lines

TEST(DetailSpreadsheet, ALineShowsItsCellsAsTheWorksheetDoesWithTruncatedEdges)
{
    ReportSnapshot s = yearTables(3, false);
    // Row 2 is the second year, so the untouched cells read 60 + 1, 100000 + 2, 1000 * 2 and 20 *
    // 2. The two changed cells show the minus sign ahead of the dollar sign and the fraction
    // rounded away.
    s.sVal.set(2, s.sCol->value("deficit"), -2500);
    s.sVal.set(2, s.sCol->value("incGrowth"), 1234567.4);
    Prepared prepared(s);
    const std::vector<double> widths(10, 40.6);
    auto plain = prepared.report.Spreadsheet_row(2, false, widths);
    EXPECT_EQ(lineTexts(*plain),
        QStringList({ "61", "$100,002", "$2,000", "$1,234,567", "$40", "$300", "$500", "$7", "$8", "-$2,500" }));
    EXPECT_EQ(plain->Items().size(), 10u);
    // The edges fit a running edge that is cut to a whole number before the next width is added:
    // 40.6 gives 40, 40 + 40.6 gives 80, and the tenth edge is 360. Cutting only the exact sum
    // would give 365 there, from 9 * 40.6 = 365.4. The shading bar is not cut this way and keeps
    // the full 10 * 40.6 = 406.
    EXPECT_EQ(lefts(*plain), (std::vector<double> { 0, 40, 80, 120, 160, 200, 240, 280, 320, 360 }));
    auto shaded = prepared.report.Spreadsheet_row(2, true, widths);
    ASSERT_EQ(shaded->Items().size(), 11u);
    EXPECT_EQ(shaded->Items().front()->Bounds(), (Rect { 0, 0, 406, 8 })); // the ten columns' width
    // A line needs a width for each of its ten columns; with nine it throws instead of dropping
    // the last cell.
    EXPECT_THROW(prepared.report.Spreadsheet_row(2, false, std::vector<double>(9, 40)), OutOfBoundsException);
}

TEST(DetailSpreadsheet, TheClientsEnableTaxesChoosesTheNetOrGrossColumns)
{
    struct Case
    {
        qint64 pensionTaxes;
        qint64 socSecTaxes;
        const char* pension;
        const char* socSec;
        const char* pensionTotal;
        const char* socSecTotal;
    };
    // Only the value 1 selects pension3 (200) and socsec3 (400); both 0 and 2 give pension2 (300)
    // and socsec2 (500), so a plain test for nonzero would fail here. The two settings are
    // independent, which the mixed cases show.
    const Case cases[] = {
        // The worksheet's totals row has no total for the untaxed Social Security: nor has the report's.
        { 1, 1, "$200", "$400", "$600", "$1,200" },
        { 0, 1, "$300", "$400", "$900", "$1,200" },
        { 2, 0, "$300", "$500", "$900", "" },
        { 1, 2, "$200", "$500", "$600", "" },
    };
    for (const Case& c : cases) {
        ReportSnapshot s = yearTables(3, true);
        s.projectionPlan.clientPensionEnableTaxes = c.pensionTaxes;
        s.projectionPlan.clientSocSecEnableTaxes = c.socSecTaxes;
        Prepared prepared(s);
        const std::vector<double> widths(10, 50);
        const QStringList line = lineTexts(*prepared.report.Spreadsheet_row(1, false, widths));
        EXPECT_EQ(line[5], c.pension) << c.pensionTaxes;
        EXPECT_EQ(line[6], c.socSec) << c.socSecTaxes;
        // The totals are those of the column the lines show: three years.
        const QStringList totals = lineTexts(*prepared.report.Spreadsheet_totals(false, widths));
        EXPECT_EQ(totals[5], c.pensionTotal) << c.pensionTaxes;
        EXPECT_EQ(totals[6], c.socSecTotal) << c.socSecTaxes;
    }
}

TEST(DetailSpreadsheet, TotalsAreTheWorksheetsTotalsRowShortenedToMillionsAndBillions)
{
    struct Case
    {
        double first; // the shortfalls of two years
        double second;
        const char* expected;
    };
    // Exactly 1,000,000 is still written in full and one dollar more turns into $1.00M, whereas
    // exactly 1,000,000,000 is already $1.00B. In the third case the raw sum is 999,999, but each
    // half rounds up to 500,000 first and the total is 1,000,000.
    const Case cases[] = {
        { 499999, 500000, "$999,999" },
        { 500000, 500000, "$1,000,000" },
        { 499999.5, 499999.5, "$1,000,000" }, // each year rounded before it is added
        { 500000, 500001, "$1.00M" },
        { 500000000, 500000000, "$1.00B" },
    };
    for (const Case& c : cases) {
        ReportSnapshot s = yearTables(2, false);
        s.sVal.set(1, s.sCol->value("deficit"), c.first);
        s.sVal.set(2, s.sCol->value("deficit"), c.second);
        Prepared prepared(s);
        const QStringList totals = lineTexts(*prepared.report.Spreadsheet_totals(false, std::vector<double>(10, 50)));
        EXPECT_EQ(totals[0], "Total:");
        EXPECT_EQ(totals[1], "");
        EXPECT_EQ(totals[9], c.expected) << c.first << " " << c.second;
    }

    // The worksheet totals the whole illustration, whatever age range the
    // report prints, and the goal only in retired years.
    for (const auto& [from, to] : { std::pair<qint64, qint64> { 0, 300 }, { 62, 67 }, { 69, 69 }, { 80, 90 } }) {
        ReportSnapshot s = yearTables(10, true); // client 60 to 69, spouse 58 to 67
        // gAge holds the first-year ages, which yearTables does not set, and has to agree with the
        // age columns. The goal counts only once both are retired: the client reaches 63 in row 4
        // and the spouse in row 6, so the total is 1000 * (6 + 7 + 8 + 9 + 10) = 40,000.
        s.gAge = { 60, 58 };
        s.projectionPlan.clientRetAge = 63;
        s.projectionPlan.spouseRetAge = 63; // the spouse reaches it at client age 65
        s.from_age = from;
        s.to_age = to;
        Prepared prepared(s);
        const QStringList totals = lineTexts(*prepared.report.Spreadsheet_totals(false, std::vector<double>(10, 50)));
        // Rows 1 to 10; the goal counts rows 6 to 10.
        EXPECT_EQ(totals[2], "$40,000") << from << " " << to;
        // The other columns add up all ten rows: 10 * 55, 10 * 300 and 10 * 9. They stay the same
        // even for the range 80 to 90, which holds no year of the table.
        EXPECT_EQ(totals[3], "$550") << from << " " << to;
        EXPECT_EQ(totals[5], "$3,000") << from << " " << to;
        EXPECT_EQ(totals[9], "$90") << from << " " << to;
    }
}

// ------------------------------------------------------------ spreadsheet pages

TEST(DetailSpreadsheet, ThirtyEightYearsPerPageWithTheRangesLastYearKeptOnThePage)
{
    struct Case
    {
        int years;
        qint64 toAgeBeyondLast; // to_age minus the last printed age
        std::vector<int> linesPerPage;
    };
    // The 38th line is the client's year at 97. The page ends there when to_age is 99, as in the
    // second and fourth cases, but not when it is 97 or 98. That is how 39 years stay on one page
    // while 40 are split.
    const Case cases[] = {
        { 38, 0, { 38 } },
        { 38, 2, { 38, 0 } }, // the range goes on: the rule and totals stand alone under the continued header
        { 39, 0, { 39 } }, // the 38th year is to_age - 1
        { 40, 0, { 38, 2 } },
    };
    for (const Case& c : cases) {
        ReportSnapshot s = yearTables(c.years, false);
        s.to_age = 60 + c.years - 1 + c.toAgeBeyondLast;
        Prepared prepared(s);
        prepared.report.PrintSpreadsheet(*prepared.report.oDoc);
        const auto pages = pagesOf(*prepared.report.oDoc);
        // This has to stop the test on a mismatch, because the loop below indexes linesPerPage by
        // page number.
        ASSERT_EQ(pages.size(), c.linesPerPage.size()) << c.years << " " << c.toAgeBeyondLast;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(static_cast<int>(linesOf(*pages[p]).size()), c.linesPerPage[p] + (p + 1 == pages.size()))
                << c.years << " page " << p + 1; // the last page's totals line is a group too
            const QString dump = dumpPage(*pages[p]);
            EXPECT_EQ(dump.contains("-Continued on next page-"), p + 1 < pages.size()) << c.years;
        }
    }
}

TEST(DetailSpreadsheet, AHundredYearsFillThreePagesWithHeadersCaptionsAndShadingCarriedOn)
{
    ReportSnapshot s = yearTables(100, false, 20);
    s.prtPrintClassic = 0;
    Prepared prepared(s);
    prepared.report.PrintSpreadsheet(*prepared.report.oDoc);
    const auto pages = pagesOf(*prepared.report.oDoc);
    ASSERT_EQ(pages.size(), 3u);
    // The hundred years, ages 20 to 119, split into 38, 38 and 24 lines.
    EXPECT_EQ(firstCells(*pages[0]), numbers(20, 57));
    EXPECT_EQ(firstCells(*pages[1]), numbers(58, 95));
    EXPECT_EQ(firstCells(*pages[2]), numbers(96, 119) << "Total:");

    // The same header and captions, in the same place, on every page.
    const auto headerOf = [](const Page& page) {
        // Compares the 33 dump lines after the first, with the continuation mark removed from the
        // title. The count is tied to the number of header and caption items: if items are added
        // or removed there, it has to change too, or year lines slip into the comparison or
        // captions drop out of it.
        QStringList lines = dumpPage(page).split('\n', Qt::SkipEmptyParts).mid(1, 33);
        lines.replaceInStrings(" (Cont'd)", "");
        return lines;
    };
    EXPECT_TRUE(dumpPage(*pages[0]).contains("\"Year-by-Year Spreadsheet Values\""));
    for (int p : { 1, 2 }) {
        EXPECT_TRUE(dumpPage(*pages[p]).contains("\"Year-by-Year Spreadsheet Values (Cont'd)\"")) << p;
        EXPECT_EQ(headerOf(*pages[p]), headerOf(*pages[0])) << p;
    }
    // Line k of a page at 140 + 10 (k - 1), from left 43 (7 right of the captions at the margin); the
    // note after the 38th at 520.
    EXPECT_EQ(linesOf(*pages[1])[0]->Top, 140);
    EXPECT_EQ(linesOf(*pages[1])[37]->Top, 510);
    EXPECT_EQ(linesOf(*pages[1])[0]->Left, 43);
    EXPECT_TRUE(dumpPage(*pages[0]).contains("text 36 520 540 20 [Arial 9 C] \"-Continued on next page-\""));

    // Shading alternates across the pages: line 39 (page 2's first) is shaded, line 40 not.
    bool expected = true;
    // The flag runs on across page ends and is not reset. As 38 is even, each page starts with a
    // shaded line. The totals row is skipped without flipping the flag, since it takes no part in
    // the alternation.
    for (const PagePtr& page : pages) {
        const auto lines = linesOf(*page);
        for (const auto& line : lines) {
            if (lineTexts(*line).value(0) == "Total:") {
                EXPECT_FALSE(isShaded(*line));
                continue;
            }
            EXPECT_EQ(isShaded(*line), expected) << lineTexts(*line).value(0).toStdString();
            expected = !expected;
        }
    }
    // The rule and the totals under the last line of page 3.
    EXPECT_TRUE(dumpPage(*pages[2]).contains("line 36 385 576 385 [0.5 #3b5925]"));
    // After 24 lines the next free place is 140 + 10 * 24 = 380; the rule stands 5 below it and
    // the totals 10 below it.
    EXPECT_EQ(linesOf(*pages[2]).back()->Top, 390);
    expectAboveTheFooterBand(pages);
}

TEST(DetailSpreadsheet, TheDividerStandsAboveTheFirstRetirementYearOfEitherPerson)
{
    struct Case
    {
        const char* name;
        bool couple;
        qint64 clientRetAge;
        double spouseRetAge;
        qint64 fromAge;
        int dividerBeforeLine; // 0: none
    };
    const Case cases[] = {
        { "single", false, 65, 0, 0, 6 },
        { "spouse first", true, 66, 62, 0, 5 }, // spouse 62 at client age 64
        { "client first", true, 63, 66, 0, 4 },
        { "both outside the range", true, 75, 80, 0, 0 },
        { "both already retired", true, 50, 50, 0, 0 },
        { "on the page's first line", false, 62, 0, 62, 1 },
    };
    for (const Case& c : cases) {
        ReportSnapshot s = yearTables(10, c.couple); // client 60 to 69
        s.projectionPlan.clientRetAge = c.clientRetAge;
        s.projectionPlan.spouseRetAge = c.spouseRetAge;
        s.from_age = c.fromAge;
        Prepared prepared(s);
        prepared.report.PrintSpreadsheet(*prepared.report.oDoc);
        const PagePtr page = prepared.report.oDoc->Page(0);
        const QString dump = dumpPage(*page);
        EXPECT_EQ(dump.count("RETIREMENT BEGINS HERE"), c.dividerBeforeLine ? 1 : 0) << c.name;
        const auto lines = linesOf(*page);
        // The last group is the totals row and is left out. The divider takes up one line's
        // height, so the line it stands above and those after it move down by 10, while earlier
        // lines keep their places.
        for (std::size_t k = 0; k < lines.size() - 1; ++k) {
            const bool pushed = c.dividerBeforeLine && static_cast<int>(k) + 1 >= c.dividerBeforeLine;
            EXPECT_EQ(lines[k]->Top, 140 + 10 * static_cast<double>(k) + (pushed ? 10 : 0)) << c.name << " " << k;
        }
        if (c.dividerBeforeLine) {
            const QString divider = QString(54, '-') + " RETIREMENT BEGINS HERE " + QString(53, '-');
            EXPECT_TRUE(dump.contains(QStringLiteral("text 43 %1 570 20 [Arial 8 B C] \"%2\"")
                                          .arg(140 + 10 * (c.dividerBeforeLine - 1))
                                          .arg(divider)))
                << c.name;
        }
    }
}

TEST(DetailSpreadsheet, NoYearInTheRangeLeavesTheRuleAndTotalsUnderTheCaptions)
{
    ReportSnapshot s = yearTables(5, false);
    s.from_age = 80;
    Prepared prepared(s);
    prepared.report.PrintSpreadsheet(*prepared.report.oDoc);
    ASSERT_EQ(prepared.report.oDoc->PageCount(), 1);
    const PagePtr page = prepared.report.oDoc->Page(0);
    EXPECT_TRUE(dumpPage(*page).contains("line 36 145 576 145"));
    ASSERT_EQ(linesOf(*page).size(), 1u);
    // With no line printed the next free place is still 140, which puts the rule at 145 and the
    // totals at 150. In the totals the goal is $0 because the retirement age of 200 is never
    // reached, and the double space marks the empty Social Security total.
    EXPECT_EQ(linesOf(*page)[0]->Top, 150);
    // The worksheet's totals all the same: the range prints no year but leaves out none of them.
    EXPECT_EQ(lineTexts(*linesOf(*page)[0]).mid(2).join(' '), "$0 $150 $300 $1,500  $35 $40 $45");
}

// ------------------------------------------------------------ distribution lines

TEST(DetailDistributions, LeftEdgesFollowTheWidthsTruncatedAtEachStep)
{
    struct Case
    {
        const char* name;
        bool couple;
        std::vector<double> widths;
        std::vector<double> lefts;
    };
    // One narrow column and eight equal ones fill the page width: 37.8 + 8 * 62.775 = 540.
    std::vector<double> couple540 { 37.8 };
    couple540.insert(couple540.end(), 8, 62.775);
    // Some cells are shifted from the running edge, and the shift is not carried on. For a single
    // client the third and fifth cells stand 14 and 18 further left: 216 becomes 202 and 432
    // becomes 414, while the fourth stays at 324. For a couple the fifth cell stands 10 further
    // left, 223 becoming 213. The last case gives the same edges as nine equal widths, so five
    // widths are enough for a couple's nine cells.
    const Case cases[] = {
        { "single 540", false, std::vector<double>(5, 108), { 0, 108, 202, 324, 414 } },
        { "couple 540", true, couple540, { 0, 37, 99, 161, 213, 277, 339, 407, 463 } },
        { "couple 40.6", true, std::vector<double>(9, 40.6), { 0, 40, 80, 120, 150, 217, 257, 303, 337 } },
        { "single 40.6", false, std::vector<double>(5, 40.6), { 0, 40, 66, 120, 142 } },
        { "couple with five widths", true, std::vector<double>(5, 40.6), { 0, 40, 80, 120, 150, 217, 257, 303, 337 } },
    };
    for (const Case& c : cases) {
        Prepared prepared(yearTables(3, c.couple));
        auto line = prepared.report.RMD_row(1, false, c.widths);
        EXPECT_EQ(lefts(*line), c.lefts) << c.name;
        auto shaded = prepared.report.RMD_row(1, true, c.widths);
        EXPECT_EQ(shaded->Items().size(), c.lefts.size() + 1) << c.name;
        // Unlike the spreadsheet's bar, this one is 540 wide whatever widths are passed.
        EXPECT_EQ(shaded->Items().front()->Bounds(), (Rect { 0, 0, 540, 8 })) << c.name;
    }
    // Five widths are the least a line accepts; four throw even for a single client.
    Prepared prepared(yearTables(3, false));
    EXPECT_THROW(prepared.report.RMD_row(1, false, std::vector<double>(4, 108)), OutOfBoundsException);
}

// The dash depends on the divisor alone. Row 2, like other even rows, has zero for both and prints
// "-" and "$0"; row 3 keeps its divisor of 26.5 and prints it although its distribution is set to
// zero.
TEST(DetailDistributions, ADivisorOfZeroPrintsADashAndTheDistributionDollars)
{
    ReportSnapshot s = yearTables(3, true);
    s.sVal.set(3, s.sCol->value("rmd0"), 0); // a divisor but no distribution (as in 2020)
    s.sVal.set(3, s.sCol->value("tdBalA_Q"), -2500);
    Prepared prepared(s);
    const std::vector<double> widths(9, 60);
    EXPECT_EQ(lineTexts(*prepared.report.RMD_row(1, false, widths)),
        QStringList({ "2026", "60", "$250,000", "26.5", "$9,434", "58", "$1,000", "25.0", "$40" }));
    EXPECT_EQ(lineTexts(*prepared.report.RMD_row(2, false, widths)).mid(0, 5),
        QStringList({ "2027", "61", "$250,000", "-", "$0" }));
    EXPECT_EQ(
        lineTexts(*prepared.report.RMD_row(3, false, widths)).mid(2, 3), QStringList({ "-$2,500", "26.5", "$0" }));
}

// ------------------------------------------------------------ distribution pages

TEST(DetailDistributions, TheFirstPageHoldsThirtyFourLinesAtTheWorkedPlaces)
{
    // Forty years are more than the first page holds, so it is full and the closing note has to
    // wait for a later page.
    Prepared prepared(yearTables(40, true));
    const PagePtr page = prepared.report.RMDs();
    const QString dump = dumpPage(*page);
    // The pattern leaves the height of this text open and fixes its place, width and font.
    EXPECT_TRUE(
        dump.contains(QRegularExpression("text 36 121 540 [0-9.]+ \\[Arial 8 L\\] \"This is just an ESTIMATE")));
    EXPECT_TRUE(dump.contains("text 56 151 270 20 [Arial 8 B C] \"Ada\""));
    EXPECT_TRUE(dump.contains("line 66 161 299.1 161 [0.5 #000000]"));
    EXPECT_TRUE(dump.contains("text 329 151 270 20 [Arial 8 B C] \"Bo\""));
    EXPECT_TRUE(dump.contains("line 343 161 576.1 161 [0.5 #000000]"));
    EXPECT_TRUE(dump.contains("text 36 167 ")); // the first caption at the margin
    const auto lines = linesOf(*page);
    // Lines are 10 apart, so the 34th stands at 196 + 10 * 33 = 526.
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0]->Top, 196);
    EXPECT_EQ(lines[33]->Top, 526);
    EXPECT_EQ(lines[0]->Left, 36);
    EXPECT_FALSE(dump.contains("Secure Act")); // 34 lines: no closing note

    // Without a spouse the row of names is missing and everything under it moves up by 18: the
    // captions from 167 to 149 and the first line from 196 to 178. Five years leave room for the
    // closing note on the same page.
    Prepared single(yearTables(5, false));
    const QString singleDump = dumpPage(*single.report.RMDs());
    EXPECT_TRUE(singleDump.contains("text 36 149 "));
    EXPECT_FALSE(singleDump.contains("\"Ada\""));
    EXPECT_TRUE(singleDump.contains("new proposed ULE Table."));
    EXPECT_EQ(linesOf(*single.report.RMDs())[0]->Top, 178);
}

TEST(DetailDistributions, ALongTableGoesOnOverFurtherContinuationPages)
{
    ReportSnapshot s = yearTables(95, true, 25);
    s.projectionPlan.clientRetAge = 65;
    s.projectionPlan.spouseRetAge = 65;
    s.prtPrintClassic = 0;
    Prepared prepared(s);
    // RMDs gives the first page only; RMDs2ndPage gives the rest as a list, so the two together
    // make up the whole table.
    std::vector<PagePtr> pages { prepared.report.RMDs() };
    for (const PagePtr& page : prepared.report.RMDs2ndPage())
        pages.push_back(page);
    ASSERT_EQ(pages.size(), 3u);
    QStringList years;
    for (const PagePtr& page : pages)
        years << firstCells(*page);
    EXPECT_EQ(years, numbers(2026, 2120)); // every year once, in order
    for (std::size_t p = 1; p < pages.size(); ++p) {
        const QString dump = dumpPage(*pages[p]);
        EXPECT_TRUE(dump.contains("\"Required Minimum Distributions (Cont'd)\"")) << p;
        EXPECT_TRUE(dump.contains("This is just an ESTIMATE")) << p;
        EXPECT_TRUE(dump.contains("\"Ada\"") && dump.contains("\"Bo\"")) << p;
        EXPECT_EQ(linesOf(*pages[p])[0]->Top, 196) << p;
        EXPECT_TRUE(isShaded(*linesOf(*pages[p])[0])) << p;
        // The closing note belongs to the last page alone, whereas the estimate text, the names
        // and the captions return on each continuation page.
        EXPECT_EQ(dump.contains("Uniform Life Expectancy Table."), p == 2) << p;
    }
    expectAboveTheFooterBand(pages);

    // The section through the assembly: the second page's row gives both continuation pages.
    s.prtIncludeSpreadsheet = 0;
    // A new Prepared is built from the changed snapshot. With the spreadsheet off, the three pages
    // counted are the first distribution page and its two continuations.
    Prepared whole(s);
    EXPECT_EQ(whole.report.CreateReport()->PageCount(), 3);
}

// Thirty-four years fill the first page exactly and leave no room for the note. RMDs2ndPage then
// still returns one page, not an empty list, and it works without a call to RMDs before it.
TEST(DetailDistributions, ThirtyFourYearsGiveAnEmptyContinuationPageWithItsNote)
{
    Prepared prepared(yearTables(34, false));
    const auto pages = prepared.report.RMDs2ndPage();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(linesOf(*pages[0]).empty());
    // The closing note 16 points under the captions (which end at 178).
    EXPECT_TRUE(
        dumpPage(*pages[0]).contains(QRegularExpression("text 36 194 540 [0-9.]+ \\[Arial 9 C\\] \"This estimate")));
}

} // namespace
