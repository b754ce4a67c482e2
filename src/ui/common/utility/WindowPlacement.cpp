#include "ui/common/utility/WindowPlacement.h"

#include "ui/common/scaling/StretchWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace utility {

namespace {

// The frame the toolkit records for a window (its frame geometry, which its
// own placing of a window by its frame goes by too).
QMargins recordedFrame(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return QMargins(inner.left() - outer.left(),
        inner.top() - outer.top(),
        outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
}

// Brings the toolkit's record of a shown window's frame up to the platform's
// present account of it. The toolkit takes its record only as the window
// moves or is resized, while the window manager may change the frame with
// the window standing still: it takes a window into its frame in steps, and
// the record taken half-way (the window at the corner of a frame not yet
// sized, which makes the frame smaller than the window) stays once the frame
// is finished around the window where it stood; a title bar taken away or
// given back leaves the window where it is.
void followPlatformFrame(const QWidget& window)
{
    if (!window.isWindow() || !window.isVisible())
        return;
    QWindow* handle = window.windowHandle();
    if (!handle || !handle->isExposed())
        return;
    if (handle->frameMargins() == recordedFrame(window))
        return;
    // The window's place unchanged: the toolkit takes its record again.
    QMoveEvent again(handle->position(), handle->position());
    QCoreApplication::sendEvent(handle, &again);
}

QMargins frameMargins(const QWidget& window)
{
    followPlatformFrame(window);
    return recordedFrame(window);
}

// Framed once the window stands inset in a frame around it. Just after the
// window manager takes a window into its frame, the platform may know the
// frame's size before the window's place, and tells the frame at the
// window's own corner, or a frame smaller than the window: a frame that is
// not yet known is not placed from.
bool framed(const QWidget& window)
{
    const QMargins frame = frameMargins(window);
    return window.isVisible() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0
        && (frame.left() > 0 || frame.top() > 0);
}

// The window a window stands on: its parent's, or the one the window manager keeps it with.
const QWidget* ownerOf(const QWidget& window)
{
    if (const QWidget* parent = window.parentWidget())
        return parent->window();
    const QWindow* handle = window.windowHandle();
    const QWindow* under = handle ? handle->transientParent() : nullptr;
    if (!under)
        return nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == under)
            return w;
    }
    return nullptr;
}

// The frame the window manager gives a window: its own once it has one.
// Before, the frame of the window it stands on or of another of the
// program's windows, all framed by the same window manager; none where no
// window has a frame yet. `own` tells whether it is the window's own.
QMargins expectedFrame(const QWidget& window, bool& own)
{
    own = true;
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    if (framed(window))
        return frameMargins(window);
    own = false;
    if (const QWidget* owner = ownerOf(window); owner && framed(*owner))
        return frameMargins(*owner);
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &window && !w->windowFlags().testFlag(Qt::FramelessWindowHint) && framed(*w)
            && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return frameMargins(*w);
    }
    return QMargins();
}

QScreen* screenOf(const QWidget& window)
{
    if (QScreen* at = QGuiApplication::screenAt(window.geometry().center()))
        return at;
    if (QScreen* own = window.screen())
        return own;
    return QGuiApplication::primaryScreen();
}

// A window of the kinds the rule places: one the user works in or answers,
// not a menu, a list dropped from a field, a tip or a splash picture; and one
// the window manager leaves the program to place (not maximized, in full
// screen or minimized).
bool placeable(const QWidget& window)
{
    if (!window.isWindow())
        return false;
    const Qt::WindowType type = window.windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return false;
    return !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The smallest the window can be made: a scaling window of fixed size scales
// its controls with it; another keeps its smallest size, and its layout's.
QSize smallestSize(const QWidget& window)
{
    if (dynamic_cast<const StretchPDS::StretchWindow*>(&window))
        return QSize(1, 1);
    QSize smallest = window.minimumSize();
    if (const QLayout* layout = window.layout())
        smallest = smallest.expandedTo(layout->totalMinimumSize());
    return smallest;
}

// How far below the window's top its lowest button reaches, frame and all (with the
// width of the frame's bottom edge below it); 0 without buttons.
int lowestButton(QWidget& window, const QMargins& frame)
{
    // Laid out first: a window not yet shown has not placed its buttons.
    if (QLayout* layout = window.layout())
        layout->activate();
    for (QWidget* part : window.findChildren<QWidget*>())
        if (QLayout* layout = part->layout(); layout && part->window() == &window)
            layout->activate();
    int lowest = 0;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->window() != &window || !button->isVisibleTo(&window))
            continue;
        lowest = std::max(lowest, button->mapTo(&window, QPoint(0, button->height())).y());
    }
    return lowest ? lowest + frame.top() + frame.bottom() : 0;
}

// The top-left corner of a window's frame kept within the room: the right
// and bottom edges first, then the left and top ones, which win; a window
// taller than the room keeps its buttons on the screen rather than its title bar.
QPoint inside(const QRect& room, QPoint at, const QSize& outer, int buttonsReach = 0)
{
    at.setX(std::max(room.left(), std::min(at.x(), room.left() + room.width() - outer.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.top() + room.height() - outer.height())));
    if (buttonsReach > room.height())
        at.setY(room.top() + room.height() - buttonsReach);
    else if (at.y() + buttonsReach > room.top() + room.height())
        at.setY(room.top() + room.height() - buttonsReach);
    return at;
}

// A window that opens where another window of its kind already stands (a
// second report window over the same main window), its title bar over the
// other's, moves down and right by a title bar's height, and again past each
// window it would cover the same way; where that would take it out of the
// room it is made smaller by as much (as far as it can be), so that the
// other's title bar still shows. Gives its frame's place and size.
QRect besideOthersOfItsKind(
    const QWidget& window, const QRect& placed, const QRect& room, const QSize& smallest, int step)
{
    const auto taken = [&](const QPoint& corner) {
        for (const QWidget* other : QApplication::topLevelWidgets()) {
            if (other != &window && other->isVisible() && !other->isMinimized()
                && other->metaObject() == window.metaObject()
                && (frameOnScreen(*other).topLeft() - corner).manhattanLength() < step)
                return true;
        }
        return false;
    };
    QRect at = placed;
    for (int tries = 0; tries < 16 && taken(at.topLeft()); ++tries) {
        at.translate(step, step);
        if (at.right() > room.right())
            at.setRight(std::max(at.left() + smallest.width() - 1, room.right()));
        if (at.bottom() > room.bottom())
            at.setBottom(std::max(at.top() + smallest.height() - 1, room.bottom()));
    }
    return at;
}

// Marks a window placed over another (placeOver) at the size it will be given.
const char* const PlacedOver = "ambPlacedOver";

// Set while a window is fitted: the changes the fitting makes are its own.
bool placing = false;

// Marks a window whose frame was not its own when it was placed: it is
// placed again once the window manager has framed it.
const char* const PlaceWhenFramed = "ambPlaceWhenFramed";

// The size a window is given in the room: as it is where it fits, frame and
// all; else as small as it can be made towards the room's size.
QSize sizeInRoom(const QWidget& window, const QMargins& frame, const QRect& room)
{
    const QSize most = room.size().shrunkBy(frame);
    const QSize size = window.size();
    if (size.width() <= most.width() && size.height() <= most.height())
        return size;
    return size.boundedTo(most).expandedTo(smallestSize(window));
}

void resizeTo(QWidget& window, const QSize& size)
{
    if (size == window.size())
        return;
    // A scaling window records its controls' design bounds at the size it
    // was made, before it is made smaller.
    if (auto* scaling = dynamic_cast<StretchPDS::StretchWindow*>(&window); scaling && !scaling->Stretch_OriginalSize)
        scaling->Stretch_LoadControls(true);
    if (window.minimumSize() == window.maximumSize())
        window.setFixedSize(size);
    else
        window.resize(size);
}

// Fits the window to the room and moves its frame into it: made smaller
// about its centre, or keeping its frame's top-left corner where it can (a
// window placed over another at the size it is given, or already shown).
void fitWithin(QWidget& window, bool aboutCentre, bool showing = false)
{
    bool own = false;
    const QMargins frame = expectedFrame(window, own);
    window.setProperty(PlaceWhenFramed, own ? QVariant() : QVariant(true));
    const QRect room = workAreaOf(window);
    if (room.isEmpty())
        return;
    // The frame's top-left corner: the window manager puts a window not yet
    // framed with its content where the program placed it.
    const QPoint now = window.geometry().topLeft() - QPoint(frame.left(), frame.top());
    const QPoint centre = window.geometry().center();
    const QSize size = sizeInRoom(window, frame, room);
    QPoint at = now;
    if (aboutCentre && size != window.size())
        at = centre - QPoint(size.width() / 2, size.height() / 2) - QPoint(frame.left(), frame.top());
    QSize outer = size.grownBy(frame);
    QPoint placed = inside(room, at, outer, outer.height() > room.height() ? lowestButton(window, frame) : 0);
    if (showing) {
        // As it shows: beside the windows of its kind.
        const QRect beside = besideOthersOfItsKind(
            window, QRect(placed, outer), room, smallestSize(window).grownBy(frame), std::max(frame.top(), 24));
        placed = beside.topLeft();
        outer = beside.size();
    }
    resizeTo(window, outer.shrunkBy(frame));
    // Placed by its content, whose place the window manager keeps as given.
    // A window the program has not placed, not yet framed, is the window
    // manager's to place (over the window it stands on, within the screen).
    if (placed != now && (own || window.testAttribute(Qt::WA_Moved)))
        window.setGeometry(QRect(placed + QPoint(frame.left(), frame.top()), window.size()));
}

// Fits the window once the platform has handled what it hands on now; as
// it opens (`showing`), beside the windows of its kind too: the window
// manager may have placed it over one of them.
void fitLater(QWidget& window, bool showing)
{
    QTimer::singleShot(0, &window, [w = QPointer<QWidget>(&window), showing] {
        if (w && w->isVisible() && placeable(*w) && !placing && framed(*w)) {
            placing = true;
            fitWithin(*w, false, showing);
            placing = false;
        }
    });
}

} // namespace

void placeOver(QWidget& window, const QWidget& under)
{
    const QRect over = frameOnScreen(under);
    // A window not yet shown has no frame: the frame of the window under it,
    // from the same window manager, stands in for its own.
    const QMargins frame = frameMargins(window.isVisible() ? window : under);
    const QScreen* screen = under.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QSize outer = window.size().grownBy(frame);
    // Placed at the size it will show at, fitted to the room as it shows
    // (keepWithinWorkArea), which keeps its centre.
    const QSize shown
        = room.isEmpty() ? outer : outer.boundedTo(room.size()).expandedTo(smallestSize(window).grownBy(frame));
    QPoint at = over.center() - QPoint(shown.width() / 2, shown.height() / 2);
    if (!room.isEmpty()) {
        at = inside(room, at, shown, shown.height() > room.height() ? lowestButton(window, frame) : 0);
        at = besideOthersOfItsKind(window, QRect(at, shown), room, shown, std::max(frame.top(), 24)).topLeft();
    }
    // A window's position is its frame's; made smaller, it keeps it.
    window.move(at);
    window.setProperty(PlacedOver, true);
}

QRect frameOnScreen(const QWidget& window)
{
    followPlatformFrame(window);
    return window.frameGeometry();
}

QRect workAreaOf(const QWidget& window)
{
    const QScreen* screen = screenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

QSize roomWithinWorkArea(const QWidget& window)
{
    bool own = false;
    const QMargins frame = expectedFrame(window, own);
    return workAreaOf(window).size().shrunkBy(frame);
}

void keepWithinWorkArea(QWidget& window, const QEvent& event)
{
    if (placing)
        return;
    // Whatever reads the frame next (the toolkit's own placing of a window
    // by its frame too) reads the frame the window manager has made.
    followPlatformFrame(window);
    if (!placeable(window))
        return;

    switch (event.type()) {
    case QEvent::Show:
        // As the program shows it, before the window manager is asked to.
        if (event.spontaneous())
            return;
        // Made smaller now: a window made smaller once mapped may not show
        // its content again on every platform.
        placing = true;
        fitWithin(window, !window.property(PlacedOver).toBool(), true);
        placing = false;
        // Once shown, laid out as shown, and maybe with its own frame.
        fitLater(window, true);
        return;
    case QEvent::Move:
    case QEvent::Expose:
        // The window manager has framed it: placed again with its own frame
        // once the platform has handled what it is handing on now.
        if (!window.property(PlaceWhenFramed).toBool() || !framed(window))
            return;
        window.setProperty(PlaceWhenFramed, QVariant());
        fitLater(window, true);
        return;
    case QEvent::Resize:
        // Made larger by its layout while shown (a dialog showing more of
        // itself); the user's own resizing is the user's, and a window the
        // program sizes itself keeps the size it is given.
        if (event.spontaneous() || !window.isVisible() || !window.layout())
            return;
        if (const auto& resize = static_cast<const QResizeEvent&>(event);
            resize.size().width() <= resize.oldSize().width() && resize.size().height() <= resize.oldSize().height())
            return;
        break;
    default:
        return;
    }
    placing = true;
    fitWithin(window, false);
    placing = false;
}

} // namespace utility
