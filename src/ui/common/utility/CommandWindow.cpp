#include "ui/common/utility/CommandWindow.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QWindow>

#include <algorithm>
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

bool canOwn(const QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized();
}

bool keptOnTop(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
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

// The windows of the program shown kept on top of the others, but `except`.
std::vector<QWidget*> windowsKeptOnTop(const QWidget* except)
{
    std::vector<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != except && canOwn(w) && isWindowProper(*w) && keptOnTop(*w))
            found.push_back(w);
    }
    return found;
}

// Whether the box stands on the window, directly or through the windows it
// stands on.
bool standsOn(const QWidget& box, const QWidget& window)
{
    for (const QWidget* w = box.parentWidget(); w; w = w->parentWidget()) {
        if (w->window() == &window)
            return true;
    }
    return false;
}

// The state the window manager is told of, the widget's flags left as they are.
void tellKeptOnTop(QWidget& window, bool onTop)
{
    if (QWindow* handle = window.windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

// Marks a box the program keeps on top only while it shows.
const char* const OnTopWhileShown = "ambOnTopWhileShown";
// Marks a box whose deletion gives back the places taken for it.
const char* const WatchedForDeletion = "ambWatchedForDeletion";

// A box shown now and the windows kept on top that give it their place.
struct Yielded
{
    const QWidget* box;
    std::vector<QPointer<QWidget>> windows;
};

std::vector<Yielded>& yieldedToBoxes()
{
    static std::vector<Yielded> all;
    return all;
}

// The box has gone: the windows it took the place of that no other box
// showing holds are kept on top again.
void giveBackPlaces(const QWidget* box)
{
    std::vector<Yielded>& all = yieldedToBoxes();
    const auto found = std::find_if(all.begin(), all.end(), [box](const Yielded& y) { return y.box == box; });
    if (found == all.end())
        return;
    const std::vector<QPointer<QWidget>> windows = std::move(found->windows);
    all.erase(found);
    for (const QPointer<QWidget>& window : windows) {
        const bool stillHeld = std::any_of(all.begin(), all.end(), [&window](const Yielded& y) {
            return std::find(y.windows.begin(), y.windows.end(), window) != y.windows.end();
        });
        if (window && !stillHeld && keptOnTop(*window))
            tellKeptOnTop(*window, true);
    }
}

// A modal box or dialog blocks every window of the program, a window kept on
// top of the others (the Print Preview, the print settings) included. A
// window manager stacks a new window with the window it stands on, or
// beneath the window that has the focus, so a box of a window that a window
// kept on top covers would open beneath that one, out of sight, and leave the
// program looking frozen. While a modal box shows it is the one window of the
// program kept on top: it is kept on top itself, and the windows kept on top
// that it does not stand on give it their place until it has gone. It still
// stands on its own window; a box that stands on a window kept on top (its
// own box) is stacked above it with it, and that window stays in its place.
void stackModalBox(QWidget& box, QEvent::Type type)
{
    if (type == QEvent::Hide) {
        giveBackPlaces(&box);
        if (box.property(OnTopWhileShown).toBool()) {
            box.setProperty(OnTopWhileShown, QVariant());
            Qt::WindowFlags flags = box.windowFlags();
            flags.setFlag(Qt::WindowStaysOnTopHint, false);
            box.overrideWindowFlags(flags);
            tellKeptOnTop(box, false);
        }
        return;
    }
    if (!isWindowProper(box) || !box.isModal())
        return;
    const std::vector<QWidget*> onTop = windowsKeptOnTop(&box);
    if (onTop.empty())
        return;
    if (!keptOnTop(box)) {
        // Shown now: setWindowFlags would hide the box and make its window anew.
        box.setProperty(OnTopWhileShown, true);
        box.overrideWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
        tellKeptOnTop(box, true);
    }
    giveBackPlaces(&box);
    Yielded yielded { &box, {} };
    for (QWidget* window : onTop) {
        if (standsOn(box, *window))
            continue;
        tellKeptOnTop(*window, false);
        yielded.windows.emplace_back(window);
    }
    if (yielded.windows.empty())
        return;
    yieldedToBoxes().push_back(std::move(yielded));
    // A box deleted while it shows may go without hiding first.
    if (!box.property(WatchedForDeletion).toBool()) {
        box.setProperty(WatchedForDeletion, true);
        QObject::connect(&box, &QObject::destroyed, qApp, [gone = &box] { giveBackPlaces(gone); });
    }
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
        case QEvent::Hide:
            // Sent as the program shows or hides the window, before the window
            // manager is asked to: the window's own, not the platform's.
            if (!event->spontaneous() && receiver->isWidgetType())
                stackModalBox(*static_cast<QWidget*>(receiver), event->type());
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

// The window a box stands on without a command's window: the active one; when
// none is active, a window kept on top of the others, so that the box is not
// hidden beneath it while it blocks it.
QWidget* frontWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const std::vector<QWidget*> onTop = windowsKeptOnTop(nullptr);
    return onTop.empty() ? nullptr : onTop.back();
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
