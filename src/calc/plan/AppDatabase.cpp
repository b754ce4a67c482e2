#include "calc/plan/AppDatabase.h"

#include "data/AppFolders.h"
#include "data/records/PlanRecords.h"
#include "data/records/Updater.h"
#include "data/storm/DBConnection.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QFileInfo>

namespace AppDb {

namespace {

const QString kOpenErrorTitle = QStringLiteral("Error Opening File");

// A new connection prepared as the program's connections are; it becomes the
// default one only once it is connected, so a failure leaves the working
// data of the previous file in place.
bool connectNew(const QString& file)
{
    auto connection = std::make_shared<Storm::DBConnection>();
    connection->Updater = std::make_shared<Updater>();
    // The SQL log is a trace: kept only while the data layer's trace is on.
    connection->EnableLogging = lcStormTrace().isDebugEnabled();
    connection->SingleDatabase = true;
    if (!connection->Connect(file, QString()) || !connection->IsConnected())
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

} // namespace

bool ConnectToDatabaseFile(const QString& file)
{
    try {
        if (connectNew(file))
            return true;
        platform::presenter().newMsgBox(
            kOpenErrorTitle, QStringLiteral("File Open Failed: Could not connect to: ") + QFileInfo(file).fileName());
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

bool ConnectToDatabase()
{
    int step = 1;
    QString file;
    bool exists = true;
    try {
        step = 4;
        file = qvGlobalFunctions::GetDefaultsFileLoad();
        step = 7;
        exists = QFileInfo::exists(file);
        if (exists) {
            if (!connectNew(file)) {
                tellDefaultsFailed(file);
                return false;
            }
        } else {
            step = 9;
            if (!ConnectToDatabaseFile(file)) {
                tellDefaultsFailed(file);
                // Going on without the defaults data would show an empty window
                // over whatever was connected before: the caller ends the program.
                return false;
            }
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
