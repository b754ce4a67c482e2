#pragma once

#include <QImage>
#include <QString>

// The program maker's own contact details, shown by the About box and by the
// splash preview before an adviser brands it.
namespace MakerDetails {

struct Details
{
    QString company;
    QString street; // street and suite
    QString cityLine; // city, state and ZIP code
    QString phone;
    QString supportEmail;
    QString salesEmail;
    QString websiteHost;
    QString rights;
    QString defaultAdvertising;
};

const Details& details();

// The program's own pictures, drawn once and kept: the About box's header
// band ("emailheader", 600 x 107) and the splash picture
// ("QZ2021SplashscratchFINAL800x600", 800 x 600).
QImage picture(const QString& name);

} // namespace MakerDetails
