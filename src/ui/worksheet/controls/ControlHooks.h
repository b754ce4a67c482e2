#pragma once

#include "ui/common/fields/FieldOutcome.h"

#include <QHash>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

namespace worksheet {

// The arguments and the answer of one raised control event. Which members
// an event fills is fixed by its signature (see Signature in HandlerRegistry).
struct EventArgs
{
    QPainter* g = nullptr;
    QVector<QRect> areas;
    int x = 0;
    int y = 0;
    int i1 = 0;
    int i2 = 0;
    int i3 = 0;
    double d1 = 0;
    double d2 = 0;
    double d3 = 0;
    QString key;
    QRectF area;
    QWidget* editor = nullptr;
    bool result = false;
    // What the window did with a field's figure (a field's LostFocus).
    FieldOutcome outcome = FieldOutcome::Taken;
};

// An event sink bound to one control event; it fills args.result.
using EventSink = std::function<void(EventArgs& args)>;

// The event side of every control of the main window: the window binds an
// event by name to one of its handlers, and the control raises it by name.
class ControlHooks
{
public:
    virtual ~ControlHooks() = default;

    void bind(const QString& event, EventSink sink) { m_sinks.insert(event, std::move(sink)); }
    bool isBound(const QString& event) const { return m_sinks.contains(event); }
    void unbindAll() { m_sinks.clear(); }
    // Raises the event; an unbound event answers false and does nothing.
    bool raiseEvent(const QString& event, EventArgs& args) const
    {
        const auto found = m_sinks.constFind(event);
        if (found == m_sinks.constEnd())
            return false;
        (*found)(args);
        return args.result;
    }
    bool raiseEvent(const QString& event) const
    {
        EventArgs args;
        return raiseEvent(event, args);
    }

    // The design values this control was built with, as the window reads them back.
    QString controlName;
    std::int64_t controlIndex = -2147483648LL;
    int tabPanelIndex = 0;
    int designTabIndex = 0;
    QString designParent;

private:
    QHash<QString, EventSink> m_sinks;
};

} // namespace worksheet
