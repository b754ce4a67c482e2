/*
 * Runs downloads against local servers and checks what the user is left with: the row's texts, the
 * list of completed paths and the contents of the downloads folder. Typically a test gives a
 * Server a handler that answers from a ServedFile or misbehaves on purpose, calls start(), waits
 * in ends(), and then reads the fixture's row, completed and the server's recorded requests. Each
 * start() puts the new download in row, while completed and prompts carry on from one download to
 * the next, so tests that run several clear them or count across them. The tests at the end call
 * Socket's static helpers directly, with no server.
 */
#include "download_fixture.h"

#include "support/KilledChild.h"
#include "support/LockFault.h"
#include "support/ScalingFakes.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QTimeZone>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// Gives the digest as 64 lower-case hex characters, the form in which start() is handed the
// expected checksum.
QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

TEST_F(DownloadTest, HttpsDownloadLandsWholeAndDated)
{
    const ServedFile file = ServedFile::ofSize(300 * 1024);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    // Held weakly because the socket deletes itself once it is done; the last check of the test
    // relies on the pointer turning null.
    QPointer<Socket> socket = start(server.url("/Ambervale.dmg"), QString::fromLatin1(sha256(file.bytes)));
    ASSERT_TRUE(ends());
    const QString target = QDir(downloads()).filePath("Ambervale.dmg");
    EXPECT_EQ(completed, QStringList { target });
    EXPECT_EQ(read(target), file.bytes);
    // The file carries the date the server gave for it, not the time at which it was received.
    EXPECT_EQ(
        QFileInfo(target).lastModified().toUTC(), QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37), QTimeZone::utc()));
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    EXPECT_EQ(row->TheFile(), target);
    EXPECT_TRUE(row->Label().startsWith("Ambervale.dmg - "));
    EXPECT_EQ(entries(downloads()), QStringList { "Ambervale.dmg" });
    // The probe, then the whole file.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "HEAD");
    // A suffix range names the last ten bytes of the file. Sent with HEAD it brings no body, and
    // the row is expected to be pauseable after such an answer.
    EXPECT_EQ(requests[0].header("Range"), "bytes=-10");
    EXPECT_EQ(requests[1].method, "GET");
    // Nothing has been received yet, so the first GET asks for the file without a range. Only a
    // resumed download sends one.
    EXPECT_TRUE(requests[1].header("Range").isNull());
    EXPECT_TRUE(row->Pauseable());
    // Nothing more acts once it has finished.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(socket.isNull());
}

// Where the file system grants no lock (an NFS home without a lock
// manager), the download lands whole all the same and leaves nothing beside it.
TEST_F(DownloadTest, WithoutLocksTheDownloadLandsWholeAndAlone)
{
    testing_support::LockFault noLocks(testing_support::LockFault::NoLocks);
    const ServedFile file = ServedFile::ofSize(300 * 1024);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    start(server.url("/Ambervale.dmg"), QString::fromLatin1(sha256(file.bytes)));
    ASSERT_TRUE(ends());
    // Shows that locks were really asked for and denied. Without this check the test would also
    // pass if the fault never took effect, and would then prove nothing.
    EXPECT_GT(noLocks.refused(), 0);
    const QString target = QDir(downloads()).filePath("Ambervale.dmg");
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    EXPECT_EQ(completed, QStringList { target });
    EXPECT_EQ(read(target), file.bytes);
    EXPECT_EQ(entries(downloads()), QStringList { "Ambervale.dmg" });
}

TEST_F(DownloadTest, ACertificateNotTrustedIsATlsErrorAndLeavesNothing)
{
    net::setTransferFactory(nullptr); // the plain transport trusts only the system's authorities
    const ServedFile file = ServedFile::ofSize(1000);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    start(server.url("/Ambervale.dmg"));
    ASSERT_TRUE(ends());
    // Said in the user's words; the library's own text is the row's detail.
    EXPECT_EQ(row->ProgressLabel(), "The server's identity could not be verified, so no secure connection was made.");
    // A failed row names the file above its reason: it no longer says it is downloading.
    EXPECT_EQ(row->Label(), "Ambervale.dmg");
    EXPECT_FALSE(row->Detail.isEmpty());
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_TRUE(entries(downloads()).isEmpty());
}

TEST_F(DownloadTest, ACutTransferPausesAndResumesWithARange)
{
    const ServedFile file = ServedFile::ofSize(200 * 1000);
    // 40 percent of 200000 bytes is 80000, so the part holds bytes 0 to 79999 and the resumed
    // request must begin at 80000.
    const qint64 cut = file.bytes.size() * 40 / 100;
    // How the second GET is met: with the range asked for, with the whole file in spite of the
    // range, or with status 416. In the last case no second GET is made at all.
    enum class Resume
    {
        Partial,
        Whole,
        Refused,
        Cancelled // by the user while paused
    };
    for (const Resume how : { Resume::Partial, Resume::Whole, Resume::Refused, Resume::Cancelled }) {
        SCOPED_TRACE(int(how));
        completed.clear();
        int gets = 0;
        Server server(
            [&](const Server::Request& r) {
                // The test on the method comes before ++gets, so the HEAD probe is not counted.
                // The first GET is cut at 80000 bytes; a later one takes the branch for the
                // current case. For Whole, the answer is made from a request without headers, so
                // the Range is not seen and the full file comes back.
                Server::Reply reply = file.answer(r);
                if (r.method == "GET" && ++gets == 1)
                    reply.cutAfter = cut;
                else if (r.method == "GET" && how == Resume::Whole)
                    reply = file.answer(Server::Request { "GET", r.target, {}, {} });
                else if (r.method == "GET" && how == Resume::Refused)
                    reply = Server::Reply { 416, {}, {}, {}, -1, -1, false };
                return reply;
            },
            true);
        start(server.url("/Ambervale.dmg"));
        ASSERT_TRUE(waitFor([&] { return row->ProgressLabel() == "Paused"; }, 20000));
        EXPECT_TRUE(row->Paused());
        EXPECT_TRUE(completed.isEmpty());
        // What came so far waits for Resume in a hidden part, plainly partial.
        ASSERT_EQ(entries(downloads()), QStringList { ".Ambervale.dmg.ambervale.part" });
        EXPECT_EQ(read(QDir(downloads()).filePath(".Ambervale.dmg.ambervale.part")), file.bytes.left(cut));
        if (how == Resume::Cancelled) {
            row->setCancelable(true);
            row->Cancel();
            EXPECT_EQ(row->ProgressLabel(), "Cancelled");
            EXPECT_TRUE(entries(downloads()).isEmpty());
            // Gives late events a chance to run, so that a request or a completion arriving after
            // the cancel would show in the checks below. The two requests are the probe and the
            // GET that was cut.
            testing_support::settle(20);
            EXPECT_EQ(server.requests().size(), 2u);
            EXPECT_TRUE(completed.isEmpty());
            continue;
        }
        row->setPaused(false);
        ASSERT_TRUE(ends());
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 3u);
        // The third request follows the probe and the cut GET. The end of a byte range is
        // inclusive, so the header reads "bytes=80000-199999" for a file of 200000 bytes.
        EXPECT_EQ(requests[2].header("Range"),
            "bytes=" + QByteArray::number(cut) + "-" + QByteArray::number(file.bytes.size() - 1));
        const QString target = QDir(downloads()).filePath("Ambervale.dmg");
        // A refused range ends the download for good: it reports the status, does not fall back to
        // fetching the whole file, and gives up the part as well, so the folder ends empty.
        if (how == Resume::Refused) {
            EXPECT_EQ(row->ProgressLabel(), "The server did not send the file (HTTP status 416).");
            EXPECT_TRUE(completed.isEmpty());
            EXPECT_FALSE(QFile::exists(target));
        } else {
            EXPECT_EQ(completed, QStringList { target });
            // In the Whole case the reply starts again at byte 0. Adding it to the 80000 bytes
            // already kept would give a file of 280000 bytes.
            EXPECT_EQ(read(target), file.bytes); // identical, never doubled
        }
        EXPECT_EQ(entries(downloads()), how == Resume::Refused ? QStringList() : QStringList { "Ambervale.dmg" });
        // The next pass expects the hidden part to be alone in the folder while paused, so the
        // file that landed has to go first.
        QFile::remove(target);
    }
}

TEST_F(DownloadTest, ServerCredentialsComeFromThePromptThenFromTheStore)
{
    const ServedFile file = ServedFile::ofSize(5000);
    // Basic credentials are the name and password joined by a colon, in Base64. The password holds
    // a space to show that it travels unchanged.
    const QByteArray good = "Basic " + QByteArray("adviser:s3cret pass").toBase64();
    Server server(
        [&](const Server::Request& r) {
            if (r.header("Authorization") != good)
                return Server::Reply {
                    401, { { "WWW-Authenticate", "Basic realm=\"downloads\"" } }, {}, {}, -1, -1, false
                };
            return file.answer(r);
        },
        true);
    // The capture has to be in place before the first download starts, so that it covers the
    // prompt and both transfers.
    testing_support::LogCapture log;
    answerPrompts("adviser", "s3cret pass");
    start(server.url("/first.dmg"));
    ASSERT_TRUE(ends());
    // The server refuses the probe and the GET alike when they lack credentials, yet one question
    // is enough: the answer given for the first serves the second too.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(promptMessages.value(0), "Authentication Required to Access 127.0.0.1");
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    // A second download from the same place and realm asks nobody.
    start(server.url("/second.dmg"));
    ASSERT_TRUE(ends());
    // The count was not reset, so staying at 1 means the second download found its credentials in
    // the store.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    // Looks for the first word of the password only, so a log line that broke it at the space
    // would be caught as well.
    EXPECT_FALSE(log.lines.join("\n").contains("s3cret"));
}

TEST_F(DownloadTest, AServerThatKeepsRefusingEndsAfterFourPrompts)
{
    Server server(
        [](const Server::Request&) {
            return Server::Reply {
                401, { { "WWW-Authenticate", "Basic realm=\"downloads\"" } }, {}, {}, -1, -1, false
            };
        },
        true);
    answerPrompts("adviser", "wrong");
    start(server.url("/Ambervale.dmg"));
    ASSERT_TRUE(ends());
    // The server never accepts, so the number of prompts is the download's whole budget: after the
    // fourth wrong answer it fails instead of asking a fifth time.
    EXPECT_EQ(prompts, 4);
    EXPECT_EQ(row->ProgressLabel(), "Authentication Failed");
    EXPECT_TRUE(entries(downloads()).isEmpty());

    // Cancel at the first prompt ends at once.
    prompts = 0;
    // Takes the place of the runner that answerPrompts() set up. The cast is to a reference, so a
    // dialog of another class would throw std::bad_cast and fail the test instead of being
    // cancelled unnoticed.
    utility::setModalRunner([this](QDialog& dialog) {
        ++prompts;
        dynamic_cast<ActivityViewer_AuthenticationWindow&>(dialog).CancelButton_Action();
    });
    start(server.url("/Ambervale.dmg"));
    ASSERT_TRUE(ends());
    // Cancelling is not treated as a wrong answer: the remaining prompts of the budget are not
    // used.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(row->ProgressLabel(), "Authentication Failed");
}

TEST_F(DownloadTest, AProxyDemandingCredentials)
{
    const ServedFile file = ServedFile::ofSize(40 * 1000);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    testing_support::LocalConnectProxy proxy("proxyuser", "pr0xy-pass");
    // Names the proxy by filling in address and port and returning true. The two unnamed strings
    // are left untouched, so the proxy's demand has to be met by the prompt.
    const auto viaProxy = [&](QString& address, qint64& port, QString&, QString&) {
        address = QStringLiteral("127.0.0.1");
        port = proxy.port();
        return true;
    };
    testing_support::LogCapture log;
    answerPrompts("proxyuser", "pr0xy-pass");
    start(server.url("/Ambervale.dmg"), QString(), true, viaProxy);
    ASSERT_TRUE(ends());
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(promptMessages.value(0), "Proxy Authentication Required to Access Proxy for 127.0.0.1");
    // A lower bound, so that a transport opening further connections does not fail the test.
    EXPECT_GE(proxy.tunnels(), 2);

    // The second download uses the store: no prompt.
    start(server.url("/Second.dmg"), QString(), true, viaProxy);
    ASSERT_TRUE(ends());
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    EXPECT_EQ(prompts, 1);

    // The password is nowhere to be read: not in the log, the row, or a file.
    EXPECT_FALSE(log.lines.join("\n").contains("pr0xy-pass"));
    EXPECT_FALSE(row->Label().contains("pr0xy") || row->ProgressLabel().contains("pr0xy"));
    for (const QString& name : entries(downloads()))
        EXPECT_FALSE(read(QDir(downloads()).filePath(name)).contains("pr0xy-pass"));
}

TEST_F(DownloadTest, AProxyThatKeepsRefusingFailsAfterTheBudget)
{
    const ServedFile file = ServedFile::ofSize(1000);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    testing_support::LocalConnectProxy proxy("proxyuser", "right");
    answerPrompts("proxyuser", "wrong");
    start(server.url("/Ambervale.dmg"), QString(), true, [&](QString& address, qint64& port, QString&, QString&) {
        address = QStringLiteral("127.0.0.1");
        port = proxy.port();
        return true;
    });
    ASSERT_TRUE(ends());
    // The proxy gets the same budget of four prompts as a server that keeps refusing.
    EXPECT_EQ(prompts, 4);
    EXPECT_EQ(row->ProgressLabel(), "Authentication Failed");
    // No tunnel was ever opened, so nothing of the download reached the server behind the proxy.
    EXPECT_EQ(proxy.tunnels(), 0);
}

TEST_F(DownloadTest, Redirects)
{
    const ServedFile file = ServedFile::ofSize(2000);
    Server plain(Server::Behaviour::Respond, 200, "plain");
    const QByteArray plainUrl = "http://" + plain.hostAndPort().toLatin1() + "/Ambervale.dmg";
    // Counts the requests for the loop addresses, and also numbers them: each answer points to a
    // new address, /loop1, /loop2 and so on. The download therefore cannot stop by noticing a
    // repeated address and has to count.
    int hops = 0;
    Server server(
        [&](const Server::Request& r) {
            // A Location without a leading slash is resolved against the address that sent it, so
            // from /relative it leads to /files/Ambervale.dmg.
            if (r.target == "/relative")
                return Server::Reply { 302, { { "Location", "files/Ambervale.dmg" } }, {}, {}, -1, -1, false };
            if (r.target == "/to-plain")
                return Server::Reply { 302, { { "Location", plainUrl } }, {}, {}, -1, -1, false };
            if (r.target == "/temporary")
                return Server::Reply { 307, { { "Location", "/files/Ambervale.dmg" } }, {}, {}, -1, -1, false };
            if (r.target.startsWith("/loop")) {
                ++hops;
                return Server::Reply {
                    302, { { "Location", "/loop" + QByteArray::number(hops) } }, {}, {}, -1, -1, false
                };
            }
            return file.answer(r);
        },
        true);
    const QByteArray absolute = server.url("/files/Ambervale.dmg").toLatin1();

    start(server.url("/relative"));
    ASSERT_TRUE(ends());
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    EXPECT_EQ(server.requests().at(1).target, "/files/Ambervale.dmg");
    // The file is named after the address first asked for, "relative", and not after the one the
    // redirect led to.
    EXPECT_EQ(read(QDir(downloads()).filePath("relative")), file.bytes);

    start(server.url("/to-plain"));
    ASSERT_TRUE(ends());
    EXPECT_TRUE(row->ProgressLabel().startsWith("The download was redirected to an address that is not secure"));
    // The redirect is turned down before anything is asked of the plain server, so it records no
    // request.
    EXPECT_TRUE(plain.requests().empty());

    start(server.url("/loop"));
    ASSERT_TRUE(ends());
    EXPECT_EQ(row->ProgressLabel(), "The download was sent on to other addresses too many times.");
    // The first request and five followed redirects make six. The sixth answer points to /loop6,
    // which is never fetched.
    EXPECT_EQ(hops, 6);

    start(server.url("/temporary"));
    ASSERT_TRUE(ends());
    // Status 307 is not followed, although its Location leads to a file this server would serve.
    // It is reported like any other unexpected status.
    EXPECT_EQ(row->ProgressLabel(), "The server did not send the file (HTTP status 307).");
    EXPECT_FALSE(absolute.isEmpty());
}

TEST_F(DownloadTest, AWrongDigestLeavesNothing)
{
    const ServedFile file = ServedFile::ofSize(10 * 1000);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    // The text has the length and the characters of a real SHA-256 digest, so the refusal comes
    // from comparing it with the received bytes and not from its form.
    start(server.url("/Ambervale.dmg"), QString(64, QLatin1Char('a')));
    ASSERT_TRUE(ends());
    EXPECT_TRUE(row->ProgressLabel().startsWith("The download was refused: its checksum does not match"));
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_TRUE(entries(downloads()).isEmpty());
}

// Received in its destination folder itself, the file never takes the name
// it is to have: it lands there whole, replaces an earlier file of that name
// once checked, leaves it as it was when refused, and nothing else stays in
// the folder.
TEST_F(DownloadTest, ReceivedBesideItsTarget)
{
    const ServedFile file = ServedFile::ofSize(10 * 1000);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    const QString target = QDir(downloads()).filePath("Ambervale.dmg");
    const QByteArray earlier = "the earlier installer";
    // Every refused case here starts with an earlier file in place, and the checks on contents and
    // folder below depend on it. A refused download into an empty folder would need other
    // expectations.
    const struct
    {
        const char* name;
        bool earlierFile;
        bool checksumMatches;
    } cases[] = {
        { "into an empty folder", false, true },
        { "refused over an earlier file", true, false },
        { "checked over an earlier file", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous pass left. On the first pass there is nothing to remove, and
        // the failure is ignored.
        QFile::remove(target);
        if (c.earlierFile) {
            // The object goes out of scope at the end of this block, which closes the file and
            // writes out its contents before the download starts.
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(earlier);
        }
        completed.clear();
        start(server.url("/Ambervale.dmg"),
            c.checksumMatches ? QString::fromLatin1(sha256(file.bytes)) : QString(64, QLatin1Char('a')));
        ASSERT_TRUE(ends());
        EXPECT_TRUE(row->ProgressLabel().startsWith(c.checksumMatches ? "Finished" : "The download was refused"))
            << row->ProgressLabel().toStdString();
        EXPECT_EQ(completed, c.checksumMatches ? QStringList { target } : QStringList());
        // A matching checksum replaces the earlier file with the new bytes; a mismatch leaves the
        // earlier bytes as they were.
        EXPECT_EQ(read(target), c.checksumMatches ? file.bytes : earlier);
        EXPECT_EQ(entries(downloads()), QStringList { "Ambervale.dmg" });
    }
}

TEST_F(DownloadTest, NotFoundOnTheProbeOrTheFile)
{
    for (const bool probeFails : { true, false }) {
        SCOPED_TRACE(probeFails);
        const ServedFile file = ServedFile::ofSize(1000);
        Server server(
            [&](const Server::Request& r) {
                // With probeFails set, the HEAD already gets the 404. Otherwise the probe succeeds
                // and only the GET fails. The HTML body of the error must not be saved as the file
                // in either case.
                if (probeFails || r.method == "GET")
                    return Server::Reply { 404, {}, "<html>Not here</html>", {}, -1, -1, false };
                return file.answer(r);
            },
            true);
        start(server.url("/Ambervale.dmg"));
        ASSERT_TRUE(ends());
        EXPECT_EQ(row->ProgressLabel(), "The server does not have the file (HTTP status 404).");
        EXPECT_EQ(row->Label(), "Ambervale.dmg");
        EXPECT_TRUE(completed.isEmpty());
        EXPECT_TRUE(entries(downloads()).isEmpty());
    }
}

TEST_F(DownloadTest, HostileNamesStayInsideDownloads)
{
    const ServedFile file = ServedFile::ofSize(1000);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    // Lies in the home folder, outside the downloads folder, and must keep its contents whatever
    // the address ends in.
    QFile sentinel(QDir(m_home.path()).filePath("sentinel"));
    ASSERT_TRUE(sentinel.open(QIODevice::WriteOnly));
    sentinel.write("keep");
    sentinel.close();
    ASSERT_TRUE(QDir(downloads()).mkdir("AmbervaleUpdate")); // a folder named like the target
    // The last segments are "..", ".", nothing and a hidden name. None is usable, so each download
    // falls back to the name AmbervaleUpdate, which the folder made above already holds.
    for (const char* ending : { "/..", "/.", "/", "/.x" }) {
        SCOPED_TRACE(ending);
        start(server.url("/dir") + QString::fromLatin1(ending));
        EXPECT_EQ(QFileInfo(QDir(downloads()).filePath("AmbervaleUpdate")).isDir(), true);
        ASSERT_TRUE(ends());
        EXPECT_EQ(row->ProgressLabel(), "Finished");
        ASSERT_EQ(completed.size(), 1);
        EXPECT_EQ(QFileInfo(completed[0]).absolutePath(), QFileInfo(downloads()).absoluteFilePath());
        // The space at the end of the prefix matters: it matches a numbered name and not the bare
        // one. The number is left open because the files of earlier passes stay in the folder.
        EXPECT_TRUE(QFileInfo(completed[0]).fileName().startsWith("AmbervaleUpdate "));
        // The size check above expects the one path added by the current pass.
        completed.clear();
    }
    EXPECT_EQ(read(sentinel.fileName()), "keep");
    EXPECT_TRUE(QFileInfo(QDir(downloads()).filePath("AmbervaleUpdate")).isDir());
}

TEST_F(DownloadTest, ALinkAtTheTargetIsNeverFollowed)
{
    const ServedFile file = ServedFile::ofSize(1000);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    const QString outside = QDir(m_home.path()).filePath("outside.txt");
    QFile guard(outside);
    ASSERT_TRUE(guard.open(QIODevice::WriteOnly));
    guard.write("outside");
    guard.close();
    ASSERT_TRUE(QFile::link(outside, QDir(downloads()).filePath("Ambervale.dmg")));
    start(server.url("/Ambervale.dmg"));
    ASSERT_TRUE(ends());
    EXPECT_EQ(read(outside), "outside");
    // An ordinary earlier file of this name would be replaced, but a link counts as taken: the
    // download lands under the next numbered name and the link's target is not written to.
    EXPECT_EQ(completed, QStringList { QDir(downloads()).filePath("Ambervale.dmg 1") });
}

TEST_F(DownloadTest, CancelWhileTheServerHoldsTheBody)
{
    const ServedFile file = ServedFile::ofSize(100 * 1000);
    // The held answer keeps the body back until release(), so the cancel is sure to come in the
    // middle of the transfer.
    Server server([&](const Server::Request& r) { return file.heldAnswer(r); }, true);
    QPointer<Socket> socket = start(server.url("/Ambervale.dmg"));
    ASSERT_TRUE(waitFor([&] { return server.holding(); }, 20000));
    // The part being received is hidden: nothing in the folder looks like the file.
    ASSERT_TRUE(waitFor([&] { return !entries(downloads()).isEmpty(); }));
    EXPECT_EQ(entries(downloads()), QStringList { ".Ambervale.dmg.ambervale.part" });
    row->setCancelable(true);
    row->Cancel();
    // Checked without running the event loop in between: Cancel() sets the text and removes the
    // part before it returns.
    EXPECT_EQ(row->ProgressLabel(), "Cancelled");
    EXPECT_TRUE(entries(downloads()).isEmpty());
    // Whatever the server still sends now comes too late. It must neither complete the cancelled
    // download nor bring its part back.
    server.release();
    testing_support::settle(20);
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_TRUE(entries(downloads()).isEmpty());
    EXPECT_FALSE(ActivityViewer_DefaultActivityWindow::exists());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(socket.isNull());
}

// A name as long as the file system takes lands whole under that very name,
// checked; a numbered name, when that one is taken, is cut to fit. The part
// it is received in has a name of its own length, whatever the file's.
TEST_F(DownloadTest, NamesAsLongAsTheFileSystemTakes)
{
    const ServedFile file = ServedFile::ofSize(20 * 1000);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    // Ten characters, 241 and four make 255, all of them one byte in UTF-8.
    const QString ascii = "Ambervale-" + QString(241, QLatin1Char('x')) + ".pkg";
    // 83 times three bytes is 249, and the six of "ab.pkg" make 255. This name has only 89
    // characters, so a limit counted in characters would judge it wrongly.
    const QString wide = QString(83, QChar(0x5E74)) + "ab.pkg"; // 83 three-byte characters
    ASSERT_EQ(ascii.toUtf8().size(), 255);
    ASSERT_EQ(wide.toUtf8().size(), 255);
    // In the last case the number has to fit within the same 255 bytes: the first 253 characters
    // are kept and " 1" is added, which costs the name the "kg" of its ending.
    const struct
    {
        const char* name;
        QString offered;
        bool folderOfThatName;
        QString lands;
    } cases[] = {
        { "255 characters", ascii, false, ascii },
        { "255 bytes of UTF-8", wide, false, wide },
        { "the name is a folder's", ascii, true, ascii.left(253) + " 1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder with all it holds, including the directory a case may have made under
        // the offered name.
        ASSERT_TRUE(QDir(downloads()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(downloads()));
        if (c.folderOfThatName) {
            ASSERT_TRUE(QDir(downloads()).mkdir(c.offered));
        }
        completed.clear();
        start(server.url("/" + c.offered), QString::fromLatin1(sha256(file.bytes)));
        ASSERT_TRUE(ends());
        EXPECT_EQ(row->ProgressLabel(), "Finished");
        const QString target = QDir(downloads()).filePath(c.lands);
        EXPECT_EQ(completed, QStringList { target });
        EXPECT_EQ(read(target), file.bytes);
        // Looks for parts only, because in the last case the directory with the offered name
        // rightly stays in the folder.
        EXPECT_TRUE(parts(downloads()).isEmpty());
    }
}

// The download a killed run left behind: its part in the destination
// folder, locked by nobody. The child test receives half of it and stops.
constexpr char KillChildFolder[] = "AMB_DOWNLOAD_KILL_FOLDER";
// The child prints this once half the file has come, and the parent looks for it in the child's
// output. Both sides must use the same text.
constexpr char HalfReceivedMark[] = "HALF OF THE FILE RECEIVED";
// Used by both processes, so the parent can work out the half the child received: 524288 of
// 1048576 bytes.
constexpr qsizetype KilledFileSize = 1024 * 1024;

// Run by the next test in a process of its own: receives the first half of
// the file from a server that then stalls, and stops for good.
TEST_F(DownloadTest, ChildReceivesUntilKilled)
{
    // The parent test passes its own downloads folder through this variable. In an ordinary run it
    // is not set and the test is skipped, as it would otherwise never return.
    const QString folder = qEnvironmentVariable(KillChildFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of AKilledDownloadLeavesNoFileAndTheNextRemovesItsPart";
    const ServedFile file = ServedFile::ofSize(KilledFileSize);
    const qint64 half = KilledFileSize / 2;
    Server server(
        [&](const Server::Request& r) {
            Server::Reply reply = file.answer(r);
            if (r.method == "GET") {
                // Called for the body piece by piece. Pieces from the half onwards wait 1200 times
                // 100 milliseconds, two minutes, which is longer than the 60 seconds allowed for
                // receiving the first half.
                reply.bodySource = [&](qint64 offset, qint64 length) {
                    // The second half never comes; the wait only ends a child nobody killed.
                    for (int i = 0; offset >= half && i < 1200; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    return file.bytes.mid(offset, length);
                };
            }
            return reply;
        },
        true);
    // Built directly and not through start(), because the part has to lie in the parent's folder
    // and not in that of this process's own fixture.
    auto* socket = new Socket(server.url("/Short.pkg"), folder, list, nullptr, true);
    QPointer<Socket> alive(socket);
    // The pointer is tested before each reading, so a download that failed and deleted itself
    // makes the wait fail instead of being read after its end.
    ASSERT_TRUE(waitFor([&] { return alive && alive->TotalReceived() >= half; }, 60000));
    std::printf("%s %s\n", HalfReceivedMark, qPrintable(alive->tempFile()));
    // Output to a pipe or file is buffered, and this process never ends normally. Without the
    // flush the parent would not see the mark.
    std::fflush(stdout);
    // pause() returns when a signal has been handled, hence the loop. The test must not return:
    // its clean-up would run, and the part would not be left as a killed process leaves it.
    for (;;)
        ::pause();
}

// A download killed midway leaves no file that looks like the installer:
// only its hidden part, which the next download into the folder removes
// before it receives its own.
TEST_F(DownloadTest, AKilledDownloadLeavesNoFileAndTheNextRemovesItsPart)
{
    // Keeps the child process from starting a child of its own.
    if (!qEnvironmentVariableIsEmpty(KillChildFolder))
        GTEST_SKIP();
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QByteArray output
        = testing_support::runChildUntilKilled(QStringLiteral("DownloadTest.ChildReceivesUntilKilled"),
            KillChildFolder,
            downloads(),
            HalfReceivedMark,
            temporary.path());
    // Without the mark the child never got as far as half the file, and the checks on its
    // leftovers would say nothing.
    ASSERT_TRUE(output.contains(HalfReceivedMark)) << output.toStdString();

    // Nothing visible; the part is plainly partial, and no more than the half that came.
    EXPECT_EQ(entries(downloads()), QStringList { ".Short.pkg.ambervale.part" });
    // An upper bound only: bytes counted as received need not all have been written to the part
    // when the process was killed.
    EXPECT_LE(QFileInfo(QDir(downloads()).filePath(".Short.pkg.ambervale.part")).size(), KilledFileSize / 2);

    const ServedFile file = ServedFile::ofSize(KilledFileSize);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    start(server.url("/Short.pkg"), QString::fromLatin1(sha256(file.bytes)));
    ASSERT_TRUE(ends());
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    // One entry shows two things: the killed run's part is gone, and the new download's own part
    // has become the file.
    EXPECT_EQ(entries(downloads()), QStringList { "Short.pkg" });
    EXPECT_EQ(read(QDir(downloads()).filePath("Short.pkg")), file.bytes);
}

// Two downloads of one file at once each have a part of their own; the
// second's start leaves the first's alone.
TEST_F(DownloadTest, ADownloadUnderWayKeepsItsPartWhenAnotherStarts)
{
    const ServedFile file = ServedFile::ofSize(100 * 1000);
    // Two servers, so that the first download can be held in the middle while the second runs to
    // its end.
    Server holding([&](const Server::Request& r) { return file.heldAnswer(r); }, true);
    Server serving([&](const Server::Request& r) { return file.answer(r); }, true);
    start(holding.url("/Ambervale.dmg"));
    // The next start() replaces row, so the first download's row is kept here and put back later
    // for ends() to wait on.
    const Item::Ptr first = row;
    ASSERT_TRUE(waitFor([&] { return holding.holding(); }, 20000));
    ASSERT_EQ(entries(downloads()), QStringList { ".Ambervale.dmg.ambervale.part" });
    start(serving.url("/Ambervale.dmg"));
    ASSERT_TRUE(ends());
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    // The first download's part is still there beside the second's finished file, so a new
    // download removes only parts that nobody is using.
    EXPECT_EQ(entries(downloads()), (QStringList { ".Ambervale.dmg.ambervale.part", "Ambervale.dmg" }));
    holding.release();
    row = first;
    ASSERT_TRUE(ends());
    EXPECT_EQ(row->ProgressLabel(), "Finished");
    // The first download lands under the same name and replaces the second's file; it does not
    // take a numbered name.
    EXPECT_EQ(entries(downloads()), QStringList { "Ambervale.dmg" });
    EXPECT_EQ(read(QDir(downloads()).filePath("Ambervale.dmg")), file.bytes);
}

TEST_F(DownloadTest, OnlyHttpsIsFetched)
{
    Server plain(Server::Behaviour::Respond, 200, "plain");
    start("http://" + plain.hostAndPort() + "/Ambervale.dmg");
    ASSERT_TRUE(ends());
    EXPECT_EQ(row->ProgressLabel(), "The update can only be downloaded from a secure (https) address.");
    // The address alone is enough for the refusal: not even a probe reaches the plain server.
    EXPECT_TRUE(plain.requests().empty());
}

TEST(DownloadHelpers, HeaderDates)
{
    // A complete date and time is kept to the second. When the zone or the seconds are missing,
    // the day is kept and the time becomes midnight UTC. Without a year, or from empty text, the
    // result is an invalid QDateTime.
    const struct
    {
        const char* value;
        QDateTime expected;
    } cases[] = {
        { "Sun, 06 Nov 1994 08:49:37 GMT", QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37), QTimeZone::utc()) },
        { "Sun, 06 Nov 1994 08:49:37", QDateTime(QDate(1994, 11, 6), QTime(0, 0), QTimeZone::utc()) },
        { "Sun, 06 Nov 1994 08:49 GMT", QDateTime(QDate(1994, 11, 6), QTime(0, 0), QTimeZone::utc()) },
        { "16 Nov 1994 08:49:37 GMT", QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37), QTimeZone::utc()) },
        { "", QDateTime() },
        { "Sun, 06 Nov", QDateTime() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Socket::ModifiedHeaderToDate(QString::fromLatin1(c.value)), c.expected);
    }
    // The first three letters decide, in either case, so "November" counts as 11. Text shorter
    // than that gives -1.
    const struct
    {
        const char* name;
        int month;
    } months[] = { { "Nov", 11 }, { "NOV", 11 }, { "November", 11 }, { "May", 5 }, { "Ma", -1 }, { "", -1 } };
    for (const auto& m : months)
        EXPECT_EQ(Socket::MonthToInteger(QString::fromLatin1(m.name)), m.month) << m.name;
}

TEST(DownloadHelpers, SizesInUnitsOf1024)
{
    // A unit is left only when its value exceeds 1024: 1024 bytes stay "1024" and 1025 become
    // "1.0K", just as 1048576 is still "1024.0K". Larger values are rounded to one decimal:
    // 5000000 / 1048576 is about 4.77, shown as "4.8M".
    const struct
    {
        // A double because the largest case, three times 1024 cubed, does not fit in a 32-bit
        // integer.
        double bytes;
        const char* text;
    } cases[] = { { 0, "0" },
        { 512, "512" },
        { 1024, "1024" },
        { 1025, "1.0K" },
        { 1536, "1.5K" },
        { 1048576, "1024.0K" },
        { 1048577, "1.0M" },
        { 5000000, "4.8M" },
        { 3221225472.0, "3.0G" } };
    for (const auto& c : cases)
        EXPECT_EQ(Socket::FormatDataString(c.bytes), c.text) << c.bytes;
}

TEST(DownloadHelpers, TargetNames)
{
    // The name is what follows the last slash, a query included. If that is empty, begins with a
    // dot or holds a control character such as a tab, the fixed name AmbervaleUpdate is used.
    const struct
    {
        const char* url;
        const char* name;
    } cases[] = {
        { "https://x/y/Setup.dmg", "Setup.dmg" },
        { "https://x/y/Setup.dmg?v=2", "Setup.dmg?v=2" },
        { "https://x/..", "AmbervaleUpdate" },
        { "https://x/.", "AmbervaleUpdate" },
        { "https://x/", "AmbervaleUpdate" },
        { "https://x/.bashrc", "AmbervaleUpdate" },
        { "https://x/a\tb", "AmbervaleUpdate" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Socket::targetNameFor(QString::fromLatin1(c.url)), c.name) << c.url;
    // The key has the host in lower case and the default port written out, but not the path. That
    // is why two files from one server and realm can share stored credentials.
    EXPECT_EQ(Socket::serverKey(QUrl("https://Host.example/x"), "realm"), "https://host.example:443 realm");
}

} // namespace
