#include "app/ServiceWindows.h"

#include "app/Application.h"
#include "net/ReportSenders.h"
#include "net/SubmissionResultJSONClass.h"
#include "platform/Seams.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/net/frmHTMLView.h"
#include "ui/net/update/dlgUpdateAvailable.h"

#include <QApplication>

namespace ServiceWindows {

namespace {

dlgUpdateAvailable::OfferMoment offerMoment()
{
    using Moment = dlgUpdateAvailable::OfferMoment;
    const Application* running = Application::current();
    if (!running || running->quitting())
        return Moment::Never;
    const QWidget* main = running->mainWindow();
    if (!main || !main->isVisible() || QApplication::activeModalWidget())
        return Moment::Later;
    // A message of the service stays above the other windows: the offer
    // waits until the user has closed it (or its page came to nothing),
    // rather than open half under it.
    if (frmHTMLView::isOpen()) {
        const frmHTMLView& message = frmHTMLView::instance();
        if (message.isVisible() || message.pageLoading())
            return Moment::Later;
    }
    return Moment::Now;
}

} // namespace

void showWeb(const std::shared_ptr<net::WebResultJSONClass>& message)
{
    const Application* running = Application::current();
    if (!message)
        return;
    if (!running || !running->quitting()) {
        frmHTMLView::showMessage(message, false);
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

void offerUpdates()
{
    auto offered = std::make_shared<bool>(false);
    net::setReplyObserver([offered](const std::shared_ptr<net::SubmissionResultJSONClass>& reply) {
        if (!*offered)
            *offered = dlgUpdateAvailable::offerWhenReady(reply->AutoUpdate, &offerMoment);
    });
}

} // namespace ServiceWindows
