#include "worksheet_grids_fixture.h"

// Custom views in the worksheet's second grid: their columns copied from the
// standard grid, their figures copied by key, and the views chosen from the
// View menu's submenu.

using namespace grids_testing;

TEST_F(WorksheetGridsTest, ACustomLayoutCopiesTheStandardColumnsByKey)
{
    holdPlan({ 55, 65 }, Person { 53, 65 }, 95);
    window->SetupGridCols();
    // No keys: the year, the ages and the default keys, each as the standard layout shows it.
    window->SetupGridColsCustom({});
    EXPECT_EQ(fieldNames(grid2()),
        QStringList({ "year",
            "age0",
            "age1",
            "totalBalSOY",
            "rigoal",
            "incGrowth",
            "incPrinc",
            "infusions4",
            "expenses2",
            "socsec2",
            "pension2",
            "totalTaxes",
            "deficit" }));
    EXPECT_EQ(column(grid2(), "age1")->Heading, "Spouse\nAge");
    EXPECT_EQ(column(grid2(), "age1")->WidthExpression, "50");
    EXPECT_EQ(grid2()->LockedColumnCount(), 3);
    EXPECT_EQ(grid2()->ListCount(), 1);
    EXPECT_TRUE(grid2()->RowHidden(0));

    // A single plan: an unknown key adds nothing, a repeated key shows twice.
    holdPlan({ 55, 65 }, std::nullopt, 95);
    window->SetupGridCols();
    const QStringList keys = { "deficit", "nosuchkey", "deficit" };
    window->SetupGridColsCustom(keys);
    EXPECT_EQ(fieldNames(grid2()), QStringList({ "year", "age0", "deficit", "deficit" }));
    EXPECT_EQ(grid2()->LockedColumnCount(), 2);
    EXPECT_EQ(keys, QStringList({ "deficit", "nosuchkey", "deficit" })) << "the caller's list is unchanged";

    // A column the standard layout hides is copied hidden; the copy keeps the
    // standard column's look and format, and no later rebuild reaches it.
    window->SetupGridColsCustom({ "socsec3", "socsecTaxPercent", "tdBalSOY" });
    EXPECT_TRUE(column(grid2(), "socsec3")->Hidden);
    EXPECT_EQ(column(grid2(), "tdBalSOY")->HeadingBGColor, 0x008000u);
    EXPECT_EQ(grid2()->ColumnFormatString(grid2()->ColumnByFieldName("tdBalSOY")), "");
    setTaxed(true, true);
    window->SetupGridCols();
    EXPECT_FALSE(column(grid1(), "socsec3")->Hidden);
    EXPECT_TRUE(column(grid2(), "socsec3")->Hidden);
    EXPECT_EQ(grid2()->ColumnFormatString(grid2()->ColumnByFieldName("socsecTaxPercent")), "-#.0%");
}

TEST_F(WorksheetGridsTest, ACustomViewCopiesTheStandardFiguresByKey)
{
    holdPlan({ 63, 65 }, std::nullopt, 70);
    layOutAndProject();
    for (std::int64_t r = 1; r <= 8; ++r)
        set(r, "deficit", 10);
    window->LoadGridORIG();
    window->SetupGridColsCustom({ "deficit", "nosuchkey", "salary0" });
    grid2()->AddRow(QStringLiteral("a row more than the standard grid"));
    grid2()->Column(3)->FieldName = QStringLiteral("nosuchkey");
    for (int r = 0; r < 30; ++r)
        grid2()->AddRow(QStringLiteral("more rows"));
    window->LoadGridCustom();
    const StyleGrid* grid = grid2();
    ASSERT_EQ(grid->ListCount(), grid1()->ListCount()) << "rows added or removed to match";
    EXPECT_TRUE(grid->RowHidden(0));
    EXPECT_EQ(text(grid, 1, "year"), "2026");
    EXPECT_EQ(text(grid, 3, "deficit"), "$10");
    const int totals = grid->ListCount() - 1;
    EXPECT_TRUE(grid->RowBold(totals));
    EXPECT_EQ(grid->Cell(totals, 1), "Totals:");
    EXPECT_EQ(text(grid, totals, "deficit"), "$80");
    // A column whose key the standard grid lacks is emptied.
    for (int r = 0; r < grid->ListCount(); ++r)
        EXPECT_EQ(grid->Cell(r, 3), "") << r;
    // Retirement rows keep no colour here.
    EXPECT_NE(grid1()->CellBackgroundColor(3, 0), grid->CellBackgroundColor(3, 0));
}

TEST_F(WorksheetGridsTest, SavedViewsAreChosenFromTheirSubmenu)
{
    openDefaults();
    customViewsState().ViewCustonSpreadsheetViews = [this] { return item("ViewCustonSpreadsheetViews"); };
    std::vector<CustomViewItemPtr> views;
    for (int i = 1; i <= 10; ++i) {
        auto view = std::make_shared<CustomViewItem>();
        view->setText(QStringLiteral("View %1").arg(i));
        view->Columns = { "deficit", "rigoal" };
        views.push_back(view);
    }
    CustomViews::LoadCustomViews(views);
    const auto& submenu = item("ViewCustonSpreadsheetViews")->children();
    ASSERT_EQ(submenu.size(), 12u);
    EXPECT_EQ(submenu[2]->Shortcut(), "Cmd+1");
    EXPECT_EQ(submenu[10]->Shortcut(), "Cmd+9");
    EXPECT_EQ(submenu[11]->Shortcut(), "");
    EXPECT_EQ(menu::keySequenceFor(submenu[2]->Shortcut()), QKeySequence(Qt::CTRL | Qt::Key_1));

    // Chosen as the menu chooses it: the item's own action.
    EXPECT_FALSE(views[2]->Event_Action());
    EXPECT_TRUE(views[2]->Checked());
    EXPECT_FALSE(views[0]->Checked());
    EXPECT_FALSE(item("ViewShowStandardSpreadsheet")->Checked());
    EXPECT_EQ(storedView(), "View 3");
    EXPECT_FALSE(grid2()->isHidden());
    EXPECT_EQ(fieldNames(grid2()), QStringList({ "year", "age0", "age1", "deficit", "rigoal" }));
    EXPECT_EQ(text(grid2(), 1, "year"), "2026");
    EXPECT_EQ(grid2()->Cell(grid2()->ListCount() - 1, 1), "Totals:");
    // Every projection refreshes the view in force.
    grid2()->setCell(1, 0, QStringLiteral("stale"));
    window->CalcFuture();
    expectNothingShown();
    EXPECT_EQ(text(grid2(), 1, "year"), "2026");
    EXPECT_EQ(storedView(), "View 3");
}
