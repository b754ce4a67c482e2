#include "app/ServiceWindows.h"

#include "app/Application.h"
#include "net/ReportSenders.h"
#include "net/SubmissionResultJSONClass.h"
#include "platform/Seams.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/net/ServiceMoment.h"
#include "ui/net/frmHTMLView.h"
#include "ui/net/update/dlgUpdateAvailable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace ServiceWindows {

namespace {

using ServiceMoment::Moment;

// What the run has done with the service's replies.
struct Run
{
    QElapsedTimer since;
    bool offered = false;
    bool messageTaken = false;
};

Run& run()
{
    static Run state;
    return state;
}

// Sees the main window's first paint: until then nothing of the service is
// laid out, so a large message never delays it.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* main)
        : QObject(main)
        , m_main(main)
    {
        setObjectName(name());
        qApp->installEventFilter(this);
        // A window shown long ago paints again for it.
        main->update();
    }
    bool seen() const { return m_seen; }
    static QString name() { return QStringLiteral("ServiceWindowsFirstPaint"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_main) {
            m_seen = true;
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    QWidget* m_main;
    bool m_seen = false;
};

bool painted(QWidget* main)
{
    auto* probe = dynamic_cast<FirstPaint*>(main->findChild<QObject*>(FirstPaint::name(), Qt::FindDirectChildrenOnly));
    if (!probe)
        probe = new FirstPaint(main);
    return probe->seen();
}

Moment serviceMoment()
{
    const Application* running = Application::current();
    if (!running || running->quitting())
        return Moment::Never;
    QWidget* main = running->mainWindow();
    if (!main || !main->isVisible() || QApplication::activeModalWidget() || !painted(main))
        return Moment::Later;
    // A message of the service stays above the other windows: what comes
    // next waits until the user has closed it (or its page came to nothing),
    // rather than open half under it.
    if (frmHTMLView::isOpen()) {
        const frmHTMLView& message = frmHTMLView::instance();
        if (message.isVisible() || message.pageLoading())
            return Moment::Later;
    }
    return Moment::Now;
}

void showAtStart(const std::shared_ptr<net::WebResultJSONClass>& message)
{
    if (!message || run().messageTaken)
        return;
    run().messageTaken = true;
    ServiceMoment::whenReady(&serviceMoment, [message] { frmHTMLView::showMessage(message, false); });
}

} // namespace

void showWeb(const std::shared_ptr<net::WebResultJSONClass>& message)
{
    const Application* running = Application::current();
    if (!message)
        return;
    if (!running || !running->quitting()) {
        showAtStart(message);
        return;
    }
    if (message->HTML.isEmpty()) {
        platform::log(QStringLiteral("The closing message is an address; it is not loaded while the program quits."));
        return;
    }
    frmHTMLView& window = frmHTMLView::instance();
    window.ShowWeb(message, true);
    utility::runModalWindow(window);
}

void followReplies()
{
    run() = Run();
    run().since.start();
    net::setReplyObserver([](const std::shared_ptr<net::SubmissionResultJSONClass>& reply) {
        Run& state = run();
        if (state.since.elapsed() <= OpenMessageBoundMs)
            showAtStart(reply->getWebForEvent(QStringLiteral("open")));
        if (!state.offered)
            state.offered = dlgUpdateAvailable::offerWhenReady(reply->AutoUpdate, &serviceMoment);
    });
}

} // namespace ServiceWindows
