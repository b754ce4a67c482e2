/*
 * Checks that the estimate run on an open plan gives the same figures as the estimator called
 * directly with equal inputs. The plan is loaded, then the national tables, and the results are
 * read from qv::ssn0, the SocSec record and the window's field.
 */
#include "loading_fixture.h"

#include "calc/plan/NationalTablesGlobals.h"
#include "calc/plan/PlanValues.h"
#include "calc/plan/SocialSecurityEstimate.h"
#include "calc/socsec/BenefitEstimate.h"
#include "data/qvGlobals.h"

namespace loading_test {

namespace qv = qvGlobalFunctions;

TEST_F(LoadingTest, TheEstimateOfTheOpenPlanFillsTheGlobalsAndTheAmountField)
{
    const QString file = makeFixtureFile(QStringLiteral("estimate.kx8"), QStringLiteral("loading-single.sql"));
    // Share 0 means the estimate is switched off, 50 that half is paid. Each pass reconnects and
    // reloads, so nothing carries over.
    for (const int share : { 0, 50 }) {
        ASSERT_TRUE(connectFile(file));
        // Changed before LoadPlans so that the load picks it up. The 1234 is a marker that shows
        // whether AnnualStart gets overwritten.
        exec(QStringLiteral("UPDATE SocSec SET SSNPercent = %1, StartAge = 67, AnnualStart = 1234").arg(share));
        qv::QVRec = std::make_shared<mainRec>();
        m_loader.LoadPlans();
        calc::LoadMaxEarningsIndex();
        calc::LoadNationalAverage();
        calc::LoadBendpts();
        m_window.values.clear();

        calc::plan::Calculate_Social_Security(0, m_window);

        // The same estimate worked out directly from the same inputs.
        socsec::EstimateInputs in;
        in.self = { 67, 2, 67, qv::gAge[0], Currency::fromWhole(70000) };
        in.SSNPercent = share;
        in.EndIllustrationAge = 100;
        in.ssMaxYear = qv::ssMaxYear();
        auto national = std::make_unique<socsec::NationalTables>();
        socsec::loadNationalTables(*national);
        const auto expected = socsec::estimateBenefit(in, socsec::NationalTablesView::of(*national));
        for (int age = 67; age <= 100; ++age)
            EXPECT_DOUBLE_EQ(qv::ssn0[age], expected.table[static_cast<std::size_t>(age)]) << share << " " << age;

        const Variant stored = qv::gSocSec0->GetColumn(QStringLiteral("AnnualStart"));
        // With no share the stored amount must survive and the field must not be touched.
        if (share == 0) {
            EXPECT_EQ(stored.toInt64(), 1234);
            EXPECT_FALSE(m_window.values.contains(QStringLiteral("txtSocSec")));
        } else {
            ASSERT_TRUE(expected.AnnualStart.has_value());
            EXPECT_GT(stored.toDouble(), 0);
            EXPECT_EQ(stored.toCurrency(), *expected.AnnualStart);
            EXPECT_EQ(m_window.values.value(QStringLiteral("txtSocSec")), calc::plan::textOf(stored));
            // The default of true makes this fail if the field was never disabled.
            EXPECT_FALSE(m_window.enabled.value(QStringLiteral("txtSocSec"), true));
        }
    }
}

} // namespace loading_test
