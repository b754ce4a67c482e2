#pragma once

#include "ui/common/fields/FieldOutcome.h"
#include "ui/common/layout/LayoutForm.h"
#include "ui/common/scaling/StretchWindow.h"

#include <QPointer>

#include <functional>
#include <span>
#include <vector>

class CustomGroupBox;
enum class RateAnswer;
class QMouseEvent;
class QPlainTextEdit;

namespace qvGlobalFunctions {
class MainWindowHandle;
}
namespace calc::plan {
class PlanWindow;
}

namespace ui::layout {

// A modal dialog laid out from its control table on the scaling window base:
// the option dialogs, the client window, the small windows of the
// preferences and the planning tools. It keeps its controls by name (and
// member index), runs the controls' own open handlers before the window's,
// stands above the window it came from, blocking the program's other
// windows, while it is shown (the modal-panel level), and closes itself by
// hiding and then closing. Escape, from any control that does not take it,
// closes a window with a close box (a sheet among them) as the close box
// does, and in a window whose only button is its default button presses that
// button; a Cancel button takes it first (the program's dialog keys).
class LaidOutDialog : public StretchPDS::StretchWindow
{
    Q_OBJECT

public:
    LaidOutDialog(const QString& objectName, int designWidth, int designHeight);
    ~LaidOutDialog() override;

    QWidget* control(const QString& name, std::int64_t index = NoIndex) const { return m_form.lookUp(name, index); }
    template <class T> T* control(const QString& name, std::int64_t index = NoIndex) const
    {
        return m_form.control<T>(name, index);
    }
    // The member of a control set, or none when the set has no such member.
    template <class T> T* member(const QString& name, std::int64_t index) const
    {
        return m_form.has(name, index) ? m_form.control<T>(name, index) : nullptr;
    }
    const LayoutForm& form() const { return m_form; }

    // The controls' open handlers, then the window's (as the first show does);
    // for tests that work on a window without showing it.
    void openWindow();

    // How the dialog closes itself: hidden (which ends a modal showing), then closed.
    void closeDialog();
    // A window the user cannot resize: fixed at its design size.
    void fixSize();
    // The planning tools' sheet: fixed at its design size, with a close box,
    // closed by Escape as by the close box, and centred over the window in
    // front (the main window) when it is shown.
    void makeSheet();

    void setVisible(bool visible) override;

protected:
    LayoutForm& form() { return m_form; }
    // Builds the controls, gives the group boxes the dialogs' header look and
    // sets the focus order from the tab indexes; below the menu bar when the
    // window has one.
    void buildControls(std::span<const ControlRow> rows);
    // A menu bar across the top (the dialogs' shared one); "Close Window" runs close.
    void installMenuBar(QMenuBar* bar, std::function<void()> close);

    // Binders of the handler "<control>_<event>" for the events the standard
    // controls raise through a hook rather than a signal.
    void bindAction(const QString& handler, std::function<void(QWidget*)> action);
    // A control's open handler: run once, when the window opens, before the window's own.
    void bindOpen(const QString& handler, std::function<void(QWidget*)> open);
    // A press of a mouse button on the control, before the control reacts; the
    // answer true keeps the press from the control.
    void bindMouseDown(const QString& handler, std::function<bool(QWidget*, QMouseEvent*)> press);
    // The control lost the keyboard focus; for an entry field, its own
    // LostFocus, raised after it has stored what was typed, whose handler
    // says what became of the figure. A plain control (a line edit, a list)
    // holds no figure back: what its handler says goes no further.
    void bindLostFocus(const QString& handler, std::function<FieldOutcome(QWidget*)> lost);
    // A percent field's ValidateNewValue: what the window makes of the typed number.
    void bindValidate(const QString& handler, std::function<RateAnswer(QWidget*, double)> validate);
    // A combo box's text changed, by a choice from its list or by typing.
    void bindChange(const QString& handler, std::function<void(QWidget*)> change);

    void keyPressEvent(QKeyEvent* event) override;

private:
    void openControls();

    LayoutForm m_form;
    std::vector<std::function<void()>> m_controlOpens;
    bool m_controlsOpened = false;
    bool m_sheet = false;
};

// The main window as the dialogs reach it; NilObjectException while there is none.
qvGlobalFunctions::MainWindowHandle& mainWindow();
calc::plan::PlanWindow& planWindow();

// Refuses typing or pasting beyond limit characters into a text area. Text
// the program sets through setLimitedText is never cut.
void limitTyping(QPlainTextEdit& area, int limit);
void setLimitedText(QPlainTextEdit& area, const QString& text);

// The dialogs' group-box look: the caption white and bold in a dark green
// header band across the whole box, a two-tone dark green frame, square corners.
void applyHeaderLook(CustomGroupBox& box);

// The implicit instance of a window class: the open window of the class, or
// a new one, which deletes itself when it closes. A window registers itself
// when it is made, so one made elsewhere (the main window's factories) is
// the open window too while it exists.
template <class Window> class ImplicitInstance
{
public:
    static Window& instance()
    {
        if (!slot()) {
            auto* made = new Window();
            made->setAttribute(Qt::WA_DeleteOnClose);
        }
        return *slot();
    }
    static Window* openInstance() { return slot().data(); }

protected:
    static void registerInstance(Window* window) { slot() = window; }

private:
    static QPointer<Window>& slot()
    {
        static QPointer<Window> window;
        return window;
    }
};

} // namespace ui::layout
