// The program's real file dialogs in the real windows: a box that follows a
// file dialog stands on the window whose command showed it, above the Print
// Preview where that covers it, and a name typed in a dialog is the file or
// folder it names.

#include "print_reports_fixture.h"

#include "app/AppCommands.h"
#include "app/PrintCommands.h"
#include "reports/tbReports.h"
#include "support/FileDialogUser.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/msgbox/UiPresenter.h"
#include "ui/common/utility/CommandWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QToolBar>
#include <QWindow>

#include <utility>

using namespace print_testing;

namespace {

// The program's own file dialogs and, where asked for, its alerts; every
// other prompt is scripted.
class RealFileDialogs : public testing_support::ScriptedPresenter
{
public:
    QString chooseOpenFile(const QString& title, const QString& startIn, const QString& filter) override
    {
        return m_real.chooseOpenFile(title, startIn, filter);
    }
    QString chooseSaveFile(const QString& title, const QString& suggested, const QString& filter) override
    {
        return m_real.chooseSaveFile(title, suggested, filter);
    }
    void alert(const QString& text, const QString& title = QString()) override
    {
        if (realAlerts)
            m_real.alert(text, title);
        else
            ScriptedPresenter::alert(text, title);
    }

    bool realAlerts = false;

private:
    UiPresenter m_real;
};

class FileDialogsTest : public PrintReportsTest
{
protected:
    void SetUp() override
    {
        PrintReportsTest::SetUp();
        AppCommands::Windows windows;
        windows.printIncomeGraph = &PrintCommands::printIncomeGraphReport;
        commands = std::make_unique<AppCommands>(windows);
        commands->_ApplicationAddMenuHandlers(router);
        platform::setPresenter(dialogs);
    }
    void TearDown() override
    {
        platform::setPresenter(harness->seams.presenter);
        commands.reset();
        PrintReportsTest::TearDown();
    }

    QString newFolder(const QString& name) const
    {
        const QString folder = QDir(harness->seams.folders->documents()).absoluteFilePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    // The Print Preview of the income graph, with its document, opened from
    // the main window's menu.
    winReport* reportWindow()
    {
        const utility::CommandWindowScope menu(mainWindow());
        EXPECT_TRUE(router.dispatch(QStringLiteral("mnuPrintIncomeGraph"), {}));
        const std::vector<winReport*> windows = reportWindows();
        if (windows.empty())
            return nullptr;
        EXPECT_TRUE(waitForDocument(*windows.back()));
        return windows.back();
    }
    // Clicks the Print Preview's "Save As PDF".
    static void clickSaveAsPdf(winReport& report)
    {
        for (QAction* action : report.tbReports1()->actions()) {
            if (action->objectName() == QLatin1String("tbiPDF"))
                QTest::mouseClick(report.tbReports1()->widgetForAction(action), Qt::LeftButton);
        }
    }

    std::shared_ptr<RealFileDialogs> dialogs = std::make_shared<RealFileDialogs>();
    menu::MenuRouter router;
    std::unique_ptr<AppCommands> commands;
};

// Save As PDF in the Print Preview, a name one byte too long once ".pdf" is
// added: the box saying so stands on the Print Preview, though the window
// manager gave the focus to the main window as the file dialog closed.
TEST_F(FileDialogsTest, ARefusedPdfSaveIsToldInFrontOfThePrintPreview)
{
    dialogs->realAlerts = true;
    winReport* report = reportWindow();
    ASSERT_NE(report, nullptr);
    mainWindow()->show();
    QApplication::setActiveWindow(report);
    const QString folder = newFolder(QStringLiteral("reports"));
    QPointer<QWidget> owner;
    QWindow* standsOn = nullptr;
    testing_support::FileDialogUser user(folder, QString(252, QLatin1Char('r')));
    user.afterReturn = [this] { QApplication::setActiveWindow(mainWindow()); };
    user.onBox = [&](QMessageBox& box) {
        owner = box.parentWidget();
        standsOn = box.windowHandle()->transientParent();
    };

    clickSaveAsPdf(*report);

    ASSERT_EQ(user.seen.size(), 2) << user.seen.join(" | ").toStdString();
    EXPECT_EQ(user.seen[0], QStringLiteral("QFileDialog"));
    EXPECT_TRUE(user.seen[1].startsWith(winReport::PdfFailedText)) << user.seen[1].toStdString();
    EXPECT_EQ(owner, report);
    EXPECT_EQ(standsOn, report->windowHandle());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// File > Open takes a name with double quotes as typed, bare or as a whole
// path, and opens that file; a quoted name that names nothing is told in the
// dialog's own words, and the dialog stays.
TEST_F(FileDialogsTest, ANameTypedInTheOpenDialogIsTheFileItNames)
{
    const QString folder = newFolder(QStringLiteral("clients"));
    const QString jones = QDir(folder).absoluteFilePath(QStringLiteral("Jones \"Bud\".kx8"));
    testing_support::writeClientFile(jones, plan());
    const struct
    {
        QString typed;
        QString opened;
        QStringList seen;
    } cases[] = {
        { QStringLiteral("Jones \"Bud\".kx8"), jones, { "QFileDialog" } },
        { jones, jones, { "QFileDialog" } },
        { QStringLiteral("Nobody \"X\".kx8"),
            clientFile,
            { "QFileDialog",
                QStringLiteral("Nobody \"X\".kx8\nFile not found.\nPlease verify the correct file name was given.") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(harness->application->OpenDocument(clientFile));
        testing_support::FileDialogUser user(folder, c.typed);

        mainWindow()->dispatchMenuCommand("FileOpen");

        EXPECT_EQ(user.seen, c.seen) << user.seen.join(" | ").toStdString();
        EXPECT_EQ(qv::ClientFile.toStdString(), c.opened.toStdString());
    }
}

// A name ending in "/" names a folder, with a quote as without: Save As PDF
// of a folder that is not there writes nothing and says the same of both.
TEST_F(FileDialogsTest, ATypedNameEndingInASlashIsAFolderWithAQuoteAsWithout)
{
    winReport* report = reportWindow();
    ASSERT_NE(report, nullptr);
    const QString folder = newFolder(QStringLiteral("pdfs"));
    QStringList told;
    for (const QString& typed : { QStringLiteral("newdir/"), QStringLiteral("new\"dir/") }) {
        SCOPED_TRACE(typed.toStdString());
        dialogs->shown.clear();
        testing_support::FileDialogUser user(folder, typed);
        report->Handle_PDF();
        EXPECT_EQ(user.seen, QStringList({ "QFileDialog" })) << user.seen.join(" | ").toStdString();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].kind.toStdString(), "alert");
        told << dialogs->shown[0].text;
        EXPECT_TRUE(QDir(folder).isEmpty())
            << QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(", ").toStdString();
    }
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].contains(QDir(folder).absoluteFilePath(QStringLiteral("newdir")))) << told[0].toStdString();
    EXPECT_EQ(told[1].toStdString(),
        QString(told[0]).replace(QStringLiteral("newdir"), QStringLiteral("new\"dir")).toStdString());
}

// Whether the window manager is told to keep the window on top.
bool toldOnTop(const QWidget* window)
{
    return window && window->windowHandle() && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

QWindow* ownerOf(const QWidget* window)
{
    return window && window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
}

// How a window the user must answer showed: its class, whether it was kept on
// top (as the widget or as the window the window manager is told of), the
// window it stood on, and whether the Print Preview was kept on top meanwhile
// and what it stood on.
struct Shown
{
    QString kind;
    bool onTop = false;
    QWindow* standsOn = nullptr;
    bool previewOnTop = false;
    QWindow* previewStandsOn = nullptr;
};

Shown shownAs(QWidget& window, const QWidget* preview)
{
    return { QString::fromLatin1(window.metaObject()->className()),
        window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) || toldOnTop(&window),
        ownerOf(&window),
        (preview && preview->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) || toldOnTop(preview),
        ownerOf(preview) };
}

// The Print Preview open over the main window, and the main window's menu
// commands answered as the program answers them, Print Current Window with
// the platform's dialogs.
class PreviewOverMainWindowTest : public FileDialogsTest
{
protected:
    void SetUp() override
    {
        FileDialogsTest::SetUp();
        dialogs->realAlerts = true;
        AppCommands::Windows windows;
        windows.standardGrid = &AppCommands::mainWindowStandardGrid;
        windows.printCurrentWindow = &PrintCommands::printCurrentWindowCommand;
        mainCommands = std::make_unique<AppCommands>(windows);
        mainCommands->_ApplicationAddMenuHandlers(menu::applicationMenuRouter());
        report = reportWindow();
        ASSERT_NE(report, nullptr);
        // The preview floats over the main window it came from, kept on top of no other.
        ASSERT_FALSE(report->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        ASSERT_EQ(ownerOf(report), mainWindow()->windowHandle());
    }
    void TearDown() override
    {
        menu::applicationMenuRouter().clearApplication();
        mainCommands.reset();
        FileDialogsTest::TearDown();
    }
    // The keys typed in the main window, brought to the front as the user
    // does (the taskbar, Alt+Tab) while the Print Preview is open.
    void typeInMainWindow(QKeyCombination keys)
    {
        mainWindow()->show();
        QApplication::setActiveWindow(mainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow()));
        QWidget* at = mainWindow()->focusWidget() ? mainWindow()->focusWidget() : mainWindow();
        QTest::keyClick(at, keys.key(), keys.keyboardModifiers());
    }
    // The window manager raises the main window's boxes with it, above the
    // Print Preview that stands on it: they stand on the main window, and no
    // window is kept on top of the desktop, neither they nor the preview,
    // which keeps standing on the main window.
    void expectOnMainWindowAbovePreview(const std::vector<Shown>& shown, const QStringList& kinds)
    {
        QStringList seen;
        for (const Shown& window : shown) {
            seen << window.kind;
            EXPECT_FALSE(window.onTop) << window.kind.toStdString() << " is kept on top of other programs";
            EXPECT_FALSE(window.previewOnTop) << "the Print Preview was kept on top with " << window.kind.toStdString();
            EXPECT_EQ(window.standsOn, mainWindow()->windowHandle()) << window.kind.toStdString();
            EXPECT_EQ(window.previewStandsOn, mainWindow()->windowHandle()) << window.kind.toStdString();
        }
        EXPECT_EQ(seen, kinds);
        EXPECT_FALSE(toldOnTop(report)) << "the Print Preview is kept on top of other programs";
        EXPECT_EQ(ownerOf(report), mainWindow()->windowHandle());
    }

    std::unique_ptr<AppCommands> mainCommands;
    winReport* report = nullptr;
};

// Ctrl+E typed in the main window while the Print Preview, which floats over
// it, covers it: the Export Spreadsheet dialog and, for a name the disk
// refuses, the box saying so, both stand on the main window, which the
// window manager raises them with, above the preview, where they can be
// answered.
TEST_F(PreviewOverMainWindowTest, TheMainWindowsDialogAndBoxOpenAboveThePrintPreview)
{
    const QString folder = newFolder(QStringLiteral("exports"));
    std::vector<Shown> shown;
    testing_support::FileDialogUser user(folder, QString(252, QLatin1Char('r')));
    user.onChooser = [&](QFileDialog& chooser) { shown.push_back(shownAs(chooser, report)); };
    user.onBox = [&](QMessageBox& box) { shown.push_back(shownAs(box, report)); };

    typeInMainWindow(Qt::ControlModifier | Qt::Key_E);

    ASSERT_EQ(user.seen.size(), 2) << user.seen.join(" | ").toStdString();
    EXPECT_TRUE(user.seen[1].startsWith(QStringLiteral("Error creating file."))) << user.seen[1].toStdString();
    expectOnMainWindowAbovePreview(shown, { "QFileDialog", "QMessageBox" });
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Print Current Window (Ctrl+T) in the main window: Page Setup and then the
// print dialog stand on the window printed, not on no window, with the Print
// Preview open or not.
TEST_F(PreviewOverMainWindowTest, PrintCurrentWindowsDialogsStandOnTheWindowPrinted)
{
    for (const bool previewOpen : { true, false }) {
        SCOPED_TRACE(previewOpen ? "Print Preview open" : "Print Preview closed");
        report->setVisible(previewOpen);
        std::vector<Shown> shown;
        testing_support::ModalUser<QWidget> user([&](QWidget& window) {
            shown.push_back(shownAs(window, report));
            // Page Setup is confirmed; the print dialog is cancelled.
            if (auto* setup = qobject_cast<QPageSetupDialog*>(&window))
                setup->accept();
            else
                window.close();
        });

        typeInMainWindow(Qt::ControlModifier | Qt::Key_T);

        if (previewOpen) {
            expectOnMainWindowAbovePreview(shown, { "QPageSetupDialog", "QPrintDialog" });
            continue;
        }
        QStringList seen;
        for (const Shown& window : shown) {
            seen << window.kind;
            EXPECT_FALSE(window.onTop) << window.kind.toStdString();
            EXPECT_EQ(window.standsOn, mainWindow()->windowHandle()) << window.kind.toStdString();
        }
        EXPECT_EQ(seen, QStringList({ "QPageSetupDialog", "QPrintDialog" }));
    }
}

// Print Preview > Print to a file: the print dialog's "..." chooser takes a
// name as typed, as the program's other file dialogs do. `P "Bud".pdf` is
// the output file of that name, which the print writes; a name ending in
// "/" is a folder's, with a quote as without.
TEST_F(FileDialogsTest, PrintToFilesChooserTakesANameAsTyped)
{
    winReport* report = reportWindow();
    ASSERT_NE(report, nullptr);
    const QString folder = newFolder(QStringLiteral("prints"));
    const struct
    {
        QString typed;
        QString output;
        bool print;
    } cases[] = {
        { QStringLiteral("P \"Bud\".pdf"), QDir(folder).absoluteFilePath(QStringLiteral("P \"Bud\".pdf")), true },
        { QStringLiteral("newdir/"), QString(), false },
        { QStringLiteral("new\"dir/"), QString(), false },
    };
    QStringList outputs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString output;
        bool printDialogAnswered = false;
        testing_support::FileDialogUser user(folder, c.typed);
        user.onOther = [&](QWidget& window) {
            if (auto* setup = qobject_cast<QPageSetupDialog*>(&window)) {
                setup->accept();
                return;
            }
            auto* print = qobject_cast<QPrintDialog*>(&window);
            ASSERT_NE(print, nullptr) << window.metaObject()->className();
            // Back in front once the chooser has closed: already being answered.
            if (std::exchange(printDialogAnswered, true))
                return;
            QTimer::singleShot(0, print, [&, print] {
                auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
                auto* browse = print->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
                auto* file = print->findChild<QLineEdit*>(QStringLiteral("filename"));
                if (!printers || !browse || !file) {
                    ADD_FAILURE() << "the print dialog has no output file chooser";
                    print->reject();
                    return;
                }
                // "Print to File (PDF)", the list's last entry, then "...".
                printers->setCurrentIndex(printers->count() - 1);
                QTest::mouseClick(browse, Qt::LeftButton);
                output = file->text();
                if (c.print)
                    print->accept();
                else
                    print->reject();
            });
        };

        report->Handle_Print();

        QStringList seen = user.seen;
        seen.removeDuplicates();
        EXPECT_EQ(seen, QStringList({ "QPageSetupDialog", "QPrintDialog", "QFileDialog" }))
            << user.seen.join(" | ").toStdString();
        outputs << output;
        if (!c.print)
            continue;
        EXPECT_EQ(output.toStdString(), c.output.toStdString());
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->shown.front().text.toStdString();
        EXPECT_FALSE(testing_support::pdfPageSizes(c.output).empty())
            << "nothing printed to " << c.output.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({ QStringLiteral("P \"Bud\".pdf") }));
    }
    ASSERT_EQ(outputs.size(), 3);
    EXPECT_TRUE(outputs[1].startsWith(QDir(folder).absoluteFilePath(QStringLiteral("newdir"))))
        << outputs[1].toStdString();
    EXPECT_TRUE(outputs[1].endsWith(QLatin1Char('/'))) << outputs[1].toStdString();
    EXPECT_EQ(outputs[2].toStdString(),
        QString(outputs[1]).replace(QStringLiteral("newdir"), QStringLiteral("new\"dir")).toStdString());
}

} // namespace
