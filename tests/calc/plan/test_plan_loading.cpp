#include "loading_fixture.h"

#include "calc/helpers/AgeHelpers.h"
#include "calc/plan/AppDatabase.h"
#include "calc/plan/EntryMode.h"
#include "calc/plan/PlanAges.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"

#include <QDate>

#include <limits>

namespace loading_test {

namespace qv = qvGlobalFunctions;

namespace {

struct Expected
{
    const char* control;
    const char* text;
};

// Today is 15 June 2026: the client (born 12 March 1964) is 62, the spouse (born 1 July 1970) 55.
const Expected kCoupleFields[] = {
    { "txtRetIncome", "48000" },
    { "txtInflation", "2.5" },
    { "txtEndIllustrationAge", "95" },
    { "txtFedTaxRate", "22" },
    { "txtStateTaxRate", "5" },
    { "txtEffTaxRate", "25.9" },
    { "txtFedTaxRateRet", "15" },
    { "txtStateTaxRateRet", "4" },
    { "txtEffTaxRateRet", "0" },
    // The client: a retirement age already past becomes the current age.
    { "txtAge", "62" },
    { "txtRetAge", "62" },
    { "txtJobIncome", "55000.5" },
    { "txtRaise", "3.5" },
    { "txtTaxDeferredBalance", "100000" },
    { "txtTaxDeferredContrib", "6" },
    { "txtMatch", "3" },
    { "txtTaxDefRet", "7" },
    { "txtTaxDefRetRet", "5" },
    { "txtTaxDefNQBalance", "50000" },
    { "txtTaxDefNQContrib", "1200" },
    { "txtTaxDefNQRet", "6.5" },
    { "txtTaxDefNQRetRet", "4.5" },
    { "txtTaxDefNQMaxWithdrawal", "10" },
    { "txtTaxDefNQCostBasis", "20000" },
    { "txtTaxBalance", "30000" },
    { "txtTaxContrib", "2400" },
    { "txtTaxRet", "6" },
    { "txtTaxRetRet", "4" },
    { "txtTaxFreeBalance", "15000" },
    { "txtTaxFreeContrib", "3000" },
    { "txtTaxFreeRet", "7.5" },
    { "txtTaxFreeRetRet", "5.5" },
    { "txtSocSec", "24000" },
    { "txtSocSecAge", "62" },
    { "txtSocSecStopAge", "100" },
    { "txtPension", "12000" },
    { "txtPensionAge", "65" },
    { "txtPensionStopAge", "90" },
    // The spouse: a retirement age of 105 is capped at 99; the older match column is taken over.
    { "txtAge1", "55" },
    { "txtRetAge1", "99" },
    { "txtJobIncome1", "42000" },
    { "txtRaise1", "2" },
    { "txtTaxDeferredBalance1", "80000" },
    { "txtTaxDeferredContrib1", "5" },
    { "txtMatch1", "4" },
    { "txtTaxDefRet1", "6" },
    { "txtTaxDefRetRet1", "4" },
    { "txtTaxDefNQBalance1", "0" },
    { "txtTaxDefNQContrib1", "0" },
    { "txtTaxDefNQRet1", "5" },
    { "txtTaxDefNQRetRet1", "3" },
    { "txtTaxDefNQMaxWithdrawal1", "8" },
    { "txtTaxDefNQCostBasis1", "0" },
    { "txtTaxBalance1", "9000" },
    { "txtTaxContrib1", "900" },
    { "txtTaxRet1", "5" },
    { "txtTaxRetRet1", "3" },
    { "txtTaxFreeBalance1", "6000" },
    { "txtTaxFreeContrib1", "600" },
    { "txtTaxFreeRet1", "6" },
    { "txtTaxFreeRetRet1", "4" },
    { "txtSocSec1", "18000" },
    { "txtSocSecAge1", "99" },
    { "txtSocSecStopAge1", "98" },
    { "txtPension1", "6000" },
    { "txtPensionAge1", "55" },
    { "txtPensionStopAge1", "85" },
};

const std::pair<const char*, bool> kCoupleChecks[] = {
    { "menMatchDollar", false },
    { "menMatchPercent", true },
    { "menContribDollar", true },
    { "menContribPercent", false },
    { "menTaxDollar", true },
    { "menTaxPercent", false },
    { "menTaxFreeDollar", false },
    { "menTaxFreePercent", true },
    { "menEnableRMDs", true },
    { "menDisableEarlyDist", false },
    { "menEnableEarlyDist", false },
    { "menEnableEarlyDistNoPenalty", true },
};

} // namespace

TEST_F(LoadingTest, ACoupleFileFillsEveryFieldCheckMarkAndEntryMode)
{
    openAndLoad(makeFixtureFile(QStringLiteral("couple.kx8"), QStringLiteral("loading-couple.sql")));

    EXPECT_EQ(m_window.values.size(), static_cast<qsizetype>(std::size(kCoupleFields)));
    for (const auto& e : kCoupleFields)
        EXPECT_EQ(m_window.values.value(QLatin1String(e.control)), QLatin1String(e.text)) << e.control;
    for (const auto& [item, checked] : kCoupleChecks)
        EXPECT_EQ(m_window.checks.value(QLatin1String(item)), checked) << item;
    for (const char* f : { "txtMatch", "txtMatch1", "txtTaxFreeContrib", "txtTaxFreeContrib1" })
        EXPECT_FALSE(m_window.dollars.value(QLatin1String(f), true)) << f;
    for (const char* f : { "txtTaxDeferredContrib",
             "txtTaxDeferredContrib1",
             "txtTaxDefNQContrib",
             "txtTaxDefNQContrib1",
             "txtTaxContrib",
             "txtTaxContrib1" })
        EXPECT_TRUE(m_window.dollars.value(QLatin1String(f), false)) << f;
    // The client's share of the estimate (50) governs both amount fields.
    EXPECT_FALSE(m_window.enabled.value(QStringLiteral("txtSocSec"), true));
    EXPECT_FALSE(m_window.enabled.value(QStringLiteral("txtSocSec1"), true));
    EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("SSNPercent")).toInt64(), 50);
}

TEST_F(LoadingTest, ACoupleFileFillsTheGlobalsAndTheAggregateRecord)
{
    openAndLoad(makeFixtureFile(QStringLiteral("couple.kx8"), QStringLiteral("loading-couple.sql")));

    EXPECT_EQ(idOf(qv::gPlan), 1);
    EXPECT_EQ(idOf(qv::gClient), 1);
    EXPECT_EQ(idOf(qv::gSpouse), 2);
    EXPECT_EQ(idOf(qv::gSocSec0), 1);
    EXPECT_EQ(idOf(qv::gSocSec1), 2);
    EXPECT_EQ(idOf(qv::gPension0), 1);
    EXPECT_EQ(idOf(qv::gPension1), 2);
    EXPECT_EQ(idOf(qv::gSettings()), 1);
    EXPECT_EQ(qv::gInvestments.size(), 2u);
    EXPECT_EQ(qv::gInfusions.size(), 1u);
    EXPECT_EQ(qv::gExpenses.size(), 1u);
    EXPECT_EQ(qv::gLiabilities.size(), 1u);
    // Newest first, as the notes list keeps them.
    ASSERT_EQ(m_window.notes.size(), 2u);
    EXPECT_EQ(m_window.notes[0]->Content(), QStringLiteral("Couple note two"));

    EXPECT_EQ(qv::gAge[0], 62);
    EXPECT_EQ(qv::gAge[1], 55);
    EXPECT_EQ(qv::RBDYear[0], 2039);
    EXPECT_EQ(qv::RBDYear[1], 2045);
    EXPECT_EQ(qv::NoPenaltyYear[0], 2023);
    EXPECT_EQ(qv::NoPenaltyYear[1], 2030);
    EXPECT_EQ(qv::QVRec->Age[1], 55);
    EXPECT_EQ(qv::QVRec->JobIncome[0], Currency::fromString(QStringLiteral("55000.50")));
    EXPECT_DOUBLE_EQ(qv::QVRec->Match[1], 4.0);
    const auto at = [](const mainRec::Group& g, int p, const char* column) {
        return g[static_cast<std::size_t>(p)]->GetColumn(QLatin1String(column)).toDouble();
    };
    EXPECT_DOUBLE_EQ(at(qv::QVRec->TaxDeferred, 0, "BalanceStart"), 100000);
    EXPECT_DOUBLE_EQ(at(qv::QVRec->TaxDeferredQ, 0, "BalanceStart"), 100000);
    EXPECT_DOUBLE_EQ(at(qv::QVRec->TaxDeferredNQ, 0, "BalanceStart"), 50000);
    EXPECT_DOUBLE_EQ(at(qv::QVRec->TaxDeferredNQ, 0, "CostBasis"), 20000);
    EXPECT_DOUBLE_EQ(at(qv::QVRec->TaxFree, 1, "RetReturn"), 4);
    EXPECT_TRUE(qv::QVRec->TaxDeferredQ[0]->GetColumn(QStringLiteral("CostBasis")).toString().isEmpty());
    EXPECT_TRUE(qv::QVRec->Taxable[2]->GetColumn(QStringLiteral("BalanceStart")).toString().isEmpty());

    // Changes made in memory only: retirement ages, the match taken over, the pensions' rates.
    EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64(), 62);
    EXPECT_EQ(qv::gSpouse->GetColumn(QStringLiteral("TaxDeferredQ_Match")).toInt64(), 4);
    EXPECT_DOUBLE_EQ(qv::gPension0->GetColumn(QStringLiteral("COLA_Before")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(qv::gPension0->GetColumn(QStringLiteral("COLA_After")).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(qv::gPension1->GetColumn(QStringLiteral("COLA_Before")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(qv::gPension1->GetColumn(QStringLiteral("COLA_After")).toDouble(), 0);
    EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("StartAge")).toInt64(), 99);

    // The stored retirement rate of 0 is recomputed for a couple; then the neighbours run.
    EXPECT_EQ(
        m_window.calls, QStringList({ "calc_taxRatesRet", "performAssetCalcs", "LoadInfusions", "LoadExpenses" }));
    // The display reset and the first load's final section.
    EXPECT_EQ(m_window.readouts.size(), 10);
    for (const auto& text : m_window.readouts)
        EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(m_window.zoom.value(QStringLiteral("ScaleContainer1"), true));
    EXPECT_FALSE(m_window.zoom.value(QStringLiteral("ScaleContainer2"), true));
    EXPECT_FALSE(m_window.changed());
    EXPECT_DOUBLE_EQ(m_window.tracking.qvLastBalMouseX, 5.0);
    EXPECT_EQ(m_window.tracking.qvLastIncMouseY, -1);
    EXPECT_EQ(m_window.graphRedraws, 1);
    EXPECT_EQ(m_window.page, 1);
    EXPECT_TRUE(m_window.once);
    EXPECT_EQ(m_window.hideSpouseCalls, 0);
}

TEST_F(LoadingTest, ASecondFileShowsNoneOfTheFirstFilesRecords)
{
    const QString couple = makeFixtureFile(QStringLiteral("couple.kx8"), QStringLiteral("loading-couple.sql"));
    const QString single = makeFixtureFile(QStringLiteral("single.kx8"), QStringLiteral("loading-single.sql"));
    openAndLoad(couple);
    openAndLoad(single);

    EXPECT_EQ(idOf(qv::gPlan), 7);
    EXPECT_EQ(idOf(qv::gClient), 4);
    EXPECT_EQ(qv::gSpouse, nullptr);
    EXPECT_EQ(qv::gSocSec1, nullptr);
    EXPECT_EQ(qv::gPension1, nullptr);
    EXPECT_EQ(idOf(qv::gSettings()), 3);
    ASSERT_EQ(qv::gInvestments.size(), 1u);
    EXPECT_EQ(idOf(qv::gInvestments[0]), 9);
    EXPECT_TRUE(qv::gInfusions.empty());
    EXPECT_TRUE(qv::gExpenses.empty());
    EXPECT_TRUE(qv::gLiabilities.empty());
    ASSERT_EQ(m_window.notes.size(), 1u);
    EXPECT_EQ(m_window.notes[0]->Content(), QStringLiteral("Single note"));
    EXPECT_TRUE(m_window.checks.value(QStringLiteral("menMatchDollar")));
    EXPECT_TRUE(m_window.checks.value(QStringLiteral("menDisableEarlyDist")));
    EXPECT_FALSE(m_window.checks.value(QStringLiteral("menEnableEarlyDistNoPenalty")));
    EXPECT_EQ(m_window.values.value(QStringLiteral("txtJobIncome")), QStringLiteral("70000"));
    EXPECT_EQ(m_window.values.value(QStringLiteral("txtSocSec")), QStringLiteral("21000"));
    EXPECT_TRUE(m_window.enabled.value(QStringLiteral("txtSocSec")));

    // A file without any plan gets a new plan of its own, with nothing of the earlier ones.
    openAndLoad(path(QStringLiteral("empty.kx8")));
    ASSERT_NE(qv::gPlan, nullptr);
    EXPECT_NE(qv::gSpouse, nullptr);
    EXPECT_NE(qv::gSocSec1, nullptr);
    EXPECT_TRUE(qv::gInvestments.empty());
    ASSERT_EQ(qv::gNotes.size(), 1u);
    EXPECT_TRUE(qv::gNotes[0]->Content().isEmpty());
    EXPECT_EQ(m_window.notes.size(), 1u);
    EXPECT_EQ(m_window.values.value(QStringLiteral("txtJobIncome")), QStringLiteral("50000"));
}

TEST_F(LoadingTest, DuplicateSpouseRowsAreOfferedOncePerKindAndTheTickedRowIsKept)
{
    const QString file = makeFixtureFile(QStringLiteral("couple.kx8"), QStringLiteral("loading-couple.sql"));
    exec(QStringLiteral("INSERT INTO Client (ID, PlanID, ClientID, BirthYear, Birthmonth, Birthday) VALUES "
                        "(3, 1, 1, 1971, 1, 1), (4, 1, 1, 1972, 1, 1);"
                        "INSERT INTO SocSec (ID, PlanID, ClientID, StartAge) VALUES (3, 1, 1, 66);"
                        "INSERT INTO Client (ID, PlanID, ClientID) VALUES (5, 1, 0);"));
    ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString()));
    m_chooser.tick = 2;
    openAndLoad(file);

    ASSERT_EQ(m_chooser.offers.size(), 2u);
    EXPECT_EQ(m_chooser.offers[0].kind, QStringLiteral("Client"));
    EXPECT_EQ(m_chooser.offers[0].ids, (std::vector<qint64> { 2, 3, 4 }));
    EXPECT_EQ(m_chooser.offers[1].kind, QStringLiteral("SocSec"));
    EXPECT_EQ(m_chooser.offers[1].ids, (std::vector<qint64> { 2, 3 }));
    EXPECT_EQ(idOf(qv::gSpouse), 4);
    EXPECT_EQ(idOf(qv::gSocSec1), 2); // the ticked index lies outside a list of two: no choice, first row kept
    EXPECT_EQ(idOf(qv::gClient), 1); // a second client row is ignored
    EXPECT_TRUE(m_window.changed());
    const QString spouses = QStringLiteral("SELECT group_concat(ID) FROM Client WHERE ClientID = 1");
    qv::QVRec.reset();
    ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString()));
    EXPECT_EQ(scalarOf(file, spouses).toString(), QStringLiteral("4"));
}

TEST_F(LoadingTest, WithoutAConnectionOnlyTheMessageAndTheFinalSection)
{
    qv::gAge[0] = 44;
    m_loader.LoadPlans();
    ASSERT_EQ(m_seams.presenter->shown.size(), 1u);
    EXPECT_EQ(
        m_seams.presenter->shown[0].title, QStringLiteral("Data cannot be loaded.  Database file is not connected."));
    EXPECT_EQ(m_window.graphRedraws, 1);
    EXPECT_EQ(m_window.page, 1);
    EXPECT_EQ(m_window.hideSpouseCalls, 1);
    EXPECT_TRUE(m_window.values.isEmpty());
}

TEST_F(LoadingTest, AWorkingCopyWithoutLiabilitiesGetsTheTable)
{
    const QString file = makeFixtureFile(QStringLiteral("old.kx8"), QStringLiteral("loading-single.sql"));
    ASSERT_TRUE(connectFile(file));
    // As a file whose schema stopped before the liabilities step leaves the working copy.
    exec(QStringLiteral("DROP TABLE Liability; ALTER TABLE Investment DROP COLUMN UseFor;"));
    qv::QVRec = std::make_shared<mainRec>();
    m_loader.LoadPlans();
    EXPECT_TRUE(qv::gLiabilities.empty());
    EXPECT_FALSE(Storm::DBConnection::Default->SchemaTableName(QStringLiteral("Liability")).isEmpty());
    EXPECT_EQ(m_window.graphRedraws, 1);
}

TEST_F(LoadingTest, AFailureCarriesTheMethodAndTheStepInItsMessage)
{
    const QString file = makeFixtureFile(QStringLiteral("broken.kx8"), QStringLiteral("loading-single.sql"));
    exec(QStringLiteral("ALTER TABLE Client DROP COLUMN RaisePercent;"));
    ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString()));
    ASSERT_TRUE(connectFile(file));
    qv::QVRec = std::make_shared<mainRec>();
    try {
        m_loader.LoadPlans();
        FAIL() << "the load went through";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.className(), QStringLiteral("Storm.ColumnNotFoundException"));
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" :frmWorksheet2011.LoadPlanData LoadPlans errNum: <28>")))
            << e.message().toStdString();
    }
    EXPECT_EQ(m_window.graphRedraws, 0);
}

TEST(EntryMode, ValuesBeginningWithDoMeanDollars)
{
    const std::pair<const char*, bool> cases[] = { { "DOL", true },
        { "dol", true },
        { "Dollars", true },
        { "DO", true },
        { "PER", false },
        { "", false },
        { "D", false },
        { " DOL", false },
        { "percent", false } };
    for (const auto& [mode, dollars] : cases)
        EXPECT_EQ(calc::isDollarEntryMode(QLatin1String(mode)), dollars) << mode;
}

TEST_F(LoadingTest, EarlyDistributionAndEntryModesByStoredValue)
{
    const QString file = makeFixtureFile(QStringLiteral("modes.kx8"), QStringLiteral("loading-single.sql"));
    struct Case
    {
        const char* stored;
        bool disable, enable, noPenalty;
        qint64 inMemory;
    };
    const Case cases[] = { { "1", true, false, false, 1 },
        { "2", false, false, true, 2 },
        { "0", false, true, false, 0 },
        { "''", false, true, false, 0 },
        { "3", false, true, false, 0 },
        { "-1", false, true, false, 0 } };
    for (const auto& c : cases) {
        ASSERT_TRUE(connectFile(file));
        exec(
            QStringLiteral("UPDATE Setting SET DisableEarlyDist = %1, MatchDP = ' DOL';").arg(QLatin1String(c.stored)));
        qv::QVRec = std::make_shared<mainRec>();
        m_loader.LoadPlans();
        EXPECT_EQ(m_window.checks.value(QStringLiteral("menDisableEarlyDist")), c.disable) << c.stored;
        EXPECT_EQ(m_window.checks.value(QStringLiteral("menEnableEarlyDist")), c.enable) << c.stored;
        EXPECT_EQ(m_window.checks.value(QStringLiteral("menEnableEarlyDistNoPenalty")), c.noPenalty) << c.stored;
        EXPECT_EQ(qv::gSettings()->GetColumn(QStringLiteral("DisableEarlyDist")).toInt64(), c.inMemory);
        EXPECT_TRUE(m_window.checks.value(QStringLiteral("menMatchPercent"))) << "a leading blank is not dollars";
    }
}

} // namespace loading_test

namespace loading_test {

// The single person's plan (born 1 January 1980: 46 today) with one change at a time.
TEST_F(LoadingTest, PersonAndBenefitRulesByStoredValue)
{
    const QString file = makeFixtureFile(QStringLiteral("rules.kx8"), QStringLiteral("loading-single.sql"));
    struct Case
    {
        const char* update;
        const char* field;
        const char* shown;
        const char* column; // of the client's record, read after the load
        qint64 stored;
    };
    const Case cases[] = {
        { "UPDATE Client SET RetAge = 40", "txtRetAge", "46", "RetAge", 46 },
        // A current age of 97 beyond the end of 95: one year before the end.
        { "UPDATE Client SET RetAge = 60, BirthYear = 1929; UPDATE Plan SET EndIllustrationAge = 95",
            "txtRetAge",
            "94",
            "RetAge",
            94 },
        { "UPDATE Client SET RetAge = 46", "txtRetAge", "46", "RetAge", 46 },
        { "UPDATE Client SET RetAge = 105", "txtRetAge", "99", "RetAge", 99 },
        { "UPDATE Client SET RetAge = NULL", "txtRetAge", "46", "RetAge", 46 },
        { "UPDATE Client SET TaxDeferredQ_Match = 0, TaxDeferred_Match = 4", "txtMatch", "4", "TaxDeferredQ_Match", 4 },
        { "UPDATE Client SET TaxDeferredQ_Match = 0, TaxDeferred_Match = -1",
            "txtMatch",
            "0",
            "TaxDeferredQ_Match",
            0 },
        { "UPDATE Client SET TaxDeferredQ_Match = 3, TaxDeferred_Match = 4", "txtMatch", "3", "TaxDeferredQ_Match", 3 },
        { "UPDATE SocSec SET StartAge = 45", "txtSocSecAge", "46", "RetAge", 67 },
        { "UPDATE SocSec SET StartAge = 46", "txtSocSecAge", "46", "RetAge", 67 },
        { "UPDATE SocSec SET StartAge = 70; UPDATE Client SET BirthYear = 1922", "txtSocSecAge", "99", "RetAge", 99 },
        { "UPDATE SocSec SET StartAge = 100", "txtSocSecAge", "99", "RetAge", 67 },
        { "UPDATE Pension SET StartAge = 30, StopAge = 20", "txtPensionStopAge", "20", "RetAge", 67 },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(connectFile(file));
        exec(QLatin1String(c.update));
        qv::QVRec = std::make_shared<mainRec>();
        m_loader.LoadPlans();
        EXPECT_EQ(m_window.values.value(QLatin1String(c.field)), QLatin1String(c.shown)) << c.update;
        EXPECT_EQ(qv::gClient->GetColumn(QLatin1String(c.column)).toInt64(), c.stored) << c.update;
    }
}

// A plan loaded keeps the ages the loading's repairs give it (a retirement
// age already past raised to the current age, held below the end, at most
// 99); an end below the client's age is left for the projection to run to
// 100, an end equal to it stays. Only what those leave beyond the bounds is
// brought within them, and told: an end that leaves an age of 100 or more
// no year (raised to the oldest age plus one), an end above 117, a current
// age outside 0 to 110, a year of birth more than 110 years back (as an
// earlier program wrote a current age typed beyond the end: birth year 1301,
// retirement age 725). Today is 15 June 2026; Cy is 46 (born 1 January
// 1980), retiring at 67, to 100.
TEST_F(LoadingTest, APlanLoadedKeepsTheRepairedAgesAndOnlyWhatTheBoundsChangeIsTold)
{
    const QString file = makeFixtureFile(QStringLiteral("ages.kx8"), QStringLiteral("loading-single.sql"));
    struct Case
    {
        const char* update;
        qint64 end;
        qint64 age;
        qint64 birthYear;
        qint64 retAge;
        QStringList told; // the box's lines of figures; none: no box
    };
    const Case cases[] = {
        { "UPDATE Client SET BirthYear = 1301, RetAge = 725",
            111,
            110,
            1916,
            99,
            { "End Illustration at Age: 100, now 111", "Client's year of birth: 1301, now 1916" } },
        { "UPDATE Client SET BirthYear = 1876, RetAge = 150",
            111,
            110,
            1916,
            99,
            { "End Illustration at Age: 100, now 111", "Client's year of birth: 1876, now 1916" } },
        // Past the end: the retirement age a year before the end, and the
        // projection runs to 100; no box.
        { "UPDATE Client SET BirthYear = 1929, RetAge = 99; UPDATE Plan SET EndIllustrationAge = 95",
            95,
            97,
            1929,
            99,
            {} },
        { "UPDATE Client SET BirthYear = 1927, RetAge = 70; UPDATE Plan SET EndIllustrationAge = 85",
            85,
            99,
            1927,
            84,
            {} },
        // 100 past the end: the projection's end of 100 gives the age its
        // year, and the end stays for it to repair; no box. Above 100 past
        // the end: the end the year after the age, told; within the end,
        // kept (the retirement age raised, capped at 99).
        { "UPDATE Client SET BirthYear = 1926, RetAge = 70; UPDATE Plan SET EndIllustrationAge = 85",
            85,
            100,
            1926,
            84,
            {} },
        { "UPDATE Client SET BirthYear = 1925, RetAge = 70; UPDATE Plan SET EndIllustrationAge = 85",
            102,
            101,
            1925,
            84,
            { "End Illustration at Age: 85, now 102" } },
        { "UPDATE Client SET BirthYear = 1916, RetAge = 70; UPDATE Plan SET EndIllustrationAge = 85",
            111,
            110,
            1916,
            84,
            { "End Illustration at Age: 85, now 111" } },
        { "UPDATE Client SET BirthYear = 1926, RetAge = 70; UPDATE Plan SET EndIllustrationAge = 105",
            105,
            100,
            1926,
            99,
            {} },
        { "UPDATE Plan SET EndIllustrationAge = 200", 117, 46, 1980, 67, { "End Illustration at Age: 200, now 117" } },
        { "UPDATE Plan SET EndIllustrationAge = 0", 0, 46, 1980, 67, {} },
        // An end equal to the age stays.
        { "UPDATE Plan SET EndIllustrationAge = 46", 46, 46, 1980, 67, {} },
        { "UPDATE Client SET BirthYear = 2030",
            100,
            0,
            2026,
            67,
            { "Client's Current Age: -4, now 0", "Client's year of birth: 2030, now 2026" } },
        // One year to project, the retirement age as loaded.
        { "UPDATE Plan SET EndIllustrationAge = 47", 47, 46, 1980, 67, {} },
        { "UPDATE Client SET RetAge = 99", 100, 46, 1980, 99, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update);
        ASSERT_TRUE(connectFile(file));
        exec(QLatin1String(c.update));
        qv::QVRec = std::make_shared<mainRec>();
        m_seams.presenter->shown.clear();
        m_window.values.clear();
        m_loader.LoadPlans();
        EXPECT_EQ(qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64(), c.end);
        EXPECT_EQ(qv::gAge[0], c.age);
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("BirthYear")).toInt64(), c.birthYear);
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("RetAge")).toDouble(), c.retAge);
        // The window shows what the plan holds.
        EXPECT_EQ(m_window.values.value(QStringLiteral("txtEndIllustrationAge")), QString::number(c.end));
        EXPECT_EQ(m_window.values.value(QStringLiteral("txtAge")), QString::number(c.age));
        EXPECT_EQ(m_window.values.value(QStringLiteral("txtRetAge")), QString::number(c.retAge));
        if (c.told.isEmpty()) {
            EXPECT_TRUE(m_seams.presenter->shown.empty()) << m_seams.presenter->shown.front().text.toStdString();
            continue;
        }
        ASSERT_EQ(m_seams.presenter->shown.size(), 1u);
        const auto& box = m_seams.presenter->shown.front();
        EXPECT_EQ(box.title, QStringLiteral("Ages Changed"));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("The plan in \"ages.kx8\" holds "))) << box.text.toStdString();
        for (const QString& line : c.told)
            EXPECT_TRUE(box.text.contains(QLatin1Char('\n') + line + QLatin1Char('\n'))) << box.text.toStdString();
        EXPECT_EQ(box.text.count(QStringLiteral(", now ")), c.told.size()) << box.text.toStdString();
        // The years derived from the birth year are those of the year shown.
        const QDate born(static_cast<int>(c.birthYear), 1, 1);
        EXPECT_EQ(qv::RBDYear[0], qv::CalcRBDYear(born));
        EXPECT_EQ(qv::NoPenaltyYear[0], qv::Calc59HalfYear(born));
    }
}

// The repairs of a retirement age, on a person's record: one the current
// age has passed moves to it, no later than the year before the end; a load
// keeps one at most 99; a client file opened holds the client's below the
// end, at most 99.
TEST_F(LoadingTest, TheRepairsOfARetirementAgeAreTheLoadingsOwn)
{
    const QString file = makeFixtureFile(QStringLiteral("repairs.kx8"), QStringLiteral("loading-single.sql"));
    ASSERT_TRUE(connectFile(file));
    qv::QVRec = std::make_shared<mainRec>();
    m_loader.LoadPlans();
    Client& record = *qv::gClient;
    const auto retAge = [&] { return record.GetColumn(QStringLiteral("RetAge")).toDouble(); };
    const auto with = [&](const Variant& value) { record.SetColumn(QStringLiteral("RetAge"), value); };
    const struct
    {
        Variant retAge;
        std::int64_t age;
        std::int64_t end;
        double raised;
        bool changed;
    } passed[] = {
        { Variant(std::int64_t { 60 }), 62, 95, 62, true },
        { Variant(std::int64_t { 60 }), 97, 95, 94, true },
        { Variant(std::int64_t { 62 }), 62, 95, 62, false },
        { Variant(std::int64_t { 85 }), 86, 86, 85, false },
        { Variant(), 46, 100, 46, true },
        // An end no plan can have: no overflow, no retirement age below 0.
        { Variant(std::int64_t { 60 }), 62, std::numeric_limits<std::int64_t>::min(), 0, true },
        { Variant(std::int64_t { 60 }), 62, -1, 0, true },
        { Variant(std::int64_t { 60 }), 62, std::numeric_limits<std::int64_t>::max(), 62, true },
    };
    for (const auto& c : passed) {
        SCOPED_TRACE(c.age);
        with(c.retAge);
        EXPECT_EQ(calc::plan::raisePassedRetirementAge(record, c.age, c.end), c.changed);
        EXPECT_EQ(retAge(), c.raised);
    }
    with(Variant(std::int64_t { 105 }));
    calc::plan::capLoadedRetirementAge(record);
    EXPECT_EQ(retAge(), 99);
    with(Variant(std::int64_t { 65 }));
    calc::plan::capLoadedRetirementAge(record);
    EXPECT_EQ(retAge(), 65);
    const struct
    {
        std::int64_t end;
        std::int64_t retAge;
        double held;
    } opened[] = { { 90, 95, 89 },
        { 150, 120, 99 },
        { 100, 65, 65 },
        { std::numeric_limits<std::int64_t>::min(), 65, 0 },
        { 0, 65, 0 },
        { std::numeric_limits<std::int64_t>::max(), 65, 65 } };
    for (const auto& c : opened) {
        SCOPED_TRACE(c.end);
        with(Variant(c.retAge));
        EXPECT_EQ(calc::plan::holdOpenedRetirementAge(record, c.end), c.held != static_cast<double>(c.retAge));
        EXPECT_EQ(retAge(), c.held);
    }
}

// A couple's spouse born further back than ages are counted has the year
// moved, in the box; the end stays, since the client is the younger and has
// the years to it. The client's retirement age the loading raised is not the
// bounds' to tell.
TEST_F(LoadingTest, ASpouseBornBeyondTheCountedYearsOpensWithinTheBoundsAndKeepsTheEnd)
{
    const QString file = makeFixtureFile(QStringLiteral("couple-ages.kx8"), QStringLiteral("loading-couple.sql"));
    ASSERT_TRUE(connectFile(file));
    exec(QStringLiteral("UPDATE Client SET BirthYear = 1301, RetAge = 725 WHERE ClientID = 1"));
    qv::QVRec = std::make_shared<mainRec>();
    m_loader.LoadPlans();
    // Born 1 July: 109 until the birthday.
    EXPECT_EQ(qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64(), 95);
    EXPECT_EQ(qv::gAge[1], 109);
    EXPECT_EQ(qv::QVRec->Age[1], 109);
    EXPECT_EQ(qv::gSpouse->GetColumn(QStringLiteral("BirthYear")).toInt64(), 1916);
    EXPECT_EQ(qv::gSpouse->GetColumn(QStringLiteral("RetAge")).toInt64(), 99);
    // The client (62, retiring at 60, raised to 62 by the loading) keeps the years.
    EXPECT_EQ(qv::gAge[0], 62);
    EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64(), 62);
    ASSERT_EQ(m_seams.presenter->shown.size(), 1u);
    const QString text = m_seams.presenter->shown.front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The plan in \"couple-ages.kx8\" holds a year of birth more than 110 "
                                               "years back, and")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Spouse's year of birth: 1301, now 1916"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral(", now ")), 1) << text.toStdString();
}

TEST_F(LoadingTest, TheShareOfTheEstimateDecidesWhetherTheAmountCanBeTyped)
{
    const QString file = makeFixtureFile(QStringLiteral("share.kx8"), QStringLiteral("loading-single.sql"));
    const std::pair<int, bool> cases[] = { { 100, false }, { 25, false }, { 0, true }, { -5, true } };
    for (const auto& [share, enabled] : cases) {
        ASSERT_TRUE(connectFile(file));
        exec(QStringLiteral("UPDATE SocSec SET SSNPercent = %1, AnnualStart = 20000").arg(share));
        qv::QVRec = std::make_shared<mainRec>();
        m_loader.LoadPlans();
        EXPECT_EQ(m_window.enabled.value(QStringLiteral("txtSocSec")), enabled) << share;
        EXPECT_EQ(m_window.values.value(QStringLiteral("txtSocSec")), QStringLiteral("20000")) << share;
    }
}

TEST_F(LoadingTest, WithoutAPlanRecordOnlyTheEffectiveRateIsRecomputed)
{
    m_window.values[QStringLiteral("txtEffTaxRate")] = QStringLiteral("0");
    m_window.values[QStringLiteral("txtEffTaxRateRet")] = QStringLiteral("0");
    m_loader.LoadPlanData(nullptr);
    EXPECT_EQ(m_window.calls, QStringList { QStringLiteral("calc_taxRates") });
    EXPECT_TRUE(m_window.checks.isEmpty());
    EXPECT_EQ(m_window.values.size(), 2);
}

} // namespace loading_test
