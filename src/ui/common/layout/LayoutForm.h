#pragma once

#include "platform/Exceptions.h"
#include "ui/common/layout/LayoutRow.h"

#include <QHash>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

class QPainter;

// Builds a window's controls from its control table and keeps them by name.
// Each row's control is made (the standard class of its kind, or the window's
// own for Kind::Custom), named, placed in its parent at its design rectangle
// (given in window coordinates), given its text, font, colours, alignment and
// flags from the extras, and then every event the row lists is bound through
// the binder the window registered under the handler's name. A row whose
// parent, handler or name is missing or taken stops the build with an
// exception: no half-wired control is kept quiet.
namespace ui::layout {

class LayoutForm
{
public:
    // The window's own controls (Kind::Custom rows, or a kind the window makes
    // itself); answering nullptr leaves the row to the standard maker.
    using Maker = std::function<QWidget*(const ControlRow& row, QWidget* parent)>;
    // Connects the control's event to the window's handler.
    using Binder = std::function<void(QWidget* control)>;

    explicit LayoutForm(QWidget* window);

    void setMaker(Maker maker) { m_maker = std::move(maker); }
    // The binder of the handler "<control>_<event>".
    void addBinder(const QString& handler, Binder binder);
    // Builds the rows in order, then fits the texts of the controls built
    // (TextFit.h). Controls placed directly on the window are moved down by
    // top (the height of a menu bar the window keeps above its design area).
    void build(std::span<const ControlRow> rows, int top = 0);

    // The control of that name (and member index); KeyNotFoundException when
    // there is none.
    QWidget* lookUp(const QString& name, std::int64_t index = NoIndex) const;
    bool has(const QString& name, std::int64_t index = NoIndex) const;
    // The control, checked to be a T (TypeMismatchException otherwise).
    template <class T> T* control(const QString& name, std::int64_t index = NoIndex) const
    {
        auto* typed = dynamic_cast<T*>(lookUp(name, index));
        if (!typed)
            throw TypeMismatchException(QStringLiteral("The control %1 is not of the class asked for.").arg(name));
        return typed;
    }
    // The controls in creation order.
    const std::vector<QWidget*>& controls() const { return m_order; }
    // The handler names bound so far, in binding order.
    const QStringList& boundHandlers() const { return m_bound; }
    // The controls that take the focus by Tab, in the order the tab indexes
    // give: each parent's controls by their index, a container followed by
    // its own controls, depth first.
    QList<QWidget*> focusOrder() const;
    // Makes that order the window's Tab order.
    void applyFocusOrder() const;

private:
    QWidget* make(const ControlRow& row, QWidget* parent) const;
    QWidget* parentFor(const ControlRow& row) const;

    QWidget* m_window;
    Maker m_maker;
    QHash<QString, Binder> m_binders;
    QHash<QString, QWidget*> m_byName;
    QHash<QString, QPoint> m_origin;
    std::vector<QWidget*> m_order;
    QHash<const QWidget*, int> m_tabIndex;
    QStringList m_bound;
};

// The look a row gives its control: geometry aside, its text, font, colours,
// alignment, tooltip, focus and the hidden, disabled and read-only flags.
void applyDesign(QWidget* control, const ControlRow& row, const Extras& extras);

// Calls a handler so that no exception crosses the event loop: a failure is
// reported through the error reporter and the end of the program becomes a
// quit request.
void runHandler(const std::function<void()>& handler);

// Event hooks of the standard controls, each calling the handler through
// runHandler. onAction: a button's click (push, bevel, check and radio
// buttons, the program's CustomButton); onPaint: a canvas's paint, in the
// canvas's own coordinates; onTabChange: a tab panel's change of tab.
void onAction(QWidget* control, std::function<void()> handler);
void onPaint(QWidget* control, std::function<void(QPainter&)> handler);
void onTabChange(QWidget* control, std::function<void()> handler);

} // namespace ui::layout
