/*
 * Loads client files written by the test into the main window, then compares the fields, menu
 * marks, tabs and global plan objects with what the files hold. Each plan is built as lists of
 * column names and values, written under a file name and loaded by open(). The expected tables
 * restate the figures of couplePlan(), so a change in one needs the same change in the other. Some
 * tests open two files in the same window, because what the first leaves behind is part of what is
 * checked.
 */
#include "plan_window_fixture.h"

#include "data/qvGlobals.h"

// A client file loaded into the real main window: every field, check mark and
// entry mode shows the file's plan, and a second file shows nothing of the first.

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::ClientFilePlan;

// This and the next two helpers fix the stored type of a column value: a double here, then a
// 64-bit integer, then a text. A bare literal such as 61000 would be a plain int.
Variant n(double v)
{
    return Variant(v);
}
Variant i(std::int64_t v)
{
    return Variant(v);
}
Variant t(const char* v)
{
    return Variant(QString::fromLatin1(v));
}

// Today is 15 June 2026: the client (born 20 September 1961) is 64, the spouse
// (born 10 February 1966) 60. Every value differs from every other one.
ClientFilePlan couplePlan()
{
    ClientFilePlan p;
    p.plan = { { "RetGoal", i(61000) },
        { "Inflation", n(2.7) },
        { "EndIllustrationAge", i(96) },
        { "TaxesBefore_Federal", i(23) },
        { "TaxesBefore_StateLocal", n(6.5) },
        { "TaxesBefore_Effective", n(28.5) },
        { "TaxesAfter_Federal", i(14) },
        { "TaxesAfter_StateLocal", n(3.5) },
        { "TaxesAfter_Effective", n(17.4) } };
    // The DP columns choose between dollar and percent entry, and one column serves both people:
    // with MatchDP at DOL the matches read $4,100 and $1,900, while ContribDP at PER makes 6.5
    // read 6.5%.
    p.settings = { { "MatchDP", t("DOL") },
        { "ContribDP", t("PER") },
        { "TaxContribDP", t("DOL") },
        { "TaxFreeContribDP", t("PER") },
        { "EnableRMDs", Variant(true) },
        { "DisableEarlyDist", i(1) } };
    // The file stores a birth date, not an age. 2026 minus 1961 is 65, but on 15 June the
    // September birthday is still ahead, so txtAge must read 64. The spouse's February birthday
    // has passed, so 2026 minus 1966 gives the full 60.
    p.client = { { "FirstName", t("Ada") },
        { "ClientFullName", t(" Ada Marsh ") },
        { "BirthYear", i(1961) },
        { "Birthmonth", i(9) },
        { "Birthday", i(20) },
        { "RetAge", i(67) },
        { "JobIncome", i(83000) },
        { "RaisePercent", n(3.1) },
        { "TaxDeferredQ_BalanceStart", i(210000) },
        { "TaxDeferredQ_Contrib", n(6.5) },
        { "TaxDeferredQ_Match", i(4100) },
        { "TaxDeferredQ_Return", n(7.2) },
        { "TaxDeferredQ_RetReturn", n(5.1) },
        { "TaxDeferredNQ_BalanceStart", i(52000) },
        { "TaxDeferredNQ_Contrib", n(2.5) },
        { "TaxDeferredNQ_Return", n(6.3) },
        { "TaxDeferredNQ_RetReturn", n(4.4) },
        { "TaxDeferredNQ_MaxWithdraw", i(11) },
        { "TaxDeferredNQ_CostBasis", i(21000) },
        { "Taxable_BalanceStart", i(33000) },
        { "Taxable_Contrib", i(2600) },
        { "Taxable_Return", n(5.8) },
        { "Taxable_RetReturn", n(3.9) },
        { "TaxFree_BalanceStart", i(17000) },
        { "TaxFree_Contrib", i(4) },
        { "TaxFree_Return", n(7.7) },
        { "TaxFree_RetReturn", n(5.6) } };
    p.spouse = { { "FirstName", t("Bo") },
        { "ClientFullName", t("Bo Marsh") },
        { "BirthYear", i(1966) },
        { "Birthmonth", i(2) },
        { "Birthday", i(10) },
        { "RetAge", i(66) },
        { "JobIncome", i(47000) },
        { "RaisePercent", n(2.2) },
        { "TaxDeferredQ_BalanceStart", i(88000) },
        { "TaxDeferredQ_Contrib", n(5.5) },
        { "TaxDeferredQ_Match", i(1900) },
        { "TaxDeferredQ_Return", n(6.1) },
        { "TaxDeferredQ_RetReturn", n(4.2) },
        { "TaxDeferredNQ_BalanceStart", i(12000) },
        { "TaxDeferredNQ_Contrib", n(1.5) },
        { "TaxDeferredNQ_Return", n(5.3) },
        { "TaxDeferredNQ_RetReturn", n(3.3) },
        { "TaxDeferredNQ_MaxWithdraw", i(9) },
        { "TaxDeferredNQ_CostBasis", i(7000) },
        { "Taxable_BalanceStart", i(9500) },
        { "Taxable_Contrib", i(950) },
        { "Taxable_Return", n(4.8) },
        { "Taxable_RetReturn", n(2.9) },
        { "TaxFree_BalanceStart", i(6500) },
        { "TaxFree_Contrib", i(3) },
        { "TaxFree_Return", n(6.6) },
        { "TaxFree_RetReturn", n(4.6) } };
    p.socSec0 = { { "AnnualStart", i(26000) }, { "SSNPercent", i(0) }, { "StartAge", i(68) }, { "StopAge", i(101) } };
    // The spouse's 75 percent is there to have no effect: the client's 0 decides for both, so
    // txtSocSec1 must stay enabled.
    p.socSec1 = { { "AnnualStart", i(14000) }, { "SSNPercent", i(75) }, { "StartAge", i(63) }, { "StopAge", i(97) } };
    p.pension0 = { { "AnnualStart", i(15500) }, { "StartAge", i(69) }, { "StopAge", i(92) } };
    p.pension1 = { { "AnnualStart", i(7200) }, { "StartAge", i(62) }, { "StopAge", i(88) } };
    p.notes = { QStringLiteral("Marsh note one"), QStringLiteral("Marsh note two") };
    return p;
}

// Sets no spouse, no spouse benefit and no pension columns, so loading it after the couple must
// end in single mode with those objects gone.
ClientFilePlan singlePlan()
{
    ClientFilePlan p;
    p.plan = { { "RetGoal", i(39000) },
        { "EndIllustrationAge", i(93) },
        { "TaxesBefore_Effective", i(19) },
        { "TaxesAfter_Effective", i(12) } };
    // Each of these differs from the couple's file, so a mark left over from the first load would
    // show: MatchDP goes from DOL to PER, EnableRMDs from true to false, and DisableEarlyDist from
    // 1 to 2, which moves the mark to menEnableEarlyDistNoPenalty.
    p.settings = { { "MatchDP", t("PER") }, { "EnableRMDs", Variant(false) }, { "DisableEarlyDist", i(2) } };
    p.client = { { "FirstName", t("Cy") },
        { "ClientFullName", t("Cy Lone") },
        { "BirthYear", i(1971) },
        { "Birthmonth", i(5) },
        { "Birthday", i(4) },
        { "RetAge", i(65) },
        { "JobIncome", i(71000) } };
    // At 100 percent the amount field is disabled, yet it still has to display the stored 19000 as
    // $19,000.
    p.socSec0 = { { "AnnualStart", i(19000) }, { "SSNPercent", i(100) } };
    p.notes = { QStringLiteral("Lone note") };
    return p;
}

// The committed entry and the displayed text are kept apart because they differ by format: a rate
// held as 23 is displayed as 23.0%, an amount held as 61000 as $61,000.
struct Shown
{
    const char* control;
    const char* entered; // mUserEnteredValue
    const char* text; // what the field displays
};

// A name ending in 1 marks a spouse field. The single-file test selects rows by that last
// character, so a client or assumption field whose name ended in 1 would be taken for the
// spouse's.
const Shown kCoupleFields[] = {
    // Assumptions.
    { "txtRetIncome", "61000", "$61,000" },
    { "txtInflation", "2.7", "2.7%" },
    { "txtEndIllustrationAge", "96", "96" },
    { "txtFedTaxRate", "23", "23.0%" },
    { "txtStateTaxRate", "6.5", "6.5%" },
    { "txtEffTaxRate", "28.5", "28.5%" },
    { "txtFedTaxRateRet", "14", "14.0%" },
    { "txtStateTaxRateRet", "3.5", "3.5%" },
    { "txtEffTaxRateRet", "17.4", "17.4%" },
    // The client.
    { "txtAge", "64", "64" },
    { "txtRetAge", "67", "67" },
    { "txtJobIncome", "83000", "$83,000" },
    { "txtRaise", "3.1", "3.1%" },
    { "txtTaxDeferredBalance", "210000", "$210,000" },
    { "txtTaxDeferredContrib", "6.5", "6.5%" },
    { "txtMatch", "4100", "$4,100" },
    { "txtTaxDefRet", "7.2", "7.2%" },
    { "txtTaxDefRetRet", "5.1", "5.1%" },
    { "txtTaxDefNQBalance", "52000", "$52,000" },
    { "txtTaxDefNQContrib", "2.5", "2.5%" },
    { "txtTaxDefNQRet", "6.3", "6.3%" },
    { "txtTaxDefNQRetRet", "4.4", "4.4%" },
    { "txtTaxDefNQMaxWithdrawal", "11", "11.0%" },
    { "txtTaxDefNQCostBasis", "21000", "$21,000" },
    { "txtTaxBalance", "33000", "$33,000" },
    { "txtTaxContrib", "2600", "$2,600" },
    { "txtTaxRet", "5.8", "5.8%" },
    { "txtTaxRetRet", "3.9", "3.9%" },
    { "txtTaxFreeBalance", "17000", "$17,000" },
    { "txtTaxFreeContrib", "4", "4.0%" },
    { "txtTaxFreeRet", "7.7", "7.7%" },
    { "txtTaxFreeRetRet", "5.6", "5.6%" },
    { "txtSocSec", "26000", "$26,000" },
    { "txtSocSecAge", "68", "68" },
    { "txtSocSecStopAge", "101", "101" },
    { "txtPension", "15500", "$15,500" },
    { "txtPensionAge", "69", "69" },
    { "txtPensionStopAge", "92", "92" },
    // The spouse.
    { "txtAge1", "60", "60" },
    { "txtRetAge1", "66", "66" },
    { "txtJobIncome1", "47000", "$47,000" },
    { "txtRaise1", "2.2", "2.2%" },
    { "txtTaxDeferredBalance1", "88000", "$88,000" },
    { "txtTaxDeferredContrib1", "5.5", "5.5%" },
    { "txtMatch1", "1900", "$1,900" },
    { "txtTaxDefRet1", "6.1", "6.1%" },
    { "txtTaxDefRetRet1", "4.2", "4.2%" },
    { "txtTaxDefNQBalance1", "12000", "$12,000" },
    { "txtTaxDefNQContrib1", "1.5", "1.5%" },
    { "txtTaxDefNQRet1", "5.3", "5.3%" },
    { "txtTaxDefNQRetRet1", "3.3", "3.3%" },
    { "txtTaxDefNQMaxWithdrawal1", "9", "9.0%" },
    { "txtTaxDefNQCostBasis1", "7000", "$7,000" },
    { "txtTaxBalance1", "9500", "$9,500" },
    { "txtTaxContrib1", "950", "$950" },
    { "txtTaxRet1", "4.8", "4.8%" },
    { "txtTaxRetRet1", "2.9", "2.9%" },
    { "txtTaxFreeBalance1", "6500", "$6,500" },
    { "txtTaxFreeContrib1", "3", "3.0%" },
    { "txtTaxFreeRet1", "6.6", "6.6%" },
    { "txtTaxFreeRetRet1", "4.6", "4.6%" },
    { "txtSocSec1", "14000", "$14,000" },
    { "txtSocSecAge1", "63", "63" },
    { "txtSocSecStopAge1", "97", "97" },
    { "txtPension1", "7200", "$7,200" },
    { "txtPensionAge1", "62", "62" },
    { "txtPensionStopAge1", "88", "88" },
};

// The unmarked items are listed as well, so that two marks within one choice fail the test.
// DisableEarlyDist at 1, for instance, must mark the first of the three early-distribution items
// and clear the other two.
const std::pair<const char*, bool> kCoupleMarks[] = {
    { "menMatchDollar", true },
    { "menMatchPercent", false },
    { "menContribDollar", false },
    { "menContribPercent", true },
    { "menTaxDollar", true },
    { "menTaxPercent", false },
    { "menTaxFreeDollar", false },
    { "menTaxFreePercent", true },
    { "menEnableRMDs", true },
    { "menDisableEarlyDist", true },
    { "menEnableEarlyDist", false },
    { "menEnableEarlyDistNoPenalty", false },
};

class WindowPlanDisplayTest : public PlanWindowTest
{
protected:
    // GoogleTest constructs the fixture before it calls SetUp(), so the flag already has this
    // value when set-up runs.
    WindowPlanDisplayTest() { projectOnOpen = false; }

    // These names are the ones the tests pass to open(); files needed by a single test are added
    // there with writeFile().
    std::vector<std::pair<const char*, ClientFilePlan>> clientFiles() const override
    {
        return { { "Marsh.kx8", couplePlan() }, { "Lone.kx8", singlePlan() } };
    }

    // Captions are padded with spaces, so they are trimmed here to let a test compare the names
    // and their order alone.
    QStringList tabs() const
    {
        QStringList captions;
        for (int k = 0; k < window->tTabStrip()->tabCount(); ++k)
            captions << window->tTabStrip()->caption(k).trimmed();
        return captions;
    }
};

} // namespace

TEST_F(WindowPlanDisplayTest, ACoupleFileShowsEveryFieldCheckMarkAndEntryMode)
{
    open("Marsh.kx8");

    for (const auto& f : kCoupleFields) {
        // Checking both halves separates a wrong value from a wrong format. The control's name is
        // printed on failure, since one loop covers every row.
        EXPECT_EQ(field(f.control)->mUserEnteredValue, QLatin1String(f.entered)) << f.control;
        EXPECT_EQ(field(f.control)->text(), QLatin1String(f.text)) << f.control;
    }
    for (const auto& [item, on] : kCoupleMarks)
        EXPECT_EQ(checked(item), on) << item;
    // The entry mode is a state of the field itself, so it is asked for directly and not inferred
    // from a dollar or percent sign in the text.
    const auto dollars
        = [&](const char* name) { return window->control<dualTextField>(QLatin1String(name))->isDollars(); };
    for (const char* name : { "txtMatch", "txtMatch1", "txtTaxContrib", "txtTaxContrib1" })
        EXPECT_TRUE(dollars(name)) << name;
    // couplePlan() has no separate mode column for the NQ contributions; they are expected in
    // percent, as ContribDP is.
    for (const char* name : { "txtTaxDeferredContrib",
             "txtTaxDeferredContrib1",
             "txtTaxDefNQContrib",
             "txtTaxDefNQContrib1",
             "txtTaxFreeContrib",
             "txtTaxFreeContrib1" })
        EXPECT_FALSE(dollars(name)) << name;
    // The client's share of the estimate (0) governs both amount fields.
    EXPECT_TRUE(window->txtSocSec()->isEnabled());
    EXPECT_TRUE(window->txtSocSec1()->isEnabled());

    // Couple mode: the spouse's tab and age read-outs.
    EXPECT_TRUE(qv::ShowSpouse);
    EXPECT_EQ(tabs(), QStringList({ "Ada", "Bo", "Other Assumptions", "Notes" }));
    // tabs() trims its captions, so the exact padding of 28 spaces on either side is checked on
    // the raw caption.
    EXPECT_EQ(window->tTabStrip()->caption(1), QString(28, ' ') + "Bo" + QString(28, ' '));
    // isHidden() reports a widget's own hidden state, whereas isVisible() would also be false for
    // one whose page is not in front. The casts give the list a single element type.
    for (QWidget* w : { static_cast<QWidget*>(window->panSpouseAgeInc()),
             static_cast<QWidget*>(window->lblSpouseAge()),
             static_cast<QWidget*>(window->panSpouseAgeBalance()),
             static_cast<QWidget*>(window->lblSpouseAgeBalance()) })
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    // Newest first, as the notes list keeps them.
    ASSERT_EQ(window->notesListTags().size(), 2u);
    // The file lists note one first, so with the newest on top it ends up at index 1.
    EXPECT_EQ(window->notesListTags()[1]->Content(), QStringLiteral("Marsh note one"));
}

TEST_F(WindowPlanDisplayTest, ASecondSingleFileShowsNothingOfTheFirstAndHidesTheSpouse)
{
    // Fills the window, the marks and the globals with the couple's data first; without this load
    // the checks below could not show that anything was cleared.
    open("Marsh.kx8");
    open("Lone.kx8");

    EXPECT_EQ(qv::gSpouse, nullptr);
    EXPECT_EQ(qv::gSocSec1, nullptr);
    EXPECT_EQ(qv::gPension1, nullptr);
    ASSERT_EQ(window->notesListTags().size(), 1u);
    EXPECT_EQ(window->notesListTags()[0]->Content(), QStringLiteral("Lone note"));
    EXPECT_EQ(window->txtJobIncome()->mUserEnteredValue, QStringLiteral("71000"));
    EXPECT_EQ(window->txtRetIncome()->mUserEnteredValue, QStringLiteral("39000"));
    EXPECT_EQ(window->txtSocSec()->text(), QStringLiteral("$19,000"));
    // The single file's 100 percent disables the field that the couple's 0 left enabled, so the
    // state has to be set again at each load.
    EXPECT_FALSE(window->txtSocSec()->isEnabled());
    EXPECT_TRUE(checked("menMatchPercent"));
    EXPECT_TRUE(checked("menEnableEarlyDistNoPenalty"));
    EXPECT_FALSE(checked("menDisableEarlyDist"));
    EXPECT_FALSE(checked("menEnableRMDs"));

    // Single mode: no spouse tab, no spouse ages, nothing of the spouse in the aggregate.
    EXPECT_FALSE(qv::ShowSpouse);
    EXPECT_EQ(tabs(), QStringList({ "Cy", "Other Assumptions", "Notes" }));
    EXPECT_TRUE(window->panSpouseAgeInc()->isHidden());
    EXPECT_TRUE(window->lblSpouseAgeBalance()->isHidden());
    // Without a spouse the second age repeats the client's; it is neither zero nor the first
    // file's 60.
    EXPECT_EQ(qv::gAge[1], qv::gAge[0]);
    EXPECT_DOUBLE_EQ(qv::QVRec->Match[1], 0.0);
    // The spouse's slot in the aggregate still exists in single mode and reads zero, not the 88000
    // of the first file.
    EXPECT_EQ(qv::QVRec->TaxDeferredQ[1]->GetColumn(QStringLiteral("BalanceStart")).toInt64(), 0);
    // The spouse's page keeps none of the first file's spouse: a spouse added
    // later must not start from the earlier client's figures.
    for (const auto& f : kCoupleFields) {
        if (!QLatin1String(f.control).endsWith(QLatin1Char('1')))
            continue;
        EXPECT_EQ(field(f.control)->mUserEnteredValue.toDouble(), 0.0) << f.control;
        EXPECT_NE(field(f.control)->text(), QLatin1String(f.text)) << f.control;
    }
}

namespace {

// Builds one investment row. In the totals below, owner 0 counts towards the client and 1 towards
// the spouse, while tax type 0 feeds the tax-deferred fields, 1 the taxable and 2 the tax-free
// ones. A row with used set to false must add nothing.
testing_support::Columns holding(std::int64_t owner,
    std::int64_t taxType,
    std::int64_t balance,
    std::int64_t contrib,
    double pre,
    double ret,
    bool used = true)
{
    return { { "ClientID", i(owner) },
        { "Owner", i(owner) },
        { "TaxType", i(taxType) },
        { "BalanceStart", i(balance) },
        { "Contrib", i(contrib) },
        { "PreReturn", n(pre) },
        { "RetReturn", n(ret) },
        { "UseIt", Variant(used) },
        { "UseFor", i(0) } };
}

} // namespace

// With the preference on, the plan's investments are totalled afresh at load
// and their totals replace the balances, contributions and returns shown.
TEST_F(WindowPlanDisplayTest, InvestmentTotalsAtLoadReplaceTheFiguresShown)
{
    // Starts from the full couple so that every total has an earlier figure to replace, such as
    // 210000 by 40000.
    ClientFilePlan plan = couplePlan();
    // The last row shares owner and tax type with the first but is not in use. Counted by mistake,
    // it would raise the client's tax-deferred balance from 40000 to 139999.
    plan.investments = { holding(0, 0, 40000, 1000, 6, 4),
        holding(1, 1, 25000, 500, 5, 3),
        holding(0, 2, 8000, 300, 9, 7),
        holding(0, 0, 99999, 999, 11, 11, false) };
    writeFile("Invested.kx8", plan);
    // The same plan with a single unused row: there are investments, but nothing to total.
    plan.investments = { holding(0, 0, 77777, 777, 1, 1, false) };
    writeFile("Unused.kx8", plan);

    // Has to be set before open(), because the totalling happens during the load.
    app().CalcAssetsOnOpen = true;
    open("Invested.kx8");
    // Once something is totalled, groups without a holding drop to zero: the client's taxable
    // 33000 becomes $0. The total replaces the number but not the entry mode, so a contribution of
    // 1000 reads 1000.0% in a percent field, while the spouse's 500 reads $500 in a dollar field.
    const Shown totals[] = {
        { "txtTaxDeferredBalance", "40000", "$40,000" },
        { "txtTaxDeferredContrib", "1000", "1000.0%" },
        { "txtTaxDefRet", "6", "6.0%" },
        { "txtTaxDefRetRet", "4", "4.0%" },
        { "txtTaxFreeBalance", "8000", "$8,000" },
        { "txtTaxFreeRet", "9", "9.0%" },
        { "txtTaxBalance", "0", "$0" },
        { "txtTaxDefNQBalance", "0", "$0" },
        { "txtTaxBalance1", "25000", "$25,000" },
        { "txtTaxContrib1", "500", "$500" },
        { "txtTaxRetRet1", "3", "3.0%" },
        { "txtTaxDeferredBalance1", "0", "$0" },
    };
    for (const auto& f : totals) {
        EXPECT_EQ(field(f.control)->mUserEnteredValue, QLatin1String(f.entered)) << f.control;
        EXPECT_EQ(field(f.control)->text(), QLatin1String(f.text)) << f.control;
    }
    // Reads the aggregate directly, to show that the totals reach the figures behind the window as
    // well. Slot 0 is the client and 1 the spouse; slot 2 must also show the client's 8000, to
    // which the spouse adds nothing.
    const auto balance = [](const mainRec::Group& g, int p) {
        return g[static_cast<std::size_t>(p)]->GetColumn(QStringLiteral("BalanceStart")).toDouble();
    };
    EXPECT_DOUBLE_EQ(balance(qv::QVRec->TaxDeferredQ, 0), 40000);
    EXPECT_DOUBLE_EQ(balance(qv::QVRec->Taxable, 1), 25000);
    EXPECT_DOUBLE_EQ(balance(qv::QVRec->TaxFree, 2), 8000);
    // The client and spouse records take the totals too, replacing the 210000 and 9500 that were
    // read from the file.
    EXPECT_DOUBLE_EQ(qv::gClient->GetColumn(QStringLiteral("TaxDeferredQ_BalanceStart")).toDouble(), 40000);
    EXPECT_DOUBLE_EQ(qv::gSpouse->GetColumn(QStringLiteral("Taxable_BalanceStart")).toDouble(), 25000);

    // Investments that total nothing leave the figures the records gave.
    open("Unused.kx8");
    // The preference is still on, and the window last showed 40000 and 25000. Getting 210000 and
    // 9500 back proves that the figures come from the newly opened file and that an empty total
    // did not overwrite them with zero.
    EXPECT_EQ(window->txtTaxDeferredBalance()->mUserEnteredValue, QStringLiteral("210000"));
    EXPECT_EQ(window->txtTaxBalance1()->mUserEnteredValue, QStringLiteral("9500"));
}
