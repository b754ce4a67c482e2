/*
 * Turns Qt's widget events into the named events that ControlHooks carries to the main window. An
 * override packs the position, key or paint areas into an EventArgs, raises the event by name and,
 * for presses and keys, lets Qt's own handling run when the answer is false, as it is for an
 * unbound event. PagePanel stacks its pages and shows one of them, while TextArea limits typing
 * and keeps GotFocus and LostFocus in step through m_focused.
 */
#include "ui/worksheet/controls/WorksheetControls.h"

#include "platform/widgets/FocusLeaving.h"
#include "ui/common/scaling/StretchPDS.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <limits>

namespace worksheet {

namespace {

QVector<QRect> areasOf(const QPaintEvent* event)
{
    QVector<QRect> areas;
    for (const QRect& r : event->region())
        areas << r;
    return areas;
}

// Positions are relative to the control and cut towards zero, so a press at 10.7 is reported as
// 10.
EventArgs pointArgs(const QMouseEvent* event)
{
    EventArgs args;
    args.x = static_cast<int>(event->position().x());
    args.y = static_cast<int>(event->position().y());
    return args;
}

} // namespace

// --- Canvas -------------------------------------------------------------------

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
{
    // Neither a click nor Tab moves the keyboard to a canvas, so a press on one leaves the field
    // being edited in focus.
    setFocusPolicy(Qt::NoFocus);
    // The controls the design puts on a canvas scale with the window.
    StretchPDS::setHoldsControls(this);
}

void Canvas::paintEvent(QPaintEvent* event)
{
    QPainter g(this);
    EventArgs args;
    // The painter lives on this stack frame: a handler may draw with args.g during the event but
    // must not keep it.
    args.g = &g;
    args.areas = areasOf(event);
    raiseEvent(QStringLiteral("Paint"), args);
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    EventArgs args = pointArgs(event);
    // A press no handler takes goes to QWidget, which ignores it so that the parent gets its turn.
    if (!raiseEvent(QStringLiteral("MouseDown"), args))
        QWidget::mousePressEvent(event);
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    EventArgs args = pointArgs(event);
    raiseEvent(QStringLiteral("MouseMove"), args);
    QWidget::mouseMoveEvent(event);
}

// The second press of a double click is a press as well; the double click
// comes after it, so its handler has the last word.
void Canvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
    EventArgs args = pointArgs(event);
    raiseEvent(QStringLiteral("DoubleClick"), args);
}

void Canvas::keyPressEvent(QKeyEvent* event)
{
    EventArgs args;
    // Escape is passed as character 27 whatever text the platform gives it. Other keys pass their
    // text, which is empty for keys such as Shift.
    args.key = event->key() == Qt::Key_Escape ? QString(QChar(27)) : event->text();
    if (!raiseEvent(QStringLiteral("KeyDown"), args))
        QWidget::keyPressEvent(event);
}

// --- Label --------------------------------------------------------------------

Label::Label(QWidget* parent)
    : QLabel(parent)
{
}

void Label::mousePressEvent(QMouseEvent* event)
{
    EventArgs args = pointArgs(event);
    if (!raiseEvent(QStringLiteral("MouseDown"), args))
        QLabel::mousePressEvent(event);
}

// --- TextField ----------------------------------------------------------------

TextField::TextField(QWidget* parent)
    : QLineEdit(parent)
{
    // The field filters its own events, which is how eventFilter below comes to see them before
    // QLineEdit does.
    installEventFilter(this);
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    // Filters see the press before QWidget::event drops it for a disabled
    // widget, so a disabled overlay still reaches its handler.
    if (watched == this && event->type() == QEvent::MouseButtonPress && !isEnabled()) {
        EventArgs args = pointArgs(static_cast<QMouseEvent*>(event));
        raiseEvent(QStringLiteral("MouseDown"), args);
        // The press ends here whatever the handler answered, as a disabled field has no use for
        // it.
        return true;
    }
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        EventArgs args = pointArgs(static_cast<QMouseEvent*>(event));
        // A true answer keeps the press from QLineEdit, so the caret does not move; false lets the
        // normal click go on.
        return raiseEvent(QStringLiteral("MouseDown"), args);
    }
    return QLineEdit::eventFilter(watched, event);
}

// --- Separator ----------------------------------------------------------------

Separator::Separator(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The fill paints the whole rectangle in the palette's Window colour, so the line is as thick
    // as the widget.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x99, 0x99, 0x99));
    setPalette(p);
}

// --- PagePanel ----------------------------------------------------------------

PagePanel::PagePanel(int pageCount, QWidget* parent)
    : QWidget(parent)
{
    // Its pages, and the controls on them, scale with the window.
    StretchPDS::setHoldsControls(this);
    // At least one page is made: a count of 0 still gives page 0, which m_value starts on.
    for (int i = 0; i < std::max(1, pageCount); ++i) {
        auto* holder = new QWidget(this);
        holder->setVisible(i == 0);
        m_pages.push_back(holder);
    }
}

void PagePanel::setValue(int v)
{
    if (v < 0 || v >= PanelCount())
        return;
    m_value = v;
    for (int i = 0; i < PanelCount(); ++i)
        m_pages[static_cast<std::size_t>(i)]->setVisible(i == v);
}

QWidget* PagePanel::pageHolder(int v) const
{
    if (v < 0 || v >= PanelCount())
        return nullptr;
    return m_pages[static_cast<std::size_t>(v)];
}

void PagePanel::layoutPages()
{
    // Hidden pages are sized too, so setValue has no layout to do.
    for (QWidget* page : m_pages)
        page->setGeometry(0, 0, width(), height());
}

void PagePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

// --- TextArea -----------------------------------------------------------------

TextArea::TextArea(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Qt reports text set by the program here as well as typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { raiseEvent(QStringLiteral("TextChange")); });
    m_leaving = new FocusLeaving(*this, [this] { leave(); });
}

int TextArea::roomLeft() const
{
    if (MaximumCharactersAllowed <= 0)
        return std::numeric_limits<int>::max();
    // Selected text counts as room because typing replaces it: with a limit of 10, 10 characters
    // and 3 of them selected, 3 are left. The result is negative when the program has set a longer
    // text.
    const int selected = static_cast<int>(textCursor().selectedText().size());
    return MaximumCharactersAllowed - (static_cast<int>(toPlainText().size()) - selected);
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    // Backspace and other control characters are not printable and pass even when the area is
    // full.
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && roomLeft() < event->text().size())
        return;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab)
        && roomLeft() < 1)
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    const int room = roomLeft();
    // This test must come before left(), which returns the whole string for a negative length.
    // With room for 3, "abcde" goes in as "abc".
    if (room <= 0)
        return;
    insertPlainText(source->text().left(room));
}

void TextArea::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    // Back from a menu looked at, the area was never left.
    if (m_focused)
        return;
    m_focused = true;
    raiseEvent(QStringLiteral("GotFocus"));
}

void TextArea::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // When leavesNow says no, m_focused stays set and the next focusInEvent raises no second
    // GotFocus.
    if (m_focused && m_leaving->leavesNow(*event))
        leave();
}

void TextArea::leave()
{
    // Cleared before the event, so a handler that brings the focus back gets a new GotFocus.
    m_focused = false;
    raiseEvent(QStringLiteral("LostFocus"));
}

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

BevelButton::BevelButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { raiseEvent(QStringLiteral("Action")); });
}

ScrollBar::ScrollBar(QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent)
{
    connect(this, &QScrollBar::valueChanged, this, [this] { raiseEvent(QStringLiteral("ValueChanged")); });
}

namespace axis {
lblPanIGXaxis::lblPanIGXaxis(std::int64_t index, QWidget* parent)
    : roTextFieldCanvas(parent)
    , Index(index)
{
}
lblPanSGXaxis::lblPanSGXaxis(std::int64_t index, QWidget* parent)
    : roTextFieldCanvas(parent)
    , Index(index)
{
}
} // namespace axis

ControlHooks* hooksOf(QWidget* control)
{
    // QWidget and ControlHooks are unrelated bases, so a cross-cast through the real object is
    // needed; a static cast would not compile.
    return dynamic_cast<ControlHooks*>(control);
}

} // namespace worksheet
