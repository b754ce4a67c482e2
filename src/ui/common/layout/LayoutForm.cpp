/*
 * Turns a control table into live widgets and wires them to the window's handlers. build takes the
 * rows in order through parentFor, make, placement, applyDesign and the registered binders, and
 * records the controls in the maps that later rows, lookUp and focusOrder read. A parent's row
 * must therefore come before its children's, and the maker and binders must be set before build
 * runs. The onAction, onPaint and onTabChange hooks connect a handler to a control through
 * runHandler, which turns a failure into a report or a quit request.
 */
#include "ui/common/layout/LayoutForm.h"

#include "platform/Seams.h"
#include "ui/common/CustomButton.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/fields/ageTextField.h"
#include "ui/common/fields/dolTextField.h"
#include "ui/common/fields/dualTextField.h"
#include "ui/common/fields/generalTextField.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/grid/StyleGrid.h"
#include "ui/common/layout/DesignFonts.h"
#include "ui/common/layout/TextFit.h"
#include "ui/common/layout/TypingLimit.h"
#include "ui/common/scaling/GridZoomLevels.h"
#include "ui/common/scaling/PaintedCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>

namespace ui::layout {

namespace {

// Members of a control set share one name and differ by index: member 2 of Rate is kept under
// Rate#2, a control without an index under its bare name.
QString keyOf(const QString& name, std::int64_t index)
{
    return index == NoIndex ? name : name + QLatin1Char('#') + QString::number(index);
}

// 0 and 1 both give left; a value outside 0 to 3 takes the fallback.
Qt::Alignment horizontalAlignment(int align, Qt::Alignment fallback)
{
    switch (align) {
    case 0:
    case 1:
        return Qt::AlignLeft;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignRight;
    default:
        return fallback;
    }
}

// The opaque colour of an &hAARRGGBB value (AA: transparency).
QColor colourOf(quint32 value)
{
    // QColor takes opacity where the top byte holds transparency, hence the subtraction:
    // 0x80FF0000 becomes red with alpha 255 - 128 = 127, and a zero top byte is fully opaque.
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, 255 - static_cast<int>(value >> 24));
}

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    // Labels draw with WindowText, entry fields with Text and buttons with ButtonText, so setting
    // all three spares the caller from knowing the class.
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        p.setColor(role, colour);
    w->setPalette(p);
}

void setBackColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
    // A child widget does not fill its background by default; without this the Window colour would
    // not show behind a label.
    w->setAutoFillBackground(true);
}

QFont rowFont(const Extras& extras)
{
    // A size of zero or below reaches designFont as 0.
    QFont font = designFont(extras.font, extras.size > 0 ? extras.size : 0, extras.bold, extras.italic);
    font.setUnderline(extras.underline);
    return font;
}

} // namespace

LayoutForm::LayoutForm(QWidget* window)
    : m_window(window)
{
}

void LayoutForm::addBinder(const QString& handler, Binder binder)
{
    // A second binder under the same handler name replaces the first.
    m_binders.insert(handler, std::move(binder));
}

QWidget* LayoutForm::parentFor(const ControlRow& row) const
{
    const QString parent = QString::fromLatin1(row.parent);
    // The parent is looked up without an index, so a member of a control set cannot be a parent;
    // lookUp throws when the parent's row has not been built yet.
    return parent.isEmpty() ? m_window : lookUp(parent);
}

QWidget* LayoutForm::make(const ControlRow& row, QWidget* parent) const
{
    // The maker is asked first whatever the row's kind, so a window can put its own control in
    // place of a standard one.
    if (m_maker) {
        if (QWidget* own = m_maker(row, parent))
            return own;
    }
    switch (row.kind) {
    case Kind::Label:
        return new QLabel(parent);
    case Kind::Canvas:
        return new StretchPDS::PaintedCanvas(parent);
    case Kind::BevelButton:
    case Kind::PushButton:
        return new QPushButton(parent);
    case Kind::CheckBox:
        return new QCheckBox(parent);
    case Kind::RadioButton:
        return new QRadioButton(parent);
    case Kind::TextField:
        return new QLineEdit(parent);
    case Kind::TextArea:
        return new QPlainTextEdit(parent);
    case Kind::GroupBox:
        return new QGroupBox(parent);
    case Kind::PopupMenu:
        return new QComboBox(parent);
    case Kind::CustomButton:
        return new ::CustomButton(parent);
    case Kind::StyleGrid:
        return new DataView_StyleGrid_Bridge::StyleGrid(parent);
    case Kind::GridZoomControl:
        return new ::ZoomControl_Other(parent);
    case Kind::TabPanel:
        return new FairTabBar(parent);
    case Kind::dolTextField:
        return new ::dolTextField(parent);
    case Kind::perTextField:
        return new ::perTextField(parent);
    case Kind::ageTextField:
        return new ::ageTextField(parent);
    case Kind::dualTextField:
        return new ::dualTextField(parent);
    case Kind::generalTextField:
        return new ::generalTextField(parent);
    case Kind::CustomGroupBox:
        return new ::CustomGroupBox(parent);
    case Kind::Custom:
        break;
    }
    // Kind::Custom ends here when the window has no maker or its maker answered nullptr.
    throw InvalidArgumentException(
        QStringLiteral("The window makes no control for %1.").arg(QString::fromLatin1(row.name)));
}

void LayoutForm::build(std::span<const ControlRow> rows, int top)
{
    // build can be called again to add rows; this count marks where the new controls begin, so
    // that fitTexts gets just those.
    const std::size_t first = m_order.size();
    for (const ControlRow& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        const QString key = keyOf(name, row.index);
        // Checked before the widget is made, so a duplicate name creates no second control. Rows
        // built earlier stay in the window and in the maps.
        if (m_byName.contains(key))
            throw InvalidArgumentException(QStringLiteral("A control named %1 exists already.").arg(key));
        QWidget* parent = parentFor(row);
        QWidget* w = make(row, parent);
        w->setObjectName(name);
        m_byName.insert(key, w);
        m_order.push_back(w);
        m_tabIndex.insert(w, row.tabIndex);
        // Origins are kept in window coordinates, without top, and just for controls without an
        // index, since parentFor finds no others.
        if (row.index == NoIndex)
            m_origin.insert(name, QPoint(row.left, row.top));
        // setGeometry wants parent coordinates. With top 24, a box at (20, 50) on the window goes
        // to (20, 74); a field at (30, 70) in that box goes to (10, 20), unshifted because the box
        // already carries the 24.
        const QPoint origin = parent == m_window ? QPoint(0, -top) : m_origin.value(QString::fromLatin1(row.parent));
        w->setGeometry(row.left - origin.x(), row.top - origin.y(), row.width, row.height);
        const Extras extras = parseExtras(row.extras);
        // The look is set before the events are bound, so that signals raised on the way, such as
        // currentChanged from the first tab added, do not reach the handlers bound below.
        applyDesign(w, row, extras);
        for (const QString& handler : eventNames(row.name, row.events)) {
            const auto binder = m_binders.constFind(handler);
            if (binder == m_binders.constEnd())
                throw KeyNotFoundException(QStringLiteral("The window has no handler %1.").arg(handler));
            (*binder)(w);
            m_bound << handler;
        }
    }
    // Every control stands at its place now: the texts are fitted against their neighbours.
    fitTexts(QList<QWidget*>(m_order.begin() + static_cast<std::ptrdiff_t>(first), m_order.end()));
}

QWidget* LayoutForm::lookUp(const QString& name, std::int64_t index) const
{
    const auto found = m_byName.constFind(keyOf(name, index));
    if (found == m_byName.constEnd())
        throw KeyNotFoundException(QStringLiteral("The window has no control %1.").arg(keyOf(name, index)));
    return *found;
}

QList<QWidget*> LayoutForm::focusOrder() const
{
    QList<QWidget*> chain;
    // Held in a std::function because the lambda calls itself for the children of each control.
    const std::function<void(const QWidget*)> walk = [&](const QWidget* parent) {
        std::vector<QWidget*> children;
        for (QWidget* w : m_order)
            if (w->parentWidget() == parent)
                children.push_back(w);
        // The sort is stable, so controls with equal tab indexes keep their creation order.
        std::stable_sort(children.begin(), children.end(), [this](const QWidget* a, const QWidget* b) {
            return m_tabIndex.value(a) < m_tabIndex.value(b);
        });
        for (QWidget* w : children) {
            // A container that takes no Tab is left out of the chain but still walked: a plain
            // group box with index 0 holding one field, beside a button with index 1, gives field,
            // button. Hidden and disabled controls are listed too.
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w;
            walk(w);
        }
    };
    walk(m_window);
    return chain;
}

void LayoutForm::applyFocusOrder() const
{
    const QList<QWidget*> chain = focusOrder();
    // The pairs go front to back (a-b, then b-c), since each call links on to the one before. With
    // fewer than two controls nothing is set.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

bool LayoutForm::has(const QString& name, std::int64_t index) const
{
    return m_byName.contains(keyOf(name, index));
}

// The first cast that fits decides how the text and flags are applied, so the order of the
// branches matters: EntryField is tried before QLineEdit so that a field which is both is handled
// as an EntryField.
void applyDesign(QWidget* w, const ControlRow& row, const Extras& extras)
{
    const QString text = QString::fromUtf8(row.text);
    w->setFont(rowFont(extras));
    if (extras.hasFore)
        setTextColour(w, colourOf(extras.fore));
    if (extras.hasBack)
        setBackColour(w, colourOf(extras.back));
    if (!extras.tooltip.isEmpty())
        w->setToolTip(extras.tooltip);

    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        label->setWordWrap(extras.multiline);
        const Qt::Alignment vertical = extras.multiline ? Qt::AlignTop : Qt::AlignVCenter;
        label->setAlignment(horizontalAlignment(extras.align, Qt::AlignLeft) | vertical);
        // Without a colour in its row a label is black, whatever palette it would inherit.
        if (!extras.hasFore)
            setTextColour(label, Qt::black);
    } else if (auto* field = dynamic_cast<::EntryField*>(w)) {
        field->setText(text);
        // Stored after setText, so the row's own value is the one that stands.
        if (!extras.userValue.isEmpty())
            field->mUserEnteredValue = extras.userValue;
        field->setReadOnly(extras.readOnly);
        if (extras.maxChars > 0)
            limitTyping(*field, extras.maxChars, LineHolds::Figure);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(text);
        line->setReadOnly(extras.readOnly);
        line->setAlignment(horizontalAlignment(extras.align, Qt::AlignLeft) | Qt::AlignVCenter);
        // Zero, the result of an unreadable number, sets no limit.
        if (extras.maxChars > 0)
            limitTyping(*line, extras.maxChars, extras.figure ? LineHolds::Figure : LineHolds::Words);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
        area->setPlainText(text);
        area->setReadOnly(extras.readOnly);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setText(text);
        check->setChecked(extras.checked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        radio->setText(text);
        // Radio buttons under one parent exclude each other by default, so if two rows are marked
        // checked the later one stays on.
        radio->setChecked(extras.checked);
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
        push->setText(text);
        // In a QDialog push buttons are auto-default from the start, and Enter would press the one
        // with the focus.
        push->setAutoDefault(false);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (const QString& caption : extras.tabs)
            tabs->addTab(caption);
        tabs->setDrawBase(false);
        tabs->setExpanding(true);
        // The tabs share the panel's designed width; a caption too long for
        // its share is shortened rather than scrolled out of sight.
        tabs->setUsesScrollButtons(false);
        tabs->setElideMode(Qt::ElideRight);
    } else if (auto* button = dynamic_cast<::CustomButton*>(w)) {
        button->Title = text;
    } else if (auto* box = dynamic_cast<::CustomGroupBox*>(w)) {
        box->Caption = text;
    }
    if (extras.noFocus)
        w->setFocusPolicy(Qt::NoFocus);
    if (extras.disabled)
        w->setEnabled(false);
    // Called for false as well: a child made while its window is already on screen stays invisible
    // until it is shown explicitly.
    w->setHidden(extras.hidden);
}

void runHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EndException& end) {
        // The end of the program is no failure, so it is passed on with its exit code and not
        // reported.
        platform::errorReporter().requestQuit(end.exitCode());
    } catch (const RuntimeException& error) {
        // Reporting can itself end in an EndException, which the catch above does not cover
        // because it belongs to the outer try.
        try {
            platform::errorReporter().reportException(error, false);
        } catch (const EndException& end) {
            platform::errorReporter().requestQuit(end.exitCode());
        }
    }
}

void onAction(QWidget* control, std::function<void()> handler)
{
    if (auto* button = dynamic_cast<::CustomButton*>(control)) {
        // A CustomButton holds one handler, so a second call replaces the first; on the standard
        // buttons below a second call adds another.
        button->onAction = [handler](::CustomButton&) { runHandler(handler); };
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button)
        throw TypeMismatchException(QStringLiteral("The control %1 raises no Action.").arg(control->objectName()));
    // clicked comes from the user or click(), not from setChecked, so checking a box in code does
    // not run the handler.
    QObject::connect(button, &QAbstractButton::clicked, button, [handler] { runHandler(handler); });
}

void onPaint(QWidget* control, std::function<void(QPainter&)> handler)
{
    auto* canvas = dynamic_cast<StretchPDS::PaintedCanvas*>(control);
    if (!canvas)
        throw TypeMismatchException(QStringLiteral("The control %1 raises no Paint.").arg(control->objectName()));
    // The inner lambda may capture by reference because runHandler calls it before returning.
    canvas->onPaint = [handler](QPainter& g) { runHandler([&] { handler(g); }); };
}

void onTabChange(QWidget* control, std::function<void()> handler)
{
    auto* tabs = qobject_cast<QTabBar*>(control);
    if (!tabs)
        throw TypeMismatchException(QStringLiteral("The control %1 raises no Change.").arg(control->objectName()));
    // currentChanged is also raised when code switches the tab. The new index is dropped, so a
    // handler that needs it must ask the tab bar.
    QObject::connect(tabs, &QTabBar::currentChanged, tabs, [handler](int) { runHandler(handler); });
}

} // namespace ui::layout
