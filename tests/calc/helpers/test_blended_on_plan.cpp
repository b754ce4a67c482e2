/*
 * Runs the blend on the global plan record instead of on plain structs. The fixture connects a
 * database, installs the record factory and builds the aggregate; the blend then reads slots 0 and
 * 1 of each group, writes slot 2 and sets two global rates.
 */
#include "calc/helpers/BlendedReturns.h"

#include "data/DataConnect.h"
#include "data/qvGlobals.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace {

using namespace qvGlobalFunctions;

class BlendOnPlanTest : public ::testing::Test
{
protected:
    BlendOnPlanTest()
    {
        // A fatal assertion cannot be used in a constructor, so a failed connection is recorded
        // and the setup goes on.
        EXPECT_TRUE(data::connectDefaultTo(QString()));
        data::installPlanRecordFactory();
        QVRec = std::make_shared<mainRec>();
    }
    ~BlendOnPlanTest() override
    {
        resetGlobals();
        Storm::DBConnection::Default.reset();
    }
    static void set(const std::shared_ptr<Investment>& slot, double balance, double pre, double ret)
    {
        slot->SetColumn("BalanceStart", balance);
        slot->SetColumn("PreReturn", pre);
        slot->SetColumn("RetReturn", ret);
    }

    testing_support::SeamGuard seams;
};

TEST_F(BlendOnPlanTest, FillsTheJointSlotsAndTheGlobals)
{
    // Zeroing every slot leaves the two set below as the whole portfolio.
    for (auto* group :
        { &QVRec->TaxDeferred, &QVRec->TaxDeferredQ, &QVRec->TaxDeferredNQ, &QVRec->Taxable, &QVRec->TaxFree }) {
        for (const auto& slot : *group)
            set(slot, 0, 0, 0);
    }
    set(QVRec->Taxable[0], 100000, 6, 4);
    set(QVRec->TaxFree[1], 50000, 9, 5);
    calcBlendedReturns();
    EXPECT_DOUBLE_EQ(retBlendBeforeRet, 7.0);
    // Weights are 0.6667 and 0.3333: 4 × 0.6667 + 5 × 0.3333 = 4.3333, kept as 4.33.
    EXPECT_DOUBLE_EQ(retBlendAfterRet, 4.33);
    EXPECT_DOUBLE_EQ(QVRec->Taxable[2]->GetColumn("BalanceStart").toDouble(), 100000);
    EXPECT_DOUBLE_EQ(QVRec->TaxFree[2]->GetColumn("PreReturn").toDouble(), 9);
    EXPECT_DOUBLE_EQ(QVRec->TaxDeferred[2]->GetColumn("RetReturn").toDouble(), 0);
}

TEST_F(BlendOnPlanTest, MissingAggregateOrSlot)
{
    retBlendBeforeRet = 1.5;
    QVRec->TaxFree[1].reset();
    EXPECT_THROW(calcBlendedReturns(), NilObjectException);
    // The failed run must leave the earlier global rate in place.
    EXPECT_DOUBLE_EQ(retBlendBeforeRet, 1.5);
    QVRec.reset();
    EXPECT_THROW(calcBlendedReturns(), NilObjectException);
}

} // namespace
