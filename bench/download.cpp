// A 256 MB download over https from a server on 127.0.0.1 into a file, the
// way the update offer fetches its installer: throughput, the process's peak
// memory (it must not grow with the file) and the activity row's updates a second.
#include "bench_main.h"
#include "net/HttpTransfer.h"
#include "support/LocalHttpServer.h"
#include "ui/net/activity/ActivityList.h"
#include "ui/net/activity/HTTPFileDownloadSocket.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr qint64 FileSize = 256LL * 1024 * 1024;

// Each byte depends only on its absolute offset, so any range can be made on its own and still
// match the whole: the byte at offset 9 is 279 >> 3 = 34, whichever piece it is part of.
QByteArray pattern(qint64 offset, qint64 length)
{
    QByteArray piece(length, Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i)
        piece[i] = char(((offset + i) * 31) >> 3);
    return piece;
}

// A request for the last ten bytes gets them as a partial reply, bytes 268435446-268435455 of
// 268435456. Any other request gets the full size with `pattern` as its source, so no 256 MB array
// is built here.
testing_support::LocalHttpServer::Reply answer(const testing_support::LocalHttpServer::Request& request)
{
    testing_support::LocalHttpServer::Reply reply;
    if (request.header("Range") == "bytes=-10") {
        reply.status = 206;
        reply.headers.append({ "Content-Range",
            "bytes " + QByteArray::number(FileSize - 10) + '-' + QByteArray::number(FileSize - 1) + '/'
                + QByteArray::number(FileSize) });
        reply.body = pattern(FileSize - 10, 10);
        return reply;
    }
    reply.contentLength = FileSize;
    reply.bodySource = pattern;
    return reply;
}

// Linux gives ru_maxrss in kilobytes. It is the highest value of the whole process so far, not of
// one pass.
double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_Download256MB(benchmark::State& state)
{
    // Installed before the socket is made, so that the transfers accept the local server's test
    // certificate. It is taken out again after the loop.
    net::setTransferFactory([] {
        auto transfer = std::make_unique<net::HttpTransfer>();
        transfer->caFile = testing_support::LocalHttpServer::testAuthorityFile();
        return transfer;
    });
    double rowUpdatesPerSecond = 0;
    for (auto _ : state) {
        testing_support::LocalHttpServer server(answer, true);
        QTemporaryDir home;
        QWidget host;
        host.resize(400, 133);
        auto* list = new ActivityViewer_ActivityList(&host);
        list->setGeometry(0, 0, 400, 133);
        host.show();
        QEventLoop loop;
        QString landed;
        qint64 updates = 0;
        QElapsedTimer clock;
        clock.start();
        auto* socket
            = new ActivityViewer_HTTPFileDownloadSocket(server.url("/Ambervale.dmg"), home.path(), list, nullptr, true);
        // The handler can run when the socket is already gone; the guarded pointer is then null
        // and the count falls back to 0.
        QPointer<ActivityViewer_HTTPFileDownloadSocket> watched(socket);
        QObject::connect(socket, &ActivityViewer_HTTPFileDownloadSocket::DownloadComplete, [&](const QString& file) {
            landed = file;
            updates = watched ? watched->rowUpdates() : 0;
            loop.quit();
        });
        // Two more ways out of the loop, the socket's end and a limit of five minutes. Both can
        // leave `landed` empty, which the check below reports as a failure.
        QObject::connect(socket, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer::singleShot(300000, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = double(clock.elapsed()) / 1000.0;
        if (landed.isEmpty() || QFileInfo(landed).size() != FileSize) {
            state.SkipWithError("the download did not complete");
            // SkipWithError does not leave a range-based loop by itself.
            break;
        }
        // Assigned, not summed: the counter shows the last completed pass.
        rowUpdatesPerSecond = double(updates) / seconds;
        QFile::remove(landed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileSize);
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["row_updates_per_s"] = rowUpdatesPerSecond;
    net::setTransferFactory(nullptr);
    net::waitForTransferWorkers(10000);
}
// Wall-clock time is used, as a transfer is largely waiting, which the thread's CPU time would
// leave out. The three passes are fixed.
BENCHMARK(BM_Download256MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
