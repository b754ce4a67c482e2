#include "plan_window_fixture.h"
#include "projection_trace.h"

#include "calc/inputs/AlreadyRetired.h"
#include "calc/inputs/EntryModeSwitch.h"
#include "calc/inputs/FieldEntries.h"
#include "calc/plan/PlanSave.h"
#include "support/ScalingFakes.h"

#include <QMenu>

#include <algorithm>
#include <array>
#include <optional>

// The Settings menu's entry modes and distribution options on the real
// window: marks, the plan's Setting, slots, columns and investment rows, the
// fields, the focus, the projection and the changed flag, and what a save
// and a reopen give back.

namespace {

namespace qv = qvGlobalFunctions;
using calc::inputs::entryModeRow;
using calc::inputs::EntryPair;
using calc::inputs::personControl;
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

    // The couple with every contribution and match a percent of pay, the
    // investments' contributions too.
    static testing_support::ClientFilePlan percentCouple()
    {
        testing_support::ClientFilePlan p = plan_window::couple();
        const auto put = [](testing_support::Columns& row, const char* column, double value) {
            for (auto& [name, v] : row)
                if (qstrcmp(name, column) == 0)
                    v = plan_window::num(value);
        };
        for (auto& [name, v] : p.settings)
            if (QLatin1String(name).endsWith(QLatin1String("DP")))
                v = plan_window::text("PER");
        const char* const columns[]
            = { "TaxDeferredQ_Contrib", "TaxDeferredNQ_Contrib", "TaxDeferredQ_Match", "Taxable_Contrib", "TaxFree_Contrib" };
        const double client[] = { 5, 2, 3, 4, 6 };
        const double spouse[] = { 4, 1.5, 2, 3, 2.5 };
        for (std::size_t i = 0; i < std::size(columns); ++i) {
            put(p.client, columns[i], client[i]);
            put(p.spouse, columns[i], spouse[i]);
        }
        const double rowPercents[] = { 2, 1, 1.5, 0.5 };
        for (std::size_t i = 0; i < p.investments.size(); ++i)
            put(p.investments[i], "Contrib", rowPercents[i]);
        return p;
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

namespace {

// A plan as a unit switch leaves it: the pair's amounts (per amount, the
// client's then the spouse's record column and slot), the amounts its fields
// stand for, the investments' contributions and the projection.
struct SwitchedPlan
{
    std::vector<double> amounts;
    std::vector<double> shown;
    std::vector<double> rows;
    std::vector<double> cells;
};

} // namespace

// A unit switched while a person is in the already-retired mode (the
// retirement age typed as the age, "N/A" shown): what the mode keeps for the
// person converts at the pay the person had before the mode, and the mode
// keeps it at 0 meanwhile. Leaving the mode gives back the converted amounts:
// in the tab, in the investment rows and in the saved file, the figures by
// hand, and the plan is the one the same switch gives outside the mode. A
// person without pay before the mode gets the 0 the "No Job Income" box
// promised, and nobody else is asked about.
TEST_F(EntryModesTest, WhatTheRetiredModeKeepsFollowsTheSwitchAndComesBackConverted)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    // Typed into a field of the person's tab, then Tab.
    const auto type = [this](const QString& name, const QString& text) {
        window->tTabStrip()->setValue(name.endsWith(QLatin1Char('1')) ? 1 : 0);
        EntryField* f = field(name);
        f->setFocus();
        f->selectAll();
        typeText(f, text);
        window->leaveFields();
    };
    const QString retAge[] = { QStringLiteral("txtRetAge"), QStringLiteral("txtRetAge1") };
    const char* const ages[] = { "64", "60" }; // Ada's and Bo's today
    const char* const retirementAges[] = { "67", "66" }; // as the files hold them
    // The plan with no field being edited: each field shows its figure at rest.
    const auto seen = [this](EntryPair pair) {
        window->leaveFields();
        SwitchedPlan plan;
        for (std::size_t a = 0; a < entryModeRow(pair).amounts.size(); ++a) {
            for (int p : { 0, 1 }) {
                plan.amounts.push_back(column(pair, p, a));
                plan.amounts.push_back(slot(pair, p, a));
                const QString name = personField(entryModeRow(pair).amounts[a].field, p);
                plan.shown.push_back(calc::inputs::amountShown(
                    calc::inputs::fieldEntry(name), dual(name)->numericValue(), dual(name)->isDollars()));
            }
        }
        plan.rows = rows();
        plan.cells = projectionCells(*window);
        return plan;
    };
    struct Outcome
    {
        SwitchedPlan inMemory;
        SwitchedPlan reopened;
        QStringList asked;
    };
    // The plan opened afresh; the client's job income typed 0 when asked;
    // the persons given put in the mode; the switch, Yes to any box; the
    // persons out of the mode again; then saved and opened again.
    const auto run = [&](const testing_support::ClientFilePlan& base,
                         const char* item,
                         EntryPair pair,
                         std::array<bool, 2> retire,
                         bool clientWithoutPay) {
        Outcome out;
        writeFile("Run.kx8", base);
        open("Run.kx8");
        if (clientWithoutPay)
            type(QStringLiteral("txtJobIncome"), QStringLiteral("0"));
        for (int p : { 0, 1 })
            if (retire[static_cast<std::size_t>(p)])
                type(retAge[p], QLatin1String(ages[p]));
        for (int p : { 0, 1 })
            EXPECT_EQ(field(personControl(calc::inputs::retiredItems()[0].field, p))->isHidden(),
                retire[static_cast<std::size_t>(p)])
                << "person " << p << " in the mode";
        expectNothingShown();

        seams.presenter->setNextAnswer(platform::Answer::Yes);
        EXPECT_TRUE(choose(item));
        for (const auto& shown : seams.presenter->shown)
            out.asked << shown.title;
        seams.presenter->shown.clear();
        // Meanwhile the mode holds the person's amounts at 0, fields and plan.
        for (int p : { 0, 1 }) {
            if (!retire[static_cast<std::size_t>(p)])
                continue;
            for (std::size_t a = 0; a < entryModeRow(pair).amounts.size(); ++a) {
                EXPECT_EQ(column(pair, p, a), 0.0) << "person " << p;
                EXPECT_EQ(slot(pair, p, a), 0.0) << "person " << p;
                EXPECT_EQ(dual(personField(entryModeRow(pair).amounts[a].field, p))->mUserEnteredValue, "0");
            }
        }

        for (int p : { 0, 1 })
            if (retire[static_cast<std::size_t>(p)])
                type(retAge[p], QLatin1String(retirementAges[p]));
        expectNothingShown();
        out.inMemory = seen(pair);
        EXPECT_TRUE(calc::plan::SavePlanData(*window));
        open("Run.kx8");
        out.reopened = seen(pair);
        return out;
    };

    const testing_support::ClientFilePlan dollars = plan_window::couple();
    const testing_support::ClientFilePlan percents = percentCouple();
    const double pay[] = { kClientPay, kSpousePay };
    // The tax classes of the fixture's four holdings (qualified, the
    // spouse's non-qualified, taxable, joint tax-free) and whose pay each
    // converts with.
    const std::int64_t rowTaxTypes[] = { 0, 3, 1, 2 };
    const int rowOwners[] = { 0, 1, 0, 0 };
    const char* const who[] = { "the client", "the spouse", "both" };
    const std::array<bool, 2> retireWho[] = { { true, false }, { false, true }, { true, true } };
    for (const auto& row : calc::inputs::entryModeRows()) {
        for (const bool toDollars : { false, true }) {
            const testing_support::ClientFilePlan& base = toDollars ? percents : dollars;
            const char* item = toDollars ? row.dollarItem : row.percentItem;
            // The amounts the file holds, for the figures by hand.
            writeFile("Run.kx8", base);
            open("Run.kx8");
            std::vector<double> held;
            for (std::size_t a = 0; a < row.amounts.size(); ++a)
                for (int p : { 0, 1 })
                    held.push_back(slot(row.pair, p, a));
            const std::vector<double> heldRows = rows();
            // The same switch outside the mode, with and without the
            // client's pay: the same run whoever is put in the mode after.
            std::optional<Outcome> outsideRuns[2];
            for (std::size_t w = 0; w < std::size(who); ++w) {
                for (const bool withoutPay : { false, true }) {
                    if (withoutPay && !retireWho[w][0])
                        continue;
                    SCOPED_TRACE(std::string(item) + ", " + who[w] + " in the mode"
                        + (withoutPay ? ", the client without pay" : ""));
                    std::optional<Outcome>& outsideRun = outsideRuns[withoutPay ? 1 : 0];
                    if (!outsideRun)
                        outsideRun = run(base, item, row.pair, { false, false }, withoutPay);
                    const Outcome& outside = *outsideRun;
                    const Outcome inMode = run(base, item, row.pair, retireWho[w], withoutPay);

                    // The figures by hand, from the amounts the file holds.
                    const double pays[] = { withoutPay ? 0.0 : pay[0], pay[1] };
                    // The tab's taxable percentage is cut to hundredths, the rows' never.
                    const auto converted = [&](double old, double income, bool cut) {
                        if (!(income > 0))
                            return 0.0;
                        if (toDollars)
                            return old / 100 * income;
                        return cut ? std::floor(old / income * 10000 + 1e-7) / 100 : old / income * 100;
                    };
                    std::vector<double> amounts;
                    for (std::size_t a = 0; a < row.amounts.size(); ++a) {
                        for (int p : { 0, 1 }) {
                            const double expected
                                = converted(held[2 * a + std::size_t(p)], pays[p], row.cutToHundredths);
                            amounts.push_back(expected);
                            amounts.push_back(expected);
                        }
                    }
                    std::vector<double> rowsByHand = heldRows;
                    for (std::size_t i = 0; i < rowsByHand.size(); ++i) {
                        if (std::count(row.taxTypes.begin(), row.taxTypes.end(), rowTaxTypes[i]))
                            rowsByHand[i] = converted(rowsByHand[i], pays[rowOwners[i]], false);
                    }
                    // In the plan, and in the saved file (to the four places it keeps) for
                    // the persons in the mode, whose fields gave back the plan's amounts.
                    const auto expectByHand = [&](const SwitchedPlan& plan, bool saved) {
                        ASSERT_EQ(plan.amounts.size(), amounts.size());
                        for (std::size_t i = 0; i < amounts.size(); ++i) {
                            const std::size_t person = (i / 2) % 2;
                            if (!saved || retireWho[w][person]) {
                                EXPECT_NEAR(plan.amounts[i], amounts[i], saved ? 1e-4 : 1e-9) << "amount " << i;
                            }
                        }
                        ASSERT_EQ(plan.rows.size(), rowsByHand.size());
                        for (std::size_t i = 0; i < rowsByHand.size(); ++i)
                            EXPECT_NEAR(plan.rows[i], rowsByHand[i], 1e-4) << "holding " << i;
                    };
                    expectByHand(inMode.inMemory, false);
                    expectByHand(inMode.reopened, true);

                    // The plan the same switch gives outside the mode, cell for cell,
                    // its fields standing for its amounts; the file the same for the
                    // person who was not in the mode.
                    EXPECT_EQ(inMode.asked, outside.asked);
                    EXPECT_EQ(inMode.asked,
                        withoutPay ? QStringList { QStringLiteral("No Job Income") } : QStringList());
                    EXPECT_EQ(inMode.inMemory.shown, outside.inMemory.shown);
                    for (std::size_t i = 0; i < inMode.inMemory.shown.size(); ++i)
                        EXPECT_EQ(inMode.inMemory.shown[i], inMode.inMemory.amounts[2 * i + 1]) << "field " << i;
                    EXPECT_EQ(inMode.inMemory.amounts, outside.inMemory.amounts);
                    EXPECT_EQ(inMode.inMemory.rows, outside.inMemory.rows);
                    EXPECT_EQ(inMode.inMemory.cells, outside.inMemory.cells);
                    for (std::size_t i = 0; i < amounts.size(); ++i) {
                        if (!retireWho[w][(i / 2) % 2]) {
                            EXPECT_EQ(inMode.reopened.amounts[i], outside.reopened.amounts[i]) << "amount " << i;
                        }
                    }
                    EXPECT_EQ(inMode.reopened.rows, outside.reopened.rows);
                }
            }
        }
    }
    expectNothingShown();
}
