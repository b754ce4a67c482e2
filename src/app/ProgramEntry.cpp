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
#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "app/menus/frmWorkSheet2011MenuBar.h"
#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "diagnostics/DiagnosticsWindow.h"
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
#include <QDeadlineTimer>
#include <QFileOpenEvent>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QThread>
#include <QTimer>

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

void setVersionData(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("Ambervale"));
    QApplication::setOrganizationName(QStringLiteral("Quorvex Technologies"));
    QApplication::setApplicationVersion(QStringLiteral("26.1.0"));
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
    windows.printCurrentWindow = [] {
        QPrinter printer(QPrinter::HighResolution);
        return PrintCommands::printCurrentWindow(*platformPrintDialogs(), printer);
    };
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

} // namespace

std::optional<int> takeHomeOrHandOver(ProgramInstance& instance, const QStringList& arguments)
{
    // A program that is just starting may not listen yet; one that is ending
    // closes without an answer and then leaves the home to this one. The
    // request goes out once: a busy program that has it opens the files when
    // it gets to them.
    const QDeadlineTimer deadline(HandOverWaitMs);
    while (!instance.claim()) {
        const ProgramInstance::HandOver answer = instance.handOver(
            OpenDocument::filesFromArguments(arguments), static_cast<int>(deadline.remainingTime()));
        if (answer == ProgramInstance::HandOver::Taken)
            return 0;
        if (answer == ProgramInstance::HandOver::Silent || deadline.hasExpired()) {
            QMessageBox::warning(nullptr,
                QStringLiteral("Ambervale"),
                QStringLiteral("Ambervale is already running for this user, but it does not answer. "
                               "Try again once it has finished what it is doing."));
            return 1;
        }
        QThread::msleep(200);
    }
    return std::nullopt;
}

void answerLaterStarts(ProgramInstance& instance, Application& application)
{
    instance.onRequest = [&application](const QStringList& files) {
        comeToFront(application);
        // Opened as the documents the system hands over are.
        for (const QString& file : files)
            QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(file));
    };
}

void startUpAndOpen(Application& application, const std::function<QStringList()>& takeHandedOver)
{
    application.Event_Open();
    // What a run killed while downloading an update left behind goes now.
    if (!application.quitting())
        dlgUpdateAvailable::removeLeftoverDownloads();
    for (const QString& file : takeHandedOver())
        if (!application.quitting())
            application.OpenDocument(file);
}

int run(int argc, char** argv)
{
    GuardedApplication qtApp(argc, argv);
    setVersionData(qtApp);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // One program per home: a later start hands its files to the running
    // one and ends before it reads or writes anything. The diagnostics run
    // beside the program and write no settings file.
    ProgramInstance instance(qvGlobalFunctions::GetAppDataFolder());
    if (!Application::isDiagnosticsCommandLine(arguments))
        if (const std::optional<int> handedOver = takeHomeOrHandOver(instance, arguments))
            return *handedOver;
    // The program quits through its application object, never by a window closing.
    QApplication::setQuitOnLastWindowClosed(false);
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
    answerLaterStarts(instance, application);
    ServiceWindows::followReplies();
    installMenuRefresh(application);
    AppCommands commands(commandWindows(application));
    commands._ApplicationAddMenuHandlers(menu::applicationMenuRouter());
    // Client files named on the command line, or handed over by the system
    // before start-up has run, wait for it; later ones open at once.
    QStringList waitingFiles = OpenDocument::filesFromArguments(collaborators.arguments);
    bool started = false;
    OpenDocument::FileOpenEventFilter fileOpenFilter([&](const QString& file) {
        if (started)
            application.OpenDocument(file);
        else
            waitingFiles << file;
    });
    qtApp.installEventFilter(&fileOpenFilter);
    // A change of the system's appearance redraws the theme's background.
    AppearanceFilter appearanceFilter([&application] { application.Event_AppearanceChanged(); });
    qtApp.installEventFilter(&appearanceFilter);

    // Start-up runs inside the event loop, like every other handler.
    QTimer::singleShot(0, &application, [&] {
        startUpAndOpen(application, [&] {
            started = true;
            return std::exchange(waitingFiles, {});
        });
    });
    const int loopCode = QApplication::exec();
    const int exitCode = application.quitting() ? application.exitCode() : loopCode;
    removeSeams();
    return exitCode;
}

} // namespace ProgramEntry
