#pragma once

#include <QString>

// The application object's database connection and record-class
// registration, kept below the windows so that plan loading can run without
// them. The application object forwards its members of the same names here.
namespace AppDb {

// Connects the working database to a client file (created when missing) with
// the program's schema updater and logging on. On success the new connection
// becomes Storm::DBConnection::Default; on failure the user is told ("Error
// Opening File") and the previous connection stays the default one.
bool ConnectToDatabaseFile(const QString& file);

// Connects the working database to the defaults file (created when missing)
// and points its write-back at the local application-data folder's
// "defaults.kx8". True only when the defaults data are connected; on failure
// the user is told and the previous connection stays the default one.
bool ConnectToDatabase();

// Installs a new record factory that knows the ten plan record classes.
void AddDBObjectsToFactory();

} // namespace AppDb
