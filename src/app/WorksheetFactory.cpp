#include "app/WorksheetFactory.h"

#include "app/Application.h"
#include "app/WindowRegistrations.h"
#include "ui/common/menu/MenuTable.h"
#include "ui/worksheet/WorksheetFonts.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>

namespace WorksheetFactory {

namespace {

// The main window's close runs its close check, which may refuse it (a save
// the user asked for did not complete); otherwise the check has recorded the
// window state and hidden the window, and the quit is handed to the
// application. Escape goes to the window's key handler (leaving full screen)
// and never dismisses the window.
class MainWindowCloseFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = dynamic_cast<frmWorksheet2011*>(watched);
        if (!window)
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            window->Event_KeyDown(QString(QChar(27)));
            return true;
        }
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        Application* application = Application::current();
        const bool quitting = application && application->quitting();
        // The close ends the program: from its save question on, the program
        // is on its way out, and stays so while the quit it starts is due.
        if (application)
            application->setMainWindowClosing(true);
        const auto closed = qScopeGuard([application] {
            if (application)
                application->setMainWindowClosing(false);
        });
        if (window->Event_CancelClose(quitting, application && application->endingWithSession()))
            return true;
        if (application && !quitting && application->quitTimer())
            application->quitTimer()->start();
        return true;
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
