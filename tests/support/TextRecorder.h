/*
 * Records text instead of painting it. A QPainter opened on the device asks paintEngine() for the
 * engine, which takes the pen from state changes and appends an entry for each text item it is
 * handed, while pixmaps are dropped. Entries pile up across painters, since begin() clears
 * nothing, and texts() gives them in drawing order.
 */
#pragma once

#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPointF>
#include <QString>

#include <vector>

namespace testing_support {

// A paint device that keeps the texts drawn on it, with where and in which
// colour, so a test reads what a painter wrote rather than its pixels.
class TextRecorder : public QPaintDevice
{
public:
    struct Drawn
    {
        QString text;
        QPointF at;
        QColor colour;
    };

    explicit TextRecorder(int width = 600, int height = 100)
        : m_width(width)
        , m_height(height)
    {
    }

    const std::vector<Drawn>& texts() const { return m_engine.texts; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmWidthMM:
            // Millimetres at the 72 dpi reported below, cut to whole ones: 600 * 254 / 720 gives
            // 211.
            return m_width * 254 / 720;
        case PdmHeightMM:
            return m_height * 254 / 720;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claiming all features leaves transforms to the engine, and none is applied here, so
        // positions stay in the painter's own coordinates.
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& changed) override
        {
            // The pen in the state is meaningful only when flagged dirty; the copy serves later
            // texts until the next change.
            if (changed.state() & QPaintEngine::DirtyPen)
                pen = changed.pen();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            texts.push_back({ item.text(), p, pen.color() });
        }
        Type type() const override { return QPaintEngine::User; }

        std::vector<Drawn> texts;
        QPen pen;
    };

    // Mutable because paintEngine() is const yet must hand out a pointer the painter can write
    // through.
    mutable Engine m_engine;
    int m_width;
    int m_height;
};

} // namespace testing_support
