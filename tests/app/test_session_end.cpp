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
#include "ui/common/utility/ModalRunner.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <optional>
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
    { "no questions, unchanged", NoQuestions, Plan::Unchanged, Reply::None, false, nullptr, Done, 83000, 83000 },
    { "no questions, changed", NoQuestions, Plan::Changed, Reply::None, false, nullptr, Done, 83000, 64040 },
    { "no questions, typed", NoQuestions, Plan::Typed, Reply::None, false, nullptr, Done, 83000, 83000 },
    { "no questions, handed back", NoQuestions, Plan::HandedBack, Reply::None, false, nullptr, Done, 83000, 83000 },
    { "no questions, a data window", NoQuestions, Plan::DataWindow, Reply::None, false, nullptr, Done, 83000, 64040 },
    { "errors only, changed", ErrorsOnly, Plan::Changed, Reply::None, false, nullptr, Done, 83000, 64040 },
    { "errors only, typed", ErrorsOnly, Plan::Typed, Reply::None, false, nullptr, Done, 83000, 83000 },
    { "errors only, a data window", ErrorsOnly, Plan::DataWindow, Reply::None, false, nullptr, Done, 83000, 64040 },
    { "fast, changed", Fast, Plan::Changed, Reply::None, false, nullptr, Done, 83000, 64040 },
    { "fast, typed", Fast, Plan::Typed, Reply::None, false, nullptr, Done, 83000, 83000 },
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
    // What the manager sends after "done": its "die", which ends the program.
    const auto answer = [&] {
        harness->application->Event_SessionSave(request);
        held = incomeHeld();
        fieldAfter = mainWindow()->txtJobIncome()->text();
        changedAfter = mainWindow()->ContentsChanged();
        if (request.told() == Done && harness->application->sessionAnswered())
            harness->application->Event_SessionDie();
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
    if (request.askedToInteract) {
        EXPECT_EQ(shownBeforeLeave, 0);
        // Only a figure left with Tab is in the plan yet (a held one is as
        // its field left the plan).
        const bool tabbed = c.plan == Plan::Changed || c.plan == Plan::DataWindow;
        if (c.plan != Plan::Held) {
            EXPECT_EQ(heldBeforeLeave, tabbed ? 64040 : kIncomeOnDisk);
        }
    }
    EXPECT_EQ(request.told(), c.told);
    // Questions asked are released only when the program is done with the request.
    EXPECT_EQ(request.released, c.interacts && c.request == Granted && c.told == Done);
    EXPECT_EQ(incomeOnDisk(), c.onDisk);
    if (c.held != kFieldsOwn) {
        EXPECT_EQ(held, c.held);
    }
    if (c.plan == Plan::Typed && c.request != Granted) {
        EXPECT_EQ(fieldAfter, fieldText) << "the figure typed went from its field";
    }
    if (c.told == Cancelled || c.request == Checkpoint || (c.request == Refused && c.interacts)) {
        // The program runs on with its window and its plan, changes and all.
        EXPECT_FALSE(harness->application->sessionAnswered());
        EXPECT_TRUE(harness->loopExits.empty());
        EXPECT_TRUE(mainWindow()->isVisible());
        EXPECT_FALSE(harness->application->closing());
        EXPECT_EQ(qv::ClientFile, clientFile);
        if (c.held != kFieldsOwn) {
            EXPECT_EQ(changedAfter, c.held != c.onDisk);
        }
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
    ModalUser<QMessageBox> user([&](QMessageBox& box) {
        if (&box == &notice)
            return;
        told << box.text() << box.informativeText();
        box.button(QMessageBox::Ok)->click();
    });
    ManagerSide request(Granted);
    harness->application->Event_SessionSave(request);
    EXPECT_EQ(told.join('|').toStdString(),
        "The logout is stopped while the message \u201cRetirement Age\u201d is open.|Answer the message "
        "\u201cRetirement Age\u201d, then log out again.");
    EXPECT_EQ(request.told(), Cancelled);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(mainWindow()->ContentsChanged());
    EXPECT_FALSE(harness->application->sessionAnswered());
    EXPECT_EQ(incomeOnDisk(), kIncomeOnDisk);
}

INSTANTIATE_TEST_SUITE_P(Requests, SessionEndTest, ::testing::ValuesIn(kCases), [](const auto& test) {
    QString name = QString::fromLatin1(test.param.what);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return name.toStdString();
});

// What the manager sends, and what the user does, in turn.
enum class Step
{
    LogoutYes, // the session's end, questions granted, Yes to the question
    LogoutNo, // the same, No to the question
    LogoutFast, // the session's end, saved fast: no questions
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
    { "fast logout, typing refused, Die", Plan::Changed, { LogoutFast, Type, Die }, 0, false, true, 83000 },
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
    const auto save = [&](Request kind, const std::function<void(ManagerSide&)>& during = nullptr) {
        ManagerSide request(kind);
        if (during)
            during(request);
        application.Event_SessionSave(request);
        return request.withdrawn();
    };
    for (const Step step : c.steps) {
        reply = step == LogoutNo ? Reply::No : Reply::Yes;
        switch (step) {
        case LogoutYes:
        case LogoutNo:
            save(Granted);
            break;
        case LogoutFast:
            save(Fast);
            break;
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
