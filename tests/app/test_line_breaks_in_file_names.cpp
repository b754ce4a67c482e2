#include "app/AppErrorReporter.h"
#include "data/qvGlobals.h"
#include "data/settings/INI_File.h"
#include "support/StartupFakes.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/worksheet/frmWorksheet2011.h"
#include "ui/worksheet/plan_window_fixture.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

// A client file whose name holds a line break, as archives and other programs
// make them, opened from a folder whose name holds one too: the names reach
// "Registry.ini" through the recent-file list and the default data folder,
// and must come back from it as they went in, through a quit and a second
// start, without making keys or sections of their own.

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::StartupHarness;

class LineBreaksInFileNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.writeMasterFiles();
        folder = h.seams.folders->documents() + QStringLiteral("/Archive\r\nUSELASTSAVEPATH=YES\r; note");
        ASSERT_TRUE(QDir().mkpath(folder));
        file = folder + QStringLiteral("/a\nPW=1.kx8");
        testing_support::writeClientFile(file, plan_window::couple());
        testing_support::resetDataLayer();
        // The application as the program makes it, with its own quit path.
        h.useTheProgramsWindows();
        platform::setErrorReporter(std::make_shared<AppErrorReporter>());
    }
    void TearDown() override { h.endTheProgramsWindows(); }

    frmWorksheet2011* window() const { return dynamic_cast<frmWorksheet2011*>(h.application->mainWindow()); }
    menu::MenuBarView* menus() const { return menu::viewOf(window()->findChild<QMenuBar*>()); }

    // File > Quit, by its key, as the user quits.
    void quit()
    {
        const size_t before = h.loopExits.size();
        ASSERT_TRUE(menus()->activateShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)));
        ASSERT_EQ(h.loopExits.size(), before + 1);
        EXPECT_EQ(h.loopExits.back(), 0);
    }

    StartupHarness h;
    QString folder;
    QString file;
};

} // namespace

TEST_F(LineBreaksInFileNamesTest, RegistryKeepsItsKeysAndTheFileReopensFromOpenRecentAfterARestart)
{
    ASSERT_FALSE(h.open().has_value());
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(h.passwordPrompts, 0);

    // File > Open, by its key; the folder becomes the default one.
    h.seams.presenter->setNextPath(file);
    h.seams.presenter->setNextAnswer(platform::Answer::Yes);
    ASSERT_TRUE(menus()->activateShortcut(QKeySequence(Qt::CTRL | Qt::Key_O)));
    ASSERT_EQ(qv::ClientFile, file);
    const std::shared_ptr<INI_File> held = app().RegistryIni;
    ASSERT_NE(held, nullptr);
    quit();

    // On disk: the keys the program held, each with its value, and nothing more.
    INI_File stored(held->File);
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.SectionList(), QStringList { "Kex" });
    const INI_SectionPtr kex = stored.Section("Kex");
    const INI_SectionPtr kept = held->Section("Kex");
    EXPECT_EQ(kex->AttributeList(), kept->AttributeList());
    for (const QString& key : kept->AttributeList())
        EXPECT_EQ(kex->Attribute(key)->Value.toString(), kept->Attribute(key)->Value.toString()) << key.toStdString();
    EXPECT_EQ(kex->Attribute("PW")->Value.toString(), "");
    EXPECT_EQ(kex->Attribute("File0")->Value.toString(), file);
    EXPECT_EQ(kex->Attribute("Title0")->Value.toString(), "a\nPW=1.kx8");
    EXPECT_EQ(kex->Attribute("DEFAULTSAVEPATH")->Value.toString(), folder);

    // The next start asks for no password, offers the folder to open from
    // and lists the file under Open Recent, from where it opens.
    h.startAgain();
    ASSERT_FALSE(h.open().has_value());
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(h.passwordPrompts, 0);
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    h.seams.presenter->shown.clear();
    ASSERT_TRUE(menus()->activateShortcut(QKeySequence(Qt::CTRL | Qt::Key_O)));
    ASSERT_FALSE(h.seams.presenter->shown.empty());
    EXPECT_EQ(h.seams.presenter->shown.back().kind, "chooseOpenFile");
    EXPECT_EQ(h.seams.presenter->shown.back().text, folder);
    EXPECT_TRUE(qv::ClientFile.isEmpty()) << "the dialog was cancelled";

    const menu::MenuItemPtr recent = menu::itemNamed<menu::MenuItem>(window()->menuBarModel(), "FileOpenRecent");
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->Count(), 1);
    const auto entry = std::dynamic_pointer_cast<menu::OpenRecentMenuItem>(recent->Item(0));
    ASSERT_NE(entry, nullptr);
    QAction* action = menus()->actionFor(entry.get());
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << "the file is found";
    h.seams.presenter->shown.clear();
    action->trigger();
    EXPECT_EQ(qv::ClientFile, file);
    for (const auto& shown : h.seams.presenter->shown)
        EXPECT_NE(shown.title, "Client File Not Found");
    quit();
}
