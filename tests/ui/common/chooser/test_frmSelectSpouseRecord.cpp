/*
 * Checks how the chooser settles on one record when several are found for the spouse: it lists
 * them, lets the user tick one, returns that one and deletes the others. ChooseValidRecord waits
 * for the user through the static modalRunner, which most tests replace with a function that
 * clicks in the window and hides it. The last test leaves the runner alone and clicks from inside
 * the real modal loop. The records live in memory and only note that they were deleted, so each
 * test can check what was kept.
 */
#include "ui/common/chooser/frmSelectSpouseRecord.h"

#include "data/storm/StormExceptions.h"
#include "support/Fakes.h"
#include "support/GridFakes.h"
#include "support/ModalUser.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// A record held in memory: columns by name, and a note of its deletion.
class FakeRecord : public Storm::DBObject
{
public:
    FakeRecord(const QString& table, std::map<QString, Variant> columns)
        : DBObject(table)
        , m_columns(std::move(columns))
    {
    }
    Storm::DBObjectPtr MakeBlank() const override { return {}; }
    // Throws for a column the record was not given. A test can thus produce a record with a
    // missing column just by leaving it out.
    Variant GetColumn(const QString& name) const override
    {
        auto it = m_columns.find(name);
        if (it == m_columns.end())
            throw Storm::ColumnNotFoundException(*this, name);
        return it->second;
    }
    bool Delete() override
    {
        deleted = true;
        return deleteSucceeds;
    }
    bool deleted = false;
    bool deleteSucceeds = true;

private:
    std::map<QString, Variant> m_columns;
};

// The owner is told by ClientID: "1" is the spouse asked for in these tests, while "0" or an empty
// text is the client, whose records are not offered.
std::shared_ptr<FakeRecord> socSec(const QString& clientId, int startAge, int amount)
{
    return std::make_shared<FakeRecord>(QStringLiteral("SocSec"),
        std::map<QString, Variant> {
            { "ClientID", Variant(clientId) }, { "StartAge", Variant(startAge) }, { "AnnualStart", Variant(amount) } });
}

class ChooserTest : public ::testing::Test
{
protected:
    // modalRunner is static and shared by all windows, so each test puts back what it found.
    // Otherwise a replaced runner would stay in force for the tests after it.
    void SetUp() override { saved = frmSelectSpouseRecord::modalRunner; }
    void TearDown() override { frmSelectSpouseRecord::modalRunner = saved; }

    // Acts as the user while the window waits: clicks the rows, then "Continue".
    void userClicks(std::vector<int> rows, bool pressContinue = true)
    {
        // The function runs later, inside ChooseValidRecord, when userClicks has long returned.
        // The rows and the flag are therefore captured by value.
        frmSelectSpouseRecord::modalRunner = [this, rows, pressContinue](frmSelectSpouseRecord& w) {
            w.show();
            shownHeight = w.height();
            EXPECT_FALSE(w.SelectButton()->isEnabled());
            // A click on a disabled button does nothing in Qt, so the window must still be there
            // afterwards.
            w.SelectButton()->click();
            EXPECT_TRUE(w.isVisible()) << "Continue without a ticked row is refused";
            for (int r : rows)
                testing_support::clickCell(*w.DataView1(), r, 1);
            if (pressContinue)
                w.SelectButton()->click();
            // Read before hide(), so it tells whether Continue itself closed the window.
            stillShown = w.isVisible();
            w.hide();
        };
    }

    testing_support::SeamGuard seams;
    std::function<void(frmSelectSpouseRecord&)> saved;
    int shownHeight = 0;
    bool stillShown = false;
};

} // namespace

TEST_F(ChooserTest, KeepsTheTickedRecordAndDeletesTheOthers)
{
    auto client = socSec(QStringLiteral("0"), 62, 20000);
    auto first = socSec(QStringLiteral("1"), 67, 18000);
    auto second = socSec(QStringLiteral("1"), 70, 24000);
    Storm::RecordList records { client, first, second };
    frmSelectSpouseRecord window;
    // With two spouse records listed from the last one back, grid row 1 is the first of them, the
    // one with a start age of 67.
    userClicks({ 1 });
    const auto result = window.ChooseValidRecord(records, 1, QStringLiteral("SocSec"));
    EXPECT_EQ(result, first);
    EXPECT_TRUE(second->deleted);
    EXPECT_FALSE(first->deleted);
    EXPECT_FALSE(client->deleted);
    // The kept record leaves the list as well as the deleted one. It comes back only as the return
    // value, and a caller that drops that value has lost it from the list.
    EXPECT_EQ(records, Storm::RecordList { client });
    EXPECT_FALSE(stillShown);
    // The grid lists the records from the last one back.
    EXPECT_EQ(window.DataView1()->Cell(0, 0), QStringLiteral("70"));
    EXPECT_EQ(window.DataView1()->Cell(1, 1), QStringLiteral("18000"));
    EXPECT_TRUE(
        window.Label1()->text().startsWith(QStringLiteral("More than one Spouse Social Security record was found. ")));
    // Two rows shown: the height follows them (up to 0.6 of the screen).
    const double screen = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(shownHeight, static_cast<int>(std::min(0.6 * screen, 325.0)));
}

TEST_F(ChooserTest, OnlyTheLastRowClickedIsTickedAndKept)
{
    std::vector<std::shared_ptr<FakeRecord>> spouse;
    Storm::RecordList records;
    for (int i = 0; i < 3; ++i) {
        spouse.push_back(socSec(QStringLiteral("1"), 60 + i, 1000 * i));
        records.push_back(spouse.back());
    }
    frmSelectSpouseRecord window;
    // The second click on row 2 does not clear its tick, and the click on it has already cleared
    // row 0. At most one row is ticked at a time.
    userClicks({ 0, 2, 2 });
    // The record kind is accepted in lower case too.
    const auto result = window.ChooseValidRecord(records, 1, QStringLiteral("socsec"));
    EXPECT_EQ(result, spouse[0]) << "grid row 2 lists the first record";
    EXPECT_FALSE(window.DataView1()->CellCheck(0, 0));
    EXPECT_TRUE(window.DataView1()->CellCheck(2, 0));
    EXPECT_TRUE(spouse[1]->deleted);
    EXPECT_TRUE(spouse[2]->deleted);
    EXPECT_FALSE(spouse[0]->deleted);
}

TEST_F(ChooserTest, LeavingWithoutAChoiceDeletesNothing)
{
    auto a = socSec(QStringLiteral("1"), 62, 1);
    auto b = socSec(QStringLiteral("1"), 63, 2);
    Storm::RecordList records { a, b };
    frmSelectSpouseRecord window;
    // This runner closes the window without ticking a row, as a user who leaves it would. The
    // result is null and both records stay.
    frmSelectSpouseRecord::modalRunner = [](frmSelectSpouseRecord& w) { w.hide(); };
    EXPECT_EQ(window.ChooseValidRecord(records, 1, QStringLiteral("Pension")), nullptr);
    EXPECT_FALSE(a->deleted);
    EXPECT_FALSE(b->deleted);
    EXPECT_TRUE(window.Label1()->text().startsWith(QStringLiteral("More than one Spouse Pension record")));

    Storm::RecordList clientsOnly { socSec(QString(), 62, 1) };
    frmSelectSpouseRecord other;
    int waits = 0;
    frmSelectSpouseRecord::modalRunner = [&](frmSelectSpouseRecord&) { ++waits; };
    EXPECT_EQ(other.ChooseValidRecord(clientsOnly, 1, QStringLiteral("SocSec")), nullptr);
    EXPECT_EQ(waits, 0) << "an empty ClientID is the client's; with no row to tick the window is not shown";
    EXPECT_EQ(clientsOnly.size(), 1u);
}

TEST_F(ChooserTest, ClientRecordsShowThreeColumns)
{
    auto make = [](const QString& name, int age, int income) {
        // ClientID is a number here and a text in the Social Security records. Both forms have to
        // match the 1 that is asked for.
        return std::make_shared<FakeRecord>(QStringLiteral("Client"),
            std::map<QString, Variant> { { "ClientID", Variant(1) },
                { "FirstName", Variant(name) },
                { "RetAge", Variant(age) },
                { "JobIncome", Variant(income) } });
    };
    Storm::RecordList records { make(QStringLiteral("Ann"), 65, 50000), make(QStringLiteral("Anne"), 66, 52000) };
    frmSelectSpouseRecord window;
    userClicks({ 0 });
    window.ChooseValidRecord(records, 1, QStringLiteral("Client"));
    const piDogDataView::DataView& grid = *window.DataView1();
    ASSERT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.Column(0)->Heading, QStringLiteral("First Name"));
    EXPECT_EQ(grid.Column(1)->Heading, QStringLiteral("Retirement Age"));
    EXPECT_EQ(grid.Column(2)->Heading, QStringLiteral("Retirement Income"));
    EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("Anne"));
    // For client records the kind in the message is empty, which leaves two blanks between
    // "Spouse" and "record".
    EXPECT_TRUE(window.Label1()->text().startsWith(QStringLiteral("More than one Spouse  record was found.")));
}

TEST_F(ChooserTest, AMissingColumnFailsBeforeTheWindowShows)
{
    Storm::RecordList records { std::make_shared<FakeRecord>(
        QStringLiteral("SocSec"), std::map<QString, Variant> { { "ClientID", Variant(1) } }) };
    frmSelectSpouseRecord window;
    int waits = 0;
    frmSelectSpouseRecord::modalRunner = [&](frmSelectSpouseRecord&) { ++waits; };
    // The columns are read while the grid is filled, before the runner is called, so the exception
    // reaches the caller and waits stays 0.
    EXPECT_THROW(window.ChooseValidRecord(records, 1, QStringLiteral("SocSec")), Storm::ColumnNotFoundException);
    EXPECT_EQ(waits, 0);
}

TEST_F(ChooserTest, ShorterWindowKeepsButtonAndGridLockedToTheBottom)
{
    frmSelectSpouseRecord window;
    window.show();
    window.resize(610, 300);
    // The button keeps its distance from the bottom edge, 300 - 260 = 40, and the grid gives up
    // height, while the label stays at the top.
    EXPECT_EQ(window.SelectButton()->geometry().top(), 260);
    EXPECT_EQ(window.DataView1()->height(), 98);
    EXPECT_EQ(window.Label1()->geometry().top(), 20);
}

// The chooser in the desktop's own modal loop (QDialog::exec, the runner as
// the program has it), the user clicking from inside that loop.
TEST_F(ChooserTest, TheRealModalRunEndsAtContinueWithTheTickedRecord)
{
    auto first = socSec(QStringLiteral("1"), 67, 18000);
    auto second = socSec(QStringLiteral("1"), 70, 24000);
    Storm::RecordList records { first, second };
    frmSelectSpouseRecord window;
    int handed = 0;
    // The user has to be in place before ChooseValidRecord is called, because that call does not
    // return until the modal loop ends.
    testing_support::ModalUser<frmSelectSpouseRecord> user([&](frmSelectSpouseRecord& w) {
        ++handed;
        testing_support::clickCell(*w.DataView1(), 0, 1);
        w.SelectButton()->click();
    });
    const auto result = window.ChooseValidRecord(records, 1, QStringLiteral("SocSec"));
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(result, second) << "grid row 0 lists the last record";
    EXPECT_TRUE(first->deleted);
    EXPECT_FALSE(window.isVisible());
}
