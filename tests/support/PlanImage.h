#pragma once

#include "support/DatabaseImage.h"

#include <QByteArray>

#include <string>

namespace testing_support {

// A plan as a client file holds it, as its bytes: the client's name and job income.
inline QByteArray planImage(const char* name, int jobIncome)
{
    const std::string statements = "PRAGMA user_version = 5;"
                                   "CREATE TABLE Client (ID INTEGER PRIMARY KEY, FirstName TEXT, JobIncome TEXT);"
                                   "INSERT INTO Client (FirstName, JobIncome) VALUES ('"
        + std::string(name) + "', '" + std::to_string(jobIncome) + "');";
    return databaseImage(statements.c_str());
}

} // namespace testing_support
