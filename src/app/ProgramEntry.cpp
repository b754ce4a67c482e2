#include "app/ProgramEntry.h"

#include "app/AppCommands.h"
#include "app/AppErrorReporter.h"
#include "app/AppearanceFilter.h"
#include "app/Application.h"
#include "app/EventGuard.h"
#include "app/MenuBarRefresh.h"
#include "app/OpenDocument.h"
#include "app/PrintCommands.h"
#include "app/ProgramInstance.h"
#include "app/ServiceWindows.h"
#include "app/SessionSave.h"
#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "app/menus/frmWorkSheet2011MenuBar.h"
#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "diagnostics/DiagnosticsWindow.h"
#include "launch/Display.h"
#include "launch/LaterStart.h"
#include "net/ReportSenders.h"
#include "platform/Seams.h"
#include "reports/ReportBuilders.h"
#include "reports/frmPrint.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/msgbox/UiPresenter.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/common/theme/frmNewTheme.h"
#include "ui/common/utility/DialogKeys.h"
#include "ui/dialogs/PasswordPrompt.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmComply.h"
#include "ui/dialogs/frmCustom.h"
#include "ui/editors/frmAppPassword.h"
#include "ui/editors/frmPension.h"
#include "ui/editors/frmPrefs.h"
#include "ui/editors/frmSSN.h"
#include "ui/editors/frmTaxes.h"
#include "ui/net/update/dlgUpdateAvailable.h"
#include "ui/tools/frmToolGoalSavings.h"
#include "ui/tools/frmToolLifeNeeds.h"
#include "ui/tools/frmToolPaycheckTaxSavings.h"
#include "ui/tools/frmToolShortfallFix.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QMessageBox>
#include <QPluginLoader>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

namespace ProgramEntry {

namespace {

// A failed post: the report on the clipboard and a stop-icon dialog that
// says why nothing was sent (the network library's text under it), with the
// report as its details and one button.
class MessageBoxSendFailureUi : public net::SendFailureUi
{
public:
    void copyToClipboard(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    void showFailure(const net::SendFailureDialog& d) override
    {
        QMessageBox box(QMessageBox::Critical, d.title, d.message, QMessageBox::NoButton);
        box.setInformativeText(d.detail.isEmpty() ? d.reason : d.reason + QStringLiteral("\n\nDetails: ") + d.detail);
        box.setDetailedText(d.explanation);
        QPushButton* button = box.addButton(d.actionCaption, QMessageBox::AcceptRole);
        box.setDefaultButton(button);
        box.exec();
    }
};

// The first-run theme choice: its buttons set the theme.
void chooseFirstTheme()
{
    frmNewTheme chooser;
    chooser.exec();
}

void showDiagnostics()
{
    DiagnosticsWindow::instance().exec();
}

// Set before anything asks for the program's folders, which a later start
// does before any application object exists.
void setNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Ambervale"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvex Technologies"));
    QCoreApplication::setApplicationVersion(QStringLiteral("26.1.0"));
}

void setVersionData(QApplication& application)
{
    application.setProperty("ShortVersion", QStringLiteral("2026.1"));
    application.setProperty("NonReleaseVersion", 195);
    application.setProperty("StageCode", 0);
    application.setProperty("PackageInfo", QStringLiteral("Retirement income planning software for everyone."));
}

void installSeams()
{
    platform::setPresenter(std::make_shared<UiPresenter>());
    platform::setErrorReporter(std::make_shared<AppErrorReporter>());
    net::setSendFailureUi(std::make_shared<MessageBoxSendFailureUi>());
}

void removeSeams()
{
    net::setReplyObserver(nullptr);
    menu::applicationMenuRouter().clearApplication();
    net::setSendFailureUi(nullptr);
    platform::setErrorReporter(nullptr);
    platform::setPresenter(nullptr);
}

// The application's part of every menu refresh.
void installMenuRefresh(Application& application)
{
    menu::applicationMenuRouter().setApplicationEnabler([&application](menu::MenuBar& bar) {
        MenuBarRefresh refresh(bar);
        application.Event_EnableMenuItems(&refresh);
    });
}

// The application's menu commands. Windows of later parts of the program are
// added to `windows` as they arrive; until then their commands stay disabled.
AppCommands::Windows commandWindows(Application& application)
{
    AppCommands::Windows windows;
    windows.reloadAssetsOnOpen = [&application] { return application._settingsReloadAssetsonOpen_Action(); };
    windows.standardGrid = &AppCommands::mainWindowStandardGrid;
    windows.frmComply = &frmComply::showModalFromMenu;
    windows.frmCustom = &frmCustom::showModalFromMenu;
    windows.frmAbout = &frmAbout::showFromMenu;
    windows.frmPension = &frmPension::showModalFromMenu;
    windows.frmSSN = &frmSSN::showModalFromMenu;
    windows.frmTaxes = &frmTaxes::showModalFromMenu;
    windows.frmAppPassword = &frmAppPassword::showModalFromMenu;
    windows.frmPrefs = &frmPrefs::showModalFromMenu;
    windows.frmToolGoalSavings = &frmToolGoalSavings::showModalFromMenu;
    windows.frmToolLifeNeeds = &frmToolLifeNeeds::showModalFromMenu;
    windows.frmToolPaycheckTaxSavings = &frmToolPaycheckTaxSavings::showModalFromMenu;
    windows.frmToolShortfallFix = &frmToolShortfallFix::showModalFromMenu;
    windows.printIncomeGraph = &PrintCommands::printIncomeGraphReport;
    windows.printSavingsGraph = &PrintCommands::printSavingsGraphReport;
    windows.printCurrentWindow = &PrintCommands::printCurrentWindowCommand;
    // The report options, once the report window can build the detailed report.
    if (findReportBuilder(ReportKind::DetailedReport))
        windows.printDetails = [] { return PrintCommands::printDetailedReport(&frmPrint::showModal); };
    // The life-insurance tool's "Print...": Print Detailed Report's graph
    // pictures and report options; disabled while those are not there.
    if (windows.printDetails)
        frmToolLifeNeeds::setPrinting({ {}, [print = windows.printDetails] { print(); } });
    return windows;
}

// The window the user works in comes to the front: a modal window when one
// is open, else the main window.
void comeToFront(Application& application)
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = application.mainWindow();
    if (!window || !window->isVisible())
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

// A later start's message: on the standard error, for a start from a
// shell, and in a message box where one can be seen.
void tell(const std::function<QApplication*()>& windows, const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (windows())
        QMessageBox::warning(nullptr, QStringLiteral("Ambervale"), text);
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString busyText(const QStringList& files)
{
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());
    return QFile::decodeName(QByteArray::fromStdString(launch::busyNotice(paths)));
}

// Tells the user that the running program is busy and waits, without
// holding anything, until its answer can be read on `connection` or (none)
// until `ready` says it takes connections again; the message goes when the
// wait ends. Without windows, the wait is the caller's.
void waitTellingBusy(const std::function<QApplication*()>& windows,
    const QString& text,
    int connection,
    const std::function<bool()>& ready)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (!windows())
        return;
    QMessageBox notice(QMessageBox::Information, QStringLiteral("Ambervale"), text, QMessageBox::Ok);
    notice.setWindowModality(Qt::NonModal);
    notice.show();
    QEventLoop waiting;
    std::unique_ptr<QSocketNotifier> answer;
    if (connection >= 0) {
        answer = std::make_unique<QSocketNotifier>(connection, QSocketNotifier::Read);
        QObject::connect(answer.get(), &QSocketNotifier::activated, &waiting, &QEventLoop::quit);
    }
    QTimer asking;
    if (ready) {
        QObject::connect(&asking, &QTimer::timeout, &waiting, [&] {
            if (ready())
                waiting.quit();
        });
        asking.start(ProgramInstance::RetryPauseMs);
    }
    waiting.exec();
}

// "the program "ambervale" (process 1234) of the user "lee"", as far as known.
QString holderText(const ProgramInstance::Holder& holder)
{
    if (holder.pid <= 0)
        return QStringLiteral("another program");
    QString text = holder.program.isEmpty() ? QStringLiteral("the program")
                                            : QStringLiteral("the program %1").arg(quoted(holder.program));
    text += QStringLiteral(" (process %1)").arg(holder.pid);
    if (holder.uid >= 0)
        text += QStringLiteral(" of the user %1").arg(quoted(ProgramInstance::userName(holder.uid)));
    return text;
}

QString unreachableText(const ProgramInstance::Outcome& outcome, const QString& dataFolder)
{
    const ProgramInstance::Holder& holder = outcome.holder;
    const QString folder = quoted(QDir::toNativeSeparators(dataFolder));
    switch (outcome.handOver) {
    case ProgramInstance::HandOver::OtherUser: {
        const QString owner
            = holder.uid >= 0 ? quoted(ProgramInstance::userName(holder.uid)) : QStringLiteral("another user");
        const QString process = holder.pid > 0 ? QStringLiteral(" (process %1)").arg(holder.pid) : QString();
        return QStringLiteral("Ambervale is already running on this home as the user %1%2, and it takes requests "
                              "from that user's programs only; this start runs as %3.\n\nOpen the file as %1, or "
                              "quit that Ambervale and start Ambervale again.")
            .arg(owner, process, quoted(ProgramInstance::userName(::geteuid())));
    }
    case ProgramInstance::HandOver::StillClosing:
        return QStringLiteral("Ambervale is closing on this home, but %1 still holds its data folder %2 after %3 "
                              "seconds.\n\nStart Ambervale again once it has closed.")
            .arg(holderText(holder), folder)
            .arg(ProgramInstance::ClosingWaitMs / 1000);
    default:
        return QStringLiteral("This home's Ambervale data folder %1 is held by %2, which does not answer other starts "
                              "of Ambervale.\n\nQuit that program, then start Ambervale again.")
            .arg(folder, holderText(holder));
    }
}

} // namespace

QStringList argumentsOf(int argc, const char* const* argv)
{
    QStringList arguments;
    for (const std::string& argument : launch::arguments(argc, argv))
        arguments << QFile::decodeName(QByteArray::fromStdString(argument));
    return arguments;
}

std::optional<int> takeHomeOrHandOver(ProgramInstance& instance,
    const QStringList& arguments,
    const std::function<QApplication*()>& windows,
    bool takeHome)
{
    const QStringList files = OpenDocument::filesFromArguments(arguments);
    // Asked once, the busy program opens the files when it gets to them;
    // the user is told so once it has kept them waiting a while.
    instance.waitLonger = [&](int connection, const std::function<bool()>& ready) {
        waitTellingBusy(windows, busyText(files), connection, ready);
    };
    // A request the launcher has sent is waited for, not sent again (the
    // launcher's part is taken once: a second call finds none).
    const ProgramInstance::Outcome outcome
        = instance.handOver(files, ProgramInstance::takePassedConnection(), takeHome);
    instance.waitLonger = nullptr;
    switch (outcome.handOver) {
    case ProgramInstance::HandOver::HomeFree:
        return std::nullopt;
    case ProgramInstance::HandOver::Taken:
        return 0;
    default:
        tell(windows, unreachableText(outcome, QFileInfo(qvGlobalFunctions::GetAppDataFolder()).absoluteFilePath()));
        return 1;
    }
}

void answerLaterStarts(
    ProgramInstance& instance, Application& application, OpenDocument::FileOpenEventFilter& handedOver)
{
    // No file opens while the program is on its way out; those waiting open
    // should it stay after all.
    handedOver.setMayOpen([&application] { return !application.closing(); });
    QObject::connect(&application, &Application::closingStopped, &handedOver, [&handedOver] {
        QTimer::singleShot(0, &handedOver, [&handedOver] { handedOver.openWaiting(); });
    });
    instance.onRequest = [&application](const QStringList& files) {
        comeToFront(application);
        // On its way out, the program holds the request: it takes it should
        // it stay after all, and otherwise the later start waits for the
        // home and opens the files as the program.
        if (application.closing())
            return false;
        // Opened as the documents the system hands over are.
        for (const QString& file : files)
            QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(file));
        return true;
    };
    QObject::connect(&application, &Application::closingStopped, &instance, &ProgramInstance::takeHeld);
    instance.serve();
}

void startUpAndOpen(Application& application, OpenDocument::FileOpenEventFilter& handedOver)
{
    application.Event_Open();
    if (application.quitting())
        return;
    // What a run killed while downloading an update left behind goes now.
    dlgUpdateAvailable::removeLeftoverDownloads();
    handedOver.startOpening();
}

namespace {

// A start that cannot show its windows ends with this.
constexpr int NoDisplayExitCode = 1;

// Whether Qt has a platform plugin of that name, looked for where Qt looks
// before it has an application object: QT_QPA_PLATFORM_PLUGIN_PATH, the
// "platforms" folder of its plugin paths and of the program's folder, and
// the plugins built in.
bool platformPluginInstalled(const std::string& plugin)
{
    const QString name = QString::fromStdString(plugin);
    const auto named = [&name](const QJsonObject& metaData) {
        const QJsonArray keys
            = metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
        return std::any_of(keys.begin(), keys.end(), [&name](const QJsonValue& key) {
            return key.toString().compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    for (const QStaticPlugin& builtIn : QPluginLoader::staticPlugins())
        if (named(builtIn.metaData()))
            return true;
    QStringList folders;
    if (const QString direct = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !direct.isEmpty())
        folders << direct;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    folders << QFile::decodeName(QByteArray::fromStdString(launch::ownFolder())) + QStringLiteral("/platforms");
    for (const QString& folder : folders) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            if (QLibrary::isLibrary(file.fileName()) && named(QPluginLoader(file.absoluteFilePath()).metaData()))
                return true;
        }
    }
    return false;
}

// While the application object is made: what the start says should Qt fail
// to start its platform there, and the message handler it replaces.
std::function<std::string()> platformFailure;
QtMessageHandler handlerBefore = nullptr;

// Qt's fatal message while the application object is made is its platform
// failing to start (a display that cannot be reached, a platform that cannot
// be loaded); Qt would abort the program once this returns. Nothing has been
// written yet: the start says what it could not do and ends.
void endOnPlatformFailure(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", platformFailure().c_str());
        std::fflush(stderr);
        std::_Exit(NoDisplayExitCode);
    }
    if (handlerBefore)
        handlerBefore(type, context, message);
}

std::unique_ptr<GuardedApplication> applicationOrEnd(int& argc, char** argv, std::function<std::string()> failure)
{
    platformFailure = std::move(failure);
    handlerBefore = qInstallMessageHandler(&endOnPlatformFailure);
    auto application = std::make_unique<GuardedApplication>(argc, argv);
    qInstallMessageHandler(handlerBefore);
    platformFailure = nullptr;
    return application;
}

// The program's run on the home it holds; `session` says how it registers
// with the desktop's session manager.
int runProgram(
    GuardedApplication& qtApp, ProgramInstance& instance, const QStringList& arguments, const SessionClient& session)
{
    installSeams();
    utility::DialogKeys::install();
    // Every write of the theme name runs the theme switch (background, themed windows).
    theme::appTheme().linkToApp();
    AppMenus::installMenuBars();

    Application::Collaborators collaborators;
    collaborators.arguments = arguments;
    collaborators.createMainWindow = &WorksheetFactory::createMainWindow;
    collaborators.showDiagnostics = &showDiagnostics;
    collaborators.chooseFirstTheme = &chooseFirstTheme;
    collaborators.askPassword = &frmAppPasswordGet::askAtStart;
    collaborators.showWeb = &ServiceWindows::showWeb;
    Application application(app(), collaborators);
    ServiceWindows::followReplies();
    installMenuRefresh(application);
    AppCommands commands(commandWindows(application));
    commands._ApplicationAddMenuHandlers(menu::applicationMenuRouter());
    // Client files named on the command line, and those handed over while
    // start-up runs, wait for it.
    OpenDocument::FileOpenEventFilter handedOver(
        application.handedOverFileSteps(), OpenDocument::FileOpenEventFilter::Start::AfterStartUp);
    handedOver.add(OpenDocument::filesFromArguments(arguments));
    qtApp.installEventFilter(&handedOver);
    answerLaterStarts(instance, application, handedOver);
    // A change of the system's appearance redraws the theme's background.
    AppearanceFilter appearanceFilter([&application] { application.Event_AppearanceChanged(); });
    qtApp.installEventFilter(&appearanceFilter);
    // The desktop session's end asks as Quit does; the program registers
    // with the session manager here, as Qt's client did while the
    // application object was made.
    SessionEndWatch sessionEnd(application, session);

    // Start-up runs inside the event loop, like every other handler.
    QTimer::singleShot(0, &application, [&] { startUpAndOpen(application, handedOver); });
    const int loopCode = QApplication::exec();
    const int exitCode = application.quitting() ? application.exitCode() : loopCode;
    removeSeams();
    return exitCode;
}

} // namespace

int run(int argc, char** argv)
{
    setNames();
    const QStringList arguments = argumentsOf(argc, argv);
    // Started again by the session manager, the program registers under the
    // id it had; a start by hand registers anew.
    SessionClient session;
    bool idRefused = false;
    session.previousId = QByteArray::fromStdString(launch::sessionClientId(argc, argv, &idRefused));
    if (idRefused)
        platform::log(QStringLiteral("The command line's session client id is not one a session manager gives; the "
                                     "program registers with the session manager anew"));
    const bool diagnostics = Application::isDiagnosticsCommandLine(arguments);
    std::vector<std::string> files;
    for (const QString& file : OpenDocument::filesFromArguments(diagnostics ? QStringList() : arguments))
        files.push_back(QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
    // Where the windows are to show, known before Qt is asked; an X display
    // is asked once the start has something to show.
    launch::Display display = launch::namedDisplay(argc, argv);
    bool asked = false;
    const auto displayFound = [&] {
        if (!std::exchange(asked, true))
            launch::askDisplay(display, &platformPluginInstalled);
        return display.state == launch::Display::Found;
    };
    // Made only when the program runs or has something to show: a later
    // start that hands its files over ends without one.
    std::unique_ptr<GuardedApplication> qtApp;
    const auto makeApplication = [&]() -> GuardedApplication& {
        if (!qtApp) {
            // The session manager is the program's own client's, not Qt's.
            const session::ManagerAddressHidden fromQt;
            // Should Qt fail on a display the check found, it may lack a
            // plugin the check did not look for.
            qtApp = applicationOrEnd(argc, argv, [&] {
                launch::askPlugins(display, &platformPluginInstalled);
                return launch::noDisplayNotice(display, files);
            });
            // Qt has its own connection to the display now: the check's may go.
            display.connection.reset();
            // The program quits through its application object, never by a window closing.
            QApplication::setQuitOnLastWindowClosed(false);
        }
        return *qtApp;
    };
    const auto windows = [&]() -> QApplication* {
        return launch::windowsCanBeShown() && displayFound() ? &makeApplication() : nullptr;
    };
    // One program per home: a later start hands its files to the running
    // one and ends before it reads or writes anything. The diagnostics run
    // beside the program and write no settings file. Nothing is written
    // before the application object exists, so that a start that cannot
    // make one leaves nothing behind: the home is taken once it does.
    ProgramInstance instance(qvGlobalFunctions::GetAppDataFolderPath());
    if (!diagnostics) {
        if (const std::optional<int> handedOver = takeHomeOrHandOver(instance, arguments, windows, false))
            return *handedOver;
    }
    if (!displayFound()) {
        std::fprintf(stderr, "%s\n", launch::noDisplayNotice(display, files).c_str());
        return NoDisplayExitCode;
    }
    GuardedApplication& application = makeApplication();
    if (!diagnostics) {
        // Another start may have taken the home meanwhile: the files go to it.
        qvGlobalFunctions::GetAppDataFolder();
        if (const std::optional<int> handedOver = takeHomeOrHandOver(instance, arguments, windows, true))
            return *handedOver;
    }
    setVersionData(application);
    return runProgram(application, instance, arguments, session);
}

} // namespace ProgramEntry
