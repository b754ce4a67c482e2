// Every window the program opens from the main window (the window factories'
// windows, every dialog, box, tool, report window and prompt), checked for
// the window it stands on and for the desktop-wide "always on top" state: the
// main window stands on none; every other stands on the main window its
// command ran in, as a window of a kind the window manager keeps with it
// (X writes WM_TRANSIENT_FOR for dialogs and tool windows only), and none is
// kept on top of the whole desktop, over other programs' windows.

#include "every_window_fixture.h"

#include "app/PrintCommands.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/tools/frmToolGoalSavings.h"

#include <QScreen>
#include <QWindow>

namespace {

using every_window::EveryWindowTest;

QString kindOf(const QWidget& window)
{
    switch (window.windowType()) {
    case Qt::Window:
        return QStringLiteral("a plain window");
    case Qt::Dialog:
        return QStringLiteral("a dialog");
    case Qt::Tool:
        return QStringLiteral("a tool window");
    default:
        return QStringLiteral("a window of type %1").arg(int(window.windowType()));
    }
}

QString nameOf(const QWindow* window)
{
    return window ? QStringLiteral("\"%1\"").arg(window->title()) : QStringLiteral("no window");
}

TEST_F(EveryWindowTest, EveryWindowStandsOnTheMainWindowAndNoneIsKeptOnTopOfTheDesktop)
{
    frmWorksheet2011& main = *mainWindow();
    main.show();
    QApplication::setActiveWindow(&main);
    QStringList findings;
    QStringList visited;
    const utility::CommandWindowScope command(&main);
    visitEveryWindow([&](QWidget& window, const QString& name) {
        visited << name;
        const QWindow* handle = window.windowHandle();
        if (!handle) {
            findings << name + QStringLiteral(": no window");
            return;
        }
        if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)
            || handle->flags().testFlag(Qt::WindowStaysOnTopHint))
            findings << name + QStringLiteral(": kept on top of the desktop");
        const QWindow* standsOn = handle->transientParent();
        if (&window == &main) {
            if (window.windowType() != Qt::Window || standsOn)
                findings << name
                        + QStringLiteral(": %1 standing on %2, not a window of its own")
                              .arg(kindOf(window), nameOf(standsOn));
            return;
        }
        if (window.windowType() != Qt::Dialog && window.windowType() != Qt::Tool)
            findings << name
                    + QStringLiteral(": %1, which the window manager keeps with no window").arg(kindOf(window));
        if (standsOn != main.windowHandle())
            findings << name + QStringLiteral(": stands on %1, not on the main window").arg(nameOf(standsOn));
    });
    for (const char* name : { "frmWorksheet2011",
             "frmAsset2 (opened by the main window)",
             "frmPrefs",
             "frmPrint",
             "frmAbout",
             "winReport",
             "frmHTMLView",
             "customMsgBox 1" })
        EXPECT_TRUE(visited.contains(QLatin1String(name))) << name << " was not visited";
    EXPECT_TRUE(findings.empty()) << findings.size() << " windows:\n" << findings.join('\n').toStdString();
}

// A report window and a tool that opens as a sheet are placed over the
// window their command ran in, not over the window that is active by the
// time they open: on a loaded desktop the window manager may not yet have
// given the activation back, or have given it to the last window opened.
// Each the other way round too: the command in the other window while the
// main window is active.
TEST_F(EveryWindowTest, AReportAndASheetOpenOverTheWindowTheirCommandRanInWhicheverWindowIsActive)
{
    frmWorksheet2011& main = *mainWindow();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("Elsewhere"));
    elsewhere.resize(160, 120);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    // The two as far apart as the screen lets them be.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    main.move(room.topLeft());
    elsewhere.move(room.bottomRight() - QPoint(elsewhere.frameGeometry().width(), elsewhere.frameGeometry().height()));
    const auto where = [](const QWidget& w) {
        const QRect f = w.frameGeometry();
        return QStringLiteral("%1x%2 at %3,%4").arg(f.width()).arg(f.height()).arg(f.x()).arg(f.y()).toStdString();
    };
    // Nearer the one window than the other, centre to centre.
    const auto over = [](const QWidget& window, const QWidget& under, const QWidget& other) {
        const QPoint centre = window.frameGeometry().center();
        return (centre - under.frameGeometry().center()).manhattanLength()
            < (centre - other.frameGeometry().center()).manhattanLength();
    };
    for (const bool fromMain : { true, false }) {
        SCOPED_TRACE(fromMain ? "the command in the main window, another window active"
                              : "the command in another window, the main window active");
        QWidget& command = fromMain ? static_cast<QWidget&>(main) : elsewhere;
        QWidget& active = fromMain ? elsewhere : static_cast<QWidget&>(main);
        QApplication::setActiveWindow(&active);
        const utility::CommandWindowScope scope(&command);

        bool ran = false;
        utility::setModalRunner([&](QDialog& sheet) {
            ran = true;
            sheet.show();
            QApplication::processEvents();
            EXPECT_TRUE(over(sheet, command, active)) << "the sheet " << where(sheet) << ", the command's window "
                                                      << where(command) << ", the active one " << where(active);
            sheet.hide();
        });
        frmToolGoalSavings::showModalFromMenu();
        utility::setModalRunner(nullptr);
        EXPECT_TRUE(ran);

        QApplication::setActiveWindow(&active);
        ASSERT_TRUE(PrintCommands::printIncomeGraphReport());
        const std::vector<winReport*> reports = reportWindows();
        ASSERT_EQ(reports.size(), 1u);
        QApplication::processEvents();
        EXPECT_TRUE(over(*reports.front(), command, active))
            << "the report " << where(*reports.front()) << ", the command's window " << where(command)
            << ", the active one " << where(active);
        delete reports.front();
    }
}

} // namespace
