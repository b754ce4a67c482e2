/*
 * Lays out, paints and operates a strip of overlapping tabs, optionally paired with a stacked
 * widget whose page n belongs to tab n. Two lists share the same tab objects: tabs keeps their
 * order along the strip, drawOrder their painting order, and the last entry of drawOrder is the
 * selected tab. Mouse positions are divided by Scale into drawing units before tabs see them, and
 * a counted release selects or removes the tab. Changes that affect lengths go through
 * sizeChanged, which refits, places and renumbers the tabs, and then request a paint. Painting
 * also works out which tabs do not fit and offers those through a menu button.
 */
#include "ui/common/tabs/CustomTabPanelTabs.h"

#include "ui/common/tabs/ControlArt.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QImage& art(const char* name)
{
    return ControlArt::picture(QLatin1String(name));
}

// One function shared by every strip in the program; while it is empty, ticks() uses its own
// timer.
std::function<qint64()>& tickSource()
{
    static std::function<qint64()> source;
    return source;
}

// Counts sixtieths of a second with whole-number division: 16 ms is still tick 0, 17 ms is tick 1
// and 50 ms is tick 3.
qint64 ticks()
{
    if (tickSource())
        return tickSource()();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed() * 60 / 1000;
}

// Blocks until the menu closes and returns the tag of the chosen item. A dismissed menu gives -1,
// which cannot be confused with tag 0, the first tab.
int defaultMenuChooser(const QList<CustomTabPanelTabs::HiddenTabItem>& items, const QPoint& at)
{
    QMenu menu;
    for (const auto& item : items) {
        QAction* action = menu.addAction(item.caption);
        action->setData(item.tag);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
    QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : -1;
}

} // namespace

CustomTabPanelTabs::CustomTabPanelTabs(QWidget* parent)
    : QWidget(parent)
    , m_chooseHiddenTab(defaultMenuChooser)
{
    // Without tracking, Qt delivers moves only while a button is held, and hovering would never
    // reach Event_MouseMove.
    setMouseTracking(true);
}

CustomTabPanelTabs::~CustomTabPanelTabs() = default;

// The source must keep advancing, because animateTabs loops on it until the next tick arrives.
void CustomTabPanelTabs::setTickSource(std::function<qint64()> source)
{
    tickSource() = std::move(source);
}

// ---- opening and events from the platform ----

void CustomTabPanelTabs::Event_Open()
{
    // Painting goes straight to the widget: Qt double-buffers every widget itself.
    mDoubleBuffer = false;
    fitSize();
    scrollRightIcn = std::make_unique<LittleMiscButton>(
        art("moreTabsData.png"), art("moreTabsMask.png"), art("moreTabsMaskOver.png"), art("moreTabsMaskClicked.png"));
    // Nothing is hidden until a paint has found a tab that does not fit; until
    // then the button has no place and must not take presses at the strip's corner.
    scrollRightIcn->visible = false;
    // Recorded after fitSize, so CheckBackBuffer lays the tabs out again only for size changes
    // that come later.
    lastWidth = width();
    lastHeight = height();
    if (Open)
        Open();
}

QPoint CustomTabPanelTabs::drawingPoint(int x, int y) const
{
    // Scale is never 0: a strip of no height keeps the last scale it painted with.
    return QPoint(static_cast<int>(x / Scale), static_cast<int>(y / Scale));
}

void CustomTabPanelTabs::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Qt keeps sending moves and the release to the widget that got the press, so this flag lets
    // the handlers below drop those belonging to a press that hit nothing.
    m_pressTaken = Event_MouseDown(at.x(), at.y());
}

void CustomTabPanelTabs::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() != Qt::NoButton) {
        if (m_pressTaken)
            Event_MouseDrag(at.x(), at.y());
    } else {
        Event_MouseMove(at.x(), at.y());
    }
}

void CustomTabPanelTabs::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressTaken)
        return;
    // Cleared before the release is handled, since that can run callbacks, and events arriving
    // during one must not find the press still marked as taken.
    m_pressTaken = false;
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

void CustomTabPanelTabs::leaveEvent(QEvent*)
{
    Event_MouseExit();
}

void CustomTabPanelTabs::wheelEvent(QWheelEvent* event)
{
    // The wheel is not the strip's: let the window scroll.
    event->ignore();
}

// Offers the press to the menu button first and then to the tabs, and returns whether one took it.
// The tab that did stays in currentActionTab to receive the drags and the release.
bool CustomTabPanelTabs::Event_MouseDown(int x, int y)
{
    if (!isEnabled())
        return false;
    currentActionTab.reset();
    const QPoint p = drawingPoint(x, y);
    if (scrollRightIcn && scrollRightIcn->mouseDown(p.x(), p.y())) {
        Repaint();
        doContextualMissingTabs();
        // Reports the press as taken while currentActionTab is empty; that pair is what sends the
        // release to the button in Event_MouseUp.
        return true;
    }
    // Runs from the last painted tab to the first, so where two tabs overlap the press goes to the
    // one seen on top.
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        if ((*it)->mouseDown(p.x(), p.y())) {
            currentActionTab = *it;
            break;
        }
    }
    Repaint();
    return currentActionTab != nullptr;
}

void CustomTabPanelTabs::Event_MouseDrag(int x, int y)
{
    if (!currentActionTab)
        return;
    const QPoint p = drawingPoint(x, y);
    if (currentActionTab->mouseDrag(p.x(), p.y()))
        Repaint();
}

void CustomTabPanelTabs::Event_MouseUp(int x, int y)
{
    const QPoint p = drawingPoint(x, y);
    if (!currentActionTab) {
        if (scrollRightIcn)
            scrollRightIcn->mouseUp(p.x(), p.y());
        Repaint();
        return;
    }
    // The tab must be asked before mouseUp, which clears its closing state.
    const std::shared_ptr<CustomTab> pressed = currentActionTab;
    const bool wasClosing = pressed->isClosing();
    const bool counts = pressed->mouseUp(p.x(), p.y());
    // The local pointer keeps the tab alive through this call, as removeTab drops it from both
    // lists and from currentActionTab.
    if (counts && wasClosing)
        removeTab(pressed->index());
    else if (counts)
        setValue(pressed->index());
    Repaint();
}

void CustomTabPanelTabs::Event_MouseMove(int x, int y)
{
    const QPoint p = drawingPoint(x, y);
    bool changed = false;
    // The call stands left of the || so that every tab hears of the move. The other way round, the
    // first tab to report a change would keep later ones from noticing that the pointer had left
    // them.
    for (const auto& tab : tabs)
        changed = tab->mouseMove(p.x(), p.y()) || changed;
    if (!changed && scrollRightIcn)
        changed = scrollRightIcn->mouseMove(p.x(), p.y());
    if (changed)
        Repaint();
}

void CustomTabPanelTabs::Event_MouseExit()
{
    // The point (-1, -1) lies off the strip, so the button sees the pointer as gone and can drop
    // its hover look.
    if (scrollRightIcn && scrollRightIcn->mouseMove(-1, -1))
        Repaint();
}

void CustomTabPanelTabs::paintEvent(QPaintEvent*)
{
    // A strip of no size has nothing to show and no scale to derive.
    if (height() <= 0 || width() <= 0)
        return;
    CheckBackBuffer();
    // A strip 54 pixels thick is drawn at Scale 2. Mouse handling reads the value left here, so
    // presses are matched to what was last painted.
    Scale = thickness() / kDesignThickness;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.scale(Scale, Scale);
    Repaint(g);
}

// ---- model and tab operations ----

void CustomTabPanelTabs::appendTab(const QString& caption)
{
    appendTab(std::make_shared<CustomTab>(caption, QImage(), false, tabFacing));
}

void CustomTabPanelTabs::appendTab(const QString& caption, bool closeBox)
{
    appendTab(std::make_shared<CustomTab>(caption, QImage(), closeBox, tabFacing));
}

void CustomTabPanelTabs::appendTab(const QString& caption, const QImage& icon)
{
    appendTab(std::make_shared<CustomTab>(caption, icon, false, tabFacing));
}

void CustomTabPanelTabs::appendTab(const QString& caption, const QImage& icon, bool closeBox)
{
    appendTab(std::make_shared<CustomTab>(caption, icon, closeBox, tabFacing));
}

void CustomTabPanelTabs::appendTab(const QString& caption, const QString& tabNumber, bool closeBox)
{
    // The numbered tab is always built for facing 0.
    appendTab(std::make_shared<CustomTab>(caption, tabNumber, closeBox, 0));
}

void CustomTabPanelTabs::appendTab(std::shared_ptr<CustomTab> t)
{
    // The position across the strip is set here; fixLocations later rewrites only the coordinate
    // along it.
    switch (tabFacing) {
    case 0:
        t->setX(nextLoc);
        t->setY(0);
        break;
    case 1:
        t->setX(nextLoc);
        t->setY(art("tabSeparatorS.png").height());
        break;
    case 2:
        t->setX(art("tabSeparatorW.png").width());
        t->setY(nextLoc);
        break;
    case 3:
        t->setX(0);
        t->setY(nextLoc);
        break;
    default:
        break;
    }
    tabs.push_back(t);
    // Going to the end of drawOrder makes the new tab the selected one, so value() below returns
    // its index.
    drawOrder.push_back(t);
    t->setIndex(tabCount() - 1);
    sizeChanged();
    Repaint();
    if (panel) {
        // The page is added before doTabChange, which selects it by the tab's index; appending to
        // both sides keeps the numbers paired.
        panel->addWidget(new QWidget(panel));
        if (PanelPageAdded)
            PanelPageAdded(panel, value());
    }
    doTabChange(value());
}

// The strip keeps ownership; the pointer must not be held past the tab's removal. An index out of
// range gives nullptr.
const CustomTab* CustomTabPanelTabs::tab(int index) const
{
    return validIndex(index) ? tabs[index].get() : nullptr;
}

QString CustomTabPanelTabs::caption(int index) const
{
    return validIndex(index) ? tabs[index]->caption() : QString();
}

void CustomTabPanelTabs::setCaption(int index, const QString& text)
{
    if (!validIndex(index))
        return;
    tabs[index]->setCaption(text);
    // A new caption can change the tab's natural length, so the whole strip is fitted again and
    // not just this tab.
    sizeChanged();
    Repaint();
}

bool CustomTabPanelTabs::closeBox(int index) const
{
    return validIndex(index) && tabs[index]->closeBox();
}

void CustomTabPanelTabs::setCloseBox(int index, bool on)
{
    if (!validIndex(index))
        return;
    tabs[index]->setCloseBox(on);
    sizeChanged();
    Repaint();
}

bool CustomTabPanelTabs::enabled(int index) const
{
    return validIndex(index) && tabs[index]->enabled;
}

// Affects later choices only: setValue refuses a disabled tab, but one that is already in front
// stays there.
void CustomTabPanelTabs::setEnabled(int index, bool on)
{
    if (!validIndex(index))
        return;
    tabs[index]->enabled = on;
    Repaint();
}

QImage CustomTabPanelTabs::icon(int index) const
{
    return validIndex(index) ? tabs[index]->icon() : QImage();
}

void CustomTabPanelTabs::setIcon(int index, const QImage& picture)
{
    if (!validIndex(index))
        return;
    tabs[index]->setIcon(picture);
    sizeChanged();
    Repaint();
}

// Leaves the panel's pages alone and does not call TabRemoved. nextLoc needs no reset, because the
// next appendTab runs fixLocations, which starts again from 0.
void CustomTabPanelTabs::clear()
{
    tabs.clear();
    drawOrder.clear();
    currentActionTab.reset();
    Repaint();
}

// A null panel is ignored; detachPanel is the way to let go of one.
void CustomTabPanelTabs::attachPanel(QStackedWidget* newPanel)
{
    if (newPanel)
        panel = newPanel;
}

void CustomTabPanelTabs::detachPanel()
{
    panel = nullptr;
}

// Only schedules a paint, and Qt merges several requests into one, so methods may call it freely
// even when a method they use has done so already.
void CustomTabPanelTabs::Repaint()
{
    update();
}

void CustomTabPanelTabs::setScale(double scale)
{
    // Zero and negative values are refused because drawingPoint divides by Scale.
    if (scale > 0)
        Scale = scale;
    update();
}

void CustomTabPanelTabs::setFacing(int facing)
{
    if (facing == tabFacing)
        return;
    tabFacing = facing;
    fitSize();
}

// Reads the index stored in the front tab, or gives -1 for an empty strip. Both lists hold the
// same tabs, so testing one guards back() on the other.
int CustomTabPanelTabs::value() const
{
    if (tabs.empty())
        return -1;
    return drawOrder.back()->index();
}

// Indexes past either end wrap round: with four tabs, 4 selects tab 0 and -1 selects tab 3. If the
// tab arrived at is disabled, the selection stays as it was. On an empty strip no index passes
// enabled().
void CustomTabPanelTabs::setValue(int n)
{
    const int last = tabCount() - 1;
    const int current = value();
    if (n == current)
        return;
    int chosen = n;
    if (n > last)
        chosen = 0;
    else if (n < 0)
        chosen = last;
    if (enabled(chosen)) {
        moveTabToFront(chosen);
        doTabChange(chosen);
    }
    Repaint();
}

// Callers update drawOrder first, and the panel switches before TabChanged runs, so a handler
// finds both value() and the shown page already at the new tab.
void CustomTabPanelTabs::doTabChange(int index)
{
    if (panel)
        panel->setCurrentIndex(index);
    if (TabChanged)
        TabChanged(index);
    Repaint();
}

// Runs after the tab has left both lists; index is the place it had, which is still the place of
// its page.
void CustomTabPanelTabs::doTabRemove(int index)
{
    if (panel) {
        if (QWidget* page = panel->widget(index)) {
            panel->removeWidget(page);
            page->deleteLater();
        }
        if (!drawOrder.empty()) {
            // The front tab is searched for by pointer because its stored index is stale until
            // sizeChanged renumbers the tabs. After removing tab 0 of three with tab 2 in front,
            // index() still says 2 while its page is now 1.
            const auto found = std::find(tabs.begin(), tabs.end(), drawOrder.back());
            panel->setCurrentIndex(static_cast<int>(found - tabs.begin()));
        }
    }
    // Comes before TabRemoved so that the handler sees the tabs renumbered and in their final
    // places.
    sizeChanged();
    if (TabRemoved)
        TabRemoved(index);
    Repaint();
}

// ---- removal, front order, slide and hidden-tab menu ----

void CustomTabPanelTabs::moveTabToFront(int index)
{
    if (tabs.empty() || !validIndex(index))
        return;
    // drawIndex matches stored indexes, so these must be up to date here. The other tabs keep
    // their relative order, which makes drawOrder a record of recent use.
    drawOrder.erase(drawOrder.begin() + drawIndex(index));
    drawOrder.push_back(tabs[index]);
}

// CancelRemoveTab can veto the removal by returning true. The index is checked after that call, as
// the handler may itself change the tabs.
void CustomTabPanelTabs::removeTab(int index)
{
    if (CancelRemoveTab && CancelRemoveTab(index))
        return;
    if (!validIndex(index))
        return;
    const std::shared_ptr<CustomTab> removed = tabs[index];
    tabs.erase(tabs.begin() + index);
    const auto inDraw = std::find(drawOrder.begin(), drawOrder.end(), removed);
    // When the front tab goes, the entry now last in drawOrder, the one in front before it,
    // becomes the selected tab.
    if (inDraw != drawOrder.end())
        drawOrder.erase(inDraw);
    if (currentActionTab == removed)
        currentActionTab.reset();
    const int overlap = art("rightTabOutline.png").width();
    int target = 0;
    if (index > 0) {
        const CustomTab& before = *tabs[index - 1];
        // This is where the removed tab began, since neighbours overlap by the width of an edge
        // picture. With an overlap of 20, a tab at 60 that is 100 long puts the target at 140.
        target = horizontal() ? before.x() + before.width() - overlap : before.y() + before.height() - overlap;
    }
    // The slide must run before doTabRemove, whose layout would move the tabs to their final
    // places at once.
    if (horizontal())
        animateTabsLeft(index, target);
    else
        animateTabsUp(index, target);
    doTabRemove(index);
    Repaint();
}

void CustomTabPanelTabs::animateTabsLeft(int first, int target)
{
    animateTabs(first, target, true);
}

void CustomTabPanelTabs::animateTabsUp(int first, int target)
{
    animateTabs(first, target, false);
}

// Seven moves, one per tick; each move is painted at once, since the slide
// keeps the thread until it ends. The re-layout that follows puts every tab on
// its exact place.
void CustomTabPanelTabs::animateTabs(int first, int target, bool alongX)
{
    // Removing the last tab leaves nothing behind it to slide, and this also covers a strip that
    // has become empty.
    if (first > tabCount() - 1) {
        Repaint();
        return;
    }
    const int start = alongX ? tabs[first]->x() : tabs[first]->y();
    // Whole-number division may fall short: a gap of 100 gives steps of 14, so seven moves cover
    // 98 and the layout closes the last 2.
    const int step = (start - target) / 7;
    qint64 lastTick = 0;
    for (int pass = 0; pass < 7; ++pass) {
        for (int i = first; i < tabCount(); ++i) {
            CustomTab& t = *tabs[i];
            if (alongX)
                t.setX(t.x() - step);
            else
                t.setY(t.y() - step);
        }
        qint64 now = ticks();
        // Waits until the tick count passes the previous move's. On the built-in clock the seven
        // moves take about a tenth of a second.
        while (now < lastTick + 1)
            now = ticks();
        lastTick = now;
        if (isVisible())
            repaint();
    }
}

// Lists the tabs from hiddenIndex to the end, as the latest paint left it, so some entries may be
// visible tabs. The current one carries the check mark.
void CustomTabPanelTabs::doContextualMissingTabs()
{
    QList<HiddenTabItem> items;
    const int current = value();
    for (int i = hiddenIndex; i < tabCount(); ++i)
        items.push_back({ caption(i), i, i == current });
    // The button's y is in drawing units, while mapToGlobal needs widget pixels.
    const int iconTop = scrollRightIcn ? static_cast<int>(scrollRightIcn->y * Scale) : 0;
    const QPoint at = mapToGlobal(QPoint(width(), iconTop));
    const int chosen = m_chooseHiddenTab ? m_chooseHiddenTab(items, at) : -1;
    // A dismissed menu must not reach setValue, which would take -1 as a wrap to the last tab.
    if (chosen >= 0)
        setValue(chosen);
}

// ---- layout and painting ----

void CustomTabPanelTabs::fitSize()
{
    // Only the size across the strip is set; its length stays as it is.
    const int thickness = art("tabBackground.png").height() + art("tabSeparator.png").height();
    if (horizontal())
        resize(width(), thickness);
    else if (tabFacing == 2 || tabFacing == 3)
        resize(thickness, height());
}

// Places the tabs one after another, each starting one overlap before the previous one ends, and
// renumbers them. With an overlap of 20, two tabs of 100 start at 0 and 80, and nextLoc ends at
// 160, where appendTab puts the next.
void CustomTabPanelTabs::fixLocations()
{
    const int overlap = art("rightTabOutline.png").width();
    nextLoc = 0;
    for (int i = 0; i < tabCount(); ++i) {
        CustomTab& t = *tabs[i];
        if (horizontal()) {
            t.setX(nextLoc);
            t.setIndex(i);
            nextLoc += t.width() - overlap;
        } else if (tabFacing == 2 || tabFacing == 3) {
            t.setY(nextLoc);
            t.setIndex(i);
            nextLoc += t.height() - overlap;
        }
    }
}

// The strip's length in drawing units: its extent along the tabs x 27 / its
// thickness. A strip of no thickness has no length, and nothing fits in it.
double CustomTabPanelTabs::stripLength() const
{
    const int along = horizontal() ? width() : height();
    // For example, a strip 540 pixels long and 54 thick is 270 units long.
    return thickness() > 0 ? along * kDesignThickness / thickness() : 0.0;
}

// Horizontal strips are as thick as they are high, vertical ones as they are wide.
int CustomTabPanelTabs::thickness() const
{
    return (tabFacing == 2 || tabFacing == 3) ? width() : height();
}

// Fits the tabs to the strip: each is at most an equal share of the strip,
// so a long caption is shortened rather than pushing the other tabs out of
// sight; when the tabs run past the strip's end they all shrink (down to
// their least length) and when there is room they grow back toward their
// natural length. Only tabs that do not fit at their least length are left
// to the hidden-tab menu.
void CustomTabPanelTabs::sizeChanged()
{
    const int count = tabCount();
    if (count > 0 && (horizontal() || tabFacing == 2 || tabFacing == 3)) {
        const int overlap = art("rightTabOutline.png").width();
        const double length = stripLength();
        // Overlaps are added back because each is covered by two tabs. For a length of 400, three
        // tabs and an overlap of 20, the share is 440 / 3, floored to 146, and the tabs end at
        // 398.
        const int share = static_cast<int>(std::floor((length + (count - 1) * overlap) / count));
        const auto along = [this](const CustomTab& t) { return horizontal() ? t.width() : t.height(); };
        const auto setAlong = [this](CustomTab& t, int value) {
            if (horizontal())
                t.setWidth(value);
            else
                t.setHeight(value);
        };
        // A tab held at a limit leaves part of the difference to the others, so the rest is
        // measured and spread again, for at most as many passes as there are tabs.
        for (int pass = 0; pass < count; ++pass) {
            fixLocations();
            const CustomTab& last = *tabs.back();
            const double rest = length - ((horizontal() ? last.x() : last.y()) + along(last));
            const double even = rest / count;
            // Shrinking rounds away from zero so that the whole overrun is covered: -10 over three
            // tabs gives -4 each, where -3 would leave one unit too many.
            const int d = static_cast<int>(rest < 0 ? std::floor(even) : std::round(even));
            bool changed = false;
            for (const auto& t : tabs) {
                const int before = along(*t);
                setAlong(*t, std::min(before + d, share));
                // The length is read back from the tab, which need not settle on the one asked
                // for; the loop ends once no tab has moved.
                changed = changed || along(*t) != before;
            }
            if (!changed)
                break;
        }
    }
    // The last pass may have changed lengths after its tabs were placed, so they are placed once
    // more. An empty strip also gets nextLoc back to 0 here.
    fixLocations();
}

// Compares in drawing units, and a tab that ends exactly at the strip's end still fits.
bool CustomTabPanelTabs::tabFits(const CustomTab& t) const
{
    if (horizontal())
        return t.x() + t.width() <= stripLength();
    if (tabFacing == 2 || tabFacing == 3)
        return t.y() + t.height() <= stripLength();
    return false;
}

// Gives 0 also when nothing matches, so the index has to be checked beforehand, as moveTabToFront
// does.
int CustomTabPanelTabs::drawIndex(int index) const
{
    for (size_t p = 0; p < drawOrder.size(); ++p) {
        if (drawOrder[p]->index() == index)
            return static_cast<int>(p);
    }
    return 0;
}

void CustomTabPanelTabs::CheckBackBuffer()
{
    if (mDoubleBuffer) {
        if (mBackBuffer.isNull() || mBackBuffer.size() != size()) {
            mBackBuffer = ControlArt::newPicture(width(), height());
            sizeChanged();
        }
        return;
    }
    // This is how a resized widget gets its tabs refitted: the next paint notices the new size
    // before it draws.
    if (width() != lastWidth || height() != lastHeight) {
        lastWidth = width();
        lastHeight = height();
        sizeChanged();
    }
}

// Expects a painter already scaled by Scale, so the widget's pixel size is divided by it: 540 by
// 54 at Scale 2 is drawn as 270 by 27. Layers go down in order: background, separator band, tabs,
// menu button, veil.
void CustomTabPanelTabs::Repaint(QPainter& g)
{
    const double units = Scale > 0 ? Scale : 1.0;
    const double gWidth = width() / units;
    const double gHeight = height() / units;
    if (!m_transparent)
        g.fillRect(QRectF(0, 0, gWidth, gHeight), QColor(0xEE, 0xEE, 0xEE));
    g.setPen(QColor(0xAA, 0xAA, 0xAA));
    const double length = stripLength();
    // The band runs along the bottom for facing 0, the top for 1, the left for 2 and the right for
    // 3.
    switch (tabFacing) {
    case 0: {
        const QImage& band = art("tabSeparator.png");
        g.drawImage(QRectF(0, gHeight - band.height(), gWidth, band.height()), band);
        g.drawLine(QPointF(0, gHeight), QPointF(0, gHeight - band.height()));
        g.drawLine(QPointF(gWidth - 1, gHeight), QPointF(gWidth - 1, gHeight - band.height()));
        break;
    }
    case 1: {
        const QImage& band = art("tabSeparatorS.png");
        g.drawImage(QRectF(0, 0, length, band.height()), band);
        g.drawLine(QPointF(0, 0), QPointF(0, band.height() - 1));
        g.drawLine(QPointF(length - 1, 0), QPointF(length - 1, band.height() - 1));
        break;
    }
    case 2: {
        const QImage& band = art("tabSeparatorE.png");
        g.drawImage(QRectF(0, 0, band.width(), length), band);
        g.drawLine(QPointF(0, 0), QPointF(band.width() - 1, 0));
        g.drawLine(QPointF(0, length - 1), QPointF(band.width() - 1, length - 1));
        break;
    }
    case 3: {
        const QImage& band = art("tabSeparatorW.png");
        g.drawImage(QRectF(gWidth - band.width(), 0, band.width(), length), band);
        g.drawLine(QPointF(gWidth, 0), QPointF(gWidth - band.width(), 0));
        g.drawLine(QPointF(gWidth, length - 1), QPointF(gWidth - band.width(), length - 1));
        break;
    }
    default:
        break;
    }
    if (tabs.empty())
        return;

    // Starting from the front tab's index keeps the selected tab in the menu. With tab 2 in front
    // and tabs 4 and 5 not fitting, the menu lists 2 to 5.
    hiddenIndex = drawOrder.back()->index();
    bool anyHidden = false;
    for (size_t p = 0; p < drawOrder.size(); ++p) {
        CustomTab& t = *drawOrder[p];
        t.visible = tabFits(t);
        if (!t.visible) {
            anyHidden = true;
            hiddenIndex = std::min(hiddenIndex, t.index());
        }
        // The last tab in drawOrder gets the front look and is painted over its neighbours' edges.
        t.paint(g, p + 1 == drawOrder.size());
    }

    if (scrollRightIcn) {
        scrollRightIcn->x = static_cast<int>(gWidth - 17);
        if (tabFacing == 0) {
            scrollRightIcn->y = 2;
        } else if (tabFacing == 1 || tabFacing == 2) {
            scrollRightIcn->y = static_cast<int>(gHeight - scrollRightIcn->height() - 2);
        } else if (tabFacing == 3) {
            // Facing 3 has its band on the right, so the button moves left to clear it.
            scrollRightIcn->x -= art("tabSeparatorW.png").width() + 1;
            scrollRightIcn->y = static_cast<int>(gHeight - scrollRightIcn->height() - 2);
        }
        scrollRightIcn->visible = anyHidden;
        scrollRightIcn->paint(g, 0, 0);
    }

    // Alpha is 255 - 136 = 119, a white veil of nearly half strength. It comes last so that it
    // pales the tabs and the button as well.
    if (!isActiveWindow() || !isEnabled())
        g.fillRect(QRectF(0, 0, gWidth, gHeight), QColor(255, 255, 255, 255 - 0x88));
}
