#pragma once

#include "ui/common/scaling/StretchPDS.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPointer>

#include <optional>

#include <QMenuBar>

namespace StretchPDS {

// The base window of the main window and of the dialogs. It keeps a
// reference (design) size, records every control's design bounds and text
// size once, and on every resize places each control in proportion to the
// window's size against the reference. Controls are placed with setGeometry
// from their design rectangles; scaled windows use no layouts.
//
// The size that scales is the content area: the window less its menu bar,
// which the window keeps across its top (setMenuBar).
class StretchWindow : public QDialog
{
    Q_OBJECT

public:
    enum StretchStyles : qint64
    {
        StretchIndependent = 0,
        StretchToWidth = 1,
        StretchToHeight = 2,
        StretchToLarger = 3,
        StretchToSmaller = 4,
    };

    // A window whose reference size is its size when it first records its controls.
    explicit StretchWindow(QWidget* parent = nullptr);
    // A window with the given design size: it is made that size and keeps it as reference.
    StretchWindow(int width, int height, QWidget* parent = nullptr);
    ~StretchWindow() override;

    // Design bounds of each recorded control, by controlHandle().
    QHash<qint64, QRect> Stretch_OriginalOrigins;
    std::optional<QSize> Stretch_OriginalSize;

    double ScaleX = 1.0;
    double ScaleY = 1.0;
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    double ScaleXBG = 1.0;
    double ScaleYBG = 1.0;
    double OffsetXBG = 0.0;
    double OffsetYBG = 0.0;

    qint64 DrawingMode() const { return mDrawingMode; }
    void setDrawingMode(qint64 mode);
    qint64 BackdropMode() const { return mBackdropMode; }
    void setBackdropMode(qint64 mode);
    const QImage& StretchBackdrop() const { return mBackdrop; }
    void setStretchBackdrop(const QImage& picture);

    bool Stretch_Paused() const { return mStretch_Paused; }
    void setStretch_Paused(bool paused);

    static int SystemFontSize();
    static void setSystemFontSize(int points);

    void CalculateStretch();
    void CalculateBackDropStretch();

    virtual void Stretch_LoadControls(bool loadFontSizes);
    virtual void Stretch_ReloadControls(bool reloadAll, bool includeSize);
    virtual void Stretch_ResizeControls();
    void Maximize();

    // The window's own Open handling: opens its scaling containers, records
    // its controls (once) and then calls Open(). Runs at the first show, or
    // earlier when called directly.
    void Event_Open();
    bool isOpened() const { return m_opened; }

    // The width and height that scale: the content area below the menu bar.
    int stretchWidth() const;
    int stretchHeight() const;

    // A menu bar kept across the top of the window; it is never scaled. Give
    // it its menus first: set before the window opens, the window grows by
    // the bar's height so that its content area keeps the design size.
    void setMenuBar(QMenuBar* bar);
    QMenuBar* menuBar() const { return m_menuBar; }

    // Records read by the scaling code and its tests.
    std::optional<double> recordedTextSize(QWidget* control) const;
    std::optional<int> recordedRowHeight(QWidget* control) const;
    std::optional<QRect> designRect(QWidget* control) const;

    // Used by Stretch_Left, Stretch_Top and Stretch_Width.
    enum class DesignBound
    {
        Left,
        Top,
        Width,
    };
    void setDesignValue(QWidget* control, qint64 value, DesignBound which);

    static bool Stretch_closeEnough(qint64 a, qint64 b);

protected:
    // The controls' own Open events, run once before the window first
    // records its controls, so that what they place is the design it scales.
    virtual void OpenControls() { }
    // Events raised to the derived window, after the base's own work.
    virtual void Open() { }
    // Drawing in design coordinates: the painter is scaled and clipped to the design area.
    virtual void Paint(QPainter& painter, const QVector<QRect>& areas);
    // Qt reports every step of a live resize as a resize, so Resized serves both.
    virtual void Resized() { }

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Stretch_Init();
    void Stretch_LoadControl(QWidget* control, bool loadFontSizes);
    void Stretch_doMaximize();
    void resizeOne(QWidget* control, double gx, double gy, double m);
    void applyText(QWidget* control, qint64 key, double k, double m);
    QRect boundsOf(QWidget* control) const;
    void setBoundsOf(QWidget* control, const QRect& bounds);
    int contentTop() const;
    void placeMenuBar();

    qint64 Stretch_WidthBase = -1;
    qint64 Stretch_HeightBase = -1;
    QHash<qint64, double> Stretch_OriginalFontSizes;
    // Whether a recorded size may still be 0: the system's size was 0 when it was replaced.
    bool m_zeroFontSizeLeft = false;
    QHash<qint64, int> Stretch_OriginalRowheights;
    qint64 mDrawingMode = StretchIndependent;
    qint64 mBackdropMode = StretchIndependent;
    QImage mBackdrop;
    bool mStretch_Paused = false;
    bool m_opened = false;
    QPointer<QMenuBar> m_menuBar;

    static int msystemFontSize;
};

} // namespace StretchPDS
