#pragma once

#include "ui/net/activity/ActivityListItem.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QScrollBar;
class QTimer;

// The activity list: one row per transfer, with its progress, pause, cancel
// and reveal buttons, in a scrolling canvas. It keeps at most ActivityLimit
// rows running and queues the rest, folds row changes into one display update
// every 5 milliseconds, clears finished rows on request or by itself, and
// cancels its rows when the program quits. Rows are drawn from their shapes;
// only their progress bars are real controls, lying on the canvas.
class ActivityViewer_ActivityList : public QWidget
{
    Q_OBJECT

public:
    using Item = ActivityViewer_ActivityListItem;
    using ItemPtr = Item::Ptr;

    explicit ActivityViewer_ActivityList(QWidget* parent = nullptr);
    ~ActivityViewer_ActivityList() override;

    // The live lists, oldest first.
    static QList<ActivityViewer_ActivityList*> liveLists();

    // ---- settings
    qint64 ActivityLimit = 0; // below 1: no limit
    bool AutoClearList = false;
    bool CloseAfterAutoCleared = false;
    qint64 CloseTimeout = 20; // seconds

    // ---- appearance
    QColor BGColor() const { return mBGColor; }
    void setBGColor(const QColor& colour);
    QColor ItemBGColor1() const { return mItemBGColor1; }
    void setItemBGColor1(const QColor& colour);
    QColor ItemBGColor2() const { return mItemBGColor2; }
    void setItemBGColor2(const QColor& colour);
    QColor TextColor() const { return mTextColor; }
    void setTextColor(const QColor& colour);
    QString TextFont() const { return mTextFont; }
    void setTextFont(const QString& font);
    bool MiniProgressBar() const { return mMiniProgressBar; }
    void setMiniProgressBar(bool value);
    qint64 ProgressLabelAlign() const { return mProgressLabelAlign; }
    void setProgressLabelAlign(qint64 align);

    std::vector<ItemPtr> ProcessItems;

    // ---- children
    QTimer* UpdateTimer() const { return m_updateTimer; }
    QWidget* ViewContainer() const { return m_view; }
    QScrollBar* ProcessScroller() const { return m_scroller; }
    QPushButton* ClearListButton() const { return m_clear; }
    // Keeps the clean-up button hidden whatever the rows, while the host has
    // work of its own under way (the update offer downloads and launches);
    // the canvas then takes the whole height.
    void holdClearListButton(bool held);
    QProgressBar* cProgressBar(int index) const;

    // ---- events to the host
    ActivityViewer::Event<ActivityViewer_ActivityList&, const ItemPtr&> ActivityCancelled;
    ActivityViewer::Event<ActivityViewer_ActivityList&, const ItemPtr&, const QString&, const QString&>
        ActivityFinished;
    // A row has joined the list (the default window shows itself again).
    std::function<void(ActivityViewer_ActivityList&)> onItemAdded;

    // ---- operations
    void AddItem(const ItemPtr& row);
    void CheckQueue();
    void DoCancel(const ItemPtr& row);
    void DoFinish(const ItemPtr& row, const QString& message, const QString& file);
    // The close request of the window that holds the list; true refuses the
    // close. When the program quits, the rows are cancelled (their owners
    // stop) and the close goes on at once: nothing is waited for.
    bool ViewerCancelClose(QWidget* window, bool appQuitting);
    void DoScroll();
    void DoScroll(QScrollBar* scroller, bool clear);
    void UpdateDisplay();
    void ViewerResizeAcition();
    void ScrollerAction();
    void ClearListAction();
    void RunTimer();
    void UpdateTimer_Action();

    bool Event_MouseDown(int x, int y);
    void Event_MouseMove(int x, int y);
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    void ViewContainer_DoubleClick(int x, int y);
    void ViewContainer_Paint(QPainter& g);
    // Runs the opening steps once (also at the first show).
    void Event_Open();
    // The row under a point of the canvas, or nothing.
    ItemPtr rowAt(int x, int y) const;

    // Counts display updates (for the program's tests and benchmarks).
    qint64 displayUpdates() const { return m_displayUpdates; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool placed() const;
    void anchorChildren();
    void removeAt(size_t index, bool release);

    QColor mBGColor { 0xFF, 0xFF, 0xFF };
    QColor mItemBGColor1 { 0xF3, 0xF5, 0xF9 };
    QColor mItemBGColor2 { 0xFF, 0xFF, 0xFF };
    QColor mTextColor { 0, 0, 0 };
    QString mTextFont;
    bool mMiniProgressBar = false;
    qint64 mProgressLabelAlign = 0;

    QTimer* m_updateTimer = nullptr;
    QWidget* m_view = nullptr;
    QScrollBar* m_scroller = nullptr;
    QPushButton* m_clear = nullptr;
    QProgressBar* m_template = nullptr;
    bool m_opened = false;
    bool m_resizeConnected = false;
    bool m_clearHeld = false;
    qint64 m_displayUpdates = 0;
};
