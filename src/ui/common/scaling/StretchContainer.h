#pragma once

#include "ui/common/scaling/StretchPDS.h"

#include <QHash>
#include <QWidget>

#include <optional>

namespace StretchPDS {

// A panel whose controls keep their proportions when the panel changes
// size. It records its controls once, against a reference size, and rescales
// them from those records at every resize. It takes nothing from the window
// that holds it: the window moves and sizes the container like any control.
class StretchContainer : public QWidget
{
    Q_OBJECT

public:
    explicit StretchContainer(QWidget* parent = nullptr);
    // A container with a design size: it is made that size, and that size is
    // its reference whenever it records, so it records correctly even when
    // the window has already scaled it.
    StretchContainer(int designWidth, int designHeight, QWidget* parent = nullptr);

    QHash<qint64, QRect> OriginalOrigins;
    QHash<qint64, double> OriginalFontSizes;
    QHash<qint64, int> OriginalRowheights;
    std::optional<QSize> Stretch_OriginalSize;
    std::optional<QSize> OriginalSizeForFonts;
    qint64 Stretch_WidthBase = -1;
    qint64 Stretch_HeightBase = -1;

    void Stretch_Init();
    void Stretch_LoadControl(QWidget* control, bool loadFonts);
    virtual void Stretch_LoadControls(bool loadFonts);
    virtual void Stretch_ReloadControls(bool forceReload, bool includeSizes);
    virtual void Stretch_ResizeControls();
    static bool Stretch_closeEnough(qint64 a, qint64 b);

    static int SystemFontSize();
    static void setSystemFontSize(int points);

    // Opens the container once: records its controls, then calls Open().
    // Runs at the first show, or earlier when its window opens.
    void Event_Open();
    bool isOpened() const { return m_opened; }

protected:
    // Events raised to the subclass after the container's own work.
    virtual void Open() { }
    virtual void Paint(QPainter&, const QVector<QRect>&) { }
    virtual void Resized() { }

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rescaleOne(QWidget* control, double sx, double sy, double fs);

    bool m_opened = false;
    static int msystemFontSize;
};

} // namespace StretchPDS
