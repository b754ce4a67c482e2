/*
 * Checks that a transaction guard rolls its connection back on leaving scope without a commit,
 * joins a transaction that is already open, and turns a refused commit into an exception. The
 * tests insert rows into Plan through the shared connection, then look at the transaction flag and
 * the row count. Where the guard's destructor is under test, the guard sits in an inner block and
 * the checks follow its closing brace.
 */
#include "data_fixture.h"

#include "data/storm/StormExceptions.h"

using namespace data_testing;

namespace {

class TransactionGuardTest : public DataTest
{
protected:
    // Counts over the connection that did the inserts, so it would also see uncommitted rows; call
    // it after the transaction has ended.
    qint64 plans()
    {
        auto rs = conn().SQLSelect("SELECT count(*) FROM Plan");
        return rs->Field(0).toInt64();
    }
};

} // namespace

TEST_F(TransactionGuardTest, RollsBackUnlessCommitted)
{
    ASSERT_TRUE(connect(path("guard.kx8")));
    {
        Storm::TransactionGuard transaction(conn());
        EXPECT_TRUE(conn().InTransaction());
        EXPECT_TRUE(conn().SQLExecute("INSERT INTO Plan (RetGoal) VALUES (?)", { Variant(1) }));
    }
    EXPECT_FALSE(conn().InTransaction());
    EXPECT_EQ(plans(), 0);

    {
        Storm::TransactionGuard transaction(conn());
        EXPECT_TRUE(conn().SQLExecute("INSERT INTO Plan (RetGoal) VALUES (?)", { Variant(2) }));
        transaction.commit();
    }
    EXPECT_FALSE(conn().InTransaction());
    // Only the committed row, RetGoal 2, is there; the first block's row stayed undone.
    EXPECT_EQ(plans(), 1);
    EXPECT_TRUE(m_seams.presenter->shown.empty());
}

TEST_F(TransactionGuardTest, AnOpenTransactionIsJoinedNotEnded)
{
    ASSERT_TRUE(connect(path("join.kx8")));
    ASSERT_TRUE(conn().StartTransaction());
    {
        Storm::TransactionGuard inner(conn());
        EXPECT_TRUE(conn().SQLExecute("INSERT INTO Plan (RetGoal) VALUES (?)", { Variant(3) }));
    }
    EXPECT_TRUE(conn().InTransaction()) << "the outer transaction decides";
    conn().CancelTransaction();
    EXPECT_EQ(plans(), 0);
}

TEST_F(TransactionGuardTest, ARefusedCommitIsRolledBackAndSaysWhy)
{
    ASSERT_TRUE(connect(path("refused.kx8")));
    // A deferred foreign key broken at commit time makes the commit fail.
    ASSERT_TRUE(conn().SQLExecute("PRAGMA foreign_keys = ON"));
    ASSERT_TRUE(conn().SQLExecute("CREATE TABLE Parent (ID INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(conn().SQLExecute(
        "CREATE TABLE Child (ID INTEGER PRIMARY KEY, P INTEGER REFERENCES Parent(ID) DEFERRABLE INITIALLY DEFERRED)"));
    Storm::TransactionGuard transaction(conn());
    // No Parent row has ID 99, yet the insert succeeds: a deferred key is checked at commit.
    EXPECT_TRUE(conn().SQLExecute("INSERT INTO Child (P) VALUES (?)", { Variant(99) }));
    EXPECT_TRUE(conn().SQLExecute("INSERT INTO Plan (RetGoal) VALUES (?)", { Variant(4) }));
    try {
        transaction.commit();
        FAIL() << "the commit was accepted";
    } catch (const RuntimeException& e) {
        EXPECT_TRUE(e.message().contains("FOREIGN KEY")) << e.message().toStdString();
    }
    // The guard is still in scope here, so the rollback came from commit() itself and not from the
    // destructor.
    EXPECT_FALSE(conn().InTransaction());
    EXPECT_EQ(plans(), 0);
}

TEST_F(TransactionGuardTest, NoConnectedDatabaseRaises)
{
    Storm::DBConnection unconnected;
    // The braces matter: with parentheses the statement would declare a variable named
    // unconnected.
    EXPECT_THROW(Storm::TransactionGuard { unconnected }, Storm::DatabaseNotConnectedException);
}
