/*
 * Checks the mainRec aggregate and the program-wide values in qvGlobalFunctions. Building a
 * mainRec needs an open default connection, so the aggregate tests connect first. Its ages live in
 * the shared qv::gAge, which resetGlobals sets back to zero. The last test makes no connection and
 * covers start values, array bounds and a replaceable source.
 */
#include "data/data_fixture.h"

#include "data/storm/StormExceptions.h"

#include <set>

using namespace data_testing;
namespace qv = qvGlobalFunctions;

namespace {

class Aggregate : public DataTest
{
};

} // namespace

TEST_F(Aggregate, FreshAggregateHoldsZerosAndSixteenDistinctUnsavedRecords)
{
    ASSERT_TRUE(connect(path("agg.kx8")));
    mainRec rec;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rec.Age[i], 0);
        EXPECT_EQ(rec.JobIncome[i].raw(), 0);
        EXPECT_EQ(rec.Match[i], 0.0);
        EXPECT_EQ(rec.EffTaxRate[i], 0.0);
    }
    EXPECT_EQ(rec.NetWorth, 0);
    ASSERT_NE(rec.Settings, nullptr);
    EXPECT_TRUE(rec.Settings->IsNew());

    // The set holds addresses, so a record used in two slots would count once and leave the size
    // under 15; Settings, checked above, is the sixteenth.
    std::set<const Investment*> distinct;
    for (const auto* group : { &rec.Taxable, &rec.TaxDeferred, &rec.TaxDeferredNQ, &rec.TaxDeferredQ, &rec.TaxFree }) {
        for (const auto& inv : *group) {
            ASSERT_NE(inv, nullptr);
            EXPECT_TRUE(inv->IsNew());
            EXPECT_TRUE((*inv)["BalanceStart"].value().strictEquals(Variant(QString())));
            EXPECT_EQ((*inv)["CostBasis"].toDouble(), 0.0);
            distinct.insert(inv.get());
        }
    }
    EXPECT_EQ(distinct.size(), 15u);

    mainRec other;
    EXPECT_NE(other.TaxFree[2], rec.TaxFree[2]) << "two aggregates never share records";

    auto loose = Investment::New();
    EXPECT_TRUE(loose->IsNew());
    (*rec.TaxDeferredNQ[0])["CostBasis"] = 1200.5;
    EXPECT_EQ((*rec.TaxDeferredNQ[0])["CostBasis"].toDouble(), 1200.5);
    // Setting CostBasis changed only the record in memory; without a Save the table stays empty.
    EXPECT_EQ(conn().SQLSelect("SELECT count(*) FROM Investment")->Field(0).toInt64(), 0) << "never stored";
}

// The aggregate's ages are the plan's own: set through either, every
// aggregate and the plan read the same, so no page or estimate that reads
// the aggregate prints an age the plan does not run on.
TEST_F(Aggregate, ItsAgesAreThePlansAges)
{
    ASSERT_TRUE(connect(path("agg.kx8")));
    qv::resetGlobals();
    mainRec rec;
    const mainRec other;
    qv::gAge[0] = 70;
    qv::gAge[1] = 63;
    EXPECT_EQ(rec.Age[0], 70);
    EXPECT_EQ(other.Age[1], 63);
    rec.Age[1] = 58;
    EXPECT_EQ(qv::gAge[1], 58);
    EXPECT_EQ(other.Age[1], 58);
    qv::resetGlobals();
    EXPECT_EQ(rec.Age[0], 0);
    // There are two ages, so index 2 is the first past the end.
    EXPECT_THROW(rec.Age[2], OutOfBoundsException);
}

TEST_F(Aggregate, NeedsAConnectedDefaultConnectionAndKeepsThePreviousOne)
{
    ASSERT_TRUE(connect(path("agg.kx8")));
    qv::QVRec = std::make_shared<mainRec>();
    const auto previous = qv::QVRec;
    Storm::DBConnection::Default->CloseDBConnection();
    // Construction throws before the assignment runs, so QVRec keeps its old pointer, which the
    // last line compares with previous.
    EXPECT_THROW(qv::QVRec = std::make_shared<mainRec>(), Storm::DatabaseNotConnectedException);
    // Closing left the connection object in place; reset drops it, hence a different exception
    // from the same call.
    Storm::DBConnection::Default.reset();
    EXPECT_THROW(qv::QVRec = std::make_shared<mainRec>(), NilObjectException);
    EXPECT_EQ(qv::QVRec, previous);
}

TEST(ModuleGlobals, StartValuesAndAccessors)
{
    testing_support::SeamGuard seams;
    qv::resetGlobals();
    EXPECT_EQ(qv::gSettings(), nullptr);
    EXPECT_EQ(qv::gPlan, nullptr);
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    EXPECT_EQ(qv::theWorksheet2011, nullptr);

    EXPECT_EQ(qv::ssMaxYear(), 2126);
    // Moving the clock to 2031 must not move the year, because an earlier call has already fixed
    // it.
    seams.clock->set(QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
    EXPECT_EQ(qv::ssMaxYear(), 2126) << "read once per run";

    EXPECT_EQ(qv::MaxReturn(), 12);
    qv::setMaxReturnSource([] { return std::int64_t(9); });
    EXPECT_EQ(qv::MaxReturn(), 9);

    qv::expenseFV0[200] = 5.0;
    EXPECT_EQ(qv::expenseFV0[200], 5.0);
    // 200 is the last valid index here, so 201 throws; negative indexes throw as well.
    EXPECT_THROW(qv::expenseFV0[201], OutOfBoundsException);
    EXPECT_THROW(qv::gAge[-1], OutOfBoundsException);
    EXPECT_THROW(qv::ssn0[119], OutOfBoundsException);
    EXPECT_EQ(qv::NationalAverage.UBound, 2500);
    qv::resetGlobals();
    EXPECT_EQ(qv::expenseFV0[200], 0.0);
}
