#include "ui/worksheet/frmWorksheet2011.h"

#include "calc/plan/AppDatabase.h"
#include "calc/plan/PlanAges.h"
#include "calc/plan/PlanLoader.h"
#include "calc/plan/PlanSave.h"
#include "calc/plan/PlanValues.h"
#include "calc/plan/PlanWindow.h"
#include "calc/plan/RecordFactories.h"
#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "data/settings/App.h"
#include "data/settings/HelpLinks.h"
#include "data/settings/RegistryStore.h"
#include "data/storm/DBConnection.h"
#include "platform/PageSetupCodec.h"
#include "platform/Seams.h"
#include "ui/common/grid/CustomViewItem.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/scaling/StretchPDS.h"
#include "ui/worksheet/WorksheetOpenState.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>
#include <QWindowStateChangeEvent>

// The window's document side: New, Open, Close, the saves, backups, the
// recent-file list, the default-folder offer, page setup, the close check,
// the window's own events, the File commands' enabling and the help and web
// commands.

namespace qv = qvGlobalFunctions;
using platform::Answer;

namespace {

const QString kPreferencePath = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex Technologies\\Tamberlin\\");
const QString kClientFilter = QStringLiteral("QZ File (*.kx8)");
const QString kFileError = QStringLiteral("File Error");
const QString kPlainTitle = QStringLiteral("Ambervale 2026");
const QString kSaveQuestion = QStringLiteral("Would you like to save the data you changed in the open file?");
const QString kStateSection = QStringLiteral("401zUvuv");
const QString kFullScreenKey = QStringLiteral("WindowFullScreen");
// The maker's short-link site (the download page).
const QString kShortLinkAddress = QStringLiteral("https://go.quorvex.com");

std::function<std::unique_ptr<PrintDialogs>(QWidget*)>& printDialogsSource()
{
    static std::function<std::unique_ptr<PrintDialogs>(QWidget*)> source;
    return source;
}

void setPlanIniValue(const QString& key, const QString& value)
{
    if (app().PlanIni)
        app().PlanIni->Section(kStateSection)->Attribute(key)->Value = value;
}

QString clientFullName()
{
    return qv::gClient ? qv::gClient->GetColumn(QStringLiteral("ClientFullName")).toString() : QString();
}

const QString kInUseText
    = QStringLiteral("The File is currently in use or you don't have the permissions to delete this file.");

// The client file a New or Save As writes: the name chosen with the
// client-file extension added where it lacks it. An existing file of that
// name is asked about before it is replaced.
QString chooseClientFileToWrite(const QString& title, const QString& startIn)
{
    return platform::chooseFileToWrite(title, startIn, kClientFilter, [](const QString& chosen) {
        return QFileInfo(FileStorage::withClientExtension(chosen)).absoluteFilePath();
    });
}

// Why a save cannot put a client file where that name is: a folder, a
// device or a pipe is never replaced. Empty when the name is free or a file's.
QString whyNotReplaceable(const QString& target)
{
    const QFileInfo item(target);
    if (!item.exists() || item.isFile())
        return {};
    return QStringLiteral("\"%1\" is a folder or a device, not a file, so a client file cannot take its place.")
        .arg(item.fileName());
}

QString backupsFolder()
{
    // The data folder made where missing, as every start makes it.
    qv::GetAppDataLocalFolder();
    return qv::GetBackupsFolderPath();
}

// A client file that did not open; nothing more is said when the user has
// been told already (the reason is empty).
void tellOpenFailed(const QString& path, const QString& why)
{
    if (!why.isEmpty())
        platform::presenter().newMsgBox(QStringLiteral("Error Opening File"),
            QStringLiteral("File Open Failed: ") + QFileInfo(path).fileName() + QStringLiteral("\n\n") + why);
}

// Asks whether to save the changed data; Yes saves. With `offerCancel`
// (the desktop session's end), Cancel keeps the program and its changes.
frmWorksheet2011::PlanAtEnd askToSave(frmWorksheet2011& window, bool offerCancel)
{
    using PlanAtEnd = frmWorksheet2011::PlanAtEnd;
    platform::Question question;
    question.text = kSaveQuestion;
    question.icon = platform::Icon::Note;
    question.buttons = { Answer::Yes, Answer::No };
    question.defaultAnswer = Answer::Yes;
    if (offerCancel) {
        question.buttons << Answer::Cancel;
        question.explanation = QStringLiteral("Yes saves your changes and No discards them before you are logged out. "
                                              "Cancel stops the logout: the program stays open with your changes.");
    } else {
        // The close goes on whatever the answer, and No throws the changes
        // away: only a button answers, never Escape or the close box.
        question.mustAnswer = true;
    }
    switch (platform::presenter().ask(question)) {
    case Answer::Yes:
        return calc::plan::SavePlanData(window) ? PlanAtEnd::Saved : PlanAtEnd::Stays;
    case Answer::No:
        return PlanAtEnd::Dropped;
    default:
        return PlanAtEnd::Stays;
    }
}

// Asks whether to save the changed data; false when the user said Yes and
// the save did not complete.
bool savedIfAsked(frmWorksheet2011& window)
{
    return askToSave(window, false) != frmWorksheet2011::PlanAtEnd::Stays;
}

// Runs a step whose failure is reported without ending the program; the end
// of the program passes on.
template <typename Step> void reportingFailure(Step&& step)
{
    try {
        step();
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        platform::errorReporter().reportException(e, false);
    }
}

// The "Open Recent" entries and the stored list need the window: the menu
// item hands its choices back to it.
class WindowRecentFiles : public menu::RecentFileHost
{
public:
    explicit WindowRecentFiles(frmWorksheet2011& window)
        : m_window(&window)
    {
    }
    QString openClientFileName() const override
    {
        return qv::ClientFile.isEmpty() ? QString() : QFileInfo(qv::ClientFile).fileName();
    }
    bool savePlanData() override { return m_window && calc::plan::SavePlanData(*m_window); }
    void removeFromMRU(const QString& title, const QString& path) override
    {
        if (m_window)
            m_window->removeFromMRU(title, path);
    }
    void openDocument(const QString& path) override
    {
        if (m_window)
            m_window->openChosenFile(QFileInfo(path).absoluteFilePath(), false);
    }

private:
    QPointer<frmWorksheet2011> m_window;
};

// The window's own events, watched from outside so that the window's other
// event handling stays as it is.
class FileEventFilter : public QObject
{
public:
    explicit FileEventFilter(frmWorksheet2011& window)
        : QObject(&window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            if (m_window.isVisible())
                m_window.Event_Resized();
            break;
        case QEvent::WindowStateChange:
            // Minimising records nothing.
            if (!(m_window.windowState() & Qt::WindowMinimized))
                m_window.recordWindowState(m_window.isMaximized() || m_window.isFullScreen());
            break;
        case QEvent::WindowActivate:
            m_window.Event_Activate();
            break;
        default:
            break;
        }
        return false;
    }

private:
    frmWorksheet2011& m_window;
};

} // namespace

// --- Titles and the open -----------------------------------------------------------------

bool frmWorksheet2011::openClientFile(const QString& path, QString* why)
{
    // An entry pending in a field goes to the plan it was typed into. Left
    // in the field, it would be taken up when the loading sets the field:
    // into the new plan's record, with a projection of a plan half loaded.
    takeFocusOffControls();
    const worksheet::OpenState before(*this);
    // A connect that fails tells the user why and keeps the earlier connection.
    if (!AppDb::ConnectToDatabaseFile(path)) {
        if (why)
            why->clear();
        return false;
    }
    try {
        AppDb::AddDBObjectsToFactory();
        qv::QVRec = std::make_shared<mainRec>();
        qv::ClientFile = path;
        qv::aNewFile = false;
        qv::gSpouse.reset();
        LoadPlans();
        showOpenedPlan(path);
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        before.restore(*this);
        if (why)
            *why = e.message();
        return false;
    }
    return true;
}

void frmWorksheet2011::showOpenedPlan(const QString& path)
{
    if (qv::gSpouse) {
        EnableSpouseItems();
    } else {
        HideSpouseItems();
    }
    txtAge()->setReadOnly(true);
    txtAge1()->setReadOnly(true);
    // The client's retirement age stays below the end of the illustration and
    // at most 99, in memory; the field shows the held age, since a save reads
    // the field back into the record.
    if (!qv::gPlan || !qv::gClient)
        throw NilObjectException(QStringLiteral("The plan has no client record."));
    if (calc::plan::holdOpenedRetirementAge(
            *qv::gClient, qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64()))
        txtRetAge()->SetValue(calc::plan::textOf(qv::gClient->GetColumn(QStringLiteral("RetAge"))));
    showAlreadyRetiredMode();
    setWindowTitle(calc::plan::planWindowTitle(clientFullName(), QFileInfo(path).fileName(), app().UseSimpleTitle));
    CalcFuture();
    setContentsChanged(false);
}

void frmWorksheet2011::setClientTabCaptions()
{
    if (!qv::gClient)
        return;
    tTabStrip()->setCaption(
        0, FileStorage::clientTabCaption(qv::gClient->GetColumn(QStringLiteral("FirstName")).toString()));
    if (qv::gSpouse)
        tTabStrip()->setCaption(
            1, FileStorage::spouseTabCaption(qv::gSpouse->GetColumn(QStringLiteral("FirstName")).toString()));
}

// --- New, Open and Close -----------------------------------------------------------------

bool frmWorksheet2011::_FileNew_Action()
{
    clearControlFocus();
    const QString folder = qv::GetDocSaveLocation();
    FileStorage::makeFolder(folder);
    QString title = QStringLiteral("New Client File...");
    QString startIn = folder;
    if (!QFileInfo(folder).isDir()) {
        platform::presenter().newMsgBox(QStringLiteral("File New"),
            QStringLiteral("Can't create the new file. Could be permissions problem.  Please exit the app and try "
                           "again.  If the problem persists, then contact support."));
        title.clear();
        startIn.clear();
    }
    const QString target = chooseClientFileToWrite(title, startIn);
    if (target.isEmpty())
        return false;
    if (const QString why = whyNotReplaceable(target); !why.isEmpty()) {
        platform::presenter().newMsgBox(kFileError, kInUseText + QStringLiteral("\n\n") + why);
        return false;
    }
    const QString defaults = qv::GetDefaultsFileLoad();
    if (!QFileInfo::exists(defaults))
        platform::presenter().alert(
            QStringLiteral("Contact Support: Your Defaults.kx8 File does not exist or cannot be found at: ")
            + QStringLiteral("\n\n") + QDir::toNativeSeparators(defaults));
    // The defaults file as stored (opened read-only) becomes the new file once
    // the copy is complete; an existing file of that name is replaced only
    // then, and kept as its backup, as a save keeps the file it replaces.
    QString why;
    if (!QFileInfo(defaults).isFile()) {
        platform::presenter().alert(QStringLiteral("An error occurred opening the defaults file."));
        return false;
    }
    FileStorage::Backup backup = BackupFile(target);
    if (!FileStorage::checkedCopyOfFile(
            defaults, target, FileStorage::Replace::Existing, nullptr, &why, nullptr, &backup)) {
        platform::presenter().newMsgBox(
            kFileError, QStringLiteral("The new client file could not be made: %1.").arg(why));
        return false;
    }
    calc::plan::tellBackupNotKept(backup);
    // The defaults data stay loaded until the new file has loaded.
    if (!openClientFile(target, &why)) {
        tellOpenFailed(target, why);
        return false;
    }
    // Offered only once the file is there: a folder that does not exist, or
    // takes no file, is no place to offer.
    CheckForShowDefaultLocationDialog(target);
    if (const auto settings = qv::gSettings())
        settings->SetColumn(QStringLiteral("DontAskAddContribsToInvestments"), Variant(true));
    AddToMRUList(QFileInfo(target).fileName(), target);
    setContentsChanged(false);
    qv::aNewFile = true;
    OpenClientInfoForm();
    return true;
}

bool frmWorksheet2011::_FileOpen_Action()
{
    clearControlFocus();
    const QString chosen = platform::presenter().chooseOpenFile(
        QStringLiteral("Select a Client File to Open"), qv::GetDocSaveLocation(), kClientFilter);
    if (chosen.isEmpty())
        return true;
    openChosenFile(QFileInfo(chosen).absoluteFilePath(), true);
    return true;
}

bool frmWorksheet2011::openChosenFile(const QString& path, bool offerDefaultFolder)
{
    const QString refused = worksheet::whyUnopenable(QFileInfo(path));
    if (!refused.isEmpty()) {
        platform::presenter().newMsgBox(QStringLiteral("Error Opening File"), refused);
        return false;
    }
    // Nothing is unlocked or closed before the user agrees and the file has opened.
    if (!worksheet::unlockWithConsent(path))
        return false;
    m_openingTold = { true, std::nullopt };
    const auto opened = qScopeGuard([this] { m_openingTold = {}; });
    QString why;
    if (!openClientFile(path, &why)) {
        tellOpenFailed(path, why);
        return false;
    }
    if (offerDefaultFolder)
        CheckForShowDefaultLocationDialog(path);
    AddToMRUList(QFileInfo(path).fileName(), path);
    setContentsChanged(false);
    OpenClientInfoForm();
    return true;
}

bool frmWorksheet2011::_FileClose_Action()
{
    clearControlFocus();
    // A save that did not complete keeps the file open and its changes unsaved.
    if (ContentsChanged() && !savedIfAsked(*this))
        return false;
    return returnToDefaults();
}

bool frmWorksheet2011::returnToDefaults()
{
    const worksheet::OpenState before(*this);
    const bool changed = ContentsChanged();
    try {
        qv::ClientFile.clear();
        clear_entries();
        if (!qv::gPlan || !qv::gClient)
            throw NilObjectException(QStringLiteral("The defaults data could not be loaded."));
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        before.restore(*this);
        setContentsChanged(changed);
        platform::presenter().newMsgBox(QStringLiteral("Close Client"),
            QStringLiteral("The client file stays open: the default data could not be loaded.\n\n") + e.message());
        return false;
    }
    tTabStrip()->setCaption(0, FileStorage::clientTabCaption(QString()));
    if (qv::gSpouse)
        tTabStrip()->setCaption(1, FileStorage::spouseTabCaption(QString()));
    setWindowTitle(app().UseSimpleTitle ? QStringLiteral("Ambervale") : kPlainTitle);
    if (qv::gSpouse)
        EnableSpouseItems();
    else
        HideSpouseItems();
    return true;
}

void frmWorksheet2011::clear_entries()
{
    clearControlFocus();
    qv::gInvestments.clear();
    qv::gInfusions.clear();
    qv::gExpenses.clear();
    // The schedules are built again by the plan loading.
    for (qv::AgeSchedule* schedule : worksheet::planSchedules())
        for (int age = 1; age <= 200; ++age)
            (*schedule)[age] = 0;
    reset_to_defaults();
}

void frmWorksheet2011::reset_to_defaults()
{
    // Without the defaults data nothing of the plan can be shown: the caller
    // puts the client file back.
    if (!LoadDefaultFile())
        throw NilObjectException(QStringLiteral("The default data file could not be connected."));
    for (const char* column : { "ClientFullName",
             "FirstName",
             "LastName",
             "Company",
             "email",
             "Phone",
             "Address1",
             "Address2",
             "City",
             "State",
             "Zip" })
        qv::gClient->SetColumn(QString::fromLatin1(column), Variant(QString()));
    // The default plan's own retired mode: nothing of the closed plan's covers stays.
    showAlreadyRetiredMode();
    CalcFuture();
}

// --- Saves ---------------------------------------------------------------------------------

bool frmWorksheet2011::_FileSave_Action()
{
    clearControlFocus();
    reportingFailure([this] {
        if (!qv::gPlan)
            throw NilObjectException(QStringLiteral("There is no plan record."));
        qv::gPlan->SetColumn(QStringLiteral("PlanDatVersionNumber"), Variant(QStringLiteral("2026.1")));
        calc::plan::SavePlanData(*this);
    });
    return true;
}

bool frmWorksheet2011::_FileSaveAs_Action()
{
    return HandleSaveAs();
}

bool frmWorksheet2011::HandleSaveAs()
{
    bool saved = false;
    return saveAs(&saved);
}

bool frmWorksheet2011::saveAs(bool* saved)
{
    *saved = false;
    try {
        clearControlFocus();
        QString target;
        // A write that fails says why and asks again; Cancel leaves
        // everything as it was, the changed flag included.
        for (;;) {
            target = chooseClientFileToWrite(QStringLiteral("Save Client File As..."), qv::GetDocSaveLocation());
            if (target.isEmpty())
                return false;
            if (const QString why = whyNotReplaceable(target); !why.isEmpty()) {
                platform::presenter().newMsgBox(
                    QStringLiteral("File In Use"), kInUseText + QStringLiteral("\n\n") + why);
                return false;
            }
            if (calc::plan::SavePlanDataTo(*this, target))
                break;
        }
        *saved = true;
        CheckForShowDefaultLocationDialog(target);
        qv::ClientFile = target;
        AddToMRUList(QFileInfo(target).fileName(), target);
        QString why;
        if (!openClientFile(target, &why)) {
            tellOpenFailed(target, why);
            return false;
        }
        setClientTabCaptions();
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        platform::errorReporter().reportException(e, false);
        return true;
    }
    return false;
}

bool frmWorksheet2011::_FileSaveDefaults_Action()
{
    clearControlFocus();
    QString why;
    if (SaveDefaults(&why))
        platform::presenter().newMsgBox(
            QStringLiteral("Default Data Saved"), QStringLiteral("Your data defaults were successfully saved.\n"));
    else if (!why.isEmpty())
        platform::presenter().newMsgBox(QStringLiteral("Default Data Not Saved"), why);
    return true;
}

bool frmWorksheet2011::SaveDefaults(QString* why)
{
    if (!qv::ClientFile.isEmpty()) {
        *why = QStringLiteral("A client file is open: the default data were not changed. Close the client file to "
                              "save the default data.");
        return false;
    }
    if (!qv::gPlan) {
        if (!AppDb::ConnectToDatabase()) {
            *why = QStringLiteral("The default data file could not be connected, so nothing was saved.");
            return false;
        }
        AppDb::AddDBObjectsToFactory();
        qv::QVRec = std::make_shared<mainRec>();
        AppDb::NewPlan();
        AppDb::NewClient();
        qv::gSocSec0 = AppDb::NewSocSec(0);
        qv::gPension0 = AppDb::NewPension(0);
        qv::gSettings(AppDb::NewSetting());
        AppDb::NewSpouse();
        qv::gSocSec1 = AppDb::NewSocSec(1);
        qv::gPension1 = AppDb::NewPension(1);
    }
    // The save has said why when the file was not written.
    why->clear();
    return calc::plan::SavePlanDataTo(*this, qv::GetDefaultsFileSave());
}

FileStorage::Backup frmWorksheet2011::BackupFile(const QString& savedFile)
{
    return { backupsFolder(), savedFile, platform::clock().now() };
}

// --- Recent files ------------------------------------------------------------------------

namespace {

FileStorage::RecentFiles recentOf(const frmWorksheet2011& window)
{
    FileStorage::RecentFiles list;
    for (const QString& title : window.m_FileTitles)
        list.titles << title;
    for (const QString& path : window.m_FilePaths)
        list.paths << path;
    return list;
}

// The "Open Recent" submenu; nothing for a menu bar without one.
menu::MenuItemPtr recentSubmenu(const frmWorksheet2011& window)
{
    const menu::MenuBarPtr bar = window.menuBarModel();
    return bar ? bar->lookup(QStringLiteral("FileOpenRecent")) : nullptr;
}

void setRecent(frmWorksheet2011& window, const FileStorage::RecentFiles& list)
{
    window.m_FileTitles.assign(list.titles.begin(), list.titles.end());
    window.m_FilePaths.assign(list.paths.begin(), list.paths.end());
}

} // namespace

void frmWorksheet2011::rebuildRecentMenu()
{
    const auto submenu = recentSubmenu(*this);
    if (!submenu)
        return;
    submenu->removeAll();
    for (std::size_t i = 0; i < m_FileTitles.size(); ++i) {
        auto item = std::make_shared<menu::OpenRecentMenuItem>(m_FileTitles[i], m_FilePaths[i], true);
        item->setName(QString::number(i));
        submenu->AddMenu(item);
    }
}

void frmWorksheet2011::AddToMRUList(const QString& title, const QString& path)
{
    FileStorage::RecentFiles list = recentOf(*this);
    if (!list.add(title, path))
        return;
    setRecent(*this, list);
    rebuildRecentMenu();
    SaveMRUList();
}

void frmWorksheet2011::LoadMRUList()
{
    reportingFailure([this] {
        m_FileTitles.clear();
        m_FilePaths.clear();
        bool anyTitle = false;
        const FileStorage::RecentFiles list = FileStorage::readRecentFiles([&anyTitle](const QString& key) {
            const QString value = qv::GetRegistryValue(FileStorage::RecentFilesKeyPath, key);
            if (key.startsWith(QLatin1String("Title")) && !value.trimmed().isEmpty())
                anyTitle = true;
            return value;
        });
        setRecent(*this, list);
        rebuildRecentMenu();
        if (const auto submenu = recentSubmenu(*this); submenu && anyTitle)
            submenu->setEnabled(true);
        if (!menu::recentFileHost())
            menu::setRecentFileHost(std::make_shared<WindowRecentFiles>(*this));
    });
}

void frmWorksheet2011::ShowMRUList()
{
    reportingFailure([this] {
        if (const auto submenu = recentSubmenu(*this))
            submenu->setEnabled(true);
    });
}

void frmWorksheet2011::SaveMRUList()
{
    reportingFailure([this] {
        FileStorage::writeRecentFiles(recentOf(*this), [](const QString& key, const QString& value) {
            qv::SetRegistryValue(FileStorage::RecentFilesKeyPath, key, value);
        });
    });
}

void frmWorksheet2011::removeFromMRU(const QString& title, const QString& path)
{
    FileStorage::RecentFiles list = recentOf(*this);
    if (!list.remove(title, path))
        return;
    setRecent(*this, list);
    SaveMRUList();
    LoadMRUList();
}

// --- Default data folder -------------------------------------------------------------------

void frmWorksheet2011::CheckForShowDefaultLocationDialog(const QString& file)
{
    const QString useLast = qv::GetRegistryValue(kPreferencePath + QStringLiteral("USELASTSAVEPATH"), QString());
    const QString ask = qv::GetRegistryValue(kPreferencePath + QStringLiteral("ASKTOUPDATESAVEPATH"), QString());
    const QDir folder = QFileInfo(file).absoluteDir();
    const QString folderPath = QDir::toNativeSeparators(folder.absolutePath());
    const QString current = QDir::toNativeSeparators(QDir(qv::GetDocSaveLocation()).absolutePath());
    if (folderPath == current)
        return;
    const QString key = kPreferencePath + QStringLiteral("DEFAULTSAVEPATH");
    if (useLast == QLatin1String("YES")) {
        if (!qv::SetRegistryValue(key, QString(), folderPath))
            platform::presenter().alert(QStringLiteral("Error saving location data"));
        return;
    }
    if (ask == QLatin1String("NO"))
        return;
    platform::Question question;
    question.title = QStringLiteral("Set New Default Folder?");
    question.text = QStringLiteral("Would you like to use [foldername] as the default location for "
                                   "Open/Save-as/New file operations?\n\nThis can be changed or reset later via the "
                                   "\"Settings->Default Data Folder\" Menu.")
                        .replace(QStringLiteral("[foldername]"), folder.dirName());
    question.icon = platform::Icon::Question;
    question.buttons = { Answer::Yes, Answer::No };
    question.defaultAnswer = Answer::Yes;
    if (platform::presenter().ask(question) == Answer::Yes) {
        if (!qv::SetRegistryValue(key, QString(), folderPath))
            platform::presenter().alert(QStringLiteral("Error saving location data"));
    } else {
        qv::SetRegistryValue(key, QString(), current);
    }
}

// --- Page setup ----------------------------------------------------------------------------

void frmWorksheet2011::setPrintDialogsSource(std::function<std::unique_ptr<PrintDialogs>(QWidget*)> source)
{
    printDialogsSource() = std::move(source);
}

bool frmWorksheet2011::_FilePageSetup_Action()
{
    QPrinter printer;
    if (app().PlanIni) {
        const QString stored = app()
                                   .PlanIni->Section(QStringLiteral("Printing"))
                                   ->Attribute(QStringLiteral("prtSettingsStringV2"))
                                   ->Value.toString();
        // A damaged stored value is ignored: the dialog opens with the defaults.
        if (const auto setup = PageSetupCodec::setupStringFromBase64(stored))
            app().printerSettings = *setup;
    }
    if (!app().printerSettings.isEmpty())
        if (const auto layout = PageSetupCodec::parseSetupString(app().printerSettings))
            printer.setPageLayout(*layout);
    const std::unique_ptr<PrintDialogs> dialogs
        = printDialogsSource() ? printDialogsSource()(this) : platformPrintDialogs(this);
    if (!dialogs->choosePageSetup(printer))
        return true;
    app().printerSettings = PageSetupCodec::setupString(printer.pageLayout());
    if (app().PlanIni)
        app().PlanIni->Section(QStringLiteral("Printing"))->Attribute(QStringLiteral("prtSettingsStringV2"))->Value
            = PageSetupCodec::toBase64(app().printerSettings);
    return true;
}

// --- Menu enabling -------------------------------------------------------------------------

void frmWorksheet2011::Event_EnableMenuItems(menu::MenuBar&)
{
    // Each group is set on its own: a failure in one leaves the others right.
    try {
        for (const auto& view : customViewsState().CustomViewItems)
            if (view)
                view->setEnabled(true);
    } catch (const RuntimeException&) {
    }
    try {
        const bool open = !qv::ClientFile.isEmpty();
        FileNew()->setEnabled(!open);
        FileOpen()->setEnabled(!open);
        FileClose()->setEnabled(open);
        FileSave()->setEnabled(open);
        // The client and its notes can be edited only in a client file.
        mnuCurrentClient()->setEnabled(open);
        mnuClientNotes()->setEnabled(open);
        if (!open)
            FileSaveAs()->setEnabled(true);
    } catch (const RuntimeException&) {
    }
    try {
        menBroker()->setVisible(true);
        menBroker()->setEnabled(true);
        menDodu()->setEnabled(true);
        menComply()->setEnabled(true);
        mnuClearEntries()->setEnabled(true);
    } catch (const RuntimeException&) {
    }
}

// --- Closing and the window's events ---------------------------------------------------

std::optional<bool> frmWorksheet2011::unsavedClientChanges()
{
    if (!commitFieldBeingEdited(this))
        return std::nullopt;
    return !qv::ClientFile.isEmpty() && ContentsChanged();
}

frmWorksheet2011::PlanAtEnd frmWorksheet2011::answerChangesAtEnd(AtEnd how)
{
    // The figure still being typed is part of the plan the end keeps or
    // drops; one its field hands back, or holds, keeps the window open, and
    // the program with it, for the figure to be corrected.
    const std::optional<bool> unsaved = unsavedClientChanges();
    if (!unsaved)
        return PlanAtEnd::Stays;
    clearControlFocus();
    // A save that did not complete stops the end: the work stays open, its
    // changed flag set.
    if (how == AtEnd::SaveUnasked) {
        if (*unsaved)
            return calc::plan::SavePlanData(*this) ? PlanAtEnd::Saved : PlanAtEnd::Stays;
        return ContentsChanged() ? PlanAtEnd::Dropped : PlanAtEnd::Unchanged;
    }
    return *unsaved ? askToSave(*this, how == AtEnd::AskOrCancel) : PlanAtEnd::Unchanged;
}

bool frmWorksheet2011::mayAskAtEnd() const
{
    return fieldBeingEdited(this) || (!qv::ClientFile.isEmpty() && ContentsChanged());
}

bool frmWorksheet2011::Event_CancelClose(bool quitting, bool answered)
{
    const bool changed = !qv::ClientFile.isEmpty() && ContentsChanged();
    const PlanAtEnd end
        = answered ? (changed ? PlanAtEnd::Dropped : PlanAtEnd::Unchanged) : answerChangesAtEnd(AtEnd::Ask);
    if (end == PlanAtEnd::Stays)
        return true;
    if (end != PlanAtEnd::Unchanged) {
        setContentsChanged(false);
        if (Storm::DBConnection::Default)
            Storm::DBConnection::Default->CloseDBConnection();
        qv::ClientFile.clear();
    }
    recordWindowState(isMaximized() || isFullScreen());
    hide();
    Q_UNUSED(quitting);
    return false;
}

void frmWorksheet2011::recordWindowState(bool zoomed)
{
    const QString state = zoomed ? QStringLiteral("MAX") : QStringLiteral("MIN");
    app().iniWindowState = state;
    setPlanIniValue(QStringLiteral("WindowState"), state);
    // "MAX" is a maximized window and full screen alike: which one it was is
    // kept beside it, so that the next start can open it the same way.
    setPlanIniValue(kFullScreenKey, zoomed && isFullScreen() ? QStringLiteral("YES") : QStringLiteral("NO"));
}

bool frmWorksheet2011::storedFullScreen() const
{
    if (!app().PlanIni)
        return false;
    const QString stored = app().PlanIni->Section(kStateSection)->Attribute(kFullScreenKey)->Value.toString();
    return stored.compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0;
}

void frmWorksheet2011::Event_Resized()
{
    recordWindowState(isMaximized() || isFullScreen());
    setPlanIniValue(
        QStringLiteral("WindowSize"), QString::number(width()) + QLatin1Char(':') + QString::number(height()));
}

bool frmWorksheet2011::Event_KeyDown(const QString& key)
{
    if (key.size() == 1 && key.at(0).unicode() == 27 && FullScreenButton::isFullscreen)
        FullScreenButton1()->doExitFullScreen();
    return false;
}

void frmWorksheet2011::Event_Activate()
{
    if (!m_onceOnLoad) {
        m_onceOnLoad = true;
        if (!qv::gSpouse)
            HideSpouseItems();
    }
    alignReadouts();
}

void frmWorksheet2011::alignReadouts()
{
    const std::pair<QWidget*, QWidget*> boxes[] = {
        { panYearInc(), lblYear() },
        { panAgeInc(), lblYear1() },
        { panSpouseAgeInc(), lblSpouseAge() },
        { panSpouseAgeBalance(), lblSpouseAgeBalance() },
        { panYearBalance(), lblYearBalance() },
        { panAgeGr(), lblBalanceAGE() },
    };
    for (const auto& [box, caption] : boxes) {
        // The design top too, so that the next rescaling keeps the box in line.
        if (const auto design = designRect(caption))
            StretchPDS::Stretch_Top(box, design->top());
        box->move(box->x(), caption->y());
    }
}

void frmWorksheet2011::installFileEvents()
{
    if (m_fileEventsInstalled)
        return;
    m_fileEventsInstalled = true;
    installEventFilter(new FileEventFilter(*this));
    menu::MenuRouter::addMenuEnabler(this, [this](menu::MenuBar& bar) { Event_EnableMenuItems(bar); });
}

// --- Help and web pages ----------------------------------------------------------------------

// Each help command opens one topic's page; the empty topic is the help start page.
#define AMB_HELP_COMMAND(item, topic)                                                                                  \
    bool frmWorksheet2011::_##item##_Action()                                                                          \
    {                                                                                                                  \
        qv::launchHelp(QStringLiteral(topic));                                                                         \
        return true;                                                                                                   \
    }
AMB_HELP_COMMAND(mnuHelpContents, "")
AMB_HELP_COMMAND(mnuSearch, "IndexOfLinks")
AMB_HELP_COMMAND(mnuFAQ, "FAQ - Frequently Asked Questions")
AMB_HELP_COMMAND(mnuLicense, "End User License Agreement (EULA)")
AMB_HELP_COMMAND(mnuServices, "Additional Services")
#undef AMB_HELP_COMMAND

bool frmWorksheet2011::_mnuUpdateCheck_Action()
{
    platform::openAddress(kShortLinkAddress + QStringLiteral("/download-mac"));
    return true;
}

bool frmWorksheet2011::_mnuReferaFriend_Action()
{
    platform::openAddress(qv::HelpBaseAddress + QStringLiteral("refer"));
    return true;
}
