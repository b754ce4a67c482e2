#include "calc/plan/PlanSave.h"

#include "calc/plan/FieldNames.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"
#include "platform/Seams.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <utility>

namespace calc::plan {

namespace qv = qvGlobalFunctions;

namespace {

// The saves under way, one within another, and whether a backup not kept
// has been told in them.
int savesRunning = 0;
bool backupNotKeptTold = false;

enum class Written
{
    Number, // the field's number, unchanged
    WholeText, // the number rounded to whole dollars, as digits
};

struct FieldColumn
{
    const char* column;
    const char* field; // the client's control; the spouse's twin ends in "1"
    Written clientForm;
};

const FieldColumn kPlanColumns[] = {
    { "RetGoal", "txtRetIncome", Written::Number },
    { "Inflation", "txtInflation", Written::Number },
    { "EndIllustrationAge", "txtEndIllustrationAge", Written::Number },
    { "TaxesBefore_Federal", "txtFedTaxRate", Written::Number },
    { "TaxesBefore_StateLocal", "txtStateTaxRate", Written::Number },
    { "TaxesBefore_Effective", "txtEffTaxRate", Written::Number },
    { "TaxesAfter_Federal", "txtFedTaxRateRet", Written::Number },
    { "TaxesAfter_StateLocal", "txtStateTaxRateRet", Written::Number },
    { "TaxesAfter_Effective", "txtEffTaxRateRet", Written::Number },
};

// The client's dollar amounts are stored as whole-dollar digits; the spouse's
// twins as numbers.
const FieldColumn kClientColumns[] = {
    { "RetAge", "txtRetAge", Written::Number },
    { "JobIncome", "txtJobIncome", Written::WholeText },
    { "RaisePercent", "txtRaise", Written::Number },
    { "TaxDeferredQ_BalanceStart", "txtTaxDeferredBalance", Written::WholeText },
    { "TaxDeferredQ_Contrib", "txtTaxDeferredContrib", Written::Number },
    { "TaxDeferredQ_Match", "txtMatch", Written::Number },
    { "TaxDeferred_Match", "txtMatch", Written::Number },
    { "TaxDeferredQ_Return", "txtTaxDefRet", Written::Number },
    { "TaxDeferredQ_RetReturn", "txtTaxDefRetRet", Written::Number },
    { "TaxDeferredNQ_BalanceStart", "txtTaxDefNQBalance", Written::WholeText },
    { "TaxDeferredNQ_Contrib", "txtTaxDefNQContrib", Written::Number },
    { "TaxDeferredNQ_Return", "txtTaxDefNQRet", Written::Number },
    { "TaxDeferredNQ_RetReturn", "txtTaxDefNQRetRet", Written::Number },
    { "TaxDeferredNQ_MaxWithdraw", "txtTaxDefNQMaxWithdrawal", Written::Number },
    { "TaxDeferredNQ_CostBasis", "txtTaxDefNQCostBasis", Written::WholeText },
    { "Taxable_BalanceStart", "txtTaxBalance", Written::WholeText },
    { "Taxable_Contrib", "txtTaxContrib", Written::Number },
    { "Taxable_Return", "txtTaxRet", Written::Number },
    { "Taxable_RetReturn", "txtTaxRetRet", Written::Number },
    { "TaxFree_BalanceStart", "txtTaxFreeBalance", Written::WholeText },
    { "TaxFree_Contrib", "txtTaxFreeContrib", Written::Number },
    { "TaxFree_Return", "txtTaxFreeRet", Written::Number },
    { "TaxFree_RetReturn", "txtTaxFreeRetRet", Written::Number },
};

const FieldColumn kSocSecColumns[] = {
    { "AnnualStart", "txtSocSec", Written::Number },
    { "StartAge", "txtSocSecAge", Written::Number },
    { "StopAge", "txtSocSecStopAge", Written::Number },
};

const FieldColumn kPensionColumns[] = {
    { "AnnualStart", "txtPension", Written::Number },
    { "StartAge", "txtPensionAge", Written::Number },
    { "StopAge", "txtPensionStopAge", Written::Number },
};

// What the user is told of a backup that could not be kept: the file
// system's refusal as it is, any other failure as a fault.
QString notKeptText(const FileStorage::Backup& backup, const QString& why, int refused)
{
    if (refused != 0)
        return QStringLiteral(
            "The backup copy \"%1\" could not be written: %2.\n\nThe save goes on without a backup copy.")
            .arg(FileStorage::backupName(FileStorage::backupBaseName(backup.clientFile), backup.when), why);
    platform::log(QStringLiteral("BackupFile: ") + why);
    return QStringLiteral("Sorry!...an Error occurred in Routine:<BackupFile>. Contact support for assistance.");
}

template <typename Rec> Rec& deref(const std::shared_ptr<Rec>& record, const char* what)
{
    if (!record)
        throw NilObjectException(QString::fromLatin1(what));
    return *record;
}

// Who asked for a save.
enum class AskedBy
{
    User,
    // The start, which saves the plan it loaded: nobody asked for the save,
    // so none is asked for after it.
    Start,
};

class Saver
{
public:
    // `target` empty: the open client file, with Save As after a failed write
    // the user asked for; otherwise that file, and a failed write is only
    // reported.
    Saver(PlanSaveWindow& window, QString target, AskedBy askedBy)
        : m_window(window)
        , m_target(std::move(target))
        , m_askedBy(askedBy)
    {
    }

    bool run();

private:
    // Writes the table's fields (the spouse's twins for person 1) into the record.
    template <std::size_t N> void writeFields(Storm::DBObject& record, const FieldColumn (&table)[N], int person)
    {
        for (const auto& row : table) {
            const QString& field = fieldName(row.field, person == 1);
            const double number = Variant::leadingNumber(m_window.userEnteredValue(field));
            const bool asText = person == 0 && row.clientForm == Written::WholeText;
            record.SetColumn(fieldName(row.column),
                asText ? Variant(NumberFormat::format(number, QStringLiteral("#########0"))) : Variant(number));
        }
    }

    // Saves the record; a failure is remembered (the file then does not hold
    // everything) and, with a title, shown.
    void save(Storm::DBObject& record, const char* title = nullptr, const char* message = nullptr)
    {
        if (record.Save())
            return;
        m_allSaved = false;
        if (title)
            platform::presenter().newMsgBox(QString::fromLatin1(title), QString::fromLatin1(message));
    }

    void savePerson(int person);
    template <typename List> void saveAll(const List& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            save(deref(list[i], "A record of the plan's lists is missing."));
    }
    // The notes list is newest first: saving from the bottom up gives a new
    // note at the top the highest row number, so it loads back at the top.
    template <typename List> void saveAllBottomUp(const List& list)
    {
        for (std::size_t i = list.size(); i-- > 0;)
            save(deref(list[i], "A record of the plan's lists is missing."));
    }
    bool writeFile(QString* refusedWhy, FileStorage::Backup* backup);
    // What follows a file the file system refused: Save As where the user
    // asked for the save, else one box saying what could not be written and why.
    void notWritten(const QString& refusedWhy);
    QString writtenFile() const;

    PlanSaveWindow& m_window;
    QString m_target;
    AskedBy m_askedBy;
    bool m_allSaved = true;
};

void Saver::savePerson(int person)
{
    const auto& socSec = person == 0 ? qv::gSocSec0 : qv::gSocSec1;
    const auto& pension = person == 0 ? qv::gPension0 : qv::gPension1;
    if (socSec) {
        writeFields(*socSec, kSocSecColumns, person);
        save(*socSec);
    }
    if (pension) {
        writeFields(*pension, kPensionColumns, person);
        save(*pension);
    }
}

bool Saver::writeFile(QString* refusedWhy, FileStorage::Backup* backup)
{
    const auto connection = Storm::DBConnection::Default;
    if (!connection)
        throw NilObjectException(QStringLiteral("There is no database connection."));
    if (m_target.isEmpty())
        return connection->WriteDBtoFile(qv::ClientFile, refusedWhy, backup);
    // A write to another file leaves the connection's own file as it was.
    const QString own = connection->DataBaseFile;
    const bool written = connection->WriteDBtoFile(m_target, refusedWhy, backup);
    connection->DataBaseFile = own;
    return written;
}

QString Saver::writtenFile() const
{
    if (!m_target.isEmpty())
        return m_target;
    const auto connection = Storm::DBConnection::Default;
    return qv::ClientFile.isEmpty() && connection ? connection->DataBaseFile : qv::ClientFile;
}

void Saver::notWritten(const QString& refusedWhy)
{
    if (m_askedBy == AskedBy::User) {
        // The user has been told why.
        if (m_target.isEmpty())
            m_window.HandleSaveAs();
        return;
    }
    // A failure other than the file system's has been reported already.
    if (refusedWhy.isEmpty())
        return;
    platform::presenter().alert(
        QStringLiteral("The plan could not be saved in \"%1\" at this start: %2.\n\nThe file stays as it was, and no "
                       "backup copy was kept.")
            .arg(QDir::toNativeSeparators(writtenFile()), refusedWhy));
}

bool Saver::run()
{
    // The user is told at once why a file cannot be written, before Save As;
    // a start says it once, in a box of its own.
    QString refusedWhy;
    QString* const tellsItself = m_askedBy == AskedBy::Start ? &refusedWhy : nullptr;
    // A file that cannot be written, as cheap facts tell (its name too long,
    // its folder read-only, the file locked), is refused before anything is
    // written, a backup included.
    const auto connection = Storm::DBConnection::Default;
    if (connection && connection->RefusesFile(m_target.isEmpty() ? qv::ClientFile : m_target, tellsItself)) {
        notWritten(refusedWhy);
        return false;
    }
    // A backup is kept only for a save that writes its file. One not kept is
    // told as soon as that is known, but at a start only once the file is
    // written: a save that writes nothing keeps no backup anyway.
    FileStorage::Backup backup = m_window.BackupFile(m_target.isEmpty() ? qv::ClientFile : m_target);
    QString notKept;
    // The file the save replaces is kept by the write, as the write is about
    // to replace it; where there is none, the working database before this
    // save changes it is kept now.
    QString before;
    const QFileInfo replaced(platform::linkedTarget(writtenFile()));
    if (!(replaced.isFile() && replaced.size() > 0) && connection && connection->Database()) {
        QString why;
        int refused = 0;
        before = FileStorage::writeBackup(
            connection->Database(), backup.folder, backup.clientFile, backup.when, nullptr, &why, &refused);
        if (before.isEmpty())
            notKept = notKeptText(backup, why, refused);
    }
    const auto tellNotKept = [&] {
        if (!notKept.isEmpty() && !std::exchange(backupNotKeptTold, true))
            platform::presenter().alert(notKept);
    };
    if (m_askedBy == AskedBy::User)
        tellNotKept();
    bool written = false;
    const auto dropBackup = [&] {
        if (!written && !before.isEmpty())
            QFile::remove(before);
        before.clear();
    };
    const auto dropUnlessWritten = qScopeGuard(dropBackup);

    Plan& plan = deref(qv::gPlan, "There is no plan record.");
    writeFields(plan, kPlanColumns, 0);
    plan.SetColumn(
        QStringLiteral("DateUpdated"), Variant(platform::clock().today().toString(QStringLiteral("yyyy-MM-dd"))));
    save(plan);

    Client& client = deref(qv::gClient, "There is no client record.");
    writeFields(client, kClientColumns, 0);
    save(client, "Save", "Problem saving Client");
    savePerson(0);

    save(deref(qv::gSettings(), "There is no settings record."), "Settings Error", "Problem saving Settings");

    if (qv::gSpouse) {
        writeFields(*qv::gSpouse, kClientColumns, 1);
        save(*qv::gSpouse, "Error", "Problem saving Spouse");
        savePerson(1);
    }

    saveAll(qv::gInvestments);
    saveAll(qv::gInfusions);
    saveAll(qv::gExpenses);
    saveAllBottomUp(qv::gNotes);

    written = writeFile(tellsItself, &backup);
    if (!written) {
        // The changed flag stays set: the work is not in the file. The
        // backup goes before a Save As makes its own.
        dropBackup();
        notWritten(refusedWhy);
        return false;
    }
    if (notKept.isEmpty() && backup.kept.isEmpty() && !backup.why.isEmpty())
        notKept = notKeptText(backup, backup.why, backup.refusedWith);
    tellNotKept();
    if (m_allSaved)
        m_window.setContentsChanged(false);
    return true;
}

} // namespace

namespace {

bool runSave(PlanSaveWindow& window, const QString& file, AskedBy askedBy)
{
    // A save run within another (the Save As after a failed write) is part
    // of it: a backup not kept is told once for both.
    if (savesRunning++ == 0)
        backupNotKeptTold = false;
    const auto ended = qScopeGuard([] { --savesRunning; });
    try {
        return Saver(window, file, askedBy).run();
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        platform::errorReporter().reportException(e, false);
    } catch (const std::exception& e) {
        platform::errorReporter().reportException(RuntimeException(QString::fromUtf8(e.what())), false);
    }
    return false;
}

} // namespace

bool SavePlanData(PlanSaveWindow& window)
{
    return runSave(window, QString(), AskedBy::User);
}

bool SavePlanDataTo(PlanSaveWindow& window, const QString& file)
{
    return runSave(window, file, AskedBy::User);
}

bool SaveLoadedPlan(PlanSaveWindow& window)
{
    return runSave(window, QString(), AskedBy::Start);
}

void tellBackupNotKept(const FileStorage::Backup& backup)
{
    if (backup.kept.isEmpty() && !backup.why.isEmpty())
        platform::presenter().alert(notKeptText(backup, backup.why, backup.refusedWith));
}

} // namespace calc::plan
