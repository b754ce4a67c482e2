#pragma once

#include "ui/common/PictureButton.h"
#include "ui/common/tabs/CustomTab.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// The painted tab strip: an ordered list of overlapping tabs, one of them
// selected, with an overflow button that lists the tabs that do not fit. It may
// drive a page panel (a QStackedWidget, one page per tab). The strip draws as
// if it were 27 units thick: before every paint its Scale becomes its
// thickness (the height of a horizontal strip, the width of a vertical one) / 27.
//
// Events are std::functions; one left empty is not raised, and an unhandled
// CancelRemoveTab counts as False.
class CustomTabPanelTabs : public QWidget
{
    Q_OBJECT

public:
    // The drawing thickness of the strip in its own units.
    static constexpr double kDesignThickness = 27.0;

    struct HiddenTabItem
    {
        QString caption;
        int tag = 0;
        bool checked = false;
    };
    // Shows the hidden-tab menu at a screen position; returns the chosen tag, or -1.
    using MenuChooser = std::function<int(const QList<HiddenTabItem>&, const QPoint&)>;

    explicit CustomTabPanelTabs(QWidget* parent = nullptr);
    ~CustomTabPanelTabs() override;

    // Events raised to the owner.
    std::function<bool(int index)> CancelRemoveTab;
    std::function<void()> Open;
    std::function<void(QStackedWidget* panel, int index)> PanelPageAdded;
    std::function<void(int index)> TabChanged;
    std::function<void(int index)> TabRemoved;

    // The open pass, run by the window after it has built its controls.
    void Event_Open();

    void appendTab(const QString& caption);
    void appendTab(const QString& caption, bool closeBox);
    void appendTab(const QString& caption, const QImage& icon);
    void appendTab(const QString& caption, const QImage& icon, bool closeBox);
    void appendTab(const QString& caption, const QString& tabNumber, bool closeBox);
    void attachPanel(QStackedWidget* panel);
    void detachPanel();
    QString caption(int index) const;
    void setCaption(int index, const QString& caption);
    bool closeBox(int index) const;
    void setCloseBox(int index, bool on);
    using QWidget::setEnabled;
    bool enabled(int index) const;
    void setEnabled(int index, bool on);
    QImage icon(int index) const;
    void setIcon(int index, const QImage& icon);
    void clear();
    int tabCount() const { return static_cast<int>(tabs.size()); }
    void removeTab(int index);

    int value() const;
    void setValue(int index);
    int Facing() const { return tabFacing; }
    void setFacing(int facing);

    // Asks for a repaint at the next opportunity.
    void Repaint();
    double get_scale() const { return Scale; }
    void setScale(double scale);

    // A strip that is transparent leaves its background unpainted.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on) { m_transparent = on; }

    // The hidden-tab menu; tests install a chooser that answers without a menu.
    void setMenuChooser(MenuChooser chooser) { m_chooseHiddenTab = std::move(chooser); }
    // The tick counter of the removal slide, in sixtieths of a second; tests
    // install a counter that advances without waiting. nullptr puts the clock back.
    static void setTickSource(std::function<qint64()> ticks);

    // Read access for the owner and for tests.
    const CustomTab* tab(int index) const;
    const LittleMiscButton* overflowButton() const { return scrollRightIcn.get(); }
    int hiddenTabIndex() const { return hiddenIndex; }
    int nextLocation() const { return nextLoc; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();
    QPoint drawingPoint(int x, int y) const;

    void appendTab(std::shared_ptr<CustomTab> tab);
    void doTabChange(int index);
    void doTabRemove(int index);
    void moveTabToFront(int index);
    void animateTabsLeft(int first, int target);
    void animateTabsUp(int first, int target);
    void animateTabs(int first, int target, bool alongX);
    void doContextualMissingTabs();

    void fitSize();
    void fixLocations();
    void sizeChanged();
    bool tabFits(const CustomTab& tab) const;
    int drawIndex(int index) const;
    void CheckBackBuffer();
    void Repaint(QPainter& g);
    double stripLength() const;
    int thickness() const;
    bool horizontal() const { return tabFacing == 0 || tabFacing == 1; }
    bool validIndex(int index) const { return index >= 0 && index < tabCount(); }

    std::vector<std::shared_ptr<CustomTab>> tabs;
    std::vector<std::shared_ptr<CustomTab>> drawOrder;
    std::shared_ptr<CustomTab> currentActionTab;
    int tabFacing = 0;
    int nextLoc = 0;
    int hiddenIndex = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    bool mDoubleBuffer = false;
    QImage mBackBuffer;
    QPointer<QStackedWidget> panel;
    double Scale = 1.0;
    std::unique_ptr<LittleMiscButton> scrollRightIcn;
    bool m_transparent = false;
    bool m_pressTaken = false;
    MenuChooser m_chooseHiddenTab;
};
