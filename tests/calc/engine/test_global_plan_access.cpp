/*
 * Checks that GlobalPlanAccess gives the calculation engine access to records and age arrays held
 * as globals, and that it reports absent ones by exception. One test sends a withdrawal through
 * the engine and finds the result in the global record; the others call the access object
 * directly. Its position-based calls let the caller keep a column position between calls, and its
 * spans expose a whole age series at once. Since these globals outlive a test, TearDown resets
 * them along with the default connection.
 */
#include "calc/engine/GlobalPlanAccess.h"
#include "calc/engine/WorksheetCalc.h"
#include "data/DataConnect.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"
#include "support/Fakes.h"

#include <QDir>

#include <gtest/gtest.h>

namespace qv = qvGlobalFunctions;
using calc::Col;

namespace {

// The engine on the program's own records and module globals, in a fresh
// client file's working copy; no window.
class GlobalPlanAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT ends SetUp and makes GoogleTest skip the test body, so no test works on
        // records without a database. TearDown still runs.
        ASSERT_TRUE(data::connectDefaultTo(QDir(seams.folders->documents()).filePath("engine.kx8")));
        data::installPlanRecordFactory();
        // Only these records are created. The spouse and pension records stay nil, which the tests
        // of nil handling and of the 95-column layout rely on.
        qv::gPlan = Storm::DBObject::New<Plan>();
        qv::gClient = Storm::DBObject::New<Client>();
        qv::gSettings(Storm::DBObject::New<Setting>());
        qv::QVRec = std::make_shared<mainRec>();
    }
    void TearDown() override
    {
        qv::resetGlobals();
        Storm::DBConnection::Default.reset();
    }

    testing_support::SeamGuard seams;
    calc::GlobalPlanAccess plan;
    calc::HeadlessWorksheetHost host;
    // Declared last because members are built in order of declaration, and the engine is given
    // plan and host.
    calc::WorksheetCalc engine {plan, host};
};

} // namespace

TEST_F(GlobalPlanAccessTest, WithdrawsFromTheAggregateHoldingsOfQVRec)
{
    auto& client = *qv::QVRec->TaxDeferredNQ[0];
    client.SetColumn("BalanceProjected", Variant(Currency::fromWhole(100000)));
    client.SetColumn("CostBasis", Variant(Currency::fromWhole(80000)));
    client.SetColumn("MaxWithdrawal", Variant(10.0));
    // Zeroes in the second holding leave the first as the only source of money.
    for (const char* name : {"BalanceProjected", "CostBasis", "MaxWithdrawal"})
        qv::QVRec->TaxDeferredNQ[1]->SetColumn(name, Variant(0.0));
    qv::gSettings()->SetColumn("DisableEarlyDist", Variant(std::int64_t {2}));

    engine.setupProjectionColumns();
    EXPECT_EQ(engine.standardColumnCount(), 95); // no spouse record
    engine.sVal.resize(5, engine.standardColumnCount());
    engine.setCell(2, Col::year, 2030);
    engine.setCell(2, Col::tdBalNQ0, 100000);

    // To net 9,000 at 25 % tax would take 12,000, but the 10 % limit on 100,000 allows 10,000. The
    // gain of 20,000 covers all of that, so the whole withdrawal is taxed: 2,500 tax, 7,500 net,
    // and 1,500 of the request is returned as still unmet.
    EXPECT_EQ(engine.dipintoNQTaxDeferred(9000, 2, 25), Currency::fromWhole(1500));
    EXPECT_DOUBLE_EQ(client.GetColumn("BalanceProjected").toDouble(), 90000);
    EXPECT_DOUBLE_EQ(engine.cell(2, Col::tdBalNQ2_Tax), 2500);
}

TEST_F(GlobalPlanAccessTest, ReportsNilRecordsAndArraysAsTheDataLayerDoes)
{
    EXPECT_TRUE(plan.isNil(calc::PlanRecord::gSpouse));
    EXPECT_THROW(plan.field(calc::PlanRecord::gPension0, "AnnualStart"), NilObjectException);
    EXPECT_THROW(plan.field(calc::PlanRecord::gPlan, "NoSuchColumn"), RuntimeException);
    // The last valid age in this series is 118, so 119 is the first index to fail.
    EXPECT_THROW(plan.series(calc::AgeSeries::ssn0, 119), OutOfBoundsException);
    EXPECT_THROW(plan.holdingField(calc::Holdings::Taxable, 3, "BalanceProjected"), OutOfBoundsException);
    // Comes last, as the holdings check above needs QVRec to be present.
    qv::QVRec.reset();
    EXPECT_THROW(plan.Match(0), NilObjectException);
}

// A run's reads and writes by the position a field was found at give what
// reads and writes by name give, also once the position holds another
// column, lies past the columns or the name is spelt in another case.
TEST_F(GlobalPlanAccessTest, FieldsReadAndWrittenWhereTheyWereFoundAsByName)
{
    using calc::PlanRecord;
    qv::gPlan->SetColumn("RetGoal", Variant(90000.0));
    // A negative position means the column has not been looked up; the call finds it by name and
    // stores where it was.
    qsizetype position = -1;
    EXPECT_EQ(plan.readField(PlanRecord::gPlan, "RetGoal", position).toDouble(), 90000.0);
    ASSERT_GE(position, 0);
    const qsizetype found = position;
    qv::gPlan->SetColumn("RetGoal", Variant(91000.0));
    EXPECT_EQ(plan.readField(PlanRecord::gPlan, "RetGoal", position).toDouble(), 91000.0);
    EXPECT_EQ(position, found);

    // In turn a position of another column, one past the end and one not yet known. Each must fall
    // back to the name and put the correct position back.
    for (const qsizetype stale : { found + 1, qsizetype { 100000 }, qsizetype { -1 } }) {
        position = stale;
        EXPECT_EQ(plan.readField(PlanRecord::gPlan, "RetGoal", position).toDouble(), 91000.0) << stale;
        EXPECT_EQ(position, found) << stale;
    }
    position = found;
    EXPECT_EQ(plan.readField(PlanRecord::gPlan, "retgoal", position).toDouble(), 91000.0);
    position = found;
    EXPECT_THROW(plan.readField(PlanRecord::gPlan, "NoSuchColumn", position), RuntimeException);
    // A failed lookup clears the position, so the caller is not left holding one that belongs to a
    // different column.
    EXPECT_EQ(position, -1);
    EXPECT_THROW(plan.readField(PlanRecord::gPension0, "AnnualStart", position), NilObjectException);

    // Another record in the global: its own column is read.
    qv::gPlan = Storm::DBObject::New<Plan>();
    qv::gPlan->SetColumn("RetGoal", Variant(50000.0));
    position = found;
    EXPECT_EQ(plan.readField(PlanRecord::gPlan, "RetGoal", position).toDouble(), 50000.0);

    auto& taxable = *qv::QVRec->Taxable[1];
    position = -1;
    plan.writeHoldingField(calc::Holdings::Taxable, 1, "BalanceProjected", Variant(1234.5), position);
    ASSERT_GE(position, 0);
    EXPECT_EQ(taxable.GetColumn("BalanceProjected").toDouble(), 1234.5);
    // The stored value takes the kind of the Variant written: the column held a double and now
    // holds Currency. The read below reuses the position that the write found.
    plan.writeHoldingField(calc::Holdings::Taxable, 1, "BalanceProjected", Variant(Currency::fromWhole(7)), position);
    EXPECT_EQ(taxable.GetColumn("BalanceProjected").kind(), Variant::Kind::Currency);
    EXPECT_EQ(plan.readHoldingField(calc::Holdings::Taxable, 1, "BalanceProjected", position).toDouble(), 7.0);
    position = -1;
    EXPECT_THROW(
        plan.writeHoldingField(calc::Holdings::Taxable, 1, "NoSuchColumn", Variant(1.0), position), RuntimeException);
}

// A series as one array is the series by age, and shows later changes.
TEST_F(GlobalPlanAccessTest, SeriesValuesAreTheSeriesByAge)
{
    // Taken before the assignments below, so the new values can only show if the span refers to
    // the global array itself rather than to a copy.
    const std::span<const double> estimates = plan.seriesValues(calc::AgeSeries::ssn0);
    ASSERT_EQ(estimates.size(), 119u); // ages 0 to 118
    qv::ssn0[67] = 31000.0;
    qv::ssn0[118] = 2.0;
    EXPECT_EQ(estimates[67], 31000.0);
    EXPECT_EQ(estimates[118], plan.series(calc::AgeSeries::ssn0, 118));
    const std::span<const double> expenses = plan.seriesValues(calc::AgeSeries::expenseFV1);
    // Series differ in length: this one runs from index 0 to 200, so a caller has to go by the
    // span's size and not assume 119.
    ASSERT_EQ(expenses.size(), 201u);
    qv::expenseFV1[200] = 5.0;
    EXPECT_EQ(expenses[200], plan.series(calc::AgeSeries::expenseFV1, 200));
}
