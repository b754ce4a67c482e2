// The end of the desktop session through the real run: Qt's session
// management on an X server, registered with a session manager that speaks
// XSMP (tests/support/OwnSessionManager.h), the program's real main window
// and save question. What the manager hears is its own account.

#include "print_reports_fixture.h"

#include "real_dialogs.h"

#include "app/SessionSave.h"
#include "launch/LaterStart.h"
#include "support/FileCallFakes.h"
#include "support/KilledChild.h"
#include "support/OwnDesktop.h"
#include "support/OwnSessionManager.h"
#include "support/ScalingFakes.h"
#include "support/WaitFor.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/msgbox/customMsgBox.h"
#include "ui/common/utility/ModalRunner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A session manager that takes the connection and never answers (hung, or
// stopped): sockets that listen, as a manager's do, on an abstract name and,
// where its path fits an address, on a socket file, and take nobody's
// connection.
class SilentManager
{
public:
    explicit SilentManager(const QString& folder)
        : m_name("/ambervale-silent-manager-" + QByteArray::number(::getpid()))
        , m_file(QFile::encodeName(folder) + "/silent-manager")
    {
        m_listening = listen(m_abstract, '\0' + m_name);
        if (!listen(m_socket, m_file))
            m_file.clear();
    }
    ~SilentManager()
    {
        for (const int socket : { m_abstract, m_socket })
            if (socket >= 0)
                ::close(socket);
    }
    bool listening() const { return m_listening; }
    // As a manager names them: the abstract name with an "@" before it.
    QByteArray address() const
    {
        const QByteArray host = QSysInfo::machineHostName().toLatin1();
        return "local/" + host + ":@" + m_name + (m_file.isEmpty() ? QByteArray() : ",unix/" + host + ':' + m_file);
    }
    // What the connection made to it sent before it ended; empty when nobody
    // connected.
    QByteArray takeWhatWasSent()
    {
        for (const int socket : { m_abstract, m_socket }) {
            const int connection = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            QByteArray sent;
            char chunk[256];
            ssize_t got = 0;
            while ((got = ::read(connection, chunk, sizeof chunk)) > 0)
                sent.append(chunk, int(got));
            ::close(connection);
            return sent;
        }
        return {};
    }

private:
    static bool listen(int& socket, const QByteArray& path)
    {
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un name {};
        name.sun_family = AF_UNIX;
        if (socket < 0 || std::size_t(path.size()) >= sizeof name.sun_path)
            return false;
        std::memcpy(name.sun_path, path.constData(), std::size_t(path.size()));
        const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(path.size()));
        return ::bind(socket, reinterpret_cast<sockaddr*>(&name), size) == 0 && ::listen(socket, 8) == 0;
    }

    QByteArray m_name;
    QByteArray m_file;
    int m_abstract = -1;
    int m_socket = -1;
    bool m_listening = false;
};

// The program's session client pointed at another manager's address while
// it lives, as if the program had been started with that one.
class ManagerAt
{
public:
    explicit ManagerAt(const QByteArray& address)
        : m_before(session::managerAddress())
    {
        keep(address);
    }
    ~ManagerAt() { keep(m_before); }

private:
    static void keep(const QByteArray& address)
    {
        qputenv("SESSION_MANAGER", address);
        const session::ManagerAddressHidden kept;
    }
    QByteArray m_before;
};

// The user at the box that says why the logout is stopped: its text and
// explanation noted, and the window it stands on; answered OK.
struct AtTheStopBox
{
    QStringList boxes;
    QWidget* standsOn = nullptr;
    testing_support::ModalUser<QMessageBox> user { [this](QMessageBox& box) {
        boxes << box.text() + QStringLiteral(" / ") + box.informativeText();
        standsOn = box.parentWidget() ? box.parentWidget()->window() : nullptr;
        box.button(QMessageBox::Ok)->click();
    } };
};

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
    // The main window active, as the window manager makes it: whatever the
    // window manager still had to do with windows before is done first.
    void activateMainWindow()
    {
        desktop.activate(OwnDesktop::of(*mainWindow()));
        ASSERT_TRUE(desktop.settle());
        // A request the window manager takes while it is still busy with the
        // window (its mapping after a box has closed) can be dropped, and no
        // event follows: it is asked again, as a user clicks again, for as
        // long as the window is not active.
        QTimer again;
        QObject::connect(&again, &QTimer::timeout, [this] { desktop.activate(OwnDesktop::of(*mainWindow())); });
        again.start(500);
        ASSERT_TRUE(desktop.waitUntil([this] { return QApplication::activeWindow() == mainWindow(); }))
            << desktop.describe();
    }
    // A figure typed into a field of the main window through the X server,
    // without Tab; `refused`: the windows refuse input, the click included.
    void typeInto(EntryField* field, const QString& figure, bool refused = false)
    {
        ASSERT_NO_FATAL_FAILURE(activateMainWindow());
        QTest::mouseClick(field, Qt::LeftButton);
        if (!refused) {
            ASSERT_TRUE(field->isFocusedField()) << field->objectName().toStdString();
        }
        field->selectAll();
        QTest::keyClicks(field, figure);
    }
    // A figure typed as the Annual Job Income through the X server, left with Tab.
    void typeIncome(const QString& figure, bool refused = false)
    {
        EntryField* income = mainWindow()->txtJobIncome();
        ASSERT_NO_FATAL_FAILURE(typeInto(income, figure, refused));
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
// program without a second question, its connection closed.
TEST_F(SessionEndOnTheDesktopTest, TheLogoutAsksWhileTheManagerWaits)
{
    const SessionEndWatch watch(*harness->application);
    ASSERT_TRUE(watch.connected());
    // The save at registration asks nothing.
    ASSERT_TRUE(manager.waitFor(QStringLiteral("SaveYourselfDone first"))) << both(manager.heard());
    EXPECT_FALSE(manager.heard().contains(QStringLiteral("InteractRequest"))) << both(manager.heard());
    manager.forget();

    ASSERT_NO_FATAL_FAILURE(typeInto(mainWindow()->txtJobIncome(), QStringLiteral("61005")));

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
    // The user stopped the logout: no save failed.
    EXPECT_EQ(both(manager.heard()),
        "SaveYourself shutdown | InteractRequest | Interact | InteractDone cancel | ShutdownCancelled | "
        "SaveYourselfDone");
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
    ASSERT_TRUE(manager.waitFor(QStringLiteral("CloseConnection"))) << both(manager.heard());
    EXPECT_EQ(both(manager.heard()),
        "SaveYourself shutdown | InteractRequest | Interact | InteractDone | SaveYourselfDone | Die | "
        "CloseConnection");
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
    ASSERT_NO_FATAL_FAILURE(typeIncome(QStringLiteral("61005")));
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
    ASSERT_NO_FATAL_FAILURE(typeIncome(QStringLiteral("61005")));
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
    ASSERT_NO_FATAL_FAILURE(typeIncome(QStringLiteral("62000")));
    EXPECT_EQ(incomeHeld(), 62000);
}

// The manager gone while the program waits for leave to ask: the wait
// ends, nothing is asked or stored, and the figure typed stays in its field.
TEST_F(SessionEndOnTheDesktopTest, LosingTheManagerWhileWaitingForLeaveEndsNothing)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    EntryField* income = mainWindow()->txtJobIncome();
    ASSERT_NO_FATAL_FAILURE(typeInto(income, QStringLiteral("61005")));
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
    ASSERT_NO_FATAL_FAILURE(typeIncome(QStringLiteral("61005")));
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

    ASSERT_NO_FATAL_FAILURE(typeIncome(QStringLiteral("62000"), true));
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
    ASSERT_NO_FATAL_FAILURE(typeIncome(QStringLiteral("61005")));
    SayingYes user;
    const QStringList& questions = user.questions;
    manager.checkpoint();
    ASSERT_TRUE(manager.waitFor(QStringLiteral("SaveComplete"))) << both(manager.heard());
    EXPECT_EQ(both(manager.heard()), "SaveYourself checkpoint | SaveYourselfDone checkpoint | SaveComplete");
    runsOn();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(mainWindow()->ContentsChanged());
    EXPECT_EQ(incomeOnDisk(clientFile), 83000);

    ASSERT_NO_FATAL_FAILURE(typeIncome(QStringLiteral("63000")));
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
    ASSERT_NO_FATAL_FAILURE(typeIncome(QStringLiteral("61005")));
    AtTheStopBox atBox;
    const QStringList& boxes = atBox.boxes;
    QWidget* const& boxStandsOn = atBox.standsOn;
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
        "SaveYourselfDone");
    runsOn();
    EXPECT_EQ(incomeOnDisk(clientFile), 83000);
}

// The program's own notice open (a stop age capped at 117) stops the logout
// too: the box stands on the notice and tells it as the message it is.
TEST_F(SessionEndOnTheDesktopTest, ALogoutTheProgramsOwnNoticeStopsSaysToAnswerIt)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    dialogs->realMessages = true;
    AtTheStopBox atBox;
    const QStringList& boxes = atBox.boxes;
    QWidget* const& boxStandsOn = atBox.standsOn;
    QWidget* notice = nullptr;
    testing_support::ModalUser<customMsgBox> atNotice([&](customMsgBox& box) {
        notice = &box;
        manager.endSession();
        EXPECT_TRUE(manager.waitFor(QStringLiteral("SaveYourselfDone"))) << both(manager.heard());
        EXPECT_EQ(boxStandsOn, &box);
        box.cmdOK->click();
    });
    EntryField* stopAge = mainWindow()->txtSocSecStopAge();
    ASSERT_NO_FATAL_FAILURE(typeInto(stopAge, QStringLiteral("130")));
    QTest::keyClick(stopAge, Qt::Key_Tab);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(both(boxes),
        "The logout is stopped while the message \u201cMax Age\u201d is open. / Answer the message \u201cMax "
        "Age\u201d, "
        "then log out again.");
    EXPECT_EQ(both(manager.heard()),
        "SaveYourself shutdown | InteractRequest | Interact | InteractDone cancel | ShutdownCancelled | "
        "SaveYourselfDone");
    runsOn();
    EXPECT_EQ(qv::gSocSec0->GetColumn(QStringLiteral("StopAge")).toInt64(), 117);
}

// A session's end that allows no questions saves the plan as Ctrl+S does,
// the figure being typed taken and the file replaced kept as its backup;
// the manager hears success, and "die" ends the program, which closes its
// connection.
TEST_F(SessionEndOnTheDesktopTest, AnEndWithoutQuestionsSavesTheFigureTypedAndTheManagerHearsSuccess)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    ASSERT_NO_FATAL_FAILURE(typeInto(mainWindow()->txtJobIncome(), QStringLiteral("67000")));
    const QStringList backupsBefore = QDir(qv::GetBackupsFolderPath()).entryList(QDir::Files);
    const SayingYes user;
    manager.endSession(SmSaveBoth, SmInteractStyleNone, false);
    ASSERT_TRUE(manager.waitFor(QStringLiteral("CloseConnection"))) << both(manager.heard());
    EXPECT_EQ(both(manager.heard()), "SaveYourself shutdown both none | SaveYourselfDone | Die | CloseConnection");
    EXPECT_TRUE(user.questions.isEmpty());
    EXPECT_EQ(incomeOnDisk(clientFile), 67000);
    EXPECT_EQ(QDir(qv::GetBackupsFolderPath()).entryList(QDir::Files).size(), backupsBefore.size() + 1);
    EXPECT_TRUE(ended());
}

// With questions about errors only, a save that fails says why once the
// manager lets the program tell it, and the manager hears the failure; when
// it cancels the logout, the program is the user's again with its changes.
TEST_F(SessionEndOnTheDesktopTest, AnEndWithErrorsOnlyWhoseSaveFailsSaysWhyAndTheManagerHearsTheFailure)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    ASSERT_NO_FATAL_FAILURE(typeIncome(QStringLiteral("67000")));
    dialogs->shown.clear();
    {
        const testing_support::FileCallsInPlace disk(
            testing_support::RefusingFileCalls::fullDiskAt(harness->seams.folders->documents()));
        manager.endSession(SmSaveGlobal, SmInteractStyleErrors, true);
        ASSERT_TRUE(manager.waitFor(QStringLiteral("SaveYourselfDone"))) << both(manager.heard());
    }
    EXPECT_EQ(both(manager.heard()),
        "SaveYourself shutdown global errors fast | InteractRequest errors | Interact | InteractDone | "
        "SaveYourselfDone failed");
    ASSERT_EQ(dialogs->shown.size(), 1U);
    EXPECT_TRUE(dialogs->shown.front().text.startsWith(
        QStringLiteral("Could not write to file. Select a new location to save the file.")))
        << dialogs->shown.front().text.toStdString();
    EXPECT_EQ(incomeOnDisk(clientFile), 83000);
    manager.cancelShutdown();
    ASSERT_TRUE(testing_support::waitFor([this] { return !harness->application->sessionAnswered(); }));
    runsOn();
    EXPECT_TRUE(mainWindow()->ContentsChanged());
    EXPECT_EQ(incomeHeld(), 67000);
}

// The default plan changed, which no file holds: a session's end that
// allows no questions cannot keep it, and the manager hears so.
TEST_F(SessionEndOnTheDesktopTest, AnEndWithoutQuestionsOnAChangedDefaultPlanTellsTheManagerOfTheFailure)
{
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
    ASSERT_TRUE(mainWindow()->_FileClose_Action());
    ASSERT_NO_FATAL_FAILURE(typeIncome(QStringLiteral("67000")));
    ASSERT_TRUE(mainWindow()->ContentsChanged());
    manager.endSession(SmSaveBoth, SmInteractStyleNone, false);
    ASSERT_TRUE(manager.waitFor(QStringLiteral("SaveYourselfDone"))) << both(manager.heard());
    EXPECT_EQ(both(manager.heard()), "SaveYourself shutdown both none | SaveYourselfDone failed");
    manager.cancelShutdown();
    ASSERT_TRUE(testing_support::waitFor([this] { return !harness->application->sessionAnswered(); }));
    EXPECT_TRUE(harness->loopExits.empty());
    EXPECT_TRUE(mainWindow()->ContentsChanged());
    EXPECT_EQ(incomeHeld(), 67000);
}

// The manager is told to start the program again by an absolute path with
// the id it gave, and a copy of it anew. Started so, the program registers
// under that id and keeps it; under an id the manager does not know, it
// registers anew, and says so in its log.
TEST_F(SessionEndOnTheDesktopTest, TheManagerKeepsTheCommandThatStartsTheProgramAgainUnderItsId)
{
    const QString program = session::restartProgram();
    EXPECT_TRUE(QFileInfo(program).isAbsolute()) << program.toStdString();
    EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    const auto registeredAs = [&](const SessionClient& client, QStringList* heard) {
        const SessionEndWatch watch(*harness->application, client);
        EXPECT_TRUE(watch.connected());
        EXPECT_TRUE(manager.waitFor(QStringLiteral("SaveYourselfDone first"))) << both(manager.heard());
        *heard = manager.heard();
        manager.forget();
        return watch.clientId();
    };
    const auto commands = [&program](const QByteArray& id) {
        return QStringList { QStringLiteral("Property Program\t") + program,
            QStringLiteral("Property RestartCommand\t%1\t--sm-client-id\t%2").arg(program, QString::fromLatin1(id)),
            QStringLiteral("Property CloneCommand\t") + program };
    };
    const auto closed = [this] {
        EXPECT_TRUE(manager.waitFor(QStringLiteral("CloseConnection"))) << both(manager.heard());
        manager.forget();
    };

    QStringList heard;
    const QByteArray id = registeredAs({}, &heard);
    closed();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(heard.contains(QStringLiteral("RegisterClient previous none id ") + QString::fromLatin1(id)))
        << both(heard);
    for (const QString& command : commands(id))
        EXPECT_TRUE(heard.contains(command)) << command.toStdString() << " in " << both(heard);

    SessionClient restored;
    restored.previousId = id;
    EXPECT_EQ(registeredAs(restored, &heard), id);
    closed();
    EXPECT_TRUE(heard.contains(QStringLiteral("RegisterClient previous %1 id %1").arg(QString::fromLatin1(id))))
        << both(heard);
    for (const QString& command : commands(id))
        EXPECT_TRUE(heard.contains(command)) << command.toStdString() << " in " << both(heard);

    testing_support::LogCapture log;
    restored.previousId = "1unknown";
    const QByteArray anew = registeredAs(restored, &heard);
    closed();
    EXPECT_FALSE(anew.isEmpty());
    EXPECT_NE(anew, id);
    EXPECT_TRUE(heard.contains(QStringLiteral("RegisterClient previous 1unknown refused"))) << both(heard);
    EXPECT_TRUE(heard.contains(QStringLiteral("RegisterClient previous none id ") + QString::fromLatin1(anew)))
        << both(heard);
    for (const QString& command : commands(anew))
        EXPECT_TRUE(heard.contains(command)) << command.toStdString() << " in " << both(heard);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("The session manager did not know the client id 1unknown and gave ")
        + QString::fromLatin1(anew)))
        << both(log.lines);
}

// A manager that takes the connection and never answers holds the program
// no longer than the bound: it runs without a session, and its log says
// why. A manager that answers is used again afterwards.
TEST_F(SessionEndOnTheDesktopTest, AManagerThatNeverAnswersHoldsTheProgramNoLongerThanTheBound)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SilentManager silent(folder.path());
    ASSERT_TRUE(silent.listening());
    testing_support::LogCapture log;
    {
        const ManagerAt at(silent.address());
        SessionClient client;
        client.registerBoundMs = 300;
        const SessionEndWatch watch(*harness->application, client);
        EXPECT_FALSE(watch.connected());
        EXPECT_TRUE(watch.clientId().isEmpty());
    }
    // The program reached it, spoke first, and gave it up.
    EXPECT_FALSE(silent.takeWhatWasSent().isEmpty());
    EXPECT_TRUE(log.lines.contains(QStringLiteral("No session: the session manager at %1 did not answer within 0.3 "
                                                  "seconds; the program runs without a session")
                                       .arg(QString::fromLatin1(silent.address()))))
        << both(log.lines);

    const SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(registered(watch));
}

// The program itself, started through its launcher: by hand it registers
// anew, and the manager is told to start it again by the launcher's
// absolute path with the id it gave; started by that command, as a restored
// session starts it, it registers under that id and keeps it, and opens as
// a start by hand does. Each ends at the session's end, closing its
// connection.
TEST_F(SessionEndOnTheDesktopTest, ARestoredSessionStartsTheProgramByItsLauncherUnderTheIdItHad)
{
    harness->writeMasterFiles("[Kex]\nTHEME = classic\n");
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcessEnvironment environment = testing_support::childEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("AMBERVALE_MASTER_FOLDER"), harness->master());
    const QString launcher = QFileInfo(QStringLiteral(AMB_PROGRAM)).canonicalFilePath();
    manager.forget();
    // Runs the command until the session's end ends it; gives what the
    // manager heard of it up to its first save.
    const auto runUntilTheSessionEnds = [&](const QStringList& command, QStringList* heard) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(command.front(), command.mid(1));
        ASSERT_TRUE(program.waitForStarted(OwnSessionManager::AnswerBoundMs));
        ASSERT_TRUE(manager.waitFor(QStringLiteral("SaveYourselfDone first"))) << both(manager.heard());
        *heard = manager.heard();
        manager.forget();
        manager.endSession(SmSaveBoth, SmInteractStyleNone, false);
        ASSERT_TRUE(manager.waitFor(QStringLiteral("CloseConnection"))) << both(manager.heard());
        EXPECT_EQ(both(manager.heard()), "SaveYourself shutdown both none | SaveYourselfDone | Die | CloseConnection");
        ASSERT_TRUE(testing_support::waitFor(
            [&program] { return program.state() == QProcess::NotRunning; }, OwnSessionManager::AnswerBoundMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        manager.forget();
    };
    const auto registration = [](const QStringList& heard) {
        for (const QString& line : heard)
            if (line.startsWith(QLatin1String("RegisterClient ")))
                return line;
        return QString();
    };
    const auto restartCommand = [](const QStringList& heard) {
        for (const QString& line : heard)
            if (line.startsWith(QLatin1String("Property RestartCommand\t")))
                return line.split(QLatin1Char('\t')).mid(1);
        return QStringList();
    };

    QStringList heard;
    ASSERT_NO_FATAL_FAILURE(runUntilTheSessionEnds({ QStringLiteral(AMB_PROGRAM) }, &heard));
    const QStringList restart = restartCommand(heard);
    ASSERT_EQ(restart.size(), 3) << both(heard);
    const QString id = restart.at(2);
    EXPECT_EQ(registration(heard), QStringLiteral("RegisterClient previous none id ") + id);
    EXPECT_EQ(restart.at(0), launcher);
    EXPECT_EQ(restart.at(1), QString::fromLatin1(launch::SessionClientIdOption));
    EXPECT_TRUE(heard.contains(QStringLiteral("Property CloneCommand\t") + launcher)) << both(heard);

    ASSERT_NO_FATAL_FAILURE(runUntilTheSessionEnds(restart, &heard));
    EXPECT_EQ(registration(heard), QStringLiteral("RegisterClient previous %1 id %1").arg(id));
    EXPECT_EQ(restartCommand(heard), restart);
}

} // namespace
