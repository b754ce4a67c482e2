// Life Insurance Needs and the Added Savings Solver sum the years the
// worksheet shows, whoever is the older, whatever the stop age: each sum is
// worked out here by hand over the rows the worksheet's grid shows.
#include "life_needs_fixture.h"
#include "ui/worksheet/years_shown_fixture.h"

#include "app/menus/AppMenus.h"
#include "calc/engine/WorksheetFigures.h"
#include "tools/ShortfallFixCalc.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/tools/frmToolShortfallFix.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

namespace qv = qvGlobalFunctions;
using namespace plan_window; // num, text, whole
using namespace years_shown;
using testing_support::ClientFilePlan;
using tool_window::enter;
using tools::ShortfallFixCalc;

// The household as the report of the fault has it: a new plan's figures,
// the two ages, the end at 90; the tool at no return, taxed at 20 %.
ClientFilePlan reported(std::int64_t clientBorn, std::int64_t spouseBorn)
{
    ClientFilePlan p;
    p.plan = { { "EndIllustrationAge", whole(EndAge) },
        { "LifeNeedsStopAge", whole(EndAge) },
        { "LifeNeedsReturn", num(0) },
        { "LifeNeedsTax", num(20) } };
    p.client = { { "FirstName", text("Cy") }, { "BirthYear", whole(clientBorn) } };
    p.spouse = { { "FirstName", text("Sol") }, { "BirthYear", whole(spouseBorn) } };
    return p;
}

class ToolsSumTheYearsShownTest : public LifeNeedsTest
{
protected:
    void SetUp() override
    {
        AppMenus::installMenuBars();
        LifeNeedsTest::SetUp();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LifeNeedsTest::TearDown();
    }

    std::vector<std::pair<const char*, ClientFilePlan>> clientFiles() const override
    {
        auto made = LifeNeedsTest::clientFiles();
        for (auto& file : householdFiles())
            made.push_back(std::move(file));
        made.emplace_back("ReportedOlder.kx8", reported(1966, 1971));
        made.emplace_back("ReportedYounger.kx8", reported(1971, 1966));
        return made;
    }

    // The tool's sum by hand: each shown year's shortfall through the stop
    // age, discounted to today at the return after tax.
    static double lifeNeed(const std::vector<ShownYear>& years, double stop, double rate, double today)
    {
        double sum = 0;
        for (const ShownYear& y : years)
            if (y.age <= stop)
                sum += y.deficit / std::pow(1 + rate, y.age - today);
        return sum;
    }

    // The solver's total by hand: each shown year's shortfall from the
    // retirement age through the stop age, discounted to the retirement age
    // at the return during retirement and grossed up for the tax.
    static double solverTotal(const std::vector<ShownYear>& years, double stop, double retAge, double rate, double tax)
    {
        double sum = 0;
        for (const ShownYear& y : years)
            if (retAge <= y.age && y.age <= stop)
                sum += y.deficit / std::pow(1 + rate, y.age - retAge) / (1 - tax / 100);
        return sum;
    }

    // Opens the solver as the Tools menu does; the user acts in it.
    void useSolver(const std::function<void(frmToolShortfallFix&)>& user)
    {
        bool shown = false;
        utility::setModalRunner([&](QDialog& d) {
            shown = true;
            auto* solver = dynamic_cast<frmToolShortfallFix*>(&d);
            ASSERT_NE(solver, nullptr);
            d.show();
            user(*solver);
            solver->close();
        });
        frmToolShortfallFix::showModalFromMenu();
        utility::setModalRunner(nullptr);
        EXPECT_TRUE(shown);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void expectWholeDollars(const QString& shown, double byHand, Currency held)
{
    EXPECT_EQ(shown.toStdString(), calc::dollarText(byHand).toStdString());
    EXPECT_NEAR(held.toDouble(), byHand, 0.01);
}

} // namespace

TEST_F(ToolsSumTheYearsShownTest, LifeInsuranceNeedsSumsTheYearsShownThroughTheStopAge)
{
    for (const Household& h : households()) {
        for (const int dies : { 0, 1 }) {
            if (dies == 1 && !h.couple)
                continue;
            SCOPED_TRACE(
                QStringLiteral("%1, %2 dies").arg(h.name, dies == 0 ? "the client" : "the spouse").toStdString());
            open(h.file);
            (*qv::gPlan)[tools::LifeNeedsCalc::kWhoDies] = Variant(std::int64_t(dies));
            use([&](frmToolLifeNeeds& w) {
                // The survivor projection, as the worksheet shows it.
                const std::vector<ShownYear> years = shownYears(*window);
                ASSERT_EQ(years.size(), h.years);
                ASSERT_EQ(years.back().age, EndAge);
                expectAYearProjectedButNotShown(*window, h.clientOlder);
                const double today = years.front().age;
                EXPECT_EQ(today, qv::gAge[0]);
                const double rate = 0.05 * (1 - 0.25);
                EXPECT_NE(lifeNeed(years, 89, rate, today), lifeNeed(years, 90, rate, today));
                for (const int stop : { 70, 89, 90, 91, 100 }) {
                    enter(w.txtStopAge(), QString::number(stop), w.txtAnnualReturn());
                    SCOPED_TRACE(stop);
                    expectWholeDollars(w.txtLifeNeeds()->text(), lifeNeed(years, stop, rate, today), w.total_lifeneeds);
                }
                w.cmdOK()->click();
            });
            expectNothingShown();
        }
    }
}

// The figures of the report of the fault: through 90 and past it alike.
TEST_F(ToolsSumTheYearsShownTest, LifeInsuranceNeedsOfTheReportedHouseholds)
{
    const struct
    {
        const char* file;
        const char* at89;
        const char* fromNinety;
    } cases[] = {
        { "ReportedOlder.kx8", "$1,303,390", "$1,388,344" },
        { "ReportedYounger.kx8", "$1,935,298", "$2,033,783" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        open(c.file);
        (*qv::gPlan)[tools::LifeNeedsCalc::kWhoDies] = Variant(std::int64_t(0));
        use([&](frmToolLifeNeeds& w) {
            const std::vector<ShownYear> years = shownYears(*window);
            for (const int stop : { 89, 90, 91, 100 }) {
                enter(w.txtStopAge(), QString::number(stop), w.txtAnnualReturn());
                EXPECT_EQ(w.txtLifeNeeds()->text().toStdString(), stop == 89 ? c.at89 : c.fromNinety) << stop;
                expectWholeDollars(
                    w.txtLifeNeeds()->text(), lifeNeed(years, stop, 0, years.front().age), w.total_lifeneeds);
            }
            w.cmdOK()->click();
        });
        expectNothingShown();
    }
}

TEST_F(ToolsSumTheYearsShownTest, TheSolverSumsTheYearsShownFromRetirementThroughTheStopAge)
{
    for (const Household& h : households()) {
        SCOPED_TRACE(h.name);
        open(h.file);
        const std::vector<ShownYear> years = shownYears(*window);
        expectAYearProjectedButNotShown(*window, h.clientOlder);
        // Nothing is left invested in a year that falls short, so no saving
        // pays any of the shortfall: the sum is the shortfalls' alone.
        for (const ShownYear& y : years) {
            if (y.deficit > 0) {
                ASSERT_EQ(y.totalBal2, 0) << y.age;
            }
        }
        useSolver([&](frmToolShortfallFix& w) {
            // Its own stop age at opening: the client's life expectancy, 100.
            EXPECT_EQ(w.txtStopAge()->text().toStdString(), "100");
            EXPECT_EQ(w.txtAnnualReturnAFTER()->mUserEnteredValue.toStdString(), "4");
            EXPECT_DOUBLE_EQ(w.taxDist, 20);
            expectWholeDollars(w.txtShortfall()->text(),
                solverTotal(years, 100, 65, 0.04, 20),
                w.caseOf(ShortfallFixCalc::BaseRow).atRetirement);
            std::map<int, Currency> better;
            std::map<int, Currency> worse;
            for (const int stop : { 75, 89, 90, 91, 95, 100 }) {
                w.txtStopAge()->setText(QString::number(stop));
                w.txtStopAge_LostFocus();
                SCOPED_TRACE(stop);
                expectWholeDollars(w.txtShortfall()->text(),
                    solverTotal(years, stop, 65, 0.04, 20),
                    w.caseOf(ShortfallFixCalc::BaseRow).atRetirement);
                better[stop] = w.caseOf(ShortfallFixCalc::BetterRow).atRetirement;
                worse[stop] = w.caseOf(ShortfallFixCalc::WorseRow).atRetirement;
            }
            EXPECT_GT(solverTotal(years, 90, 65, 0.04, 20), solverTotal(years, 89, 65, 0.04, 20));
            // The shifted cases, each on a projection of its own, count the same years.
            EXPECT_GT(worse[90], worse[89]);
            for (const int past : { 91, 95, 100 }) {
                EXPECT_EQ(better[past], better[90]) << past;
                EXPECT_EQ(worse[past], worse[90]) << past;
            }
        });
        expectNothingShown();
    }
}
