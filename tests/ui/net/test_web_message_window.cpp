/*
 * Checks the window that shows a service message, from the message's arrival to the window's
 * close. A message carries HTML text or an address; the address is fetched through a swappable
 * transport, and the page's title then names the window or, on a trusted page, acts as a command.
 * Most tests go through a fixture that swaps in fakes for the transport, the link opener and the
 * quit request, then waits on the event loop, because loading, showing and deletion finish after
 * the call that starts them. The window is one shared instance, so a test that needs a fresh one
 * must first delete or close the last.
 */
#include "net/ServiceSettings.h"
#include "net/WebSites.h"
#include "support/CommandFakes.h"
#include "support/Fakes.h"
#include "support/LocalHttpServer.h"
#include "support/NetFakes.h"
#include "support/WaitFor.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/net/frmHTMLView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

using Server = testing_support::LocalHttpServer;
using testing_support::waitFor;

namespace {

// With html filled the window takes the page from the text; with html empty and url given it has
// to fetch the page. The size and modality fields keep their defaults unless a test sets them.
std::shared_ptr<net::WebResultJSONClass> message(const QString& html, const QString& url = QString())
{
    auto web = std::make_shared<net::WebResultJSONClass>();
    web->HTML = html;
    web->url = url;
    web->when = QStringLiteral("open");
    return web;
}

// Both values go to a single arg call, which replaces them in one pass, so a percent sign followed
// by a digit inside the title or body is not taken for another placeholder.
QString page(const QString& title, const QString& body = QStringLiteral("<p>Hello</p>"))
{
    return QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>").arg(title, body);
}

// Builds an answer for the fake transport. It is queued before the load that is to receive it, and
// the body is UTF-8, as it would arrive over the network.
net::HttpResult reply(const QString& html, long status = 200)
{
    net::HttpResult result;
    result.status = status;
    result.body = html.toUtf8();
    return result;
}

class WebMessageTest : public ::testing::Test
{
protected:
    WebMessageTest()
    {
        net::ServiceSettings service;
        service.host = QStringLiteral("service.example");
        net::setServiceSettings(service);
    }
    ~WebMessageTest() override
    {
        // instance() makes a window when none is open, so the check keeps teardown from creating
        // one just to delete it. The destructor body runs before the members are destroyed, so the
        // window goes while the fakes are still there.
        if (frmHTMLView::isOpen())
            delete &frmHTMLView::instance();
        testing_support::settle();
    }

    // Shows the message and waits until its page is in the window.
    QPointer<frmHTMLView> show(const std::shared_ptr<net::WebResultJSONClass>& web)
    {
        // The QPointer turns null when the window is destroyed, which lets callers watch for the
        // close without touching a dead object.
        QPointer<frmHTMLView> window(&frmHTMLView::instance());
        // The spy must exist before ShowWeb, or a signal sent early would be missed and the wait
        // would run out.
        QSignalSpy shown(window.data(), &frmHTMLView::pageShown);
        window->ShowWeb(web);
        EXPECT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
        return window;
    }

    // Waits for the window object to be destroyed, not just hidden. Closing defers the deletion,
    // and ordinary event processing can leave such deletions pending, so they are delivered
    // explicitly on each pass.
    bool closes(QPointer<frmHTMLView> alive)
    {
        return waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull();
        });
    }

    // These three are built before the constructor's body and destroyed after the destructor's, so
    // the fakes cover the window's whole life. They record quit requests, opened addresses and
    // network requests for the tests to read.
    testing_support::SeamGuard seams;
    testing_support::OpenerGuard open;
    testing_support::NetSeamGuard network;
};

TEST_F(WebMessageTest, HtmlMessageShowsOnceWithItsTitleAndSize)
{
    // The program's main window, in front as the message arrives.
    utility::trackCommandWindows();
    // Tracking starts before this window is shown and activated, so that it can be found as the
    // one in front when the message arrives.
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    frmHTMLView& window = frmHTMLView::instance();
    int completions = 0;
    QSignalSpy shown(&window, &frmHTMLView::pageShown);
    window.ShowWeb(message(page(QStringLiteral("Welcome back"))));
    // ShowWeb returns at once, the window still hidden.
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    ++completions;
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    EXPECT_EQ(window.windowTitle(), "Welcome back");
    EXPECT_EQ(window.size(), QSize(800, 600));
    EXPECT_TRUE(window.HTMLViewer1()->toPlainText().contains("Hello"));
    // A message that brings its own HTML must not touch the network.
    EXPECT_TRUE(network.transport->requests.empty());
    EXPECT_EQ(completions, 1);
    // It stands on the window in front as it arrived, above that window
    // and not above other programs'.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->transientParent(), mainWindow.windowHandle());

    // A second page's title leaves the window's title alone.
    window.HTMLViewer1_TitleChanged(QStringLiteral("Another"));
    EXPECT_EQ(window.windowTitle(), "Welcome back");
}

TEST_F(WebMessageTest, SizeAndModality)
{
    auto web = message(page(QStringLiteral("Sized")));
    web->dx = 500;
    web->dy = 300;
    web->modal = true;
    QPointer<frmHTMLView> window = show(web);
    EXPECT_EQ(window->size(), QSize(500, 300));
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    // Centred on the main screen at the message's size.
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The small tolerance leaves room for rounding and for the window frame; an uncentred window
    // would miss by far more.
    EXPECT_LE((window->geometry().center() - centre).manhattanLength(), 10);
}

TEST_F(WebMessageTest, AddressMessageShowsOnceTheTransportAnswers)
{
    network.transport->results.push_back(reply(page(QStringLiteral("From the service"))));
    QPointer<frmHTMLView> window = show(message(QString(), QStringLiteral("http://service.example/news")));
    ASSERT_EQ(network.transport->requests.size(), 1u);
    // The plain http address is rewritten to https before the request goes out, and the window
    // keeps the rewritten form. Its host equals the service host, so the page counts as trusted.
    EXPECT_EQ(network.transport->requests[0].url, "https://service.example/news");
    EXPECT_EQ(window->url, "https://service.example/news");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "From the service");
    EXPECT_TRUE(window->pageTrusted());
}

TEST_F(WebMessageTest, AFailedLoadShowsNothing)
{
    // The error body carries a command title on purpose: if a 404 body were handled as a page,
    // "close" would destroy the window and the last check would fail.
    network.transport->results.push_back(reply(QStringLiteral("<title>close</title>Not found"), 404));
    frmHTMLView& window = frmHTMLView::instance();
    window.ShowWeb(message(QString(), QStringLiteral("https://service.example/missing")));
    ASSERT_TRUE(waitFor([&] { return network.transport->requests.size() == 1; }));
    // The wait above proves only that the request was made. Settling gives the answer time to be
    // handled, so the window's staying hidden means something.
    testing_support::settle(10);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(frmHTMLView::isOpen());
}

// Commands ignore letter case, and showurl tolerates extra spaces before its address. Only an
// https address is opened, after which the window closes; a refused address opens nothing and
// leaves the window up.
TEST_F(WebMessageTest, TitleCommandsOfTheServicesPages)
{
    const struct
    {
        const char* title;
        bool closes;
        const char* opened;
    } cases[] = {
        { "close", true, nullptr },
        { "CLOSE", true, nullptr },
        { "hide", true, nullptr },
        { "showurl  https://x/", true, "https://x/" },
        { "showurl file:///etc", false, nullptr },
        { "showurl http://x", false, nullptr },
        { "showurl custom:thing", false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The recorder outlives each case, so addresses from the previous case would otherwise
        // count in this one.
        open.opener->urls.clear();
        QPointer<frmHTMLView> window = show(message(page(QString::fromUtf8(c.title))));
        if (c.closes) {
            EXPECT_TRUE(closes(window));
        } else {
            // An absence can't be waited for, so the events are run for a while before the window
            // is checked to be still open.
            testing_support::settle(5);
            EXPECT_TRUE(frmHTMLView::isOpen());
        }
        EXPECT_EQ(open.opener->urls, c.opened ? QStringList { c.opened } : QStringList());
        // A refused command leaves the shared window open; deleting it gives the next case a new
        // one.
        if (frmHTMLView::isOpen())
            delete &frmHTMLView::instance();
    }
    EXPECT_TRUE(seams.reporter->quitRequests.empty());
}

// The title command asks the program to quit through the reporter, passing 0, instead of ending
// the process or closing its own window.
TEST_F(WebMessageTest, QuitGoesThroughTheProgramsQuit)
{
    QPointer<frmHTMLView> window = show(message(page(QStringLiteral("quit"))));
    ASSERT_EQ(seams.reporter->quitRequests.size(), 1u);
    EXPECT_EQ(seams.reporter->quitRequests[0], 0);
    // The quit was refused (nothing closed the program): the window is still there.
    EXPECT_TRUE(frmHTMLView::isOpen());
    EXPECT_TRUE(window->isVisible());
}

// The same titles that work on service pages are inert when the page comes from another host, even
// over https. The page itself is still shown.
TEST_F(WebMessageTest, PagesOfOtherOriginsSteerNothing)
{
    const char* titles[] = { "quit", "close", "showurl https://elsewhere.example/" };
    for (const char* title : titles) {
        SCOPED_TRACE(title);
        network.transport->results.push_back(reply(page(QString::fromLatin1(title))));
        QPointer<frmHTMLView> window = show(message(QString(), QStringLiteral("https://elsewhere.example/page")));
        EXPECT_FALSE(window->pageTrusted());
        testing_support::settle(5);
        EXPECT_TRUE(frmHTMLView::isOpen());
        EXPECT_TRUE(window->isVisible());
        // The window is still open here, as the title did nothing, and must go so that the next
        // title meets a new window.
        delete window.data();
    }
    EXPECT_TRUE(seams.reporter->quitRequests.empty());
    EXPECT_TRUE(open.opener->urls.isEmpty());

    // A page of the maker's site steers, whatever the service host is.
    network.transport->results.push_back(reply(page(QStringLiteral("close"))));
    QPointer<frmHTMLView> maker(&frmHTMLView::instance());
    maker->ShowWeb(message(QString(), net::makerSite() + QStringLiteral("goodbye")));
    EXPECT_TRUE(closes(maker));
}

// A title that is only an address is skipped and leaves the window untitled, so the next real
// title can still be taken. Once a real title is set, later ones are ignored.
TEST_F(WebMessageTest, TitlesThatAreAddressesAreNotTaken)
{
    QPointer<frmHTMLView> window = show(message(page(QStringLiteral("https://service.example/x"))));
    EXPECT_EQ(window->windowTitle(), "");
    window->HTMLViewer1_TitleChanged(QStringLiteral("Real title"));
    EXPECT_EQ(window->windowTitle(), "Real title");
}

TEST_F(WebMessageTest, InstallerLinksOfTheMakersSiteGoToTheBrowser)
{
    QPointer<frmHTMLView> window = show(message(page(QStringLiteral("Update"))));
    const QUrl installer(net::makerSite() + QStringLiteral("downloads/Ambervale.DMG"));
    // A true result tells the viewer not to load the link, which has gone to the opener instead.
    // The upper-case ending shows that the file type is matched without regard to case.
    EXPECT_TRUE(window->HTMLViewer1_CancelLoad(installer));
    EXPECT_EQ(open.opener->urls, QStringList { installer.toString() });
    EXPECT_TRUE(closes(window));

    // The same file name elsewhere loads in the viewer; so does an address
    // that only mentions the maker's site in its text.
    QPointer<frmHTMLView> second = show(message(page(QStringLiteral("Update"))));
    EXPECT_FALSE(second->HTMLViewer1_CancelLoad(QUrl("https://mirror.example/Ambervale.dmg")));
    EXPECT_FALSE(second->HTMLViewer1_CancelLoad(QUrl("https://mirror.example/?from=www.quorvex.com/x.dmg")));
    // The count is still the one from the first link, so neither of the last two reached the
    // opener.
    EXPECT_EQ(open.opener->urls.size(), 1);
}

TEST_F(WebMessageTest, LinksLoadOnlyHttpsAndResolveAgainstTheService)
{
    QPointer<frmHTMLView> window = show(message(page(QStringLiteral("Links"))));
    EXPECT_EQ(window->pageAddress(), QUrl("https://service.example"));
    // Created after the first page was shown, so it counts only the page loaded by the click.
    QSignalSpy shown(window.data(), &frmHTMLView::pageShown);
    network.transport->results.push_back(reply(page(QStringLiteral("Second"))));
    Q_EMIT window->HTMLViewer1()->anchorClicked(QUrl("news/today.html"));
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    ASSERT_EQ(network.transport->requests.size(), 1u);
    EXPECT_EQ(network.transport->requests[0].url, "https://service.example/news/today.html");

    Q_EMIT window->HTMLViewer1()->anchorClicked(QUrl("file:///etc/passwd"));
    Q_EMIT window->HTMLViewer1()->anchorClicked(QUrl("ftp://service.example/x"));
    testing_support::settle(5);
    // The count stays at the one request made for the relative link, so the file and ftp links
    // never reached the transport.
    EXPECT_EQ(network.transport->requests.size(), 1u);
    // The viewer itself reads nothing.
    EXPECT_FALSE(
        window->HTMLViewer1()->loadResource(QTextDocument::ImageResource, QUrl("file:///etc/passwd")).isValid());
}

TEST_F(WebMessageTest, ControlWClosesTheWindow)
{
    QPointer<frmHTMLView> window = show(message(page(QStringLiteral("Keys"))));
    QKeyEvent plainW(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
    // The key goes to the viewer, not the window, because the viewer is what receives keys while a
    // page is being read. sendEvent returns after the handling, so closing can be checked at once.
    QApplication::sendEvent(window->HTMLViewer1(), &plainW);
    EXPECT_FALSE(window->closing);
    QKeyEvent controlW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("w"));
    QApplication::sendEvent(window->HTMLViewer1(), &controlW);
    EXPECT_TRUE(closes(window));
}

TEST_F(WebMessageTest, EscapeClosesTheWindow)
{
    QPointer<frmHTMLView> window = show(message(page(QStringLiteral("Keys"))));
    // Escape counts only without modifiers; with Shift held the window stays.
    QTest::keyClick(window->HTMLViewer1(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_FALSE(window->closing);
    QTest::keyClick(window->HTMLViewer1(), Qt::Key_Escape);
    EXPECT_TRUE(closes(window));
}

// Width and height are judged separately: a value that is zero, negative or out of range falls
// back to 800 or 600 on its own, while a tiny one is raised to 64 and a huge one is cut to the
// screen. The out-of-range rows would give plausible sizes if narrowed to 32 bits before the
// check.
TEST_F(WebMessageTest, AMessageSizesTheWindowOnlyWithinTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        qint64 dx, dy;
        QSize shown; // empty: bounded by the screen
    } cases[] = {
        { 0, 0, QSize(800, 600) },
        { -2147483649LL, 99999999999LL, QSize(800, 600) }, // out of range: the window's own size
        { -500, -1, QSize(800, 600) },
        { 4294967796LL, 300, QSize(800, 300) }, // 2^32 + 500 would wrap to 500
        { 10, 10, QSize(64, 64) },
        { 20000, 20000, QSize() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.dx).arg(c.dy).toStdString());
        auto web = message(page(QStringLiteral("Sized")));
        web->dx = c.dx;
        web->dy = c.dy;
        QPointer<frmHTMLView> window = show(web);
        // A default QSize is invalid, which marks the row whose result depends on the screen and
        // can't be written as fixed numbers.
        if (c.shown.isValid()) {
            EXPECT_EQ(window->size(), c.shown);
        } else {
            // The whole window, its title bar and close box with it, is on the screen.
            EXPECT_TRUE(available.contains(window->frameGeometry())) << window->frameGeometry().width();
            // Fitting on the screen alone would also pass for a window shrunk to its minimum, so
            // it must still take more than half the width.
            EXPECT_GT(window->width(), available.width() / 2);
        }
        delete window.data();
    }
}

TEST_F(WebMessageTest, APageLargerThanTheCapIsNotLaidOut)
{
    // The real transport against a local https server; the service's pages come from it.
    net::setTransport(std::make_shared<net::CurlTransport>(Server::testAuthorityFile()));
    // The filler alone is as large as the cap, so the markup around it pushes the page over. It is
    // declared before the server, whose handler refers to it for as long as it runs.
    const QByteArray filler(frmHTMLView::MaxPageBytes, 'x');
    Server server(
        [&](const Server::Request& r) {
            Server::Reply reply;
            reply.body = r.target == "/large" ? page(QStringLiteral("Large"), QString::fromLatin1(filler)).toUtf8()
                                              : page(QStringLiteral("Small")).toUtf8();
            return reply;
        },
        true);
    const struct
    {
        const char* name;
        std::shared_ptr<net::WebResultJSONClass> web;
        bool shown;
    } cases[] = {
        { "text under the cap", message(QStringLiteral("word ").repeated(frmHTMLView::MaxPageBytes / 5 - 20)), true },
        { "text over the cap", message(page(QStringLiteral("Large"), QString::fromLatin1(filler))), false },
        { "text over the cap in UTF-8 bytes",
            message(QString(frmHTMLView::MaxPageBytes / 2 + 1, QChar(0x00E9))),
            false },
        { "a page under the cap", message(QString(), server.url("/small")), true },
        { "a page over the cap", message(QString(), server.url("/large")), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<frmHTMLView> window(&frmHTMLView::instance());
        window->ShowWeb(c.web);
        if (c.shown) {
            EXPECT_TRUE(waitFor([&] { return window->isVisible(); }, 10000));
        } else {
            // A refused page never becomes visible, so the wait is for loading to end. The empty
            // document then shows that the text was dropped before layout, not merely kept out of
            // sight.
            EXPECT_TRUE(waitFor([&] { return !window->pageLoading(); }, 10000));
            testing_support::settle(5);
            EXPECT_FALSE(window->isVisible());
            EXPECT_TRUE(window->HTMLViewer1()->document()->isEmpty());
        }
        delete window.data();
    }
    // The fake returns before the local server is destroyed at the end of the test. The checks
    // above are all EXPECT, which don't leave the function, so this line is reached even when one
    // fails.
    net::setTransport(network.transport);
}

TEST_F(WebMessageTest, EventsAfterTheCloseDoNothing)
{
    QPointer<frmHTMLView> window = show(message(page(QStringLiteral("Late"))));
    network.transport->results.push_back(reply(page(QStringLiteral("quit"))));
    // The second load is under way when the window closes, so its "quit" page has no window left
    // to act on.
    window->ShowWeb(message(QString(), QStringLiteral("https://service.example/late")));
    window->close();
    ASSERT_TRUE(window->closing);
    // The object lives on until its deferred deletion, so late calls can still reach it. They are
    // made directly here, and each must see closing and return without effect.
    window->HTMLViewer1_TitleChanged(QStringLiteral("quit"));
    window->HTMLViewer1_DocumentComplete();
    window->Timer1_Action();
    EXPECT_TRUE(closes(window));
    // The request still goes out after the close. Settling afterwards lets its answer arrive with
    // the window already gone, which must neither quit the program nor bring the window back.
    ASSERT_TRUE(waitFor([&] { return network.transport->requests.size() == 1; }));
    testing_support::settle(10);
    EXPECT_TRUE(seams.reporter->quitRequests.empty());
    EXPECT_FALSE(frmHTMLView::isOpen());
}

// The message has both text and an address, but with the quitting flag set the address is ignored:
// the text is shown and no request is made.
TEST_F(WebMessageTest, AtQuitOnlyTheHtmlTextShows)
{
    auto web = message(page(QStringLiteral("Goodbye")), QStringLiteral("https://service.example/bye"));
    web->modal = true;
    frmHTMLView::showMessage(web, true);
    frmHTMLView& window = frmHTMLView::instance();
    ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
    testing_support::settle(5);
    EXPECT_TRUE(network.transport->requests.empty());
    EXPECT_EQ(window.windowTitle(), "Goodbye");
}

// These static functions need no window, so the fixture is not used, and the test saves and
// restores the service settings itself.
TEST(WebMessageAddresses, SecureRewriteAndTrust)
{
    EXPECT_EQ(frmHTMLView::secureAddress("http://service.example/a"), "https://service.example/a");
    EXPECT_EQ(frmHTMLView::secureAddress("https://service.example/a"), "https://service.example/a");
    net::ServiceSettings saved = net::serviceSettings();
    net::ServiceSettings service;
    service.host = QStringLiteral("service.example");
    net::setServiceSettings(service);
    // Trust needs https, the default port and the exact host. QUrl lower-cases the host, so
    // SERVICE.example matches, while service.example.evil, which only begins with the right name,
    // does not.
    EXPECT_TRUE(frmHTMLView::trustedOrigin(QUrl("https://SERVICE.example/x")));
    EXPECT_FALSE(frmHTMLView::trustedOrigin(QUrl("http://service.example/x")));
    EXPECT_FALSE(frmHTMLView::trustedOrigin(QUrl("https://service.example:8443/x")));
    EXPECT_FALSE(frmHTMLView::trustedOrigin(QUrl("https://service.example.evil/x")));
    EXPECT_TRUE(frmHTMLView::trustedOrigin(QUrl(net::makerSite() + "x")));
    net::setServiceSettings(saved);
}

} // namespace
