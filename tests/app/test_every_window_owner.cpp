// Every window the program opens from the main window (the window factories'
// windows, every dialog, box, tool, report window and prompt), checked for
// the window it stands on and for the desktop-wide "always on top" state: the
// main window stands on none; every other stands on the main window its
// command ran in, as a window of a kind the window manager keeps with it
// (X writes WM_TRANSIENT_FOR for dialogs and tool windows only), and none is
// kept on top of the whole desktop, over other programs' windows.

#include "every_window_fixture.h"

#include "ui/common/utility/CommandWindow.h"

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

} // namespace
