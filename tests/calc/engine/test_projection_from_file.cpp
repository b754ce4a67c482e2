/*
 * Takes one plan all the way from disk to the projected table. A client file is written through
 * the record factories, the loaded globals and the connection are dropped, and the plan loader
 * opens the file again for the engine, which runs with a headless host in place of the worksheet
 * window. The two projected rows are then compared with numbers worked by hand. The reset between
 * writing and loading matters: without it the records just written would still be in memory and
 * the file would prove nothing.
 */
#include "couple_file_fixture.h"

#include "calc/engine/GlobalPlanAccess.h"
#include "calc/engine/WorksheetCalc.h"
#include "calc/plan/RecordFactories.h"
#include "calc/plan/loading_fixture.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"

#include <utility>
#include <vector>

namespace {

namespace qv = qvGlobalFunctions;
using calc::Col;

using Values = std::vector<std::pair<const char*, Variant>>;

// A failed save marks the test as failed but ends only this function, because an ASSERT returns
// from the function it stands in. The caller goes on with the next record.
void store(Storm::DBObject& record, const Values& values)
{
    for (const auto& [name, value] : values)
        record.SetColumn(QString::fromLatin1(name), value);
    ASSERT_TRUE(record.Save());
}

// A client file written through the record factories, opened with the plan
// loader and projected by the engine without a window.
class ProjectionFromFileTest : public loading_test::LoadingTest
{
protected:
    // A retiree of 66 (born 1 January 1960, retiring at 66) with a pension of
    // 12,000, a goal of 40,000, 100,000 of taxable money at 5 % in retirement
    // and 200,000 of qualified money that earns nothing; the illustration
    // ends at 67.
    QString writeRetireeFile()
    {
        const QString file = path(QStringLiteral("retiree.kx8"));
        // These are EXPECTs because an ASSERT needs a function that returns nothing, and this one
        // returns the path. The null check below therefore leaves by hand before the three factory
        // results are dereferenced.
        EXPECT_TRUE(connectFile(file));
        EXPECT_TRUE(AppDb::NewPlan());
        EXPECT_TRUE(AppDb::NewClient());
        const auto setting = AppDb::NewSetting();
        const auto benefits = AppDb::NewSocSec(0);
        const auto pension = AppDb::NewPension(0);
        EXPECT_TRUE(setting && benefits && pension);
        if (!setting || !benefits || !pension)
            return file;
        // The rates before and after retirement differ so that a mix-up shows: a return of 5 %
        // leaves 4 % at the later rate of 20 %, but would leave 3.75 % at the earlier 25 %.
        store(*qv::gPlan,
            { { "RetGoal", Variant(40000.0) },
                { "Inflation", Variant(0.0) },
                { "EndIllustrationAge", Variant(std::int64_t { 67 }) },
                { "TaxesBefore_Federal", Variant(25.0) },
                { "TaxesBefore_StateLocal", Variant(0.0) },
                { "TaxesBefore_Effective", Variant(25.0) },
                { "TaxesAfter_Federal", Variant(20.0) },
                { "TaxesAfter_StateLocal", Variant(0.0) },
                { "TaxesAfter_Effective", Variant(20.0) } });
        // RetAge equals the present age, so there is no working year. Taxable_Return is 0 and
        // Taxable_RetReturn is 5, so growth would be missing if the return for working years were
        // used.
        store(*qv::gClient,
            { { "BirthYear", Variant(std::int64_t { 1960 }) },
                { "Birthmonth", Variant(std::int64_t { 1 }) },
                { "Birthday", Variant(std::int64_t { 1 }) },
                { "RetAge", Variant(std::int64_t { 66 }) },
                { "JobIncome", Variant(0.0) },
                { "RaisePercent", Variant(0.0) },
                { "TaxDeferredQ_BalanceStart", Variant(200000.0) },
                { "TaxDeferredQ_Contrib", Variant(0.0) },
                { "TaxDeferredQ_Match", Variant(0.0) },
                { "TaxDeferredQ_Return", Variant(0.0) },
                { "TaxDeferredQ_RetReturn", Variant(0.0) },
                { "TaxDeferredNQ_BalanceStart", Variant(0.0) },
                { "Taxable_BalanceStart", Variant(100000.0) },
                { "Taxable_Contrib", Variant(0.0) },
                { "Taxable_Return", Variant(0.0) },
                { "Taxable_RetReturn", Variant(5.0) },
                { "TaxFree_BalanceStart", Variant(0.0) },
                { "TaxFree_Contrib", Variant(0.0) } });
        store(*setting,
            { { "EnableRMDs", Variant(std::int64_t { 0 }) }, { "DisableEarlyDist", Variant(std::int64_t { 0 }) } });
        store(*benefits, { { "AnnualStart", Variant(0.0) }, { "EnableTaxes", Variant(std::int64_t { 0 }) } });
        // Started at 65 and without a rise before or after, the pension pays the same 12,000 in
        // both rows.
        store(*pension,
            { { "AnnualStart", Variant(12000.0) },
                { "StartAge", Variant(std::int64_t { 65 }) },
                { "StopAge", Variant(std::int64_t { 100 }) },
                { "COLA_Before", Variant(0.0) },
                { "COLA_After", Variant(0.0) },
                { "EnableTaxes", Variant(std::int64_t { 0 }) } });
        EXPECT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString()));
        return file;
    }
};

} // namespace

TEST_F(ProjectionFromFileTest, AClientFileProjectsToItsEndAge)
{
    const QString file = writeRetireeFile();
    qv::resetGlobals();
    Storm::DBConnection::Default.reset();
    openAndLoad(file);
    ASSERT_TRUE(qv::gPlan && qv::gClient && qv::QVRec);
    EXPECT_EQ(qv::gAge[0], 66);

    calc::GlobalPlanAccess plan;
    calc::HeadlessWorksheetHost host;
    couple_file::showLoadedPlanOn(m_window.checks, m_window.values, host);
    calc::WorksheetCalc engine(plan, host);
    const calc::RunResult result = engine.CalcFuture();
    ASSERT_EQ(result.outcome, calc::RunOutcome::Completed) << result.message.toStdString();
    // Ages 66 and 67 take one row each, and row 1 is already a distribution year.
    EXPECT_EQ(result.lastRow, 2);
    EXPECT_EQ(result.distributionStartRow, 1);
    EXPECT_TRUE(m_seams.presenter->shown.empty());

    // The pension leaves 28,000 of the goal to the taxable money each year,
    // which grows at 5 % less 20 % tax; its tax is charged on the grown balance.
    struct Row
    {
        // The principal is the part of the need that growth does not cover: 28,000 - 2,880 =
        // 25,120 in the first row.
        double taxOpening, taxAfterDraw, growth, taxOnTaxable, principal;
    };
    // Row 1: 100,000 - 28,000 = 72,000, which grows by 4 % or 2,880; the tax is 74,880 x 5 % x 20
    // % = 748.80. Row 2 opens with the 74,880 that row 1 closed with.
    const Row rows[] = {
        { 100000, 72000, 2880, 748.8, 25120 },
        { 74880, 46880, 1875.2, 487.552, 26124.8 },
    };
    for (std::int64_t r = 1; r <= 2; ++r) {
        const Row& x = rows[r - 1];
        const std::pair<Col, double> expected[] = {
            { Col::year, 2025.0 + static_cast<double>(r) },
            { Col::age0, 65.0 + static_cast<double>(r) },
            { Col::pension3, 12000 },
            { Col::rigoal, 40000 },
            { Col::taxBal0, x.taxOpening },
            { Col::tdBalQ0, 200000 },
            { Col::incNeeded, 28000 },
            { Col::taxBal1, x.taxAfterDraw },
            { Col::taxGrowth, x.growth },
            { Col::taxBal2_Tax, x.taxOnTaxable },
            { Col::incGrowth, x.growth },
            { Col::incPrinc, x.principal },
            { Col::deficit, 0 },
            { Col::taxBal2, x.taxAfterDraw + x.growth },
            { Col::tdBalQ2, 200000 },
            { Col::totalBal2, 200000 + x.taxAfterDraw + x.growth },
            { Col::totalTaxes, x.taxOnTaxable },
        };
        for (const auto& [col, value] : expected)
            EXPECT_NEAR(engine.cell(r, col), value, 1e-6) << "row " << r << " " << calc::columnKey(col);
    }
    // The close of the last row is also written back to the loaded record: 46,880 + 1,875.20 =
    // 48,755.20.
    EXPECT_DOUBLE_EQ(qv::QVRec->Taxable[0]->GetColumn(QStringLiteral("BalanceProjected")).toDouble(), 48755.2);
}
