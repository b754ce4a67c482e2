#pragma once

#include "calc/plan/AppDatabase.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "platform/Variant.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

// Client files made in a test through the record factories and the data
// layer, as the program makes them, with the columns a test gives.
namespace testing_support {

using Columns = std::vector<std::pair<const char*, Variant>>;

struct ClientFilePlan
{
    Columns plan;
    Columns settings;
    Columns client;
    Columns spouse; // none: a single person's plan
    Columns socSec0;
    Columns socSec1; // without a spouse: a row left behind
    Columns pension0;
    Columns pension1;
    std::vector<Columns> investments;
    std::vector<Columns> liabilities;
    std::vector<Columns> expenses;
    std::vector<Columns> infusions;
    std::vector<QString> notes;
};

// A row of the investments list: the owner 0 the client, 1 the spouse; the
// tax class 0 qualified, 1 taxable, 2 tax-free, 3 non-qualified.
inline Columns investmentRow(const char* description,
    std::int64_t owner,
    std::int64_t taxType,
    double balance,
    double contrib,
    double pre,
    double ret)
{
    return { { "Description", Variant(QString::fromUtf8(description)) },
        { "BalanceStart", Variant(balance) },
        { "Contrib", Variant(contrib) },
        { "PreReturn", Variant(pre) },
        { "RetReturn", Variant(ret) },
        { "TaxType", Variant(taxType) },
        { "Owner", Variant(owner) },
        { "ClientID", Variant(owner) },
        { "UseFor", Variant(std::int64_t(0)) },
        { "UseIt", Variant(true) } };
}

inline void setColumns(Storm::DBObject& record, const Columns& columns)
{
    for (const auto& [name, value] : columns)
        record.SetColumn(QString::fromLatin1(name), value);
    EXPECT_TRUE(record.Save()) << "a fixture record was not saved";
}

// Drops the connection, the record factory and cache, and the globals.
inline void resetDataLayer()
{
    Storm::DBConnection::Default.reset();
    Storm::DBObject::Factory.reset();
    Storm::DBObject::ClearCache();
    qvGlobalFunctions::resetGlobals();
}

// Writes the plan into a new client file at `path`. The connection, factory,
// record cache and globals used to make it are dropped afterwards.
inline void writeClientFile(const QString& path, const ClientFilePlan& plan)
{
    namespace qv = qvGlobalFunctions;
    ASSERT_TRUE(AppDb::ConnectToDatabaseFile(path));
    AppDb::AddDBObjectsToFactory();
    qv::resetGlobals();
    ASSERT_TRUE(AppDb::NewPlan());
    setColumns(*qv::gPlan, plan.plan);
    setColumns(*AppDb::NewSetting(), plan.settings);
    ASSERT_TRUE(AppDb::NewClient());
    setColumns(*qv::gClient, plan.client);
    setColumns(*AppDb::NewSocSec(0), plan.socSec0);
    setColumns(*AppDb::NewPension(0), plan.pension0);
    if (!plan.spouse.empty()) {
        ASSERT_TRUE(AppDb::NewSpouse());
        setColumns(*qv::gSpouse, plan.spouse);
        setColumns(*AppDb::NewSocSec(1), plan.socSec1);
        setColumns(*AppDb::NewPension(1), plan.pension1);
    } else if (!plan.socSec1.empty()) {
        // A spouse's Social Security row left behind in a single plan.
        setColumns(*AppDb::NewSocSec(1), plan.socSec1);
    }
    for (const auto& investment : plan.investments)
        setColumns(*AppDb::NewInvestment(0), investment);
    for (const auto& liability : plan.liabilities)
        setColumns(*AppDb::UnsavedLiability(), liability);
    for (const auto& expense : plan.expenses)
        setColumns(*AppDb::NewExpense(), expense);
    for (const auto& infusion : plan.infusions)
        setColumns(*AppDb::NewInfusion(), infusion);
    for (const QString& text : plan.notes) {
        auto note = AppDb::NewUserNote();
        note->SetColumn(QStringLiteral("Content"), Variant(text));
        EXPECT_TRUE(note->Save());
    }
    ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(path));
    resetDataLayer();
}

} // namespace testing_support
