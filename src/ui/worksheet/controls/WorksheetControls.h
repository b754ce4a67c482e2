#pragma once

#include "ui/common/utility/roTextFieldCanvas.h"
#include "ui/worksheet/controls/ControlHooks.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

class FocusLeaving;

// The control classes the main window is built from. The framework's own
// controls (Canvas, Label, TextField, TextArea, PagePanel, Separator,
// ComboBox, BevelButton, ScrollBar) are here; the program's shared controls
// (entry fields, read-only text box, painted button, tab strip, grids and the
// scaling containers) come from their own libraries. The window's
// construction maps each design class to the class that is built.
namespace worksheet {

// A drawing surface: raises Paint, MouseDown, MouseMove, DoubleClick, KeyDown.
class Canvas : public QWidget, public ControlHooks
{
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    // Transparent: paints nothing of its own under the Paint handler.
    bool Transparent = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class Label : public QLabel, public ControlHooks
{
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A single-line field. A disabled field still raises MouseDown: the "N/A"
// overlays look disabled and must answer a press (Qt gives disabled widgets
// no mouse events, so the field takes the press from its own event filter).
class TextField : public QLineEdit, public ControlHooks
{
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class Separator : public QFrame, public ControlHooks
{
    Q_OBJECT
public:
    explicit Separator(QWidget* parent = nullptr);
};

// A page panel: its children carry a page number; it shows one page at a
// time. Each page is an unnamed holder the size of the panel, so a child's
// own visibility is kept apart from its page's.
class PagePanel : public QWidget, public ControlHooks
{
    Q_OBJECT
public:
    PagePanel(int pageCount, QWidget* parent = nullptr);

    int PanelCount() const { return static_cast<int>(m_pages.size()); }
    int value() const { return m_value; }
    // Shows page v (from 0); a value outside the pages changes nothing.
    void setValue(int v);
    // The holder of page v (from 0) that children of that page are put in.
    QWidget* pageHolder(int v) const;
    // Gives every page the panel's whole area.
    void layoutPages();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QWidget*> m_pages;
    int m_value = 0;
};

// The multi-line text area. Its character limit applies to typing only:
// a longer text set by the program is shown whole.
class TextArea : public QPlainTextEdit, public ControlHooks
{
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);
    int MaximumCharactersAllowed = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int roomLeft() const;
    void leave();

    // A menu looked at leaves no area: LostFocus is raised when the keyboard
    // goes to another control or window, GotFocus when it comes from one.
    FocusLeaving* m_leaving = nullptr;
    bool m_focused = false;
};

class ComboBox : public QComboBox, public ControlHooks
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
};

class BevelButton : public QPushButton, public ControlHooks
{
    Q_OBJECT
public:
    explicit BevelButton(QWidget* parent = nullptr);
};

class ScrollBar : public QScrollBar, public ControlHooks
{
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent = nullptr);
};

// The control-array classes of the two graph axes.
namespace axis {
class lblPanIGXaxis : public ::roTextFieldCanvas
{
    Q_OBJECT
public:
    // An element made with its index, as the construction makes them.
    explicit lblPanIGXaxis(std::int64_t index, QWidget* parent = nullptr);
    std::int64_t Index;
};
class lblPanSGXaxis : public ::roTextFieldCanvas
{
    Q_OBJECT
public:
    explicit lblPanSGXaxis(std::int64_t index, QWidget* parent = nullptr);
    std::int64_t Index;
};
} // namespace axis

// The hooks of any control built by the factory, or null.
ControlHooks* hooksOf(QWidget* control);

} // namespace worksheet
