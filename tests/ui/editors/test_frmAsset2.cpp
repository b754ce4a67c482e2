/*
 * Exercises the investments window frmAsset2 from opening to saving: how it shows records, reads
 * typed or pasted text, keeps its totals, adds, deletes and drags rows, zooms and takes theme
 * colours. A test fills qv::gInvestments and the menu marks first and then opens the window, which
 * builds its grid and AssetRec from them. Edits change the grid and the totals at once, while the
 * plan's list and the Investment table change through cmdEnter_Action. Messages, delete questions
 * and calls to the main window are recorded by the fixture, so a test can count them. Grid rows
 * start at 1, because row 0 is hidden.
 */
#include "editors_fixture.h"

#include "calc/inputs/InvestmentTotals.h"
#include "support/GridFakes.h"
#include "support/GridZoomSteps.h"
#include "ui/editors/frmAsset2.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>

#include <set>

using namespace editors_test;
using piDogDataView::OptionListPtr;

namespace {

// Adds a ready-made plan and two shortcuts to the shared fixture. The plan must be set up before
// open() is called, since the window takes its rows, its owner column and its units from the state
// at that moment.
class AssetTest : public EditorTest
{
protected:
    // A couple's plan with three holdings: a qualified one of the spouse's, a
    // joint taxable one and a disabled client's tax-free one.
    void makeCouplePlan()
    {
        // Making the plan a couple's comes before opening a window: the owner column and the
        // person tabs depend on it.
        makeCouple();
        // Stored codes as the grid shows them: Owner 0 is the client, 1 the spouse and 2 joint;
        // TaxType 0 is qualified, 1 taxable and 2 tax-free. The fractions in this row test
        // rounding on display.
        investment({ { "UseIt", Variant(true) },
            { "UseFor", Variant(0) },
            { "Description", Variant(QStringLiteral("401k")) },
            { "BalanceStart", Variant(12345.67) },
            { "Contrib", Variant(6.25) },
            { "PreReturn", Variant(6.25) },
            { "RetReturn", Variant(5.0) },
            { "Owner", Variant(1) },
            { "ClientID", Variant(1) },
            { "TaxType", Variant(0) } });
        investment({ { "UseIt", Variant(true) },
            { "UseFor", Variant(0) },
            { "Description", Variant(QStringLiteral("Brokerage")) },
            { "BalanceStart", Variant(50000) },
            { "Contrib", Variant(1000) },
            { "PreReturn", Variant(7) },
            { "RetReturn", Variant(4) },
            { "Owner", Variant(2) },
            { "ClientID", Variant(0) },
            { "TaxType", Variant(1) } });
        // Switched off and with UseFor 1, which the grid shows as "Assets". It gets a row like the
        // others but must not add to the totals.
        investment({ { "UseIt", Variant(false) },
            { "UseFor", Variant(1) },
            { "Description", Variant(QStringLiteral("House")) },
            { "BalanceStart", Variant(300000) },
            { "Contrib", Variant(0) },
            { "PreReturn", Variant(3) },
            { "RetReturn", Variant(3) },
            { "Owner", Variant(0) },
            { "ClientID", Variant(0) },
            { "TaxType", Variant(2) } });
    }
    std::unique_ptr<frmAsset2> open() { return std::make_unique<frmAsset2>(); }
    static QString text(frmAsset2& w, int row, const char* key)
    {
        return w.sGrid1()->Cell(row, w.column(QString::fromLatin1(key)));
    }
};

} // namespace

TEST_F(AssetTest, ACouplesPlanOpensWithItsRowsOwnersTaxTypesAndTabs)
{
    makeCouplePlan();
    qv::ClientFile = QStringLiteral("/tmp/x.kx8");
    auto w = open();
    auto& g = *w->sGrid1();
    // Three holdings and the hidden row 0 make four.
    EXPECT_EQ(g.ListCount(), 4);
    EXPECT_TRUE(g.RowHidden(0));
    // The owner column stands directly before the tax type. Without a couple it does not exist, so
    // code must look columns up by key and not by a fixed number.
    EXPECT_EQ(w->sCol.at("owner"), 9);
    EXPECT_EQ(w->sCol.at("taxtype"), 10);
    EXPECT_EQ(text(*w, 1, "num"), "1");
    EXPECT_EQ(text(*w, 3, "num"), "3");
    EXPECT_EQ(text(*w, 1, "owner"), "Spouse");
    EXPECT_EQ(text(*w, 2, "owner"), "Joint");
    EXPECT_EQ(text(*w, 3, "owner"), "Client");
    EXPECT_EQ(text(*w, 1, "taxtype"), "Tax-Deferred (Qualified)");
    EXPECT_EQ(text(*w, 2, "taxtype"), "Taxable");
    EXPECT_EQ(text(*w, 3, "usefor"), "Assets");
    // Display rounds and storage does not: 12345.67 appears as $12,346 and 6.25 as 6.3%, while the
    // cell's record keeps its cents for the next save.
    EXPECT_EQ(text(*w, 1, "value"), "$12,346");
    EXPECT_EQ(text(*w, 1, "return0"), "6.3%");
    // Contributions in percent by default: each cell takes its tax class's pattern.
    EXPECT_EQ(text(*w, 1, "contrib"), "6.3%");
    EXPECT_FALSE(g.CellCheck(3, w->column("useit")));
    EXPECT_EQ(g.CellHelpTag(2, w->column("description")), "Brokerage");
    EXPECT_FALSE(w->TabPanel3()->isHidden());
    EXPECT_EQ(w->TabPanel3()->tabText(0), "Ann");
    EXPECT_EQ(w->TabPanel3()->tabText(1), "Bob");
    EXPECT_EQ(w->TabPanel3()->tabText(2), "Total");
    // Filling the grid must not count as an edit, or every opened window would look changed.
    EXPECT_FALSE(w->ContentsChanged());
    EXPECT_EQ(g.SelectedCells(), (std::vector<std::pair<int, int>> { { 1, 1 } }));
}

TEST_F(AssetTest, TheWindowsTotalsAreTheRecordsTotalsFieldByField)
{
    makeCouplePlan();
    auto w = open();
    // The reference is computed from the same records without the window. Comparing four groups,
    // three positions and four columns catches a total that the window adds up in its own way.
    const auto records = calc::inputs::PerformCalcs(qv::gInvestments, true);
    for (const auto& [group, expected] : { std::pair { &w->AssetRec->TaxDeferred, &records->TaxDeferred },
             std::pair { &w->AssetRec->TaxDeferredQ, &records->TaxDeferredQ },
             std::pair { &w->AssetRec->Taxable, &records->Taxable },
             std::pair { &w->AssetRec->TaxFree, &records->TaxFree } })
        for (std::size_t p = 0; p < 3; ++p)
            for (const char* c : { "BalanceStart", "Contrib", "PreReturn", "RetReturn" })
                EXPECT_EQ((*group)[p]->GetColumn(c).toString(), (*expected)[p]->GetColumn(c).toString())
                    << c << " " << p;
    EXPECT_EQ(w->AssetRec->NetWorth, records->NetWorth);
    // The first tab shows the client's totals (joint holdings count for the client).
    EXPECT_EQ(w->label("txtTaxBal")->text(), "$50,000");
    // The only tax-deferred holding is the spouse's 401k, so the client's tab shows zero until the
    // second tab is chosen.
    EXPECT_EQ(w->label("txtTaxDeferredBal")->text(), "$0");
    w->TabPanel3()->setCurrentIndex(1);
    EXPECT_EQ(w->label("txtTaxDeferredBal")->text(), "$12,346");
    // The same 6.25 is shown with one decimal as a contribution and with two as a return. Index 0
    // of the return labels is PreReturn; index 1 would be the 5.0 of RetReturn.
    EXPECT_EQ(w->label("txtTaxDeferredContribs")->text(), "6.3%");
    EXPECT_EQ(w->label("txtTaxDeferredRet", 0)->text(), "6.25%");
    EXPECT_EQ(w->label("txtNetWorth")->text(), "$0") << "the disabled asset counts for nothing";
}

TEST_F(AssetTest, APlanWithoutInvestmentsGetsTheDefaultRows)
{
    auto single = open();
    auto& g = *single->sGrid1();
    // Twenty-five default rows plus the hidden one.
    ASSERT_EQ(g.ListCount(), 26);
    EXPECT_EQ(g.ColumnCount(), 9);
    EXPECT_FALSE(single->hasColumn("owner"));
    EXPECT_TRUE(single->TabPanel3()->isHidden());
    const QStringList described { "401k", "Traditional IRA", "or", "Fund 1", "Fund 2", "Fund 3", "Fund 4", "etc." };
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(text(*single, row, "num"), QString::number(row));
        // Eight rows carry a sample description and rows 9 to 25 are blank. The row test also
        // keeps the index inside the list.
        EXPECT_EQ(text(*single, row, "description"), row <= 8 ? described[row - 1] : QString());
        EXPECT_TRUE(g.CellCheck(row, single->column("useit")));
        // Codes, not texts: the use, the tax type.
        EXPECT_EQ(g.CellValue(row, single->column("usefor")).toInt64(), 0);
        EXPECT_EQ(text(*single, row, "taxtype"), "Taxable");
        EXPECT_EQ(g.CellFormatString(row, single->column("contrib")), "#0.0\\%");
    }
    // The default rows are an offer and not an edit, so closing the window now loses nothing of
    // the user's.
    EXPECT_FALSE(single->ContentsChanged());
    // The first window goes before the plan becomes a couple's, since its columns were laid out
    // for a single person. The reference g ends with it.
    single.reset();

    makeCouple();
    // The mark has to be set before opening. It switches taxable contributions from percent to
    // dollars, so the default row shows $0 where the single plan had a percent pattern.
    main.marks.menTaxDollar = true;
    auto couple = open();
    EXPECT_EQ(text(*couple, 1, "owner"), "Client");
    EXPECT_EQ(text(*couple, 1, "taxtype"), "Taxable");
    EXPECT_EQ(text(*couple, 1, "contrib"), "$0") << "taxable contributions in dollars";
}

// Text typed into a number column is stripped of its signs and stored as a number, and the
// column's pattern then formats it again. Text columns keep what was typed.
TEST_F(AssetTest, TypedTextBecomesTheColumnsNumber)
{
    makeCouplePlan();
    auto w = open();
    auto& g = *w->sGrid1();
    struct Case
    {
        const char* key;
        const char* typed;
        const char* shown;
        double stored;
    };
    // Text without a number, and no text at all, become 0. Separators are dropped on reading:
    // "1,500" gives 1500, which the percent pattern shows as 1500.0% without a comma.
    const Case cases[] = {
        { "value", "$12,500", "$12,500", 12500 },
        { "value", "letters", "$0", 0 },
        { "value", "", "$0", 0 },
        { "return0", "7%", "7.0%", 7 },
        { "return1", "-2", "-2.0%", -2 },
        { "contrib", "1,500", "1500.0%", 1500 },
    };
    for (const Case& c : cases) {
        // The cases run one after another on the same row, so each must replace what the one
        // before it left.
        typeInto(g, 2, w->column(c.key), QString::fromLatin1(c.typed));
        EXPECT_EQ(text(*w, 2, c.key), c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(g.CellValue(2, w->column(c.key)).toDouble(), c.stored) << c.typed;
    }
    // Dollar signs, commas and percent signs are ordinary characters in a description and must
    // survive.
    typeInto(g, 2, w->column("description"), QStringLiteral("$5, 10%"));
    EXPECT_EQ(text(*w, 2, "description"), "$5, 10%");
    EXPECT_TRUE(w->ContentsChanged());
    // An editor on a number starts bare; one on text starts as it is.
    g.EditCell(1, w->column("value"));
    EXPECT_EQ(g.cellEditor()->text(), "12346") << "the shown $12,346, bare";
    g.endEdit(false);
    g.EditCell(2, w->column("description"));
    EXPECT_EQ(g.cellEditor()->text(), "$5, 10%");
    g.endEdit(false);
    // The totals follow the edits.
    EXPECT_EQ(w->AssetRec->Taxable[0]->GetColumn("BalanceStart").toDouble(), 0.0);
}

// A file's balance out of range counts for nothing in the window's totals
// and is named by Add to Plan, which stores nothing. Two balances each within
// range whose total is not: the second is refused as one out of range is.
TEST_F(AssetTest, BalancesOutOfRangeAndBalancesWhoseTotalIsAreRefused)
{
    makeCouplePlan();
    // Set on the record before the window opens, as a loaded file would bring it. Typing cannot be
    // used here, because the grid refuses such a value.
    qv::gInvestments[0]->SetColumn("BalanceStart", Variant(1.0e24));
    // The house, enabled as a taxable holding of the client's.
    qv::gInvestments[2]->SetColumn("UseIt", Variant(true));
    qv::gInvestments[2]->SetColumn("UseFor", Variant(0));
    qv::gInvestments[2]->SetColumn("TaxType", Variant(1));
    auto w = open();
    auto& g = *w->sGrid1();
    // Position 2 is the total of both persons. The balance of 1.0e24 is left out of it, not cut
    // down to a limit.
    EXPECT_EQ(w->AssetRec->TaxDeferred[2]->GetColumn("BalanceStart").toDouble(), 0.0);
    // Brokerage 50,000 plus the house's 300,000, now that the house is enabled and taxable.
    EXPECT_EQ(w->AssetRec->Taxable[2]->GetColumn("BalanceStart").toDouble(), 350000.0);
    w->cmdEnter_Action();
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Investments Not Saved");
    EXPECT_TRUE(seams.presenter->shown[0].text.startsWith(
        "The value of \"Current Estimated Dollar Value\" in row 1 is out of range"));
    // A refused save must leave the main window unmarked as well, because nothing in the plan has
    // changed.
    EXPECT_EQ(main.marked, 0);
    EXPECT_EQ(qv::gInvestments[0]->GetColumn("BalanceStart").toDouble(), 1.0e24) << "the plan's rows as they were";
    // Emptied so that the next count covers the typed balances alone.
    seams.presenter->shown.clear();

    const int value = w->column("value");
    typeInto(g, 2, value, QStringLiteral("500000000000000"));
    typeInto(g, 3, value, QStringLiteral("500000000000000"));
    // Row 2 takes its 5e14 without a message. The same amount in row 3 would bring the total to
    // 1e15, so that cell goes back to its 300,000.
    EXPECT_DOUBLE_EQ(g.CellValue(3, value).toDouble(), 300000.0);
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_TRUE(seams.presenter->shown[0].text.startsWith(
        "The value of \"Current Estimated Dollar Value\" in row 3 is out of range"));
    // A double near 5e14 is exact to a sixteenth.
    EXPECT_NEAR(w->AssetRec->Taxable[2]->GetColumn("BalanceStart").toDouble(), 500000000300000.0, 0.1);
    // Refusing a balance is a message to the user and must not be reported as an error.
    EXPECT_TRUE(seams.reporter->reports.empty());
}

// A contribution is dollars or percent of the owner's job income, depending on the tax class and
// the menu marks. Choosing a class with the other unit has to convert the number, or 6.5 percent
// would turn into $6.50.
TEST_F(AssetTest, ChangingTheTaxTypeConvertsTheContributionWithTheOwnersIncome)
{
    makeCouplePlan();
    qv::QVRec->JobIncome[0] = Currency::fromDouble(80000);
    qv::QVRec->JobIncome[1] = Currency::fromDouble(0);
    main.marks.menTaxDollar = true; // taxable in dollars, tax-deferred in percent
    auto w = open();
    auto& g = *w->sGrid1();
    const int contrib = w->column("contrib");
    const int taxType = w->column("taxtype");
    // The joint row counts with the client's income.
    g.setCellValue(2, contrib, Variant(6.5));
    g.setCellFormatString(2, contrib, "#0.0\\%");
    g.choosePopupOption(2, taxType, 0); // "Taxable"
    // 6.5 percent of the client's 80,000 is 5,200.
    EXPECT_DOUBLE_EQ(g.CellValue(2, contrib).toDouble(), 5200.0);
    EXPECT_EQ(text(*w, 2, "contrib"), "$5,200");
    EXPECT_EQ(g.CellValue(2, taxType).toInt64(), 0);
    // The way back divides: 5,200 of 80,000 is 6.5 percent again, so a round trip loses nothing
    // here.
    g.choosePopupOption(2, taxType, 2); // back to qualified
    EXPECT_DOUBLE_EQ(g.CellValue(2, contrib).toDouble(), 6.5);
    EXPECT_EQ(text(*w, 2, "contrib"), "6.5%");
    g.choosePopupOption(2, taxType, 3); // non-qualified: the same unit, no conversion
    EXPECT_DOUBLE_EQ(g.CellValue(2, contrib).toDouble(), 6.5);
    // The spouse has no income: the contribution becomes 0, never 5000 %.
    g.setCellValue(1, contrib, Variant(5000.0));
    g.setCellFormatString(1, contrib, "\\$##,###,##0");
    g.choosePopupOption(1, taxType, 2);
    EXPECT_DOUBLE_EQ(g.CellValue(1, contrib).toDouble(), 0.0);
    EXPECT_EQ(text(*w, 1, "taxtype"), "Tax-Deferred (Qualified)");
    // The choice is the cell's code, and the totals follow it.
    EXPECT_EQ(w->rowValues(2).taxType, 3);
    // The joint Brokerage has moved to the non-qualified group and still counts in the client's
    // position.
    EXPECT_EQ(w->AssetRec->TaxDeferredNQ[0]->GetColumn("BalanceStart").toDouble(), 50000.0);
}

TEST_F(AssetTest, AddRowGoesBeforeTheSelectedRowAndTheRowsAreRenumbered)
{
    makeCouplePlan();
    auto w = open();
    auto& g = *w->sGrid1();
    // The window opens with a cell selected. Clearing it tests the case without a selection, where
    // the new row goes to the top.
    g.ClearSelections();
    w->cmdAddRow_Action();
    EXPECT_EQ(g.ListCount(), 5);
    EXPECT_EQ(text(*w, 1, "description"), "");
    EXPECT_EQ(text(*w, 1, "owner"), "Client");
    EXPECT_EQ(text(*w, 1, "taxtype"), "Taxable");
    EXPECT_TRUE(g.CellCheck(1, w->column("useit")));
    EXPECT_EQ(text(*w, 2, "description"), "401k");
    // The numbers are rewritten after the insertion, so they run from 1 to 4 without a gap or a
    // repeat.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(text(*w, row, "num"), QString::number(row));
    g.ClearSelections();
    // Row 3 is Brokerage by now, because the first new row pushed it down. The second new row
    // takes its place and moves it to 4.
    g.setSelected(3, w->column("value"), true);
    w->cmdAddRow_Action();
    EXPECT_EQ(text(*w, 3, "description"), "");
    EXPECT_EQ(text(*w, 4, "description"), "Brokerage");
    EXPECT_EQ(text(*w, 5, "num"), "5");
    EXPECT_TRUE(w->ContentsChanged());
}

TEST_F(AssetTest, DeleteAsksWithTheCountOfRowsAndCancelKeepsThem)
{
    makeCouplePlan();
    auto w = open();
    auto& g = *w->sGrid1();
    // The selection made at opening has to go first, or the delete would find a row and ask its
    // question.
    g.ClearSelections();
    w->cmdDeleteRow_Action();
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Select a Row");
    EXPECT_EQ(seams.presenter->shown[0].text, "Select a row to delete!");

    // Three cells of one row and two of another: two rows.
    for (int c : { 3, 4, 5 })
        g.setSelected(1, c, true);
    // The question must count distinct rows: five selected cells lie in rows 1 and 3, so it says 2
    // and not 5.
    for (int c : { 3, 4 })
        g.setSelected(3, c, true);
    deleteAnswer = false;
    w->cmdDeleteRow_Action();
    // One question in all, so the earlier attempt without a selection stopped at its message and
    // did not ask.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].startsWith("Do you really want to delete the 2 selected rows?"));
    EXPECT_TRUE(asked[0].endsWith("If you delete the row, you cannot undo. "));
    EXPECT_EQ(g.ListCount(), 4);
    deleteAnswer = true;
    // Nothing is selected anew. The refused delete must have left the selection in place for this
    // one to find both rows.
    w->cmdDeleteRow_Action();
    // The hidden row and Brokerage remain, and Brokerage is renumbered from 2 to 1.
    ASSERT_EQ(g.ListCount(), 2);
    EXPECT_EQ(text(*w, 1, "description"), "Brokerage");
    EXPECT_EQ(text(*w, 1, "num"), "1");
    EXPECT_TRUE(g.RowHidden(0));
}

// Saving replaces the plan's rows with those of the grid, in grid order, then updates the list,
// marks the plan and runs the projection.
TEST_F(AssetTest, AddToPlanStoresNumbersReplacesOnlyThisPlansRowsAndProjects)
{
    makeCouplePlan();
    // A row of another plan in the same table. It would vanish if the save deleted without looking
    // at PlanID.
    ASSERT_TRUE(conn().SQLExecute("INSERT INTO Investment (PlanID, Description, BalanceStart) VALUES (?, ?, ?)",
        { Variant(999), Variant(QStringLiteral("Other plan")), Variant(7.0) }));
    auto w = open();
    auto& g = *w->sGrid1();
    // Row 2 is still Brokerage here. After the row added below it is row 3, so this edit must come
    // first.
    typeInto(g, 2, w->column("value"), QStringLiteral("$60,000"));
    g.ClearSelections();
    w->cmdAddRow_Action(); // the new first row: empty contribution and use
    typeInto(g, 1, w->column("description"), QStringLiteral("New"));
    // A value still being typed is saved.
    g.EditCell(1, w->column("return0"));
    // The editor is left open with 5.5 in it. cmdEnter_Action has to finish the edit before it
    // reads the rows.
    g.cellEditor()->setText("5.5");
    w->show();
    w->cmdEnter_Action();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(qv::gInvestments.size(), 4u);
    EXPECT_EQ(qv::gInvestments[0]->GetColumn("Description").toString(), "New");
    // typeof shows how SQLite holds each value, which would expose a formatted text such as
    // "6.3%". The untouched 401k keeps 12345.67 although its cell shows $12,346, and the new row's
    // empty contribution is stored as a number.
    EXPECT_EQ(rows("SELECT Description, typeof(UseFor), typeof(Contrib), typeof(Owner), typeof(TaxType), PreReturn, "
                   "BalanceStart, Owner, ClientID, TaxType FROM Investment WHERE PlanID = 1 ORDER BY ID"),
        (std::vector<QStringList> { { "New", "integer", "integer", "integer", "integer", "5.5", "0", "0", "0", "1" },
            { "401k", "integer", "real", "integer", "integer", "6.25", "12345.67", "1", "1", "0" },
            { "Brokerage", "integer", "integer", "integer", "integer", "7", "60000", "2", "0", "1" },
            { "House", "integer", "integer", "integer", "integer", "3", "300000", "0", "0", "2" } }));
    EXPECT_EQ(
        rows("SELECT Description FROM Investment WHERE PlanID = 999"), (std::vector<QStringList> { { "Other plan" } }));
    // Exactly one mark and one projection for a save, whatever the number of rows.
    EXPECT_EQ(main.marked, 1);
    EXPECT_EQ(main.projections, 1);
    // The totals used by the projection follow the save: the new row adds 0 to the joint 60,000.
    EXPECT_EQ(qv::QVRec->Taxable[0]->GetColumn("BalanceStart").toDouble(), 60000.0);
    EXPECT_TRUE(seams.presenter->shown.empty());
}

TEST_F(AssetTest, AFailingSaveKeepsRowsListAndWindowAndSaysWhyOnce)
{
    makeCouplePlan();
    // The trigger makes the database refuse one description. It is given to the third row, so the
    // save fails after earlier rows have gone in and must take those back too.
    ASSERT_TRUE(conn().SQLExecute("CREATE TRIGGER refuse BEFORE INSERT ON Investment WHEN NEW.Description = 'Bad' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    const auto before = rows("SELECT * FROM Investment ORDER BY ID");
    // Taken before the save, so that a list replaced or emptied by the failure would show.
    const auto list = qv::gInvestments;
    auto w = open();
    auto& g = *w->sGrid1();
    typeInto(g, 3, w->column("description"), QStringLiteral("Bad"));
    w->show();
    w->cmdEnter_Action();
    EXPECT_TRUE(w->isVisible()) << "the window stays open";
    // The user's typing stays in the grid and can be corrected and saved again.
    EXPECT_EQ(text(*w, 3, "description"), "Bad");
    EXPECT_EQ(rows("SELECT * FROM Investment ORDER BY ID"), before);
    EXPECT_EQ(qv::gInvestments, list);
    EXPECT_EQ(main.marked, 0);
    EXPECT_EQ(main.projections, 0);
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_TRUE(seams.presenter->shown[0].text.contains("refused by the test"));
    // A transaction left open would swallow the next save into the failed one, so the rollback has
    // to be complete when the handler returns.
    EXPECT_FALSE(conn().InTransaction());
}

TEST_F(AssetTest, CancelChangesNothing)
{
    makeCouplePlan();
    const auto before = rows("SELECT * FROM Investment ORDER BY ID");
    const auto list = qv::gInvestments;
    auto w = open();
    // One changed cell and one added row, so that both kinds of edit are pending when the window
    // is cancelled.
    typeInto(*w->sGrid1(), 1, w->column("value"), QStringLiteral("1"));
    w->cmdAddRow_Action();
    w->show();
    w->cmdCancel_Action();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rows("SELECT * FROM Investment ORDER BY ID"), before);
    EXPECT_EQ(qv::gInvestments, list);
    EXPECT_EQ(main.marked + main.projections, 0);
}

TEST_F(AssetTest, ABlockPasteAndACutStoreNumbers)
{
    makeCouplePlan();
    auto w = open();
    auto& g = *w->sGrid1();
    g.ClearSelections();
    g.setSelected(1, w->column("value"), true);
    // Tabs part the columns and line breaks the rows, beginning at the selected cell. The block
    // fills value, contrib and return0 of rows 1 and 2, and each column reads its text as if
    // typed: "$300" in a percent column becomes 300.
    QApplication::clipboard()->setText("$1,250\t7.5%\t$300\n2,000\t1\t2");
    ASSERT_TRUE(g.Paste());
    EXPECT_DOUBLE_EQ(g.CellValue(1, w->column("value")).toDouble(), 1250.0);
    EXPECT_DOUBLE_EQ(g.CellValue(1, w->column("contrib")).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(g.CellValue(1, w->column("return0")).toDouble(), 300.0);
    EXPECT_DOUBLE_EQ(g.CellValue(2, w->column("value")).toDouble(), 2000.0);
    // The pasted 401k balance reaches the spouse's total, so pasting updates the totals just as
    // typing does.
    EXPECT_DOUBLE_EQ(w->AssetRec->TaxDeferred[1]->GetColumn("BalanceStart").toDouble(), 1250.0);
    g.ClearSelections();
    g.setSelected(2, w->column("value"), true);
    ASSERT_TRUE(g.Cut());
    // Cutting must leave the number 0. An empty text in the cell would reach the totals and the
    // save as something that is not a number.
    EXPECT_TRUE(g.CellValue(2, w->column("value")).isNumeric());
    EXPECT_DOUBLE_EQ(g.CellValue(2, w->column("value")).toDouble(), 0.0);

    // A block pasted while a cell is being edited ends the edit and goes into the cells.
    g.ClearSelections();
    g.setSelected(3, w->column("value"), true);
    g.EditCell(3, w->column("value"));
    // Two cells of text while one cell is open for editing. The 8 found in contrib proves that the
    // block was spread over the columns and not put into the editor.
    QApplication::clipboard()->setText("9\t8");
    ASSERT_TRUE(g.Paste());
    EXPECT_FALSE(g.isEditing());
    EXPECT_DOUBLE_EQ(g.CellValue(3, w->column("contrib")).toDouble(), 8.0);
}

TEST_F(AssetTest, ADraggedRowIsSavedWhereItWasDropped)
{
    makeCouplePlan();
    auto w = open();
    // The window is shown first, because the mouse positions below come from the laid-out cells.
    w->show();
    auto& g = *w->sGrid1();
    const int num = w->column("num");
    // Worked out afresh at each call, so a row's position is right even after the drag has moved
    // rows.
    auto centre = [&](int row) { return QPointF(g.RectFromCell(row, num).center()); };
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        // The event carries its position both in the viewport and on the screen. The buttons
        // argument tells a drag from a plain move, and it is empty at the release.
        QMouseEvent e(type, at, g.viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(g.viewport(), &e);
    };
    send(QEvent::MouseButtonPress, centre(3), Qt::LeftButton);
    send(QEvent::MouseMove, centre(1), Qt::LeftButton);
    // Nothing is dropped above the hidden row.
    send(QEvent::MouseMove, QPointF(centre(1).x(), centre(1).y() - 60), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centre(1), Qt::NoButton);
    EXPECT_TRUE(g.RowHidden(0));
    // The house moves from row 3 to row 1, and the other two slide down in their old order.
    EXPECT_EQ(text(*w, 1, "description"), "House");
    EXPECT_EQ(text(*w, 1, "num"), "1");
    EXPECT_EQ(text(*w, 3, "num"), "3");
    // The saved list takes the order of the grid, so a drag is kept without any separate record of
    // it.
    w->cmdEnter_Action();
    ASSERT_EQ(qv::gInvestments.size(), 3u);
    EXPECT_EQ(qv::gInvestments[0]->GetColumn("Description").toString(), "House");
    EXPECT_EQ(qv::gInvestments[1]->GetColumn("Description").toString(), "401k");
}

// The grid's zoom is the chosen factor times the window's width over its base width: 0.8 at one
// and a half times the width gives 1.2.
TEST_F(AssetTest, TheZoomFollowsTheLevelAndTheWindowsWidth)
{
    auto w = open();
    auto& g = *w->sGrid1();
    struct Case
    {
        double factor;
        double widthRatio;
        double zoom;
    };
    for (const Case& c :
        { Case { 1.25, 1.0, 1.25 }, Case { 1.56, 1.0, 1.56 }, Case { 0.8, 1.5, 1.2 }, Case { 1.25, 1.5, 1.875 } }) {
        // The cast drops the fraction of a point, which is why the exact check uses the real width
        // and the rounded one allows 0.002.
        w->resize(static_cast<int>(w->sgrid1BaseWidth * c.widthRatio), w->height());
        w->GridZoomControl1()->onZoomChange(c.factor);
        // The window's width is whole points: the ratio is as near 1.5 as they allow.
        EXPECT_DOUBLE_EQ(
            g.Zoom(), static_cast<double>(w->width()) / static_cast<double>(w->sgrid1BaseWidth) * c.factor);
        EXPECT_NEAR(g.Zoom(), c.zoom, 0.002) << c.factor << " " << c.widthRatio;
        // Back to the base width, so that each case starts from the same place.
        w->resize(static_cast<int>(w->sgrid1BaseWidth), w->height());
    }
    // The levels the control steps through.
    std::vector<qint64> in { 100 };
    for (int i = 0; i < 6; ++i)
        in.push_back(gridzoom::zoomedIn(in.back()));
    // The steps fit a factor of 1.25 with the fraction dropped: 125 gives 156.25 and so 156. After
    // 303 the next would be 378, but the level stops at 305.
    EXPECT_EQ(in, (std::vector<qint64> { 100, 125, 156, 195, 243, 303, 305 }));
    // Dropping fractions means that zooming out does not retrace the way in: 156 gives 124, and
    // 124 gives 99 instead of 100.
    EXPECT_EQ(gridzoom::zoomedOut(gridzoom::zoomedOut(gridzoom::zoomedIn(gridzoom::zoomedIn(100)))), 99);
}

// The user zooming the investments grid: after every click and resize it is
// drawn at the window's growth in width times the shared level, also when a
// scroll bar comes or goes as the rows and columns start to fit.
TEST_F(AssetTest, TheGridIsDrawnAtTheLevelThroughClicksResizesAndScrollBars)
{
    // Gives the application a settings file inside the test's own folder before the window opens.
    app().PlanIni = std::make_shared<INI_File>(QDir(seams.folders->root()).absoluteFilePath("Plan.ini"));
    for (int i = 1; i <= 12; ++i)
        investment({ { "UseIt", Variant(true) },
            { "Description", Variant(QStringLiteral("Fund %1").arg(i)) },
            { "BalanceStart", Variant(1000 * i) } });
    auto w = open();
    w->show();
    // Pending layout and resize events are handled first, so that the size read next is the
    // settled one.
    QApplication::processEvents();
    const QSize opening = w->size();
    std::set<int> scrollBars;
    for (const testing_support::ZoomStep& step : testing_support::zoomRound(opening, opening * 1.4)) {
        testing_support::perform(step, *w->GridZoomControl1(), *w);
        // Grabbing makes the grid paint itself, so the zoom is read after any change that drawing
        // brings with it.
        w->sGrid1()->grab();
        EXPECT_EQ(app().iniGridBaseZoom, step.level) << step.kind;
        EXPECT_DOUBLE_EQ(w->sGrid1()->Zoom(), testing_support::zoomByRule(w->width(), w->sgrid1BaseWidth, step.level))
            << "step " << step.kind << " to level " << step.level << " at width " << w->width();
        // The set gathers the different scroll bar states met on the way. With fewer than two, the
        // round would not have covered the case it is meant for.
        scrollBars.insert(testing_support::scrollBarsShown(*w->sGrid1()));
    }
    EXPECT_GT(scrollBars.size(), 1u) << "a scroll bar came or went on the way";
    // The worksheet's own zoom level is a separate setting and must not move with this one.
    EXPECT_EQ(app().inifrmWorksheetBaseZoom, 100);
}

TEST_F(AssetTest, TheThemeColoursTheTaxDeferredLabelsAndTheZoomCaption)
{
    auto w = open();
    const auto colour = [](QWidget* label) { return label->palette().color(QPalette::WindowText); };
    // No theme name counts as classic and gives white; an unknown name falls in with metal and
    // gives black.
    for (const auto& [name, expected] : { std::pair { "", QColor(Qt::white) },
             std::pair { "classic", QColor(Qt::white) },
             std::pair { "metal", QColor(Qt::black) },
             std::pair { "other", QColor(Qt::black) } }) {
        w->UpdateTheme(QString::fromLatin1(name));
        EXPECT_EQ(colour(w->label("Label5")), expected) << name;
        EXPECT_EQ(colour(w->label("txtTaxDeferredRet", 1)), expected) << name;
        // Label6 is the counterpart that must stay black, so a theme change that coloured every
        // label would fail here.
        EXPECT_EQ(colour(w->label("Label6")), QColor(Qt::black)) << name;
    }
}

// A stored tax type without an option (an older or hand-made file) leaves the
// tax-type cell empty and the contribution shown plainly, counts in no class,
// as at the plan's loading, and is saved again unless a tax type is chosen.
TEST_F(AssetTest, AStoredTaxTypeWithoutAnOptionIsShownPlainlyAndKept)
{
    // Two rows with the same unknown code 7: one is edited but keeps its type, the other gets a
    // type chosen.
    for (const char* description : { "Old", "Other" })
        investment({ { "UseIt", Variant(true) },
            { "UseFor", Variant(0) },
            { "Description", Variant(QString::fromLatin1(description)) },
            { "BalanceStart", Variant(1000) },
            { "Contrib", Variant(1500) },
            { "TaxType", Variant(7) } });
    auto w = open();
    EXPECT_EQ(text(*w, 1, "taxtype"), "");
    EXPECT_EQ(text(*w, 1, "contrib"), "1500") << "the empty pattern, not the column's dollars";
    // The code 7 must not fall through to a neighbouring class; the total over all investments
    // below is zero too.
    EXPECT_EQ(w->AssetRec->TaxDeferredQ[2]->GetColumn("BalanceStart").toDouble(), 0.0);
    EXPECT_EQ(w->label("txtAllInvestments")->text(), "$0");
    // Changing the balance proves that the row is written anew and that 7 is carried through the
    // save, not just left alone in the table.
    typeInto(*w->sGrid1(), 1, w->column("value"), "2000");
    w->sGrid1()->choosePopupOption(2, w->column("taxtype"), 0);
    EXPECT_EQ(w->sGrid1()->CellFormatString(2, w->column("contrib")), "#0.0\\%") << "a chosen class gives its pattern";
    w->cmdEnter_Action();
    // Option 0, "Taxable", is stored as 1, while the row without a choice keeps its 7.
    EXPECT_EQ(rows("SELECT Description, BalanceStart, TaxType FROM Investment ORDER BY ID"),
        (std::vector<QStringList> { { "Old", "2000", "7" }, { "Other", "1000", "1" } }));
}

// The grid's context menu is a copy of the Edit menu, in its order.
TEST_F(AssetTest, TheContextMenuCopiesTheEditMenu)
{
    auto w = open();
    w->show();
    auto& g = *w->sGrid1();
    QStringList shown;
    // The hook is handed the menu, and its entries are copied as texts there, with "-" for a
    // separator, so order and grouping can be compared in one step.
    g.contextMenuHook = [&](QMenu* menu, QPoint) {
        for (QAction* action : menu->actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    };
    testing_support::clickCell(g, 2, w->column("description"), Qt::RightButton);
    EXPECT_EQ(shown, (QStringList { "&Undo", "-", "Copy", "Cu&t", "&Paste", "&Delete", "-", "Select &All" }));
}

// The zoom control paints its own background behind its caption: white on
// green in the classic look, black on grey in metal.
TEST_F(AssetTest, TheZoomCaptionStandsOnTheControlsOwnBackground)
{
    auto w = open();
    w->show();
    struct Case
    {
        const char* theme;
        QColor back;
        QColor caption;
    };
    for (const Case& c : { Case { "classic", QColor(0x00, 0x80, 0x00), QColor(Qt::white) },
             Case { "metal", QColor(0xDD, 0xDD, 0xDD), QColor(Qt::black) } }) {
        w->UpdateTheme(QString::fromLatin1(c.theme));
        // The picture is taken of the whole window after the theme change, so the colours are
        // those really painted and not those set in a palette.
        const QImage shot = w->grab().toImage();
        const QWidget* zoom = w->GridZoomControl1();
        // Child positions are mapped into window coordinates to match the picture. One pixel in
        // from the corner lies on the control's background.
        const QPoint at = zoom->mapTo(w.get(), QPoint(0, 0));
        EXPECT_EQ(shot.pixelColor(at + QPoint(1, 1)), c.back) << c.theme;
        // The caption's strokes: pixels near the caption colour.
        const QRect caption(zoom->findChild<QLabel*>(QStringLiteral("Label14"))->mapTo(w.get(), QPoint(0, 0)),
            zoom->findChild<QLabel*>(QStringLiteral("Label14"))->size());
        int strokes = 0;
        // The label may begin left of the control, so the search starts at whichever edge lies
        // further right.
        for (int x = std::max(caption.left(), at.x()); x <= caption.right(); ++x)
            for (int y = caption.top(); y <= caption.bottom(); ++y) {
                const QColor p = shot.pixelColor(x, y);
                // The three channel differences are added and then compared with 90, and each
                // match adds one. A smoothed 230, 230, 230 is 75 away from white and counts; the
                // green background is 637 away and does not.
                strokes += std::abs(p.red() - c.caption.red()) + std::abs(p.green() - c.caption.green())
                        + std::abs(p.blue() - c.caption.blue())
                    < 90;
            }
        // A few stray pixels are not enough: a hidden caption, or one in the wrong colour, stays
        // at or below ten.
        EXPECT_GT(strokes, 10) << c.theme;
    }
}
