#include "worksheet_grids_fixture.h"

#include <QFontMetrics>

// The view switch on the real window with the defaults plan projected: the
// View menu's layout items, the worksheet button and the refresh after every
// projection; scroll positions kept across a run; what the standard grid shows.

using namespace grids_testing;

namespace {

class ViewSwitchTest : public WorksheetGridsTest
{
protected:
    void SetUp() override
    {
        WorksheetGridsTest::SetUp();
        openDefaults();
    }

    // Which grid shows, the marks and shortcuts of the View items and the stored value.
    void expectView(bool second, const menu::MenuItemPtr& checked, const char* stored)
    {
        EXPECT_EQ(grid1()->isHidden(), second);
        EXPECT_EQ(grid2()->isHidden(), !second);
        EXPECT_EQ(item("ViewShowStandardSpreadsheet")->Checked(), checked == item("ViewShowStandardSpreadsheet"));
        EXPECT_EQ(item("ViewShowSimpleSpreadSheet")->Checked(), checked == item("ViewShowSimpleSpreadSheet"));
        // The "R" key leads to the other kind of layout.
        EXPECT_EQ(item("ViewShowStandardSpreadsheet")->Shortcut(), second ? "Cmd+R" : "");
        EXPECT_EQ(item("ViewShowSimpleSpreadSheet")->Shortcut(), second ? "" : "Cmd+R");
        EXPECT_EQ(storedView(), QLatin1String(stored));
        EXPECT_EQ(customViewsState().SelectedViewMenu, checked);
    }
};

} // namespace

TEST_F(ViewSwitchTest, TheProgramOpensInTheStandardViewWithTheProjectionShown)
{
    expectView(false, item("ViewShowStandardSpreadsheet"), "NO");
    // The defaults couple is projected to the year the client reaches the end age.
    EXPECT_EQ(grid1()->Cell(1, 0), "2026");
    EXPECT_EQ(grid1()->Cell(grid1()->ListCount() - 1, 1), "Totals:");
    EXPECT_GT(yearRows(grid1()), 30);
}

TEST_F(ViewSwitchTest, TheViewMenuAndTheWorksheetButtonSwitchTheLayouts)
{
    // The graph page is in front: a layout command brings the worksheet back.
    window->cmdIncome_Action(window->cmdIncome());
    EXPECT_TRUE(window->dispatchMenuCommand("ViewShowSimpleSpreadSheet"));
    expectView(true, item("ViewShowSimpleSpreadSheet"), "YES");
    EXPECT_EQ(window->PagePanel1()->value(), 0);
    EXPECT_EQ(grid2()->ColumnCount(), 13);
    EXPECT_EQ(yearRows(grid2()), yearRows(grid1()));
    EXPECT_EQ(grid2()->Cell(1, 0), "2026");

    // A projection rebuilds the view in force and leaves the graph page in front.
    window->cmdSavings_Action(window->cmdSavings());
    grid2()->setCell(1, 0, QStringLiteral("stale"));
    window->CalcFuture();
    expectNothingShown();
    expectView(true, item("ViewShowSimpleSpreadSheet"), "YES");
    EXPECT_EQ(window->PagePanel1()->value(), 2);
    EXPECT_EQ(grid2()->Cell(1, 0), "2026");

    // Without a rebuild the second grid shows what the last projection left.
    grid2()->setCell(1, 0, QStringLiteral("kept"));
    window->UpdateSpreadsheetView(false, true);
    expectView(true, item("ViewShowSimpleSpreadSheet"), "");
    EXPECT_EQ(grid2()->Cell(1, 0), "kept");
    EXPECT_EQ(window->PagePanel1()->value(), 0);

    // The standard view leaves the second grid's contents as they are.
    EXPECT_TRUE(window->dispatchMenuCommand("ViewShowStandardSpreadsheet"));
    expectView(false, item("ViewShowStandardSpreadsheet"), "NO");
    EXPECT_EQ(grid2()->Cell(1, 0), "kept");
    window->UpdateSpreadsheetView(true, false);
    expectView(false, item("ViewShowStandardSpreadsheet"), "NO");

    // The worksheet button shows the worksheet page and projects again.
    window->cmdIncome_Action(window->cmdIncome());
    grid1()->setCell(1, 0, QStringLiteral("before"));
    window->cmdSpread_Action(window->cmdSpread());
    EXPECT_EQ(window->PagePanel1()->value(), 0);
    EXPECT_EQ(grid1()->Cell(1, 0), "2026");
    expectView(false, item("ViewShowStandardSpreadsheet"), "NO");
    expectNothingShown();
}

TEST_F(ViewSwitchTest, AViewChosenOutsideTheMenuGetsTheOnlyCheckMark)
{
    auto view = std::make_shared<CustomViewItem>();
    view->setText(QStringLiteral("Mine"));
    customViewsState().SelectedViewMenu = view;
    window->UpdateSpreadsheetView(false, true);
    EXPECT_TRUE(view->Checked());
    EXPECT_FALSE(item("ViewShowStandardSpreadsheet")->Checked());
    EXPECT_FALSE(item("ViewShowSimpleSpreadSheet")->Checked());
    EXPECT_FALSE(grid2()->isHidden());
    EXPECT_EQ(item("ViewShowStandardSpreadsheet")->Shortcut(), "Cmd+R");
}

TEST_F(ViewSwitchTest, BothScrollPositionsSurviveAProjection)
{
    window->dispatchMenuCommand("ViewShowSimpleSpreadSheet");
    window->show();
    grid2()->setScrollPositionX(60);
    grid2()->setScrollPositionY(90);
    window->dispatchMenuCommand("ViewShowStandardSpreadsheet");
    grid1()->setScrollPositionX(300);
    grid1()->setScrollPositionY(120);
    ASSERT_EQ(grid1()->ScrollPositionX(), 300);
    ASSERT_EQ(grid2()->ScrollPositionY(), 90);
    window->CalcFuture();
    EXPECT_EQ(grid1()->ScrollPositionX(), 300);
    EXPECT_EQ(grid1()->ScrollPositionY(), 120);
    EXPECT_EQ(grid2()->ScrollPositionX(), 60);
    EXPECT_EQ(grid2()->ScrollPositionY(), 90);
}

// What a person sees of the standard grid: whole headings above the year rows
// and the retirement year's row in white on blue.
TEST_F(ViewSwitchTest, TheStandardGridShowsWholeHeadingsAndTheRetirementRow)
{
    window->cmdSpread_Action(window->cmdSpread());
    window->show();
    StyleGrid* grid = grid1();
    // The eight-line headings fit the heading row.
    const QFontMetrics metrics(grid->headingFont(grid->ColumnByFieldName("salary3")));
    EXPECT_GE(grid->headerHeight(), 8 * metrics.height());
    // The client retires in the row whose age is the retirement age.
    const std::int64_t retAge = qv::gClient->GetColumn("RetAge").toInt64();
    int retirementRow = -1;
    for (int r = 1; r < grid->ListCount(); ++r)
        if (grid->Cell(r, 1) == QString::number(retAge))
            retirementRow = r;
    ASSERT_GT(retirementRow, 0);
    grid->ScrollToCell(retirementRow, 0);
    QApplication::processEvents();
    const QImage picture = grid->grab().toImage();
    const QRect cell = grid->RectFromCell(retirementRow, 5);
    const QPoint corner = cell.topLeft() + QPoint(2, 2);
    EXPECT_EQ(picture.pixelColor(corner), QColor(0, 0, 255));
    // A heading shows its own colours over the grid's: the tax-deferred headings green.
    grid->ScrollToCell(1, grid->ColumnByFieldName("tdBalSOY"));
    QApplication::processEvents();
    const QImage scrolled = grid->grab().toImage();
    const QRect tdCell = grid->RectFromCell(1, grid->ColumnByFieldName("tdBalSOY"));
    EXPECT_EQ(scrolled.pixelColor(tdCell.left() + 2, 3), QColor(0x00, 0x80, 0x00));
}
