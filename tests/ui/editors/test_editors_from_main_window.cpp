/*
 * Drives three editor windows through the main window's own button handlers and checks each result
 * in the worksheet cells, the global lists and the database. Each use<> call names the handler and
 * hands over the steps to perform in the window it opens. A lambda must finish with
 * cmdEnter_Action or cmdCancel_Action, and the checks after it read what that choice left behind.
 */
#include "main_window_fixture.h"

// The expenses, infusions and liabilities windows opened by the main
// window's buttons on a couple's client file, as the user works in them.

namespace {

namespace qv = qvGlobalFunctions;
using EditorsFromMainWindow = EditorsFromMainWindowTest;

} // namespace

TEST_F(EditorsFromMainWindow, AnExpenseAddedToThePlanReachesTheWorksheet)
{
    const std::int64_t at70 = rowOfAge(70);
    EXPECT_EQ(window->cell(at70, QStringLiteral("expenses1")), 0.0);
    use<frmExpenses>(&frmWorksheet2011::cmdExpenses_Action, [this](frmExpenses& w) {
        EXPECT_EQ(w.sGrid1()->Cell(1, w.column("description")), "Long Term Care Claim");
        // With return2 at 0 the amount does not grow, so the three years can be compared with the
        // same 10,000.
        typeInto(w, 1, "value", "$10,000");
        typeInto(w, 1, "startage", "70");
        typeInto(w, 1, "return2", "0");
        // The duration is the last entry before cmdEnter_Action. The stored 3 at the end shows
        // that it was taken over.
        startTyping(w, 1, "duration", "3");
        w.cmdEnter_Action();
        EXPECT_FALSE(w.isVisible());
    });
    // Three years from age 70 cover 70, 71 and 72, and 73 must be zero again. expenseFV1 is
    // indexed by the age itself, the worksheet by rowOfAge.
    for (int age : { 70, 71, 72 }) {
        EXPECT_DOUBLE_EQ(qv::expenseFV1[static_cast<std::size_t>(age)], 10000.0) << age;
        EXPECT_DOUBLE_EQ(window->cell(rowOfAge(age), QStringLiteral("expenses1")), 10000.0) << age;
    }
    EXPECT_EQ(window->cell(rowOfAge(73), QStringLiteral("expenses1")), 0.0);
    EXPECT_TRUE(window->ContentsChanged());
    EXPECT_EQ(rows("SELECT Value, StartAge, Duration FROM Expense WHERE Value <> 0"),
        (std::vector<QStringList> { { "10000", "70", "3" } }));
}

TEST_F(EditorsFromMainWindow, CancelInTheExpensesAndInfusionsChangesNothing)
{
    const auto expenses = rows("SELECT * FROM Expense");
    const auto infusions = rows("SELECT * FROM Infusion");
    use<frmExpenses>(&frmWorksheet2011::cmdExpenses_Action, [this](frmExpenses& w) {
        typeInto(w, 1, "value", "500");
        w.cmdAddRow_Action();
        w.cmdCancel_Action();
    });
    use<frmInfusions>(&frmWorksheet2011::cmdCash_Action, [this](frmInfusions& w) {
        typeInto(w, 1, "value", "500");
        w.cmdCancel_Action();
    });
    EXPECT_EQ(rows("SELECT * FROM Expense"), expenses);
    EXPECT_EQ(rows("SELECT * FROM Infusion"), infusions);
    // Both windows had a row 1 to type in, yet the lists stay empty: rows on show enter the plan
    // through cmdEnter_Action.
    EXPECT_TRUE(qv::gExpenses.empty());
    EXPECT_TRUE(qv::gInfusions.empty());
    EXPECT_FALSE(window->ContentsChanged());
}

TEST_F(EditorsFromMainWindow, AnInfusionAddedToThePlanReachesTheWorksheet)
{
    use<frmInfusions>(&frmWorksheet2011::cmdCash_Action, [this](frmInfusions& w) {
        EXPECT_EQ(w.sGrid1()->Cell(1, w.column("description")), "Sale of Home");
        typeInto(w, 1, "value", "20,000");
        typeInto(w, 1, "startage", "70");
        typeInto(w, 1, "duration", "1");
        w.sGrid1()->choosePopupOption(1, w.column("taxtype"), 1); // tax-free
        w.cmdEnter_Action();
    });
    ASSERT_FALSE(qv::gInfusions.empty());
    EXPECT_EQ(qv::gInfusions[0]->GetColumn("Value").toDouble(), 20000.0);
    // The net amount is not worked out here. It must be positive, and the worksheet must show the
    // same figure.
    const double net = qv::infusionFV2[70];
    EXPECT_GT(net, 0.0);
    EXPECT_DOUBLE_EQ(window->cell(rowOfAge(70), QStringLiteral("infusions2")), net);
    EXPECT_EQ(window->cell(rowOfAge(71), QStringLiteral("infusions2")), 0.0);
    EXPECT_TRUE(window->ContentsChanged());
}

TEST_F(EditorsFromMainWindow, LiabilitiesAreStoredAndMarkThePlanChangedWithoutAProjection)
{
    // A projection would overwrite this cell.
    window->setCell(1, QStringLiteral("expenses1"), 4321.0);
    use<frmLiabilities>(&frmWorksheet2011::cmdLiabilities_Action, [this](frmLiabilities& w) {
        // ListCount includes row 0, so ten rows count as 11 and the first one is row 1.
        EXPECT_EQ(w.sGrid1()->ListCount(), 11) << "the ten default rows";
        typeInto(w, 1, "amount", "250000");
        startTyping(w, 1, "payment", "1875.2");
        w.cmdEnter_Action();
        EXPECT_FALSE(w.isVisible());
    });
    // The planted 4321 is still there, so no projection ran, although the plan is marked as
    // changed.
    EXPECT_EQ(window->cell(1, QStringLiteral("expenses1")), 4321.0);
    EXPECT_TRUE(window->ContentsChanged());
    ASSERT_EQ(qv::gLiabilities.size(), 10u);
    EXPECT_EQ(qv::gLiabilities[0]->Description(), "Mortgage 1");
    EXPECT_DOUBLE_EQ(qv::gLiabilities[0]->Payment(), 1875.2);
    const QString plan = qv::gPlan->GetColumn("ID").toString();
    EXPECT_EQ(rows("SELECT Description, Amount, Payment, PlanID FROM Liability ORDER BY ID LIMIT 1"),
        (std::vector<QStringList> { { "Mortgage 1", "250000", "1875.2", plan } }));

    // The next opening shows the stored rows.
    use<frmLiabilities>(&frmWorksheet2011::cmdLiabilities_Action, [](frmLiabilities& w) {
        EXPECT_EQ(w.sGrid1()->Cell(1, w.column("amount")), "$250,000");
        w.cmdCancel_Action();
    });
}
