#include "data/settings/App.h"
#include "diagnostics/frmErrorReport.h"
#include "net/ServiceSettings.h"
#include "platform/Exceptions.h"
#include "support/Fakes.h"
#include "support/ModalUser.h"
#include "support/NetFakes.h"
#include "ui/common/utility/ModalRunner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

// Reports; true when the report ended the program (EndException with the fatal code).
bool report(const RuntimeException& e, bool quit)
{
    try {
        frmErrorReport::instance().ReportException(e, quit);
    } catch (const EndException& end) {
        EXPECT_EQ(end.exitCode(), frmErrorReport::FatalExitCode);
        return true;
    }
    return false;
}

// The report windows still there when a test ends: a finished report's window
// waits for the event loop to delete it.
void deleteReportWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<frmErrorReport*>(window))
            delete window;
}

// Drives the error window without a person: the modal display types the
// user's text and presses Done.
class ErrorReportTest : public ::testing::Test
{
protected:
    ErrorReportTest()
    {
        resetApp();
        auto& hooks = frmErrorReport::hooks();
        hooks.runModal = [this](frmErrorReport& window) {
            ++shown;
            labelShown = window.Label2()->text();
            hintVisibleBefore = !window.Label3()->isHidden();
            if (!userText.isNull())
                window.txtDetails()->setPlainText(userText);
            hintVisibleAfter = !window.Label3()->isHidden();
            window.cmdContinue()->click();
            EXPECT_FALSE(window.isVisible());
        };
        hooks.post = [this](const net::JsonValue& record) { posted.push_back(record); };
        hooks.requestQuit = [this](int code) { quitCodes.push_back(code); };
    }
    ~ErrorReportTest() override
    {
        deleteReportWindows();
        frmErrorReport::resetHooks();
        resetApp();
    }

    static QStringList keysOf(const net::JsonValue& object)
    {
        QStringList keys;
        for (const auto& member : object.members())
            keys << member.key;
        return keys;
    }

    testing_support::SeamGuard seams;
    QString userText;
    int shown = 0;
    QString labelShown;
    bool hintVisibleBefore = false;
    bool hintVisibleAfter = false;
    std::vector<net::JsonValue> posted;
    std::vector<int> quitCodes;
};

TEST_F(ErrorReportTest, FatalReportIsShownPostedAndEndsTheProgram)
{
    userText = "Clicked on Save";
    IOException error("Disk full", 28);
    EXPECT_TRUE(report(error, true));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(labelShown.startsWith(" I have encountered an unexpected error and have to quit.\n"));
    ASSERT_EQ(posted.size(), 1u);
    const net::JsonValue& record = posted[0];
    EXPECT_EQ(keysOf(record), QStringList({ "Name", "Message", "Reason", "ErrorNumber", "Stack", "UserInfo", "Quit" }));
    EXPECT_EQ(record.find("Name")->text(), "IOException");
    EXPECT_EQ(record.find("Message")->text(), "Disk full");
    EXPECT_EQ(record.find("ErrorNumber")->text(), "28");
    EXPECT_EQ(record.find("UserInfo")->text(), "Clicked on Save");
    EXPECT_EQ(record.find("Quit")->text(), "True");
    EXPECT_TRUE(app().hadanerror);
    EXPECT_EQ(quitCodes, std::vector<int> { frmErrorReport::FatalExitCode });
}

TEST_F(ErrorReportTest, ReportWithoutQuitReturnsAndShowsHiddenWindowsAgain)
{
    QWidget mainWindow;
    mainWindow.show();
    EXPECT_FALSE(report(RuntimeException("Out of bounds", 3), false));
    EXPECT_TRUE(labelShown.startsWith(" I have encountered an unexpected error.\n")) << labelShown.toStdString();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].find("Quit")->text(), "False");
    EXPECT_EQ(posted[0].find("UserInfo")->text(), "");
    EXPECT_TRUE(hintVisibleBefore);
    EXPECT_TRUE(quitCodes.empty());
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(ErrorReportTest, EveryReportIsShownButOnlyTheFirstIsPosted)
{
    report(RuntimeException("first"), false);
    report(RuntimeException("second"), false);
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].find("Message")->text(), "first");

    // A later fatal report still ends the program.
    EXPECT_TRUE(report(RuntimeException("third"), true));
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(quitCodes, std::vector<int> { frmErrorReport::FatalExitCode });
}

TEST_F(ErrorReportTest, EndExceptionPassesThroughUnreported)
{
    EXPECT_THROW(frmErrorReport::instance().ReportException(EndException(0), true), EndException);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(app().hadanerror);
}

TEST_F(ErrorReportTest, HintGoesAtTheFirstChangeAndStaysGone)
{
    userText = "x";
    report(RuntimeException("e"), false);
    EXPECT_TRUE(hintVisibleBefore);
    EXPECT_FALSE(hintVisibleAfter);

    frmErrorReport window;
    window.txtDetails()->setPlainText("a");
    window.txtDetails()->clear();
    EXPECT_TRUE(window.Label3()->isHidden());
}

TEST_F(ErrorReportTest, FailedPostStillFinishesTheReport)
{
    frmErrorReport::hooks().post = [](const net::JsonValue&) { throw IOException("socket"); };
    EXPECT_TRUE(report(RuntimeException("e"), true));
    EXPECT_TRUE(app().hadanerror);
    EXPECT_EQ(quitCodes, std::vector<int> { frmErrorReport::FatalExitCode });
}

TEST_F(ErrorReportTest, StackHasOneLineEndPerFrame)
{
    RuntimeException error("with stack");
    report(error, false);
    const QString stack = posted.at(0).find("Stack")->text();
    EXPECT_EQ(stack.count('\n'), error.stackFrames().size());
    if (!stack.isEmpty()) {
        EXPECT_TRUE(stack.endsWith('\n'));
    }
}

TEST_F(ErrorReportTest, DefaultPostSendsTheRecordAsTheEnvelopesError)
{
    testing_support::NetSeamGuard net;
    net::ServiceSettings settings;
    settings.host = "reports.example.com";
    net::setServiceSettings(settings);
    frmErrorReport::resetHooks();
    auto& hooks = frmErrorReport::hooks();
    hooks.runModal = [](frmErrorReport& window) { window.cmdContinue()->click(); };
    hooks.requestQuit = [](int) {};

    report(RuntimeException("posted", 7), false);

    ASSERT_EQ(net.transport->requests.size(), 1u);
    const net::JsonValue body = net::JsonValue::parse(net.transport->requests[0].body);
    ASSERT_NE(body.find("ERROR"), nullptr);
    EXPECT_EQ(body.find("DIAGNOSTICS"), nullptr);
    EXPECT_EQ(keysOf(*body.find("ERROR")),
        QStringList({ "Name", "Message", "Reason", "ErrorNumber", "Stack", "UserInfo", "Quit" }));
    EXPECT_EQ(body.find("ERROR")->find("ErrorNumber")->text(), "7");
}

TEST_F(ErrorReportTest, LayoutKeepsAnchorsWhenResized)
{
    frmErrorReport window;
    window.show();
    window.resize(641, 416);
    EXPECT_EQ(window.cmdContinue()->geometry(), QRect(230, 376, 80, 20));
    EXPECT_EQ(window.txtDetails()->geometry(), QRect(20, 138, 601, 226));
    EXPECT_EQ(window.Label1()->geometry(), QRect(104, 20, 480, 31));
}

// ------------------------------------------------------------ the real modal display

// How the user ends the report.
enum class Dismissal
{
    Done,
    Escape,
    CloseBox,
};

void dismiss(frmErrorReport& window, Dismissal how)
{
    switch (how) {
    case Dismissal::Done:
        window.cmdContinue()->click();
        break;
    case Dismissal::Escape: {
        // Typed where the keyboard is: in the text area, which passes it on.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window.txtDetails(), &escape);
        break;
    }
    case Dismissal::CloseBox:
        // The window manager's close request, as the close box or its key sends it.
        ASSERT_NE(window.windowHandle(), nullptr);
        window.windowHandle()->close();
        break;
    }
}

// The window as the program shows it: the desktop's own modal loop
// (QDialog::exec) with a user typing and dismissing it from inside that loop.
// Nothing is posted and the test process does not quit.
class ErrorReportRealRunTest : public ::testing::TestWithParam<std::tuple<bool, Dismissal>>
{
protected:
    ErrorReportRealRunTest()
    {
        resetApp();
        frmErrorReport::resetHooks();
        auto& hooks = frmErrorReport::hooks();
        hooks.post = [this](const net::JsonValue& record) { posted.push_back(record); };
        hooks.requestQuit = [this](int code) { quitCodes.push_back(code); };
    }
    ~ErrorReportRealRunTest() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deleteReportWindows();
        frmErrorReport::resetHooks();
        resetApp();
    }

    testing_support::SeamGuard seams;
    std::vector<net::JsonValue> posted;
    std::vector<int> quitCodes;
};

TEST_P(ErrorReportRealRunTest, TheTypedTextIsPostedThenTheProgramGoesOnOrQuits)
{
    const auto [quit, how] = GetParam();
    QWidget mainWindow;
    mainWindow.show();
    bool mainHiddenMeanwhile = false;
    testing_support::ModalUser<frmErrorReport> user([&](frmErrorReport& window) {
        mainHiddenMeanwhile = !mainWindow.isVisible();
        window.txtDetails()->setFocus();
        window.txtDetails()->insertPlainText(QStringLiteral("Chose Print Fact Finder"));
        dismiss(window, how);
    });
    QPointer<frmErrorReport> window = &frmErrorReport::instance();

    EXPECT_EQ(report(IOException("The file could not be opened.", 5), quit), quit);

    EXPECT_EQ(user.seen, QStringList { "frmErrorReport" });
    EXPECT_TRUE(mainHiddenMeanwhile);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].find("UserInfo")->text(), "Chose Print Fact Finder");
    EXPECT_EQ(posted[0].find("Quit")->text(), quit ? "True" : "False");
    EXPECT_TRUE(app().hadanerror);
    if (quit) {
        EXPECT_EQ(quitCodes, std::vector<int> { frmErrorReport::FatalExitCode });
    } else {
        EXPECT_TRUE(quitCodes.empty());
        EXPECT_TRUE(mainWindow.isVisible());
    }
    // The finished report's window goes once control is back in the event
    // loop; the next report gets a new one.
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

std::string realRunName(const ::testing::TestParamInfo<std::tuple<bool, Dismissal>>& p)
{
    const char* const ways[] = { "Done", "Escape", "CloseBox" };
    return std::string(std::get<0>(p.param) ? "Quit" : "CarryOn") + ways[static_cast<int>(std::get<1>(p.param))];
}

INSTANTIATE_TEST_SUITE_P(CarryOnAndQuit,
    ErrorReportRealRunTest,
    ::testing::Combine(::testing::Bool(), ::testing::Values(Dismissal::Done, Dismissal::Escape, Dismissal::CloseBox)),
    realRunName);

// A report raised by an event while the first one waits for the user is shown
// in a window of its own above the first; both finish, and neither window is
// touched after it has gone.
TEST_F(ErrorReportRealRunTest, AReportRaisedWhileOneIsShownGetsItsOwnWindow)
{
    QWidget mainWindow;
    mainWindow.show();
    std::vector<frmErrorReport*> handed;
    bool firstShownUnderSecond = false;
    testing_support::ModalUser<frmErrorReport> user([&](frmErrorReport& window) {
        const bool again = std::find(handed.begin(), handed.end(), &window) != handed.end();
        handed.push_back(&window);
        if (handed.size() == 1) {
            window.txtDetails()->insertPlainText(QStringLiteral("first"));
            // An event in the program while the first report is shown.
            QTimer::singleShot(0, [] { report(RuntimeException("second"), false); });
        } else if (!again) {
            firstShownUnderSecond = handed.front()->isVisible();
            window.txtDetails()->insertPlainText(QStringLiteral("second"));
            window.cmdContinue()->click();
        } else {
            window.cmdContinue()->click();
        }
    });

    EXPECT_FALSE(report(RuntimeException("first"), false));

    EXPECT_EQ(handed.size(), 3u); // the first, the second over it, the first again
    EXPECT_NE(handed[0], handed[1]);
    EXPECT_EQ(handed[0], handed[2]);
    EXPECT_TRUE(firstShownUnderSecond);
    // Only the first record of the run is posted: here the second report's, which finished first.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].find("UserInfo")->text(), "second");
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(quitCodes.empty());
}

} // namespace

namespace {

// A report raised from inside a window's own modal run (a setting that cannot
// be saved while an editor is open, say) leaves that window in its run: the
// window stays where it is, under the report, and what it holds is the user's
// to finish once the report is done. A dialog run by exec and a plain window
// run in a local loop are both kept.
TEST_F(ErrorReportRealRunTest, AWindowInItsModalRunStaysInItWhileTheReportIsShown)
{
    for (const bool plainWindow : { false, true }) {
        SCOPED_TRACE(plainWindow ? "plain window" : "dialog");
        resetApp();
        QWidget mainWindow;
        mainWindow.show();
        std::unique_ptr<QWidget> editor;
        if (plainWindow)
            editor = std::make_unique<QWidget>(nullptr, Qt::Window);
        else
            editor = std::make_unique<QDialog>(&mainWindow);
        bool editorShownUnderReport = false;
        testing_support::ModalUser<frmErrorReport> user([&](frmErrorReport& window) {
            editorShownUnderReport = editor->isVisible();
            window.cmdContinue()->click();
        });
        bool reported = false;
        bool closedByUser = false;
        QTimer::singleShot(0, editor.get(), [&] {
            report(IOException("Unable to write the settings file.", 5), false);
            reported = true;
            // The user finishes with the window later, in its own run.
            QTimer::singleShot(0, editor.get(), [&] {
                closedByUser = true;
                editor->close();
            });
        });

        utility::runModalWindow(*editor);

        EXPECT_TRUE(reported);
        EXPECT_TRUE(editorShownUnderReport);
        EXPECT_TRUE(closedByUser) << "the report ended the window's run";
        EXPECT_TRUE(mainWindow.isVisible());
        ASSERT_EQ(posted.size(), 1u);
        posted.clear();
    }
}

} // namespace
