#pragma once

#include "data/storm/DBObject.h"
#include "data/storm/DBObjectFactory.h"

#include <memory>

// The plan record classes. Each stands for one table of the client file,
// named as the class; its columns are read and written by name.

class Plan final : public Storm::Record<Plan>
{
public:
    static constexpr const char* ClassName = "Plan";
};

class Client final : public Storm::Record<Client>
{
public:
    static constexpr const char* ClassName = "Client";
};

class Investment final : public Storm::Record<Investment>
{
public:
    static constexpr const char* ClassName = "Investment";
};

class Infusion final : public Storm::Record<Infusion>
{
public:
    static constexpr const char* ClassName = "Infusion";
};

class Expense final : public Storm::Record<Expense>
{
public:
    static constexpr const char* ClassName = "Expense";
};

class SocSec final : public Storm::Record<SocSec>
{
public:
    static constexpr const char* ClassName = "SocSec";
};

class Pension final : public Storm::Record<Pension>
{
public:
    static constexpr const char* ClassName = "Pension";
};

class Setting final : public Storm::Record<Setting>
{
public:
    static constexpr const char* ClassName = "Setting";

    // A column that files before schema version 3 lack: any failure to reach
    // it runs the schema step from version 2 and reads as no value (writes
    // store nothing).
    Variant DontAskAddContribsToInvestments();
    void DontAskAddContribsToInvestments(const Variant& value);

private:
    static void repairSchema();
};

class Liability final : public Storm::Record<Liability>
{
public:
    static constexpr const char* ClassName = "Liability";

    double Amount() const { return GetColumn(QStringLiteral("Amount")).toDouble(); }
    void Amount(double value) { SetColumn(QStringLiteral("Amount"), Variant(value)); }
    double APR() const { return GetColumn(QStringLiteral("APR")).toDouble(); }
    void APR(double value) { SetColumn(QStringLiteral("APR"), Variant(value)); }
    QString Description() const { return GetColumn(QStringLiteral("Description")).toString(); }
    void Description(const QString& value) { SetColumn(QStringLiteral("Description"), Variant(value)); }
    double Payment() const { return GetColumn(QStringLiteral("Payment")).toDouble(); }
    void Payment(double value) { SetColumn(QStringLiteral("Payment"), Variant(value)); }
    bool UseIt() const { return GetColumn(QStringLiteral("UseIt")).toBool(); }
    void UseIt(bool value) { SetColumn(QStringLiteral("UseIt"), Variant(value)); }
};

class UserNote final : public Storm::Record<UserNote>
{
public:
    static constexpr const char* ClassName = "UserNote";

    QString Content() const { return GetColumn(QStringLiteral("Content")).toString(); }
    void Content(const QString& value) { SetColumn(QStringLiteral("Content"), Variant(value)); }
    QString CreatedOn() const { return GetColumn(QStringLiteral("CreatedOn")).toString(); }
    void CreatedOn(const QString& value) { SetColumn(QStringLiteral("CreatedOn"), Variant(value)); }
    QString ModifiedOn() const { return GetColumn(QStringLiteral("ModifiedOn")).toString(); }
    void ModifiedOn(const QString& value) { SetColumn(QStringLiteral("ModifiedOn"), Variant(value)); }
};

// A new factory holding the ten record classes, registered in the order
// Plan, Client, Setting, Investment, Infusion, Expense, Liability, SocSec,
// Pension, UserNote.
std::shared_ptr<Storm::DBObjectFactory> makePlanRecordFactory();
