/*
 * Checks the assumptions page of the savings graph report item by item, with its positions, fonts
 * and texts. A snapshot of a couple is filled in by hand, the report lays out that one page from
 * it, and the page is dumped to lines of text that the tests compare. The variants change a few
 * fields of the same snapshot to get the single layout, the retired client and the missing client.
 * A moved row or a changed number format therefore fails a test even when the values are right.
 */
#include "platform/Exceptions.h"
#include "platform/report/TextDump.h"
#include "reports/cGraphReport.h"

#include <gtest/gtest.h>

using namespace BKS_Shorts;

namespace {

// A couple's plan as the snapshot copies it: units by row, the client below
// the retirement age, the spouse at it.
ReportSnapshot couple()
{
    ReportSnapshot s;
    s.kind = ReportKind::SavingsGraph;
    // Balances and contributions are held as text and rates as numbers. The page adds the Q and NQ
    // amounts: 250000 and 50000 print as $300,000, and 3000 and 1500 as $4,500.
    s.client.setTable("Client")
        .set("FirstName", Variant(QStringLiteral("Ada")))
        .set("RetAge", Variant(std::int64_t { 67 }))
        .set("JobIncome", Variant(85000.0))
        .set("RaisePercent", Variant(3.5))
        .set("TaxDeferredQ_BalanceStart", Variant(QStringLiteral("250000")))
        .set("TaxDeferredNQ_BalanceStart", Variant(QStringLiteral("50000")))
        .set("TaxDeferredQ_Contrib", Variant(QStringLiteral("3000")))
        .set("TaxDeferredNQ_Contrib", Variant(QStringLiteral("1500")))
        .set("TaxDeferredQ_Match", Variant(3.0))
        .set("TaxDeferredQ_Return", Variant(6.0))
        .set("TaxDeferredQ_RetReturn", Variant(5.0))
        .set("TaxDeferredNQ_Return", Variant(9.75))
        .set("Taxable_BalanceStart", Variant(QStringLiteral("1234567.4")))
        .set("Taxable_Contrib", Variant(QStringLiteral("6")))
        .set("Taxable_Return", Variant(5.0))
        .set("Taxable_RetReturn", Variant(4.0))
        .set("TaxFree_BalanceStart", Variant(QString()))
        .set("TaxFree_Contrib", Variant(QStringLiteral("2500")))
        .set("TaxFree_Return", Variant(7.0))
        .set("TaxFree_RetReturn", Variant(2.5));
    // Copied first and changed afterwards, so the spouse has the client's job and investment
    // figures and differs only in name, retirement age and raise.
    s.spouse = s.client;
    s.spouse.set("FirstName", Variant(QStringLiteral("Bo")))
        .set("RetAge", Variant(std::int64_t { 5 }))
        .set("RaisePercent", Variant(2.0));
    // Each entry picks the unit of one row: DOL prints the contribution as $4,500, and PER prints
    // the match as 3.0% and the taxable contribution as 6.0%. Lower case counts as well, since
    // "dol" gives $2,500.
    s.settings.setTable("Setting")
        .set("ContribDP", Variant(QStringLiteral("DOL")))
        .set("MatchDP", Variant(QStringLiteral("PER")))
        .set("TaxContribDP", Variant(QStringLiteral("PER")))
        .set("TaxFreeContribDP", Variant(QStringLiteral("dol")));
    s.socSec0.setTable("SocSec")
        .set("AnnualStart", Variant(24000.0))
        .set("StartAge", Variant(std::int64_t { 67 }))
        .set("COLA", Variant(2.0));
    // Only the starting age differs between the two records, 67 against 62, so the test can tell
    // from the page which column used which record.
    s.socSec1 = s.socSec0;
    s.socSec1.set("StartAge", Variant(std::int64_t { 62 }));
    s.pension0.setTable("Pension")
        .set("AnnualStart", Variant(12000.0))
        .set("StartAge", Variant(std::int64_t { 65 }))
        .set("COLA_Before", Variant(0.0))
        .set("COLA_After", Variant(1.5));
    s.pension1 = s.pension0;
    s.plan.setTable("Plan")
        .set("RetGoal", Variant(52000.0))
        .set("Inflation", Variant(3.0))
        .set("TaxesBefore_Federal", Variant(22.0))
        .set("TaxesBefore_StateLocal", Variant(5.0))
        .set("TaxesBefore_Effective", Variant(18.0))
        .set("TaxesAfter_Federal", Variant(12.0))
        .set("TaxesAfter_StateLocal", Variant(4.0))
        .set("TaxesAfter_Effective", Variant(11.0));
    // The client's age comes first, then the spouse's. The client at 60 is below a retirement age
    // of 67. The spouse at 5 has just reached one of 5, which tests the boundary itself, and the
    // page prints that age with two digits as "05".
    s.gAge = { 60, 5 };
    return s;
}

// Turns a page into one line for each dumped item, in the order of the dump and without
// indentation. The first line is dropped because it is not an item, so the dump must have at least
// one line.
QStringList itemLines(const Page& page)
{
    QStringList lines = dumpPage(page).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeFirst();
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

PagePtr assumptionsPage(const ReportSnapshot& snapshot)
{
    rptSavingsGraph report(snapshot);
    // The page setup and the styles come before the page is asked for, as the layout is checked
    // down to its positions and fonts.
    report.PageSetup();
    report.SetupStyles();
    return report.Assumptions();
}

TEST(SavingsGraphAssumptions, TheCoupleLayoutPlacesItsRowsAndValuesByTheRules)
{
    const QStringList lines = itemLines(*assumptionsPage(couple()));
    // A text line gives left, top, width and height, then the font and the text. A rule gives its
    // two end points: 36 to 576 is the page width of 612 less 36 on either side.
    const QStringList expected = {
        "text 36 36 540 20 [Arial 14 B C] \"Personal Information & Assumptions\"",
        "line 36 54 576 54 [1 #000000]",
        "text 36 96 200 12 [Arial 9 B U L] \"Personal Information\"",
        "text 266 96 200 12 [Arial 9 B U L] \"Ada\"",
        "text 356 96 200 12 [Arial 9 B U L] \"Bo\"",
        "text 36 106 200 12 [Arial 9 L] \"Current Age:\"",
        "text 266 106 100 12 [Arial 9 L] \"60\"",
        "text 356 106 100 12 [Arial 9 L] \"05\"",
    };
    // The first eight items must match in this order. The rest are looked up one by one, so their
    // order in the dump is not tested.
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    // Compares whole lines, so the position, the font and the text must all be right for a match.
    const auto has = [&lines](const QString& line) { return lines.contains(line); };
    EXPECT_TRUE(has("text 36 136 200 12 [Arial 9 L] \"Estimated Annual Raise:\""));
    EXPECT_TRUE(has("text 266 136 100 12 [Arial 9 L] \"3.5%\""));
    EXPECT_TRUE(has("text 356 136 100 12 [Arial 9 L] \"2.0%\""));
    EXPECT_TRUE(has("text 36 154 200 12 [Arial 9 B U L] \"Tax Deferred Investments (Qual + Non-Qual)\""));
    EXPECT_TRUE(has("text 266 164 200 12 [Arial 9 L] \"$300,000\""));
    // Units by row; the spouse has reached the retirement age: "N/A" in the contribution and match rows.
    EXPECT_TRUE(has("text 266 174 200 12 [Arial 9 L] \"$4,500\""));
    EXPECT_TRUE(has("text 356 174 200 12 [Arial 9 L] \"N/A\""));
    EXPECT_TRUE(has("text 266 184 200 12 [Arial 9 L] \"3.0%\""));
    EXPECT_TRUE(has("text 356 184 200 12 [Arial 9 L] \"N/A\""));
    // The balance of 1234567.4 is printed in whole dollars with separators.
    EXPECT_TRUE(has("text 266 232 200 12 [Arial 9 L] \"$1,234,567\""));
    EXPECT_TRUE(has("text 266 242 200 12 [Arial 9 L] \"6.0%\""));
    EXPECT_TRUE(has("text 266 290 200 12 [Arial 9 L] \"$0\""));
    EXPECT_TRUE(has("text 266 300 200 12 [Arial 9 L] \"$2,500\""));
    EXPECT_TRUE(has("text 36 338 200 12 [Arial 9 B U L] \"Social Security Benefits\""));
    EXPECT_TRUE(has("text 266 358 200 12 [Arial 9 L] \"67\""));
    EXPECT_TRUE(has("text 356 358 200 12 [Arial 9 L] \"62\""));
    EXPECT_TRUE(has("text 36 444 200 12 [Arial 9 B U L] \"Other Assumptions\""));
    EXPECT_TRUE(has("text 306 454 200 12 [Arial 9 L] \"$52,000\""));
    EXPECT_TRUE(has("text 306 464 200 12 [Arial 9 L] \"3.0%\""));
    EXPECT_TRUE(has("text 266 494 200 12 [Arial 9 U L] \"Retirement:\""));
    EXPECT_TRUE(has("text 37 524 200 12 [Arial 9 L] \" - Total Effective Rate:\""));
    // The tax table puts the rate before retirement at 266 and the one after it at 356, the same
    // places that hold the client and the spouse further up.
    EXPECT_TRUE(has("text 266 524 200 12 [Arial 9 L] \"18.0%\""));
    EXPECT_TRUE(has("text 356 524 200 12 [Arial 9 L] \"11.0%\""));
    // The non-qualified return is shown nowhere.
    EXPECT_FALSE(lines.join('\n').contains("9.8%"));
    // The table's last figure also ends the page, so nothing may be drawn after it.
    EXPECT_TRUE(lines.last().contains("11.0%"));
}

TEST(SavingsGraphAssumptions, TheSingleLayoutHasOneColumnAndKeepsTheTaxTable)
{
    ReportSnapshot s = couple();
    // Empty records stand for a person who is not there. The page then uses one value column at
    // 306 instead of the pair at 266 and 356.
    s.spouse = RecordCopy();
    s.socSec1 = RecordCopy();
    s.pension1 = RecordCopy();
    // One year above the client's age of 60, so the contribution still shows here and turns to
    // "N/A" when the age becomes 61 further down.
    s.client.set("RetAge", Variant(std::int64_t { 61 }));
    // With the unit switched to percent the two parts are still added: 4 and 2 print as 6.0%.
    s.settings.set("ContribDP", Variant(QStringLiteral("PER")));
    s.client.set("TaxDeferredQ_Contrib", Variant(QStringLiteral("4")))
        .set("TaxDeferredNQ_Contrib", Variant(QStringLiteral("2")));
    const QStringList lines = itemLines(*assumptionsPage(s));
    const auto has = [&lines](const QString& line) { return lines.contains(line); };
    EXPECT_TRUE(has("text 306 96 200 12 [Arial 9 B U L] \"Ada\""));
    EXPECT_TRUE(has("text 36 154 200 12 [Arial 9 B U L] \"Tax Deferred Investments\""));
    EXPECT_TRUE(has("text 306 174 200 12 [Arial 9 L] \"6.0%\""));
    // The tax table keeps both its columns in the single layout, because they stand for before and
    // after retirement and not for two people.
    EXPECT_TRUE(has("text 266 524 200 12 [Arial 9 L] \"18.0%\""));
    EXPECT_TRUE(has("text 356 524 200 12 [Arial 9 L] \"11.0%\""));
    EXPECT_FALSE(lines.join('\n').contains("\"Bo\""));

    // One year older the client has reached the retirement age.
    s.gAge = { 61, 0 };
    const QStringList retired = itemLines(*assumptionsPage(s));
    // Reaching the age is enough, as 61 is not below 61. The contribution row and the match row
    // below it both change.
    EXPECT_TRUE(retired.contains("text 306 174 200 12 [Arial 9 L] \"N/A\""));
    EXPECT_TRUE(retired.contains("text 306 184 200 12 [Arial 9 L] \"N/A\""));
}

TEST(SavingsGraphAssumptions, AMissingClientRecordFailsWithoutAPage)
{
    ReportSnapshot s = couple();
    // An empty spouse record selects the single layout, but an empty client record is an error:
    // the exception leaves the helper and no page is returned.
    s.client = RecordCopy();
    EXPECT_THROW(assumptionsPage(s), NilObjectException);
}

} // namespace
