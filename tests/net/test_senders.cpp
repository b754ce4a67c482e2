/*
 * Follows a report from a sender to the service and back. SubmitData wraps the record in the
 * envelope and posts it, then either reads the reply or takes the failure path of clipboard and
 * dialog. SenderTest does this with a fake transport that records requests and hands out queued
 * results; LocalServerSenderTest switches to the real transport and a server on the loopback
 * address. Settings and the latest good reply are reached through free functions in net and not
 * through a sender, so state carries over from one sender to the next within a test.
 */
#include "net/ReportSenders.h"
#include "net/ServiceSettings.h"
#include "platform/Exceptions.h"
#include "support/Fakes.h"
#include "support/LocalHttpServer.h"
#include "support/NetFakes.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

using net::JsonValue;
using testing_support::LocalHttpServer;

namespace {

JsonValue sampleErrorRecord()
{
    // The exception is built but not thrown; the record is made from the object itself.
    RuntimeException e("Disk full", 28);
    return net::buildErrorRecord(e, "Saving a plan", true);
}

JsonValue sampleDiagnostics()
{
    return JsonValue::parse(
        R"([{"Test":"Network","Message":"","Status":0},{"Test":"Screen","Message":"ok","Status":1}])");
}

QStringList keysOf(const JsonValue& obj)
{
    QStringList keys;
    for (const auto& m : obj.members())
        keys << m.key;
    return keys;
}

class SenderTest : public ::testing::Test
{
protected:
    // The guards are members, so they are already in place when this body changes the settings. No
    // scheme is set here, and the addresses expected by the tests begin with https.
    SenderTest()
    {
        net::ServiceSettings s;
        s.host = "reports.example.com";
        s.apiKey = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldY";
        net::setServiceSettings(s);
    }

    // Parses the bytes that were posted, so the checks see what a server would receive and not the
    // record that was handed in. Without an index it reads the first request.
    JsonValue postedBody(size_t i = 0) const { return JsonValue::parse(net.transport->requests.at(i).body); }

    // A result that failed below HTTP: a curl code and its text, but no status from a server. An
    // HTTP error such as 500 is the reverse case and is not made with this.
    static net::HttpResult failure(int code, const char* text)
    {
        net::HttpResult r;
        r.curlCode = code;
        r.errorText = text;
        return r;
    }

    testing_support::SeamGuard seams;
    testing_support::NetSeamGuard net;
};

} // namespace

TEST(ErrorRecord, HoldsSevenTextsInOrder)
{
    InvalidArgumentException e("Bad age", 5);
    const JsonValue record = net::buildErrorRecord(e, "Typed an age", false);
    EXPECT_EQ(keysOf(record), QStringList({ "Name", "Message", "Reason", "ErrorNumber", "Stack", "UserInfo", "Quit" }));
    // Numbers and flags are stored as text too: 5 becomes "5" and false becomes "False".
    for (const auto& m : record.members())
        EXPECT_TRUE(m.value.isString()) << m.key.toStdString();
    EXPECT_EQ(record.find("Name")->text(), "InvalidArgumentException");
    EXPECT_EQ(record.find("Message")->text(), "Bad age");
    EXPECT_EQ(record.find("Reason")->text(), "");
    EXPECT_EQ(record.find("ErrorNumber")->text(), "5");
    EXPECT_EQ(record.find("UserInfo")->text(), "Typed an age");
    EXPECT_EQ(record.find("Quit")->text(), "False");
    EXPECT_EQ(net::buildErrorRecord(e, "", true).find("Quit")->text(), "True");
    // Every frame is followed by a line end.
    const QString stack = record.find("Stack")->text();
    // The number of frames depends on the platform and may be zero. Both checks hold in that case,
    // with an empty text.
    EXPECT_EQ(stack.count('\n'), e.stackFrames().size());
    EXPECT_TRUE(stack.isEmpty() || stack.endsWith('\n'));
}

TEST_F(SenderTest, ErrorSenderPostsTheEnvelopeWithTheRecordAsERROR)
{
    const JsonValue record = sampleErrorRecord();
    net::ErrorSender sender;
    EXPECT_TRUE(sender.SubmitData(record));

    // Stops the test here if nothing was posted, since the next line indexes the list.
    ASSERT_EQ(net.transport->requests.size(), 1u);
    const net::HttpRequest& request = net.transport->requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://reports.example.com/cgi-bin/calcs/prod/ambr_comm.cgi");
    // Compared as literal header lines, so the missing space after "Host:" is part of the
    // expectation.
    EXPECT_EQ(request.headers, QStringList({ "Content-Type: application/json", "Host:reports.example.com" }));
    EXPECT_EQ(request.timeoutMs, 30000);
    // The body is compact JSON on one line; line ends inside the stack text are escaped.
    EXPECT_FALSE(request.body.contains('\n'));

    const JsonValue body = postedBody();
    EXPECT_EQ(keysOf(body),
        QStringList({ "AGE", "APIKEY", "BUILD", "CURRENT_DATE", "ENV", "ERROR", "MAC", "OS", "VERSION" }));
    EXPECT_EQ(*body.find("ERROR"), record); // members in their order, compared whole
    EXPECT_EQ(body.find("ENV")->text(), "");
    EXPECT_EQ(body.find("APIKEY")->text(), "QUJDREVGR0hJSktMTU5PUFFSU1RVVldY");
    // A delivered report leaves both the dialog and the clipboard alone.
    EXPECT_TRUE(net.failureUi->dialogs.empty());
    EXPECT_TRUE(net.failureUi->clipboard.empty());
}

TEST_F(SenderTest, DiagnosticsSenderPostsResultsAndTheNotAnErrorMarker)
{
    net::DiagnosticsSender sender;
    EXPECT_TRUE(sender.SubmitData(sampleDiagnostics()));
    const JsonValue body = postedBody();
    EXPECT_EQ(keysOf(body),
        QStringList(
            { "AGE", "APIKEY", "BUILD", "CURRENT_DATE", "DIAGNOSTICS", "ENV", "ERROR", "MAC", "OS", "VERSION" }));
    EXPECT_EQ(*body.find("DIAGNOSTICS"), sampleDiagnostics());
    // A diagnostics send fills ERROR as well, with a marker object. The presence of the key alone
    // therefore does not mean that an error is being reported.
    EXPECT_EQ(body.find("ERROR")->toCompactJson(), QByteArray(R"({"NotAnError":1})"));
}

TEST_F(SenderTest, OnlyShiftAndControlTogetherChooseTheDevelopmentPath)
{
    struct Case
    {
        bool shift, control;
        const char* path;
    };
    const Case cases[] = {
        { false, false, "/cgi-bin/calcs/prod/ambr_comm.cgi" },
        { true, false, "/cgi-bin/calcs/prod/ambr_comm.cgi" },
        { false, true, "/cgi-bin/calcs/prod/ambr_comm.cgi" },
        { true, true, "/cgi-bin/calcs/dev/ambr_comm.cgi" },
    };
    for (const Case& c : cases) {
        // Set before the sender is made, so the case holds whether the keys are read on
        // construction or in SubmitData.
        net.keyboard->shift = c.shift;
        net.keyboard->control = c.control;
        net::ErrorSender().SubmitData(sampleErrorRecord());
        // Requests pile up over the passes, so the newest one is at the back; the body below is
        // picked by the same position.
        EXPECT_EQ(net.transport->requests.back().url, QString("https://reports.example.com") + c.path);
        // ENV stays empty for all four combinations: the keys change the path and nothing in this
        // field.
        EXPECT_EQ(postedBody(net.transport->requests.size() - 1).find("ENV")->text(), "");
    }
}

TEST_F(SenderTest, AnHttpErrorStatusStillCountsAsDelivered)
{
    // Only the status and the body are set. The server did answer, so the send counts as
    // delivered; the 500 merely keeps the body from becoming the latest reply.
    net::HttpResult serverError;
    serverError.status = 500;
    serverError.body = "<html>oops</html>";
    net.transport->results.push_back(serverError);
    EXPECT_TRUE(net::ErrorSender().SubmitData(sampleErrorRecord()));
    EXPECT_TRUE(net.failureUi->dialogs.empty());
    EXPECT_EQ(net::latestSubmissionResult(), nullptr);
}

TEST_F(SenderTest, ATransportFailureCopiesTheReportAndShowsTheDialog)
{
    struct Case
    {
        bool diagnostics;
        JsonValue report;
        // The expected message, line by line. The dialog text joins these with line breaks and
        // adds one at the end.
        QStringList lines;
    };
    const Case cases[] = {
        { false,
            sampleErrorRecord(),
            { "There seems to have been an error submitting the information.",
                "The details have been copied to your Clipboard if you would like to notify the developer.",
                "Send it to support@quorvex.com with a brief explanation of what you were doing." } },
        { true,
            sampleDiagnostics(),
            { "There seems to have been an error submitting the information.",
                "The details have been copied to your Clipboard for you to forward to the developer.",
                "Send it to support@quorvex.com" } },
    };
    for (const Case& c : cases) {
        // The fake keeps what earlier passes left, and the checks below expect exactly one entry
        // of each.
        net.failureUi->clipboard.clear();
        net.failureUi->dialogs.clear();
        // Queues one result for the next request. 7 is curl's code for a connection that could not
        // be made.
        net.transport->results.push_back(failure(7, "Couldn't connect to server"));
        const bool sent
            = c.diagnostics ? net::DiagnosticsSender().SubmitData(c.report) : net::ErrorSender().SubmitData(c.report);
        EXPECT_FALSE(sent);
        // Clipboard and explanation are both compared with this one text, so what the user pastes
        // is what the dialog showed.
        const QString reportText = c.report.toCompactText();
        ASSERT_EQ(net.failureUi->clipboard, std::vector<QString>({ reportText }));
        ASSERT_EQ(net.failureUi->dialogs.size(), 1u);
        const net::SendFailureDialog& d = net.failureUi->dialogs[0];
        EXPECT_EQ(d.title, "Error");
        EXPECT_EQ(d.message, c.lines.join('\n') + '\n');
        EXPECT_EQ(d.explanation, reportText); // the report alone, not the envelope
        EXPECT_FALSE(d.explanation.contains("APIKEY"));
        EXPECT_EQ(d.actionCaption, "A connection error occurred");
        // Why, in the user's words; the library's text only as the detail.
        EXPECT_EQ(
            d.reason, "Nothing was sent. The server could not be reached: it is not answering or the network is down.");
        EXPECT_EQ(d.detail, "Couldn't connect to server");
    }
}

TEST_F(SenderTest, NoHostPostsNothingAndOnlyTheDiagnosticsSendSaysSo)
{
    // Default settings have no host; they replace the ones from the fixture's constructor.
    net::setServiceSettings(net::ServiceSettings());
    // The error report goes quietly: no host is the default.
    EXPECT_FALSE(net::ErrorSender().SubmitData(sampleErrorRecord()));
    EXPECT_TRUE(net.failureUi->dialogs.empty());
    EXPECT_TRUE(net.failureUi->clipboard.empty());
    // The user asked for the diagnostics to be sent: told, with the results on the clipboard.
    EXPECT_FALSE(net::DiagnosticsSender().SubmitData(sampleDiagnostics()));
    ASSERT_EQ(net.failureUi->dialogs.size(), 1u);
    EXPECT_EQ(net.failureUi->dialogs[0].reason,
        "Nothing was sent. No address of the developer's service is set up on this computer.");
    // The detail points the user to the [Service] section, where the address belongs.
    EXPECT_TRUE(net.failureUi->dialogs[0].detail.contains("[Service]"));
    EXPECT_EQ(net.failureUi->clipboard, std::vector<QString>({ sampleDiagnostics().toCompactText() }));
    EXPECT_TRUE(net.transport->requests.empty());
    EXPECT_EQ(net::getWebForEvent("open"), nullptr); // no reply kept
}

TEST_F(SenderTest, AnUnusableHostIsRefusedBeforeAnythingIsSent)
{
    struct Case
    {
        const char* host;
        const char* scheme;
    };
    const Case cases[] = {
        { "evil.example.com\r\nX-Injected: 1", "https" },
        { "user@host.example.com", "https" },
        { "host.example.com/path", "https" },
        { "host example.com", "https" },
        { "reports.example.com", "http" }, // plain http only for the loopback address
        { "127.0.0.1:8080", "ftp" },
        { "example.com\n", "https" },
        { "example.com:99999", "https" },
        { "example.com:0", "https" },
        { "127.0.0.1:65536", "http" },
        { "localhost\n", "http" },
    };
    for (const Case& c : cases) {
        net::ServiceSettings s;
        s.host = c.host;
        s.scheme = c.scheme;
        net::setServiceSettings(s);
        net.failureUi->dialogs.clear();
        EXPECT_FALSE(net::ErrorSender().SubmitData(sampleErrorRecord())) << c.host;
        // A host that is set but unusable brings up the dialog even for an error report, unlike an
        // empty host, which passes quietly.
        EXPECT_EQ(net.failureUi->dialogs.size(), 1u) << c.host;
        // The address builder agrees with the sender: for the same settings it gives an empty
        // text.
        EXPECT_TRUE(net::serviceRootUrl(s).isEmpty()) << c.host;
    }
    // Checked after the loop, so it covers all the passes: not one of them reached the transport.
    EXPECT_TRUE(net.transport->requests.empty());

    // Covers a host without a port, the highest port, and an IPv6 address, whose brackets set its
    // colons apart from the one before the port.
    for (const char* good : { "example.com", "example.com:443", "reports.example.com:65535", "[::1]:8443" }) {
        net::ServiceSettings s;
        s.host = good;
        // An empty text means there is no problem. Qt treats a null and an empty string as equal
        // here.
        EXPECT_EQ(net::hostProblem(s), QString()) << good;
    }
}

TEST_F(SenderTest, AGoodReplyIsReadAndKept)
{
    net::HttpResult ok;
    ok.status = 200;
    ok.body = R"({"web":[{"when":"close","url":"https://example.com/bye","modal":false}]})";
    net.transport->results.push_back(ok);
    net::ErrorSender sender;
    EXPECT_TRUE(sender.SubmitData(sampleErrorRecord()));
    ASSERT_NE(sender.reply(), nullptr);
    // Compares pointers: the kept reply is the very object the sender holds, not a second parse.
    EXPECT_EQ(net::latestSubmissionResult(), sender.reply());
    ASSERT_NE(net::latestSubmissionResult()->getWebForEvent("close"), nullptr);
    EXPECT_EQ(net::latestSubmissionResult()->getWebForEvent("close")->url, "https://example.com/bye");
    // The free function searches the latest kept reply, again without regard to case.
    EXPECT_EQ(net::getWebForEvent("CLOSE"), sender.reply()->web[0]);
    EXPECT_EQ(net::getWebForEvent("open"), nullptr);

    // A later reply that does not read leaves the kept one alone.
    net::HttpResult garbage;
    garbage.status = 200;
    garbage.body = "<html>maintenance</html>";
    net.transport->results.push_back(garbage);
    net::DiagnosticsSender later;
    // Delivery and reading are judged apart: the send succeeds, this sender has no reply, and the
    // one from the first sender stays available.
    EXPECT_TRUE(later.SubmitData(sampleDiagnostics()));
    EXPECT_EQ(later.reply(), nullptr);
    EXPECT_EQ(net::latestSubmissionResult(), sender.reply());
}

// ---- Against a server on the loopback address -------------------------------

class LocalServerSenderTest : public SenderTest
{
protected:
    // Call this once the server exists, since its port has to be known, and before SubmitData.
    // Plain http is accepted because the host is the loopback address.
    void pointAt(const QString& hostAndPort, int timeoutMs = 30000)
    {
        // Starts from the current settings, so the API key set by the fixture stays in place.
        net::ServiceSettings s = net::serviceSettings();
        s.host = hostAndPort;
        s.scheme = "http";
        s.timeoutMs = timeoutMs;
        net::setServiceSettings(s);
        net.useRealTransport();
    }
};

TEST_F(LocalServerSenderTest, AGoodReplyIsDeliveredReadAndKept)
{
    LocalHttpServer server(LocalHttpServer::Behaviour::Respond,
        200,
        R"({"web":[{"when":"open","HTML":"<p>Welcome</p>","dx":400,"dy":300,"modal":true}],"AutoUpdate":{"version":"2026.2"}})");
    pointAt(server.hostAndPort());
    net::ErrorSender sender;
    const JsonValue record = sampleErrorRecord();
    ASSERT_TRUE(sender.SubmitData(record));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const LocalHttpServer::Request& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/cgi-bin/calcs/prod/ambr_comm.cgi");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    // The Host header carries the port too, exactly as the setting gives it.
    EXPECT_EQ(r.header("Host"), server.hostAndPort().toUtf8());
    const JsonValue body = JsonValue::parse(r.body);
    EXPECT_EQ(*body.find("ERROR"), record);
    EXPECT_EQ(body.find("ENV")->text(), "");

    ASSERT_NE(sender.reply(), nullptr);
    const auto open = net::latestSubmissionResult()->getWebForEvent("open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->HTML, "<p>Welcome</p>");
    EXPECT_EQ(open->dx, 400);
    EXPECT_TRUE(open->modal);
    // The offer in this reply has only a version; an update record does not need its other keys to
    // be built.
    EXPECT_EQ(sender.reply()->AutoUpdate->version, "2026.2");
    EXPECT_TRUE(net.failureUi->dialogs.empty());
}

TEST_F(LocalServerSenderTest, AServerErrorOrAnUnreadableBodyIsStillDelivered)
{
    // The 500 comes with a body that would read as a valid reply, so there it is the status that
    // keeps it from being used. In the last pair the status is good and the body is what fails.
    const std::pair<int, QByteArray> replies[] = { { 500, "{\"web\":[]}" }, { 404, "" }, { 200, "not json at all" } };
    for (const auto& [status, body] : replies) {
        // Each pass has its own server, which is gone at the end of the pass, so the settings have
        // to be pointed at the new one.
        LocalHttpServer server(LocalHttpServer::Behaviour::Respond, status, body);
        pointAt(server.hostAndPort());
        net::DiagnosticsSender sender;
        EXPECT_TRUE(sender.SubmitData(sampleDiagnostics())) << status;
        EXPECT_EQ(sender.result().status, status);
        EXPECT_EQ(sender.reply(), nullptr);
        EXPECT_TRUE(net.failureUi->dialogs.empty());
    }
    // After three delivered reports there is still no kept reply.
    EXPECT_EQ(net::latestSubmissionResult(), nullptr);
}

TEST_F(LocalServerSenderTest, ARefusedConnectionTakesTheFailurePath)
{
    // The address itself is valid and passes the host check, so the failure comes from connecting.
    pointAt(QStringLiteral("127.0.0.1:%1").arg(LocalHttpServer::refusedPort()));
    const JsonValue record = sampleErrorRecord();
    net::ErrorSender sender;
    EXPECT_FALSE(sender.SubmitData(record));
    EXPECT_EQ(sender.result().curlCode, 7); // could not connect
    EXPECT_EQ(net.failureUi->clipboard, std::vector<QString>({ record.toCompactText() }));
    EXPECT_EQ(net.failureUi->dialogs.size(), 1u);
}

TEST_F(LocalServerSenderTest, AServerThatNeverAnswersIsGivenUpAtTheTimeLimit)
{
    LocalHttpServer server(LocalHttpServer::Behaviour::NeverAnswer);
    // The limit is 300 ms instead of the 30 seconds that pointAt sets by default, which keeps the
    // test short.
    pointAt(server.hostAndPort(), 300);
    net::ErrorSender sender;
    EXPECT_FALSE(sender.SubmitData(sampleErrorRecord()));
    EXPECT_EQ(sender.result().curlCode, 28); // operation timed out
    ASSERT_EQ(net.failureUi->dialogs.size(), 1u);
    // The 300 ms limit is worded as "1 second" and not as zero.
    EXPECT_EQ(net.failureUi->dialogs[0].reason, "Nothing was sent. The server did not answer within 1 second.");
    // The detail is the library's own text, so it is just checked for being there.
    EXPECT_FALSE(net.failureUi->dialogs[0].detail.isEmpty());
}

TEST_F(LocalServerSenderTest, AReplyThatIsNotHttpTakesTheFailurePath)
{
    // The answer does not begin with an HTTP status line, so the transfer itself fails although
    // the connection was made.
    LocalHttpServer server(LocalHttpServer::Behaviour::Garbage, 0, "\x01\x02garbage, not HTTP\r\n\r\n");
    pointAt(server.hostAndPort());
    net::DiagnosticsSender sender;
    EXPECT_FALSE(sender.SubmitData(sampleDiagnostics()));
    // Which code curl reports is left open; anything but 0 is a transport failure.
    EXPECT_NE(sender.result().curlCode, 0);
    EXPECT_EQ(net.failureUi->clipboard, std::vector<QString>({ sampleDiagnostics().toCompactText() }));
}

TEST(SendFailureUiDefault, CopiesToTheClipboardAndAsksThroughThePresenter)
{
    testing_support::SeamGuard seams;
    // Null selects the built-in UI, so the calls below reach the real clipboard and the presenter.
    // The guard above has put a recording presenter in place, so no dialog waits for an answer.
    net::setSendFailureUi(nullptr);
    net::sendFailureUi().copyToClipboard("{\"a\":1}");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "{\"a\":1}");
    // The texts fill the dialog in the order title, message, explanation, action caption, reason,
    // detail.
    net::sendFailureUi().showFailure({ "Error",
        "line 1\nline 2\nline 3\n",
        "{\"a\":1}",
        "A connection error occurred",
        "Nothing was sent. The server did not answer within 30 seconds.",
        "Timeout was reached" });
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].kind, "ask");
    EXPECT_EQ(seams.presenter->shown[0].title, "Error");
    // The message already ends with a line break, so the reason starts on its own line. The detail
    // follows behind "Details: ", and the report comes last.
    EXPECT_TRUE(seams.presenter->shown[0].text.contains(
        "line 3\nNothing was sent. The server did not answer within 30 seconds.\nDetails: Timeout was reached\n"));
    EXPECT_TRUE(seams.presenter->shown[0].text.endsWith("{\"a\":1}"));
}
