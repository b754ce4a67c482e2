// The end of the desktop session (a logout, a shutdown), as the session
// manager asks the program to save before it ends: answered as Quit is, the
// figure still being typed included, with Cancel keeping the program and
// stopping the logout. The main window, its fields, its data windows and the
// save question are the program's real ones; the session manager's side of
// the request is the test's.

#include "print_reports_fixture.h"

#include "real_dialogs.h"

#include "session_manager_side.h"

#include "app/SessionSave.h"
#include "support/FileCallFakes.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/msgbox/customMsgBox.h"
#include "ui/common/utility/ModalRunner.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <optional>
#include <tuple>
#include <utility>

namespace {

using namespace print_testing;
using testing_support::ModalUser;
using testing_support::RealQuestions;
using namespace session_testing;

const QString kSaveQuestion = QStringLiteral("Would you like to save the data you changed in the open file?");
const QString kAgeAnswer = QStringLiteral("Age cannot be greater than Retirement Age.");
const QString kNotWritten = QStringLiteral("Could not write to file. Select a new location to save the file.");
constexpr double kIncomeOnDisk = 83000;

// The plan as the save request finds it.
enum class Plan
{
    Unchanged,
    Changed, // 64040 typed as the Annual Job Income and left with Tab
    Typed, // 61005 typed, no Tab
    HandedBack, // the Retirement Age typed below the client's age, no Tab
    DataWindow, // Changed, with Assets & Investments open
    DataWindowUnchanged, // Assets & Investments open, nothing changed
    Held, // HandedBack, then Tab: the field's box answered, the figure held
};

const QString kHeldByDataWindow = QStringLiteral("The logout is stopped while Assets & Investments is open.");
const QString kWhatToDo = QStringLiteral("Finish or close Assets & Investments, then log out again.");

// How the user answers the save question; None: no question is to come.
enum class Reply
{
    None,
    Yes,
    YesOnAFullDisk, // Yes, and the save fails (its Save As cancelled)
    No,
    Cancel,
    Escape,
    Ok, // the box that says why the logout is stopped
};

struct Case
{
    const char* what;
    Request request;
    Plan plan;
    Reply reply;
    // What comes of it: whether the program asks the manager for questions,
    // the box that comes (the field's answer to the figure handed back, the
    // failed save's), what the manager is told, and the client's Annual Job
    // Income in the client file and in the plan afterwards.
    bool interacts;
    const QString* box;
    Told told;
    double onDisk;
    double held;
};

using enum Request;
using enum Told;
// What the plan holds is the field's own doing: it has answered the figure.
constexpr double kFieldsOwn = -1;

const Case kCases[] = {
    { "unchanged", Granted, Plan::Unchanged, Reply::None, false, nullptr, Done, 83000, 83000 },
    { "changed, Yes", Granted, Plan::Changed, Reply::Yes, true, nullptr, Done, 64040, 64040 },
    { "changed, No", Granted, Plan::Changed, Reply::No, true, nullptr, Done, 83000, 64040 },
    { "changed, Cancel", Granted, Plan::Changed, Reply::Cancel, true, nullptr, Cancelled, 83000, 64040 },
    { "changed, Yes, disk full",
        Granted,
        Plan::Changed,
        Reply::YesOnAFullDisk,
        true,
        &kNotWritten,
        Cancelled,
        83000,
        64040 },
    { "typed, Yes", Granted, Plan::Typed, Reply::Yes, true, nullptr, Done, 61005, 61005 },
    { "typed, No", Granted, Plan::Typed, Reply::No, true, nullptr, Done, 83000, 61005 },
    { "typed, Escape", Granted, Plan::Typed, Reply::Escape, true, nullptr, Cancelled, 83000, 61005 },
    { "handed back", Granted, Plan::HandedBack, Reply::None, true, &kAgeAnswer, Cancelled, 83000, kFieldsOwn },
    { "held", Granted, Plan::Held, Reply::None, true, &kAgeAnswer, Cancelled, 83000, kFieldsOwn },
    { "a data window", Granted, Plan::DataWindow, Reply::Ok, true, nullptr, Cancelled, 83000, 64040 },
    { "a data window, unchanged",
        Granted,
        Plan::DataWindowUnchanged,
        Reply::Ok,
        true,
        nullptr,
        Cancelled,
        83000,
        83000 },
    { "refused, unchanged", Refused, Plan::Unchanged, Reply::None, false, nullptr, Done, 83000, 83000 },
    { "refused, changed", Refused, Plan::Changed, Reply::None, true, nullptr, Done, 83000, 64040 },
    { "refused, typed", Refused, Plan::Typed, Reply::None, true, nullptr, Done, 83000, 83000 },
    { "refused, handed back", Refused, Plan::HandedBack, Reply::None, true, nullptr, Done, 83000, 83000 },
    { "refused, a data window", Refused, Plan::DataWindow, Reply::None, true, nullptr, Done, 83000, 64040 },
    // Without questions the plan is saved unasked, the figure typed taken; a
    // figure handed back or held, or a window open, keeps it from being
    // saved, and nothing is said of it.
    { "no questions, unchanged", NoQuestions, Plan::Unchanged, Reply::None, false, nullptr, Done, 83000, 83000 },
    { "no questions, changed", NoQuestions, Plan::Changed, Reply::None, false, nullptr, Done, 64040, 64040 },
    { "no questions, typed", NoQuestions, Plan::Typed, Reply::None, false, nullptr, Done, 61005, 61005 },
    { "no questions, handed back",
        NoQuestions,
        Plan::HandedBack,
        Reply::None,
        false,
        nullptr,
        Failed,
        83000,
        kFieldsOwn },
    { "no questions, held", NoQuestions, Plan::Held, Reply::None, false, nullptr, Failed, 83000, kFieldsOwn },
    { "no questions, a data window", NoQuestions, Plan::DataWindow, Reply::None, false, nullptr, Failed, 83000, 64040 },
    // Errors only: the same, and what keeps the plan from being saved is
    // told once the manager lets the program tell it.
    { "errors only, changed", ErrorsOnly, Plan::Changed, Reply::None, false, nullptr, Done, 64040, 64040 },
    { "errors only, typed", ErrorsOnly, Plan::Typed, Reply::None, false, nullptr, Done, 61005, 61005 },
    { "errors only, handed back",
        ErrorsOnly,
        Plan::HandedBack,
        Reply::None,
        true,
        &kAgeAnswer,
        Failed,
        83000,
        kFieldsOwn },
    { "errors only, held", ErrorsOnly, Plan::Held, Reply::None, true, &kAgeAnswer, Failed, 83000, kFieldsOwn },
    { "errors only, a data window", ErrorsOnly, Plan::DataWindow, Reply::None, false, nullptr, Failed, 83000, 64040 },
    // A fast save asks as any other.
    { "fast, changed", Fast, Plan::Changed, Reply::Yes, true, nullptr, Done, 64040, 64040 },
    { "fast, typed, Escape", Fast, Plan::Typed, Reply::Escape, true, nullptr, Cancelled, 83000, 61005 },
    { "checkpoint, unchanged", Checkpoint, Plan::Unchanged, Reply::None, false, nullptr, Done, 83000, 83000 },
    { "checkpoint, a data window", Checkpoint, Plan::DataWindow, Reply::None, false, nullptr, Done, 83000, 64040 },
    { "checkpoint, changed", Checkpoint, Plan::Changed, Reply::None, false, nullptr, Done, 83000, 64040 },
    { "checkpoint, typed", Checkpoint, Plan::Typed, Reply::None, false, nullptr, Done, 83000, 83000 },
    { "checkpoint, handed back", Checkpoint, Plan::HandedBack, Reply::None, false, nullptr, Done, 83000, 83000 },
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

class SessionEndTestBase : public PrintReportsTest
{
protected:
    void SetUp() override
    {
        PrintReportsTest::SetUp();
        platform::setPresenter(dialogs);
        mainWindow()->show();
        QApplication::setActiveWindow(mainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow()));
    }
    void TearDown() override
    {
        utility::setWindowRunner(nullptr);
        platform::setPresenter(harness->seams.presenter);
        PrintReportsTest::TearDown();
    }

    // The field clicked and the figure typed, without Tab.
    void typeInto(EntryField* field, const QString& figure)
    {
        QApplication::setActiveWindow(mainWindow());
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->isFocusedField()) << field->objectName().toStdString();
        field->selectAll();
        QTest::keyClicks(field, figure);
        ASSERT_EQ(field->text(), figure);
    }
    void bringAbout(Plan plan)
    {
        EntryField* income = mainWindow()->txtJobIncome();
        switch (plan) {
        case Plan::Unchanged:
            break;
        case Plan::DataWindowUnchanged:
            break;
        case Plan::Changed:
        case Plan::DataWindow:
            typeInto(income, QStringLiteral("64040"));
            QTest::keyClick(income, Qt::Key_Tab);
            ASSERT_TRUE(mainWindow()->ContentsChanged());
            break;
        case Plan::Typed:
            typeInto(income, QStringLiteral("61005"));
            break;
        case Plan::HandedBack:
            typeInto(mainWindow()->txtRetAge(), QStringLiteral("40"));
            break;
        case Plan::Held:
            typeInto(mainWindow()->txtRetAge(), QStringLiteral("40"));
            QTest::keyClick(mainWindow()->txtRetAge(), Qt::Key_Tab);
            ASSERT_FALSE(commitFieldBeingEdited(mainWindow()));
            break;
        }
    }

    // The client's Annual Job Income in the client file on disk.
    double incomeOnDisk() const { return clientOnDisk(clientFile, "JobIncome").toDouble(); }
    static double incomeHeld() { return qv::gClient->GetColumn(QStringLiteral("JobIncome")).toDouble(); }

    // The boxes that came (the field's answer), by their texts.
    QStringList boxes() const
    {
        QStringList texts;
        for (const auto& shown : dialogs->shown)
            if (shown.kind == QLatin1String("msgbox") || shown.kind == QLatin1String("alert"))
                texts << shown.text;
        return texts;
    }

    std::shared_ptr<RealQuestions> dialogs = std::make_shared<RealQuestions>();
};

class SessionEndTest : public SessionEndTestBase, public ::testing::WithParamInterface<Case>
{
};

// The user at the save question, answering as the case says; each question
// noted with its buttons and explanation.
struct UserAtQuestion
{
    explicit UserAtQuestion(Reply reply)
        : user([this, reply](QMessageBox& box) {
            questions << box.text();
            explanations << box.informativeText();
            for (const auto button : { QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel })
                if (box.button(button))
                    buttons << button;
            switch (reply) {
            case Reply::Escape:
                QTest::keyClick(&box, Qt::Key_Escape);
                break;
            case Reply::Yes:
            case Reply::YesOnAFullDisk:
                box.button(QMessageBox::Yes)->click();
                break;
            case Reply::No:
                box.button(QMessageBox::No)->click();
                break;
            case Reply::Ok:
                box.button(QMessageBox::Ok)->click();
                break;
            case Reply::Cancel:
            case Reply::None:
                // A question that should not have come is cancelled.
                if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
                    cancel->click();
                else if (QAbstractButton* no = box.button(QMessageBox::No))
                    no->click();
                else
                    box.button(QMessageBox::Ok)->click();
                break;
            }
        })
    {
    }
    QStringList questions;
    QStringList explanations;
    QList<QMessageBox::StandardButton> buttons;
    ModalUser<QMessageBox> user;
};

TEST_P(SessionEndTest, TheSaveRequestIsAnsweredAsQuitIs)
{
    const Case& c = GetParam();
    SessionEndWatch watch(*harness->application);
    ASSERT_NO_FATAL_FAILURE(bringAbout(c.plan));
    const QString fieldText = QApplication::focusWidget() == mainWindow()->txtJobIncome()
        ? mainWindow()->txtJobIncome()->text()
        : QString();
    dialogs->shown.clear();
    UserAtQuestion user(c.reply);
    ManagerSide request(c.request);
    // Nothing is shown nor stored before the manager has let the program ask.
    int shownBeforeLeave = -1;
    double heldBeforeLeave = -1;
    request.onAsked = [&] {
        shownBeforeLeave = int(user.questions.size() + dialogs->shown.size());
        heldBeforeLeave = incomeHeld();
    };
    bool windowOpen = false;
    // The plan as the answer leaves it.
    double held = -1;
    QString fieldAfter;
    bool changedAfter = false;
    // What the manager sends after "done": its "die", which ends the
    // program; after a failed save, the logout cancelled (the user stops it
    // at the manager's word), which gives the program back.
    const auto answer = [&] {
        request.saved = harness->application->Event_SessionSave(request);
        held = incomeHeld();
        fieldAfter = mainWindow()->txtJobIncome()->text();
        changedAfter = mainWindow()->ContentsChanged();
        if (request.told() == Done && harness->application->sessionAnswered())
            harness->application->Event_SessionDie();
        else if (request.told() == Failed)
            harness->application->Event_SessionSaveEnded();
    };
    {
        const testing_support::FileCallsInPlace disk(c.reply == Reply::YesOnAFullDisk
                ? testing_support::RefusingFileCalls::fullDiskAt(harness->seams.folders->documents())
                : nullptr);
        if (c.plan == Plan::DataWindow || c.plan == Plan::DataWindowUnchanged) {
            utility::setWindowRunner([&](QWidget& window) {
                windowOpen = window.isVisible() && utility::quitWaitsFor(window)
                    && window.metaObject()->className() == QByteArray("frmAsset2");
                answer();
                window.hide();
            });
            ASSERT_TRUE(mainWindow()->openDataEntryWindow(QStringLiteral("frmAsset2")));
            ASSERT_TRUE(windowOpen);
        } else {
            answer();
        }
    }
    testing_support::settle();

    const bool asked = c.reply != Reply::None && c.reply != Reply::Ok;
    EXPECT_EQ(user.questions,
        asked                      ? QStringList { kSaveQuestion }
            : c.reply == Reply::Ok ? QStringList { kHeldByDataWindow }
                                   : QStringList());
    if (c.reply == Reply::Ok) {
        // The box says why, and what to do.
        EXPECT_EQ(user.explanations, QStringList { kWhatToDo });
        EXPECT_EQ(user.buttons, QList<QMessageBox::StandardButton>());
    }
    if (asked) {
        EXPECT_EQ(user.buttons, (QList { QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel }));
        // Each answer says what it does to the plan and to the logout.
        EXPECT_EQ(user.explanations.join('|').toStdString(),
            "Yes saves your changes and No discards them before you are logged out. Cancel stops the logout: the "
            "program stays open with your changes.");
    }
    const QStringList told = boxes();
    // A figure its field holds stops the logout as it stops every command:
    // the field says why again, and the keyboard is back in the field.
    ASSERT_EQ(told.size(), c.box ? 1 : 0) << told.join('|').toStdString();
    if (c.box) {
        EXPECT_TRUE(told.front().startsWith(*c.box)) << told.front().toStdString();
    }
    if (c.plan == Plan::Held) {
        EXPECT_EQ(QApplication::focusWidget(), mainWindow()->txtRetAge());
    }
    EXPECT_EQ(request.askedToInteract, c.interacts);
    // Leave to ask comes before anything is asked or stored; where only an
    // error may be told, it is asked for once the save has failed.
    if (request.askedToInteract && c.request != ErrorsOnly) {
        EXPECT_EQ(shownBeforeLeave, 0);
        // Only a figure left with Tab is in the plan yet (a held one is as
        // its field left the plan).
        const bool tabbed = c.plan == Plan::Changed || c.plan == Plan::DataWindow;
        if (c.plan != Plan::Held) {
            EXPECT_EQ(heldBeforeLeave, tabbed ? 64040 : kIncomeOnDisk);
        }
    }
    EXPECT_EQ(request.told(), c.told);
    // Questions asked are released only when the program is done with the
    // request; a cancel ends them itself.
    EXPECT_EQ(request.released, c.interacts && c.request != Refused && c.told != Cancelled);
    EXPECT_EQ(incomeOnDisk(), c.onDisk);
    if (c.held != kFieldsOwn) {
        EXPECT_EQ(held, c.held);
    }
    if (c.plan == Plan::Typed && (c.request == Refused || c.request == Checkpoint)) {
        EXPECT_EQ(fieldAfter, fieldText) << "the figure typed went from its field";
    }
    if (c.told == Cancelled || c.told == Failed || c.request == Checkpoint || (c.request == Refused && c.interacts)) {
        // The program runs on with its window and its plan, changes and all.
        EXPECT_FALSE(harness->application->sessionAnswered());
        EXPECT_TRUE(harness->loopExits.empty());
        EXPECT_TRUE(mainWindow()->isVisible());
        EXPECT_FALSE(harness->application->closing());
        EXPECT_EQ(qv::ClientFile, clientFile);
        if (c.held != kFieldsOwn) {
            EXPECT_EQ(changedAfter, c.held != c.onDisk);
        }
        EXPECT_EQ(mainWindow()->findChild<QWidget*>(QStringLiteral("sessionEndingCover")), nullptr);
    } else {
        // The "die" ended the program at once: no second question, nothing
        // stored that the answer did not store.
        EXPECT_EQ(harness->loopExits, std::vector<int> { 0 });
        EXPECT_FALSE(mainWindow()->isVisible());
    }
}

// A notice open stops the logout too: the box names it, and says to answer it.
TEST_F(SessionEndTestBase, ALogoutANoticeStopsSaysToAnswerIt)
{
    ASSERT_NO_FATAL_FAILURE(bringAbout(Plan::Changed));
    QMessageBox notice(
        QMessageBox::Warning, QStringLiteral("Retirement Age"), kAgeAnswer, QMessageBox::Ok, mainWindow());
    notice.setModal(true);
    notice.show();
    QStringList told;
    QWidget* standsOn = nullptr;
    ModalUser<QMessageBox> user([&](QMessageBox& box) {
        if (&box == &notice)
            return;
        told << box.text() << box.informativeText();
        standsOn = box.parentWidget() ? box.parentWidget()->window() : nullptr;
        box.button(QMessageBox::Ok)->click();
    });
    ManagerSide request(Granted);
    request.saved = harness->application->Event_SessionSave(request);
    EXPECT_EQ(told.join('|').toStdString(),
        "The logout is stopped while the message \u201cRetirement Age\u201d is open.|Answer the message "
        "\u201cRetirement Age\u201d, then log out again.");
    EXPECT_EQ(standsOn, &notice);
    EXPECT_EQ(request.told(), Cancelled);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(mainWindow()->ContentsChanged());
    EXPECT_FALSE(harness->application->sessionAnswered());
    EXPECT_EQ(incomeOnDisk(), kIncomeOnDisk);
}

// The program's own notice open (a stop age capped at 117) stops the logout
// too: the box stands on the notice, names it as the message it is, and says
// to answer it; once it is answered, the figure is taken as it says.
TEST_F(SessionEndTestBase, ALogoutTheProgramsOwnNoticeStopsSaysToAnswerIt)
{
    ASSERT_NO_FATAL_FAILURE(bringAbout(Plan::Changed));
    dialogs->realMessages = true;
    ManagerSide request(Granted);
    QWidget* notice = nullptr;
    ModalUser<customMsgBox> atNotice([&](customMsgBox& box) {
        notice = &box;
        request.saved = harness->application->Event_SessionSave(request);
        box.cmdOK->click();
    });
    QStringList told;
    QWidget* standsOn = nullptr;
    ModalUser<QMessageBox> user([&](QMessageBox& box) {
        told << box.text() << box.informativeText();
        standsOn = box.parentWidget() ? box.parentWidget()->window() : nullptr;
        box.button(QMessageBox::Ok)->click();
    });
    EntryField* stopAge = mainWindow()->txtSocSecStopAge();
    ASSERT_NO_FATAL_FAILURE(typeInto(stopAge, QStringLiteral("130")));
    QTest::keyClick(stopAge, Qt::Key_Tab);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(atNotice.seen, QStringList { QStringLiteral("customMsgBox") });
    EXPECT_EQ(told.join('|').toStdString(),
        "The logout is stopped while the message \u201cMax Age\u201d is open.|Answer the message "
        "\u201cMax Age\u201d, then log out again.");
    EXPECT_EQ(standsOn, notice);
    EXPECT_EQ(request.told(), Cancelled);
    EXPECT_TRUE(request.askedToInteract);
    EXPECT_EQ(qv::gSocSec0->GetColumn(QStringLiteral("StopAge")).toInt64(), 117);
    EXPECT_TRUE(mainWindow()->ContentsChanged());
    EXPECT_FALSE(harness->application->sessionAnswered());
    EXPECT_EQ(incomeOnDisk(), kIncomeOnDisk);
}

INSTANTIATE_TEST_SUITE_P(Requests, SessionEndTest, ::testing::ValuesIn(kCases), [](const auto& test) {
    QString name = QString::fromLatin1(test.param.what);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return name.toStdString();
});

// The plan as a save request by save type finds it.
enum class Kept
{
    Unchanged,
    Changed, // 64040 typed as the Annual Job Income of the client file, left with Tab
    ChangedWithoutFile, // the same on the default plan, after Close Client
    SaveFails, // Changed, on a disk that takes no file
};

struct ByType
{
    const char* what;
    bool ends; // a shutdown or a logout, not a checkpoint
    SessionSaveType type;
    SessionQuestions questions;
    Kept plan;
    // What comes of it, whatever the fast flag says: whether the save
    // question comes (answered Yes), the box that comes (the failed save's
    // words), what the manager is told, and the client file's Annual Job
    // Income on disk.
    bool asked;
    const QString* box;
    Told told;
    double onDisk;
};

using enum Kept;
using enum SessionSaveType;
constexpr SessionQuestions kNone = SessionQuestions::None;
constexpr SessionQuestions kErrors = SessionQuestions::Errors;
constexpr SessionQuestions kAny = SessionQuestions::Any;
constexpr Kept NoFile = ChangedWithoutFile;

const ByType kByType[] = {
    // The state alone kept (local): nothing the user changed can be.
    { "local, none, unchanged", true, Local, kNone, Unchanged, false, nullptr, Done, 83000 },
    { "local, none, changed", true, Local, kNone, Changed, false, nullptr, Failed, 83000 },
    { "local, none, no file", true, Local, kNone, NoFile, false, nullptr, Failed, 83000 },
    { "local, none, disk full", true, Local, kNone, SaveFails, false, nullptr, Failed, 83000 },
    { "local, errors, unchanged", true, Local, kErrors, Unchanged, false, nullptr, Done, 83000 },
    { "local, errors, changed", true, Local, kErrors, Changed, false, nullptr, Failed, 83000 },
    { "local, errors, no file", true, Local, kErrors, NoFile, false, nullptr, Failed, 83000 },
    { "local, errors, disk full", true, Local, kErrors, SaveFails, false, nullptr, Failed, 83000 },
    // Questions allowed: asked as Quit asks, whatever the save type.
    { "local, any, unchanged", true, Local, kAny, Unchanged, false, nullptr, Done, 83000 },
    { "local, any, changed", true, Local, kAny, Changed, true, nullptr, Done, 64040 },
    { "local, any, no file", true, Local, kAny, NoFile, false, nullptr, Done, 83000 },
    { "local, any, disk full", true, Local, kAny, SaveFails, true, &kNotWritten, Cancelled, 83000 },
    // The data kept (global, both): the client file saved unasked; a save
    // that fails is told where errors may be.
    { "global, none, unchanged", true, Global, kNone, Unchanged, false, nullptr, Done, 83000 },
    { "global, none, changed", true, Global, kNone, Changed, false, nullptr, Done, 64040 },
    { "global, none, no file", true, Global, kNone, NoFile, false, nullptr, Failed, 83000 },
    { "global, none, disk full", true, Global, kNone, SaveFails, false, nullptr, Failed, 83000 },
    { "global, errors, unchanged", true, Global, kErrors, Unchanged, false, nullptr, Done, 83000 },
    { "global, errors, changed", true, Global, kErrors, Changed, false, nullptr, Done, 64040 },
    { "global, errors, no file", true, Global, kErrors, NoFile, false, nullptr, Failed, 83000 },
    { "global, errors, disk full", true, Global, kErrors, SaveFails, false, &kNotWritten, Failed, 83000 },
    { "global, any, unchanged", true, Global, kAny, Unchanged, false, nullptr, Done, 83000 },
    { "global, any, changed", true, Global, kAny, Changed, true, nullptr, Done, 64040 },
    { "global, any, no file", true, Global, kAny, NoFile, false, nullptr, Done, 83000 },
    { "global, any, disk full", true, Global, kAny, SaveFails, true, &kNotWritten, Cancelled, 83000 },
    { "both, none, unchanged", true, Both, kNone, Unchanged, false, nullptr, Done, 83000 },
    { "both, none, changed", true, Both, kNone, Changed, false, nullptr, Done, 64040 },
    { "both, none, no file", true, Both, kNone, NoFile, false, nullptr, Failed, 83000 },
    { "both, none, disk full", true, Both, kNone, SaveFails, false, nullptr, Failed, 83000 },
    { "both, errors, unchanged", true, Both, kErrors, Unchanged, false, nullptr, Done, 83000 },
    { "both, errors, changed", true, Both, kErrors, Changed, false, nullptr, Done, 64040 },
    { "both, errors, no file", true, Both, kErrors, NoFile, false, nullptr, Failed, 83000 },
    { "both, errors, disk full", true, Both, kErrors, SaveFails, false, &kNotWritten, Failed, 83000 },
    { "both, any, unchanged", true, Both, kAny, Unchanged, false, nullptr, Done, 83000 },
    { "both, any, changed", true, Both, kAny, Changed, true, nullptr, Done, 64040 },
    { "both, any, no file", true, Both, kAny, NoFile, false, nullptr, Done, 83000 },
    { "both, any, disk full", true, Both, kAny, SaveFails, true, &kNotWritten, Cancelled, 83000 },
    // A checkpoint keeps the plan open as it is, whatever it asks to save.
    { "checkpoint, global, none, changed", false, Global, kNone, Changed, false, nullptr, Done, 83000 },
    { "checkpoint, both, errors, disk full", false, Both, kErrors, SaveFails, false, nullptr, Done, 83000 },
    { "checkpoint, local, any, no file", false, Local, kAny, NoFile, false, nullptr, Done, 83000 },
};

void PrintTo(const ByType& c, std::ostream* os)
{
    *os << c.what;
}

class SessionEndByTypeTest : public SessionEndTestBase, public ::testing::WithParamInterface<std::tuple<ByType, bool>>
{
protected:
    // The backups of the client file now.
    static QStringList backups()
    {
        return QDir(qv::GetBackupsFolderPath()).entryList({ QStringLiteral("Marsh_kx8_*") }, QDir::Files, QDir::Name);
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// What a session's end that allows no questions keeps, by what it asks to
// save: the data (global, both) saved as Ctrl+S saves them, unasked, and the
// manager hears whether they were; the state alone (local) keeps no change;
// a save that fails says why only where errors may be told. The fast flag
// asks for speed and changes none of it. The manager then ends the program
// (after success), or cancels the logout (after a failure), which gives the
// program back with its changes.
TEST_P(SessionEndByTypeTest, EachSaveTypeAndStyleKeepsThePlanOrTellsTheManagerItCouldNot)
{
    const auto& [c, fast] = GetParam();
    if (c.plan == NoFile) {
        ASSERT_TRUE(mainWindow()->_FileClose_Action());
        ASSERT_TRUE(qv::ClientFile.isEmpty());
    }
    if (c.plan != Kept::Unchanged) {
        ASSERT_NO_FATAL_FAILURE(typeInto(mainWindow()->txtJobIncome(), QStringLiteral("64040")));
        QTest::keyClick(mainWindow()->txtJobIncome(), Qt::Key_Tab);
        ASSERT_TRUE(mainWindow()->ContentsChanged());
    }
    const QByteArray defaults = bytesOf(qv::GetDefaultsFileSave());
    const QStringList backupsBefore = backups();
    dialogs->shown.clear();
    UserAtQuestion user(Reply::Yes);
    ManagerSide request(c.ends, c.type, c.questions, fast);
    bool askedFirst = false;
    request.onAsked = [&] { askedFirst = dialogs->shown.empty() && user.questions.isEmpty(); };
    {
        const testing_support::FileCallsInPlace disk(c.plan == Kept::SaveFails
                ? testing_support::RefusingFileCalls::fullDiskAt(harness->seams.folders->documents())
                : nullptr);
        request.saved = harness->application->Event_SessionSave(request);
    }
    testing_support::settle();

    EXPECT_EQ(request.told(), c.told);
    EXPECT_EQ(incomeOnDisk(), c.onDisk);
    EXPECT_EQ(user.questions, c.asked ? QStringList { kSaveQuestion } : QStringList());
    const QStringList told = boxes();
    ASSERT_EQ(told.size(), c.box ? 1 : 0) << told.join('|').toStdString();
    if (c.box) {
        EXPECT_TRUE(told.front().startsWith(*c.box)) << told.front().toStdString();
        // Leave to tell it came first.
        EXPECT_TRUE(request.askedToInteract);
        EXPECT_TRUE(askedFirst);
    }
    // The manager is asked to let the program ask only where it asks.
    EXPECT_EQ(request.askedToInteract, c.asked || c.box);
    // A saved file keeps the one it replaced as its backup; nothing else is written.
    const QStringList made = backups();
    if (c.onDisk != kIncomeOnDisk) {
        ASSERT_EQ(made.size(), backupsBefore.size() + 1) << made.join('|').toStdString();
        const QString backup = QDir(qv::GetBackupsFolderPath()).absoluteFilePath(made.back());
        EXPECT_EQ(clientOnDisk(backup, "JobIncome").toDouble(), kIncomeOnDisk);
    } else {
        EXPECT_EQ(made, backupsBefore);
    }
    EXPECT_EQ(bytesOf(qv::GetDefaultsFileSave()), defaults) << "the default data were written";

    if (request.told() == Done && c.ends) {
        ASSERT_TRUE(harness->application->sessionAnswered());
        harness->application->Event_SessionDie();
        EXPECT_EQ(harness->loopExits, std::vector<int> { 0 });
        EXPECT_FALSE(mainWindow()->isVisible());
        EXPECT_EQ(incomeOnDisk(), c.onDisk);
        return;
    }
    if (request.told() == Failed) {
        // Nothing is taken until the manager gives the program back.
        EXPECT_TRUE(harness->application->sessionAnswered());
        harness->application->Event_SessionSaveEnded();
    }
    // The program runs on, the user's, its changes kept.
    EXPECT_FALSE(harness->application->sessionAnswered());
    EXPECT_TRUE(harness->loopExits.empty());
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_EQ(mainWindow()->findChild<QWidget*>(QStringLiteral("sessionEndingCover")), nullptr);
    EXPECT_EQ(incomeHeld(), c.plan == Kept::Unchanged ? kIncomeOnDisk : 64040);
    EXPECT_EQ(mainWindow()->ContentsChanged(), c.plan != Kept::Unchanged);
}

INSTANTIATE_TEST_SUITE_P(SaveTypes,
    SessionEndByTypeTest,
    ::testing::Combine(::testing::ValuesIn(kByType), ::testing::Bool()),
    [](const auto& test) {
        QString name = QString::fromLatin1(std::get<0>(test.param).what)
            + (std::get<1>(test.param) ? QStringLiteral(" fast") : QString());
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return name.toStdString();
    });

// What the manager sends, and what the user does, in turn.
enum class Step
{
    LogoutYes, // the session's end, questions granted, Yes to the question
    LogoutNo, // the same, No to the question
    LogoutFast, // the session's end, saved fast with no questions allowed: the plan saved unasked
    Checkpointed, // a save that leaves the session running, questions allowed
    LostWaitingForLeave, // the session's end, the connection lost before the questions are granted
    LostAtQuestion, // the session's end, the connection lost while the question is up; Yes
    CancelledAtQuestion, // the session's end, ShutdownCancelled while the question is up; Yes
    Type, // 62000 typed as the Annual Job Income, clicked into and left with Tab
    Die,
    SaveComplete,
    ShutdownCancelled,
    Lost, // the connection to the manager lost
};

struct Sequence
{
    const char* what;
    Plan plan;
    std::vector<Step> steps;
    // What comes of it: the save questions asked (the logout's and Quit's,
    // Yes answered unless the step says No), whether the typing was taken
    // (the windows not covered), whether the program ended, and the client's
    // Annual Job Income in the client file then.
    int questions;
    bool typingTaken;
    bool ends;
    double onDisk;
};

using enum Step;

const Sequence kSequences[] = {
    { "logout Yes, Die", Plan::Changed, { LogoutYes, Die }, 1, false, true, 64040 },
    { "logout Yes, typing refused, Die", Plan::Changed, { LogoutYes, Type, Die }, 1, false, true, 64040 },
    { "logout No, typing refused, Die", Plan::Changed, { LogoutNo, Type, Die }, 1, false, true, 83000 },
    { "fast logout, typing refused, Die", Plan::Changed, { LogoutFast, Type, Die }, 0, false, true, 64040 },
    { "logout Yes, ShutdownCancelled, typing taken",
        Plan::Changed,
        { LogoutYes, ShutdownCancelled, Type },
        1,
        true,
        false,
        64040 },
    { "logout Yes, SaveComplete, typing taken",
        Plan::Changed,
        { LogoutYes, SaveComplete, Type },
        1,
        true,
        false,
        64040 },
    { "logout Yes, connection lost, typing taken", Plan::Changed, { LogoutYes, Lost, Type }, 1, true, false, 64040 },
    { "logout Yes, ShutdownCancelled, typed, a bare Die asks as Quit",
        Plan::Changed,
        { LogoutYes, ShutdownCancelled, Type, Die },
        2,
        true,
        true,
        62000 },
    { "logout Yes, ShutdownCancelled, typed, the next logout asks again",
        Plan::Changed,
        { LogoutYes, ShutdownCancelled, Type, LogoutYes, Die },
        2,
        true,
        true,
        62000 },
    { "checkpoint, typed, a bare Die asks as Quit",
        Plan::Unchanged,
        { Checkpointed, Type, Die },
        1,
        true,
        true,
        62000 },
    { "checkpoint with changes asks nothing, a bare Die asks as Quit",
        Plan::Changed,
        { Checkpointed, Die },
        1,
        false,
        true,
        64040 },
    { "unchanged, a bare Die ends at once", Plan::Unchanged, { Die }, 0, false, true, 83000 },
    { "typed, the connection lost while waiting for leave",
        Plan::Typed,
        { LostWaitingForLeave },
        0,
        false,
        false,
        83000 },
    { "typed, the connection lost while waiting for leave, typing taken",
        Plan::Typed,
        { LostWaitingForLeave, Type },
        0,
        true,
        false,
        83000 },
    { "changed, the connection lost at the question, typing taken",
        Plan::Changed,
        { LostAtQuestion, Type },
        1,
        true,
        false,
        64040 },
    { "changed, ShutdownCancelled at the question, typed, a bare Die asks as Quit",
        Plan::Changed,
        { CancelledAtQuestion, Type, Die },
        2,
        true,
        true,
        62000 },
    { "changed, the connection lost, Quit asks as ever", Plan::Changed, { Lost, Die }, 1, false, true, 64040 },
};

void PrintTo(const Sequence& c, std::ostream* os)
{
    *os << c.what;
}

class SessionMessagesTest : public SessionEndTestBase, public ::testing::WithParamInterface<Sequence>
{
};

// Each message of the manager, in the state the ones before left: a save
// that ends the session is answered once, and from that answer until Die,
// SaveComplete or ShutdownCancelled every window refuses the user's input;
// those give it back, and a Die with changes nobody was asked about is
// answered as Quit. Losing the manager ends nothing.
TEST_P(SessionMessagesTest, EachMessageIsAnsweredInTheStateTheOnesBeforeLeft)
{
    const Sequence& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(bringAbout(c.plan));
    Reply reply = Reply::Yes;
    std::function<void()> atQuestion;
    int questions = 0;
    ModalUser<QMessageBox> user([&](QMessageBox& box) {
        EXPECT_EQ(box.text(), kSaveQuestion);
        ++questions;
        if (atQuestion)
            std::exchange(atQuestion, nullptr)();
        box.button(reply == Reply::No ? QMessageBox::No : QMessageBox::Yes)->click();
    });
    Application& application = *harness->application;
    EntryField* income = mainWindow()->txtJobIncome();
    std::optional<bool> typingTaken;
    bool coveredAtTyping = false;
    const auto answer = [&](ManagerSide& request, const std::function<void(ManagerSide&)>& during) {
        if (during)
            during(request);
        request.saved = application.Event_SessionSave(request);
        return request.withdrawn();
    };
    const auto save = [&](Request kind, const std::function<void(ManagerSide&)>& during = nullptr) {
        ManagerSide request(kind);
        return answer(request, during);
    };
    for (const Step step : c.steps) {
        reply = step == LogoutNo ? Reply::No : Reply::Yes;
        switch (step) {
        case LogoutYes:
        case LogoutNo:
            save(Granted);
            break;
        case LogoutFast: {
            ManagerSide request(true, SessionSaveType::Both, SessionQuestions::None, true);
            answer(request, nullptr);
            EXPECT_EQ(request.told(), Done);
            break;
        }
        case Checkpointed:
            save(Request::Checkpoint);
            break;
        case LostWaitingForLeave:
            save(Granted, [](ManagerSide& request) { request.onAsked = [&request] { request.withdraw(); }; });
            application.Event_SessionLost();
            break;
        case LostAtQuestion:
        case CancelledAtQuestion:
            save(Granted, [&](ManagerSide& request) { atQuestion = [&request] { request.withdraw(); }; });
            if (step == LostAtQuestion)
                application.Event_SessionLost();
            else
                application.Event_SessionSaveEnded();
            break;
        case Type: {
            testing_support::settle();
            const QWidget* cover = mainWindow()->findChild<QWidget*>(QStringLiteral("sessionEndingCover"));
            coveredAtTyping = cover && cover->isVisible();
            const QString shown = income->text();
            QApplication::setActiveWindow(mainWindow());
            QTest::mouseClick(income, Qt::LeftButton);
            income->selectAll();
            QTest::keyClicks(income, QStringLiteral("62000"));
            QTest::keyClick(income, Qt::Key_Tab);
            typingTaken = incomeHeld() == 62000;
            if (!*typingTaken) {
                EXPECT_EQ(income->text(), shown) << "a key went into the field";
            }
            break;
        }
        case Die:
            application.Event_SessionDie();
            break;
        case SaveComplete:
        case ShutdownCancelled:
            application.Event_SessionSaveEnded();
            break;
        case Lost:
            application.Event_SessionLost();
            break;
        }
        testing_support::settle();
    }

    EXPECT_EQ(questions, c.questions);
    if (typingTaken) {
        EXPECT_EQ(*typingTaken, c.typingTaken);
        // The windows say why they refuse it, and only then.
        EXPECT_EQ(coveredAtTyping, !c.typingTaken);
    }
    EXPECT_EQ(incomeOnDisk(), c.onDisk);
    if (c.ends) {
        EXPECT_EQ(harness->loopExits, std::vector<int> { 0 });
        EXPECT_FALSE(mainWindow()->isVisible());
    } else {
        // The program runs on, the user's again: nothing covers its window.
        EXPECT_TRUE(harness->loopExits.empty());
        EXPECT_TRUE(mainWindow()->isVisible());
        EXPECT_FALSE(application.sessionAnswered());
        EXPECT_FALSE(application.closing());
        EXPECT_EQ(mainWindow()->findChild<QWidget*>(QStringLiteral("sessionEndingCover")), nullptr);
        EXPECT_EQ(qv::ClientFile, clientFile);
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, SessionMessagesTest, ::testing::ValuesIn(kSequences), [](const auto& test) {
    QString name = QString::fromLatin1(test.param.what);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return name.toStdString();
});

} // namespace
