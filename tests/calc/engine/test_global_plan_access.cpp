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
        ASSERT_TRUE(data::connectDefaultTo(QDir(seams.folders->documents()).filePath("engine.kx8")));
        data::installPlanRecordFactory();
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
    calc::WorksheetCalc engine {plan, host};
};

} // namespace

TEST_F(GlobalPlanAccessTest, WithdrawsFromTheAggregateHoldingsOfQVRec)
{
    auto& client = *qv::QVRec->TaxDeferredNQ[0];
    client.SetColumn("BalanceProjected", Variant(Currency::fromWhole(100000)));
    client.SetColumn("CostBasis", Variant(Currency::fromWhole(80000)));
    client.SetColumn("MaxWithdrawal", Variant(10.0));
    for (const char* name : {"BalanceProjected", "CostBasis", "MaxWithdrawal"})
        qv::QVRec->TaxDeferredNQ[1]->SetColumn(name, Variant(0.0));
    qv::gSettings()->SetColumn("DisableEarlyDist", Variant(std::int64_t {2}));

    engine.setupProjectionColumns();
    EXPECT_EQ(engine.standardColumnCount(), 95); // no spouse record
    engine.sVal.resize(5, engine.standardColumnCount());
    engine.setCell(2, Col::year, 2030);
    engine.setCell(2, Col::tdBalNQ0, 100000);

    EXPECT_EQ(engine.dipintoNQTaxDeferred(9000, 2, 25), Currency::fromWhole(1500));
    EXPECT_DOUBLE_EQ(client.GetColumn("BalanceProjected").toDouble(), 90000);
    EXPECT_DOUBLE_EQ(engine.cell(2, Col::tdBalNQ2_Tax), 2500);
}

TEST_F(GlobalPlanAccessTest, ReportsNilRecordsAndArraysAsTheDataLayerDoes)
{
    EXPECT_TRUE(plan.isNil(calc::PlanRecord::gSpouse));
    EXPECT_THROW(plan.field(calc::PlanRecord::gPension0, "AnnualStart"), NilObjectException);
    EXPECT_THROW(plan.field(calc::PlanRecord::gPlan, "NoSuchColumn"), RuntimeException);
    EXPECT_THROW(plan.series(calc::AgeSeries::ssn0, 119), OutOfBoundsException);
    EXPECT_THROW(plan.holdingField(calc::Holdings::Taxable, 3, "BalanceProjected"), OutOfBoundsException);
    qv::QVRec.reset();
    EXPECT_THROW(plan.Match(0), NilObjectException);
}
