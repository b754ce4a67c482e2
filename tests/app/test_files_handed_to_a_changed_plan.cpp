// Several client files handed to the running program while the open plan
// has unsaved changes, as a file manager hands them over (one start with
// them all, or a start for each, arriving before the question or while it
// is on screen): one question for the files, naming them and the plan; its
// answer holds for all of them. The questions are the real boxes, answered
// with keys and clicks, and they stand on the main window.

#include "print_reports_fixture.h"

#include "real_dialogs.h"
#include "session_manager_side.h"

#include "app/ProgramEntry.h"
#include "app/ProgramInstance.h"
#include "support/FileCallFakes.h"
#include "support/WaitFor.h"

#include <QFileDialog>
#include <QFileOpenEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

using namespace print_testing;
using platform::Answer;

namespace {

using testing_support::PromptUser;
using testing_support::RealQuestions;
using testing_support::waitFor;

const QString SaveFirst
    = QStringLiteral("Do you want to save the changes to the current plan before opening another file?");

// How the files reach the program: a later start with all of them, a later
// start for each, or a start for the first and a start for each other one
// while the question about the first is on screen.
enum class Handed
{
    OneStart,
    StartEach,
    OthersWhileAsked,
};

// Questions as one text, for a readable failure.
std::string both(const QStringList& questions)
{
    return questions.join(QStringLiteral("\n----\n")).toStdString();
}

// What the question adds to its first sentence.
QString naming(const QStringList& names, const QString& plan = QStringLiteral("Marsh.kx8"))
{
    return QStringLiteral("Current plan: ") + plan + QStringLiteral("\n")
        + (names.size() == 1 ? QStringLiteral("File to open: ") + names.front()
                             : QStringLiteral("Files to open:\n") + names.join('\n'));
}

class FilesHandedToAChangedPlanTest : public ChangedPlanTest
{
protected:
    void SetUp() override
    {
        ChangedPlanTest::SetUp();
        platform::setPresenter(questions);
        for (const char* name : { "Lee.kx8", "Ross.kx8", "Kim.kx8" }) {
            // Copies of the plan's file as it was saved (writing a new one
            // would close the plan open in the program).
            files << document(QString::fromLatin1(name));
            ASSERT_TRUE(QFile::copy(clientFile, files.back()));
            QFile::setPermissions(files.back(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        // The program's queue of handed-over files, answering later starts
        // as the program does; the test notes the file open after each open.
        QDir().mkpath(harness->dataFolder());
        instance = std::make_unique<ProgramInstance>(harness->dataFolder());
        ASSERT_TRUE(instance->claim());
        OpenDocument::OpenSteps steps = harness->application->handedOverFileSteps();
        steps.open = [this, open = steps.open](const QString& file) {
            open(file);
            opened << qv::ClientFile;
        };
        queue = std::make_unique<OpenDocument::FileOpenEventFilter>(steps);
        qApp->installEventFilter(queue.get());
        ProgramEntry::answerLaterStarts(*instance, *harness->application, *queue);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(queue.get());
        queue.reset();
        instance.reset();
        platform::setPresenter(harness->seams.presenter);
        ChangedPlanTest::TearDown();
    }

    QString document(const QString& name) const
    {
        return QDir(harness->seams.folders->documents()).absoluteFilePath(name);
    }
    // Hands the files to the program as later starts do (OthersWhileAsked:
    // the first one; whileAsked hands the others over).
    void handOver(const QStringList& handed, Handed way)
    {
        if (way == Handed::OneStart) {
            EXPECT_TRUE(instance->onRequest(handed));
            return;
        }
        for (const QString& file : way == Handed::OthersWhileAsked ? handed.mid(0, 1) : handed)
            EXPECT_TRUE(instance->onRequest({ file }));
    }
    // What the user does while the first question is on screen: the files
    // still to come (`way` OthersWhileAsked) arrive, and the program takes
    // them in.
    void whileAsked(const QStringList& handed, Handed way)
    {
        if (way != Handed::OthersWhileAsked)
            return;
        handOver(handed.mid(1), Handed::StartEach);
        QApplication::processEvents();
    }
    // Waits until the files handed over have been dealt with.
    bool settled(const std::function<bool()>& done)
    {
        const bool came = waitFor([&] { return done() && !QApplication::activeModalWidget(); });
        testing_support::settle();
        return came && !QApplication::activeModalWidget();
    }

    std::shared_ptr<RealQuestions> questions = std::make_shared<RealQuestions>();
    std::unique_ptr<ProgramInstance> instance;
    std::unique_ptr<OpenDocument::FileOpenEventFilter> queue;
    QStringList files; // Lee, Ross and Kim
    QStringList opened; // the client file open after each open
};

class NoAndYesTest : public FilesHandedToAChangedPlanTest,
                     public ::testing::WithParamInterface<std::tuple<Answer, Handed>>
{
};

// Files handed over after the logout's answer wait while the session ends:
// they open once the manager gives the session back (ShutdownCancelled or
// SaveComplete), the plan as the answer left it; Die would end the program
// with them unopened, for the later start to open.
TEST_F(FilesHandedToAChangedPlanTest, FilesHandedOverAfterTheLogoutsAnswerWaitForTheSession)
{
    PromptUser user([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    session_testing::ManagerSide logout(session_testing::Request::Granted);
    harness->application->Event_SessionSave(logout);
    ASSERT_TRUE(harness->application->sessionAnswered());
    EXPECT_EQ(raiseOnDisk(clientFile), "4");
    // A later start is held (it waits, and is taken once the program stays:
    // the instance's own holding), and a file the desktop hands over waits.
    EXPECT_FALSE(instance->onRequest({ files[0] }));
    QCoreApplication::postEvent(qApp, new QFileOpenEvent(files[1]));
    testing_support::settle();
    EXPECT_TRUE(opened.isEmpty()) << both(opened);
    EXPECT_EQ(qv::ClientFile, clientFile);

    harness->application->Event_SessionSaveEnded();
    EXPECT_FALSE(harness->application->closing());
    ASSERT_TRUE(settled([&] { return !opened.isEmpty(); })) << both(opened);
    EXPECT_EQ(both(opened), both({ files[1] }));
    // The plan had been saved at the answer: the logout's question was the
    // only one, none came before the file opened.
    EXPECT_EQ(user.seen.size(), 1);
    EXPECT_FALSE(user.seen.contains(SaveFirst)) << both(user.seen);
}

// The same while a session's end that allows only questions about errors is
// answered: files handed over while the program waits for leave to tell why
// its save failed wait too, and open once the manager gives the session back.
TEST_F(FilesHandedToAChangedPlanTest, FilesHandedOverWhileAnEndWithoutQuestionsIsAnsweredWait)
{
    // The plan's changes are dropped when a file opens over them.
    PromptUser user([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
    session_testing::ManagerSide logout(true, SessionSaveType::Both, SessionQuestions::Errors, false);
    bool held = true;
    logout.onAsked = [&] {
        held = !instance->onRequest({ files[0] });
        QCoreApplication::postEvent(qApp, new QFileOpenEvent(files[1]));
        testing_support::settle();
    };
    {
        const testing_support::FileCallsInPlace disk(
            testing_support::RefusingFileCalls::fullDiskAt(harness->seams.folders->documents()));
        logout.saved = harness->application->Event_SessionSave(logout);
    }
    EXPECT_TRUE(logout.askedToInteract);
    EXPECT_EQ(logout.told(), session_testing::Told::Failed);
    EXPECT_TRUE(held);
    EXPECT_TRUE(opened.isEmpty()) << both(opened);
    EXPECT_EQ(raiseOnDisk(clientFile), "3");
    ASSERT_TRUE(harness->application->sessionAnswered());

    harness->application->Event_SessionSaveEnded();
    ASSERT_TRUE(settled([&] { return !opened.isEmpty(); })) << both(opened);
    EXPECT_EQ(both(opened), both({ files[1] }));
}

} // namespace

// Escape (Cancel) keeps the plan with its change and opens none of the files
// named; a file handed over while the question is on screen joins the files
// it names, and a file handed over again while it waits for the answer is
// named once.
TEST_F(FilesHandedToAChangedPlanTest, CancelAsksOnceNamingTheFilesAndOpensNone)
{
    const QString gone = document(QStringLiteral("Gone.kx8"));
    const struct
    {
        const char* what;
        QStringList handed;
        Handed way;
        QStringList duringQuestion;
        QStringList questions;
    } cases[] = {
        { "one start", files, Handed::OneStart, {}, { naming({ "Lee.kx8", "Ross.kx8", "Kim.kx8" }) } },
        { "a start each", files, Handed::StartEach, {}, { naming({ "Lee.kx8", "Ross.kx8", "Kim.kx8" }) } },
        { "a file not there first",
            QStringList { gone } + files,
            Handed::OneStart,
            {},
            { naming({ "Lee.kx8", "Ross.kx8", "Kim.kx8" }) } },
        { "one more during the question",
            files.mid(0, 2),
            Handed::OneStart,
            { files[2] },
            { naming({ "Lee.kx8", "Ross.kx8", "Kim.kx8" }) } },
        { "a start each, two during the question",
            files.mid(0, 1),
            Handed::OneStart,
            files.mid(1),
            { naming({ "Lee.kx8", "Ross.kx8", "Kim.kx8" }) } },
        { "one again during the question",
            files,
            Handed::OneStart,
            { files[0] },
            { naming({ "Lee.kx8", "Ross.kx8", "Kim.kx8" }) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        questions->shown.clear();
        QStringList asked;
        PromptUser user([&](QMessageBox& box) {
            if (asked.isEmpty() && !c.duringQuestion.isEmpty()) {
                handOver(c.duringQuestion, Handed::StartEach);
                QApplication::processEvents();
            }
            // As the user reads it when answering.
            asked << box.informativeText();
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Escape);
        });
        handOver(c.handed, c.way);
        ASSERT_TRUE(settled([&] { return asked.size() >= c.questions.size(); }));
        EXPECT_EQ(both(user.seen), both(QStringList(c.questions.size(), SaveFirst)));
        EXPECT_EQ(both(asked), both(c.questions));
        EXPECT_TRUE(opened.isEmpty()) << both(opened);
        EXPECT_TRUE(changeKeptUnsaved());
        const bool toldGone = c.handed.contains(gone);
        ASSERT_EQ(questions->shown.size(), toldGone ? 1u : 0u);
        if (toldGone) {
            EXPECT_EQ(questions->shown[0].title, "Client File Not Found");
        }
    }
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

// No drops the plan's change, Yes saves it (Return: Yes is the default);
// asked once either way, the files then open once each, in the order they
// came, those that came while the question was on screen too.
TEST_P(NoAndYesTest, AskOnceThenOpenEachFileOnceInOrder)
{
    const auto [answer, way] = GetParam();
    QStringList asked;
    PromptUser user([&, way = way](QMessageBox& box) {
        whileAsked(files, way);
        asked << box.informativeText();
        if (answer == Answer::No)
            box.button(QMessageBox::No)->click();
        else
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
    });
    handOver(files, way);
    ASSERT_TRUE(settled([&] { return opened.size() >= files.size(); }));
    EXPECT_EQ(both(user.seen), both({ SaveFirst }));
    EXPECT_EQ(both(asked), both({ naming({ "Lee.kx8", "Ross.kx8", "Kim.kx8" }) }));
    EXPECT_EQ(both(opened), both(files));
    EXPECT_EQ(raiseOnDisk(clientFile), QString::fromLatin1(answer == Answer::Yes ? "4" : "3"));
    EXPECT_TRUE(questions->shown.empty());
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

// Each box and dialog of the files handed over stands on the main window,
// the window they open in, whatever window is active when it comes up:
// another window of the program in front (as Print Preview may be), the
// focus given to it as the box before closed, the main window minimized (it
// comes back), and after Yes the box of a save that fails and its Save As.
TEST_F(FilesHandedToAChangedPlanTest, EveryBoxOfTheFilesStandsOnTheMainWindow)
{
    questions->realMessages = true;
    questions->realSaveChooser = true;
    const QString gone = document(QStringLiteral("Gone.kx8"));
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("Elsewhere"));
    elsewhere.resize(200, 100);
    elsewhere.show();
    const struct
    {
        const char* what;
        QStringList handed;
        bool minimized;
        Answer answer; // to the save question
        bool fullDisk;
        QStringList boxes; // the titles of the windows shown, in turn
    } cases[] = {
        { "another window active", files, false, Answer::Cancel, false, { "Unsaved Changes" } },
        { "a file not there first",
            QStringList { gone } + files,
            false,
            Answer::Cancel,
            false,
            { "Client File Not Found", "Unsaved Changes" } },
        { "the main window minimized",
            QStringList { gone } + files,
            true,
            Answer::Cancel,
            false,
            { "Client File Not Found", "Unsaved Changes" } },
        { "Yes, and a save that fails",
            files,
            false,
            Answer::Yes,
            true,
            { "Unsaved Changes", QApplication::applicationDisplayName(), "Save Client File As..." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList titles;
        QStringList owners;
        QString told; // the failed save's box
        testing_support::ModalUser<QWidget> user([&](QWidget& window) {
            titles << window.windowTitle();
            QWindow* standsOn = window.windowHandle() ? window.windowHandle()->transientParent() : nullptr;
            owners << (window.parentWidget() == mainWindow() && standsOn == mainWindow()->windowHandle()
                    ? QStringLiteral("main window")
                    : window.parentWidget() ? window.parentWidget()->windowTitle()
                                            : QStringLiteral("none"));
            auto* box = qobject_cast<QMessageBox*>(&window);
            if (box && box->button(QMessageBox::Cancel))
                box->button(c.answer == Answer::Yes ? QMessageBox::Yes : QMessageBox::Cancel)->click();
            else if (box) {
                told = box->text();
                box->accept();
            } else if (auto* chooser = qobject_cast<QFileDialog*>(&window))
                chooser->reject();
            else if (auto* dialog = qobject_cast<QDialog*>(&window))
                dialog->accept();
            // The window manager gives the focus to another window.
            QApplication::setActiveWindow(&elsewhere);
        });
        QApplication::setActiveWindow(&elsewhere);
        if (c.minimized)
            mainWindow()->showMinimized();
        const testing_support::FileCallsInPlace disk(
            c.fullDisk ? testing_support::RefusingFileCalls::fullDiskAt(harness->seams.folders->documents()) : nullptr);
        // Handed over as the system hands files to a program.
        for (const QString& file : c.handed)
            QCoreApplication::postEvent(qApp, new QFileOpenEvent(file));
        ASSERT_TRUE(settled([&] { return titles.size() >= c.boxes.size(); }));
        EXPECT_EQ(both(titles), both(c.boxes));
        EXPECT_EQ(both(owners), both(QStringList(c.boxes.size(), QStringLiteral("main window"))));
        EXPECT_FALSE(mainWindow()->isMinimized());
        if (c.fullDisk) {
            EXPECT_TRUE(told.contains(QStringLiteral(" is full"))) << told.toStdString();
        }
        EXPECT_TRUE(opened.isEmpty()) << both(opened);
        EXPECT_TRUE(changeKeptUnsaved());
    }
}

// A figure the field hands back (a retirement age of 50 for Ada, who is
// past it) holds every command until the field is left; files handed over
// meanwhile are stopped by it as a command is. Each step below brings the
// field's own message once, and then the keyboard is in the field with its
// text selected: leaving the field (Tab), Ctrl+S tried on the hold, or a
// hand-over while the field holds, however many files it hands and however
// many starts make it at once. Files handed over while that message is up
// bring none of their own; a hand-over once it is answered brings it again,
// as a command tried again does, a file given again too. Nothing opens or asks while the field
// holds; once it is left, one question names the plan and every file, in
// the order they came, and No opens each once. The way back: with nothing
// held, a hand-over brings the question alone.
TEST_F(FilesHandedToAChangedPlanTest, AHeldFigureSaysWhyOnceForTheFilesThatComeWithItAndTheyAreAskedAboutOnceItIsLeft)
{
    questions->realMessages = true;
    const QString ageAnswer = QStringLiteral("Age cannot be greater than Retirement Age.");
    enum class Does
    {
        LeaveByTab, // 50 typed over the retirement age, and Tab
        CtrlS, // on the field as it holds
        HandOver, // the starts, the field holding
    };
    struct Step
    {
        Does does;
        std::vector<QStringList> starts; // for HandOver: the files of each start, made at once
        std::vector<QStringList> whileUp; // the starts made while the message the step brings is up
    };
    const QStringList lee { files[0] };
    const QStringList ross { files[1] };
    const QStringList leeAndRoss { files[0], files[1] };
    const struct
    {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        { "one file", { { Does::LeaveByTab, {}, {} }, { Does::HandOver, { lee }, {} } } },
        { "two files in one start", { { Does::LeaveByTab, {}, {} }, { Does::HandOver, { leeAndRoss }, {} } } },
        { "two starts at once", { { Does::LeaveByTab, {}, {} }, { Does::HandOver, { lee, ross }, {} } } },
        { "a second start while the message the first brought is up",
            { { Does::LeaveByTab, {}, {} }, { Does::HandOver, { lee }, { ross } } } },
        { "a second start once that message is answered",
            { { Does::LeaveByTab, {}, {} }, { Does::HandOver, { lee }, {} }, { Does::HandOver, { ross }, {} } } },
        { "the same file again once that message is answered",
            { { Does::LeaveByTab, {}, {} }, { Does::HandOver, { lee }, {} }, { Does::HandOver, { lee }, {} } } },
        { "two starts while the field's own message is up", { { Does::LeaveByTab, {}, { lee, ross } } } },
        { "two starts while the message Ctrl+S brought is up",
            { { Does::LeaveByTab, {}, {} }, { Does::CtrlS, {}, { lee, ross } } } },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the plan as written, opened afresh.
        const QString plan = document(QStringLiteral("Held%1.kx8").arg(++n));
        ASSERT_TRUE(QFile::copy(clientFile, plan));
        ASSERT_TRUE(harness->application->OpenDocument(plan, false));
        ASSERT_EQ(qv::ClientFile, plan);
        opened.clear();
        EntryField* retAge = mainWindow()->txtRetAge();

        std::vector<QStringList> whileUp;
        QStringList asked; // what the question named
        PromptUser user([&](QMessageBox& box) {
            if (box.text() == SaveFirst) {
                asked << box.informativeText();
                box.button(QMessageBox::No)->click();
                return;
            }
            for (const QStringList& start : std::exchange(whileUp, {}))
                EXPECT_TRUE(instance->onRequest(start));
            QApplication::processEvents();
            box.button(QMessageBox::Ok)->click();
        });
        QStringList handed;
        for (const Step& step : c.steps) {
            const qsizetype seenBefore = user.seen.size();
            whileUp = step.whileUp;
            // The main window has the keyboard again, as the window manager
            // gives it back once a box has gone (the test platform leaves no
            // window active).
            QApplication::setActiveWindow(mainWindow());
            testing_support::settle();
            switch (step.does) {
            case Does::LeaveByTab:
                retAge->setFocus();
                retAge->selectAll();
                QTest::keyClicks(retAge, QStringLiteral("50"));
                QTest::keyClick(retAge, Qt::Key_Tab);
                break;
            case Does::CtrlS:
                QTest::keyClick(retAge, Qt::Key_S, Qt::ControlModifier);
                break;
            case Does::HandOver:
                for (const QStringList& start : step.starts)
                    EXPECT_TRUE(instance->onRequest(start));
                break;
            }
            // A file given again is named, and opens, once.
            for (const auto& starts : { step.starts, step.whileUp })
                for (const QStringList& start : starts)
                    for (const QString& file : start)
                        if (!handed.contains(file))
                            handed << file;
            ASSERT_TRUE(settled([&] { return user.seen.size() > seenBefore; }));
            EXPECT_EQ(both(user.seen.mid(seenBefore)), both({ ageAnswer }));
            EXPECT_TRUE(whileUp.empty());
            // The keyboard is back in the field, its text selected (the
            // window's, whichever window is active once the box has gone);
            // nothing opened.
            EXPECT_TRUE(retAge->holdsFigure());
            EXPECT_EQ(mainWindow()->focusWidget(), retAge);
            EXPECT_FALSE(retAge->text().isEmpty());
            EXPECT_EQ(retAge->selectedText(), retAge->text());
            EXPECT_TRUE(opened.isEmpty()) << both(opened);
            EXPECT_EQ(qv::ClientFile, plan);
        }

        // Left as it stands: one question for them all, then each opens once.
        const qsizetype seenBefore = user.seen.size();
        QApplication::setActiveWindow(mainWindow());
        QTest::keyClick(retAge, Qt::Key_Tab);
        ASSERT_TRUE(settled([&] { return opened.size() >= handed.size(); })) << both(user.seen);
        EXPECT_EQ(both(user.seen.mid(seenBefore)), both({ SaveFirst }));
        QStringList names;
        for (const QString& file : handed)
            names << QFileInfo(file).fileName();
        EXPECT_EQ(both(asked), both({ naming(names, QFileInfo(plan).fileName()) }));
        EXPECT_EQ(both(opened), both(handed));
    }

    SCOPED_TRACE("the way back: nothing held");
    opened.clear();
    PromptUser user([&](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
    typeRaises(*mainWindow(), QStringLiteral("5"));
    EXPECT_TRUE(instance->onRequest({ files[2] }));
    ASSERT_TRUE(settled([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(both(user.seen), both({ SaveFirst }));
    EXPECT_EQ(both(opened), both({ files[2] }));
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers,
    NoAndYesTest,
    ::testing::Values(std::make_tuple(Answer::No, Handed::StartEach),
        std::make_tuple(Answer::Yes, Handed::OneStart),
        std::make_tuple(Answer::Yes, Handed::OthersWhileAsked)));
