/*
 * Drives CustomTabPanelTabs the way a window would and checks its selection, removal, mouse
 * handling, overflow and resizing. The fixture turns the strip's callbacks into strings in one
 * list, so a test can compare both which events came and in what order. Appending raises events
 * too, so tests add their tabs, clear the list and then act. Which tabs are visible is settled
 * during painting, so tests that read visibility grab the strip first. The last test leaves the
 * strip aside and checks how fittedTabCaption cuts a caption to a given width.
 */
#include "ui/common/tabs/ControlArt.h"
#include "ui/common/tabs/CustomTab.h"
#include "ui/common/tabs/CustomTabPanelTabs.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The number of pixels neighbouring tabs share, read from the outline picture itself so that the
// position checks follow the artwork instead of repeating a number.
int overlap()
{
    return ControlArt::picture(QStringLiteral("rightTabOutline.png")).width();
}

// Delivers one mouse event synchronously, so its effects can be checked on the next line. Qt
// separates the button that caused an event from the buttons held after it: a move has no causing
// button, and a release names the left button while the caller passes NoButton as held.
void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget, QPoint at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// A strip opened and sized as a window would, recording the events it raises.
class TabStripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The slide waits for ticks; this counter advances on every read.
        CustomTabPanelTabs::setTickSource([this] { return ++tick; });
        strip.TabChanged = [this](int i) { events.push_back("changed " + std::to_string(i)); };
        strip.TabRemoved = [this](int i) { events.push_back("removed " + std::to_string(i)); };
        strip.PanelPageAdded = [this](QStackedWidget*, int i) { events.push_back("page " + std::to_string(i)); };
        // No test may block on a real menu.
        strip.setMenuChooser([](const QList<CustomTabPanelTabs::HiddenTabItem>&, const QPoint&) {
            ADD_FAILURE() << "unexpected hidden-tab menu";
            return -1;
        });
        strip.Event_Open();
        strip.resize(600, strip.height());
    }
    // The tick source is set on the class, not on one strip, and its lambda holds this fixture, so
    // it must be dropped before the fixture is destroyed.
    void TearDown() override { CustomTabPanelTabs::setTickSource(nullptr); }

    void addTabs(std::initializer_list<const char*> captions)
    {
        for (const char* caption : captions)
            strip.appendTab(QLatin1String(caption));
        events.clear();
    }
    // Paints once, as the platform would, which decides the hidden tabs.
    void paint() { (void)strip.grab(); }
    // Turns a tab's place into a point for the mouse. Tab coordinates are unscaled while events
    // use widget pixels, so both are multiplied by the scale: at scale 2 a tab at x 40 and 60 wide
    // gives (140, 20). The fixed depth of 10 suits a horizontal strip.
    QPoint centreOf(int index) const
    {
        const CustomTab* t = strip.tab(index);
        const double scale = strip.get_scale();
        return QPoint(static_cast<int>((t->x() + t->width() / 2) * scale), static_cast<int>(10 * scale));
    }

    qint64 tick = 0;
    CustomTabPanelTabs strip;
    std::vector<std::string> events;
};

} // namespace

TEST_F(TabStripTest, NewStripAnswersNeutralValues)
{
    EXPECT_EQ(strip.height(), 27) << "the tab thickness plus the band";
    EXPECT_EQ(strip.value(), -1);
    EXPECT_EQ(strip.tabCount(), 0);
    EXPECT_EQ(strip.caption(0), QString());
    EXPECT_FALSE(strip.closeBox(0));
    EXPECT_FALSE(strip.enabled(0));
    EXPECT_TRUE(strip.icon(0).isNull());
    strip.setCaption(0, QStringLiteral("x"));
    strip.setValue(-1);
    strip.setValue(3);
    EXPECT_TRUE(events.empty());
    EXPECT_NE(strip.overflowButton(), nullptr) << "made by the open pass";
}

TEST_F(TabStripTest, AppendingSelectsEachNewTabAndFillsTheAttachedPanel)
{
    QStackedWidget panel;
    strip.attachPanel(&panel);
    strip.attachPanel(nullptr);
    strip.appendTab(QStringLiteral("Client"));
    strip.appendTab(QStringLiteral("Spouse"));
    strip.appendTab(QStringLiteral("Notes"));
    // Each append raises the page event before the selection event, so a PanelPageAdded handler
    // runs before TabChanged for the same index.
    const std::vector<std::string> expected { "page 0", "changed 0", "page 1", "changed 1", "page 2", "changed 2" };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(strip.value(), 2);
    EXPECT_EQ(panel.count(), 3);
    EXPECT_EQ(panel.currentIndex(), 2);
    // Tabs stand end to end, each overlapping the one before by the edge width.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(strip.tab(i)->x(), strip.tab(i - 1)->x() + strip.tab(i - 1)->width() - overlap());
    EXPECT_EQ(strip.nextLocation(), strip.tab(2)->x() + strip.tab(2)->width() - overlap());

    strip.clear();
    EXPECT_EQ(strip.value(), -1);
    EXPECT_EQ(panel.count(), 3) << "clear leaves the panel's pages alone";
}

TEST_F(TabStripTest, WritingValueFollowsTheSelectionRules)
{
    addTabs({ "A", "B", "C" });
    struct Step
    {
        int write;
        int expectedValue;
        std::vector<std::string> expectedEvents;
    };
    // The steps run in sequence on one strip, so each result also depends on the step before: the
    // second write of 0 is silent because the first already selected tab 0. Writes out of range go
    // to the opposite end, 7 to tab 0 and -1 to tab 2.
    const Step steps[] = {
        { 0, 0, { "changed 0" } },
        { 0, 0, {} }, // the selected index again: nothing
        { 7, 0, { "changed 0" } }, // above the last: tab 0, even when selected
        { -1, 2, { "changed 2" } }, // below 0: the last tab
        { 1, 1, { "changed 1" } },
    };
    for (const Step& step : steps) {
        events.clear();
        strip.setValue(step.write);
        EXPECT_EQ(strip.value(), step.expectedValue) << "write " << step.write;
        EXPECT_EQ(events, step.expectedEvents) << "write " << step.write;
    }
    strip.setEnabled(2, false);
    events.clear();
    strip.setValue(2);
    EXPECT_EQ(strip.value(), 1) << "a disabled tab is not selected";
    EXPECT_TRUE(events.empty());
}

// A number text overrides the strip's facing of 2 for that tab alone; the next tab, added without
// one, takes the strip's facing again.
TEST_F(TabStripTest, NumberedTabsAreAlwaysBuiltForFacingZero)
{
    CustomTabPanelTabs vertical;
    vertical.setFacing(2);
    vertical.appendTab(QStringLiteral("Inbox"), QStringLiteral("3"), false);
    EXPECT_EQ(vertical.tab(0)->facing(), 0);
    vertical.appendTab(QStringLiteral("Sent"));
    EXPECT_EQ(vertical.tab(1)->facing(), 2);
}

// Removing a tab before the selected one shifts the selected index from 2 to 1 while C stays
// selected. The panel loses the matching page, so its current index has to move in step.
TEST_F(TabStripTest, RemovingTheSelectedTabsNeighbourKeepsThePanelOnItsPage)
{
    QStackedWidget panel;
    strip.attachPanel(&panel);
    addTabs({ "A", "B", "C", "D" });
    strip.setValue(2);
    events.clear();
    strip.removeTab(1);
    EXPECT_EQ(events, std::vector<std::string> { "removed 1" }) << "no TabChanged on removal";
    EXPECT_EQ(strip.value(), 1) << "C is now tab 1";
    EXPECT_EQ(strip.caption(1), QStringLiteral("C"));
    EXPECT_EQ(panel.count(), 3);
    EXPECT_EQ(panel.currentIndex(), 1);
    // The slide took its seven passes from the tick source, then the layout closed the gap.
    EXPECT_GE(tick, 7);
    EXPECT_EQ(strip.tab(1)->x(), strip.tab(0)->x() + strip.tab(0)->width() - overlap());
}

// Selection falls back to the tab chosen earlier, not to a neighbour: after 0 and then 2 were
// selected, removing 2 goes to 0 although tab 1 stands next to it.
TEST_F(TabStripTest, RemovingTheSelectedTabSelectsTheOneBroughtForwardBeforeIt)
{
    addTabs({ "A", "B", "C" });
    strip.setValue(0);
    strip.setValue(2);
    events.clear();
    strip.removeTab(2);
    EXPECT_EQ(strip.value(), 0);
    EXPECT_EQ(events, std::vector<std::string> { "removed 2" });
}

// The callback is asked even about indexes that have no tab, so -1 and 5 reach it as well;
// answering true keeps the tab. With the veto lifted, those two indexes still remove nothing.
TEST_F(TabStripTest, CancelRemoveTabComesFirstAndCanVeto)
{
    addTabs({ "A", "B" });
    std::vector<int> asked;
    bool veto = true;
    strip.CancelRemoveTab = [&](int i) {
        asked.push_back(i);
        return veto;
    };
    strip.removeTab(0);
    EXPECT_EQ(strip.tabCount(), 2);
    veto = false;
    strip.removeTab(-1);
    strip.removeTab(5);
    EXPECT_EQ(strip.tabCount(), 2);
    EXPECT_EQ(asked, (std::vector<int> { 0, -1, 5 }));
    EXPECT_TRUE(events.empty());
}

// The scale follows the strip's thickness: 54 pixels against the usual 27 gives 2.0. A click
// arrives in widget pixels, so the strip has to take the scale out again to find the tab.
TEST_F(TabStripTest, ClickingATabSelectsItThroughTheScaledPointer)
{
    addTabs({ "Client", "Spouse", "Other Assumptions", "Notes" });
    strip.resize(1200, 54);
    paint();
    EXPECT_DOUBLE_EQ(strip.get_scale(), 2.0);
    strip.setValue(0);
    events.clear();
    click(strip, centreOf(1));
    EXPECT_EQ(strip.value(), 1);
    EXPECT_EQ(events, std::vector<std::string> { "changed 1" });
    // Clicking the selected tab raises nothing.
    events.clear();
    click(strip, centreOf(1));
    EXPECT_TRUE(events.empty());
    // A press that ends outside the pressed tab changes nothing.
    sendMouse(strip, QEvent::MouseButtonPress, centreOf(2), Qt::LeftButton);
    sendMouse(strip, QEvent::MouseMove, QPoint(5000, 500), Qt::LeftButton);
    sendMouse(strip, QEvent::MouseButtonRelease, QPoint(5000, 500), Qt::NoButton);
    EXPECT_EQ(strip.value(), 1);
}

TEST_F(TabStripTest, CloseBoxClickRemovesTheTab)
{
    strip.appendTab(QStringLiteral("Keep"));
    strip.appendTab(QStringLiteral("Scratch"), true);
    events.clear();
    paint();
    const CustomTab* scratch = strip.tab(1);
    const LittleMiscButton* box = scratch->closeBoxWidget();
    // The box is placed relative to its tab, so the tab's origin is added. No scale factor is
    // needed because the strip keeps its usual height, where the scale is 1.
    const QPoint onBox(scratch->x() + box->x + box->width() / 2, scratch->y() + box->y + box->height() / 2);
    sendMouse(strip, QEvent::MouseMove, onBox, Qt::NoButton);
    click(strip, onBox);
    EXPECT_EQ(strip.tabCount(), 1);
    EXPECT_EQ(events, std::vector<std::string> { "removed 1" });
}

TEST_F(TabStripTest, TabsThatDoNotFitAreReachedThroughTheHiddenTabMenu)
{
    addTabs({ "Client", "Spouse", "Other Assumptions", "Notes", "Extra One", "Extra Two" });
    strip.resize(300, 27);
    paint();
    const int hidden = strip.hiddenTabIndex();
    ASSERT_GT(hidden, 0);
    ASSERT_LT(hidden, 6);
    EXPECT_TRUE(strip.overflowButton()->visible);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(strip.tab(i)->visible, strip.tab(i)->x() + strip.tab(i)->width() <= 300) << i;

    QList<CustomTabPanelTabs::HiddenTabItem> offered;
    // Captured by reference, so changing it later changes what the same chooser returns. The
    // answer is an item's tag, which is the tab's index, not a position in the offered list.
    int answer = 4;
    strip.setMenuChooser([&](const QList<CustomTabPanelTabs::HiddenTabItem>& items, const QPoint&) {
        offered = items;
        return answer;
    });
    strip.setValue(0);
    events.clear();
    const LittleMiscButton* more = strip.overflowButton();
    click(strip, QPoint(more->x + 3, more->y + 3));
    ASSERT_EQ(offered.size(), 6 - hidden);
    EXPECT_EQ(offered.front().tag, hidden);
    EXPECT_EQ(offered.back().caption, QStringLiteral("Extra Two"));
    EXPECT_EQ(strip.value(), 4);
    EXPECT_EQ(events, std::vector<std::string> { "changed 4" });

    // Dismissing the menu changes nothing.
    answer = -1;
    events.clear();
    click(strip, QPoint(more->x + 3, more->y + 3));
    EXPECT_EQ(strip.value(), 4);
    EXPECT_TRUE(events.empty());
}

// With nothing hidden the index is that of the last tab, 2 here, so it cannot alone tell whether a
// tab is hidden; the overflow button's visibility does.
TEST_F(TabStripTest, WhenEverythingFitsNothingIsHidden)
{
    addTabs({ "A", "B", "C" });
    paint();
    EXPECT_FALSE(strip.overflowButton()->visible);
    EXPECT_EQ(strip.hiddenTabIndex(), 2);
}

TEST_F(TabStripTest, AStripOfNoHeightNeverDividesByZero)
{
    addTabs({ "A", "B", "C" });
    strip.resize(300, 0);
    paint();
    EXPECT_DOUBLE_EQ(strip.get_scale(), 1.0);
    click(strip, QPoint(10, 0));
    strip.removeTab(0);
    strip.appendTab(QStringLiteral("D"));
    EXPECT_EQ(strip.tabCount(), 3);
    strip.resize(300, 27);
    paint();
    EXPECT_DOUBLE_EQ(strip.get_scale(), 1.0);
}

TEST_F(TabStripTest, TheWheelIsLeftToTheWindow)
{
    QWheelEvent wheel(
        QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Accepted beforehand, so a false at the end shows that delivery turned the event down.
    wheel.accept();
    QCoreApplication::sendEvent(&strip, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
}

TEST_F(TabStripTest, DisabledStripTakesNoPress)
{
    addTabs({ "A", "B" });
    strip.setValue(0);
    events.clear();
    strip.setEnabled(false);
    click(strip, centreOf(1));
    EXPECT_EQ(strip.value(), 0);
    EXPECT_TRUE(events.empty());
}

// This strip is separate from the fixture's, so it needs its own menu chooser. The resize sets the
// length along y and keeps the width, which is now the thickness of 27.
TEST_F(TabStripTest, VerticalStripsRunAlongY)
{
    CustomTabPanelTabs vertical;
    vertical.setMenuChooser([](const QList<CustomTabPanelTabs::HiddenTabItem>&, const QPoint&) { return -1; });
    vertical.setFacing(2);
    vertical.Event_Open();
    vertical.resize(vertical.width(), 400);
    EXPECT_EQ(vertical.width(), 27);
    vertical.appendTab(QStringLiteral("Client"));
    vertical.appendTab(QStringLiteral("Spouse"));
    const int band = ControlArt::picture(QStringLiteral("tabSeparatorW.png")).width();
    EXPECT_EQ(vertical.tab(0)->x(), band);
    EXPECT_EQ(vertical.tab(0)->y(), 0);
    EXPECT_EQ(vertical.tab(1)->y(), vertical.tab(0)->height() - overlap());
    EXPECT_GT(vertical.tab(0)->height(), vertical.tab(0)->width());
    (void)vertical.grab();
    EXPECT_TRUE(vertical.tab(0)->visible);
    EXPECT_FALSE(vertical.overflowButton()->visible);
}

namespace {

// The main window's four tabs, each caption centred in its share by spaces.
void addPageTabs(CustomTabPanelTabs& strip, const QString& client)
{
    const QString pad(25, QLatin1Char(' '));
    strip.appendTab(pad + client + pad, QStringLiteral("1"), false);
    strip.appendTab(pad + QStringLiteral("Spouse") + pad, QStringLiteral("2"), false);
    strip.appendTab(QString(16, QLatin1Char(' ')) + QStringLiteral("Other Assumptions") + QString(16, QLatin1Char(' ')),
        QStringLiteral("3"),
        false);
    strip.appendTab(pad + QStringLiteral("Notes") + pad);
}

int visibleTabs(const CustomTabPanelTabs& strip)
{
    int shown = 0;
    for (int i = 0; i < strip.tabCount(); ++i)
        shown += strip.tab(i)->visible ? 1 : 0;
    return shown;
}

} // namespace

// A very long caption takes no more than its share of the strip and is cut
// short with an ellipsis: every tab stays in sight.
TEST_F(TabStripTest, AVeryLongCaptionLeavesEveryTabInSight)
{
    strip.resize(826, 27);
    addPageTabs(strip, QString(322, QLatin1Char('W')));
    paint();
    EXPECT_EQ(visibleTabs(strip), 4);
    EXPECT_FALSE(strip.overflowButton()->visible);
    // Four tabs laid end to end share three overlaps, so their widths may add up to 826 plus those
    // three. With an overlap of 10, a quarter of that would be 856 / 4 = 214.
    EXPECT_LE(strip.tab(0)->width(), (826 + 3 * overlap()) / 4);
}

// Tabs that fit before a resize fit again after it: a thicker strip (a
// window grown more in height than in width) shortens them rather than
// hiding the last, and back at the first size they all show.
TEST_F(TabStripTest, TabsVisibleBeforeAResizeStayVisibleAfterIt)
{
    strip.resize(826, 27);
    addPageTabs(strip, QStringLiteral("Client"));
    paint();
    ASSERT_EQ(visibleTabs(strip), 4);
    // Since height sets the scale, the room in unscaled units is width * 27 / height: about 719
    // for 826 x 31, 687 for 1578 x 62 and 904 for 1273 x 38. The widest window thus has the least
    // room. Returning to 826 x 27 in between shows that the shortening can be undone.
    for (const QSize size : { QSize(826, 31), QSize(1578, 62), QSize(826, 27), QSize(1273, 38) }) {
        strip.resize(size);
        paint();
        EXPECT_EQ(visibleTabs(strip), 4) << size.width() << " x " << size.height();
        EXPECT_FALSE(strip.overflowButton()->visible) << size.width() << " x " << size.height();
    }
}

// A caption too long for its tab is shortened after the spaces before it,
// which keep its text clear of the tab's number badge.
TEST(TabCaption, AShortenedCaptionKeepsTheSpacesThatClearTheBadge)
{
    const QFontMetricsF metrics(QFont(QStringLiteral("Sans Serif"), 11));
    const double spaces = metrics.horizontalAdvance(QStringLiteral("    "));
    const double word = metrics.horizontalAdvance(QStringLiteral("Spouse"));
    struct Case
    {
        const char* caption;
        double room;
        const char* starts;
        bool whole;
    };
    // The second case has room for the leading spaces and the word but not for the trailing
    // spaces, so the end is cut first. The third has room for the spaces and a six-letter word,
    // and there just the leading spaces are required to remain.
    const Case cases[] = {
        { "    Spouse    ", spaces * 2 + word + 1, "    Spouse", true },
        { "    Spouse    ", spaces + word + 1, "    Spouse", false },
        { "    Other Assumptions", spaces + word, "    ", false },
        { "Notes", 400, "Notes", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const QString shown = fittedTabCaption(QString::fromLatin1(c.caption), metrics, c.room);
        EXPECT_TRUE(shown.startsWith(QLatin1String(c.starts))) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), c.room);
        if (c.whole) {
            EXPECT_EQ(shown, QString::fromLatin1(c.caption));
        }
    }
}
