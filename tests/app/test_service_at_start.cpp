#include "app/ServiceWindows.h"
#include "app/StartupReply.h"
#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "diagnostics/DiagnosticsWindow.h"
#include "net/HttpTransfer.h"
#include "net/ReportSenders.h"
#include "net/ServiceSettings.h"
#include "net/WebSites.h"
#include "support/ClientFileFixtures.h"
#include "support/CommandFakes.h"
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

#include <algorithm>

#include <gtest/gtest.h>

// The program's exchange with the maker's web service, end to end: the real
// application object with the program's own windows (main window, message
// window, offer window, activity list, diagnostics window) and the real
// network code, against servers of the test on 127.0.0.1 that speak https
// with a throwaway certificate.

namespace {

using testing_support::StartupHarness;

const QByteArray ServicePath = "/cgi-bin/calcs/prod/ambr_comm.cgi";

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

        // The application as the program makes it: its main window, its way of
        // showing the service's messages and offers, the shared menu bars.
        AppMenus::installMenuBars();
        Application::Collaborators c = h.application->collaborators();
        c.createMainWindow = &WorksheetFactory::createMainWindow;
        c.showWeb = &ServiceWindows::showWeb;
        c.clientFileLoader = nullptr;
        c.chooseFirstTheme = [this] {
            // The user takes a moment over the theme: the service's reply may come in meanwhile.
            if (themeChoiceWaitsForTheReply)
                waitFor([] { return !StartupReply::pending(); }, 10000);
            app().setCurrentTheme(QStringLiteral("classic"));
        };
        c.exitEventLoop = [this](int code) { events << QStringLiteral("exit %1").arg(code); };
        h.application.reset();
        h.application = std::make_unique<Application>(app(), c);
        ServiceWindows::offerUpdates();

        // The real network, trusting the test's authority besides the system's.
        net::setTransport(std::make_shared<net::CurlTransport>(Server::testAuthorityFile()));
        net::setTransferFactory([] {
            auto transfer = std::make_unique<net::HttpTransfer>();
            transfer->caFile = Server::testAuthorityFile();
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
    static std::vector<Server::Request> posts(const Server& server)
    {
        std::vector<Server::Request> out;
        for (const Server::Request& r : server.requests())
            if (r.method == "POST")
                out.push_back(r);
        return out;
    }

    StartupHarness h;
    testing_support::SystemInfoGuard systemInfo;
    testing_support::OpenerGuard open;
    bool themeChoiceWaitsForTheReply = false;
    QStringList events;
};

TEST_F(ServiceAtStartTest, AnOpenMessageInByThenShowsInTheMessageWindowAtStart)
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

    ASSERT_FALSE(h.open());

    // The envelope went out once, at start, carrying no report.
    const auto sent = posts(server);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Host"), server.hostAndPort().toUtf8());
    const net::JsonValue envelope = net::JsonValue::parse(sent[0].body);
    EXPECT_EQ(envelope.find("VERSION")->text(), "2026.1");
    EXPECT_EQ(envelope.find("ERROR"), nullptr);
    EXPECT_EQ(envelope.find("DIAGNOSTICS"), nullptr);

    ASSERT_TRUE(frmHTMLView::isOpen());
    frmHTMLView& window = frmHTMLView::instance();
    ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
    EXPECT_EQ(window.windowTitle(), "Welcome to 2026");
    EXPECT_EQ(window.size(), QSize(500, 300));
    EXPECT_TRUE(window.HTMLViewer1()->toPlainText().contains("From the service"));
    EXPECT_NE(mainWindow(), nullptr);

    // The update the same reply offers waits until the user has closed the message.
    EXPECT_FALSE(waitFor([&] { return offers > 0; }, 4 * dlgUpdateAvailable::OfferRetryMs));
    window.close();
    ASSERT_TRUE(waitFor([&] { return offers > 0; }));
    EXPECT_FALSE(messageShownAtOffer);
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
    // The server takes the request and never answers.
    Server server(
        [](const Server::Request&) {
            Server::Reply silent;
            silent.silent = true;
            return silent;
        },
        true);
    install(server.hostAndPort());
    bool painted = false;
    bool unansweredAtPaint = false;
    class FirstPaint : public QObject
    {
    public:
        std::function<void(QObject*)> seen;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                seen(watched);
            return false;
        }
    } firstPaint;
    firstPaint.seen = [&](QObject* watched) {
        if (!painted && mainWindow() && watched == mainWindow()) {
            painted = true;
            unansweredAtPaint = StartupReply::pending();
        }
    };
    qApp->installEventFilter(&firstPaint);

    ASSERT_FALSE(h.open());
    ASSERT_TRUE(waitFor([&] { return painted; }, StartupReply::TimeLimitMs - 1000));
    qApp->removeEventFilter(&firstPaint);
    EXPECT_TRUE(unansweredAtPaint) << "the main window was first painted after the request had ended";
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
    h.application->collaborators().arguments = { QStringLiteral("Diagnostics") };
    bool closedAfterSending = false;
    h.application->collaborators().showDiagnostics = [&] {
        DiagnosticsWindow window;
        window.show();
        window.pbRunTests()->click();
        ASSERT_TRUE(waitFor([&] { return window.pbSendData()->isEnabled(); }, 20000));
        EXPECT_EQ(window.rowTag(0).Message, "Network connection succeeded");
        window.pbSendData()->click();
        closedAfterSending = !window.isVisible();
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
}

} // namespace
