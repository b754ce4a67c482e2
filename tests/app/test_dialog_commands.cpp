/*
 * Runs menu commands through a real router and checks what is on disk afterwards, by reading it
 * back the way start-up does. The fixture connects the window functions to the router, and a test
 * sets a modal runner that fills in the dialog and presses its button. The application object is
 * global, so it is reset before, between and after the steps, and what a test then reads has come
 * from the files. The About test needs no runner, since its command returns with the window still
 * open.
 */
#include "app/AppCommands.h"
#include "app/StartupSettings.h"
#include "app/menus/AppMenus.h"
#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "support/CommandFakes.h"
#include "support/Fakes.h"
#include "ui/common/CustomButton.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmComply.h"
#include "ui/dialogs/frmCustom.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

// The three windows as the program's entry hands them to the commands.
class DialogCommandsTest : public ::testing::Test
{
protected:
    DialogCommandsTest()
    {
        AppMenus::installMenuBars();
        resetApp();
        AppCommands::Windows windows;
        windows.frmComply = &frmComply::showModalFromMenu;
        windows.frmCustom = &frmCustom::showModalFromMenu;
        windows.frmAbout = &frmAbout::showFromMenu;
        commands = std::make_unique<AppCommands>(windows);
        commands->_ApplicationAddMenuHandlers(router);
    }
    // The modal runner goes first, because the tests' lambdas capture their own locals by
    // reference and those are gone by now. The application object is reset last, once the windows
    // have been deleted.
    ~DialogCommandsTest() override
    {
        utility::setModalRunner(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName().startsWith("frm"))
                delete w;
        }
        resetApp();
    }

    QString appDataFile(const QString& name) const
    {
        return QDir(qvGlobalFunctions::GetAppDataFolder()).absoluteFilePath(name);
    }
    // ASSERT_TRUE leaves only this helper when the file can't be opened; the test itself goes on.
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(appDataFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that can't be opened gives "<missing>", so it can't be mistaken for an empty one.
    QByteArray readFile(const QString& name)
    {
        QFile file(appDataFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Start-up's reading of "Dodu.ini" and "DoduDisclaimers.txt" into a fresh application object.
    App& startUp()
    {
        resetApp();
        app().DoduIni = std::make_shared<INI_File>(appDataFile("Dodu.ini"));
        EXPECT_TRUE(app().DoduIni->Load());
        startup::ReadAdviserDetails(app(), qvGlobalFunctions::GetAppDataFolder());
        return app();
    }

    testing_support::SeamGuard seams;
    testing_support::OpenerGuard open;
    // Declared before the commands, so it is destroyed after them.
    menu::MenuRouter router;
    std::unique_ptr<AppCommands> commands;
};

TEST_F(DialogCommandsTest, DisclaimerEditsFromTheMenuComeBackAfterARestart)
{
    writeFile("Dodu.ini",
        "[Dodu_Set]\nAgency = Acme Planning\nTitle = \nPhone1 = 555-0100\nFax = \nEmail = a@b.example\n"
        "Website = \nStreet1 = 1 Main St\nStreet2 = \nCity = Boulder\nState = CO\nZip = 80302\nAd1 = Call us\n"
        "Favourite = kept as it was ; with its comment\n"
        "[Compliance]\nDisclaimerTitle = Old title\nDisclaim2_0 = Second disclaimer text\nUnknownKey = 7\n");
    writeFile("DoduDisclaimers.txt", "Old page text");
    // Splitting at '[' gives an empty piece, then "Dodu_Set]" with its lines, then "Compliance]"
    // with its own. Piece 1 is thus the whole first section, as long as no value in it holds a
    // '['.
    const QByteArray brandingBefore = readFile("Dodu.ini").split('[').at(1);
    startUp();

    // Line breaks, semicolons, equals signs, an indent and a line that looks like a section
    // header: each could be taken for INI syntax when the text is read back.
    const QString cover = QStringLiteral("Cover disclaimer line one;\n  indented = line two\n[Dodu_Set]\n: x");
    const QString page
        = QStringLiteral("Disclaimers page\nwith = and ; and \\;\n\n  and an indented line after a blank one");
    bool ran = false;
    utility::setModalRunner([&](QDialog& dialog) {
        ran = true;
        auto& editor = dynamic_cast<frmComply&>(dialog);
        editor.show();
        editor.txtDisclaimerTitle()->setText(QStringLiteral("My Disclaimers"));
        editor.cboTitleFonts()->setEditText(QStringLiteral("Liberation Serif"));
        editor.cboTitleFontSize()->setEditText(QStringLiteral("16"));
        editor.txtDisclaimer1()->setPlainText(cover);
        editor.cboFontsScreen()->setEditText(QStringLiteral("DejaVu Sans"));
        editor.cboFontSize()->setEditText(QStringLiteral("10"));
        // The same font boxes and text box now edit the other page. What was entered before this
        // call is expected at font index 1 and text index 0, what follows at font index 2 and text
        // index 7.
        editor.SegmentedControl1_Action(1);
        editor.cboFontsScreen()->setEditText(QStringLiteral("Liberation Mono"));
        editor.cboFontSize()->setEditText(QStringLiteral("9"));
        editor.txtDisclaimer1()->setFocus();
        editor.txtDisclaimer1()->setPlainText(page);
        // Save & Close with the caret still in the text.
        editor.cmdEnter()->onAction(*editor.cmdEnter());
    });
    ASSERT_TRUE(router.dispatch("menComply", menu::MenuContext()));
    // A dispatch that returns true doesn't show that the dialog was reached; without this check
    // the edits might never have been made.
    ASSERT_TRUE(ran);
    EXPECT_TRUE(seams.presenter->shown.empty());

    EXPECT_EQ(readFile("DoduDisclaimers.txt"), page.toUtf8());
    const App& read = startUp();
    EXPECT_EQ(read.iniDisclaimerTitle, "My Disclaimers");
    EXPECT_EQ(read.iniDisclaimer[0], cover);
    EXPECT_EQ(read.iniDisclaimer[2], "Second disclaimer text");
    EXPECT_EQ(read.iniDisclaimer[7], page);
    EXPECT_EQ(read.iniDisclaimerFont[0], "Liberation Serif");
    EXPECT_EQ(read.iniDisclaimerFont[1], "DejaVu Sans");
    EXPECT_EQ(read.iniDisclaimerFont[2], "Liberation Mono");
    // Font 3 and size 6 were neither in the file nor edited, so these are the values a reader gets
    // by default.
    EXPECT_EQ(read.iniDisclaimerFont[3], "Arial");
    EXPECT_EQ(read.iniDisclaimerFontSize[0], "16");
    EXPECT_EQ(read.iniDisclaimerFontSize[1], "10");
    EXPECT_EQ(read.iniDisclaimerFontSize[2], "9");
    EXPECT_EQ(read.iniDisclaimerFontSize[6], "12");
    EXPECT_EQ(read.iniCompany, "Acme Planning");
    EXPECT_EQ(read.DoduIni->Section("Compliance")->Attribute("UnknownKey")->Value.toString(), "7");
    // Section "Dodu_Set" is written back as it was.
    EXPECT_EQ(readFile("Dodu.ini").split('[').at(1), brandingBefore);
}

TEST_F(DialogCommandsTest, ContactDetailsFromTheMenuComeBackAfterARestart)
{
    writeFile("Dodu.ini", "[Compliance]\nDisclaim0_0 = Cover text stays\n");
    startUp();
    // The name is set after start-up, which resets the application object and would drop it.
    app().regFirstName = QStringList { "Pat" };
    app().regLastName = QStringList { "Lee" };
    utility::setModalRunner([&](QDialog& dialog) {
        auto& window = dynamic_cast<frmCustom&>(dialog);
        window.show();
        EXPECT_EQ(window.txtName()->text(), "Pat Lee");
        window.txtAgency()->setText(QStringLiteral("Acme; Partners"));
        window.txtWebsite()->setText(QStringLiteral("https://acme.example/?a=1"));
        window.txtAd()->setPlainText(QStringLiteral("   Positioned with spaces\nSecond = line"));
        window.cmdEnter()->onAction(*window.cmdEnter());
    });
    ASSERT_TRUE(router.dispatch("menDodu", menu::MenuContext()));
    const App& read = startUp();
    EXPECT_EQ(read.iniCompany, "Acme; Partners");
    EXPECT_EQ(read.iniWebsite, "https://acme.example/?a=1");
    EXPECT_EQ(read.iniTextAd, "   Positioned with spaces\nSecond = line");
    EXPECT_EQ(read.iniDisclaimer[0], "Cover text stays");
}

TEST_F(DialogCommandsTest, AboutReturnsAtOnce)
{
    ASSERT_TRUE(router.dispatch("mnuAbout", menu::MenuContext()));
    EXPECT_TRUE(frmAbout::isOpen());
    EXPECT_TRUE(frmAbout::instance().isVisible());
}

} // namespace
