#pragma once

#include <QByteArray>

#include <sqlite3.h>

namespace testing_support {

// The bytes of a file of a database the statements make in memory, as a
// client file or a backup holds one: "PRAGMA page_size = 512; CREATE TABLE
// Plan (Name TEXT);" makes one of two pages of 512 bytes.
inline QByteArray databaseImage(const char* statements)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK
        || sqlite3_exec(db, statements, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QByteArray();
    }
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    const QByteArray image(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return image;
}

} // namespace testing_support
