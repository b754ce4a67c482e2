/*
 * Gives the settings record a column that repairs the schema when it can't be reached, and builds
 * the factory that knows the plan record classes. Both accessors try the column first and fall
 * back on repairSchema, which works on the default connection.
 */
#include "data/records/PlanRecords.h"

#include "data/records/Updater.h"

namespace {

const QString kDontAsk = QStringLiteral("DontAskAddContribsToInvestments");

} // namespace

void Setting::repairSchema()
{
    const auto connection = Storm::DBConnection::Default;
    if (!connection)
        throw NilObjectException(QStringLiteral("There is no database connection."));
    if (!connection->Updater)
        throw NilObjectException(QStringLiteral("The connection has no updater."));
    // The connection holds its updater through a base type, and DoUpdate belongs to the program's
    // own class, so the cast must succeed first.
    auto* updater = dynamic_cast<Updater*>(connection->Updater.get());
    if (!updater)
        throw TypeMismatchException(QStringLiteral("The connection's updater is not the program's updater."));
    updater->DoUpdate(2);
}

Variant Setting::DontAskAddContribsToInvestments()
{
    try {
        // EndException is passed on untouched; any other exception ends in the repair below.
        return GetColumn(kDontAsk);
    } catch (const EndException&) {
        throw;
    } catch (...) {
    }
    repairSchema();
    // The column is not read again after the repair, so this call yields an empty Variant. Errors
    // thrown by repairSchema itself reach the caller.
    return Variant();
}

void Setting::DontAskAddContribsToInvestments(const Variant& value)
{
    try {
        SetColumn(kDontAsk, value);
        // Leaves before the repair, which is meant for a failed write only.
        return;
    } catch (const EndException&) {
        throw;
    } catch (...) {
    }
    repairSchema();
}

std::shared_ptr<Storm::DBObjectFactory> makePlanRecordFactory()
{
    auto factory = std::make_shared<Storm::DBObjectFactory>();
    factory->AddClassToMap<Plan>();
    factory->AddClassToMap<Client>();
    factory->AddClassToMap<Setting>();
    factory->AddClassToMap<Investment>();
    factory->AddClassToMap<Infusion>();
    factory->AddClassToMap<Expense>();
    factory->AddClassToMap<Liability>();
    factory->AddClassToMap<SocSec>();
    factory->AddClassToMap<Pension>();
    factory->AddClassToMap<UserNote>();
    return factory;
}
