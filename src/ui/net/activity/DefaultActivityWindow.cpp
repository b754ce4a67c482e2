/*
 * Supplies a ready-made window with an activity list for callers that have none of their own.
 * Asking for the default view checks the thread, then builds and shows the window if there is
 * none, and returns its list. The window is deleted when it closes and the guarded pointer turns
 * null, so the next request builds a new one. A reference to the list must therefore not be kept
 * past a close.
 */
#include "ui/net/activity/DefaultActivityWindow.h"

#include "platform/Exceptions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>

namespace {

QPointer<ActivityViewer_DefaultActivityWindow>& theWindow()
{
    static QPointer<ActivityViewer_DefaultActivityWindow> window;
    return window;
}

} // namespace

ActivityViewer_DefaultActivityWindow::ActivityViewer_DefaultActivityWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("ActivityViewer_DefaultActivityWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An open activity window does not keep the application running once its other windows are
    // closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Activity"));
    setMinimumSize(300, 66);
    setMaximumSize(32000, 32000);
    resize(439, 158);

    m_list = new ActivityViewer_ActivityList(this);
    m_list->setObjectName(QStringLiteral("ActivityList1"));
    m_list->setGeometry(0, 0, 439, 158);
    m_list->ActivityLimit = 0;
    m_list->AutoClearList = true;
    m_list->CloseAfterAutoCleared = true;
    m_list->CloseTimeout = 1;
    m_list->setBGColor(QColor(0xFF, 0xFF, 0xFF));
    m_list->setItemBGColor1(QColor(0xFB, 0xFC, 0xFD));
    m_list->setItemBGColor2(QColor(0xEE, 0xEE, 0xEE));
    m_list->setTextColor(QColor(0, 0, 0));
    m_list->setTextFont(QStringLiteral("System"));
    m_list->setMiniProgressBar(false);
    m_list->setProgressLabelAlign(0);
    // A transfer added while the window is hidden brings it back, so that no
    // transfer runs where nobody can see or cancel it.
    m_list->onItemAdded = [this](ActivityViewer_ActivityList&) {
        // A minimised window does not count as hidden, so it stays minimised.
        if (isHidden())
            show();
    };

    // Centres the window in the area left free by taskbars. For an area of 1920 by 1040 at the
    // origin, (959, 519) minus (219, 78) puts the corner at (740, 441).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ActivityViewer_DefaultActivityWindow& ActivityViewer_DefaultActivityWindow::instance()
{
    QPointer<ActivityViewer_DefaultActivityWindow>& window = theWindow();
    // Only a new window is shown here; an existing hidden one stays hidden until an item is added.
    if (!window) {
        window = new ActivityViewer_DefaultActivityWindow();
        window->show();
    }
    return *window;
}

bool ActivityViewer_DefaultActivityWindow::exists()
{
    // Looks without creating, and is true for a hidden window as well.
    return !theWindow().isNull();
}

void ActivityViewer_DefaultActivityWindow::closeEvent(QCloseEvent* event)
{
    // The list can veto the close; ignoring the event keeps the window and its list alive.
    if (m_list->ViewerCancelClose(this, false))
        event->ignore();
    else
        event->accept();
}

namespace ActivityViewer_DefaultViewGetter {

ActivityViewer_ActivityList& ActivityViewer_DefaultView()
{
    // Checked before instance() is called, because Qt widgets may be created only on this thread.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        throw RuntimeException(
            QStringLiteral("The default activity list is handed out on the user-interface thread only."));
    return *ActivityViewer_DefaultActivityWindow::instance().ActivityList1();
}

} // namespace ActivityViewer_DefaultViewGetter
