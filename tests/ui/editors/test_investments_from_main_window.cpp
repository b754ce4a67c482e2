/*
 * Works the investments window through the main window's own button and checks where its edits
 * land: the Investment table, the totals by tax type and person in QVRec and gClient, and the main
 * window's changed flag. Each test hands useInvestments a callback that acts in the grid and ends
 * with "Add to Plan" or Cancel. The checks after the callback read the table through stored() and
 * the totals from the global plan data, so they see what outlived the window. The client file from
 * clientFiles() gives the starting rows that the expected values are worked out from.
 */
#include "main_window_fixture.h"

#include "calc/plan/PlanSave.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QMessageBox>

// The investments window opened by the main window's button on a couple's
// client file: edits, "Add to Plan" and "Cancel" as the user gives them.

namespace {

namespace qv = qvGlobalFunctions;
using plan_window::num;
using plan_window::text;
using plan_window::whole;

class InvestmentsFromMainWindow : public EditorsFromMainWindowTest
{
protected:
    std::vector<std::pair<const char*, testing_support::ClientFilePlan>> clientFiles() const override
    {
        auto plan = plan_window::couple();
        plan.settings.push_back({ "DontAskAddContribsToInvestments", Variant(true) });
        // The grid shows these codes as words: Owner 1 is "Spouse" and TaxType 2 is "Tax-Free".
        // The codes are not positions in the pop-up lists: option 1 of the owner list is Joint,
        // stored as 2, and option 0 of the tax type list is "Taxable", stored as 1.
        plan.investments = {
            { { "UseIt", Variant(true) },
                { "UseFor", whole(0) },
                { "Description", text("IRA") },
                { "BalanceStart", num(100000) },
                { "Contrib", num(2000) },
                { "PreReturn", num(6.25) },
                { "RetReturn", num(5) },
                { "Owner", whole(0) },
                { "ClientID", whole(0) },
                { "TaxType", whole(0) } },
            { { "UseIt", Variant(true) },
                { "UseFor", whole(0) },
                { "Description", text("Roth") },
                { "BalanceStart", num(40000) },
                { "Contrib", num(500) },
                { "PreReturn", num(7) },
                { "RetReturn", num(5) },
                { "Owner", whole(1) },
                { "ClientID", whole(1) },
                { "TaxType", whole(2) } },
        };
        return { { "Couple.kx8", plan } };
    }
    // Opens the investments window from the button; the user acts in it.
    void useInvestments(const std::function<void(frmAsset2&)>& user)
    {
        use<frmAsset2>(&frmWorksheet2011::cmdInvest_Action, user);
    }
    // Gives one line per investment as description, balance, owner and tax type, so the IRA above
    // reads "IRA 100000 0 0". The balance takes arg()'s default format of six significant digits;
    // a balance of 1000000 would read 1e+06.
    static QStringList stored()
    {
        QStringList out;
        // Starts null, so a query that cannot be prepared ends the loop at once and gives an empty
        // list; finalizing null does nothing.
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(Storm::DBConnection::Default->Database(),
            "SELECT Description, BalanceStart, Owner, TaxType FROM Investment ORDER BY ID",
            -1,
            &s,
            nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))))
                       .arg(sqlite3_column_double(s, 1))
                       .arg(sqlite3_column_int64(s, 2))
                       .arg(sqlite3_column_int64(s, 3));
        sqlite3_finalize(s);
        return out;
    }
};

} // namespace

TEST_F(InvestmentsFromMainWindow, AddToPlanStoresTheRowsAndTheWorksheetTakesTheTotals)
{
    useInvestments([](frmAsset2& w) {
        auto& g = *w.sGrid1();
        EXPECT_EQ(g.Cell(1, w.column("description")), "IRA");
        EXPECT_EQ(g.Cell(2, w.column("owner")), "Spouse");
        EXPECT_EQ(g.Cell(2, w.column("taxtype")), "Tax-Free");
        EXPECT_EQ(w.TabPanel3()->tabText(0), "Ada");
        g.setCellValue(1, w.column("value"), Variant(150000.0));
        g.ClearSelections();
        // The new row comes in as row 1 and moves the IRA to row 2, so the lines below fill in the
        // new row.
        w.cmdAddRow_Action();
        g.setCell(1, w.column("description"), "Brokerage");
        g.setCellValue(1, w.column("value"), Variant(25000.0));
        g.choosePopupOption(1, w.column("owner"), 1); // joint
        w.cmdEnter_Action();
        EXPECT_FALSE(w.isVisible());
    });
    // The rows are stored in grid order, so the row added last has the lowest ID. Its tax type was
    // never chosen: 1, taxable, is what a new row starts with.
    EXPECT_EQ(stored(), QStringList({ "Brokerage 25000 2 1", "IRA 150000 0 0", "Roth 40000 1 2" }));
    ASSERT_EQ(qv::gInvestments.size(), 3u);
    EXPECT_TRUE(window->ContentsChanged());
    // The joint Brokerage row counts under index 0, the first person's totals.
    EXPECT_EQ(qv::QVRec->Taxable[0]->GetColumn("BalanceStart").toDouble(), 25000.0);
    EXPECT_EQ(qv::QVRec->TaxDeferredQ[0]->GetColumn("BalanceStart").toDouble(), 150000.0);
    // The client record holds the same total in a column of its own, which has to follow QVRec.
    EXPECT_EQ(qv::gClient->GetColumn("TaxDeferredQ_BalanceStart").toDouble(), 150000.0);

    // The next opening shows the stored rows.
    useInvestments([](frmAsset2& w) {
        EXPECT_EQ(w.sGrid1()->Cell(1, w.column("description")), "Brokerage");
        EXPECT_EQ(w.sGrid1()->Cell(1, w.column("owner")), "Joint");
        w.cmdCancel_Action();
    });
}

// Ada in the already-retired mode (her retirement age her age): the mode
// holds her job income at 0, but her IRA's contribution, a percent of her pay,
// turned taxable in dollars is the $2,000 it is at the pay she had before the
// mode, never 0; the mode keeps her pay at 0 afterwards.
TEST_F(InvestmentsFromMainWindow, ATaxTypeChangedInTheRetiredModeConvertsAtThePayBeforeTheMode)
{
    ASSERT_TRUE(window->dispatchMenuCommand(QStringLiteral("menContribPercent")));
    // The retirement age has to equal the present age before SetAlreadyRetiredItems is called, as
    // that is what puts her in the mode.
    qv::gClient->SetColumn("RetAge", Variant(qv::gAge[0]));
    window->SetAlreadyRetiredItems();
    ASSERT_EQ(qv::QVRec->JobIncome[0], Currency());
    useInvestments([](frmAsset2& w) {
        auto& g = *w.sGrid1();
        const int contrib = w.column("contrib");
        // 48123 is her pay before the mode, so $2,000 shows as about 4.156 percent.
        EXPECT_NEAR(g.CellValue(1, contrib).toDouble(), 2000.0 / 48123 * 100, 1e-9);
        // Turns the percent back into dollars: 4.156 percent of 48123 is 2000, whereas the same
        // percent of the present pay of 0 would be 0.
        g.choosePopupOption(1, w.column("taxtype"), 0); // "Taxable"
        EXPECT_NEAR(g.CellValue(1, contrib).toDouble(), 2000.0, 1e-9);
        w.cmdCancel_Action();
    });
    // The earlier pay served the conversion only; the record, the client column and the
    // worksheet's box must all still hold 0.
    EXPECT_EQ(qv::QVRec->JobIncome[0], Currency());
    EXPECT_EQ(qv::gClient->GetColumn("JobIncome").toDouble(), 0.0);
    EXPECT_EQ(window->txtJobIncome()->mUserEnteredValue, "0");
}

TEST_F(InvestmentsFromMainWindow, CancelLeavesRecordsAggregateAndChangedFlag)
{
    const QStringList before = stored();
    const double balance = qv::QVRec->TaxDeferredQ[0]->GetColumn("BalanceStart").toDouble();
    useInvestments([](frmAsset2& w) {
        // One changed row and one added row, so that Cancel has both an update and an insert to
        // drop.
        w.sGrid1()->setCellValue(1, w.column("value"), Variant(1.0));
        w.cmdAddRow_Action();
        w.cmdCancel_Action();
    });
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(qv::QVRec->TaxDeferredQ[0]->GetColumn("BalanceStart").toDouble(), balance);
    EXPECT_FALSE(window->ContentsChanged());
}

TEST_F(InvestmentsFromMainWindow, PastedDeletedAndRetypedRowsSurviveReopeningTheFile)
{
    // The delete question is answered "Delete".
    utility::setModalRunner([](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        // Picks the button by its role, so the test does not depend on the button's wording.
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::AcceptRole)
                button->click();
    });
    useInvestments([](frmAsset2& w) {
        auto& g = *w.sGrid1();
        // The IRA's value and contribution pasted, the Roth deleted, the IRA made taxable.
        g.ClearSelections();
        // The one selected cell is where the paste starts; the tab in the text carries the second
        // amount into the contribution column to its right.
        g.setSelected(1, w.column("value"), true);
        QApplication::clipboard()->setText(QStringLiteral("$120,500\t$1,500"));
        ASSERT_TRUE(g.Paste());
        g.ClearSelections();
        g.setSelected(2, w.column("description"), true);
        w.cmdDeleteRow_Action();
        // Row 2 held the Roth. If it were still there, the stored list below would have two
        // entries.
        ASSERT_EQ(g.ListCount(), 2);
        g.choosePopupOption(1, w.column("taxtype"), 0);
        w.cmdEnter_Action();
    });
    EXPECT_EQ(stored(), QStringList({ "IRA 120500 0 1" }));

    // Saved, the file opened again shows the row and the worksheet its totals.
    ASSERT_TRUE(calc::plan::SavePlanData(*window));
    open("Couple.kx8");
    EXPECT_EQ(qv::QVRec->Taxable[0]->GetColumn("BalanceStart").toDouble(), 120500.0);
    // The Roth was the spouse's only tax-free investment, so index 1 drops from 40000 to 0 once it
    // is deleted.
    EXPECT_EQ(qv::QVRec->TaxFree[1]->GetColumn("BalanceStart").toDouble(), 0.0);
    useInvestments([](frmAsset2& w) {
        auto& g = *w.sGrid1();
        ASSERT_EQ(g.ListCount(), 2);
        EXPECT_EQ(g.Cell(1, w.column("description")), "IRA");
        EXPECT_EQ(g.Cell(1, w.column("value")), "$120,500");
        EXPECT_EQ(g.Cell(1, w.column("contrib")), "$1,500");
        EXPECT_EQ(g.Cell(1, w.column("taxtype")), "Taxable");
        w.cmdCancel_Action();
    });
}
