/*
 * Deletes the open plan's rows of one table and saves the new ones in their place. The outer
 * function checks the connection and the plan and snapshots the record cache; the inner one does
 * the SQL. A failure is undone in two places: rows by the transaction guard, the cache by the
 * catch.
 */
#include "calc/plan/PlanRecordsReplace.h"

#include "data/qvGlobals.h"
#include "data/storm/StormExceptions.h"
#include "platform/Exceptions.h"

namespace calc::plan {

namespace {

void writeRows(Storm::DBConnection& connection, const QString& table, const std::vector<Storm::DBObjectPtr>& records)
{
    // A placeholder binds values, not table names, so the schema's own name goes into the SQL
    // text.
    const QString checked = connection.SchemaTableName(table);
    if (checked.isEmpty())
        throw RuntimeException(QStringLiteral("The data file has no table %1.").arg(table));
    const Variant planId = qvGlobalFunctions::gPlan->GetColumn(QStringLiteral("ID"));
    if (!planId.isNumeric() || planId.toInt64() < 1)
        throw RuntimeException(QStringLiteral("The open plan has not been stored yet."));
    Storm::TransactionGuard transaction(connection);
    if (!connection.SQLExecute(
            QStringLiteral("DELETE FROM ") + checked + QStringLiteral(" WHERE PlanID = ?"), { planId }))
        throw RuntimeException(connection.LastErrorMessage());
    // If the third of five records fails, the two already inserted go and the deleted rows return.
    for (const auto& record : records) {
        if (!record)
            throw NilObjectException(QStringLiteral("A record to store is missing."));
        // Overwrites any earlier PlanID, so the next replace finds this row.
        record->SetColumn(QStringLiteral("PlanID"), planId);
        QString failure;
        if (!record->SaveQuietly(failure))
            throw RuntimeException(failure);
    }
    transaction.commit();
}

} // namespace

void replacePlanRows(const QString& table, const std::vector<Storm::DBObjectPtr>& records)
{
    const auto connection = Storm::DBConnection::Default;
    if (!connection || !connection->IsConnected()) {
        Storm::DatabaseNotConnectedException notConnected;
        notConnected.setMessage(QStringLiteral("No data file is open."));
        throw notConnected;
    }
    if (!qvGlobalFunctions::gPlan)
        throw NilObjectException(QStringLiteral("There is no open plan."));
    // A record inserted before a failure enters the shared record cache; the
    // rollback takes its row away, so the cache must forget it as well.
    const auto cached = Storm::DBObject::CacheSnapshot();
    try {
        writeRows(*connection, table, records);
    } catch (...) {
        // The guard went out of scope with writeRows, so its transaction has ended before the
        // cache is restored.
        Storm::DBObject::RestoreCache(cached);
        throw;
    }
}

} // namespace calc::plan
