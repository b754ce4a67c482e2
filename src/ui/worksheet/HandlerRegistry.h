/*
 * Keeps event handlers with differing parameter lists under string names, behind one common call.
 * Registering a member function wraps it in a callable that casts the widget to the handler's
 * control class, passes on the EventArgs fields its shape uses and writes a returned value back
 * into EventArgs. The overload chosen by the function's type also fixes the recorded signature, so
 * a caller can compare shapes before calling. The handler object is held as a bare pointer and
 * must outlive the calls.
 */
#pragma once

#include "platform/Exceptions.h"
#include "ui/worksheet/controls/ControlHooks.h"
#include "ui/worksheet/layout/LayoutTable.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace worksheet {

// The shapes of the window's control event handlers: the arguments after the
// control and the result.
enum class Signature
{
    Plain, // ()
    Paint, // (QPainter&, areas)
    MouseDown, // (x, y) -> bool
    MouseXY, // (x, y)
    KeyText, // (key) -> bool
    TabChanged, // (index)
    Validate, // (value) -> bool
    Zoom, // (factor)
    BoolPlain, // () -> bool
    PaintLayer, // (QPainter&, area, three doubles) -> bool
    GridKey, // (code, 0, 0) -> bool
    CellKey, // (row, column, key, editor) -> bool
    CellTextPaint, // (QPainter&, row, column, x&, y, w&) -> bool
    FieldLeft, // () -> FieldOutcome: an entry field's LostFocus
};

// The signature an event of a control class raises with.
Signature signatureOf(const QString& event, layout::Kind kind);

// Handlers by name: the construction binds each control event to the handler
// named "<control>_<event>" found here, after checking its signature and the
// control's class.
class HandlerRegistry
{
public:
    struct Entry
    {
        Signature signature;
        // The caller fills the EventArgs fields that the signature needs beforehand; the callable
        // reads them as they are.
        std::function<void(QWidget*, EventArgs&)> call;
    };

    // Gives null for an unknown name. The pointer leads into the hash, where a later add may move
    // or replace the entry, so it must not be kept across registrations.
    const Entry* find(const QString& name) const
    {
        const auto found = m_entries.constFind(name);
        return found == m_entries.constEnd() ? nullptr : &*found;
    }
    // The order is the hash's, not that of registration.
    QStringList names() const { return m_entries.keys(); }
    qsizetype size() const { return m_entries.size(); }

    // The name is captured as a bare pointer for the error text, so it must stay valid as long as
    // the entry does; a string literal will.
    template <class W, class C> void add(const char* name, W* w, void (W::*m)(C*))
    {
        put(name, Signature::Plain, [w, m, name](QWidget* c, EventArgs&) { (w->*m)(cast<C>(c, name)); });
    }
    template <class W, class C> void add(const char* name, W* w, FieldOutcome (W::*m)(C*))
    {
        // The returned value goes to outcome, not to result as with the bool handlers.
        put(name, Signature::FieldLeft, [w, m, name](QWidget* c, EventArgs& a) {
            a.outcome = (w->*m)(cast<C>(c, name));
        });
    }
    template <class W, class C> void add(const char* name, W* w, void (W::*m)(C*, QPainter&, const QVector<QRect>&))
    {
        // The wrapper dereferences g, so a paint event must supply a painter.
        put(name, Signature::Paint, [w, m, name](QWidget* c, EventArgs& a) {
            (w->*m)(cast<C>(c, name), *a.g, a.areas);
        });
    }
    template <class W, class C> void addMouseDown(const char* name, W* w, bool (W::*m)(C*, int, int))
    {
        put(name, Signature::MouseDown, [w, m, name](QWidget* c, EventArgs& a) {
            a.result = (w->*m)(cast<C>(c, name), a.x, a.y);
        });
    }
    template <class W, class C> void addMouseXY(const char* name, W* w, void (W::*m)(C*, int, int))
    {
        put(name, Signature::MouseXY, [w, m, name](QWidget* c, EventArgs& a) { (w->*m)(cast<C>(c, name), a.x, a.y); });
    }
    template <class W, class C> void add(const char* name, W* w, bool (W::*m)(C*, const QString&))
    {
        put(name, Signature::KeyText, [w, m, name](QWidget* c, EventArgs& a) {
            a.result = (w->*m)(cast<C>(c, name), a.key);
        });
    }
    template <class W, class C> void add(const char* name, W* w, void (W::*m)(C*, int))
    {
        put(name, Signature::TabChanged, [w, m, name](QWidget* c, EventArgs& a) { (w->*m)(cast<C>(c, name), a.i1); });
    }
    template <class W, class C> void add(const char* name, W* w, bool (W::*m)(C*, double))
    {
        put(name, Signature::Validate, [w, m, name](QWidget* c, EventArgs& a) {
            a.result = (w->*m)(cast<C>(c, name), a.d1);
        });
    }
    // Only the return type separates this shape from Validate: for a control and a double, bool
    // registers Validate and void registers Zoom. Changing a handler's return type therefore
    // changes its signature too.
    template <class W, class C> void add(const char* name, W* w, void (W::*m)(C*, double))
    {
        put(name, Signature::Zoom, [w, m, name](QWidget* c, EventArgs& a) { (w->*m)(cast<C>(c, name), a.d1); });
    }
    template <class W, class C> void add(const char* name, W* w, bool (W::*m)(C*))
    {
        put(name, Signature::BoolPlain, [w, m, name](QWidget* c, EventArgs& a) {
            a.result = (w->*m)(cast<C>(c, name));
        });
    }
    template <class W, class C>
    void add(const char* name, W* w, bool (W::*m)(C*, QPainter&, const QRectF&, double, double, double))
    {
        put(name, Signature::PaintLayer, [w, m, name](QWidget* c, EventArgs& a) {
            a.result = (w->*m)(cast<C>(c, name), *a.g, a.area, a.d1, a.d2, a.d3);
        });
    }
    template <class W, class C> void add(const char* name, W* w, bool (W::*m)(C*, int, int, int))
    {
        put(name, Signature::GridKey, [w, m, name](QWidget* c, EventArgs& a) {
            a.result = (w->*m)(cast<C>(c, name), a.i1, a.i2, a.i3);
        });
    }
    template <class W, class C> void add(const char* name, W* w, bool (W::*m)(C*, int, int, const QString&, QWidget*))
    {
        put(name, Signature::CellKey, [w, m, name](QWidget* c, EventArgs& a) {
            a.result = (w->*m)(cast<C>(c, name), a.i1, a.i2, a.key, a.editor);
        });
    }
    template <class W, class C>
    void add(const char* name, W* w, bool (W::*m)(C*, QPainter&, int, int, double&, int, double&))
    {
        put(name, Signature::CellTextPaint, [w, m, name](QWidget* c, EventArgs& a) {
            // x and the width are bound by reference to d1 and d2, so the handler's changes stay
            // in EventArgs for the caller to read; y comes from i3 by value.
            a.result = (w->*m)(cast<C>(c, name), *a.g, a.i1, a.i2, a.d1, a.i3, a.d2);
        });
    }

private:
    // Runs when the handler is called, not when it is added, so a wrong control class shows only
    // once the event is raised. A null control also makes dynamic_cast give null and ends in the
    // exception, so a handler never receives a null control.
    template <class C> static C* cast(QWidget* control, const char* handler)
    {
        auto* typed = dynamic_cast<C*>(control);
        if (!typed)
            throw TypeMismatchException(
                QStringLiteral("The control passed to %1 is not of the handler's class.").arg(QLatin1String(handler)));
        return typed;
    }
    void put(const char* name, Signature signature, std::function<void(QWidget*, EventArgs&)> call)
    {
        // Inserting under an existing name replaces that entry, so the last registration wins.
        m_entries.insert(QString::fromLatin1(name), Entry { signature, std::move(call) });
    }

    QHash<QString, Entry> m_entries;
};

} // namespace worksheet
