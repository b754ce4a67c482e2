#include "app/AppErrorReporter.h"
#include "support/GridZoomSteps.h"
#include "support/StartupFakes.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/editors/frmAsset2.h"
#include "ui/editors/frmExpenses.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QMenuBar>

#include <gtest/gtest.h>

// The two grid zoom levels from one run to the next: read from "Plan.ini" at
// start-up, in force in every grid the program opens, counted on from by the
// zoom controls and in "Plan.ini" after File > Quit.

namespace {

using testing_support::StartupHarness;
using testing_support::zoomByRule;

class GridZoomAcrossRunsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.writeMasterFiles();
        StartupHarness::write(h.master() + "/Plan.ini",
            "[401zUvuv]\nMaxReturn = 12\nGridBaseZoomLevel = 125\nfrmWorksheetBaseZoomLevel = 64\n");
        // The application as the program makes it, with its own quit path.
        h.useTheProgramsWindows();
        platform::setErrorReporter(std::make_shared<AppErrorReporter>());
    }
    void TearDown() override { h.endTheProgramsWindows(); }

    // The editor window the main window opens next, worked by `user` while it is shown.
    template <class W> void inNextEditor(const std::function<void(W&)>& user)
    {
        utility::setWindowRunner([user](QWidget& shown) {
            auto* editor = dynamic_cast<W*>(&shown);
            ASSERT_NE(editor, nullptr);
            shown.show();
            user(*editor);
            editor->cmdCancel_Action();
        });
    }
    static double editorZoomByRule(const editors::EditorGridWindow& editor)
    {
        return zoomByRule(editor.width(), editor.sgrid1BaseWidth, app().iniGridBaseZoom);
    }

    StartupHarness h;
};

} // namespace

TEST_F(GridZoomAcrossRunsTest, StoredLevelsOpenEveryGridAndTheClicksCountOnFromThemToPlanIni)
{
    ASSERT_FALSE(h.open().has_value());
    auto* window = dynamic_cast<frmWorksheet2011*>(h.application->mainWindow());
    ASSERT_NE(window, nullptr);
    for (auto* grid : { window->sGrid1(), window->sGrid2() })
        EXPECT_DOUBLE_EQ(grid->Zoom(), zoomByRule(window->width(), window->sgrid1BaseWidth, 64));
    window->GridZoomControl2()->sGrid1ZoomOut()->click();
    EXPECT_EQ(app().inifrmWorksheetBaseZoom, 51);
    EXPECT_DOUBLE_EQ(window->sGrid1()->Zoom(), zoomByRule(window->width(), window->sgrid1BaseWidth, 51));

    // One level serves the editor windows: the investments grid opens at the
    // stored one, and the expenses grid at the one the investments window left.
    int editors = 0;
    inNextEditor<frmAsset2>([&](frmAsset2& investments) {
        ++editors;
        EXPECT_EQ(app().iniGridBaseZoom, 125);
        EXPECT_DOUBLE_EQ(investments.sGrid1()->Zoom(), editorZoomByRule(investments));
        investments.GridZoomControl1()->sGrid1ZoomIn()->click();
        EXPECT_EQ(app().iniGridBaseZoom, 156);
        EXPECT_DOUBLE_EQ(investments.sGrid1()->Zoom(), editorZoomByRule(investments));
    });
    window->cmdInvest_Action(window->cmdInvest());
    inNextEditor<frmExpenses>([&](frmExpenses& expenses) {
        ++editors;
        EXPECT_DOUBLE_EQ(expenses.sGrid1()->Zoom(), zoomByRule(expenses.width(), expenses.sgrid1BaseWidth, 156));
    });
    window->cmdExpenses_Action(window->cmdExpenses());
    EXPECT_EQ(editors, 2);

    // File > Quit, by its key.
    menu::MenuBarView* menus = menu::viewOf(window->findChild<QMenuBar*>());
    ASSERT_NE(menus, nullptr);
    EXPECT_TRUE(menus->activateShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    EXPECT_EQ(h.loopExits, std::vector<int> { 0 });
    const QByteArray stored = StartupHarness::read(h.dataFolder() + "/Plan.ini");
    EXPECT_TRUE(stored.contains("GridBaseZoomLevel = 156")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("frmWorksheetBaseZoomLevel = 51")) << stored.toStdString();
}
