#include "app/Application.h"

#include "app/AppMenuRefresh.h"
#include "app/ClientFileLoader.h"
#include "app/OpenDocument.h"
#include "app/SessionSave.h"
#include "app/StartupReply.h"
#include "app/StartupSettings.h"
#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "data/settings/App.h"
#include "data/settings/RegistryStore.h"
#include "launch/LaterStart.h"
#include "net/ReportSenders.h"
#include "net/SubmissionResultJSONClass.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "platform/SystemInfo.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/grid/CustomViewItem.h"
#include "ui/common/menu/MenuTable.h"
#include "ui/common/msgbox/customMsgBox.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QScopeGuard>
#include <QWidget>

#include <string>
#include <vector>

// A menu refresh that could not be made whole; off by default.
Q_LOGGING_CATEGORY(lcMenuRefresh, "ambervale.menu.refresh", QtWarningMsg)

namespace {

Application*& currentSlot()
{
    static Application* instance = nullptr;
    return instance;
}

const QString ContactSupport = QStringLiteral("Contact Support");

// A master settings file is a few kilobytes; one past this is not read.
constexpr qint64 kLargestSettingsFile = 16 * 1024 * 1024;

// Quit codes: 0 for a quit the user asked for, 1 when the program cannot go on.
constexpr int NormalExit = 0;
constexpr int FailedExit = 1;

QString registryKey(const char* name)
{
    return qvGlobalFunctions::RegistryKeyPrefix + QString::fromLatin1(name);
}

QString childOf(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? QString() : QDir(folder).absoluteFilePath(name);
}

} // namespace

Application::Application(App& state, Collaborators collaborators)
    : m_state(state)
    , m_collaborators(std::move(collaborators))
{
    if (!m_collaborators.exitEventLoop)
        m_collaborators.exitEventLoop = [](int code) { QCoreApplication::exit(code); };
    // Client files open into the main window, made and shown first when needed.
    if (!m_collaborators.clientFileLoader)
        m_collaborators.clientFileLoader = std::make_shared<WorksheetClientFileLoader>([this] {
            Init();
            return m_mainWindow.data();
        });
    currentSlot() = this;
    // Every window the program opens stands on the window it came from.
    utility::trackCommandWindows();
}

Application::~Application()
{
    if (currentSlot() == this)
        currentSlot() = nullptr;
    delete m_mainWindow.data();
}

Application* Application::current()
{
    return currentSlot();
}

// ---------------------------------------------------------------- start-up

void Application::Event_Open()
{
    try {
        runStartup();
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        platform::errorReporter().reportException(e, true);
    } catch (const std::exception& e) {
        platform::errorReporter().reportException(RuntimeException(QString::fromUtf8(e.what())), true);
    }
}

bool Application::isDiagnosticsCommandLine(const QStringList& arguments)
{
    // The launcher's own test, which decides before the program runs.
    std::vector<std::string> given;
    for (const QString& argument : arguments)
        given.push_back(QFile::encodeName(argument).toStdString());
    return launch::endsInDiagnostics(given);
}

void Application::runStartup()
{
    // The service's host serves the diagnostics as much as the normal start.
    StartupReply::ReadServiceSettings();
    if (isDiagnosticsCommandLine(m_collaborators.arguments)) {
        if (m_collaborators.showDiagnostics) {
            // The diagnostics may run beside a program on the same home: what
            // they read of the settings files is never written back over its own.
            const auto readOnly = qScopeGuard([this] {
                m_state.PlanIni.reset();
                m_state.RegistryIni.reset();
            });
            m_collaborators.showDiagnostics();
        }
        quit(NormalExit);
        return;
    }
    // Asked first, so that the reply has the whole start-up to come in.
    StartupReply::ask();
    using Step = void (Application::*)();
    // "Registry.ini" is supplied before the default client folder is looked
    // up, because that is the registry store's first read.
    static const Step steps[] = {
        &Application::prepareRun,
        &Application::supplySettingsFiles,
        &Application::prepareDefaultClientFolder,
        &Application::loadPlanIni,
        &Application::readProgramSettings,
        &Application::prepareClientFilesFolder,
        &Application::loadDoduIni,
        &Application::readStoredPreferences,
        &Application::offerFirstTheme,
        &Application::checkProgramPassword,
        &Application::showOpenMessage,
        &Application::createMainWindow,
        &Application::applyPlainTitles,
    };
    for (Step step : steps) {
        // A quit requested on the way (by a step or something it called) ends start-up.
        if (m_quitting)
            throw EndException(m_exitCode);
        (this->*step)();
    }
}

void Application::prepareRun()
{
    // The program always starts in the standard view. Without the shared menu
    // bar there is no item to hold, and the worksheet takes the standard view.
    customViewsState().SelectedViewMenu.reset();
    try {
        if (const menu::MenuBarPtr bar = menu::menuBarNamed(QStringLiteral("frmWorkSheet2011MenuBar")))
            customViewsState().SelectedViewMenu = bar->find(QStringLiteral("ViewShowStandardSpreadsheet"));
    } catch (const NilObjectException&) {
    }
    DisableMacTabbedWindows();
    if (!m_quitTimer) {
        m_quitTimer = new QTimer(this);
        m_quitTimer->setSingleShot(true);
        m_quitTimer->setInterval(10);
        connect(m_quitTimer, &QTimer::timeout, this, [this] { Handle_QuitTimer(); });
    }
    // The reports name their preparer by the account's full name.
    const platform::UserName user = platform::accountUserName();
    m_state.regFirstName = { user.first };
    m_state.regLastName = { user.last };
}

void Application::supplySettingsFiles()
{
    // On a fresh account even the user's data folder may be missing: this
    // makes the whole path. The program keeps its settings, its default data
    // and its backups there: a folder that cannot be made or takes no file
    // (a read-only disk or share, no permission) ends every start alike,
    // saying why, before anything is written.
    const QString path = qvGlobalFunctions::GetAppDataFolderPath();
    if (const QString why = path.isEmpty() ? QString() : FileStorage::whyNoFileIn(path); !why.isEmpty()) {
        platform::errorReporter().showFilePermissionsError(path, why);
        quit(FailedExit);
    }
    const QString folder = qvGlobalFunctions::GetAppDataLocalFolder();
    const std::pair<const char*, bool> files[]
        = { { "Dodu.ini", false }, { "Plan.ini", true }, { "Registry.ini", true } };
    for (const auto& [name, showErrors] : files)
        CheckAndCopyINIFiles(childOf(folder, QString::fromLatin1(name)), showErrors);
}

void Application::prepareDefaultClientFolder()
{
    // A fresh account may have no Documents folder yet; the program's folder is made inside it.
    const QString documents = platform::folders().documents();
    if (!documents.isEmpty() && !QFileInfo::exists(documents))
        FileStorage::makeFolder(documents);
    qvGlobalFunctions::GetDocSaveLocation();
}

void Application::loadPlanIni()
{
    const QString path = childOf(qvGlobalFunctions::GetAppDataFolder(), QStringLiteral("Plan.ini"));
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        platform::presenter().newMsgBox(ContactSupport, QStringLiteral("Plan.ini File does not exist!"));
        platform::presenter().newMsgBox(
            ContactSupport, QStringLiteral("There is no Application Data folder or Plan.ini file on this computer."));
        // Without its settings the program cannot show its window; it must not linger without one.
        quit(FailedExit);
        return;
    }
    m_state.PlanIni_Path = path;
    m_state.PlanIni = std::make_shared<INI_File>(path);
    if (!m_state.PlanIni->Load()) {
        // A file that did not load must not be written back over the original at quit.
        m_state.PlanIni.reset();
        quit(FailedExit);
    }
}

void Application::readProgramSettings()
{
    startup::ReadProgramSettings(m_state, [this] { LoadCustomViewsPrefs(); });
}

void Application::prepareClientFilesFolder()
{
    const QString documents = qvGlobalFunctions::GetDocumentsFolder();
    try {
        const QString clientFiles = QDir(documents).absoluteFilePath(qvGlobalFunctions::ClientFilesFolderName);
        if (!QFileInfo::exists(clientFiles))
            FileStorage::makeFolder(clientFiles);
        if (!QFileInfo(clientFiles).isDir())
            throw IOException(QStringLiteral("Could not create the folder ") + QDir::toNativeSeparators(clientFiles));
    } catch (RuntimeException& e) {
        if (dynamic_cast<EndException*>(&e))
            throw;
        e.setMessage(
            e.message() + QStringLiteral("Creating Documents-Quorvex Technologies-Larkspur-Client Files Folder"));
        throw;
    }
}

void Application::loadDoduIni()
{
    const QString folder = qvGlobalFunctions::GetAppDataFolder();
    const QString path = childOf(folder, QStringLiteral("Dodu.ini"));
    if (path.isEmpty()) {
        platform::presenter().newMsgBox(ContactSupport,
            QStringLiteral("There is either no Application Data folder or no Dodu.ini file on this computer."));
        return;
    }
    m_state.DoduIni_Path = path;
    m_state.DoduIni = std::make_shared<INI_File>(path);
    if (!m_state.DoduIni->Load()) {
        m_state.DoduIni.reset();
        quit(FailedExit);
        return;
    }
    startup::ReadAdviserDetails(m_state, folder);
}

void Application::readStoredPreferences()
{
    m_state.setCurrentTheme(qvGlobalFunctions::GetRegistryValue(registryKey("THEME"), QString()));
    const QString reload = qvGlobalFunctions::GetRegistryValue(registryKey("CALC_ASSETS_ON_OPEN"), QString());
    m_state.CalcAssetsOnOpen = reload.compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0;
}

void Application::offerFirstTheme()
{
    if (!m_state.CurrentTheme().isEmpty() || !m_collaborators.chooseFirstTheme)
        return;
    m_collaborators.chooseFirstTheme();
    // The choice is written at once, not only at the quit: a start that
    // cannot write later (its disk filling up) must not ask for it again. A
    // choice that could not be kept is said so.
    if (m_state.CurrentTheme().isEmpty() || !m_state.RegistryIni)
        return;
    if (const auto failure = m_state.RegistryIni->doSave())
        platform::presenter().alert(
            QStringLiteral("The theme you chose could not be saved: %1. The program tries again when it quits; "
                           "should that fail too, you will be asked for the theme again at the next start.")
                .arg(FileStorage::whyNotWritten(static_cast<int>(failure->errorNumber()), m_state.RegistryIni->File)));
}

void Application::checkProgramPassword()
{
    // A plain password left by an older version is replaced by its digest here.
    m_state.gPassword = qvGlobalFunctions::ReadProgramPassword();
    if (m_state.gPassword.isEmpty())
        return;
    const bool authenticated = m_collaborators.askPassword && m_collaborators.askPassword();
    if (!authenticated)
        quit(NormalExit);
}

void Application::showOpenMessage()
{
    // A reply that is in by now is kept now; the window waits for none.
    StartupReply::keepArrived();
    if (const auto message = getWebForEvent(QStringLiteral("open")); message && m_collaborators.showWeb)
        m_collaborators.showWeb(message);
}

void Application::createMainWindow()
{
    if (m_mainWindow || !m_collaborators.createMainWindow)
        return;
    m_mainWindow = m_collaborators.createMainWindow();
}

void Application::applyPlainTitles()
{
    // Shift is read only when Control is held.
    if (!platform::keyboard().controlHeld() || !platform::keyboard().shiftHeld())
        return;
    m_state.UseSimpleTitle = true;
    if (m_mainWindow)
        m_mainWindow->setWindowTitle(QStringLiteral("Ambervale"));
}

void Application::LoadCustomViewsPrefs()
{
    // The saved views are items of the View menu's "Custom Spreadsheet Views" submenu.
    customViewsState().ViewCustonSpreadsheetViews = [] {
        return menu::menuBarNamed(QStringLiteral("frmWorkSheet2011MenuBar"))
            ->find(QStringLiteral("ViewCustonSpreadsheetViews"));
    };
    CustomViews::LoadCustomViewsPrefs();
}

// ---------------------------------------------------------------- quitting

bool Application::requestQuit(int exitCode)
{
    if (m_quitting) {
        m_exitCode = std::max(m_exitCode, exitCode);
        return true;
    }
    const bool fatal = exitCode != NormalExit;
    // The close handling runs as part of the quit; a fatal quit is never refused.
    m_quitting = true;
    m_exitCode = exitCode;
    bool refused = false;
    try {
        refused = Event_CancelClose();
    } catch (const EndException&) {
        // Already ending.
    } catch (const RuntimeException& e) {
        platform::log(QStringLiteral("While quitting: %1: %2").arg(e.className(), e.message()));
    }
    if (refused && !fatal) {
        m_quitting = false;
        m_exitCode = NormalExit;
        if (!closing())
            emit closingStopped();
        return false;
    }
    Event_Close();
    if (m_quitTimer)
        m_quitTimer->stop();
    m_collaborators.exitEventLoop(m_exitCode);
    return true;
}

bool Application::closing() const
{
    return m_quitting || m_mainWindowClosing || m_answeringSession || m_sessionAnswered
        || (m_quitTimer && m_quitTimer->isActive());
}

void Application::setMainWindowClosing(bool closing)
{
    m_mainWindowClosing = closing;
    if (!closing && !this->closing())
        emit closingStopped();
}

void Application::quit(int exitCode)
{
    if (requestQuit(exitCode))
        throw EndException(m_exitCode);
}

bool Application::Event_CancelClose()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        QWidget* window = windows.at(i);
        if (window->objectName() == QLatin1String("frmHTMLView")) {
            window->close();
            continue;
        }
        if (utility::quitWaitsFor(*window) && m_exitCode == NormalExit && !m_endingWithSession)
            return true;
    }
    if (m_mainWindow && m_mainWindow->isVisible()) {
        m_mainWindow->close();
        // The main window stays when its close check refused (a save the user
        // asked for did not complete): the quit stops with it.
        if (m_mainWindow->isVisible() && m_exitCode == NormalExit)
            return true;
    }
    m_state.SaveSettingsFiles();
    // The session is being torn down: no message waits for the user then.
    if (m_endingWithSession)
        return false;
    if (const auto message = getWebForEvent(QStringLiteral("close")); message && m_collaborators.showWeb) {
        message->modal = true;
        m_collaborators.showWeb(message);
    }
    return false;
}

void Application::Event_Close() { }

bool Application::Event_SessionSave(SessionSaveRequest& request)
{
    // A request that comes while one is answered is done at once.
    if (m_answeringSession)
        return true;
    // An answer holds for its own save only.
    setSessionAnswered(false);
    // A save that leaves the session running leaves the plan open, changes,
    // figure being typed and all.
    if (!request.endsSession())
        return true;
    auto* window = dynamic_cast<frmWorksheet2011*>(m_mainWindow.data());
    const auto mayAsk = [window] { return window && window->isVisible() && window->mayAskAtEnd(); };
    const bool questions = request.questions() == SessionQuestions::Any;
    if (questions && !utility::quitWaits() && !mayAsk()) {
        setSessionAnswered(!request.withdrawn());
        return true;
    }
    // Nothing handed over opens while the end is answered.
    m_answeringSession = true;
    const auto answered = qScopeGuard([this] {
        m_answeringSession = false;
        if (!closing())
            emit closingStopped();
    });
    // Without leave to ask, the plan is kept as the save type asks, and the
    // manager hears whether it could be. A quick save asks for speed only.
    if (!questions) {
        const bool saved = keepPlanUnasked(request);
        setSessionAnswered(!request.withdrawn());
        return saved;
    }
    // The manager took the save back before it let the program ask.
    if (!request.askToInteract())
        return true;
    // A modal window open holds the end up as it holds the quit; so does
    // what the main window's check gives. A logout stopped so is no failed
    // save: the program runs on with its plan.
    if (QWidget* holding = utility::windowQuitWaitsFor()) {
        tellLogoutHeldBy(*holding);
        request.cancelEnd();
        return true;
    }
    // A figure its field hands back, or still holds, stops the end in the
    // field's own check (commitFieldBeingEdited, which answerChangesAtEnd
    // runs first), which tells the user why as it does for every command.
    if (mayAsk()
        && window->answerChangesAtEnd(frmWorksheet2011::AtEnd::AskOrCancel) == frmWorksheet2011::PlanAtEnd::Stays) {
        request.cancelEnd();
        return true;
    }
    request.release();
    setSessionAnswered(!request.withdrawn());
    return true;
}

bool Application::keepPlanUnasked(SessionSaveRequest& request)
{
    auto* window = dynamic_cast<frmWorksheet2011*>(m_mainWindow.data());
    if (!window || !window->isVisible())
        return !utility::quitWaits();
    // A window open may hold work the plan does not have yet, and what it
    // holds cannot be asked about.
    if (QWidget* holding = utility::windowQuitWaitsFor()) {
        platform::log(QStringLiteral("The session's end found %1 open: the plan is not saved")
                          .arg(holding->windowTitle().remove(QStringLiteral("[*]"))));
        return false;
    }
    // The state to restore with the session would be a plan that no file holds.
    if (request.saveType() == SessionSaveType::Local)
        return !fieldBeingEdited(window) && !window->ContentsChanged();
    frmWorksheet2011::PlanAtEnd end;
    std::vector<std::function<void()>> kept;
    {
        session::NothingAsked unasked;
        end = window->answerChangesAtEnd(frmWorksheet2011::AtEnd::SaveUnasked);
        kept = unasked.takeKept();
    }
    const bool saved = end == frmWorksheet2011::PlanAtEnd::Saved || end == frmWorksheet2011::PlanAtEnd::Unchanged;
    // Where errors may be told, what the save said of its failure is.
    if (!saved && !kept.empty() && request.questions() == SessionQuestions::Errors && request.askToInteract()) {
        const utility::CommandWindowScope onTheWindow(window);
        for (const auto& tell : kept)
            tell();
        request.release();
    }
    return saved;
}

void Application::tellLogoutHeldBy(QWidget& window)
{
    QString title = window.windowTitle();
    title.remove(QStringLiteral("[*]"));
    title = title.trimmed();
    // A box is answered, a window finished or closed. The program's own
    // message box is a box as the framework's are.
    const bool box = qobject_cast<QMessageBox*>(&window) || qobject_cast<customMsgBox*>(&window);
    const QString name = title.isEmpty() ? (box ? QStringLiteral("the message") : QStringLiteral("the open window"))
        : box                            ? QStringLiteral("the message \u201c%1\u201d").arg(title)
                                         : title;
    window.showNormal();
    window.raise();
    window.activateWindow();
    platform::Question question;
    question.title = QStringLiteral("Logout Stopped");
    question.text = QStringLiteral("The logout is stopped while %1 is open.").arg(name);
    question.explanation = (box ? QStringLiteral("Answer %1, then log out again.")
                                : QStringLiteral("Finish or close %1, then log out again."))
                               .arg(name);
    question.icon = platform::Icon::Caution;
    question.buttons = { platform::Answer::Ok };
    question.defaultAnswer = platform::Answer::Ok;
    // The box stands on the window it names, whichever window the window
    // manager has made active by then.
    const utility::CommandWindowScope onTheWindow(&window);
    platform::presenter().ask(question);
}

void Application::setSessionAnswered(bool answered)
{
    const bool before = m_sessionAnswered;
    m_sessionAnswered = answered;
    if (answered && !m_sessionEndingBlock)
        m_sessionEndingBlock = std::make_unique<SessionEndingBlock>();
    else if (!answered)
        m_sessionEndingBlock.reset();
    if (before && !answered && !closing())
        emit closingStopped();
}

void Application::Event_SessionSaveEnded()
{
    setSessionAnswered(false);
}

void Application::Event_SessionDie()
{
    if (m_sessionAnswered) {
        endWithSession();
        return;
    }
    // Nothing has been asked at this end: the program ends as Quit ends it.
    requestQuit(NormalExit);
}

void Application::Event_SessionLost()
{
    if (!m_endingWithSession)
        setSessionAnswered(false);
}

void Application::endWithSession()
{
    // The quit closes the windows, which the block would refuse as it
    // refuses the window manager's close; it asks nothing, and the event
    // loop ends with it.
    m_endingWithSession = true;
    m_sessionEndingBlock.reset();
    requestQuit(NormalExit);
}

void Application::Handle_QuitTimer()
{
    requestQuit(NormalExit);
}

// ---------------------------------------------------------------- other events

bool Application::Event_UnhandledException(const RuntimeException& error)
{
    if (const auto* end = dynamic_cast<const EndException*>(&error))
        throw *end;
    if (m_quitting) {
        // Something failed while the program was already ending: no second report.
        platform::log(QStringLiteral("After quitting began: %1: %2").arg(error.className(), error.message()));
        return true;
    }
    platform::errorReporter().reportException(error, true);
    return true;
}

void Application::Event_EnableMenuItems(AppMenuRefresh* menus)
{
    if (!menus)
        return;
    try {
        if (menus->helpEndsWithRecoveryItem())
            menus->removeLastHelpItem();
        if (platform::keyboard().shiftHeld() && platform::keyboard().controlHeld())
            menus->appendRecoveryItem();
        menus->setThemeChecked(m_state.CurrentTheme());
        menus->setPrintDetailsEnabled(!m_mainWindow.isNull());
        menus->setReloadAssetsChecked(m_state.CalcAssetsOnOpen);
    } catch (const EndException&) {
        throw;
    } catch (const std::exception& e) {
        // Dropped without a message: a dialog's bar lacks the main bar's items.
        qCDebug(lcMenuRefresh) << "Menu refresh:" << e.what();
    }
}

void Application::Event_AppearanceChanged()
{
    m_state.setCurrentTheme(m_state.CurrentTheme());
}

void Application::Init()
{
    try {
        if (!m_mainWindow)
            createMainWindow();
        if (m_mainWindow)
            m_mainWindow->show();
        bInitialised = true;
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        platform::errorReporter().reportException(e, true);
    }
}

bool Application::Event_OpenDocument(const QString& file, bool offerSave)
{
    if (!bInitialised)
        Init();
    if (!m_collaborators.clientFileLoader) {
        platform::presenter().newMsgBox(QStringLiteral("Error Opening File"),
            QStringLiteral("File Open Failed: ") + QFileInfo(file).fileName()
                + QStringLiteral("\n\nThis version of the program cannot open client files."));
        return false;
    }
    return OpenDocument::openHandedOverFile(*m_collaborators.clientFileLoader, file, offerSave);
}

OpenDocument::OpenSteps Application::handedOverFileSteps()
{
    OpenDocument::OpenSteps steps;
    // The files open in the main window, which owns what every step tells.
    steps.window = [this]() -> QWidget* {
        if (!bInitialised)
            Init();
        return m_mainWindow;
    };
    steps.check = [](const QString& file) { return OpenDocument::checkClientFile(file); };
    steps.clearTheWay = [this](OpenDocument::AskedFiles& files) {
        if (!m_collaborators.clientFileLoader)
            return OpenDocument::BeforeOpening::Go;
        return OpenDocument::offerToSaveBefore(*m_collaborators.clientFileLoader, files);
    };
    steps.open = [this](const QString& file) { Event_OpenDocument(file, false); };
    return steps;
}

void Application::DisableMacTabbedWindows()
{
    // Desktop Linux has no automatic window tabbing to switch off.
}

std::shared_ptr<net::WebResultJSONClass> Application::getWebForEvent(const QString& event) const
{
    return net::getWebForEvent(event);
}

bool Application::_settingsReloadAssetsonOpen_Action()
{
    m_state.CalcAssetsOnOpen = !m_state.CalcAssetsOnOpen;
    qvGlobalFunctions::SetRegistryValue(registryKey("CALC_ASSETS_ON_OPEN"),
        QString(),
        m_state.CalcAssetsOnOpen ? QStringLiteral("YES") : QStringLiteral("NO"));
    return true;
}

// ---------------------------------------------------------------- provisioning

void Application::CheckAndCopyINIFiles(const QString& file, bool showErrors)
{
    try {
        if (QFileInfo::exists(file))
            return;
        const QString support = INI_File::SupportEmail;
        auto notFound = [&support](const QString& name) {
            return name + QStringLiteral(" Not Found. Contact ") + support + QStringLiteral(" for help.");
        };
        const QString master = platform::folders().masterFolder();
        const QString name = QFileInfo(file).fileName();
        if (!QFileInfo(master).isDir()) {
            platform::presenter().alert(notFound(QDir::toNativeSeparators(master)));
            if (showErrors)
                platform::presenter().alert(notFound(name));
            return;
        }
        QString source;
        for (const QString& candidate : { name, name.toUpper(), name.toLower() }) {
            const QString path = QDir(master).absoluteFilePath(candidate);
            if (QFileInfo(path).isFile()) {
                source = path;
                break;
            }
        }
        if (source.isEmpty()) {
            if (showErrors)
                platform::presenter().alert(notFound(name));
            return;
        }
        // The copy is the user's own file from now on, even when the master
        // copy is read-only, and the user's alone: "Registry.ini" keeps the
        // password digest. It is written whole or not at all.
        QFile shipped(source);
        QString why;
        const bool read = shipped.size() <= kLargestSettingsFile && shipped.open(QIODevice::ReadOnly);
        if (read && FileStorage::writeWhole(file, shipped.readAll(), &why, platform::NewFileAccess::OwnerOnly) != 0) {
            // The data folder refused it (a full disk): the start cannot go on.
            platform::errorReporter().showFilePermissionsError(file, why);
            quit(FailedExit);
        }
        if (!QFileInfo::exists(file) && showErrors)
            platform::presenter().alert(QStringLiteral("Could not copy ") + name + QStringLiteral(". Contact ")
                + support + QStringLiteral(" for help."));
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        platform::errorReporter().reportException(e, true);
    }
}
