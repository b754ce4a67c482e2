#pragma once

#include "ui/common/fields/CommandClick.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

// The program's push button: a canvas that paints itself in the program's
// button look (the one Themer of the application), with a bold title sized
// from its height that shrinks until it fits.
class CustomButton : public QWidget
{
    Q_OBJECT

public:
    enum Alignment : qint64
    {
        AlignLeft = 0,
        AlignCentre = 1,
        AlignRight = 2,
    };

    explicit CustomButton(QWidget* parent = nullptr);

    // The title colour of a disabled (greyed) button.
    static const QColor DisabledTitleColour;

    QString Title;
    qint64 Align = AlignLeft;
    // 0 or less: the size follows the height (H × 13 / 52); above 0: the
    // size on a 52-point button, in proportion to the actual height.
    qint64 TextSize = 0;
    // 0 normal, 1 pointer over the button, 2 pressed.
    qint64 State = 0;
    QImage Image;
    // Set by window layouts; the look itself comes from the Themer.
    quint32 TextColor = 0;
    quint32 ClickColor = 0;
    quint32 HoverColor = 0;
    quint32 mBorderColor = 0;
    QImage Backdrop;

    std::function<void(CustomButton&)> onAction;
    std::function<bool(CustomButton&, const QString&)> onKeyDown;
    std::function<void(CustomButton&, int, int)> onMouseDown;
    std::function<void(CustomButton&)> onMouseEnter;
    std::function<void(CustomButton&)> onMouseExit;
    std::function<void(CustomButton&)> onOpen;
    std::function<void(CustomButton&, QPainter&, const QVector<QRect>&)> onPaint;

    // What the last paint decided, for the program's tests and for layouts.
    struct TitleLayout
    {
        QRectF area;
        double points = 0;
        double oneLineWidth = 0;
        double wrappedHeight = 0;
        double x = 0;
        double top = 0;
    };
    TitleLayout layoutTitle(const QPaintDevice* device) const;

    void Event_Open();
    void Event_Paint(QPainter& g, const QVector<QRect>& areas);
    bool Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseEnter();
    void Event_MouseExit();
    // Raises KeyDown, then Action for a key that presses the button: Return,
    // line feed or Space.
    bool Event_KeyDown(const QString& key);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static bool pressesButton(const QString& key);
    // What the button's own face (background, picture and title) depends on:
    // while it stays the same, a repaint draws the face kept from the last one.
    struct FaceKey
    {
        QSize size;
        qreal pixelRatio = 1;
        qint64 state = 0;
        bool enabled = true;
        bool dark = false;
        QString title;
        QString font;
        qint64 align = 0;
        qint64 textSize = 0;
        qint64 image = 0;
        const void* look = nullptr;
        qint64 lookImage = 0;
        quint32 colours[5] = {};
        double corner = 0;
        qint64 border = 0;
        bool operator==(const FaceKey&) const = default;
    };

    void paintButton(QPainter& g, const QVector<QRect>& areas);
    void paintFace(QPainter& g, const QSizeF& size, bool dark, bool enabled, qint64 state);
    FaceKey faceKey(bool dark, bool enabled, qint64 state) const;
    bool m_opened = false;
    CommandClick m_click;
    FaceKey m_faceKey;
    QImage m_face;
};
