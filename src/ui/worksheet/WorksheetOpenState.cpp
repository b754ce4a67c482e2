/*
 * Takes a snapshot of the open plan's global state and the window's display, and can put both
 * back; also holds the checks made on a file before it is opened. The OpenState constructor reads
 * the globals, the record cache and the window, and restore() writes them back in two layers:
 * restoreRecords() for the globals, then the window, which is redrawn from them. The file checks
 * keep no state: the two that explain return an empty string when there is nothing to object to,
 * and unlockWithConsent() returns whether the opening may go on.
 */
#include "ui/worksheet/WorksheetOpenState.h"

#include "data/FileStorage.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace qv = qvGlobalFunctions;

namespace worksheet {

namespace {

// Captions are kept in tab order, since restore() matches them to tabs by index alone.
QStringList tabCaptionsOf(const frmWorksheet2011& window)
{
    QStringList captions;
    const auto* strip = window.tTabStrip();
    for (int i = 0; i < strip->tabCount(); ++i)
        captions << strip->caption(i);
    return captions;
}

} // namespace

// The list holds the addresses of the globals, so one index serves both for saving and for writing
// back. The constructor and restoreRecords() pair entry i with m_schedules[i]; a schedule missing
// here is neither saved nor restored.
const std::vector<qv::AgeSchedule*>& planSchedules()
{
    static const std::vector<qv::AgeSchedule*> schedules = { &qv::expenseFV0,
        &qv::expenseFV1,
        &qv::expenseFV2,
        &qv::infusionFV0,
        &qv::infusionFV1,
        &qv::infusionFV2,
        &qv::infusionFV3,
        &qv::infusionGrossFV0,
        &qv::infusionGrossFV1,
        &qv::infusionGrossFV2,
        &qv::infusionGrossFV3,
        &qv::infusionTaxFree };
    return schedules;
}

// The connection's file name is saved beside the connection itself, because it can change on that
// same object; without a connection it is saved as empty.
OpenState::OpenState(const frmWorksheet2011& window)
    : m_connection(Storm::DBConnection::Default)
    , m_connectionFile(m_connection ? m_connection->DataBaseFile : QString())
    , m_factory(Storm::DBObject::Factory)
    , m_plan(qv::gPlan)
    , m_client(qv::gClient)
    , m_spouse(qv::gSpouse)
    , m_settings(qv::gSettings())
    , m_socSec0(qv::gSocSec0)
    , m_socSec1(qv::gSocSec1)
    , m_pension0(qv::gPension0)
    , m_pension1(qv::gPension1)
    , m_investments(qv::gInvestments)
    , m_expenses(qv::gExpenses)
    , m_infusions(qv::gInfusions)
    , m_liabilities(qv::gLiabilities)
    , m_notes(qv::gNotes)
    , m_aggregate(qv::QVRec)
    , m_clientFile(qv::ClientFile)
    , m_newFile(qv::aNewFile)
    , m_age(qv::gAge)
    , m_rbdYear(qv::RBDYear)
    , m_noPenaltyYear(qv::NoPenaltyYear)
    , m_showSpouse(qv::ShowSpouse)
    , m_minAge(qv::MinAge)
    , m_title(window.windowTitle())
    , m_changed(window.ContentsChanged())
    , m_alreadyRetired(window.AlreadyRetired)
    , m_ageReadOnly(window.txtAge()->isReadOnly())
    , m_spouseAgeReadOnly(window.txtAge1()->isReadOnly())
    , m_tabCaptions(tabCaptionsOf(window))
    , m_cache(Storm::DBObject::CacheSnapshot())
{
    for (std::size_t i = 0; i < planSchedules().size(); ++i)
        m_schedules[i] = *planSchedules()[i];
}

// The globals must be back before the window is touched, because the choice between showing and
// hiding the spouse's items reads gSpouse.
void OpenState::restore(frmWorksheet2011& window) const
{
    restoreRecords();
    try {
        window.showPlanAgain();
        if (qv::gSpouse)
            window.EnableSpouseItems();
        else
            window.HideSpouseItems();
        // Repeated so that anything the display calls above left in the globals is overwritten
        // before CalcFuture() runs.
        restoreRecords();
        window.AlreadyRetired = m_alreadyRetired;
        window.showAlreadyRetiredMode();
        window.txtAge()->setReadOnly(m_ageReadOnly);
        window.txtAge1()->setReadOnly(m_spouseAgeReadOnly);
        window.CalcFuture();
    } catch (const EndException&) {
        // Leaves at once, so the captions, title and changed flag below are not put back; after a
        // RuntimeException they still are.
        throw;
    } catch (const RuntimeException& e) {
        // The records are the earlier plan's; only the display is short.
        platform::errorReporter().reportException(e, false);
    }
    // Stops at the shorter of the two: with five saved captions and four tabs, only indexes 0 to 3
    // are set.
    auto* strip = window.tTabStrip();
    for (int i = 0; i < m_tabCaptions.size() && i < strip->tabCount(); ++i)
        strip->setCaption(i, m_tabCaptions[i]);
    window.setWindowTitle(m_title);
    // Comes last, so the saved flag replaces whatever the steps above made of it.
    window.setContentsChanged(m_changed);
}

// Touches no window, which lets restore() call it twice with the same result.
void OpenState::restoreRecords() const
{
    Storm::DBConnection::Default = m_connection;
    if (m_connection)
        m_connection->DataBaseFile = m_connectionFile;
    Storm::DBObject::Factory = m_factory;
    // The new file's records must never answer for the earlier file's rows.
    Storm::DBObject::RestoreCache(m_cache);
    qv::gPlan = m_plan;
    qv::gClient = m_client;
    qv::gSpouse = m_spouse;
    qv::gSettings(m_settings);
    qv::gSocSec0 = m_socSec0;
    qv::gSocSec1 = m_socSec1;
    qv::gPension0 = m_pension0;
    qv::gPension1 = m_pension1;
    qv::gInvestments = m_investments;
    qv::gExpenses = m_expenses;
    qv::gInfusions = m_infusions;
    qv::gLiabilities = m_liabilities;
    qv::gNotes = m_notes;
    qv::QVRec = m_aggregate;
    qv::ClientFile = m_clientFile;
    qv::aNewFile = m_newFile;
    qv::gAge = m_age;
    qv::RBDYear = m_rbdYear;
    qv::NoPenaltyYear = m_noPenaltyYear;
    qv::ShowSpouse = m_showSpouse;
    qv::MinAge = m_minAge;
    for (std::size_t i = 0; i < planSchedules().size(); ++i)
        *planSchedules()[i] = m_schedules[i];
}

// True when the file was not locked or has just been unlocked; false when the user declines, which
// shows no further message, or when the permissions cannot be changed, which does.
bool unlockWithConsent(const QString& path)
{
    using platform::Answer;
    // Only the user's own file is asked about: another's that the user may
    // not write opens as it is, and a save says why it cannot be written.
    if (!FileStorage::isLocked(QFileInfo(path)))
        return true;
    const QString name = QFileInfo(path).fileName();
    const Answer answer = platform::presenter().ask(QStringLiteral("File Locked"),
        QStringLiteral("The file \"%1\" is locked. Unlock it so that it can be opened and saved?").arg(name),
        { Answer::Yes, Answer::No },
        Answer::No);
    if (answer != Answer::Yes)
        return false;
    // Adds the owner's write permission to those already set: 0444 becomes 0644, with group and
    // others unchanged.
    if (QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser))
        return true;
    platform::presenter().newMsgBox(
        QStringLiteral("Error Opening File"), QStringLiteral("The file \"%1\" could not be unlocked.").arg(name));
    return false;
}

QString whyNotLookedAt(const QFileInfo& item)
{
    const QString why = FileStorage::whyNotLookedAt(item.absoluteFilePath());
    return why.isEmpty() ? why : QStringLiteral("The file \"%1\" cannot be read: %2.").arg(item.fileName(), why);
}

// The order matters: a folder is reported as a folder before its read permission is considered.
QString whyUnopenable(const QFileInfo& item)
{
    // What cannot even be looked at is told so, not as what it may not be.
    if (const QString why = whyNotLookedAt(item); !why.isEmpty())
        return why;
    if (!item.isFile())
        return QStringLiteral("\"%1\" is not a client data file: it is a folder or a device, not a file.")
            .arg(item.fileName());
    // The owner's read permission counts even for a user whom the system lets read anything.
    const bool ownerMayRead = item.ownerId() != ::getuid() || (item.permissions() & QFileDevice::ReadOwner);
    // For root, isReadable() can be true for its own file with mode 0200, yet ownerMayRead is
    // false and the file is refused. For another owner's file ownerMayRead is true, so
    // isReadable() alone decides.
    if (!item.isReadable() || !ownerMayRead)
        return QStringLiteral("The file \"%1\" cannot be read: you do not have permission to read it.")
            .arg(item.fileName());
    return QString();
}

} // namespace worksheet
