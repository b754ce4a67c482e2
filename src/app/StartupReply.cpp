#include "app/StartupReply.h"

#include "data/AppFolders.h"
#include "data/settings/INI_File.h"
#include "net/ReportSenders.h"
#include "net/ServiceSettings.h"
#include "net/SubmissionResultJSONClass.h"
#include "net/TransferFailure.h"
#include "net/UserDataJSONClass.h"
#include "net/WebSites.h"
#include "platform/Seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Tells the user-interface thread that a request has ended. It is never
// destroyed, so the request's thread may signal through it at any time; the
// signal reaches the application only while the application exists.
class Relay : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void ended();
};

// What the request's thread and the user-interface thread share. It is
// never destroyed, so a request's thread that outlived the quit's bound
// still finds it.
struct Exchange
{
    std::mutex m;
    std::condition_variable changed;
    int running = 0;
    std::shared_ptr<net::SubmissionResultJSONClass> arrived;
    std::shared_ptr<net::TransferStop> stop;
    std::thread worker;
    Relay* relay = nullptr;
    QCoreApplication* connectedTo = nullptr;
};

Exchange& exchange()
{
    static auto* shared = new Exchange;
    return *shared;
}

// The relay, connected to the running application once.
Relay& relay()
{
    Exchange& e = exchange();
    if (!e.relay)
        e.relay = new Relay;
    QCoreApplication* application = QCoreApplication::instance();
    if (application && e.connectedTo != application) {
        QObject::connect(
            e.relay, &Relay::ended, application, [] { StartupReply::keepArrived(); }, Qt::QueuedConnection);
        // The request ends with the event loop: nothing of it runs while the program's statics go.
        QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
            StartupReply::endRequest(StartupReply::QuitBoundMs);
        });
        e.connectedTo = application;
    }
    return *e.relay;
}

QString settingIn(const INI_File& file, const QString& key)
{
    const INI_SectionPtr section = file.Sections.valueOr(QStringLiteral("Service"), nullptr);
    return section && section->HasAttribute(key) ? section->Attribute(key)->Value.toString().trimmed() : QString();
}

void runRequest(std::shared_ptr<net::Transport> transport, net::HttpRequest request, Relay* signal)
{
    const net::HttpResult result = transport->perform(request);
    std::shared_ptr<net::SubmissionResultJSONClass> reply;
    if (request.stop && request.stop->stopped()) {
        platform::log(QStringLiteral("The request at start was stopped: the program quits."));
    } else if (!result.completed()) {
        platform::log(QStringLiteral("The service was not reached at start: %1 (%2)")
                          .arg(net::transferFailureWords(result.curlCode, StartupReply::TimeLimitMs),
                              net::transferFailureDetail(result.errorText, result.errorMessage)));
    } else {
        try {
            reply = net::readServiceReply(result);
        } catch (const std::exception& e) {
            // Nothing may leave this thread: an answer that cannot be read is no reply.
            platform::log(QStringLiteral("The service's answer at start was not read: %1").arg(e.what()));
        }
    }
    Exchange& e = exchange();
    {
        const std::lock_guard lock(e.m);
        if (reply)
            e.arrived = reply;
        --e.running;
    }
    e.changed.notify_all();
    Q_EMIT signal->ended();
}

} // namespace

namespace StartupReply {

void ReadServiceSettings()
{
    const QDir root(platform::folders().appDataRoot());
    const QString own = root.filePath(qvGlobalFunctions::MakerFolderName + QLatin1Char('/')
        + qvGlobalFunctions::ProductFolderName + QStringLiteral("/Plan.ini"));
    const QString master = QDir(platform::folders().masterFolder()).filePath(QStringLiteral("Plan.ini"));
    ReadServiceSettings(QFileInfo(own).isFile() ? own : master);
}

void ReadServiceSettings(const QString& planIni)
{
    // Read as text, never loaded as the program's "Plan.ini": nothing is
    // added to it, nothing is shown when it is missing or unreadable.
    INI_File file(planIni);
    QFile source(planIni);
    if (source.open(QIODevice::ReadOnly))
        file.parseText(QString::fromUtf8(source.readAll()));
    net::ServiceSettings settings = net::serviceSettings();
    settings.host = settingIn(file, QStringLiteral("Host"));
    settings.apiKey = settingIn(file, QStringLiteral("APIKEY"));
    net::setServiceSettings(settings);
    net::setMakerSite(settingIn(file, QStringLiteral("MakerSite")));
}

void ask()
{
    net::ServiceSettings settings = net::serviceSettings();
    if (settings.host.isEmpty())
        return;
    if (const QString problem = net::hostProblem(settings); !problem.isEmpty()) {
        platform::log(QStringLiteral("The service was not asked at start: %1").arg(problem));
        return;
    }
    settings.timeoutMs = TimeLimitMs;
    // Everything the envelope reads is read here, on the user-interface
    // thread; the request's thread only sends it and reads the answer.
    net::HttpRequest request;
    try {
        const net::UserDataJSONClass envelope;
        request = net::serviceRequest(envelope, settings);
    } catch (const std::exception& e) {
        // The request is a courtesy of the start: it never stops it.
        platform::log(QStringLiteral("The service was not asked at start: %1").arg(e.what()));
        return;
    }
    // A request of an earlier start in this process ends first: one thread is kept at a time.
    endRequest(QuitBoundMs);
    request.stop = std::make_shared<net::TransferStop>();
    Exchange& e = exchange();
    Relay* signal = &relay();
    const std::lock_guard lock(e.m);
    ++e.running;
    e.stop = request.stop;
    e.worker = std::thread(runRequest, net::currentTransport(), request, signal);
}

void keepArrived()
{
    Exchange& e = exchange();
    std::shared_ptr<net::SubmissionResultJSONClass> reply;
    {
        const std::lock_guard lock(e.m);
        reply = std::move(e.arrived);
        e.arrived.reset();
    }
    if (reply)
        net::setLatestSubmissionResult(reply);
}

bool pending()
{
    Exchange& e = exchange();
    const std::lock_guard lock(e.m);
    return e.running > 0;
}

bool waitForEnd(int boundMs)
{
    Exchange& e = exchange();
    std::unique_lock lock(e.m);
    return e.changed.wait_for(lock, std::chrono::milliseconds(boundMs), [&e] { return e.running == 0; });
}

bool endRequest(int boundMs)
{
    Exchange& e = exchange();
    std::shared_ptr<net::TransferStop> stop;
    {
        const std::lock_guard lock(e.m);
        stop = e.stop;
    }
    if (stop && pending())
        stop->stop();
    const bool ended = waitForEnd(boundMs);
    std::thread worker;
    {
        const std::lock_guard lock(e.m);
        worker = std::move(e.worker);
        if (ended)
            e.stop.reset();
    }
    if (worker.joinable()) {
        if (ended) {
            worker.join();
        } else {
            // Left to end alone, the thread was told to stop, so what it still
            // touches is: libcurl, to the end of its transfer, on the request,
            // stop flag and transport it holds itself (and lets go of at its
            // end); the log (qInfo), with the line that the request was
            // stopped; the exchange; and the relay, whose signal it emits.
            // The exchange and the relay are never destroyed, and the signal
            // reaches the application only while the application exists.
            platform::log(QStringLiteral("The request at start did not stop within %1 ms.").arg(boundMs));
            worker.detach();
        }
    }
    return ended;
}

} // namespace StartupReply

#include "StartupReply.moc"
