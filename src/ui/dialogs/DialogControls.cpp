/*
 * Turns a table of control rows into the live widgets of a window, and defines some of the small
 * widgets the table can ask for. build takes the rows in order: it makes each widget under its
 * parent, records it by name, then applies the row's place, font and text; afterwards it links the
 * tab order and fits the texts. A container's row must therefore come before the rows inside it.
 * The rows are kept by pointer, so the table has to outlive the use of the DialogControls object,
 * while the widgets belong to their Qt parents.
 */
#include "ui/dialogs/DialogControls.h"

#include "platform/widgets/FocusLeaving.h"
#include "ui/common/CustomButton.h"
#include "ui/common/layout/TextFit.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/scaling/StretchWindow.h"
#include "ui/common/theme/ThemeResources.h"

#include <QMouseEvent>

#include <algorithm>

namespace dialogs {

TextArea::TextArea(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_leaving(new FocusLeaving(*this, [this] { leave(); }))
{
}

// leave is reached two ways: at once, when m_leaving says so for this event, or through the
// callback handed to m_leaving in the constructor.
void TextArea::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (m_leaving->leavesNow(*event))
        leave();
}

void TextArea::leave()
{
    if (onLostFocus)
        onLostFocus();
}

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (onMouseEnter)
        onMouseEnter();
}

void LinkLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (onMouseExit)
        onMouseExit();
}

// With a handler the press ends here, given in the label's own coordinates, and QLabel does not
// see it; without one QLabel handles it as usual.
void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (onMouseDown) {
        const QPoint at = event->position().toPoint();
        onMouseDown(at.x(), at.y());
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

SegmentedControl::SegmentedControl(QWidget* parent)
    : QTabBar(parent)
{
    setExpanding(false);
    setDrawBase(false);
    setUsesScrollButtons(false);
    setProperty(StretchPDS::kSegmentedControlProperty, true);
}

QSize SegmentedControl::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    if (segmentWidth > 0)
        size.setWidth(segmentWidth);
    return size;
}

// Three segments with segmentWidth 80 make the bar 240 wide; with segmentWidth 0 the tabs' natural
// widths are added up. The height stays as it is, and segments added later need another call.
void SegmentedControl::sizeToFit()
{
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width += tabSizeHint(i).width();
    resize(width, height());
}

DialogControls::DialogControls(QWidget* root, int rootTop)
    : m_root(root)
    , m_rootTop(rootTop)
{
}

QWidget* DialogControls::widget(const QString& name) const
{
    const auto found = m_byName.constFind(name);
    if (found == m_byName.constEnd())
        throw KeyNotFoundException(QStringLiteral("The window has no control %1.").arg(name));
    return *found;
}

QFont DialogControls::designFont(const Font& font, const QPaintDevice* device)
{
    const QString family = QString::fromLatin1(font.family ? font.family : "System");
    const double points = font.points > 0 ? font.points : StretchPDS::StretchWindow::SystemFontSize();
    QFont made = theme::designFont(QFont(family), points, device);
    made.setBold(font.bold);
    made.setItalic(font.italic);
    made.setUnderline(font.underline);
    return made;
}

void DialogControls::build(
    std::span<const ControlRow> rows, const std::function<void(const ControlRow&, QWidget*)>& made)
{
    for (const ControlRow& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        // Checked before the widget is made, and against earlier calls of build too, since the
        // names are kept. The rows before a failing one stay built.
        if (m_byName.contains(name))
            throw InvalidArgumentException(QStringLiteral("A control named %1 exists already.").arg(name));
        const QString parentName = QString::fromLatin1(row.parent);
        QWidget* parent = parentName.isEmpty() ? m_root : widget(parentName);
        QWidget* w = make(row, parent);
        w->setObjectName(name);
        m_byName.insert(name, w);
        m_rowOf.insert(name, &row);
        m_order.push_back(w);
        m_rows.push_back(&row);
        apply(w, row);
        // Runs after apply, so it can override what the row set, and before the tab order and the
        // text fitting, so that both take its changes into account.
        if (made)
            made(row, w);
    }
    const QList<QWidget*> chain = focusOrder();
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
    ui::layout::fitTexts(QList<QWidget*>(m_order.begin(), m_order.end()));
}

QWidget* DialogControls::make(const ControlRow& row, QWidget* parent) const
{
    switch (row.kind) {
    case Kind::Canvas:
        return new StretchPDS::PaintedCanvas(parent);
    case Kind::Label:
        return new QLabel(parent);
    case Kind::LinkLabel:
        return new LinkLabel(parent);
    case Kind::TextField:
        return new QLineEdit(parent);
    case Kind::TextArea:
        return new TextArea(parent);
    case Kind::ComboBox:
        return new QComboBox(parent);
    case Kind::GroupBox:
        return new QGroupBox(parent);
    case Kind::CheckBox:
        return new QCheckBox(parent);
    case Kind::CustomButton:
        return new ::CustomButton(parent);
    case Kind::SegmentedControl:
        return new SegmentedControl(parent);
    case Kind::PushButton:
        return new QPushButton(parent);
    }
    throw InvalidArgumentException(QStringLiteral("Unknown control class."));
}

void DialogControls::apply(QWidget* w, const ControlRow& row) const
{
    // Design rectangles are in the window's coordinates; a control inside a
    // container is placed relative to it.
    QPoint origin(0, -m_rootTop);
    // Subtracting the direct container alone is enough, as its rectangle is in window coordinates
    // too: a control at (25, 80) in a container at (10, 60) lands at (15, 20). Directly in the
    // root, with m_rootTop 20, a control at top 50 lands at 30.
    if (const QString parent = QString::fromLatin1(row.parent); !parent.isEmpty()) {
        const ControlRow* container = m_rowOf.value(parent);
        origin = QPoint(container->left, container->top);
    }
    w->setGeometry(row.left - origin.x(), row.top - origin.y(), row.width, row.height);
    // Without a family the row's size and style are not used either, and the widget keeps the font
    // it has.
    if (row.font.family)
        w->setFont(designFont(row.font, m_root));
    if (row.tabIndex < 0)
        w->setFocusPolicy(Qt::NoFocus);

    const QString text = QString::fromUtf8(row.text ? row.text : "");
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(row.kind == Kind::Label);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
        field->setText(text);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
        area->setPlainText(text);
        // Tab would otherwise type a tab character and hold the keyboard focus in the area.
        area->setTabChangesFocus(true);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Typed text is the box's value: no completion from the list.
        combo->setEditable(true);
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        box->setText(text);
    } else if (auto* button = qobject_cast<::CustomButton*>(w)) {
        button->Title = text;
        button->Align = ::CustomButton::AlignLeft;
        button->TextSize = 0;
        button->State = 0;
        button->setFocusPolicy(row.tabIndex < 0 ? Qt::NoFocus : Qt::StrongFocus);
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
        push->setText(text);
        // Qt makes push buttons in a QDialog auto-default, so Enter in a field could press one.
        push->setAutoDefault(false);
    }
}

// Walks the containers depth first: a group with index 1 holding A and B, beside a field with
// index 2, gives A, B, field when the group itself does not take Tab. A widget left out this way
// still has its children walked.
QList<QWidget*> DialogControls::focusOrder() const
{
    // Children of one container, by their tab index (creation order breaks ties).
    const auto childrenOf = [this](const QString& parent) {
        std::vector<std::pair<const ControlRow*, QWidget*>> kids;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (QString::fromLatin1(m_rows[i]->parent) == parent)
                kids.emplace_back(m_rows[i], m_order[i]);
        }
        std::stable_sort(kids.begin(), kids.end(), [](const auto& a, const auto& b) {
            return a.first->tabIndex < b.first->tabIndex;
        });
        return kids;
    };
    QList<QWidget*> chain;
    std::function<void(const QString&)> walk = [&](const QString& parent) {
        for (const auto& [row, w] : childrenOf(parent)) {
            if (w->focusPolicy() & Qt::TabFocus)
                chain.append(w);
            walk(QString::fromLatin1(row->name));
        }
    };
    walk(QString());
    return chain;
}

// To be called before the window is shown, since Qt hides a visible window when its flags change.
// The window must be made with new, as closing it deletes it, and plain pointers to it are not to
// be used after that.
void makeMovableModal(QWidget& window, const QString& title)
{
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.setWindowTitle(title);
    window.setMinimumSize(64, 64);
    window.setMaximumSize(32000, 32000);
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window.setWindowModality(Qt::ApplicationModal);
}

} // namespace dialogs
