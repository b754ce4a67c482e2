#pragma once

#include "calc/plan/AppDatabase.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "platform/Seams.h"
#include "platform/Variant.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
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

namespace client_file_detail {

// What a written plan follows from: every column with its value's kind and
// exact value, and the time the clock gives (records and defaults take their
// dates from it). None where a value cannot be told exactly (an object).
inline std::optional<QByteArray> planKey(const ClientFilePlan& plan)
{
    QByteArray key = platform::clock().now().toString(Qt::ISODateWithMs).toUtf8();
    bool exact = true;
    const auto addColumns = [&](const char* group, const Columns& columns) {
        key += '\x1d';
        key += group;
        for (const auto& [name, value] : columns) {
            key += '\x1e';
            key += name;
            key += '\x1f';
            key += QByteArray::number(static_cast<int>(value.kind()));
            key += '\x1f';
            switch (value.kind()) {
            case Variant::Kind::Single:
            case Variant::Kind::Double: {
                const double d = value.toDouble();
                key += QByteArray(reinterpret_cast<const char*>(&d), sizeof d).toHex();
                break;
            }
            case Variant::Kind::Currency:
                key += QByteArray::number(static_cast<qlonglong>(value.toCurrency().raw()));
                break;
            case Variant::Kind::Date:
                key += value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
                key += QByteArray::number(static_cast<int>(value.toDateTime().timeSpec()));
                break;
            case Variant::Kind::Object:
                exact = false;
                break;
            default:
                key += value.toString().toUtf8();
                break;
            }
        }
    };
    addColumns("plan", plan.plan);
    addColumns("settings", plan.settings);
    addColumns("client", plan.client);
    addColumns("spouse", plan.spouse);
    addColumns("socSec0", plan.socSec0);
    addColumns("socSec1", plan.socSec1);
    addColumns("pension0", plan.pension0);
    addColumns("pension1", plan.pension1);
    for (const auto* rows : { &plan.investments, &plan.liabilities, &plan.expenses, &plan.infusions }) {
        key += '\x1c';
        for (const Columns& row : *rows)
            addColumns("row", row);
    }
    key += '\x1c';
    for (const QString& note : plan.notes)
        key += '\x1e' + note.toUtf8();
    if (!exact)
        return std::nullopt;
    return key;
}

// The client files this test program has made, by what they follow from:
// making a plan's records anew costs far more than writing them.
struct WrittenPlans
{
    QHash<QByteArray, QByteArray> files;
    QTemporaryDir folder; // where a kept file is put back on disk to be opened
};

inline WrittenPlans& writtenPlans()
{
    static WrittenPlans plans;
    return plans;
}

inline void makeClientFile(const QString& path, const ClientFilePlan& plan)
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
}

// The same file written again from the kept one: the kept file is opened as
// the program opens a client file and written to `path` as it saves one.
inline void rewriteClientFile(const QString& path, const QByteArray& kept)
{
    WrittenPlans& plans = writtenPlans();
    ASSERT_TRUE(plans.folder.isValid());
    const QString source = QDir(plans.folder.path()).absoluteFilePath(QStringLiteral("kept.kx8"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(kept), kept.size());
    }
    ASSERT_TRUE(AppDb::ConnectToDatabaseFile(source));
    ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(path));
}

} // namespace client_file_detail

// Writes the plan into a new client file at `path`. The connection, factory,
// record cache and globals used to make it are dropped afterwards. A plan
// this test program has written before, at the same time of the clock, is
// written again from the file it made then, which holds the same bytes.
inline void writeClientFile(const QString& path, const ClientFilePlan& plan)
{
    using namespace client_file_detail;
    // A file already there would be opened and added to.
    const std::optional<QByteArray> key = QFileInfo::exists(path) ? std::nullopt : planKey(plan);
    WrittenPlans& plans = writtenPlans();
    if (key && plans.files.contains(*key)) {
        rewriteClientFile(path, plans.files.value(*key));
    } else {
        makeClientFile(path, plan);
        if (key && !::testing::Test::HasFatalFailure()) {
            QFile written(path);
            if (written.open(QIODevice::ReadOnly))
                plans.files.insert(*key, written.readAll());
        }
    }
    resetDataLayer();
}

} // namespace testing_support
