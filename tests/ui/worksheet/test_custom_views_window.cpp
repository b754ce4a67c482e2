#include "worksheet_grids_fixture.h"

#include "support/ModalUser.h"
#include "support/ProgramDialogKeys.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/worksheet/frmCustomViews.h"

#include <QDialog>

// The custom views window on the real main window, with the defaults couple
// (or a single plan) projected: the view list and its commands, the column
// lists, and what Save and Cancel leave behind.

using namespace grids_testing;
using piDogDataView::DataView;

namespace {

class CustomViewsWindowTest : public WorksheetGridsTest
{
protected:
    void SetUp() override
    {
        WorksheetGridsTest::SetUp();
        customViewsState().ViewCustonSpreadsheetViews = [this] { return item("ViewCustonSpreadsheetViews"); };
        openDefaults();
    }
    void TearDown() override
    {
        if (views)
            delete views.data();
        utility::setModalRunner(nullptr);
        WorksheetGridsTest::TearDown();
    }

    // Saved views with these titles and columns, installed as start-up installs them.
    void saveViews(const std::vector<std::pair<QString, QStringList>>& list)
    {
        std::vector<CustomViewItemPtr> items;
        for (const auto& [title, columns] : list) {
            auto view = std::make_shared<CustomViewItem>();
            view->setText(title);
            view->Columns = columns;
            items.push_back(view);
        }
        CustomViews::LoadCustomViews(items);
    }
    // The window as View > "Edit Custom Views" opens it, left open for the test.
    frmCustomViews* open()
    {
        views = frmCustomViews::instance();
        QApplication::processEvents();
        return views;
    }
    DataView* list() const { return views->DataView_ViewList(); }
    QStringList titles() const
    {
        QStringList t;
        for (int r = 0; r < list()->ListCount(); ++r)
            t << list()->Cell(r, 0);
        return t;
    }
    QStringList keys(DataView* grid, bool visibleOnly = false) const
    {
        QStringList k;
        for (int r = 0; r < grid->ListCount(); ++r)
            if (!visibleOnly || !grid->RowHidden(r))
                k << grid->Cell(r, 0);
        return k;
    }
    // Selects one row of a list as the user's click does, and lets the list report it.
    static void choose(DataView* grid, int row)
    {
        grid->setCurrentCell(row, 0);
        QApplication::processEvents();
    }
    static int rowOf(DataView* grid, const char* key)
    {
        for (int r = 0; r < grid->ListCount(); ++r)
            if (grid->Cell(r, 0) == QLatin1String(key))
                return r;
        return -1;
    }
    // Types a title into the view list's editor and presses Return.
    void rename(int row, const QString& title)
    {
        list()->EditCell(row, 0);
        ASSERT_TRUE(list()->isEditing());
        list()->cellEditor()->setText(title);
        pressKey(list()->cellEditor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::processEvents();
    }
    // Lets the lists report their changes and a closed window go.
    static void settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList menuTitles() const
    {
        QStringList t;
        for (const auto& child : item("ViewCustonSpreadsheetViews")->children())
            t << child->Text();
        return t;
    }

    QPointer<frmCustomViews> views;
};

} // namespace

// --- The view list ---------------------------------------------------------------------------

TEST_F(CustomViewsWindowTest, WithoutSavedViewsTheWindowOpensOnANewViewBeingNamed)
{
    open();
    EXPECT_EQ(titles(), QStringList({ "New View" }));
    EXPECT_TRUE(list()->isEditing());
    EXPECT_EQ(list()->cellEditor()->text(), "New View");
    // A moment later the new view is the worksheet's view, and every column is left out.
    const auto shown = std::dynamic_pointer_cast<CustomViewItem>(customViewsState().SelectedViewMenu);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Text(), "New View");
    EXPECT_TRUE(customViewsState().CustomViewItems.empty()) << "only Save makes it a saved view";
    EXPECT_EQ(views->dvInclude()->ListCount(), 0);
    EXPECT_EQ(keys(views->dvExclude(), true), frmCustomViews::AvailableColumns()) << "a couple has all 96";
    EXPECT_FALSE(grid2()->isHidden());
}

TEST_F(CustomViewsWindowTest, SavedViewsAreListedWithNoneSelected)
{
    saveViews({ { "A", { "deficit" } }, { "B", {} }, { "C", { "rigoal" } } });
    const menu::MenuItemPtr before = customViewsState().SelectedViewMenu;
    open();
    EXPECT_EQ(titles(), QStringList({ "A", "B", "C" }));
    EXPECT_EQ(list()->ListIndex(), -1);
    EXPECT_EQ(views->dvExclude()->ListCount(), 0);
    EXPECT_EQ(views->dvInclude()->ListCount(), 0);
    EXPECT_FALSE(views->dvExclude()->isEnabled());
    EXPECT_FALSE(views->PushButton_Delete()->isEnabled()) << "after the first rebuild";
    EXPECT_FALSE(views->PushButton_Include()->isEnabled());
    EXPECT_FALSE(views->PushButton_exclude()->isEnabled());
    EXPECT_EQ(customViewsState().SelectedViewMenu, before) << "the worksheet's view is not touched";
    // The rows hold the application's own view objects.
    EXPECT_EQ(list()->RowTag(1).toObjectOf<CustomViewItem>(), customViewsState().CustomViewItems[1]);
}

TEST_F(CustomViewsWindowTest, NewTakesTheLowestFreeTitle)
{
    struct Case
    {
        QStringList existing;
        const char* title;
    };
    for (const Case& c : { Case { { "Mine" }, "New View" },
             Case { { "New View", "New View 1" }, "New View 2" },
             Case { { "New View", "New View 2" }, "New View 1" },
             Case { { "new view" }, "New View 1" } }) {
        std::vector<std::pair<QString, QStringList>> list;
        for (const QString& t : c.existing)
            list.push_back({ t, {} });
        saveViews(list);
        open();
        views->PushButton_New()->click();
        EXPECT_EQ(titles().back(), QLatin1String(c.title)) << c.existing.join(", ").toStdString();
        EXPECT_EQ(this->list()->SelectedRows(), std::vector<int>({ this->list()->ListCount() - 1 }));
        EXPECT_TRUE(this->list()->isEditing());
        views->PushButton_Cancel()->click();
        settle();
    }
}

TEST_F(CustomViewsWindowTest, RenamingRefusesYesNoAndATakenTitle)
{
    saveViews({ { "First", {} }, { "Second", {} } });
    open();
    rename(1, QStringLiteral("yes"));
    EXPECT_TRUE(list()->isEditing()) << "refused: the editor stays open with the typed text";
    EXPECT_EQ(list()->cellEditor()->text(), "yes");
    EXPECT_EQ(list()->Cell(1, 0), "Second");
    list()->cellEditor()->setText(QStringLiteral("NO"));
    pressKey(list()->cellEditor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(list()->cellEditor()->text(), "NO");
    list()->cellEditor()->setText(QStringLiteral("first"));
    pressKey(list()->cellEditor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(list()->cellEditor()->text(), "Untitled 0") << "the row that holds the title";
    EXPECT_EQ(customViewsState().CustomViewItems[1]->Text(), "Second");
    // Escape cancels without renaming; an accepted title renames the saved view and its menu item at once.
    pressKey(list()->cellEditor(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(list()->isEditing());
    rename(1, QStringLiteral("Taxes & more"));
    EXPECT_EQ(list()->Cell(1, 0), "Taxes & more");
    EXPECT_EQ(customViewsState().CustomViewItems[1]->Text(), "Taxes & more");
    EXPECT_EQ(menuTitles().back(), "Taxes & more");
    // The renamed row is the one selected, and the worksheet shows it.
    EXPECT_EQ(list()->SelectedRows(), std::vector<int>({ 1 }));
    EXPECT_EQ(customViewsState().SelectedViewMenu, customViewsState().CustomViewItems[1]);
}

TEST_F(CustomViewsWindowTest, DeleteRemovesTheSelectedRowsAndSaveKeepsTheListsOrder)
{
    saveViews({ { "A", {} }, { "B", {} }, { "C", {} }, { "D", {} } });
    open();
    views->PushButton_Delete()->click();
    EXPECT_EQ(titles(), QStringList({ "A", "B", "C", "D" })) << "nothing selected, nothing removed";
    list()->setRowSelected(0, true);
    list()->setRowSelected(2, true);
    QApplication::processEvents();
    views->PushButton_Delete()->click();
    EXPECT_EQ(titles(), QStringList({ "B", "D" }));
    EXPECT_TRUE(list()->SelectedRows().empty());
    EXPECT_EQ(menuTitles().size(), 6) << "deleted views stay in the menu until Save";

    // The last row dragged to the top.
    list()->moveRow(1, 0);
    views->PushButton_Save()->click();
    settle();
    EXPECT_FALSE(views);
    EXPECT_EQ(menuTitles(), QStringList({ "Edit Custom Views", "-", "D", "B" }));
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Text(), "D");
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Shortcut(), "Cmd+1");
    EXPECT_EQ(customViewsState().CustomViewItems[1]->Shortcut(), "Cmd+2");
    EXPECT_EQ(app().PlanIni->Section("401zUvuv")->Attribute("CustomColumnViews")->Value.toString(),
        "{\"Items\":[{\"Title\":\"D\",\"Columns\":[]},{\"Title\":\"B\",\"Columns\":[]}]}");
}

TEST_F(CustomViewsWindowTest, SaveWithNoRowsEmptiesTheMenuAndTheSettings)
{
    saveViews({ { "A", {} } });
    open();
    list()->setRowSelected(0, true);
    QApplication::processEvents();
    views->PushButton_Delete()->click();
    views->PushButton_Save()->click();
    EXPECT_TRUE(customViewsState().CustomViewItems.empty());
    EXPECT_EQ(menuTitles(), QStringList({ "Edit Custom Views", "-" }));
    EXPECT_EQ(app().PlanIni->Section("401zUvuv")->Attribute("CustomColumnViews")->Value.toString(), "{\"Items\":[]}");
}

TEST_F(CustomViewsWindowTest, AfterSaveOnlyTheViewInForceIsTicked)
{
    // A first use: the window starts a "New View", which the worksheet shows
    // at once; a second new view is named, given a column and saved.
    open();
    pressKey(list()->cellEditor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    views->PushButton_New()->click();
    QApplication::processEvents();
    list()->cellEditor()->setText(QStringLiteral("Mine"));
    pressKey(list()->cellEditor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::processEvents();
    DataView* excluded = views->dvExclude();
    choose(excluded, rowOf(excluded, "deficit"));
    views->PushButton_Include()->click();
    views->PushButton_Save()->click();
    settle();

    EXPECT_EQ(menuTitles(), QStringList({ "Edit Custom Views", "-", "New View", "Mine" }));
    QStringList ticked;
    for (const char* name : { "ViewShowStandardSpreadsheet", "ViewShowSimpleSpreadSheet" })
        if (item(name)->Checked())
            ticked << QLatin1String(name);
    for (const auto& child : item("ViewCustonSpreadsheetViews")->children())
        if (child->Checked())
            ticked << child->Text();
    EXPECT_EQ(ticked, QStringList({ "Mine" }));
    EXPECT_EQ(customViewsState().SelectedViewMenu, customViewsState().CustomViewItems[1]);
}

// --- The column lists ----------------------------------------------------------------------------

TEST_F(CustomViewsWindowTest, TheColumnListsShowTheViewByTheStandardHeadings)
{
    saveViews({ { "Mine", { "deficit", "totalBalSOY", "age0", "nosuchkey", "deficit" } } });
    open();
    choose(list(), 0);
    DataView* excluded = views->dvExclude();
    DataView* included = views->dvInclude();
    EXPECT_EQ(excluded->ListCount(), 96);
    EXPECT_EQ(keys(excluded, true).size(), 94);
    EXPECT_TRUE(excluded->RowHidden(rowOf(excluded, "deficit")));
    // The view's order; a key with no column is in neither list, one listed twice twice.
    EXPECT_EQ(keys(included), QStringList({ "deficit", "totalBalSOY", "age0", "deficit" }));
    EXPECT_EQ(rowOf(excluded, "age0"), -1);
    // A heading on one line, in its colours; the row as tall as the text needs.
    const int age = rowOf(included, "age0");
    EXPECT_EQ(included->Cell(age, 1), "Your  Age");
    EXPECT_EQ(included->CellBackgroundColor(age, 1), column(grid1(), "age0")->HeadingBGColor);
    const int td = rowOf(excluded, "tdBalSOY");
    EXPECT_EQ(excluded->CellBackgroundColor(td, 1), 0x008000u);
    EXPECT_EQ(excluded->CellTextColor(td, 1), 0xFFFFFFu);
    EXPECT_EQ(excluded->RowHeight(td), excluded->CellTextHeight(td, 1, -1));
    EXPECT_TRUE(views->PushButton_Delete()->isEnabled());
    EXPECT_EQ(excluded->Column(0)->WidthActual, 0);
}

TEST_F(CustomViewsWindowTest, WithTwoViewsSelectedTheColumnListsStayEmpty)
{
    saveViews({ { "A", { "deficit" } }, { "B", { "rigoal" } } });
    open();
    choose(list(), 0);
    list()->setRowSelected(1, true);
    QApplication::processEvents();
    EXPECT_EQ(views->dvInclude()->ListCount(), 0);
    EXPECT_EQ(views->dvExclude()->ListCount(), 0);
    EXPECT_FALSE(views->dvInclude()->isEnabled());
    EXPECT_TRUE(views->PushButton_Delete()->isEnabled());
    EXPECT_FALSE(views->PushButton_exclude()->isEnabled());
    // The topmost is previewed; neither a change of the Included list nor leaving it writes a view.
    EXPECT_EQ(customViewsState().SelectedViewMenu, customViewsState().CustomViewItems[0]);
    views->dvInclude_MouseExit(views->dvInclude());
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Columns, QStringList({ "deficit" }));
    EXPECT_EQ(customViewsState().CustomViewItems[1]->Columns, QStringList({ "rigoal" }));
}

TEST_F(CustomViewsWindowTest, IncludeAppendsInTheListsOrderAndExcludeGivesTheColumnBack)
{
    saveViews({ { "Mine", {} } });
    open();
    choose(list(), 0);
    DataView* excluded = views->dvExclude();
    DataView* included = views->dvInclude();
    const auto view = customViewsState().CustomViewItems[0];
    // Picked in the other order, they follow the available-columns order.
    choose(excluded, rowOf(excluded, "deficit"));
    excluded->setRowSelected(rowOf(excluded, "totalBalSOY"), true);
    QApplication::processEvents();
    EXPECT_TRUE(views->PushButton_Include()->isEnabled());
    views->PushButton_Include()->click();
    EXPECT_EQ(keys(included), QStringList({ "totalBalSOY", "deficit" }));
    EXPECT_TRUE(excluded->RowHidden(rowOf(excluded, "deficit")));
    EXPECT_TRUE(excluded->SelectedRows().empty());
    EXPECT_EQ(view->Columns, QStringList({ "totalBalSOY", "deficit" }));
    EXPECT_EQ(included->CellBackgroundColor(1, 1), 0xFF0000u);
    // Nothing selected: nothing moves.
    views->PushButton_Include()->click();
    EXPECT_EQ(view->Columns, QStringList({ "totalBalSOY", "deficit" }));

    // "<" gives "deficit" back at its own place, before "penalty".
    excluded->setScrollPositionY(120);
    choose(included, 1);
    EXPECT_TRUE(views->PushButton_exclude()->isEnabled());
    views->PushButton_exclude()->click();
    EXPECT_EQ(keys(included), QStringList({ "totalBalSOY" }));
    EXPECT_EQ(view->Columns, QStringList({ "totalBalSOY" }));
    const QStringList visible = keys(excluded, true);
    EXPECT_EQ(visible[visible.indexOf("deficit") + 1], "penalty");
    EXPECT_FALSE(views->PushButton_exclude()->isEnabled());
    EXPECT_FALSE(views->PushButton_Include()->isEnabled());
    EXPECT_EQ(excluded->ScrollPositionY(), 120);
}

TEST_F(CustomViewsWindowTest, DraggingTheIncludedRowsReordersTheView)
{
    saveViews({ { "Mine", { "rigoal", "deficit", "incGrowth" } } });
    open();
    choose(list(), 0);
    DataView* included = views->dvInclude();
    included->moveRow(2, 0);
    views->dvInclude_MouseExit(included);
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Columns, QStringList({ "incGrowth", "rigoal", "deficit" }));
}

// With a single plan open, the spouse's columns have no standard column: they
// are in neither list, and storing the Included list keeps them in the view.
TEST_F(CustomViewsWindowTest, KeysNoListCanShowAreKeptWhenTheIncludedListIsStored)
{
    saveViews({ { "Couple", { "rmd1", "deficit", "salary1" } } });
    window->HideSpouseItems();
    qv::gSpouse.reset();
    window->CalcFuture();
    open();
    choose(list(), 0);
    EXPECT_EQ(keys(views->dvInclude()), QStringList({ "deficit" }));
    EXPECT_EQ(rowOf(views->dvExclude(), "salary1"), -1);
    views->dvInclude_MouseExit(views->dvInclude());
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Columns, QStringList({ "rmd1", "deficit", "salary1" }))
        << "a store that changes nothing writes nothing";
    choose(views->dvExclude(), rowOf(views->dvExclude(), "rigoal"));
    views->PushButton_Include()->click();
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Columns, QStringList({ "deficit", "rigoal", "rmd1", "salary1" }));
}

// --- Cancel and Save --------------------------------------------------------------------------

TEST_F(CustomViewsWindowTest, CancelPutsBackWhatTheWindowChangedInPlace)
{
    saveViews({ { "A", { "deficit" } }, { "B", {} } });
    customViewsState().SelectedViewMenu = item("ViewShowSimpleSpreadSheet");
    window->UpdateSpreadsheetView(true, true);
    open();
    choose(list(), 0);
    EXPECT_EQ(customViewsState().SelectedViewMenu, customViewsState().CustomViewItems[0]) << "previewed";
    EXPECT_EQ(fieldNames(grid2()).mid(3), QStringList({ "deficit" }));
    choose(views->dvExclude(), rowOf(views->dvExclude(), "rigoal"));
    views->PushButton_Include()->click();
    rename(0, QStringLiteral("Renamed"));
    views->PushButton_New()->click();
    QApplication::processEvents();
    views->PushButton_Cancel()->click();
    settle();

    EXPECT_FALSE(views);
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Text(), "A");
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Columns, QStringList({ "deficit" }));
    EXPECT_EQ(menuTitles(), QStringList({ "Edit Custom Views", "-", "A", "B" }));
    EXPECT_EQ(customViewsState().SelectedViewMenu, item("ViewShowSimpleSpreadSheet"));
    EXPECT_EQ(grid2()->ColumnCount(), 13) << "the worksheet shows its view as it was";
    // A later Save of the settings stores nothing cancelled.
    CustomViews::SaveCustomViews();
    EXPECT_TRUE(app()
                    .PlanIni->Section("401zUvuv")
                    ->Attribute("CustomColumnViews")
                    ->Value.toString()
                    .contains("{\"Title\":\"A\",\"Columns\":[\"deficit\"]}"));
}

TEST_F(CustomViewsWindowTest, SavingWithoutTheShownViewReturnsToTheStandardView)
{
    saveViews({ { "A", { "deficit" } }, { "B", {} } });
    open();
    choose(list(), 0);
    views->PushButton_Save()->click();
    EXPECT_EQ(customViewsState().SelectedViewMenu, customViewsState().CustomViewItems[0]);
    open();
    list()->setRowSelected(0, true);
    QApplication::processEvents();
    views->PushButton_Delete()->click();
    views->PushButton_Save()->click();
    QApplication::processEvents();
    EXPECT_EQ(customViewsState().SelectedViewMenu, item("ViewShowStandardSpreadsheet"));
    EXPECT_FALSE(grid1()->isHidden());
    window->CalcFuture();
    EXPECT_TRUE(grid2()->isHidden()) << "no projection rebuilds a view no menu offers";
}

// --- The window itself -----------------------------------------------------------------------------

TEST_F(CustomViewsWindowTest, TheWindowKeepsItsWidthReturnPressesNothingAndEscapeIsCancel)
{
    saveViews({ { "A", { "deficit" } } });
    const menu::MenuItemPtr shownBefore = customViewsState().SelectedViewMenu;
    open();
    EXPECT_EQ(views->windowTitle(), "Custom Spreadsheet Views");
    EXPECT_EQ(views->size(), QSize(750, 640));
    views->show();
    views->resize(900, 200);
    EXPECT_EQ(views->size(), QSize(750, 400));
    views->resize(500, 1500);
    EXPECT_EQ(views->size(), QSize(750, 1000));
    // The lists grow with the height; New and Delete keep 64 points to the bottom.
    EXPECT_EQ(views->dvExclude()->height(), 479 + 360);
    EXPECT_EQ(views->PushButton_New()->geometry().bottom() + 1, 1000 - 64);
    EXPECT_EQ(views->Label1()->geometry().top(), 13);
    choose(list(), 0);
    choose(views->dvExclude(), rowOf(views->dvExclude(), "rigoal"));
    views->PushButton_Include()->click();
    pressKey(views, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(views) << "Return closes nothing";
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Columns, QStringList({ "deficit", "rigoal" }));
    // A second use while it is open reaches the same window.
    EXPECT_EQ(frmCustomViews::instance(), views.data());
    // Escape leaves as Cancel does: what the window changed goes back, and nothing is saved.
    pressKey(views, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(views);
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Columns, QStringList({ "deficit" }));
    EXPECT_EQ(customViewsState().SelectedViewMenu, shownBefore) << "the worksheet's view as it was";
    // A close by the window manager is Cancel too.
    open();
    views->close();
    settle();
    EXPECT_FALSE(views);
}

TEST_F(CustomViewsWindowTest, TheViewMenuShowsTheWindowModally)
{
    saveViews({ { "A", { "deficit" } } });
    int shown = 0;
    utility::setModalRunner([&](QDialog& dialog) {
        ++shown;
        auto* custom = dynamic_cast<frmCustomViews*>(&dialog);
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(custom->DataView_ViewList()->ListCount(), 1);
        custom->PushButton_Cancel()->click();
    });
    EXPECT_TRUE(window->dispatchMenuCommand("ViewEditCustomViews"));
    EXPECT_EQ(shown, 1);
}

// --- The real modal run -----------------------------------------------------------------------------

namespace {

// Escape typed where the keyboard is in the window.
void typeEscape(QWidget& window)
{
    pressKey(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    QApplication::processEvents();
}

QString storedViews()
{
    return app().PlanIni->Section("401zUvuv")->Attribute("CustomColumnViews")->Value.toString();
}

} // namespace

// The View menu runs the window in its own modal run, whose end deletes it;
// Escape there is Cancel: the view previewed and changed goes back, and
// nothing is saved.
TEST_F(CustomViewsWindowTest, EscapeInTheRealModalRunPutsBackWhatTheWindowChanged)
{
    testing_support::ProgramDialogKeys keys;
    saveViews({ { "A", { "deficit" } }, { "B", {} } });
    const menu::MenuItemPtr shownBefore = customViewsState().SelectedViewMenu;
    const QString storedBefore = storedViews();
    const bool standardShown = !grid1()->isHidden();
    QPointer<frmCustomViews> ran;
    bool closedByEscape = false;
    testing_support::ModalUser<frmCustomViews> user([&](frmCustomViews& d) {
        ran = &d;
        choose(d.DataView_ViewList(), 0);
        choose(d.dvExclude(), rowOf(d.dvExclude(), "rigoal"));
        d.PushButton_Include()->click();
        EXPECT_EQ(customViewsState().SelectedViewMenu, customViewsState().CustomViewItems[0]) << "previewed";
        typeEscape(d);
        closedByEscape = !d.isVisible();
        if (!closedByEscape)
            d.PushButton_Cancel()->click(); // the run ends all the same
    });
    EXPECT_TRUE(window->dispatchMenuCommand("ViewEditCustomViews"));
    EXPECT_EQ(user.seen, QStringList({ "frmCustomViews" }));
    EXPECT_TRUE(closedByEscape);
    settle();
    EXPECT_FALSE(ran) << "the closed window is gone once the event loop runs";
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Columns, QStringList({ "deficit" }));
    EXPECT_EQ(customViewsState().SelectedViewMenu, shownBefore);
    EXPECT_EQ(!grid1()->isHidden(), standardShown) << "the worksheet shows its view as it was";
    EXPECT_EQ(storedViews(), storedBefore);
}

// Without saved views the window opens naming a new view: the first Escape
// ends that edit only, the next leaves the window, and no view is saved.
TEST_F(CustomViewsWindowTest, EscapeEndsTheTitleEditBeforeItLeavesTheWindow)
{
    testing_support::ProgramDialogKeys keys;
    const QStringList menuBefore = menuTitles();
    const QString storedBefore = storedViews();
    bool editing = false;
    bool editEndedOnly = false;
    bool closed = false;
    testing_support::ModalUser<frmCustomViews> user([&](frmCustomViews& d) {
        editing = d.DataView_ViewList()->isEditing();
        typeEscape(d);
        editEndedOnly = !d.DataView_ViewList()->isEditing() && d.isVisible();
        typeEscape(d);
        closed = !d.isVisible();
        if (!closed)
            d.PushButton_Cancel()->click();
    });
    EXPECT_TRUE(window->dispatchMenuCommand("ViewEditCustomViews"));
    EXPECT_TRUE(editing);
    EXPECT_TRUE(editEndedOnly);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(customViewsState().CustomViewItems.empty());
    EXPECT_EQ(menuTitles(), menuBefore);
    EXPECT_EQ(storedViews(), storedBefore);
}
