#pragma once

#include "data/storm/DBConnection.h"

#include <QString>

namespace data {

// Makes a new connection the default one, with the program's updater and
// logging on, and connects it to the file (an empty path: the defaults file
// location). True when the working copy is ready. The previous default
// connection is dropped without writing anything back.
bool connectDefaultTo(const QString& file);

// Installs a new record factory holding the ten plan record classes.
void installPlanRecordFactory();

} // namespace data
