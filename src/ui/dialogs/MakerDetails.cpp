/*
 * Holds the maker's contact details and paints two pictures in code rather than loading image
 * files. details() gives one shared read-only record, while picture() picks a drawing routine by
 * name and keeps its result for later calls. Both routines paint at a fixed pixel size from back
 * to front, so the order of the drawing calls decides what covers what.
 */
#include "ui/dialogs/MakerDetails.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace MakerDetails {

namespace {

QImage headerBand()
{
    QImage image(600, 107, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 600, 107);
    sky.setColorAt(0.0, QColor(0x12, 0x3C, 0x69));
    sky.setColorAt(1.0, QColor(0x2E, 0x7D, 0x5B));
    // A new QImage starts with undefined pixels, so this opaque fill has to cover the whole
    // rectangle before the translucent bars blend over it.
    g.fillRect(image.rect(), sky);
    // Rising bars: savings that grow year by year.
    for (int i = 0; i < 9; ++i) {
        // Bar 0 is 18 high at x 380; bar 8 is 82 high at x 556 and ends at 570, inside the
        // 600-wide band. A top of 107 - h stands them on the lower edge.
        const int h = 18 + i * 8;
        g.fillRect(QRect(380 + i * 22, 107 - h, 14, h), QColor(255, 255, 255, 40 + i * 10));
    }
    g.setPen(Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(34);
    font.setBold(true);
    g.setFont(font);
    g.drawText(QRect(24, 18, 420, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ambervale"));
    font.setPixelSize(15);
    font.setBold(false);
    // The painter holds its own copy of the font, so the smaller size counts only once it is set
    // again.
    g.setFont(font);
    g.drawText(QRect(26, 62, 420, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Retirement income planning"));
    return image;
}

QImage splash()
{
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 600);
    back.setColorAt(0.0, QColor(0xF4, 0xF7, 0xFB));
    back.setColorAt(1.0, QColor(0xD6, 0xE4, 0xF0));
    g.fillRect(image.rect(), back);
    QRadialGradient sun(140, 470, 220);
    sun.setColorAt(0.0, QColor(0xF2, 0xB8, 0x3A, 170));
    sun.setColorAt(1.0, QColor(0xF2, 0xB8, 0x3A, 0));
    g.fillRect(image.rect(), sun);
    g.fillRect(QRect(0, 0, 800, 90), QColor(0x12, 0x3C, 0x69));
    g.setPen(Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(40);
    font.setBold(true);
    g.setFont(font);
    g.drawText(QRect(30, 10, 740, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ambervale 2026"));
    return image;
}

} // namespace

const Details& details()
{
    static const Details maker {
        QStringLiteral("Quorvex Technologies"),
        QStringLiteral("1200 Larkspur Way, Suite 300"),
        QStringLiteral("Boulder, CO 80302"),
        QStringLiteral("(303) 555-0142"),
        QStringLiteral("support@quorvex.com"),
        QStringLiteral("sales@quorvex.com"),
        QStringLiteral("www.quorvex.com"),
        QStringLiteral("Copyright 2026 Quorvex Technologies. All rights reserved."),
        QStringLiteral("Retirement income planning software for everyone."),
    };
    return maker;
}

QImage picture(const QString& name)
{
    static QHash<QString, QImage> drawn;
    if (const auto found = drawn.constFind(name); found != drawn.constEnd())
        return *found;
    QImage image;
    if (name == QLatin1String("emailheader"))
        image = headerBand();
    else if (name == QLatin1String("QZ2021SplashscratchFINAL800x600"))
        image = splash();
    // An unknown name stores a null image too, so asking again ends at the lookup above.
    drawn.insert(name, image);
    return image;
}

} // namespace MakerDetails
