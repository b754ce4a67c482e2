#pragma once

#include "data/storm/DBConnection.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

namespace testing_support {

// A plan as a client file holds it, as its bytes: the client's name and job income.
inline QByteArray planImage(const char* name, int jobIncome)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    Storm::execDirect(db, QStringLiteral("PRAGMA user_version = 5"));
    Storm::execDirect(
        db, QStringLiteral("CREATE TABLE Client (ID INTEGER PRIMARY KEY, FirstName TEXT, JobIncome TEXT)"));
    Storm::execDirect(
        db, QStringLiteral("INSERT INTO Client (FirstName, JobIncome) VALUES ('%1', '%2')").arg(name).arg(jobIncome));
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    const QByteArray image(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return image;
}

} // namespace testing_support
