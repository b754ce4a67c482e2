/*
 * Each test puts a plan in place with holdPlan, has the window build a layout, and reads the
 * result back from the grid and from the dictionary that maps a column key to its number.
 * SetupGridCols fills the first grid and sCol, SetupGridCols2 the second grid and sCol2. The plan
 * lives in the qv globals, so it must be set before the build, and a change to it shows only after
 * another build. Dictionary numbers count from 1, grid columns from 0.
 */
#include "worksheet_grids_fixture.h"

#include "calc/engine/StandardColumns.h"
#include "ui/worksheet/layout/WorksheetColumns.h"

#include <set>

// The standard and simple column layouts of the real window: column numbers,
// keys, headings, colours, and the standard layout fitted to the plan.

using namespace grids_testing;

namespace {

// Hidden columns still count in ColumnCount and keep their place, so a walk over the columns finds
// them. A set lets a case name its keys in any order, and it is empty when nothing is hidden.
std::set<QString> hiddenKeys(const StyleGrid* grid)
{
    std::set<QString> keys;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        if (grid->Column(c)->Hidden)
            keys.insert(grid->Column(c)->FieldName);
    return keys;
}

} // namespace

TEST_F(WorksheetGridsTest, StandardColumnsAreNumberedInLayoutOrder)
{
    // The couple comes first and the single plan last, because the checks after the loop read the
    // layout the last pass leaves behind.
    for (const bool couple : { true, false }) {
        SCOPED_TRACE(couple ? "couple" : "single");
        holdPlan({ 55, 65 }, couple ? std::optional<Person>(Person { 53, 65 }) : std::nullopt, 95);
        window->SetupGridCols();
        const StyleGrid* grid = grid1();
        // The nine columns of difference are the nine spouse keys listed at the end of this test:
        // 104 - 9 = 95. Columns hidden by the plan are included in both counts.
        ASSERT_EQ(grid->ColumnCount(), couple ? 104 : 95);
        // Numbers 1 to n name the grid's columns in order, each under its own key.
        ASSERT_EQ(window->sCol->count(), grid->ColumnCount());
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            const auto& [key, number] = window->sCol->at(c);
            // In the single layout, for example, "totalTaxes" is number 95 and sits at grid index
            // 94.
            EXPECT_EQ(number, c + 1);
            EXPECT_EQ(grid->Column(c)->FieldName, key);
        }
        // The engine addresses the table through the layout's numbers.
        const auto engine = calc::buildStandardColumnDictionary(couple);
        // The window and the engine build their dictionaries separately but share one table, so
        // the keys must agree in both content and order. A column added to one side alone would
        // make the engine's figures land under other headings.
        EXPECT_EQ(window->sCol->keys(), engine->keys());
        EXPECT_EQ(window->columnOf(calc::Col::totalTaxes), window->sCol->value("totalTaxes"));
        EXPECT_EQ(grid->LockedColumnCount(), couple ? 3 : 2);
        // The one hidden row stays ahead of the rows appended later.
        EXPECT_EQ(grid->ListCount(), 1);
        EXPECT_TRUE(grid->RowHidden(0));
    }
    // Single plan: every later column is lower by the absent spouse's columns before it.
    EXPECT_EQ(window->sCol->value("salary0"), 3);
    // One lower step for each spouse column passed: "salary2" follows "salary0" directly here, as
    // "salary1" is absent.
    EXPECT_EQ(window->sCol->value("salary2"), 4);
    EXPECT_EQ(window->sCol->value("tdBalQ0"), 21);
    EXPECT_EQ(window->sCol->value("totalTaxes"), 95);
    for (const char* key :
        { "age1", "salary1", "tdBalB", "tdBalB_NQ", "tdBalB_Q", "ageMax1", "uLE1", "rmd1", "rmd1_Tax" })
        EXPECT_FALSE(window->sCol->hasKey(key)) << key;
}

TEST_F(WorksheetGridsTest, AnotherBuildReplacesTheDictionaryAndFollowsTheSpouse)
{
    holdPlan({ 55, 65 }, std::nullopt, 95);
    window->SetupGridCols();
    // This copy of the pointer keeps the earlier dictionary alive, so it can still be counted
    // after the rebuild and cannot share its address with the new one.
    const auto first = window->sCol;
    grid1()->AddRow(QStringLiteral("a row of an earlier fill"));
    // The spouse is set straight into the globals, leaving the client of 55 as he was. The
    // record's presence alone turns the next build into a couple's, and the age of 50 makes the
    // spouse the younger, which moves MinAge.
    qv::gSpouse = Storm::DBObject::New<Client>();
    qv::gSpouse->SetColumn(QStringLiteral("RetAge"), Variant(std::int64_t { 65 }));
    qv::gAge[1] = 50;
    window->SetupGridCols();
    EXPECT_NE(window->sCol, first);
    EXPECT_EQ(first->count(), 95) << "a dictionary kept from the earlier build keeps its entries";
    EXPECT_EQ(window->sCol->count(), 104);
    // The rebuild drops the row added above and leaves just the hidden first row.
    EXPECT_EQ(grid1()->ListCount(), 1);
    EXPECT_EQ(qv::MinAge, 50);
}

// Headings are compared with their line ends and with the blanks before them, so tidying a
// trailing blank in the layout's text fails here.
TEST_F(WorksheetGridsTest, HeadingsKeepTheirLinesAndBlanks)
{
    holdPlan({ 55, 65 }, Person { 53, 65 }, 95);
    window->SetupGridCols();
    const StyleGrid* grid = grid1();
    EXPECT_EQ(column(grid, "year")->Heading, "Year");
    EXPECT_EQ(column(grid, "age0")->Heading, "Your\nAge");
    EXPECT_EQ(column(grid, "salary3")->Heading.split('\n').size(), 8);
    // No. 22 has "Income " where its spouse twin, No. 29, has "Income".
    EXPECT_EQ(column(grid, "rmd0_Tax")->Heading, "Estimated\nIncome \nTax\non\nRequired\nMinimum\nDistributions");
    EXPECT_EQ(
        column(grid, "rmd1_Tax")->Heading, "Estimated\nIncome\nTax\non\nSpouse\nRequired\nMinimum\nDistributions");
    EXPECT_EQ(column(grid, "penalty")->Heading, "10%\nPenalty\non \nEarly\nDistributions \nfrom\nTax-Deferred");
    EXPECT_TRUE(column(grid, "tdBalNQ0")->Heading.contains("Balance \n"));
    EXPECT_TRUE(column(grid, "infusions2")->Heading.startsWith("After-Tax \n"));
    EXPECT_TRUE(column(grid, "incNeeded")->Heading.contains("Needed \n"));
    EXPECT_TRUE(column(grid, "incGen")->Heading.contains("Generated \n"));
    EXPECT_EQ(column(grid, "year")->WidthExpression, "50");
    EXPECT_EQ(column(grid, "tdBalNQSOY")->WidthExpression, "115");
    EXPECT_EQ(column(grid, "tdNQContrib")->WidthExpression, "120");
    // One column leaves the list with a format and centred text.
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        const bool percent = grid->Column(c)->FieldName == "socsecTaxPercent";
        // With this format a stored 0.85 shows as "85.0%". The other columns have an empty format,
        // their cell texts being made by the fill.
        EXPECT_EQ(grid->ColumnFormatString(c), percent ? "-#.0%" : "") << c;
        // Comparing two booleans checks both directions at once: the percent column must be
        // centred, and no other column may be.
        EXPECT_EQ(grid->ColumnAlignment(c) == piDogDataView::Alignments::Center, percent) << c;
    }
    // The column template the window's opening sets: bold 10-point black headings, right-aligned cells.
    EXPECT_EQ(column(grid, "year")->HeadingTextSize, 10);
    EXPECT_EQ(column(grid, "year")->HeadingTextBold, 1);
    EXPECT_EQ(column(grid, "year")->Alignment, piDogDataView::Alignments::Right);
}

TEST_F(WorksheetGridsTest, RelatedHeadingsShareTheirColours)
{
    for (const bool couple : { true, false }) {
        SCOPED_TRACE(couple ? "couple" : "single");
        holdPlan({ 55, 65 }, couple ? std::optional<Person>(Person { 53, 65 }) : std::nullopt, 95);
        window->SetupGridCols();
        const StyleGrid* grid = grid1();
        std::set<QString> grouped;
        for (const auto& group : worksheet::layout::headingGroups()) {
            for (calc::Col col : group.cols) {
                const char* key = calc::columnKey(col);
                const ListColumn* c = column(grid, key);
                // A key the grid lacks is accepted only for a spouse-only group in a single plan;
                // anywhere else it means that the group names a column the layout does not have.
                if (!c) {
                    EXPECT_TRUE(group.spouseOnly && !couple) << key;
                    continue;
                }
                EXPECT_EQ(c->HeadingBGColor, group.background) << key;
                EXPECT_EQ(c->HeadingTextColor, group.text) << key;
                grouped.insert(QString::fromLatin1(key));
            }
        }
        // The counts keep the loop above from passing on too few columns. Seven of the nine spouse
        // columns belong to a colour group, hence 54 - 7 = 47; the other two keep the template's
        // colours.
        EXPECT_EQ(grouped.size(), couple ? 54u : 47u);
        // Every other heading keeps the column template's white and black, and all are centred.
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            const ListColumn* col = grid->Column(c);
            EXPECT_EQ(col->HeadingVerticalAlignment, 2);
            if (grouped.count(col->FieldName))
                continue;
            EXPECT_EQ(col->HeadingBGColor, 0xFFFFFFu) << col->FieldName.toStdString();
            EXPECT_EQ(col->HeadingTextColor, 0x000000u) << col->FieldName.toStdString();
        }
    }
    // Colours given when the column is added: cells, heading and text.
    const ListColumn* td = column(grid1(), "tdBalSOY");
    EXPECT_EQ(td->BGColor, 0x008000u);
    EXPECT_EQ(td->TextColor, 0xFFFFFFu);
    EXPECT_EQ(column(grid1(), "deficit")->BGColor, 0xFF0000u);
    EXPECT_EQ(column(grid1(), "year")->BGColor, piDogDataView::NoColor);
}

// The standard layout fitted to the plan: one row per plan, with what the
// fitting hides and the widths it gives, the youngest age and the client's
// retirement.
TEST_F(WorksheetGridsTest, TheLayoutFollowsThePlansPeopleAndTaxes)
{
    using Keys = std::set<QString>;
    // Hidden in every single plan, whatever its taxes, and shown for every couple.
    const Keys byPerson = { "socsec0", "socsec1", "pension0", "pension1" };
    // These follow the tax settings: the first two go together with the Social Security setting,
    // the last with the pension's own.
    const Keys untaxed = { "socsec3", "socsecTaxPercent", "pension3" };
    // The first set is taken by value, so the union leaves byPerson and untaxed unchanged for the
    // other cases.
    const auto with = [](Keys a, const Keys& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    struct Case
    {
        const char* name;
        Person client;
        std::optional<Person> spouse;
        bool socSecTaxed;
        bool pensionTaxed;
        Keys hidden;
        std::int64_t minAge;
        std::int64_t alreadyRetired;
    };
    // Retired means that age and retirement age are equal, so a client of 66 with a retirement age
    // of 65 counts as working. AlreadyRetired follows the client alone: it stays 0 when only the
    // spouse has retired. The contribution columns are hidden just for the couple where both have;
    // a single retired client keeps them.
    const Case cases[] = {
        { "single working", { 60, 65 }, std::nullopt, false, false, with(byPerson, untaxed), 60, 0 },
        { "single retired",
            { 65, 65 },
            std::nullopt,
            false,
            false,
            with(with(byPerson, untaxed), { "salary0", "salary3" }),
            65,
            1 },
        { "single past the retirement age works", { 66, 65 }, std::nullopt, true, true, byPerson, 66, 0 },
        { "couple both working", { 60, 65 }, Person { 58, 65 }, true, true, {}, 58, 0 },
        { "couple client retired", { 65, 65 }, Person { 58, 65 }, true, false, { "salary0", "pension3" }, 58, 1 },
        { "couple spouse retired",
            { 60, 65 },
            Person { 62, 62 },
            false,
            true,
            { "salary1", "socsec3", "socsecTaxPercent" },
            60,
            0 },
        { "couple both retired",
            { 67, 67 },
            Person { 67, 67 },
            true,
            true,
            { "salary0",
                "salary1",
                "salary2",
                "salary3",
                "tdContrib",
                "tdQContrib",
                "tdNQContrib",
                "taxContrib",
                "totalContrib" },
            67,
            1 },
        { "couple equal ages", { 50, 65 }, Person { 50, 65 }, true, true, {}, 50, 0 },
        { "couple client younger", { 49, 65 }, Person { 50, 65 }, true, true, {}, 49, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdPlan(c.client, c.spouse, 95, c.socSecTaxed, c.pensionTaxed);
        // The 7 is neither of the expected values, so a 0 or 1 afterwards must have been written
        // by this build and not left by the case before.
        window->AlreadyRetired = 7;
        window->SetupGridCols();
        EXPECT_EQ(hiddenKeys(grid1()), c.hidden);
        EXPECT_EQ(qv::MinAge, c.minAge);
        EXPECT_EQ(window->AlreadyRetired, c.alreadyRetired);
        EXPECT_EQ(grid1()->LockedColumnCount(), c.spouse ? 3 : 2);
        // The same equality rule as in the table. Widths are checked only for a salary column that
        // the plan leaves shown.
        const bool clientWorks = c.client.age != c.client.retAge;
        if (clientWorks) {
            EXPECT_EQ(column(grid1(), "salary0")->WidthExpression, "90");
        }
        if (c.spouse && c.spouse->age != c.spouse->retAge) {
            EXPECT_EQ(column(grid1(), "salary1")->WidthExpression, "60");
        }
        if (c.spouse) {
            for (const QString& key : byPerson)
                EXPECT_EQ(column(grid1(), key.toLatin1().constData())->WidthExpression, "90");
        }
        // "tfContrib" stays shown for a retired couple.
        EXPECT_FALSE(column(grid1(), "tfContrib")->Hidden);
    }
}

TEST_F(WorksheetGridsTest, AMissingTaxColumnLeavesTheLaterStepsUndone)
{
    holdPlan({ 65, 65 }, std::nullopt, 95);
    window->AlreadyRetired = 5;
    // Without the pension record the build throws half way. What was decided earlier stays in the
    // grid, so a failed build leaves a partly fitted layout.
    qv::gPension0.reset();
    EXPECT_THROW(window->SetupGridCols(), NilObjectException);
    EXPECT_TRUE(column(grid1(), "socsec0")->Hidden) << "decided before the pension record was read";
    EXPECT_TRUE(column(grid1(), "socsec3")->Hidden);
    EXPECT_FALSE(column(grid1(), "pension3")->Hidden);
    EXPECT_FALSE(column(grid1(), "salary0")->Hidden);
    EXPECT_EQ(qv::MinAge, 65);
    // A full build for this client, 65 with a retirement age of 65, would hide "salary0" and store
    // 1. Both are untouched, so the retirement step comes after the pension's.
    EXPECT_EQ(window->AlreadyRetired, 5);
}

TEST_F(WorksheetGridsTest, TheSimpleLayoutShowsTheSummaryColumns)
{
    // Social Security is taxed and the pension is not, so one build yields both a net and a gross
    // heading.
    holdPlan({ 55, 65 }, Person { 53, 65 }, 95, true, false);
    window->SetupGridCols2();
    const StyleGrid* grid = grid2();
    EXPECT_EQ(fieldNames(grid),
        QStringList({ "year",
            "age0",
            "age1",
            "totalBalSOY",
            "rigoal",
            "incGrowth",
            "incPrinc",
            "infusions4",
            "expenses2",
            "socsec2",
            "pension2",
            "totalTaxes",
            "deficit" }));
    for (int c = 0; c < grid->ColumnCount(); ++c)
        EXPECT_EQ(window->sCol2->value(grid->Column(c)->FieldName), c + 1);
    EXPECT_EQ(grid->LockedColumnCount(), 3);
    EXPECT_EQ(grid->ListCount(), 1);
    EXPECT_TRUE(grid->RowHidden(0));
    // Net where the client's benefit is taxed, gross for any other value.
    EXPECT_EQ(column(grid, "socsec2")->Heading, "Total\nNet\nEstimated\nSocial\nSecurity");
    EXPECT_EQ(column(grid, "pension2")->Heading, "Total\nGross\nEstimated\nPension");
    // One-line headings have no line end in them.
    EXPECT_EQ(column(grid, "age1")->Heading, "Spouse Age");
    EXPECT_EQ(column(grid, "totalTaxes")->Heading, "Estimated Total Taxes");
    EXPECT_EQ(column(grid, "deficit")->Heading, "Retirement Income Shortfall");
    EXPECT_EQ(column(grid, "age0")->Heading, "Your\nAge");
    // The Social Security column alone has white text, on blue.
    const ListColumn* socsec = column(grid, "socsec2");
    EXPECT_EQ(socsec->HeadingBGColor, 0x0000FFu);
    EXPECT_EQ(socsec->HeadingTextColor, 0xFFFFFFu);
    EXPECT_EQ(socsec->BGColor, 0x0000FFu);
    EXPECT_EQ(socsec->TextColor, 0xFFFFFFu);
    // Only the headings of these two are tinted; their cells get no colour of their own.
    for (const char* key : { "expenses2", "totalTaxes" }) {
        EXPECT_EQ(column(grid, key)->HeadingBGColor, 0xFFC0C0u) << key;
        EXPECT_EQ(column(grid, key)->BGColor, piDogDataView::NoColor) << key;
    }
    EXPECT_EQ(column(grid, "incPrinc")->BGColor, 0xC0C0C0u);
    EXPECT_EQ(column(grid, "year")->HeadingBGColor, 0xE0E0E0u);
    EXPECT_EQ(column(grid, "age0")->HeadingTextColor, 0x000000u);
    EXPECT_EQ(grid->settings().HeaderHeight, 85);
    EXPECT_EQ(grid->settings().ListBackgroundColorB, 0xFFFFAAu);

    // A single plan: twelve columns, and an "age1" kept from the couple's layout.
    holdPlan({ 55, 65 }, std::nullopt, 95);
    // Set after holdPlan and before the build that reads it. The value 2 shows that the heading
    // turns on equality with 1, not on any non-zero value.
    qv::gSocSec0->SetColumn(QStringLiteral("EnableTaxes"), Variant(std::int64_t { 2 }));
    window->SetupGridCols2();
    EXPECT_EQ(grid->ColumnCount(), 12);
    EXPECT_EQ(window->sCol2->value("totalBalSOY"), 3);
    // The couple's layout had "deficit" at 13; without "age1" every later column moves down by
    // one.
    EXPECT_EQ(window->sCol2->value("deficit"), 12);
    // Unlike sCol, this dictionary is not replaced by a new build, only written over key by key.
    // "age1" and "totalBalSOY" therefore both give 3 here, and the presence of "age1" in sCol2
    // does not tell a couple from a single plan.
    EXPECT_EQ(window->sCol2->value("age1"), 3) << "left from the earlier layout";
    EXPECT_EQ(grid->LockedColumnCount(), 2);
    EXPECT_EQ(column(grid, "socsec2")->Heading, "Total\nGross\nEstimated\nSocial\nSecurity") << "2 is not 1";
}
