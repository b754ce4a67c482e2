#include "net/Transport.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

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
