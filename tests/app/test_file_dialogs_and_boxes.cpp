// The program's real file dialogs in the real windows: a box that follows a
// file dialog stands on the window whose command showed it.

#include "print_reports_fixture.h"

#include "app/AppCommands.h"
#include "app/PrintCommands.h"
#include "reports/tbReports.h"
#include "support/ModalUser.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/msgbox/UiPresenter.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QToolBar>
#include <QWindow>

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

// Types a name into a file dialog as the user does, in the folder given, and
// presses Return.
void typeName(QFileDialog& chooser, const QString& folder, const QString& name)
{
    auto* edit = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    chooser.setDirectory(folder);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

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
    // The Print Preview of the income graph, with its document.
    winReport* reportWindow()
    {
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
    QString told;
    testing_support::ModalUser<QWidget> user([&](QWidget& window) {
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            told = box->text();
            owner = box->parentWidget();
            standsOn = box->windowHandle()->transientParent();
            box->accept();
            return;
        }
        auto* chooser = qobject_cast<QFileDialog*>(&window);
        ASSERT_NE(chooser, nullptr);
        typeName(*chooser, folder, QString(252, QLatin1Char('r')));
        QApplication::setActiveWindow(mainWindow());
    });

    clickSaveAsPdf(*report);

    ASSERT_EQ(user.seen, QStringList({ "QFileDialog", "QMessageBox" })) << user.seen.join(", ").toStdString();
    EXPECT_TRUE(told.startsWith(winReport::PdfFailedText)) << told.toStdString();
    EXPECT_EQ(owner, report);
    EXPECT_EQ(standsOn, report->windowHandle());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

} // namespace
