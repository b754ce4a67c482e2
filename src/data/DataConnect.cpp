/*
 * Fills two static slots of the Storm layer, the default connection and the record factory, each
 * call replacing what the slot held.
 */
#include "data/DataConnect.h"

#include "data/records/PlanRecords.h"
#include "data/records/Updater.h"

namespace data {

bool connectDefaultTo(const QString& file)
{
    auto connection = std::make_shared<Storm::DBConnection>();
    // Replaced before Connect runs, so a false result does not bring the previous connection back.
    Storm::DBConnection::Default = connection;
    connection->Updater = std::make_shared<Updater>();
    connection->EnableLogging = true;
    connection->SingleDatabase = true;
    return connection->Connect(file, QString());
}

void installPlanRecordFactory()
{
    Storm::DBObject::Factory = makePlanRecordFactory();
}

} // namespace data
