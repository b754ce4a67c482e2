/*
 * Sets up and clears the process-wide state the loading tests share, builds client files and reads
 * results back. SetUp and TearDown drop the same globals, connection, factory and record cache,
 * since these outlive a test object. A client file is made by connecting, running SQL with exec on
 * the default connection and writing to disk, in that order. scalarOf and tablesOf open the file
 * by a read-only handle of their own, so they see what reached the disk, not what the working
 * database holds.
 */
#include "loading_fixture.h"

#include "calc/plan/AppDatabase.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace loading_test {

// A tick outside the list, such as -1 or 2 for two records, means no choice: null comes back,
// nothing is deleted and the list keeps its records, though the offer is still recorded.
Storm::DBObjectPtr FakeChooser::ChooseValidRecord(Storm::RecordList& records, std::int64_t person, const QString& kind)
{
    Offer offer { kind, person, {} };
    for (const auto& r : records)
        offer.ids.push_back(idOf(r));
    offers.push_back(offer);
    if (tick < 0 || tick >= static_cast<int>(records.size()))
        return nullptr;
    // Holds the chosen record by its own pointer, because the list is emptied below.
    const auto chosen = records[static_cast<std::size_t>(tick)];
    for (const auto& r : records) {
        if (r != chosen)
            r->Delete();
    }
    records.clear();
    return chosen;
}

qint64 idOf(const std::shared_ptr<Storm::DBObject>& record)
{
    return record ? record->GetColumn(QStringLiteral("ID")).toInt64() : -1;
}

// The variant stays invalid when the file does not open, the SQL does not prepare, no row comes
// back or the value is NULL; toLongLong() then gives 0.
QVariant scalarOf(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    QVariant result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW) {
            switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_INTEGER:
                result = QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, 0)));
                break;
            case SQLITE_FLOAT:
                result = QVariant(sqlite3_column_double(stmt, 0));
                break;
            case SQLITE_NULL:
                break;
            default:
                result = QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
            }
        }
        sqlite3_finalize(stmt);
    }
    // A handle from a failed open must be closed too, so this stands outside the condition.
    sqlite3_close_v2(db);
    return result;
}

QStringList tablesOf(const QString& path)
{
    QStringList tables;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(
                db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &stmt, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return tables;
}

void LoadingTest::SetUp()
{
    qvGlobalFunctions::resetGlobals();
    resetApp();
    Storm::DBConnection::Default.reset();
    Storm::DBObject::Factory.reset();
    Storm::DBObject::ClearCache();
    // Start-up provides the settings files before any plan is opened.
    QFile registry(QDir(qvGlobalFunctions::GetAppDataFolder()).filePath(QStringLiteral("Registry.ini")));
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
}

void LoadingTest::TearDown()
{
    qvGlobalFunctions::resetGlobals();
    resetApp();
    Storm::DBConnection::Default.reset();
    Storm::DBObject::Factory.reset();
    Storm::DBObject::ClearCache();
}

QString LoadingTest::path(const QString& name) const
{
    return QDir(m_seams.folders->documents()).filePath(name);
}

bool LoadingTest::connectFile(const QString& file)
{
    const bool ok = AppDb::ConnectToDatabaseFile(file);
    AppDb::AddDBObjectsToFactory();
    return ok;
}

// ASSERT macros need a void function, so a failure here is recorded and the work goes on. The
// connection stays on the new file afterwards.
QString LoadingTest::makeFixtureFile(const QString& name, const QString& fixture)
{
    const QString file = path(name);
    EXPECT_TRUE(connectFile(file));
    QFile script(QStringLiteral(AMB_SOURCE_DIR "/tests/data/fixtures/") + fixture);
    EXPECT_TRUE(script.open(QIODevice::ReadOnly));
    exec(QString::fromUtf8(script.readAll()));
    EXPECT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString()));
    return file;
}

void LoadingTest::exec(const QString& sql)
{
    char* error = nullptr;
    const int rc
        = sqlite3_exec(Storm::DBConnection::Default->Database(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message must be read before it is freed; it stays null on success, which sqlite3_free
    // accepts.
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
}

// A failed ASSERT leaves only this helper, and the calling test goes on.
void LoadingTest::openAndLoad(const QString& file)
{
    ASSERT_TRUE(connectFile(file));
    qvGlobalFunctions::QVRec = std::make_shared<mainRec>();
    m_loader.LoadPlans();
}

} // namespace loading_test
