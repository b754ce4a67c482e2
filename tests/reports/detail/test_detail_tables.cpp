/*
 * Builds sections of the detail report from snapshots made in memory and checks the figures, cell
 * texts and positions they place. Record makers fill a snapshot, build() runs one section on a new
 * Document, and the reading helpers turn the pages back into rows, loose texts and a lowest point
 * for the tests to compare. Tops are points down the page: table rows are groups, while headings,
 * captions and closing texts lie directly on the page, and the usable bottom is the page height
 * less 48. The summary figures are tested without a report, and two tests drive a report object
 * themselves to see its index or its stop check.
 */
#include "data/storm/StormExceptions.h"
#include "platform/Exceptions.h"
#include "platform/report/TextDump.h"
#include "reports/detail/InvestmentSummary.h"
#include "reports/detail/rptDetailReport.h"
#include "support/ReportFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace BKS_Shorts;
using qvGlobalFunctions::BlendGroups;
using testing_support::MeasurerGuard;

namespace {

// ------------------------------------------------------------ records

using Columns = std::vector<std::pair<QString, Variant>>;

// Holds just the columns it is given, so a test can leave one out on purpose, as the expense
// without a Description does further down.
RecordCopy record(const QString& table, const Columns& columns)
{
    CIDictionary<Variant> values;
    for (const auto& [name, value] : columns)
        values.insert(name, value);
    return RecordCopy(table, std::move(values));
}

// The balance is a Variant so that a test can pass a whole number, a fraction or a text such as
// "250.75". The tax type is cast because qint64 is long long while std::int64_t may be long; the
// cast hands Variant the same type on every platform.
RecordCopy investment(const QString& description,
    const Variant& balance,
    double pre = 0,
    double ret = 0,
    qint64 taxType = 0,
    bool useIt = true)
{
    return record("Investment",
        { { "Description", description },
            { "BalanceStart", balance },
            { "PreReturn", pre },
            { "RetReturn", ret },
            { "TaxType", Variant(static_cast<std::int64_t>(taxType)) },
            { "UseIt", useIt } });
}

// The defaults give a debt without interest or payment that is in use. A test that wants it
// filtered passes an amount of zero or less, or useIt false.
RecordCopy liability(const QString& description, double amount, double apr = 0, double payment = 0, bool useIt = true)
{
    return record("Liability",
        { { "Description", description },
            { "Amount", amount },
            { "APR", apr },
            { "Payment", payment },
            { "UseIt", useIt } });
}

// Serves both expenses and infusions, which read the same columns. The fixed values come back in
// the expected cells: 65 and 10 as they are, Return2 0.5 as ".5%" and, for infusions only, TaxRate
// 25 as "25.0%".
RecordCopy valueItem(const QString& table,
    const QString& description,
    const Variant& value,
    bool useIt = true,
    qint64 taxType = 0,
    double return1 = 0)
{
    return record(table,
        { { "Description", description },
            { "Value", value },
            { "Return1", return1 },
            { "StartAge", 65 },
            { "Duration", 10 },
            { "Return2", 0.5 },
            { "TaxRate", 25 },
            { "TaxType", Variant(static_cast<std::int64_t>(taxType)) },
            { "UseIt", useIt } });
}

// A couple not yet retired, with an empty aggregate.
ReportSnapshot couple()
{
    ReportSnapshot s;
    s.prtPrintClassic = 0;
    // The pairs are compared with each other by the investments summary: equal numbers, such as 65
    // and 65, bring up the retired note, so 62 and 60 against 65 keep it away.
    s.clientRetirement = ReportSnapshot::RetirementAges { 62, 65 };
    s.spouseRetirement = ReportSnapshot::RetirementAges { 60, 65 };
    // The aggregate has to be present even when it is empty, since PrintInvestments throws
    // NilObjectException without it.
    s.accountGroups = BlendGroups {};
    return s;
}

// ------------------------------------------------------------ building

using Section = void (rptDetailReport::*)(Document&);

// Builds one section; `pageHeight` changes the page (and so the usable bottom).
DocumentPtr build(const ReportSnapshot& snapshot, Section section, qint64 pageHeight = 792)
{
    // The report lives only for this call. What outlasts it is the Document, held by a shared
    // pointer.
    rptDetailReport report(snapshot);
    report.PageSetup();
    // Set after PageSetup so that PageSetup cannot replace it. The default of 792 gives a usable
    // bottom of 744; a test that needs a bottom of 228 passes 276.
    report.kPageHeightPt = pageHeight;
    report.oDoc = std::make_shared<Document>();
    report.SetupStyles();
    (report.*section)(*report.oDoc);
    return report.oDoc;
}

// A table row as placed: its page, top, height, shading and cell texts.
struct PlacedRow
{
    // Zero based, as in Document::Page, so the first continuation page is 1.
    int page = 0;
    double top = 0;
    double height = 0;
    bool shaded = false;
    // Texts in the order the row holds them. A totals row has fewer cells than a data row, for
    // example no APR cell under liabilities, so an index found for one kind does not fit the
    // other.
    QStringList cells;
};

// Only the first text of the group decides, as the loop returns there; shading rectangles before
// it are passed over and a group without text counts as a data row. A test record must therefore
// not be described as "Total", "TOTAL" or "Net Worth", or it would move to the other list.
bool isTotalRow(const GroupItem& group)
{
    for (const ItemPtr& item : group.Items())
        if (auto text = std::dynamic_pointer_cast<TextItem>(item))
            return text->Text == "TOTAL" || text->Text == "Total" || text->Text == "Net Worth";
    return false;
}

// Returns either the data rows or the totals rows, never both, in page order and then in the order
// of placement. Tests index the result, so for net worth the totals are 0 for assets, 1 for
// liabilities and 2 for the Net Worth row.
std::vector<PlacedRow> rowsOf(const Document& document, bool totals = false)
{
    std::vector<PlacedRow> rows;
    for (int p = 0; p < document.PageCount(); ++p) {
        for (const ItemPtr& item : document.Page(p)->Items()) {
            auto group = std::dynamic_pointer_cast<GroupItem>(item);
            // Items that are not groups, such as headings, captions and rules, are skipped here;
            // pageTexts reads the texts among them.
            if (!group || isTotalRow(*group) != totals)
                continue;
            PlacedRow row { p, group->Top, group->Bounds().Height, false, {} };
            for (const ItemPtr& inner : group->Items()) {
                // The shading is recognised by a rectangle inside the group, whatever its colour.
                if (std::dynamic_pointer_cast<RectItem>(inner))
                    row.shaded = true;
                else if (auto text = std::dynamic_pointer_cast<TextItem>(inner))
                    row.cells << text->Text;
            }
            rows.push_back(row);
        }
    }
    return rows;
}

// The page's own texts (not those of rows) with their tops.
std::vector<std::pair<QString, double>> pageTexts(const Page& page)
{
    std::vector<std::pair<QString, double>> texts;
    for (const ItemPtr& item : page.Items())
        if (auto text = std::dynamic_pointer_cast<TextItem>(item))
            texts.emplace_back(text->Text, text->Top);
    return texts;
}

// Gives the first item whose whole text matches, in order of placement. In the summary "5.00%" can
// stand in several rows, and the top found is that of the first, 181. An empty optional never
// equals a number, so comparing it directly with an expected top also fails when the text is
// absent.
std::optional<double> topOf(const Page& page, const QString& text)
{
    for (const auto& [t, top] : pageTexts(page))
        if (t == text)
            return top;
    return std::nullopt;
}

// The lowest point any item of the document reaches (texts by their drawn
// lines, rows by what they hold), and the page it is on.
double lowestPoint(const Document& document)
{
    // One maximum is kept over all pages, which works because every page counts its tops from its
    // own upper edge. An empty document gives 0.
    double lowest = 0;
    // A std::function rather than auto, because the lambda calls itself for the items inside a
    // group. The offset adds up the tops of the enclosing groups, since an inner item is placed
    // relative to its group.
    std::function<void(const ItemPtr&, double)> visit = [&](const ItemPtr& item, double offset) {
        if (auto group = std::dynamic_pointer_cast<GroupItem>(item)) {
            for (const ItemPtr& inner : group->Items())
                visit(inner, offset + group->Top);
        } else if (auto text = std::dynamic_pointer_cast<TextItem>(item)) {
            // An empty text draws nothing, so its box may reach lower without counting.
            if (!text->Text.isEmpty())
                lowest = std::max(lowest, offset + text->TextExtent().Bottom());
        } else {
            lowest = std::max(lowest, offset + item->Bounds().Bottom());
        }
    };
    for (const PagePtr& page : document.Pages())
        for (const ItemPtr& item : page->Items())
            visit(item, 0);
    return lowest;
}

const QString Blank = QStringLiteral("** Intentionally Left Blank **");
const QString Continued = QStringLiteral("-Continued on next page-");

// ------------------------------------------------------------ summary figures

BlendGroups groupsOf(std::function<void(BlendGroups&)> set)
{
    // Lets a row of a case table set single members in place: the callback changes a fresh
    // BlendGroups and the rest keeps its initial values.
    BlendGroups g;
    set(g);
    return g;
}

// Pins two rules that pull apart when balances carry cents: the class balance adds members already
// cut to whole dollars, while a member's weight is its stored balance divided by that class
// balance.
TEST(DetailInvestmentSummary, ClassFiguresSumWholeDollarsAndWeighMembersByStoredBalance)
{
    using detail_report::investmentSummary;
    struct Case
    {
        const char* name;
        BlendGroups groups;
        detail_report::ClassFigures taxDeferred, taxable;
    };
    const Case cases[] = {
        { "nothing", {}, { 0, 0, 0 }, { 0, 0, 0 } },
        { "client qualified only",
            groupsOf([](BlendGroups& g) {
                g.TaxDeferredQ[0] = { 100000, 6, 4 };
            }),
            { 100000, 6, 4 },
            {} },
        { "client qualified and spouse non-qualified",
            groupsOf([](BlendGroups& g) {
                // The weights are 100,000 / 400,000 = 0.25 and 0.75, so the first return is 6 x
                // 0.25 + 8 x 0.75 = 7.5 and the second 4 x 0.25 + 2 x 0.75 = 2.5.
                g.TaxDeferredQ[0] = { 100000, 6, 4 };
                g.TaxDeferredNQ[1] = { 300000, 8, 2 };
            }),
            { 400000, 7.5, 2.5 },
            {} },
        { "four tax-deferred members",
            groupsOf([](BlendGroups& g) {
                // (100,000 x 5 + 300,000 x 7 + 100,000 x 3) / 500,000 = 5.8. The member with a
                // zero balance adds nothing, whatever its return of 9.
                g.TaxDeferredQ[0] = { 100000, 5, 0 };
                g.TaxDeferredNQ[0] = { 300000, 7, 0 };
                g.TaxDeferredQ[1] = { 100000, 3, 0 };
                g.TaxDeferredNQ[1] = { 0, 9, 0 };
            }),
            { 500000, 5.8, 0 },
            {} },
        { "cents weigh, the class balance drops them",
            groupsOf([](BlendGroups& g) {
                // The balance is 1000 + 0 = 1000, not the 1001 that cutting the sum of 1001.25
                // would give. The return is 5 x 1000.75 / 1000 + 7 x 0.50 / 1000 = 5.00375 +
                // 0.0035 = 5.00725; dividing by 1001.25 instead would give about 5.001.
                g.TaxDeferredQ[0] = { 1000.75, 5, 0 };
                g.TaxDeferredNQ[0] = { 0.50, 7, 0 };
            }),
            { 1000, 5.00725, 0 },
            {} },
        { "taxable cents that sum to no dollar",
            groupsOf([](BlendGroups& g) {
                // Both members drop to 0, so the class balance is 0 and cannot serve as a divisor;
                // the returns are expected to be 0, not 5.
                g.Taxable[0] = { 0.40, 5, 5 };
                g.Taxable[1] = { 0.30, 5, 5 };
            }),
            {},
            { 0, 0, 0 } },
        { "taxable client and spouse",
            groupsOf([](BlendGroups& g) {
                // 8 x 0.75 + 4 x 0.25 = 7 before retirement and 5 x 0.75 + 1 x 0.25 = 4 after it.
                g.Taxable[0] = { 75000, 8, 5 };
                g.Taxable[1] = { 25000, 4, 1 };
            }),
            {},
            { 100000, 7, 4 } },
        { "a negative member weighs beyond 1",
            groupsOf([](BlendGroups& g) {
                // The class balance is 300 - 100 = 200, so the weights are 1.5 and -0.5: 6 x 1.5 -
                // 2 x 0.5 = 8, which is above either member's own return.
                g.Taxable[0] = { 300, 6, 0 };
                g.Taxable[1] = { -100, 2, 0 };
            }),
            {},
            { 200, 8, 0 } },
    };
    for (const Case& c : cases) {
        const auto s = investmentSummary(c.groups);
        EXPECT_EQ(s.TaxDeferred.BalanceStart, c.taxDeferred.BalanceStart) << c.name;
        EXPECT_NEAR(s.TaxDeferred.PreReturn, c.taxDeferred.PreReturn, 1e-9) << c.name;
        EXPECT_NEAR(s.TaxDeferred.RetReturn, c.taxDeferred.RetReturn, 1e-9) << c.name;
        EXPECT_EQ(s.Taxable.BalanceStart, c.taxable.BalanceStart) << c.name;
        EXPECT_NEAR(s.Taxable.PreReturn, c.taxable.PreReturn, 1e-9) << c.name;
        EXPECT_NEAR(s.Taxable.RetReturn, c.taxable.RetReturn, 1e-9) << c.name;
    }
}

TEST(DetailInvestmentSummary, TotalsAgreeWithTheRowsAndTheGroupsAreLeftAlone)
{
    // 0.60 each: the taxable row shows $0, and so does TOTALS.
    BlendGroups cents;
    // The two add up to 1.20, so cutting only the sum would show $1. Each is cut to 0 first, and
    // the total is taken from those class figures.
    cents.Taxable[0] = { 0.60, 5, 4 };
    cents.Taxable[1] = { 0.60, 5, 4 };
    const BlendGroups before = cents;
    auto s = detail_report::investmentSummary(cents);
    EXPECT_EQ(s.Taxable.BalanceStart, 0);
    EXPECT_EQ(s.totalBalance, 0);
    EXPECT_EQ(cents.Taxable[2].BalanceStart, before.Taxable[2].BalanceStart); // the input is not written

    // The household of the printed report's fixture.
    BlendGroups g;
    // Tax-deferred before retirement: (250,000 x 6.5 + 60,000 x 4) / 310,000 = 6.0161. Over all
    // classes the same sum is about 2,545,002 / 430,000 = 5.9186.
    g.TaxDeferredQ[0] = { 250000, 6.5, 5 };
    g.TaxDeferredNQ[1] = { 60000, 4, 3 };
    g.Taxable[0] = { 80000.40, 5, 4 };
    g.TaxFree[1] = { 40000, 7, 5 };
    s = detail_report::investmentSummary(g);
    EXPECT_EQ(s.TaxDeferred.BalanceStart, 310000);
    EXPECT_NEAR(s.TaxDeferred.PreReturn, 6.0161, 1e-4);
    EXPECT_NEAR(s.TaxDeferred.RetReturn, 4.6129, 1e-4);
    EXPECT_EQ(s.Taxable.BalanceStart, 80000);
    EXPECT_EQ(s.totalBalance, 430000);
    // The overall blends are expected rounded to two decimals, 5.9186 to 5.92 and 4.5349 to 4.53,
    // while the class returns above keep their further digits.
    EXPECT_DOUBLE_EQ(s.retBlendBeforeRet, 5.92);
    EXPECT_DOUBLE_EQ(s.retBlendAfterRet, 4.53);
}

// ------------------------------------------------------------ summary page

TEST(DetailInvestments, SummaryRowsNotAvailableCellsAndTheRetiredNote)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        const char* name;
        // Only the client is required: a single person has no spouse ages, but a snapshot without
        // client ages makes the section throw, as checked at the end of this test.
        std::optional<ReportSnapshot::RetirementAges> client, spouse;
        QString note; // empty: none
    };
    // The note needs the two ages of a pair to be equal. 70 against 65 brings no note and no N/A
    // cells, and with both spouses at equality the wording is still that for one spouse.
    const Case cases[] = {
        { "couple, nobody retired",
            ReportSnapshot::RetirementAges { 62, 65 },
            ReportSnapshot::RetirementAges { 60, 65 },
            {} },
        { "single, retired",
            ReportSnapshot::RetirementAges { 65, 65 },
            std::nullopt,
            "* The plan indicates you are already retired." },
        { "spouse retired",
            ReportSnapshot::RetirementAges { 64, 65 },
            ReportSnapshot::RetirementAges { 66, 66 },
            "* The plan indicates one spouse is already retired." },
        { "both retired",
            ReportSnapshot::RetirementAges { 65, 65 },
            ReportSnapshot::RetirementAges { 66, 66 },
            "* The plan indicates one spouse is already retired." },
        { "past the retirement age", ReportSnapshot::RetirementAges { 70, 65 }, std::nullopt, {} },
    };
    for (const Case& c : cases) {
        ReportSnapshot s = couple();
        s.clientRetirement = c.client;
        s.spouseRetirement = c.spouse;
        // The summary takes its figures from the aggregate and the portfolio its rows from
        // gInvestments; neither fills the other, so the test sets both with matching numbers.
        s.accountGroups->TaxDeferredQ[0] = { 100000, 6.5, 5 };
        s.gInvestments = { investment("Fund", 100000, 6.5, 5) };
        const DocumentPtr document = build(s, &rptDetailReport::PrintInvestments);
        ASSERT_EQ(document->PageCount(), 1) << c.name;
        const Page& page = *document->Page(0);
        const bool retired = !c.note.isEmpty();
        EXPECT_EQ(topOf(page, "Tax-Deferred Investments:"), 181) << c.name;
        EXPECT_EQ(topOf(page, "Taxable Investments:"), 191) << c.name;
        EXPECT_EQ(topOf(page, "Tax-Free Investments:"), 201) << c.name;
        EXPECT_EQ(topOf(page, "TOTALS:"), 215) << c.name;
        EXPECT_EQ(topOf(page, "Retirement*").has_value(), retired) << c.name;
        EXPECT_EQ(topOf(page, "6.50%").has_value(), !retired) << c.name;
        EXPECT_EQ(topOf(page, "5.00%"), 181) << c.name; // during retirement: never N/A
        int notApplicable = 0;
        for (const auto& [text, top] : pageTexts(page))
            notApplicable += text == "N/A";
        // The four are the three classes and TOTALS in the column for returns before retirement.
        EXPECT_EQ(notApplicable, retired ? 4 : 0) << c.name;
        if (retired) {
            EXPECT_EQ(topOf(page, c.note), 227) << c.name;
            for (const ItemPtr& item : page.Items()) {
                if (auto text = std::dynamic_pointer_cast<TextItem>(item); text && text->Text == c.note) {
                    EXPECT_DOUBLE_EQ(text->TextExtent().Right(), 540) << c.name;
                }
            }
        }
        // The portfolio's first row stands 118 points below the hand-off.
        const auto rows = rowsOf(*document);
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0].top, (retired ? 227 : 215) + 118) << c.name;
        EXPECT_EQ(rows[0].cells, QStringList({ "Fund", "$100,000", "6.5%", "5.0%", "Tax-Deferred (Qual)" })) << c.name;
    }

    ReportSnapshot noClient = couple();
    noClient.clientRetirement.reset();
    EXPECT_THROW(build(noClient, &rptDetailReport::PrintInvestments), NilObjectException);
    ReportSnapshot noAggregate = couple();
    noAggregate.accountGroups.reset();
    EXPECT_THROW(build(noAggregate, &rptDetailReport::PrintInvestments), NilObjectException);
}

TEST(DetailInvestments, SummaryGeometryOnLetter)
{
    MeasurerGuard fixed(5, 10);
    const ReportSnapshot s = couple();
    const DocumentPtr document = build(s, &rptDetailReport::PrintInvestments);
    const QStringList dump = dumpPage(*document->Page(0)).split('\n');
    // filter() matches by substring, so a line counts as found only when exactly one dumped line
    // contains it. A missing item and one drawn twice both fail.
    auto has = [&dump](const QString& line) { return dump.filter(line).size() == 1; };
    EXPECT_TRUE(has("text 36 111 540 20 [Arial 9 L]")); // the paragraph
    EXPECT_TRUE(has("text 279 152 96 9 [Arial 8 B C] \"Current\""));
    EXPECT_TRUE(has("text 36 181 216 9 [Arial 8 L] \"Tax-Deferred Investments:\""));
    EXPECT_TRUE(has("text 252 215 96 9 [Arial 8 R] \"$0\""));
    EXPECT_TRUE(has("text 333 215 96 9 [Arial 8 R] \"0.00%\""));
    EXPECT_TRUE(has("line 36 213 530 213 [0.5 #000000]"));
    EXPECT_TRUE(has("text 36 249 540 20 [Arial 14 B C] \"Investment Portfolio\""));
    EXPECT_TRUE(has("line 36 267 576 267 [1 #000000]"));
    // No row: the closing texts 18 and 36 points under the captions' end (333).
    EXPECT_EQ(topOf(*document->Page(0), Blank), 351);
    EXPECT_EQ(topOf(*document->Page(0), "No Other Investments Were Entered."), 369);
}

// ------------------------------------------------------------ portfolio

TEST(DetailInvestments, PortfolioFiltersClosingLimitAndContinuation)
{
    MeasurerGuard fixed(5, 10);
    // The tax type runs through 0 to 4 with i, so the first five rows cover the different type
    // texts. The balance of 1000 + i makes each row recognisable.
    auto portfolio = [](int rows, std::vector<RecordCopy> extra = {}) {
        ReportSnapshot s = couple();
        for (int i = 0; i < rows; ++i)
            s.gInvestments.push_back(investment(QStringLiteral("Fund %1").arg(i), 1000 + i, 12.34, 0.4, i % 5));
        for (auto& r : extra)
            s.gInvestments.push_back(r);
        return s;
    };
    // 13 rows end with both closing texts 18 and 36 under the last row; 14 with none.
    for (const int n : { 13, 14 }) {
        const ReportSnapshot s = portfolio(n);
        const DocumentPtr document = build(s, &rptDetailReport::PrintInvestments);
        ASSERT_EQ(document->PageCount(), 1);
        const auto rows = rowsOf(*document);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(topOf(*document->Page(0), Blank).has_value(), n == 13);
        if (n == 13) {
            EXPECT_EQ(topOf(*document->Page(0), Blank), rows.back().top + 10 + 18);
        }
        // Returns show one decimal and no zero before the point: 12.34 becomes "12.3%" and 0.4
        // becomes ".4%".
        EXPECT_EQ(rows[1].cells, QStringList({ "Fund 1", "$1,001", "12.3%", ".4%", "Taxable" }));
        EXPECT_EQ(rows[2].cells.last(), "Tax-Free");
        EXPECT_EQ(rows[3].cells.last(), "Tax-Deferred (Non-Qual)");
        // Type 4 reads the same as type 0, which is the default of investment().
        EXPECT_EQ(rows[4].cells.last(), "Tax-Deferred (Qual)");
    }

    // Filtered records neither get a row nor turn the shading.
    const ReportSnapshot filtered = portfolio(3,
        { investment("zero", 0),
            investment("off", 500, 0, 0, 0, false),
            investment("cents", 0.5),
            investment("negative", -5),
            investment("text", QStringLiteral("250.75")) });
    const auto rows = rowsOf(*build(filtered, &rptDetailReport::PrintInvestments));
    QStringList names;
    for (const auto& r : rows)
        names << r.cells[0];
    // The filter looks at the stored balance and not at the shown one: 0.5 is above zero and gets
    // a row, while 0 and -5 do not. Rounding comes afterwards, so 0.5 shows as $1 and 250.75 as
    // $251.
    EXPECT_EQ(names, QStringList({ "Fund 0", "Fund 1", "Fund 2", "cents", "text" }));
    EXPECT_EQ(rows[3].cells[1], "$1");
    EXPECT_EQ(rows[4].cells[1], "$251");
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].shaded, i % 2 == 0) << i;

    // Over pages: the first row of a continuation page at kRowStartPt + 63, the shading runs on.
    const ReportSnapshot many = portfolio(60);
    const DocumentPtr document = build(many, &rptDetailReport::PrintInvestments);
    ASSERT_EQ(document->PageCount(), 2);
    EXPECT_EQ(pageTexts(*document->Page(1)).front().first, "Investment Portfolio (Cont'd)");
    const auto all = rowsOf(*document);
    ASSERT_EQ(all.size(), 60u);
    // Rows come in page order, so the first one off page 0 opens the continuation page and the one
    // before it is the last above the "Continued" note.
    std::size_t firstOnSecond = 0;
    while (all[firstOnSecond].page == 0)
        ++firstOnSecond;
    EXPECT_EQ(all[firstOnSecond].top, 96 + 63);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].shaded, i % 2 == 0) << i;
    EXPECT_EQ(topOf(*document->Page(0), Continued), all[firstOnSecond - 1].top + 10);
    EXPECT_LE(lowestPoint(*document), 744);
}

// ------------------------------------------------------------ one page

TEST(DetailInvestments, OnePageTakesAtMost21RowsAndRemembersWhereItStopped)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        // With an unlisted record before each listed one, listed investment i sits at index 2i +
        // 1. That keeps the number of rows apart from the number of elements read.
        int listed;
        std::size_t rows;
        bool closing;
        qint64 idxInvest;
    };
    // Every listed investment follows one that is not listed.
    const Case cases[] = {
        { 0, 0, true, 7 }, { 13, 13, true, 7 }, { 14, 14, false, 7 }, { 21, 21, false, 42 }, { 22, 21, false, 42 }
    };
    for (const Case& c : cases) {
        ReportSnapshot s = couple();
        for (int i = 0; i < c.listed; ++i) {
            s.gInvestments.push_back(investment("off", 100, 0, 0, 0, false));
            s.gInvestments.push_back(investment(QStringLiteral("Fund %1").arg(i), 100));
        }
        rptDetailReport report(s);
        report.PageSetup();
        report.SetupStyles();
        // An odd starting value shows two things: whether the index was written, and that reading
        // begins at the first element regardless of it, since 13 listed investments still give 13
        // rows.
        report.idxInvest = 7;
        const PagePtr page = report.Investments();
        Document document;
        document.AppendPage(page);
        const auto rows = rowsOf(document);
        EXPECT_EQ(rows.size(), c.rows) << c.listed;
        EXPECT_EQ(report.idxInvest, c.idxInvest) << c.listed;
        EXPECT_EQ(topOf(*page, Blank).has_value(), c.closing) << c.listed;
        // Caption lines at T + 46, first row at T + 86, then 11 apart; T = 249.
        EXPECT_EQ(topOf(*page, "Description"), 249 + 46 + 27) << c.listed;
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].top, 249 + 86 + 11 * static_cast<double>(i)) << c.listed;
        if (c.closing) {
            // 122 is the 86 down to the first row plus 36, so the text stands 36 points below the
            // place where the next row would go.
            EXPECT_EQ(topOf(*page, "No Other Investments Were Entered."), 249 + 122 + 11 * c.listed) << c.listed;
        }
    }
}

// ------------------------------------------------------------ liabilities

TEST(DetailLiabilities, RowsTotalsOfListedDebtsAndClosingTexts)
{
    MeasurerGuard fixed(5, 10);
    ReportSnapshot s = couple();
    // Only the first two debts may count. The others carry payments of 100, 40 and 90, so a total
    // that took in unlisted debts would differ from 1,200 + 350 = 1,550.
    s.gLiabilities = { liability("Mortgage", 150000.60, 4.5, 1200),
        liability("Car loan", 12000, 6.9, 350),
        liability("Paid off", 0, 3, 100),
        liability("Negative", -500, 3, 40),
        liability("Old", 9000, 5, 90, false) };
    const DocumentPtr document = build(s, &rptDetailReport::printLiabilities);
    ASSERT_EQ(document->PageCount(), 1);
    const auto rows = rowsOf(*document);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].top, 96 + 102);
    EXPECT_EQ(rows[0].cells, QStringList({ "Mortgage", "$150,001", "4.5%", "$1,200" }));
    EXPECT_EQ(rows[1].cells, QStringList({ "Car loan", "$12,000", "6.9%", "$350" }));
    const auto totals = rowsOf(*document, true);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].cells, QStringList({ "TOTAL", "$162,001", "$1,550" }));
    // One 10 for the height of the last row and one for the gap before the totals. With no debts
    // the gap starts where the first row would have been, hence 208 below.
    EXPECT_EQ(totals[0].top, rows[1].top + 10 + 10);
    EXPECT_EQ(topOf(*document->Page(0), Blank), totals[0].top + 20);
    EXPECT_EQ(topOf(*document->Page(0), "No Other Liabilities Were Entered."), totals[0].top + 38);

    // No debts: captions, the rule, a TOTAL of $0 and both texts.
    const DocumentPtr empty = build(couple(), &rptDetailReport::printLiabilities);
    ASSERT_EQ(empty->PageCount(), 1);
    EXPECT_EQ(rowsOf(*empty, true)[0].cells, QStringList({ "TOTAL", "$0", "$0" }));
    EXPECT_EQ(rowsOf(*empty, true)[0].top, 96 + 102 + 10);
    EXPECT_TRUE(topOf(*empty->Page(0), "No Other Liabilities Were Entered.").has_value());
}

// The three sections share one limit: the closing text still appears after 27 rows and is gone
// after 28. The portfolio and net worth have limits of their own and are tested apart.
TEST(DetailTables, ClosingTextsBelowTheLimitOnly)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        Section section;
        // A pointer to the snapshot's list is paired with its section and record maker, so one
        // loop body serves all three tables. The three must belong together, or the section would
        // run on an empty list.
        ReportRecordList ReportSnapshot::*list;
        std::function<RecordCopy(int)> make;
        QString noOther;
    };
    const Case cases[] = {
        { &rptDetailReport::printLiabilities,
            &ReportSnapshot::gLiabilities,
            [](int i) { return liability(QStringLiteral("Debt %1").arg(i), 100); },
            "No Other Liabilities Were Entered." },
        { &rptDetailReport::PrintSpecialExpenses,
            &ReportSnapshot::gExpenses,
            [](int i) { return valueItem("Expense", QStringLiteral("Cost %1").arg(i), 100); },
            "No Other Special Expenses Were Entered." },
        { &rptDetailReport::printCashInfusions,
            &ReportSnapshot::gInfusions,
            [](int i) { return valueItem("Infusion", QStringLiteral("Gift %1").arg(i), 100); },
            "No Other Cash Infusions Were Entered." },
    };
    for (const Case& c : cases) {
        for (const int n : { 0, 27, 28 }) {
            ReportSnapshot s = couple();
            for (int i = 0; i < n; ++i)
                (s.*c.list).push_back(c.make(i));
            const DocumentPtr document = build(s, c.section);
            ASSERT_EQ(document->PageCount(), 1) << c.noOther.toStdString() << n;
            EXPECT_EQ(rowsOf(*document).size(), static_cast<std::size_t>(n));
            EXPECT_EQ(topOf(*document->Page(0), c.noOther).has_value(), n < 28) << c.noOther.toStdString() << n;
        }
    }
}

TEST(DetailTables, ABreakTakesPlaceWithLessThanTheMinimumSpaceLeftAndALaterElement)
{
    MeasurerGuard fixed(5, 10);
    // Liabilities: the first row at 198, 10 high: 208 after it. A page 299 high
    // leaves 251 - 208 = 43 (no break), 298 leaves 42 (break).
    struct Case
    {
        qint64 pageHeight;
        int rowsOnFirstPage;
    };
    // Both heights differ by one point around the minimum of 43. At 299 the page keeps A and B,
    // and only then is too little left for C; at 298 it already ends after A.
    for (const Case c : { Case { 299, 2 }, Case { 298, 1 } }) {
        ReportSnapshot s = couple();
        s.gLiabilities = { liability("A", 1), liability("B", 1), liability("C", 1) };
        const DocumentPtr document = build(s, &rptDetailReport::printLiabilities, c.pageHeight);
        const auto rows = rowsOf(*document);
        ASSERT_EQ(rows.size(), 3u);
        int onFirst = 0;
        for (const auto& r : rows)
            onFirst += r.page == 0;
        EXPECT_EQ(onFirst, c.rowsOnFirstPage) << c.pageHeight;
        EXPECT_EQ(pageTexts(*document->Page(1)).front().first, "Liabilities (Cont'd)");
        EXPECT_EQ(rows.back().shaded, true); // shaded, plain, shaded across the pages
        EXPECT_LE(lowestPoint(*document), static_cast<double>(c.pageHeight - 48));
    }

    // 42 left after A and a later element that is not listed: a continuation
    // page follows with the captions and the totals.
    ReportSnapshot last = couple();
    // B is switched off and gets no row, yet it counts as a later element, so the page still
    // breaks after A.
    last.gLiabilities = { liability("A", 1), liability("B", 1, 0, 0, false) };
    const DocumentPtr document = build(last, &rptDetailReport::printLiabilities, 298);
    ASSERT_EQ(document->PageCount(), 2);
    EXPECT_TRUE(rowsOf(*document, true)[0].page == 1);
    // On a continuation page the rows begin at 96 + 72 instead of 96 + 102; the 10 is the usual
    // gap before the totals.
    EXPECT_EQ(rowsOf(*document, true)[0].top, 96 + 72 + 10);
}

TEST(DetailLiabilities, ATotalsBlockThatDoesNotFitGoesOnAContinuationPage)
{
    MeasurerGuard fixed(5, 10);
    // One row at 198 leaves 208; the block needs 10 + 11 points: a page whose
    // usable bottom is 228 (height 276) takes the row and its note, not the block.
    ReportSnapshot s = couple();
    // A single debt has no later element, so the break between rows does not apply although only
    // 20 points are left. It is the totals block that moves: 208 + 21 = 229 is past the bottom of
    // 228.
    s.gLiabilities = { liability("Only", 1000, 5, 10) };
    const DocumentPtr document = build(s, &rptDetailReport::printLiabilities, 276);
    ASSERT_EQ(document->PageCount(), 2);
    EXPECT_EQ(topOf(*document->Page(0), Continued), 208);
    const auto totals = rowsOf(*document, true);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].page, 1);
    EXPECT_EQ(totals[0].cells, QStringList({ "TOTAL", "$1,000", "$10" }));
    EXPECT_LE(lowestPoint(*document), 228);
    // The closing texts that do not fit are left out.
    EXPECT_FALSE(topOf(*document->Page(1), "No Other Liabilities Were Entered.").has_value());
}

// ------------------------------------------------------------ net worth

TEST(DetailNetWorth, ListsTotalsOfShownDollarsAndTheNetWorth)
{
    MeasurerGuard fixed(5, 10);
    ReportSnapshot s = couple();
    s.gInvestments = { investment("Fund", 1000.60),
        investment("Home", 300000),
        investment("Off", 500, 0, 0, 0, false),
        investment("Zero", 0) };
    // Each debt shows as $101, and the total adds the shown dollars: $202, where rounding the
    // stored sum of 201.20 would give $201.
    s.gLiabilities = { liability("One", 100.60), liability("Two", 100.60), liability("Off", 50, 0, 0, false) };
    const DocumentPtr document = build(s, &rptDetailReport::printNetWorth);
    ASSERT_EQ(document->PageCount(), 1);
    const auto rows = rowsOf(*document);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].top, 96 + 77);
    EXPECT_EQ(rows[1].top, 96 + 88);
    EXPECT_EQ(rows[0].cells, QStringList({ "Fund", "$1,001" }));
    EXPECT_EQ(rows[2].cells, QStringList({ "One", "$101" }));
    EXPECT_EQ(rows[2].shaded, true); // the liabilities start shaded again
    const auto totals = rowsOf(*document, true);
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_EQ(totals[0].cells, QStringList({ "Total", "$301,001" }));
    // Two rows 11 points apart take 22, and the total stands 2 below them.
    EXPECT_EQ(totals[0].top, 96 + 77 + 22 + 2);
    EXPECT_EQ(totals[1].cells, QStringList({ "Total", "$202" }));
    // 301,001 - 202 = 300,799, taken from the two totals as shown.
    EXPECT_EQ(totals[2].cells, QStringList({ "Net Worth", "$300,799" }));
    EXPECT_EQ(topOf(*document->Page(0), Blank), totals[2].top + 20);

    ReportSnapshot negative = couple();
    negative.gLiabilities = { liability("Debt", 5000) };
    // The minus sign goes before the dollar sign.
    EXPECT_EQ(rowsOf(*build(negative, &rptDetailReport::printNetWorth), true)[2].cells.last(), "-$5,000");
}

TEST(DetailNetWorth, BreaksAt53ForTheLiabilitiesAndTheBlankTextNeedsMoreThan50)
{
    MeasurerGuard fixed(5, 10);
    // No investment: the assets total at 175, the heading at 195, captions
    // 202, the first liability at 222 and 233 after it.
    auto onFirstPage = [](qint64 pageHeight) {
        ReportSnapshot s = couple();
        s.gLiabilities = { liability("A", 1), liability("B", 1) };
        const DocumentPtr document = build(s, &rptDetailReport::printNetWorth, pageHeight);
        int n = 0;
        for (const auto& r : rowsOf(*document))
            n += r.page == 0;
        return n;
    };
    // The height is written as bottom margin, plus the point reached after the first liability,
    // plus the space left. 53 points keep the second liability on the page and 52 send it to the
    // next.
    EXPECT_EQ(onFirstPage(48 + 233 + 53), 2);
    EXPECT_EQ(onFirstPage(48 + 233 + 52), 1);

    // Without liabilities the Net Worth row stands at 175 + 20 + 27 + 2 + 17 + 5 = 246.
    auto blankText = [](qint64 pageHeight) {
        const ReportSnapshot s = couple();
        const DocumentPtr document = build(s, &rptDetailReport::printNetWorth, pageHeight);
        // EXPECT and not ASSERT, because an ASSERT macro returns without a value and so cannot
        // stand in a lambda that returns bool.
        EXPECT_EQ(rowsOf(*document, true)[2].top, 246);
        return topOf(*document->Page(0), Blank).has_value();
    };
    EXPECT_TRUE(blankText(48 + 246 + 51));
    EXPECT_FALSE(blankText(48 + 246 + 50));
}

// ------------------------------------------------------------ expenses and infusions

TEST(DetailExpensesInfusions, CellsFiltersAndTaxTexts)
{
    MeasurerGuard fixed(5, 10);
    ReportSnapshot s = couple();
    // Three of the five get a row. The one switched off is left out, and so is the 0.50, although
    // the portfolio lists a balance of 0.50 as $1.
    s.gExpenses = { valueItem("Expense", "Roof", 1234.56, true, 1, 6.5),
        valueItem("Expense", "Trip", 5000, true, 0, 0),
        valueItem("Expense", "Cents", 0.5),
        valueItem("Expense", "Off", 900, false),
        valueItem("Expense", "Car", 100, true, 3) };
    // Types 1, 2 and 3 have texts of their own; 4 and -1 both read "Tax-Deferred (Qual)". For
    // expenses only type 1 differs, as 0 and 3 both give "Any Available".
    s.gInfusions = { valueItem("Infusion", "Sale", 12345.67, true, 1, 6.5),
        valueItem("Infusion", "Gift", 100, true, 2),
        valueItem("Infusion", "Bond", 100, true, 3),
        valueItem("Infusion", "Other", 100, true, 4),
        valueItem("Infusion", "Minus", 100, true, -1),
        valueItem("Infusion", "Zero", 0) };
    const auto expenses = rowsOf(*build(s, &rptDetailReport::PrintSpecialExpenses));
    ASSERT_EQ(expenses.size(), 3u);
    EXPECT_EQ(expenses[0].top, 96 + 110);
    EXPECT_EQ(expenses[0].cells, QStringList({ "Roof", "$1,235", "6.5%", "65", "10", ".5%", "Tax-Deferred Only" }));
    EXPECT_EQ(expenses[1].cells[2], ".0%");
    EXPECT_EQ(expenses[1].cells.last(), "Any Available");
    EXPECT_EQ(expenses[2].cells.last(), "Any Available");

    const auto infusions = rowsOf(*build(s, &rptDetailReport::printCashInfusions));
    ASSERT_EQ(infusions.size(), 5u);
    EXPECT_EQ(infusions[0].top, 96 + 101);
    EXPECT_EQ(infusions[0].cells, QStringList({ "Sale", "$12,346", "6.5%", "65", "10", ".5%", "25.0%", "Taxable" }));
    QStringList taxTexts;
    for (const auto& r : infusions)
        taxTexts << r.cells.last();
    EXPECT_EQ(taxTexts,
        QStringList({ "Taxable", "Tax-Free", "Tax-Deferred (NQ)", "Tax-Deferred (Qual)", "Tax-Deferred (Qual)" }));

    // A record without a column ends the section with the data layer's error.
    ReportSnapshot broken = couple();
    // Value and UseIt are given so that the record passes the filter and the missing Description
    // is what the section runs into.
    broken.gExpenses = { record("Expense", { { "Value", 100 }, { "UseIt", true } }) };
    // Written out instead of EXPECT_THROW because the message matters too: it has to name both the
    // column and the table.
    try {
        build(broken, &rptDetailReport::PrintSpecialExpenses);
        ADD_FAILURE() << "no exception";
    } catch (const Storm::ColumnNotFoundException& e) {
        EXPECT_EQ(e.message(), "There is no column named 'Description' on table 'Expense'.");
    }
}

// ------------------------------------------------------------ faults: pages

// Every row's description pieces, rejoined in order.
QString descriptionsOf(const Document& document)
{
    QString joined;
    // value(0) gives an empty string for a row without cells, where operator[] would be out of
    // range. The bar keeps neighbouring descriptions apart.
    for (const auto& r : rowsOf(document))
        joined += r.cells.value(0) + QLatin1Char('|');
    return joined;
}

TEST(DetailTables, TallRowsLongTextAndManyRowsStayAboveTheUsableBottom)
{
    MeasurerGuard fixed(5, 10);
    QString longText;
    // Numbered words make a lost or repeated piece visible in the comparison. Each takes 9
    // characters, so 555 of them fill 4,995 and the cut at 5,000 ends on "word0", not on a space.
    for (int i = 0; longText.size() < 5000; ++i)
        longText += QStringLiteral("word%1 ").arg(i, 4, 10, QLatin1Char('0'));
    longText = longText.left(5000);
    QString tall; // about 8 lines in the description column
    for (int i = 0; i < 60; ++i)
        tall += QStringLiteral("tall ");

    struct Case
    {
        const char* name;
        Section section;
        ReportRecordList ReportSnapshot::*list;
        std::function<RecordCopy(const QString&)> make;
    };
    const Case cases[] = {
        { "portfolio",
            &rptDetailReport::PrintInvestments,
            &ReportSnapshot::gInvestments,
            [](const QString& d) { return investment(d, 10); } },
        { "liabilities",
            &rptDetailReport::printLiabilities,
            &ReportSnapshot::gLiabilities,
            [](const QString& d) { return liability(d, 10, 1, 1); } },
        { "expenses",
            &rptDetailReport::PrintSpecialExpenses,
            &ReportSnapshot::gExpenses,
            [](const QString& d) { return valueItem("Expense", d, 10); } },
        { "infusions",
            &rptDetailReport::printCashInfusions,
            &ReportSnapshot::gInfusions,
            [](const QString& d) { return valueItem("Infusion", d, 10); } },
    };
    for (const Case& c : cases) {
        // Kind 0 is 30 descriptions of several lines each, kind 1 is 30 short ones with a single
        // 5,000 character text at index 3, and kind 2 is 100 short ones.
        for (const int kind : { 0, 1, 2 }) {
            ReportSnapshot s = couple();
            QString expected;
            const int count = kind == 2 ? 100 : 30;
            for (int i = 0; i < count; ++i) {
                QString d
                    = kind == 0 ? QStringLiteral("%1 %2").arg(i).arg(tall).trimmed() : QStringLiteral("Item %1").arg(i);
                if (kind == 1 && i == 3)
                    d = longText;
                (s.*c.list).push_back(c.make(d));
                expected += d;
            }
            const DocumentPtr document = build(s, c.section);
            EXPECT_LE(lowestPoint(*document), 744) << c.name << " " << kind;
            QString printed;
            const auto rows = rowsOf(*document);
            // The pieces are joined without a separator, so a description split over several rows
            // must keep even the spaces at its breaks to match. Totals rows are not in this list
            // and add no text.
            for (const auto& r : rows)
                printed += r.cells.value(0);
            if (kind == 1) { // the long description goes on over further rows
                EXPECT_GT(rows.size(), static_cast<std::size_t>(count)) << c.name;
            }
            EXPECT_EQ(printed, expected) << c.name << " " << kind; // nothing lost or repeated
            EXPECT_GT(document->PageCount(), 1) << c.name << " " << kind;
        }
    }

    // Net worth: 100 rows in each list.
    ReportSnapshot s = couple();
    for (int i = 0; i < 100; ++i) {
        s.gInvestments.push_back(investment(QStringLiteral("Asset %1").arg(i), 1000));
        s.gLiabilities.push_back(liability(QStringLiteral("Debt %1").arg(i), 10));
    }
    const DocumentPtr document = build(s, &rptDetailReport::printNetWorth);
    EXPECT_LE(lowestPoint(*document), 744);
    const auto rows = rowsOf(*document);
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows[99].cells[0], "Asset 99");
    EXPECT_EQ(rows[100].cells[0], "Debt 0");
    const auto totals = rowsOf(*document, true);
    ASSERT_EQ(totals.size(), 3u);
    // 100 x 1,000 - 100 x 10 = 99,000, so the totals cover the rows of all pages and not just
    // those of the last one.
    EXPECT_EQ(totals[2].cells.last(), "$99,000");
    for (int p = 1; p < document->PageCount(); ++p)
        EXPECT_EQ(pageTexts(*document->Page(p)).front().first, "Net Worth (Cont'd)");
    // Each asset row holds the word once, so 100 means that none was dropped or printed again at a
    // page break.
    EXPECT_EQ(descriptionsOf(*document).count("Asset"), 100);
}

TEST(DetailTables, TheStopCheckIsCalledOncePerElement)
{
    ReportSnapshot s = couple();
    // One listed debt, one with a zero amount and one switched off: the filtered ones must reach
    // the check as well, or the count would be lower.
    s.gLiabilities = { liability("A", 1), liability("B", 0), liability("C", 1, 0, 0, false) };
    rptDetailReport report(s);
    report.PageSetup();
    report.oDoc = std::make_shared<Document>();
    report.SetupStyles();
    int checks = 0;
    report.setStopCheck([&checks] { ++checks; });
    Document document;
    report.printCashInfusions(document); // empty: only the captions' yield points
    const int captions = checks;
    // Reset so that the count below belongs to the liabilities alone.
    checks = 0;
    report.printLiabilities(document);
    // Captions (5 lines x 4 + 4), three elements in the rows, three in the totals.
    EXPECT_EQ(checks, 24 + 3 + 3);
    EXPECT_GT(captions, 0);
}

} // namespace
