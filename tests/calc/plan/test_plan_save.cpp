/*
 * Exercises saving a plan from the main window's entry fields to its database file, with a fake
 * window standing in for the real one. The fixture fills the fields by name, SavePlanData or
 * SaveLoadedPlan copies them into the global records and writes the file, and the tests reopen
 * that file or compare its bytes. The fake logs its backup, save-as and flag calls in order, so a
 * test can tell how far a save got. Failures are brought about through a write hook, refusing
 * folders, fake file calls, NaN values and missing records or fields. A last test covers the
 * look-up that builds the field names.
 */
#include "calc/inputs/inputs_fixture.h"
#include "calc/plan/FieldNames.h"
#include "calc/plan/PlanSave.h"
#include "data/FileStorage.h"
#include "platform/NumberFormat.h"
#include "support/FileCallFakes.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace inputs_test;
using calc::plan::PlanSaveWindow;
using calc::plan::SaveLoadedPlan;
using calc::plan::SavePlanData;

namespace {

// The main window's side of a save: entry fields by name, the changed flag,
// and the backup and save-as commands.
class FakeSaveWindow : public PlanSaveWindow
{
public:
    std::map<QString, QString> fields;
    bool changed = true;
    // Commands in the order the save gave them; tests clear it before a second save so that
    // earlier entries do not count.
    std::vector<QString> calls;
    std::function<bool()> saveAs = [] { return false; }; // cancelled
    QString backupsFolder; // where BackupFile keeps the backups

    // A field that was not set up throws instead of reading as empty, so a save that asks for a
    // name it should not need ends in a report that the tests can see.
    QString userEnteredValue(const QString& field) const override
    {
        const auto it = fields.find(field);
        if (it == fields.end())
            throw KeyNotFoundException("no field " + field);
        return it->second;
    }
    bool ContentsChanged() const override { return changed; }
    void setContentsChanged(bool value) override
    {
        changed = value;
        calls.push_back(value ? "changed" : "unchanged");
    }
    // Writes nothing and only describes a backup, with a fixed time so that the backup's name can
    // be predicted in messages.
    FileStorage::Backup BackupFile(const QString& savedFile) override
    {
        calls.push_back("BackupFile");
        return { backupsFolder, savedFile, QDateTime(QDate(2026, 3, 5), QTime(9, 0)) };
    }
    bool HandleSaveAs() override
    {
        calls.push_back("HandleSaveAs");
        return saveAs();
    }
};

// One pair of table column and entry field. With clientWhole set, the client's 850.6 is expected
// back as 851, while the spouse's 850.6 stays 850.6.
struct Expected
{
    const char* column;
    const char* field;
    bool clientWhole; // the client's value is written as whole-dollar text
};

const Expected kPlan[] = {
    { "RetGoal", "txtRetIncome", false },
    { "Inflation", "txtInflation", false },
    { "EndIllustrationAge", "txtEndIllustrationAge", false },
    { "TaxesBefore_Federal", "txtFedTaxRate", false },
    { "TaxesBefore_StateLocal", "txtStateTaxRate", false },
    { "TaxesBefore_Effective", "txtEffTaxRate", false },
    { "TaxesAfter_Federal", "txtFedTaxRateRet", false },
    { "TaxesAfter_StateLocal", "txtStateTaxRateRet", false },
    { "TaxesAfter_Effective", "txtEffTaxRateRet", false },
};

// Serves both client and spouse; the spouse's field names carry a trailing 1. txtMatch is listed
// twice because the one field feeds two columns.
const Expected kPerson[] = {
    { "RetAge", "txtRetAge", false },
    { "JobIncome", "txtJobIncome", true },
    { "RaisePercent", "txtRaise", false },
    { "TaxDeferredQ_BalanceStart", "txtTaxDeferredBalance", true },
    { "TaxDeferredQ_Contrib", "txtTaxDeferredContrib", false },
    { "TaxDeferredQ_Match", "txtMatch", false },
    { "TaxDeferred_Match", "txtMatch", false },
    { "TaxDeferredQ_Return", "txtTaxDefRet", false },
    { "TaxDeferredQ_RetReturn", "txtTaxDefRetRet", false },
    { "TaxDeferredNQ_BalanceStart", "txtTaxDefNQBalance", true },
    { "TaxDeferredNQ_Contrib", "txtTaxDefNQContrib", false },
    { "TaxDeferredNQ_Return", "txtTaxDefNQRet", false },
    { "TaxDeferredNQ_RetReturn", "txtTaxDefNQRetRet", false },
    { "TaxDeferredNQ_MaxWithdraw", "txtTaxDefNQMaxWithdrawal", false },
    { "TaxDeferredNQ_CostBasis", "txtTaxDefNQCostBasis", true },
    { "Taxable_BalanceStart", "txtTaxBalance", true },
    { "Taxable_Contrib", "txtTaxContrib", false },
    { "Taxable_Return", "txtTaxRet", false },
    { "Taxable_RetReturn", "txtTaxRetRet", false },
    { "TaxFree_BalanceStart", "txtTaxFreeBalance", true },
    { "TaxFree_Contrib", "txtTaxFreeContrib", false },
    { "TaxFree_Return", "txtTaxFreeRet", false },
    { "TaxFree_RetReturn", "txtTaxFreeRetRet", false },
};

const Expected kSocSec[] = {
    { "AnnualStart", "txtSocSec", false },
    { "StartAge", "txtSocSecAge", false },
    { "StopAge", "txtSocSecStopAge", false },
};

const Expected kPension[] = {
    { "AnnualStart", "txtPension", false },
    { "StartAge", "txtPensionAge", false },
    { "StopAge", "txtPensionStopAge", false },
};

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison
// means something only if the bytes taken earlier were not empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PlanSaveTest : public PlanTest
{
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        file = Storm::DBConnection::Default->DataBaseFile;
        // The client file and the connection's own file start out the same; tests that need them
        // to differ change one of them.
        qv::ClientFile = file;
        window.backupsFolder = QFileInfo(file).absolutePath() + "/Backups";
        qv::gSocSec0 = SocSec::New();
        qv::gPension0 = Pension::New();
        // Every field a distinct value; amounts with cents, percentages with fractions.
        double next = 1.25;
        // The running value is captured by reference and climbs across tables and persons, so a
        // column saved from the wrong field shows up as a wrong number. The client's txtRetAge
        // gets 102.55 and the next field 203.85. txtMatch is filled twice and keeps the later
        // value.
        auto fill = [&](const Expected* begin, const Expected* end, int person) {
            for (const Expected* e = begin; e != end; ++e)
                window.fields[name(e->field, person)] = NumberFormat::str(next += 101.3);
        };
        for (int person = 0; person <= 1; ++person) {
            fill(std::begin(kPerson), std::end(kPerson), person);
            fill(std::begin(kSocSec), std::end(kSocSec), person);
            fill(std::begin(kPension), std::end(kPension), person);
        }
        for (const auto& e : kPlan)
            window.fields[e.field] = NumberFormat::str(next += 7.1);
        // Both persons get the same income, so a difference in what is saved can come only from
        // the client's rounding.
        window.fields["txtJobIncome"] = "850.6";
        window.fields["txtJobIncome1"] = "850.6";
        window.fields["txtRaise"] = ""; // an empty field writes 0
    }

    static QString name(const char* field, int person) { return QString::fromLatin1(field) + (person == 1 ? "1" : ""); }
    // Reads the expected number from the current field text, so it follows any change a test
    // makes; an unknown name throws from at().
    double number(const char* field, int person = 0) const
    {
        return Variant::leadingNumber(window.fields.at(name(field, person)));
    }
    // Without this call a test saves a single person. The spouse needs all three records, since
    // the save of a couple fills each of them from the fields ending in 1.
    void makeCouple()
    {
        qv::gSpouse = Client::New();
        qv::gSocSec1 = SocSec::New();
        qv::gPension1 = Pension::New();
    }

    // Reopens the file as the program would and checks the record's row.
    template <typename Rec, std::size_t N>
    void expectRow(const std::shared_ptr<Rec>& saved, const Expected (&table)[N], int person)
    {
        const auto id = saved->GetColumn("ID").toInt64();
        ASSERT_GT(id, 0);
        // Load goes through the default connection, so the caller has to reconnect it to the file
        // first; otherwise the check would not show what reached the disk.
        const auto row = Rec::Load(id);
        for (const auto& e : table) {
            SCOPED_TRACE(testing::Message() << Rec::ClassName << "." << e.column << " person " << person);
            const double n = number(e.field, person);
            // Rounding applies to person 0 alone, and only where the table marks the column as
            // whole dollars.
            const double expected = person == 0 && e.clientWhole ? std::round(n) : n;
            EXPECT_NEAR(row->GetColumn(e.column).toDouble(), expected, 1e-9);
        }
    }
    qint64 countRows(const char* table)
    {
        auto rs = Storm::DBConnection::Default->SQLSelect(QString("SELECT COUNT(*) FROM %1").arg(table));
        // A failed query gives -1, which no expected count can match, so it cannot pass for an
        // empty table.
        return rs ? rs->Field(0).toInt64() : -1;
    }

    QString file;
    FakeSaveWindow window;
};

} // namespace

TEST_F(PlanSaveTest, EveryFieldTheSaveWritesComesBackFromTheFile)
{
    makeCouple();
    qv::gInvestments
        = { make<Investment>({ { "Description", "IRA" } }), make<Investment>({ { "Description", "401k" } }) };
    qv::gInfusions = { make<Infusion>({ { "Description", "Home sale" } }) };
    qv::gExpenses = { make<Expense>({ { "Description", "Wedding" } }) };
    qv::gNotes = { make<UserNote>({ { "Content", "Met on Monday" } }) };
    // Contrib and ContribDP have no entry field in the tables above; they are set on the records
    // directly to show that the save also writes values that do not come from the window.
    qv::gInvestments[1]->SetColumn("Contrib", 6.75);
    qv::gSettings()->SetColumn("ContribDP", "PER");

    EXPECT_TRUE(SavePlanData(window));

    // The record objects hold the client's whole-dollar texts as the save wrote them.
    EXPECT_TRUE(qv::gClient->GetColumn("JobIncome").strictEquals(Variant("851")));
    EXPECT_TRUE(qv::gSpouse->GetColumn("JobIncome").strictEquals(Variant(850.6)));

    // The tuple holds its own shared pointers, so the IDs to look up do not depend on what the
    // globals hold once the file is reopened.
    const auto saved = std::tuple { qv::gPlan,
        qv::gClient,
        qv::gSpouse,
        qv::gSocSec0,
        qv::gSocSec1,
        qv::gPension0,
        qv::gPension1,
        qv::gSettings(),
        qv::gInvestments[1] };
    ASSERT_TRUE(data::connectDefaultTo(file));
    expectRow(std::get<0>(saved), kPlan, 0);
    expectRow(std::get<1>(saved), kPerson, 0);
    expectRow(std::get<2>(saved), kPerson, 1);
    expectRow(std::get<3>(saved), kSocSec, 0);
    expectRow(std::get<4>(saved), kSocSec, 1);
    expectRow(std::get<5>(saved), kPension, 0);
    expectRow(std::get<6>(saved), kPension, 1);
    EXPECT_EQ(
        Plan::Load(std::get<0>(saved)->GetColumn("ID").toInt64())->GetColumn("DateUpdated").toString(), "2026-06-15");
    // The client's raise field was left empty, and the row must hold 0 for it.
    EXPECT_DOUBLE_EQ(
        Client::Load(std::get<1>(saved)->GetColumn("ID").toInt64())->GetColumn("RaisePercent").toDouble(), 0);
    EXPECT_EQ(Setting::Load(std::get<7>(saved)->GetColumn("ID").toInt64())->GetColumn("ContribDP").toString(), "PER");
    EXPECT_DOUBLE_EQ(
        Investment::Load(std::get<8>(saved)->GetColumn("ID").toInt64())->GetColumn("Contrib").toDouble(), 6.75);
    EXPECT_EQ(countRows("Investment"), 2);
    EXPECT_EQ(countRows("Infusion"), 1);
    EXPECT_EQ(countRows("Expense"), 1);
    EXPECT_EQ(countRows("UserNote"), 1);
}

TEST_F(PlanSaveTest, BacksUpFirstAndClearsTheChangedFlagOnlyOnceTheFileIsWritten)
{
    EXPECT_TRUE(SavePlanData(window));
    // The exact list also shows that no save-as was asked for and that the flag was set just once,
    // after the backup.
    EXPECT_EQ(window.calls, (std::vector<QString> { "BackupFile", "unchanged" }));
    EXPECT_FALSE(window.changed);
    EXPECT_TRUE(seams.presenter->shown.empty());
    EXPECT_TRUE(seams.reporter->reports.empty());
}

TEST_F(PlanSaveTest, AFailedWriteLeavesTheFileAndTheFlagAsTheyWere)
{
    // A first good save gives the file known contents to compare with after the failed one.
    ASSERT_TRUE(SavePlanData(window));
    const QByteArray before = bytesOf(file);
    ASSERT_FALSE(before.isEmpty());

    window.changed = true;
    window.calls.clear();
    window.fields["txtRetAge"] = "70";
    // The hook answers false to make a step fail. Here every step but the rename succeeds, so the
    // new contents are ready but never take the old file's place.
    Storm::DBConnection::Default->writeFailureHook
        = [](Storm::DBConnection::WriteStep step) { return step != Storm::DBConnection::WriteStep::Rename; };
    EXPECT_FALSE(SavePlanData(window));

    EXPECT_EQ(window.calls, (std::vector<QString> { "BackupFile", "HandleSaveAs" })); // save-as cancelled
    EXPECT_TRUE(window.changed);
    EXPECT_EQ(bytesOf(file), before);
    // The working copy holds the new value; the next save that succeeds writes it.
    Storm::DBConnection::Default->writeFailureHook = nullptr;
    EXPECT_TRUE(SavePlanData(window));
    EXPECT_FALSE(window.changed);
    // The retirement age of 70 typed before the failed write is now in the file, so its bytes
    // differ.
    EXPECT_NE(bytesOf(file), before);
}

// The save the start makes once it has loaded the plan: nobody asked for
// it, so a file the file system refuses, before anything is written or at
// the write, is told in one box naming the file and why, and no other file
// is asked for; a backup not kept is told only where the file was written.
TEST_F(PlanSaveTest, TheStartsSaveSaysOnceWhyItsFileWasNotWrittenAndAsksForNoOther)
{
    ASSERT_TRUE(SavePlanData(window));
    const QByteArray before = bytesOf(file);
    const QString folder = QFileInfo(file).absolutePath();
    const QString backups = window.backupsFolder;
    // Must match the fake's backup time, 5 March 2026 at 9:00, joined to the plan's file name with
    // its dot turned into an underscore.
    const QString backupName = "plan_kx8_2026-03-05_09_00_00";
    const QString notKept = "The backup copy \"" + backupName
        + "\" could not be written: " + FileStorage::whyNotWritten(EACCES, backups + "/" + backupName)
        + ".\n\nThe save goes on without a backup copy.";
    const QString told = "The plan could not be saved in \"" + file
        + "\" at this start: %1.\n\nThe file stays as it "
          "was, and no backup copy was kept.";
    // The cases differ in how far the save gets. A refusing folder stops it before the backup, so
    // no calls are logged; a full disk is met only after the backup call; a refusing backups
    // folder does not stop it, and the flag is cleared. An error number of 0 means no refusal.
    const struct
    {
        const char* what;
        int folderRefusal; // as cheap facts tell
        bool fullDisk;
        int backupsRefusal; // the backups folder's, as cheap facts tell
        std::vector<QString> calls;
        QStringList alerts;
    } cases[] = {
        { "a read-only folder", EROFS, false, 0, {}, { told.arg(FileStorage::whyNotWritten(EROFS, file)) } },
        { "a full disk", 0, true, 0, { "BackupFile" }, { told.arg(FileStorage::whyNotWritten(ENOSPC, file)) } },
        { "room for the file but not its backup", 0, false, EACCES, { "BackupFile", "unchanged" }, { notKept } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.changed = true;
        window.calls.clear();
        seams.presenter->shown.clear();
        if (c.folderRefusal != 0)
            seams.folders->refusing.insert(folder, c.folderRefusal);
        if (c.backupsRefusal != 0)
            seams.folders->refusing.insert(backups, c.backupsRefusal);
        {
            // The inner block keeps the fake file calls in place for this one save, so the checks
            // below read the real file.
            const testing_support::FileCallsInPlace calls(
                c.fullDisk ? testing_support::RefusingFileCalls::fullDiskAt(folder) : nullptr);
            // Having the backup message as the expected alert doubles as the sign that the file
            // was written, which is the one case where the save returns true.
            EXPECT_EQ(SaveLoadedPlan(window), c.alerts.front() == notKept);
        }
        // Both refusals are lifted before the next case, which would otherwise inherit them.
        seams.folders->refusing.remove(backups);
        seams.folders->refusing.remove(folder);
        QStringList alerts;
        for (const auto& shown : seams.presenter->shown)
            alerts << shown.kind + ": " + shown.text;
        QStringList expected;
        for (const QString& alert : c.alerts)
            expected << "alert: " + alert;
        EXPECT_EQ(alerts.join('\n').toStdString(), expected.join('\n').toStdString());
        EXPECT_EQ(window.calls, c.calls);
        EXPECT_EQ(window.changed, c.alerts.front() != notKept);
        // The bytes were taken once, before the loop. The case that does write the file comes
        // last, because a refused case after it would be compared with contents from before that
        // write.
        if (c.alerts.front() != notKept) {
            EXPECT_EQ(bytesOf(file), before);
        }
        EXPECT_TRUE(seams.reporter->reports.empty());
    }
}

TEST_F(PlanSaveTest, SaveAsAfterAFailedWriteSavesToTheChosenFile)
{
    const QString other = QFileInfo(file).absolutePath() + "/other.kx8";
    Storm::DBConnection::Default->writeFailureHook = [](auto) { return false; };
    // Acts as a user who picks another file: it lifts the failure, points the client file there
    // and runs a whole new save inside the first one.
    window.saveAs = [&] {
        Storm::DBConnection::Default->writeFailureHook = nullptr;
        qv::ClientFile = other;
        return SavePlanData(window);
    };
    // The outer save still returns false for its own failed write, although the nested one
    // succeeded and cleared the flag.
    EXPECT_FALSE(SavePlanData(window));
    EXPECT_FALSE(window.changed);
    EXPECT_TRUE(QFile::exists(other));
    ASSERT_TRUE(data::connectDefaultTo(other));
    EXPECT_EQ(countRows("Client"), 1);
}

TEST_F(PlanSaveTest, WithoutASpouseTheSpousesFieldsAndRowsAreLeftAlone)
{
    // Between them, the loop and the erase after it remove every field ending in 1. If the save
    // asked for one, the fake would throw and the report list below would not be empty.
    for (auto it = window.fields.begin(); it != window.fields.end();)
        it = it->first.endsWith("1") && it->first != "txtRetAge1" ? window.fields.erase(it) : std::next(it);
    window.fields.erase("txtRetAge1");
    // A spouse's record is present while the spouse is not; the single SocSec row counted below
    // shows that it was not saved.
    qv::gSocSec1 = SocSec::New();
    qv::gSocSec1->SetColumn("AnnualStart", 1000.0);
    EXPECT_TRUE(SavePlanData(window));
    EXPECT_TRUE(seams.reporter->reports.empty());
    EXPECT_EQ(countRows("SocSec"), 1);
    EXPECT_EQ(countRows("Client"), 1);
}

TEST_F(PlanSaveTest, ARecordThatCannotBeSavedIsShownAndKeepsTheFlagSet)
{
    makeCouple();
    // NaN makes these three records fail to save, while the remaining ones go through.
    qv::gClient->SetColumn("LifeExpectancy", std::nan(""));
    qv::gSettings()->SetColumn("DistType", std::nan(""));
    qv::gSpouse->SetColumn("LifeExpectancy", std::nan(""));
    EXPECT_TRUE(SavePlanData(window)); // the file was written with the rest
    // The return value speaks for the file and the flag for the data: since three records were not
    // saved, the plan still counts as changed.
    EXPECT_TRUE(window.changed);
    std::vector<QString> titles;
    for (const auto& s : seams.presenter->shown)
        titles.push_back(s.title + "/" + (s.title == "Error Saving Data" ? QString() : s.text));
    EXPECT_EQ(titles,
        (std::vector<QString> { "Error Saving Data/",
            "Save/Problem saving Client",
            "Error Saving Data/",
            "Settings Error/Problem saving Settings",
            "Error Saving Data/",
            "Error/Problem saving Spouse" }));
    // The rest reached the file.
    ASSERT_TRUE(data::connectDefaultTo(file));
    EXPECT_EQ(countRows("Plan"), 1);
    EXPECT_EQ(countRows("SocSec"), 2);
}

TEST_F(PlanSaveTest, AnExceptionIsReportedAndEndsTheSaveBeforeTheFile)
{
    ASSERT_TRUE(SavePlanData(window));
    const QByteArray before = bytesOf(file);
    window.changed = true;
    window.calls.clear();
    // Without settings the save throws after the backup but before the write, so the log stops at
    // BackupFile and no save-as is offered.
    qv::gSettings(nullptr);
    EXPECT_FALSE(SavePlanData(window));
    ASSERT_EQ(seams.reporter->reports.size(), 1u);
    EXPECT_EQ(seams.reporter->reports[0].className, "NilObjectException");
    EXPECT_FALSE(seams.reporter->reports[0].quit);
    EXPECT_TRUE(window.changed);
    EXPECT_EQ(window.calls, (std::vector<QString> { "BackupFile" }));
    EXPECT_EQ(bytesOf(file), before);

    // Settings are restored so that the next save fails on the missing field and not on them
    // again.
    qv::gSettings(Setting::New());
    window.fields.erase("txtTaxFreeRetRet");
    EXPECT_FALSE(SavePlanData(window));
    EXPECT_EQ(seams.reporter->reports.back().className, "KeyNotFoundException");
}

TEST_F(PlanSaveTest, WithNoClientFileTheConnectionsOwnFileIsWritten)
{
    // An empty client file makes the save fall back on the connection's DataBaseFile, which is why
    // the same file changes.
    qv::ClientFile.clear();
    const QByteArray before = bytesOf(file);
    EXPECT_TRUE(SavePlanData(window));
    EXPECT_NE(bytesOf(file), before);
    EXPECT_FALSE(window.changed);

    // A connection without a file cannot be written: the save-as follows.
    window.changed = true;
    window.calls.clear();
    // Now neither path names a file, so the write fails and the cancelled save-as leaves the flag
    // set.
    Storm::DBConnection::Default->DataBaseFile.clear();
    EXPECT_FALSE(SavePlanData(window));
    EXPECT_EQ(window.calls, (std::vector<QString> { "BackupFile", "HandleSaveAs" }));
    EXPECT_TRUE(window.changed);
}

namespace {

// Field names are kept by where their text lies: the same place with another
// text gives the new text, never the one kept.
TEST(FieldNames, AreKeptByPlaceYetFollowATextThatChanged)
{
    const QString& client = calc::plan::fieldName("txtRetAge");
    EXPECT_EQ(client, QStringLiteral("txtRetAge"));
    EXPECT_EQ(calc::plan::fieldName("txtRetAge", true), QStringLiteral("txtRetAge1"));
    // Comparing addresses shows that the second look-up returned the kept string and not a new one
    // with equal text.
    EXPECT_EQ(&calc::plan::fieldName("txtRetAge"), &client);

    char buffer[16] = "txtSocSec";
    EXPECT_EQ(calc::plan::fieldName(buffer, true), QStringLiteral("txtSocSec1"));
    // Same address, new text. Both the plain and the spouse's form are asked for again, since an
    // outdated entry could remain in either.
    std::strcpy(buffer, "txtPension");
    EXPECT_EQ(calc::plan::fieldName(buffer), QStringLiteral("txtPension"));
    EXPECT_EQ(calc::plan::fieldName(buffer, true), QStringLiteral("txtPension1"));

    // A name handed out stays whole while many more are looked up (as two
    // look-ups in one call's arguments do).
    const QString& held = calc::plan::fieldName("txtJobIncome", true);
    // The strings are all built before the first look-up and stay alive, so the 2000 names lie at
    // 2000 different places. Looking each up while the vector still grew could move them and reuse
    // addresses.
    std::vector<std::string> others;
    for (int i = 0; i < 2000; ++i)
        others.push_back("field" + std::to_string(i));
    for (const std::string& other : others)
        calc::plan::fieldName(other.c_str());
    // Reads through the old reference, which would dangle if the added entries had moved or
    // dropped the kept names.
    EXPECT_EQ(held, QStringLiteral("txtJobIncome1"));
}

} // namespace
