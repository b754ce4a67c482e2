/*
 * Checks that replacing a plan's liabilities changes the table and the in-memory list together, or
 * leaves both alone. The fixture saves a plan, gives it one liability row, adds a row of another
 * plan, and the tests then call replacePlanRecords on the global list. One test follows a success,
 * one an insert refused halfway, and one a missing plan and then a closed connection. Rows are
 * read straight through SQLite, so the checks see the stored types and not converted values.
 */
#include "calc/inputs/inputs_fixture.h"
#include "calc/plan/PlanRecordsReplace.h"
#include "calc/plan/RecordFactories.h"
#include "data/storm/StormExceptions.h"

#include <sqlite3.h>

using namespace inputs_test;

namespace {

class ReplaceTest : public PlanTest
{
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        qv::gPlan->SetColumn("RetGoal", Variant(35000));
        // The plan is saved before the inserts because its ID, which must be at least 1, fills
        // their PlanID.
        ASSERT_TRUE(qv::gPlan->Save());
        ASSERT_GE(qv::gPlan->GetColumn("ID").toInt64(), 1);
        conn().SQLExecute("INSERT INTO Liability (PlanID, Description, Amount) VALUES (?, ?, ?)",
            { qv::gPlan->GetColumn("ID"), Variant(QStringLiteral("Old")), Variant(10.0) });
        // Plan 999 is not the open one, so a replacement must leave this row in place.
        conn().SQLExecute("INSERT INTO Liability (PlanID, Description, Amount) VALUES (?, ?, ?)",
            { Variant(999), Variant(QStringLiteral("Other plan")), Variant(20.0) });
        // Load(1) relies on "Old" being the table's first row and so having ID 1.
        qv::gLiabilities = { Liability::Load(1) };
    }
    static Storm::DBConnection& conn() { return *Storm::DBConnection::Default; }

    // (Description, typeof(Amount)) of every row, read through the C API, by ID.
    static std::vector<std::pair<QString, QString>> rows()
    {
        std::vector<std::pair<QString, QString>> out;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(
            conn().Database(), "SELECT Description, typeof(Amount) FROM Liability ORDER BY ID", -1, &s, nullptr);
        // If the prepare failed, s is null, the step returns an error code instead of SQLITE_ROW
        // and the result is empty; finalizing null does nothing.
        while (sqlite3_step(s) == SQLITE_ROW)
            out.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))),
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
        sqlite3_finalize(s);
        return out;
    }
    static std::shared_ptr<Liability> liability(const QString& description, double amount)
    {
        auto l = AppDb::UnsavedLiability();
        l->Description(description);
        l->Amount(amount);
        return l;
    }
};

} // namespace

TEST_F(ReplaceTest, ReplacesOnlyTheOpenPlansRowsAndThenTheList)
{
    auto a = liability("Mortgage", 250000);
    auto b = liability("Car", 0);
    calc::plan::replacePlanRecords(qv::gLiabilities, { a, b });
    ASSERT_EQ(qv::gLiabilities.size(), 2u);
    EXPECT_EQ(qv::gLiabilities[0], a);
    // Amounts are stored as numbers (an integral amount as an integer), never as text.
    EXPECT_EQ(rows(),
        (std::vector<std::pair<QString, QString>> {
            { "Other plan", "integer" }, { "Mortgage", "integer" }, { "Car", "integer" } }));
    EXPECT_EQ(a->GetColumn("PlanID").toInt64(), qv::gPlan->GetColumn("ID").toInt64());
    EXPECT_FALSE(a->IsNew());
    EXPECT_FALSE(conn().InTransaction());
    EXPECT_TRUE(seams.presenter->shown.empty());
}

TEST_F(ReplaceTest, AFailedInsertLeavesTableListAndCacheAsTheyWere)
{
    // ABORT undoes just the failing insert, so "Good", inserted before it, disappears only when
    // the whole transaction is rolled back.
    ASSERT_TRUE(conn().SQLExecute("CREATE TRIGGER refuse BEFORE INSERT ON Liability WHEN NEW.Description = 'Bad' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    const auto before = rows();
    // A copy of the shared pointers: the later comparison demands the same objects, not equal
    // ones.
    const auto list = qv::gLiabilities;
    const auto cached = Storm::DBObject::CacheSize();
    try {
        calc::plan::replacePlanRecords(qv::gLiabilities, { liability("Good", 1), liability("Bad", 2) });
        FAIL() << "the save went through";
    } catch (const RuntimeException& e) {
        EXPECT_TRUE(e.message().contains("refused by the test")) << e.message().toStdString();
    }
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(qv::gLiabilities, list);
    EXPECT_EQ(Storm::DBObject::CacheSize(), cached);
    EXPECT_FALSE(conn().InTransaction());
    EXPECT_TRUE(seams.presenter->shown.empty()) << "nothing is shown here: the window says it once";
}

TEST_F(ReplaceTest, WithoutAPlanOrADatabaseNothingIsTouched)
{
    const auto list = qv::gLiabilities;
    const auto plan = qv::gPlan;
    const auto x = liability("X", 1);
    qv::gPlan.reset();
    EXPECT_THROW(calc::plan::replacePlanRecords(qv::gLiabilities, { x }), NilObjectException);
    EXPECT_EQ(qv::gLiabilities, list);
    // With the plan back, the second call gets past that check and meets the closed connection.
    qv::gPlan = plan;
    conn().CloseDBConnection();
    EXPECT_THROW(calc::plan::replacePlanRecords(qv::gLiabilities, { x }), Storm::DatabaseNotConnectedException);
    EXPECT_EQ(qv::gLiabilities, list);
}
