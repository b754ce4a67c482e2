#include "ui/common/utility/CommandWindow.h"

#include "ui/common/utility/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QWindow>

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

// A window shown, minimized or not: a box of a minimized window stands on it
// too, so that the window manager brings it back with the box in front of
// it and of the windows that stand on it.
bool canOwn(const QWidget* window)
{
    return window && window->isVisible();
}

// A window of its own that the user works in or answers: not a menu, a
// list dropped from a field, a tip or a splash picture.
bool isWindowProper(const QWidget& window)
{
    if (!window.isWindow())
        return false;
    const Qt::WindowType type = window.windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

// A dialog or tool window stands on another window; a window of the plain
// kind (the main window) stands on none. Window managers keep only these
// kinds with the window they stand on (X writes their WM_TRANSIENT_FOR).
bool standsOnAnother(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return isWindowProper(window) && (type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool);
}

QWidget* widgetOf(const QWindow* handle)
{
    if (!handle)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == handle)
            return w;
    }
    return nullptr;
}

// The window a window was opened on: its parent's, or the window it stands on.
QWidget* openedOn(const QWidget& window)
{
    if (QWidget* parent = window.parentWidget())
        return standingWindow(parent->window());
    const QWindow* handle = window.windowHandle();
    return handle ? widgetOf(handle->transientParent()) : nullptr;
}

// Whether `window` stands on `under`, directly or through the windows it stands on.
bool standsOn(const QWidget& window, const QWidget& under)
{
    const QWidget* w = &window;
    for (int depth = 0; w && depth < 32; ++depth) {
        if (w == &under)
            return true;
        w = openedOn(*w);
    }
    return false;
}

// The window a box stands on without a command's window: the active one;
// when none is active (the program is behind another program's windows), the
// program's main window, the one window that stands on none. Never `except`
// (a window being shown) or a window that stands on it.
QWidget* frontWindow(const QWidget* except = nullptr)
{
    const auto fits = [except](QWidget* w) { return canOwn(w) && (!except || !standsOn(*w, *except)); };
    if (QWidget* active = QApplication::activeWindow(); active && fits(standingWindow(active)))
        return standingWindow(active);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (fits(w) && isWindowProper(*w) && !standsOnAnother(*w) && !openedOn(*w))
            return w;
    }
    return nullptr;
}

// Marks a window whose owner this rule gave, and gives again at each showing.
const char* const OwnerGiven = "ambOwnerGiven";

// A window that stands on another stands on the window of the command that
// shows it, the window it came from: the window manager keeps it above that
// window (in that window's layer when the user keeps that one on top of the
// others), minimizes and restores it with it, and lets another program's
// windows come in front of both. A modal box so owned is above every window
// it blocks without the program changing any window's place: the window
// manager raises a window's modal boxes with it. A dialog placed by the
// framework opens centred over its owner. A window that has a parent widget
// stands on its parent's window, as the framework makes it; one whose owner
// the program set itself keeps it. Sent as the program shows the window,
// before the window manager is asked to.
void standOnOwner(QWidget& window)
{
    if (!standsOnAnother(window))
        return;
    QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    QWidget* owner = nullptr;
    if (QWidget* parent = window.parentWidget()) {
        if (handle->transientParent())
            return;
        owner = parent->window();
    } else {
        if (handle->transientParent() && !window.property(OwnerGiven).toBool())
            return;
        owner = ownerWindow();
        // A window that shows itself (a step of its own) stands on the window in front.
        if (owner && standsOn(*owner, window))
            owner = frontWindow(&window);
    }
    // Never a window that stands on this one: the window manager would have a loop.
    if (owner && (!owner->windowHandle() || standsOn(*owner, window)))
        owner = nullptr;
    window.setProperty(OwnerGiven, true);
    handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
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
        case QEvent::Show:
            // Sent as the program shows the window, before the window manager
            // is asked to: the window's own, not the platform's.
            if (receiver->isWidgetType()) {
                auto& window = *static_cast<QWidget*>(receiver);
                if (!event->spontaneous())
                    standOnOwner(window);
                keepWithinWorkArea(window, *event);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow())
                keepWithinWorkArea(*static_cast<QWidget*>(receiver), *event);
            break;
        case QEvent::Expose:
            // Sent to the platform's window: the window manager has mapped it, framed.
            if (QWidget* window = receiver->isWindowType() ? widgetOf(static_cast<QWindow*>(receiver)) : nullptr)
                keepWithinWorkArea(*window, *event);
            break;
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
        w = openedOn(*w);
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
