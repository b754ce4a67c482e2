/*
 * Checks how typed contributions become investment rows, both through the assistant window and by
 * calling addTypedContributions directly. The tests put amounts into the plan's contribution
 * groups, run the transfer, then read the resulting rows back from the shared qv::gInvestments
 * list. A last test covers the percent and dollar conversion on its own, without the fixture.
 */
#include "editors_fixture.h"

#include "calc/inputs/ContribConversion.h"
#include "ui/editors/frmAsset2.h"

#include <QCheckBox>

using namespace editors_test;

namespace {

class AssistantTest : public EditorTest
{
protected:
    // Index 0 is the client and 1 the spouse within each group. The amount goes straight into the
    // record, past any input window.
    static void typed(const mainRec::Group& group, std::size_t person, double amount)
    {
        group[person]->SetColumn("Contrib", Variant(amount));
    }
    // Keeps list order, so one comparison checks the number of rows as well as their sequence.
    static QStringList descriptions()
    {
        QStringList out;
        for (const auto& i : qv::gInvestments)
            out << i->GetColumn("Description").toString();
        return out;
    }
};

} // namespace

TEST_F(AssistantTest, YesAddsEveryTypedContributionInOrderAndMatchesEnabledRows)
{
    makeCouple();
    qv::gClient->SetColumn("FirstName", Variant(QStringLiteral("Ann")));
    // An enabled client qualified row takes its amount; a disabled taxable one and a joint one do not match.
    investment({ { "UseIt", Variant(true) },
        { "Description", Variant(QStringLiteral("Plan 401k")) },
        { "Owner", Variant(0) },
        { "ClientID", Variant(0) },
        { "TaxType", Variant(0) },
        { "Contrib", Variant(1.0) } });
    investment({ { "UseIt", Variant(false) },
        { "Description", Variant(QStringLiteral("Old")) },
        { "Owner", Variant(0) },
        { "ClientID", Variant(0) },
        { "TaxType", Variant(1) } });
    investment({ { "UseIt", Variant(true) },
        { "Description", Variant(QStringLiteral("Joint")) },
        { "Owner", Variant(2) },
        { "ClientID", Variant(0) },
        { "TaxType", Variant(1) } });
    typed(qv::QVRec->TaxDeferredQ, 0, 6.0);
    typed(qv::QVRec->Taxable, 0, 0.5); // below one: still a contribution
    typed(qv::QVRec->TaxFree, 1, 3000.0);
    typed(qv::QVRec->TaxDeferredNQ, 0, -4.0);

    frmContribAssistant w;
    EXPECT_EQ(w.control("pbYES")->x(), 234);
    EXPECT_EQ(w.control("pbNO")->x(), 326);
    static_cast<QCheckBox*>(w.control("cbDontAskThisDoc"))->setChecked(false);
    w.pbYES_Action();
    // New rows go in front of the existing ones, the later one first: tax-free, then taxable, then
    // the three originals. The 6.0 created no row because it replaced the 1.0 in "Plan 401k", and
    // the -4.0 left no trace.
    EXPECT_EQ(descriptions(),
        QStringList({ "Bob's Tax-Free contribution", "Ann's Taxable contribution", "Plan 401k", "Old", "Joint" }));
    EXPECT_DOUBLE_EQ(qv::gInvestments[1]->GetColumn("Contrib").toDouble(), 0.5);
    EXPECT_EQ(qv::gInvestments[1]->GetColumn("TaxType").toInt64(), 1);
    EXPECT_EQ(qv::gInvestments[0]->GetColumn("Owner").toInt64(), 1);
    EXPECT_EQ(qv::gInvestments[0]->GetColumn("ClientID").toInt64(), 1);
    EXPECT_DOUBLE_EQ(qv::gInvestments[2]->GetColumn("Contrib").toDouble(), 6.0);
    EXPECT_EQ(qv::gSettings()->DontAskAddContribsToInvestments().toBool(), false);
}

TEST_F(AssistantTest, ASinglePlanTakesNoSpouseAmountAndNoStoresTheBox)
{
    typed(qv::QVRec->TaxFree, 1, 3000.0); // left behind by an earlier spouse
    typed(qv::QVRec->TaxFree, 0, 10.0);
    calc::inputs::addTypedContributions();
    EXPECT_EQ(descriptions(), QStringList({ " Ann 's Tax-Free contribution" }));

    frmContribAssistant w;
    w.pbNO_Action();
    // The box is not touched here, so true is what an unchanged window stores.
    EXPECT_EQ(qv::gSettings()->DontAskAddContribsToInvestments().toBool(), true);
    EXPECT_EQ(qv::gInvestments.size(), 1u);
}

TEST(ContribConversion, OneRuleForBothDirections)
{
    EXPECT_DOUBLE_EQ(calc::inputs::convertContrib(6.5, 80000, true), 5200.0);
    EXPECT_DOUBLE_EQ(calc::inputs::convertContrib(5200, 80000, false), 6.5);
    // A salary of zero or less gives 0 in either direction instead of a division by zero or a
    // negative amount.
    EXPECT_DOUBLE_EQ(calc::inputs::convertContrib(5000, 0, false), 0.0);
    EXPECT_DOUBLE_EQ(calc::inputs::convertContrib(6.5, -1, true), 0.0);
}
