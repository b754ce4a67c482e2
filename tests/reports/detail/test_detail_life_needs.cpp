/*
 * Checks the life insurance needs page of the detail report: where its texts stand, whose death it
 * names, and how it prints the age, the rates and the amount. Tests start from a couple's plan,
 * change a few fields, and have one helper prepare a report and return the page alone. A second
 * helper reads the value beside a label, so those checks depend on the label's wording and not on
 * positions. Before building, a test fixes the measurer at 5 points a character and 10 a line, so
 * that results do not vary with fonts.
 */
#include "plan_snapshot_fixture.h"
#include "platform/Exceptions.h"
#include "support/ReportFakes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace BKS_Shorts;
using namespace plan_fixture;
using testing_support::MeasurerGuard;

namespace {

// Returned by value, so a change made in one case does not carry over into the next. With
// LifeNeedsWhoDies at 0 the page names the client.
ReportSnapshot lifeSnapshot()
{
    ReportSnapshot s = coupleSnapshot();
    s.plan.set("LifeNeedsWhoDies", std::int64_t(0))
        .set("LifeNeedsStopAge", std::int64_t(100))
        .set("LifeNeedsReturn", 6.0)
        .set("LifeNeedsTax", 0.0)
        .set("LifeNeedsAmount", 250000.0);
    return s;
}

PagePtr lifePage(const ReportSnapshot& s, qint64 rowStart = 96)
{
    PreparedReport prepared(s);
    // Must be set before LifeNeeds runs, because the body positions are worked out from it: 96
    // puts the first paragraph at 121, 66 puts it at 91.
    prepared.report.kRowStartPt = rowStart;
    return prepared.report.LifeNeeds();
}

// The value standing right of a label.
QString valueOf(const Page& page, const QString& label)
{
    const auto at = find(page, label);
    // A missing label or value comes back as marker text, so the comparison in the test fails with
    // a readable string and nothing is read through an empty result.
    if (!at)
        return QStringLiteral("<no label>");
    const QStringList line = lineAt(page, at->top);
    return line.value(line.indexOf(label) + 1, QStringLiteral("<no value>"));
}

TEST(DetailLifeNeeds, ItemsStandAtFixedOffsetsFromTheRowStart)
{
    MeasurerGuard fixed(5, 10);
    for (const qint64 rowStart : { 96, 66 }) {
        const PagePtr page = lifePage(lifeSnapshot(), rowStart);
        const std::vector<Placed> texts = placedTexts(*page);
        // Header items first; thirteen texts after them.
        ASSERT_GE(texts.size(), 13u);
        // The size check above has to come first: stepping back thirteen from the end of a shorter
        // list is undefined.
        const std::vector<Placed> body(texts.end() - 13, texts.end());
        // A label and its value share one top. The rows are 12 points apart up to 197, the need
        // stands 24 below the last of them, and the footnote 48 below the need.
        const double tops[] = { 25, 103, 161, 161, 173, 173, 185, 185, 197, 197, 221, 221, 269 };
        for (std::size_t i = 0; i < body.size(); ++i)
            EXPECT_EQ(body[i].top, rowStart + tops[i]) << rowStart << " item " << i;
        // Paragraphs and the footnote at 36, 540 wide; labels at 72, values at 352.
        for (const std::size_t i : { 0u, 1u, 12u }) {
            EXPECT_EQ(body[i].left, 36);
            EXPECT_EQ(body[i].width, 540);
        }
        for (std::size_t i = 2; i < 12; i += 2) {
            EXPECT_EQ(body[i].left, 72);
            // Compared with a tolerance because 280.8 has no exact binary form.
            EXPECT_NEAR(body[i].width, 280.8, 1e-9);
            EXPECT_EQ(body[i].height, 9);
            EXPECT_EQ(body[i + 1].left, 352);
            EXPECT_EQ(body[i + 1].width, 162);
        }
        EXPECT_EQ(body[2].text, "Assumes:");
        EXPECT_EQ(body[10].text, "ESTIMATED LIFE INSURANCE NEED:*");
        EXPECT_TRUE(body[12].text.startsWith("* The amount calculated assumes"));
    }
    // The header follows the design.
    for (const qint64 design : { 0, 1 }) {
        ReportSnapshot s = lifeSnapshot();
        s.prtPrintClassic = design;
        EXPECT_EQ(find(*lifePage(s), "Life Insurance Needs")->top, design == 0 ? 36 : 42);
    }
}

TEST(DetailLifeNeeds, WhoDiesNamesThePersonOrFallsBack)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        const char* name;
        std::function<void(ReportSnapshot&)> set;
        QString expected;
    };
    // The unchanged snapshot has Ann as client and Bob as spouse. In the second case Bob still
    // comes from the client record, since LifeNeedsWhoDies stays 0. Both 1 and 2 choose the
    // spouse.
    const Case cases[] = {
        { "the client", [](ReportSnapshot&) {}, "Ann Dies" },
        { "a name with blanks around it",
            [](ReportSnapshot& s) { s.client.set("FirstName", QStringLiteral(" Bob ")); },
            "Bob Dies" },
        { "a one-letter name",
            [](ReportSnapshot& s) { s.client.set("FirstName", QStringLiteral("A")); },
            "Client Dies" },
        { "an empty name", [](ReportSnapshot& s) { s.client.set("FirstName", QString()); }, "Client Dies" },
        { "the spouse (1)", [](ReportSnapshot& s) { s.plan.set("LifeNeedsWhoDies", std::int64_t(1)); }, "Bob Dies" },
        { "the spouse (2)", [](ReportSnapshot& s) { s.plan.set("LifeNeedsWhoDies", std::int64_t(2)); }, "Bob Dies" },
        { "a spouse without a first name",
            [](ReportSnapshot& s) {
                s.plan.set("LifeNeedsWhoDies", std::int64_t(1));
                s.spouse.set("FirstName", QString());
            },
            "Spouse Dies" },
        // A plan made single after the tool ran still prints its page.
        { "a single plan with the spouse chosen",
            [](ReportSnapshot& s) {
                s.plan.set("LifeNeedsWhoDies", std::int64_t(1));
                s.spouse = RecordCopy();
            },
            "Spouse Dies" },
    };
    for (const Case& c : cases) {
        ReportSnapshot s = lifeSnapshot();
        c.set(s);
        EXPECT_EQ(valueOf(*lifePage(s), "Assumes:"), c.expected) << c.name;
    }
    ReportSnapshot s = lifeSnapshot();
    // The client record has no fallback: an empty one ends the build with an exception, while an
    // empty spouse record above still prints a page.
    s.client = RecordCopy();
    EXPECT_THROW(lifePage(s), NilObjectException);
}

TEST(DetailLifeNeeds, RatesAgeAndNeedReadNumbersAndOlderTexts)
{
    MeasurerGuard fixed(5, 10);
    struct Case
    {
        Variant stopAge, rate, tax, need;
        QString age, rateText, taxText, needText;
    };
    // Numbers and texts go through the same output format: -2.5 prints as -2.50%, and the text
    // 6.0% is read as 6 and printed with two decimals.
    const Case cases[] = {
        { std::int64_t(100), 6.0, 0.0, 250000.0, "100", "6.00%", "0.00%", "$250,000" },
        { std::int64_t(85), -2.5, 25.0, Currency::fromWhole(1234567), "85", "-2.50%", "25.00%", "$1,234,567" },
        // An older file's texts, as the tool's fields showed them.
        { QStringLiteral("90"),
            QStringLiteral("6.0%"),
            QStringLiteral("12.5%"),
            QStringLiteral("$250,000"),
            "90",
            "6.00%",
            "12.50%",
            "$250,000" },
    };
    for (const Case& c : cases) {
        ReportSnapshot s = lifeSnapshot();
        s.plan.set("LifeNeedsStopAge", c.stopAge)
            .set("LifeNeedsReturn", c.rate)
            .set("LifeNeedsTax", c.tax)
            .set("LifeNeedsAmount", c.need);
        const PagePtr page = lifePage(s);
        EXPECT_EQ(valueOf(*page, "Eliminate Income Shortfalls through Age:"), c.age);
        EXPECT_EQ(valueOf(*page, "Estimated Annual Investment Return:"), c.rateText);
        EXPECT_EQ(valueOf(*page, "Estimated Assumed Tax on Those Earnings:"), c.taxText);
        EXPECT_EQ(valueOf(*page, "ESTIMATED LIFE INSURANCE NEED:*"), c.needText);
    }
}

} // namespace
