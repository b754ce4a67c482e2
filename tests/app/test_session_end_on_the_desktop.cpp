// The end of the desktop session through the real run: Qt's session
// management on an X server, registered with a session manager that speaks
// XSMP (tests/support/OwnSessionManager.h), the program's real main window
// and save question. What the manager hears is its own account.

#include "print_reports_fixture.h"

#include "real_dialogs.h"

#include "app/SessionSave.h"
#include "support/OwnDesktop.h"
#include "support/OwnSessionManager.h"
#include "support/WaitFor.h"
#include "ui/common/fields/EntryField.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest/QTest>

namespace {

using namespace print_testing;
using testing_support::OwnDesktop;
using testing_support::OwnSessionManager;

const QString kSaveQuestion = QStringLiteral("Would you like to save the data you changed in the open file?");

double incomeOnDisk(const QString& clientFile)
{
    return clientOnDisk(clientFile, "JobIncome").toDouble();
}

// Lines as one text, for a readable failure.
std::string both(const QStringList& lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

class SessionEndOnTheDesktopTest : public PrintReportsTest
{
protected:
    void SetUp() override
    {
        if (!desktop.skipReason().isEmpty())
            GTEST_SKIP() << desktop.skipReason().toStdString();
        ASSERT_TRUE(desktop.running()) << desktop.problem().toStdString();
        ASSERT_TRUE(manager.running()) << manager.problem().toStdString();
        PrintReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        platform::setPresenter(dialogs);
        mainWindow()->show();
        ASSERT_TRUE(desktop.waitUntil([this] { return desktop.shown(OwnDesktop::of(*mainWindow())); }))
            << desktop.describe();
        QApplication::setActiveWindow(mainWindow());
    }
    void TearDown() override
    {
        if (harness)
            platform::setPresenter(harness->seams.presenter);
        PrintReportsTest::TearDown();
    }

    OwnDesktop& desktop = OwnDesktop::instance();
    OwnSessionManager& manager = OwnSessionManager::instance();
    std::shared_ptr<testing_support::RealQuestions> dialogs = std::make_shared<testing_support::RealQuestions>();
};

// With 61005 typed (no Tab), the logout's question comes while the manager
// waits for the program's answer. Escape cancels the logout, and the
// program runs on with its window and plan; at the next logout Yes writes
// the figure, the manager hears done and sends "die", which ends the
// program without a second question.
TEST_F(SessionEndOnTheDesktopTest, TheLogoutAsksWhileTheManagerWaits)
{
    const SessionEndWatch watch(*harness->application);
    // The save at registration asks nothing.
    ASSERT_TRUE(manager.waitFor(QStringLiteral("SaveYourselfDone first"))) << both(manager.heard());
    EXPECT_FALSE(manager.heard().contains(QStringLiteral("InteractRequest"))) << both(manager.heard());
    manager.forget();

    EntryField* income = mainWindow()->txtJobIncome();
    QTest::mouseClick(income, Qt::LeftButton);
    ASSERT_TRUE(income->isFocusedField());
    income->selectAll();
    QTest::keyClicks(income, QStringLiteral("61005"));

    QStringList questions;
    QStringList heardWhileAsked;
    bool escape = true;
    testing_support::ModalUser<QMessageBox> user([&](QMessageBox& box) {
        questions << box.text();
        heardWhileAsked = manager.heard();
        if (!escape)
            box.button(QMessageBox::Yes)->click();
        else if (box.button(QMessageBox::Cancel))
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            box.button(QMessageBox::No)->click(); // a question that takes no Escape, which should not have come
    });

    manager.endSession();
    ASSERT_TRUE(manager.waitFor(QStringLiteral("SaveYourselfDone"))) << both(manager.heard());
    EXPECT_EQ(both(questions), both({ kSaveQuestion }));
    EXPECT_EQ(both(heardWhileAsked), "SaveYourself shutdown | InteractRequest | Interact");
    EXPECT_EQ(both(manager.heard()),
        "SaveYourself shutdown | InteractRequest | Interact | InteractDone cancel | ShutdownCancelled | "
        "SaveYourselfDone failed");
    testing_support::settle();
    EXPECT_TRUE(harness->loopExits.empty());
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_EQ(qv::ClientFile.toStdString(), clientFile.toStdString());
    EXPECT_TRUE(mainWindow()->ContentsChanged());
    EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("JobIncome")).toDouble(), 61005);
    EXPECT_EQ(incomeOnDisk(clientFile), 83000);

    manager.forget();
    escape = false;
    manager.endSession();
    ASSERT_TRUE(manager.waitFor(QStringLiteral("Die"))) << both(manager.heard());
    EXPECT_EQ(both(manager.heard()),
        "SaveYourself shutdown | InteractRequest | Interact | InteractDone | SaveYourselfDone | Die");
    EXPECT_EQ(incomeOnDisk(clientFile), 61005);
    ASSERT_TRUE(testing_support::waitFor([this] { return !harness->loopExits.empty(); }));
    EXPECT_EQ(harness->loopExits, std::vector<int> { 0 });
    EXPECT_EQ(both(questions), both({ kSaveQuestion, kSaveQuestion }));
    EXPECT_FALSE(mainWindow()->isVisible());
}

} // namespace
