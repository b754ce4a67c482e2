#include "calc/plan/AppDatabase.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "data/records/PlanRecords.h"
#include "data/records/Updater.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QFile>
#include <QFileInfo>

namespace AppDb {

namespace {

const QString kOpenErrorTitle = QStringLiteral("Error Opening File");

// A new connection prepared as the program's connections are; it becomes the
// default one only once it is connected, so a failure leaves the working
// data of the previous file in place. `refused` gets the system's error
// number when the file system refused the file (the user has been told why).
bool connectNew(const QString& file, int* refused)
{
    auto connection = std::make_shared<Storm::DBConnection>();
    connection->Updater = std::make_shared<Updater>();
    // The SQL log is a trace: kept only while the data layer's trace is on.
    connection->EnableLogging = lcStormTrace().isDebugEnabled();
    connection->SingleDatabase = true;
    const bool connected = connection->Connect(file, QString()) && connection->IsConnected();
    *refused = connection->OpenRefusal;
    if (!connected)
        return false;
    Storm::DBConnection::Default = connection;
    return true;
}

void tellDefaultsFailed(const QString& file)
{
    platform::presenter().newMsgBox(kOpenErrorTitle,
        QStringLiteral("File Open Failed: Could not connect to: defaults.kx8 at:")
            + QFileInfo(file).absoluteFilePath());
}

// Connects to the file, and says so when that fails for a reason the
// connection has not told.
bool connectTelling(const QString& file, int* refused)
{
    try {
        if (connectNew(file, refused))
            return true;
        if (*refused == 0)
            platform::presenter().newMsgBox(kOpenErrorTitle,
                QStringLiteral("File Open Failed: Could not connect to: ") + QFileInfo(file).fileName());
        return false;
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        platform::errorReporter().reportException(e, true);
    } catch (const std::exception& e) {
        platform::errorReporter().reportException(RuntimeException(QString::fromUtf8(e.what())), true);
    }
    return false;
}

// A defaults file made by this start is written whole at once: a folder
// that cannot hold it (a full disk) is told now, as one that takes no file
// is, and the empty file the connection made is not left for a later start
// to take. False when it was not written; the user has been told why.
bool writeNewDefaults(const QString& file)
{
    QString why;
    int refused = 0;
    if (FileStorage::checkedCopy(Storm::DBConnection::Default->Database(),
            file,
            FileStorage::Replace::Existing,
            nullptr,
            &why,
            nullptr,
            &refused))
        return true;
    if (QFileInfo(file).size() == 0)
        QFile::remove(file);
    if (refused != 0) {
        platform::errorReporter().showFilePermissionsError(file, why);
        app().DataFolderRefused = true;
    } else {
        tellDefaultsFailed(file);
    }
    return false;
}

} // namespace

bool ConnectToDatabaseFile(const QString& file)
{
    int refused = 0;
    return connectTelling(file, &refused);
}

bool ConnectToDatabase()
{
    int step = 1;
    QString file;
    bool exists = true;
    try {
        step = 4;
        file = qvGlobalFunctions::GetDefaultsFileLoad();
        step = 7;
        // An empty file holds no defaults (a start cut short may have left
        // one): it is made anew, as a missing one is.
        exists = QFileInfo(file).size() > 0;
        // A file the file system refused has been told with why; the other
        // failures are told here.
        int refused = 0;
        if (exists) {
            if (!connectNew(file, &refused)) {
                if (refused == 0)
                    tellDefaultsFailed(file);
                return false;
            }
        } else {
            step = 9;
            if (!connectTelling(file, &refused)) {
                if (refused == 0)
                    tellDefaultsFailed(file);
                else
                    app().DataFolderRefused = true;
                // Going on without the defaults data would show an empty window
                // over whatever was connected before: the caller ends the program.
                return false;
            }
            if (!writeNewDefaults(file))
                return false;
        }
        step = 8;
        Storm::DBConnection::Default->DataBaseFile = qvGlobalFunctions::GetDefaultsFileSave();
        return true;
    } catch (const EndException&) {
        throw;
    } catch (RuntimeException& e) {
        if (exists)
            e.setMessage(e.message() + QStringLiteral("Error at: <") + QString::number(step) + QStringLiteral(">"));
        else
            e.setMessage(e.message() + QStringLiteral("ConnectToDataBase ErrNum: <") + QString::number(step)
                + QStringLiteral(">No file at ") + QFileInfo(file).absoluteFilePath());
        platform::errorReporter().reportException(e, true);
    }
    return false;
}

void AddDBObjectsToFactory()
{
    try {
        // The factory is built whole before it replaces the installed one.
        auto factory = makePlanRecordFactory();
        Storm::DBObject::Factory = factory;
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        platform::errorReporter().reportException(e, true);
    }
}

} // namespace AppDb
