/*
 * Shows a scrolling list of running and finished activities, each an item that paints itself and
 * borrows a progress bar from the list. A row's Changed event starts a short timer, which ends in
 * UpdateDisplay; this settles the layout through DoScroll, then sets the bars. DoScroll and
 * ViewerResizeAcition work as a pair: the first drops finished rows and gives the others their
 * tops, the second fits the scroll range and widths. A row without a progress bar is a finished
 * one, and painting, cleaning up and the clean-up button rely on the state these passes leave.
 * Without a parent widget the layout methods do nothing.
 */
#include "ui/net/activity/ActivityList.h"

#include "platform/Seams.h"
#include "ui/net/activity/DefaultActivityWindow.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int DesignWidth = 300;
constexpr int DesignHeight = 133;
constexpr int ScrollerWidth = 16;
constexpr int ClearButtonHeight = 15;
// The clean-up button keeps the rows' text inset from the list's left edge,
// never touching the edge of the window the list spans.
constexpr int ClearButtonLeft = 15;

// Holds plain pointers without owning them: the constructor adds a list and the destructor takes
// it out, so no entry outlives its list. Being a local static, it is created on first use.
QList<ActivityViewer_ActivityList*>& registry()
{
    static QList<ActivityViewer_ActivityList*> lists;
    return lists;
}

// The canvas the rows are drawn on: it paints through the list and hands
// presses, moves and double clicks to it (canvas and list share their origin).
class ListCanvas : public QWidget
{
public:
    explicit ListCanvas(ActivityViewer_ActivityList* list)
        : QWidget(list)
        , m_list(list)
    {
        // Promises Qt that each paint covers the whole canvas, so Qt does not clear it first.
        // ViewContainer_Paint keeps the promise by filling the full rectangle before it draws
        // rows.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, move events would arrive only while a button is held, and rows could
        // not react to a pointer passing over them.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        m_list->ViewContainer_Paint(g);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        // A press that hits no row goes on to the base class, which lets it travel up to the
        // parent.
        if (!m_list->Event_MouseDown(at.x(), at.y()))
            QWidget::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        m_list->Event_MouseMove(at.x(), at.y());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        m_list->ViewContainer_DoubleClick(at.x(), at.y());
    }
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        // The whole of a row's shortened text, and its detail, such as the
        // network's own text of a failure.
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto row = m_list->rowAt(help->pos().x(), help->pos().y());
        const QString tip = row ? row->toolTip() : QString();
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this);
        else
            QToolTip::hideText();
        // The event is answered even with nothing to show, after an old tip has been taken away.
        return true;
    }

private:
    ActivityViewer_ActivityList* m_list;
};

QProgressBar* makeProgressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("cProgressBar"));
    bar->setGeometry(12, -57, 260, 20);
    // Progress is kept as a fraction and shown in thousandths, so 0.25 becomes 250. UpdateDisplay
    // multiplies by the same 1000, so the two must change together.
    bar->setRange(0, 1000);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setAttribute(Qt::WA_TranslucentBackground);
    return bar;
}

} // namespace

ActivityViewer_ActivityList::ActivityViewer_ActivityList(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ActivityViewer_ActivityList"));
    setFocusPolicy(Qt::NoFocus);
    resize(DesignWidth, DesignHeight);

    m_updateTimer = new QTimer(this);
    m_updateTimer->setObjectName(QStringLiteral("UpdateTimer"));
    m_updateTimer->setInterval(5);
    // Each start gives one update; a list whose rows stay quiet costs no timer ticks.
    m_updateTimer->setSingleShot(true);
    connect(m_updateTimer, &QTimer::timeout, this, [this] { UpdateTimer_Action(); });

    m_view = new ListCanvas(this);
    m_view->setObjectName(QStringLiteral("ViewContainer"));
    m_view->setGeometry(0, 0, 287, DesignHeight);

    m_scroller = new QScrollBar(Qt::Vertical, this);
    m_scroller->setObjectName(QStringLiteral("ProcessScroller"));
    m_scroller->setGeometry(284, 0, ScrollerWidth, DesignHeight);
    m_scroller->setRange(0, 1);
    m_scroller->setSingleStep(1);
    m_scroller->setPageStep(20);
    m_scroller->setTracking(true);
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->hide();

    m_clear = new QPushButton(QStringLiteral("Clean Up List"), this);
    m_clear->setObjectName(QStringLiteral("ClearListButton"));
    m_clear->setGeometry(ClearButtonLeft, DesignHeight - ClearButtonHeight, 97, ClearButtonHeight);
    QFont small(QStringLiteral("System"));
    small.setPixelSize(10);
    m_clear->setFont(small);
    // Keeps Enter in a surrounding dialog from pressing this button.
    m_clear->setAutoDefault(false);
    m_clear->hide();

    // Belongs to no row. It answers as index 0 of cProgressBar and is moved far out of sight on
    // opening.
    m_template = makeProgressBar(this);

    connect(m_clear, &QPushButton::clicked, this, [this] { ClearListAction(); });
    connect(m_scroller, &QScrollBar::valueChanged, this, [this] { ScrollerAction(); });
    // At quit the rows are cancelled, so no transfer outlives the program.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { ViewerCancelClose(window(), true); });
    registry().append(this);
}

ActivityViewer_ActivityList::~ActivityViewer_ActivityList()
{
    registry().removeAll(this);
}

QList<ActivityViewer_ActivityList*> ActivityViewer_ActivityList::liveLists()
{
    return registry();
}

// Index 0 is the template, 1 the first bar on the canvas, and an index past the last gives null.
// Finished rows lose their bar, so the index is not a row number: if the first of three rows is
// done, index 1 belongs to the second row.
QProgressBar* ActivityViewer_ActivityList::cProgressBar(int index) const
{
    if (index == 0)
        return m_template;
    const auto bars = m_view->findChildren<QProgressBar*>(QStringLiteral("cProgressBar"), Qt::FindDirectChildrenOnly);
    return index - 1 < bars.size() ? bars.at(index - 1) : nullptr;
}

// The layout, clearing and closing methods ask this first and do nothing in a list that has no
// parent.
bool ActivityViewer_ActivityList::placed() const
{
    return parentWidget() != nullptr;
}

// ------------------------------------------------------------ appearance

void ActivityViewer_ActivityList::setBGColor(const QColor& colour)
{
    mBGColor = colour;
}

void ActivityViewer_ActivityList::setItemBGColor1(const QColor& colour)
{
    mItemBGColor1 = colour;
    for (size_t i = 0; i < ProcessItems.size(); ++i)
        ProcessItems[i]->setmBackColor(i % 2 == 0 ? mItemBGColor1 : mItemBGColor2);
    update();
}

void ActivityViewer_ActivityList::setItemBGColor2(const QColor& colour)
{
    mItemBGColor2 = colour;
    for (size_t i = 0; i < ProcessItems.size(); ++i)
        ProcessItems[i]->setmBackColor(i % 2 == 0 ? mItemBGColor1 : mItemBGColor2);
    update();
}

void ActivityViewer_ActivityList::setTextColor(const QColor& colour)
{
    mTextColor = colour;
    for (const ItemPtr& row : ProcessItems)
        row->mcProcessLabelText.fill = colour;
    update();
}

void ActivityViewer_ActivityList::setTextFont(const QString& font)
{
    mTextFont = font;
    for (const ItemPtr& row : ProcessItems)
        row->mcProcessLabelText.font = font;
    update();
}

void ActivityViewer_ActivityList::setMiniProgressBar(bool value)
{
    // An unchanged value returns early, so the rows are not told again.
    if (value == mMiniProgressBar)
        return;
    mMiniProgressBar = value;
    for (const ItemPtr& row : ProcessItems)
        row->setMiniProgressBar(value);
}

void ActivityViewer_ActivityList::setProgressLabelAlign(qint64 align)
{
    if (align == mProgressLabelAlign)
        return;
    mProgressLabelAlign = align;
    for (const ItemPtr& row : ProcessItems)
        row->setProgressLabelAlign(align);
}

// ------------------------------------------------------------ opening and anchoring

void ActivityViewer_ActivityList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Event_Open();
}

void ActivityViewer_ActivityList::Event_Open()
{
    // Showing the list again after hiding it must not repeat the opening steps, so only the first
    // show passes this point.
    if (m_opened)
        return;
    m_opened = true;
    m_view->resize(m_view->width(), height());
    m_clear->hide();
    m_scroller->resize(m_scroller->width(), height());
    // Until this is set, resizeEvent moves the child widgets but leaves the row layout alone.
    m_resizeConnected = true;
    m_template->move(m_template->x(), -25000);
    ViewerResizeAcition();
    UpdateDisplay();
}

void ActivityViewer_ActivityList::anchorChildren()
{
    // The canvas keeps all four edges, the scroll bar the top, right and
    // bottom, the clean-up button the left and bottom.
    const int w = width();
    const int h = height();
    // Asks isHidden, which tells what was requested for the widget itself, and not isVisible,
    // which is also false while a parent is not shown. With the button offered in a list 133 high,
    // the canvas gets 118.
    const int canvasHeight = !m_clear->isHidden() && !AutoClearList ? h - ClearButtonHeight : h;
    m_view->setGeometry(0, 0, !m_scroller->isHidden() ? w - m_scroller->width() : w, canvasHeight);
    m_scroller->setGeometry(w - m_scroller->width(), 0, m_scroller->width(), canvasHeight);
    m_clear->move(ClearButtonLeft, h - ClearButtonHeight);
    m_template->resize(std::max(1, w - 40), m_template->height());
}

void ActivityViewer_ActivityList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    anchorChildren();
    if (m_resizeConnected)
        ViewerResizeAcition();
}

// ------------------------------------------------------------ rows joining and leaving

void ActivityViewer_ActivityList::AddItem(const ItemPtr& row)
{
    // A null row is dropped without a message, and onItemAdded is not called for it.
    if (!row || !m_view)
        return;
    // The row is shared and may outlive the list, so its callback holds a guarded pointer that
    // turns null when the list is destroyed.
    row->Changed.attach([list = QPointer<ActivityViewer_ActivityList>(this)] {
        if (list)
            list->RunTimer();
    });
    row->setWidth(m_view->width());
    const bool first = ProcessItems.empty() || ProcessItems.back()->mBackColor() == mItemBGColor2;
    row->setmBackColor(first ? mItemBGColor1 : mItemBGColor2);
    row->mcProcessLabelText.fill = mTextColor;
    row->mcProcessProgressLabelText.fill = mTextColor;
    row->mcProcessLabelText.font = mTextFont;
    row->mcProcessProgressLabelText.font = mTextFont;
    QProgressBar* bar = makeProgressBar(m_view);
    // Parked above the visible area before it is shown, so it does not flash at its creation
    // place; UpdateDisplay moves it to its row.
    bar->move(bar->x(), -2500);
    bar->show();
    row->myProgressBar = bar;
    row->setProgressLabelAlign(mProgressLabelAlign);
    row->setMiniProgressBar(mMiniProgressBar);
    ProcessItems.push_back(row);
    // Must come after the row has joined ProcessItems, because it works out the new scroll range,
    // and the next line uses the maximum it sets to bring the new row into view.
    ViewerResizeAcition();
    m_scroller->setValue(m_scroller->maximum());
    if (ActivityLimit >= 1)
        CheckQueue();
    // Told last, when the row is laid out and the queue has been looked at.
    if (onItemAdded)
        onItemAdded(*this);
}

// A limit below 1 means no limit, and each row is released. Otherwise rows are released from the
// top while places are free: with a limit of 2, one row running and three ready ones queued, only
// the first of the three goes.
void ActivityViewer_ActivityList::CheckQueue()
{
    if (ActivityLimit < 1) {
        for (size_t i = 0; i < ProcessItems.size(); ++i) {
            // The copy keeps the row alive, and the loop reads the size afresh each time, should
            // releasing a row change the list.
            const ItemPtr row = ProcessItems[i];
            row->setQueued(false);
        }
    }
    qint64 running = 0;
    for (const ItemPtr& row : ProcessItems) {
        if (row->Running)
            ++running;
    }
    for (size_t i = 0; i < ProcessItems.size(); ++i) {
        const ItemPtr row = ProcessItems[i];
        if (row->Queued() && row->Ready() && running < ActivityLimit) {
            row->setQueued(false);
            // Counted at once, without waiting for the row to report that it runs; otherwise one
            // pass could release more rows than the limit allows.
            ++running;
        }
    }
}

// A timer already running is not restarted, so a burst of changes within 5 ms ends in one update,
// and a steady stream cannot keep pushing the update back.
void ActivityViewer_ActivityList::RunTimer()
{
    if (m_updateTimer && !m_updateTimer->isActive())
        m_updateTimer->start();
}

void ActivityViewer_ActivityList::UpdateTimer_Action()
{
    m_updateTimer->stop();
    UpdateDisplay();
    m_view->update();
}

// Listeners hear of the cancellation before the layout pass, which may remove the row if finished
// rows are cleared automatically. The queue comes last, so a waiting row can take the place that
// became free.
void ActivityViewer_ActivityList::DoCancel(const ItemPtr& row)
{
    ActivityCancelled.raise(*this, row);
    ViewerResizeAcition();
    if (m_updateTimer)
        m_updateTimer->start();
    CheckQueue();
}

void ActivityViewer_ActivityList::DoFinish(const ItemPtr& row, const QString& message, const QString& file)
{
    ActivityFinished.raise(*this, row, message, file);
    ViewerResizeAcition();
    m_updateTimer->start();
    CheckQueue();
    // Hides the window only when the last row has left through automatic clearing and the owner
    // asked for that. A list placed in another kind of window fails the cast, and that window
    // stays.
    if (ProcessItems.empty() && AutoClearList && CloseAfterAutoCleared) {
        if (auto* host = qobject_cast<ActivityViewer_DefaultActivityWindow*>(window()))
            host->hide();
    }
}

// The copy holds the row until the method ends, after its bar is deleted and its entry erased.
// Indexes above the removed one shift down by one, which is why loops that call this run from the
// end.
void ActivityViewer_ActivityList::removeAt(size_t index, bool release)
{
    const ItemPtr row = ProcessItems[index];
    if (release)
        row->Release();
    if (row->myProgressBar)
        delete row->myProgressBar.data();
    ProcessItems.erase(ProcessItems.begin() + qsizetype(index));
}

// While held, the button stays hidden even if finished rows are present, since DoScroll checks the
// same flag. Letting go runs a layout pass, which offers it again if there is something to clean
// up.
void ActivityViewer_ActivityList::holdClearListButton(bool held)
{
    m_clearHeld = held;
    if (held)
        m_clear->hide();
    ViewerResizeAcition();
}

void ActivityViewer_ActivityList::ClearListAction()
{
    if (!placed())
        return;
    // The second argument removes finished rows even when AutoClearList is off; rows still at work
    // keep their place.
    DoScroll(m_scroller, true);
    UpdateDisplay();
}

bool ActivityViewer_ActivityList::ViewerCancelClose(QWidget* window, bool appQuitting)
{
    Q_UNUSED(window)
    if (!placed())
        return false;
    if (!appQuitting) {
        for (size_t i = ProcessItems.size(); i-- > 0;) {
            const ItemPtr& row = ProcessItems[i];
            // Returning true holds the close back: the window is only hidden and the work
            // continues. The walk starts at the bottom, so idle rows below the first busy one met
            // have already been removed by then.
            if (row->Running || row->Paused()) {
                if (window)
                    window->hide();
                return true;
            }
            removeAt(i, true);
        }
        return false;
    }
    // Quitting: rows that are not at work go; the owners of the others are
    // told to stop (as the cancel button would), and whatever still runs is
    // given its cancelled form. The quit goes on at once, nothing is waited for.
    for (size_t i = ProcessItems.size(); i-- > 0;) {
        if (!ProcessItems[i]->Running && !ProcessItems[i]->Paused())
            removeAt(i, true);
    }
    DoScroll();
    // A copy is walked because cancelling can run a layout pass that takes rows out of
    // ProcessItems; the shared pointers also keep each row alive until its turn is over.
    const std::vector<ItemPtr> atWork = ProcessItems;
    for (const ItemPtr& row : atWork) {
        row->Cancel();
        // Skipped for a row that its owner has already brought to an end in Cancel, so such a row
        // is not cancelled twice.
        if (!row->Done())
            row->DoCancel();
    }
    while (!ProcessItems.empty())
        removeAt(0, true);
    DoScroll();
    update();
    return false;
}

// ------------------------------------------------------------ layout

void ActivityViewer_ActivityList::DoScroll()
{
    DoScroll(m_scroller, false);
}

void ActivityViewer_ActivityList::DoScroll(QScrollBar* scroller, bool clear)
{
    if (!scroller || !placed())
        return;
    const size_t before = ProcessItems.size();
    // Runs from the end, so that removing a row does not shift those still to be looked at.
    for (size_t i = ProcessItems.size(); i-- > 0;) {
        const ItemPtr row = ProcessItems[i];
        // Losing its bar is what marks a row as finished for the rest of the class: the removal
        // below and the offer of the clean-up button both test for a missing bar, not for Done.
        if (row->myProgressBar && row->Done()) {
            delete row->myProgressBar.data();
            row->myProgressBar = nullptr;
        }
        if ((AutoClearList || clear) && !row->myProgressBar)
            removeAt(i, true);
    }
    if (!AutoClearList) {
        const bool offered = !m_clearHeld
            && std::any_of(
                ProcessItems.begin(), ProcessItems.end(), [](const ItemPtr& row) { return !row->myProgressBar; });
        m_clear->setVisible(offered);
        // The canvas gives up 15 pixels at the bottom while the button is offered, so that the
        // button does not cover a row.
        m_view->resize(m_view->width(), offered ? height() - ClearButtonHeight : height());
        m_scroller->resize(m_scroller->width(), m_view->height());
    }
    qint64 total = 0;
    for (size_t i = 0; i < ProcessItems.size(); ++i) {
        const ItemPtr row = ProcessItems[i];
        // Tops are relative to the canvas, so scrolled rows get negative ones: three rows 40 high
        // at scroll value 30 land at -30, 10 and 50.
        row->setTop(total - scroller->value());
        if (row->myProgressBar) {
            // Bars are real widgets and are not skipped by the painting code, so those of rows out
            // of view are hidden here.
            const bool outside = row->Top() > m_view->height() || row->Top() + row->height() < 0;
            row->myProgressBar->setVisible(!outside);
        }
        row->setmBackColor(i % 2 == 0 ? mItemBGColor2 : mItemBGColor1);
        total += row->height();
    }
    // Removed rows change the total height, so the scroll range has to be worked out again. That
    // calls this method once more, but the repeat finds nothing left to remove and the recursion
    // ends.
    if (ProcessItems.size() != before)
        ViewerResizeAcition();
}

void ActivityViewer_ActivityList::ViewerResizeAcition()
{
    DoScroll();
    if (!placed())
        return;
    qint64 total = 0;
    for (const ItemPtr& row : ProcessItems)
        total += row->height();
    // The range is the part that does not fit: 200 pixels of rows in a canvas 133 high give a
    // maximum of 67, and rows that fit give 0, which hides the scroll bar below.
    const int target = int(std::max<qint64>(0, total - m_view->height()));
    if (m_scroller->maximum() != target) {
        m_scroller->setMaximum(target);
        if (m_scroller->value() > target)
            m_scroller->setValue(target);
    }
    if (m_scroller->maximum() < 1) {
        if (!m_scroller->isHidden())
            m_scroller->hide();
        if (m_view->width() != width())
            m_view->resize(width(), m_view->height());
    } else {
        if (m_scroller->isHidden())
            m_scroller->show();
        if (m_view->width() != width() - m_scroller->width())
            m_view->resize(width() - m_scroller->width(), m_view->height());
    }
    // Done last, when the canvas has its final width with or without the scroll bar.
    for (const ItemPtr& row : ProcessItems) {
        if (row->Width() != m_view->width())
            row->setWidth(m_view->width());
    }
}

void ActivityViewer_ActivityList::ScrollerAction()
{
    if (placed())
        DoScroll(m_scroller, false);
}

// ------------------------------------------------------------ display

void ActivityViewer_ActivityList::UpdateDisplay()
{
    if (!placed())
        return;
    ++m_displayUpdates;
    // Refreshes each row's top first, as the bar positions below are worked out from it.
    DoScroll();
    for (size_t i = 0; i < ProcessItems.size(); ++i) {
        const ItemPtr row = ProcessItems[i];
        QProgressBar* bar = row->myProgressBar;
        if (!bar)
            continue;
        // The bar sits below the row's label, 13 pixels down for the small bar and 20 for the
        // normal one.
        const int top = int(row->Top() + (row->MiniProgressBar() ? 13 : 20));
        if (bar->y() != top)
            bar->move(bar->x(), top);
        // A bar that DoScroll has hidden gets neither size nor value here; a later update, once it
        // is back in view, brings it up to date.
        if (!row->NeedsProgressBarResize() || bar->isHidden())
            continue;
        const int iconWidth = row->Icon() ? int(std::trunc(row->Icon()->width)) : 0;
        const int left = iconWidth + 15;
        // For a row 300 wide with an icon of 32, the bar starts at 47 and is 238 wide. Room for
        // the buttons comes off that: 218 if the row can be paused, 233 if it can only be
        // cancelled.
        int width = int(row->Width()) - left - 15;
        if (row->Pauseable())
            width -= 20;
        else if (row->Cancelable())
            width -= 5;
        if (bar->width() != width)
            bar->resize(width, bar->height());
        if (bar->x() != left)
            bar->move(left, bar->y());
        const int value = int(std::lround(row->Progress() * 1000));
        if (bar->value() == value)
            continue;
        // A native bar keeps no value beyond its maximum: a bar that was
        // indeterminate gets its range back before its value.
        if (row->Progress() >= 0 && bar->maximum() != 1000)
            bar->setMaximum(1000);
        // The value is approached from one above. At full progress the step to 1001 lies outside
        // the range and QProgressBar ignores it, so 1000 is then set directly.
        bar->setValue(value + 1);
        bar->setValue(value);
        // Negative progress means the amount is unknown: with minimum and maximum both 0,
        // QProgressBar shows its busy state.
        if (row->Progress() < 0 && bar->maximum() != 0)
            bar->setMaximum(0);
    }
}

void ActivityViewer_ActivityList::ViewContainer_Paint(QPainter& g)
{
    g.fillRect(QRect(0, 0, m_view->width(), m_view->height()), mBGColor);
    for (size_t i = 0; i < ProcessItems.size(); ++i) {
        const ItemPtr row = ProcessItems[i];
        // Rows wholly above or below the canvas are skipped; the test matches the one DoScroll
        // uses for the bars.
        if (row->Top() + row->height() < 0 || row->Top() > m_view->height())
            continue;
        if (row->Width() != m_view->width())
            row->setWidth(m_view->width());
        const QPointF at(double(row->Left()), double(row->Top()));
        row->mBackground.draw(g, at);
        if (row->Icon())
            row->Icon()->draw(g, at);
        row->mcProcessLabelText.draw(g, at);
        row->mcProcessProgressLabelText.draw(g, at);
        // Only a row at work shows these buttons, while the reveal button below depends solely on
        // the row having a file.
        if (row->Running || row->Paused()) {
            if (row->Cancelable())
                row->cancelButton.draw(g, at);
            if (row->Pauseable())
                row->pauseButton.draw(g, at);
        }
        if (!row->TheFile().isEmpty())
            row->revealButton.draw(g, at);
    }
}

void ActivityViewer_ActivityList::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    // Covers what the canvas leaves free, such as the strip beside the clean-up button.
    g.fillRect(rect(), mBGColor);
}

// ------------------------------------------------------------ mouse

ActivityViewer_ActivityList::ItemPtr ActivityViewer_ActivityList::rowAt(int x, int y) const
{
    for (size_t i = 0; i < ProcessItems.size(); ++i) {
        const ItemPtr& row = ProcessItems[i];
        // Both edges count as inside, so a point on a shared edge goes to the upper row: with tops
        // at 0 and 40, y 40 still hits the first.
        if (row->Left() <= x && x <= row->Left() + row->Width() && row->Top() <= y && y <= row->Top() + row->height())
            return row;
    }
    return nullptr;
}

bool ActivityViewer_ActivityList::Event_MouseDown(int x, int y)
{
    const ItemPtr row = rowAt(x, y);
    if (!row)
        return false;
    // Rows work in their own coordinates, so the row's top left corner is taken off: y 50 in a row
    // whose top is 40 arrives as 10.
    row->HandleMouseDown(int(x - row->Left()), int(y - row->Top()));
    return true;
}

void ActivityViewer_ActivityList::Event_MouseMove(int x, int y)
{
    if (const ItemPtr row = rowAt(x, y))
        row->HandleMouseMoved(int(x - row->Left()), int(y - row->Top()));
}

bool ActivityViewer_ActivityList::Event_MouseWheel(int, int, int, int deltaY)
{
    // The sum may go past either end; the scroll bar limits it to its range, and a changed value
    // then reaches DoScroll through ScrollerAction.
    m_scroller->setValue(m_scroller->value() + deltaY);
    return true;
}

void ActivityViewer_ActivityList::ViewContainer_DoubleClick(int x, int y)
{
    const ItemPtr row = rowAt(x, y);
    // Only a row that names a file reacts to a double click; empty space and other rows ignore it.
    if (row && !row->TheFile().isEmpty())
        platform::opener().openFile(row->TheFile());
}

void ActivityViewer_ActivityList::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!Event_MouseDown(at.x(), at.y()))
        QWidget::mousePressEvent(event);
}

void ActivityViewer_ActivityList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Event_MouseMove(at.x(), at.y());
}

void ActivityViewer_ActivityList::wheelEvent(QWheelEvent* event)
{
    // Three lines a notch; a positive step shows rows further down.
    const int steps = -event->angleDelta().y() / 40;
    // A usual notch towards the user is -120, which gives 3 and moves the rows up by three pixels,
    // as the scroll value is counted in pixels.
    Event_MouseWheel(0, 0, 0, steps);
    event->accept();
}
