#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

namespace theme {

// A colour written &hAARRGGBB, whose top byte is the transparency (0
// opaque, 255 invisible): Qt's alpha is 255 minus that byte.
QColor fromAARRGGBB(quint32 value);

// A colour for the light and one for the dark appearance; used, it gives
// the colour of the appearance the desktop shows now.
struct ColorGroup
{
    quint32 light = 0;
    quint32 dark = 0;
    static std::shared_ptr<ColorGroup> single(quint32 colour);
    quint32 current() const;
};

} // namespace theme

// The look of the painted push buttons: one object for the whole program,
// the same under every theme.
class Themer
{
public:
    std::shared_ptr<theme::ColorGroup> ButtonBGColor;
    QImage ButtonBGImage;
    std::shared_ptr<theme::ColorGroup> ButtonBorderColor;
    double ButtonBorderCornerRadius = 0;
    qint64 ButtonBorderThickness = 2;
    QString ButtonFont;
    std::shared_ptr<theme::ColorGroup> ButtonTextColor;
    std::shared_ptr<theme::ColorGroup> ButtonTextHoverColor;
    std::shared_ptr<theme::ColorGroup> ButtonTextPressedColor;
    qint64 ButtonTextSize = 0;

    void Constructor();
    // Background, picture and border over the whole of the painter's device,
    // at the opacity the caller has set.
    void PaintButtonBG(QPainter& g) const;
    // The same over the given area of the painter's device.
    void PaintButtonBG(QPainter& g, const QRectF& whole) const;
};
