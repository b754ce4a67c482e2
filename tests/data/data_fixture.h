#pragma once

#include "data/DataConnect.h"
#include "data/qvGlobals.h"
#include "data/records/PlanRecords.h"
#include "data/records/Updater.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "support/Fakes.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <vector>

struct sqlite3;

namespace data_testing {

// One column as the stock sqlite3 tool lists it: name and declared type.
using Columns = std::vector<std::pair<QString, QString>>;
using Schema = std::map<QString, Columns>;

// The tables and columns of a client file at the newest schema version.
const Schema& expectedSchema();

// Read through the SQLite C API, independent of the program's own code.
Schema readSchema(const QString& path);
qint64 pragmaInt(const QString& path, const char* pragma);
qint64 pragmaInt(sqlite3* db, const char* pragma);
// Runs statements on a file with the C API (creating it when missing).
void runOnFile(const QString& path, const QString& sql);
QByteArray fileBytes(const QString& path);

// A temporary folder, the test seams, and a clean data layer before and after.
class DataTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& name) const { return QDir(m_seams.folders->documents()).filePath(name); }
    // Connects the default connection (program's updater, logging) and installs the factory.
    bool connect(const QString& file);
    Storm::DBConnection& conn() { return *Storm::DBConnection::Default; }
    // A new client file at the newest version holding one plan row, written to disk.
    QString makeClientFile(const QString& name);

    testing_support::SeamGuard m_seams;
};

} // namespace data_testing
