/*
 * Builds a modal dialog from rows of control data and connects its controls to handlers given by
 * name. The bind functions register binders with the form; a binder receives a control, hooks its
 * signal, event or callback, and calls the handler inside runHandler. Open handlers are collected
 * instead and run once, at the latest when the window is shown. The free functions at the end find
 * the main window, limit typing in text areas and style header boxes.
 */
#include "ui/common/layout/LaidOutDialog.h"

#include "calc/plan/PlanWindow.h"
#include "data/qvGlobals.h"
#include "platform/Exceptions.h"
#include "platform/widgets/FocusLeaving.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/common/utility/DialogKeys.h"
#include "ui/common/utility/WindowPlacement.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

namespace ui::layout {

namespace {

// Raises a control's mouse presses and focus losses to the window's handlers.
class ControlEvents : public QObject
{
public:
    // The control is the parent, so the filter is deleted with it and needs no other owner.
    ControlEvents(QWidget* control, QEvent::Type type, std::function<bool(QEvent*)> handler)
        : QObject(control)
        , m_type(type)
        , m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A true from the handler stops the event here; false lets the control process it as
        // usual.
        if (event->type() == m_type)
            return m_handler(event);
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<bool(QEvent*)> m_handler;
};

} // namespace

LaidOutDialog::LaidOutDialog(const QString& objectName, int designWidth, int designHeight)
    : StretchWindow(designWidth, designHeight)
    , m_form(this)
{
    setObjectName(objectName);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // The modal-panel level: above the window it came from, which it blocks
    // with the program's other windows while shown (utility::ownerWindow).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
}

LaidOutDialog::~LaidOutDialog() = default;

void LaidOutDialog::installMenuBar(QMenuBar* bar, std::function<void()> close)
{
    setMenuBar(bar);
    menu::MenuRouter::addMenuHandler(this, QStringLiteral("FileCloseWindow"), [close = std::move(close)] {
        close();
        return true;
    });
}

void LaidOutDialog::buildControls(std::span<const ControlRow> rows)
{
    // A menu bar drawn inside the window pushes the controls down by its height, so it has to be
    // installed before this call; a native one takes no room.
    QMenuBar* bar = menuBar();
    m_form.build(rows, bar && !bar->isNativeMenuBar() ? bar->sizeHint().height() : 0);
    for (QWidget* w : m_form.controls())
        if (auto* box = dynamic_cast<CustomGroupBox*>(w))
            applyHeaderLook(*box);
    m_form.applyFocusOrder();
}

void LaidOutDialog::bindAction(const QString& handler, std::function<void(QWidget*)> action)
{
    m_form.addBinder(handler, [action = std::move(action)](QWidget* w) { onAction(w, [w, action] { action(w); }); });
}

void LaidOutDialog::bindOpen(const QString& handler, std::function<void(QWidget*)> open)
{
    m_form.addBinder(handler, [this, open = std::move(open)](QWidget* w) {
        m_controlOpens.push_back([w, open] { runHandler([&] { open(w); }); });
    });
}

void LaidOutDialog::bindMouseDown(const QString& handler, std::function<bool(QWidget*, QMouseEvent*)> press)
{
    m_form.addBinder(handler, [press = std::move(press)](QWidget* w) {
        new ControlEvents(w, QEvent::MouseButtonPress, [w, press](QEvent* event) {
            // Stays false if the handler fails, so the press still reaches the control.
            bool handled = false;
            runHandler([&] { handled = press(w, static_cast<QMouseEvent*>(event)); });
            return handled;
        });
    });
}

void LaidOutDialog::bindLostFocus(const QString& handler, std::function<FieldOutcome(QWidget*)> lost)
{
    m_form.addBinder(handler, [lost = std::move(lost)](QWidget* w) {
        // An entry field has its own callback and wants an outcome; for other controls the
        // handler's outcome is dropped.
        if (auto* field = dynamic_cast<EntryField*>(w)) {
            field->LostFocus = [w, lost] {
                // A handler that failed has been reported; the figure stands.
                FieldOutcome outcome = FieldOutcome::Taken;
                runHandler([&] { outcome = lost(w); });
                return outcome;
            };
            return;
        }
        // As an entry field is, a plain control is left when the keyboard
        // goes to another control or window, not to a menu looked at.
        const auto left = [w, lost] { runHandler([&] { lost(w); }); };
        auto* leaving = new FocusLeaving(*w, left);
        new ControlEvents(w, QEvent::FocusOut, [leaving, left](QEvent* event) {
            if (leaving->leavesNow(*static_cast<QFocusEvent*>(event)))
                left();
            return false;
        });
    });
}

void LaidOutDialog::bindValidate(const QString& handler, std::function<RateAnswer(QWidget*, double)> validate)
{
    m_form.addBinder(handler, [validate = std::move(validate)](QWidget* w) {
        auto* field = dynamic_cast<perTextField*>(w);
        // The callback belongs to perTextField, so naming this handler for another kind of control
        // throws when the binder runs.
        if (!field)
            throw TypeMismatchException(
                QStringLiteral("The control %1 raises no ValidateNewValue.").arg(w->objectName()));
        field->ValidateNewValue = [w, validate](double value) {
            // A failing handler leaves this answer, so the typed value is accepted.
            RateAnswer answer = RateAnswer::Accept;
            runHandler([&] { answer = validate(w, value); });
            return answer;
        };
    });
}

void LaidOutDialog::bindChange(const QString& handler, std::function<void(QWidget*)> change)
{
    m_form.addBinder(handler, [change = std::move(change)](QWidget* w) {
        auto* combo = qobject_cast<QComboBox*>(w);
        if (!combo)
            throw TypeMismatchException(QStringLiteral("The control %1 raises no Change.").arg(w->objectName()));
        // Qt sends this signal for changes made by code as well as by the user. The combo box is
        // also the context object, so the connection ends with it.
        QObject::connect(combo, &QComboBox::currentTextChanged, combo, [w, change] { runHandler([&] { change(w); }); });
    });
}

void LaidOutDialog::openControls()
{
    if (m_controlsOpened)
        return;
    // Set before the loop, so that an open handler which shows the window does not start the
    // handlers again.
    m_controlsOpened = true;
    for (const auto& open : m_controlOpens)
        open();
}

void LaidOutDialog::openWindow()
{
    openControls();
    Event_Open();
}

// Call this before the window is shown and after it has its final size: Qt hides a visible widget
// when its flags change, and fixSize freezes the current size.
void LaidOutDialog::makeSheet()
{
    m_sheet = true;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    fixSize();
}

void LaidOutDialog::setVisible(bool visible)
{
    // Placed only on the way from hidden to shown, so a repeated show does not move a sheet the
    // user has dragged.
    if (visible && m_sheet && !isVisible()) {
        // Over the window the command ran in, whichever window the window
        // manager has made active by now.
        QWidget* under = utility::ownerWindow();
        // With no owner, or with this window as its own owner, there is nothing to be placed over;
        // the main window serves instead, if it is open and is a widget.
        if (!under || under == this)
            under = dynamic_cast<QWidget*>(qvGlobalFunctions::theWorksheet2011);
        if (under)
            utility::placeOver(*this, *under);
    }
    // The controls open before the window records their design bounds, so
    // what their open handlers change is kept by later rescaling.
    if (visible)
        openControls();
    StretchWindow::setVisible(visible);
}

void LaidOutDialog::closeDialog()
{
    hide();
    close();
}

void LaidOutDialog::fixSize()
{
    setFixedSize(size());
}

void LaidOutDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is used up in every case and does not reach the base class, even when neither
        // branch below applies.
        event->accept();
        // Escape leaves as the close box does; a window whose only way out is
        // its default button (no close box, no Cancel) takes Escape as that
        // button, as a message box with only OK does.
        if (m_sheet || windowFlags().testFlag(Qt::WindowCloseButtonHint)) {
            close();
        } else if (QPushButton* button = utility::DialogKeys::defaultButton(*this);
                   button && utility::DialogKeys::isOnlyButton(*this, *button)) {
            button->click();
        }
        return;
    }
    StretchWindow::keyPressEvent(event);
}

qvGlobalFunctions::MainWindowHandle& mainWindow()
{
    if (!qvGlobalFunctions::theWorksheet2011)
        throw NilObjectException(QStringLiteral("The main window is not open."));
    return *qvGlobalFunctions::theWorksheet2011;
}

calc::plan::PlanWindow& planWindow()
{
    // A main window of another class ends in the same exception type as no main window, with a
    // different message, so one catch covers both.
    auto* window = dynamic_cast<calc::plan::PlanWindow*>(&mainWindow());
    if (!window)
        throw NilObjectException(QStringLiteral("The main window shows no plan."));
    return *window;
}

namespace {
// The last text of a limited area within its limit, or set by the program.
const char* const kKeptText = "typingLimitKept";
} // namespace

void limitTyping(QPlainTextEdit& area, int limit)
{
    area.setProperty(kKeptText, area.toPlainText());
    QObject::connect(&area, &QPlainTextEdit::textChanged, &area, [&area, limit] {
        const QString kept = area.property(kKeptText).toString();
        const QString now = area.toPlainText();
        // Only growth past the limit is refused. With a limit of 10, a text of 15 characters set
        // by the program may be cut to 14, although that is still over the limit.
        if (now.size() > limit && now.size() > kept.size()) {
            // The edit that went past the limit is taken back whole.
            const int cursor = area.textCursor().position() - static_cast<int>(now.size() - kept.size());
            // setPlainText emits textChanged, which would enter this function again.
            const QSignalBlocker quiet(&area);
            area.setPlainText(kept);
            QTextCursor back = area.textCursor();
            // With 8 characters kept and 5 pasted at the end, the cursor stood at 13 and goes back
            // to 8; the clamp keeps it inside the kept text.
            back.setPosition(std::clamp(cursor, 0, static_cast<int>(kept.size())));
            area.setTextCursor(back);
            return;
        }
        area.setProperty(kKeptText, now);
    });
}

void setLimitedText(QPlainTextEdit& area, const QString& text)
{
    const QSignalBlocker quiet(&area);
    area.setPlainText(text);
    // The blocked signal skips the limit check, so the kept text is updated by hand; otherwise the
    // next edit would be measured against the old text and could bring it back.
    area.setProperty(kKeptText, text);
}

void applyHeaderLook(CustomGroupBox& box)
{
    const QColor green(0, 102, 0);
    box.HasHeader = true;
    box.HeaderFullWidth = true;
    box.HeaderColour = green;
    box.BoxColour = green;
    box.TextColour = Qt::white;
    box.Bold = true;
    box.Italic = false;
    box.Underline = false;
    box.TextFont = QStringLiteral("System");
    box.TextSize = 0;
    box.TextAlign = 0;
    box.Style = 1;
    box.RoundedCorners = false;
    // Keeps the box out of Tab and click focus; buildControls calls this before it applies the
    // focus order.
    box.setFocusPolicy(Qt::NoFocus);
    box.update();
}

} // namespace ui::layout
