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
#include "ui/common/utility/ModalRunner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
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

// The user at the program's questions: each noted, each answered Yes.
struct SayingYes
{
    QStringList questions;
    testing_support::ModalUser<QMessageBox> user { [this](QMessageBox& box) {
        questions << box.text();
        box.button(QMessageBox::Yes)->click();
    } };
};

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

    // The program registered, and the manager's first save answered.
    void registered(const SessionEndWatch& watch)
    {
        ASSERT_TRUE(watch.connected());
        ASSERT_TRUE(manager.waitFor(QStringLiteral("SaveYourselfDone first"))) << both(manager.heard());
        manager.forget();
    }
    // A figure typed as the Annual Job Income through the X server, left with Tab.
    void typeIncome(const QString& figure)
    {
        EntryField* income = mainWindow()->txtJobIncome();
        QApplication::setActiveWindow(mainWindow());
        QTest::mouseClick(income, Qt::LeftButton);
        income->selectAll();
        QTest::keyClicks(income, figure);
        QTest::keyClick(income, Qt::Key_Tab);
        testing_support::settle();
    }
    static double incomeHeld() { return qv::gClient->GetColumn(QStringLiteral("JobIncome")).toDouble(); }
    // The program ended.
    bool ended()
    {
        return testing_support::waitFor([this] { return !harness->loopExits.empty(); })
            && harness->loopExits == std::vector<int> { 0 } && !mainWindow()->isVisible();
    }
    // The program runs on, the user's: its window, its plan, no cover.
    void runsOn()
    {
        testing_support::settle();
        EXPECT_TRUE(harness->loopExits.empty());
        EXPECT_TRUE(mainWindow()->isVisible());
        EXPECT_FALSE(harness->application->closing());
        EXPECT_EQ(mainWindow()->findChild<QWidget*>(QStringLiteral("sessionEndingCover")), nullptr);
        EXPECT_EQ(qv::ClientFile.toStdString(), clientFile.toStdString());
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
    ASSERT_TRUE(watch.connected());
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

// The session manager gone (crashed, restarted) with the plan changed: the
// program runs on without a session, and Quit asks as ever. The same with
// the logout's question up: the answer is the program's alone.
TEST_F(SessionEndOnTheDesktopTest, LosingTheManagerEndsNothing)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    typeIncome(QStringLiteral("61005"));
    ASSERT_EQ(incomeHeld(), 61005);
    manager.dropConnection();
    ASSERT_TRUE(testing_support::waitFor([&] { return !watch.connected(); }));
    runsOn();
    EXPECT_TRUE(mainWindow()->ContentsChanged());
    EXPECT_EQ(incomeHeld(), 61005);

    SayingYes user;
    const QStringList& questions = user.questions;
    EXPECT_TRUE(harness->application->requestQuit(0));
    EXPECT_EQ(both(questions), both({ kSaveQuestion }));
    EXPECT_EQ(incomeOnDisk(clientFile), 61005);
    EXPECT_TRUE(ended());
}

TEST_F(SessionEndOnTheDesktopTest, LosingTheManagerAtTheLogoutsQuestionEndsNothing)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    typeIncome(QStringLiteral("61005"));
    QStringList questions;
    testing_support::ModalUser<QMessageBox> user([&](QMessageBox& box) {
        questions << box.text();
        // Whether the program reads the loss first or finds it writing its
        // answer, the answer is the program's alone.
        manager.dropConnection();
        EXPECT_TRUE(manager.waitFor(QStringLiteral("connection lost"))) << both(manager.heard());
        box.button(QMessageBox::Yes)->click();
    });
    manager.endSession();
    ASSERT_TRUE(testing_support::waitFor([&] { return !questions.isEmpty() && !watch.connected(); }));
    testing_support::settle();
    EXPECT_EQ(both(questions), both({ kSaveQuestion }));
    EXPECT_EQ(incomeOnDisk(clientFile), 61005);
    runsOn();
    EXPECT_FALSE(harness->application->sessionAnswered());
    // The program is the user's: the next figure is taken.
    typeIncome(QStringLiteral("62000"));
    EXPECT_EQ(incomeHeld(), 62000);
}

// The manager gone while the program waits for leave to ask: the wait
// ends, nothing is asked or stored, and the figure typed stays in its field.
TEST_F(SessionEndOnTheDesktopTest, LosingTheManagerWhileWaitingForLeaveEndsNothing)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    EntryField* income = mainWindow()->txtJobIncome();
    QTest::mouseClick(income, Qt::LeftButton);
    income->selectAll();
    QTest::keyClicks(income, QStringLiteral("61005"));
    const SayingYes user;
    // The program waits in its own loop: the manager is dropped from there
    // once it has held the questions back.
    bool dropped = false;
    QTimer whenHeld;
    QObject::connect(&whenHeld, &QTimer::timeout, [&] {
        if (dropped || !manager.heard().contains(QStringLiteral("Interact held")))
            return;
        dropped = true;
        manager.holdInteract(false);
        manager.dropConnection();
    });
    whenHeld.start(1);
    manager.holdInteract(true);
    manager.endSession();
    ASSERT_TRUE(testing_support::waitFor([&] { return dropped && !watch.connected(); })) << both(manager.heard());
    runsOn();
    EXPECT_TRUE(user.questions.isEmpty());
    EXPECT_EQ(income->text().toStdString(), "61005");
    EXPECT_EQ(incomeHeld(), 83000);
    EXPECT_EQ(incomeOnDisk(clientFile), 83000);
}

// Yes at the logout, the manager holding "die" back: the program takes
// nothing meanwhile, and says so; "die" then ends it with nothing lost that
// it took.
TEST_F(SessionEndOnTheDesktopTest, NothingIsTakenBetweenTheAnswerAndDie)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    typeIncome(QStringLiteral("61005"));
    const SayingYes user;
    manager.holdDie(true);
    manager.endSession();
    ASSERT_TRUE(manager.waitFor(QStringLiteral("Die held"))) << both(manager.heard());
    manager.holdDie(false);
    EXPECT_EQ(incomeOnDisk(clientFile), 61005);
    testing_support::settle();
    const QWidget* cover = mainWindow()->findChild<QWidget*>(QStringLiteral("sessionEndingCover"));
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_EQ(cover->geometry(), mainWindow()->rect());

    typeIncome(QStringLiteral("62000"));
    EXPECT_EQ(incomeHeld(), 61005);
    EXPECT_FALSE(mainWindow()->ContentsChanged());
    manager.die();
    ASSERT_TRUE(ended());
    EXPECT_EQ(incomeOnDisk(clientFile), 61005);
}

// A checkpoint leaves the plan open, asking nothing, and the manager hears
// success; a bare "die" afterwards, with a change nobody was asked about,
// is answered as Quit.
TEST_F(SessionEndOnTheDesktopTest, ACheckpointIsNoLogout)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    typeIncome(QStringLiteral("61005"));
    SayingYes user;
    const QStringList& questions = user.questions;
    manager.checkpoint();
    ASSERT_TRUE(manager.waitFor(QStringLiteral("SaveComplete"))) << both(manager.heard());
    EXPECT_EQ(both(manager.heard()), "SaveYourself checkpoint | SaveYourselfDone checkpoint | SaveComplete");
    runsOn();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(mainWindow()->ContentsChanged());
    EXPECT_EQ(incomeOnDisk(clientFile), 83000);

    typeIncome(QStringLiteral("63000"));
    EXPECT_EQ(incomeHeld(), 63000);
    manager.die();
    ASSERT_TRUE(ended());
    EXPECT_EQ(both(questions), both({ kSaveQuestion }));
    EXPECT_EQ(incomeOnDisk(clientFile), 63000);
}

// A logout while Assets & Investments is open is stopped, and a box on the
// window says why and what to do.
TEST_F(SessionEndOnTheDesktopTest, ALogoutAModalWindowStopsSaysWhy)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    typeIncome(QStringLiteral("61005"));
    QStringList boxes;
    QWidget* boxStandsOn = nullptr;
    testing_support::ModalUser<QMessageBox> atBox([&](QMessageBox& box) {
        boxes << box.text() + QStringLiteral(" / ") + box.informativeText();
        boxStandsOn = box.parentWidget() ? box.parentWidget()->window() : nullptr;
        box.button(QMessageBox::Ok)->click();
    });
    QString held;
    testing_support::ModalUser<QDialog> atWindow([&](QDialog& window) {
        if (qobject_cast<QMessageBox*>(&window))
            return;
        held = QString::fromLatin1(window.metaObject()->className());
        manager.endSession();
        EXPECT_TRUE(manager.waitFor(QStringLiteral("SaveYourselfDone"))) << both(manager.heard());
        EXPECT_EQ(boxStandsOn, &window);
        window.reject();
    });
    // The window runs as the program runs it, in the desktop's modal loop.
    utility::setWindowRunner(nullptr);
    ASSERT_TRUE(mainWindow()->openDataEntryWindow(QStringLiteral("frmAsset2")));
    EXPECT_EQ(held.toStdString(), "frmAsset2");
    EXPECT_EQ(both(boxes),
        "The logout is stopped while Assets & Investments is open. / Finish or close Assets & Investments, then log "
        "out again.");
    EXPECT_EQ(both(manager.heard()),
        "SaveYourself shutdown | InteractRequest | Interact | InteractDone cancel | ShutdownCancelled | "
        "SaveYourselfDone failed");
    runsOn();
    EXPECT_EQ(incomeOnDisk(clientFile), 83000);
}

} // namespace
