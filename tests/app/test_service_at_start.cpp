#include "app/ServiceWindows.h"
#include "app/StartupReply.h"
#include "app/WorksheetFactory.h"
#include "diagnostics/DiagnosticsWindow.h"
#include "net/HttpTransfer.h"
#include "net/ReportSenders.h"
#include "net/ServiceSettings.h"
#include "net/WebSites.h"
#include "support/ClientFileFixtures.h"
#include "support/CommandFakes.h"
#include "support/KilledChild.h"
#include "support/ScalingFakes.h"
#include "support/StartupFakes.h"
#include "support/WaitFor.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/SystemFolders.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/net/activity/ActivityList.h"
#include "ui/net/activity/HTTPFileDownloadSocket.h"
#include "ui/net/download_fixture.h"
#include "ui/net/frmHTMLView.h"
#include "ui/net/update/InstallerLauncher.h"
#include "ui/net/update/dlgUpdateAvailable.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

// The program's exchange with the maker's web service, end to end: the real
// application object with the program's own windows (main window, message
// window, offer window, activity list, diagnostics window) and the real
// network code, against servers of the test on 127.0.0.1 that speak https
// with a throwaway certificate.

namespace {

using testing_support::StartupHarness;

const QByteArray ServicePath = "/cgi-bin/calcs/prod/ambr_comm.cgi";
// The service host of a child process that quits during the request, the
// authority its server's certificate comes from, and the file to which that
// server adds a byte for each request it has read.
constexpr char QuitChildHost[] = "AMB_QUIT_CHILD_HOST";
constexpr char QuitChildAuthority[] = "AMB_QUIT_CHILD_AUTHORITY";
constexpr char QuitChildArrivals[] = "AMB_QUIT_CHILD_ARRIVALS";

// The authority the servers' certificates come from: a child process is
// given its parent's, and so makes none of its own.
QString testAuthority()
{
    const QString given = qEnvironmentVariable(QuitChildAuthority);
    return given.isEmpty() ? Server::testAuthorityFile() : given;
}

QByteArray page(const char* title)
{
    return QByteArray("<html><head><title>") + title + "</title></head><body><p>From the service</p></body></html>";
}

// The reply to the request at start, and an installer of known bytes.
struct Service
{
    QByteArray reply;
    ServedFile installer = ServedFile::ofSize(64 * 1024);

    Server::Reply answer(const Server::Request& request) const
    {
        if (request.method != "POST" || request.target != ServicePath)
            return installer.answer(request);
        Server::Reply r;
        r.headers.append({ QByteArray("Content-Type"), QByteArray("application/json") });
        r.body = reply;
        return r;
    }
};

class ServiceAtStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(h.seams.folders->documents());
        QDir(h.seams.folders->root()).mkpath("Downloads");
        testing_support::resetDataLayer();
        systemInfo.info
            ->folders[{ quint64(SystemFolders::Directories::Downloads), quint64(SystemFolders::Domains::All) }]
            = QStringList { downloads() };
        InstallerLauncher::setMounter(nullptr);

        // The application as the program makes it, with its way of showing
        // the service's messages and offers.
        h.useTheProgramsWindows([this](Application::Collaborators& c) {
            c.showWeb = &ServiceWindows::showWeb;
            c.chooseFirstTheme = [this] {
                // The user takes a moment over the theme: the service's reply may come in meanwhile.
                if (themeChoiceWaitsForTheReply)
                    waitFor([] { return !StartupReply::pending(); }, 10000);
                app().setCurrentTheme(QStringLiteral("classic"));
            };
            c.exitEventLoop = [this](int code) { events << QStringLiteral("exit %1").arg(code); };
        });
        ServiceWindows::followReplies();

        // The real network, trusting the test's authority besides the system's.
        net::setTransport(std::make_shared<net::CurlTransport>(testAuthority()));
        net::setTransferFactory([] {
            auto transfer = std::make_unique<net::HttpTransfer>();
            transfer->caFile = testAuthority();
            return transfer;
        });
    }
    void TearDown() override
    {
        EXPECT_TRUE(StartupReply::waitForEnd(15000));
        testing_support::settle();
        net::setReplyObserver(nullptr);
        utility::setModalRunner(nullptr);
        utility::setWindowRunner(nullptr);
        if (frmHTMLView::isOpen())
            delete &frmHTMLView::instance();
        if (dlgUpdateAvailable::isOpen())
            delete &dlgUpdateAvailable::instance();
        net::setTransferFactory(nullptr);
        ActivityViewer_HTTPFileDownloadSocket::clearCredentials();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        net::waitForTransferWorkers(10000);
        InstallerLauncher::resetMounter();
        h.application.reset();
        utility::WindowFactories::clear();
        menu::setRecentFileHost(nullptr);
        frmWorksheet2011::setMenuBarSource(nullptr);
        testing_support::resetDataLayer();
        net::setMakerSite(QString());
    }

    // The master settings files, with the service's host when one is given.
    void install(const QString& host, const QByteArray& registry = "[Kex]\nTHEME = classic\n")
    {
        h.writeMasterFiles(registry);
        if (!host.isEmpty())
            StartupHarness::write(h.master() + "/Plan.ini",
                StartupHarness::read(h.master() + "/Plan.ini") + "\n[Service]\nHost = " + host.toUtf8() + "\n");
    }
    QString downloads() const { return QDir(h.seams.folders->root()).filePath("Downloads"); }
    QWidget* mainWindow() const { return h.application->mainWindow(); }
    // The timer with which a waiting update offer looks again whether it may show.
    static QTimer* offerRetryTimer()
    {
        for (QTimer* timer : QCoreApplication::instance()->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            if (timer->isActive() && timer->interval() == dlgUpdateAvailable::OfferRetryMs)
                return timer;
        return nullptr;
    }
    // A server's answer: it takes the request and never answers.
    static Server::Reply silence(const Server::Request&)
    {
        Server::Reply silent;
        silent.silent = true;
        return silent;
    }
    static std::vector<Server::Request> posts(const Server& server)
    {
        std::vector<Server::Request> out;
        for (const Server::Request& r : server.requests())
            if (r.method == "POST")
                out.push_back(r);
        return out;
    }

    // Sees the main window's first paint, and whether a message of the
    // service had been laid out by then.
    class FirstPaint : public QObject
    {
    public:
        explicit FirstPaint(ServiceAtStartTest& test)
            : m_test(test)
        {
            qApp->installEventFilter(this);
        }
        ~FirstPaint() override { qApp->removeEventFilter(this); }
        bool seen = false;
        bool requestPending = false;
        bool messageLaidOut = false;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (!seen && event->type() == QEvent::Paint && m_test.mainWindow() && watched == m_test.mainWindow()) {
                seen = true;
                requestPending = StartupReply::pending();
                messageLaidOut = frmHTMLView::isOpen() && !frmHTMLView::instance().HTMLViewer1()->document()->isEmpty();
            }
            return false;
        }

    private:
        ServiceAtStartTest& m_test;
    };

    StartupHarness h;
    testing_support::SystemInfoGuard systemInfo;
    testing_support::OpenerGuard open;
    bool themeChoiceWaitsForTheReply = false;
    QStringList events;
};

TEST_F(ServiceAtStartTest, AnOpenMessageInByThenShowsAfterTheFirstPaint)
{
    Service service;
    service.reply = R"({"web":[{"when":"open","dx":500,"dy":300,"HTML":")" + page("Welcome to 2026")
        + R"("}],"AutoUpdate":{"version":"2026.2","url":"https://127.0.0.1/Ambervale.dmg"}})";
    Server server([&](const Server::Request& r) { return service.answer(r); }, true);
    install(server.hostAndPort(), "[Kex]\n"); // no theme yet: the first-run choice takes its time
    themeChoiceWaitsForTheReply = true;
    int offers = 0;
    bool messageShownAtOffer = true;
    utility::setModalRunner([&](QDialog& dialog) {
        ++offers;
        messageShownAtOffer = frmHTMLView::isOpen() && frmHTMLView::instance().isVisible();
        dynamic_cast<dlgUpdateAvailable&>(dialog).cmdLater_Action();
    });
    FirstPaint firstPaint(*this);

    ASSERT_FALSE(h.open());

    // The envelope went out once, at start, carrying no report.
    const auto sent = posts(server);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Host"), server.hostAndPort().toUtf8());
    const net::JsonValue envelope = net::JsonValue::parse(sent[0].body);
    EXPECT_EQ(envelope.find("VERSION")->text(), "2026.1");
    EXPECT_EQ(envelope.find("ERROR"), nullptr);
    EXPECT_EQ(envelope.find("DIAGNOSTICS"), nullptr);
    ASSERT_NE(net::latestSubmissionResult(), nullptr) << "the reply was in by the time start-up looked";

    ASSERT_TRUE(waitFor([&] { return frmHTMLView::isOpen() && frmHTMLView::instance().isVisible(); }));
    // Nothing the service sent was laid out before the main window was painted.
    EXPECT_TRUE(firstPaint.seen);
    EXPECT_FALSE(firstPaint.messageLaidOut);
    frmHTMLView& window = frmHTMLView::instance();
    EXPECT_EQ(window.windowTitle(), "Welcome to 2026");
    EXPECT_EQ(window.size(), QSize(500, 300));
    EXPECT_TRUE(window.HTMLViewer1()->toPlainText().contains("From the service"));

    // The update the same reply offers waits until the user has closed the message:
    // it looks again several times, sped up here, and stays away while the message shows.
    QTimer* retry = nullptr;
    ASSERT_TRUE(waitFor([&] { return (retry = offerRetryTimer()) != nullptr; }));
    int looks = 0;
    QObject::connect(retry, &QTimer::timeout, retry, [&] { ++looks; });
    retry->setInterval(1);
    ASSERT_TRUE(waitFor([&] { return offers > 0 || looks >= 4; }));
    EXPECT_EQ(offers, 0);
    window.close();
    ASSERT_TRUE(waitFor([&] { return offers > 0; }));
    EXPECT_FALSE(messageShownAtOffer);
    // The message showed once.
    testing_support::settle(10);
    EXPECT_FALSE(frmHTMLView::isOpen() && frmHTMLView::instance().isVisible());
}

TEST_F(ServiceAtStartTest, AnOpenMessageThatComesAfterStartUpShowsAtOnce)
{
    // A reply 300 ms after the request, as over a real network: start-up has
    // passed the place where it looks for one. The message asks for a size
    // out of any range: the window keeps its own.
    std::atomic<bool> mainWindowMade = false;
    std::atomic<qint64> sentAtMs = -1;
    QElapsedTimer clock;
    clock.start();
    Service service;
    service.reply
        = R"({"web":[{"when":"open","dx":-2147483649,"dy":99999999999,"HTML":")" + page("Later news") + R"("}]})";
    Server server(
        [&](const Server::Request& r) {
            if (r.method == "POST") {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                // A slow start under the sanitizers would have the reply in before start-up looks.
                for (int i = 0; i < 1000 && !mainWindowMade; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                sentAtMs = clock.elapsed();
            }
            return service.answer(r);
        },
        true);
    install(server.hostAndPort());
    h.application->collaborators().createMainWindow = [&] {
        QWidget* main = WorksheetFactory::createMainWindow();
        mainWindowMade = true;
        return main;
    };

    ASSERT_FALSE(h.open());
    EXPECT_EQ(h.themeChoicesShown, 0) << "nothing held the start";
    EXPECT_EQ(net::latestSubmissionResult(), nullptr) << "the reply came before start-up looked";

    ASSERT_TRUE(waitFor([&] { return sentAtMs >= 0; }, 10000));
    ASSERT_TRUE(waitFor([&] { return frmHTMLView::isOpen() && frmHTMLView::instance().isVisible(); },
        int(sentAtMs + 1000 - clock.elapsed())))
        << "the message did not show within a second of the reply";
    frmHTMLView& window = frmHTMLView::instance();
    EXPECT_EQ(window.windowTitle(), "Later news");
    EXPECT_EQ(window.size(), QSize(800, 600));
    EXPECT_TRUE(mainWindow()->isVisible());
}

TEST_F(ServiceAtStartTest, AMessageLargerThanTheCapIsNeverLaidOut)
{
    // 3.9 MB of text, under the 4 MB a reply may have; in by the time start-up looks.
    Service service;
    service.reply = R"({"web":[{"when":"open","HTML":")" + page("Large")
        + QByteArray("<p>").append(QByteArray("Lorem ipsum dolor sit amet. ").repeated(140000)) + R"("}]})";
    ASSERT_LT(service.reply.size(), net::CurlTransport::maxReplyBytes);
    Server server([&](const Server::Request& r) { return service.answer(r); }, true);
    install(server.hostAndPort(), "[Kex]\n");
    themeChoiceWaitsForTheReply = true;
    FirstPaint firstPaint(*this);

    ASSERT_FALSE(h.open());
    ASSERT_NE(net::getWebForEvent("open"), nullptr);
    ASSERT_TRUE(waitFor([&] { return firstPaint.seen; }));
    EXPECT_FALSE(firstPaint.messageLaidOut);
    // The message's turn comes after the paint; it is dropped, and nothing shows.
    ASSERT_TRUE(waitFor([] { return frmHTMLView::isOpen(); }));
    testing_support::settle(10);
    EXPECT_FALSE(frmHTMLView::instance().isVisible());
    EXPECT_TRUE(frmHTMLView::instance().HTMLViewer1()->document()->isEmpty());
}

TEST_F(ServiceAtStartTest, ACloseMessageIsSeenBeforeTheProgramEnds)
{
    Service service;
    service.reply = R"({"web":[{"when":"close","modal":false,"HTML":")" + page("Goodbye") + R"("}]})";
    Server server([&](const Server::Request& r) { return service.answer(r); }, true);
    install(server.hostAndPort());
    ASSERT_FALSE(h.open());
    // A reply that comes after start-up is kept for the quit.
    ASSERT_TRUE(waitFor([] { return net::getWebForEvent("close") != nullptr; }, 10000));
    EXPECT_FALSE(frmHTMLView::isOpen()) << "nothing for the start";

    utility::setWindowRunner([this](QWidget& shown) {
        auto* window = dynamic_cast<frmHTMLView*>(&shown);
        ASSERT_NE(window, nullptr);
        events << QStringLiteral("shown %1 %2")
                      .arg(window->HTMLViewer1()->documentTitle())
                      .arg(window->isModal ? "modal" : "modeless");
        window->close();
    });
    EXPECT_TRUE(h.application->requestQuit(0));
    EXPECT_EQ(events, QStringList({ "shown Goodbye modal", "exit 0" }));
}

TEST_F(ServiceAtStartTest, ANewerOfferReachesTheOfferWindowAndDownloadsIntoItsActivityList)
{
    Service service;
    Server server([&](const Server::Request& r) { return service.answer(r); }, true);
    const QByteArray digest = QCryptographicHash::hash(service.installer.bytes, QCryptographicHash::Sha256).toHex();
    service.reply = R"({"AutoUpdate":{"version":"2026.2","notes":"Faster reports.","url":")"
        + server.url("/Ambervale-2026.2.dmg").toUtf8() + R"(","sha256":")" + digest + R"("}})";
    install(server.hostAndPort());

    QStringList offers;
    bool mainWindowShownFirst = false;
    QString rowDuringDownload;
    utility::setModalRunner([&](QDialog& dialog) {
        auto* window = dynamic_cast<dlgUpdateAvailable*>(&dialog);
        ASSERT_NE(window, nullptr);
        offers << window->ReleaseVersion()->text();
        mainWindowShownFirst = mainWindow() && mainWindow()->isVisible();
        window->show();
        QPointer<dlgUpdateAvailable> alive(window);
        window->cmdInstall()->click();
        ActivityViewer_ActivityList* list = window->ActivityViewer_ActivityList1();
        EXPECT_TRUE(list->isVisible());
        ASSERT_NE(window->download(), nullptr);
        const auto row = window->download()->activityRow();
        ASSERT_NE(row, nullptr);
        // The download's row joins the window's list.
        EXPECT_TRUE(waitFor([&] {
            return std::find(list->ProcessItems.begin(), list->ProcessItems.end(), row) != list->ProcessItems.end();
        }));
        rowDuringDownload = row->Label();
        // The installer lands, is checked and handed to the system; the window closes.
        EXPECT_TRUE(waitFor(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return alive.isNull() || !alive->isVisible();
            },
            20000));
    });

    ASSERT_FALSE(h.open());
    ASSERT_TRUE(waitFor([&] { return !offers.isEmpty(); }, 10000));
    EXPECT_EQ(offers, QStringList { "2026.2" });
    EXPECT_TRUE(mainWindowShownFirst);
    EXPECT_TRUE(rowDuringDownload.contains("Ambervale-2026.2.dmg")) << rowDuringDownload.toStdString();
    const QString installer = QDir(downloads()).filePath("Ambervale-2026.2.dmg");
    EXPECT_EQ(open.opener->files, QStringList { installer });
    QFile file(installer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), service.installer.bytes);

    // Once per run: a later reply with the offer shows nothing more.
    net::setLatestSubmissionResult(net::latestSubmissionResult());
    testing_support::settle();
    EXPECT_EQ(offers.size(), 1);
}

TEST_F(ServiceAtStartTest, AnOfferNoNewerThanTheProgramIsNotShown)
{
    Service service;
    service.reply = R"({"AutoUpdate":{"version":"2026.1","url":"https://127.0.0.1/Ambervale.dmg"}})";
    Server server([&](const Server::Request& r) { return service.answer(r); }, true);
    install(server.hostAndPort());
    int offers = 0;
    utility::setModalRunner([&](QDialog&) { ++offers; });
    ASSERT_FALSE(h.open());
    ASSERT_TRUE(waitFor([] { return net::latestSubmissionResult() != nullptr; }, 10000));
    testing_support::settle();
    EXPECT_EQ(offers, 0);
    EXPECT_FALSE(dlgUpdateAvailable::isOpen());
}

TEST_F(ServiceAtStartTest, ASilentServerDelaysNothing)
{
    Server server(&silence, true);
    install(server.hostAndPort());
    FirstPaint firstPaint(*this);

    ASSERT_FALSE(h.open());
    ASSERT_TRUE(waitFor([&] { return firstPaint.seen; }, StartupReply::TimeLimitMs - 1000));
    EXPECT_TRUE(firstPaint.requestPending) << "the main window was first painted after the request had ended";
    // The request the paint did not wait for is the one the server holds.
    EXPECT_TRUE(waitFor([&] { return !server.requests().empty(); })) << "the request never reached the server";
}

TEST_F(ServiceAtStartTest, WithoutAHostNothingIsAskedInAnyMode)
{
    Server server([](const Server::Request&) { return Server::Reply(); }, true);
    struct Case
    {
        const char* name;
        QByteArray service; // the section "Service" of Plan.ini
        QStringList arguments;
    };
    const Case cases[] = {
        { "no section", "", {} },
        { "an empty host", "[Service]\nHost =\n", {} },
        { "only the maker's site", "[Service]\nMakerSite = " + server.url("/").toUtf8() + "\n", {} },
        { "diagnostics mode", "", { QStringLiteral("Diagnostics") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(QString());
        // The user's copy, once the first start has made it, is the one read.
        const QByteArray plan = StartupHarness::read(h.master() + "/Plan.ini") + "\n" + c.service;
        StartupHarness::write(h.master() + "/Plan.ini", plan);
        if (QFileInfo::exists(h.dataFolder() + "/Plan.ini"))
            StartupHarness::write(h.dataFolder() + "/Plan.ini", plan);
        h.application->collaborators().arguments = c.arguments;
        h.application->collaborators().showDiagnostics = [] {
            // The network test of the diagnostics window.
            NetworkTest test;
            test.Run();
            EXPECT_EQ(test.Message, "Network Connection failed:No service host is set.");
        };
        h.open();
        EXPECT_FALSE(StartupReply::pending());
        EXPECT_TRUE(net::serviceSettings().host.isEmpty());
        testing_support::settle();
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ServiceAtStartTest, DiagnosticsModeSendsToTheSameHost)
{
    Server server([](const Server::Request&) { return Server::Reply(); }, true);
    // The settings files of an earlier run, which the diagnostics mode reads but leaves alone.
    install(server.hostAndPort());
    for (const char* name : { "Plan.ini", "Registry.ini", "Dodu.ini" })
        StartupHarness::write(h.dataFolder() + "/" + name, StartupHarness::read(h.master() + "/" + name));
    const QString plan = h.dataFolder() + "/Plan.ini";
    const QByteArray before = StartupHarness::read(plan);
    // The diagnostics run beside the program: what that program keeps stays.
    const QString registry = h.dataFolder() + "/Registry.ini";
    const QByteArray keptByTheProgram = "[Kex]\nTHEME = Metal\n";
    h.application->collaborators().arguments = { QStringLiteral("Diagnostics") };
    bool closedAfterSending = false;
    h.application->collaborators().showDiagnostics = [&] {
        DiagnosticsWindow window;
        window.show();
        // The window paces its tests for the eye; here they run back to back.
        window.findChild<QTimer*>(QStringLiteral("Timer1"))->setInterval(0);
        window.pbRunTests()->click();
        ASSERT_TRUE(waitFor([&] { return window.pbSendData()->isEnabled(); }, 20000));
        EXPECT_EQ(window.rowTag(0).Message, "Network connection succeeded");
        window.pbSendData()->click();
        closedAfterSending = !window.isVisible();
        // Meanwhile the program on the same home quits, keeping its settings.
        StartupHarness::write(registry, keptByTheProgram);
    };

    EXPECT_EQ(h.open(), 0);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET"); // the network test
    EXPECT_EQ(requests[0].target, "/");
    EXPECT_EQ(requests[1].target, ServicePath); // the results
    EXPECT_NE(net::JsonValue::parse(requests[1].body).find("DIAGNOSTICS"), nullptr);
    EXPECT_TRUE(closedAfterSending);
    EXPECT_FALSE(StartupReply::pending()) << "the diagnostics mode asks nothing at start";
    EXPECT_EQ(app().PlanIni, nullptr);
    EXPECT_EQ(StartupHarness::read(plan), before);
    EXPECT_EQ(StartupHarness::read(registry), keptByTheProgram);
}

// The child of the next test: a whole start on this process's own event
// loop, quit after the main window's first paint while the server holds the
// request unanswered. The quit comes once the request is known to have
// reached the server, in the same step that finds it still out; a request
// that ended first (a start slowed by a busy machine may outlast its time
// limit) is asked again. The run then ends as the program's does: the event
// loop, the application, then the statics.
TEST_F(ServiceAtStartTest, QuitDuringTheRequestInAChildProcess)
{
    const QString host = qEnvironmentVariable(QuitChildHost);
    if (host.isEmpty())
        GTEST_SKIP() << "run by QuittingDuringTheRequestIsSafeAndQuick";
    install(host);
    net::setTransport(std::make_shared<net::CurlTransport>(qEnvironmentVariable(QuitChildAuthority)));
    h.application->collaborators().exitEventLoop = [](int code) { QCoreApplication::exit(code); };
    FirstPaint firstPaint(*this);
    const QString arrivalsFile = qEnvironmentVariable(QuitChildArrivals);
    const auto arrivals = [&] { return QFileInfo(arrivalsFile).size(); };
    qint64 arrivalsBefore = 0; // those of the requests before the one out now
    int asked = 1;
    bool pendingAtQuit = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (!firstPaint.seen)
            return;
        if (arrivals() > arrivalsBefore && StartupReply::pending()) {
            watch.stop();
            pendingAtQuit = true;
            h.application->requestQuit(0);
            return;
        }
        if (!StartupReply::pending()) {
            arrivalsBefore = arrivals();
            StartupReply::ask();
            ++asked;
        }
    });
    watch.start(1);
    QTimer::singleShot(0, h.application.get(), [this] { h.open(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(firstPaint.seen);
    EXPECT_TRUE(pendingAtQuit) << "the quit came without a request out";
    // The quit stopped the request; its end is waited for, not assumed
    // within the quit's own bound, which a busy machine may outlast.
    EXPECT_TRUE(StartupReply::waitForEnd(60000)) << "the stopped request never ended";
    if (asked > 1)
        qInfo("The request was asked %d times before one was seen at the server.", asked);
}

TEST_F(ServiceAtStartTest, QuittingDuringTheRequestIsSafeAndQuick)
{
    if (!qEnvironmentVariableIsEmpty(QuitChildHost))
        GTEST_SKIP();
    // Twenty runs, two at a time: one child loads while the other waits on
    // its request. More at once only compete for the cores the other test
    // programs use, and each child's start then costs the more.
    constexpr int runs = 20;
    constexpr int together = 2;
    QTemporaryDir arrivals;
    ASSERT_TRUE(arrivals.isValid());
    for (int first = 0; first < runs; first += together) {
        std::vector<std::unique_ptr<Server>> servers;
        std::vector<std::unique_ptr<QProcess>> children;
        for (int run = first; run < first + together; ++run) {
            const QString arrivalsFile = arrivals.filePath(QString::number(run));
            servers.push_back(std::make_unique<Server>(
                [arrivalsFile](const Server::Request& request) {
                    if (request.method == "POST") {
                        QFile file(arrivalsFile);
                        if (file.open(QIODevice::Append))
                            file.write("+");
                    }
                    return silence(request);
                },
                true));
            QProcessEnvironment environment = testing_support::childEnvironment();
            environment.insert(QString::fromLatin1(QuitChildHost), servers.back()->hostAndPort());
            environment.insert(QString::fromLatin1(QuitChildAuthority), Server::testAuthorityFile());
            environment.insert(QString::fromLatin1(QuitChildArrivals), arrivalsFile);
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                QStringLiteral("detect_leaks=1:abort_on_error=1:allocator_release_to_os_interval_ms=-1"));
            environment.insert(QStringLiteral("UBSAN_OPTIONS"), QStringLiteral("print_stacktrace=1:halt_on_error=1"));
            auto child = std::make_unique<QProcess>();
            child->setProcessEnvironment(environment);
            child->setProcessChannelMode(QProcess::MergedChannels);
            child->start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--gtest_filter=ServiceAtStartTest.QuitDuringTheRequestInAChildProcess") });
            children.push_back(std::move(child));
        }
        for (int i = 0; i < together; ++i) {
            SCOPED_TRACE(first + i);
            QProcess& child = *children[size_t(i)];
            // No hang: nothing may hold the end for long.
            const bool ended = child.waitForFinished(120000);
            if (!ended)
                child.kill();
            child.waitForFinished(5000);
            const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
            ASSERT_TRUE(ended) << output;
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
            EXPECT_EQ(child.exitCode(), 0) << output;
            EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
            for (const char* report : { "Sanitizer", "runtime error" })
                EXPECT_EQ(output.find(report), std::string::npos) << output;
            EXPECT_FALSE(posts(*servers[size_t(i)]).empty()) << "the request never reached the server\n" << output;
        }
    }
}

} // namespace
