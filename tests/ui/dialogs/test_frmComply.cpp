/*
 * Checks the disclaimer editor against the application object it edits: what opening shows, what
 * the controls write back, and how saving and cancelling differ. One text area serves two pages; a
 * switch files the shown text, in element 0 for the cover or element 7 for the disclaimers page,
 * and then loads the other. Among fonts and sizes, element 0 belongs to the title, 1 to the cover
 * text and 2 to the disclaimers page. Edits reach the application object while the window is still
 * open, so Cancel has to restore it, while Save writes Dodu.ini and DoduDisclaimers.txt.
 */
#include "ui/common/CustomButton.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/dialogs/frmComply.h"

#include "dialogs_fixture.h"
#include "support/AltKeyNavigation.h"
#include "support/MenuLooks.h"

#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// The size a text area shows, in design points (one point a pixel).
double designSize(const QWidget* w)
{
    // Points are 72 to the inch, so a font of 10.5 points at 96 dots an inch gives 14. The font
    // must have been set in points: Qt reports a point size of -1 for one set in pixels.
    return w->font().pointSizeF() * w->logicalDpiY() / 72.0;
}

class ComplyTest : public DialogsTest
{
protected:
    // Shows the shared editor without waiting for it to close, so the test can go on working with
    // it. The reference is good only until the window is closed and its deferred deletion
    // delivered; after that, call this again for a new editor.
    frmComply& openEditor()
    {
        frmComply& editor = frmComply::instance();
        editor.show();
        return editor;
    }
};

TEST_F(ComplyTest, BuiltAsDesignedBeforeItOpens)
{
    // Built but not shown: the font and size lists are still empty, because opening fills them.
    frmComply& editor = frmComply::instance();
    EXPECT_EQ(editor.controls().all().size(), 21u);
    EXPECT_EQ(editor.windowTitle(), "Disclaimers");
    EXPECT_EQ(editor.txtDisclaimerTitle()->text(), "IMPORTANT DISCLAIMERS");
    EXPECT_TRUE(editor.txtDisclaimer1()->toPlainText().isEmpty());
    EXPECT_FALSE(editor.showDisclaimerScreen()->isChecked());
    EXPECT_TRUE(editor.showDisclaimerOnReports()->isChecked());
    EXPECT_EQ(editor.cboFontsScreen()->count(), 0);
    EXPECT_EQ(editor.cboTitleFontSize()->count(), 0);
    EXPECT_EQ(editor.SegmentedControl1()->count(), 2);
    EXPECT_EQ(editor.SegmentedControl1()->currentIndex(), 0);
    EXPECT_EQ(editor.SegmentedControl1()->tabText(1), "Disclaimers Page");
    EXPECT_EQ(editor.SegmentedControl1()->width(), 284);
    EXPECT_EQ(editor.cmdEnter()->Title, "Save & Close");
    EXPECT_FALSE(editor.cmdEnter()->Image.isNull());
    EXPECT_FALSE(editor.cmdCancel()->Image.isNull());
    EXPECT_EQ(editor.Label1()->text(),
        "Select the Disclaimer to Edit. The Cover Page disclaimer is in the middle of the cover page.  The "
        "Disclaimer Page is always the last page of the report.");
    // The same control at every call, by name and class.
    EXPECT_EQ(editor.cboFontSize(), editor.cboFontSize());
    // Asking for a control by the wrong class throws, so a mismatch can't pass as a null pointer.
    EXPECT_THROW(editor.controls().control<QLineEdit>("cboFontSize"), TypeMismatchException);
    // Children of the panel are placed relative to it: window left 204 is panel left 189.
    EXPECT_EQ(editor.txtDisclaimer1()->geometry().topLeft(), QPoint(189, 9));
    EXPECT_EQ(editor.txtDisclaimer1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as the keyboard order below needs, and puts no tab
    // character into the text.
    EXPECT_TRUE(editor.txtDisclaimer1()->tabChangesFocus());
    // An editable combo box completes typed text by default, which would change a font name while
    // it is being typed.
    EXPECT_EQ(editor.cboFontsScreen()->completer(), nullptr);
    EXPECT_EQ(editor.FileQuit()->Text(), "&Quit");
    EXPECT_EQ(editor.EditClear()->Text(), "&Delete");

    // Keyboard order: the panel's three, the group box's five, the buttons, the segments.
    QStringList order;
    // The names are compared as one list, so a control that is missing, added or moved fails the
    // test.
    for (QWidget* w : editor.controls().focusOrder())
        order << w->objectName();
    EXPECT_EQ(order,
        (QStringList { "txtDisclaimer1",
            "cboFontsScreen",
            "cboFontSize",
            "txtDisclaimerTitle",
            "cboTitleFonts",
            "cboTitleFontSize",
            "showDisclaimerScreen",
            "showDisclaimerOnReports",
            "cmdHelp",
            "cmdCancel",
            "cmdEnter",
            "SegmentedControl1" }));
}

TEST_F(ComplyTest, OpeningNormalisesFontsAndSizes)
{
    const struct
    {
        // Each text is stored both as font and as size, and the two follow different rules. In
        // these rows a font needs two characters, so "A" becomes Arial, while a size keeps a
        // single one. The word none counts as empty in either case, in capitals or with blanks
        // around it, but only as the whole text: "Non" and "Nonesuch Sans" stay.
        const char* stored;
        const char* font;
        const char* size;
    } cases[] = {
        { "", "Arial", "12" },
        { "A", "Arial", "A" },
        { "Ve", "Ve", "Ve" },
        { "None", "Arial", "12" },
        { " none ", "Arial", "12" },
        { "NONE", "Arial", "12" },
        { "Nonesuch Sans", "Nonesuch Sans", "Nonesuch Sans" },
        { "Non", "Non", "Non" },
        { "9", "Arial", "9" },
        { "abc", "abc", "abc" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Opening changes the stored values, so each row starts from a new application object.
        resetApp();
        for (size_t i = 0; i < 8; ++i) {
            app().iniDisclaimerFont[i] = QString::fromLatin1(c.stored);
            app().iniDisclaimerFontSize[i] = QString::fromLatin1(c.stored);
        }
        // A local editor, apart from the shared instance, gives each row a window of its own that
        // ends with the row.
        frmComply editor;
        editor.openWindow();
        // Elements 0 to 6 are put in order, including those that no control of this window shows.
        for (size_t i = 0; i <= 6; ++i) {
            EXPECT_EQ(app().iniDisclaimerFont[i], c.font);
            EXPECT_EQ(app().iniDisclaimerFontSize[i], c.size);
        }
        // Element 7 is never touched.
        EXPECT_EQ(app().iniDisclaimerFont[7], c.stored);
        EXPECT_EQ(app().iniDisclaimerFontSize[7], c.stored);
        EXPECT_EQ(editor.cboFontsScreen()->currentText(), c.font);
        EXPECT_EQ(editor.cboTitleFontSize()->currentText(), c.size);
    }
}

TEST_F(ComplyTest, OpeningShowsTheStoredValuesAndFillsTheLists)
{
    app().iniDisclaimerTitle = QString();
    app().iniDisclaimer[0] = QStringLiteral("Cover text");
    // The first three fonts and sizes all differ, so a control that reads its neighbour's element
    // shows up. Element 2 is not on screen while the cover page is.
    app().iniDisclaimerFont = { "Liberation Serif", "DejaVu Sans", "Courier", "", "", "", "", "" };
    app().iniDisclaimerFontSize = { "16", "10", "14", "", "", "", "", "" };
    frmComply& editor = openEditor();
    EXPECT_EQ(editor.disclaimerNum, 0);
    EXPECT_EQ(editor.txtDisclaimerTitle()->text(), "");
    EXPECT_EQ(editor.txtDisclaimer1()->toPlainText(), "Cover text");
    EXPECT_EQ(editor.cboTitleFonts()->currentText(), "Liberation Serif");
    EXPECT_EQ(editor.cboFontsScreen()->currentText(), "DejaVu Sans");
    EXPECT_EQ(editor.cboTitleFontSize()->currentText(), "16");
    EXPECT_EQ(editor.cboFontSize()->currentText(), "10");
    EXPECT_EQ(editor.txtDisclaimer1()->font().family(), "DejaVu Sans");
    // The size goes through a conversion between pixels and points, so it is compared with a small
    // tolerance.
    EXPECT_NEAR(designSize(editor.txtDisclaimer1()), 10.0, 0.01);

    const QStringList families = QFontDatabase::families();
    ASSERT_EQ(editor.cboFontsScreen()->count(), families.size());
    ASSERT_EQ(editor.cboTitleFonts()->count(), families.size());
    for (int i = 0; i < families.size(); ++i) {
        EXPECT_EQ(editor.cboFontsScreen()->itemText(i), families.at(i));
        EXPECT_EQ(editor.cboTitleFonts()->itemText(i), families.at(i));
    }
    // The two size lists differ: 16 and 18 are offered for the title alone.
    QStringList titleSizes, textSizes;
    for (int i = 0; i < editor.cboTitleFontSize()->count(); ++i)
        titleSizes << editor.cboTitleFontSize()->itemText(i);
    for (int i = 0; i < editor.cboFontSize()->count(); ++i)
        textSizes << editor.cboFontSize()->itemText(i);
    EXPECT_EQ(titleSizes, (QStringList { "9", "10", "12", "14", "16", "18" }));
    EXPECT_EQ(textSizes, (QStringList { "9", "10", "12", "14" }));
    // Filling the lists changed nothing stored.
    EXPECT_EQ(app().iniDisclaimerFont[1], "DejaVu Sans");
    // A combo box that was empty makes its first item current as it is filled. The first size in
    // the list is 9, so a 9 here would mean that filling had reached the stored value.
    EXPECT_EQ(app().iniDisclaimerFontSize[0], "16");
}

TEST_F(ComplyTest, SizesAreStoredAsTypedAndShownByTheirLeadingNumber)
{
    const struct
    {
        // The text is stored unchanged, while the size on screen comes from the number it starts
        // with: "14pt" shows as 14, and "x14", which starts with none, as 11.
        const char* typed;
        double shown;
    } cases[] = { { "14", 14.0 }, { "14pt", 14.0 }, { "x14", 11.0 }, { "9.5", 9.5 } };
    frmComply& editor = openEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Changing the edit text is enough to store it; the control doesn't have to be left first.
        editor.cboFontSize()->setEditText(QString::fromLatin1(c.typed));
        EXPECT_EQ(app().iniDisclaimerFontSize[1], c.typed);
        EXPECT_NEAR(designSize(editor.txtDisclaimer1()), c.shown, 0.01);
    }
    // The title's size and font go to element 0 and leave the title field as it was.
    const QFont titleFont = editor.txtDisclaimerTitle()->font();
    editor.cboTitleFontSize()->setEditText(QStringLiteral("18"));
    editor.cboTitleFonts()->setEditText(QStringLiteral("Courier"));
    EXPECT_EQ(app().iniDisclaimerFontSize[0], "18");
    EXPECT_EQ(app().iniDisclaimerFont[0], "Courier");
    EXPECT_EQ(editor.txtDisclaimerTitle()->font(), titleFont);
}

TEST_F(ComplyTest, PageSwitch)
{
    // What six empty texts give when two line ends stand between neighbours: five gaps of two.
    const QString tenLineEnds(10, QLatin1Char('\n'));
    const struct
    {
        const char* name;
        QString element7;
        // Element 7 is shown as it is from four characters on. A shorter one is replaced on screen
        // by elements 1 to 6 with two line ends between them: "one", a gap, "two", and then four
        // more gaps around empty texts, which make the eight line ends at the end.
        QString shown;
    } cases[] = {
        { "three characters: composed", QStringLiteral("abc"), "one\n\ntwo" + QString(8, QLatin1Char('\n')) },
        { "four characters: shown", QStringLiteral("abcd"), QStringLiteral("abcd") },
        { "empty: composed", QString(), "one\n\ntwo" + QString(8, QLatin1Char('\n')) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetApp();
        // Each element has a text of its own, so a page filed in the wrong place would be noticed.
        app().iniDisclaimer = { "cover", "one", "two", "", "", "", "", c.element7 };
        app().iniDisclaimerFont = { "F0", "F1", "F2", "", "", "", "", "" };
        app().iniDisclaimerFontSize = { "10", "12", "14", "", "", "", "", "" };
        frmComply editor;
        editor.openWindow();
        editor.txtDisclaimer1()->setPlainText(QStringLiteral("edited cover"));
        // The order inside the switch matters: the text on screen has to be filed under the old
        // page before the new page replaces it.
        editor.SegmentedControl1_Action(1);
        EXPECT_EQ(editor.disclaimerNum, 1);
        EXPECT_EQ(app().iniDisclaimer[0], "edited cover");
        EXPECT_EQ(editor.txtDisclaimer1()->toPlainText(), c.shown);
        EXPECT_EQ(editor.cboFontsScreen()->currentText(), "F2");
        EXPECT_EQ(editor.cboFontSize()->currentText(), "14");
        EXPECT_EQ(editor.txtDisclaimer1()->font().family(), "F2");
        EXPECT_NEAR(designSize(editor.txtDisclaimer1()), 14.0, 0.01);

        // The composition reaches element 7 only when the page is filed.
        EXPECT_EQ(app().iniDisclaimer[7], c.element7);
        // Leaving the page files what it showed, so a composed text is stored from now on even
        // though nobody typed it.
        editor.SegmentedControl1_Action(0);
        EXPECT_EQ(app().iniDisclaimer[7], c.shown);
        EXPECT_EQ(editor.txtDisclaimer1()->toPlainText(), "edited cover");
        EXPECT_EQ(editor.cboFontsScreen()->currentText(), "F1");
        // Element 0 of fonts and sizes is the title's, and switching pages must leave it alone,
        // although element 0 of the texts is the cover's.
        EXPECT_EQ(app().iniDisclaimerFont[0], "F0");
        EXPECT_EQ(app().iniDisclaimerFontSize[0], "10");
        // Composing only reads its six sources.
        for (size_t i = 1; i <= 6; ++i)
            EXPECT_EQ(app().iniDisclaimer[i], i == 1 ? "one" : (i == 2 ? "two" : ""));
    }

    // An emptied disclaimers page of six empty texts composes ten line ends.
    resetApp();
    frmComply editor;
    editor.openWindow();
    editor.SegmentedControl1_Action(1);
    editor.txtDisclaimer1()->setPlainText(QString());
    editor.SegmentedControl1_Action(0);
    // The page was filed as empty, so the next visit finds fewer than four characters and composes
    // again.
    EXPECT_EQ(app().iniDisclaimer[7], "");
    editor.SegmentedControl1_Action(1);
    EXPECT_EQ(editor.txtDisclaimer1()->toPlainText(), tenLineEnds);
    // A font chosen on the disclaimers page is element 2's.
    editor.cboFontsScreen()->setEditText(QStringLiteral("Courier"));
    EXPECT_EQ(app().iniDisclaimerFont[2], "Courier");
    EXPECT_EQ(app().iniDisclaimerFont[1], "Arial");
}

TEST_F(ComplyTest, LostFocusFilesTheShownPage)
{
    frmComply& editor = openEditor();
    editor.txtDisclaimer1()->setPlainText(QStringLiteral("typed"));
    editor.txtDisclaimer1_LostFocus();
    EXPECT_EQ(app().iniDisclaimer[0], "typed");
    // A page number that is neither of the two pages leads to the error message.
    editor.disclaimerNum = 5;
    editor.txtDisclaimer1_LostFocus();
    // An assertion that ends the test, because the lines below read the first entry of the list.
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Error");
    EXPECT_EQ(seams.presenter->shown[0].text,
        "Contact Support: There was an error with the Disclaimer LostFocus Save routine.");
}

// The disclaimer's text area is left, and its text filed, when the keyboard
// goes to another control; a menu of the window's bar looked at leaves it not
// (each way of looking, see MenuLooks.h). With the menu bar holding the
// keyboard, a click on another control files the text then, once.
TEST_F(ComplyTest, AMenuLookedAtLeavesTheTextAreaAndAClickElsewhereLeavesIt)
{
    frmComply& editor = openEditor();
    QApplication::setActiveWindow(&editor);
    // Qt reports a focus widget only for the active window, so the checks below need the
    // activation to have happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QMenuBar* bar = editor.menuBar();
    ASSERT_NE(bar, nullptr);
    testing_support::AltKeyNavigation style;
    bar->setStyle(&style);
    QMenu* menu = bar->actions().first()->menu();
    ASSERT_NE(menu, nullptr);
    dialogs::TextArea* area = editor.txtDisclaimer1();
    for (const testing_support::MenuLook& way : testing_support::menuLooks(bar, menu)) {
        SCOPED_TRACE(way.way);
        testing_support::frontAgain(&editor);
        area->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), area);
        // A marker set after the area has the focus: if the area is left while the menu is looked
        // at, the typed text replaces it.
        app().iniDisclaimer[0] = QStringLiteral("filed");
        QTest::keyClicks(area, QStringLiteral("typed"));
        // Read back and not assumed, because the area still holds the text typed in earlier
        // rounds.
        const QString typed = area->toPlainText();
        way.look();
        EXPECT_EQ(QApplication::focusWidget(), area);
        EXPECT_EQ(app().iniDisclaimer[0], "filed") << "the area was left";
        EXPECT_EQ(area->toPlainText(), typed);
        testing_support::frontAgain(&editor);
        // Gives the keyboard to the menu bar first, so the click that follows starts from there
        // and not from the text area.
        testing_support::altAlone(bar);
        QTest::mouseClick(editor.txtDisclaimerTitle(), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), editor.txtDisclaimerTitle());
        EXPECT_EQ(app().iniDisclaimer[0], typed);
    }
}

TEST_F(ComplyTest, CancelEscapeAndCloseGiveBackWhatTheEditorFound)
{
    loadDodu("[Compliance]\nDisclaim0_0 = Saved cover text\n");
    const QByteArray before = fileBytes("Dodu.ini");
    for (const char* way : { "Cancel", "Escape", "close" }) {
        SCOPED_TRACE(way);
        app().iniDisclaimerTitle = QStringLiteral("Title");
        app().iniDisclaimer = { "Saved cover text", "", "", "", "", "", "", "Page text" };
        // "None" and the empty size below are values that opening replaces with Arial and 12.
        // Cancel must bring back these originals, so the editor's copy has to date from before
        // that replacement.
        app().iniDisclaimerFont = { "None", "F1", "F2", "", "", "", "", "" };
        app().iniDisclaimerFontSize = { "", "12", "14", "", "", "", "", "" };
        const App saved = app();
        frmComply& editor = openEditor();
        // Turns null when the editor is destroyed, which a plain reference couldn't show.
        QPointer<frmComply> alive(&editor);
        editor.txtDisclaimer1()->setPlainText(QStringLiteral("Cancelled text"));
        editor.txtDisclaimer1_LostFocus();
        editor.cboFontsScreen()->setEditText(QStringLiteral("Courier"));
        editor.SegmentedControl1_Action(1);
        editor.txtDisclaimer1()->setPlainText(QStringLiteral("Cancelled page"));
        editor.SegmentedControl1_Action(0);
        // Makes sure the edits did reach the application object; otherwise the comparisons after
        // cancelling would prove nothing.
        ASSERT_EQ(app().iniDisclaimer[0], "Cancelled text");
        if (QLatin1String(way) == QLatin1String("Cancel"))
            editor.cmdCancel()->onAction(*editor.cmdCancel());
        else if (QLatin1String(way) == QLatin1String("Escape"))
            QTest::keyClick(&editor, Qt::Key_Escape);
        else
            editor.close();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(app().iniDisclaimer, saved.iniDisclaimer);
        EXPECT_EQ(app().iniDisclaimerFont, saved.iniDisclaimerFont);
        EXPECT_EQ(app().iniDisclaimerFontSize, saved.iniDisclaimerFontSize);
        EXPECT_EQ(app().iniDisclaimerTitle, saved.iniDisclaimerTitle);
        EXPECT_EQ(fileBytes("Dodu.ini"), before);
        EXPECT_EQ(fileBytes("DoduDisclaimers.txt"), "<missing>");
        // The deletion must be complete before the next round, which needs a new editor that takes
        // its own copy of the values.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        EXPECT_FALSE(frmComply::isOpen());
    }
}

TEST_F(ComplyTest, SaveWritesBothFilesKeepsTheTitleAndCloses)
{
    // Extra is a key that this editor has no control for; saving must carry it through together
    // with its section.
    loadDodu("[Dodu_Set]\nAgency = Acme\nExtra = kept\n[Compliance]\nDisclaimerTitle = Old title\n");
    frmComply& editor = openEditor();
    QPointer<frmComply> alive(&editor);
    editor.txtDisclaimerTitle()->setText(QStringLiteral("  New title"));
    editor.SegmentedControl1_Action(1);
    editor.txtDisclaimer1()->setFocus();
    editor.txtDisclaimer1()->setPlainText(QStringLiteral("Page line 1\nPage = line 2\n"));
    // The caret is still in the text when the button is pressed.
    editor.cmdEnter_Action();
    EXPECT_FALSE(editor.isVisible());
    // The file holds the bare text, so a line with an equals sign in it is not taken for a key.
    EXPECT_EQ(fileBytes("DoduDisclaimers.txt"), "Page line 1\nPage = line 2\n");
    EXPECT_EQ(app().iniDisclaimer[7], "Page line 1\nPage = line 2\n");
    EXPECT_EQ(app().iniDisclaimerTitle, "  New title");
    const QByteArray dodu = fileBytes("Dodu.ini");
    // The quotation marks keep the leading blanks as part of the value.
    EXPECT_TRUE(dodu.contains("DisclaimerTitle = \"  New title\"\n")) << dodu.toStdString();
    EXPECT_TRUE(dodu.contains("[Dodu_Set]\nAgency = Acme\nExtra = kept\n")) << dodu.toStdString();
    // Sizes are written for elements that no control here edits, too.
    EXPECT_TRUE(dodu.contains("DisclaimFontSize6 = 12\n")) << dodu.toStdString();
    EXPECT_TRUE(seams.presenter->shown.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());

    // The next editor shows the saved title.
    frmComply& again = openEditor();
    EXPECT_EQ(again.txtDisclaimerTitle()->text(), "  New title");
}

TEST_F(ComplyTest, WithoutDoduIniTheMessageShowsOnceAndTheTextFileIsStillWritten)
{
    frmComply& editor = openEditor();
    editor.SegmentedControl1_Action(1);
    editor.txtDisclaimer1()->setPlainText(QStringLiteral("Page"));
    editor.txtDisclaimer1_LostFocus();
    editor.cmdEnter_Action();
    // Only one message, although the text was filed by the lost focus and then the save ran as
    // well.
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Dodu.ini File Error");
    EXPECT_EQ(seams.presenter->shown[0].text,
        "Contact Support: You do not have a Dodu.ini file to save your changes, or it can't be accessed.");
    EXPECT_EQ(fileBytes("DoduDisclaimers.txt"), "Page");
    // Saving doesn't create a missing Dodu.ini.
    EXPECT_FALSE(QFile::exists(appDataFile("Dodu.ini")));
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(ComplyTest, AFailedTextFileKeepsTheEditorOpenAndQuitsNothing)
{
    loadDodu("[Compliance]\n");
    // A folder with the file's name makes opening it for writing fail, without any change of
    // access rights.
    ASSERT_TRUE(QDir(appData()).mkdir("DoduDisclaimers.txt"));
    frmComply& editor = openEditor();
    editor.txtDisclaimer1()->setPlainText(QStringLiteral("Cover"));
    editor.txtDisclaimer1_LostFocus();
    editor.cmdEnter_Action();
    // The window stays so that the text is still at hand after the failure.
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(frmComply::isOpen());
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_TRUE(seams.presenter->shown[0].text.contains("DoduDisclaimers.txt"));
    // The failure is told to the user through the presenter alone: no error report, no request to
    // quit.
    EXPECT_TRUE(seams.reporter->reports.empty());
    EXPECT_TRUE(seams.reporter->quitRequests.empty());
    EXPECT_EQ(app().iniDisclaimer[0], "Cover");
}

TEST_F(ComplyTest, HelpOpensTheHelpHome)
{
    frmComply& editor = openEditor();
    editor.cmdHelp_Action();
    ASSERT_EQ(open.opener->urls.size(), 1);
    EXPECT_TRUE(open.opener->urls[0].endsWith("help")) << open.opener->urls[0].toStdString();
}

TEST_F(ComplyTest, PanelPaintsLightGreenWithABlackEdge)
{
    frmComply& editor = openEditor();
    const QImage picture = editor.cnvDisclaimers()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
    // Three pixels in from the left is past the black edge, so this reads the filling.
    EXPECT_EQ(picture.pixelColor(3, picture.height() - 3), QColor(192, 255, 192));
}

} // namespace
