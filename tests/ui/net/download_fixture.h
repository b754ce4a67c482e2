/*
 * Gives download tests a file of known bytes, replies for a local server and a fixture that runs
 * real sockets into a temporary folder. A test lets the server reply through ServedFile, calls
 * start() with an address and waits in ends() until the row has its final text; completed then
 * lists the files that were announced. The transfer factory, the modal runner and the credentials
 * live outside the fixture object, so its destructor resets them before the next test.
 */
#pragma once

#include "net/DownloadPart.h"
#include "net/HttpTransfer.h"
#include "support/CommandFakes.h"
#include "support/Fakes.h"
#include "support/LocalHttpServer.h"
#include "support/WaitFor.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/net/activity/ActivityList.h"
#include "ui/net/activity/AuthenticationWindow.h"
#include "ui/net/activity/DefaultActivityWindow.h"
#include "ui/net/activity/HTTPFileDownloadSocket.h"
#include "ui/net/activity/SocketCoreExtension.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

using Server = testing_support::LocalHttpServer;
using Socket = ActivityViewer_HTTPFileDownloadSocket;
using Item = ActivityViewer_ActivityListItem;
using testing_support::waitFor;

// A file of known bytes, and a server script that serves it the way the
// download asks: the probe's last ten bytes, the whole file, or a range.
struct ServedFile
{
    QByteArray bytes;
    // Sent with every reply, so the probe and later ranges carry the same time unless a test
    // changes the field between them.
    QByteArray lastModified = "Sun, 06 Nov 1994 08:49:37 GMT";

    static ServedFile ofSize(qsizetype size)
    {
        ServedFile file;
        file.bytes.resize(size);
        // Byte 1 is 7, and byte 251 is (1757 + 1) & 0xFF = 222. Without the i / 251 term the
        // pattern would repeat every 256 bytes, and a piece written 256 bytes off would go
        // unnoticed.
        for (qsizetype i = 0; i < size; ++i)
            file.bytes[i] = char((i * 7 + i / 251) & 0xFF);
        return file;
    }

    Server::Reply answer(const Server::Request& request) const
    {
        Server::Reply reply;
        reply.headers.append({ "Last-Modified", lastModified });
        const QByteArray range = request.header("Range");
        const qsizetype size = bytes.size();
        // Must be tested before the general range, which has the same prefix and would read "-10"
        // as bytes 0 to 10. For 1,000 bytes the header says "bytes 990-999/1000"; the file has to
        // hold at least ten bytes.
        if (range == "bytes=-10") {
            reply.status = 206;
            reply.headers.append({ "Content-Range",
                "bytes " + QByteArray::number(size - 10) + '-' + QByteArray::number(size - 1) + '/'
                    + QByteArray::number(size) });
            reply.body = bytes.right(10);
            return reply;
        }
        if (range.startsWith("bytes=")) {
            const QList<QByteArray> ends = range.mid(6).split('-');
            const qsizetype from = ends.value(0).toLongLong();
            // An open range such as "bytes=500-" runs to the last byte, size - 1.
            const qsizetype to = ends.value(1).isEmpty() ? size - 1 : ends.value(1).toLongLong();
            reply.status = 206;
            reply.headers.append({ "Content-Range",
                "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) + '/' + QByteArray::number(size) });
            // Both ends are inclusive, hence the + 1: "bytes=0-99" is 100 bytes.
            reply.body = bytes.mid(from, to - from + 1);
            return reply;
        }
        reply.body = bytes;
        return reply;
    }

    // The same answer, but the body of a GET waits for the server's release().
    Server::Reply heldAnswer(const Server::Request& request) const
    {
        Server::Reply reply = answer(request);
        // Replies to other methods are not held, so only the transfer of the content stops midway.
        reply.holdBody = request.method == "GET";
        return reply;
    }
};

// A download into a Downloads folder of a temporary home, reported in a
// list of a shown host window, over https trusted through the test's authority.
class DownloadTest : public ::testing::Test
{
protected:
    DownloadTest()
    {
        QDir(m_home.path()).mkdir("Downloads");
        // Has to be in place before a socket starts, since a transfer made without this authority
        // file would not accept the test server's certificate.
        net::setTransferFactory([] {
            auto transfer = std::make_unique<net::HttpTransfer>();
            transfer->caFile = Server::testAuthorityFile();
            return transfer;
        });
        host.resize(400, 133);
        // The host owns the list as its Qt parent, so the destructor does not delete it.
        list = new ActivityViewer_ActivityList(&host);
        list->setGeometry(0, 0, 400, 133);
        host.show();
    }
    ~DownloadTest() override
    {
        // The runner set by answerPrompts() captures this, so it must not outlive the fixture.
        utility::setModalRunner(nullptr);
        net::setTransferFactory(nullptr);
        Socket::clearCredentials();
        testing_support::settle();
        // Carries out pending deleteLater() calls now, while the list, the host and the strings
        // the sockets report into still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        net::waitForTransferWorkers(10000);
        if (ActivityViewer_DefaultActivityWindow::exists())
            delete &ActivityViewer_DefaultActivityWindow::instance();
    }

    QString downloads() const { return QDir(m_home.path()).filePath("Downloads"); }
    QStringList entries(const QString& folder) const
    {
        // Hidden and system entries are included, so a leftover part shows up too, and sorting by
        // name gives a fixed order to compare with.
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }
    // The hidden parts of downloads in a folder.
    QStringList parts(const QString& folder) const
    {
        QStringList found;
        for (const QString& name : entries(folder))
            if (net::DownloadPart::isPartName(name))
                found << name;
        return found;
    }
    QByteArray read(const QString& path) const
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Starts a download; the row is the one it reports into.
    QPointer<Socket> start(const QString& url,
        const QString& sha256 = QString(),
        bool replace = true,
        Socket::ProxyDelegate proxy = nullptr)
    {
        // The returned QPointer turns null once the socket is deleted, so a test can ask whether
        // it still lives. A second start replaces row, and ends() then follows the newer download.
        auto* socket = new Socket(url, downloads(), list, std::move(proxy), replace, sha256);
        QObject::connect(socket, &Socket::DownloadComplete, [this](const QString& file) { completed << file; });
        row = socket->activityRow();
        return socket;
    }

    // Waits until the row shows its final text (or the bound passes).
    bool ends(int boundMs = 20000)
    {
        // Done() alone is too early: while the finish is pending, another one may still replace
        // the text.
        return waitFor([&] { return row && row->Done() && !row->finishPending(); }, boundMs);
    }

    // Answers every prompt with these credentials; counts the prompts.
    void answerPrompts(const QString& name, const QString& password)
    {
        utility::setModalRunner([this, name, password](QDialog& dialog) {
            ++prompts;
            // The cast to a reference throws std::bad_cast for any other dialog, so an unexpected
            // one is not answered as a prompt.
            auto& prompt = dynamic_cast<ActivityViewer_AuthenticationWindow&>(dialog);
            promptMessages << prompt.MessageLabel()->text();
            prompt.UNameField()->setText(name);
            prompt.PasswordField()->setText(password);
            prompt.OKButton_Action();
        });
    }

    // Members are destroyed in reverse order: the row goes before the host with its list, and the
    // temporary folder and the guards go after both.
    testing_support::SeamGuard seams;
    testing_support::OpenerGuard open;
    QTemporaryDir m_home;
    QWidget host;
    ActivityViewer_ActivityList* list = nullptr;
    Item::Ptr row;
    QStringList completed;
    int prompts = 0;
    QStringList promptMessages;
};
