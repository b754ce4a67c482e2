#pragma once

#include "platform/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTabBar>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class CustomButton;
class FocusLeaving;

namespace StretchPDS {
class PaintedCanvas;
}

// The dialogs' controls as data: one row per control in creation order, with
// its class, container, design rectangle (in the window's coordinates, also
// for controls inside a container), focus order, text and font. A window
// walks its table through `DialogControls`, then connects its handlers.
namespace dialogs {

enum class Kind : std::uint8_t
{
    Canvas, // StretchPDS::PaintedCanvas
    Label,
    LinkLabel,
    TextField,
    TextArea,
    ComboBox,
    GroupBox,
    CheckBox,
    CustomButton,
    SegmentedControl,
    PushButton,
};

// A design font: family by its design name ("System" the platform's), size
// in 72-dpi points (0: the system size).
struct Font
{
    const char* family = nullptr; // nullptr: the control keeps the platform's font
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct ControlRow
{
    const char* name;
    Kind kind;
    const char* parent; // "" for the window
    int left, top, width, height;
    int tabIndex; // within its container; -1: never takes the keyboard focus
    const char* text; // caption or initial text
    Font font;
};

// A plain-text area that says when it is left: when the keyboard goes to
// another control or window, not to a menu looked at.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);
    std::function<void()> onLostFocus;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void leave();

    FocusLeaving* m_leaving;
};

// A label that acts like a link: it reports the pointer entering and leaving
// and a button going down on it.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;
    std::function<void(int x, int y)> onMouseDown;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The segmented control: single selection, every segment of one fixed width.
class SegmentedControl : public QTabBar
{
    Q_OBJECT
public:
    explicit SegmentedControl(QWidget* parent = nullptr);
    int segmentWidth = 0; // 0: the style's width
    // Resizes the control to the width of its segments.
    void sizeToFit();

protected:
    QSize tabSizeHint(int index) const override;
};

// The controls of one window, built from its table under a root widget and
// reached by name and class.
class DialogControls
{
public:
    // rootTop: how far the root's content starts below its top (a menu bar).
    DialogControls(QWidget* root, int rootTop = 0);

    // Builds the rows in order; after each control exists, `made` gets it
    // (the window connects its handlers there). Then sets the focus order
    // and fits the texts (ui/common/layout/TextFit.h).
    void build(std::span<const ControlRow> rows, const std::function<void(const ControlRow&, QWidget*)>& made = {});

    bool has(const QString& name) const { return m_byName.contains(name); }
    QWidget* widget(const QString& name) const;
    // The control of that name as its class: KeyNotFoundException for an
    // unknown name, TypeMismatchException for another class.
    template <typename T> T* control(const QString& name) const
    {
        auto* typed = qobject_cast<T*>(widget(name));
        if (!typed)
            throw TypeMismatchException(QStringLiteral("The control %1 is not of the expected kind.").arg(name));
        return typed;
    }
    // The controls in creation order.
    const std::vector<QWidget*>& all() const { return m_order; }
    // The focus chain the tab indexes give: containers in their own order,
    // each with its controls, depth first.
    QList<QWidget*> focusOrder() const;

    // A font of the design (see Font): design points are pixels, whatever
    // the device's resolution.
    static QFont designFont(const Font& font, const QPaintDevice* device);

private:
    QWidget* make(const ControlRow& row, QWidget* parent) const;
    void apply(QWidget* w, const ControlRow& row) const;

    QWidget* m_root;
    int m_rootTop;
    QHash<QString, QWidget*> m_byName;
    QHash<QString, const ControlRow*> m_rowOf;
    std::vector<QWidget*> m_order;
    std::vector<const ControlRow*> m_rows;
};

// A window class used as a single instance: the open window of the class,
// or a new one. The window is deleted when it closes, which ends the instance.
template <class Window> class SingleInstance
{
public:
    static Window& instance()
    {
        QPointer<Window>& window = slot();
        if (!window)
            window = new Window();
        return *window;
    }
    static bool isOpen() { return !slot().isNull(); }

private:
    static QPointer<Window>& slot()
    {
        static QPointer<Window> window;
        return window;
    }
};

// A movable modal dialog without close, minimise or zoom buttons, above the
// window it came from, which it stands on (the modal-panel level), deleted
// when it closes.
void makeMovableModal(QWidget& window, const QString& title);

} // namespace dialogs
