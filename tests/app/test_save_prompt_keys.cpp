// The prompts that offer to save a changed plan, shown for real and answered
// with keys: Escape and the prompt's close box never throw the changes away.
// Where the prompt has only Yes and No (the close goes on either way) they do
// nothing and the prompt waits; where it has Cancel they cancel.

#include "print_reports_fixture.h"

#include "real_dialogs.h"

#include "ui/common/menu/OpenRecentMenuItem.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QTest>

using namespace print_testing;
using platform::Answer;

namespace {

const QString kSaveQuestion = QStringLiteral("Would you like to save the data you changed in the open file?");

using testing_support::PromptUser;
using testing_support::RealQuestions;

// Escape typed where the keyboard is in the box.
void pressEscape(QMessageBox& box)
{
    QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Escape);
    QApplication::processEvents();
}

// The close box of the window's frame, as the window manager asks it.
void closeBox(QWidget& window)
{
    ASSERT_NE(window.windowHandle(), nullptr);
    window.windowHandle()->close();
    QApplication::processEvents();
}

enum class Way
{
    FileClose,
    MainWindowCloseBox,
    Quit,
};

class SavePromptKeysTest : public ChangedPlanTest
{
protected:
    void SetUp() override
    {
        ChangedPlanTest::SetUp();
        platform::setPresenter(questions);
    }
    void TearDown() override
    {
        if (harness->application->quitTimer())
            harness->application->quitTimer()->stop();
        platform::setPresenter(harness->seams.presenter);
        ChangedPlanTest::TearDown();
    }

    std::shared_ptr<RealQuestions> questions = std::make_shared<RealQuestions>();
};

class SavePromptWaitsForAnAnswer : public SavePromptKeysTest,
                                   public ::testing::WithParamInterface<std::tuple<Way, Answer>>
{
};

} // namespace

TEST_P(SavePromptWaitsForAnAnswer, EscapeAndTheCloseBoxLeaveTheChangeThenTheAnswerActs)
{
    const auto [way, answer] = GetParam();
    bool keptAfterEscape = false;
    bool keptAfterCloseBox = false;
    PromptUser user([&](QMessageBox& box) {
        if (box.text() != kSaveQuestion) {
            box.defaultButton()->click();
            return;
        }
        EXPECT_EQ(box.buttons().size(), 2);
        pressEscape(box);
        keptAfterEscape = box.isVisible() && changeKeptUnsaved();
        closeBox(box);
        keptAfterCloseBox = box.isVisible() && changeKeptUnsaved();
        if (answer == Answer::Yes)
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
        else
            box.button(QMessageBox::No)->click();
    });
    switch (way) {
    case Way::FileClose:
        EXPECT_TRUE(mainWindow()->dispatchMenuCommand(QStringLiteral("FileClose")));
        break;
    case Way::MainWindowCloseBox:
        closeBox(*mainWindow());
        EXPECT_FALSE(mainWindow()->isVisible());
        break;
    case Way::Quit:
        EXPECT_TRUE(harness->application->requestQuit(0));
        break;
    }
    EXPECT_EQ(user.seen, QStringList { kSaveQuestion });
    EXPECT_TRUE(keptAfterEscape) << "Escape answered the prompt";
    EXPECT_TRUE(keptAfterCloseBox) << "the close box answered the prompt";
    EXPECT_TRUE(qv::ClientFile.isEmpty()) << "the close goes on once answered";
    EXPECT_EQ(raiseOnDisk(clientFile), QString::fromLatin1(answer == Answer::Yes ? "4" : "3"));
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryClose,
    SavePromptWaitsForAnAnswer,
    ::testing::Combine(::testing::Values(Way::FileClose, Way::MainWindowCloseBox, Way::Quit),
        ::testing::Values(Answer::Yes, Answer::No)));

// Opening another file over the changed plan, from Open Recent or handed over
// by the system, asks with a Cancel button: Escape and the close box cancel
// the opening, and the plan stays open with its change, unsaved.
TEST_F(SavePromptKeysTest, EscapeOrTheCloseBoxCancelsOpeningAnotherFile)
{
    const QString other = QDir(harness->seams.folders->documents()).absoluteFilePath(QStringLiteral("Other.kx8"));
    ASSERT_TRUE(QFile::copy(clientFile, other));
    QFile::setPermissions(other, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const bool escape : { true, false }) {
        for (const bool recent : { true, false }) {
            SCOPED_TRACE(QStringLiteral("escape %1, recent %2").arg(escape).arg(recent).toStdString());
            bool cancelButton = false;
            PromptUser user([&](QMessageBox& box) {
                cancelButton = box.button(QMessageBox::Cancel) != nullptr;
                if (escape)
                    pressEscape(box);
                else
                    closeBox(box);
                if (box.isVisible())
                    box.button(QMessageBox::Cancel)->click();
            });
            if (recent) {
                const auto item
                    = std::dynamic_pointer_cast<menu::OpenRecentMenuItem>(mainWindow()->FileOpenRecent()->Item(0));
                ASSERT_TRUE(item);
                item->Event_Action();
            } else {
                EXPECT_FALSE(harness->application->OpenDocument(other));
            }
            EXPECT_EQ(user.seen.size(), 1);
            EXPECT_TRUE(cancelButton);
            EXPECT_TRUE(changeKeptUnsaved());
        }
    }
}
