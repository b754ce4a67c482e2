#include "ui/common/utility/CommandWindow.h"

#include <QApplication>
#include <QEvent>
#include <QThread>

#include <vector>

namespace utility {

namespace {

// The command's window of each event-loop level now running, the outermost
// first. A loop runs one event at a time: the window recorded for its level
// is the one of the event it is handling now, or of the last one that started
// a command, until another does.
std::vector<QPointer<QWidget>>& windows()
{
    static std::vector<QPointer<QWidget>> byLevel;
    return byLevel;
}

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

QPointer<QWidget>& slotOfLevel(int level)
{
    std::vector<QPointer<QWidget>>& all = windows();
    if (int(all.size()) <= level)
        all.resize(level + 1);
    return all[level];
}

// A command of this level starts in that window: the loops above it have ended.
void record(QWidget* window)
{
    const int level = loopLevel();
    std::vector<QPointer<QWidget>>& all = windows();
    all.resize(level + 1);
    all[level] = window;
}

// A pop-up (a menu, a list dropped from a field, a completion list) is part of
// the window it drops from; one that belongs to no window drops over the
// active one.
QWidget* standingWindow(QWidget* window)
{
    for (int depth = 0; window && window->windowType() == Qt::Popup && depth < 32; ++depth) {
        QWidget* from = window->parentWidget();
        window = from ? from->window() : QApplication::activeWindow();
    }
    return window;
}

// The window an object belongs to: the nearest widget holding it.
QWidget* windowOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (o->isWidgetType())
            return standingWindow(static_cast<QWidget*>(o)->window());
    }
    return nullptr;
}

class CommandTracker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Drop:
            // Seen at the control: the platform's window object hands them on to it.
            if (receiver->isWidgetType())
                record(windowOf(receiver));
            break;
        case QEvent::Close:
            // The window manager's close request; a close the program makes is part of its command.
            if (event->spontaneous() && receiver->isWidgetType())
                record(windowOf(receiver));
            break;
        case QEvent::Shortcut: {
            // A key goes to the active window, whatever object holds the shortcut.
            QWidget* active = QApplication::activeWindow();
            record(active ? standingWindow(active) : windowOf(receiver));
            break;
        }
        case QEvent::Timer:
        case QEvent::MetaCall:
        case QEvent::SockAct:
        case QEvent::SockClose:
            // A step the event loop runs for an object: its window's, or no window's.
            record(windowOf(receiver));
            break;
        default:
            break;
        }
        return false;
    }
};

bool canOwn(const QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized();
}

// The window a box stands on without a command's window: the active one; when
// none is active, a window kept on top of the others, so that the box is not
// hidden beneath it while it blocks it.
QWidget* frontWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* onTop = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (canOwn(w) && (w->windowFlags() & Qt::WindowStaysOnTopHint))
            onTop = w;
    }
    return onTop;
}

} // namespace

void trackCommandWindows()
{
    static QPointer<CommandTracker> installed;
    if (installed || !qApp)
        return;
    installed = new CommandTracker(qApp);
    qApp->installEventFilter(installed);
}

QWidget* ownerWindow()
{
    trackCommandWindows();
    const int level = loopLevel();
    const std::vector<QPointer<QWidget>>& all = windows();
    return ownerWindow(level < int(all.size()) ? all[level].data() : nullptr);
}

QWidget* ownerWindow(QWidget* commandWindow)
{
    // A window the command hid or closed hands its boxes to the window it was opened on.
    QWidget* w = commandWindow;
    for (int depth = 0; w && depth < 32; ++depth) {
        if (canOwn(w))
            return w;
        w = w->parentWidget() ? standingWindow(w->parentWidget()->window()) : nullptr;
    }
    return frontWindow();
}

CommandWindowScope::CommandWindowScope(QWidget* window)
    : m_level(loopLevel())
{
    trackCommandWindows();
    QPointer<QWidget>& slot = slotOfLevel(m_level);
    m_before = slot;
    slot = window;
}

CommandWindowScope::~CommandWindowScope()
{
    slotOfLevel(m_level) = m_before;
}

} // namespace utility
