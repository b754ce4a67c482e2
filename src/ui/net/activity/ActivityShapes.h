#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;

// The vector shapes an activity row is drawn from, and the events a row
// raises. Shapes keep their own geometry in the row's frame; painting draws
// them at an offset.
namespace ActivityViewer {

// Text with an anchor: left- or right-aligned from the anchor's x; its y is
// the first line's baseline, or the text's top when top-anchored. Given a
// width, the text is wrapped to it in at most maxLines lines, the last one
// shortened with an ellipsis when the text needs more.
struct TextShape
{
    QString text;
    QPointF anchor;
    bool alignRight = false;
    bool topAnchored = false;
    QColor fill = Qt::black;
    QString font; // empty: the platform's standard font
    double size = 0; // design points; 0: the default size
    double width = 0; // 0: the text's own lines, however long
    int maxLines = 1; // with a width

    // The lines drawn and the rectangle they take, in the shape's frame.
    QStringList lines() const;
    QRectF box() const;
    // Whether the lines drawn leave out part of the text.
    bool shortened() const;
    void draw(QPainter& g, const QPointF& offset) const;
};

// A filled rectangle placed by its centre.
struct RectShape
{
    QPointF centre;
    double width = 0;
    double height = 0;
    QColor fill = Qt::white;

    void draw(QPainter& g, const QPointF& offset) const;
};

// A picture placed by its centre, drawn at width × height × scale.
struct PictureShape
{
    QImage picture;
    QPointF centre;
    double width = 0;
    double height = 0;
    double scale = 1.0;

    explicit PictureShape(QImage image = QImage());
    void draw(QPainter& g, const QPointF& offset) const;
};

// The default size of a text shape, in design points.
inline constexpr double DefaultTextSize = 12.0;

// An event: handlers attached at run time, raised in the order attached.
template <typename... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;
    void attach(Handler handler) { m_handlers.push_back(std::move(handler)); }
    void clear() { m_handlers.clear(); }
    bool isAttached() const { return !m_handlers.empty(); }
    void raise(Args... args) const
    {
        // A handler may attach or clear handlers: raise a copy.
        const std::vector<Handler> handlers = m_handlers;
        for (const Handler& handler : handlers)
            handler(args...);
    }

private:
    std::vector<Handler> m_handlers;
};

} // namespace ActivityViewer
