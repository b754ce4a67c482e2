#pragma once

#include <QString>

// Where the program's own files live. Paths are absolute; every call builds
// them afresh from the folders seam and keeps no state.
namespace qvGlobalFunctions {

// The local application-data folder ("Quorvex Technologies"/"Larkspur" in the
// user's data folder), made on the way when missing. Raises RuntimeException
// "Unable to create data folder: <path>" when it cannot be had.
QString GetAppDataLocalFolder();

// "defaults.kx8" inside the local application-data folder, whether or not it exists.
QString GetDefaultsFileSave();

} // namespace qvGlobalFunctions
