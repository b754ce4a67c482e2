/*
 * Builds the assumptions page from variations of the couple's snapshot and compares the texts,
 * positions and styles found on it. Most checks read one row by its top in points, so they depend
 * on the row steps as well as on the values. Tests that name exact positions first fix the text
 * measurer, and the guard has to live until the page is built. The others leave it out and check
 * how the rows stand to each other, or run the general layout check.
 */
#include "plan_snapshot_fixture.h"
#include "platform/Exceptions.h"
#include "reports/detail/AssumptionRows.h"
#include "support/ReportFakes.h"
#include "support/ReportLayoutCheck.h"

#include <gtest/gtest.h>

#include <functional>

using namespace BKS_Shorts;
using namespace plan_fixture;
using testing_support::MeasurerGuard;

namespace {

TEST(DetailAssumptions, CoupleLayoutPlacesEveryLineAndValue)
{
    MeasurerGuard fixed(5, 10);
    PreparedReport built(coupleSnapshot());
    const PagePtr page = built.report.Assumptions();

    // The heading block: three items at 111 in the subtitle style.
    const QStringList heading { "Personal Information", "Ann", "Bob" };
    EXPECT_EQ(lineAt(*page, 111), heading);
    for (const Placed& p : placedTexts(*page)) {
        if (p.top != 111)
            continue;
        EXPECT_EQ(p.style, built.report.oSubtitleStyle);
        EXPECT_EQ(p.width, 200);
        EXPECT_EQ(p.height, 12);
    }
    EXPECT_EQ(find(*page, "Ann")->left, 266);
    EXPECT_EQ(find(*page, "Bob")->left, 356);

    struct Line
    {
        double top;
        QStringList texts;
    };
    // Rows step by 10 points and a section head stands 18 below the row before it: 151 + 18 = 169.
    // The tax-free return rows at 325 and 335 are not listed, which is why the table goes from 315
    // to 353 = 335 + 18. Ages take at least two digits (7 gives "07", 0 gives "00", 100 stays),
    // percents drop a leading zero (0.5 gives ".5%"), and dollars are rounded to whole ones
    // (1234567.6 gives $1,234,568).
    const Line lines[] = {
        { 121, { "Current Age:", "07", "62" } },
        { 131, { "Retirement Age:", "65", "62" } },
        { 141, { "Current Annual Job Income:", "$85,000", "-$1,200" } },
        { 151, { "Estimated Annual Raise:", "3.0%", ".5%" } },
        { 169, { "Tax Deferred Investments (Qual + Non-Qual)" } },
        // "$25,000" stored as text counts as 25000.
        { 179, { "Current Balance:", "$125,000", "-$500" } },
        // Bob is 62 with "RetAge" 62: "N/A", in both modes.
        { 189, { "Annual Contribution:", "8.0%", "N/A" } },
        { 199, { "Company Matching Contribution:", "50.0%", "N/A" } },
        { 209, { "Estimated Annual Return:", "7.0%", "7.0%" } },
        { 219, { "Estimated Annual Retirement Return:", ".0%", ".0%" } },
        { 237, { "Taxable Investments" } },
        { 247, { "Current Balance:", "$1,234,568", "$1,234,568" } },
        { 257, { "Annual Contribution:", "$5,000", "N/A" } },
        { 267, { "Estimated Annual Return:", "-2.0%", "-2.0%" } },
        { 277, { "Estimated Annual Retirement Return:", "2.5%", "2.5%" } },
        { 295, { "Tax-Free Investments" } },
        { 305, { "Current Balance:", "$0", "$0" } },
        { 315, { "Annual Contribution:", "$1,500", "N/A" } },
        { 353, { "Social Security Benefits" } },
        { 363, { "Estimated First Year Benefit:", "$24,000", "$0" } },
        { 373, { "Start Age:", "67", "00" } },
        { 383, { "Cost of Living Adjustment (COLA):", "2.5%", ".0%" } },
        { 401, { "Pension/Defined Benefits" } },
        { 411, { "Annual Benefit Amount:", "$12,000", "$12,000" } },
        { 421, { "Start Age:", "100", "100" } },
        { 431, { "COLA Before Benefits Begin:", "1.0%", "1.0%" } },
        { 441, { "COLA After Benefits Begin:", "2.0%", "2.0%" } },
        { 459, { "Other Assumptions" } },
        { 469, { "Annual Retirement Income Goal:", "$35,000" } },
        { 479, { "Estimated Annual Inflation Rate:", "3.0%" } },
        { 489, { "Assumed Tax Rates:" } },
        { 499, { "Before:", "During" } },
        { 509, { "Retirement:", "Retirement" } },
        { 519, { " - Federal Marginal Rate:", "20.0%", "15.0%" } },
        { 529, { " - State/Local Rate:", ".0%", "4.0%" } },
        { 539, { " - Total Effective Rate:", "20.0%", "18.5%" } },
    };
    // The whole line is compared, so an extra or missing value in a row fails as well as a wrong
    // one.
    for (const Line& line : lines)
        EXPECT_EQ(lineAt(*page, line.top), line.texts) << line.top;

    // Columns and widths: person values at 266 and 356, the plan's between them.
    const std::vector<Placed> texts = placedTexts(*page);
    // The reference points into the vector above, which has to stay in a variable because
    // placedTexts returns a new one at each call. The last text at 539 shows that nothing was
    // added after the tax table.
    const Placed& lastItem = texts.back();
    EXPECT_EQ(lastItem.top, 539);
    EXPECT_EQ(find(*page, "-$1,200")->left, 356);
    EXPECT_EQ(find(*page, "-$1,200")->width, 100);
    EXPECT_EQ(find(*page, "$125,000")->left, 266);
    EXPECT_EQ(find(*page, "$125,000")->width, 200);
    EXPECT_EQ(find(*page, "$35,000")->left, 306);
    EXPECT_EQ(find(*page, " - Federal Marginal Rate:")->left, 37);
    EXPECT_EQ(find(*page, "Retirement:")->style, built.report.oSubtitleUStyle);
    // Labels and values in the page's own style, so they are measured in the font they are drawn in.
    EXPECT_EQ(find(*page, "Before:")->style, built.report.oDefaultStyle);
    EXPECT_EQ(find(*page, "Current Age:")->style, built.report.oDefaultStyle);
    EXPECT_EQ(find(*page, "Social Security Benefits")->style, built.report.oSubtitleStyle);
}

TEST(DetailAssumptions, TheTaxTablesTwoLineHeadsStandClearOfEachOtherInEveryDesign)
{
    // The measurer is not fixed here: the test is about the measured height of the font, which a
    // constant line height would hide.
    for (const qint64 design : { 0, 1, 2 }) {
        ReportSnapshot s = coupleSnapshot();
        s.prtPrintClassic = design;
        PreparedReport built(s);
        const PagePtr page = built.report.Assumptions();
        // "Before:" is measured, and so placed, in the 9 points it is drawn
        // in: its base line stands 8 points and a little below its top.
        std::shared_ptr<TextItem> before;
        // The item itself is needed, not its Placed copy, because the copy has no measured lines.
        for (const ItemPtr& item : page->Items())
            if (auto text = std::dynamic_pointer_cast<TextItem>(item); text && text->Text == QLatin1String("Before:"))
                before = text;
        ASSERT_TRUE(before) << design;
        EXPECT_LT(before->Lines().front().baseline - before->Top, 9) << design;
        // 612 by 792 points is a Letter page, 8.5 by 11 inches at 72 points an inch.
        const auto faults = testing_support::checkPageLayout(*page, 0, testing_support::pageFrame(612, 792));
        EXPECT_TRUE(faults.empty()) << design << "\n" << testing_support::describeFaults(faults).toStdString();
    }
}

TEST(DetailAssumptions, SingleLayoutUsesOneColumnAndKeepsTheTaxTable)
{
    MeasurerGuard fixed(5, 10);
    ReportSnapshot s = coupleSnapshot();
    // A single person's plan has three empty records: the spouse and the second Social Security
    // and pension records. Emptying socSec1 alone would make the builder throw, since the spouse
    // would still be there.
    s.spouse = RecordCopy();
    s.socSec1 = RecordCopy();
    s.pension1 = RecordCopy();
    PreparedReport built(s);
    const PagePtr page = built.report.Assumptions();

    EXPECT_EQ(lineAt(*page, 111), (QStringList { "Personal Information", "Ann" }));
    // The one value column stands at 306, where the couple's page puts the values of the plan
    // itself.
    EXPECT_EQ(find(*page, "Ann")->left, 306);
    EXPECT_EQ(lineAt(*page, 169), QStringList { "Tax Deferred Investments" });
    EXPECT_EQ(lineAt(*page, 121), (QStringList { "Current Age:", "07" }));
    EXPECT_EQ(find(*page, "07")->left, 306);
    EXPECT_EQ(find(*page, "$125,000")->left, 306);
    EXPECT_EQ(lineAt(*page, 499), (QStringList { "Before:", "During" }));
    // The tax table has two columns of its own, before and during retirement, so it stays at 266
    // and 356 even for one person.
    EXPECT_EQ(find(*page, "Before:")->left, 266);
    EXPECT_EQ(find(*page, "During")->left, 356);
    EXPECT_EQ(lineAt(*page, 539), (QStringList { " - Total Effective Rate:", "20.0%", "18.5%" }));
    EXPECT_EQ(find(*page, "18.5%")->left, 356);
    // Nothing else stands in the spouse column.
    for (const Placed& p : placedTexts(*page)) {
        // 356 is the second column. From 499 down it belongs to the tax table, so a text further
        // up would be a leftover spouse value.
        if (p.left == 356) {
            EXPECT_GE(p.top, 499) << p.text.toStdString();
        }
    }
}

TEST(DetailAssumptions, ModesAndTheRetirementTestFollowEachRowAndPerson)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        const char* name;
        std::function<void(ReportSnapshot&)> set;
        double top;
        QStringList expected;
    };
    // Each case changes a few fields and names the one row that shows the effect. Contribution and
    // match rows give "N/A" from the retirement age on, judged for each person alone; the modes
    // are read row by row.
    const Case cases[] = {
        { "dollars sum the two tax-deferred contributions",
            [](ReportSnapshot& s) {
                s.settings.set("ContribDP", QStringLiteral("DOL"));
                // In dollars the two parts are added as in percents: 5000 + 1500 = $6,500.
                s.client.set("TaxDeferredQ_Contrib", QStringLiteral("5000"))
                    .set("TaxDeferredNQ_Contrib", QStringLiteral("1500"));
            },
            189,
            { "Annual Contribution:", "$6,500", "N/A" } },
        { "a shown amount in a contribution is its number",
            [](ReportSnapshot& s) {
                s.settings.set("ContribDP", QStringLiteral("DOL"));
                s.client.set("TaxDeferredQ_Contrib", QStringLiteral("$5,000")).set("TaxDeferredNQ_Contrib", 0.0);
            },
            189,
            { "Annual Contribution:", "$5,000", "N/A" } },
        { "match in dollars while contributions are percents",
            [](ReportSnapshot& s) {
                // The match has a mode of its own. "ContribDP" is still "PER", so the contribution
                // row would go on showing 8.0%.
                s.settings.set("MatchDP", QStringLiteral("DOL"));
                s.client.set("TaxDeferredQ_Match", 2500.0);
            },
            199,
            { "Company Matching Contribution:", "$2,500", "N/A" } },
        { "an empty mode is percent",
            [](ReportSnapshot& s) { s.settings.set("TaxContribDP", QString()); },
            257,
            { "Annual Contribution:", "5000.0%", "N/A" } },
        { "a client one year short of retirement gets the value",
            [](ReportSnapshot& s) {
                // Ann at 64 is below 65 and Bob at 61 below 62, so both get 6 + 2 = 8.0%.
                s.gAge = { 64, 61 };
            },
            189,
            { "Annual Contribution:", "8.0%", "8.0%" } },
        { "a retired client beside a working spouse",
            [](ReportSnapshot& s) {
                // Ann's 67 is past 65, while Bob's 60 is below 62 and he shows the 50% match
                // copied from her record.
                s.gAge = { 67, 60 };
            },
            199,
            { "Company Matching Contribution:", "N/A", "50.0%" } },
        { "the client at exactly the retirement age",
            [](ReportSnapshot& s) {
                // Equal counts as retired: 65 against 65 gives "N/A". Together with the case of 64
                // this fixes the boundary.
                s.gAge = { 65, 60 };
            },
            315,
            { "Annual Contribution:", "N/A", "$1,500" } },
        { "the printed age is the aggregate's, not the birth dates'",
            [](ReportSnapshot& s) {
                // The ages used for the retirement test change, but the row goes on printing 7 and
                // 62 from qvAge.
                s.gAge = { 66, 61 };
            },
            121,
            { "Current Age:", "07", "62" } },
        { "a non-qualified return changes nothing",
            [](ReportSnapshot& s) { s.client.set("TaxDeferredNQ_Return", 99.0); },
            209,
            { "Estimated Annual Return:", "7.0%", "7.0%" } },
    };
    for (const Case& c : cases) {
        // A new snapshot for each case keeps one case's changes out of the next. The change has to
        // come before the report is built from it.
        ReportSnapshot s = coupleSnapshot();
        c.set(s);
        PreparedReport built(s);
        EXPECT_EQ(lineAt(*built.report.Assumptions(), c.top), c.expected) << c.name;
    }
}

TEST(DetailAssumptions, AMissingRecordEndsThePage)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        const char* name;
        std::function<void(ReportSnapshot&)> set;
    };
    // Each case empties one record, or the ages, and leaves the rest of the couple's plan whole,
    // so the exception can be put down to that one gap.
    const Case cases[] = {
        { "no spouse Social Security record in a couple's plan", [](ReportSnapshot& s) { s.socSec1 = RecordCopy(); } },
        { "no plan record", [](ReportSnapshot& s) { s.plan = RecordCopy(); } },
        { "no settings record", [](ReportSnapshot& s) { s.settings = RecordCopy(); } },
        { "no aggregate ages", [](ReportSnapshot& s) { s.qvAge.reset(); } },
        { "no client record", [](ReportSnapshot& s) { s.client = RecordCopy(); } },
    };
    for (const Case& c : cases) {
        ReportSnapshot s = coupleSnapshot();
        c.set(s);
        PreparedReport built(s);
        EXPECT_THROW(built.report.Assumptions(), NilObjectException) << c.name;
    }
    ReportSnapshot s = coupleSnapshot();
    // This plan record exists but has one column. That is a different failure from an empty
    // record: it is reported as a missing column, with the column's name in the message.
    s.plan = RecordCopy().setTable("Plan").set("Inflation", 3.0);
    PreparedReport built(s);
    try {
        built.report.Assumptions();
        // Reached when nothing was thrown. The try block is used in place of EXPECT_THROW because
        // the exception's class name and message are checked too.
        ADD_FAILURE() << "a plan without its goal column built a page";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.className(), QStringLiteral("Storm.ColumnNotFoundException"));
        EXPECT_TRUE(e.message().contains("retGoal")) << e.message().toStdString();
    }
}

TEST(DetailAssumptions, EachDesignHeadsThePageAndTheBlockStaysAt111)
{
    MeasurerGuard fixed(5, 10);
    // A design of -1 is treated like 1 and 2 here: its title stands at 42, and 36 belongs to
    // design 0 alone.
    for (const qint64 design : { 0, 1, 2, -1 }) {
        ReportSnapshot s = coupleSnapshot();
        s.prtPrintClassic = design;
        PreparedReport built(s);
        const PagePtr page = built.report.Assumptions();
        const auto title = find(*page, "Personal Information & Assumptions");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->top, design == 0 ? 36 : 42) << design;
        // value(0) gives an empty string when the line has no texts, so a missing block fails the
        // comparison rather than reading past the end of the list.
        EXPECT_EQ(lineAt(*page, 111).value(0), "Personal Information") << design;
    }
}

} // namespace

// First names in fonts taller than the subtitle's own (CJK, colour emoji):
// the ages' row moves down by what the names take beyond it, so that the
// names' underline stays off the ages, in every design.
TEST(DetailAssumptions, FirstNamesInATallerFallbackFontPushTheAgesDown)
{
    // The measurer is left alone, since with a fixed line height no font would be taller than
    // another and the row would stay in place.
    for (const qint64 design : { 0, 1, 2 }) {
        ReportSnapshot s = coupleSnapshot();
        s.prtPrintClassic = design;
        s.client.set(QStringLiteral("FirstName"), QString::fromUtf8("\u5c71\u7530\u82b1\u5b50\u3055\u304f\u3089"));
        s.spouse.set(QStringLiteral("FirstName"), QString::fromUtf8("\U0001F338Bob\U0001F389"));
        PreparedReport built(s);
        const PagePtr page = built.report.Assumptions();
        const auto faults = testing_support::checkPageLayout(*page, 0, testing_support::pageFrame(612, 792));
        EXPECT_TRUE(faults.empty()) << design << "\n" << testing_support::describeFaults(faults).toStdString();
        // Only the row below the names moves: the rows keep their steps from there on.
        const auto age = find(*page, "Current Age:");
        const auto retirement = find(*page, "Retirement Age:");
        ASSERT_TRUE(age && retirement) << design;
        // 121 is the row's top when the names fit the subtitle's line height, so a larger value
        // shows that it moved.
        EXPECT_GT(age->top, 121) << design;
        EXPECT_EQ(retirement->top - age->top, 10) << design;
    }
}
