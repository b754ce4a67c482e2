// While a modal window is in front, a key acts in that window or nowhere. A
// key of the main window's menu typed in a dialog that has no use for it
// (Save, Close Client, Quit, Open, Print Current Window) runs nothing: not
// while the dialog is open, and not after it has been left by Cancel, Escape
// or an answer. The dialogs are the program's real ones, typed into as a
// person does; each case checks that the client file stays open, unsaved
// and unchanged on disk, and that the program goes on.

#include "print_reports_fixture.h"

#include "real_dialogs.h"

#include "app/AppCommands.h"
#include "app/PrintCommands.h"
#include "reports/frmPrint.h"
#include "support/WaitFor.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/utility/DialogKeys.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/editors/frmClientInfo.h"
#include "ui/net/frmHTMLView.h"
#include "ui/tools/frmToolShortfallFix.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QTest>

using namespace print_testing;
using testing_support::ModalUser;
using testing_support::RealQuestions;

namespace {

const QString kSaveQuestion = QStringLiteral("Would you like to save the data you changed in the open file?");

QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The client files and backups below a folder, one a line.
std::string clientFilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".ini")) && !path.endsWith(QLatin1String(".log")))
            files << path;
    }
    files.sort();
    return files.join(QLatin1Char('\n')).toStdString();
}

// Keys typed where the keyboard is in the window, the window in front.
void typeIn(QWidget& window, QKeyCombination keys)
{
    QApplication::setActiveWindow(&window);
    QWidget* at = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(at, keys.key(), keys.keyboardModifiers());
}

// Closes a modal window without a button, even one that waits for an answer.
void dismiss(QWidget& window)
{
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
}

class KeysInModalWindowsTest : public PrintReportsTest
{
protected:
    void SetUp() override
    {
        PrintReportsTest::SetUp();
        platform::setPresenter(dialogs);
        utility::DialogKeys::install();
        // The commands of the File menu that the application answers, as the program registers them.
        AppCommands::Windows windows;
        windows.printDetails = [] { return PrintCommands::printDetailedReport(&frmPrint::showModal); };
        windows.printCurrentWindow = [this] {
            ++windowsPrinted;
            return true;
        };
        commands = std::make_unique<AppCommands>(windows);
        commands->_ApplicationAddMenuHandlers(menu::applicationMenuRouter());
        typeRaises(*mainWindow(), QStringLiteral("4"));
        onDisk = digest(clientFile);
        filesBefore = clientFilesBelow(harness->seams.folders->root());
    }
    void TearDown() override
    {
        if (harness->application->quitTimer())
            harness->application->quitTimer()->stop();
        utility::DialogKeys::uninstall();
        menu::applicationMenuRouter().clearApplication();
        commands.reset();
        platform::setPresenter(harness->seams.presenter);
        if (frmPrint::exists())
            delete &frmPrint::instance();
        if (frmHTMLView::isOpen())
            delete &frmHTMLView::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrintReportsTest::TearDown();
    }

    // What is due on the event loop once the modal window has gone has run.
    static void afterwards() { testing_support::settle(10); }

    bool fileChooserShown() const
    {
        for (const auto& shown : dialogs->shown)
            if (shown.kind == QLatin1String("chooseOpenFile") || shown.kind == QLatin1String("chooseSaveFile"))
                return true;
        return false;
    }

    // The plan open with its change, unsaved; the files on disk as they were;
    // nothing printed; the program going on.
    void expectNothingRan(const QStringList& seen, const QString& window)
    {
        EXPECT_EQ(seen.join(QLatin1String(", ")), window) << "no other window came up";
        EXPECT_EQ(qv::ClientFile.toStdString(), clientFile.toStdString()) << "the client file was closed";
        EXPECT_TRUE(mainWindow()->isVisible());
        EXPECT_TRUE(mainWindow()->ContentsChanged()) << "the change was saved or thrown away";
        EXPECT_TRUE(digest(clientFile) == onDisk) << "the client file was written";
        EXPECT_EQ(clientFilesBelow(harness->seams.folders->root()), filesBefore) << "a file or backup was written";
        EXPECT_EQ(windowsPrinted, 0) << "a window was printed";
        EXPECT_TRUE(reportWindows().empty()) << "a report was made";
        EXPECT_FALSE(fileChooserShown()) << "a file was asked for";
        EXPECT_TRUE(harness->seams.reporter->quitRequests.empty()) << "the program was asked to quit";
        EXPECT_FALSE(harness->application->quitting()) << "the program quits";
        EXPECT_TRUE(harness->loopExits.empty()) << "the program quits";
        EXPECT_TRUE(harness->seams.reporter->reports.empty());
    }

    std::shared_ptr<RealQuestions> dialogs = std::make_shared<RealQuestions>();
    std::unique_ptr<AppCommands> commands;
    int windowsPrinted = 0;
    QByteArray onDisk;
    std::string filesBefore;
};

enum class Leave
{
    Escape,
    Cancel,
};

// A dialog the main window opens with a key, a key of the main window's menu
// typed in one of its fields, and the way out.
struct DialogCase
{
    const char* dialog;
    QKeyCombination opens;
    const char* field;
    QKeyCombination typed;
    Leave leave;
};

void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << c.dialog << ", " << QKeySequence(c.typed).toString().toStdString() << " typed, left by "
         << (c.leave == Leave::Escape ? "Escape" : "Cancel");
}

class MenuKeyInADialog : public KeysInModalWindowsTest, public ::testing::WithParamInterface<DialogCase>
{
};

const QKeyCombination kSaveAs(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S);
const QKeyCombination kPrint(Qt::ControlModifier, Qt::Key_P);

} // namespace

TEST_P(MenuKeyInADialog, RunsNothingThereOrAfterTheDialogIsLeft)
{
    const DialogCase& c = GetParam();
    dialogs->realSaveChooser = true;
    bool typedInField = false;
    bool stayedOpen = false;
    ModalUser<QWidget> user([&](QWidget& dialog) {
        // Anything else that comes up (a save question) is sent away, unanswered.
        if (QLatin1String(dialog.metaObject()->className()) != QLatin1String(c.dialog)) {
            dismiss(dialog);
            return;
        }
        QApplication::setActiveWindow(&dialog);
        auto* field = dialog.findChild<QLineEdit*>(QLatin1String(c.field));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        typedInField = QApplication::focusWidget() == field;
        QTest::keyClick(field, c.typed.key(), c.typed.keyboardModifiers());
        testing_support::settle();
        stayedOpen = dialog.isVisible();
        if (c.leave == Leave::Escape) {
            QTest::keyClick(field, Qt::Key_Escape);
        } else {
            QWidget* cancel = utility::DialogKeys::cancelButton(dialog);
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    typeIn(*mainWindow(), c.opens);
    afterwards();
    EXPECT_TRUE(typedInField);
    EXPECT_TRUE(stayedOpen) << "the key acted on the dialog";
    expectNothingRan(user.seen, QLatin1String(c.dialog));
}

INSTANTIATE_TEST_SUITE_P(SaveAsAndPrintSettings,
    MenuKeyInADialog,
    ::testing::Values(
        DialogCase { "QFileDialog", kSaveAs, "fileNameEdit", Qt::ControlModifier | Qt::Key_S, Leave::Cancel },
        DialogCase { "QFileDialog", kSaveAs, "fileNameEdit", Qt::ControlModifier | Qt::Key_S, Leave::Escape },
        DialogCase { "QFileDialog", kSaveAs, "fileNameEdit", Qt::ControlModifier | Qt::Key_T, Leave::Cancel },
        DialogCase { "frmPrint", kPrint, "txtTitle", Qt::ControlModifier | Qt::Key_W, Leave::Escape },
        DialogCase { "frmPrint", kPrint, "txtTitle", Qt::ControlModifier | Qt::Key_Q, Leave::Escape },
        DialogCase { "frmPrint", kPrint, "txtTitle", Qt::ControlModifier | Qt::Key_S, Leave::Escape },
        DialogCase { "frmPrint", kPrint, "txtTitle", Qt::ControlModifier | Qt::Key_S, Leave::Cancel },
        DialogCase { "frmPrint", kPrint, "txtTitle", Qt::ControlModifier | Qt::Key_T, Leave::Escape }));

// Ctrl+S in Client Information, which opens with a client file, then Cancel:
// neither the cancelled entries nor anything else is written.
TEST_F(KeysInModalWindowsTest, SaveTypedInClientInformationThenCancelWritesNothing)
{
    // The plan as it is on disk, closed, to be opened again.
    mainWindow()->setContentsChanged(false);
    ASSERT_TRUE(mainWindow()->dispatchMenuCommand(QStringLiteral("FileClose")));
    ASSERT_TRUE(qv::ClientFile.isEmpty());
    onDisk = digest(clientFile);
    filesBefore = clientFilesBelow(harness->seams.folders->root());
    // Client Information runs in its own modal loop, as in the program.
    utility::setWindowRunner(nullptr);
    bool stayedOpen = false;
    ModalUser<QWidget> user([&](QWidget& window) {
        // The offer of the file's folder as the default one is answered as its default button says.
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            box->defaultButton()->click();
            return;
        }
        auto* info = dynamic_cast<frmClientInfo*>(&window);
        ASSERT_NE(info, nullptr) << window.metaObject()->className();
        QApplication::setActiveWindow(info);
        QLineEdit* name = info->txtFirstName(0);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Adelaide"));
        QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
        testing_support::settle();
        stayedOpen = info->isVisible();
        QTest::mouseClick(info->cmdCancel(), Qt::LeftButton);
    });
    dialogs->setNextPath(clientFile);
    typeIn(*mainWindow(), Qt::ControlModifier | Qt::Key_O);
    afterwards();
    ASSERT_EQ(qv::ClientFile, clientFile);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(user.seen.endsWith(QStringLiteral("frmClientInfo")))
        << user.seen.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(digest(clientFile) == onDisk) << "the client file was written";
    EXPECT_EQ(clientFilesBelow(harness->seams.folders->root()), filesBefore) << "a file or backup was written";
    EXPECT_NE(
        qvGlobalFunctions::gClient->GetColumn(QStringLiteral("FirstName")).toString(), QStringLiteral("Adelaide"));
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_FALSE(harness->application->quitting());
}

// The main window's close box with the plan changed: Ctrl+O typed at the
// save question, then Yes. The plan is saved and the program ends; no file
// chooser comes up on a screen without a window.
TEST_F(KeysInModalWindowsTest, OpenTypedAtTheCloseBoxSaveQuestionThenYesEndsTheProgram)
{
    testing_support::PromptUser user([&](QMessageBox& box) {
        QApplication::setActiveWindow(&box);
        QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_O, Qt::ControlModifier);
        testing_support::settle();
        if (box.isVisible())
            QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
    });
    ASSERT_NE(mainWindow()->windowHandle(), nullptr);
    mainWindow()->windowHandle()->close();
    EXPECT_TRUE(testing_support::waitFor([this] { return !harness->loopExits.empty(); }, 20000))
        << "the program did not end";
    afterwards();
    EXPECT_EQ(user.seen, QStringList { kSaveQuestion });
    EXPECT_FALSE(digest(clientFile) == onDisk) << "Yes saved nothing";
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_FALSE(fileChooserShown()) << "a file chooser came up after the main window closed";
    EXPECT_EQ(harness->loopExits, std::vector<int> { 0 });
}

// A web message shown modal closes with Ctrl+W, its own key; the main
// window's Close Client, which the same key would be there, does not run.
TEST_F(KeysInModalWindowsTest, CtrlWInAModalWebMessageClosesTheMessageOnly)
{
    auto web = std::make_shared<net::WebResultJSONClass>();
    web->HTML = QStringLiteral("<html><head><title>News</title></head><body><p>Hello</p></body></html>");
    web->when = QStringLiteral("open");
    web->modal = true;
    QPointer<frmHTMLView> message = &frmHTMLView::instance();
    message->ShowWeb(web, true);
    ASSERT_TRUE(testing_support::waitFor([&] { return message && message->isVisible(); }, 20000));
    ASSERT_EQ(QApplication::activeModalWidget(), message.data());
    typeIn(*message, Qt::ControlModifier | Qt::Key_W);
    afterwards();
    EXPECT_TRUE(!message || !message->isVisible()) << "the message stayed open";
    expectNothingRan({ QStringLiteral("frmHTMLView") }, QStringLiteral("frmHTMLView"));
}

namespace {

// The view of the window's menu bar.
menu::MenuBarView* menuOf(QWidget& window)
{
    auto* bar = window.findChild<QMenuBar*>();
    return bar ? menu::viewOf(bar) : nullptr;
}

// The window's Quit item as its File menu shows it when opened: the
// enabling pass has run.
QAction* quitItemShown(QWidget& window, const char* name)
{
    menu::MenuBarView* view = menuOf(window);
    if (!view)
        return nullptr;
    view->refresh();
    return view->menuBar()->findChild<QAction*>(QLatin1String(name));
}

} // namespace

// Assets & Investments and the Added Savings Solver, which the program shows
// modally: a quit waits until they are closed, so their File > Quit is
// disabled, and Ctrl+Q asks nothing of the program. Once they are closed,
// the main window's Quit asks the program to quit again.
TEST_F(KeysInModalWindowsTest, QuitIsDisabledInAModalEditorOrTool)
{
    // The windows run in their own modal loops, as in the program.
    utility::setWindowRunner(nullptr);
    const struct
    {
        const char* window;
        std::function<void()> open;
    } cases[] = {
        { "frmAsset2", [this] { mainWindow()->cmdInvest_Action(nullptr); } },
        { "frmToolShortfallFix", [] { frmToolShortfallFix::showModalFromMenu(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        bool quitShown = false;
        bool quitEnabled = true;
        bool stayedOpen = false;
        ModalUser<QWidget> user([&](QWidget& window) {
            if (QLatin1String(window.metaObject()->className()) != QLatin1String(c.window)) {
                dismiss(window);
                return;
            }
            QApplication::setActiveWindow(&window);
            if (QAction* quit = quitItemShown(window, "FileQuit")) {
                quitShown = quit->isVisible();
                quitEnabled = quit->isEnabled();
            }
            typeIn(window, Qt::ControlModifier | Qt::Key_Q);
            testing_support::settle();
            stayedOpen = window.isVisible();
            dismiss(window);
        });
        c.open();
        afterwards();
        EXPECT_EQ(user.seen, QStringList { QLatin1String(c.window) });
        EXPECT_TRUE(quitShown);
        EXPECT_FALSE(quitEnabled) << "Quit is offered while it cannot act";
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(harness->seams.reporter->quitRequests.empty()) << "the program was asked to quit";
        EXPECT_FALSE(harness->application->quitting());
    }
    QAction* mainQuit = quitItemShown(*mainWindow(), "Quit");
    ASSERT_NE(mainQuit, nullptr);
    EXPECT_TRUE(mainQuit->isEnabled());
    menu::MenuBarView* view = menuOf(*mainWindow());
    ASSERT_TRUE(view->choose(view->model()->find(QStringLiteral("Quit"))));
    EXPECT_EQ(harness->seams.reporter->quitRequests, std::vector<int> { 0 });
}
