/*
 * Drives the savings-goal window through its widgets and checks the amount it reports. Tests take
 * the window from shown(), make entries with enter(), which names the field, its new value and the
 * control the focus moves to, and read the result back. Moving the focus is what makes the window
 * take an entry. Refusals are collected by the seam guard's presenter, where the tests count them.
 */
#include "ui/tools/frmToolGoalSavings.h"

#include "tool_window_fixture.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/fields/dolTextField.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/utility/ModalRunner.h"

#include <QLabel>
#include <QPushButton>

using tool_window::enter;

// Each test starts and ends without an open tool window, so entries made in one test cannot become
// the starting values of the next.
class GoalSavingsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { worksheet::installFontSubstitutions(); }
    void TearDown() override
    {
        // Asks for an open window without creating one, as instance() would when there is none.
        if (auto* open = frmToolGoalSavings::openInstance())
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmToolGoalSavings& shown()
    {
        frmToolGoalSavings& w = frmToolGoalSavings::instance();
        w.show();
        return w;
    }
    // `presenter->shown` grows by one entry per refusal and is not cleared here, so the counts add
    // up within a test.
    testing_support::SeamGuard seams;
};

TEST_F(GoalSavingsWindowTest, OpensOnTheDefaultsAndItsResult)
{
    frmToolGoalSavings& w = shown();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Saving for a Future Goal"));
    EXPECT_EQ(w.txtGoal()->text(), QStringLiteral("$10,000"));
    EXPECT_EQ(w.txtAnnualReturnPercentage()->text(), QStringLiteral("5.0%"));
    EXPECT_EQ(w.txtNumYears()->text(), QStringLiteral("10"));
    EXPECT_EQ(w.comboSavingsFreq()->currentText(), QStringLiteral("Weekly"));
    EXPECT_EQ(w.comboTiming()->currentText(), QStringLiteral("Beginning of Period"));
    // 5 % / 52 is 0.09615 % a week. Over 520 weeks, payments at each week's start grow to about
    // 674.9 times one payment, and 10,000 / 674.9 = 14.82.
    EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("$14.82 Weekly"));
    EXPECT_EQ(w.cmdOK()->height(), 22);
    EXPECT_TRUE(w.cmdOK()->isDefault());
    EXPECT_FALSE(w.Label7()->isVisible());
    EXPECT_EQ(w.gbAssumptions()->BoxColour, QColor(0, 128, 0));
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(w.size(), QSize(441, 524));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
}

TEST_F(GoalSavingsWindowTest, TheResultFollowsAnInputWhenTheFocusLeavesIt)
{
    frmToolGoalSavings& w = shown();
    // Choosing a row changes nothing until the focus leaves the box.
    w.comboTiming()->setCurrentIndex(1);
    EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("$14.82 Weekly"));
    tool_window::focus(w.comboTiming());
    tool_window::focus(w.txtNumYears());
    // Paid at the end, each amount earns one week less, so it must be larger by the factor
    // 1.00096: 14.817 becomes 14.831.
    EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("$14.83 Weekly"));

    enter(w.comboSavingsFreq(), QStringLiteral("Annually"), w.txtNumYears());
    // Ten payments at each year's end grow to (1.05^10 − 1) / 0.05 = 12.5779 times one payment;
    // 10,000 / 12.5779 = 795.05.
    EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("$795.05 Annually"));
    enter(w.txtNumYears(), QStringLiteral("7.9"), w.txtGoal());
    // The fraction is dropped, not rounded: 7.9 counts as 7 years, and 10,000 / 8.1420 = 1,228.20.
    EXPECT_EQ(w.tmpYears, 7);
    EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("$1,228.20 Annually"));
    enter(w.txtNumYears(), QStringLiteral("0"), w.txtGoal());
    EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("Enter at least 1 year to save"));
    enter(w.txtNumYears(), QStringLiteral("1"), w.txtGoal());
    // At 0 % the growth formula ((1 + r)^n − 1) / r becomes 0 / 0, so this case cannot come from
    // it. A single yearly payment is then the whole goal.
    enter(w.txtAnnualReturnPercentage(), QStringLiteral("0"), w.txtGoal());
    enter(w.txtGoal(), QStringLiteral("1000000"), w.txtNumYears());
    EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("$1,000,000.00 Annually"));
    enter(w.comboSavingsFreq(), QStringLiteral("Daily"), w.txtNumYears());
    EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("$1,000,000.00 Daily"));
}

TEST_F(GoalSavingsWindowTest, TypingLimitsBindTypingOnly)
{
    frmToolGoalSavings& w = shown();
    // Surplus digits are dropped from the end and the entry is not refused: four of six stay here,
    // ten of twelve below.
    enter(w.txtNumYears(), QStringLiteral("123456"), w.txtGoal());
    EXPECT_EQ(w.txtNumYears()->text(), QStringLiteral("1234"));
    enter(w.txtGoal(), QStringLiteral("123456789012"), w.txtNumYears());
    EXPECT_EQ(w.txtGoal()->mUserEnteredValue, QStringLiteral("1234567890"));
}

TEST_F(GoalSavingsWindowTest, OkAndTheCloseBoxDiscardTheWindow)
{
    for (const bool byOk : { true, false }) {
        bool ran = false;
        utility::setModalRunner([&](QDialog& d) {
            ran = true;
            // A reference cast throws on a dialog of another type, so the steps below cannot run
            // on the wrong window.
            auto& w = dynamic_cast<frmToolGoalSavings&>(d);
            d.show();
            // Leaves a value other than the default behind. The last check of the test then tells
            // a new window, showing 10, from the old one living on with 3.
            enter(w.txtNumYears(), QStringLiteral("3"), w.txtGoal());
            if (byOk)
                pressKey(w.txtNumYears(), Qt::Key_Return); // the default button
            else
                w.close();
            EXPECT_FALSE(d.isVisible());
        });
        frmToolGoalSavings::showModalFromMenu();
        utility::setModalRunner(nullptr);
        EXPECT_TRUE(ran);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmToolGoalSavings::openInstance(), nullptr);
    }
    EXPECT_EQ(shown().txtNumYears()->text(), QStringLiteral("10"));
}

TEST_F(GoalSavingsWindowTest, AReturnThatLosesAPeriodsSavingsIsRefusedAndTheResultKept)
{
    frmToolGoalSavings& w = shown();
    enter(w.comboSavingsFreq(), QStringLiteral("Annually"), w.txtNumYears());
    const QString before = w.txtSavingsAmount()->text();
    // -100 % a year at the start of each year divided by zero ("INF Annually").
    enter(w.txtAnnualReturnPercentage(), QStringLiteral("-100"), w.txtGoal());
    // With yearly periods, −100 % makes 1 + r zero: what is paid in at a year's start is gone at
    // its end, and no amount reaches the goal. ASSERT is needed because the next line reads
    // element 0.
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].text, frmToolGoalSavings::ReturnRefusedText);
    EXPECT_EQ(w.txtAnnualReturnPercentage()->mUserEnteredValue, QStringLiteral("5"));
    EXPECT_EQ(w.tmpReturn, 5);
    EXPECT_EQ(w.txtSavingsAmount()->text(), before);

    // -200 % at the end of each year divided by zero the other way ("-INF Annually").
    enter(w.comboTiming(), QStringLiteral("End of Period"), w.txtGoal());
    // Here 1 + r is −1, and over ten years (−1)^10 − 1 = 0, so the payments cancel out.
    enter(w.txtAnnualReturnPercentage(), QStringLiteral("-200"), w.txtGoal());
    EXPECT_EQ(seams.presenter->shown.size(), 2u);
    EXPECT_EQ(w.tmpReturn, 5);
    // The refusal undoes the return only. The timing chosen before it stands, hence the
    // end-of-period amount.
    EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("$795.05 Annually"));

    // Weekly, -150 % a year is under 3 % a week: it is worked out. A change
    // to yearly periods would lose all, and the frequency stays weekly.
    enter(w.comboSavingsFreq(), QStringLiteral("Weekly"), w.txtGoal());
    enter(w.txtAnnualReturnPercentage(), QStringLiteral("-150"), w.txtGoal());
    EXPECT_EQ(seams.presenter->shown.size(), 2u);
    EXPECT_EQ(w.tmpReturn, -150);
    const QString weekly = w.txtSavingsAmount()->text();
    EXPECT_FALSE(weekly.contains(QStringLiteral("INF"))) << weekly.toStdString();
    // A change of frequency can be refused as well as a return: in one yearly period −150 % makes
    // 1 + r equal −0.5, so the box goes back to its earlier row.
    enter(w.comboSavingsFreq(), QStringLiteral("Annually"), w.txtGoal());
    EXPECT_EQ(seams.presenter->shown.size(), 3u);
    EXPECT_EQ(w.comboSavingsFreq()->currentText(), QStringLiteral("Weekly"));
    EXPECT_EQ(w.txtSavingsAmount()->text(), weekly);
}
