#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A kind of document the program reads and writes, as its file dialogs and
// the desktop know it.
struct FileType
{
    QString Name;
    QStringList Extensions; // with the leading "."
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;

    // The file-dialog filter: "Ambervale Data File (*.kx8)".
    QString filter() const;
};

using FileTypePtr = std::shared_ptr<FileType>;

// The program's one document type: the client data file (and the defaults
// file), extension ".kx8". On Linux the desktop learns it from the
// shared-mime-info entry and the .desktop file installed with the program
// (resources/desktop/), under the MIME type DesktopMimeType.
namespace FileTypes1 {

extern const QString DesktopMimeType; // "application/x-ambervale-data"

// Builds the data-file type and adds it to the list of all types; once per run
// (later calls do nothing).
void _Initialize();
// The data-file type, the same object on every call (built on first use).
FileTypePtr QZDataFile();
const std::vector<FileTypePtr>& AllFileTypes();
// The open dialog's type: "QZ File" with the data-file type's extensions.
FileType QZFile();

} // namespace FileTypes1
