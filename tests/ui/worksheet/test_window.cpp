/*
 * Exercises the worksheet window from construction to painting. The fixture gives each window test
 * a window and faked seams. A test either calls a handler directly with the control as its
 * argument, or presses and types on the real control, then reads the result from the page panels,
 * the controls, the shared values in qvGlobalFunctions or the boxes and reports the fakes
 * recorded. The fakes gather entries in order, so the latest box is the last one. The final two
 * tests need no window and check static lists and fonts.
 */
#include "worksheet_fixture.h"

#include "ui/worksheet/GraphScale.h"

#include <QClipboard>
#include <QToolButton>

using namespace worksheet;
using namespace worksheet::layout;

namespace {
// Maps the control's own origin up through its parents. The control's pos() would only be relative
// to the page it sits on, while the table rows hold window coordinates.
QPoint windowPosition(QWidget* control, QWidget* window)
{
    return control->mapTo(window, QPoint(0, 0));
}
} // namespace

TEST_F(WorksheetWindowTest, ANewWindowHasItsMembersAtTheirInitialValues)
{
    EXPECT_EQ(window->AlreadyRetired, 0);
    EXPECT_FALSE(window->bQV_LineFreeze);
    EXPECT_FALSE(window->bQV_LineFreeze2);
    EXPECT_FALSE(window->drawCrossHairs);
    EXPECT_FALSE(window->drawCrossHairs2);
    EXPECT_EQ(window->iGraphIndex, 1);
    EXPECT_EQ(window->sGraphIndex, 1);
    EXPECT_EQ(window->qvLastIncMouseX, 5);
    EXPECT_DOUBLE_EQ(window->qvLastBalMouseX, 5.0);
    EXPECT_EQ(window->qvLastIncMouseY, 0);
    EXPECT_DOUBLE_EQ(window->qvLastBalMouseY, 0.0);
    EXPECT_TRUE(window->m_FilePaths.empty());
    EXPECT_TRUE(window->m_FileTitles.empty());
    EXPECT_EQ(window->iGraphBuffer, nullptr);
    EXPECT_EQ(window->sGraphBuffer, nullptr);
    EXPECT_EQ(window->sCol2, nullptr);
    EXPECT_EQ(window->windowTitle(), "Ambervale 2026");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->minimumSize(), QSize(64, 64));
    EXPECT_EQ(window->maximumSize(), QSize(32000, 32000));
    // Construction registers the window in the shared pointer; the failed-construction test below
    // relies on the same pointer being null afterwards.
    EXPECT_EQ(qvGlobalFunctions::theWorksheet2011, window.get());
    // The engine's state, from the calc base.
    EXPECT_EQ(window->sCol, nullptr);
    EXPECT_EQ(window->tdQContrib[0], 0.0);
    EXPECT_EQ(window->tdQContrib[1], 0.0);
    // Without the shared menu bar the item accessors raise the nil-object exception.
    EXPECT_THROW(window->menContribDollar(), NilObjectException);
}

TEST_F(WorksheetWindowTest, EntryFieldsFindTheirCaptionByName)
{
    window->show();
    // The caption is the control named as the field plus "Label", so renaming one of the two
    // without the other breaks the link.
    EXPECT_EQ(window->txtRaise()->mCompanionLabel, window->txtRaiseLabel());
    EXPECT_EQ(window->txtTaxFreeRet1()->mCompanionLabel, window->txtTaxFreeRet1Label());
    EXPECT_EQ(window->txtEffTaxRateRet()->mCompanionLabel, window->txtEffTaxRateRetLabel());
}

TEST_F(WorksheetWindowTest, EveryControlExistsWithItsClassAndDesignRectangle)
{
    for (const ControlRow& row : controlTable()) {
        const QString name = QString::fromLatin1(row.name);
        // An ASSERT, because the lookup on the next line throws for a control that does not exist.
        ASSERT_TRUE(window->hasControl(name, row.index)) << row.name;
        QWidget* w = window->control<QWidget>(name, row.index);
        EXPECT_EQ(windowPosition(w, window.get()), QPoint(row.left, row.top)) << row.name;
        EXPECT_EQ(w->size(), QSize(row.width, row.height)) << row.name;
        // isHidden() asks about the control's own state. isVisible() would be false for all of
        // them here, since the window has not been shown.
        EXPECT_EQ(w->isHidden(), rowExtras(row).hidden) << row.name;
        // The data-entry buttons are enabled by their windows' registration (none here).
        const bool opener = QStringList { "cmdInvest", "cmdCash", "cmdExpenses", "cmdLiabilities" }.contains(name);
        EXPECT_EQ(w->isEnabled(), !rowExtras(row).disabled && !opener) << row.name;
    }
    // The loop looks up only what the table lists, so a row lost from the table would pass it
    // unnoticed; the fixed count does not depend on the table.
    EXPECT_EQ(window->controlsInOrder().size(), 302u);
    // Later siblings stack over earlier ones: each field over its "N/A" box.
    QWidget* page = window->jobNA()->parentWidget();
    // Qt paints children in list order, so the higher index lies on top. If the field had a
    // different parent, indexOf would give -1 and the check would fail too.
    EXPECT_GT(page->children().indexOf(window->txtJobIncome()), page->children().indexOf(window->jobNA()));
}

TEST_F(WorksheetWindowTest, AccessorsFindTheOneControlAndCheckItsClass)
{
    EXPECT_EQ(window->txtJobIncome(), window->txtJobIncome());
    EXPECT_EQ(window->txtJobIncome(), window->control<dolTextField>("txtJobIncome"));
    // The name exists but the class is wrong, which raises a different exception from an unknown
    // name on the next line.
    EXPECT_THROW(window->control<perTextField>("txtJobIncome"), TypeMismatchException);
    EXPECT_THROW(window->control<QWidget>("txtNoSuchField"), KeyNotFoundException);
    // Array elements by index; element 0 is created last.
    EXPECT_EQ(window->lblPanIGXaxis(0)->Text(), "$0");
    EXPECT_EQ(window->lblPanIGXaxis(4)->Text(), "$100,000");
    EXPECT_EQ(window->lblPanSGXaxis(4)->Text(), "$1,500,000");
    EXPECT_EQ(windowPosition(window->lblPanSGXaxis(0), window.get()), QPoint(46, 340));
    // The elements run from 0 to 4, so 5 is the first index past the end.
    EXPECT_THROW(window->lblPanIGXaxis(5), KeyNotFoundException);
    // An array's name without an index is not a short form for element 0: that element exists, yet
    // this lookup fails.
    EXPECT_THROW(window->control<QWidget>("lblPanIGXaxis"), KeyNotFoundException);
}

TEST_F(WorksheetWindowTest, AFailedConstructionIsReportedAndEndsTheProgram)
{
    // The fixture's own window goes first; otherwise the null check at the end would be measuring
    // that window as well.
    window.reset();
    // The hook throws for a single row, so the failure comes while controls are being built and
    // not before the work has begun.
    frmWorksheet2011::setConstructionFault([](const ControlRow& row) {
        if (row.position == 120)
            throw IOException("The picture of the control could not be read.");
    });
    EXPECT_THROW(frmWorksheet2011::create(), EndException);
    // The hook is static and would outlast this test, breaking windows built later in the same
    // process. The check above is an EXPECT, so this line is reached even when that check fails.
    frmWorksheet2011::setConstructionFault(nullptr);
    ASSERT_EQ(seams.reporter->reports.size(), 1u);
    // The report names the original exception, while the caller of create() sees only
    // EndException.
    EXPECT_EQ(seams.reporter->reports[0].className, "IOException");
    EXPECT_TRUE(seams.reporter->reports[0].quit);
    EXPECT_EQ(qvGlobalFunctions::theWorksheet2011, nullptr);
}

TEST_F(WorksheetWindowTest, AShownNotApplicableBoxAnswersAPressWhileItLooksDisabled)
{
    window->show();
    window->txtJobIncome()->hide();
    window->jobNA()->show();
    // Qt does not pass mouse presses on to a disabled widget's ordinary handler, so this makes
    // sure the press below tests that harder case.
    ASSERT_FALSE(window->jobNA()->isEnabled());
    pressMouse(window->jobNA());
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Already Retired");
    EXPECT_EQ(seams.presenter->shown[0].text,
        "This Job Income is N/A not applicable because contributions are stopped at the Retirement Age. ");
    // The spouse's box shows its client twin's message.
    window->tdqmatchNA1_MouseDown(window->tdqmatchNA1(), 1, 1);
    EXPECT_EQ(seams.presenter->shown.back().text,
        "The Match is N/A not applicable because contributions are stopped at the Retirement Age. ");
}

TEST_F(WorksheetWindowTest, TheTaxDeferredTabsSwitchTheSubPanel)
{
    // isVisible() is true only when every ancestor is shown, so the page checks below need the
    // window on screen.
    window->show();
    CustomTabPanelTabs* strip = window->qnqTabStrip1();
    ASSERT_EQ(strip->tabCount(), 2);
    EXPECT_EQ(strip->value(), 0);
    EXPECT_TRUE(window->canvQual()->isVisible());
    EXPECT_FALSE(window->canvNonQual()->isVisible());
    // Only the strip is set; the panel and its two canvases have to follow by themselves.
    strip->setValue(1);
    EXPECT_EQ(window->PagePanelTaxDeffered()->value(), 1);
    EXPECT_TRUE(window->canvNonQual()->isVisible());
    EXPECT_FALSE(window->canvQual()->isVisible());
    for (QWidget* field : std::initializer_list<QWidget*> { window->txtTaxDefNQBalance(),
             window->txtTaxDefNQContrib(),
             window->txtTaxDefNQCostBasis(),
             window->txtTaxDefNQMaxWithdrawal(),
             window->txtTaxDefNQRet(),
             window->txtTaxDefNQRetRet() })
        EXPECT_TRUE(field->isVisible()) << field->objectName().toStdString();
    // The spouse's box keeps its own page.
    EXPECT_EQ(window->PagePanelTaxDeffered1()->value(), 0);
}

TEST_F(WorksheetWindowTest, InputTabsSkipTheSpousePageWithoutASpouse)
{
    // Page 1 is the spouse's. Without a spouse the tabs after the first are shifted by one: tab 1
    // gives page 2 and tab 2 gives page 3. With a spouse, tab 1 gives page 1.
    window->tTabStrip_TabChanged(window->tTabStrip(), 1);
    EXPECT_EQ(window->PagePanel2()->value(), 2);
    window->tTabStrip_TabChanged(window->tTabStrip(), 2);
    EXPECT_EQ(window->PagePanel2()->value(), 3);
    qvGlobalFunctions::gSpouse = std::make_shared<Client>();
    // The spouse is looked up on each tab change, so the same tab now leads to another page
    // without the window being rebuilt.
    window->tTabStrip_TabChanged(window->tTabStrip(), 1);
    EXPECT_EQ(window->PagePanel2()->value(), 1);
}

TEST_F(WorksheetWindowTest, ViewButtonsShowTheirPageAndOnlyTheirsDrawsPressed)
{
    window->cmdIncome_Action(window->cmdIncome());
    EXPECT_EQ(window->PagePanel1()->value(), 1);
    // A stale pressed state, which the button's next paint must clear because page 1 is on view.
    window->cmdSpread()->State = 2;
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter g(&image);
    // The paint handlers set State from the page on view, so all three have to run before the
    // states are read.
    window->cmdIncome_Paint(window->cmdIncome(), g, {});
    window->cmdSpread_Paint(window->cmdSpread(), g, {});
    window->cmdSavings_Paint(window->cmdSavings(), g, {});
    EXPECT_EQ(window->cmdIncome()->State, 2);
    EXPECT_EQ(window->cmdSpread()->State, 0);
    EXPECT_EQ(window->cmdSavings()->State, 0);
    window->cmdSavings_Action(window->cmdSavings());
    EXPECT_EQ(window->PagePanel1()->value(), 2);
}

TEST_F(WorksheetWindowTest, FullScreenArrowsCycleTheDisplayPages)
{
    ASSERT_EQ(window->PagePanel1()->value(), 0);
    window->FSNavButtonLeft_Action(window->FSNavButtonLeft());
    EXPECT_EQ(window->PagePanel1()->value(), 2);
    // From page 2 three steps right pass 0 and 1 and end on 2 again, which shows a cycle of three
    // pages.
    for (int i = 0; i < 3; ++i)
        window->FSNavButtonRight_Action(window->FSNavButtonRight());
    EXPECT_EQ(window->PagePanel1()->value(), 2);
    window->FSNavContainer1_NavRight(window->FSNavContainer1());
    EXPECT_EQ(window->PagePanel1()->value(), 0);
}

// The real navigation controls reach the window's handlers.
TEST_F(WorksheetWindowTest, NavigationControlsRaiseTheirHandlers)
{
    EXPECT_TRUE(window->FSNavButtonLeft()->LeftFacing);
    EXPECT_FALSE(window->FSNavButtonRight()->LeftFacing);
    // A real press this time, so the connection from the button to the handler is tested and not
    // just the handler.
    pressMouse(window->FSNavButtonLeft());
    EXPECT_EQ(window->PagePanel1()->value(), 2);
    window->FSNavContainer1()->FSNavRight()->click();
    EXPECT_EQ(window->PagePanel1()->value(), 0);
    // The arrows of this container turn the same PagePanel1, here wrapping from 0 back to 2.
    window->FSNavContainer3()->FSNavLeft()->click();
    EXPECT_EQ(window->PagePanel1()->value(), 2);
}

TEST_F(WorksheetWindowTest, MenuHandlersAreRegisteredAndDisabledUntilTheirWorkExists)
{
    const QStringList names = { "FileQuit", "menDataConvert" };
    for (const QString& name : names) {
        EXPECT_TRUE(window->hasMenuHandler(name)) << name.toStdString();
        // Handler names are matched without regard to case.
        EXPECT_TRUE(window->hasMenuHandler(name.toUpper())) << name.toStdString();
        EXPECT_FALSE(window->isMenuHandlerAvailable(name)) << name.toStdString();
        // A registered command that is not available is declined with false, not with an
        // exception.
        EXPECT_FALSE(window->dispatchMenuCommand(name)) << name.toStdString();
    }
    // The Settings menu's entry modes and distribution options, the custom
    // views and the File commands are built.
    for (const char* name : { "menContribDollar",
             "menTaxFreePercent",
             "menEnableRMDs",
             "menDisableEarlyDist",
             "ViewEditCustomViews",
             "FileClose",
             "FileNew",
             "FileOpen",
             "FileSave",
             "mnuHelpContents",
             "mnuCurrentClient" }) {
        EXPECT_TRUE(window->hasMenuHandler(name)) << name;
        EXPECT_TRUE(window->isMenuHandlerAvailable(name)) << name;
    }
    EXPECT_FALSE(window->hasMenuHandler("mnuAbout"));
    // The argument's class is checked at run time, so an entry field is refused with an exception.
    EXPECT_THROW(window->AddMenuHandlers(window->txtAge()), TypeMismatchException);
}

TEST_F(WorksheetWindowTest, TheNotesLimitAppliesToTypingOnly)
{
    window->show();
    // Text set by the program may be longer than the 1024 characters typing allows and must be
    // kept whole, or long stored notes would be cut on loading.
    const QString stored(2000, QLatin1Char('n'));
    window->taNotes()->setPlainText(stored);
    EXPECT_EQ(window->taNotes()->toPlainText(), stored);
    // Exactly at the limit, so both typed characters must be refused and the length stays 1024.
    window->taNotes()->setPlainText(QString(1024, QLatin1Char('a')));
    window->taNotes()->setFocus();
    window->taNotes()->moveCursor(QTextCursor::End);
    typeText(window->taNotes(), "bc");
    EXPECT_EQ(window->taNotes()->toPlainText().size(), 1024);
    EXPECT_FALSE(window->lblNotes()->isVisible());
    window->taNotes()->clear();
    // isVisibleTo() judges the caption relative to the notes field, whether or not the page around
    // them is on view.
    EXPECT_TRUE(window->lblNotes()->isVisibleTo(window->taNotes()));
}

// A return of true means the new rate is refused. The state rate counts only on what the federal
// rate leaves: 80 + 5 x 0.2 is 81 and may stand, while 25 + 99 x 0.75 is 99.25 and is over the
// limit of 99.
TEST_F(WorksheetWindowTest, RatesAreRefusedWhenThePeriodsCombinedRateExceeds99)
{
    // Without a plan the other rate of the period is its field's.
    EXPECT_FALSE(window->txtFedTaxRate_ValidateNewValue(window->txtFedTaxRate(), 80)); // 80 + 5 x 0.2
    EXPECT_TRUE(window->txtStateTaxRate_ValidateNewValue(window->txtStateTaxRate(), 99)); // 25 + 99 x 0.75
    EXPECT_FALSE(window->txtStateTaxRateRet_ValidateNewValue(window->txtStateTaxRateRet(), 60));
}

TEST_F(WorksheetWindowTest, AnEffectiveRateThatIsCalledInvalidIsNotTaken)
{
    window->show();
    // A field can take the keyboard focus only while it is visible, so its page is brought up
    // first.
    window->PagePanel2()->setValue(2);
    perTextField* field = window->txtEffTaxRate();
    const QString before = field->mUserEnteredValue;
    field->setFocus();
    field->selectAll();
    typeText(field, "150");
    // Moving the focus away ends the edit, and that is when the typed rate is judged and the
    // earlier value kept.
    window->txtInflation()->setFocus();
    EXPECT_EQ(field->mUserEnteredValue, before);
    ASSERT_FALSE(seams.presenter->shown.empty());
    EXPECT_EQ(seams.presenter->shown.back().text,
        "Invalid Pre-Retirement Tax Rates detected. Please review the entered values.");
}

TEST_F(WorksheetWindowTest, MouseDownsChooseTheHelpTopic)
{
    window->txtSocSec_myMouseDown(window->txtSocSec());
    EXPECT_EQ(qvGlobalFunctions::helpIndex, 19);
    window->txtJobIncome1_myMouseDown(window->txtJobIncome1());
    EXPECT_EQ(qvGlobalFunctions::helpIndex, 5);
    window->txtEndIllustrationAge_myMouseDown(window->txtEndIllustrationAge());
    EXPECT_EQ(qvGlobalFunctions::helpIndex, 24);
    // No handler is registered under this name, so the lookup comes back empty.
    EXPECT_FALSE(window->handlers().find("txtSocSecAge_myMouseDown"));
    // The age follows the birth date while a client file is open.
    qvGlobalFunctions::ClientFile = "/tmp/client.kx8";
    window->txtAge_myMouseDown(window->txtAge());
    EXPECT_TRUE(window->txtAge()->isReadOnly());
    EXPECT_EQ(seams.presenter->shown.back().title, "Change the Birthdate...");
    qvGlobalFunctions::ClientFile.clear();
    // The read-only state is decided anew at each press, so closing the client file makes the age
    // editable again.
    window->txtAge_myMouseDown(window->txtAge());
    EXPECT_FALSE(window->txtAge()->isReadOnly());
}

TEST_F(WorksheetWindowTest, ThemeColoursTheWindowThePagesAndOnlyTheTwentyTwoOverlays)
{
    const QColor classic(0xE2, 0xE2, 0xE2);
    const QColor metal(0xFF, 0xFE, 0xFE);
    const QColor green(0xC0, 0xFF, 0xC0);
    // White with zero alpha. QColor compares alpha too, so an opaque white field does not count as
    // a match.
    const QColor clear(0xFF, 0xFF, 0xFF, 0);
    const struct
    {
        const char* theme;
        QColor background;
        bool pagesTransparent;
        QColor overlay;
    } cases[] = {
        { "metal", metal, true, clear },
        { "classic", classic, false, green },
        // Another name changes neither the background nor the pages.
        { "sepia", classic, false, QColor(0, 0, 0) },
        { "metal", metal, true, clear },
        { "sepia", metal, true, QColor(0, 0, 0) },
        { "", classic, false, green },
    };
    // The cases run in order on one window and each starts from the theme before it. "sepia"
    // therefore expects the classic background once and the metal one later; reordering the rows
    // would change what is right.
    for (const auto& c : cases) {
        window->UpdateTheme(QLatin1String(c.theme));
        EXPECT_EQ(window->palette().color(QPalette::Window), c.background) << c.theme;
        for (const Canvas* page : { window->tabCanvas0(), window->tabCanvas01(), window->pnlOther() })
            EXPECT_EQ(page->Transparent, c.pagesTransparent) << c.theme;
        int recoloured = 0;
        // Overlays are recognised by colour alone, so the count holds only while no other line
        // edit has the case's overlay colour as its base.
        for (QWidget* w : window->controlsInOrder()) {
            auto* field = qobject_cast<QLineEdit*>(w);
            if (field && field->palette().color(QPalette::Base) == c.overlay)
                ++recoloured;
        }
        EXPECT_EQ(recoloured, 22) << c.theme;
        // Names one overlay outright, since the count does not say which fields were coloured.
        EXPECT_EQ(window->jobNA1()->palette().color(QPalette::Base), c.overlay) << c.theme;
    }
}

TEST_F(WorksheetWindowTest, AxisLabelsShowTheLadderTops)
{
    // True writes the income labels, false the savings ones. 45,000 gives a top of 50,000, and
    // label k shows k quarters of it: label 3 is 50,000 x 3 / 4 = 37,500.
    window->writeAxisLabels(true, graph::incomeAxisTop(45000, false, 1));
    EXPECT_EQ(window->lblPanIGXaxis(4)->Text(), "$50,000");
    EXPECT_EQ(window->lblPanIGXaxis(3)->Text(), "$37,500");
    EXPECT_EQ(window->lblPanIGXaxis(2)->Text(), "$25,000");
    EXPECT_EQ(window->lblPanIGXaxis(1)->Text(), "$12,500");
    EXPECT_EQ(window->lblPanIGXaxis(0)->Text(), "$0");
    window->writeAxisLabels(false, graph::savingsAxisTop(1190000, false, 1));
    // 1,190,000 leads to a top of 1,600,000, so each step is 400,000.
    EXPECT_EQ(window->lblPanSGXaxis(4)->Text(), "$1,600,000");
    EXPECT_EQ(window->lblPanSGXaxis(1)->Text(), "$400,000");
    EXPECT_EQ(window->lblPanSGXaxis(0)->Text(), "$0");
}

TEST(WorksheetHandlers, IncompleteHandlersAreListed)
{
    const QStringList incomplete = frmWorksheet2011::incompleteHandlers();
    for (const QString& name : incomplete)
        EXPECT_FALSE(name.endsWith(QLatin1String("_LostFocus"))) << name.toStdString();
    EXPECT_FALSE(incomplete.contains("cmdInvest_Action"));
    EXPECT_FALSE(incomplete.contains("cmdHelp_Action"));
    for (const char* notes : { "taNotes_TextChange", "pbNewNote_Action", "pbDeleteNote_Action" })
        EXPECT_FALSE(incomplete.contains(QString::fromLatin1(notes))) << notes;
    EXPECT_FALSE(incomplete.contains("txtJobIncome_myMouseDown"));
    EXPECT_FALSE(incomplete.contains("jobNA_MouseDown"));
    EXPECT_FALSE(incomplete.contains("canvQual_Paint"));
}

TEST(WorksheetFonts, DesignNamesMapToInstalledFontsAtSeventyTwoDpi)
{
    // Must come before the family checks, which depend on the substitutions.
    installFontSubstitutions();
    const QFont arial = designFont("Arial", 13, true);
    // At 72 dots per inch a point is one pixel, so a design size of 13 stays 13.
    EXPECT_EQ(arial.pixelSize(), 13);
    EXPECT_TRUE(arial.bold());
    // QFontInfo reports the font actually matched, whereas QFont would repeat the name asked for.
    // The replacement fonts must be installed on the machine running the test.
    EXPECT_EQ(QFontInfo(designFont("System", 11)).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(designFont("MS Sans Serif", 11)).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(designFont("Verdana", 11)).family(), "DejaVu Sans");
    // A size of 0 falls back to 12 pixels.
    EXPECT_EQ(designFont("System", 0).pixelSize(), 12);
}
