/*
 * Runs the diagnostic tests one by one against faked folders, network and system information, then
 * drives the window that lists them, runs them on a timer and posts their results. A test starts
 * with Status 0 and an empty Message; Run sets Status to 1 for success or 2 for failure and fills
 * in Message. The window tests need the registry file and the menu bar in place before the window
 * is made. Answers for the network are queued on the fake transport before the request that uses
 * them.
 */
#include "data/settings/App.h"
#include "diagnostics/DiagnosticTests.h"
#include "diagnostics/DiagnosticsWindow.h"
#include "dialog_menu_fixture.h"
#include "net/ServiceSettings.h"
#include "platform/Exceptions.h"
#include "support/Fakes.h"
#include "support/NetFakes.h"
#include "support/ScalingFakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace {

// A read/write test on a folder the test chooses.
class FolderTest : public ReadWriteTest
{
public:
    // The callback captures the folder by value, so it stays valid after the constructor's
    // argument is gone.
    explicit FolderTest(const QString& folder)
        : ReadWriteTest(QStringLiteral("Folder Read/Write"), [folder] { return folder; })
    {
    }
};

// Fails by exception instead of by setting a status, to exercise the handling in Run.
class Throwing : public diagnosticTest
{
protected:
    void run() override { throw KeyNotFoundException("no such key"); }
};

class DiagnosticTestsTest : public ::testing::Test
{
protected:
    // Only builds a path under the guard's root; nothing is created, so a test can start from a
    // missing folder.
    QString folder(const char* name) const { return QDir(seams.folders->root()).absoluteFilePath(name); }
    // The default save folder is found through the registry-style store.
    void provideRegistry() const
    {
        const QString data = QDir(seams.folders->appDataRoot()).absoluteFilePath("Quorvex Technologies/Larkspur");
        // QFile doesn't create parent folders, so the path has to exist before the registry file
        // is opened.
        QDir().mkpath(data);
        QDir().mkpath(seams.folders->documents());
        QFile registry(data + "/Registry.ini");
        registry.open(QIODevice::WriteOnly);
        registry.write("[Kex]\n");
        registry.close();
        // Comes last, so that application state set up from here on finds the registry file
        // already written.
        resetApp();
    }

    // Fresh fakes for each test. Members are destroyed in reverse order, so the network guard goes
    // before the other seams.
    testing_support::SeamGuard seams;
    testing_support::NetSeamGuard net;
};

TEST_F(DiagnosticTestsTest, ReadWriteInAFreshFolder)
{
    // Neither level exists yet, so the test has to create both.
    const QString target = folder("fresh/inner");
    FolderTest test(target);
    EXPECT_EQ(test.getJSON().toCompactText(), R"({"Test":"Folder Read/Write","Message":"","Status":0})");
    test.Run();
    EXPECT_EQ(test.Status, 1);
    const QString file = QDir::toNativeSeparators(target + "/QZtestfile1.txt");
    EXPECT_EQ(test.Message, "Read/Write successful in " + file + " Readable:True Writeable:True Locked:False");
    // The scratch file is removed after the check, but the folder made for it stays.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST_F(DiagnosticTestsTest, ExistingScratchFileIsLeftAlone)
{
    const QString target = folder("busy");
    QDir().mkpath(target);
    // Takes the first scratch name, so the test must move on to number 2 instead of overwriting or
    // deleting this file.
    QFile existing(target + "/QZtestfile1.txt");
    existing.open(QIODevice::WriteOnly);
    existing.write("mine");
    existing.close();
    FolderTest test(target);
    test.Run();
    EXPECT_EQ(test.Status, 1);
    EXPECT_TRUE(test.theFile.endsWith("QZtestfile2.txt"));
    EXPECT_TRUE(QFileInfo::exists(target + "/QZtestfile1.txt"));
}

TEST_F(DiagnosticTestsTest, RegularFileWhereTheFolderBelongs)
{
    const QString target = folder("plainfile");
    QFile file(target);
    file.open(QIODevice::WriteOnly);
    file.close();
    FolderTest test(target);
    test.Run();
    EXPECT_EQ(test.Status, 2);
    EXPECT_TRUE(test.Message.startsWith("Regular file exists at location for directory " + target + " Readable:"));
    // The failure comes before a scratch file is chosen, so no file name is recorded.
    EXPECT_TRUE(test.theFile.isEmpty());
}

TEST_F(DiagnosticTestsTest, UnwritableFolderFailsAtCreation)
{
    const QString target = folder("readonly");
    QDir().mkpath(target);
    // Without the write right the folder can still be entered and listed, but no file can be
    // created in it.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Some accounts, such as root, can write regardless of the permission bits, and the expected
    // failure would then not occur.
    if (QFileInfo(target).isWritable())
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    FolderTest test(target);
    test.Run();
    // The right is given back before the checks, so that the folder can be cleaned up whatever
    // they find.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(test.Status, 2);
    EXPECT_TRUE(test.Message.startsWith("Error Code: "));
    EXPECT_TRUE(test.Message.contains(" creating file:" + QDir::toNativeSeparators(target + "/QZtestfile1.txt")));
    EXPECT_TRUE(test.Message.endsWith("Writeable:False Locked:True"));
}

// The system's scratch folder, made anew at every asking, is gone after the
// test; the temporary folder given in its stead stays.
TEST_F(DiagnosticTestsTest, TheTempFolderTestLeavesNoScratchFolder)
{
    testing_support::SystemInfoGuard system;
    const QString scratch = folder("scratch-1");
    system.info->scratch = scratch;
    // The second round never calls Run: making and destroying the test must be enough to remove
    // the folder.
    for (const bool run : { true, false }) {
        SCOPED_TRACE(run ? "run" : "never run");
        // The round before removed the folder, so it has to be made again.
        ASSERT_TRUE(QDir().mkpath(scratch));
        {
            ReadWriteTest_TempFolder test;
            if (run) {
                test.Run();
                EXPECT_EQ(test.Status, 1) << test.Message.toStdString();
            }
        }
        // Checked after the inner block, once the test object has been destroyed.
        EXPECT_FALSE(QFileInfo::exists(scratch));
    }

    // This text is no usable folder path, so the test must fall back to the temporary folder of
    // the seams.
    system.info->scratch = QStringLiteral("not a folder path");
    {
        ReadWriteTest_TempFolder fallback;
        fallback.Run();
        EXPECT_EQ(fallback.Status, 1) << fallback.Message.toStdString();
        EXPECT_EQ(fallback.TargetFolderItem, seams.folders->temporary());
    }
    EXPECT_TRUE(QFileInfo(seams.folders->temporary()).isDir());
}

TEST_F(DiagnosticTestsTest, ExceptionInATestIsRecordedAsAFailure)
{
    Throwing test;
    test.Run();
    // Run catches the exception, so it doesn't reach the caller; the message joins the exception's
    // class name and its text.
    EXPECT_EQ(test.Status, 2);
    EXPECT_EQ(test.Message, "KeyNotFoundException: no such key");
}

TEST_F(DiagnosticTestsTest, NetworkTestOutcomes)
{
    net::ServiceSettings settings;
    settings.host = "reports.example.com";
    settings.timeoutMs = 1234;
    net::setServiceSettings(settings);

    NetworkTest ok;
    // No curl error but HTTP status 500: any answer proves the connection, so this still counts as
    // success.
    net.transport->results.push_back({ 0, {}, {}, 500, {} });
    ok.Run();
    EXPECT_EQ(ok.Status, 1);
    EXPECT_EQ(ok.Message, "Network connection succeeded");
    ASSERT_EQ(net.transport->requests.size(), 1u);
    EXPECT_EQ(net.transport->requests[0].method, "GET");
    // The setting holds a bare host name; the https scheme is put in front of it for the request.
    EXPECT_EQ(net.transport->requests[0].url, "https://reports.example.com");
    EXPECT_EQ(net.transport->requests[0].timeoutMs, 1234);

    NetworkTest failed;
    // Curl code 6 means the host wasn't resolved. Both error texts end up in the message,
    // separated by a space.
    net.transport->results.push_back({ 6, "Couldn't resolve host name", "Could not resolve host: x", 0, {} });
    failed.Run();
    EXPECT_EQ(failed.Status, 2);
    EXPECT_EQ(failed.Message, "Network Connection failed:Couldn't resolve host name Could not resolve host: x");

    // Default settings carry no host, so the test fails without an answer being queued for it.
    net::setServiceSettings(net::ServiceSettings());
    NetworkTest noHost;
    noHost.Run();
    EXPECT_EQ(noHost.Status, 2);
    EXPECT_TRUE(noHost.Message.startsWith("Network Connection failed:"));
}

TEST_F(DiagnosticTestsTest, ResolutionTestAlwaysPasses)
{
    ResolutionTest test;
    test.Run();
    EXPECT_EQ(test.Status, 1);
    EXPECT_TRUE(test.Message.startsWith("Screen Scale:"));
    EXPECT_TRUE(test.Message.contains(" Dimensions:"));
    // The Readable, Writeable and Locked details belong to the folder tests and must not show up
    // here.
    EXPECT_FALSE(test.Message.contains("Readable"));
}

TEST_F(DiagnosticTestsTest, DefaultSaveFolderWithoutAnySettingsFile)
{
    // provideRegistry is deliberately not called: the default location must be found without a
    // settings file and without showing a message.
    resetApp();
    ReadWriteTest_DefaultSaveLoc test;
    test.Run();
    EXPECT_EQ(test.Status, 1) << test.Message.toStdString();
    EXPECT_TRUE(test.TargetFolderItem.endsWith("Quorvex Technologies/Larkspur/Client Files"));
    EXPECT_TRUE(seams.presenter->shown.empty());
}

TEST_F(DiagnosticTestsTest, WindowRunsEveryTestThenSends)
{
    net::ServiceSettings settings;
    settings.host = "reports.example.com";
    // The host serves twice: for the network test and as the address the results are posted to.
    net::setServiceSettings(settings);

    provideRegistry();
    installDialogMenuBar();

    DiagnosticsWindow window;
    QTableWidget* list = window.Listbox1();
    ASSERT_EQ(list->rowCount(), 6);
    const QStringList labels = { "Network Connection Test",
        "Display Resolution Check",
        "App Data Folder Read/Write",
        "App Docs Folder Read/Write",
        "Default Save Folder Read/Write",
        "Temp Folder Read/Write" };
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(list->item(row, 0)->text(), labels[row]);
        EXPECT_GE(list->rowHeight(row), DiagnosticsWindow::DefaultRowHeight);
    }
    // Sending stays disabled until a full run has finished.
    EXPECT_FALSE(window.pbSendData()->isEnabled());

    window.pbRunTests()->click();
    EXPECT_TRUE(window.Timer1()->isActive());
    // The timer's action is called directly, so no event loop is needed. Each tick runs one test;
    // the sixth ends the run, puts NextTest back to 0 and enables sending.
    for (int tick = 0; tick < 6; ++tick)
        window.Timer1_Action();
    EXPECT_EQ(window.NextTest, 0);
    EXPECT_TRUE(window.pbSendData()->isEnabled());
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(window.rowTag(row).Status, 1) << window.rowTag(row).Message.toStdString();
        // After its test has run, a row shows the test's message in place of its label.
        EXPECT_EQ(list->item(row, 0)->text(), window.rowTag(row).Message);
    }

    window.pbSendData()->click();
    ASSERT_EQ(net.transport->requests.size(), 2u); // the network test's request, then the post
    const net::JsonValue body = net::JsonValue::parse(net.transport->requests[1].body);
    // The post has an ERROR part even when nothing went wrong; its content marks it as no error.
    EXPECT_EQ(body.find("ERROR")->toCompactText(), R"({"NotAnError":1})");
    const net::JsonValue* results = body.find("DIAGNOSTICS");
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->size(), 6);
    // The results keep the order of the rows: element 0 is the network test, element 5 the
    // temporary folder test.
    EXPECT_EQ(results->elements()[0].find("Test")->text(), "Network Connection Test");
    EXPECT_EQ(results->elements()[5].find("Status")->integer(), 1);
}

TEST_F(DiagnosticTestsTest, SendToDeveloperClosesOnlyOnceTheResultsWereDelivered)
{
    provideRegistry();
    installDialogMenuBar();
    net::HttpResult refused;
    // Curl code 7 means the connection failed; the dialog is expected to show a plain sentence for
    // it instead of curl's own text.
    refused.curlCode = 7;
    refused.errorText = QStringLiteral("Couldn't connect to server");
    struct Case
    {
        const char* host;
        std::optional<net::HttpResult> answer; // none: the service's plain 200
        const char* reason; // nullptr: delivered
    };
    const Case cases[] = {
        { "", std::nullopt, "Nothing was sent. No address of the developer's service is set up on this computer." },
        { "reports.example.com",
            refused,
            "Nothing was sent. The server could not be reached: it is not answering or the network is down." },
        { "reports.example.com", std::nullopt, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        net::ServiceSettings settings;
        settings.host = c.host;
        net::setServiceSettings(settings);
        if (c.answer)
            net.transport->results.push_back(*c.answer);
        // The fake keeps dialogs from earlier rounds, so they are cleared for the count below to
        // cover this case alone.
        net.failureUi->dialogs.clear();

        DiagnosticsWindow window;
        window.show();
        // No tests are run here, so the button is enabled by hand; click() does nothing on a
        // disabled button.
        window.pbSendData()->setEnabled(true);
        window.pbSendData()->click();

        if (c.reason) {
            ASSERT_EQ(net.failureUi->dialogs.size(), 1u);
            EXPECT_EQ(net.failureUi->dialogs[0].reason, c.reason);
            // The window stays for another try; nothing asks the program to quit.
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(window.pbSendData()->isEnabled());
        } else {
            EXPECT_TRUE(net.failureUi->dialogs.empty());
            // Delivery closes the window, and the check after this branch makes sure that closing
            // it doesn't ask the program to quit.
            EXPECT_FALSE(window.isVisible());
        }
        EXPECT_TRUE(seams.reporter->quitRequests.empty());
    }
}

} // namespace
