#pragma once

#include "platform/Exceptions.h"

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// Shared pieces of the scaling windows and containers: the interface of
// controls that draw at a scale they are given, the design-bound setters,
// the walk over a window's controls and the kinds of control whose text is
// scaled.
namespace StretchPDS {

// A control that draws its own content at a scale it is given. The scaling
// window records get_scale() once and then hands it base × text factor.
class Stretch_Scalable
{
public:
    virtual ~Stretch_Scalable() = default;
    virtual double get_scale() const = 0;
    virtual void setScale(double scale) = 0;
};

// Replace the design left edge (top edge, width) that the control's scaling window
// recorded for it. Nothing moves until the window's next rescale; on a
// window that does not scale nothing happens.
void Stretch_Left(QWidget* control, qint64 value);
void Stretch_Top(QWidget* control, qint64 value);
void Stretch_Width(QWidget* control, qint64 value);

// The key under which a control's records are kept: a number given to the
// control at its first use and never reused, so a control created later at
// the address of a deleted one does not inherit its records.
qint64 controlHandle(QWidget* control);

// The positioned controls held by a scaling window or container, in creation
// order. Plain grouping widgets (QWidget, QFrame, QGroupBox, the painted group
// box and canvas, and any control marked with setHoldsControls) are entered,
// and the pages of stacked and tabbed widgets; composite widgets, other
// scaling containers, windows, menu bars and Qt's own inner parts are not. A
// widget with the property "stretchSkip" set to true is left out with its
// children.
QList<QWidget*> positionedControls(QWidget* root);

// Marks a control whose own controls the window lays out from its design, as
// it does a plain panel's (a canvas or page panel of a window's design that
// holds controls): the window scales them with the rest.
void setHoldsControls(QWidget* control);

// Control kinds whose text size the scaling layer records and sets.
enum class Kind
{
    TextEdit,
    Scalable,
    Label,
    PushButton,
    BevelButton,
    CheckBox,
    ComboBox,
    PopupMenu,
    Listbox,
};
bool isKind(QWidget* control, Kind kind);
// The kinds of the control, in the order of the table above.
QList<Kind> kindsOf(QWidget* control);
bool isScrollBar(QWidget* control);
// A segmented control keeps its width when its window scales; the widget
// that stands for one carries this property set to true. Other tab rows
// (a tab panel's) scale as any control.
inline constexpr char kSegmentedControlProperty[] = "segmentedControl";
bool isSegmentedControl(QWidget* control);

// Text size in points; a font given in pixels counts in the points of the
// control's screen.
double textSize(const QWidget* control);
// Sets the text size in points; sizes of 0 or below are not applied.
void setTextSize(QWidget* control, double points);
int rowHeight(const QWidget* control);
void setDefaultRowHeight(QWidget* control, int height);

// The smallest integer not below value, as the scaling rules round every bound.
int ceilToInt(double value);
int truncToInt(double value);

// Appends "Exception in " and where to the exception's message and writes it
// to the log: the scaling layer drops such failures, but never silently.
void noteDropped(RuntimeException& error, const QString& where);

// Runs body and drops what it raises (after noting it), except the
// end-of-program exception, which passes on.
template <typename Body> void guarded(const QString& where, Body&& body)
{
    try {
        body();
    } catch (EndException&) {
        throw;
    } catch (RuntimeException& error) {
        noteDropped(error, where);
    } catch (std::exception& error) {
        RuntimeException wrapped(QString::fromUtf8(error.what()));
        noteDropped(wrapped, where);
    }
}

} // namespace StretchPDS
