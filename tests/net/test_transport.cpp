#include "net/TransferFailure.h"
#include "net/Transport.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using net::CurlTransport;
using net::HttpRequest;
using testing_support::LocalHttpServer;

TEST(CurlTransportTest, PostsHeadersInOrderAndTheWholeBody)
{
    LocalHttpServer server(LocalHttpServer::Behaviour::Respond, 200, R"({"ok":1})");
    // Large enough for libcurl to ask for "100 Continue" first.
    const QByteArray body = "{\"text\":\"" + QByteArray(200000, 'x') + "\"}";
    const auto result = CurlTransport().perform(HttpRequest::post("http://" + server.hostAndPort() + "/p?q=1",
        { "Content-Type: application/json", "Host:" + server.hostAndPort(), "X-Third: 3" },
        body));
    ASSERT_TRUE(result.completed()) << result.errorMessage.toStdString();
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, QByteArray(R"({"ok":1})"));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/p?q=1");
    EXPECT_EQ(requests[0].body, body);
    // Our Host line replaces libcurl's own; the others follow in the order given.
    QList<QByteArray> ours;
    for (const auto& h : requests[0].headers) {
        if (h.first == "Content-Type" || h.first == "Host" || h.first == "X-Third")
            ours << h.first;
    }
    EXPECT_EQ(ours, QList<QByteArray>({ "Host", "Content-Type", "X-Third" }));
    EXPECT_EQ(requests[0].header("Host"), server.hostAndPort().toUtf8());
    EXPECT_EQ(requests[0].header("X-Third"), "3");
}

TEST(CurlTransportTest, APlainRequestIsAGet)
{
    LocalHttpServer server(LocalHttpServer::Behaviour::Respond, 404, "missing");
    const auto result = CurlTransport().perform(HttpRequest::get("http://" + server.hostAndPort()));
    EXPECT_TRUE(result.completed()); // an HTTP error status is still a completed exchange
    EXPECT_EQ(result.status, 404);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/");
    EXPECT_EQ(HttpRequest::get("x").timeoutMs, 30000);
}

TEST(CurlTransportTest, RefusesHeaderLinesThatSmuggleInMore)
{
    LocalHttpServer server(LocalHttpServer::Behaviour::Respond);
    const auto result
        = CurlTransport().perform(HttpRequest::post("http://" + server.hostAndPort(), { "Host:a\r\nX-Evil: 1" }, "{}"));
    EXPECT_FALSE(result.completed());
    EXPECT_TRUE(server.requests().empty());
}

TEST(CurlTransportTest, AnOversizedReplyEndsTheTransfer)
{
    LocalHttpServer server(LocalHttpServer::Behaviour::Respond, 200, QByteArray(CurlTransport::maxReplyBytes + 1, 'a'));
    const auto result = CurlTransport().perform(HttpRequest::get("http://" + server.hostAndPort()));
    EXPECT_FALSE(result.completed());
    EXPECT_TRUE(result.body.size() <= CurlTransport::maxReplyBytes);
}

TEST(CurlTransportTest, OnlyHttpAndHttpsAreSpoken)
{
    const auto result = CurlTransport().perform(HttpRequest::get("file:///etc/hostname"));
    EXPECT_FALSE(result.completed());
    EXPECT_TRUE(result.body.isEmpty());
}

// Real failures of the library, told in the user's words with its own text as the detail.
TEST(TransferFailureTest, RealFailuresInTheUsersWords)
{
    const LocalHttpServer silent(LocalHttpServer::Behaviour::NeverAnswer);
    const LocalHttpServer secure([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply(); }, true);
    struct Case
    {
        QString url;
        int timeoutMs;
        const char* words;
    };
    const Case cases[] = {
        { QStringLiteral("http://127.0.0.1:%1/").arg(LocalHttpServer::refusedPort()),
            30000,
            "The server could not be reached: it is not answering or the network is down." },
        { silent.url("/"), 1500, "The server did not answer within 2 seconds." },
        // A certificate nobody vouches for is refused.
        { secure.url("/"), 30000, "The server's identity could not be verified, so no secure connection was made." },
    };
    for (const Case& c : cases) {
        HttpRequest request = HttpRequest::get(c.url);
        request.timeoutMs = c.timeoutMs;
        const net::HttpResult result = CurlTransport().perform(request);
        ASSERT_FALSE(result.completed()) << c.url.toStdString();
        EXPECT_EQ(net::transferFailureWords(result.curlCode, c.timeoutMs), c.words) << c.url.toStdString();
        EXPECT_FALSE(net::transferFailureDetail(result.errorText, result.errorMessage).isEmpty());
    }
    // Trusting the test's authority, the same server answers.
    EXPECT_TRUE(
        CurlTransport(LocalHttpServer::testAuthorityFile()).perform(HttpRequest::get(secure.url("/"))).completed());

    EXPECT_EQ(net::transferFailureWords(28, 1000), "The server did not answer within 1 second.");
    EXPECT_EQ(net::transferFailureDetail("Couldn't connect", "Failed to connect to https://ann:secret@host/ port 1"),
        "Couldn't connect: Failed to connect to https://host/ port 1");
    EXPECT_EQ(net::transferFailureDetail("Timeout", "Timeout"), "Timeout");
    EXPECT_EQ(net::statusFailureWords(404), "The server does not have the file (HTTP status 404).");
    EXPECT_EQ(net::statusFailureWords(503), "The server had a problem and could not send the file (HTTP status 503).");
}

// A transfer stopped from another thread ends at once, wherever it waits:
// for a silent server's answer, in the middle of a TLS handshake the server
// never finishes, or before it has connected at all.
TEST(CurlTransportTest, AStoppedTransferEndsLongBeforeItsTimeLimit)
{
    const LocalHttpServer silent(LocalHttpServer::Behaviour::NeverAnswer);
    const LocalHttpServer secureSilent(
        [](const LocalHttpServer::Request&) {
            LocalHttpServer::Reply reply;
            reply.silent = true;
            return reply;
        },
        true);
    for (const QString& url : { silent.url("/"), secureSilent.url("/") }) {
        for (const bool stopFirst : { false, true }) {
            SCOPED_TRACE(url.toStdString() + (stopFirst ? " stopped before it began" : " stopped while it waits"));
            HttpRequest request = HttpRequest::post(url, {}, "{}");
            request.timeoutMs = 60000;
            request.stop = std::make_shared<net::TransferStop>();
            if (stopFirst)
                request.stop->stop();
            std::promise<net::HttpResult> done;
            std::thread transfer(
                [&] { done.set_value(CurlTransport(LocalHttpServer::testAuthorityFile()).perform(request)); });
            std::future<net::HttpResult> result = done.get_future();
            // It waits: nothing ends it but the stop.
            if (!stopFirst) {
                EXPECT_EQ(result.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
                request.stop->stop();
            }
            const bool ended = result.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
            EXPECT_TRUE(ended) << "the stop did not end the transfer";
            transfer.join();
            if (ended) {
                EXPECT_FALSE(result.get().completed());
            }
        }
    }
}
