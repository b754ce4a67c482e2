// The worksheet's totals and both graphs count the years the worksheet shows,
// whoever is the older: the bars, their slots, the figures under the line and
// the zoomed graphs' scroll ranges, each against the rows the grid shows.
#include "years_shown_fixture.h"

#include <cmath>

namespace {

namespace qv = qvGlobalFunctions;
using namespace years_shown;

class YearsShownTest : public PlanWindowTest
{
protected:
    std::vector<std::pair<const char*, testing_support::ClientFilePlan>> clientFiles() const override
    {
        auto made = PlanWindowTest::clientFiles();
        for (auto& file : householdFiles())
            made.push_back(std::move(file));
        return made;
    }

    QString totalShown(const char* key) const
    {
        const auto* grid = window->sGrid1();
        return grid->Cell(grid->ListCount() - 1, static_cast<int>(column(*window, key) - 1));
    }
};

} // namespace

TEST_F(YearsShownTest, TheTotalsAndTheGraphsCountTheYearsShown)
{
    for (const Household& h : households()) {
        SCOPED_TRACE(h.name);
        open(h.file);
        const std::vector<ShownYear> years = shownYears(*window);
        ASSERT_EQ(years.size(), h.years);
        EXPECT_EQ(years.back().age, EndAge);
        expectAYearProjectedButNotShown(*window, h.clientOlder);
        const auto n = static_cast<std::int64_t>(years.size());
        const std::string lastYear = QString::number(years.back().year).toStdString();

        // The totals row sums the years shown, each rounded to whole dollars.
        double shortfalls = 0;
        for (const ShownYear& y : years)
            shortfalls += std::round(y.deficit);
        EXPECT_EQ(totalShown("deficit").toStdString(), calc::dollarText(shortfalls).toStdString());

        // The savings graph: every year shown in a slot of its own, the slots
        // filling the width; past the last bar the figures are the last year's.
        window->LoadSavingsGraph();
        const int savingsWidth = window->sGraph()->width();
        EXPECT_EQ(window->SGintInc * n + window->SGintRem, savingsWidth);
        for (const double x : { savingsWidth - 1.0, savingsWidth + 40.0 }) {
            window->qvLastBalMouseX = x;
            window->UpdateSGraphFields();
            EXPECT_EQ(window->sGraphIndex, n) << x;
            EXPECT_EQ(window->panYearBalance()->Text().toStdString(), lastYear) << x;
            EXPECT_EQ(window->panAgeGr()->Text().toStdString(), std::to_string(EndAge)) << x;
        }

        // The income graph: a slot for each retirement year shown; the last
        // bar is the last year's, and past it nothing is shown.
        window->LoadIncomeGraph();
        const std::int64_t retired = n - qv::first2RetireRow + 1;
        ASSERT_GT(retired, 1);
        const int incomeWidth = window->iGraph()->width();
        EXPECT_EQ(window->XintInc * retired + window->XintRem, incomeWidth);
        window->qvLastIncMouseX = incomeWidth - 1;
        window->UpdateiGraphFields();
        EXPECT_EQ(window->iGraphIndex, n);
        EXPECT_EQ(window->panYearInc()->Text().toStdString(), lastYear);
        window->iGraphIndex = 0;
        window->qvLastIncMouseX = incomeWidth;
        window->UpdateiGraphFields();
        EXPECT_EQ(window->iGraphIndex, 0);

        // Zoomed to half the years, each graph scrolls over the years shown.
        window->ScaleContainer1()->setActive(true);
        window->ScaleContainer1()->HSlider()->setValue(5);
        ASSERT_EQ(window->ScaleContainer1()->HScale, 0.5);
        EXPECT_EQ(window->ScrollBar1()->maximum(), static_cast<int>(std::trunc(n - 0.5 * n)));
        window->ScaleContainer2()->setActive(true);
        window->ScaleContainer2()->HSlider()->setValue(5);
        ASSERT_EQ(window->ScaleContainer2()->HScale, 0.5);
        EXPECT_EQ(window->ScrollBar2()->maximum(), static_cast<int>(std::trunc(retired - 0.5 * retired + 1)));
        window->ScaleContainer1()->setActive(false);
        window->ScaleContainer2()->setActive(false);
        expectNothingShown();
    }
}
