#include "worksheet_grids_fixture.h"

#include "support/GridZoomSteps.h"

#include <functional>
#include <set>

// The main window's zoom control as a user works it, in the standard view,
// the simple view and a custom view of a few columns: the grid shown is drawn
// at the window's growth in width times the level after every click, view
// switch and resize, also when its rows or columns come to fit and a scroll
// bar goes or comes back.

using namespace grids_testing;
using testing_support::ZoomStep;

TEST_F(WorksheetGridsTest, EveryViewIsDrawnAtTheLevelThroughClicksResizesAndScrollBars)
{
    openDefaults();
    window->show();
    QApplication::processEvents();
    const QSize opening = window->size();
    ASSERT_EQ(window->sgrid1BaseWidth, opening.width());

    auto few = std::make_shared<CustomViewItem>();
    few->setText(QStringLiteral("Few"));
    few->Columns = { QStringLiteral("deficit"), QStringLiteral("totalTaxes"), QStringLiteral("socsec2") };
    struct View
    {
        const char* name;
        std::function<void()> choose;
    };
    const View views[] = {
        { "standard", [&] { window->dispatchMenuCommand(QStringLiteral("ViewShowStandardSpreadsheet")); } },
        { "simple", [&] { window->dispatchMenuCommand(QStringLiteral("ViewShowSimpleSpreadSheet")); } },
        { "custom",
            [&] {
                customViewsState().SelectedViewMenu = few;
                window->UpdateSpreadsheetView(true, true);
            } },
    };
    // The grid in view, drawn once as the screen draws it before its zoom is read.
    const auto drawnZoom = [&] {
        StyleGrid* grid = grid1()->isVisible() ? grid1() : grid2();
        grid->grab();
        return grid->Zoom();
    };
    const auto byRule = [&] {
        return testing_support::zoomByRule(window->width(), window->sgrid1BaseWidth, app().inifrmWorksheetBaseZoom);
    };

    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        view.choose();
        QApplication::processEvents();
        // The level the last view was left at holds in this one.
        EXPECT_DOUBLE_EQ(drawnZoom(), byRule());
        std::set<int> scrollBars;
        for (const ZoomStep& step : testing_support::zoomRound(opening, QSize(1000, 1000))) {
            testing_support::perform(step, *window->GridZoomControl2(), *window);
            EXPECT_EQ(app().inifrmWorksheetBaseZoom, step.level) << step.kind;
            EXPECT_DOUBLE_EQ(
                drawnZoom(), testing_support::zoomByRule(window->width(), window->sgrid1BaseWidth, step.level))
                << "step " << step.kind << " to level " << step.level << " at width " << window->width();
            scrollBars.insert(testing_support::scrollBarsShown(grid1()->isVisible() ? *grid1() : *grid2()));
        }
        EXPECT_GT(scrollBars.size(), 1u) << "a scroll bar came or went on the way";
    }
    EXPECT_EQ(app().PlanIni->Section("401zUvuv")->Attribute("frmWorksheetBaseZoomLevel")->Value.toString(), "78");
}
