/*
 * Exercises the liabilities window from grid input to stored rows, plus the totals calculation
 * beneath it. Tests type, paste or tick cells, compare the formatted text and the two total boxes,
 * then press Enter or Cancel and look at the Liability table and qv::gLiabilities. Saving has to
 * keep the table and that list in step, and a refused save has to leave both as they were. Records
 * a test needs beforehand must be stored before the window is constructed, since its grid is
 * filled from them at that point.
 */
#include "editors_fixture.h"

#include "calc/plan/LiabilityTotals.h"
#include "ui/editors/frmLiabilities.h"

#include <QClipboard>
#include <QLabel>

using namespace editors_test;

namespace {

class LiabilitiesTest : public EditorTest
{
protected:
    // Returns the formatted text, such as "$1,875"; CellValue gives the unrounded number behind
    // it.
    static QString text(frmLiabilities& w, int row, const char* key)
    {
        return w.sGrid1()->Cell(row, w.column(QString::fromLatin1(key)));
    }
    // Puts the record both in the database and at the end of the in-memory list, so a test starts
    // with the two in agreement.
    static std::shared_ptr<Liability> stored(const char* description, double amount, double payment, bool useIt = true)
    {
        auto record = Liability::New();
        record->SetColumn("PlanID", qv::gPlan->GetColumn("ID"));
        record->Description(QString::fromLatin1(description));
        record->Amount(amount);
        record->Payment(payment);
        record->UseIt(useIt);
        // An ASSERT macro returns without a value and would not compile in this function, so a
        // failed save is reported and the helper carries on.
        EXPECT_TRUE(record->Save());
        qv::gLiabilities.push_back(record);
        return record;
    }
};

} // namespace

TEST(LiabilityTotals, EnabledRowsOnlyNegativeAmountsCount)
{
    // Worked out, 250000 - 200 = 249800 and 1875.2 - 10 = 1865.2; the disabled 99999 row adds
    // nothing.
    const auto totals = calc::plan::liabilityTotals(
        { { true, 250000, 1875.2 }, { false, 99999, 999 }, { true, -200, -10 }, { true, 0, 0 } });
    EXPECT_DOUBLE_EQ(totals.amount, 249800);
    EXPECT_DOUBLE_EQ(totals.payments, 1865.2);
    EXPECT_DOUBLE_EQ(calc::plan::liabilityTotals({}).amount, 0.0);
}

TEST_F(LiabilitiesTest, APlanWithoutLiabilitiesGetsTheTenDefaultRowsAndZeroTotals)
{
    frmLiabilities w;
    auto& g = *w.sGrid1();
    // Ten default rows plus the hidden row 0, which is why data rows count from 1.
    ASSERT_EQ(g.ListCount(), 11);
    EXPECT_TRUE(g.RowHidden(0));
    const QStringList expected { "Mortgage 1",
        "Mortgage 2",
        "Auto Loan 1",
        "Auto Loan 2",
        "Credit Card 1",
        "Credit Card 2",
        "Credit Card 3",
        "etc.",
        "",
        "" };
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(text(w, row, "description"), expected[row - 1]);
        EXPECT_EQ(text(w, row, "num"), QString::number(row));
        EXPECT_TRUE(g.CellCheck(row, w.column("useit")));
    }
    EXPECT_EQ(w.txtTotalLiability()->text(), "$0");
    EXPECT_EQ(w.txtTotalPayments()->text(), "$0");
    EXPECT_FALSE(w.ContentsChanged());
}

TEST_F(LiabilitiesTest, TypedValuesAndTicksDriveTheTotals)
{
    frmLiabilities w;
    auto& g = *w.sGrid1();
    struct Case
    {
        const char* key;
        const char* typed;
        const char* shown;
        double stored;
    };
    // Display rounds while the stored value keeps its precision: 1875.2 shows as $1,875 and 7.25
    // as 7.3%. Totals are therefore built from more exact numbers than the cells show.
    const Case cases[] = {
        { "amount", "250000", "$250,000", 250000 },
        { "payment", "1875.2", "$1,875", 1875.2 },
        { "apr", "7.25%", "7.3%", 7.25 },
    };
    for (const Case& c : cases) {
        typeInto(g, 1, w.column(c.key), QString::fromLatin1(c.typed));
        EXPECT_EQ(text(w, 1, c.key), c.shown);
        EXPECT_DOUBLE_EQ(g.CellValue(1, w.column(c.key)).toDouble(), c.stored);
    }
    typeInto(g, 2, w.column("amount"), "1,500");
    typeInto(g, 3, w.column("amount"), "-200");
    // 250000 + 1500 - 200 = 251300, so a negative amount reduces the total.
    EXPECT_EQ(w.txtTotalLiability()->text(), "$251,300");
    EXPECT_EQ(w.txtTotalPayments()->text(), "$1,875");
    // A tick lowers the totals and does not count as a change.
    w.setContentsChanged(false);
    g.setCellCheck(1, w.column("useit"), false);
    // Setting the check from code is followed by the action a click would raise. Its arguments are
    // column before row, each one higher than in setCellCheck, so row 1 becomes 2. Dropping row 1
    // leaves 1500 - 200 = 1300.
    g.onCellAction(g.gCell(w.column("useit") + 1, 2), w.column("useit") + 1, 2, 0, 0);
    EXPECT_EQ(w.txtTotalLiability()->text(), "$1,300");
    EXPECT_EQ(w.txtTotalPayments()->text(), "$0");
    EXPECT_FALSE(w.ContentsChanged());
    // A description edit recomputes them too (and marks the window changed).
    typeInto(g, 2, w.column("description"), "Boat");
    EXPECT_TRUE(w.ContentsChanged());
}

TEST_F(LiabilitiesTest, APastedBlockStoresNumbersAndUpdatesTheTotals)
{
    frmLiabilities w;
    auto& g = *w.sGrid1();
    g.ClearSelections();
    g.setSelected(1, w.column("amount"), true);
    // Tabs split the text over three neighbouring columns starting at the selected amount cell;
    // currency signs, the thousands comma and the percent sign must not reach the stored numbers.
    QApplication::clipboard()->setText("$1,250\t7.5%\t$300");
    ASSERT_TRUE(g.Paste());
    EXPECT_DOUBLE_EQ(g.CellValue(1, w.column("amount")).toDouble(), 1250.0);
    EXPECT_DOUBLE_EQ(g.CellValue(1, w.column("apr")).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(g.CellValue(1, w.column("payment")).toDouble(), 300.0);
    EXPECT_EQ(w.txtTotalLiability()->text(), "$1,250");
    EXPECT_EQ(w.txtTotalPayments()->text(), "$300");
    w.cmdEnter_Action();
    EXPECT_EQ(
        rows("SELECT Amount, APR, Payment FROM Liability ORDER BY ID").front(), QStringList({ "1250", "7.5", "300" }));
}

TEST_F(LiabilitiesTest, AddToPlanStoresTheRowsInOrderMarksChangedAndRunsNoProjection)
{
    stored("Car", 12000, 300);
    stored("Card", 2000, 50, false);
    frmLiabilities w;
    auto& g = *w.sGrid1();
    EXPECT_EQ(text(w, 1, "description"), "Car");
    EXPECT_EQ(w.txtTotalLiability()->text(), "$12,000");
    g.ClearSelections();
    // With nothing selected the new row lands at the top, so "House" becomes row 1 and "Car" moves
    // down.
    w.cmdAddRow_Action();
    g.setCell(1, w.column("description"), "House");
    // Still being typed.
    g.EditCell(1, w.column("amount"));
    g.cellEditor()->setText("250000");
    w.show();
    // Enter has to commit the open editor first, otherwise the 250000 would be missing from the
    // saved row.
    w.cmdEnter_Action();
    EXPECT_FALSE(w.isVisible());
    // Ordering by ID must reproduce the grid order, so the new top row gets the lowest ID. Its
    // empty payment is saved as 0.
    EXPECT_EQ(rows("SELECT Description, Amount, Payment, UseIt, PlanID FROM Liability ORDER BY ID"),
        (std::vector<QStringList> { { "House", "250000", "0", "1", "1" },
            { "Car", "12000", "300", "1", "1" },
            { "Card", "2000", "50", "0", "1" } }));
    ASSERT_EQ(qv::gLiabilities.size(), 3u);
    EXPECT_EQ(qv::gLiabilities[0]->Description(), "House");
    EXPECT_EQ(main.marked, 1);
    EXPECT_EQ(main.projections, 0);

    frmLiabilities again;
    EXPECT_EQ(text(again, 1, "description"), "House");
    // A fresh window reads the saved data back: 250000 + 12000, with the disabled "Card" left out.
    EXPECT_EQ(again.txtTotalLiability()->text(), "$262,000");
}

TEST_F(LiabilitiesTest, AFailedSaveKeepsTheEarlierLiabilitiesAndCancelChangesNothing)
{
    stored("Car", 12000, 300);
    // The trigger makes each later insert fail, so it has to come after stored(), whose own save
    // would be refused too.
    ASSERT_TRUE(conn().SQLExecute("CREATE TRIGGER refuse BEFORE INSERT ON Liability "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    const auto before = rows("SELECT * FROM Liability");
    const auto list = qv::gLiabilities;
    frmLiabilities w;
    typeInto(*w.sGrid1(), 1, w.column("amount"), "1");
    w.show();
    w.cmdEnter_Action();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(rows("SELECT * FROM Liability"), before);
    // The list holds shared pointers, so equality means the very same record objects in the same
    // order, not merely equal contents.
    EXPECT_EQ(qv::gLiabilities, list);
    EXPECT_EQ(main.marked, 0);
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_TRUE(seams.presenter->shown[0].text.contains("refused by the test"));

    w.cmdCancel_Action();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rows("SELECT * FROM Liability"), before);
}

TEST_F(LiabilitiesTest, RowsAreAddedAboveTheSelectionAndDeletedByRow)
{
    frmLiabilities w;
    auto& g = *w.sGrid1();
    g.ClearSelections();
    g.setSelected(4, 3, true);
    w.cmdAddRow_Action();
    EXPECT_EQ(text(w, 4, "description"), "");
    EXPECT_EQ(text(w, 5, "description"), "Auto Loan 2");
    EXPECT_EQ(text(w, 5, "num"), "5");
    EXPECT_EQ(text(w, 4, "payment"), "") << "a new row's payment stays empty";
    g.ClearSelections();
    // Three cells are selected but they lie in two rows, and the question counts rows. Row 4 is
    // the blank one added above, so the remaining rows close up and are renumbered.
    g.setSelected(2, 3, true);
    g.setSelected(2, 4, true);
    g.setSelected(4, 3, true);
    w.cmdDeleteRow_Action();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].startsWith("Do you really want to delete the 2 selected rows?"));
    EXPECT_EQ(text(w, 1, "description"), "Mortgage 1");
    EXPECT_EQ(text(w, 2, "description"), "Auto Loan 1");
    EXPECT_EQ(text(w, 3, "description"), "Auto Loan 2");
    EXPECT_EQ(text(w, 3, "num"), "3");
}

TEST_F(LiabilitiesTest, TheSummaryPanelAndTheZoomControlFollowTheTheme)
{
    frmLiabilities w;
    for (const auto& [name, caption] :
        { std::pair { "classic", QColor(Qt::white) }, std::pair { "metal", QColor(Qt::black) } }) {
        w.UpdateTheme(QString::fromLatin1(name));
        EXPECT_EQ(w.GridZoomControl1()->Label14()->palette().color(QPalette::WindowText), caption) << name;
    }
    w.resize(static_cast<int>(w.sgrid1BaseWidth), w.height());
    w.GridZoomControl1()->onZoomChange(1.875);
    EXPECT_NEAR(w.sGrid1()->Zoom(), 1.875, 1e-9);
    // Going back to 1.0 shows that the zoom is an absolute value and not a factor applied to the
    // current one.
    w.GridZoomControl1()->onZoomChange(1.0);
    EXPECT_NEAR(w.sGrid1()->Zoom(), 1.0, 1e-9);
}
