#pragma once

#include <QString>

// Where the program keeps its files. Every function builds its path afresh
// from the folders seam (platform::folders()) and keeps no state; paths are
// absolute. On Linux the application-data folders lie in the user's XDG data
// folder and the program Documents folder in the user's Documents folder, each
// under "Quorvex Technologies"/"Larkspur"; the local application-data folder is
// the same folder as the application-data folder.
namespace qvGlobalFunctions {

extern const QString MakerFolderName; // "Quorvex Technologies"
extern const QString ProductFolderName; // "Larkspur"
extern const QString ClientFilesFolderName;
extern const QString DefaultsFileName;

// The application-data folder (settings files, disclaimers, logos, "Docs"),
// made on the way when missing; empty when it cannot be had.
QString GetAppDataFolder();
// The path of the application-data folder, without making it; empty where
// the system names no data folder.
QString GetAppDataFolderPath();

// The local application-data folder ("defaults.kx8", "Backups"), made on the
// way when missing. Raises RuntimeException "Unable to create data folder: <path>"
// when it cannot be had.
QString GetAppDataLocalFolder();

// The folder the backups of client files go in: "Backups" in the local
// application-data folder, without making either; empty where the system
// names no data folder.
QString GetBackupsFolderPath();

// The program Documents folder, made on the way when missing. When it cannot
// be had, shows why (the file-permissions help) and raises IOException
// "Could not create Documents folder at <path>".
QString GetDocumentsFolder();

// The folder that holds the program.
QString GetAppFolder();

// True when the file can be opened for reading and for appending (nothing is
// written). Otherwise tells the user that a required file cannot be used and
// gives false.
bool CheckCanReadAndWriteFile(const QString& path);

// The default data folder: the folder saved under DEFAULTSAVEPATH in the
// registry-style store, or else the program Documents folder's "Client Files"
// (made when missing). A saved folder is given back as saved, whether or not
// it still exists.
QString GetDocSaveLocation();

// "defaults.kx8" inside the local application-data folder, whether or not it exists.
QString GetDefaultsFileSave();

// The defaults file to open: the local one, else "Client Files"/"defaults.kx8"
// below the default data folder, else the program Documents folder's
// "Client Files"/"defaults.kx8"; when none exists, GetDefaultsFileSave(). An
// empty file is passed over: it holds no defaults.
QString GetDefaultsFileLoad();

} // namespace qvGlobalFunctions
