#pragma once

#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "data/storm/DBObjectFactory.h"
#include "platform/CIDictionary.h"

#include <QFileInfo>
#include <QString>

#include <memory>
#include <vector>

class frmWorksheet2011;

namespace worksheet {

// Everything that opening, creating, closing or re-saving a client file
// replaces, so that a command that fails half-way can put it back: the
// connection and record factory, the open plan's records and the values
// derived from them, and the window's own state that those commands set.
class OpenState
{
public:
    explicit OpenState(const frmWorksheet2011& window);

    // Puts the records back first (nothing there can fail), then shows them
    // on the window again and runs the projection over them.
    void restore(frmWorksheet2011& window) const;

private:
    void restoreRecords() const;

    std::shared_ptr<Storm::DBConnection> m_connection;
    QString m_connectionFile;
    std::shared_ptr<Storm::DBObjectFactory> m_factory;
    std::shared_ptr<Plan> m_plan;
    std::shared_ptr<Client> m_client;
    std::shared_ptr<Client> m_spouse;
    std::shared_ptr<Setting> m_settings;
    std::shared_ptr<SocSec> m_socSec0;
    std::shared_ptr<SocSec> m_socSec1;
    std::shared_ptr<Pension> m_pension0;
    std::shared_ptr<Pension> m_pension1;
    std::vector<std::shared_ptr<Investment>> m_investments;
    std::vector<std::shared_ptr<Expense>> m_expenses;
    std::vector<std::shared_ptr<Infusion>> m_infusions;
    std::vector<std::shared_ptr<Liability>> m_liabilities;
    std::vector<std::shared_ptr<UserNote>> m_notes;
    std::shared_ptr<mainRec> m_aggregate;
    QString m_clientFile;
    bool m_newFile;
    qvGlobalFunctions::FixedArray<std::int64_t, 1> m_age;
    qvGlobalFunctions::FixedArray<std::int64_t, 1> m_rbdYear;
    qvGlobalFunctions::FixedArray<std::int64_t, 1> m_noPenaltyYear;
    bool m_showSpouse;
    std::int64_t m_minAge;
    qvGlobalFunctions::AgeSchedule m_schedules[12];
    QString m_title;
    bool m_changed;
    std::int64_t m_alreadyRetired;
    bool m_ageReadOnly;
    bool m_spouseAgeReadOnly;
    QStringList m_tabCaptions;
    CIDictionary<Storm::DBObjectPtr> m_cache;
};

// The per-age schedules a plan builds from its infusions and expenses.
const std::vector<qvGlobalFunctions::AgeSchedule*>& planSchedules();

// A locked (read-only) file is unlocked only when the user agrees; false when
// it stays locked (the user has been told why when the unlock failed). The
// owner's write permission is the lock, whoever runs the program; only the
// user's own file is locked (FileStorage::isLocked): another's is not asked
// about, and true.
bool unlockWithConsent(const QString& path);

// Why the item at the path cannot be opened as a client file before it is
// even read (a file that cannot even be looked at, in a folder the user may
// not look in, as whyNotLookedAt tells it; a folder, a pipe or a device named
// like one; a file the user may not read), or empty text.
QString whyUnopenable(const QFileInfo& item);

// Why the item at the path cannot even be looked at, where the system's
// refusal is a folder the user may not read or look into
// (FileStorage::whyNotRead), as a sentence naming the file; else empty text:
// the item was looked at, or is not there.
QString whyNotLookedAt(const QFileInfo& item);

} // namespace worksheet
