/*
 * Exercises the AppDb factories that make plan records, and the loader that calls on them, against
 * database files made for each test. The open plan and client live in the globals qv::gPlan and
 * qv::gClient, and the database behind Storm::DBConnection::Default, so each test connects its own
 * file before it makes a record. Results are read from the returned record, from the globals or by
 * SQL. Failures are observed through the presenter, the reporter and the exceptions thrown.
 */
#include "loading_fixture.h"

#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"

namespace loading_test {

namespace qv = qvGlobalFunctions;

namespace {

// One expectation: a query that yields a single value, and that value. QVariant lets one table
// hold whole numbers, reals and text.
struct Stored
{
    const char* query;
    QVariant value;
};

// Sets one key of the section read by the tests below. The INI object is made just when the
// application holds none, so a second call adds its key to the same object and does not discard
// the first.
void setPlanIni(const QString& key, const QString& value)
{
    if (!app().PlanIni)
        app().PlanIni = std::make_shared<INI_File>(QStringLiteral("Plan.ini"));
    app().PlanIni->Section(QStringLiteral("401zUvuv"))->Attribute(key)->Value = Variant(value);
}

} // namespace

TEST_F(LoadingTest, NewRecordsHoldTheDefaultsInTheFile)
{
    const QString file = path(QStringLiteral("fresh.kx8"));
    ASSERT_TRUE(connectFile(file));
    // The plan has to come first: without one, NewSetting, NewClient and NewSpouse end in an
    // EndException, as a later test shows.
    ASSERT_TRUE(AppDb::NewPlan());
    ASSERT_TRUE(AppDb::NewClient());
    ASSERT_TRUE(AppDb::NewSpouse());
    ASSERT_NE(AppDb::NewSetting(), nullptr);
    ASSERT_NE(AppDb::NewSocSec(0), nullptr);
    ASSERT_NE(AppDb::NewPension(1), nullptr);
    ASSERT_NE(AppDb::NewInvestment(2), nullptr);
    ASSERT_NE(AppDb::NewExpense(), nullptr);
    ASSERT_NE(AppDb::NewInfusion(), nullptr);
    // The checks below read the file by its path, so the new records must be written out to it
    // first.
    ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString()));

    // Several columns are joined into one text to keep the table short: "21//0" is ClientID 2,
    // UseIt 1, an empty Description and BalanceStart 0. In SQL a NULL part makes the whole joined
    // text NULL, so these rows also fail when one of their columns was left unset.
    const Stored cases[] = {
        { "SELECT PlanDatVersionNumber FROM Plan", QString("2026.1") },
        { "SELECT RetGoal FROM Plan", 35000LL },
        { "SELECT Inflation FROM Plan", 3LL },
        { "SELECT TaxesBefore_Effective FROM Plan", 20LL },
        { "SELECT TaxesAfter_Effective FROM Plan", 20LL },
        { "SELECT EndIllustrationAge FROM Plan", 100LL },
        { "SELECT LifeNeedsStopAge || '/' || SavingsSolverStopAge FROM Plan", QString("80/80") },
        // The client turns 55 this year (2026).
        { "SELECT BirthYear || '-' || Birthmonth || '-' || Birthday FROM Client WHERE ClientID = 0",
            QString("1971-1-1") },
        { "SELECT RetAge FROM Client WHERE ClientID = 1", 65LL },
        { "SELECT JobIncome FROM Client WHERE ClientID = 0", 50000LL },
        { "SELECT TaxDeferredNQ_MaxWithdraw FROM Client WHERE ClientID = 1", 10LL },
        { "SELECT LifeExpectancy FROM Client WHERE ClientID = 0", 100LL },
        { "SELECT PlanID FROM Client WHERE ClientID = 1", 1LL },
        { "SELECT TaxDeferredQ_Match FROM Client WHERE ClientID = 0", 0LL },
        { "SELECT ContribDP || MatchDP || TaxContribDP || TaxFreeContribDP || DistType FROM Setting",
            QString("DOLDOLDOLDOLNone") },
        { "SELECT EnableRMDs || DisableEarlyDist || EnableBuiltinSocSec FROM Setting", QString("100") },
        { "SELECT StartAge || '/' || StopAge || '/' || AnnualStart || '/' || SSNPercent FROM SocSec",
            QString("65/100/0/0") },
        { "SELECT COLA FROM SocSec", 2.55 },
        { "SELECT EnableTaxes FROM SocSec", 0LL },
        { "SELECT ClientID || '/' || StartAge || '/' || StopAge || '/' || COLA_Before || COLA_After FROM Pension",
            QString("1/65/100/00") },
        { "SELECT ClientID || UseIt || '/' || Description || '/' || BalanceStart FROM Investment", QString("21//0") },
        { "SELECT StartAge || '/' || Duration || '/' || UseIt || '/' || TaxRate FROM Expense", QString("65/1/1/0") },
        { "SELECT TaxRate FROM Infusion", 0LL },
        // No number column of a new record is left as empty text.
        { "SELECT count(*) FROM Client WHERE typeof(TaxDeferredQ_Match) = 'text' OR typeof(RetAge) = 'text'", 0LL },
        { "SELECT count(*) FROM Pension WHERE typeof(OptionBefore) = 'text' OR typeof(EnableTaxes) = 'text'", 0LL },
        { "SELECT count(*) FROM Investment WHERE typeof(CostBasis) = 'text' OR typeof(Owner) = 'text'", 0LL },
        { "SELECT typeof(ClientFullName) FROM Client WHERE ClientID = 0", QString("text") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalarOf(file, QLatin1String(c.query)), c.value) << c.query;
}

// The switch is read anew for each record: the same two keys change on every pass, and the next
// SocSec and Pension must follow. Case and surrounding blanks do not matter, so " yes " counts as
// YES, while an empty value counts as no.
TEST_F(LoadingTest, TheTaxSwitchOfNewBenefitRecordsReadsPlanIni)
{
    ASSERT_TRUE(connectFile(path(QStringLiteral("taxes.kx8"))));
    ASSERT_TRUE(AppDb::NewPlan());
    const std::pair<const char*, bool> cases[]
        = { { "YES", true }, { " yes ", true }, { "y", true }, { "1", true }, { "NO", false }, { "", false } };
    for (const auto& [value, taxed] : cases) {
        setPlanIni(QStringLiteral("SSNEnableTaxes"), QLatin1String(value));
        setPlanIni(QStringLiteral("PensionEnableTaxes"), QLatin1String(value));
        const auto socSec = AppDb::NewSocSec(0);
        const auto pension = AppDb::NewPension(1);
        ASSERT_NE(socSec, nullptr);
        ASSERT_NE(pension, nullptr);
        EXPECT_EQ(socSec->GetColumn(QStringLiteral("EnableTaxes")).toInt64(), taxed ? 1 : 0) << value;
        EXPECT_EQ(pension->GetColumn(QStringLiteral("EnableTaxes")).toInt64(), taxed ? 1 : 0) << value;
        EXPECT_EQ(pension->GetColumn(QStringLiteral("ClientID")).toInt64(), 1);
    }
}

// A second NewClient call works on the client already held: it puts defaults back in some columns
// and leaves others alone. RetAge returns from 62 to 65, while the name and the match of 4
// survive.
TEST_F(LoadingTest, NewClientOnAnExistingRecordKeepsItsNamesAndItsMatch)
{
    ASSERT_TRUE(connectFile(path(QStringLiteral("client.kx8"))));
    ASSERT_TRUE(AppDb::NewPlan());
    ASSERT_TRUE(AppDb::NewClient());
    const qint64 id = idOf(qv::gClient);
    (*qv::gClient)["ClientFullName"] = Variant(QStringLiteral("Ada Client"));
    (*qv::gClient)["RetAge"] = Variant(std::int64_t { 62 });
    (*qv::gClient)["TaxDeferredQ_Match"] = Variant(std::int64_t { 4 });
    // Saved here so that the second call meets a stored record with no pending changes.
    ASSERT_TRUE(qv::gClient->Save());

    ASSERT_TRUE(AppDb::NewClient());
    // The same id shows that the row was reused and no second client was added.
    EXPECT_EQ(idOf(qv::gClient), id);
    EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("ClientFullName")).toString(), QStringLiteral("Ada Client"));
    EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64(), 65);
    EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("TaxDeferredQ_Match")).toInt64(), 4);

    // A plan already held keeps every value and is only saved.
    (*qv::gPlan)["RetGoal"] = Variant(std::int64_t { 41000 });
    // Unlike NewClient, this resets nothing: RetGoal stays 41000 and does not fall back to the
    // default of 35000. The cleared dirty flag shows that the pending change was saved.
    ASSERT_TRUE(AppDb::NewPlan());
    EXPECT_EQ(qv::gPlan->GetColumn(QStringLiteral("RetGoal")).toInt64(), 41000);
    EXPECT_FALSE(qv::gPlan->IsDirty());
}

TEST_F(LoadingTest, ARecordThatCannotBeSavedIsReportedAndNotReturned)
{
    ASSERT_TRUE(connectFile(path(QStringLiteral("refusing.kx8"))));
    ASSERT_TRUE(AppDb::NewPlan());
    // The triggers are added after NewPlan and cover just SocSec and Client, so the plan itself is
    // stored and the failures below come from those two inserts.
    exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON SocSec BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER refuseClient BEFORE INSERT ON Client BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_EQ(AppDb::NewSocSec(0), nullptr);
    EXPECT_FALSE(AppDb::NewClient());
    // One message for each refused record, in the order of the two calls.
    ASSERT_EQ(m_seams.presenter->shown.size(), 2u);
    EXPECT_EQ(m_seams.presenter->shown[0].title, QStringLiteral("Error Saving Data"));

    // A load that must make the missing client fails with its step instead of going on unsaved.
    qv::gPlan.reset();
    // With neither plan nor client held, LoadPlans has to start from the database, where the plan
    // exists but no client could be stored. The trigger still refuses the insert, so the load
    // stops at step 11.
    qv::gClient.reset();
    qv::QVRec = std::make_shared<mainRec>();
    try {
        m_loader.LoadPlans();
        FAIL() << "the load went through";
    } catch (const RuntimeException& e) {
        // Just the end of the message is compared, which leaves its beginning free.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("The new client could not be stored. LoadPlans errNum: <11>")))
            << e.message().toStdString();
    }
}

TEST_F(LoadingTest, FactoriesWithoutAPlanReportAndEndTheProgram)
{
    ASSERT_TRUE(connectFile(path(QStringLiteral("noplan.kx8"))));
    EXPECT_THROW(AppDb::NewSetting(), EndException);
    EXPECT_THROW(AppDb::NewClient(), EndException);
    EXPECT_THROW(AppDb::NewSpouse(), EndException);
    // Reports arrive in call order: 0 from NewSetting, 1 from NewClient, 2 from NewSpouse. The
    // suffix naming NewClient must appear for the client and not for the spouse.
    ASSERT_EQ(m_seams.reporter->reports.size(), 3u);
    EXPECT_TRUE(m_seams.reporter->reports[0].quit);
    EXPECT_TRUE(m_seams.reporter->reports[1].message.endsWith(QStringLiteral(" In NewClient")));
    EXPECT_FALSE(m_seams.reporter->reports[2].message.endsWith(QStringLiteral(" In NewClient")));
}

TEST_F(LoadingTest, ANewNoteIsDatedAndNotSaved)
{
    ASSERT_TRUE(connectFile(path(QStringLiteral("note.kx8"))));
    ASSERT_TRUE(AppDb::NewPlan());
    const auto note = AppDb::NewUserNote();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->CreatedOn(), QStringLiteral("2026-06-15 10:30:00"));
    EXPECT_EQ(note->GetColumn(QStringLiteral("PlanID")).toInt64(), idOf(qv::gPlan));
    // The caller has to save the note: it already carries its date and plan id, but the open
    // database still counts no UserNote row.
    EXPECT_TRUE(note->IsNew());
    EXPECT_EQ(
        Storm::DBConnection::Default->SQLSelect(QStringLiteral("SELECT count(*) FROM UserNote"))->Field(0).toInt64(),
        0);
}

TEST_F(LoadingTest, LoadedBenefitRowsAreTaxedWhenPlanIniSaysSo)
{
    const QString file = makeFixtureFile(QStringLiteral("taxed.kx8"), QStringLiteral("loading-couple.sql"));
    // Both keys must be set before the load, since the switch is applied while the rows are being
    // loaded.
    setPlanIni(QStringLiteral("SSNEnableTaxes"), QStringLiteral("YES"));
    setPlanIni(QStringLiteral("PensionEnableTaxes"), QStringLiteral("NO"));
    openAndLoad(file);
    // The client's stored value is 0, as the last check confirms, so this 1 comes from the switch.
    EXPECT_EQ(qv::gSocSec0->GetColumn(QStringLiteral("EnableTaxes")).toInt64(), 1);
    EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("EnableTaxes")).toInt64(), 1);
    // "NO" leaves the stored values: the client's 1 stays 1, the spouse's 0 stays 0.
    EXPECT_EQ(qv::gPension0->GetColumn(QStringLiteral("EnableTaxes")).toInt64(), 1);
    EXPECT_EQ(qv::gPension1->GetColumn(QStringLiteral("EnableTaxes")).toInt64(), 0);
    // In memory only, until the plan is saved.
    EXPECT_EQ(scalarOf(file, QStringLiteral("SELECT EnableTaxes FROM SocSec WHERE ClientID = 0")).toLongLong(), 0);
}

} // namespace loading_test
