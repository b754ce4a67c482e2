/*
 * Supplies the groundwork for scaling windows and containers: finding the controls to scale,
 * naming them with lasting keys, sorting them into kinds, and reading or setting their text size
 * and row height. The walk is a mutual recursion of collect and collectChild that lists a control
 * before the controls inside it. Per-control facts are kept as dynamic properties on the widget,
 * so they disappear with it. Sizes pass through the rounding helpers, which accept any double.
 */
#include "ui/common/scaling/StretchPDS.h"

#include "platform/Seams.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/scaling/StretchWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <cmath>
#include <limits>

namespace StretchPDS {
namespace {

const char* const kHandleProperty = "stretchHandle";

// A skipped widget is dropped before its children are looked at, so its whole subtree stays
// unscaled. A widget that lacks the skip property reads as false.
bool isSkipped(QWidget* widget)
{
    return widget->isWindow() || qobject_cast<QMenuBar*>(widget) || qobject_cast<QSizeGrip*>(widget)
        || widget->objectName().startsWith(QLatin1String("qt_")) || widget->property("stretchSkip").toBool();
}

const char* const kHoldsControlsProperty = "stretchHoldsControls";

// Widgets whose children are laid out by the window's own design rather
// than by the widget: plain panels and group boxes, the painted ones too,
// and the design's canvases that hold controls.
bool isPlainContainer(QWidget* widget)
{
    // The meta-objects are compared for identity because a cast would also match subclasses: a
    // QLabel is a QFrame, and a StretchContainer is a QWidget that scales its own controls. A
    // subclass declared with Q_OBJECT has its own meta-object and is therefore not entered unless
    // it is marked.
    const QMetaObject* meta = widget->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject
        || meta == &QGroupBox::staticMetaObject || meta == &CustomGroupBox::staticMetaObject
        || meta == &PaintedCanvas::staticMetaObject || widget->property(kHoldsControlsProperty).toBool();
}

QList<QWidget*> pagesOf(QWidget* widget)
{
    QList<QWidget*> pages;
    if (auto* stack = qobject_cast<QStackedWidget*>(widget)) {
        for (int i = 0; i < stack->count(); ++i)
            pages.append(stack->widget(i));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            pages.append(tabs->widget(i));
    }
    return pages;
}

void collect(QWidget* parent, QList<QWidget*>& out);

void collectChild(QWidget* child, QList<QWidget*>& out)
{
    if (isSkipped(child))
        return;
    out.append(child);
    const QList<QWidget*> pages = pagesOf(child);
    if (!pages.isEmpty()) {
        // The page itself is not listed, because its stack or tab widget sets its geometry; only
        // the controls on it are.
        for (QWidget* page : pages)
            collect(page, out);
    } else if (isPlainContainer(child)) {
        collect(child, out);
    }
}

void collect(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* object : parent->children()) {
        if (auto* child = qobject_cast<QWidget*>(object))
            collectChild(child, out);
    }
}

// Shared body of the three design setters. A null control, or a window that has not recorded its
// controls yet, ends in an exception that guarded logs and drops, so the caller sees no failure. A
// control whose window is of another class is passed over without a log entry.
void setDesignValue(QWidget* control, qint64 value, StretchWindow::DesignBound which, const char* where)
{
    guarded(QString::fromLatin1(where), [&] {
        if (!control)
            throw NilObjectException(QStringLiteral("No control"));
        auto* window = dynamic_cast<StretchWindow*>(control->window());
        if (!window)
            return;
        window->setDesignValue(control, value, which);
    });
}

} // namespace

void Stretch_Left(QWidget* control, qint64 value)
{
    setDesignValue(control, value, StretchWindow::DesignBound::Left, "StretchPDS.Stretch_Left");
}

void Stretch_Top(QWidget* control, qint64 value)
{
    setDesignValue(control, value, StretchWindow::DesignBound::Top, "StretchPDS.Stretch_Top");
}

void Stretch_Width(QWidget* control, qint64 value)
{
    setDesignValue(control, value, StretchWindow::DesignBound::Width, "StretchPDS.Stretch_Width");
}

void setHoldsControls(QWidget* control)
{
    control->setProperty(kHoldsControlsProperty, true);
}

// Looking a control up also numbers it if it had no number, so even a query for a missing record
// leaves the property behind. Windows and containers use the same number for the same control,
// each in its own tables.
qint64 controlHandle(QWidget* control)
{
    static qint64 next = 1;
    const QVariant known = control->property(kHandleProperty);
    if (known.isValid())
        return known.toLongLong();
    const qint64 handle = next++;
    control->setProperty(kHandleProperty, handle);
    return handle;
}

QList<QWidget*> positionedControls(QWidget* root)
{
    QList<QWidget*> controls;
    if (root)
        collect(root, controls);
    return controls;
}

bool isKind(QWidget* control, Kind kind)
{
    switch (kind) {
    case Kind::TextEdit:
        return qobject_cast<QLineEdit*>(control) || qobject_cast<QTextEdit*>(control)
            || qobject_cast<QPlainTextEdit*>(control);
    case Kind::Scalable:
        // Stretch_Scalable is a plain C++ interface that does not derive from QObject, hence
        // dynamic_cast instead of qobject_cast.
        return dynamic_cast<Stretch_Scalable*>(control) != nullptr;
    case Kind::Label:
        return qobject_cast<QLabel*>(control) != nullptr;
    case Kind::PushButton:
        return qobject_cast<QPushButton*>(control) != nullptr;
    case Kind::BevelButton:
        return qobject_cast<QToolButton*>(control) != nullptr;
    case Kind::CheckBox:
        return qobject_cast<QCheckBox*>(control) != nullptr;
    // ComboBox and PopupMenu split one Qt class by its editable flag, so a combo box is exactly
    // one of the two, judged anew at each call.
    case Kind::ComboBox: {
        auto* combo = qobject_cast<QComboBox*>(control);
        return combo && combo->isEditable();
    }
    case Kind::PopupMenu: {
        auto* combo = qobject_cast<QComboBox*>(control);
        return combo && !combo->isEditable();
    }
    case Kind::Listbox:
        return qobject_cast<QAbstractItemView*>(control) != nullptr;
    }
    return false;
}

// A control can have several kinds, for instance a label that also implements Stretch_Scalable, or
// none; without a kind it is scaled by its bounds alone.
QList<Kind> kindsOf(QWidget* control)
{
    static const Kind all[] = { Kind::TextEdit,
        Kind::Scalable,
        Kind::Label,
        Kind::PushButton,
        Kind::BevelButton,
        Kind::CheckBox,
        Kind::ComboBox,
        Kind::PopupMenu,
        Kind::Listbox };
    QList<Kind> kinds;
    for (Kind kind : all) {
        if (isKind(control, kind))
            kinds.append(kind);
    }
    return kinds;
}

bool isScrollBar(QWidget* control)
{
    return qobject_cast<QScrollBar*>(control) != nullptr;
}

bool isSegmentedControl(QWidget* control)
{
    return qobject_cast<QTabBar*>(control) != nullptr && control->property(kSegmentedControlProperty).toBool();
}

// A 12 pixel font on a 96 dpi screen counts as 12 * 72 / 96 = 9 points. The result is 0 when the
// font has neither a point nor a pixel size, which the recording code replaces by the system size.
double textSize(const QWidget* control)
{
    const QFont font = control->font();
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    // The windows' design fonts are given in pixels (one design point is one
    // pixel); counted in the points of the control's screen, setting the size
    // back gives the same pixels.
    const int dpi = control->logicalDpiY();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / (dpi > 0 ? dpi : 72) : 0.0;
}

void setTextSize(QWidget* control, double points)
{
    // The negated comparison also rejects NaN, which would pass a test for points <= 0.
    if (!(points > 0) || !std::isfinite(points))
        return;
    QFont font = control->font();
    // Setting points replaces a pixel size, so a font given in pixels is a point font from the
    // first rescale on. Family, weight and style stay as they were.
    font.setPointSizeF(points);
    control->setFont(font);
}

int rowHeight(const QWidget* control)
{
    if (auto* table = qobject_cast<const QTableView*>(control))
        return table->verticalHeader()->defaultSectionSize();
    if (auto* view = qobject_cast<const QAbstractItemView*>(control)) {
        // An empty view gives no positive hint, so the height is estimated from the font: a font
        // height of 16 gives 20.
        const int hint = view->sizeHintForRow(0);
        return hint > 0 ? hint : view->fontMetrics().height() + 4;
    }
    return 0;
}

// Acts on tables alone; in other item views the rows are left to the view itself.
void setDefaultRowHeight(QWidget* control, int height)
{
    if (height <= 0)
        return;
    if (auto* table = qobject_cast<QTableView*>(control)) {
        QHeaderView* rows = table->verticalHeader();
        // The minimum has to come down first, because rows cannot be smaller than it: with a
        // minimum of 20 a height of 14 would not be reached. It is never raised here.
        rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), height));
        rows->setDefaultSectionSize(height);
    }
}

int ceilToInt(double value)
{
    return truncToInt(std::ceil(value));
}

// Rounds towards zero, so 3.9 gives 3 and -3.9 gives -3. NaN becomes 0, and larger values or
// infinities are clamped first, because converting a double outside the range of int is undefined
// behaviour.
int truncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, low, high)));
}

void noteDropped(RuntimeException& error, const QString& where)
{
    // The exception object itself is changed, so the log line carries the class name, the message
    // and the place together.
    error.setMessage(error.message() + QStringLiteral("Exception in ") + where);
    platform::log(QStringLiteral("%1: %2").arg(error.className(), error.message()));
}

} // namespace StretchPDS
