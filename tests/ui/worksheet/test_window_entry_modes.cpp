#include "plan_window_fixture.h"
#include "projection_trace.h"

#include "calc/inputs/EntryModeSwitch.h"
#include "calc/plan/PlanSave.h"
#include "support/ScalingFakes.h"

#include <QMenu>

// The Settings menu's entry modes and distribution options on the real
// window: marks, the plan's Setting, slots, columns and investment rows, the
// fields, the focus, the projection and the changed flag, and what a save
// and a reopen give back.

namespace {

namespace qv = qvGlobalFunctions;
using calc::inputs::entryModeRow;
using calc::inputs::EntryPair;
using calc::inputs::personField;

constexpr double kClientPay = 48123;
constexpr double kSpousePay = 30000;

class EntryModesTest : public PlanWindowTest
{
protected:
    std::vector<std::pair<const char*, testing_support::ClientFilePlan>> clientFiles() const override
    {
        // 45 today and retired: only qualified money, drawn before 59 1/2.
        auto young = plan_window::single();
        young.investments.clear();
        young.client = { { "BirthYear", plan_window::whole(1981) },
            { "Birthmonth", plan_window::whole(3) },
            { "Birthday", plan_window::whole(1) },
            { "RetAge", plan_window::whole(45) },
            { "TaxDeferredQ_BalanceStart", plan_window::whole(400000) },
            { "TaxDeferredQ_Return", plan_window::num(5) },
            { "TaxDeferredQ_RetReturn", plan_window::num(5) } };
        young.plan.push_back({ "EndIllustrationAge", plan_window::whole(90) });
        return {
            { "Couple.kx8", plan_window::couple() }, { "Single.kx8", plan_window::single() }, { "Young.kx8", young }
        };
    }

    bool choose(const char* item)
    {
        projections.lines.clear();
        return window->dispatchMenuCommand(QLatin1String(item));
    }
    int projectionsRun() const { return projections.runs(); }

    static QString setting(const char* column) { return qv::gSettings()->GetColumn(QLatin1String(column)).toString(); }
    dualTextField* dual(const QString& name) const { return window->control<dualTextField>(name); }
    static double slot(EntryPair pair, int person, std::size_t amount = 0)
    {
        const auto& a = entryModeRow(pair).amounts[amount];
        if (!a.group)
            return qv::QVRec->Match[static_cast<std::size_t>(person)];
        return ((*qv::QVRec).*a.group)[static_cast<std::size_t>(person)]->GetColumn("Contrib").toDouble();
    }
    static double column(EntryPair pair, int person, std::size_t amount = 0)
    {
        return (person == 0 ? qv::gClient : qv::gSpouse)
            ->GetColumn(QLatin1String(entryModeRow(pair).amounts[amount].column))
            .toDouble();
    }
    static std::vector<double> rows()
    {
        std::vector<double> contribs;
        for (const auto& row : qv::gInvestments)
            contribs.push_back(row->GetColumn("Contrib").toDouble());
        return contribs;
    }
    // Whether the marks, the Setting and every field of the pair agree on dollars.
    void expectMode(EntryPair pair, bool dollars) const
    {
        const auto& row = entryModeRow(pair);
        EXPECT_EQ(checked(row.dollarItem), dollars) << row.dollarItem;
        EXPECT_EQ(checked(row.percentItem), !dollars) << row.percentItem;
        EXPECT_EQ(setting(row.settingColumn), dollars ? "DOL" : "PER");
        for (const auto& amount : row.amounts)
            for (int p : { 0, 1 })
                EXPECT_EQ(dual(personField(amount.field, p))->isDollars(), dollars) << amount.field << p;
    }

    ProjectionTrace projections;
};

} // namespace

TEST_F(EntryModesTest, EachPairSwitchesBothWaysAndConvertsOnlyItsOwnAmounts)
{
    const struct
    {
        EntryPair pair;
        double clientAmount; // as the fixture holds it, in dollars
        double spouseAmount;
        const char* clientPercent; // shown after the switch to percent
        std::vector<bool> rowsConverted; // the fixture's four holdings: Q, NQ, taxable, tax-free
    } cases[] = {
        { EntryPair::TaxDeferred, 3000, 1000, "6.23%", { true, true, false, false } },
        { EntryPair::Match, 1200, 900, "2.49%", { false, false, false, false } },
        { EntryPair::Taxable, 2600, 950, "5.4%", { false, false, true, false } },
        { EntryPair::TaxFree, 2500, 600, "5.2%", { false, false, false, true } },
    };
    const double rowPay[] = { kClientPay, kSpousePay, kClientPay, kClientPay }; // a joint holding: the client's
    for (const auto& c : cases) {
        const auto& row = entryModeRow(c.pair);
        SCOPED_TRACE(row.settingColumn);
        open("Couple.kx8");
        const std::vector<double> before = rows();

        EXPECT_TRUE(choose(row.percentItem));
        expectMode(c.pair, false);
        EXPECT_EQ(projectionsRun(), 1);
        EXPECT_TRUE(window->ContentsChanged());
        // Unrounded in the slot and the column; rounded only in the field.
        double clientPercent = c.clientAmount / kClientPay * 100;
        if (row.cutToHundredths)
            clientPercent = std::floor(clientPercent * 100) / 100;
        EXPECT_DOUBLE_EQ(slot(c.pair, 0), clientPercent);
        EXPECT_DOUBLE_EQ(column(c.pair, 0), clientPercent);
        EXPECT_NEAR(slot(c.pair, 1), c.spouseAmount / kSpousePay * 100, 0.01);
        EXPECT_EQ(dual(personField(row.amounts[0].field, 0))->text(), QLatin1String(c.clientPercent));
        for (std::size_t i = 0; i < before.size(); ++i) {
            const double expected = c.rowsConverted[i] ? before[i] / rowPay[i] * 100 : before[i];
            EXPECT_DOUBLE_EQ(rows()[i], expected) << "holding " << i;
        }

        // 6.25 % of 48,123 is $3,008 in the field, 3007.6875 in the plan.
        dual(personField(row.amounts[0].field, 0))->SetValue(QStringLiteral("6.25"));
        EXPECT_TRUE(choose(row.dollarItem));
        expectMode(c.pair, true);
        EXPECT_EQ(projectionsRun(), 1);
        EXPECT_DOUBLE_EQ(slot(c.pair, 0), 3007.6875);
        EXPECT_DOUBLE_EQ(column(c.pair, 0), 3007.6875);
        EXPECT_EQ(dual(personField(row.amounts[0].field, 0))->text(), "$3,008");
        EXPECT_EQ(dual(personField(row.amounts[0].field, 0))->mUserEnteredValue, "3008");

        // The item in force does nothing at all, and no projection runs.
        window->setContentsChanged(false);
        EXPECT_TRUE(choose(row.dollarItem));
        EXPECT_EQ(projectionsRun(), 0);
        EXPECT_FALSE(window->ContentsChanged());
        EXPECT_DOUBLE_EQ(slot(c.pair, 0), 3007.6875);
        expectNothingShown();
    }
}

TEST_F(EntryModesTest, TheFocusGoesToTheFieldOfThePageShown)
{
    const struct
    {
        const char* file;
        int tab;
        const char* focused; // nullptr: no field
    } cases[] = {
        { "Couple.kx8", 0, "txtTaxContrib" },
        { "Couple.kx8", 1, "txtTaxContrib1" },
        { "Couple.kx8", 2, nullptr },
        { "Couple.kx8", 3, nullptr },
        { "Single.kx8", 0, "txtTaxContrib" },
        { "Single.kx8", 1, nullptr }, // "Other Assumptions": the spouse's page is not shown
    };
    window->show();
    QApplication::setActiveWindow(window.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " tab " + std::to_string(c.tab));
        open(c.file);
        window->tTabStrip()->setValue(c.tab);
        window->txtRetIncome()->setFocus();
        choose(checked("menTaxDollar") ? "menTaxPercent" : "menTaxDollar");
        if (c.focused) {
            EXPECT_EQ(window->focusWidget(), field(QLatin1String(c.focused)));
        } else {
            EXPECT_EQ(dynamic_cast<EntryField*>(window->focusWidget()), nullptr);
        }
        // The goal left in its field projects first, then the switch does.
        EXPECT_EQ(projectionsRun(), 2);
    }
}

TEST_F(EntryModesTest, AnAmountTypedIntoAFocusedFieldIsConvertedInTheUnitItWasTypedIn)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    open("Couple.kx8");
    qv::QVRec->JobIncome[0] = Currency::fromWhole(50000);
    dualTextField* contrib = window->txtTaxDeferredContrib();
    contrib->setFocus();
    ASSERT_TRUE(contrib->isFocusedField());
    typeText(contrib, QStringLiteral("3000"));

    choose("menContribPercent");
    EXPECT_DOUBLE_EQ(slot(EntryPair::TaxDeferred, 0), 6);
    EXPECT_DOUBLE_EQ(column(EntryPair::TaxDeferred, 0), 6);
    EXPECT_EQ(contrib->mUserEnteredValue, "6.0");
    // The field of the page shown has the focus again: the next switch starts from it.
    ASSERT_TRUE(contrib->isFocusedField());
    choose("menContribDollar");
    EXPECT_DOUBLE_EQ(slot(EntryPair::TaxDeferred, 0), 3000);
    EXPECT_EQ(contrib->mUserEnteredValue, "3000");
}

// A qualified contribution switched to percent and back is the amount typed,
// in the plan, in the field and in the file, as in the investments.
TEST_F(EntryModesTest, DollarsToPercentAndBackKeepTheAmountAsTyped)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    const auto type = [this](EntryField* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        typeText(field, text);
        window->leaveFields();
    };
    const struct
    {
        const char *pay, *amount;
    } cases[] = { { "90000", "5000" }, { "30000", "1000" }, { "77777", "1234" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " of " + c.pay);
        open("Couple.kx8");
        type(window->txtJobIncome(), QLatin1String(c.pay));
        type(window->txtTaxDeferredContrib(), QLatin1String(c.amount));
        const std::vector<double> holdings = rows();
        choose("menContribPercent");
        choose("menContribDollar");
        EXPECT_EQ(window->txtTaxDeferredContrib()->mUserEnteredValue, QLatin1String(c.amount));
        EXPECT_NEAR(slot(EntryPair::TaxDeferred, 0), QString::fromLatin1(c.amount).toDouble(), 1e-9);
        EXPECT_EQ(rows(), holdings);
        ASSERT_TRUE(calc::plan::SavePlanData(*window));
        open("Couple.kx8");
        EXPECT_EQ(column(EntryPair::TaxDeferred, 0), QString::fromLatin1(c.amount).toDouble());
    }
    expectNothingShown();
}

TEST_F(EntryModesTest, WithoutPayTheSwitchAsksFirstAndNoLeavesEverything)
{
    open("Couple.kx8");
    qv::QVRec->JobIncome[0] = Currency();
    const std::vector<double> before = rows();

    seams.presenter->setNextAnswer(platform::Answer::No);
    EXPECT_TRUE(choose("menTaxPercent"));
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "No Job Income");
    seams.presenter->shown.clear();
    expectMode(EntryPair::Taxable, true);
    EXPECT_DOUBLE_EQ(slot(EntryPair::Taxable, 0), 2600);
    EXPECT_EQ(window->txtTaxContrib()->mUserEnteredValue, "2600");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(projectionsRun(), 0);
    EXPECT_FALSE(window->ContentsChanged());

    seams.presenter->setNextAnswer(platform::Answer::Yes);
    EXPECT_TRUE(choose("menTaxPercent"));
    seams.presenter->shown.clear();
    expectMode(EntryPair::Taxable, false);
    EXPECT_DOUBLE_EQ(slot(EntryPair::Taxable, 0), 0);
    EXPECT_DOUBLE_EQ(slot(EntryPair::Taxable, 1), std::floor(950 / kSpousePay * 10000) / 100);
    EXPECT_EQ(rows()[2], 0.0);
    EXPECT_EQ(projectionsRun(), 1);
    EXPECT_TRUE(window->ContentsChanged());
}

TEST_F(EntryModesTest, TheDistributionOptionsKeepMarkAndSettingInStepAndProjectAtOnce)
{
    open("Couple.kx8");
    const char* const early[] = { "menDisableEarlyDist", "menEnableEarlyDist", "menEnableEarlyDistNoPenalty" };
    const struct
    {
        const char* item;
        std::int64_t stored;
        int projections;
    } cases[] = {
        { "menDisableEarlyDist", 1, 1 },
        { "menDisableEarlyDist", 1, 0 }, // in force: nothing happens
        { "menEnableEarlyDistNoPenalty", 2, 1 },
        { "menDisableEarlyDist", 1, 1 },
        { "menEnableEarlyDist", 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        window->setContentsChanged(false);
        EXPECT_TRUE(choose(c.item));
        for (const char* item : early)
            EXPECT_EQ(checked(item), QLatin1String(item) == QLatin1String(c.item)) << item;
        EXPECT_EQ(qv::gSettings()->GetColumn("DisableEarlyDist").toInt64(), c.stored);
        EXPECT_EQ(projectionsRun(), c.projections);
        EXPECT_EQ(window->ContentsChanged(), c.projections > 0);
    }
    for (bool on : { false, true }) {
        EXPECT_TRUE(choose("menEnableRMDs"));
        EXPECT_EQ(checked("menEnableRMDs"), on);
        EXPECT_EQ(qv::gSettings()->GetColumn("EnableRMDs").toBool(), on);
        EXPECT_EQ(projectionsRun(), 1);
    }
}

TEST_F(EntryModesTest, TheOptionsShowInTheProjection)
{
    const auto total = [this](const char* key) {
        double sum = 0;
        for (std::int64_t r = 1; r <= window->sVal.lastRow(); ++r)
            sum += window->cell(r, QLatin1String(key));
        return sum;
    };
    // The largest fall of the qualified balance from one year to the next before 59.
    const auto earlyDraw = [this] {
        double largest = 0;
        for (std::int64_t r = 2; r <= window->sVal.lastRow() && window->cell(r, QStringLiteral("age0")) < 59; ++r)
            largest = std::max(
                largest, window->cell(r - 1, QStringLiteral("tdBalQ2")) - window->cell(r, QStringLiteral("tdBalQ2")));
        return largest;
    };
    open("Young.kx8");
    choose("menEnableEarlyDist");
    EXPECT_GT(earlyDraw(), 0);
    EXPECT_GT(total("penalty"), 0);
    choose("menDisableEarlyDist");
    EXPECT_EQ(earlyDraw(), 0);
    EXPECT_EQ(total("penalty"), 0);
    choose("menEnableEarlyDistNoPenalty");
    EXPECT_GT(earlyDraw(), 0);
    EXPECT_EQ(total("penalty"), 0);

    open("Couple.kx8");
    ASSERT_TRUE(checked("menEnableRMDs"));
    EXPECT_GT(total("rmd0"), 0);
    choose("menEnableRMDs");
    EXPECT_EQ(total("rmd0"), 0);
    EXPECT_EQ(total("rmd1"), 0);
}

TEST_F(EntryModesTest, ASavedAndReopenedPlanKeepsTheModesAndTheAmounts)
{
    const auto enteredValues = [this] {
        std::vector<double> values;
        for (const auto& row : calc::inputs::entryModeRows())
            for (const auto& amount : row.amounts)
                for (int p : { 0, 1 })
                    values.push_back(dual(personField(amount.field, p))->numericValue());
        return values;
    };
    open("Couple.kx8");
    choose("menMatchPercent");
    choose("menContribPercent");
    const std::vector<double> entered = enteredValues();
    ASSERT_TRUE(window->ContentsChanged());
    ASSERT_TRUE(calc::plan::SavePlanData(*window));

    open("Couple.kx8");
    expectMode(EntryPair::Match, false);
    expectMode(EntryPair::TaxDeferred, false);
    expectMode(EntryPair::Taxable, true);
    expectMode(EntryPair::TaxFree, true);
    EXPECT_EQ(enteredValues(), entered);
    EXPECT_EQ(window->txtMatch()->text(), "2.49%");

    // The options, and a projection that comes back the same.
    choose("menDisableEarlyDist");
    choose("menEnableRMDs");
    const calc::ProjectionTable projected = window->sVal;
    ASSERT_TRUE(calc::plan::SavePlanData(*window));
    open("Couple.kx8");
    EXPECT_TRUE(checked("menDisableEarlyDist"));
    EXPECT_FALSE(checked("menEnableRMDs"));
    ASSERT_EQ(window->sVal.lastRow(), projected.lastRow());
    ASSERT_EQ(window->sVal.lastColumn(), projected.lastColumn());
    for (std::int64_t r = 0; r <= projected.lastRow(); ++r)
        for (std::int64_t k = 0; k <= projected.lastColumn(); ++k)
            ASSERT_EQ(window->sVal.value(r, k), projected.value(r, k)) << "row " << r << " column " << k;
    expectNothingShown();
}

TEST_F(EntryModesTest, TheMenusCheckMarksFollowThePlanWhateverTheActionFlipped)
{
    open("Couple.kx8");
    window->show();
    QApplication::setActiveWindow(window.get());
    // No field holds the focus: its own projection is not counted below.
    window->takeFocusOffControls();
    const auto action = [this](const char* name) {
        QAction* found = window->menuBar()->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    // Chosen from its menu as the user does: the menu is shown first.
    const auto chooseFromMenu = [&](const char* name) {
        projections.lines.clear();
        auto* menu = qobject_cast<QMenu*>(action(name)->parent());
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        action(name)->trigger();
    };
    // The item in force: the action unchecks itself, the command changes
    // nothing and the mark comes back.
    chooseFromMenu("menContribDollar");
    EXPECT_TRUE(action("menContribDollar")->isChecked());
    EXPECT_TRUE(checked("menContribDollar"));
    EXPECT_EQ(projectionsRun(), 0);

    chooseFromMenu("menContribPercent");
    EXPECT_TRUE(action("menContribPercent")->isChecked());
    EXPECT_FALSE(action("menContribDollar")->isChecked());
    expectMode(EntryPair::TaxDeferred, false);
    EXPECT_EQ(projectionsRun(), 1);

    chooseFromMenu("menEnableRMDs");
    EXPECT_FALSE(action("menEnableRMDs")->isChecked());
    EXPECT_FALSE(checked("menEnableRMDs"));
    chooseFromMenu("menEnableEarlyDist"); // in force
    EXPECT_TRUE(action("menEnableEarlyDist")->isChecked());
    EXPECT_EQ(projectionsRun(), 0);
    expectNothingShown();
}
