#include "ui/common/fields/EntryField.h"

#include "data/qvGlobals.h"
#include "platform/NumberFormat.h"
#include "platform/Seams.h"
#include "platform/widgets/ControlUtils.h"
#include "platform/widgets/FocusLeaving.h"
#include "platform/widgets/grid/DataView.h"
#include "ui/common/utility/DialogKeys.h"

#include <QApplication>
#include <QHelpEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

#include <algorithm>

const QString EntryField::kDollarMask = QStringLiteral("\\$###,###,###0");

namespace {

const QColor kFocusedBackground(0xFF, 0xFF, 0xA6);
const QColor kFocusedText(0x00, 0x00, 0xA0);

void setBold(QWidget* widget, bool bold)
{
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

void markContentsChanged(QWidget* window)
{
    if (!window)
        return;
    // Qt warns when a titled window without the "[*]" placeholder is marked;
    // the state is the same either way.
    if (window->windowTitle().isEmpty() || window->windowTitle().contains(QLatin1String("[*]")))
        window->setWindowModified(true);
    else
        window->setAttribute(Qt::WA_WindowModified, true);
}

FieldHolds& FieldHolds::instance()
{
    // Never destroyed: a field may go after the program's statics.
    static auto* holds = new FieldHolds;
    return *holds;
}

bool FieldHolds::any() const
{
    return std::any_of(m_fields.cbegin(), m_fields.cend(), [](const EntryField* field) {
        return field->isLeaving() || (field->holdsFigure() && !field->isModified());
    });
}

bool FieldHolds::sayingWhy() const
{
    return std::any_of(m_fields.cbegin(), m_fields.cend(), [](const EntryField* field) {
        return field->isLeaving() || field->isSayingWhy();
    });
}

void FieldHolds::remove(const EntryField* field)
{
    if (m_fields.remove(field))
        emit released();
}

EntryField::EntryField(QWidget* parent)
    : QLineEdit(parent)
{
    // A click is handled by the field itself (the first click selects the whole
    // text), so Qt must not give the focus on a click before the field sees it.
    setFocusPolicy(Qt::TabFocus);
    // Gone on from a menu to another control of the window, the field is left then.
    m_leaving = new FocusLeaving(*this, [this] {
        if (!m_focused)
            return;
        m_focused = false;
        leave();
    });
}

EntryField::~EntryField()
{
    FieldHolds::instance().remove(this);
}

int EntryField::keyCode(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Home:
        return 1;
    case Qt::Key_Enter:
        return 3;
    case Qt::Key_End:
        return 4;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Left:
        return 28;
    case Qt::Key_Right:
        return 29;
    case Qt::Key_Up:
        return 30;
    case Qt::Key_Down:
        return 31;
    case Qt::Key_Delete:
        return 127;
    default:
        break;
    }
    const QString text = event.text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

double EntryField::readNumber(const QString& text)
{
    bool ok = false;
    const double shown = NumberFormat::parseDisplayed(text, &ok);
    return ok ? shown : NumberFormat::val(text);
}

QString EntryField::takeUp(const QString& typed)
{
    bool ok = false;
    const double shown = NumberFormat::parseDisplayed(typed, &ok);
    if (ok && shown != NumberFormat::val(typed))
        return NumberFormat::str(shown);
    return typed;
}

bool EntryField::planLoaded() const
{
    return qvGlobalFunctions::gPlan != nullptr;
}

void EntryField::Event_Open()
{
    openStep();
    if (Open)
        Open();
}

bool EntryField::event(QEvent* e)
{
    // A figure that shows only in part at rest carries its whole text as a tooltip.
    if (e->type() == QEvent::ToolTip) {
        if (const auto figure = restingFigure(); figure && !figure->whole) {
            QToolTip::showText(
                static_cast<QHelpEvent*>(e)->globalPos(), ui::layout::tooltipWithWhole(toolTip(), text()), this);
            return true;
        }
    }
    // Tab and Shift+Tab are taken here, before Qt's own focus traversal.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Shortcuts (copy, paste, undo, select all) are the editor's.
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return QLineEdit::event(e);
        if (Event_KeyDown(*key)) {
            e->accept();
            return true;
        }
        return QLineEdit::event(e);
    }
    return QLineEdit::event(e);
}

bool EntryField::acceptsExtraKey(int code) const
{
    return code == '.';
}

bool EntryField::Event_KeyDown(const QKeyEvent& event)
{
    const int code = keyCode(event);
    const bool shift = event.modifiers() & Qt::ShiftModifier || event.key() == Qt::Key_Backtab;
    switch (code) {
    case 3:
    case 13:
        // Held down, Return has pressed the default button once already.
        if (!shift && utility::DialogKeys::isHeldReturn(event) && utility::DialogKeys::defaultButton(*window()))
            return true;
        if (!shift && pressDefaultButton())
            return true;
        moveFocus(true);
        return true;
    case 29:
        moveFocus(true);
        return true;
    case 27:
        // Escape is the window's: it leaves a dialog as its Cancel or close box would.
        return false;
    case 9:
        moveFocus(!shift);
        return true;
    case 28:
        moveFocus(false);
        return true;
    case 1:
    case 4:
    case 8:
    case 127:
        return false;
    default:
        break;
    }
    if (code >= '0' && code <= '9')
        return false;
    return !acceptsExtraKey(code);
}

bool EntryField::pressDefaultButton()
{
    QWidget* window = this->window();
    QPushButton* button = utility::DialogKeys::defaultButton(*window);
    if (!button)
        return false;
    // As a click on the button would: the field stores what was typed first,
    // and a figure handed back (answered now, or held since) presses nothing.
    // Return in a field that was not typed into leaves it all the same.
    const QPointer<EntryField> self(this);
    if (commitFieldBeingEdited(window) && self && isTaken(commitEntry()))
        button->click();
    // A figure handed back, or a button that leaves the window open (a
    // refused entry of its own), gives the keyboard back.
    if (self && window->isVisible() && QApplication::focusWidget() == window)
        setFocus(Qt::OtherFocusReason);
    return true;
}

void EntryField::moveFocus(bool next)
{
    // The field's own next field takes the keyboard as Tab gives it; this
    // field is left as it is for any next field.
    if (next && m_nextField && m_nextField->isVisible() && m_nextField->isEnabled()) {
        m_nextField->setFocus(Qt::TabFocusReason);
        return;
    }
    focusNextPrevChild(next);
}

void EntryField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Coming back to an active window or from a pop-up, the field never lost its window's focus.
    if (m_focused)
        return;
    m_focused = true;
    Event_GotFocus();
}

void EntryField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window in front (a box, another program) leaves no field, nor
    // does a menu looked at.
    if (!m_focused || event->reason() == Qt::ActiveWindowFocusReason || !m_leaving->leavesNow(*event))
        return;
    m_focused = false;
    leave();
}

void EntryField::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    // A field no longer shown (its window closed) holds nothing back.
    if (!event->spontaneous() && m_handedBack)
        endHold();
}

void EntryField::leave()
{
    const QPointer<EntryField> self(this);
    m_handedBack = false;
    m_handedBackWith.reset();
    ++m_leavings;
    FieldHolds::instance().add(this);
    m_outcome = FieldOutcome::Taken;
    Event_LostFocus();
    if (!self)
        return;
    --m_leavings;
    // A figure handed back to a field its handler did not give the keyboard
    // back to takes it back where the field was left for the window itself.
    if (m_outcome == FieldOutcome::HandedBack && !m_focused)
        FocusLeaving::afterFigureHandedBack(*this);
    if (m_leavings > 0)
        return;
    m_handedBack = m_outcome == FieldOutcome::HandedBack && m_focused;
    if (m_handedBack)
        setModified(false);
    else
        FieldHolds::instance().remove(this);
}

FieldOutcome EntryField::handBack(const QString& text, const QString& title)
{
    m_handedBackWith = std::pair { text, title };
    platform::presenter().alert(text, title);
    return FieldOutcome::HandedBack;
}

void EntryField::sayWhyHeld()
{
    // A command that comes while the message is up is stopped by the hold all the same.
    if (m_sayingWhy)
        return;
    const QPointer<EntryField> self(this);
    if (m_handedBackWith) {
        m_sayingWhy = true;
        const auto said = qScopeGuard([self] {
            if (self)
                self->m_sayingWhy = false;
        });
        const auto [text, title] = *m_handedBackWith;
        platform::presenter().alert(text, title);
    }
    if (!self)
        return;
    if (!holdsFigure())
        return;
    if (QApplication::focusWidget() != this)
        setFocus(Qt::OtherFocusReason);
    selectAll();
}

void EntryField::endHold()
{
    m_handedBack = false;
    if (m_leavings == 0)
        FieldHolds::instance().remove(this);
}

void EntryField::mousePressEvent(QMouseEvent* event)
{
    if (myMouseDown)
        myMouseDown();
    if (m_focused) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    // The first click takes the focus and keeps the whole-text selection.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

std::optional<ui::layout::FittedLine> EntryField::restingFigure() const
{
    if (m_focused || !restsAsAmount())
        return std::nullopt;
    // The field leaves one pixel after its text.
    const int width = ui::layout::fieldTextRoom(*this).width() - 1;
    ui::layout::FittedLine figure = ui::layout::fitLineWhole(text(), font(), width, this);
    if (figure.whole && figure.font == font())
        return std::nullopt;
    return figure;
}

QFont EntryField::shownFont() const
{
    const auto figure = restingFigure();
    return figure ? figure->font : font();
}

void EntryField::paintEvent(QPaintEvent* event)
{
    const auto figure = restingFigure();
    if (!figure) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Drawn here rather than by the editor, which knows only the field's font
    // and, scrolled to its caret at the end, would cut the "$" off.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect room = ui::layout::fieldTextRoom(*this);
    painter.setClipRect(room);
    painter.setFont(figure->font);
    painter.setPen(panel.palette.color(QPalette::Text));
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    // What does not fit even the smallest font shows from its start.
    const Qt::Alignment across = figure->whole ? align & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
    const Qt::Alignment down = align & Qt::AlignVertical_Mask ? align & Qt::AlignVertical_Mask : Qt::AlignVCenter;
    painter.drawText(room, int(across | down), text());
}

void EntryField::giveUpFocus()
{
    if (!m_focused)
        return;
    const QPointer<EntryField> self(this);
    window()->setFocus(Qt::OtherFocusReason);
    // An inactive window sends no focus-out; the field leaves all the same.
    // A field whose leaving took the focus back (to have a figure handed
    // back corrected) has left already.
    if (self && m_focused && window()->focusWidget() != this) {
        m_focused = false;
        leave();
    }
}

FieldOutcome EntryField::commitEntry()
{
    if (!m_focused)
        return FieldOutcome::Taken;
    const QPointer<EntryField> self(this);
    m_outcome = FieldOutcome::Taken;
    giveUpFocus();
    return self ? m_outcome : FieldOutcome::Taken;
}

namespace {

// Where a field of the window stands before a command of the window runs.
enum class Entry
{
    // Nothing to store: at rest, or merely holding the focus.
    Resting,
    // Typed into since it took the focus (an inactive window sends no
    // focus-out, so a field may hold it while another has Qt's focus).
    Typed,
    // Holds the command back: its figure handed back still holds, or it is
    // being left (its box up), whatever its handler will say.
    Holding,
};

Entry entryOf(const EntryField& field)
{
    if (field.isLeaving() || (field.holdsFigure() && !field.isModified()))
        return Entry::Holding;
    return field.isFocusedField() && field.isModified() ? Entry::Typed : Entry::Resting;
}

} // namespace

bool fieldBeingEdited(const QWidget* window)
{
    if (!window)
        return false;
    const QWidget* host = window->window();
    for (EntryField* field : host->findChildren<EntryField*>())
        if (field->window() == host && entryOf(*field) != Entry::Resting)
            return true;
    return false;
}

EntryField* sayWhyFigureHolds(QWidget* window)
{
    if (!window)
        return nullptr;
    const QWidget* host = window->window();
    for (EntryField* field : host->findChildren<EntryField*>()) {
        if (field->window() == host && !field->isLeaving() && entryOf(*field) == Entry::Holding) {
            field->sayWhyHeld();
            return field;
        }
    }
    return nullptr;
}

bool commitFieldBeingEdited(QWidget* window, QPointer<EntryField>* edited)
{
    if (!window)
        return true;
    QWidget* host = window->window();
    QList<QPointer<EntryField>> typed;
    for (EntryField* field : host->findChildren<EntryField*>()) {
        if (field->window() != host)
            continue;
        const Entry entry = entryOf(*field);
        // A field being left has its box up: no command runs until it is answered.
        if (entry == Entry::Holding && field->isLeaving())
            return false;
        if (entry == Entry::Typed)
            typed << field;
    }
    // A figure handed back that still holds stops the command, which says why.
    if (EntryField* held = sayWhyFigureHolds(host)) {
        if (edited && !*edited)
            *edited = held;
        return false;
    }
    bool taken = true;
    for (const QPointer<EntryField>& field : typed) {
        if (!field || !field->isFocusedField())
            continue;
        if (edited && !*edited)
            *edited = field;
        if (!isTaken(field->commitEntry()))
            taken = false;
    }
    // A grid cell being typed in is stored as Return stores it; a handler
    // that keeps its editor open, showing what it left, stops the command.
    for (piDogDataView::DataView* grid : host->findChildren<piDogDataView::DataView*>()) {
        if (grid->window() != host || !grid->isEditing())
            continue;
        grid->endEdit(true);
        if (grid->isEditing())
            taken = false;
    }
    return taken;
}

bool runOnCommittedEntry(QWidget* window, const std::function<bool()>& command)
{
    const QPointer<QWidget> host = window ? window->window() : nullptr;
    QPointer<EntryField> edited;
    const bool taken = commitFieldBeingEdited(window, &edited);
    if (!edited)
        return taken ? command() : true;
    // Where the field's leaving put the focus: the window, or the place a
    // field sends it on to (the first field of the page, the field to correct).
    const QPointer<QWidget> afterLeaving = host->focusWidget();
    const bool result = taken ? command() : true;
    // The keyboard goes back to the field, unless the command has put it
    // elsewhere, a figure handed back has sent it to the field to correct, or
    // the field has gone from view.
    if (edited && host && edited->window() == host && edited->isVisible() && edited->isEnabled()
        && !edited->isFocusedField()) {
        QWidget* now = host->focusWidget();
        if (!now || now == host || (taken && now == afterLeaving))
            edited->setFocus(Qt::OtherFocusReason);
    }
    return result;
}

void EntryField::focusedLook()
{
    setBold(this, true);
    setColour(this, QPalette::Base, kFocusedBackground);
    setColour(this, QPalette::Text, kFocusedText);
    m_focusRing = true;
    if (!m_restingFrame)
        m_restingFrame = hasFrame();
    setFrame(true);
}

void EntryField::restingLook()
{
    setBold(this, false);
    setColour(this, QPalette::Base, Qt::white);
    setColour(this, QPalette::Text, Qt::black);
    // Back to the frame the field had before it was edited: the thin frame of
    // every entry field on the windows (without it the white fields of a
    // column run together), or none on a result box.
    if (m_restingFrame)
        setFrame(*m_restingFrame);
    m_restingFrame.reset();
}

void EntryField::labelFocusedLook()
{
    if (!mCompanionLabel)
        return;
    setBold(mCompanionLabel, true);
    setColour(mCompanionLabel, QPalette::WindowText, kFocusedText);
}

void EntryField::labelRestingLook()
{
    if (!mCompanionLabel)
        return;
    setBold(mCompanionLabel, false);
    setColour(mCompanionLabel, QPalette::WindowText, Qt::black);
}

void EntryField::longLabelRule(int limit, double delta)
{
    if (!mCompanionLabel)
        return;
    const double size = mCompanionLabel->font().pointSizeF();
    if (mCompanionLabel->text().length() > limit && size > 0 && size < 14)
        setTextSize(mCompanionLabel, size + delta);
}

void EntryField::setTextSize(QWidget* widget, double points)
{
    QFont font = widget->font();
    font.setPointSizeF(points);
    widget->setFont(font);
}

QLabel* EntryField::lookUpLabel()
{
    return qvGlobalFunctions::FindLabelControl(window(), objectName() + QLatin1String("Label"));
}

void EntryField::finishLeaving(bool changed, FieldOutcome own)
{
    const QPointer<EntryField> self(this);
    FieldOutcome outcome = own;
    m_leftAsItWas = !changed;
    if (LostFocus)
        outcome = worseOf(outcome, LostFocus());
    if (!self)
        return;
    m_leftAsItWas = false;
    m_outcome = outcome;
    if (changed)
        markContentsChanged(window());
}
