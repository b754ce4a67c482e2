#include "ui/common/theme/Themer.h"

#include "platform/Exceptions.h"
#include "platform/SystemInfo.h"
#include "ui/common/theme/ThemeResources.h"

#include <QPaintDevice>
#include <QPainter>

namespace theme {

QColor fromAARRGGBB(quint32 value)
{
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, 255 - int((value >> 24) & 0xFF));
}

std::shared_ptr<ColorGroup> ColorGroup::single(quint32 colour)
{
    auto group = std::make_shared<ColorGroup>();
    group->light = colour;
    group->dark = colour;
    return group;
}

quint32 ColorGroup::current() const
{
    return platform::systemInfo().darkAppearance() ? dark : light;
}

} // namespace theme

void Themer::Constructor()
{
    ButtonBGImage = theme::picture(QStringLiteral("i2020bgmetal"));
    ButtonBorderCornerRadius = 5;
    ButtonBorderColor = theme::ColorGroup::single(0xAAAAAA);
    ButtonBGColor = theme::ColorGroup::single(0xEEEEEE);
    ButtonTextColor = theme::ColorGroup::single(0x444444);
    ButtonTextHoverColor = theme::ColorGroup::single(0x666666);
    ButtonTextPressedColor = theme::ColorGroup::single(0x000000);
    ButtonTextSize = 18;
}

void Themer::PaintButtonBG(QPainter& g) const
{
    if (!g.device())
        throw NilObjectException(QStringLiteral("No graphics to paint the button into"));
    PaintButtonBG(g, QRectF(0, 0, g.device()->width(), g.device()->height()));
}

void Themer::PaintButtonBG(QPainter& g, const QRectF& whole) const
{
    if (!ButtonBGColor)
        throw NilObjectException(QStringLiteral("The button look has no background colour"));
    // The corner arc is given as a width (a diameter); Qt takes the radius.
    const double radius = ButtonBorderCornerRadius / 2.0;
    g.setRenderHint(QPainter::Antialiasing);

    const quint32 fill = ButtonBGColor->current();
    if ((fill >> 24) < 100) {
        g.setPen(Qt::NoPen);
        g.setBrush(theme::fromAARRGGBB(fill));
        g.drawRoundedRect(whole, radius, radius);
    }
    if (!ButtonBGImage.isNull())
        g.drawImage(whole, ButtonBGImage, QRectF(ButtonBGImage.rect()));
    if (ButtonBorderThickness >= 1) {
        if (!ButtonBorderColor)
            throw NilObjectException(QStringLiteral("The button look has no border colour"));
        g.setPen(QPen(theme::fromAARRGGBB(ButtonBorderColor->current()), double(ButtonBorderThickness)));
        g.setBrush(Qt::NoBrush);
        g.drawRoundedRect(whole, radius, radius);
    }
}
