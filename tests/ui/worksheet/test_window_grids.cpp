/*
 * Drives a live worksheet window and checks its two style grids and its notes list, from their
 * design values through opening, zooming, key presses, edit commands and painting. The fixture
 * supplies the window, fills grids with known text and moves the focus, because the menu router
 * picks its target from the focused control. Design values are read before openControls() and
 * run-time values after it, so the place of that call in a test matters. Two index conventions
 * meet here: DataView cells are row first from zero, while the style grid's text calls are column
 * first from one.
 */
#include "worksheet_fixture.h"

#include "calc/plan/AppDatabase.h"
#include "data/records/PlanRecords.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/menu/MenuTable.h"

#include <QClipboard>
#include <QImage>
#include <QLocale>

using DataView_StyleGrid_Bridge::StyleGrid;
using piDogDataView::DataView;
using namespace menu;

namespace {

class WindowGridsTest : public WorksheetWindowTest
{
protected:
    // The full-screen members, the default connection and the object cache are static, so they
    // outlive the fixture. Without this reset, bounds or a flag set by the Escape test, or a
    // connection opened by the notes test, would carry over into the next test.
    void TearDown() override
    {
        ::FullScreenButton::isFullscreen = false;
        ::FullScreenButton::wasFullscreen = false;
        ::FullScreenButton::presizingBounds.reset();
        WorksheetWindowTest::TearDown();
        resetApp();
        Storm::DBConnection::Default.reset();
        Storm::DBObject::ClearCache();
    }

    // Four rows of three editable cells in the grid, the first row selected.
    static void fill(DataView* grid)
    {
        // Dropping the rows and passing through zero columns gives the same starting point
        // whatever the grid held before, such as the notes list with its single column and loaded
        // rows.
        grid->DeleteAllRows();
        grid->setColumnCount(0);
        grid->setColumnCount(3);
        grid->setListCount(4);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) {
                // The text carries the position counted from one while the indexes count from
                // zero, so Cell(1, 1) reads "r2c2" and Cell(2, 0) reads "r3c1".
                grid->setCell(r, c, QStringLiteral("r%1c%2").arg(r + 1).arg(c + 1));
                // With editable cells, a cell that survives a cut or a paste was kept by the
                // window's handling and not by its cell type.
                grid->setCellType(r, c, piDogDataView::CellTypes::Editable);
            }
        }
        grid->setCurrentCell(0, 0);
    }

    // Shows the window with the focus in the control.
    void focusOn(QWidget* control)
    {
        window->PagePanel1()->setValue(0);
        window->PagePanel2()->setValue(3);
        window->show();
        window->activateWindow();
        // The grid of the view not in force is hidden; here it takes the focus as if shown.
        control->show();
        control->setFocus();
        // Asks the window for its focus widget rather than the application, so the check does not
        // depend on the platform activating the window. A failed ASSERT leaves just this helper;
        // the calling test goes on.
        ASSERT_EQ(window->focusWidget(), control);
    }

    // Both dates get the same value, so a test can expect one formatted time in the created and
    // the modified label.
    static std::shared_ptr<UserNote> note(const QString& content, const QString& created)
    {
        auto n = Storm::DBObject::New<UserNote>();
        n->Content(content);
        n->CreatedOn(created);
        n->ModifiedOn(created);
        return n;
    }
};

MenuBarPtr editMenuBar()
{
    // The first field names the parent, empty for the Edit menu itself. Static storage keeps the
    // rows alive after the function returns.
    static constexpr MenuRow edit[] = {
        { "", "Edit", RowKind::Menu, "&Edit", nullptr, nullptr, true, true, nullptr },
        { "Edit", "Undo", RowKind::Item, "&Undo", nullptr, nullptr, true, true, nullptr },
        { "Edit", "EditCopy", RowKind::Item, "Copy", nullptr, nullptr, true, true, nullptr },
        { "Edit", "EditCut", RowKind::Item, "Cu&t", nullptr, nullptr, true, true, nullptr },
        { "Edit", "EditPaste", RowKind::Item, "&Paste", nullptr, nullptr, true, true, nullptr },
        { "Edit", "EditClear", RowKind::Item, "&Delete", nullptr, nullptr, true, true, nullptr },
        { "Edit", "EditSelectAll", RowKind::Item, "Select &All", nullptr, nullptr, true, true, nullptr },
    };
    auto bar = std::make_shared<MenuBar>();
    buildMenu(*bar, edit);
    return bar;
}

} // namespace

TEST_F(WindowGridsTest, TheWorksheetGridsAreStyleGridsBuiltFromTheirDesignLists)
{
    ASSERT_NE(dynamic_cast<StyleGrid*>(window->control<QWidget>("sGrid1")), nullptr);
    ASSERT_NE(dynamic_cast<StyleGrid*>(window->control<QWidget>("sGrid2")), nullptr);
    EXPECT_EQ(dynamic_cast<StyleGrid*>(window->control<QWidget>("dvNotesList")), nullptr);

    // Holds the values in which the two grids differ; the other expectations in the loop are
    // common to both.
    struct Difference
    {
        StyleGrid* grid;
        bool hasHeader;
        piDogDataView::Color headingBack;
        bool lines;
    };
    for (const Difference& d : { Difference { window->sGrid1(), false, 0xFFFEFE, false },
             Difference { window->sGrid2(), true, 0x888888, true } }) {
        StyleGrid* g = d.grid;
        const auto& s = g->settings();
        SCOPED_TRACE(g->objectName().toStdString());
        EXPECT_EQ(g->HasHeader, d.hasHeader);
        EXPECT_EQ(s.HeadingBGColor, d.headingBack);
        EXPECT_EQ(g->HorizontalGrid, d.lines);
        EXPECT_EQ(g->VerticalGrid, d.lines);
        EXPECT_EQ(g->Cols(), 0);
        EXPECT_EQ(g->Rows(), 0);
        // Separate from HasHeader above: sGrid1 has HasHeader off and still has this setting on.
        EXPECT_TRUE(s.HasHeading);
        EXPECT_EQ(s.HeadingBGAlpha, 30);
        EXPECT_EQ(s.HeadingTextPadding, 3);
        EXPECT_EQ(s.DefaultRowHeight, 22);
        EXPECT_EQ(s.CellPadding, 5);
        EXPECT_EQ(s.TextFont, "System");
        // A design value that opening changes: the next test expects 0 after openControls().
        EXPECT_EQ(s.TextWrapMode, 1);
        EXPECT_EQ(s.DefaultMinColumnWidth, "50");
        EXPECT_EQ(s.GridLinesHorizontal, 3);
        EXPECT_EQ(s.GridLinesVertical, 3);
        // The top byte counts transparency, not opacity: FF is invisible here, and the 0x00FFFFFF
        // expected of the notes list after opening is solid white. Qt's own ARGB values run the
        // other way.
        EXPECT_EQ(s.BackgroundColor, 0xFFFFFFFFu) << "fully transparent white";
        EXPECT_EQ(s.SelectionType, 1);
        EXPECT_TRUE(g->SelectEntireRow);
        EXPECT_FALSE(g->CellSelectionMode());
        EXPECT_EQ(s.ListHighlightColor, 0x0044FFu);
        EXPECT_EQ(g->InactiveSelectionColor, 0xBBBBBBu);
        EXPECT_TRUE(s.AllowsOverflow);
        EXPECT_EQ(g->GridlineCOlor, 0x666666u);
        EXPECT_DOUBLE_EQ(g->Zoom(), 1.0);
        EXPECT_EQ(g->focusPolicy(), Qt::ClickFocus) << "takes the focus from a click, not from Tab";
    }

    DataView* list = window->dvNotesList();
    const auto& n = list->settings();
    EXPECT_EQ(list->ColumnCount(), 1);
    EXPECT_EQ(list->ColumnWidths(), "*");
    EXPECT_FALSE(n.HasHeading);
    EXPECT_EQ(n.TextFont, "Verdana");
    EXPECT_EQ(n.TextSize, 12);
    EXPECT_EQ(n.DefaultRowHeight, 18);
    EXPECT_EQ(n.GridLinesHorizontal, 0);
    EXPECT_EQ(n.GridLinesVertical, 0);
    EXPECT_TRUE(n.RequiresSelection);
    EXPECT_EQ(n.ListHighlightColor, 0x4444FFu);
    // This colour, the background and ZoomScalesColumnWidths are replaced on opening, so these
    // expectations hold only before openControls().
    EXPECT_EQ(n.ListDisabledHighlightColor, 0x3940A8u);
    EXPECT_EQ(n.BackgroundColor, 0xFFFFFFFFu);
    EXPECT_FALSE(n.ZoomScalesColumnWidths);
    EXPECT_EQ(list->focusPolicy(), Qt::StrongFocus);
}

TEST_F(WindowGridsTest, OpeningSetsTheGridsRunTimeSettingsAndTheReferenceWidth)
{
    // The level is a percentage, 125 giving a zoom of 1.25, and has to be set before
    // openControls(), which applies it.
    app().inifrmWorksheetBaseZoom = 125;
    window->openControls();
    // The two reference widths have different sources: the whole window's width for sGrid1, the
    // grid's own width for sGrid2.
    EXPECT_EQ(window->sgrid1BaseWidth, window->width());
    EXPECT_EQ(window->sgrid2BaseWidth, window->sGrid2()->width());
    for (StyleGrid* g : { window->sGrid1(), window->sGrid2() }) {
        SCOPED_TRACE(g->objectName().toStdString());
        EXPECT_DOUBLE_EQ(g->Zoom(), 1.25);
        EXPECT_EQ(g->settings().TextWrapMode, 0);
        EXPECT_FALSE(g->settings().UseNativeScrollers);
        EXPECT_FALSE(g->settings().AutoHideScrollers);
    }
    // Both grids cover the same place on the page once the canvas has opened.
    EXPECT_EQ(window->sGrid1()->geometry(), window->sGrid2()->geometry());
    // The grid is inset by 5 at the left, top and right, and by 20 at the bottom: a canvas of 800
    // by 600 gives a grid of 790 by 575.
    EXPECT_EQ(
        window->sGrid1()->geometry(), QRect(5, 5, window->canvGrid()->width() - 10, window->canvGrid()->height() - 25));

    DataView* list = window->dvNotesList();
    EXPECT_EQ(list->settings().BackgroundColor, 0x00FFFFFFu) << "opaque white once open";
    EXPECT_EQ(list->settings().ListDisabledHighlightColor, 0x888888u);
    EXPECT_TRUE(list->settings().ZoomScalesColumnWidths);
}

TEST_F(WindowGridsTest, GridZoomFollowsTheWindowWidthAndTheZoomLevel)
{
    window->openControls();
    const int base = static_cast<int>(window->sgrid1BaseWidth);
    struct Case
    {
        qint64 level;
        double widthRatio;
        double zoom;
    };
    // The expected zoom is the level over 100 times the ratio of the present window width to the
    // one at opening: 80 at double width gives 0.8 * 2.0 = 1.6.
    for (const Case& c :
        { Case { 100, 1.0, 1.0 }, Case { 100, 1.5, 1.5 }, Case { 125, 1.0, 1.25 }, Case { 80, 2.0, 1.6 } }) {
        app().inifrmWorksheetBaseZoom = c.level;
        // The cast drops fractions, so the exact comparison below relies on an even base width:
        // 1000 becomes 1500, a ratio of exactly 1.5, while 1001 would become 1501 and miss it.
        window->resize(static_cast<int>(base * c.widthRatio), window->height());
        // Calling the handlers directly keeps the result independent of when Qt delivers resize
        // events, and covers one handler of each kind.
        window->sGrid1_Resized(window->sGrid1());
        window->sGrid2_Resizing(window->sGrid2());
        EXPECT_DOUBLE_EQ(window->sGrid1()->Zoom(), c.zoom) << c.level << " " << c.widthRatio;
        EXPECT_DOUBLE_EQ(window->sGrid2()->Zoom(), c.zoom) << c.level << " " << c.widthRatio;
    }

    // The zoom control's factor applies to both grids, the hidden one too.
    window->resize(base, window->height());
    window->sGrid2()->hide();
    // The factor replaces the zoom and is not multiplied by the level: the loop leaves the level
    // at 80, yet 1.56 is expected and not 1.248.
    window->GridZoomControl2()->onZoomChange(1.56);
    EXPECT_DOUBLE_EQ(window->sGrid1()->Zoom(), 1.56);
    EXPECT_DOUBLE_EQ(window->sGrid2()->Zoom(), 1.56);
}

TEST_F(WindowGridsTest, AResizeBeforeTheReferenceWidthIsKnownUsesTheZoomLevelAlone)
{
    app().inifrmWorksheetBaseZoom = 125;
    // Zero means openControls() has not run, so there is no width to form a ratio with.
    ASSERT_EQ(window->sgrid1BaseWidth, 0);
    window->sGrid1_Resizing(window->sGrid1());
    // The given factor stands alone again: 0.8 is expected, not 0.8 * 1.25 = 1.0.
    window->GridZoomControl2_ZoomChange(window->GridZoomControl2(), 0.8);
    EXPECT_DOUBLE_EQ(window->sGrid1()->Zoom(), 0.8);
    EXPECT_DOUBLE_EQ(window->sGrid2()->Zoom(), 0.8);
}

TEST_F(WindowGridsTest, EscapeInAGridLeavesFullScreenOnlyWhileInFullScreen)
{
    window->openControls();
    fill(window->sGrid1());
    focusOn(window->sGrid1());
    // Taken after focusOn(), since showing the window may itself change its geometry.
    const QRect before = window->geometry();

    pressKey(window->sGrid1(), Qt::Key_Escape);
    EXPECT_FALSE(::FullScreenButton::isFullscreen);
    EXPECT_EQ(window->geometry(), before) << "outside full screen Escape does nothing of the window's";

    ::FullScreenButton::isFullscreen = true;
    ::FullScreenButton::presizingBounds = QRect(20, 30, 900, 700);
    // Full screen is imitated by setting the static members by hand, without pressing the button,
    // so Escape finds the flag and the bounds to go back to.
    pressKey(window->sGrid1(), Qt::Key_Escape);
    EXPECT_FALSE(::FullScreenButton::isFullscreen);
    // The key still reaches the grid: the arrows move its current cell.
    pressKey(window->sGrid1(), Qt::Key_Down);
    // fill() left row 0 current, so one Down gives row 1.
    EXPECT_EQ(window->sGrid1()->currentRow(), 1);
}

TEST_F(WindowGridsTest, EditCommandsAreEnabledWhereTheFocusedControlAnswersThem)
{
    const MenuBarPtr bar = editMenuBar();
    MenuRouter router;
    struct Case
    {
        const char* focus;
        QStringList enabled;
    };
    // Undo and EditClear are absent because a grid answers neither; the text control answers all
    // six.
    const QStringList gridCommands = { "EditCopy", "EditCut", "EditPaste", "EditSelectAll" };
    const QStringList textCommands = { "Undo", "EditCopy", "EditCut", "EditPaste", "EditClear", "EditSelectAll" };
    for (const Case& c : { Case { "sGrid1", gridCommands },
             Case { "sGrid2", gridCommands },
             Case { "dvNotesList", gridCommands },
             Case { "taNotes", textCommands },
             Case { "pbNewNote", {} } }) {
        focusOn(window->control<QWidget>(c.focus));
        // The context is taken anew on each turn, after the focus has moved.
        router.runEnablingPass(*bar, MenuContext::of(window.get()));
        // Runs over the full set of six commands, so those missing from a control's list are
        // checked to be disabled.
        for (const QString& item : textCommands)
            EXPECT_EQ(bar->find(item)->Enabled(), c.enabled.contains(item)) << c.focus << " " << item.toStdString();
    }
}

TEST_F(WindowGridsTest, EditCommandsReachTheFocusedGridThroughTheRouter)
{
    MenuRouter router;
    focusOn(window->sGrid1()); // opens the window, which loads the plan's notes
    // Cells chosen one by one, where the grid's own cut would blank them.
    for (DataView* grid : { static_cast<DataView*>(window->sGrid1()), window->dvNotesList() }) {
        // Filling has to follow focusOn(), or the notes loaded on opening would take the place of
        // these rows.
        fill(grid);
        // The design selects entire rows; in cell mode a copy yields "r1c1" alone and not the
        // whole row.
        grid->setCellSelectionMode(true);
        grid->setCurrentCell(0, 0);
    }
    const MenuContext context = MenuContext::of(window.get());

    // The clipboard is shared and may hold older text, which could make the copy check pass by
    // chance.
    QApplication::clipboard()->clear();
    EXPECT_TRUE(router.dispatch("EditCopy", context));
    EXPECT_EQ(QApplication::clipboard()->text(), "r1c1");

    // Cut on the projection copies and leaves the cell, from the menu and the keyboard.
    window->sGrid1()->setCurrentCell(1, 1);
    EXPECT_TRUE(router.dispatch("EditCut", context));
    EXPECT_EQ(QApplication::clipboard()->text(), "r2c2");
    EXPECT_EQ(window->sGrid1()->Cell(1, 1), "r2c2");
    window->sGrid1()->setCurrentCell(2, 0);
    pressKey(window->sGrid1(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "r3c1");
    EXPECT_EQ(window->sGrid1()->Cell(2, 0), "r3c1");

    // Paste is refused by the window's paste handler and changes nothing.
    QApplication::clipboard()->setText("999");
    // A true result means that something answered the command, not that anything changed: the
    // refused paste still counts as answered.
    EXPECT_TRUE(router.dispatch("EditPaste", context));
    EXPECT_EQ(window->sGrid1()->Cell(2, 0), "r3c1");

    EXPECT_TRUE(router.dispatch("EditSelectAll", context));
    // Four rows of three cells make 12.
    EXPECT_EQ(window->sGrid1()->SelectedCells().size(), 12u);
    EXPECT_FALSE(router.dispatch("EditClear", context)) << "nothing answers Delete on a grid";

    // The notes list's own cut does cut.
    focusOn(window->dvNotesList());
    window->dvNotesList()->setCurrentCell(1, 0);
    // Needs a new context because the focus has moved from sGrid1 to the list.
    EXPECT_TRUE(router.dispatch("EditCut", MenuContext::of(window.get())));
    EXPECT_EQ(QApplication::clipboard()->text(), "r2c1");
    EXPECT_EQ(window->dvNotesList()->Cell(1, 0), "");
    EXPECT_EQ(window->dvNotesList()->Cell(0, 0), "r1c1");
    // The window's own dispatch offers the command to the focused control as well.
    window->dvNotesList()->setCurrentCell(2, 2);
    EXPECT_TRUE(window->dispatchMenuCommand("EditCopy"));
    EXPECT_EQ(QApplication::clipboard()->text(), "r3c3");
}

TEST_F(WindowGridsTest, TheNotesListShowsTheNotesAndTheSelectedOnesText)
{
    window->openControls();
    ASSERT_TRUE(AppDb::ConnectToDatabaseFile(QDir(seams.folders->documents()).filePath("notes.kx8")));
    const std::vector<std::shared_ptr<UserNote>> notes = {
        note("  Called about the\nrollover of the old 401(k) plan  ", "2026-03-14 09:30:00"),
        note("", "2026-03-15 10:00:00"),
    };
    window->showNotes(notes);
    DataView* list = window->dvNotesList();
    ASSERT_EQ(list->ListCount(), 2);
    // Compares shared pointers, so the tags must be the very same note objects in the same order,
    // not equal copies.
    EXPECT_EQ(window->notesListTags(), notes);
    // The row shows a one-line excerpt: the leading spaces are gone, the line break has become
    // four spaces and the text stops after 33 characters. The text control below gets the content
    // unshortened, with its spaces and line break.
    EXPECT_EQ(list->Cell(0, 0), "Called about the    rollover of t");
    EXPECT_EQ(list->RowTag(1).toObjectOf<UserNote>(), notes[1]);
    // Nothing here selected a row; showNotes() picks the first by itself, which also fills the
    // text and the labels.
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(window->taNotes()->toPlainText(), notes[0]->Content());
    // Shown in the locale's short form.
    const QString shown = QLocale().toString(QDateTime(QDate(2026, 3, 14), QTime(9, 30)), QLocale::ShortFormat);
    EXPECT_EQ(window->lblNoteCreatedOn()->text(), "Created: " + shown);
    EXPECT_EQ(window->lblNoteModifiedOn()->text(), "Modified: " + shown);
    EXPECT_TRUE(window->pbDeleteNote()->isEnabled());

    // The list is designed with RequiresSelection on, but setting the index in code can still
    // clear the selection, and the details must empty with it.
    list->setListIndex(-1);
    EXPECT_EQ(window->taNotes()->toPlainText(), "");
    EXPECT_EQ(window->lblNoteCreatedOn()->text(), "");
    EXPECT_FALSE(window->pbDeleteNote()->isEnabled());

    // A note's row is drawn by the window: the blank note shows "Blank Note" in grey.
    QImage image(300, 40, QImage::Format_ARGB32);
    // On a plain white ground, the grey searched for below can come only from the painting.
    image.fill(Qt::white);
    QPainter g(&image);
    double x = 5;
    double width = 280;
    // The result tells who draws the cell: true for row 1, the blank note drawn by the window, and
    // false for row 2, past the two notes.
    EXPECT_TRUE(window->dvNotesList_CellTextPaint(list, g, 1, 0, x, 20, width));
    EXPECT_FALSE(window->dvNotesList_CellTextPaint(list, g, 2, 0, x, 20, width)) << "no note: the list draws";
    // Ends the painting before the pixels are read.
    g.end();
    bool grey = false;
    // One pixel of the exact grey is enough, as smoothed glyph edges may have other shades; the
    // search stops at the first.
    for (int px = 0; px < image.width() && !grey; ++px)
        for (int py = 0; py < image.height() && !grey; ++py)
            grey = image.pixelColor(px, py) == QColor(0xAA, 0xAA, 0xAA);
    EXPECT_TRUE(grey);
}

TEST_F(WindowGridsTest, TheEnginesViewOfTheStandardGridIsTheRealGrid)
{
    StyleGrid* grid = window->sGrid1();
    grid->setCols(2);
    grid->setRows(4);
    // Column comes first and both indexes start at one, so this fills column 1 and leaves column 2
    // empty.
    for (int r = 1; r <= 4; ++r)
        grid->setCellText(1, r, QStringLiteral("year %1").arg(r));
    EXPECT_EQ(window->gridRows(), 4);
    EXPECT_EQ(window->gridCellText(1, 3), "year 3");
    EXPECT_EQ(window->gridCellText(2, 3), "");
    EXPECT_EQ(window->gridCellText(1, 9), "") << "outside the grid reads empty";
    // The later rows move up: "year 3" goes from row 3 to row 2, and "year 4" to row 3, where the
    // export check finds it.
    window->gridRemoveRow(2);
    EXPECT_EQ(window->gridRows(), 3);
    EXPECT_EQ(window->gridCellText(1, 2), "year 3");
    window->gridInvalidate();

    // Fetched after the removal, so it must report three rows as the grid now does, not the four
    // set at first.
    const ExportGrid* exported = window->standardExportGrid();
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->Rows(), 3);
    EXPECT_EQ(exported->Cols(), 2);
    EXPECT_EQ(exported->CellText(1, 3), "year 4");
}

// Needs no window, as the list comes from a static function.
TEST(WorksheetGridHandlers, CompletedGridHandlersAreNoLongerListedAsIncomplete)
{
    const QStringList incomplete = frmWorksheet2011::incompleteHandlers();
    // These are plain strings to be kept in step with the handlers: contains() is also false for a
    // name that no longer exists, so a renamed handler has to be renamed here too.
    for (const char* name : { "sGrid1_Open",
             "sGrid2_Open",
             "sGrid1_Resizing",
             "sGrid1_Resized",
             "sGrid2_Resizing",
             "sGrid2_Resized",
             "sGrid1_KeyDown",
             "sGrid2_KeyDown",
             "GridZoomControl2_ZoomChange",
             "dvNotesList_Change",
             "dvNotesList_CellTextPaint" })
        EXPECT_FALSE(incomplete.contains(name)) << name;
    EXPECT_FALSE(incomplete.contains("cmdSpread_Action"));
}
