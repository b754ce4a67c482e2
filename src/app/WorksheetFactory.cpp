#include "app/WorksheetFactory.h"

#include "app/Application.h"
#include "app/WindowRegistrations.h"
#include "data/settings/App.h"
#include "ui/common/menu/MenuTable.h"
#include "ui/worksheet/WorksheetFonts.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

namespace WorksheetFactory {

namespace {

// The main window never closes by itself: a close records the window state,
// hides the window and hands the quit to the application. Escape, which
// would dismiss a dialog-based window, does nothing.
class MainWindowCloseFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window)
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        if (event->type() != QEvent::Close)
            return false;
        recordWindowState(*window);
        window->hide();
        event->ignore();
        Application* application = Application::current();
        if (application && !application->quitting() && application->quitTimer())
            application->quitTimer()->start();
        return true;
    }

private:
    static void recordWindowState(const QWidget& window)
    {
        const QString state = window.isMaximized() || window.isFullScreen() ? QStringLiteral("MAX")
                                                                            : QStringLiteral("MIN");
        app().iniWindowState = state;
        if (app().PlanIni)
            app().PlanIni->Section(QStringLiteral("401zUvuv"))->Attribute(QStringLiteral("WindowState"))->Value = state;
    }
};

} // namespace

QWidget* createMainWindow()
{
    worksheet::installFontSubstitutions();
    WindowRegistrations::registerWindows();
    // The shared main bar, installed by the application before start-up runs.
    frmWorksheet2011::setMenuBarSource([] { return menu::menuBarNamed(QStringLiteral("frmWorkSheet2011MenuBar")); });
    // The window lives for the rest of the run; the application keeps it.
    frmWorksheet2011* window = frmWorksheet2011::create().release();
    qvGlobalFunctions::theWorksheet2011 = window;
    window->installEventFilter(new MainWindowCloseFilter(window));
    window->show();
    return window;
}

} // namespace WorksheetFactory
