#pragma once

#include "ui/net/activity/ActivityShapes.h"

#include <QPointer>
#include <QProgressBar>
#include <QRect>

#include <memory>
#include <optional>

class ActivityViewer_ActivityList;

// One row of an activity list: the visible record of one transfer, with a
// label, a progress value and text, an optional icon and pause, cancel and
// reveal buttons. Its owner (a socket, through the socket binding) sets its
// texts and progress and handles its events; its list queues, lays out and
// draws it. A row joins its list one millisecond after it is made, on the
// event loop, so everything its owner sets at once is in place by then.
//
// Rows are shared objects: the list, and the binding while a transfer runs,
// hold them. A row refers to its list only weakly.
class ActivityViewer_ActivityListItem : public std::enable_shared_from_this<ActivityViewer_ActivityListItem>
{
public:
    using Ptr = std::shared_ptr<ActivityViewer_ActivityListItem>;

    // A row for the list, or for the first live list when none is given;
    // NilObjectException when there is no list at all.
    static Ptr create(ActivityViewer_ActivityList* list);
    virtual ~ActivityViewer_ActivityListItem();

    // ---- content
    QString Label() const { return mcProcessLabelText.text; }
    void setLabel(const QString& text);
    QString ProgressLabel() const { return mcProcessProgressLabelText.text; }
    // At most two lines are kept; a running row grows to fit them.
    void setProgressLabel(const QString& text);
    qint64 ProgressLabelAlign() const { return mProgressLabelAlign; }
    void setProgressLabelAlign(qint64 align);
    // The fraction done, 0 to 1; below 0 an indeterminate bar.
    double Progress() const { return mcProcessProgress; }
    void setProgress(double progress);
    const std::optional<ActivityViewer::PictureShape>& Icon() const { return mIcon; }
    void setIcon(std::optional<ActivityViewer::PictureShape> icon);
    bool Cancelable() const { return mCancelable; }
    void setCancelable(bool value);
    bool Canceled() const { return mCanceled; }
    void setCanceled(bool value);
    bool Pauseable() const { return mPauseable; }
    void setPauseable(bool value);
    bool Paused() const { return mPaused; }
    void setPaused(bool value);
    bool Queued() const { return mQueued; }
    void setQueued(bool value);
    bool Ready() const { return mReady; }
    void setReady(bool value);
    // The file the finished work produced; empty for none.
    QString TheFile() const { return mTheFile; }
    void setTheFile(const QString& path);
    bool MiniProgressBar() const { return mMiniProgressBar; }
    void setMiniProgressBar(bool value);

    bool Running = false;
    // Whether the row has taken a done form (finished or cancelled).
    bool Done() const { return mDone; }
    QString FinishedMessage;
    // More about the row's outcome (the network library's own text of a
    // failure), shown in the row's tooltip; empty for none.
    QString Detail;
    // The row's tooltip: the whole of a text the row shows shortened, a done
    // row's message, and the detail.
    QString toolTip() const;
    QColor ButtonColor = QColor(0xAA, 0xAA, 0xAA);
    QColor ButtonColorSelected = QColor(0x77, 0x77, 0x77);

    // ---- geometry in the list's canvas
    qint64 Left() const { return mLeft; }
    void setLeft(qint64 value);
    qint64 Top() const { return mTop; }
    void setTop(qint64 value);
    qint64 Width() const { return mWidth; }
    void setWidth(qint64 value);
    qint64 height() const { return mheight; }
    void setHeight(qint64 value);
    bool NeedsRedraw() const { return mNeedsRedraw; }
    void setNeedsRedraw(bool value);
    bool NeedsProgressBarResize() const { return mNeedsProgressBarResize; }
    void setNeedsProgressBarResize(bool value);
    QColor mBackColor() const { return mBackground.fill; }
    void setmBackColor(const QColor& colour);

    // ---- shapes, hit areas and the progress bar
    ActivityViewer::RectShape mBackground;
    ActivityViewer::TextShape mcProcessLabelText;
    ActivityViewer::TextShape mcProcessProgressLabelText;
    ActivityViewer::PictureShape pauseButton;
    ActivityViewer::PictureShape cancelButton;
    ActivityViewer::PictureShape revealButton;
    QRect pauseRect() const { return pauserect; }
    QRect cancelRect() const { return CancelRect; }
    QRect revealRect() const { return RevealRect; }
    QPointer<QProgressBar> myProgressBar;
    bool mMouseInCancel = false;
    bool mMouseinPause = false;
    bool mMouseInReveal = false;

    // ---- events
    ActivityViewer::Event<> CancelRequested; // Cancel: Canceled changed
    ActivityViewer::Event<> Changed; // a visible change; a handler's failure is dropped
    ActivityViewer::Event<> Dequeue; // Queued went from true to false: begin the work
    ActivityViewer::Event<> PauseRequested; // Pause
    ActivityViewer::Event<> ResumeRequested; // Resume

    // ---- operations
    // The user's cancel: resumes a paused row, then sets Canceled.
    void Cancel();
    // The cancelled form; the list is told at once.
    void DoCancel();
    // The finished form with "Finished" (and the file); the list is told on a
    // later pass of the event loop.
    void DoFinish();
    void DoFinishWithFile(const QString& file);
    virtual void DoFinish(const QString& message, const std::optional<QString>& file);
    void HandleMouseDown(int x, int y);
    void HandleMouseMoved(int x, int y);
    bool MouseInPause(int x, int y);
    bool MouseInCancel(int x, int y);
    bool MouseInReveal(int x, int y);
    // The pause button's picture for the row's state and the mouse: resume
    // while paused, lit while the mouse is over it.
    void drawPauseButton();
    // Drops the link to the list.
    void Release();
    // The picture in the colour: the colour where the stencil is opaque.
    static QImage RenderButton(const QImage& stencil, const QColor& colour);

    ActivityViewer_ActivityList* list() const;
    // Whether a finish is waiting to be told to the list.
    bool finishPending() const { return m_finishPending; }

    // The shared button stencils (22 x 22, opaque where the button shows).
    static QImage ActivityViewer_CancelButtonImage();
    static QImage ActivityViewer_PauseButtonImage();
    static QImage ActivityViewer_ResumeButtonImage();
    static QImage ActivityViewer_RevealButtonImage();

protected:
    ActivityViewer_ActivityListItem() = default;

private:
    void construct(ActivityViewer_ActivityList* list);
    void DoAdd();
    void mDoFinish();
    void markRedraw() { setNeedsRedraw(true); }
    void markBarResize() { setNeedsProgressBarResize(true); }
    void takeDoneForm(const QString& message);
    void layoutTexts();
    bool hit(const QRect& area, int x, int y) const;

    QPointer<ActivityViewer_ActivityList> myTargetList;
    bool m_released = false;
    bool m_finishPending = false;
    QRect pauserect, CancelRect, RevealRect;
    bool mCancelable = false, mCanceled = false, mPauseable = false, mPaused = false;
    bool mQueued = false, mReady = false, mMiniProgressBar = false, mDone = false;
    bool mNeedsRedraw = true, mNeedsProgressBarResize = true;
    qint64 mProgressLabelAlign = 1;
    double mcProcessProgress = 0;
    std::optional<ActivityViewer::PictureShape> mIcon;
    QString mTheFile;
    qint64 mLeft = 0, mTop = -100, mWidth = 0, mheight = 0;
};
