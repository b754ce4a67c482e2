// Several client files handed to the running program while the open plan
// has unsaved changes, as a file manager hands them over (one start with
// them all, or a start for each): one question for the files waiting, naming
// them and the plan; its answer holds for all of them. The questions are the
// real boxes, answered with keys and clicks.

#include "print_reports_fixture.h"

#include "real_dialogs.h"

#include "app/ProgramEntry.h"
#include "app/ProgramInstance.h"
#include "support/WaitFor.h"

#include <QMessageBox>
#include <QPushButton>

using namespace print_testing;
using platform::Answer;

namespace {

using testing_support::PromptUser;
using testing_support::RealQuestions;
using testing_support::waitFor;

const QString SaveFirst
    = QStringLiteral("Do you want to save the changes to the current plan before opening another file?");

// How the files reach the program: a later start with all of them, or a
// later start for each.
enum class Handed
{
    OneStart,
    StartEach,
};

// Questions as one text, for a readable failure.
std::string both(const QStringList& questions)
{
    return questions.join(QStringLiteral("\n----\n")).toStdString();
}

// What the question adds to its first sentence.
QString naming(const QStringList& names)
{
    return QStringLiteral("Current plan: Marsh.kx8\n")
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
    // Hands the files to the program as later starts do.
    void handOver(const QStringList& handed, Handed way)
    {
        if (way == Handed::OneStart) {
            EXPECT_TRUE(instance->onRequest(handed));
            return;
        }
        for (const QString& file : handed)
            EXPECT_TRUE(instance->onRequest({ file }));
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

} // namespace

// Escape (Cancel) keeps the plan with its change and opens none of the files
// named; a file handed over while the question is on screen is not covered
// by that answer: it is asked about on its own, and a file handed over again
// while it waits for the answer is not.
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
            { naming({ "Lee.kx8", "Ross.kx8" }), naming({ "Kim.kx8" }) } },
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
            asked << box.informativeText();
            if (asked.size() == 1 && !c.duringQuestion.isEmpty()) {
                handOver(c.duringQuestion, Handed::StartEach);
                QApplication::processEvents();
            }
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
// asked once either way, the files then open once each, in the order they came.
TEST_P(NoAndYesTest, AskOnceThenOpenEachFileOnceInOrder)
{
    const auto [answer, way] = GetParam();
    QStringList asked;
    PromptUser user([&](QMessageBox& box) {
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

INSTANTIATE_TEST_SUITE_P(Answers,
    NoAndYesTest,
    ::testing::Values(std::make_tuple(Answer::No, Handed::StartEach), std::make_tuple(Answer::Yes, Handed::OneStart)));
