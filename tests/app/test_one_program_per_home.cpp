#include "app/AppCommands.h"
#include "app/OpenDocument.h"
#include "app/ProgramEntry.h"
#include "app/ProgramInstance.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"
#include "launch/Display.h"
#include "real_dialogs.h"
#include "support/ClientFileFixtures.h"
#include "support/KilledChild.h"
#include "support/ModalUser.h"
#include "support/StartupFakes.h"
#include "support/WaitFor.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/theme/frmNewTheme.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/dialogs/PasswordPrompt.h"
#include "ui/editors/frmClientInfo.h"
#include "ui/worksheet/frmWorksheet2011.h"
#include "ui/worksheet/plan_window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFileOpenEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

#include <QUrl>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// One program per home: a later start of the program hands its files to the
// running one, which comes to the front and opens them whatever it is
// showing, and ends having written nothing; a later start that cannot reach
// it says so at once, one that meets a busy program says so on time, and one
// whose request meets the program on its way out goes on until a program has
// it: it opens the files itself once the home is free, or hands them to the
// program that took the home meanwhile.

namespace {

namespace qv = qvGlobalFunctions;
using platform::Answer;
using testing_support::StartupHarness;
using testing_support::waitFor;

// The bound only keeps a second start that runs on from holding a test.
constexpr int ProcessBoundMs = 60000;

const QString SaveFirst
    = QStringLiteral("Do you want to save the changes to the current plan before opening another file?");
const QString Busy = QStringLiteral("Ambervale is already running for this user, but it is busy.");

// What a program started by a later start says of a file it is to open, once
// for each file it takes (QT_LOGGING_RULES below).
QString waitingToOpen(const QString& file)
{
    return QStringLiteral("Client file waiting to open ") + file;
}

// Every file below a folder, with what it holds.
std::map<QString, QByteArray> filesBelow(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = StartupHarness::read(path);
    }
    return files;
}

using testing_support::entriesBelow;

const QString NoDisplay = QStringLiteral("No display found, so Ambervale cannot show its windows: neither DISPLAY nor "
                                         "WAYLAND_DISPLAY is set (as in a text console, or ssh without X forwarding).");

QString notOpened(const QString& file)
{
    return QStringLiteral("\nNot opened: ") + file + QLatin1Char('\n');
}

// A later start of the program itself on the test's home, as a file manager
// or a shell makes one. Its waits run the event loop, so that the first
// program, in this test program, answers meanwhile.
class LaterStart
{
public:
    explicit LaterStart(const StartupHarness& h)
        : m_environment(testing_support::childEnvironment())
    {
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), h.seams.folders->appDataRoot());
        m_environment.insert(QStringLiteral("AMBERVALE_MASTER_FOLDER"), h.master());
        // What a start that becomes the program opens, said on its standard error.
        m_environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ambervale.open.debug=true"));
        QObject::connect(
            &m_process, &QProcess::readyReadStandardError, [this] { m_error += m_process.readAllStandardError(); });
    }
    ~LaterStart()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(ProcessBoundMs);
        }
    }
    QProcessEnvironment& environment() { return m_environment; }
    // Nothing to show windows on, as from a text console or ssh.
    void withoutDisplay()
    {
        for (const char* name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE" })
            m_environment.remove(QString::fromLatin1(name));
    }
    QProcess& process() { return m_process; }
    // The system refuses it what SystemRefusals.cpp names `what`.
    void refuse(const QString& what)
    {
        m_environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(AMB_SYSTEM_REFUSALS));
        m_environment.insert(QStringLiteral("AMB_REFUSE"), what);
        // The sanitizers' library then comes second; it works all the same.
        const QString sanitizer = m_environment.value(QStringLiteral("ASAN_OPTIONS"));
        m_environment.insert(QStringLiteral("ASAN_OPTIONS"),
            sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("verify_asan_link_order=0"));
    }

    // `shell`: started by bash running that script, with the launcher as $0
    // and `arguments` after it, as a shell or a desktop may start it.
    void start(const QStringList& arguments, const QString& shell = QString())
    {
        m_process.setProcessEnvironment(m_environment);
        m_process.setReadChannel(QProcess::StandardError);
        if (shell.isEmpty())
            m_process.start(QStringLiteral(AMB_PROGRAM), arguments);
        else
            m_process.start(QStringLiteral("bash"),
                QStringList { QStringLiteral("-c"), shell, QStringLiteral(AMB_PROGRAM) } + arguments);
        ASSERT_TRUE(m_process.waitForStarted(ProcessBoundMs));
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for the start to end; false when it ran on.
    bool ended()
    {
        return waitFor([this] { return !running(); }, ProcessBoundMs);
    }
    // Waits for its standard error to hold `text`.
    bool said(const QString& text)
    {
        return waitFor([&] { return error().contains(text) || !running(); }, ProcessBoundMs) && error().contains(text);
    }
    // Waits for its standard error to hold `text` without running the event
    // loop: the first program in this test program answers nothing meanwhile.
    bool saidWhileBusy(const QString& text)
    {
        while (!error().contains(text) && m_process.waitForReadyRead(ProcessBoundMs)) { }
        return error().contains(text);
    }
    int exitCode() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }
    QString error() const { return QString::fromLocal8Bit(m_error); }
    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }

private:
    QProcessEnvironment m_environment;
    QProcess m_process;
    QByteArray m_error;
};

// A presenter that lets the test act while a question is shown, as the user
// may while the question waits for an answer.
class QuestionPresenter : public testing_support::ScriptedPresenter
{
public:
    using testing_support::ScriptedPresenter::ask;
    Answer ask(const platform::Question& question) override
    {
        if (whileAsking)
            std::exchange(whileAsking, {})();
        return ScriptedPresenter::ask(question);
    }
    std::function<void()> whileAsking;
};

// The first program on the test's home, as the program's entry makes it: it
// holds the home and answers later starts, runs start-up with the real main
// window and opens the files handed to it.
class OneProgramPerHomeTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (handedOver)
            qApp->removeEventFilter(handedOver.get());
        first.reset();
        h.endTheProgramsWindows();
        handedOver.reset();
    }

    // Everything up to start-up: the settings files start-up finds, the
    // client files, the first program holding the home.
    void prepare(const QByteArray& registry = "[Kex]\nTHEME = classic\n",
        const std::function<void(Application::Collaborators&)>& adjust = {})
    {
        h.writeMasterFiles(registry);
        QDir().mkpath(h.seams.folders->documents());
        couple = document(QStringLiteral("Couple.kx8"));
        testing_support::writeClientFile(couple, plan_window::couple());
        testing_support::resetDataLayer();
        h.useTheProgramsWindows(adjust);
        QDir().mkpath(h.dataFolder());
        holdTheHome();
    }
    // The test's own program holds the home and answers later starts, as the program does.
    void holdTheHome()
    {
        first = std::make_unique<ProgramInstance>(h.dataFolder());
        ASSERT_TRUE(first->claim());
        handedOver = std::make_unique<OpenDocument::FileOpenEventFilter>(
            h.application->handedOverFileSteps(), OpenDocument::FileOpenEventFilter::Start::AfterStartUp);
        qApp->installEventFilter(handedOver.get());
        ProgramEntry::answerLaterStarts(*first, *h.application, *handedOver);
    }
    void startUp()
    {
        ProgramEntry::startUpAndOpen(*h.application, *handedOver);
        window = dynamic_cast<frmWorksheet2011*>(h.application->mainWindow());
        ASSERT_NE(window, nullptr);
    }
    // The program, once ended, started again on the home, as the program
    // does; the test's own program holds the home again.
    void startAgain()
    {
        qApp->removeEventFilter(handedOver.get());
        handedOver.reset();
        first.reset();
        h.loopExits.clear();
        h.startAgain();
        // Its client files load through a loader of the new application.
        h.useTheProgramsWindows();
        holdTheHome();
        if (HasFatalFailure())
            return;
        startUp();
    }
    QString document(const QString& name) const { return QDir(h.seams.folders->documents()).absoluteFilePath(name); }
    // Whether a program listens for the home (asked without taking it).
    bool listening() const
    {
        const int folder = ::open(QFile::encodeName(h.dataFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const launch::Reach reached = launch::reach(folder, QFile::encodeName(h.dataFolder()).toStdString());
        if (reached.connection >= 0)
            ::close(reached.connection);
        if (folder >= 0)
            ::close(folder);
        return reached.state == launch::Reach::Connected;
    }
    // The test's first program gives the home up, and `program`, a start of
    // the program itself, takes it and listens.
    void startTheProgramInstead(LaterStart& program)
    {
        first.reset();
        program.start({});
        ASSERT_TRUE(waitFor([&] { return listening() || !program.running(); }, ProcessBoundMs) && program.running())
            << program.error().toStdString();
    }
    // Another program takes the home and listens to nothing; gives its descriptor.
    int holdTheHomeWithoutListening()
    {
        first.reset();
        const int folder = ::open(QFile::encodeName(h.dataFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(folder, 0);
        EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
        return folder;
    }
    bool opened(const QString& file)
    {
        return waitFor([&] { return qv::ClientFile == file; }, ProcessBoundMs);
    }
    QStringList shownTitled(const QString& title) const
    {
        QStringList texts;
        for (const auto& s : h.seams.presenter->shown)
            if (s.title == title)
                texts << s.text;
        return texts;
    }
    // Types into a field of the main window and leaves it with Tab.
    void typeInto(const char* field, const QString& text)
    {
        auto* target = window->control<::EntryField>(QLatin1String(field));
        QApplication::setActiveWindow(window);
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, text);
        QTest::keyClick(target, Qt::Key_Tab);
        QApplication::processEvents();
    }

    StartupHarness h;
    QString couple;
    std::unique_ptr<ProgramInstance> first;
    std::unique_ptr<OpenDocument::FileOpenEventFilter> handedOver;
    frmWorksheet2011* window = nullptr;
};

} // namespace

TEST_F(OneProgramPerHomeTest, ASecondStartHandsItsFileToTheFirstWhichComesToTheFrontAndEndsHavingWrittenNothing)
{
    prepare();
    startUp();
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    // Another window is in front of it.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &other; }));
    const auto before = filesBelow(h.seams.folders->root());

    LaterStart second(h);
    second.start({ couple });
    ASSERT_TRUE(second.ended()) << "the second start ran on";
    EXPECT_EQ(second.exitCode(), 0) << second.error().toStdString();

    EXPECT_TRUE(opened(couple)) << qv::ClientFile.toStdString();
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_TRUE(h.seams.reporter->reports.empty());
    EXPECT_TRUE(filesBelow(h.seams.folders->root()) == before) << "the second start wrote a file";
}

// Every start on the home meets the running program in its data folder,
// whatever its environment says of a runtime folder: a shell without one
// (su, ssh), and one whose path is longer than a socket's name can hold.
TEST_F(OneProgramPerHomeTest, ASecondStartWithoutTheFirstsRuntimeFolderHandsItsFileOver)
{
    prepare();
    startUp();
    QTemporaryDir base;
    QString longRuntime = base.path() + QStringLiteral("/run-");
    longRuntime += QString(std::max<qsizetype>(0, 150 - longRuntime.size()), QLatin1Char('r'));
    ASSERT_GE(longRuntime.size(), 150);
    ASSERT_TRUE(QDir().mkpath(longRuntime));
    QFile::setPermissions(longRuntime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const struct
    {
        const char* name;
        QString runtime; // empty: none
    } cases[] = { { "no runtime folder", QString() }, { "a runtime folder of 150 characters", longRuntime } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!qv::ClientFile.isEmpty()) {
            ASSERT_TRUE(window->_FileClose_Action());
        }
        LaterStart second(h);
        if (c.runtime.isEmpty())
            second.environment().remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            second.environment().insert(QStringLiteral("XDG_RUNTIME_DIR"), c.runtime);
        second.start({ couple });
        ASSERT_TRUE(second.ended()) << "the second start ran on";
        EXPECT_EQ(second.exitCode(), 0) << second.error().toStdString();
        EXPECT_TRUE(opened(couple));
    }
}

// A file handed over while start-up shows a modal window before the main
// window exists (the password prompt, the first-run theme chooser) opens
// once start-up has made the main window: the start handing it over has
// ended at once, told that the program took it.
TEST_F(OneProgramPerHomeTest, AFileHandedOverDuringThePasswordPromptOpensOnceStartUpHasRun)
{
    prepare("[Kex]\nTHEME = classic\nPW = Secret\n",
        [](Application::Collaborators& c) { c.askPassword = &frmAppPasswordGet::askAtStart; });
    LaterStart second(h);
    int prompts = 0;
    testing_support::ModalUser<frmAppPasswordGet> user([&](frmAppPasswordGet& prompt) {
        ++prompts;
        second.start({ couple });
        ASSERT_TRUE(second.ended()) << "the second start ran on";
        QTest::keyClicks(prompt.txtPwd(), QStringLiteral("Secret"));
        QTest::mouseClick(prompt.cmdOK(), Qt::LeftButton);
    });
    startUp();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(second.exitCode(), 0) << second.error().toStdString();
    EXPECT_TRUE(opened(couple)) << qv::ClientFile.toStdString();
    EXPECT_TRUE(h.seams.reporter->reports.empty());
}

TEST_F(OneProgramPerHomeTest, AFileHandedOverDuringTheFirstRunThemeChooserOpensOnceStartUpHasRun)
{
    prepare("[Kex]\n", [](Application::Collaborators& c) {
        c.chooseFirstTheme = [] {
            frmNewTheme chooser;
            chooser.exec();
        };
    });
    LaterStart second(h);
    int choosers = 0;
    testing_support::ModalUser<frmNewTheme> user([&](frmNewTheme& chooser) {
        ++choosers;
        second.start({ couple });
        ASSERT_TRUE(second.ended()) << "the second start ran on";
        chooser.CustomButton2_Action();
    });
    startUp();
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(second.exitCode(), 0) << second.error().toStdString();
    EXPECT_TRUE(opened(couple)) << qv::ClientFile.toStdString();
}

// With no client file open, the plan on screen is the defaults data: a file
// handed over replaces it as File > Open does, asking nothing, and the
// defaults file that File > New copies is never written.
TEST_F(OneProgramPerHomeTest, AFileHandedOverOverEditedDefaultsDropsTheEditsAndNeverWritesTheDefaultsFile)
{
    prepare();
    startUp();
    const QString defaults = qv::GetDefaultsFileLoad();
    ASSERT_TRUE(QFileInfo::exists(defaults));
    const QByteArray template_ = StartupHarness::read(defaults);
    typeInto("txtJobIncome", QStringLiteral("55555"));
    ASSERT_TRUE(window->ContentsChanged());
    const auto backupsBefore = filesBelow(h.seams.folders->root());

    LaterStart second(h);
    second.start({ couple });
    ASSERT_TRUE(second.ended()) << "the second start ran on";
    EXPECT_EQ(second.exitCode(), 0) << second.error().toStdString();
    ASSERT_TRUE(opened(couple));

    EXPECT_TRUE(shownTitled(QStringLiteral("Unsaved Changes")).isEmpty()) << "a save of the defaults was offered";
    EXPECT_EQ(StartupHarness::read(defaults), template_);
    QStringList made;
    for (const auto& [path, content] : filesBelow(h.seams.folders->root()))
        if (!backupsBefore.count(path))
            made << path;
    EXPECT_TRUE(made.isEmpty()) << made.join('\n').toStdString();
}

// A file handed over while the program asks whether to save before it
// quits is never dropped while the later start reports success: the
// program holds the request, and when the quit goes on the later start waits
// for the home and opens the file as the program, or hands it to the later
// start that became the program first; when the quit stops (the save did not
// complete), the program takes the file itself.
class QuitQuestionTest : public OneProgramPerHomeTest
{
protected:
    void SetUp() override
    {
        platform::setPresenter(presenter);
        QDir().mkpath(QFileInfo(clientFile()).absolutePath());
        testing_support::writeClientFile(clientFile(), plan_window::single());
        lee = QDir(h.seams.folders->documents()).absoluteFilePath("Lee.kx8");
        testing_support::writeClientFile(lee, plan_window::couple());
        testing_support::resetDataLayer();
    }

    // The first program quits from a client file with a change while a
    // second start hands Lee.kx8 over during the save question, and a later
    // start for each of `others` hands its file over too; the user answers
    // `saveAnswer` and then does `answer`. Gives whether the quit went on.
    bool quitWhileHandingOver(
        const std::function<void()>& answer, const QStringList& others = {}, Answer saveAnswer = Answer::Yes)
    {
        prepare();
        startUp();
        EXPECT_TRUE(h.application->OpenDocument(clientFile()));
        typeInto("txtJobIncome", QStringLiteral("55555"));
        EXPECT_TRUE(window->ContentsChanged());
        presenter->whileAsking = [&] {
            second.start({ lee });
            for (const QString& file : others) {
                more.push_back(std::make_unique<LaterStart>(h));
                more.back()->start({ file });
            }
            // The question waits for the user; the program meanwhile has the requests.
            EXPECT_TRUE(waitFor(
                [&] {
                    const std::vector<LaterStart*> all = starts();
                    return first->heldRequests() == static_cast<int>(all.size())
                        || std::any_of(all.begin(), all.end(), [](auto* s) { return !s->running(); });
                },
                ProcessBoundMs));
            answer();
        };
        presenter->setNextAnswer(saveAnswer);
        const bool quit = h.application->requestQuit(0);
        EXPECT_TRUE(std::any_of(presenter->shown.begin(), presenter->shown.end(), [](const auto& shown) {
            return shown.text == "Would you like to save the data you changed in the open file?";
        }));
        return quit;
    }
    // The first program ends after its quit: one of the later starts becomes
    // the program and the others hand their files to it. Each file reaches
    // that program once, every other start ends with 0, and none says that a
    // program is closing.
    void endAndCheckEachFileReachesTheNextProgramOnce(const QStringList& files)
    {
        h.application.reset();
        first.reset();
        LaterStart* program = nullptr;
        const auto errors = [&] {
            std::string all;
            for (LaterStart* s : starts())
                all += s->error().toStdString() + "\n----\n";
            return all;
        };
        ASSERT_TRUE(waitFor(
            [&] {
                int running = 0;
                for (LaterStart* s : starts())
                    if (s->running()) {
                        ++running;
                        program = s;
                    }
                return running == 0
                    || (running == 1 && std::all_of(files.begin(), files.end(), [&](const QString& file) {
                           return program->error().contains(waitingToOpen(file));
                       }));
            },
            ProcessBoundMs))
            << errors();
        ASSERT_TRUE(program && program->running()) << "no start runs as the program\n" << errors();
        for (const QString& file : QSet<QString>(files.begin(), files.end()))
            EXPECT_EQ(program->error().count(waitingToOpen(file)), 1) << file.toStdString() << "\n" << errors();
        for (LaterStart* s : starts()) {
            if (s != program) {
                EXPECT_EQ(s->exitCode(), 0) << errors();
            }
            EXPECT_FALSE(s->error().contains(QStringLiteral("closing"))) << errors();
        }
        ProgramInstance probe(h.dataFolder());
        EXPECT_FALSE(probe.claim()) << "the new program does not hold the home";
    }
    QString clientFile() const { return QDir(h.seams.folders->documents()).absoluteFilePath("Clients/Ada.kx8"); }
    std::vector<LaterStart*> starts()
    {
        std::vector<LaterStart*> all { &second };
        for (const auto& s : more)
            all.push_back(s.get());
        return all;
    }

    std::shared_ptr<QuestionPresenter> presenter = std::make_shared<QuestionPresenter>();
    LaterStart second { h };
    std::vector<std::unique_ptr<LaterStart>> more;
    QString lee;
};

TEST_F(QuitQuestionTest, WhenTheQuitGoesOnTheLaterStartOpensTheFileAsTheProgram)
{
    ASSERT_TRUE(quitWhileHandingOver([] {}));
    EXPECT_TRUE(second.running()) << "the second start ended with " << second.exitCode() << ", the file not opened";
    // The first program ends.
    h.application.reset();
    first.reset();
    EXPECT_TRUE(second.said(QStringLiteral("Opening client file ") + lee)) << second.error().toStdString();
    ProgramInstance probe(h.dataFolder());
    EXPECT_FALSE(probe.claim()) << "the second start does not hold the home";
}

TEST_F(QuitQuestionTest, WhenTheQuitStopsTheProgramOpensTheFile)
{
    // The client file's folder is gone when the user says Yes: the save does
    // not complete (Save As is then cancelled), and the quit stops.
    const bool quit = quitWhileHandingOver([&] {
        QDir(QFileInfo(clientFile()).absolutePath()).removeRecursively();
        presenter->setNextAnswer(Answer::No); // the save question before Lee.kx8 opens
    });
    EXPECT_FALSE(quit);
    EXPECT_TRUE(second.ended()) << "the second start ran on";
    EXPECT_EQ(second.exitCode(), 0) << second.error().toStdString();
    EXPECT_TRUE(opened(lee)) << qv::ClientFile.toStdString();
}

// Two later starts, answered Yes: both files reach the program that takes
// the home after the first (one of the starts), once each.
TEST_F(QuitQuestionTest, WhenTheQuitGoesOnTwoLaterStartsFilesEachReachTheNextProgramOnce)
{
    const QString kim = document(QStringLiteral("Kim.kx8"));
    testing_support::writeClientFile(kim, plan_window::single());
    ASSERT_TRUE(quitWhileHandingOver([] {}, { kim }));
    endAndCheckEachFileReachesTheNextProgramOnce({ lee, kim });
}

// Three later starts, answered No, two of them for the same file: that file
// opens once.
TEST_F(QuitQuestionTest, WhenTheQuitGoesOnThreeLaterStartsOneFileTwiceEachFileReachesTheNextProgramOnce)
{
    const QString kim = document(QStringLiteral("Kim.kx8"));
    testing_support::writeClientFile(kim, plan_window::single());
    ASSERT_TRUE(quitWhileHandingOver([] {}, { kim, lee }, Answer::No));
    endAndCheckEachFileReachesTheNextProgramOnce({ lee, kim, lee });
}

// A start without a display, told during the quit question that the program
// holds its request, says at once that it cannot run as the program once
// that program has quit; when it has, the start says so, names the file it
// did not open and ends with 1, leaving no socket in the data folder.
TEST_F(QuitQuestionTest, WithoutADisplayTheLaterStartSaysSoAndOpensNothingOnceTheQuitGoesOn)
{
    second.withoutDisplay();
    ASSERT_TRUE(quitWhileHandingOver([&] {
        EXPECT_TRUE(second.said(QStringLiteral("Ambervale is quitting on this home. Should it stay open, \"Lee.kx8\" "
                                               "will open there; should it quit, Ambervale cannot start here in its "
                                               "place: no display found.")))
            << second.error().toStdString();
    }));
    h.application.reset();
    first.reset();
    ASSERT_TRUE(second.ended()) << "the second start ran on";
    EXPECT_EQ(second.exitCode(), 1) << second.error().toStdString();
    EXPECT_TRUE(second.error().contains(NoDisplay + notOpened(lee))) << second.error().toStdString();
    EXPECT_FALSE(second.error().contains(QStringLiteral("Opening client file"))) << second.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(h.dataFolder()).filePath(launch::SocketName)));
}

// A start that must run as the program where no window can be shown (no
// display named, one that takes no connection, a platform Qt has no plugin
// for or that fails to start) says why, naming each platform Qt would try
// and what was found wrong with it, which files it did not open and what to
// do about the first cause, and ends with 1 without an abort, leaving
// nothing behind: neither socket nor file in a data folder in use, and no
// data folder on a first start.
TEST_F(OneProgramPerHomeTest, AStartThatCannotShowItsWindowsSaysWhyAndLeavesNothingBehind)
{
    QDir().mkpath(h.dataFolder());
    StartupHarness::write(QDir(h.dataFolder()).filePath(QStringLiteral("Registry.ini")), "[Kex]\nTHEME = classic\n");
    const std::string before = entriesBelow(h.seams.folders->appDataRoot()).join('\n').toStdString();
    const QString firstStart = QDir(h.seams.folders->root()).filePath(QStringLiteral("first start"));
    const QStringList files = { document(QStringLiteral("Lee.kx8")), document(QStringLiteral("Ross Lee.kx8")) };
    // Where Qt has its Wayland plugin, it tries the Wayland display and fails there.
    const bool wayland = !QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"))
                              .entryList({ QStringLiteral("libqwayland*") })
                              .isEmpty();
    const QString noWaylandPlugin = QStringLiteral(": Qt's platform plugin \"wayland\" is not installed");
    const QString desktop
        = QStringLiteral("Start Ambervale on the desktop, or from a shell that can show its windows (ssh -X).");
    const QString install = QStringLiteral(
        "Install Qt's platform plugin \"%1\", or set QT_QPA_PLATFORM to a platform whose plugin is installed.");
    const struct
    {
        const char* what;
        QList<QPair<QString, QString>> environment;
        QString said;
        QString advice;
    } cases[] = {
        { "no display, a first start", { { QStringLiteral("XDG_DATA_HOME"), firstStart } }, NoDisplay, desktop },
        { "no display, a home in use", {}, NoDisplay, desktop },
        { "a display that does not exist",
            { { QStringLiteral("DISPLAY"), QStringLiteral(":99999") } },
            QStringLiteral("Ambervale cannot show its windows on the display \":99999\": it could not connect to it."),
            desktop },
        { "a platform Qt has no plugin for",
            { { QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nowhere") } },
            QStringLiteral("Ambervale cannot show its windows on the platform \"nowhere\": Qt's platform plugin "
                           "\"nowhere\" is not installed."),
            install.arg(QStringLiteral("nowhere")) },
        { "a platform Qt has no plugin for, then a display that does not exist",
            { { QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nowhere;xcb") },
                { QStringLiteral("DISPLAY"), QStringLiteral(":99999") } },
            QStringLiteral("Ambervale cannot show its windows on the platform \"nowhere\": Qt's platform plugin "
                           "\"nowhere\" is not installed; nor on the display \":99999\": it could not connect to it."),
            install.arg(QStringLiteral("nowhere")) },
        { "a Wayland session without a Wayland display named, and a display that does not exist",
            { { QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland") },
                { QStringLiteral("DISPLAY"), QStringLiteral(":99999") } },
            QStringLiteral("Ambervale cannot show its windows on the Wayland display (WAYLAND_DISPLAY is not set)")
                + (wayland ? QStringLiteral(".")
                           : noWaylandPlugin
                            + QStringLiteral("; nor on the display \":99999\": it could not connect to it.")),
            wayland ? desktop : install.arg(QStringLiteral("wayland")) },
        { "a platform that fails to start",
            { { QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland") },
                { QStringLiteral("WAYLAND_DISPLAY"), firstStart } },
            QStringLiteral("Ambervale cannot show its windows on the platform \"wayland\"")
                + (wayland ? QString() : noWaylandPlugin) + QLatin1Char('.'),
            wayland ? desktop : install.arg(QStringLiteral("wayland")) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LaterStart start(h);
        start.withoutDisplay();
        for (const auto& [name, value] : c.environment)
            start.environment().insert(name, value);
        start.start(files);
        ASSERT_TRUE(start.ended()) << "the start ran on";
        EXPECT_EQ(start.exitCode(), 1) << start.error().toStdString();
        EXPECT_TRUE(start.error().contains(c.said + notOpened(files[0]) + notOpened(files[1]).mid(1) + c.advice))
            << start.error().toStdString();
        EXPECT_FALSE(start.error().contains(QStringLiteral("Reinstalling"))) << start.error().toStdString();
        EXPECT_EQ(entriesBelow(h.seams.folders->appDataRoot()).join('\n').toStdString(), before);
        EXPECT_FALSE(QFileInfo::exists(firstStart));
    }
}

// An X display that takes the connection and never answers (a stopped or
// hung X server, a dead forwarded display), and an authority file that is a
// pipe: the start says so within seconds, naming the cause found and the
// files it did not open, and ends with 1, leaving nothing behind.
TEST_F(OneProgramPerHomeTest, AStartOnADisplayThatNeverAnswersSaysSoWithinSeconds)
{
    QDir().mkpath(h.dataFolder());
    StartupHarness::write(QDir(h.dataFolder()).filePath(QStringLiteral("Registry.ini")), "[Kex]\nTHEME = classic\n");
    const std::string before = entriesBelow(h.seams.folders->appDataRoot()).join('\n').toStdString();
    // An X server's local address, which this test takes and never answers on.
    int number = 0;
    const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    const auto closed = qScopeGuard([silent] { ::close(silent); });
    for (number = 4000; number < 5000; ++number) {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(number);
        std::memcpy(address.sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
        const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (!QFileInfo::exists(QString::fromLatin1(name))
            && ::bind(silent, reinterpret_cast<const sockaddr*>(&address), size) == 0)
            break;
    }
    ASSERT_EQ(::listen(silent, 8), 0);
    const QString display = QStringLiteral(":%1").arg(number);
    const QString pipe = QDir(h.seams.folders->root()).filePath(QStringLiteral("authority"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QStringList files = { document(QStringLiteral("Lee.kx8")) };
    const QString opening = QStringLiteral("Ambervale cannot show its windows on the display \"%1\": ").arg(display);
    const struct
    {
        const char* what;
        QString authority; // empty: none
        QString said;
    } cases[] = {
        { "a display that never answers",
            QString(),
            opening + QStringLiteral("it took the connection but has not answered in 5 seconds.") + notOpened(files[0])
                + QStringLiteral("Check that the X server of the display \"%1\" is running and not stopped, then "
                                 "start Ambervale again.")
                      .arg(display) },
        { "an authority file that is a pipe",
            pipe,
            opening
                + QStringLiteral("its authority file \"%1\" is not a regular file, and reading it has not ended in 5 "
                                 "seconds.")
                      .arg(pipe)
                + notOpened(files[0])
                + QStringLiteral("Set XAUTHORITY to the X authority file, then start Ambervale again.") },
    };
    // The starts wait side by side.
    std::vector<std::unique_ptr<LaterStart>> starts;
    for (const auto& c : cases) {
        starts.push_back(std::make_unique<LaterStart>(h));
        LaterStart& start = *starts.back();
        start.withoutDisplay();
        start.environment().insert(QStringLiteral("DISPLAY"), display);
        if (!c.authority.isEmpty())
            start.environment().insert(QStringLiteral("XAUTHORITY"), c.authority);
        start.start(files);
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        LaterStart& start = *starts[i];
        ASSERT_TRUE(start.ended()) << "the start waits on";
        EXPECT_EQ(start.exitCode(), 1) << start.error().toStdString();
        EXPECT_TRUE(start.error().contains(cases[i].said)) << start.error().toStdString();
    }
    EXPECT_EQ(entriesBelow(h.seams.folders->appDataRoot()).join('\n').toStdString(), before);
}

// An X server without other clients resets when its last client leaves (or,
// as here, ends): the start's check of the display leaves it as it found
// it, and the program runs on it.
TEST_F(OneProgramPerHomeTest, AStartOnAnXServerWithoutOtherClientsRunsAndLeavesTheServerRunning)
{
    h.writeMasterFiles("[Kex]\nTHEME = classic\n");
    // An X server of the test's own, which ends when its last client leaves;
    // it says its display's number once it takes connections.
    const QString ready = QDir(h.seams.folders->root()).filePath(QStringLiteral("display"));
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("bash"),
        { QStringLiteral("-c"), QStringLiteral("exec Xvfb -displayfd 3 -terminate -nolisten tcp 3>\"$0\""), ready });
    ASSERT_TRUE(server.waitForStarted(ProcessBoundMs));
    const auto stopped = qScopeGuard([&server] {
        server.terminate();
        server.waitForFinished(ProcessBoundMs);
    });
    QString number;
    ASSERT_TRUE(waitFor(
        [&] {
            number = QFileInfo::exists(ready) ? QString::fromLatin1(StartupHarness::read(ready)) : QString();
            return number.endsWith(QLatin1Char('\n')) || server.state() == QProcess::NotRunning;
        },
        ProcessBoundMs))
        << "the X server did not start";
    ASSERT_TRUE(number.endsWith(QLatin1Char('\n')));

    LaterStart program(h);
    program.withoutDisplay();
    program.environment().insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number.trimmed());
    program.start({});
    // The program has its own connection once it holds the home and listens.
    ASSERT_TRUE(waitFor([&] { return listening() || !program.running(); }, ProcessBoundMs));
    EXPECT_TRUE(program.running()) << program.error().toStdString();
    EXPECT_EQ(server.state(), QProcess::Running) << "the X server ended";

    // A start's check on a display that answers looks for no platform
    // plugin: it holds the connection, and Qt's start tells the rest.
    const std::string name = ':' + number.trimmed().toStdString();
    const char* const argv[] = { "ambervale", "-platform", "xcb", "-display", name.c_str() };
    launch::Display display = launch::namedDisplay(int(std::size(argv)), argv);
    int looked = 0;
    launch::askDisplay(display, [&looked](const std::string&) { return ++looked, true; });
    EXPECT_EQ(display.state, launch::Display::Found);
    EXPECT_TRUE(display.connection);
    EXPECT_EQ(looked, 0);
}

// A later start that cannot reach what holds the home says so at once: what
// holds it and what to do; the file is not opened and the start ends with 1.
TEST_F(OneProgramPerHomeTest, ALaterStartThatCannotReachTheHolderSaysWhatHoldsTheHome)
{
    prepare();
    // Another program holds the home and listens to nothing.
    const int folder = holdTheHomeWithoutListening();
    const auto released = qScopeGuard([folder] { ::close(folder); });
    // Named by its file's name, not the system's shortened process name.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section('/', -1);

    LaterStart second(h);
    second.start({ couple });
    ASSERT_TRUE(second.ended()) << "the second start ran on";
    EXPECT_EQ(second.exitCode(), 1);
    const QString expected = QStringLiteral("This home's Ambervale data folder \"%1\" is held by the program \"%2\" "
                                            "(process %3) of the user \"%4\", which does not answer other starts of "
                                            "Ambervale.\n\nQuit that program, then start Ambervale again.")
                                 .arg(QDir::toNativeSeparators(h.dataFolder()), program)
                                 .arg(::getpid())
                                 .arg(ProgramInstance::userName(::geteuid()));
    EXPECT_TRUE(second.error().contains(expected)) << second.error().toStdString();
    EXPECT_FALSE(second.error().contains(QStringLiteral("Opening client file")));
}

// A running program that is busy has the request once it was sent: the later
// start says the file will open once the program is free, and ends when the
// program has taken it.
TEST_F(OneProgramPerHomeTest, ALaterStartToABusyProgramSaysTheFileWillOpenOnceItIsFree)
{
    prepare();
    startUp();
    LaterStart second(h);
    second.start({ couple });
    // Busy: this program runs no event loop until the later start has spoken.
    EXPECT_TRUE(second.saidWhileBusy(QStringLiteral(
        "Ambervale is already running for this user, but it is busy. It has the request: \"Couple.kx8\" will open "
        "as soon as it is free.\n\nThere is no need to start Ambervale again.")))
        << second.error().toStdString();
    ASSERT_TRUE(second.ended()) << "the second start ran on";
    EXPECT_EQ(second.exitCode(), 0) << second.error().toStdString();
    EXPECT_TRUE(opened(couple));
}

// Twenty later starts to a stopped program (a hung one is the same): each
// says on its own that the program is busy, and none is held without a word
// however many came before it; once the program runs again, it takes each
// file once.
TEST_F(OneProgramPerHomeTest, LaterStartsToAStoppedProgramEachSayItIsBusyAndEachFileOpensOnceItRuns)
{
    prepare();
    LaterStart program(h);
    startTheProgramInstead(program);
    ASSERT_EQ(::kill(program.pid(), SIGSTOP), 0);
    auto resumed = qScopeGuard([&] { ::kill(program.pid(), SIGCONT); });
    std::vector<std::unique_ptr<LaterStart>> starts;
    QStringList files;
    for (int i = 0; i < 20; ++i) {
        files << document(QStringLiteral("Client %1.kx8").arg(i));
        starts.push_back(std::make_unique<LaterStart>(h));
        starts.back()->start({ files.back() });
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(starts[i]->said(Busy)) << i << ": " << starts[i]->error().toStdString();
    resumed.dismiss();
    ::kill(program.pid(), SIGCONT);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(starts[i]->ended()) << i << " ran on";
        EXPECT_EQ(starts[i]->exitCode(), 0) << starts[i]->error().toStdString();
    }
    for (const QString& file : files)
        EXPECT_TRUE(waitFor([&] { return program.error().count(waitingToOpen(file)) == 1; }, ProcessBoundMs))
            << program.error().toStdString();
}

// A home on a file system that takes no socket file (an SMB or FUSE home):
// the program listens where later starts find it all the same.
TEST_F(OneProgramPerHomeTest, ALaterStartHandsItsFileOverWhereTheDataFolderTakesNoSocketFile)
{
    prepare();
    LaterStart program(h);
    program.refuse(QStringLiteral("socket-files"));
    startTheProgramInstead(program);
    LaterStart second(h);
    second.start({ couple });
    ASSERT_TRUE(second.ended()) << "the second start ran on";
    EXPECT_EQ(second.exitCode(), 0) << second.error().toStdString();
    EXPECT_TRUE(program.said(waitingToOpen(couple))) << program.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(h.dataFolder()).filePath(launch::SocketName)));
}

// The connection the launcher hands the program is taken only from the
// launcher itself: one named in the environment it inherits, in the form
// earlier launchers wrote or in its own, is not, however it answers.
TEST_F(OneProgramPerHomeTest, AHandedOverConnectionInheritedFromTheEnvironmentIsIgnored)
{
    prepare();
    const int folder = holdTheHomeWithoutListening();
    const auto released = qScopeGuard([folder] { ::close(folder); });
    const struct
    {
        const char* what;
        QString shell;
    } cases[] = {
        { "the earlier form", QStringLiteral("AMBERVALE_HANDED_OVER='3 1' exec \"$0\" \"$@\"") },
        { "this launcher's form, naming it", QStringLiteral("AMBERVALE_HANDED_OVER=\"$$ held 3\" exec \"$0\" \"$@\"") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A socket to a program of this user that says it took the request.
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        const auto closed = qScopeGuard([&] {
            ::close(pair[0]);
            ::close(pair[1]);
        });
        ASSERT_EQ(::send(pair[0], &launch::TakenByte, 1, MSG_NOSIGNAL), 1);
        LaterStart second(h);
        const int inherited = pair[1];
        second.process().setChildProcessModifier([inherited] { ::dup2(inherited, 3); });
        second.start({ couple }, c.shell);
        ASSERT_TRUE(second.ended()) << "the second start ran on";
        // Not ended with 0 having done nothing: it met the holder of the home.
        EXPECT_EQ(second.exitCode(), 1) << second.error().toStdString();
        EXPECT_TRUE(second.error().contains(QStringLiteral("which does not answer other starts")))
            << second.error().toStdString();
    }
}

// Without /proc, the launcher started by its name alone starts the program
// beside itself, or none: never one of that name in the working folder.
TEST_F(OneProgramPerHomeTest, WithoutProcTheLauncherStartsNothingFromTheWorkingFolder)
{
    prepare();
    const int folder = holdTheHomeWithoutListening();
    const auto released = qScopeGuard([folder] { ::close(folder); });
    QTemporaryDir working;
    const QString planted = QDir(working.path()).filePath(QStringLiteral("ambervale-program"));
    const QString ran = QDir(working.path()).filePath(QStringLiteral("planted program ran"));
    StartupHarness::write(planted, "#!/bin/sh\ntouch \"$(dirname \"$0\")/planted program ran\"\n");
    ASSERT_TRUE(QFile::setPermissions(planted, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const struct
    {
        const char* refused;
        QString said;
        int exitCode;
    } cases[] = {
        // The system still tells which file it started: the program beside the launcher runs.
        { "proc", QStringLiteral("which does not answer other starts"), 1 },
        { "proc execfn", QStringLiteral("Ambervale cannot tell which folder it was started from"), 127 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        LaterStart second(h);
        second.refuse(QString::fromLatin1(c.refused));
        second.process().setWorkingDirectory(working.path());
        second.start({ couple }, QStringLiteral("exec -a ambervale \"$0\" \"$@\""));
        ASSERT_TRUE(second.ended()) << "the second start ran on";
        EXPECT_EQ(second.exitCode(), c.exitCode) << second.error().toStdString();
        EXPECT_TRUE(second.error().contains(c.said)) << second.error().toStdString();
        EXPECT_FALSE(QFileInfo::exists(ran)) << "the program in the working folder ran";
    }
}

// Client files opened together from the file manager onto a plan with
// unsaved changes: the desktop entry hands them all to one start; started
// one file to a start, all at once, they arrive while the question about
// the first is on screen, or before it. Either way one question names the
// three, and Cancel keeps the plan and opens none of them.
TEST_F(OneProgramPerHomeTest, FilesOpenedTogetherOntoAChangedPlanAreAskedAboutOnceAndCancelOpensNone)
{
    QDir().mkpath(h.seams.folders->documents());
    QStringList files;
    for (const char* name : { "Lee.kx8", "Ross.kx8", "Kim.kx8" }) {
        files << document(QString::fromLatin1(name));
        testing_support::writeClientFile(files.back(), plan_window::couple());
    }
    prepare();
    startUp();
    ASSERT_TRUE(h.application->OpenDocument(couple));
    typeInto("txtJobIncome", QStringLiteral("55555"));
    ASSERT_TRUE(window->ContentsChanged());
    auto questions = std::make_shared<testing_support::RealQuestions>();
    platform::setPresenter(questions);
    const auto restored = qScopeGuard([this] { platform::setPresenter(h.seams.presenter); });

    // The starts the desktop makes from the entry's command for the files
    // selected: one for them all (%F), or one for each (%f).
    QFile entry(QStringLiteral(AMB_SOURCE_DIR "/resources/desktop/ambervale.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QStringList command;
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("Exec="))
            command = QString::fromUtf8(line.mid(5)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(command.size(), 2) << command.join(' ').toStdString();
    std::vector<QStringList> fromEntry;
    if (command[1] == QLatin1String("%F"))
        fromEntry.push_back(files);
    else
        for (const QString& file : files)
            fromEntry.push_back({ file });
    EXPECT_EQ(fromEntry.size(), 1u) << "the desktop entry makes a start for each file";

    const struct
    {
        const char* what;
        std::vector<QStringList> starts;
    } cases[] = {
        { "as the desktop entry starts it", fromEntry },
        { "a start for each file", { { files[0] }, { files[1] }, { files[2] } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<LaterStart>> starts;
        const auto allEnded
            = [&] { return std::none_of(starts.begin(), starts.end(), [](const auto& s) { return s->running(); }); };
        QStringList named;
        testing_support::PromptUser user([&](QMessageBox& box) {
            // Every start ends once the program has its request.
            EXPECT_TRUE(waitFor(allEnded, ProcessBoundMs));
            testing_support::settle();
            named = box.informativeText().split(QLatin1Char('\n'));
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Escape);
        });
        for (const QStringList& handed : c.starts) {
            starts.push_back(std::make_unique<LaterStart>(h));
            starts.back()->start(handed);
        }
        ASSERT_TRUE(waitFor(
            [&] { return !user.seen.isEmpty() && allEnded() && !QApplication::activeModalWidget(); }, ProcessBoundMs));
        testing_support::settle();
        EXPECT_EQ(user.seen.join('\n').toStdString(), SaveFirst.toStdString());
        // Named in the order they came, which the starts do not fix.
        ASSERT_EQ(named.size(), 5) << named.join('\n').toStdString();
        EXPECT_EQ(named.mid(0, 2).join('\n').toStdString(), "Current plan: Couple.kx8\nFiles to open:");
        QStringList names = named.mid(2);
        names.sort();
        EXPECT_EQ(names.join('\n').toStdString(), "Kim.kx8\nLee.kx8\nRoss.kx8");
        for (const auto& s : starts)
            EXPECT_EQ(s->exitCode(), 0) << s->error().toStdString();
        EXPECT_EQ(qv::ClientFile, couple);
        EXPECT_TRUE(window->ContentsChanged());
    }
}

// A figure typed into a field of the main window and not left (no Tab) is
// part of the plan that a file handed over by a later start replaces. The
// question to save comes for it, naming the plan: with 61005 typed onto an
// unchanged plan, and with 65050 typed after 64040 was stored; Yes writes
// the figure typed, and the file handed over opens. A figure the field
// hands back (a retirement age of 50 for a client of 55) gets the field's
// box, and the file handed over does not open yet: it waits until the user
// leaves the field, and then comes the question, whose Yes writes what the
// field then holds.
TEST_F(OneProgramPerHomeTest, AFileHandedOverTakesTheFigureBeingTypedAndWaitsForOneHandedBack)
{
    // Ada is 55 on the test's day, and retires at 65 on $50,000 of job income.
    testing_support::ClientFilePlan plan = plan_window::couple();
    plan.client.push_back({ "BirthYear", Variant(std::int64_t(1970)) });
    plan.client.push_back({ "RetAge", Variant(std::int64_t(65)) });
    plan.client.push_back({ "JobIncome", Variant(std::int64_t(50000)) });
    QDir().mkpath(h.seams.folders->documents());
    const QString kim = document(QStringLiteral("Kim.kx8"));
    testing_support::writeClientFile(kim, plan_window::couple());
    QStringList lee;
    for (int n = 1; n <= 3; ++n) {
        lee << document(QStringLiteral("Lee%1.kx8").arg(n));
        testing_support::writeClientFile(lee.back(), plan);
    }
    prepare();
    startUp();
    const auto onDisk = [](const QString& file, const char* column) {
        sqlite3* db = nullptr;
        double value = -1;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            value = Storm::queryScalar(
                db, QStringLiteral("SELECT %1 FROM Client ORDER BY ID LIMIT 1").arg(QLatin1String(column)))
                        .toDouble();
        sqlite3_close(db);
        return value;
    };
    // Typed as the user types, without leaving the field.
    const auto typeWithoutLeaving = [this](const char* field, const QString& text) {
        auto* target = window->control<::EntryField>(QLatin1String(field));
        QApplication::setActiveWindow(window);
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, text);
        ASSERT_EQ(target->text(), text);
    };
    const auto handOver = [this](const QString& file) {
        LaterStart later(h);
        later.start({ file });
        ASSERT_TRUE(later.ended()) << "the later start ran on";
        EXPECT_EQ(later.exitCode(), 0) << later.error().toStdString();
    };

    const struct
    {
        const char* what;
        const char* stored; // left with Tab first
        const char* typed;
    } cases[] = {
        { "61005 typed onto an unchanged plan", nullptr, "61005" },
        { "64040 stored, then 65050 typed", "64040", "65050" },
    };
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(cases[n].what);
        ASSERT_TRUE(h.application->OpenDocument(lee[n]));
        if (cases[n].stored)
            typeInto("txtJobIncome", QLatin1String(cases[n].stored));
        typeWithoutLeaving("txtJobIncome", QLatin1String(cases[n].typed));
        h.seams.presenter->shown.clear();
        h.seams.presenter->setNextAnswer(Answer::Yes);
        handOver(kim);
        ASSERT_TRUE(opened(kim)) << qv::ClientFile.toStdString();
        std::vector<std::string> asked;
        for (const auto& shown : h.seams.presenter->shown)
            if (shown.title == QLatin1String("Unsaved Changes"))
                asked.push_back((shown.text + QLatin1Char('\n') + shown.explanation).toStdString());
        EXPECT_EQ(asked,
            std::vector<std::string> { (SaveFirst
                + QStringLiteral("\nCurrent plan: %1\nFile to open: Kim.kx8").arg(QFileInfo(lee[n]).fileName()))
                                           .toStdString() });
        EXPECT_EQ(onDisk(lee[n], "JobIncome"), QString::fromLatin1(cases[n].typed).toDouble());
    }

    SCOPED_TRACE("a retirement age of 50 typed for a client of 55");
    ASSERT_TRUE(h.application->OpenDocument(lee[2]));
    typeWithoutLeaving("txtRetAge", QStringLiteral("50"));
    h.seams.presenter->shown.clear();
    handOver(kim);
    ASSERT_TRUE(waitFor([&] { return !shownTitled(QStringLiteral("Retirement Age")).isEmpty(); }));
    testing_support::settle();
    EXPECT_EQ(shownTitled(QStringLiteral("Retirement Age")),
        QStringList { QStringLiteral("Age cannot be greater than Retirement Age.") });
    EXPECT_TRUE(shownTitled(QStringLiteral("Unsaved Changes")).isEmpty());
    EXPECT_EQ(qv::ClientFile, lee[2]);
    EXPECT_EQ(onDisk(lee[2], "RetAge"), 65);
    EXPECT_EQ(onDisk(lee[2], "JobIncome"), 50000);

    // Left with Tab as it stands (the client's age, so retired).
    auto* retAge = window->control<::EntryField>(QStringLiteral("txtRetAge"));
    ASSERT_TRUE(retAge->isFocusedField());
    h.seams.presenter->setNextAnswer(Answer::Yes);
    QTest::keyClick(retAge, Qt::Key_Tab);
    ASSERT_TRUE(opened(kim)) << qv::ClientFile.toStdString();
    EXPECT_EQ(shownTitled(QStringLiteral("Unsaved Changes")), QStringList { SaveFirst });
    EXPECT_EQ(onDisk(lee[2], "RetAge"), 55);
    EXPECT_EQ(onDisk(lee[2], "JobIncome"), 0);
}

namespace {

// Ada is 55 on the test's day and retires at 65; Bo is 60 and retires at 66.
testing_support::ClientFilePlan adaAt55()
{
    testing_support::ClientFilePlan plan = plan_window::couple();
    plan.client.push_back({ "BirthYear", Variant(std::int64_t(1970)) });
    plan.client.push_back({ "RetAge", Variant(std::int64_t(65)) });
    plan.client.push_back({ "JobIncome", Variant(std::int64_t(50000)) });
    return plan;
}

// A figure of a client file on disk: of the plan (person -1), or of the
// client's (0) or the spouse's (1) row of the table.
double onDiskOf(const QString& file, const char* table, const char* column, int person)
{
    QString sql;
    if (person < 0)
        sql = QStringLiteral("SELECT %1 FROM %2 LIMIT 1");
    else if (qstrcmp(table, "Client") == 0)
        sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY ID LIMIT 1 OFFSET %3");
    else
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE ClientID = %3"); // the person, 0 or 1
    sql = sql.arg(QLatin1String(column), QLatin1String(table));
    if (person >= 0)
        sql = sql.arg(person);
    sqlite3* db = nullptr;
    double value = -1;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        value = Storm::queryScalar(db, sql).toDouble();
    sqlite3_close(db);
    return value;
}

const QString SaveBeforeClosing = QStringLiteral("Would you like to save the data you changed in the open file?");
const QString MaxAge = QStringLiteral("Sorry the max age is capped at the age of the oldest living person");
const QString AgeAnswer = QStringLiteral("Age cannot be greater than Retirement Age.");

// The program started on the home, Ada's plan as written beside it, and Kim's
// file for later starts to hand over.
class FiguresAroundAHandOverTest : public OneProgramPerHomeTest
{
protected:
    void SetUp() override
    {
        QDir().mkpath(h.seams.folders->documents());
        pristine = document(QStringLiteral("Ada.kx8"));
        kim = document(QStringLiteral("Kim.kx8"));
        testing_support::writeClientFile(pristine, adaAt55());
        testing_support::writeClientFile(kim, plan_window::couple());
        prepare();
        startUp();
    }
    // A copy of Ada's plan as written, opened afresh (its changes dropped).
    void openCopy(const QString& plan)
    {
        ASSERT_TRUE(QFile::copy(pristine, plan));
        ASSERT_TRUE(h.application->OpenDocument(plan, false));
        ASSERT_EQ(qv::ClientFile, plan);
    }

    QString pristine;
    QString kim;
};

} // namespace

// Every field of the main window whose handler checks its figure, marked by
// what it does with a figure beyond its limits, the client's and the
// spouse's, × the ways into a command that come from outside the field:
// Ctrl+S, Ctrl+E, the close box, a file handed over by a later start and the
// quit timer. Taken with a notice, the figure is corrected once the notice
// is answered, and the command runs on it: the save writes it, the export
// is written, the close and the quit ask to save it and Yes writes it (the
// program then ends, and starts again for the next case), the file handed
// over brings the question naming both files and Yes writes it. Handed
// back, nothing saves, opens or quits; once the field is left only the file
// handed over goes on (its question comes then, and Yes writes the figure
// as left), the other commands having been answered by the field.
TEST_F(FiguresAroundAHandOverTest, EveryCheckedFieldByItsOutcomeTimesEveryWayIntoACommand)
{
    // The export among the application's commands, as the program has it.
    AppCommands::Windows windows;
    windows.standardGrid = &AppCommands::mainWindowStandardGrid;
    AppCommands commands(windows);
    commands._ApplicationAddMenuHandlers(menu::applicationMenuRouter());
    const auto commandsGone = qScopeGuard([] { menu::applicationMenuRouter().clearApplication(); });
    const QDir backups(QDir(qv::GetAppDataLocalFolder()).absoluteFilePath(QStringLiteral("Backups")));
    const struct
    {
        const char* field;
        int page; // of the input tabs: the client's, the spouse's, the other assumptions
        const char* typed;
        bool handedBack;
        const QString& notice;
        const char* table;
        const char* column;
        int person;
        double stands; // the figure once the notice is answered, or once the field is left
    } fields[] = {
        { "txtRetAge", 0, "50", true, AgeAnswer, "Client", "RetAge", 0, 55 },
        { "txtSocSecStopAge", 0, "130", false, MaxAge, "SocSec", "StopAge", 0, 117 },
        { "txtPensionStopAge", 0, "130", false, MaxAge, "Pension", "StopAge", 0, 117 },
        { "txtRetAge1", 1, "50", false, AgeAnswer, "Client", "RetAge", 1, 60 },
        { "txtSocSecStopAge1", 1, "130", false, MaxAge, "SocSec", "StopAge", 1, 117 },
        { "txtPensionStopAge1", 1, "130", false, MaxAge, "Pension", "StopAge", 1, 117 },
        { "txtEndIllustrationAge", 2, "130", false, MaxAge, "Plan", "EndIllustrationAge", -1, 117 },
    };
    enum class Way
    {
        Save,
        Export,
        CloseBox,
        HandOver,
        QuitTimer,
    };
    const std::pair<Way, const char*> ways[] = { { Way::Save, "Ctrl+S" },
        { Way::Export, "Ctrl+E" },
        { Way::CloseBox, "the close box" },
        { Way::HandOver, "a file handed over by a later start" },
        { Way::QuitTimer, "the quit timer" } };
    const auto restore = qScopeGuard([this] { platform::setPresenter(h.seams.presenter); });
    int n = 0;
    for (const auto& f : fields) {
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(std::string(f.field) + " <- " + f.typed + ", " + wayName);
            // A copy of the plan as written, opened afresh.
            const QString plan = document(QStringLiteral("Plan%1.kx8").arg(++n));
            ASSERT_NO_FATAL_FAILURE(openCopy(plan));
            const double before = onDiskOf(plan, f.table, f.column, f.person);
            const QStringList backupsBefore = backups.entryList(QDir::Files);
            const QString exported = document(QStringLiteral("Plan%1.xls").arg(n));
            auto presenter = std::make_shared<testing_support::ScriptedPresenter>();
            platform::setPresenter(presenter);
            const auto asked = [&presenter](const QString& text) {
                QStringList explanations;
                for (const auto& shown : presenter->shown)
                    if (shown.kind == QLatin1String("ask") && shown.text == text)
                        explanations << shown.explanation;
                return explanations;
            };

            // Typed as the user types, without leaving the field.
            window->tTabStrip()->setValue(f.page);
            auto* field = window->control<::EntryField>(QLatin1String(f.field));
            QApplication::setActiveWindow(window);
            field->setFocus();
            ASSERT_TRUE(field->isFocusedField());
            field->selectAll();
            QTest::keyClicks(field, QLatin1String(f.typed));

            const bool runs = !f.handedBack;
            switch (way) {
            case Way::Save:
                QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
                break;
            case Way::Export:
                if (runs)
                    presenter->setNextPath(exported);
                QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
                break;
            case Way::CloseBox:
                if (runs)
                    presenter->setNextAnswer(Answer::Yes);
                window->windowHandle()->close();
                break;
            case Way::HandOver: {
                if (runs)
                    presenter->setNextAnswer(Answer::Yes);
                LaterStart later(h);
                later.start({ kim });
                ASSERT_TRUE(later.ended()) << "the later start ran on";
                EXPECT_EQ(later.exitCode(), 0) << later.error().toStdString();
                ASSERT_TRUE(waitFor([&] { return !presenter->shown.empty(); }));
                break;
            }
            case Way::QuitTimer:
                if (runs)
                    presenter->setNextAnswer(Answer::Yes);
                h.application->quitTimer()->start();
                ASSERT_TRUE(waitFor([this] { return !h.application->quitTimer()->isActive(); }));
                break;
            }
            testing_support::settle();
            if (way == Way::HandOver && runs) {
                ASSERT_TRUE(opened(kim)) << qv::ClientFile.toStdString();
            }

            // The field's answer first, whatever came after it.
            ASSERT_FALSE(presenter->shown.empty());
            EXPECT_TRUE(presenter->shown.front().text.startsWith(f.notice))
                << presenter->shown.front().text.toStdString();
            const bool ends = runs && (way == Way::CloseBox || way == Way::QuitTimer);
            if (ends) {
                ASSERT_TRUE(waitFor([this] { return !h.loopExits.empty(); }));
            }
            EXPECT_EQ(!window->isVisible(), ends);
            EXPECT_EQ(h.loopExits, ends ? std::vector<int> { 0 } : std::vector<int> {});
            const bool saved = runs && way != Way::Export;
            EXPECT_EQ(onDiskOf(plan, f.table, f.column, f.person), saved ? f.stands : before);
            EXPECT_EQ(backups.entryList(QDir::Files) != backupsBefore, saved);
            EXPECT_EQ(QFileInfo::exists(exported), runs && way == Way::Export);
            EXPECT_EQ(asked(SaveBeforeClosing).size(), runs && (way == Way::CloseBox || way == Way::QuitTimer) ? 1 : 0);
            EXPECT_EQ(asked(SaveFirst),
                runs && way == Way::HandOver ? QStringList { QStringLiteral("Current plan: %1\nFile to open: Kim.kx8")
                                                                 .arg(QFileInfo(plan).fileName()) }
                                             : QStringList());
            if (runs) {
                if (way != Way::HandOver) {
                    EXPECT_EQ(field->text(), QString::number(f.stands));
                }
                if (ends) {
                    platform::setPresenter(h.seams.presenter);
                    startAgain();
                }
                continue;
            }

            // Handed back: the field holds it until the user leaves it.
            EXPECT_EQ(qv::ClientFile, plan);
            EXPECT_EQ(presenter->shown.size(), 1u);
            ASSERT_TRUE(field->holdsFigure());
            EXPECT_EQ(QApplication::focusWidget(), field);
            presenter->shown.clear();
            if (way == Way::HandOver)
                presenter->setNextAnswer(Answer::Yes);
            QTest::keyClick(field, Qt::Key_Tab);
            testing_support::settle();
            if (way == Way::HandOver) {
                ASSERT_TRUE(opened(kim)) << qv::ClientFile.toStdString();
                EXPECT_EQ(asked(SaveFirst),
                    QStringList {
                        QStringLiteral("Current plan: %1\nFile to open: Kim.kx8").arg(QFileInfo(plan).fileName()) });
                EXPECT_EQ(onDiskOf(plan, f.table, f.column, f.person), f.stands);
            } else {
                EXPECT_TRUE(presenter->shown.empty()) << presenter->shown.front().text.toStdString();
                EXPECT_EQ(qv::ClientFile, plan);
                EXPECT_EQ(onDiskOf(plan, f.table, f.column, f.person), before);
                EXPECT_FALSE(QFileInfo::exists(exported));
                EXPECT_TRUE(window->isVisible());
                EXPECT_TRUE(h.loopExits.empty());
            }
        }
    }
}

// No file handed over by a later start is dropped, whatever the main window
// is doing when it comes; it opens once the way is clear, through the save
// question where the plan has changes, and Yes writes the plan as the user
// left it. The boxes are the program's real ones, answered by the user:
// - a figure being typed (61005, no Tab): the question at once;
// - a notice up (a stop age of 125 left with Tab): nothing while the notice
//   is up; after its OK the question, and Yes writes 117;
// - a figure handed back, its box up (a retirement age of 50 for a client of
//   55, and Ctrl+S): the box's OK opens nothing yet, nor asks, nor brings
//   the box again; the question comes once the field is left (Tab), and Yes
//   writes 55;
// - a figure handed back and held (its box answered before): the file
//   brings the field's box again, once, and the keyboard goes back to the
//   field, its text selected; then as above;
// - the same with two later starts at once (Kim's and Bo's files): the box
//   once for both, and once the field is left one question names both;
// - a box of a command up (Close Client's question): once it is answered
//   (No: the plan closes), the file opens without a question.
TEST_F(FiguresAroundAHandOverTest, AFileHandedOverInAnyStateOfTheWindowWaitsAndThenOpens)
{
    enum class Arrives
    {
        AtOnce, // while the field is typed
        DuringBox, // while the box named `box` is up
        AfterBox, // once that box is answered
    };
    const struct
    {
        const char* what;
        const char* field;
        const char* typed;
        std::function<void(::EntryField&)> start; // what the user does next
        Arrives arrives;
        QString box; // the box the file arrives around
        bool leaveAfter; // the user leaves the field with Tab afterwards
        const char* table;
        const char* column;
        double written; // by the question's Yes; -1: no question
        int boxComes = 1; // how often the box comes
        int starts = 1; // later starts at once, handing over Kim's file, then Bo's
    } states[] = {
        { "a figure being typed",
            "txtJobIncome",
            "61005",
            {},
            Arrives::AtOnce,
            {},
            false,
            "Client",
            "JobIncome",
            61005 },
        { "a notice up",
            "txtSocSecStopAge",
            "125",
            [](::EntryField& f) { QTest::keyClick(&f, Qt::Key_Tab); },
            Arrives::DuringBox,
            MaxAge,
            false,
            "SocSec",
            "StopAge",
            117 },
        { "a figure handed back, its box up",
            "txtRetAge",
            "50",
            [](::EntryField& f) { QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier); },
            Arrives::DuringBox,
            AgeAnswer,
            true,
            "Client",
            "RetAge",
            55 },
        { "a figure handed back and held",
            "txtRetAge",
            "50",
            [](::EntryField& f) { QTest::keyClick(&f, Qt::Key_Tab); },
            Arrives::AfterBox,
            AgeAnswer,
            true,
            "Client",
            "RetAge",
            55,
            2 },
        { "a figure handed back and held, two later starts at once",
            "txtRetAge",
            "50",
            [](::EntryField& f) { QTest::keyClick(&f, Qt::Key_Tab); },
            Arrives::AfterBox,
            AgeAnswer,
            true,
            "Client",
            "RetAge",
            55,
            2,
            2 },
        { "a box of a command up",
            "txtJobIncome",
            "61005",
            [](::EntryField& f) { QTest::keyClick(&f, Qt::Key_W, Qt::ControlModifier); },
            Arrives::DuringBox,
            SaveBeforeClosing,
            false,
            "Client",
            "JobIncome",
            -1 },
    };
    auto dialogs = std::make_shared<testing_support::RealQuestions>();
    dialogs->realMessages = true;
    platform::setPresenter(dialogs);
    const auto restore = qScopeGuard([this] { platform::setPresenter(h.seams.presenter); });
    // A copy of Kim's (writing one would close the plan open in the program).
    const QString bo = document(QStringLiteral("Bo.kx8"));
    ASSERT_TRUE(QFile::copy(kim, bo));
    std::vector<std::unique_ptr<LaterStart>> starts;
    const auto allEnded
        = [&] { return std::none_of(starts.begin(), starts.end(), [](const auto& s) { return s->running(); }); };
    const auto handOver = [&](int count) {
        starts.clear();
        for (const QString& file : QStringList { kim, bo }.mid(0, count)) {
            starts.push_back(std::make_unique<LaterStart>(h));
            starts.back()->start({ file });
        }
        ASSERT_TRUE(waitFor(allEnded, ProcessBoundMs)) << "a later start ran on";
        for (const auto& later : starts)
            EXPECT_EQ(later->exitCode(), 0) << later->error().toStdString();
        testing_support::settle();
    };
    int n = 0;
    for (const auto& state : states) {
        SCOPED_TRACE(state.what);
        QStringList handed { QStringLiteral("Kim.kx8"), QStringLiteral("Bo.kx8") };
        handed = handed.mid(0, state.starts);
        const QString plan = document(QStringLiteral("Arrives%1.kx8").arg(++n));
        ASSERT_NO_FATAL_FAILURE(openCopy(plan));
        const double before = onDiskOf(plan, state.table, state.column, 0);

        // The user reads each box as it comes, and answers it.
        QStringList seen;
        QString openDuringBox;
        QStringList asked; // what the save question named
        testing_support::ModalUser<QWidget> user([&](QWidget& box) {
            // Read once every start has handed its file over.
            EXPECT_TRUE(waitFor(allEnded, ProcessBoundMs));
            testing_support::settle();
            auto* message = qobject_cast<QMessageBox*>(&box);
            QStringList texts;
            for (const QLabel* label : box.findChildren<QLabel*>())
                texts << label->text();
            seen << (message ? message->text() : texts.join(QLatin1Char('\n')));
            if (message && message->text() == SaveFirst) {
                asked << message->informativeText();
                message->button(QMessageBox::Yes)->click();
                return;
            }
            if (state.arrives == Arrives::DuringBox && seen.back().contains(state.box)) {
                handOver(state.starts);
                openDuringBox = qv::ClientFile;
                seen << QStringLiteral("(handed over)");
            }
            // The program's own message box takes Escape as its OK.
            if (QAbstractButton* no = message ? message->button(QMessageBox::No) : nullptr)
                no->click();
            else if (QAbstractButton* ok = message ? message->button(QMessageBox::Ok) : nullptr)
                ok->click();
            else
                QTest::keyClick(&box, Qt::Key_Escape);
        });

        auto* field = window->control<::EntryField>(QLatin1String(state.field));
        window->tTabStrip()->setValue(0);
        QApplication::setActiveWindow(window);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(state.typed));
        if (state.start)
            state.start(*field);
        ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
        // The main window has the keyboard again, as the window manager gives
        // it back once a box has gone (the test platform leaves no window active).
        QApplication::setActiveWindow(window);
        testing_support::settle();
        if (state.arrives != Arrives::DuringBox)
            handOver(state.starts);
        if (state.arrives == Arrives::DuringBox) {
            EXPECT_TRUE(seen.contains(QStringLiteral("(handed over)"))) << seen.join('|').toStdString();
            EXPECT_EQ(openDuringBox, plan);
        }
        if (state.leaveAfter) {
            // Nothing opens or asks while the field holds the figure handed back.
            testing_support::settle();
            EXPECT_EQ(qv::ClientFile, plan);
            EXPECT_FALSE(seen.contains(SaveFirst)) << seen.join('|').toStdString();
            ASSERT_TRUE(field->holdsFigure());
            // The keyboard is in the field, its text selected, whatever the
            // box last answered.
            EXPECT_EQ(window->focusWidget(), field);
            EXPECT_FALSE(field->text().isEmpty());
            EXPECT_EQ(field->selectedText(), field->text());
            QApplication::setActiveWindow(window);
            QTest::keyClick(field, Qt::Key_Tab);
        }
        // The files open in the order the question names them, which the
        // starts do not fix.
        const auto question = [&](const QStringList& names) {
            return QStringLiteral("Current plan: ") + QFileInfo(plan).fileName()
                + (names.size() == 1 ? QStringLiteral("\nFile to open: ") + names.front()
                                     : QStringLiteral("\nFiles to open:\n") + names.join(QLatin1Char('\n')));
        };
        ASSERT_TRUE(waitFor([&] {
            return (!asked.isEmpty() || state.written < 0) && !QApplication::activeModalWidget();
        })) << seen.join('|').toStdString()
            << " / " << qv::ClientFile.toStdString();
        const QString last = asked.isEmpty()
            ? handed.back()
            : asked.front().section(QLatin1Char('\n'), -1).remove(QStringLiteral("File to open: "));
        ASSERT_TRUE(opened(document(last))) << qv::ClientFile.toStdString() << " " << seen.join('|').toStdString();
        ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
        if (state.written < 0) {
            EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
            EXPECT_EQ(onDiskOf(plan, state.table, state.column, 0), before);
        } else {
            QStringList reversed(handed.crbegin(), handed.crend());
            EXPECT_TRUE(asked == QStringList { question(handed) } || asked == QStringList { question(reversed) })
                << asked.join('|').toStdString();
            EXPECT_EQ(onDiskOf(plan, state.table, state.column, 0), state.written);
        }
        // The box the file arrived around came before the question, as often as it should.
        if (!state.box.isEmpty()) {
            ASSERT_FALSE(seen.isEmpty());
            EXPECT_TRUE(seen.front().contains(state.box)) << seen.join('|').toStdString();
            EXPECT_EQ(std::count_if(
                          seen.cbegin(), seen.cend(), [&](const QString& text) { return text.contains(state.box); }),
                state.boxComes)
                << seen.join('|').toStdString();
        }
    }
}

// A local file URL, as a desktop's %u or a script passes one, names its file.
TEST_F(OneProgramPerHomeTest, AFileUrlOpensItsFile)
{
    const QString kim = document(QStringLiteral("Kim & Lee 100%.kx8"));
    QDir().mkpath(h.seams.folders->documents());
    testing_support::writeClientFile(kim, plan_window::couple());
    prepare();
    startUp();
    LaterStart second(h);
    second.start({ QUrl::fromLocalFile(kim).toString(QUrl::FullyEncoded) });
    ASSERT_TRUE(second.ended()) << "the second start ran on";
    EXPECT_EQ(second.exitCode(), 0) << second.error().toStdString();
    EXPECT_TRUE(opened(kim)) << qv::ClientFile.toStdString();
}

// What the running program tells of a file handed over is what File > Open
// tells of it: a file that is not there, and a value out of range once,
// though the client window's Continue projects the plan again.
TEST_F(OneProgramPerHomeTest, TheProgramTellsAMissingFileAndAValueOutOfRangeOnce)
{
    testing_support::ClientFilePlan plan = plan_window::couple();
    // Named, so that the client window's Continue goes on to project the plan.
    plan.client.push_back({ "FirstName", plan_window::text("Ada") });
    plan.client.push_back({ "LastName", plan_window::text("Lind") });
    plan.client.push_back({ "ClientFullName", plan_window::text("Ada and Bo Lind") });
    plan.client.push_back({ "TaxFree_BalanceStart", Variant(1.0e24) });
    const QString field = document(QStringLiteral("Field.kx8"));
    QDir().mkpath(h.seams.folders->documents());
    testing_support::writeClientFile(field, plan);
    prepare();
    startUp();
    const QString missing = document(QStringLiteral("Gone.kx8"));
    LaterStart gone(h);
    gone.start({ missing });
    ASSERT_TRUE(gone.ended()) << "the second start ran on";
    EXPECT_EQ(gone.exitCode(), 0);
    ASSERT_TRUE(waitFor([&] { return !shownTitled(QStringLiteral("Client File Not Found")).isEmpty(); }));
    EXPECT_EQ(shownTitled(QStringLiteral("Client File Not Found")),
        QStringList { QStringLiteral("The file \"%1\" cannot be found.  It may have been moved or deleted.")
                          .arg(QDir::toNativeSeparators(missing)) });
    EXPECT_TRUE(qv::ClientFile.isEmpty());

    // The client window is continued, as the user does.
    int continued = 0;
    utility::setWindowRunner([&](QWidget& shown) {
        if (auto* client = dynamic_cast<frmClientInfo*>(&shown)) {
            client->show();
            client->cmdOK_Action();
            ++continued;
        }
    });
    LaterStart second(h);
    second.start({ field });
    ASSERT_TRUE(second.ended()) << "the second start ran on";
    ASSERT_TRUE(opened(field));
    EXPECT_EQ(continued, 1);
    const QStringList outOfRange = shownTitled(QStringLiteral("Value Out of Range"));
    ASSERT_EQ(outOfRange.size(), 1) << outOfRange.join('\n').toStdString();
    EXPECT_TRUE(
        outOfRange[0].startsWith("The value of \"Current Balance\" (Client, Tax-Free Investments) is out of range"));
}

// The lock is the home's: another data folder is another home. A socket that
// a killed program left is no obstacle to the next start, and what a later
// start sends is bounded: an overlong request is dropped unread.
TEST(OneProgramPerHome, TheLockIsTheDataFoldersAKilledProgramsSocketIsNoObstacleAndRequestsAreBounded)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("one") && QDir(root.path()).mkpath("two"));
    const QString one = root.filePath("one");
    const QByteArray socketPath = QFile::encodeName(one) + '/' + launch::SocketName;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(socketPath.size()), sizeof address.sun_path) << "the test folder's path is too long";
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));

    // What a killed program leaves: a socket file that nobody listens on.
    {
        const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(left);
    }
    ProgramInstance first(one);
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(first.holds());
    ProgramInstance second(one);
    EXPECT_FALSE(second.claim());
    ProgramInstance otherHome(root.filePath("two"));
    EXPECT_TRUE(otherHome.claim());

    std::vector<QStringList> requests;
    first.onRequest = [&](const QStringList& files) {
        requests.push_back(files);
        return true;
    };
    first.serve();
    // The second asks from a thread of its own, as a process of its own would.
    auto answer = ProgramInstance::HandOver::NotListening;
    std::thread asking([&] { answer = second.handOver({ QStringLiteral("Lee.kx8") }).handOver; });
    const bool arrived = waitFor([&] { return !requests.empty(); }, ProcessBoundMs);
    asking.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(answer, ProgramInstance::HandOver::Taken);
    EXPECT_EQ(requests.front(), QStringList { QDir::current().absoluteFilePath("Lee.kx8") });

    const int overlong = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(overlong, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    QByteArray request(4, '\0');
    qToBigEndian<quint32>(ProgramInstance::MaxRequestBytes + 1, request.data());
    request += QByteArray(64, 'x');
    ASSERT_EQ(::send(overlong, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL), request.size());
    char reply = 0;
    ssize_t got = -1;
    // The program closes the connection without an answer.
    EXPECT_TRUE(waitFor(
        [&] {
            got = ::recv(overlong, &reply, 1, MSG_DONTWAIT);
            return got == 0;
        },
        ProcessBoundMs));
    ::close(overlong);
    EXPECT_EQ(requests.size(), 1u);
}

// A file handed over while a modal window is open waits until it closes:
// opened beneath it, the file would replace the plan that window works on.
TEST(OneProgramPerHome, AFileHandedOverWhileAModalWindowIsOpenWaitsForItToClose)
{
    QStringList opened;
    OpenDocument::FileOpenEventFilter handedOver([&](const QString& file) { opened << file; });
    qApp->installEventFilter(&handedOver);
    const auto removed = qScopeGuard([&] { qApp->removeEventFilter(&handedOver); });
    QWidget main;
    main.show();
    QDialog modal(&main);
    modal.setModal(true);
    modal.show();
    const QString file = QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("Lee.kx8"));

    QCoreApplication::postEvent(qApp, new QFileOpenEvent(file));
    testing_support::settle();
    EXPECT_TRUE(opened.isEmpty());
    modal.reject();
    EXPECT_TRUE(waitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList { file });
}

// The launcher, which has no Qt, finds the home's data folder where the
// program keeps it: with the XDG data folder named, and with only a home.
// Were they to differ, every later start would pass the launcher's
// hand-over by and load the whole program first.
TEST(OneProgramPerHome, TheLauncherLooksForTheDataFolderWhereTheProgramKeepsIt)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const auto restored = qScopeGuard([&] {
        qputenv("HOME", home);
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
    });
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString named = root.filePath(QStringLiteral("data é"));
    struct Case
    {
        const char* what;
        QByteArray dataHome; // null: unset
    };
    for (const Case& c : { Case { "XDG data folder named", QFile::encodeName(named) }, Case { "home only", {} } }) {
        SCOPED_TRACE(c.what);
        qputenv("HOME", QFile::encodeName(root.path()));
        if (c.dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", c.dataHome);
        const QString program = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                    .absoluteFilePath(qv::MakerFolderName + QLatin1Char('/') + qv::ProductFolderName);
        EXPECT_EQ(QFile::decodeName(QByteArray::fromStdString(launch::dataFolder())), program);
    }
}

// The forms of a local file URL the launcher and the program take as the
// file they name; anything else is a name as it stands.
TEST(OneProgramPerHome, ALocalFileUrlNamesItsFileAndNothingElseDoes)
{
    const struct
    {
        std::string given;
        std::string named;
    } cases[] = {
        { "file:///home/kim/Kim%20Lee.kx8", "/home/kim/Kim Lee.kx8" },
        { "file://localhost/home/kim/K%c3%a9.kx8", "/home/kim/K\xc3\xa9.kx8" },
        { "FILE:///a/b%2Fc.kx8", "/a/b/c.kx8" },
        { "file:/home/kim/100%.kx8", "/home/kim/100%.kx8" },
        { "file://server/share/Kim.kx8", "file://server/share/Kim.kx8" },
        { "file:///a/nul%00.kx8", "file:///a/nul%00.kx8" },
        { "file:Kim.kx8", "file:Kim.kx8" },
        { "Kim.kx8", "Kim.kx8" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(launch::files({ c.given }), std::vector<std::string> { c.named }) << c.given;
}

// The session's client id a restored session's command gives is no file,
// in either form, and the id is taken only as a manager gives one: bounded,
// printable, without spaces. The options of Qt that take a value keep
// theirs, and a value is never read as the option.
TEST(OneProgramPerHome, TheSessionsClientIdIsNoFileAndIsTakenOnlyAsAManagerGivesIt)
{
    const std::string longest(launch::MaxSessionClientIdBytes, 'a');
    const std::string tooLong = longest + 'a';
    const struct
    {
        std::vector<const char*> given;
        std::vector<std::string> arguments;
        std::string id;
        bool refused;
    } cases[] = {
        { { "--sm-client-id", "1a2b3c", "Kim.kx8" }, { "Kim.kx8" }, "1a2b3c", false },
        { { "Kim.kx8", "--sm-client-id=1a2b3c" }, { "Kim.kx8" }, "1a2b3c", false },
        { { "--sm-client-id", "1old", "--sm-client-id", "1new" }, {}, "1new", false },
        { { "-session", "--sm-client-id", "Kim.kx8" }, { "Kim.kx8" }, "", false },
        { { "--sm-client-id", "" }, {}, "", true },
        { { "--sm-client-id" }, {}, "", true },
        { { "--sm-client-id", "1a b" }, {}, "", true },
        { { "--sm-client-id", "1a\tb" }, {}, "", true },
        { { "--sm-client-id", "1\xc3\xa9" }, {}, "", true },
        { { "--sm-client-id", longest.c_str() }, {}, longest, false },
        { { "--sm-client-id", tooLong.c_str() }, {}, "", true },
        { { "--sm-client-idx", "Kim.kx8" }, { "--sm-client-idx", "Kim.kx8" }, "", false },
        { { "Kim.kx8" }, { "Kim.kx8" }, "", false },
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv { "ambervale" };
        argv.insert(argv.end(), c.given.begin(), c.given.end());
        const int argc = int(argv.size());
        std::string shown;
        for (const char* a : c.given)
            shown += std::string(" ") + a;
        SCOPED_TRACE(shown);
        EXPECT_EQ(launch::arguments(argc, argv.data()), c.arguments);
        bool refused = !c.refused;
        EXPECT_EQ(launch::sessionClientId(argc, argv.data(), &refused), c.id);
        EXPECT_EQ(refused, c.refused);
    }
}

// A start by a restored session's command hands over its files alone: the
// client id it names opens nothing, and is told nowhere as a file.
TEST_F(OneProgramPerHomeTest, ASessionsClientIdOnTheCommandLineIsHandedOverAsNoFile)
{
    prepare();
    startUp();
    for (const QStringList& arguments :
        { QStringList { QStringLiteral("--sm-client-id"), QStringLiteral("1a2b3c"), couple },
            QStringList { QStringLiteral("--sm-client-id=1a2b3c") } }) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        LaterStart second(h);
        second.start(arguments);
        ASSERT_TRUE(second.ended()) << "the second start ran on";
        EXPECT_EQ(second.exitCode(), 0) << second.error().toStdString();
    }
    EXPECT_TRUE(opened(couple)) << qv::ClientFile.toStdString();
    testing_support::settle();
    for (const auto& shown : h.seams.presenter->shown)
        EXPECT_FALSE(shown.text.contains(QStringLiteral("1a2b3c"))) << shown.text.toStdString();
}
