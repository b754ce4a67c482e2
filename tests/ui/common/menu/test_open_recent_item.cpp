/*
 * Checks what choosing a recent-file entry does: a missing file is reported and taken off the
 * list, an open client file brings up the save question first, and then the chosen file is opened.
 * Event_Action() runs these steps and reaches the window's side through the RecentFileHost set
 * with setRecentFileHost(). The fake host writes its calls to a list in order, and the scripted
 * presenter keeps the messages shown, so a test compares both with what it expects. The host is
 * set globally, so the fixture takes it away again at the end.
 */
#include "ui/common/menu/OpenRecentMenuItem.h"

#include "app/real_dialogs.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace menu;
using platform::Answer;

namespace {

// The main window's and application's side of a recent-file entry, recorded.
struct FakeHost : RecentFileHost
{
    QString openClientFileName() const override { return openFile; }
    // Notes the call before running onSave, so the log keeps its order whatever the hook does. The
    // hook lets a test change the disk in the middle of a choice.
    bool savePlanData() override
    {
        calls.push_back("save");
        if (onSave)
            onSave();
        return saveSucceeds;
    }
    // Title and path go into one string, so a single comparison shows that both were passed on
    // correctly.
    void removeFromMRU(const QString& title, const QString& path) override
    {
        calls.push_back("remove " + title + " | " + path);
    }
    // The call is logged even when it is going to fail; failOpen then plays a file that exists but
    // cannot be opened.
    void openDocument(const QString& path) override
    {
        calls.push_back("open " + path);
        if (failOpen)
            throw IOException("The file is not a database.");
    }

    // Left empty, it means that no client file is open, and so no save question is due.
    QString openFile;
    bool saveSucceeds = true;
    bool failOpen = false;
    std::function<void()> onSave;
    std::vector<QString> calls;
};

// Gives each test a new fake host and a real file on disk. The file has to exist because the entry
// looks at the disk when it is chosen, besides the flag it was made with.
struct RecentItemTest : ::testing::Test
{
    RecentItemTest()
    {
        host = std::make_shared<FakeHost>();
        setRecentFileHost(host);
        chosenPath = seams.folders->documents() + "/Chosen Client.kx8";
        QFile f(chosenPath);
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    // The host is global, so it has to be cleared here or the next test would find this one's.
    ~RecentItemTest() override { setRecentFileHost(nullptr); }

    // The flag is what the entry is told about the file, apart from the disk: entry(false) is
    // shown as missing although the file is there.
    OpenRecentMenuItem entry(bool exists = true) { return OpenRecentMenuItem("Chosen Client.kx8", chosenPath, exists); }
    const std::vector<testing_support::ScriptedPresenter::Shown>& shown() { return seams.presenter->shown; }

    testing_support::SeamGuard seams;
    std::shared_ptr<FakeHost> host;
    QString chosenPath;
};

TEST_F(RecentItemTest, AMissingFileIsReportedAndRemovedWithoutAQuestion)
{
    // A client file is open, yet one message box is expected and no save question, so a missing
    // file has to be dealt with before the question of saving comes up.
    host->openFile = "Open Client.kx8";
    OpenRecentMenuItem item("Gone.kx8", seams.folders->documents() + "/Gone.kx8", false);
    EXPECT_EQ(item.Text(), "Gone.kx8 (Not Found)");
    EXPECT_TRUE(item.Event_Action());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].kind, "msgbox");
    EXPECT_EQ(shown()[0].title, "Client File Not Found");
    EXPECT_EQ(shown()[0].text,
        "The file you selected in the Recent Item list cannot be found.  It may have been moved or deleted.");
    // Removed under the title the list knows, not the "(Not Found)" caption.
    EXPECT_EQ(host->calls, std::vector<QString> { "remove Gone.kx8 | " + seams.folders->documents() + "/Gone.kx8" });
}

TEST_F(RecentItemTest, WithNoClientFileOpenTheFileOpensAtOnce)
{
    // With openFile left empty there is nothing to save, and the log holds the open call alone.
    OpenRecentMenuItem item = entry();
    EXPECT_TRUE(item.Event_Action());
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(host->calls, std::vector<QString> { "open " + chosenPath });
}

TEST_F(RecentItemTest, TheSaveQuestionNamesTheOpenFileAndItsAnswerDecides)
{
    // Yes saves and opens, No opens without saving, Cancel does neither, and Yes with a failed
    // save stops after the save.
    const struct
    {
        Answer answer;
        bool saveSucceeds;
        std::vector<QString> calls;
    } cases[] = {
        { Answer::Yes, true, { "save", "open CHOSEN" } },
        { Answer::No, true, { "open CHOSEN" } },
        { Answer::Cancel, true, {} },
        // A failed save keeps the open plan: nothing else is opened over it.
        { Answer::Yes, false, { "save" } },
    };
    for (const auto& c : cases) {
        // The presenter and the host last for the whole test, so their records are cleared before
        // each case; the count of one message below depends on it.
        seams.presenter->shown.clear();
        host->calls.clear();
        host->openFile = "Open Client.kx8";
        host->saveSucceeds = c.saveSucceeds;
        seams.presenter->setNextAnswer(c.answer);
        OpenRecentMenuItem item = entry();
        // True even for Cancel: the choice counts as handled, whatever the answer was, and is not
        // passed on to another handler.
        EXPECT_TRUE(item.Event_Action());
        std::vector<QString> expected = c.calls;
        // The table writes CHOSEN where the path belongs; here it becomes the full path made by
        // the fixture.
        for (QString& call : expected)
            call.replace("CHOSEN", chosenPath);
        EXPECT_EQ(host->calls, expected) << static_cast<int>(c.answer) << c.saveSucceeds;
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].kind, "ask");
        EXPECT_EQ(shown()[0].title, "");
        EXPECT_EQ(shown()[0].text, "Do you want to save changes to this file before closing?");
        EXPECT_EQ(
            shown()[0].explanation, "\nFilename: Open Client.kx8\nIf you don't save, your changes will be lost. ");
        EXPECT_EQ(shown()[0].icon, platform::Icon::Caution);
        EXPECT_EQ(shown()[0].buttons, (QList<Answer> { Answer::Yes, Answer::No, Answer::Cancel }));
    }
}

// The question in the program's real box: the question is its message, not
// a title the window manager shortens; Save, Don't Save and Cancel answer,
// and Escape is Cancel: nothing is saved and nothing opened.
TEST_F(RecentItemTest, TheRealSaveQuestionAsksInItsMessage)
{
    auto questions = std::make_shared<testing_support::RealQuestions>();
    // Replaces the scripted presenter, so the question goes through a real QMessageBox that the
    // PromptUser below answers.
    platform::setPresenter(questions);
    const struct
    {
        const char* press; // a button's caption, or "Escape"
        std::vector<QString> calls;
    } cases[] = {
        { "Escape", {} },
        { "Cancel", {} },
        { "Don't Save", { "open CHOSEN" } },
        { "Save", { "save", "open CHOSEN" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        host->calls.clear();
        host->openFile = "Open Client.kx8";
        QString title;
        QString informative;
        QStringList captions;
        // The callback works on the box while it is open. It copies title, text and captions into
        // the locals above, because the box may be gone by the time they are checked.
        testing_support::PromptUser user([&](QMessageBox& box) {
            title = box.windowTitle();
            informative = box.informativeText();
            for (QAbstractButton* button : box.buttons())
                captions << button->text();
            if (QLatin1String(c.press) == QLatin1String("Escape")) {
                // A real key press goes to the widget that has the focus, so it is sent there, or
                // to the box itself when nothing in it has the focus.
                QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == QLatin1String(c.press)) {
                    button->click();
                    return;
                }
            }
            box.reject(); // no such button: the run ends all the same
        });
        OpenRecentMenuItem item = entry();
        EXPECT_TRUE(item.Event_Action());
        EXPECT_EQ(user.seen.join('|').toStdString(), "Do you want to save changes to this file before closing?");
        EXPECT_FALSE(title.contains("save", Qt::CaseInsensitive)) << title.toStdString();
        EXPECT_TRUE(informative.contains("Filename: Open Client.kx8")) << informative.toStdString();
        // The order of the buttons depends on the platform's style, so the captions are sorted
        // before they are compared.
        captions.sort();
        EXPECT_EQ(captions.join('|').toStdString(), "Cancel|Don't Save|Save");
        std::vector<QString> expected = c.calls;
        for (QString& call : expected)
            call.replace("CHOSEN", chosenPath);
        EXPECT_EQ(host->calls, expected);
    }
}

TEST_F(RecentItemTest, AFileThatGoesDuringTheQuestionGetsTheNotFoundHandling)
{
    host->openFile = "Open Client.kx8";
    // The file exists when the entry is made and when it is chosen, and goes while the plan is
    // being saved. The entry has to look again after the question, or it would try to open a file
    // that is gone.
    host->onSave = [&] { QFile::remove(chosenPath); };
    OpenRecentMenuItem item = entry();
    EXPECT_TRUE(item.Event_Action());
    // The save has already happened and stays in the log, but a removal from the list stands where
    // the open call would have been.
    EXPECT_EQ(host->calls, (std::vector<QString> { "save", "remove Chosen Client.kx8 | " + chosenPath }));
    EXPECT_EQ(shown().back().title, "Client File Not Found");
}

TEST_F(RecentItemTest, AFailureWhileOpeningIsReportedAndEndsTheProgram)
{
    host->failOpen = true;
    OpenRecentMenuItem item = entry();
    // The IOException is reported first and then replaced by an EndException, so the caller sees
    // the request to end the program and not the original error.
    EXPECT_THROW(item.Event_Action(), EndException);
    ASSERT_EQ(seams.reporter->reports.size(), 1u);
    EXPECT_EQ(seams.reporter->reports[0].className, "IOException");
    EXPECT_TRUE(seams.reporter->reports[0].quit);
}

TEST_F(RecentItemTest, EnabledStateFollowsExistenceAndTheHost)
{
    EXPECT_TRUE(entry(true).AutoEnabled());
    EXPECT_EQ(entry(true).Text(), "Chosen Client.kx8");
    // An entry for a missing file has automatic enabling off, so a handler that would answer it
    // does not enable it.
    EXPECT_FALSE(entry(false).AutoEnabled());
    EXPECT_TRUE(entry().hasOwnAction());
    setRecentFileHost(nullptr);
    // Whether the entry can act is looked up when asked, not fixed when it is made: the same call
    // gave true while the host was set.
    EXPECT_FALSE(entry().hasOwnAction()) << "no window to open it yet: shown disabled";
    OpenRecentMenuItem item = entry();
    // Without a host it returns false and not an error, which leaves the command free for another
    // handler.
    EXPECT_FALSE(item.Event_Action());
}

} // namespace
