#include "ui/net/frmHTMLView.h"

#include "net/ServiceSettings.h"
#include "net/WebSites.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/common/utility/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

QPointer<frmHTMLView>& theWindow()
{
    static QPointer<frmHTMLView> window;
    return window;
}

bool isHttps(const QUrl& address)
{
    return address.isValid() && address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !address.host().isEmpty();
}

} // namespace

HTMLViewer::HTMLViewer(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant HTMLViewer::loadResource(int, const QUrl&)
{
    // Nothing is read from disk or the network behind the window's back.
    return QVariant();
}

frmHTMLView::frmHTMLView()
    // Stands on the window it opened over, above it and the program's other
    // windows it came in front of, not above other programs.
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("frmHTMLView"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(800, 600);

    m_viewer = new HTMLViewer(this);
    m_viewer->setObjectName(QStringLiteral("HTMLViewer1"));
    m_viewer->setGeometry(0, 0, 800, 600);
    m_viewer->installEventFilter(this);
    connect(m_viewer, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl address = m_pageAddress.resolved(link);
        if (!HTMLViewer1_CancelLoad(address))
            loadAddress(address);
    });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { Timer1_Action(); });

    centreOnScreen();
}

void frmHTMLView::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred, but never with the frame's top or left edge (the title bar
    // and its close box) off the screen.
    const QRect available = screen->availableGeometry();
    QPoint at = available.center() - rect().center();
    at.setX(std::max(at.x(), available.left()));
    at.setY(std::max(at.y(), available.top()));
    move(at);
}

QSize frmHTMLView::roomOnScreen() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return maximumSize();
    QSize frame = utility::frameOnScreen(*this).size() - geometry().size();
    if (frame.isEmpty() || !isVisible())
        frame = QSize(FrameAllowanceWidth, FrameAllowanceHeight);
    return (screen->availableGeometry().size() - frame).boundedTo(maximumSize());
}

QSize frmHTMLView::messageSize(qint64 dx, qint64 dy, const QSize& own, const QSize& room)
{
    const auto dimension = [](qint64 asked, int current, int least, int most) {
        if (asked <= 0 || asked > std::numeric_limits<int>::max())
            return current;
        return int(std::clamp<qint64>(asked, least, std::max(least, most)));
    };
    constexpr int least = 64;
    return QSize(dimension(dx, own.width(), least, room.width()), dimension(dy, own.height(), least, room.height()));
}

bool frmHTMLView::pageFits(qsizetype bytes, const QString& source)
{
    if (bytes <= MaxPageBytes)
        return true;
    platform::log(
        QStringLiteral("Web message: %1 is %2 bytes, larger than the %3 bytes a message may have; it is not shown.")
            .arg(source)
            .arg(bytes)
            .arg(MaxPageBytes));
    return false;
}

frmHTMLView::~frmHTMLView() = default;

frmHTMLView& frmHTMLView::instance()
{
    QPointer<frmHTMLView>& window = theWindow();
    if (!window)
        window = new frmHTMLView();
    return *window;
}

bool frmHTMLView::isOpen()
{
    return !theWindow().isNull();
}

void frmHTMLView::showMessage(const std::shared_ptr<net::WebResultJSONClass>& message, bool quitting)
{
    if (message)
        instance().ShowWeb(message, quitting);
}

QString frmHTMLView::secureAddress(const QString& address)
{
    QString secure = address;
    const qsizetype at = secure.indexOf(QLatin1String("http:"));
    if (at >= 0)
        secure.replace(at, 5, QStringLiteral("https:"));
    return secure;
}

bool frmHTMLView::trustedOrigin(const QUrl& address)
{
    if (!isHttps(address))
        return false;
    const QString service = net::serviceRootUrl();
    return (!service.isEmpty() && net::sameOrigin(address, QUrl(service)))
        || net::sameOrigin(address, QUrl(net::makerSite()));
}

void frmHTMLView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_viewer->setGeometry(rect());
}

// ------------------------------------------------------------ loading

void frmHTMLView::ShowWeb(const std::shared_ptr<net::WebResultJSONClass>& message, bool htmlOnly)
{
    if (!message)
        throw NilObjectException(QStringLiteral("There is no message to show."));
    // The message sizes the window within the screen: its close box stays on it.
    resize(messageSize(message->dx, message->dy, size(), roomOnScreen()));
    // A window not shown yet opens centred on the main screen at its new size.
    if (!isVisible())
        centreOnScreen();
    // Counting the bytes of a text too long to count cheaply: UTF-8 takes at most 3 per unit.
    const qsizetype htmlBytes
        = message->HTML.size() * 3 <= MaxPageBytes ? message->HTML.size() : message->HTML.toUtf8().size();
    if (!message->HTML.isEmpty() && pageFits(htmlBytes, QStringLiteral("the message's HTML text"))) {
        // The service's own text: relative references resolve against the service, never the disk.
        loadHtml(message->HTML, QUrl(net::serviceRootUrl()), true);
    }
    url = secureAddress(message->url);
    if (!message->url.isEmpty() && !htmlOnly)
        loadAddress(QUrl(url));
    isModal = message->modal;
}

void frmHTMLView::loadHtml(const QString& html, const QUrl& base, bool trusted)
{
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_pageTrusted = trusted;
    m_pageAddress = base;
    m_viewer->document()->setBaseUrl(base);
    m_viewer->setHtml(html);
    // The page's events arrive once the caller has returned, as a browser's would.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_generation)
            return;
        m_loading = false;
        HTMLViewer1_TitleChanged(m_viewer->documentTitle());
        HTMLViewer1_DocumentComplete();
        Q_EMIT pageShown();
    });
}

void frmHTMLView::loadAddress(const QUrl& address)
{
    const QUrl secure(secureAddress(address.toString()));
    if (!isHttps(secure)) {
        platform::log(QStringLiteral("Web message: not loaded, not an https address: %1")
                          .arg(secure.toDisplayString(QUrl::RemoveUserInfo)));
        return;
    }
    const quint64 generation = ++m_generation;
    m_loading = true;
    QPointer<frmHTMLView> self(this);
    QThread* worker = QThread::create([self, secure, generation] {
        const net::HttpResult result = net::transport().perform(net::HttpRequest::get(secure.toString()));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, secure, generation, result] {
                if (self)
                    self->pageArrived(secure, generation, result);
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void frmHTMLView::pageArrived(const QUrl& address, quint64 generation, const net::HttpResult& result)
{
    if (closing || generation != m_generation)
        return;
    m_loading = false;
    if (!result.completed() || result.status != 200) {
        platform::log(QStringLiteral("Web message: %1 could not be loaded (%2 %3)")
                          .arg(address.toDisplayString(QUrl::RemoveUserInfo))
                          .arg(result.status)
                          .arg(result.errorText));
        return;
    }
    if (!pageFits(result.body.size(), address.toDisplayString(QUrl::RemoveUserInfo)))
        return;
    loadHtml(QString::fromUtf8(result.body), address, trustedOrigin(address));
}

// ------------------------------------------------------------ page events

void frmHTMLView::HTMLViewer1_DocumentComplete()
{
    if (closing)
        return;
    if (isModal)
        setWindowModality(Qt::ApplicationModal);
    show();
    raise();
}

void frmHTMLView::HTMLViewer1_TitleChanged(const QString& title)
{
    if (closing)
        return;
    const QString word = title.trimmed();
    const bool command = word.compare(QLatin1String("close"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("hide"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("quit"), Qt::CaseInsensitive) == 0
        || title.startsWith(QLatin1String("showurl"), Qt::CaseInsensitive);
    if (command && !m_pageTrusted) {
        platform::log(QStringLiteral("Web message: the title \"%1\" of %2 is ignored: the page is not the service's")
                          .arg(title, m_pageAddress.toDisplayString(QUrl::RemoveUserInfo)));
        return;
    }
    if (word.compare(QLatin1String("close"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("hide"), Qt::CaseInsensitive) == 0) {
        close();
    } else if (word.compare(QLatin1String("quit"), Qt::CaseInsensitive) == 0) {
        // The program's own quit: the user may still refuse it at the save question.
        platform::errorReporter().requestQuit(0);
    } else if (title.startsWith(QLatin1String("showurl"), Qt::CaseInsensitive)) {
        const QString target = title.mid(7).trimmed();
        const QUrl address(target);
        if (!isHttps(address)) {
            platform::log(QStringLiteral("Web message: \"%1\" is not opened, only https addresses are").arg(target));
            return;
        }
        platform::openAddress(target);
        m_timer->start();
    } else if (!title.startsWith(QLatin1String("http"), Qt::CaseInsensitive) && windowTitle().isEmpty()) {
        setWindowTitle(title);
    }
}

bool frmHTMLView::HTMLViewer1_CancelLoad(const QUrl& address)
{
    if (closing)
        return false;
    const QString text = address.toString();
    const bool installer = text.contains(QLatin1String(".exe"), Qt::CaseInsensitive)
        || text.contains(QLatin1String(".dmg"), Qt::CaseInsensitive);
    if (installer && isHttps(address) && net::sameOrigin(address, QUrl(net::makerSite()))) {
        platform::openAddress(text);
        m_timer->start();
        return true;
    }
    return false;
}

void frmHTMLView::Timer1_Action()
{
    if (!closing)
        close();
}

// ------------------------------------------------------------ closing and keys

void frmHTMLView::closeEvent(QCloseEvent* event)
{
    // Whatever is still loading is dropped; late events find the window closing.
    ++m_generation;
    m_loading = false;
    m_viewer->clear();
    closing = true;
    m_timer->stop();
    event->accept();
}

bool frmHTMLView::closeKey(const QKeyEvent* event)
{
    // Control-W, and Escape as in every other window.
    if (event->key() == Qt::Key_Escape)
        return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier));
    return event->key() == Qt::Key_W && (event->modifiers() & Qt::ControlModifier);
}

void frmHTMLView::keyPressEvent(QKeyEvent* event)
{
    if (closeKey(event))
        close();
    QWidget::keyPressEvent(event);
}

bool frmHTMLView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewer && event->type() == QEvent::KeyPress && closeKey(static_cast<QKeyEvent*>(event)))
        close();
    return QWidget::eventFilter(watched, event);
}
