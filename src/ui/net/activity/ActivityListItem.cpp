/*
 * Keeps the state and geometry of one row: its texts, icon and buttons, and where it stands
 * between waiting, running, paused and done. Setters store a value, move whatever depends on it,
 * then raise Changed so that the owner of the canvas can redraw. User clicks become pause, resume
 * and cancel requests for the row's owner, who later ends the row through DoCancel or DoFinish.
 * The row talks to its list through list(), which is null after Release(). Joining the list and
 * reporting a finish are put off to a later pass of the event loop, and those timers hold weak
 * references.
 */
#include "ui/net/activity/ActivityListItem.h"

#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/net/activity/ActivityList.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

#include <cmath>

// Stands outside the anonymous namespace because Q_INIT_RESOURCE cannot be used inside a
// namespace.
static void initActivityResources()
{
    Q_INIT_RESOURCE(activity);
}

using ActivityViewer::PictureShape;

namespace {

constexpr double ButtonScale = 0.5;

QImage stencil(const char* name)
{
    // The comma expression registers the resources once, on the first call. This must come before
    // the first QImage is loaded, since a picture that fails to load stays in the cache as a null
    // image, and RenderButton then throws for it.
    static const bool loaded = (initActivityResources(), true);
    (void)loaded;
    // Decoded once, then shared by every row of every list.
    static QHash<QString, QImage> pictures;
    const QString key = QString::fromLatin1(name);
    auto found = pictures.constFind(key);
    if (found == pictures.constEnd())
        found = pictures.insert(key, QImage(QStringLiteral(":/activity/") + key + QStringLiteral(".png")));
    // Returned by value, which is cheap: QImage shares its pixels until one copy is changed.
    return *found;
}

// A button picture: the stencil tinted, at half scale, centred at y.
PictureShape buttonShape(const QImage& picture, double centreY)
{
    PictureShape shape(picture);
    shape.scale = ButtonScale;
    // The x of 0 is a placeholder; setWidth puts the button at its place from the right edge.
    shape.centre = QPointF(0, centreY);
    return shape;
}

// Runs the row's step on a later pass of the event loop, unless the row is gone by then.
void later(
    int ms, const std::weak_ptr<ActivityViewer_ActivityListItem>& row, void (ActivityViewer_ActivityListItem::*step)())
{
    // The weak pointer keeps a waiting timer from prolonging the row's life, while lock() holds
    // the row for the length of the step. With the application object as context, the step is
    // dropped if that object is destroyed first.
    QTimer::singleShot(ms, QCoreApplication::instance(), [row, step] {
        if (auto alive = row.lock())
            ((*alive).*step)();
    });
}

} // namespace

QImage ActivityViewer_ActivityListItem::ActivityViewer_CancelButtonImage()
{
    return stencil("ActivityViewer_CancelButtonImage");
}

QImage ActivityViewer_ActivityListItem::ActivityViewer_PauseButtonImage()
{
    return stencil("ActivityViewer_PauseButtonImage");
}

QImage ActivityViewer_ActivityListItem::ActivityViewer_ResumeButtonImage()
{
    return stencil("ActivityViewer_ResumeButtonImage");
}

QImage ActivityViewer_ActivityListItem::ActivityViewer_RevealButtonImage()
{
    return stencil("ActivityViewer_RevealButtonImage");
}

ActivityViewer_ActivityListItem::Ptr ActivityViewer_ActivityListItem::create(ActivityViewer_ActivityList* list)
{
    // With no list given the oldest live one is taken; value(0, nullptr) gives null when there is
    // none, which ends in the exception below.
    if (!list)
        list = ActivityViewer_ActivityList::liveLists().value(0, nullptr);
    if (!list)
        throw NilObjectException(QStringLiteral("There is no activity list for the new activity."));
    Ptr row(new ActivityViewer_ActivityListItem());
    row->construct(list);
    // The row joins its list once the code that made it has returned to the event loop.
    later(1, row, &ActivityViewer_ActivityListItem::DoAdd);
    // The caller has to keep this pointer: if the last reference goes before the timer fires, the
    // row never joins a list.
    return row;
}

ActivityViewer_ActivityListItem::~ActivityViewer_ActivityListItem() = default;

void ActivityViewer_ActivityListItem::construct(ActivityViewer_ActivityList* list)
{
    // Starting geometry for a row 500 wide and 60 high. The horizontal places of the buttons are
    // provisional until setWidth runs with a new width.
    myTargetList = list;
    mcProcessProgressLabelText.size = ActivityViewer::DefaultTextSize - 2;
    mcProcessProgressLabelText.anchor = QPointF(5, 42);
    mcProcessProgressLabelText.alignRight = true;
    mcProcessProgressLabelText.topAnchored = true;
    mcProcessLabelText.anchor = QPointF(15, 15);
    mBackground.width = 500;
    mBackground.height = 60;
    mBackground.centre = QPointF(250, 30);
    pauserect = QRect(312, 27, 12, 12);
    CancelRect = QRect(322, 27, 12, 12);
    RevealRect = QRect(322, 27, 12, 12);
    pauseButton = buttonShape(RenderButton(ActivityViewer_PauseButtonImage(), ButtonColor), 30);
    cancelButton = buttonShape(RenderButton(ActivityViewer_CancelButtonImage(), ButtonColor), 30);
    revealButton = buttonShape(RenderButton(ActivityViewer_RevealButtonImage(), ButtonColor), 30);
    setHeight(60);
}

ActivityViewer_ActivityList* ActivityViewer_ActivityListItem::list() const
{
    // Callers test the result each time instead of keeping it, since calls into the list or to
    // event handlers may release the row in between.
    return m_released ? nullptr : myTargetList.data();
}

void ActivityViewer_ActivityListItem::DoAdd()
{
    ActivityViewer_ActivityList* target = list();
    if (!target)
        return;
    target->AddItem(shared_from_this());
    // A row that ended before it joined (its owner failed at once) keeps its
    // final text: it does not wait in the queue.
    if (mDone)
        return;
    // Reaches CheckQueue by itself when the flag changes; the call below also covers a row that
    // was already marked as queued.
    setQueued(true);
    if (ActivityViewer_ActivityList* again = list())
        again->CheckQueue();
}

// ------------------------------------------------------------ setters

void ActivityViewer_ActivityListItem::setNeedsRedraw(bool value)
{
    // Changed is raised on every call, even when the value stays the same. EndException is passed
    // on; other exceptions end here.
    mNeedsRedraw = value;
    try {
        Changed.raise();
    } catch (const EndException&) {
        throw;
    } catch (...) {
        // A failing redraw request never stops the change that asked for it.
    }
}

void ActivityViewer_ActivityListItem::setNeedsProgressBarResize(bool value)
{
    // Follows the same exception rule as setNeedsRedraw, so a failing handler does not undo or
    // interrupt the caller's change.
    mNeedsProgressBarResize = value;
    try {
        Changed.raise();
    } catch (const EndException&) {
        throw;
    } catch (...) {
    }
}

void ActivityViewer_ActivityListItem::setLabel(const QString& text)
{
    if (text == mcProcessLabelText.text)
        return;
    mcProcessLabelText.text = text;
    markRedraw();
}

void ActivityViewer_ActivityListItem::setProgressLabel(const QString& text)
{
    // At most two lines: the text up to and including its second line feed.
    QString shown = text;
    // For "a\nb\nc" the second line feed is at index 3, so the first four characters, "a\nb\n",
    // are kept. The comparison below uses the cut text, so a change beyond the second line causes
    // no redraw.
    const qsizetype first = text.indexOf(QLatin1Char('\n'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('\n'), first + 1);
    if (second >= 0)
        shown = text.left(second + 1);
    if (shown == mcProcessProgressLabelText.text)
        return;
    mcProcessProgressLabelText.text = shown;
    // A finished row lays its message out again: beside the label while it fits there, else below it.
    if (mDone) {
        layoutTexts();
        markRedraw();
        return;
    }
    QFont font;
    font.setPixelSize(int(mcProcessProgressLabelText.size));
    // Measured in a rectangle far wider than the row and without word wrap, so line feeds set the
    // height, not the row's width.
    const double th = std::trunc(
        QFontMetricsF(font).boundingRect(QRectF(0, 0, 10000, 1e6), Qt::AlignLeft | Qt::AlignTop, shown).height());
    // With the text at y 42 and a text height of 14 the row wants 42 + 3 + 14 = 59. A row that is
    // not running keeps its height.
    const qint64 wanted = qint64(std::trunc(mcProcessProgressLabelText.anchor.y() + 3 + th));
    if (Running && mheight != wanted)
        setHeight(wanted);
    markRedraw();
}

void ActivityViewer_ActivityListItem::setProgressLabelAlign(qint64 align)
{
    // An align of 1 puts the progress text at the right; other values put it under the start of
    // the label. setWidth returns early for an unchanged width, so the width goes up by one and
    // back to force the layout, ending where it began.
    mProgressLabelAlign = align;
    // The width layout places the progress text by its alignment.
    setWidth(mWidth + 1);
    setWidth(mWidth - 1);
    markRedraw();
}

void ActivityViewer_ActivityListItem::setProgress(double progress)
{
    if (progress == mcProcessProgress)
        return;
    // Stored even without a progress bar, but a redraw is asked for only when there is one.
    // setQueued passes -1 here for a waiting row.
    mcProcessProgress = progress;
    if (myProgressBar) {
        markRedraw();
        markBarResize();
    }
}

void ActivityViewer_ActivityListItem::setLeft(qint64 value)
{
    if (value == mLeft)
        return;
    mLeft = value;
    markRedraw();
}

void ActivityViewer_ActivityListItem::setTop(qint64 value)
{
    if (value == mTop)
        return;
    mTop = value;
    markRedraw();
}

// Moves everything measured from the right edge. At width 500 the cancel and reveal areas both
// start at 485 and the pause area at 470. Cancel and reveal share one place, so HandleMouseDown
// has to decide between them.
void ActivityViewer_ActivityListItem::setWidth(qint64 value)
{
    if (value == mWidth)
        return;
    mWidth = value;
    const double w = double(value);
    mBackground.width = w;
    mBackground.centre.setX(w / 2);
    if (mProgressLabelAlign == 1) {
        mcProcessProgressLabelText.alignRight = true;
        // Right-aligned text ends at 485 in a row 500 wide, or at 475 when a file is set, which
        // keeps it clear of the reveal button.
        mcProcessProgressLabelText.anchor.setX(mTheFile.isEmpty() ? w - 15 : w - 25);
    } else {
        mcProcessProgressLabelText.alignRight = false;
        mcProcessProgressLabelText.anchor.setX(mcProcessLabelText.anchor.x());
    }
    CancelRect.moveLeft(int(value - 15));
    cancelButton.centre.setX(w - 10);
    pauserect.moveLeft(int(value - 30));
    pauseButton.centre.setX(w - 25);
    RevealRect.moveLeft(int(value - 15));
    revealButton.centre.setX(w - 10);
    layoutTexts();
    markRedraw();
}

// Centres the buttons and their click areas vertically: height 60 gives top 24 and centre 30,
// height 20 gives top 4 and centre 10. The icon is not moved here, so code that changes the height
// of a row with an icon calls setIcon again. layoutTexts calls this method, so calling layoutTexts
// from here would make the two recurse.
void ActivityViewer_ActivityListItem::setHeight(qint64 value)
{
    if (value == mheight)
        return;
    mheight = value;
    const double h = double(value);
    mBackground.height = h;
    mBackground.centre.setY(h / 2);
    const int top = int(std::trunc(h / 2 - 6));
    for (auto [area, shape] : { std::pair { &CancelRect, &cancelButton },
             std::pair { &pauserect, &pauseButton },
             std::pair { &RevealRect, &revealButton } }) {
        area->moveTop(top);
        shape->centre.setY(h / 2);
    }
    markRedraw();
}

void ActivityViewer_ActivityListItem::setIcon(std::optional<PictureShape> icon)
{
    if (icon) {
        const double room = mBackground.height;
        // The icon keeps 20 pixels of the row free but is not scaled below a height of 18. A 64 by
        // 64 icon in a row of 60 becomes 40 by 40 and the label starts at 55; fitted again at
        // height 20 it becomes 18 by 18 and the label starts at 33. The scaled size is what gets
        // stored, so a later call starts from it.
        if (icon->height > room - 20) {
            const double factor = std::max(18.0, room - 20) / icon->height;
            icon->width *= factor;
            icon->height *= factor;
        }
        mcProcessLabelText.anchor.setX(icon->width + 15);
        icon->centre = QPointF(icon->width / 2 + 10, room / 2);
    } else {
        mcProcessLabelText.anchor.setX(15);
    }
    mIcon = std::move(icon);
    // The label's start has moved, which changes its room and, in a done row, whether the message
    // still fits beside it.
    layoutTexts();
    markBarResize();
}

void ActivityViewer_ActivityListItem::setMiniProgressBar(bool value)
{
    // Without a progress bar the call changes nothing, not even the flag.
    if (value == mMiniProgressBar || !myProgressBar)
        return;
    if (value) {
        myProgressBar->resize(myProgressBar->width(), 15);
        myProgressBar->move(myProgressBar->x(), 20);
        setHeight(50);
        // Just below the mini bar, which starts at 20 and is 15 high.
        mcProcessProgressLabelText.anchor.setY(20 + 15);
    } else {
        myProgressBar->resize(myProgressBar->width(), 20);
        setHeight(60);
        // Back where a row without the mini bar keeps its progress text.
        mcProcessProgressLabelText.anchor.setY(42);
    }
    markRedraw();
    mMiniProgressBar = value;
}

void ActivityViewer_ActivityListItem::setTheFile(const QString& path)
{
    mTheFile = path;
    // Holds for a row still at work; in a done row layoutTexts replaces it with the width less 25.
    mcProcessProgressLabelText.anchor.setX(double(mWidth) - 30);
    layoutTexts();
    markRedraw();
}

void ActivityViewer_ActivityListItem::setmBackColor(const QColor& colour)
{
    if (colour == mBackground.fill)
        return;
    mBackground.fill = colour;
    markRedraw();
}

void ActivityViewer_ActivityListItem::setCancelable(bool value)
{
    // A pausable row is always cancelable.
    if (value == mCancelable || (!value && mPauseable))
        return;
    mCancelable = value;
    markRedraw();
}

void ActivityViewer_ActivityListItem::setPauseable(bool value)
{
    if (value == mPauseable)
        return;
    // Stored before setCancelable, which refuses to turn cancelling off while this is set. Turning
    // pausing off leaves the row cancelable.
    mPauseable = value;
    if (value)
        setCancelable(true);
    markRedraw();
    markBarResize();
}

void ActivityViewer_ActivityListItem::setPaused(bool value)
{
    if (value == mPaused)
        return;
    // Stored before the events are raised, so a handler that sets the same value again returns at
    // once instead of looping.
    mPaused = value;
    // The button offers what a click on it now does, whoever paused the
    // row: the user, or a download that was cut short.
    drawPauseButton();
    if (value) {
        // Running is cleared before the pause request and set after the resume request, so
        // handlers of both events find it false.
        Running = false;
        PauseRequested.raise();
    } else {
        ResumeRequested.raise();
        Running = true;
    }
    markRedraw();
}

void ActivityViewer_ActivityListItem::setCanceled(bool value)
{
    // Cancelling a row twice raises a single request.
    if (value == mCanceled)
        return;
    mCanceled = value;
    CancelRequested.raise();
    markRedraw();
}

void ActivityViewer_ActivityListItem::setQueued(bool value)
{
    if (value)
        setProgress(-1);
    if (value == mQueued)
        return;
    // Set before CheckQueue runs, so the list already sees the row as waiting.
    mQueued = value;
    if (value) {
        setProgressLabel(QStringLiteral("Queued"));
        ActivityViewer_ActivityList* target = list();
        if (!target)
            throw NilObjectException(QStringLiteral("The activity has no list to wait in."));
        target->CheckQueue();
    } else {
        // Tells the row's owner that its turn has come and the work can start.
        Dequeue.raise();
    }
}

void ActivityViewer_ActivityListItem::setReady(bool value)
{
    mReady = value;
    // A released row is an error here, whereas a list that is merely absent is passed over in
    // silence.
    if (m_released)
        throw NilObjectException(QStringLiteral("The activity has left its list."));
    if (ActivityViewer_ActivityList* target = list())
        target->CheckQueue();
}

// ------------------------------------------------------------ life

void ActivityViewer_ActivityListItem::Cancel()
{
    // A paused row is resumed first, so its owner receives the resume request and then the cancel
    // request. This only asks; the row takes its final form when DoCancel is called.
    if (mPaused)
        setPaused(false);
    setCanceled(true);
}

void ActivityViewer_ActivityListItem::DoCancel()
{
    // The done form comes first, so the list is handed a row that is already done. Unlike a
    // finish, a cancel is reported to the list at once.
    takeDoneForm(QStringLiteral("Cancelled"));
    if (ActivityViewer_ActivityList* target = list())
        target->DoCancel(shared_from_this());
    // Fits the icon to the done row's new height and moves the label to match.
    setIcon(mIcon);
    markRedraw();
}

void ActivityViewer_ActivityListItem::DoFinish()
{
    DoFinish(QStringLiteral("Finished"), std::nullopt);
}

void ActivityViewer_ActivityListItem::DoFinishWithFile(const QString& file)
{
    DoFinish(QStringLiteral("Finished"), file);
}

void ActivityViewer_ActivityListItem::DoFinish(const QString& message, const std::optional<QString>& file)
{
    takeDoneForm(message);
    setIcon(mIcon);
    FinishedMessage = message;
    // The list hears of the finish once the code that finished has returned to the event loop.
    m_finishPending = true;
    later(0, weak_from_this(), &ActivityViewer_ActivityListItem::mDoFinish);
    // Still in time for the list: mDoFinish runs from the event loop, after this method has
    // returned, and reads the path then.
    if (file)
        setTheFile(*file);
}

// The done form: the label on the row's first line, the message beside it
// at the right when both fit there whole, else below it, wrapped to the
// row's width (see layoutTexts).
void ActivityViewer_ActivityListItem::takeDoneForm(const QString& message)
{
    Running = false;
    // Set before the calls below, because setProgressLabel and layoutTexts take their done branch
    // by it.
    mDone = true;
    setHeight(20);
    setProgressLabel(message);
    mcProcessProgressLabelText.anchor.setY(4);
    setProgressLabelAlign(1);
    // Needed last, as the anchor was just changed by hand and setProgressLabel returns early when
    // the message equals the text already shown.
    layoutTexts();
}

// Sets the label's width limit for any row and, once the row is done, places the message and picks
// the height. At width 500 without a file the label may run from 15 to 485. If its full text ends
// at 215 and the message box starts at 385, both share one line and the row is 20 high; if the
// message would start at 185, it goes below the label.
void ActivityViewer_ActivityListItem::layoutTexts()
{
    // The label never runs under the buttons at the row's right.
    const double right = double(mWidth) - (mTheFile.isEmpty() && !mPauseable ? 15 : 35);
    const double labelX = mcProcessLabelText.anchor.x();
    // At least 1, because a width of 0 is used below to measure a text at its full length.
    mcProcessLabelText.width = std::max(1.0, right - labelX);
    if (!mDone)
        return;
    ActivityViewer::TextShape& message = mcProcessProgressLabelText;
    const double textRight = double(mWidth) - (mTheFile.isEmpty() ? 15 : 25);
    // A copy, so that measuring the full label leaves the limit just set on the real one
    // untouched.
    ActivityViewer::TextShape whole = mcProcessLabelText;
    whole.width = 0;
    message.width = 0;
    message.alignRight = true;
    message.topAnchored = true;
    message.anchor = QPointF(textRight, 4);
    constexpr double gap = 10;
    // The second test catches a message so long that its left end would pass the label's start,
    // even when the label is short or empty.
    const bool beside = whole.box().right() + gap <= message.box().left() && message.box().left() >= labelX;
    qint64 wanted = 20;
    if (!beside) {
        message.alignRight = false;
        message.anchor = QPointF(labelX, 20);
        message.width = std::max(1.0, textRight - labelX);
        message.maxLines = 2;
        // A message box ending at 33.2 gives 34 + 4 = 38.
        wanted = qint64(std::ceil(message.box().bottom())) + 4;
    }
    if (mheight != wanted)
        setHeight(wanted);
}

QString ActivityViewer_ActivityListItem::toolTip() const
{
    // The result is empty when nothing is shortened, the row is not done and there is no detail.
    QStringList parts;
    if (mcProcessLabelText.shortened())
        parts << mcProcessLabelText.text;
    // A done row's message whole, however it had to be wrapped or shortened.
    if (mDone || mcProcessProgressLabelText.shortened())
        parts << mcProcessProgressLabelText.text;
    if (!Detail.isEmpty())
        parts << Detail;
    return parts.join(QStringLiteral("\n\n"));
}

void ActivityViewer_ActivityListItem::mDoFinish()
{
    // Two finishes before the event loop runs leave two timers; the first to fire reports the
    // latest message and clears the flag, and the second stops here.
    if (!m_finishPending)
        return;
    m_finishPending = false;
    if (ActivityViewer_ActivityList* target = list())
        target->DoFinish(shared_from_this(), FinishedMessage, mTheFile);
}

void ActivityViewer_ActivityListItem::Release()
{
    // There is no way back: from now on list() gives null, so a pending DoAdd or mDoFinish does
    // nothing and setReady throws.
    myTargetList = nullptr;
    m_released = true;
}

// ------------------------------------------------------------ buttons

bool ActivityViewer_ActivityListItem::hit(const QRect& area, int x, int y) const
{
    // All four edges count as inside.
    return area.left() <= x && x <= area.left() + area.width() && area.top() <= y && y <= area.top() + area.height();
}

bool ActivityViewer_ActivityListItem::MouseInCancel(int x, int y)
{
    const bool inside = hit(CancelRect, x, y);
    if (inside == mMouseInCancel)
        return inside;
    // Stores the hover state and tints the picture again only when it changes. Asking for a redraw
    // is left to the caller, which compares the result with the old state.
    mMouseInCancel = inside;
    cancelButton.picture = RenderButton(ActivityViewer_CancelButtonImage(), inside ? ButtonColorSelected : ButtonColor);
    return inside;
}

bool ActivityViewer_ActivityListItem::MouseInReveal(int x, int y)
{
    const bool inside = hit(RevealRect, x, y);
    if (inside == mMouseInReveal)
        return inside;
    mMouseInReveal = inside;
    revealButton.picture = RenderButton(ActivityViewer_RevealButtonImage(), inside ? ButtonColorSelected : ButtonColor);
    return inside;
}

bool ActivityViewer_ActivityListItem::MouseInPause(int x, int y)
{
    const bool inside = hit(pauserect, x, y);
    mMouseinPause = inside;
    // Done on every call, unlike for the other two buttons, since this picture depends on mPaused
    // as well as on the mouse.
    drawPauseButton();
    return inside;
}

void ActivityViewer_ActivityListItem::drawPauseButton()
{
    const QImage picture = mPaused ? ActivityViewer_ResumeButtonImage() : ActivityViewer_PauseButtonImage();
    pauseButton.picture = RenderButton(picture, mMouseinPause ? ButtonColorSelected : ButtonColor);
}

void ActivityViewer_ActivityListItem::HandleMouseMoved(int x, int y)
{
    // The old state is read first because the test overwrites it. All three buttons are tested on
    // every move, so one the mouse has just left loses its highlight.
    const bool pause = mMouseinPause;
    if (MouseInPause(x, y) != pause)
        markRedraw();
    const bool cancel = mMouseInCancel;
    if (MouseInCancel(x, y) != cancel)
        markRedraw();
    const bool reveal = mMouseInReveal;
    if (MouseInReveal(x, y) != reveal)
        markRedraw();
}

void ActivityViewer_ActivityListItem::HandleMouseDown(int x, int y)
{
    // Coordinates are relative to the row's own top left corner, like the click areas. Pausing
    // clears Running, so mPaused is tested too; otherwise a paused row could not be resumed or
    // cancelled. A row that is neither running nor paused reacts to the reveal button alone.
    const bool atWork = Running || mPaused;
    if (atWork && mPauseable && MouseInPause(x, y)) {
        setPaused(!mPaused);
        // The mouse is still over the button, so its new picture keeps the highlight.
        MouseInPause(x, y);
        markRedraw();
    } else if (!mTheFile.isEmpty() && MouseInReveal(x, y)) {
        // Shown in its folder by the desktop; no shell is involved.
        platform::opener().revealFile(mTheFile);
    } else if (atWork && mCancelable && MouseInCancel(x, y)) {
        Cancel();
        markRedraw();
    }
}

QImage ActivityViewer_ActivityListItem::RenderButton(const QImage& picture, const QColor& colour)
{
    if (picture.isNull())
        throw NilObjectException(QStringLiteral("The button picture is missing."));
    QImage tinted(picture.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(colour);
    QPainter g(&tinted);
    // Keeps the fill colour only as far as the picture is opaque: where its alpha is half, the
    // tint is half transparent. The picture's own colours have no effect.
    g.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    g.drawImage(0, 0, picture);
    return tinted;
}
