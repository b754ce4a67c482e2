/*
 * Opens three of the tools through their menu commands over a main window with a couple's file,
 * and checks the figures they show and that the plan stays unchanged. The fixture fills a table of
 * window openers, and its use() helper builds the commands from that table and replaces the modal
 * loop with a callback that acts as the user. The callback runs inside the command, so its
 * expectations are checked before the command returns. The last test skips the menu and looks at
 * one tool's controls directly.
 */
#include "app/AppCommands.h"
#include "ui/tools/frmToolGoalSavings.h"
#include "ui/tools/frmToolLifeNeeds.h"
#include "ui/tools/frmToolPaycheckTaxSavings.h"

#include "tool_window_fixture.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/fields/dolTextField.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/worksheet/plan_window_fixture.h"

#include <QLabel>
#include <QPushButton>

using tool_window::enter;

// The tools as the Tools menu opens them over the main window showing a couple's file.
class ToolsFromMainWindowTest : public PlanWindowTest
{
protected:
    void SetUp() override
    {
        PlanWindowTest::SetUp();
        open("Couple.kx8");
        windows.frmToolGoalSavings = &frmToolGoalSavings::showModalFromMenu;
        windows.frmToolLifeNeeds = &frmToolLifeNeeds::showModalFromMenu;
        windows.frmToolPaycheckTaxSavings = &frmToolPaycheckTaxSavings::showModalFromMenu;
    }
    void TearDown() override
    {
        // Closed tools are destroyed here, while the main window's fixture is still up. This also
        // covers a test that opened a tool without use().
        utility::setModalRunner(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlanWindowTest::TearDown();
    }

    // Runs the menu command; the user acts in the tool it shows.
    template <class Tool> void use(bool (AppCommands::*command)(), const std::function<void(Tool&)>& user)
    {
        AppCommands commands(windows);
        bool shown = false;
        // Called in place of the dialog's own loop. Its captures are locals of this function, so
        // the runner is removed again right after the command.
        utility::setModalRunner([&](QDialog& d) {
            shown = true;
            auto* tool = dynamic_cast<Tool*>(&d);
            ASSERT_NE(tool, nullptr);
            d.show();
            user(*tool);
        });
        // Non-fatal, so the runner is reset and the tool deleted even when the command reports
        // failure.
        EXPECT_TRUE((commands.*command)());
        utility::setModalRunner(nullptr);
        EXPECT_TRUE(shown);
        // No event loop runs in the test, so the pending deletion is carried out by hand;
        // openInstance() is expected to be null afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    AppCommands::Windows windows;
};

TEST_F(ToolsFromMainWindowTest, GoalSavingsOpensRecalculatesAndCloses)
{
    use<frmToolGoalSavings>(&AppCommands::_mnuToolGoalSavings_Action, [](frmToolGoalSavings& w) {
        EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("$14.82 Weekly"));
        enter(w.txtAnnualReturnPercentage(), QStringLiteral("0"), w.txtNumYears());
        // Without growth the savings must cover the whole goal, so the weekly amount rises; 19.23
        // over 52 weeks is about $1,000 a year.
        EXPECT_EQ(w.txtSavingsAmount()->text(), QStringLiteral("$19.23 Weekly"));
        w.cmdOK()->click();
    });
    EXPECT_EQ(frmToolGoalSavings::openInstance(), nullptr);
    EXPECT_FALSE(window->ContentsChanged());
}

TEST_F(ToolsFromMainWindowTest, PaycheckOpensFromThePlanAndKeepsDollarsAndPercentInStep)
{
    use<frmToolPaycheckTaxSavings>(&AppCommands::_mnuToolPaycheckTaxSavings_Action, [](frmToolPaycheckTaxSavings& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Paycheck Tax Savings"));
        EXPECT_EQ(w.txtIncome()->text(), QStringLiteral("$48,123"));
        EXPECT_EQ(w.txtAnnualContribution()->text(), QStringLiteral("$3,000"));
        // 3,000 / 48,123 is 6.23%, shown with one decimal.
        EXPECT_EQ(w.txtAnnualContributionPercentage()->text(), QStringLiteral("6.2%"));
        EXPECT_EQ(w.txtFederalTaxBracket()->text(), QStringLiteral("22.0%"));
        EXPECT_EQ(w.txtStateTaxRate()->text(), QStringLiteral("5.0%"));
        // The first item ends in a tab and counts as weekly.
        EXPECT_EQ(w.comboPaycheckFreq()->currentText(), QStringLiteral("Weekly\t"));
        EXPECT_EQ(w.txtPerPaycheckContribution()->text(), QStringLiteral("$57.69"));
        // Both brackets count: 22% + 5% = 27% of 3,000 is 810, and 810 / 52 gives the 15.58 per
        // paycheck.
        EXPECT_EQ(w.txtAnnualTaxSavings()->text(), QStringLiteral("$810.00"));
        EXPECT_EQ(w.txtPerPaycheckTaxSavings()->text(), QStringLiteral("$15.58"));

        enter(w.txtAnnualContribution(), QStringLiteral("6000"), w.txtFederalTaxBracket());
        w.comboPaycheckFreq()->setCurrentIndex(1); // a change recalculates at once
        // The second frequency has 26 paychecks: 6,000 / 26 = 230.77, and the saving of 1,620 / 26
        // = 62.31.
        EXPECT_EQ(w.txtPerPaycheckContribution()->text(), QStringLiteral("$230.77"));
        EXPECT_EQ(w.txtAnnualTaxSavings()->text(), QStringLiteral("$1,620.00"));
        EXPECT_EQ(w.txtPerPaycheckTaxSavings()->text(), QStringLiteral("$62.31"));
        enter(w.txtIncome(), QStringLiteral("60000"), w.txtFederalTaxBracket());
        // A new income keeps the dollars and moves the percentage: 6,000 / 60,000 is 10%, so the
        // tax saving does not change.
        EXPECT_EQ(w.txtAnnualContributionPercentage()->text(), QStringLiteral("10.0%"));
        EXPECT_EQ(w.txtAnnualTaxSavings()->text(), QStringLiteral("$1,620.00"));
        enter(w.txtAnnualContributionPercentage(), QStringLiteral("5"), w.txtFederalTaxBracket());
        // The other direction: a new percentage keeps the income and moves the dollars, 5% of
        // 60,000 = 3,000, or 115.38 over 26 paychecks.
        EXPECT_EQ(w.txtAnnualContribution()->text(), QStringLiteral("$3,000"));
        EXPECT_EQ(w.txtPerPaycheckContribution()->text(), QStringLiteral("$115.38"));
        // An income of 0 leaves the percentage as it was.
        enter(w.txtIncome(), QStringLiteral("0"), w.txtFederalTaxBracket());
        EXPECT_EQ(w.txtAnnualContributionPercentage()->text(), QStringLiteral("5.0%"));
        // The dollars survive as well, and 27% of 3,000 is 810 again.
        EXPECT_EQ(w.txtAnnualTaxSavings()->text(), QStringLiteral("$810.00"));
        w.cmdOK()->click();
    });
    EXPECT_EQ(frmToolPaycheckTaxSavings::openInstance(), nullptr);
    EXPECT_FALSE(window->ContentsChanged());
    expectNothingShown();
}

TEST_F(ToolsFromMainWindowTest, PaycheckControlsByNameAndIndex)
{
    frmToolPaycheckTaxSavings& w = frmToolPaycheckTaxSavings::instance();
    w.show();
    // One name can stand for several controls: Label4 without an index is a caption, while Label4
    // with index 0 is a percent sign.
    const struct
    {
        const char* name;
        std::int64_t index;
        const char* text;
    } lookups[] = {
        { "Label4", ui::layout::NoIndex, "State/Local Tax Bracket" },
        { "Label4", 0, "%" },
        { "Label1", 1, "%" },
        { "Label7", ui::layout::NoIndex, "%" },
    };
    for (const auto& l : lookups)
        EXPECT_EQ(w.control<QLabel>(QLatin1String(l.name), l.index)->text(), QString::fromLatin1(l.text)) << l.name;
    EXPECT_FALSE(w.Label4(0)->isVisible());
    EXPECT_FALSE(w.Label1(1)->isVisible());
    EXPECT_TRUE(w.control<QLabel>(QStringLiteral("Label4"))->isVisible());
    // Indexes need not start at 0: Label1 has an entry 1 but none at 0, and asking for it throws
    // instead of returning null.
    EXPECT_THROW(w.Label1(0), KeyNotFoundException);
    // This label is placed completely outside the window's area.
    EXPECT_FALSE(w.Label3()->geometry().intersects(w.rect()));
    // Tab moves through the inputs in their order; the results take no Tab.
    QList<QWidget*> order;
    // Qt's focus chain is circular, so with fewer than six matching inputs the walk would come
    // round and list some twice, failing the comparison. The filter passes over labels, disabled
    // controls and anything outside the assumptions box.
    for (QWidget* at = w.txtIncome(); order.size() < 6; at = at->nextInFocusChain())
        if (at->focusPolicy() & Qt::TabFocus && at->isEnabled() && at->parentWidget() == w.gbAssumptions())
            order << at;
    const QList<QWidget*> expected { w.txtIncome(),
        w.txtAnnualContribution(),
        w.txtAnnualContributionPercentage(),
        w.comboPaycheckFreq(),
        w.txtFederalTaxBracket(),
        w.txtStateTaxRate() };
    EXPECT_EQ(order, expected);
    w.close();
}
