#include "app/OpenDocument.h"
#include "app/ProgramEntry.h"
#include "app/ProgramInstance.h"
#include "support/ClientFileFixtures.h"
#include "support/StartupFakes.h"
#include "support/WaitFor.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/worksheet/frmWorksheet2011.h"
#include "ui/worksheet/plan_window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFileOpenEvent>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// One program per home: a second start of the program hands its file to the
// running one, which comes to the front and opens it, and ends having written
// nothing.

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::StartupHarness;
using testing_support::waitFor;

// Every file below a folder, with what it holds.
std::map<QString, QByteArray> filesBelow(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = StartupHarness::read(path);
    }
    return files;
}

// A local socket's path holds at most this many bytes, its end included.
bool socketPathFits(const QString& path)
{
    return !path.isEmpty() && QFile::encodeName(path).size() < static_cast<qsizetype>(sizeof(sockaddr_un::sun_path));
}

} // namespace

TEST(OneProgramPerHome, ASecondStartHandsItsFileToTheFirstWhichComesToTheFrontAndEndsHavingWrittenNothing)
{
    StartupHarness h;
    h.writeMasterFiles();
    QDir().mkpath(h.seams.folders->documents());
    const QString couple = QDir(h.seams.folders->documents()).absoluteFilePath(QStringLiteral("Couple.kx8"));
    testing_support::writeClientFile(couple, plan_window::couple());
    testing_support::resetDataLayer();
    h.useTheProgramsWindows();
    OpenDocument::FileOpenEventFilter handedOver([&](const QString& file) { h.application->OpenDocument(file); });
    const auto cleanUp = qScopeGuard([&] {
        qApp->removeEventFilter(&handedOver);
        h.application.reset();
        utility::WindowFactories::clear();
        menu::setRecentFileHost(nullptr);
        frmWorksheet2011::setMenuBarSource(nullptr);
        testing_support::resetDataLayer();
    });

    // The first program, as the program's entry makes it.
    QDir().mkpath(h.dataFolder());
    ProgramInstance first(h.dataFolder());
    if (!socketPathFits(first.socketPath()))
        GTEST_SKIP() << "the runtime folder's path is too long for a local socket: "
                     << first.socketPath().toStdString();
    ASSERT_TRUE(first.claim());
    ProgramEntry::answerLaterStarts(first, *h.application);
    qApp->installEventFilter(&handedOver);
    ProgramEntry::startUpAndOpen(*h.application, [] { return QStringList(); });
    QWidget* window = h.application->mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    // Another window is in front of it.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &other; }));
    const auto before = filesBelow(h.seams.folders->root());

    // The second: the program itself, on the same home, asked to open the file.
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), h.seams.folders->appDataRoot());
    environment.insert(QStringLiteral("AMBERVALE_MASTER_FOLDER"), h.master());
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(AMB_PROGRAM), { couple });
    // The bound only keeps a second that runs on from holding the test.
    const bool ended = waitFor([&] { return second.state() == QProcess::NotRunning; }, 60000);
    if (!ended) {
        second.kill();
        second.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the second start ran on";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(waitFor([&] { return qv::ClientFile == couple; })) << qv::ClientFile.toStdString();
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_TRUE(h.seams.reporter->reports.empty());
    EXPECT_TRUE(filesBelow(h.seams.folders->root()) == before) << "the second start wrote a file";
}

// The lock is the home's: another data folder is another home. A socket that
// a killed program left is no obstacle to the next start, and what a later
// start sends is bounded: an overlong request is dropped unread.
TEST(OneProgramPerHome, TheLockIsTheDataFoldersAKilledProgramsSocketIsNoObstacleAndRequestsAreBounded)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("one") && QDir(root.path()).mkpath("two"));
    const QString one = root.filePath("one");
    ProgramInstance first(one);
    if (!socketPathFits(first.socketPath()))
        GTEST_SKIP() << "the runtime folder's path is too long for a local socket";

    // What a killed program leaves: a socket file that nobody listens on.
    {
        const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(first.socketPath());
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(left);
        ASSERT_TRUE(QFileInfo::exists(first.socketPath()));
    }
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(first.holds());
    ProgramInstance second(one);
    EXPECT_FALSE(second.claim());
    ProgramInstance otherHome(root.filePath("two"));
    EXPECT_TRUE(otherHome.claim());
    EXPECT_NE(otherHome.socketPath(), first.socketPath());

    std::vector<QStringList> requests;
    first.onRequest = [&](const QStringList& files) { requests.push_back(files); };
    // The second asks from a thread of its own, as a process of its own would.
    auto answer = ProgramInstance::HandOver::Silent;
    std::thread asking([&] { answer = second.handOver({ QStringLiteral("Lee.kx8") }, 20000); });
    const bool arrived = waitFor([&] { return !requests.empty(); }, 20000);
    asking.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(answer, ProgramInstance::HandOver::Taken);
    EXPECT_EQ(requests.front(), QStringList { QDir::current().absoluteFilePath("Lee.kx8") });

    QLocalSocket overlong;
    overlong.connectToServer(first.socketPath());
    ASSERT_TRUE(overlong.waitForConnected(5000));
    QByteArray header(4, '\0');
    qToBigEndian<quint32>(ProgramInstance::MaxRequestBytes + 1, header.data());
    overlong.write(header + QByteArray(64, 'x'));
    overlong.flush();
    EXPECT_TRUE(waitFor([&] { return overlong.state() == QLocalSocket::UnconnectedState; }, 20000));
    EXPECT_EQ(requests.size(), 1u);
}

// A file handed over while a modal window is open waits until it closes:
// opened beneath it, the file would replace the plan that window works on.
TEST(OneProgramPerHome, AFileHandedOverWhileAModalWindowIsOpenWaitsForItToClose)
{
    QStringList opened;
    OpenDocument::FileOpenEventFilter handedOver([&](const QString& file) { opened << file; });
    qApp->installEventFilter(&handedOver);
    const auto removed = qScopeGuard([&] { qApp->removeEventFilter(&handedOver); });
    QWidget main;
    main.show();
    QDialog modal(&main);
    modal.setModal(true);
    modal.show();
    const QString file = QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("Lee.kx8"));

    QCoreApplication::postEvent(qApp, new QFileOpenEvent(file));
    testing_support::settle();
    EXPECT_TRUE(opened.isEmpty());
    modal.reject();
    EXPECT_TRUE(waitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList { file });
}
