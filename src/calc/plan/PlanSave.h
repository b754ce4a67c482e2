#pragma once

#include "data/FileStorage.h"

#include <QString>

// Saving the plan shown on the main window: the window's fields into the open
// plan's records, the records into the working database, the working database
// into the client file.
namespace calc::plan {

// What the save needs of the main window. The window implements it; the save
// itself knows no widgets.
class PlanSaveWindow
{
public:
    virtual ~PlanSaveWindow() = default;

    // The mUserEnteredValue of the named entry field ("txtRetIncome",
    // "txtRetAge1", ...): its plain number text, never its displayed text.
    // Raises when the window has no such field.
    virtual QString userEnteredValue(const QString& field) const = 0;

    // The window's changed flag (`ContentsChanged`).
    virtual bool ContentsChanged() const = 0;
    virtual void setContentsChanged(bool changed) = 0;

    // `frmWorksheet2011.BackupFile`: the time-stamped backup the save keeps,
    // named after `savedFile`, the file the save writes (a Save As names the
    // new file): the folder it goes in and the time it is stamped with. The
    // save makes it.
    virtual FileStorage::Backup BackupFile(const QString& savedFile) = 0;
    // `frmWorksheet2011.HandleSaveAs`: asks for another file and, when one is
    // chosen, makes it the client file and runs the save again there. False
    // when cancelled or not saved.
    virtual bool HandleSaveAs() = 0;
};

// `frmWorksheet2011.SavePlanData`. Keeps a backup of the plan the save
// replaces, as the file holds it before the save (FileStorage::checkedCopy),
// or, where no file is replaced, of the working database before the save
// changes it (taken away again when the file is not written: it would stand
// for a save that never happened; a backup that could not be kept is told
// once per save, a Save As run within it included), writes every
// plan figure of the window into the `Plan` row, the client's and spouse's
// `Client`, `SocSec` and `Pension` rows, saves them with the `Setting` row and
// every investment, infusion, expense and note, and writes the working
// database into the client file (`qvGlobalFunctions::ClientFile`; with none,
// the connection's own file). When that write fails the save-as follows.
//
// The changed flag is cleared only once the file has been written with every
// record saved: a failed write, a cancelled save-as, a record that could not
// be saved or an exception leave it set. Failures are reported to the user
// (message boxes, the error report for exceptions); the call returns normally
// after them. Returns true when the file was written by this call.
bool SavePlanData(PlanSaveWindow& window);

// The same save into another file (Save As): the connection's own file and
// the client file stay as they are, and a failed write is reported without
// falling back to Save As. True when the file was written.
bool SavePlanDataTo(PlanSaveWindow& window, const QString& file);

// The same save, run by the start once it has loaded the plan (nobody asked
// for it): a file the file system refuses is told once, in one box naming
// the file and why, and no Save As follows; a backup not kept is told only
// when the file was written. True when the file was written.
bool SaveLoadedPlan(PlanSaveWindow& window);

// Tells the user, in the words a save uses, that the backup a command that
// replaced a client file was to keep (File > New over a file) could not be
// kept, and why; nothing where it was kept or none was due.
void tellBackupNotKept(const FileStorage::Backup& backup);

} // namespace calc::plan
