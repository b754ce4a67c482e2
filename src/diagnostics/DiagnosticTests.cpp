/*
 * Checks folders, the network and the display, and keeps each outcome as a status and a text. Run
 * is the way in: it calls the test's own run, which reports through Fail or Succeed, and both of
 * these end in record. The folder tests share one read/write sequence and differ in the function
 * that finds their folder, which is called once, in the constructor.
 */
#include "diagnostics/DiagnosticTests.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "data/settings/App.h"
#include "net/ServiceSettings.h"
#include "net/Transport.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/common/utility/SystemFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Linux has no "locked" file flag; the nearest is a folder whose owner has
// taken away its own write permission.
bool isLocked(const QFileInfo& info)
{
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void diagnosticTest::record(qint64 status, const QString& message)
{
    Status = status;
    Message = message;
    // The folder's rights are read now, after the test's work, and added to passes and failures
    // alike. A test without a folder keeps the bare message.
    if (!TargetFolderItem.isEmpty()) {
        const QFileInfo folder(TargetFolderItem);
        Message += QStringLiteral(" Readable:") + flag(folder.isReadable()) + QStringLiteral(" Writeable:")
            + flag(folder.isWritable()) + QStringLiteral(" Locked:") + flag(isLocked(folder));
    }
}

void diagnosticTest::Fail(const QString& message)
{
    record(2, message);
}

void diagnosticTest::Succeed(const QString& message)
{
    record(1, message);
}

net::JsonValue diagnosticTest::getJSON() const
{
    net::JsonValue result = net::JsonValue::object();
    result.set(QStringLiteral("Test"), Label);
    result.set(QStringLiteral("Message"), Message);
    result.set(QStringLiteral("Status"), Status);
    return result;
}

// Does not reset Status first: a run that records nothing leaves the earlier outcome standing, or
// 0 if there was none.
void diagnosticTest::Run()
{
    try {
        run();
    } catch (const EndException&) {
        // The first matching handler wins, so this one stands ahead of the broader ones and lets
        // the request to end the program through.
        throw;
    } catch (const RuntimeException& e) {
        Fail(e.className() + QStringLiteral(": ") + e.message());
    } catch (const std::exception& e) {
        Fail(QString::fromUtf8(e.what()));
    }
}

// The folder is looked up while the test is being made, when no Run is there to turn an exception
// into a failure. The reason is therefore kept in m_folderProblem, and since nothing clears it,
// each later run fails with the same text.
ReadWriteTest::ReadWriteTest(const QString& label, const std::function<QString()>& folder)
{
    try {
        TargetFolderItem = folder();
        if (TargetFolderItem.isEmpty())
            m_folderProblem = QStringLiteral("No folder could be found for this test.");
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        m_folderProblem = e.className() + QStringLiteral(": ") + e.message();
    }
    Label = label;
}

bool ReadWriteTest::prepareFolder()
{
    const QFileInfo target(TargetFolderItem);
    // A plain file of that name would block the making of the folder, so it gets a message of its
    // own.
    if (target.exists() && !target.isDir()) {
        Fail(QStringLiteral("Regular file exists at location for directory ") + native(TargetFolderItem));
        return false;
    }
    if (!target.exists())
        FileStorage::makeFolder(TargetFolderItem);
    // Success is judged by looking at the disk again, not by anything makeFolder reports.
    if (!QFileInfo::exists(TargetFolderItem)) {
        Fail(QStringLiteral("Failed to create folder at ") + native(TargetFolderItem));
        return false;
    }
    return true;
}

// Takes the lowest free number: if QZtestfile1.txt is still there, the test uses QZtestfile2.txt.
// Existing files are left alone.
void ReadWriteTest::chooseScratchFile()
{
    const QDir folder(TargetFolderItem);
    for (int n = 1;; ++n) {
        const QString candidate = folder.absoluteFilePath(QStringLiteral("QZtestfile%1.txt").arg(n));
        if (!QFileInfo::exists(candidate)) {
            theFile = candidate;
            return;
        }
    }
}

// Each step depends on the one before, so the first failure ends the run and its message names the
// step and the file.
void ReadWriteTest::run()
{
    if (!m_folderProblem.isEmpty()) {
        Fail(m_folderProblem);
        return;
    }
    if (!prepareFolder())
        return;
    chooseScratchFile();

    QFile output(theFile);
    auto failAt = [this, &output](const char* step) {
        Fail(QStringLiteral("Error Code: ") + QString::number(static_cast<int>(output.error()))
            + QString::fromLatin1(step) + native(theFile));
    };
    // NewOnly makes the opening fail if a file of this name has appeared since it was chosen, so
    // nothing is overwritten.
    if (!output.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly))
        return failAt(" creating file:");
    // Seven letters and the line end make 8; a short write or the error result -1 counts as a
    // failure.
    if (output.write("Testing\n") != 8)
        return failAt(" writing file:");
    // The write may have reached only QFile's buffer. Flushing brings out errors such as a full
    // disk, which close would ignore.
    if (!output.flush())
        return failAt(" closing file:");
    output.close();
    if (output.error() != QFileDevice::NoError)
        return failAt(" closing file:");

    QFile input(theFile);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text))
        return failAt(" opening file:");
    const QByteArray line = input.readLine();
    if (!line.contains("Testing"))
        return failAt(" reading file:");
    // Closed before the removal, because Windows does not delete a file that is still open.
    input.close();
    if (!QFile::remove(theFile))
        return failAt(" deleting file:");
    Succeed(QStringLiteral("Read/Write successful in ") + native(theFile));
}

// When the system gives no folder, the empty text stands for it, and the base constructor turns
// that into its "No folder" message.
ReadWriteTest_TempFolder::ReadWriteTest_TempFolder()
    : ReadWriteTest(
        QStringLiteral("Temp Folder Read/Write"), [] { return SystemFolders::getUserTempFolder().value_or(QString()); })
{
}

ReadWriteTest_TempFolder::~ReadWriteTest_TempFolder()
{
    // Each asking makes a new scratch folder, which holds nothing once the
    // test's file is gone (or the test never ran) and would stay so for good.
    // The temporary folder itself, given when no scratch folder could be
    // made, stays; so does a folder that holds anything.
    const QString folder = QDir::cleanPath(TargetFolderItem);
    // Paths are cleaned on both sides so that a trailing separator, as in "/tmp/" against "/tmp",
    // does not hide a match. An empty path is left out first, and rmdir itself refuses a folder
    // that is not empty.
    if (!folder.isEmpty() && folder != QDir::cleanPath(platform::folders().temporary())
        && folder != QDir::cleanPath(QDir::tempPath()))
        QDir().rmdir(folder);
}

namespace {

// The default save folder. The diagnostics may run before any settings file
// exists (a fresh account, a damaged installation); without "Registry.ini"
// the registry-style store would end the program, so the folder used when no
// preference is stored is taken instead.
QString defaultSaveFolder()
{
    const QString data = qvGlobalFunctions::GetAppDataFolder();
    // An already loaded store is enough. Otherwise the data folder must be known before the file
    // is looked for, because QDir takes an empty path as the current directory.
    const bool haveStore
        = app().RegistryIni || (!data.isEmpty() && QFileInfo::exists(QDir(data).absoluteFilePath("Registry.ini")));
    if (haveStore)
        return qvGlobalFunctions::GetDocSaveLocation();
    return QDir(qvGlobalFunctions::GetDocumentsFolder()).absoluteFilePath(qvGlobalFunctions::ClientFilesFolderName);
}

} // namespace

ReadWriteTest_DefaultSaveLoc::ReadWriteTest_DefaultSaveLoc()
    : ReadWriteTest(QStringLiteral("Default Save Folder Read/Write"), defaultSaveFolder)
{
}

ReadWriteTest_AppDocsFolder::ReadWriteTest_AppDocsFolder()
    : ReadWriteTest(QStringLiteral("App Docs Folder Read/Write"), qvGlobalFunctions::GetDocumentsFolder)
{
}

ReadWriteTest_AppDataFolder::ReadWriteTest_AppDataFolder()
    : ReadWriteTest(QStringLiteral("App Data Folder Read/Write"), qvGlobalFunctions::GetAppDataFolder)
{
}

NetworkTest::NetworkTest()
{
    Label = QStringLiteral("Network Connection Test");
}

// Settings that cannot work are reported before any request is made. The verdict then rests on
// whether the request completed; the content of the reply is not looked at.
void NetworkTest::run()
{
    const net::ServiceSettings& settings = net::serviceSettings();
    const QString failed = QStringLiteral("Network Connection failed:");
    if (settings.host.isEmpty())
        return Fail(failed + QStringLiteral("No service host is set."));
    if (const QString problem = net::hostProblem(settings); !problem.isEmpty())
        return Fail(failed + problem);
    net::HttpRequest request = net::HttpRequest::get(net::serviceRootUrl(settings));
    // The senders' limit: a server that never answers must not hold the program.
    request.timeoutMs = settings.timeoutMs;
    const net::HttpResult result = net::transport().perform(request);
    if (result.completed())
        Succeed(QStringLiteral("Network connection succeeded"));
    else
        Fail(failed + result.errorText + QLatin1Char(' ') + result.errorMessage);
}

ResolutionTest::ResolutionTest()
{
    Label = QStringLiteral("Display Resolution Check");
}

// Without a screen the scale and both dimensions are reported as 0. QScreen gives its size in
// device-independent pixels, so a 3840 by 2160 display at scale 2 reads "Screen Scale:2
// Dimensions:1920:1080".
void ResolutionTest::run()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen ? screen->devicePixelRatio() : 0.0;
    const QSize size = screen ? screen->size() : QSize(0, 0);
    Succeed(QStringLiteral("Screen Scale:") + QString::number(scale) + QStringLiteral(" Dimensions:")
        + QString::number(size.width()) + QLatin1Char(':') + QString::number(size.height()));
}
